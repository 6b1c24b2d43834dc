/*
 * Dialog that prints the periodic VAT settlement in three kinds, by registers (R), by section (S)
 * or cumulative (C), each as a trial, a definitive run or a reprint. The choices drive one
 * another: the kind sets which inputs are open, and year, print type and registers decide which
 * periods the server offers. A run goes through ControllaCampiLiq, InviaStampa, prepare,
 * buildReport and output, in that order, and a definitive one is recorded only after output
 * succeeds. The server builds its result in views, whose names gather in m_views until closeData
 * drops them; the session code ties the calls of one run together.
 */
#include "invoices/FrmStampaLiqIVA.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "invoices/FrmDMStampeIva.h"
#include "invoices/VatPrintCommon.h"
#include "invoices/VatSettlementPrint.h"
#include "invoices/VatTableForms.h"
#include "print/DataSetPipeline.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Render.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/Formats.h"
#include "values/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkStampeIVA");

// One driver for every opening of the form: ShowForm hands it on, and while it is empty there is
// no substitute for the normal way of showing the dialog.
TFormStampaLiqIVA::Driver g_driver;

// Takes the number from the edit's value and not from its displayed text, so that the stored
// function gets a plain number without the formatting of the screen.
QString PercentText(const controls::TCVCurrencyEdit* e) { return controls::TCVCurrencyEdit::PlainNumber(e->GetValue4()); }

} // namespace

// Hands back the driver that was set before, so a caller can restore it when done.
TFormStampaLiqIVA::Driver TFormStampaLiqIVA::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

void TFormStampaLiqIVA::ShowForm(const QString& caption, const QString& user)
{
    ShowVatForm<TFormStampaLiqIVA>(caption, user, g_driver);
}

