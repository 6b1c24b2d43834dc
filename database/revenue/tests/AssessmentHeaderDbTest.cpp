// The assessment wizard's header: the number proposed for the year, the insertion with its checks,
// and one number per year between sessions, also when they race for it.

#include "database/revenue/tests/RevenueChainFixture.h"
#include "testing/RacingCalls.h"
#include "testing/TestDatabase.h"

#include <QDate>
#include <set>
#include <vector>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kAcc = S("pkGestEntrateAcc");

class AssessmentHeaderDb : public RevenueChainDb {
protected:
    void SetUp() override
    {
        RevenueChainDb::SetUp();
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI WHERE IDATTO > 0"));
        const QVariant cdr = codCdr.toLongLong();
        for (const auto& [id, year, app] : {std::tuple{9301, 2031, "E"}, std::tuple{9302, 2031, "S"}, std::tuple{9303, 2030, "E"}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), year}, {S("APP"), S(app)}, {S("CAP"), 2040}, {S("ART"), 1},
                                        {S("CODCDR"), cdr}});
        // chapter 9301 finances a destination of use
        insert(S("CFDESTUSO"), {{S("IDDESTUSO"), 9901}, {S("IDCAPITOLOE"), 9301}, {S("IDCAPITOLOS"), 9302}, {S("IMPDEST"), qint64(100000)}});
    }
    CallResult proposal(const QString& year = S("2031"), qint64 session = 0) { return call(kAcc, S("fnCfAccertamentiMax"), {year, S("?"), S("?")}, session); }
    // The header as the wizard sends it; each change replaces argument i before the call.
    CallResult insertHeader(const QString& number, qint64 session = 0, std::initializer_list<std::pair<int, QString>> changes = {})
    {
        QStringList args{S("2031"), number, S("15/03/2031"), act, S("Canone di concessione‡Konzessionsgebühr"), codCdr, S("9301"),
                         S("1234,56"), S("200,00"), QString(), kSes, S("?"), S("?")};
        for (const auto& [at, text] : changes)
            args[at] = text;
        return call(kAcc, S("fnCfAccertamentiIns"), args, session);
    }
    int assessmentsOf2031() { return count(S("SELECT COUNT(*) FROM CFACCERTAMENTI WHERE ESER = 2031")); }

    QString act;
};

TEST_F(AssessmentHeaderDb, TheProposalIsTheYearsNextNumberAndTheServersDate)
{
    CallResult p = proposal();
    ASSERT_EQ(p.result, 1) << p.errDiag.toStdString();
    EXPECT_EQ(p.values.at(1), S("1"));
    EXPECT_EQ(p.values.at(2), QDate::currentDate().toString(S("dd/MM/yyyy")));
    ASSERT_EQ(insertHeader(S("7")).result, 1);
    EXPECT_EQ(proposal().values.at(1), S("8"));
    // the chain's year counts on its own
    EXPECT_EQ(proposal(S("2026")).values.at(1), S("3"));
    EXPECT_EQ(proposal(QString()).result, 0);
}

