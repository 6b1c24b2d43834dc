// The variations' rows, views, numbering, locks and balance, for both kinds.

#include "database/budget/variations/tests/VariationsDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Every test here runs once for each kind, with the kind passed as a pointer that the body reads
// through GetParam. SetUp gives each run its own fresh body, so fixed ids such as 9101 can recur
// from test to test without clashing.
class VariationRows : public VariationsDb, public ::testing::WithParamInterface<const Kind*> { };

// The appropriation shown on a row is the chapter's with the posted, unreversed variations besides
// the row itself; the new one adds the row's own change.
TEST_P(VariationRows, StanziatoCountsThePostedVariationsBesidesTheRow)
{
    const Kind& k = *GetParam();
    // Amounts go into the chapter table as whole cents, while the calls take text with a decimal
    // comma: 100000 here and "200,00" below mean 1000,00 and 200,00. The cash strings reach the
    // budget kind alone, because insert leaves them out for the other.
    chapter(9101, "S", 901, 100000, 50000);
    const Inserted v1 = insert(k, QString(), true, 9101, "200,00", "", "20,00", "");
    ASSERT_EQ(v1.call.result, 1) << v1.call.errDiag.toStdString();
    const Inserted v2 = insert(k, QString(), true, 9101, "50,00", "", "5,00", "");
    const Inserted v3 = insert(k, QString(), true, 9101, "", "30,00", "", "3,00");
    const Inserted v4 = insert(k, QString(), true, 9101, "", "1,00", "", "");
    ASSERT_EQ(v4.call.result, 1) << v4.call.errDiag.toStdString();
    // Posting comes after the four inserts on purpose. The second row was inserted before the
    // first was posted, yet it is expected to start from 120000, so the view must work out the
    // starting figure when read and not keep the one from insertion.
    post(k, v1.number);
    post(k, v3.number);
    // A reversal leaves the number and date of the act in place and just adds DTASTORNO. The third
    // row therefore still looks posted, and it is this date that must take it out of the other
    // rows' sums.
    exec(QStringLiteral("UPDATE %1 SET DTASTORNO = ? WHERE %2 = ?").arg(L(k.budget ? "CFVARBIL" : "CFVARPEG"), L(k.id)),
         {QString::number(year) + L("-05-01"), v3.id});

    // Expected cents before and after the row's own change, for the appropriation and then for
    // cash. The column names do not run in parallel: ASSESTATO is the appropriation after the
    // change, but ASSESTATOCASSA is the cash before it and ASSESTATOCASSANEW the cash after.
    struct Case {
        const Inserted& row;
        qint64 stanziato, assestato, cassa, cassaNew;
    };
    // The first row is posted but does not count itself, so it starts from 100000 and adds 20000.
    // The second starts from 100000 + 20000 and adds 5000, giving 125000. The fourth ignores the
    // reversed 3000 and ends at 120000 - 100 = 119900. Cash follows the same path: 50000 + 2000,
    // then 500 more for the second row.
    const Case cases[] = {
        {v1, 100000, 120000, 50000, 52000}, // nothing posted before it
        {v2, 120000, 125000, 52000, 52500}, // the first is posted
        {v3, 120000, 117000, 52000, 51700}, // the second is not
        {v4, 120000, 119900, 52000, 52000}, // the third is reversed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.number.toStdString());
        const QString where = QStringLiteral(" FROM %1 WHERE %2 = ?").arg(L(k.view), L(k.id));
        EXPECT_EQ(cents(L("SELECT STANZIATO") + where, {c.row.id}), c.stanziato);
        EXPECT_EQ(cents(L("SELECT ASSESTATO") + where, {c.row.id}), c.assestato);
        // The cash columns belong to the budget view alone; asking the other view for them would
        // be an SQL error.
        if (k.budget) {
            EXPECT_EQ(cents(L("SELECT ASSESTATOCASSA") + where, {c.row.id}), c.cassa);
            EXPECT_EQ(cents(L("SELECT ASSESTATOCASSANEW") + where, {c.row.id}), c.cassaNew);
        }
    }
}

