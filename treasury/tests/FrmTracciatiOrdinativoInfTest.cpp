// The register of electronic order flows (ORDMAND, ORDREV), opened by the menu's procedure on the
// orders of 2025 of CashDbFixture.h, both kinds by the same cases. The flows:
//     n. 1 (id 71) of 15/03/2025: orders 10 and 11, its file Flusso1.txt in the flows' folder
//     n. 2 (id 72) of 16/03/2025: order 10 again, its file Flusso2.txt there
//     n. 1 (id 81) of 2024: order 11 of 2024
// The flows' folder (option MIPATHABS) is a folder of the test.

#include "treasury/FrmTracciatiOrdinativoInf.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSetModel.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FramCredDeb.h"
#include "database/treasury/OrderFlowRegister.h"
#include "database/treasury/OrderFlowRegisterCalls.h"
#include "platform/payflow/PayFlow.h"
#include "treasury/FrmGeneraTraccOrdinativi.h"
#include "treasury/FrmTracciatiOrdinativoInfDlg.h"
#include "treasury/OrderFlowRegisterForms.h"
#include "treasury/tests/CashFormHost.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::treasury;

namespace {

// What differs between payment and collection orders: the names of tables and key, the captions,
// and the letter that picks the kind. The tests read them through s(), so one case covers both
// kinds. A field added here has to be filled in both rows of kSides, at the same position.
struct Side {
    const db::testing::CashNames* names;
    // Passed to the form as its constant, and also the INDTRAC of the lines staged for this kind.
    const char* letter;
    const char* caption;
    const char* flows;
    // The same key column links the flow, its orders and their details, so one name serves the
    // three tables.
    const char* flowKey;
    const char* flowOrders;
    const char* flowDetails;
    const char* ordersPage;
    const char* picker; // the caption of the subjects' picker
};

// Each row becomes a test parameter, so each TEST_P runs once for payments and once for
// collections.
const Side kSides[] = {
    {&db::testing::kPayments, "M", "Ordinativo Informatico Mandati", "CTMANINFORM", "IDMANINFORM", "CTDETTMANINFORM", "CTDETTMANINFORMDETT",
     "Mandati", "Creditore"},
    {&db::testing::kCollections, "R", "Ordinativo Informatico Reversali", "CTREVINFORM", "IDREVINFORM", "CTDETTREVINFORM",
     "CTDETTREVINFORMDETT", "Reversali", "Debitore"},
};

// gtest names the case by its side
void PrintTo(const Side& s, std::ostream* os) { *os << s.names->name; }

// SetUp builds the orders and three flows; open() then runs the form through the menu's procedure
// and hands it to a lambda. Buttons are pressed with click() or through their handler, whose bool
// tells whether the action went through. Outcomes are read from the form with listed(), from the
// database with certified(), fileOfFlow(), stagedCount() and flowCount(), and from the files in
// the folder.
class FlowRegisterFormTest : public treasury::testing::CashFormHost, public ::testing::WithParamInterface<Side> {
protected:
    // This static method hides the base's, which therefore has to be called by name. The database
    // calls and the form's procedure are registered here, before open() asks for the procedure by
    // its name.
    static void SetUpTestSuite()
    {
        CashFormHost::SetUpTestSuite();
        db::RegisterOrderFlowRegister();
        RegisterOrderFlowRegisterForms();
    }
    // The orders come first because the flows refer to their ids, and the folder is checked before
    // flow() writes files into it.
    void SetUp() override
    {
        CashFormHost::SetUp();
        orders(*GetParam().names);
        // The main module is put on the body's connection and user, so the form reads the same
        // rows that the tests insert.
        main->Connection->setConnectionName(body->connectionName());
        main->Connection->setUserName(body->bodyUser());
        main->Connection->setConnected(true);
        ASSERT_TRUE(folder.isValid());
        option("MIPATHABS", folder.path());
        // The variant in force unless a test sets another one with option() or takes the row away
        // with noOption().
        option("MITIPO", S("ZALTO"));
        // Ids 510 and 511 are orders 10 and 11 of 2025, and 611 is order 11 of 2024. Order 10 is
        // in two flows, which is why the page of the year's orders counts three rows and not two.
        flow(71, 2025, 1, "2025-03-15", {510, 511});
        flow(72, 2025, 2, "2025-03-16", {510});
        flow(81, 2024, 1, "2024-12-20", {611});
    }
    // The drivers, the clock and the library factory are static, and several of the lambdas in
    // them refer to locals of the test that has just ended.
    void TearDown() override
    {
        TFormTracciatiOrdinativoInf::SetDriver({});
        TFormDlgOrdinativo::SetDriver({});
        TFormGeneraTraccOrdinativi::SetClock({});
        payflow::SetPayFlowLibraryFactory({});
        CashFormHost::TearDown();
    }
    const Side& s() const { return GetParam(); }
    // Deleting first keeps a single row to a name, whatever the case it was written in. CFOpzioni
    // is then closed and opened again, because an open dataset would go on showing the rows it has
    // already read.
    void option(const char* name, const QString& text)
    {
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)});
        exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {S(name), text});
        if (main->CFOpzioni->active())
            main->CFOpzioni->close();
        main->CFOpzioni->open();
    }
    // Takes the row away altogether, which is not the same as an empty value. The dataset is open
    // by now, since SetUp has gone through option().
    void noOption(const char* name)
    {
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)});
        main->CFOpzioni->close();
        main->CFOpzioni->open();
    }
    // The year is not part of the name, so flows 71 and 81, both number 1, store the same path.
    QString fileOf(int number) const { return QDir(folder.path()).filePath(S("Flusso%1.txt").arg(number)); }
    // ASSERT returns from this helper, not from the test that calls it. The content is of no
    // account to the tests, which look at whether the file is there.
    void writeFile(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("riga\r\n");
    }
    // Writes the flow before its orders and each order before its detail, parent rows first. An
    // order gets one detail, number 1, of the fixture's subject.
    void flow(qint64 id, int year, int number, const char* generated, std::initializer_list<qint64> ids)
    {
        insert(S(s().flows), {{S(s().flowKey), id}, {S("ESER"), year}, {S("NUMTRAC"), number}, {S("CODFUNZ"), S("I")}, {S("DTAESTR"), S(generated)},
                              {S("DESFILE"), fileOf(number)}, {S("CODSES"), 0}});
        for (qint64 order : ids) {
            insert(S(s().flowOrders), {{S(s().flowKey), id}, {S(side->key), order}, {S("FLSEL"), S("S")}, {S("CODSES"), 0}});
            insert(S(s().flowDetails), {{S(s().flowKey), id}, {S(side->key), order}, {S(side->num), 1}, {S("IDCREDDEB"), subject.toLongLong()},
                                        {S("IMPORTO"), qint64(1000)}, {S("CODSES"), 0}});
        }
        // Flow 81 gets no file of its own, as the path it stores is the one written for flow 71.
        if (year == 2025)
            writeFile(fileOf(number));
    }
    // Opens the register from the menu with the rights given and runs `act` on it.
    void open(const std::function<void(TFormTracciatiOrdinativoInf&)>& act, const QString& rights = S("1111111111111111111"))
    {
        // act is captured by reference, which holds because the form has run and closed by the
        // time CallProcedure returns. The 1 is given back as the form's result.
        TFormTracciatiOrdinativoInf::SetDriver([&act](TFormTracciatiOrdinativoInf& f) {
            act(f);
            return 1;
        });
        ShowFormArgs args;
        args.caption = S(s().caption);
        args.user = S("ADMIN");
        args.rights = rights;
        // The letter is what makes the same form show payments or collections.
        args.constants = {S(s().letter)};
        CommandDispatcher::instance().CallProcedure(S("TFormTracciatiOrdinativoInf.ShowForm"), args);
    }
    // NUMTRAC of the listed flows, in their order.
    static QStringList listed(TFormTracciatiOrdinativoInf& f)
    {
        // Reads by record number and leaves the cursor alone, so the current flow stays current.
        // fetchAll() goes first because fetchedRecordCount() counts only what has been fetched.
        QStringList out;
        TCVOraQuery* q = f.Flows();
        q->fetchAll();
        const int n = q->fieldByName(S("NUMTRAC"))->index();
        for (int rec = 0; rec < q->fetchedRecordCount(); ++rec)
            out << q->valueAt(rec, n).toString();
        return out;
    }
    // The number identifies a flow within the year shown, not across years, so the form must be on
    // the right year. Certification and regeneration act on the flow made current here; deletion
    // does not.
    static void goToFlow(TFormTracciatiOrdinativoInf& f, int number) { ASSERT_TRUE(f.Flows()->locate(S("NUMTRAC"), number)); }
    // A flow that is not certified comes back as "<null>", the text value() gives for a NULL.
    QString certified(qint64 id) { return value(S("SELECT DTATESOR FROM %1 WHERE %2 = ?").arg(S(s().flows), S(s().flowKey)), {id}); }
    QString fileOfFlow(qint64 id) { return value(S("SELECT DESFILE FROM %1 WHERE %2 = ?").arg(S(s().flows), S(s().flowKey)), {id}); }
    // Counts the lines staged for the body's session and this kind. They remain after a failed
    // write and are gone after a good one, as the regeneration test shows.
    QString stagedCount() { return value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC = ?"), {body->sessionCode(), S(s().letter)}); }
    QString flowCount() { return value(S("SELECT COUNT(*) FROM %1 WHERE ESER = 2025").arg(S(s().flows))); }

    // gtest makes a new fixture for each test, so each has a folder of its own; QTemporaryDir
    // removes it with its contents when destroyed.
    QTemporaryDir folder;
};

