// The list of payment orders from 5,000 rows of a database table, to every output.

#include "ReportFixture.h"
#include "print/DataSetPipeline.h"
#include "platform/report/Export.h"
#include "platform/report/PdfWriter.h"
#include "platform/report/Render.h"
#include "values/Formats.h"
#include "testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <functional>
#include <sys/stat.h>

using namespace corvan;
using namespace corvan::report;

namespace {

// Runs a command-line tool and returns its standard output as UTF-8 text, waiting for it at most
// 120 seconds. The exit code and the error output are not passed on, and a tool that cannot start
// gives an empty string, so the tests check that the text is not empty before relying on it. The
// arguments go as a list, without a shell, so paths need no quoting.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Sections count from 1, so s - 1 is the index: 2 gives "Spese in conto capitale", and 5 would
// wrap round to the first name. Callers must pass 1 or more, as a negative remainder would index
// before the array.
QString sectionName(int s)
{
    static const char* names[] = {"Spese correnti", "Spese in conto capitale", "Rimborso prestiti", "Servizi per conto terzi"};
    return QString::fromLatin1(names[(s - 1) % 4]);
}

class OrdersReport : public ::testing::Test {
protected:
    // Googletest calls this before each test on a fresh fixture, so each test has its own
    // database, report run and folder. The steps build on each other: rows, then pipelines and the
    // SQL totals to compare with, then the template and the run that fills m_doc. A failed ASSERT
    // here ends the setup and the test body does not run.
    void SetUp() override
    {
        QSqlDatabase db = m_db.connection();
        QSqlQuery q(db);
        // IMPORTO holds whole cents, so the SUM queries below add integers and have no rounding to
        // explain away.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TMANDATI (IDMAND INTEGER PRIMARY KEY, SEZ INTEGER, DESSEZ VARCHAR(40), "
                                          "CAP INTEGER, DESCAP VARCHAR(60), NUM INTEGER, DATA VARCHAR(10), BENEF VARCHAR(80), IMPORTO BIGINT)")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TQUOTE (IDQUOTA INTEGER PRIMARY KEY, IDMAND INTEGER, NUMQUOTA INTEGER, "
                                          "SCADENZA VARCHAR(10), IMPQUOTA BIGINT)")));
        // One transaction holds the 5,000 orders and their 200 instalments, which spares the
        // database a commit for each insert.
        db.transaction();
        QSqlQuery ins(db);
        ins.prepare(QStringLiteral("INSERT INTO TMANDATI VALUES (?,?,?,?,?,?,?,?,?)"));
        QSqlQuery insq(db);
        insq.prepare(QStringLiteral("INSERT INTO TQUOTE VALUES (?,?,?,?,?)"));
        static const char* names[] = {"Rossi Mario", "Impresa Edile Bianchi S.r.l.", "Cooperativa Sociale Il Ponte",
                                      "Ferraris & Figli S.n.c.", "Studio Tecnico Associato Verdi Moretti e Colombo", "Enel Energia S.p.A."};
        int idq = 0;
        for (int i = 1; i <= Rows; ++i) {
            // Integer division cuts the rows into four equal sections of 1,250: order 1 gives 1 +
            // 0 = 1, order 1251 gives 1 + 5000 / 5000 = 2, order 5000 gives 1 + 19996 / 5000 = 4.
            const int sez = 1 + (i - 1) * 4 / Rows;
            // A chapter takes a block of 60 orders, numbered inside its section's thousand. Orders
            // 1501 to 1560 give 2000 + 25 = 2025, the chapter whose total is checked. A block
            // across a section boundary splits: order 1250 falls in 1020 and order 1251 in 2020.
            const int cap = 1000 * sez + ((i - 1) / 60) % 100;
            // Spreads the amounts without random numbers, so each run has the same totals. The
            // result lies between 1 and 2,500,000 cents, and the + 1 keeps out zero: order 1 gets
            // 7919 + 1 = 7920 cents, that is 79.20.
            const qint64 cents = (qint64(i) * 7919 % 2500000) + 1;
            // Values bind by position, so these calls must follow the column order of TMANDATI.
            ins.addBindValue(i);
            ins.addBindValue(sez);
            ins.addBindValue(sectionName(sez));
            ins.addBindValue(cap);
            ins.addBindValue(QStringLiteral("Prestazioni di servizi - articolo %1").arg(cap % 100));
            ins.addBindValue(i);
            // 2024 has 366 days, so the remainder keeps each date inside the year: order 1 falls
            // on 2 January and order 366 comes back to 1 January.
            ins.addBindValue(QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate));
            ins.addBindValue(QString::fromLatin1(names[i % 6]));
            ins.addBindValue(cents);
            ASSERT_TRUE(ins.exec()) << ins.lastError().text().toStdString();
            // Every 50th order has two instalments and the others have none, so the report meets
            // both orders with linked rows and orders without.
            if (i % 50 == 0)
                for (int k = 1; k <= 2; ++k) {
                    insq.addBindValue(++idq);
                    insq.addBindValue(i);
                    insq.addBindValue(k);
                    // Counting from 30 June, the first instalment is due on 30 July and the second
                    // on 30 August. The PDF test counts the first of these dates.
                    insq.addBindValue(QDate(2024, 6, 30).addMonths(k).toString(Qt::ISODate));
                    // The second instalment takes the odd cent, so that the two add up to the
                    // order. Order 50 has 395951 cents, which split into 197975 and 197976.
                    insq.addBindValue(cents / 2 + (k == 2 ? cents % 2 : 0));
                    ASSERT_TRUE(insq.exec());
                }
        }
        db.commit();
        QSqlQuery m(db);
        // The sort keeps the rows of a section, and of a chapter inside it, in one unbroken run.
        // Without it a group could start more than once and its total would cover only part of its
        // rows.
        ASSERT_TRUE(m.exec(QStringLiteral("SELECT IDMAND, SEZ, DESSEZ, CAP, DESCAP, NUM, DATA, BENEF, IMPORTO FROM TMANDATI ORDER BY SEZ, CAP, NUM")));
        // The two lists name the column that holds cents and the column that holds an ISO date,
        // which the table itself stores as a plain integer and a text.
        m_orders = pipelineFromQuery(QStringLiteral("mandati"), m, {QStringLiteral("IMPORTO")}, {QStringLiteral("DATA")});
        QSqlQuery d(db);
        ASSERT_TRUE(d.exec(QStringLiteral("SELECT IDMAND, NUMQUOTA, SCADENZA, IMPQUOTA FROM TQUOTE ORDER BY IDMAND, NUMQUOTA")));
        // Sorted by IDMAND like the key of the orders, with the instalments of one order in their
        // number order.
        m_instalments = pipelineFromQuery(QStringLiteral("quote"), d, {QStringLiteral("IMPQUOTA")}, {QStringLiteral("SCADENZA")});

        QSqlQuery s(db);
        ASSERT_TRUE(s.exec(QStringLiteral("SELECT SUM(IMPORTO) FROM TMANDATI")) && s.next());
        // The expected totals come from SQL and not from the report, so the tests compare two
        // separate calculations.
        m_grandTotal = Amount::fromCents(s.value(0).toLongLong());
        ASSERT_TRUE(s.exec(QStringLiteral("SELECT SEZ, SUM(IMPORTO) FROM TMANDATI GROUP BY SEZ ORDER BY SEZ")));
        while (s.next()) m_sectionTotals.push_back(Amount::fromCents(s.value(1).toLongLong()));
        // With GROUP BY a chapter without rows gives no row at all, so next() fails here. A bare
        // SUM would return one row holding null, which would read as zero cents.
        ASSERT_TRUE(s.exec(QStringLiteral("SELECT CAP, SUM(IMPORTO) FROM TMANDATI WHERE CAP = 2025 GROUP BY CAP")) && s.next());
        m_chapter2025 = Amount::fromCents(s.value(1).toLongLong());

        auto t = parseTemplate(QString::fromUtf8(testdata::OrdersTemplate), QStringLiteral("RptElencoMandati.rtm"));
        ASSERT_TRUE(t) << t.error.toStdString();
        // The label and the coat of arms are set on the parsed template, so this must come before
        // the run that lays out the pages.
        t.report->component(QStringLiteral("LabelComune"))->text = QStringLiteral("Comune di Valdoria");
        t.report->component(QStringLiteral("StemmaComune"))->image = testdata::coatOfArms();
        ReportRunner runner(t.report);
        // The runner gets plain pointers. The fixture keeps ownership of both pipelines, which
        // therefore outlive the runner.
        runner.setPipeline(m_orders.get());
        runner.setPipeline(m_instalments.get());
        runner.setParameter(QStringLiteral("ESERCIZIO"), Value(2024));
        RunResult r = runner.run();
        ASSERT_TRUE(r) << r.error.toStdString();
        // A run can succeed and still report that it is empty, so success alone would not show
        // that there are pages to test.
        ASSERT_FALSE(r.empty);
        m_doc = r.document;
        ASSERT_TRUE(m_dir.isValid());
    }

    // Files go into the fixture's temporary folder, which is deleted with the fixture. Whatever
    // should outlast the test has to go through keep().
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Keeps the outputs for a look when CORVAN_REPORT_KEEP names a folder.
    void keep(const QString& file) const
    {
        const QString to = qEnvironmentVariable("CORVAN_REPORT_KEEP");
        if (to.isEmpty()) return;
        QDir().mkpath(to);
        // QFile::copy does not overwrite, so the file left by an earlier run has to go first.
        QFile::remove(QDir(to).filePath(QFileInfo(file).fileName()));
        QFile::copy(file, QDir(to).filePath(QFileInfo(file).fileName()));
    }

    // The section split and the instalment count follow this number, but the expected text "Numero
    // dei mandati 5000" is written out. Chapter 2025 also needs a block of orders 1501 to 1560 in
    // section 2, so a change here has to be checked against both.
    static constexpr int Rows = 5000;
    corvan::testing::TestDatabase m_db;
    std::unique_ptr<MemoryPipeline> m_orders, m_instalments;
    Amount m_grandTotal;
    // In section order, so index 0 is section 1.
    std::vector<Amount> m_sectionTotals;
    Amount m_chapter2025;
    std::shared_ptr<Document> m_doc;
    QTemporaryDir m_dir;
};

