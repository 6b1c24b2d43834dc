#pragma once
// What the revenue print tests share: the text of a PDF file, and a user of the preview window who
// prints from it or only looks at it and closes it, keeping the text of what he was shown.

#include "platform/report/Render.h"
#include "platform/report/ReportPreview.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

namespace corvan::revenue::testing {

inline QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PreviewUser : public report::PreviewPlugin {
public:
    explicit PreviewUser(bool print, bool keepText = false) : m_print(print), m_keepText(keepText) {}
    void beforePreview(report::ReportPreview& w) override
    {
        ++shown;
        pages = w.document().pageCount();
        if (m_keepText) {
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("shown.pdf"));
            text = report::exportPdf(w.document(), pdf) ? PdfText(pdf).simplified() : QString();
        }
        QTimer::singleShot(0, &w, [this, &w] {
            if (m_print)
                w.print();
            w.reject();
        });
    }
    int shown = 0, pages = 0;
    QString text; // simplified, when kept

private:
    bool m_print, m_keepText;
};

} // namespace corvan::revenue::testing
