// Titles, debts and credits, deposited goods and the rows below them on the server: numbers and states,
// the mandatory values, the numbering of detail rows and instalments within their record under its
// lock, and what an update keeps.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "testing/BodyFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// The literals hold characters beyond ASCII, above all the ‡ between language versions, so they
// must be read as UTF-8; a Latin-1 conversion would turn each ‡ into three characters.
QString L(const char* s) { return QString::fromUtf8(s); }

// Keys shared by the tests of this suite. SetUp stores rows for the first four; for kBuilding it
// stores none, and the number is only written into a debt's link column.
constexpr int kIssuer = 9801, kType = 9811, kCategory = 9821, kClass = 9822, kBuilding = 9831;
// Compared letter for letter, so a test that expects it also proves that the refusal came from the
// check of the values and not from a lock or a number already given.
const QString kMandatory = QStringLiteral("Dati obbligatori non inseriti o errati.");

class IntangibleAssetsDb : public ::testing::Test {
public:
    // Public because Numbers, a free function, reads views through it; the other helpers stay
    // protected, which is enough for the test bodies, as they are subclasses of this fixture.
    QSqlQuery run(const QString& text) const { return SqlRunner(body->connection()).query(text); }

protected:
    // Runs once, before the first test's SetUp, so that the registration is in place when insert
    // looks up its tables and the calls are made.
    static void SetUpTestSuite() { RegisterInventoryAssetsDatabase(); }
    // Each test gets a new body, made first because insert works on its connection. The category
    // goes in before the class that refers to it.
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        insert(L("CFANAGRCREDDEB"), { { L("IDCREDDEB"), kIssuer }, { L("FLCREDDEB"), L("E") }, { L("FLTIPOSOGG"), L("G") },
                                        { L("RAGSOC"), L("Banca Alpina") }, { L("INDATTIVO"), L("S") } });
        insert(L("PITIPIBENE"), { { L("IDTIPOBENE"), kType }, { L("GRUPPOTIPOBENE"), L("TPO") }, { L("DESTIPOBENE"), L("Azioni") } });
        insert(L("PIBMCATEGORIE"), { { L("IDBMCATEGORIA"), kCategory }, { L("DESBMCATEGORIA"), L("Opere d'arte") } });
        insert(L("PIBMCLASSI"), { { L("IDBMCLASSE"), kClass }, { L("IDBMCATEGORIA"), kCategory }, { L("CODBMCLASSE"), L("QUA") },
                                    { L("DESBMCLASSE"), L("Quadri") } });
    }
    // Writes a row directly, in a transaction of its own and without a server call. The table must
    // be one FindTable knows, since its result is dereferenced at once.
    void insert(const QString& table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    SqlRunner sql() const { return SqlRunner(body->connection()); }
    QVariant scalar(const QString& text, const QVariantList& v = {}) const { return sql().scalar(text, v); }
    // The arguments go by position, with a "?" where the call gives a value back; that value is
    // then read from the result at the same index. The print views are in another package, so
    // their tests name it.
    CallResult call(const char* fn, const QStringList& args, const char* package = "pkInventImmat") const
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(fn), args);
    }

    QString session() const { return body->sessionText(); }
    // Table and column names cannot be bound, so they are set into the text; the id is bound.
    QString stamp(const char* table, const char* key, const QString& id) const
    {
        return scalar(L("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(L(table), L(key)), { id }).toString();
    }
    // Builds the call's name around the entity: PITitPartObb gives fnPITitPartObbRLkDph. The stamp
    // is read in the same step, so the lock is asked for with the current one. It fits records
    // with a single key column; a detail row, known by title and number, has to be locked by hand.
    CallResult lock(const char* entity, const char* table, const char* key, const QString& id, const QString& ses) const
    {
        return call(QByteArray("fn").append(entity).append("RLkDph").constData(), { id, ses, stamp(table, key, id), L("?") });
    }

    // A title's values after the key: type, number, state, issuer, provenance, survey, cessation, quantity, unit amount,
    // economic link, description, notes.
    QStringList title(const QString& state, const QString& number, const QString& provenance, const QString& quantity, const QString& unit,
        const QString& cessation = QString()) const
    {
        // Twelve values, whose order is the order of the server's arguments. An insert adds the
        // session and a "?" after them; an update puts the key before them and only the session
        // after. Amounts are text with a decimal comma, dates are day/month/year, and the part
        // after ‡ is the second language.
        return { QString::number(kType), number, state, QString::number(kIssuer), provenance, QString(), cessation, quantity, unit, QString(),
            L("Azioni Alpina‡Aktien Alpina"), QString() };
    }
    // The twelve values take positions 0 to 11 and the session 12, so the new title's key is read
    // at 13.
    CallResult insertTitle(const QStringList& values) const { return call("fnPITitPartObbIns", values + QStringList { session(), L("?") }); }
    // Gives back the new nature's key, from position 3. The result is not checked here, so a
    // refusal shows only in what the caller does with the key.
    QString nature(const char* side, const char* text) const { return call("fnPINatBeneIns", { L(side), L(text), session(), L("?") }).values.value(3); }
    // A debt's values after the key, with its nature, number, state and amount; every link empty as the register sends them.
    QStringList debt(const QString& natureKey, const QString& number, const QString& state, const QString& amount) const
    {
        // Eighteen values, so that on insert the session stands at 18 and the new key at 19. A
        // value added or dropped here moves both, and insertDebt must follow.
        return { natureKey, number, state, QString(), QString::number(kIssuer), L("01/03/2026"), QString(), QString(), amount,
            L("Mutuo scuola"), L("Rate semestrali"), QString(), QString(), QString(), QString(), QString(), QString(), QString() };
    }
    // The amount is fixed at 1000,00 and the state at I; the remainder expected of a credit in the
    // modules test is reckoned from that amount. A refusal is recorded as a failure, but the test
    // goes on with whatever stands at position 19.
    QString insertDebt(const QString& natureKey, const QString& number) const
    {
        const CallResult r = call("fnPIDebCredIns", debt(natureKey, number, L("I"), L("1000,00")) + QStringList { session(), L("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(19);
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(IntangibleAssetsDb, ATitleIsPreparedWithoutANumberOrEntersTheInventoryWithNumberAndProvenance)
{
    // The cases run in order on the same data: "a number already given" is refused because the
    // first case has stored 41. An empty QVariant as number means that the column must be null.
    const struct {
        const char* name;
        QStringList values;
        int result;
        const char* state;
        QVariant number;
    } cases[] = {
        { "in the inventory", title(L("I"), L("41"), L("15/01/2026"), L("2"), L("10,00")), 1, "I", 41 },
        { "prepared, without number and date", title(L("P"), QString(), QString(), L("1"), L("5,00")), 1, "P", QVariant() },
        { "prepared drops a number sent", title(L("P"), L("77"), QString(), L("1"), L("5,00")), 1, "P", QVariant() },
        { "in the inventory without number", title(L("I"), QString(), L("15/01/2026"), L("2"), L("10,00")), 0, "", QVariant() },
        { "in the inventory without provenance", title(L("I"), L("43"), QString(), L("2"), L("10,00")), 0, "", QVariant() },
        { "a number already given", title(L("I"), L("41"), L("15/01/2026"), L("2"), L("10,00")), 0, "", QVariant() },
        { "quantity 0", title(L("I"), L("44"), L("15/01/2026"), L("0"), L("10,00")), 0, "", QVariant() },
        { "amount 0,00", title(L("I"), L("45"), L("15/01/2026"), L("3"), L("0,00")), 0, "", QVariant() },
        { "a cessation date at once takes it out", title(L("I"), L("46"), L("15/01/2026"), L("3"), L("1,00"), L("20/01/2026")), 1, "F", 46 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = insertTitle(c.values);
        // Stops the test on a wrong result, because the rest of the loop reads the row by the key
        // of a successful insert.
        ASSERT_EQ(r.result, c.result) << r.errDiag.toStdString();
        if (c.result == 0) {
            EXPECT_FALSE(r.errDiag.isEmpty());
            continue;
        }
        const auto row = sql().firstRow(L("SELECT CODSTATO, PROGRINVENT, IMPORIUNIT, DESCRIZIONE__1 FROM PITITPARTOBB WHERE IDTITPARTOBB = ?"),
            { r.values.value(13) });
        ASSERT_TRUE(row);
        EXPECT_EQ(row->at(0).toString(), L(c.state));
        // Null is compared before the value, since toInt would turn a null number into 0. This is
        // what shows that the 77 sent with a prepared title was dropped.
        EXPECT_EQ(row->at(1).isNull(), c.number.isNull());
        if (!c.number.isNull())
            EXPECT_EQ(row->at(1).toInt(), c.number.toInt());
        EXPECT_EQ(row->at(3).toString(), L("Aktien Alpina"));
    }
    // The number 47 is free and the other values are good, so the quantity 0 alone must bring this
    // message.
    EXPECT_EQ(insertTitle(title(L("I"), L("47"), L("15/01/2026"), L("0"), L("1,00"))).errDiag, kMandatory);
}

TEST_F(IntangibleAssetsDb, APreparedTitleIsNumberedUnderItsLockAndOnceOutOnlyItsCessationDateChanges)
{
    const QString key = insertTitle(title(L("P"), QString(), QString(), L("3"), L("2,50"))).values.value(13);
    ASSERT_FALSE(key.isEmpty());
    // The key goes first and the session last, with no "?", as the update's values are not read
    // back.
    const auto update = [&](const QStringList& values) { return call("fnPITitPartObbUpd", QStringList { key } + values + QStringList { session() }); };
    EXPECT_EQ(update(title(L("I"), L("42"), L("02/02/2026"), L("3"), L("2,50"))).result, 0) << "no lock, no change";

    const QString second = QString::number(body->openSession());
    ASSERT_EQ(lock("PITitPartObb", "PITITPARTOBB", "IDTITPARTOBB", key, session()).result, 1);
    // Asked for while the first session still holds the lock; the refusal must also carry the name
    // ADMIN in its message.
    const CallResult refused = lock("PITitPartObb", "PITITPARTOBB", "IDTITPARTOBB", key, second);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
    // The refused update must leave the lock in place: the next one goes through without locking
    // again.
    EXPECT_EQ(update(title(L("I"), QString(), L("02/02/2026"), L("3"), L("2,50"))).errDiag, kMandatory) << "in the inventory, a number";
    ASSERT_EQ(update(title(L("I"), L("42"), L("02/02/2026"), L("3"), L("2,50"))).result, 1);
    EXPECT_EQ(scalar(L("SELECT CODSTATO || '/' || PROGRINVENT FROM PITITPARTOBB WHERE IDTITPARTOBB = ?"), { key }).toString(), L("I/42"));

    // the cessation date takes it out; then the rest stays as stored
    ASSERT_EQ(lock("PITitPartObb", "PITITPARTOBB", "IDTITPARTOBB", key, session()).result, 1);
    // The earlier successful update ended its lock, so a new one was taken for this change. This
    // update ends it too, or the second session could not lock the title on the next line.
    ASSERT_EQ(update(title(L("I"), L("42"), L("02/02/2026"), L("3"), L("2,50"), L("30/06/2026"))).result, 1);
    ASSERT_EQ(lock("PITitPartObb", "PITITPARTOBB", "IDTITPARTOBB", key, second).result, 1);
    // Sends a different number, quantity, amount and date to a title already out. Of 99, 8, 9,00
    // and 01/07/2026 only the date may arrive; 42, 3 and 2,50 stay, the last read back as 250
    // because amounts are stored in hundredths.
    const CallResult out = call("fnPITitPartObbUpd", QStringList { key } + title(L("I"), L("99"), L("02/02/2026"), L("8"), L("9,00"), L("01/07/2026")) +
                                                      QStringList { second });
    ASSERT_EQ(out.result, 1) << out.errDiag.toStdString();
    const auto row = sql().firstRow(L("SELECT CODSTATO, PROGRINVENT, QTAORI, IMPORIUNIT, DTACESSAZ, DESCRIZIONE__1 FROM PITITPARTOBB WHERE IDTITPARTOBB = ?"), { key });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toString(), L("F"));
    EXPECT_EQ(row->at(1).toInt(), 42);
    EXPECT_EQ(row->at(2).toInt(), 3);
    EXPECT_EQ(row->at(3).toLongLong(), 250);
    EXPECT_EQ(row->at(4).toString(), L("2026-07-01"));
    EXPECT_EQ(row->at(5).toString(), L("Aktien Alpina")) << "the language versions stay";
}

TEST_F(IntangibleAssetsDb, DetailRowsAreNumberedWithinTheirTitleUnderItsLockAndGoWithIt)
{
    const QString a = insertTitle(title(L("I"), L("1"), L("15/01/2026"), L("2"), L("10,00"))).values.value(13);
    const QString b = insertTitle(title(L("I"), L("2"), L("15/01/2026"), L("2"), L("10,00"))).values.value(13);
    // The number given to the new row comes back at position 7, after the six values and the
    // session.
    const auto detail = [&](const QString& key, const char* quantity, const char* unit) {
        return call("fnPITitPartObbDettIns", { key, L(quantity), L(unit), L("01/01/2026"), L("31/12/2026"), L("cedola"), session(), L("?") });
    };
    EXPECT_EQ(detail(a, "5", "100,00").result, 0) << "only under the title's lock";
    ASSERT_EQ(lock("PITitPartObb", "PITITPARTOBB", "IDTITPARTOBB", a, session()).result, 1);
    ASSERT_EQ(lock("PITitPartObb", "PITITPARTOBB", "IDTITPARTOBB", b, session()).result, 1);
    // Title a counts 1, 2 while b starts again at 1, and quantity 0 or amount 0,00 is refused. One
    // lock on each title serves all its inserts, so an insert must not release it. The first entry
    // spells out std::tuple to give the braced ones after it their type.
    for (const auto& [key, quantity, unit, result, number] : { std::tuple { a, "5", "100,00", 1, "1" }, { a, "3", "50,00", 1, "2" },
             { b, "1", "1,00", 1, "1" }, { a, "0", "1,00", 0, "" }, { a, "1", "0,00", 0, "" } }) {
        const CallResult r = detail(key, quantity, unit);
        EXPECT_EQ(r.result, result) << quantity << " " << unit << " " << r.errDiag.toStdString();
        if (result)
            EXPECT_EQ(r.values.value(7), L(number));
    }
    // an end before the start is written as given
    EXPECT_EQ(call("fnPITitPartObbDettIns", { b, L("1"), L("1,00"), L("31/12/2026"), L("01/01/2026"), QString(), session(), L("?") }).result, 1);

    // a change needs the row's own lock too
    const QString rowStamp = scalar(L("SELECT TMSLOCK FROM PITITPARTOBBDETT WHERE IDTITPARTOBB = ? AND PROGRDETT = 2"), { a }).toString();
    const QStringList change { a, L("2"), L("4"), L("60,00"), L("01/01/2026"), L("30/06/2026"), L("saldo"), session() };
    // Refused although this session still holds the title's lock; once the row itself is locked,
    // the same values are accepted.
    EXPECT_EQ(call("fnPITitPartObbDettUpd", change).result, 0);
    ASSERT_EQ(call("fnPITitPartObbDettRLkDph", { a, L("2"), session(), rowStamp, L("?") }).result, 1);
    ASSERT_EQ(call("fnPITitPartObbDettUpd", change).result, 1);
    EXPECT_EQ(scalar(L("SELECT IMPNOMUNIT FROM PITITPARTOBBDETT WHERE IDTITPARTOBB = ? AND PROGRDETT = 2"), { a }).toLongLong(), 6000);

    // Still under the lock taken on the title before its rows were inserted.
    ASSERT_EQ(call("fnPITitPartObbDel", { a, session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PITITPARTOBBDETT WHERE IDTITPARTOBB = ?"), { a }).toInt(), 0);
    // The two rows of b are the one from the loop and the one whose end lies before its start.
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PITITPARTOBBDETT WHERE IDTITPARTOBB = ?"), { b }).toInt(), 2);
}

TEST_F(IntangibleAssetsDb, InstalmentsNeedCapitalAcceptNoInterestAndAreNumberedWithinTheirDebt)
{
    const QString loans = nature("D", "Mutui‡Darlehen");
    const QString first = insertDebt(loans, L("1")), other = insertDebt(loans, L("2"));
    // One session holds the locks of both debts at once, so the cases can switch between them.
    ASSERT_EQ(lock("PIDebCred", "PIDEBCRED", "IDDEBCRED", first, session()).result, 1);
    ASSERT_EQ(lock("PIDebCred", "PIDEBCRED", "IDDEBCRED", other, session()).result, 1);
    // (key, paid, due date, interest, capital)
    const struct {
        QString key;
        const char *paid, *due, *interest, *capital;
        int result;
        const char* number;
    } cases[] = {
        { first, "S", "30/06/2026", "12,50", "500,00", 1, "1" },
        { first, "N", "31/12/2026", "0,00", "500,00", 1, "2" },
        { other, "N", "31/12/2026", "1,00", "10,00", 1, "1" },
        { first, "N", "31/12/2027", "10,00", "0,00", 0, "" },
        { first, "N", "", "10,00", "5,00", 0, "" },
        { first, "N", "31/12/2027", "-1,00", "5,00", 0, "" },
    };
    for (const auto& c : cases) {
        // The instalment's number comes back at position 6, after the key, the four values and the
        // session.
        const CallResult r = call("fnPIDebCredRateIns", { c.key, L(c.paid), L(c.due), L(c.interest), L(c.capital), session(), L("?") });
        ASSERT_EQ(r.result, c.result) << c.due << " " << c.interest << " " << c.capital << " " << r.errDiag.toStdString();
        if (c.result)
            EXPECT_EQ(r.values.value(6), L(c.number));
        else if (QByteArray(c.capital) == "0,00")
            EXPECT_EQ(r.errDiag, kMandatory);
    }
    // The first case has 12,50 and 500,00, different enough for swapped columns to show; stored in
    // hundredths they are 1250 and 50000.
    const auto row = sql().firstRow(L("SELECT FLRISCPAG, IMPQUOTAINTER, IMPQUOTACAPIT, DTASCADRATA FROM PIDEBCREDRATE WHERE IDDEBCRED = ? AND NUMRATA = 1"), { first });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toString(), L("S"));
    EXPECT_EQ(row->at(1).toLongLong(), 1250) << "interest comes before capital";
    EXPECT_EQ(row->at(2).toLongLong(), 50000);
    EXPECT_EQ(row->at(3).toString(), L("2026-06-30"));

    ASSERT_EQ(call("fnPIDebCredDel", { first, session() }).result, 1);
    // Counts the whole table: of the three instalments stored, the two of the deleted debt are
    // gone and the other debt's one remains. That debt also keeps the nature in use for the next
    // check.
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIDEBCREDRATE")).toInt(), 1);
    EXPECT_EQ(call("fnPINatBeneDel", { loans, session() }).result, 0) << "a nature in use stays";
}

TEST_F(IntangibleAssetsDb, ADebtUpdateKeepsTheLinksItIsNotSentAndTheListShowsTheSideOfItsNature)
{
    const QString credits = nature("C", "Crediti IMU");
    const QString key = insertDebt(credits, L("7"));
    // Written directly because debt() sends every link empty, and before the lock, so that the
    // lock reads the stamp as it is after this change.
    sql().exec(L("UPDATE PIDEBCRED SET IDFABBRICATO = ?, POSIZIONE = 'A1' WHERE IDDEBCRED = ?"), { kBuilding, key });
    ASSERT_EQ(lock("PIDebCred", "PIDEBCRED", "IDDEBCRED", key, session()).result, 1);
    const CallResult r = call("fnPIDebCredUpd", QStringList { key } + debt(credits, L("7"), L("I"), L("1500,00")) + QStringList { session() });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The side is not among the values a debt sends, so the view has to take it from the nature.
    // The nature's text comes as four language parts, of which only the first is filled, hence the
    // three ‡ at its end.
    const auto row = sql().firstRow(L("SELECT IDFABBRICATO, POSIZIONE, IMPORTO, FLDEBCRED, DESTIPOBENE, DTAPROVEN FROM VWFRMPIDEBCRED WHERE IDDEBCRED = ?"), { key });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toInt(), kBuilding);
    EXPECT_EQ(row->at(1).toString(), L("A1"));
    EXPECT_EQ(row->at(2).toLongLong(), 150000);
    EXPECT_EQ(row->at(3).toString(), L("C"));
    EXPECT_EQ(row->at(4).toString(), L("Crediti IMU‡‡‡"));
    EXPECT_EQ(row->at(5).toString(), L("2026-03-01"));
    EXPECT_EQ(call("fnPIDebCredIns", debt(credits, L("8"), L("I"), L("0,00")) + QStringList { session(), L("?") }).errDiag, kMandatory);
    // The side of a nature is checked as well: C and D are accepted in these tests, X is not.
    EXPECT_EQ(call("fnPINatBeneIns", { L("X"), L("Altro"), session(), L("?") }).result, 0);
}

TEST_F(IntangibleAssetsDb, ADepositedGoodTakesTheCategoryOfItsClassAndTheListSortsByDate)
{
    // Only the class is sent; the category expected in the list below must come from the class row
    // stored in SetUp.
    const auto deposit = [&](const char* number, const char* date, const char* value) {
        return call("fnPIBeniDeposIns", { QString::number(kClass), L(number), QString::number(kIssuer), L(date), QString(), QString(), L(value),
                                            QString(), QString(), QString(), QString(), L("Quadro"), L("Mostra"), QString(), session(), L("?") });
    };
    // The dates are chosen so that each wrong order shows: by number it would be 1, 2, 3, by the
    // text of the date 3, 1, 2, and only by the real date 3, 2, 1.
    for (const auto& [number, date] : { std::pair { "1", "05/01/2026" }, { "2", "20/12/2025" }, { "3", "01/02/2025" } })
        ASSERT_EQ(deposit(number, date, "900,00").result, 1);
    EXPECT_EQ(deposit("4", "01/02/2025", "0,00").errDiag, kMandatory);
    EXPECT_EQ(deposit("4", "", "10,00").errDiag, kMandatory);
    QStringList order;
    QSqlQuery q = sql().query(L("SELECT PROGRINVENT, IDBMCATEGORIA, IMPVALREST FROM VWFRMPIBENIDEPOS ORDER BY DTADEP"));
    while (q.next()) {
        order << q.value(0).toString();
        EXPECT_EQ(q.value(1).toInt(), kCategory);
        EXPECT_EQ(q.value(2).toLongLong(), 0);
    }
    // Also catches an empty list, for which the checks inside the loop would not run at all.
    EXPECT_EQ(order, (QStringList { L("3"), L("2"), L("1") }));
}

// The numbers of a module's view for the session, in their order.
QStringList Numbers(const IntangibleAssetsDb& t, const CallResult& r, int viewSlot)
{
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    QStringList out;
    // The call gives back the name of its view at viewSlot, the position of its "?". A name cannot
    // be bound, so it goes into the text.
    QSqlQuery q = t.run(QStringLiteral("SELECT PROGRINVENT FROM %1 ORDER BY PROGRINVENT").arg(r.values.value(viewSlot)));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

TEST_F(IntangibleAssetsDb, TheModulesListWhatStoodInTheInventoryAtTheDateWithinTheNumbers)
{
    // Against 31/03/2026: 1 is in; 2 comes only in June; 3 went out in February; 4 goes out on
    // 30/04, after the date, and so still counts.
    for (const auto& [number, provenance, cessation] : { std::tuple { "1", "15/01/2026", "" }, { "2", "01/06/2026", "" }, { "3", "15/01/2026", "28/02/2026" },
             { "4", "15/01/2026", "30/04/2026" } })
        ASSERT_EQ(insertTitle(title(L("I"), L(number), L(provenance), L("2"), L("10,00"), L(cessation))).result, 1) << number;
    ASSERT_EQ(insertTitle(title(L("P"), QString(), QString(), L("1"), L("1,00"))).result, 1);
    const auto module5 = [&](const char* first, const char* last) {
        return call("fnVwPRNModulo5", { L("31/03/2026"), L(first), L(last), QString(), session(), L("?") }, "pkInventStampe");
    };
    EXPECT_EQ(Numbers(*this, module5("", ""), 5), (QStringList { L("1"), L("4") }));
    // The range 2 to 9 does not bring back 2 and 3, which the date has already ruled out.
    EXPECT_EQ(Numbers(*this, module5("2", "9"), 5), (QStringList { L("4") }));
    const CallResult five = module5("1", "1");
    const auto row = sql().firstRow(L("SELECT IMPTOTALE, EMITTENTE, DTAPROVEN, DESCRIZIONE FROM %1").arg(five.values.value(5)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toLongLong(), 2000) << "2 × 10,00";
    EXPECT_EQ(row->at(1).toString(), L("Banca Alpina"));
    // The print view gives dates as day/month/year text, unlike the tables, which give
    // year-month-day.
    EXPECT_EQ(row->at(2).toString(), L("15/01/2026"));
    EXPECT_EQ(row->at(3).toString(), L("Azioni Alpina‡Aktien Alpina‡‡"));
    // The numbers may be left empty, but without a date the call is refused.
    EXPECT_EQ(call("fnVwPRNModulo5", { QString(), QString(), QString(), QString(), session(), L("?") }, "pkInventStampe").result, 0);

    // credits and debts: each side on its own, what is left of a credit after what was collected by the date
    const QString credits = nature("C", "Crediti"), debts = nature("D", "Mutui");
    const QString credit = insertDebt(credits, L("11"));
    insertDebt(debts, L("12"));
    ASSERT_EQ(lock("PIDebCred", "PIDEBCRED", "IDDEBCRED", credit, session()).result, 1);
    // Only an instalment both paid and due by 31/03/2026 lowers the credit: 300,00 counts, 200,00
    // is paid but due in May, 100,00 is due in February but unpaid. So 1000,00 less 300,00 leaves
    // 700,00, read below as 70000.
    for (const auto& [paid, due, capital] : { std::tuple { "S", "01/03/2026", "300,00" }, { "S", "01/05/2026", "200,00" }, { "N", "01/02/2026", "100,00" } })
        ASSERT_EQ(call("fnPIDebCredRateIns", { credit, L(paid), L(due), L("0,00"), L(capital), session(), L("?") }).result, 1);
    const auto module67 = [&](const char* side) {
        // The side stands before the last filter, so the view's name comes back at position 6, not
        // 5 as in the other two modules.
        return call("fnVwPRNModulo67", { L("31/03/2026"), QString(), QString(), L(side), QString(), session(), L("?") }, "pkInventStampe");
    };
    EXPECT_EQ(Numbers(*this, module67("C"), 6), (QStringList { L("11") }));
    EXPECT_EQ(Numbers(*this, module67("D"), 6), (QStringList { L("12") }));
    EXPECT_EQ(sql().scalar(L("SELECT IMPRESIDUO FROM %1").arg(module67("C").values.value(6))).toLongLong(), 70000);

    // deposited goods: deposited by the date and not yet returned
    for (const auto& [number, deposit, back] : { std::tuple { "21", "01/01/2026", "" }, { "22", "01/01/2026", "01/02/2026" }, { "23", "01/05/2026", "" } })
        ASSERT_EQ(call("fnPIBeniDeposIns", { QString::number(kClass), L(number), QString::number(kIssuer), L(deposit), QString(), QString(), L("10,00"),
                                               L(back), QString(), QString(), QString(), L("Quadro"), QString(), QString(), session(), L("?") })
                      .result,
            1);
    const CallResult nine = call("fnVwPRNModulo9", { L("31/03/2026"), QString(), QString(), QString::number(kClass), session(), L("?") }, "pkInventStampe");
    EXPECT_EQ(Numbers(*this, nine, 5), (QStringList { L("21") }));
    EXPECT_EQ(sql().scalar(L("SELECT DEPOSITANTE || ' ' || DTACONS FROM %1").arg(nine.values.value(5))).toString(), L("Banca Alpina 01/01/2026"));
}

} // namespace
