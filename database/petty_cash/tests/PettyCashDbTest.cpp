// The writes of petty cash: boxes and their coordinates, reasons under lock, vouchers and their lines
// (numbering, year, statement, lock), the shares of draws over boxes, and the figures the voucher lines
// weigh on: a commitment's and an assessment's vouchers, what a commitment has left, its deletion.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashBoxCalls.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/DeclaredCalls.h"
#include "values/MsgText.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Runs the write calls for boxes, reasons, vouchers and shares, then reads back rows, views and
// messages. Calls go two ways: call() sends a list of texts, while declared() goes through a
// function's typed declaration. Several voucher tests run for both sides, with helpers that turn a
// flag into package, function, table and key names. The usual sequence is to insert, read the
// row's TMSLOCK, lock with that stamp, write and check, since a change without a lock is refused.
// The expected figures rest on the amounts that SetUp inserts.
QString L(const char* s) { return QString::fromUtf8(s); }

// An expense voucher names kCreditor and a revenue voucher kDebtor. Of the three only kAgent has
// FLECONOMO 'S', which the party of a box must have.
constexpr int kCreditor = 9601, kDebtor = 9602, kAgent = 9603;
// The last letter is the box's APP, S for the spending side and E for the revenue side; a voucher
// or a share for a box of the other side is refused.
constexpr int kBoxS = 9611, kBoxE = 9612;
constexpr int kCommitment = 9621, kAssessment = 9622;

class PettyCashDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterPettyCashDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // Read before any call is made, because call() falls back on it whenever no session is
        // given.
        ses = body->sessionText();
        for (auto [id, kind, name, agent] : { std::tuple { kCreditor, "C", "Cartoleria Rossi", "N" }, { kDebtor, "D", "Mario Bianchi", "N" },
                 { kAgent, "E", "Anna Verdi", "S" } })
            insert(L("CFANAGRCREDDEB"), { { L("IDCREDDEB"), id }, { L("FLCREDDEB"), L(kind) }, { L("DENOMINAZIONE"), L(name) },
                                            { L("FLECONOMO"), L(agent) }, { L("INDATTIVO"), L("S") }, { L("FLTIPOSOGG"), L("G") } });
        insert(L("ECCASSE"), { { L("IDCASSA"), kBoxS }, { L("APP"), L("S") }, { L("DESCASSA"), L("Economato") }, { L("FLTIPOCASSA"), L("C") } });
        insert(L("ECCASSE"), { { L("IDCASSA"), kBoxE }, { L("APP"), L("E") }, { L("DESCASSA"), L("Incassi") }, { L("FLTIPOCASSA"), L("C") } });
        // One reason for each side, with the codes that addLine() sends: 71 for an expense line
        // and 72 for a revenue line.
        for (auto [app, code] : { std::pair { "S", 71 }, { "E", 72 } })
            insert(L("ECCAUSALI"), { { L("APP"), L(app) }, { L("CODCAUSALE"), code }, { L("DESCAUSALE"), L("Causale %1").arg(code) } });
        // In cents: the commitment is worth 900,00 and the assessment below 500,00. What they have
        // left after voucher lines is worked out from these.
        insert(L("CFIMPEGNI"), { { L("IDIMP"), kCommitment }, { L("ESER"), 2024 }, { L("NUMIMP"), 901 }, { L("IMPINI"), qint64(90000) } });
        insert(L("CFACCERTAMENTI"), { { L("IDACC"), kAssessment }, { L("ESER"), 2024 }, { L("NUMACC"), 902 }, { L("IMPINI"), qint64(50000) } });
    }
    void insert(const QString& table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    QString value(const QString& sql, const QVariantList& args = {})
    {
        QString out;
        RunInTransaction(body->connection(), [&](SqlRunner& r) { out = r.scalar(sql, args).toString(); });
        return out;
    }
    CallResult call(const char* package, const char* fn, QStringList args, const QString& session = QString())
    {
        // The session sits at a different position from one function to the next, so each caller
        // marks its place with "$S" and the value is filled in here.
        for (QString& a : args)
            if (a == L("$S"))
                a = session.isEmpty() ? ses : session;
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(fn), args);
    }
    // A call through the function's declaration (0: the test's session).
    template <class Fn> CallResult declared(const typename Fn::In& in, qint64 session = 0)
    {
        // A session of 0 counts as none given and becomes the test's own; a second session is
        // passed by its number.
        return corvan::testing::CallDeclared<Fn>(
            body->connection(), body->bodyUser(), in, session ? session : body->sessionCode());
    }
    // a reason of a side as typed
    static sf::fnECCausaliIns::In reason(const char* app, const char* code, const QString& text)
    {
        // The session is not among these fields, as declared() hands it over separately.
        return { .APP = L(app), .CODCAUSALE = sf::Integer::entered(L(code)), .DESCAUSALE = text };
    }
    CallResult lockReason(const char* app, const char* code, const QString& stamp, qint64 session = 0)
    {
        // The stamp is the TMSLOCK the caller has read from the row, so a test decides itself when
        // to read it.
        return declared<sf::fnECCausaliRLkDph>(
            { .APP = L(app), .CODCAUSALE = sf::Integer::entered(L(code)), .TMSLOCK = stamp }, session);
    }
    CallResult lockBox(qint64 box, const QString& stamp)
    {
        return declared<sf::fnECCasseRLkDph>({ .IDCASSA = box, .TMSLOCK = stamp });
    }
    static const char* pkg(bool expense) { return expense ? "pkEconomatoSpese" : "pkEconomatoEntrate"; }
    // With the flag true, "Ins" gives fnECBEcSpesaIns; with the flag false, lineFn() gives
    // fnECDettBEcEntrataIns.
    static QString fn(bool expense, const char* what) { return L("fnECBEc%1%2").arg(expense ? L("Spesa") : L("Entrata"), L(what)); }
    static QString lineFn(bool expense, const char* what) { return L("fnECDettBEc%1%2").arg(expense ? L("Spesa") : L("Entrata"), L(what)); }
    // Some tests build further names from this one with mid(2): ECBECSPESA becomes BECSPESA, which
    // then follows VWFRMEC for the view or ECDETT for the table of lines.
    static QString table(bool expense) { return expense ? L("ECBECSPESA") : L("ECBECENTRATA"); }
    static QString key(bool expense) { return expense ? L("IDBECSPESA") : L("IDBECENTRATA"); }

    // A new voucher of the side, its id; "" when refused (the result in `r`).
    QString newVoucher(bool expense, const QString& number, const QString& date = L("15/03/2024"), CallResult* r = nullptr)
    {
        // The year is cut from the date: mid(6) of 15/03/2024 is 2024, and an empty date gives an
        // empty year. An empty number leaves the choice of one to the call.
        QStringList args { QString::number(expense ? kBoxS : kBoxE), date.mid(6), number, date, QString::number(expense ? kCreditor : kDebtor),
            L("Acquisto"), QString() };
        // The expense function has one argument more than the revenue one. Without it the session
        // and the output would each stand one place too early.
        if (expense)
            args << QString();
        args << L("$S") << L("?");
        // The bytes from toUtf8() live until the end of this statement, and call() has finished
        // with them by then.
        const CallResult res = call(pkg(expense), fn(expense, "Ins").toUtf8().constData(), args);
        if (r)
            *r = res;
        // The id comes back in the place of the final "?", so it is the last value.
        return res.result == 1 ? res.values.constLast() : QString();
    }
    QString stamp(bool expense, const QString& id)
    {
        return value(L("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table(expense), key(expense)), { id });
    }
    CallResult lock(bool expense, const QString& id, const QString& session = QString())
    {
        // The stamp is read from the row at each call, so a voucher changed since its creation can
        // be locked again without the test keeping track of it.
        return call(pkg(expense), fn(expense, "RLkDph").toUtf8().constData(), { id, L("$S"), stamp(expense, id), L("S"), L("?") }, session);
    }
    CallResult addLine(bool expense, const QString& id, const QString& amount, const QString& movement = QString())
    {
        // The movement is the commitment of an expense line or the assessment of a revenue line,
        // and empty means none. The last value returned is the line's number within its voucher.
        return call(pkg(expense), lineFn(expense, "Ins").toUtf8().constData(),
            { id, L("Riga"), amount, expense ? L("71") : L("72"), movement, QString(), QString(), L("$S"), L("?") });
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    QString ses;
};

TEST_F(PettyCashDb, AVouchersNumberIsUniqueOnItsSideAndYearWhateverWasProposed)
{
    // Both passes expect the same numbers. The vouchers written on the expense side do not push
    // the revenue side beyond 1, 41 and 42.
    for (const bool expense : { true, false }) {
        SCOPED_TRACE(expense ? "expense" : "revenue");
        const auto number = [&](const QString& id) { return value(L("SELECT NUMERO FROM %1 WHERE %2 = ?").arg(table(expense), key(expense)), { id }); };
        const QString first = newVoucher(expense, QString());
        EXPECT_EQ(number(first), L("1")) << "an empty year starts at 1";
        EXPECT_EQ(value(L("SELECT ESER FROM %1 WHERE %2 = ?").arg(table(expense), key(expense)), { first }), L("2024")) << "the year of the date";
        // 41 comes straight after 1, so a proposed number may leave a gap.
        EXPECT_EQ(number(newVoucher(expense, L("41"))), L("41")) << "a free number is kept";
        // An insert replaces a number already taken, whereas the update of a header refuses one.
        EXPECT_EQ(number(newVoucher(expense, L("41"))), L("42")) << "a number taken gives the next";
        // 7 is lower than the 42 already used in 2024 and is kept all the same.
        EXPECT_EQ(number(newVoucher(expense, L("7"), L("02/01/2025"))), L("7")) << "another year counts alone";
        // These two are refused with a message and not replaced by a free number, as a taken one
        // would be.
        for (const char* n : { "0", "-1" }) {
            CallResult r;
            EXPECT_TRUE(newVoucher(expense, L(n), L("15/03/2024"), &r).isEmpty()) << n;
            EXPECT_EQ(r.errDiag, L("Il numero del buono deve essere maggiore di zero.")) << n;
        }
    }
    // the other side's numbers do not count
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM ECBECSPESA WHERE ESER = 2024 AND NUMERO = 42")), L("1"));
}

TEST_F(PettyCashDb, AnExpenseLineBeyondItsBoxsCashIsWrittenWithAWarningThatNamesTheFigures)
{
    // 30,00 drawn into the spending box for 2024
    insert(L("ECPRELMAND"), { { L("IDPRELMAND"), 9631 }, { L("APP"), L("S") }, { L("IMPPREL"), 3000 } });
    // The share carries the box and the year, so it is this row that puts the money into kBoxS for
    // 2024; the movement alone names no box.
    insert(L("ECPRELMANDCAS"), { { L("IDPRELMAND"), 9631 }, { L("IDCASSA"), kBoxS }, { L("ESER"), 2024 }, { L("IMPASS"), 3000 } });
    const QString id = newVoucher(true, QString());
    // One lock covers the four writes that follow, because adding or changing a line does not
    // release it.
    ASSERT_EQ(lock(true, id).result, 1);
    // The available figure is the 30,00 drawn less the open vouchers, so 35,00 goes with -5,00.
    // The whole text is compared, so a change of wording or of number format in the call shows up
    // here.
    const auto note = [](const char* open, const char* available) {
        return L("Attenzione: i buoni superano i fondi della cassa %1 per il 2024. Totale cassa € 30,00, buoni non reintegrati € %2, "
                 "disponibilità di cassa € %3.")
            .arg(kBoxS)
            .arg(L(open), L(available));
    };
    // Each write is a lambda so that it runs inside the loop, one after the other, and not while
    // the array is built. The open total moves from 20,00 to 35,00, 30,00 and 32,50; at exactly
    // 30,00 there is no warning.
    const struct {
        const char* what;
        std::function<CallResult()> write;
        QString warning;
    } steps[] = {
        { "within the cash", [&] { return addLine(true, id, L("20,00")); }, QString() },
        { "a line beyond it", [&] { return addLine(true, id, L("15,00")); }, note("35,00", "-5,00") },
        { "the line cut back to what is left",
            [&] { return call("pkEconomatoSpese", "fnECDettBEcSpesaUpd", { id, L("2"), L("Riga"), L("10,00"), L("71"), QString(), QString(), QString(), L("$S") }); },
            QString() },
        { "the line raised beyond it again",
            [&] { return call("pkEconomatoSpese", "fnECDettBEcSpesaUpd", { id, L("2"), L("Riga"), L("12,50"), L("71"), QString(), QString(), QString(), L("$S") }); },
            note("32,50", "-2,50") },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        const CallResult r = s.write();
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString() << "written: the draw may come later";
        EXPECT_EQ(r.warning, s.warning);
    }
    // 20,00 plus 12,50 in cents: the line that goes beyond the cash is stored like the other.
    EXPECT_EQ(value(L("SELECT SUM(IMPORTO) FROM ECDETTBECSPESA WHERE IDBECSPESA = ?"), { id }), L("3250"));
    // a revenue box takes money in: no limit
    const QString revenue = newVoucher(false, QString());
    ASSERT_EQ(lock(false, revenue).result, 1);
    // No share was written for this box, so a limit like that of the spending side would show at
    // 500,00.
    const CallResult r = addLine(false, revenue, L("500,00"));
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_TRUE(r.warning.isEmpty()) << r.warning.toStdString();
}

TEST_F(PettyCashDb, HeaderWritesAreCheckedAndKeepTheVoucherInItsYear)
{
    for (const bool expense : { true, false }) {
        SCOPED_TRACE(expense ? "expense" : "revenue");
        // Takes number 1, so that the case with another voucher's number has something to collide
        // with.
        ASSERT_FALSE(newVoucher(expense, L("1")).isEmpty());
        const QString id = newVoucher(expense, L("5"));
        ASSERT_FALSE(id.isEmpty());
        // (number, date) sent by the update, and whether it passes
        const struct {
            const char* what;
            QString number, date;
            bool ok;
        } cases[] = {
            { "a date moved out of the voucher's year", L("5"), L("02/01/2025"), false },
            { "an empty date", L("5"), QString(), false },
            { "the number of another voucher", L("1"), L("20/03/2024"), false },
            { "a date in the year", L("5"), L("20/03/2024"), true },
        };
        // The last case sends the voucher's own number 5 again, which must not count as taken by
        // another.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case needs its own lock, because an update is accepted only under one and the
            // release at the end of the pass drops it.
            ASSERT_EQ(lock(expense, id).result, 1);
            // The year sent is cut from the date, so the first case sends 2025 together with a
            // date in 2025. The two agree, and the refusal comes from the year the voucher already
            // has.
            QStringList args { id, QString::number(expense ? kBoxS : kBoxE), c.date.mid(6), c.number, c.date,
                QString::number(expense ? kCreditor : kDebtor), L("Oggetto"), QString() };
            if (expense)
                args << QString();
            args << L("$S");
            const CallResult u = call(pkg(expense), fn(expense, "Upd").toUtf8().constData(), args);
            EXPECT_EQ(u.result == 1, c.ok) << u.errDiag.toStdString();
            // A refused update can leave the lock behind. Releasing it here, whatever the result,
            // lets each case start from the same state.
            call(pkg(expense), fn(expense, "Rls").toUtf8().constData(), { id, L("$S") });
        }
        // The date was typed as 20/03/2024 and is stored with the year first.
        EXPECT_EQ(value(L("SELECT DTABEC FROM %1 WHERE %2 = ?").arg(table(expense), key(expense)), { id }), L("2024-03-20"));
        // the other side's box and party are refused
        QStringList wrong { QString::number(expense ? kBoxE : kBoxS), L("2024"), L("9"), L("15/03/2024"), QString::number(expense ? kCreditor : kDebtor),
            QString(), QString() };
        if (expense)
            wrong << QString();
        wrong << L("$S") << L("?");
        // Number 9 is free in 2024 and the party fits the side, so the box alone causes the
        // refusal.
        EXPECT_EQ(call(pkg(expense), fn(expense, "Ins").toUtf8().constData(), wrong).result, 0) << "a box of the other side";
    }
}

TEST_F(PettyCashDb, LinesAreWrittenUnderTheVouchersLockWhileItIsInNoStatement)
{
    for (const bool expense : { true, false }) {
        SCOPED_TRACE(expense ? "expense" : "revenue");
        const QString id = newVoucher(expense, QString());
        EXPECT_EQ(addLine(expense, id, L("10,00")).result, 0) << "no lock, no line";
        // Sent directly and not through lock(), which would fill in the stamp from the row.
        EXPECT_EQ(call(pkg(expense), fn(expense, "RLkDph").toUtf8().constData(), { id, L("$S"), QString(), L("S"), L("?") }).result, 0)
            << "a lock is never asked with an empty stamp";
        const qint64 other = body->openSession();
        ASSERT_EQ(lock(expense, id).result, 1);
        // The stamp sent is the current one, so the refusal comes from the lock the first session
        // holds.
        const CallResult second = lock(expense, id, QString::number(other));
        EXPECT_EQ(second.result, 0);
        EXPECT_TRUE(second.errDiag.contains(L("ADMIN")) || second.errDiag.contains(L("TEST"))) << second.errDiag.toStdString();
        // amount: 0 and a negative one refused
        EXPECT_EQ(addLine(expense, id, L("0,00")).result, 0);
        for (const char* amount : { "-5,00", "-100,00" }) {
            const CallResult negative = addLine(expense, id, L(amount));
            EXPECT_EQ(negative.errDiag, L("L'importo del dettaglio deve essere maggiore di zero.")) << amount;
        }
        // The refused amounts used up no number: the first line accepted is 1.
        const CallResult first = addLine(expense, id, L("5,00"));
        EXPECT_EQ(first.values.constLast(), L("1")) << first.errDiag.toStdString();
        EXPECT_EQ(addLine(expense, id, L("12,50")).values.constLast(), L("2"));
        // 5,00 plus 12,50 in cents; the view adds up the voucher's lines.
        EXPECT_EQ(value(L("SELECT IMPORTO FROM VWFRMEC%1 WHERE ID = ?").arg(table(expense).mid(2)), { id }), L("1750"));
        // once in a statement nothing is written
        RunInTransaction(body->connection(), [&](SqlRunner& sql) {
            // Setting NUMREND straight in the table puts the voucher into a statement without
            // running a call that makes one.
            sql.exec(L("UPDATE %1 SET NUMREND = 3 WHERE %2 = ?").arg(table(expense), key(expense)), { id });
        });
        // The first session still holds its lock, so it is the statement alone that blocks the
        // line.
        const CallResult accounted = addLine(expense, id, L("1,00"));
        EXPECT_EQ(accounted.errDiag, L("Il buono è stato contabilizzato, quindi non può essere modificato."));
        // Deletion is barred as well, and the voucher stays for the steps that follow.
        EXPECT_EQ(call(pkg(expense), fn(expense, "Del").toUtf8().constData(), { id, L("$S") }).result, 0);
        // With NUMREND null again the voucher can be written. The lock taken earlier is still held
        // and serves for the deletion.
        RunInTransaction(body->connection(), [&](SqlRunner& sql) {
            sql.exec(L("UPDATE %1 SET NUMREND = NULL WHERE %2 = ?").arg(table(expense), key(expense)), { id });
        });
        // the voucher goes with its lines, and so does its lock
        const CallResult del = call(pkg(expense), fn(expense, "Del").toUtf8().constData(), { id, L("$S") });
        ASSERT_EQ(del.result, 1) << del.errDiag.toStdString();
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM ECDETT%1 WHERE %2 = ?").arg(table(expense).mid(2), key(expense)), { id }), L("0"));
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), { table(expense) }), L("0"));
    }
}

