#include "inventory/real_estate/FrmGestBI.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmAttiPr.h"
#include "inventory/real_estate/FrmDlgCatasto.h"
#include "inventory/real_estate/FrmGestBIState.h"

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
#include "inventory/assets/FrmStampaVerbali.h"
#include "inventory/assets/dialogs/FrmDlgAssic.h"
#include "inventory/assets/dialogs/FrmDlgCons.h"
#include "inventory/assets/dialogs/FrmDlgContributi.h"
#include "inventory/assets/dialogs/FrmDlgManOrd.h"
#include "inventory/assets/dialogs/FrmDlgManStr.h"
#include "inventory/assets/dialogs/FrmDlgPianoAmm.h"
#include "inventory/assets/dialogs/FrmDlgVarBeni.h"
#include "inventory/common/InventorySql.h"
#include "inventory/common/RegisterFrame.h"
#include "movements/DMGestGenerale.h"
#include "values/Formats.h"
#include "values/TextHelpers.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

namespace {


TCVOraSession* Session() { return sql::MainSession(); }

const int KeyRole = Qt::UserRole;

// A caption that opens a look-up when clicked.
class Clicks : public QObject {
public:
    Clicks(QWidget* target, std::function<void()> onClick) : QObject(target), m_onClick(std::move(onClick)) { target->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QWidget*>(watched)->isEnabled())
            m_onClick();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

// A plan's grid of yearly instalments at `row` of `grid`, with its column of buttons beside it: the
// plan of constant and of variable instalments, a new, a changed and a deleted instalment.
controls::TCVwwDBGrid* PlanGrid(QWidget* page, QGridLayout* grid, int row, const char* name,
                                const std::array<std::pair<QPushButton**, const char*>, 5>& buttons, TrFunction tr)
{
    auto* plan = Named(new controls::TCVwwDBGrid(page), name);
    plan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    plan->SetColumns({ L("ANNOAMMORT"), L("PERCAMMCOEFF"), L("IMPAMMORT"), L("FLCONTABIL") });
    plan->SetColumnTitles({ { "ANNOAMMORT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Anno Ammort.") },
        { "PERCAMMCOEFF", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Coeff. Amm.") },
        { "IMPAMMORT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Ammort.") },
        { "FLCONTABIL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Contabilizzato") } });
    grid->addWidget(plan, row, 0, 1, 4);
    static const char* const captions[] = { QT_TRANSLATE_NOOP("corvan::inventory::TFormGestBI", "Calcolo Piano Rate Costanti"),
        QT_TRANSLATE_NOOP("corvan::inventory::TFormGestBI", "Calcolo Piano Rate Variabili"),
        QT_TRANSLATE_NOOP("corvan::inventory::TFormGestBI", "Inserimento"), QT_TRANSLATE_NOOP("corvan::inventory::TFormGestBI", "Modifica"),
        QT_TRANSLATE_NOOP("corvan::inventory::TFormGestBI", "Cancella") };
    auto* column = new QVBoxLayout;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* b = TrCaption(Named(new QPushButton(page), buttons[i].second), captions[i], tr);
        *buttons[i].first = b;
        column->addWidget(b);
    }
    column->addStretch();
    grid->addLayout(column, row, 4, 1, 2);
    return plan;
}

bool IsRoad(RealEstateKind k) { return k == RealEstateKind::Roads; }

// A caption and its control in a grid, both hidden or shown together.
struct Rows {
    QWidget* page;
    QGridLayout* grid;
    TrFunction tr;
    int row = 0;
    QLabel* add(const char* caption, QWidget* control, QWidget* beside = nullptr, int column = 0)
    {
        auto* label = TrCaption(new QLabel(page), caption, tr);
        grid->addWidget(label, row, column * 3);
        if (beside) {
            // a code beside its look-up: the look-up takes the room
            if (qobject_cast<controls::TCVDBLookupCombo*>(beside))
                control->setMaximumWidth(90);
            grid->addWidget(control, row, column * 3 + 1);
            grid->addWidget(beside, row, column * 3 + 2);
        } else {
            grid->addWidget(control, row, column * 3 + 1, 1, 2);
        }
        return label;
    }
    void next() { ++row; }
};

void ShowRow(QWidget* control, bool visible)
{
    if (!control)
        return;
    control->setVisible(visible);
    auto* grid = qobject_cast<QGridLayout*>(control->parentWidget() ? control->parentWidget()->layout() : nullptr);
    const int at = grid ? grid->indexOf(control) : -1;
    if (at < 0)
        return;
    int row, column, rs, cs;
    grid->getItemPosition(at, &row, &column, &rs, &cs);
    // the caption and what stands beside the control share its group of three columns
    for (int c = (column / 3) * 3; c < (column / 3) * 3 + 3; ++c)
        if (QLayoutItem* item = grid->itemAtPosition(row, c); item && item->widget())
            item->widget()->setVisible(visible);
}

} // namespace

TFormGestBI::TFormGestBI(const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : TRegister("FormGestBI", caption, user, rights, parent, Window::Maximized)
{
    m_prints = std::make_unique<TDMStampeInv>(Session());
    m_vw = std::make_unique<TDMVwInventario>(Session());
    m_inv = std::make_unique<TDMInventario>(Session());
    m_deeds = sql::Deeds(this, Session(), "PIAttiPrCessBI", &m_deedsSource);
    m_pat = std::make_unique<TDMPatrimonio>(Session());
    m_dm = std::make_unique<TDMBeniImmob>(Session());

    buildFrame(tr, "PCInventario", { .abandon = "BtnAnnulla", .exit = "BtnExit", .captions = { QT_TR_NOOP("Ricerche"), QT_TR_NOOP("Inserimento"), QT_TR_NOOP("Abbandona") } },
        { { BtnImmob, "BtnImmob", QT_TR_NOOP("Immobilizzazione") } }, { { BtnRefresh, "BtnRefresh", QT_TR_NOOP("Aggiorna") } },
        [this](QStackedWidget* pages) {
            PCInventario = pages;
            buildList();
            buildCard();
            m_stato = new TGestBIStato(*this);
        });
    connect(BtnImmob, &QPushButton::clicked, this, [this] { Inserimento(true); });
    connect(BtnRefresh, &QPushButton::clicked, this, [this] { Aggiorna(); });
    for (int k = 0; k < 4; ++k)
        for (int which = 0; which < 3; ++which)
            connect(m_dm->Lista(RealEstateKind(k), which), &TDataSet::afterScroll, this, [this] { abilitaNavigazione(); });

    // the real estate's own asset types, which the search offers; the card's look-ups, the kind's lists
    // and the trees open when first shown
    m_inv->PITipiBene->setFilterSql(L("GRUPPOTIPOBENE = 'BI'"));
    m_inv->PITipiBene->open();
    retranslateUi();
    ImpostaModo(ModeViste);
    ImpostaGestione(RealEstateKind::Buildings);
    m_opening = false;
}

TFormGestBI::~TFormGestBI()
{
    // the grids let go of the modules' data before those go
    for (controls::TCVwwDBGrid* g : { DBGridFabb, DBGridTerr, DBGridRete, DBGridOpere, DBGridCatUrb, DBGridCatTerr, DBGridPianoAmm, DBGPianiAmmortContr })
        g->SetDataSource(nullptr);
    for (Detail* d : details())
        if (d->grid)
            d->grid->SetDataSource(nullptr);
    // the form goes first, then the modules in the order they were made backwards
    m_dm.reset();
    m_pat.reset();
    m_inv.reset();
    m_vw.reset();
    m_prints.reset();
}

void TFormGestBI::buildList()
{
    auto* page = Named(new QWidget(PCInventario), "TSRicerca");
    auto* lay = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    head->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Gestione Beni Immobili :"), tr));
    CBGestione = Named(new QComboBox(page), "CBGestione");
    for (int i = 0; i < 4; ++i)
        CBGestione->addItem(QString());
    head->addWidget(CBGestione);
    head->addStretch();
    lay->addLayout(head);
    auto* split = new QSplitter(page);
    PGGestInventario = Named(new QTabWidget(split), "PGGestInventario");
    const auto treePage = [&](QWidget*& tab, QTreeWidget*& tree, const char* tabName, const char* treeName, const char* caption) {
        tab = Named(new QWidget(PGGestInventario), tabName);
        auto* l = new QVBoxLayout(tab);
        tree = Named(new QTreeWidget(tab), treeName);
        tree->setHeaderHidden(true);
        l->addWidget(tree);
        PGGestInventario->addTab(tab, QString());
        TrCaption(tab, caption, tr, CaptionRole::TabTitle);
    };
    treePage(TSLocaliz, DBTreeLocaliz, "TSLocaliz", "DBTreeLocaliz", QT_TR_NOOP("Per Localizzazione"));
    treePage(TSCons, DBTreeCons, "TSCons", "DBTreeCons", QT_TR_NOOP("Per Consegnatario"));
    treePage(TSCdC, DBTreeCdC, "TSCdC", "DBTreeCdC", QT_TR_NOOP("Per Centro di Costo"));
    auto* right = new QWidget(split);
    auto* rl = new QVBoxLayout(right);
    auto* search = Named(new QGroupBox(right), "GBRicerca");
    TrCaption(search, QT_TR_NOOP("Ricerca - Inserire il dato da ricercare e premere il tasto \"Applica Ricerca\""), tr);
    auto* grid = new QGridLayout(search);
    Rows rows { search, grid, tr };
    EdtFltMatricola = Named(new controls::TCVEdit(search), "EdtFltMatricola");
    EdtFltMatricola->setMaxLength(20);
    rows.add(QT_TR_NOOP("Cod. Interno"), EdtFltMatricola);
    rows.next();
    CBTipoBeneFlt = Combo(search, "CBTipoBeneFlt", m_inv->DSTipiBene, "IDTIPOBENE", { L("DESTIPOBENE\t40\tDescrizione") });
    LbTipoBeneFlt = rows.add(QT_TR_NOOP("Tipo Bene"), CBTipoBeneFlt);
    rows.next();
    EdtNumFlt = DigitsEdit(search, "EdtNumFlt", 9);
    rows.add(QT_TR_NOOP("Progr.Inv."), EdtNumFlt);
    rows.next();
    EdtDenominazione = Named(new controls::TCVEdit(search), "EdtDenominazione");
    rows.add(QT_TR_NOOP("Denominaz."), EdtDenominazione);
    rows.next();
    RGStatoFlt = new QButtonGroup(search);
    grid->addLayout(StateFilterRow(search, RGStatoFlt,
                        { { "", QT_TR_NOOP("Tutti") }, { "I", QT_TR_NOOP("In inventario") }, { "F", QT_TR_NOOP("Fuori inventario") },
                            { "C", QT_TR_NOOP("Immobilizzazione") }, { "X", QT_TR_NOOP("Cessata Immobiliz.") } },
                        tr),
        rows.row, 0, 1, 3);
    rows.next();
    grid->addLayout(SearchButtonsRow(search, { BtnViewAll, "BtnViewAll", QT_TR_NOOP("Visualizza tutti") },
                        { BtnRicerca, "BtnRicerca", QT_TR_NOOP("Applica Ricerca") }, tr),
        rows.row, 0, 1, 3);
    rl->addWidget(search);
    const auto listGrid = [&](controls::TCVwwDBGrid*& g, const char* name, const char* nameColumn, const char* descColumn,
                              std::initializer_list<std::pair<const char*, const char*>> titles) {
        g = Named(new controls::TCVwwDBGrid(right), name);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QStringList columns { L("PROGRINVENT"), L("MATRICOLA"), L(nameColumn), L(descColumn) };
        if (qstrcmp(name, "DBGridTerr") == 0)
            columns << L("DESINTESTATARIO");
        g->SetColumns(columns);
        g->SetColumnTitles(titles);
        rl->addWidget(g, 1);
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { Ricerche(); });
    };
    listGrid(DBGridFabb, "DBGridFabb", "DENOMINAZ", "DESFABBRICATO",
        { { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr.Inv.") }, { "MATRICOLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Interno") },
            { "DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione") },
            { "DESFABBRICATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione Fabbricato") } });
    listGrid(DBGridTerr, "DBGridTerr", "DENOMINAZ", "DESTERRENO",
        { { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr.Inv.") }, { "MATRICOLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Interno") },
            { "DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione") },
            { "DESTERRENO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr.Terreno") },
            { "DESINTESTATARIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Intestatario") } });
    listGrid(DBGridRete, "DBGridRete", "DESCRVIAESTESA", "DESRETEVIARIA",
        { { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr.Inv.") }, { "MATRICOLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Interno") },
            { "DESCRVIAESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione") },
            { "DESRETEVIARIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione Rete") } });
    listGrid(DBGridOpere, "DBGridOpere", "DENOMINAZ", "DESOPERAPUBBL",
        { { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr.Inv.") }, { "MATRICOLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Interno") },
            { "DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione") },
            { "DESOPERAPUBBL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione Opera") } });
    split->setStretchFactor(1, 3);
    lay->addWidget(split, 1);
    PCInventario->addWidget(page);

    connect(CBGestione, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            ImpostaGestione(RealEstateKind(index));
    });
    connect(BtnRicerca, &QPushButton::clicked, this, [this] { ApplicaRicerca(); });
    connect(BtnViewAll, &QPushButton::toggled, this, [this] { ApplicaRicerca(); });
    // the tree's page changes only while choosing an asset
    connect(PGGestInventario, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_mode != ModeViste && m_mode != QString() && index != m_treePage) {
            const QSignalBlocker block(PGGestInventario);
            PGGestInventario->setCurrentIndex(m_treePage);
            return;
        }
        m_treePage = index;
        ApplicaRicerca();
    });
    for (QTreeWidget* tree : { DBTreeLocaliz, DBTreeCons, DBTreeCdC })
        connect(tree, &QTreeWidget::currentItemChanged, this, [this] {
            if (m_mode == ModeViste && !BtnViewAll->isChecked())
                ApplicaRicerca();
        });
}

