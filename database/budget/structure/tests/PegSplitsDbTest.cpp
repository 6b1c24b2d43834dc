// The splits of a chapter on the engine of the run: per-session copies that stay apart until the
// chapter's save takes them over, the unassigned cost-centre row, stale stamps, destinations of a
// revenue chapter and the massive harmonised classification.

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/budget/structure/StructureInternal.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <QDate>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The tests play two sessions on one database: the one body already has and a second one kept in
// other. Splits are edited in the TMP tables under a session code and reach the stored tables only
// through TestSplits.fnTakeOver, which stands in for the chapter's save.
class PegSplitsDb : public ::testing::Test {
protected:
    // Registration happens once for the suite and has to precede the calls, because the tests
    // reach the functions by package and function name, including the one defined here.
    static void SetUpTestSuite()
    {
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
        // what the chapter's save does with the copies, inside a call of its own
        RegisterFunction(L("TestSplits"), L("fnTakeOver"), {In(L("IDCAPITOLO"), ParamType::Integer), SessionParam(L("CODSES"))},
                         [](CallContext& c) {
                             // The chapter argument is dereferenced without a check, so callers of
                             // this function must pass one. The session code decides whose copies
                             // are taken over.
                             budget::TakeOverSplitCopies(c, *c.integer(L("IDCAPITOLO")), c.sessionCode());
                             return 1;
                         });
    }
    // The body comes first because opening the second session and looking up the chapters both
    // need its connection. A chapter that is not found would leave the text "<null>" as its id.
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        other = QString::number(body->openSession());
        revenue = value(L("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE APP = 'E' AND CAP = 10 AND ESER = ?"), {year});
        expenditure = value(L("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE APP = 'S' AND CAP = 1300 AND ESER = ?"), {year});
    }

    CallResult call(const char* pk, const char* fn, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(pk), L(fn), args);
    }
    // A fatal assertion in a helper leaves only the helper, so after a failure here the test
    // carries on with its next statement.
    void ok(const CallResult& r) { ASSERT_GE(r.result, 1) << r.errDiag.toStdString(); }
    // SQL null becomes the visible text "<null>", so it cannot be mistaken for an empty string in
    // a comparison.
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? L("<null>") : v.toString();
    }
    QStringList rows(const QString& sql, const QVariantList& values = {}) { return corvan::testing::RowTexts(body->connection(), sql, values); }
    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
    // Each entry is centre and amount joined by a bar, such as "0002|25000", sorted by centre so
    // that the tests can compare whole lists.
    QStringList centres(const QString& session)
    {
        return rows(L("SELECT CODCDC, IMPSTA FROM VWFRMCFPEGPERCDCTMP WHERE IDCAPITOLO = ? AND CODSES = ? ORDER BY CODCDC"),
                    {expenditure, session});
    }
    // Updates and deletes of a copied row must hand back the stamp it currently carries. The
    // session is part of the key because each session has its own row for the same centre.
    QString stamp(const QString& centre, const QString& session)
    {
        return value(L("SELECT TMSLOCK FROM CFPEGPERCDCTMP WHERE IDCAPITOLO = ? AND CODCDC = ? AND CODSES = ?"), {expenditure, centre, session});
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    const int year = QDate::currentDate().year();
    // The ids are kept as text because ExecuteCall takes its arguments as strings.
    QString other, revenue, expenditure;
};

