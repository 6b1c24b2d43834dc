// Templates that are refused, formats, expressions and the layout rules of the bands.

#include "print/DataSetPipeline.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"
#include "platform/report/Fonts.h"
#include "values/MultiLang.h"
#include "core/data/DataSet.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>

using namespace corvan;
using namespace corvan::report;

namespace {

// GRP rises by one after every perGroup rows, by integer division: with 10, rows 1 to 10 get 1 and
// row 11 gets 1 + 10/10 = 2. Equal keys are therefore adjacent, which a group break needs. Row i
// is worth i euros, and n = 0 gives a pipeline with its fields but no rows.
std::unique_ptr<MemoryPipeline> rows(int n, int perGroup = 10)
{
    auto p = std::make_unique<MemoryPipeline>(QStringLiteral("main"),
        std::vector<MemoryPipeline::Field>{{QStringLiteral("GRP"), ValueType::Integer}, {QStringLiteral("NUM"), ValueType::Integer},
                                           {QStringLiteral("DES"), ValueType::Text}, {QStringLiteral("IMP"), ValueType::Amount}});
    for (int i = 1; i <= n; ++i)
        p->addRow({Value(1 + (i - 1) / perGroup), Value(i), Value(QStringLiteral("riga %1").arg(i)), Value(Amount::fromCents(i * 100))});
    return p;
}

// Parses and runs in one step. The pipeline stays owned by the caller and must live through the
// call; the name is the one that error messages quote.
RunResult runText(const QString& text, DataPipeline* p, const QString& name = QStringLiteral("RptProva.rtm"))
{
    auto t = parseTemplate(text, name);
    // A parse error is moved into a RunResult, so tests look in one place whether the template or
    // the run failed.
    if (!t) { RunResult r; r.error = t.error; return r; }
    ReportRunner runner(t.report);
    runner.setPipeline(p);
    return runner.run();
}

struct RefusalCase {
    const char* what;
    const char* tmpl;
    // Each of these must occur somewhere in the message; their order and the wording around them
    // are left free.
    std::vector<const char*> mustName;
};

TEST(ReportRefusal, TemplateIsRefusedWithTemplateBandAndComponentNamed)
{
    const RefusalCase cases[] = {
        {"unknown component", "band detail height=5\n  barchart Grafico1 x=0 y=0\n", {"RptProva.rtm", "detail", "Grafico1", "unknown component"}},
        {"field missing from the data set", "band detail height=5\n  field FldImporto field=IMPORTOX\n", {"RptProva.rtm", "detail", "FldImporto", "IMPORTOX", "main"}},
        {"field missing in an expression", "group G1 break=GRP\n  band footer height=5\n    field Tot expr=\"'x' & NOPE\"\n",
         {"RptProva.rtm", "group G1 footer", "Tot", "NOPE"}},
        {"field missing in a visibility", "band summary height=5\n  label L1 text=x visible=\"MISSING > 0\"\n", {"summary", "L1", "MISSING"}},
        {"calc reset by an unknown group", "band summary height=5\n  calc C1 field=IMP reset=GrpX\n", {"summary", "C1", "GrpX"}},
        {"unknown band", "band middle height=5\n", {"RptProva.rtm", "middle"}},
        {"unknown attribute", "band detail height=5\n  label L2 txt=ciao\n", {"detail", "L2", "txt"}},
        {"bad expression", "band detail height=5\n  field F1 expr=\"(NUM +\"\n", {"detail", "F1", "not valid"}},
        {"sub-report over a missing pipeline", "band detail height=5\n  subreport Sub1 pipeline=righe\n    band detail height=4\n",
         {"Sub1", "righe"}},
        {"unnamed unknown component", "band pageFooter height=5\n  dial x=0\n", {"pageFooter", "dial at line 2"}},
    };
    for (const RefusalCase& c : cases) {
        // A fresh pipeline for each case keeps a run from depending on where the previous one left
        // the rows.
        auto p = rows(3);
        const RunResult r = runText(QString::fromUtf8(c.tmpl), p.get());
        EXPECT_FALSE(r) << c.what;
        for (const char* n : c.mustName)
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(n))) << c.what << ": " << r.error.toStdString() << " lacks " << n;
    }
}

