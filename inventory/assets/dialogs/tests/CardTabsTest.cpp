// The card's lists in the movable-assets register: each list adds, changes and deletes its rows
// through its dialog with its footer following, a refused lock that opens nothing, the disposal that
// closes the open periods, and the variation made from an extraordinary maintenance.

#include "core/admin/AdminSupport.h"
#include "database/admin/AdminDatabase.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmGestBM.h"
#include "inventory/assets/FrmStampaVerbali.h"
#include "inventory/assets/dialogs/CardTabs.h"
#include "inventory/assets/dialogs/FrmDlgAssic.h"
#include "inventory/assets/dialogs/FrmDlgBMLocalizzaz.h"
#include "inventory/assets/dialogs/FrmDlgBMProven.h"
#include "inventory/assets/dialogs/FrmDlgCons.h"
#include "inventory/assets/dialogs/FrmDlgCessazBM.h"
#include "inventory/assets/dialogs/FrmDlgContributi.h"
#include "inventory/assets/dialogs/FrmDlgManOrd.h"
#include "inventory/assets/dialogs/FrmDlgManStr.h"
#include "inventory/assets/dialogs/FrmDlgPianoAmm.h"
#include "inventory/assets/dialogs/FrmDlgVarBeni.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "testing/ScriptedResponder.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace corvan;
using namespace corvan::inventory;
using namespace corvan::inventory::dialogs;

namespace {

// Drives the satellite lists of an asset's card with no user present. A test puts rows in the
// database, opens the register through card(), hands the steps for the next dialogs to dialogs(),
// queues message-box answers in the responder and then calls the list's own operations. Results
// are read back both from the card and from the tables, so a list that shows one thing and stores
// another fails. Rows must be inserted before card() when the card has to show them, and answers
// must be queued before the call that asks.
class CardTabsTest : public corvan::inventory::testing::InventoryHost {
protected:
    static void SetUpTestSuite()
    {
        InventoryHost::SetUpTestSuite();
        db::RegisterAdminDatabase();
        // Has to come before the first form is built, because card() casts the form's Satellites
        // to TCardTabs and dereferences the result without a check.
        TCardTabs::Register();
    }
    void SetUp() override
    {
        InventoryHost::SetUp();
        // The hook keeps a pointer to the fixture's proc, which is why TearDown sets it back to
        // null.
        SetAdminStoredProc(&proc);
        // Rows left by an earlier test would upset the counts and totals. PIVARIAZBENI goes before
        // PIMANUTSTR because its rows can name a maintenance in IDMANUTSTR.
        for (const char* table : { "PICONTRIBUTI", "PIASSICURAZ", "PIVARIAZBENI", "PIMANUTSTR", "PIBENIMOBCESSAZ", "PIBENIMOBLOCALIZZ" })
            exec(S("DELETE FROM %1").arg(S(table)), {});
        // Types 9783 and 9781 are the codes typed in the dialogs below; they must exist before a
        // maintenance or a variation refers to them.
        insert(S("PITIPIMANUT"), { { S("IDTIPOMANUT"), 9783 }, { S("DESTIPOMANUT"), S("Revisione") } });
        insert(S("PITIPIVARIAZ"), { { S("IDTIPOVARIAZ"), 9781 }, { S("DESTIPOVARIAZ"), S("Rivalutazione") } });
        // The asset has quantity 4, and the disposal and custodian tests count against it: 1 + 3
        // disposed uses it up, while 3 + 3 held by custodians exceeds it.
        asset = savedAsset(41, 4);
        // A second session, kept as text because the lock procedures take it that way; it plays
        // the other user.
        second = QString::number(body->openSession());
    }
    void TearDown() override
    {
        // The driver is static and its lambda captures this fixture, so it must not outlive the
        // test.
        TCardDialog::SetDriver({});
        // The form is destroyed while the stored-procedure hook is still set and before the base
        // fixture tears down.
        form.reset();
        SetAdminStoredProc(nullptr);
        InventoryHost::TearDown();
    }
    // The register on the asset's card, in "RICERCA".
    TCardTabs& card()
    {
        // The assignment builds the new form before it destroys the old one, so a caller that
        // wants the previous card closed first must reset form itself. The reference returned is
        // valid until form is reset or replaced.
        form = std::make_unique<TFormGestBM>(S("Beni Mobili"), S("ADMIN"), S("11111"));
        // Puts the list on the test's asset, since Ricerche() opens the card on the current row.
        EXPECT_TRUE(form->Lista()->locate(S("IDBENEMOBILE"), asset.toLongLong()));
        form->Ricerche();
        EXPECT_EQ(form->Mode(), TFormGestBM::ModeRicerca);
        return *dynamic_cast<TCardTabs*>(form->Satellites);
    }
    // Dialogs opened from now on run `steps`; how many were opened.
    void dialogs(std::function<void(TCardDialog&)> steps)
    {
        // Counting restarts with each call, so a test reads opened as the number of dialogs since
        // its last dialogs().
        opened = 0;
        // The driver stands in for running the dialog: it performs the steps and hands back the
        // result they left, which the list then takes as the user's way out. It stays in force
        // until replaced or until TearDown.
        TCardDialog::SetDriver([this, steps = std::move(steps)](TCardDialog& d) {
            ++opened;
            steps(d);
            return d.result();
        });
    }
    // The table name is spliced into the SQL text, as a name cannot be bound; the asset's key is
    // bound.
    int count(const char* table) { return value(S("SELECT COUNT(*) FROM %1 WHERE IDBENEMOBILE = ?").arg(S(table)), { asset.toLongLong() }).toInt(); }
    // Inserts an open period, one with a start and no DTAFINE, that covers all 4 units of the
    // asset. For a table other than PICONSEGNATARI the caller first inserts location 9751, which
    // the row points to.
    void period(const char* table, const char* key, int id, const char* start)
    {
        QVariantHash v { { S(key), id }, { S("IDBENEMOBILE"), asset.toLongLong() }, { S("QUANTITA"), 4 }, { S("DTAINIZIO"), S(start) } };
        if (QString::fromLatin1(table) == QLatin1String("PICONSEGNATARI"))
            v.insert(S("IDCREDDEB"), subject.toLongLong()), v.insert(S("FLSUBCONSEGN"), S("N")), v.insert(S("PERCAPPARTEN"), 0);
        else
            v.insert(S("IDLOCALIZZAZ"), 9751);
        insert(S(table), v);
    }

