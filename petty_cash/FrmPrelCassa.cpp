/*
 * Runs one form over two mirrored pages, draws ("S") and deposits ("E"), with m_app deciding which
 * data sets, page widgets and held order line the methods work on. The chosen year filters both
 * movement queries; the current movement then filters its shares over the cash boxes, so a change
 * of year, side or row has to reload from that level downwards. A new movement is typed or tied to
 * an order line, checked by OwnChecks and turned into procedure arguments by values(). Share
 * changes go through shareStep, which borrows the edit mode of the movement, then reopens the
 * queries and finds the row again.
 */
#include "petty_cash/FrmPrelCassa.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "database/petty_cash/PettyCashBoxCalls.h"
#include "petty_cash/FrmDlgDettCassa.h"
#include "petty_cash/FrmDlgMand.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"
#include "values/Formats.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace corvan::petty_cash {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Indexed first by side (0 draws, 1 deposits), then by type (0 from an order, 1 typed amount). The
// second index is also the position in CBTipo, and the code tests that position rather than the
// text, so the order of the entries must not change. The strings are only marked here;
// retranslateUi translates them.
const char* const kTypes[2][2] = {
    { QT_TRANSLATE_NOOP("corvan::petty_cash::TFormPrelCassa", "Costituzione prelievo da Mandato"),
        QT_TRANSLATE_NOOP("corvan::petty_cash::TFormPrelCassa", "Costituzione prelievo con importo manuale") },
    { QT_TRANSLATE_NOOP("corvan::petty_cash::TFormPrelCassa", "Costituzione del versamento da Reversale"),
        QT_TRANSLATE_NOOP("corvan::petty_cash::TFormPrelCassa", "Costituzione del versamento con importo manuale") },
};

} // namespace

// Builds both pages before naming the entity and the data set, because retranslateUi and
// UpdateControls do their own part only once the page widgets exist. The starting data set is that
// of the draws, matching the initial "S" in m_app.
TFormPrelCassa::TFormPrelCassa(TDMEconomato* dm, QWidget* parent) : TFormTable(parent), m_dm(dm)
{
    setObjectName(L("FormPrelCassa"));
    SetStoredProc(PettyCashProc());
    table::ApplyGridColours(DBGrid);
    auto* outer = new QVBoxLayout(EditPanel);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);
    auto* yearLabel = TrCaption(new QLabel(EditPanel), QT_TR_NOOP("Esercizio di Gestione :"), tr);
    DBLKEser = new QComboBox(EditPanel);
    DBLKEser->setObjectName(L("DBLKEser"));
    yearLabel->setBuddy(DBLKEser);
    top->addWidget(yearLabel);
    top->addWidget(DBLKEser);
    PageControl = new QTabBar(EditPanel);
    PageControl->setObjectName(L("PageControl"));
    // Both tabs are added without text and get their captions in retranslateUi. Their positions, 0
    // for draws and 1 for deposits, are the ones SetSide and the click handler count on.
    PageControl->addTab(QString());
    PageControl->addTab(QString());
    top->addWidget(PageControl, 1);
    m_pages = new QStackedWidget(EditPanel);
    outer->addWidget(m_pages, 1);
    // The stack must receive Prel first and Vers second, since SetSide uses one index for both the
    // tab bar and the stack.
    for (Page* p : { &Prel, &Vers }) {
        auto* w = new QWidget(m_pages);
        w->setObjectName(p == &Prel ? L("TSSpesa") : L("TSEntrata"));
        buildPage(*p, w, p == &Vers);
        m_pages->addWidget(w);
    }
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so the code
    // can move the year list without starting a reload.
    connect(DBLKEser, &QComboBox::activated, this, [this] { SetYear(DBLKEser->currentText()); });
    connect(PageControl, &QTabBar::tabBarClicked, this, [this](int index) { SetSide(index == 1 ? L("E") : L("S")); });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { Modifica(); });

    // computed columns: SQLite gives them untyped
    for (TCVOraQuery* q : { m_dm->VWFRMECPRELMAND, m_dm->VWFRMECVERSREV })
        for (const char* c : { "DISPPRELMAND", "DISPPRELREV" })
            q->setColumnType(L(c), FieldType::Amount);
    SetEntity(L("pkGestCassaEcon"), L("ECPrelMand"));
    SetMainDataSet(m_dm->VWFRMECPRELMAND);
    // Both movement views carry the same key column, so the key is set once and stays valid when
    // SetSide swaps the main data set.
    SetKeyColumns({ L("IDPRELMAND") });
    SetEditsOnlyWhileEditing(true);
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormPrelCassa::~TFormPrelCassa()
{
    // The queries belong to the data module, which outlives the form, so they are closed here and
    // the year filter is taken off the two movement queries. Otherwise the next user of the same
    // module would start with rows and a filter left by this form.
    for (TCVOraQuery* q : { m_dm->QANNOPREL, m_dm->VWFRMECPRELMAND, m_dm->VWFRMECPRELMANDCAS, m_dm->VWFRMECVERSREV, m_dm->VWFRMECVERSREVCAS,
             m_dm->VWFRMECCASSES, m_dm->VWFRMECCASSEE })
        q->close();
    for (TCVOraQuery* q : { m_dm->VWFRMECPRELMAND, m_dm->VWFRMECVERSREV })
        q->setFilterSql(QString());
    SetMainDataSet(nullptr);
}

