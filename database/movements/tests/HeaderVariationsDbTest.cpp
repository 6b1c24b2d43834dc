// Header variations of a commitment and an assessment: what an insert checks (type, side, the
// orders' share, "Azzera", destination year, fund cover, destined amount), what a modify may change,
// the delete of an increase the orders need, and the movement lock the caller must hold.

#include "database/engine/Call.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The two movements of the set-up; its INSERT statements repeat these ids as literals, so both
// places change together.
constexpr qint64 Commitment = 9800001;
constexpr qint64 Assessment = 9800002;

// What differs between commitments and assessments: package, function prefix, variation table with
// its key, movement table with its key, and amount column. The assessment flag also decides the
// argument order in insert() and which movement id is used.
struct Side {
    const char *package, *prefix, *table, *key, *header, *headerKey, *amount;
    bool assessment;
};
const Side kCommitment { "pkGestSpeseImp", "fnCFStorniImpTestata", "CFSTORNIIMPTESTATA", "IDSTORNOIMPTEST", "CFIMPEGNI", "IDIMP",
    "IMPSTORNO", false };
const Side kAssessment { "pkGestEntrateAcc", "fnCFVarAccTestata", "CFVARACCTESTATA", "IDVARACCTEST", "CFACCERTAMENTI", "IDACC", "IMPVAR",
    true };