INSTANTIATE_TEST_SUITE_P(Sides, FlowRegisterFormTest, ::testing::ValuesIn(kSides),
                         [](const ::testing::TestParamInfo<Side>& i) { return std::string(i.param.names->name); });

TEST_P(FlowRegisterFormTest, TheMenuOpensTheLatestYearsFlowsWithTheirOrders)
{
    // The checks run inside the form's driver. Were the form not opened, they would be skipped and
    // the test would pass, hence the flag read at the end.
    bool ran = false;
    open([&](TFormTracciatiOrdinativoInf& f) {
        ran = true;
        EXPECT_EQ(f.windowTitle(), S(s().caption));
        EXPECT_EQ(f.StatusBar->Panel(1)->text(), S("UTENTE :  ADMIN"));
        EXPECT_EQ(f.PageControl->currentWidget(), f.TabTracciati);
        EXPECT_EQ(f.PageControl->tabText(1), S(s().ordersPage));
        // Flows exist for 2025 and 2024; the newer year comes first and is the one shown on
        // opening.
        ASSERT_EQ(f.CmbEsercizio->count(), 2);
        EXPECT_EQ(f.CmbEsercizio->itemText(1), S("2024"));
        EXPECT_EQ(f.Year(), S("2025"));
        EXPECT_EQ(listed(f), (QStringList{S("1"), S("2")}));
        // the tree lists the current flow's orders, each with its detail
        goToFlow(f, 1);
        f.TreeTracciato->Rebuild();
        // ASSERT, because topLevelItem(0) is null in an empty tree and is read next.
        ASSERT_EQ(f.TreeTracciato->topLevelItemCount(), 2);
        EXPECT_TRUE(f.TreeTracciato->topLevelItem(0)->text(0).startsWith(S(s().letter) == S("M") ? S("Mandato n° 10 - Data Distinta 10/03/2025")
                                                                                              : S("Reversale n° 10 - Data Distinta 10/03/2025")))
            << f.TreeTracciato->topLevelItem(0)->text(0).toStdString();
        EXPECT_EQ(f.TreeTracciato->topLevelItem(0)->childCount(), 1);
        // the orders of the year that entered a flow: order 10 twice
        EXPECT_EQ(f.YearOrders()->recordCount(), 3);
        // payment orders pay creditors, collection orders collect from debtors
        EXPECT_EQ(f.FramCredDeb->LCredDeb->text(), S(s().picker));
        // The change of year reloads both pages: 2024 has one flow with one order.
        f.SetYear(S("2024"));
        EXPECT_EQ(listed(f), QStringList{S("1")});
        EXPECT_EQ(f.YearOrders()->recordCount(), 1);
        // the print stays disabled
        EXPECT_FALSE(f.BtnStampa->isEnabled());
    });
    EXPECT_TRUE(ran);
}