TEST_F(AssessmentHeaderDb, ASecondSessionStoringATakenNumberIsRefusedAndAnEmptyNumberTakesTheNext)
{
    ASSERT_EQ(proposal().values.at(1), S("1"));
    ASSERT_EQ(proposal(S("2031"), rossi).values.at(1), S("1"));
    const CallResult mine = insertHeader(S("1"));
    ASSERT_EQ(mine.result, 1) << mine.errDiag.toStdString();
    const CallResult theirs = insertHeader(S("1"), rossi);
    EXPECT_EQ(theirs.result, 0);
    EXPECT_EQ(theirs.errDiag, S("Il numero d'accertamento 1/2031 è già stato usato: è proposto il numero 2"));
    EXPECT_EQ(assessmentsOf2031(), 1);
    // the generation of collection orders sends no number
    const CallResult next = insertHeader(QString(), rossi);
    ASSERT_EQ(next.result, 1) << next.errDiag.toStdString();
    EXPECT_EQ(next.values.at(12), S("2"));

    // slot 11 holds the new key; the row is the wizard's header as sent
    const QString id = mine.values.at(11);
    EXPECT_EQ(value(S("SELECT NUMACC || ' ' || DTAACC || ' ' || IDATTO || ' ' || IDCAPITOLO || ' ' || IMPINI || ' ' || IMPDEST || ' ' || "
                      "OGGETTO || '/' || OGGETTO__1 || ' ' || CODSES FROM CFACCERTAMENTI WHERE IDACC = ?"),
                    {id.toLongLong()}),
              S("1 2031-03-15 %1 9301 123456 20000 Canone di concessione/Konzessionsgebühr %2").arg(act, body->sessionText()));
    EXPECT_EQ(value(S("SELECT NUMCDR || ' ' || CODRESP FROM CFACCERTAMENTI WHERE IDACC = ?"), {id.toLongLong()}),
              value(S("SELECT NUMCDR || ' ' || CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()}));
    EXPECT_EQ(value(S("SELECT NUMACC FROM CFACCERTAMENTI WHERE IDACC = ?"), {next.values.at(11).toLongLong()}), S("2"));
}

TEST_F(AssessmentHeaderDb, TheHeaderIsCheckedBeforeItIsWritten)
{
    const struct {
        const char* name;
        int arg;
        const char* value;
        const char* refusal; // empty: written
        int arg2 = -1;       // a second argument changed, to empty
    } cases[] = {
        {"number below one", 1, "0", "Il numero dell'accertamento deve essere maggiore di zero."},
        {"no date", 2, "", "La data dell'accertamento è obbligatoria."},
        {"date of another year", 2, "31/12/2030", "La data dell'accertamento deve essere dell'esercizio 2031."},
        {"no act", 3, "", "L'atto dell'accertamento è obbligatorio."},
        {"the wizard's act of none", 3, "0", "L'atto dell'accertamento è obbligatorio."},
        {"unknown act", 3, "987654", "L'atto 987654 non esiste."},
        {"no centre", 5, "", "Centro di responsabilità e responsabile obbligatori."},
        {"no chapter", 6, "", "Il capitolo dell'accertamento è obbligatorio."},
        {"expenditure chapter", 6, "9302", "Il capitolo 2040/1 non è un capitolo di entrata dell'esercizio 2031."},
        {"chapter of another year", 6, "9303", "Il capitolo 2040/1 non è un capitolo di entrata dell'esercizio 2031."},
        {"no amount", 7, "", "L'importo dell'accertamento non può essere negativo."},
        {"negative amount", 7, "-5,00", "L'importo dell'accertamento non può essere negativo."},
        {"destined beyond the amount", 8, "1234,57", "L'importo destinato (€ 1.234,57) supera l'importo dell'accertamento (€ 1.234,56)."},
        {"negative destined amount", 8, "-1,00", "L'importo destinato non può essere negativo."},
        {"unknown management code", 9, "9999", "Il codice gestionale 9999 non esiste."},
        // a residual assessment carries no amount of its own
        {"zero amount and nothing destined", 7, "0", "", 8},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const CallResult r = k.arg2 < 0 ? insertHeader(S("1"), 0, {{k.arg, S(k.value)}})
                                        : insertHeader(S("1"), 0, {{k.arg, S(k.value)}, {k.arg2, QString()}});
        if (*k.refusal == 0) {
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            continue;
        }
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(k.refusal));
    }
    EXPECT_EQ(assessmentsOf2031(), 1);
    // a destined amount needs a chapter with destinations of use
    SqlRunner(body->connection()).exec(S("DELETE FROM CFDESTUSO WHERE IDDESTUSO = 9901"));
    const CallResult undestined = insertHeader(S("5"));
    EXPECT_EQ(undestined.result, 0);
    EXPECT_EQ(undestined.errDiag, S("Il capitolo 2040/1 non ha destinazioni d'uso: l'importo destinato non è ammesso."));
    EXPECT_EQ(insertHeader(S("5"), 0, {{8, QString()}}).result, 1);

    // with the table locked whole by another user nothing is numbered
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), {S("CFACCERTAMENTI"), kSes}, rossi).result, 1);
    const CallResult held = insertHeader(S("9"), 0, {{8, QString()}});
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
}

