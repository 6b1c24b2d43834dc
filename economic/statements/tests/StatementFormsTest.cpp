// The statements' forms on a demo body with a year of journal entries: who may start a formation and
// what stops it, the approved year shown and never corrected, a correction under lock that the print
// shows, a refused lock, every lock given back however the form closes, the printed statements, and
// the certificate read back as a table.

#include "database/final_accounts/FinalAccountsDatabase.h"
#include "corvan_paths.h"
#include "economic/statements/StatementForms.h"
#include "economic/statements/StatementFormation.h"
#include "economic/tests/JournalFormHost.h"
#include "budget/structure/tests/BudgetFormsFixture.h"

#include "core/controls/CVwwDBGrid.h"
#include "core/shell/Shell.h"
#include "database/economic/statements/StatementsDatabase.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QXmlStreamReader>

using namespace corvan;
using namespace corvan::economic;
using corvan::economic::testing::S;

namespace {

// the text of a document as the PDF reader gives it
struct PdfText : corvan::budget::testing::BudgetBodyTest {
    using BudgetBodyTest::DocumentText;
};

// Each test starts from two formed years, 2023 closed and 2024 open. The forms run through their
// real ShowForm, with a driver acting as the user, and the tests then judge message boxes, table
// rows, locks and rendered text.
class StatementForms : public corvan::economic::testing::JournalFormHost {
protected:
    static void SetUpTestSuite()
    {
        JournalFormHost::SetUpTestSuite();
        db::RegisterEconomicStatementsDatabase();
        db::RegisterFinalAccountsDatabase();
    }
    void SetUp() override
    {
        JournalFormHost::SetUp();
        // The print options hold a bare pointer to this object. The member keeps it alive through
        // the test, and TearDown clears the pointer before the fixture is destroyed.
        options = std::make_unique<print::DataSetOptionSource>(main->CFOpzioni);
        print::SetPrintOptions(options.get());
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        // Without a whole number here the approval guard would stop the forms from opening, and
        // the scripts would not run.
        option("ANNOAPPBIL", S("2022"));
        // No year is closed while the statements are formed. 2023 is closed only after the loop,
        // because an approved year must not change.
        option("ESERCONSCHIUSO", QString());
        // a service of 400,00 and a tax revenue of 1000,00 in each year
        for (int year : {2023, 2024}) {
            // Each text gives side, mastro, conto and amount, and the two sides balance. Together
            // the entries leave revenue 1000,00 less cost 400,00, a result of 600,00 before any
            // correction.
            entry(year, qPrintable(S("10/06/%1").arg(year)), {S("D:E1:10:400,00"), S("A:RATP:100:400,00")});
            entry(year, qPrintable(S("11/06/%1").arg(year)), {S("A:A1:1:1000,00"), S("D:RATA:100:1000,00")});
            for (const char* fn : {"fnCEStampaContoEconomico"})
                EXPECT_EQ(call(fn, {QString::number(year), QString(), S("S"), S("?")}).result, 1);
            EXPECT_EQ(call("fnCEStampaContoPatrimoniale", {QString::number(year), S("S"), S("?")}).result, 1);
        }
        // From here 2023 is approved and 2024 is the one open year with data, which the tests on
        // approval and on the offered year rely on.
        option("ESERCONSCHIUSO", S("2023"));
    }
    void TearDown() override
    {
        // Both drivers are static and capture locals of the test by reference, so they must not
        // outlive it.
        TFormFormazione::SetDriver({});
        TFormStatement::SetDriver({});
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        JournalFormHost::TearDown();
    }
    // Runs the open procedure of a statement form with `script` in place of the user.
    template <class Form>
    bool runStatement(const char* rights, const std::function<void(TFormStatement&)>& script)
    {
        // Stays false when ShowForm returns without running the driver. Expecting true from this
        // method therefore also proves that the form opened, and that the checks inside the script
        // were reached.
        bool shown = false;
        TFormStatement::SetDriver([&](TFormStatement& f) {
            shown = true;
            script(f);
        });
        Form::ShowForm(S("Statement"), S("ADMIN"), S(rights));
        return shown;
    }
    // Counts the locks of every session on the three statement tables, so a lock held by another
    // user is included in the number.
    int statementLocks() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA IN ('CECEC', 'CECONTPATR', 'CFSTAMPAPROSPCONCIL')")).toInt(); }
    static void choose(TFormStatement& f, const char* year) { f.EdtAnno->SetLookupValue(S(year)); }
    std::unique_ptr<print::DataSetOptionSource> options;
};

// the lines of the layouts of the two statements of a year
constexpr int kBalanceSheetLines = 33, kEconomicStatementLines = 49;

// Runs the formation forms under different rights, inputs and options, and compares the complete
// list of message boxes each time, so an extra or a missing box fails as well.
TEST_F(StatementForms, WhoMayStartAFormationAndWhatStopsIt)
{
    struct Case {
        const char* rights;
        bool enabled;
    };
    // A 1 in the second or the third place is enough to enable the button. "10011" has neither,
    // and its last two digits do not help.
    for (const Case& c : {Case{"10100", true}, Case{"11000", true}, Case{"10011", false}}) {
        bool seen = false;
        TFormFormazione::SetDriver([&](TFormFormazione& f) {
            seen = true;
            EXPECT_EQ(f.btnEsegui->isEnabled(), c.enabled) << c.rights;
            // the years after the last closed one
            EXPECT_EQ(f.EdtAnno->LookupValue(), S("2024")) << c.rights;
        });
        TFormFormazioneContoEc::ShowForm(S("Formazione"), S("ADMIN"), S(c.rights));
        EXPECT_TRUE(seen) << c.rights;
    }

    // a ticked box without a centre calls nothing
    TFormFormazione::SetDriver([&](TFormFormazione& f) {
        // In Qt setChecked does not emit clicked, so the click handler is called by hand to bring
        // the form to the state a user's click would give.
        f.ChkCdc->setChecked(true);
        f.ChkCdcClick();
        f.btnEseguiClick();
    });
    // Drops texts left by earlier steps, since the next check compares the whole list.
    boxes.clear();
    TFormFormazioneContoEc::ShowForm(S("Formazione"), S("ADMIN"), S("11111"));
    EXPECT_EQ(boxTexts(), QStringList{S("Bisogna Selezionare un centro di costro o deselezionare la scelta relativa")});

    // the balance sheet formed already asks before it forms again; No calls nothing
    exec(S("UPDATE CECONTPATR SET IMPPAR = 777 WHERE ESER = 2024"));
    // No must come first: it has to leave the 777 just written in every row, and the Yes pass then
    // needs that same mark to show that the rows were formed again. In the other order the mark
    // would be gone before No was tried.
    for (int answer : {int(ResultNo), int(ResultYes)}) {
        boxes.push(answer);
        TFormFormazione::SetDriver([](TFormFormazione& f) { f.btnEseguiClick(); });
        TFormFormazioneContoPat::ShowForm(S("Formazione"), S("ADMIN"), S("11111"));
        QStringList expected{S("Il conto patrimoniale per l'anno scelto è stato già calcolato. Vuoi ricalcolarlo?")};
        if (answer == ResultYes)
            expected << S("Conto del patrimonio 2024 formato: %1 righe.").arg(kBalanceSheetLines);
        EXPECT_EQ(boxTexts().join(S(" | ")).toStdString(), expected.join(S(" | ")).toStdString());
        // MAX looks at all rows of the year at once: 777 means that at least one old row survived,
        // 0 that none did.
        EXPECT_EQ(value(S("SELECT MAX(IMPPAR) FROM CECONTPATR WHERE ESER = 2024")), answer == ResultNo ? S("777") : S("0"));
    }
    // the economic statement ends with its word too
    TFormFormazione::SetDriver([](TFormFormazione& f) { f.btnEseguiClick(); });
    TFormFormazioneContoEc::ShowForm(S("Formazione"), S("ADMIN"), S("11111"));
    // SetUp has already formed this statement, yet only the closing message is expected: unlike
    // the balance sheet, it is formed again without a question.
    EXPECT_EQ(boxTexts().join(S(" | ")).toStdString(), S("Conto economico 2024 formato: %1 righe.").arg(kEconomicStatementLines).toStdString());

    // the guard on the budget approval year: empty says so, missing says nothing; neither opens the form
    for (const QString& approval : {S(" "), QString()}) {
        // The blank is trimmed to an empty text and reported, while the null string stands for the
        // missing option, which is refused silently.
        option("ANNOAPPBIL", approval);
        bool seen = false;
        TFormFormazione::SetDriver([&](TFormFormazione&) { seen = true; });
        TFormFormazioneContoEc::ShowForm(S("Formazione"), S("ADMIN"), S("11111"));
        EXPECT_FALSE(seen);
        EXPECT_EQ(boxTexts(), approval.isNull() ? QStringList() : QStringList{S("Data di approvazione del bilancio non avvalorata")});
    }
}

// Opens a closed and an open year in turn and compares the year label, the edit button and the
// state after a direct call of the edit handler.
TEST_F(StatementForms, AnApprovedYearIsShownSoAndNeverCorrected)
{
    struct Case {
        const char* year;
        const char* correction;
        const char* print;
    };
    for (const Case& c : {Case{"2023", "2023     APPROVATO", "2023    APPROVATO"}, Case{"2024", "2024", "2024"}}) {
        EXPECT_TRUE(runStatement<TFormContoEconomico>("11111", [&](TFormStatement& f) {
            choose(f, c.year);
            f.BtnNextClick();
            // A failed ASSERT leaves only the script, not the test, so the open procedure still
            // closes the form and the checks after it still run.
            ASSERT_EQ(f.WizardPages->currentWidget(), f.TS2) << c.year;
            EXPECT_EQ(f.LblAnno2->text(), S(c.correction));
            EXPECT_EQ(f.BtnModifica->isVisible() && f.BtnModifica->isEnabled(), S(c.year) == S("2024")) << c.year;
            // The handler is called even where the button is off, so the refusal for 2023 must
            // come from the handler itself and not just from the disabled button.
            f.BtnModificaClick();
            EXPECT_EQ(f.State(), S(c.year) == S("2024") ? S("MODIFICA") : S("RICERCA"));
            if (f.State() == S("MODIFICA")) {
                // The answer has to be queued before the call, because the question about
                // abandoning the correction is asked inside it.
                boxes.push(ResultYes);
                f.BtnAnnullaModClick();
                return;
            }
            f.BtnNextClick();
            EXPECT_EQ(f.LblAnno->text(), S(c.print));
        }));
    }
    // One run took a lock and cancelled, the other was refused before taking one. Neither may
    // leave a row behind.
    EXPECT_EQ(statementLocks(), 0);

    // without the right to change, an open year is read only
    EXPECT_TRUE(runStatement<TFormContoEconomico>("10001", [&](TFormStatement& f) {
        // 2024 is open, so only the rights "10001" can be what blocks the correction here.
        choose(f, "2024");
        f.BtnNextClick();
        EXPECT_FALSE(f.BtnModifica->isEnabled());
        f.BtnModificaClick();
        EXPECT_EQ(f.State(), S("RICERCA"));
        f.BtnNextClick();
        EXPECT_FALSE(f.BtnAzzeraImporti->isEnabled());
    }));
    EXPECT_EQ(statementLocks(), 0);
}

// Follows one amount from the edit box through the table to the printed text, and checks the lock
// at each change of state.
TEST_F(StatementForms, ACorrectionUnderLockIsWhatThePrintShows)
{
    EXPECT_TRUE(runStatement<TFormContoEconomico>("11111", [&](TFormStatement& f) {
        choose(f, "2024");
        f.BtnNextClick();
        // This is the account SetUp charged with 400,00, so the printed 123,45 can only come from
        // the correction.
        ASSERT_TRUE(f.Accounts->locate(S("MASTRO;CONTO"), {S("E1"), S("10")}));
        f.BtnModificaClick();
        ASSERT_EQ(f.State(), S("MODIFICA"));
        EXPECT_EQ(statementLocks(), 1);
        // Leaving the page during a correction would strand the lock, so the way forward stays
        // shut until the user confirms or cancels.
        EXPECT_FALSE(f.BtnNext->isEnabled());
        // The value carries four implied decimals: 12345 * 100 = 1234500, which is 123,45.
        f.Amounts.at(0)->SetValue4(12345 * 100);
        f.BtnConfermaModClick();
        EXPECT_EQ(f.State(), S("RICERCA"));
        // Confirming both saves the amount and gives the lock back, so the count falls from 1 to 0
        // while the form is still open.
        EXPECT_EQ(statementLocks(), 0);
        f.BtnNextClick();
        ASSERT_EQ(f.WizardPages->currentWidget(), f.TS3);
        EXPECT_TRUE(f.ToolBarXml->isVisibleTo(&f));
        const std::shared_ptr<report::Document> doc = f.StatementDocument();
        ASSERT_TRUE(doc);
        const QString text = PdfText::DocumentText(*doc, S("ContoEconomico"));
        EXPECT_TRUE(text.contains(S("12 Prestazioni di servizi"))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("123,45"))) << text.toStdString();
        // The result follows the correction: 1000,00 of revenue less 123,45 of cost is 876,55,
        // where the uncorrected cost would give 600,00.
        EXPECT_TRUE(text.contains(S("876,55"))) << text.toStdString();
        QTemporaryDir dir;
        QStringList pngs;
        ASSERT_TRUE(report::exportPng(*doc, dir.filePath(S("ce.png")), 60, nullptr, &pngs));
        EXPECT_FALSE(pngs.isEmpty());
        // the reset zeroes the printed amounts at once
        boxes.push(ResultYes);
        f.BtnAzzeraImportiClick();
        // A null CODCDC selects the statement of the whole body, the one this form opened, and not
        // that of a single cost centre.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CESTAMPACONTOEC WHERE ESER = 2024 AND CODCDC IS NULL AND TOTALE <> 0")), S("0"));
    }));
}

