// A bank's payment-slip flow of 5,000 slips, one for each sale invoice with a payment slip, imported as
// the user does it (IMPORTFRECCIA): the file read, its lines staged one call each through the generic
// staging, then booked by pkFreccia.fnCIFrecciaImport, which ties every slip to its invoice. Beside it
// the bare statements that write the same rows on the same connection: the lines as plain INSERTs each
// on its own (as each staging call commits its own), then the flow and its slips as plain INSERTs in
// one transaction. The time is the form's; the counters: bare_ms and ratio (form / bare). The flow is
// taken off again between runs, outside the time. On SQLite by default, on PostgreSQL with
// CORVAN_TEST_ENGINE.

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
#include "treasury/FrmImportFile.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Slips = 5000; // --size
constexpr qint64 FirstInvoice = 9000000, Amount = 12345;

QString S(const char* s) { return QString::fromUtf8(s); }
QString Digits(qint64 v, int n) { return QString::number(v).rightJustified(n, QLatin1Char('0')); }

struct SaleInvoices : bench::ConnectedBody {
    QTemporaryDir dir;
    QString path;
    QStringList lines;

    SaleInvoices()
    {

        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        const qint64 sale = sql.scalar(S("SELECT MIN(IDTIPDOC) FROM CITIPDOC WHERE FLACQVEN = 'V'")).toLongLong();
        const qint64 customer = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        db.transaction();
        QSqlQuery invoice(db);
        invoice.prepare(S("INSERT INTO CIFATTURE (IDFATT, IDTIPDOC, ESER, NUMFAT, DTAFAT, IMPFATT, IDCREDDEB, FLSPESECALC, FLACQVEN) "
                          "VALUES (?, ?, 2025, ?, '2025-02-01', ?, ?, 'S', 'V')"));
        for (int n = 1; n <= Slips; ++n) {
            bench::ExecWith(invoice, {FirstInvoice + n, sale, S("B%1").arg(n), Amount, customer});
        }
        bench::CommitAndAnalyse(db);

        lines << S("10") + S("BENCH.TXT").leftJustified(40, QLatin1Char(' ')) + S("20250318") + S("20250320") + S("CAUS1") + Digits(Amount * Slips, 15) +
                     S("IT00X01234012340000001234");
        for (int n = 1; n <= Slips; ++n)
            lines << S("20") + Digits(n, 7) + S("20250310") + S("        ") + Digits(Amount, 15) + S("0306909606") + S("12345SE") +
                         Digits(FirstInvoice + n, 14);
        lines << S("90") + Digits(Slips + 2, 7) + Digits(Slips, 7) + Digits(Amount * Slips, 15);
        path = dir.filePath(S("freccia.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (const QString& l : lines)
            f.write(l.toLatin1() + "\r\n");
    }

    // The form's run; an empty text when every slip was tied to its invoice.
    QString run()
    {
        corvan::testing::ScriptedResponder boxes;
        QString error;
        treasury::TFormImportFile::SetDriver([&](treasury::TFormImportFile& f) {
            f.EdtNomeFile->setText(path);
            f.BtnImporta->click();
            if (!f.BtnChiudi->isEnabled())
                error = S("not imported: ") + (boxes.count() ? boxes.last().text : QString());
            f.BtnChiudi->click();
        });
        treasury::TFormImportFile::ShowForm(S("Importazione Freccia"), S("F"));
        treasury::TFormImportFile::SetDriver({});
        const int tied = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM CIDETTFRECCIA WHERE IDFATT IS NOT NULL")).toInt();
        if (error.isEmpty() && tied != Slips)
            error = S("%1 slips tied").arg(tied);
        return error;
    }

    void reset()
    {
        db::SqlRunner sql(body.connection());
        sql.exec(S("DELETE FROM CIDETTFRECCIA"));
        sql.exec(S("DELETE FROM CIFRECCIA"));
    }

    double bare()
    {
        QSqlDatabase db = body.connection();
        const qint64 ses = body.sessionCode();
        const double ms = bench::TimedMs([&] {
            QSqlQuery line(db);
            line.prepare(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) VALUES (?, 'F', ?, 0, 0, ?)"));
            for (int i = 0; i < lines.size(); ++i) {
                bench::ExecWith(line, {ses, i, lines.at(i)});
            }
            db.transaction();
            bench::Exec(db, S("INSERT INTO CIFRECCIA (ESER, NUMTRAC, NOMESUP, NUMBOLLINC, IMPTOT) VALUES (2025, 1, 'BENCH.TXT', 5000, 0)"));
            QSqlQuery slip(db);
            slip.prepare(S("INSERT INTO CIDETTFRECCIA (ESER, NUMTRAC, NUMPROGR, DTAPAG, IMPBOLLET, FLCONTAB, IDFATT) VALUES (2025, 1, ?, '2025-03-10', ?, 'N', ?)"));
            for (int n = 1; n <= Slips; ++n) {
                bench::ExecWith(slip, {n, Amount, FirstInvoice + n});
            }
            db.commit();
        });
        db::SqlRunner(db).exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ?"), {ses});
        reset();
        return ms;
    }
};

SaleInvoices& invoices()
{
    static SaleInvoices s;
    return s;
}

void BM_FrecciaFlowImported(benchmark::State& state)
{
    SaleInvoices& s = invoices();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        double ms = 0;
        QString error;
        ms = bench::TimedMs([&] { error = s.run(); });
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        s.reset();
        bare += s.bare();
    }
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_FrecciaFlowImported)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterTreasuryDatabase();
    return bench::RunBenchmarks(argc, argv, Slips);
}