    // Answers are used up in the order they were pushed, and the boxes shown are kept, so a test
    // can check both the text and how many there were.
    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TFormGestBM> form;
    QString asset, second;
    int opened = 0;
};

// One list with the steps that add a row and then change it. The number of texts in footersAdded
// also tells how many footers the list has, so a list without totals leaves both footer fields
// empty.
struct ListCase {
    const char* what;
    TCardTabs::List list;
    const char* table;
    std::function<void(TCardDialog&)> add, change;
    QStringList footersAdded, footersChanged;
};

// Takes every case through the same round on a single open card: empty, one row added, changed,
// deleted, empty again. A case has to end with its list empty.
TEST_F(CardTabsTest, EachListAddsChangesAndDeletesItsRowThroughItsDialogAndItsFootersFollow)
{
    // an instalment of either plan
    const auto instalment = [](TCardDialog& d) {
        // The cast is unchecked: the list being exercised decides which dialog arrives. Both
        // plans' dialogs derive from this base, so one set of steps serves the two.
        auto& p = static_cast<TFormDlgPianoAmmBase&>(d);
        p.EdtAnno->SetText(S("2026"));
        p.EdtPercCA->SetText(S("20"));
        p.EdtImpAmm->SetText(S("8,00"));
        p.Conferma();
    };
    const auto otherAmount = [](TCardDialog& d) {
        static_cast<TFormDlgPianoAmmBase&>(d).EdtImpAmm->SetText(S("9,00"));
        d.Conferma();
    };
    const ListCase cases[] = {
        { "asset's plan", TCardTabs::AmmBene, "PIPIANIAMMORT", instalment, otherAmount, {}, {} },
        { "contributions' plan", TCardTabs::AmmContributi, "PIPIANIAMMCONTR", instalment, otherAmount, {}, {} },
        { "contributions", TCardTabs::Contributi, "PICONTRIBUTI",
            [](TCardDialog& d) {
                auto& c = static_cast<TFormDlgContributi&>(d);
                c.EdtData->SetText(S("01/02/2026"));
                c.EdtImporto->SetText(S("1.500,00"));
                c.Conferma();
            },
            [](TCardDialog& d) {
                static_cast<TFormDlgContributi&>(d).EdtImporto->SetText(S("2.000,00"));
                d.Conferma();
            },
            { S("€ 1.500,00") }, { S("€ 2.000,00") } },
        { "extraordinary maintenance", TCardTabs::ManutStr, "PIMANUTSTR",
            [](TCardDialog& d) {
                auto& m = static_cast<TFormDlgManStr&>(d);
                m.EdtTipoManut->SetText(S("9783"));
                m.EdtImpCosto->SetText(S("300,00"));
                m.Conferma();
            },
            [](TCardDialog& d) {
                static_cast<TFormDlgManStr&>(d).EdtImpCosto->SetText(S("350,00"));
                d.Conferma();
            },
            { S("€ 300,00") }, { S("€ 350,00") } },
        { "value variations", TCardTabs::Variazioni, "PIVARIAZBENI",
            [](TCardDialog& d) {
                auto& v = static_cast<TFormDlgVarBeni&>(d);
                v.EdtTipoVar->SetText(S("9781"));
                v.EdtData->SetText(S("01/03/2026"));
                v.EdtImporto->SetText(S("80,00"));
                v.EdtImpAmm->SetText(S("60,00"));
                v.Conferma();
            },
            [](TCardDialog& d) {
                // Changes the second amount alone, so the first footer must stay at € 80,00 while
                // the second drops from € 60,00 to € 0,00. This shows that the two totals are kept
                // apart.
                static_cast<TFormDlgVarBeni&>(d).EdtImpAmm->SetText(S("0,00"));
                d.Conferma();
            },
            { S("€ 80,00"), S("€ 60,00") }, { S("€ 80,00"), S("€ 0,00") } },
        { "origin", TCardTabs::Provenienza, "PIBENIMOBPROVEN",
            [this](TCardDialog& d) {
                static_cast<TFormDlgBMProven&>(d).EdtForn->SetText(subject);
                d.Conferma();
            },
            [](TCardDialog& d) {
                static_cast<TFormDlgBMProven&>(d).NoteProv->SetMLText(S("dono"));
                d.Conferma();
            },
            {}, {} },
        { "custodians", TCardTabs::Consegnatari, "PICONSEGNATARI",
            [this](TCardDialog& d) {
                auto& c = static_cast<TFormDlgCons&>(d);
                c.EdtCodCons->SetText(subject);
                c.EdtQta->setValue(3);
                c.EdtDtaInizio->SetText(S("01/03/2026"));
                c.Conferma();
            },
            [](TCardDialog& d) {
                static_cast<TFormDlgCons&>(d).EdtNote->SetMLText(S("in prestito"));
                d.Conferma();
            },
            {}, {} },
        { "locations", TCardTabs::Localizzazione, "PIBENIMOBLOCALIZZ",
            [](TCardDialog& d) {
                auto& l = static_cast<TFormDlgBMLocalizzaz&>(d);
                l.EdtCodLoc->SetText(S("9751"));
                l.EdtQta->setValue(2);
                l.EdtDataInizio->SetText(S("01/03/2026"));
                l.Conferma();
            },
            [](TCardDialog& d) {
                static_cast<TFormDlgBMLocalizzaz&>(d).EdtQta->setValue(3);
                d.Conferma();
            },
            {}, {} },
        { "ordinary maintenance", TCardTabs::ManutOrd, "PIMANUTORD",
            [this](TCardDialog& d) {
                auto& m = static_cast<TFormDlgManOrd&>(d);
                m.EdtTipoManut->SetText(S("9783"));
                m.RGUnita->SetValue(S("M"));
                m.EdtMisura->SetText(S("6"));
                m.Conferma(); // saved, and open for its details
                // A detail needs a saved maintenance to belong to, hence the order: confirm the
                // maintenance, then open, fill and confirm the detail.
                m.InserimentoDett();
                m.EdtEsec->SetText(subject);
                m.EdtDataInizioL->SetText(S("10/04/2026"));
                m.EdtImpCosto->SetText(S("120,00"));
                m.ConfermaDett();
                // Leaves the dialog after the maintenance and its detail are already stored.
                // Inserimento must still report success, although the last step was a cancel.
                m.Annulla();
            },
            [](TCardDialog& d) {
                static_cast<TFormDlgManOrd&>(d).EdtMisura->SetText(S("12"));
                d.Conferma();
            },
            {}, {} },
        { "insurance", TCardTabs::Assicurazioni, "PIASSICURAZ",
            [this](TCardDialog& d) {
                static_cast<TFormDlgAssic&>(d).EdtEnte->SetText(subject);
                d.Conferma();
            },
            [](TCardDialog& d) {
                static_cast<TFormDlgAssic&>(d).EdtPolizza->SetText(S("P-9"));
                d.Conferma();
            },
            {}, {} },
    };
    // The locations case types code 9751, so the place must be there before its dialog confirms.
    insert(S("PILOCALIZZAZ"), { { S("IDLOCALIZZAZ"), 9751 }, { S("NUMCIVICO"), S("5") } });
    TCardTabs& tabs = card();
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Reads footers from index 0 until an empty text marks the end, so a list without footers
        // gives an empty list, and an extra or missing footer shows up as a difference in length.
        const auto footers = [&] {
            QStringList out;
            for (int i = 0; !tabs.Footer(c.list, i).isEmpty(); ++i)
                out << tabs.Footer(c.list, i);
            return out;
        };
        // Expected footers of an empty list, one zero for each total: value variations give two,
        // custodians none.
        QStringList zero;
        for (int i = 0; i < c.footersAdded.size(); ++i)
            zero << S("€ 0,00");
        EXPECT_EQ(footers(), zero) << "an empty list totals 0";
        // nothing to change or delete yet
        dialogs(c.add);
        // With no current row both must refuse without opening a dialog. The add steps are already
        // installed, so a dialog opened by mistake would be counted.
        EXPECT_FALSE(tabs.Modifica(c.list));
        EXPECT_FALSE(tabs.Cancella(c.list));
        EXPECT_EQ(opened, 0);
        // On failure the message gives the number of boxes shown, a hint that the dialog stopped
        // on a warning.
        EXPECT_TRUE(tabs.Inserimento(c.list)) << responder.boxes().size();
        EXPECT_EQ(tabs.Query(c.list)->recordCount(), 1);
        EXPECT_EQ(footers(), c.footersAdded);
        dialogs(c.change);
        EXPECT_TRUE(tabs.Modifica(c.list));
        EXPECT_EQ(footers(), c.footersChanged);
        // Modifica locks the row while the dialog is open, so a lock left in CFLOCKS would keep
        // other users out of it.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), { S(c.table) }).toInt(), 0) << "the change freed its row";
        // Answers the confirmation that Cancella asks before it deletes.
        responder.push(corvan::ResultYes);
        EXPECT_TRUE(tabs.Cancella(c.list));
        EXPECT_EQ(count(c.table), 0);
        EXPECT_EQ(tabs.Query(c.list)->recordCount(), 0);
        EXPECT_EQ(footers(), zero);
    }
}

