#pragma once
// The body's options (CFOPZIONI): hidden ones ("0") only for type M, those of code "3" changed only by
// type M, those of code "2" with their language versions.

#include <QDialog>
#include <QList>
#include <QPair>

class QTableWidget;
class QLineEdit;
class QPushButton;
class QAction;

namespace corvan {
namespace controls {
class TCVEdit;
class TCVStatusBar;
}

class TFormPersonalizzazioni : public QDialog {
    Q_OBJECT
public:
    explicit TFormPersonalizzazioni(const QString& rights, const QString& user = {}, QWidget* parent = nullptr);
    // True when an option was written.
    static bool ShowForm(const QString& caption, const QString& user, const QString& rights);

    QString mode() const { return m_mode; }
    bool SetMode(const QString& mode); // false when the rights do not allow it
    int rowCount() const;
    bool selectOption(const QString& name);
    QString currentOption() const;
    bool canModify() const; // "Modifica" enabled
    bool canDelete() const; // "Cancella" enabled
    void Inserimento();
    bool Modifica();
    void Abbandona();
    bool Conferma();
    bool Cancella();
    bool written() const { return m_written; }

    // What closing the form does to the program: the language order from ORDCOLLANG, the copy of
    // MODULIPRESENTI. Also run by the close itself.
    void ApplyOnClose();
    // The session's order string for an ORDCOLLANG value: the value and its first character ("--------"
    // is one language: empty); nothing for an empty value.
    static QString LanguageOrderFromOption(const QString& value);
    // The session's order after the option was read again: the language the user works in stays the
    // current one where the option still has it.
    static QString SessionOrderAfterOption(const QString& value, const QString& sessionOrder);

protected:
    void done(int result) override;

private:
    void reload();
    void showCurrent();
    void clearFields();
    void updateControls();
    void paintEdits();
    QString optionValue(const QString& name) const;
    // The lock of the current option while in "MODIFICA" (fncfOpzioniRLkDph on the stamp read).
    bool lockCurrent();
    void releaseLock();

    QString m_rights; // positions 2..20 of the menu rights: read, insert, modify, delete, print ...
    QString m_mode = QStringLiteral("RICERCA");
    QString m_lastWritten;
    QString m_locked; // the option this form holds locked
    bool m_superUser = false;
    bool m_written = false;
    bool m_applied = false;
    QTableWidget* m_grid = nullptr;
    QLineEdit *m_label = nullptr, *m_descr = nullptr;
    controls::TCVEdit* m_value = nullptr;
    QPushButton *m_trova = nullptr, *m_ins = nullptr, *m_mod = nullptr, *m_del = nullptr, *m_ok = nullptr, *m_abb = nullptr;
    controls::TCVStatusBar* m_status = nullptr;
    QList<QPair<QAction*, QPushButton*>> m_menuCommands;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