TEST_F(PettyCashDb, ALineWeighsOnItsCommitmentOrAssessment)
{
    // an expense line of 100,00 and one of 20,00 on the commitment, a revenue line of 30,00 on the assessment
    const QString spesa = newVoucher(true, QString()), entrata = newVoucher(false, QString());
    // One session holds the locks of both vouchers at the same time.
    ASSERT_EQ(lock(true, spesa).result, 1);
    ASSERT_EQ(lock(false, entrata).result, 1);
    ASSERT_EQ(addLine(true, spesa, L("100,00"), QString::number(kCommitment)).result, 1);
    ASSERT_EQ(addLine(true, spesa, L("20,00"), QString::number(kCommitment)).result, 1);
    // This line must stay out of the commitment's total, which is 120,00 and not 125,00.
    ASSERT_EQ(addLine(true, spesa, L("5,00")).result, 1) << "a line of a cash advance names no commitment";
    ASSERT_EQ(addLine(false, entrata, L("30,00"), QString::number(kAssessment)).result, 1);

    // Value 0 is the id sent and the outputs follow, so the checks by index depend on the order in
    // which the function declares them.
    const CallResult imp = call("pkGestSpeseImp", "fnCfImpegniTot", { QString::number(kCommitment), L("?"), L("?"), L("?"), L("?"), L("?"), L("?") });
    ASSERT_EQ(imp.result, 1) << imp.errDiag.toStdString();
    EXPECT_EQ(imp.values.at(2), L("120,00")) << "TOTBEC";
    // 900,00 less the 120,00 of the voucher lines.
    EXPECT_EQ(imp.values.at(4), L("780,00")) << "DISPIMP";
    // The view has to agree with the call: 78000 cents are the same 780,00.
    EXPECT_EQ(value(L("SELECT DISPONIB FROM VWFRMCFIMPDISP WHERE IDIMP = ?"), { kCommitment }), L("78000"));
    EXPECT_EQ(value(L("SELECT IMPORTO FROM VWFRMECBECSIMP WHERE IDIMP = ?"), { kCommitment }), L("12000"));
    const CallResult acc = call("pkGestEntrateAcc", "fnCFAccertamentiTot",
        { QString::number(kAssessment), L("?"), L("?"), L("?"), L("?"), L("?"), L("?"), L("?") });
    ASSERT_EQ(acc.result, 1) << acc.errDiag.toStdString();
    EXPECT_EQ(acc.values.at(2), L("30,00")) << "TOTBEC";
    // 50000 less 3000 cents.
    EXPECT_EQ(value(L("SELECT DISPONIB FROM VWFRMCFACCDISP WHERE IDACC = ?"), { kAssessment }), L("47000"));

    // the commitment with a voucher line is not deleted
    const QString stampImp = value(L("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = ?"), { kCommitment });
    // Locked first, so that the refusal of the deletion comes from the voucher lines and not from
    // a missing lock.
    ASSERT_EQ(call("pkGestSpeseImp", "fnCFImpCFLiqCfMandRlkDph", { QString::number(kCommitment), L("$S"), stampImp, L("?") }).result, 1);
    const CallResult del = call("pkGestSpeseImp", "fnCfImpegniDel", { QString::number(kCommitment), L("$S") });
    EXPECT_EQ(del.result, 0);
    EXPECT_TRUE(del.errDiag.contains(L("buoni economali"))) << del.errDiag.toStdString();
}