// The cost-centre rows start from the centre's share of the chapter, with the posted earlier ones.
TEST_P(VariationRows, CostCentreRowsStartFromTheCentresShare)
{
    const Kind& k = *GetParam();
    chapter(9101, "S", 901, 100000);
    exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, TMSLOCK) VALUES (9101, '0001', 40000, 'T')"));
    QStringList ids;
    for (const char* aum : {"100,00", "10,00"}) {
        const Inserted v = insert(k, QString(), true, 9101, aum, "");
        ASSERT_EQ(v.call.result, 1) << v.call.errDiag.toStdString();
        // The arguments are positional: chapter row id, centre, chapter, increase, decrease,
        // session, a flag, and a slot the call fills in. The results are read by the same
        // positions, so index 7 is that last slot.
        const CallResult d = call(k, "CdCIns", {v.id, L("0001"), L("9101"), L(aum), QString(), session, L("S"), L("?")});
        ASSERT_EQ(d.result, 1) << d.errDiag.toStdString();
        // The detail number restarts at 1 under each chapter row, so it identifies a detail only
        // together with the row's id.
        EXPECT_EQ(d.values.value(7), L("1"));
        ids << v.id;
    }
    // post finds the variation by year and number, but the loop kept ids, so the number is read
    // back first. Just the first variation is posted; the second stays open and is the one
    // examined below.
    post(k, value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(L(k.number), L(k.budget ? "CFVARBIL" : "CFVARPEG"), L(k.id)), {ids[0]}));
    const QString view = QStringLiteral("vwFRMCFVar%1Cdc").arg(L(k.budget ? "BIL" : "PEG"));
    // The centre's share of 40000 plus the posted 10000 gives 50000, and the row's own 1000 brings
    // it to 51000. The chapter's 100000 must not enter either figure.
    EXPECT_EQ(cents(QStringLiteral("SELECT STANZIATOCDC FROM %1 WHERE %2 = ?").arg(view, L(k.id)), {ids[1]}), 50000);
    EXPECT_EQ(cents(QStringLiteral("SELECT ASSESTATO FROM %1 WHERE %2 = ?").arg(view, L(k.id)), {ids[1]}), 51000);
    // The description column joins several texts with a double dagger; the part before the first
    // one is the centre's name.
    EXPECT_EQ(value(QStringLiteral("SELECT DESCDC FROM %1 WHERE %2 = ?").arg(view, L(k.id)), {ids[1]}).section(QChar(0x2021), 0, 0),
              L("Segreteria"));
    // the same centre twice on one row is refused, and a centre's row that varies nothing
    EXPECT_EQ(call(k, "CdCIns", {ids[1], L("0001"), L("9101"), L("1,00"), QString(), session, L("S"), L("?")}).result, 0);
    // A different centre is used so that the refusal cannot come from the duplicate rule. "0" and
    // "0,00" must both count as no change, and the message is compared whole, so rewording it
    // breaks the test.
    const CallResult zero = call(k, "CdCIns", {ids[1], L("0002"), L("9101"), L("0"), L("0,00"), session, L("S"), L("?")});
    EXPECT_EQ(zero.result, 0);
    EXPECT_EQ(zero.errDiag.toStdString(), "Indicare l'importo della variazione: aumento o diminuzione.");
}

