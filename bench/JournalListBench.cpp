// The journal-entry management form opened on a year of 100,000 entries (two lines each, one in
// five generated from a commitment detail, so that the source reference is read): from the
// creation of the data module to the year's list with its first block, the lines of its first entry
// and the look-ups open, as the menu opens it. Beside it, the bare statement of the same list on the
// same connection, first block fetched. Counters: bare_ms and ratio (figure / bare). SQLite by
// default, PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "bench/BenchTiming.h"
#include "core/data/CVOraQuery.h"
#include "core/data/SqlText.h"
#include "database/economic/journal/JournalDatabase.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "economic/DMEconomica.h"
#include "economic/FrmGestPrimaNota.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <memory>

using namespace corvan;

namespace {

// Loads one synthetic year into the database, then times repeated openings of a form on it. The
// rows, the connection and the options belong to a single Body, built on the first call of body()
// and shared by the rounds; each round makes its own data module and form and drops them at its
// end. The bare statement is taken from the list the form has just opened, so it can run only
// after the form and while the data module still lives. main registers the database parts first,
// before a Body can connect.
int Entries = 100000; // --size
constexpr int Year = 2041; // a year the demo rows leave alone
// Entry ids follow on one by one from 60000001. Commitment ids take the same offset i from
// 9700001, so they advance in steps of five.
constexpr qint64 FirstEntry = 60000001, FirstCommitment = 9700001;

QString S(const char* s) { return QString::fromUtf8(s); }

// Ends the program on a failed insert: with rows missing, the figures would describe a smaller
// year than the one announced.
void Exec(QSqlQuery& q)
{
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

struct Body : bench::ConnectedBody {
    Body()
    {
        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        // Must come before CFOpzioni is opened at the end of the constructor, so that the options
        // are read with this year already in them.
        sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = 'ESERCORSO'"), {QString::number(Year)});
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART) VALUES (97000001, ?, 'S', 9999, 1)"), {Year});
        // The default size means 340,000 inserts; one transaction spares a commit for each of
        // them.
        db.transaction();
        QSqlQuery entry(db), line(db), head(db), detail(db);
        entry.prepare(S("INSERT INTO CEPRIMANOTA (IDPRIMANOTA, ESER, NUMREG, DATAREG, IDFASEBILFIN, FLTIPOREG, CODSES, TMSLOCK) "
                        "VALUES (?, ?, ?, ?, ?, '0', 0, 'BENCH')"));
        line.prepare(S("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTRODARE, CONTODARE, IMPORTODARE, MASTROAVERE, "
                       "CONTOAVERE, IMPORTOAVERE, CODSES, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'BENCH')"));
        head.prepare(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, CODSES, TMSLOCK) VALUES (?, ?, ?, 0, 'BENCH')"));
        detail.prepare(S("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, IMPINI, IDPRIMANOTA, CODSES, TMSLOCK) VALUES (?, 1, ?, ?, 0, 'BENCH')"));
        for (int i = 0; i < Entries; ++i) {
            const qint64 id = FirstEntry + i;
            const bool generated = i % 5 == 0;
            // 2041 has 365 days, so the remainder keeps each date within the year.
            const QDate date = QDate(Year, 1, 1).addDays(i % 365);
            entry.addBindValue(id);
            entry.addBindValue(Year);
            entry.addBindValue(i + 1);
            entry.addBindValue(date.toString(Qt::ISODate));
            entry.addBindValue(generated ? 6 : 11);
            Exec(entry);
            const qint64 amount = 1000 + i % 997 * 100;
            for (int side = 0; side < 2; ++side) {
                const bool debit = side == 0;
                // Doubling the entry id leaves room for exactly two line ids per entry, so
                // neighbouring entries cannot collide.
                line.addBindValue(qint64(2) * id + side);
                line.addBindValue(id);
                line.addBindValue(side + 1);
                // Each line fills one side only: the first the debit account, the second the
                // credit account, with null accounts and a zero amount opposite. Both carry the
                // same amount, so the entry balances.
                line.addBindValue(debit ? QVariant(S("E1")) : QVariant());
                line.addBindValue(debit ? QVariant(S("10")) : QVariant());
                line.addBindValue(debit ? amount : 0);
                line.addBindValue(debit ? QVariant() : QVariant(S("RATA")));
                line.addBindValue(debit ? QVariant() : QVariant(S("100")));
                line.addBindValue(debit ? 0 : amount);
                Exec(line);
            }
            if (generated) {
                head.addBindValue(FirstCommitment + i);
                head.addBindValue(Year);
                head.addBindValue(i + 1);
                Exec(head);
                detail.addBindValue(FirstCommitment + i);
                detail.addBindValue(amount);
                detail.addBindValue(id);
                Exec(detail);
            }
        }
        db.commit();
        if (sql.isPostgres())
            sql.execDirect(S("ANALYZE"));
        main.Connection->setConnectionName(body.connectionName());
        main.Connection->setUserName(body.bodyUser());
        main.Connection->setConnected(true);
        main.CFOpzioni->open();
    }
};

Body& body()
{
    static Body b;
    return b;
}

void BM_JournalFormOpening(benchmark::State& state)
{
    Body& b = body();
    double measured = 0, bare = 0;
    int block = 0;
    for (auto _ : state) {
        // Declared before the form, which is given a pointer to it: locals are destroyed in
        // reverse order, so the form goes first.
        std::unique_ptr<economic::TDMEconomica> dm;
        std::unique_ptr<economic::TFormGestPrimaNota> form;
        const double ms = bench::TimedMs([&] {
            dm = std::make_unique<economic::TDMEconomica>();
            form = std::make_unique<economic::TFormGestPrimaNota>(dm.get(), S("Prima Nota"), S("ADMIN"), S("11111"), true, QString(), 4);
            form->FormShow();
        });
        TCVOraQuery* list = dm->CEPrimaNotaMov;
        block = list->fetchedRecordCount();
        // The order of the tests matters: ESER is read only once the list is known to have a row.
        // Comparing it with Year shows that the form opened on the loaded year.
        if (!list->active() || list->isEmpty() || list->fieldByName(S("ESER"))->asInteger() != Year || !dm->CEDettPrimaNota->active() ||
            dm->CEDettPrimaNota->isEmpty())
            state.SkipWithError("the year's list or its first entry's lines were not read");
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        // Uses the list's own SQL and values, and reads as many rows as the form had fetched, so
        // both sides are charged for the same block.
        const bench::Statement s = bench::BareOf(list);
        bare += bench::TimedMs([&] { bench::ReadListRows(b.body.connection(), s.sql, s.values, block); });
        form->done(0);
    }
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["ratio"] = bare > 0 ? measured / bare : 0;
    state.counters["block"] = block;
}
BENCHMARK(BM_JournalFormOpening)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to be set
    // earlier; it lets the form open without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterEconomicJournalDatabase();
    return bench::RunBenchmarks(argc, argv, Entries);
}
