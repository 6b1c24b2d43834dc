// The card print of 1,000 movable assets to PDF, one after the other as the register prints them (the
// server's view, the card's lists on the asset, the template laid out and the PDF written), each asset
// with an origin, a location, a custodian, five instalments, a variation, a policy and a disposal.
// Beside it the bare statements that read the same rows on the same connection. Counters: bare_ms
// and ratio (figure / bare), assets, pages. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "corvan_paths.h"
#include "bench/BenchBody.h"
#include "core/data/CVOraQuery.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMStampeInv.h"
#include "inventory/assets/SchedaBeneMobile.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace corvan;

namespace {

// Sets how many assets the constructor inserts and how many both measured loops go through, so it
// must have its final value before Cards1k is built.
int Assets = 1000; // --size
// Ids are FirstAsset + n with n counted from 1, so the first asset stored is 7000002.
constexpr qint64 FirstAsset = 7000001;

QString S(const char* s) { return QString::fromUtf8(s); }

// Fills the tables once, then lets printAll and bare go over the same asset ids on the same
// connection. The order of the members matters: source points to options, and being declared after
// it is destroyed before it.
struct Cards1k : bench::ConnectedBody {
    corvan::testing::ScriptedResponder boxes;
    TCVOraQuery options { &session, S("SELECT * FROM CFOPZIONI") };
    print::DataSetOptionSource source { &options };
    std::unique_ptr<inventory::TDMInventario> inv;
    std::unique_ptr<inventory::TDMStampeInv> prints;
    QTemporaryDir dir;
    int pages = 0;

