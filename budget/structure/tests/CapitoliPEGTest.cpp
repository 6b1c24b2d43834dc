// The chapters form: the plan state of a year, modes and rights, the reservation and the save of a
// chapter under its lock, deletion and abandonment, the trees and the flat list with its filter.

#include "CapitoliPEGFixture.h"

#include "budget/structure/PegTreeImages.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/table/FrmLookUp.h"

#include "testing/DemoRows.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace corvan;
using namespace corvan::budget;
using corvan::budget::testing::CapitoliPEGTest;

namespace {

// --- plan state and the flat list's condition, without a form ------------------------------------

TEST(PegPlanStateTest, TheApprovedYearAndTheConfirmationDatesDecideTheState)
{
    // With 2023 approved, 2024 is the next year and reads DTACONFPEGPREV, while 2026 is two years
    // past that and reads DTACONFPEGPLUR2; a date under the wrong name changes nothing. Two blanks
    // count as no date. ULTIMOESERAPERTO 2022 is not above 2023 and so approves even 2025, whereas
    // 2024 does not.
    const struct {
        int year;
        QHash<QString, QString> options;
        const char* title;
    } cases[] = {
        {2023, {{QStringLiteral("ANNOAPPBIL"), QStringLiteral("2023")}}, "approvato"},
        {2022, {{QStringLiteral("ANNOAPPBIL"), QStringLiteral("2023")}}, "approvato"},
        {2024, {{QStringLiteral("ANNOAPPBIL"), QStringLiteral("2023")}, {QStringLiteral("DTACONFPEGPREV"), QStringLiteral("15/01/2024")}}, "confermato"},
        {2024, {{QStringLiteral("ANNOAPPBIL"), QStringLiteral("2023")}, {QStringLiteral("DTACONFPEGPREV"), QStringLiteral("  ")}}, "in predisposizione"},
        {2024, {{QStringLiteral("ANNOAPPBIL"), QStringLiteral("2023")}, {QStringLiteral("DTACONFPEGPLUR2"), QStringLiteral("15/01/2024")}}, "in predisposizione"},
        // the years after the next one read the confirmation of their distance from it
        {2026, {{QStringLiteral("ANNOAPPBIL"), QStringLiteral("2023")}, {QStringLiteral("DTACONFPEGPLUR2"), QStringLiteral("15/01/2024")}}, "confermato"},
        {2026, {{QStringLiteral("ANNOAPPBIL"), QStringLiteral("2023")}, {QStringLiteral("DTACONFPEGPREV"), QStringLiteral("15/01/2024")}}, "in predisposizione"},
        // a closed year not above the approved one approves every plan
        {2025, {{QStringLiteral("ANNOAPPBIL"), QStringLiteral("2023")}, {QStringLiteral("ULTIMOESERAPERTO"), QStringLiteral("2022")}}, "approvato"},
        {2025, {{QStringLiteral("ANNOAPPBIL"), QStringLiteral("2023")}, {QStringLiteral("ULTIMOESERAPERTO"), QStringLiteral("2024")}}, "in predisposizione"},
        {2024, {}, "in predisposizione"},
    };
    for (const auto& c : cases) {
        // The options reach the function through this callback alone, so the rules are tried
        // without a database; a missing option comes back as a null string.
        const PegPlanState s = ReadPegPlanState(c.year, [&](const QString& name) {
            return c.options.contains(name) ? c.options.value(name) : QString();
        });
        EXPECT_STREQ(s.title(), c.title) << c.year << " " << QStringList(c.options.keys()).join(QLatin1Char(',')).toStdString();
        // The two flags exclude each other: an approved year is not reported as confirmed too,
        // even if its dates are there.
        EXPECT_FALSE(s.approved && s.confirmed);
    }
}

TEST(ChapterListConditionTest, NumberArticleSideAndFundFlagsJoinAsTheListNeedsThem)
{
    // The text is compared exactly, blanks included. The side reads APP='S' after a number but APP
    // = 'S' alone, and each fund flag ends with a blank, which gives two blanks before the next
    // AND. An article without a number adds nothing, so "7" alone yields an empty condition.
    const struct {
        const char *cap, *art, *side;
        bool fund, covered;
        const char* condition;
    } cases[] = {
        {"12", "1", "'S'", false, false, "CAP = 12 AND ART = 1 AND APP='S'"},
        {"12", "1", "'S'", true, false, "CAP = 12 AND ART = 1 AND APP='S' AND FLFONDOPLUR = 'S' "},
        {"12", "", "", false, false, "CAP = 12"},
        {"12", "", "'E'", false, true, "CAP = 12 AND APP='E' AND FlCOPFPlUR = 'S' "},
        {"", "", "", true, false, "FLFONDOPLUR = 'S' "},
        {"", "", "'S'", false, false, "APP = 'S'"},
        {"", "7", "", false, false, ""},
        {"", "", "", true, true, "FLFONDOPLUR = 'S'  AND FlCOPFPlUR = 'S' "},
        // whatever is not a digit never reaches the text
        {"12;", "1'", "", false, false, "CAP = 12 AND ART = 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChapterListCondition(QString::fromLatin1(c.cap), QString::fromLatin1(c.art), QString::fromLatin1(c.side), c.fund, c.covered),
                  QString::fromLatin1(c.condition))
            << c.cap << "/" << c.art << " " << c.side;
}

// --- the form ------------------------------------------------------------------------------------

TEST_F(CapitoliPEGTest, ThePlanStateOfTheYearOpensOnlyItsAmountAndApprovalTakesTheSpecialRight)
{
    // Approving the current year makes its plan approved; approving the year before makes the
    // current year the next one, whose state hangs on DTACONFPEGPREV.
    const QString y = QString::number(year), before = QString::number(year - 1);
    // Each form is opened with "111111"; approval turns the sixth digit to 0 and the other two
    // states leave it alone. An approved plan still lets Modifica start, but with all three
    // amounts closed.
    const struct {
        QList<std::pair<const char*, QString>> options;
        const char* title;
        bool proposed, appropriated, cash;
        const char* rights;
    } cases[] = {
        {{{"ANNOAPPBIL", y}}, "approvato", false, false, false, "111110"},
        {{{"ANNOAPPBIL", before}, {"DTACONFPEGPREV", QStringLiteral("10/01/") + y}}, "confermato", false, true, true, "111111"},
        {{{"ANNOAPPBIL", before}}, "in predisposizione", true, false, true, "111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Before open(), because the form works out the state when it chooses its year.
        for (const auto& [name, v] : c.options)
            setOption(QString::fromLatin1(name), v);
        TFormCapitoliPEG* f = open();
        EXPECT_EQ(f->LTitle->text(), QString::fromLatin1(c.title));
        EXPECT_EQ(f->Rights(), QString::fromLatin1(c.rights));
        ASSERT_TRUE(selectChapter(f->DBTreeCDR, QString::fromLatin1(kChapter12)));
        // In RICERCA the amounts are closed whatever the state, so what is open after Modifica
        // comes from the state alone.
        for (auto* e : {f->EdtImpPro, f->EdtImpSta, f->EdtImpCassa})
            EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString() << " in RICERCA";
        ASSERT_TRUE(f->Modifica());
        EXPECT_EQ(f->EdtImpPro->isEnabled(), c.proposed);
        EXPECT_EQ(f->EdtImpSta->isEnabled(), c.appropriated);
        EXPECT_EQ(f->EdtImpCassa->isEnabled(), c.cash);
        // The answer has to be queued before the call that raises the question.
        boxes.push(ResultYes);
        ASSERT_TRUE(f->Abbandona());
        form.reset();
        // A DTACONFPEGPREV left over from the second case would make the third one "confermato"
        // too.
        for (const auto& [name, v] : c.options)
            setOption(QString::fromLatin1(name), QString());
    }
}

TEST_F(CapitoliPEGTest, TheMenuRightsDecideTheCommands)
{
    // In these strings the second digit is the insert right and the third the modify right.
    // "11011" can insert but not modify; "10100" has the modify right without the insert one, so
    // changing and duplicating stay closed.
    const struct {
        const char* rights; // null: the menu has no leaf for the form
        bool lookup, insert, modify;
    } cases[] = {
        {"11111", true, true, true},
        // changing and duplicating need both the insert and the modify right
        {"11011", true, true, false},
        {"10100", true, false, false},
        {"10000", true, false, false},
        {nullptr, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights ? c.rights : "no leaf");
        TFormCapitoliPEG* f = open(c.rights ? QString::fromLatin1(c.rights) : QString());
        // With a chapter shown, a closed BtnModifica or BtnDuplica is due to the rights and not to
        // having nothing to change.
        ASSERT_TRUE(selectChapter(f->DBTreeCDR, QString::fromLatin1(kChapter12)));
        EXPECT_EQ(f->BtnLookUp->isEnabled(), c.lookup);
        EXPECT_EQ(f->BtnInserimento->isEnabled(), c.insert);
        EXPECT_EQ(f->BtnModifica->isEnabled(), c.modify);
        EXPECT_EQ(f->BtnDuplica->isEnabled(), c.modify);
        // Closed here even with every right: deleting waits for MODIFICA.
        EXPECT_FALSE(f->BtnCancella->isEnabled());
        // Called where the button is closed too, since the method itself must refuse and leave the
        // mode at RICERCA.
        EXPECT_EQ(f->Inserimento(), c.insert);
        EXPECT_EQ(f->Mode(), c.insert ? QStringLiteral("INSERIMENTO") : QStringLiteral("RICERCA"));
        // Without an insertion there is no question, and a queued answer would be left for a later
        // box.
        if (c.insert) {
            boxes.push(ResultYes);
            f->Abbandona();
        }
        form.reset();
    }
}

TEST_F(CapitoliPEGTest, AReservedChapterIsSavedShownInTheTreesAndHeldFromOtherSessionsMeanwhile)
{
    TFormCapitoliPEG* f = open();
    ASSERT_TRUE(f->Inserimento());
    // The id is given when the insertion starts, before any row exists in CFCAPITOLIPEG; the lock
    // counted below is on that id.
    const QString id = f->ChapterId();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_FALSE(f->PPEG->isHidden());
    EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(year));
    // the pages of what hangs on a chapter wait for it to exist
    EXPECT_FALSE(f->PagePeg->isTabVisible(f->PagePeg->indexOf(f->TSInfo)));
    EXPECT_EQ(locksOn(id), 1);

    // The side goes first, because changing it empties the number, unit and item typed before.
    // OnChange is emitted by hand to run the form's handler.
    f->RGApp->SetValue(QStringLiteral("S"));
    emit f->RGApp->OnChange();
    EXPECT_FALSE(f->CBFunzReg->isHidden());
    EXPECT_FALSE(f->CBFcom->isHidden());
    type(f->EdtCapitolo, QStringLiteral("12"));
    type(f->EdtArticolo, QStringLiteral("3"));
    // Unit before item: the item has to belong to the unit, and 301 goes with 1010203.
    type(f->EdtUEB, QStringLiteral("1010203"));
    type(f->EdtCodVE, QStringLiteral("301"));
    type(f->EdtCodCDR, QStringLiteral("1"));
    type(f->EdtCodResp, QStringLiteral("0001"));
    // Typed with a decimal comma and stored in cents: 1500,50 becomes the 150050 expected below.
    f->EdtImpPro->SetText(QStringLiteral("1500,50"));
    f->CBRilIVA->setChecked(true);
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();

    EXPECT_EQ(f->Mode(), QStringLiteral("RICERCA"));
    // The columns are joined into one text, so a single comparison covers the whole row.
    EXPECT_EQ(value(QStringLiteral("SELECT APP || ' ' || CAP || '/' || ART || ' ' || UEB || ' ' || CODVOCE || ' ' || PROPOSTA || ' ' || FLRILIVA "
                                   "FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"),
                    {id.toLongLong()}),
              QStringLiteral("S 12/3 1010203 301 150050 S"));
    // The form takes centre and manager apart, 1 and 0001, while the row keeps the one code of
    // their assignment.
    EXPECT_EQ(value(QStringLiteral("SELECT CODCDR FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id.toLongLong()}), assignment(1, "0001"));
    EXPECT_EQ(locksOn(id), 0);
    // Finding the node also makes it current, which is why the form shows this chapter in the next
    // check.
    EXPECT_TRUE(selectChapter(f->DBTreeCDR, id)) << "the centres tree shows the new chapter";
    EXPECT_EQ(f->ChapterId(), id);
    // The description comes from register row 12/3, not from anything typed.
    EXPECT_EQ(f->EdtDesArt->GetCaption(), QStringLiteral("Spese per mostre"));

    // while this session changes it, nobody else can
    ASSERT_TRUE(f->Modifica());
    // Refused although the other session offers the current stamp, so it is the lock of Modifica
    // that keeps it out.
    EXPECT_FALSE(otherSessionLocks(id));
    f->EdtImpPro->SetText(QStringLiteral("1600,00"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT PROPOSTA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id.toLongLong()}), QStringLiteral("160000"));
    // Last on purpose: once granted, the lock stays with the other session.
    EXPECT_TRUE(otherSessionLocks(id));
}

TEST_F(CapitoliPEGTest, AbandoningOrClosingAnInsertionDropsTheReservation)
{
    // Both ways out ask the same question and must end alike, so one body serves both.
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "Abbandona");
        TFormCapitoliPEG* f = open();
        ASSERT_TRUE(f->Inserimento());
        const QString id = f->ChapterId();
        ASSERT_EQ(locksOn(id), 1);
        // a No keeps the insertion
        boxes.push(ResultNo);
        if (closing)
            f->close();
        else
            f->Abbandona();
        // After a No the close is refused as well: the form stays in the insertion with its lock.
        EXPECT_EQ(f->Mode(), QStringLiteral("INSERIMENTO"));
        EXPECT_EQ(locksOn(id), 1);
        boxes.push(ResultYes);
        if (closing) {
            f->close();
            EXPECT_TRUE(f->isHidden());
        } else {
            ASSERT_TRUE(f->Abbandona());
            EXPECT_EQ(f->Mode(), QStringLiteral("RICERCA"));
        }
        EXPECT_EQ(boxes.last().text, QStringLiteral("Sicuro di voler abbandonare?"));
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Capitoli Peg"));
        EXPECT_EQ(locksOn(id), 0);
        // The reservation was a lock and an id, never a row, so nothing is left behind in the
        // table.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id.toLongLong()}), QStringLiteral("0"));
        form.reset();
    }
}

TEST_F(CapitoliPEGTest, AMissingUnitOrARefusedSaveKeepsModeLockAndWhatWasTyped)
{
    TFormCapitoliPEG* f = open();
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, QString::fromLatin1(kChapter12)));
    ASSERT_TRUE(f->Modifica());
    // The stamp is part of the text compared, so even a save that wrote the same values back would
    // show if it renewed TMSLOCK.
    const QString stored = QStringLiteral("SELECT UEB || ' ' || CODVOCE || ' ' || PROPOSTA || ' ' || TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9001");
    const QString before = value(stored);
    // Changed before the refusals, to show later that a failed Conferma does not reload the
    // chapter over what was typed.
    f->EdtImpPro->SetText(QStringLiteral("777,00"));

