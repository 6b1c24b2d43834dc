/*
 * Runs a wizard dialog that gives assets to custodians or cost centres, takes them back, or moves
 * them from one to another. The first page picks the mode; the next shows a list of one kind of
 * asset beside the input panels, and a change of page or kind refilters the look-ups and opens the
 * list afresh through reopen. Ticks are kept as a set of ID values apart from the data sets, which
 * reopen empties, so a run works on rows of the list last opened. Esegui then calls stored
 * functions row by row, gathers the refusals and ends with one summary. Filters are closed, set,
 * bound and opened in that order throughout.
 */
#include "inventory/assets/FrmCarScar.h"

#include "core/admin/AdminSupport.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "inventory/assets/FrmDMVwInventario.h"
#include "inventory/assets/FrmDlgVerb.h"
#include "inventory/assets/FrmStampaVerbali.h"
#include "inventory/common/InventorySql.h"
#include "inventory/common/RegisterFrame.h"
#include "movements/DMGestGenerale.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

using sql::Joined;
using sql::OptionOn;

namespace {

// When set, ShowForm hands the new form to this function instead of running it modally.
TFormCarScar::Driver g_driver;
// the last reports made, kept for the rest of the program's run
QString g_lastLoad, g_lastUnload;

TCVOraSession* Session() { return sql::MainSession(); }
TCVStoredProc* Proc() { return sql::MainProc(); }

// The wizard's kinds in the order of its combos: table, key, description, grid suffix; and the slot
// of the kind among the owner arguments of a load (building, land, public work, road, movable).
struct KindInfo {
    // Marked for translation here; the combos pass it through tr when they are filled and again
    // when the language changes.
    const char* caption;
    const char* table;
    // The same column name serves in the kind's own table and in PICONSEGNATARI, which is why the
    // queries below can put it on both sides of a join.
    const char* key;
    const char* description;
    // Ends the grid's object name: "Fabb" gives DBGridFabb on TS2 and DBGridFabbC on TS3.
    const char* grid;
    // Zero-based index into the five leading arguments of fnPIConsegnatariCarico; it differs from
    // the kind's own number, so the two must not be swapped.
    int ownerSlot;
};
// The row number is the kind used throughout: it indexes the combos, the grids, m_free and m_held,
// and must agree with freeNames and heldNames in the constructor. Kind 0 is the movable assets,
// counted by quantity; the other four are real estate, counted by percentage.
const KindInfo kKinds[] = {
    { QT_TRANSLATE_NOOP("corvan::inventory::TFormCarScar", "Beni Mobili"), "PIBENIMOBILI", "IDBENEMOBILE", "DESBENEMOBILE", "BM", 4 },
    { QT_TRANSLATE_NOOP("corvan::inventory::TFormCarScar", "Fabbricati"), "PIFABBRICATI", "IDFABBRICATO", "DENOMINAZ", "Fabb", 0 },
    { QT_TRANSLATE_NOOP("corvan::inventory::TFormCarScar", "Terreni"), "PITERRENI", "IDTERRENO", "DENOMINAZ", "Terr", 1 },
    { QT_TRANSLATE_NOOP("corvan::inventory::TFormCarScar", "Rete Viaria"), "PIRETEVIARIA", "IDRETEVIARIA", "DESRETEVIARIA", "Rete", 3 },
    { QT_TRANSLATE_NOOP("corvan::inventory::TFormCarScar", "Opere Pubbliche"), "PIOPEREPUBBL", "IDOPERAPUBBL", "DENOMINAZ", "Opere", 2 },
};

// Only marked for translation here; Esegui translates it when checkRun fails.
const char* const kMissing = QT_TRANSLATE_NOOP("corvan::inventory::TFormCarScar",
    "Dati obbligatori non inseriti o errati. Bisogna specificare la data, almeno uno tra Consegnatario e Centro di Costo e selezionare almeno "
    "un Bene.");

// The states an asset of the kind is assigned in.
QString InInventory(int kind) { return kind == 0 ? L("a.CODSTATO = 'I'") : L("a.CODSTATO IN ('I', 'D', 'U')"); }

// Real estate with a share still free for custodians or for sub-custodians.
QString FreeSql(int kind)
{
    // The shares are computed in an inner query so that the outer WHERE can test them by name. A
    // building with 60 percent held by custodians and nothing by sub-custodians shows 40 and 100
    // and is listed; with 100 and 100 held, both are 0 and it drops out.
    const KindInfo& k = kKinds[kind];
    // Sums the open assignments alone, those without an end date. COALESCE turns the null sum of
    // an asset nobody holds into 0, so it counts as 100 percent free. %1 is the key column, %2 the
    // sub-custodian flag.
    const QString held = L("(SELECT COALESCE(SUM(z.PERCAPPARTEN), 0) FROM PICONSEGNATARI z WHERE z.%1 = a.%1 AND z.FLSUBCONSEGN = '%2' AND "
                           "z.DTAFINE IS NULL)");
    return L("SELECT * FROM (SELECT a.%1 AS ID, a.%1, a.PROGRINVENT, a.MATRICOLA, a.IDTIPOBENE, ").arg(L(k.key)) + Joined(L("a"), L(k.description), L("DESBENE")) +
        L(", 100 - ") + held.arg(L(k.key), L("N")) + L(" AS PERCDISPCONS, 100 - ") + held.arg(L(k.key), L("S")) + L(" AS PERCDISPSUB FROM ") +
        L(k.table) + L(" a") + sql::Separator() + L(" WHERE ") + InInventory(kind) + L(") f WHERE f.PERCDISPCONS > 0 OR f.PERCDISPSUB > 0");
}

// The open assignments of the assets of a kind in the inventory, one row per assignment.
QString HeldSql(int kind)
{
    // ID is the assignment's key here, not the asset's: an asset shared by two custodians gives
    // two rows, ticked and unloaded separately. TMSLOCK is the asset's stamp and TMSLOCKCONS the
    // assignment's; Esegui locks with the second. IDCREDDEB comes twice, as CONSEGNATARIO for the
    // grid and under its own name for the source filter.
    const KindInfo& k = kKinds[kind];
    return L("SELECT k.IDCONSEGN AS ID, k.IDCONSEGN, a.%1, a.PROGRINVENT, a.MATRICOLA, a.IDTIPOBENE, a.CODSTATO, a.TMSLOCK, ").arg(L(k.key)) +
        Joined(L("a"), L(k.description), L("DESBENE")) +
        L(", k.TMSLOCK AS TMSLOCKCONS, k.IDCREDDEB AS CONSEGNATARIO, k.IDCREDDEB, k.CODCDC, k.IDFUNZIONARIO, k.DTAINIZIO, k.DTAFINE, k.QUANTITA, "
          "k.PERCAPPARTEN, k.FLSUBCONSEGN FROM PICONSEGNATARI k JOIN ") +
        L(k.table) + L(" a ON a.%1 = k.%1").arg(L(k.key)) + sql::Separator() + L(" WHERE k.DTAFINE IS NULL AND ") + InInventory(kind);
}

// Stands in for the message box during a run: refusals are gathered for the summary, questions go
// on to the responder before it.
class RunResponder : public IMsgResponder {
public:
    // Installing itself and keeping the responder before it in one step, with the destructor
    // putting that one back, ties the replacement to the object's scope. Esegui opens a block just
    // for this.
    RunResponder() : m_previous(SetMsgResponder(this)) { }
    ~RunResponder() override { SetMsgResponder(m_previous); }
    int answer(const MsgRequest& r) override
    {
        // A request with a Yes or a No button needs a real decision, so it isn't swallowed. With
        // no earlier responder the default result for its buttons is taken.
        if (r.buttons & (BtnSi | BtnNo))
            return m_previous ? m_previous->answer(r) : DefaultResultForButtons(r.buttons);
        // The text is kept and the caller gets OK at once, so a run over many rows doesn't stop at
        // each refusal.
        reasons << r.text;
        return ResultOk;
    }
    // Hands over the texts gathered so far and empties the list. It has to be called after each
    // row, successful or not, or one row's messages would turn up in the reason given for a later
    // one.
    QString take()
    {
        const QString t = reasons.join(L("; "));
        reasons.clear();
        return t;
    }
    QStringList reasons;

private:
    IMsgResponder* m_previous;
};

} // namespace

