// The customers and suppliers communication file of a year of 10,000 documents, as the user gets it
// from the form's "Genera tracciato": the records composed and checked on their layouts and staged on
// the server, read back and written to the file. Beside it the engine's bare INSERT ... SELECT that
// stages one plain line per document on the same connection, with the same lines read back and
// written. The time is the form's; the counters: bare_ms and ratio (form / bare). On SQLite by
// default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "bench/StagedFileBaseline.h"
#include "base/MsgDlg.h"
#include "base/SaveFileDialog.h"
#include "database/engine/Sql.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "invoices/FrmClientiFornitori.h"
#include "invoices/VatMiscForms.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Documents = 10000; // --size
constexpr int Year = 2033;

QString S(const char* s) { return QString::fromUtf8(s); }

struct Year10k : bench::SessionBody {
    movements::TDMGestGenerale general;
    QTemporaryDir dir;

    Year10k()
    {
        general.SetSession(&session, &proc);
        db::SqlRunner sql(body.connection());
        const qint64 creditor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        sql.exec(S("INSERT INTO CTCOMPOLRECAB (CODANNORIF, CODFORNITURA, CODTPFORNITORE, INDCOMORD, INDCOMSOST, INDCOMANN, CFSSOGGCONTR) "
                   "VALUES (?, 'NSP00', '01', 1, 0, 0, '00000000000')"),
                 {Year});
        sql.exec(S("INSERT INTO CTELECLIFORN (ESER, PRG, TIPOCAMPO, IDCREDDEB, PARTIVA, CODFISC, DTAFAT, DTAREG, NUMFAT, IMPONIBILE, IMPOSTA, "
                   "CBDOCRIEP, CBIVANOFATT, CBREVCHARGE, CBAUTOFAT) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "SELECT ?, i, CASE WHEN i % 2 = 0 THEN 'FE' ELSE 'FR' END, ?, '01234567890', 'RSSMRA80A01H501U', '2033-03-05', '2033-03-06', "
                   "'F' || i, i * 100, i * 22, 0, 0, 0, 0 FROM n"),
                 {Documents, Year, creditor});
        bench::Exec(body.connection(), S("ANALYZE"));
        forms::SetSaveFileChooser(
            [this](QWidget*, const QString&, const QString&, const QString&) { return path(); });
    }
    QString path() const { return dir.filePath(S("Spesometro.txt")); }

    QString run()
    {
        corvan::testing::ScriptedResponder boxes({ResultYes});
        QString error;
        invoices::SetVatFormDriver([&](QDialog& d) {
            auto* f = qobject_cast<invoices::TFormClientiFornitori*>(&d);
            if (!f) {
                error = S("another form");
                return;
            }
            f->GeneraTracciato();
            if (!boxes.count() || boxes.last().text != S("Creazione del tracciato completata."))
                error = bench::Refused(S("not written"), boxes);
        });
        invoices::TFormClientiFornitori::ShowForm(S("Clienti e Fornitori"), S("ADMIN"), S("11111"));
        invoices::SetVatFormDriver({});
        return error;
    }
    double bare()
    {
        return bench::BareStagedFileMs(body.connection(),
                                       S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) SELECT 0, 'CS', PRG, 0, 0, "
                                                   "TIPOCAMPO || PARTIVA || CODFISC || DTAFAT || DTAREG || NUMFAT || IMPONIBILE || IMPOSTA FROM CTELECLIFORN WHERE ESER = ?"),
                                       {Year}, dir.filePath(S("bare.txt")));
    }
};

void BM_CommunicationFileWritten(benchmark::State& state)
{
    auto& y = bench::Kept<Year10k>();
    bench::RunBesideBaseline(state, {.figure = [&] { return y.run(); },
                                     .check =
                                         [&] {
                                             state.counters["documents"] = Documents;
                                             state.counters["file_kb"] = double(QFileInfo(y.path()).size()) / 1024.0;
                                             return QString();
                                         },
                                     .baseline = [&] { return y.bare(); }});
}
BENCHMARK(BM_CommunicationFileWritten)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Documents, {db::RegisterTreasuryDatabase, db::RegisterInvoicesDatabase});
}
