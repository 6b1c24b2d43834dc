/*
 * Runs a dialog of four pages that prepares a stability pact for a year and quarter, or reprints
 * one already consolidated. From TS0 the path goes either to TS1 and TS2, where a run is started,
 * completed by hand, computed and consolidated, or to TS3, where a consolidated pact is printed or
 * cancelled. The run's rows are kept by stored functions of pkPattoStab under the session code,
 * and the grid is read back from them after each step. The items of the chosen annexes are locked
 * before the run starts and have to be released on leaving TS2. m_searching, m_computed and
 * m_consolidated hold the state, and aggiornaControlli turns them and the page into enabled
 * buttons, so it has to follow a change of any of them.
 */
#include "final_accounts/pact/FrmPattoStab.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CommandBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/RightsPanel.h"
#include "expressions/ExprErrors.h"
#include "final_accounts/pact/DMPattoStabilita.h"
#include "final_accounts/pact/FrmGestPatStab.h"
#include "final_accounts/pact/FrmStampaPattoStab.h"
#include "final_accounts/pact/FrmVociPatStab.h"
#include "final_accounts/pact/PactEvaluation.h"
#include "final_accounts/pact/PactRules.h"
#include "final_accounts/pact/PactStatus.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"
#include "values/Amount.h"
#include "values/Formats.h"
#include "values/MultiLang.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBox>
#include <QVBoxLayout>

namespace corvan::final_accounts::pact {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The values go to the placeholders by position, in the order of the list. The query comes back
// executed but not yet on a row, so the caller has to call next() before value(); a statement that
// fails gives no row, just like an empty result.
QSqlQuery Read(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(budget::BudgetSession()->database());
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    return q;
}

// The argument list is a copy, so the braced lists of the callers can be passed straight in and
// whatever the call may write into it is dropped. Callers that need only success or failure use
// this one.
bool Call(const char* function, QStringList args)
{
    return CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), L(function), args);
}

// These are the indexes of the pages in PageControl, compared directly with currentIndex(). The
// constructor has to add the pages in this same order.
enum Page { TS0, TS1, TS2, TS3 };

// The title pages' picture of the program's folder; the one the program ships when the folder has
// none of its own, and an empty frame when neither is there.
QLabel* TitlePicture(QWidget* page, const char* name)
{
    auto* image = new QLabel(page);
    image->setObjectName(L(name));
    image->setFixedSize(180, 330);
    // A picture of any size is stretched to the fixed frame, without keeping its proportions.
    image->setScaledContents(true);
    image->setFrameShape(QFrame::StyledPanel);
    // The first file that both exists and loads wins. A bmp that is found but can't be read
    // doesn't end the search: the jpg is still tried.
    for (const char* file : { "Immagini/AutoComposizione.bmp", "Immagini/AutoComposizione.jpg" }) {
        const QString path = print::FindProgramFile(L(file));
        if (QPixmap picture; !path.isEmpty() && picture.load(path)) {
            image->setPixmap(picture);
            break;
        }
    }
    return image;
}

} // namespace

