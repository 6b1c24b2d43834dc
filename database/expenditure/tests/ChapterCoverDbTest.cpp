// What commits an expenditure chapter takes at most what the chapter has available (appropriation
// after variations less what it has committed): a new commitment, an increase of a detail or of the
// header, a decrease taken away, a commitment moved onto the chapter or changed as a whole. All of it
// may go, a cent more is refused with the chapter and both amounts; decreases always pass. Details
// stay within their commitment, whose amount is what the chapter counts. Two sessions racing for the
// chapter's last amount get it once. Revenue is not bound by its forecast.

#include "database/expenditure/tests/MovementsDbFixture.h"

#include <functional>
#include <vector>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kImp = S("pkGestSpeseImp");
constexpr qint64 kChapter = 9301, kOtherChapter = 9302, kRevenueChapter = 9303;

// Fixture around one commitment, `idImp`, of 300,00 on kChapter. The helpers call the stored
// functions on it as its form would, in the session that holds its lock; available() reads what
// the chapter has left and leave() sets it, so a test can put the limit where it needs it.
class ChapterCoverDb : public MovementsDb {
protected:
    void SetUp() override
    {
        MovementsDb::SetUp();
        // Any existing act will do, so the lowest id is taken. The ids stay text because they go
        // into the calls as arguments.
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI"));
        // An increase type that may be used on expenditure: bound to side S or to no side. The
        // decrease below is chosen in the same way.
        increase = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A' AND (FLAPP = 'S' OR FLAPP IS NULL) "
                           "AND IDTIPOVAR NOT IN (11, 12)"));
        decrease = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'D' AND (FLAPP = 'S' OR FLAPP IS NULL) "
                           "AND IDTIPOVAR NOT IN (11, 12)"));
        // 1000,00 + 200,00 - 50,00 appropriated on the chapter 9040/1
        for (const auto& [id, app, cap] : {std::tuple{kChapter, "S", 9040}, {kOtherChapter, "S", 9041}, {kRevenueChapter, "E", 9042}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), 2026}, {S("APP"), S(app)}, {S("CAP"), cap}, {S("ART"), 1},
                                        {S("UEB"), S("1010203")}, {S("CODCDR"), codCdr.toLongLong()}, {S("STANZINI"), qint64(100000)},
                                        {S("VARAUM"), qint64(20000)}, {S("VARDIM"), qint64(5000)}});
        // a commitment of 300,00 with one detail of it all, held as the commitment form holds it
        idImp = commitment(S("300,00"));
        // A fatal failure in SetUp keeps the test's body from running, so no test starts without
        // its commitment.
        ASSERT_FALSE(idImp.isEmpty());
        // The functions that change a commitment want it locked by the session that calls them, so
        // the lock comes before the detail.
        lock(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), idImp.toLongLong(), body->sessionCode());
        ASSERT_EQ(detail(S("300,00")).result, 1);
        // 1.150,00 less the commitment's 300,00. The detail of 300,00 takes nothing more, because
        // the chapter counts the commitment and not its details.
        ASSERT_EQ(available(), 85000);
    }

    // The commitment wizard's header on `chapter`; its id, empty when refused.
    QString commitment(const QString& amount, qint64 chapter = kChapter, QString* diag = nullptr)
    {
        // The commitment gets the next free number of 2026, so one test can write several. The new
        // id comes back at index 11, the first of the two output places.
        const CallResult r = call(kImp, S("fnCfImpegniIns"), {S("2026"), value(S("SELECT COALESCE(MAX(NUMIMP), 0) + 1 FROM CFIMPEGNI WHERE ESER = 2026")),
                                                              S("15/03/2026"), act, S("Fornitura"), codCdr, QString::number(chapter), QString(),
                                                              amount, QString(), kSes, S("?"), S("?")});
        if (diag)
            *diag = r.errDiag;
        return r.result == 1 ? r.values.at(11) : QString();
    }
    // Adds a detail to `idImp`; the first one, from SetUp, has number 1 and those after it follow
    // on.
    CallResult detail(const QString& amount)
    {
        return call(kImp, S("fnCFDettImpIns"), {idImp, S("15/03/2026"), act, S("Fornitura"), codCdr, subject, QString(), amount, S("N"), S("N"),
                                                kSes, S("?")});
    }
    CallResult detailUpdate(const QString& number, const QString& amount)
    {
        return call(kImp, S("fnCfDettImpUpd"), {idImp, number, S("15/03/2026"), act, S("Fornitura"), codCdr, subject, QString(), amount,
                                                S("N"), S("N"), kSes});
    }
    // Works on detail 1 of `idImp`. The amount is passed as positive, and `type` makes it an
    // increase or a decrease.
    CallResult variation(const QString& type, const QString& amount)
    {
        return call(kImp, S("fnCfStorniImpIns"), {idImp, S("1"), act, S("Variazione"), codCdr, S("16/03/2026"), type, amount, kSes, S("?")});
    }
    // Varies the commitment as a whole and leaves its details as they are, so it also changes how
    // much room they have.
    CallResult headerVariation(const QString& type, const QString& amount)
    {
        return call(kImp, S("fnCFStorniImpTestataIns"), {idImp, S("0"), S("17/03/2026"), S("Variazione di testata"), type, amount, S("N"),
                                                         QString(), S("N"), kSes, S("?")});
    }
    // The highest id is that of the variation just written, so this has to be read before another
    // one is added.
    QString lastHeaderVariation() { return value(S("SELECT MAX(IDSTORNOIMPTEST) FROM CFSTORNIIMPTESTATA WHERE IDIMP = ?"), {idImp.toLongLong()}); }
    // The commitment changed as a whole through its entity, with `column` set to `text`.
    CallResult update(const QString& column, const QString& text)
    {
        // The function's own parameter list drives the arguments, so they follow its order and
        // number. It works because the parameters bear the names of the columns they write.
        const StoredFunction* fn = FindFunction(kImp, S("fnCfImpegniUpd"));
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT * FROM CFIMPEGNI WHERE IDIMP = ?"), {idImp.toLongLong()});
        EXPECT_TRUE(q.next());
        QStringList args;
        for (const Param& p : fn->params) {
            // The session is a parameter but no column of the table, so it must not be looked up
            // in the row.
            const QVariant v = p.type == ParamType::Session ? QVariant() : q.value(p.name);
            if (p.type == ParamType::Session)
                args << kSes;
            else if (p.name == column)
                args << text;
            else if (v.isNull())
                args << QString();
            else if (p.type == ParamType::Amount)
                args << Amount::fromCents(v.toLongLong()).toWireText();
            else if (p.type == ParamType::Date)
                args << QDate::fromString(v.toString(), Qt::ISODate).toString(S("dd/MM/yyyy"));
            else
                args << v.toString();
        }
        // The row's stored values were turned back into the text a form sends: cents to a decimal
        // amount, ISO dates to day/month/year. `column` is tested before null, so a field still
        // empty, such as the cancellation date, can be set too.
        const CallResult r = call(kImp, S("fnCfImpegniUpd"), args);
        // the entity's write gives the lock back: the form's modify mode takes it again
        if (r.result == 1)
            lock(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), idImp.toLongLong(), body->sessionCode());
        return r;
    }

    // Reads the view on each call, so it shows what the database holds now and not a figure kept
    // from before.
    qint64 available(qint64 chapter = kChapter)
    {
        return cents(S("SELECT DISPONIBILE FROM VWFIGURECAPS WHERE IDCAPITOLO = ?"), {chapter});
    }
    // Raises or lowers the appropriation so that the chapter has `left` available.
    void leave(qint64 left, qint64 chapter = kChapter)
    {
        // Moves the appropriation by the difference and leaves the commitments alone: from 850,00
        // available to 500,00 it adds -350,00. `left` may be negative, for a chapter cut below
        // what it has committed.
        SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET STANZINI = STANZINI + ? WHERE IDCAPITOLO = ?"),
                                           {left - available(chapter), chapter});
        ASSERT_EQ(available(chapter), left);
    }

    QString act, increase, decrease, idImp;
};

