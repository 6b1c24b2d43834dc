// The custody wizard and its delivery reports: who may reach the transfer page, the check before a
// run, a load beyond what is free refused in the run's one summary, a transfer whose load fails
// leaving the asset with its custodian, and the two reports of a transfer written by one call.

#include "database/admin/AdminDatabase.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "database/engine/Function.h"
#include "inventory/assets/FrmCarScar.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDlgVerb.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "testing/ScriptedResponder.h"

#include <QComboBox>
#include <QGroupBox>
#include <QStackedWidget>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Counts the calls of one stored function while it lives; the function is put back afterwards.
class CallCounter {
public:
    // Registers a wrapper under the function's own name that counts and then passes the call on to
    // the saved implementation, so callers get the same results as before. The function must
    // already be registered.
    CallCounter(const char* package, const char* name)
    {
        const db::StoredFunction* fn = db::FindFunction(QString::fromUtf8(package), QString::fromUtf8(name));
        // A full copy is taken before the replacement, because both the wrapper and the destructor
        // need the original implementation afterwards.
        m_saved = *fn;
        // The wrapper holds a pointer to this object, so the counter must stay where it is and
        // must put the original back before it goes.
        db::ReplaceFunction(m_saved.package, m_saved.name, m_saved.params, [this](db::CallContext& c) {
            ++count;
            return m_saved.impl(c);
        });
    }
    ~CallCounter() { db::ReplaceFunction(m_saved.package, m_saved.name, m_saved.params, m_saved.impl); }
    int count = 0;

private:
    db::StoredFunction m_saved;
};

// Gives each custody test three parties, of which the first two are custodians and the third is
// not, with the custodian filter option absent. The tests fill in the wizard's panels, call Esegui
// and then read PICONSEGNATARI, where a row without DTAFINE is a holding still in force.
class FrmCarScarTest : public corvan::inventory::testing::InventoryHost {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base one of the same name, so the base set-up has to be
        // called explicitly.
        InventoryHost::SetUpTestSuite();
        // the users' links to their custodians, and the real estate
        db::RegisterAdminDatabase();
        db::RegisterRealEstateDatabase();
    }
    void SetUp() override
    {
        InventoryHost::SetUp();
        exec(S("DELETE FROM PICONSEGNVERB"), {});
        QSqlQuery q(body->connection());
        // The ordering makes the same three parties come up on each run over the same data.
        ASSERT_TRUE(q.exec(S("SELECT IDCREDDEB FROM CFANAGRCREDDEB ORDER BY IDCREDDEB")));
        while (q.next() && parties.size() < 3)
            parties << q.value(0).toString();
        // The flag is written for every party, not just the two chosen, so parties[2] is certain
        // not to be a custodian whatever the data said before.
        exec(S("UPDATE CFANAGRCREDDEB SET FLCONSEGNAT = CASE WHEN IDCREDDEB IN (?, ?) THEN 'S' ELSE 'N' END"),
            { parties[0].toLongLong(), parties[1].toLongLong() });
        option(nullptr);
    }
    // Null removes the option altogether, which is a different case from "N". The old row is
    // deleted before the insert, so there is never more than one.
    void option(const char* value)
    {
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLFILTROCONSEGNBM'"), {});
        if (value)
            insert(S("CFOPZIONI"), { { S("DESOPZIONE"), S("FlFiltroConsegnBM") }, { S("OPZIONE"), S(value) } });
    }
    // The work page of `mode` with the movable asset `asset` ticked.
    void enter(TFormCarScar& form, int mode, const QString& tick)
    {
        form.SetMode(mode);
        form.Avanti();
        // A refused Avanti stays on TS1. The assertion ends only this helper, not the test that
        // called it.
        ASSERT_NE(form.CurrentPage(), form.TS1);
        form.SetKind(0);
        // What the key stands for depends on the mode: the asset itself for a load (0), but its
        // PICONSEGNATARI row for an unload (1) or a transfer (2). An empty key leaves the ticking
        // to the test.
        if (!tick.isEmpty())
            form.Tick(tick);
    }
    QString heldBy(const QString& asset)
    {
        // With no open holding the result is empty, which is how a test sees that an asset is with
        // nobody.
        return value(S("SELECT IDCREDDEB FROM PICONSEGNATARI WHERE IDBENEMOBILE = ? AND DTAFINE IS NULL"), { asset.toLongLong() });
    }
    QStringList parties;
};

