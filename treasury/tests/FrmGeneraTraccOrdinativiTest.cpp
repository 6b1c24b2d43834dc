// The generation dialog of the electronic order flow on both engines: a flow calculated, an order left
// out, generated, written and read back by its layout; a write that fails keeping the lines and
// recording nothing; the file names; the flow types of each treasury; the checks and states of the
// dialog; the overwrite rules of the data module.

#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/treasury/tests/OrderFlowRows.h"
#include "movements/DMGestGenerale.h"
#include "testing/ScriptedResponder.h"
#include "treasury/DMOrdinativi.h"
#include "treasury/FrmGeneraTraccOrdinativi.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <memory>

namespace corvan::treasury::testing {
namespace {

using Form = TFormGeneraTraccOrdinativi;

QString S(const char* s) { return QString::fromUtf8(s); }
// Pads with blanks to the width and cuts a longer text, as a field of fixed width needs:
// A("1030299", 10) gives the seven digits and three blanks.
QString A(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }
QString A(const char* text, int width) { return A(S(text), width); }

// A fixed moment makes the file name predictable. Its time parts 14, 53, 25 and 17 milliseconds
// appear as "14532517".
const QDateTime kStamp(QDate(2010, 2, 1), QTime(14, 53, 25, 17));

// Builds by hand what the dialog finds in the running program: a session, the global data modules,
// the options and a folder for the flows. Tests either run the dialog through ShowForm with a
// driver, or construct the form and call its handlers. In both ways they compare the file written
// with the rows left in the database.
class GeneraTraccTest : public db::testing::MovementsDb {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the one of the base, so the base has to be called explicitly
        // before the treasury part is registered.
        MovementsDb::SetUpTestSuite();
        db::RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        MovementsDb::SetUp();
        // The rows are inserted through a callback, because insert() belongs to the fixture and
        // the shared function has no access to it.
        db::testing::InsertOrderFlowRows([this](const QString& t, const QVariantHash& v) { insert(t, v); });
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body->connectionName(), body->bodyUser());
        // The lines are staged under the current session code. It has to be the code of this body,
        // or stagedCount() would look in the wrong place.
        SetSessionCode(body->sessionText());
        general = std::make_unique<movements::TDMGestGenerale>();
        general->SetSession(&session, &proc);
        main = std::make_unique<TDMMain>();
        main->WorkDate = S("01/02/2010");
        main->CFOpzioni->setSession(&session);
        // A raw global pointer to the module owned here. TearDown sets it to null before the
        // module is destroyed.
        DMMain = main.get();
        ASSERT_TRUE(folder.isValid());
        // Options can be set only from here on, because option() reopens the options query of
        // `main`.
        option("ESERCORSO", "2033");
        option("MIPATHABS", folder.path().toUtf8().constData());
        data = std::make_unique<TDMOrdinativi>(&session);
        Form::SetClock([] { return kStamp; });
    }
    void TearDown() override
    {
        // The clock, the driver and the chooser are static, and lambdas in them may refer to a
        // test's locals. They are cleared first, before the objects they work with go.
        Form::SetClock(nullptr);
        Form::SetDriver(nullptr);
        TSaveTracciatoDialog::SetChooser(nullptr);
        // The data module was built on the session and comes down before the database work of the
        // base ends.
        data.reset();
        DMMain = nullptr;
        main.reset();
        general.reset();
        SetSessionCode(QString());
        MovementsDb::TearDown();
    }
    db::SqlRunner sql() { return db::SqlRunner(body->connection()); }
    // Sets (or with null removes) an option of the body and reads the options again.
    void option(const char* name, const char* text)
    {
        sql().exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)});
        if (text)
            sql().exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {S(name), S(text)});
        // Closing and opening makes the module fetch the options again. Without it the dialog
        // would go on with the values read earlier.
        main->CFOpzioni->close();
        main->CFOpzioni->open();
    }
    // The date part is the working date 01/02/2010, the rest is the time of the fixed clock.
    QString expectedFile() const { return QDir(folder.path()).filePath(S("Mandati2010_02_01_14532517.txt")); }
    // The lines of a file as written: Windows-1252, each ended by CR LF.
    QStringList readBack(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        // The split below counts on a final CR LF, so it is checked first.
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromLatin1(bytes).split(S("\r\n"));
        // Text that ends with the separator leaves an empty piece after the last split: "x", CR LF
        // gives "x" and "". That piece is not a line and is dropped.
        lines.removeLast();
        // Latin-1 and Windows-1252 agree on the letters the rows hold
        return lines;
    }
    QString stagedCount() { return value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ?"), {body->sessionCode()}); }
    // The condition is appended as it stands. "CODSES = 0" counts the recorded flows, and "1 = 1"
    // counts the pending ones too.
    QString flows(const char* where) { return value(S("SELECT COUNT(*) FROM CTMANINFORM WHERE ") + S(where)); }
    // Calculates the payment orders of the number range.
    void calculate(Form& f, const char* first, const char* last)
    {
        f.EdtDa->SetText(S(first));
        f.EdtA->SetText(S(last));
        // An assertion in a helper leaves the helper and not the test. The text of the last box is
        // added, so the reason of a refused calculation shows in the failure.
        ASSERT_TRUE(f.BtnCalcolaClick()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    }
    void selectOrder(Form& f, int number)
    {
        // The selected nodes are the orders to leave out of the flow. The number is taken from the
        // node's values and not from its caption, and NUMMAND restricts this helper to payment
        // orders.
        for (int i = 0; i < f.DBTreeOrdini->NodeCount(); ++i)
            if (f.DBTreeOrdini->NodeOf(f.DBTreeOrdini->NodeAt(i)).values.value(S("NUMMAND")).toInt() == number)
                f.DBTreeOrdini->NodeAt(i)->setSelected(true);
    }

    // The folder is removed with everything in it when the fixture is destroyed, after TearDown.
    QTemporaryDir folder;
    TCVOraSession session;
    TCVStoredProc proc;
    std::unique_ptr<movements::TDMGestGenerale> general;
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TDMOrdinativi> data;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(GeneraTraccTest, ThreeOrdersCalculatedOneLeftOutAreGeneratedWrittenAndReadBack)
{
    QStringList nodes;
    // The driver runs while ShowForm has the dialog open. Its checks follow the dialog from the
    // input through the calculation to the generation.
    Form::SetDriver([&](Form& f) {
        EXPECT_EQ(f.windowTitle(), S("Generazione  Tracciato"));
        // The year proposed is the option ESERCORSO and not the year of the working date, which is
        // 2010.
        EXPECT_EQ(f.EdtAnno->GetText(), S("2033"));
        EXPECT_TRUE(f.ChkOrdinativi->isChecked());
        EXPECT_FALSE(f.BtnGenera->isEnabled());
        // The accented letter goes into the header line, so the encoding of free text is covered
        // too.
        f.MemInfTes->setPlainText(S("Pagare entro venerdì"));
        calculate(f, "1", "3");
        for (int i = 0; i < f.DBTreeOrdini->NodeCount(); ++i)
            nodes << f.DBTreeOrdini->NodeAt(i)->text(0);
        // After the calculation the two buttons change places: generating becomes possible and
        // calculating again does not.
        EXPECT_TRUE(f.BtnGenera->isEnabled());
        EXPECT_FALSE(f.BtnCalcola->isEnabled());
        // Selecting order 2 excludes it, so the file and the record must hold orders 1 and 3.
        selectOrder(f, 2);
        EXPECT_TRUE(f.BtnGeneraClick());
        return 0;
    });
    QString year;
    // The 1 asks for payment orders, and the year worked on comes back through the pointer.
    ASSERT_TRUE(Form::ShowForm(1, &year));
    EXPECT_EQ(year, S("2033"));
    EXPECT_EQ(nodes, (QStringList{S("Mandato: 1 - Data Mandato: 01/02/2033 - Oggetto: Mandato 1 - caffè"),
                                  S("Mandato: 2 - Data Mandato: 02/02/2033 - Oggetto: Mandato 2 - caffè"),
                                  S("Mandato: 3 - Data Mandato: 20/02/2033 - Oggetto: Mandato 3 - caffè")}));
    EXPECT_EQ(boxes.count(), 0) << "no question: the name is new";

    // the file by its layout: header, order 1 with its two details, order 3 with one, trailer
    const QStringList lines = readBack(expectedFile());
    // One header, three lines for order 1, two for order 3 and one trailer make seven.
    ASSERT_EQ(lines.size(), 7);
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), 250);
    // The extraction date is read back from the recorded flow, because the test does not fix it.
    // Without its hyphens it has the eight digits used in the file.
    const QString day = value(S("SELECT DTAESTR FROM CTMANINFORM")).remove(QLatin1Char('-'));
    // The header counts the orders and not the lines: 2 orders, for 145000 + 30000 = 175000. The
    // parts add up to the 250 characters of a line.
    EXPECT_EQ(lines[0], S("00M") + body->bodyUser().mid(6, 6) + S("203300001I ") + day + S("0000002000000000175000") +
                            A("Pagare entro venerdì", 150) + A("", 50));
    // The order's amount of 145000 is the sum of its two details below, 100000 and 45000.
    EXPECT_EQ(lines[1], S("01M20330000001000I 20330201000000120330206000000000145000") + A("", 8) + S("00000000000001020003") +
                            A("1030299", 10) + A("Mandato 1 - caffè", 100) + A("", 55));
    EXPECT_EQ(lines[2].left(43), S("02M20330000001001I 000000000100000000000001"));
    EXPECT_EQ(lines[3].left(43), S("02M20330000001002I 000000000045000000000002"));
    EXPECT_EQ(lines[3].mid(205, 13), S("P000412345678")) << "by post, flow type 4";
    EXPECT_EQ(lines[4].left(57), S("01M20330000003000I 20330220000000220330301000000000030000"));
    EXPECT_EQ(lines[5].left(43), S("02M20330000003001I 000000000030000000000001"));
    // The trailer carries the number of lines, 7 with header and trailer included, and the same
    // total as the header.
    EXPECT_EQ(lines[6], S("99M2033000010000007000000000175000") + A("", 216));
    QFile raw(expectedFile());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The length of 17 counts 16 characters and the single byte E8 of "è". In UTF-8 that letter
    // would take two bytes, so the search would fail.
    EXPECT_TRUE(raw.readAll().contains(QByteArray("Mandato 1 - caff\xE8", 17))) << "Windows-1252";

    // recorded under the name written, its staged lines cleared
    EXPECT_EQ(value(S("SELECT NUMTRAC || ' ' || CODSES || ' ' || DESFILE FROM CTMANINFORM")), S("1 0 ") + expectedFile());
    // Two orders are marked "S": those sent, 1 and 3, without the excluded 2.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCTDETTMANINFORM WHERE CODSES = 0 AND FLSEL = 'S'")), S("2"));
    EXPECT_EQ(stagedCount(), S("0"));
}