TEST_F(PettyCashDb, TheDemosBoxesArePaidToACashAgentOfTheirOwn)
{
    // Boxes 101 and 102 are not inserted by SetUp. A distinct count of 1 means that both name the
    // same party, so each MIN simply gives that party's value.
    EXPECT_EQ(value(L("SELECT COUNT(DISTINCT c.IDCREDDEB) || ' ' || MIN(a.FLTIPOSOGG) || ' ' || MIN(a.FLECONOMO) || ' ' || MIN(a.DENOMINAZIONE) "
                      "FROM ECCASSE c JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = c.IDCREDDEB WHERE c.IDCASSA IN (101, 102)")),
        L("1 F S BIANCHI ANNA"));
    // The count covers the whole table, so another party with FLECONOMO 'S' in SetUp would change
    // it.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFANAGRCREDDEB WHERE FLECONOMO = 'S'")), L("2")) << "the demo's and the test's";
}

TEST_F(PettyCashDb, ReasonsAreWrittenUnderLockAndDuplicatesRefused)
{
    const CallResult dup = declared<sf::fnECCausaliIns>(reason("S", "71", L("Altra")));
    EXPECT_EQ(dup.result, 0);
    EXPECT_EQ(dup.errDiag, L("La causale 71 esiste già."));
    // A code is unique only within its side: SetUp gave 71 to S, so E can still take it.
    EXPECT_EQ(declared<sf::fnECCausaliIns>(reason("E", "71", L("Stesso codice, altro lato"))).result, 1);
    // 73 is not a code SetUp uses, which leaves the empty description as the reason for the
    // refusal.
    EXPECT_EQ(declared<sf::fnECCausaliIns>(reason("S", "73", QString())).result, 0) << "no description";

    const QString stamp = value(L("SELECT TMSLOCK FROM ECCAUSALI WHERE APP = 'S' AND CODCAUSALE = 71"));
    EXPECT_EQ(declared<sf::fnECCausaliUpd>(reason("S", "71", L("Nuova"))).result, 0) << "no lock, no change";
    ASSERT_EQ(lockReason("S", "71", stamp).result, 1);
    const qint64 other = body->openSession();
    // Nothing has changed the row since the stamp was read, so only the first session's lock
    // stands in the way.
    const CallResult second = lockReason("S", "71", stamp, other);
    EXPECT_EQ(second.result, 0) << "a second session is refused";
    EXPECT_FALSE(second.errDiag.isEmpty());
    // The second session's failed attempt leaves the first one's lock as it was.
    EXPECT_EQ(declared<sf::fnECCausaliUpd>(reason("S", "71", L("Nuova"))).result, 1);

    // a reason in use stays
    const QString id = newVoucher(true, QString());
    ASSERT_EQ(lock(true, id).result, 1);
    // The line carries reason 71, which puts that reason in use.
    ASSERT_EQ(addLine(true, id, L("1,00")).result, 1);
    // The update has changed the row in the meantime, so its stamp is read again before locking.
    const QString again = value(L("SELECT TMSLOCK FROM ECCAUSALI WHERE APP = 'S' AND CODCAUSALE = 71"));
    ASSERT_EQ(lockReason("S", "71", again).result, 1);
    // Refused although the lock is held, because a voucher line refers to the reason.
    EXPECT_EQ(declared<sf::fnECCausaliDel>({ .APP = L("S"), .CODCAUSALE = 71 }).result, 0);
}

