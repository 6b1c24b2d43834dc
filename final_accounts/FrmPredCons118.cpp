// The preparation of the harmonised final account: a year's fund, balances and result, each row
// corrected under its lock as the correcting forms do.

#include "final_accounts/FrmPredCons118.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "core/table/RightsPanel.h"
#include "final_accounts/DMConsuntivo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kRicerca = QStringLiteral("RICERCA");
const QString kModifica = QStringLiteral("MODIFICA");
const QString kPackage = QStringLiteral("pkStampeChiusura");

// Gives the widget its object name and hands the same pointer back, so that creating, captioning
// and naming nest in one expression and the result keeps its own type.
template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(L(name));
    return w;
}

// Qt keeps override cursors on a stack. Setting it here and restoring it in the destructor pairs
// the two on every way out of a block, and nested waits restore one level at a time.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// False for a null, closed or empty dataset, so a caller that gets true may read the fields of the
// current row.
bool HasRows(TDataSet* d) { return d && d->active() && !d->isEmpty(); }

QString Text(TDataSet* d, const char* field)
{
    return table::Field(d, field);
}

// The entity of each page's rows and the columns of its key after the year.
struct RowCall {
    const char* entity;
    QStringList keys;
};

// The entries stand in the order of the enum Page and the index is not checked, so a new page
// needs its entry here at the same position. PgFSC gives CFCons118FSC with UEB118 and NUMRIGA; the
// other two pages are keyed by NUMRIGA alone.
const RowCall& RowCallOf(int page)
{
    static const RowCall calls[TFormPredCons118::PageCount] = {
        {"CFCons118FSC", {L("UEB118"), L("NUMRIGA")}},
        {"CFCons118EqBil", {L("NUMRIGA")}},
        {"CFCons118RisAmm", {L("NUMRIGA")}},
    };
    return calls[page];
}

// The rows' even records in the grids' own light colour (the odd ones keep the common colour).
void GridColours(QAbstractItemView* grid)
{
    // Rows count from 0 here, so row 1, the second on the screen, is the first to get the light
    // colour. A row that already has the selection's background keeps it, otherwise the selected
    // row would not stand out on every other line.
    table::ApplyGridColours(grid, [](int row, QStyleOptionViewItem& option) {
        if (row % 2 == 1 && !(option.backgroundBrush.color() == table::GridSelectedBack))
            option.backgroundBrush = QColor(0xF0, 0xFB, 0xFF);
    });
}

} // namespace

// --- open procedure ----------------------------------------------------------------------------------

void TFormPredCons118::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // the form goes before the module it is bound to, also on an exception
    auto dm = std::make_unique<TDMConsuntivo>();
    auto form = std::make_unique<TFormPredCons118>(dm.get());
    form->Setup(caption, user, rights);
    form->setWindowState(Qt::WindowMaximized);
    form->exec();
}

