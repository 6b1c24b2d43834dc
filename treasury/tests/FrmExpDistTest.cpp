// The order record files on both sides (TRACMAND, TRACREV), opened through the menu's open procedure
// on the orders of OrderRecordsFixture.h, worked on 20/03/2025: the file written byte for byte in the
// order and under the name of the installation, the year's ranges proposed, "Dati errati o incompleti"
// for what cannot be sent, the overwrite question, a refused call and a failed write that keep the
// form open, and the session's staged lines cleared at the close.

#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "database/treasury/tests/OrderRecordsFixture.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "treasury/FrmExpDist.h"
#include "treasury/FrmExpDistForms.h"
#include "treasury/tests/CashFormHost.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

using namespace corvan;
using namespace corvan::treasury;

namespace {

// Literals are decoded as UTF-8, which the "è" of the overwrite question needs to compare equal.
QString L(const char* s) { return QString::fromUtf8(s); }

// Each TEST_P runs once for the payments and once for the collections, with the names of the side
// as its parameter; payments() picks the texts that differ. The fixture replaces the save dialog
// and the settings file by ones in a temporary folder, and open() runs the test's steps on the
// form while it shows.
class ExpDistFormTest : public db::testing::OrderRecordsOn<corvan::treasury::testing::CashFormHost>, public ::testing::WithParamInterface<db::testing::CashNames> {
protected:
    void SetUp() override
    {
        // The base comes first: recording the orders and opening the options query both use what
        // it sets up.
        OrderRecordsOn::SetUp();
        recordOrders(GetParam());
        ASSERT_TRUE(dir.isValid());
        // the save dialog and the settings file are in the current folder
        previousFolder = QDir::currentPath();
        // Relative names now resolve inside the temporary folder, so Corvan.ini and the files
        // written stay out of the folder the tests were started from.
        QDir::setCurrent(dir.path());
        options = std::make_unique<TCVOraQuery>(&session, L("SELECT * FROM CFOPZIONI"));
        optionSource = std::make_unique<print::DataSetOptionSource>(options.get());
        // The print options are reached through a global raw pointer. The fixture owns the source,
        // so the pointer must be taken back before the source is destroyed.
        print::SetPrintOptions(optionSource.get());
        RegisterExpDistForms();
        // Stands in for the save dialog. It notes the name proposed, then accepts it in the
        // temporary folder, or answers with the path in `chosen` when a test has set one.
        TFormExpDist::SetFileChooser([this](QWidget*, const QString& proposed) {
            proposals << proposed;
            return chosen.isEmpty() ? dir.filePath(proposed) : chosen;
        });
    }
    void TearDown() override
    {
        // The chooser captures this fixture and the driver captures a test's locals. Both are
        // static on the form, so they are cleared or they would outlive what they refer to.
        TFormExpDist::SetFileChooser({});
        TFormExpDist::SetDriver({});
        CommandDispatcher::instance().Clear();
        // The order runs from user to owner: the global pointer, then the source that reads the
        // query, then the query, and last the session in the base's TearDown.
        print::SetPrintOptions(nullptr);
        optionSource.reset();
        options.reset();
        // The process leaves the temporary folder before the fixture's destruction removes it.
        QDir::setCurrent(previousFolder);
        OrderRecordsOn::TearDown();
    }
    QString standardFile() const { return payments() ? L("TEMan401.dat") : L("TERev401.dat"); }
    QString variantFile() const { return payments() ? L("MaOut.dat") : L("ReOut.dat"); }
    void installationCode(const char* code)
    {
        // Starting without the file makes a null code mean that there is no setting at all,
        // whatever an earlier case wrote.
        QFile::remove(dir.filePath(L("Corvan.ini")));
        if (!code)
            return;
        // QSettings writes its changes at the latest when it is destroyed, so the file is complete
        // when this method returns and the form can read it.
        QSettings ini(dir.filePath(L("Corvan.ini")), QSettings::IniFormat);
        ini.setValue(L("Tesoreria/CodiceInstallazione"), QString::fromLatin1(code));
    }
    void option(const char* text)
    {
        // The name is compared in upper case, so a row is removed however its name was written. A
        // null text stops here and leaves the option missing.
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLEXPTRACMANREV'"));
        if (text)
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('FlExpTracManRev', ?, 0, 1)"), {L(text)});
        // The query is closed so that the next reader opens it again and gets the new row instead
        // of the rows fetched before.
        options->close();
    }
    // Opens the form through the menu and runs `act` on it while it shows.
    void open(const std::function<void(TFormExpDist&)>& act)
    {
        // The driver has to be in place before the call, because the procedure shows the form and
        // comes back after it has closed. Checks placed after open() therefore see the state left
        // by the close.
        TFormExpDist::SetDriver(act);
        ShowFormArgs args;
        args.caption = L("Trasmissione");
        args.user = L("ADMIN");
        CommandDispatcher::instance().CallProcedure(payments() ? L("TFormExpDistMand.ShowForm") : L("TFormExpDistRev.ShowForm"), args);
    }
    QByteArray file(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static QByteArray bytes(const QStringList& lines)
    {
        // The last line gets its CR LF too, so a missing final line end makes the byte comparison
        // fail.
        QByteArray out;
        for (const QString& l : lines)
            out += l.toLatin1() + "\r\n";
        return out;
    }
    // Counts the lines under this session's code, so lines staged by another session do not
    // disturb the checks.
    QString staged() { return value(L("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ?"), {body->sessionCode()}); }
    QString lastBox() const { return boxes.count() ? boxes.last().text : QString(); }

    QTemporaryDir dir;
    // An empty `chosen` means that the proposed name is accepted.
    QString previousFolder, chosen;
    QStringList proposals;
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> optionSource;
};

TEST_P(ExpDistFormTest, TheFileIsWrittenInTheOrderAndUnderTheNameOfTheInstallation)
{
    // Six characters of the user name, from the seventh on, are this body's installation code. The
    // cases compare the setting with them.
    const QString ownCode = body->bodyUser().mid(6, 6);
    const QStringList records = listThreeRecords();
    // The header is the last of the standard records. The variant moves it to the front and keeps
    // the others as they were: a, b, header becomes header, a, b.
    const QStringList headerFirst = QStringList{records.last()} + records.mid(0, records.size() - 1);
    const struct {
        const char* name;
        // A null array and an empty one differ here, and isNull() below decides whether the
        // setting is written at all.
        QByteArray code; // null: no setting
        QString password;
        bool variant;
    } cases[] = {
        {"no setting", QByteArray(), QString(), false},
        {"another installation's code", "715382", QString(), false},
        {"not six digits", ownCode.mid(1).toLatin1(), QString(), false},
        {"the code in the password only", "715382", L("segret715382"), false},
        {"this body's code in its user name", ownCode.toLatin1(), QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Four of the five cases expect the standard file. A code shortened to five characters
        // does not match, and neither does one found in the password: it has to be the code in the
        // user name.
        installationCode(c.code.isNull() ? nullptr : c.code.constData());
        session.setPassword(c.password);
        proposals.clear();
        boxes.clear();
        QString shownName;
        open([&](TFormExpDist& f) {
            shownName = f.DefaultFileName();
            // The button is clicked instead of calling Conferma(), so its connection and the
            // closing with Accepted are covered as well.
            f.BtnConferma->click();
            EXPECT_EQ(f.result(), int(QDialog::Accepted));
        });
        const QString name = c.variant ? variantFile() : standardFile();
        EXPECT_EQ(shownName, name);
        EXPECT_EQ(proposals, QStringList{name});
        EXPECT_EQ(lastBox(), L("Esportazione completata"));
        EXPECT_EQ(file(name), bytes(c.variant ? headerFirst : records));
        EXPECT_EQ(staged(), L("0"));
        // Four cases write the same name. A file left here would bring up the overwrite question
        // in the next one.
        QFile::remove(dir.filePath(name));
    }
}

TEST_P(ExpDistFormTest, TheFormProposesTheYearsListsAndOrdersByTheChoice)
{
    // The blanks around the words belong to the expected title and are compared exactly.
    const char* const orders = payments() ? "  Mandati " : "  Reversali ";
    open([&](TFormExpDist& f) {
        EXPECT_EQ(f.windowTitle(), L("Trasmissione"));
        EXPECT_FALSE(f.RGScelta->isHidden());
        EXPECT_EQ(f.RGScelta->Items(), (QStringList{L("Distinte"), payments() ? L("Mandati") : L("Reversali")}));
        EXPECT_EQ(f.GBOrdinativi->title(), L(orders));
        EXPECT_FALSE(f.GBOrdinativi->isHidden());
        EXPECT_FALSE(f.GBOrdinativi->isEnabled());
        // Joins dates, list numbers and order numbers into one text, so one comparison also shows
        // which fields are empty. "01/01/2025|31/12/2025|3|3||" is the full year, lists 3 to 3 and
        // no order numbers.
        const auto state = [&f] {
            return QStringList{f.EdtDataInizio->GetText(), f.EdtDataFine->GetText(), f.EdtDaDistinta->GetText(), f.EdtADistinta->GetText(),
                               f.EdtDaNumero->GetText(), f.EdtANumero->GetText()}
                .join(L("|"));
        };
        EXPECT_EQ(state(), L("01/01/2025|31/12/2025|3|3||"));
        // the orders of 2025 on a list: n. 10 to 12 (n. 13 is in none)
        f.EdtDataInizio->SetText(L("05/03/2025"));
        f.RGScelta->SetItemIndex(1);
        f.SceltaChange();
        // The start typed as 05/03/2025 is back to 01/01/2025: a change of the choice proposes the
        // year again and clears the range of the side left.
        EXPECT_EQ(state(), L("01/01/2025|31/12/2025|||10|12"));
        EXPECT_FALSE(f.EdtDataInizio->isEnabled());
        EXPECT_FALSE(f.EdtDaDistinta->isEnabled());
        EXPECT_TRUE(f.EdtDaNumero->isEnabled());
        f.RGScelta->SetItemIndex(0);
        f.SceltaChange();
        EXPECT_EQ(state(), L("01/01/2025|31/12/2025|3|3||"));
        EXPECT_TRUE(f.EdtDataInizio->isEnabled());
        EXPECT_FALSE(f.EdtDaNumero->isEnabled());
    });
    // With "N" the choice and the order numbers disappear, and the form has to report that it
    // works by lists.
    option("N");
    open([](TFormExpDist& f) {
        EXPECT_TRUE(f.RGScelta->isHidden());
        EXPECT_TRUE(f.GBOrdinativi->isHidden());
        EXPECT_TRUE(f.ByLists());
    });
}

TEST_P(ExpDistFormTest, TheLinksOpenTheYearsListsAndOrders)
{
    // The look-up driver is global and TearDown does not reset it. The destructor does so however
    // the test ends.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    const char* const number = payments() ? "NUMMAND" : "NUMREV";
    open([&](TFormExpDist& f) {
        // Clicks a link with a driver that notes the year of each row offered, then moves to the
        // wanted row and accepts. It returns the distinct years, so a single "2025" proves that no
        // other year was offered.
        const auto choose = [&](QPushButton* link, const char* field, const char* value) {
            QStringList years;
            // The lambda refers to `years` and the arguments of this call, so it is valid only
            // until choose() returns. The next call, or Restore, replaces it.
            table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
                TDataSet* rows = lookUp.DataSet();
                for (rows->first(); !rows->eof(); rows->next())
                    years << rows->fieldByName(L("ESER"))->asString();
                // Accepting while the dataset stands on the row is what hands that row to the
                // form. If the row is missing the look-up is rejected.
                return rows->locate(L(field), L(value)) ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            link->click();
            years.removeDuplicates();
            return years;
        };
        EXPECT_EQ(choose(f.LblADistinta, "NUMDISTINTA", "3"), QStringList{L("2025")});
        EXPECT_EQ(f.EdtADistinta->GetText(), L("3"));
        f.RGScelta->SetItemIndex(1);
        f.SceltaChange();
        // n. 10 to 12 share list 3: the one chosen is the one the look-up stands on
        EXPECT_EQ(choose(f.LblANumero, number, "11"), QStringList{L("2025")});
        EXPECT_EQ(f.EdtANumero->GetText(), L("11"));
        // The form's own query has to stand on order 11 as well: a search by list 3 could stop at
        // order 10.
        EXPECT_EQ(f.QOrdinativi->fieldByName(L(number))->asString(), L("11"));
    });
}

TEST_P(ExpDistFormTest, OnlyACompleteRangeInOrderIsSent)
{
    // An empty text clears the field. The first row shows that both ends belong to the range, as
    // 10/03/2025 to 10/03/2025 is sent, while an end of 09/03/2025 is refused.
    const struct {
        const char* name;
        const char* option;
        bool orders;
        const char* from;
        const char* to;
        const char* firstList;
        const char* lastList;
        const char* firstNumber;
        const char* lastNumber;
        bool sent;
    } cases[] = {
        {"the list's day alone", nullptr, false, "10/03/2025", "10/03/2025", "3", "3", "", "", true},
        {"the end a day before the start", nullptr, false, "10/03/2025", "09/03/2025", "3", "3", "", "", false},
        {"no start", nullptr, false, "", "31/12/2025", "3", "3", "", "", false},
        {"half a list range", nullptr, false, "01/01/2025", "31/12/2025", "3", "", "", "", false},
        {"lists reversed", nullptr, false, "01/01/2025", "31/12/2025", "4", "3", "", "", false},
        {"orders reversed", nullptr, true, "", "", "", "", "12", "10", false},
        {"half an order range", nullptr, true, "", "", "", "", "", "12", false},
        {"orders in order", nullptr, true, "", "", "", "", "10", "12", true},
        {"orders typed but only lists allowed", "N", false, "01/01/2025", "31/12/2025", "3", "3", "12", "10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        option(c.option);
        proposals.clear();
        boxes.clear();
        open([&](TFormExpDist& f) {
            if (c.orders) {
                f.RGScelta->SetItemIndex(1);
                // The change proposes 10 to 12 by itself, so it has to come before the numbers of
                // the case are typed.
                f.SceltaChange();
            } else {
                f.EdtDataInizio->SetText(L(c.from));
                f.EdtDataFine->SetText(L(c.to));
                f.EdtDaDistinta->SetText(L(c.firstList));
                f.EdtADistinta->SetText(L(c.lastList));
            }
            // The numbers are typed in both branches. The last case depends on it: a reversed 12
            // to 10 does no harm while the form works by lists.
            f.EdtDaNumero->SetText(L(c.firstNumber));
            f.EdtANumero->SetText(L(c.lastNumber));
            EXPECT_EQ(f.Conferma(), c.sent);
            if (!c.sent) {
                // Nothing staged shows that the form stopped at its own check.
                EXPECT_EQ(staged(), L("0")) << "no stored call";
            }
        });
        EXPECT_EQ(lastBox(), c.sent ? L("Esportazione completata") : L("Dati errati o incompleti"));
        // The file name belongs after the check, so a refused range must not ask for one.
        EXPECT_EQ(proposals.size(), c.sent ? 1 : 0);
        if (!c.sent) {
            EXPECT_EQ(boxes.last().icon, int(IconWarning));
        }
        QFile::remove(dir.filePath(standardFile()));
    }
}

TEST_P(ExpDistFormTest, NoToTheOverwriteQuestionWritesNothingAndConfirmingAgainStagesAgain)
{
    {
        // The block closes the file, so its bytes are on disk before the form looks for it.
        QFile old(dir.filePath(standardFile()));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vecchio\r\n");
    }
    QStringList records = listThreeRecords();
    // These are the records expected after the amount changes between the two confirmations: the
    // header, last in the standard order, carries the new total of 51000.
    records.last() = header("D", "0000003", "0000003", "0000005", "000000000051000");
    // The amount fills the 15 characters from position 41, counted from zero, padded with zeros:
    // 30000 becomes "000000000030000".
    records[3].replace(41, 15, L("000000000030000"));
    open([&](TFormExpDist& f) {
        EXPECT_FALSE(f.Conferma());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text,
                  L("Il File ") + QDir::toNativeSeparators(dir.filePath(standardFile())) + L(" è esistente. Sovrascrivere? "));
        EXPECT_EQ(boxes.last().caption, L("Trasmissione"));
        EXPECT_EQ(boxes.last().buttons, int(BtnSi | BtnNo));
        EXPECT_EQ(file(standardFile()), QByteArray("vecchio\r\n"));
        // the orders change meanwhile: the second confirmation stages them again
        exec(L("UPDATE %1 SET IMPINI = 30000 WHERE %2 = 511").arg(L(side->details), L(side->key)));
        // The Yes is queued for the second question. The file must then hold 30000, which the
        // lines staged by the first confirmation did not.
        boxes.push(ResultYes);
        EXPECT_TRUE(f.Conferma());
    });
    EXPECT_EQ(file(standardFile()), bytes(records));
}

TEST_P(ExpDistFormTest, ARefusedCallOrAFailedWriteKeepsTheFormOpen)
{
    open([&](TFormExpDist& f) {
        // a list range with no order in it: the server's diagnostic, nothing written
        f.EdtDataInizio->SetText(L("11/03/2025"));
        // List 3 is dated 10/03/2025, so a start one day later leaves it out. The range itself is
        // valid, which is why the answer comes from the server and not from the form's check.
        EXPECT_FALSE(f.Conferma());
        EXPECT_TRUE(lastBox().contains(L("corrisponde alla selezione"))) << lastBox().toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(standardFile())));
        // a folder that does not exist
        f.EdtDataInizio->SetText(L("01/01/2025"));
        // The folder "manca" is never created, so the file cannot be opened for writing.
        chosen = dir.filePath(L("manca/") + standardFile());
        EXPECT_FALSE(f.Conferma());
        EXPECT_EQ(boxes.last().icon, int(IconError));
        EXPECT_TRUE(lastBox().contains(QDir::toNativeSeparators(chosen))) << lastBox().toStdString();
        // The path alone would satisfy the check above. The 30 characters more ask for a text that
        // also explains the failure.
        EXPECT_GT(lastBox().size(), QDir::toNativeSeparators(chosen).size() + 30) << "and the reason";
        EXPECT_EQ(staged(), L("6")) << "the staged lines stay for another try";
        EXPECT_NE(f.result(), int(QDialog::Accepted));
        // another file: the lines are written after all
        chosen.clear();
        // With `chosen` cleared the chooser accepts the proposed name again, and the same form
        // completes the export after two failures.
        EXPECT_TRUE(f.Conferma());
        EXPECT_EQ(file(standardFile()), bytes(listThreeRecords()));
    });
    // The six lines seen after the failed write are gone once the form has closed.
    EXPECT_EQ(staged(), L("0"));
}

// A file's name is asked only when there is something to write: a selection with nothing to send
// shows the server's reason (here: n. 13, printed, still waits for its list) and asks no name.
TEST_P(ExpDistFormTest, NothingToSendAsksNoFileName)
{
    open([&](TFormExpDist& f) {
        f.RGScelta->SetItemIndex(1);
        f.SceltaChange();
        // From 13 to 13 the range is complete and in order, so the form's check lets it through
        // and the server finds nothing to send.
        f.EdtDaNumero->SetText(L("13"));
        f.EdtANumero->SetText(L("13"));
        EXPECT_FALSE(f.Conferma());
        EXPECT_TRUE(lastBox().contains(payments() ? L("Mandati stampati e non ancora in distinta: 1.")
                                                  : L("Reversali stampate e non ancora in distinta: 1.")))
            << lastBox().toStdString();
        EXPECT_TRUE(proposals.isEmpty()) << "no file name asked";
        // a selection with orders to send asks it, once
        f.EdtDaNumero->SetText(L("10"));
        // The range is now 10 to 13. Orders 10 to 12 can be sent, so the waiting 13 no longer
        // stops the export. One proposal in total proves that the refused attempt asked nothing.
        EXPECT_TRUE(f.Conferma()) << lastBox().toStdString();
        EXPECT_EQ(proposals, QStringList{standardFile()});
    });
}

// The side's name becomes the suffix of the test names. GoogleTest accepts letters, digits and
// underscores there, and the two must differ.
INSTANTIATE_TEST_SUITE_P(Sides, ExpDistFormTest, ::testing::Values(db::testing::kPayments, db::testing::kCollections),
                         [](const ::testing::TestParamInfo<db::testing::CashNames>& i) { return std::string(i.param.name); });

// OrdinaRighe is static and works on plain lists, so this test needs neither the fixture nor a
// database.
TEST(ExpDistLineOrder, TheVariantPutsTheHeadersFirstAndAddsNothing)
{
    const struct {
        const char* name;
        QStringList lines;
        // Runs parallel to `lines`, one value for each line; 0 marks a header. With a, b, t and 1,
        // 1, 0 the variant gives t, a, b.
        QList<qint64> codOrd;
        bool variant;
        QStringList expected;
    } cases[] = {
        {"standard: as staged", {L("a"), L("t"), L("b")}, {1, 0, 1}, false, {L("a"), L("t"), L("b")}},
        {"variant: the header first", {L("a"), L("b"), L("t")}, {1, 1, 0}, true, {L("t"), L("a"), L("b")}},
        {"variant without a header: no empty line", {L("a"), L("b")}, {1, 1}, true, {L("a"), L("b")}},
        {"variant with two headers: both kept, in order", {L("t1"), L("a"), L("t2")}, {0, 1, 0}, true, {L("t1"), L("t2"), L("a")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TFormExpDist::OrdinaRighe(c.lines, c.codOrd, c.variant), c.expected) << c.name;
}

} // namespace