TEST(ReportFormats, ItalianDisplayFormats)
{
    struct Case { Value v; const char* format; const char* expected; };
    // The cases pin down the rounding and the signs. 1234,56 without decimals becomes 1.235, and
    // 1234,49 becomes 1234. "currency" puts the minus after the euro sign, whereas a pattern with
    // a negative section puts it where that section has it. The text "2024-02-05" is read as a
    // date when the format is a date pattern, and a null prints nothing even as currency.
    const Case cases[] = {
        {Value(Amount::fromCents(123456)), "currency", "\u20ac 1.234,56"},
        {Value(Amount::fromCents(-50)), "currency", "\u20ac -0,50"},
        {Value(Amount::fromCents(123456)), "#,0.00", "1.234,56"},
        {Value(Amount::fromCents(123456)), "$#,0.00;-$#,0.00", "\u20ac1.234,56"},
        {Value(Amount::fromCents(-123456)), "$#,0.00;-$#,0.00", "-\u20ac1.234,56"},
        {Value(Amount::fromCents(123456)), "#,0", "1.235"},
        {Value(Amount::fromCents(123449)), "#0", "1234"},
        {Value(Amount::fromCents(100000005)), "\u20ac #.0,0", "\u20ac 1.000.000,05"},
        {Value(42), "0000", "0042"},
        {Value(1234567), "integer", "1.234.567"},
        {Value(2.5), "#,0.00", "2,50"},
        {Value(QDate(2024, 12, 31)), "dd/mm/yyyy", "31/12/2024"},
        {Value(QStringLiteral("2024-02-05")), "dd/mm/yyyy", "05/02/2024"},
        {Value(QDate(2024, 3, 1)), "dd mmmm yyyy", "01 marzo 2024"},
        {Value(), "currency", ""},
        {Value(QStringLiteral("S")), "S/N", "S"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.v, QString::fromUtf8(c.format)).toStdString(), std::string(c.expected)) << c.format;
}

// A report with a sign of its own prints it in its fields, its expressions and its sub-reports; the
// one laid out next without one prints the application's again, which the first never changed.
TEST(ReportFormats, AReportsOwnCurrencySignIsItsAlone)
{
    // The same amount reaches the page by three routes: a field's format, the format function
    // inside an expression, and a field of a sub-report. The negative section supplies
    // parentheses, so no minus is expected.
    const QString text = QStringLiteral(
        "report pipeline=main\n"
        "band detail height=5\n"
        "  field x=0 y=0 w=40 h=5 field=IMP format=\"$#,0.00;($#,0.00)\"\n"
        "  field x=50 y=0 w=40 h=5 expr=\"format(IMP, '$#,0.00;($#,0.00)')\"\n"
        "  subreport Dentro x=100 pipeline=sub\n"
        "    band detail height=5\n"
        "      field x=0 y=0 w=40 h=5 field=IMP format=\"$#,0.00;($#,0.00)\"\n");
    // Builds one row of -1.234,50; the name decides whether the report or its sub-report finds the
    // pipeline.
    auto negative = [](const char* name) {
        auto p = std::make_unique<MemoryPipeline>(QString::fromUtf8(name), std::vector<MemoryPipeline::Field>{{QStringLiteral("IMP"), ValueType::Amount}});
        p->addRow({Value(Amount::fromCents(-123450))});
        return p;
    };
    struct Case { std::optional<QString> sign; const char* printed; };
    // A sign that is set replaces the euro sign even when it has no characters; only nullopt falls
    // back to the application's. That case comes last, so a sign left behind by the two runs
    // before it would show up here.
    const Case cases[] = {
        {QString(), "(1.234,50)"},
        {QStringLiteral("EUR "), "(EUR 1.234,50)"},
        {std::nullopt, "(\u20ac1.234,50)"},
    };
    for (const Case& c : cases) {
        auto t = parseTemplate(text, QStringLiteral("RptProva.rtm"));
        ASSERT_TRUE(t.report) << t.error.toStdString();
        t.report->currencySymbol = c.sign;
        // The runner is handed plain pointers, so both pipelines stay in these locals until the
        // run is over.
        auto main = negative("main"), sub = negative("sub");
        ReportRunner runner(t.report);
        runner.setPipeline(main.get());
        runner.setPipeline(sub.get());
        const RunResult r = runner.run();
        ASSERT_TRUE(r) << r.error.toStdString();
        QStringList printed;
        for (const Page& pg : r.document->pages)
            for (const auto& it : pg.items)
                if (!r.document->textOf(pg, it).isEmpty())
                    printed << r.document->textOf(pg, it);
        // All three routes must print the same text, so the list is compared with three copies of
        // it and a missing or additional text fails too.
        EXPECT_EQ(printed, QStringList(3, QString::fromUtf8(c.printed))) << c.printed;
        // Read after the run, this shows that the thread's own symbol is back in place.
        EXPECT_EQ(currencySymbol(), QString(QChar(0x20AC)));
    }
}

// Looks names up in upper case, so keys must be inserted in upper case to be found. An unknown
// name gives a default Value, which is null.
class MapContext : public ExpressionContext {
public:
    QHash<QString, Value> values;
    Value lookup(const QString& n) const override { return values.value(n.toUpper()); }
};

