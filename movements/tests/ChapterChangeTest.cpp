// The change of chapter of a commitment or an assessment on a small body: the new chapter's figures
// in the overview, the chapter that is mandatory, the warning that only a caller in "MODIFICA" gets,
// and the move of the movement with its linked order in one call.

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgCambioCap.h"
#include "movements/tests/MovementHost.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QStackedWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::movements;
using Dialog = TFormDlgCambioCap;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// source and target chapter of each side, the movement to move and its linked order
struct SideData {
    // `side` doubles as the APP value in the SQL and as the argument of the dialog.
    const char* side;
    qint64 from, to, movement, order;
    // `key` is the primary key of `header` and also the column through which `orders` points back
    // to it; `orderKey` is the primary key of `orders`.
    const char *header, *key, *orders, *orderKey;
};
// The ids are fixed because some tests write them straight into their SQL, such as 9700002 for
// this target chapter and 9700004 for the revenue one.
const SideData kExpenditure { "S", 9700001, 9700002, 9700101, 9700201, "CFIMPEGNI", "IDIMP", "CFMANDATI", "IDMAND" };
const SideData kRevenue { "E", 9700003, 9700004, 9700103, 9700203, "CFACCERTAMENTI", "IDACC", "CFREVERSALI", "IDREV" };

// Fixture that builds, for each side, a source chapter with a movement and its order, and a target
// chapter with known figures. The tests drive the dialog through its static driver or set it up
// directly, then read the tables back.
class ChapterChangeTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        // The base class opens the body first, as everything below writes through its connection.
        MovementHost::SetUp();
        // assignments that hold chapters of the demo plan, so that the frame lists their centres
        cdr = sql().scalar(L("SELECT MIN(CODCDR) FROM CFCAPITOLIPEG")).toLongLong();
        // Source and target chapters get different assignments so that a move also changes the
        // movement's CODCDR. With only one assignment that check would prove nothing, hence the
        // assertion.
        otherCdr = sql().scalar(L("SELECT MAX(CODCDR) FROM CFCAPITOLIPEG")).toLongLong();
        ASSERT_NE(cdr, otherCdr) << "the demo body has two assignments";
        // The units E9701 and S9701 are the ones chapter() builds from the side and "9701".
        exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODVOCE) VALUES ('E9701', 'E', '3', '05', '0510', '011')"));
        exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODSER, CODINT, CODVOCE) VALUES ('S9701', 'S', '1', '01', '02', '03', '120')"));
        // the target chapters: allocation 500, increases 200, decreases 50, and 300 already on them
        for (const SideData& s : { kExpenditure, kRevenue }) {
            chapter(s.from, s.side, cdr, 1040, 0);
            // Amounts are stored in hundredths: 50000 is 500,00. The current allocation is 500 +
            // 200 - 50 = 650, and the 300 already used leaves 350 available.
            chapter(s.to, s.side, otherCdr, 1050, 50000);
            // This other movement, with the id of the main one plus 1000, uses 300,00 of the
            // target chapter; on the revenue side it is 9701103, which a later test updates.
            sql().exec(L("INSERT INTO %1 (%2, ESER, IDCAPITOLO, IMPINI) VALUES (?, 2026, ?, 30000)").arg(L(s.header), L(s.key)),
                { s.movement + 1000, s.to });
            sql().exec(L("INSERT INTO %1 (%2, ESER, IDCAPITOLO, IMPINI) VALUES (?, 2026, ?, 12000)").arg(L(s.header), L(s.key)),
                { s.movement, s.from });
            // The order starts on the same source chapter as its movement, so a move that left it
            // behind would show.
            sql().exec(L("INSERT INTO %1 (%2, ESER, %3, IDCAPITOLO, IMPINI) VALUES (?, 2026, ?, ?, 12000)").arg(L(s.orders), L(s.orderKey), L(s.key)),
                { s.order, s.movement, s.from });
        }
    }
    // The driver is static and its lambdas refer to locals of the test, so it must not outlive the
    // test.
    void TearDown() override
    {
        Dialog::SetDriver({});
        MovementHost::TearDown();
    }
    db::SqlRunner sql() { return db::SqlRunner(body->connection()); }
    void exec(const QString& q) { sql().exec(q); }
    // A zero `stanzini` also sets increases and decreases to zero; any other value gets 200,00 and
    // 50,00. The year is 2026 and the article 1, which the headings and look-ups of the tests rely
    // on.
    void chapter(qint64 id, const char* app, qint64 assignment, int cap, qint64 stanzini)
    {
        sql().exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CODCDR, CAP, ART, UEB, CODVOCE, STANZINI, VARAUM, VARDIM) "
                     "VALUES (?, 2026, ?, ?, ?, 1, ?, '120', ?, ?, ?)"),
            { id, L(app), assignment, cap, L(app) + L("9701"), stanzini, stanzini ? 20000 : 0, stanzini ? 5000 : 0 });
        // The demo body may already know this chapter number, so its description is added only
        // when there is none.
        if (!sql().exists(L("SELECT 1 FROM CFANAGRAFICACAPITOLI WHERE APP = ? AND CAP = ? AND ART = 1"), { L(app), cap }))
            sql().exec(L("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES (?, ?, 1, ?, ?)"),
                { L(app), cap, L(app) + QStringLiteral("%1001").arg(cap, 8, 10, QLatin1Char('0')), L("Capitolo %1").arg(cap) });
    }
    // Takes the lock on the movement for the body's session, as a caller in edit mode would hold
    // it. The tests that expect the move to succeed call this before opening the dialog.
    void holdLock(const SideData& s)
    {
        // The lock is taken against the row's current stamp, so this has to be read first.
        const QString stamp = sql().scalar(L("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(L(s.header), L(s.key)), { s.movement }).toString();
        // The runner is kept in a variable because TakeLock works on it and flush() must then be
        // called on the same one.
        db::SqlRunner r = sql();
        db::TakeLock(r, L(s.header), db::LockKey({ s.movement }), body->sessionCode(), stamp);
        r.flush();
    }
    // Table and key names are placed into the text, as they cannot be bound; only the id is a
    // parameter.
    qint64 chapterOf(const char* table, const char* key, qint64 id)
    {
        return sql().scalar(L("SELECT IDCAPITOLO FROM %1 WHERE %2 = ?").arg(L(table), L(key)), { id }).toLongLong();
    }

    qint64 cdr = 0, otherCdr = 0;
};

TEST_F(ChapterChangeTest, TheOverviewShowsTheChosenChaptersPositionAndEmptiesWithoutOne)
{
    for (const SideData& s : { kExpenditure, kRevenue }) {
        SCOPED_TRACE(s.side);
        // Built and set up directly instead of through ShowForm, so no driver is involved and the
        // dialog is never shown.
        Dialog d;
        d.Setup(QString::number(s.movement), L("MODIFICA"), L("2026"), L(s.side));
        // Page 0 belongs to revenue and page 1 to expenditure. The std::string makes this a
        // comparison of text, not of pointers.
        EXPECT_EQ(d.PCCastelletto->currentIndex(), s.side == std::string("E") ? 0 : 1);
        // isVisible would be false for every control of a dialog that is not shown; isVisibleTo
        // tells whether the panel would appear with it.
        EXPECT_EQ(d.PImpDest->isVisibleTo(&d), s.side == std::string("E"));
        EXPECT_FALSE(d.EdtCodGestImp->isEnabled());
        d.FramCapArt->PosizionaCapitolo(QString::number(s.to));
        // The rest of the round reads figures of this chapter, so it stops here if the frame did
        // not reach it.
        ASSERT_EQ(d.FramCapArt->IdCapitolo->GetText(), QString::number(s.to));
        const Dialog::Overview& o = d.SideOverview();
        EXPECT_EQ(o.stanziato->GetText(), L("500,00"));
        EXPECT_EQ(o.totale->GetText(), L("300,00"));
        // 500,00 + 200,00 - 50,00 = 650,00; less the 300,00 in use, this gives the 350,00 checked
        // next.
        EXPECT_EQ(o.attuale->GetText(), L("650,00"));
        EXPECT_EQ(o.disponibile->GetText(), L("350,00"));
        EXPECT_EQ(o.ueb->text(), L(s.side) + L("9701"));
        EXPECT_EQ(o.heading->text(), L("1050/1 - Capitolo 1050"));
        EXPECT_EQ(o.year->text(), L("2026"));
        EXPECT_TRUE(d.EdtCodGestImp->isEnabled());
        // Choosing a chapter must not raise a message; if one appears, its text is printed with
        // the failure.
        EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());

        // An empty id takes the chapter away, and the code edit must be emptied as well as
        // disabled, so that no code of the old chapter lingers.
        d.FramCapArt->PosizionaCapitolo(QString());
        EXPECT_TRUE(o.ueb->text().isEmpty());
        EXPECT_TRUE(o.disponibile->GetText().isEmpty());
        EXPECT_TRUE(o.stanziato->GetText().isEmpty());
        EXPECT_TRUE(d.EdtCodGestImp->GetText().isEmpty());
        EXPECT_FALSE(d.EdtCodGestImp->isEnabled());
    }
}