TEST_F(GeneraTraccTest, AFailedWriteKeepsTheLinesAndRecordsNoFlow)
{
    // a folder in the place of the file: the overwrite is asked, accepted, and the write fails
    ASSERT_TRUE(QDir().mkpath(expectedFile()));
    // The form is constructed directly and not shown. The kind has to be set before the flow
    // types, as ShowForm is not there to do it.
    Form f(data.get());
    f.ImpostaTipo(1);
    f.ImpostaTipologie();
    calculate(f, "1", "3");
    // Answers the overwrite question, which comes up because something already exists under that
    // name. Opening a folder for writing then fails.
    boxes.push(ResultYes);
    EXPECT_FALSE(f.BtnGeneraClick());
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, S("Il File Mandati2010_02_01_14532517.txt è esistente. Sovrascrivere? "));
    EXPECT_EQ(boxes.boxes()[0].caption, S("Salva Tracciato"));
    EXPECT_TRUE(boxes.boxes()[1].text.contains(expectedFile())) << "the error names the path: " << boxes.boxes()[1].text.toStdString();
    EXPECT_EQ(flows("CODSES = 0"), S("0")) << "no flow recorded without its file";
    // Order 2 is included here and adds its own line and one detail to the seven of the other
    // test: nine.
    EXPECT_EQ(stagedCount(), S("9")) << "the lines kept";
    EXPECT_TRUE(f.Calculated());
    EXPECT_TRUE(f.BtnGenera->isEnabled());

    // the way cleared, generated again: the same flow, its number kept
    ASSERT_TRUE(QDir(expectedFile()).removeRecursively());
    // Clearing the boxes lets the second attempt be judged alone. No new calculation is made: the
    // lines kept are written as they are.
    boxes.clear();
    EXPECT_TRUE(f.BtnGeneraClick());
    EXPECT_EQ(readBack(expectedFile()).size(), 9);
    // The number is still 1, so the failed attempt used up no number, and CODSES 0 marks the flow
    // as recorded.
    EXPECT_EQ(value(S("SELECT NUMTRAC || ' ' || CODSES FROM CTMANINFORM")), S("1 0"));
    EXPECT_EQ(stagedCount(), S("0"));
}