TEST(ReportExpressions, BuiltInLanguage)
{
    MapContext ctx;
    ctx.values.insert(QStringLiteral("IMP"), Value(Amount::fromCents(1050)));
    ctx.values.insert(QStringLiteral("N"), Value(3));
    ctx.values.insert(QStringLiteral("DES"), Value(QStringLiteral(" Mario ")));
    ctx.values.insert(QStringLiteral("VUOTO"), Value(QString()));
    struct Case { const char* expr; const char* expected; };
    // An integer added to an amount counts as euros, not cents: 10,50 + 1 is 11,50. A true result
    // prints as "S". In the case with 1 / 0 the left side is already true, so the division must
    // not spoil the result. Two quotes inside a text stand for one, and an empty text counts as
    // missing for coalesce and empty.
    const Case cases[] = {
        {"IMP * N", "31,50"},
        {"IMP + 1", "11,50"},
        {"if(N > 2, 'molti', 'pochi')", "molti"},
        {"trim(DES) & '!'", "Mario!"},
        {"upper(substr(trim(DES), 1, 3))", "MAR"},
        {"empty(VUOTO) and not empty(DES)", "S"},
        {"N = 3 or 1 / 0 = 1", "S"},
        {"'l''una'", "l'una"},
        {"format(IMP, 'currency')", "\u20ac 10,50"},
        {"(N + 2) * 2 - 1", "9"},
        {"coalesce(VUOTO, 'niente')", "niente"},
    };
    BasicEvaluator ev;
    for (const Case& c : cases) {
        QString err;
        auto e = ev.compile(QString::fromUtf8(c.expr), &err);
        ASSERT_TRUE(e) << c.expr << ": " << err.toStdString();
        // Comparing the plain text checks value and kind together: 31,50 with its two decimals
        // shows that the product was still an amount.
        EXPECT_EQ(e->evaluate(ctx).toText().toStdString(), std::string(c.expected)) << c.expr;
    }
    // An operator without its right operand must be refused at compile time, with a reason written
    // to err.
    QString err;
    EXPECT_FALSE(ev.compile(QStringLiteral("N +"), &err));
    EXPECT_FALSE(err.isEmpty());
}

// page counts of a list of n rows with the given template body
int countPages(const Document& d) { return d.pageCount(); }

TEST(ReportLayout, GroupsRestartPageNumbersAndKeepTogether)
{
    // 3 groups of 10 rows; each 8 mm row, a page holds 30 mm of body: groups break across pages
    const QString base = QStringLiteral(
        "page size=custom width=100 height=60 margins=5\n"
        "group G break=GRP %1\n"
        "  band header height=6\n"
        "    field x=0 y=0 w=80 h=6 expr=\"'Gruppo ' & GRP\"\n"
        "band detail height=8\n"
        "  field x=0 y=0 w=40 h=8 field=DES\n"
        "band pageFooter height=10\n"
        "  pagenumber P x=0 y=2 w=90 h=6\n");
    {
        // Thirty rows in groups of ten: the text must hold three first pages, one for each group.
        auto p = rows(30);
        RunResult r = runText(base.arg(QStringLiteral("resetPageNumbers=yes")), p.get());
        ASSERT_TRUE(r) << r.error.toStdString();
        const QString text = r.document->plainText();
        EXPECT_EQ(text.count(QStringLiteral("Pagina 1 di ")), 3);
        // scopePages holds the page count of each restarted numbering. Both %1 marks are replaced
        // by the same argument, so a first group of 4 pages is searched as "Pagina 4 di 4", its
        // last page.
        const int perGroup = int(r.document->scopePages.at(0));
        EXPECT_EQ(r.document->scopePages.size(), 3u);
        EXPECT_TRUE(text.contains(QStringLiteral("Pagina %1 di %1").arg(perGroup)));
        // every group starts on a new page, headed by its caption
        for (const Page& pg : r.document->pages) {
            if (pg.number == 1) { EXPECT_TRUE(r.document->textOf(pg, pg.items.front()).startsWith(QStringLiteral("Gruppo"))); }
        }
    }
    {
        // small groups that fit a page are moved whole instead of being split
        auto p = rows(9, 3);
        // Three rows of 8 mm and a 6 mm caption take 30 mm, while two such groups would need 60,
        // the full height of the sheet with its margins. So each group gets a page of its own,
        // three in all.
        RunResult r = runText(base.arg(QStringLiteral("keepTogether=yes")), p.get());
        ASSERT_TRUE(r) << r.error.toStdString();
        for (const Page& pg : r.document->pages) {
            QStringList groups;
            int rowsOnPage = 0;
            for (const DrawItem& it : pg.items) {
                if (it.text.startsWith(QStringLiteral("Gruppo"))) groups << it.text;
                if (it.text.startsWith(QStringLiteral("riga"))) ++rowsOnPage;
            }
            // A split group would leave a caption with too few rows on one page and rows without a
            // caption on the next: one caption with two rows gives 2 against 3.
            EXPECT_EQ(rowsOnPage, groups.size() * 3) << "a group was split";
        }
        EXPECT_EQ(countPages(*r.document), 3);
    }
}