// Builds the widgets, then connects the signals, then sets captions and the trial print type. No
// data set is opened here: combos and years stay unfilled until FormShow, which is why the
// handlers test Year() before asking for periods.
TFormStampaLiqIVA::TFormStampaLiqIVA(TDMStampeIva* data, QWidget* parent) : TVatPrintForm(data, "FormStampaLiqIVA", parent)
{
    QVBoxLayout* root = Root();


    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    EdtEsercizio = AddVatYearBox(this, left);

    RGTipoLiq = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP("Tipo Liquidazione"), tr);
    RGTipoLiq->setObjectName(L("RGTipoLiq"));
    // These values pair by position with the captions given in retranslateUi (Per Registri, Per
    // Sezionale, Cumulativa). Changing the order in one place without the other would print a
    // different kind from the one read on the screen.
    RGTipoLiq->Values = {L("R"), L("S"), L("C")};
    left->addWidget(RGTipoLiq);
    RGTipoStampa = AddVatPrintType(this, left);

    // RG holds the twelve months and RB the four quarters, both in calendar order, so the button
    // at index i stands for period i + 1.
    AddVatPeriodGroups(this, GBMese, RG, GBTrimestre, RB);
    left->addWidget(GBMese);
    left->addWidget(GBTrimestre);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    GBRegistri = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Registri "), tr);
    GBRegistri->setObjectName(L("GBRegistri"));
    auto* regs = new QGridLayout(GBRegistri);
    addRegisterRows(GBRegistri, regs, {QT_TR_NOOP("Acquisti"), QT_TR_NOOP("Vendite"), QT_TR_NOOP("Corrispettivi")}, tr,
                                     [this] {
                                         // the periods a kind of print may take depend on the registers
                                         if (Kind() == QLatin1String("R") && !Year().isEmpty())
                                             CaricaPeriodi();
                                     });
    right->addWidget(GBRegistri);

    // The payment object makes the bank and agency widgets and queries; the members below are
    // second pointers to the same objects, so a change made through the form is also seen by
    // m_payment.
    m_payment = new TVatPayment(m_data->Session(), this);
    DataVersamento = m_payment->DataVersamento;
    LblBanca = m_payment->LblBanca;
    LblAgenzia = m_payment->LblAgenzia;
    BtnCancBanca = m_payment->BtnCancBanca;
    BtnCancAgenzia = m_payment->BtnCancAgenzia;
    LblDesBanca = m_payment->LblDesBanca;
    LblCodAbi = m_payment->LblCodAbi;
    LblNazione = m_payment->LblNazione;
    LblDesAgenzia = m_payment->LblDesAgenzia;
    LblCodCab = m_payment->LblCodCab;
    LblCodBic = m_payment->LblCodBic;
    EdtIdAgenzia = m_payment->EdtIdAgenzia;
    CFBanche = m_payment->CFBanche;
    CFFiliali = m_payment->CFFiliali;
    QBanca = m_payment->QBanca;
    DSBanche = m_payment->DSBanche;
    DSFiliali = m_payment->DSFiliali;
    DSBanca = m_payment->DSBanca;
    right->addWidget(m_payment->Box);

    auto* gen = TrCaption(new QGroupBox(this), QT_TR_NOOP("Generali"), tr);
    auto* gg = new QGridLayout(gen);
    // Takes the pointer by reference so that the form's own member is assigned while the edit is
    // placed in row r of the grid.
    const auto amount = [&](controls::TCVCurrencyEdit*& e, const char* name, const char* caption, int r) {
        e = AddVatAmount(gg, gen, name, caption, r, tr);
    };
    amount(EdtAccVers, "EdtAccVers", QT_TR_NOOP("Acconto versato/Rimborso richiesta "), 0);
    amount(EdtCredIVA, "EdtCredIVA", QT_TR_NOOP("Credito IVA"), 1);
    // no credit found is shown as none
    EdtCredIVA->SetZeroEmpty(true);
    gg->addWidget(BtnCredIVA = CommandButton(gen, "BtnCredIVA", QT_TR_NOOP("..."), tr), 1, 2);
    SetTrCaption(BtnCredIVA, QT_TR_NOOP("Credito del periodo precedente"), tr, CaptionRole::ToolTip);
    ChkStampaCred = TrCaption(new QCheckBox(gen), QT_TR_NOOP("Stampa"), tr);
    ChkStampaCred->setObjectName(L("ChkStampaCred"));
    gg->addWidget(ChkStampaCred, 1, 3);
    amount(EdtProRata, "EdtProRata", QT_TR_NOOP("Percentuale prorata"), 2);
    EdtProRata->SetPercentage(true);
    // an empty percentage is none typed: the sections' own pro-rata holds
    EdtProRata->SetZeroEmpty(true);
    EdtProRata->SetMinValue(0);
    EdtProRata->SetMaxValue(100);
    ChkManuale = TrCaption(new QCheckBox(gen), QT_TR_NOOP("Manuale"), tr);
    ChkManuale->setObjectName(L("ChkManuale"));
    gg->addWidget(ChkManuale, 2, 3);
    right->addWidget(gen);
    ChkStpPers = TrCaption(new QCheckBox(this), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    right->addWidget(ChkStpPers);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    addCommands({{&BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima")},
                 {&BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa")},
                 {&BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona")},
                 {&BtnCopertina, "BtnCopertina", QT_TR_NOOP("Copertina")},
                 {&BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla Ultimo Periodo Definitivo Liq. Cumulativa")},
                 {&BtnEsci, "BtnEsci", QT_TR_NOOP("Esci")}},
                tr);
    SetTrCaption(BtnCopertina, QT_TR_NOOP("Stampa copertina"), tr, CaptionRole::ToolTip);


    // The index also changes while the combo is being cleared or filled, when no year may be
    // chosen; there is nothing to ask the server then.
    connect(EdtEsercizio, &QComboBox::currentIndexChanged, this, [this] {
        if (!Year().isEmpty())
            CaricaPeriodi();
    });
    connect(RGTipoLiq, &controls::TCVRadioGroup::OnChange, this, &TFormStampaLiqIVA::KindChanged);
    connect(RGTipoStampa, &controls::TCVRadioGroup::OnChange, this, &TFormStampaLiqIVA::PrintTypeChanged);
    connect(ChkManuale, &QCheckBox::toggled, this, &TFormStampaLiqIVA::ManualeChanged);
    connect(ChkStampaCred, &QCheckBox::toggled, this, &TFormStampaLiqIVA::StampaCreditoChanged);
    connect(BtnCredIVA, &QPushButton::clicked, this, &TFormStampaLiqIVA::CreditoPrecedente);
    connect(BtnAnteprima, &QPushButton::clicked, this, &TFormStampaLiqIVA::Anteprima);
    connect(BtnStampa, &QPushButton::clicked, this, &TFormStampaLiqIVA::Stampa);
    connect(BtnAbbandona, &QPushButton::clicked, this, &TFormStampaLiqIVA::Abbandona);
    connect(BtnCopertina, &QPushButton::clicked, this, &TFormStampaLiqIVA::StampaCopertina);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormStampaLiqIVA::AnnullaUltimoPeriodo);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    connect(LblBanca, &QPushButton::clicked, this, &TFormStampaLiqIVA::SceltaBanca);
    connect(LblAgenzia, &QPushButton::clicked, this, &TFormStampaLiqIVA::SceltaAgenzia);
    retranslateUi();
    RGTipoStampa->SetValue(L("P"));
}

// Covers a form destroyed without passing through done(); after done() the call returns at once.
TFormStampaLiqIVA::~TFormStampaLiqIVA() { closeData(); }

// Runs at the end of the constructor as well. The two option groups get their captions in a fixed
// order that must follow their values. The letter R has two meanings: by registers in Kind(),
// reprint in PrintType().
void TFormStampaLiqIVA::retranslateUi()
{
    RetranslateCaptions(this);
    RGTipoLiq->SetItems({tr("Per Registri"), tr("Per Sezionale "), tr("Cumulativa")});
    RGTipoStampa->SetItems({tr("Prova"), tr("Definitiva"), tr("Ristampa")});
    for (int i = 0; i < 12; ++i)
        RG[i]->setText(VatMonthCaption(i + 1));
    for (int i = 0; i < 4; ++i)
        RB[i]->setText(VatQuarterCaption(i + 1));
    showUser();
}

// The lookups must be open before the register combos and the year list are filled from them, and
// the periodicity must be known before the first choice of periods. KindChanged puts 0 in the
// amounts, and Abbandona, coming after it, leaves them empty and goes to the current year.
void TFormStampaLiqIVA::FormShow()
{
    for (TCVOraQuery* q : {m_data->CIREGIVAA, m_data->CIREGIVAV, m_data->CIREGIVAC, m_data->CFAnno, CFBanche})
        q->open();
    FillVatRegisterCombos(m_registers);
    FillVatYears(EdtEsercizio, m_data->CFAnno);
    // M means monthly and T quarterly. With the option missing or holding something else, a
    // cumulative settlement has no group of periods to show, and ControllaCampiLiq stops the run.
    m_periodicity = print::PrintOptions().option(L("FLLIQIVA")).value_or(QString()).trimmed().toUpper();
    RGTipoLiq->SetValue(L("R"));
    KindChanged();
    Abbandona();
    forms::HideWaitFrame();
}

// Brings the inputs back to their starting state without closing the form; kind and registers stay
// as chosen. PrintTypeChanged may load the periods of the year that stood before, so they are
// loaded again once the current year has been chosen.
void TFormStampaLiqIVA::Abbandona()
{
    RGTipoStampa->SetValue(L("P"));
    PrintTypeChanged();
    DataVersamento->SetDate(QDate());
    CancellaBanca();
    EdtAccVers->SetText(QString());
    EdtCredIVA->SetText(QString());
    ChooseCurrentYear(EdtEsercizio);
    if (!Year().isEmpty())
        CaricaPeriodi();
}

QString TFormStampaLiqIVA::Kind() const { return RGTipoLiq->GetValue(); }
QString TFormStampaLiqIVA::PrintType() const { return RGTipoStampa->GetValue(); }

// A null group, as periodGroup gives when neither months nor quarters apply, yields an empty list,
// so callers need no test of their own.
QList<QRadioButton*> TFormStampaLiqIVA::periodButtons(const QGroupBox* group) const
{
    return group == GBMese ? RG : group == GBTrimestre ? RB : QList<QRadioButton*>();
}

// The group of the periods: the one the server's mask showed, else that of the body's periodicity.
QGroupBox* TFormStampaLiqIVA::periodGroup() const
{
    // isVisibleTo tells whether the group would show together with the form, so the answer holds
    // even before the dialog is on the screen, where isVisible would be false for both groups.
    if (GBMese->isVisibleTo(const_cast<TFormStampaLiqIVA*>(this)))
        return GBMese;
    if (GBTrimestre->isVisibleTo(const_cast<TFormStampaLiqIVA*>(this)))
        return GBTrimestre;
    if (m_periodicity == QLatin1String("M"))
        return GBMese;
    if (m_periodicity == QLatin1String("T"))
        return GBTrimestre;
    return nullptr;
}

QString TFormStampaLiqIVA::Period() const { return CheckedPosition(periodButtons(periodGroup())); }

// The period counts from 1: period 3 takes the caption of RG[2]. An empty period converts to 0 and
// gives an empty caption. Quarter captions are cut to their first 15 characters for the report.
QString TFormStampaLiqIVA::PeriodCaption() const
{
    const int n = Period().toInt();
    if (n <= 0)
        return QString();
    if (periodGroup() == GBMese)
        return RG[n - 1]->text().trimmed();
    return RB[n - 1]->text().left(15);
}

// Gives the id behind the register number typed in the edit, looked up in the given data set.
// Callers must be ready for an empty result.
QString TFormStampaLiqIVA::registerId(TCVOraQuery* registers, const controls::TCVEdit* edit) const
{
    return VatRegisterId({const_cast<controls::TCVEdit*>(edit), nullptr, registers});
}

// For kinds R and S the server returns a mask of the periods that may be printed; a cumulative
// settlement offers them all. Must be called again after any change to year, print type or, for
// kind R, registers, since all of them are arguments of the mask function.
void TFormStampaLiqIVA::CaricaPeriodi()
{
    QString mask;
    const QString kind = Kind();
    if ((kind == QLatin1String("R") || kind == QLatin1String("S")) && !PrintType().isEmpty()) {
        QStringList args;
        if (kind == QLatin1String("R"))
            args << registerId(m_data->CIREGIVAA, EdtNumRegA) << registerId(m_data->CIREGIVAV, EdtNumRegV)
                 << registerId(m_data->CIREGIVAC, EdtNumRegC);
        // The arguments are positional and the "?" marks the output, read back from the same place
        // in the list. Kind R sends seven (three registers, year, print type, session, output),
        // kind S just the last four.
        args << Year() << PrintType() << GetSessionCode() << L("?");
        if (CallStoredFunction(SharedProc(), kPackage,
                kind == QLatin1String("R") ? L("fnMskFrmLiqIva") : L("fnMskFrmLiqIvaSez"), args))
            mask = args.last();
        // Applied even when the call failed: the mask is then empty, so the buttons do not keep
        // the periods of the previous choice.
        ApplyVatPeriodMask(mask, GBMese, RG, GBTrimestre, RB);
        return;
    }
    // cumulative: every period of the body's periodicity
    GBMese->setVisible(m_periodicity == QLatin1String("M"));
    GBTrimestre->setVisible(m_periodicity == QLatin1String("T"));
    // Null when the periodicity is neither M nor T: both groups are then hidden and no period is
    // selected. Otherwise the buttons are enabled again, because a mask applied for another kind
    // may have left some of them disabled.
    if (QGroupBox* group = periodGroup()) {
        const QList<QRadioButton*> buttons = periodButtons(group);
        for (QRadioButton* b : buttons)
            b->setEnabled(true);
        buttons.first()->setChecked(true);
    }
}

// Opens the inputs that the new kind uses and resets the rest. Manual pro-rata, advance payment
// and registers belong to kind R, the previous credit to R and C, the payment details to R and S.
// ManualeChanged and PrintTypeChanged come last because they narrow what is enabled here.
void TFormStampaLiqIVA::KindChanged()
{
    const QString kind = Kind();
    const bool r = kind == QLatin1String("R"), c = kind == QLatin1String("C");
    BtnAnnulla->setEnabled(!c);
    RGTipoStampa->setEnabled(!c);
    if (c) {
        // a cumulative settlement is only ever a trial: it records nothing
        const QSignalBlocker block(RGTipoStampa);
        RGTipoStampa->SetValue(L("P"));
    }
    ChkManuale->setEnabled(r);
    ChkManuale->setChecked(r);
    EdtProRata->setEnabled(r);
    EdtAccVers->setEnabled(r);
    ChkStampaCred->setEnabled(r || c);
    ChkStampaCred->setChecked(r || c);
    EdtCredIVA->setEnabled(r || c);
    BtnCredIVA->setEnabled(r || c);
    GBRegistri->setEnabled(r);
    m_payment->SetEnabled(!c);
    EdtAccVers->SetText(L("0"));
    EdtCredIVA->SetText(L("0"));
    // the register of a kind the body keeps only one of is proposed
    ProposeOnlyRegisters(m_registers, r);
    // Called directly because the toggled signal is silent when the check does not change, as when
    // going from S to C. In the same way PrintTypeChanged must be called by hand, since the reset
    // to trial above is done with signals blocked.
    ManualeChanged();
    PrintTypeChanged();
    // Each kind has its own template, so whether a custom one exists has to be asked again.
    refreshCustomCheck();
}

void TFormStampaLiqIVA::PrintTypeChanged()
{
    const QString type = PrintType();
    // a definitive run goes to the printer or to a file, never to the screen alone
    BtnAnteprima->setEnabled(type != QLatin1String("B"));
    // Here R is a reprint and S the kind by section: neither takes a previous credit. A trial by
    // registers does, a reprint by registers does not.
    const bool credit = type != QLatin1String("R") && Kind() != QLatin1String("S");
    EdtCredIVA->setEnabled(credit);
    BtnCredIVA->setEnabled(credit);
    // prepare sends the text of this edit whatever its state, so disabling it is not enough to
    // keep an amount typed earlier out of a reprint.
    if (type == QLatin1String("R"))
        EdtCredIVA->SetText(L("0"));
    if (!Year().isEmpty())
        CaricaPeriodi();
}

// Switching manual off discards the typed percentage. The edit also needs the check itself to be
// enabled, which holds for kind R alone.
void TFormStampaLiqIVA::ManualeChanged()
{
    const bool on = ChkManuale->isChecked();
    if (!on)
        EdtProRata->SetText(QString());
    EdtProRata->setEnabled(on && ChkManuale->isEnabled());
}

// Any toggle, in either direction, puts the credit back to 0, so an amount typed or fetched before
// is lost and must be entered again.
void TFormStampaLiqIVA::StampaCreditoChanged()
{
    const bool on = ChkStampaCred->isChecked() && PrintType() != QLatin1String("R");
    EdtCredIVA->setEnabled(on);
    BtnCredIVA->setEnabled(on);
    EdtCredIVA->SetText(L("0"));
}

// Offers the custom template when one exists for the current kind and print language, and ticks it
// by default. A tick removed by the user therefore comes back after a change of kind.
void TFormStampaLiqIVA::refreshCustomCheck()
{
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool custom = print::EsisteReportPers(print::PrintOptions(), templateName(), &menu, false);
    ChkStpPers->setVisible(custom);
    ChkStpPers->setChecked(custom);
}

// Fetches the credit carried over by the period before the chosen one, within the same year: for
// period 4 it reads PERIODO 3, for period 1 it asks for PERIODO 0. The edit is emptied first, so
// every early return leaves it without an amount.
void TFormStampaLiqIVA::CreditoPrecedente()
{
    const int period = Period().toInt();
    bool ok = false;
    const int year = Year().toInt(&ok);
    EdtCredIVA->SetText(QString());
    if (!ok || period <= 0)
        return;
    const QString kind = Kind();
    // The kind decides which settlements count through their detail rows: R needs a row for at
    // least one of the three chosen registers, S a row without a register, C a row with any
    // register. EXISTS keeps one result per settlement, however many detail rows match, so the sum
    // for kind C does not count it twice.
    QString sql = L("SELECT p.CREDIVASUCC, p.DEBIVA FROM CISTPLIQPERIOD p WHERE p.CODSES = 0 AND p.FLSTPBOL = 'S' AND p.ESER = :ESER "
                    "AND p.PERIODO = :PERIODO AND p.IDSEZIVA IS NULL AND EXISTS (SELECT 1 FROM CIDETTLIQPERIOD d WHERE "
                    "d.IDLIQPERIOD = p.IDLIQPERIOD AND ");
    if (kind == QLatin1String("R"))
        sql += L("d.IDREGIVA IN (:A, :V, :C))");
    else if (kind == QLatin1String("S"))
        sql += L("d.IDREGIVA IS NULL)");
    else
        sql += L("d.IDREGIVA IS NOT NULL)");
    TCVOraQuery q(m_data->Session(), sql);
    TypeVatAmounts(&q);
    q.paramByName(L("ESER")).setValue(year);
    q.paramByName(L("PERIODO")).setValue(period - 1);
    if (kind == QLatin1String("R")) {
        const char* names[] = {"A", "V", "C"};
        const QString ids[] = {registerId(m_data->CIREGIVAA, EdtNumRegA), registerId(m_data->CIREGIVAV, EdtNumRegV),
                               registerId(m_data->CIREGIVAC, EdtNumRegC)};
        // A register that is not chosen is bound as -1, which keeps its place in the IN list
        // filled without naming a register.
        for (int i = 0; i < 3; ++i)
            q.paramByName(L(names[i])).setValue(ids[i].isEmpty() ? QVariant(-1) : QVariant(ids[i].toLongLong()));
    }
    q.open();
    if (q.isEmpty())
        return;
    // Summed in whole cents to avoid rounding. For kind C the floor applies to the total and not
    // to each row: a credit of 100.00 against a debt of 30.00, then 0.00 against 120.00, give 7000
    // - 12000 = -5000, shown as 0.
    qint64 credit = 0;
    if (kind == QLatin1String("C")) {
        // what the registers carried, less what they owed: never below zero
        for (q.first(); !q.eof(); q.next())
            credit += q.fieldByName(L("CREDIVASUCC"))->asAmount().cents() - q.fieldByName(L("DEBIVA"))->asAmount().cents();
        credit = std::max<qint64>(credit, 0);
    } else {
        // For R and S the first row is taken as it stands, without subtracting the debt.
        credit = q.fieldByName(L("CREDIVASUCC"))->asAmount().cents();
    }
    EdtCredIVA->SetAmount(Amount::fromCents(credit));
}

// Checks the year, then the registers for kind R, then the period. A missing period has its own
// message, given only when the rest is in order, so the user sees one message for each attempt.
bool TFormStampaLiqIVA::ControllaCampiLiq()
{
    bool ok = !Year().isEmpty();
    if (ok && Kind() == QLatin1String("R")) {
        // Purchases and sales registers are both required. After the first failure the loop no
        // longer validates the other edit.
        for (controls::TCVEdit* e : {EdtNumRegA, EdtNumRegV})
            ok = ok && !e->GetText().trimmed().isEmpty() && e->Validate();
        // a body without takings has no takings register to name
        const bool takings = m_data->CIREGIVAC->active() && !m_data->CIREGIVAC->isEmpty();
        // Where the body has no takings register an empty number passes, but a number typed all
        // the same must still be valid.
        if (ok && (takings || !EdtNumRegC->GetText().trimmed().isEmpty()))
            ok = !EdtNumRegC->GetText().trimmed().isEmpty() && EdtNumRegC->Validate();
    }
    if (ok && Period().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Nessun periodo disponibile per il tipo di stampa scelto."), IconWarning, BtnOk);
        return false;
    }
    if (!ok)
        ShowMsgDlg(windowTitle(), tr("Attenzione. Campi obbligatori non inseriti o errati."), IconWarning, BtnOk);
    return ok;
}

bool TFormStampaLiqIVA::Anteprima()
{
    // a definitive run is never only previewed
    if (PrintType() == QLatin1String("B") || !ControllaCampiLiq())
        return false;
    return InviaStampa(Device::Screen);
}

bool TFormStampaLiqIVA::Stampa()
{
    if (!ControllaCampiLiq())
        return false;
    return InviaStampa(Device::Printer);
}

// Also the key by which refreshCustomCheck looks for a custom template. Any kind other than S and
// C falls to the layout by registers.
QString TFormStampaLiqIVA::templateName() const
{
    const QString kind = Kind();
    return kind == QLatin1String("S") ? L("RptLiqIVASez.rtm") : kind == QLatin1String("C") ? L("RptLiqIVACum.rtm") : L("RptLiqIVA.rtm");
}

// Has the server compute the settlement and opens the views it leaves. The data sets are closed
// first, as they still point at the views of the previous run. A false result means there is
// nothing for buildReport to work on.
bool TFormStampaLiqIVA::prepare()
{
    const QString kind = Kind();
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFDettaglio, m_data->CFTestata, m_data->Query, QBanca})
        d->close();
    m_heading.clear();
    const QString credit = EdtCredIVA->GetText();
    QStringList args;
    if (kind == QLatin1String("R")) {
        // The order must match the stored function: fourteen values, the last two being outputs.
        // The pro-rata is sent only when manual is ticked and a percentage is present; otherwise
        // its place holds an empty string.
        args << Year() << registerId(m_data->CIREGIVAA, EdtNumRegA) << registerId(m_data->CIREGIVAV, EdtNumRegV)
             << registerId(m_data->CIREGIVAC, EdtNumRegC) << Period() << EdtIdAgenzia->GetText().trimmed()
             << BlankEmptyDate(DataVersamento->GetText()).trimmed() << EdtAccVers->GetText() << credit
             << (ChkManuale->isChecked() && !EdtProRata->GetText().isEmpty() ? PercentText(EdtProRata) : QString()) << PrintType() << GetSessionCode() << L("?") << L("?");
        if (!CallStoredFunction(SharedProc(), kPackage, L("fnVwPrnLiqIva"), args))
            return false;
    } else if (kind == QLatin1String("S")) {
        args << Year() << Period() << EdtIdAgenzia->GetText().trimmed() << BlankEmptyDate(DataVersamento->GetText()).trimmed()
             << EdtAccVers->GetText() << credit << PrintType() << GetSessionCode() << L("?") << L("?");
        if (!CallStoredFunction(SharedProc(), kPackage, L("fnVwPrnLiqIvaSez"), args))
            return false;
    } else {
        args << Year() << Period() << credit << GetSessionCode() << L("?");
        if (!CallStoredFunction(SharedProc(), kPackage, L("fnVwPrnLiqIvaCum"), args))
            return false;
        const QString view = args.last().trimmed();
        // Noted before the view is opened, so that closeData drops it even if opening fails.
        m_views << view;
        if (!OpenVatView(m_data->CFTestata, view, L("GRUPPO"), L("GRUPPO"), {L("DESREGISTRI")}))
            return false;
        // The inner DISTINCT counts each group's amounts once though the view may repeat them on
        // several rows, and GRUPPO keeps apart two groups with equal amounts. Group 1 on two rows
        // with credit 10 and debit 30, and group 2 with credit 5 and debit 0, give CREDIVA 15,
        // DEBIVA 30 and SALDO 15. COALESCE turns an empty view into zeros.
        m_data->Query->setSql(L("SELECT CAST(COALESCE(SUM(CREDIVA), 0) AS BIGINT) AS CREDIVA, CAST(COALESCE(SUM(DEBIVA), 0) AS BIGINT) AS DEBIVA, "
                                "CAST(COALESCE(SUM(DEBIVA), 0) - COALESCE(SUM(CREDIVA), 0) AS BIGINT) AS SALDO FROM (SELECT DISTINCT CREDIVA, "
                                "DEBIVA, GRUPPO FROM ") +
                              view + L(") q"));
        TypeVatAmounts(m_data->Query);
        m_data->Query->open();
        // Leaves before the payment data is opened: QBanca stays closed, and buildReport shows no
        // payment box for kind C.
        return true;
    }
    // The two outputs close the list: detail view first, heading view last. For kind R they are at
    // positions 12 and 13 of the fourteen, counted from 0.
    const QString detail = args.at(args.size() - 2).trimmed();
    m_heading = args.last().trimmed();
    m_views << detail << m_heading;
    if (!OpenSettlementViews(m_data, detail, m_heading, kind == QLatin1String("S")))
        return false;
    m_payment->OpenBanca();
    return true;
}

// A label that the template lacks is skipped, so a custom layout may leave some out. Anything that
// is not quarterly is headed as monthly.
void TFormStampaLiqIVA::setHeading(report::ReportDefinition& r) const
{
    SetVatHeading(r, PrintLanguage());
    const auto set = [&r](const char* name, const QString& text) {
        if (report::Component* c = r.component(L(name)))
            c->text = text;
    };
    set("ppLblAnno", Year());
    set("ppLblPeriodo", PeriodCaption());
    set("ppLblTipoPeriodo", periodGroup() == GBTrimestre ? tr("Trimestrale") : tr("Mensile"));
}

// Turns the data opened by prepare into a document: loads the template, fills its labels, hides
// what the kind does not use and runs it. Returns null, which InviaStampa treats as nothing to
// output, when the template cannot be loaded or no settlement heading was found.
std::shared_ptr<report::Document> TFormStampaLiqIVA::buildReport()
{
    const QString kind = Kind();
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, templateName(), PrintLanguage(), ChkStpPers->isChecked());
    if (!t)
        return {};
    setHeading(*t);
    const auto set = [&t](const char* name, const QString& text) {
        if (report::Component* c = t->component(L(name)))
            c->text = text;
    };
    // The previous credit and its label appear or vanish together: absent for a settlement by
    // section, otherwise as the user ticked.
    const bool credit = kind != QLatin1String("S") && ChkStampaCred->isChecked();
    for (const char* name : {"ppLblCredPrec", "ppDBCredPrec"})
        if (report::Component* c = t->component(L(name)))
            c->visible = credit;
    if (kind == QLatin1String("R")) {
        set("ppLblRgAcq", DBLkpDesRegA->currentText());
        set("ppLblRgVend", DBLkpDesRegV->currentText());
        set("ppLblRgCorr", DBLkpDesRegC->currentText());
        set("ppLblProRata", ppLblProRataGetText());
    }
    ShowPaymentBox(*t, kind != QLatin1String("C") && QBanca->active() && !QBanca->isEmpty());
    print::ApplicaFormatoValuta(*t);

    // a period without operations is settled all the same (it carries its credit on): what is
    // missing is a settlement, not amounts
    if (m_data->CFTestata->isEmpty()) {
        ShowMsgDlg(t->title, tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    const bool amounts = kind != QLatin1String("C");
    return RunSettlementReport(this, t, m_data, QBanca, ppLblProRataGetText(), amounts, amounts);
}

bool TFormStampaLiqIVA::output(Device device, const std::shared_ptr<report::Document>& doc)
{
    return SendVatReport(this, device == Device::Printer, doc);
}

// Removes what the session left on the server after a run. The result is not looked at, so a
// failure here does not change what InviaStampa returns.
void TFormStampaLiqIVA::deleteSessionRows()
{
    QStringList args{GetSessionCode()};
    CallStoredFunction(SharedProc(), kPackage, L("fnDelLiqIvaSes"), args);
}

// One whole run, for preview and print alike. The cleanup at the end is reached on failure too, so
// a run that stopped in prepare leaves no open data sets or session rows for the next one.
bool TFormStampaLiqIVA::InviaStampa(Device device)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Remembered even if the run then fails, because StampaCopertina sends the cover to the same
    // device.
    m_device = device;
    m_hasDevice = true;
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
    std::shared_ptr<report::Document> doc = prepare() ? buildReport() : nullptr;
    // Wait frame and cursor go away before the output, so they do not stay over the preview.
    forms::HideWaitFrame();
    QApplication::restoreOverrideCursor();
    bool printed = false;
    if (doc) {
        m_lastDocument = doc;
        printed = output(device, doc);
        // the period becomes definitive only once it really went to the printer or a file
        if (printed && PrintType() == QLatin1String("B") && Kind() != QLatin1String("C")) {
            QStringList args{GetSessionCode()};
            // If recording fails the method returns false although the document has already gone
            // out: the result then says that the period was not made definitive.
            if (!CallStoredFunction(SharedProc(), kPackage, L("fnStpLiqIvaDef"), args))
                printed = false;
        }
    }
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFDettaglio, m_data->CFTestata, m_data->Query})
        d->close();
    // Must follow the call that makes the period definitive, which finds its settlement by the
    // session code alone.
    deleteSessionRows();
    // A definitive run can change which periods the server offers, so the mask is read again.
    CaricaPeriodi();
    return printed;
}