// Returns the driver that was set before, so that a caller can put it back afterwards.
TFormCarScar::Driver TFormCarScar::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

// Esegui sets both reports as soon as the minutes dialog is accepted and before the first row is
// tried, so they stand even if the rows are then refused.
QString TFormCarScar::LastLoadReport() { return g_lastLoad; }
QString TFormCarScar::LastUnloadReport() { return g_lastUnload; }

TFormCarScar::TFormCarScar(const QString& rights, QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormCarScar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TrCaption(this, QT_TR_NOOP("Carico e scarico beni"), tr, CaptionRole::WindowTitle);
    TCVOraSession* session = Session();
    m_inv = std::make_unique<TDMInventario>(session);
    m_pat = std::make_unique<TDMPatrimonio>(session);
    m_vw = std::make_unique<TDMVwInventario>(session);
    // moves between custodians: free unless the option restricts them to right 18
    const bool restricted = sql::OptionOn(session, "FLFILTROCONSEGNBM");
    // Right 18 is the character at index 17. The length is tested first, so a shorter rights
    // string counts as the right not given instead of being read past its end.
    m_mayTransfer = !restricted || (rights.size() >= 18 && rights.at(17) == QLatin1Char('1'));
    // no user key has a custody privilege of its own: the option restricts everyone to his links
    m_ownOnly = restricted;
    // The first name is empty because kind 0 takes its free list from the ready-made PIBeniMobili;
    // the loop makes the other nine data sets here.
    const char* freeNames[] = { "", "PIFabbricatiDisp", "PITerreniDisp", "PIReteViariaDisp", "PIOperePubblDisp" };
    const char* heldNames[] = { "PIBMCdCCons", "PIFabbrCdCCons", "PITerrCdCCons", "PIReteCdCCons", "PIOpereCdCCons" };
    for (int kind = 0; kind < 5; ++kind) {
        // Passed by address to Make and read back after the call, so each push into the source
        // lists has to follow its Make. For the free list of kind 0 no Make runs and the value set
        // here, DSBeniMobili, is what goes in.
        TDataSource* source = m_pat->DSBeniMobili;
        m_free.push_back(kind == 0 ? m_pat->PIBeniMobili : sql::Make(this, session, freeNames[kind], FreeSql(kind), &source, { L("DESBENE") }, "ID"));
        if (kind > 0)
            m_free.back()->addCalcField(L("SELECTED"), FieldType::Flag, 1);
        m_freeSources.push_back(source);
        m_held.push_back(sql::Make(this, session, heldNames[kind], HeldSql(kind), &source, { L("DESBENE") }, "ID"));
        m_held.back()->addCalcField(L("SELECTED"), FieldType::Flag, 1);
        m_heldSources.push_back(source);
    }
    std::vector<TCVOraQuery*> all = m_free;
    all.insert(all.end(), m_held.begin(), m_held.end());
    // One handler serves the ten lists: the tick mark is computed from m_ticked each time and not
    // stored in the rows. A change of the set therefore shows after invalidateCalcFields.
    for (TCVOraQuery* q : all)
        q->setOnCalcFields([this](TDataSet& d) {
            if (TField* id = d.findField(L("ID")))
                d.fieldByName(L("SELECTED"))->setAsString(m_ticked.contains(id->asString()) ? QString(QChar(0x2713)) : QString());
        });

    auto* top = new QVBoxLayout(this);
    WizardPages = Named(new QStackedWidget(this), "WizardPages");
    top->addWidget(WizardPages, 1);
    TS1 = Named(new QWidget(WizardPages), "TS1");
    auto* first = new QVBoxLayout(TS1);
    auto* types = TrCaption(Named(new QGroupBox(TS1), "RGTipo"), QT_TR_NOOP("Tipologia"), tr);
    auto* typesLayout = new QVBoxLayout(types);
    // The button ids 0, 1 and 2 are the mode itself, as Mode reads it: load, unload, transfer.
    RGTipo = new QButtonGroup(this);
    const char* items[] = { QT_TR_NOOP("Carico di beni non assegnati"), QT_TR_NOOP("Scarico di beni da consegnatario"),
        QT_TR_NOOP("Carico/Scarico tra consegnatari") };
    for (int i = 0; i < 3; ++i) {
        auto* b = TrCaption(new QRadioButton(types), items[i], tr);
        RGTipo->addButton(b, i);
        typesLayout->addWidget(b);
    }
    RGTipo->button(0)->setChecked(true);
    first->addWidget(types);
    first->addStretch();
    WizardPages->addWidget(TS1);
    TS2.page = Named(new QWidget(WizardPages), "TS2");
    TS3.page = Named(new QWidget(WizardPages), "TS3");
    // Both pages are built in full before enterPage is first called, since kindChanged goes
    // through all four panels whichever page is showing.
    buildPage(TS2, false);
    buildPage(TS3, true);
    WizardPages->addWidget(TS2.page);
    WizardPages->addWidget(TS3.page);

    auto* foot = new QHBoxLayout;
    BtnInfo = TrCaption(Named(new QPushButton(this), "BtnInfo"), QT_TR_NOOP("Informazioni"), tr);
    BtnAnnulla = TrCaption(Named(new QPushButton(this), "BtnAnnulla"), QT_TR_NOOP("Annulla"), tr);
    BtnIndietro = TrCaption(Named(new QPushButton(this), "BtnIndietro"), QT_TR_NOOP("< Indietro"), tr);
    BtnAvanti = TrCaption(Named(new QPushButton(this), "BtnAvanti"), QT_TR_NOOP("Avanti >"), tr);
    BtnFine = TrCaption(Named(new QPushButton(this), "BtnFine"), QT_TR_NOOP("Fine"), tr);
    BtnAvanti->setDefault(true);
    foot->addWidget(BtnInfo);
    foot->addStretch();
    for (QPushButton* b : { BtnAnnulla, BtnIndietro, BtnAvanti, BtnFine })
        foot->addWidget(b);
    top->addLayout(foot);
    StatusBar = RegisterStatusBar(this, rights, QString());
    top->addWidget(StatusBar);
    // Both buttons just close the dialog. The moves have been made row by row in Esegui by then,
    // so there is nothing to save or undo here, and ShowForm doesn't look at the result.
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnFine, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAvanti, &QPushButton::clicked, this, [this] { Avanti(); });
    connect(BtnIndietro, &QPushButton::clicked, this, [this] { Indietro(); });

    // the look-ups the panels and searches read
    m_inv->CFCredDeb->setFilterSql(L("FLCONSEGNAT = 'S'"));
    for (TDataSet* d : { static_cast<TDataSet*>(m_inv->PITipiBene), static_cast<TDataSet*>(m_inv->PICentriCosto),
             static_cast<TDataSet*>(m_inv->CFCredDeb), static_cast<TDataSet*>(m_inv->PIFunzionari), static_cast<TDataSet*>(m_vw->PIConsegnatari) })
        OpenIfClosed(d);
    enterPage(TS1);
    // Needed on the first showing too: buildPanel leaves the sub-custodian choices blank and they
    // get their texts here.
    retranslateUi();
}

