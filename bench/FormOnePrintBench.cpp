// The register of demanial real estate at a date over 20,000 buildings, each with a cadastral line, a
// custodian's cost centre, a variation and a booked instalment: the server's views, the form's data
// sets, the template laid out to the last page and the PDF written. Beside it the bare statements that
// read the same buildings and details on the same connection. Counters: bare_ms and ratio (figure /
// bare), buildings, pages. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "corvan_paths.h"
#include "bench/BenchBody.h"
#include "core/controls/CVDBDateTime.h"
#include "core/data/CVOraQuery.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "inventory/assets/FrmStampaModuli.h"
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

// Not constexpr because main hands it to the runner for --size. The FormOne constructor reads it
// to decide how many buildings to insert, so a new size must be in place before the fixture is
// built.
int Buildings = 20000; // --size
constexpr qint64 First = 8000001;

QString S(const char* s) { return QString::fromUtf8(s); }

// Fills the tables once, then keeps one form that print() reuses. Member order matters: source
// holds the address of options, so options is declared first and destroyed later.
struct FormOne : bench::ConnectedBody {
    corvan::testing::ScriptedResponder boxes;
    TCVOraQuery options { &session, S("SELECT * FROM CFOPZIONI") };
    print::DataSetOptionSource source { &options };
    std::unique_ptr<inventory::TFormStampaModulo123> form;
    QTemporaryDir dir;
    // Set by print() once a document exists, and read for the counter after the run. It stays 0 if
    // no document was ever produced.
    int pages = 0;

    FormOne()
    {
        // The print settings outlive this call and point into this object, so the destructor has
        // to clear them.
        print::SetPrintOptions(&source);
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        QSqlDatabase db = body.connection();
        // One transaction spans all the inserts, six per building or 120,000 at the default size.
        // Without it SQLite would commit each row separately.
        db.transaction();
        bench::Exec(db, S("INSERT INTO CFCENTRIDICOSTORICAVO (CODCDC, DESCDC) VALUES ('88', 'Patrimonio')"));
        const auto prepared = [&](const char* sql) {
            auto q = std::make_unique<QSqlQuery>(db);
            q->prepare(S(sql));
            return q;
        };
        auto building = prepared("INSERT INTO PIFABBRICATI (IDFABBRICATO, PROGRINVENT, CODSTATO, DENOMINAZ, IMPACQUCOSTR, DTAPROVEN, NOTE) "
                                 "VALUES (?, ?, 'I', ?, 10000000, '2020-01-01', 'Uso pubblico')");
        auto record = prepared("INSERT INTO PICATASTOURBANO (IDCATASTOURBANO, FOGLIO, PARTICELLA) VALUES (?, '12', ?)");
        auto link = prepared("INSERT INTO PIFABBRCATURB (IDFABBRICATO, IDCATASTOURBANO, DTAINIZIO, PERCAPPARTEN) VALUES (?, ?, '2020-01-01', 100)");
        auto holder = prepared("INSERT INTO PICONSEGNATARI (IDCONSEGN, IDFABBRICATO, FLSUBCONSEGN, CODCDC, PERCAPPARTEN, QUANTITA, DTAINIZIO) "
                               "VALUES (?, ?, 'N', '88', 100, 1, '2020-01-01')");
        auto change = prepared("INSERT INTO PIVARIAZBENI (IDVARIAZBENE, IDFABBRICATO, DTAVARIAZ, IMPVARVALORE, IMPVARAMMORT, FLTIPOVARIAZ) "
                               "VALUES (?, ?, '2025-05-01', 100000, 0, 'A')");
        auto plan = prepared("INSERT INTO PIPIANIAMMORT (IDPIANOAMMORT, IDFABBRICATO, ANNOAMMORT, IMPAMMORT, FLCONTABIL) VALUES (?, ?, 2025, 20000, 'S')");
        for (int n = 1; n <= Buildings; ++n) {
            // One number keys the building and its rows in the other tables, which is why most
            // binds below are { a, a }. With n = 1 it is 8000002, with n = 20000 it is 8020001.
            const qint64 a = First + n;
            bench::ExecWith(*building, { a, n, S("Fabbricato %1").arg(n) });
            bench::ExecWith(*record, { a, QString::number(n) });
            bench::ExecWith(*link, { a, a });
            bench::ExecWith(*holder, { a, a });
            bench::ExecWith(*change, { a, a });
            bench::ExecWith(*plan, { a, a });
        }
        bench::CommitAndAnalyse(db);
        options.open();
        form = std::make_unique<inventory::TFormStampaModulo123>(1, &session, &proc);
        form->Setup(S("Modulo 1"), S("ADMIN"));
        form->FormShow();
        // Written after FormShow, so nothing that call puts in the field can replace it. The date
        // is later than the 2025 variations and instalments and the 2020 start dates inserted
        // above.
        form->EdtData->SetText(S("30/06/2026"));
    }
    ~FormOne()
    {
        // The form goes first, while the options and the report folder are still set. Left to
        // member destruction, it would go only after both had been cleared.
        form.reset();
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
    }
    // An empty string means success, any other text is the reason for failure. The page count is
    // taken before the export, so it is kept even when the PDF fails.
    QString print()
    {
        const auto doc = form->Report();
        if (!doc)
            return bench::Refused(S("the register was not printed"), boxes);
        pages = doc->pageCount();
        return report::exportPdf(*doc, dir.filePath(S("modulo1.pdf"))) ? QString() : S("no PDF");
    }
    double bare()
    {
        // Each detail table is summed per building before the join. Joined directly, two
        // variations and three instalments would give six rows and count each amount several times
        // over.
        QSqlDatabase db = body.connection();
        // each building with the sums of its variations and of its instalments, its cadastral lines, its custodians
        const char* lists[] = { "SELECT a.*, v.S, p.S FROM PIFABBRICATI a "
                                "LEFT JOIN (SELECT IDFABBRICATO, SUM(IMPVARVALORE) AS S FROM PIVARIAZBENI GROUP BY IDFABBRICATO) v ON v.IDFABBRICATO = a.IDFABBRICATO "
                                "LEFT JOIN (SELECT IDFABBRICATO, SUM(IMPAMMORT) AS S FROM PIPIANIAMMORT GROUP BY IDFABBRICATO) p ON p.IDFABBRICATO = a.IDFABBRICATO",
            "SELECT * FROM PIFABBRCATURB l JOIN PICATASTOURBANO c ON c.IDCATASTOURBANO = l.IDCATASTOURBANO",
            "SELECT * FROM PICONSEGNATARI k JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = k.CODCDC" };
        return bench::TimedMs([&] {
            for (const char* sql : lists) {
                QSqlQuery q(db);
                q.exec(S(sql));
                // The empty loop still fetches every row, so the time covers reading the results
                // and not just starting the statement.
                while (q.next()) {
                }
            }
        });
    }
};

void BM_FormOnePrint(benchmark::State& state)
{
    auto& r = bench::Kept<FormOne>();
    bench::RunBesideBaseline(state, { .figure = [&] { return r.print(); }, .baseline = [&] { return r.bare(); } });
    // Set after the run because print() fills in pages.
    state.counters["buildings"] = Buildings;
    state.counters["pages"] = r.pages;
}
BENCHMARK(BM_FormOnePrint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Buildings, { db::RegisterMovementsDatabase, db::RegisterRealEstateDatabase });
}