// Plays two sessions against one contribution: the second takes the lock and the card must give
// way, then the card edits the row and the second must be able to lock it again.
TEST_F(CardTabsTest, ARowHeldByAnotherSessionOpensNoDialogAndIsFreeForItAfterEveryClose)
{
    TCardTabs& tabs = card();
    dialogs([](TCardDialog& d) {
        auto& c = static_cast<TFormDlgContributi&>(d);
        c.EdtData->SetText(S("01/02/2026"));
        c.EdtImporto->SetText(S("10,00"));
        c.Conferma();
    });
    ASSERT_TRUE(tabs.Inserimento(TCardTabs::Contributi));
    const QString id = value(S("SELECT IDCONTRIBUTO FROM PICONTRIBUTI WHERE IDBENEMOBILE = ?"), { asset.toLongLong() });
    // Reads TMSLOCK afresh at each call, so the stamp passed is the row's present one even after a
    // confirmed dialog has saved the row. A result of 1 means the lock was granted.
    const auto lockAs = [&](const QString& session) {
        return inv("fnPIContributiRLkDph", { id, session, value(S("SELECT TMSLOCK FROM PICONTRIBUTI WHERE IDCONTRIBUTO = ?"), { id.toLongLong() }), S("?") });
    };
    ASSERT_EQ(lockAs(second).result, 1);
    // Dismisses the message that the refused lock raises.
    responder.push(corvan::BtnOk);
    // These steps should not run. If a dialog did open, it would close at once and opened would no
    // longer be 0.
    dialogs([](TCardDialog& d) { d.Annulla(); });
    EXPECT_FALSE(tabs.Modifica(TCardTabs::Contributi));
    // Cancella asks first and tries the lock afterwards, so it takes two answers: Yes to the
    // question, then OK to the refusal.
    responder.push(corvan::ResultYes);
    responder.push(corvan::BtnOk);
    EXPECT_FALSE(tabs.Cancella(TCardTabs::Contributi));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(count("PICONTRIBUTI"), 1);
    // The second session must let go here, or the card would be refused in the loop below.
    ASSERT_EQ(inv("fnPIContributiRls", { id, second }).result, 1);
    // each way out of the dialog leaves the row free for the second session
    for (const auto& close : { std::function<void(TCardDialog&)>([](TCardDialog& d) { d.Annulla(); }),
             std::function<void(TCardDialog&)>([](TCardDialog& d) { d.reject(); }),
             std::function<void(TCardDialog&)>([](TCardDialog& d) { d.Conferma(); }) }) {
        dialogs(close);
        // The return value is not checked, as the ways out differ: two abandon the dialog and one
        // confirms it unchanged. What matters is that it opened and that the lock was given back.
        tabs.Modifica(TCardTabs::Contributi);
        EXPECT_EQ(opened, 1);
        ASSERT_EQ(lockAs(second).result, 1);
        // Frees the row again so that the next pass can open it.
        ASSERT_EQ(inv("fnPIContributiRls", { id, second }).result, 1);
    }
}