TEST_F(ChapterChangeTest, WithoutAChapterConfirmingIsRefusedAndTheDialogStaysOpen)
{
    // Starts at -1, so the 0 checked below proves that the driver ran and found the dialog without
    // a result.
    int result = -1;
    Dialog::SetDriver([&](Dialog& d) {
        d.BtnConfSpeseCalcClick();
        // Read between the two clicks: the refusal must leave the result at 0, and only the cancel
        // then closes the dialog with 2.
        result = d.result();
        d.BtnAnnSpeseCalcClick();
        return d.result();
    });
    EXPECT_EQ(Dialog::ShowForm(QString::number(kExpenditure.movement), L("MODIFICA"), L("2026"), L("S")), 2);
    EXPECT_EQ(result, 0) << "still open after the refusal";
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, L("Servizio Finanziario"));
    EXPECT_EQ(boxes.last().text, L("La scelta del capitolo è obbligatoria."));
    EXPECT_EQ(boxes.last().icon, IconError);
    EXPECT_EQ(chapterOf("CFIMPEGNI", "IDIMP", kExpenditure.movement), kExpenditure.from);
}

TEST_F(ChapterChangeTest, OnlyACallerInModifyModeIsWarnedAndOnYesTheMovementMovesWithItsOrder)
{
    // `boxes` is the number of warnings expected, and `answer` is what is given to them.
    struct Case {
        const char* mode;
        int answer;
        int boxes;
        bool moved;
    };
    // The order matters: the cases share one movement, and only the last moves it, so the first
    // two must leave it on the source chapter. In "RICERCA" there is no warning and no move
    // either; its answer is not used.
    const Case cases[] = {
        { "RICERCA", ResultYes, 0, false },
        { "MODIFICA", ResultNo, 1, false },
        { "MODIFICA", ResultYes, 1, true },
    };
    for (const SideData& s : { kExpenditure, kRevenue }) {
        holdLock(s);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.side) + " " + c.mode + " " + std::to_string(c.answer));
            // Cleared so that the count below belongs to this case alone.
            boxes.clear();
            // an answer is given only to the box that is asked
            if (c.boxes)
                boxes.push(c.answer);
            Dialog::SetDriver([&](Dialog& d) {
                d.FramCapArt->PosizionaCapitolo(QString::number(s.to));
                d.BtnConfSpeseCalcClick();
                // A refused confirmation leaves the result at 0, so anything but 1 is turned into
                // 2, as if the user had cancelled.
                return d.result() == 1 ? 1 : 2;
            });
            const int result = Dialog::ShowForm(QString::number(s.movement), L(c.mode), L("2026"), L(s.side));
            EXPECT_EQ(result, c.moved ? 1 : 2);
            ASSERT_EQ(boxes.count(), c.boxes) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
            if (c.boxes) {
                EXPECT_EQ(boxes.last().icon, IconWarning);
                EXPECT_EQ(boxes.last().buttons, BtnSi | BtnNo);
                EXPECT_TRUE(boxes.last().text.startsWith(L("La modifica del capitolo verrà applicata a tutti i movimenti collegati")));
            }
            // Movement and order are held to the same chapter, so a half-done move fails in either
            // direction.
            const qint64 expected = c.moved ? s.to : s.from;
            EXPECT_EQ(chapterOf(s.header, s.key, s.movement), expected);
            EXPECT_EQ(chapterOf(s.orders, s.orderKey, s.order), expected);
        }
        // Checked once after the cases, when the last has moved the movement: its assignment must
        // now be that of the target chapter.
        EXPECT_EQ(sql().scalar(L("SELECT CODCDR FROM %1 WHERE %2 = ?").arg(L(s.header), L(s.key)), { s.movement }).toLongLong(), otherCdr);
    }
}