// Both movements start in 2026 with 1000,00, of which 600,00 is taken, so 400,00 can be removed by
// decreases. The fixture's session holds the lock on both, because the functions refuse a write
// while another session has it. Tests write through insert() and call(), then read tables and
// VWFRM views to see what was recorded.
class HeaderVariationsDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterMovementsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // 1000,00 on each, 600,00 of it already liquidated or collected
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IMPINI) VALUES (9800001, 2026, 7, 100000)"));
        exec(L("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI) VALUES (9800011, 2026, 9800001, 60000)"));
        // A cancelled liquidation must not count: with its 300,00 the free amount would be 100,00
        // and the decrease of 400,00 would be refused.
        exec(L("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI, DTAANN) VALUES (9800012, 2026, 9800001, 30000, '2026-04-01')"));
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IMPINI) VALUES (9800002, 2026, 8, 100000)"));
        exec(L("INSERT INTO CFREVERSALI (IDREV, ESER, IDACC, IMPINI) VALUES (9800021, 2026, 9800002, 60000)"));
        // Types 11 and 13 are decreases (D), 12 is an increase (A). 13 is bound to the revenue
        // side by "E", while 11 and 12 have a null FLAPP and serve both sides. Types 1 (increase)
        // and 2 (decrease) have to be in the fixture's data already.
        for (auto [id, kind, app] : { std::tuple { 11, "D", "" }, { 12, "A", "" }, { 13, "D", "E" } }) {
            SqlRunner(body->connection())
                .exec(L("INSERT INTO CFTIPIVAR (IDTIPOVAR, DESTIPOVAR, FLAPP, FLTIPOVAR) VALUES (?, ?, ?, ?)"),
                    { id, L("Tipo %1").arg(id), *app ? QVariant(L(app)) : QVariant(), L(kind) });
        }
        for (const Side* s : { &kCommitment, &kAssessment })
            hold(*s);
    }
    void exec(const QString& sql) { SqlRunner(body->connection()).exec(sql); }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? L("<null>") : v.toString();
    }
    // Gives the lock of a movement to the given session, or to the fixture's own when session is
    // 0. The lock of the fixture's session is released first, so that the key is free when another
    // session takes it.
    void hold(const Side& s, qint64 session = 0)
    {
        SqlRunner sql(body->connection());
        const QString key = LockKey({ s.assessment ? Assessment : Commitment });
        ReleaseLock(sql, L(s.header), key, body->sessionCode());
        TakeLock(sql, L(s.header), LockKey({ s.assessment ? Assessment : Commitment }), session ? session : body->sessionCode());
        sql.flush();
    }
    qint64 movement(const Side& s) const { return s.assessment ? Assessment : Commitment; }
    // type, amount, "Azzera", destination year, fund cover (commitments) or destined amount (assessments)
    CallResult insert(const Side& s, const QString& type, const QString& amount, const QString& zero = L("N"), const QString& year = QString(),
        const QString& extra = QString(), const QString& date = L("10/05/2026"))
    {
        // The arguments shared by both sides come first: movement, act (0 here), date, object in
        // two languages, type and amount. The default date lies in 2026 because a date before the
        // movement's year is refused.
        QStringList args { QString::number(movement(s)), L("0"), date, L("Riduzione‡Kürzung"), type, amount };
        // An assessment takes the destined amount right after the amount; a commitment takes the
        // fund cover after the destination year. Mixing up the two would shift the arguments that
        // follow.
        if (s.assessment)
            args << extra;
        args << zero << year;
        if (!s.assessment)
            args << (extra.isEmpty() ? L("N") : extra);
        args << body->sessionText() << L("?");
        return ExecuteCall(body->connection(), body->bodyUser(), L(s.package), L(s.prefix) + L("Ins"), args);
    }
    CallResult call(const Side& s, const char* op, QStringList args)
    {
        args << body->sessionText() << L("?");
        return ExecuteCall(body->connection(), body->bodyUser(), L(s.package), L(s.prefix) + L(op), args);
    }
    // Takes the highest key as the newest row, which holds as long as keys grow. On an empty table
    // MAX is null and the text "<null>" comes back, not a number.
    QString lastId(const Side& s) { return value(L("SELECT MAX(%1) FROM %2").arg(L(s.key), L(s.table))); }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(HeaderVariationsDb, AnInsertIsCheckedAgainstTheTypeAndWhatTheOrdersHold)
{
    struct Case {
        const char* name;
        QString type, amount, zero, year, extra;
        QString error;   // empty: accepted
        QString stored;  // the amount recorded
    };
    // With 1000,00 less the 600,00 already taken, 400,00 is the limit: 400,00 passes and 400,01
    // fails. "Azzera" comes without an amount and records the whole 400,00 itself.
    const Case cases[] = {
        { "decrease within what is free", L("2"), L("400,00"), L("N"), {}, {}, {}, L("40000") },
        { "decrease beyond it", L("2"), L("400,01"), L("N"), {}, {}, L("La diminuzione supera l'importo disponibile del movimento: 400,00."), {} },
        { "Azzera takes what is left", L("2"), {}, L("S"), {}, {}, {}, L("40000") },
        { "Azzera on an increase", L("1"), {}, L("S"), {}, {}, L("Solo una variazione in diminuzione può azzerare il movimento."), {} },
        { "amount 0 without Azzera", L("1"), L("0"), L("N"), {}, {}, L("L'importo della variazione deve essere maggiore di zero."), {} },
        { "unknown type", L("99"), L("10,00"), L("N"), {}, {}, L("La tipologia di variazione 99 non esiste."), {} },
        { "year on type 11", L("11"), L("10,00"), L("N"), L("2027"), {}, {}, L("1000") },
        { "year on type 2", L("2"), L("10,00"), L("N"), L("2027"), {}, L("L'esercizio di destinazione vale solo per le tipologie 11 e 12."), {} },
        { "year not after the movement's", L("12"), L("10,00"), L("N"), L("2026"), {}, L("L'esercizio di destinazione deve seguire l'esercizio 2026."), {} },
    };
    for (const Side* s : { &kCommitment, &kAssessment })
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s->table) + ": " + c.name);
            const QString before = lastId(*s);
            const CallResult r = insert(*s, c.type, c.amount, c.zero, c.year, c.extra);
            if (!c.error.isEmpty()) {
                EXPECT_EQ(r.result, 0);
                EXPECT_EQ(r.errDiag, c.error);
                EXPECT_EQ(lastId(*s), before);
                continue;
            }
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            const QString id = lastId(*s);
            EXPECT_EQ(value(L("SELECT %1 FROM %2 WHERE %3 = ?").arg(L(s->amount), L(s->table), L(s->key)), { id.toLongLong() }), c.stored);
            // The object was sent as "Riduzione‡Kürzung"; the part after the sign is stored in
            // OGGETTO__1.
            EXPECT_EQ(value(L("SELECT OGGETTO__1 FROM %1 WHERE %2 = ?").arg(L(s->table), L(s->key)), { id.toLongLong() }), L("Kürzung"));
            // every accepted row is taken away again, so that each case starts from 400,00 free
            ASSERT_EQ(call(*s, "Del", { id }).result, 1);
        }
}