// Sets a second session against the form, then closes forms that still hold locks. The other
// session's lock stays in place to the end and is part of the later counts.
TEST_F(StatementForms, ARefusedLockAndEveryCloseGiveBackWhatTheyHold)
{
    // another user edits the building's account
    const QString stamp = value(S("SELECT TMSLOCK FROM CECONTPATR WHERE ESER = 2024 AND MASTRO = 'RATA'"));
    const qint64 other = body->openSession();
    // Passes the lock stamp just read from the row. A result of 1 means the other session now
    // holds the account, and without that the refusal below would prove nothing.
    ASSERT_EQ(call("fnCEContPatrRlkDph", {S("2024"), S("RATA"), S("100"), S("<SES>"), stamp, QString()}, other).result, 1);
    EXPECT_TRUE(runStatement<TFormContoPatrimonio>("11111", [&](TFormStatement& f) {
        choose(f, "2024");
        f.BtnNextClick();
        ASSERT_TRUE(f.Accounts->locate(S("MASTRO"), S("RATA")));
        boxes.clear();
        f.BtnModificaClick();
        const QStringList texts = boxTexts();
        // Two boxes appear for one refusal. Only the text of the last, the form's own, is fixed
        // here.
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts.last(), S("Non è possibile modificare il record"));
        // A refused lock must leave the form as it was, with nothing to confirm or cancel.
        EXPECT_EQ(f.State(), S("RICERCA"));
        EXPECT_FALSE(f.BtnConfermaMod->isEnabled());
        EXPECT_FALSE(f.BtnAnnullaMod->isEnabled());
        // another account is free: the form closes while it holds it
        ASSERT_TRUE(f.Accounts->locate(S("MASTRO"), S("A2")));
        f.BtnModificaClick();
        // The script ends here on purpose, in the middle of a correction, so the release has to
        // come from closing the form.
        ASSERT_EQ(f.State(), S("MODIFICA"));
    }));
    // Filtered by the form's own session, since the other session still holds its lock on the same
    // table and a plain count would give 1.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CECONTPATR' AND CODSESSIONE = ?"), {body->sessionCode()}), S("0"));

    // the reconciliation is locked whole from the correction page and given back at the close
    ASSERT_EQ(call("fnCFStampaProspConcilForm", {S("2024"), S("S"), S("<SES>")}, 0, "pkStampeChiusura").result, 1);
    EXPECT_TRUE(runStatement<TFormProspConciliazione>("11111", [&](TFormStatement& f) {
        choose(f, "2024");
        // The side must match the "S" the rows were just formed for.
        f.RGApp->SetValue(S("S"));
        f.BtnNextClick();
        ASSERT_EQ(f.WizardPages->currentWidget(), f.TS2);
        // One lock is the other session's on the balance sheet, the second is the form's on the
        // reconciliation. It is there on entering the page, before any click on "Modifica".
        EXPECT_EQ(statementLocks(), 2);
        // a line the user cannot change never enables "Modifica"
        ASSERT_TRUE(f.Accounts->locate(S("NUMRIGA"), 999));
        EXPECT_FALSE(f.BtnModifica->isEnabled());
    }));
    // Only the other session's lock remains, so closing the form released its own and touched
    // nobody else's.
    EXPECT_EQ(statementLocks(), 1);
}

