/*
 * Runs a four-page dialog that writes a journal entry to the database step by step through stored
 * functions, not in one go at the end. In insertion the pages go type, header, economic line,
 * summary, and a normal entry ends at the header; a change starts at the header and moves to the
 * summary when the type becomes a different accrual or deferral. Avanti records the page it leaves
 * in m_history, and Indietro pops it to know which write to undo. m_reg carries the key, the
 * number and the lock stamp from one call to the next.
 */
#include "economic/FrmDlgPrimaNota.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/economic/journal/JournalCalls.h"
#include "economic/AccountChoice.h"
#include "economic/DMEconomica.h"
#include "values/Amount.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
const QString kInserimento = QStringLiteral("INSERIMENTO");

// An empty date becomes an empty string, a filled one day first: 5 March 2024 gives "05/03/2024".
// The stored calls and the dates kept in m_reg use this form.
QString DateText(const controls::TCVDBDateTime* d) { return d->IsEmpty() ? QString() : d->Date().toString(L("dd/MM/yyyy")); }

QString AmountText(const controls::TCVCurrencyEdit* e) { return e->GetAmount().toWireText(); }

// The date with its year put back to `year` (29 February becomes the 28th in a common year).
QDate InYear(const QDate& d, int year)
{
    // Built on the 1st, which exists in every month, so that daysInMonth counts for the target
    // year: 29/02/2024 moved to 2023 gives min(29, 28) = 28, while 31/03 stays 31/03.
    const QDate first(year, d.month(), 1);
    return QDate(year, d.month(), std::min(d.day(), first.daysInMonth()));
}

} // namespace

// The dialog works on its own copy of the record, so after a cancelled or aborted run the caller's
// reg is as it was, even if a header number had already been stored in the copy.
int TFormDlgPrimaNota::ShowForm(const QString& mode, TReg& reg, const QString& year)
{
    TFormDlgPrimaNota dialog(mode, reg, year);
    const int result = dialog.run();
    if (result == 1)
        reg = dialog.Reg();
    return result;
}