// Disposes of the 4 units in two goes. After 1 unit 3 remain and the state stays I; after 3 more
// none remain, the state becomes F and the question about the open periods appears.
TEST_F(CardTabsTest, AFullDisposalTakesTheAssetOutAndOnYesEndsItsOpenPeriodsOnTheDisposalDate)
{
    insert(S("PILOCALIZZAZ"), { { S("IDLOCALIZZAZ"), 9751 }, { S("NUMCIVICO"), S("5") } });
    period("PICONSEGNATARI", "IDCONSEGN", 9761, "2026-01-01");
    period("PIBENIMOBLOCALIZZ", "IDBENEMOBLOCAL", 9762, "2026-01-01");
    TCardTabs& tabs = card();
    // Enters a disposal of the given quantity and returns what Inserimento reports. The date falls
    // after the periods' start of 2026-01-01, so it can serve as their end.
    const auto dispose = [&](int quantity) {
        dialogs([quantity](TCardDialog& d) {
            auto& c = static_cast<TFormDlgCessazBM&>(d);
            c.EdtDataCess->SetText(S("30/06/2026"));
            c.EdtQta->setValue(quantity);
            c.RGTipo->SetValue(S("F"));
            c.Conferma();
        });
        return tabs.Inserimento(TCardTabs::Cessazione);
    };
    // part of it: the rest stays in the inventory, no question, the card's lists open to changes
    ASSERT_TRUE(dispose(1));
    EXPECT_EQ(stateOf(asset), S("I"));
    EXPECT_TRUE(responder.boxes().empty());
    EXPECT_TRUE(tabs.Button(TCardTabs::Contributi, 0)->isEnabled());
    EXPECT_TRUE(tabs.Button(TCardTabs::Cessazione, 0)->isEnabled());
    // the rest: out of the inventory, and the periods end on the date
    responder.push(corvan::ResultYes);
    // The Yes queued just before is for the question on the periods, which comes up only when the
    // last units go.
    ASSERT_TRUE(dispose(3));
    EXPECT_EQ(stateOf(asset), S("F"));
    // Boxes add up over the whole test, so a count of 1 also confirms that the partial disposal
    // asked nothing.
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_TRUE(responder.boxes().front().text.startsWith(S("Impostare in automatico, con la Data Cessazione")));
    for (const char* table : { "PICONSEGNATARI", "PIBENIMOBLOCALIZZ" })
        EXPECT_EQ(value(S("SELECT DTAFINE FROM %1 WHERE IDBENEMOBILE = ?").arg(S(table)), { asset.toLongLong() }), S("2026-06-30")) << table;
    // The table holds the date as 2026-06-30 and the query shows it as 30/06/2026. The list must
    // have been read again, since the periods were closed behind it.
    EXPECT_EQ(tabs.Query(TCardTabs::Consegnatari)->fieldByName(S("DTAFINE"))->asString(), S("30/06/2026")) << "re-read";
    EXPECT_EQ(locksOf(asset), 0) << "the asset's lock went with the disposal";
    // the disposal deleted: back in the inventory but for the first
    responder.push(corvan::ResultYes);
    // Cancella works on the current row, so the cursor is first moved to the last disposal.
    tabs.Query(TCardTabs::Cessazione)->last();
    // Read before the deletion, while the row still exists, to say in a failure message which
    // disposal was removed.
    const QString quantity = tabs.Query(TCardTabs::Cessazione)->fieldByName(S("QUANTITA"))->asString();
    ASSERT_TRUE(tabs.Cancella(TCardTabs::Cessazione));
    EXPECT_EQ(stateOf(asset), S("I")) << quantity.toStdString();
    // The state field on the open card must follow the table without the card being reopened.
    EXPECT_EQ(form->EdtCodStato->GetText(), S("I"));
}