// Builds one side's widgets and stores them in p, so the same code serves both pages. Most object
// names end in "S" or "E", for example EdtDataPrelS and EdtDataPrelE, which keeps them distinct
// inside one form. The handlers connected here don't hold the page: they go through Current(),
// which works because only the page of the current side can be operated.
void TFormPrelCassa::buildPage(Page& p, QWidget* parent, bool revenue)
{
    const QString s = revenue ? L("E") : L("S");
    auto* v = new QVBoxLayout(parent);
    v->setContentsMargins(0, 0, 0, 0);
    auto* rows = new QHBoxLayout;
    v->addLayout(rows, 1);
    auto* left = new QVBoxLayout;
    rows->addLayout(left, 3);
    auto* movement = TrCaption(new QGroupBox(parent), revenue ? QT_TR_NOOP("Gestione Versamento") : QT_TR_NOOP("Gestione Prelievi"), tr);
    left->addWidget(movement);
    auto* g = new QGridLayout(movement);
    p.CBTipo = new QComboBox(movement);
    p.CBTipo->setObjectName(L("CBTipo") + s);
    p.CBTipo->addItem(QString());
    p.CBTipo->addItem(QString());
    g->addWidget(p.CBTipo, 0, 0, 1, 4);
    p.EdtDataPrel = new controls::TCVEdit(movement);
    p.EdtDataPrel->setObjectName(L("EdtDataPrel") + s);
    p.EdtDataPrel->SetEditMask(L("99/99/9999"));
    p.EdtDataPrel->SetMandatory(true);
    auto* dl = TrCaption(new QLabel(movement), QT_TR_NOOP("Data"), tr);
    dl->setBuddy(p.EdtDataPrel);
    g->addWidget(dl, 1, 0);
    g->addWidget(p.EdtDataPrel, 1, 1);
    p.EdtImpPrel = new controls::TCVCurrencyEdit(movement);
    p.EdtImpPrel->setObjectName(L("EdtImpPrel") + s);
    p.EdtImpPrel->SetMandatory(true);
    auto* il = TrCaption(new QLabel(movement), QT_TR_NOOP("Importo"), tr);
    il->setBuddy(p.EdtImpPrel);
    g->addWidget(il, 1, 2);
    g->addWidget(p.EdtImpPrel, 1, 3);
    connect(p.CBTipo, &QComboBox::activated, this, [this] { TipoChanged(); });

    auto* order = TrCaption(new QGroupBox(parent), revenue ? QT_TR_NOOP("Gestione reversale collegata") : QT_TR_NOOP("Gestione Mandato collegato"), tr);
    left->addWidget(order);
    auto* og = new QGridLayout(order);
    p.LblLkp = LookUpLink(order, revenue ? "LblLkpRev" : "LblLkpMand", revenue ? QT_TR_NOOP("Reversale n°") : QT_TR_NOOP("Mandato n°"), tr);
    og->addWidget(p.LblLkp, 0, 0);
    // Adds one read-only field: the caption goes in the given column and the value in the next
    // one. LblData, placed at row 0 column 2, thus has its caption in column 2 and its value in
    // column 3. Without a caption the first cell is left alone, which is how LblNumero ends up
    // beside the search button already in column 0.
    const auto shown = [&](QLabel*& l, const char* name, int row, int column, const char* caption, int span = 1) {
        l = new QLabel(order);
        l->setObjectName(L(name) + s);
        l->setFrameShape(QFrame::StyledPanel);
        if (caption) {
            auto* c = TrCaption(new QLabel(order), caption, tr);
            c->setBuddy(l);
            og->addWidget(c, row, column);
        }
        og->addWidget(l, row, column + 1, 1, span);
    };
    shown(p.LblNumero, "LblNumero", 0, 0, nullptr);
    shown(p.LblData, "LblData", 0, 2, QT_TR_NOOP("Data"));
    shown(p.LblImporto, "LblImporto", 0, 4, QT_TR_NOOP("Importo"));
    shown(p.LblOggetto, "LblOggetto", 1, 0, QT_TR_NOOP("Oggetto"), 5);
    shown(p.LblIdSogg, "LblIdSogg", 2, 0, revenue ? QT_TR_NOOP("Debitore") : QT_TR_NOOP("Creditore"));
    shown(p.LblSoggetto, "LblSoggetto", 2, 2, nullptr, 3);
    shown(p.LblAtto, "LblAtto", 3, 0, QT_TR_NOOP("Atto"), 5);
    shown(p.LblDisp, "LblDisp", 4, 0, QT_TR_NOOP("Disponibilita'"));
    p.LblOggetto->setWordWrap(true);
    p.LblAtto->setWordWrap(true);
    connect(p.LblLkp, &QPushButton::clicked, this, [this] { CercaOrdine(); });

    auto* right = new QVBoxLayout;
    rows->addLayout(right, 2);
    right->addWidget(TrCaption(new QLabel(parent), revenue ? QT_TR_NOOP("CASSE - Versamento") : QT_TR_NOOP("CASSE - Prelevamento"), tr));
    p.DBTreeCasse = new controls::TCVDBTreeView(parent);
    p.DBTreeCasse->setObjectName(revenue ? L("DBTreeCasseE") : L("DBTreeCasseS"));
    p.DBTreeCasse->setHeaderHidden(true);
    // The tree reads the share query of its own side, so it follows whatever openShares opens or
    // closes and needs no filling by hand.
    p.DBTreeCasse->SetDataSource(revenue ? m_dm->DsVWFRMECVERSREVCAS : m_dm->DsVWFRMECPRELMANDCAS,
        { L("LBLCASSA"), L("DESCASSA"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Importo Associato")), L("IMPASS") });
    right->addWidget(p.DBTreeCasse, 1);
    auto* b = new QHBoxLayout;
    right->addLayout(b);
    // The tuples hold the addresses of the page's button pointers, so that the loop can store each
    // new button in its member. BtnDel is the last of them, and UpdateControls uses its presence
    // on the second page as the sign that both pages are complete.
    for (auto [btn, name, caption] : { std::tuple { &p.BtnIns, "BtnIns", QT_TR_NOOP("Collega a Cassa") }, { &p.BtnUpd, "BtnUpd", QT_TR_NOOP("Modifica") },
             { &p.BtnDel, "BtnDel", QT_TR_NOOP("Cancella") } }) {
        *btn = TrCaption(new QPushButton(parent), caption, tr);
        (*btn)->setObjectName(L(name) + s);
        b->addWidget(*btn);
    }
    connect(p.BtnIns, &QPushButton::clicked, this, [this] { CollegaCassa(); });
    connect(p.BtnUpd, &QPushButton::clicked, this, [this] { ModificaQuota(); });
    connect(p.BtnDel, &QPushButton::clicked, this, [this] { CancellaQuota(); });
    p.LblTotale = new QLabel(parent);
    p.LblTotale->setObjectName(L("LblTotale") + s);
    p.LblTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(p.LblTotale);
}

// The data module is declared before the form and is therefore destroyed after it; the form's
// destructor still uses the module's queries, so the two declarations can't be swapped.
void TFormPrelCassa::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TDMEconomato dm(PettyCashSession());
    TFormPrelCassa form(&dm);
    form.Setup(caption, user, rights);
    form.Open();
    RunForm(form);
}

TCVOraQuery* TFormPrelCassa::movements() const { return m_app == QLatin1String("E") ? m_dm->VWFRMECVERSREV : m_dm->VWFRMECPRELMAND; }
TCVOraQuery* TFormPrelCassa::shares() const { return m_app == QLatin1String("E") ? m_dm->VWFRMECVERSREVCAS : m_dm->VWFRMECPRELMANDCAS; }

// Rebuilds the year list while keeping the user's choice. With movements in 2021 and 2023 and a
// work date in 2024, the list becomes 2021, 2023, 2024 and the first call selects 2024; if 2021
// was selected before a later call, it stays selected. The list can't be empty, because the
// working year is added when absent.
void TFormPrelCassa::fillYears()
{
    const QString kept = DBLKEser->currentText();
    m_dm->QANNOPREL->close();
    m_dm->QANNOPREL->open();
    QStringList years;
    for (m_dm->QANNOPREL->first(); !m_dm->QANNOPREL->eof(); m_dm->QANNOPREL->next())
        years << m_dm->QANNOPREL->fieldByName(L("ESERPREL"))->asString();
    // the working year is offered before it has movements: a new one is made in it
    const QString work = QString::number(CurrentWorkDate().year());
    if (!years.contains(work))
        years << work;
    // The years are text, so they are compared as numbers.
    std::sort(years.begin(), years.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    const QSignalBlocker quiet(DBLKEser);
    DBLKEser->clear();
    DBLKEser->addItems(years);
    const int at = DBLKEser->findText(kept.isEmpty() ? work : kept);
    // A year that has dropped out of the list falls back to the last entry, which after the sort
    // is the highest year.
    DBLKEser->setCurrentIndex(at >= 0 ? at : DBLKEser->count() - 1);
}

// Must run after the form is built and before it is shown. The year list comes first because
// SetYear takes the year from it, and SetYear then loads the movements, their shares and the edit
// fields.
void TFormPrelCassa::Open()
{
    m_dm->SetUser(m_dm->SessionUser());
    fillYears();
    m_dm->VWFRMECCASSES->open();
    m_dm->VWFRMECCASSEE->open();
    LabelFields(m_dm->VWFRMECPRELMANDCAS, { { "IDCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cassa") } });
    SetYear(DBLKEser->currentText());
    forms::HideWaitFrame();
    if (DBGrid->isEnabled())
        DBGrid->setFocus();
}

QString TFormPrelCassa::Year() const { return DBLKEser->currentText().trimmed(); }

// Selects a year and reloads everything below it. A year that isn't in the list leaves the
// selection as it was, and the movements of that selection are loaded again.
void TFormPrelCassa::SetYear(const QString& year)
{
    {
        const QSignalBlocker quiet(DBLKEser);
        const int at = DBLKEser->findText(year);
        if (at >= 0)
            DBLKEser->setCurrentIndex(at);
    }
    // During an insertion only the selected year changes. OwnChecks and the order search read it
    // from the list, while the movement queries stay as they are until AfterInsert reopens them.
    if (Mode() == table::ModeInserimento)
        return;
    openMovements();
    LoadRecord();
    UpdateControls();
}

// Reloads the movements of the selected year for both sides, not just the visible one, so the
// other page is already on the right year when SetSide turns to it. Reopening loses the current
// row; a caller that needs it must save the key first and locate it again, as shareStep does.
void TFormPrelCassa::openMovements()
{
    for (TCVOraQuery* q : { m_dm->VWFRMECPRELMAND, m_dm->VWFRMECVERSREV }) {
        q->close();
        // as the split dialog filters them
        q->setFilterSql(L("ESERPREL = :FESERPREL"));
        // The parameter exists only once the filter text naming it has been set, so the value has
        // to follow setFilterSql and precede open.
        q->paramByName(L("FESERPREL")).setValue(Year().toInt());
        q->open();
        // the captions the find form and the filters show
        LabelFields(q, { { "IDPRELMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Movimento") },
                           { "IDMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Id Mandato") },
                           { "NUMDETTMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Riga Mand.") },
                           { "IDREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Id Reversale") },
                           { "NUMDETTREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Riga Rev.") },
                           { "DTAPREL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
                           { "ESERPREL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio") },
                           { "IMPPREL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") },
                           { "ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio Ordinativo") },
                           { "NUMMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Mand.") },
                           { "NUMREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Rev.") },
                           { "DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Ordinativo") },
                           { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") },
                           { "IMPMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Mand.") },
                           { "IMPREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Rev.") },
                           { "IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Soggetto") },
                           { "DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione") },
                           { "DESESTESAATTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto") },
                           { "DISPPRELMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Mand.") },
                           { "DISPPRELREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Rev.") } });
    }
    openShares();
}