QWidget* TFormGestBI::tab(const char* name, const char* caption)
{
    auto* page = Named(new QWidget(PCDettagliBI), name);
    PCDettagliBI->addTab(page, QString());
    TrCaption(page, caption, tr, CaptionRole::TabTitle);
    return page;
}

void TFormGestBI::buildCard()
{
    auto* page = Named(new QWidget(PCInventario), "TSBene");
    auto* lay = new QVBoxLayout(page);
    GBBene = Named(new QGroupBox(page), "GBBene");
    auto* grid = new QGridLayout(GBBene);
    Rows rows { GBBene, grid, tr };
    TCardFields card(GBBene, nullptr, tr);
    EdtNum = card.hidden("EdtNum");
    EdtCodStato = card.hidden("EdtCodStato");
    EdtProgrProp = card.hidden("EdtProgrProp");
    EdtProgRegVieProp = card.hidden("EdtProgRegVieProp");
    EdtIdStrada = card.hidden("EdtIdStrada");
    LbCodStato = Named(new QLabel(GBBene), "LbCodStato");
    grid->addWidget(LbCodStato, rows.row, 4, 1, 2);
    EdtMatricola = card.text("EdtMatricola", 20);
    rows.add(QT_TR_NOOP("Cod. Interno"), EdtMatricola);
    rows.next();
    EdtProgrInvent = card.digits("EdtProgrInvent", 9);
    EdtProgrInvent->SetMandatory(true);
    BtnProg = TrCaption(Named(new QPushButton(GBBene), "BtnProg"), QT_TR_NOOP("N°"), tr);
    BtnProg->setToolTip(tr("Calcola N° Progressivo"));
    rows.add(QT_TR_NOOP("Progr. Inventario"), EdtProgrInvent, BtnProg);
    CBTipoBene = card.combo("CBTipoBene", m_inv->DSTipiBene, "IDTIPOBENE", { L("DESTIPOBENE\t40\tDescrizione") });
    CBTipoBene->SetMandatory(true);
    rows.add(QT_TR_NOOP("Tipo Bene"), CBTipoBene, nullptr, 1);
    rows.next();
    EdtProgRegVie = card.digits("EdtProgRegVie", 9);
    EdtProgRegVie->SetMandatory(true);
    BtnProgRegVie = TrCaption(Named(new QPushButton(GBBene), "BtnProgRegVie"), QT_TR_NOOP("N°"), tr);
    BtnProgRegVie->setToolTip(tr("Calcola N° Progressivo Registro Strade (Mod. 1/A)"));
    rows.add(QT_TR_NOOP("Progressivo Registro Vie (Mod. 1/A)"), EdtProgRegVie, BtnProgRegVie);
    rows.next();
    MDenom = card.memo("MDenom", 40);
    MDenom->SetMandatory(true);
    LDenominaz = rows.add(QT_TR_NOOP("Denominaz."), MDenom);
    LDenominaz->setObjectName(L("LDenominaz"));
    rows.next();
    auto* street = new QWidget(GBBene);
    auto* sl = new QHBoxLayout(street);
    sl->setContentsMargins(0, 0, 0, 0);
    for (QLabel** l : { &LblToponimo, &LblStrada, &LblFrazione, &LblCitta }) {
        *l = new QLabel(street);
        sl->addWidget(*l);
    }
    LblToponimo->setObjectName(L("LblToponimo"));
    LblStrada->setObjectName(L("LblStrada"));
    LblFrazione->setObjectName(L("LblFrazione"));
    LblCitta->setObjectName(L("LblCitta"));
    sl->addStretch();
    grid->addWidget(street, rows.row, 1, 1, 5);
    rows.next();
    MDescr = card.memo("MDescr", 50);
    rows.add(QT_TR_NOOP("Descrizione"), MDescr);
    MUso = card.memo("MUso", 50);
    rows.add(QT_TR_NOOP("Uso Speciale"), MUso, nullptr, 1);
    rows.next();
    CBTitProp = card.combo("CBTitProp", m_inv->DSTitoliPropr, "IDTITOLOPROPR", { L("DESTITOLOPROPR\t40\tDescrizione") });
    rows.add(QT_TR_NOOP("Titolo Propr."), CBTitProp);
    CBConserv = card.combo("CBConserv", m_inv->DSConservaz, "IDCONSERVAZ", { L("DESCONSERVAZ\t40\tDescrizione") });
    rows.add(QT_TR_NOOP("Conservaz."), CBConserv, nullptr, 1);
    rows.next();
    EdtNumFabbr = card.digits("EdtNumFabbr", 9);
    rows.add(QT_TR_NOOP("Num.Fabbr."), EdtNumFabbr);
    MIntest = card.memo("MIntest", 40);
    rows.add(QT_TR_NOOP("Des. Intestatario"), MIntest, nullptr, 1);
    rows.next();
    EdtCollConEc = card.digits("EdtCollConEc", 9);
    EdtCollConEc->setToolTip(tr("Collegamento con la Contabilità Economica"));
    EdtCollConEc->setMaximumWidth(90);
    // the ledger and account the link stands for
    LMastro = Named(new QLabel(GBBene), "LMastro");
    LConto = Named(new QLabel(GBBene), "LConto");
    LbMastro = Named(rows.add(QT_TR_NOOP("Coll.Cont.Ec."), EdtCollConEc, SideBySide(GBBene, { { LMastro, 1 }, { LConto, 1 } })), "LbMastro");
    EdtAnnoCostr = card.digits("EdtAnnoCostr", 4);
    rows.add(QT_TR_NOOP("Anno di costruzione"), EdtAnnoCostr, nullptr, 1);
    rows.next();
    EdtRilComp = card.digits("EdtRilComp", 9);
    CBRilComp = card.combo("CBRilComp", m_pat->DSRilevCompil, "IDRILEVCOMPIL", { L("DESRILEVCOMPIL\t40\tDescrizione") });
    EdtRilComp->setToolTip(tr("Rilevatore/Compilatore"));
    rows.add(QT_TR_NOOP("Rilev./Comp."), EdtRilComp, CBRilComp);
    EdtDataComp = card.date("EdtDataComp");
    rows.add(QT_TR_NOOP("Data Compilaz."), EdtDataComp, nullptr, 1);
    rows.next();
    MNote = card.memo("MNote", 40);
    rows.add(QT_TR_NOOP("Note"), MNote);
    rows.next();
    lay->addWidget(GBBene);

    PCDettagliBI = Named(new QTabWidget(page), "PCDettagliBI");
    lay->addWidget(PCDettagliBI, 1);
    // provenance and disposal: a kind beside its look-up and the date, the deed, the notes
    struct EventTab {
        const char *tab, *caption, *kindCaption;
        controls::TCVEdit*& kind;
        const char* kindName;
        controls::TCVDBLookupCombo*& combo;
        const char* comboName;
        TDataSource* source;
        const char *key, *shown;
        controls::TCVDBDateTime*& date;
        const char* dateName;
        controls::TCVEdit*& deedKey;
        const char* deedKeyName;
        controls::TCVEdit*& deed;
        const char* deedName;
        controls::TCVMemo*& notes;
        const char* notesName;
    };
    const auto eventTab = [&](const EventTab& e, const std::function<void(QWidget*, Rows&)>& deedRow) {
        QWidget* t = tab(e.tab, e.caption);
        auto* g = new QGridLayout(t);
        Rows r { t, g, tr };
        TCardFields f(t, nullptr, tr);
        e.kind = f.digits(e.kindName, 9);
        e.combo = f.combo(e.comboName, e.source, e.key, { L(e.shown) });
        r.add(e.kindCaption, e.kind, e.combo);
        e.date = f.date(e.dateName);
        e.date->SetMandatory(true);
        r.add(QT_TR_NOOP("Data"), e.date, nullptr, 1);
        r.next();
        e.deedKey = f.hidden(e.deedKeyName);
        e.deed = f.text(e.deedName, 1000);
        e.deed->setReadOnly(true);
        deedRow(t, r);
        r.next();
        e.notes = f.memo(e.notesName, 50);
        r.add(QT_TR_NOOP("Note"), e.notes);
        MirrorCodeAndCombo(this, e.kind, e.combo, m_syncing);
    };
    eventTab({ "TSProvenienza", QT_TR_NOOP("Provenienza"), QT_TR_NOOP("Tipo"), EdtProv, "EdtProv", CBProv, "CBProv", m_inv->DSProvenienze, "IDPROVENIENZA",
                 "DESPROVENIENZA\t40\tDescrizione", EdtDataProv, "EdtDataProv", EdtIdAttoPr, "EdtIdAttoPr", EdtDesAttoPr, "EdtDesAttoPr", MProv, "MProv" },
        [this](QWidget*, Rows& r) {
            connect(EdtIdAttoPr, &QLineEdit::textChanged, this, [this] { EdtDesAttoPr->SetText(TFormAttiPr::DescrizioneAtto(EdtIdAttoPr->GetText())); });
            r.add(QT_TR_NOOP("Atto"), EdtDesAttoPr);
        });
    eventTab({ "TSCessazione", QT_TR_NOOP("Cessazione"), QT_TR_NOOP("Motivo"), EdtMotCess, "EdtMotCess", CmBMotCess, "CmBMotCess", m_pat->DSMOTIVICESSAZ,
                 "IDMOTIVOCESSAZ", "DESMOTIVOCESSAZ\t40\tDescrizione", EdtDataCess, "EdtDataCess", EdtIdAttoCess, "EdtIdAttoCess", EdtDesAttoCess,
                 "EdtDesAttoCess", MNoteCess, "MNoteCess" },
        [this](QWidget* t, Rows& r) {
            // the deed of the disposal, chosen through its caption among the property deeds
            BtnDelAttoCess = TrCaption(Named(new QPushButton(t), "BtnDelAttoCess"), QT_TR_NOOP("Cancella"), tr);
            LbAttoCess = r.add(QT_TR_NOOP("Atto"), EdtDesAttoCess, BtnDelAttoCess);
            LbAttoCess->setObjectName(L("LbAttoCess"));
            LbAttoCess->setCursor(Qt::PointingHandCursor);
        });
    const auto cadastreGrid = [&](controls::TCVwwDBGrid*& g, const char* tabName, const char* caption, const char* name, bool urban) {
        QWidget* t = tab(tabName, caption);
        auto* l = new QVBoxLayout(t);
        g = Named(new controls::TCVwwDBGrid(t), name);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QStringList columns { L("DESCITTA"), L("DESCATQUARTIERE"), L("PARTITA"), L("FOGLIO"), L("PARTICELLA"), L("SUBPARTICELLA"), L("CLASSE"),
            L("MISURACONSIST"), L("DESUNITA"), L("PERCAPPARTEN"), L("DTAINIZIO"), L("DTAFINE") };
        columns << (urban ? L("IMPRENDITA") : L("IMPREDDITOAGR"));
        g->SetColumns(columns);
        g->SetColumnTitles({ { "DESCITTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Com.") },
            { "DESCATQUARTIERE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Comune Cat.") },
            { "PARTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partita") }, { "FOGLIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Foglio") },
            { "PARTICELLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Part.lla") },
            { "SUBPARTICELLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "SubPart.lla") }, { "CLASSE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Classe") },
            { "MISURACONSIST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Misura") }, { "DESUNITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "U.tà di misura") },
            { "PERCAPPARTEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Perc.App.(%)") },
            { "DTAINIZIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data inizio") }, { "DTAFINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data fine") },
            { "IMPRENDITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rend.") }, { "IMPREDDITOAGR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Red.Agr.") } });
        l->addWidget(g);
        auto* buttons = new QHBoxLayout;
        QPushButton** own[] = { urban ? &BtnInsCatUrb : &BtnInsCatTerr, urban ? &BtnUpdCatUrb : &BtnUpdCatTerr, urban ? &BtnDelCatUrb : &BtnDelCatTerr };
        const char* names[2][3] = { { "BtnInsCatTerr", "BtnUpdCatTerr", "BtnDelCatTerr" }, { "BtnInsCatUrb", "BtnUpdCatUrb", "BtnDelCatUrb" } };
        const char* captions[] = { QT_TR_NOOP("Inserimento"), QT_TR_NOOP("Modifica"), QT_TR_NOOP("Cancella") };
        for (int i = 0; i < 3; ++i) {
            *own[i] = TrCaption(Named(new QPushButton(t), names[urban ? 1 : 0][i]), captions[i], tr);
            buttons->addWidget(*own[i]);
            connect(*own[i], &QPushButton::clicked, this, [this, urban, i] { Catasto(urban, i); });
        }
        buttons->addStretch();
        l->addLayout(buttons);
    };
    cadastreGrid(DBGridCatUrb, "TSCatUrb", QT_TR_NOOP("Catasto Urbano"), "DBGridCatUrb", true);
    cadastreGrid(DBGridCatTerr, "TSCatTerr", QT_TR_NOOP("Catasto Terreni"), "DBGridCatTerr", false);
    // the rows of the card dialogs, each tab a grid with its footer and its three commands
    const auto detailTab = [&](Detail& d, const char* tabName, const char* caption) {
        QWidget* t = tab(tabName, caption);
        auto* l = new QVBoxLayout(t);
        d.grid = Named(new controls::TCVwwDBGrid(t), (L("DBGrid") + L(tabName).mid(2)).toUtf8().constData());
        d.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        d.grid->SetColumns(d.columns);
        l->addWidget(d.grid, 1);
        auto* h = new QHBoxLayout;
        const char* captions[] = { QT_TR_NOOP("Inserimento"), QT_TR_NOOP("Modifica"), QT_TR_NOOP("Cancella") };
        for (int i = 0; i < 3; ++i) {
            d.buttons[i] = TrCaption(Named(new QPushButton(t), (L("Btn") + L(tabName).mid(2) + QString::number(i)).toUtf8().constData()), captions[i], tr);
            h->addWidget(d.buttons[i]);
            Detail* detail = &d;
            connect(d.buttons[i], &QPushButton::clicked, this, [this, detail, i] { Dettaglio(*detail, i); });
        }
        h->addStretch();
        d.footer = Named(new QLabel(t), (L("LbTot") + L(tabName).mid(2)).toUtf8().constData());
        h->addWidget(d.footer);
        l->addLayout(h);
    };
    m_custodians = { m_inv->PIConsegnatari, m_inv->DSConsegnatari, "IDCONSEGN", "PkInventario", "PIConsegnatari", nullptr,
        { L("FLSUBCONSEGN"), L("IDCREDDEB"), L("DENOMINAZIONE"), L("DTAINIZIO"), L("DTAFINE"), L("PERCAPPARTEN"), L("CODCDC"), L("IDFUNZIONARIO"),
            L("NOTE") },
        [](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgCons::ShowForm(key, mode, kind); } };
    m_contributions = { m_inv->PIContributi, m_inv->DSContributi, "IDCONTRIBUTO", "PkInventario", "PIContributi", "IMPORTO",
        { L("DTACONTR"), L("DESCRCONTR"), L("ANNOINIAMMORT"), L("IMPORTO") },
        [](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgContributi::ShowForm(mode, key, kind); } };
    m_insurance = { m_inv->PIAssicuraz, m_inv->DSAssicuraz, "IDASSICURAZ", "PkInventario", "PIAssicuraz", "IMPVALASSICUR",
        { L("DENOMINAZIONE"), L("NUMPOLIZZA"), L("IMPVALASSICUR"), L("DTAINIZIO"), L("DTAFINE") },
        [](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgAssic::ShowForm(mode, key, kind); } };
    detailTab(m_custodians, "TSConsegnatario", QT_TR_NOOP("Consegnatario"));
    {
        // the delivery reports of the current custodian, and their print
        QWidget* t = m_custodians.grid->parentWidget();
        auto* l = static_cast<QVBoxLayout*>(t->layout());
        auto* title = TrCaption(new QLabel(t), QT_TR_NOOP("Verbali"), tr);
        l->insertWidget(1, title);
        DBGridConsegnVerb = Named(new controls::TCVwwDBGrid(t), "DBGridConsegnVerb");
        DBGridConsegnVerb->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DBGridConsegnVerb->SetColumns({ L("NUMVERBALE"), L("DTAVERBALE"), L("DESTIPOVERBALE"), L("IDFUNZIONARIO"), L("NOTE") });
        DBGridConsegnVerb->SetColumnTitles({ { "NUMVERBALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero") },
            { "DTAVERBALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
            { "DESTIPOVERBALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Verb.") },
            { "IDFUNZIONARIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Funz.") }, { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") } });
        DBGridConsegnVerb->setMaximumHeight(110);
        l->insertWidget(2, DBGridConsegnVerb);
        BtnStampaVerbali = TrCaption(Named(new QPushButton(t), "BtnStampaVerbali"), QT_TR_NOOP("Stampa verbali"), tr);
        if (auto* buttons = qobject_cast<QHBoxLayout*>(l->itemAt(l->count() - 1)->layout()))
            buttons->insertWidget(3, BtnStampaVerbali);
        connect(BtnStampaVerbali, &QPushButton::clicked, this, [this] { StampaVerbali(); });
    }
    detailTab(m_contributions, "TSContributi", QT_TR_NOOP("Contributi"));
    detailTab(m_insurance, "TSAssicurazioni", QT_TR_NOOP("Assicurazioni"));
    // opened from an invoice, a maintenance or variation made here is tied to that invoice
    const auto invoice = [this] { return m_fromInvoice ? m_invoice : QString(); };
    m_maintenance = { m_inv->PIManutOrd, m_inv->DSManutOrd, "IDMANUTORD", "PkInventario", "PIManutOrd", nullptr,
        { L("DESTIPOMANUT"), L("UNITAPERIOD"), L("MISURAPERIOD"), L("NOTE") },
        [invoice](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgManOrd::ShowForm(mode, key, invoice(), kind); } };
    m_works = { m_inv->PIManuStr, m_inv->DSManuStr, "IDMANUTSTR", "PkInventario", "PIManutStr", "IMPCOSTO",
        { L("DESTIPOMANUT"), L("FAT"), L("DTAINIZIOLAV"), L("DTAFINELAV"), L("PERCRIVALUT"), L("IMPCOSTO") },
        [invoice](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgManStr::ShowForm(mode, key, invoice(), kind); } };
    m_variations = { m_inv->PIVariazBeni, m_inv->DSVariazBeni, "IDVARIAZBENE", "PkInventarioBis", "PIVariazBeni", "IMPVARVALORE",
        { L("DESTIPOVARIAZ"), L("DTAVARIAZ"), L("ANNOINIAMMORT"), L("FLTIPOVARIAZ"), L("IMPVARVALORE"), L("IMPVARAMMORT") },
        [invoice](const QString& mode, const QString& key, int kind) {
            return dialogs::TFormDlgVarBeni::ShowForm(mode, key, QString(), QString(), QString(), invoice(), kind);
        } };
    m_variations.card = true;
    m_insurance.kinds = 1u << int(RealEstateKind::Buildings) | 1u << int(RealEstateKind::PublicWorks);
    // the asset is held around every change of a custodian and around a deleted maintenance
    m_custodians.mainLock = 7;
    m_maintenance.mainLock = m_works.mainLock = 1u << 2;
    detailTab(m_maintenance, "TSManutOrd", QT_TR_NOOP("Manut. Ordinarie"));
    detailTab(m_works, "TSManutStr", QT_TR_NOOP("Manut. Straordinarie"));
    detailTab(m_variations, "TSVariazioni", QT_TR_NOOP("Variazioni"));
    m_maintenance.grid->SetColumnTitles({ { "DESTIPOMANUT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Manut.") },
        { "UNITAPERIOD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "U.tà Periodo") },
        { "MISURAPERIOD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Misura Periodo") }, { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") } });
    m_works.grid->SetColumnTitles({ { "DESTIPOMANUT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Manut.") },
        { "FAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Fattura (Eser/Num)") },
        { "DTAINIZIOLAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Inizio Lav.") },
        { "DTAFINELAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fine Lav.") },
        { "PERCRIVALUT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Perc. Riv.") }, { "IMPCOSTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Costo") } });
    m_variations.grid->SetColumnTitles({ { "DESTIPOVARIAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Variaz.") },
        { "DTAVARIAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
        { "ANNOINIAMMORT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Anno Inizio Amm.") },
        { "FLTIPOVARIAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Finanz/Altre cause") },
        { "IMPVARVALORE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Var.") },
        { "IMPVARAMMORT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Amm.") } });
    m_custodians.grid->SetColumnTitles({ { "FLSUBCONSEGN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "SubCons.") },
        { "IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice") },
        { "DENOMINAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione") },
        { "DTAINIZIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Inizio") }, { "DTAFINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fine") },
        { "PERCAPPARTEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Perc.App.") }, { "CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.di C.") },
        { "IDFUNZIONARIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Funz.") }, { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") } });
    m_contributions.grid->SetColumnTitles({ { "DTACONTR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
        { "DESCRCONTR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") },
        { "ANNOINIAMMORT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Anno Inizio") }, { "IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") } });
    m_insurance.grid->SetColumnTitles({ { "DENOMINAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ente assicuratore") },
        { "NUMPOLIZZA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N. Polizza") },
        { "IMPVALASSICUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Valore assicurato") },
        { "DTAINIZIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data inizio") }, { "DTAFINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data fine") } });
    {
        QWidget* t = tab("TSLocalizzazione", QT_TR_NOOP("Localizzazione"));
        auto* l = new QVBoxLayout(t);
        EdtIdLoc = Named(new controls::TCVEdit(t), "EdtIdLoc");
        EdtIdLoc->hide();
        auto* shown = Named(new QLabel(t), "LbLocalizzazione");
        l->addWidget(shown);
        l->addStretch();
        connect(EdtIdLoc, &QLineEdit::textChanged, this, [this, shown](const QString& key) {
            TCVOraQuery* loc = m_inv->PILocalizzazioni;
            QString text;
            if (!key.trimmed().isEmpty() && loc->active() && loc->locate(L("IDLOCALIZZAZ"), key.trimmed().toLongLong())) {
                QStringList parts;
                for (const char* c : { "DESTOPONIMO", "DESSTRADA", "NUMCIVICO", "LETTERA", "SCALA", "PIANO", "INTERNO", "DESEDIFICIO", "DESLOCALE",
                         "DESCITTA", "DESFRAZIONE" })
                    if (loc->findField(L(c)))
                        parts << table::Shown(loc, c);
                text = parts.join(L(" "));
            }
            shown->setText(text.simplified());
        });
    }
    {
        QWidget* t = tab("TSAccessori", QT_TR_NOOP("Accessori e Servizi"));
        auto* l = new QVBoxLayout(t);
        CBLAccesServ = Named(new QListWidget(t), "CBLAccesServ");
        l->addWidget(CBLAccesServ);
    }
    {
        QWidget* t = tab("TSImporti", QT_TR_NOOP("Importi e Oneri Vari"));
        auto* g = new QGridLayout(t);
        Rows r { t, g, tr };
        TCardFields f(t, nullptr, tr);
        EdtImpAcqCostr = f.amount("EdtImpAcqCostr");
        LbImpAcqCostr = r.add(QT_TR_NOOP("Importo Acquisto"), EdtImpAcqCostr);
        LbImpAcqCostr->setObjectName(L("LbImpAcqCostr"));
        EdtImpCapAtt = f.amount("EdtImpCapAtt");
        r.add(QT_TR_NOOP("Importo Capitale Attuale"), EdtImpCapAtt, nullptr, 1);
        r.next();
        EdtOneriImp = f.amount("EdtOneriImp");
        r.add(QT_TR_NOOP("Oneri Ann. Imposta"), EdtOneriImp);
        EdtOneriCensi = f.amount("EdtOneriCensi");
        r.add(QT_TR_NOOP("Oneri Annuali Censi"), EdtOneriCensi, nullptr, 1);
        r.next();
        EdtResMutui = f.amount("EdtResMutui");
        r.add(QT_TR_NOOP("Residuo Mutui"), EdtResMutui);
        EdtRedImp = f.amount("EdtRedImp");
        r.add(QT_TR_NOOP("Reddito Imponibile"), EdtRedImp, nullptr, 1);
        r.next();
        EdtImpAmm = f.amount("EdtImpAmm");
        r.add(QT_TR_NOOP("Importo Ammortamento Originario"), EdtImpAmm);
        EdtImpAtt = f.amount("EdtImpAtt", true);
        r.add(QT_TR_NOOP("Valore Residuo"), EdtImpAtt, nullptr, 1);
        r.next();
        EdtImpValMercato = f.amount("EdtImpValMercato");
        r.add(QT_TR_NOOP("Importo Valore di Mercato"), EdtImpValMercato);
    }
    {
        QWidget* outer = tab("TSAmmortamento", QT_TR_NOOP("Ammortamento"));
        PCAmmort = Named(new QTabWidget(outer), "PCAmmort");
        (new QVBoxLayout(outer))->addWidget(PCAmmort);
        QWidget* t = Named(new QWidget(PCAmmort), "TSAmmortBene");
        PCAmmort->addTab(t, QString());
        TrCaption(t, QT_TR_NOOP("Bene"), tr, CaptionRole::TabTitle);
        auto* g = new QGridLayout(t);
        Rows r { t, g, tr };
        TCardFields f(t, nullptr, tr);
        EdtAnnoIniAmm = f.digits("EdtAnnoIniAmm", 4);
        r.add(QT_TR_NOOP("Anno Inizio"), EdtAnnoIniAmm);
        EdtCoefAmm = f.digits("EdtCoefAmm", 9);
        CmBCoefAmm = f.combo("CmBCoefAmm", m_inv->DSAMMCOEFF, "IDAMMCOEFF", { L("DESCRIZIONE\t40\tDescrizione") });
        r.add(QT_TR_NOOP("Coeff. Amm."), EdtCoefAmm, CmBCoefAmm, 1);
        r.next();
        EdtPerc1Anno = Named(new QComboBox(t), "EdtPerc1Anno");
        EdtPerc1Anno->addItems({ L("50"), L("100") });
        r.add(QT_TR_NOOP("% Primo Anno"), EdtPerc1Anno);
        EdtImpAmmContab = f.amount("EdtImpAmmContab", true);
        r.add(QT_TR_NOOP("Tot. Amm. Contabilizzato"), EdtImpAmmContab, nullptr, 1);
        r.next();
        EdtImpOrigAmm = f.amount("EdtImpOrigAmm", true);
        r.add(QT_TR_NOOP("Imp. Amm. Originario"), EdtImpOrigAmm);
        TrCaption(EdtImpOrigAmm, QT_TR_NOOP("Importo originario su cui è stato calcolato il piano"), tr, CaptionRole::ToolTip);
        EdtImpVarAmm = f.amount("EdtImpVarAmm", true);
        r.add(QT_TR_NOOP("Imp. Amm. Variazioni"), EdtImpVarAmm, nullptr, 1);
        TrCaption(EdtImpVarAmm, QT_TR_NOOP("Importo variazioni considerate nel piano"), tr, CaptionRole::ToolTip);
        r.next();
        EdtImpTotAmm = f.amount("EdtImpTotAmm", true);
        r.add(QT_TR_NOOP("Totale"), EdtImpTotAmm);
        r.next();
        DBGridPianoAmm = PlanGrid(t, g, r.row, "DBGridPianoAmm",
            { { { &BtnCalcPianoAmmCost, "BtnCalcPianoAmmCost" }, { &BtnCalcPianoAmmVar, "BtnCalcPianoAmmVar" }, { &BtnInsPAmmort, "BtnInsPAmmort" },
                { &BtnUpdPAmmort, "BtnUpdPAmmort" }, { &BtnDelPAmmort, "BtnDelPAmmort" } } },
            tr);
        MirrorCodeAndCombo(this, EdtCoefAmm, CmBCoefAmm, m_syncing);

        // the contributions' plan: its figures are the asset's, shown only
        QWidget* c = Named(new QWidget(PCAmmort), "TSAmmortContr");
        PCAmmort->addTab(c, QString());
        TrCaption(c, QT_TR_NOOP("Contributi"), tr, CaptionRole::TabTitle);
        auto* gc = new QGridLayout(c);
        Rows rc { c, gc, tr };
        TCardFields fc(c, nullptr, tr);
        EdtAnnoIniContr = fc.digits("EdtAnnoIniContr", 4);
        rc.add(QT_TR_NOOP("Anno Inizio"), EdtAnnoIniContr);
        EdtImpContr = fc.amount("EdtImpContr", true);
        rc.add(QT_TR_NOOP("Importo Contributo"), EdtImpContr, nullptr, 1);
        TrCaption(EdtImpContr, QT_TR_NOOP("Importo originario su cui è stato calcolato il piano"), tr, CaptionRole::ToolTip);
        rc.next();
        EdtCoefAmmContr = fc.digits("EdtCoefAmmContr", 9);
        LkCDesCAContr = fc.combo("LkCDesCAContr", m_inv->DSAMMCOEFF, "IDAMMCOEFF", { L("DESCRIZIONE\t40\tDescrizione") });
        rc.add(QT_TR_NOOP("Coeff. Amm."), EdtCoefAmmContr, LkCDesCAContr);
        EdtPercPrimoAnnoContr = fc.digits("EdtPercPrimoAnnoContr", 3);
        rc.add(QT_TR_NOOP("% Primo Anno"), EdtPercPrimoAnnoContr, nullptr, 1);
        for (QWidget* w : std::initializer_list<QWidget*> { EdtAnnoIniContr, EdtImpContr, EdtCoefAmmContr, LkCDesCAContr, EdtPercPrimoAnnoContr })
            w->setEnabled(false);
        rc.next();
        DBGPianiAmmortContr = PlanGrid(c, gc, rc.row, "DBGPianiAmmortContr",
            { { { &BtnPIAmmContrRateCost, "BtnPIAmmContrRateCost" }, { &BtnPIAmmContrRateVar, "BtnPIAmmContrRateVar" },
                { &BtnInsPIAmmContr, "BtnInsPIAmmContr" }, { &BtnUpdPIAmmContr, "BtnUpdPIAmmContr" }, { &BtnDelPIAmmContr, "BtnDelPIAmmContr" } } },
            tr);
        gc->setRowStretch(rc.row, 1);
        // the contributions show the asset's coefficient, whichever of the two changes
        connect(EdtCoefAmm, &QLineEdit::textChanged, this, [this](const QString& code) {
            EdtCoefAmmContr->SetText(code.trimmed());
            LkCDesCAContr->SetLookupValue(code.trimmed());
        });
        connect(EdtPerc1Anno, &QComboBox::currentTextChanged, this, [this](const QString& share) { EdtPercPrimoAnnoContr->SetText(share); });

        m_assetPlan = { m_inv->PIPianoAmmort, "IDPIANOAMMORT", "PIPianiAmmort", "PkInventarioBis", "PkInventarioBis", "fnPIPianiAmmortCalcRateCost",
            "fnPIPianiAmmortCalcRateVar", [](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgPianoAmm::ShowForm(mode, key, kind); },
            true };
        m_contributionPlan = { m_inv->PIPianiAmmContr, "IDPIANOAMMCONTR", "PIPianiAmmContr", "PkInventario", "PkInventario", "fnPIAmmContrRateCost", "fnPIAmmContrRateVar",
            [](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgPianoAmmContr::ShowForm(mode, key, kind); }, false };
        const auto commands = [this](Plan* plan, std::array<QPushButton*, 5> buttons) {
            connect(buttons[0], &QPushButton::clicked, this, [this, plan] { CalcolaPiano(*plan, false); });
            connect(buttons[1], &QPushButton::clicked, this, [this, plan] { CalcolaPiano(*plan, true); });
            for (int i = 0; i < 3; ++i)
                connect(buttons[i + 2], &QPushButton::clicked, this, [this, plan, i] { Rata(*plan, i); });
        };
        commands(&m_assetPlan, { BtnCalcPianoAmmCost, BtnCalcPianoAmmVar, BtnInsPAmmort, BtnUpdPAmmort, BtnDelPAmmort });
        commands(&m_contributionPlan, { BtnPIAmmContrRateCost, BtnPIAmmContrRateVar, BtnInsPIAmmContr, BtnUpdPIAmmContr, BtnDelPIAmmContr });
    }
    {
        // kept with the card, never shown
        QWidget* t = tab("TSCollPatrimonio", QT_TR_NOOP("Coll. Patrimonio"));
        auto* g = new QGridLayout(t);
        Rows r { t, g, tr };
        TCardFields f(t, nullptr, tr);
        EdtDataPass = f.date("EdtDataPass");
        r.add(QT_TR_NOOP("Data Passaggio"), EdtDataPass);
        EdtRendPatrim = f.amount("EdtRendPatrim");
        r.add(QT_TR_NOOP("Rendita Patrimoniale"), EdtRendPatrim, nullptr, 1);
        PCDettagliBI->setTabVisible(PCDettagliBI->indexOf(t), false);
    }
    buildRealEstateTabs(detailTab);
    PCInventario->addWidget(page);
    controls::ScrollPageContents(page);

    MirrorCodeAndCombo(this, EdtRilComp, CBRilComp, m_syncing);
    connect(EdtCodStato, &QLineEdit::textChanged, this, [this](const QString& code) {
        LbCodStato->setText(DescrizioneStato(code));
        static const QHash<QString, QString> colours { { L("P"), L("#008000") }, { L("I"), L("#000080") }, { L("C"), L("#008080") },
            { L("F"), L("#800000") }, { L("A"), L("#808000") }, { L("D"), L("#730a9a") }, { L("U"), L("#8080ff") }, { L("X"), L("#800000") } };
        if (colours.contains(code.trimmed()))
            LbCodStato->setStyleSheet(L("color: %1; font-weight: bold;").arg(colours.value(code.trimmed())));
    });
    connect(EdtIdStrada, &QLineEdit::textChanged, this, [this] { mostraStrada(); });
    connect(EdtCollConEc, &QLineEdit::textChanged, this, [this] { mostraCollegamento(); });
    connect(EdtIdAttoCess, &QLineEdit::textChanged, this, [this] {
        EdtDesAttoCess->SetText(TFormAttiPr::DescrizioneAtto(EdtIdAttoCess->GetText()).trimmed());
    });
    connect(BtnDelAttoCess, &QPushButton::clicked, this, [this] { EdtIdAttoCess->SetText(QString()); });
    new Clicks(LbAttoCess, [this] {
        if (m_mode != ModeInserimento && m_mode != ModeModifica)
            return;
        if (!m_deeds->active())
            m_deeds->open();
        table::TPar p;
        p.AddParam(L("EdtIdAttoCess"), L("IDATTOPROPR"), EdtIdAttoCess->GetText().trimmed(), L("INOUT"));
        table::ShowLookUp(this, p, m_deedsSource, m_caption, m_user);
    });
    // the accounts' link, chosen through its caption while editing
    new Clicks(LbMastro, [this] {
        if (m_mode != ModeInserimento && m_mode != ModeModifica)
            return;
        table::TPar p;
        p.AddParam(L("EdtCollConEc"), L("IDBMCOLLCONTEC"), EdtCollConEc->GetText().trimmed(), L("INOUT"));
        table::ShowLookUp(this, p, m_inv->DSBMSpecie, m_caption, m_user);
    });
    // the street of a road, chosen through the caption while editing
    new Clicks(LDenominaz, [this] {
        if (!IsRoad(m_kind) || (m_mode != ModeInserimento && m_mode != ModeModifica))
            return;
        table::TPar p;
        p.AddParam(L("EdtIdStrada"), L("IDSTRADA"), EdtIdStrada->GetText().trimmed(), L("INOUT"));
        table::ShowLookUp(this, p, m_inv->DSStrade, m_caption, m_user);
    });
    connect(BtnProg, &QPushButton::clicked, this, [this] { CalcolaProgressivo(); });
    connect(BtnProgRegVie, &QPushButton::clicked, this, [this] { CalcolaProgressivoVie(); });
    // the purchase amount sets the current capital and the amount to depreciate, while editing
    connect(EdtImpAcqCostr, &QLineEdit::textEdited, this, [this] {
        if (m_mode != ModeInserimento && m_mode != ModeModifica)
            return;
        const QString key = EdtNum->GetText().trimmed();
        Amount variations;
        if (!key.isEmpty() && Session()) {
            TCVOraQuery sum(Session(), L("SELECT SUM(IMPVARVALORE) AS RESULT FROM PIVARIAZBENI WHERE %1 = :KEY").arg(L(KindInfo(m_kind).key)));
            sum.setColumnType(L("RESULT"), FieldType::Amount);
            sum.paramByName(L("KEY")).setValue(key.toLongLong());
            sum.open();
            variations = sum.fieldByName(L("RESULT"))->asAmount();
        }
        EdtImpCapAtt->SetAmount(EdtImpAcqCostr->GetAmount() + variations);
        EdtImpAmm->SetAmount(EdtImpAcqCostr->GetAmount());
    });
    // the provenance names the amount: a purchase or a construction cost
    connect(EdtProv, &QLineEdit::textChanged, this, [this] {
        const QString flag = m_inv->PIProvenienze->active() && !EdtProv->GetText().trimmed().isEmpty() &&
                m_inv->PIProvenienze->locate(L("IDPROVENIENZA"), EdtProv->GetText().trimmed().toLongLong())
            ? Field(m_inv->PIProvenienze, "FLACQUCOSTR")
            : QString();
        LbImpAcqCostr->setText(flag == QLatin1String("C") ? tr("Costi di Costruzione") : tr("Importo Acquisto"));
        if (m_mode != ModeRicerca)
            abilitaControlli();
    });
    // the type brings its coefficient, except while only viewing
    connect(CBTipoBene, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_mode == ModeRicerca || m_mode == ModeViste || m_syncing)
            return;
        const QString type = CBTipoBene->LookupValue().trimmed();
        EdtCoefAmm->SetText(!type.isEmpty() && m_inv->PITipiBene->locate(L("IDTIPOBENE"), type.toLongLong()) ? Field(m_inv->PITipiBene, "IDAMMCOEFF")
                                                                                                               : QString());
    });
}

