#pragma once
// TFormGestBM: the register of the body's movable assets. A list page finds assets by classification
// tree and search; a card page shows one asset, enters a new one or changes one under its lock. The
// modes are "VISTE" (the list), "RICERCA" (viewing a card), "INSERIMENTO" and "MODIFICA". The invoice
// form opens it to add an asset bought with an invoice or to change one of its assets; it also opens
// the preparation and disposal dialogs of this folder.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/table/Permissions.h"
#include "inventory/assets/FrmDlgBM.h"
#include "inventory/assets/FrmDlgCessBM.h"
#include "inventory/common/RegisterFrame.h"

#include <QDialog>
#include <QTabWidget>
#include <functional>
#include <memory>

namespace corvan::inventory {

class TFormGestBM;

// The tabs of the lists that hang on an asset, made by the card dialogs' folder (which builds on this
// one): the register opens them on the asset its card shows, closes them with the card, and has
// their buttons follow its mode.
class TCardSatellites : public QTabWidget {
public:
    using QTabWidget::QTabWidget;
    virtual void Apri(const QString& key) = 0;
    virtual void Chiudi() = 0;
    virtual void Abilita() = 0;
};
using CardSatellitesFactory = std::function<TCardSatellites*(TFormGestBM& form, QWidget* parent)>;

class TFormGestBM : public TRegister<TFormGestBM, int> {
    Q_OBJECT
public:
    // ShowForm is the menu's entry ("INVBMOBILI").
    TFormGestBM(const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormGestBM() override;

    // The invoice form's entry: "INSERIMENTO" (a new asset bought with the invoice), "MODIFICA" (the
    // asset of the invoice given) or "VISTE". 1 when it was shown.
    static int ShowFormFattura(const QString& caption, const QString& user, const QString& mode, const QString& idFatt,
                               const QString& idBeneMobile, const QString& rights, bool purchase = true);
    // Whether the register's tables are there to be read.
    static bool Available() { return true; }

    // The requested mode, when the rights and the server allow it; false leaves the mode as it was.
    bool ImpostaModo(const QString& mode);
    // The search panel's condition on the list, every value bound.
    void ApplicaRicerca();
    // The tree's node on the list (none: every asset).
    void ApplicaAlbero();
    // The list source: all assets while "Visualizza tutti" is down, else the classified ones.
    TCVOraQuery* Lista() const;

    void Inserimento() override;
    void Modifica() override;
    void Ricerche() override;
    bool Conferma() override;
    void Abbandona() override;
    void Cancella() override;
    void CalcolaProgressivo();
    // The card print of the list's or the card's asset, previewed; the document made (null when none).
    std::shared_ptr<report::Document> Stampa();
    // Copies of the list's current asset, not of one out of the inventory.
    void Duplicazione();
    // The card from the asset of PIAllBeniMobili; false when it is not there.
    bool CaricaScheda();
    void ricalcolaImporti();
    void mostraCollegamento();
    void ApriLookUp(QLabel* caption);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The 27 values of the save.
    QStringList ArgomentiSalvataggio() const;

    TDMInventario* Inventario() const { return m_inv.get(); }
    TDMPatrimonio* Patrimonio() const { return m_pat.get(); }
    // The tabs' way in: the asset locked for a write outside "MODIFICA" (true at once in it) and its
    // release; the register and the card read again (the list page when the asset is gone); the
    // invoice the register was opened from.
    bool BloccaBene();
    void RilasciaBene();
    void RicaricaScheda();
    QString FatturaIngresso() const { return m_invoice; }
    QString User() const { return m_user; }
    // The server's check that the open custodians of the asset hold no more than is left.
    bool ControlloConsegnatari(const QString& key);
    static void SetCardSatellitesFactory(CardSatellitesFactory factory);
    TCardSatellites* Satellites = nullptr;
    TDMVwInventario* VwInventario() const { return m_vw.get(); }

    // list page
    QStackedWidget* Pages = nullptr;
    QTreeWidget* DBTreeBene = nullptr;
    controls::TCVEdit *EdtFltMatricola = nullptr, *EdtNumFlt = nullptr, *EdtDescr = nullptr, *EdtCdCFlt = nullptr, *EdtConsFlt = nullptr,
                      *EdtFornFlt = nullptr;
    controls::TCVDBLookupCombo *CBTipoBeneFlt = nullptr, *CBCdCFlt = nullptr, *CBConsFlt = nullptr, *CBFornFlt = nullptr;
    QTabWidget* TabAlbero = nullptr;
    QButtonGroup* RGStatoFlt = nullptr;
    QPushButton *BtnVisualizzaTutti = nullptr, *BtnApplicaRicerca = nullptr;
    controls::TCVwwDBGrid* DBGridBM = nullptr;
    // card page
    controls::TCVEdit *EdtNumBene = nullptr, *EdtProgrProp = nullptr, *EdtProgr = nullptr, *EdtMatricola = nullptr, *EdtCategoria = nullptr,
                      *EdtClasse = nullptr, *EdtCollConEc = nullptr, *EdtProv = nullptr, *EdtAnnoInizio = nullptr, *EdtCoeff = nullptr,
                      *EdtRilComp = nullptr, *EdtCodStato = nullptr, *EdtQtaAtt = nullptr;
    controls::TCVDBLookupCombo *EdtLkpTipoBene = nullptr, *EdtLkpCategoria = nullptr, *EdtLkpClasse = nullptr, *CBTitProp = nullptr,
                               *EdtLkpProv = nullptr, *EdtLkpConserv = nullptr, *CBCoeff = nullptr, *CBRilComp = nullptr;
    // the plan amounts' panel and the contributions' page
    QGroupBox* PnlImpPiano = nullptr;
    controls::TCVCurrencyEdit *EdtImpAmmPiano = nullptr, *EdtImpVarPiano = nullptr, *EdtTotPiano = nullptr, *EdtImpContr = nullptr;
    controls::TCVEdit *EdtAnnoIniContr = nullptr, *EdtPrimoAnnoContr = nullptr, *EdtCoeffContr = nullptr;
    controls::TCVMemo *EdtDesBene = nullptr, *NoteProv = nullptr, *MNote = nullptr;
    controls::TCVDBDateTime *EdtDataProv = nullptr, *EdtDataScad = nullptr, *EdtDataComp = nullptr;
    controls::TCVCurrencyEdit *EdtImpAmm = nullptr, *EdtImpUni = nullptr, *EdtTotale = nullptr, *EdtImpTotAtt = nullptr, *EdtImpAtt = nullptr,
                              *EdtImpAmmContab = nullptr;
    QSpinBox* EdtQta = nullptr;
    QSpinBox* EdtPrimoAnno = nullptr;
    QLabel* LbCodStato = nullptr;
    QPushButton *BtnCalcProgr = nullptr;
    // commands
    QPushButton *BtnVerbali = nullptr, *BtnDuplicazione = nullptr, *BtnStampa = nullptr;

protected:
    void retranslateUi() override;
    TCVOraQuery* navigationList() const override { return Lista(); }
    void followList() override;

private:
    void buildList();
    void buildCard();
    void abilita();
    bool apriBene(const QString& key);
    void svuotaScheda();
    void mostraStato(const QString& code);
    void fillTree();
    // Leaving an entered or changed card (asked first on the button; asked on closing) releases or deletes it.
    bool chiediAbbandono() override;
    void abbandonaRichiesta() override;
    void lasciaScheda() override { Abbandona(); }

    bool m_invoiceEntry = false;
    QString m_requestedAsset, m_invoice, m_requestedMode;
    QString m_stamp; // of the last lock taken
    bool m_syncing = false;
    QLabel *LbCategoria = nullptr, *LbClasse = nullptr, *LbCollConEc = nullptr, *LbMastroConto = nullptr;
    bool m_loading = false; // the card is being filled: its amounts are the row's, not worked out
    int m_treePage = 0;
    std::unique_ptr<TDMStampeInv> m_prints;
    std::unique_ptr<TDMPatrimonio> m_pat;
    std::unique_ptr<TDMInventario> m_inv;
    std::unique_ptr<TDMVwInventario> m_vw;
};

// The open procedures of the folder's menu commands.
void RegisterInventoryAssetsForms();

} // namespace corvan::inventory