// Builds the pages in the order of Page, then connects the signals, and only then sets texts and
// button states, because retranslateUi and aggiornaControlli use widgets of every page. The year
// list stays empty until the first showEvent, and the lists of TS3 until loadFrozen.
TFormPattoStab::TFormPattoStab(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormPattoStab"));
    m_dm = TDMPattoStabilita::For(this);
    // it closes only through its buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(L("PageControl"));
    root->addWidget(PageControl, 1);

    // TS0: print or reprint
    auto* ts0 = new QWidget(PageControl);
    ts0->setObjectName(L("TS0"));
    auto* row0 = new QHBoxLayout(ts0);
    Image0 = TitlePicture(ts0, "Image0");
    row0->addWidget(Image0, 0, Qt::AlignTop);
    auto* l0 = new QVBoxLayout;
    row0->addLayout(l0, 1);
    m_title0 = new QLabel(ts0);
    QFont big = m_title0->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_title0->setFont(big);
    m_choice = new QLabel(ts0);
    RbStampa = new QRadioButton(ts0);
    RbStampa->setObjectName(L("RbStampa"));
    RbStampa->setChecked(true);
    RbRistampa = new QRadioButton(ts0);
    RbRistampa->setObjectName(L("RbRistampa"));
    m_note = new QLabel(ts0);
    m_note->setWordWrap(true);
    for (QWidget* w : std::initializer_list<QWidget*>{m_title0, m_choice, RbStampa, RbRistampa, m_note})
        l0->addWidget(w);
    l0->addStretch();
    PageControl->addWidget(ts0);

    // TS1: the data of the preparation
    auto* ts1 = new QWidget(PageControl);
    ts1->setObjectName(L("TS1"));
    auto* row1 = new QHBoxLayout(ts1);
    Image1 = TitlePicture(ts1, "Image1");
    row1->addWidget(Image1, 0, Qt::AlignTop);
    auto* l1 = new QVBoxLayout;
    row1->addLayout(l1, 1);
    m_title1 = new QLabel(ts1);
    m_title1->setFont(big);
    l1->addWidget(m_title1);
    GBDati = new QGroupBox(ts1);
    GBDati->setObjectName(L("GBDati"));
    auto* g1 = new QGridLayout(GBDati);
    m_lblEser = new QLabel(GBDati);
    EdtEser = new QComboBox(GBDati);
    EdtEser->setObjectName(L("EdtEser"));
    g1->addWidget(m_lblEser, 0, 0);
    g1->addWidget(EdtEser, 0, 1);
    m_lblPeriodo = new QLabel(GBDati);
    g1->addWidget(m_lblPeriodo, 1, 0);
    auto* quarters = new QHBoxLayout;
    GrPeriodo = new QButtonGroup(GBDati);
    for (int q = 0; q < 4; ++q) {
        m_quarters[q] = new QRadioButton(GBDati);
        m_quarters[q]->setObjectName(L("GrPeriodo%1").arg(q + 1));
        // The id of each button is the quarter's own number, 1 to 4, not its index. quarter()
        // returns that id and it goes unchanged to the stored functions.
        GrPeriodo->addButton(m_quarters[q], q + 1);
        quarters->addWidget(m_quarters[q]);
    }
    m_quarters[0]->setChecked(true);
    g1->addLayout(quarters, 1, 1, 1, 2);
    m_lblData = new QLabel(GBDati);
    EdtDataStampa = new QLineEdit(GBDati);
    EdtDataStampa->setObjectName(L("EdtDataStampa"));
    // The mask keeps the slashes in place and accepts digits only. A date left unfinished still
    // has a text, but BtnAvantiClick can't parse it with dd/MM/yyyy and gets an invalid QDate.
    EdtDataStampa->setInputMask(L("99/99/9999;_"));
    g1->addWidget(m_lblData, 2, 0);
    g1->addWidget(EdtDataStampa, 2, 1);
    g1->setColumnStretch(2, 1);
    l1->addWidget(GBDati);
    GBAllegati = new QGroupBox(ts1);
    GBAllegati->setObjectName(L("GBAllegati"));
    auto* annexes = new QVBoxLayout(GBAllegati);
    DBTreeAllegati = new QListWidget(GBAllegati);
    DBTreeAllegati->setObjectName(L("DBTreeAllegati"));
    // Each click adds an annex to the choice or takes it out, with no modifier key, since one run
    // can cover several annexes.
    DBTreeAllegati->setSelectionMode(QAbstractItemView::MultiSelection);
    annexes->addWidget(DBTreeAllegati, 1);
    CbSelTutti = new QCheckBox(GBAllegati);
    CbSelTutti->setObjectName(L("CbSelTutti"));
    annexes->addWidget(CbSelTutti);
    l1->addWidget(GBAllegati, 1);
    PageControl->addWidget(ts1);

    // TS2: the run's rows, typed amounts, computation and consolidation
    auto* ts2 = new QWidget(PageControl);
    ts2->setObjectName(L("TS2"));
    auto* g2 = new QGridLayout(ts2);
    StatusInfo = MakeStatusInfo(ts2);
    m_title2 = new QLabel(ts2);
    g2->addWidget(m_title2, 0, 0, 1, 4);
    m_lblAllegato = new QLabel(ts2);
    CmbAllegati = new QComboBox(ts2);
    CmbAllegati->setObjectName(L("CmbAllegati"));
    // Shows the annex's code, the part of the combo's text before the separator. The id used by
    // the queries is in the data of the combo's items, not here.
    EdtIdAllegato = new QLineEdit(ts2);
    EdtIdAllegato->setObjectName(L("EdtIdAllegato"));
    EdtIdAllegato->setReadOnly(true);
    g2->addWidget(m_lblAllegato, 1, 0);
    g2->addWidget(EdtIdAllegato, 1, 1);
    g2->addWidget(CmbAllegati, 1, 2, 1, 2);
    LblRun = new QLabel(ts2);
    LblRun->setObjectName(L("LblRun"));
    g2->addWidget(LblRun, 2, 0, 1, 4);
    DBGrid = new QTableWidget(0, 3, ts2);
    DBGrid->setObjectName(L("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    DBGrid->verticalHeader()->hide();
    g2->addWidget(DBGrid, 3, 0, 1, 4);
    g2->setRowStretch(3, 1);
    m_lblVoce = new QLabel(ts2);
    EdtIndVoce = new QLineEdit(ts2);
    EdtIndVoce->setObjectName(L("EdtIndVoce"));
    EdtDesVoce = new QLineEdit(ts2);
    EdtDesVoce->setObjectName(L("EdtDesVoce"));
    for (QLineEdit* e : {EdtIndVoce, EdtDesVoce})
        e->setReadOnly(true);
    g2->addWidget(m_lblVoce, 7, 0);
    g2->addWidget(EdtIndVoce, 7, 1);
    g2->addWidget(EdtDesVoce, 7, 2, 1, 2);
    g2->addWidget(StatusInfo, 8, 0, 1, 4);
    m_lblImporto = new QLabel(ts2);
    EdtImpEser = new QLineEdit(ts2);
    EdtImpEser->setObjectName(L("EdtImpEser"));
    EdtImpEser->setAlignment(Qt::AlignRight);
    g2->addWidget(m_lblImporto, 4, 0);
    g2->addWidget(EdtImpEser, 4, 1);
    // Never shown and in no layout: it carries the IMPESERMIN of the current row from showRow to
    // BtnConfermaImpClick, which sends it back together with the typed amount.
    EdtImpEserMin = new QLineEdit(ts2);
    EdtImpEserMin->setObjectName(L("EdtImpEserMin"));
    EdtImpEserMin->hide();
    const auto button = [&](QPushButton*& b, const char* name, int row, int col) {
        b = new QPushButton(ts2);
        b->setObjectName(L(name));
        g2->addWidget(b, row, col);
    };
    button(BtnModifica, "BtnModifica", 5, 0);
    button(BtnAnnullaImp, "BtnAnnullaImp", 5, 1);
    button(BtnConfermaImp, "BtnConfermaImp", 5, 2);
    button(BtnCalcola, "BtnCalcola", 6, 0);
    button(BtnConsolida, "BtnConsolida", 6, 1);
    // the side bar: the computation given up, and the prints of the run
    SideBar = CommandBar(ts2);
    SideBar->setObjectName(L("SideBar"));
    QVBoxLayout* side = CommandPage(SideBar, QT_TR_NOOP("Menù Gestione"), tr);
    BtnAnnullaCalcolo = CommandButton(ts2, side, "BtnAnnullaCalcolo", QT_TR_NOOP("Annulla"), tr);
    SetTrCaption(BtnAnnullaCalcolo, QT_TR_NOOP("Annulla digitazione"), tr, CaptionRole::ToolTip);
    BtnAnteprima = CommandButton(ts2, side, "BtnAnteprima", QT_TR_NOOP("Anteprima"), tr);
    BtnStampa = CommandButton(ts2, side, "BtnStampa", QT_TR_NOOP("Stampa"), tr);
    side->addStretch();
    // The bar takes a fifth column beside all nine rows of the grid layout, 0 to 8. A row added
    // below has to raise the span too.
    g2->addWidget(SideBar, 0, 4, 9, 1);
    PageControl->addWidget(ts2);

    // TS3: the consolidated pacts by year, quarter and day
    auto* ts3 = new QWidget(PageControl);
    ts3->setObjectName(L("TS3"));
    auto* g3 = new QGridLayout(ts3);
    m_title3 = new QLabel(ts3);
    g3->addWidget(m_title3, 0, 0, 1, 2);
    const auto chooser = [&](QLabel*& label, QComboBox*& combo, const char* name, int row) {
        label = new QLabel(ts3);
        combo = new QComboBox(ts3);
        combo->setObjectName(L(name));
        g3->addWidget(label, row, 0);
        g3->addWidget(combo, row, 1);
    };
    chooser(m_lblEserRist, EdtEserRist, "EdtEserRist", 1);
    chooser(m_lblPeriodoRist, EdtPeriodoRist, "EdtPeriodoRist", 2);
    chooser(m_lblDataRist, EdtDataRist, "EdtDataRist", 3);
    BtnAnnullaPatto = new QPushButton(ts3);
    BtnAnnullaPatto->setObjectName(L("BtnAnnullaPatto"));
    g3->addWidget(BtnAnnullaPatto, 4, 1);
    auto* prints = new QHBoxLayout;
    const auto printButton = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(ts3);
        b->setObjectName(L(name));
        prints->addWidget(b);
    };
    printButton(BtnModReport, "BtnModReport");
    ChkStpPers = new QCheckBox(ts3);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    prints->addWidget(ChkStpPers);
    prints->addStretch();
    printButton(BtnAnteprimaRist, "BtnAnteprimaRist");
    printButton(BtnStampaRist, "BtnStampaRist");
    g3->addLayout(prints, 5, 0, 1, 2);
    g3->setRowStretch(6, 1);
    PageControl->addWidget(ts3);
    // A new year refills the quarters, and this sets off the next handler: clear() drops the
    // current index to -1 and the first item added moves it to 0, so the days are reloaded as
    // well. With no year chosen the text is empty and the query gets 0.
    connect(EdtEserRist, &QComboBox::currentIndexChanged, this, [this] {
        EdtPeriodoRist->clear();
        TDMPattoStabilita::ForEach(m_dm->QPeriodiCongelati, {{L("ESER"), EdtEserRist->currentText().toLongLong()}},
                                   [this](TCVOraQuery& q) { EdtPeriodoRist->addItem(q.fieldValue(L("PERIODO")).toString()); });
    });
    connect(EdtPeriodoRist, &QComboBox::currentIndexChanged, this, [this] {
        EdtDataRist->clear();
        // The days can be opened only when both year and quarter are chosen. They are shown in
        // display form, and preparaStampa turns the chosen one back into an ISO date for its
        // query.
        EdtDataRist->setEnabled(!EdtEserRist->currentText().isEmpty() && !EdtPeriodoRist->currentText().isEmpty());
        TDMPattoStabilita::ForEach(m_dm->QDateCongelate,
                                   {{L("ESER"), EdtEserRist->currentText().toLongLong()}, {L("PERIODO"), EdtPeriodoRist->currentText().toLongLong()}},
                                   [this](TCVOraQuery& q) { EdtDataRist->addItem(IsoDateToDisplay(q.fieldValue(L("DTASTAMPA")).toString())); });
    });
    connect(BtnAnnullaPatto, &QPushButton::clicked, this, &TFormPattoStab::BtnAnnullaPattoClick);

    auto* bottom = new QHBoxLayout;
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    bottom->addWidget(FrmFramLang1);
    bottom->addStretch();
    const auto bottomButton = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(L(name));
        bottom->addWidget(b);
    };
    bottomButton(BtnAnnulla, "BtnAnnulla");
    bottomButton(BtnIndietro, "BtnIndietro");
    bottomButton(BtnAvanti, "BtnAvanti");
    bottomButton(BtnFine, "BtnFine");
    BtnAvanti->setDefault(true);
    root->addLayout(bottom);
    fcStatusBarDown = new controls::TCVStatusBar(this);
    fcStatusBarDown->setObjectName(L("fcStatusBarDown"));
    root->addWidget(fcStatusBarDown);
    resize(760, 520);
    // no border icons: the wizard closes through its buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The buttons of TS2 and TS3 share their slots. The page that is open decides in preparaStampa
    // which rows are printed.
    for (QPushButton* b : {BtnAnteprima, BtnAnteprimaRist})
        connect(b, &QPushButton::clicked, this, &TFormPattoStab::Anteprima);
    for (QPushButton* b : {BtnStampa, BtnStampaRist})
        connect(b, &QPushButton::clicked, this, &TFormPattoStab::Stampa);
    connect(BtnModReport, &QPushButton::clicked, this, &TFormPattoStab::ModificaReport);

    connect(BtnAvanti, &QPushButton::clicked, this, &TFormPattoStab::BtnAvantiClick);
    connect(BtnIndietro, &QPushButton::clicked, this, &TFormPattoStab::BtnIndietroClick);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormPattoStab::BtnAnnullaClick);
    connect(BtnFine, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCalcola, &QPushButton::clicked, this, &TFormPattoStab::BtnCalcolaClick);
    connect(BtnConsolida, &QPushButton::clicked, this, &TFormPattoStab::BtnConsolidaClick);
    connect(BtnModifica, &QPushButton::clicked, this, &TFormPattoStab::BtnModificaClick);
    connect(BtnConfermaImp, &QPushButton::clicked, this, &TFormPattoStab::BtnConfermaImpClick);
    connect(BtnAnnullaImp, &QPushButton::clicked, this, [this] {
        // The mode has to change first, because showRow does nothing while an amount is being
        // edited. It then puts the amount held by the grid back over what was typed.
        m_searching = true;
        showRow();
        aggiornaControlli();
    });
    connect(BtnAnnullaCalcolo, &QPushButton::clicked, this, &TFormPattoStab::BtnAnnullaCalcoloClick);
    // idClicked comes only from the user's clicks, not from setChecked, so code that checks a
    // quarter itself has to call setQuarterDay afterwards.
    connect(GrPeriodo, &QButtonGroup::idClicked, this, [this] { setQuarterDay(); });
    // The annexes belong to a year, so a new year empties the list, and with it the selection, and
    // loads its own. Each item keeps the annex id in its user data, where BtnAvantiClick collects
    // it. A reference day typed by hand is replaced too.
    connect(EdtEser, &QComboBox::currentIndexChanged, this, [this] {
        DBTreeAllegati->clear();
        TDMPattoStabilita::ForEach(m_dm->CFAllegati, {{L("ESER"), EdtEser->currentText().toLongLong()}}, [this](TCVOraQuery& q) {
            auto* item = new QListWidgetItem(q.fieldValue(L("INDALLEG")).toString() + L(" - ") + q.fieldByName(L("DESALLEG"))->displayText(),
                                             DBTreeAllegati);
            item->setData(Qt::UserRole, q.fieldValue(L("IDALLEGATO")).toString());
        });
        setQuarterDay();
    });
    connect(CbSelTutti, &QCheckBox::toggled, this, [this](bool on) {
        DBTreeAllegati->clearSelection();
        if (on)
            DBTreeAllegati->selectAll();
    });
    connect(CmbAllegati, &QComboBox::currentIndexChanged, this, [this] {
        // Takes what stands before the first separator: "A1 - Revenue - total" gives "A1".
        // BtnAvantiClick repeats this line because it fills the combo with the signals blocked.
        EdtIdAllegato->setText(CmbAllegati->currentText().section(L(" - "), 0, 0));
        loadRows();
    });
    // Moving to another column of the same row calls showRow as well, which only writes the same
    // values again. It reads the cells without testing them, so a row must have all its items
    // before it becomes current.
    connect(DBGrid, &QTableWidget::currentCellChanged, this, [this] { showRow(); });
    retranslateUi();
    aggiornaControlli();
}

