// The print-time totals of the annual budget statements, computed by their templates: the general
// summary table's surplus or deficit and complete totals, the differential results' second
// difference and the side of the net balance, the columns 10 and 11 of the general summary of
// expenditure, and the revenue and expenditure grand totals with the surplus or deficit; in the
// Italian, German and bilingual layouts alike.

#include "corvan_paths.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace corvan;
using namespace corvan::report;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Each folder holds one layout of the same templates under the same file names. A test puts the
// folder name straight into the path, so these spellings must match the directories on disk, the
// space in the last one included.
const QStringList kFolders{L("Report"), L("Report__1"), L("Report Bilingue")};

// Amounts are given as whole cents so that no binary fraction enters the expected totals: 12345
// here prints as "123,45".
Value Cents(qint64 c) { return Value(Amount::fromCents(c)); }

using Rows = std::vector<std::vector<Value>>;

// A data set of the columns and rows; as in a bilingual body, each description DES... comes with its
// Italian and German versions DES...__0 and DES...__1 (here the same text).
std::unique_ptr<MemoryPipeline> WithVersions(const char* name, std::vector<MemoryPipeline::Field> f, Rows rows)
{
    // The count is taken before the loop because the loop appends to f. The added names, such as
    // DESTIT__0, start with DES too, so a loop up to the growing size would give versions to the
    // versions and never end.
    const size_t columns = f.size();
    for (size_t i = 0; i < columns; ++i)
        if (f[i].name.startsWith(QLatin1String("DES")))
            for (const char* version : {"__0", "__1"}) {
                // A field and its cell in each row are appended in the same step, which keeps cell
                // n under field n. The fields ID, DESTIT become ID, DESTIT, DESTIT__0, DESTIT__1,
                // and the original positions do not move. A row must already have a cell for each
                // original column, since r[i] is not checked.
                f.push_back({f[i].name + L(version), ValueType::Text});
                for (auto& r : rows)
                    r.push_back(r[i]);
            }
    // The pipeline is built after the loop because it must receive the field list with the
    // versions already in it.
    auto p = std::make_unique<MemoryPipeline>(L(name), f);
    for (auto& r : rows)
        p->addRow(std::move(r));
    return p;
}

// The column type is derived from the name alone, not from the cells: SUM..., IMP..., FPREV and
// CAPITALE are amounts, and the rest is text. DIFF and SALDONETTO are therefore declared as text
// although their rows carry amounts. A test that needs other amount columns builds its field list
// itself and calls WithVersions.
std::unique_ptr<MemoryPipeline> Pipe(const char* name, const QStringList& fields, const Rows& rows)
{
    std::vector<MemoryPipeline::Field> f;
    for (const QString& n : fields)
        f.push_back({n, n.startsWith(QLatin1String("SUM")) || n.startsWith(QLatin1String("IMP")) || n == QLatin1String("FPREV") ||
                                n == QLatin1String("CAPITALE")
                            ? ValueType::Amount
                            : ValueType::Text});
    return WithVersions(name, f, rows);
}