TEST(ReportLayout, ARestartedNumberingStartsWhereTheProgramSaysAndRecordsItsLastPage)
{
    // 3 groups of 10 rows, 4 pages each; the footer of a group may take a page of its own
    const QString text = QStringLiteral(
        "page size=custom width=100 height=60 margins=5\n"
        "group G break=GRP resetPageNumbers=yes\n"
        "  band header height=6\n"
        "    field x=0 y=0 w=80 h=6 expr=\"'Gruppo ' & GRP\"\n"
        "  band footer height=%1\n"
        "    label x=0 y=0 w=80 h=6 text=\"Fine\"\n"
        "band detail height=8\n"
        "  field x=0 y=0 w=40 h=8 field=DES\n"
        "band pageFooter height=10\n"
        "  pagenumber P x=0 y=2 w=90 h=6 text=\"Pagina {page}/2029\"\n");
    // The two heights cover a small footer that easily shares the page with the last rows and a
    // tall one that needs far more room; the page records must agree in both cases.
    for (const int footer : {6, 28}) {
        SCOPED_TRACE(footer);
        auto p = rows(30);
        auto t = parseTemplate(text.arg(footer), QStringLiteral("RptProva.rtm"));
        ASSERT_TRUE(t) << t.error.toStdString();
        ReportRunner runner(t.report);
        runner.setPipeline(p.get());
        // the second group runs on from page 37 printed before; the others have none
        std::vector<Value> asked;
        // The callback is registered under "g" although the template says "G", so group names must
        // match whatever their case. It is called during run and stores into asked, which
        // therefore has to outlive the run.
        runner.setFirstPageNumber(QStringLiteral("g"), [&](const Value& key) {
            asked.push_back(key);
            return key.toInt() == 2 ? 38 : 1;
        });
        const RunResult r = runner.run();
        ASSERT_TRUE(r) << r.error.toStdString();
        const Document& d = *r.document;
        ASSERT_EQ(d.groupPages.size(), 3u);
        // Three calls for three groups: the start number is asked once per group, and the loop
        // below checks that the keys came in the order 1, 2, 3.
        ASSERT_EQ(asked.size(), 3u);
        int pages = 0;
        for (size_t i = 0; i < 3; ++i) {
            // firstPage and lastPage are indexes into d.pages, counted from 0, whereas
            // Page::number is what gets printed. If the second group began at index 4, that page
            // would carry 38 and index 6 would carry 38 + 6 - 4 = 40.
            const GroupPages& g = d.groupPages[i];
            EXPECT_EQ(g.group, QStringLiteral("G"));
            EXPECT_EQ(g.key.toInt(), int(i) + 1);
            EXPECT_EQ(asked[i].toInt(), int(i) + 1);
            ASSERT_LE(g.firstPage, g.lastPage);
            const int start = i == 1 ? 38 : 1;
            EXPECT_EQ(d.pages[size_t(g.firstPage)].number, start);
            // pages run on within the group; its last page is the one its footer ended on
            for (int k = g.firstPage; k <= g.lastPage; ++k)
                EXPECT_EQ(d.pages[size_t(k)].number, start + k - g.firstPage);
            EXPECT_TRUE(d.plainText().contains(QStringLiteral("Pagina %1/2029").arg(d.pages[size_t(g.lastPage)].number)));
            // The label "Fine" exists only in the group footer, so finding it on this page proves
            // that lastPage includes the footer, even when the footer moved past the last row.
            const Page& last = d.pages[size_t(g.lastPage)];
            bool ends = false;
            for (const DrawItem& it : last.items)
                ends = ends || it.text == QStringLiteral("Fine");
            EXPECT_TRUE(ends) << "the footer is on the recorded page";
            if (i + 1 < 3)
                EXPECT_EQ(d.groupPages[i + 1].firstPage, g.lastPage + 1);
            pages += g.lastPage - g.firstPage + 1;
        }
        // Together with the check that each group begins right after the one before, this shows
        // that the ranges cover the document without gaps or overlaps.
        EXPECT_EQ(pages, d.pageCount());
    }
}