TFormCarScar::~TFormCarScar()
{
    // The data modules are members and are destroyed before the QDialog base deletes its child
    // widgets. Without this the grids would for a while point at data sources already gone.
    for (Page* p : { &TS2, &TS3 })
        for (auto* grid : p->grids)
            grid->SetDataSource(nullptr);
}

// Builds the inputs for one side of a move. An unload panel gets the end date, the three parties
// and the amount; a load panel gets a start date, the sub-custodian choice and notes as well. Code
// that handles both sorts must test those three extra pointers, as resetPanel does. The suffix
// ends the object names.
void TFormCarScar::buildPanel(Panel& p, QWidget* parent, bool load, const char* suffix)
{
    p.load = load;
    p.box = Named(new QGroupBox(parent), load ? "PnlCarico" : "PnlScarico");
    p.box->setObjectName(p.box->objectName() + L(suffix));
    auto* g = new QGridLayout(p.box);
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 4, 6, 4);
    // Returns a plain QWidget pointer, hence the casts back at the calls; each cast names the type
    // just created.
    const auto name = [&](QWidget* w, const char* n) {
        w->setObjectName(L(n) + L(suffix));
        return w;
    };
    int row = 0;
    const auto label = [&](const char* caption, int r, int c = 0) { g->addWidget(TrCaption(new QLabel(p.box), caption, tr), r, c); };
    if (load) {
        p.EdtDtaInizio = static_cast<controls::TCVDBDateTime*>(name(new controls::TCVDBDateTime(p.box), "EdtDtaInizio"));
        p.EdtDtaInizio->SetMandatory(true);
        label(QT_TR_NOOP("Data Inizio"), row);
        g->addWidget(p.EdtDtaInizio, row, 1);
    }
    p.EdtDtaFine = static_cast<controls::TCVDBDateTime*>(name(new controls::TCVDBDateTime(p.box), "EdtDtaFine"));
    // The mandatory date changes sides: a load must say when it starts and may stay open, an
    // unload must say when it ends.
    p.EdtDtaFine->SetMandatory(!load);
    // On a load panel the start date already fills columns 0 and 1 of this row, so the end date
    // moves to columns 2 and 3.
    label(QT_TR_NOOP("Data Fine"), row, load ? 2 : 0);
    g->addWidget(p.EdtDtaFine, row, load ? 3 : 1);
    ++row;
    // Sets a typed code beside a look-up of the same key and has MirrorCodeAndCombo join them. The
    // pattern accepts digits or nothing at all, and a blank box is how a party is left out. The
    // pointers come by reference because the panel's fields are filled here.
    const auto pair = [&](controls::TCVEdit*& edit, controls::TCVDBLookupCombo*& combo, const char* caption, const char* editName,
                          const char* comboName, TDataSource* source, const char* key, const QStringList& shown, int digits) {
        edit = static_cast<controls::TCVEdit*>(name(new controls::TCVEdit(p.box), editName));
        edit->setMaxLength(digits);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(L("\\d*")), edit));
        combo = Combo(p.box, comboName, source, key, shown);
        combo->setObjectName(L(comboName) + L(suffix));
        label(caption, row);
        g->addWidget(edit, row, 1);
        g->addWidget(combo, row, 2, 1, 2);
        MirrorCodeAndCombo(this, edit, combo, m_syncing);
        ++row;
    };
    pair(p.EdtCons, p.CBCons, QT_TR_NOOP("Consegn."), "EdtCons", "CBCons", m_inv->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione") }, 9);
    pair(p.EdtCdC, p.CBCdC, QT_TR_NOOP("C. di C."), "EdtCdC", "CBCdC", m_inv->DSCentriCosto, "CODCDC",
        { L("DESCDC\t40\tCentro di Costo"), L("CODCDC\t6\tCodice") }, 4);
    pair(p.EdtFunz, p.CBFunz, QT_TR_NOOP("Funzionario"), "EdtFunz", "CBFunz", m_inv->DSFunzionari, "IDFUNZIONARIO",
        { L("DENOMINAZIONE\t40\tDenominazione") }, 9);
    // The label starts without text because its wording depends on the kind; kindChanged and
    // retranslateUi set it.
    p.LbQta = new QLabel(p.box);
    p.EdtQta = static_cast<controls::TCVEdit*>(name(new controls::TCVEdit(p.box), "EdtQta"));
    p.EdtQta->setValidator(new QRegularExpressionValidator(QRegularExpression(L("\\d{0,8}")), p.EdtQta));
    p.EdtPerc = static_cast<controls::TCVEdit*>(name(new controls::TCVEdit(p.box), "EdtPercApp"));
    // Comma and point are both taken as decimal separator, with up to three digits before it and
    // four after: 33,3333 and 12.5 can be typed, 1000 cannot.
    p.EdtPerc->setValidator(new QRegularExpressionValidator(QRegularExpression(L("\\d{0,3}([,.]\\d{0,4})?")), p.EdtPerc));
    // Quantity and percentage share one cell of the grid; kindChanged shows the one that fits the
    // kind and hides the other.
    g->addWidget(p.LbQta, row, 0);
    g->addWidget(p.EdtQta, row, 1);
    g->addWidget(p.EdtPerc, row, 1);
    if (load) {
        p.CBSubCons = static_cast<QComboBox*>(name(new QComboBox(p.box), "CBSubCons"));
        // The position matters, not the text: loadArgs reads index 1 as a sub-custodian and
        // anything else as a custodian.
        p.CBSubCons->addItems({ QString(), QString() });
        label(QT_TR_NOOP("Subconsegnatario"), row, 2);
        g->addWidget(p.CBSubCons, row, 3);
        ++row;
        p.EdtNote = static_cast<controls::TCVEdit*>(name(new controls::TCVEdit(p.box), "EdtNote"));
        p.EdtNote->SetMultiLanguage(true);
        label(QT_TR_NOOP("Note"), row);
        g->addWidget(p.EdtNote, row, 1, 1, 3);
        // a custodian's own notes go with his loads
        connect(p.EdtCons, &QLineEdit::textChanged, this, [this, &p] {
            // Runs on each change of the code, also while it is being typed. A blank or unknown
            // code leaves the note as it is; a code that is found replaces whatever the note held,
            // typed text included. The panel is captured by reference, so it must live as long as
            // the form, as the member panels do.
            TDataSet* parties = m_inv->CFCredDeb;
            const QString code = p.EdtCons->GetText().trimmed();
            if (!code.isEmpty() && parties->active() && parties->locate(L("IDCREDDEB"), code))
                if (TField* note = parties->findField(L("NOTE")))
                    p.EdtNote->SetText(note->asString());
        });
    }
    g->setColumnStretch(3, 1);
}

