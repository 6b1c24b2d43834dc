/*
 * Runs a modal wizard that lists, generates and prints the closing or opening entries of an
 * accounting year. The first page picks the year and the kind of entries; moving on to the closing
 * or opening page makes pagesChange bind that year and open the page's master-detail queries,
 * which feed the trees. The generate buttons call a stored function in the database and then
 * reload the lists, while the print buttons load their own pair of scratch queries from a table of
 * print specifications. The year label of each page links these steps: pagesChange writes it, and
 * generation and printing read the year back from it. Data sources have to exist before the trees
 * are built, and masters are opened before their details.
 */
#include "economic/journal/FrmGenScritture.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/RightsPanel.h"
#include "economic/DMEconomica.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::economic {

using controls::TCVDBTreeView;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// the two pages' bars: the rights and the user, no mode
const table::TRightsBarLayout GenScrittureBar{.rightsWidth = 220, .userWidth = 0, .modePanel = QString(), .rightsPanel = QStringLiteral("Diritti")};
const QString kPkEcon = QStringLiteral("pkEcon");

// When set, this runs in place of the modal loop in ShowForm. Empty means the dialog is executed
// normally.
TFormGenScritture::Driver g_driver;

// The lines of a generated entry, as every tree and print of the form shows them.
const char* const kLinesSql = "SELECT * FROM VWFRMCERIGHESCRIT WHERE IDPRIMANOTA = :IDPRIMANOTA ORDER BY NUMELEM";

// One row describes one printout. PreparaStampa turns it into the SQL, parameters and template of
// a run, and buildData borrows three of the SELECTs so that a tree and its printout read the same
// rows.
struct PrintSpec {
    const char* main;
    // True binds the year before the one shown on the page: with 2024 on the label the query gets
    // 2023.
    bool previousYear;
    // True when the printout has a detail band of entry lines, read through QueryTmp2 and linked
    // on IDPRIMANOTA. The main SELECT must then return that column.
    bool withLines;
    const char* templateName;
    const char* language; // the main data's language column, if any
};
// by TFormGenScritture::PrintKind; the year is bound, never spelled into the text
const PrintSpec kPrints[] = {
    {"SELECT * FROM VWFRMCESCRITCHIUSFIN WHERE ESER = :ESER ORDER BY FASEBILFIN, ID", false, false, "RptScrittChiusFin.rtm", nullptr},
    {"SELECT v.ESER, v.MASTRO, v.CONTO, c.DESCONTO, v.IMPDARE, v.IMPAVERE FROM VWFRMCESCRITCHIUSINV v "
     "LEFT JOIN VWPRNCFCONTICONTABECONOMICA c ON c.MASTRO = v.MASTRO AND c.CONTO = v.CONTO WHERE v.ESER = :ESER ORDER BY v.MASTRO, v.CONTO",
     false, false, "RptScrittChiusInv.rtm", "DESCONTO"},
    {"SELECT * FROM VWFRMCESCRITGENFIN WHERE ESER = :ESER ORDER BY FASEBILFIN, ID", false, true, "RptScrittGenFin.rtm", nullptr},
    {"SELECT * FROM VWFRMCESCRITGENINV WHERE ESER = :ESER ORDER BY NUMREG", false, true, "RptScrittGenInv.rtm", "DESFASEBILFIN"},
    {"SELECT DISTINCT ESER, FASEBILFIN, TIPOMOV, NUM, DTAMOV, IMPMOV, DTAINIZIO, DTAFINE, IDPRIMANOTA, NUMREG FROM VWFRMCESCRITAPERTFIN "
     "WHERE ESER = :ESER ORDER BY NUMREG",
     true, true, "RptScrittApert.rtm", nullptr},
    {"SELECT * FROM VWFRMCESCRITGENAPERT WHERE ESER = :ESER ORDER BY NUMREG", false, true, "RptScrittApertGen.rtm", "DESFASEBILFIN"},
};

// Types are set by column name on each query that buildData creates, whether or not its SELECT
// returns all of these names. The two scratch queries get them while they still have no SQL, and
// PreparaStampa does not set them again, so a new amount or date column in a print belongs in
// these lists.
void TypeColumns(TCVOraQuery* q)
{
    for (const char* f : {"IMPMOV", "IMPORTODARE", "IMPORTOAVERE", "IMPDARE", "IMPAVERE"})
        q->setColumnType(L(f), FieldType::Amount);
    for (const char* f : {"DTAMOV", "DTAINIZIO", "DTAFINE", "DATAREG"})
        q->setColumnType(L(f), FieldType::Date);
}

