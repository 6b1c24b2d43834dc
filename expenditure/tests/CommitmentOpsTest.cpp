// The expenditure form's operations on the commitment shown: the details and variations with the
// journal entry after them, the purchase-order totals, the invoice commands and the invoice's XML
// view, CUP and CIG by page, and the residual items of the year before.

#include "GestSpesaFormFixture.h"
#include "testing/PlanChapter.h"

#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "database/engine/Function.h"
#include "testing/StandInFunction.h"
#include "values/Formats.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <map>

namespace corvan::expenditure::testing {

namespace {

// The command name under which the form asks for the journal entry. SetUp puts a recorder under it
// and TearDown takes the recorder away, so the two must use the same key.
const QString kJournal = QStringLiteral("TFormGestPrimaNota.ShowForm");

// Common ground of the tests below. It opens the form on a commitment, stands a recorder in for
// the journal entry, and gives two probes: one records what a stored function is called with, the
// other tells from a second session whether the commitment is locked. The dispatcher, the document
// opener and the stored functions it replaces are shared beyond one test, so TearDown puts them
// back.
class CommitmentOpsTest : public GestSpesaFormTest {
protected:
    void SetUp() override
    {
        GestSpesaFormTest::SetUp();
        // The handler that may already be there is dropped first, so that the recorder takes its
        // place.
        CommandDispatcher::instance().Unregister(kJournal);
        CommandDispatcher::instance().RegisterShowForm(kJournal, [this](const ShowFormArgs& a) {
            // Only the second constant is kept. The tests compare it with "101", the IDIMP of the
            // commitment shown, and not with its number 701.
            journal << a.constants.value(1).toString();
            return QVariant();
        });
    }
    void TearDown() override
    {
        // The recorder holds `this`, so it has to leave the dispatcher before the fixture is
        // destroyed. All the replacements are undone before the base class tears down its own
        // part.
        CommandDispatcher::instance().Unregister(kJournal);
        table::SetDocumentOpener(previousOpener);
        // Each entry carries the package, name, parameters and body that were copied before the
        // replacement, so putting a function back needs nothing from the test that spied on it.
        for (auto& [name, original] : spied)
            db::ReplaceFunction(original.package, original.name, original.params, original.impl);
        spied.clear();
        GestSpesaFormTest::TearDown();
    }
    // Commitment 701 shown on its page, in "RICERCA".
    TFormGestSpesa* showCommitment()
    {
        // The commitment is found by its key IDIMP, here 101.
        TFormGestSpesa* f = open(TFormGestSpesa::FunctionCommitments);
        showMovement("IDIMP", 101);
        // EXPECT and not ASSERT: the fatal macros return without a value, so they compile only in
        // a function returning void. A failure here is reported and the test goes on with the
        // form.
        EXPECT_EQ(f->FormMode, L("RICERCA"));
        return f;
    }
    // The detail `n` of the commitment made current, as a click in its tree does.
    void currentDetail(int n)
    {
        // Moving the dataset alone does not redraw the page, hence the explicit call after it. A
        // failed ASSERT leaves only this helper: the calling test continues, with the page not
        // refreshed.
        ASSERT_TRUE(data->CFDettImp->locate(L("NUMDETTIMP"), n));
        form->ShowDetailPage();
    }
    // What a stored function is called with, in `param`, before it does what it did.
    QStringList& spy(const char* package, const char* name, const char* param)
    {
        // The package and name must be those of a function already registered, since the entry
        // found is copied straight after the check.
        const db::StoredFunction* fn = db::FindFunction(L(package), L(name));
        EXPECT_NE(fn, nullptr) << name;
        // A copy, not the pointer: the entry is about to be replaced, while both the wrapper and
        // TearDown still need the old body.
        const db::StoredFunction original = *fn;
        spied.emplace_back(L(name), original);
        // The list is shared between the wrapper and the fixture's map. The map keeps it alive, so
        // the reference handed to the test stays good while later calls add to it.
        auto calls = std::make_shared<QStringList>();
        spyCalls[L(name)] = calls;
        const QString p = L(param);
        // The wrapper keeps the original's package, name and parameters, so callers see no
        // difference. It notes the one parameter as text and then runs the original body, whose
        // result goes back unchanged.
        db::ReplaceFunction(
            original.package, original.name, original.params, [original, calls, p](db::CallContext& c) {
                *calls << c.text(p);
                return original.impl(c);
            });
        return *calls;
    }
    // True while another session cannot lock the commitment (a lock it gets goes back at once).
    bool commitmentHeld(qint64 idImp = 101)
    {
        // Each probe opens a session of its own, so it asks for the lock as somebody other than
        // the form does. The default is the commitment most tests show.
        const QString id = QString::number(idImp), other = QString::number(body->openSession());
        // The stamp is read anew at each probe and handed over with the request, because the
        // commands under test may have written the row since the last one.
        const QString stamp = value(L("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = ?"), {idImp});
        // A result below 1 means the lock was refused, which is read as held by another session.
        if (call(L("pkGestSpeseImp"), L("fnCFImpCFLiqCfMandRlkDph"), {id, other, stamp, L("?")}).result < 1)
            return true;
        // Without this release the probe itself would keep the commitment locked, and the form's
        // next command or the next probe would find it taken.
        call(L("pkGestSpeseImp"), L("fnCfImpCfLiqCfMandRls"), {id, other});
        return false;
    }

