// The list of resources' wizard on a small formed year: regenerated, opened under the lock of the
// year's list, a row corrected (a refused update keeps the mode and the typed amounts, unconfirmed
// edits are not dropped without a question), the lock released going back and closing; and its
// certificate, byte for byte against its golden file, valid and read back, for each kind of body.

#include "corvan_paths.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/shell/Shell.h"
#include "database/engine/Call.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/FrmStampaElRisorseXml.h"
#include "final_accounts/tests/FinalAccountFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

using namespace corvan;
using namespace corvan::final_accounts;

namespace {

// Takes the wizard of the resource list through its two pages on two seeded resources, and checks
// the stored rows, the year's lock and the XML file it writes. SetUp fills the source table, the
// body's options and the population; the form turns these into the list, locks it on going
// forward, and corrects or exports it. The lock is probed from a second session, and rows are read
// back by SQL, so the checks do not rest on what the form shows. Answers to questions are queued
// before the action that asks them.
QString L(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2013;

// Opened without text mode, so the CRLF line ends survive for the byte comparison and for the
// split into lines. A file that cannot be opened gives an empty array.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Needs neither form nor database. An empty kind is treated like "P", and the stem decides the
// names of both the style sheet and the schema.
TEST(ResourceListCertificate, TheKindOfBodyNamesTheFolderTheStemAndTheStyleSheet)
{
    const struct {
        const char *kind, *stem, *folder;
    } cases[] = {{"C", "celencorisorse", "xmlc"}, {"P", "pelencorisorse", "xmlp"}, {"", "pelencorisorse", "xmlp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const print::XmlCertificate cert = ResourceListCertificate(L(c.kind));
        EXPECT_EQ(cert.stem, L(c.stem));
        EXPECT_EQ(cert.folder, L(c.folder));
        // Guards the fixed positions read below: 22 lines make index 21 the last, the one that
        // closes the cover.
        ASSERT_EQ(cert.head.size(), 22);
        EXPECT_EQ(cert.head.at(4), L("<?xml-stylesheet type=\"text/xsl\" href=\"%1.xsl\"?>").arg(L(c.stem)));
        EXPECT_TRUE(cert.head.at(5).endsWith(L("xsi:noNamespaceSchemaLocation=\"%1.xsd\">").arg(L(c.stem))));
        EXPECT_EQ(cert.head.at(6), L("\t<Versione schemaVersion=\"1.0\"/>"));
        EXPECT_EQ(cert.head.at(21), L("\t</Copertina>"));
        EXPECT_FALSE(cert.bodyCloses);
    }
}

// Puts the print fixture on top of the final accounts one, so that a test has both the print
// support and the demo body with its sessions. The data module made here has to outlive each form
// opened on it, which is why the tests release their forms before TearDown.
class ElRisorseFormTest : public corvan::budget::testing::BudgetPrintTestOn<corvan::final_accounts::testing::FinalAccountTest> {
protected:
    void SetUp() override
    {
        BudgetPrintTestOn::SetUp();
        dm = std::make_unique<TDMConsuntivo>();
        exec(L("DELETE FROM CFSTAMPACONSE"));
        // Amounts are in cents. For the second resource the accrual collections of 25000 come back
        // as 250,00 in the form, and the accrual budget of 30000 as 300,00 in the certificate.
        exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CAP, ART, CODTIT, CODCAT, CODRIS, DESRIS, IMPRESBIL, IMPCOMPBIL, IMPRESRISC, IMPCOMPRISC, "
               "IMPRESRIP, IMPCOMPRIP, IMPRESACC, IMPCOMPACC, IMPMAGGMINRESSEGN, IMPMAGGMINCOMPSEGN) VALUES "
               "(?, '101', 1, 1, '1', '01', '0010', 'Imposta comunale', 5000, 100000, 3000, 80000, 1500, 15000, 4500, 95000, -500, -5000), "
               "(?, '301', 3, 1, '3', '01', '0100', 'Proventi mense', 1000, 30000, 1000, 25000, 0, 6000, 1000, 31000, 0, 1000)"),
             {kYear, kYear});
        // These values reach the certificate or its name, so they are fixed to match the golden
        // file: "C" selects the xmlc folder, and 021008 with 2013 ends the file name.
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"ESERCORSO", "2013"}, {"SIGLATIPOENTE", "C"}, {"CODISTAT", "021008"}, {"DTAAPPCONSCONS", "05/07/2014"}, {"NUMAPPCONSCONS", "12"},
                 {"PARTIVAENTE", "00123450215"}, {"NOMENTE", "ESEMPIO"}, {"SIGLAPROV", "BZ"}})
            option(name, L(value));
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'SUPERFICIE'"));
        exec(L("DELETE FROM CFINFOBASE WHERE ESER = ?"), {kYear});
        // The population is kept by year and not among the options; the certificate's cover must
        // show this number.
        exec(L("INSERT INTO CFINFOBASE (ESER, POPOLAZIONE) VALUES (?, 4321)"), {kYear});
    }
    void TearDown() override
    {
        // The opener set by a test captures a local list by reference, so it must not stay
        // installed once the test is over.
        SetUrlOpener({});
        print::setProgramFolder({});
        dm.reset();
        BudgetPrintTestOn::TearDown();
    }
    // The caller owns the form, and letting it go out of scope destroys it. The default rights are
    // the ones that the editing steps below work with.
    std::unique_ptr<TFormStampaElRisorseXml> form(const char* rights = "11111")
    {
        auto f = std::make_unique<TFormStampaElRisorseXml>(dm.get());
        f->Setup(L("Elenco Risorse XML"), L("ADMIN"), L(rights));
        f->show();
        return f;
    }
    // Whether another session may take the lock of the year's list (and gives it back at once).
    bool otherMayLock()
    {
        // Each probe opens a session of its own on another workstation name, because a lock asked
        // for by the form's own session would not show whether others are kept out.
        const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
        const auto run = [&](const char* fn, const QStringList& args) {
            return db::ExecuteCall(body->connection(), body->bodyUser(), L("pkStampeChiusura"), L(fn), args).result;
        };
        // The result 1 means that the lock was granted.
        const bool locked = run("fnCFStampaConsEVERLkDph", {QString::number(kYear), other, QString(), QString()}) == 1;
        // Without this release a successful probe would itself hold the year, and the next step
        // forward in the form would find it taken.
        run("fnCFStampaConsEVERls", {QString::number(kYear), other});
        return locked;
    }
    // Splits the key, so that "3/01/0100" becomes title 3, category 01 and item 0100, and moves
    // the form's own dataset there. The form then shows that row, so the checks after it depend on
    // this call; it returns false when no row matches.
    bool at(TFormStampaElRisorseXml& f, const char* resource, const char* tipo)
    {
        const QStringList key = L(resource).split(L("/"));
        return f.CFStampaConsEVE->locate(L("CODTIT;CODCAT;CODVOCE;TIPO"), {key.at(0), key.at(1), key.at(2), L(tipo)});
    }
    // Reads the stored row past the form's dataset, with its amounts in cents:
    // "130000|26000|32000|S" is 1.300,00, 260,00, 320,00 and the flag set.
    QString row(const char* where)
    {
        return value(L("SELECT IMPBIL || '|' || IMPRISC || '|' || IMPACC || '|' || FLESTERNALIZ FROM CFSTAMPACONSEVE WHERE ESER = 2013 AND ") + L(where));
    }
    std::unique_ptr<TDMConsuntivo> dm;
    QTemporaryDir folder;
};

