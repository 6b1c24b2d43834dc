#pragma once
// TFormDlgToDo ("Gestione Promemoria"): writes or changes one reminder of the to-do list (the current
// row of the main window's to-do query) through the functions of "pkContPerson", and offers the lock
// and release of a reminder that the main window uses around its own actions on the list.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVStoredProc;
class TDataSet;
namespace controls {
class TCVDBDateTime;
class TCVMemo;
class TCVRadioGroup;
class TCVStatusBar;
}
}

namespace corvan::table {

class TFormDlgToDo : public QDialog {
    Q_OBJECT
public:
    TFormDlgToDo(TDataSet* toDo, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormDlgToDo() override;

    // Creates the dialog and sets the mode; when a mode was set shows it modally and returns its result
    // (1 confirmed, 2 cancelled), else returns 0 without showing it.
    static int ShowForm(const QString& mode, TDataSet* toDo, TCVStoredProc* proc, QWidget* parent = nullptr);

    // "INSERIMENTO" is taken as it is; "MODIFICA" only when the reminder could be locked, and then the
    // reminder is loaded. False when the mode stays empty.
    bool SetMode(const QString& mode);
    const QString& Mode() const { return m_mode; }

    bool LockReminder();
    bool ReleaseReminder();
    void LoadReminder();
    // Writes; closes with 1 on success, stays open after a failure (already shown).
    bool Conferma();
    void Annulla();

    controls::TCVRadioGroup* RGDestinatario = nullptr;
    QLabel* ShSistema = nullptr;
    controls::TCVMemo* MemMessaggio = nullptr;
    controls::TCVDBDateTime* DtpInizio = nullptr;
    controls::TCVDBDateTime* DtpFine = nullptr;
    controls::TCVMemo* MemNote = nullptr;
    QCheckBox* ChkEseguito = nullptr;
    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnConferma = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void done(int result) override;

private:
    QString field(const QString& name) const;

    TDataSet* m_toDo;
    TCVStoredProc* m_proc;
    QString m_mode;
    QString m_lockedId;   // the reminder this dialog holds locked
    QString m_systemCode; // CODSISTEMA of the loaded reminder
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

// Tests run the dialog through a driver in place of the modal loop (it returns the dialog's result).
using ToDoDriver = std::function<int(TFormDlgToDo& dialog)>;
ToDoDriver SetToDoDriver(ToDoDriver driver);

} // namespace corvan::table