TEST_F(ChapterChangeTest, ADestinationOfUseOfTheNewChapterIsChosenShownWithItsTotalsAndRecorded)
{
    // revenue chapter 1050 finances the expenditure target chapter for 500,00; 200,00 of an assessment destined
    exec(L("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (9700901, 'Opere pubbliche')"));
    exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (9700911, 9700004, 9700002, 9700901, 50000)"));
    // 9701103 is the assessment SetUp placed on the revenue target chapter; 20000 of it is the
    // 200,00 expected among the totals.
    exec(L("UPDATE CFACCERTAMENTI SET IMPDEST = 20000 WHERE IDACC = 9701103"));
    holdLock(kExpenditure);
    Dialog::SetDriver([&](Dialog& d) {
        // a chapter without destinations offers none
        d.FramCapArt->PosizionaCapitolo(QString::number(kExpenditure.from));
        EXPECT_FALSE(d.EdtDest->isEnabled());
        EXPECT_FALSE(d.EdtCapArtDest->isEnabled());
        d.FramCapArt->PosizionaCapitolo(QString::number(kExpenditure.to));
        EXPECT_TRUE(d.EdtDest->isEnabled());
        // The destination comes first because it narrows the revenue chapters to those financing
        // with it, here the single row inserted above.
        d.EdtDest->SetLookupValue(L("9700901"));
        EXPECT_EQ(d.VwFrmCfDestUsoCap->recordCount(), 1);
        d.EdtCapArtDest->SetLookupValue(L("9700911"));
        EXPECT_EQ(d.LDesCapArtDest->text(), L("Capitolo 1050"));
        QStringList tied;
        for (controls::TCVCurrencyEdit* e : d.CastellettoS.tied)
            tied << e->GetText();
        // The first figure is the 50000 of the destination of use, the second the 20000 destined
        // on the assessment; the others are zero because nothing else is tied to it.
        EXPECT_EQ(tied, (QStringList { L("500,00"), L("200,00"), L("0,00"), L("0,00"), L("0,00") }));
        // "Cancella" takes both away; another destination empties the revenue chapter
        d.BtnDelClick();
        EXPECT_TRUE(d.EdtDest->LookupValue().isEmpty());
        EXPECT_TRUE(d.EdtCapArtDest->LookupValue().isEmpty());
        EXPECT_TRUE(d.CastellettoS.tied.first()->GetText().isEmpty());
        // Both have to be chosen again after the clearing, in the same order.
        d.EdtDest->SetLookupValue(L("9700901"));
        d.EdtCapArtDest->SetLookupValue(L("9700911"));
        // The answer is queued before the click, since the warning is asked while the confirmation
        // runs.
        boxes.push(ResultYes);
        d.BtnConfSpeseCalcClick();
        return d.result() == 1 ? 1 : 2;
    });
    ASSERT_EQ(Dialog::ShowForm(QString::number(kExpenditure.movement), L("MODIFICA"), L("2026"), L("S")), 1)
        << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // The movement must hold the destination of use (9700911), not the destination (9700901).
    EXPECT_EQ(sql().scalar(L("SELECT IDDESTUSO FROM CFIMPEGNI WHERE IDIMP = ?"), { kExpenditure.movement }).toLongLong(), 9700911);
}