// Tests the border between assets and liabilities in the row numbers: 769 is the last asset line
// and 770 the first liability, and the page break must fall exactly between them.
TEST_F(StatementForms, LiabilitiesStartOnANewPage)
{
    EXPECT_TRUE(runStatement<TFormContoPatrimonio>("11111", [&](TFormStatement& f) {
        choose(f, "2024");
        f.BtnNextClick();
        f.BtnNextClick();
        ASSERT_EQ(f.WizardPages->currentWidget(), f.TS3);
        exec(S("INSERT INTO CESTAMPACONTPATR (ESER, IDCESTCONTPATR, DESCRIZIONE, IMPCONSFIN) VALUES (2024, 769, 'Ultima voce attiva', 100)"));
        // The row was inserted behind the open data set's back, so it has to be read again before
        // the row can be located or printed.
        f.PrintRows->refresh();
        ASSERT_TRUE(f.PrintRows->locate(S("IDCESTCONTPATR"), 769));
        // The insert gave no value for FLATTPASS, so the letter must be derived when the rows are
        // read.
        EXPECT_EQ(f.PrintRows->fieldValue(S("FLATTPASS")).toString(), S("A"));
        ASSERT_TRUE(f.PrintRows->locate(S("IDCESTCONTPATR"), 770));
        EXPECT_EQ(f.PrintRows->fieldValue(S("FLATTPASS")).toString(), S("P"));
        const std::shared_ptr<report::Document> doc = f.StatementDocument();
        ASSERT_TRUE(doc);
        // The extracted text parts its pages with form feeds. Empty parts are dropped, so a feed
        // at the end does not count as a page.
        const QStringList pages = PdfText::DocumentText(*doc, S("ContoPatrimonio")).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_GE(pages.size(), 2);
        EXPECT_TRUE(pages.at(0).contains(S("Ultima voce attiva")));
        EXPECT_FALSE(pages.at(0).contains(S("PASSIVO")));
        EXPECT_TRUE(pages.at(1).contains(S("PASSIVO")));
        const std::shared_ptr<report::Document> cover = f.CoverDocument();
        ASSERT_TRUE(cover);
        EXPECT_TRUE(PdfText::DocumentText(*cover, S("CopContoPatrimonio")).contains(S("2024")));
    }));
}