// Lays out a list page for either use. TS2 serves loads and unloads and gets a panel for each, of
// which enterPage shows one; TS3 serves transfers, shows both its panels together and has no
// search by last custodian.
void TFormCarScar::buildPage(Page& p, bool transfer)
{
    auto* v = new QVBoxLayout(p.page);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(4);
    p.LHeader = new QLabel(p.page);
    QFont bold = p.LHeader->font();
    bold.setBold(true);
    p.LHeader->setFont(bold);
    v->addWidget(p.LHeader);
    auto* kindRow = new QHBoxLayout;
    p.CBTipoBene = Named(new QComboBox(p.page), transfer ? "CBTipoBeneC" : "CBTipoBene");
    for (const KindInfo& k : kKinds)
        p.CBTipoBene->addItem(tr(k.caption));
    kindRow->addWidget(p.CBTipoBene);
    const char* suffix = transfer ? "C" : "";
    auto* search = TrCaption(new QGroupBox(p.page), QT_TR_NOOP("Ricerca"), tr);
    auto* s = new QHBoxLayout(search);
    // Nine digits at most, so the toLongLong conversions in ApplicaRicerca cannot overflow.
    const auto digits = [&](const char* n) {
        auto* e = new controls::TCVEdit(search);
        e->setObjectName(L(n) + L(suffix));
        e->setMaxLength(9);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("\\d{0,9}")), e));
        return e;
    };
    s->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Progr."), tr));
    p.EdtNumFlt = digits("EdtNumFlt");
    s->addWidget(p.EdtNumFlt);
    s->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Cod. Interno"), tr));
    p.EdtFltMatricola = digits("EdtFltMatricola");
    s->addWidget(p.EdtFltMatricola);
    s->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Tipo Bene"), tr));
    p.CBTipoBeneFlt = Combo(search, "CBTipoBeneFlt", m_inv->DSTipiBene, "IDTIPOBENE", { L("DESTIPOBENE\t30\tDescr.") });
    p.CBTipoBeneFlt->setObjectName(L("CBTipoBeneFlt") + L(suffix));
    s->addWidget(p.CBTipoBeneFlt, 1);
    // On the transfer page the last custodian's edit and combo aren't created, so code shared by
    // the two pages tests the pointer before using it.
    if (!transfer) {
        s->addWidget(TrCaption(Named(new QLabel(search), "LbLastCons"), QT_TR_NOOP("Ultimo Cons."), tr));
        p.EdtLastCons = digits("EdtLastCons");
        p.CBLastCons = Combo(search, "CBLastCons", m_vw->DSConsegnatari, "IDCREDDEB", { L("DENOMINAZIONE\t30\tDenominazione") });
        MirrorCodeAndCombo(this, p.EdtLastCons, p.CBLastCons, m_syncing);
        s->addWidget(p.EdtLastCons);
        s->addWidget(p.CBLastCons, 1);
    }
    p.BtnCerca = TrCaption(Named(new QPushButton(search), "BtnCerca"), QT_TR_NOOP("Applica Ricerca"), tr);
    s->addWidget(p.BtnCerca);
    kindRow->addWidget(search, 1);
    v->addLayout(kindRow);
    for (const KindInfo& k : kKinds) {
        auto* grid = new controls::TCVwwDBGrid(p.page);
        grid->setObjectName(L("DBGrid") + L(k.grid) + L(suffix));
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setMinimumHeight(80);
        // a click on a row ticks or unticks it
        connect(grid, &QAbstractItemView::clicked, this, [this, grid](const QModelIndex&) {
            // Ticks the data set's current row, whose ID is read here; the index that came with
            // the click isn't used. Tick is told the opposite of the present state, so a second
            // click takes the mark away.
            if (TDataSet* d = Current(); d && d->active() && grid->isVisible())
                if (TField* id = d->findField(L("ID")))
                    Tick(id->asString(), !m_ticked.contains(id->asString()));
        });
        // one grid shows at a time: the others take no room
        grid->setVisible(p.grids.empty());
        // Pushed after the visibility test above, which takes an empty list as the sign of the
        // first grid. The order of pushing is that of kKinds, so grids[kind] is the kind's grid.
        p.grids.push_back(grid);
        v->addWidget(grid, 1);
    }
    auto* panels = new QHBoxLayout;
    const auto side = [&](Panel& panel, bool load, const char* tag, const char* caption) {
        buildPanel(panel, p.page, load, tag);
        TrCaption(panel.box, caption, tr);
        panels->addWidget(panel.box);
    };
    // The two transfer panels are visible together, source first, and their tags keep the names
    // apart: EdtConsS and EdtConsC. On TS2 the two take turns in the same place and carry no tag.
    if (transfer) {
        side(PnlScaricoC, false, "S", QT_TR_NOOP("Scarico : Dati del consegnatario"));
        side(PnlCaricoC, true, "C", QT_TR_NOOP("Carico : Dati del consegnatario"));
    } else {
        side(PnlCarico, true, "", QT_TR_NOOP("Dati del consegnatario"));
        side(PnlScarico, false, "", QT_TR_NOOP("Dati del consegnatario"));
    }
    v->addLayout(panels);
    auto* buttons = new QHBoxLayout;
    p.BtnVisualizza = TrCaption(Named(new QPushButton(p.page), "BtnVisualizza"), QT_TR_NOOP("Visualizza beni"), tr);
    p.BtnTutti = TrCaption(Named(new QPushButton(p.page), "BtnTutti"), QT_TR_NOOP("Seleziona tutti"), tr);
    p.BtnNessuno = TrCaption(Named(new QPushButton(p.page), "BtnNessuno"), QT_TR_NOOP("Annulla selezione"), tr);
    p.BtnRun = Named(new QPushButton(p.page), transfer ? "BtnCarDaCons" : "BtnCarScar");
    p.BtnRunVerb = Named(new QPushButton(p.page), transfer ? "BtnCarDaConsVerb" : "BtnCarScarVerb");
    p.BtnStampa = TrCaption(Named(new QPushButton(p.page), transfer ? "BtnStampaC" : "BtnStampaS"), QT_TR_NOOP("Stampa verbali"), tr);
    for (QPushButton* b : { p.BtnVisualizza, p.BtnTutti, p.BtnNessuno })
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : { p.BtnRun, p.BtnRunVerb, p.BtnStampa })
        buttons->addWidget(b);
    v->addLayout(buttons);
    // Connected after the combo has been filled, because adding the first item to a QComboBox
    // already changes its current index and would call kindChanged in the middle of building.
    connect(p.CBTipoBene, &QComboBox::currentIndexChanged, this, [this] { kindChanged(); });
    connect(p.BtnCerca, &QPushButton::clicked, this, [this] { ApplicaRicerca(); });
    connect(p.BtnVisualizza, &QPushButton::clicked, this, [this] { VisualizzaBeni(); });
    connect(p.BtnTutti, &QPushButton::clicked, this, [this] { SelezionaTutti(); });
    connect(p.BtnNessuno, &QPushButton::clicked, this, [this] { AnnullaSelezione(); });
    connect(p.BtnRun, &QPushButton::clicked, this, [this] { Esegui(false); });
    connect(p.BtnRunVerb, &QPushButton::clicked, this, [this] { Esegui(true); });
    connect(p.BtnStampa, &QPushButton::clicked, this, [this] {
        // A transfer prints the load report, as a load does; the unload report is taken in mode 1.
        TFormStampaVerbali::ShowForm(QString(), QString(), Mode() == 1 ? g_lastUnload : g_lastLoad, false, true);
    });
}