TEST_F(ChapterChangeTest, TheDestinedAmountIsOfferedOnlyForARevenueChapterWithDestinations)
{
    exec(L("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (9700901, 'Opere pubbliche')"));
    // This row makes 9700004, the revenue target, a chapter with destinations; the source 9700003
    // has none, so the amount stays disabled there.
    exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (9700911, 9700004, 9700002, 9700901, 50000)"));
    holdLock(kRevenue);
    Dialog::SetDriver([&](Dialog& d) {
        d.FramCapArt->PosizionaCapitolo(QString::number(kRevenue.from));
        EXPECT_FALSE(d.EdtImpDest->isEnabled());
        d.FramCapArt->PosizionaCapitolo(QString::number(kRevenue.to));
        EXPECT_TRUE(d.EdtImpDest->isEnabled());
        d.EdtImpDest->SetText(L("30,00"));
        boxes.push(ResultYes);
        d.BtnConfSpeseCalcClick();
        return d.result() == 1 ? 1 : 2;
    });
    ASSERT_EQ(Dialog::ShowForm(QString::number(kRevenue.movement), L("MODIFICA"), L("2026"), L("E")), 1)
        << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // The typed "30,00" is stored in hundredths, hence 3000.
    EXPECT_EQ(sql().scalar(L("SELECT IMPDEST FROM CFACCERTAMENTI WHERE IDACC = ?"), { kRevenue.movement }).toLongLong(), 3000);
}

} // namespace
