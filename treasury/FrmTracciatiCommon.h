#pragma once
// What the budget and public-finance file forms share: the year edit, the folder and file edits of a
// file with the browser of its folder, the status bar of the rights and the user, and the path a
// folder and a file name make.

#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;
class QWidget;

namespace corvan::controls {
class TCVEdit;
class TCVStatusBar;
}

namespace corvan::treasury::tracciati {

// The year, four digits, mandatory.
controls::TCVEdit* NewYearEdit(QWidget* parent, const char* name);
// A folder or file name edit.
controls::TCVEdit* NewPathEdit(QWidget* parent, const char* name);
// The status bar "StatusBar" of the treasury's forms: the rights, then the user over the room that is left.
controls::TCVStatusBar* NewRightsStatusBar(QWidget* parent);

// The file named in a folder ("" for the current one).
QString FilePath(const QString& folder, const QString& fileName);

// The folder browser "Seleziona la cartella" over the edit; tests put their own chooser (returning ""
// for a cancelled browser); returns the previous one.
using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;
FolderChooser SetFolderChooser(FolderChooser chooser);
void ChooseFolder(QWidget* parent, controls::TCVEdit* edit);

// The frame of the three forms: opened with caption, user and rights, filled when first shown, their
// captions set again when the language changes.
class TFormTracciatiBase : public QDialog {
    Q_OBJECT
public:
    void Setup(const QString& caption, const QString& user, const QString& rights = QString());
    // What the form does when it shows; it ends by hiding the wait frame.
    virtual void FormShow() = 0;

protected:
    explicit TFormTracciatiBase(QWidget* parent);
    // Shows the form modally, or hands it to the tests' driver in place of the modal loop.
    template <class Form>
    static void Run(Form& form, const std::function<void(Form&)>& driver)
    {
        if (driver) {
            form.FormShow();
            driver(form);
            form.done(QDialog::Rejected);
        } else {
            form.exec();
        }
    }
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QString m_caption, m_user, m_rights;
    bool m_shown = false;
    // the rights and the user, on the forms that show them
    controls::TCVStatusBar* m_statusBar = nullptr;
};

} // namespace corvan::treasury::tracciati