TEST_F(ChapterCoverDb, EachWayOfCommittingMayTakeAllTheChapterHasLeftAndNotACentMore)
{
    // Three ways to commit, put behind one signature so that the same amounts run through each of
    // them.
    const struct {
        const char* what;
        std::function<CallResult(const QString& amount)> write;
    } kinds[] = {
        {"a new commitment",
         [&](const QString& amount) {
             // commitment() returns an id and not a result, so its outcome is turned into the 1 or
             // 0 the loop checks, with the message beside it.
             CallResult r;
             r.result = commitment(amount, kChapter, &r.errDiag).isEmpty() ? 0 : 1;
             return r;
         }},
        {"an increase of a detail", [&](const QString& amount) { return variation(increase, amount); }},
        {"an increase of the header", [&](const QString& amount) { return headerVariation(increase, amount); }},
    };
    // A cent below the limit, the limit itself and a cent above it, against the 500,00 set before
    // each write.
    const struct {
        const char* amount;
        qint64 left; // -1: refused
    } amounts[] = {{"499,99", 1}, {"500,00", 0}, {"500,01", -1}};
    for (const auto& k : kinds)
        for (const auto& a : amounts) {
            SCOPED_TRACE(std::string(k.what) + " of " + a.amount);
            // Set again for each case, because the write before it may have used up the chapter.
            // The cases then do not depend on their order.
            leave(50000);
            const CallResult r = k.write(S(a.amount));
            if (a.left >= 0) {
                EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
                EXPECT_EQ(available(), a.left);
                continue;
            }
            EXPECT_EQ(r.result, 0);
            // The message gives the chapter with its article, what is available and what was asked
            // for.
            EXPECT_EQ(r.errDiag, S("Disponibilità insufficiente sul capitolo 9040/1: disponibili 500,00, richiesti 500,01."));
            EXPECT_EQ(available(), 50000) << "nothing of the refused write stayed";
        }
}

