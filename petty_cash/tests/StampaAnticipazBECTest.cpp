// The yearly accounts on the demo body: box 101 drew 500,00 in January and paid a voucher of 120,00;
// the detailed and summary layouts, the per-box views, the month names of both languages, the
// date-and-place line, and a year without rows.

#include "corvan_paths.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmStampaAnticipazBEC.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Prints the yearly petty cash accounts to PDF and checks the text that comes out. SetUp stores
// the rows of box 101, fixes the language option and connects the option table to the print code
// through a chain: the options query, the source that reads it, and the global print options. The
// form reads its choices from its controls, Report() builds a document or returns null with a
// message, and printed() turns the document into text. A test that changes CFOPZIONI has to close
// and reopen options before it prints.
class StampaAnticipazBECTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // Points the print code at the layouts of the source tree, so it must be set before a
        // report is built.
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        insert(S("ECPRELMAND"), { { S("IDPRELMAND"), 9991 }, { S("APP"), S("S") }, { S("DTAPREL"), S("2026-01-10") }, { S("IMPPREL"), qint64(50000) } });
        // The whole draw of 50000 cents goes to box 101, so the account of that box and the
        // account without a box both show 500,00.
        insert(S("ECPRELMANDCAS"), { { S("IDPRELMAND"), 9991 }, { S("IDCASSA"), 101 }, { S("ESER"), 2026 }, { S("IMPASS"), qint64(50000) } });
        insert(S("ECBECSPESA"), { { S("IDBECSPESA"), 9992 }, { S("ESER"), 2026 }, { S("NUMERO"), 7 }, { S("IDCASSA"), 101 },
                                    { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), S("2026-02-03") }, { S("OGGETTO"), S("Francobolli") } });
        // 12000 cents are the 120,00 the detailed account must show under February, the month of
        // the voucher's date.
        insert(S("ECDETTBECSPESA"), { { S("IDBECSPESA"), 9992 }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(12000) }, { S("CODCAUSALE"), 2 } });
        db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
            // Deleted before the insert so that exactly one row holds the option, whatever the
            // demo data brings.
            sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ORDCOLLANG', '01------', 0, 1)"));
        });
        // Opened after the option was written; the query keeps the rows it read until it is
        // reopened.
        options = std::make_unique<TCVOraQuery>(&session, S("SELECT * FROM CFOPZIONI"));
        options->open();
        source = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(source.get());
        // The constructor's flag selects the account: false gives the advances, true the
        // accounting agent's account used further down.
        form = std::make_unique<TFormStampaAnticipazBEC>(false);
        form->Setup(S("Anticipazioni Economato"), S("ADMIN"));
        // Called by hand because the form is never shown on screen; the tests then find the year
        // already filled in.
        form->FormShow();
    }
    void TearDown() override
    {
        form.reset();
        // The global pointer is cleared before the source it points to is destroyed, and the
        // source goes before the query it reads.
        print::SetPrintOptions(nullptr);
        source.reset();
        options.reset();
        MovementHost::TearDown();
    }
    // Gives the text of the print in one language, '0' for Italian and '1' for German, or an empty
    // text when the form produces no document. The caller's choices on the form must be set
    // beforehand.
    QString printed(char language, const QString& name)
    {
        form->SetPrintLanguage(QChar::fromLatin1(language));
        const std::shared_ptr<report::Document> doc = form->Report();
        if (!doc)
            return QString();
        // The folder and its PDF vanish when the function returns, so the text is extracted before
        // that. With CORVAN_KEEP_PRINTS set the files go to that folder instead and stay, with a
        // PNG beside the PDF.
        QTemporaryDir dir;
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        const QString pdf = (keep.isEmpty() ? dir.path() : keep) + S("/") + name + S(".pdf");
        EXPECT_TRUE(report::exportPdf(*doc, pdf));
        if (!keep.isEmpty())
            report::exportPng(*doc, keep + S("/") + name + S(".png"));
        QProcess p;
        // The last argument "-" sends the text to standard output. If pdftotext cannot be started
        // the output is empty, and the checks for expected words fail.
        p.start(S("pdftotext"), { S("-layout"), pdf, S("-") });
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Guards the case without any box, where last() would have nothing to return.
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> source;
    std::unique_ptr<TFormStampaAnticipazBEC> form;
};