TEST(ReportLayout, StretchingMemoPushesWhatFollowsAndTotalsReset)
{
    auto p = std::make_unique<MemoryPipeline>(QStringLiteral("main"),
        std::vector<MemoryPipeline::Field>{{QStringLiteral("GRP"), ValueType::Integer}, {QStringLiteral("NOTE"), ValueType::Text},
                                           {QStringLiteral("IMP"), ValueType::Amount}});
    const QString longText = QStringLiteral("Liquidazione della fattura per la fornitura di materiale di cancelleria agli uffici comunali "
                                            "come da determinazione dirigenziale del servizio economato");
    // The amounts separate the two calcs. TotG resets with the group and gives 12,50 and then
    // 0,05; Run has no reset and gives 12,50 and then 12,55. The long note is there to make the
    // memo grow past its 5 mm.
    p->addRow({Value(1), Value(longText), Value(Amount::fromCents(1000))});
    p->addRow({Value(1), Value(QStringLiteral("breve")), Value(Amount::fromCents(250))});
    p->addRow({Value(2), Value(QStringLiteral("altro")), Value(Amount::fromCents(5))});
    const QString t = QStringLiteral(
        "group G break=GRP\n"
        "  band footer height=5\n"
        "    calc TotG x=0 y=0 w=30 h=5 field=IMP reset=G format=currency\n"
        "    calc Run x=40 y=0 w=30 h=5 field=IMP format=currency\n"
        "band detail height=5\n"
        "  memo M x=0 y=0 w=40 h=5 field=NOTE stretch\n"
        "  field Below x=0 y=5 w=40 h=4 expr=\"'sotto'\"\n");
    RunResult r = runText(t, p.get());
    ASSERT_TRUE(r) << r.error.toStdString();
    const Page& pg = r.document->pages.front();
    // firstBelow starts at -1 for "not seen", so the comparison further down fails if the field
    // under the memo was never drawn.
    double lastMemoLine = 0, firstBelow = -1;
    int memoLines = 0;
    QStringList totals;
    for (const DrawItem& it : pg.items) {
        if (it.text == QLatin1String("sotto") && firstBelow < 0) firstBelow = it.rect.top();
        // Each wrapped line is a piece of the long text, which is how it is recognised. The length
        // test is needed because contains is true for an empty text and for stray short ones.
        if (longText.contains(it.text) && it.text.size() > 3) { ++memoLines; lastMemoLine = std::max(lastMemoLine, it.rect.bottom()); }
        if (it.text.startsWith(QChar(0x20AC))) totals << it.text;
    }
    EXPECT_GT(memoLines, 2);
    // The first "sotto" belongs to the row with the long memo and must start below its last line;
    // the 0.01 absorbs floating-point error.
    EXPECT_GE(firstBelow, lastMemoLine - 0.01);
    EXPECT_EQ(totals, (QStringList{QStringLiteral("\u20ac 12,50"), QStringLiteral("\u20ac 12,50"), QStringLiteral("\u20ac 0,05"), QStringLiteral("\u20ac 12,55")}));
}

// A list repeats its values on row after row: each row still shows its own, through a repeat, a
// change, a null and a value back again, whatever the field's format.
TEST(ReportLayout, EachRowShowsItsOwnValueThroughRepeats)
{
    auto p = std::make_unique<MemoryPipeline>(QStringLiteral("main"),
        std::vector<MemoryPipeline::Field>{{QStringLiteral("IMP"), ValueType::Amount}, {QStringLiteral("NOTE"), ValueType::Text}});
    struct Row { Value imp, note; const char* shown; };
    // Row by row: a start, an exact repeat, a change, a null, then two earlier values again. A
    // zero amount and a null hold the same integer inside Value and differ only in type, so
    // anything that compares the number alone would print the null row as 0,00 or the zero as
    // blank. Two formats of one field check that they do not share a text.
    const Row rows[] = {
        {Value(Amount::fromCents(1000)), Value(QStringLiteral("a")), "10,00|\u20ac 10,00|a"},
        {Value(Amount::fromCents(1000)), Value(QStringLiteral("a")), "10,00|\u20ac 10,00|a"},
        {Value(Amount::fromCents(0)), Value(QStringLiteral("b")), "0,00|\u20ac 0,00|b"},
        {Value(), Value(), "||"},
        {Value(Amount::fromCents(0)), Value(QStringLiteral("b")), "0,00|\u20ac 0,00|b"},
        {Value(Amount::fromCents(1000)), Value(QStringLiteral("a")), "10,00|\u20ac 10,00|a"},
    };
    for (const Row& r : rows)
        p->addRow({r.imp, r.note});
    const QString t = QStringLiteral(
        "band detail height=5\n"
        "  field A x=0 y=0 w=30 h=5 field=IMP format=#,0.00\n"
        "  field B x=40 y=0 w=30 h=5 field=IMP format=currency\n"
        "  memo C x=80 y=0 w=30 h=5 field=NOTE\n");
    RunResult r = runText(t, p.get());
    ASSERT_TRUE(r) << r.error.toStdString();
    // Texts are gathered by the band that drew them. The map returns the bands in ascending
    // number, and the loop below pairs them with the rows by position.
    std::map<int, QStringList> byBand;
    for (const DrawItem& it : r.document->pages.front().items)
        if (it.kind == DrawItem::Text) byBand[it.band] << it.text;
    std::vector<int> bands;
    for (const auto& [band, texts] : byBand)
        bands.push_back(band);
    // The count has to match before rows[i] is indexed. A band enters the map only through a text
    // item, so the null row must leave one as well.
    ASSERT_EQ(bands.size(), std::size(rows));
    for (size_t i = 0; i < bands.size(); ++i) {
        QStringList texts = byBand[bands[i]];
        while (texts.size() < 3) texts << QString(); // a null draws nothing
        EXPECT_EQ(texts.join(QLatin1Char('|')).toStdString(), std::string(rows[i].shown)) << "row " << i + 1;
    }
}