TEST_F(GeneraTraccTest, AGivenUpSaveDialogEndsTheOverwriteAndTheCloseGivesTheFlowUp)
{
    {
        QFile old(expectedFile());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vecchio\r\n");
    }
    int asked = 0;
    // An empty answer stands for a cancelled dialog. The name offered must be the one just
    // refused, so the user can change it.
    TSaveTracciatoDialog::SetChooser([&](const TSaveTracciatoDialog& d) {
        ++asked;
        EXPECT_EQ(d.fileName, expectedFile());
        return QString();
    });
    {
        // The block ends the form's life before the checks below, so they see the database as the
        // closed dialog leaves it.
        Form f(data.get());
        f.ImpostaTipo(1);
        f.ImpostaTipologie();
        calculate(f, "1", "3");
        boxes.push(ResultNo);
        EXPECT_FALSE(f.BtnGeneraClick());
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(boxes.count(), 1) << "no question after the cancel";
        EXPECT_EQ(readBack(expectedFile()), QStringList{S("vecchio")}) << "the old file untouched";
        // The cancel ends the export but not the calculation: the lines remain until the dialog is
        // closed.
        EXPECT_EQ(stagedCount(), S("9"));
        f.BtnEsciClick();
    }
    EXPECT_EQ(flows("1 = 1"), S("0")) << "the pending flow given up at the close";
    EXPECT_EQ(stagedCount(), S("0"));
}