TEST_F(PegSplitsDb, TwoSessionsCopiesStayApartUntilTheSaveTakesThemOver)
{
    const QString mine = body->sessionText();
    exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, IMPVARAUM, IMPVARDIM) VALUES (?, '0001', 100000, 0, 0)"), {expenditure});
    exec(L("INSERT INTO CFPEGPERPROGR (IDCAPITOLO, IDPROGETTO, IDPROGRAMMA, STANZINI, FLCONSSVIL) VALUES (?, 7, 3, 5000, 'C')"), {expenditure});
    // Both sessions copy the same stored rows before either one edits, so differences seen later
    // come from their own edits.
    for (const QString& s : {mine, other}) {
        ok(call("PkContPEG", "fnCFPEGPerCDCTmpCopy", {expenditure, s}));
        ok(call("PkContPEG", "fnCFPEGPerProgrTmpCopy", {expenditure, s}));
    }
    // Arguments are decimal text with a comma while the tables hold hundredths: "250,00" becomes
    // 25000. The centre "2" is stored in its padded form 0002.
    ok(call("PkContCap", "fnCfPegPerCdcTmpIns", {expenditure, L("2"), L("250,00"), mine}));
    ok(call("PkContCap", "fnCfPegPerCdcTmpUpd", {expenditure, L("0001"), L("900,00"), L("0"), L("0"), other, stamp(L("0001"), other), L("?")}));
    // The session alone identifies the row, as only one project was stored and copied.
    const QString prgStamp = value(L("SELECT TMSLOCK FROM CFPEGPERPROGRTMP WHERE CODSES = ?"), {mine});
    ok(call("PkContCap", "fnCfPegPerProgrTmpUpd", {expenditure, L("7"), L("80,00"), L("0"), L("0"), L("S"), L("0"), mine, prgStamp, L("?")}));

    EXPECT_EQ(centres(mine), (QStringList{L("0001|100000"), L("0002|25000")}));
    EXPECT_EQ(centres(other), (QStringList{L("0001|90000")}));
    EXPECT_EQ(rows(L("SELECT CODCDC, IMPSTA FROM CFPEGPERCDC WHERE IDCAPITOLO = ? ORDER BY CODCDC"), {expenditure}), (QStringList{L("0001|100000")})) << "nothing stored before the save";
    // The update to 80,00 was made in the first session, so the second still shows the copied 5000
    // and flag C, which the view renders as "Cons.".
    EXPECT_EQ(rows(L("SELECT STANZINI, FLCONSSVIL, TIPO FROM VWFRMCFPEGPERPROGRTMP WHERE CODSES = ?"), {other}), (QStringList{L("5000|C|Cons.")}));

    // One call takes over both kinds of split: the new centre 0002 is added, and the project goes
    // from 5000 to 8000 with its flag changed from C to S.
    ok(call("TestSplits", "fnTakeOver", {expenditure, mine}));
    EXPECT_EQ(rows(L("SELECT CODCDC, IMPSTA FROM CFPEGPERCDC WHERE IDCAPITOLO = ? ORDER BY CODCDC"), {expenditure}), (QStringList{L("0001|100000"), L("0002|25000")}));
    EXPECT_EQ(rows(L("SELECT IDPROGETTO, STANZINI, FLCONSSVIL FROM CFPEGPERPROGR WHERE IDCAPITOLO = ?"), {expenditure}), (QStringList{L("7|8000|S")}));
    EXPECT_EQ(centres(other), (QStringList{L("0001|90000")})) << "the other session's copy is its own until it saves";

    // discarding is by session: the other copy goes, mine stays; a session that never copied takes nothing over
    ok(call("PkContPEG", "fnCFPEGPerCDCTmpAnn", {other}));
    EXPECT_TRUE(centres(other).isEmpty());
    EXPECT_EQ(centres(mine).size(), 2);
    // The second session has just discarded its copy. Taking over must then leave the stored
    // centres alone; reading the missing copy as an empty split would delete both.
    ok(call("TestSplits", "fnTakeOver", {expenditure, other}));
    EXPECT_EQ(rows(L("SELECT CODCDC FROM CFPEGPERCDC WHERE IDCAPITOLO = ? ORDER BY CODCDC"), {expenditure}), (QStringList{L("0001"), L("0002")}));
}