    // One entry for each journal entry asked, in order of request. A test that loops over cases
    // clears it at the start of each round.
    QStringList journal;
    // This runs while the fixture is built, before SetUp: it installs an empty opener and keeps
    // the one it displaced. A test may install its own later without touching this value, so
    // TearDown still gives back the first one.
    table::DocumentOpener previousOpener = table::SetDocumentOpener({});
    std::vector<std::pair<QString, db::StoredFunction>> spied;
    // Owns the recorded arguments by function name. It is not cleared in TearDown, so references
    // returned by spy() last as long as the fixture.
    std::map<QString, std::shared_ptr<QStringList>> spyCalls;
};

// --- details and variations --------------------------------------------------------------------------

struct DetailCase {
    const char* name;
    // What the dialog answers: 1 confirms, and the cancelled row uses 2.
    int result;
    const char* number; // the detail number the dialog hands back
    bool shown;         // the detail redisplayed and its journal entry asked
};

class DetailInsertion : public CommitmentOpsTest, public ::testing::WithParamInterface<DetailCase> {};

// In "number_not_found" the dialog does save detail 3 but hands back 99, so the form looks for a
// detail that does not exist and asks for no journal entry. In "cancelled" nothing is saved and
// the 3 handed back must be ignored.
const DetailCase kDetails[] = {
    {"saved", 1, "3", true},
    {"number_not_found", 1, "99", false},
    {"cancelled", 2, "3", false},
};

TEST_P(DetailInsertion, RedisplaysAndBooksOnlyADetailItFindsAndAlwaysGoesBackToRicerca)
{
    const DetailCase& c = GetParam();
    TFormGestSpesa* f = showCommitment();
    bool heldInDialog = false;
    // Stands in for the dialog. `io` carries the arguments in and the answers out: the commitment,
    // the mode and slot 3 are checked, and slot 1 takes the detail number the form will look for.
    dialogs([&](Dialog which, QStringList& io) {
        EXPECT_EQ(which, Dialog::Imputazioni);
        EXPECT_EQ(io[0], L("101"));
        EXPECT_EQ(io[2], L("INSERIMENTO"));
        EXPECT_EQ(io[3], L("2"));
        // The lock exists only while the dialog is open, so it has to be probed from in here. The
        // result is kept and checked after the click.
        heldInDialog = commitmentHeld();
        // Writes the row the dialog would have saved. It must be there before the answer goes
        // back, because the form then searches for it.
        if (c.result == 1)
            detail("CFDETTIMPEGNI", {{L("IDIMP"), 101}, {L("NUMDETTIMP"), 3}, {L("IMPINI"), qint64(4000)}});
        io[1] = L(c.number);
        return c.result;
    });
    f->btnInsImpImp->click();
    EXPECT_TRUE(heldInDialog) << "the dialog runs under the commitment's lock";
    EXPECT_EQ(f->FormMode, L("RICERCA"));
    EXPECT_FALSE(commitmentHeld());
    // The journal entry is asked for the whole commitment, so the value recorded is 101 and not
    // the detail's number 3.
    EXPECT_EQ(journal, c.shown ? QStringList{L("101")} : QStringList());
    if (c.shown)
        EXPECT_EQ(f->NumDettImp, L("3"));
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores. Tables that only feed SCOPED_TRACE may use spaces.
INSTANTIATE_TEST_SUITE_P(Table, DetailInsertion, ::testing::ValuesIn(kDetails),
                         [](const ::testing::TestParamInfo<DetailCase>& info) { return std::string(info.param.name); });

// A variation is shown whether or not its number is found; the journal entries follow unless they
// load by themselves.
TEST_F(CommitmentOpsTest, AVariationOpensTheJournalEntriesUnlessTheyLoadByThemselves)
{
    // With the option empty the journal entry is asked once, with "A" not at all. Both rounds
    // share one fixture, so what was recorded is cleared before each.
    for (const char* automatic : {"", "A"}) {
        SCOPED_TRACE(automatic);
        option("CARICAMENTOPN", L(automatic));
        journal.clear();
        opened.clear();
        TFormGestSpesa* f = showCommitment();
        dialogs([](Dialog which, QStringList& io) {
            EXPECT_EQ(which, Dialog::Variazioni);
            EXPECT_EQ(io[3], L("INSERIMENTO"));
            // No variation 42 is written by this test, so the number is handed back without a row
            // made for it, and the journal entry is still expected in the first round.
            io[2] = L("42");
            return 1;
        });
        f->BtnInsImpVar->click();
        EXPECT_EQ(opened.size(), 1);
        EXPECT_EQ(journal.size(), QString::fromLatin1(automatic).isEmpty() ? 1 : 0);
        EXPECT_EQ(f->FormMode, L("RICERCA"));
        EXPECT_FALSE(commitmentHeld());
    }
}

// --- purchase orders ------------------------------------------------------------------------------

// The totals follow the orders only where the detail has a committed amount: with no order, and on a
// commitment without details (whose page lists the orders of no detail), both labels keep what they
// showed. The dialog's new order is made under the commitment's lock.
TEST_F(CommitmentOpsTest, OrderTotalsFollowTheOrdersOnlyOfADetailWithACommittedAmount)
{
    // A second commitment, with a zero amount and no details. It serves the case where there is no
    // committed amount to measure the orders against.
    head("CFIMPEGNI", "IDIMP", 102, {{L("NUMIMP"), 702}, {L("DTAIMP"), date("02-01")}, {L("IMPINI"), qint64(0)}});
    struct Case {
        const char* name;
        qint64 commitment;
        int detail; // 0: none
        bool addOrder;
        // Both in cents. Zero is a real total that would be shown formatted, which is why "left as
        // it was" needs a negative value.
        qint64 total, toOrder; // -1 when left as it was
    };
    // In the second row an order of 5000 cents on detail 1 gives a total of 5000 and leaves 15000
    // to order, 20000 together. In the third the order is listed, yet both labels stay as they
    // were.
    const Case cases[] = {
        {"no order yet", 101, 1, false, -1, -1},
        {"one order", 101, 1, true, 5000, 15000},
        {"no committed amount", 102, 0, true, -1, -1},
    };
    // Moves on in every round, even when no order is written, so the rows left by earlier rounds
    // never clash. The three rounds use 1, 2 and 3, and only 2 and 3 reach the table.
    qint64 nextOrder = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormGestSpesa* f = open(TFormGestSpesa::FunctionCommitments);
        showMovement("IDIMP", c.commitment);
        if (c.detail)
            currentDetail(c.detail);
        f->PCDettagliImp->setCurrentWidget(f->TSOrdini);
        // A text the form would not write itself. Finding it after the command proves that the
        // label was left alone and not merely set to the same amount.
        f->LTotOrdini->setText(L("untouched"));
        f->LImportoOrdDaOrd->setText(L("untouched"));
        bool held = false;
        dialogs([&](Dialog which, QStringList& io) {
            EXPECT_EQ(which, Dialog::DettOrd);
            EXPECT_EQ(io[0], QString::number(c.commitment));
            // A commitment without details passes an empty string for the detail, not "0".
            EXPECT_EQ(io[1], c.detail ? QString::number(c.detail) : QString());
            EXPECT_EQ(io[2], L("INSERIMENTO"));
            held = commitmentHeld(c.commitment);
            // Without a detail the order is written with both IDIMP and NUMDETTIMP null. That is
            // what the page of commitment 102 lists, so its grid still shows one row.
            if (c.addOrder)
                insert(L("CMORDINI"), {{L("IDORDINE"), nextOrder}, {L("ESER"), year}, {L("NUMORDINE"), nextOrder},
                                       {L("IDIMP"), c.detail ? QVariant(c.commitment) : QVariant()},
                                       {L("NUMDETTIMP"), c.detail ? QVariant(c.detail) : QVariant()}, {L("IMPTOTORD"), qint64(5000)},
                                       {L("TMSLOCK"), L("O1")}});
            ++nextOrder;
            return 1;
        });
        f->BtnInsImpOrd->click();
        EXPECT_TRUE(held);
        EXPECT_FALSE(commitmentHeld(c.commitment));
        EXPECT_EQ(rows(f->DBGridOrdini), c.addOrder ? 1 : 0);
        EXPECT_EQ(f->LTotOrdini->text(), c.total >= 0 ? FormatCurrency(Amount::fromCents(c.total)) : L("untouched"));
        EXPECT_EQ(f->LImportoOrdDaOrd->text(), c.toOrder >= 0 ? FormatCurrency(Amount::fromCents(c.toOrder)) : L("untouched"));
    }
}

// --- invoices -------------------------------------------------------------------------------------

TEST_F(CommitmentOpsTest, UpdatingTheInvoicesOfADetailWithoutAnySaysSoAndOpensNoDialog)
{
    TFormGestSpesa* f = showCommitment();
    // An answer is ready in case a dialog does open. The check that `opened` is empty is what
    // shows none did.
    dialogs([](Dialog, QStringList&) { return 1; });
    f->PCDettagliImp->setCurrentWidget(f->TSFatImp);
    // Boxes raised while the form opened or changed page would spoil the count, so it starts again
    // just before the command.
    boxes.clear();
    f->InvoiceUpdateClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, L("Collegamento Fatture"));
    EXPECT_EQ(boxes.last().text, L("Non e' stata selezionata alcuna fattura"));
    EXPECT_EQ(boxes.last().icon, int(IconInfo));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(f->FormMode, L("RICERCA"));
    EXPECT_FALSE(commitmentHeld());
    // Visibility is asked relative to the page, so the answer does not depend on the window being
    // shown on screen.
    EXPECT_TRUE(f->LEmptyFattImp->isVisibleTo(f->TSFatImp));
}

// The linking dialog gets the detail's keys in order; what it linked is shown with its total,
// whatever it answered.
TEST_F(CommitmentOpsTest, InsertingAnInvoiceLinkShowsWhatTheDialogLinkedWithItsTotal)
{
    TFormGestSpesa* f = showCommitment();
    currentDetail(1);
    f->PCDettagliImp->setCurrentWidget(f->TSFatImp);
    QStringList keys;
    dialogs([&](Dialog which, QStringList& io) {
        EXPECT_EQ(which, Dialog::CollegaFat);
        // Copied here because the checks run after the click, when the dialog's list is no longer
        // at hand.
        keys = io.mid(0, 10);
        EXPECT_TRUE(commitmentHeld());
        insert(L("CIFATTURE"), {{L("IDFATT"), 811}, {L("ESER"), year}, {L("NUMPROT"), 11}, {L("IDCREDDEB"), subject.toLongLong()},
                                {L("NUMFAT"), L("F-11")}, {L("DTAFAT"), date("02-02")}, {L("IMPFATT"), qint64(12000)}, {L("TMSLOCK"), L("F811")}});
        // The link finances 7500 of an invoice of 12000 cents. The two differ on purpose of the
        // check: the total below must be 7500, the sum of the linked parts.
        insert(L("CFFATFIN"), {{L("IDFATFIN"), 911}, {L("IDFATT"), 811}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 1},
                               {L("IDCREDDEB"), subject.toLongLong()}, {L("IMPFIN"), qint64(7500)}});
        // Not a confirmation, and the page must show the new link all the same.
        return 2;
    });
    f->InvoiceInsertClick();
    // Subject and cost centre first, then number pairs: commitment and detail, followed by four
    // empty slots that the payment-order test below sees filled with 201, 1, 301 and 1. The last
    // two are a code, "4" here and "6" there, and the mode.
    EXPECT_EQ(keys, (QStringList{subject, numCdr, L("101"), L("1"), {}, {}, {}, {}, L("4"), L("INSERIMENTO")}));
    EXPECT_EQ(rows(f->DBGridFattImp), 1);
    EXPECT_FALSE(f->LEmptyFattImp->isVisibleTo(f->TSFatImp));
    EXPECT_EQ(f->LTotFattImp->text(), FormatCurrency(Amount::fromCents(7500)));
    // the footer of a page shown again is the server's sum of the same list
    f->LTotFattImp->clear();
    // Leaving the page and coming back makes the form work out the footer again. The label was
    // cleared first, so the old text cannot satisfy the check.
    f->PCDettagliImp->setCurrentWidget(f->TSImputazioniImp);
    f->PCDettagliImp->setCurrentWidget(f->TSFatImp);
    EXPECT_EQ(f->LTotFattImp->text(), FormatCurrency(Amount::fromCents(7500)));
    EXPECT_EQ(f->FormMode, L("RICERCA"));
    EXPECT_FALSE(commitmentHeld());
}