TEST_F(CardTabsTest, TheDetailsOfAMaintenanceAndTheReportsOfACustodianFollowTheirRowAndTheReportsPrintFromTheCurrentOne)
{
    // Details are deleted before the maintenances they belong to.
    exec(S("DELETE FROM PIDETTMANUTORD"), {});
    exec(S("DELETE FROM PIMANUTORD"), {});
    const qint64 a = asset.toLongLong();
    // two maintenances: 100,00 + 250,50 of details, and 40,00
    for (int works : { 9791, 9792 })
        insert(S("PIMANUTORD"), { { S("IDMANUTORD"), works }, { S("IDBENEMOBILE"), a }, { S("IDTIPOMANUT"), 9783 }, { S("MISURAPERIOD"), 1 } });
    // Costs are in cents: 10000 + 25050 = 35050 gives the footer € 350,50 for maintenance 9791,
    // and 4000 gives € 40,00 for 9792.
    const struct {
        int works, number;
        qint64 cost;
    } details[] = { { 9791, 1, 10000 }, { 9791, 2, 25050 }, { 9792, 1, 4000 } };
    for (const auto& d : details)
        insert(S("PIDETTMANUTORD"), { { S("IDMANUTORD"), d.works }, { S("NUMDETTMANORD"), d.number }, { S("IMPCOSTO"), d.cost },
                                        { S("DTAINIZIOLAV"), S("2026-03-01") } });
    // a custodian with its report, one without
    period("PICONSEGNATARI", "IDCONSEGN", 9793, "2026-01-01");
    insert(S("PIVERBALI"), { { S("IDVERBALE"), 9794 }, { S("NUMVERBALE"), 12 }, { S("DTAVERBALE"), S("2026-02-10") }, { S("IDTIPOVERBALE"), 1 } });
    // This link row ties the report to the custodian; deleting it later leaves both of them in
    // place but unconnected.
    insert(S("PICONSEGNVERB"), { { S("IDCONSEGN"), 9793 }, { S("IDVERBALE"), 9794 } });
    TCardTabs& tabs = card();

    TCVOraQuery* works = tabs.Query(TCardTabs::ManutOrd);
    const struct {
        int works, rows;
        const char* footer;
    } maintenance[] = { { 9791, 2, "€ 350,50" }, { 9792, 1, "€ 40,00" } };
    for (const auto& m : maintenance) {
        SCOPED_TRACE(m.works);
        // Moving the current row is all the test does; the detail grid and its footer have to
        // follow by themselves.
        ASSERT_TRUE(works->locate(S("IDMANUTORD"), m.works));
        EXPECT_EQ(tabs.DetailGrid(TCardTabs::ManutOrd)->DataSource()->dataSet()->recordCount(), m.rows);
        EXPECT_EQ(tabs.DetailFooter(), S(m.footer));
    }
    // A list without details returns null here, so callers must check before using the grid.
    EXPECT_EQ(tabs.DetailGrid(TCardTabs::Provenienza), nullptr);

    // the print opens on the current custodian's report, or on none
    QString title, from;
    // The window exists only during the call, so its title and starting number are copied out. The
    // former driver is kept and put back at the end, because the setting is shared beyond this
    // test.
    const auto previous = TFormStampaVerbali::SetDriver([&](TFormStampaVerbali& f) {
        title = f.windowTitle();
        from = f.EdtVerbI->GetText();
        return 0;
    });
    EXPECT_EQ(tabs.DetailGrid(TCardTabs::Consegnatari)->DataSource()->dataSet()->recordCount(), 1);
    ASSERT_TRUE(tabs.BtnStampaVerbali->isEnabled());
    tabs.BtnStampaVerbali->click();
    EXPECT_EQ(title, S("Stampa verbali"));
    // The field takes the report's number, 12, and not its key, 9794.
    EXPECT_EQ(from, S("12"));
    exec(S("DELETE FROM PICONSEGNVERB WHERE IDCONSEGN = 9793"), {});
    // The row was deleted behind the card, so the card is closed and opened again to read its
    // lists anew.
    form.reset();
    TCardTabs& again = card();
    EXPECT_EQ(again.DetailGrid(TCardTabs::Consegnatari)->DataSource()->dataSet()->recordCount(), 0);
    again.StampaVerbali();
    // The variable still held 12 from the first print, so an empty text also proves that the
    // window opened a second time.
    EXPECT_TRUE(from.isEmpty());
    TFormStampaVerbali::SetDriver(previous);
}

