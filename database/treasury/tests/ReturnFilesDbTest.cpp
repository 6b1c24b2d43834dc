// The treasurer's return files on the server, on both sides over the orders of 2025 of
// CashDbFixture.h: a file's lines staged one by one, booked under the lock of CTTRACRITORNO when they
// match their detail exactly and kept with their reason when not, the lock and the closing.

#include "database/treasury/ReturnFileCalls.h"
#include "database/treasury/ReturnFiles.h"
#include "database/treasury/Staging.h"
#include "database/treasury/tests/CashDbFixture.h"

#include <QSqlError>

namespace corvan::db::testing {

// gtest names the case by its side (of this file only)
static void PrintTo(const CashNames& n, std::ostream* os) { *os << n.name; }

namespace {

// One record of the return file: the order's fields, then the informative ones, blank-padded.
QString Record(const char* kind, int year, int number, int detail, const char* date, qint64 cents, const QString& tail = QString())
{
    return QString::fromLatin1("%1%2%3%4%5%6")
               .arg(QString::fromLatin1(kind))
               .arg(year, 4, 10, QLatin1Char('0'))
               .arg(number, 7, 10, QLatin1Char('0'))
               .arg(detail, 3, 10, QLatin1Char('0'))
               .arg(QString::fromLatin1(date))
               .arg(cents, 15, 10, QLatin1Char('0')) +
           tail;
}

class ReturnFilesDb : public CashDb, public ::testing::WithParamInterface<CashNames> {
protected:
    void SetUp() override
    {
        CashDb::SetUp();
        orders(GetParam());
        payments = S(GetParam().name) == S("payments");
        kind = payments ? "M" : "R";
        SqlRunner(body->connection())
            .exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                    "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
        rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
    }
    CallResult ret(const char* fn, QStringList args, qint64 session = 0) { return call(S("pkTracRitorno"), S(fn), args, session); }
    CallResult lockTable(qint64 session = 0) { return call(S("pkUtilityCont"), S("fnRLkTab"), {S("CTTRACRITORNO"), kSes}, session); }
    // Stages the lines as the form does, numbered from 0.
    void stage(const QStringList& lines, qint64 session = 0)
    {
        for (int i = 0; i < lines.size(); ++i) {
            const CallResult r = ret("fnCTTracciatiIns", {lines.at(i), QString::number(i), kSes}, session);
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
    }
    CallResult book(qint64 session = 0)
    {
        const CallResult locked = lockTable(session);
        if (locked.result != 1)
            return locked;
        return declared<sf::fnContabPagInc>({}, session);
    }
    // "progressive flag reason" of the session's results, by progressive.
    QStringList results(qint64 session = 0)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT NUMPROG, FLCONTAB, DESMOTIVO FROM VWFRMCTTRACRITORNO WHERE CODSES = ? ORDER BY NUMPROG"),
                                 {session ? session : body->sessionCode()});
        while (q.next())
            out << S("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()).trimmed();
        return out;
    }
    QString staged(const char* indtrac, qint64 session = 0)
    {
        return value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE INDTRAC = ? AND CODSES = ?"), {S(indtrac), session ? session : body->sessionCode()});
    }
    QString rec(int year, int number, int detail, const char* date, qint64 cents, const QString& tail = QString())
    {
        return Record(kind, year, number, detail, date, cents, tail);
    }