TEST_F(StampaAnticipazBECTest, TheLayoutAndTheViewsFollowTheKindOfPrintAndTheBox)
{
    EXPECT_EQ(form->CBEser->GetText(), S("2026"));
    // Kind and box choose the view independently: the summary adds "Gr", a box adds "Cassa", so
    // both give vwPRNGestAntPiccSGrCassa. The layout file follows the kind alone.
    const struct {
        const char* kind;
        const char* box;
        const char* view;
        const char* file;
    } cases[] = { { "", "", "vwPRNGestAntPiccS", "RptAnticipazBEC.rtm" }, { "Sint", "", "vwPRNGestAntPiccSGr", "RptAnticipazBECSint.rtm" },
        { "", "101", "vwPRNGestAntPiccSCassa", "RptAnticipazBEC.rtm" }, { "Sint", "101", "vwPRNGestAntPiccSGrCassa", "RptAnticipazBECSint.rtm" } };
    for (const auto& c : cases) {
        form->RGTipo->SetValue(S(c.kind));
        form->EdtCodCassa->SetText(S(c.box));
        EXPECT_EQ(form->View(), S(c.view)) << c.kind << c.box;
        EXPECT_EQ(form->TemplateName(), S(c.file));
    }
    // The name is found whatever its case and only as a whole word: VWPRNGESTANTPICCSGR begins
    // with the same letters but stays, while the second view is replaced by its per-box one.
    EXPECT_EQ(TFormStampaAnticipazBEC::PerBox(S("SELECT * FROM VWPRNGESTANTPICCSGR x, vwprngestantpiccs y"), S("vwPRNGestAntPiccS")),
        S("SELECT * FROM VWPRNGESTANTPICCSGR x, vwPRNGestAntPiccSCassa y"))
        << "a whole name only";
    EXPECT_EQ(TFormStampaAnticipazBEC::DatePlace(S("COMUNE DI ESEMPIO")), S("COMUNE DI ESEMPIO, lì ________________________"));
}

TEST_F(StampaAnticipazBECTest, TheAccountPrintsTheMonthsInBothLanguagesAndTheTotals)
{
    for (const char* box : { "", "101" }) {
        SCOPED_TRACE(box);
        form->RGTipo->SetValue(QString());
        form->EdtCodCassa->SetText(S(box));
        // The box is part of the file name, so kept prints of the two turns do not overwrite each
        // other.
        const QString italian = printed('0', S("RptAnticipazBEC0-%1").arg(S(box)));
        for (const char* e : { "GESTIONE ANTICIPAZIONE PICCOLE SPESE", "1 GENNAIO", "2 FEBBRAIO", "Francobolli", "500,00", "120,00", "Totale Periodo",
                 ", lì ________________________", "L'ECONOMO" })
            EXPECT_TRUE(italian.contains(S(e))) << e << "\n" << italian.toStdString();
        // The first character is the terminating zero for "" and '1' for "101", so the line is
        // expected in the second turn only.
        EXPECT_EQ(italian.contains(S("Cassa:")), *box != 0) << "the box line only with a box";
    }
    EXPECT_EQ(form->Report() != nullptr, true);
    // The form still stands on box 101 from the last turn of the loop; the German print and the
    // summary below are of that box.
    const QString german = printed('1', S("RptAnticipazBEC1"));
    for (const char* e : { "1 JÄNNER", "2 FEBRUAR", "DER ÖKONOM", "Cassa economale" })
        EXPECT_TRUE(german.contains(S(e))) << e << "\n" << german.toStdString();
    form->RGTipo->SetValue(S("Sint"));
    const QString summary = printed('0', S("RptAnticipazBECSint0"));
    EXPECT_TRUE(summary.contains(S("Anticipazioni e rimborsi periodici"))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(S("Totale Periodo"))) << "no monthly totals";
    EXPECT_TRUE(summary.contains(S("TOTALE")));

    // No row was inserted for 2025, so Report() must return null and say why in a message box.
    form->CBEser->SetText(S("2025"));
    EXPECT_EQ(form->Report(), nullptr);
    EXPECT_EQ(lastText(), S("Dati non trovati"));
    TFormStampaAnticipazBEC agent(true);
    agent.Setup(S("Agente contabile"), S("ADMIN"));
    agent.FormShow();
    agent.CBEser->SetText(S("2026"));
    EXPECT_EQ(agent.TemplateName(), S("RptAgenteCont.rtm"));
    EXPECT_EQ(agent.Report(), nullptr) << "no revenue vouchers";
    EXPECT_EQ(lastText(), S("Dati non trovati"));
    // The agent's account is built on revenue vouchers, so this one, of 3,00 on box 102, is what
    // turns the null above into a document.
    insert(S("ECBECENTRATA"), { { S("IDBECENTRATA"), 9993 }, { S("ESER"), 2026 }, { S("NUMERO"), 1 }, { S("IDCASSA"), 102 },
                                  { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), S("2026-05-04") }, { S("OGGETTO"), S("Fotocopie") } });
    insert(S("ECDETTBECENTRATA"), { { S("IDBECENTRATA"), 9993 }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(300) }, { S("CODCAUSALE"), 1 } });
    // The same form object is asked again without being reopened, so Report() has to read the rows
    // afresh at each call.
    EXPECT_NE(agent.Report(), nullptr) << lastText().toStdString();
}