QString TFormGestBI::DescrizioneStato(const QString& code)
{
    static const std::pair<const char*, const char*> states[] = { { "P", QT_TR_NOOP("Predisposto") }, { "I", QT_TR_NOOP("In Inventario") },
        { "C", QT_TR_NOOP("Immobilizzazione") }, { "F", QT_TR_NOOP("Fuori Inventario") }, { "A", QT_TR_NOOP("In Attesa di Cessazione") },
        { "D", QT_TR_NOOP("Passato ai Beni Disponibili") }, { "U", QT_TR_NOOP("Usato in Parte nei Beni Disp.") },
        { "X", QT_TR_NOOP("Cessata Immobilizzazione") } };
    for (const auto& [c, caption] : states)
        if (code.trimmed() == QLatin1String(c))
            return tr(caption);
    return QString();
}

void TFormGestBI::mostraStrada()
{
    for (QLabel* l : { LblToponimo, LblStrada, LblFrazione, LblCitta })
        l->clear();
    const QString key = EdtIdStrada->GetText().trimmed();
    TCVOraQuery* streets = m_inv->PIStrade;
    if (!IsRoad(m_kind) || key.isEmpty() || !streets->active() || !streets->locate(L("IDSTRADA"), key.toLongLong()))
        return;
    LblToponimo->setText(table::Shown(streets, "DESTOPONIMO"));
    LblStrada->setText(table::Shown(streets, "DESSTRADA"));
    LblFrazione->setText(table::Shown(streets, "DESFRAZIONE"));
    LblCitta->setText(table::Shown(streets, "DESCITTA"));
}