// Builds the pages, fills them from the mode and the record, and connects the field signals last,
// so that filling the fields does not set off the handlers meant for the user's changes.
TFormDlgPrimaNota::TFormDlgPrimaNota(const QString& mode, const TReg& reg, const QString& year, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgPrimaNota"), parent), m_mode(mode), m_reg(reg), m_year(year)
{
    // Set before the pages are built because buildLine takes the session from it. It can be null,
    // which is why the methods below test it and fall back on the dialog's own proc().
    m_dm = TDMEconomica::instance();
    auto* root = new QVBoxLayout(this);
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(L("PageControl"));
    // The order of these four calls is the page numbering: Page() is the stack index plus one, and
    // pageComplete, Avanti, Indietro and Annulla test those numbers.
    PageControl->addWidget(buildType());
    PageControl->addWidget(buildHeader());
    PageControl->addWidget(buildLine());
    PageControl->addWidget(buildSummary());
    root->addWidget(PageControl, 1);
    auto* bar = new QHBoxLayout;
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(L(name));
        // Without this a button with the focus would become the dialog's default, and Enter would
        // press it instead of BtnAvanti.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    BtnAnnulla = button("BtnAnnulla");
    bar->addStretch(1);
    BtnIndietro = button("BtnIndietro");
    BtnAvanti = button("BtnAvanti");
    BtnAvanti->setDefault(true);
    BtnFine = button("BtnFine");
    root->addLayout(bar);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Tipo"), 120);
    StatusBar->AddPanel(QString(), 200);
    StatusBar->AddPanel(L("Modo"), 120);
    root->addWidget(StatusBar);
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(BtnIndietro, &QPushButton::clicked, this, [this] { Indietro(); });
    connect(BtnAvanti, &QPushButton::clicked, this, [this] { Avanti(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { Fine(); });

    // Has to come after the pages, since it finds labels and boxes by object name, and before a
    // type is selected, since it gives RGTipo its items.
    retranslateUi();
    const QDate work = CurrentWorkDate();
    if (m_mode == kInserimento) {
        EdtEser->setText(m_year);
        // The work date is carried into the year of the entry: with work date 15/04/2025 and year
        // 2024 the field starts at 15/04/2024.
        DtpDataReg->SetDate(InYear(work, m_year.toInt()));
        RGTipo->SetValue(L("0"));
        showPage(1, true);
    } else {
        // the type changes on the header's page: a header change never goes back to page 1
        static_cast<QVBoxLayout*>(PageControl->widget(1)->layout())->insertWidget(0, RGTipo);
        EdtEser->setText(m_reg.Eser);
        // The record holds the type as a name and the radio group as a flag; TypeFlag goes one
        // way, and TypeName, used by updateButtons and Fine, the other.
        RGTipo->SetValue(TypeFlag(m_reg.Tipo));
        DtpDataReg->SetText(m_reg.DataReg);
        // For a normal entry the period fields keep the empty dates buildHeader gave them.
        if (typeValue() != QLatin1String("0")) {
            DtpDataIni->SetText(m_reg.DtaIni);
            DtpDataFin->SetText(m_reg.DtaFin);
        }
        // Reread first, because fillEconomicRow copies from the current row of this query.
        if (m_dm && m_dm->CEDettPrimaNota->active())
            m_dm->CEDettPrimaNota->refresh();
        fillEconomicRow();
        showPage(2, true);
    }
    StatusBar->Panel(2)->setText(m_mode);
    // A change in one of the three dates checks the registration date alone; the dates of the
    // period are left as entered, even in another year.
    for (controls::TCVDBDateTime* d : {DtpDataReg, DtpDataIni, DtpDataFin})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            keepYear(DtpDataReg);
            updateButtons();
        });
    connect(RGTipo, &controls::TCVRadioGroup::OnChange, this, [this] { updateButtons(); });
    connect(RGSegno, &controls::TCVRadioGroup::OnChange, this, [this] { updateButtons(); });
    connect(Conti, &TAccountChoice::Changed, this, [this] { updateButtons(); });
    connect(EdtImporto, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    // a corrected economic amount moves the balancing one with it
    connect(EdtDareEc, &QLineEdit::textEdited, this, [this] { EdtAvereBil->SetAmount(EdtDareEc->GetAmount()); });
    // The sides cross because a credit is balanced by a debit. Qt emits textEdited for typing and
    // not for setText, so this follows the user's corrections.
    connect(EdtAvereEc, &QLineEdit::textEdited, this, [this] { EdtDareBil->SetAmount(EdtAvereEc->GetAmount()); });
    updateButtons();
    resize(640, 420);
}

QWidget* TFormDlgPrimaNota::buildType()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabTipo"));
    auto* v = new QVBoxLayout(page);
    RGTipo = new controls::TCVRadioGroup(page);
    RGTipo->setObjectName(L("RGTipo"));
    // Same order as the items set in retranslateUi: "0" is Normale, "1" Rateo, "2" Risconto. The
    // code tests these values, not the translated texts, so the two lists must be changed
    // together.
    RGTipo->Values = {L("0"), L("1"), L("2")};
    v->addWidget(RGTipo);
    v->addStretch(1);
    return page;
}

QWidget* TFormDlgPrimaNota::buildHeader()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabTestata"));
    auto* v = new QVBoxLayout(page);
    auto* head = new QGroupBox(page);
    head->setObjectName(L("GBTestata"));
    auto* g = new QGridLayout(head);
    DtpDataReg = new controls::TCVDBDateTime(head);
    DtpDataReg->setObjectName(L("DtpDataReg"));
    DtpDataReg->SetMandatory(true);
    EdtEser = new QLineEdit(head);
    EdtEser->setObjectName(L("EdtEser"));
    // The year is fixed for the whole run; keepYear reads it back from here to correct the
    // registration date.
    EdtEser->setReadOnly(true);
    // These labels have no object name: retranslateUi tells them apart by order of creation, so a
    // label added before them in the box would shift the texts.
    g->addWidget(new QLabel(head), 0, 0);
    g->addWidget(DtpDataReg, 0, 1);
    g->addWidget(new QLabel(head), 1, 0);
    g->addWidget(EdtEser, 1, 1);
    v->addWidget(head);
    m_period = new QGroupBox(page);
    m_period->setObjectName(L("GBPeriodo"));
    auto* p = new QGridLayout(m_period);
    DtpDataIni = new controls::TCVDBDateTime(m_period);
    DtpDataIni->setObjectName(L("DtpDataIni"));
    // An empty date, not today's, so that pageComplete can tell that an accrual or deferral still
    // lacks its period.
    DtpDataIni->SetDate(QDate());
    DtpDataFin = new controls::TCVDBDateTime(m_period);
    DtpDataFin->setObjectName(L("DtpDataFin"));
    DtpDataFin->SetDate(QDate());
    p->addWidget(new QLabel(m_period), 0, 0);
    p->addWidget(DtpDataIni, 0, 1);
    p->addWidget(new QLabel(m_period), 1, 0);
    p->addWidget(DtpDataFin, 1, 1);
    v->addWidget(m_period);
    v->addStretch(1);
    return page;
}