    bool payments = true;
    const char* kind = "M";
    qint64 rossi = 0;
};

INSTANTIATE_TEST_SUITE_P(Sides, ReturnFilesDb, ::testing::Values(kPayments, kCollections),
                         [](const ::testing::TestParamInfo<CashNames>& i) { return std::string(i.param.name); });

TEST_P(ReturnFilesDb, LinesThatMatchTheirDetailAreBookedAndTheOthersKeepTheirReason)
{
    const QString tomorrow = QDate::currentDate().addDays(1).toString(S("yyyyMMdd"));
    const QString done = payments ? S("è già pagato") : S("è già riscosso");
    const struct {
        QString line;
        const char* reason; // empty: booked; nullptr: no record at all
    } cases[] = {
        {rec(2025, 10, 1, "20250315", 10000, S("021008") + S("20250301") + S("20250316") + S("CAUS1") + S("Rossi Mario").leftJustified(60) +
                                                  S("Delibera 12")),
         ""},
        {rec(2025, 10, 2, "20250315", 4000), ""}, // 50,00 reduced by 10,00
        {rec(2025, 11, 1, "20250316", 15000), ""}, // what is left after 50,00
        {rec(2025, 10, 1, "20250317", 10000), "già"},
        {rec(2025, 99, 1, "20250315", 100), "n. 99/2025 non esiste"},
        {rec(2025, 10, 9, "20250315", 100), "Il dettaglio 9"},
        {rec(2025, 12, 1, "20250315", 3000), "annullat"},
        {rec(2025, 13, 1, "20250315", 4000), "non è in una distinta"},
        {rec(2025, 14, 1, "20250315", 6000), "non è in una distinta"},
        {rec(2024, 11, 1, "20250315", 6999), "differisce"},
        {rec(2024, 11, 1, tomorrow.toLatin1().constData(), 7000), "superiore alla data odierna"},
        {rec(2024, 11, 1, "20250315", 0), "maggiore di zero"},
        {QString(), nullptr},
        {S("X") + rec(2025, 10, 1, "20250315", 100).mid(1), "tipo 'X'"},
        {rec(2025, 10, 1, "20250315", 100).left(37), "37 caratteri"},
        {rec(2025, 10, 1, "20250315", 100).leftJustified(186, QLatin1Char('x')), "186 caratteri"},
        {rec(2025, 10, 1, "20250315", 100).replace(5, 7, S("00000AB")), "numero dell'ordinativo '00000AB'"},
        {rec(2025, 10, 1, "20250231", 100), "'20250231' errata"},
        {rec(2025, 10, 1, "20250315", 100, S("021008") + S("2025x301")), "data di emissione '2025x301'"},
        {rec(2025, 10, 1, "20250315", 100000000000000), "importo 1.000.000.000.000,00 oltre il limite"},
    };
    QStringList lines, expected;
    for (const auto& c : cases) {
        lines << c.line;
        if (c.reason)
            expected << S("%1 %2").arg(lines.size()).arg(*c.reason ? S("N ") + S(c.reason) : S("S"));
    }
    stage(lines);
    const CallResult r = book();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // every record listed, three of them booked
    EXPECT_EQ(r.warning, S("Record letti: %1, registrati: 3.").arg(expected.size()));

    const QStringList got = results();
    ASSERT_EQ(got.size(), expected.size()) << got.join(S("\n")).toStdString();
    for (int i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(expected.at(i).toStdString());
        const QStringList want = expected.at(i).split(QLatin1Char(' '));
        EXPECT_TRUE(got.at(i).startsWith(want.mid(0, 2).join(QLatin1Char(' ')))) << got.at(i).toStdString();
        EXPECT_TRUE(got.at(i).contains(want.mid(2).join(QLatin1Char(' ')))) << got.at(i).toStdString();
    }
    EXPECT_TRUE(got.at(3).contains(done)) << got.at(3).toStdString();
    // the payments or collections written, beside the one recorded before
    EXPECT_EQ(recorded(), (QStringList{S("10/1 10000 2025-03-15"), S("10/2 4000 2025-03-15"), S("11/1 5000 2025-03-12"), S("11/1 15000 2025-03-16")}));
    // the first record as read, with the order it names
    const auto row = SqlRunner(body->connection())
                         .firstRow(S("SELECT TIPO, ESER, NUMMOV, DETTMOV, DTAPAGRISC, IMPPAGRISC, ENTE, DTAEMIS, DTARIF, CODCAUSALE, CREDDEB, "
                                     "DESLIBERA, IDMOV FROM VWFRMCTTRACRITORNO WHERE NUMPROG = 1"));
    ASSERT_TRUE(row);
    QStringList first;
    for (const QVariant& v : *row)
        first << v.toString();
    EXPECT_EQ(first.join(S("|")), S("%1|2025|10|1|2025-03-15|10000|021008|2025-03-01|2025-03-16|CAUS1|Rossi Mario|Delibera 12|510").arg(S(kind)));
}

TEST_P(ReturnFilesDb, AnOrderSentInARecordedFlowIsBookedWithoutAPaperList)
{
    // order 13 is printed and in no list; a flow carries it, waiting for its file (CODSES of a
    // session) or recorded (CODSES 0)
    const char* flows = payments ? "CTMANINFORM" : "CTREVINFORM";
    const char* flowOrders = payments ? "CTDETTMANINFORM" : "CTDETTREVINFORM";
    const char* flowKey = payments ? "IDMANINFORM" : "IDREVINFORM";
    const QString orderKey = S(GetParam().key);
    const struct {
        const char* function;
        qint64 session; // of the flow: 0 recorded
        const char* reason; // empty: booked
    } cases[] = {
        {"I", 1, "non è in una distinta"},
        {"A", 0, "non è in una distinta"},
        {"I", 0, ""},
    };
    int flow = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        ++flow;
        SqlRunner sql(body->connection());
        sql.exec(S("DELETE FROM %1").arg(S(flowOrders)));
        sql.exec(S("DELETE FROM %1").arg(S(flows)));
        insert(S(flows), {{S(flowKey), flow}, {S("ESER"), 2025}, {S("CODFUNZ"), S(c.function)}, {S("NUMTRAC"), flow},
                          {S("CODSES"), c.session ? body->sessionCode() : 0}});
        insert(S(flowOrders), {{S(flowKey), flow}, {orderKey, 513}, {S("FLSEL"), S("S")}, {S("CODSES"), 0}});
        stage({rec(2025, 13, 1, "20250315", 4000)});
        const CallResult r = book();
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QStringList got = results();
        ASSERT_EQ(got.size(), 1);
        EXPECT_TRUE(got.at(0).startsWith(*c.reason ? S("1 N") : S("1 S"))) << got.at(0).toStdString();
        EXPECT_TRUE(got.at(0).contains(S(c.reason))) << got.at(0).toStdString();
        ASSERT_EQ(declared<sf::fnChiusuraForm>({}).result, 1);
    }
    EXPECT_TRUE(recorded().contains(S("13/1 4000 2025-03-15"))) << recorded().join(S(", ")).toStdString();
}

TEST_P(ReturnFilesDb, ABookingWaitsForAnotherWriterOfPaymentsOrCollections)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "on SQLite one write transaction at a time already keeps writers apart";
    // another session is recording on the side (its call holds the side until it commits)
    QSqlDatabase other = body->database().connection(S("other_writer"));
    ASSERT_TRUE(other.transaction());
    QSqlQuery hold(other);
    ASSERT_TRUE(hold.exec(S("SELECT pg_advisory_xact_lock(hashtext(current_schema() || '.MOVIMENTICASSA.%1'))").arg(S(GetParam().movements))))
        << hold.lastError().text().toStdString();
    SqlRunner(body->connection()).exec(S("SET lock_timeout = '300ms'"));
    stage({rec(2025, 10, 1, "20250315", 10000)});
    // it waits for the other writer: here until the lock timeout ends the statement
    bool waited = false;
    try {
        waited = book().result != 1;
    } catch (...) {
        waited = true;
    }
    EXPECT_TRUE(waited) << "the booking did not wait for the other writer";
    EXPECT_EQ(recorded().size(), 1) << recorded().join(S(", ")).toStdString();

