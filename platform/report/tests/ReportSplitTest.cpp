// Bands taller than a page: a stretched memo or a tall detail band continues on the next pages, with
// nothing lost, nothing printed twice and nothing below the page's body.

#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/Render.h"
#include "platform/report/TemplateReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::report;

namespace {

// Goes through the real PDF export and reads the text back with the external pdftotext, so the
// tests judge what a reader of the file would see. A failed export is recorded but does not stop
// the function. If pdftotext cannot run, the result is empty and the callers' counts fail.
QString pdfText(const Document& doc, const QTemporaryDir& dir)
{
    const QString pdf = dir.filePath(QStringLiteral("split.pdf"));
    QString err;
    EXPECT_TRUE(exportPdf(doc, pdf, &err)) << err.toStdString();
    // CORVAN_REPORT_KEEP names a folder that receives a copy for inspection by eye. QFile::copy
    // does not replace an existing file, so a split.pdf already there stays as it is.
    if (!qEnvironmentVariableIsEmpty("CORVAN_REPORT_KEEP"))
        QFile::copy(pdf, qEnvironmentVariable("CORVAN_REPORT_KEEP") + QStringLiteral("/split.pdf"));
    QProcess p;
    // -layout keeps the text in its place on the page, which the order checks on the paragraphs
    // rely on; "-" sends it to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A5 with 10 mm margins and a 20 mm header and footer: the body ends at 200 mm - 10 - 8.
const char* PageSetupText = "report title=\"Nota\" pipeline=main\n"
                   "page size=A5 orientation=portrait margins=10,10,10,10\n"
                   "font Tahoma size=9\n"
                   "band pageHeader height=12\n"
                   "  label x=0 y=2 w=128 h=6 text=\"Relazione allegata\" bold\n"
                   "band pageFooter height=8\n"
                   "  pagenumber x=78 y=2 w=50 h=5 text=\"Pagina {page} di {pages}\" right\n";
// A5 is 210 mm high: less the 10 mm margin and the 8 mm footer, the body ends at 192 mm. It starts
// at 22 mm, under margin and header, so a page holds 170 mm of bands.
constexpr double BodyBottom = 210 - 10 - 8;

struct SplitCase {
    const char* what;
    const char* bands;     // the bands after the page's
    int paragraphs;        // lines "Paragrafo n" of the memo, or labels of a tall band
    // A lower bound, because the exact count depends on the line height of the font found on the
    // machine.
    int minPages;
};

TEST(ReportSplit, BandTallerThanAPageContinuesOnTheNextPages)
{
    // In each case Sotto starts where the unstretched memo ends (6 + 5 = 11 in the first), so it
    // prints in the right place only if the stretch pushes it down. In the third, the detail row
    // leaves 165 of the 170 mm: the 166 mm label misses by 1 mm but fits whole on a fresh page.
    const SplitCase cases[] = {
        {"stretched memo with a background, then a field below it",
         "band detail height=6\n"
         "  field x=0 y=0 w=40 h=5 field=TITOLO bold\n"
         "  memo Testo x=0 y=6 w=128 h=5 field=TESTO stretch background=#f0f0f0\n"
         "  field Sotto x=0 y=11 w=60 h=5 expr=\"'Fine della nota ' & TITOLO\"\n",
         120, 3},
        {"memo in the summary after a detail row",
         "band detail height=5\n"
         "  field x=0 y=0 w=40 h=5 field=TITOLO\n"
         "band summary height=5\n"
         "  memo x=0 y=0 w=128 h=5 field=TESTO stretch\n"
         "  field Sotto x=0 y=5 w=60 h=5 expr=\"'Fine della nota ' & TITOLO\"\n",
         80, 2},
        {"band opening with a block that cannot be cut, low on the page",
         "band detail height=5\n"
         "  field x=0 y=0 w=40 h=5 field=TITOLO\n"
         "band summary height=5\n"
         "  label Premessa x=0 y=0 w=128 h=166 text=\"Premessa\"\n"
         "  memo x=0 y=166 w=128 h=5 field=TESTO stretch\n"
         "  field Sotto x=0 y=171 w=60 h=5 expr=\"'Fine della nota ' & TITOLO\"\n",
         40, 2},
    };
    for (const SplitCase& c : cases) {
        QStringList lines;
        // Each line carries its own number, 001 onwards, so a lost, repeated or misplaced line can
        // be told from the others.
        for (int i = 1; i <= c.paragraphs; ++i) lines << QStringLiteral("Paragrafo %1 della relazione").arg(i, 3, 10, QLatin1Char('0'));
        MemoryPipeline data(QStringLiteral("main"), {{QStringLiteral("TITOLO"), ValueType::Text}, {QStringLiteral("TESTO"), ValueType::Text}});
        // One row holds the whole text, so the extra pages come from the stretched memo and not
        // from further records.
        data.addRow({Value(QStringLiteral("N1")), Value(lines.join(QLatin1Char('\n')))});
        auto t = parseTemplate(QString::fromLatin1(PageSetupText) + QString::fromLatin1(c.bands), QStringLiteral("RptNota.rtm"));
        ASSERT_TRUE(t) << c.what << t.error.toStdString();
        ReportRunner r(t.report);
        r.setPipeline(&data);
        RunResult res = r.run();
        ASSERT_TRUE(res) << c.what << res.error.toStdString();
        const Document& doc = *res.document;
        EXPECT_GE(doc.pageCount(), c.minPages) << c.what;

        // nothing runs into the footer or off the sheet
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const DrawItem& it : doc.pages[size_t(p)].items)
                if (it.role != BandRole::PageFooter)
                    EXPECT_LE(it.rect.bottom(), BodyBottom + 0.05) << c.what << " page " << p + 1 << " " << it.text.toStdString();

        QTemporaryDir dir;
        const QString text = pdfText(doc, dir);
        // Starts below zero so that a first match at position 0 passes. A missing line gives -1,
        // which fails the comparison as well as the count.
        int last = -1;
        for (const QString& l : lines) {
            EXPECT_EQ(text.count(l), 1) << c.what << ": " << l.toStdString();
            const int at = text.indexOf(l);
            EXPECT_GT(at, last) << c.what << ": " << l.toStdString() << " out of order";
            last = at;
        }
        EXPECT_GT(text.indexOf(QStringLiteral("Fine della nota N1")), last) << c.what;
        EXPECT_EQ(text.count(QStringLiteral("Relazione allegata")), doc.pageCount()) << c.what;
        // One arg() fills both %1, so with 3 pages this looks for "Pagina 3 di 3": the total must
        // be the final one.
        EXPECT_TRUE(text.contains(QStringLiteral("Pagina %1 di %1").arg(doc.pageCount()))) << c.what;
    }
}

TEST(ReportSplit, FixedBandTallerThanAPageKeepsEachComponentWhole)
{
    // labels down a 400 mm band, and a frame around all of it
    QString bands = QStringLiteral("band detail height=400\n  shape x=0 y=0 w=128 h=400 pen=0.3\n");
    // Label i covers 10i + 2 to 10i + 8 mm. Page cuts fall on multiples of 10 mm, between two
    // labels, so none has to move and the page count stays exact.
    for (int i = 0; i < 40; ++i)
        bands += QStringLiteral("  label L%1 x=5 y=%2 w=100 h=6 text=\"Voce %1\"\n").arg(i).arg(i * 10 + 2);
    MemoryPipeline data(QStringLiteral("main"), {{QStringLiteral("X"), ValueType::Text}});
    data.addRow({Value(QStringLiteral("x"))});
    data.addRow({Value(QStringLiteral("y"))});
    auto t = parseTemplate(QString::fromLatin1(PageSetupText) + bands, QStringLiteral("RptAlto.rtm"));
    ASSERT_TRUE(t) << t.error.toStdString();
    ReportRunner r(t.report);
    r.setPipeline(&data);
    RunResult res = r.run();
    ASSERT_TRUE(res) << res.error.toStdString();
    const Document& doc = *res.document;
    // Four full bodies take 680 mm and the last 120 mm go on the fifth page.
    EXPECT_EQ(doc.pageCount(), 5); // 800 mm of bands on bodies of 170 mm, the second band starting under the first
    double frame = 0;
    for (const Page& p : doc.pages)
        for (const DrawItem& it : p.items) {
            if (it.role == BandRole::PageFooter) continue;
            EXPECT_LE(it.rect.bottom(), BodyBottom + 0.05) << it.text.toStdString();
            if (it.kind == DrawItem::Rect) frame += it.rect.height();
            // Unlike the frame, which may be cut, a label must keep its full 6 mm on one page.
            if (it.kind == DrawItem::Text && it.text.startsWith(QLatin1String("Voce"))) EXPECT_NEAR(it.rect.height(), 6, 0.01);
        }
    EXPECT_NEAR(frame, 800, 0.1); // the frame split in pieces, none of it lost
    QTemporaryDir dir;
    const QString text = pdfText(doc, dir);
    // The word boundary keeps "Voce 1" from matching "Voce 10". Two hits are expected because each
    // of the two rows prints the band once.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bVoce %1\\b").arg(i))), 2) << i;
}

} // namespace
