// The header variation dialog on a commitment and an assessment of a small body: the footer total of
// increases less decreases, the mandatory check with "Azzera", what each type enables, that a modify
// sends only act, date and object, the delete question, and the act held through a cancelled choice.

#include "values/Amount.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/FrmStornoImp.h"
#include "movements/tests/MovementHost.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include "core/controls/CVwwDBGrid.h"
#include "testing/DemoRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::movements;
using Form = TFormStornoImp;

namespace {

// Runs the variation dialog without a user: each test hands run() a function that receives the
// open form, presses its buttons through their handlers and checks its fields. What was stored is
// then read from the tables with value() and rows(). Variations that must already exist are
// inserted directly by variation(), before the dialog opens. The dialog works on the movements
// that SetUp opens in the calling modules, so these must stand on the right row first. Answers to
// message boxes are queued before the step that asks.
QString L(const char* s) { return QString::fromUtf8(s); }

using corvan::movements::testing::MovementHost;

constexpr qint64 Commitment = 9900001;
constexpr qint64 Assessment = 9900002;
// A second commitment, whose variations must stay out of the first one's footer.
constexpr qint64 OtherCommitment = 9900003;

// Prepares one assessment and two commitments of 1000,00 each, four usable variation types and two
// acts, on top of what the movement host sets up.
class HeaderVariationFormTest : public MovementHost {
protected:
    void SetUp() override
    {
        // The host comes first, because the rows below go into the body it prepares.
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        movement(S("CFIMPEGNI"), S("IDIMP"), Commitment, { { S("NUMIMP"), 1 }, { S("IMPINI"), qint64(100000) } });
        movement(S("CFIMPEGNI"), S("IDIMP"), OtherCommitment, { { S("NUMIMP"), 2 }, { S("IMPINI"), qint64(100000) } });
        movement(S("CFACCERTAMENTI"), S("IDACC"), Assessment, { { S("NUMACC"), 1 }, { S("IMPINI"), qint64(100000) } });
        // Types 11 and 12 are added as one decrease (D) and one increase (A). The tests also use
        // types 1 and 2, which count as increase and decrease in the footer.
        for (auto [id, kind] : { std::pair { 11, "D" }, { 12, "A" } })
            insert(S("CFTIPIVAR"), { { S("IDTIPOVAR"), id }, { S("DESTIPOVAR"), S("Tipo %1").arg(id) }, { S("FLTIPOVAR"), S(kind) } });
        // the calling forms stand on their movement in "MODIFICA"
        enterModifica(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), Commitment);
        enterModifica(S("pkGestEntrateAcc"), S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), Assessment);
        // Puts each query on its movement; the dialog is given only a kind, not an id.
        openOn(spese->CfImpegni, "IDIMP", Commitment);
        openOn(entrata->CfAccertamenti, "IDACC", Assessment);
        // acts of no centre, which the movement's centre does not hide
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI WHERE CODCDR IS NULL"));
        // Lowest and highest id, so two different acts as long as the body has at least two
        // without a centre.
        otherAct = value(S("SELECT MAX(IDATTO) FROM CFATTI WHERE CODCDR IS NULL"));
    }
    void TearDown() override
    {
        // The drivers are static and refer to variables of the test, so they are removed before
        // the host is taken down.
        Form::SetDriver({});
        TFormDlgAtti::SetDriver({});
        MovementHost::TearDown();
    }
    // Inserts a header variation without the dialog. The amount is in cents and carries no sign:
    // whether it adds or subtracts follows from the type.
    void variation(const char* table, const char* key, qint64 movementId, int type, qint64 amount)
    {
        // The two tables hold the same facts under different column names, so the table decides
        // the names of movement, amount and date. QByteArray makes this a comparison of text, not
        // of pointers.
        const bool assessment = QByteArray(table) == "CFVARACCTESTATA";
        insert(S(table), { { S(key), ++lastId }, { assessment ? S("IDACC") : S("IDIMP"), movementId }, { S("IDTIPOVAR"), type },
                             { assessment ? S("IMPVAR") : S("IMPSTORNO"), amount }, { assessment ? S("DTAVAR") : S("DTASTORNO"), S("2026-03-01") } });
    }
    // Runs the dialog of a kind through `drive`.
    void run(int kind, std::function<void(Form&)> drive)
    {
        // The driver refers to the caller's function and is meant for the ShowForm call below; the
        // next run replaces it. A failed ASSERT inside that function only leaves the function, and
        // the rest of the test still runs.
        Form::SetDriver([&](Form& f) {
            drive(f);
            return 0;
        });
        Form::ShowForm(kind);
    }
    // Counts the whole table, whatever the movement, so the tests compare with a count taken
    // before or rely on having inserted the only row.
    int rows(const char* table) { return value(S("SELECT COUNT(*) FROM %1").arg(S(table))).toInt(); }

    QString otherAct;
    // Raised before use, so the first variation gets 9910001.
    qint64 lastId = 9910000;
};