    // once it has committed, the booking reads what it wrote and goes on
    ASSERT_TRUE(other.commit());
    SqlRunner(body->connection()).exec(S("SET lock_timeout = 0"));
    const CallResult r = book();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_TRUE(recorded().contains(S("10/1 10000 2025-03-15"))) << recorded().join(S(", ")).toStdString();
}

TEST_P(ReturnFilesDb, BookingNeedsTheTableLockThatOnlyOneSessionHolds)
{
    stage({rec(2025, 10, 1, "20250315", 10000)});
    // without the lock nothing is booked
    const CallResult unlocked = declared<sf::fnContabPagInc>({});
    EXPECT_EQ(unlocked.result, 0);
    EXPECT_TRUE(unlocked.errDiag.contains(S("CTTRACRITORNO"))) << unlocked.errDiag.toStdString();
    // a second session is refused while the first holds it, the holder named
    ASSERT_EQ(lockTable(rossi).result, 1);
    const CallResult held = book();
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    EXPECT_EQ(declared<sf::fnContabPagInc>({}).result, 0) << "another session's lock is no lock of this one";
    EXPECT_EQ(recorded(), QStringList{S("11/1 5000 2025-03-12")});
    // the holder's closing gives the lock back and leaves the others' lines alone
    EXPECT_EQ(declared<sf::fnChiusuraForm>({}, rossi).result, 1);
    EXPECT_EQ(staged("X"), S("1"));
    ASSERT_EQ(book().result, 1);
    EXPECT_EQ(results(), QStringList{S("1 S")});
}

