#pragma once
// A print form in a benchmark: the report the form makes of the criteria it proposes, written to a
// PDF file (the bare side reads its statement with ReadRows, BenchTiming.h).

#include "base/MsgDlg.h"
#include "platform/report/Render.h"
#include "testing/ScriptedResponder.h"


namespace corvan::bench {

// False, with what the form said instead in the log, when it printed nothing.
template <typename Form>
bool ProposedPrintToPdf(Form& form, const QString& caption, const QString& pdf, int* pages)
{
    corvan::testing::ScriptedResponder boxes({ResultOk});
    form.Setup(caption, QStringLiteral("ADMIN"));
    form.FormShow();
    std::shared_ptr<report::Document> doc = form.Report();
    if (!doc) {
        for (const MsgRequest& box : boxes.boxes())
            qWarning("%s", qPrintable(box.text));
        return false;
    }
    if (pages)
        *pages = doc->pageCount();
    return report::exportPdf(*doc, pdf);
}

} // namespace corvan::bench