// Opens the shares of the current movement on both sides. Each query is closed first, so when
// there is no movement to follow it stays closed and its tree shows nothing. It has to be called
// again whenever the current movement changes, which LoadRecord does.
void TFormPrelCassa::openShares()
{
    for (auto [q, master] : { std::pair { m_dm->VWFRMECPRELMANDCAS, m_dm->VWFRMECPRELMAND }, { m_dm->VWFRMECVERSREVCAS, m_dm->VWFRMECVERSREV } }) {
        q->close();
        // closed while inserting: shares go to a saved movement
        if (Mode() == table::ModeInserimento || !master->active() || master->isEmpty())
            continue;
        q->setFilterSql(L("IDPRELMAND = :FIDPRELMAND"));
        q->paramByName(L("FIDPRELMAND")).setValue(table::Field(master, "IDPRELMAND").toLongLong());
        q->open();
    }
    showTotal();
}

// Shows on both pages the sum of the year's movements, whichever row is current. A closed movement
// query or a lacking session leaves the default amount, and COALESCE gives 0 for a year with no
// rows.
void TFormPrelCassa::showTotal()
{
    for (auto [p, q] : { std::pair { &Prel, m_dm->VWFRMECPRELMAND }, { &Vers, m_dm->VWFRMECVERSREV } }) {
        Amount total;
        if (q->active() && m_dm->Session()) {
            TCVOraQuery t(m_dm->Session(), (q == m_dm->VWFRMECVERSREV ? L("SELECT COALESCE(SUM(IMPPREL), 0) AS TOTPREL FROM VWFRMECPRELVERS")
                                                                        : L("SELECT COALESCE(SUM(IMPPREL), 0) AS TOTPREL FROM VWFRMECPRELMAND")) +
                    L(" WHERE ESERPREL = :ESER"));
            t.paramByName(L("ESER")).setValue(Year().toInt());
            t.open();
            // The sum arrives as a whole number of cents: 150050 stands for 1500.50.
            total = Amount::fromCents(t.fieldByName(L("TOTPREL"))->asString().toLongLong());
        }
        p->LblTotale->setText(FormatCurrency(total));
    }
}