TEST_F(ChapterCoverDb, ADecreaseAlwaysPassesAndTakingOneAwayIsCoveredLikeAnIncrease)
{
    // Two decreases to take away later, 40,00 on the detail and 60,00 on the header, written while
    // the chapter still has room.
    ASSERT_EQ(variation(decrease, S("40,00")).result, 1);
    ASSERT_EQ(headerVariation(decrease, S("60,00")).result, 1);
    // Kept now, because a case below writes another header decrease, which would then be the last
    // one.
    const QString headerDecrease = lastHeaderVariation();
    // the chapter cut below what it has committed (a budget variation posted meanwhile)
    leave(-10000);
    // The cases run on one another's results and must keep their order. From -100,00 the two
    // decreases of 10,00 bring the chapter to -80,00, the figure in the refusals. The detail holds
    // decreases of 40,00 and 10,00 by then, so taking it away asks for 50,00.
    const struct {
        const char* what;
        std::function<CallResult()> write;
        const char* refusal; // empty: written
    } cases[] = {
        {"a decrease of a detail", [&] { return variation(decrease, S("10,00")); }, ""},
        {"a decrease of the header", [&] { return headerVariation(decrease, S("10,00")); }, ""},
        {"an increase of a cent", [&] { return variation(increase, S("0,01")); },
         "Disponibilità insufficiente sul capitolo 9040/1: disponibili -80,00, richiesti 0,01."},
        {"the header's decrease taken away",
         [&] { return call(kImp, S("fnCFStorniImpTestataDel"), {headerDecrease, kSes, S("?")}); },
         "Disponibilità insufficiente sul capitolo 9040/1: disponibili -80,00, richiesti 60,00."},
        {"the detail's first decrease taken away", [&] { return call(kImp, S("fnCFStorniImpDel"), {idImp, S("1"), S("1"), kSes}); },
         "Disponibilità insufficiente sul capitolo 9040/1: disponibili -80,00, richiesti 40,00."},
        {"the detail taken away with its decreases", [&] { return call(kImp, S("fnCfDettImpDel"), {idImp, S("1"), kSes, S("S")}); },
         "Disponibilità insufficiente sul capitolo 9040/1: disponibili -80,00, richiesti 50,00."},
        {"the commitment raised as a whole", [&] { return update(S("IMPINI"), S("300,01")); },
         "Disponibilità insufficiente sul capitolo 9040/1: disponibili -80,00, richiesti 0,01."},
        {"the commitment lowered as a whole", [&] { return update(S("IMPINI"), S("290,00")); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = available();
        const CallResult r = c.write();
        if (*c.refusal == 0) {
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            // A decrease passes while the chapter is still below zero: it has to improve the
            // figure, not to bring it back above zero.
            EXPECT_GT(available(), before);
            continue;
        }
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(c.refusal));
        EXPECT_EQ(available(), before);
    }
    // with room again, the decreases can go
    leave(10000);
    // With exactly 100,00 available, the 60,00 of the header and the 40,00 of the detail can both
    // be taken back, and nothing is left.
    EXPECT_EQ(call(kImp, S("fnCFStorniImpTestataDel"), {headerDecrease, kSes, S("?")}).result, 1);
    EXPECT_EQ(call(kImp, S("fnCFStorniImpDel"), {idImp, S("1"), S("1"), kSes}).result, 1);
    EXPECT_EQ(available(), 0);
}

TEST_F(ChapterCoverDb, ACommitmentMovedOrChangedTakesOnlyWhatItsChapterCovers)
{
    // A cent less than the commitment. A move asks the new chapter for the whole 300,00, since
    // nothing of it is counted there yet.
    leave(29999, kOtherChapter);
    const auto move = [&](qint64 chapter) {
        return call(kImp, S("fnCFImpegniCapUpd"), {idImp, QString::number(chapter), QString(), QString(), kSes, S("?")});
    };
    CallResult r = move(kOtherChapter);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, S("Disponibilità insufficiente sul capitolo 9041/1: disponibili 299,99, richiesti 300,00."));
    // The same move with exactly the amount it needs. The refused one left the commitment on its
    // first chapter.
    leave(30000, kOtherChapter);
    r = move(kOtherChapter);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(available(kOtherChapter), 0);
    // 1.000,00 + 200,00 - 50,00 with no commitment left on it.
    EXPECT_EQ(available(), 115000) << "the chapter left has it all back";

    // moved through the entity: the same
    leave(29999);
    // The way back, through the change of the whole commitment and not the function that moves it.
    // It meets the same check and the same message.
    r = update(S("IDCAPITOLO"), QString::number(kChapter));
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, S("Disponibilità insufficiente sul capitolo 9040/1: disponibili 299,99, richiesti 300,00."));
    // a commitment cancelled weighs nothing: no chapter covers it
    EXPECT_EQ(update(S("DTAANN"), S("20/03/2026")).result, 1);
    // The commitment was still on the other chapter, where the refused move had left it, so its
    // 300,00 come back there.
    EXPECT_EQ(available(kOtherChapter), 30000);
}

