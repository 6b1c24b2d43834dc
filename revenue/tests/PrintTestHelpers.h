#pragma once
// What the print tests of the movement forms share: the text of a PDF file and of a report written
// to one, the right to change
// report layouts, a user of the preview window who prints from it or only looks at it and closes it,
// keeping the text of what he was shown, and a program folder of the test's own.

#include "corvan_paths.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DataSetHelpers.h"
#include "database/engine/Sql.h"
#include "platform/report/Render.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateEditor.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace corvan::revenue::testing {

inline QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of `doc` written to the PDF file `pdf`; with CORVAN_KEEP_PRINTS its first page is kept in
// that folder as a picture too.
inline QString ReportText(const report::Document& doc, const QString& pdf)
{
    QString error;
    EXPECT_TRUE(report::exportPdf(doc, pdf, &error)) << error.toStdString();
    if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
        report::renderPageImage(doc, 0, 110).save(QString::fromLocal8Bit(keep) + QLatin1Char('/') + QFileInfo(pdf).completeBaseName() +
                                                  QStringLiteral(".png"));
    return PdfText(pdf);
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

// A program folder of the test's own holding copies of the given templates (so that personal layouts
// land there), the body's options as the prints read them, the preview given to `plugin`, and the
// documents the program opens, and the layouts the template editor saves, recorded instead of shown.
class PrintFolder {
public:
    void setUp(TCVOraSession& session, std::initializer_list<const char*> templates, std::shared_ptr<report::PreviewPlugin> plugin)
    {
        for (const char* folder : {"Report", "Report__1"}) {
            const QString to = program.filePath(QString::fromLatin1(folder));
            QDir().mkpath(to);
            for (const char* file : templates)
                QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/%1/%2").arg(QLatin1String(folder), QLatin1String(file)),
                            to + QLatin1Char('/') + QLatin1String(file));
        }
        print::setProgramFolder(program.path());
        options = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT * FROM CFOPZIONI"));
        optionSource = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(optionSource.get());
        report::registerPreviewPlugin(std::move(plugin));
        table::SetDocumentOpener([this](const QString& path) { opened << path; });
        // the user of "Modifica Report" saves the text as the editor opened it
        report::setTemplateEditorHook([this](report::TReportTemplateEditor& editor) {
            opened << editor.customPath();
            editor.save();
        });
    }
    void tearDown()
    {
        report::setTemplateEditorHook({});
        table::SetDocumentOpener({});
        report::registerPreviewPlugin(nullptr);
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
    }
    // Where the personal layout of the Italian print lies ("Report__0 Pers/" in a bilingual body).
    QString personalPath(const char* file) const
    {
        const print::LanguageMenu menu = print::LanguageMenu::forLanguage(QLatin1Char('0'));
        return program.filePath(print::GetCartellaReportPers(*optionSource, &menu, false, true) + QLatin1String(file));
    }
    static QString read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static bool write(const QString& path, const QString& text)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
    }
    // The amount on the same line as the caption in a preview's text.
    static QString amountAfter(const QString& text, const QString& caption)
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QRegularExpression::escape(caption) + QStringLiteral(" €?\\s?(-?[0-9.]+,[0-9]{2})")).match(text);
        return m.hasMatch() ? m.captured(1) : QStringLiteral("<none>");
    }

    QTemporaryDir program;
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> optionSource;
    QStringList opened;
};

} // namespace corvan::revenue::testing
