// The treasury's tables of codes on the server: the two tables of payment types with their coding of
// the body's payment types, the treasury accounts with one default account per side, and the
// transcoding table that the server fills.

#include "database/treasury/TranscodingCalls.h"
#include "database/treasury/TreasuryTables.h"
#include "database/treasury/tests/CashDbFixture.h"

namespace corvan::db::testing {
namespace {

class TreasuryTablesDb : public CashDb {
protected:
    // Another user of the body, with a session of his own.
    qint64 rossi()
    {
        // The user takes the next free number after the highest one. He is inserted before
        // openSession, which opens the session under his name. One call per test is enough: a
        // second would add another ROSSI.
        SqlRunner(body->connection())
            .exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                    "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
        return body->openSession(S("ROSSI"), S("PC-ROSSI"));
    }
    // Locks a row as a form does that has just read it: the current TMSLOCK is fetched with the
    // same condition and passed after the key and the session. The last "?" holds the place of the
    // output value. With the session left at 0 the call is made as the test's own user, otherwise
    // as the session given.
    CallResult lockRow(const char* package, const char* entity, const char* table, const QStringList& key, const QString& where,
                       qint64 session = 0)
    {
        QStringList args = key;
        args << kSes << value(S("SELECT TMSLOCK FROM %1 WHERE %2").arg(S(table), where)) << S("?");
        return call(S(package), S("fn%1RLkDph").arg(S(entity)), args, session);
    }
    // Writes straight to the tables, past the server's functions and their locks, to prepare
    // states that the calls then have to cope with.
    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
};

// --- the two tables of payment types -------------------------------------------------------------

struct CodingNames {
    // Becomes the end of each test's name, so it may hold letters and digits but no blanks or
    // dashes.
    const char* name;
    const char* entity;
    const char* table;
    const char* code;
    // The stem of the functions that add and remove a coding, while the next field is the table
    // where the codings are counted.
    const char* linkEntity;
    const char* links;
    const char* view;
    const char* shownAs;
    QStringList insExtra; // the values after the description
};

// The insert and update of this table take one more value after the description; the flow's table
// has none. With it an insert passes code, description, BB, session and output, in that order.
const CodingNames kTreasury{"treasury", "CTModPag", "CTMODPAG", "CODTIPPAGTES", "CTCodTipiPag", "CTCODTIPIPAG", "VWFRMCTMODPAG",
                            "DESTIPOPAGTES", {QStringLiteral("BB")}};
const CodingNames kFlow{"flow", "CTTipiPagInf", "CTTIPIPAGINF", "IDTIPOPAGINF", "CTCodificaPagInf", "CTCODIFICAPAGINF",
                        "VWFRMCTTIPIPAGINF", "DESTIPOPAGINF", {}};

// googletest finds it by the type's namespace and prints the name when a test fails, in place of
// the raw bytes of the struct.
void PrintTo(const CodingNames& n, std::ostream* os) { *os << n.name; }

// Runs each test on both tables of payment types, which follow the same rules under different
// names. Functions, tables and columns are all built from the parameter, so a rule that holds for
// one table alone cannot be tested here.
class PaymentCodingDb : public TreasuryTablesDb, public ::testing::WithParamInterface<CodingNames> {
protected:
    const CodingNames& n() const { return GetParam(); }
    CallResult ins(const QString& code, const QString& description)
    {
        QStringList args{code, description};
        args << n().insExtra << kSes << S("?");
        return call(S("PkGestServTes"), S("fn%1Ins").arg(S(n().entity)), args);
    }
    // The code goes into the condition without quotes, as a number: for the treasury's table
    // "CODTIPPAGTES = 9001". It must be made of digits and its row must exist, since the stamp is
    // read from it.
    CallResult lock(const QString& code, qint64 session = 0)
    {
        return lockRow("pkGestServTes", n().entity, n().table, {code}, S("%1 = %2").arg(S(n().code), code), session);
    }
    CallResult link(const char* op, const QString& code, const QString& type, qint64 session = 0)
    {
        // Ins has an output value at the end and Del has not, so the placeholder is added for Ins
        // alone. Either one needs the lock on the type, not on the coding.
        QStringList args{code, type, kSes};
        if (QLatin1String(op) == QLatin1String("Ins"))
            args << S("?");
        return call(S("PkGestServTes"), S("fn%1%2").arg(S(n().linkEntity), S(op)), args, session);
    }
    // The count comes back as text, so the tests compare it with "0" and "1".
    QString links(const QString& code)
    {
        return value(S("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(S(n().links), S(n().code)), {code.toLongLong()});
    }
};

// Gives every test of the class two runs, whose names end in treasury and in flow.
INSTANTIATE_TEST_SUITE_P(Tables, PaymentCodingDb, ::testing::Values(kTreasury, kFlow),
                         [](const ::testing::TestParamInfo<CodingNames>& i) { return std::string(i.param.name); });

// 0 and 10000 lie just outside the range, and 1 is already in the body. 9999 is tried first
// without a description and then with one: the second try succeeds only if the refused one left no
// row behind.
TEST_P(PaymentCodingDb, ATypeHasAFourDigitCodeAndADescriptionInEachLanguage)
{
    const struct {
        const char* code;
        const char* description;
        const char* refused; // null: written
    } cases[] = {
        {"0", "Zero", "da 1 a 9999"},
        {"10000", "Cinque cifre", "da 1 a 9999"},
        {"9999", "", "Campo obbligatorio"},
        {"1", "Doppio", "Esiste già un tipo di pagamento"},
        {"9999", "Giroconto‡Kontoübertrag", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const CallResult r = ins(S(c.code), S(c.description));
        // Compares two truths: the call must succeed exactly when no refusal is expected, so a
        // wrong success fails as much as a wrong refusal.
        EXPECT_EQ(r.result == 1, c.refused == nullptr) << r.errDiag.toStdString();
        if (c.refused) {
            EXPECT_TRUE(r.errDiag.contains(S(c.refused))) << r.errDiag.toStdString();
        }
    }
    // The view fills the description up to four languages: two were typed, so two empty parts
    // follow, each with its separator.
    EXPECT_EQ(value(S("SELECT %1 FROM %2 WHERE ID = 9999").arg(S(n().shownAs), S(n().view))), S("Giroconto‡Kontoübertrag‡‡"));
}

// Follows one payment type, 3, through its coding: refused without the lock, accepted under it,
// refused a second time on either type, and removed at last so that type 9001 can go.
TEST_P(PaymentCodingDb, CodingsAreChangedUnderTheTypesLockAndEachPaymentTypeHasOneAtMost)
{
    ASSERT_EQ(ins(S("9001"), S("Prova")).result, 1);
    ASSERT_EQ(ins(S("9002"), S("Altra")).result, 1);
    // without the type's lock nothing is coded
    CallResult r = link("Ins", S("9001"), S("3"));
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("non è bloccato"))) << r.errDiag.toStdString();
    ASSERT_EQ(lock(S("9001")).result, 1);
    r = link("Ins", S("9001"), S("3"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(links(S("9001")), S("1"));
    // twice on the same type, or on another one: refused, saying where it is
    r = link("Ins", S("9001"), S("3"));
    EXPECT_TRUE(r.errDiag.contains(S("già collegato a questo"))) << r.errDiag.toStdString();
    // Without a lock on 9002 the next call would be refused for that reason, and the rule on
    // codings would not be reached.
    ASSERT_EQ(lock(S("9002")).result, 1);
    r = link("Ins", S("9002"), S("3"));
    EXPECT_TRUE(r.errDiag.contains(S("già collegato al")) && r.errDiag.contains(S("9001"))) << r.errDiag.toStdString();
    // a type with codings is not deleted; without them it is
    r = call(S("PkGestServTes"), S("fn%1Del").arg(S(n().entity)), {S("9001"), kSes});
    // The lock on 9001 is still held, so the refusal comes from the coding that is left and not
    // from the lock.
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("tipi di pagamento collegati"))) << r.errDiag.toStdString();
    ASSERT_EQ(link("Del", S("9001"), S("3")).result, 1);
    EXPECT_EQ(links(S("9001")), S("0"));
    r = call(S("PkGestServTes"), S("fn%1Del").arg(S(n().entity)), {S("9001"), kSes});
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Two locks were taken, on 9001 and 9002. Deleting a type gives back its own lock, so one must
    // be left.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {S(n().table)}), S("1")) << "9002's lock stays, 9001's went";
}

TEST_P(PaymentCodingDb, AnotherUsersLockRefusesTheTypeAndItsCodingsNamingHim)
{
    ASSERT_EQ(ins(S("9001"), S("Prova")).result, 1);
    const qint64 other = rossi();
    ASSERT_EQ(lock(S("9001"), other).result, 1);
    // The three calls run in the order written, before the first check: the lock, a new coding and
    // a change of the type, all without a session and so against ROSSI's lock. The update takes no
    // output value, so its arguments end with the session.
    for (const CallResult& r : {lock(S("9001")), link("Ins", S("9001"), S("3")),
                                call(S("PkGestServTes"), S("fn%1Upd").arg(S(n().entity)), QStringList{S("9001"), S("Nuova")} << n().insExtra << kSes)}) {
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(S("ROSSI"))) << r.errDiag.toStdString();
    }
    // A refused coding must not leave its link behind.
    EXPECT_EQ(links(S("9001")), S("0"));
}

// --- the treasury accounts -----------------------------------------------------------------------

class TreasuryAccountsDb : public TreasuryTablesDb {
protected:
    // Each flag is "S" for the default of its side and empty otherwise, expenditure first and
    // revenue second. defaults() lists them the other way round.
    CallResult ins(const char* code, const char* expenditure, const char* revenue)
    {
        return call(S("pkGestServ"), S("fnCFContiTesoreriaIns"), {S(code), S("Conto ") + S(code), S(expenditure), S(revenue), kSes, S("?")});
    }
    // Sends both flags every time, so an empty one gives up a default that the account had. The
    // account's lock must be taken first.
    CallResult upd(const char* code, const char* expenditure, const char* revenue)
    {
        return call(S("pkGestServ"), S("fnCFContiTesoreriaUpd"), {S(code), S("Conto ") + S(code), S(expenditure), S(revenue), kSes});
    }
    // The number is text, so it is quoted in the condition: without the quotes 0001 would be
    // compared as a number.
    CallResult lock(const char* code, qint64 session = 0)
    {
        return lockRow("pkGestServ", "CFContiTesoreria", "CFCONTITESORERIA", {S(code)}, S("CODCONTO = '%1'").arg(S(code)), session);
    }
    // the defaults of revenue, those of expenditure ("-" for none) and the number of accounts
    QString defaults()
    {
        QStringList out;
        // FLDEFAULTE, the revenue flag, comes first, so the demo body reads "0002 0001 2".
        for (const char* flag : {"FLDEFAULTE", "FLDEFAULTS"}) {
            QStringList codes;
            QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT CODCONTO FROM VWFRMCFCONTITESORERIA WHERE %1 = 'S' ORDER BY CODCONTO").arg(S(flag)));
            while (q.next())
                codes << q.value(0).toString();
            // Two defaults on one side would show as "0001,0002", so a flag not taken from the old
            // account is seen in the text.
            out << (codes.isEmpty() ? S("-") : codes.join(S(",")));
        }
        return out.join(S(" ")) + S(" ") + value(S("SELECT COUNT(*) FROM CFCONTITESORERIA"));
    }
};

// The order views name the account of an order by its description, in the body's languages, both the
// lists of orders and those by detail; an order without an account has none.
TEST_F(TreasuryAccountsDb, TheOrdersOfEitherSideShowTheirAccountsDescription)
{
    orders(kPayments);
    orders(kCollections);
    // One order of each side gets an account. The order after it, 511, is left as it is and serves
    // below as the one without.
    exec(S("UPDATE CFMANDATI SET CODCONTOTESOR = '0001' WHERE IDMAND = 510"));
    exec(S("UPDATE CFREVERSALI SET CODCONTOTESOR = '0002' WHERE IDREV = 510"));
    const QString ordinary = S("Conto ordinario di tesoreria‡Ordentliches Schatzamtskonto");
    const QString bound = S("Conto vincolato entrate‡Zweckgebundenes Einnahmenkonto");
    const struct {
        const char* view;
        const char* key;
        int id;
        const QString& description;
    } cases[] = {{"VWFRMCFMAND", "IDMAND", 510, ordinary}, {"VWFRMCFMANDPERDETT", "IDMAND", 510, ordinary},
                 {"VWFRMCFREV", "IDREV", 510, bound},      {"VWFRMCFREVPERDETT", "IDREV", 510, bound}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        // The aggregates bring one row for an order or for its several details, so the same query
        // fits all four views. Even when nothing matches there is a row, and COUNT of the column
        // skips nulls, so an order without an account gives 0.
        const QString sql = S("SELECT MIN(CODCONTOTESOR), MIN(DESCONTOTESOR), COUNT(DESCONTOTESOR) FROM %1 WHERE %2 = ?").arg(S(c.view), S(c.key));
        QSqlQuery q = SqlRunner(body->connection()).query(sql, {c.id});
        ASSERT_TRUE(q.next());
        EXPECT_NE(q.value(0).toString(), q.value(1).toString()) << "the description, not the code";
        // Compares the start, which leaves room for further languages after the two known ones.
        EXPECT_TRUE(q.value(1).toString().startsWith(c.description)) << q.value(1).toString().toStdString();
        QSqlQuery none = SqlRunner(body->connection()).query(sql, {c.id + 1});
        ASSERT_TRUE(none.next());
        EXPECT_EQ(none.value(2).toLongLong(), 0) << "no account, no description";
    }
}

TEST_F(TreasuryAccountsDb, ANewDefaultOfASideTakesTheFlagFromTheOldOne)
{
    // the demo body: 0001 for expenditure, 0002 for revenue (revenue first in the text)
    ASSERT_EQ(defaults(), S("0002 0001 2"));
    const struct {
        const char* name;
        // Kept as a function so that each write runs in its turn in the loop. Called while the
        // array is built, all four would be done before the first check.
        std::function<CallResult()> write;
        const char* after;
    } steps[] = {
        {"a new account of neither side", [&] { return ins("0003", "", ""); }, "0002 0001 3"},
        {"a new default of revenue", [&] { return ins("0004", "", "S"); }, "0004 0001 4"},
        {"an account made the default of both", [&] { EXPECT_EQ(lock("0003").result, 1); return upd("0003", "S", "S"); }, "0003 0003 4"},
        {"the default given up leaves the side without", [&] { EXPECT_EQ(lock("0003").result, 1); return upd("0003", "", "S"); }, "0003 - 4"},
    };
    // The steps build on each other and cannot be reordered. In the third, 0003 takes revenue from
    // 0004 and expenditure from 0001, so "0004 0001 4" becomes "0003 0003 4"; in the fourth it
    // gives up expenditure, and no other account takes it over.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const CallResult r = s.write();
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(defaults(), S(s.after));
    }
    // the account that lost the flag has a new stamp, so a form that read it reads it again
    const QString stamp = value(S("SELECT TMSLOCK FROM CFCONTITESORERIA WHERE CODCONTO = '0004'"));
    ASSERT_EQ(lock("0001").result, 1);
    ASSERT_EQ(upd("0001", "", "S").result, 1);
    // Revenue moved from 0003 to 0001, and expenditure stays without a default: 0001 had it at the
    // start, but the update sent that flag empty.
    EXPECT_EQ(defaults(), S("0001 - 4"));
    EXPECT_NE(value(S("SELECT TMSLOCK FROM CFCONTITESORERIA WHERE CODCONTO = '0003'")), stamp);
}

TEST_F(TreasuryAccountsDb, TheOldDefaultHeldByAnotherUserRefusesTheMoveAndNothingChanges)
{
    const qint64 other = rossi();
    ASSERT_EQ(lock("0002", other).result, 1);
    // Making 0009 the default of revenue means changing 0002 as well, and ROSSI holds that row.
    // The message names both him and the account, so the user knows whom to ask and about what.
    const CallResult r = ins("0009", "", "S");
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("ROSSI")) && r.errDiag.contains(S("0002"))) << r.errDiag.toStdString();
    // The count is still 2: the new account was not written without its flag either.
    EXPECT_EQ(defaults(), S("0002 0001 2"));
    // the other side's default is free
    EXPECT_EQ(ins("0009", "S", "").result, 1);
    // The same number is accepted now, and 0001, which nobody holds, gives up its flag.
    EXPECT_EQ(defaults(), S("0002 0009 3"));
}

