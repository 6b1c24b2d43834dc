#pragma once
// What the revenue print tests share: the text of a PDF file, the right to change report layouts,
// and a user of the preview window who prints from it or only looks at it and closes it, keeping
// the text of what he was shown.

#include "database/engine/Sql.h"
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

// The user of the session may change report layouts (the personalisation "STPPERS"); the table of
// the personalisations belongs to the administration's schema, which these bodies may lack.
inline void GrantCustomPrints(const QSqlDatabase& body, qint64 sessionCode)
{
    db::SqlRunner sql(body);
    if (!sql.tableExists(QStringLiteral("CFUTENTIPERS")))
        sql.execDirect(QStringLiteral("CREATE TABLE CFUTENTIPERS (IDUTENTEPERS INTEGER, IDRUTENTE INTEGER, TIPOPERS VARCHAR(10), "
                                      "SQLVISIB VARCHAR(4000))"));
    sql.exec(QStringLiteral("INSERT INTO CFUTENTIPERS (IDUTENTEPERS, IDRUTENTE, TIPOPERS) SELECT 99001, IDRUTENTE, 'STPPERS' "
                            "FROM CFSESSIONI WHERE CODSESSIONE = ?"),
             {sessionCode});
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