TEST_F(HeaderVariationsDb, TheSideOfTheTypeTheFundCoverAndTheDestinedAmountAreChecked)
{
    // type 13 is a revenue type
    EXPECT_EQ(insert(kCommitment, L("13"), L("10,00")).errDiag, L("La tipologia di variazione 13 non è di spesa."));
    EXPECT_EQ(insert(kAssessment, L("13"), L("10,00")).result, 1);
    // Type 12 with the year 2027 isolates the fund cover check: the year is accepted for 12, so
    // the S is what gets refused.
    EXPECT_EQ(insert(kCommitment, L("12"), L("10,00"), L("N"), L("2027"), L("S")).errDiag,
        L("La copertura da F.P.V. vale solo per la tipologia 11."));
    ASSERT_EQ(insert(kCommitment, L("11"), L("10,00"), L("N"), L("2027"), L("S")).result, 1);
    EXPECT_EQ(value(L("SELECT FLCOPFPV FROM CFSTORNIIMPTESTATA WHERE IDSTORNOIMPTEST = ?"), { lastId(kCommitment).toLongLong() }), L("S"));
    // 10,01 against a variation of 10,00 is one cent over the upper bound; the 4,00 below lies
    // within it.
    EXPECT_EQ(insert(kAssessment, L("1"), L("10,00"), L("N"), {}, L("10,01")).errDiag,
        L("L'importo destinato deve essere compreso fra zero e l'importo della variazione."));
    ASSERT_EQ(insert(kAssessment, L("1"), L("10,00"), L("N"), {}, L("4,00")).result, 1);
    EXPECT_EQ(value(L("SELECT IMPDESTVAR FROM VWFRMCFVARACCTESTATA WHERE ID = ?"), { lastId(kAssessment).toLongLong() }), L("400"));
}

TEST_F(HeaderVariationsDb, AModifyChangesOnlyActDateAndObjectAndADeleteKeepsWhatTheOrdersNeed)
{
    for (const Side* s : { &kCommitment, &kAssessment }) {
        SCOPED_TRACE(s->table);
        // an increase of 300 of which the orders need 200 once 500 more are decreased
        ASSERT_EQ(insert(*s, L("1"), L("300,00")).result, 1);
        const QString increase = lastId(*s);
        // 1000,00 + 300,00 - 500,00 leaves 800,00. Without the increase it would be 500,00, below
        // the 600,00 already issued, which is what makes the later delete of the increase fail.
        ASSERT_EQ(insert(*s, L("2"), L("500,00")).result, 1);
        const QString act = value(L("SELECT MIN(IDATTO) FROM CFATTI"));
        const CallResult upd = call(*s, "Upd", { increase, act, L("11/05/2026"), L("Nuovo oggetto") });
        ASSERT_EQ(upd.result, 1) << upd.errDiag.toStdString();
        const QString view = L("VWFRM") + L(s->table);
        EXPECT_EQ(value(L("SELECT IDATTO FROM %1 WHERE ID = ?").arg(view), { increase.toLongLong() }), act);
        EXPECT_EQ(value(L("SELECT OGGETTO FROM %1 WHERE %2 = ?").arg(L(s->table), L(s->key)), { increase.toLongLong() }), L("Nuovo oggetto"));
        EXPECT_EQ(value(L("SELECT %1 FROM %2 WHERE ID = ?").arg(L(s->amount), view), { increase.toLongLong() }), L("30000"));
        // An empty date counts as missing mandatory data. The act 0 is not the cause, as the next
        // call passes it too and gets as far as the check of the year.
        EXPECT_EQ(call(*s, "Upd", { increase, L("0"), QString(), L("x") }).errDiag, L("Dati obbligatori non inseriti o errati."));
        // a movement of 2026 is varied in 2026 or, as a residue, later; never before
        EXPECT_EQ(call(*s, "Upd", { increase, L("0"), L("31/12/2025"), L("x") }).errDiag,
            L("La data 31/12/2025 precede l'esercizio 2026 del movimento."));
        EXPECT_EQ(insert(*s, L("1"), L("1,00"), L("N"), {}, {}, L("31/12/2025")).errDiag,
            L("La data 31/12/2025 precede l'esercizio 2026 del movimento."));

        // The order of the deletes matters: the increase cannot go while the decrease stands. Once
        // the decrease is deleted the movement has 1300,00, and taking 300,00 away leaves 1000,00,
        // above the 600,00.
        EXPECT_EQ(call(*s, "Del", { increase }).errDiag,
            L("La variazione non si può cancellare: il movimento scenderebbe sotto quanto già emesso."));
        // lastId is still the decrease, because the insert dated 2025 was refused and added no
        // row.
        EXPECT_EQ(call(*s, "Del", { lastId(*s) }).result, 1);
        EXPECT_EQ(call(*s, "Del", { increase }).result, 1);
        EXPECT_EQ(call(*s, "Del", { increase }).errDiag, L("La variazione %1 non esiste più.").arg(increase));
    }
}