    Cards1k()
    {
        // Gives the print code a pointer to a member of this object, which is why the destructor
        // takes it back.
        print::SetPrintOptions(&source);
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        QSqlDatabase db = body.connection();
        // One transaction holds all the inserts, 12 rows for each asset or about 12,000 at the
        // default size; SQLite would otherwise commit after every row.
        db.transaction();
        bench::Exec(db, S("INSERT INTO PITIPIVARIAZ (IDTIPOVARIAZ, DESTIPOVARIAZ) VALUES (7001, 'Rivalutazione')"));
        // Rows that others refer to go in first: street 7002 names toponym 7004, and location 7003
        // names street 7002.
        bench::Exec(db, S("INSERT INTO PITOPONIMI (IDTOPONIMO, DESTOPONIMO) VALUES (7004, 'Via')"));
        bench::Exec(db, S("INSERT INTO PISTRADE (IDSTRADA, IDTOPONIMO, DESSTRADA) VALUES (7002, 7004, 'Roma')"));
        bench::Exec(db, S("INSERT INTO PILOCALIZZAZ (IDLOCALIZZAZ, IDSTRADA, NUMCIVICO) VALUES (7003, 7002, '1')"));
        QSqlQuery first(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"), db);
        // Origins, custodians and policies all share this one existing id; if the table is empty
        // they are bound to null instead.
        const QVariant who = first.next() ? first.value(0) : QVariant();
        // Each statement is prepared once, so the loop over the assets only supplies new values.
        const auto prepared = [&](const char* sql) {
            auto q = std::make_unique<QSqlQuery>(db);
            q->prepare(S(sql));
            return q;
        };
        // The amounts agree with each other: 2 units at 50000 make 100000, the same as the five
        // instalments of 20000 inserted through plan.
        auto asset = prepared("INSERT INTO PIBENIMOBILI (IDBENEMOBILE, PROGRINVENT, CODSTATO, IDTIPOBENE, IDBMCLASSE, QUANTITA, IMPUNITA, IMPTOTALE, "
                              "IMPTOTATTUALE, IMPAMMORT, ANNOINIZIOAMM, PERCPRIMOANNO, DTAPROVEN, DESBENEMOBILE) "
                              "VALUES (?, ?, 'A', 1, 1, 2, 50000, 100000, 100000, 0, 2026, 100, '2026-01-15', ?)");
        auto origin = prepared("INSERT INTO PIBENIMOBPROVEN (IDBENEMOBPROVEN, IDBENEMOBILE, IDCREDDEB, NOTE) VALUES (?, ?, ?, 'Acquisto')");
        auto place = prepared("INSERT INTO PIBENIMOBLOCALIZZ (IDBENEMOBLOCAL, IDBENEMOBILE, IDLOCALIZZAZ, QUANTITA, DTAINIZIO) VALUES (?, ?, 7003, 2, '2026-01-15')");
        auto holder = prepared("INSERT INTO PICONSEGNATARI (IDCONSEGN, IDBENEMOBILE, FLSUBCONSEGN, PERCAPPARTEN, QUANTITA, IDCREDDEB, DTAINIZIO) "
                               "VALUES (?, ?, 'N', 0, 2, ?, '2026-01-15')");
        auto plan = prepared("INSERT INTO PIPIANIAMMORT (IDPIANOAMMORT, IDBENEMOBILE, ANNOAMMORT, IMPAMMORT, FLCONTABIL) VALUES (?, ?, ?, 20000, 'N')");
        auto change = prepared("INSERT INTO PIVARIAZBENI (IDVARIAZBENE, IDBENEMOBILE, IDTIPOVARIAZ, DTAVARIAZ, IMPVARVALORE, IMPVARAMMORT, FLTIPOVARIAZ) "
                               "VALUES (?, ?, 7001, '2026-05-01', 1000, 1000, 'F')");
        auto policy = prepared("INSERT INTO PIASSICURAZ (IDASSICURAZ, IDBENEMOBILE, IDCREDDEB, NUMPOLIZZA, IMPVALASSICUR) VALUES (?, ?, ?, 'P1', 90000)");
        auto out = prepared("INSERT INTO PIBENIMOBCESSAZ (IDBENEMOBCESSAZ, IDBENEMOBILE, QUANTITA, FLTIPO, DTACESSAZ) VALUES (?, ?, 1, 'A', '2026-06-30')");
        for (int n = 1; n <= Assets; ++n) {
            const qint64 a = FirstAsset + n;
            bench::ExecWith(*asset, { a, 700000 + n, S("Bene %1").arg(n) });
            // Tables with one row for each asset reuse the asset's id as their own key, which
            // keeps the keys unique without a counter.
            bench::ExecWith(*origin, { a, a, who });
            bench::ExecWith(*place, { a, a });
            bench::ExecWith(*holder, { a, a, who });
            // Multiplying by 10 leaves room for the year's digit: asset 7000002 gets the keys
            // 70000020 to 70000024, for 2026 to 2030, and the next asset starts at 70000030.
            for (int year = 0; year < 5; ++year)
                bench::ExecWith(*plan, { a * 10 + year, a, 2026 + year });
            bench::ExecWith(*change, { a, a });
            bench::ExecWith(*policy, { a, a, who });
            bench::ExecWith(*out, { a, a });
        }
        bench::CommitAndAnalyse(db);
        // The print code has held this query through source since the top of the constructor; it
        // is opened here, before any card is printed.
        options.open();
        inv = std::make_unique<inventory::TDMInventario>(&session);
        prints = std::make_unique<inventory::TDMStampeInv>(&session);
    }
    // The body runs before the members are destroyed, so the print code lets go of source while it
    // still exists.
    ~Cards1k()
    {
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
    }
    // Returns an empty string when every card was printed and written, otherwise the reason for
    // the first failure, which ends the run. Each card is written to the same scheda.pdf, so the
    // files do not pile up in the temporary folder.
    QString printAll()
    {
        // Starts again from zero, so that the counter gives the pages of one run and not the sum
        // of several.
        pages = 0;
        for (int n = 1; n <= Assets; ++n) {
            const auto doc = inventory::StampaSchedaBeneMobile(inv.get(), prints.get(), QString::number(FirstAsset + n), QLatin1Char('0'), S("Beni Mobili"));
            if (!doc)
                return bench::Refused(S("the card was not printed"), boxes);
            pages += doc->pageCount();
            if (!report::exportPdf(*doc, dir.filePath(S("scheda.pdf"))))
                return S("no PDF");
        }
        return QString();
    }
    // Gives the milliseconds needed to read the assets' rows with eight plain statements, run one
    // asset at a time as the cards are. Preparing them stays outside the timed part, which leaves
    // 8,000 executions at the default size.
    double bare()
    {
        QSqlDatabase db = body.connection();
        // The left joins keep an asset whose class, type or conservation has no match; the inserts
        // above give no IDCONSERVAZ, so an inner join there could lose the row.
        const char* lists[] = { "SELECT * FROM PIBENIMOBILI b LEFT JOIN PIBMCLASSI cl ON cl.IDBMCLASSE = b.IDBMCLASSE LEFT JOIN PITIPIBENE t ON "
                                "t.IDTIPOBENE = b.IDTIPOBENE LEFT JOIN PICONSERVAZ cs ON cs.IDCONSERVAZ = b.IDCONSERVAZ WHERE b.IDBENEMOBILE = ?",
            "SELECT * FROM PIBENIMOBPROVEN WHERE IDBENEMOBILE = ?", "SELECT * FROM PIBENIMOBLOCALIZZ z JOIN PILOCALIZZAZ l ON l.IDLOCALIZZAZ = "
                                                                    "z.IDLOCALIZZAZ LEFT JOIN PISTRADE st ON st.IDSTRADA = l.IDSTRADA WHERE z.IDBENEMOBILE = ?",
            "SELECT * FROM PICONSEGNATARI WHERE IDBENEMOBILE = ?", "SELECT * FROM PIPIANIAMMORT WHERE IDBENEMOBILE = ?",
            "SELECT * FROM PIVARIAZBENI WHERE IDBENEMOBILE = ?", "SELECT * FROM PIASSICURAZ WHERE IDBENEMOBILE = ?",
            "SELECT * FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = ?" };
        std::vector<std::unique_ptr<QSqlQuery>> qs;
        for (const char* sql : lists) {
            qs.push_back(std::make_unique<QSqlQuery>(db));
            qs.back()->prepare(S(sql));
        }
        return bench::TimedMs([&] {
            for (int n = 1; n <= Assets; ++n)
                for (auto& q : qs) {
                    bench::ExecWith(*q, { FirstAsset + n });
                    // The empty loop does the real reading: SQLite produces rows as they are
                    // stepped through, so executing alone would leave most of the work out of the
                    // time.
                    while (q->next()) {
                    }
                }
        });
    }
};

void BM_CardPrints(benchmark::State& state)
{
    // The fixture is obtained before the measurement starts, so filling the tables does not count
    // in the figure.
    auto& r = bench::Kept<Cards1k>();
    bench::RunBesideBaseline(state, { .figure = [&] { return r.printAll(); }, .baseline = [&] { return r.bare(); } });
    // Set after the run, because pages has its value only once printAll has finished.
    state.counters["assets"] = Assets;
    state.counters["pages"] = r.pages;
}
// One iteration already prints the whole set of cards. Manual time reports the time set for the
// iteration, not that of the whole loop.
BENCHMARK(BM_CardPrints)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// No Cards1k exists yet at this point: it is first asked for inside BM_CardPrints.
int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Assets, { db::RegisterMovementsDatabase, db::RegisterInventoryAssetsDatabase });
}