TEST_F(PettyCashDb, ABoxKeepsOnlyTheCoordinatesOfItsKindAndNeedsACashAgent)
{
    // APP, description, type, agent, branch, check digits, CIN, account, BBAN, postal account
    const struct {
        const char* what;
        QStringList args;
        bool ok;
        QString kept; // CCBANC|BBAN|CCPOST stored
    } cases[] = {
        { "cash keeps no coordinates", { L("S"), L("Contanti"), L("C"), QString::number(kAgent), QString(), L("12"), L("X"), L("1234"), L("X0306909606000000001234"), L("55") }, true, L("||") },
        { "postal keeps its account", { L("S"), L("Posta"), L("P"), QString::number(kAgent), QString(), L("12"), L("X"), L("1234"), L("B"), L("55") }, true, L("||55") },
        { "bank keeps no postal account", { L("E"), L("Banca"), L("B"), QString::number(kAgent), QString(), L("12"), L("X"), L("1234"), L("X0306909606000000001234"), L("55") }, true,
            L("1234|X0306909606000000001234|") },
        { "no cash agent", { L("S"), L("Senza"), L("C"), QString::number(kCreditor), QString(), QString(), QString(), QString(), QString(), QString() }, false, QString() },
    };
    // The first three cases send bank and postal coordinates together, so whatever is missing
    // afterwards was dropped by the call because of the box's type. The last one names kCreditor,
    // whose FLECONOMO is 'N'.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList& v = c.args;
        // The texts are taken by position, so the argument lists must keep the order of the fields
        // assigned here.
        const CallResult r = declared<sf::fnECCasseIns>({ .APP = v.at(0),
            .DESCASSA = v.at(1),
            .FLTIPOCASSA = v.at(2),
            .IDCREDDEB = sf::Integer::entered(v.at(3)),
            .IDRAGENZIA = sf::Integer::entered(v.at(4)),
            .CHECKDIGIT = v.at(5),
            .CIN = v.at(6),
            .CCBANC = v.at(7),
            .BBAN = v.at(8),
            .CCPOST = v.at(9) });
        // Stops the test on a mismatch, because without a new box there is no key to read it back
        // by.
        ASSERT_EQ(r.result == 1, c.ok) << r.errDiag.toStdString();
        // CHIAVE is the key of the box just written. COALESCE keeps a null column from making the
        // whole joined text null: a postal box then reads ||55.
        if (c.ok)
            EXPECT_EQ(value(L("SELECT COALESCE(CCBANC, '') || '|' || COALESCE(BBAN, '') || '|' || "
                              "COALESCE(CCPOST, '') FROM ECCASSE WHERE IDCASSA = ?"),
                          { corvan::testing::OutputsOf<sf::fnECCasseIns>(r).CHIAVE.text() }),
                c.kept);
    }
}