TEST_F(GeneraTraccTest, FileNamesFollowTheFolderTheWorkingDateAndTheTime)
{
    // This path is never created, which makes it the folder that does not exist.
    const QString missing = QDir(folder.path()).filePath(S("manca"));
    const struct {
        const char* kind;
        const char* workDate;
        int folder; // 0 empty, 1 the existing folder, 2 a missing one, 3 blanks
        // The parts of the time are joined without leading zeros. 14:05:03.007 gives 14, 5, 3, 7
        // and so "14537"; 09:00:00.000 gives "9000".
        QTime time;
        const char* chosen; // the save dialog's answer
        const char* name;   // expected name (in the folder when one is set); null: none
        // An empty text means that the save dialog must not appear. The name it proposes carries
        // the date without the time.
        const char* proposed;
    } cases[] = {
        {"M", "01/02/2010", 1, QTime(14, 53, 25, 17), "", "Mandati2010_02_01_14532517.txt", ""},
        {"M", "01/02/2010", 1, QTime(14, 5, 3, 7), "", "Mandati2010_02_01_14537.txt", ""},
        {"R", "05/11/2012", 1, QTime(9, 0, 0, 0), "", "Reversali2012_11_05_9000.txt", ""},
        {"M", "01/02/2010", 0, QTime(), "/altrove/scelto.txt", "/altrove/scelto.txt", "Mandati2010_02_01.txt"},
        {"R", "05/11/2012", 3, QTime(), "/altrove/rev.dat", "/altrove/rev.dat", "Reversali2012_11_05.txt"},
        {"M", "01/02/2010", 0, QTime(), "", nullptr, "Mandati2010_02_01.txt"},
        {"M", "01/02/2010", 2, QTime(14, 53, 25, 17), "", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.workDate + " folder " + std::to_string(c.folder));
        main->WorkDate = S(c.workDate);
        const QString path = c.folder == 1 ? folder.path() : c.folder == 2 ? missing : c.folder == 3 ? S("   ") : QString();
        option("MIPATHABS", path.toUtf8().constData());
        // The clock's date of 2020 appears in no expected name: the date comes from WorkDate and
        // the clock gives the time alone.
        Form::SetClock([&c] { return QDateTime(QDate(2020, 1, 1), c.time); });
        // The "-" stays when the chooser is not called, which tells a dialog that did not open
        // from one that proposed an empty name.
        QString proposed = S("-");
        TSaveTracciatoDialog::SetChooser([&](const TSaveTracciatoDialog& d) {
            proposed = d.fileName;
            EXPECT_EQ(d.title, S("Salva Tracciato"));
            return S(c.chosen);
        });
        boxes.clear();
        QString name;
        const bool given = Form::ComponiNomeTracciato(S(c.kind), name);
        EXPECT_EQ(given, c.name != nullptr);
        // With the folder set the name is completed to a path in it; otherwise the dialog's answer
        // is taken as it is. A folder of blanks counts as none.
        if (c.name)
            EXPECT_EQ(name, c.folder == 1 ? QDir(folder.path()).filePath(S(c.name)) : S(c.name));
        EXPECT_EQ(proposed, *c.proposed ? S(c.proposed) : S("-")) << "the save dialog only without a folder";
        // A missing folder is reported and ends there: no name is given and no save dialog is
        // offered instead.
        if (c.folder == 2) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, S("Path di rete per i tracciati inesistente."));
            EXPECT_EQ(boxes.last().caption, S("Generazione Tracciati Ordinativi"));
        } else {
            EXPECT_EQ(boxes.count(), 0);
        }
    }
}

