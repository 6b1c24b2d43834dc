// The custodians' prints: the account's year after the last closed one, "Entrambi" printing the
// custodians' account and then the sub-custodians' (each "Dati non trovati" on its own), and the
// assets a custodian holds with its sub-custodians, each written to PDF (kept with CORVAN_KEEP_PRINTS).

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "corvan_paths.h"
#include "inventory/assets/FrmStampaBeniConsegn.h"
#include "inventory/assets/FrmStampaGestConsegn.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/PrintedText.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Prints the custodians' account and the list of assets in custody, then looks for names, amounts
// and headings in the text of the resulting documents. SetUp turns two existing parties into
// custodians with known names and saves one asset, which load() then assigns to either of them as
// custodian or sub-custodian. The tests fill a print form after Setup and FormShow, ask it for its
// documents and read a null one as nothing printed. The scripted responder holds the message shown
// in that case.
class FrmStampaConsegnTest : public corvan::inventory::testing::PrintHost {
protected:
    void SetUp() override
    {
        PrintHostOn::SetUp();
        // Starts each test from an empty table, so that rows already there cannot add to the
        // prints.
        exec(S("DELETE FROM PICONSEGNVERB"), {});
        QSqlQuery q(body->connection());
        ASSERT_TRUE(q.exec(S("SELECT IDCREDDEB FROM CFANAGRCREDDEB ORDER BY IDCREDDEB")));
        // Takes the first two parties by key. Both are indexed right below, so the host's data
        // must hold at least two.
        while (q.next() && parties.size() < 2)
            parties << q.value(0).toString();
        // The first key is bound twice, once for the CASE that gives the name and once for the IN
        // list, so the order of the three values has to follow the question marks.
        exec(S("UPDATE CFANAGRCREDDEB SET FLCONSEGNAT = 'S', DENOMINAZIONE = CASE WHEN IDCREDDEB = ? THEN 'Rossi Mario' ELSE 'Bianchi Anna' END "
               "WHERE IDCREDDEB IN (?, ?)"),
            { parties[0].toLongLong(), parties[0].toLongLong(), parties[1].toLongLong() });
        asset = savedAsset(41, 4);
    }
    void TearDown() override
    {
        PrintHostOn::TearDown();
    }
    // Assigns a quantity of the one asset to a party; sub is "S" for a sub-custodian and "N" for a
    // custodian. A refused call fails the test with the database's own diagnosis.
    void load(int party, const char* sub, const char* quantity)
    {
        const db::CallResult r = inv("fnPIConsegnatariCarico", { QString(), QString(), QString(), QString(), asset, S(sub), QString(), parties[party],
                                                                   S("0"), S(quantity), S("01/03/2026"), QString(), QString(), QString(), QString(),
                                                                   body->sessionText(), S("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    QStringList parties;
    QString asset;
};

// Checks first the year proposed, then the two accounts printed together: once with the second one
// empty and once with both filled.
TEST_F(FrmStampaConsegnTest, TheAccountProposesTheYearAfterTheClosedOneAndBothPrintCustodiansThenSubCustodians)
{
    // (option, year typed before, year shown)
    const struct {
        const char* closed;
        const char* typed;
        const char* shown;
    } years[] = { { nullptr, "2031", "2031" }, { "2009", "2031", "2010" } };
    // Without a closed year the typed 2031 stays; with 2009 closed the form replaces it by 2009 +
    // 1 = 2010. The case without the option must come first, because the option stays set once it
    // is inserted.
    for (const auto& y : years) {
        SCOPED_TRACE(y.typed);
        if (y.closed)
            options.values.insert(S("ESERCONSCHIUSO"), S(y.closed));
        TFormStampaGestConsegn f(dm->Session(), dm->Proc());
        // Typed before Setup and FormShow, so that the check shows whether they keep or replace
        // it.
        f.EdtEser->SetText(S(y.typed));
        f.Setup(S("Conto"), S("ADMIN"));
        f.FormShow();
        EXPECT_EQ(f.EdtEser->GetText(), S(y.shown));
        EXPECT_EQ(f.RGFlSubCons->GetValue(), S("1"));
    }

    load(0, "N", "3");
    TFormStampaGestConsegn f(dm->Session(), dm->Proc());
    f.Setup(S("Conto"), S("ADMIN"));
    f.FormShow();
    f.EdtEser->SetText(S("2026"));
    // Value 3 asks for both accounts in one run.
    f.RGFlSubCons->SetValue(S("3"));
    // without sub-custodians: the custodians' account, then "Dati non trovati" for the others
    std::vector<std::shared_ptr<report::Document>> docs = f.Stampe();
    // The result has a place for each account even when one is empty: index 0 for the custodians,
    // 1 for the sub-custodians, with null where nothing was found.
    ASSERT_EQ(docs.size(), 2u);
    ASSERT_NE(docs[0], nullptr);
    EXPECT_EQ(docs[1], nullptr);
    // Exactly one message: the account that did print must not raise one.
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S("Dati non trovati"));

    load(1, "S", "4");
    // the body's heading: its address, fiscal code and VAT number beneath its name
    options.values.insert(S("INDENTE"), S("Piazza Municipio 1"));
    options.values.insert(S("CODFISCENTE"), S("80001230123"));
    options.values.insert(S("PARTIVAENTE"), S("01234560123"));
    // The same form prints again, so the new assignment and the heading options set after FormShow
    // must be read at print time.
    docs = f.Stampe();
    ASSERT_EQ(docs.size(), 2u);
    ASSERT_TRUE(docs[0] && docs[1]);
    const QString custodians = Text(*docs[0], S("ContoCons")), subs = Text(*docs[1], S("ContoSubCons"));
    // The amounts follow the quantities loaded: 3 pieces give 300,00 here and 4 give 400,00 in the
    // other account, which is 100,00 a piece.
    for (const char* t : { "CONTO DELLA GESTIONE DEL CONSEGNATARIO DI BENI", "Rossi Mario", "Bene 41", "300,00", "Il consegnatario", "Modello n. 18",
             "Piazza Municipio 1", "Cod.Fisc. 80001230123", "Partita I.V.A. 01234560123" })
        EXPECT_TRUE(custodians.contains(S(t))) << t << "\n" << custodians.toStdString();
    // Each account must leave out the other party, although both hold the same asset.
    EXPECT_FALSE(custodians.contains(S("Bianchi Anna")));
    for (const char* t : { "CONTO DELLA GESTIONE DEL SUBCONSEGNATARIO DI BENI", "Bianchi Anna", "400,00", "Il subconsegnatario", "Piazza Municipio 1",
             "Partita I.V.A. 01234560123" })
        EXPECT_TRUE(subs.contains(S(t))) << t << "\n" << subs.toStdString();
    EXPECT_FALSE(subs.contains(S("Rossi Mario")));
}

// Tries the print without a custodian first, which must stop before the database is asked, and
// then with one.
TEST_F(FrmStampaConsegnTest, TheAssetsOfACustodianPrintWithTheirSubCustodiansAndNeedACustodian)
{
    load(0, "N", "2");
    // Neither call names the other party; the asset is what the two assignments have in common.
    load(1, "S", "1");
    TFormStampaBeniConsegn f(dm->Session(), dm->Proc());
    f.Setup(S("Beni dei consegnatari"), S("ADMIN"));
    f.FormShow();
    EXPECT_EQ(f.Report(), nullptr);
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati"));
    EXPECT_TRUE(f.Views().isEmpty()) << "no call without a custodian";

    f.EdtCodCons->SetText(parties[0]);
    // Makes sure the typed code has reached the lookup before printing, so that a failure there is
    // not mistaken for an empty print.
    ASSERT_EQ(f.EdtLkpCons->LookupValue(), parties[0]);
    std::shared_ptr<report::Document> doc = f.Report();
    ASSERT_NE(doc, nullptr) << (responder.count() ? responder.last().text.toStdString() : std::string());
    const QString text = Text(*doc, S("BeniConsegn"));
    for (const char* t : { "STAMPA BENI PER CONSEGNATARIO", "Rossi Mario", "Beni Mobili", "Bene 41", "Bianchi Anna" })
        EXPECT_TRUE(text.contains(S(t))) << t << "\n" << text.toStdString();
}

} // namespace