TEST_F(PettyCashDb, SharesOfAMovementNeedALockAndStayWithinIt)
{
    insert(L("ECPRELMAND"), { { L("IDPRELMAND"), 9631 }, { L("APP"), L("S") }, { L("DTAPREL"), L("2024-02-01") }, { L("IMPPREL"), qint64(10000) } });
    insert(L("ECCASSE"), { { L("IDCASSA"), 9613 }, { L("APP"), L("S") }, { L("DESCASSA"), L("Seconda") }, { L("FLTIPOCASSA"), L("C") } });
    // Insert and update of a share take the same arguments, so one lambda serves both, with the
    // movement and the year fixed.
    const auto share = [&](const char* fnName, int box, const char* amount) {
        return call("pkGestCassaEcon", fnName, { L("9631"), QString::number(box), L("2024"), L(amount), L("$S") });
    };
    EXPECT_EQ(share("fnECPrelMandCasIns", kBoxS, "60,00").result, 0) << "neither box nor movement locked";
    const QString stamp = value(L("SELECT TMSLOCK FROM ECCASSE WHERE IDCASSA = ?"), { kBoxS });
    // The box's lock is enough to write its share; the movement itself is not locked in this test.
    ASSERT_EQ(lockBox(kBoxS, stamp).result, 1);
    ASSERT_EQ(share("fnECPrelMandCasIns", kBoxS, "60,00").result, 1);
    // 10,00 would fit into the 40,00 left, so the refusal is due to the share the box already has.
    EXPECT_EQ(share("fnECPrelMandCasIns", kBoxS, "10,00").result, 0) << "a second share of the box";
    const QString other = value(L("SELECT TMSLOCK FROM ECCASSE WHERE IDCASSA = 9613"));
    ASSERT_EQ(lockBox(9613, other).result, 1);
    // beyond the movement: the figures in the message the box shows, before any parenthesis
    const CallResult beyond = share("fnECPrelMandCasIns", 9613, "40,01");
    // 60,00 plus 40,01 is 100,01, one cent over the movement. The message gives as available the
    // 40,00 left before this share.
    EXPECT_EQ(beyond.result, 0);
    EXPECT_EQ(SplitMessageText(beyond.errDiag, QString()).shownMessage(),
              L("Le quote del movimento superano il suo importo: assegnati € 100,01 su € 100,00, disponibili € 40,00."));
    // Exactly what is left: the shares together may reach the movement's amount.
    EXPECT_EQ(share("fnECPrelMandCasIns", 9613, "40,00").result, 1);
    EXPECT_EQ(share("fnECPrelMandCasUpd", kBoxS, "0,00").result, 0) << "not above zero";
    EXPECT_EQ(share("fnECPrelMandCasIns", kBoxE, "1,00").result, 0) << "a revenue box";
    const CallResult pos = call("pkGestCassaEcon", "fnCastECCasseS", { QString::number(kBoxS), L("2024"), L("$S"), L("?"), L("?"), L("?"), L("?") });
    // The first output, after box, year and session. It is still 60,00, so the refused update
    // changed nothing and the 40,00 of box 9613 is not counted here.
    EXPECT_EQ(pos.values.at(3), L("60,00"));
    EXPECT_EQ(call("pkGestCassaEcon", "fnCastECCasseS", { QString::number(kBoxE), L("2024"), L("$S"), L("?"), L("?"), L("?"), L("?") }).result, 0)
        << "a revenue box has the revenue position";
}

