/*
 * Prints one of three yearly summary tables, revenue, expenditure or differential results, and
 * supplies the lines of its XML certificate. The selected radio item, read through Chosen(), picks
 * the template, the SQL, the heading components and the certificate kind, so these must all follow
 * the order of the Table enum. InviaStampa fills the data module's shared query and hands it to
 * EseguiReport; PreparaTemplate sets the year, the dates and, for the differential results, the
 * net balances worked out from two rows of that data. Amounts are handled as whole cents until
 * they are formatted.
 */
#include "final_accounts/FrmStampaQuadriRias.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "final_accounts/DMConsuntivo.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The columns of the differential results and the footer's variables: to be financed, to be employed.
const struct {
    // Each row ties a view column to two footer components. The component numbers follow no
    // regular step (7 and 9, 14 and 13), so they are listed rather than computed. PreparaTemplate
    // walks this table with arrays of eight, so a new row needs those sizes changed too.
    const char* column;
    const char* finance;
    const char* employ;
} kNetColumns[] = {{"STANZINI", "ppVariable1", "ppVariable2"},        {"IMPCOMPBIL", "ppVariable3", "ppVariable4"},
                   {"IMPCOMPACCIMP", "ppVariable5", "ppVariable6"},   {"IMPCOMPRISCMAND", "ppVariable7", "ppVariable9"},
                   {"IMPCOMPRIP", "ppVariable10", "ppVariable12"},    {"IMPRESACCIMP", "ppVariable14", "ppVariable13"},
                   {"IMPRESRISCMAND", "ppVariable18", "ppVariable17"}, {"IMPRESRIP", "ppVariable19", "ppVariable20"}};

// Columns typed as amounts before the query opens, whichever table is chosen. Every column in
// kNetColumns must also appear here, because PreparaTemplate reads those values as cents.
const char* const kAmounts[] = {"STANZINI",    "IMPCOMPBIL", "IMPCOMPACC",  "IMPCOMPRISC", "IMPRESACC",     "IMPRESRISC",     "IMPCOMPIMP",
                                "IMPDESUSO",   "IMPCOMPMAND", "IMPRESIMP",  "IMPRESMAND",  "IMPCOMPRIP",    "IMPRESRIP",      "IMPPREV",
                                "IMPORTO",     "IMPCASSA",    "IMPCOMPACCIMP", "IMPCOMPRISCMAND", "IMPRESACCIMP", "IMPRESRISCMAND"};

} // namespace

// The larger side decides which field is filled: r9 = 100 and r10 = 130 give finance 30 and employ
// 0, while the reverse gives finance 0 and employ 30. Equal amounts give zero for both.
NetBalance SaldoNetto(qint64 r9, qint64 r10)
{
    return {r10 > r9 ? r10 - r9 : 0, r9 > r10 ? r9 - r10 : 0};
}

// The captions are set here because a virtual call made while the base class is being constructed
// does not reach this class's override.
TFormStampaQuadriRias::TFormStampaQuadriRias(TDMConsuntivo* dm, QWidget* parent) : TSummaryPrintForm(L("FormStampaQuadriRias"), dm, parent)
{
    Parametri->addWidget(GBCreazioneXml);
    Parametri->addStretch();
    retranslateUi();
}

TFormStampaQuadriRias::~TFormStampaQuadriRias() = default;

// The data module is declared before the form, so it is destroyed after it and the form's pointer
// stays valid throughout exec().
void TFormStampaQuadriRias::ShowForm(const QString& caption, const QString& user)
{
    TDMConsuntivo dm;
    TFormStampaQuadriRias form(&dm);
    form.Setup(caption, user);
    form.exec();
}

void TFormStampaQuadriRias::retranslateUi()
{
    TSummaryPrintForm::retranslateUi();
    // The order must match the Table enum, since Chosen() turns the item's index straight into a
    // Table value.
    const QStringList items{tr("Entrate"), tr("Spese"), tr("Risultati Differenziali")};
    for (int i = 0; i < items.size(); ++i)
        RGEntr_Spese->ItemButton(i)->setText(items.at(i));
}

// The clamp keeps the result usable as an array index: an index of -1, for instance, becomes
// Entrate.
TFormStampaQuadriRias::Table TFormStampaQuadriRias::Chosen() const { return Table(std::clamp(RGEntr_Spese->ItemIndex(), 0, 2)); }

QString TFormStampaQuadriRias::TemplateName() const
{
    switch (Chosen()) {
    case Entrate: return L("RptGestQuadroRiassEntr.rtm");
    case Spese: return L("RptGestQuadroRiassSpese.rtm");
    case Risultati: return L("rptgestquadroRiassDiff.rtm");
    }
    return {};
}

