// The availability of commitments (DISPIMP) over 5,000 chapters and 100,000 commitments, each with its
// detail and one in four with a payment order: the server's rows for the session (every detail with
// what it commits, what was ordered and what is still to order, every chapter with its own figures and
// the totals of U.E.B. and centre), alone and as the user gets them through the form written to a PDF.
// Beside each the bare statement that reads the same commitments with their details, chapters and
// orders to the end on the same connection. Counters: bare_ms and ratio (figure / bare), the rows and
// the pages printed. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "bench/PrintBench.h"
#include "core/base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/expenditure/prints/ExpenditurePrintsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "expenditure/data/DMGestSpese.h"
#include "expenditure/prints/FrmStampaDispImpegni.h"
#include "platform/report/Render.h"
#include "testing/ScriptedResponder.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

constexpr int Chapters = 5000, Commitments = 100000;
constexpr int Year = 2034; // a year the demo movements leave alone
constexpr qint64 FirstChapter = 9700001, FirstCommitment = 9710001, FirstOrder = 9810001;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBare = S("SELECT c.IDCAPITOLO, c.UEB, c.CODVOCE, c.CAP, c.ART, g.DESANAGRCAP, i.IDIMP, i.NUMIMP, i.OGGETTO, d.NUMDETTIMP, "
                        "d.IMPINI, d.IDCREDDEB, (SELECT SUM(m.IMPINI) FROM CFDETTMANDATI m WHERE m.IDIMP = d.IDIMP AND m.NUMDETTIMP = d.NUMDETTIMP) "
                        "FROM CFCAPITOLIPEG c JOIN CFIMPEGNI i ON i.IDCAPITOLO = c.IDCAPITOLO "
                        "LEFT JOIN CFDETTIMPEGNI d ON d.IDIMP = i.IDIMP "
                        "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                        "WHERE c.ESER = ? AND c.APP = 'S' ORDER BY c.CAP, c.ART, i.NUMIMP");

struct Availability100k : bench::ConnectedBody {
    TCVOraQuery options{&session, S("SELECT * FROM CFOPZIONI")};
    print::DataSetOptionSource source{&options};
    expenditure::TDMGestSpese data{&session};
    QTemporaryDir dir;
    int pages = 0;
    qint64 rows = 0;

    Availability100k()
    {
        main.WorkDate = S("20/12/%1").arg(Year);
        bench::ConnectPrints(&session, &proc, source);
        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"), {QString::number(Year)});
        options.open();
        const qint64 creditor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        const qint64 centre = sql.scalar(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        db.transaction();
        QSqlQuery chapter(db), name(db), head(db), detail(db), order(db), orderDetail(db);
        chapter.prepare(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODCDR, STANZINI) "
                          "VALUES (?, ?, 'S', ?, 1, '1010203', '1', ?, ?)"));
        name.prepare(S("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', ?, 1, ?, ?)"));
        for (int n = 1; n <= Chapters; ++n) {
            for (const QVariant& v : QVariantList{FirstChapter + n, Year, 70000 + n, centre, qint64(Commitments / Chapters) * 200000})
                chapter.addBindValue(v);
            chapter.exec();
            for (const QVariant& v : QVariantList{70000 + n, S("S%1/1").arg(70000 + n), S("Spese %1").arg(n)})
                name.addBindValue(v);
            name.exec();
        }
        head.prepare(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, 100000, ?)"));
        detail.prepare(S("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, DTAMOV, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, ?, 100000, 'Fornitura')"));
        order.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?, 40000)"));
        orderDetail.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 1, ?, 40000)"));
        for (int n = 1; n <= Commitments; ++n) {
            const QString date = S("%1-%2-10").arg(Year).arg(1 + (n - 1) * 12 / Commitments, 2, 10, QLatin1Char('0'));
            const qint64 id = FirstCommitment + n, onChapter = FirstChapter + 1 + (n - 1) % Chapters;
            for (const QVariant& v : QVariantList{id, Year, n, date, onChapter, S("Impegno n. %1").arg(n)})
                head.addBindValue(v);
            head.exec();
            for (const QVariant& v : QVariantList{id, date, creditor})
                detail.addBindValue(v);
            detail.exec();
            if (n % 4 == 0) {
                for (const QVariant& v : QVariantList{FirstOrder + n, Year, n / 4, date, id, onChapter})
                    order.addBindValue(v);
                order.exec();
                for (const QVariant& v : QVariantList{FirstOrder + n, id, creditor})
                    orderDetail.addBindValue(v);
                orderDetail.exec();
            }
        }
        db.commit();
        QSqlQuery(db).exec(S("ANALYZE"));
    }

    QStringList args() const
    {
        return {body.sessionText(), QString::number(Year), S("0"), S("999999999"), S("0000"), S("9999"), S("0"), S("99999999"), S("0"), S("999"),
                S("0"), S("9999999"), QString(), QString(), S("31/12/%1").arg(Year), S("?"), S("?"), S("?"), S("?")};
    }
    bool call()
    {
        const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), S("pkGestStampeSpese"), S("fnVWDispImpegni"), args());
        if (r.result != 1)
            return false;
        rows = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM %1").arg(r.values.value(15))).toLongLong();
        return true;
    }
    // The form's run: the availability of the whole year written to the file.
    bool run(const QString& pdf)
    {
        corvan::testing::ScriptedResponder boxes({ResultOk});
        expenditure::TFormStampaDispImpegni form(&data);
        form.Setup(S("Disponibilità Impegni"), S("ADMIN"));
        form.FormShow();
        std::shared_ptr<report::Document> doc = form.Report();
        if (!doc) {
            for (const MsgRequest& box : boxes.boxes())
                qWarning("%s", qPrintable(box.text));
            return false;
        }
        pages = doc->pageCount();
        return report::exportPdf(*doc, pdf);
    }
    void bare() { bench::ReadRows(body.connection(), kBare, {Year}); }
};

// Made once and kept to the end: its widgets must not outlive the application.
Availability100k& availability()
{
    static Availability100k* a = new Availability100k;
    return *a;
}

void BM_DispImpegniRows(benchmark::State& state)
{
    Availability100k& a = availability();
    double measured = 0, bareMs = 0;
    for (auto _ : state) {
        const double ms = bench::TimedMs([&] {
            if (!a.call())
                state.SkipWithError("the call failed");
        });
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        bareMs += bench::TimedMs([&] { a.bare(); });
    }
    state.counters["bare_ms"] = bareMs / double(state.iterations());
    state.counters["ratio"] = bareMs > 0 ? measured / bareMs : 0;
    state.counters["rows"] = double(a.rows);
}
BENCHMARK(BM_DispImpegniRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DispImpegniToPdf(benchmark::State& state)
{
    Availability100k& a = availability();
    const QString pdf = a.dir.filePath(S("dispimp.pdf"));
    bench::TimePrintToPdf(state, pdf, [&] { return a.run(pdf); }, [&] { a.bare(); });
    state.counters["commitments"] = Commitments;
    state.counters["pages"] = a.pages;
}
BENCHMARK(BM_DispImpegniToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterExpenditurePrintsDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