TEST_F(PegSplitsDb, AligningGivesAnEmptyCopyTheChaptersAmountsOnTheUnassignedRow)
{
    const QString mine = body->sessionText();
    // The chapter gets three distinct amounts, so the aligned row shows which one lands in which
    // column.
    exec(L("UPDATE CFCAPITOLIPEG SET STANZINI = 450000, VARAUM = 10000, VARDIM = 4000 WHERE IDCAPITOLO = ?"), {expenditure});
    ok(call("PkContPEG", "fnCFPEGPerCDCTmpCopy", {expenditure, mine}));
    ASSERT_TRUE(centres(mine).isEmpty());
    // No centre is stored for this chapter, so the copy is empty and the align creates its row 0.
    // The third argument returns the amount as text, 450000 becoming "4500,00".
    const CallResult r = call("PkContCap", "fnCFPEGPerCDCTmpAllinea", {expenditure, mine, L("?")});
    ok(r);
    EXPECT_EQ(r.values.value(2), L("4500,00"));
    EXPECT_EQ(rows(L("SELECT CODCDC, IMPSTA, IMPVARAUM, IMPVARDIM FROM VWFRMCFPEGPERCDCTMP WHERE CODSES = ?"), {mine}),
              (QStringList{L("0|450000|10000|4000")}));

    // what a centre takes leaves the unassigned row; deleting gives it back
    struct Step {
        const char* what;
        std::function<CallResult()> run;
        QStringList expected;
    };
    // The steps build on one another and must run in this order. Row 0 and the centre always add
    // up to 450000: 350000 + 100000 after the insert, then 50000 + 400000 once the update takes a
    // further 300000. The delete returns all 400000.
    const Step steps[] = {
        {"insert", [&] { return call("PkContCap", "fnCfPegPerCdcTmpIns", {expenditure, L("0003"), L("1000,00"), mine}); },
         {L("0|350000"), L("0003|100000")}},
        {"update", [&] {
             // The stamp is read when the step runs, not when the table is built, because centre
             // 0003 does not exist until the insert step has been executed.
             return call("PkContCap", "fnCfPegPerCdcTmpUpd",
                         {expenditure, L("0003"), L("4000,00"), L("0"), L("0"), mine, stamp(L("0003"), mine), L("?")});
         },
         {L("0|50000"), L("0003|400000")}},
        {"delete", [&] { return call("PkContCap", "FnCfPegPerCDCTmpDel", {expenditure, L("0003"), mine, stamp(L("0003"), mine)}); },
         {L("0|450000")}},
    };
    for (const Step& s : steps) {
        ok(s.run());
        EXPECT_EQ(centres(mine), s.expected) << s.what;
    }
    // a second align on a copy that has rows changes nothing
    ok(call("PkContCap", "fnCFPEGPerCDCTmpAllinea", {expenditure, mine, L("?")}));
    EXPECT_EQ(centres(mine), (QStringList{L("0|450000")}));
}

TEST_F(PegSplitsDb, RefusedWritesOfTheCopyChangeNothing)
{
    const QString mine = body->sessionText();
    ok(call("PkContPEG", "fnCFPEGPerCDCTmpCopy", {expenditure, mine}));
    ok(call("PkContCap", "fnCfPegPerCdcTmpIns", {expenditure, L("0001"), L("10,00"), mine}));
    // This stamp is kept for two purposes: as a valid stamp in the case of the other session, and
    // to show at the end that the row was not touched.
    const QString current = stamp(L("0001"), mine);
    struct Case {
        const char* what;
        const char* fn;
        QStringList args;
        const char* message;
    };
    // Each case fails for a single reason, recognised by a fragment of its message. The delete
    // from the other session carries the right stamp but is refused because the row is not in that
    // session's copy, and it gets the same message as a stale stamp.
    const Case cases[] = {
        {"twice the same centre", "fnCfPegPerCdcTmpIns", {expenditure, L("0001"), L("5"), mine}, "già assegnato"},
        {"unknown centre", "fnCfPegPerCdcTmpIns", {expenditure, L("0099"), L("5"), mine}, "non trovato"},
        {"the unassigned row by hand", "fnCfPegPerCdcTmpIns", {expenditure, L("0"), L("5"), mine}, "obbligatorio"},
        {"unknown chapter", "fnCfPegPerCdcTmpIns", {L("999999"), L("0002"), L("5"), mine}, "Capitolo"},
        {"stale stamp", "fnCfPegPerCdcTmpUpd", {expenditure, L("0001"), L("7"), L("0"), L("0"), mine, L("X"), L("?")}, "nel frattempo"},
        {"another session's row", "FnCfPegPerCDCTmpDel", {expenditure, L("0001"), other, current}, "nel frattempo"},
        {"project without a programme", "fnCfPegPerProgrTmpIns", {expenditure, L("7"), L("5"), L("0"), L("0"), L("C"), L("0"), mine}, "Progetto"},
    };
    for (const Case& c : cases) {
        const CallResult r = call("PkContCap", c.fn, c.args);
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_TRUE(r.errDiag.contains(L(c.message))) << c.what << ": " << r.errDiag.toStdString();
    }
    EXPECT_EQ(centres(mine), (QStringList{L("0001|1000")}));
    // Comparing the stamp as well as the amount shows that a refused write leaves the row's lock
    // value as it was, so a holder of the earlier stamp can still save.
    EXPECT_EQ(stamp(L("0001"), mine), current);
}

