#pragma once
// TFormCambioPWD ("Cambia Password"): the logged-in user changes its own password (mode 1), or, from
// the log-in window (mode 0), a user first logs in on a chosen connection ("Verifica utente").
// The rules are the stored function's; the passwords travel coded and are never shown or logged.

#include <QDialog>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace corvan {

class TFormCambioPWD : public QDialog {
    Q_OBJECT
public:
    explicit TFormCambioPWD(int mode, QWidget* parent = nullptr);
    static int ShowForm(int mode, QWidget* parent = nullptr);

    int Mode() const { return m_mode; }
    bool VerificaUtente();
    bool Conferma();

    QFrame* PUtente = nullptr;
    QLineEdit* EdtNome = nullptr;
    QLineEdit* EdtPassword = nullptr;
    QComboBox* CBEnte = nullptr;
    QPushButton* BtnVerifica = nullptr;
    QLineEdit* EdtVecchia = nullptr;
    QLineEdit* EdtNuova = nullptr;
    QLineEdit* EdtConferma = nullptr;
    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnAnnulla = nullptr;

    // Mode 0: ends the session the verification opened, then closes.
    void done(int result) override;

private:
    void enablePasswords(bool on);
    int m_mode;
    QString m_verifiedSession;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