TEST_F(CardTabsTest, ACustodianDeletedSoThatTheOthersHoldMoreThanTheAssetLeavesTheCardForTheList)
{
    // With an asset of 4 units, 3 held by the others fits and the card stays open; 3 + 3 = 6 does
    // not, and the form goes back to the list.
    const struct {
        const char* what;
        std::vector<int> others; // quantities the other custodians hold once the card is open
        QString mode;
    } cases[] = {
        { "the others hold no more", { 3 }, TFormGestBM::ModeRicerca },
        { "the others hold more", { 3, 3 }, TFormGestBM::ModeViste },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both passes use the same asset and the same keys, so the custodians of the first pass
        // must go before the second starts.
        exec(S("DELETE FROM PICONSEGNATARI WHERE IDBENEMOBILE = ?"), { asset.toLongLong() });
        period("PICONSEGNATARI", "IDCONSEGN", 9771, "2026-01-01");
        TCardTabs& tabs = card();
        int id = 9772;
        // These rows are added after the card has read its list, so the card knows nothing of them
        // until the deletion.
        for (int quantity : c.others)
            insert(S("PICONSEGNATARI"), { { S("IDCONSEGN"), id++ }, { S("IDBENEMOBILE"), asset.toLongLong() }, { S("QUANTITA"), quantity },
                                            { S("IDCREDDEB"), subject.toLongLong() }, { S("FLSUBCONSEGN"), S("N") }, { S("PERCAPPARTEN"), 0 },
                                            { S("DTAINIZIO"), S("2026-01-01") } });
        // Confirms that the card still sees custodian 9771 alone, which makes it the row that
        // Cancella removes.
        ASSERT_EQ(tabs.Query(TCardTabs::Consegnatari)->recordCount(), 1);
        responder.push(corvan::ResultYes);
        ASSERT_TRUE(tabs.Cancella(TCardTabs::Consegnatari));
        EXPECT_EQ(count("PICONSEGNATARI"), int(c.others.size()));
        EXPECT_EQ(form->Mode(), c.mode);
        form.reset();
    }
}

