#pragma once
// TFormGestBI: the register of the body's real estate in four kinds (buildings, land, road network,
// public works). A list page narrows the kind's assets by three trees (location, custodian, cost
// centre) and a search panel; a card page shows one asset with its detail tabs, enters a new one (a
// draft of this session until it is first saved) or changes one under its lock. The modes are
// "VISTE" (the list), "RICERCA" (a card read-only), "INSERIMENTO" and "MODIFICA".

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/table/Permissions.h"
#include "inventory/common/RegisterFrame.h"
#include "inventory/real_estate/FrmDMBeniImmob.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

namespace corvan::inventory {

class TGestBIStato;

class TFormGestBI : public TRegister<TFormGestBI, int> {
    Q_OBJECT
public:
    TFormGestBI(const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormGestBI() override;

    // The menu's entry ("INVBIMMOBILI").
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The invoice form's entry, in mode "VISTE": what the maintenance and variation dialogs create is
    // tied to the invoice. The asset key and the flag are taken and not used. 1 when it was shown.
    static int ShowFormFattura(const QString& caption, const QString& user, const QString& mode, const QString& idFatt,
                               const QString& idBene, const QString& rights, bool purchase = true);

    RealEstateKind Kind() const { return m_kind; }
    void ImpostaGestione(RealEstateKind kind);
    // The requested mode, when the rights and the server allow it; false leaves the mode as it was.
    bool ImpostaModo(const QString& mode);
    QString InvoiceKey() const { return m_invoice; }
    // The list the kind's grid shows: the full list while "Visualizza tutti" is down, else the plain one
    // under the location tree and the one of assets with a custodian under the other two.
    TCVOraQuery* ListaCorrente() const;
    // The search panel's and the active tree's conditions on the current list, every value bound.
    void ApplicaRicerca();
    bool BeneChiuso() const;

    void Ricerche() override;
    void Inserimento() override { Inserimento(false); }
    void Inserimento(bool immobilisation);
    void Modifica() override;
    bool Conferma() override;
    void Abbandona() override;
    void Cancella() override;
    void CalcolaProgressivo();
    void CalcolaProgressivoVie();
    void Aggiorna();
    // The asset in the owner slots of the plan and end-date functions: building, land, public work,
    // road, movable asset.
    QStringList Proprietario() const;
    void CalcolaPiano(bool variable);
    void CancellaRata();
    // A cadastre link of the asset: 0 new, 1 changed, 2 deleted, each under the link's lock.
    void Catasto(bool urban, int action);
    bool CaricaScheda();
    // The card's look-ups and the current kind's full list, links, plans and rows, each opened once
    // when the card is first needed; the list page needs none of them.
    void apriScheda();
    // The save's arguments of the kind, session and "?" included.
    QStringList ArgomentiSalvataggio() const;
    static QString DescrizioneStato(const QString& code);

    TDMBeniImmob* BeniImmob() const { return m_dm.get(); }
    // the disposal buttons, the passage into the inventory, the variation from a maintenance, the print
    TGestBIStato* Stato() const { return m_stato; }
    TDMInventario* Inventario() const { return m_inv.get(); }

    // list page
    QStackedWidget* PCInventario = nullptr;
    QComboBox* CBGestione = nullptr;
    QTabWidget* PGGestInventario = nullptr;
    QWidget *TSLocaliz = nullptr, *TSCons = nullptr, *TSCdC = nullptr;
    QTreeWidget *DBTreeLocaliz = nullptr, *DBTreeCons = nullptr, *DBTreeCdC = nullptr;
    QPushButton *BtnViewAll = nullptr, *BtnRicerca = nullptr;
    controls::TCVEdit *EdtFltMatricola = nullptr, *EdtNumFlt = nullptr, *EdtDenominazione = nullptr;
    controls::TCVDBLookupCombo* CBTipoBeneFlt = nullptr;
    QLabel* LbTipoBeneFlt = nullptr;
    QButtonGroup* RGStatoFlt = nullptr;
    controls::TCVwwDBGrid *DBGridFabb = nullptr, *DBGridTerr = nullptr, *DBGridRete = nullptr, *DBGridOpere = nullptr;
    // card page
    QGroupBox* GBBene = nullptr;
    controls::TCVEdit *EdtNum = nullptr, *EdtCodStato = nullptr, *EdtMatricola = nullptr, *EdtProgrInvent = nullptr, *EdtProgrProp = nullptr,
                      *EdtProgRegVie = nullptr, *EdtProgRegVieProp = nullptr, *EdtIdStrada = nullptr, *EdtRilComp = nullptr, *EdtNumFabbr = nullptr,
                      *EdtCollConEc = nullptr, *EdtProv = nullptr, *EdtAnnoCostr = nullptr, *EdtIdAttoPr = nullptr, *EdtDesAttoPr = nullptr,
                      *EdtMotCess = nullptr, *EdtIdAttoCess = nullptr, *EdtIdLoc = nullptr, *EdtAnnoIniAmm = nullptr, *EdtCoefAmm = nullptr;
    controls::TCVDBLookupCombo *CBTipoBene = nullptr, *CBRilComp = nullptr, *CBTitProp = nullptr, *CBConserv = nullptr, *CBProv = nullptr,
                               *CmBMotCess = nullptr, *CmBCoefAmm = nullptr;
    controls::TCVMemo *MDenom = nullptr, *MDescr = nullptr, *MUso = nullptr, *MNote = nullptr, *MIntest = nullptr, *MProv = nullptr,
                      *MNoteCess = nullptr;
    controls::TCVDBDateTime *EdtDataComp = nullptr, *EdtDataProv = nullptr, *EdtDataCess = nullptr, *EdtDataPass = nullptr;
    controls::TCVCurrencyEdit *EdtImpCapAtt = nullptr, *EdtOneriCensi = nullptr, *EdtOneriImp = nullptr, *EdtRedImp = nullptr,
                              *EdtResMutui = nullptr, *EdtImpAcqCostr = nullptr, *EdtImpAmm = nullptr, *EdtImpAtt = nullptr,
                              *EdtImpValMercato = nullptr, *EdtImpOrigAmm = nullptr, *EdtImpVarAmm = nullptr, *EdtImpTotAmm = nullptr,
                              *EdtImpAmmContab = nullptr, *EdtRendPatrim = nullptr;
    QComboBox* EdtPerc1Anno = nullptr;
    QLabel *LbCodStato = nullptr, *LDenominaz = nullptr, *LblToponimo = nullptr, *LblStrada = nullptr, *LblFrazione = nullptr, *LblCitta = nullptr,
           *LbImpAcqCostr = nullptr;
    QListWidget* CBLAccesServ = nullptr;
    QPushButton *BtnProg = nullptr, *BtnProgRegVie = nullptr;
    QLabel *LbMastro = nullptr, *LMastro = nullptr, *LConto = nullptr;
    QTabWidget* PCDettagliBI = nullptr;
    controls::TCVwwDBGrid *DBGridCatUrb = nullptr, *DBGridCatTerr = nullptr, *DBGridPianoAmm = nullptr;
    // the custodians' tab: the reports of the current custodian and their print; the disposal's deed
    controls::TCVwwDBGrid* DBGridConsegnVerb = nullptr;
    QPushButton *BtnStampaVerbali = nullptr, *BtnDelAttoCess = nullptr;
    QLabel* LbAttoCess = nullptr;
    controls::TCVEdit* EdtDesAttoCess = nullptr;
    TCVOraQuery* m_deeds = nullptr; TDataSource* m_deedsSource = nullptr;
    QPushButton *BtnInsCatUrb = nullptr, *BtnUpdCatUrb = nullptr, *BtnDelCatUrb = nullptr, *BtnInsCatTerr = nullptr, *BtnUpdCatTerr = nullptr,
                *BtnDelCatTerr = nullptr;
    QPushButton *BtnCalcPianoAmmCost = nullptr, *BtnCalcPianoAmmVar = nullptr, *BtnInsPAmmort = nullptr, *BtnUpdPAmmort = nullptr,
                *BtnDelPAmmort = nullptr;
    // the contributions' plan, beside the asset's
    QTabWidget* PCAmmort = nullptr;
    controls::TCVEdit *EdtAnnoIniContr = nullptr, *EdtCoefAmmContr = nullptr, *EdtPercPrimoAnnoContr = nullptr;
    controls::TCVDBLookupCombo* LkCDesCAContr = nullptr;
    controls::TCVCurrencyEdit* EdtImpContr = nullptr;
    controls::TCVwwDBGrid* DBGPianiAmmortContr = nullptr;
    QPushButton *BtnPIAmmContrRateCost = nullptr, *BtnPIAmmContrRateVar = nullptr, *BtnInsPIAmmContr = nullptr, *BtnUpdPIAmmContr = nullptr,
                *BtnDelPIAmmContr = nullptr;
    // commands
    QPushButton *BtnImmob = nullptr, *BtnRefresh = nullptr;

protected:
    void retranslateUi() override;
    TCVOraQuery* navigationList() const override { return ListaCorrente(); }
    void followList() override { CaricaScheda(); }
    void closed() override;

public:
    // A tab of rows of a card dialog: its query, row key, functions, the amount its footer sums and the
    // dialog (mode, asset key, card kind) -> 1 when saved.
    struct Detail {
        TCVOraQuery* query = nullptr;
        TDataSource* source = nullptr;
        const char* rowKey = nullptr;
        const char* package = nullptr;
        const char* entity = nullptr;
        const char* amount = nullptr;
        QStringList columns;
        std::function<int(const QString&, const QString&, int)> dialog;
        controls::TCVwwDBGrid* grid = nullptr;
        QPushButton* buttons[3] = { nullptr, nullptr, nullptr };
        QLabel* footer = nullptr;
        // a change moves the asset's figures: the card is read again
        bool card = false;
        // the kinds served, one bit per kind; the column of the asset that keys the row with rowKey
        unsigned kinds = 0xF;
        const char* ownerKey = nullptr;
        // the buttons only while the asset is immobilised
        bool immobilised = false;
        // the actions (bit 0 new, 1 changed, 2 deleted) that hold the asset when the card is read-only
        unsigned mainLock = 0;
    };
    // 0 new, 1 changed, 2 deleted, each row under its own lock.
    void Dettaglio(Detail& d, int action);
    void StampaVerbali();
    void Totale(Detail& d);
    Detail& Consegnatari() { return m_custodians; }
    Detail& Contributi() { return m_contributions; }
    Detail& Assicurazioni() { return m_insurance; }
    Detail& ManutOrdinarie() { return m_maintenance; }
    Detail& ManutStraordinarie() { return m_works; }
    Detail& Variazioni() { return m_variations; }
    Detail& Concessioni() { return m_concessions; }
    Detail& Vincoli() { return m_constraints; }
    Detail& Utenze() { return m_utilities; }
    Detail& StatiLavori() { return m_progress; }
    Detail& CaratteristicheTecniche() { return m_characteristics; }

    // A plan of yearly instalments: the asset's own or its contributions'; computed on the server,
    // its rows changed through the plan dialog.
    struct Plan {
        TCVOraQuery* query = nullptr;
        const char* rowKey = nullptr;
        const char* entity = nullptr;
        const char* package = nullptr;
        const char* calcPackage = nullptr;
        const char* constant = nullptr;
        const char* variable = nullptr;
        std::function<int(const QString&, const QString&, int)> dialog;
        // the asset's plan moves its amounts: the lists and the card are read again
        bool card = false;
    };
    Plan& PianoBene() { return m_assetPlan; }
    Plan& PianoContributi() { return m_contributionPlan; }
    void CalcolaPiano(Plan& plan, bool variable);
    // 0 new, 1 changed, 2 deleted (a booked instalment never).
    void Rata(Plan& plan, int action);

private:
    friend class TGestBIStato;
    TGestBIStato* m_stato = nullptr;
    void azzeraRicerca();
    void buildList();
    void buildCard();
    QWidget* tab(const char* name, const char* caption);
    void abilitaControlli();
    void pulisciCampi();
    bool controllaDati();
    void caricaAccessori(const QString& key);
    QString elencoAccessori() const;
    void mostraStrada();
    void mostraCollegamento();
    void fillTrees();
    QString currentKey() const;
    bool bloccaBene();
    void sbloccaBene();
    bool cancellaBene(const QString& key);
    bool chiediAbbandono() override;
    void lasciaScheda() override;

    RealEstateKind m_kind = RealEstateKind::Buildings;
    bool m_immobilisation = false;
    bool m_fromInvoice = false;
    QString m_invoice;
    QList<qint64> m_accessoryKeys;
    bool m_syncing = false;
    bool m_cardOpen = false;
    bool m_opening = true;
    Plan m_assetPlan, m_contributionPlan;
    void rileggiScheda();
    Detail m_custodians, m_contributions, m_insurance, m_maintenance, m_works, m_variations;
    Detail m_concessions, m_constraints, m_utilities, m_progress, m_characteristics;
    std::array<Detail*, 11> details()
    {
        return { &m_custodians, &m_contributions, &m_insurance, &m_maintenance, &m_works, &m_variations, &m_concessions, &m_constraints,
            &m_utilities, &m_progress, &m_characteristics };
    }
    // The tabs of real estate's own rows, made with the card's tab maker; the tabs put in their order.
    void buildRealEstateTabs(const std::function<void(Detail&, const char*, const char*)>& detailTab);
    int m_treePage = 0;
    std::unique_ptr<TDMStampeInv> m_prints;
    std::unique_ptr<TDMPatrimonio> m_pat;
    std::unique_ptr<TDMInventario> m_inv;
    std::unique_ptr<TDMVwInventario> m_vw;
    std::unique_ptr<TDMBeniImmob> m_dm;
};

// The open procedures of the register's menu command.
void RegisterRealEstateForms();

} // namespace corvan::inventory