    type(f->EdtUEB, QString());
    EXPECT_FALSE(f->Conferma());
    // The message names the edit by its object name.
    EXPECT_EQ(lastText(), QStringLiteral("Campi obbligatori non inseriti o errati : EdtUEB"));
    EXPECT_EQ(boxes.last().buttons, BtnOk | BtnDettagli);
    EXPECT_EQ(f->Mode(), QStringLiteral("MODIFICA"));
    EXPECT_EQ(f->EdtImpPro->GetText(), QStringLiteral("777,00"));
    // The refused save has not let go of the lock, so the clerk can correct and try again.
    EXPECT_FALSE(otherSessionLocks(QString::fromLatin1(kChapter12)));

    // the server refuses an item that is not of the unit: nothing is stored, the form stays as typed
    type(f->EdtUEB, QStringLiteral("1010203"));
    // The unit is valid again, so the form's own check no longer stops the save and the item 201
    // gets as far as the server.
    type(f->EdtCodVE, QStringLiteral("201"));
    // Counted first, since lastText() alone could still be the message of the earlier refusal.
    const int shown = boxes.count();
    EXPECT_FALSE(f->Conferma());
    EXPECT_GT(boxes.count(), shown);
    EXPECT_TRUE(lastText().contains(QStringLiteral("201"))) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), QStringLiteral("MODIFICA"));
    EXPECT_EQ(f->EdtCodVE->GetText(), QStringLiteral("201"));
    EXPECT_EQ(f->EdtImpPro->GetText(), QStringLiteral("777,00"));
    EXPECT_EQ(value(stored), before);
    EXPECT_FALSE(otherSessionLocks(QString::fromLatin1(kChapter12)));

    // in RICERCA Conferma saves nothing
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Abbandona());
    // Nothing is being edited now, so Conferma returns false, and the row with its stamp is as it
    // was at the start.
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(value(stored), before);
}