TEST_F(StampaAnticipazBECTest, AbbandonaOfTheAdvancesGoesBackToTheCurrentYearTheAccountKeepsItsOwn)
{
    // Sets the current year in the options or, given a null pointer, leaves the option out. It
    // then reopens the query, which would otherwise go on showing the old rows.
    const auto currentYear = [&](const char* year) {
        db::RunInTransaction(body->connection(), [year](db::SqlRunner& sql) {
            sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
            if (year)
                sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', '%1', 0, 1)").arg(S(year)));
        });
        options->close();
        options->open();
    };
    TFormStampaAnticipazBEC agent(true);
    agent.Setup(S("Agente contabile"), S("ADMIN"));
    agent.FormShow();
    const struct {
        const char* option;
        const char* advances;
    } cases[] = { { "2024", "2024" }, { nullptr, "2026" } }; // without the option the newest year with vouchers
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "no option");
        currentYear(c.option);
        // A year that neither case expects, so a form that goes back to its year can be told from
        // one that leaves the field alone.
        form->CBEser->SetText(S("2030"));
        form->Abbandona();
        EXPECT_EQ(form->CBEser->GetText(), S(c.advances));
        agent.CBEser->SetText(S("2030"));
        agent.Abbandona();
        // The agent's account gets the same treatment and must still show 2030 after Abbandona.
        EXPECT_EQ(agent.CBEser->GetText(), S("2030"));
    }
}

TEST_F(StampaAnticipazBECTest, ABilingualInstallationSignsWithTheBodysNameInBothLanguages)
{
    // German second: its column is the third character of the order
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) { sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = '0-1-----' WHERE DESOPZIONE = 'ORDCOLLANG'")); });
    options->close();
    options->open();
    // The layout option pads the text with runs of spaces; simplified() reduces them to one, so
    // the joined names can be searched as a plain string.
    const QString both = printed('0', S("RptAnticipazBEC-bilingual")).simplified();
    // The expected names come from the same option source as the print, so the test does not
    // depend on the spelling of the German one. Exactly two are required before they are joined
    // with "/".
    const QStringList names = print::GetNomeEnteLingue(*source, true, nullptr);
    ASSERT_EQ(names.size(), 2);
    ASSERT_FALSE(names.at(1).isEmpty()) << "the German name";
    EXPECT_TRUE(both.contains(names.join(S("/")) + S(", lì ________________________"))) << both.toStdString();
    // Without the option the signature falls back to the Italian name alone.
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) { sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'")); });
    options->close();
    options->open();
    const QString one = printed('0', S("RptAnticipazBEC-single")).simplified();
    EXPECT_TRUE(one.contains(S("COMUNE DI ESEMPIO, lì ________________________"))) << one.toStdString();
}

} // namespace
