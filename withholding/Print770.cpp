/*
 * Fills the heading of a 770 template, then runs the report and delivers its document; the heading
 * must be set before the run to appear in it.
 */
#include "withholding/Print770.h"

#include "base/MsgDlg.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

namespace corvan::withholding {

void Heading770(report::ReportDefinition& t)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::standard();
    // Both components are optional: a template without one is left as it is.
    if (report::Component* arms = t.component(QStringLiteral("StemmaComune")))
        print::CaricaStemma(options, *arms);
    if (report::Component* title = t.component(QStringLiteral("LabelComune")))
        title->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
}

bool Show770(report::ReportRunner& runner, const QString& caption, QWidget* parent, const PrintHook770& hook)
{
    const report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(caption, r.error, IconError, BtnOk);
        return false;
    }
    // A set hook takes the place of the preview, so no window opens, and the result is still true.
    if (hook) {
        hook(*r.document);
        return true;
    }
    report::showPreview(r.document, parent);
    return true;
}

} // namespace corvan::withholding