// One form goes through the whole cycle, so each step starts from the state left by the one
// before: list made, lock taken, row changed, change undone, lock given back.
TEST_F(ElRisorseFormTest, TheListIsRegeneratedThenCorrectedUnderTheYearsLock)
{
    auto f = form();
    ASSERT_EQ(f->Year(), L("2013"));
    // SetUp fills only the source table, so there is no list yet and the wizard has to stay on its
    // first page until the list is generated.
    EXPECT_FALSE(f->BtnNextClick());
    EXPECT_EQ(lastText(), L(" Dati non presenti "));
    EXPECT_EQ(f->Page(), 0);
    ASSERT_TRUE(f->BtnEseguiClick()) << lastText().toStdString();
    EXPECT_EQ(lastText(), L(" Elenco reimpostato "));
    ASSERT_TRUE(f->BtnNextClick()) << lastText().toStdString();
    EXPECT_EQ(f->Page(), 1);
    EXPECT_FALSE(otherMayLock());
    EXPECT_FALSE(f->BtnNext->isEnabled());

    // a total is not changeable, and a row where the flag does not apply hides it
    ASSERT_TRUE(at(*f, "1/01/0010", "T"));
    EXPECT_FALSE(f->BtnModifica->isEnabled());
    // The handler is called directly as well, since a disabled button alone would not show that
    // the method refuses a total.
    EXPECT_FALSE(f->BtnModificaClick());
    ASSERT_TRUE(at(*f, "1/01/0010", "C"));
    EXPECT_TRUE(f->ChkFlEsternaliz->isHidden());
    EXPECT_EQ(f->FlagOfRow(), L("I"));
    ASSERT_TRUE(at(*f, "3/01/0100", "C"));
    EXPECT_FALSE(f->ChkFlEsternaliz->isHidden());
    EXPECT_FALSE(f->ChkFlEsternaliz->isChecked());
    EXPECT_EQ(f->EdtContoTes->GetText(), L("250,00"));

    ASSERT_TRUE(f->BtnModificaClick());
    EXPECT_EQ(f->Mode(), L("MODIFICA"));
    // While a row is being changed, the way back and the grid are blocked, so neither the lock nor
    // the current row can change under the typed amounts.
    EXPECT_FALSE(f->BtnPrior->isEnabled());
    EXPECT_FALSE(f->DBGridElRisorse->isEnabled());
    f->EdtResidui->SetText(L("1300,00"));
    f->EdtContoTes->SetText(L("260,00"));
    f->EdtAccertamenti->SetText(L("320,00"));
    f->ChkFlEsternaliz->setChecked(true);
    {
        // a refused update keeps the mode and what was typed (the spy reads the amounts in cents)
        corvan::budget::testing::CallSpy refuse({{"pkStampeChiusura", "fnCFStampaConsEVEUpd"}}, 0);
        EXPECT_FALSE(f->BtnConfermaModClick());
        ASSERT_EQ(refuse.calls.size(), 1);
        // The argument order is year, title, category, item and type, then the three amounts, the
        // flag and the session. The typed 1300,00 arrives as 130000.
        EXPECT_EQ(refuse.calls.at(0).toStdString(),
                  (L("fnCFStampaConsEVEUpd: 2013;3;01;0100;C;130000;26000;32000;S;") + body->sessionText()).toStdString());
        EXPECT_EQ(f->Mode(), L("MODIFICA"));
        EXPECT_EQ(f->EdtContoTes->GetText(), L("260,00"));
        EXPECT_TRUE(f->ChkFlEsternaliz->isChecked());
    }
    // closing with typed changes asks first; "No" keeps the form as it was
    boxes.push(ResultNo);
    f->reject();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Mode(), L("MODIFICA"));
    // The spy has gone out of scope, so the same typed values now reach the real function and are
    // stored.
    ASSERT_TRUE(f->BtnConfermaModClick()) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), L("RICERCA"));
    EXPECT_EQ(row("CODTIT = '3' AND TIPO = 'C'"), L("130000|26000|32000|S"));
    EXPECT_EQ(f->CFStampaConsEVE->fieldValue(L("TIPO")).toString(), L("C")) << "the position stays";

    // "Annulla" asks, and on Si shows the row as stored
    ASSERT_TRUE(f->BtnModificaClick());
    f->EdtAccertamenti->SetText(L("1,00"));
    boxes.push(ResultNo);
    // A "No" returns false and leaves the change open, which is why the second call can still
    // cancel it.
    EXPECT_FALSE(f->BtnAnnullaModClick());
    EXPECT_EQ(lastText(), L(" Sicuri di voler abbandonare le modifiche? "));
    boxes.push(ResultYes);
    ASSERT_TRUE(f->BtnAnnullaModClick());
    // The amount goes back from the typed 1,00 to the 320,00 confirmed earlier, not to the 310,00
    // first generated.
    EXPECT_EQ(f->EdtAccertamenti->GetText(), L("320,00"));
    EXPECT_EQ(row("CODTIT = '3' AND TIPO = 'C'"), L("130000|26000|32000|S"));

    // back to the first page gives the lock back, forward takes it again, closing releases it
    f->BtnPriorClick();
    EXPECT_EQ(f->Page(), 0);
    EXPECT_TRUE(otherMayLock());
    ASSERT_TRUE(f->BtnNextClick());
    EXPECT_FALSE(otherMayLock());
    f->reject();
    EXPECT_TRUE(otherMayLock());
}

