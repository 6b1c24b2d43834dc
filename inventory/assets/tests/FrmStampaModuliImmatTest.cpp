// The prints of the inventory modules of titles, credits, debts and deposited goods: each module's
// function, template and rows at the reference date in either language, written to PDF (kept with
// CORVAN_KEEP_PRINTS, with an image of each page); an empty print says so, no date prints nothing.

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "corvan_paths.h"
#include "inventory/assets/FrmStampaModuliImmat.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/PrintedText.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QGroupBox>
#include <QProcess>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Drives TFormStampaModuliImmat for modules 5, 6, 7 and 9 against rows that SetUp stores: a title,
// a credit, a debt and a deposited good. The title, the positions and the good are entered through
// the server's own functions, while the types and classes they refer to are plain inserts. Each
// test then builds a form, sets the reference date and reads what Report() returns. The inventory
// numbers 5, 11, 12 and 21 and the January and March dates are what the tests' filters lean on, so
// a change here moves the expected texts too.
class FrmStampaModuliImmatTest : public corvan::inventory::testing::PrintHost {
protected:
    void SetUp() override
    {
        PrintHostOn::SetUp();
        BothLanguages();
        const QString ses = body->sessionText();
        insert(S("PITIPIBENE"), { { S("IDTIPOBENE"), 9811 }, { S("GRUPPOTIPOBENE"), S("TPO") }, { S("DESTIPOBENE"), S("Azioni‡Aktien") } });
        // Three units at 100,00 make the 300,00 the module 5 cases look for. The asserts are
        // fatal, so if one of these calls fails the test body does not run on half-filled tables.
        ASSERT_EQ(immat("fnPITitPartObbIns", { S("9811"), S("5"), S("I"), subject, S("15/01/2026"), QString(), QString(), S("3"), S("100,00"), QString(),
                                                  S("Azioni Alpina‡Aktien Alpina"), QString(), ses, S("?") })
                      .result,
            1);
        // Credit and debt differ in side, number and amount, so a row that lands in the wrong
        // module shows up by its text: "Posizione 11" belongs to side C, "Posizione 12" to side D.
        for (const auto& [side, name, number, amount] : { std::tuple { "C", "Crediti IMU‡Forderungen", "11", "700,00" }, { "D", "Mutui‡Darlehen", "12", "9000,00" } }) {
            // The key of the new nature comes back in the place of the "?" argument, index 3, and
            // the position below needs it as its first argument.
            const QString nature = immat("fnPINatBeneIns", { S(side), S(name), ses, S("?") }).values.value(3);
            ASSERT_EQ(immat("fnPIDebCredIns", { nature, S(number), S("I"), QString(), subject, S("01/03/2026"), QString(), QString(), S(amount),
                                                   S("Posizione %1").arg(S(number)), S("Rate annuali"), QString(), QString(), QString(), QString(),
                                                   QString(), QString(), QString(), ses, S("?") })
                          .result,
                1);
        }
        insert(S("PIBMCATEGORIE"), { { S("IDBMCATEGORIA"), 9821 }, { S("DESBMCATEGORIA"), S("Opere d'arte") } });
        insert(S("PIBMCLASSI"), { { S("IDBMCLASSE"), 9822 }, { S("IDBMCATEGORIA"), 9821 }, { S("CODBMCLASSE"), S("QUA") }, { S("DESBMCLASSE"), S("Quadri") } });
        // Refers to class 9822, which in turn refers to category 9821, hence the order of the
        // inserts. Number 21 and the date 10/01/2026 are the limits the no-data test goes past.
        ASSERT_EQ(immat("fnPIBeniDeposIns", { S("9822"), S("21"), subject, S("10/01/2026"), QString(), QString(), S("5000,00"), QString(), QString(),
                                                 QString(), QString(), S("Quadro del Seicento‡Gemälde"), QString(), QString(), ses, S("?") })
                      .result,
            1);
    }
    void TearDown() override
    {
        PrintHostOn::TearDown();
    }
    db::CallResult immat(const char* fn, const QStringList& args) { return call(S("pkInventImmat"), S(fn), args); }
};