QPushButton* Button(QWidget* parent, QBoxLayout* row, const char* name, const char* caption, const char* hint, TrFunction tr)
{
    auto* b = TrCaption(new QPushButton(parent), caption, tr);
    b->setObjectName(L(name));
    // A null hint leaves the button without a tooltip, as for the buttons of the bottom bar.
    if (hint)
        TrCaption(b, hint, tr, CaptionRole::ToolTip);
    row->addWidget(b);
    return b;
}

// A titled panel with its tree above a row of buttons.
TCVDBTreeView* Panel(QWidget* parent, QBoxLayout* layout, const char* name, const char* title, TrFunction tr, QHBoxLayout** buttons)
{
    // The caller gets a fresh button row through the out parameter at each call, so buildUi can
    // reuse one variable, provided it adds a panel's buttons before it creates the next panel. The
    // stretch put in first keeps the buttons at the right edge.
    auto* box = TrCaption(new QGroupBox(parent), title, tr);
    layout->addWidget(box, 1);
    auto* v = new QVBoxLayout(box);
    auto* tree = new TCVDBTreeView(box);
    tree->setObjectName(L(name));
    v->addWidget(tree, 1);
    *buttons = new QHBoxLayout;
    (*buttons)->addStretch(1);
    v->addLayout(*buttons);
    return tree;
}

QString Caption(const char* text) { return controls::TreeCaption(text); }

} // namespace

// Hands back the previous driver, so a caller can put it back afterwards. Passing an empty one
// restores the normal modal run.
TFormGenScritture::Driver TFormGenScritture::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormGenScritture::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Declared before the form, hence destroyed after it: the form's queries run on this module's
    // session and are closed in the form's destructor.
    auto dm = std::make_unique<TDMEconomica>();
    TFormGenScritture form(dm.get(), caption, user, rights);
    // Called explicitly before either branch, so a driver finds the same state as a user: first
    // page shown, years loaded, a year proposed where possible.
    form.FormShow();
    if (g_driver)
        g_driver(form);
    else
        form.exec();
}