// A new variation takes the proposed number when it is free and the next free one when it is taken;
// a row added to an existing variation takes its number and header.
// A new variation takes the year's next number whatever was proposed: a number taken or one left
// unused would leave the numbering with a gap.
TEST_P(VariationRows, NumberingRenumbersATakenProposal)
{
    const Kind& k = *GetParam();
    chapter(9101, "S", 901, 100000);
    chapter(9102, "S", 902, 100000);
    // On a year without variations the answer is 1, so Max gives the next number to use and not
    // the highest one in use.
    const CallResult empty = call(k, "Max", {QString::number(year), L("?")});
    ASSERT_EQ(empty.result, 1) << empty.errDiag.toStdString();
    EXPECT_EQ(empty.values.value(1), L("1"));

    struct Case {
        const char* proposed;
        const char* assigned;
    };
    // The assigned numbers run 1 to 7 in step with the inserts, whatever is proposed: a taken "1"
    // gives 2, a "7" that would skip ahead gives 3, and "6" gets 6 because its turn has come. The
    // seven variations may share a chapter, since a chapter is unique per variation.
    for (const Case& c : {Case{"1", "1"}, Case{"1", "2"}, Case{"7", "3"}, Case{"", "4"}, Case{"2", "5"}, Case{"6", "6"}, Case{"0", "7"}}) {
        const Inserted r = insert(k, L(c.proposed), true, 9101, "1,00", "");
        ASSERT_EQ(r.call.result, 1) << r.call.errDiag.toStdString();
        EXPECT_EQ(r.number, L(c.assigned)) << c.proposed;
        EXPECT_FALSE(r.stamp.isEmpty());
    }
    EXPECT_EQ(call(k, "Max", {QString::number(year), L("?")}).values.value(1), L("8"));

    // With fresh false the number stops being a proposal and names the variation to extend. The
    // call must return that same number, and the view then shows two rows under 7.
    const Inserted added = insert(k, L("7"), false, 9102, "", "1,00");
    ASSERT_EQ(added.call.result, 1) << added.call.errDiag.toStdString();
    EXPECT_EQ(added.number, L("7"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 7").arg(L(k.view), L(k.number))), L("2"));

    const Inserted missing = insert(k, L("42"), false, 9102, "1,00", "");
    EXPECT_EQ(missing.call.result, 0);
    EXPECT_TRUE(missing.call.errDiag.contains(L("non esiste"))) << missing.call.errDiag.toStdString();
    EXPECT_EQ(insert(k, L("7"), false, 9102, "1,00", "").call.result, 0) << "a chapter once per variation";
    EXPECT_EQ(insert(k, QString(), true, 9101, "-1,00", "").call.result, 0) << "negative amount";
    post(k, L("7"));
    EXPECT_EQ(insert(k, L("7"), false, 9101, "1,00", "").call.result, 0) << "executive variation";
}

// Update and delete need this session's lock of the row; another session's is refused naming its user.
TEST_P(VariationRows, ALockedRowIsRefusedNamingItsHolder)
{
    const Kind& k = *GetParam();
    chapter(9101, "S", 901, 100000);
    const Inserted r = insert(k, QString(), true, 9101, "10,00", "");
    ASSERT_EQ(r.call.result, 1) << r.call.errDiag.toStdString();
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO-PC")));

    // Upd starts with the row's id and has no fresh flag or slots to fill. The budget kind takes a
    // cash pair and one more empty argument, and their positions matter. The date is the 16th
    // where insert used the 15th, so that a changed date can be seen afterwards.
    auto update = [&](const QString& ses, const char* aum) {
        QStringList args{r.id, QString::number(year), r.number, L("16/03/") + QString::number(year), L("9101"), L(aum), QString()};
        if (k.budget)
            args << QString() << QString();
        args << QString();
        if (k.budget)
            args << QString();
        args << ses;
        return call(k, "Upd", args);
    };
    EXPECT_EQ(update(session, "20,00").result, 0) << "no lock taken";

    // The lock is asked for with the stamp the caller last read, here the one the insert returned.
    const CallResult lock = call(k, "RLkDph", {r.id, session, r.stamp, L("?")});
    ASSERT_EQ(lock.result, 1) << lock.errDiag.toStdString();
    // A braced list evaluates its calls from left to right, so the three attempts run in order
    // before any is checked. The messages must contain ADMIN here and in the detail test, where
    // the other session is the holder: the lock belongs to a session, not to a user.
    for (const CallResult& refused : {update(other, "30,00"), call(k, "DelCasc", {r.id, other}), call(k, "RLkDph", {r.id, other, r.stamp, L("?")})}) {
        EXPECT_EQ(refused.result, 0);
        EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
    }
    const CallResult done = update(session, "20,00");
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    EXPECT_EQ(cents(QStringLiteral("SELECT VARAUM FROM %1 WHERE %2 = ?").arg(L(k.view), L(k.id)), {r.id}), 2000);
    // mid(3) drops NUM from the number's column, so NUMVARPEG becomes VARPEG and the date column
    // DTAVARPEG. The date went in as day/month/year and is read back as year-month-day.
    EXPECT_EQ(value(QStringLiteral("SELECT DTA%1 FROM %2 WHERE %3 = ?").arg(L(k.number).mid(3), L(k.view), L(k.id)), {r.id}),
              QString::number(year) + L("-03-16"));
    // the update released the lock and renewed the stamp: the other session may lock on the new one
    const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(L(k.view), L(k.id)), {r.id});
    EXPECT_NE(stamp, r.stamp);
    ASSERT_EQ(call(k, "RLkDph", {r.id, other, stamp, L("?")}).result, 1);
    // DelCasc takes no stamp, so it relies on the lock taken just before.
    const CallResult gone = call(k, "DelCasc", {r.id, other});
    ASSERT_EQ(gone.result, 1) << gone.errDiag.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(L(k.view), L(k.id)), {r.id}), L("0"));
}