TFormPredCons118::TFormPredCons118(TDMConsuntivo* dm, QWidget* parent)
    : TRowCorrectionForm("FormPredCons118", &budget::BudgetProc, kPackage, parent), m_dm(dm)
{
    buildUi();
    // Connected only after buildUi: QTabWidget emits currentChanged when its first tab is added,
    // and PageControlChange run at that moment would use edits that are still null.
    connectCommands();
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormPredCons118::~TFormPredCons118() { deleteWidgets(); }

// FormMode is set directly first because PageControlChange reaches MostraRiga and
// AbilitaControlli, which both read it. ImpostaModo then finds the form already in RICERCA and
// releases no lock. The queries are not opened here; that waits for FormShow.
void TFormPredCons118::Setup(const QString& caption, const QString& user, const QString& rights)
{
    setupState(tr("Predisposizione Consuntivo 118"), caption, user, rights, StatusBar);
    FormMode = kRicerca;
    PageControlChange();
    ImpostaModo(kRicerca);
}

TFormPredCons118::Page TFormPredCons118::CurrentPage() const
{
    // currentIndex is -1 while there are no tabs. Falling back to PgFSC keeps the result a valid
    // index for the arrays that are read with it.
    const int at = PageControl->currentIndex();
    return at >= 0 && at < PageCount ? Page(at) : PgFSC;
}

controls::TCVwwDBGrid* TFormPredCons118::ActiveGrid() const
{
    // Same order as the enum Page; PageQuery and the tab titles in retranslateUi follow it too,
    // and a page moved in one place must move in all of them.
    controls::TCVwwDBGrid* const grids[PageCount] = {DBGrid118FSC, DBGrid118EqBil, DBGrid118RisAmmPres};
    return grids[CurrentPage()];
}

TCVOraQuery* TFormPredCons118::PageQuery(int page) const
{
    TCVOraQuery* const queries[PageCount] = {m_dm->VwPRNCFConsFSC118, m_dm->VwPRNCFConsEqBil118, m_dm->VwPRNCFConsRisAmm118};
    // Null outside 0 to PageCount - 1. The loops and the CurrentPage callers in this form stay
    // inside that range and use the pointer without testing it.
    return page >= 0 && page < PageCount ? queries[page] : nullptr;
}

// --- layout ----------------------------------------------------------------------------------------------

void TFormPredCons118::buildUi()
{
    auto* root = new QVBoxLayout(this);
    QMenuBar* menu = buildCommandMenu();
    QMenu* help = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&?"), tr);
    QAction* guide = Named(TrCaption(help->addAction(QString()), QT_TR_NOOP("&Guida al prodotto"), tr), "GuidaAct");
    guide->setEnabled(false); // no help file comes with the program
    // the side bar's buttons of finding and inserting, which nothing here does
    InserimentoAct = Named(TrCaption(new QAction(this), QT_TR_NOOP("Inserimento"), tr), "InserimentoAct");
    InserimentoAct->setEnabled(false);
    root->setMenuBar(menu);

    StatusBar = Named(new controls::TCVStatusBar(this), "StatusBar");
    StatusBar->AddPanel(L("Autorizzazione"), 160);
    StatusBar->AddPanel(L("Utente"), 220);
    StatusBar->AddPanel(L("Stato"), 100);
    root->addWidget(StatusBar);
    root->addWidget(buildToolRow());

    PnlAnno = Named(new QWidget(this), "PnlAnno");
    auto* year = new QHBoxLayout(PnlAnno);
    year->setContentsMargins(0, 0, 0, 0);
    year->addWidget(TrCaption(new QLabel(PnlAnno), QT_TR_NOOP("Esercizio"), tr));
    EdtAnno = Named(new controls::TCVDBLookupCombo(PnlAnno), "EdtAnno");
    EdtAnno->SetLookupTable(m_dm->DSQAnniGenerati118);
    EdtAnno->SetLookupField(L("ESER"));
    EdtAnno->SetSelected({L("ESER\t6\tEsercizio")});
    EdtAnno->setMinimumWidth(90);
    year->addWidget(EdtAnno);
    year->addStretch(1);
    root->addWidget(PnlAnno);

    auto* middle = new QHBoxLayout;
    auto* work = new QVBoxLayout;
    PageControl = Named(new QTabWidget(this), "PageControl");
    buildPages();
    work->addWidget(PageControl, 1);
    // the editing area below the pages
    auto* edits = Named(new QWidget(this), "PnlImporti");
    auto* grid = new QGridLayout(edits);
    grid->setContentsMargins(4, 2, 4, 2);
    int column = 0;
    // Each tuple holds the addresses of two members, so one body creates the label and the edit
    // and stores both. The label goes in row 0 and the edit below it in row 1 of the same column,
    // which is why the column is advanced only with the edit.
    for (auto [label, edit, labelName, editName] : {std::tuple{&LBImp1, &EdtImp1, "LBImp1", "EdtImp1"},
                                                    std::tuple{&LBImp2, &EdtImp2, "LBImp2", "EdtImp2"},
                                                    std::tuple{&LBImp3, &EdtImp3, "LBImp3", "EdtImp3"}}) {
        *label = Named(new QLabel(edits), labelName);
        *edit = Named(new controls::TCVCurrencyEdit(edits), editName);
        (*edit)->SetDecimals(2);
        (*edit)->setMinimumWidth(170);
        grid->addWidget(*label, 0, column);
        grid->addWidget(*edit, 1, column++);
    }
    // After the three pairs the column counter is 3, an empty column that takes the spare width
    // and keeps the edits together on the left.
    grid->setColumnStretch(column, 1);
    work->addWidget(edits);
    middle->addLayout(work, 1);
    // The actions are passed by value, so InserimentoAct has to be created before this call, as it
    // is above; otherwise the list would carry a null pointer.
    middle->addWidget(buildSideBar({TrovaAct, InserimentoAct, ModificaAct, AbbandonaAct, ConfermaAct}, "btnExit"));
    root->addLayout(middle, 1);

    fcStatusBar = Named(new controls::TCVStatusBar(this), "fcStatusBar");
    fcStatusBar->AddPanel(L("Hint"));
    root->addWidget(fcStatusBar);
    resize(1100, 640);
}

void TFormPredCons118::buildPages()
{
    // Sets up what the three grids share. They select one whole row and never open an editor in a
    // cell, since amounts are typed in the edits below the pages, where the row's lock governs
    // them.
    auto newGrid = [this](QWidget* parent, const char* name, TDataSource* source, const QStringList& columns,
                          const QHash<QString, QByteArray>& titles) {
        auto* g = Named(new controls::TCVwwDBGrid(parent), name);
        g->SetDataSource(source);
        g->SetColumns(columns);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->Model()->setColumnTitles(titles);
        GridColours(g);
        return g;
    };
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and returns it unchanged, so
    // the bytes handed to the model are the untranslated Italian titles.
    auto t = [](const char* s) { return QByteArray(s); };
    // Tabs are added without a caption; retranslateUi writes it by index. The order of the sheet
    // calls must therefore be the order of the enum Page: TSFSC, TSEqBil, TSRisAmm.
    auto sheet = [this](const char* name) {
        auto* s = Named(new QWidget(PageControl), name);
        PageControl->addTab(s, QString());
        return s;
    };

    QWidget* s = sheet("TSFSC");
    auto* v = new QVBoxLayout(s);
    v->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    auto* type = Named(new QGroupBox(s), "GBTipologia");
    TrCaption(type, QT_TR_NOOP(" Tipologia "), tr);
    auto* typeRow = new QHBoxLayout(type);
    EdtUEB118FSC = Named(new controls::TCVEdit(type), "EdtUEB118FSC");
    EdtUEB118FSC->setMaximumWidth(140);
    typeRow->addWidget(EdtUEB118FSC);
    top->addWidget(type);
    BtRicalcolaFSC = Named(TrCaption(new QPushButton(s), QT_TR_NOOP("Ricalcola Stampa"), tr), "BtRicalcolaFSC");
    TrCaption(BtRicalcolaFSC, QT_TR_NOOP("Ricalcola per tutti gli anni gli importi e le percentuali"), tr, CaptionRole::ToolTip);
    BtRicalcolaFSC->setAutoDefault(false);
    top->addWidget(BtRicalcolaFSC);
    auto* note = new QVBoxLayout;
    note->addWidget(Named(TrCaption(new QLabel(s), QT_TR_NOOP("Calcolo effettuato con la media semplice tra"), tr), "LblCalcoloFSC"));
    QLabel* ratio = Named(
        TrCaption(new QLabel(s), QT_TR_NOOP("Reversato (Competenza + Residuo) / Accertato dell'ultimo quinquennio precedente all'anno del Bilancio"), tr),
        "LblMediaFSC");
    ratio->setWordWrap(true);
    note->addWidget(ratio);
    top->addLayout(note, 1);
    v->addLayout(top);
    DBGrid118FSC = newGrid(s, "DBGrid118FSC", m_dm->DsVwPRNCFConsFSC118,
                           {L("UEB118"), L("DES"), L("IMPRESCORR"), L("IMPRESPREC"), L("IMPTOTRES"), L("IMPMINIMO"), L("IMPFONDO"), L("PERCACCANT")},
                           {{L("UEB118"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipologia"))},
                            {L("DES"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione"))},
                            {L("IMPRESCORR"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Residui Esercizio"))},
                            {L("IMPRESPREC"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Residui Esercizio Prec."))},
                            {L("IMPTOTRES"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Totale Residui"))},
                            {L("IMPMINIMO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Minimo Fondo"))},
                            {L("IMPFONDO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Fondo"))},
                            {L("PERCACCANT"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "% di accantonato al fondo"))}});
    v->addWidget(DBGrid118FSC, 1);

    s = sheet("TSEqBil");
    v = new QVBoxLayout(s);
    v->setContentsMargins(2, 2, 2, 2);
    DBGrid118EqBil = newGrid(s, "DBGrid118EqBil", m_dm->DsVwPRNCFConsEqBil118, {L("DES"), L("SEGNO"), L("IMPORTO")},
                             {{L("DES"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Equilibrio Economico-Finanziazrio"))},
                              {L("SEGNO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Segno"))},
                              {L("IMPORTO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Accert./Impeg."))}});
    v->addWidget(DBGrid118EqBil, 1);

    s = sheet("TSRisAmm");
    v = new QVBoxLayout(s);
    v->setContentsMargins(2, 2, 2, 2);
    DBGrid118RisAmmPres = newGrid(s, "DBGrid118RisAmmPres", m_dm->DsVwPRNCFConsRisAmm118,
                                  {L("DES"), L("SEGNO"), L("IMPCOMP"), L("IMPRES"), L("IMPTOT")},
                                  {{L("DES"), QByteArray(" ")},
                                   {L("SEGNO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Segno"))},
                                   {L("IMPCOMP"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Competenza"))},
                                   {L("IMPRES"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Residuo"))},
                                   {L("IMPTOT"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Totale"))}});
    v->addWidget(DBGrid118RisAmmPres, 1);
}

QWidget* TFormPredCons118::buildToolRow()
{
    auto* row = Named(new QWidget(this), "PnlStrumenti");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    TBNavigator = Named(new QToolBar(row), "TBNavigator");
    // The button shows only a picture, so its caption is attached as a tooltip.
    auto step = [this](const char* name, QStyle::StandardPixmap picture, const char* hint) {
        auto* b = Named(TrCaption(new QToolButton(TBNavigator), hint, tr, CaptionRole::ToolTip), name);
        b->setIcon(style()->standardIcon(picture));
        TBNavigator->addWidget(b);
        return b;
    };
    btnFirst = step("btnFirst", QStyle::SP_MediaSkipBackward, QT_TR_NOOP("Primo"));
    btnPrior = step("btnPrior", QStyle::SP_MediaSeekBackward, QT_TR_NOOP("Precedente"));
    btnNext = step("btnNext", QStyle::SP_MediaSeekForward, QT_TR_NOOP("Successivo"));
    btnLast = step("btnLast", QStyle::SP_MediaSkipForward, QT_TR_NOOP("Ultimo"));
    line->addWidget(TBNavigator);
    TBExport = Named(new QToolBar(row), "TBExport");
    auto tool = [this](const char* name, const char* text) {
        auto* b = Named(TrCaption(new QToolButton(TBExport), text, tr), name);
        TBExport->addWidget(b);
        return b;
    };
    btnStampa = tool("btnStampa", QT_TR_NOOP("Stampa"));
    btnRefresh = tool("btnRefresh", QT_TR_NOOP("Aggiorna"));
    btnHelp = tool("btnHelp", QT_TR_NOOP("Aiuto"));
    btnHelp->setEnabled(false); // no help file comes with the program
    line->addWidget(TBExport);
    TBLingua = Named(new QToolBar(row), "TBLingua");
    TBLingua->addWidget(Named(new forms::TFrmFramLang(TBLingua), "FrmFramLang1"));
    line->addWidget(TBLingua);
    line->addStretch(1);
    return row;
}

void TFormPredCons118::connectCommands()
{
    connectRows({DBGrid118FSC, DBGrid118EqBil, DBGrid118RisAmmPres}, PageCount);
    // The four buttons differ only in the dataset method they pass; moveGrid receives it as a
    // member pointer.
    connect(btnFirst, &QToolButton::clicked, this, [this] { moveGrid(&TDataSet::first); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { moveGrid(&TDataSet::prior); });
    connect(btnNext, &QToolButton::clicked, this, [this] { moveGrid(&TDataSet::next); });
    connect(btnLast, &QToolButton::clicked, this, [this] { moveGrid(&TDataSet::last); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { btnRefreshClick(); });
    connect(BtRicalcolaFSC, &QPushButton::clicked, this, [this] { RicalcolaFSC(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    connect(EdtUEB118FSC, &controls::TCVEdit::OnExit, this, [this] { CondizioneTipologia(); });
    // Changes of the combo before FormShow are dropped, because no year has been set and no page
    // opened by then.
    connect(EdtAnno, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_shown)
            EdtAnnoCloseUp();
    });
}

// Runs on every change of page as well as for the language, because the caption of the third edit
// depends on the page shown.
void TFormPredCons118::retranslateUi()
{
    RetranslateCaptions(this);
    if (FormCaption.isEmpty())
        setWindowTitle(tr("Predisposizione Consuntivo 118"));
    const char* const titles[PageCount] = {QT_TR_NOOP("Fondo di dubbia esigibilità"), QT_TR_NOOP("Equilibri di Bilancio"),
                                           QT_TR_NOOP("Risultato di amministrazione")};
    // The titles are only marked for translation in the array and translated here, so that each
    // run takes the language of the moment.
    for (int page = 0; page < PageCount; ++page)
        PageControl->setTabText(page, tr(titles[page]));
    StatusBar->Panel(1)->setText(tr("UTENTE :  ") + FormUser);
    // the editing area's captions follow the page
    const bool fund = CurrentPage() == PgFSC;
    LBImp1->setText(tr("Imp. Minimo Fondo"));
    LBImp2->setText(tr("Imp. Fondo"));
    LBImp3->setText(fund ? tr("% di accantonamento") : CurrentPage() == PgEqBil ? tr("Accert./Impeg.") : tr("Totale"));
}

// --- showing, the year and the pages -------------------------------------------------------------------

void TFormPredCons118::FormShow()
{
    // Set before anything else, since PageControlChange at the end applies the type condition and
    // moves the focus only when this is true.
    m_shown = true;
    table::OpenSafe(m_dm->QueryAnniGenerati118, FormCaption);
    if (!HasRows(m_dm->QueryAnniGenerati118)) {
        ShowMsgDlg(FormCaption, tr("Non è stato generato il Bilancio consuntivo DLgs 118/2011 per nessun Anno"), IconInfo, BtnOk);
    } else {
        m_dm->QueryAnniGenerati118->first();
        // The starting year is simply the first row of the query, so the order in which the query
        // returns the years decides which one the form opens on.
        const QString latest = Text(m_dm->QueryAnniGenerati118, "ESER");
        EdtAnno->SetLookupValue(latest);
        // The year's filter is in place before the pages are opened, so no page shows the rows of
        // other years in between.
        setYear(latest);
        for (int page = 0; page < PageCount; ++page)
            openPage(page);
    }
    forms::HideWaitFrame();
    PageControlChange();
}

// Changes only the filter of the three queries and does not reopen them. "2023" gives "ESER =
// 2023"; a text that is not a whole number, the empty one included, gives "ESER = -1". ESER itself
// keeps the text as received, and it is what the lock keys and the server calls use.
void TFormPredCons118::setYear(const QString& year)
{
    ESER = year;
    bool whole = false;
    const qint64 number = year.toLongLong(&whole);
    // the client filter takes the year as a number, never as typed text
    for (int page = 0; page < PageCount; ++page) {
        PageQuery(page)->setFilter(L("ESER = ") + QString::number(whole ? number : -1));
        PageQuery(page)->setFiltered(true);
    }
}

// The percentage's format comes after the opening because it is applied only on an active query:
// one that failed to open is skipped. On a page without a PERCACCANT column findField gives null
// and nothing is formatted.
void TFormPredCons118::openPage(int page)
{
    TCVOraQuery* q = PageQuery(page);
    table::OpenSafe(q, FormCaption);
    // the fund's percentage with its two decimals on every row, 0 too
    if (TField* f = q->active() ? q->findField(L("PERCACCANT")) : nullptr)
        f->setDisplayFormat(L("2"));
}

void TFormPredCons118::EdtAnnoCloseUp()
{
    const QString chosen = EdtAnno->LookupValue().trimmed();
    // Choosing the same year again, or clearing the combo, leaves the rows and ESER as they are,
    // so a blank combo never leaves the form without a year.
    if (chosen.isEmpty() || chosen == ESER)
        return;
    WaitCursor wait;
    setYear(chosen);
    MostraRiga();
}

void TFormPredCons118::PageControlChange()
{
    const Page page = CurrentPage();
    const bool fund = page == PgFSC;
    // On the other two pages only the third pair remains, since their rows have a single amount to
    // correct. The hidden edits are also left out of typedAmounts.
    for (QWidget* w : std::initializer_list<QWidget*>{LBImp1, EdtImp1, LBImp2, EdtImp2})
        w->setVisible(fund);
    // the third edit is the fund's percentage, elsewhere an amount
    EdtImp3->SetPercentage(fund);
    EdtImp3->SetShowSymbol(!fund);
    EdtImp3->SetMaxValue(fund ? 100 : 0);
    // Called after the page has changed so that LBImp3 reads as a percentage, a balance amount or
    // a total to match the edit just set up.
    retranslateUi();
    // Coming back to the fund's page queries it again with the type now in the edit. Before the
    // form is shown this is skipped, as there is no year yet.
    if (fund && m_shown)
        CondizioneTipologia();
    if (m_shown)
        ActiveGrid()->setFocus();
    // The edits are filled again from the new page's current row; without this the third edit
    // would go on showing the figure of the page just left.
    MostraRiga();
}

void TFormPredCons118::CondizioneTipologia()
{
    TCVOraQuery* q = m_dm->VwPRNCFConsFSC118;
    // With no year generated the query was never opened, and leaving the type edit must not open
    // it.
    if (!q->active() && ESER.isEmpty())
        return;
    WaitCursor wait;
    const QString type = EdtUEB118FSC->GetText().trimmed();
    // The query is closed before its condition changes and opened again by openPage, so the new
    // condition takes effect on the server.
    q->close();
    // The parameter exists only while the condition names it, so it is given its value after this
    // line and only for a type that is not blank. " 10101 " is trimmed and bound as 10101; blanks
    // alone remove the condition.
    q->setFilterSql(type.isEmpty() ? QString() : L("UEB118 = :FLTUEB118"));
    if (!type.isEmpty())
        q->paramByName(L("FLTUEB118")).setAsString(type);
    openPage(PgFSC);
    MostraRiga();
}

void TFormPredCons118::MostraRiga()
{
    // a row being corrected keeps what was typed
    if (FormMode == kModifica || m_showingRow)
        return;
    // Marks the filling as under way, so that a call arriving while the edits are being set
    // returns at once instead of starting over.
    m_showingRow = true;
    TDataSet* row = PageQuery(CurrentPage());
    // Writes 0.00 when the page has no rows or the column is missing, so that the figures of the
    // row shown before do not stay in the edits.
    auto amount = [row](controls::TCVCurrencyEdit* e, const char* field) {
        TField* f = HasRows(row) ? row->findField(L(field)) : nullptr;
        e->SetAmount(f ? f->asAmount() : Amount::fromCents(0));
    };
    switch (CurrentPage()) {
    case PgFSC: {
        amount(EdtImp1, "IMPMINIMO");
        amount(EdtImp2, "IMPFONDO");
        // The percentage is read as a plain number and not as an Amount, because the third edit
        // works in percentage mode on this page.
        TField* f = HasRows(row) ? row->findField(L("PERCACCANT")) : nullptr;
        EdtImp3->SetValue(f ? f->value().toDouble() : 0.0);
        break;
    }
    case PgEqBil: amount(EdtImp3, "IMPORTO"); break;
    default: amount(EdtImp3, "IMPTOT"); break;
    }
    m_showingRow = false;
    // ModificaAct depends on the current row's flag, so the commands are worked out again each
    // time another row is shown.
    AbilitaControlli();
}

void TFormPredCons118::btnRefreshClick()
{
    forms::ShowWaitFrame(fcStatusBar, forms::WaitWorking);
    // Refreshes all three pages, not just the visible one, so a later change of page does not show
    // older rows. The list of years is not read again.
    for (int page = 0; page < PageCount; ++page)
        table::RefreshKeep(PageQuery(page), FormCaption);
    forms::HideWaitFrame();
    MostraRiga();
}

bool TFormPredCons118::RicalcolaFSC()
{
    // Without a year there is nothing to pass to the server, and false is returned with no call
    // made and no message.
    if (ESER.isEmpty())
        return false;
    WaitCursor wait;
    QStringList args{ESER, GetSessionCode()};
    const bool done = CallStoredFunction(budget::BudgetProc(), kPackage, L("fnGenerazCons118FSC"), args);
    // read again whatever the answer: a refusal has changed nothing, and that shows too
    table::RefreshKeep(m_dm->VwPRNCFConsFSC118, FormCaption);
    MostraRiga();
    return done;
}

void TFormPredCons118::closeQueries()
{
    for (int page = 0; page < PageCount; ++page)
        PageQuery(page)->close();
    m_dm->QueryAnniGenerati118->close();
}

// --- locks -------------------------------------------------------------------------------------------------

QString TFormPredCons118::entityOf(int page) const { return L(RowCallOf(page).entity); }

// The permission belongs to the row, not the page: the current row must carry "S" in FLMODIFICAB.
// A closed or empty page gives false, which keeps ModificaAct disabled.
bool TFormPredCons118::pageAllowsModifica(int page) const
{
    TDataSet* row = PageQuery(page);
    return HasRows(row) && Text(row, "FLMODIFICAB") == L("S");
}

// The year comes first, then the page's columns in the order of RowCallOf. A fund row could give
// 2023, 10101, 4 and a balance row 2023, 7. The values are those of the current row, so the cursor
// must not move between locking a row and using its keys.
QStringList TFormPredCons118::rowKeys(int page) const
{
    TDataSet* row = PageQuery(page);
    QStringList keys{ESER};
    // The bytes made by toLatin1 live until the end of the statement, which is long enough for
    // Text to read the pointer; it must not be kept beyond that.
    for (const QString& column : RowCallOf(page).keys)
        keys << Text(row, column.toLatin1().constData());
    return keys;
}

// Order matters: minimum, fund, percentage for the fund's page, and the one visible edit for the
// others. The texts are passed as the edits give them, without conversion.
QStringList TFormPredCons118::typedAmounts(int page) const
{
    if (page == PgFSC)
        return {EdtImp1->GetText(), EdtImp2->GetText(), EdtImp3->GetText()};
    return {EdtImp3->GetText()};
}

// --- modes -------------------------------------------------------------------------------------------------

bool TFormPredCons118::ImpostaModo(const QString& mode)
{
    bool accepted = false;
    // A row already under correction is accepted without asking for its lock a second time.
    // Otherwise the right is tested first, so a user without it never requests a lock; a lock that
    // is refused leaves the form browsing.
    if (mode == kModifica) {
        // amounts are written by the modification right alone (the delete right writes nothing here)
        accepted = FormMode == kModifica || (Right(3) && BloccaRiga());
    } else if (mode == kRicerca) {
        // Going back to browsing cannot be refused. The lock is released only if the form was
        // modifying, which has to be tested while FormMode still holds the old mode.
        accepted = true;
        if (FormMode == kModifica)
            RilasciaRiga();
    }
    if (accepted)
        FormMode = mode;
    AbilitaControlli();
    return accepted;
}

void TFormPredCons118::AbilitaControlli()
{
    const bool modifying = FormMode == kModifica, browsing = FormMode == kRicerca;
    // while a row is locked neither the grid, the page nor the year changes
    PnlAnno->setEnabled(!modifying);
    PageControl->setEnabled(!modifying);
    for (controls::TCVwwDBGrid* g : {DBGrid118FSC, DBGrid118EqBil, DBGrid118RisAmmPres})
        g->setEnabled(!modifying);
    // These edits lie outside PageControl, so disabling the pages does not touch them. They are
    // open only during MODIFICA, the reverse of the grids.
    for (controls::TCVCurrencyEdit* e : {EdtImp1, EdtImp2, EdtImp3})
        e->SetEnabled(modifying);
    // These commands have no function on this form and stay disabled in both modes.
    for (QAction* a : {TrovaAct, InserimentoAct, InserisciAct, CancellaAct})
        a->setEnabled(false);
    // Three conditions at once: the modification right, the browsing mode and a current row that
    // allows correction. MostraRiga calls this again on each row because of the last one.
    ModificaAct->setEnabled(Right(3) && browsing && pageAllowsModifica(CurrentPage()));
    AbbandonaAct->setEnabled(Right(3) && modifying);
    ConfermaAct->setEnabled(Right(3) && modifying);
    // Whole bars are switched off during a correction, so the row cannot be moved away from,
    // refreshed or relabelled while its amounts are being typed.
    for (QToolBar* bar : {TBNavigator, TBExport, TBLingua})
        bar->setEnabled(Right(3) && browsing);
    // A button disabled on its own stays so when its bar is enabled again; that also holds for
    // btnHelp, set once in buildToolRow.
    btnStampa->setEnabled(false);
    // Follows the same condition on the year as RicalcolaFSC, and stays off while a row is being
    // corrected.
    BtRicalcolaFSC->setEnabled(browsing && !ESER.isEmpty());
    StatusBar->Panel(2)->setText(FormMode);
}

} // namespace corvan::final_accounts