TEST_F(FrmStampaModuliImmatTest, EachModulePrintsItsRowsAtTheDateInEitherLanguage)
{
    struct Case {
        char module;
        QChar language;
        const char* templateName;
        // Texts the print must hold, and texts that must be left out of it.
        QStringList printed, left;
    };
    // Modules 6 and 7 share a template, so each one lists the other's position as left out. In the
    // German cases the headings change but the data stay Italian, as in "Azioni Alpina" and
    // "Mutui".
    const Case cases[] = {
        { '5', QLatin1Char('0'), "RptModulo5.rtm", { S("MODULO 5: TITOLI"), S("31/03/2026"), S("Azioni Alpina"), S("300,00") }, { S("€") } },
        { '5', QLatin1Char('1'), "RptModulo5.rtm", { S("FORMULAR 5"), S("Stichtag:"), S("Azioni Alpina"), S("300,00") }, { S("€") } },
        { '6', QLatin1Char('0'), "RptModuloDebCred.rtm", { S("MODULO 6: CREDITI"), S("Posizione 11"), S("700,00") }, { S("Posizione 12") } },
        { '7', QLatin1Char('0'), "RptModuloDebCred.rtm", { S("MODULO 7: DEBITI"), S("Posizione 12"), S("9.000,00") }, { S("Posizione 11") } },
        { '7', QLatin1Char('1'), "RptModuloDebCred.rtm", { S("FORMULAR 7: SCHULDEN"), S("GLÄUBIGER/SCHULDNER"), S("Mutui") }, { S("Posizione 11") } },
        { '9', QLatin1Char('0'), "RptModulo9.rtm", { S("MODULO 9: BENI DI DEPOSITO DA TERZI"), S("Quadro del Seicento"), S("10/01/2026") }, {} },
        { '9', QLatin1Char('1'), "RptModulo9.rtm", { S("FORMULAR 9"), S("HINTERLEGER"), S("Quadro del Seicento") }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.module) + " " + c.language.toLatin1());
        TFormStampaModuliImmat f(QLatin1Char(c.module), dm->Session(), dm->Proc());
        f.Setup(S("Moduli"), S("ADMIN"));
        f.FormShow();
        EXPECT_EQ(f.TemplateName(), S(c.templateName));
        // isVisibleTo asks whether the box would show if the form did, so the check does not
        // depend on the form being on screen.
        EXPECT_EQ(f.GBNatBene->isVisibleTo(&f), c.module == '6' || c.module == '7');
        EXPECT_EQ(f.GBClasse->isVisibleTo(&f), c.module == '9');
        f.SetPrintLanguage(c.language);
        f.EdtDataRif->SetText(S("31/03/2026"));
        std::shared_ptr<report::Document> doc = f.Report();
        // A null document would be dereferenced below, so the test stops here and gives the last
        // message shown, if there was one.
        ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
        const QString text = Text(*doc, S("Modulo%1_%2").arg(QLatin1Char(c.module)).arg(c.language));
        for (const QString& p : c.printed)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << text.toStdString();
        for (const QString& l : c.left)
            EXPECT_FALSE(text.contains(l)) << l.toStdString();
    }
}

TEST_F(FrmStampaModuliImmatTest, NoDateDoesNothingAndADateBeforeEveryAssetFindsNoData)
{
    TFormStampaModuliImmat f(QLatin1Char('9'), dm->Session(), dm->Proc());
    f.Setup(S("Modulo 9"), S("ADMIN"));
    f.FormShow();
    f.EdtDataRif->SetText(QString());
    EXPECT_EQ(f.Report(), nullptr);
    EXPECT_EQ(responder.count(), 0) << "no message without a date";
    // Nine days before the good came in on 10/01/2026. The count was 0 until here, so the single
    // message must come from this run.
    f.EdtDataRif->SetText(S("01/01/2026"));
    EXPECT_EQ(f.Report(), nullptr);
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S("Dati non trovati"));
    f.EdtDataRif->SetText(S("31/03/2026"));
    // The date now includes the good, so only the starting number 22, one past its 21, can empty
    // the print.
    f.EdtProgIni->SetText(S("22"));
    EXPECT_EQ(f.Report(), nullptr) << "a range past every number";
}

} // namespace