TEST_F(CardTabsTest, AVariationFromAnExtraordinaryMaintenanceNeedsItsRevaluationRate)
{
    // A cost of 100000 cents, that is € 1.000,00, with a rate of 0, which counts as not specified.
    insert(S("PIMANUTSTR"), { { S("IDMANUTSTR"), 9791 }, { S("IDBENEMOBILE"), asset.toLongLong() }, { S("IDTIPOMANUT"), 9783 },
                                { S("IMPCOSTO"), qint64(100000) }, { S("PERCRIVALUT"), 0 }, { S("DTAINIZIOLAV"), S("2012-03-15") } });
    TCardTabs& tabs = card();
    // The steps fill in the type and nothing else: amount, date and starting year must arrive
    // already set from the maintenance.
    dialogs([](TCardDialog& d) {
        static_cast<TFormDlgVarBeni&>(d).EdtTipoVar->SetText(S("9781"));
        d.Conferma();
    });
    responder.push(corvan::BtnOk);
    EXPECT_FALSE(tabs.CreaVariazione());
    // The rate is checked before the dialog is created, so a refusal leaves nothing to cancel.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(responder.boxes().front().text,
        S("Non è stata specificata la percentuale di rivalutazione: non è possibile calcolare l'importo della variazione"));

    exec(S("UPDATE PIMANUTSTR SET PERCRIVALUT = 25 WHERE IDMANUTSTR = 9791"), {});
    // The update went straight to the table; without a refresh the card would still hold the rate
    // of 0 and refuse again.
    tabs.Query(TCardTabs::ManutStr)->refresh();
    EXPECT_TRUE(tabs.CreaVariazione());
    EXPECT_EQ(opened, 1);
    // 25% of 100000 cents is 25000. The date and year in the condition come from the maintenance's
    // start, 2012-03-15, so a variation with other values would not be found and the check would
    // fail.
    EXPECT_EQ(value(S("SELECT IMPVARVALORE FROM PIVARIAZBENI WHERE IDMANUTSTR = 9791 AND DTAVARIAZ = '2012-03-15' AND ANNOINIAMMORT = 2012")).toLongLong(),
        25000);
    EXPECT_EQ(tabs.Footer(TCardTabs::Variazioni), S("€ 250,00"));
    // the residual value counts the variation
    EXPECT_EQ(form->EdtImpAtt->GetAmount().cents(), 40000 + 25000);
}