QWidget* TFormDlgPrimaNota::buildLine()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabDettaglio"));
    auto* v = new QVBoxLayout(page);
    auto* box = new QGroupBox(page);
    box->setObjectName(L("GBDettaglio"));
    auto* bv = new QVBoxLayout(box);
    Conti = new TAccountChoice(m_dm ? m_dm->Session() : nullptr, box);
    Conti->setObjectName(L("Conti"));
    bv->addWidget(Conti);
    auto* h = new QHBoxLayout;
    auto* amountLabel = new QLabel(box);
    amountLabel->setObjectName(L("LblImporto"));
    h->addWidget(amountLabel);
    EdtImporto = new controls::TCVCurrencyEdit(box);
    EdtImporto->setObjectName(L("EdtImporto"));
    EdtImporto->SetMandatory(true);
    h->addWidget(EdtImporto);
    RGSegno = new controls::TCVRadioGroup(box);
    RGSegno->setObjectName(L("RGSegno"));
    // "D" goes with the item Dare and "A" with Avere, in the order retranslateUi gives them;
    // Avanti compares with "D" to choose the side of the line.
    RGSegno->Values = {L("D"), L("A")};
    RGSegno->SetColumns(2);
    h->addWidget(RGSegno);
    bv->addLayout(h);
    auto* hint = new QLabel(box);
    hint->setObjectName(L("LblHint"));
    hint->setWordWrap(true);
    bv->addWidget(hint);
    v->addWidget(box);
    v->addStretch(1);
    return page;
}

// Row 2 of the grid is the economic line, whose amounts the user may correct; row 3 is the
// balancing line, read-only because it follows row 2. Row 0 repeats the amount from page 3 and row
// 1 holds the column titles.
QWidget* TFormDlgPrimaNota::buildSummary()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabRiepilogo"));
    auto* g = new QGridLayout(page);
    const auto label = [&](const char* name, int r, int c) {
        auto* l = new QLabel(page);
        l->setObjectName(L(name));
        g->addWidget(l, r, c);
        return l;
    };
    const auto amount = [&](const char* name, int r, int c, bool readOnly) {
        auto* e = new controls::TCVCurrencyEdit(page);
        e->setObjectName(L(name));
        e->setReadOnly(readOnly);
        g->addWidget(e, r, c);
        return e;
    };
    label("LblImportoFin", 0, 0);
    EdtImportoFin = amount("EdtImportoFin", 0, 1, true);
    int column = 0;
    for (const char* title : {"LblTitMastro", "LblTitConto", "LblTitSottoConto", "LblTitDare", "LblTitAvere"})
        label(title, 1, column++);
    LblMastroEc = label("LblMastroEc", 2, 0);
    LblContoEc = label("LblContoEc", 2, 1);
    LblSottoContoEc = label("LblSottoContoEc", 2, 2);
    EdtDareEc = amount("EdtDareEc", 2, 3, false);
    EdtAvereEc = amount("EdtAvereEc", 2, 4, false);
    LblMastroBil = label("LblMastroBil", 3, 0);
    LblContoBil = label("LblContoBil", 3, 1);
    EdtDareBil = amount("EdtDareBil", 3, 3, true);
    EdtAvereBil = amount("EdtAvereBil", 3, 4, true);
    g->setRowStretch(4, 1);
    return page;
}