TEST_F(FrmCarScarTest, TheTransferPageIsForThoseWithTheRightWhenTheOptionAsksForIt)
{
    // Both strings are 18 characters long (5 + 12 + 1), so the last one is right 18. The first
    // grants everything but that, and the second refuses rights 6 to 17, so only position 18 can
    // decide the outcome.
    const QString without = S("11111") + QString(12, QLatin1Char('1')) + S("0");
    const QString with = S("11111") + QString(12, QLatin1Char('0')) + S("1");
    // (option, rights, reaches the transfer page)
    const struct {
        const char* name;
        const char* option;
        QString rights;
        bool reaches;
    } cases[] = {
        { "no option", nullptr, without, true },
        { "option off", "N", without, true },
        { "option on, right 18 missing", "S", without, false },
        { "option on, rights too short", "S", S("11111"), false },
        { "option on, right 18 granted", "S", with, true },
    };
    corvan::testing::ScriptedResponder responder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        option(c.option);
        // Cleared for each case, so that the count below is that case's own number of messages.
        responder.clear();
        TFormCarScar form(c.rights);
        form.SetMode(2);
        form.Avanti();
        EXPECT_EQ(form.CurrentPage() == form.TS3.page, c.reaches);
        EXPECT_EQ(form.CurrentPage() == form.TS1, !c.reaches);
        if (c.reaches) {
            EXPECT_EQ(responder.count(), 0);
        } else {
            ASSERT_EQ(responder.count(), 1);
            EXPECT_EQ(responder.last().text, S("Utente non abilitato ad effettuare l'operazione richiesta"));
        }
        // whoever the user, the option restricts the custodians to his own links
        EXPECT_EQ(form.OwnCustodiansOnly(), c.option && *c.option == 'S');
    }
}

TEST_F(FrmCarScarTest, ARunChecksItsDataAndALoadBeyondWhatIsFreeIsNamedInTheSummary)
{
    // Quantities of 3 and 8 are chosen around the load of 5 used further down, which is too much
    // for the first and fits the second.
    const QString small = savedAsset(1, 3), large = savedAsset(2, 8);
    corvan::testing::ScriptedResponder responder;
    TFormCarScar form(S("11111"));
    enter(form, 0, QString());
    const QString full = S("Dati obbligatori non inseriti o errati. Bisogna specificare la data, almeno uno tra Consegnatario e Centro di Costo e "
                           "selezionare almeno un Bene.");
    // (custodian, start date, ticked): each missing part alone is refused before any call
    const struct {
        const char* name;
        QString custodian;
        const char* start;
        bool tick;
    } missing[] = {
        { "nothing ticked", parties[0], "01/03/2026", false },
        { "no custodian nor centre", QString(), "01/03/2026", true },
        { "no start date", parties[0], "", true },
    };
    for (const auto& c : missing) {
        SCOPED_TRACE(c.name);
        responder.clear();
        // Drops the tick left by the case before, so that "nothing ticked" and the other cases
        // start from an empty selection.
        form.AnnullaSelezione();
        if (c.tick)
            form.Tick(small);
        form.PnlCarico.EdtCons->SetText(c.custodian);
        form.PnlCarico.EdtDtaInizio->SetText(S(c.start));
        EXPECT_FALSE(form.Esegui(false));
        ASSERT_EQ(responder.count(), 1);
        EXPECT_EQ(responder.last().text, full);
    }
    // None of the refused runs wrote a holding, so the rows found later come from the run below.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PICONSEGNATARI")), S("0"));

    responder.clear();
    form.Tick(small);
    form.Tick(large);
    form.PnlCarico.EdtCons->SetText(parties[0]);
    form.PnlCarico.EdtDtaInizio->SetText(S("01/03/2026"));
    form.PnlCarico.EdtQta->SetText(S("5"));
    // True means that the run took place, not that every asset went through; failures of single
    // assets are found in the summary.
    ASSERT_TRUE(form.Esegui(false));
    // one box: the large asset loaded, the small one refused with its reason
    ASSERT_EQ(responder.count(), 1);
    // The refused asset is ticked first and the other is still loaded, so one failure neither
    // stops the run nor undoes the rest. The "1:" in front of the reason is the refused asset's
    // inventory number.
    EXPECT_TRUE(form.LastSummary().startsWith(S("Beni elaborati: 1 su 2.\nNon eseguita per:\n1: Il bene "))) << form.LastSummary().toStdString();
    EXPECT_EQ(heldBy(small), QString());
    EXPECT_EQ(heldBy(large), parties[0]);
    EXPECT_EQ(value(S("SELECT QUANTITA FROM PICONSEGNATARI WHERE IDBENEMOBILE = ?"), { large.toLongLong() }), S("5"));
    // The run clears the whole selection, including the asset it refused.
    EXPECT_TRUE(form.Ticked().isEmpty());
}

