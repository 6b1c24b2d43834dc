// The chart of the economic accounts kept through pkContGen.fnMastriConti* on the engine of the run:
// what each level accepts and refuses, the lock around a change, what keeps a row from going, and the
// rows of the chart's print.

#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Runs the chart-of-accounts functions against the fixture's database and checks both their
// answers and the rows they leave behind. Arguments travel as text from ins, lock or a test itself
// into call, which fills in the session and hands them to ExecuteCall; value and rows then read
// tables and views directly. SetUp builds the same small chart before a test starts. Changing or
// deleting a row needs its lock first, so the tests go through lock before fnMastriContiUpd or
// fnMastriContiDel wherever they expect success.
QString L(const char* s) { return QString::fromUtf8(s); }

class ChartOfAccountsDb : public ::testing::Test {
protected:
    // Registration comes once, ahead of the tests, because ExecuteCall looks a function up by
    // package and name and throws UnknownFunction when it finds none.
    static void SetUpTestSuite() { RegisterEconomicDatabase(); }
    void SetUp() override
    {
        // A test needs a database without the rows of the one before: a leftover ECB or account 10
        // would be refused as a duplicate and stop the setup here.
        body = std::make_unique<corvan::testing::BodyFixture>();
        // a ledger of costs with one account of two sub-accounts and one without any
        ASSERT_EQ(ins("1", "E", "C", "", "ECB", "Acquisto di beni").result, 1);
        // Parents go in before what hangs under them: ledger ECB, then account 10, then 11 and 12,
        // which name 10 and ECB as their parent. An account whose ledger or parent is not there
        // yet is refused.
        ASSERT_EQ(ins("2", "", "", "", "ECB", "", "10", "Materie prime").result, 1);
        ASSERT_EQ(ins("2", "", "", "", "ECB", "", "11", "Carta", "10", "ECB").result, 1);
        ASSERT_EQ(ins("2", "", "", "", "ECB", "", "12", "Toner", "10", "ECB").result, 1);
        ASSERT_EQ(ins("2", "", "", "", "ECB", "", "20", "Beni di consumo").result, 1);
    }