// Runs a template of a folder on the pipelines and gives, for each named component, what it printed
// ("name=text" with its amount as "1.234,56"); a hidden component prints nothing.
QHash<QString, QStringList> Printed(const QString& folder, const char* file, const std::vector<MemoryPipeline*>& pipes,
                                const QStringList& names, const std::function<void(ReportDefinition&)>& dress = {})
{
    // The report is loaded anew on each call, so the rewriting of its components below does not
    // carry over to the next case.
    TemplateResult t = loadTemplate(CorvanPath(CORVAN_SOURCE_DIR, "/reports/") + folder + QLatin1Char('/') + L(file));
    EXPECT_TRUE(t) << t.error.toStdString();
    QHash<QString, QStringList> out;
    // A failed load is reported by EXPECT and then left with an empty result, because the ASSERT
    // macros of GoogleTest cannot be used in a function that returns a value. The caller's
    // comparisons then fail as well.
    if (!t)
        return out;
    for (const QString& n : names) {
        Component* c = t.report->component(n);
        EXPECT_TRUE(c) << n.toStdString() << " in " << file;
        if (!c)
            continue;
        // What the component computes is kept as it is: its own expression if it has one,
        // otherwise the field it is bound to. The test thus measures the template's calculation
        // and replaces just the way it is printed.
        const QString value = c->expr.isEmpty() ? c->field : c->expr;
        c->field.clear();
        // A component ppA with expression X becomes 'ppA=' & format(X, 'amount'), so 5000 cents
        // print as "ppA=50,00" and the text can be found again among the drawn items. The
        // two-argument form of arg replaces both places in one pass, so a percent sign inside the
        // template's expression is not taken for a placeholder.
        c->expr = QStringLiteral("'%1=' & format(%2, 'amount')").arg(n, value);
        c->format.clear();
        c->shrinkToFit = false;
        // The name in front makes the text longer than the amount the component was sized for. The
        // width is enlarged and shrinking switched off so that the box fits the whole
        // "name=amount".
        c->rect.setWidth(200);
    }
    // The caller's changes come after the rewriting and before the runner takes the report, so
    // they act on the components in their final form.
    if (dress)
        dress(*t.report);
    ReportRunner runner(t.report);
    // the form's values: the year of the page headers, the capital quotas
    auto params = Pipe("ppParametri", {L("ESER"), L("CAPITALE")}, {{Value(L("2035")), Cents(0)}});
    // This default goes in before the caller's pipelines. A test that passes its own ppParametri,
    // as the differential results do for the capital quotas, has it set afterwards and used
    // instead. The runner is handed plain pointers, so the owners must outlive run().
    runner.setPipeline(params.get());
    for (MemoryPipeline* p : pipes)
        runner.setPipeline(p);
    const RunResult r = runner.run();
    EXPECT_TRUE(r) << r.error.toStdString();
    if (!r)
        return out;
    for (const Page& p : r.document->pages)
        for (const DrawItem& it : p.items) {
            // Other texts of the page may contain an equals sign, so the part before it must also
            // be one of the requested names. A component printed several times adds one entry per
            // printing, in page order; comparing with a list of one text therefore also proves
            // that it was printed once.
            const qsizetype eq = it.text.indexOf(QLatin1Char('='));
            if (it.kind == DrawItem::Text && eq > 0 && names.contains(it.text.left(eq)))
                out[it.text.left(eq)] << it.text.mid(eq + 1);
        }
    return out;
}