// Switches side, but only from search mode, since an open insertion or edit belongs to the page it
// began on. Any value other than "E" counts as "S".
bool TFormPrelCassa::SetSide(const QString& app)
{
    if (Mode() != table::ModeRicerca)
        return false;
    // Set before everything else, because movements(), Current() and retranslateUi below all
    // choose by it.
    m_app = app == QLatin1String("E") ? L("E") : L("S");
    const int index = m_app == QLatin1String("E") ? 1 : 0;
    {
        const QSignalBlocker quiet(PageControl);
        PageControl->setCurrentIndex(index);
    }
    m_pages->setCurrentIndex(index);
    SetMainDataSet(movements());
    DBGrid->setObjectName(index ? L("DBGridVers") : L("DBGridPrel"));
    // Called here for the grid more than for the language: its columns and titles differ between
    // the two sides.
    retranslateUi();
    table::RefreshKeepingPosition(movements());
    openShares();
    LoadRecord();
    UpdateControls();
    return true;
}

// Copies the current movement into the page and opens its shares. With no row, the fields are
// blanked through the same path. During an insertion it returns at once, or it would overwrite
// what the user has typed and the order line already chosen.
void TFormPrelCassa::LoadRecord()
{
    if (Mode() == table::ModeInserimento)
        return;
    const bool revenue = m_app == QLatin1String("E");
    Page& p = Current();
    TCVOraQuery* q = movements();
    const bool any = q->active() && !q->isEmpty();
    const auto f = [&](const char* field) { return any ? table::Field(q, field) : QString(); };
    const int i = revenue ? 1 : 0;
    // The order id and line are kept per side, index 0 for draws and 1 for deposits, so loading
    // one page leaves the other page's pair untouched.
    m_order[i] = f(revenue ? "IDREV" : "IDMAND");
    m_line[i] = f(revenue ? "NUMDETTREV" : "NUMDETTMAND");
    // a movement without an order line was typed
    p.CBTipo->setCurrentIndex(any && m_order[i].isEmpty() ? 1 : 0);
    p.LblNumero->setText(f(revenue ? "NUMREV" : "NUMMAND"));
    p.LblData->setText(f("DTAMOV"));
    // The order's amount, like its availability below, is shown only when an order is linked; a
    // typed movement leaves both labels blank.
    p.LblImporto->setText(any && !m_order[i].isEmpty() ? FormatCurrency(q->fieldByName(revenue ? L("IMPREV") : L("IMPMAND"))->asAmount()) : QString());
    p.LblOggetto->setText(any ? table::ShownText(q->fieldByName(L("OGGETTO"))) : QString());
    p.LblIdSogg->setText(f("IDCREDDEB"));
    p.LblSoggetto->setText(f("DENOMINAZ"));
    p.LblAtto->setText(any ? table::ShownText(q->fieldByName(L("DESESTESAATTO"))) : QString());
    p.LblDisp->setText(any && !m_order[i].isEmpty() ? FormatCurrency(q->fieldByName(revenue ? L("DISPPRELREV") : L("DISPPRELMAND"))->asAmount())
                                                    : QString());
    p.EdtDataPrel->SetText(f("DTAPREL"));
    p.EdtImpPrel->SetAmount(any ? q->fieldByName(L("IMPPREL"))->asAmount() : Amount());
    openShares();
}