TEST_F(FrmCarScarTest, ATransferWhoseLoadFailsLeavesTheAssetWithItsCustodianAndUnlocked)
{
    const QString asset = savedAsset(3, 2);
    // The starting custody is written straight through the stored function, so the wizard is used
    // for the transfer only. The new row's key comes back at position 16, that of the "?".
    const db::CallResult loaded = inv("fnPIConsegnatariCarico", { QString(), QString(), QString(), QString(), asset, S("N"), QString(), parties[0],
                                                                      S("0"), S("2"), S("01/02/2026"), QString(), QString(), QString(), QString(),
                                                                      body->sessionText(), S("?") });
    ASSERT_EQ(loaded.result, 1) << loaded.errDiag.toStdString();
    const QString row = loaded.values.value(16);
    corvan::testing::ScriptedResponder responder;
    TFormCarScar form(S("11111"));
    enter(form, 2, row);
    form.PnlScaricoC.EdtCons->SetText(parties[0]);
    form.PnlScaricoC.EdtQta->SetText(S("2"));
    form.PnlCaricoC.EdtQta->SetText(S("2"));
    // (target, moved): a party that is not a custodian is refused, and the unload with it
    for (auto [target, moved] : { std::pair { 2, false }, { 1, true } }) {
        SCOPED_TRACE(target);
        // The tick and the panel fields are set again in each round, so neither round relies on
        // what an earlier run left in the form.
        form.Tick(row);
        form.PnlCaricoC.EdtCons->SetText(parties[target]);
        form.PnlCaricoC.EdtDtaInizio->SetText(S("01/07/2026"));
        form.PnlScaricoC.EdtCons->SetText(parties[0]);
        form.PnlScaricoC.EdtQta->SetText(S("2"));
        form.PnlCaricoC.EdtQta->SetText(S("2"));
        ASSERT_TRUE(form.Esegui(false));
        EXPECT_EQ(heldBy(asset), parties[moved ? 1 : 0]);
        // Checked after both rounds: the locks must be gone whether the transfer was carried out
        // or undone.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PICONSEGNATARI'")), S("0"));
        if (!moved)
            EXPECT_NE(form.LastSummary().indexOf(S("non è un consegnatario")), -1) << form.LastSummary().toStdString();
    }

    // back to the first custodian with reports: one call writes both, each row is linked to its own
    const QString back = value(S("SELECT IDCONSEGN FROM PICONSEGNATARI WHERE IDBENEMOBILE = ? AND DTAFINE IS NULL"), { asset.toLongLong() });
    // Installed only now, after the transfers without reports, so that it counts this run alone.
    CallCounter both("PkInventarioBis", "fnPIVerbaliCarScar");
    // The driver fills in the reports dialog in place of the user, with number 21 for the load and
    // 22 for the unload. SetDriver hands back the previous driver, which is put back after the
    // run.
    const auto driver = TFormDlgVerb::SetDriver([](TFormDlgVerb& d) {
        for (auto [g, number] : { std::pair { &d.Carico, "21" }, { &d.Scarico, "22" } }) {
            g->EdtVerb->SetText(S("1"));
            g->EdtNum->SetText(S(number));
        }
        return d.Conferma() ? QDialog::Accepted : QDialog::Rejected;
    });
    form.Tick(back);
    form.PnlCaricoC.EdtCons->SetText(parties[0]);
    form.PnlCaricoC.EdtDtaInizio->SetText(S("01/10/2026"));
    form.PnlScaricoC.EdtCons->SetText(parties[1]);
    // The old holding ends on 30 September and the new one begins on 1 October, so the two do not
    // overlap.
    form.PnlScaricoC.EdtDtaFine->SetText(S("30/09/2026"));
    form.PnlScaricoC.EdtQta->SetText(S("2"));
    form.PnlCaricoC.EdtQta->SetText(S("2"));
    ASSERT_TRUE(form.Esegui(true));
    TFormDlgVerb::SetDriver(driver);
    EXPECT_EQ(both.count, 1);
    EXPECT_EQ(heldBy(asset), parties[0]);
    // Finds the report number linked to one holding of the asset. The condition is pasted into the
    // statement and picks the holding: the open one is the new load, and the one with key `back`
    // is the unload.
    const auto reportOf = [&](const char* condition) {
        return value(S("SELECT v.NUMVERBALE FROM PICONSEGNVERB cv JOIN PIVERBALI v ON v.IDVERBALE = cv.IDVERBALE JOIN PICONSEGNATARI k ON "
                       "k.IDCONSEGN = cv.IDCONSEGN WHERE k.IDBENEMOBILE = ? AND %1").arg(S(condition)),
            { asset.toLongLong() });
    };
    EXPECT_EQ(reportOf("k.DTAFINE IS NULL"), S("21"));
    EXPECT_EQ(reportOf("k.IDCONSEGN = " + back.toLatin1()), S("22"));
    EXPECT_EQ(value(S("SELECT NUMVERBALE FROM PIVERBALI WHERE IDVERBALE = ?"), { TFormCarScar::LastLoadReport().toLongLong() }), S("21"));
}