void TFormDlgPrimaNota::retranslateUi()
{
    setWindowTitle(tr("Inserimento guidato per la generazione di registrazioni di Prima Nota : Specificare la tipologia e andare avanti"));
    RGTipo->setTitle(tr(" Prima Nota "));
    RGTipo->SetItems({tr("Normale"), tr("Rateo"), tr("Risconto")});
    findChild<QGroupBox*>(L("GBTestata"))->setTitle(tr(" Dati della Testata "));
    // The search stops at direct children and returns them in creation order, so index 0 is the
    // first label made in the box and index 1 the second.
    const auto labelsOf = [](QWidget* box) { return box->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly); };
    const QList<QLabel*> head = labelsOf(findChild<QGroupBox*>(L("GBTestata")));
    head.value(0)->setText(tr("Data"));
    head.value(1)->setText(tr("Esercizio"));
    m_period->setTitle(tr(" Periodo di riferimento - Rateo/Risconto "));
    const QList<QLabel*> period = labelsOf(m_period);
    period.value(0)->setText(tr("Data d'inizio "));
    period.value(1)->setText(tr("Data di fine "));
    findChild<QGroupBox*>(L("GBDettaglio"))->setTitle(tr(" Dettaglio finanziario "));
    findChild<QLabel*>(L("LblImporto"))->setText(tr("Importo Finanziario"));
    findChild<QLabel*>(L("LblHint"))->setText(tr("Specificare il dettaglio su mastro di natura economica dal quale viene effettuato il calcolo del "
                                                  "Rateo/Risconto"));
    RGSegno->SetItems({tr("Dare"), tr("Avere")});
    findChild<QLabel*>(L("LblImportoFin"))->setText(tr("Importo Finanziario"));
    findChild<QLabel*>(L("LblTitMastro"))->setText(tr("Mastro"));
    findChild<QLabel*>(L("LblTitConto"))->setText(tr("Conto"));
    findChild<QLabel*>(L("LblTitSottoConto"))->setText(tr("Sotto Conto"));
    findChild<QLabel*>(L("LblTitDare"))->setText(tr("Dare"));
    findChild<QLabel*>(L("LblTitAvere"))->setText(tr("Avere"));
    BtnAnnulla->setText(tr("Annulla"));
    BtnIndietro->setText(tr("< &Indietro"));
    BtnAvanti->setText(tr("&Avanti >"));
    BtnFine->setText(tr("&Fine"));
}

int TFormDlgPrimaNota::Page() const { return PageControl->currentIndex() + 1; }

QString TFormDlgPrimaNota::typeValue() const { return RGTipo->GetValue(); }

// Tells whether the fields of the current page allow going on; it looks at nothing the server
// knows. Both updateButtons and the public methods use it, so a button and the action behind it
// follow the same rule.
bool TFormDlgPrimaNota::pageComplete() const
{
    switch (Page()) {
    case 1: return !typeValue().isEmpty();
    // The period counts for an accrual or deferral alone: type "0" needs just the year and the
    // registration date.
    case 2:
        return !EdtEser->text().trimmed().isEmpty() && !DtpDataReg->IsEmpty() &&
               (typeValue() == QLatin1String("0") || (!DtpDataIni->IsEmpty() && !DtpDataFin->IsEmpty()));
    // A zero amount or an unchosen side keeps the page incomplete, so no line without a value is
    // sent to the server.
    case 3: return !Conti->Ledger().isEmpty() && !Conti->Account().isEmpty() && !EdtImporto->GetAmount().isZero() && !RGSegno->GetValue().isEmpty();
    default: return true;
    }
}

// Recomputes the state of the buttons from the page, the mode and the type. It must run after each
// of these changes, which is why showPage and the field signals end here.
void TFormDlgPrimaNota::updateButtons()
{
    const int page = Page();
    const bool complete = pageComplete();
    const bool normal = typeValue() == QLatin1String("0");
    m_period->setEnabled(!normal);
    // Off when an existing entry is changed: there the header is the first page, and nothing
    // before it can be gone back to.
    BtnIndietro->setEnabled(page > 1 && m_mode == kInserimento);
    // Fine and Avanti exclude each other. On page 2 a normal entry can finish. In a change, Rateo
    // left as Rateo finishes at once, while Rateo turned into Risconto must go on to the summary,
    // where the shares are calculated.
    const bool finish = complete && (page == 4 || (page == 2 && normal) ||
                                     (page == 2 && m_mode != kInserimento && TypeName(typeValue()) == m_reg.Tipo));
    BtnFine->setEnabled(finish);
    BtnAvanti->setEnabled(complete && !finish && page < 4);
    StatusBar->Panel(0)->setText(page > 1 ? TypeName(typeValue()) : QString());
}