TEST_F(ChapterCoverDb, DetailsStayWithinTheirCommitmentWhichIsWhatTheChapterCounts)
{
    // The header now stands at 400,00 and detail 1 at 300,00, which leaves 100,00 for further
    // details.
    ASSERT_EQ(headerVariation(increase, S("100,00")).result, 1);
    // The cases follow on: 60,00 and 40,00 use up the 100,00. To raise detail 2, its own 60,00
    // count as free again, so 60,00 is the most it can have and 60,01 is refused.
    const struct {
        const char* what;
        std::function<CallResult()> write;
        const char* refusal; // empty: written
    } cases[] = {
        {"a detail of part of what is left", [&] { return detail(S("60,00")); }, ""},
        {"a detail of all that is left", [&] { return detail(S("40,00")); }, ""},
        {"a detail of a cent more", [&] { return detail(S("0,01")); }, "L'importo supera la disponibilità dell'impegno: disponibili € 0,00."},
        {"a detail raised beyond it", [&] { return detailUpdate(S("2"), S("60,01")); },
         "L'importo supera la disponibilità dell'impegno: disponibili € 60,00."},
        {"a detail lowered", [&] { return detailUpdate(S("2"), S("10,00")); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult r = c.write();
        if (*c.refusal == 0) {
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            continue;
        }
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(c.refusal));
    }
    // the header lowered below its details: lowering a detail still passes
    ASSERT_EQ(headerVariation(decrease, S("100,00")).result, 1);
    // The header is back at 300,00 with details of 350,00. Going from 10,00 to 5,00 passes
    // although the details still exceed it; going up again by a cent does not.
    EXPECT_EQ(detailUpdate(S("2"), S("5,00")).result, 1);
    EXPECT_EQ(detailUpdate(S("2"), S("5,01")).result, 0);
    // Detail 1 as it was, detail 2 at the 5,00 of the last accepted change, and detail 3 at its
    // 40,00.
    EXPECT_EQ(cents(S("SELECT SUM(IMPINI) FROM CFDETTIMPEGNI WHERE IDIMP = ?"), {idImp.toLongLong()}), 30000 + 500 + 4000);
}

TEST_F(ChapterCoverDb, RevenueIsNotBoundByItsForecast)
{
    // Written straight into the table: 1.000,00 assessed on a forecast of 1.150,00, so the
    // increase of 5.000,00 goes far beyond what is left.
    insert(S("CFACCERTAMENTI"), {{S("IDACC"), 9401}, {S("ESER"), 2026}, {S("NUMACC"), 9401}, {S("IDCAPITOLO"), kRevenueChapter},
                                 {S("IMPINI"), qint64(100000)}});
    lock(S("pkGestEntrateAcc"), S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), 9401, body->sessionCode());
    // The types looked up in SetUp are for expenditure; revenue needs one of side E or of no side.
    const QString revenueIncrease = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A' AND (FLAPP = 'E' OR FLAPP IS NULL) "
                                            "AND IDTIPOVAR NOT IN (11, 12)"));
    const CallResult r = call(S("pkGestEntrateAcc"), S("fnCFVarAccTestataIns"),
                              {S("9401"), S("0"), S("17/03/2026"), S("Maggiore entrata"), revenueIncrease, S("5000,00"), S("0"), S("N"), QString(),
                               kSes, S("?")});
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
}