TFormPattoStab::~TFormPattoStab() = default;

void TFormPattoStab::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // The data module is created before the form, whose constructor asks for one through For, and,
    // being declared first, it is destroyed after the form that uses its queries.
    TDMPattoStabilita dm;
    TFormPattoStab form;
    form.Setup(caption, user, rights);
    form.exec();
}

// To be called before the dialog is shown. The texts are set a second time because the window
// title and the user panel depend on the values stored here.
void TFormPattoStab::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    table::ShowRightsPanel(StatusInfo->Panel(0), rights);
    retranslateUi();
}

// Esc and BtnAnnulla both end up here, so the state of the button, set by aggiornaControlli,
// serves as the condition for both.
void TFormPattoStab::reject()
{
    // a consolidated pact has released its items already; in MODIFICA or after it nothing closes
    if (!BtnAnnulla->isEnabled())
        return;
    if (PageControl->currentIndex() == TS2) {
        // The run is deleted before its items are released. If the deletion fails the dialog stays
        // open on TS2 with the items still locked, so the user can try again. On the other pages
        // there is no run and no lock to undo.
        if (!deleteRun())
            return;
        releaseItems();
        m_computed = false;
    }
    QDialog::reject();
}

void TFormPattoStab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Called by the constructor, by Setup and on a change of language, so everything here has to bear
// being repeated. The widgets are created without text, and a new one needs its line here.
void TFormPattoStab::retranslateUi()
{
    // The caption received from the caller wins over the default one. The messages of this form
    // take their title from here as well, through windowTitle().
    setWindowTitle(m_caption.isEmpty() ? tr("Generazione Patto di Stabilità") : m_caption);
    m_title0->setText(tr("Stampa") + L("\n") + tr("Patto di Stabilità"));
    m_title1->setText(tr("Predisposizione") + L("\n") + tr("Patto di Stabilità"));
    m_choice->setText(tr("Scegliere azione da effettuare"));
    RbStampa->setText(tr("Stampa"));
    RbRistampa->setText(tr("Ristampa"));
    m_note->setText(tr("Scegliere la prima opzione nel caso di Prima Stampa, la seconda per le successive."));
    m_lblEser->setText(tr("Esercizo :"));
    m_lblPeriodo->setText(tr("Periodo"));
    const char* const quarters[] = {QT_TR_NOOP("1 trimestre "), QT_TR_NOOP("2 trimestre"), QT_TR_NOOP("3 trimestre"), QT_TR_NOOP("4 trimestre")};
    for (int q = 0; q < 4; ++q)
        m_quarters[q]->setText(tr(quarters[q]));
    m_lblData->setText(tr("Data di riferimento della generazione del patto"));
    GBDati->setTitle(tr("Dati per la Predisposizione del Patto"));
    GBAllegati->setTitle(tr("Lista Allegati"));
    CbSelTutti->setText(tr("Seleziona tutti"));
    m_title2->setText(tr("Gestione Voci a Calcolo Manuale"));
    m_lblAllegato->setText(tr("Allegato"));
    DBGrid->setHorizontalHeaderLabels({tr("Voce"), tr("Descrizione"), tr("Importo")});
    m_lblImporto->setText(tr("Importo Voce"));
    m_lblVoce->setText(tr(" Voce a inserimento manuale"));
    StatusInfo->Panel(1)->setText(tr("UTENTE :  ") + m_user);
    StatusInfo->Panel(2)->setText(m_searching ? tr("RICERCA") : tr("MODIFICA"));
    BtnModifica->setText(tr("Modifica"));
    BtnAnnullaImp->setText(tr("Annulla"));
    BtnConfermaImp->setText(tr("Conferma"));
    BtnCalcola->setText(tr("Calcola"));
    BtnConsolida->setText(tr("Consolida Patto"));
    BtnConsolida->setToolTip(tr("Calcolo degli obiettivi del patto di stabilità"));
    BtnAnnulla->setText(tr("Annulla"));
    BtnIndietro->setText(tr("< &Indietro"));
    BtnAvanti->setText(tr("&Avanti >"));
    BtnFine->setText(tr("&Fine"));
    m_title3->setText(tr("Selezione patto congelato"));
    m_lblEserRist->setText(tr("Esercizio"));
    m_lblPeriodoRist->setText(tr("Trimestre"));
    m_lblDataRist->setText(tr("Data "));
    BtnAnnullaPatto->setText(tr("Annulla Patto Selezionato"));
    RetranslateCaptions(this);
    for (QPushButton* b : {BtnAnteprima, BtnAnteprimaRist}) {
        b->setText(tr("Anteprima"));
        b->setToolTip(tr("Anteprima dei dati da stampare"));
    }
    for (QPushButton* b : {BtnStampa, BtnStampaRist}) {
        b->setText(tr("Stampa"));
        b->setToolTip(tr("Invio della stampa"));
    }
    BtnModReport->setText(tr("Modifica Report"));
    BtnModReport->setToolTip(tr("Selezione Lingua"));
    ChkStpPers->setText(tr("Stampa Personalizzata"));
    // The descriptions in the grid depend on the language, so the rows are read again. An amount
    // being typed survives this, since showRow leaves the fields alone outside RICERCA.
    if (PageControl->currentIndex() == TS2)
        loadRows();
}