    // The list is taken by value, so the placeholder is replaced in a copy and a caller's list can
    // be used again. An empty session stands for the fixture's own.
    CallResult call(const char* fn, QStringList args, const QString& session = QString())
    {
        for (QString& a : args)
            if (a == QLatin1String("<SES>"))
                a = session.isEmpty() ? body->sessionText() : session;
        return ExecuteCall(body->connection(), body->bodyUser(), L("pkContGen"), L(fn), args);
    }
    // Arguments go by position, and the parent account comes before the parent's ledger: "10",
    // "ECB" places the new row under ECB/10. Level 0 adds a type and nature pair, 1 a ledger, 2 an
    // account or sub-account; what a level does not use stays empty.
    CallResult ins(const char* level, const char* kind, const char* nature, const char* desNat, const char* ledger, const char* desLedger,
                   const char* code = "", const char* des = "", const char* parent = "", const char* parentLedger = "")
    {
        return call("fnMastriContiIns", {L(level), L(kind), L(nature), L(desNat), L(ledger), L(desLedger), L(code), L(des), L(parent),
                                         L(parentLedger), L("<SES>")});
    }
    // The lock of a row as a form takes it: on the stamp it read.
    CallResult lock(const QStringList& key, const QString& table, const QString& where, const QVariantList& values,
                    const QString& session = QString())
    {
        // The stamp is read afresh at each call, so a refusal met through this helper does not
        // come from an old stamp. A test of a stale stamp has to build its arguments itself.
        const QString stamp = value(L("SELECT TMSLOCK FROM ") + table + L(" WHERE ") + where, values);
        QStringList args = key;
        args << L("<SES>") << stamp << L("?");
        return call("fnMastriContiRlkDph", args, session);
    }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        // NULL gets a text of its own, so that a comparison cannot take it for an empty string.
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? L("<null>") : v.toString();
    }
    // The last argument is the text shown for NULL: an account without a parent reads 10|-|-.
    QStringList rows(const QString& sql) { return corvan::testing::RowTexts(body->connection(), sql, {}, L("-")); }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(ChartOfAccountsDb, EachLevelRefusesWhatDoesNotFitTheChart)
{
    struct Case {
        const char *level, *kind, *nature, *desNat, *ledger, *desLedger, *code, *des, *parent, *parentLedger;
        const char* refusal; // the beginning of the diagnostic, empty when accepted
    };
    // The cases run in order on one chart, and accepted rows stay. Number 13 is refused three
    // times before "Cartucce" takes it, which would fail as a duplicate had a refused attempt left
    // its row. A ledger code starts with its type and nature: PAB fails that for E/C, while EXA
    // passes it for E/X and is stopped by the missing pair. ECB12 is too long with five
    // characters; ecc2 passes with four.
    const Case cases[] = {
        {"0", "X", "A", "Altro", "", "", "", "", "", "", "La tipologia deve essere"},
        {"0", "E", "C", "Doppione", "", "", "", "", "", "", "Il codice E/C è già presente"},
        {"0", "S", "", "Sintesi", "", "", "", "", "", "", "La natura è una lettera"},
        {"0", "S", "S", "", "", "", "", "", "", "", "La descrizione è obbligatoria"},
        {"0", "S", "S", "Di sintesi", "", "", "", "", "", "", ""},
        {"1", "E", "C", "", "PAB", "Crediti", "", "", "", "", "Il codice del mastro è la tipologia"},
        {"1", "E", "C", "", "ECB12", "Troppo lungo", "", "", "", "", "Il codice del mastro è la tipologia"},
        {"1", "E", "X", "", "EXA", "Senza tipologia", "", "", "", "", "La tipologia E/X non esiste"},
        {"1", "E", "C", "", "ECB", "Doppione", "", "", "", "", "Il codice ECB è già presente"},
        {"1", "E", "C", "", "ecc2", "Servizi", "", "", "", "", ""},
        {"2", "", "", "", "ECZ", "", "30", "Senza mastro", "", "", "Il mastro ECZ non esiste"},
        {"2", "", "", "", "ECB", "", "3A", "Lettere", "", "", "Il conto è un numero"},
        {"2", "", "", "", "ECB", "", "12345", "Cinque cifre", "", "", "Il conto è un numero"},
        {"2", "", "", "", "ECB", "", "13", "Solo capo conto", "10", "", "Il capo mastro e il capo conto"},
        {"2", "", "", "", "ECB", "", "13", "Altro mastro", "1", "A1", "Il sottoconto appartiene al mastro"},
        {"2", "", "", "", "ECB", "", "13", "Sotto un sottoconto", "11", "ECB", "Il conto ECB/11 non esiste"},
        {"2", "", "", "", "ECB", "", "11", "Doppione", "10", "ECB", "Il codice ECB/11 è già presente"},
        {"2", "", "", "", "ECB", "", "13", "Cartucce", "10", "ECB", ""},
        {"7", "", "", "", "ECB", "", "14", "Livello", "", "", "Livello del piano dei conti non valido"},
    };
    for (const Case& c : cases) {
        const CallResult r = ins(c.level, c.kind, c.nature, c.desNat, c.ledger, c.desLedger, c.code, c.des, c.parent, c.parentLedger);
        // The checks in the loop let it go on after a failure, so the message has to say which
        // case it was.
        const std::string what = std::string(c.level) + " " + c.ledger + " " + c.code + " " + c.des;
        if (*c.refusal) {
            EXPECT_EQ(r.result, 0) << what;
            EXPECT_TRUE(r.errDiag.startsWith(L(c.refusal))) << what << ": " << r.errDiag.toStdString();
        } else {
            EXPECT_EQ(r.result, 1) << what << ": " << r.errDiag.toStdString();
        }
    }
    // The code was sent as ecc2 and is found as ECC2: the function stores it in capitals, with
    // type and nature beside it.
    EXPECT_EQ(value(L("SELECT TIPO || NATURA || ' ' || DESMASTRO FROM CFMASTRICONTABECONOMICA WHERE MASTRO = 'ECC2'")), L("EC Servizi"));
    // Of the numbers tried above only 13 has joined the four accounts of SetUp; 14, sent with
    // level 7, is not there.
    EXPECT_EQ(rows(L("SELECT CONTO, CAPOMASTRO, CAPOCONTO FROM CFCONTICONTABECONOMICA WHERE MASTRO = 'ECB' ORDER BY CONTO")),
              (QStringList{L("10|-|-"), L("11|ECB|10"), L("12|ECB|10"), L("13|ECB|10"), L("20|-|-")}));
}