TEST_F(CapitoliPEGTest, DeletingTheOnlyChapterShownStartsAnInsertionWithANewReservation)
{
    TFormCapitoliPEG* f = open();
    // Page 6 holds the flat list, whose current row decides the chapter shown.
    f->PCPeg->setCurrentIndex(6);
    type(f->EdtCapLkp, QStringLiteral("31"));
    // The deletion must empty the list for the insertion to follow, so the test first makes sure
    // that 9005 is alone in it.
    ASSERT_EQ(listed(), QStringList{QStringLiteral("9005")});
    ASSERT_FALSE(f->PPEG->isHidden());
    ASSERT_EQ(f->ChapterId(), QStringLiteral("9005"));
    // BtnCancella opens only once the chapter is being changed, and so is locked by this session.
    ASSERT_TRUE(f->Modifica());
    EXPECT_TRUE(f->BtnCancella->isEnabled());
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Cancella());
    EXPECT_EQ(boxes.last().text, QStringLiteral("Confermi la cancellazione ?"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9005")), QStringLiteral("0"));
    // The filter 31 matches nothing any more, so the form goes on to an insertion instead of
    // another chapter.
    EXPECT_EQ(f->Mode(), QStringLiteral("INSERIMENTO"));
    EXPECT_NE(f->ChapterId(), QStringLiteral("9005"));
    // The insertion has a reservation of its own, on an id other than the deleted one.
    EXPECT_EQ(locksOn(f->ChapterId()), 1);
    EXPECT_TRUE(f->EdtCapitolo->GetText().isEmpty());
}

TEST_F(CapitoliPEGTest, TheFlatListFindsChaptersByNumberSideAndFund)
{
    TFormCapitoliPEG* f = open();
    f->PCPeg->setCurrentIndex(6);
    // The side is the index in RgEntrSpesa: 0 both, 1 revenue, 2 expenditure. Number 12 on both
    // sides lists revenue 9003 before 9001 and 9002. The last case asks for a 12 that is itself
    // the fund; the fund is number 30, so the list is empty.
    const struct {
        const char *cap, *art;
        int side; // Entrambe, Entrata, Spesa
        bool fund, covered;
        QStringList ids;
    } cases[] = {
        {"12", "1", 2, false, false, {QStringLiteral("9001")}},
        {"12", "1", 1, false, false, {QStringLiteral("9003")}},
        {"12", "", 0, false, false, {QStringLiteral("9003"), QStringLiteral("9001"), QStringLiteral("9002")}},
        {"", "", 0, true, false, {QStringLiteral("9004")}},
        {"", "", 2, false, true, {QStringLiteral("9005")}},
        {"12", "", 2, true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cap) + "/" + c.art);
        f->CBFiltroFPV->setChecked(c.fund);
        f->CBFiltroCopFPV->setChecked(c.covered);
        f->RgEntrSpesa->SetItemIndex(c.side);
        type(f->EdtArtLkp, QString::fromLatin1(c.art));
        type(f->EdtCapLkp, QString::fromLatin1(c.cap));
        // setChecked does not emit clicked, so the signal is sent by hand; it makes the form apply
        // the flags even where both edits are empty.
        emit f->CBFiltroFPV->clicked(c.fund);
        EXPECT_EQ(listed(), c.ids);
        // An empty list has no chapter to show, so the panel goes; otherwise the first row is the
        // one shown.
        EXPECT_EQ(f->PPEG->isHidden(), c.ids.isEmpty());
        if (!c.ids.isEmpty())
            EXPECT_EQ(f->ChapterId(), c.ids.first());
    }
    f->CBFiltroFPV->setChecked(false);
    f->CBFiltroCopFPV->setChecked(false);
    f->RgEntrSpesa->SetItemIndex(2);
    type(f->EdtArtLkp, QStringLiteral("1"));
    type(f->EdtCapLkp, QStringLiteral("12"));
    // Index 2 becomes the side 'S', and the text is the one ChapterListCondition builds for 12, 1
    // and 'S'.
    EXPECT_EQ(f->ChapterFilter(), QStringLiteral("CAP = 12 AND ART = 1 AND APP='S'"));

    // another page clears the number and goes back to the first chapter of the year
    f->PCPeg->setCurrentIndex(3);
    EXPECT_TRUE(f->EdtCapLkp->GetText().trimmed().isEmpty());
    EXPECT_EQ(f->RgEntrSpesa->ItemIndex(), 0);
    EXPECT_TRUE(f->ChapterFilter().isEmpty());
    // Read before listed(), which moves this same cursor.
    EXPECT_EQ(f->PEG()->CfCapitoliPegLkp->recNo(), 1);
    // More than the five chapters of the fixture, so the demo's own are back in the list and the
    // filter is really gone.
    EXPECT_GT(listed().size(), 5);
}

