// The prints of the front page and of the supply of form 770: the stored records A and B joined, as
// last saved, under the year of the declaration.

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "withholding/DM770RecH.h"
#include "withholding/FrmFront770.h"
#include "withholding/Print770.h"

namespace corvan::withholding {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
std::function<void(const report::Document&)> g_printHook;
} // namespace

void TFormFront770::SetPrintHook(std::function<void(const report::Document&)> hook) { g_printHook = std::move(hook); }

bool TFormFront770::StampaFrontespizio() { return stampa(L("RptFrontespizio770.rtm")); }

bool TFormFront770::StampaFornitura() { return stampa(L("RptFornitura770.rtm")); }

bool TFormFront770::stampa(const QString& templateName)
{
    TCVOraQuery* rows = m_dm->CFFront770;
    rows->close();
    for (const char* d : {"DTANASCITA", "DTANASC", "DTAVARDOM", "DTAVARSEDE", "DTACARICARF", "DTANASRF", "DTAFALLIMENTORF", "DTAIMPEGNO"})
        rows->setColumnType(L(d), FieldType::Date);
    rows->open();
    if (rows->isEmpty()) {
        ShowMsgDlg(m_caption, tr("Dati non trovati."), IconWarning, BtnOk);
        return false;
    }
    // the template of the program's own folder, in no language or personal variant
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, templateName, QLatin1Char('0'), false);
    if (!t)
        return false;
    Heading770(*t);
    // the supply code beside the header, as stored
    if (report::Component* code = t->component(L("LblCodFornitura")))
        code->text = rows->fieldByName(L("CODFORNITURA"))->asString();
    report::ReportRunner runner(t);
    report::DataSetPipeline pipeline(L("DBFront770"), rows);
    runner.setPipeline(&pipeline);
    // the headers carry the year of the declaration, not a year fixed in the template
    runner.setParameter(L("ANNO"), report::Value(EdtCodAnno->GetText().trimmed()));
    return Show770(runner, m_caption, this, g_printHook);
}

} // namespace corvan::withholding