// Undoes a definitive settlement by registers or by section, after asking. The chosen period is
// not sent: the stored function gets the year, the registers for kind R and the session. Kind C is
// refused, as it records nothing to undo.
bool TFormStampaLiqIVA::AnnullaUltimoPeriodo()
{
    const QString kind = Kind();
    if (kind == QLatin1String("C"))
        return false;
    if (ShowMsgDlg(windowTitle(), tr("Sei sicuro di voler procedere all'annullamento della liquidazione selezionata"), IconDel, BtnSi | BtnNo) !=
        ResultYes)
        return false;
    QStringList args{Year()};
    if (kind == QLatin1String("R")) {
        const QString a = registerId(m_data->CIREGIVAA, EdtNumRegA), v = registerId(m_data->CIREGIVAV, EdtNumRegV),
                      c = registerId(m_data->CIREGIVAC, EdtNumRegC);
        // Same rule as in ControllaCampiLiq: an empty takings register is an error only where the
        // body has such registers.
        const bool takings = m_data->CIREGIVAC->active() && !m_data->CIREGIVAC->isEmpty();
        if (a.isEmpty() || v.isEmpty() || (c.isEmpty() && takings)) {
            ShowMsgDlg(windowTitle(), tr("Registri mancanti"), IconWarning, BtnOk);
            return false;
        }
        args << a << v << c;
    }
    args << GetSessionCode();
    if (!CallStoredFunction(SharedProc(), kPackage,
            kind == QLatin1String("R") ? L("fnStpLiqIvaAnnul") : L("fnStpLiqSezAnnul"), args))
        return false;
    ShowMsgDlg(windowTitle(), tr("Annullamento effettuato"), IconInfo, BtnOk);
    CaricaPeriodi();
    return true;
}