TEST_F(CapitoliPEGTest, ACentreOrManagerNodeHidesTheChapterAChapterNodeLoadsItWithItsFigures)
{
    TFormCapitoliPEG* f = open();
    EXPECT_TRUE(f->PPEG->isHidden());
    const QString id = QString::fromLatin1(kChapter12);
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, id));
    EXPECT_FALSE(f->PPEG->isHidden());
    EXPECT_EQ(f->ChapterId(), id);
    EXPECT_EQ(f->RGApp->GetValue(), QStringLiteral("S"));
    EXPECT_EQ(f->EdtCapitolo->GetText().trimmed() + QLatin1Char('/') + f->EdtArticolo->GetText().trimmed(), QStringLiteral("12/1"));
    EXPECT_EQ(f->EdtUEB->GetText().trimmed(), QStringLiteral("1010203"));
    EXPECT_EQ(f->EdtCodCDR->GetText().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(f->EdtCodResp->GetText().trimmed(), QStringLiteral("0001"));
    // The variations of 9001 add up as 100000 + 20000 - 5000 = 115000 for the appropriation and
    // 100000 + 3000 - 1000 = 102000 for cash. With nothing committed, the available amount equals
    // the current one.
    const struct {
        controls::TCVCurrencyEdit* edit;
        qint64 cents;
    } figures[] = {
        {f->EdtImpPro, 90000},      {f->EdtImpSta, 100000},     {f->EdtVarAum, 20000},       {f->EdtVarDim, 5000},
        {f->EdtAttuale, 115000},    {f->EdtImpegnato, 0},       {f->EdtDisponibile, 115000}, {f->EdtVarAumCassa, 3000},
        {f->EdtVarDimCassa, 1000},  {f->EdtAttualeCassa, 102000},
    };
    for (const auto& fig : figures)
        EXPECT_EQ(fig.edit->GetAmount().cents(), fig.cents) << fig.edit->objectName().toStdString();

    // the chapter's manager, then its centre
    QTreeWidgetItem* chapter = f->DBTreeCDR->currentItem();
    f->DBTreeCDR->setCurrentItem(chapter->parent());
    EXPECT_TRUE(f->PPEG->isHidden());
    // The chapter is shown again first, so that the centre's node has something to hide.
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, id));
    EXPECT_FALSE(f->PPEG->isHidden());
    f->DBTreeCDR->setCurrentItem(chapter->parent()->parent());
    EXPECT_TRUE(f->PPEG->isHidden());

    // the expenditure classification reaches the same chapter at its fifth level
    f->PCPeg->setCurrentIndex(4);
    ASSERT_TRUE(selectChapter(f->DBTreeUEBSpesa, QStringLiteral("9002")));
    EXPECT_FALSE(f->PPEG->isHidden());
    EXPECT_EQ(f->ChapterId(), QStringLiteral("9002"));
}