// Cost-centre and programme rows change under this session's lock of their chapter row, which stays.
TEST_P(VariationRows, DetailRowsChangeUnderTheChapterRowsLock)
{
    const Kind& k = *GetParam();
    chapter(9101, "S", 901, 100000);
    exec(L("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM, TMSLOCK) VALUES (9901, ?, 1, 'Scuole', 'T')"), {year});
    exec(L("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT, TMSLOCK) VALUES (9911, 9901, 1, 'Tetto', 'T')"));
    exec(L("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT, TMSLOCK) VALUES (9912, 9901, 2, 'Palestra', 'T')"));
    const Inserted r = insert(k, QString(), true, 9101, "10,00", "");
    ASSERT_EQ(r.call.result, 1) << r.call.errDiag.toStdString();
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO-PC")));
    // detail is the prefix of the call names and table the suffix of the table name; they differ
    // in case. The Prg details refer to projects, not to programmes, which is why first and second
    // hold project ids.
    struct Case {
        const char* detail;
        const char* first;
        const char* second;
        const char* table;
    };
    for (const Case& c : {Case{"CdC", "0001", "0002", "CDC"}, Case{"Prg", "9911", "9912", "PRG"}}) {
        SCOPED_TRACE(c.detail);
        const QString table = L(k.budget ? "CFVARBIL" : "CFVARPEG") + L(c.table);
        // The detail is added with no lock on the chapter row; changing and deleting it are what
        // need one. The joined name is a temporary string, but it lives until the whole call has
        // returned, so its pointer stays valid.
        const CallResult added = call(k, (std::string(c.detail) + "Ins").c_str(), {r.id, L(c.first), L("9101"), L("10,00"), QString(), session, L("S"), L("?")});
        ASSERT_EQ(added.result, 1) << added.errDiag.toStdString();
        const QString n = added.values.value(7);
        auto update = [&](const QString& ses, const char* ref) {
            return call(k, (std::string(c.detail) + "Upd").c_str(), {r.id, n, L(ref), L("9101"), L("4,00"), QString(), ses, L("S")});
        };
        // The same arguments succeed further down once the lock is held, so nothing but the
        // missing lock can explain this refusal.
        EXPECT_EQ(update(session, c.second).result, 0) << "the chapter row is not locked";
        // One stamp serves the locks of both sessions in this round, as locking and releasing
        // leave it valid. It is read again in the next round.
        const QString stamp = value(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(L(k.view), L(k.id)), {r.id});
        ASSERT_EQ(call(k, "RLkDph", {r.id, other, stamp, L("?")}).result, 1);
        const CallResult refused = update(session, c.second);
        EXPECT_EQ(refused.result, 0);
        EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
        ASSERT_EQ(call(k, "Rls", {r.id, other}).result, 1);
        ASSERT_EQ(call(k, "RLkDph", {r.id, session, stamp, L("?")}).result, 1);
        // Both the reference and the amount change, from the first to the second and from 10,00 to
        // 4,00, so the checks below can tell that each was written.
        const CallResult done = update(session, c.second);
        ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
        const QString col = L(c.table) == L("CDC") ? L("CODCDC") : L("IDPROGETTO");
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(col, table, L(k.id)), {r.id}), L(c.second));
        EXPECT_EQ(cents(QStringLiteral("SELECT VARAUM FROM %1 WHERE %2 = ?").arg(table, L(k.id)), {r.id}), 400);
        // The delete follows the update without a new lock: changing a detail keeps the chapter
        // row's lock, whereas Upd on the chapter row itself releases it.
        const CallResult gone = call(k, (std::string(c.detail) + "Del").c_str(), {r.id, n, session});
        ASSERT_EQ(gone.result, 1) << gone.errDiag.toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, L(k.id)), {r.id}), L("0"));
        // the chapter row's lock stays with this session until it lets it go
        EXPECT_EQ(call(k, "RLkDph", {r.id, other, stamp, L("?")}).result, 0);
        // Without this release the next round would start with the row locked by this session, and
        // its update meant to fail for want of a lock would go through.
        ASSERT_EQ(call(k, "Rls", {r.id, session}).result, 1);
    }
}