// Every amount a call brings is held to the program's limit, so that a chapter's figures stay right
// however many of the largest commitments it carries: ten of 999.999.999.999,99 add up on the chapter
// to what its position and figures say, on both engines; sixteen digits are refused at the call.
TEST_F(ChapterCoverDb, TenOfTheLargestCommitmentsAddUpOnTheChapterWithoutLeavingItsFigures)
{
    const Amount most = Amount::max();
    // Room for exactly ten commitments of the largest amount, besides the 300,00 already on the
    // chapter.
    leave(most.cents() * 10);
    for (int i = 0; i < 10; ++i) {
        QString diag;
        ASSERT_FALSE(commitment(S("999999999999,99"), kChapter, &diag).isEmpty()) << i << ": " << diag.toStdString();
    }
    QString diag;
    EXPECT_TRUE(commitment(S("1234567890123456"), kChapter, &diag).isEmpty());
    // The amount is stopped by the limit on a single amount, before the chapter's availability is
    // considered, and the message names the parameter.
    EXPECT_EQ(diag.toStdString(), "Importo fuori dal limite per IMPORTO: 1.234.567.890.123.456,00 (al massimo 999.999.999.999,99 in valore assoluto).");
    // The ten took all of it, so even the smallest amount is refused.
    EXPECT_TRUE(commitment(S("0,01"), kChapter, &diag).isEmpty()) << "the chapter has nothing left";

    const Amount committed = Amount::fromCents(30000) + most * 10;
    const CallResult r = call(kImp, S("fnCFImpegniCap"), {QString::number(kChapter), kSes, S("S"), S("?"), S("?"), S("?"), S("?"), S("?"),
                                                          S("?"), S("?"), S("?"), S("?"), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.values.value(12), committed.toWireText()) << "what the chapter's commitments hold";
    EXPECT_EQ(r.values.value(12), S("10000000000299,90"));
    // Appropriation, increases and decreases come as three texts. One that cannot be read counts
    // as zero here, and the comparison below would then fail.
    const Amount allocated = Amount::parse(r.values.value(9)).value_or(Amount()) + Amount::parse(r.values.value(10)).value_or(Amount()) -
                             Amount::parse(r.values.value(11)).value_or(Amount());
    EXPECT_EQ(allocated, committed) << "appropriated as much as committed";
    EXPECT_EQ(available(), 0);
    EXPECT_EQ(cents(S("SELECT TOTMOV FROM VWFIGURECAPS WHERE IDCAPITOLO = ?"), {kChapter}), committed.cents());
}

// Two sessions, each holding a commitment of its own on the chapter, ask at the same moment to raise
// it by all the chapter has left: the second waits for the first to commit and finds nothing left.
TEST_F(ChapterCoverDb, TwoSessionsRacingForTheChaptersLastAmountGetItOnce)
{
    // Position i in both lists belongs to the same racer: the session and the commitment it holds.
    std::vector<qint64> sessions;
    std::vector<QString> commitments;
    for (int i = 0; i < 2; ++i) {
        sessions.push_back(body->openSession());
        commitments.push_back(commitment(S("1,00")));
        ASSERT_FALSE(commitments.back().isEmpty());
        // Each session locks its own commitment, so the lock on a commitment cannot decide the
        // race; what the two share is the chapter.
        lock(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), commitments.back().toLongLong(), sessions.back());
        // The race raises detail 1, so each commitment needs one before it starts.
        const CallResult d = call(kImp, S("fnCFDettImpIns"), {commitments.back(), S("15/03/2026"), act, S("Gara"), codCdr, subject, QString(),
                                                              S("1,00"), S("N"), S("N"), kSes, S("?")}, sessions.back());
        ASSERT_EQ(d.result, 1) << d.errDiag.toStdString();
    }
    // Several rounds, because a single one might happen to run the two calls one after the other.
    // Each starts again from 250,00 available.
    for (int round = 0; round < 3; ++round) {
        leave(25000);
        const int written = race(sessions, kImp, S("fnCfStorniImpIns"), [&](size_t i) {
            return QStringList{commitments[i], S("1"), act, S("Gara"), codCdr, S("16/03/2026"), increase, S("250,00"), kSes, S("?")};
        });
        // The winner takes all 250,00. Two writes would leave the chapter at -250,00, and none
        // would leave it untouched.
        EXPECT_EQ(written, 1) << "round " << round;
        EXPECT_EQ(available(), 0) << "round " << round;
    }
}

} // namespace