TEST_F(CapitoliPEGTest, ACommittedAmountKeepsCentreAndManagerAsTheyAre)
{
    // the commitments' tables, and what the committed figure reads beside them (the variations of the
    // details and of the header), as small tables of the test's own unless an earlier suite's modules
    // declared them
    const struct {
        const char* table;
        const char* ddl;
    } tables[] = {
        {"CFIMPEGNI", "CREATE TABLE CFIMPEGNI (IDIMP INTEGER PRIMARY KEY, ESER INTEGER, IDCAPITOLO INTEGER, IMPINI BIGINT, DTAANN VARCHAR(10))"},
        {"CFSTORNIIMP", "CREATE TABLE CFSTORNIIMP (IDIMP INTEGER, IDTIPOVAR INTEGER, IMPVAR BIGINT, DTAMOV VARCHAR(10))"},
        {"CFSTORNIIMPTESTATA", "CREATE TABLE CFSTORNIIMPTESTATA (IDIMP INTEGER, IDTIPOVAR INTEGER, IMPSTORNO BIGINT, DTASTORNO VARCHAR(10))"},
        {"CFTIPIVAR", "CREATE TABLE CFTIPIVAR (IDTIPOVAR INTEGER PRIMARY KEY, FLTIPOVAR VARCHAR(1))"},
    };
    // A table that is already declared is left alone; creating it twice would fail.
    for (const auto& t : tables)
        if (!db::FindTable(QString::fromLatin1(t.table)))
            exec(QString::fromLatin1(t.ddl));
    corvan::testing::ClearDemoMovements(body->connection());
    // In before open(), so the form reads it with the chapter: 25000 cents on 9001 and nothing on
    // 9002, which serves as the counterexample.
    exec(QStringLiteral("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI) VALUES (1, %1, 9001, 25000)").arg(year));
    TFormCapitoliPEG* f = open();
    for (const char* id : {"9001", "9002"}) {
        SCOPED_TRACE(id);
        const bool committed = QLatin1String(id) == QLatin1String("9001");
        ASSERT_TRUE(selectChapter(f->DBTreeCDR, QString::fromLatin1(id)));
        EXPECT_EQ(f->EdtImpegnato->GetAmount().cents(), committed ? 25000 : 0);
        // 115000 - 25000 leaves 90000 available.
        if (committed)
            EXPECT_EQ(f->EdtDisponibile->GetAmount().cents(), 115000 - 25000);
        ASSERT_TRUE(f->Modifica());
        // The commitment closes centre and manager but not the unit.
        EXPECT_TRUE(f->EdtUEB->isEnabled());
        // The element type is spelled out because the widgets need not share one class, and a bare
        // list could not then be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{f->EdtCodCDR, f->EdtCDR, f->EdtCodResp, f->EdtResponsabile})
            EXPECT_EQ(w->isEnabled(), !committed) << w->objectName().toStdString();
        boxes.push(ResultYes);
        ASSERT_TRUE(f->Abbandona());
    }
}