// The generator names the runs after the kind in place of the default index. The names must be
// unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, VariationRows, ::testing::Values(&Peg, &Bil),
                         [](const auto& info) { return std::string(info.param->budget ? "Bilancio" : "Peg"); });

// One variation per case: (chapter, increase, decrease) rows, cost-centre rows on the first row, and
// the applied surplus (types 1..4) and deficit (type 5) of a budget variation on its first row.
struct BalanceCase {
    const char* name;
    const Kind* kind;
    std::vector<std::tuple<int, const char*, const char*>> rows;
    // Increase and decrease per centre. Entries pair by position with the three codes listed in
    // the test, so a case can hold at most three.
    std::vector<std::pair<const char*, const char*>> centres;
    // Meant for the budget kind, because these rows are written to CFVARBILAV under the
    // variation's row id.
    std::vector<std::pair<int, const char*>> applied;
    bool balanced;
};

TEST_F(VariationsDb, BalanceRule)
{
    // APP separates expenditure "S" from revenue "E"; chapters 9101 and 9201 share the number 901
    // and differ by it.
    chapter(9101, "S", 901, 100000);
    chapter(9102, "S", 902, 100000);
    chapter(9201, "E", 901, 100000);
    // The first kind balances when increases equal decreases. The budget balances when net revenue
    // plus surplus equals net expenditure plus deficit: 0 + 50 = 50 + 0, 30 + 0 = 0 + 30, and -40
    // = -40. Centre rows must add up to their chapter row, so 60 + 40 passes for 100 and 60 alone
    // fails, but a row with no centre rows passes.
    const std::vector<BalanceCase> cases = {
        {"peg increase equals decrease", &Peg, {{9101, "100,00", ""}, {9102, "", "100,00"}}, {}, {}, true},
        {"peg increase exceeds decrease", &Peg, {{9101, "100,00", ""}, {9102, "", "60,00"}}, {}, {}, false},
        {"peg centres add up", &Peg, {{9101, "100,00", ""}, {9102, "", "100,00"}}, {{"60,00", ""}, {"40,00", ""}}, {}, true},
        {"peg centres short", &Peg, {{9101, "100,00", ""}, {9102, "", "100,00"}}, {{"60,00", ""}}, {}, false},
        {"budget revenue equals expenditure", &Bil, {{9201, "100,00", ""}, {9101, "100,00", ""}}, {}, {}, true},
        {"budget expenditure exceeds revenue", &Bil, {{9201, "100,00", ""}, {9101, "150,00", ""}}, {}, {}, false},
        {"budget surplus covers expenditure", &Bil, {{9101, "50,00", ""}}, {}, {{1, "50,00"}}, true},
        {"budget deficit covered by revenue", &Bil, {{9201, "30,00", ""}}, {}, {{5, "30,00"}}, true},
        {"budget surplus short", &Bil, {{9101, "50,00", ""}}, {}, {{2, "20,00"}}, false},
        {"budget decreases on both sides", &Bil, {{9201, "", "40,00"}, {9101, "", "40,00"}}, {}, {}, true},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Kind& k = *c.kind;
        QString number, first;
        for (const auto& [chapterId, aum, dim] : c.rows) {
            // The first row opens a new variation because number is still empty; the later ones
            // join it through the number it returned. The details go on the first row, whose id is
            // kept.
            const Inserted r = insert(k, number, number.isEmpty(), chapterId, aum, dim);
            ASSERT_EQ(r.call.result, 1) << r.call.errDiag.toStdString();
            number = r.number;
            if (first.isEmpty())
                first = r.id;
        }
        const char* centres[] = {"0001", "0002", "0003"};
        for (size_t i = 0; i < c.centres.size(); ++i)
            ASSERT_EQ(call(k, "CdCIns", {first, L(centres[i]), QString(), L(c.centres[i].first), L(c.centres[i].second), session, L("S"), L("?")}).result, 1);
        // Dropping the comma turns "50,00" into 5000 cents, so the amounts in the cases need
        // exactly two decimals.
        for (const auto& [type, amount] : c.applied)
            exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, ?, ?)"), {first, type, QString(L(amount)).remove(L(",")).toLongLong()});
        // The check comes last because it weighs the rows already stored, details and applied
        // amounts included.
        const CallResult r = call(k, "Quadr", {QString::number(year), number, L("N"), session, L("?")});
        EXPECT_EQ(r.result == 1, c.balanced) << r.errDiag.toStdString();
        if (!c.balanced) {
            // The wording is checked too, so that a call failing for some other reason does not
            // pass as an unbalanced variation.
            EXPECT_TRUE(r.errDiag.contains(L("non quadra"))) << r.errDiag.toStdString();
        }
    }
    // The cases create four variations of this kind, so number 99 has no rows; an empty variation
    // must be refused although its totals would be equal.
    EXPECT_EQ(call(Peg, "Quadr", {QString::number(year), L("99"), L("N"), session, L("?")}).result, 0) << "a variation without rows";
}