TEST_F(PegSplitsDb, DestinationsOfARevenueChapterKeepTheirIdsWhenTakenOver)
{
    const QString mine = body->sessionText();
    const QString kind = value(L("SELECT MIN(IDDEST) FROM CFDESTINAZIONI"));
    const QString stored = L("501");
    // The id 501 is fixed so that the row can be followed through the copy, the update and the
    // takeover.
    exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (501, ?, ?, ?, 20000)"),
         {revenue, expenditure, kind});
    ok(call("PkContCap", "fnCfDestUsoTmpCopy", {revenue, mine}));
    const CallResult added = call("PkContCap", "fnCfDestUsoTmpIns", {kind, revenue, expenditure, L("75,50"), mine, L("?")});
    ok(added);
    // Seen from the revenue chapter, CAP and ART are those of the expenditure chapter at the other
    // end. The added row has no IDDESTUSO yet, shown as 0, while the copied one remembers 501.
    EXPECT_EQ(rows(L("SELECT CAP, ART, IMPDEST, ASSESTATO, COALESCE(IDDESTUSO, 0) FROM VWFRMCFDESTUSOTMPE WHERE CODSES = ? ORDER BY IMPDEST"),
                   {mine}),
              (QStringList{L("1300|2|7550|450000|0"), L("1300|2|20000|450000|501")}));
    EXPECT_TRUE(rows(L("SELECT 1 FROM VWFRMCFDESTUSOTMPS WHERE CODSES = ?"), {mine}).isEmpty()) << "the revenue side's copy only";

    struct Case {
        const char* what;
        QStringList args;
        const char* message;
    };
    // The second and third arguments have fixed roles, revenue chapter first and expenditure
    // chapter after it. The first two cases put a chapter of the wrong side in one of them, and
    // the third names a kind that does not exist.
    const Case refused[] = {
        {"expenditure chapter as the revenue one", {kind, expenditure, expenditure, L("1"), mine, L("?")}, "entrata"},
        {"revenue chapter as the destination", {kind, revenue, revenue, L("1"), mine, L("?")}, "spesa"},
        {"unknown kind", {L("9999"), revenue, expenditure, L("1"), mine, L("?")}, "Destinazione"},
    };
    for (const Case& c : refused) {
        const CallResult r = call("PkContCap", "fnCfDestUsoTmpIns", c.args);
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_TRUE(r.errDiag.contains(L(c.message))) << c.what << ": " << r.errDiag.toStdString();
    }

    // A copied row has an id of its own, IDDESTUSOTMP, and the update addresses it by that one.
    // IDDESTUSO only links it back to the stored row.
    const QString copyOfStored = value(L("SELECT IDDESTUSOTMP FROM CFDESTUSOTMP WHERE IDDESTUSO = 501 AND CODSES = ?"), {mine});
    const QString s = value(L("SELECT TMSLOCK FROM CFDESTUSOTMP WHERE IDDESTUSOTMP = ?"), {copyOfStored});
    ok(call("PkContCap", "fnCfDestUsoTmpUpd", {copyOfStored, kind, revenue, L("300,00"), mine, s}));
    ok(call("TestSplits", "fnTakeOver", {revenue, mine}));
    // The new row's id is not known in advance, so the query reports only whether it is 501. Two
    // rows in total also show that the refused inserts left nothing behind.
    EXPECT_EQ(rows(L("SELECT CASE WHEN IDDESTUSO = 501 THEN 'kept' ELSE 'new' END, IMPDEST FROM CFDESTUSO WHERE IDCAPITOLOE = ? ORDER BY IMPDEST"),
                   {revenue}),
              (QStringList{L("new|7550"), L("kept|30000")}))
        << "the stored row keeps its id, the new one gets its own";

    // the expenditure chapter sees the destination from its own side
    ok(call("PkContCap", "fnCfDestUsoTmpCopy", {expenditure, other}));
    // Copying by the expenditure chapter fills the other view, where CAP is now the revenue
    // chapter 10. The amounts are the ones just taken over, 7550 and 30000.
    EXPECT_EQ(rows(L("SELECT CAP, IMPDEST FROM VWFRMCFDESTUSOTMPS WHERE CODSES = ? ORDER BY IMPDEST"), {other}),
              (QStringList{L("10|7550"), L("10|30000")}));
    ok(call("PkContCap", "fnCfDestUsoTmpAnn", {mine}));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFDESTUSOTMP WHERE CODSES = ?"), {mine}), L("0"));
    // Discarding names only a session, so the two rows copied by the other one must survive it.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFDESTUSOTMP WHERE CODSES = ?"), {other}), L("2"));
}