// Writes the certificate for each kind of body into a temporary folder, then parses the file again
// instead of comparing its raw text, so the check does not depend on layout.
TEST_F(StatementForms, TheCertificateReadsBackAsATable)
{
    QTemporaryDir folder;
    // Replaces the folder set in SetUp, so that the XML files land in the temporary directory and
    // not in the source tree.
    print::setProgramFolder(folder.path());
    QStringList opened;
    // Takes the place of the system's viewer and records the path. It captures the local list, so
    // it is removed again at the end of the test.
    SetUrlOpener([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    // One date feeds three elements: day 05, month 11, and the year, which joins the number 34 to
    // give "34/2012".
    option("DTAAPPCONSCONS", S("05/11/2012"));
    option("NUMAPPCONSCONS", S("34"));
    option("NOMENTE", S("A & B"));
    // the cover shows the option; the file is named from the body's user name, which may differ
    option("CODISTAT", S("099999"));
    option("SUPERFICIE", QString());
    insert(S("CFINFOBASE"), {{S("ESER"), 2024}, {S("POPOLAZIONE"), 2300}});
    struct Case {
        const char* kind;
        const char* path;
    };
    // The kind of body chooses the subfolder while the file name stays the same, so the second
    // pass cannot be satisfied by the file of the first.
    for (const Case& c : {Case{"C", "xmlc/ecoeconomico021008_2024.Xml"}, Case{"CM", "xmlcm/ecoeconomico021008_2024.Xml"}}) {
        option("SIGLATIPOENTE", S(c.kind));
        EXPECT_TRUE(runStatement<TFormContoEconomico>("11111", [&](TFormStatement& f) {
            choose(f, "2024");
            f.BtnNextClick();
            f.BtnNextClick();
            ASSERT_TRUE(f.AnteprimaXml()) << boxTexts().join(S("\n")).toStdString();
            // Answers the question asked during validation. Declining it must still count as
            // success.
            boxes.push(ResultNo);
            EXPECT_TRUE(f.ValidaXml()) << boxTexts().join(S("\n")).toStdString();
        }));
        const QString path = folder.filePath(S(c.path));
        // The list grows over both passes, so the last entry is the one to compare. With nothing
        // opened, value() returns an empty path and the check fails without reading out of range.
        ASSERT_EQ(opened.value(opened.size() - 1), path) << c.kind;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        // Equal counts mean that no line feed stands without its carriage return.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
        // the document as a table of element and text
        QHash<QString, QString> table;
        QString root;
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                if (root.isEmpty())
                    root = xml.name().toString();
                const QString name = xml.name().toString();
                // Elements that only hold others are passed over. Reading one as text would move
                // the reader to its end tag and its children would never reach the table. Where a
                // name occurs again, the last text wins.
                if (name != S("Voce") && name != S("Copertina") && name != S("DataDelibera") && name != root)
                    table.insert(name, xml.readElementText(QXmlStreamReader::SkipChildElements));
            }
        // The loop also ends on malformed XML, so without this check a broken file would look like
        // a short one.
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_EQ(root, S("ContoEconomico"));
        EXPECT_EQ(table.value(S("NumDelibera")), S("34/2012"));
        EXPECT_EQ(table.value(S("Giorno")), S("05"));
        EXPECT_EQ(table.value(S("Mese")), S("11"));
        // The ampersand must be escaped in the file for the parser to give back the same name.
        EXPECT_EQ(table.value(S("NomeEnte")), S("A & B"));
        // The option was left empty, and the certificate then carries 1.
        EXPECT_EQ(table.value(S("Superficie")), S("1"));
        EXPECT_EQ(table.value(S("NumAbitanti")), S("2300"));
        EXPECT_EQ(table.value(S("Esercizio")), S("2024"));
        EXPECT_EQ(table.value(S("CodiceIstat")), S("099999"));
    }
    // the reconciliation of a body that is neither "C" nor "CM"
    option("SIGLATIPOENTE", S("P"));
    // Only side "E" is formed, and the script leaves the side choice untouched, so this relies on
    // the form starting on that side.
    ASSERT_EQ(call("fnCFStampaProspConcilForm", {S("2024"), S("E"), S("<SES>")}, 0, "pkStampeChiusura").result, 1);
    EXPECT_TRUE(runStatement<TFormProspConciliazione>("11111", [&](TFormStatement& f) {
        choose(f, "2024");
        f.BtnNextClick();
        f.BtnNextClick();
        EXPECT_EQ(f.Certificate().root, S("ppcentrate"));
        ASSERT_TRUE(f.AnteprimaXml()) << boxTexts().join(S("\n")).toStdString();
    }));
    EXPECT_TRUE(QFile::exists(folder.filePath(S("xmlp/ppcentrate021008_2024.Xml"))));
    SetUrlOpener({});
}

} // namespace