TEST_F(ChartOfAccountsDb, AChangeNeedsTheLockAndGivesItBack)
{
    // The key is level, type, nature, ledger and account; a row of level 2 leaves type and nature
    // empty.
    const QStringList key{L("2"), L(""), L(""), L("ECB"), L("11")};
    const QString where = L("MASTRO = 'ECB' AND CONTO = '11'");
    // Sends the same eleven positions as ins and repeats parent 10 in ECB, so that the description
    // is the one value that changes.
    auto update = [&](const char* des, const QString& session = QString()) {
        return call("fnMastriContiUpd", {L("2"), L(""), L(""), L(""), L("ECB"), L(""), L("11"), L(des), L("10"), L("ECB"), L("<SES>")}, session);
    };
    const CallResult unlocked = update("Carta per stampanti");
    EXPECT_EQ(unlocked.result, 0);
    EXPECT_EQ(value(L("SELECT DESCONTO FROM CFCONTICONTABECONOMICA WHERE ") + where), L("Carta"));

    ASSERT_EQ(lock(key, L("CFCONTICONTABECONOMICA"), where, {}).result, 1);
    const QString other = QString::number(body->openSession());
    // The stamp sent here is the current one, so the refusal comes from the first session holding
    // the row.
    const CallResult refused = lock(key, L("CFCONTICONTABECONOMICA"), where, {}, other);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
    EXPECT_EQ(update("Da un altro", other).result, 0);

    // Read after the lock and before the update, so that the difference checked below is the
    // update's doing, whatever taking the lock does to the stamp.
    const QString stamp = value(L("SELECT TMSLOCK FROM CFCONTICONTABECONOMICA WHERE ") + where);
    // The second update, in the message, runs only if the assertion has failed, since gtest
    // evaluates what is streamed to it only then.
    ASSERT_EQ(update("Carta per stampanti").result, 1) << update("x").errDiag.toStdString();
    EXPECT_EQ(value(L("SELECT DESCONTO FROM CFCONTICONTABECONOMICA WHERE ") + where), L("Carta per stampanti"));
    EXPECT_NE(value(L("SELECT TMSLOCK FROM CFCONTICONTABECONOMICA WHERE ") + where), stamp);
    // the update released it: the other session may take it now
    EXPECT_EQ(lock(key, L("CFCONTICONTABECONOMICA"), where, {}, other).result, 1);

    // a stamp read before the change is refused
    QStringList stale = key;
    stale << L("<SES>") << stamp << L("?");
    EXPECT_EQ(call("fnMastriContiRlkDph", stale).result, 0);
}