TEST_P(FlowRegisterFormTest, CertificationSetsTheTreasuryDateAndItsCancellationClearsIt)
{
    // The dialog runs inside BtnCertificazioneClick(), so its driver copies the texts it meets
    // while it is open. boxTexts() empties the list, and a check made after the click would no
    // longer find them there.
    QStringList dialogBoxes;
    TFormDlgOrdinativo::SetDriver([&](TFormDlgOrdinativo& d) {
        EXPECT_EQ(d.windowTitle(), S("CERTIFICAZIONE TESORERIA"));
        // a date is needed: the dialog stays open
        EXPECT_FALSE(d.Conferma());
        dialogBoxes = boxTexts();
        d.DtpCertificazione->SetText(S("20/03/2025"));
        EXPECT_TRUE(d.Conferma());
    });
    open([&](TFormTracciatiOrdinativoInf& f) {
        goToFlow(f, 2);
        ASSERT_TRUE(f.BtnCertificazione->isEnabled());
        EXPECT_FALSE(f.BtnAnnullaCert->isEnabled());
        ASSERT_TRUE(f.BtnCertificazioneClick()) << boxTexts().join(S(" | ")).toStdString();
        EXPECT_EQ(dialogBoxes, QStringList{S("Attenzione!La data di certificazione è obbligatoria")});
        EXPECT_EQ(certified(72), S("2025-03-20"));
        // Flow 71 is read too: the date must go on the current flow and not on its neighbour.
        EXPECT_EQ(certified(71), S("<null>"));
        // the register shows it at once on the same flow; a certified flow is neither certified nor
        // regenerated again
        EXPECT_EQ(table::Field(f.Flows(), "NUMTRAC"), S("2"));
        // The same date in two shapes: the form's field gives 20/03/2025, the database 2025-03-20.
        EXPECT_EQ(table::Field(f.Flows(), "DTATESOR"), S("20/03/2025"));
        EXPECT_FALSE(f.BtnCertificazione->isEnabled());
        EXPECT_FALSE(f.BtnRigenera->isEnabled());
        EXPECT_TRUE(f.BtnAnnullaCert->isEnabled());

        // the cancellation asks first: No keeps the date
        boxes.push(ResultNo);
        EXPECT_FALSE(f.BtnAnnullaCertClick());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, S("Attenzione! Si sta per annullare la certificazione della tesoreria per il tracciato N°2.\n\r Siete sicuri di "
                                       "voler continuare? "));
        EXPECT_EQ(certified(72), S("2025-03-20"));
        boxes.clear();
        boxes.push(ResultYes);
        ASSERT_TRUE(f.BtnAnnullaCertClick()) << boxTexts().join(S(" | ")).toStdString();
        EXPECT_EQ(certified(72), S("<null>"));
        EXPECT_TRUE(f.BtnCertificazione->isEnabled());
    });
}

