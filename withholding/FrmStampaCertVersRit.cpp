/*
 * Prints the withholding certificate from the data module's CFFATRIT, where one payment detail can
 * take a row for each withholding type. PreparaDati opens the rows and notes in m_firstType the
 * first type met for each detail; the calculated fields read that map to show the detail's amounts
 * under that type alone.
 */
#include "withholding/FrmStampaCertVersRit.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/SharedSession.h"
#include "invoices/VatTableForms.h"
#include "print/DataSetPipeline.h"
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
    TCVOraTable* rows = m_dm->CFFATRIT;
    rows->addCalcField(L("PAGATOUNA"), FieldType::Amount);
    rows->addCalcField(L("IVAUNA"), FieldType::Amount);
    // If detail 12/1 has PAGATO 1000 under types 3 and 5, the type 3 row gives 1000 and the type 5
    // row zero, so a total counts it once. The slash keeps 1/23 apart from 12/3.
    rows->setOnCalcFields([this](TDataSet& d) {
        const QString key = d.fieldByName(L("IDMAND"))->asString() + QLatin1Char('/') + d.fieldByName(L("NUMDETTMAND"))->asString();
        const bool first = m_firstType.value(key, -1) == d.fieldByName(L("IDTIPORIT"))->asInteger();
        d.fieldByName(L("PAGATOUNA"))->setAsAmount(first ? d.fieldByName(L("PAGATO"))->asAmount() : Amount());
        d.fieldByName(L("IVAUNA"))->setAsAmount(first ? d.fieldByName(L("IVA"))->asAmount() : Amount());
    });
    retranslateUi();
}

TFormStampaCertVersRit::~TFormStampaCertVersRit() { done(QDialog::Rejected); }

void TFormStampaCertVersRit::ShowForm(const QString& caption, const QString& user)
{
    TDMSostImposta dm(SharedSession());
    TFormStampaCertVersRit form(&dm);
    Run(form, caption, user);
}

QString TFormStampaCertVersRit::TemplateName() const { return L("RptCertVersRit.rtm"); }

bool TFormStampaCertVersRit::PreparaDati()
{
    m_firstType.clear();
    if (!OpenRows(L("ESER;IDCREDDEB;IDMAND;IDTIPORIT")))
        return false;
    TCVOraTable* rows = m_dm->CFFATRIT;
    // IDTIPORIT comes last in the sort, so the first type met within an order's detail is its
    // lowest.
    for (rows->first(); !rows->eof(); rows->next()) {
        const QString key = rows->fieldByName(L("IDMAND"))->asString() + QLatin1Char('/') + rows->fieldByName(L("NUMDETTMAND"))->asString();
        if (!m_firstType.contains(key))
            m_firstType.insert(key, rows->fieldByName(L("IDTIPORIT"))->asInteger());
    }
    // Rows calculated before the map was complete may hold zeros, so their values are dropped; the
    // scan also left the cursor at the end.
    rows->invalidateCalcFields();
    rows->first();
    return true;
}

void TFormStampaCertVersRit::AfterPrint() { m_firstType.clear(); }

void TFormStampaCertVersRit::Adapt(report::ReportDefinition& t)
{
    SetOptionLabels(t, QString(), PrintLanguage());
    SetProtocol(t, L("LblNumProt"), L("LblData"));
    if (report::Component* c = t.component(L("LblEser")))
        c->text = CBEser->LookupValue().trimmed();
}

} // namespace corvan::withholding