TEST_F(PettyCashDb, ARevenueBoxHoldsWhatItsVouchersCollectedUntilAnOrderDischargesThem)
{
    const QString id = newVoucher(false, QString());
    ASSERT_EQ(lock(false, id).result, 1);
    ASSERT_EQ(addLine(false, id, L("30,00"), QString::number(kAssessment)).result, 1);
    ASSERT_EQ(addLine(false, id, L("20,00"), QString::number(kAssessment)).result, 1);
    insert(L("CFREVERSALI"), { { L("IDREV"), 9641 }, { L("ESER"), 2024 }, { L("NUMREV"), 1 }, { L("IMPINI"), qint64(2000) } });
    RunInTransaction(body->connection(), [&](SqlRunner& sql) { sql.exec(L("UPDATE ECDETTBECENTRATA SET IDREV = 9641 WHERE NUMDETTBEC = 2")); });
    // The revenue position has two outputs where the spending one has four.
    const CallResult r = call("pkGestCassaEcon", "fnCastECCasseE", { QString::number(kBoxE), L("2024"), L("$S"), L("?"), L("?") });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Of the 50,00 collected the order discharges 20,00, and 30,00 stays in the box.
    EXPECT_EQ(r.values.mid(3), (QStringList { L("20,00"), L("30,00") }));
}

} // namespace