TEST_F(FrmCarScarTest, TheReportsDialogAsksForKindAndDateAndWritesATransfersTwoReportsInOneCall)
{
    // An existing report of kind 1 with number 1 in 2026; the number proposed further down builds
    // on it.
    insert(S("PIVERBALI"), { { S("IDVERBALE"), 9901 }, { S("NUMVERBALE"), 1 }, { S("DTAVERBALE"), S("2026-01-10") }, { S("IDTIPOVERBALE"), 1 } });
    TDMInventario inventario(&session);
    corvan::testing::ScriptedResponder responder;
    {
        TFormDlgVerb dialog(&inventario, 0);
        // The dialog is never shown, so isVisible would be false for both groups; isVisibleTo
        // tells whether each would appear along with the dialog.
        EXPECT_TRUE(dialog.Carico.box->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.Scarico.box->isVisibleTo(&dialog));
        dialog.Carico.EdtVerb->SetText(QString());
        dialog.ProponiNumero(true);
        ASSERT_EQ(responder.count(), 1);
        EXPECT_EQ(responder.last().text, S("Specificare data e tipo del verbale."));
        // the hidden unload group's kind and number count: 2 is taken there
        dialog.Carico.EdtVerb->SetText(S("1"));
        dialog.Carico.EdtData->SetText(S("05/03/2026"));
        dialog.Scarico.EdtVerb->SetText(S("1"));
        dialog.Scarico.EdtNum->SetText(S("2"));
        dialog.ProponiNumero(true);
        // Number 1 is already stored and 2 stands in the other group under the same kind, so the
        // next one free is 3.
        EXPECT_EQ(dialog.Carico.EdtNum->GetText(), S("3"));
    }
    CallCounter both("PkInventarioBis", "fnPIVerbaliCarScar");
    // Neither start value is a key, so the look-ups below succeed only if ShowForm has filled in
    // both.
    QString loadKey = S("x"), unloadKey = S("x");
    const auto driver = TFormDlgVerb::SetDriver([](TFormDlgVerb& d) {
        for (auto* g : { &d.Carico, &d.Scarico }) {
            g->EdtVerb->SetText(S("1"));
            g->EdtData->SetText(S("05/03/2026"));
        }
        // The two numbers differ, so load and unload keys returned the wrong way round would be
        // noticed.
        d.Carico.EdtNum->SetText(S("7"));
        d.Scarico.EdtNum->SetText(S("8"));
        return d.Conferma() ? QDialog::Accepted : QDialog::Rejected;
    });
    EXPECT_EQ(TFormDlgVerb::ShowForm(&inventario, 2, loadKey, unloadKey), QDialog::Accepted);
    TFormDlgVerb::SetDriver(driver);
    EXPECT_EQ(both.count, 1);
    EXPECT_EQ(value(S("SELECT NUMVERBALE FROM PIVERBALI WHERE IDVERBALE = ?"), { loadKey.toLongLong() }), S("7"));
    EXPECT_EQ(value(S("SELECT NUMVERBALE FROM PIVERBALI WHERE IDVERBALE = ?"), { unloadKey.toLongLong() }), S("8"));
}

