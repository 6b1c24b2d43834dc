/*
 * Proposes and prints a year's list of collections or payments for a range of order numbers and of
 * movement dates. A stored function builds the rows into a view and returns its name; openList
 * opens a table on that view, first m_testata for the look-ups and the proposed range, then
 * m_stampe for the print. Showing the dialog runs FormShow, Inizializza and CalcolaIntervallo in
 * that order, while Anteprima and Stampa go through ControllaValori and EseguiStampa. The view
 * names gather in m_views until closeData closes both tables and drops the views.
 */
#include "treasury/FrmStampaElencoIncPag.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/MovementPrint.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/data/DMGestEntrata.h"
#include "treasury/CashSupport.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
TFormStampaElencoIncPag::Driver g_driver;

// Holds the names in which the two lists differ, so that openList, CalcolaIntervallo and
// EseguiStampa need no branch on the kind.
struct ListKind {
    const char* rangeGroup;
    const char* dateGroup;
    const char* number;
    const char* date;
    const char* package;
    const char* function;
    const char* object;
    const char* templateFile;
    const char* noRows;
    // what the print orders its rows by: the day, then the order, its detail and movement
    const char* printOrder;
    // openList walks the whole array, so a kind with fewer than seven names would hand it null
    // pointers.
    const char* amounts[7];
    const char* orderDate;
};

// The records are static, so callers may keep the reference. Any value other than Collections
// gives the payments record, the same fallback the constructor applies to m_kind.
const ListKind& KindOf(int kind)
{
    static const ListKind collections{QT_TRANSLATE_NOOP("corvan::treasury::TFormStampaElencoIncPag", " Reversali "),
                                      QT_TRANSLATE_NOOP("corvan::treasury::TFormStampaElencoIncPag", " Data Incassi "),
                                      "NUMREV",
                                      "DTARISC",
                                      "pkGestStampeEntrate",
                                      "fnVWPRNRiscossioni",
                                      "OGGETTORISC",
                                      "RptElencoIncassi.rtm",
                                      QT_TRANSLATE_NOOP("corvan::treasury::TFormStampaElencoIncPag",
                                                        "Non ci sono reversali incassate per questo esercizio"),
                                      "DTARISC;NUMREV;NUMDETTREV;IDDETTREVRISC",
                                      {"TOTREV", "TOTRISC", "RESIDUO", "IMPRISC", "RIEPIMPORTO", "RIEPMOV", "RIEPRESIDUO"},
                                      "DTAREV"};
    static const ListKind payments{QT_TRANSLATE_NOOP("corvan::treasury::TFormStampaElencoIncPag", " Mandati "),
                                   QT_TRANSLATE_NOOP("corvan::treasury::TFormStampaElencoIncPag", " Data Pagamenti "),
                                   "NUMMAND",
                                   "DTAPAG",
                                   "pkGestStampeSpese",
                                   "fnVWPRNPagamenti",
                                   "OGGETTOPAG",
                                   "RptElencoPagamenti.rtm",
                                   QT_TRANSLATE_NOOP("corvan::treasury::TFormStampaElencoIncPag",
                                                     "Non ci sono mandati di pagamento per questo esercizio"),
                                   "DTAPAG;NUMMAND;NUMDETTMAND;IDDETTMANDPAG",
                                   {"TOTMAND", "TOTPAG", "RESIDUO", "IMPPAG", "RIEPIMPORTO", "RIEPMOV", "RIEPRESIDUO"},
                                   "DTAMAND"};
    return kind == TFormStampaElencoIncPag::Collections ? collections : payments;
}

// The text of a date edit, empty for the blank mask.
QString DateText(const controls::TCVEdit* edit) { return BlankEmptyDate(edit->GetText()).trimmed(); }

} // namespace