TEST_F(HeaderVariationFormTest, TheFooterIsTheIncreasesLessTheDecreasesOfTheMovement)
{
    // First without variations: the footer shows a formatted zero, not an empty text.
    run(Form::Impegno, [&](Form& f) {
        EXPECT_EQ(f.Totale(), FormatCurrency(Amount()));
        EXPECT_FALSE(f.BtnUpd->isEnabled()) << "nothing to modify";
        EXPECT_TRUE(f.DBGridS->isVisibleTo(&f));
        EXPECT_FALSE(f.EdtImpDest->isVisibleTo(&f));
    });
    variation("CFSTORNIIMPTESTATA", "IDSTORNOIMPTEST", Commitment, 1, 30000);
    variation("CFSTORNIIMPTESTATA", "IDSTORNOIMPTEST", Commitment, 2, 5050);
    variation("CFSTORNIIMPTESTATA", "IDSTORNOIMPTEST", Commitment, 12, 2000);
    variation("CFSTORNIIMPTESTATA", "IDSTORNOIMPTEST", OtherCommitment, 1, 99900); // another commitment's
    // A variation of the assessment, which must not reach the commitment's footer either.
    variation("CFVARACCTESTATA", "IDVARACCTEST", Assessment, 2, 1000);
    run(Form::Impegno, [&](Form& f) {
        // 300,00 - 50,50 + 20,00 = 269,50. The 999,00 of the other commitment and the assessment's
        // 10,00 are left out.
        EXPECT_EQ(f.Totale(), FormatCurrency(Amount::fromCents(26950)));
        EXPECT_TRUE(f.BtnUpd->isEnabled());
    });
    run(Form::Accertamento, [&](Form& f) {
        // A single decrease of 10,00 makes the total negative.
        EXPECT_EQ(f.Totale(), FormatCurrency(Amount::fromCents(-1000)));
        EXPECT_TRUE(f.DBGridE->isVisibleTo(&f));
        EXPECT_EQ(f.ChkAzzeraMov->text(), L("Azzera Accertamento"));
    });
}

TEST_F(HeaderVariationFormTest, AzzeraLetsAnEmptyAmountPassButAZeroAmountNeedsIt)
{
    struct Case {
        const char* name;
        const char* type;
        const char* amount;
        bool zero;
        bool accepted;
    };
    // The order matters: the first case must find the commitment still at its initial 1000,00,
    // before the third one adds 15,50.
    const Case cases[] = {
        { "Azzera with an empty amount", "2", "", true, true },
        { "amount 0 without Azzera", "2", "0", false, false },
        { "a positive amount", "1", "15,50", false, true },
        { "no type", "", "15,50", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = rows("CFSTORNIIMPTESTATA");
        boxes.clear();
        run(Form::Impegno, [&](Form& f) {
            f.btnInsClick();
            // A new variation starts with act 0. The accepted cases leave it so, which shows that
            // the act is not mandatory.
            EXPECT_EQ(f.EdtIdAtto->GetText(), L("0"));
            f.EdtTipoVar->SetLookupValue(L(c.type));
            f.EdtImpStorno->SetText(L(c.amount));
            if (c.zero) {
                // The type has to be set before this, as a disabled check box ignores click() and
                // not every type enables it.
                f.ChkAzzeraMov->click();
                EXPECT_FALSE(f.EdtImpStorno->isEnabled());
            }
            EXPECT_EQ(f.BtnConfermaClick(), c.accepted) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
            // A refused confirmation leaves the dialog inserting, so the clerk can correct the
            // fields; an accepted one goes back to searching.
            EXPECT_EQ(f.Mode(), c.accepted ? L("RICERCA") : L("INSERIMENTO"));
        });
        EXPECT_EQ(rows("CFSTORNIIMPTESTATA"), before + (c.accepted ? 1 : 0));
        if (!c.accepted) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, L("Dati obbligatori non inseriti o errati."));
            // The caption ends with a space, which is part of the text compared.
            EXPECT_EQ(boxes.last().caption, L("Variazione di testata "));
            EXPECT_EQ(boxes.last().icon, IconInfo);
        }
    }
    // "Azzera" recorded the decrease of all that was free
    EXPECT_EQ(value(L("SELECT IMPSTORNO FROM CFSTORNIIMPTESTATA WHERE FLAZZERA = 'S'")), L("100000"));
}