// The smaller side is filled up to the larger. With E 900,00, fund 50,00 and S 1.000,00, revenue
// comes to 950,00, the surplus is 50,00 and both complete totals are 1.000,00. With S 800,00 the
// deficit is 950,00 - 800,00 = 150,00 and both totals are 950,00. The last two cases balance
// exactly, with the fund and without it.
TEST(BilPrevTemplates, GeneralSummaryTableBalancesWithSurplusOrDeficit)
{
    const struct {
        qint64 e, f, s;
        const char *surplus, *deficit, *revenue, *expenditure;
    } cases[] = {
        {90000, 5000, 100000, "50,00", "0,00", "1.000,00", "1.000,00"},
        {90000, 5000, 80000, "0,00", "150,00", "950,00", "950,00"},
        {90000, 5000, 95000, "0,00", "0,00", "950,00", "950,00"},
        {90000, 0, 90000, "0,00", "0,00", "900,00", "900,00"},
    };
    const QStringList names{L("ppA"), L("ppD"), L("ppComplE"), L("ppComplS")};
    for (const QString& folder : kFolders)
        for (const auto& k : cases) {
            SCOPED_TRACE((folder + QStringLiteral(" E=%1 F=%2 S=%3").arg(k.e).arg(k.f).arg(k.s)).toStdString());
            // E and S split over two blocks and two rows, to see the sums taken over all
            auto rows = Pipe("DBReport", {L("ESERE"), L("BLOCCOE"), L("CODTITE"), L("DESTITE"), L("SUMPREV1E"), L("CODTITS"), L("DESTITS"), L("SUMPREV1S")},
                             {{Value(2035), Value(L("1")), Value(L("1")), Value(L("Entrate tributarie")), Cents(k.e - 10000), Value(L("1")),
                               Value(L("Spese correnti")), Cents(k.s - 2000)},
                              {Value(2035), Value(L("2")), Value(L("5")), Value(L("Prestiti")), Cents(10000), Value(L("3")),
                               Value(L("Rimborso")), Cents(2000)}});
            // The fund is a data set of its own, not a row of the revenue. It must still enter the
            // revenue total: in the third case 900,00 + 50,00 matches the expenditure of 950,00.
            auto fund = Pipe("ppDBFPV", {L("ESER"), L("FPREV")}, {{Value(2035), Cents(k.f)}});
            const auto got = Printed(folder, "RptQdRias.rtm", {rows.get(), fund.get()}, names);
            // A missing surplus or deficit is expected as a printed "0,00", not as a hidden
            // component, so the list has one entry in all cases.
            EXPECT_EQ(got.value(L("ppA")), QStringList{L(k.surplus)});
            EXPECT_EQ(got.value(L("ppD")), QStringList{L(k.deficit)});
            EXPECT_EQ(got.value(L("ppComplE")), QStringList{L(k.revenue)});
            EXPECT_EQ(got.value(L("ppComplS")), QStringList{L(k.expenditure)});
        }
}

// The second difference is the first less the capital quotas: 500,00 - 120,00 = 380,00, and -30,00
// - 10,00 = -40,00 keeps its sign. The net balance appears on one side and without sign: -100,00
// prints as "100,00" in ppSaldoNettoN, while 250,00 and also zero go to ppSaldoNettoP. A null
// pointer in the table means that the side prints nothing.
TEST(BilPrevTemplates, DifferentialResultsTakeTheCapitalQuotasAndPlaceTheNetBalance)
{
    const struct {
        qint64 diff, capital, balance;
        const char *second, *finance, *employ;
    } cases[] = {
        {50000, 12000, -10000, "380,00", "100,00", nullptr},
        {50000, 0, 25000, "500,00", nullptr, "250,00"},
        {-3000, 1000, 0, "-40,00", nullptr, "0,00"},
    };
    const QStringList names{L("ppDifferenza"), L("ppSaldoNettoN"), L("ppSaldoNettoP")};
    for (const QString& folder : kFolders)
        for (const auto& k : cases) {
            SCOPED_TRACE((folder + QStringLiteral(" saldo %1").arg(k.balance)).toStdString());
            auto rows = Pipe("DBReport", {L("ID"), L("ENTRATETIT"), L("SPESECORR"), L("DIFF"), L("ENTRATEFIN"), L("SPESEFIN"), L("SALDONETTO")},
                             {{Value(2035), Cents(0), Cents(0), Cents(k.diff), Cents(0), Cents(0), Cents(k.balance)}});
            // The capital quotas reach the template as a form parameter, not as a column of the
            // data set, so this pipeline has to take the place of the zero one that Printed sets.
            auto params = Pipe("ppParametri", {L("ESER"), L("CAPITALE")}, {{Value(L("2035")), Cents(k.capital)}});
            const auto got = Printed(folder, "RptRisDiff.rtm", {rows.get(), params.get()}, names);
            EXPECT_EQ(got.value(L("ppDifferenza")), QStringList{L(k.second)});
            // A hidden component leaves no key in the result, and value() then gives an empty
            // list, which is what the null case is compared with.
            EXPECT_EQ(got.value(L("ppSaldoNettoN")), k.finance ? QStringList{L(k.finance)} : QStringList());
            EXPECT_EQ(got.value(L("ppSaldoNettoP")), k.employ ? QStringList{L(k.employ)} : QStringList());
        }
}