// QButtonGroup gives -1 when no button is checked; qMax turns that into mode 0.
int TFormCarScar::Mode() const { return qMax(0, RGTipo->checkedId()); }
void TFormCarScar::SetMode(int mode) { RGTipo->button(mode)->setChecked(true); }
// While the first page is showing this gives TS2, so Kind then reads the combo of TS2. Code that
// needs a real list page tests for TS1 first.
TFormCarScar::Page& TFormCarScar::page() { return WizardPages->currentWidget() == TS3.page ? TS3 : TS2; }
const TFormCarScar::Page& TFormCarScar::page() const { return WizardPages->currentWidget() == TS3.page ? TS3 : TS2; }
int TFormCarScar::Kind() const { return qMax(0, page().CBTipoBene->currentIndex()); }
// The combo's signal does the rest through kindChanged. Setting the kind that is already current
// sends no signal, so neither the list nor the ticks are reset.
void TFormCarScar::SetKind(int kind) { page().CBTipoBene->setCurrentIndex(kind); }
QWidget* TFormCarScar::CurrentPage() const { return WizardPages->currentWidget(); }

// Unload and transfer share the held lists. A filter set from one page stays on the data set until
// reopen replaces it, which happens on entering the other page.
TCVOraQuery* TFormCarScar::dataSetOf(int mode, int kind) const { return mode == 0 ? m_free[kind] : m_held[kind]; }

// Null on the first page, where no list is in use; Tick and AnnullaSelezione rely on that test.
TDataSet* TFormCarScar::Current() const
{
    if (WizardPages->currentWidget() == TS1)
        return nullptr;
    return dataSetOf(Mode(), Kind());
}

void TFormCarScar::Avanti()
{
    if (WizardPages->currentWidget() != TS1)
        return;
    QWidget* next = TS2.page;
    if (Mode() == 2) {
        // The transfer choice can be selected by anyone; the right is tested on leaving the page,
        // and a refusal keeps the user where he is.
        if (!m_mayTransfer) {
            ShowMsgDlg(windowTitle(), tr("Utente non abilitato ad effettuare l'operazione richiesta"), IconWarning, BtnOk);
            return;
        }
        next = TS3.page;
    }
    // Recorded after the right has been tested, so a refused transfer leaves no step to go back
    // to.
    m_history.append(TS1);
    enterPage(next);
}

void TFormCarScar::Indietro()
{
    if (m_history.isEmpty())
        return;
    // The entry is taken off before the page is entered, since enterPage ends in enable, which
    // looks at the history to decide on the back button.
    enterPage(m_history.takeLast());
}

// Puts the inputs back to their defaults: work date, no parties, quantity 1. With keepShare a
// percentage already typed survives: 25 typed for an unload is still there for the next one, while
// a blank box becomes 100. Load panels are reset without it.
void TFormCarScar::resetPanel(Panel& p, bool keepShare)
{
    if (p.EdtDtaInizio)
        p.EdtDtaInizio->SetDate(CurrentWorkDate());
    // A load starts with no end date, that is, open; an unload proposes the work date as its end.
    p.EdtDtaFine->SetDate(p.load ? QDate() : CurrentWorkDate());
    for (controls::TCVEdit* e : { p.EdtCons, p.EdtCdC, p.EdtFunz, p.EdtNote })
        if (e)
            e->SetText(QString());
    p.EdtQta->SetText(L("1"));
    if (!keepShare || p.EdtPerc->GetText().isEmpty())
        p.EdtPerc->SetText(L("100"));
    if (p.CBSubCons)
        p.CBSubCons->setCurrentIndex(0);
}

void TFormCarScar::enterPage(QWidget* target)
{
    // Must come first: page, Kind and Current answer according to the widget now showing.
    WizardPages->setCurrentWidget(target);
    if (target != TS1) {
        const int mode = Mode();
        Page& p = page();
        const char* headers[] = { QT_TR_NOOP("Carico beni non assegnati"), QT_TR_NOOP("Scarico beni da consegnatario"),
            QT_TR_NOOP("Carico/Scarico beni tra consegntari") };
        TrCaption(p.LHeader, headers[mode], tr);
        if (mode == 1) {
            TrCaption(p.BtnRun, QT_TR_NOOP("Scarica Beni"), tr);
            TrCaption(p.BtnRunVerb, QT_TR_NOOP("Scarica Beni con verbale"), tr);
        } else {
            TrCaption(p.BtnRun, mode == 0 ? QT_TR_NOOP("Carica Beni") : QT_TR_NOOP("Carica beni"), tr);
            TrCaption(p.BtnRunVerb, QT_TR_NOOP("Carica Beni con verbale"), tr);
        }
        if (&p == &TS2) {
            PnlCarico.box->setVisible(mode == 0);
            PnlScarico.box->setVisible(mode == 1);
            // The label isn't kept as a field, so it is looked up by object name in the search box
            // that holds the edit.
            p.EdtLastCons->parentWidget()->findChild<QLabel*>(L("LbLastCons"))->setVisible(mode == 0);
            p.EdtLastCons->setVisible(mode == 0);
            p.CBLastCons->setVisible(mode == 0);
            resetPanel(mode == 0 ? PnlCarico : PnlScarico, mode != 0);
            // The unload panel isn't visible in this mode but is set back too. A share of 25 typed
            // for an unload thus becomes 100 after a visit to the load page, though it would
            // survive going back and straight into unload again.
            if (mode == 0) {
                PnlScarico.EdtQta->SetText(L("1"));
                PnlScarico.EdtPerc->SetText(L("100"));
            }
        } else {
            resetPanel(PnlScaricoC, true);
            resetPanel(PnlCaricoC, false);
        }
        p.BtnVisualizza->setVisible(mode != 0);
        // Left to the end because it reads the page and mode set up above; it also binds the grid
        // and opens the list, so a page is entered with its rows already there.
        kindChanged();
    }
    enable();
}