void TFormGestBI::mostraCollegamento()
{
    LMastro->clear();
    LConto->clear();
    const QString key = EdtCollConEc->GetText().trimmed();
    TCVOraQuery* links = m_inv->PIBMSpecie;
    if (key.isEmpty() || !links->active() || !links->locate(L("IDBMCOLLCONTEC"), key.toLongLong()))
        return;
    LMastro->setText(table::Shown(links, "DESMASTRO"));
    LConto->setText(table::Shown(links, "DESCONTO"));
}

void TFormGestBI::fillTrees()
{
    // the nodes are the kind's own: its custodians, cost centres and locations, narrowed on the server
    const RealEstateKindInfo& k = KindInfo(m_kind);
    for (TCVOraQuery* q : { m_dm->PIViewCons, m_dm->PIViewCdC }) {
        q->close();
        q->setFilterSql(L("k.%1 IS NOT NULL").arg(L(k.key)));
        q->open();
    }
    if (!IsRoad(m_kind)) {
        TCVOraQuery* loc = m_dm->PIViewLocalizzaz;
        loc->close();
        loc->setFilterSql(L("l.IDLOCALIZZAZ IN (SELECT x.IDLOCALIZZAZ FROM %1 x)").arg(L(k.table)));
        loc->open();
    }
    const auto fill = [&](QTreeWidget* tree, TCVOraQuery* q, const char* keyColumn, const QString& prefix, std::function<QString()> text) {
        const QSignalBlocker block(tree);
        tree->clear();
        QSet<QString> seen;
        for (q->first(); !q->eof(); q->next()) {
            const QString value = Field(q, keyColumn);
            if (seen.contains(value))
                continue;
            seen.insert(value);
            auto* node = new QTreeWidgetItem(tree, { prefix + text() });
            node->setData(0, KeyRole, value);
        }
    };
    fill(DBTreeCons, m_dm->PIViewCons, "IDCREDDEB", tr("Consegnatario : "),
        [this] { return Field(m_dm->PIViewCons, "IDCREDDEB") + L(" ") + Field(m_dm->PIViewCons, "DENOMINAZIONE"); });
    fill(DBTreeCdC, m_dm->PIViewCdC, "CODCDC", tr("Centro di Costo : "), [this] {
        return Field(m_dm->PIViewCdC, "CODCDC") + L(" ") + table::Shown(m_dm->PIViewCdC, "DESCDC");
    });
    TCVOraQuery* loc = m_dm->PIViewLocalizzaz;
    fill(DBTreeLocaliz, loc, "IDLOCALIZZAZ", QString(), [loc] {
        return QStringList { table::Shown(loc, "DESTOPONIMO"), table::Shown(loc, "DESSTRADA"),
            Field(loc, "NUMCIVICO"), Field(loc, "LETTERA"), L("-"), Field(loc, "SCALA"),
            table::Shown(loc, "PIANO"), Field(loc, "INTERNO"), table::Shown(loc, "DESEDIFICIO"),
            table::Shown(loc, "DESLOCALE") }
            .join(L(" "))
            .simplified();
    });
}