TEST_F(OrdersReport, PdfShowsHeadingsGroupTotalsAndAGrandTotalEqualToTheSqlSum)
{
    const QString pdf = path(QStringLiteral("mandati.pdf"));
    QString err;
    ASSERT_TRUE(exportPdf(*m_doc, pdf, &err)) << err.toStdString();
    keep(pdf);
    struct stat st {};
    // lstat looks at the path itself and does not follow a link, so the mode checked below is that
    // of the exported file. The mask 0777 leaves out the file type bits.
    ASSERT_EQ(::lstat(QFile::encodeName(pdf).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the user's only";
    // The final "-" sends the text to standard output, where run() picks it up, and -layout keeps
    // the columns side by side.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty());
    const int pages = m_doc->pageCount();
    EXPECT_GT(pages, 50);
    // An equal count shows the heading once a page, given that it is not repeated on one page and
    // missing on another.
    EXPECT_EQ(text.count(QStringLiteral("Comune di Valdoria")), pages);
    EXPECT_EQ(text.count(QStringLiteral("Elenco dei mandati di pagamento")), pages);
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 1 di %1").arg(pages)));
    // arg() replaces both %1 marks, so this looks for the last page, such as "Pagina 80 di 80" in
    // a report of 80 pages.
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina %1 di %1").arg(pages)));
    EXPECT_TRUE(text.contains(QStringLiteral("Sezione 2 - Spese in conto capitale")));

    static const QRegularExpression ws(QStringLiteral("\\s+"));
    // The layout pads the gap between a label and its amount with a varying number of spaces.
    // Reducing them to one lets the totals be searched as a single phrase. The work is done on a
    // copy because replace() changes the string in place.
    const QString flat = QString(text).replace(ws, QStringLiteral(" "));
    for (size_t s = 0; s < m_sectionTotals.size(); ++s)
        EXPECT_TRUE(flat.contains(QStringLiteral("Totale sezione %1 %2").arg(s + 1).arg(FormatCurrency(m_sectionTotals[s]))))
            << "section " << s + 1 << " " << FormatCurrency(m_sectionTotals[s]).toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("Totale capitolo 2025 %1").arg(FormatCurrency(m_chapter2025))));
    // Ties the two SQL results together before the grand total is looked for in the PDF.
    Amount sum;
    for (Amount a : m_sectionTotals) sum += a;
    EXPECT_EQ(sum, m_grandTotal);
    EXPECT_TRUE(flat.contains(QStringLiteral("TOTALE GENERALE %1").arg(FormatCurrency(m_grandTotal)))) << FormatCurrency(m_grandTotal).toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("Numero dei mandati 5000")));
    // the linked instalments print under their order, and only there
    EXPECT_EQ(text.count(QStringLiteral("quota n. 1 scad. 30/07/2024")), Rows / 50);

    // The first two lines of the tool's table are its heading and a rule, so mid(2) leaves one row
    // a font. The column right after the encoding says whether the font is embedded.
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    // every font is embedded
    const QStringList rows = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows)
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes")))) << row.toStdString();
}