TEST_F(CapitoliPEGTest, DuplicatingKeepsTheChapterButItsAmountsAndSavesAnotherOne)
{
    TFormCapitoliPEG* f = open();
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, QString::fromLatin1(kChapter12)));
    // Starts from RICERCA and ends in an insertion: the duplicate gets a new id and a lock, and
    // its row waits for Conferma.
    ASSERT_TRUE(f->Duplica());
    EXPECT_EQ(f->Mode(), QStringLiteral("INSERIMENTO"));
    const QString id = f->ChapterId();
    EXPECT_NE(id, QString::fromLatin1(kChapter12));
    EXPECT_EQ(locksOn(id), 1);
    // The article is not among the values kept here, as it is the one typed anew below.
    const QStringList kept{f->RGApp->GetValue(), f->EdtCapitolo->GetText().trimmed(), f->EdtUEB->GetText().trimmed(),
                           f->EdtDesVE->LookupValue(), f->EdtCodCDR->GetText().trimmed(), f->EdtCodResp->GetText().trimmed()};
    EXPECT_EQ(kept, (QStringList{QStringLiteral("S"), QStringLiteral("12"), QStringLiteral("1010203"), QStringLiteral("301"),
                                 QStringLiteral("1"), QStringLiteral("0001")}));
    // The original holds 90000 and 100000, so the zeros show that the amounts were not carried
    // over.
    EXPECT_EQ(f->EdtImpPro->GetAmount().cents(), 0);
    EXPECT_EQ(f->EdtImpSta->GetAmount().cents(), 0);
    // Register row 12/3 has no chapter yet, so the duplicate does not collide with 12/1 or 12/2.
    type(f->EdtArticolo, QStringLiteral("3"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT APP || ' ' || CAP || '/' || ART || ' ' || UEB || ' ' || CODVOCE || ' ' || CODCDR "
                                   "FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"),
                    {id.toLongLong()}),
              QStringLiteral("S 12/3 1010203 301 ") + assignment(1, "0001"));
    // The original is still there: the save made a second row and did not renumber the first.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9001")), QStringLiteral("1"));
}

TEST_F(CapitoliPEGTest, AnotherSideWhileInsertingEmptiesWhatBelongedToTheFirstOne)
{
    TFormCapitoliPEG* f = open();
    ASSERT_TRUE(f->Inserimento());
    // A new insertion starts on revenue, which is why the expenditure-only lists are hidden until
    // the side changes.
    ASSERT_EQ(f->RGApp->GetValue(), QStringLiteral("E"));
    EXPECT_TRUE(f->CBFunzReg->isHidden());
    EXPECT_TRUE(f->CBFcom->isHidden());
    type(f->EdtCapitolo, QStringLiteral("12"));
    type(f->EdtArticolo, QStringLiteral("1"));
    type(f->EdtUEB, QStringLiteral("1010010"));
    type(f->EdtCodVE, QStringLiteral("101"));
    // The same code is refused at the end, so it has to be shown as valid for revenue first.
    ASSERT_TRUE(f->EdtUEB->Valid);
    f->RGApp->SetValue(QStringLiteral("S"));
    emit f->RGApp->OnChange();
    const QStringList emptied{f->EdtCapitolo->GetText().trimmed(), f->EdtArticolo->GetText().trimmed(), f->EdtUEB->GetText().trimmed(),
                              f->EdtCodVE->GetText().trimmed(), f->EdtDesVE->LookupValue(), f->EdtCodGest->GetText().trimmed()};
    // Six empty texts, one for each value read above; QString compares null and empty as equal.
    EXPECT_EQ(emptied, QStringList(6, QString()));
    EXPECT_FALSE(f->CBFunzReg->isHidden());
    EXPECT_FALSE(f->CBFcom->isHidden());
    // the revenue unit is no unit of expenditure
    type(f->EdtUEB, QStringLiteral("1010010"));
    EXPECT_FALSE(f->EdtUEB->Valid);
}

// The split pages were made before the form read its rights, and refused every dialog to a clerk
// with full control.
TEST_F(CapitoliPEGTest, TheSplitPagesActWithTheRightsTheFormRead)
{
    TFormCapitoliPEG* f = open();
    ASSERT_TRUE(selectChapter(f->DBTreeCDR, QString::fromLatin1(kChapter12)));
    f->PagePeg->setCurrentWidget(f->TSCdc);
    QString opened;
    // Queued before the click, which does not return while the dialog is open: the timer fires
    // inside the dialog's own event loop, notes its name and closes it.
    QTimer::singleShot(0, [&] {
        if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dlg->objectName();
            // A result that is neither Accepted nor Rejected in QDialog's terms; it ends the
            // dialog so the click can return.
            dlg->done(2);
        }
    });
    auto* insert = f->TSCdc->findChild<QPushButton*>(QStringLiteral("BtnInsCdc"));
    ASSERT_NE(insert, nullptr);
    insert->click();
    // If no dialog came up, opened is still empty and the last message box tells why.
    EXPECT_EQ(opened, QStringLiteral("FormDlgPEGCDC")) << lastText().toStdString();
    EXPECT_NE(lastText(), QStringLiteral("Operazione non consentita dai diritti dell'utente."));
}

} // namespace