// Puts a date of another year back into the year of the entry, same day and month: with year 2024,
// 10/01/2025 becomes 10/01/2024.
void TFormDlgPrimaNota::keepYear(controls::TCVDBDateTime* date)
{
    const int year = EdtEser->text().toInt();
    // A year text that is empty or not a number reads as 0 and leaves the date alone.
    if (m_keepingYear || date->IsEmpty() || year <= 0 || date->Date().year() == year)
        return;
    // Setting the date can emit dateChanged, whose handler calls this method again; the flag ends
    // that nested call at once.
    m_keepingYear = true;
    date->SetDate(InYear(date->Date(), year));
    m_keepingYear = false;
}

// The list is both input and output: the caller puts "?" at the position of a result and reads it
// back from the same position, so the order of the arguments must match the stored function.
bool TFormDlgPrimaNota::call(const char* function, QStringList& args)
{
    return CallStoredFunction(m_dm ? m_dm->Proc() : proc(), L("pkEcon"), L(function), args);
}

// Asks the server to judge type, year and dates together. Avanti and Fine call it before they
// write the header, and stay on the page when it gives no result.
bool TFormDlgPrimaNota::checkDates()
{
    return Call<sf::fnContrDate>(m_dm ? m_dm->Proc() : proc(),
        { .FLTIPOREG = sf::Flag::entered(typeValue()),
            .ESER = sf::Integer::entered(EdtEser->text()),
            .DATAREG = sf::Date::entered(DateText(DtpDataReg)),
            .DTAINI = sf::Date::entered(DateText(DtpDataIni)),
            .DTAFIN = sf::Date::entered(DateText(DtpDataFin)) })
        .has_value();
}

// Writes the header under the key already in m_reg, which the caller obtained beforehand, so the
// steps that follow and the undo calls can use it at once. The registration number comes back in
// the last position, index 10.
bool TFormDlgPrimaNota::insertHeader()
{
    QStringList args{m_reg.IdPrimaNota, EdtEser->text(), DateText(DtpDataReg), L("11"), QString(), typeValue(),
                     DateText(DtpDataIni), DateText(DtpDataFin), GetSessionCode(), L("S"), L("?")};
    if (!call("fnCEPrimaNotaIns", args))
        return false;
    m_reg.NumReg = args[10];
    return true;
}

// Rereads the list, puts its cursor back on this entry and then rereads the lines, so that later
// reads of the current row do not use old data. A list that is closed but has its SQL is opened.
void TFormDlgPrimaNota::refreshEntries()
{
    if (!m_dm)
        return;
    TCVOraQuery* list = m_dm->CEPrimaNotaMov;
    if (list->active())
        list->refresh();
    else if (!list->sql().isEmpty())
        list->open();
    if (list->active())
        list->locate(L("IDPRIMANOTA"), m_reg.IdPrimaNota.toLongLong());
    if (m_dm->CEDettPrimaNota->active())
        m_dm->CEDettPrimaNota->refresh();
}

// Gets the shares for the period from the server and fills the summary's amounts. On failure it
// returns before touching a field, and the caller decides what to undo.
bool TFormDlgPrimaNota::calculate()
{
    const auto out = Call<sf::fnCalcRatRisc>(m_dm ? m_dm->Proc() : proc(),
        { .IDPRIMANOTA = sf::Integer::entered(m_reg.IdPrimaNota),
            .FLTIPOREG = sf::Flag::entered(typeValue()),
            .ESER = sf::Integer::entered(EdtEser->text()),
            .DTAINI = sf::Date::entered(DateText(DtpDataIni)),
            .DTAFIN = sf::Date::entered(DateText(DtpDataFin)) });
    if (!out)
        return false;
    m_balancingLedger = out->MASTROBIL.text();
    // A missing amount counts as zero, and the zero has a meaning later: writeBalancingLine takes
    // the side of the economic line from the one that is not zero.
    EdtDareBil->SetAmount(out->IMPDAREBIL.value().value_or(Amount()));
    EdtAvereBil->SetAmount(out->IMPAVEREBIL.value().value_or(Amount()));
    EdtDareEc->SetAmount(out->IMPDAREEC.value().value_or(Amount()));
    EdtAvereEc->SetAmount(out->IMPAVEREEC.value().value_or(Amount()));
    LblMastroBil->setText(m_balancingLedger);
    LblContoBil->setText(L("100"));
    return true;
}