// Pages drawn in runs side by side and joined make the same file content as pages drawn one after the
// other: the same pages in the same order, texts, pictures and embedded fonts.
TEST_F(OrdersReport, PdfDrawnInRunsOfPagesHoldsThePagesOfOneRun)
{
    // A copy, so that cutting pages leaves the fixture's document whole.
    Document doc = *m_doc;
    doc.pages.resize(12); // the first pages are enough, with their "page N of M"
    const QString one = path(QStringLiteral("one.pdf")), runs = path(QStringLiteral("runs.pdf"));
    QString err;
    // The last argument is the number of parts to draw in: one here, three in the next call, for
    // the same 12 pages.
    ASSERT_TRUE(exportPdf(doc, one, &err, 1)) << err.toStdString();
    ASSERT_TRUE(exportPdf(doc, runs, &err, 3)) << err.toStdString();
    keep(runs);
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), runs, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so counting them counts the pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 12);
    EXPECT_EQ(text, run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), one, QStringLiteral("-")}));
    static const QRegularExpression pagesLine(QStringLiteral("Pages:\\s+(\\d+)"));
    EXPECT_EQ(pagesLine.match(run(QStringLiteral("pdfinfo"), {runs})).captured(1).toInt(), 12);
    // the coat of arms on every page
    const auto images = [](const QString& pdf) {
        // The count includes the two heading lines of the table, which does no harm because it is
        // compared only with another count made the same way.
        return run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
    };
    EXPECT_EQ(images(runs), images(one));
    const QStringList fonts = run(QStringLiteral("pdffonts"), {runs}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& row : fonts)
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral("Identity-H\\s+yes")))) << row.toStdString();
}