TEST_F(TreasuryAccountsDb, NumbersAreCheckedAndAnAccountOfTheOrdersStays)
{
    // A character that is neither letter nor digit, eleven characters, and a blank.
    for (const char* code : {"CONTO-1", "12345678901", " "}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ins(code, "", "").result, 0);
    }
    EXPECT_EQ(ins("AB12", "", "").result, 1);
    orders(kPayments);
    exec(S("UPDATE CFMANDATI SET CODCONTOTESOR = '0001' WHERE IDMAND = 510"));
    // Both accounts are locked and deleted in the same way; the order that names 0001 is the one
    // difference, so it alone explains the refusal.
    for (const char* code : {"0001", "AB12"}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(lock(code).result, 1);
        const CallResult r = call(S("pkGestServ"), S("fnCFContiTesoreriaDel"), {S(code), kSes});
        EXPECT_EQ(r.result == 1, QLatin1String(code) == QLatin1String("AB12")) << r.errDiag.toStdString();
        if (r.result != 1) {
            EXPECT_TRUE(r.errDiag.contains(S("indicato negli ordinativi"))) << r.errDiag.toStdString();
        }
    }
}

// --- the transcoding table -----------------------------------------------------------------------

class TranscodingDb : public TreasuryTablesDb {
protected:
    int updateAll() { return declared<sf::fnCFTrascDatiUpdAll>({}).result; }
    // "TYPE code=external description" of every row of a type, as the form's view gives them
    QStringList rows(const char* type)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT CODINT, COALESCE(CODEXT, ''), DESCR FROM VWFRMCFTRASCDATI WHERE TIPOINF = ? ORDER BY CODINT"), {S(type)});
        while (q.next())
            out << q.value(0).toString() + S("=") + q.value(1).toString() + S(" ") + q.value(2).toString().section(LangSeparator, 0, 0);
        return out;
    }
    CallResult upd(const char* type, const char* code, const char* external, qint64 session = 0)
    {
        return call(S("pkWorkFlow"), S("fnCFTrascDatiUpd"), {S(type), S(code), S(external), kSes}, session);
    }
    // The key has two parts, since the same code may occur under several types; both go into the
    // call and into the condition that reads the stamp.
    CallResult lock(const char* type, const char* code, qint64 session = 0)
    {
        return lockRow("pkWorkFlow", "CFTrascDati", "CFTRASCDATI", {S(type), S(code)},
                       S("TIPOINF = '%1' AND CODINT = '%2'").arg(S(type), S(code)), session);
    }
};

