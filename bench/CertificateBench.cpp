// The revenue certificate of the account of the budget (STPCONTOBIL, "Anteprima Xml") of a formed year
// of 100,000 movements: 1,000 revenue chapters over the demo chart's resources, 10,000 assessments and
// 100,000 collection orders, formed once outside the time. The figure is the composition of the
// certificate as the form does it: the walk over the chart's titles and categories with a server call
// for each level's detail and total, read back from the session's view, and the file written. Beside
// it the bare read of the same formed rows in title, category and resource order. Counters:
// bare_ms and ratio (certificate / bare), the movements. On SQLite by default, on PostgreSQL with
// CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "print/XmlCertificate.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Movements = 100000; // --size: the collection orders
constexpr int Chapters = 1000;
constexpr int Assessments = 10000;
constexpr int Year = 2031; // a year the demo movements leave alone
constexpr qint64 FirstChapter = 9700001;

QString S(const char* s) { return QString::fromUtf8(s); }

// the bare read of the formed rows the certificate walks, in its order
const QString kBare = S("SELECT CODTIT, CODCAT, CODRIS, IMPRESBIL, IMPCOMPBIL, IMPTOTBIL, IMPRESRISC, IMPCOMPRISC, IMPTOTRISC, IMPRESRIP, "
                        "IMPCOMPRIP, IMPTOTRIP, IMPRESACC, IMPCOMPACC, IMPTOTACC, IMPMAGGMINRESSEGN, IMPMAGGMINCOMPSEGN FROM CFSTAMPACONSE "
                        "WHERE ESER = ? ORDER BY CODTIT, CODCAT, CODRIS");

struct FormedYear : bench::SessionBody {
    QTemporaryDir folder;
    std::vector<QStringList> chart;
    QString error;

    FormedYear()
    {
        QSqlDatabase db = body.connection();
        QSqlQuery resources(db);
        resources.exec(S("SELECT CODTIT, CODCAT, CODRIS FROM CFRISORSE WHERE APP = 'E' ORDER BY CODTIT, CODCAT, CODRIS"));
        QList<QStringList> codes;
        while (resources.next())
            codes << QStringList{resources.value(0).toString(), resources.value(1).toString(), resources.value(2).toString()};
        QSqlQuery debtors(db);
        debtors.exec(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"));
        const qint64 debtor = debtors.next() ? debtors.value(0).toLongLong() : 0;
        db.transaction();
        QSqlQuery reg(db), cap(db), acc(db), dacc(db), rev(db), drev(db);
        reg.prepare(S("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('E', ?, 1, ?, ?)"));
        cap.prepare(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, CODTIT, CODCAT, CODRIS, UEB, STANZINI) "
                      "VALUES (?, ?, 'E', ?, 1, ?, ?, ?, ?, 100000000)"));
        acc.prepare(S("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI, IMPDEST, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        dacc.prepare(S("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, ?, ?)"));
        rev.prepare(S("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDACC, IDCAPITOLO, IMPINI, IMPDEST, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        drev.prepare(S("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 1, ?, ?)"));
        for (int c = 0; c < Chapters && !codes.isEmpty(); ++c) {
            const QStringList& k = codes.at(c % codes.size());
            bench::ExecWith(reg, {7000 + c, S("E%1001").arg(7000 + c, 8, 10, QLatin1Char('0')), S("Capitolo %1").arg(7000 + c)});
            bench::ExecWith(cap, {FirstChapter + c, Year, 7000 + c, k[0], k[1], k[2], k[0] + k[1] + k[2]});
        }
        for (int a = 1; a <= Assessments; ++a) {
            bench::ExecWith(acc, {9000000 + a, Year, a, bench::SpreadDate(Year, a, Assessments), FirstChapter + a % Chapters, qint64(10000000),
                                  qint64(0), S("Accertamento %1").arg(a)});
            bench::ExecWith(dacc, {9000000 + a, debtor, qint64(10000000), S("Dettaglio %1").arg(a)});
        }
        for (int n = 1; n <= Movements; ++n) {
            const int a = 1 + n % Assessments;
            const qint64 amount = 10000 + n % 5000;
            bench::ExecWith(rev, {9000000 + n, Year, n, bench::SpreadDate(Year, n, Movements), 9000000 + a, FirstChapter + a % Chapters, amount, qint64(0),
                                  S("Riscossione n. %1").arg(n)});
            bench::ExecWith(drev, {9000000 + n, 9000000 + a, debtor, amount});
        }
        bench::Exec(db, S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'"));
        bench::CommitAndAnalyse(db);
        const db::CallResult formed =
            db::ExecuteCall(db, body.bodyUser(), S("PKSTAMPECHIUSURA"), S("fnPRNConsEntr"), {QString::number(Year), S("31/12/2031"), QString()});
        if (formed.result < 1)
            error = S("not formed: ") + formed.errDiag;
        QSqlQuery walked(db);
        walked.exec(S("SELECT t.CODTIT, c.CODCAT FROM CFTITOLI t JOIN CFCATEGORIE c ON c.APP = t.APP AND c.CODTIT = t.CODTIT WHERE t.APP = 'E' "
                      "ORDER BY LENGTH(t.CODTIT), t.CODTIT, LENGTH(c.CODCAT), c.CODCAT"));
        while (walked.next())
            chart.push_back({walked.value(0).toString(), walked.value(1).toString()});
    }

    // The certificate as the form composes and writes it.
    QString certificate()
    {
        if (!error.isEmpty())
            return error;
        print::AccountWalk walk;
        walk.kind = print::AccountCertificate::Entrate;
        walk.kindOfBody = S("C");
        walk.year = QString::number(Year);
        walk.rows = chart;
        walk.lines = [this](const QStringList& args) { return print::CertificateViewLines(&proc, &session, S("fnVWXMLConsEntrata"), args); };
        const std::optional<QStringList> body = print::AccountCertificateBody(walk);
        if (!body)
            return S("the certificate was not composed");
        const print::XmlCertificate c = print::AccountCertificateOf(print::AccountCertificate::Entrate, S("C"));
        QString why;
        lines = c.head.size() + body->size();
        return print::WriteCertificateFile(folder.filePath(S("cbcgesentrate.Xml")), c.head + *body, &why) ? QString() : why;
    }
    int lines = 0;
};

void BM_RevenueCertificate(benchmark::State& state)
{
    FormedYear& y = bench::Kept<FormedYear>();
    int rows = 0;
    bench::RunBesideBaseline(state, {.figure = [&] { return y.certificate(); },
                                     .check = [&] { return y.lines > 30 ? QString() : S("the certificate has no content"); },
                                     .baseline = [&] { return bench::TimedMs([&] { rows = bench::ReadRows(y.body.connection(), kBare, {Year}); }); },
                                     .checkBaseline = [&] { return bench::CountRows(state, rows, 2, S("the bare statement read no resources")); }});
    state.counters["movements"] = Movements;
    state.counters["lines"] = y.lines;
}
BENCHMARK(BM_RevenueCertificate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Movements,
                                    {&db::RegisterMovementsDatabase, &db::RegisterExpenditureDatabase, &db::RegisterRevenueDatabase,
                                     &db::RegisterFinalAccountsDatabase});
}