// The balance views give the totals the check dialog shows.
TEST_F(VariationsDb, BalanceViewsTotalChaptersAndDetails)
{
    chapter(9101, "S", 901, 100000);
    chapter(9102, "S", 902, 100000);
    const Inserted a = insert(Peg, QString(), true, 9101, "100,00", "");
    const Inserted b = insert(Peg, a.number, false, 9102, "", "70,00");
    ASSERT_EQ(b.call.result, 1) << b.call.errDiag.toStdString();
    // The centre gets 80,00 of the chapter's 100,00 and is accepted, since inserting does not
    // weigh the balance; that is left to Quadr.
    ASSERT_EQ(call(Peg, "CdCIns", {a.id, L("0002"), L("9101"), L("80,00"), QString(), session, L("S"), L("?")}).result, 1);
    const QString key = L(" WHERE ESER = ? AND NUMVARPEG = ?");
    // Decreases count as negative: 10000 - 7000 leaves 3000 for the variation, while the
    // per-chapter view below gives -7000 for chapter 9102 alone. The centre total stands apart at
    // 8000.
    EXPECT_EQ(cents(L("SELECT VAR FROM VWFRMCFVARPEGQUADRTOT") + key, {year, a.number}), 3000);
    EXPECT_EQ(cents(L("SELECT VARCDC FROM VWFRMCFVARPEGQUADRTOT") + key, {year, a.number}), 8000);
    EXPECT_EQ(cents(L("SELECT VARPRG FROM VWFRMCFVARPEGQUADRTOT") + key, {year, a.number}), 0);
    EXPECT_EQ(cents(L("SELECT VAR FROM VWFRMCFVARPEGQUADRCAP") + key + L(" AND IDCAPITOLO = 9102"), {year, a.number}), -7000);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM VWFRMCAPPEGVARPEG WHERE ESER = ?"), {year}), L("2"));
}

} // namespace