void TFormGestBI::ImpostaGestione(RealEstateKind kind)
{
    m_kind = kind;
    if (CBGestione->currentIndex() != int(kind)) {
        const QSignalBlocker block(CBGestione);
        CBGestione->setCurrentIndex(int(kind));
    }
    static const char* const captions[] = { QT_TR_NOOP(" Dati del Fabbricato "), QT_TR_NOOP(" Dati del Terreno "), QT_TR_NOOP(" Dati della Strada "),
        QT_TR_NOOP(" Dati dell' Opera ") };
    TrCaption(GBBene, captions[int(kind)], tr);
    const bool buildings = kind == RealEstateKind::Buildings, land = kind == RealEstateKind::Land, road = IsRoad(kind),
               works = kind == RealEstateKind::PublicWorks;
    ShowRow(EdtAnnoCostr, !land);
    ShowRow(CBTipoBene, !road);
    ShowRow(CBConserv, !land);
    ShowRow(EdtNumFabbr, land);
    ShowRow(MIntest, land);
    MDenom->setVisible(!road);
    LblToponimo->parentWidget()->setVisible(road);
    ShowRow(EdtImpValMercato, buildings || land);
    const auto tabVisible = [this](const char* name, bool visible) {
        if (QWidget* t = PCDettagliBI->findChild<QWidget*>(L(name)))
            PCDettagliBI->setTabVisible(PCDettagliBI->indexOf(t), visible);
    };
    tabVisible("TSLocalizzazione", !road);
    tabVisible("TSAccessori", !road);
    PGGestInventario->setTabVisible(PGGestInventario->indexOf(TSLocaliz), !road);
    // a road is named by its street, chosen through the caption
    LDenominaz->setStyleSheet(road ? L("color: blue; text-decoration: underline;") : QString());
    LDenominaz->setCursor(road ? Qt::PointingHandCursor : Qt::ArrowCursor);
    Q_UNUSED(works);

    controls::TCVwwDBGrid* grids[] = { DBGridFabb, DBGridTerr, DBGridRete, DBGridOpere };
    for (int i = 0; i < 4; ++i)
        grids[i]->setVisible(i == int(kind));
    ShowRow(CBTipoBeneFlt, !road);
    TDataSource* const urbanLinks[] = { m_dm->DSCatastoUrbFab, m_dm->DSCatastoTerUrb, m_dm->DSCatastoReteUrb, m_dm->DSCatastoOpereUrb };
    TDataSource* const landLinks[] = { m_dm->DSCatastoTerFab, m_dm->DSCatastoTer, m_dm->DSCatastoReteTer, m_dm->DSCatastoOpereTer };
    DBGridCatUrb->SetDataSource(urbanLinks[int(kind)]);
    DBGridCatTerr->SetDataSource(landLinks[int(kind)]);
    // the plan of the current asset of the kind
    for (Plan* p : { &m_assetPlan, &m_contributionPlan }) {
        p->query->close();
        p->query->setFilterSql(L("z.%1 = :%1").arg(L(KindInfo(kind).key)));
        p->query->setMasterSource(m_dm->ListaDS(kind, 2));
    }
    DBGridPianoAmm->SetDataSource(m_inv->DSPianoAmmort);
    DBGPianiAmmortContr->SetDataSource(m_inv->DSPianiAmmContr);
    for (Detail* d : details()) {
        d->query->close();
        // a kind a row does not serve has no slot in it
        const bool served = d->kinds >> int(kind) & 1u;
        d->query->setFilterSql(served ? L("z.%1 = :%1").arg(L(KindInfo(kind).key)) : L("1 = 0"));
        d->query->setMasterSource(served ? m_dm->ListaDS(kind, 2) : nullptr);
        d->grid->SetDataSource(d->source);
        PCDettagliBI->setTabVisible(PCDettagliBI->indexOf(d->grid->parentWidget()), served);
    }
    m_inv->PIConsegnVerb->close();
    DBGridConsegnVerb->SetDataSource(m_inv->DSConsegnVerb);
    tabVisible("TSAssicurazioni", kind == RealEstateKind::Buildings || kind == RealEstateKind::PublicWorks);
    PCDettagliBI->setCurrentIndex(0);
    fillTrees();
    {
        const QSignalBlocker block(PGGestInventario);
        PGGestInventario->setCurrentWidget(road ? TSCons : TSLocaliz);
        m_treePage = PGGestInventario->currentIndex();
    }
    // opened with nothing to narrow by location: every asset at once, the narrowed list never read
    if (m_opening && m_dm->PIViewLocalizzaz->active() && m_dm->PIViewLocalizzaz->isEmpty()) {
        const QSignalBlocker block(BtnViewAll);
        BtnViewAll->setChecked(true);
    }
    ApplicaRicerca();
    // the card's lists of the kind, once its list is read
    if (m_cardOpen)
        apriScheda();
    else
        for (Detail* d : details())
            Totale(*d);
    abilitaControlli();
}

void TFormGestBI::apriScheda()
{
    if (!m_cardOpen) {
        m_cardOpen = true;
        for (TCVOraQuery* q : { m_inv->PITitoliPropr, m_inv->PIConservaz, m_inv->PIProvenienze,
                 m_inv->PIBMSpecie, m_inv->PIAMMCOEFF, m_inv->PILocalizzazioni, m_inv->PIStrade,
                 m_pat->PIRilevCompil, m_pat->PIMOTIVICESSAZ })
            q->open();
    }
    // the card is read from the kind's full list, which its rows follow
    for (TCVOraQuery* q : { m_dm->Lista(m_kind, 2), m_dm->CatastoUrbano(m_kind), m_dm->CatastoTerreni(m_kind),
             m_dm->Accessori(m_kind), m_assetPlan.query, m_contributionPlan.query })
        if (q && !q->active())
            q->open();
    for (Detail* d : details())
        if (!d->query->active()) {
            d->query->open();
            Totale(*d);
        }
    // the reports follow the current custodian
    if (!m_inv->PIConsegnVerb->active())
        m_inv->PIConsegnVerb->open();
}

TCVOraQuery* TFormGestBI::ListaCorrente() const
{
    if (BtnViewAll->isChecked())
        return m_dm->Lista(m_kind, 2);
    return m_dm->Lista(m_kind, PGGestInventario->currentWidget() == TSLocaliz ? 0 : 1);
}