bool TFormStampaLiqIVA::StampaCopertina()
{
    // The index can be -1 when no print type is selected; the floor of 0 then takes the caption of
    // the first item instead of asking for a button that does not exist.
    std::shared_ptr<report::Document> cover =
        BuildSettlementCover(this, PrintLanguage(), Year(), PeriodCaption(), RGTipoStampa->ItemButton(std::max(0, RGTipoStampa->ItemIndex()))->text());
    if (!cover)
        return false;
    m_lastCover = cover;
    // before any run the cover is shown on the screen
    if (!m_hasDevice || m_device == Device::Screen) {
        report::showPreview(cover, this);
        return true;
    }
    return output(Device::Printer, cover);
}

bool TFormStampaLiqIVA::SceltaBanca() { return m_payment->SceltaBanca(m_caption, m_user); }
bool TFormStampaLiqIVA::SceltaAgenzia() { return m_payment->SceltaAgenzia(m_caption, m_user); }
void TFormStampaLiqIVA::CancellaBanca() { m_payment->CancellaBanca(); }
void TFormStampaLiqIVA::CancellaAgenzia() { m_payment->CancellaAgenzia(); }

// Uses the same condition as the pro-rata argument in prepare, so the percentage printed is the
// one that was sent: 80 prints as 80%, and nothing prints when manual is off or the edit is empty.
QString TFormStampaLiqIVA::ppLblProRataGetText() const
{
    return ChkManuale->isChecked() && !EdtProRata->GetText().isEmpty() ? EdtProRata->GetText() + L("%") : QString();
}