// The old driver is moved out before the new one is stored, so a test can put it back afterwards.
// An empty driver brings back the modal loop in ShowForm.
TFormStampaElencoIncPag::Driver TFormStampaElencoIncPag::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormStampaElencoIncPag::ShowForm(const QString& caption, const QString& user, int kind)
{
    // Owns whichever data module is created below. The form keeps bare pointers to the module's
    // table and source, so the module must outlive it: the inner block destroys the form first,
    // and the form's destructor may still close m_testata.
    std::unique_ptr<QObject> data;
    TCVOraTable* testata = nullptr;
    TDataSource* source = nullptr;
    if (kind == Collections) {
        auto* d = new revenue::TDMGestEntrata(TreasurySession());
        testata = d->CFTestata;
        source = d->DSTestata;
        data.reset(d);
    } else {
        auto* d = new expenditure::TDMGestSpese(TreasurySession());
        testata = d->CFTestata;
        source = d->DSTestata;
        data.reset(d);
    }
    {
        TFormStampaElencoIncPag form(kind, testata, source);
        form.Setup(caption, user);
        // With a driver no show event arrives, so FormShow is called by hand, and done closes the
        // data as it would at the end of exec.
        if (g_driver) {
            form.FormShow();
            g_driver(form);
            form.done(QDialog::Rejected);
        } else {
            form.exec();
        }
    }
}