TEST_F(GeneraTraccTest, TheFlowTypesFollowTheTreasurysVariant)
{
    const struct {
        // The lower-case row shows that the case of the option does not matter. A missing option
        // gives the same two types as the first row, while an unknown value gives four.
        const char* mitipo; // null: no such option
        QStringList values;
        QStringList captions;
    } cases[] = {
        {"ZALTO", {S("I"), S("A")}, {S("Emissione"), S("Annullo")}},
        {"MIRAVESCO", {S("I"), S("VA"), S("VB"), S("A"), S("S")}, {S("Emissione"), S("Var altri dati"), S("Var dati finanz"), S("Annullo"), S("Sostituzione")}},
        {"miravesco", {S("I"), S("VA"), S("VB"), S("A"), S("S")}, {S("Emissione"), S("Var altri dati"), S("Var dati finanz"), S("Annullo"), S("Sostituzione")}},
        {"ALTRO", {S("I"), S("V"), S("A"), S("S")}, {S("Emissione"), S("Variazione"), S("Annullo"), S("Sostituzione")}},
        {nullptr, {S("I"), S("A")}, {S("Emissione"), S("Annullo")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mitipo ? c.mitipo : "none");
        // The option is set before the form is built, so the flow types are made up from the value
        // of this case.
        option("MITIPO", c.mitipo);
        Form f(data.get());
        f.ImpostaTipo(1);
        f.ImpostaTipologie();
        EXPECT_EQ(f.RGTipologia->Values, c.values);
        EXPECT_EQ(f.RGTipologia->Items(), c.captions);
        EXPECT_EQ(f.RGTipologia->GetValue(), S("I")) << "the first item selected";
    }
}

TEST_F(GeneraTraccTest, TheDialogChecksWhatIsMissingAndFollowsItsState)
{
    Form f(data.get());
    // With 0 the dialog works on the collections, and its captions and the table it records in
    // change with it.
    f.ImpostaTipo(0);
    f.ImpostaTipologie();
    EXPECT_EQ(f.BtnCalcola->text(), S("CALCOLA LE REVERSALI DA INSERIRE NEL TRACCIATO"));
    EXPECT_EQ(f.ChkOrdinativi->text(), S("Reversali "));
    EXPECT_EQ(f.LblHint->text(), S("Selezionare le reversali da escludere dal tracciato"));

    // a range half given, or the lists box checked with the orders' numbers: nothing is called
    f.EdtDa->SetText(S("1"));
    // One end of a range is not enough: "1" without a last number is refused before anything is
    // calculated.
    EXPECT_FALSE(f.BtnCalcolaClick());
    EXPECT_EQ(boxes.last().text, S("Attenzione!Dati obbligatori non avvalorati."));
    f.EdtA->SetText(S("2"));
    f.ChkDistinte->setChecked(true);
    // setChecked() does not emit Qt's clicked signal, so the handler is called by hand to do what
    // a user's click would.
    f.ChkDistinteClick();
    EXPECT_FALSE(f.ChkOrdinativi->isChecked());
    EXPECT_EQ(f.EdtDa->GetText(), QString()) << "checking the lists clears the numbers";
    EXPECT_TRUE(f.GbDistinte->isEnabled());
    EXPECT_FALSE(f.GbOrdinativi->isEnabled());
    // The lists are chosen now but their numbers are still empty, so this is refused as well.
    EXPECT_FALSE(f.BtnCalcolaClick());
    EXPECT_EQ(flows("1 = 1"), S("0"));
    // Both tables are looked at, because a refused call must leave no flow of either kind.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTREVINFORM")), S("0"));

    f.EdtDaNum->SetText(S("1"));
    f.EdtANum->SetText(S("1"));
    ASSERT_TRUE(f.BtnCalcolaClick());
    // The range is one list, and its two orders become two nodes.
    EXPECT_EQ(f.DBTreeOrdini->NodeCount(), 2);
    // The input is locked while a calculation is pending, so what the controls show remains what
    // the calculation was made from.
    for (QWidget* w : std::initializer_list<QWidget*>{f.GbAnno, f.ChkDistinte, f.ChkOrdinativi, f.GbDistinte, f.RGTipologia, f.MemInfTes, f.BtnCalcola})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f.BtnGenera->isEnabled());
    EXPECT_TRUE(f.BtnAnnulla->isEnabled());

    // "ANNULLA CALCOLO" gives the calculation up on the server and returns to the input
    f.BtnAnnullaClick();
    // Once given up, the flow is gone from the table, the tree is empty and the buttons are back
    // in their first state.
    EXPECT_FALSE(f.Calculated());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTREVINFORM")), S("0"));
    EXPECT_EQ(f.DBTreeOrdini->NodeCount(), 0);
    EXPECT_TRUE(f.BtnCalcola->isEnabled());
    EXPECT_FALSE(f.BtnGenera->isEnabled());

    // a calculation left pending is given up when the dialog closes
    ASSERT_TRUE(f.BtnCalcolaClick());
    // The second calculation succeeded without typing again, so the list numbers survive "ANNULLA
    // CALCOLO". Closing by reject() must remove the pending flow just as the exit button does.
    f.reject();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTREVINFORM")), S("0"));
}