void TFormGestBI::ApplicaRicerca()
{
    SearchFilter filter;
    const auto add = [&](const QString& condition, const char* name, const QVariant& value) { filter.add(condition, name, value); };
    const QString key = L(KindInfo(m_kind).key);
    if (!BtnViewAll->isChecked()) {
        QTreeWidget* tree = PGGestInventario->currentWidget() == TSLocaliz ? DBTreeLocaliz
            : PGGestInventario->currentWidget() == TSCons                  ? DBTreeCons
                                                                            : DBTreeCdC;
        if (QTreeWidgetItem* node = tree->currentItem(); node && !node->data(0, KeyRole).toString().isEmpty()) {
            const QVariant value = node->data(0, KeyRole);
            if (tree == DBTreeLocaliz)
                add(L("a.IDLOCALIZZAZ = :FLTLOC"), "FLTLOC", value.toLongLong());
            else if (tree == DBTreeCons)
                add(L("EXISTS (SELECT 1 FROM PICONSEGNATARI k WHERE k.%1 = a.%1 AND k.IDCREDDEB = :FLTCONS)").arg(key), "FLTCONS", value.toLongLong());
            else
                add(L("EXISTS (SELECT 1 FROM PICONSEGNATARI k WHERE k.%1 = a.%1 AND k.CODCDC = :FLTCDC)").arg(key), "FLTCDC", value.toString());
        }
    }
    if (const QString number = EdtNumFlt->GetText().trimmed(); !number.isEmpty())
        add(L("a.PROGRINVENT = :FLTPROGR"), "FLTPROGR", number.toLongLong());
    if (const QString type = CBTipoBeneFlt->LookupValue().trimmed(); !type.isEmpty() && !IsRoad(m_kind))
        add(L("a.IDTIPOBENE = :FLTTIPO"), "FLTTIPO", type.toLongLong());
    if (const QString state = RGStatoFlt->checkedButton() ? RGStatoFlt->checkedButton()->property("value").toString() : QString(); !state.isEmpty())
        add(L("a.CODSTATO = :FLTSTATO"), "FLTSTATO", state);
    // the internal code is text: compared as text, quotes and all
    if (const QString code = EdtFltMatricola->GetText().trimmed(); !code.isEmpty())
        add(L("a.MATRICOLA = :FLTMATRICOLA"), "FLTMATRICOLA", code);
    // the name in its first language only
    if (const QString name = EdtDenominazione->GetText().trimmed(); !name.isEmpty())
        add(IsRoad(m_kind) ? L("UPPER(a.DESCRVIAESTESA) LIKE :FLTDENOM") : L("UPPER(a.DENOMINAZ) LIKE :FLTDENOM"), "FLTDENOM", L("%") + name.toUpper() + L("%"));
    TCVOraQuery* list = ListaCorrente();
    list->disableControls();
    filter.apply(list);
    list->enableControls();
    controls::TCVwwDBGrid* grids[] = { DBGridFabb, DBGridTerr, DBGridRete, DBGridOpere };
    grids[int(m_kind)]->SetDataSource(m_dm->ListaDS(m_kind, list == m_dm->Lista(m_kind, 2) ? 2 : list == m_dm->Lista(m_kind, 0) ? 0 : 1));
    abilitaNavigazione();
}

QString TFormGestBI::currentKey() const { return Field(ListaCorrente(), KindInfo(m_kind).key); }

bool TFormGestBI::BeneChiuso() const
{
    const QString state = Field(ListaCorrente(), "CODSTATO");
    return state == QLatin1String("F") || state == QLatin1String("A") || state == QLatin1String("X");
}

bool TFormGestBI::bloccaBene()
{
    const RealEstateKindInfo& k = KindInfo(m_kind);
    const QString key = EdtNum->GetText().trimmed();
    TCVOraQuery* full = m_dm->Lista(m_kind, 2);
    // the stamp the form read; never a lock on an empty one
    const QString stamp = full->locate(L(k.key), key.toLongLong()) ? Field(full, "TMSLOCK") : QString();
    QStringList args { key, GetSessionCode(), stamp, L("?") };
    return !key.isEmpty() && call(L(k.package), L("fnPI%1RLkDph").arg(L(k.stem)), args);
}

void TFormGestBI::sbloccaBene()
{
    const RealEstateKindInfo& k = KindInfo(m_kind);
    QStringList args { EdtNum->GetText().trimmed(), GetSessionCode() };
    call(L(k.package), L("fnPI%1Rls").arg(L(k.stem)), args);
}

bool TFormGestBI::cancellaBene(const QString& key)
{
    const RealEstateKindInfo& k = KindInfo(m_kind);
    QStringList args { key, GetSessionCode() };
    return call(L(k.package), L("fnPI%1Del").arg(L(k.stem)), args);
}

bool TFormGestBI::ImpostaModo(const QString& mode)
{
    const QString requested = mode.trimmed().toUpper();
    const RealEstateKindInfo& k = KindInfo(m_kind);
    if (requested == ModeInserimento) {
        if (!m_rights.insert)
            return false;
        apriScheda();
        QStringList args { GetSessionCode(), L("?") };
        if (!call(L(k.package), L("fnPI%1Chiave").arg(L(k.stem)), args))
            return false;
        TCVOraQuery* full = m_dm->Lista(m_kind, 2);
        table::RefreshKeepingPosition(full);
        full->locate(L(k.key), args.value(1).toLongLong());
        pulisciCampi();
        EdtNum->SetText(args.value(1));
        EdtCodStato->SetText(m_immobilisation && m_kind != RealEstateKind::Land ? L("C") : L("I"));
    } else if (requested == ModeModifica) {
        if (!m_rights.modify && !m_rights.del)
            return false;
        apriScheda();
        if (!bloccaBene())
            return false;
    } else if (requested != ModeRicerca && requested != ModeViste) {
        return false;
    } else if (m_mode == ModeModifica) {
        sbloccaBene();
    }
    if (requested == ModeRicerca)
        apriScheda();
    m_mode = requested;
    PCInventario->setCurrentIndex(m_mode == ModeViste ? 0 : 1);
    StatusBar->Panel(2)->setText(m_mode);
    abilitaControlli();
    return true;
}