// Starts the page over for the chosen kind: amounts, look-ups, grid, search and list. Besides the
// combo's signal, enterPage calls it, so it also runs when the kind is the same but the mode has
// changed.
void TFormCarScar::kindChanged()
{
    if (WizardPages->currentWidget() == TS1)
        return;
    Page& p = page();
    const int kind = Kind(), mode = Mode();
    for (int i = 0; i < 5; ++i)
        p.grids[i]->setVisible(i == kind);
    // Goes through the panels of both pages, so the one not showing is also set for this kind;
    // entering it later runs this again for its own kind.
    for (Panel* panel : { &PnlCarico, &PnlScarico, &PnlScaricoC, &PnlCaricoC }) {
        panel->EdtQta->setVisible(kind == 0);
        panel->EdtPerc->setVisible(kind != 0);
        panel->LbQta->setText(kind == 0 ? tr("Quantità") : tr("Perc. di App."));
    }
    // the types of the kind's group
    m_inv->PITipiBene->close();
    // Movable assets have the type group BM; the four real estate kinds share BI.
    m_inv->PITipiBene->setFilterSql(kind == 0 ? L("GRUPPOTIPOBENE = 'BM'") : L("GRUPPOTIPOBENE = 'BI'"));
    m_inv->PITipiBene->open();
    // the custodians: for movable assets under the option only the user's own links, with his key bound
    const bool own = kind == 0 && m_ownOnly;
    m_inv->CFCredDeb->close();
    m_inv->CFCredDeb->setFilterSql(own ? L("FLCONSEGNAT = 'S' AND IDCREDDEB IN ( SELECT IDCREDDEB FROM CFUTENTIPERS WHERE IDRUTENTE = :IDRUTENTECONS )")
                                       : L("FLCONSEGNAT = 'S'"));
    // The parameter exists only in the longer filter text, so it is bound just in that case, after
    // the text is set and before the data set is opened.
    if (own)
        m_inv->CFCredDeb->paramByName(L("IDRUTENTECONS")).setAsInteger(CurrentAdminUser().id);
    m_inv->CFCredDeb->open();
    // The search by last custodian works on IDBENEMOBILE, so it is open to movable assets alone.
    if (p.EdtLastCons) {
        p.EdtLastCons->setEnabled(kind == 0);
        p.CBLastCons->setEnabled(kind == 0);
    }
    // the list from its start: no source, no search, no ticks
    for (controls::TCVEdit* e : { p.EdtNumFlt, p.EdtFltMatricola, p.EdtLastCons })
        if (e)
            e->SetText(QString());
    p.CBTipoBeneFlt->SetLookupValue(QString());
    // With the source condition gone, a held list shows the open assignments of the new kind for
    // any custodian until VisualizzaBeni or SelezionaTutti sets it again, even if the source panel
    // still has a code in it.
    m_sourceFilter.clear();
    m_sourceValues.clear();
    p.grids[kind]->SetDataSource(mode == 0 ? m_freeSources[kind] : m_heldSources[kind]);
    // The free list of movable assets has its description under DESBENEMOBILE; the queries built
    // in this code name theirs DESBENE whatever the table.
    QStringList columns { L("SELECTED"), L("PROGRINVENT"), L("MATRICOLA"), mode == 0 && kind == 0 ? L("DESBENEMOBILE") : L("DESBENE") };
    // A free list shows what can still be given, to custodians and to sub-custodians separately; a
    // held list shows who has the asset, since when and how much of it.
    if (mode == 0)
        columns << (kind == 0 ? QStringList { L("DESBMCATEGORIA"), L("DESBMCLASSE"), L("QUANTITA"), L("IMPUNITA"), L("IMPTOTALE"), L("QTADISPCONS"),
                                    L("QTADISPSUB") }
                              : QStringList { L("PERCDISPCONS"), L("PERCDISPSUB") });
    else
        columns << L("DTAINIZIO") << L("CODCDC") << L("CONSEGNATARIO") << (kind == 0 ? L("QUANTITA") : L("PERCAPPARTEN"));
    p.grids[kind]->SetColumns(columns);
    // One table of titles covers the columns of the three layouts above, so a column added there
    // needs its title here.
    p.grids[kind]->SetColumnTitles({ { "SELECTED", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sel.") },
        { "PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Progr.") },
        { "DESBENEMOBILE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") }, { "DESBENE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") },
        { "DESBMCATEGORIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Categoria") }, { "DESBMCLASSE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Classe") },
        { "IMPUNITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Unitario") },
        { "IMPTOTALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Totale") },
        { "MATRICOLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Matr.") }, { "QTADISPCONS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Q.tà Disp. Cons.") },
        { "QTADISPSUB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Q.tà Disp. SubCons.") },
        { "PERCDISPCONS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "% Disp. Cons.") },
        { "PERCDISPSUB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "% Disp. SubCons.") },
        { "DTAINIZIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Inizio Consegna") },
        { "CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. C. di C.") },
        { "CONSEGNATARIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Consegn.") }, { "QUANTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Q.tà") },
        { "PERCAPPARTEN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "% Appart.") } });
    // Keys of different tables can coincide: without this, a tick on building 12 could mark land
    // 12 while the new list is being opened.
    m_ticked.clear();
    reopen(QString(), {});
}

// Turns the filled party boxes into a condition and puts the values to bind into the given hash.
// Custodian 15 with cost centre 0100 gives "IDCREDDEB = :SRCIDCREDDEB and CODCDC = :SRCCODCDC".
// Values stay text, so the zero in front of 0100 is kept. The SRC prefix keeps these names apart
// from the FLT ones of the search.
QString TFormCarScar::sourceCondition(const Panel& p, QVariantHash& values) const
{
    QStringList parts;
    const auto part = [&](controls::TCVEdit* e, const char* column) {
        const QString v = e->GetText().trimmed();
        if (v.isEmpty())
            return;
        parts << L("%1 = :SRC%1").arg(L(column));
        values.insert(L("SRC") + L(column), v);
    };
    part(p.EdtCons, "IDCREDDEB");
    part(p.EdtCdC, "CODCDC");
    part(p.EdtFunz, "IDFUNZIONARIO");
    return parts.join(L(" and "));
}

// Opens the current list with two conditions joined: the source, kept in the members until it is
// replaced, and the search, which holds for this call alone. Either may be empty, and with both
// empty the filter is cleared. The parameters come from the filter text, so they are bound after
// it is set.
void TFormCarScar::reopen(const QString& search, const QVariantHash& searchValues)
{
    TCVOraQuery* d = dataSetOf(Mode(), Kind());
    d->close();
    QStringList where;
    if (!m_sourceFilter.isEmpty())
        where << L("( ") + m_sourceFilter + L(" )");
    if (!search.isEmpty())
        where << L("( ") + search + L(" )");
    d->setFilterSql(where.join(L(" and ")));
    for (auto it = m_sourceValues.cbegin(); it != m_sourceValues.cend(); ++it)
        d->paramByName(it.key()).setValue(it.value());
    for (auto it = searchValues.cbegin(); it != searchValues.cend(); ++it)
        d->paramByName(it.key()).setValue(it.value());
    d->open();
    // The new rows may not include those ticked before, so the marks are dropped and the column is
    // computed again.
    m_ticked.clear();
    d->invalidateCalcFields();
}