namespace {

// The forms read these views by column name: each has the columns they name and no other.
TEST_F(VariationsDb, ViewsHaveTheColumnsTheFormsRead)
{
    // The shared lists end with a space so that the columns of each view can be appended without
    // fusing two names into one.
    const QString rows = L("ESER NUMDELIBERA DTADELIBERA DTASTORNO UEB APP CAP ART STANZIATO VARAUM VARDIM ASSESTATO IDCAPITOLO CODRESP NUMCDR "
                           "DESANAGRCAP CODVOCE DESVOCE IMPDEST CODSES TMSLOCK ");
    const QString cdc = L("IDCAPITOLO UEB APP CAP ART CODCDC DESCDC STANZIATOCDC ESER VARAUM VARDIM ASSESTATO CODCDR NUMCDR DESCDR CODRESP DESRESP ");
    const QString prg = L("IDCAPITOLO CAP ART IDPROGETTO APP DESPROGETTO IDPROGRAMMA DESPROGRAMMA ESER STANZIATOPROG VARAUM VARDIM ASSESTATOPROG "
                          "NOMPGT NOMPGM ");
    const QString quadr = L("ESER IDCAPITOLO VAR VARCDC VARPRG CAP ART APP UEB DESANAGRCAP ");
    const std::pair<const char*, QString> views[] = {
        {"VWFRMCFVARPEG", rows + L("IDVARPEG NUMVARPEG DTAVARPEG IDATTO")},
        {"VWFRMCFVARBIL", rows + L("IDVARBIL NUMVARBIL DTAVARBIL ORGDELIBERA NUMDELIBCOR DTADELIBCOR IDATTOCAP IDATTOUEB FLPROVV UEB118 "
                                   "FLCOPFPLUR FLFONDOPLUR ASSESTATOCASSA VARAUMCAS VARDIMCAS TOTAPPLI ASSESTATOCASSANEW")},
        {"VWFRMCFVARPEGCDC", cdc + L("NUMVARPEG IDVARPEG NUMVARPEGCDC")},
        {"VWFRMCFVARBILCDC", cdc + L("NUMVARBIL IDVARBIL NUMVARBILCDC")},
        {"VWFRMCFVARPEGPRG", prg + L("IDVARPEG NUMVARPEGPRG NUMVARPEG")},
        {"VWFRMCFVARBILPRG", prg + L("IDVARBIL NUMVARBILPRG NUMVARBIL FLCOPFPLUR")},
        {"VWFRMCENTRIRESPVARPEG", L("NUMCDR DESCDR ESER")},
        {"VWFRMRESPVARBIL", L("CODRESP DESRESP ESER")},
        {"VWFRMCAPPEGVARPEG", L("APP IDCAPITOLO UEB CAP ART DESANAGRCAP ESER UEB118")},
        {"VWFRMDELIBVARPEG", L("ESER NUMDELIBERA DTADELIBERA")},
        {"VWFRMDELIBVARBIL", L("ESER NUMDELIBERA DTADELIBERA NUMDELIBCOR DTADELIBCOR")},
        {"VWFRMCFVARPEGQUADRCAP", quadr + L("NUMVARPEG")},
        {"VWFRMCFVARBILQUADRTOT", L("ESER NUMVARBIL VAR VARCDC VARPRG")},
    };
    SqlRunner sql(body->connection());
    for (const auto& [view, expected] : views) {
        // Both lists are sorted before comparing, so column order is free, but the names must
        // match exactly. A column added to a view has to be added here as well, and a dropped or
        // renamed one fails with the view's name.
        QStringList want = expected.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList have = sql.columnsOf(L(view));
        want.sort();
        have.sort();
        EXPECT_EQ(have, want) << view;
    }
}

} // namespace