TEST_F(HeaderVariationFormTest, EachTypeEnablesItsOwnFields)
{
    struct Case {
        const char* type;
        bool zero, year, fund;
    };
    // The types that enable the year come first, so that a year is already filled in when type 2
    // disables the field.
    const Case cases[] = {
        { "11", true, true, true },
        { "12", false, true, false },
        { "2", true, false, false },
        { "1", false, false, false },
    };
    for (int kind : { Form::Impegno, Form::Accertamento })
        run(kind, [&](Form& f) {
            f.btnInsClick();
            for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(kind) + " type " + c.type);
                f.EdtTipoVar->SetLookupValue(L(c.type));
                EXPECT_EQ(f.ChkAzzeraMov->isEnabled(), c.zero);
                EXPECT_EQ(f.EdtEserDest->isEnabled(), c.year);
                // Type 11 enables this box on commitments only; on assessments it is not even
                // visible.
                EXPECT_EQ(f.ChkCopFPV->isEnabled(), c.fund && kind == Form::Impegno);
                EXPECT_EQ(f.ChkCopFPV->isVisibleTo(&f), kind == Form::Impegno);
                // The year typed under type 12 must be gone once type 2 is chosen, so that no
                // hidden value is left in a disabled field.
                if (c.year)
                    f.EdtEserDest->SetText(L("2027"));
                else
                    EXPECT_TRUE(f.EdtEserDest->GetText().isEmpty()) << "emptied when not enabled";
            }
        });
}

TEST_F(HeaderVariationFormTest, AModifySendsOnlyActDateAndObjectAndADeleteAsksFirst)
{
    variation("CFVARACCTESTATA", "IDVARACCTEST", Assessment, 1, 30000);
    run(Form::Accertamento, [&](Form& f) {
        f.BtnUpdClick();
        EXPECT_EQ(f.Mode(), L("MODIFICA"));
        // Type and amount are fixed once the variation is stored; the confirmation below must
        // succeed without them.
        EXPECT_FALSE(f.EdtTipoVar->isEnabled());
        EXPECT_FALSE(f.EdtImpStorno->isEnabled());
        EXPECT_TRUE(f.BtnDel->isEnabled());
        f.EdtIdAtto->SetText(act);
        f.MOggetto->SetMLText(L("Oggetto corretto"));
        f.EdtDataStorno->SetText(L("02/03/2026"));
        ASSERT_TRUE(f.BtnConfermaClick()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    });
    // The queries need no condition, because the table holds just the one variation inserted
    // above.
    EXPECT_EQ(value(L("SELECT IDATTO FROM CFVARACCTESTATA")), act);
    EXPECT_EQ(value(L("SELECT OGGETTO FROM CFVARACCTESTATA")), L("Oggetto corretto"));
    // Typed with the day first, stored as year, month and day.
    EXPECT_EQ(value(L("SELECT DTAVAR FROM CFVARACCTESTATA")), L("2026-03-02"));
    // Still the 300,00 inserted at the start: the modification did not touch the amount.
    EXPECT_EQ(value(L("SELECT IMPVAR FROM CFVARACCTESTATA")), L("30000"));

    // No comes first, since its check needs the row that Yes then removes.
    for (int answer : { ResultNo, ResultYes }) {
        boxes.clear();
        boxes.push(answer);
        run(Form::Accertamento, [&](Form& f) {
            f.BtnUpdClick();
            f.BtnDelClick();
            // Both answers lead back to searching; only the row count tells them apart.
            EXPECT_EQ(f.Mode(), L("RICERCA"));
        });
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L("Sei sicuro di voler cancellare?"));
        EXPECT_EQ(boxes.last().icon, IconDel);
        EXPECT_EQ(rows("CFVARACCTESTATA"), answer == ResultYes ? 0 : 1);
    }
}