TEST_F(FrmCarScarTest, RealEstateOfEachKindIsLoadedForAShareNoLargerThanWhatIsFreeAndCountsInTheAccount)
{
    // (wizard kind, table, key, name column, purchase column)
    const struct {
        // Names the table and columns of each kind, as they differ from one kind to the next. Kind
        // 0, the movable assets, is covered by the other tests.
        int kind;
        const char *table, *key, *name, *value;
    } kinds[] = {
        { 1, "PIFABBRICATI", "IDFABBRICATO", "DENOMINAZ", "IMPACQUCOSTR" },
        { 2, "PITERRENI", "IDTERRENO", "DENOMINAZ", "IMPACQUISTO" },
        { 3, "PIRETEVIARIA", "IDRETEVIARIA", "DESRETEVIARIA", "IMPACQUCOSTR" },
        { 4, "PIOPEREPUBBL", "IDOPERAPUBBL", "DENOMINAZ", "IMPACQUCOSTR" },
    };
    corvan::testing::ScriptedResponder responder;
    // One form serves all four kinds, so each pass has to go back with Indietro before it sets
    // another mode.
    TFormCarScar form(S("11111"));
    int number = 70;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.table);
        const qint64 key = 9500 + k.kind;
        insert(S(k.table), { { S(k.key), key }, { S("PROGRINVENT"), ++number }, { S("CODSTATO"), S("I") }, { S(k.name), S("Immobile %1").arg(number) },
                               { S(k.value), qint64(100000) } });
        form.SetMode(0);
        form.Avanti();
        form.SetKind(k.kind);
        form.PnlCarico.EdtCons->SetText(parties[0]);
        form.PnlCarico.EdtDtaInizio->SetText(S("01/03/2026"));
        // 60% and then 50% more: the second is beyond what is free
        for (const char* share : { "60", "50" }) {
            // On the second pass this also shows that a property with 60% assigned is still
            // offered, as 40% of it is free.
            ASSERT_TRUE(form.Current()->locate(S("ID"), key)) << share;
            form.Tick(QString::number(key));
            form.PnlCarico.EdtPerc->SetText(S(share));
            form.PnlCarico.EdtCons->SetText(parties[0]);
            // Both runs return true, the refused one too, so it is the sum of 60 below that proves
            // the second share was not written.
            ASSERT_TRUE(form.Esegui(false));
        }
        EXPECT_EQ(value(S("SELECT SUM(PERCAPPARTEN) FROM PICONSEGNATARI WHERE %1 = ?").arg(S(k.key)), { key }).toDouble(), 60.0);
        form.Indietro();
        // the assignment is listed for an unload, and the proposed 100% gives all of it back
        form.SetMode(1);
        form.Avanti();
        form.SetKind(k.kind);
        // No date condition is needed: the refused 50% left no row, so the property has just this
        // one.
        const QString row = value(S("SELECT IDCONSEGN FROM PICONSEGNATARI WHERE %1 = ?").arg(S(k.key)), { key });
        EXPECT_TRUE(form.Current()->locate(S("IDCONSEGN"), row));
        form.Tick(row);
        form.PnlScarico.EdtCons->SetText(parties[0]);
        // EdtPerc is left as proposed. Its 100% is taken of the holding, so the row is closed and
        // still reads 60.
        form.PnlScarico.EdtDtaFine->SetText(S("30/09/2026"));
        ASSERT_TRUE(form.Esegui(false));
        EXPECT_EQ(value(S("SELECT DTAFINE || ' ' || CAST(PERCAPPARTEN AS INTEGER) FROM PICONSEGNATARI WHERE IDCONSEGN = ?"), { row.toLongLong() }),
            S("2026-09-30 60"));
        form.Indietro();
    }
    // one asset a kind counts at 60% of its value: 600,00 loaded and unloaded each
    const db::CallResult r = call(S("pkInventStampe"), S("fnVwPRNContoConsegn"),
        { S("2026"), QString(), QString(), S("1"), S("S"), S("S"), S("S"), S("S"), S("N"), QString(), QString(), body->sessionText(), S("?") });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The call returns at position 12 the name to select from. Each property was bought for 100000
    // hundredths and 60% of that is 60000, so four of them make 240000. Loads of March and unloads
    // of September both fall within 2026.
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || SUM(VALCARICO) || ' ' || SUM(VALSCARICO) || ' ' || SUM(VALDIC) FROM %1").arg(r.values.value(12))),
        S("4 240000 240000 0"));
}

} // namespace
