/*
 * Runs the register of movable assets: a searchable list with a classification tree, and a card on
 * which one asset is read, entered, changed or deleted. ImpostaModo is the centre: it switches
 * between the modes and takes or releases the server's lock, and abilita then derives the state of
 * the controls from mode, rights and asset state. Lista gives the list in use, apriBene brings one
 * asset into m_inv->PIAllBeniMobili and CaricaScheda copies it to the card, while Conferma sends
 * the card back to the server. ShowFormFattura is the entry used from an invoice.
 */
#include "inventory/assets/FrmGestBM.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDlgBM.h"
#include "inventory/assets/FrmDlgCessBM.h"
#include "inventory/assets/FrmDlgDuplicaBene.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/controls/ScrollPage.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"
#include "inventory/assets/CardFields.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "inventory/assets/FrmDMStampeInv.h"
#include "inventory/assets/FrmDMVwInventario.h"
#include "inventory/assets/FrmVerbali.h"
#include "inventory/assets/SchedaBeneMobile.h"
#include "inventory/common/InventorySql.h"
#include "inventory/common/RegisterFrame.h"
#include "movements/DMGestGenerale.h"
#include "platform/report/ReportPreview.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/MultiLang.h"
#include "values/TextHelpers.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QSplitter>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

namespace {

// Shared by all forms of this class. buildCard asks it once while a form is being built, so a
// factory set later has no effect on forms already made, and an empty one leaves the card without
// the lists beside it.
CardSatellitesFactory g_satellites;

TCVOraSession* Session() { return sql::MainSession(); }

// the condition on the current row of the tree: a category or a class
const int KindRole = Qt::UserRole;
// KindRole holds 1 for a category and 2 for a class, and KeyRole the key as text. fillTree writes
// both and ApplicaRicerca reads them to choose its condition.
const int KeyRole = Qt::UserRole + 1;

} // namespace

void TFormGestBM::SetCardSatellitesFactory(CardSatellitesFactory factory) { g_satellites = std::move(factory); }

