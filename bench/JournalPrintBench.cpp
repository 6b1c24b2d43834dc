// The journal of the economic accounting (GIORNPRINOT) of a year of 20,000 entries of two lines each,
// as the user gets it through the form: the server builds the session's view of the year's lines, the
// form reads it in number order and the report is written to a PDF file. Beside it the bare statement
// that reads the same entries with their lines, phases and accounts to the end on the same
// connection. The time is the journal's; the counters: bare_ms and ratio (journal / bare), the pages
// printed. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "bench/BenchBody.h"
#include "bench/FormPrintBench.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "database/economic/journal/JournalDatabase.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "economic/FrmStampaGiornPrimaNota.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Entries = 20000; // --size
constexpr int Year = 2034; // a year the demo leaves alone
constexpr qint64 FirstEntry = 9700001;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBare = S("SELECT p.ESER, p.NUMREG, p.DATAREG, f.DESFASEBILFIN, r.NUMELEM, r.MASTRODARE, r.CONTODARE, r.IMPORTODARE, "
                        "r.MASTROAVERE, r.CONTOAVERE, r.IMPORTOAVERE, c.DESCONTO FROM CEPRIMANOTA p "
                        "JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = p.IDPRIMANOTA LEFT JOIN CEFASIBILFIN f ON f.IDFASEBILFIN = p.IDFASEBILFIN "
                        "LEFT JOIN CFCONTICONTABECONOMICA c ON c.MASTRO = COALESCE(r.MASTRODARE, r.MASTROAVERE) "
                        "AND c.CONTO = COALESCE(r.CONTODARE, r.CONTOAVERE) WHERE p.ESER = ? ORDER BY p.NUMREG, r.NUMELEM");

struct Journal20k : bench::ConnectedBody {
    TCVOraQuery options{&session, S("SELECT * FROM CFOPZIONI")};
    print::DataSetOptionSource source{&options};
    QTemporaryDir dir;
    int pages = 0;

    Journal20k()
    {
        bench::ConnectPrints(&session, &proc, source);
        options.open();
        QSqlDatabase db = body.connection();
        db.transaction();
        QSqlQuery head(db), line(db);
        head.prepare(S("INSERT INTO CEPRIMANOTA (IDPRIMANOTA, ESER, NUMREG, DATAREG, IDFASEBILFIN, FLTIPOREG, TMSLOCK) VALUES (?, ?, ?, ?, 11, '0', 'x')"));
        line.prepare(S("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTRODARE, CONTODARE, IMPORTODARE, MASTROAVERE, "
                       "CONTOAVERE, IMPORTOAVERE, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'x')"));
        for (int n = 1; n <= Entries; ++n) {
            const QString date = S("%1-%2-%3").arg(Year).arg(1 + (n - 1) * 12 / Entries, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
            for (const QVariant& v : QVariantList{FirstEntry + n, Year, n, date})
                head.addBindValue(v);
            head.exec();
            const qint64 cents = 100 + n;
            for (int side = 0; side < 2; ++side) {
                for (const QVariant& v : QVariantList{(FirstEntry + n) * 2 + side, FirstEntry + n, side + 1, side ? QVariant() : QVariant(S("E1")),
                                                      side ? QVariant() : QVariant(S("10")), side ? 0 : cents, side ? QVariant(S("RATP")) : QVariant(),
                                                      side ? QVariant(S("100")) : QVariant(), side ? cents : 0})
                    line.addBindValue(v);
                line.exec();
            }
        }
        db.commit();
        bench::Exec(db, S("ANALYZE"));
    }

    // The form's run: the journal of the whole year written to the file.
    bool run(const QString& pdf)
    {
        economic::TFormStampaGiornPrimaNota form;
        return bench::ProposedPrintToPdf(form, S("Giornale della Prima Nota"), pdf, &pages);
    }
    void bare() { bench::ReadRows(body.connection(), kBare, {Year}); }
};

// Made once and kept to the end: its widgets must not outlive the application.
Journal20k& journal()
{
    static Journal20k* j = new Journal20k;
    return *j;
}

void BM_EconomicJournalToPdf(benchmark::State& state)
{
    Journal20k& j = journal();
    const QString pdf = j.dir.filePath(S("giornale.pdf"));
    bench::TimePrintToPdf(state, pdf, [&] { return j.run(pdf); }, [&] { j.bare(); });
    state.counters["entries"] = Entries;
    state.counters["pages"] = j.pages;
}
BENCHMARK(BM_EconomicJournalToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterEconomicJournalDatabase();
    return bench::RunBenchmarks(argc, argv, Entries);
}