// The file written straight from the pages reads as the painter's: the same texts on each page, the
// same pictures, and drawn alike (few pixels differ, from glyph positions a fraction of a point apart).
TEST_F(OrdersReport, PdfWrittenStraightMatchesThePaintersPageByPage)
{
    Document doc = *m_doc;
    // Keeps the first 8 pages and the last 4, 12 in all. The range is valid only for a document of
    // at least 12 pages.
    doc.pages.erase(doc.pages.begin() + 8, doc.pages.end() - 4); // the first and the last pages, the totals
    const QString direct = path(QStringLiteral("direct.pdf")), painter = path(QStringLiteral("painter.pdf"));
    QString err;
    // An empty result means that the direct writer declined the document. exportPdf would then use
    // the painter, and the comparison below would hold the painter's file against itself.
    ASSERT_FALSE(writeDirectPdf(doc, 1).isEmpty()) << "a list of texts, lines, boxes and a picture";
    ASSERT_TRUE(exportPdf(doc, direct, &err, 1)) << err.toStdString();
    ASSERT_TRUE(exportPdfThroughPainter(doc, painter, &err, 1)) << err.toStdString();
    keep(direct);
    static const QRegularExpression ws(QStringLiteral("\\s+"));
    // Gives one text a page with the white space evened out, since the two writers may space words
    // differently. The form feed after the last page leaves an empty piece at the end, hence the
    // pageCount() + 1 below.
    const auto pages = [](const QString& pdf) {
        QStringList p = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
        for (QString& t : p) t = t.replace(ws, QStringLiteral(" ")).trimmed();
        return p;
    };
    const QStringList ours = pages(direct), theirs = pages(painter);
    ASSERT_EQ(ours.size(), doc.pageCount() + 1);
    ASSERT_EQ(ours.size(), theirs.size());
    for (int i = 0; i < doc.pageCount(); ++i) {
        EXPECT_FALSE(ours[i].isEmpty());
        EXPECT_EQ(ours[i], theirs[i]) << "page " << i + 1;
    }
    EXPECT_TRUE(ours.join(QLatin1Char(' ')).contains(QStringLiteral("TOTALE GENERALE %1").arg(FormatCurrency(m_grandTotal))));
    const auto pictures = [](const QString& pdf) {
        // Without the two heading lines of the table the rows are pictures, so the number can be
        // held against the page count.
        return run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() - 2;
    };
    EXPECT_GE(pictures(direct), doc.pageCount()) << "the coat of arms on every page";
    EXPECT_EQ(pictures(direct), pictures(painter));
    // the first and the last page as pictures at 50 dpi: the same ink in the same places
    for (const int page : {1, doc.pageCount()}) {
        // With -singlefile the tool adds no page number to the name, and with -gray it writes a
        // .pgm, so the name to load is known beforehand.
        const auto raster = [&](const QString& pdf, const QString& name) {
            const QString to = path(name);
            run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, to});
            return QImage(to + QStringLiteral(".pgm"));
        };
        const QImage a = raster(direct, QStringLiteral("d%1").arg(page)), b = raster(painter, QStringLiteral("p%1").arg(page));
        ASSERT_FALSE(a.isNull());
        // The loop runs over the size of the first picture and reads both, so the sizes must agree
        // before it starts.
        ASSERT_EQ(a.size(), b.size());
        int inkA = 0, inkB = 0, differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                // Pixels darker than mid grey count as ink. Only a gap above 96 of 255 counts as a
                // difference, so the softer edges of a glyph moved by a fraction of a point do
                // not.
                const int ga = qGray(a.pixel(x, y)), gb = qGray(b.pixel(x, y));
                inkA += ga < 128;
                inkB += gb < 128;
                differ += std::abs(ga - gb) > 96;
            }
        EXPECT_GT(inkA, 1000) << "page " << page;
        // The ink may differ by 5 percent: with 4000 dark pixels in the painter's page, the other
        // may have 3800 to 4200.
        EXPECT_NEAR(inkA, inkB, inkB / 20) << "page " << page;
        EXPECT_LT(differ, a.width() * a.height() / 100) << "page " << page;
    }
}