// An invoice linked to a payment-order detail may bring its withholdings: the page shows the detail's
// withheld total as the server now has it.
TEST_F(CommitmentOpsTest, LinkingAnInvoiceToAnOrderDetailUpdatesItsWithholdings)
{
    TFormGestSpesa* f = open(TFormGestSpesa::FunctionPaymentOrders);
    showMovement("NUMMAND", 701);
    ASSERT_EQ(f->FormMode, L("RICERCA"));
    f->PCDettagliMan->setCurrentWidget(f->TSFatMan);
    // The starting total matters: 3000 cents now, so that a change after the command can be told
    // from a value that was already there.
    EXPECT_EQ(f->LImportoImpRit->text(), FormatCurrency(Amount::fromCents(3000)));
    QStringList keys;
    dialogs([&](Dialog which, QStringList& io) {
        EXPECT_EQ(which, Dialog::CollegaFat);
        keys = io.mid(0, 10);
        // what the dialog writes when the invoice carries a second withholding type
        exec(L("INSERT INTO CFTIPIRITENUTE (IDTIPORIT, CODTIPORIT, DESTIPORIT, TMSLOCK) VALUES (2, 'INPS', 'INPS', 'T2')"));
        // A second withholding of 450 cents on the same order detail. With the 3000 already there
        // the page must come to 3450, a figure it can only get by reading the server again.
        exec(L("INSERT INTO CFDETTRIT (IDMAND, NUMDETTMAND, IDTIPORIT, IMPORTO, IMPRIT, TMSLOCK) VALUES (301, 1, 2, 10000, 450, 'R2')"));
        return 1;
    });
    f->InvoiceInsertClick();
    // The same ten slots as for a commitment, now all filled, since a payment order also has a
    // liquidation and an order detail behind it.
    EXPECT_EQ(keys, (QStringList{subject, numCdr, L("101"), L("1"), L("201"), L("1"), L("301"), L("1"), L("6"), L("INSERIMENTO")}));
    EXPECT_EQ(f->LImportoImpRit->text(), FormatCurrency(Amount::fromCents(3450)));
    EXPECT_EQ(f->FormMode, L("RICERCA"));
}