// Copies ledger, account, side and id from the current row of the lines, so the cursor must be
// placed first. With no row the earlier values stay.
void TFormDlgPrimaNota::fillEconomicRow()
{
    TCVOraQuery* lines = m_dm ? m_dm->CEDettPrimaNota : nullptr;
    if (!lines || !lines->active() || lines->isEmpty())
        return;
    const auto text = [&](const char* f) { return lines->fieldByName(L(f))->asString().trimmed(); };
    // A filled CAPOMASTRO marks a sub-account. With CAPOMASTRO X, CAPOCONTO 10 and CONTO 3 the
    // labels read X, 10, 3; with it empty, MASTRO Y and CONTO 10 give Y, 10 and a blank.
    const bool sub = !text("CAPOMASTRO").isEmpty();
    LblMastroEc->setText(sub ? text("CAPOMASTRO") : text("MASTRO"));
    LblContoEc->setText(sub ? text("CAPOCONTO") : text("CONTO"));
    LblSottoContoEc->setText(sub ? text("CONTO") : QString());
    // A side other than "A" counts as debit.
    m_economicDebit = text("FLIMPORTO") != QLatin1String("A");
    m_economicLine = text("IDRIGHEPRINOT");
}

// Going forward prepares the page that is entered; going back passes false, so the user finds the
// values typed there before.
void TFormDlgPrimaNota::showPage(int page, bool forward)
{
    if (forward && page == 2 && TypeName(typeValue()) != m_reg.Tipo && m_mode == kInserimento) {
        DtpDataIni->SetDate(QDate());
        DtpDataFin->SetDate(QDate());
    }
    if (forward && page == 3) {
        Conti->Clear();
        EdtImporto->SetAmount(Amount());
        // No side is selected, so the user has to choose one before pageComplete lets the page go.
        RGSegno->SetItemIndex(-1);
    }
    if (forward && page == 4) {
        fillEconomicRow();
        EdtImportoFin->SetAmount(EdtImporto->GetAmount());
    }
    // The page changes before the buttons are updated, because updateButtons asks Page() where the
    // dialog is.
    PageControl->setCurrentIndex(page - 1);
    updateButtons();
}

