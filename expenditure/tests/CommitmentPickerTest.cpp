// The commitment picker on the test host, in both its lists: the search bound from the typed numbers,
// choosing (with the question of mode "L"), the buttons the edit flag allows, the editor's insert,
// change and deletion under the commitment's lock, and the petty-cash list's filter given back.

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "expenditure/FrmDlgImpBEc.h"
#include "movements/FrmDlgAtti.h"
#include "movements/MovementFormTools.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"
#include "testing/PlanChapter.h"

#include <QApplication>
#include <QHash>
#include <QStackedWidget>
#include <QToolButton>
#include <functional>
#include <memory>
#include <set>

using namespace corvan;
using namespace corvan::expenditure;
using forms::TAttributeDialog;

namespace {

// Commitments 8101 (2024/5), 8102 (2024/6) and 8103 (2025/5) on chapter 12/1 of their years, and
// 8104 (2026/9) on the host's chapter, all with the host's centre and act.
class PickerHost : public corvan::movements::testing::MovementHost {
protected:
    // The base SetUp comes first because body, act, codCdr and chapterS are used here. The
    // chapters come before the commitments, which look theirs up by year.
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        // Each year gets its own chapter row with the same number 12/1, so a search by chapter and
        // article alone would match both years. The map keeps the row ids for commitment().
        for (int year : {2024, 2025})
            chapters[year] = corvan::testing::NewChapter(*body,
                { { "ESER", QString::number(year) }, { "APP", S("S") }, { "CAP", S("12") }, { "ART", S("1") },
                    { "UEB", S("1010203") }, { "CODVOCE", S("301") }, { "CODCDR", codCdr } })
                                 .toLongLong();
        // The search edit takes the act's number, not its id, so the number is read back here for
        // the case that fills all six edits.
        actNumber = value(S("SELECT NUMATTO FROM CFATTI WHERE IDATTO = ?"), {act.toLongLong()});
        commitment(8101, 2024, 5, 10000);
        commitment(8102, 2024, 6, 20000);
        commitment(8103, 2025, 5, 30000);
        // one of the demo plan's year, whose chapter the editor's frame shows in full
        commitment(8104, 2026, 9, 40000, chapterS.toLongLong());
    }
    // Drivers are static and outlive a test, while the functions given to them hold references to
    // the test's locals. They are emptied here so that no later dialog runs one.
    void TearDown() override
    {
        TAttributeDialog::SetDriver({});
        movements::TFormDlgAtti::SetDriver({});
        MovementHost::TearDown();
    }
    // Amounts are in cents and the date is 1 February of the year, so 8103 carries 2025-02-01. A
    // chapter of 0 means the one that SetUp made for that year, so any year other than 2024 and
    // 2025 needs its chapter passed.
    void commitment(qint64 id, int year, int number, qint64 cents, qint64 chapter = 0)
    {
        insert(S("CFIMPEGNI"),
            { { S("IDIMP"), id }, { S("ESER"), year }, { S("NUMIMP"), number },
                { S("DTAIMP"), S("%1-02-01").arg(year) }, { S("IDATTO"), act.toLongLong() },
                { S("OGGETTO"), S("Impegno %1").arg(id) }, { S("CODCDR"), codCdr.toLongLong() },
                { S("NUMCDR"), numCdr.toLongLong() }, { S("CODRESP"), codResp },
                { S("IDCAPITOLO"), chapter ? chapter : chapters.value(year) }, { S("IMPINI"), cents } });
    }
    // Installs act as the user of the next picker. It runs while ShowForm has the dialog open, and
    // the number it returns is what ShowForm reports, so a driver that only looks around returns
    // 2. Calling drive by itself runs nothing.
    static void drive(std::function<int(TFormDlgImpBEc&)> act)
    {
        TAttributeDialog::SetDriver([act](TAttributeDialog& d) { return act(*qobject_cast<TFormDlgImpBEc*>(&d)); });
    }
    // The commitments of the fixture that the list shows now.
    static std::set<qint64> shown(TFormDlgImpBEc& d)
    {
        // A list that is missing or not open gives the same empty set as one without matches.
        std::set<qint64> ids;
        TCVOraDataSet* rows = d.Rows();
        if (!rows || !rows->active())
            return ids;
        // The walk moves the list's own cursor and leaves it at the end, so a test that needs a
        // certain current row has to position on it afterwards.
        for (rows->first(); !rows->eof(); rows->next()) {
            // Only 8101 to 8103 are counted. Row 8104 and commitments made during a test are left
            // out, which keeps the expected sets the same in every test.
            const qint64 id = rows->fieldByName(S("IDIMP"))->asString().toLongLong();
            if (id >= 8101 && id <= 8103)
                ids.insert(id);
        }
        return ids;
    }
    // ASSERT leaves only this helper when the row is not found: the test is marked as failed, but
    // the driver that called it goes on.
    static void positionOn(TFormDlgImpBEc& d, qint64 id) { ASSERT_TRUE(d.Rows()->locate(S("IDIMP"), id)); }
    // Passes on the dialog's own result, for tests where a click should close it: 1 after a
    // choice, 2 after leaving, 0 while it is still open.
    static int finish(TFormDlgImpBEc& d) { return d.result(); }
    // Asks the database rather than the dialog, so it sees the lock as another session would. The
    // key is compared as text.
    bool lockedInDb(qint64 id)
    {
        return !value(S("SELECT CHIAVE FROM CFLOCKS WHERE TABELLA = 'CFIMPEGNI' AND CHIAVE = ?"), {QString::number(id)}).isEmpty();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    QString actNumber;
    QHash<int, qint64> chapters; // the test's chapter 12/1 of each year before
};

// Each case in both lists: the petty-cash data module's ("B") and the picker's own ("L").
class CommitmentPickerTest : public PickerHost, public ::testing::WithParamInterface<const char*> {
protected:
    QString mode() const { return S(GetParam()); }
};

using PettyCashListTest = PickerHost;

// The editor under a working date of the main window.
class PickerWorkingDateTest : public PickerHost {
protected:
    // The global pointer is cleared before the object it points to is destroyed, so nothing run
    // during the host's own TearDown can reach a dead main module.
    void TearDown() override
    {
        DMMain = nullptr;
        main.reset();
        PickerHost::TearDown();
    }
    // Takes the date as the main window shows it, such as 15/06/2025. The fixture owns the module
    // and DMMain only borrows it. Call this before ShowForm, since a new commitment reads its date
    // when the insert starts.
    void workingDate(const QString& shown)
    {
        main = std::make_unique<TDMMain>();
        main->WorkDate = shown;
        DMMain = main.get();
    }
    std::unique_ptr<TDMMain> main;
};

// Each TEST_P below runs twice, once for every list, and passes mode() on to ShowForm.
INSTANTIATE_TEST_SUITE_P(BothLists, CommitmentPickerTest, ::testing::Values("B", "L"));

// No search button is pressed: setting the text of an edit is enough to rebuild the condition,
// which is why the filter is read straight after the edits are filled. The conditions follow a
// fixed order, whatever was typed.
TEST_P(CommitmentPickerTest, TheSearchBindsTheTypedNumbersInItsOrder)
{
    struct Case {
        const char* name;
        QString year, number, chapter, article, act, centre;
        QString condition;
        std::set<qint64> ids;
    };
    // The number 5 belongs to 8101 and 8103, so leaving out the year gives both. The spaces in " 5
    // " do not count, and a year that is not a number drops only its own condition, leaving the
    // number to search alone.
    const Case cases[] = {
        {"year and number", S("2024"), S("5"), {}, {}, {}, {}, S("ESER = :FLTESER AND NUMIMP = :FLTNUMIMP"), {8101}},
        {"year alone", S("2024"), {}, {}, {}, {}, {}, S("ESER = :FLTESER"), {8101, 8102}},
        {"number alone", {}, S(" 5 "), {}, {}, {}, {}, S("NUMIMP = :FLTNUMIMP"), {8101, 8103}},
        {"nothing typed", {}, {}, {}, {}, {}, {}, QString(), {8101, 8102, 8103}},
        // what is not a number never reaches the condition
        {"text that is no number", S("2'4;"), S("5"), {}, {}, {}, {}, S("NUMIMP = :FLTNUMIMP"), {8101, 8103}},
        {"all six", S("2024"), S("6"), S("12"), S("1"), actNumber, numCdr,
         S("ESER = :FLTESER AND NUMIMP = :FLTNUMIMP AND CAP = :FLTCAP AND ART = :FLTART AND NUMATTO = :FLTNUMATTO AND "
           "NUMCDR = :FLTNUMCDR"),
         {8102}},
        {"a chapter of none of them", {}, {}, S("13"), {}, {}, {}, S("CAP = :FLTCAP"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString condition;
        QVariant yearBound, numberBound;
        std::set<qint64> ids;
        // Everything is copied out while the picker is open, because closing it gives the
        // petty-cash list its former filter back and a later reading would see that one.
        drive([&](TFormDlgImpBEc& d) {
            d.EdtEserImpRic->SetText(c.year);
            d.EdtNumImpRic->SetText(c.number);
            d.EdtCapImpBecRic->SetText(c.chapter);
            d.EdtArtImpBecRic->SetText(c.article);
            d.EdtNumAttoRic->SetText(c.act);
            d.EdtNumCDRRic->SetText(c.centre);
            condition = d.Rows()->filterSql();
            // A condition that was left out has no parameter, so its presence is checked before
            // the value is read.
            if (d.Rows()->findParam(S("FLTESER")))
                yearBound = d.Rows()->paramByName(S("FLTESER")).value();
            if (d.Rows()->findParam(S("FLTNUMIMP")))
                numberBound = d.Rows()->paramByName(S("FLTNUMIMP")).value();
            ids = shown(d);
            return 2;
        });
        QString id;
        EXPECT_EQ(TFormDlgImpBEc::ShowForm(S("S"), mode(), id), 2);
        EXPECT_EQ(condition, c.condition);
        EXPECT_EQ(ids, c.ids);
        // One side is made a std::string because comparing two char pointers would compare
        // addresses instead of text.
        if (c.name == std::string("year and number")) {
            EXPECT_EQ(yearBound.toLongLong(), 2024);
            EXPECT_EQ(numberBound.toLongLong(), 5);
        }
    }

    // "Nuova ricerca" empties the edits and shows every row again
    std::set<qint64> before, after;
    QString cleared;
    // The year 2025 first narrows the list to 8103, so the full set after the click shows that the
    // button did the work.
    drive([&](TFormDlgImpBEc& d) {
        d.EdtEserImpRic->SetText(S("2025"));
        before = shown(d);
        d.BtnLookUp->click();
        after = shown(d);
        // The edit's text and the filter are joined so that one comparison with an empty string
        // proves both were cleared.
        cleared = d.EdtEserImpRic->GetText() + d.Rows()->filterSql();
        return 2;
    });
    QString id;
    TFormDlgImpBEc::ShowForm(S("S"), mode(), id);
    EXPECT_EQ(before, (std::set<qint64>{8103}));
    EXPECT_EQ(after, (std::set<qint64>{8101, 8102, 8103}));
    EXPECT_EQ(cleared, QString());
}

// In mode "B" a single click closes the picker. In mode "L" the first click meets the answer No
// and the second Si, so the same driver clicks once more when the list asks.
TEST_P(CommitmentPickerTest, ChoosingGivesBackTheRowsCommitmentAndOnlyModeLAsksFirst)
{
    const bool asks = mode() == S("L");
    // No to the question keeps the picker open on its list; then Si
    if (asks) {
        // Answers are taken in the order they are pushed, so No has to go in before Si.
        boxes.push(ResultNo);
        boxes.push(ResultYes);
    }
    int stillOpen = -1;
    drive([&](TFormDlgImpBEc& d) {
        d.EdtEserImpRic->SetText(S("2024"));
        d.EdtNumImpRic->SetText(S("6"));
        positionOn(d, 8102);
        d.BtnConfermaImp->click();
        // Read between the two clicks. In mode "B" the picker has already closed here, so the
        // value is checked only where the question is asked.
        stillOpen = d.isVisible() && d.result() == 0 ? 1 : 0;
        if (asks)
            d.BtnConfermaImp->click();
        return finish(d);
    });
    // The id starts with a marker text, so the test can tell a value that was written from one
    // left alone. The same marker shows below that leaving does not touch the caller's variable.
    QString id = S("unchanged");
    EXPECT_EQ(TFormDlgImpBEc::ShowForm(S("S"), mode(), id), 1);
    EXPECT_EQ(id, S("8102"));
    if (asks) {
        EXPECT_EQ(stillOpen, 1);
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_EQ(boxes.boxes().at(0).caption, S("Gestione Spese"));
        EXPECT_EQ(boxes.boxes().at(0).text, S("Sicuri di voler procedere?"));
        EXPECT_EQ(boxes.boxes().at(0).icon, int(IconDel));
        EXPECT_EQ(boxes.boxes().at(0).buttons, int(BtnSi | BtnNo));
    } else {
        EXPECT_EQ(boxes.count(), 0);
    }

    // "Esci" gives nothing back; an empty list has nothing to choose
    drive([](TFormDlgImpBEc& d) {
        d.btnExit->click();
        return finish(d);
    });
    id = S("unchanged");
    EXPECT_EQ(TFormDlgImpBEc::ShowForm(S("S"), mode(), id), 2);
    EXPECT_EQ(id, S("unchanged"));
    // Starts as true so that the test fails if the driver never runs.
    bool closed = true;
    drive([&](TFormDlgImpBEc& d) {
        // No commitment has the year 1999, so the confirm finds no row and must leave the result
        // at 0.
        d.EdtEserImpRic->SetText(S("1999"));
        d.BtnConfermaImp->click();
        closed = d.result() != 0;
        return 2;
    });
    TFormDlgImpBEc::ShowForm(S("S"), mode(), id);
    EXPECT_FALSE(closed);
}

// While searching, only BtnInserimento and BtnModifica follow the flag. BtnCancella and
// BtnAbbandona stay off whatever it says, since there is no edit to delete or abandon yet.
TEST_P(CommitmentPickerTest, TheEditFlagDecidesWhetherTheFourEditingButtonsCanBeUsed)
{
    // Only "N" in either case opens the editing. An empty flag counts like "S", so a caller who
    // passes nothing gets a picker that can only choose.
    const struct {
        QString flag;
        bool insertAndModify;
    } cases[] = {{S("S"), false}, {S("N"), true}, {QString(), false}, {S("n"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag.toStdString());
        drive([&](TFormDlgImpBEc& d) {
            EXPECT_EQ(d.Mode(), TFormDlgImpBEc::ModeRicerca);
            EXPECT_EQ(d.PageControl->currentWidget(), d.TSRicerca);
            EXPECT_EQ(d.BtnInserimento->isEnabled(), c.insertAndModify);
            EXPECT_EQ(d.BtnModifica->isEnabled(), c.insertAndModify);
            EXPECT_FALSE(d.BtnCancella->isEnabled());
            EXPECT_FALSE(d.BtnAbbandona->isEnabled());
            EXPECT_TRUE(d.BtnLookUp->isEnabled());
            EXPECT_TRUE(d.btnExit->isEnabled());
            EXPECT_FALSE(d.BtnAiuto->isEnabled());
            EXPECT_EQ(d.windowTitle(), S("Seleziona Impegno")) << "the finder says what it finds";
            return 2;
        });
        QString id;
        TFormDlgImpBEc::ShowForm(c.flag, mode(), id);
    }
}

// BtnConfermaImp does two jobs here: the first click saves the new commitment and goes back to the
// search, the second chooses the row the list is left on.
TEST_P(CommitmentPickerTest, ACommitmentMadeInThePickerIsTheOneOkGivesBack)
{
    // One answer is enough, because saving asks nothing and the question comes only with the
    // choice.
    if (mode() == S("L"))
        boxes.push(ResultYes);
    QString shownYear, proposed, filter;
    std::set<qint64> others;
    bool editorEnabled = false;
    drive([&](TFormDlgImpBEc& d) {
        d.BtnInserimento->click();
        EXPECT_EQ(d.Mode(), TFormDlgImpBEc::ModeInserimento);
        EXPECT_EQ(d.PageControl->currentWidget(), d.TSModifica);
        EXPECT_FALSE(d.btnExit->isEnabled());
        EXPECT_TRUE(d.BtnAbbandona->isEnabled());
        editorEnabled = d.EdtNumImp->isEnabled() && d.EdtImpImp->isEnabled() && d.FramCapArt->isEnabled();
        shownYear = d.EdtEserImp->GetText();
        proposed = d.EdtNumImp->GetText();
        d.EdtIdAttoImp->SetText(act);
        d.FramCapArt->PosizionaCapitolo(chapterS);
        // Runs the events still pending after the chapter was set, so the frame has settled before
        // the other fields are filled and its validity is read.
        QApplication::processEvents();
        d.MOggettoImp->SetMLText(S("Spese minute"));
        // 12345 cents are 123,45; the same figure in cents is expected in IMPINI below.
        d.EdtImpImp->SetAmount(Amount::fromCents(12345));
        EXPECT_TRUE(d.FramCapArt->CapitoloValido());
        d.BtnConfermaImp->click();
        EXPECT_EQ(d.Mode(), TFormDlgImpBEc::ModeRicerca);
        filter = d.Rows()->filterSql();
        // shown() does not count the new id, so the empty set proves only that the older rows are
        // gone. The filter on IDIMP, checked with it, ties the list to the new row.
        others = shown(d);
        d.BtnConfermaImp->click();
        return finish(d);
    });
    QString id;
    ASSERT_EQ(TFormDlgImpBEc::ShowForm(S("N"), mode(), id), 1);
    EXPECT_TRUE(editorEnabled);
    EXPECT_EQ(shownYear, movements::form::WorkingYear());
    EXPECT_FALSE(proposed.isEmpty());
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(filter, S("IDIMP = :FLTIDIMP"));
    EXPECT_TRUE(others.empty()); // the list shows the new commitment alone
    // The test never types a number, so the one stored must be the one the editor proposed.
    EXPECT_EQ(value(S("SELECT NUMIMP FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), proposed);
    EXPECT_EQ(cents(S("SELECT IMPINI FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), 12345);
    EXPECT_EQ(value(S("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = ?"), {id.toLongLong()}), chapterS);
}

TEST_P(CommitmentPickerTest, MissingDataKeepsTheEditorAndAbbandonaLeavesNothing)
{
    QString modeAfter;
    int boxCount = 0;
    drive([&](TFormDlgImpBEc& d) {
        d.BtnInserimento->click();
        // Starting an insert can raise a warning of its own about the working date. Clearing here
        // means that the count covers the confirm alone.
        boxes.clear();
        d.EdtIdAttoImp->SetText(act);
        d.EdtImpImp->SetAmount(Amount::fromCents(100)); // no chapter
        d.BtnConfermaImp->click();
        // Mode and box count are taken before BtnAbbandona is clicked, since that click returns
        // the picker to its search.
        modeAfter = d.Mode();
        boxCount = boxes.count();
        d.BtnAbbandona->click();
        EXPECT_EQ(d.Mode(), TFormDlgImpBEc::ModeRicerca);
        return 2;
    });
    // The driver has only been installed so far, so this counts the rows before the picker opens.
    const QString before = value(S("SELECT COUNT(*) FROM CFIMPEGNI"));
    QString id;
    TFormDlgImpBEc::ShowForm(S("N"), mode(), id);
    EXPECT_EQ(modeAfter, TFormDlgImpBEc::ModeInserimento);
    ASSERT_EQ(boxCount, 1);
    EXPECT_EQ(boxes.last().text, S("Campi obbligatori non inseriti o errati (Cap.)")) << "the box names what is missing";
    EXPECT_EQ(boxes.last().buttons, int(BtnOk | BtnDettagli));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFIMPEGNI")), before);
}

// The lock is looked for in the database during the edit and again after the picker is gone, once
// for each way of ending the change.
TEST_P(CommitmentPickerTest, AChangeIsWrittenUnderTheRowsLockWhichEveryWayOutReleases)
{
    struct Case {
        const char* name;
        std::function<void(TFormDlgImpBEc&)> end; // leaves "MODIFICA"
        QString object;                           // in the database afterwards
    };
    // The order matters: the first two endings must find the object unchanged, so the one that
    // saves "Oggetto cambiato" comes last. All three work on the same row.
    const Case cases[] = {
        {"Abbandona", [](TFormDlgImpBEc& d) { d.BtnAbbandona->click(); }, S("Impegno 8104")},
        {"window closed", [](TFormDlgImpBEc& d) { d.reject(); }, S("Impegno 8104")},
        {"Conferma", [](TFormDlgImpBEc& d) { d.BtnConfermaImp->click(); }, S("Oggetto cambiato")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        bool lockedMeanwhile = false, gridOff = false, numberOff = false;
        QString loaded;
        drive([&](TFormDlgImpBEc& d) {
            positionOn(d, 8104);
            d.BtnModifica->click();
            EXPECT_EQ(d.Mode(), TFormDlgImpBEc::ModeModifica);
            lockedMeanwhile = lockedInDb(8104);
            gridOff = !d.DBGrid->isEnabled();
            numberOff = !d.EdtNumImp->isEnabled();
            EXPECT_TRUE(d.BtnCancella->isEnabled());
            // Joins year, number and amount into one text: 2026, 9 and 40000 cents read "2026/9
            // 400,00".
            loaded = d.EdtEserImp->GetText() + S("/") + d.EdtNumImp->GetText() + S(" ") + d.EdtImpImp->GetAmount().toWireText();
            d.MOggettoImp->SetMLText(S("Oggetto cambiato"));
            c.end(d);
            // Closing the window sets a result and ends the dialog, while the other two endings
            // leave it open with result 0. Only then is there a search mode to return to.
            if (d.result() == 0)
                EXPECT_EQ(d.Mode(), TFormDlgImpBEc::ModeRicerca);
            return 2;
        });
        QString id;
        TFormDlgImpBEc::ShowForm(S("N"), mode(), id);
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_TRUE(lockedMeanwhile);
        EXPECT_TRUE(gridOff);
        EXPECT_TRUE(numberOff);
        EXPECT_EQ(loaded, S("2026/9 400,00"));
        EXPECT_FALSE(lockedInDb(8104));
        EXPECT_EQ(value(S("SELECT OGGETTO FROM CFIMPEGNI WHERE IDIMP = 8104")), c.object);
    }
}

TEST_P(CommitmentPickerTest, ALockHeldElsewhereKeepsThePickerSearchingAndCancellaAsksFirst)
{
    // another session holds 8102
    const qint64 other = body->openSession(S("ADMIN"), S("ALTRO"));
    // The lock call takes the row's stamp along with its id and the session, so the stamp is read
    // just before. A result of 1 means that the other session got the lock, without which the rest
    // would prove nothing.
    const QString stamp = value(S("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = 8102"));
    ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), S("pkGestSpeseImp"), S("fnCfImpegniRLkDph"),
                              {S("8102"), QString::number(other), stamp, S("?")})
                  .result,
              1);
    QString refusedMode;
    drive([&](TFormDlgImpBEc& d) {
        // The refused edit must leave the picker in its search mode and still usable: the next
        // steps edit and delete 8103 in the same dialog.
        positionOn(d, 8102);
        d.BtnModifica->click();
        refusedMode = d.Mode();
        // Cancella asks; No keeps the row, Si deletes it
        positionOn(d, 8103);
        d.BtnModifica->click();
        // Each answer is pushed just before its click, so a box raised by the refused edit cannot
        // use it up.
        boxes.push(ResultNo);
        d.BtnCancella->click();
        EXPECT_EQ(d.Mode(), TFormDlgImpBEc::ModeModifica);
        boxes.push(ResultYes);
        d.BtnCancella->click();
        EXPECT_EQ(d.Mode(), TFormDlgImpBEc::ModeRicerca);
        EXPECT_EQ(shown(d), (std::set<qint64>{8101, 8102}));
        return 2;
    });
    QString id;
    TFormDlgImpBEc::ShowForm(S("N"), mode(), id);
    EXPECT_EQ(refusedMode, TFormDlgImpBEc::ModeRicerca);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFIMPEGNI WHERE IDIMP = 8103")), S("0"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFIMPEGNI WHERE IDIMP = 8102")), S("1"));
    bool sawQuestion = false;
    // Looks through all the boxes rather than at a fixed position, because other steps may have
    // raised boxes too.
    for (const MsgRequest& b : boxes.boxes())
        sawQuestion = sawQuestion || b.text == S("Confermi la cancellazione ?");
    EXPECT_TRUE(sawQuestion);
}

// Only list "B" works on a table that belongs to the caller, here with a filter and a bound year
// already set. The picker puts its own search on that table, so every ending has to restore both
// the filter's text and its value.
TEST_F(PettyCashListTest, GetsItsFilterBackOnEveryClose)
{
    TCVOraTable* list = economato->VWFRMCFIMP;
    list->setFilterSql(S("ESER = :ESERBEC"));
    list->paramByName(S("ESERBEC")).setValue(2025);
    list->open();
    struct Case {
        const char* name;
        std::function<void(TFormDlgImpBEc&)> end;
        int result;
        QString id;
    };
    const Case cases[] = {
        {"Esci", [](TFormDlgImpBEc& d) { d.btnExit->click(); }, 2, QString()},
        {"window closed", [](TFormDlgImpBEc& d) { d.reject(); }, 2, QString()},
        {"chosen", [](TFormDlgImpBEc& d) {
             // Year and number leave a single row, 8102, so it is current without being positioned
             // on.
             d.EdtEserImpRic->SetText(S("2024"));
             d.EdtNumImpRic->SetText(S("6"));
             d.BtnConfermaImp->click();
         }, 1, S("8102")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<qint64> whileOpen;
        drive([&](TFormDlgImpBEc& d) {
            // The caller's filter would allow 2025 only. Seeing 8101 and 8102 as well shows that
            // it is lifted while the picker is open.
            whileOpen = shown(d);
            c.end(d);
            return finish(d);
        });
        QString id;
        EXPECT_EQ(TFormDlgImpBEc::ShowForm(S("S"), S("B"), id), c.result);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(whileOpen, (std::set<qint64>{8101, 8102, 8103}));
        EXPECT_EQ(list->filterSql(), S("ESER = :ESERBEC"));
        EXPECT_EQ(list->paramByName(S("ESERBEC")).value().toLongLong(), 2025);
        std::set<qint64> after;
        // Reads the rows and not just the filter's text: 8103 of 2025 must be there and 8101 of
        // 2024 must not, which also shows that the table is open again under the old filter.
        for (list->first(); !list->eof(); list->next())
            after.insert(list->fieldByName(S("IDIMP"))->asString().toLongLong());
        EXPECT_EQ(after.count(8103), 1u);
        EXPECT_EQ(after.count(8101), 0u);
    }
}

// Works on the view alone, without opening a picker. Available is the initial amount less the
// voucher lines and details charged on the commitment.
TEST_F(PettyCashListTest, ShowsWhatVouchersAndDetailsLeaveAvailable)
{
    insert(S("ECCASSE"), {{S("IDCASSA"), 1}, {S("DESCASSA"), S("Cassa")}});
    insert(S("ECBECSPESA"), {{S("IDBECSPESA"), 1}, {S("IDCASSA"), 1}, {S("ESER"), 2024}, {S("NUMERO"), 1}});
    insert(S("ECDETTBECSPESA"), {{S("IDBECSPESA"), 1}, {S("NUMDETTBEC"), 1}, {S("IMPORTO"), qint64(2500)}, {S("IDIMP"), 8102}});
    insert(S("ECDETTBECSPESA"), {{S("IDBECSPESA"), 1}, {S("NUMDETTBEC"), 2}, {S("IMPORTO"), qint64(500)}, {S("IDIMP"), 8102}});
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 8103}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), qint64(10000)}});
    // 8101 has nothing charged and keeps its 10000. 8102 has 20000 less 2500 and 500, which is
    // 17000. 8103 has 30000 less a detail of 10000, which is 20000.
    const struct {
        qint64 id, available;
    } cases[] = {{8101, 10000}, {8102, 17000}, {8103, 20000}};
    for (const auto& c : cases)
        EXPECT_EQ(cents(S("SELECT DISPONIB FROM VWFRMCFIMPDISP WHERE IDIMP = ?"), {c.id}), c.available) << c.id;
    // Setting DTAANN takes the commitment out of the view altogether instead of showing it with
    // nothing available.
    exec(S("UPDATE CFIMPEGNI SET DTAANN = '2024-03-01' WHERE IDIMP = 8101"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCFIMPDISP WHERE IDIMP = 8101")), S("0"));
}

TEST_F(PickerWorkingDateTest, ANewCommitmentStartsOnTheWorkingDateAndWarnsWhenTheYearHasLaterOnes)
{
    // a commitment of 2025 dated after the first working date below
    commitment(8105, 2025, 7, 1000);
    // commitment() dates every row 1 February, which would come before both working dates, so this
    // one is moved to December.
    exec(S("UPDATE CFIMPEGNI SET DTAIMP = '2025-12-01' WHERE IDIMP = 8105"));
    // 15/06/2025 comes before the commitment of 1 December 2025, so it warns. The year 2099 has no
    // commitments at all, so nothing can be later.
    const struct {
        QString workDate, year;
        bool warned;
    } cases[] = {{S("15/06/2025"), S("2025"), true}, {S("31/12/2099"), S("2099"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workDate.toStdString());
        workingDate(c.workDate);
        // Boxes from the previous round would otherwise count against this one, which expects
        // exactly one or none.
        boxes.clear();
        QString year, date, mode, number;
        drive([&](TFormDlgImpBEc& d) {
            d.BtnInserimento->click();
            year = d.EdtEserImp->GetText();
            date = d.EdtDataImp->Date().toString(S("dd/MM/yyyy"));
            number = d.EdtNumImp->GetText();
            mode = d.Mode();
            d.BtnAbbandona->click();
            return 2;
        });
        QString id;
        TFormDlgImpBEc::ShowForm(S("N"), S("L"), id);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(date, c.workDate);
        EXPECT_FALSE(number.isEmpty());
        // the warning does not stop the insert
        EXPECT_EQ(mode, TFormDlgImpBEc::ModeInserimento);
        ASSERT_EQ(boxes.count(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(boxes.last().text, S("Attenzione data di lavoro non congruente con gli impegni già esistenti"));
            EXPECT_EQ(boxes.last().icon, int(IconWarning));
        }
    }
}

} // namespace