TEST(BilPrevTemplates, ServiceEightOfTitleOnePrintsColumnsTenAndEleven)
{
    QStringList fields{L("ID"), L("ESER"), L("CODTIT"), L("DESTIT"), L("CODCAT"), L("DESCAT"), L("CODSER"), L("DESSER"), L("TOT")};
    const char* const numbers[] = {"UNO", "DUE", "TRE", "QUATTRO", "CINQUE", "SEI", "SETTE", "OTTO", "NOVE", "DIECI", "UNDICI", "DODICI"};
    // Each number is followed by its description, giving nine leading columns and then twelve
    // pairs. The row function below fills its cells by position and must keep the same order.
    for (const char* n : numbers)
        fields << L(n) << L("DES") + L(n);
    auto row = [&](const char* service, qint64 ten, qint64 eleven) {
        std::vector<Value> r{Value(1), Value(2035), Value(L("1")), Value(L("Correnti")), Value(L("01")), Value(L("Amministrazione")),
                             Value(L(service)), Value(L("Servizio ") + L(service)), Cents(ten + eleven)};
        for (int i = 0; i < 12; ++i) {
            // The index counts from zero, so 9 is column DIECI and 10 is UNDICI. The other ten
            // amounts stay zero, and TOT is the sum of the two.
            r.push_back(Cents(i == 9 ? ten : i == 10 ? eleven : 0));
            r.push_back(Value(L("Intervento %1").arg(i + 1)));
        }
        return r;
    };
    for (const QString& folder : kFolders) {
        SCOPED_TRACE(folder.toStdString());
        // amounts are read as such by the template: the pipeline's amount columns
        std::vector<MemoryPipeline::Field> f;
        // Pipe cannot be used here: its rule on names would declare TOT and the columns UNO to
        // DODICI as text. The types are therefore set by hand, with the DES... columns left as
        // text.
        for (const QString& n : fields)
            f.push_back({n, n == L("TOT") || std::find_if(std::begin(numbers), std::end(numbers), [&](const char* x) { return n == L(x); }) !=
                                                        std::end(numbers)
                                ? ValueType::Amount
                                : ValueType::Text});
        // Service 07 carries amounts in the same two columns, so the test fails if the template
        // prints them for it: "7,00" would then stand in the list beside "10,00".
        auto rows = WithVersions("DBReport", f, {row("07", 700, 800), row("08", 1000, 1100)});
        const auto got = Printed(folder, "RptRiepGenS1.rtm", {rows.get()}, {L("ppCrediti"), L("ppRiserva")});
        EXPECT_EQ(got.value(L("ppCrediti")), QStringList{L("10,00")}) << "only service 08 prints column 10";
        EXPECT_EQ(got.value(L("ppRiserva")), QStringList{L("11,00")});
    }
}