// Does the writes of the page being left and moves on if they succeed. The page goes into
// m_history just before the move, so a step that stopped halfway is not offered for undoing by
// Indietro.
void TFormDlgPrimaNota::Avanti()
{
    if (!pageComplete())
        return;
    const int page = Page();
    if (page == 1) {
        m_history << page;
        showPage(2, true);
        return;
    }
    if (page == 2) {
        if (!checkDates())
            return;
        if (m_mode == kInserimento) {
            if (!insertHeader())
                return;
            refreshEntries();
            // the lock of the header just written, on the stamp the list read
            TCVOraQuery* list = m_dm ? m_dm->CEPrimaNotaMov : nullptr;
            // The stamp comes from the reread row because insertHeader returns just the number,
            // and the lock call below needs the stamp of the header as stored.
            if (list && list->active() && list->locate(L("IDPRIMANOTA"), m_reg.IdPrimaNota.toLongLong()))
                m_reg.TmsLock = list->fieldByName(L("TMSLOCK"))->asString();
            QStringList lock{m_reg.IdPrimaNota, GetSessionCode(), m_reg.TmsLock, L("?")};
            if (!call("fnCEPrimaNotaRLkDph", lock))
                return;
            // The lock gives the header a new stamp, returned in the place of the "?"; the one
            // read from the list is replaced by it.
            m_reg.TmsLock = lock[3];
            m_history << page;
            showPage(3, true);
        } else if (calculate()) {
            m_history << page;
            showPage(4, true);
        } else {
            // The calculation failed while changing an existing entry. This path has inserted
            // nothing, so the dialog ends as aborted without an undo call.
            finish(3);
        }
        return;
    }
    if (page == 3) {
        const bool debit = RGSegno->GetValue() == QLatin1String("D");
        const QString ledger = Conti->Ledger(), account = Conti->StoredAccount(), amount = AmountText(EdtImporto);
        // Ledger, account and amount go in the first triple for a debit and in the second for a
        // credit; the other triple gets two empty texts and "0". A debit of 100 is thus sent as
        // ledger, account, 100, empty, empty, 0.
        QStringList args{m_reg.IdPrimaNota, debit ? ledger : QString(), debit ? account : QString(), debit ? amount : L("0"),
                         debit ? QString() : ledger, debit ? QString() : account, debit ? L("0") : amount, GetSessionCode()};
        if (!call("fnCERighePriNotIns", args))
            return;
        refreshEntries();
        // Moves to the last row, taken as the line just written, so that fillEconomicRow picks up
        // its id and accounts.
        if (m_dm && m_dm->CEDettPrimaNota->active())
            m_dm->CEDettPrimaNota->last();
        fillEconomicRow();
        if (calculate()) {
            m_history << page;
            showPage(4, true);
            return;
        }
        // Without shares the line is of no use: it is deleted again, and the dialog stays on page
        // 3 with its fields as typed, ready for another attempt.
        QStringList del{m_economicLine, GetSessionCode()};
        call("fnCERighePriNotDel", del);
        refreshEntries();
    }
}

// Undoes what was written on the page it goes back to. From the summary to page 3 it deletes the
// line and keeps the header; from page 3 to page 2 it deletes the header; page 1 wrote nothing.
void TFormDlgPrimaNota::Indietro()
{
    if (m_history.isEmpty())
        return;
    const int page = m_history.takeLast();
    // The mode is tested too, so that going back can never delete the header of an entry that
    // existed before the dialog.
    if (page == 2 && m_mode == kInserimento) {
        QStringList args{m_reg.IdPrimaNota, GetSessionCode()};
        call("fnCEPrimaNotaDel", args);
        refreshEntries();
    }
    if (page == 3) {
        QStringList args{m_economicLine, GetSessionCode()};
        call("fnCERighePriNotDel", args);
        refreshEntries();
    }
    showPage(page, false);
}

// Returns false at the first call that fails, and Fine then removes the whole entry. When both
// economic amounts are zero, the side read by fillEconomicRow holds.
bool TFormDlgPrimaNota::writeBalancingLine()
{
    // the economic line at its share on the side the calculation gave it (a deferral turns it round),
    // then the balancing line on the other side
    if (!EdtDareEc->GetAmount().isZero() || !EdtAvereEc->GetAmount().isZero())
        m_economicDebit = !EdtDareEc->GetAmount().isZero();
    // The inverse of fillEconomicRow: the sub-account, when there is one, is what is sent as the
    // account.
    const QString ledger = LblMastroEc->text(), account = LblSottoContoEc->text().isEmpty() ? LblContoEc->text() : LblSottoContoEc->text();
    const QString dare = m_economicDebit ? AmountText(EdtDareEc) : L("0"), avere = m_economicDebit ? L("0") : AmountText(EdtAvereEc);
    // The update takes the line number as an argument, so the present NUMELEM is read and sent
    // back; 1 stands in when the row is not found.
    QString number = L("1");
    if (m_dm && m_dm->CEDettPrimaNota->active() && m_dm->CEDettPrimaNota->locate(L("IDRIGHEPRINOT"), m_economicLine.toLongLong()))
        number = m_dm->CEDettPrimaNota->fieldByName(L("NUMELEM"))->asString();
    QStringList upd{m_economicLine,
                    m_reg.IdPrimaNota,
                    number,
                    m_economicDebit ? ledger : QString(),
                    m_economicDebit ? account : QString(),
                    dare,
                    m_economicDebit ? QString() : ledger,
                    m_economicDebit ? QString() : account,
                    avere,
                    GetSessionCode()};
    if (!call("fnCERighePriNotUpd", upd))
        return false;
    // Taken from the side opposite the economic line. With 300 in EdtDareEc and 300 in
    // EdtAvereBil, the update above sends debit 300 and credit 0, and the insert below debit 0 and
    // credit 300.
    const QString balancing = m_economicDebit ? AmountText(EdtAvereBil) : AmountText(EdtDareBil);
    QStringList ins{m_reg.IdPrimaNota,
                    m_economicDebit ? QString() : m_balancingLedger,
                    m_economicDebit ? QString() : L("100"),
                    m_economicDebit ? L("0") : balancing,
                    m_economicDebit ? m_balancingLedger : QString(),
                    m_economicDebit ? L("100") : QString(),
                    m_economicDebit ? balancing : L("0"),
                    GetSessionCode()};
    return call("fnCERighePriNotIns", ins);
}