void TFormPattoStab::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, while the years must be loaded only the first time;
    // otherwise the combo would list them twice.
    if (m_shown)
        return;
    m_shown = true;
    QSqlQuery option = Read(L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"), {});
    if (!option.next()) {
        ShowMsgDlg(windowTitle(), tr("Esercizio in corso non specificato nella tabella delle Personalizzazioni"), IconWarning, BtnOk);
        // Posted instead of called: exec() shows the dialog before starting its own event loop,
        // and a rejection at this point would come too early to end that loop. The call is
        // virtual, so it still goes through the reject of this class.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    TDMPattoStabilita::ForEach(m_dm->QEserEsistenti, {}, [this](TCVOraQuery& q) { EdtEser->addItem(q.fieldValue(L("ESER")).toString()); });
    // Adding the years has already selected the first one. If the year of the option isn't in the
    // list, findText gives -1 and that first year stays.
    const int current = EdtEser->findText(option.value(0).toString().trimmed());
    if (current >= 0)
        EdtEser->setCurrentIndex(current);
    forms::HideWaitFrame();
}

// checkedId() is -1 when no button is checked, and the first quarter is then assumed, so callers
// get a number from 1 to 4.
int TFormPattoStab::quarter() const { return GrPeriodo->checkedId() > 0 ? GrPeriodo->checkedId() : 1; }

// Proposes the end of the chosen quarter as the reference day and overwrites whatever the field
// held. While the year combo is empty its text isn't a number, and the day is left as it is.
void TFormPattoStab::setQuarterDay()
{
    bool ok = false;
    const int year = EdtEser->currentText().toInt(&ok);
    if (ok)
        EdtDataStampa->setText(FormatDate(QuarterEnd(quarter(), year)));
}

// Built from the ids stored when TS1 was left, not from the present selection of the list. Release
// and computation therefore work on the same annexes that were locked.
QString TFormPattoStab::annexList() const { return AnnexList(m_annexes); }

// The arguments shared by fnCFStampaPatStabIniz and fnCFStampaPatStabCalc, which are passed by
// position: annexes, day, an empty one, year, another empty one, quarter, session. The empty
// strings hold their places and can't be dropped.
QStringList TFormPattoStab::runArgs() const
{
    return {annexList(), EdtDataStampa->text(), QString(), EdtEser->currentText(), QString(), QString::number(quarter()), GetSessionCode()};
}

// "N" asks for the run not yet consolidated, the same value preparaStampa looks for in FLDEF.
// BtnAnnullaPattoClick calls the same function with "S" for a consolidated pact.
bool TFormPattoStab::deleteRun()
{
    return Call("fnCFStampaPatStabDel", {EdtEser->currentText(), QString::number(quarter()), EdtDataStampa->text(), L("N"), GetSessionCode()});
}

// The counterpart of the fnCFVociPatStabRlkAll call in BtnAvantiClick. Each way out of TS2 comes
// through here: back, cancel and consolidation.
void TFormPattoStab::releaseItems() { Call("fnCFVociPatStabRlsAll", {annexList(), GetSessionCode()}); }

// Each page has its own step. TS0 leads to TS3 for a reprint, provided there is a consolidated
// pact, or to TS1 for a new print; TS1 checks the data, locks the items and starts the run before
// showing TS2. On the other pages nothing happens.
void TFormPattoStab::BtnAvantiClick()
{
    if (PageControl->currentIndex() == TS0 && RbRistampa->isChecked()) {
        TDMPattoStabilita::Reopen(m_dm->QAnniCongelati);
        if (m_dm->QAnniCongelati->isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Non ci sono patti da ristampare"), IconWarning, BtnOk);
            return;
        }
        loadFrozen();
        showCustomCheck();
        PageControl->setCurrentIndex(TS3);
        aggiornaControlli();
        return;
    }
    if (PageControl->currentIndex() == TS0) {
        if (EdtEser->count() > 0)
            EdtEser->setCurrentIndex(0);
        m_quarters[0]->setChecked(true);
        // Needed explicitly: setChecked doesn't raise idClicked, and the year's handler runs only
        // if the index really changes.
        setQuarterDay();
        PageControl->setCurrentIndex(TS1);
        aggiornaControlli();
        return;
    }
    if (PageControl->currentIndex() != TS1)
        return;
    // The list is rebuilt at every attempt, so an annex deselected after a refused attempt or
    // after coming back from TS2 isn't carried over.
    m_annexes.clear();
    for (QListWidgetItem* item : DBTreeAllegati->selectedItems())
        m_annexes << item->data(Qt::UserRole).toString();
    bool ok = false;
    const int year = EdtEser->currentText().toInt(&ok);
    const QDate day = QDate::fromString(EdtDataStampa->text(), L("dd/MM/yyyy"));
    // The run needs a numeric year, at least one annex and a day that fits the chosen quarter. The
    // check comes before the first server call, so a refusal leaves nothing to undo.
    if (!ok || m_annexes.isEmpty() || !DayFitsQuarter(day, quarter(), year)) {
        ShowMsgDlg(windowTitle(), tr("Dati mancanti o data incoreerente col periodo"), IconWarning, BtnOk);
        return;
    }
    // The lock comes before the run. If the lock is refused nothing has been started; if the run
    // can't be initialised the lock just taken is given back, and in both cases the user stays on
    // TS1.
    if (!Call("fnCFVociPatStabRlkAll", {annexList(), GetSessionCode()}))
        return;
    if (!Call("fnCFStampaPatStabIniz", runArgs())) {
        releaseItems();
        return;
    }
    // Without the block the first item added would fire the combo's handler and load the rows
    // while TS1 is still showing. They are loaded once, further down.
    CmbAllegati->blockSignals(true);
    CmbAllegati->clear();
    for (QListWidgetItem* item : DBTreeAllegati->selectedItems())
        CmbAllegati->addItem(item->text(), item->data(Qt::UserRole));
    CmbAllegati->blockSignals(false);
    EdtIdAllegato->setText(CmbAllegati->currentText().section(L(" - "), 0, 0));
    LblRun->setText(tr("Relative all'esercizio %1 nel %2 trimestre alla data del %3").arg(EdtEser->currentText()).arg(quarter()).arg(EdtDataStampa->text()));
    // The page changes before the rows are loaded, because loadRows ends in aggiornaControlli,
    // which reads the current page.
    PageControl->setCurrentIndex(TS2);
    loadRows();
}

// Going back from TS2 gives up the run and its locks, so the next step forward starts a new one
// with whatever is then chosen on TS1. TS3 returns to TS0, the page it was reached from.
void TFormPattoStab::BtnIndietroClick()
{
    if (PageControl->currentIndex() == TS2) {
        deleteRun();
        releaseItems();
        m_computed = false;
        PageControl->setCurrentIndex(TS1);
    } else if (PageControl->currentIndex() == TS1 || PageControl->currentIndex() == TS3) {
        PageControl->setCurrentIndex(TS0);
    }
    aggiornaControlli();
}

void TFormPattoStab::BtnAnnullaClick() { reject(); }

// The session's rows of the chosen annex (every value bound).
void TFormPattoStab::loadRows()
{
    // The code of the current item is kept, since emptying the grid loses the position. The row
    // with the same code is selected again after loading, or the first row if the code is no
    // longer there.
    const QString current = DBGrid->currentRow() >= 0 && DBGrid->item(DBGrid->currentRow(), 0) ? DBGrid->item(DBGrid->currentRow(), 0)->text() : QString();
    DBGrid->setRowCount(0);
    TCVOraQuery* rows = m_dm->CFFlussiFin;
    TDMPattoStabilita::Reopen(rows, {{L("ESER"), EdtEser->currentText().toLongLong()},
                                     {L("PERIODO"), quarter()},
                                     {L("CODSES"), GetSessionCode().toLongLong()},
                                     {L("IDALLEGATO"), CmbAllegati->currentData().toLongLong()}});
    int select = 0;
    for (rows->first(); !rows->eof(); rows->next()) {
        // The numbers used below are positions in this list: value(2) is INDVOCE and value(4) is
        // IMPESER. The order is local and has nothing to do with that of the query's columns.
        const auto value = [rows](int column) {
            static const char* const names[] = {"IDSTAMPA", "IDVOCEPATSTAB", "INDVOCE", "DESVOCE", "IMPESER", "IMPESERMIN"};
            return rows->fieldValue(L(names[column]));
        };
        const int row = DBGrid->rowCount();
        DBGrid->insertRow(row);
        auto* code = new QTableWidgetItem(value(2).toString());
        // The code cell carries what the grid doesn't show: IDSTAMPA, IDVOCEPATSTAB and IMPESERMIN
        // in three consecutive roles. showRow and BtnConfermaImpClick read them by these same
        // offsets.
        code->setData(Qt::UserRole, value(0));
        code->setData(Qt::UserRole + 1, value(1));
        code->setData(Qt::UserRole + 2, value(5));
        DBGrid->setItem(row, 0, code);
        // the view joins the language versions of the description: the session's one is shown
        DBGrid->setItem(row, 1, new QTableWidgetItem(rows->fieldByName(L("DESVOCE"))->displayText()));
        // Amounts arrive as whole cents, so 123456 stands for 1234.56. A null is an amount not
        // given and leaves the cell blank, while a zero is shown as an amount; the raw value is
        // kept in the cell, so showRow can still tell them apart.
        auto* amount = new QTableWidgetItem(value(4).isNull() ? QString() : FormatAmount(Amount::fromCents(value(4).toLongLong())));
        amount->setData(Qt::UserRole, value(4));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGrid->setItem(row, 2, amount);
        if (code->text() == current)
            select = row;
    }
    if (DBGrid->rowCount() > 0)
        DBGrid->setCurrentCell(select, 0);
    // Called directly as well, because an empty grid has no cell to select and the fields below
    // would not follow through the signal.
    showRow();
    aggiornaControlli();
}

void TFormPattoStab::showRow()
{
    // While an amount is being edited the fields belong to the user, and a reload of the grid must
    // not overwrite them.
    if (!m_searching)
        return;
    const int row = DBGrid->currentRow();
    const QVariant cents = row >= 0 ? DBGrid->item(row, 2)->data(Qt::UserRole) : QVariant();
    const QVariant before = row >= 0 ? DBGrid->item(row, 0)->data(Qt::UserRole + 2) : QVariant();
    EdtIndVoce->setText(row >= 0 ? DBGrid->item(row, 0)->text() : QString());
    EdtDesVoce->setText(row >= 0 ? DBGrid->item(row, 1)->text() : QString());
    // The field gets the plain text of the amount, not the formatted one of the grid, because its
    // content is sent as it stands to the stored function.
    EdtImpEser->setText(cents.isNull() ? QString() : Amount::fromCents(cents.toLongLong()).toWireText());
    EdtImpEserMin->setText(before.isNull() ? QString() : Amount::fromCents(before.toLongLong()).toWireText());
}

// Switches to MODIFICA. The grid is disabled there, so the current row remains the one being
// edited until the amount is confirmed or abandoned.
void TFormPattoStab::BtnModificaClick()
{
    if (DBGrid->currentRow() < 0)
        return;
    m_searching = false;
    aggiornaControlli();
    // Only now: a disabled field can't take the focus, and aggiornaControlli has just enabled it.
    EdtImpEser->setFocus();
}

void TFormPattoStab::BtnConfermaImpClick()
{
    const int row = DBGrid->currentRow();
    if (row < 0)
        return;
    QTableWidgetItem* code = DBGrid->item(row, 0);
    // The order is that of the function's parameters. The row is identified by the two ids kept in
    // the code cell, followed by day, year, the two amounts and the quarter; the empty strings
    // hold the places of the values not given.
    QStringList args{code->data(Qt::UserRole).toString(),
                     code->data(Qt::UserRole + 1).toString(),
                     EdtDataStampa->text(),
                     QString(),
                     EdtEser->currentText().trimmed(),
                     QString(),
                     EdtImpEser->text().trimmed(),
                     EdtImpEserMin->text().trimmed(),
                     QString::number(quarter()),
                     L("N"),
                     QString(),
                     L("S"),
                     GetSessionCode(),
                     L("?")};
    // a refused amount keeps what was typed and the mode
    if (!CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), L("fnCFStampaPatStabInsUpd"), args))
        return;
    // Set before loading, so that showRow fills the fields from the stored row and
    // aggiornaControlli gives the grid back.
    m_searching = true;
    loadRows();
}