// Empties the current page, including the order line held in memory and not just its labels.
// CBTipo is deliberately left out: TipoChanged calls this right after the user has picked a type,
// and that pick has to survive.
void TFormPrelCassa::ClearEdits()
{
    const int i = m_app == QLatin1String("E") ? 1 : 0;
    Page& p = Current();
    m_order[i].clear();
    m_line[i].clear();
    for (QLabel* l : { p.LblNumero, p.LblData, p.LblImporto, p.LblOggetto, p.LblIdSogg, p.LblSoggetto, p.LblAtto, p.LblDisp })
        l->clear();
    p.EdtDataPrel->SetText(QString());
    p.EdtImpPrel->SetAmount(Amount());
}

void TFormPrelCassa::Inserimento()
{
    TFormTable::Inserimento();
    // The base class may not have entered insertion mode; in that case the record on display must
    // stay untouched.
    if (Mode() != table::ModeInserimento)
        return;
    // a new movement starts in the working year
    const int at = DBLKEser->findText(QString::number(CurrentWorkDate().year()));
    if (at >= 0)
        DBLKEser->setCurrentIndex(at);
    ClearEdits();
    // The mode is now insertion, so this closes the share queries and empties the trees of the
    // previous movement's boxes.
    openShares();
    UpdateControls();
}