// The two titles give 100,00 + 200,00 = 300,00. A surplus of 50,00 makes the revenue total 350,00,
// and a deficit of 25,00 makes the expenditure total 325,00. The value -1 is no amount: it marks
// the cases in which the surplus or deficit data set has no row, and the total must still print.
TEST(BilPrevTemplates, GrandTotalsAddTheSurplusAndTheDeficit)
{
    const struct {
        const char *file, *total;
        bool revenue;
        qint64 surplus;
        const char* expected;
    } cases[] = {
        {"RptBilPrevE.rtm", "ppTot5", true, 5000, "350,00"},
        {"RptBilPrevE.rtm", "ppTot5", true, -1, "300,00"},
        {"RptBilPrevS.rtm", "ppTotD5", false, 2500, "325,00"},
        {"RptBilPrevS.rtm", "ppTotD5", false, -1, "300,00"},
    };
    for (const QString& folder : kFolders)
        for (const auto& k : cases) {
            SCOPED_TRACE((folder + QLatin1Char(' ') + L(k.file) + QStringLiteral(" %1").arg(k.surplus)).toStdString());
            // The revenue and expenditure templates read different detail columns, a resource on
            // one side, service and intervention codes on the other. The amount columns that
            // follow are the same for both.
            const QStringList rowFields = k.revenue ? QStringList{L("ESER"), L("UEB"), L("CODTIT"), L("DESTIT"), L("SERVCONTOTERZI"), L("CODCAT"),
                                                                   L("DESCAT"), L("DESRISORSA"), L("NOTE")}
                                                    : QStringList{L("ESER"), L("UEB"), L("CODTIT"), L("DESTIT"), L("SERVCONTOTERZI"), L("CODCAT"),
                                                                  L("DESCAT"), L("CODSER"), L("DESSER"), L("DESINT"), L("NOTE")};
            std::vector<MemoryPipeline::Field> f;
            for (const QString& n : rowFields)
                f.push_back({n, ValueType::Text});
            for (const char* a : {"ESERCHIUSO", "ESERCORSO", "VARAUM", "VARDIM", "PREV1"})
                f.push_back({L(a), ValueType::Amount});
            Rows unitRows;
            // One unit per title, with PREV1, the last of the five amounts, at 10000 * t cents.
            // The remaining texts are all "x", so both rows share one year and one category, and
            // ESER agrees with the "x" in the title totals below.
            for (int t = 1; t <= 2; ++t) {
                std::vector<Value> r;
                for (const QString& n : rowFields)
                    r.push_back(n == L("CODTIT") ? Value(QString::number(t)) : n == L("SERVCONTOTERZI") ? Value(L("N")) : Value(L("x")));
                for (int i = 0; i < 5; ++i)
                    r.push_back(Cents(i == 4 ? 10000 * t : 0));
                unitRows.push_back(r);
            }
            auto rows = WithVersions("DBReport", f, unitRows);
            // These totals repeat the unit rows title by title, 100,00 and 200,00. A change to one
            // set of figures needs the same change in the other, or the two sources of the
            // statement disagree.
            auto titles = Pipe("DBDettaglioTit", {L("ESER"), L("CODTIT"), L("SUMESERCHIUSO"), L("SUMESERCORSO"), L("SUMVARAUM"), L("SUMVARDIM"), L("SUMPREV1")},
                               {{Value(L("x")), Value(L("1")), Cents(0), Cents(0), Cents(0), Cents(0), Cents(10000)},
                                {Value(L("x")), Value(L("2")), Cents(0), Cents(0), Cents(0), Cents(0), Cents(20000)}});
            auto cats = Pipe("DBDettaglioCat", {L("ESER"), L("CODTIT"), L("CODCAT"), L("SUMESERCHIUSO"), L("SUMESERCORSO"), L("SUMVARAUM"), L("SUMVARDIM"), L("SUMPREV1")}, {});
            auto rowsAv = Pipe("DBAvDisav", {L("DESTIPOAVDISAV"), L("IMPORTOCHIUSO"), L("IMPORTOCORSO"), L("AUMENTO"), L("DIMINUZIONE"), L("IMPORTO")}, {});
            Rows tot;
            // Without a surplus or deficit the data set stays empty instead of holding a zero row,
            // which is the harder case for a sum that refers to it.
            if (k.surplus >= 0)
                tot.push_back({Cents(0), Cents(0), Cents(0), Cents(0), Cents(k.surplus)});
            auto totals = Pipe("ppTotAvDis", {L("SUMIMPORTOCHIUSO"), L("SUMIMPORTOCORSO"), L("SUMAUMENTO"), L("SUMDIMINUZIONE"), L("SUMIMPORTO")}, tot);
            const auto got = Printed(folder, k.file, {rows.get(), titles.get(), cats.get(), rowsAv.get(), totals.get()}, {L(k.total)});
            EXPECT_EQ(got.value(L(k.total)), QStringList{L(k.expected)});
        }
}

} // namespace