// The computation has two stages: the server's for the whole run, then the client's for one annex
// after the other. m_computed stays true only if both succeed, and with it BtnConsolida and the
// prints become available.
void TFormPattoStab::BtnCalcolaClick()
{
    m_computed = Call("fnCFStampaPatStabCalc", runArgs());
    // the client's pass only over a run the server computed
    if (m_computed) {
        // The key wants the day in ISO form, while the field holds it as dd/MM/yyyy.
        const RunKey run{EdtEser->currentText().toLongLong(), quarter(), ToIsoDate(QDate::fromString(EdtDataStampa->text(), L("dd/MM/yyyy")))};
        try {
            for (const QString& annex : m_annexes)
                CalcolaVociCalcolate(budget::BudgetSession()->database(), GetSessionCode().toLongLong(), annex.toLongLong(), run);
        } catch (const expr::EEngineException& e) {
            // Either kind of error ends the loop at the annex that raised it and takes the run
            // back to not computed, so BtnCalcola stays enabled and BtnConsolida doesn't.
            m_computed = false;
            ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
        } catch (const std::exception& e) {
            m_computed = false;
            ShowMsgDlg(windowTitle(), QString::fromUtf8(e.what()), IconError, BtnOk);
        }
    }
    // Done after a failure too, to show the rows as they now stand and to refresh the buttons.
    loadRows();
}