namespace corvan::budget::testing {
namespace {

TEST_F(CapitoliPEGTest, AfterASaveEachTreeStaysOnTheSavedChaptersNode)
{
    TFormCapitoliPEG* f = open();
    // The change starts from each tree in turn, because the other tree has to follow a save it did
    // not begin.
    for (controls::TCVDBTreeView* tree : {f->DBTreeCDR, f->DBTreeResp}) {
        SCOPED_TRACE(tree->objectName().toStdString());
        ASSERT_TRUE(selectChapter(tree, QStringLiteral("9002")));
        ASSERT_EQ(f->ChapterId(), QStringLiteral("9002"));
        ASSERT_TRUE(f->Modifica()) << lastText().toStdString();
        f->EdtImpPro->SetText(QStringLiteral("950,00"));
        ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
        // Both trees are checked, the one used and the other.
        for (controls::TCVDBTreeView* t : {f->DBTreeCDR, f->DBTreeResp}) {
            QTreeWidgetItem* item = t->currentItem();
            ASSERT_NE(item, nullptr) << t->objectName().toStdString();
            const controls::TCVDBTreeView::Node node = t->NodeOf(item);
            EXPECT_EQ(node.values.value(QStringLiteral("IDCAPITOLO")).toString(), QStringLiteral("9002")) << t->objectName().toStdString();
            EXPECT_EQ(node.level, t->Levels().size() - 1) << "the chapter's node, not its centre's";
        }
        EXPECT_EQ(f->ChapterId(), QStringLiteral("9002"));
    }
}

} // namespace
} // namespace corvan::budget::testing

