// The lender's instalment file of 10,000 lines (100 loans of 100 instalments) imported as the user does
// it (IMPORTMUTUI): the file read and checked whole, the lines announced and given a set of a few hundred
// a call, and written all at once when the import closes. Beside it the bare statements that write the
// same loans and instalments on the same connection in one transaction. And the yearly figures of 2,000
// loans as the list print prepares and reads them (fnVwPRNElencoMutui and its view), beside the bare
// read of the same rows. Counters: bare_ms and ratio (measured / bare). On SQLite by default, on
// PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "bench/BenchTiming.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/loans/LoansDatabase.h"
#include "loans/DMMutui.h"
#include "loans/FrmImportMutui.h"
#include "testing/ScriptedResponder.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

// Measures two paths over one LoanFile, which both benchmarks get from file(). The import path
// sends a generated text file through the form into the tables, counts the result, deletes it,
// then writes the same rows with plain SQL and deletes them again, so that each round starts
// without them. The print path adds its own loans once, under positions beginning with L, which
// the clean-up of positions beginning with B leaves in place. Both hand their summed times to
// SetBaselineCounters.
int Lines = 10000; // --size
constexpr int PerLoan = 100;

QString S(const char* s) { return QString::fromUtf8(s); }

// Pads with blanks to the column width, but does not cut: a value longer than its width would push
// the later columns out of place.
QString Field(const QString& v, int width, bool right) { return right ? v.rightJustified(width, QLatin1Char(' ')) : v.leftJustified(width, QLatin1Char(' ')); }

struct LoanFile : bench::ConnectedBody {
    QTemporaryDir dir;
    QString path, lender;