// Makes the run final after a confirmation. On success the dialog closes through accept() and not
// reject(), which would ask for the run to be deleted; the items are therefore released here. On
// failure the page stays as it was, with the computation still valid.
void TFormPattoStab::BtnConsolidaClick()
{
    if (ShowMsgDlg(windowTitle(), tr("Si è sicuri di voler congelare il patto appena Generato?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    m_consolidated = Call("fnCFStampaPatStabCons", {EdtEser->currentText(), QString::number(quarter()), EdtDataStampa->text(), GetSessionCode()});
    if (m_consolidated) {
        releaseItems();
        accept();
        return;
    }
    aggiornaControlli();
}

void TFormPattoStab::BtnAnnullaCalcoloClick()
{
    // The qualified name is needed: inside the class BtnAnnulla alone is the push button, not the
    // constant of the message box.
    if (ShowMsgDlg(windowTitle(), tr("Sicuri di voler abbanondare?"), IconWarning, corvan::BtnAnnulla | corvan::BtnOk) != ResultOk)
        return;
    // Starts the same run again with the same arguments: the rows are deleted and initialised anew
    // while the items stay locked, since the page doesn't change. With m_computed cleared the
    // amounts can be edited once more.
    if (deleteRun() && Call("fnCFStampaPatStabIniz", runArgs())) {
        m_computed = false;
        m_consolidated = false;
    }
    loadRows();
}

// The first year added becomes the current one, and the handlers of the combos then fill quarter
// and day, so the page opens with a pact already chosen.
void TFormPattoStab::loadFrozen()
{
    EdtEserRist->clear();
    TDMPattoStabilita::ForEach(m_dm->QAnniCongelati, {}, [this](TCVOraQuery& q) { EdtEserRist->addItem(q.fieldValue(L("ESER")).toString()); });
}

// Gives its own message, so callers only have to stop. It serves both the cancelling of a pact and
// its print.
bool TFormPattoStab::frozenChosen()
{
    if (EdtEserRist->currentText().isEmpty() || EdtPeriodoRist->currentText().isEmpty() || EdtDataRist->currentText().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati mancanti o data incoreerente col periodo"), IconWarning, BtnOk);
        return false;
    }
    return true;
}

void TFormPattoStab::BtnAnnullaPattoClick()
{
    if (!frozenChosen())
        return;
    if (ShowMsgDlg(windowTitle(), tr("Si è sicuri di voler Annullare il patto Congelato?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    if (!Call("fnCFStampaPatStabDel", {EdtEserRist->currentText(), EdtPeriodoRist->currentText(), EdtDataRist->currentText(), L("S"), GetSessionCode()}))
        return;
    ShowMsgDlg(windowTitle(), tr("Annullamento Effettuato"), IconWarning, BtnOk);
    loadFrozen();
    // Refilling has selected the first year again. The choice is emptied on purpose of the next
    // check: another cancellation or print is refused by frozenChosen until the user picks a pact.
    EdtEserRist->setCurrentIndex(-1);
    EdtPeriodoRist->clear();
}

// Derives every state from the page and the three flags, with no memory of its own. After a
// successful BtnCalcola, for example, r and k are true and f false: Modifica and Calcola go off,
// while Consolida, Annulla digitazione and the prints come on. Computed amounts can thus be
// changed only after the computation is given up.
void TFormPattoStab::aggiornaControlli()
{
    const int page = PageControl->currentIndex();
    const bool r = m_searching, k = m_computed, f = m_consolidated;
    DBGrid->setEnabled(r);
    EdtImpEser->setEnabled(!r);
    BtnModifica->setEnabled(r && !k && DBGrid->rowCount() > 0);
    BtnAnnullaImp->setEnabled(!r && !k);
    BtnConfermaImp->setEnabled(!r && !k);
    BtnCalcola->setEnabled(r && !k);
    BtnConsolida->setEnabled(r && k && !f);
    BtnAnnullaCalcolo->setEnabled(r && k && !f);
    // reject() tests this button, so the condition also decides whether Esc can close the dialog.
    BtnAnnulla->setEnabled(r && !f);
    BtnIndietro->setEnabled(r && (page == TS1 || page == TS2 || page == TS3));
    BtnAvanti->setEnabled(r && (page == TS0 || page == TS1));
    BtnFine->setEnabled(r && (page == TS2 || page == TS3) && f);
    BtnAnteprima->setEnabled(r && k);
    BtnStampa->setEnabled(r && k);
    StatusInfo->Panel(2)->setText(r ? tr("RICERCA") : tr("MODIFICA"));
}

// A language set in m_language takes precedence; while it is null the one of the language frame is
// used.
QChar TFormPattoStab::printLanguage() const { return m_language.isNull() ? print::PrintLanguageOf(FrmFramLang1) : m_language; }

// "Stampa Personalizzata" is offered, and ticked, exactly when a personal copy of the layout exists.
void TFormPattoStab::showCustomCheck()
{
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(printLanguage());
    const bool custom = print::EsisteReportPers(print::PrintOptions(), TemplateName(), &menu, false);
    ChkStpPers->setVisible(custom);
    ChkStpPers->setChecked(custom);
    BtnModReport->setVisible(print::IsUtenteStampePers(budget::BudgetSession(), GetSessionCode()));
}

// The rows of the page's print, every value bound: on TS2 this session's run alone (another user's run
// of the same quarter is not this one's), on TS3 the consolidated pact of the chosen day.
bool TFormPattoStab::preparaStampa()
{
    TCVOraQuery* q = m_dm->CFTestata;
    q->close();
    QString where = L("ESER = :ESER AND PERIODO = :PERIODO AND ");
    QVariantMap values;
    if (PageControl->currentIndex() == TS3) {
        if (!frozenChosen())
            return false;
        where += L("FLDEF = 'S' AND DTARIF = :DTARIF");
        // The names must match the placeholders of the condition above: the day on TS3, the
        // session on TS2, year and quarter on both.
        values = {{L("ESER"), EdtEserRist->currentText().toLongLong()},
                  {L("PERIODO"), EdtPeriodoRist->currentText().toLongLong()},
                  {L("DTARIF"), ToIsoDate(QDate::fromString(EdtDataRist->currentText(), L("dd/MM/yyyy")))}};
    } else {
        where += L("FLDEF = 'N' AND CODSES = :CODSES");
        values = {{L("ESER"), EdtEser->currentText().toLongLong()}, {L("PERIODO"), quarter()}, {L("CODSES"), GetSessionCode().toLongLong()}};
    }
    q->setSql(L("SELECT * FROM VWPRNCFSTAMPAPATSTAB WHERE ") + where + L(" ORDER BY INDALLEG, APP, FLENTSPE, INDVOCE"));
    q->setMultiLanguageFields({L("DESALLEG"), L("DESVOCE"), L("DESRIF")});
    for (const char* amount : {"IMPESER", "IMPESERMIN"})
        q->setColumnType(L(amount), FieldType::Amount);
    TDMPattoStabilita::Reopen(q, values);
    return true;
}

// Returns the finished document, or an empty pointer when the choice is incomplete, the layout
// can't be loaded, there are no rows or the report fails.
std::shared_ptr<report::Document> TFormPattoStab::Report()
{
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
    // Hides the wait frame on every way out of the method, early returns included.
    struct Hide {
        ~Hide() { forms::HideWaitFrame(); }
    } hide;
    if (!preparaStampa())
        return {};
    const QChar language = printLanguage();
    // Only TS3 has the check box, so a print from TS2 uses the standard layout whatever the box
    // holds.
    const bool custom = PageControl->currentIndex() == TS3 && ChkStpPers->isChecked();
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, TemplateName(), language, custom);
    if (!t)
        return {};
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    // A layout, above all a personal one, may lack these components; they are looked up by name
    // and skipped when absent.
    if (auto* c = t->component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    if (auto* c = t->component(L("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    print::ApplicaFormatoValuta(*t);
    // Hidden already here so that the frame isn't left up behind the messages that may follow.
    forms::HideWaitFrame();
    if (m_dm->CFTestata->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    // The layout refers to its data by this name, and ModificaReport uses the same one, so a
    // layout edited there finds its rows here. The pipeline must live until the run has ended, as
    // the runner holds only its address.
    report::DataSetPipeline pipeline(L("DBReport"), m_dm->CFTestata);
    report::ReportRunner runner(t);
    runner.setPipeline(&pipeline);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

// The wait cursor covers the building of the document and is removed before the preview or the
// printer takes over. Inside this method print:: still means the namespace, because a name before
// :: is never looked up among functions.
bool TFormPattoStab::print(bool printer)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::shared_ptr<report::Document> doc = Report();
    QApplication::restoreOverrideCursor();
    return print::SendDocument(this, doc, printer);
}

bool TFormPattoStab::Anteprima() { return print(false); }

bool TFormPattoStab::Stampa() { return print(true); }

bool TFormPattoStab::ModificaReport()
{
    // Personal layouts are edited from TS3 alone. The rows of the chosen pact are read first, so
    // the editor's preview works on them.
    if (PageControl->currentIndex() != TS3 || !preparaStampa())
        return false;
    report::DataSetPipeline pipeline(L("DBReport"), m_dm->CFTestata);
    report::TemplatePreviewData preview;
    preview.pipelines.push_back(&pipeline);
    const QChar language = printLanguage();
    print::EditPersonalLayout(windowTitle(), print::PrintOptions(), TemplateName(), language, this, preview);
    // The personal copy may have been created or removed meanwhile, so the check box is worked out
    // again, and its state is the result returned.
    showCustomCheck();
    return ChkStpPers->isChecked();
}

// Makes the four forms of the pact reachable by name through the dispatcher. The strings are the
// lookup keys, so renaming a class doesn't require changing them, but whoever asks for a form has
// to use them exactly. The empty QVariant means there is no result to give back.
void RegisterPactForms()
{
    CommandDispatcher::instance().RegisterShowForm(L("TFormPattoStab.ShowForm"), [](const ShowFormArgs& a) {
        TFormPattoStab::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaPattoStab.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaPattoStab::ShowForm(a.caption, a.user);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormVociPatStab.ShowForm"), [](const ShowFormArgs& a) {
        TFormVociPatStab::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(L("TFormGestPatStab.ShowForm"), [](const ShowFormArgs& a) {
        TFormGestPatStab::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::final_accounts::pact