// Changing type drops the order, date and amount entered so far, so nothing from one type carries
// over to the other. UpdateControls then enables or disables the order search to match the new
// type.
void TFormPrelCassa::TipoChanged()
{
    ClearEdits();
    UpdateControls();
}

// Picks the order line for a new movement of the first type, with the search dialog of the current
// side. Any result other than 1 leaves the line already held as it was. The movement's own amount
// isn't filled in from the order.
bool TFormPrelCassa::CercaOrdine()
{
    const int i = m_app == QLatin1String("E") ? 1 : 0;
    Page& p = Current();
    if (Mode() != table::ModeInserimento || p.CBTipo->currentIndex() != 0)
        return false;
    TOrderLine chosen;
    if ((i ? TFormDlgRev::ShowForm(Year(), chosen) : TFormDlgMand::ShowForm(Year(), chosen)) != 1)
        return false;
    m_order[i] = chosen.id;
    m_line[i] = chosen.line;
    p.LblNumero->setText(chosen.number);
    p.LblData->setText(chosen.date);
    // The dialog hands amounts over as text in cents, "12550" for 125.50; an empty text gives a
    // blank label instead of a zero.
    p.LblImporto->setText(chosen.amount.isEmpty() ? QString() : FormatCurrency(Amount::fromCents(chosen.amount.toLongLong())));
    p.LblOggetto->setText(chosen.subject);
    p.LblIdSogg->setText(chosen.party);
    p.LblSoggetto->setText(chosen.partyName);
    p.LblAtto->setText(chosen.act);
    p.LblDisp->setText(chosen.available.isEmpty() ? QString() : FormatCurrency(Amount::fromCents(chosen.available.toLongLong())));
    return true;
}