// A wrapped text breaks at its words, greedily, each line measured as shaped: a line takes the next
// word while it fits its box, a word wider than the box (first or after a break) is cut into pieces
// that fit. The lines are
// those, whether the text fits at once, wraps, has several paragraphs or one long word.
TEST(ReportLayout, WrappedTextsBreakAtTheirWordsAndEachLineFitsItsBox)
{
    struct Case { const char* text; double width; };
    // The set covers a text that fits at once, plain wrapping, runs of spaces with a line break, a
    // single word wider than the box, such a word after a normal one, and very wide letters mixed
    // with very narrow ones.
    const Case cases[] = {
        {"breve", 40},
        {"Fornitura di materiale di cancelleria", 80},
        {"Liquidazione della fattura per la fornitura di materiale di cancelleria agli uffici comunali", 40},
        {"Lavori   di  manutenzione\nstraordinaria delle strade comunali e dei marciapiedi del centro", 30},
        {"Precipitevolissimevolmente", 12},
        {"Comune di Precipitevolissimevolmente", 14},
        {"WWWWWWWW MMMMMMMM WWWWWWWW iiiiiiii llllllll WWWWWWWW", 25},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(text.toStdString());
        auto p = std::make_unique<MemoryPipeline>(QStringLiteral("main"), std::vector<MemoryPipeline::Field>{{QStringLiteral("NOTE"), ValueType::Text}});
        p->addRow({Value(text)});
        RunResult r = runText(QStringLiteral("band detail height=5\n  memo M x=0 y=0 w=%1 h=5 field=NOTE stretch\n").arg(c.width), p.get());
        ASSERT_TRUE(r) << r.error.toStdString();
        const Document& d = *r.document;
        QStringList lines;
        int font = 0;
        for (const DrawItem& it : d.pages.front().items)
            if (it.kind == DrawItem::Text) {
                lines << it.text;
                // The font is taken from the drawn item, so the expected lines are measured with
                // the font the layout really used.
                font = it.font;
            }
        // the greedy breaking, every candidate line shaped
        const FontMeasure m(d.fonts.at(size_t(font)));
        const double avail = c.width - 0.4;
        // The 0.4 taken off the width and the 2 % added to the text have to equal the layout's own
        // allowances, or the expected breaks drift from the real ones. In a box of 40 the limit is
        // 39.6, so a text measuring 39 counts as 39.78 and no longer fits.
        const auto fits = [&](const QString& t) { return m.width(t) * 1.02 <= avail; };
        QStringList expected;
        // Each paragraph is wrapped by itself. Skipping empty parts reduces "Lavori   di" to two
        // words joined by one space.
        for (const QString& para : text.split(QLatin1Char('\n'))) {
            QString line;
            for (const QString& w : para.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString cand = line.isEmpty() ? w : line + QLatin1Char(' ') + w;
                if (!line.isEmpty() && !fits(cand)) {
                    expected << line;
                    line = w;
                } else {
                    line = cand;
                }
                // Cuts a word that is too wide by itself. k walks down from one letter short of
                // the whole to the longest piece that fits, but stops at 1, so each turn removes
                // at least one letter and the loop ends. If k stopped at 10 in a word of 26
                // letters, 16 would remain in line, and what is left at the end can still take the
                // next word.
                while (!fits(line) && line.size() > 1) {
                    int k = int(line.size()) - 1;
                    while (k > 1 && !fits(line.left(k))) --k;
                    expected << line.left(k);
                    line = line.mid(k);
                }
            }
            // The last line of a paragraph is still pending here, since the loop stores a line
            // only when something pushes it out.
            expected << line;
        }
        EXPECT_EQ(lines, expected);
        // A single letter is exempt because it cannot be cut any further, however narrow the box.
        for (const QString& l : lines)
            EXPECT_TRUE(l.size() == 1 || fits(l)) << l.toStdString();
        EXPECT_GT(lines.size(), 0);
    }
}