TEST_F(HeaderVariationsDb, EveryWriteNeedsTheMovementLockOfTheSession)
{
    const qint64 other = body->openSession();
    for (const Side* s : { &kCommitment, &kAssessment }) {
        SCOPED_TRACE(s->table);
        ASSERT_EQ(insert(*s, L("1"), L("10,00")).result, 1);
        const QString id = lastId(*s);
        hold(*s, other);
        // insert() and call() go on sending the fixture's session, which has just lost the lock.
        // The same insert passed a moment ago, so the lock is what stops it.
        EXPECT_EQ(insert(*s, L("1"), L("10,00")).result, 0);
        EXPECT_EQ(call(*s, "Upd", { id, L("0"), L("12/05/2026"), L("x") }).result, 0);
        EXPECT_EQ(call(*s, "Del", { id }).result, 0);
        // One row: the first insert survived the refused delete, and the refused insert added
        // none.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM %1").arg(L(s->table))), L("1"));
    }
}

TEST_F(HeaderVariationsDb, ADecreaseToAnotherYearMakesTheMovementOfThatYear)
{
    for (const Side* s : { &kCommitment, &kAssessment }) {
        SCOPED_TRACE(s->table);
        const QString app = s->assessment ? L("E") : L("S");
        const QString number = s->assessment ? L("NUMACC") : L("NUMIMP");
        const qint64 base = s->assessment ? 9800200 : 9800100;
        // the chapter of the movement in 2026 (appropriated for it) and its twin in 2027; a movement of
        // 2027 already numbered 4
        for (auto [id, year] : { std::pair { base + 1, 2026 }, { base + 2, 2027 } })
            SqlRunner(body->connection())
                .exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, STANZINI) VALUES (?, ?, ?, 980, 1, 10000000)"), { id, year, app });
        // a chapter of 2027 of the same number and article but another economic item, listed first
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, CODVOCE, STANZINI) VALUES (?, 2027, ?, 980, 1, '9', 10000000)"),
                { base, app });
        // Gives the movement its 2026 chapter, a CODRESP and an object in two languages, so that
        // the test can see them carried over to the movement made in 2027.
        SqlRunner(body->connection())
            .exec(L("UPDATE %1 SET IDCAPITOLO = ?, CODRESP = 'R7', OGGETTO = 'Fornitura', OGGETTO__1 = 'Lieferung' WHERE %2 = ?")
                      .arg(L(s->header), L(s->headerKey)),
                { base + 1, movement(*s) });
        // With number 4 in use in 2027, the next movement of that year must get 5; without this
        // row the test could not tell a continued numbering from a fixed first number.
        SqlRunner(body->connection())
            .exec(L("INSERT INTO %1 (%2, ESER, %3, IMPINI) VALUES (?, 2027, 4, 100)").arg(L(s->header), L(s->headerKey), number), { base + 9 });

        // Counted after the 2027 movement above is in, so the figure changes when a variation
        // makes a movement or its delete removes one.
        const QString headers = L("SELECT COUNT(*) FROM %1").arg(L(s->header));
        const QString before = value(headers);
        // no chapter of 2028: nothing is recorded
        EXPECT_EQ(insert(*s, L("11"), L("150,00"), L("N"), L("2028")).errDiag, L("Il capitolo del movimento non esiste nell'esercizio 2028."));
        EXPECT_EQ(value(headers), before);
        EXPECT_EQ(lastId(*s), L("<null>"));
        // an increase to another year records the year only
        ASSERT_EQ(insert(*s, L("12"), L("10,00"), L("N"), L("2027")).result, 1);
        EXPECT_EQ(value(headers), before);
        ASSERT_EQ(call(*s, "Del", { lastId(*s) }).result, 1);

        // The decrease of 150,00 on 2026 makes a 2027 movement of 150,00; its id is kept in
        // IDIMPNEW or IDACCNEW of the variation.
        ASSERT_EQ(insert(*s, L("11"), L("150,00"), L("N"), L("2027")).result, 1);
        const QString variation = lastId(*s);
        const QString made = value(L("SELECT %1 FROM %2 WHERE %3 = ?").arg(s->assessment ? L("IDACCNEW") : L("IDIMPNEW"), L(s->table), L(s->key)),
            { variation.toLongLong() });
        // Expected text for a commitment: 2027|5|15000|9800102|R7|Lieferung. The chapter has to be
        // base + 2: base shares number and article but has CODVOCE 9, so a match by number and
        // article alone could give 9800100.
        EXPECT_EQ(value(L("SELECT CAST(ESER AS VARCHAR(4)) || '|' || CAST(%1 AS VARCHAR(4)) || '|' || CAST(IMPINI AS VARCHAR(12)) || '|' || "
                          "CAST(IDCAPITOLO AS VARCHAR(12)) || '|' || CODRESP || '|' || OGGETTO__1 FROM %2 WHERE %3 = ?")
                            .arg(number, L(s->header), L(s->headerKey)),
                      { made.toLongLong() }),
            L("2027|5|15000|%1|R7|Lieferung").arg(base + 2));
        EXPECT_EQ(value(L("SELECT %1 FROM VWFRM%2 WHERE ID = ?").arg(s->assessment ? L("ACCNEW") : L("IMPNEW"), L(s->table)),
                      { variation.toLongLong() }),
            L("2027/5"));

        // once something hangs on the new movement the variation stays
        const QString details = s->assessment ? L("CFDETTACCERTAMENTI") : L("CFDETTIMPEGNI");
        const QString detailNumber = s->assessment ? L("NUMDETTACC") : L("NUMDETTIMP");
        SqlRunner(body->connection())
            .exec(L("INSERT INTO %1 (%2, %3, IMPINI) VALUES (?, 1, 100)").arg(details, L(s->headerKey), detailNumber), { made.toLongLong() });
        EXPECT_EQ(call(*s, "Del", { variation }).errDiag,
            L("La variazione non si può cancellare: il movimento creato nell'esercizio di destinazione è già in uso."));
        SqlRunner(body->connection()).exec(L("DELETE FROM %1 WHERE %2 = ?").arg(details, L(s->headerKey)), { made.toLongLong() });
        // With the detail gone the delete passes and takes the 2027 movement with it; the header
        // count returns to its starting value, the movement numbered 4 included.
        ASSERT_EQ(call(*s, "Del", { variation }).result, 1);
        EXPECT_EQ(value(headers), before);
    }
}

} // namespace