// Pages drawn by several threads make the file drawn by one, byte for byte but its date; through the
// painter, runs of pages joined hold the same texts as one run.
TEST_F(OrdersReport, PdfDrawnOnSeveralCoresIsThePdfDrawnOnOne)
{
    Document doc = *m_doc;
    doc.pages.resize(19); // more pages than one thread's share
    // The creation date depends on when the file is written, so it is cut from both files before
    // they are compared.
    static const QRegularExpression date(QStringLiteral("/CreationDate \\([^)]*\\)"));
    const auto bytes = [&](const QString& pdf) {
        QFile f(pdf);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << pdf.toStdString();
        // Latin-1 turns each byte into exactly one character, so equal strings mean equal bytes.
        // Decoding as UTF-8 could turn different invalid bytes into the same character.
        return QString::fromLatin1(f.readAll()).remove(date);
    };
    struct Case { const char* what; bool direct; int parts; };
    // The parts value 0 leaves the number of threads to the exporter. The values also go into the
    // file names below, so they must differ from case to case.
    const Case cases[] = {{"straight, 2 threads", true, 2}, {"straight, 5 threads", true, 5}, {"straight, as the cores allow", true, 0},
                          {"painter, 3 runs", false, 3}};
    QString err;
    const QString one = path(QStringLiteral("one.pdf")), painterOne = path(QStringLiteral("painter-one.pdf"));
    ASSERT_TRUE(exportPdf(doc, one, &err, 1)) << err.toStdString();
    ASSERT_TRUE(exportPdfThroughPainter(doc, painterOne, &err, 1)) << err.toStdString();
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), painterOne, QStringLiteral("-")});
    ASSERT_EQ(text.count(QLatin1Char('\f')), 19);
    for (const Case& c : cases) {
        const QString many = path(QStringLiteral("many-%1.pdf").arg(c.parts));
        ASSERT_TRUE(c.direct ? exportPdf(doc, many, &err, c.parts) : exportPdfThroughPainter(doc, many, &err, c.parts)) << c.what;
        // The direct files must match byte for byte, whereas joined painter runs are held only to
        // the same text. Comparing inside EXPECT_TRUE keeps a failure from printing two whole PDF
        // files.
        if (c.direct)
            EXPECT_TRUE(bytes(many) == bytes(one)) << c.what;
        else
            EXPECT_EQ(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), many, QStringLiteral("-")}), text) << c.what;
    }
}