// --- the invoice's XML --------------------------------------------------------------------------------

struct XmlCase {
    const char* name;
    const char* sheetOption;
    bool underProgram; // the folder given as ".\" + the rest
    bool sheetFile, xmlFile;
    const char* message; // "" when the page opens
};

class InvoiceXml : public CommitmentOpsTest, public ::testing::WithParamInterface<XmlCase> {};

// Each failing row lacks exactly one thing, so its message can come only from that: the option,
// the stylesheet file or the invoice file. The two good rows differ only in how the folder is
// written.
const XmlCase kXml[] = {
    {"no_stylesheet_option", "", false, true, true, "Foglio di Stile non impostato nelle paramentrizzazioni"},
    {"stylesheet_missing", "fattura.xsl", false, false, true, "Foglio di Stile non presente nel Path di rete specificato"},
    {"invoice_file_missing", "fattura.xsl", false, true, false, "Il file non è presente nel path di importazione."},
    {"folder_under_the_program", "fattura.xsl", true, true, true, ""},
    {"good_invoice", "fattura.xsl", false, true, true, ""},
};

TEST_P(InvoiceXml, ShowsTheInvoiceThroughItsStylesheetOrSaysWhatIsMissing)
{
    const XmlCase& c = GetParam();
    // a folder of its own, under the program's folder when the row names it with ".\"
    const QString base = c.underProgram ? QCoreApplication::applicationDirPath() : QDir::tempPath();
    // The X's are replaced by random characters, and the folder is deleted with its contents when
    // `dir` goes out of scope.
    QTemporaryDir dir(base + L("/fatture-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // For a folder fatture-Ab12Cd beside the program this gives .\fatture-Ab12Cd, with Windows
    // separators. Otherwise the full path is used as it is.
    const QString folder = c.underProgram ? L(".\\") + QDir(base).relativeFilePath(dir.path()).replace(L("/"), L("\\")) : dir.path();
    if (c.sheetFile) {
        // The file object ends with this block, which closes it and writes out its contents before
        // the form comes to read it. The same holds for the invoice below.
        QFile sheet(dir.filePath(L("fattura.xsl")));
        ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
        sheet.write("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                    "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body><p>Fattura n. <xsl:value-of "
                    "select=\"//Numero\"/></p></body></html></xsl:template></xsl:stylesheet>");
    }
    if (c.xmlFile) {
        // On disk the file has its extension, while the CIFATXML row below names it without one,
        // so the form has to add ".xml" itself.
        QFile xml(dir.filePath(L("IT01234567890_00001.xml")));
        ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
        xml.write("<?xml version=\"1.0\"?><FatturaElettronica><Numero>F-11</Numero></FatturaElettronica>");
    }
    option("FATXSL", L(c.sheetOption));
    insert(L("CIFATTURE"), {{L("IDFATT"), 811}, {L("ESER"), year}, {L("NUMPROT"), 11}, {L("IDCREDDEB"), subject.toLongLong()},
                            {L("NUMFAT"), L("F-11")}, {L("DTAFAT"), date("02-02")}, {L("IMPFATT"), qint64(12000)}, {L("TMSLOCK"), L("F811")}});
    // The link to detail 1 of commitment 101 puts the invoice on the page opened further down.
    // Without it there would be no current invoice to view.
    insert(L("CFFATFIN"), {{L("IDFATFIN"), 911}, {L("IDFATT"), 811}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 1},
                           {L("IDCREDDEB"), subject.toLongLong()}, {L("IMPFIN"), qint64(12000)}});
    insert(L("CIFATXML"), {{L("IDFATT"), 811}, {L("DIRFILE"), folder}, {L("NOMEFILE"), L("IT01234567890_00001")}});
    QStringList openedPages;
    // Collects the path instead of opening a viewer. It refers to a local list, and TearDown
    // replaces it before the next test.
    table::SetDocumentOpener([&](const QString& path) { openedPages << path; });
    TFormGestSpesa* f = showCommitment();
    currentDetail(1);
    f->PCDettagliImp->setCurrentWidget(f->TSFatImp);
    // A click on a disabled button does nothing in Qt, so without this check the failure would
    // show up later as a missing message or page.
    ASSERT_TRUE(f->BtnViewXMLImp->isEnabled());
    boxes.clear();
    f->BtnViewXMLImp->click();
    if (*c.message) {
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, L("Visualizzazione XML"));
        EXPECT_EQ(boxes.last().text, L(c.message));
        EXPECT_TRUE(openedPages.isEmpty());
        return;
    }
    EXPECT_EQ(boxes.count(), 0);
    ASSERT_EQ(openedPages.size(), 1);
    QFile page(openedPages.first());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // Neither input holds this phrase whole: the words come from the stylesheet and the number
    // from the invoice. Finding them together proves the transformation ran on both.
    EXPECT_TRUE(page.readAll().contains("Fattura n. F-11"));
    // Closed before it is removed, because Windows does not delete a file that is still open.
    page.close();
    QFile::remove(openedPages.first());
    EXPECT_EQ(f->FormMode, L("RICERCA")) << "nothing is locked to look";
}

