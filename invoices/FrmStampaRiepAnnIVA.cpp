/*
 * Runs the dialog that prints the annual VAT summary, on screen or on paper. Anteprima and Stampa
 * check the fields and pass to InviaStampa, which has StampaRiepilogo build the report and then
 * sends it. PreparaDati makes the stored call that returns the names of two views, whose rows
 * reach the report through the data sets of m_data. Those data sets serve one run after another,
 * so they are closed before and after each. FormShow has to come before a run, as it fills the
 * years and registers; closeData drops the views at the end.
 */
#include "invoices/FrmStampaRiepAnnIVA.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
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
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/TextHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkStampeIVA");

TFormStampaRiepAnnIVA::Driver g_driver;

} // namespace

TFormStampaRiepAnnIVA::Driver TFormStampaRiepAnnIVA::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

void TFormStampaRiepAnnIVA::ShowForm(const QString& caption, const QString& user)
{
    ShowVatForm<TFormStampaRiepAnnIVA>(caption, user, g_driver);
}

TFormStampaRiepAnnIVA::TFormStampaRiepAnnIVA(TDMStampeIva* data, QWidget* parent) : TVatPrintForm(data, "FormStampaRiepAnnIVA", parent)
{
    QVBoxLayout* root = Root();

    EdtEsercizio = AddVatYearBox(this, root);

    auto* gen = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Generali "), tr);
    auto* gg = new QGridLayout(gen);
    // The control is assigned through the reference, so each call fills the member it is given
    // along with its row in the grid.
    const auto amount = [&](controls::TCVCurrencyEdit*& e, const char* name, const char* caption, int r) {
        e = AddVatAmount(gg, gen, name, caption, r, tr);
        e->SetZeroEmpty(true);
    };
    amount(EdtAccVers, "EdtAccVers", QT_TR_NOOP("Acconto versato/Rimborso richiesta "), 0);
    amount(EdtCredIVA, "EdtCredIVA", QT_TR_NOOP("Credito IVA"), 1);
    gg->addWidget(SpeedButton1 = CommandButton(gen, "SpeedButton1", QT_TR_NOOP("..."), tr), 1, 2);
    SetTrCaption(SpeedButton1, QT_TR_NOOP("Credito dell'ultima liquidazione definitiva dell'esercizio precedente"), tr, CaptionRole::ToolTip);
    amount(EdtProRata, "EdtProRata", QT_TR_NOOP("Percentuale Pro Rata"), 2);
    EdtProRata->SetPercentage(true);
    EdtProRata->SetMinValue(0);
    EdtProRata->SetMaxValue(100);
    root->addWidget(gen);

    auto* regs = new QGroupBox(this);
    // The order purchases, sales, takings is a rule: m_registers is read by position, as A, V, C
    // in SpeedButton1Click and as the second to fourth arguments in PreparaDati.
    addRegisterRows(regs, new QGridLayout(regs),
                                     {QT_TR_NOOP("Registro Acquisti"), QT_TR_NOOP("Registro Vendite"), QT_TR_NOOP("Registro Corrispettivi")}, tr, {});
    root->addWidget(regs, 1);

    addCommands({{&BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima")},
                 {&BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa")},
                 {&BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona")},
                 {&BtnEsci, "BtnEsci", QT_TR_NOOP("Esci")}},
                tr);

    connect(SpeedButton1, &QPushButton::clicked, this, &TFormStampaRiepAnnIVA::SpeedButton1Click);
    connect(BtnAnteprima, &QPushButton::clicked, this, &TFormStampaRiepAnnIVA::Anteprima);
    connect(BtnStampa, &QPushButton::clicked, this, &TFormStampaRiepAnnIVA::Stampa);
    connect(BtnAbbandona, &QPushButton::clicked, this, &TFormStampaRiepAnnIVA::Reimposta);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, when the widgets whose captions it sets exist.
    retranslateUi();
}

// Covers a form destroyed without passing through done(); after done() the call returns at once on
// m_closed.
TFormStampaRiepAnnIVA::~TFormStampaRiepAnnIVA() { closeData(); }

void TFormStampaRiepAnnIVA::retranslateUi()
{
    RetranslateCaptions(this);
    showUser();
}

// The order matters: the year list is filled from CFAnno, which must be open, and Reimposta
// chooses a year in that list, so it follows the filling.
void TFormStampaRiepAnnIVA::FormShow()
{
    for (TCVOraQuery* q : {m_data->CIREGIVAA, m_data->CIREGIVAV, m_data->CIREGIVAC, m_data->CFAnno})
        q->open();
    FillVatRegisterCombos(m_registers);
    FillVatYears(EdtEsercizio, m_data->CFAnno);
    // the register of a kind the body keeps only one of is proposed
    ProposeOnlyRegisters(m_registers, true);
    Reimposta();
    forms::HideWaitFrame();
}

// Also the Abbandona command. The registers chosen and the pro-rata are left as they are.
void TFormStampaRiepAnnIVA::Reimposta()
{
    ChooseCurrentYear(EdtEsercizio);
    EdtAccVers->SetText(QString());
    EdtCredIVA->SetText(QString());
}


// Both SELECTs give FINE, the last month settled, and only the first row is read. A monthly
// settlement of period 11 gives 11 and a quarterly one of period 4 gives 3 * 4 = 12, so the
// quarter comes first; for the same month the higher IDLIQPERIOD wins.
void TFormStampaRiepAnnIVA::SpeedButton1Click()
{
    bool ok = false;
    const int year = Year().toInt(&ok);
    // Emptied before the year is checked, so neither a year that is no number nor a search without
    // result leaves an earlier credit in the field.
    EdtCredIVA->SetText(QString());
    if (!ok)
        return;
    // the latest by the last month it settles, monthly or quarterly
    TCVOraQuery CISTPLIQPERIOD(
        m_data->Session(),
        L("SELECT CREDIVASUCC FROM (SELECT p.CREDIVASUCC, CASE WHEN p.FLPERIODO = 'T' THEN 3 * p.PERIODO ELSE p.PERIODO END AS FINE, "
          "p.IDLIQPERIOD FROM CISTPLIQPERIOD p WHERE p.CODSES = 0 AND p.FLSTPBOL = 'S' AND p.IDSEZIVA IS NULL AND p.ESER = :ESERM AND EXISTS "
          "(SELECT 1 FROM CIDETTLIQPERIOD d WHERE d.IDLIQPERIOD = p.IDLIQPERIOD AND d.IDREGIVA IN (:AM, :VM, :CM)) "
          "UNION ALL SELECT q.CREDIVASUCC, 3 * q.PERIODO AS FINE, q.IDLIQPERIOD FROM CISTPLIQPERIODREGT q WHERE q.CODSES = 0 AND q.FLCUMULAT = 'N' "
          "AND q.ESER = :ESERT AND EXISTS (SELECT 1 FROM CIDETTLIQPERIODREGT d WHERE d.IDLIQPERIOD = q.IDLIQPERIOD AND d.IDREGIVA IN (:AT, :VT, :CT))) s "
          "ORDER BY FINE DESC, IDLIQPERIOD DESC"));
    CISTPLIQPERIOD.setObjectName(L("CISTPLIQPERIOD"));
    CISTPLIQPERIOD.setKeyFields(L("IDLIQPERIOD"));
    // Each SELECT has its own set of parameters, told apart by the suffix: ESERM, AM, VM, CM in
    // the first and ESERT, AT, VT, CT in the second. With 2024 chosen both years are bound as
    // 2023.
    for (const char* suffix : {"M", "T"}) {
        CISTPLIQPERIOD.paramByName(L("ESER") + L(suffix)).setValue(year - 1);
        const char* kinds[] = {"A", "V", "C"};
        for (int i = 0; i < 3; ++i) {
            const QString id = VatRegisterId(m_registers[i]);
            // A register not chosen is bound as -1, so its place in the IN list still holds a
            // number.
            CISTPLIQPERIOD.paramByName(L(kinds[i]) + L(suffix)).setValue(id.isEmpty() ? QVariant(-1) : QVariant(id.toLongLong()));
        }
    }
    TypeVatAmounts(&CISTPLIQPERIOD);
    CISTPLIQPERIOD.open();
    if (!CISTPLIQPERIOD.isEmpty())
        EdtCredIVA->SetAmount(CISTPLIQPERIOD.fieldByName(L("CREDIVASUCC"))->asAmount());
    CISTPLIQPERIOD.close();
}

// One message serves for the year and the three registers, whichever fails. The amounts and the
// pro-rata are not checked and may stay empty.
bool TFormStampaRiepAnnIVA::CampiValidi()
{
    bool ok = !Year().isEmpty();
    for (const TVatRegisterChoice& c : m_registers)
        ok = ok && VatRegisterGiven(c);
    if (!ok)
        ShowMsgDlg(windowTitle(), tr("Errore : campi obbligatori errati o non inseriti."), IconWarning, BtnOk);
    return ok;
}

// The && stops a run with invalid fields before any call to the server.
bool TFormStampaRiepAnnIVA::Anteprima() { return CampiValidi() && InviaStampa(Device::Screen); }
bool TFormStampaRiepAnnIVA::Stampa() { return CampiValidi() && InviaStampa(Device::Printer); }

// The arguments go by position. The call writes its results into args, and the two "?" at the end
// come back as the names of the detail and summary views, hence the reading from the end of the
// list. An empty pro-rata is passed as empty text, not as 0.
bool TFormStampaRiepAnnIVA::PreparaDati()
{
    QStringList args{Year(),
                     VatRegisterId(m_registers[0]),
                     VatRegisterId(m_registers[1]),
                     VatRegisterId(m_registers[2]),
                     QString(),
                     QString(),
                     EdtAccVers->GetText(),
                     EdtCredIVA->GetText(),
                     EdtProRata->GetText().isEmpty() ? QString() : controls::TCVCurrencyEdit::PlainNumber(EdtProRata->GetValue4()),
                     GetSessionCode(),
                     L("?"),
                     L("?")};
    if (!CallStoredFunction(SharedProc(), kPackage, L("fnVwPrnLiqIvaAnnuale"), args))
        return false;
    const QString detail = args.at(args.size() - 2).trimmed(), summary = args.last().trimmed();
    // Noted before the views are opened, so closeData drops them even if the opening fails.
    m_views << detail << summary;
    return OpenSettlementViews(m_data, detail, summary, false);
}

// An empty pointer means there is nothing to send: the stored call or the opening of the views
// failed, the template was not loaded, or the summary has no rows.
std::shared_ptr<report::Document> TFormStampaRiepAnnIVA::StampaRiepilogo()
{
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFDettaglio, m_data->CFTestata, m_data->Query})
        d->close();
    // a failed call prints nothing stale
    if (!PreparaDati())
        return {};
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L("RptRiepAnnIVA.rtm"), PrintLanguage(), false);
    if (!t)
        return {};
    SetVatHeading(*t, PrintLanguage());
    // A label that the template does not contain is passed over, so a layout may do without some
    // of them.
    const auto set = [&t](const char* name, const QString& text) {
        if (report::Component* c = t->component(L(name)))
            c->text = text;
    };
    set("ppLblAnno", Year());
    set("ppLblRgAcq", DBLkpDesRegA->currentText());
    set("ppLblRgVend", DBLkpDesRegV->currentText());
    set("ppLblRgCorr", DBLkpDesRegC->currentText());
    // the pro-rata as shown, followed at once by "%"
    const QString proRata = EdtProRata->GetText().isEmpty() ? QString() : EdtProRata->GetText() + L("%");
    set("ppLblProRata", proRata);
    print::ApplicaFormatoValuta(*t);
    if (m_data->Query->isEmpty()) {
        // Taken down before the message waits for an answer; InviaStampa hides it again on return.
        forms::HideWaitFrame();
        ShowMsgDlg(t->title, tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    return RunSettlementReport(this, t, m_data, nullptr, proRata, true, false);
}

// Qt stacks override cursors, so the one set here needs its restore on every path; StampaRiepilogo
// reports failure by an empty pointer and the code runs on to it. Cursor and wait frame are gone
// before the report is sent.
bool TFormStampaRiepAnnIVA::InviaStampa(Device device)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
    std::shared_ptr<report::Document> doc = StampaRiepilogo();
    forms::HideWaitFrame();
    QApplication::restoreOverrideCursor();
    bool printed = false;
    if (doc) {
        m_lastDocument = doc;
        printed = SendVatReport(this, device == Device::Printer, doc);
    }
    // Reached with or without a document. The data sets are closed only after the report was sent,
    // and before the stored call removes the rows they read.
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFDettaglio, m_data->CFTestata, m_data->Query})
        d->close();
    // the rows of the run are the session's and go with it
    QStringList args{GetSessionCode()};
    CallStoredFunction(SharedProc(), kPackage, L("fnDelLiqIvaRegTSes"), args);
    return printed;
}

// Called by done() and by the destructor; the flag lets the work happen once. As the destructor
// uses m_data, the data module must outlive the form.
void TFormStampaRiepAnnIVA::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    m_data->CFAnno->close();
    for (const QString& view : m_views)
        print::EliminaVista(SharedProc(), view);
    m_views.clear();
    m_data->CloseAll();
}

// QDialog::reject ends here too, so Esci and the Esc key release the views like any other close.
// m_closed is not set back, so a form serves for one showing.
void TFormStampaRiepAnnIVA::done(int result)
{
    closeData();
    QDialog::done(result);
}

} // namespace corvan::invoices