// The date is filled in on purpose: leaving through BtnEsci must drop it although it is valid. No
// box is expected either, since giving up is not an error.
TEST_P(FlowRegisterFormTest, TheDialogsExitCertifiesNothing)
{
    TFormDlgOrdinativo::SetDriver([](TFormDlgOrdinativo& d) {
        d.DtpCertificazione->SetText(S("20/03/2025"));
        d.BtnEsci->click();
    });
    open([&](TFormTracciatiOrdinativoInf& f) {
        goToFlow(f, 1);
        EXPECT_FALSE(f.BtnCertificazioneClick());
    });
    EXPECT_EQ(certified(71), S("<null>"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_P(FlowRegisterFormTest, DeletingTheLastFlowAsksAndRemovesTheFlowAndItsFile)
{
    open([&](TFormTracciatiOrdinativoInf& f) {
        // the first flow is current: the server names the last one, whichever row is shown
        goToFlow(f, 1);
        boxes.push(ResultNo);
        EXPECT_FALSE(f.BtnCancellaClick());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, S("Confermi la cancellazione ?"));
        EXPECT_EQ(flowCount(), S("2"));
        EXPECT_TRUE(QFile::exists(fileOf(2)));
        boxes.clear();
        boxes.push(ResultYes);
        ASSERT_TRUE(f.BtnCancellaClick());
        // One box in all: deleting a file that lies in the folder raises no message.
        EXPECT_EQ(boxTexts(), QStringList{S("Confermi la cancellazione ?")});
        EXPECT_EQ(flowCount(), S("1"));
        // The path stored on flow 72 lies in the folder of MIPATHABS, so its file goes with it.
        // The file of flow 71 stays, though that flow was the current one.
        EXPECT_FALSE(QFile::exists(fileOf(2)));
        EXPECT_TRUE(QFile::exists(fileOf(1)));
        EXPECT_EQ(listed(f), QStringList{S("1")});
    });
}

// DESFILE is a path kept in the database, so what matters is where it really leads. Each case
// stores another path on the last flow, deletes the flow and looks at what is left on disk.
TEST_P(FlowRegisterFormTest, AFileOutsideTheFlowsFolderIsNeverDeleted)
{
    // The two temporary folders lie side by side, so the path of the one, "/../" and the name of
    // the other reach Altro.txt. The text of that path begins with the flows' folder, and
    // comparing beginnings would take it as inside.
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath(S("Altro.txt"));
    const QString link = QDir(folder.path()).filePath(S("Collegamento.txt"));
    const QString inside = fileOf(2);
    // message tells whether a second box is due after the question. A path within the folder where
    // no file exists needs none, so its case counts one box.
    const struct {
        const char* name;
        QString stored;  // DESFILE of the last flow
        QString checked; // the file that must still be there (empty: none)
        bool message;
    } cases[] = {
        {"another folder", outside, outside, true},
        {"climbing out of the folder", folder.path() + S("/../") + QFileInfo(elsewhere.path()).fileName() + S("/Altro.txt"), outside, true},
        {"a link in the folder to a file outside", link, outside, true},
        {"a file moved away", QDir(folder.path()).filePath(S("Spostato.txt")), QString(), false},
    };
    writeFile(outside);
    // The link lies in the folder and its target outside, so here too the stored path alone looks
    // as if it were inside.
    ASSERT_TRUE(QFile::link(outside, link));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exec(S("UPDATE %1 SET DESFILE = ? WHERE %2 = 72").arg(S(s().flows), S(s().flowKey)), {c.stored});
        boxes.clear();
        boxes.push(ResultYes);
        open([&](TFormTracciatiOrdinativoInf& f) { EXPECT_TRUE(f.BtnCancellaClick()); });
        // the flow goes, the file stays
        EXPECT_EQ(flowCount(), S("1"));
        if (!c.checked.isEmpty())
            EXPECT_TRUE(QFile::exists(c.checked));
        // Flusso2.txt stays as well, because the flow no longer names it.
        EXPECT_TRUE(QFile::exists(inside));
        ASSERT_EQ(boxes.count(), c.message ? 2 : 1);
        if (c.message)
            EXPECT_TRUE(boxes.last().text.contains(S("non si trova nella cartella dei tracciati"))) << boxes.last().text.toStdString();
        // the same flow again for the next case
        exec(S("DELETE FROM %1 WHERE %2 = 72").arg(S(s().flowDetails), S(s().flowKey)));
        // Orders and details are cleared by hand because flow() inserts them again under the same
        // keys.
        exec(S("DELETE FROM %1 WHERE %2 = 72").arg(S(s().flowOrders), S(s().flowKey)));
        QFile::remove(inside);
        flow(72, 2025, 2, "2025-03-16", {510});
    }
    // The loop looks at the target; this shows that the link itself was left alone too.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_P(FlowRegisterFormTest, RegenerationWritesTheFlowAgainAndOnlyThenNamesItsNewFile)
{
    // A fixed clock makes the file name known in advance: 20/03/2025 at 14:53:25 and 17
    // milliseconds gives 2025_03_20 and then 14532517, the hour, minute, second and milliseconds
    // in a row.
    TFormGeneraTraccOrdinativi::SetClock([] { return QDateTime(QDate(2025, 3, 20), QTime(14, 53, 25, 17)); });
    const QString renewed =
        QDir(folder.path()).filePath(S(s().letter) == S("M") ? S("Mandati2025_03_20_14532517.txt") : S("Reversali2025_03_20_14532517.txt"));
    const QString question = S("ATTENZIONE! Questa operazione comporta la rigerazione e sostituzione del tracciato selezionato . Procedere ugualmente ?");
    open([&](TFormTracciatiOrdinativoInf& f) {
        goToFlow(f, 1);
        ASSERT_TRUE(f.BtnRigenera->isEnabled());
        boxes.push(ResultNo);
        EXPECT_FALSE(f.BtnRigeneraClick());
        EXPECT_EQ(boxTexts(), QStringList{question});

        // a file that cannot be written: the flow keeps the file it had, the lines stay staged
        ASSERT_TRUE(QDir().mkdir(renewed));
        // A directory bearing the file's name makes the write fail: the name exists, hence the
        // second question, but it cannot be opened as a file.
        boxes.push(ResultYes); // the regeneration
        boxes.push(ResultYes); // the name in the folder exists: replace it
        EXPECT_FALSE(f.BtnRigeneraClick());
        const QStringList failed = boxTexts();
        // The three boxes are the two questions and the failure, which names the file. ASSERT
        // keeps at(2) within the list.
        ASSERT_EQ(failed.size(), 3) << failed.join(S(" | ")).toStdString();
        EXPECT_TRUE(failed.at(2).contains(QFileInfo(renewed).fileName())) << failed.at(2).toStdString();
        // The new name may be stored only once the file is written; otherwise the flow would point
        // to a file that is not there.
        EXPECT_EQ(fileOfFlow(71), fileOf(1));
        EXPECT_NE(stagedCount(), S("0"));

        ASSERT_TRUE(QDir().rmdir(renewed));
        // One answer is enough now, as nothing in the folder bears the new name any more.
        boxes.push(ResultYes);
        ASSERT_TRUE(f.BtnRigeneraClick()) << boxTexts().join(S(" | ")).toStdString();
        EXPECT_EQ(fileOfFlow(71), renewed);
        EXPECT_EQ(table::Field(f.Flows(), "DESFILE"), renewed);
        // The lines are cleared after a successful write, and those left by the failed attempt are
        // gone as well.
        EXPECT_EQ(stagedCount(), S("0"));
    });
    QFile written(renewed);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_FALSE(bytes.isEmpty());
    // The file was opened without QIODevice::Text, so the bytes are seen as they were written; the
    // last line too is closed by CR and LF.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // the earlier file is left where it was, and the other flow keeps its own
    EXPECT_TRUE(QFile::exists(fileOf(1)));
    EXPECT_EQ(fileOfFlow(72), fileOf(2));
}

TEST_P(FlowRegisterFormTest, OptionMitipoShapesTheRegister)
{
    // The unknown value, the lower case one and the missing option expect the same look: that is
    // the default, from which MIRAVESCO and ZALTO each depart in their own way.
    const struct {
        const char* name;
        const char* option; // nullptr: no such option
        QStringList types;
        bool certification;
        int certificationColumn; // -1: not in the grid
        bool synchronisation;
        bool stateInTree;
    } cases[] = {
        {"MIRAVESCO", "MIRAVESCO", {S("Tutti"), S("Emessi"), S("Variati"), S("Annullati"), S("Sostituiti")}, false, -1, true, true},
        {"ZALTO", "ZALTO", {S("Tutti"), S("Emessi"), S("Annullati"), S("Sostituiti"), S("Certificati Tesoreria")}, true, 4, false, false},
        {"another value", "TESORIERE", {S("Tutti"), S("Emessi"), S("Annullati"), S("Sostituiti"), S("Certificati Tesoreria")}, true, -1, false, true},
        {"lower case is another value", "miravesco", {S("Tutti"), S("Emessi"), S("Annullati"), S("Sostituiti"), S("Certificati Tesoreria")}, true, -1,
         false, true},
        {"no such option", nullptr, {S("Tutti"), S("Emessi"), S("Annullati"), S("Sostituiti"), S("Certificati Tesoreria")}, true, -1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.option)
            option("MITIPO", S(c.option));
        else
            noOption("MITIPO");
        open([&](TFormTracciatiOrdinativoInf& f) {
            EXPECT_EQ(f.RGTipologia->Items(), c.types);
            EXPECT_EQ(f.RGTipologia->ItemIndex(), 0);
            EXPECT_EQ(!f.BtnCertificazione->isHidden(), c.certification);
            EXPECT_EQ(!f.BtnAnnullaCert->isHidden(), c.certification);
            EXPECT_EQ(!f.BtnSincronizzazione->isHidden(), c.synchronisation);
            // The choice of state goes with the synchronisation, so one flag covers both.
            EXPECT_EQ(!f.RGStato->isHidden(), c.synchronisation);
            // Gives the column's position counted from 0, or -1 where the grid has none.
            const int column = f.DBGridTracciati->Model()->columnForField(S("DTATESOR"));
            EXPECT_EQ(column, c.certificationColumn);
            // Flow 2 has one order with one detail, so the detail's text can be read without
            // searching for it.
            goToFlow(f, 2);
            f.TreeTracciato->Rebuild();
            ASSERT_EQ(f.TreeTracciato->topLevelItemCount(), 1);
            ASSERT_EQ(f.TreeTracciato->topLevelItem(0)->childCount(), 1);
            const QString detail = f.TreeTracciato->topLevelItem(0)->child(0)->text(0);
            EXPECT_EQ(detail.contains(S("In Attesa")), c.stateInTree) << detail.toStdString();
        });
    }
}

TEST_P(FlowRegisterFormTest, TheRightsStringHoldsTheCommands)
{
    // Rights are read by position. Counting from 1, a 0 in second place takes away the generation,
    // in fourth place the deletion and in sixth place the special functions.
    const struct {
        const char* rights;
        bool generate, certify, special, remove;
    } cases[] = {
        {"111111", true, true, true, true},
        {"101111", false, true, true, true},
        {"110101", true, false, true, true},
        {"111011", true, true, true, false},
        {"111110", true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        boxes.clear();
        open(
            [&](TFormTracciatiOrdinativoInf& f) {
                EXPECT_EQ(f.BtnGenerazione->isEnabled(), c.generate);
                EXPECT_EQ(f.BtnCertificazione->isEnabled(), c.certify);
                // Regeneration hangs on the same right as certification.
                EXPECT_EQ(f.BtnRigenera->isEnabled(), c.certify);
                EXPECT_EQ(!f.GBFunzioniSpeciali->isHidden(), c.special);
                EXPECT_EQ(f.BtnCancella->isEnabled(), c.remove);
                // a delete the buttons would not offer is refused where it is asked for
                boxes.push(ResultYes);
                // click() does nothing on a disabled button, so the handler is called directly to
                // show that it checks the rights by itself.
                f.BtnCancellaClick();
                // the special functions go only with the tab of the flows
                f.PageControl->setCurrentWidget(f.TabOrdinativi);
                EXPECT_FALSE(f.GBFunzioniSpeciali->isEnabled());
                EXPECT_FALSE(f.BtnCertificazione->isEnabled());
            },
            S(c.rights));
        // Deletion needs both its own right and that of the special functions: with "111110"
        // BtnCancella is enabled, yet the request is refused and two flows remain.
        EXPECT_EQ(flowCount(), S(c.special && c.remove ? "1" : "2"));
        if (!(c.special && c.remove)) {
            ASSERT_GE(boxes.count(), 1);
            EXPECT_EQ(boxes.boxes().first().text, S("Operazione non consentita dai diritti dell'utente."));
        }
        // A deleted flow is put back, as the next row again starts from two.
        if (flowCount() == S("1"))
            flow(72, 2025, 2, "2025-03-16", {510});
    }
}

TEST_P(FlowRegisterFormTest, TheSearchKeepsToItsConditionsAndNeverStacksThem)
{
    // Flow 71 is certified through the database call, without the dialog, so that the search for
    // certified flows has one to find.
    sf::fnCertifTesor::In certified { .DTATESOR = QDate(2025, 3, 20) };
    (S(s().letter) == S("M") ? certified.IDMANINFORM : certified.IDREVINFORM) = 71;
    ASSERT_EQ(declared<sf::fnCertifTesor>(certified).result, 1);
    open([&](TFormTracciatiOrdinativoInf& f) {
        // type is the position in RGTipologia under ZALTO: 0 is all, 2 annulled, 4 certified. The
        // last row sets no condition: it shows that a search replaces the one before it, and that
        // the query still works after the quote.
        const struct {
            const char* name;
            int type;
            const char* number;
            const char* generated;
            const char* file;
            QStringList flows;
        } cases[] = {
            {"every flow", 0, "", "", "", {S("1"), S("2")}},
            {"certified", 4, "", "", "", {S("1")}},
            {"annulled", 2, "", "", "", {}},
            {"number 2", 0, "2", "", "", {S("2")}},
            {"generated on 15/03/2025", 0, "", "15/03/2025", "", {S("1")}},
            {"a file name's part", 0, "", "", "usso2", {S("2")}},
            {"a quote in the name finds nothing and breaks nothing", 0, "", "", "o'; DROP", {}},
            {"every flow again", 0, "", "", "", {S("1"), S("2")}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The four conditions are written on each pass, so a list that is too short points to
            // a condition the form itself has kept.
            f.RGTipologia->SetItemIndex(c.type);
            f.EdtNumTrac->SetText(S(c.number));
            f.DtpDtaEstr->SetText(S(c.generated));
            f.EdtDesFile->SetText(S(c.file));
            f.BtnRicerca->click();
            EXPECT_EQ(listed(f), c.flows);
        }
        // the orders' page: by number
        f.PageControl->setCurrentWidget(f.TabOrdinativi);
        // Both bounds are included, so 11 to 11 finds order 11.
        f.EdtDaNum->SetText(S("11"));
        f.EdtANum->SetText(S("11"));
        f.BtnRicerca->click();
        EXPECT_EQ(f.YearOrders()->recordCount(), 1);
        f.EdtDaNum->SetText(QString());
        f.EdtANum->SetText(QString());
        f.BtnRicerca->click();
        EXPECT_EQ(f.YearOrders()->recordCount(), 3);
    });
}

TEST_P(FlowRegisterFormTest, TheProductsVariantFindsTheOrdersByTheStateOfTheirDetails)
{
    // order 11's detail is paid (collected) in full, order 10's waits
    option("MITIPO", S("MIRAVESCO"));
    open([&](TFormTracciatiOrdinativoInf& f) {
        f.PageControl->setCurrentWidget(f.TabOrdinativi);
        // A row of this page is an order in a flow, so waiting order 10 counts twice under state 2
        // and settled order 11 once under state 1. Nothing is in state 3, and 0 sets no condition:
        // 2 + 1 = 3.
        const struct {
            int state;
            int orders;
        } cases[] = {{1, 1}, {2, 2}, {3, 0}, {0, 3}};
        for (const auto& c : cases) {
            SCOPED_TRACE(f.RGStato->Items().value(c.state).toStdString());
            f.RGStato->SetItemIndex(c.state);
            f.BtnRicerca->click();
            EXPECT_EQ(f.YearOrders()->recordCount(), c.orders);
        }
        EXPECT_EQ(f.RGStato->Items().at(1), S(s().letter) == S("M") ? S("Pagati") : S("Incassati"));
    });
}

TEST_P(FlowRegisterFormTest, SynchronisationHandsTheLibraryTheBodysDatabaseWithoutAPassword)
{
    option("MITIPO", S("MIRAVESCO"));
    option("DTASYNCMIRAVESCO", S("01/02/2025"));
    // A plain pointer for looking at the library, which belongs to whoever receives the
    // unique_ptr. As long as it is null, the factory has not been called.
    payflow::TestPayFlowLibrary* library = nullptr;
    payflow::SetPayFlowLibraryFactory([&library] {
        auto l = std::make_unique<payflow::TestPayFlowLibrary>();
        library = l.get();
        return l;
    });
    open([&](TFormTracciatiOrdinativoInf& f) {
        ASSERT_FALSE(f.BtnSincronizzazione->isHidden());
        boxes.push(ResultNo);
        EXPECT_FALSE(f.BtnSincronizzazioneClick());
        EXPECT_EQ(boxTexts(), QStringList{S("La sincronizzazione che si vuole effettuare andrà ad aggiornare sia i movimenti di entrata che di spesa.\n\r "
                                            "Sicuri di voler continuare? ")});
        EXPECT_EQ(library, nullptr) << "nothing is loaded before it is needed";
        boxes.push(ResultYes);
        ASSERT_TRUE(f.BtnSincronizzazioneClick()) << boxTexts().join(S(" | ")).toStdString();
    });
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->calls.size(), 1);
    // The option's text is handed over unchanged as the date of the last synchronisation, together
    // with the body's own session.
    const payflow::SyncArguments& a = library->calls.first();
    EXPECT_EQ(a.lastSync, S("01/02/2025"));
    EXPECT_EQ(a.sessionCode, body->sessionText());
    // What the connection string looks like depends on the database the tests run on: PostgreSQL
    // needs the schema in its search path, the other one is a file given by its address.
    if (corvan::testing::IsPostgresRun()) {
        EXPECT_TRUE(a.connectString.contains(S("search_path=%1").arg(body->database().schemaName()))) << a.connectString.toStdString();
        EXPECT_TRUE(a.directNetwork);
    } else {
        EXPECT_TRUE(a.connectString.startsWith(S("file:///"))) << a.connectString.toStdString();
        EXPECT_FALSE(a.directNetwork);
    }
    // The check ignores case, so any spelling of the word would be caught.
    EXPECT_FALSE(a.connectString.contains(S("password"), Qt::CaseInsensitive));
}

TEST_P(FlowRegisterFormTest, ASynchronisationThatCannotRunSaysWhyAndCallsNothing)
{
    option("MITIPO", S("MIRAVESCO"));
    // Each row breaks one link of the chain: the option, the loading, the entry, the call itself.
    // calls tells how far it got, and is 1 in the last row alone, where the library was reached
    // and reported a failure.
    const struct {
        const char* name;
        bool dateOption;
        bool loaded, entry;
        const char* failure;
        const char* message; // how the box's text begins
        int calls;
    } cases[] = {
        {"no date of the last synchronisation", false, true, true, "", "E' necessario avvalorare il Codice Ente nella tabella delle opzioni.", 0},
        {"the library not loaded", true, false, true, "", "Non è possibile trovare SyncParvenda.dll (", 0},
        {"the library without its entry", true, true, false, "", "Non è possibile trovare SincronizzaOrdinativi all'interno di SyncParvenda.dll", 0},
        {"the library failing", true, true, true, "connessione rifiutata",
         "Si è verificato un errore durante l'utilizzo di SyncParvenda.dll.\n\r(connessione rifiutata)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dateOption)
            option("DTASYNCMIRAVESCO", S("01/02/2025"));
        else
            noOption("DTASYNCMIRAVESCO");
        // Null again for each row, so the count at the end cannot read the library of the row
        // before.
        payflow::TestPayFlowLibrary* library = nullptr;
        payflow::SetPayFlowLibraryFactory([&] {
            auto l = std::make_unique<payflow::TestPayFlowLibrary>();
            l->loaded = c.loaded;
            l->hasEntry = c.entry;
            l->failure = S(c.failure);
            library = l.get();
            return l;
        });
        boxes.clear();
        // One answer for the question; the second box counted below is the message that gives the
        // reason.
        boxes.push(ResultYes);
        open([&](TFormTracciatiOrdinativoInf& f) { EXPECT_FALSE(f.BtnSincronizzazioneClick()); });
        ASSERT_EQ(boxes.count(), 2);
        // The beginning is compared because the second row's message goes on after its bracket
        // with a detail the test leaves open.
        EXPECT_TRUE(boxes.last().text.startsWith(S(c.message))) << boxes.last().text.toStdString();
        // If the factory was not reached there is no library to ask, and that counts as no call.
        EXPECT_EQ(library ? library->calls.size() : 0, c.calls);
    }
}

} // namespace
