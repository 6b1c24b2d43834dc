// A treasurer's return file of 10,000 payments, one for each payment order of a year, as the user gets
// it through the return files' form (TRACCPAGINC): the file read, its lines staged in one call, then
// booked by the server. Beside it the bare statements that write the same rows on the same
// connection: the lines as plain INSERTs in one transaction, and the payments and the result rows as
// plain INSERTs in another. The time is the form's;
// the counters: stage_ms and book_ms (its two steps), bare_ms and ratio (form / bare). The payments
// and results are taken off again between runs, outside the time. On SQLite by default, on
// PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchTiming.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/engine/Sql.h"
#include "database/treasury/TreasuryDatabase.h"
#include "movements/DMGestGenerale.h"
#include "bench/BenchBody.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"
#include "treasury/FrmTracPagInc.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Orders = 10000; // --size
constexpr int Year = 2023; // a year the demo body leaves alone
constexpr qint64 FirstOrder = 8000000, Chapter = 8900001, Amount = 12345;

QString S(const char* s) { return QString::fromUtf8(s); }

// The day order n was paid, in 2024.
QString PaidOn(int n, const char* separator)
{
    return S("2024%1%2%1%3").arg(S(separator)).arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
}

// Its record: detail 1 paid whole, the body's code and the payee.
QString Record(int n)
{
    return S("M") + QString::number(Year) + S("%1").arg(n, 7, 10, QLatin1Char('0')) + S("001") + PaidOn(n, "") +
           S("%1").arg(Amount, 15, 10, QLatin1Char('0')) + S("021008") + QString(21, QLatin1Char(' ')) + S("Creditore %1").arg(n);
}

struct YearOfOrders : bench::ConnectedBody {
    QTemporaryDir dir;
    QString path;
    QStringList lines;

    YearOfOrders()
    {

        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        const qint64 creditor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        db.transaction();
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART) VALUES (?, ?, 'S', 9891, 1)"), {Chapter, Year});
        QSqlQuery head(db), detail(db);
        head.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDCAPITOLO, IMPINI, DTASTAMPA, NUMDISTINTA, DTADISTINTA) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?)"));
        detail.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDCREDDEB, IMPINI) VALUES (?, 1, ?, ?)"));
        const QString date = S("%1-12-01").arg(Year);
        for (int n = 1; n <= Orders; ++n) {
            bench::ExecWith(head, {FirstOrder + n, Year, n, date, Chapter, Amount, date, date});
            bench::ExecWith(detail, {FirstOrder + n, creditor, Amount});
        }
        bench::CommitAndAnalyse(db);

        path = dir.filePath(S("ritorno.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (int n = 1; n <= Orders; ++n) {
            lines << Record(n);
            f.write(lines.last().toLatin1() + "\r\n");
        }
    }

    // The form's run: the file imported and booked; an empty text when every payment was booked.
    QString run(double& stageMs, double& bookMs)
    {
        corvan::testing::ScriptedResponder boxes;
        QString error;
        treasury::TFormTracPagInc::SetDriver([&](treasury::TFormTracPagInc& f) {
            f.EdtNomeFile->setText(path);
            stageMs = bench::TimedMs([&] { f.BtnImporta->click(); });
            bookMs = bench::TimedMs([&] { f.BtnContabilizza->click(); });
            if (!f.Booked())
                error = S("not booked: ") + (boxes.count() ? boxes.last().text : QString());
            f.BtnChiudi->click();
        });
        treasury::TFormTracPagInc::ShowForm();
        treasury::TFormTracPagInc::SetDriver({});
        const int paid = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM CFDETTMANDPAG WHERE IDMAND > ?"), {FirstOrder}).toInt();
        if (error.isEmpty() && paid != Orders)
            error = S("%1 payments booked").arg(paid);
        return error;
    }

    void reset()
    {
        db::SqlRunner sql(body.connection());
        sql.exec(S("DELETE FROM CFDETTMANDPAG WHERE IDMAND > ?"), {FirstOrder});
        sql.exec(S("DELETE FROM CTTRACRITORNO"));
    }

    // The same rows by bare statements: the lines at once, then payments and results at once;
    // all taken off again afterwards.
    double bare()
    {
        QSqlDatabase db = body.connection();
        const qint64 ses = body.sessionCode();
        const double ms = bench::TimedMs([&] {
            db.transaction();
            QSqlQuery line(db);
            line.prepare(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) VALUES (?, 'X', ?, 0, 0, ?)"));
            for (int i = 0; i < lines.size(); ++i) {
                bench::ExecWith(line, {ses, i, lines.at(i)});
            }
            db.commit();
            db.transaction();
            QSqlQuery pay(db), result(db);
            pay.prepare(S("INSERT INTO CFDETTMANDPAG (IDDETTMANDPAG, IDMAND, NUMDETTMAND, DTAPAG, IMPPAG, CODSES, TMSLOCK) VALUES (?, ?, 1, ?, ?, ?, ?)"));
            result.prepare(S("INSERT INTO CTTRACRITORNO (IDTRACRITORNO, NUMPROG, TIPO, ESER, NUMMOV, DETTMOV, DTAPAGRISC, IMPPAGRISC, ENTE, CREDDEB, "
                             "IDMOV, FLCONTAB, CODSES, TMSLOCK) VALUES (?, ?, 'M', ?, ?, 1, ?, ?, '021008', ?, ?, 'S', ?, ?)"));
            const QString stamp = db::NewLockStamp();
            for (int n = 1; n <= Orders; ++n) {
                const QString date = PaidOn(n, "-");
                bench::ExecWith(pay, {FirstOrder + n, FirstOrder + n, date, Amount, ses, stamp});
                bench::ExecWith(result, {FirstOrder + n, n, Year, n, date, Amount, S("Creditore %1").arg(n), FirstOrder + n, ses, stamp});
            }
            db.commit();
        });
        db::SqlRunner sql(db);
        sql.exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ?"), {ses});
        reset();
        return ms;
    }
};

YearOfOrders& year()
{
    static YearOfOrders y;
    return y;
}

void BM_ReturnFileStagedAndBooked(benchmark::State& state)
{
    YearOfOrders& y = year();
    double measured = 0, bare = 0, staging = 0, booking = 0;
    for (auto _ : state) {
        double stageMs = 0, bookMs = 0;
        const QString error = y.run(stageMs, bookMs);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        const double ms = stageMs + bookMs;
        measured += ms;
        staging += stageMs;
        booking += bookMs;
        state.SetIterationTime(ms / 1000.0);
        y.reset();
        bare += y.bare();
    }
    const double n = double(state.iterations());
    state.counters["stage_ms"] = staging / n;
    state.counters["book_ms"] = booking / n;
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_ReturnFileStagedAndBooked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterTreasuryDatabase();
    return bench::RunBenchmarks(argc, argv, Orders);
}
