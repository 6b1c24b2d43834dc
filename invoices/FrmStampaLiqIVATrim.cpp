/*
 * Takes one quarter from the choices on the form to paper, leaving the arithmetic to stored
 * functions of one database package. FormShow must open the registers and years first, since the
 * checks and the server's quarter mask read them. A run goes through CampiValidi, InviaStampa and
 * StampaLiquidazione, which calls the server, opens the two views it names and fills the template.
 * The session code ties the preparing, recording and deleting calls together. The cumulative check
 * box selects the server functions, the labels and the fields required.
 */
#include "invoices/FrmStampaLiqIVATrim.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "invoices/FrmDMStampeIva.h"
#include "invoices/VatPrintCommon.h"
#include "invoices/VatTableForms.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkStampeIVA");

TFormStampaLiqIVATrim::Driver g_driver;

} // namespace

// The driver is one static for the whole program and stays set until the next call, so a test has
// to hand the returned one back when it ends.
TFormStampaLiqIVATrim::Driver TFormStampaLiqIVATrim::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

void TFormStampaLiqIVATrim::ShowForm(const QString& caption, const QString& user)
{
    ShowVatForm<TFormStampaLiqIVATrim>(caption, user, g_driver);
}

TFormStampaLiqIVATrim::TFormStampaLiqIVATrim(TDMStampeIva* data, QWidget* parent) : TVatPrintForm(data, "FormStampaLiqIVATrim", parent)
{
    QVBoxLayout* root = Root();

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    EdtEsercizio = AddVatYearBox(this, left);
    RGTipoStampa = AddVatPrintType(this, left);
    GBTrimestre = AddVatQuarters(this, RB);
    left->addWidget(GBTrimestre);
    left->addStretch(1);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    ChkCumulativa = TrCaption(new QCheckBox(this), QT_TR_NOOP("Cumulativa - Con somma di quella dei registri mensili"), tr);
    ChkCumulativa->setObjectName(L("ChkCumulativa"));
    right->addWidget(ChkCumulativa);
    GBRegistri = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Registri "), tr);
    GBRegistri->setObjectName(L("GBRegistri"));
    // The callback asks for a new mask only in the quarterly mode, because the cumulative mask
    // takes no registers, and only with a year chosen, because the mask call needs one.
    addRegisterRows(GBRegistri, new QGridLayout(GBRegistri),
                                     {QT_TR_NOOP("Acquisti"), QT_TR_NOOP("Vendite"), QT_TR_NOOP("Corrispettivi")}, tr, [this] {
                                         // the quarters a kind of print may take depend on the registers
                                         if (!Cumulativa() && !Year().isEmpty())
                                             AggiornaTrimestri();
                                     });
    right->addWidget(GBRegistri);

    auto* gen = TrCaption(new QGroupBox(this), QT_TR_NOOP("Generali"), tr);
    auto* gg = new QGridLayout(gen);
    const auto amount = [&](controls::TCVCurrencyEdit*& e, const char* name, const char* caption, int r) {
        e = AddVatAmount(gg, gen, name, caption, r, tr);
        e->SetZeroEmpty(true);
    };
    amount(EdtAccVers, "EdtAccVers", QT_TR_NOOP("Acconto versato/Rimborso richiesta "), 0);
    amount(EdtCredIVA, "EdtCredIVA", QT_TR_NOOP("Credito IVA"), 1);
    gg->addWidget(SpeedButton1 = CommandButton(gen, "SpeedButton1", QT_TR_NOOP("..."), tr), 1, 2);
    SetTrCaption(SpeedButton1, QT_TR_NOOP("Credito del periodo precedente"), tr, CaptionRole::ToolTip);
    amount(EdtProRata, "EdtProRata", QT_TR_NOOP("Percentuale Pro Rata"), 2);
    EdtProRata->SetPercentage(true);
    EdtProRata->SetMinValue(0);
    EdtProRata->SetMaxValue(100);
    right->addWidget(gen);
    Versamento = new TVatPayment(m_data->Session(), this);
    right->addWidget(Versamento->Box);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    // Fills the button pointers through their addresses, so it must run before the connects below
    // use them.
    addCommands({{&BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima")},
                 {&BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa")},
                 {&BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona")},
                 {&BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla Ultimo Periodo Definitivo Liq. Cumulativa")},
                 {&BtnCopertina, "BtnCopertina", QT_TR_NOOP("Stampa copertina")},
                 {&BtnEsci, "BtnEsci", QT_TR_NOOP("Esci")}},
                tr);

    connect(EdtEsercizio, &QComboBox::currentIndexChanged, this, [this] { AggiornaMaschera(); });
    connect(RGTipoStampa, &controls::TCVRadioGroup::OnChange, this, &TFormStampaLiqIVATrim::PrintTypeChanged);
    connect(ChkCumulativa, &QCheckBox::toggled, this, &TFormStampaLiqIVATrim::CumulativaChanged);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormStampaLiqIVATrim::SpeedButton1Click);
    connect(BtnAnteprima, &QPushButton::clicked, this, &TFormStampaLiqIVATrim::Anteprima);
    connect(BtnStampa, &QPushButton::clicked, this, &TFormStampaLiqIVATrim::Stampa);
    connect(BtnAbbandona, &QPushButton::clicked, this, &TFormStampaLiqIVATrim::Reimposta);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormStampaLiqIVATrim::AnnullaUltimoPeriodo);
    connect(BtnCopertina, &QPushButton::clicked, this, &TFormStampaLiqIVATrim::StampaCopertina);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    connect(Versamento->LblBanca, &QPushButton::clicked, this, &TFormStampaLiqIVATrim::SceltaBanca);
    connect(Versamento->LblAgenzia, &QPushButton::clicked, this, &TFormStampaLiqIVATrim::SceltaAgenzia);
    // Sets the texts of the print type and of the four quarter buttons, so it can run only after
    // these controls exist.
    retranslateUi();
    // PrintTypeChanged is already connected. Without the blocker, setting the first value would
    // run it and could ask the server for a mask before FormShow has opened any data.
    const QSignalBlocker block(RGTipoStampa);
    RGTipoStampa->SetValue(L("P"));
}

// Covers a form destroyed without passing through done(). The data module must outlive the form,
// since closeData still uses it here; the payment object is a child widget's helper owned by the
// form and is still alive at this point.
TFormStampaLiqIVATrim::~TFormStampaLiqIVATrim() { closeData(); }

void TFormStampaLiqIVATrim::retranslateUi()
{
    RetranslateCaptions(this);
    RGTipoStampa->SetItems({tr("Prova"), tr("Definitiva"), tr("Ristampa")});
    for (int i = 0; i < 4; ++i)
        RB[i]->setText(VatQuarterCaption(i + 1));
    registerHints();
    showUser();
}

// The hint needs an open and empty register query. The call made from the constructor therefore
// leaves the boxes without a hint, and FormShow calls this again once the queries are open.
void TFormStampaLiqIVATrim::registerHints()
{
    for (const TVatRegisterChoice& c : m_registers) {
        const bool none = c.registers->active() && c.registers->isEmpty();
        c.combo->setPlaceholderText(none ? tr("Nessun registro tenuto a trimestre") : QString());
    }
}

// The order matters: the register queries are opened before the combos, hints and enabled states
// that read them, and the years are filled before Reimposta picks one and asks for the mask.
void TFormStampaLiqIVATrim::FormShow()
{
    // only the registers kept by quarter are settled here
    for (TCVOraQuery* q : {m_data->CIREGIVAA, m_data->CIREGIVAV, m_data->CIREGIVAC}) {
        // Closed first, so that the open below runs with the quarterly filter even if the shared
        // data module had the query open already.
        q->close();
        q->setFilterSql(L("FLPERIODO = 'T'"));
        q->open();
    }
    m_data->CFAnno->open();
    Versamento->CFBanche->open();
    FillVatRegisterCombos(m_registers);
    registerHints();
    enableRegisters();
    FillVatYears(EdtEsercizio, m_data->CFAnno);
    ProposeOnlyRegisters(m_registers, true);
    Reimposta();
    forms::HideWaitFrame();
}

// Puts back the trial type, the current year and an empty payment, advance and credit. The
// registers, the cumulative choice and the pro-rata percentage stay as the user left them.
void TFormStampaLiqIVATrim::Reimposta()
{
    {
        const QSignalBlocker block(RGTipoStampa);
        RGTipoStampa->SetValue(L("P"));
    }
    // The blocked signal would have done this through PrintTypeChanged; without it the preview
    // would stay disabled after a definitive choice.
    BtnAnteprima->setEnabled(true);
    Versamento->DataVersamento->SetDate(QDate());
    Versamento->CancellaBanca();
    EdtAccVers->SetText(QString());
    EdtCredIVA->SetText(QString());
    ChooseCurrentYear(EdtEsercizio);
    // Called outright because the year combo signals only a change of index: when the current year
    // was already chosen, nothing else would refresh the quarters for the trial type.
    AggiornaMaschera();
}

QString TFormStampaLiqIVATrim::PrintType() const { return RGTipoStampa->GetValue(); }
QString TFormStampaLiqIVATrim::Quarter() const { return CheckedPosition(RB); }
bool TFormStampaLiqIVATrim::Cumulativa() const { return ChkCumulativa->isChecked(); }

// With no quarter checked the empty text converts to 0 and the result is empty, which also keeps
// the index n - 1 from going below zero. Quarter 2 reads RB[1].
QString TFormStampaLiqIVATrim::QuarterCaption() const
{
    const int n = Quarter().toInt();
    return n > 0 ? RB[n - 1]->text().left(15) : QString();
}

// Without a year there is nothing to ask the server, and the quarters keep the state they had.
void TFormStampaLiqIVATrim::AggiornaMaschera()
{
    if (Year().isEmpty())
        return;
    if (Cumulativa())
        AggiornaTrimestriCum();
    else
        AggiornaTrimestri();
}

void TFormStampaLiqIVATrim::AggiornaTrimestri()
{
    // The arguments are positional, and the closing "?" is the place where the call leaves the
    // mask, read back as args.last(). A failed call gives an empty mask. The month group is passed
    // as null because this form offers quarters only.
    QStringList args{VatRegisterId(m_registers[0]), VatRegisterId(m_registers[1]), VatRegisterId(m_registers[2]), Year(), PrintType(),
                     GetSessionCode(), L("?")};
    const QString mask
        = CallStoredFunction(SharedProc(), kPackage, L("fnMskFrmLiqIvaRegT"), args) ? args.last() : QString();
    ApplyVatPeriodMask(mask, nullptr, {}, GBTrimestre, RB);
}

void TFormStampaLiqIVATrim::AggiornaTrimestriCum()
{
    QStringList args{Year(), PrintType(), GetSessionCode(), L("?")};
    const QString mask
        = CallStoredFunction(SharedProc(), kPackage, L("fnMskFrmLiqCumRegT"), args) ? args.last() : QString();
    ApplyVatPeriodMask(mask, nullptr, {}, GBTrimestre, RB);
}

void TFormStampaLiqIVATrim::PrintTypeChanged()
{
    // a definitive quarter goes to the printer or to a file, never to the screen alone
    BtnAnteprima->setEnabled(PrintType() != QLatin1String("B"));
    AggiornaMaschera();
}

// Counts what FormShow opened with the quarterly filter. Before that the queries are not active
// and the answer is false.
bool TFormStampaLiqIVATrim::KeepsRegistersByQuarter() const
{
    for (const TVatRegisterChoice& c : m_registers)
        if (c.registers->active() && !c.registers->isEmpty())
            return true;
    return false;
}

void TFormStampaLiqIVATrim::enableRegisters()
{
    // a kind of register that no register of the body is kept by quarter has nothing to choose
    for (const TVatRegisterChoice& c : m_registers) {
        const bool on = !Cumulativa() && c.registers->active() && !c.registers->isEmpty();
        c.edit->setEnabled(on);
        c.combo->setEnabled(on);
    }
}

// Cumulative mode empties the register boxes and disables them; going back proposes the registers
// again. The mask comes last because in quarterly mode it is computed from the registers proposed
// just before.
void TFormStampaLiqIVATrim::CumulativaChanged()
{
    const bool on = Cumulativa();
    for (const TVatRegisterChoice& c : m_registers) {
        // Keeps the box from signalling its own change while the mode is still being switched; the
        // mask is refreshed once at the end.
        const QSignalBlocker block(c.edit);
        if (on)
            c.edit->SetText(QString());
        c.combo->setCurrentIndex(-1);
    }
    enableRegisters();
    if (!on)
        ProposeOnlyRegisters(m_registers, true);
    AggiornaMaschera();
}

// Empties the credit first, so a missing year or quarter, or a search without a row, leaves the
// field blank instead of showing an earlier proposal. Only the first row found is used.
void TFormStampaLiqIVATrim::SpeedButton1Click()
{
    const int q = Quarter().toInt();
    bool ok = false;
    const int year = Year().toInt(&ok);
    EdtCredIVA->SetText(QString());
    if (!ok || q <= 0)
        return;
    std::unique_ptr<TCVOraQuery> credit;
    // For quarter 2 this adds the credit of month 5 to that of cumulative quarter 1. MAX over no
    // rows gives null, which COALESCE turns into 0, so a missing cumulative quarter does not spoil
    // the sum. The month row drives the query, so without it there is no result at all.
    if (Cumulativa()) {
        // the stamped month 3q - 1 and the definitive cumulative quarter before: no stamped month, no proposal
        credit = std::make_unique<TCVOraQuery>(
            m_data->Session(),
            L("SELECT COALESCE(m.CREDIVASUCC, 0) + COALESCE((SELECT MAX(c.CREDIVASUCC) FROM CISTPLIQPERIODREGT c WHERE c.CODSES = 0 "
              "AND c.FLCUMULAT = 'S' AND c.PERIODO = :TRIMESTRE AND c.ESER = :ESERC), 0) AS CREDIVASUCC FROM CISTPLIQPERIOD m "
              "WHERE m.CODSES = 0 AND m.FLSTPBOL = 'S' AND m.IDSEZIVA IS NULL AND m.ESER = :ESER AND m.PERIODO = :MESE ORDER BY m.IDLIQPERIOD"));
        credit->paramByName(L("TRIMESTRE")).setValue(q - 1);
        credit->paramByName(L("ESERC")).setValue(year);
        credit->paramByName(L("MESE")).setValue(3 * q - 1);
    } else {
        // the definitive quarter before of one of the three registers
        credit = std::make_unique<TCVOraQuery>(
            m_data->Session(),
            L("SELECT p.CREDIVASUCC FROM CISTPLIQPERIODREGT p WHERE p.CODSES = 0 AND p.FLCUMULAT = 'N' AND p.ESER = :ESER AND p.PERIODO = :TRIMESTRE "
              "AND EXISTS (SELECT 1 FROM CIDETTLIQPERIODREGT d WHERE d.IDLIQPERIOD = p.IDLIQPERIOD AND d.IDREGIVA IN (:A, :V, :C)) "
              "ORDER BY p.IDLIQPERIOD DESC"));
        // For quarter 3 this looks for quarter 2 of the same year. One of the three registers in
        // its detail rows is enough, and the descending order puts the highest settlement id
        // first.
        credit->paramByName(L("TRIMESTRE")).setValue(q - 1);
        const char* names[] = {"A", "V", "C"};
        for (int i = 0; i < 3; ++i) {
            const QString id = VatRegisterId(m_registers[i]);
            // A register not chosen is bound as -1, so the IN list still receives three numbers.
            credit->paramByName(L(names[i])).setValue(id.isEmpty() ? QVariant(-1) : QVariant(id.toLongLong()));
        }
    }
    // Both statements have this parameter, so it is bound once after the branches; the cumulative
    // one takes the year a second time as ESERC.
    credit->paramByName(L("ESER")).setValue(year);
    TypeVatAmounts(credit.get());
    credit->open();
    if (!credit->isEmpty())
        EdtCredIVA->SetAmount(credit->fieldByName(L("CREDIVASUCC"))->asAmount());
}

// The message about missing quarterly registers comes first, since in that case no input could
// satisfy the quarterly mode. After it a year and a quarter are required in both modes, and the
// three register rows are checked only outside the cumulative mode.
bool TFormStampaLiqIVATrim::CampiValidi()
{
    if (!Cumulativa() && !KeepsRegistersByQuarter()) {
        ShowMsgDlg(windowTitle(), tr("Nessun registro IVA è tenuto a trimestre: i registri tenuti a mese si liquidano con la liquidazione Cumulativa."),
                   IconWarning, BtnOk);
        return false;
    }
    bool ok = !Year().isEmpty() && !Quarter().isEmpty();
    if (ok && !Cumulativa())
        for (const TVatRegisterChoice& c : m_registers)
            ok = ok && VatRegisterGiven(c);
    if (!ok)
        ShowMsgDlg(windowTitle(), tr("Errore : campi obbligatori errati o non inseriti."), IconWarning, BtnOk);
    return ok;
}

// The definitive type is refused here too, without a message, so the rule does not depend on the
// disabled button alone.
bool TFormStampaLiqIVATrim::Anteprima()
{
    // a pending edit is taken first
    RGTipoStampa->setFocus();
    if (PrintType() == QLatin1String("B") || !CampiValidi())
        return false;
    return InviaStampa(Device::Screen);
}

bool TFormStampaLiqIVATrim::Stampa()
{
    RGTipoStampa->setFocus();
    if (!CampiValidi())
        return false;
    return InviaStampa(Device::Printer);
}

// An empty percentage is sent as empty text and not as 0, so the server can tell "not given" from
// a zero entered by the user. The printed label is built separately, from the field's own text
// plus "%".
QString TFormStampaLiqIVATrim::proRataText() const
{
    return EdtProRata->GetText().isEmpty() ? QString() : controls::TCVCurrencyEdit::PlainNumber(EdtProRata->GetValue4());
}

// Expects the argument list after a successful call, when its last two places hold the names of
// the detail and summary views. With the 14 arguments of the quarterly call these are positions 12
// and 13, with the 11 of the cumulative call 9 and 10.
bool TFormStampaLiqIVATrim::openViews(const QStringList& args)
{
    const QString detail = args.at(args.size() - 2).trimmed(), summary = args.last().trimmed();
    // Noted before the opening is tried, so closeData drops the views even when they could not be
    // opened. Each run adds its own pair.
    m_views << detail << summary;
    if (!OpenSettlementViews(m_data, detail, summary, false))
        return false;
    Versamento->OpenBanca();
    return true;
}

// Both preparing calls insert these five values as one block, so changing their number or order
// shifts the arguments of both server functions.
QStringList TFormStampaLiqIVATrim::paymentArgs() const
{
    return {Versamento->BranchKey(), BlankEmptyDate(Versamento->DataVersamento->GetText()).trimmed(), EdtAccVers->GetText(),
            EdtCredIVA->GetText(), proRataText()};
}

bool TFormStampaLiqIVATrim::PreparaDatiTrim()
{
    QStringList args = QStringList{Year(), VatRegisterId(m_registers[0]), VatRegisterId(m_registers[1]), VatRegisterId(m_registers[2]), Quarter()} +
                       paymentArgs() + QStringList{PrintType(), GetSessionCode(), L("?"), L("?")};
    return CallStoredFunction(SharedProc(), kPackage, L("fnVwPrnLiqIvaRegT"), args) && openViews(args);
}

bool TFormStampaLiqIVATrim::PreparaDatiCum()
{
    QStringList args = QStringList{Year(), Quarter()} + paymentArgs() + QStringList{PrintType(), GetSessionCode(), L("?"), L("?")};
    return CallStoredFunction(SharedProc(), kPackage, L("fnVwPrnLiqCumRegT"), args) && openViews(args);
}

// Returns null when the server call fails, the template does not load or the heading view has no
// row; InviaStampa then prints and records nothing.
std::shared_ptr<report::Document> TFormStampaLiqIVATrim::StampaLiquidazione()
{
    // These may still be open on the views of an earlier run, the bank query above all, since
    // InviaStampa does not close it.
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFDettaglio, m_data->CFTestata, m_data->Query, Versamento->QBanca})
        d->close();
    // a failed call prints nothing stale
    if (!(Cumulativa() ? PreparaDatiCum() : PreparaDatiTrim()))
        return {};
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L("RptLiqIVA.rtm"), PrintLanguage(), false);
    if (!t)
        return {};
    SetVatHeading(*t, PrintLanguage());
    // A label that the template does not have is skipped, so a template with fewer labels still
    // prints.
    const auto set = [&t](const char* name, const QString& text) {
        if (report::Component* c = t->component(L(name)))
            c->text = text;
    };
    ShowPaymentBox(*t, Versamento->QBanca->active() && !Versamento->QBanca->isEmpty());
    // A cumulative print names the last month of the quarter, so quarter 2 is captioned with month
    // 6, and it blanks the three register labels because no register was chosen. The quarterly
    // print shows the register descriptions and the quarter's own caption.
    if (Cumulativa()) {
        if (report::Component* c = t->component(L("ppLblRelativa")))
            c->visible = false;
        set("ppLblTipoPeriodo", tr("Cumulativa"));
        set("ppLblPeriodo", VatMonthCaption(3 * Quarter().toInt()).trimmed());
        for (const char* name : {"ppLblRgAcq", "ppLblRgVend", "ppLblRgCorr"})
            set(name, QString());
    } else {
        set("ppLblRgAcq", DBLkpDesRegA->currentText());
        set("ppLblRgVend", DBLkpDesRegV->currentText());
        set("ppLblRgCorr", DBLkpDesRegC->currentText());
        set("ppLblTipoPeriodo", tr("Trimestrale"));
        set("ppLblPeriodo", QuarterCaption());
    }
    set("ppLblAnno", Year());
    const QString proRata = EdtProRata->GetText().isEmpty() ? QString() : EdtProRata->GetText() + L("%");
    set("ppLblProRata", proRata);
    print::ApplicaFormatoValuta(*t);
    // a quarter without operations is settled all the same (it carries its credit on), or it could
    // never be stamped and would hold back every quarter after it: what is missing is a settlement
    if (m_data->CFTestata->isEmpty()) {
        // Taken down before the message, which would otherwise wait for an answer with the wait
        // frame still showing.
        forms::HideWaitFrame();
        ShowMsgDlg(t->title, tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    return RunSettlementReport(this, t, m_data, Versamento->QBanca, proRata, true, true);
}

bool TFormStampaLiqIVATrim::output(Device device, const std::shared_ptr<report::Document>& doc)
{
    return SendVatReport(this, device == Device::Printer, doc);
}

// The order is fixed: prepare, output, record if definitive, then delete the session's rows.
// Recording receives only the session code, so it has to come before the deletion. The result is
// false also when the output succeeded but the recording call failed.
bool TFormStampaLiqIVATrim::InviaStampa(Device device)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Remembered for StampaCopertina, which sends the cover where the last run went, even if that
    // run produced no document.
    m_device = device;
    m_hasDevice = true;
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
    std::shared_ptr<report::Document> doc = StampaLiquidazione();
    forms::HideWaitFrame();
    QApplication::restoreOverrideCursor();
    bool printed = false;
    if (doc) {
        m_lastDocument = doc;
        printed = output(device, doc);
        // the quarter becomes definitive only once it really went to the printer or a file
        if (printed && PrintType() == QLatin1String("B")) {
            QStringList args{GetSessionCode()};
            if (!CallStoredFunction(SharedProc(), kPackage, L("fnStpLiqIvaRegTDef"), args))
                printed = false;
        }
    }
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFDettaglio, m_data->CFTestata, m_data->Query})
        d->close();
    // Runs after failed and cancelled prints as well, so the next run does not start with rows of
    // this one. Its result is not checked and does not change what the method returns.
    QStringList args{GetSessionCode()};
    CallStoredFunction(SharedProc(), kPackage, L("fnDelLiqIvaRegTSes"), args);
    // Asks for the quarters again, because a quarter just recorded as definitive can change which
    // ones the server offers.
    AggiornaMaschera();
    return printed;
}

