/*
 * Shows the cash position of the work date: the year's opening balance, the totals of orders and
 * of cash moved, and the two funds that follow from them. MostraSituazione fetches the totals and
 * opens QSaldo on the year, showBalance puts the balance into its edit, and CalcolaFondi derives
 * the funds from the edits themselves. A changed balance comes back the same way, through a
 * refresh of QSaldo. The print receives the texts on screen, so paper and form agree.
 */
#include "treasury/FrmSitFinanz.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "database/treasury/FinancialSituationCalls.h"
#include "treasury/CashSupport.h"
#include "treasury/FrmDlgSaldo.h"
#include "treasury/FrmStampaSitFinanz.h"

#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
TFormSitFinanz::Driver g_driver;

// An amount field for display: read-only and drawn as a label. Its values are set by code.
controls::TCVCurrencyEdit* Shown(QWidget* parent, const char* name)
{
    auto* e = new controls::TCVCurrencyEdit(parent);
    e->setObjectName(L(name));
    e->SetShowAsLabel(true);
    e->setReadOnly(true);
    return e;
}

} // namespace

TFormSitFinanz::Driver TFormSitFinanz::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// Needs a valid work date in the form dd/MM/yyyy. Without DMMain, or with a text that does not
// parse, the date is invalid and the user gets a message instead of the form.
void TFormSitFinanz::ShowForm(const QString& user)
{
    const QDate workDate = DMMain ? QDate::fromString(DMMain->WorkDate, L("dd/MM/yyyy")) : QDate();
    if (!workDate.isValid()) {
        ShowMsgDlg(tr("Situazione Finanziaria alla data "), tr("Non è stata specificata la data di lavoro"), IconInfo, BtnOk);
        return;
    }
    TFormSitFinanz form(user, workDate);
    // The figures are loaded before the form is shown, so that a driver finds them in place too.
    form.MostraSituazione();
    if (g_driver) {
        g_driver(form);
        form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

// The year comes from the work date, so 15/03/2024 gives "2024", and it selects the balance row
// and completes the label. It is kept as text because the label and the balance dialog take it so.
TFormSitFinanz::TFormSitFinanz(const QString& user, const QDate& workDate, QWidget* parent)
    : QDialog(parent), m_user(user), m_year(QString::number(workDate.year())), m_workDate(workDate)
{
    setObjectName(L("FormSitFinanz"));
    // The query is a child of the form and is not opened here; MostraSituazione first narrows it
    // to one year.
    QSaldo = new TCVOraQuery(TreasurySession(), L("SELECT * FROM CFSALDICASSA"), this);
    QSaldo->setObjectName(L("QSaldo"));
    QSaldo->setKeyFields(L("ESER"));
    // IMPORTO is declared an amount, the type in which showBalance reads it.
    QSaldo->setColumnType(L("IMPORTO"), FieldType::Amount);
    DSSaldo = new TDataSource(QSaldo, this);
    DSSaldo->setObjectName(L("DSSaldo"));

    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    LblSaldo = new QLabel(this);
    LblSaldo->setObjectName(L("LblSaldo"));
    EdtSaldo = Shown(this, "EdtSaldo");
    BtnSaldo = new QToolButton(this);
    BtnSaldo->setObjectName(L("BtnSaldo"));
    BtnSaldo->setText(L("..."));
    SetTrCaption(BtnSaldo, QT_TR_NOOP("Modifica "), tr, CaptionRole::ToolTip);
    // The balance stands in column 2, the one headed by the cash figures below, with its edit
    // button beside it.
    g->addWidget(LblSaldo, 0, 0);
    g->addWidget(EdtSaldo, 0, 2);
    g->addWidget(BtnSaldo, 0, 3);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Mandato/Reversato"), tr), 1, 1);
    g->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Pagato/Riscosso"), tr), 1, 2);
    // Adds a line with the orders figure in column 1 and the cash figure in column 2. Both edits
    // are passed by reference to the pointer, so the members are filled here.
    const auto row = [&](int r, const char* caption, controls::TCVCurrencyEdit*& orders, const char* ordersName, controls::TCVCurrencyEdit*& cash,
                         const char* cashName) {
        g->addWidget(TrCaption(new QLabel(this), caption, tr), r, 0);
        orders = Shown(this, ordersName);
        cash = Shown(this, cashName);
        g->addWidget(orders, r, 1);
        g->addWidget(cash, r, 2);
    };
    row(2, QT_TR_NOOP("Uscita"), EdtMandati, "EdtMandati", EdtPagati, "EdtPagati");
    row(3, QT_TR_NOOP("Entrata"), EdtReversali, "EdtReversali", EdtRiscossi, "EdtRiscossi");
    row(4, QT_TR_NOOP("Fondo di cassa"), EdtFondoMandati, "EdtFondoMandati", EdtFondoCassa, "EdtFondoCassa");
    root->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnStampa = TrCaption(new QPushButton(this), QT_TR_NOOP("Stampa"), tr);
    BtnStampa->setObjectName(L("BtnStampa"));
    BtnEsci = TrCaption(new QPushButton(this), QT_TR_NOOP("Esci"), tr);
    BtnEsci->setObjectName(L("BtnEsci"));
    for (QPushButton* b : {BtnStampa, BtnEsci}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(BtnSaldo, &QToolButton::clicked, this, [this] { ModificaSaldo(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    // Keeps the funds in step with any change of the balance text.
    connect(EdtSaldo, &QLineEdit::textChanged, this, [this] { CalcolaFondi(); });
    // Brings the balance on screen up to date when the data behind QSaldo changes.
    connect(DSSaldo, &TDataSource::dataChanged, this, [this] { showBalance(); });
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormSitFinanz::~TFormSitFinanz() = default;

// The totals are set before the balance is shown, because showBalance ends by calculating the
// funds from them. It can be called again: the query is closed and reopened each time.
void TFormSitFinanz::MostraSituazione()
{
    // a failed call leaves the totals at zero
    const auto out = Call<sf::fnSituazFinanz>(TreasuryProc(), { .DTALAVORO = m_workDate });
    const std::pair<controls::TCVCurrencyEdit*, QString> totals[]
        = { { EdtMandati, out ? out->IMPMAND.text() : QString() },
              { EdtPagati, out ? out->IMPPAG.text() : QString() },
              { EdtReversali, out ? out->IMPREV.text() : QString() },
              { EdtRiscossi, out ? out->IMPRISC.text() : QString() } };
    // An empty or unreadable text becomes zero, which is how a failed call ends up as zero totals.
    for (const auto& [edit, text] : totals)
        edit->SetAmount(Amount::parse(text).value_or(Amount()));
    QSaldo->close();
    // The filter brings in the parameter ESER, so it has to be set before the value is bound.
    QSaldo->setFilterSql(L("ESER = :ESER"));
    QSaldo->paramByName(L("ESER")).setAsInteger(m_year.toLongLong());
    QSaldo->open();
    showBalance();
}

void TFormSitFinanz::showBalance()
{
    // f stays null when the query is closed, has no row for the year or lacks the column, so the
    // rest needs a single test.
    const TField* f = QSaldo->active() && !QSaldo->isEmpty() ? QSaldo->findField(L("IMPORTO")) : nullptr;
    // a year without its balance shows none until one is recorded
    const bool recorded = f && !f->isNull();
    // Tells a missing balance from one recorded as zero: the first leaves the field blank, the
    // second shows the zero. The funds count a missing balance as zero.
    EdtSaldo->SetZeroEmpty(!recorded);
    EdtSaldo->SetAmount(recorded ? f->asAmount() : Amount());
    // Called directly because textChanged stays silent when the balance text is the same as
    // before, although the totals may have changed.
    CalcolaFondi();
}

// Each fund is the balance less what goes out plus what comes in. With a balance of 1000, orders
// of 300 out and 200 in give 900, while 250 paid and 100 collected give 850. The first figure
// counts the orders issued, the second the cash actually moved.
void TFormSitFinanz::CalcolaFondi()
{
    const Amount balance = EdtSaldo->GetAmount();
    EdtFondoMandati->SetAmount(balance - EdtMandati->GetAmount() + EdtReversali->GetAmount());
    EdtFondoCassa->SetAmount(balance - EdtPagati->GetAmount() + EdtRiscossi->GetAmount());
}

// Returns true when the balance dialog was accepted. In that case the row is read again from the
// database instead of taking over what was typed; otherwise nothing changes.
bool TFormSitFinanz::ModificaSaldo()
{
    if (TFormDlgSaldo::ShowForm(m_year, EdtSaldo->GetText(), this) != QDialog::Accepted)
        return false;
    table::RefreshKeepingPosition(QSaldo);
    showBalance();
    return true;
}

// The amounts are passed by position and share one type, so a swapped pair would still compile.
// The order is orders and cash out, orders and cash in, the two funds, then the balance.
void TFormSitFinanz::Stampa()
{
    TFormStampaSitFinanz::ShowPrintForm(m_user, EdtMandati->GetText(), EdtPagati->GetText(), EdtReversali->GetText(), EdtRiscossi->GetText(),
                                        EdtFondoMandati->GetText(), EdtFondoCassa->GetText(), EdtSaldo->GetText(), this);
}

// Closing by button or by driver passes through here, so the query does not stay open after the
// form.
void TFormSitFinanz::done(int result)
{
    QSaldo->close();
    QDialog::done(result);
}

// The work date and the year are appended after the translated text, so these two captions are
// built again by hand, as in "01/01/2024".
void TFormSitFinanz::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Situazione Finanziaria alla data ") + m_workDate.toString(L("dd/MM/yyyy")));
    LblSaldo->setText(tr("Saldo di cassa iniziale al 01/01/") + m_year);
}

// A language change renews the captions and leaves the amounts alone.
void TFormSitFinanz::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