TEST_F(GeneraTraccTest, TheDataModuleAsksBeforeReplacingAFileOnlyInTheFlowsFolder)
{
    // The lines are staged directly, without a calculation, because only the export is under test.
    // "AB  " ends in blanks that have to reach the file.
    for (const auto& [num, text] : {std::pair{0, "AB  "}, {1, "CD"}})
        sql().exec(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) VALUES (?, 'M', ?, 0, 0, ?)"),
                   {body->sessionCode(), num, S(text)});
    // A line of the other kind in the same session: it must stay out of the file for "M".
    sql().exec(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) VALUES (?, 'R', 0, 0, 0, 'RR')"), {body->sessionCode()});
    const QString first = QDir(folder.path()).filePath(S("primo.txt")), second = QDir(folder.path()).filePath(S("secondo.txt")),
                  third = QDir(folder.path()).filePath(S("terzo.txt"));
    // Gives a file a known old content, so one that was not replaced can be recognised by its "x".
    const auto make = [](const QString& path) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x\r\n");
    };
    const struct {
        // "set" is just a mark for the folder in use, and an empty text leaves the option empty.
        const char* folderOption;
        QList<int> answers;
        QStringList chosen; // the save dialog's answers in turn
        // Points at one of the three paths above, so they have to outlive the table.
        const QString* expected; // the file written; null: none
        int questions;
    } cases[] = {
        {"set", {ResultYes}, {}, &first, 1},
        {"set", {ResultNo}, {third}, &third, 1},                        // a new name is written without a question
        {"set", {ResultNo, ResultYes}, {second}, &second, 2},           // an existing one is asked about
        {"set", {ResultNo, ResultNo}, {second, QString()}, nullptr, 2}, // every No offers the dialog; cancel ends
        {"", {}, {}, &first, 0},                                        // no folder: the dialog already chose
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.answers.size()) + " answers, folder " + c.folderOption);
        option("MIPATHABS", *c.folderOption ? folder.path().toUtf8().constData() : "");
        // The starting point is the same for each case: the first two files exist with their old
        // content and the third does not, whatever the case before wrote.
        for (const QString& p : {first, second})
            make(p);
        QFile::remove(third);
        for (int a : c.answers)
            boxes.push(a);
        QStringList answers = c.chosen;
        // Gives the answers in turn, and an empty one when they run out, which cancels. With No,
        // Yes and the second path, the first file is asked about and refused, the second is
        // chosen, asked about and written.
        TSaveTracciatoDialog::SetChooser([&](const TSaveTracciatoDialog&) { return answers.isEmpty() ? QString() : answers.takeFirst(); });
        boxes.clear();
        QString written;
        EXPECT_EQ(data->EsportaTracciato(S("M"), first, &written), c.expected != nullptr);
        EXPECT_EQ(boxes.count(), c.questions);
        if (c.expected) {
            EXPECT_EQ(written, *c.expected);
            EXPECT_EQ(readBack(*c.expected), (QStringList{S("AB  "), S("CD")})) << "the kind's lines only, trailing blanks kept";
        } else {
            // After a cancel neither file may have changed, including the one chosen and then
            // refused.
            EXPECT_EQ(readBack(first), QStringList{S("x")});
            EXPECT_EQ(readBack(second), QStringList{S("x")});
        }
    }
}

