#pragma once
// TFormDebCred: the register of creditors and debtors. A list with its search criteria and the record
// of one subject on four pages (subject, payments, history, public-administration offices). The
// subject page is kept here; the payments and history pages are frames placed into their slots.

#include "creditors/Municipalities.h"

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QVBoxLayout;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::creditors {

class TDMServizi;
class TFramUfficiIPA;

inline const QString ModeViste = QStringLiteral("VISTE");
inline const QString ModeRicercaReg = QStringLiteral("RICERCA");
inline const QString ModeInserimentoReg = QStringLiteral("INSERIMENTO");
inline const QString ModeModificaReg = QStringLiteral("MODIFICA");

class TFormDebCred : public QDialog {
    Q_OBJECT
public:
    TFormDebCred(const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormDebCred() override;

    // Opens the register modally; does nothing when it is already open.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    static TFormDebCred* OpenInstance();

    // --- pages of other engineers: the payments and history frames go into these slots
    QWidget* PaymentsSlot() const { return m_paymentsSlot; }
    QWidget* HistorySlot() const { return m_historySlot; }
    void SetPaymentsFrame(QWidget* frame);
    void SetHistoryFrame(QWidget* frame);

    // --- state
    const QString& MainMode() const { return m_mode; }
    const QString& NewCode() const { return m_newCode; }
    // The current subject's code: the new code while inserting, else the record's.
    QString CurrentCode() const;
    bool LockHeld() const { return !m_lockedCode.isEmpty(); }

    // --- commands
    bool SetMainMode(const QString& mode);
    void Visualizza();
    void Inserimento();
    bool Modifica();
    bool Conferma();
    void Abbandona();
    bool Cancella();
    void AbilitaDisabilita();
    void Ruoli();
    void CalcolaCodiceFiscale();
    void Omocodice();
    void ControllaPartitaIva();
    void Aggiorna();
    void Esci();
    void Stampa();

    // --- list
    // The server-side condition of the criteria (":P..." parameters) and applying it.
    QString SearchCondition() const;
    void ApplySearch();
    void ResetSearch();
    // Looks the code of the search up in the list and puts its name into the name criterion.
    void CodeSearchExit();
    // The label "Cred./Deb.": the find-and-filter form over the list, the code chosen into the code
    // criterion; true when one was chosen.
    bool LblCredDebClick();

    // --- record
    void LoadRecord();
    void ClearRecord();
    // The municipality of birth / of address from what was typed into one of its edits.
    void BirthPlaceExit(controls::TCVEdit* left);
    void ResidencePlaceExit(controls::TCVEdit* left);
    // The find-and-filter form over the municipalities that meet the condition; true when one was chosen, its postcode, name, province and id then in the fields.
    bool PickCity(const MunicipalityCondition& condition, controls::TCVEdit* cap, controls::TCVEdit* name, controls::TCVEdit* prov, QString& id);

    TDMServizi* DM() const { return m_dm; }
    QString BirthCityId() const { return m_idCittaNas; }
    QString ResidenceCityId() const { return m_idCittaRes; }
    // Whether the list row of a subject is drawn struck out (a disabled one).
    bool IsStruckOut(qint64 code) const;

    // --- widgets (object names as the controls')
    QStackedWidget* PgcMain = nullptr;
    QTabWidget* PgcRecord = nullptr;
    controls::TCVwwDBGrid* GrdLista = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    forms::TFrmFramLang* FrameLang = nullptr;
    QPushButton *BtnVisualizza = nullptr, *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr,
                *BtnAbbandona = nullptr, *BtnConferma = nullptr, *BtnComuni = nullptr, *BtnBanche = nullptr,
                *BtnAbilita = nullptr, *BtnRuoli = nullptr, *BtnStampa = nullptr, *BtnAggiorna = nullptr,
                *BtnEsci = nullptr, *BtnPrimo = nullptr, *BtnPrecedente = nullptr, *BtnSuccessivo = nullptr,
                *BtnUltimo = nullptr, *BtnCalcolaCF = nullptr, *BtnOmocodice = nullptr, *BtnControllaPIva = nullptr;
    // search
    QCheckBox *ChkEntrambi = nullptr, *ChkCreditori = nullptr, *ChkDebitori = nullptr, *ChkTutti = nullptr,
              *ChkDipendenti = nullptr, *ChkEconomo = nullptr, *ChkConsegnatario = nullptr, *ChkConcessionario = nullptr,
              *ChkFunzionario = nullptr;
    QButtonGroup* RgTipoRic = nullptr;   // 0 Tutti, 1 Fisica, 2 Giuridica, 3 Diversi
    QButtonGroup* RgAttivoRic = nullptr; // 0 Tutti, 1 Abilitati, 2 Disabilitati
    controls::TCVEdit *EdtCodiceRic = nullptr, *EdtDenominazioneRic = nullptr, *EdtCodFiscRic = nullptr,
                      *EdtPartIvaRic = nullptr;
    // record
    QLabel* LblCredDeb = nullptr;
    QLabel *LblCodice = nullptr, *LblDisabilitato = nullptr, *LblCognome = nullptr, *LblComuneNascita = nullptr,
           *LblComuneRes = nullptr;
    QRadioButton *RbFisica = nullptr, *RbGiuridica = nullptr, *RbDiversi = nullptr;
    QRadioButton *RbCreditore = nullptr, *RbDebitore = nullptr, *RbEntrambi = nullptr;
    QRadioButton *RbMaschio = nullptr, *RbFemmina = nullptr;
    QRadioButton *RbNascItaliana = nullptr, *RbNascEstera = nullptr;
    QRadioButton *RbNazItaliana = nullptr, *RbNazEstera = nullptr;
    QCheckBox* ChkAvviso = nullptr;
    QGroupBox *GrpPersonaFisica = nullptr, *GrpFiscali = nullptr, *GrpResidenza = nullptr;
    controls::TCVEdit *EdtCognome = nullptr, *EdtRagSoc = nullptr, *EdtNome = nullptr, *EdtTelefono = nullptr,
                      *EdtCellulare = nullptr, *EdtFax = nullptr, *EdtEmail = nullptr, *EdtDataNascita = nullptr,
                      *EdtCapNascita = nullptr, *EdtComuneNascita = nullptr, *EdtProvNascita = nullptr,
                      *EdtCodFisc = nullptr, *EdtPartIva = nullptr, *EdtCodPaese = nullptr, *EdtIndirizzo = nullptr,
                      *EdtCapRes = nullptr, *EdtComuneRes = nullptr, *EdtProvRes = nullptr, *EdtNote = nullptr;
    QComboBox *CmbStatoNascita = nullptr, *CmbNazioneFisc = nullptr;
    // The subject's language, only in a bilingual installation (data: the language digit).
    QComboBox* CmbLingua = nullptr;
    TFramUfficiIPA* FramUffici = nullptr;

    // The commands and the navigation again, as the main mode and the current page allow them (after a
    // page of the record has run its own mode).
    void RefreshCommands() { updateCommands(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void openData();
    void closeData();
    void updateCommands();
    void updateNavigation();
    void applyFieldsByMode();
    void typeChanged();
    void nationalityChanged();
    void birthLocationChanged();
    void applyCodeRules();
    void applyKindTabs();
    void navigate(int how);
    void refreshPayees();
    bool lockCurrent();
    bool releaseLock();
    bool locateRecord(const QString& code);
    void afterSave(const QString& code, bool insertedCreditor);
    QString type() const;
    QString kind() const;
    QStringList subjectValues() const;
    QString field(const QString& name) const;
    void fillNations(QComboBox* box);
    void renameNations();
    void loadDisabled();
    void fillLanguages();
    QString languageLetter() const;
    bool editing() const { return m_mode == ModeInserimentoReg || m_mode == ModeModificaReg; }
    bool right(int n) const { return m_rights.size() >= n && m_rights.at(n - 1) == QLatin1Char('1'); }

    QString m_caption;
    QString m_user;
    QString m_rights;
    QString m_mode;
    QString m_newCode;
    QString m_lockedCode;
    QString m_kindAtModify;
    QString m_idCittaNas;
    QString m_idCittaRes;
    bool m_loading = false;
    bool m_closing = false;
    QSet<qint64>* m_disabled = nullptr;
    TDMServizi* m_dm = nullptr;
    QWidget* m_paymentsSlot = nullptr;
    QWidget* m_historySlot = nullptr;
    QObject* m_pages = nullptr;

protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::creditors