void TFormGestBI::abilitaControlli()
{
    if (!PCDettagliBI)
        return;
    const bool browsing = m_mode == ModeViste || m_mode == ModeRicerca;
    const bool editing = m_mode == ModeInserimento || m_mode == ModeModifica;
    const QString state = EdtCodStato->GetText().trimmed();
    const bool open = m_mode == ModeInserimento || !(state == QLatin1String("F") || state == QLatin1String("A") || state == QLatin1String("X"));
    const bool editable = editing && open;
    BtnRicerche->setText(m_mode == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    abilitaComandi();
    BtnImmob->setEnabled(m_rights.insert && browsing && m_kind != RealEstateKind::Land);
    BtnRefresh->setEnabled(browsing);
    const bool rows = m_mode != ModeViste && m_mode != ModeInserimento && open;
    for (QPushButton* b : { BtnCalcPianoAmmCost, BtnCalcPianoAmmVar, BtnInsPAmmort, BtnUpdPAmmort, BtnDelPAmmort, BtnPIAmmContrRateCost,
             BtnPIAmmContrRateVar, BtnInsPIAmmContr, BtnUpdPIAmmContr, BtnDelPIAmmContr, BtnInsCatUrb, BtnUpdCatUrb, BtnDelCatUrb, BtnInsCatTerr,
             BtnUpdCatTerr, BtnDelCatTerr })
        b->setEnabled(rows);
    for (Detail* d : details())
        for (QPushButton* b : d->buttons)
            b->setEnabled(rows && (!d->immobilised || m_immobilisation));
    BtnStampaVerbali->setEnabled(rows);
    PGGestInventario->tabBar()->setEnabled(m_mode == ModeViste);
    for (QWidget* w : std::initializer_list<QWidget*> { EdtMatricola, CBTipoBene, EdtProgRegVie, MDenom, CBTitProp, EdtCollConEc, MUso, MDescr,
             EdtNumFabbr, MIntest, CBConserv, EdtRilComp, CBRilComp, EdtDataComp, EdtProv, CBProv, EdtDataProv, EdtAnnoCostr, CBLAccesServ,
             EdtOneriImp, EdtOneriCensi, EdtResMutui, EdtImpCapAtt, EdtRedImp, EdtImpAmm, EdtAnnoIniAmm, EdtCoefAmm, CmBCoefAmm, EdtPerc1Anno,
             MNote, MProv, BtnDelAttoCess })
        w->setEnabled(editable);
    for (QWidget* w : std::initializer_list<QWidget*> { EdtProgrInvent, BtnProg, BtnProgRegVie })
        w->setEnabled(editable && !m_immobilisation);
    EdtImpValMercato->setEnabled(editable && (m_kind == RealEstateKind::Buildings || m_kind == RealEstateKind::Land));
    const QString flag = m_inv->PIProvenienze->active() && !EdtProv->GetText().trimmed().isEmpty() &&
            m_inv->PIProvenienze->locate(L("IDPROVENIENZA"), EdtProv->GetText().trimmed().toLongLong())
        ? Field(m_inv->PIProvenienze, "FLACQUCOSTR")
        : QString();
    EdtImpAcqCostr->setEnabled(editable && (flag == QLatin1String("C") || flag == QLatin1String("A")));
    if (m_stato)
        m_stato->Abilita();
    // the immobilised asset has neither number nor provenance date yet
    ShowRow(EdtProgrInvent, !m_immobilisation);
    ShowRow(EdtDataProv, !m_immobilisation);
    ShowRow(EdtProgRegVie, IsRoad(m_kind) && !m_immobilisation);
    abilitaNavigazione();
}

void TFormGestBI::caricaAccessori(const QString& key)
{
    CBLAccesServ->clear();
    m_accessoryKeys.clear();
    TCVOraQuery* a = m_dm->Accessori(m_kind);
    if (!a)
        return;
    table::RefreshKeepingPosition(a);
    for (a->first(); !a->eof(); a->next()) {
        auto* item = new QListWidgetItem(table::Shown(a, "DESACCESSORIO"), CBLAccesServ);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(!key.isEmpty() && Field(a, "IDBENE") == key.trimmed() ? Qt::Checked : Qt::Unchecked);
        m_accessoryKeys << a->fieldByName(L("IDACCESSORIO"))->asInteger();
    }
}

QString TFormGestBI::elencoAccessori() const
{
    QString out;
    for (int i = 0; i < CBLAccesServ->count() && i < m_accessoryKeys.size(); ++i)
        if (CBLAccesServ->item(i)->checkState() == Qt::Checked)
            out += QString::number(m_accessoryKeys.at(i)) + QChar(0x00A7);
    return out;
}

void TFormGestBI::pulisciCampi()
{
    const QSignalBlocker block(this);
    for (controls::TCVEdit* e : { EdtNum, EdtMatricola, EdtProgrInvent, EdtProgrProp, EdtProgRegVie, EdtProgRegVieProp, EdtIdStrada, EdtRilComp,
             EdtNumFabbr, EdtCollConEc, EdtProv, EdtAnnoCostr, EdtIdAttoPr, EdtDesAttoPr, EdtMotCess, EdtIdAttoCess, EdtIdLoc, EdtAnnoIniAmm,
             EdtCoefAmm })
        e->SetText(QString());
    for (controls::TCVDBLookupCombo* c : { CBTipoBene, CBTitProp, CBConserv })
        c->SetLookupValue(QString());
    for (controls::TCVMemo* m : { MDenom, MDescr, MUso, MNote, MIntest, MProv, MNoteCess })
        m->SetMLText(QString());
    for (controls::TCVDBDateTime* d : { EdtDataComp, EdtDataProv, EdtDataCess, EdtDataPass })
        d->SetDate(QDate());
    for (controls::TCVCurrencyEdit* a : { EdtImpCapAtt, EdtOneriCensi, EdtOneriImp, EdtRedImp, EdtResMutui, EdtImpAcqCostr, EdtImpAmm, EdtImpAtt,
             EdtImpValMercato, EdtImpOrigAmm, EdtImpVarAmm, EdtImpTotAmm, EdtImpAmmContab, EdtRendPatrim })
        a->SetText(QString());
    EdtPerc1Anno->setCurrentText(L("100"));
    // a new asset has no computed plan to show
    for (QWidget* w : std::initializer_list<QWidget*> { EdtImpOrigAmm, EdtImpVarAmm, EdtImpTotAmm })
        ShowRow(w, false);
    caricaAccessori(QString());
}

bool TFormGestBI::CaricaScheda()
{
    apriScheda();
    const RealEstateKindInfo& k = KindInfo(m_kind);
    const QString state = Field(ListaCorrente(), "CODSTATO");
    m_immobilisation = state == QLatin1String("C") || state == QLatin1String("X");
    const QString key = currentKey();
    TCVOraQuery* a = m_dm->Lista(m_kind, 2);
    if (key.isEmpty() || !a->active() || !(a == ListaCorrente() || a->locate(L(k.key), key.toLongLong())))
        return false;
    const auto text = [a](const char* name) { return a->findField(L(name)) ? Field(a, name) : QString(); };
    const auto amount = [a](controls::TCVCurrencyEdit* e, const char* name) {
        if (a->findField(L(name)))
            e->SetAmount(a->fieldByName(L(name))->asAmount());
    };
    const auto date = [a](controls::TCVDBDateTime* d, const char* name) {
        if (a->findField(L(name)))
            d->SetDate(a->fieldByName(L(name))->asDate());
    };
    EdtNum->SetText(text(k.key));
    EdtProgrProp->SetText(text("PROGRINVENT"));
    EdtProgrInvent->SetText(text("PROGRINVENT"));
    EdtMatricola->SetText(text("MATRICOLA"));
    CBTipoBene->SetLookupValue(text("IDTIPOBENE"));
    EdtCodStato->SetText(text("CODSTATO"));
    if (IsRoad(m_kind)) {
        EdtProgRegVie->SetText(text("PROGRREGISTROVIE"));
        EdtIdStrada->SetText(text("IDSTRADA"));
    } else {
        MDenom->SetMLText(text("DENOMINAZ"));
        EdtIdLoc->SetText(text("IDLOCALIZZAZ"));
    }
    MDescr->SetMLText(text(k.description));
    MUso->SetMLText(text("USOSPECIALE"));
    MNote->SetMLText(text("NOTE"));
    MIntest->SetMLText(text("DESINTESTATARIO"));
    EdtNumFabbr->SetText(text("NUMFABBRINSIST"));
    EdtRilComp->SetText(text("IDRILEVCOMPIL"));
    date(EdtDataComp, "DTACOMPILAZ");
    CBTitProp->SetLookupValue(text("IDTITOLOPROPR"));
    CBConserv->SetLookupValue(text("IDCONSERVAZ"));
    EdtCollConEc->SetText(text("IDBMCOLLCONTEC"));
    EdtProv->SetText(text("IDPROVENIENZA"));
    date(EdtDataProv, "DTAPROVEN");
    EdtAnnoCostr->SetText(text("ANNOCOSTRUZ"));
    EdtIdAttoPr->SetText(text("IDATTOPRPROVEN"));
    MProv->SetMLText(text("NOTEPROVEN"));
    EdtMotCess->SetText(text("IDMOTIVOCESSAZ"));
    date(EdtDataCess, "DTACESSAZ");
    MNoteCess->SetMLText(text("NOTECESSAZ"));
    EdtIdAttoCess->SetText(text("IDATTOPRCESSAZ"));
    amount(EdtImpCapAtt, "IMPCAPITALEATT");
    amount(EdtOneriCensi, "ONERIANNCENSI");
    amount(EdtOneriImp, "ONERIANNIMPOSTA");
    amount(EdtRedImp, "REDDITOIMPON");
    amount(EdtResMutui, "IMPRESMUTUI");
    amount(EdtImpAcqCostr, k.purchase);
    amount(EdtImpAmm, "IMPAMMORT");
    amount(EdtImpAtt, "IMPATTUALE");
    amount(EdtImpValMercato, "IMPVALMERCATO");
    amount(EdtImpOrigAmm, "IMPAMMPIANO");
    amount(EdtImpVarAmm, "IMPVARPIANO");
    EdtImpTotAmm->SetAmount(a->fieldByName(L("IMPAMMPIANO"))->asAmount() + a->fieldByName(L("IMPVARPIANO"))->asAmount());
    amount(EdtImpAmmContab, "IMPAMMCONTAB");
    amount(EdtImpContr, "TOTIMPAMMCONTR");
    EdtAnnoIniContr->SetText(text("ANNOINIAMMCONTR"));
    amount(EdtRendPatrim, "RENDITAPATRIM");
    date(EdtDataPass, "DTAPASSPATRIM");
    EdtAnnoIniAmm->SetText(text("ANNOINIZIOAMM"));
    EdtCoefAmm->SetText(text("IDAMMCOEFF"));
    const QString first = text("PERCPRIMOANNO");
    EdtPerc1Anno->setCurrentText(first.isEmpty() ? L("100") : QString::number(int(first.toDouble())));
    const bool plan = text("FLTIPOPIANO") == QLatin1String("A");
    for (QWidget* w : std::initializer_list<QWidget*> { EdtImpOrigAmm, EdtImpVarAmm, EdtImpTotAmm })
        ShowRow(w, plan);
    caricaAccessori(text(k.key));
    abilitaControlli();
    return true;
}

void TFormGestBI::Ricerche()
{
    if (m_mode != ModeViste) {
        ImpostaModo(ModeViste);
        return;
    }
    if (CaricaScheda()) {
        PCDettagliBI->setCurrentIndex(0);
        ImpostaModo(ModeRicerca);
    }
}

void TFormGestBI::Inserimento(bool immobilisation)
{
    m_immobilisation = immobilisation;
    // the new asset is found in the full list
    azzeraRicerca();
    if (!ImpostaModo(ModeInserimento))
        m_immobilisation = false;
}

void TFormGestBI::azzeraRicerca()
{
    const QSignalBlocker block(BtnViewAll);
    RGStatoFlt->button(0)->setChecked(true);
    for (controls::TCVEdit* e : { EdtNumFlt, EdtFltMatricola, EdtDenominazione })
        e->SetText(QString());
    CBTipoBeneFlt->SetLookupValue(QString());
    BtnViewAll->setChecked(true);
    ApplicaRicerca();
}

void TFormGestBI::Modifica()
{
    if (m_mode != ModeViste && m_mode != ModeRicerca)
        return;
    if (CaricaScheda())
        ImpostaModo(ModeModifica);
}

void TFormGestBI::CalcolaProgressivo()
{
    const QString type = CBTipoBene->LookupValue().trimmed();
    if (type.isEmpty() && !IsRoad(m_kind)) {
        ShowMsgDlg(m_caption, tr("Non è stato specificato il tipo di bene."), IconWarning, BtnOk);
        return;
    }
    QStringList args { type, GetSessionCode(), L("?") };
    if (call(L("PKInventario"), L("fnPIBeniImmobiliProgrInv"), args))
        EdtProgrInvent->SetText(args.value(2));
}

void TFormGestBI::CalcolaProgressivoVie()
{
    QStringList args { QString(), GetSessionCode(), L("?") };
    if (!call(L("PKInventario"), L("fnPIReteViariaProgrRegVie"), args))
        return;
    EdtProgRegVieProp->SetText(args.value(2));
    EdtProgRegVie->SetText(args.value(2));
}

QStringList TFormGestBI::Proprietario() const
{
    // building, land, public work, road, movable asset: the kind's own slot holds the key
    QStringList owners(5);
    const int slot[] = { 0, 1, 3, 2 };
    owners[slot[int(m_kind)]] = EdtNum->GetText().trimmed();
    return owners;
}

void TFormGestBI::CalcolaPiano(bool variable) { CalcolaPiano(m_assetPlan, variable); }

void TFormGestBI::rileggiScheda()
{
    const QString key = EdtNum->GetText().trimmed();
    TCVOraQuery* full = m_dm->Lista(m_kind, 2);
    table::RefreshKeepingPosition(full);
    full->locate(L(KindInfo(m_kind).key), key.toLongLong());
    if (ListaCorrente() != full)
        table::RefreshKeepingPosition(ListaCorrente());
    CaricaScheda();
}

void TFormGestBI::CalcolaPiano(Plan& plan, bool variable)
{
    QStringList args = Proprietario() << GetSessionCode();
    const bool done = call(L(plan.calcPackage), L(variable ? plan.variable : plan.constant), args);
    if (done)
        table::RefreshKeepingPosition(plan.query);
    // the plan's amounts are the asset's: its card is read again whatever the result
    rileggiScheda();
    if (done)
        ShowMsgDlg(m_caption, tr("Piano di ammortamento calcolato."), IconInfo, BtnOk);
}

void TFormGestBI::Rata(Plan& plan, int action)
{
    const QString asset = EdtNum->GetText().trimmed();
    if (asset.isEmpty())
        return;
    const int kind = KindInfo(m_kind).cardKind;
    if (action == 0) {
        if (plan.dialog(ModeInserimento, asset, kind) != 1)
            return;
    } else {
        TCVOraQuery* q = plan.query;
        if (!q->active() || q->isEmpty())
            return;
        // a booked instalment stays, before any question
        if (action == 2 && Field(q, "FLCONTABIL") == QLatin1String("S")) {
            ShowMsgDlg(m_caption, tr("Cancellazione impossibile.La rata è stata contabilizzata."), IconInfo, BtnOk);
            return;
        }
        if (action == 2 && ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
            return;
        const QString row = Field(q, plan.rowKey);
        QStringList lock { row, GetSessionCode(), Field(q, "TMSLOCK"), L("?") };
        if (!call(L(plan.package), L("fn%1RLkDph").arg(L(plan.entity)), lock))
            return;
        if (action == 2) {
            QStringList del { row, GetSessionCode() };
            if (call(L(plan.package), L("fn%1Del").arg(L(plan.entity)), del))
                table::RefreshKeepingPosition(q);
            else
                call(L(plan.package), L("fn%1Rls").arg(L(plan.entity)), del);
            return;
        }
        if (plan.dialog(ModeModifica, asset, kind) != 1)
            return;
    }
    if (plan.card)
        rileggiScheda();
    table::RefreshKeepingPosition(plan.query);
}

void TFormGestBI::Catasto(bool urban, int action)
{
    const RealEstateKindInfo& k = KindInfo(m_kind);
    TCVOraQuery* links = urban ? m_dm->CatastoUrbano(m_kind) : m_dm->CatastoTerreni(m_kind);
    const QString asset = EdtNum->GetText().trimmed();
    if (asset.isEmpty())
        return;
    const auto [package, stem] = TFormDlgCatasto::Functions(k.cardKind, urban);
    const QString record = Field(links, urban ? "IDCATASTOURBANO" : "IDCATASTOTERRENI");
    // a link deleted from a card shown read-only holds the asset meanwhile
    const bool guarded = action == 2 && m_mode == ModeRicerca;
    if (guarded && !bloccaBene())
        return;
    const auto change = [&, package = package, stem = stem]() -> int {
        if (action == 0)
            return TFormDlgCatasto::ShowForm(k.cardKind, urban, ModeInserimento, asset, links);
        if (!links->active() || links->isEmpty())
            return 0;
        if (action == 2 && ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
            return 0;
        QStringList lock { asset, record, GetSessionCode(), Field(links, "TMSLOCK"), L("?") };
        if (!call(package, L("fn%1RLkDph").arg(stem), lock))
            return 0;
        if (action == 1)
            return TFormDlgCatasto::ShowForm(k.cardKind, urban, ModeModifica, asset, links);
        QStringList del { asset, record, GetSessionCode() };
        if (call(package, L("fn%1Del").arg(stem), del))
            return 1;
        call(package, L("fn%1Rls").arg(stem), del);
        return 0;
    };
    const int result = change();
    if (guarded)
        sbloccaBene();
    if (result == 1)
        table::RefreshKeepingPosition(links);
}

void TFormGestBI::Totale(Detail& d)
{
    if (!d.amount || !d.footer)
        return;
    // summed as amounts: a negative sum shows negative
    Amount total;
    if (d.query->active())
        for (d.query->first(); !d.query->eof(); d.query->next())
            total = total + d.query->fieldByName(L(d.amount))->asAmount();
    if (d.query->active())
        d.query->first();
    d.footer->setText(FormatAmount(total));
}

// The print of the current report of the current custodian, or of none.
void TFormGestBI::StampaVerbali()
{
    TCVOraQuery* reports = m_inv->PIConsegnVerb;
    const QString report = reports->active() && !reports->isEmpty() ? reports->fieldByName(L("IDVERBALE"))->asString() : QString();
    TFormStampaVerbali::ShowForm(tr("Stampa verbali"), m_user, report, false, false);
}

void TFormGestBI::Dettaglio(Detail& d, int action)
{
    const QString asset = EdtNum->GetText().trimmed();
    const int kind = KindInfo(m_kind).cardKind;
    if (asset.isEmpty())
        return;
    // on a card shown read-only the asset itself is held while its row changes
    const bool guarded = m_mode == ModeRicerca && (d.mainLock >> action & 1u);
    if (guarded && !bloccaBene())
        return;
    const auto change = [&]() -> int {
        if (action == 0)
            return d.dialog(ModeInserimento, asset, kind);
        if (!d.query->active() || d.query->isEmpty())
            return 0;
        if (action == 2 && ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
            return 0;
        // a row keyed within its asset names the asset first
        const QStringList row = d.ownerKey ? QStringList { Field(d.query, d.ownerKey), Field(d.query, d.rowKey) } : QStringList { Field(d.query, d.rowKey) };
        QStringList lock = row + QStringList { GetSessionCode(), Field(d.query, "TMSLOCK"), L("?") };
        if (!call(L(d.package), L("fn%1RLkDph").arg(L(d.entity)), lock))
            return 0;
        if (action == 1)
            return d.dialog(ModeModifica, asset, kind);
        QStringList del = row + QStringList { GetSessionCode() };
        if (call(L(d.package), L("fn%1Del").arg(L(d.entity)), del))
            return 1;
        call(L(d.package), L("fn%1Rls").arg(L(d.entity)), del);
        return 0;
    };
    const int result = change();
    if (guarded)
        sbloccaBene();
    if (result == 1) {
        table::RefreshKeepingPosition(d.query);
        Totale(d);
        // a variation moves the current value: the list's computed columns and the card follow
        if (d.card && m_mode == ModeRicerca) {
            Aggiorna();
            CaricaScheda();
        }
    }
}

void TFormGestBI::CancellaRata() { Rata(m_assetPlan, 2); }

QStringList TFormGestBI::ArgomentiSalvataggio() const
{
    const auto t = [](controls::TCVEdit* e) { return e->GetText().trimmed(); };
    const auto m = [](controls::TCVMemo* e) { return e->GetMLText().trimmed(); };
    const auto d = [](controls::TCVDBDateTime* e) { return BlankEmptyDate(e->GetText()); };
    const auto a = [](controls::TCVCurrencyEdit* e) { return e->GetText(); };
    const QString session = GetSessionCode();
    const QString first = EdtPerc1Anno->currentText();
    switch (m_kind) {
    case RealEstateKind::Buildings:
        return { t(EdtNum), t(EdtProgrProp), t(EdtProgrInvent), t(EdtMatricola), t(EdtCodStato), CBTipoBene->LookupValue(), m(MDenom), t(EdtIdLoc),
            m(MDescr), t(EdtCollConEc), CBTitProp->LookupValue(), t(EdtProv), d(EdtDataProv), m(MProv), t(EdtIdAttoPr), t(EdtMotCess),
            d(EdtDataCess), m(MNoteCess), t(EdtIdAttoCess), t(EdtAnnoCostr), m(MUso), CBConserv->LookupValue(), a(EdtResMutui), a(EdtOneriImp),
            a(EdtOneriCensi), a(EdtImpAcqCostr), a(EdtImpCapAtt), QString(), a(EdtRendPatrim), d(EdtDataPass), a(EdtRedImp), a(EdtImpAmm),
            t(EdtAnnoIniAmm), t(EdtCoefAmm), first, m(MNote), t(EdtRilComp), d(EdtDataComp), a(EdtImpValMercato), elencoAccessori(), session,
            L("?") };
    case RealEstateKind::Land:
        return { t(EdtNum), t(EdtProgrProp), t(EdtProgrInvent), t(EdtMatricola), t(EdtCodStato), CBTipoBene->LookupValue(), m(MDenom), t(EdtIdLoc),
            m(MDescr), t(EdtCollConEc), m(MIntest), CBTitProp->LookupValue(), t(EdtProv), d(EdtDataProv), m(MProv), t(EdtIdAttoPr), t(EdtMotCess),
            d(EdtDataCess), m(MNoteCess), t(EdtIdAttoCess), t(EdtNumFabbr), m(MUso), a(EdtResMutui), a(EdtOneriImp), a(EdtOneriCensi),
            a(EdtImpAcqCostr), a(EdtImpCapAtt), QString(), a(EdtRendPatrim), d(EdtDataPass), a(EdtRedImp), a(EdtImpAmm), t(EdtAnnoIniAmm),
            t(EdtCoefAmm), first, m(MNote), t(EdtRilComp), d(EdtDataComp), a(EdtImpValMercato), elencoAccessori(), session, L("?") };
    case RealEstateKind::Roads:
        return { t(EdtNum), t(EdtProgrProp), t(EdtProgrInvent), t(EdtProgRegVieProp), t(EdtProgRegVie), t(EdtMatricola), t(EdtCodStato), QString(),
            t(EdtIdStrada), m(MDescr), t(EdtCollConEc), CBTitProp->LookupValue(), t(EdtProv), d(EdtDataProv), m(MProv), t(EdtIdAttoPr),
            t(EdtMotCess), d(EdtDataCess), m(MNoteCess), t(EdtIdAttoCess), t(EdtAnnoCostr), m(MUso), CBConserv->LookupValue(), a(EdtResMutui),
            a(EdtOneriImp), a(EdtOneriCensi), a(EdtImpAcqCostr), a(EdtImpCapAtt), a(EdtRedImp), a(EdtImpAmm), t(EdtAnnoIniAmm), t(EdtCoefAmm),
            first, m(MNote), t(EdtRilComp), d(EdtDataComp), session, L("?") };
    case RealEstateKind::PublicWorks:
        break;
    }
    return { t(EdtNum), t(EdtProgrProp), t(EdtProgrInvent), t(EdtMatricola), t(EdtCodStato), CBTipoBene->LookupValue(), m(MDenom), t(EdtIdLoc),
        m(MDescr), t(EdtCollConEc), CBTitProp->LookupValue(), t(EdtProv), d(EdtDataProv), m(MProv), t(EdtIdAttoPr), t(EdtMotCess), d(EdtDataCess),
        m(MNoteCess), t(EdtIdAttoCess), t(EdtAnnoCostr), m(MUso), CBConserv->LookupValue(), a(EdtResMutui), a(EdtOneriImp), a(EdtOneriCensi),
        a(EdtImpAcqCostr), a(EdtImpCapAtt), a(EdtRedImp), a(EdtImpAmm), t(EdtAnnoIniAmm), t(EdtCoefAmm), first, m(MNote), t(EdtRilComp),
        d(EdtDataComp), elencoAccessori(), session, L("?") };
}

bool TFormGestBI::controllaDati()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    const QString state = EdtCodStato->GetText().trimmed();
    const bool road = IsRoad(m_kind);
    bool ok = road ? !EdtIdStrada->GetText().trimmed().isEmpty()
                   : !CBTipoBene->LookupValue().trimmed().isEmpty() && !MDenom->GetMLText().remove(QChar(0x2021)).trimmed().isEmpty();
    if (!m_immobilisation && EdtDataProv->Date().isNull())
        ok = false;
    if ((state == QLatin1String("F") || state == QLatin1String("A")) && EdtDataCess->Date().isNull())
        ok = false;
    if (!ok) {
        ShowMsgDlg(m_caption, road ? tr("Dati obbligatori non inseriti o errati. Specificare la Denominazione.") : tr("Dati obbligatori non inseriti o errati."),
            IconWarning, BtnOk);
        return false;
    }
    return true;
}

bool TFormGestBI::Conferma()
{
    if (m_mode != ModeInserimento && m_mode != ModeModifica)
        return false;
    if (!controllaDati())
        return false;
    QStringList args = ArgomentiSalvataggio();
    // a refusal keeps the mode, the lock and what was typed
    const RealEstateKindInfo& k = KindInfo(m_kind);
    if (!call(L(k.package), L("fnPI%1Upd").arg(L(k.stem)), args))
        return false;
    const QString key = args.value(0);
    m_immobilisation = false;
    // the save ended the lock: leaving "MODIFICA" releases nothing more
    m_mode = ModeRicerca;
    Aggiorna();
    ListaCorrente()->locate(L(k.key), key.toLongLong());
    CaricaScheda();
    if (Field(ListaCorrente(), "CODSTATO") == QLatin1String("F") &&
        ShowMsgDlg(m_caption,
            tr("Impostare in automatico, con la Data Cessazione, la Data Fine in Consegnatario, Catasto Urbano e Catasto Terreni? Nel caso fosse già "
               "stata impostata verificarne la congruenza"),
            IconInfo, BtnSi | BtnNo) == ResultYes) {
        QStringList end = Proprietario() << BlankEmptyDate(EdtDataCess->GetText()) << GetSessionCode();
        if (call(L("PkInventario"), L("fnImpostaDataFine"), end))
            for (TCVOraQuery* q : { m_dm->CatastoUrbano(m_kind), m_dm->CatastoTerreni(m_kind), m_custodians.query })
                table::RefreshKeepingPosition(q);
    }
    ImpostaModo(ModeRicerca);
    return true;
}

void TFormGestBI::Aggiorna()
{
    const RealEstateKindInfo& k = KindInfo(m_kind);
    TCVOraQuery* full = m_dm->Lista(m_kind, 2);
    const QString key = Field(full, k.key);
    for (int which = 0; which < 3; ++which)
        table::RefreshKeepingPosition(m_dm->Lista(m_kind, which));
    if (!key.isEmpty())
        full->locate(L(k.key), key.toLongLong());
    if (m_mode == ModeViste)
        fillTrees();
    abilitaNavigazione();
}

void TFormGestBI::Abbandona()
{
    if (ShowMsgDlg(m_caption, tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    if (m_mode == ModeModifica) {
        ImpostaModo(ModeRicerca);
        // the release changed nothing of the row; its card is read again
        Aggiorna();
        CaricaScheda();
    } else if (m_mode == ModeInserimento) {
        const QString key = EdtNum->GetText().trimmed();
        if (!bloccaBene() || !cancellaBene(key))
            return;
        m_immobilisation = false;
        m_mode = ModeRicerca;
        Aggiorna();
        ImpostaModo(ModeViste);
    }
}

void TFormGestBI::Cancella()
{
    if (m_mode != ModeModifica)
        return;
    if (ShowMsgDlg(m_caption, tr("Sei sicuro di voler cancellare il bene con tutte le informazioni ad esso collegate?"), IconDel, BtnSi | BtnNo) ==
        ResultYes) {
        if (cancellaBene(EdtNum->GetText().trimmed())) {
            // the deletion ended the lock
            m_mode = ModeRicerca;
            Aggiorna();
            if (ListaCorrente()->isEmpty() || !CaricaScheda()) {
                ImpostaModo(ModeViste);
                return;
            }
        }
    }
    if (m_mode != ModeViste)
        ImpostaModo(ModeRicerca);
}

bool TFormGestBI::chiediAbbandono()
{
    return ShowMsgDlg(m_caption, tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) == ResultYes;
}

void TFormGestBI::lasciaScheda()
{
    if (m_mode == ModeModifica) {
        sbloccaBene();
    } else {
        const QString key = EdtNum->GetText().trimmed();
        if (bloccaBene())
            cancellaBene(key);
    }
    m_mode = ModeViste;
}

void TFormGestBI::closed() { m_dm->CloseAll(); }

void TFormGestBI::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormGestBI form(caption, user, rights);
    forms::HideWaitFrame();
    Run(form, s_driver);
}

int TFormGestBI::ShowFormFattura(const QString& caption, const QString& user, const QString& mode, const QString& idFatt, const QString& idBene,
                                 const QString& rights, bool purchase)
{
    Q_UNUSED(idBene);
    Q_UNUSED(purchase);
    TFormGestBI form(caption, user, rights);
    form.m_fromInvoice = true;
    form.m_invoice = idFatt.trimmed();
    if (mode.trimmed().toUpper() == ModeViste)
        form.ImpostaModo(ModeViste);
    forms::HideWaitFrame();
    Run(form, s_driver);
    return 1;
}

void TFormGestBI::retranslateUi()
{
    RetranslateCaptions(this);
    static const char* const kinds[] = { QT_TR_NOOP("Fabbricati"), QT_TR_NOOP("Terreni"), QT_TR_NOOP("Rete Viaria"), QT_TR_NOOP("Opere Pubbliche") };
    for (int i = 0; i < 4; ++i)
        CBGestione->setItemText(i, tr(kinds[i]));
    LbCodStato->setText(DescrizioneStato(EdtCodStato->GetText()));
    abilitaControlli();
}

void RegisterRealEstateForms()
{
    RegisterMenuForm("TFormGestBI.ShowForm", &TFormGestBI::ShowForm);
    // the register as an invoice's links open it: (caption, user, mode, IDFATT, asset, rights, purchase)
    CommandDispatcher::instance().RegisterDialog(L("TFormGestBI.ShowFormFattura"), [](QVariantList& io) {
        return TFormGestBI::ShowFormFattura(io.value(0).toString(), io.value(1).toString(),
            io.value(2).toString(), io.value(3).toString(), io.value(4).toString(), io.value(5).toString(),
            io.value(6).toBool());
    });
}

} // namespace corvan::inventory