INSTANTIATE_TEST_SUITE_P(Table, InvoiceXml, ::testing::ValuesIn(kXml),
                         [](const ::testing::TestParamInfo<XmlCase>& info) { return std::string(info.param.name); });

// --- CUP and CIG ------------------------------------------------------------------------------------

// One command for the three pages: the commitment detail (kind "I") under the commitment's lock, the
// payment-order detail (kind "M"), nothing at all on a liquidation.
TEST_F(CommitmentOpsTest, CupAndCigChangeTheDetailOfThePageShownAndNothingOnALiquidation)
{
    struct Case {
        const char* name;
        // A pointer to member, since the table is built before the form is opened. It is resolved
        // against `f` in the loop.
        QWidget* TFormGestSpesa::*page;
        const char* table;
        const char* where;
        bool dialog;
    };
    // The table and condition of the liquidation row are not used, because the values are read
    // back only where a dialog is expected.
    const Case cases[] = {
        {"commitment", &TFormGestSpesa::TSImpegni, "CFDETTIMPEGNI", "IDIMP = 101 AND NUMDETTIMP = 1", true},
        {"liquidation", &TFormGestSpesa::TSLiquidazioni, "CFDETTLIQUIDAZIONI", "IDLIQ = 201", false},
        {"payment order", &TFormGestSpesa::TSMandati, "CFDETTMANDATI", "IDMAND = 301 AND NUMDETTMAND = 1", true},
    };
    TFormGestSpesa* f = showCommitment();
    currentDetail(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->PCImpLiqMan->setCurrentWidget(f->*(c.page));
        // The command goes by the page shown, so a page change that did not take effect would test
        // the wrong kind of movement.
        ASSERT_EQ(f->PCImpLiqMan->currentWidget(), f->*(c.page));
        opened.clear();
        bool held = false;
        dialogs([&](Dialog which, QStringList& io) {
            EXPECT_EQ(which, Dialog::Cup);
            // The probe asks about commitment 101 in the payment-order case too: changing the
            // order's detail holds the commitment it belongs to.
            held = commitmentHeld();
            io[0] = L("J11B22000000001");
            io[1] = L("Z0A1B2C3D4");
            return 1;
        });
        f->CupCigClick();
        EXPECT_EQ(opened.size(), c.dialog ? 1 : 0);
        if (c.dialog) {
            EXPECT_TRUE(held) << "the change runs under a lock";
            EXPECT_EQ(value(L("SELECT CODCUP FROM %1 WHERE %2").arg(L(c.table), L(c.where))), L("J11B22000000001"));
            EXPECT_EQ(value(L("SELECT CODCIG FROM %1 WHERE %2").arg(L(c.table), L(c.where))), L("Z0A1B2C3D4"));
        }
        EXPECT_EQ(f->FormMode, L("RICERCA"));
        EXPECT_FALSE(commitmentHeld());
    }
}

// --- the dialogs of the other commands ----------------------------------------------------------------

