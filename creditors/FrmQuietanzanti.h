#pragma once
// TFormDlgQuietanza ("Gestione Quietanzanti"): inserts, changes or deletes one payee of a payment
// method of kind Q or C, through the entity cfQuietanzanti of PkGestServ.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvan {
class TCVOraSession;
class TCVStoredProc;
namespace controls {
class TCVStatusBar;
}

class TFormDlgQuietanza : public QDialog {
    Q_OBJECT
public:
    TFormDlgQuietanza(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    // 1 when a payee was written (inserted, changed or deleted), 2 otherwise.
    static int ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& user, const QString& rights,
                        const QString& mode, const QString& creditor, const QString& numPag, const QString& idQuiet,
                        QWidget* parent = nullptr);

    void Setup(const QString& user, const QString& rights, const QString& mode, const QString& creditor,
               const QString& numPag, const QString& idQuiet);
    const QString& Mode() const { return m_mode; }

    void Conferma();
    void Cancella();

    QLineEdit* EdtCognome = nullptr;
    QLineEdit* EdtNome = nullptr;
    QLineEdit* EdtDtaNas = nullptr; // dd/mm/yyyy
    QRadioButton* RbMaschio = nullptr;
    QRadioButton* RbFemmina = nullptr;
    QRadioButton* RbItaliana = nullptr;
    QRadioButton* RbEstera = nullptr;
    QLineEdit* EdtIdCittaNas = nullptr;
    QLineEdit* EdtIdNazione = nullptr;
    QLineEdit* EdtCodFisc = nullptr;
    QLineEdit* EdtIndirizzo = nullptr;
    QLineEdit* EdtIdCittaRes = nullptr;
    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnCancella = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

private:
    void load();
    QStringList values() const;

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    QString m_mode;
    QString m_creditor;
    QString m_numPag;
    QString m_idQuiet;
};

} // namespace corvan
