// The pact's wizard on the demo body through the real server functions: a quarter prepared for the
// chosen annex, an amount typed, the run computed by the server and the client and consolidated,
// the items free again for another user; a day outside the quarter stays on the page; leaving the
// computation deletes the session's run and releases the items.

#include "final_accounts/tests/FinalAccountFixture.h"
#include "core/data/StoredCall.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"
#include "database/engine/Call.h"
#include "database/final_accounts/pact/PactDatabase.h"
#include "final_accounts/pact/FrmDuplicaElPatto.h"
#include "final_accounts/pact/FrmGestPatStab.h"
#include "final_accounts/pact/FrmPattoStab.h"
#include "final_accounts/pact/FrmVociCalcolate.h"
#include "final_accounts/pact/FrmStampaPattoStab.h"
#include "final_accounts/pact/FrmVociPatStab.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"
#include "core/data/CVOraQuery.h"
#include "budget/structure/DMTabBase.h"
#include "expressions/Exprfns.h"
#include "expressions/Fnlists.h"

#include "core/forms/FrameGestAttesa.h"
#include "core/table/GridColours.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace corvan;
using namespace corvan::final_accounts::pact;

namespace {

// The literals hold accented Italian and German text, so they must be decoded as UTF-8 for the
// comparisons with captions and messages to match.
QString L(const char* s) { return QString::fromUtf8(s); }

// Every test starts with annex "A" of the test year holding two typed items, A and B, and the
// calculated item C = A + B. The forms are then driven through their public widgets and slots, and
// the outcome is read both from the widgets and from the tables, so a form that shows a result it
// did not store is caught.
class PactWizardTest : public corvan::final_accounts::testing::FinalAccountTest {
protected:
    // The base suite's registration runs first and the pact's functions are added to it; the
    // set-up of each test already calls them.
    static void SetUpTestSuite()
    {
        FinalAccountTest::SetUpTestSuite();
        db::RegisterPactDatabase();
    }
    void SetUp() override
    {
        FinalAccountTest::SetUp();
        // The new identifier comes back as the last returned value, in the place of the "?". The
        // items need it, so the annex has to be inserted before them.
        annex = call("fnCFAllegPatStabIns", {L("A"), L("Entrate"), QString::number(year), body->sessionText(), L("?")}).values.last();
        for (const auto& [code, kind, formula] : {std::tuple{"A", "I", ""}, {"B", "I", ""}, {"C", "S", "A + B"}})
            items << call("fnCFVociPatStabIns", {L(code), L("Voce ") + L(code), QString(), annex, L("E"), L(kind), L("S"), L(formula), body->sessionText(), L("?")})
                         .values.last();
    }
    // For steps that have to succeed: a result other than 1 fails the test and shows the server's
    // text. Calls that may rightly be refused, such as another session's lock, go straight to
    // ExecuteCall.
    db::CallResult call(const char* fn, const QStringList& args)
    {
        const db::CallResult r = db::ExecuteCall(body->connection(), body->bodyUser(), L("pkPattoStab"), L(fn), args);
        EXPECT_EQ(r.result, 1) << fn << " " << r.errDiag.toStdString();
        return r;
    }
    // To the run's page with the annex chosen and `day`.
    void prepare(TFormPattoStab& f, const QString& day)
    {
        f.show();
        QCoreApplication::processEvents();
        f.BtnAvantiClick();
        // An ASSERT in a helper leaves the helper and not the test, so the callers check the page
        // again before they use the run.
        ASSERT_EQ(f.PageControl->currentIndex(), 1);
        f.EdtEser->setCurrentText(QString::number(year));
        f.DBTreeAllegati->item(0)->setSelected(true);
        f.EdtDataStampa->setText(day);
        // The outcome of this last step is left to the caller: a day of the quarter leads to page
        // 2, a day outside it stays on page 1.
        f.BtnAvantiClick();
    }
    // The grid row whose first column shows the code, or -1 when there is none. Rows are looked up
    // by code so that the tests do not depend on the order of the grid.
    int row(TFormPattoStab& f, const char* code)
    {
        for (int r = 0; r < f.DBGrid->rowCount(); ++r)
            if (f.DBGrid->item(r, 0)->text() == L(code))
                return r;
        return -1;
    }
    // The run in one line, code and amount of each row in the order shown, for example "A=10,00
    // B=5,00 C=15,00". One comparison then covers the amounts, the order and the number of rows.
    QString grid(TFormPattoStab& f)
    {
        QStringList rows;
        for (int r = 0; r < f.DBGrid->rowCount(); ++r)
            rows << f.DBGrid->item(r, 0)->text() + L("=") + f.DBGrid->item(r, 2)->text();
        return rows.join(L(" "));
    }
    // The page as the user sees it fits the smallest screen the office uses; kept as PNG when asked.
    static void looked(TFormPattoStab& f, const char* name)
    {
        // Pending events are handled first, so that the size hints and the picture belong to the
        // page just reached.
        QCoreApplication::processEvents();
        EXPECT_LE(f.sizeHint().width(), 1366) << name;
        EXPECT_LE(f.sizeHint().height(), 768) << name;
        EXPECT_LE(f.minimumSizeHint().width(), 1366) << name;
        EXPECT_LE(f.minimumSizeHint().height(), 768) << name;
        if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
            f.grab().save(keep + L("/FrmPattoStab-%1.png").arg(L(name)));
    }
    // Another user can lock the item: nobody holds it.
    bool itemFree()
    {
        // Only the first item is tried, standing for those of the run. On success the session
        // opened here holds the lock and nothing in this helper gives it back, so a test asks for
        // the free item once, as its last word on the lock.
        const qint64 other = body->openSession();
        const QString stamp = value(L("SELECT TMSLOCK FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {items[0].toLongLong()});
        const db::CallResult r = db::ExecuteCall(body->connection(), body->bodyUser(), L("pkPattoStab"), L("fnCFVociPatStabRLkDph"),
                                                 {items[0], QString::number(other), stamp, L("S"), L("?")});
        return r.result == 1;
    }
    // What another session hears when it asks the item's lock (empty: it got it, and keeps it).
    QString otherSessionLocks(const QString& item)
    {
        // The lock is asked with the row's current stamp, read just before, so that a refusal
        // comes from the holder of the lock and not from an outdated stamp.
        const qint64 other = body->openSession();
        const QString stamp = value(L("SELECT TMSLOCK FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {item.toLongLong()});
        const db::CallResult r = db::ExecuteCall(body->connection(), body->bodyUser(), L("pkPattoStab"), L("fnCFVociPatStabRLkDph"),
                                                 {item, QString::number(other), stamp, L("S"), L("?")});
        return r.result == 1 ? QString() : r.errDiag;
    }
    // The register open on the items of the test's annex, on item `code`.
    void openItems(TFormVociPatStab& f, const char* rights, const char* code)
    {
        // The order matters: the year fills the annex grid, the current annex decides which items
        // the second page shows, and the item can be chosen only once that page is filled. A code
        // that is not found leaves the current row as it was, so tests that depend on the row
        // check CurrentItem().
        f.Setup(L("Voci Patto di Stabilità"), L("ADMIN"), L(rights));
        f.show();
        QCoreApplication::processEvents();
        f.EdtEsercizio->setCurrentText(QString::number(year));
        for (int r = 0; r < f.DBGridAllegati->rowCount(); ++r)
            if (f.DBGridAllegati->item(r, 0)->data(Qt::UserRole).toString() == annex)
                f.DBGridAllegati->setCurrentCell(r, 0);
        f.PageControl->setCurrentIndex(1);
        for (int r = 0; r < f.DBGridVoci->rowCount(); ++r)
            if (f.DBGridVoci->item(r, 0)->text() == L(code))
                f.DBGridVoci->setCurrentCell(r, 0);
    }
    // The identifier of annex "A", kept as text because the server calls take text; the queries
    // convert it to a number.
    QString annex;
    // In order of insertion: items[0] is A, items[1] is B and items[2] is the calculated C.
    QStringList items;
};

// Follows one item through a whole edit: locked by Modifica, refused once by the form's own check,
// stored, and free again for another session. An insertion follows, which needs no lock on an
// existing item.
TEST_F(PactWizardTest, TheRegisterEditsAnItemUnderItsLockAndGivesItBackAfterTheUpdate)
{
    TFormVociPatStab f;
    openItems(f, "11111", "A");
    ASSERT_EQ(f.PageControl->currentIndex(), 1);
    ASSERT_EQ(f.CurrentItem(), items[0].toLongLong());
    EXPECT_EQ(f.EdtVoce->text(), L("A"));
    EXPECT_LE(f.sizeHint().width(), 1366);
    EXPECT_LE(f.sizeHint().height(), 768);
    f.Modifica();
    ASSERT_EQ(f.Mode(), L("MODIFICA")) << lastText().toStdString();
    // The annex page is closed during an edit, so the current annex cannot change under the locked
    // item.
    EXPECT_FALSE(f.PageControl->isTabEnabled(0));
    // The refusal names the user who holds the lock, which shows that Modifica took it on the
    // server and did not merely change the form's mode.
    const QString refused = otherSessionLocks(items[0]);
    EXPECT_TRUE(refused.contains(L("ADMIN"))) << refused.toStdString();

    // a calculated item without formula is refused before anything is written; mode and text stay
    f.EdtDesVoce->setText(L("Voce nuova"));
    // Button 1 of this group is the calculated kind, and item A has no formula. The refusal keeps
    // the mode, so the second Conferma below works without another Modifica.
    f.RGFLCalc->button(1)->click();
    EXPECT_FALSE(f.Conferma());
    EXPECT_EQ(lastText(), L("Campi obbligatori non inseriti o errati"));
    EXPECT_EQ(f.Mode(), L("MODIFICA"));
    EXPECT_EQ(f.EdtDesVoce->text(), L("Voce nuova"));

    // Button 2 puts back the typed kind, stored as "I", which needs no formula.
    f.RGFLCalc->button(2)->click();
    f.RgAccInc->button(1)->click();
    ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
    EXPECT_EQ(f.Mode(), L("RICERCA"));
    // "I" is the kind chosen again above. "A" comes from button 1 of the amount group; the set-up
    // had stored "S", so this column proves that the change was written.
    EXPECT_EQ(value(L("SELECT DESVOCE || '/' || FLCALC || '/' || FLENTSPE FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {items[0].toLongLong()}),
              L("Voce nuova/I/A"));
    EXPECT_EQ(otherSessionLocks(items[0]), QString()) << "the update gave the lock back";

    // an item inserted after the current one, then "Abbandona" of a second edit keeps nothing locked
    f.Inserimento();
    ASSERT_EQ(f.Mode(), L("INSERIMENTO"));
    // Only the code and the description are entered. The side "E" and the kind "N" found in the
    // table below are therefore what the form itself supplies for a new item.
    f.EdtVoce->setText(L("D"));
    f.EdtDesVoce->setText(L("Voce D"));
    ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
    if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
        f.grab().save(keep + L("/FrmVociPatStab.png"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVOCIPATSTAB WHERE IDALLEGATO = ? AND INDVOCE = 'D' AND APP = 'E' AND FLCALC = 'N'"),
                    {annex.toLongLong()}),
              L("1"));
}

// What each rights string lets the register do on an item.
TEST_F(PactWizardTest, TheRegisterFollowsTheRights)
{
    // The expectations for one rights string: which buttons are offered, the mode after Modifica,
    // and whether a confirmed change reaches the table.
    struct Case {
        const char* rights;
        bool insert, modify;
        const char* afterModifica;
        bool writes;
    };
    // Counting from 0, position 1 is the right to insert, 2 to modify and 3 to delete. "10010" is
    // the special case: the right to delete is enough to enter MODIFICA, since an item is deleted
    // from that mode, but not enough to write a change.
    for (const Case& c : {Case{"10000", false, false, "RICERCA", false}, Case{"11000", true, false, "RICERCA", false},
                          Case{"10010", false, false, "MODIFICA", false}, Case{"11100", true, true, "MODIFICA", true}}) {
        SCOPED_TRACE(c.rights);
        TFormVociPatStab f;
        openItems(f, c.rights, "B");
        EXPECT_EQ(f.BtnInserimento->isEnabled(), c.insert);
        EXPECT_EQ(f.BtnModifica->isEnabled(), c.modify);
        EXPECT_TRUE(f.btnLookUp->isEnabled());
        // Called directly and not through the button, which is disabled in three of the four
        // cases. This way the mode routine's own check of the rights is tested, and not just the
        // state of the button.
        f.Modifica();
        EXPECT_EQ(f.Mode(), L(c.afterModifica));
        // Deleting needs both the right and the mode: "11100" reaches MODIFICA but has no right to
        // delete, so its button stays off.
        EXPECT_EQ(f.BtnCancella->isEnabled(), QString(L(c.rights)).mid(3, 1) == L("1") && f.Mode() == L("MODIFICA"));
        // The two cases that stay in RICERCA have nothing to confirm or abandon.
        if (f.Mode() != L("MODIFICA"))
            continue;
        f.EdtDesVoce->setText(L("Scritta ") + L(c.rights));
        EXPECT_EQ(f.Conferma(), c.writes);
        // The text carries the rights string, so a text left by an earlier case cannot be taken
        // for this one's.
        EXPECT_EQ(value(L("SELECT DESVOCE FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {items[1].toLongLong()}) == L("Scritta ") + L(c.rights),
                  c.writes);
        // A refused confirmation leaves the form in MODIFICA with the item locked. Abbandona is
        // then what gives the lock back, as the next checks require.
        if (!c.writes) {
            EXPECT_EQ(f.Mode(), L("MODIFICA"));
            f.Abbandona();
        }
        EXPECT_EQ(f.Mode(), L("RICERCA"));
        EXPECT_EQ(otherSessionLocks(items[1]), QString()) << "nothing stays locked";
        // the other session's lock goes, for the next case
        value(L("DELETE FROM CFLOCKS WHERE TABELLA = 'CFVOCIPATSTAB'"));
    }
}

// The full course of a quarter: preparation, typing, computation and consolidation in one form,
// then the same pact found and cancelled from the reprint page of a second form.
TEST_F(PactWizardTest, AQuarterIsPreparedTypedComputedAndConsolidated)
{
    const QString day = L("31/03/%1").arg(year);
    TFormPattoStab f;
    f.Setup(L("Generazione Patto"), L("ADMIN"), L("11111"));
    prepare(f, day);
    ASSERT_EQ(f.PageControl->currentIndex(), 2) << lastText().toStdString();
    looked(f, "2-prepared");
    // A new run starts at zero for every item. C is calculated, but it stays at zero until the
    // computation.
    EXPECT_EQ(grid(f), L("A=0,00 B=0,00 C=0,00"));
    // Each amount is an edit of its own: choose the row, open it, type, confirm. The confirmation
    // writes to the current row, so the row has to be chosen first.
    for (const auto& [code, amount] : {std::pair{"A", "10,00"}, {"B", "5,00"}}) {
        f.DBGrid->setCurrentCell(row(f, code), 0);
        f.BtnModificaClick();
        f.EdtImpEser->setText(L(amount));
        f.BtnConfermaImpClick();
    }
    // an amount the server refuses keeps the mode and what was typed
    f.DBGrid->setCurrentCell(row(f, "A"), 0);
    f.BtnModificaClick();
    f.EdtImpEser->setText(L("abc"));
    f.BtnConfermaImpClick();
    EXPECT_EQ(f.EdtImpEser->text(), L("abc"));
    EXPECT_TRUE(f.BtnConfermaImp->isEnabled());
    // The refused edit is given up here, so A keeps its 10,00 and the computation starts from
    // confirmed amounts.
    f.BtnAnnullaImp->click();

    f.BtnCalcolaClick();
    EXPECT_TRUE(f.Computed()) << lastText().toStdString();
    looked(f, "2-computed");
    // C = A + B = 10,00 + 5,00 = 15,00; the typed rows are unchanged by the computation.
    EXPECT_EQ(grid(f), L("A=10,00 B=5,00 C=15,00"));
    // A computed run no longer takes typed amounts, or C could disagree with the rows it was
    // computed from.
    EXPECT_FALSE(f.BtnModifica->isEnabled());
    EXPECT_TRUE(f.BtnConsolida->isEnabled());
    // The run holds its items from the preparation until the consolidation, so another user cannot
    // change a formula or a kind in between.
    EXPECT_FALSE(itemFree());

    // The answer is queued before the click, because the question is put and answered inside the
    // slot.
    boxes.push(ResultYes);
    f.BtnConsolidaClick();
    EXPECT_TRUE(f.Consolidated());
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    // The rows of A, B and C, now marked definitive.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFSTAMPAPATSTAB WHERE FLDEF = 'S' AND ESER = ?"), {year}), L("3"));
    EXPECT_TRUE(itemFree());

    // the consolidated pact chosen by year, quarter and day, and cancelled
    TFormPattoStab again;
    again.Setup(L("Generazione Patto"), L("ADMIN"), L("11111"));
    again.show();
    QCoreApplication::processEvents();
    // The reprint choice leads from the first page straight to page 3, without a preparation.
    again.RbRistampa->setChecked(true);
    again.BtnAvantiClick();
    ASSERT_EQ(again.PageControl->currentIndex(), 3) << lastText().toStdString();
    // Nothing is chosen by the test: with a single consolidated pact the page already stands on
    // its year, quarter and day.
    EXPECT_EQ(again.EdtEserRist->currentText(), QString::number(year));
    EXPECT_EQ(again.EdtPeriodoRist->currentText(), L("1"));
    EXPECT_EQ(again.EdtDataRist->currentText(), day);
    looked(again, "3-reprint");
    boxes.push(ResultYes);
    again.BtnAnnullaPattoClick();
    EXPECT_EQ(lastText(), L("Annullamento Effettuato"));
    // Counted without a filter on the mark or the session, so neither consolidated nor provisional
    // rows may be left.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFSTAMPAPATSTAB")), L("0"));
    // nothing left: the choice is incomplete
    again.BtnAnnullaPattoClick();
    EXPECT_EQ(lastText(), L("Dati mancanti o data incoreerente col periodo"));
}

// First a refused day, then the correction on the same page, then the way back from the run, which
// has to undo both the rows and the locks of the preparation.
TEST_F(PactWizardTest, ADayOutsideTheQuarterStaysAndGoingBackDeletesTheRun)
{
    TFormPattoStab f;
    f.Setup(L("Generazione Patto"), L("ADMIN"), L("11111"));
    f.show();
    looked(f, "0-choice");
    // The first of April is one day past the first quarter. prepare() checks the page only before
    // its last step, so the refusal shows up here.
    prepare(f, L("01/04/%1").arg(year));
    EXPECT_EQ(f.PageControl->currentIndex(), 1);
    looked(f, "1-run");
    EXPECT_EQ(lastText(), L("Dati mancanti o data incoreerente col periodo"));
    f.EdtDataStampa->setText(L("31/03/%1").arg(year));
    // The annex chosen before the refusal is still selected; correcting the day is enough to go
    // on.
    f.BtnAvantiClick();
    ASSERT_EQ(f.PageControl->currentIndex(), 2);
    // One provisional row for each of the three items.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFSTAMPAPATSTAB WHERE FLDEF = 'N'")), L("3"));
    f.BtnIndietroClick();
    EXPECT_EQ(f.PageControl->currentIndex(), 1);
    // Going back deletes the run, and does not just hide it; otherwise the next preparation would
    // meet its rows.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFSTAMPAPATSTAB")), L("0"));
    EXPECT_TRUE(itemFree());
}

// The two title pages show the picture of the program's folder (an empty frame without one); the
// preparation's data and the annexes stand each in its group; after a computation the side bar's
// "Annulla" gives it up and prepares the run again with the amounts typed gone, the items still held.
TEST_F(PactWizardTest, TheTitlePagesShowTheirPictureAndTheSideBarsAnnullaPreparesTheRunAgain)
{
    const QString before = print::programFolder();
    // The program folder is a setting shared by the whole process. The guard puts it back even
    // when an ASSERT leaves the test early, before the temporary folders are gone.
    const auto back = qScopeGuard([&] { print::setProgramFolder(before); });
    QTemporaryDir empty, program;
    print::setProgramFolder(empty.path());
    {
        // A form is built for each folder, because the folder in force when it is created decides
        // its pictures.
        TFormPattoStab none;
        EXPECT_TRUE(none.Image0->pixmap().isNull() && none.Image1->pixmap().isNull());
    }
    QImage picture(18, 33, QImage::Format_RGB32);
    // a folder with only the picture the program ships shows that one
    ASSERT_TRUE(QDir(empty.path()).mkpath(L("Immagini")));
    // For this picture just its presence is checked: JPEG is lossy, so an exact colour could not
    // be relied on.
    picture.fill(Qt::darkRed);
    ASSERT_TRUE(picture.save(QDir(empty.path()).filePath(L("Immagini/AutoComposizione.jpg")), "JPG"));
    {
        TFormPattoStab shipped;
        EXPECT_FALSE(shipped.Image0->pixmap().isNull() || shipped.Image1->pixmap().isNull());
    }
    ASSERT_TRUE(QDir(program.path()).mkpath(L("Immagini")));
    // A second colour in a lossless format, so that the pixel below can be compared exactly and
    // cannot come from the red picture of the other folder.
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(QDir(program.path()).filePath(L("Immagini/AutoComposizione.bmp")), "BMP"));
    print::setProgramFolder(program.path());

    TFormPattoStab f;
    f.Setup(L("Generazione Patto"), L("ADMIN"), L("11111"));
    for (QLabel* image : { f.Image0, f.Image1 }) {
        // Checked first, since a null pixmap has no pixel to read below.
        ASSERT_FALSE(image->pixmap().isNull()) << image->objectName().toStdString();
        EXPECT_EQ(image->pixmap().toImage().pixelColor(5, 5), QColor(Qt::darkBlue));
    }
    EXPECT_TRUE(f.PageControl->widget(0)->isAncestorOf(f.Image0));
    EXPECT_TRUE(f.PageControl->widget(1)->isAncestorOf(f.Image1));
    f.show();
    looked(f, "0-pictured");
    EXPECT_EQ(f.GBDati->title(), L("Dati per la Predisposizione del Patto"));
    for (QWidget* w : std::initializer_list<QWidget*> { f.EdtEser, f.EdtDataStampa })
        EXPECT_TRUE(f.GBDati->isAncestorOf(w)) << w->objectName().toStdString();
    EXPECT_EQ(f.GBAllegati->title(), L("Lista Allegati"));
    for (QWidget* w : std::initializer_list<QWidget*> { f.DBTreeAllegati, f.CbSelTutti })
        EXPECT_TRUE(f.GBAllegati->isAncestorOf(w)) << w->objectName().toStdString();

    prepare(f, L("31/03/%1").arg(year));
    ASSERT_EQ(f.PageControl->currentIndex(), 2) << lastText().toStdString();
    f.DBGrid->setCurrentCell(row(f, "A"), 0);
    // Real clicks are used from here on, and not calls of the slots: a disabled button ignores a
    // click, so each step also proves that its button was offered.
    QTest::mouseClick(f.BtnModifica, Qt::LeftButton);
    // The field already shows an amount; selecting it makes the typed text replace it instead of
    // being added to it.
    f.EdtImpEser->selectAll();
    QTest::keyClicks(f.EdtImpEser, L("10,00"));
    QTest::mouseClick(f.BtnConfermaImp, Qt::LeftButton);
    EXPECT_FALSE(f.BtnAnnullaCalcolo->isEnabled()) << "nothing computed to give up yet";
    QTest::mouseClick(f.BtnCalcola, Qt::LeftButton);
    ASSERT_TRUE(f.Computed()) << lastText().toStdString();
    // B was left at zero, so C = 10,00 + 0,00.
    EXPECT_EQ(grid(f), L("A=10,00 B=0,00 C=10,00"));
    looked(f, "2-sidebar");

    // in the side bar, with its hint, beside the prints of the run
    EXPECT_TRUE(f.SideBar->isAncestorOf(f.BtnAnnullaCalcolo));
    EXPECT_TRUE(f.SideBar->isAncestorOf(f.BtnAnteprima) && f.SideBar->isAncestorOf(f.BtnStampa));
    EXPECT_EQ(f.BtnAnnullaCalcolo->text(), L("Annulla"));
    EXPECT_EQ(f.BtnAnnullaCalcolo->toolTip(), L("Annulla digitazione"));
    ASSERT_TRUE(f.BtnAnnullaCalcolo->isEnabled());
    // The first click is answered with Cancel: the question is asked, but neither the computation
    // nor the amounts are touched.
    boxes.push(ResultCancel);
    QTest::mouseClick(f.BtnAnnullaCalcolo, Qt::LeftButton);
    EXPECT_EQ(lastText(), L("Sicuri di voler abbanondare?"));
    EXPECT_TRUE(f.Computed()) << "Annulla keeps the computation";
    boxes.push(ResultOk);
    QTest::mouseClick(f.BtnAnnullaCalcolo, Qt::LeftButton);
    EXPECT_FALSE(f.Computed());
    // The typed 10,00 of A is gone too: the run is prepared anew and not just set back to the
    // state before the computation.
    EXPECT_EQ(grid(f), L("A=0,00 B=0,00 C=0,00"));
    // Restricted to this session and to provisional rows: three again, so the old rows were
    // replaced and not added to.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFSTAMPAPATSTAB WHERE FLDEF = 'N' AND CODSES = ?"),
                  { body->sessionText().toLongLong() }),
        L("3"));
    EXPECT_TRUE(f.BtnCalcola->isEnabled() && f.BtnModifica->isEnabled());
    EXPECT_FALSE(itemFree()) << "the run keeps its items";
    // The bottom button leaves the run altogether, unlike the side bar's, and with it go the locks
    // on the items.
    f.BtnAnnullaClick();
    EXPECT_TRUE(itemFree());
}

// Escape on the run's page leaves as the bottom "Annulla" does: the run deleted, the items free for
// another user. The page shows the rights, the user and the mode, the annex's code and the row's.
TEST_F(PactWizardTest, EscapeOnTheRunLeavesNoRunAndNoLock)
{
    // Leaving by the keyboard must go through the same clean-up as leaving by the button, or the
    // run and its locks would outlive the form.
    TFormPattoStab f;
    f.Setup(L("Generazione Patto"), L("ADMIN"), L("11111"));
    prepare(f, L("31/03/%1").arg(year));
    ASSERT_EQ(f.PageControl->currentIndex(), 2);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFSTAMPAPATSTAB WHERE FLDEF = 'N'")), L("3"));
    EXPECT_FALSE(itemFree()) << "the run holds its items";
    // The panels are, from 0, the rights, the user and the mode.
    EXPECT_EQ(f.StatusInfo->Panel(1)->text(), L("UTENTE :  ADMIN"));
    EXPECT_EQ(f.StatusInfo->Panel(2)->text(), L("RICERCA"));
    EXPECT_FALSE(f.StatusInfo->Panel(0)->text().isEmpty());
    EXPECT_EQ(f.EdtIdAllegato->text(), L("A"));
    f.DBGrid->setCurrentCell(row(f, "B"), 0);
    // The fields beside the grid follow its current row; they only display, as the next check
    // shows.
    EXPECT_EQ(f.EdtIndVoce->text() + L("|") + f.EdtDesVoce->text(), L("B|Voce B"));
    EXPECT_TRUE(f.EdtIndVoce->isReadOnly() && f.EdtDesVoce->isReadOnly() && f.EdtIdAllegato->isReadOnly());
    looked(f, "2-run");

    // The key is sent to the form itself and not to the widget with the focus, so the result does
    // not depend on where the preparation left the focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
    // The whole table is counted, with no filter on session or mark.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFSTAMPAPATSTAB")), L("0"));
    EXPECT_TRUE(itemFree());
}

} // namespace

namespace {

TEST_F(PactWizardTest, TheDuplicationCopiesTheYearOnceUnlessAskedToOverwriteAndCopiesAnAnnex)
{
    // The number of annexes of a year, asked again at each call, so that it can be compared before
    // and after a copy.
    const auto annexes = [&](int y) { return value(L("SELECT COUNT(*) FROM CFALLEGPATSTAB WHERE ESER = ?"), {y}); };
    // The cases build on one another and must stay in this order: the first copies the year, the
    // second meets that copy and is refused, the third overwrites it.
    const struct {
        bool overwrite;
        int result;
        const char* said;
    } cases[] = {{false, QDialog::Accepted, ""}, {false, QDialog::Rejected, "esiste già"}, {true, QDialog::Accepted, ""}};
    for (const auto& c : cases) {
        // Boxes of the previous case are dropped, so lastText() cannot return an older message.
        boxes.clear();
        TFormDuplicaElPatto f;
        f.EdtAnnoPartenza->setCurrentText(QString::number(year));
        f.ChkSovrascrivi->setChecked(c.overwrite);
        f.BtnEseguiClick();
        EXPECT_EQ(f.result(), c.result) << c.overwrite;
        // An empty expected text is contained in any message, so the accepted cases say nothing
        // about boxes; the refusal has to mention that the data exist already.
        EXPECT_TRUE(lastText().contains(L(c.said))) << lastText().toStdString();
        // Still one after the overwriting case, so the copy replaces the annex there and does not
        // put a second one beside it.
        EXPECT_EQ(annexes(year + 1), L("1"));
    }
    // one annex into a new code of its year; a code already there is refused and the fields stay
    for (const auto& [code, result] : {std::pair{"B", int(QDialog::Accepted)}, {"B", int(QDialog::Rejected)}}) {
        // The same copy is asked twice: the first creates code B, the second finds it taken and is
        // rejected with the code still in its field.
        TFormDuplicaElPatto f;
        f.RbAllegato->setChecked(true);
        f.EdtAnnoAll->setCurrentText(QString::number(year));
        f.EdtAllegato->setText(L("A"));
        f.EdAllArrivo->setText(L(code));
        f.EdtDesAllArrivo->setText(L("Copia"));
        f.BtnEseguiClick();
        EXPECT_EQ(f.result(), result);
        EXPECT_EQ(f.EdAllArrivo->text(), L(code));
    }
    // Annex A and its one copy B; the refused second attempt added nothing.
    EXPECT_EQ(annexes(year), L("2"));
}

} // namespace

namespace {

TEST_F(PactWizardTest, TheFormulaNamesOnlyTheOtherItemsOfItsAnnex)
{
    // an item of another annex of the year
    const QString other = call("fnCFAllegPatStabIns", {L("Z"), L("Altro"), QString::number(year), body->sessionText(), L("?")}).values.last();
    // Q is a real item of the same year, but in annex Z. "A + Q" must therefore fail for belonging
    // to another annex, while "A + X" fails because X exists nowhere.
    call("fnCFVociPatStabIns", {L("Q"), L("Altra voce"), QString(), other, L("E"), L("I"), L("S"), QString(), body->sessionText(), L("?")});
    // The formula being edited is that of C, so "C + A" is refused for naming itself. "A +" is
    // incomplete. The blank text is rejected without any message, which is why its expected text
    // is empty.
    const struct {
        const char* formula;
        bool accepted;
        const char* said; // the last box
    } cases[] = {
        {"A + B", true, ""},
        {"(A - B) * 2 / 3", true, ""},
        {"A + X", false, "La formula inserita non è corretta"},
        {"A + Q", false, "La formula inserita non è corretta"},
        {"C + A", false, "La formula inserita non è corretta"},
        {"A +", false, "La formula inserita non è corretta"},
        {"   ", false, ""},
    };
    for (const auto& c : cases) {
        boxes.clear();
        TFormVociCalcolate f(annex.toLongLong(), items[2].toLongLong(), L(c.formula));
        f.btnEsegui->click();
        // A dialog that was never accepted reads as rejected, so a refused formula that leaves the
        // dialog open counts as refused too.
        EXPECT_EQ(f.result() == QDialog::Accepted, c.accepted) << c.formula;
        EXPECT_EQ(lastText(), L(c.said)) << c.formula;
    }
    // the variables offered are the other items; an operator goes in at the caret
    TFormVociCalcolate f(annex.toLongLong(), items[2].toLongLong(), L("A"));
    QStringList offered;
    for (int i = 0; i < f.VarListBox1->count(); ++i)
        offered << f.VarListBox1->item(i)->text();
    // Three items in the annex less C itself leaves A and B.
    EXPECT_EQ(offered.size(), 2) << offered.join(L(",")).toStdString();
    // The operator goes in where the caret stands, so the caret is put after "A"; at the start of
    // the text the operator would come before it.
    f.Memo1->moveCursor(QTextCursor::End);
    f.Btnpiu->click();
    EXPECT_EQ(f.Formula(), L("A + "));
}

} // namespace

namespace {

TEST_F(PactWizardTest, ChaptersAreLinkedByRangesComparedAsNumbers)
{
    // Kind "N" is the item linked to chapters, the kind whose links this form edits.
    const QString linked = call("fnCFVociPatStabIns", {L("N1"), L("Entrate proprie"), QString(), annex, L("E"), L("N"), L("A"), QString(),
                                                       body->sessionText(), L("?")})
                               .values.last();
    // The resource codes are text, and they are chosen so that the two orders differ: as text they
    // sort 10, 11, 2, 9, as numbers 2, 9, 10, 11. The chapter numbers come out as 909 to 912.
    for (const auto& [id, resource] : {std::pair{9700009, "9"}, {9700010, "10"}, {9700011, "11"}, {9700012, "2"}})
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODTIT, CODRIS) VALUES (?, ?, 'E', ?, 1, 'U9', '1', ?)"),
             {id, year, id - 9700000 + 900, L(resource)});
    TFormGestPatStab f;
    f.Setup(L("Aggiornamento Patto"), L("ADMIN"), L("11111"));
    f.show();
    QCoreApplication::processEvents();
    f.DBLKEser->setCurrentText(QString::number(year));
    // The nodes carry the item's identifier as their data. An identifier that is not found changes
    // nothing, so the current item is asserted right after the call.
    const auto select = [&](const QString& item) {
        for (QTreeWidgetItemIterator it(f.DBTree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == item)
                f.DBTree->setCurrentItem(*it);
    };
    select(linked);
    ASSERT_EQ(f.CurrentItem(), linked.toLongLong());
    f.BtnCreaCollClick();
    ASSERT_EQ(f.PageControl->currentIndex(), 1) << lastText().toStdString();
    // "Da" chooses among the year's budget codes of the item's side, and writes the chosen one's resource
    f.Ranges[2].box->setChecked(true);
    QStringList sides;
    QString chosen;
    // Stands in for the find window: it receives the window's data set, notes the side of each
    // row, goes back to the first row and accepts it. The first record is then the one whose
    // resource the form must take.
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        TDataSet* codes = lookUp.DataSet();
        for (codes->first(); !codes->eof(); codes->next())
            sides << codes->fieldByName(L("APP"))->asString();
        codes->first();
        if (codes->eof())
            return int(QDialog::Rejected);
        chosen = codes->fieldByName(L("CODRIS"))->asString();
        return int(QDialog::Accepted);
    });
    // The driver is shared by the whole process and refers to local variables of this test, so it
    // must be gone when the test ends, also after a failed ASSERT.
    const auto restore = qScopeGuard([] { table::SetLookUpDriver({}); });
    ASSERT_TRUE(f.Ranges[2].pickFrom->isEnabled());
    f.Ranges[2].pickFrom->click();
    // One entry left means that every code offered was of side "E", the item's own; an empty list
    // would fail the comparison as well.
    sides.removeDuplicates();
    EXPECT_EQ(sides, QStringList{L("E")});
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(f.Ranges[2].from->text(), chosen);
    // resources 9 to 10: "10" is not before "9"
    f.Ranges[2].from->setText(L("9"));
    f.Ranges[2].to->setText(L("10"));
    f.FilterChapters();
    const auto offered = [&] {
        QStringList ids;
        // the test's chapters beside the demo's
        for (int i = 0; i < f.DBTreeCap->count(); ++i)
            if (const QString id = f.DBTreeCap->item(i)->data(Qt::UserRole).toString(); id.startsWith(L("97000")))
                ids << id;
        // Sorted here, because the test is about which chapters are offered and not about their
        // order.
        ids.sort();
        return ids;
    };
    EXPECT_EQ(offered(), (QStringList{L("9700009"), L("9700010")}));
    // a start alone filters nothing
    f.Ranges[2].to->clear();
    f.FilterChapters();
    const QStringList all = offered();
    // 11 lies above the earlier end and 2 below the start still entered, so seeing both shows that
    // neither limit is applied.
    EXPECT_TRUE(all.contains(L("9700011")) && all.contains(L("9700012")));
    for (int i = 0; i < f.DBTreeCap->count(); ++i)
        if (QStringList{L("9700009"), L("9700010"), L("9700011")}.contains(f.DBTreeCap->item(i)->data(Qt::UserRole).toString()))
            f.DBTreeCap->item(i)->setSelected(true);
    // Three of the four chapters are selected; the confirmation stores their links and returns to
    // the first page, where the grid lists them.
    f.BtnConfermaClick();
    EXPECT_EQ(f.PageControl->currentIndex(), 0);
    EXPECT_EQ(f.DBGridCap->rowCount(), 3);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPATSTABPEG WHERE IDVOCEPATSTAB = ?"), {linked.toLongLong()}), L("3"));
    // the item's lock went with the confirmation
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFVOCIPATSTAB'")), L("0"));
}

} // namespace

namespace {

// The reprint of the consolidated annex "A": what it refuses, and the pages it prints in both languages.
// The links of an item are searched by chapter and centre, and all of them go at once after the
// question; the link mode ("CREA LEGAME") is taken only with the right to modify or to delete.
TEST_F(PactWizardTest, TheLinksAreSearchedAndAllOfThemCancelledAtOnce)
{
    // A chapter-linked item with two links made directly on the server, so that the searches and
    // the deletion start from a known state.
    const QString linked = call("fnCFVociPatStabIns", {L("N2"), L("Entrate collegate"), QString(), annex, L("E"), L("N"), L("A"), QString(),
                                                       body->sessionText(), L("?")})
                               .values.last();
    for (const auto& [id, cap] : {std::pair{9700021, 921}, {9700022, 922}})
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODTIT, CODRIS) VALUES (?, ?, 'E', ?, 1, 'U9', '1', '5')"),
             {id, year, cap});
    // linked as the form's confirmation links them, under the item's lock
    call("fnCFVociPatStabRLkDph", {linked, body->sessionText(), value(L("SELECT TMSLOCK FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"),
                                                                      {linked.toLongLong()}),
                                   L("S"), L("?")});
    for (const char* chapter : {"9700021", "9700022"})
        call("fnCFPatStabPEGIns", {linked, L(chapter), body->sessionText()});
    // The lock is given back before the form opens, since the form has to take it itself to enter
    // the link mode.
    call("fnCFVociPatStabRls", {linked, body->sessionText()});
    // Brings a form to the linked item. The rights are a parameter because the test opens one form
    // without the rights to modify or delete and one with them.
    const auto open = [&](TFormGestPatStab& f, const char* rights) {
        f.Setup(L("Aggiornamento Patto"), L("ADMIN"), L(rights));
        f.show();
        QCoreApplication::processEvents();
        f.DBLKEser->setCurrentText(QString::number(year));
        for (QTreeWidgetItemIterator it(f.DBTree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == linked)
                f.DBTree->setCurrentItem(*it);
    };
    {
        // reading and inserting only: no link mode
        TFormGestPatStab f;
        // Positions 2 and 3, to modify and to delete, are both 0. The slot is called directly, so
        // the form's own check refuses the link mode, and not just a disabled button.
        open(f, "11001");
        f.BtnCreaCollClick();
        EXPECT_EQ(f.PageControl->currentIndex(), 0);
        EXPECT_FALSE(f.Linking());
        EXPECT_FALSE(f.BtnCancTutti->isEnabled());
    }
    // opened from the menu, whose wait frame goes once the form is shown
    controls::TCVStatusBar menuBar;
    menuBar.AddPanel(L("Hint"));
    // Puts up the wait frame as the menu would. It is asserted before the form opens; otherwise
    // its absence afterwards would prove nothing.
    forms::ShowWaitFrame(&menuBar, forms::WaitWorking);
    ASSERT_TRUE(forms::CurrentWaitFrame());
    TFormGestPatStab f;
    open(f, "11111");
    EXPECT_FALSE(forms::CurrentWaitFrame());
    ASSERT_EQ(f.DBGridCap->rowCount(), 2);
    EXPECT_EQ(f.StatusInfo->Panel(2)->text(), L("RICERCA"));
    f.EdtCap->setText(L("922"));
    // Setting the text from code does not emit editingFinished, which in use follows Enter or the
    // loss of focus, so the test emits it.
    emit f.EdtCap->editingFinished();
    ASSERT_EQ(f.DBGridCap->rowCount(), 1);
    EXPECT_EQ(f.DBGridCap->item(0, 2)->text(), L("922"));
    f.EdtCap->clear();
    emit f.EdtCap->editingFinished();
    // a centre chosen by its description writes its code, which the grid filters on: these chapters have none
    ASSERT_GT(f.EdtDesCdr->count(), 1);
    // Changing the index from code does not emit activated, the signal of a choice made by the
    // user; it is emitted by hand on the next line.
    f.EdtDesCdr->setCurrentIndex(1);
    emit f.EdtDesCdr->activated(1);
    EXPECT_EQ(f.EdtNumCdr->text(), f.EdtDesCdr->itemData(1).toString());
    EXPECT_EQ(f.DBGridCap->rowCount(), 0);
    // No signal is emitted by hand this time: emptying the code is enough to reset the description
    // and bring both links back.
    f.EdtNumCdr->clear();
    EXPECT_EQ(f.EdtDesCdr->currentIndex(), 0) << "the description follows the code";
    EXPECT_EQ(f.DBGridCap->rowCount(), 2);
    f.BtnCreaCollClick();
    ASSERT_EQ(f.PageControl->currentIndex(), 1) << lastText().toStdString();
    EXPECT_EQ(f.StatusInfo->Panel(2)->text(), L("CREA LEGAME"));
    // The heading names the year, the annex and the item, here the year followed by "A N2".
    EXPECT_EQ(f.LblEsercizio->text() + L(" ") + f.EdtAllegato->text() + L(" ") + f.EdtIndVoce->text(), QString::number(year) + L(" A N2"));
    EXPECT_TRUE(f.btnLookUp->isEnabled());
    // the centre's filter on its box: unticked it empties its edit and filters no more
    EXPECT_FALSE(f.EdtNumCdrDaAgg->isEnabled());
    f.CBCDR->setChecked(true);
    ASSERT_TRUE(f.EdtNumCdrDaAgg->isEnabled());
    // A centre number that no chapter is expected to have, to reach the message for an empty
    // result.
    f.EdtNumCdrDaAgg->setText(L("999999999"));
    boxes.clear();
    f.FilterChapters();
    EXPECT_EQ(f.DBTreeCap->count(), 0);
    EXPECT_EQ(lastText(), L("Non ci sono capitoli per il filtro scelto."));
    // Unticking the box empties the edit and filters again by itself; FilterChapters() is not
    // called a second time.
    f.CBCDR->setChecked(false);
    EXPECT_TRUE(f.EdtNumCdrDaAgg->text().isEmpty());
    EXPECT_GT(f.DBTreeCap->count(), 0);
    // Leaves the link mode without confirming: the two links are still there, and no link was
    // added.
    f.Visualizzazione();
    EXPECT_EQ(f.PageControl->currentIndex(), 0);
    EXPECT_EQ(f.StatusInfo->Panel(2)->text(), L("RICERCA"));
    ASSERT_EQ(f.DBGridCap->rowCount(), 2);

    // The first answer is No, and both links must survive it; only the second, Yes, deletes them.
    boxes.push(ResultNo);
    f.BtnCancTuttiClick();
    EXPECT_EQ(lastText(), L("Confermi la cancellazione di tutti i collegamenti ai capitoli?"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPATSTABPEG WHERE IDVOCEPATSTAB = ?"), {linked.toLongLong()}), L("2"));
    boxes.push(ResultYes);
    f.BtnCancTuttiClick();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPATSTABPEG WHERE IDVOCEPATSTAB = ?"), {linked.toLongLong()}), L("0"));
    EXPECT_EQ(f.DBGridCap->rowCount(), 0);
    // No answer is queued for this call: without links the form gives its message and does not
    // reach the question.
    f.BtnCancTuttiClick();
    EXPECT_EQ(lastText(), L("Non ci sono capitoli agganciati alla voce selezionata"));
}

// The links form on a chapter-linked item whose links are made as its confirmation makes them.
class PactLinksTest : public PactWizardTest
{
protected:
    // A chapter-linked item of the test's annex on `side`, taking `amount`, linked to `chapters`.
    QString linkedItem(const char* code, const char* description, const char* side, const char* amount,
        const QStringList& chapters)
    {
        // Kind "N" marks the item as linked to chapters; the side and the amount taken vary with
        // the caller.
        const QString item = call("fnCFVociPatStabIns",
            { L(code), L(description), QString(), annex, L(side), L("N"), L(amount), QString(),
                body->sessionText(), L("?") })
                                 .values.last();
        // Without chapters there is nothing to do under a lock, so none is taken.
        if (chapters.isEmpty())
            return item;
        call("fnCFVociPatStabRLkDph",
            { item, body->sessionText(),
                value(L("SELECT TMSLOCK FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), { item.toLongLong() }),
                L("S"), L("?") });
        for (const QString& chapter : chapters)
            call("fnCFPatStabPEGIns", { item, chapter, body->sessionText() });
        // The lock goes before any form opens, because the form asks for it again when it edits
        // the links.
        call("fnCFVociPatStabRls", { item, body->sessionText() });
        return item;
    }
    // The form open on the year, the item's node clicked as the clerk clicks it.
    void open(TFormGestPatStab& f, const QString& item)
    {
        f.Setup(L("Aggiornamento Patto"), L("ADMIN"), L("11111"));
        // A fixed size keeps the tree and the grid large enough for the clicks, which are aimed at
        // positions on the screen.
        f.resize(1280, 700);
        f.show();
        QCoreApplication::processEvents();
        // The year is typed and not set, as a user would choose it; the next line checks that the
        // typed digits did select it.
        QTest::keyClicks(f.DBLKEser, QString::number(year));
        ASSERT_EQ(f.DBLKEser->currentText(), QString::number(year));
        for (QTreeWidgetItemIterator it(f.DBTree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == item) {
                // A click needs a point inside the visible part of the tree, so the node is
                // scrolled into view first.
                f.DBTree->scrollToItem(*it);
                QTest::mouseClick(
                    f.DBTree->viewport(), Qt::LeftButton, {}, f.DBTree->visualItemRect(*it).center());
            }
        ASSERT_EQ(f.CurrentItem(), item.toLongLong());
    }
    // The identifier of the linked chapter, kept as data of the row's first cell.
    static QString linkAt(const TFormGestPatStab& f, int row)
    {
        return f.DBGridCap->item(row, 0)->data(Qt::UserRole).toString();
    }
    // The links as the grid shows them, in its order. linked() gives those stored in the table in
    // order of identifier, so the two are compared by content and not by position.
    static QStringList links(const TFormGestPatStab& f)
    {
        QStringList ids;
        for (int r = 0; r < f.DBGridCap->rowCount(); ++r)
            ids << linkAt(f, r);
        return ids;
    }
    static void clickRow(TFormGestPatStab& f, int row)
    {
        // The click goes to the centre of the fourth column's cell, in the viewport's coordinates;
        // the row must therefore be in view.
        QTest::mouseClick(f.DBGridCap->viewport(), Qt::LeftButton, {},
            f.DBGridCap->visualItemRect(f.DBGridCap->item(row, 3)).center());
    }
    // Read from the table and not from the form, so that a row which merely vanished from the grid
    // is not taken for a deletion.
    QStringList linked(const QString& item)
    {
        QStringList ids;
        QSqlQuery q(body->connection());
        q.prepare(L("SELECT IDCAPITOLO FROM CFPATSTABPEG WHERE IDVOCEPATSTAB = ? ORDER BY IDCAPITOLO"));
        q.addBindValue(item.toLongLong());
        q.exec();
        while (q.next())
            ids << q.value(0).toString();
        return ids;
    }
};

// "Cancella " straight after the links are shown takes the current link (the first), not "no links";
// the place is kept after each deletion: the next link, or the last when the last went.
TEST_F(PactLinksTest, CancellaTakesTheCurrentLinkStraightAfterALoadAndKeepsThePlace)
{
    // Four chapters of the demo data suffice to delete a first, a middle and a last link and still
    // keep one for the refusal.
    QStringList chapters;
    QSqlQuery q(body->connection());
    q.prepare(L("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = 'E' ORDER BY IDCAPITOLO"));
    q.addBindValue(year);
    q.exec();
    while (q.next() && chapters.size() < 4)
        chapters << q.value(0).toString();
    ASSERT_EQ(chapters.size(), 4);
    const QString item = linkedItem("N3", "Entrate tributarie", "E", "A", chapters);
    TFormGestPatStab f;
    open(f, item);
    ASSERT_EQ(f.DBGridCap->rowCount(), 4);
    // The order of the grid before any deletion. Call it s0 to s3; everything below is measured
    // against it.
    const QStringList shown = links(f);
    EXPECT_EQ(f.DBGridCap->currentRow(), 0) << "a link is current as soon as the links are shown";
    boxes.push(ResultYes);
    QTest::mouseClick(f.BtnEliminaColl, Qt::LeftButton);
    EXPECT_EQ(lastText(), L("Confermi la cancellazione del collegamento?"));
    QStringList left = shown.mid(1);
    EXPECT_EQ(links(f), left);
    // Grid and table must agree on every link: the deleted one gone from the table, the others
    // still in it.
    for (const QString& id : shown)
        EXPECT_EQ(linked(item).contains(id), left.contains(id)) << id.toStdString();
    EXPECT_EQ(f.DBGridCap->currentRow(), 0) << "the next link takes the place of the one gone";
    EXPECT_FALSE(f.Linking());
    // a link in the middle, then the last one
    clickRow(f, 1);
    boxes.push(ResultYes);
    QTest::mouseClick(f.BtnEliminaColl, Qt::LeftButton);
    // After s0 the grid holds s1, s2, s3. Row 1, s2, is deleted and s3 moves up into row 1, which
    // stays current. Deleting s3, the last row, then leaves s1 current in row 0.
    left.removeAt(1);
    EXPECT_EQ(links(f), left);
    EXPECT_EQ(f.DBGridCap->currentRow(), 1);
    EXPECT_EQ(linkAt(f, 1), shown.at(3));
    boxes.push(ResultYes);
    QTest::mouseClick(f.BtnEliminaColl, Qt::LeftButton);
    EXPECT_EQ(links(f), QStringList { shown.at(1) });
    EXPECT_EQ(f.DBGridCap->currentRow(), 0) << "the last link gone, the one before it is current";
    // "No" deletes nothing
    boxes.push(ResultNo);
    QTest::mouseClick(f.BtnEliminaColl, Qt::LeftButton);
    EXPECT_EQ(linked(item), QStringList { shown.at(1) });
    boxes.push(ResultYes);
    QTest::mouseClick(f.BtnEliminaColl, Qt::LeftButton);
    EXPECT_TRUE(linked(item).isEmpty());
    // No answer is queued here: with no link left the message comes in place of the question.
    QTest::mouseClick(f.BtnEliminaColl, Qt::LeftButton);
    EXPECT_EQ(lastText(), L("Non ci sono capitoli agganciati alla voce selezionata"));
}

// The links grid is banded and selected in the grids' colours, and a title click orders it by that
// column (as numbers for a number) keeping the current link; the tool bar's exit closes the form.
TEST_F(PactLinksTest, TheLinksGridIsBandedSortedByATitleClickAndTheToolBarExits)
{
    // two chapters whose budget unit and chapter number go opposite ways, and a third
    QSqlQuery pair(body->connection());
    // Looks for chapters a and b of side "E" where a has the lower budget unit and the higher
    // chapter number. Ordered by unit a comes first, ordered by chapter number b does, so the
    // title click must visibly turn them round.
    pair.prepare(L("SELECT a.IDCAPITOLO, b.IDCAPITOLO FROM CFCAPITOLIPEG a JOIN CFCAPITOLIPEG b ON b.ESER = "
                   "a.ESER AND b.APP = a.APP "
                   "WHERE a.ESER = ? AND a.APP = 'E' AND a.UEB < b.UEB AND a.CAP > b.CAP ORDER BY "
                   "a.IDCAPITOLO, b.IDCAPITOLO"));
    pair.addBindValue(year);
    ASSERT_TRUE(pair.exec() && pair.next());
    const QString first = pair.value(0).toString(), second = pair.value(1).toString();
    // Any other chapter of the same year and side, the one with the lowest identifier, to give the
    // grid a third row.
    const QString third = value(L("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = 'E' "
                                  "AND IDCAPITOLO NOT IN (?, ?)"),
        { year, first.toLongLong(), second.toLongLong() });
    const QString item = linkedItem("N4", "Entrate extratributarie", "E", "S", { first, second, third });
    TFormGestPatStab f;
    open(f, item);
    ASSERT_EQ(f.DBGridCap->rowCount(), 3);
    // Before any click the grid is ordered by budget unit, so a stands above b. Without this check
    // the later turn would prove nothing.
    EXPECT_LT(links(f).indexOf(first), links(f).indexOf(second)) << "by budget unit first";
    // the current row on light yellow, the others banded white and grey-blue from the first record
    clickRow(f, 2);
    // the pointer off the rows, so that no row is drawn hovered
    QTest::mouseMove(f.DBGridCap->viewport(), QPoint(5, f.DBGridCap->viewport()->height() - 5));
    QCoreApplication::processEvents();
    // The colours are read from the painted grid and not from the model, so they are those the
    // user sees.
    const QImage painted = f.DBGridCap->viewport()->grab().toImage();
    const auto background = [&](int row) {
        // beside the short code of a cell that is not the focused one
        const QRect cell = f.DBGridCap->visualItemRect(f.DBGridCap->item(row, 1));
        // The grabbed picture counts in device pixels and the cell in logical ones, hence the
        // factor. The point lies near the cell's right edge, clear of its short text.
        return painted.pixelColor(QPoint(cell.right() - 6, cell.center().y()) * painted.devicePixelRatio());
    };
    // The banding counts records from 1, so grid row 0 has the colour of an odd row.
    EXPECT_EQ(background(0), table::GridRowOdd);
    EXPECT_EQ(background(1), table::GridRowEven);
    EXPECT_EQ(background(2), table::GridSelectedBack);
    // Remembered by identifier, because the row number will change with the new order.
    const QString current = linkAt(f, 2);
    // "Cap." orders by chapter number, as numbers
    const QPoint title(f.DBGridCap->horizontalHeader()->sectionViewportPosition(2) + 5,
        f.DBGridCap->horizontalHeader()->height() / 2);
    // The header takes its clicks on its own viewport; the point lies just inside the left edge of
    // the third section, the chapter number.
    QTest::mouseClick(f.DBGridCap->horizontalHeader()->viewport(), Qt::LeftButton, {}, title);
    ASSERT_EQ(f.DBGridCap->rowCount(), 3);
    EXPECT_LT(links(f).indexOf(second), links(f).indexOf(first));
    // Neighbours may be equal, since several chapters can share a number, so the order has to be
    // non-decreasing and not strictly rising.
    for (int r = 1; r < 3; ++r)
        EXPECT_LE(
            f.DBGridCap->item(r - 1, 2)->text().toLongLong(), f.DBGridCap->item(r, 2)->text().toLongLong());
    // The selection follows the link and not the row number, so a deletion after sorting would
    // still take the link the user had chosen.
    EXPECT_EQ(linkAt(f, f.DBGridCap->currentRow()), current) << "the current link stays current";
    if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
        f.grab().save(keep + L("/FrmGestPatStab-links.png"));

    // exit and the language frame stand in the tool bar
    EXPECT_EQ(f.FrmFramLang1->parentWidget(), f.ToolBar);
    // An action has no geometry of its own; the click goes to the button the tool bar made for it.
    QTest::mouseClick(f.ToolBar->widgetForAction(f.btnExit), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
}

// The second page's heading: the year, the annex and the item with their descriptions, the item's
// side ("Voce di : ") and the amount it takes ("Relativa a :") in the captions of its side, read-only.
TEST_F(PactLinksTest, TheSecondPageIsHeadedByTheAnnexAndTheItemWithTheirDescriptionsSideAndAmount)
{
    // "taken" is the button expected to be checked: the amount "S" is button 0, "A" button 1 and
    // "I" button 2. The captions of buttons 1 and 2 change with the side, from collections and
    // revenue terms to commitments and payments.
    const struct {
        const char *code, *description, *side, *amount;
        const char* captions[3];
        int taken;
    } cases[] = { { "N5", "Tributi propri", "E", "A", { "Assestato", "Accertamenti", "Incassi" }, 1 },
        { "N6", "Spese di personale", "S", "I", { "Assestato", "Impegni", "Pagamenti" }, 2 },
        { "N7", "Spese correnti", "S", "S", { "Assestato", "Impegni", "Pagamenti" }, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // No chapters are linked, so the heading is tested on an item whose link grid is empty.
        const QString item = linkedItem(c.code, c.description, c.side, c.amount, {});
        TFormGestPatStab f;
        open(f, item);
        QTest::mouseClick(f.BtnCreaColl, Qt::LeftButton);
        ASSERT_EQ(f.PageControl->currentIndex(), 1) << lastText().toStdString();
        EXPECT_EQ(f.GBPatto->title(), L(" Patto di stabilità del "));
        EXPECT_EQ(f.LblEsercizio->text(), QString::number(year));
        EXPECT_EQ(f.EdtAllegato->text(), L("A"));
        EXPECT_EQ(f.EdtDesAllegato->text(), L("Entrate"));
        EXPECT_EQ(f.EdtIndVoce->text(), L(c.code));
        EXPECT_EQ(f.EdtVoce->text(), L(c.description));
        EXPECT_EQ(f.RGAppartenenza->title(), L("Voce di : "));
        // The two sides are checked separately, so a form that left both buttons unchecked would
        // fail.
        EXPECT_EQ(f.RbEntrata->isChecked(), QString::fromLatin1(c.side) == L("E"));
        EXPECT_EQ(f.RbSpesa->isChecked(), QString::fromLatin1(c.side) == L("S"));
        EXPECT_EQ(f.RgAccInc->title(), L("Relativa a :"));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(f.RbAccInc[i]->text(), L(c.captions[i]));
            EXPECT_EQ(f.RbAccInc[i]->isChecked(), i == c.taken);
        }
        // The texts are read-only, so they can still be read normally, while the two groups are
        // disabled as a whole.
        for (QWidget* w :
            std::initializer_list<QWidget*> { f.EdtAllegato, f.EdtDesAllegato, f.EdtIndVoce, f.EdtVoce })
            EXPECT_TRUE(static_cast<QLineEdit*>(w)->isReadOnly());
        EXPECT_FALSE(f.RGAppartenenza->isEnabled());
        EXPECT_FALSE(f.RgAccInc->isEnabled());
        // the page fits a small screen with the title bar and a desktop panel beside it
        EXPECT_LE(f.minimumSizeHint().height(), 768 - 70);
        EXPECT_LE(f.minimumSizeHint().width(), 1366);
        if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
            f.grab().save(keep + L("/FrmGestPatStab-%1.png").arg(L(c.code)));
    }
}

// Checks first the choices the reprint refuses and then its pages, all on one consolidated quarter
// prepared without the wizard.
TEST_F(PactWizardTest, TheReprintTakesTheConsolidatedAnnexAUpToTheDayAndRefusesTheRest)
{
    const QString y = QString::number(year), session = body->sessionText();
    // Prepared and consolidated by direct calls for the last day of March; the dates tried further
    // down are placed around that day.
    call("fnCFStampaPatStabIniz", {annex + QChar(0x00A7), L("31/03/") + y, QString(), y, QString::number(year - 1), L("1"), session});
    call("fnCFStampaPatStabCons", {y, L("1"), L("31/03/") + y, session});
    const QString other = call("fnCFAllegPatStabIns", {L("B"), L("Spese"), y, session, L("?")}).values.last();

    // the body's options as the prints read them, read again after a change
    TCVOraQuery options(budget::BudgetSession(), L("SELECT * FROM CFOPZIONI"));
    print::DataSetOptionSource source(&options);
    print::SetPrintOptions(&source);
    // The option source is a local object known to the prints through a shared pointer. This
    // object is declared after the source and so destroyed before it, which withdraws the pointer
    // while the source still exists, also after a failed ASSERT.
    struct Restore {
        ~Restore() { print::SetPrintOptions(nullptr); }
    } restore;
    TFormStampaPattoStab f;
    f.Setup(L("Stampa Patto di Stabilità"), L("ADMIN"));
    f.FormShow();
    f.EdtEsercizio->setCurrentText(y);
    // One choice the form must refuse, with the message expected for it.
    struct Case {
        const char* day;
        int dayYear; // beside the year chosen
        bool centres;
        const char* annexCode;
        const char* message;
    };
    // In order: a day of the year before the one chosen, the split by centre, a day that does not
    // exist, and an annex other than "A". The last has valid data otherwise, so it gets a message
    // of its own.
    for (const Case& c : {Case{"31/12/%1", -1, false, "A", "Dati errati incompleti o errati"}, Case{"30/06/%1", 0, true, "A", "Dati errati incompleti o errati"},
                          Case{"31/02/%1", 0, false, "A", "Dati errati incompleti o errati"}, Case{"30/06/%1", 0, false, "B", "Allegato non gestito "}}) {
        SCOPED_TRACE(c.day);
        f.EdtDataFine->setText(L(c.day).arg(year + c.dayYear));
        f.ChkCdr->setChecked(c.centres);
        f.EdtDesAllegato->setCurrentIndex(f.EdtDesAllegato->findData(L(c.annexCode) == L("A") ? annex : other));
        // Emptied before each attempt, so that the message compared belongs to it.
        boxes.clear();
        EXPECT_FALSE(f.Report());
        EXPECT_EQ(lastText(), L(c.message));
    }
    f.ChkCdr->setChecked(false);
    f.EdtDesAllegato->setCurrentIndex(f.EdtDesAllegato->findData(annex));
    QTemporaryDir dir;
    // '0' prints Italian and '1' German; the title proves which template was used.
    for (const auto& [language, title] : {std::pair{'0', "Patto di Stabilità"}, {'1', "Stabilitätspakt"}}) {
        SCOPED_TRACE(language);
        // German templates are read only by a bilingual body
        option("ORDCOLLANG", language == '1' ? L("01------") : L("--------"));
        // Closing the query makes the prints read the changed option; otherwise they would go on
        // with the row already loaded.
        options.close();
        f.SetPrintLanguage(QChar::fromLatin1(language));
        // a day before the consolidated one prints nothing
        f.EdtDataFine->setText(L("30/03/") + y);
        boxes.clear();
        EXPECT_FALSE(f.Report());
        EXPECT_EQ(lastText(), L("Dati non trovati"));
        // Later than the consolidated day: the reprint takes what was consolidated up to the date,
        // so the pact of 31/03 is found.
        f.EdtDataFine->setText(L("30/06/") + y);
        const std::shared_ptr<report::Document> doc = f.Report();
        ASSERT_TRUE(doc) << lastText().toStdString();
        const QString pdf = dir.filePath(L("patto-%1.pdf").arg(language));
        QString error;
        // The text is checked on the exported PDF, so the whole way from data to page is covered
        // and not just the document in memory.
        ASSERT_TRUE(report::exportPdf(*doc, pdf, &error)) << error.toStdString();
        if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
            QFile::copy(pdf, keep + L("/RptPattoStab-%1.pdf").arg(language));
        QProcess text;
        // Needs the pdftotext program on the machine; "-" sends the text to its output.
        // simplified() then reduces the gaps of the page layout to single spaces, so a title and
        // its year can be searched as one text.
        text.start(L("pdftotext"), {L("-layout"), pdf, L("-")});
        text.waitForFinished(30000);
        const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        EXPECT_TRUE(printed.contains(L(title) + L(" ") + y)) << printed.toStdString();
        for (const char* code : {"Voce A", "Voce B", "Voce C"})
            EXPECT_TRUE(printed.contains(L(code))) << code;
    }
    // Puts the body's languages back after the German round.
    option("ORDCOLLANG", L("--------"));
}

} // namespace

namespace {

// The wizard's prints: the run of this session alone while it is computed, then the consolidated pact
// of the day chosen among the quarter's, in both languages.
TEST_F(PactWizardTest, TheQuarterPrintsTheSessionsRunAndThenTheChosenConsolidatedDay)
{
    // Three sets of data share the quarter: annex B consolidated on the 30th, another session's
    // run of annex A, and the run made here. Each has amounts of its own, so every print shows by
    // its figures where it read from.
    const QString y = QString::number(year), session = body->sessionText();
    // annex B consolidated a day earlier in the same quarter
    const QString other = call("fnCFAllegPatStabIns", {L("B"), L("Spese"), y, session, L("?")}).values.last();
    call("fnCFVociPatStabIns", {L("X"), L("Voce X"), QString(), other, L("S"), L("I"), L("S"), QString(), session, L("?")});
    call("fnCFStampaPatStabIniz", {other + QChar(0x00A7), L("30/03/") + y, QString(), y, QString(), L("1"), session});
    // 432100 cents print as 4.321,00. The update names just the session, whose only rows at this
    // point are those of annex B.
    exec(L("UPDATE CFSTAMPAPATSTAB SET IMPESER = 432100 WHERE CODSES = ?"), {session.toLongLong()});
    // Consolidated before the form opens: the preparation made there belongs to the same session
    // and must not find annex B still provisional.
    call("fnCFStampaPatStabCons", {y, L("1"), L("30/03/") + y, session});
    // another user's run of annex A in the same quarter
    const QString user2 = QString::number(body->openSession());
    call("fnCFStampaPatStabIniz", {annex + QChar(0x00A7), L("31/03/") + y, QString(), y, QString(), L("1"), user2});
    // 999900 cents would print as 9.999,00, the figure that must never appear in this session's
    // prints.
    exec(L("UPDATE CFSTAMPAPATSTAB SET IMPESER = 999900 WHERE CODSES = ?"), {user2.toLongLong()});

    TCVOraQuery options(budget::BudgetSession(), L("SELECT * FROM CFOPZIONI"));
    print::DataSetOptionSource source(&options);
    print::SetPrintOptions(&source);
    // Withdraws the shared pointer before the local source it refers to is destroyed, however the
    // test ends.
    struct Restore {
        ~Restore() { print::SetPrintOptions(nullptr); }
    } restore;
    QTemporaryDir dir;
    // The text of the page's print in `language`, its PDF kept under `name` when asked.
    const auto printed = [&](TFormPattoStab& f, char language, const QString& name) {
        // German templates are read only by a bilingual body
        option("ORDCOLLANG", language == '1' ? L("01------") : L("--------"));
        options.close();
        f.SetPrintLanguage(QChar::fromLatin1(language));
        // A refused print comes back as a text with its message, so the failed comparison in
        // check() shows the reason.
        const std::shared_ptr<report::Document> doc = f.Report();
        if (!doc)
            return L("<none: ") + lastText() + L(">");
        const QString pdf = dir.filePath(name + L("-%1.pdf").arg(language));
        QString error;
        if (!report::exportPdf(*doc, pdf, &error))
            return error;
        if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
            QFile::copy(pdf, keep + L("/") + QFileInfo(pdf).fileName());
        QProcess text;
        text.start(L("pdftotext"), {L("-layout"), pdf, L("-")});
        text.waitForFinished(30000);
        return QString::fromUtf8(text.readAllStandardOutput()).simplified();
    };
    // A text the print must show and one it must not; the two are independent and stand together
    // only to keep the lists short.
    struct Expect {
        const char* shown;
        const char* absent;
    };
    // Prints the current choice of the form in both languages and applies every expectation to
    // each, then sets the body's language option back for the steps that follow.
    const auto check = [&](TFormPattoStab& f, const QString& name, const std::vector<Expect>& expected) {
        for (const auto& [language, title] : {std::pair{'0', "Patto di Stabilità"}, {'1', "Stabilitätspakt"}}) {
            SCOPED_TRACE(name.toStdString() + language);
            const QString text = printed(f, language, name);
            EXPECT_TRUE(text.contains(L(title) + L(" ") + y)) << text.toStdString();
            for (const Expect& e : expected) {
                EXPECT_TRUE(text.contains(L(e.shown))) << e.shown << ": " << text.toStdString();
                EXPECT_FALSE(text.contains(L(e.absent))) << e.absent;
            }
        }
        option("ORDCOLLANG", L("--------"));
        options.close();
    };

    TFormPattoStab f;
    f.Setup(L("Generazione Patto"), L("ADMIN"), L("11111"));
    prepare(f, L("31/03/") + y);
    ASSERT_EQ(f.PageControl->currentIndex(), 2) << lastText().toStdString();
    EXPECT_FALSE(f.BtnAnteprima->isEnabled()) << "nothing to print before the computation";
    f.DBGrid->setCurrentCell(row(f, "A"), 0);
    f.BtnModificaClick();
    f.EdtImpEser->setText(L("10,00"));
    f.BtnConfermaImpClick();
    f.BtnCalcolaClick();
    ASSERT_TRUE(f.Computed()) << lastText().toStdString();
    EXPECT_TRUE(f.BtnAnteprima->isEnabled() && f.BtnStampa->isEnabled());
    // Item C and the typed 10,00 belong to this run. The 9.999,00 of the other session and item X
    // of annex B must stay out, although both are in the same quarter.
    check(f, L("RptPattoStabTrim-run"), {{"Voce C", "9.999,00"}, {"10,00", "Voce X"}});
    boxes.push(ResultYes);
    f.BtnConsolidaClick();
    ASSERT_TRUE(f.Consolidated()) << lastText().toStdString();

    TFormPattoStab again;
    again.Setup(L("Generazione Patto"), L("ADMIN"), L("11111"));
    again.show();
    QCoreApplication::processEvents();
    again.RbRistampa->setChecked(true);
    again.BtnAvantiClick();
    ASSERT_EQ(again.PageControl->currentIndex(), 3) << lastText().toStdString();
    again.EdtEserRist->setCurrentText(y);
    again.EdtPeriodoRist->setCurrentText(L("1"));
    // The quarter now has two consolidated days, the 30th of annex B and the 31st of annex A, and
    // both are offered.
    ASSERT_EQ(again.EdtDataRist->count(), 2);
    again.EdtDataRist->setCurrentText(L("30/03/") + y);
    // The 30th holds annex B alone, so its item X and its 4.321,00 appear and nothing of annex A
    // does.
    check(again, L("RptPattoStabTrim-30"), {{"Voce X", "Voce A"}, {"4.321,00", "10,00"}});
    again.EdtDataRist->setCurrentText(L("31/03/") + y);
    // For the 31st it is the other way round. The other session's provisional 9.999,00 is still
    // stored and must not be printed with the consolidated rows.
    check(again, L("RptPattoStabTrim-31"), {{"Voce A", "Voce X"}, {"10,00", "9.999,00"}});
    // an incomplete choice prints nothing
    again.EdtDataRist->setCurrentIndex(-1);
    // Emptied so that the message compared below comes from this attempt.
    boxes.clear();
    EXPECT_FALSE(again.Report());
    EXPECT_EQ(lastText(), L("Dati mancanti o data incoreerente col periodo"));
}

// "Modifica Report" on the reprint page: offered only to a user who may change layouts, it writes a
// personal copy and never the standard layout; the copy is then ticked and printed, unticked the
// standard one is.
TEST_F(PactWizardTest, ModificaReportMakesThePersonalCopyTheReprintUses)
{
    using revenue::testing::PrintFolder;
    // The quarter is consolidated through the server, then the reprint page is opened by two forms
    // in turn: one before the user may change layouts, one after.
    const QString y = QString::number(year), code = body->sessionText();
    call("fnCFStampaPatStabIniz", {annex + QChar(0x00A7), L("31/03/") + y, QString(), y, QString(), L("1"), code});
    call("fnCFStampaPatStabCons", {y, L("1"), L("31/03/") + y, code});
    PrintFolder folder;
    folder.setUp(session, {"RptPattoStabTrim.rtm"}, nullptr);
    // The folder set-up reaches beyond this test, so it is taken down by a guard that also runs
    // after a failed ASSERT.
    const auto restore = qScopeGuard([&] { folder.tearDown(); });
    const QString standard = folder.program.filePath(L("Report/RptPattoStabTrim.rtm"));
    // The text of the standard layout as it was, to compare after the personal copy is made.
    const QString layout = PrintFolder::read(standard);
    // The title is later replaced in the copy; if it were missing here, the replacement would
    // change nothing and the last cases would mislead.
    ASSERT_TRUE(layout.contains(L("Patto di Stabilità")));

    // Opens a form on the reprint page in Italian, where the single consolidated pact is already
    // chosen.
    const auto reprint = [&](TFormPattoStab& f) {
        f.Setup(L("Generazione Patto"), L("ADMIN"), L("11111"));
        f.SetPrintLanguage(QLatin1Char('0'));
        f.show();
        QCoreApplication::processEvents();
        f.RbRistampa->setChecked(true);
        f.BtnAvantiClick();
        ASSERT_EQ(f.PageControl->currentIndex(), 3) << lastText().toStdString();
    };
    const auto printed = [&](TFormPattoStab& f) {
        const std::shared_ptr<report::Document> doc = f.Report();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(L("reprint.pdf"));
        // The && stops at a missing document, so exportPdf is never given a null one; the message
        // is returned instead and shows up in the failed check.
        return doc && report::exportPdf(*doc, pdf) ? revenue::testing::PdfText(pdf).simplified() : L("<none: ") + lastText() + L(">");
    };
    {
        TFormPattoStab f;
        reprint(f);
        // isHidden() tells whether the widget itself was hidden, without regard to its parents, so
        // the answer does not depend on which page is in front.
        EXPECT_TRUE(f.BtnModReport->isHidden()) << "the user may not change layouts";
        EXPECT_TRUE(f.ChkStpPers->isHidden());
    }
    revenue::testing::GrantCustomPrints(body->connection(), body->sessionCode());
    // A second form is opened after the right is granted, and the first one is already destroyed.
    TFormPattoStab f;
    reprint(f);
    EXPECT_FALSE(f.BtnModReport->isHidden());
    EXPECT_TRUE(f.ChkStpPers->isHidden()) << "no personal copy yet";
    ASSERT_TRUE(f.ModificaReport()) << lastText().toStdString();
    const QString personal = folder.personalPath("RptPattoStabTrim.rtm");
    // Exactly one file was opened for editing, the personal copy; the next line shows that the
    // standard layout kept its text.
    EXPECT_EQ(folder.opened, QStringList{personal});
    EXPECT_EQ(PrintFolder::read(standard), layout);
    EXPECT_FALSE(f.ChkStpPers->isHidden());
    EXPECT_TRUE(f.ChkStpPers->isChecked());

    // the user's change of the copy is what the ticked reprint shows
    QString mine = PrintFolder::read(personal);
    ASSERT_TRUE(mine.contains(L("Patto di Stabilità")));
    // The new title exists in the personal copy alone, so the printed title tells which of the two
    // layouts was used.
    ASSERT_TRUE(PrintFolder::write(personal, mine.replace(L("Patto di Stabilità"), L("Patto Personale"))));
    // Both directions are tried on the same form: ticked the copy's title appears, unticked the
    // standard one returns although the copy still exists.
    const struct {
        bool ticked;
        const char* shown;
        const char* absent;
    } cases[] = {{true, "Patto Personale", "Patto di Stabilità"}, {false, "Patto di Stabilità", "Patto Personale"}};
    for (const auto& c : cases) {
        f.ChkStpPers->setChecked(c.ticked);
        const QString text = printed(f);
        EXPECT_TRUE(text.contains(L(c.shown) + L(" ") + y)) << c.ticked << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(L(c.absent))) << c.ticked;
        // The data are the same whichever layout is used.
        EXPECT_TRUE(text.contains(L("Voce A"))) << c.ticked;
    }
}

} // namespace

namespace {

// A body of two languages with German the session's: the register shows one version of each
// description and keeps both when it writes; "Trova" makes the row found the current one of its page.
TEST_F(PactWizardTest, TheRegisterFindsItsRowsAndShowsOneVersionOfEachDescription)
{
    // The character that separates the language versions when a description is passed as one
    // value: first the Italian text, then the German.
    const QString sep(QChar(0x2021));
    // The column ending in "__1" holds the second version; the first, written by the set-up, stays
    // as it is.
    exec(L("UPDATE CFALLEGPATSTAB SET DESALLEG__1 = 'Einnahmen' WHERE IDALLEGATO = ?"), {annex.toLongLong()});
    exec(L("UPDATE CFVOCIPATSTAB SET DESVOCE__1 = 'Posten B' WHERE IDVOCEPATSTAB = ?"), {items[1].toLongLong()});
    // The connection and the forms are given the same language setting, so that the queries and
    // the descriptions shown agree on the version.
    budget::BudgetSession()->setMultiLangOrd(L("0S1S----1"));
    forms::SetLanguageContext({[] { return QStringLiteral("0S1S----1"); }});
    // The setting, the language context and the find driver are shared by the whole process; all
    // three are put back when the test ends, also early.
    const auto back = qScopeGuard([] {
        forms::SetLanguageContext({});
        budget::BudgetSession()->setMultiLangOrd(QString());
        table::SetLookUpDriver({});
    });
    QString found;
    // Stands in for the find window on both pages. It tells the items from the annexes by the
    // presence of the item's identifier among the fields, then moves to the row named by "found",
    // which each step sets beforehand; a row that is not there counts as giving up.
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        TDataSet* rows = lookUp.DataSet();
        const QString field = rows->findField(L("IDVOCEPATSTAB")) ? L("IDVOCEPATSTAB") : L("IDALLEGATO");
        return rows->locate(field, found.toLongLong()) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // The annex is inserted with both versions in one value, so its German text is available
    // without an update of the table.
    const QString second =
        call("fnCFAllegPatStabIns", {L("Z"), L("Altro") + sep + L("Andere"), QString::number(year), body->sessionText(), L("?")}).values.last();
    TFormVociPatStab f;
    openItems(f, "11111", "A");
    ASSERT_EQ(f.CurrentItem(), items[0].toLongLong());
    found = items[1];
    ASSERT_TRUE(f.Trova());
    // Trova() has to move the grid, the current item and the fields together, so each is checked
    // on its own.
    EXPECT_EQ(f.CurrentItem(), items[1].toLongLong());
    EXPECT_EQ(f.EdtVoce->text(), L("B"));
    EXPECT_EQ(f.EdtDesVoce->text(), L("Posten B"));
    EXPECT_EQ(f.DBGridVoci->item(f.DBGridVoci->currentRow(), 1)->text(), L("Posten B"));
    EXPECT_EQ(f.LblDesAllegato->text(), L("Einnahmen"));
    // an update that leaves the description alone keeps both versions
    f.Modifica();
    ASSERT_EQ(f.Mode(), L("MODIFICA")) << lastText().toStdString();
    // Only the amount taken is changed; the description is written back with the rest of the item
    // although the form shows just one of its versions.
    f.RgAccInc->button(2)->click();
    ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
    // The Italian "Voce B" was never shown and must survive the update beside "Posten B"; "I"
    // shows that the update did take place.
    EXPECT_EQ(value(L("SELECT DESVOCE || '/' || DESVOCE__1 || '/' || FLENTSPE FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {items[1].toLongLong()}),
              L("Voce B/Posten B/I"));

    // On the first page the same call searches the annexes, since the find works on the data of
    // the page in front.
    f.PageControl->setCurrentIndex(0);
    found = second;
    ASSERT_TRUE(f.Trova());
    EXPECT_EQ(f.IDAllegato->text(), second);
    EXPECT_EQ(f.EdtAllegato->text(), L("Z"));
    EXPECT_EQ(f.EdtDesAllegato->text(), L("Andere"));
    // a find given up leaves the current row
    found = L("0");
    // No annex has the identifier 0, so the driver gives up and the annex found before stays
    // current.
    EXPECT_FALSE(f.Trova());
    EXPECT_EQ(f.IDAllegato->text(), second);
}

} // namespace