// Each command opens its dialog with the arguments in order, under the lock its bracket takes (or
// none where nothing is written), and leaves the form in "RICERCA" with the commitment free again.
TEST_F(CommitmentOpsTest, EachCommandOpensItsDialogWithItsArgumentsAndClosesItsBracket)
{
    // A QLabel has no click() of its own, so the mouse release is sent to it directly. sendEvent
    // returns only after the label has handled it, which is why the event can live on the stack.
    const auto clickLabel = [](QLabel* label) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &release);
    };
    struct Case {
        const char* name;
        std::function<void(TFormGestSpesa&)> click;
        Dialog dialog;
        // Only as many arguments as are listed here get compared, so a row may stop at those that
        // matter to it.
        QStringList io; // the arguments expected first
        bool locked;    // the commitment held while the dialog is open
        int result;
        std::function<void(QStringList&)> answer;
    };
    const QString chapter = QString::number(kChapter);
    // Rows answering 2 expect the lock as well: it is taken before the dialog opens, whatever the
    // answer. The two cost-centre buttons share one dialog and differ only in the first argument,
    // "1" or "0".
    const std::vector<Case> cases = {
        {"header variation", [](TFormGestSpesa& f) { f.BtnStornaTest->click(); }, Dialog::StornoImp, {L("1")}, true, 1, {}},
        {"object and act", [](TFormGestSpesa& f) { f.BtnModificaOggettoImp->click(); }, Dialog::Oggetto,
         {act, L("Fornitura di prova"), numCdr, L("0")}, true, 1, [](QStringList& io) { io[1] = L("Fornitura rinnovata"); }},
        {"destination", [&](TFormGestSpesa& f) { clickLabel(f.LblDestLkp); }, Dialog::DestUso,
         {L(" Cap/Art: 12/1 - UEB:1010203 - "), L("S")}, true, 2, {}},
        {"management code", [&](TFormGestSpesa& f) { clickLabel(f.LblCodGestImp); }, Dialog::CodGest,
         {chapter, QString(), L("S"), L("IMP")}, true, 2, {}},
        {"change of chapter", [](TFormGestSpesa& f) { f.BtnCambioCapClick(); }, Dialog::CambioCap,
         {L("101"), L("MODIFICA"), QString::number(year), L("S")}, true, 2, {}},
        {"classifications", [](TFormGestSpesa& f) { f.BtnClassificazioni->click(); }, Dialog::Class, {L("101"), L("0")}, false, 1, {}},
        {"act of the detail", [](TFormGestSpesa& f) { f.BtnLkAttoImp->click(); }, Dialog::Oggetto,
         {act, L("Dettaglio di prova"), numCdr, L("1")}, false, 1, {}},
        {"own cost centres", [](TFormGestSpesa& f) { f.BtnUpdCorvan->click(); }, Dialog::DettCdC, {L("1"), L("101"), L("1"), L("0")},
         true, 1, {}},
        {"Zorak cost centres", [](TFormGestSpesa& f) { f.BtnUpdZorak->click(); }, Dialog::DettCdC, {L("0"), L("101"), L("1"), L("0")},
         true, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormGestSpesa* f = showCommitment();
        currentDetail(1);
        opened.clear();
        QStringList given;
        bool held = false;
        dialogs([&](Dialog which, QStringList& io) {
            EXPECT_EQ(which, c.dialog);
            // an object is compared in its first language
            given = io.mid(0, int(c.io.size()));
            // Objects may arrive with U+2021 marks at the end. They are stripped one by one until
            // another character is last, so "Dettaglio di prova" followed by two marks compares as
            // the plain text.
            for (QString& g : given)
                while (g.endsWith(QChar(0x2021)))
                    g.chop(1);
            held = commitmentHeld();
            if (c.answer)
                c.answer(io);
            return c.result;
        });
        c.click(*f);
        EXPECT_EQ(opened.size(), 1);
        EXPECT_EQ(given, c.io);
        EXPECT_EQ(held, c.locked);
        EXPECT_EQ(f->FormMode, L("RICERCA"));
        EXPECT_FALSE(commitmentHeld());
    }
    // Only the second row changes its answer. Reading the object back after the loop shows that it
    // was saved and that no later command overwrote it.
    EXPECT_EQ(value(L("SELECT OGGETTO FROM CFIMPEGNI WHERE IDIMP = 101")), L("Fornitura rinnovata"));
}