TEST_F(TranscodingDb, EveryCodeOfEachTypeGetsItsRowAndTypedCodesStay)
{
    ASSERT_EQ(updateAll(), 1);
    int count = 0;
    // Walks the server's own list of types, so a type added there is checked here without a change
    // to the test. Each type must have as many rows as its table of codes.
    const TranscodingType* types = TranscodingTypes(&count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(types[i].tipoInf);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFTRASCDATI WHERE TIPOINF = ?"), {S(types[i].tipoInf)}),
                  value(S("SELECT COUNT(*) FROM %1").arg(S(types[i].table))));
    }
    EXPECT_EQ(rows("CONTITES"), (QStringList{S("0001= Conto ordinario di tesoreria"), S("0002= Conto vincolato entrate")}));
    // The second row in order of code. value() gives an empty text when there are fewer rows, so
    // the check fails without stopping the program.
    EXPECT_EQ(rows("TIPIRISC").value(1), S("2= Bonifico bancario"));

    ASSERT_EQ(lock("CONTITES", "0001").result, 1);
    ASSERT_EQ(upd("CONTITES", "0001", "IT01").result, 1);
    ASSERT_EQ(lock("CONTITES", "0002").result, 1);
    ASSERT_EQ(upd("CONTITES", "0002", "IT02").result, 1);
    // a new account gets its row, a typed code stays; a code gone takes its row only when nothing was typed
    exec(S("INSERT INTO CFCONTITESORERIA (CODCONTO, DESCONTO, TMSLOCK) VALUES ('0003', 'Terzo', 'x')"));
    // 0003 comes and goes between two updates and so gets no row. 0002 had its row, with IT02
    // typed in it.
    exec(S("DELETE FROM CFCONTITESORERIA WHERE CODCONTO IN ('0002', '0003')"));
    exec(S("INSERT INTO CFCONTITESORERIA (CODCONTO, DESCONTO, TMSLOCK) VALUES ('0004', 'Quarto', 'x')"));
    ASSERT_EQ(updateAll(), 1);
    // 0002 keeps its row and its typed code, but the view finds no description for it any more,
    // hence the blank at the end.
    EXPECT_EQ(rows("CONTITES"), (QStringList{S("0001=IT01 Conto ordinario di tesoreria"), S("0002=IT02 "), S("0004= Quarto")}));
    ASSERT_EQ(lock("CONTITES", "0002").result, 1);
    // With the external code emptied nothing typed is left to lose, and the next update takes the
    // row away.
    ASSERT_EQ(upd("CONTITES", "0002", "").result, 1);
    ASSERT_EQ(updateAll(), 1);
    EXPECT_EQ(rows("CONTITES"), (QStringList{S("0001=IT01 Conto ordinario di tesoreria"), S("0004= Quarto")}));
}

// The same change is tried without a lock and then by the user who holds it, and the refusal of a
// second lock names the holder. Adding a row by hand is refused whoever asks, since updateAll
// makes the rows.
TEST_F(TranscodingDb, OnlyTheExternalCodeChangesUnderTheRowsLock)
{
    ASSERT_EQ(updateAll(), 1);
    CallResult r = upd("TIPIPAG", "1", "BON");
    EXPECT_EQ(r.result, 0) << "no lock, no change";
    const qint64 other = rossi();
    ASSERT_EQ(lock("TIPIPAG", "1", other).result, 1);
    r = lock("TIPIPAG", "1");
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("ROSSI"))) << r.errDiag.toStdString();
    r = upd("TIPIPAG", "1", "BON", other);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The code typed by ROSSI shows in the row, while the description is still that of the payment
    // type.
    EXPECT_EQ(rows("TIPIPAG").value(0), S("1=BON BONIFICO BANCARIO"));
    // the rows are the server's
    r = call(S("pkWorkFlow"), S("fnCFTrascDatiIns"), {S("TIPIPAG"), S("99"), S("X"), kSes, S("?")});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("solo il codice esterno"))) << r.errDiag.toStdString();
}

} // namespace
} // namespace corvan::db::testing