TEST_F(CardTabsTest, ABookedInstalmentOfTheContributionsPlanIsNotDeletedAndNothingIsAskedBefore)
{
    exec(S("DELETE FROM PIPIANIAMMCONTR"), {});
    // FLCONTABIL set to S marks the instalment as booked, which is what blocks the deletion.
    insert(S("PIPIANIAMMCONTR"), { { S("IDPIANOAMMCONTR"), 9795 }, { S("IDBENEMOBILE"), asset.toLongLong() }, { S("ANNOAMMORT"), 2026 },
                                     { S("IMPAMMORT"), qint64(5000) }, { S("FLCONTABIL"), S("S") } });
    TCardTabs& tabs = card();
    // A single OK is queued, and no Yes: the refusal must come in place of the confirmation, not
    // after it.
    responder.push(corvan::BtnOk);
    EXPECT_FALSE(tabs.Cancella(TCardTabs::AmmContributi));
    ASSERT_EQ(responder.boxes().size(), 1u);
    EXPECT_EQ(responder.boxes().front().text, S("Cancellazione impossibile.La rata è stata contabilizzata."));
    EXPECT_EQ(count("PIPIANIAMMCONTR"), 1);
    // The refusal must also leave no lock behind on the plan's table.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIPIANIAMMCONTR'")).toInt(), 0);
}

// The clerk computes the asset's plan from its card: a plan made ends with a word, one the server
// refuses with its reason and no word.
TEST_F(CardTabsTest, APlanComputedFromTheCardEndsWithAWord)
{
    // The two cases differ in the coefficient: with 3 the plan is written as 7 instalments, with
    // none the reason is shown and no instalment is stored.
    const struct {
        const char* coefficient;
        int instalments;
        const char* said;
    } cases[] = { { "3", 7, "Piano di ammortamento calcolato." },
        { "", 0, "Specificare il coefficiente di ammortamento del bene." } };
    int number = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // Replaces the fixture's asset with a newly issued key, so card() and count() work on the
        // asset saved here.
        asset = inv("fnPIBeniMobiliChiave", { body->sessionText(), S("?") }).values.value(1);
        // A braced list is evaluated from left to right, so the number is increased first and the
        // texts after it use the same value: 61 goes with M61 and Bene 61.
        const db::CallResult saved = inv("fnPIBeniMobiliUpd",
            { asset, QString(), QString::number(++number), S("M%1").arg(number), S("1"),
                S("Bene %1").arg(number), S("1"), QString(), S("1"), S("1"), S("01/02/2026"), QString(),
                S("1"), QString(), S("1000,00"), S("2026"), S(c.coefficient), S("100"), S("1"), S("1000,00"),
                S("1000,00"), S("1000,00"), QString(), QString(), QString(), body->sessionText(), S("?") });
        ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();
        TCardTabs& tabs = card();
        ASSERT_NE(tabs.BtnCalcCostBene, nullptr);
        ASSERT_TRUE(tabs.BtnCalcCostBene->isEnabled());
        // Drops the boxes shown so far, so the last one can only come from the click.
        responder.clear();
        QTest::mouseClick(tabs.BtnCalcCostBene, Qt::LeftButton);
        // Stops the test if nothing was said, because last() needs at least one box.
        ASSERT_GE(responder.count(), 1);
        EXPECT_TRUE(responder.last().text.contains(S(c.said))) << responder.last().text.toStdString();
        EXPECT_EQ(count("PIPIANIAMMORT"), c.instalments);
    }
}

} // namespace