namespace corvan::budget::testing {
namespace {

TEST_F(CapitoliPEGTest, TrovaClearsTheNumberFilterAndShowsTheChapterChosen)
{
    TFormCapitoliPEG* f = open();
    f->PCPeg->setCurrentIndex(6);
    f->RgEntrSpesa->SetItemIndex(2);
    type(f->EdtCapLkp, QStringLiteral("12"));
    ASSERT_FALSE(f->ChapterFilter().isEmpty());
    // The driver is global. The destructor removes it even when an ASSERT leaves the test early,
    // so later tests do not inherit it.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    // a chapter the filter had left out
    table::SetLookUpDriver([](table::TFrmLookUp& form) {
        return form.DataSet()->locate(QStringLiteral("IDCAPITOLO"), QStringLiteral("9004")) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    ASSERT_TRUE(f->Trova());
    // The filter had to go, or the flat list could not stand on the chapter chosen.
    EXPECT_TRUE(f->EdtCapLkp->GetText().trimmed().isEmpty());
    EXPECT_EQ(f->RgEntrSpesa->ItemIndex(), 0);
    EXPECT_TRUE(f->ChapterFilter().isEmpty());
    EXPECT_EQ(f->ChapterId(), QStringLiteral("9004"));
    EXPECT_FALSE(f->PPEG->isHidden());
    EXPECT_EQ(f->EdtCapitolo->GetText().trimmed(), QStringLiteral("30"));
    // a look-up given up keeps the chapter shown
    table::SetLookUpDriver([](table::TFrmLookUp&) { return int(QDialog::Rejected); });
    // A rejected look-up returns false and leaves the chapter from the first search.
    EXPECT_FALSE(f->Trova());
    EXPECT_EQ(f->ChapterId(), QStringLiteral("9004"));
}

TEST_F(CapitoliPEGTest, TheCentresTreeFollowsTheOrderChosen)
{
    TFormCapitoliPEG* f = open();
    // Reads the top level alone, where the centres are; managers and chapters below do not matter
    // to the order.
    auto centres = [&] {
        QStringList out;
        for (int i = 0; i < f->DBTreeCDR->NodeCount(); ++i)
            out << f->DBTreeCDR->NodeOf(f->DBTreeCDR->NodeAt(i)).values.value(QStringLiteral("NUMCDR")).toString();
        return out;
    };
    // "Segreteria ...", "Servizi scolastici", "Servizio finanziario", "Servizio tecnico" by description
    const QStringList byDescription{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("4")};
    EXPECT_EQ(centres(), byDescription);
    f->RGOrd->SetItemIndex(1);
    emit f->RGOrd->OnChange();
    EXPECT_EQ(centres(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    // Going back as well shows that the tree is read again at each change and not just on the
    // first one.
    f->RGOrd->SetItemIndex(0);
    emit f->RGOrd->OnChange();
    EXPECT_EQ(centres(), byDescription);
}

TEST_F(CapitoliPEGTest, TheDestinationsAndClassificationsTreesLeadToTheirChapters)
{
    // the trees over this test's rows alone, not the demo's destination
    exec(QStringLiteral("DELETE FROM CFDESTUSO"));
    const QString destination = value(QStringLiteral("SELECT MIN(IDDEST) FROM CFDESTINAZIONI"));
    // One row binds both sides: revenue 9003 pays for expenditure 9001 through the destination. It
    // has to be in before open(), which fills the trees.
    exec(QStringLiteral("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (1, 9003, 9001, %1, 50000)").arg(destination));
    exec(QStringLiteral("INSERT INTO CFCLASSMOV (IDMOV, IDCLASS, IDCAPITOLO, IMPORTO) VALUES (1, 2, 9002, 10000)"));
    TFormCapitoliPEG* f = open();

    // destination, the revenue chapter it binds, the expenditure chapter it goes to
    ASSERT_TRUE(select(f->DBTreeDest, [&](const controls::TCVDBTreeView::Node& n) {
        return n.level == 0 && n.values.value(QStringLiteral("IDDEST")).toString() == destination;
    }));
    EXPECT_TRUE(f->PPEG->isHidden());
    // Selecting the destination made it current, so its first child is the revenue chapter of the
    // row inserted above.
    QTreeWidgetItem* revenue = f->DBTreeDest->currentItem()->child(0);
    ASSERT_NE(revenue, nullptr);
    f->DBTreeDest->setCurrentItem(revenue);
    EXPECT_FALSE(f->PPEG->isHidden());
    EXPECT_EQ(f->ChapterId(), QStringLiteral("9003"));
    ASSERT_EQ(revenue->childCount(), 1);
    EXPECT_TRUE(revenue->child(0)->text(0).contains(QStringLiteral("Importo Dest."))) << revenue->child(0)->text(0).toStdString();
    // The same row leads to the other side: from 9003 down to 9001, each shown as its node becomes
    // current.
    f->DBTreeDest->setCurrentItem(revenue->child(0));
    EXPECT_EQ(f->ChapterId(), QStringLiteral("9001"));

    // the classification, then the chapter that carries it
    ASSERT_EQ(f->DBTreeClass->NodeCount(), 1) << "only classifications that chapters carry";
    EXPECT_TRUE(f->DBTreeClass->NodeAt(0)->text(0).startsWith(QStringLiteral("PNRR"))) << f->DBTreeClass->NodeAt(0)->text(0).toStdString();
    ASSERT_TRUE(selectChapter(f->DBTreeClass, QStringLiteral("9002")));
    EXPECT_FALSE(f->PPEG->isHidden());
    EXPECT_EQ(f->ChapterId(), QStringLiteral("9002"));
    // Back up to the classification, which is no chapter, so the panel shown for 9002 hides again.
    f->DBTreeClass->setCurrentItem(f->DBTreeClass->NodeAt(0));
    EXPECT_TRUE(f->PPEG->isHidden());
}

TEST_F(CapitoliPEGTest, TheFlatListPicturesChaptersBySideAndMultiYearFund)
{
    // For revenue the flags do not count: E with both set is still 0. For expenditure they do:
    // none gives 1, fund 7, covered 9, both 8.
    const struct {
        const char *side, *fund, *covered;
        int image;
    } cases[] = {{"E", "N", "N", 0}, {"E", "S", "S", 0}, {"S", "N", "N", 1}, {"S", "S", "N", 7}, {"S", "N", "S", 9}, {"S", "S", "S", 8}};
    for (const auto& c : cases)
        EXPECT_EQ(PegChapterImage(QString::fromLatin1(c.side), QString::fromLatin1(c.fund), QString::fromLatin1(c.covered)), c.image)
            << c.side << c.fund << c.covered;

    // the list's first column shows the picture of each of its chapters, the other columns none
    TFormCapitoliPEG* f = open();
    f->PCPeg->setCurrentIndex(6);
    const QList<QIcon> images = PegTreeImages();
    QAbstractItemModel* m = f->DBTreePEG->model();
    ASSERT_GT(m->rowCount(), 0);
    TDataSet* list = f->PEG()->CfCapitoliPegLkp;
    for (int row = 0; row < m->rowCount(); ++row) {
        const QString id = list->valueAt(row, list->findField(QStringLiteral("IDCAPITOLO"))->index()).toString();
        // The two chapters of the fixture with a fund flag have a known picture, 7 and 9. For the
        // others -1 skips the comparison, and it is enough that they have one.
        const int expected = id == QLatin1String("9004") ? 7 : id == QLatin1String("9005") ? 9 : -1;
        const QIcon icon = m->data(m->index(row, 0), Qt::DecorationRole).value<QIcon>();
        EXPECT_FALSE(icon.isNull()) << id.toStdString();
        // Icons cannot be compared directly, so both are drawn at 16 pixels and their images
        // compared.
        if (expected >= 0)
            EXPECT_EQ(icon.pixmap(16).toImage(), images.at(expected).pixmap(16).toImage()) << id.toStdString();
        EXPECT_FALSE(m->data(m->index(row, 1), Qt::DecorationRole).isValid());
    }
}

TEST_F(CapitoliPEGTest, TheTreesShowTheirNodesPicturesByLevelAndChaptersBySide)
{
    TFormCapitoliPEG* f = open();
    // the pictures of a tree's nodes as "level:image" (chapters "levelSide:image"), once each
    auto pictures = [](controls::TCVDBTreeView* tree, int chapterLevel) {
        QStringList out;
        std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
            const auto n = tree->NodeOf(item);
            // With chapterLevel -1 no node matches and the side stays empty, which suits a tree
            // that holds one side only.
            const QString side = n.level == chapterLevel ? n.values.value(QStringLiteral("APP")).toString() : QString();
            const QString entry = QStringLiteral("%1%2:%3").arg(n.level).arg(side).arg(tree->NodeImage(item));
            if (!out.contains(entry))
                out << entry;
            // A negative image number means no picture, and the icon on the node must agree with
            // it.
            EXPECT_EQ(item->icon(0).isNull(), tree->NodeImage(item) < 0) << entry.toStdString();
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < tree->NodeCount(); ++i)
            walk(tree->NodeAt(i));
        // Sorted as text, so the expected lists are written in that order and the tree's own order
        // plays no part.
        out.sort();
        return out;
    };
    // Centre and manager swap levels between the first two trees, and their pictures go with them:
    // 3 then 4, against 4 then 3. Expenditure is 1 here even for 9004 and 9005, which the flat
    // list draws as 7 and 9, since these trees look at the side alone.
    const struct {
        controls::TCVDBTreeView* tree;
        int chapterLevel;
        QStringList expected;
    } cases[] = {
        // centre, manager, then chapters: revenue green, expenditure red
        {f->DBTreeCDR, 2, {QStringLiteral("0:3"), QStringLiteral("1:4"), QStringLiteral("2E:0"), QStringLiteral("2S:1")}},
        {f->DBTreeResp, 2, {QStringLiteral("0:4"), QStringLiteral("1:3"), QStringLiteral("2E:0"), QStringLiteral("2S:1")}},
        {f->DBTreeUEBSpesa, -1, {QStringLiteral("0:1"), QStringLiteral("1:1"), QStringLiteral("2:1"), QStringLiteral("3:1"), QStringLiteral("4:1")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictures(c.tree, c.chapterLevel), c.expected) << c.tree->objectName().toStdString();
}

} // namespace
} // namespace corvan::budget::testing