TEST(ReportLayout, EmptyDataSetIsReportedAndLongTextsAreNotCut)
{
    auto p = rows(0);
    RunResult r = runText(QStringLiteral("band detail height=5\n  field x=0 y=0 w=20 h=5 field=DES\n"), p.get());
    // No rows counts as a successful run with the empty flag set, not as an error, so callers have
    // to look at the flag separately.
    ASSERT_TRUE(r);
    EXPECT_TRUE(r.empty);

    auto q = std::make_unique<MemoryPipeline>(QStringLiteral("main"), std::vector<MemoryPipeline::Field>{{QStringLiteral("DES"), ValueType::Text}});
    q->addRow({Value(QStringLiteral("Consorzio intercomunale per la gestione dei servizi sociali della valle"))});
    RunResult s = runText(QStringLiteral("band detail height=5\n  field x=0 y=0 w=40 h=5 field=DES\n"), q.get());
    ASSERT_TRUE(s);
    const DrawItem& it = s.document->pages.front().items.front();
    // A one-line field first shrinks its font and only then shortens the text, so both signs are
    // expected on this item.
    EXPECT_LT(it.fontScale, 1.0);
    EXPECT_TRUE(it.text.endsWith(QChar(0x2026))); // too long even at 70 %: it ends with an ellipsis, visibly
}