TEST_F(GeneraTraccTest, TheRegistersQueriesReadTheRecordedFlowsOfTheYear)
{
    Form f(data.get());
    f.ImpostaTipo(1);
    f.ImpostaTipologie();
    f.MemInfTes->setPlainText(S("Prima trasmissione"));
    calculate(f, "1", "2");
    ASSERT_TRUE(f.BtnGeneraClick());
    // a calculation pending in another session is not listed
    const qint64 other = body->openSession();
    // Order 3 is calculated under another session's code and not generated. That leaves a pending
    // flow in the same table and year, which the queries below have to pass over.
    ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), S("pkManRevInform"), S("fnCalcManInform"),
                              {QString(), QString(), S("3"), S("3"), S("2033"), S("I"), QString::number(other), S("?"), S("?")})
                  .result,
              1);
    // the second detail of order 1 paid in full
    insert(S("CFDETTMANDPAG"), {{S("IDDETTMANDPAG"), 1}, {S("IDMAND"), 9701}, {S("NUMDETTMAND"), 2}, {S("DTAPAG"), S("2033-03-20")},
                                {S("IMPPAG"), qint64(45000)}});

    data->CTAnniMan->open();
    EXPECT_EQ(data->CTAnniMan->recordCount(), 1);
    EXPECT_EQ(data->CTAnniMan->fieldByName(S("ESER"))->asString(), S("2033"));
    TCVOraQuery* flows = data->CTManInform;
    flows->open();
    // One flow, although the table now holds two: the pending one of the other session is left
    // out.
    ASSERT_EQ(flows->recordCount(), 1);
    EXPECT_EQ(flows->fieldByName(S("NUMTRAC"))->asString(), S("1"));
    EXPECT_EQ(flows->fieldByName(S("DESFUNZ"))->asString(), S("Emesso"));
    // The first and last order of the flow are joined to check both at once.
    EXPECT_EQ(flows->fieldByName(S("NUMMANDIN"))->asString() + S("-") + flows->fieldByName(S("NUMMANDFIN"))->asString(), S("1-2"));
    EXPECT_EQ(flows->fieldByName(S("DESINFTES"))->displayText(), S("Prima trasmissione"));
    EXPECT_EQ(flows->fieldByName(S("DESFILE"))->asString(), expectedFile());
    TCVOraQuery* orders = data->CTDettManInform;
    orders->open();
    EXPECT_EQ(orders->recordCount(), 2);
    TCVOraQuery* details = data->CTDettManInformDett;
    details->open();
    QStringList states;
    for (details->first(); !details->eof(); details->next())
        states << details->fieldByName(S("NUMDETTMAND"))->asString() + S(" ") + details->fieldByName(S("IMPORTO"))->asString() + S(" ") +
                      details->fieldByName(S("FLSTATORICEV"))->asString() + S(" ") + details->fieldByName(S("STATORICEV"))->asString() + S(" ") +
                      details->fieldByName(S("DENOMINAZIONE"))->asString();
    // Amounts are stored in cents and shown with two decimals: 45000 appears as 450,00. The
    // payment inserted above covers the second detail in full, so it is "P", while the first has
    // no payment and waits as "A".
    EXPECT_EQ(states, (QStringList{S("1 1000,00 A In Attesa EDILIZIA ALPINA SRL"), S("2 450,00 P Pagato ROSSI MARIO")}));
    data->CTTestataMand->open();
    EXPECT_EQ(data->CTTestataMand->recordCount(), 2) << "the orders of the year that entered a recorded flow";
    // CTMandPagDett is read after the orders and their details are open, and its single row is the
    // payment inserted by this test.
    data->CTDettaglioMand->open();
    data->CTMandPagDett->open();
    ASSERT_EQ(data->CTMandPagDett->recordCount(), 1);
    EXPECT_EQ(data->CTMandPagDett->fieldByName(S("CODENTEPAG"))->asString(), S("B"));
    EXPECT_TRUE(data->CTMandPagDett->fieldByName(S("CODIBAN"))->asString().startsWith(S("IT")));
}

} // namespace
} // namespace corvan::treasury::testing
