// Opening the find-and-filter form over a large table: the user waits for the first rows, which must
// not depend on the size of the table (the data set reads in blocks).

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FrmLookUp.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

constexpr int Rows = 100000;

struct BigTable {
    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
    TCVOraSession session;
    QWidget caller;
    TCVOraQuery* query = nullptr;
    TDataSource* source = nullptr;

    BigTable()
    {
        db = tdb.connection();
        QSqlQuery q(db);
        q.exec(QStringLiteral("CREATE TABLE BIGNAZIONI (IDRNAZIONE INTEGER PRIMARY KEY, DESNAZIONE VARCHAR(60), "
                              "CODISTATNAZ VARCHAR(3))"));
        db.transaction();
        q.prepare(QStringLiteral("INSERT INTO BIGNAZIONI VALUES (?, ?, ?)"));
        for (int i = 1; i <= Rows; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("NAZIONE %1").arg(i, 6, 10, QLatin1Char('0')));
            q.addBindValue(QString::number(i % 1000));
            q.exec();
        }
        db.commit();
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
        caller.setObjectName(QStringLiteral("FormNazioni"));
        query = new TCVOraQuery(&session, QStringLiteral("SELECT IDRNAZIONE AS ID, DESNAZIONE, CODISTATNAZ FROM BIGNAZIONI "
                                                         "ORDER BY IDRNAZIONE"),
            &caller);
        source = new TDataSource(query, &caller);
    }
};

BigTable& table()
{
    static BigTable t;
    return t;
}

// From the call to the form showing its first block of rows, with the caller's data set closed.
void BM_LookUpFirstRows(benchmark::State& state)
{
    BigTable& t = table();
    int shown = 0;
    table::SetLookUpDriver([&](table::TFrmLookUp& form) {
        shown = form.DataSet()->fetchedRecordCount();
        return int(QDialog::Rejected);
    });
    for (auto _ : state) {
        t.query->close();
        table::ShowLookUp(&t.caller, table::TPar(), t.source, QStringLiteral("Nazioni"), QStringLiteral("ROSSI"));
        benchmark::DoNotOptimize(shown);
    }
    state.counters["rows_shown"] = shown;
    table::SetLookUpDriver({});
}
BENCHMARK(BM_LookUpFirstRows)->Unit(benchmark::kMillisecond);

// A search by part of the description over the whole table.
void BM_LookUpSearchPart(benchmark::State& state)
{
    BigTable& t = table();
    table::SetLookUpDriver([&](table::TFrmLookUp& form) {
        form.ChooseField(QStringLiteral("DESNAZIONE"));
        form.SetSearchMode(table::ModePart);
        form.SetSearchValue(QStringLiteral("99999"));
        form.ExecuteSearch();
        return int(QDialog::Rejected);
    });
    for (auto _ : state)
        table::ShowLookUp(&t.caller, table::TPar(), t.source, QStringLiteral("Nazioni"), QStringLiteral("ROSSI"));
    table::SetLookUpDriver({});
}
BENCHMARK(BM_LookUpSearchPart)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
