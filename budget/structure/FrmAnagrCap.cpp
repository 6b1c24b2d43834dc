/*
 * Shows and edits the chapters of revenue and expenditure on two tab pages built by the same
 * function, each with its own grid, edits and query. The current tab decides nearly everything:
 * the main data set, the side stored in the key and the edits that are checked and sent.
 * LoadRecord copies the current row into the edits; the argument builders turn the edits back into
 * positional lists for the stored procedures. The caller runs Setup, then Open, then exec, because
 * Open ends by setting the controls from the rights. Both pages look accounts up in one chart
 * query, whose SQL Open replaces and the destructor puts back.
 */
#include "budget/structure/FrmAnagrCap.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FrmStampaAnagraficaCap.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

// Takes plain ASCII or Latin-1 literals only: a UTF-8 accented letter would come out as two
// characters. Accented messages go through tr instead.
QString L(const char* s) { return QString::fromLatin1(s); }


} // namespace

// Wires the pages once both exist. The order matters: the tab handler is connected after buildPage
// has added the tabs, since adding the first tab already makes QTabWidget emit currentChanged, and
// the handler reads data pointers that are filled in later.
TFormAnagrCap::TFormAnagrCap(TDMPEG* peg, QWidget* parent) : table::TFormTable(parent), m_peg(peg)
{
    setObjectName(QStringLiteral("FormAnagrCap"));
    if (!m_peg) {
        m_peg = new TDMPEG(this);
        m_ownPeg = true;
    }
    // Paired with the Release at the end of the destructor; the chart query used by the account
    // edits belongs to this module.
    m_tabBase = TDMTabBase::Acquire();
    DBGrid->hide(); // each page has its own grid
    auto* outer = new QVBoxLayout(EditPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    PCAnagCap = new QTabWidget(EditPanel);
    PCAnagCap->setObjectName(QStringLiteral("PCAnagCap"));
    outer->addWidget(PCAnagCap);
    PageE = buildPage("E", QT_TR_NOOP("Entrate"));
    PageS = buildPage("S", QT_TR_NOOP("Spesa"));
    PageE.data = m_peg->CfAnagraficaCapE;
    PageE.source = m_peg->DSAnagraficaCapE;
    PageS.data = m_peg->CfAnagraficaCapS;
    PageS.source = m_peg->DSAnagraficaCapS;
    for (Page* p : {&PageE, &PageS}) {
        p->grid->SetDataSource(p->source);
        connect(p->grid, &QAbstractItemView::doubleClicked, this, [this] { Modifica(); });
    }
    // the page may change only while searching; the tab stays where it is otherwise
    connect(PCAnagCap, &QTabWidget::currentChanged, this, [this](int index) {
        SetMainDataSet(index == 0 ? PageE.data : PageS.data);
        LoadRecord();
    });
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    // leaving a modification asks first; the other modes close at once
    if (auto* exit = findChild<QToolButton*>(QStringLiteral("btnExit"))) {
        // Removes the connections from the button to this form before adding the new one, so that
        // a click does not also run the handler connected earlier.
        exit->disconnect(this);
        connect(exit, &QToolButton::clicked, this, [this] { Esci(); });
    }

    SetEntity(QStringLiteral("PkContGEN"), QStringLiteral("CFAnagCap"));
    SetStoredProc(BudgetProc());
    // The order APP, CAP, ART is repeated by KeyValues, by the first three entries of InsArgs and
    // by AfterInsert; change them together.
    SetKeyColumns({L("APP"), L("CAP"), L("ART")});
    SetEditsOnlyWhileEditing(true);
    SetHasPrint(true);
    using table::FieldIns;
    using table::FieldKeyEdit;
    using table::FieldSearch;
    using table::FieldUpd;
    // Both pages register the same columns, so each column has two edits. Chapter and article lack
    // FieldUpd because they form the key: they are given on insertion and used for searching,
    // while the description and accounts can also be modified.
    for (const Page* p : {&PageE, &PageS}) {
        AddField(p->cap, L("CAP"), FieldIns | FieldSearch | FieldKeyEdit);
        AddField(p->art, L("ART"), FieldIns | FieldSearch | FieldKeyEdit);
        for (auto [edit, column] : {std::pair{p->des, "DESANAGRCAP"}, std::pair{p->ledgerDebit, "MASTRODARE"},
                                    std::pair{p->accountDebit, "CONTODARE"}, std::pair{p->ledgerCredit, "MASTROAVERE"},
                                    std::pair{p->accountCredit, "CONTOAVERE"}})
            AddField(edit, L(column), FieldIns | FieldUpd);
    }
    SetMainDataSet(PageE.data);
}

TFormAnagrCap::~TFormAnagrCap()
{
    // The data set and grids are detached first because the queries may belong to a caller's
    // module that outlives the form.
    SetMainDataSet(nullptr);
    for (const Page* p : {&PageE, &PageS})
        p->grid->SetDataSource(nullptr);
    // The chart query goes back closed and with its earlier SQL. An empty m_chartSql means that
    // Open never ran and the text was never replaced.
    TCVOraQuery* chart = m_tabBase->CfContiContabEc;
    chart->close();
    if (!m_chartSql.isEmpty())
        chart->setSql(m_chartSql);
    // A caller's TDMPEG keeps its queries open; only the form's own module is closed here, and as
    // a child of the form it is deleted with it.
    if (m_ownPeg) {
        m_peg->CfAnagraficaCapE->close();
        m_peg->CfAnagraficaCapS->close();
        m_peg->CfAnagraficaCapitoli->close();
    }
    TDMTabBase::Release();
}

// Builds one side's page and returns the pointers by value; the widgets belong to p.page. The side
// letter ends the names of the grid, edits and account labels, as in EdtCapE and EdtCapS, which
// keeps them distinct when they are passed to a look-up. The data and source members stay null
// until the constructor fills them.
TFormAnagrCap::Page TFormAnagrCap::buildPage(const char* side, const char* caption)
{
    Page p;
    const QString s = L(side);
    p.page = new QWidget(PCAnagCap);
    p.page->setObjectName(s == QLatin1String("E") ? L("TSEntrate") : L("TSSpesa"));
    PCAnagCap->addTab(p.page, QString());
    SetTrCaption(p.page, caption, tr, CaptionRole::TabTitle);
    auto* v = new QVBoxLayout(p.page);
    p.grid = new controls::TCVwwDBGrid(p.page);
    p.grid->setObjectName(L("DBGrid") + s);
    p.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table::ApplyGridColours(p.grid);
    v->addWidget(p.grid, 1);
    // the grid's export: the rows as a web page, a spreadsheet or plain text
    p.grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid pointer is captured by value because p is a local that is gone by the time the menu
    // opens.
    connect(p.grid, &QWidget::customContextMenuRequested, this, [this, grid = p.grid](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PMExport"));
        QAction* html = menu.addAction(tr("Html"));
        QAction* excel = menu.addAction(tr("Excel"));
        QAction* text = menu.addAction(tr("Testo"));
        QAction* chosen = menu.exec(grid->viewport()->mapToGlobal(at));
        if (!chosen)
            return;
        // A missing, closed or empty data set ends here with a message, so no empty export is
        // started.
        TDataSet* ds = grid->DataSource() ? grid->DataSource()->dataSet() : nullptr;
        if (!ds || !ds->active() || ds->isEmpty()) {
            ShowMsgDlg(Caption(), tr("Dati non trovati"), IconWarning, BtnOk);
            return;
        }
        // Whatever is neither Html nor Excel is exported as text, which is why the third action is
        // never compared.
        table::ExportGridNamed(grid, chosen == html ? table::GridExportKind::Html
                                   : chosen == excel ? table::GridExportKind::Slk
                                                     : table::GridExportKind::Text);
        Q_UNUSED(text);
    });

    auto* g = new QGridLayout;
    v->addLayout(g);
    // Captures p and s by reference, so it may be used only inside this function. The validator is
    // a child of its edit and is freed with it. It limits what is typed, not what SetText puts in
    // from a record.
    auto edit = [&](const char* name, const QString& pattern) {
        auto* e = new controls::TCVEdit(p.page);
        e->setObjectName(L(name) + s);
        if (!pattern.isEmpty())
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        return e;
    };
    // The pattern also accepts no digits at all, so the edit can be emptied again while typing.
    p.cap = edit("EdtCap", L("[0-9]{0,7}"));
    p.cap->setMaxLength(7);
    p.cap->SetMandatory(true);
    p.art = edit("EdtArt", L("[0-9]{0,3}"));
    p.art->setMaxLength(3);
    p.art->SetMandatory(true);
    p.art->SetMasterEdit(p.cap);
    p.des = edit("EdtDesCap", QString());
    p.des->SetMandatory(true);
    p.des->SetMultiLanguage(true);
    p.des->setMinimumWidth(p.des->fontMetrics().averageCharWidth() * 50);
    // a ledger is up to three letters and a digit; an account four digits, one of its ledger
    const QString ledger = L("[A-Za-z]{0,3}[0-9]?");
    const QString account = L("[0-9]{0,4}");
    p.ledgerDebit = edit("EdtMD", ledger);
    p.accountDebit = edit("EdtCD", account);
    p.ledgerCredit = edit("EdtMA", ledger);
    p.accountCredit = edit("EdtCA", account);
    p.desDebit = new QLabel(p.page);
    p.desDebit->setObjectName(L("LMastroD") + s);
    p.desCredit = new QLabel(p.page);
    p.desCredit->setObjectName(L("LMastroA") + s);
    // Debit and credit work alike: ledger and account are bound to the same chart, the ledger is
    // the account's master edit, and the label receives the description. Code that fills a pair
    // must therefore set the ledger before it validates the account.
    for (auto [l, a, label] : {std::tuple{p.ledgerDebit, p.accountDebit, p.desDebit}, std::tuple{p.ledgerCredit, p.accountCredit, p.desCredit}}) {
        l->SetDataSource(m_tabBase->DSContiContabEc);
        l->SetDataField(L("MASTRO"));
        a->SetDataSource(m_tabBase->DSContiContabEc);
        a->SetDataField(L("CONTO"));
        a->SetMasterEdit(l);
        a->EnabledValidation = true;
        a->SetShowLabel(label);
        a->ShowField = L("DESCONTO");
        // ledgers are kept in upper case, however they reach the edit
        connect(l, &QLineEdit::textChanged, l, [l = l](const QString& text) {
            // setText below emits textChanged again; this test ends the second pass, when the text
            // is already upper case. The handler captures l through an initialiser because it is a
            // structured binding.
            if (text == text.toUpper())
                return;
            // setText moves the cursor to the end, so its place is kept. With "AbC" and the cursor
            // at 2, the text becomes "ABC" and the cursor stays at 2 instead of jumping to 3.
            const int at = l->cursorPosition();
            l->setText(text.toUpper());
            l->setCursorPosition(at);
        });
    }
    p.linkDebit = LookUpLink(p.page, s == QLatin1String("E") ? "LMDE" : "LMDS", QT_TR_NOOP("Mastro Dare"), tr);
    p.linkCredit = LookUpLink(p.page, s == QLatin1String("E") ? "LMAE" : "LMAS", QT_TR_NOOP("Mastro Avere"), tr);
    connect(p.linkDebit, &QPushButton::clicked, this, [this] { LookUpAccount(true); });
    connect(p.linkCredit, &QPushButton::clicked, this, [this] { LookUpAccount(false); });
    auto label = [&](const char* text, QWidget* buddy) {
        auto* l = TrCaption(new QLabel(p.page), text, tr);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(label(QT_TR_NOOP("Capitolo"), p.cap), 0, 0);
    g->addWidget(p.cap, 0, 1);
    g->addWidget(label(QT_TR_NOOP("Articolo"), p.art), 0, 2);
    g->addWidget(p.art, 0, 3);
    g->addWidget(label(QT_TR_NOOP("Descrizione"), p.des), 1, 0);
    g->addWidget(p.des, 1, 1, 1, 5);
    g->addWidget(p.linkDebit, 2, 0);
    g->addWidget(p.ledgerDebit, 2, 1);
    g->addWidget(p.accountDebit, 2, 2);
    g->addWidget(p.desDebit, 2, 3, 1, 3);
    g->addWidget(p.linkCredit, 3, 0);
    g->addWidget(p.ledgerCredit, 3, 1);
    g->addWidget(p.accountCredit, 3, 2);
    g->addWidget(p.desCredit, 3, 3, 1, 3);
    // On the revenue page fund stays null, and the other methods test the pointer to tell whether
    // the page has the flag.
    if (s == QLatin1String("S")) {
        p.fund = TrCaption(new QCheckBox(p.page), QT_TR_NOOP("Fondo pluriennale vincolato"), tr);
        p.fund->setObjectName(QStringLiteral("CBFondiPlurV"));
        g->addWidget(p.fund, 4, 1, 1, 3);
    }
    // a valid article in "RICERCA" takes the user to the grid
    connect(p.art, &controls::TCVEdit::OnExit, this, [this, grid = p.grid, art = p.art] {
        if (Mode() == table::ModeRicerca && art->Valid && !art->GetText().trimmed().isEmpty())
            grid->setFocus();
    });
    return p;
}

// The form lives on the stack and creates its own TDMPEG, so everything is freed when exec
// returns.
void TFormAnagrCap::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormAnagrCap form;
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

void TFormAnagrCap::ShowFormPeg(TDMPEG* peg, const QString& caption, const QString& user, const QString& rights)
{
    TFormAnagrCap form(peg);
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// Can run again on the same form: the chart is requeried, while page queries that are already
// active are left as they are.
void TFormAnagrCap::Open()
{
    // the accounts of the chart at every level, known by ledger and account
    TCVOraQuery* chart = m_tabBase->CfContiContabEc;
    // Saved only the first time; a second Open would otherwise keep the replacement SQL as if it
    // were the text to restore.
    if (m_chartSql.isEmpty())
        m_chartSql = chart->sql();
    chart->close();
    chart->setSql(L("SELECT c.MASTRO || c.CONTO AS ID, c.MASTRO, c.CONTO, c.DESCONTO, c.CAPOMASTRO, c.CAPOCONTO "
                    "FROM VWPRNCFCONTICONTABECONOMICA c ORDER BY c.MASTRO, c.CONTO"));
    chart->open();
    for (const Page* p : {&PageE, &PageS}) {
        if (!p->data->active())
            p->data->open();
        // The order of this table is the order of the grid columns.
        const struct {
            const char* field;
            const char* title;
        } titles[] = {{"APP", QT_TR_NOOP("App.")},           {"CAP", QT_TR_NOOP("Cap.")},
                      {"ART", QT_TR_NOOP("Art.")},           {"FLFONDOPLUR", QT_TR_NOOP("Fondo Plur.")},
                      {"MASTRODARE", QT_TR_NOOP("Mastro D.")}, {"CONTODARE", QT_TR_NOOP("Conto D.")},
                      {"MASTROAVERE", QT_TR_NOOP("Mastro A.")}, {"CONTOAVERE", QT_TR_NOOP("Conto A.")},
                      {"DESANAGRCAP", QT_TR_NOOP("Descrizione")}};
        QStringList columns;
        for (const auto& t : titles) {
            TField* f = p->data->findField(L(t.field));
            if (f)
                f->setDisplayLabel(tr(t.title));
            // A page without the fund check box is the revenue page: the column is hidden and left
            // out, giving eight columns there against nine for expenditure.
            if (!p->fund && QLatin1String(t.field) == QLatin1String("FLFONDOPLUR")) {
                if (f)
                    f->setVisible(false); // revenue has no multi-year fund
                continue;
            }
            columns << L(t.field);
        }
        // the look-up lists what a clerk reads, not the internal keys
        for (const char* key : {"IDDARE", "IDAVERE"})
            if (TField* f = p->data->findField(L(key)))
                f->setVisible(false);
        p->grid->SetColumns(columns);
    }
    // When page 0 is already in front, setCurrentIndex emits nothing and the tab handler does not
    // run. The main data set and the record are therefore set explicitly below.
    PCAnagCap->setCurrentIndex(0);
    SetMainDataSet(PageE.data);
    LoadRecord();
    UpdateControls();
    PageE.grid->setFocus();
}

// An index other than 1, including -1 for no tab, counts as revenue; Side follows the same rule,
// so the two agree.
const TFormAnagrCap::Page& TFormAnagrCap::ActivePage() const { return PCAnagCap->currentIndex() == 1 ? PageS : PageE; }

QString TFormAnagrCap::Side() const { return PCAnagCap->currentIndex() == 1 ? L("S") : L("E"); }

bool TFormAnagrCap::SetPage(int index)
{
    if (Mode() != table::ModeRicerca)
        return false;
    // Qt ignores an index out of range, and the comparison below then reports the failure:
    // SetPage(5) from page 0 leaves 0, and 0 == 5 is false. On a real change the tab handler has
    // already loaded the new page's record when this returns.
    PCAnagCap->setCurrentIndex(index);
    return PCAnagCap->currentIndex() == index;
}

// Refused while searching, when the accounts shown are those of a stored row. The ledger typed
// goes in as a starting value, while account and description are declared as results.
bool TFormAnagrCap::LookUpAccount(bool debit)
{
    const Page& p = ActivePage();
    if (Mode() == table::ModeRicerca)
        return false;
    controls::TCVEdit* ledger = debit ? p.ledgerDebit : p.ledgerCredit;
    controls::TCVEdit* account = debit ? p.accountDebit : p.accountCredit;
    QLabel* label = debit ? p.desDebit : p.desCredit;
    table::TPar par;
    par.AddParam(ledger->objectName(), L("MASTRO"), ledger->GetText().trimmed(), L("IN"));
    par.AddParam(account->objectName(), L("CONTO"), QString(), L("OUT"));
    par.AddParam(label->objectName(), L("DESCONTO"), QString(), L("OUT"));
    if (!table::ShowLookUp(this, par, m_tabBase->DSContiContabEc, Caption(), UserName()))
        return false;
    // the ledger of the account chosen
    ledger->SetText(table::Field(m_tabBase->CfContiContabEc, "MASTRO"));
    account->Validate();
    return true;
}

// Searches within the active side, with whatever chapter and article are typed. The look-up works
// on the grid's own data source, so a choice needs only LoadRecord to fill the edits from the
// current row.
bool TFormAnagrCap::Trova()
{
    if (!Rights().read || Mode() != table::ModeRicerca)
        return false;
    const Page& p = ActivePage();
    table::TPar par;
    par.AddParam(QString(), L("APP"), Side(), L("INOUT"));
    par.AddParam(p.cap->objectName(), L("CAP"), p.cap->GetText().trimmed(), L("INOUT"));
    par.AddParam(p.art->objectName(), L("ART"), p.art->GetText().trimmed(), L("INOUT"));
    // Hidden while the look-up uses the same source, and shown again whether or not a row was
    // chosen.
    p.grid->hide();
    const bool chosen = table::ShowLookUp(this, par, p.source, Caption(), UserName());
    p.grid->show();
    if (chosen)
        LoadRecord();
    return chosen;
}

// Starts from blank edits on both pages. Once the mode is set, LoadRecord returns at once, so a
// moving data set cannot overwrite what is being typed.
void TFormAnagrCap::Inserimento()
{
    if (Mode() != table::ModeRicerca || !Rights().insert)
        return;
    ClearEdits();
    SetMode(table::ModeInserimento);
    ActivePage().cap->setFocus();
}

// Fills the active page from the current row of its query. With no open query or no rows it blanks
// the edits, so that no earlier record stays on view.
void TFormAnagrCap::LoadRecord()
{
    if (Mode() == table::ModeInserimento)
        return;
    const Page& p = ActivePage();
    TDataSet* ds = p.data;
    if (!ds || !ds->active() || ds->isEmpty()) {
        ClearEdits();
        return;
    }
    p.cap->SetText(table::Field(ds, "CAP"));
    p.art->SetText(table::Field(ds, "ART"));
    p.des->SetText(table::Field(ds, "DESANAGRCAP"));
    p.ledgerDebit->SetText(table::Field(ds, "MASTRODARE"));
    p.accountDebit->SetText(table::Field(ds, "CONTODARE"));
    p.ledgerCredit->SetText(table::Field(ds, "MASTROAVERE"));
    p.accountCredit->SetText(table::Field(ds, "CONTOAVERE"));
    // Only "S" ticks the box; "N", an empty value or anything else leaves it clear.
    if (p.fund)
        p.fund->setChecked(table::Field(ds, "FLFONDOPLUR") == QLatin1String("S"));
    // the accounts' descriptions
    for (controls::TCVEdit* a : {p.accountDebit, p.accountCredit}) {
        // A row without an account must clear the label itself, or the description of the previous
        // row would remain beside the blank edit. Validation waits until the ledgers above are
        // set.
        if (a->GetText().trimmed().isEmpty())
            a->ShowLabel()->clear();
        else
            a->Validate();
    }
}

// Clears both pages, not just the active one.
void TFormAnagrCap::ClearEdits()
{
    for (const Page* p : {&PageE, &PageS}) {
        for (controls::TCVEdit* e : {p->cap, p->art, p->des, p->ledgerDebit, p->accountDebit, p->ledgerCredit, p->accountCredit})
            e->SetText(QString());
        p->desDebit->clear();
        p->desCredit->clear();
        if (p->fund)
            p->fund->setChecked(false);
    }
}

// Checks the active page in two passes and stops at the first failure. Accounts are optional, but
// ledger and account go together: ledger "AB1" with a blank account passes the first loop, then
// fails the second, and the message points to the account. With both blank the pair passes.
bool TFormAnagrCap::OwnChecks()
{
    // an account given must be one of its ledger
    const Page& p = ActivePage();
    for (controls::TCVEdit* a : {p.accountDebit, p.accountCredit}) {
        if (a->GetText().trimmed().isEmpty())
            continue;
        if (!a->Validate()) {
            table::ShowMandatoryMissing(Caption(), a);
            return false;
        }
    }
    for (auto [ledger, account] : {std::pair{p.ledgerDebit, p.accountDebit}, std::pair{p.ledgerCredit, p.accountCredit}})
        if (ledger->GetText().trimmed().isEmpty() != account->GetText().trimmed().isEmpty()) {
            // Points the message at the blank half of the pair.
            table::ShowMandatoryMissing(Caption(), ledger->GetText().trimmed().isEmpty() ? ledger : account);
            return false;
        }
    return true;
}

// Reads chapter and article from the query's current row, not from the edits, so this is the key
// as stored. The side comes from the tab.
QStringList TFormAnagrCap::KeyValues() const
{
    TDataSet* ds = ActivePage().data;
    return { Side(), table::Field(ds, "CAP"), table::Field(ds, "ART") };
}

// The six non-key values, in the order both argument lists need: description, debit ledger and
// account, credit ledger and account, fund flag. Revenue has no check box, so its flag is "N".
QStringList TFormAnagrCap::values() const
{
    const Page& p = ActivePage();
    const bool fund = p.fund && p.fund->isChecked();
    return {p.des->GetText(),
            p.ledgerDebit->GetText().trimmed().toUpper(),
            p.accountDebit->GetText().trimmed(),
            p.ledgerCredit->GetText().trimmed().toUpper(),
            p.accountCredit->GetText().trimmed(),
            fund ? L("S") : L("N")};
}

// Eleven arguments: three for the key, taken from the edits because the row does not exist yet,
// six values, the session code and a closing "?" that UpdArgs does not have.
QStringList TFormAnagrCap::InsArgs() const
{
    const Page& p = ActivePage();
    QStringList args{Side(), p.cap->GetText().trimmed(), p.art->GetText().trimmed()};
    args << values() << GetSessionCode() << L("?");
    return args;
}

QStringList TFormAnagrCap::UpdArgs() const
{
    // The locked key comes first, so the update addresses the row that was locked even if the
    // query has moved; the current row serves only when there is none. With the values and the
    // session code this makes ten arguments.
    QStringList args = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    args << values() << GetSessionCode();
    return args;
}

void TFormAnagrCap::AfterInsert(const QStringList& args)
{
    // Chapter and article are compared as numbers, so leading zeros do not matter: "S", "0100",
    // "001" looks for S, 100, 1.
    ActivePage().data->locate(L("APP;CAP;ART"), {args.value(0), args.value(1).toLongLong(), args.value(2).toLongLong()});
}

void TFormAnagrCap::LockRefused()
{
    ShowMsgDlg(Caption(), tr("Non è possibile modificare il record"), IconWarning, BtnOk);
}

// Adds the controls that the base class does not know from AddField: grids, account links, fund
// box and tabs.
void TFormAnagrCap::UpdateControls()
{
    table::TFormTable::UpdateControls();
    // The pointer is null until the constructor has made the tab widget, and a call before that
    // has nothing to set here.
    if (!PCAnagCap)
        return;
    const bool search = Mode() == table::ModeRicerca;
    const bool editing = !search && Rights().read;
    for (const Page* p : {&PageE, &PageS}) {
        // The grid is locked outside the search mode, so the user cannot move to another row under
        // the edits.
        p->grid->setEnabled(search);
        p->linkDebit->setEnabled(editing);
        p->linkCredit->setEnabled(editing);
        if (p->fund)
            p->fund->setEnabled(editing);
    }
    // While editing, only the current tab stays enabled, because the side, the key and the values
    // are all read from the current page. Editing on page 1 disables tab 0 and keeps tab 1;
    // disabling the current tab would make Qt select another.
    for (int i = 0; i < PCAnagCap->count(); ++i)
        PCAnagCap->setTabEnabled(i, search || i == PCAnagCap->currentIndex());
}

// Passes the form's own or the caller's TDMPEG on to the print form; the grid is hidden until that
// form returns.
void TFormAnagrCap::Stampa()
{
    if (!Rights().print)
        return;
    QWidget* grid = ActivePage().grid;
    grid->hide();
    TFormStampaAnagraficaCap::ShowForm(m_peg, Caption(), UserName());
    grid->show();
}

bool TFormAnagrCap::Esci()
{
    // Any answer other than Si keeps the form in modification, with the edits untouched.
    if (Mode() == table::ModeModifica
        && ShowMsgDlg(Caption(), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    return table::TFormTable::Esci();
}

void TFormAnagrCap::done(int result)
{
    // Returning without calling the base class keeps the dialog open. Unlike Esci, this asks
    // during an insertion too, and only Ok lets the closing go on.
    if (Mode() != table::ModeRicerca
        && ShowMsgDlg(Caption(), tr("Annullare l` operazione in corso ?"), IconWarning, corvan::BtnAnnulla | corvan::BtnOk) != ResultOk)
        return;
    table::TFormTable::done(result);
}

} // namespace corvan::budget