// Sessions on connections of their own store assessments of one year at the same moment: with the
// proposed number one gets through and the others are refused; without a number each gets its own.
TEST_F(AssessmentHeaderDb, SessionsRacingForTheYearsNumbersNeverStoreOneTwice)
{
    constexpr int kSessions = 3;
    std::vector<qint64> sessions;
    for (int i = 0; i < kSessions; ++i)
        sessions.push_back(body->openSession());
    const auto race = [&](const QString& number) {
        std::vector<corvan::testing::RacingCall> calls;
        for (qint64 session : sessions)
            calls.push_back({kAcc, S("fnCfAccertamentiIns"),
                             {S("2031"), number, S("15/03/2031"), act, S("Gara"), codCdr, S("9301"), S("10,00"), QString(), QString(),
                              QString::number(session), S("?"), S("?")}});
        int written = 0;
        for (const CallResult& r : corvan::testing::RaceCalls(*body, calls))
            written += r.result == 1 ? 1 : 0;
        return written;
    };
    EXPECT_EQ(race(S("1")), 1);
    EXPECT_EQ(race(QString()), kSessions);
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT NUMACC) || ' ' || MAX(NUMACC) FROM CFACCERTAMENTI WHERE ESER = 2031")),
              S("%1 %1").arg(kSessions + 1));
}

// Clerks storing assessments while another clerk's insertion is still open: they go on beside it
// (each year numbered on its own), but none gets in while another session holds the table whole.
TEST_F(AssessmentHeaderDb, InsertionsGoOnBesideAnOpenOneButNotUnderAWholeTableLock)
{
    const std::vector<qint64> sessions { body->openSession(), body->openSession() };
    const auto race = [&] {
        std::vector<corvan::testing::RacingCall> calls;
        for (qint64 session : sessions)
            calls.push_back({ kAcc, S("fnCfAccertamentiIns"),
                { S("2030"), QString(), S("15/03/2030"), act, S("Gara"), codCdr, S("9303"), S("10,00"),
                    QString(), QString(), QString::number(session), S("?"), S("?") } });
        return corvan::testing::Outcome(corvan::testing::RaceCalls(*body, calls));
    };
    if (corvan::testing::IsPostgresRun()) {
        // SQLite has one writer at a time: there the others wait for any open write
        RunInTransaction(body->connection(), [&](SqlRunner&) {
            const CallResult open = insertHeader(QString(), rossi);
            ASSERT_EQ(open.result, 1) << open.errDiag.toStdString();
            const corvan::testing::RaceOutcome beside = race();
            EXPECT_EQ(beside.won, 2) << beside.refusals.join(S("; ")).toStdString();
        });
        EXPECT_EQ(
            value(S(
                "SELECT COUNT(DISTINCT NUMACC) || ' ' || MAX(NUMACC) FROM CFACCERTAMENTI WHERE ESER = 2030")),
            S("2 2"));
        EXPECT_EQ(assessmentsOf2031(), 1);
    }
    const int before = count(S("SELECT COUNT(*) FROM CFACCERTAMENTI"));
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnRLkTab"), { S("CFACCERTAMENTI"), kSes }, rossi).result, 1);
    const corvan::testing::RaceOutcome locked = race();
    EXPECT_EQ(locked.won, 0);
    ASSERT_EQ(locked.refusals.size(), 2);
    for (const QString& refusal : locked.refusals)
        EXPECT_TRUE(refusal.contains(S("ROSSI"))) << refusal.toStdString();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFACCERTAMENTI")), before);
}

} // namespace