// Builds the widgets only; the list is read when FormShow runs. The table and source passed in
// stay the caller's and have to live as long as the form.
TFormStampaElencoIncPag::TFormStampaElencoIncPag(int kind, TCVOraTable* testata, TDataSource* dsTestata, QWidget* parent)
    : QDialog(parent), m_kind(kind == Collections ? Collections : Payments), m_testata(testata), m_dsTestata(dsTestata)
{
    setObjectName(L("FormStampaElencoIncPag"));
    const ListKind& k = KindOf(m_kind);
    // the main module's print table serves when it is on the body's session
    if (DMMain && DMMain->Stampe && DMMain->Stampe->session() == TreasurySession()) {
        // Shared with the main module: EseguiStampa reopens this table on the form's own view and
        // closeData leaves it closed. The table made in the other branch is a child of the form
        // and goes with it.
        m_stampe = DMMain->Stampe;
    } else {
        m_stampe = new TCVOraTable(TreasurySession(), QString(), this);
        m_stampe->setObjectName(L("Stampe"));
    }

    auto* root = new QVBoxLayout(this);
    AddCashFormMenu(this, root, true);

    auto* top = new QHBoxLayout;
    ToolBar = NewCashToolBar(this, BtnEsci, BtnAiuto);
    top->addWidget(ToolBar, 1);
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    top->addWidget(FrmFramLang1);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* fields = new QVBoxLayout;
    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP("Esercizio"), tr);
    yearBox->setObjectName(L("GBEsercizio"));
    CVEEsercizio = new controls::TCVEdit(yearBox);
    CVEEsercizio->setObjectName(L("CVEEsercizio"));
    CVEEsercizio->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,4}")), CVEEsercizio));
    CVEEsercizio->setMaxLength(4);
    CVEEsercizio->SetMandatory(true);
    (new QHBoxLayout(yearBox))->addWidget(CVEEsercizio);
    fields->addWidget(yearBox);

    const auto link = [&](QGridLayout* g, int row, QPushButton*& b, const char* name, const char* caption) {
        b = LookUpLink(g->parentWidget(), name, caption, tr);
        g->addWidget(b, row, 0);
    };
    GBNumeri = new QGroupBox(this);
    GBNumeri->setObjectName(L("GBNumeri"));
    SetTrCaptionIn(GBNumeri, "corvan::treasury::TFormStampaElencoIncPag", k.rangeGroup);
    auto* ng = new QGridLayout(GBNumeri);
    const auto number = [&](int row, controls::TCVEdit*& e, const char* name, QLabel*& label, const char* labelName) {
        e = new controls::TCVEdit(GBNumeri);
        e->setObjectName(L(name));
        // Nine digits at most, in step with the upper bound 999999999 that CalcolaIntervallo sends
        // for a whole year.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        e->setMaxLength(9);
        e->SetMandatory(true);
        // The number is looked up in the list held by m_testata and the OGGETTO of its row goes to
        // the label, so both depend on CalcolaIntervallo having loaded that list.
        e->SetLookupSource(m_dsTestata);
        e->SetLookupField(L(k.number));
        e->EnabledValidation = true;
        e->SetValidateOnChange(true);
        label = new QLabel(GBNumeri);
        label->setObjectName(L(labelName));
        e->SetShowLabel(label);
        e->ShowField = L("OGGETTO");
        ng->addWidget(e, row, 1);
        ng->addWidget(label, row, 2);
    };
    link(ng, 0, LblDaNumero, "LblDaNumero", QT_TR_NOOP("Da"));
    number(0, EdtDaNumero, "EdtDaNumero", LblDesDa, "LblDesDa");
    link(ng, 1, LblANumero, "LblANumero", QT_TR_NOOP("A"));
    number(1, EdtANumero, "EdtANumero", LblDesA, "LblDesA");
    ng->setColumnStretch(2, 1);
    fields->addWidget(GBNumeri);

    GBDate = new QGroupBox(this);
    GBDate->setObjectName(L("GBDate"));
    SetTrCaptionIn(GBDate, "corvan::treasury::TFormStampaElencoIncPag", k.dateGroup);
    auto* dg = new QGridLayout(GBDate);
    const auto date = [&](int row, controls::TCVEdit*& e, const char* name) {
        e = new controls::TCVEdit(GBDate);
        e->setObjectName(L(name));
        e->SetEditMask(L("!99/99/9999"));
        e->SetMandatory(true);
        dg->addWidget(e, row, 1);
    };
    link(dg, 0, LblDaData, "LblDaData", QT_TR_NOOP("Da"));
    date(0, EdtDaData, "EdtDaData");
    link(dg, 1, LblAData, "LblAData", QT_TR_NOOP("A"));
    date(1, EdtAData, "EdtAData");
    dg->setColumnStretch(2, 1);
    fields->addWidget(GBDate);
    fields->addStretch(1);
    body->addLayout(fields, 1);

    // Each link passes the other end of its range as the field to focus next. The date links have
    // no label to fill, hence their null.
    connect(LblDaNumero, &QPushButton::clicked, this, [this] { lookUp(EdtDaNumero, LblDesDa, KindOf(m_kind).number, EdtANumero); });
    connect(LblANumero, &QPushButton::clicked, this, [this] { lookUp(EdtANumero, LblDesA, KindOf(m_kind).number, EdtDaNumero); });
    connect(LblDaData, &QPushButton::clicked, this, [this] { lookUp(EdtDaData, nullptr, KindOf(m_kind).date, EdtAData); });
    connect(LblAData, &QPushButton::clicked, this, [this] { lookUp(EdtAData, nullptr, KindOf(m_kind).date, EdtDaData); });

    auto* bar = TrCaption(new QGroupBox(this), QT_TR_NOOP("Menù Gestione"), tr);
    bar->setObjectName(L("OutlookBar"));
    auto* barLayout = new QVBoxLayout(bar);
    const auto command = [&](QPushButton*& b, const char* name, const char* caption) { b = CommandButton(bar, barLayout, name, caption, tr); };
    command(BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona"));
    command(BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima"));
    command(BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"));
    barLayout->addStretch(1);
    body->addWidget(bar);
    root->addLayout(body, 1);
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { Inizializza(); });
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    // The list is read again only when the year was edited, because each reading calls the stored
    // function and overwrites the ranges the user may have typed.
    connect(CVEEsercizio, &controls::TCVEdit::OnExit, this, [this] {
        if (CVEEsercizio->IsModified())
            CalcolaIntervallo();
    });

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Utente"));
    root->addWidget(StatusBar);
    StatusBarDown = new controls::TCVStatusBar(this);
    StatusBarDown->setObjectName(L("StatusBarDown"));
    StatusBarDown->AddPanel(L("Hint"));
    root->addWidget(StatusBarDown);

    // The language is applied before the captions are set. m_caption and m_user are still empty
    // here, so Setup runs retranslateUi again once it has them.
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

// Covers a form destroyed without passing through done; after done, m_closed makes this call do
// nothing.
TFormStampaElencoIncPag::~TFormStampaElencoIncPag() { closeData(); }

void TFormStampaElencoIncPag::Setup(const QString& caption, const QString& user)
{
    m_caption = caption;
    m_user = user;
    retranslateUi();
}

// A dialog can be hidden and shown again, and m_shown then keeps the typed ranges from being
// reset. It also prevents a second start when FormShow was already called directly.
void TFormStampaElencoIncPag::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

void TFormStampaElencoIncPag::FormShow()
{
    m_shown = true;
    // Clearing the flag lets closeData act again on what this showing opens.
    m_closed = false;
    Inizializza();
    forms::HideWaitFrame();
}

void TFormStampaElencoIncPag::Inizializza()
{
    CVEEsercizio->SetText(QString());
    bool ok = false;
    // An option that is missing or not a whole number leaves the year blank: "2024 " gives 2024,
    // "abc" gives nothing.
    const int year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed().toInt(&ok);
    if (ok)
        CVEEsercizio->SetText(QString::number(year));
    CalcolaIntervallo();
}

// Runs the kind's function and opens the table on the view it returns. The ranges must be five
// texts in this order: year, first number, last number, first date, last date. With the session
// code before them and the "?" after them the list has seven entries, which is why the view's name
// is read back at index 6.
bool TFormStampaElencoIncPag::openList(TCVOraTable* table, const QStringList& ranges)
{
    const ListKind& k = KindOf(m_kind);
    QStringList args{GetSessionCode()};
    args << ranges << L("?");
    // what an earlier run opened goes first: a failed call leaves nothing behind
    table->close();
    if (!CallStoredFunction(TreasuryProc(), L(k.package), L(k.function), args))
        return false;
    const QString view = args.value(6);
    // The year's list and the print each add a view here. A name that comes back twice is kept
    // once, so closeData does not ask for the same view to be dropped twice.
    if (!m_views.contains(view))
        m_views << view;
    // The column types are declared before the table is opened; CalcolaIntervallo later reads the
    // movement date column as a date.
    for (const char* a : k.amounts)
        table->setColumnType(L(a), FieldType::Amount);
    for (const char* d : {k.date, k.orderDate})
        table->setColumnType(L(d), FieldType::Date);
    // The print runs by day, the look-up list by number: "NUMREV;DTARISC" for collections.
    // CalcolaIntervallo needs the number first, because it takes the proposed range from the first
    // and last rows.
    const QString order = table == m_stampe ? L(k.printOrder) : L("%1;%2").arg(L(k.number), L(k.date));
    return movements::OpenMovementPrintTable(table, view, order, L(k.number), {L("OGGETTO"), L(k.object)});
}

// Loads the year's whole list and proposes its bounds. For 2024 it asks for numbers 000000000 to
// 999999999 and days 01/01/2024 to 31/12/2024. If the rows are number 3 on 10/02, number 3 on
// 05/03 and number 8 on 20/01, the form proposes numbers 3 to 8 and dates 20/01/2024 to
// 05/03/2024.
void TFormStampaElencoIncPag::CalcolaIntervallo()
{
    const ListKind& k = KindOf(m_kind);
    const QString year = CVEEsercizio->GetText().trimmed();
    const bool opened = openList(m_testata, {year, L("000000000"), L("999999999"), L("01/01/") + year, L("31/12/") + year});
    if (opened && !m_testata->isEmpty()) {
        const TField* date = m_testata->fieldByName(L(k.date));
        m_testata->first();
        EdtDaNumero->SetText(m_testata->fieldByName(L(k.number))->asString());
        m_testata->last();
        EdtANumero->SetText(m_testata->fieldByName(L(k.number))->asString());
        // the rows go by number: the dates' range is their earliest and latest
        QDate first, last;
        for (int rec = 0; rec < m_testata->fetchedRecordCount(); ++rec) {
            const QDate d = m_testata->valueAt(rec, date->index()).toDate();
            // Rows without a valid date are passed over. If no row has one, both bounds stay
            // invalid, their toString gives empty text and the two edits are blanked.
            if (!d.isValid())
                continue;
            if (!first.isValid() || d < first)
                first = d;
            if (!last.isValid() || d > last)
                last = d;
        }
        EdtDaData->SetText(first.toString(L("dd/MM/yyyy")));
        EdtAData->SetText(last.toString(L("dd/MM/yyyy")));
        m_testata->first();
    } else {
        // A failed call and an empty list give the same zero range and blank dates, but the
        // message about missing rows appears only when the list was really opened.
        EdtDaNumero->SetText(L("0"));
        EdtANumero->SetText(L("0"));
        EdtDaData->SetText(QString());
        EdtAData->SetText(QString());
        if (opened)
            ShowMsgDlg(windowTitle(), tr(k.noRows), IconInfo, BtnOk);
    }
    // Done last, because both edits look their number up in the list just read into m_testata.
    EdtDaNumero->Validate();
    EdtANumero->Validate();
}

// The parameters tie widgets, by object name, to columns of the list, and OUT marks the values
// that come back. Focus then moves to the other end of the range so the user can go on typing.
void TFormStampaElencoIncPag::lookUp(controls::TCVEdit* edit, QLabel* label, const char* field, controls::TCVEdit* next)
{
    edit->setFocus();
    table::TPar par;
    par.AddParam(edit->objectName(), L(field), edit->GetText(), L("OUT"));
    if (label)
        par.AddParam(label->objectName(), L("OGGETTO"), label->text(), L("OUT"));
    table::ShowLookUp(this, par, m_dsTestata, m_caption, m_user);
    next->setFocus();
}

// One complete range is enough, either numbers or dates. Numbers 1 to 20 with blank dates pass; a
// first number with only a last date does not, since neither pair is complete.
bool TFormStampaElencoIncPag::ControllaValori()
{
    const bool numbers = !EdtDaNumero->GetText().trimmed().isEmpty() && !EdtANumero->GetText().trimmed().isEmpty();
    const bool dates = !DateText(EdtDaData).isEmpty() && !DateText(EdtAData).isEmpty();
    if (numbers || dates)
        return true;
    ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk | BtnDettagli);
    return false;
}

// Builds the document for the ranges on the form and returns null when the list, the template, the
// rows or the run fail. The rows are read into m_stampe so that m_testata keeps the year's whole
// list for the look-ups.
std::shared_ptr<report::Document> TFormStampaElencoIncPag::EseguiStampa()
{
    const ListKind& k = KindOf(m_kind);
    forms::ShowWaitFrame(StatusBarDown, forms::WaitPrinting);
    const bool opened = openList(m_stampe, {CVEEsercizio->GetText().trimmed(), EdtDaNumero->GetText().trimmed(), EdtANumero->GetText().trimmed(),
                                            DateText(EdtDaData), DateText(EdtAData)});
    const QChar language = PrintLanguageOf(FrmFramLang1);
    std::shared_ptr<report::ReportDefinition> t = opened ? LoadFormTemplate(this, L(k.templateFile), language, false) : nullptr;
    // Taken down on the failing path too, and before any message below, so that the wait frame
    // does not stay up behind a dialog.
    forms::HideWaitFrame();
    if (!t)
        return {};
    // Tested after the template is loaded because the message takes its title from it.
    if (m_stampe->isEmpty()) {
        ShowMsgDlg(t->title, tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    // This component and the next are optional: a template that lacks either one still prints.
    if (auto* c = t->component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    if (auto* c = t->component(L("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    report::DataSetPipeline rows(L("DBReport"), m_stampe);
    report::ReportRunner runner(t);
    runner.setPipeline(&rows);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

// ControllaValori comes first, so no document is built from incomplete ranges. Anteprima and
// Stampa share the same callback and differ only in the last argument.
bool TFormStampaElencoIncPag::Anteprima() { return ControllaValori() && ShowOrPrint(this, [this] { return EseguiStampa(); }, false); }

bool TFormStampaElencoIncPag::Stampa() { return ControllaValori() && ShowOrPrint(this, [this] { return EseguiStampa(); }, true); }

// The tables are closed before the views they read from are dropped. The flag makes the pair of
// calls from done and from the destructor act once.
void TFormStampaElencoIncPag::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    m_testata->close();
    m_stampe->close();
    DropPrintViews(m_views);
    m_views.clear();
}

void TFormStampaElencoIncPag::done(int result)
{
    closeData();
    QDialog::done(result);
}

// Runs again at each language change. The window title is m_caption as the caller gave it, so it
// does not follow the new language by itself.
void TFormStampaElencoIncPag::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
    if (StatusBar->PanelCount() > 0)
        StatusBar->Panel(0)->setText(table::UserPanelText(m_user));
}

void TFormStampaElencoIncPag::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