TEST(ReportPipelines, ClientDataSetFeedsTheReport)
{
    TDataSet ds;
    ds.addField(QStringLiteral("DES"), FieldType::Text, 40);
    ds.addField(QStringLiteral("IMP"), FieldType::Amount);
    ds.addField(QStringLiteral("DTA"), FieldType::Date);
    ds.open();
    for (int i = 1; i <= 3; ++i) {
        ds.insert();
        ds.fieldByName(QStringLiteral("DES"))->setAsString(QStringLiteral("voce %1").arg(i));
        // The three amounts are 10,01, 20,02 and 30,03, so the summary must come to 60,06. That
        // calc names the field "imp" in lower case, which also checks that the case of a field
        // name does not matter.
        ds.fieldByName(QStringLiteral("IMP"))->setAsAmount(Amount::fromCents(i * 1001));
        ds.fieldByName(QStringLiteral("DTA"))->setAsDate(QDate(2024, 12, 31));
        ds.post();
    }
    // The pipeline works on the data set through this pointer, so ds is declared first and
    // outlives it.
    DataSetPipeline pipe(QStringLiteral("main"), &ds);
    RunResult r = runText(QStringLiteral("band detail height=5\n  field x=0 y=0 w=20 h=5 field=DES\n  field x=20 y=0 w=20 h=5 field=DTA format=dd/mm/yyyy\n"
                                         "band summary height=5\n  calc x=0 y=0 w=30 h=5 field=imp format=currency\n"), &pipe);
    ASSERT_TRUE(r) << r.error.toStdString();
    const QString text = r.document->plainText();
    EXPECT_TRUE(text.contains(QStringLiteral("voce 3 31/12/2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("\u20ac 60,06")));
}

// The pipeline reads what the data set holds as it stands; each value must be the one its field gives,
// for every kind of column, null or not, calculated, and on a record being edited.
TEST(ReportPipelines, AValueReadFromTheStoredRowIsTheFieldsOwn)
{
    TDataSet ds;
    ds.addField(QStringLiteral("NUM"), FieldType::Integer);
    ds.addField(QStringLiteral("IMP"), FieldType::Amount);
    ds.addField(QStringLiteral("DTA"), FieldType::Date);
    ds.addField(QStringLiteral("QTA"), FieldType::Number);
    ds.addField(QStringLiteral("DES"), FieldType::Text, 40);
    ds.addCalcField(QStringLiteral("DOPPIO"), FieldType::Amount);
    // DOPPIO is twice IMP and is left unset when IMP is null, so the all-null row has a null
    // calculated field too.
    ds.setOnCalcFields([](TDataSet& d) {
        if (!d.fieldByName(QStringLiteral("IMP"))->isNull())
            d.fieldByName(QStringLiteral("DOPPIO"))->setAsAmount(d.fieldByName(QStringLiteral("IMP"))->asAmount() + d.fieldByName(QStringLiteral("IMP"))->asAmount());
    });
    ds.open();
    for (int i = 0; i < 3; ++i) {
        ds.insert();
        if (i != 1) { // the second row is all nulls
            // Negative numbers, a leap day and a true zero make mistakes visible. The first row
            // has -7, -10,01, 29/02/2024 and a quantity of 0 that must not pass for null; the
            // third has -5, -30,03, 02/03/2024 and 5.
            ds.fieldByName(QStringLiteral("NUM"))->setAsInteger(-7 + i);
            ds.fieldByName(QStringLiteral("IMP"))->setAsAmount(Amount::fromCents(-1001 * (i + 1)));
            ds.fieldByName(QStringLiteral("DTA"))->setAsDate(QDate(2024, 2, 29).addDays(i));
            ds.fieldByName(QStringLiteral("QTA"))->setAsFloat(2.5 * i);
            ds.fieldByName(QStringLiteral("DES"))->setAsString(QStringLiteral("voce %1").arg(i));
        }
        ds.post();
    }
    DataSetPipeline pipe(QStringLiteral("main"), &ds);
    // The reference value is read through the field itself. Null is tested first because it must
    // give a null Value whatever the column's type, and text columns fall to the default branch.
    const auto expected = [&](int i) {
        const TField* f = ds.fieldAt(i);
        if (f->isNull())
            return Value();
        switch (f->dataType()) {
        case FieldType::Integer: return Value(std::int64_t(f->asInteger()));
        case FieldType::Amount: return Value(f->asAmount());
        case FieldType::Date: return Value(f->asDate());
        case FieldType::Number: return Value(f->asFloat());
        default: return Value(f->asString());
        }
    };
    const auto check = [&](const char* where) {
        for (int i = 0; i < ds.fieldCount(); ++i) {
            SCOPED_TRACE(std::string(where) + " " + ds.fieldAt(i)->fieldName().toStdString());
            // The type is compared as well as the text, since an integer 5 and the text "5" would
            // print alike. The pipeline is not told which row to read: it has to follow the data
            // set's current record.
            const Value want = expected(i), got = pipe.value(i);
            EXPECT_EQ(got.type(), want.type());
            EXPECT_EQ(got.toText(), want.toText());
        }
    };
    for (ds.first(); !ds.eof(); ds.next())
        check("stored row");
    ds.first();
    // The changes are not posted, so the pipeline must return the values being edited rather than
    // those of the stored row.
    ds.edit();
    ds.fieldByName(QStringLiteral("IMP"))->setAsAmount(Amount::fromCents(5));
    ds.fieldByName(QStringLiteral("DES"))->setAsString(QStringLiteral("cambiata"));
    check("record being edited");
    // Index 4 is DES, by the order of the addField calls. The fixed text is needed because check
    // would also pass if both sides still gave the old one.
    EXPECT_EQ(pipe.value(4).toText(), QStringLiteral("cambiata"));
}

TEST(ReportPipelines, LanguageVersionsPrintOneVersionNeverTheJoinedText)
{
    // The character that joins the language versions in one text; 0x2021 is 8225 in decimal, the
    // code the query below uses.
    const QChar sep(0x2021);
    TDataSet ds;
    ds.addField(QStringLiteral("DES"), FieldType::Text, 100);  // shown through its data set's language
    ds.addField(QStringLiteral("NOTE"), FieldType::Text, 100); // no display rule: the first version
    ds.open();
    ds.fieldByName(QStringLiteral("DES"))->setOnGetText([](const TField& f) { return DisplayVersion(f.asString(), QStringLiteral("0S1S----1")); });
    // Three situations: a second version that must be shown, a second version left empty, where
    // the first is shown instead, and a text without separators, which passes unchanged.
    const QStringList des = {QStringLiteral("Entrate tributarie") + sep + QStringLiteral("Steuereinnahmen") + sep + sep,
                             QStringLiteral("Solo italiano") + sep + sep + sep, QStringLiteral("semplice")};
    for (const QString& d : des) {
        ds.insert();
        ds.fieldByName(QStringLiteral("DES"))->setAsString(d);
        ds.fieldByName(QStringLiteral("NOTE"))->setAsString(QStringLiteral("Nota") + sep + QStringLiteral("Notiz"));
        ds.post();
    }
    DataSetPipeline pipe(QStringLiteral("main"), &ds);
    RunResult r = runText(QStringLiteral("band detail height=5\n  field x=0 y=0 w=60 h=5 field=DES\n  field x=60 y=0 w=40 h=5 field=NOTE\n"), &pipe);
    ASSERT_TRUE(r) << r.error.toStdString();
    const QString text = r.document->plainText();
    EXPECT_FALSE(text.contains(sep)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Steuereinnahmen"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Entrate tributarie")));
    EXPECT_TRUE(text.contains(QStringLiteral("Solo italiano"))) << "kept in one language: that text in German too";
    EXPECT_TRUE(text.contains(QStringLiteral("semplice")));
    // NOTE has no display handler, so the pipeline itself must reduce it to the first version.
    EXPECT_TRUE(text.contains(QStringLiteral("Nota")) && !text.contains(QStringLiteral("Notiz")));

    // the rows of a query alike
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pipeline-versions"));
    {
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The joined text is built inside the query, so it arrives as a plain result column with
        // no field handler to choose a version.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT 'Titolo' || char(8225) || 'Titel' AS DES")));
        std::unique_ptr<MemoryPipeline> rows = pipelineFromQuery(QStringLiteral("main"), q);
        RunResult m = runText(QStringLiteral("band detail height=5\n  field x=0 y=0 w=60 h=5 field=DES\n"), rows.get());
        ASSERT_TRUE(m) << m.error.toStdString();
        EXPECT_TRUE(m.document->plainText().contains(QStringLiteral("Titolo")));
        EXPECT_FALSE(m.document->plainText().contains(sep));
    }
    db.close();
    // Qt requires that no query and no QSqlDatabase copy still use a connection when it is
    // removed. The inner block has ended q by now, and this assignment drops the last handle.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("pipeline-versions"));
}

} // namespace