// Builds the search from the filled boxes, joined with "and"; blank boxes add nothing, and with
// none filled the list opens without a search. The source condition chosen earlier stays in force,
// since reopen adds it by itself.
void TFormCarScar::ApplicaRicerca()
{
    Page& p = page();
    const int kind = Kind();
    QStringList parts;
    QVariantHash values;
    if (const QString n = p.EdtNumFlt->GetText().trimmed(); !n.isEmpty()) {
        parts << L("PROGRINVENT = :FLTPROGR");
        values.insert(L("FLTPROGR"), n.toLongLong());
    }
    if (const QString t = p.CBTipoBeneFlt->LookupValue().trimmed(); !t.isEmpty()) {
        parts << L("IDTIPOBENE = :FLTTIPO");
        values.insert(L("FLTTIPO"), t.toLongLong());
    }
    // the internal code is text: compared as text, never as a number
    if (const QString m = p.EdtFltMatricola->GetText().trimmed(); !m.isEmpty()) {
        parts << L("MATRICOLA = :FLTMATR");
        values.insert(L("FLTMATR"), m);
    }
    // Finds assets by whoever held them last: the matching assignment must be a custodian's, not a
    // sub-custodian's, and its end date the latest among the asset's closed ones. An asset held by
    // 7 until 2019 and by 9 until 2021 is found with 9 and not with 7.
    if (Mode() == 0 && kind == 0 && p.CBLastCons && !p.EdtLastCons->GetText().trimmed().isEmpty()) {
        parts << L("IDBENEMOBILE IN ( SELECT IDBENEMOBILE FROM PICONSEGNATARI WHERE ( IDBENEMOBILE IS NOT NULL ) AND ( IDCREDDEB = :FLTLAST ) AND "
                   "( FLSUBCONSEGN = 'N' ) AND ( DTAFINE = ( SELECT MAX(B.DTAFINE) FROM PICONSEGNATARI B WHERE PICONSEGNATARI.IDBENEMOBILE = "
                   "B.IDBENEMOBILE AND B.DTAFINE IS NOT NULL ) ) )");
        values.insert(L("FLTLAST"), p.EdtLastCons->GetText().trimmed().toLongLong());
    }
    reopen(parts.join(L(" and ")), values);
}

void TFormCarScar::VisualizzaBeni()
{
    const Panel& source = Mode() == 2 ? PnlScaricoC : PnlScarico;
    // Emptied first because sourceCondition just adds to it: a value left from a box that is now
    // blank would be bound to a parameter the new filter doesn't have.
    m_sourceValues.clear();
    // The official alone isn't enough as a source. The condition is dropped and the unfiltered
    // list opened before the message appears, so the rows behind it don't belong to an earlier
    // choice.
    if (source.EdtCons->GetText().trimmed().isEmpty() && source.EdtCdC->GetText().trimmed().isEmpty()) {
        m_sourceFilter.clear();
        reopen(QString(), {});
        ShowMsgDlg(windowTitle(), tr("Bisogna specificare almeno uno tra Consegnatario e Centro di Costo."), IconInfo, BtnOk);
        return;
    }
    // Kept in the members, so later searches stay within this source. The list itself opens
    // without the search boxes, whose contents count again at the next ApplicaRicerca.
    m_sourceFilter = sourceCondition(source, m_sourceValues);
    reopen(QString(), {});
}

void TFormCarScar::SelezionaTutti()
{
    const Panel& source = Mode() == 2 ? PnlScaricoC : PnlScarico;
    // Takes the source as typed now, even if VisualizzaBeni wasn't pressed after a change. With
    // both boxes blank the source condition in force is left alone.
    if (Mode() != 0 && (!source.EdtCons->GetText().trimmed().isEmpty() || !source.EdtCdC->GetText().trimmed().isEmpty())) {
        m_sourceValues.clear();
        m_sourceFilter = sourceCondition(source, m_sourceValues);
    }
    // Has to come before the loop: it opens the list with the search as typed, so that just those
    // rows are ticked, and it empties the ticks on the way.
    ApplicaRicerca();
    TDataSet* d = Current();
    d->first();
    while (!d->eof()) {
        m_ticked.insert(d->fieldByName(L("ID"))->asString());
        d->next();
    }
    d->first();
    d->invalidateCalcFields();
}

void TFormCarScar::AnnullaSelezione()
{
    m_ticked.clear();
    if (TDataSet* d = Current())
        d->invalidateCalcFields();
}

// The key is a value of the list's ID column. Ticking a key twice or unticking one that isn't
// there changes nothing.
void TFormCarScar::Tick(const QString& key, bool on)
{
    if (on)
        m_ticked.insert(key);
    else
        m_ticked.remove(key);
    if (TDataSet* d = Current())
        d->invalidateCalcFields();
}

QStringList TFormCarScar::Ticked() const
{
    // A QSet has no fixed order, so the keys are sorted to make the run's order repeatable. They
    // are sorted as text: "10" comes before "9". The result is a copy, so a loop over it isn't
    // disturbed when the set changes.
    QStringList out(m_ticked.begin(), m_ticked.end());
    out.sort();
    return out;
}

// Demands a tick, a party on each side taking part and that side's mandatory date. Custodian or
// cost centre counts as a party, the official doesn't. An open end on a load is allowed. It shows
// no message; Esegui does.
bool TFormCarScar::checkRun() const
{
    const auto hasParty = [](const Panel& p) { return !p.EdtCons->GetText().trimmed().isEmpty() || !p.EdtCdC->GetText().trimmed().isEmpty(); };
    bool ok = !m_ticked.isEmpty();
    switch (Mode()) {
    case 0: ok = ok && hasParty(PnlCarico) && !PnlCarico.EdtDtaInizio->IsEmpty(); break;
    case 1: ok = ok && hasParty(PnlScarico) && !PnlScarico.EdtDtaFine->IsEmpty(); break;
    default:
        ok = ok && hasParty(PnlScaricoC) && !PnlScaricoC.EdtDtaFine->IsEmpty() && hasParty(PnlCaricoC) && !PnlCaricoC.EdtDtaInizio->IsEmpty();
        break;
    }
    return ok;
}

// The stored functions take both amounts, and the one that doesn't apply goes as 0: two chairs are
// sent as quantity 2 and share 0, half a building as quantity 0 and share 50.
QString TFormCarScar::quantityOf(const Panel& p, int kind) const { return kind == 0 ? p.EdtQta->GetText().trimmed() : L("0"); }
QString TFormCarScar::shareOf(const Panel& p, int kind) const { return kind == 0 ? L("0") : p.EdtPerc->GetText().trimmed(); }

// Ten values passed by position, used both for a load and for the second half of a transfer, so
// their order must stay that of the two functions. The report is empty when the run was started
// without minutes.
QStringList TFormCarScar::loadArgs(const Panel& p, int kind, const QString& report) const
{
    return { p.CBSubCons->currentIndex() == 1 ? L("S") : L("N"), p.EdtCdC->GetText().trimmed(), p.EdtCons->GetText().trimmed(), shareOf(p, kind),
        quantityOf(p, kind), p.EdtDtaInizio->GetText(), p.EdtDtaFine->GetText(), p.EdtFunz->GetText().trimmed(), p.EdtNote->GetText(), report };
}