TEST_F(PegSplitsDb, MassiveClassificationFollowsTheCorrespondenceOfUnitAndItem)
{
    // of the demo year, the taxes' chapter, the offices' and the school's
    exec(L("DELETE FROM CFCAPITOLIPEG WHERE ESER = ? AND NOT ((APP = 'E' AND CAP = 10) OR (APP = 'S' AND CAP IN (1040, 1300)))"), {year});
    // Only UEB118 is cleared, so the other classification columns keep their earlier values.
    // Chapter 1040 with unit 1010302 is left out to have one row that is already classified.
    exec(L("UPDATE CFCAPITOLIPEG SET UEB118 = NULL WHERE ESER = ? AND NOT (APP = 'S' AND CAP = 1040 AND UEB = '1010302')"), {year});
    // unit 1010203 item 301: its own row; unit 1010010 (revenue): the row for every item; 1010302 stays classified;
    // unit 1040202 has none
    exec(L("INSERT INTO CFCORRISPUEB118 (ID, APP, UEB, CODVOCE, UEB118, IDDESPFIN, CODESTESO, CODPFLIV5) VALUES "
           "(1, 'S', '1010203', '301', '0101.1.101', 'PF1', 'U.1.03.01.02.001', 1), "
           "(2, 'S', '1010203', NULL, '0103.1.103', 'PF9', 'U.9', 9), "
           "(3, 'E', '1010010', NULL, '1.101.06', 'PF2', 'E.1.01.06.01.001', 1), "
           "(4, 'S', '1010302', '201', '0101.1.101', 'PF3', 'U.3', 3)"));
    const CallResult r = call("pkUtilityCont", "fnInizializzazDL118", {body->sessionText(), L("?")});
    ok(r);
    // Three rows are classified: the revenue chapter and the two of unit 1010203. The classified
    // row and the one without a correspondence do not count.
    EXPECT_EQ(r.values.value(1), L("3"));
    // The row for item 301 wins over the one for any item of the same unit, so 0101.1.101 appears
    // and not 0103.1.103. Unit 1010302 keeps its 0103.1.103 although a correspondence offers
    // another value. Chapter 1300 stays null in UEB118 and retains its other two codes.
    EXPECT_EQ(rows(L("SELECT APP, CAP, UEB, UEB118, IDDESPFIN, CODESTESO FROM CFCAPITOLIPEG WHERE ESER = ? ORDER BY APP, CAP, UEB, CODCDR"), {year}),
              (QStringList{L("E|10|1010010|1.101.06|PF2|E.1.01.06.01.001"), L("S|1040|1010203|0101.1.101|PF1|U.1.03.01.02.001"),
                           L("S|1040|1010203|0101.1.101|PF1|U.1.03.01.02.001"), L("S|1040|1010302|0103.1.103|U1030102001|U.1.03.01.02.001"),
                           L("S|1300|1040202|<null>|U1030102999|U.1.03.01.02.999")}));
    // a second run finds nothing left to classify
    const CallResult again = call("pkUtilityCont", "fnInizializzazDL118", {body->sessionText(), L("?")});
    ok(again);
    // Chapter 1300 is still unclassified at this point, but without a correspondence it is not
    // counted, so the result is 0.
    EXPECT_EQ(again.values.value(1), L("0"));
}

} // namespace
