#include "withholding/FrmStampaCertVersRit.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "invoices/VatTableForms.h"
#include "core/controls/CVEdit.h"
#include "platform/report/DataSetPipeline.h"
#include "platform/report/ReportModel.h"
#include "withholding/DMSostImposta.h"

#include <QVBoxLayout>

namespace corvan::withholding {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

TFormStampaCertVersRit::TFormStampaCertVersRit(TDMSostImposta* dm, QWidget* parent)
    : TCertificatePrintForm("FormStampaCertVersRit", dm, parent)
{
    UseTr(&TFormStampaCertVersRit::tr);
    Criteria()->addStretch(1);
    retranslateUi();
}

TFormStampaCertVersRit::~TFormStampaCertVersRit() { done(QDialog::Rejected); }

void TFormStampaCertVersRit::ShowForm(const QString& caption, const QString& user)
{
    TDMSostImposta dm(invoices::VatSession());
    TFormStampaCertVersRit form(&dm);
    Run(form, caption, user);
}

QString TFormStampaCertVersRit::TemplateName() const { return L("RptCertVersRit.rtm"); }

bool TFormStampaCertVersRit::PreparaDati() { return OpenRows(L("ESER;IDCREDDEB;IDMAND;IDTIPORIT")); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaCertVersRit::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), m_dm->CFFATRIT));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDatiCred"), m_dm->VwDatiCred));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBCitta"), m_dm->CPCitta));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBCittaRes"), m_dm->CPCittaRes));
    return p;
}

void TFormStampaCertVersRit::Adapt(report::ReportDefinition& t)
{
    SetOptionLabels(t, QString(), PrintLanguage());
    SetProtocol(t, L("LblNumProt"), L("LblData"));
    if (report::Component* c = t.component(L("LblEser")))
        c->text = CBEser->GetText().trimmed();
}

} // namespace corvan::withholding