TFormGestBM::TFormGestBM(const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : TRegister("FormGestBM", caption, user, rights, parent, Window::Maximized)
{
    // The modules come before the frame, because buildList and buildCard bind their combos to the
    // modules' data sources.
    m_prints = std::make_unique<TDMStampeInv>(Session());
    m_pat = std::make_unique<TDMPatrimonio>(Session());
    m_inv = std::make_unique<TDMInventario>(Session());
    m_vw = std::make_unique<TDMVwInventario>(Session());

    buildFrame(tr, "Pages", { .searchAfterEdits = true, .captions = { QT_TR_NOOP("Ricerche"), QT_TR_NOOP("Inserimento"), QT_TR_NOOP("Abbandona") } },
        { { BtnVerbali, "BtnVerbali", QT_TR_NOOP("Verbali") }, { BtnDuplicazione, "BtnDuplicazione", QT_TR_NOOP("Duplicazione") },
            { BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa") } },
        {},
        [this](QStackedWidget* pages) {
            // Set before the two builders run, since they parent their pages on it. Their order
            // matters too: the list becomes page 0 and the card page 1, the indexes ImpostaModo
            // switches between.
            Pages = pages;
            buildList();
            buildCard();
        });
    // a row chosen in the grid moves the list: the buttons follow it
    for (TCVOraQuery* list : { m_inv->PIAllBeniMobili, m_vw->PIBeniMobili })
        connect(list, &TDataSet::afterScroll, this, [this] { abilitaNavigazione(); });
    // the delivery reports over the register's own module
    connect(BtnVerbali, &QPushButton::clicked, this, [this] { TFormVerbali::ShowForm(m_caption, m_user, m_rightsText, false); });
    connect(BtnDuplicazione, &QPushButton::clicked, this, [this] { Duplicazione(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });

    // the look-ups of the card and the lists
    m_inv->PITipiBene->setFilterSql(L("t.GRUPPOTIPOBENE = 'BM'"));
    // The type filter is set before this loop opens the types. The queries of the tree are not
    // among these, as fillTree opens them itself.
    for (TCVOraQuery* q : { m_inv->PITipiBene, m_inv->PICategorie, m_inv->PIClassi, m_inv->PIConservaz, m_inv->PIProvenienze,
             m_inv->PIBMSpecie, m_inv->CIFatture, m_inv->PITitoliPropr, m_inv->PIAMMCOEFF, m_pat->PIRilevCompil, m_pat->PIMOTIVICESSAZ,
             m_inv->PICentriCosto, m_inv->CFCredDeb, m_vw->PIConsegnatari })
        q->open();
    fillTree();
    // the register's list last: a list opened after it would have the server read all of it at once
    m_vw->PIBeniMobili->open();
    DBGridBM->SetDataSource(m_vw->DSBeniMobili);
    // Comes last because setting the mode touches the pages, the status bar, the buttons and the
    // lists, which must all exist by then.
    ImpostaModo(ModeViste);
}

TFormGestBM::~TFormGestBM()
{
    // the form goes first, the lists on the card before the modules they show, then the modules in
    // the order they were made backwards
    delete Satellites;
    Satellites = nullptr;
    m_vw.reset();
    m_inv.reset();
    m_pat.reset();
    m_prints.reset();
}

// Builds the page for choosing an asset, with the tree on the left and the search fields over the
// grid on the right. Typing in a search field does not search by itself: ApplicaRicerca reads all
// the fields together when its button is pressed, when the other list is chosen or when the tree's
// current row changes.
void TFormGestBM::buildList()
{
    auto* page = new QWidget(Pages);
    auto* split = new QSplitter(page);
    auto* lay = new QVBoxLayout(page);
    TabAlbero = Named(new QTabWidget(split), "TabAlbero");
    DBTreeBene = Named(new QTreeWidget(TabAlbero), "DBTreeBene");
    TabAlbero->addTab(DBTreeBene, QString());
    TrCaption(DBTreeBene, QT_TR_NOOP("Per Classificazione"), tr, CaptionRole::TabTitle);
    DBTreeBene->setHeaderHidden(true);
    auto* right = new QWidget(split);
    auto* rl = new QVBoxLayout(right);
    auto* search = Named(new QGroupBox(right), "GBRicerca");
    search->setTitle(tr("Ricerca - Inserire il dato da ricercare e premere il tasto \"Applica Ricerca\""));
    auto* form = new QFormLayout(search);
    EdtFltMatricola = Named(new controls::TCVEdit(search), "EdtFltMatricola");
    EdtFltMatricola->setMaxLength(20);
    form->addRow(TrCaption(new QLabel(search), QT_TR_NOOP("Cod. Interno"), tr), EdtFltMatricola);
    CBTipoBeneFlt = Combo(search, "CBTipoBeneFlt", m_inv->DSTipiBene, "IDTIPOBENE", { L("DESTIPOBENE\t40\tDescrizione") });
    form->addRow(TrCaption(new QLabel(search), QT_TR_NOOP("Tipo Bene"), tr), CBTipoBeneFlt);
    EdtNumFlt = DigitsEdit(search, "EdtNumFlt", 9);
    form->addRow(TrCaption(new QLabel(search), QT_TR_NOOP("Progr. Inv."), tr), EdtNumFlt);
    RGStatoFlt = new QButtonGroup(search);
    // The first text of each pair is a CODSTATO value. ApplicaRicerca reads it back from the
    // checked button's "value" property, and the empty one of "Tutti" adds no condition.
    form->addRow(StateFilterRow(search, RGStatoFlt,
        { { "", QT_TR_NOOP("Tutti") }, { "I", QT_TR_NOOP("In inventario") }, { "F", QT_TR_NOOP("Fuori inventario") },
            { "P", QT_TR_NOOP("Predisposti da fattura") } },
        tr));
    // each code edit beside its look-up: either one chooses
    const auto paired = [&](const char* caption, controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo) {
        auto* h = new QHBoxLayout;
        h->addWidget(edit);
        h->addWidget(combo, 1);
        form->addRow(TrCaption(new QLabel(search), caption, tr), h);
        MirrorCodeAndCombo(this, edit, combo, m_syncing);
    };
    EdtCdCFlt = Named(new controls::TCVEdit(search), "EdtCdCFlt");
    EdtCdCFlt->setMaxLength(4);
    CBCdCFlt = Combo(search, "CBCdCFlt", m_inv->DSCentriCosto, "CODCDC", { L("CODCDC\t6\tCodice"), L("DESCDC\t40\tDescrizione") });
    paired(QT_TR_NOOP("C.di C."), EdtCdCFlt, CBCdCFlt);
    EdtConsFlt = DigitsEdit(search, "EdtConsFlt", 9);
    CBConsFlt = Combo(search, "CBConsFlt", m_vw->DSConsegnatari, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione") });
    paired(QT_TR_NOOP("Consegn."), EdtConsFlt, CBConsFlt);
    EdtFornFlt = DigitsEdit(search, "EdtFornFlt", 9);
    CBFornFlt = Combo(search, "CBFornFlt", m_inv->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione") });
    paired(QT_TR_NOOP("Fornitore"), EdtFornFlt, CBFornFlt);
    EdtDescr = Named(new controls::TCVEdit(search), "EdtDescr");
    form->addRow(TrCaption(new QLabel(search), QT_TR_NOOP("Descr."), tr), EdtDescr);
    form->addRow(SearchButtonsRow(search, { BtnVisualizzaTutti, "BtnVisualizzaTutti", QT_TR_NOOP("Visualizza tutti") },
        { BtnApplicaRicerca, "BtnApplicaRicerca", QT_TR_NOOP("Applica Ricerca") }, tr));
    rl->addWidget(search);
    DBGridBM = Named(new controls::TCVwwDBGrid(right), "DBGridBM");
    DBGridBM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridBM->SetColumns({ L("PROGRINVENT"), L("MATRICOLA"), L("DESBENEMOBILE"), L("NOTE"), L("QUANTITA"), L("IMPTOTALE") });
    DBGridBM->SetColumnTitles({ { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr. Inv.") },
        { "MATRICOLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Int.") },
        { "DESBENEMOBILE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") }, { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") },
        { "QUANTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Q.ta'") }, { "IMPTOTALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") } });
    rl->addWidget(DBGridBM, 1);
    lay->addWidget(split);
    Pages->addWidget(page);

    connect(BtnApplicaRicerca, &QPushButton::clicked, this, [this] { ApplicaRicerca(); });
    // Switches the grid between the two lists. PIAllBeniMobili also serves to load single assets,
    // so its filter is cleared when it stops being the grid's list. The grid's source must agree
    // with Lista(), which reads the same button, and the search is then applied to the list just
    // chosen.
    connect(BtnVisualizzaTutti, &QPushButton::toggled, this, [this](bool down) {
        if (!down) {
            m_inv->PIAllBeniMobili->setFilterSql(QString());
        }
        DBGridBM->SetDataSource(down ? m_inv->DSAllBeniMobili : m_vw->DSBeniMobili);
        ApplicaRicerca();
    });
    // the tree's page changes only while choosing an asset
    connect(TabAlbero, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_mode != ModeViste && index != m_treePage) {
            // The tab has already changed when the signal arrives, so the change is undone by
            // going back to the page kept in m_treePage. The blocker keeps that step from calling
            // this handler again.
            const QSignalBlocker block(TabAlbero);
            TabAlbero->setCurrentIndex(m_treePage);
            return;
        }
        m_treePage = index;
    });
    connect(DBTreeBene, &QTreeWidget::currentItemChanged, this, [this] {
        // Outside the list a move in the tree is ignored, and ApplicaRicerca leaves the tree out
        // of its conditions as well.
        if (m_mode == ModeViste)
            ApplicaRicerca();
    });
    connect(DBGridBM, &QAbstractItemView::doubleClicked, this, [this] { Ricerche(); });
}

void TFormGestBM::buildCard()
{
    // the card on the left, the lists that hang on it beside it
    auto* outer = Named(new QWidget(Pages), "PageScheda");
    auto* beside = new QHBoxLayout(outer);
    beside->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget(outer);
    beside->addWidget(page, 2);
    // The lists beside the card are optional, so the rest of the form tests Satellites before
    // calling it.
    if (g_satellites) {
        Satellites = g_satellites(*this, outer);
        beside->addWidget(Satellites, 3);
    }
    auto* form = new QFormLayout(page);
    TCardFields card(page, form, tr);
    // Hidden fields carry what the card needs but does not show. EdtNumBene is the key used to
    // lock, release, save and delete. EdtProgrProp is loaded with the same inventory number as
    // EdtProgr but is not open to typing, so a save sends the number as loaded and the number as
    // typed. EdtCodStato is the state abilita tests.
    EdtNumBene = card.hidden("EdtNumBene");
    EdtProgrProp = card.hidden("EdtProgrProp");
    EdtCodStato = card.hidden("EdtCodStato");
    LbCodStato = Named(new QLabel(page), "LbCodStato");
    form->addRow(LbCodStato);
    EdtProgr = card.digits("EdtProgr", 9);
    EdtProgr->SetMandatory(true);
    BtnCalcProgr = TrCaption(Named(new QPushButton(page), "BtnCalcProgr"), QT_TR_NOOP("Calcola N° Progressivo"), tr);
    card.row(QT_TR_NOOP("Progressivo Inventario"), EdtProgr, BtnCalcProgr);
    EdtMatricola = card.text("EdtMatricola", 20);
    card.row(QT_TR_NOOP("Cod. Interno"), EdtMatricola);
    EdtLkpTipoBene = card.combo("EdtLkpTipoBene", m_inv->DSTipiBene, "IDTIPOBENE", { L("DESTIPOBENE\t40\tDescrizione") });
    EdtLkpTipoBene->SetMandatory(true);
    card.row(QT_TR_NOOP("Tipo"), EdtLkpTipoBene);
    EdtDesBene = card.memo("EdtDesBene", 50);
    EdtDesBene->SetMandatory(true);
    card.row(QT_TR_NOOP("Descrizione"), EdtDesBene);
    EdtCategoria = card.digits("EdtCategoria", 9);
    EdtLkpCategoria = card.combo("EdtLkpCategoria", m_inv->DSCategorie, "IDBMCATEGORIA", { L("DESBMCATEGORIA\t40\tDescrizione") });
    LbCategoria = Named(card.row(QT_TR_NOOP("Categoria"), EdtCategoria, EdtLkpCategoria), "LbCategoria");
    EdtClasse = card.digits("EdtClasse", 9);
    EdtClasse->SetMandatory(true);
    EdtLkpClasse = card.combo("EdtLkpClasse", m_inv->DSClassi, "IDBMCLASSE", { L("DESBMCLASSE\t40\tDescrizione") });
    LbClasse = Named(card.row(QT_TR_NOOP("Classe"), EdtClasse, EdtLkpClasse), "LbClasse");
    EdtCollConEc = card.digits("EdtCollConEc", 9);
    LbMastroConto = Named(new QLabel(page), "LbMastroConto");
    LbCollConEc = Named(card.row(QT_TR_NOOP("Coll.Cont.Ec."), EdtCollConEc, LbMastroConto), "LbCollConEc");
    CBTitProp = card.combo("CBTitProp", m_inv->DSTitoliPropr, "IDTITOLOPROPR", { L("DESTITOLOPROPR\t40\tDescrizione") });
    card.row(QT_TR_NOOP("Titolo Propr."), CBTitProp);
    EdtProv = card.digits("EdtProv", 9);
    EdtLkpProv = card.combo("EdtLkpProv", m_inv->DSProvenienze, "IDPROVENIENZA", { L("DESPROVENIENZA\t40\tDescrizione") });
    card.row(QT_TR_NOOP("Provenienza"), EdtProv, EdtLkpProv);
    EdtDataProv = card.date("EdtDataProv");
    EdtDataProv->SetMandatory(true);
    card.row(QT_TR_NOOP("Data"), EdtDataProv);
    NoteProv = card.memo("NoteProv", 40);
    card.row(QT_TR_NOOP("Note Provenienza"), NoteProv);
    EdtLkpConserv = card.combo("EdtLkpConserv", m_inv->DSConservaz, "IDCONSERVAZ", { L("DESCONSERVAZ\t40\tDescrizione") });
    card.row(QT_TR_NOOP("Conservaz."), EdtLkpConserv);
    EdtDataScad = card.date("EdtDataScad");
    card.row(QT_TR_NOOP("Scadenza Garanzia"), EdtDataScad);
    EdtImpAmm = card.amount("EdtImpAmm");
    card.row(QT_TR_NOOP("Importo Ammortamento Originario"), EdtImpAmm);
    EdtAnnoInizio = card.digits("EdtAnnoInizio", 4);
    card.row(QT_TR_NOOP("Anno Inizio"), EdtAnnoInizio);
    EdtCoeff = card.digits("EdtCoeff", 9);
    CBCoeff = card.combo("CBCoeff", m_inv->DSAMMCOEFF, "IDAMMCOEFF", { L("DESCRIZIONE\t40\tDescrizione") });
    card.row(QT_TR_NOOP("Coeff. Amm."), EdtCoeff, CBCoeff);
    EdtPrimoAnno = Named(new QSpinBox(page), "EdtPrimoAnno");
    // The arrows step between 50 and 100. The spin box holds any value given to it within this
    // range, so a lower one set by CaricaScheda would show as 50.
    EdtPrimoAnno->setRange(50, 100);
    EdtPrimoAnno->setSingleStep(50);
    card.row(QT_TR_NOOP("% Primo Anno"), EdtPrimoAnno);
    EdtQta = card.quantity("EdtQta", 10000000);
    card.row(QT_TR_NOOP("Quantita'"), EdtQta);
    EdtImpUni = card.amount("EdtImpUni");
    card.row(QT_TR_NOOP("Importo Unitario"), EdtImpUni);
    EdtTotale = card.amount("EdtTotale", true);
    card.row(QT_TR_NOOP("Totale"), EdtTotale);
    EdtImpTotAtt = card.amount("EdtImpTotAtt");
    card.row(QT_TR_NOOP("Totale Attuale"), EdtImpTotAtt);
    MNote = card.memo("MNote", 40);
    card.row(QT_TR_NOOP("Note"), MNote);
    EdtRilComp = card.digits("EdtRilComp", 9);
    CBRilComp = card.combo("CBRilComp", m_pat->DSRilevCompil, "IDRILEVCOMPIL", { L("DESRILEVCOMPIL\t40\tDescrizione") });
    card.row(QT_TR_NOOP("Rilev./Comp."), EdtRilComp, CBRilComp);
    EdtDataComp = card.date("EdtDataComp");
    card.row(QT_TR_NOOP("Data Compilaz."), EdtDataComp);
    EdtQtaAtt = card.text("EdtQtaAtt", 32767);
    EdtQtaAtt->setReadOnly(true);
    card.row(QT_TR_NOOP("Quantita' attuale"), EdtQtaAtt);
    EdtImpAtt = card.amount("EdtImpAtt", true);
    card.row(QT_TR_NOOP("Valore Residuo"), EdtImpAtt);
    EdtImpAmmContab = card.amount("EdtImpAmmContab", true);
    card.row(QT_TR_NOOP("Tot. Amm. Contabilizzato"), EdtImpAmmContab);
    // the amounts of a plan made by the instalments, shown only for such a plan
    PnlImpPiano = Named(new QGroupBox(page), "PnlImpPiano");
    auto* planForm = new QFormLayout(PnlImpPiano);
    TCardFields plan(PnlImpPiano, planForm, tr);
    EdtImpAmmPiano = plan.amount("EdtImpAmmPiano", true);
    plan.row(QT_TR_NOOP("Importo Originario"), EdtImpAmmPiano);
    EdtImpVarPiano = plan.amount("EdtImpVarPiano", true);
    plan.row(QT_TR_NOOP("Imp. Amm.Variaz."), EdtImpVarPiano);
    EdtTotPiano = plan.amount("EdtTotPiano", true);
    plan.row(QT_TR_NOOP("Totale"), EdtTotPiano);
    form->addRow(PnlImpPiano);
    // Stays hidden until CaricaScheda finds an asset whose FLTIPOPIANO is "A".
    PnlImpPiano->hide();
    // the contributions' depreciation, read only
    auto* contributions = TrCaption(Named(new QGroupBox(page), "PnlContributi"), QT_TR_NOOP("Contributi"), tr);
    auto* contributionsForm = new QFormLayout(contributions);
    TCardFields contribution(contributions, contributionsForm, tr);
    EdtAnnoIniContr = contribution.text("EdtAnnoIniContr", 4);
    contribution.row(QT_TR_NOOP("Anno Inizio"), EdtAnnoIniContr);
    EdtPrimoAnnoContr = contribution.text("EdtPrimoAnnoContr", 3);
    contribution.row(QT_TR_NOOP("% Primo Anno"), EdtPrimoAnnoContr);
    EdtCoeffContr = contribution.text("EdtCoeffContr", 9);
    contribution.row(QT_TR_NOOP("Coeff. Amm."), EdtCoeffContr);
    EdtImpContr = contribution.amount("EdtImpContr", true);
    contribution.row(QT_TR_NOOP("Importo Contributo"), EdtImpContr);
    for (controls::TCVEdit* e : { EdtAnnoIniContr, EdtPrimoAnnoContr, EdtCoeffContr })
        e->setReadOnly(true);
    form->addRow(contributions);
    // the contributions' coefficient is the asset's
    connect(EdtCoeff, &QLineEdit::textChanged, this, [this](const QString& code) { EdtCoeffContr->SetText(code.trimmed()); });
    Pages->addWidget(outer);
    // the card is taller than a small office screen: it scrolls inside the window
    controls::ScrollPageContents(page);

    // Each code edit and its combo follow one another. This matters when saving, because
    // ArgomentiSalvataggio takes class, provenance and coefficient from the combos but the value
    // of the EdtRilComp pair from its edit.
    MirrorCodeAndCombo(this, EdtCategoria, EdtLkpCategoria, m_syncing);
    MirrorCodeAndCombo(this, EdtClasse, EdtLkpClasse, m_syncing);
    MirrorCodeAndCombo(this, EdtProv, EdtLkpProv, m_syncing);
    MirrorCodeAndCombo(this, EdtCoeff, CBCoeff, m_syncing);
    MirrorCodeAndCombo(this, EdtRilComp, CBRilComp, m_syncing);
    connect(EdtQta, &QSpinBox::valueChanged, this, [this] { ricalcolaImporti(); });
    // a type chosen while entering or changing proposes its coefficient
    connect(EdtLkpTipoBene, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        // Loading a card also sets the type. Without the m_loading test that would count as a
        // choice and propose the type's coefficient over the asset's own.
        if (m_loading || m_mode == ModeRicerca || m_mode == ModeViste)
            return;
        const QString type = EdtLkpTipoBene->LookupValue().trimmed();
        TCVOraQuery* types = m_inv->PITipiBene;
        // The search moves the types query to the chosen row, from which the coefficient is then
        // read. With no type, a closed query or an unknown key the coefficient is emptied, so that
        // the one of the previous type does not remain.
        EdtCoeff->SetText(!type.isEmpty() && types->active() && types->locate(L("IDTIPOBENE"), type.toLongLong())
                ? types->fieldByName(L("IDAMMCOEFF"))->asString()
                : QString());
    });
    connect(EdtImpUni, &QLineEdit::textChanged, this, [this] { ricalcolaImporti(); });
    connect(BtnCalcProgr, &QPushButton::clicked, this, [this] { CalcolaProgressivo(); });
    // the captions of category, class and accounts' link open their look-ups while the card is edited
    for (QLabel* l : { LbCategoria, LbClasse, LbCollConEc }) {
        // A QLabel has no signal for a click, so the form watches the three captions through
        // eventFilter, and the cursor shows that they respond.
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    // Fires on loading and emptying the card as well as on typing, so the text beside the code is
    // kept up to date in each case.
    connect(EdtCollConEc, &QLineEdit::textChanged, this, [this] { mostraCollegamento(); });
}

bool TFormGestBM::eventFilter(QObject* watched, QEvent* event)
{
    // EdtClasse stands for the whole card here: abilita enables it together with the other
    // editable fields, so its state tells whether the asset may be changed. The three watched
    // objects are labels, which makes the cast below valid. The event is passed on whether or not
    // a look-up was opened.
    if (event->type() == QEvent::MouseButtonRelease && (watched == LbCategoria || watched == LbClasse || watched == LbCollConEc) &&
        EdtClasse->isEnabled())
        ApriLookUp(static_cast<QLabel*>(watched));
    return QDialog::eventFilter(watched, event);
}

// Opens the look-up that belongs to the caption clicked. Each parameter joins an edit of the card
// to a column of the look-up, "INOUT" with the edit's present value and "OUT" with none. The edits
// are given by object name, so renaming one in buildCard requires the same change here.
void TFormGestBM::ApriLookUp(QLabel* caption)
{
    table::TPar p;
    if (caption == LbCategoria) {
        p.AddParam(L("EdtCategoria"), L("IDBMCATEGORIA"), EdtCategoria->GetText().trimmed(), L("INOUT"));
        table::ShowLookUp(this, p, m_inv->DSCategorie, m_caption, m_user);
    } else if (caption == LbCollConEc) {
        p.AddParam(L("EdtCollConEc"), L("IDBMCOLLCONTEC"), EdtCollConEc->GetText().trimmed(), L("INOUT"));
        table::ShowLookUp(this, p, m_inv->DSBMSpecie, m_caption, m_user);
    } else {
        // the classes of the category given, or every class with its category
        TCVOraQuery* classes = m_inv->PIClassi;
        const QString category = EdtCategoria->GetText().trimmed();
        if (!category.isEmpty()) {
            // The predicate keeps its own copy of the category, because it stays with the query
            // after this method has returned.
            classes->setFilterPredicate([category](const TDataSet& d) { return d.fieldByName(L("IDBMCATEGORIA"))->asString() == category; });
            classes->setFiltered(true);
        } else {
            // With no category on the card, the class chosen fills in its category too.
            p.AddParam(L("EdtCategoria"), L("IDBMCATEGORIA"), QString(), L("OUT"));
        }
        p.AddParam(L("EdtClasse"), L("IDBMCLASSE"), EdtClasse->GetText().trimmed(), L("INOUT"));
        table::ShowLookUp(this, p, m_inv->DSClassi, m_caption, m_user);
        // PIClassi also feeds the combo on the card, which would otherwise go on listing the
        // classes of a single category.
        classes->setFiltered(false);
        // the class's combo follows its code again, now that every class is listed
        EdtLkpClasse->SetLookupValue(EdtClasse->GetText().trimmed());
    }
}

// The ledger and account of the accounts' link, or nothing when the code is not one.
void TFormGestBM::mostraCollegamento()
{
    // A code that is empty or not found leaves the text empty, so the label is cleared instead of
    // keeping the accounts of the previous code.
    TCVOraQuery* links = m_inv->PIBMSpecie;
    const QString key = EdtCollConEc->GetText().trimmed();
    QString text;
    if (!key.isEmpty() && links->active() && links->locate(L("IDBMCOLLCONTEC"), key.toLongLong()))
        text = tr("Mastro") + L(": ") + links->languageDisplayText(links->fieldByName(L("DESMASTRO"))->asString()) + L("  ") + tr("Conto") + L(": ") +
            links->languageDisplayText(links->fieldByName(L("DESCONTO"))->asString());
    LbMastroConto->setText(text);
}

// While the card is entered or changed, unit amount and quantity make the total, which is also the
// original depreciation amount and, with the asset's value variations, the current total.
void TFormGestBM::ricalcolaImporti()
{
    // While a card is loaded the edits change one after another, and recalculating then would put
    // computed figures over the stored ones. Reading a card must not change its amounts either,
    // hence the test on the mode.
    if (m_loading || (m_mode != ModeInserimento && m_mode != ModeModifica))
        return;
    // With a unit amount of 12.50 and a quantity of 4 the total is 50.00. If the asset's
    // variations add up to -10.00, the current total becomes 40.00 while the depreciation amount
    // is 50.00.
    const Amount total = EdtImpUni->GetAmount() * EdtQta->value();
    EdtTotale->SetAmount(total);
    Amount variations;
    const QString key = EdtNumBene->GetText().trimmed();
    if (TCVOraSession* session = Session(); session && !key.isEmpty()) {
        // Asked again at each recalculation, so variations recorded while the card is open are
        // counted the next time the quantity or the unit amount changes.
        TCVOraQuery sum(session, L("SELECT SUM(IMPVARVALORE) RESULT FROM PIVARIAZBENI WHERE IDBENEMOBILE = :IDBENE"));
        sum.paramByName(L("IDBENE")).setValue(key.toLongLong());
        sum.open();
        if (!sum.isEmpty())
            variations = sum.fieldByName(L("RESULT"))->asAmount();
    }
    // Both fields can still be typed over, but a later change of quantity or unit amount replaces
    // what was typed.
    EdtImpTotAtt->SetAmount(total + variations);
    EdtImpAmm->SetAmount(total);
}

// Rebuilds the two levels of the tree from the server, categories first and the classes of each
// one beneath it. It walks the queries of m_vw and not those of m_inv, so the look-ups behind the
// card's combos keep their current rows.
void TFormGestBM::fillTree()
{
    DBTreeBene->clear();
    TCVOraQuery* categories = m_vw->PICategorie;
    TCVOraQuery* classes = m_vw->PIClassi;
    categories->close();
    categories->open();
    for (categories->first(); !categories->eof(); categories->next()) {
        const QString key = categories->fieldByName(L("IDBMCATEGORIA"))->asString();
        auto* node = new QTreeWidgetItem(DBTreeBene, { key + L(" - ") + categories->languageDisplayText(categories->fieldByName(L("DESBMCATEGORIA"))->asString()) });
        node->setData(0, KindRole, 1);
        node->setData(0, KeyRole, key);
        // The query has to be closed and opened again for the new category to take effect, so
        // there is one run for each category.
        classes->close();
        classes->paramByName(L("IDBMCATEGORIA")).setValue(key.toLongLong());
        classes->open();
        for (classes->first(); !classes->eof(); classes->next()) {
            auto* leaf = new QTreeWidgetItem(node, { classes->fieldByName(L("CODBMCLASSE"))->asString() + L(" - ") +
                                                     classes->languageDisplayText(classes->fieldByName(L("DESBMCLASSE"))->asString()) });
            leaf->setData(0, KindRole, 2);
            leaf->setData(0, KeyRole, classes->fieldByName(L("IDBMCLASSE"))->asString());
        }
    }
}

// Says which query the grid is showing. Search, refresh, duplication and printing from the list go
// through it, so they all follow the state of BtnVisualizzaTutti.
TCVOraQuery* TFormGestBM::Lista() const { return BtnVisualizzaTutti->isChecked() ? m_inv->PIAllBeniMobili : m_vw->PIBeniMobili; }

void TFormGestBM::ApplicaAlbero() { ApplicaRicerca(); }

// Builds the conditions afresh from the tree and the search fields and applies them to the list in
// use. A field left empty adds nothing. The conditions name the aliases b and cl, which the text
// of either list must therefore provide, and the values travel as parameters. A class selected in
// the tree together with "In inventario", for example, gives one condition on b.IDBMCLASSE and one
// on b.CODSTATO.
void TFormGestBM::ApplicaRicerca()
{
    SearchFilter filter;
    const auto add = [&](const QString& condition, const char* name, const QVariant& value) { filter.add(condition, name, value); };
    if (QTreeWidgetItem* node = DBTreeBene->currentItem(); node && m_mode == ModeViste) {
        if (node->data(0, KindRole).toInt() == 1)
            add(L("cl.IDBMCATEGORIA = :FLTCATEGORIA"), "FLTCATEGORIA", node->data(0, KeyRole).toLongLong());
        else
            add(L("b.IDBMCLASSE = :FLTCLASSE"), "FLTCLASSE", node->data(0, KeyRole).toLongLong());
    }
    if (const QString type = CBTipoBeneFlt->LookupValue().trimmed(); !type.isEmpty())
        add(L("b.IDTIPOBENE = :FLTTIPO"), "FLTTIPO", type.toLongLong());
    if (const QString number = EdtNumFlt->GetText().trimmed(); !number.isEmpty())
        add(L("b.PROGRINVENT = :FLTPROGR"), "FLTPROGR", number.toLongLong());
    if (const QString code = EdtFltMatricola->GetText().trimmed(); !code.isEmpty())
        add(L("b.MATRICOLA = :FLTMATRICOLA"), "FLTMATRICOLA", code);
    if (const QString state = RGStatoFlt->checkedButton() ? RGStatoFlt->checkedButton()->property("value").toString() : QString(); !state.isEmpty())
        add(L("b.CODSTATO = :FLTSTATO"), "FLTSTATO", state);
    if (const QString text = EdtDescr->GetText().trimmed(); !text.isEmpty()) {
        // Joined ends its expression with a column alias, which has no place in a condition, so
        // exactly that text is cut from the end. The comparison is in capitals on both sides:
        // typing "sedia" looks for %SEDIA% anywhere in the description.
        QString joined = sql::Joined(L("b"), L("DESBENEMOBILE"));
        joined.chop(QStringLiteral(" AS DESBENEMOBILE").size());
        add(L("UPPER(") + joined + L(") LIKE :FLTDESCR"), "FLTDESCR", L("%") + text.toUpper() + L("%"));
    }
    // EXISTS tests for a matching row without joining it, so an asset with several custodians is
    // still listed once. Cost centre and custodian are two separate tests, which different rows of
    // the same asset may satisfy.
    if (const QString centre = EdtCdCFlt->GetText().trimmed(); !centre.isEmpty())
        add(L("EXISTS (SELECT 1 FROM PICONSEGNATARI k WHERE k.IDBENEMOBILE = b.IDBENEMOBILE AND k.CODCDC = :FLTCDC)"), "FLTCDC", centre);
    if (const QString custodian = EdtConsFlt->GetText().trimmed(); !custodian.isEmpty())
        add(L("EXISTS (SELECT 1 FROM PICONSEGNATARI k WHERE k.IDBENEMOBILE = b.IDBENEMOBILE AND k.IDCREDDEB = :FLTCONS)"), "FLTCONS",
            custodian.toLongLong());
    if (const QString supplier = EdtFornFlt->GetText().trimmed(); !supplier.isEmpty())
        add(L("EXISTS (SELECT 1 FROM PIBENIMOBPROVEN p WHERE p.IDBENEMOBILE = b.IDBENEMOBILE AND p.IDCREDDEB = :FLTFORN)"), "FLTFORN",
            supplier.toLongLong());
    filter.apply(Lista());
    // The search may have left the list empty or on another row, so the navigation buttons are
    // brought into line.
    abilitaNavigazione();
}

// True when the call succeeds and its third value comes back empty. A failed call or an empty key
// counts as a refusal, and the callers then leave the asset unopened.
bool TFormGestBM::ControlloConsegnatari(const QString& key)
{
    if (key.isEmpty())
        return false;
    QStringList args { key, GetSessionCode(), L("?") };
    return call("PkInventario", "fnPIBeniMobiliContrConsegn", args) && args.value(2).trimmed().isEmpty();
}

// Switches the form to another mode, doing first what the server must agree to. On a missing
// right, a refused call or an unknown mode it returns false and m_mode stays as it was. Entering
// takes a new key, changing takes the lock, and going from changing to the card or the list
// releases it. The part after the branches is common to all the modes.
bool TFormGestBM::ImpostaModo(const QString& mode)
{
    const QString requested = mode.trimmed().toUpper();
    TCVOraQuery* asset = m_inv->PIAllBeniMobili;
    if (requested == ModeInserimento) {
        if (!m_rights.insert)
            return false;
        // The new key is asked for before anything else is touched, so a refusal leaves the
        // present card and its lock as they are.
        QStringList args { GetSessionCode(), L("?") };
        if (!call("PkInventario", "fnPIBeniMobiliChiave", args))
            return false;
        if (m_mode == ModeModifica) {
            // Must come before svuotaScheda, which empties the field holding the key of the locked
            // asset.
            QStringList release { EdtNumBene->GetText().trimmed(), GetSessionCode() };
            call("pkInventario", "fnPIBeniMobiliRls", release);
        }
        svuotaScheda();
        // Moves the asset query to the new key, so that the row of the asset shown before does not
        // remain behind the emptied card.
        asset->close();
        asset->setFilterSql(L("b.IDBENEMOBILE = :IDBENE"));
        asset->paramByName(L("IDBENE")).setValue(args.value(1).toLongLong());
        asset->open();
        EdtNumBene->SetText(args.value(1));
        if (Satellites)
            Satellites->Apri(args.value(1));
    } else if (requested == ModeModifica) {
        // The right to delete is enough to get in, because Cancella works in this mode alone.
        // Conferma tests the modify right on its own.
        if (!m_rights.modify && !m_rights.del)
            return false;
        const QString key = EdtNumBene->GetText().trimmed();
        // never a lock on an empty stamp: the row's own when none was kept
        const QString stamp = Field(asset, "TMSLOCK");
        // The key comes from the card and the stamp from the current row of the asset query, so
        // the asset must have been loaded before this mode is asked for. The new stamp comes back
        // at position 3.
        QStringList args { key, GetSessionCode(), stamp, L("?") };
        if (key.isEmpty() || !call("pkInventario", "fnPIBeniMobiliRLkDph", args))
            return false;
        m_stamp = args.value(3);
    } else if (requested != ModeRicerca && requested != ModeViste) {
        return false;
    } else if (m_mode == ModeModifica) {
        // Reached when the lock is still held. Conferma and Cancella, whose calls have already
        // released it, set m_mode to ModeRicerca beforehand so as not to come through here.
        QStringList args { EdtNumBene->GetText().trimmed(), GetSessionCode() };
        call("pkInventario", "fnPIBeniMobiliRls", args);
    }
    m_mode = requested;
    Pages->setCurrentIndex(m_mode == ModeViste ? 0 : 1);
    if (m_mode == ModeViste) {
        if (Satellites)
            Satellites->Chiudi();
        // The query may still be narrowed to the single asset the card showed. It is freed of that
        // filter, and opened again just when the grid is showing it.
        asset->close();
        asset->setFilterSql(QString());
        if (BtnVisualizzaTutti->isChecked())
            asset->open();
    }
    StatusBar->Panel(2)->setText(m_mode);
    abilita();
    return true;
}

// Sets the controls from mode, rights and asset state, so it has to run after any of these has
// changed. The variable editing first means that the mode allows changes, and is narrowed further
// down to mean that this asset does.
void TFormGestBM::abilita()
{
    bool editing = m_mode == ModeInserimento || m_mode == ModeModifica;
    BtnRicerche->setText(m_mode == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    abilitaComandi();
    BtnCalcProgr->setEnabled(editing);
    BtnStampa->setEnabled(m_rights.print && m_mode != ModeInserimento);
    TabAlbero->tabBar()->setEnabled(m_mode == ModeViste);
    abilitaNavigazione();
    if (Satellites)
        Satellites->Abilita();
    // the card is edited only while entering or changing an asset that is neither out of the inventory
    // nor awaiting disposal
    const QString state = EdtCodStato->GetText().trimmed();
    // An asset in state F or A can still be brought into the changing mode, for instance to delete
    // it, but its fields stay disabled there.
    editing = editing && state != QLatin1String("F") && state != QLatin1String("A");
    for (QWidget* w : { static_cast<QWidget*>(EdtProgr), static_cast<QWidget*>(EdtMatricola), static_cast<QWidget*>(EdtLkpTipoBene),
             static_cast<QWidget*>(EdtDesBene), static_cast<QWidget*>(EdtCategoria), static_cast<QWidget*>(EdtLkpCategoria),
             static_cast<QWidget*>(EdtClasse), static_cast<QWidget*>(EdtLkpClasse), static_cast<QWidget*>(EdtCollConEc),
             static_cast<QWidget*>(CBTitProp), static_cast<QWidget*>(EdtProv), static_cast<QWidget*>(EdtLkpProv),
             static_cast<QWidget*>(EdtDataProv), static_cast<QWidget*>(NoteProv), static_cast<QWidget*>(EdtLkpConserv),
             static_cast<QWidget*>(EdtDataScad), static_cast<QWidget*>(EdtImpAmm), static_cast<QWidget*>(EdtAnnoInizio),
             static_cast<QWidget*>(EdtCoeff), static_cast<QWidget*>(CBCoeff), static_cast<QWidget*>(EdtPrimoAnno), static_cast<QWidget*>(EdtQta),
             static_cast<QWidget*>(EdtImpUni), static_cast<QWidget*>(EdtImpTotAtt), static_cast<QWidget*>(MNote),
             static_cast<QWidget*>(EdtRilComp), static_cast<QWidget*>(CBRilComp), static_cast<QWidget*>(EdtDataComp) })
        w->setEnabled(editing);
    // what the card only shows is greyed with the rest while the card is read, and stays read only
    for (controls::TCVCurrencyEdit* a : { EdtTotale, EdtImpAtt, EdtImpAmmContab, EdtImpAmmPiano, EdtImpVarPiano, EdtTotPiano, EdtImpContr }) {
        a->setEnabled(editing);
        a->setReadOnly(true);
    }
    for (controls::TCVEdit* e : { EdtQtaAtt, EdtAnnoIniContr, EdtPrimoAnnoContr, EdtCoeffContr })
        e->setEnabled(editing);
}

// Shows on the card the row the list has moved to. If that asset cannot be opened the form returns
// to the list, so the card does not go on showing another one.
void TFormGestBM::followList()
{
    if (!(apriBene(Field(Lista(), "IDBENEMOBILE")) && CaricaScheda()))
        ImpostaModo(ModeViste);
}

void TFormGestBM::svuotaScheda()
{
    // Setting the fields fires their change signals, and the flag keeps those from proposing a
    // coefficient or working out totals. The rollback restores its former value on leaving, so
    // nested use is possible.
    const QScopedValueRollback<bool> loading(m_loading, true);
    for (controls::TCVEdit* e : { EdtNumBene, EdtProgrProp, EdtProgr, EdtMatricola, EdtCategoria, EdtClasse, EdtCollConEc, EdtProv, EdtAnnoInizio,
             EdtCoeff, EdtRilComp, EdtCodStato, EdtQtaAtt, EdtAnnoIniContr, EdtPrimoAnnoContr, EdtCoeffContr })
        e->SetText(QString());
    // Just the combos that have no code edit are named here. The others follow their edits, which
    // were emptied above.
    for (controls::TCVDBLookupCombo* c : { EdtLkpTipoBene, CBTitProp, EdtLkpConserv })
        c->SetLookupValue(QString());
    for (controls::TCVMemo* m : { EdtDesBene, NoteProv, MNote })
        m->SetMLText(QString());
    for (controls::TCVDBDateTime* d : { EdtDataProv, EdtDataScad, EdtDataComp })
        d->SetDate(QDate());
    for (controls::TCVCurrencyEdit* a : { EdtImpAmm, EdtImpUni, EdtTotale, EdtImpTotAtt, EdtImpAtt, EdtImpAmmContab, EdtImpAmmPiano, EdtImpVarPiano, EdtTotPiano, EdtImpContr })
        a->SetAmount(Amount());
    PnlImpPiano->hide();
    // These agree with the defaults CaricaScheda uses for null columns: a quantity of 1 and a
    // first year of 100 per cent.
    EdtQta->setValue(1);
    EdtQtaAtt->SetText(L("1"));
    EdtPrimoAnno->setValue(100);
    // a new asset enters the inventory: the server gives it that state when it is saved
    mostraStato(L("I"));
}

// Keeps the hidden code and the coloured caption in step. abilita reads the code, so this has to
// run first when the state changes. A code without a colour of its own gets the plain style.
void TFormGestBM::mostraStato(const QString& code)
{
    EdtCodStato->SetText(code);
    LbCodStato->setText(TDMInventario::StateText(code));
    static const QHash<QString, QString> colours { { L("P"), L("green") }, { L("I"), L("navy") }, { L("F"), L("maroon") }, { L("A"), L("olive") } };
    LbCodStato->setStyleSheet(colours.contains(code) ? L("color: %1; font-weight: bold;").arg(colours.value(code)) : QString());
}

// Copies the current row of PIAllBeniMobili to the card, so apriBene or OpenAsset must have placed
// the query on the asset first. With the query closed or empty it returns false before touching
// any field. It leaves the mode and the enabled state to the caller.
bool TFormGestBM::CaricaScheda()
{
    TCVOraQuery* a = m_inv->PIAllBeniMobili;
    if (!a->active() || a->isEmpty())
        return false;
    const QScopedValueRollback<bool> loading(m_loading, true);
    const auto text = [a](const char* name) { return Field(a, name); };
    EdtNumBene->SetText(text("IDBENEMOBILE"));
    EdtProgrProp->SetText(text("PROGRINVENT"));
    EdtProgr->SetText(text("PROGRINVENT"));
    EdtMatricola->SetText(text("MATRICOLA"));
    EdtLkpTipoBene->SetLookupValue(text("IDTIPOBENE"));
    EdtDesBene->SetMLText(text("DESBENEMOBILE"));
    EdtCategoria->SetText(text("IDBMCATEGORIA"));
    EdtClasse->SetText(text("IDBMCLASSE"));
    EdtCollConEc->SetText(text("IDBMCOLLCONTEC"));
    CBTitProp->SetLookupValue(text("IDTITOLOPROPR"));
    EdtProv->SetText(text("IDPROVENIENZA"));
    EdtDataProv->SetDate(a->fieldByName(L("DTAPROVEN"))->asDate());
    NoteProv->SetMLText(text("NOTEPROVEN"));
    EdtLkpConserv->SetLookupValue(text("IDCONSERVAZ"));
    EdtDataScad->SetDate(a->fieldByName(L("DTASCADGARANZ"))->asDate());
    EdtImpAmm->SetAmount(a->fieldByName(L("IMPAMMORT"))->asAmount());
    EdtAnnoInizio->SetText(text("ANNOINIZIOAMM"));
    EdtCoeff->SetText(text("IDAMMCOEFF"));
    // A null percentage means a full first year and a null quantity a single item. A conversion of
    // null to a number would not give these defaults, so null is tested for explicitly.
    EdtPrimoAnno->setValue(a->fieldByName(L("PERCPRIMOANNO"))->isNull() ? 100 : int(a->fieldByName(L("PERCPRIMOANNO"))->asFloat()));
    EdtQta->setValue(a->fieldByName(L("QUANTITA"))->isNull() ? 1 : int(a->fieldByName(L("QUANTITA"))->asInteger()));
    EdtImpUni->SetAmount(a->fieldByName(L("IMPUNITA"))->asAmount());
    EdtImpTotAtt->SetAmount(a->fieldByName(L("IMPTOTATTUALE"))->asAmount());
    MNote->SetMLText(text("NOTE"));
    EdtRilComp->SetText(text("IDRILEVCOMPIL"));
    EdtDataComp->SetDate(a->fieldByName(L("DTACOMPILAZ"))->asDate());
    EdtQtaAtt->SetText(text("QTAATTUALE"));
    EdtImpAtt->SetAmount(a->fieldByName(L("IMPATTUALE"))->asAmount());
    EdtImpAmmContab->SetAmount(a->fieldByName(L("IMPAMMCONTAB"))->asAmount());
    EdtTotale->SetAmount(a->fieldByName(L("IMPTOTALE"))->asAmount());
    // The plan's total is not read from a column but added up here: a planned 1000.00 with
    // variations of 200.00 shows 1200.00.
    const Amount planned = a->fieldByName(L("IMPAMMPIANO"))->asAmount(), varied = a->fieldByName(L("IMPVARPIANO"))->asAmount();
    EdtImpAmmPiano->SetAmount(planned);
    EdtImpVarPiano->SetAmount(varied);
    EdtTotPiano->SetAmount(planned + varied);
    PnlImpPiano->setVisible(text("FLTIPOPIANO") == QLatin1String("A"));
    EdtAnnoIniContr->SetText(text("ANNOINIAMMCONTR"));
    // The contributions have no percentage of their own on the card: they show the asset's, taken
    // from the spin box after it has been set above.
    EdtPrimoAnnoContr->SetText(QString::number(EdtPrimoAnno->value()));
    EdtImpContr->SetAmount(a->fieldByName(L("TOTIMPAMMCONTR"))->asAmount());
    mostraStato(text("CODSTATO"));
    if (Satellites)
        Satellites->Apri(text("IDBENEMOBILE"));
    return true;
}

// The asset of the list's current row into PIAllBeniMobili and the card.
static bool OpenAsset(TCVOraQuery* asset, const QString& key)
{
    if (key.isEmpty())
        return false;
    asset->close();
    // The parameter :IDBENE is part of the filter's text, so the filter has to be set before the
    // parameter can be given its value.
    asset->setFilterSql(L("b.IDBENEMOBILE = :IDBENE"));
    asset->paramByName(L("IDBENE")).setValue(key.toLongLong());
    asset->open();
    // False also when the key no longer matches an asset, for example one that has been deleted
    // since the list was read.
    return !asset->isEmpty();
}

bool TFormGestBM::apriBene(const QString& key)
{
    // all assets listed: the card is the list's own row, so moving along the list stays possible
    TCVOraQuery* asset = m_inv->PIAllBeniMobili;
    // Just moves within the full list when the asset is in it, which leaves the list's filter
    // alone. In the other cases OpenAsset reads the asset from the server and narrows the query to
    // it.
    if (Lista() == asset && asset->active() && !key.isEmpty() && asset->locate(L("IDBENEMOBILE"), key.toLongLong()))
        return true;
    return OpenAsset(asset, key);
}

std::shared_ptr<report::Document> TFormGestBM::Stampa()
{
    // On the list the current row counts, elsewhere the asset on the card. A missing print right
    // or an empty key gives a null document, which callers have to expect.
    const QString key = m_mode == ModeViste ? Field(Lista(), "IDBENEMOBILE") : EdtNumBene->GetText().trimmed();
    if (!m_rights.print || key.isEmpty())
        return {};
    // the register's card is in the chosen language even in an installation of two; the bilingual
    // layout serves the inventory prints that ask for it
    return mostraStampa(StampaSchedaBeneMobile(m_inv.get(), m_prints.get(), key, SessionLanguage(), m_caption, false));
}

// Takes the asset's lock for a change made while the card is not itself being changed. In
// ModeModifica the lock is already held, so it reports success without a call. Otherwise it sends
// the stamp of the current row and keeps the new one. A successful call is to be paired with
// RilasciaBene.
bool TFormGestBM::BloccaBene()
{
    if (m_mode == ModeModifica)
        return true;
    const QString key = EdtNumBene->GetText().trimmed();
    QStringList args { key, GetSessionCode(), Field(m_inv->PIAllBeniMobili, "TMSLOCK"), L("?") };
    if (key.isEmpty() || !call("pkInventario", "fnPIBeniMobiliRLkDph", args))
        return false;
    m_stamp = args.value(3);
    return true;
}

void TFormGestBM::RilasciaBene()
{
    // In ModeModifica the lock belongs to the mode and is released on leaving it. Releasing it
    // here would leave the user changing an asset that is no longer locked.
    if (m_mode == ModeModifica)
        return;
    QStringList args { EdtNumBene->GetText().trimmed(), GetSessionCode() };
    call("pkInventario", "fnPIBeniMobiliRls", args);
}

void TFormGestBM::RicaricaScheda()
{
    // The key is taken from the card before the refresh, which may move the list to another row.
    // Reading the asset again also brings its present stamp, which the next lock has to send. The
    // mode is kept unless the asset can no longer be opened.
    const QString key = EdtNumBene->GetText().trimmed();
    if (Lista()->active())
        table::RefreshKeepingPosition(Lista());
    if (!(apriBene(key) && CaricaScheda()))
        ImpostaModo(ModeViste);
    else
        abilita();
}

// Goes back and forth between list and card: from any other mode it returns to the list, and from
// the list it opens the current asset for reading, if the custodians' check allows it.
void TFormGestBM::Ricerche()
{
    if (m_mode != ModeViste) {
        ImpostaModo(ModeViste);
        return;
    }
    const QString key = Field(Lista(), "IDBENEMOBILE");
    if (!ControlloConsegnatari(key))
        return;
    // The card is filled before the mode changes, because abilita decides what to enable from the
    // state shown on it.
    if (apriBene(key) && CaricaScheda())
        ImpostaModo(ModeRicerca);
}

void TFormGestBM::Inserimento() { ImpostaModo(ModeInserimento); }

void TFormGestBM::Modifica()
{
    const QString key = m_mode == ModeViste ? Field(Lista(), "IDBENEMOBILE") : EdtNumBene->GetText().trimmed();
    if (!ControlloConsegnatari(key))
        return;
    // The asset is read again just before locking, since ImpostaModo takes the key from the card
    // and the stamp from this row. If the lock is refused from the list, the form stays on the
    // list.
    if (!apriBene(key) || !CaricaScheda())
        return;
    if (!ImpostaModo(ModeModifica) && m_mode == ModeViste)
        return;
}

void TFormGestBM::CalcolaProgressivo()
{
    // A type must have been chosen, although the call itself carries just the session. If the call
    // fails, the number already on the card stays.
    if (EdtLkpTipoBene->LookupValue().trimmed().isEmpty()) {
        ShowMsgDlg(m_caption, tr("Non è stato specificato il tipo di bene."), IconWarning, BtnOk);
        return;
    }
    QStringList args { GetSessionCode(), L("?") };
    if (call("PKInventario", "fnPIBeniMobiliProgrInv", args))
        EdtProgr->SetText(args.value(1));
}

// The order of these values is the order in which the save function takes them. The key is at
// position 0, the session at 25 and the "?" at 26. The class is sent without its category, which
// has no place in the list. The dates pass through BlankEmptyDate, while the amounts go as the
// text shown in their edits.
QStringList TFormGestBM::ArgomentiSalvataggio() const
{
    return { EdtNumBene->GetText().trimmed(), EdtProgrProp->GetText().trimmed(), EdtProgr->GetText().trimmed(), EdtMatricola->GetText().trimmed(),
        EdtLkpTipoBene->LookupValue(), EdtDesBene->GetMLText().trimmed(), EdtLkpClasse->LookupValue(), EdtCollConEc->GetText().trimmed(),
        CBTitProp->LookupValue(), EdtLkpProv->LookupValue(), BlankEmptyDate(EdtDataProv->GetText()), NoteProv->GetMLText().trimmed(),
        EdtLkpConserv->LookupValue(), BlankEmptyDate(EdtDataScad->GetText()), EdtImpAmm->GetText(), EdtAnnoInizio->GetText().trimmed(),
        CBCoeff->LookupValue(), QString::number(EdtPrimoAnno->value()), QString::number(EdtQta->value()), EdtImpUni->GetText(),
        EdtTotale->GetText(), EdtImpTotAtt->GetText(), MNote->GetMLText().trimmed(), EdtRilComp->GetText().trimmed(),
        BlankEmptyDate(EdtDataComp->GetText()), GetSessionCode(), L("?") };
}

bool TFormGestBM::Conferma()
{
    if (m_mode != ModeInserimento && m_mode != ModeModifica)
        return false;
    // the field missing said in the message itself, as the card's own checks below say it
    if (QWidget* empty = table::FirstMissingMandatory(this)) {
        ShowMsgDlg(m_caption, tr("Campi obbligatori non inseriti o errati.") + L("\n") + tr("Manca: %1").arg(table::ControlCaption(empty)),
            IconWarning, BtnOk);
        return false;
    }
    // A second check on the values themselves, after the general one on mandatory controls. It
    // stops at the first one missing, so that the message can name it.
    QWidget* missing = nullptr;
    if (EdtLkpTipoBene->LookupValue().trimmed().isEmpty())
        missing = EdtLkpTipoBene;
    else if (EdtDesBene->GetMLText().remove(QChar(0x2021)).trimmed().isEmpty())
        missing = EdtDesBene;
    else if (EdtDataProv->Date().isNull())
        missing = EdtDataProv;
    if (missing) {
        ShowMsgDlg(m_caption, tr("Dati obbligatori non inseriti o errati.") + L("\n") + tr("Manca: %1").arg(table::ControlCaption(missing)),
            IconWarning, BtnOk);
        return false;
    }
    // an update is confirmed only with the modify right
    if (m_mode == ModeModifica && !m_rights.modify)
        return false;
    QStringList args = ArgomentiSalvataggio();
    // a refusal keeps the mode and what was typed
    if (!call("pkInventario", "fnPIBeniMobiliUpd", args))
        return false;
    const QString key = args.value(0);
    // An asset newly entered from an invoice also gets a provenance row with the invoice's
    // subject, number and description. The search places CIFatture on the invoice, from which
    // those values are then read. This has to follow the save, because the row refers to the saved
    // asset's key.
    if (m_mode == ModeInserimento && m_invoiceEntry && m_inv->CIFatture->locate(L("IDFATT"), m_invoice.toLongLong())) {
        QStringList origin { key, Field(m_inv->CIFatture, "IDCREDDEB"), m_invoice, m_inv->CIFatture->fieldByName(L("DESFATT"))->asString(),
            QString(), QString(), QString(), GetSessionCode(), L("?") };
        call("PkInventario", "fnPIBeniMobProvenIns", origin);
    }
    table::RefreshKeepingPosition(Lista());
    // the save released the lock: leaving "MODIFICA" asks for nothing more
    m_mode = ModeRicerca;
    // The saved asset is read again so that the card shows what the server stored, including its
    // new stamp. If it cannot be opened, the form goes to the list.
    if (apriBene(key) && CaricaScheda())
        ImpostaModo(ModeRicerca);
    else
        ImpostaModo(ModeViste);
    ShowMsgDlg(m_caption, tr("Bene salvato."), IconInfo, BtnOk);
    return true;
}

void TFormGestBM::Abbandona()
{
    if (m_mode == ModeModifica) {
        // The change of mode releases the lock. Reading the asset again afterwards also puts the
        // stored values back over whatever was typed.
        ImpostaModo(ModeRicerca);
        const QString key = EdtNumBene->GetText().trimmed();
        // the release changed the row's stamp: read it again
        if (Lista() == m_inv->PIAllBeniMobili)
            table::RefreshKeepingPosition(Lista());
        if (apriBene(key))
            CaricaScheda();
    } else if (m_mode == ModeInserimento) {
        // ImpostaModo obtained this key from the server when the entry began, so giving up the
        // entry has to delete what is held there under it.
        QStringList args { EdtNumBene->GetText().trimmed(), GetSessionCode() };
        call("pkInventario", "fnPIBeniMobiliDel", args);
        m_mode = ModeViste;
        ImpostaModo(ModeViste);
    }
}

void TFormGestBM::Duplicazione()
{
    TCVOraQuery* list = Lista();
    const QString key = Field(list, "IDBENEMOBILE");
    if (key.isEmpty())
        return;
    // The state is read from the list's row, so no call is needed to refuse an asset that is out
    // of the inventory.
    if (Field(list, "CODSTATO") == QLatin1String("F")) {
        ShowMsgDlg(m_caption, tr("Non è possibile duplicare un bene fuori inventario."), IconError, BtnOk);
        return;
    }
    if (TFormDlgDuplicaBene::ShowForm(key) != 1)
        return;
    // Copies may belong in either list, so both are refreshed if open and not just the one in the
    // grid.
    for (TCVOraQuery* q : { m_inv->PIAllBeniMobili, m_vw->PIBeniMobili })
        if (q->active())
            table::RefreshKeepingPosition(q);
    fillTree();
}

void TFormGestBM::Cancella()
{
    // Deleting requires the lock, which is held in this mode alone. If the server refuses, the
    // method returns with the mode and the lock unchanged.
    if (m_mode != ModeModifica)
        return;
    if (ShowMsgDlg(m_caption, tr("Sei sicuro di voler cancellare il bene con tutte le informazioni ad esso collegate?"), IconDel, BtnSi | BtnNo) !=
        ResultYes)
        return;
    QStringList args { EdtNumBene->GetText().trimmed(), GetSessionCode() };
    if (!call("pkInventario", "fnPIBeniMobiliDel", args))
        return;
    table::RefreshKeepingPosition(Lista());
    m_mode = ModeRicerca; // the deletion released the lock
    ImpostaModo(ModeViste);
}

bool TFormGestBM::chiediAbbandono()
{
    return ShowMsgDlg(m_caption, tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) == ResultYes;
}

void TFormGestBM::abbandonaRichiesta()
{
    if (chiediAbbandono())
        Abbandona();
}

// Opens a register of its own for an asset tied to an invoice and returns 1 when it ends, whatever
// was done in it. The invoice is kept in the form, where Conferma uses it to record the provenance
// of a new asset.
int TFormGestBM::ShowFormFattura(const QString& caption, const QString& user, const QString& mode, const QString& idFatt,
                                 const QString& idBeneMobile, const QString& rights, bool purchase)
{
    Q_UNUSED(purchase);
    TFormGestBM form(caption, user, rights);
    form.m_invoiceEntry = true;
    form.m_invoice = idFatt.trimmed();
    form.m_requestedAsset = idBeneMobile.trimmed();
    form.m_requestedMode = mode.trimmed().toUpper();
    for (TCVOraQuery* q : { form.m_inv->CIFattureACQ, form.m_inv->CIFattureVEN })
        q->open();
    // Makes PIAllBeniMobili the list in use, the same query through which OpenAsset loads the
    // asset requested below.
    form.BtnVisualizzaTutti->setChecked(true);
    if (form.m_requestedMode == ModeModifica) {
        // The card is first shown for reading and then switched to changing. If the lock is
        // refused, the user is left with the card open for reading.
        if (OpenAsset(form.m_inv->PIAllBeniMobili, form.m_requestedAsset) && form.CaricaScheda() && form.ImpostaModo(ModeRicerca))
            form.ImpostaModo(ModeModifica);
        else
            form.ImpostaModo(ModeViste);
    } else if (form.m_requestedMode != ModeViste) {
        // A mode that asks neither for changing nor for the list starts a new asset, and that
        // includes an empty one.
        form.Inserimento();
    }
    Run(form, s_driver);
    forms::HideWaitFrame();
    return 1;
}

void TFormGestBM::retranslateUi()
{
    RetranslateCaptions(this);
    // The caption of BtnRicerche depends on the mode, so abilita has to set it again in the new
    // language.
    abilita();
}

// Makes the forms reachable by name, so that menus and other modules can open them without knowing
// their classes. The values arrive by position, and a missing one reads as an empty text, false or
// null, depending on its type.
void RegisterInventoryAssetsForms()
{
    RegisterMenuForm("TFormGestBM.ShowForm", &TFormGestBM::ShowForm);
    // the register and its dialogs as an invoice's links open them: (caption, user, mode, IDFATT,
    // asset, rights, purchase); (IDFATT, last mode, IDCREDDEB) with the last mode back; (IDFATT, the
    // source of the assets to dispose of)
    auto& d = CommandDispatcher::instance();
    d.RegisterDialog(L("TFormGestBM.ShowFormFattura"), [](QVariantList& io) {
        return TFormGestBM::ShowFormFattura(io.value(0).toString(), io.value(1).toString(),
            io.value(2).toString(), io.value(3).toString(), io.value(4).toString(), io.value(5).toString(),
            io.value(6).toBool());
    });
    d.RegisterDialog(L("TFormDlgBM.ShowForm"), [](QVariantList& io) {
        // ShowForm changes the mode it is given, so it works on a copy, and the list is then
        // rebuilt to hand the new mode back to the caller at position 1.
        QString lastMode = io.value(1).toString();
        const int result = TFormDlgBM::ShowForm(io.value(0).toString(), lastMode, io.value(2).toString());
        io = { io.value(0), lastMode, io.value(2) };
        return result;
    });
    d.RegisterDialog(L("TFormDlgCessBM.ShowForm"), [](QVariantList& io) {
        // The source travels as a plain QObject. The cast gives null when the value is missing or
        // is not a TDataSource.
        return TFormDlgCessBM::ShowForm(
            io.value(0).toString(), qobject_cast<TDataSource*>(io.value(1).value<QObject*>()));
    });
    // The first constant of the menu entry decides the last argument: any number but 0 gives true,
    // while a missing constant reads as 0 and gives false.
    CommandDispatcher::instance().RegisterShowForm(L("TFormVerbali.ShowForm"), [](const ShowFormArgs& a) {
        TFormVerbali::ShowForm(a.caption, a.user, a.rights, a.constants.value(0).toInt() != 0);
        return QVariant();
    });
}

} // namespace corvan::inventory