// Does the last write and closes. A failed date check or header call returns with the dialog still
// open, so the user can correct and retry; a failure on the two lines cannot be retried and ends
// the dialog with 3.
void TFormDlgPrimaNota::Fine()
{
    if (!pageComplete())
        return;
    int result = 0;
    if (Page() == 4 && m_mode == kInserimento && typeValue() != QLatin1String("0")) {
        if (writeBalancingLine()) {
            result = 1;
        } else {
            // The header and the economic line are already stored, so the entry is deleted
            // together with its lines.
            QStringList del{m_reg.IdPrimaNota, GetSessionCode()};
            call("fnCEPrimaNotaDelCasc", del);
            result = 3;
        }
    } else {
        if (!checkDates())
            return;
        if (m_mode == kInserimento) {
            // A normal entry reaches this point from page 2 with nothing written yet; this is its
            // one write.
            if (!insertHeader())
                return;
        } else {
            // Number, movement phase and chapter are sent back as they came with the record, since
            // the dialog offers no field for them.
            QStringList args{m_reg.IdPrimaNota, EdtEser->text(), m_reg.NumReg, DateText(DtpDataReg), m_reg.IdFaseBilFin, m_reg.IdCapitolo,
                             typeValue(), DateText(DtpDataIni), DateText(DtpDataFin), GetSessionCode(), L("S")};
            if (!call("fnCEPrimaNotaUpd", args))
                return;
        }
        result = 1;
    }
    // The record is completed after the writes have succeeded, because ShowForm hands it to the
    // caller on result 1.
    if (result == 1) {
        m_reg.Eser = EdtEser->text();
        m_reg.DataReg = DateText(DtpDataReg);
        const bool normal = typeValue() == QLatin1String("0");
        m_reg.DtaIni = normal ? QString() : DateText(DtpDataIni);
        m_reg.DtaFin = normal ? QString() : DateText(DtpDataFin);
        m_reg.Tipo = TypeName(typeValue());
        if (m_mode == kInserimento) {
            // The same phase insertHeader sent, so the caller's record agrees with the stored row
            // without rereading it.
            m_reg.IdFaseBilFin = L("11");
            m_reg.DesFaseBilFin = tr("Manuale");
        }
    }
    refreshEntries();
    finish(result);
}

// The page tells what is stored. Up to page 2 there is nothing to remove: a header written earlier
// was deleted on the way back. From page 3 on the result is 3, so the caller can tell an abort
// from a plain cancel.
void TFormDlgPrimaNota::Annulla()
{
    const int page = Page();
    if (page <= 2) {
        finish(2);
        return;
    }
    // Page 3 is reached in insertion alone, so the mode needs no test; the header has no lines yet
    // and the plain delete is enough.
    if (page == 3) {
        QStringList args{m_reg.IdPrimaNota, GetSessionCode()};
        call("fnCEPrimaNotaDel", args);
    } else if (m_mode == kInserimento) {
        // At the summary the economic line exists too, hence the cascading delete. A change of an
        // existing entry skips this and leaves the entry in place.
        QStringList args{m_reg.IdPrimaNota, GetSessionCode()};
        call("fnCEPrimaNotaDelCasc", args);
    }
    refreshEntries();
    finish(3);
}

} // namespace corvan::economic
