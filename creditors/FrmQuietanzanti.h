#pragma once
// TFormDlgQuietanza ("Gestione Quietanzanti"): inserts, changes or deletes one payee of a payment
// method of kind Q or C, through the entity cfQuietanzanti of PkGestServ.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TCVStoredProc;
class TDataSource;
namespace controls {
class TCVStatusBar;
}

class TFormDlgQuietanza : public QDialog {
    Q_OBJECT
public:
    TFormDlgQuietanza(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormDlgQuietanza() override;

    // 1 when a payee was written (inserted, changed or deleted), 2 otherwise.
    static int ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& user, const QString& rights,
                        const QString& mode, const QString& creditor, const QString& numPag, const QString& idQuiet,
                        QWidget* parent = nullptr);

    void Setup(const QString& user, const QString& rights, const QString& mode, const QString& creditor,
               const QString& numPag, const QString& idQuiet);
    const QString& Mode() const { return m_mode; }

    void Conferma();
    void Cancella();
    // "Calcola codice fiscale" and "Omocodice".
    void CalcolaCodiceFiscale();
    void Omocodice();
    // Leaving a postcode, municipality or province edit: the place is resolved from the three edits,
    // and emptied when the typed postcode is not in the municipalities table.
    void BirthPlaceExit(QLineEdit* left);
    void ResidencePlaceExit(QLineEdit* left);
    // The links "Comune di Nascita" and "Comune": the find-and-filter form over the municipalities.
    void ChooseBirthPlace();
    void ChooseResidence();
    // The fiscal code's mask in force ("Italiana", "Estera", or after "Omocodice").
    QString FiscalCodeMask() const { return m_cfMask; }

    QLineEdit* EdtCognome = nullptr;
    QLineEdit* EdtNome = nullptr;
    QLineEdit* EdtDtaNas = nullptr; // dd/mm/yyyy
    QRadioButton* RbMaschio = nullptr;
    QRadioButton* RbFemmina = nullptr;
    QRadioButton* RbItaliana = nullptr;
    QRadioButton* RbEstera = nullptr;
    QLineEdit* EdtCapNas = nullptr;
    QLineEdit* EdtComuneNas = nullptr;
    QLineEdit* EdtProvNas = nullptr;
    QLineEdit* EdtIdCittaNas = nullptr; // hidden
    QPushButton* LblComuneNas = nullptr; // the link "Comune di Nascita"
    QComboBox* CmbStatoEstero = nullptr;
    QLineEdit* EdtCodFisc = nullptr;
    QLineEdit* EdtIndirizzo = nullptr;
    QLineEdit* EdtCapRes = nullptr;
    QLineEdit* EdtComuneRes = nullptr;
    QLineEdit* EdtProvRes = nullptr;
    QLineEdit* EdtIdCittaRes = nullptr; // hidden
    QPushButton* LblComuneRes = nullptr; // the link "Comune"
    QPushButton* BtnCalcolaCF = nullptr;
    QPushButton* BtnOmocodice = nullptr;
    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnCancella = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void nationalityChanged();
    void setFiscalMask(const QString& mask);
    void fillNations();
    void showPlace(const QString& id, QLineEdit* cap, QLineEdit* name, QLineEdit* prov);
    void resolvePlace(QLineEdit* left, QLineEdit* cap, QLineEdit* name, QLineEdit* prov, QLineEdit* id);
    void choosePlace(QLineEdit* cap, QLineEdit* name, QLineEdit* prov, QLineEdit* id);
    QStringList values() const;

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    TCVOraQuery* m_cities = nullptr;
    TDataSource* m_citiesSource = nullptr;
    QString m_user;
    QString m_mode;
    QString m_creditor;
    QString m_numPag;
    QString m_idQuiet;
    QString m_cfMask;
    bool m_loading = false;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
