#pragma once
// The user of the preview window in the cash print tests: keeps the text of what he was shown and,
// when asked, its first page as a picture, then closes it.

#include "platform/report/Render.h"
#include "platform/report/ReportPreview.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QTemporaryDir>
#include <QTimer>

namespace corvan::treasury::testing {

class PreviewLooker : public report::PreviewPlugin {
public:
    void beforePreview(report::ReportPreview& w) override
    {
        ++shown;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("shown.pdf"));
        text = report::exportPdf(w.document(), pdf) ? revenue::testing::PdfText(pdf).simplified() : QString();
        if (!png.isEmpty())
            report::renderPageImage(w.document(), 0, 110).save(png);
        QTimer::singleShot(0, &w, [&w] { w.reject(); });
    }
    int shown = 0;
    QString text, png;
};

} // namespace corvan::treasury::testing