TFormGenScritture::TFormGenScritture(TDMEconomica* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_caption(caption), m_user(user), m_rights(rights)
{
    setObjectName(L("FormGenScritture"));
    setWindowTitle(caption);
    // Must precede buildUi, which hands the data sources created here to the trees.
    buildData();
    buildUi();
    for (controls::TCVStatusBar* bar : {StatusBar, StatusBar1})
        table::ShowRightsAndUser(bar, rights, user);
    retranslateUi();
}

// Closes the queries while they still exist; as children of the form they are deleted only later,
// by the QObject base destructor.
TFormGenScritture::~TFormGenScritture() { closeData(); }

void TFormGenScritture::closeData()
{
    // Both done and the destructor come through here, so the flag turns the second call into a
    // no-op.
    if (m_closed)
        return;
    m_closed = true;
    for (TCVOraQuery* q : closingSets() + openingSets() + QList<TCVOraQuery*>{QueryTmp2, QueryTmp1})
        q->close();
}

// Creates the queries with their data sources but opens none of them. Unlinked queries get :ESER
// later from pagesChange; linked ones take their parameters by name from the current row of their
// master, so a master's SELECT has to return each column its detail names as a parameter.
void TFormGenScritture::buildData()
{
    TCVOraSession* session = m_dm->Session();
    // a language column must be one the query returns: a body of several languages refuses to open otherwise
    const auto query = [&](const char* name, const QString& sql, TDataSource** source, TDataSource* master, const char* key,
                           const char* language = nullptr) {
        // Owned by the form through the Qt parent, as is the data source made for it below.
        auto* q = new TCVOraQuery(session, sql, this);
        q->setObjectName(L(name));
        q->setKeyFields(L(key));
        if (language)
            q->setMultiLanguageFields({L(language)});
        TypeColumns(q);
        if (master)
            q->setMasterSource(master);
        *source = new TDataSource(q, this);
        return q;
    };
    // Top level of the financial trees: DISTINCT reduces the view to one row per phase and
    // movement type. ESER and TIPOMOV are selected because the entries query below needs both from
    // its master.
    const auto kinds = [](const char* view) {
        return L("SELECT DISTINCT FASEBILFIN, ESER, TIPOMOV FROM %1 WHERE ESER = :ESER ORDER BY FASEBILFIN").arg(L(view));
    };
    const auto entries = [](const char* view) { return L("SELECT * FROM %1 WHERE ESER = :ESER AND TIPOMOV = :TIPOMOV ORDER BY ID").arg(L(view)); };
    CETipoMovChius = query("CETipoMovChius", kinds("VWFRMCESCRITCHIUSFIN"), &DSTipoMovChius, nullptr, "FASEBILFIN");
    CESCRITCHIUS = query("CESCRITCHIUS", entries("VWFRMCESCRITCHIUSFIN"), &DSSCRITCHIUS, DSTipoMovChius, "ID");
    CETipoMovGen = query("CETipoMovGen", kinds("VWFRMCESCRITGENFIN"), &DSTipoMovGen, nullptr, "FASEBILFIN");
    CESCRITGEN = query("CESCRITGEN", entries("VWFRMCESCRITGENFIN"), &DSSCRITGEN, DSTipoMovGen, "ID");
    CERIGHEPRINOT = query("CERIGHEPRINOT", L(kLinesSql), &DSRIGHEPRINOT, DSSCRITGEN, "IDRIGHEPRINOT", "DESCONTO");
    // Uses the print's own SELECT and language column, so changing that row of kPrints changes
    // this tree as well. The same holds for CEScritGenInv and CEScritGenApert.
    CEScritChiusInv = query("CEScritChiusInv", L(kPrints[ChiusInv].main), &DSScritChiusInv, nullptr, "MASTRO;CONTO", kPrints[ChiusInv].language);
    CEScritGenInv = query("CEScritGenInv", L(kPrints[GenInv].main), &DSScritGenInv, nullptr, "IDPRIMANOTA", kPrints[GenInv].language);
    CERIGHEPRINOTInv = query("CERIGHEPRINOTInv", L(kLinesSql), &DSRIGHEPRINOTInv, DSScritGenInv, "IDRIGHEPRINOT", "DESCONTO");
    CETipoMovApert = query("CETipoMovApert", kinds("VWFRMCESCRITAPERTFIN"), &DSTipoMovApert, nullptr, "FASEBILFIN");
    // The view repeats an entry for each of its lines, as the lines query below shows by reading
    // the same view, so DISTINCT folds them back into one row per entry. Adding a line-level
    // column here would bring the repetition back.
    CEScritApert = query("CEScritApert",
                         L("SELECT DISTINCT FASEBILFIN, ESER, NUM, DTAMOV, IMPMOV, DTAINIZIO, DTAFINE, IDPRIMANOTA, NUMREG FROM VWFRMCESCRITAPERTFIN "
                           "WHERE ESER = :ESER AND FASEBILFIN = :FASEBILFIN ORDER BY NUMREG"),
                         &DSScritApert, DSTipoMovApert, "IDPRIMANOTA");
    // These lines come from the opening view itself and not from kLinesSql, which is why
    // PreparaStampa singles out Apert when it picks the detail SQL.
    CERighePriNotApert = query("CERighePriNotApert", L("SELECT * FROM VWFRMCESCRITAPERTFIN WHERE IDPRIMANOTA = :IDPRIMANOTA ORDER BY NUMELEM"),
                               &DSRIGHEPRINOTApert, DSScritApert, "IDRIGHEPRINOT", "DESCONTO");
    CEScritGenApert = query("CEScritGenApert", L(kPrints[ApertGen].main), &DSScritGenApert, nullptr, "IDPRIMANOTA", kPrints[ApertGen].language);
    CERIGPRINOTGenApert = query("CERIGPRINOTGenApert", L(kLinesSql), &DSRIGPRINOTGenApert, DSScritGenApert, "IDRIGHEPRINOT", "DESCONTO");
    // Scratch pair for printing: both stay without SQL until PreparaStampa fills them in. The
    // language column of QueryTmp2 can be fixed here because it only ever receives line queries
    // that declare DESCONTO too.
    QueryTmp1 = query("QueryTmp1", QString(), &DSQueryTmp1, nullptr, "");
    QueryTmp2 = query("QueryTmp2", QString(), &DSQueryTmp2, nullptr, "", "DESCONTO");
}

void TFormGenScritture::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName(L("PageControl1"));
    outer->addWidget(PageControl1, 1);

    // the choice
    TSP1 = new QWidget(PageControl1);
    TSP1->setObjectName(L("TSP1"));
    auto* p1 = new QVBoxLayout(TSP1);
    p1->addWidget(TrCaption(new QLabel(TSP1), QT_TR_NOOP("Selezionare l'Esercizio di riferimento e la Tipologia delle scritture"), tr));
    auto* yearBox = TrCaption(new QGroupBox(TSP1), QT_TR_NOOP("Esercizio"), tr);
    auto* yl = new QHBoxLayout(yearBox);
    CBEser = new controls::TCVDBLookupCombo(yearBox);
    CBEser->setObjectName(L("CBEser"));
    CBEser->SetLookupTable(m_dm->DSAnno);
    CBEser->SetLookupField(L("ESER"));
    CBEser->SetSelected({L("ESER\t6\tEsercizio")});
    CBEser->SetMandatory(true);
    yl->addWidget(CBEser);
    yl->addStretch(1);
    p1->addWidget(yearBox);
    RGTipoScritture = TrCaption(new controls::TCVRadioGroup(TSP1), QT_TR_NOOP("Tipologia scritture"), tr);
    RGTipoScritture->setObjectName(L("RGTipoScritture"));
    // The order is relied on elsewhere: BtnNextClick takes index 1 as closing, and retranslateUi
    // rewrites the two texts by the same positions.
    RGTipoScritture->SetItems({tr("Scritture Apertura"), tr("Scritture Chiusura")});
    RGTipoScritture->SetItemIndex(0);
    p1->addWidget(RGTipoScritture);
    FrmFramLang1 = new forms::TFrmFramLang(TSP1);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    p1->addWidget(FrmFramLang1);
    p1->addStretch(1);
    PageControl1->addWidget(TSP1);

    // Builds the year line at the top of a result page and returns the value label through the out
    // parameter. It starts empty and is filled by pagesChange.
    const auto yearRow = [this](QWidget* page, QBoxLayout* layout, QLabel** label, const char* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Esercizio :"), tr));
        *label = new QLabel(page);
        (*label)->setObjectName(L(name));
        row->addWidget(*label);
        row->addStretch(1);
        layout->addLayout(row);
    };

    // the closing
    TSP2 = new QWidget(PageControl1);
    TSP2->setObjectName(L("TSP2"));
    auto* p2 = new QVBoxLayout(TSP2);
    yearRow(TSP2, p2, &LbEser, "LbEser");
    PageControl = new QTabWidget(TSP2);
    PageControl->setObjectName(L("PageControl"));
    p2->addWidget(PageControl, 1);
    TS1 = new QWidget(PageControl);
    TS1->setObjectName(L("TS1"));
    auto* t1 = new QVBoxLayout(TS1);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    const char* closeHint = QT_TR_NOOP("Genera scritture di chiusura per l'esercizio selezionato");
    const char* listHint = QT_TR_NOOP("Stampa elenco");
    SpeedButton3 = Button(TS1, top, "SpeedButton3", QT_TR_NOOP("Genera Scritture"), closeHint, tr);
    t1->addLayout(top);
    auto* panels1 = new QHBoxLayout;
    t1->addLayout(panels1, 1);
    // Reassigned by each Panel call below, so it always refers to the panel created last.
    QHBoxLayout* row = nullptr;
    TreeChiusFin = Panel(TS1, panels1, "TreeChiusFin", QT_TR_NOOP("FINANZIARIA"), tr, &row);
    BtnGenerFin = Button(TS1, row, "BtnGenerFin", QT_TR_NOOP("Genera Scritture"), closeHint, tr);
    BtnStampaChiusFin = Button(TS1, row, "BtnStampaChiusFin", QT_TR_NOOP("Stampa"), listHint, tr);
    TreeChiusInv = Panel(TS1, panels1, "TreeChiusInv", QT_TR_NOOP("PATRIMONIO E INVENTARI"), tr, &row);
    BtnGeneraInv = Button(TS1, row, "BtnGeneraInv", QT_TR_NOOP("Genera Scritture"), closeHint, tr);
    BtnStampaChiusInv = Button(TS1, row, "BtnStampaChiusInv", QT_TR_NOOP("Stampa"), listHint, tr);
    PageControl->addTab(TS1, QString());
    TrCaption(TS1, QT_TR_NOOP("Da generare"), tr, CaptionRole::TabTitle);
    TS2 = new QWidget(PageControl);
    TS2->setObjectName(L("TS2"));
    auto* panels2 = new QHBoxLayout(TS2);
    TreeGenFin = Panel(TS2, panels2, "TreeGenFin", QT_TR_NOOP("FINANZIARIA"), tr, &row);
    BtnStampaGenFin = Button(TS2, row, "BtnStampaGenFin", QT_TR_NOOP("Stampa"), listHint, tr);
    TreeGenInv = Panel(TS2, panels2, "TreeGenInv", QT_TR_NOOP("PATRIMONIO E INVENTARI"), tr, &row);
    BtnStampaGenInv = Button(TS2, row, "BtnStampaGenInv", QT_TR_NOOP("Stampa"), listHint, tr);
    PageControl->addTab(TS2, QString());
    TrCaption(TS2, QT_TR_NOOP("Generati"), tr, CaptionRole::TabTitle);
    StatusBar = table::NewRightsStatusBar(TSP2, GenScrittureBar);
    p2->addWidget(StatusBar);
    PageControl1->addWidget(TSP2);

    // the opening
    TSP3 = new QWidget(PageControl1);
    TSP3->setObjectName(L("TSP3"));
    auto* p3 = new QVBoxLayout(TSP3);
    yearRow(TSP3, p3, &LbEserGen, "LbEserGen");
    auto* panels3 = new QHBoxLayout;
    p3->addLayout(panels3, 1);
    TreeApert = Panel(TSP3, panels3, "TreeApert", QT_TR_NOOP("Scritture Chiusura di Partenza"), tr, &row);
    BtnGenerApert = Button(TSP3, row, "BtnGenerApert", QT_TR_NOOP("Genera Scritture"),
                           QT_TR_NOOP("Genera scritture di Apertura per l'esercizio selezionato"), tr);
    SpeedButton2 = Button(TSP3, row, "SpeedButton2", QT_TR_NOOP("Stampa"), listHint, tr);
    TreeApertGen = Panel(TSP3, panels3, "TreeApertGen", QT_TR_NOOP("Scritture di Apertura Generate"), tr, &row);
    SpeedButton5 = Button(TSP3, row, "SpeedButton5", QT_TR_NOOP("Stampa"), listHint, tr);
    StatusBar1 = table::NewRightsStatusBar(TSP3, GenScrittureBar, L("StatusBar1"));
    p3->addWidget(StatusBar1);
    PageControl1->addWidget(TSP3);

    // the trees: kind, entry (or account), lines
    const QStringList kind{L("TIPOMOV")};
    // Tree columns are flat lists in which a caption precedes the field it labels; a field without
    // one, such as DESCONTO in the lines, simply follows the previous column.
    const QStringList movement{Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Numero:")), L("NUM"),
                               Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "del:")), L("DTAMOV"),
                               Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Importo:")), L("IMPMOV"),
                               Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Data Inizio:")), L("DTAINIZIO"),
                               Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Data Fine:")), L("DTAFINE")};
    const QStringList lines{Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Mastro:")), L("MASTRO"),
                            Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Conto:")), L("CONTO"), L("DESCONTO"),
                            Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Imp. Dare:")), L("IMPORTODARE"),
                            Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Imp. Avere:")), L("IMPORTOAVERE")};
    const QStringList generated{L("DESFASEBILFIN"), Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Num. Reg.:")), L("NUMREG")};
    // The first source is the root and each AddLevel goes one step deeper, so the levels must
    // follow the master links set in buildData: kind, then entry, then lines.
    TreeChiusFin->SetDataSource(DSTipoMovChius, kind);
    TreeChiusFin->AddLevel(DSSCRITCHIUS, movement);
    TreeChiusInv->SetDataSource(DSScritChiusInv, {Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Mastro:")), L("MASTRO"),
                                                  Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Conto:")), L("CONTO"), L("DESCONTO"),
                                                  Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Importo Dare:")), L("IMPDARE"),
                                                  Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Importo Avere:")), L("IMPAVERE")});
    TreeGenFin->SetDataSource(DSTipoMovGen, kind);
    TreeGenFin->AddLevel(DSSCRITGEN, movement);
    TreeGenFin->AddLevel(DSRIGHEPRINOT, lines);
    TreeGenInv->SetDataSource(DSScritGenInv, generated);
    TreeGenInv->AddLevel(DSRIGHEPRINOTInv, lines);
    TreeApert->SetDataSource(DSTipoMovApert, kind);
    TreeApert->AddLevel(DSScritApert, movement);
    TreeApert->AddLevel(DSRIGHEPRINOTApert, lines);
    TreeApertGen->SetDataSource(DSScritGenApert, {Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Numero:")), L("NUMREG"),
                                                  Caption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "del:")), L("DATAREG")});
    TreeApertGen->AddLevel(DSRIGPRINOTGenApert, lines);

    // the bottom bar
    auto* bar = new QHBoxLayout;
    outer->addLayout(bar);
    BtnInfo = Button(this, bar, "BtnInfo", QT_TR_NOOP("I&nformazioni"), nullptr, tr);
    bar->addStretch(1);
    BtnPrior = Button(this, bar, "BtnPrior", QT_TR_NOOP("< &Indietro"), nullptr, tr);
    BtnNext = Button(this, bar, "BtnNext", QT_TR_NOOP("&Avanti >"), nullptr, tr);
    BtnFine = Button(this, bar, "BtnFine", QT_TR_NOOP("&Fine"), nullptr, tr);

    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { BtnPriorClick(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { accept(); });
    connect(CBEser, &controls::TCVDBLookupCombo::OnChange, this, [this] { updateButtons(); });
    // Two buttons start the same financial closing, the one above the panels and the one under the
    // financial tree. Only BtnGeneraInv runs the inventory one.
    for (QPushButton* b : {BtnGenerFin, SpeedButton3})
        connect(b, &QPushButton::clicked, this, [this] { GeneraChiusura(true); });
    connect(BtnGeneraInv, &QPushButton::clicked, this, [this] { GeneraChiusura(false); });
    connect(BtnGenerApert, &QPushButton::clicked, this, [this] { GeneraApertura(); });
    const std::pair<QPushButton*, PrintKind> prints[] = {{BtnStampaChiusFin, ChiusFin}, {BtnStampaChiusInv, ChiusInv},
                                                         {BtnStampaGenFin, GenFin},     {BtnStampaGenInv, GenInv},
                                                         {SpeedButton2, Apert},         {SpeedButton5, ApertGen}};
    // Each handler copies its kind into the capture, because the loop's binding is gone by the
    // time a button is clicked.
    for (const auto& [button, kind] : prints)
        connect(button, &QPushButton::clicked, this, [this, k = kind] { Stampa(k); });
}

void TFormGenScritture::retranslateUi()
{
    RetranslateCaptions(this);
    // The radio texts were passed to SetItems as ready translated strings, so they are set again
    // here one by one.
    if (RGTipoScritture)
        for (int i = 0; i < 2; ++i)
            RGTipoScritture->ItemButton(i)->setText(i == 0 ? tr("Scritture Apertura") : tr("Scritture Chiusura"));
}

void TFormGenScritture::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormGenScritture::FormShow()
{
    PageControl1->setCurrentWidget(TSP1);
    table::OpenSafe(m_dm->CFAnno, m_caption);
    // the year after the last one closed
    bool ok = false;
    // Proposes the next year: an option of "2023" selects 2024. If DMMain is null, or the option
    // is empty or not a number, the conversion fails and no year is preselected.
    const int closed = (DMMain ? DMMain->OptionText(L("ESERCONSCHIUSO")) : QString()).trimmed().toInt(&ok);
    if (ok)
        CBEser->SetLookupValue(QString::number(closed + 1));
    forms::HideWaitFrame();
    updateButtons();
}

QWidget* TFormGenScritture::CurrentPage() const { return PageControl1->currentWidget(); }

QString TFormGenScritture::Year() const { return CBEser->LookupValue().trimmed(); }

// Next works only on the first page and only with a year chosen; Back works on the other pages. It
// has to run after every page change and every change of the year, because BtnNextClick trusts the
// enabled state.
void TFormGenScritture::updateButtons()
{
    const bool first = CurrentPage() == TSP1;
    BtnNext->setEnabled(first && !Year().isEmpty());
    BtnPrior->setEnabled(!first);
    BtnFine->setEnabled(true);
}

void TFormGenScritture::BtnNextClick()
{
    // A disabled button sends no click, so this matters for direct calls, which are thus held to
    // the same condition.
    if (!BtnNext->isEnabled())
        return;
    m_history.append(CurrentPage());
    // Any index other than 1 leads to the opening page, including the case of no selection.
    PageControl1->setCurrentWidget(RGTipoScritture->ItemIndex() == 1 ? TSP2 : TSP3);
    pagesChange();
}

void TFormGenScritture::BtnPriorClick()
{
    if (m_history.isEmpty())
        return;
    // Going back to the first page only refreshes the buttons; the open queries stay as they are
    // and are closed and rebound when a result page is entered again.
    PageControl1->setCurrentWidget(m_history.takeLast());
    pagesChange();
}

QList<TCVOraQuery*> TFormGenScritture::closingSets() const
{
    // Masters stand before their details, because pagesChange opens the queries in this order and
    // a detail needs its master's current row. Keep that order when adding a query.
    return {CETipoMovChius, CESCRITCHIUS, CETipoMovGen, CESCRITGEN, CERIGHEPRINOT, CEScritChiusInv, CEScritGenInv, CERIGHEPRINOTInv};
}

QList<TCVOraQuery*> TFormGenScritture::openingSets() const
{
    // Masters come first here too, for the same reason.
    return {CETipoMovApert, CEScritApert, CERighePriNotApert, CEScritGenApert, CERIGPRINOTGenApert};
}

// Loads the page just entered. Each entry closes and reopens the page's whole set, so a different
// year chosen on the first page takes effect without further steps.
void TFormGenScritture::pagesChange()
{
    const QString year = Year();
    const qint64 y = year.toLongLong();
    if (CurrentPage() == TSP2) {
        // More than display: GeneraChiusura and PreparaStampa read the year back from this label,
        // so it must hold the bare year and no added text.
        LbEser->setText(year);
        if (!year.isEmpty()) {
            for (TCVOraQuery* q : closingSets())
                q->close();
            // Only the four unlinked queries are bound by hand; the other four follow their
            // masters.
            for (TCVOraQuery* q : {CETipoMovChius, CETipoMovGen, CEScritChiusInv, CEScritGenInv})
                q->paramByName(L("ESER")).setAsInteger(y);
            for (TCVOraQuery* q : closingSets())
                table::OpenSafe(q, m_caption);
        }
    } else if (CurrentPage() == TSP3) {
        LbEserGen->setText(year);
        if (!year.isEmpty()) {
            for (TCVOraQuery* q : openingSets())
                q->close();
            // the closings it starts from are the year before's
            CETipoMovApert->paramByName(L("ESER")).setAsInteger(y - 1);
            CEScritGenApert->paramByName(L("ESER")).setAsInteger(y);
            for (TCVOraQuery* q : openingSets())
                table::OpenSafe(q, m_caption);
        }
    }
    updateButtons();
}

// Generates the financial closing when the flag is true, otherwise the inventory one. False covers
// an empty list, a refused confirmation and a failed call alike.
bool TFormGenScritture::GeneraChiusura(bool financial)
{
    TCVOraQuery* source = financial ? CESCRITCHIUS : CEScritChiusInv;
    if (!source->active() || source->isEmpty())
        return false;
    if (ShowMsgDlg(m_caption, tr("Sicuro di voler procedere?"), IconInfo, BtnAnnulla | BtnOk) != ResultOk)
        return false;
    // Paints at once, without waiting for the event loop, which gets no turn during the database
    // call that follows.
    repaint();
    QStringList args{LbEser->text(), financial ? L("F") : L("I"), GetSessionCode()};
    const bool ok = CallStoredFunction(m_dm->Proc(), kPkEcon, L("fnScritChiusura"), args);
    // the lists show what the server left, whatever it answered
    const QList<TCVOraQuery*> lists = financial ? QList<TCVOraQuery*>{CETipoMovChius, CESCRITCHIUS, CETipoMovGen, CESCRITGEN, CERIGHEPRINOT}
                                                : QList<TCVOraQuery*>{CEScritChiusInv, CEScritGenInv, CERIGHEPRINOTInv};
    for (TCVOraQuery* q : lists)
        table::RefreshKeep(q, m_caption);
    forms::HideWaitFrame();
    // The generated tab comes forward even when the call failed; only the confirmation message
    // depends on success.
    PageControl->setCurrentWidget(TS2);
    if (ok) {
        TCVOraQuery* made = financial ? CESCRITGEN : CEScritGenInv;
        ShowMsgDlg(m_caption, tr("Scritture di chiusura dell'esercizio %1 generate. Registrazioni: %2.").arg(LbEser->text()).arg(made->recordCount()),
                   IconInfo, BtnOk);
    }
    return ok;
}

bool TFormGenScritture::GeneraApertura()
{
    // Tests the deepest level of the starting tree, so at least one closing line must be loaded
    // under the current entry.
    if (!CERighePriNotApert->active() || CERighePriNotApert->isEmpty())
        return false;
    if (ShowMsgDlg(m_caption, tr("Eventuali scritture di Apertura generate verranno sovrascritte. Sicuro di voler procedere?"), IconInfo,
                   BtnAnnulla | BtnOk)
        != ResultOk)
        return false;
    repaint();
    // Passes the opening year itself, for example 2024, although the starting tree lists the
    // closings of 2023.
    QStringList args{LbEserGen->text(), GetSessionCode()};
    const bool ok = CallStoredFunction(m_dm->Proc(), kPkEcon, L("fnScritApertura"), args);
    // the lines of the entries replaced went with them
    CEScritGenApert->close();
    CERIGPRINOTGenApert->close();
    // Entries before lines, since the line query takes IDPRIMANOTA from the current entry.
    table::OpenSafe(CEScritGenApert, m_caption);
    table::OpenSafe(CERIGPRINOTGenApert, m_caption);
    forms::HideWaitFrame();
    if (ok)
        ShowMsgDlg(m_caption,
                   tr("Scritture di apertura dell'esercizio %1 generate. Registrazioni: %2.").arg(LbEserGen->text()).arg(CEScritGenApert->recordCount()),
                   IconInfo, BtnOk);
    return ok;
}

// Builds the report document without showing it. The result is null when the page has no year yet,
// a query does not open, the template does not load or the run fails; only a failed run is
// reported by this method itself.
std::shared_ptr<report::Document> TFormGenScritture::PreparaStampa(PrintKind kind)
{
    const PrintSpec& spec = kPrints[kind];
    // The comparison relies on Apert and ApertGen being the last two kinds. A new closing print
    // must therefore go before Apert, both in the enumeration and in kPrints.
    const QString year = (kind >= Apert ? LbEserGen : LbEser)->text().trimmed();
    if (year.isEmpty())
        return nullptr;
    QueryTmp2->close();
    QueryTmp1->close();
    QueryTmp1->setSql(L(spec.main));
    // Set on every run, even to an empty list, because the query is shared: after an inventory
    // closing print DESCONTO would otherwise stay set for a SELECT that may not return it.
    QueryTmp1->setMultiLanguageFields(spec.language ? QStringList{L(spec.language)} : QStringList());
    QueryTmp1->paramByName(L("ESER")).setAsInteger(year.toLongLong() - (spec.previousYear ? 1 : 0));
    // Unlinked while its SQL is replaced, and linked again only if the print has lines. The text
    // itself is copied from the tree's line query, so print and tree stay in step.
    QueryTmp2->setMasterSource(nullptr);
    QueryTmp2->setSql(spec.withLines ? (kind == Apert ? CERighePriNotApert : CERIGHEPRINOT)->sql() : QString());
    if (spec.withLines)
        QueryTmp2->setMasterSource(DSQueryTmp1);
    // The main query opens first so that the lines have a master row; without lines the second
    // query is left closed.
    if (!table::OpenSafe(QueryTmp1, m_caption) || (spec.withLines && !table::OpenSafe(QueryTmp2, m_caption)))
        return nullptr;
    const QChar language = print::PrintLanguageOf(FrmFramLang1);
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L(spec.templateName), language, false);
    if (!t)
        return nullptr;
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    // The template's components are looked up by name, and one that lacks a label or the emblem is
    // printed without it.
    if (auto* c = t->component(L("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    // Shows the year of the page, also for the Apert print, whose rows belong to the year before.
    if (auto* c = t->component(L("LblEsercizio")))
        c->text = year;
    if (auto* c = t->component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    print::ApplicaFormatoValuta(*t);
    // Declared ahead of the runner, so both pipelines outlive it. The detail one is handed over
    // only when the print has lines.
    report::DataSetPipeline main(L("DBPipe1"), QueryTmp1), detail(L("DBPipe2"), QueryTmp2);
    report::ReportRunner runner(t);
    runner.setPipeline(&main);
    if (spec.withLines)
        runner.setPipeline(&detail);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(m_caption, r.error, IconError, BtnOk);
        return nullptr;
    }
    return r.document;
}

bool TFormGenScritture::Stampa(PrintKind kind)
{
    std::shared_ptr<report::Document> doc = PreparaStampa(kind);
    // A null document gives false and opens no preview.
    return doc && report::showPreview(doc, this);
}

// Qt's accept, reject and window close all end up here, so the queries are closed whichever way
// the dialog is left.
void TFormGenScritture::done(int result)
{
    closeData();
    QDialog::done(result);
}

void RegisterClosingForms()
{
    // The dialog is modal, so with no driver set the command returns, with an empty value, only
    // after the user has closed it.
    CommandDispatcher::instance().RegisterShowForm(L("TFormGenScritture.ShowForm"), [](const ShowFormArgs& a) {
        TFormGenScritture::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::economic