// No year or quarter is passed: the server works out the last definitive one from the session
// code, plus the three registers in quarterly mode. There each register must be filled in and
// valid, or a message is shown and nothing is undone.
bool TFormStampaLiqIVATrim::AnnullaUltimoPeriodo()
{
    if (ShowMsgDlg(windowTitle(), tr("Sei sicuro di voler procedere all'annullamento"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList args;
    QString function = L("fnStpCumIvaRegTAnnul");
    if (!Cumulativa()) {
        for (const TVatRegisterChoice& c : m_registers)
            if (c.edit->GetText().trimmed().isEmpty() || !c.edit->Validate()) {
                ShowMsgDlg(windowTitle(), tr("Registri mancanti"), IconWarning, BtnOk);
                return false;
            }
        args << VatRegisterId(m_registers[0]) << VatRegisterId(m_registers[1]) << VatRegisterId(m_registers[2]);
        function = L("fnStpLiqIvaRegTAnnul");
    }
    args << GetSessionCode();
    if (!CallStoredFunction(SharedProc(), kPackage, function, args))
        return false;
    ShowMsgDlg(windowTitle(), tr("Annullamento effettuato"), IconInfo, BtnOk);
    AggiornaMaschera();
    return true;
}

bool TFormStampaLiqIVATrim::StampaCopertina()
{
    // With no print type selected the index is -1, and std::max turns it into 0, so the text of
    // the first type is used.
    std::shared_ptr<report::Document> cover = BuildSettlementCover(this, PrintLanguage(), Year(), QuarterCaption(),
                                                                   RGTipoStampa->ItemButton(std::max(0, RGTipoStampa->ItemIndex()))->text());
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

bool TFormStampaLiqIVATrim::SceltaBanca() { return Versamento->SceltaBanca(m_caption, m_user); }
bool TFormStampaLiqIVATrim::SceltaAgenzia() { return Versamento->SceltaAgenzia(m_caption, m_user); }

// Reached from done() and again from the destructor; the flag makes the second call return at
// once, so the views are dropped a single time.
void TFormStampaLiqIVATrim::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    m_data->CFAnno->close();
    Versamento->Close();
    for (const QString& view : m_views)
        print::EliminaVista(SharedProc(), view);
    m_views.clear();
    m_data->CloseAll();
}

void TFormStampaLiqIVATrim::done(int result)
{
    closeData();
    QDialog::done(result);
}

} // namespace corvan::invoices