// Each command of the commitment page reads as its operation: the caption on the button, the hint
// beside it; the three movement kinds share the object and invoice commands.
TEST_F(CommitmentOpsTest, TheCommandsOfTheCommitmentPageCarryTheCaptionsAndHintsOfTheirOperations)
{
    TFormGestSpesa* f = open(TFormGestSpesa::FunctionCommitments);
    // Looked up by object name, so renaming a widget breaks its row even when its text is right.
    const struct {
        const char* name;
        const char* caption; // nullptr: not asked
        const char* hint;
    } commands[] = {
        {"btnInsImpImp", "Inserimento", nullptr},
        {"BtnUpdImpImp", "Modifica", nullptr},
        {"BtnDelImpImp", "Cancella", nullptr},
        {"BtnInsImpVar", "Inserimento", nullptr},
        {"BtnUpdImpVar", "Modifica", nullptr},
        {"BtnDelImpVar", "Cancella", nullptr},
        {"BtnStornaTest", nullptr, "Variazione Testata dell'Impegno"},
        {"BtnModificaOggettoImp", "...", "Modifica Oggetto / Atto"},
        {"BtnModificaOggettoLiq", "...", "Modifica Oggetto / Atto"},
        {"BtnModificaOggettoMan", "...", "Modifica Oggetto / Atto"},
        {"BtnInsImpFat", "Inserimento", nullptr},
        {"BtnUpdImpFat", "Modifica", nullptr},
        {"BtnDelImpFat", "Cancella", nullptr},
        {"BtnInsLiqFat", "Inserimento", nullptr},
        {"BtnInsManFat", "Inserimento", nullptr},
        {"BtnViewXMLImp", "Visualizza", "Visualizza Fattura XML"},
        {"BtnViewXMLMan", "Visualizza", "Visualizza Fattura XML"},
        {"BtnInsImpOrd", "Inserimento", nullptr},
        {"BtnUpdImpOrd", "Modifica", nullptr},
        {"BtnDelImpOrd", "Cancella", nullptr},
        {"BtnStampaOrdine", "Stampa", nullptr},
        {"BtnCupCigImp", "Cambia", "Cambia CIG\\CUP"},
        {"BtnCambioCap", " Cambio Capitolo", nullptr},
        {"BtnClassificazioni", "Classificazioni", nullptr},
        {"BtnLkAttoImp", nullptr, "Visualizza l'oggetto"},
        {"BtnLkAttoLiq", nullptr, "Visualizza l'oggetto"},
        {"BtnLkAttoMan", nullptr, "Visualizza l'oggetto"},
        {"BtnUpdCorvan", "Modifica", "Modifica spacchettamento per Centri"},
        {"BtnUpdZorak", "Modifica", "Modifica spacchettamento per Centri"},
        {"BtnDuplica", "Duplica", "Duplica Cdc Zorak sugli altri dettagli con cdc non assegnato"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        // Searching for the base class finds push buttons and tool buttons alike.
        auto* b = f->findChild<QAbstractButton*>(L(c.name));
        ASSERT_TRUE(b);
        if (c.caption)
            EXPECT_EQ(b->text(), L(c.caption));
        if (c.hint)
            EXPECT_EQ(b->toolTip(), L(c.hint));
    }
    const struct {
        QLabel* label;
        const char* caption;
        const char* hint;
    } labels[] = {{f->LblDestLkp, "Dest.:", nullptr}, {f->LblCodGestImp, "Cod. Gest. :", "Modifica Codice Gestionale"}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.caption);
        EXPECT_EQ(l.label->text(), L(l.caption));
        if (l.hint)
            EXPECT_EQ(l.label->toolTip(), L(l.hint));
    }
    EXPECT_EQ(f->PageControl1->tabText(f->PageControl1->indexOf(f->TSCorvan)), L("Corvan"));
    EXPECT_EQ(f->PageControl1->tabText(f->PageControl1->indexOf(f->TSZorak)), L("Zorak"));
    EXPECT_EQ(f->BtnResidui->text(), L("Gestione Residui"));
}

// The Zorak centres are copied to the other details only on "Si", inside the change bracket.
TEST_F(CommitmentOpsTest, DuplicatingTheZorakCentresAsksFirstAndCopiesOnlyOnSi)
{
    auto copies = std::make_shared<QStringList>();
    corvan::testing::StandInFunction(L("pkFinPerCdC"), L("fnCopiaDettCdcZorak"),
        { db::In(L("IDIMP"), db::ParamType::Integer), db::In(L("NUMDETTIMP"), db::ParamType::Integer),
            db::SessionParam(L("CODSES")), db::Out(L("ESITO")) },
        [copies, this](db::CallContext& c) {
            *copies << c.text(L("IDIMP")) + L("/") + c.text(L("NUMDETTIMP"))
                    + (commitmentHeld() ? L(" locked") : QString());
            return 1;
        });
    // "No" comes first and the list is not cleared between rounds, so a single entry at the end
    // shows both that "No" copied nothing and that "Si" copied once.
    for (int answer : {int(ResultNo), int(ResultYes)}) {
        TFormGestSpesa* f = showCommitment();
        currentDetail(2);
        boxes.clear();
        boxes.push(answer);
        f->BtnDuplica->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, L("Gestione Spese"));
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
        EXPECT_TRUE(boxes.last().text.startsWith(L("I cdc Zorak del dettaglio corrente verranno duplicati")));
        EXPECT_EQ(f->FormMode, L("RICERCA"));
    }
    // Built inside the stored function: IDIMP 101, the current detail 2, and " locked" added
    // because the commitment was held at the moment of the call.
    EXPECT_EQ(*copies, QStringList{L("101/2 locked")});
    EXPECT_FALSE(commitmentHeld());
}

// --- residual items -----------------------------------------------------------------------------------

