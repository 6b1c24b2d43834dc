#pragma once
// The frame of the year services (the forms that start the server's preparation of a year): the
// caption, the rights and the user in the status bar, "Esegui" and "Esci", the options they read, and
// the body's options read again after a call that may change them.

#include "core/table/Permissions.h"

#include <QDialog>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace corvan::controls {
class TCVStatusBar;
}

namespace corvan::budget {

class TFormYearService : public QDialog {
    Q_OBJECT
public:
    explicit TFormYearService(QWidget* parent = nullptr);
    ~TFormYearService() override;

    // twoBlanks: the user panel reads "UTENTE :  " (else "UTENTE : ") before the user
    void Setup(const QString& caption, const QString& user, const QString& rights, bool twoBlanks);

    // An option of the body as an integer; nothing when it is missing or not a number.
    static std::optional<int> OptionYear(const QString& name);
    // The main module's options read again, on the same row.
    static void RefreshOptions();

    QPushButton* BtnEsegui = nullptr;
    QPushButton* BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    QVBoxLayout* Body() const { return m_body; }
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void retranslateUi();
    QString m_caption, m_user;
    table::TRights m_rights;
    bool m_twoBlanks = false;
    QString m_rightsText;

private:
    QVBoxLayout* m_body = nullptr;
};

} // namespace corvan::budget

class QButtonGroup;
class QGroupBox;
class QRadioButton;

namespace corvan::controls {
class TCVEdit;
}

namespace corvan::budget {

// A year service that runs one of a few operations on a year: the choices of RGTipoApert, each with
// its help, the year "EdtEser", and "Esegui" asking before the server's call.
class TFormYearChoice : public TFormYearService {
    Q_OBJECT
public:
    explicit TFormYearChoice(QWidget* parent = nullptr);

    // The code of the chosen operation, or empty.
    QString Choice() const;
    void SetChoice(const QString& code);
    // The help of a choice, as its button shows it.
    QString HelpText(const QString& code) const;
    // false when refused, not confirmed, or the call failed.
    bool Esegui();

    QGroupBox* RGTipoApert = nullptr;
    controls::TCVEdit* EdtEser = nullptr;

protected:
    struct Operation {
        QString code;
        QString caption; // already translated
        QString help;
    };
    void SetOperations(const QList<Operation>& operations, const QString& initial);
    // The server's work for the year and the chosen code; true when it succeeded.
    virtual bool Run(const QString& year, const QString& code) = 0;
    // The choice changed (and on show).
    virtual void ChoiceChanged() { }
    // A year from an option plus one; an absent option leaves the edit as it was.
    void ProposeFrom(const QString& option);

private:
    QButtonGroup* m_group = nullptr;
    QList<Operation> m_operations;
    QList<QRadioButton*> m_radios;
};

} // namespace corvan::budget
