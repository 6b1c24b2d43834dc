/*
 * Turns the criteria typed by the user into one SQL condition on VWPRNFATRIT and feeds the rows
 * found to the report as the pipeline DBReport. PreparaDati gathers condition texts and bound
 * values side by side and opens the data module's CFFATRIT with them; HasData, Pipelines and
 * CloseData then work on that same data set. CFMandati is a separate query behind the look-ups of
 * the two order numbers, and YearChanged keeps it on the chosen year.
 */
#include "withholding/FrmStampaElContrRit.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "invoices/VatPrintCommon.h"
#include "invoices/VatTableForms.h"
#include "print/DataSetPipeline.h"
#include "withholding/DMSostImposta.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace corvan::withholding {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Either bound may be blank: "10" and "20" give "NUMMAND >= :MANDDA AND NUMMAND <= :MANDA", "10"
// alone gives the first half. A value is inserted just for a bound that appears in the text, so
// text and values stay in step.
QString OrderRangeCondition(const QString& from, const QString& to, QVariantHash& values)
{
    QStringList parts;
    if (!from.trimmed().isEmpty()) {
        parts << L("NUMMAND >= :MANDDA");
        values.insert(L("MANDDA"), from.trimmed().toLongLong());
    }
    if (!to.trimmed().isEmpty()) {
        parts << L("NUMMAND <= :MANDA");
        values.insert(L("MANDA"), to.trimmed().toLongLong());
    }
    return parts.join(L(" AND "));
}

TFormStampaElContrRit::TFormStampaElContrRit(TDMSostImposta* dm, QWidget* parent)
    : TWithholdingPrintForm("FormStampaElContrRit", true, dm, parent)
{
    CFMandati = new TCVOraQuery(Session(), L("SELECT IDMAND AS ID, IDMAND, NUMMAND, DTAMAND, ESER, OGGETTO FROM VWFRMCFMAND ORDER BY NUMMAND"), this);
    CFMandati->setObjectName(L("CFMandati"));
    CFMandati->setLanguageFields({L("OGGETTO")});
    DSMandati = new TDataSource(CFMandati, this);
    AddYear(QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", " Esercizio "), "CBEser");
    QGridLayout* orders = AddBox(QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", " Mandato "), "GBMandato");
    // The edit and the label are still null here and are filled by Pair, so the lambda captures
    // this and reads the members when it runs; pointers copied now would stay null.
    Pair(orders, 0, "CVLabel3", QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "Da"), EdtMandI, "EdtMandI", 9, false, DSMandati,
         "NUMMAND", &LblDesMandI, "LblDesMandI", "OGGETTO",
         [this] { LookUpInto(DSMandati, {{EdtMandI, "NUMMAND"}, {LblDesMandI, "OGGETTO"}}); });
    Pair(orders, 1, "CVLabel4", QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "A"), EdtMandF, "EdtMandF", 9, false, DSMandati,
         "NUMMAND", &LblDesMandF, "LblDesMandF", "OGGETTO",
         [this] { LookUpInto(DSMandati, {{EdtMandF, "NUMMAND"}, {LblDesMandF, "OGGETTO"}}); });
    AddDates(QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", " Data "), "EdtDataI", "EdtDataF",
             QT_TRANSLATE_NOOP("corvan::withholding::TWithholdingPrintForm", "a"));
    AddTypes();
    Criteria()->addStretch(1);
    retranslateUi();
}

// Virtual calls made from done() still reach this class's overrides, such as CloseData, while this
// destructor runs; from the base destructor they would stop at the base's versions.
TFormStampaElContrRit::~TFormStampaElContrRit() { done(QDialog::Rejected); }

void TFormStampaElContrRit::ShowForm(const QString& caption, const QString& user)
{
    // Declared before the form and so destroyed after it, because the form's CloseData still uses
    // the module.
    TDMSostImposta dm(SharedSession());
    TFormStampaElContrRit form(&dm);
    Run(form, caption, user);
}

QString TFormStampaElContrRit::TemplateName() const { return L("RptElContrRit.rtm"); }

void TFormStampaElContrRit::OnShow()
{
    OpenCriteria();
    Abbandona();
}

void TFormStampaElContrRit::Abbandona()
{
    // the year of the working date
    Defaults(CurrentWorkDate().year());
    EdtMandI->SetText(QString());
    EdtMandF->SetText(QString());
    // Called outright so that the look-up is narrowed to the default year even if setting that
    // year raised no change.
    YearChanged();
}

void TFormStampaElContrRit::YearChanged()
{
    TWithholdingPrintForm::YearChanged();
    // the look-up offers the year's orders
    Narrow(CFMandati, L("ESER = :ESERMAND"), {{L("ESERMAND"), Year()}});
}

bool TFormStampaElContrRit::Check()
{
    // a missing edit has its own message
    if (!table::CheckMandatoryEdits(this))
        return false;
    if (CriteriaComplete())
        return true;
    ShowMsgDlg(windowTitle(), tr("Attenzione. Dati obbligatori non inseriti o errati"), IconInfo, BtnOk);
    return false;
}

bool TFormStampaElContrRit::PreparaDati()
{
    QStringList conditions;
    QVariantHash values;
    YearCondition("ESER", conditions, values);
    // A blank range is left out, since an empty item would make the join below produce two ANDs in
    // a row.
    if (const QString range = OrderRangeCondition(EdtMandI->GetText(), EdtMandF->GetText(), values); !range.isEmpty())
        conditions << range;
    DatesCondition("DTAMAND", conditions, values);
    TypesCondition(conditions, values);
    // Year and type lead the sort because the list is totalled by them, and a group's rows must
    // follow one another.
    return OpenOnView(Dm()->CFFATRIT, L("VWPRNFATRIT"), L("ESER;IDTIPORIT;NUMMAND;NUMDETTMAND"), L("IDMAND"), {L("OGGETTO"), L("DESTIPORIT")},
                      conditions.join(L(" AND ")), values);
}

bool TFormStampaElContrRit::HasData() { return Dm()->CFFATRIT->active() && !Dm()->CFFATRIT->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaElContrRit::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), Dm()->CFFATRIT));
    return p;
}

void TFormStampaElContrRit::Adapt(report::ReportDefinition& t)
{
    // the body's address, fiscal code and VAT number where the options hold them
    invoices::SetVatHeading(t, PrintLanguage());
}

void TFormStampaElContrRit::CloseData()
{
    Dm()->CFFATRIT->close();
    CFMandati->close();
    CloseCriteria();
}

} // namespace corvan::withholding