// On year 2015 the views are asked for what was open at 31/12/2014, the lists show that commitment of
// 2014, and leaving gives back every text, title and command as it was.
TEST_F(CommitmentOpsTest, ResidualItemsOf2015AreThoseOpenAtTheEndOf2014AndLeavingRestoresEverything)
{
    // chapter 12/1 of 2014 and of 2015
    QString chapters[2];
    // The same chapter twice, i = 0 giving the year 2014 and i = 1 giving 2015. Only their ids
    // tell them apart.
    for (int i : { 0, 1 })
        chapters[i] = corvan::testing::NewChapter(*body,
            { { "ESER", QString::number(2014 + i) }, { "APP", L("S") }, { "CAP", L("12") }, { "ART", L("1") },
                { "UEB", L("1010203") }, { "CODVOCE", L("301") }, { "CODCDR", codCdr } });
    ASSERT_FALSE(chapters[0].isEmpty() || chapters[1].isEmpty());
    QVariantHash old { { L("NUMIMP"), 9014 }, { L("DTAIMP"), L("2014-03-01") },
        { L("IMPINI"), qint64(25000) } };
    head("CFIMPEGNI", "IDIMP", 114, old);
    // The row is moved to 2014 and to that year's chapter after it is made. Without this it would
    // not be listed under the chapter picked below.
    exec(L("UPDATE CFIMPEGNI SET ESER = 2014, IDCAPITOLO = ? WHERE IDIMP = 114"),
        { chapters[0].toLongLong() });
    detail("CFDETTIMPEGNI", {{L("IDIMP"), 114}, {L("NUMDETTIMP"), 1}, {L("IMPINI"), qint64(25000)}});
    // Placed before the form opens, so that the counts of one after the click cover the opening as
    // well: neither view is asked for residuals until the command is given. The real functions
    // still run, so the lists hold real rows.
    QStringList& chapterDates = spy("pkViewForm", "fnVwFRMIdCapConRes", "DATA");
    QStringList& listDates = spy("pkViewForm", "fnVwFRMImpAccRes", "DATA");

    TFormGestSpesa* f = open(TFormGestSpesa::FunctionCommitments);
    f->DBLKEser->SetLookupValue(L("2015"));
    // Lets queued reactions to the new year finish, so that the statements saved next are those of
    // 2015.
    QApplication::processEvents();
    ASSERT_EQ(f->ChosenYear(), L("2015"));
    // The statements as they stand before the switch. They are compared word for word after
    // leaving, so the form must put back the very same text.
    const QString treeSql = views->CFImpPEG->sql(), listSql = views->CfImpegni->sql(), headSql = data->CfImpegni->sql();
    const QString title = f->LTitle->text(), viewImp = f->ViewImp;
    // Reads the headers at each call, because the switch changes them. A grid without a model
    // gives an empty list and no crash.
    const auto impiniTitle = [f] {
        QAbstractItemModel* m = f->DBGridImp->model();
        QStringList titles;
        for (int i = 0; m && i < m->columnCount(); ++i)
            titles << m->headerData(i, Qt::Horizontal).toString();
        return titles;
    };

    f->BtnResidui->click();
    ASSERT_TRUE(f->BtnResidui->isChecked());
    ASSERT_EQ(chapterDates.size(), 1);
    ASSERT_EQ(listDates.size(), 1);
    // Two spellings of the same day are accepted. The next check asks that both views get it in
    // the same one.
    EXPECT_TRUE(chapterDates.first() == L("31/12/2014") || chapterDates.first() == L("2014-12-31")) << chapterDates.first().toStdString();
    EXPECT_EQ(listDates.first(), chapterDates.first());
    EXPECT_EQ(f->LTitle->text(), L("residui al 31/12/2014"));
    EXPECT_EQ(f->LTitle->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    EXPECT_TRUE(impiniTitle().contains(L("Imp. Residuo")));
    EXPECT_FALSE(f->DBLKEser->isEnabled());
    EXPECT_FALSE(f->BtnInserimento->isEnabled());
    EXPECT_FALSE(f->SpeedButton2->isEnabled());
    EXPECT_FALSE(f->ChkFiltroCollegati->isEnabled());
    EXPECT_FALSE(f->PCViste->isTabVisible(f->PCViste->indexOf(f->TSResp)));
    EXPECT_TRUE(views->CfImpegni->sql().startsWith(L("SELECT * FROM ") + f->ViewImp));
    EXPECT_NE(f->ViewImp, viewImp);
    // the chapter of 2014 lists the commitment still open at its end
    controls::TCVDBTreeView* tree = f->DBTreePEG;
    bool found = false;
    // Searched by IDCAPITOLO, since both years' chapters read 12/1 and the text in the tree would
    // not settle which is which.
    for (int i = 0; i < tree->NodeCount(); ++i)
        if (tree->NodeOf(tree->NodeAt(i)).values.value(L("IDCAPITOLO")).toString() == chapters[0]) {
            tree->setCurrentItem(tree->NodeAt(i));
            found = true;
        }
    ASSERT_TRUE(found) << "the chapter of the residual commitment";
    // The list follows the chosen node, so pending events are run before looking for commitment
    // 114.
    QApplication::processEvents();
    EXPECT_TRUE(views->CfImpegni->active() && views->CfImpegni->locate(L("IDIMP"), 114));

    // The same button leaves the mode: the second click unchecks it, and the checks below mirror
    // those made on entering.
    f->BtnResidui->click();
    EXPECT_FALSE(f->BtnResidui->isChecked());
    EXPECT_EQ(views->CFImpPEG->sql(), treeSql);
    EXPECT_EQ(views->CfImpegni->sql(), listSql);
    EXPECT_TRUE(views->CfImpegni->filterSql().isEmpty());
    EXPECT_EQ(data->CfImpegni->sql(), headSql);
    EXPECT_EQ(f->LTitle->text(), title);
    EXPECT_EQ(f->LTitle->palette().color(QPalette::WindowText), QColor(0x00, 0x40, 0x80));
    // Both directions are asked: the usual heading is back and the residual one is gone, so the
    // column was renamed and not added beside the other.
    EXPECT_TRUE(impiniTitle().contains(L("Impegnato")));
    EXPECT_FALSE(impiniTitle().contains(L("Imp. Residuo")));
    EXPECT_TRUE(f->DBLKEser->isEnabled());
    EXPECT_TRUE(f->BtnInserimento->isEnabled());
    EXPECT_TRUE(f->SpeedButton2->isEnabled());
    EXPECT_TRUE(f->ChkFiltroCollegati->isEnabled());
    EXPECT_TRUE(f->PCViste->isTabVisible(f->PCViste->indexOf(f->TSResp)));
    EXPECT_FALSE(views->CfImpResidui->active());
    EXPECT_FALSE(f->ViewImp.isEmpty());
}

} // namespace

} // namespace corvan::expenditure::testing