// The first block writes, compares and validates the file for a municipality; the second reopens
// the wizard for a kind of body that gets no file.
TEST_F(ElRisorseFormTest, TheCertificateMatchesItsGoldenFileIsValidAndReadsBack)
{
    ASSERT_TRUE(folder.isValid());
    // The certificate goes below the program folder, so pointing it at a temporary one keeps the
    // output out of the source tree.
    print::setProgramFolder(folder.path());
    QStringList opened;
    // Records the path in place of starting a viewer, and returns true so that the form takes the
    // file as opened.
    SetUrlOpener([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    {
        auto f = form();
        ASSERT_TRUE(f->BtnEseguiClick());
        ASSERT_TRUE(f->BtnNextClick());
        ASSERT_TRUE(f->AnteprimaXml()) << lastText().toStdString();
        const QString path = QDir(folder.path()).filePath(L("xmlc/celencorisorse021008_2013.Xml"));
        ASSERT_EQ(opened.last(), path);
        const QByteArray bytes = Read(path);
        EXPECT_EQ(bytes, Read(CorvanPath(CORVAN_SOURCE_DIR, "/final_accounts/tests/golden/celencorisorse021008_2013.Xml")));
        // read back: the cover's population and a row's amounts as the list holds them
        const QStringList lines = QString::fromUtf8(bytes).split(L("\r\n"));
        // 22 head lines, 6 rows, the closing tag and the empty piece after the last CRLF make 30.
        // Rows therefore fill indexes 22 to 27, and the closing tag is at 28.
        ASSERT_EQ(lines.size(), 22 + 6 + 1 + 1);
        EXPECT_EQ(lines.at(19), L("\t\t<NumAbitanti>4321</NumAbitanti>"));
        EXPECT_TRUE(lines.at(26).contains(L("tipo=\"C\"><ResiduiStanziamenti>300,00</ResiduiStanziamenti><Riscossioni>250,00</Riscossioni>")));
        EXPECT_EQ(lines.at(28), L("</ElencoRisorse>"));
        boxes.push(ResultNo);
        ASSERT_TRUE(f->ValidaXml()) << lastText().toStdString();
        EXPECT_EQ(lastText(), L("Il file %1 è valido secondo lo schema celencorisorse.xsd.").arg(path));
        // the list without rows leaves the certificate as it was
        exec(L("DELETE FROM CFSTAMPACONSEVE"));
        boxes.push(ResultYes);
        EXPECT_FALSE(f->AnteprimaXml());
        // Comparing with the bytes read earlier shows that the failed attempt neither emptied nor
        // rewrote the file.
        EXPECT_EQ(Read(path), bytes);
        f->reject();
    }
    {
        // a mountain community cannot write the file
        option("SIGLATIPOENTE", L("CM"));
        // Closing the query makes the next read fetch the changed kind of body; it has to happen
        // before the new form is made.
        optionsQuery->close();
        auto f = form();
        ASSERT_TRUE(f->BtnEseguiClick());
        ASSERT_TRUE(f->BtnNextClick());
        // The list can still be generated and opened; only the export is withheld, both on the
        // button and in the method behind it.
        EXPECT_FALSE(f->BtnAnteprimaXml->isEnabled());
        EXPECT_FALSE(f->AnteprimaXml());
        f->reject();
    }
}

} // namespace