// Returns what EseguiReport reports, or false at once when no year is set. The query belongs to
// the data module, so it is closed before its SQL is replaced and again once the report has run.
bool TFormStampaQuadriRias::InviaStampa()
{
    if (Year().isEmpty()) {
        ShowMsgDlg(tr("Errore"), tr("Attenzione anno di pluriennale non valido, o anno non presente"), IconWarning, BtnOk);
        return false;
    }
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    PrintData d;
    d.templateFile = TemplateName();
    d.emptyTitle = windowTitle();
    // Indexed by Table, so Spese uses the components whose names end in 2.
    const char* const suffix[] = {"1", "2", "3"};
    d.headingLabel = L("LabelComuneItappreport%1").arg(L(suffix[Chosen()]));
    d.coatOfArms = L("StemmaFirstPageComuneppReport%1").arg(L(suffix[Chosen()]));
    TCVOraQuery* q = m_dm->QueryStampeRiep;
    q->close();
    if (Chosen() == Risultati) {
        q->setSql(L("select * from VWPRNQUADRGENRIAS where ESER = :ESER order by PROGRESSIVO"));
    } else {
        // every title of the year, with the side's surplus or deficit row when the year has one
        const bool revenue = Chosen() == Entrate;
        q->setSql(SummaryByTitleSql(revenue ? L("VWPRNRIEPGENE") : L("VWPRNRIEPGENSDESUSO"), revenue, {L("IMPPREV"), L("IMPORTO"), L("IMPCASSA")}));
    }
    q->setMultiLanguageFields({L("DESTIT")});
    // The types are set after the SQL and before open(), so the rows are already read as amounts.
    for (const char* c : kAmounts)
        q->setColumnType(L(c), FieldType::Amount);
    q->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    q->open();
    // The report reads through this pointer, so the query must stay open until EseguiReport
    // returns.
    d.dataSet = q;
    forms::HideWaitFrame();
    const bool printed = EseguiReport(d, Progettazione());
    q->close();
    RGEntr_SpeseClick();
    return printed;
}

void TFormStampaQuadriRias::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    if (auto* c = report.component(L("LblEsercizio")))
        c->text = Year();
    // A component the current template lacks is skipped, so one list of names serves all three
    // templates.
    for (const char* name : {"ppLblDtLav", "ppLblDtLav2", "ppLblDtLav3"})
        if (auto* c = report.component(L(name)))
            c->text = CurrentWorkDate().toString(L("dd/MM/yyyy"));
    if (Chosen() != Risultati || !data.dataSet)
        return;
    // the net balances from this print's lines 9 and 10 alone
    qint64 r9[8] = {}, r10[8] = {};
    TDataSet* ds = data.dataSet;
    for (ds->first(); !ds->eof(); ds->next()) {
        const int line = ds->fieldValue(L("PROGRESSIVO")).toInt();
        if (line != 9 && line != 10)
            continue;
        for (int i = 0; i < 8; ++i)
            (line == 9 ? r9 : r10)[i] = ds->fieldValue(L(kNetColumns[i].column)).toLongLong();
    }
    // The scan leaves the data set at its end; it goes back to the first row so that the report
    // can start from there.
    ds->first();
    for (int i = 0; i < 8; ++i) {
        const NetBalance b = SaldoNetto(r9[i], r10[i]);
        if (auto* c = report.component(L(kNetColumns[i].finance)))
            c->text = FormatAmount(Amount::fromCents(b.finance));
        if (auto* c = report.component(L(kNetColumns[i].employ)))
            c->text = FormatAmount(Amount::fromCents(b.employ));
    }
}

std::optional<print::XmlCertificate> TFormStampaQuadriRias::Certificate() const
{
    using K = print::SummaryCertificate;
    // In the order of the Table enum, because Chosen() is the index.
    const K kinds[] = {K::QuadroEntrate, K::QuadroSpese, K::QuadroRisultati};
    return print::SummaryCertificateOf(kinds[Chosen()], print::GetSiglaTipoEnte(print::PrintOptions()));
}

std::optional<QStringList> TFormStampaQuadriRias::BuildXml()
{
    // The view function receives the year and one letter for the table: E, S or R, again in enum
    // order.
    const char* const letters[] = {"E", "S", "R"};
    return ViewLines(L("fnVWXMLQuadrGenRias"), {Year(), L(letters[Chosen()])});
}

} // namespace corvan::final_accounts