// Title of a summary block by its exemption code; a code other than S and Z gives an empty title.
QString TFormStampaLiqIVA::ppDBText5GetText(const QString& esenzione)
{
    if (esenzione == QLatin1String("S"))
        return tr("RIEPILOGO IMPORTI NON IMPONIBILI, ESENTI, FUORI CAMPO APPLICAZIONE I.V.A.");
    if (esenzione == QLatin1String("Z"))
        return tr("RIEPILOGO IMPORTI SOGGETTI A COMPENSAZIONE");
    return QString();
}

// Drops the sign so that the amount prints as an absolute value: " -123" becomes "123", and "123"
// stays as it is.
QString TFormStampaLiqIVA::ppDBText12GetText(const QString& integerAmount)
{
    QString t = integerAmount.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    return t;
}

// Called by both done() and the destructor, and m_closed lets it work once. The views are dropped
// here and not after each run, so m_views grows by two names for a run of kind R or S and by one
// for kind C.
void TFormStampaLiqIVA::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFAnno, CFFiliali, CFBanche, QBanca})
        d->close();
    for (const QString& view : m_views)
        print::EliminaVista(SharedProc(), view);
    m_views.clear();
    m_data->CloseAll();
}

// Accepting and rejecting a dialog both end here, so the views are dropped however the user leaves
// the form.
void TFormStampaLiqIVA::done(int result)
{
    closeData();
    QDialog::done(result);
}

} // namespace corvan::invoices