TEST_F(ChartOfAccountsDb, ARowGoesOnlyWhenNothingStandsUnderIt)
{
    struct Case {
        QStringList key;
        const char *table, *where;
        const char* refusal;
    };
    const Case cases[] = {
        {{L("0"), L("E"), L("C"), L(""), L("")}, "CFTIPICONTO", "TIPO = 'E' AND NATURA = 'C'", "La tipologia E/C ha dei mastri"},
        {{L("1"), L(""), L(""), L("ECB"), L("")}, "CFMASTRICONTABECONOMICA", "MASTRO = 'ECB'", "Il mastro ECB ha dei conti"},
        {{L("2"), L(""), L(""), L("ECB"), L("10")}, "CFCONTICONTABECONOMICA", "MASTRO = 'ECB' AND CONTO = '10'", "Il conto ECB/10 ha dei sottoconti"},
        {{L("2"), L(""), L(""), L("ECB"), L("12")}, "CFCONTICONTABECONOMICA", "MASTRO = 'ECB' AND CONTO = '12'", ""},
        {{L("2"), L(""), L(""), L("ECB"), L("20")}, "CFCONTICONTABECONOMICA", "MASTRO = 'ECB' AND CONTO = '20'", ""},
    };
    for (const Case& c : cases) {
        const std::string what = c.where;
        // A delete without the lock is refused too, so the lock is taken first to let the refusal
        // come from the rows underneath.
        ASSERT_EQ(lock(c.key, L(c.table), L(c.where), {}).result, 1) << what;
        QStringList args = c.key;
        args << L("<SES>");
        const CallResult r = call("fnMastriContiDel", args);
        const QString left = value(L("SELECT COUNT(*) FROM %1 WHERE %2").arg(L(c.table), L(c.where)));
        if (*c.refusal) {
            EXPECT_EQ(r.result, 0) << what;
            EXPECT_TRUE(r.errDiag.startsWith(L(c.refusal))) << what << ": " << r.errDiag.toStdString();
            EXPECT_EQ(left, L("1")) << what;
            // The refused row is still there, so its lock is given back before the next case; the
            // release takes the same key and session as the delete.
            ASSERT_EQ(call("fnMastriContiRls", args).result, 1);
        } else {
            EXPECT_EQ(r.result, 1) << what << ": " << r.errDiag.toStdString();
            EXPECT_EQ(left, L("0")) << what;
        }
    }
    // without the lock nothing goes
    EXPECT_EQ(call("fnMastriContiDel", {L("2"), L(""), L(""), L("ECB"), L("11"), L("<SES>")}).result, 0);
    // SetUp made 10, 11, 12 and 20; the loop removed 12 and 20, which leaves 10 and 11.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCONTICONTABECONOMICA WHERE MASTRO = 'ECB'")), L("2"));
}

TEST_F(ChartOfAccountsDb, ThePrintListsAccountsWithTheirSubAccountsInNumberOrder)
{
    // Numbers 9 and 100 tell the two orders apart: by number 9, 10, 20, 100, but as text 10, 100,
    // 20, 9.
    ASSERT_EQ(ins("2", "", "", "", "ECB", "", "9", "Prima del dieci").result, 1);
    ASSERT_EQ(ins("2", "", "", "", "ECB", "", "100", "Dopo il venti").result, 1);
    // The view gives a main account its own number as CAPOCONTO, where the table holds NULL: 9
    // reads 9|9 and sub-account 11 reads 10|11. FLMASTRO is N for the account and S for a
    // sub-account, so sorting on it puts 10 ahead of 11 and 12.
    EXPECT_EQ(rows(L("SELECT TIPO, NATURA, CAPOMASTRO, CAPOCONTO, CONTO, FLMASTRO, DESCAPOCONTO FROM VWPRNCFCONTICONTABCONTI "
                     "WHERE MASTRO = 'ECB' ORDER BY ORDCAPOCONTO, FLMASTRO, ORDCONTO")),
              (QStringList{L("E|C|ECB|9|9|N|Prima del dieci‡‡‡"), L("E|C|ECB|10|10|N|Materie prime‡‡‡"),
                           L("E|C|ECB|10|11|S|Materie prime‡‡‡"), L("E|C|ECB|10|12|S|Materie prime‡‡‡"),
                           L("E|C|ECB|20|20|N|Beni di consumo‡‡‡"), L("E|C|ECB|100|100|N|Dopo il venti‡‡‡")}));
    EXPECT_EQ(rows(L("SELECT CAPOCONTO, CONTO FROM VWPRNCFCONTICONTABSOTTOCONTI WHERE CAPOMASTRO = 'ECB' ORDER BY CONTO")),
              (QStringList{L("10|11"), L("10|12")}));
    // CONTO sorts as text here, hence 100 between 10 and 20, and 9 last. Sub-accounts 11 and 12 do
    // not appear.
    EXPECT_EQ(rows(L("SELECT TIPO, CONTO FROM VWPRNCFCONTICONTABCAPOCONTI WHERE MASTRO = 'ECB' ORDER BY CONTO")),
              (QStringList{L("E|10"), L("E|100"), L("E|20"), L("E|9")}));
}

} // namespace