// The act finder shows its dates whole and gives its subjects the room the other columns leave.
TEST_F(HeaderVariationFormTest, TheActFinderShowsItsDatesWholeAndItsSubjectsInTheRoomLeft)
{
    run(Form::Impegno, [&](Form& f) {
        f.btnInsClick();
        // Declared outside the finder's driver, because the widths are measured while the finder
        // is open and checked after it has closed.
        int dateWidth = 0, dateNeeds = 0, subjectWidth = 0, used = 0, room = 0;
        TFormDlgAtti::SetDriver([&](TFormDlgAtti& d) {
            // Column widths are settled only once the window is shown and its pending events are
            // handled, so both steps precede the measuring.
            d.show();
            QApplication::processEvents();
            controls::TCVwwDBGrid* g = d.DBGrid;
            dateWidth = g->columnWidth(2);
            // The width a full date needs in the grid's own font, so the check does not depend on
            // the font installed.
            dateNeeds = g->fontMetrics().horizontalAdvance(L("00/00/0000"));
            subjectWidth = g->columnWidth(3);
            for (int c = 0; c < g->model()->columnCount(); ++c)
                used += g->columnWidth(c);
            room = g->viewport()->width();
            return int(QDialog::Rejected);
        });
        f.LKAttoClick();
        EXPECT_GE(dateWidth, dateNeeds) << "the date is not cut";
        // Two pixels of tolerance between the sum of the columns and the visible width.
        EXPECT_GE(used, room - 2) << "the columns fill the grid";
        EXPECT_GT(subjectWidth, dateWidth * 2) << "the subject has the room left";
    });
}

TEST_F(HeaderVariationFormTest, ACancelledActChoiceKeepsTheActHeldWithItsTextAndObject)
{
    run(Form::Impegno, [&](Form& f) {
        f.btnInsClick();
        // Setting the id also brings in the act's text and object, which are noted next for
        // comparison.
        f.EdtIdAtto->SetText(act);
        const QString text = f.MAtto->toPlainText(), object = f.MOggetto->GetMLText();
        // Without a text, the comparison after the cancelled choice would prove nothing.
        ASSERT_FALSE(text.isEmpty());
        QString filter;
        TFormDlgAtti::SetDriver([&](TFormDlgAtti&) {
            // Read while the finder is open, as the filter is there only for that time.
            filter = dm->CfAtti->filterSql();
            // the clerk browses to another act and cancels
            dm->CfAtti->locate(L("IDATTO"), otherAct.toLongLong());
            return int(QDialog::Rejected);
        });
        f.LKAttoClick();
        // The filter admits acts of the movement's centre and acts of none; both acts used here
        // are of the second sort.
        EXPECT_TRUE(filter.contains(L("NUMCDR = %1 OR NUMCDR IS NULL").arg(numCdr))) << filter.toStdString();
        EXPECT_EQ(f.EdtIdAtto->GetText(), act);
        EXPECT_EQ(f.MAtto->toPlainText(), text);
        EXPECT_EQ(f.MOggetto->GetMLText(), object);
        // The finder works on the query the module shares with other users, so a filter left
        // behind would hide acts from them.
        EXPECT_TRUE(dm->CfAtti->filterSql().isEmpty()) << "the shared query gets its filter back";

        // The same move to the other act, now accepted: this shows that the first result came from
        // cancelling and not from a choice that has no effect.
        TFormDlgAtti::SetDriver([&](TFormDlgAtti&) {
            dm->CfAtti->locate(L("IDATTO"), otherAct.toLongLong());
            return int(QDialog::Accepted);
        });
        f.LKAttoClick();
        EXPECT_EQ(f.EdtIdAtto->GetText(), otherAct);
        EXPECT_NE(f.MAtto->toPlainText(), text);
    });
}

} // namespace