// Checks what the two types need: a typed movement an amount other than zero, an order movement
// both id and line. All tests run, but only the first field at fault is passed to the message, in
// the order date, then amount or order.
bool TFormPrelCassa::OwnChecks()
{
    const int i = m_app == QLatin1String("E") ? 1 : 0;
    Page& p = Current();
    const QDate date = QDate::fromString(p.EdtDataPrel->GetText().trimmed(), L("dd/MM/yyyy"));
    // The date must be complete and fall in the selected year: 15/03/2024 passes with 2024
    // selected and fails with 2023.
    bool ok = date.isValid() && QString::number(date.year()) == Year();
    QWidget* missing = ok ? nullptr : p.EdtDataPrel;
    if (p.CBTipo->currentIndex() == 1) {
        if (p.EdtImpPrel->GetAmount() == Amount()) {
            ok = false;
            missing = missing ? missing : p.EdtImpPrel;
        }
    } else if (m_order[i].isEmpty() || m_line[i].isEmpty()) {
        ok = false;
        missing = missing ? missing : p.LblLkp;
    }
    if (!ok)
        table::ShowMandatoryMissing(Caption(), missing);
    return ok;
}

// Builds the arguments by position, so their order is fixed. The first is "S" or "N" for from an
// order or typed, the second the side; then come the mandate id and line, the reversal id and
// line, date, amount and session code. A draw from an order begins "S", "S", id, line, and leaves
// the reversal pair empty. A typed movement leaves both pairs empty.
QStringList TFormPrelCassa::values() const
{
    const bool revenue = m_app == QLatin1String("E");
    const int i = revenue ? 1 : 0;
    const Page& p = revenue ? Vers : Prel;
    const bool fromOrder = p.CBTipo->currentIndex() == 0;
    const QString order = fromOrder ? m_order[i] : QString(), line = fromOrder ? m_line[i] : QString();
    return { fromOrder ? L("S") : L("N"), m_app, revenue ? QString() : order, revenue ? QString() : line, revenue ? order : QString(),
        revenue ? line : QString(), p.EdtDataPrel->GetText().trimmed(), p.EdtImpPrel->GetAmount().toWireText(), GetSessionCode() };
}

// The insert takes the same list as the update plus one final argument, so a change in values()
// reaches both calls.
QStringList TFormPrelCassa::InsArgs() const
{
    QStringList args = values();
    args << L("?");
    return args;
}

// the update finds its movement by the lock this session holds
QStringList TFormPrelCassa::UpdArgs() const { return values(); }

// The years come first: the saved movement may be the first of its year, and openMovements then
// filters by the year selected in the rebuilt list.
void TFormPrelCassa::AfterInsert(const QStringList&)
{
    fillYears();
    openMovements();
}

// Common path for linking, changing and deleting a share. It needs search mode and a current
// movement, and gives up if Modifica fails, before anything is changed. The result says whether
// the step was carried out; a cancelled dialog or a failed delete still goes through the return to
// search mode and the reload.
bool TFormPrelCassa::shareStep(const QString& mode)
{
    if (Mode() != table::ModeRicerca || !movements()->active() || movements()->isEmpty())
        return false;
    // the movement's lock for the step, given back after it
    if (!Modifica())
        return false;
    // Read now because the reload below closes the query and loses the current row.
    const QString id = table::Field(movements(), "IDPRELMAND");
    bool done = false;
    if (mode == QLatin1String("DEL")) {
        if (shares()->active() && !shares()->isEmpty())
            done = Call<sf::fnECPrelMandCasDel>(StoredProc(),
                { .IDPRELMAND = sf::Integer::entered(id),
                    .IDCASSA = sf::Integer::entered(table::Field(shares(), "IDCASSA")) })
                       .has_value();
    } else {
        done = TFormDlgDettCassa::ShowForm(Year(), id, m_app, mode) == 1;
    }
    SetMode(table::ModeRicerca);
    // the split dialog reads the year's movements through the same data sets
    openMovements();
    // Reopening puts the query on another row; without this step LoadRecord would show the fields
    // and shares of a different movement.
    movements()->locate(L("IDPRELMAND"), id.toLongLong());
    LoadRecord();
    UpdateControls();
    return done;
}

bool TFormPrelCassa::CollegaCassa() { return shareStep(L("INSERIMENTO")); }
// Changing or deleting needs an existing share, and testing for it first avoids taking the
// movement's lock for nothing.
bool TFormPrelCassa::ModificaQuota() { return shares()->active() && !shares()->isEmpty() && shareStep(L("MODIFICA")); }
bool TFormPrelCassa::CancellaQuota() { return shares()->active() && !shares()->isEmpty() && shareStep(L("DEL")); }