// Returns false when nothing was tried: data missing, minutes dialog cancelled or no procedure to
// call. Once the loop has run it returns true even if the rows were refused; the outcome is then
// in m_summary.
bool TFormCarScar::Esegui(bool withReports)
{
    if (!checkRun()) {
        ShowMsgDlg(windowTitle(), tr(kMissing), IconWarning, BtnOk);
        return false;
    }
    const int mode = Mode(), kind = Kind();
    QString loadReport, unloadReport;
    if (withReports) {
        // The dialog fills the two report strings; cancelling it ends the run before any row is
        // touched or the last reports are replaced.
        if (TFormDlgVerb::ShowForm(m_inv.get(), mode, loadReport, unloadReport) != QDialog::Accepted)
            return false;
        g_lastLoad = loadReport;
        g_lastUnload = unloadReport;
    }
    TCVStoredProc* proc = Proc();
    if (!proc)
        return false;
    TDataSet* d = Current();
    const QString session = GetSessionCode();
    const KindInfo& k = kKinds[kind];
    QStringList done, refused;
    {
        RunResponder responder;
        // Keeps the bound grid from following the cursor as locate jumps from row to row. The loop
        // leaves by continue and not by return, so enableControls below is reached.
        d->disableControls();
        for (const QString& id : Ticked()) {
            // A key that isn't in the list is passed over and counts neither as done nor as
            // refused in the summary.
            if (!d->locate(L("ID"), id))
                continue;
            const QString asset = d->fieldByName(L(k.key))->asString();
            const QString shown = d->fieldByName(L("PROGRINVENT"))->asString();
            const auto refuse = [&](const QString& why) { refused << shown + L(": ") + why; };
            if (mode == 0) {
                // One slot per kind of owner, with just the asset's own filled: road 42, slot 3,
                // gives three blanks, 42 and a blank.
                QStringList args { QString(), QString(), QString(), QString(), QString() };
                args[k.ownerSlot] = asset;
                args << loadArgs(PnlCarico, kind, loadReport) << session << L("?");
                if (CallStoredFunction(proc, L("PkInventario"), L("fnPIConsegnatariCarico"), args))
                    done << shown;
                else
                    refuse(responder.take());
                // Drops what a successful call may have said. There is no lock to take or release
                // in this branch, as the asset has no assignment yet that could be locked.
                responder.take();
                continue;
            }
            // the assignment is locked on the stamp read; never with none
            const QString assignment = d->fieldByName(L("IDCONSEGN"))->asString();
            const QString stamp = d->fieldByName(L("TMSLOCKCONS"))->asString();
            if (stamp.isEmpty()) {
                refuse(tr("dati del consegnatario non aggiornati"));
                continue;
            }
            // Sends the stamp read with the list, for the server to lock on. If this call is
            // refused the row ends here, with nothing to release.
            QStringList lock { assignment, session, stamp, L("?") };
            if (!CallStoredFunction(proc, L("PkInventario"), L("fnPIConsegnatariRLkDph"), lock)) {
                refuse(responder.take());
                continue;
            }
            const Panel& from = mode == 1 ? PnlScarico : PnlScaricoC;
            // Five values common to an unload and a transfer; each branch below adds its own tail,
            // so these must stay in front and in this order.
            QStringList args { assignment, shareOf(from, kind), quantityOf(from, kind), from.EdtDtaFine->GetText(), unloadReport };
            bool ok;
            if (mode == 1) {
                args << session;
                ok = CallStoredFunction(proc, L("PkInventario"), L("fnPIConsegnatariScarico"), args);
            } else {
                // the unload and the load of a transfer are one transaction
                args << loadArgs(PnlCaricoC, kind, loadReport) << session << L("?");
                ok = CallStoredFunction(proc, L("PkInventario"), L("fnPIConsegnatariTrasf"), args);
            }
            if (ok) {
                done << shown;
                // what a success said is no reason of the next row's refusal
                responder.take();
            } else {
                refuse(responder.take());
                // the failed call left the lock: it goes with the row
                QStringList release { assignment, session };
                CallStoredFunction(proc, L("PkInventario"), L("fnPIConsegnatariRls"), release);
                // Messages from the release are thrown away: the reason for this row is already
                // recorded, and they would otherwise be read as the next row's.
                responder.take();
            }
        }
        d->enableControls();
    }
    // One call for the whole report after the loop, not one per row, and for movable assets
    // outside a transfer.
    if (withReports && kind == 0 && mode != 2 && !loadReport.isEmpty()) {
        QStringList notes { loadReport, session };
        CallStoredFunction(proc, L("PkInventarioBis"), L("fnPIVerbaliScriviNote"), notes);
    }
    // The second number is what was tried: three done and one refused read "3 su 4".
    m_summary = tr("Beni elaborati: %1 su %2.").arg(done.size()).arg(done.size() + refused.size());
    if (!refused.isEmpty())
        m_summary += L("\n") + tr("Non eseguita per:") + L("\n") + refused.join(L("\n"));
    // Comes after the block above has closed; inside it the RunResponder would have gathered this
    // text instead of letting it be shown.
    ShowMsgDlg(windowTitle(), m_summary, refused.isEmpty() ? IconInfo : IconWarning, BtnOk);
    m_ticked.clear();
    if (m_inv->PIVerbali->active())
        m_inv->PIVerbali->refresh();
    // the list as the server has it now, the inputs back to their defaults
    reopen(QString(), {});
    // The inputs are emptied but m_sourceFilter isn't, so the list just reopened still shows what
    // is left with the same custodian, and several runs can follow one another.
    if (mode == 2) {
        resetPanel(PnlScaricoC, true);
        resetPanel(PnlCaricoC, false);
    } else {
        resetPanel(mode == 0 ? PnlCarico : PnlScarico, mode != 0);
    }
    return true;
}

// Derives the buttons from the page and the history, so enterPage calls it last. Cancel and next
// belong to the first page, finish to the pages after it.
void TFormCarScar::enable()
{
    const bool first = WizardPages->currentWidget() == TS1;
    BtnAvanti->setEnabled(first);
    BtnAnnulla->setEnabled(first);
    BtnFine->setEnabled(!first);
    BtnIndietro->setEnabled(!m_history.isEmpty());
}

// Caption and user come with the call but aren't used; the rights decide on transfers and go to
// the status bar.
void TFormCarScar::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    Q_UNUSED(caption);
    Q_UNUSED(user);
    TFormCarScar form(rights);
    if (g_driver) {
        g_driver(form);
        return;
    }
    form.exec();
}

void TFormCarScar::retranslateUi()
{
    RetranslateCaptions(this);
    // Changing an item's text leaves the current index alone, so kindChanged doesn't run and the
    // list, the ticks and the inputs survive a change of language.
    for (Page* p : { &TS2, &TS3 })
        for (int i = 0; i < 5; ++i)
            p->CBTipoBene->setItemText(i, tr(kKinds[i].caption));
    for (Panel* p : { &PnlCarico, &PnlCaricoC })
        if (p->CBSubCons) {
            p->CBSubCons->setItemText(0, tr("No"));
            p->CBSubCons->setItemText(1, tr("Sì"));
        }
    // On the first page the amount label takes the wording for movable assets; kindChanged sets
    // the right one when a list page is entered.
    const int kind = WizardPages && WizardPages->currentWidget() != TS1 ? Kind() : 0;
    for (Panel* panel : { &PnlCarico, &PnlScarico, &PnlScaricoC, &PnlCaricoC })
        panel->LbQta->setText(kind == 0 ? tr("Quantità") : tr("Perc. di App."));
}

void TFormCarScar::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, which lets an open dialog
    // change language. The base class still gets the event afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void RegisterCustodyForms()
{
    // Ties the command name to the static ShowForm. Each call builds a new form, so what lasts
    // from one opening to the next is kept in the variables at the top of the code.
    RegisterMenuForm("TFormCarScar.ShowForm", &TFormCarScar::ShowForm);
}

} // namespace corvan::inventory