// What the file written straight does not draw goes through the painter, whole: the page still has
// all its texts.
TEST(PdfOfDrawnPages, WhatOnlyThePainterDrawsGoesThroughIt)
{
    // The font is an index into the document's font list, where 0 is the default font added in the
    // loop below.
    const auto textItem = [](const QString& text, double y, int font = 0) {
        DrawItem it;
        it.kind = DrawItem::Text;
        it.rect = QRectF(20, y, 150, 6);
        it.text = text;
        it.font = font;
        return it;
    };
    struct Case {
        const char* what;
        std::function<void(Document&)> add;
        // Whether writeDirectPdf is expected to produce the file itself; false means it must
        // return nothing and leave the document to the painter.
        bool straight;
    };
    const Case cases[] = {
        {"texts, a line and a rounded box", [&](Document& d) {
             DrawItem line;
             line.kind = DrawItem::Line;
             line.rect = QRectF(20, 40, 150, 0);
             DrawItem box;
             box.kind = DrawItem::RoundRect;
             box.rect = QRectF(20, 50, 60, 10);
             box.fill = 0xffe4e4e4;
             d.pages[0].items.push_back(line);
             d.pages[0].items.push_back(box);
             // Signs outside ASCII that the direct writer must still handle itself. The end of the
             // loop looks for this same text, so the two strings must stay equal.
             d.pages[0].items.push_back(textItem(QStringLiteral("Spesa € 1.234,56 – “saldo” ‡ §"), 70));
         }, true},
        {"an underlined font", [&](Document& d) {
             // The loop has already added one font, so this one gets index 1, the index passed to
             // textItem on the next line.
             d.fonts.push_back({QStringLiteral("Tahoma"), 10, false, false, true});
             d.pages[0].items.push_back(textItem(QStringLiteral("Sottolineato"), 40, 1));
         }, false},
        {"a sign the font lacks", [&](Document& d) { d.pages[0].items.push_back(textItem(QStringLiteral("\u2603 漢"), 40)); }, false},
        {"a tab inside a text", [&](Document& d) { d.pages[0].items.push_back(textItem(QStringLiteral("a\tb"), 40)); }, false},
        {"a half-transparent text", [&](Document& d) {
             DrawItem it = textItem(QStringLiteral("Bozza"), 40);
             // The top byte is the opacity: 0x80 is 128 of 255, about half, over plain red.
             it.color = 0x80ff0000;
             d.pages[0].items.push_back(it);
         }, false},
        {"a barcode", [&](Document& d) {
             DrawItem it;
             it.kind = DrawItem::Barcode;
             it.rect = QRectF(20, 40, 60, 15);
             auto shape = std::make_shared<BarcodeShape>();
             shape->width = 10;
             shape->height = 10;
             // The bars lie in the shape's own 10 by 10 space, one from 0 to 1 and one from 3 to
             // 5, apart from the item's rectangle on the page.
             shape->bars = {QRectF(0, 0, 1, 10), QRectF(3, 0, 2, 10)};
             it.attach(shape);
             d.pages[0].items.push_back(it);
         }, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // A new document for each case, so that an item the direct writer declines cannot affect
        // the next case.
        Document doc;
        doc.title = QStringLiteral("Prova");
        doc.fonts.push_back(FontSpec{});
        doc.pages.emplace_back();
        doc.pages[0].items.push_back(textItem(QStringLiteral("Comune di Valdoria"), 20));
        c.add(doc);
        // Asks the direct writer itself, because exportPdf succeeds by either way and would not
        // show which one was taken.
        EXPECT_EQ(!writeDirectPdf(doc).isEmpty(), c.straight) << c.what;
        const QString pdf = dir.filePath(QStringLiteral("prova.pdf"));
        QString err;
        ASSERT_TRUE(exportPdf(doc, pdf, &err)) << c.what << ": " << err.toStdString();
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // This text is plain enough for the direct writer, so finding it in the declined cases
        // shows that the painter drew the whole page and not just the odd item.
        EXPECT_TRUE(text.contains(QStringLiteral("Comune di Valdoria"))) << c.what << ": " << text.toStdString();
        if (c.straight) {
            EXPECT_TRUE(text.contains(QStringLiteral("Spesa € 1.234,56 – “saldo” ‡ §"))) << text.toStdString();
        }
    }
}

TEST_F(OrdersReport, SameReportGoesToHtmlRtfXlsxPngAndTiff)
{
    QString err;
    const QString html = path(QStringLiteral("mandati.html"));
    ASSERT_TRUE(exportHtml(*m_doc, html, &err)) << err.toStdString();
    QFile hf(html);
    ASSERT_TRUE(hf.open(QIODevice::ReadOnly));
    const QString h = QString::fromUtf8(hf.readAll());
    EXPECT_TRUE(h.startsWith(QStringLiteral("<!DOCTYPE html>")));
    // The amount is escaped as the page would hold it, so the search still matches if the currency
    // format contains a character special to HTML.
    EXPECT_TRUE(h.contains(FormatCurrency(m_grandTotal).toHtmlEscaped()));
    QTextDocument td;
    // Qt reads the HTML back, which shows that the total is visible text and not only somewhere in
    // the markup.
    td.setHtml(h);
    EXPECT_TRUE(td.toPlainText().contains(QStringLiteral("TOTALE GENERALE")));
    EXPECT_EQ(h.count(QStringLiteral("class=\"p\"")), m_doc->pageCount());

    const QString rtf = path(QStringLiteral("mandati.rtf"));
    ASSERT_TRUE(exportRtf(*m_doc, rtf, &err)) << err.toStdString();
    QFile rf(rtf);
    ASSERT_TRUE(rf.open(QIODevice::ReadOnly));
    const QByteArray r = rf.readAll();
    EXPECT_TRUE(r.startsWith("{\\rtf1"));
    int depth = 0, minDepth = 0;
    for (int i = 0; i < r.size(); ++i) {
        // A backslash takes the next character with it, so the escaped braces \{ and \} do not
        // count as groups.
        if (r[i] == '\\') { ++i; continue; }
        if (r[i] == '{') ++depth;
        // The final depth alone would miss a group closed too early: "{a}}{b" ends at depth 0 but
        // passes through -1, which minDepth remembers.
        if (r[i] == '}') { --depth; if (i < r.size() - 2) minDepth = std::min(minDepth, depth); }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(minDepth, 0);
    EXPECT_TRUE(r.contains("TOTALE GENERALE"));
    // Page breaks stand between pages, so there is one fewer than there are pages.
    EXPECT_EQ(r.count("\\page\n"), m_doc->pageCount() - 1);

    const QString xlsx = path(QStringLiteral("mandati.xlsx"));
    ASSERT_TRUE(exportXlsx(*m_doc, xlsx, &err)) << err.toStdString();
    keep(xlsx);
    // An xlsx file is a zip archive, and -p writes the named entry to standard output. Numbers
    // stand in the sheet itself, while the texts are looked for in the shared strings.
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")});
    const QString strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(sheet.contains(QStringLiteral("<sheetData>")));
    EXPECT_TRUE(strings.contains(QStringLiteral("TOTALE GENERALE")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Impresa Edile Bianchi S.r.l.")));
    // amounts are numbers in euros, not texts
    const QString euros = QString::number(double(m_grandTotal.cents()) / 100.0, 'g', 15);
    // Cents become euros with up to 15 significant digits and no trailing zeros, so 123450 cents
    // are looked for as 1234.5.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>%1</v>").arg(euros))) << euros.toStdString();
    EXPECT_EQ(strings.count(QStringLiteral("Comune di Valdoria")), 1); // the page heading once

    // one picture a page: three pages show it as well as all, without compressing every page
    Document firstThree = *m_doc;
    firstThree.pages.resize(3);
    QStringList pngs;
    ASSERT_TRUE(exportPng(firstThree, path(QStringLiteral("mandati.png")), 100, &err, &pngs)) << err.toStdString();
    ASSERT_EQ(pngs.size(), 3);
    for (const QString& f : {pngs.first(), pngs.last()}) {
        QImage img(f);
        ASSERT_FALSE(img.isNull());
        // A page 210 mm wide at 100 dpi is 210 / 25.4 * 100 = 826 pixels, with 2 allowed for
        // rounding.
        EXPECT_NEAR(img.width(), int(210 / 25.4 * 100), 2);
        int dark = 0;
        // Every second pixel of every second row is enough to tell a drawn page from a blank one,
        // at a quarter of the reads.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                if (qGray(img.pixel(x, y)) < 128) ++dark;
        EXPECT_GT(dark, 200) << f.toStdString();
    }
    keep(pngs.first());

    const QString tif = path(QStringLiteral("mandati.tif"));
    Document firstTwo = *m_doc;
    firstTwo.pages.resize(2);
    ASSERT_TRUE(exportTiff(firstTwo, tif, 72, &err)) << err.toStdString();
    QFile tf(tif);
    ASSERT_TRUE(tf.open(QIODevice::ReadOnly));
    // The mark of a little-endian TIFF. The length is given because the fourth byte is zero, where
    // a plain C string would end.
    EXPECT_TRUE(tf.read(4) == QByteArray("II*\0", 4));

    // every kind of file is the user's only
    for (const QString& f : {html, rtf, xlsx, pngs.first(), tif}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
}

TEST_F(OrdersReport, CancelledPrinterDialogPrintsNothingAndSaysSo)
{
    int asked = 0;
    // The hook stands in for the dialog, and returning false is the user's Cancel. The counter
    // shows that the dialog was asked for exactly once, so the outcome does not come from a print
    // that skipped it.
    setPrintDialogHook([&](QPrinter&, QWidget*, int pages) { ++asked; EXPECT_EQ(pages, m_doc->pageCount()); return false; });
    EXPECT_EQ(printDocument(*m_doc), PrintOutcome::Cancelled);
    EXPECT_EQ(asked, 1);

    const QString out = path(QStringLiteral("printed.pdf"));
    // Plays a user who picks pages 2 to 3 and confirms, with the output sent to a PDF file so that
    // the result can be inspected without a printer.
    setPrintDialogHook([&](QPrinter& p, QWidget*, int) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out);
        p.setFromTo(2, 3);
        return true;
    });
    EXPECT_EQ(printDocument(*m_doc), PrintOutcome::Printed);
    // The hook outlives printDocument and refers to local variables of this test, so it must be
    // cleared before they go.
    setPrintDialogHook({});
    const QString info = run(QStringLiteral("pdfinfo"), {out});
    // Pages 2 to 3 make two pages. The word boundary keeps a count such as 25 from passing as 2.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
}

} // namespace