    LoanFile()
    {
        main.Connection->setConnectionName(body.connectionName());
        main.Connection->setUserName(body.bodyUser());
        main.Connection->setConnected(true);
        main.BindStoredToConnection();
        // Kept as text because the look-up and the stored function take it so; the inserts convert
        // it to a number.
        lender = db::SqlRunner(body.connection()).scalar(S("SELECT MIN(IDENTEMUTUANTE) FROM MUENTIMUTUANTI")).toString();
        path = dir.filePath(S("mutui.cdp"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // The rule is as long as a data line: the widths below, with the single blank after the
        // position, add up to 187.
        f.write(QByteArray(187, '-') + "\r\n");
        // For n = 250: loan 2, instalment 51, position B000002, due 50 half-years after
        // 30/06/2020, so 30/06/2045, with 1000000 - 510000 = 490000,00 still owed. Instalment 100
        // brings the debt to zero.
        for (int n = 0; n < Lines; ++n) {
            const int loan = n / PerLoan, rata = n % PerLoan + 1;
            const QString line = Field(S("B%1").arg(loan, 6, 10, QLatin1Char('0')), 10, false) + S(" ") + Field(S("01/01/2020"), 10, false) +
                Field(S("Opera %1").arg(loan), 56, false) + Field(S("1.000.000,00"), 18, true) + Field(S("15/10/2019"), 11, false) + Field(S("50"), 3, true) +
                Field(S("3,5"), 10, true) + Field(QString::number(rata), 6, true) +
                Field(QDate(2020, 6, 30).addMonths(6 * (rata - 1)).toString(S("dd/MM/yyyy")), 11, false) + Field(S("10.000,00"), 17, true) +
                Field(S("1.750,00"), 17, true) + Field(QString::number(1000000 - 10000 * rata) + S(",00"), 17, true);
            // Latin-1 gives one byte per character, so the column widths hold in bytes too. The
            // file is closed when f goes out of scope at the end of the constructor, before an
            // import opens it.
            f.write(line.toLatin1() + "\r\n");
        }
    }

    // Returns an empty string on success, otherwise the reason, with the text of the last message
    // box if one was shown. The data module and the form are made anew on each call, so their
    // creation is part of the measured time, as is the count at the end.
    QString run()
    {
        corvan::testing::ScriptedResponder boxes;
        loans::TDMMutui dm(main.Connection);
        loans::TFormImportMutui form(&dm);
        form.Open();
        form.CBEnteMutuante->SetLookupValue(lender);
        form.EdtFileName->setText(path);
        if (!form.Importa())
            return S("not imported: ") + (boxes.count() ? boxes.last().text : QString());
        // The count covers the whole B range, so it matches Lines only if the rows of the previous
        // round are gone.
        const int rows = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM MUPIANIAMMORT WHERE POSIZIONE LIKE 'B%'")).toInt();
        return rows == Lines ? QString() : S("%1 instalments").arg(rows);
    }

    // Removes the instalments before the loans they refer to by POSIZIONE.
    void reset()
    {
        db::SqlRunner sql(body.connection());
        sql.exec(S("DELETE FROM MUPIANIAMMORT WHERE POSIZIONE LIKE 'B%'"));
        sql.exec(S("DELETE FROM MUANAGRMUTUI WHERE POSIZIONE LIKE 'B%'"));
    }

    // Needs the B positions to be free on entry and frees them again on return. Preparing the
    // statements and committing are inside the measured time, the clean-up is not.
    double bare()
    {
        QSqlDatabase db = body.connection();
        const double ms = bench::TimedMs([&] {
            db.transaction();
            QSqlQuery loan(db), rata(db);
            loan.prepare(S("INSERT INTO MUANAGRMUTUI (POSIZIONE, IDENTEMUTUANTE, DTAINIZIO, DESTIPOOPERA, IMPCAPITALENOM, DTACONCESSIONE, NUMDURATA, "
                           "PERCSAGGIO, FLIMPORT, TMSLOCK) VALUES (?, ?, '2020-01-01', ?, 100000000, '2019-10-15', 50, 3.5, 'S', 'x')"));
            rata.prepare(S("INSERT INTO MUPIANIAMMORT (POSIZIONE, NUMRATA, DTASCADRATA, IMPQUOTACAPIT, IMPQUOTAINTER, IMPDEBITORES, TMSLOCK) "
                           "VALUES (?, ?, ?, 1000000, 175000, ?, 'x')"));
            for (int n = 0; n < Lines; ++n) {
                const int l = n / PerLoan, r = n % PerLoan + 1;
                const QString position = S("B%1").arg(l, 6, 10, QLatin1Char('0'));
                // The lines of a loan are consecutive, so its first instalment is the moment to
                // write the loan itself, once and ahead of its instalments.
                if (r == 1)
                    bench::ExecWith(loan, {position, lender.toLongLong(), S("Opera %1").arg(l)});
                // Amounts are in cents here: instalment 51 leaves 100000000 - 51000000 = 49000000,
                // the 490000,00 of the file.
                bench::ExecWith(rata, {position, r, QDate(2020, 6, 30).addMonths(6 * (r - 1)).toString(Qt::ISODate), qint64(100000000 - 1000000 * r)});
            }
            db.commit();
        });
        reset();
        return ms;
    }
};

LoanFile& file()
{
    static LoanFile f;
    return f;
}

void BM_LoanFileImported(benchmark::State& state)
{
    LoanFile& f = file();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        QString error;
        // The error is carried out of the timed call and looked at afterwards; a failed round ends
        // the loop before its time is added.
        const double ms = bench::TimedMs([&] { error = f.run(); });
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        // The bare run inserts the same positions, so the imported ones have to go first.
        f.reset();
        bare += f.bare();
    }
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_LoanFileImported)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// 2,000 loans of 20 instalments over ten years, their yearly figures for the print.
void BM_LoanListPrintData(benchmark::State& state)
{
    LoanFile& f = file();
    QSqlDatabase db = f.body.connection();
    // Google Benchmark may call this function more than once, for instance for repetitions; the
    // flag keeps the loans from being inserted twice.
    static bool written = false;
    if (!written) {
        db.transaction();
        QSqlQuery loan(db), rata(db);
        loan.prepare(S("INSERT INTO MUANAGRMUTUI (POSIZIONE, IDENTEMUTUANTE, DTAINIZIO, DESTIPOOPERA, IMPCAPITALENOM, NUMDURATA, PERCSAGGIO, TMSLOCK) "
                       "VALUES (?, ?, '2020-01-01', 'Opera', 20000000, 10, 4, 'x')"));
        rata.prepare(S("INSERT INTO MUPIANIAMMORT (POSIZIONE, NUMRATA, DTASCADRATA, IMPQUOTACAPIT, IMPQUOTAINTER, IMPDEBITORES, TMSLOCK) VALUES (?, ?, ?, 1000000, 80000, ?, 'x')"));
        for (int l = 0; l < 2000; ++l) {
            const QString position = S("L%1").arg(l, 6, 10, QLatin1Char('0'));
            bench::ExecWith(loan, {position, f.lender.toLongLong()});
            // Two instalments a year, from 2020-06-30 to 2029-12-30, touch ten calendar years; the
            // last one brings the 20000000 owed down to zero.
            for (int r = 1; r <= 20; ++r)
                bench::ExecWith(rata, {position, r, QDate(2020, 6, 30).addMonths(6 * (r - 1)).toString(Qt::ISODate), qint64(20000000 - 1000000 * r)});
        }
        bench::CommitAndAnalyse(db);
        written = true;
    }
    double measured = 0, bare = 0;
    int rows = 0;
    for (auto _ : state) {
        const double ms = bench::TimedMs([&] {
            // The last argument is a placeholder: after the call it holds the name of the view to
            // read, which goes into the SELECT below.
            QStringList args{S("2020"), S("2030"), f.lender, f.lender, QString(), QString(), f.body.sessionText(), S("?")};
            if (!CallStoredFunction(&f.main.Stored, S("PkMutui"), S("fnVwPRNElencoMutui"), args))
                return;
            QSqlQuery q(db);
            q.exec(S("SELECT * FROM %1 ORDER BY ESER, IDENTEMUTUANTE, POSIZIONE").arg(args.last()));
            rows = 0;
            // Rows are fetched to the end because SQLite produces them as next() asks for them;
            // stopping at exec would leave out much of the work. The bare read loops for the same
            // reason.
            while (q.next())
                ++rows;
        });
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        bare += bench::TimedMs([&] {
            QSqlQuery q(db);
            q.exec(S("SELECT POSIZIONE, NUMRATA, IMPQUOTACAPIT, IMPQUOTAINTER, IMPDEBITORES FROM MUPIANIAMMORT ORDER BY POSIZIONE, NUMRATA"));
            while (q.next()) {
            }
        });
    }
    // At least 2000 * 10 = 20000 rows are expected, one per loan and year. It is a lower bound,
    // since other loans may add theirs.
    if (rows < 2000 * 10) // ten years of each loan, and the demo body's loans
        state.SkipWithError("the yearly figures are missing rows");
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_LoanListPrintData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, whose constructor loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterLoansDatabase();
    return bench::RunBenchmarks(argc, argv, Lines);
}