// Compares the headers as the user sees them, for the correction grid and the print grid of the
// forms.
TEST_F(StatementForms, TheGridsShowTheStatementsTitlesNotTheColumnNames)
{
    const auto titles = [](controls::TCVwwDBGrid* grid) {
        QStringList t;
        // Hidden columns are skipped, so positions in the list count visible columns only and may
        // differ from the model's indexes.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                t << grid->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    EXPECT_TRUE(runStatement<TFormContoPatrimonio>("11111", [&](TFormStatement& f) {
        choose(f, "2024");
        f.BtnNextClick();
        EXPECT_EQ(titles(f.AccountsGrid), (QStringList{S("Mastro"), S("Conto"), S("Descrizione"), S("Parziale"), S("Cons.Iniziale"),
                                              S("Finanziario(+)"), S("Finanziario(-)"), S("Var(+)"), S("Var(-)")}));
        f.BtnNextClick();
        // The eighth visible title, with its line break inside. If there were fewer columns,
        // value() would give an empty text and the test would fail cleanly.
        EXPECT_EQ(titles(f.wwDBGrid2).value(7), S("Consistenza\nFinale"));
    }));
    EXPECT_TRUE(runStatement<TFormContoEconomico>("11111", [&](TFormStatement& f) {
        choose(f, "2024");
        f.BtnNextClick();
        EXPECT_EQ(titles(f.AccountsGrid), (QStringList{S("Mastro"), S("Conto"), S("Descrizione"), S("Importo")}));
        f.BtnNextClick();
        // The first visible column, the description, has an empty title on purpose of the
        // comparison: it must be present but blank.
        EXPECT_EQ(titles(f.wwDBGrid2), (QStringList{QString(), S("Parziale"), S("Totale"), S("Complessivo")}));
    }));
    EXPECT_TRUE(runStatement<TFormProspConciliazione>("11111", [&](TFormStatement& f) {
        choose(f, "2024");
        f.BtnNextClick();
        const QStringList shown = titles(f.AccountsGrid);
        EXPECT_EQ(shown.value(1), S("Acc/Imp finanziari"));
        // A title that equals itself in capitals without blanks is taken for a raw column name.
        // "Acc/Imp finanziari" becomes "ACC/IMPFINANZIARI" and passes, while "NUMRIGA" would stay
        // the same and fail.
        for (const QString& t : shown.mid(1))
            EXPECT_NE(t, t.toUpper().remove(QLatin1Char(' '))) << "a column name shown: " << t.toStdString();
    }));
}