TEST_P(ReturnFilesDb, StagingClosingAndBookingAgainKeepToTheSession)
{
    // nothing staged: nothing to book
    const CallResult empty = book();
    EXPECT_EQ(empty.result, 0);
    EXPECT_TRUE(empty.errDiag.contains(S("Non ci sono righe"))) << empty.errDiag.toStdString();
    EXPECT_EQ(ret("fnCTTracciatiIns", {S("riga"), S("-1"), kSes}).result, 0);

    stage({rec(2025, 10, 1, "20250315", 10000), rec(2025, 99, 1, "20250315", 100)});
    stage({rec(2025, 10, 2, "20250315", 4000)}, rossi);
    insert(S("CTTRACCIATI"), {{S("CODSES"), body->sessionCode()}, {S("INDTRAC"), S("V")}, {S("NUM"), 0}, {S("NUMDETT"), 0}, {S("CODORD"), 0}});
    EXPECT_EQ(value(S("SELECT TRACCIATO FROM CTTRACCIATI WHERE INDTRAC = 'X' AND CODSES = ? AND NUM = 1"), {body->sessionCode()}),
              rec(2025, 99, 1, "20250315", 100));
    ASSERT_EQ(book().result, 1);
    EXPECT_EQ(results(), (QStringList{S("1 S"), S("2 N %1 n. 99/2025 non esiste.").arg(payments ? S("Il mandato") : S("La reversale"))}));
    // booking the same lines again books nothing twice and replaces the session's results
    ASSERT_EQ(book().result, 1);
    const QStringList again = results();
    ASSERT_EQ(again.size(), 2);
    EXPECT_TRUE(again.at(0).startsWith(S("1 N Il dettaglio 1"))) << again.at(0).toStdString();
    EXPECT_EQ(recorded(), (QStringList{S("10/1 10000 2025-03-15"), S("11/1 5000 2025-03-12")}));
    // the other session's file is its own: its booking leaves these results
    ASSERT_EQ(declared<sf::fnChiusuraForm>({}).result, 1);
    ASSERT_EQ(book(rossi).result, 1);
    EXPECT_EQ(results(rossi), QStringList{S("1 S")});
    EXPECT_EQ(results().size(), 2);
    // closing clears the session's return lines only
    EXPECT_EQ(staged("X"), S("0"));
    EXPECT_EQ(staged("V"), S("1"));
    EXPECT_EQ(staged("X", rossi), S("1"));
}

TEST_P(ReturnFilesDb, ALongFileKeepsWhatItsEarlierLinesBookedOnADetail)
{
    // the detail 10/1 paid by the first line and named again by the last, 600 lines on
    QStringList lines{rec(2025, 10, 1, "20250315", 10000)};
    for (int n = 0; n < 600; ++n)
        lines << rec(2025, 1000 + n, 1, "20250315", 100);
    lines << rec(2025, 10, 1, "20250316", 10000) << rec(2025, 10, 2, "20250316", 4000);
    RunInTransaction(body->connection(), [&](SqlRunner& sql) {
        for (int i = 0; i < lines.size(); ++i)
            StageImportedLine(sql, S("X"), body->sessionCode(), i, lines.at(i));
    });
    const CallResult r = book();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.warning, S("Record letti: 603, registrati: 2."));
    const QStringList got = results();
    ASSERT_EQ(got.size(), 603);
    EXPECT_EQ(got.first(), S("1 S"));
    EXPECT_TRUE(got.at(601).startsWith(S("602 N Il dettaglio 1"))) << got.at(601).toStdString();
    EXPECT_TRUE(got.at(601).contains(payments ? S("è già pagato") : S("è già riscosso"))) << got.at(601).toStdString();
    EXPECT_EQ(got.last(), S("603 S"));
    EXPECT_EQ(recorded(), (QStringList{S("10/1 10000 2025-03-15"), S("10/2 4000 2025-03-16"), S("11/1 5000 2025-03-12")}));
    // the results' keys follow the lines, after those of the rows written before
    EXPECT_EQ(value(S("SELECT MAX(IDTRACRITORNO) - MIN(IDTRACRITORNO) FROM CTTRACRITORNO WHERE CODSES = ?"), {body->sessionCode()}), S("602"));
}

} // namespace
} // namespace corvan::db::testing