void TFormPrelCassa::UpdateControls()
{
    TFormTable::UpdateControls();
    // The base class can ask for an update before both pages are built, when the button pointers
    // are still null.
    if (!Vers.BtnDel)
        return;
    const bool search = Mode() == table::ModeRicerca, inserting = Mode() == table::ModeInserimento;
    // While a deposit is being inserted the year can still be changed; for a draw it stays on the
    // one set by Inserimento. Tabs and grid are locked outside search mode, so the current
    // movement can't change under an open operation.
    DBLKEser->setEnabled(search || (inserting && m_app == QLatin1String("E")));
    PageControl->setEnabled(search);
    DBGrid->setEnabled(search);
    // Both pages are set, not just the visible one: the share buttons of the other side are
    // switched off through "here".
    for (Page* p : { &Prel, &Vers }) {
        const bool here = p == &Current();
        TCVOraQuery* q = p == &Vers ? m_dm->VWFRMECVERSREVCAS : m_dm->VWFRMECPRELMANDCAS;
        const bool rows = q->active() && !q->isEmpty();
        p->BtnIns->setEnabled(here && !inserting && Rights().del);
        p->BtnUpd->setEnabled(here && Rights().del && rows);
        p->BtnDel->setEnabled(here && Rights().del && rows);
        for (QWidget* w : std::initializer_list<QWidget*> { p->CBTipo, p->EdtDataPrel, p->EdtImpPrel })
            w->setEnabled(inserting);
        p->LblLkp->setEnabled(inserting && p->CBTipo->currentIndex() == 0);
    }
}

// Asks for confirmation when an insertion or edit is open, then lets the base class close.
bool TFormPrelCassa::Esci()
{
    if (Mode() != table::ModeRicerca
        && ShowMsgDlg(tr("Fondi Economali"), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo)
            != ResultYes)
        return false;
    // Raised before the base call so that a reject() coming from it passes straight through
    // instead of asking again. If the base class refuses to close, the flag drops back to false
    // and the next attempt asks once more.
    m_closing = true;
    const bool closed = TFormTable::Esci();
    m_closing = closed;
    return closed;
}

// Closing by reject during an open operation is sent through Esci, so it meets the same question.
// The m_closing test keeps the two from calling each other endlessly.
void TFormPrelCassa::reject()
{
    if (!m_closing && Mode() != table::ModeRicerca) {
        Esci();
        return;
    }
    TFormTable::reject();
}

// Sets the texts that depend on language or side, so it runs on a language change and also from
// SetSide. Type entries are renamed in place rather than rebuilt, which keeps the selected type.
void TFormPrelCassa::retranslateUi()
{
    TFormTable::retranslateUi();
    if (!Vers.CBTipo)
        return;
    for (int side = 0; side < 2; ++side) {
        QComboBox* c = side ? Vers.CBTipo : Prel.CBTipo;
        for (int i = 0; i < 2; ++i)
            c->setItemText(i, tr(kTypes[side][i]));
    }
    PageControl->setTabText(0, tr("Prelievi"));
    PageControl->setTabText(1, tr("Versamenti"));
    const bool revenue = m_app == QLatin1String("E");
    // The column list goes in before the titles, and both name the same fields: NUMREV and IMPREV
    // for deposits, NUMMAND and IMPMAND for draws. A column changed here needs its title changed
    // in the matching branch below.
    DBGrid->SetColumns({ L("DTAPREL"), revenue ? L("NUMREV") : L("NUMMAND"), L("DTAMOV"), L("OGGETTO"), revenue ? L("IMPREV") : L("IMPMAND"), L("IMPPREL") });
    if (revenue)
        DBGrid->SetColumnTitles({ { "DTAPREL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Vers.") },
            { "NUMREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Rev.") }, { "DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data  Rev.") },
            { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto Reversale") }, { "IMPREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Rev.") },
            { "IMPPREL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Versato") } });
    else
        DBGrid->SetColumnTitles({ { "DTAPREL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Prel.") },
            { "NUMMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Mand.") }, { "DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data  Mand.") },
            { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto Mandato") }, { "IMPMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Mand.") },
            { "IMPPREL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Prelevato") } });
}

} // namespace corvan::petty_cash