// One script serves both statements. It walks to the print page and reads the heading, the year
// and the place out of the rendered text.
TEST_F(StatementForms, EveryStatementPrintCarriesItsYearAndThePlaceBeforeTheDate)
{
    option("TIPENTE", S("COMUNE DI"));
    option("NOMENTE", S("ESEMPIO"));
    const struct {
        const char* name;
        bool economic;
        int nexts;
        const char* template_;
    } cases[] = {{"conto economico", true, 2, "ContoEconomico"}, {"conto del patrimonio", false, 2, "ContoPatrimonio"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto script = [&](TFormStatement& f) {
            choose(f, "2024");
            for (int i = 0; i < c.nexts; ++i)
                f.BtnNextClick();
            ASSERT_EQ(f.WizardPages->currentWidget(), f.TS3);
            const std::shared_ptr<report::Document> doc = f.StatementDocument();
            ASSERT_TRUE(doc);
            const QString text = PdfText::DocumentText(*doc, S(c.template_));
            const QString first = text.split(QLatin1Char('\f')).value(0).simplified();
            EXPECT_TRUE(first.contains(S("Esercizio 2024"))) << first.toStdString();
            EXPECT_TRUE(first.startsWith(S("COMUNE DI ESEMPIO "))) << "one blank in the heading: " << first.toStdString();
            // The place comes from the option NOMENTE, without the "COMUNE DI" that precedes it in
            // the heading.
            EXPECT_TRUE(text.simplified().contains(S("ESEMPIO, lì"))) << text.toStdString();
            if (!c.economic) {
                // The word also occurs inside two longer phrases, which are taken off to leave the
                // heading alone: four hits, less two of "ATTIVO CIRCOLANTE" and one of
                // "DELL'ATTIVO", would leave 1.
                EXPECT_EQ(first.count(S("ATTIVO")) - first.count(S("ATTIVO CIRCOLANTE")) - first.count(S("DELL'ATTIVO")), 1) << first.toStdString();
                // This is how the column header would read if it were broken in the middle of the
                // word.
                EXPECT_FALSE(text.contains(S("CONSI- STENZA"))) << text.toStdString();
                // the longest line of the assets is printed at the size of the others, not shrunk into its box
                bool found = false;
                // Looks at the drawn items because the extracted text does not show the font size.
                for (const report::DrawItem& item : doc->pages.at(0).items)
                    if (item.text == S("III Attività finanziarie che non costituiscono immobilizzi")) {
                        found = true;
                        EXPECT_EQ(item.fontScale, 1.0);
                    }
                // Without this the test would pass unnoticed if the line were missing or worded
                // differently.
                EXPECT_TRUE(found) << first.toStdString();
            }
        };
        EXPECT_TRUE(c.economic ? runStatement<TFormContoEconomico>("11111", script) : runStatement<TFormContoPatrimonio>("11111", script));
    }
}

// At 1366 pixels the descriptions of both grids of both statements show whole in the room the amounts
// leave, with no empty band at the grids' right, and every amount shows whole.
TEST_F(StatementForms, TheGridsGiveTheirDescriptionsTheRoomTheAmountsLeave)
{
    const auto check = [](controls::TCVwwDBGrid* grid, int description) {
        const QAbstractItemModel* m = grid->model();
        // With no rows the loops below would check nothing and pass.
        ASSERT_GT(m->rowCount(), 0);
        int used = 0;
        for (int c = 0; c < m->columnCount(); ++c)
            used += grid->isColumnHidden(c) ? 0 : grid->columnWidth(c);
        // Two pixels of slack are allowed: a viewport 1300 wide needs columns adding up to at
        // least 1298.
        EXPECT_GE(used, grid->viewport()->width() - 2) << "the columns fill the grid";
        const QFontMetrics fm = grid->fontMetrics();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString shown = m->index(r, c).data().toString();
                // Only the description and the right-aligned columns, which hold the amounts, must
                // show whole. Other columns are not measured.
                if (c == description || m->index(r, c).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) {
                    // Six pixels are added for the cell's margins, so a text 100 wide needs a
                    // column of at least 106.
                    EXPECT_GE(grid->columnWidth(c), fm.horizontalAdvance(shown) + 6) << "cut: " << shown.toStdString();
                }
            }
    };
    const auto script = [&](TFormStatement& f) {
        choose(f, "2024");
        f.show();
        // The size is set before the pages are entered, so that the columns are fitted to this
        // width.
        f.resize(1366, 700);
        f.BtnNextClick();
        // Lets pending layout and resize events run, since widths read before that could be those
        // of the old size.
        QApplication::processEvents();
        // The description is the third column here, after mastro and conto, but the first in the
        // print grid.
        check(f.AccountsGrid, 2);
        f.BtnNextClick();
        QApplication::processEvents();
        check(f.wwDBGrid2, 0);
    };
    EXPECT_TRUE(runStatement<TFormContoEconomico>("11111", script));
    EXPECT_TRUE(runStatement<TFormContoPatrimonio>("11111", script));
}
