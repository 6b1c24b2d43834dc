// The asset card dialogs over the kinds of asset: what each sends, the start a new period takes, the
// checks that keep a dialog open, and the release of the caller's lock on every close.

#include "core/admin/AdminSupport.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "database/admin/AdminDatabase.h"
#include "database/engine/Function.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/dialogs/FrmDlgAssic.h"
#include "inventory/assets/dialogs/FrmDlgBMLocalizzaz.h"
#include "inventory/assets/dialogs/FrmDlgBMProven.h"
#include "inventory/assets/dialogs/FrmDlgCessazBM.h"
#include "inventory/assets/dialogs/FrmDlgCons.h"
#include "inventory/assets/dialogs/FrmDlgContributi.h"
#include "inventory/assets/dialogs/FrmDlgLocaliz.h"
#include "inventory/assets/dialogs/FrmDlgManOrd.h"
#include "inventory/assets/dialogs/FrmDlgManStr.h"
#include "inventory/assets/dialogs/FrmDlgPianoAmm.h"
#include "inventory/assets/dialogs/FrmDlgVarBeni.h"
#include "inventory/assets/dialogs/tests/DriveCardDialog.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "testing/CaseName.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QSqlQuery>
#include <QSpinBox>

using namespace corvan;
using namespace corvan::inventory;
using namespace corvan::inventory::dialogs;

using corvan::inventory::testing::drive;

namespace {

// Fixture for the dialogs of the asset card. It puts a data module and a scripted message
// responder on top of the inventory host, and adds helpers that lock rows as one session or
// another, drive dialogs without a user and count what reached the tables.
class CardDialogsTest : public corvan::inventory::testing::InventoryHost {
protected:
    static void SetUpTestSuite()
    {
        InventoryHost::SetUpTestSuite();
        // the users' own lists of custodians
        db::RegisterAdminDatabase();
    }
    void SetUp() override
    {
        InventoryHost::SetUp();
        SetAdminStoredProc(&proc);
        dm = std::make_unique<TDMInventario>(&session);
        // Several tests compare the count of these tables with an absolute number or take the
        // highest key as their own row, so rows left from before have to go.
        for (const char* table : { "PICONTRIBUTI", "PIASSICURAZ" })
            exec(S("DELETE FROM %1").arg(S(table)), {});
        // The flag makes the host's party a custodian, as the custodian dialog's list expects.
        exec(S("UPDATE CFANAGRCREDDEB SET FLCONSEGNAT = 'S' WHERE IDCREDDEB = ?"), { subject.toLongLong() });
    }
    void TearDown() override
    {
        // The drivers are global and may hold references to locals of the test that set them, so
        // they are emptied before another dialog can run.
        TCardDialog::SetDriver({});
        table::SetLookUpDriver({});
        // One test switches to a restricted user's session; the host's own session is put back for
        // the tests after it.
        SetSessionCode(body->sessionText());
        // The data module was built on the host's session, so it is destroyed before the host
        // takes that session down.
        dm.reset();
        SetAdminStoredProc(nullptr);
        InventoryHost::TearDown();
    }
    // Table and condition become part of the SQL text, while the values are bound to its question
    // marks in order. Without a condition the whole table is counted.
    int count(const char* table, const char* where = "1 = 1", const QVariantList& v = {})
    {
        return value(S("SELECT COUNT(*) FROM %1 WHERE %2").arg(S(table), S(where)), v).toInt();
    }
    // The caller's part before "MODIFICA": the satellite query on the row, the row locked.
    void editRow(TCVOraQuery* q, const char* key, const QString& id, const char* entity)
    {
        // The refresh matters when the query was already open: rows the test has written since are
        // not in it until it is read again. The ASSERTs leave only this helper, so the calling
        // test goes on after a failure.
        if (!q->active())
            q->open();
        q->refresh();
        ASSERT_TRUE(q->locate(S(key), id.toLongLong()));
        const db::CallResult r = inv("fn" + QByteArray(entity) + "RLkDph", { id, body->sessionText(), q->fieldByName(S("TMSLOCK"))->asString(), S("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    db::CallResult inv(const QByteArray& fn, const QStringList& args) { return call(S("PkInventario"), QString::fromLatin1(fn), args); }
    // Tries to lock a row for the given session, with the stamp the row has in the database at
    // that moment. The result is 1 when granted and 0 when another session holds it. A granted
    // lock stays, so a test that goes on using the row must release it.
    db::CallResult lockAs(const QString& sessionCode, const char* entity, const char* table, const char* key, const QString& id)
    {
        const QString stamp = value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(S(table), S(key)), { id.toLongLong() });
        return inv("fn" + QByteArray(entity) + "RLkDph", { id, sessionCode, stamp, S("?") });
    }

    QString boxes() const
    {
        QStringList texts;
        for (const MsgRequest& b : responder.boxes())
            texts << b.text;
        return texts.join(S(" | "));
    }

    // Runs dialogs, nested ones too, each by the steps of its class; the outer dialog's result.
    int driveAll(const std::function<int()>& open, const std::function<void(TCardDialog&)>& steps)
    {
        // The driver keeps a reference to steps and stays installed after this function returns,
        // so it is valid only while open() runs. Steps must close the dialog themselves; the
        // result is read right after them.
        TCardDialog::SetDriver([&](TCardDialog& d) {
            steps(d);
            return d.result();
        });
        return open();
    }
    // Locations have their functions in this package, not in the one inv() calls, so their locks
    // are tried through this helper.
    db::CallResult base(const char* fn, const QStringList& args) { return call(S("pkInventTabBase"), S(fn), args); }
    // A street, a building with two rooms, and a location on each.
    void places()
    {
        // Referenced rows come first: the street names its toponym and hamlet, the rooms name
        // building 9761. Building 9762 stays without rooms, which lets a test change building and
        // see the room disappear.
        insert(S("PITOPONIMI"), { { S("IDTOPONIMO"), 9781 }, { S("DESTOPONIMO"), S("Via") } });
        insert(S("PIFRAZIONI"), { { S("IDFRAZIONE"), 9791 }, { S("DESFRAZIONE"), S("Centro") } });
        insert(S("PISTRADE"), { { S("IDSTRADA"), 9771 }, { S("IDTOPONIMO"), 9781 }, { S("DESSTRADA"), S("Roma") }, { S("IDFRAZIONE"), 9791 } });
        insert(S("PIEDIFICI"), { { S("IDEDIFICIO"), 9761 }, { S("DESEDIFICIO"), S("Municipio") } });
        insert(S("PIEDIFICI"), { { S("IDEDIFICIO"), 9762 }, { S("DESEDIFICIO"), S("Scuola") } });
        for (int room : { 1, 2 })
            insert(S("PILOCALI"), { { S("IDEDIFICIO"), 9761 }, { S("NUMLOCALE"), room }, { S("DESLOCALE"), S("Stanza %1").arg(room) } });
        // Location 9751 has only the street and 9752 only the building, both at number 5, so a
        // test can tell from the text shown which one a dialog has read.
        for (const auto& [key, street, building] : { std::tuple { 9751, QVariant(9771), QVariant() }, std::tuple { 9752, QVariant(), QVariant(9761) } })
            insert(S("PILOCALIZZAZ"), { { S("IDLOCALIZZAZ"), key }, { S("IDSTRADA"), street }, { S("IDEDIFICIO"), building }, { S("NUMCIVICO"), S("5") } });
        // Closed so that the next dialog to open the list reads the rows just inserted.
        dm->PILocalizzazioni->close();
    }
    // Writes a location period straight to the table, without the dialog's checks. Dates are in
    // ISO form, unlike the dd/MM/yyyy the dialogs show, and a null end leaves the period open.
    void period(qint64 id, const QString& asset, int location, const char* start, const QVariant& end)
    {
        insert(S("PIBENIMOBLOCALIZZ"), { { S("IDBENEMOBLOCAL"), id }, { S("IDBENEMOBILE"), asset.toLongLong() }, { S("IDLOCALIZZAZ"), location },
                                           { S("QUANTITA"), 1 }, { S("DTAINIZIO"), S(start) }, { S("DTAFINE"), end } });
    }

    // Answers the message boxes and records them, so that a test can count the boxes and read
    // their texts.
    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TDMInventario> dm;
};

// For a kind of asset, the column its key must land in and the share and quantity the row must
// hold. The share is text because it is compared with a value read back as text.
struct KindCase {
    int kind;
    const char* owner;
    const char* share;
    int quantity;
};

// Saves a custodian for each of five kinds and reads the row back. A movable asset is held by
// quantity, here 3 with share 0; the others by share, here 100 with quantity 0.
TEST_F(CardDialogsTest, ACustodianIsSentWithTheOwnerOfItsKindAndQuantityOrShare)
{
    const QString asset = savedAsset(1, 5);
    const KindCase cases[] = { { KindMovable, "IDBENEMOBILE", "0", 3 }, { KindBuilding, "IDFABBRICATO", "100", 0 },
        { KindLand, "IDTERRENO", "100", 0 }, { KindRoad, "IDRETEVIARIA", "100", 0 }, { KindPublicWork, "IDOPERAPUBBL", "100", 0 } };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Only the movable asset is created by this test; the others use a key made from the kind,
        // so the rows of two cases cannot be confused.
        const QString key = c.kind == KindMovable ? asset : QString::number(800 + c.kind);
        // a window for each way a custodian holds an asset; the other kinds differ from the building
        // by their owner argument only, sent as the window sends it
        if (c.kind != KindMovable && c.kind != KindBuilding) {
            const db::CallResult r = inv("fnPIConsegnatariIns", OwnerArguments(c.kind, key) + QStringList { S("N"), QString(), subject, S("100"), S("0"),
                S("01/03/2026"), QString(), QString(), QString(), body->sessionText(), S("?") });
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        } else {
            QString label;
            const int result = drive<TFormDlgCons>([&] { return TFormDlgCons::ShowForm(key, S("INSERIMENTO"), c.kind); },
                [&](TFormDlgCons& d) {
                    label = d.LbQtaPerc->text();
                    d.EdtCodCons->SetText(subject);
                    // The building gets the same 3 as the movable asset, yet its row is expected
                    // with share 100 and quantity 0.
                    d.EdtQta->setValue(3);
                    d.EdtDtaInizio->SetText(S("01/03/2026"));
                    d.Conferma();
                });
            EXPECT_EQ(result, mrOk) << boxes().toStdString();
            EXPECT_EQ(label, c.kind == KindMovable ? S("Quantità") : S("Perc. di App."));
        }
        const QString where = S("%1 = ?").arg(S(c.owner));
        // The cast drops the decimals, so that the value can be compared as the text 100 or 0.
        EXPECT_EQ(value(S("SELECT CAST(PERCAPPARTEN AS INTEGER) FROM PICONSEGNATARI WHERE ") + where, { key.toLongLong() }), S(c.share));
        EXPECT_EQ(value(S("SELECT QUANTITA FROM PICONSEGNATARI WHERE ") + where, { key.toLongLong() }).toInt(), c.quantity);
        // Exactly one row may have owner columns adding up to the key. If the dialog filled a
        // second owner column as well, the sum would differ and the count would be 0.
        EXPECT_EQ(count("PICONSEGNATARI", "COALESCE(IDFABBRICATO, 0) + COALESCE(IDTERRENO, 0) + COALESCE(IDOPERAPUBBL, 0) + "
                                          "COALESCE(IDRETEVIARIA, 0) + COALESCE(IDBENEMOBILE, 0) = ?", { key.toLongLong() }), 1);
    }
    // kind 2's contribution and the policies of kinds 0, 1 and 5 go the same way
    ASSERT_EQ(drive<TFormDlgContributi>([&] { return TFormDlgContributi::ShowForm(S("INSERIMENTO"), S("902"), KindLand); },
                  [&](TFormDlgContributi& d) {
                      d.EdtData->SetText(S("01/02/2026"));
                      // Amounts are typed in Italian notation and stored in cents: 1.500,00
                      // becomes 150000. The year is left blank and must arrive as null.
                      d.EdtImporto->SetText(S("1.500,00"));
                      d.Conferma();
                  }),
        mrOk);
    EXPECT_EQ(count("PICONTRIBUTI", "IDTERRENO = 902 AND IDBENEMOBILE IS NULL AND IMPORTO = 150000 AND ANNOINIAMMORT IS NULL"), 1);
    ASSERT_EQ(drive<TFormDlgAssic>([&] { return TFormDlgAssic::ShowForm(S("INSERIMENTO"), asset, KindMovable); },
                  [&](TFormDlgAssic& d) {
                      // The insurer is the only value typed, and the policy is still expected to
                      // be saved.
                      d.EdtEnte->SetText(subject);
                      d.Conferma();
                  }),
        mrOk) << boxes().toStdString();
    EXPECT_EQ(count("PIASSICURAZ", "IDBENEMOBILE = ? AND IDFABBRICATO IS NULL AND IDOPERAPUBBL IS NULL", { asset.toLongLong() }), 1);
    for (const auto& [kind, owner] : { std::pair { KindBuilding, "IDFABBRICATO" }, std::pair { KindPublicWork, "IDOPERAPUBBL" } }) {
        const QString key = QString::number(910 + kind);
        // The policy function has its own owner argument list, made by InsuranceOwnerArguments and
        // not by OwnerArguments; the wrong one would shift every argument after it.
        const db::CallResult r = inv("fnPIAssicurazIns", InsuranceOwnerArguments(kind, key) + QStringList { subject, QString(), QString(), QString(),
            S("01/03/2026"), QString(), QString(), body->sessionText(), S("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(count("PIASSICURAZ", (S(owner) + S(" = ? AND IDBENEMOBILE IS NULL")).toUtf8().constData(), { key.toLongLong() }), 1) << owner;
    }
}

TEST_F(CardDialogsTest, ANewPeriodStartsTheDayAfterTheLatestEndElseOnTheOriginDate)
{
    const QString asset = savedAsset(2, 1);
    // Opens the dialog for a new custodian, notes the start date it proposes and cancels, so
    // asking for the date writes no row.
    const auto start = [&] {
        QString shown;
        drive<TFormDlgCons>([&] { return TFormDlgCons::ShowForm(asset, S("INSERIMENTO"), KindMovable); },
            [&](TFormDlgCons& d) {
                shown = d.EdtDtaInizio->GetText();
                d.Annulla();
            });
        return shown;
    };
    EXPECT_EQ(start(), S("01/02/2026")) << "no rows: the origin date";
    // The ids come from the day of the end date: 30 gives 9030 and 31 gives 9031. Both periods
    // start on the same day, so only their ends can decide the proposal.
    for (const char* end : { "2010-06-30", "2010-12-31" })
        insert(S("PICONSEGNATARI"), { { S("IDCONSEGN"), qint64(QByteArray(end).right(2).toInt() + 9000) }, { S("IDBENEMOBILE"), asset.toLongLong() },
                                        { S("CODCDC"), S("C1") }, { S("DTAINIZIO"), S("2010-01-01") }, { S("DTAFINE"), S(end) },
                                        { S("PERCAPPARTEN"), 0 }, { S("QUANTITA"), 1 }, { S("FLSUBCONSEGN"), S("N") } });
    // The later end, 31/12/2010, plus one day also crosses into the next year.
    EXPECT_EQ(start(), S("01/01/2011"));
}

TEST_F(CardDialogsTest, ARefusedRowShowsItsMessageSendsNothingAndKeepsWhatWasTyped)
{
    const QString asset = savedAsset(3, 1);
    const int before = count("PICONSEGNATARI");
    drive<TFormDlgCons>([&] { return TFormDlgCons::ShowForm(asset, S("INSERIMENTO"), KindMovable); },
        [&](TFormDlgCons& d) {
            // The start date is already proposed, so this first refusal comes from the lack of
            // both custodian and cost centre.
            d.EdtNote->SetMLText(S("scritto"));
            EXPECT_FALSE(d.Conferma());
            // The reverse case: a custodian is given but the start is missing. The custodian must
            // still be in its field after the refusal.
            d.EdtDtaInizio->SetText(QString());
            d.EdtCodCons->SetText(subject);
            EXPECT_FALSE(d.Conferma());
            EXPECT_EQ(d.EdtCodCons->GetText(), subject);
            d.Annulla();
        });
    // Two refusals and two boxes: Annulla must not raise one of its own.
    ASSERT_EQ(responder.count(), 2);
    for (const MsgRequest& box : responder.boxes())
        EXPECT_TRUE(box.text.contains(S("Dati obbligatori non specificati o errati: specificare data inizio e almeno uno tra Consegnatario e Centro di Costo")))
            << box.text.toStdString();
    drive<TFormDlgContributi>([&] { return TFormDlgContributi::ShowForm(S("INSERIMENTO"), asset, KindMovable); },
        [&](TFormDlgContributi& d) {
            // A date without an amount is refused too, and the date stays as typed.
            d.EdtData->SetText(S("01/02/2026"));
            EXPECT_FALSE(d.Conferma());
            EXPECT_EQ(d.EdtData->GetText(), S("01/02/2026"));
            d.Annulla();
        });
    EXPECT_TRUE(responder.last().text.contains(S("Dati obbligatori non inseriti o errati: specificare la data e l'importo.")));
    EXPECT_EQ(count("PICONSEGNATARI"), before);
    EXPECT_EQ(count("PICONTRIBUTI"), 0);
}

TEST_F(CardDialogsTest, AnEditedRowIsHeldFromASecondSessionAndFreedByEveryClose)
{
    const QString asset = savedAsset(4, 2);
    ASSERT_EQ(drive<TFormDlgContributi>([&] { return TFormDlgContributi::ShowForm(S("INSERIMENTO"), asset, KindMovable); },
                  [&](TFormDlgContributi& d) {
                      d.EdtData->SetText(S("01/02/2026"));
                      d.EdtImporto->SetText(S("10,00"));
                      d.Conferma();
                  }),
        mrOk);
    // The table was emptied in SetUp, so the highest key is that of the row just saved.
    const QString id = value(S("SELECT MAX(IDCONTRIBUTO) FROM PICONTRIBUTI"));
    const QString second = QString::number(body->openSession());
    // Conferma, Annulla and the close box each leave the row free for another session
    const std::pair<const char*, std::function<void(TFormDlgContributi&)>> closes[] = {
        { "update", [](TFormDlgContributi& d) { d.EdtImporto->SetText(S("20,00")); d.Conferma(); } },
        { "Annulla", [](TFormDlgContributi& d) { d.Annulla(); } },
        { "close box", [](TFormDlgContributi& d) { d.reject(); } },
    };
    for (const auto& [what, close] : closes) {
        SCOPED_TRACE(what);
        // The lock has to be taken again in each round because the close of the round before
        // released it.
        editRow(dm->PIContributi, "IDCONTRIBUTO", id, "PIContributi");
        drive<TFormDlgContributi>([&] { return TFormDlgContributi::ShowForm(S("MODIFICA"), asset, KindMovable); },
            [&](TFormDlgContributi& d) {
                // Compared with the stored value and not a constant, because it changes between
                // rounds: 1000 cents in the first, 2000 afterwards.
                EXPECT_EQ(d.EdtImporto->GetAmount().cents(), value(S("SELECT IMPORTO FROM PICONTRIBUTI WHERE IDCONTRIBUTO = ?"), { id.toLongLong() }).toLongLong());
                const db::CallResult refused = lockAs(second, "PIContributi", "PICONTRIBUTI", "IDCONTRIBUTO", id);
                // While the dialog is open a second session gets 0 and a message naming the user
                // who holds the row.
                EXPECT_EQ(refused.result, 0);
                EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
                close(d);
            });
        ASSERT_EQ(lockAs(second, "PIContributi", "PICONTRIBUTI", "IDCONTRIBUTO", id).result, 1);
        // The lock just granted proved the row free; it is given back, or the next round could not
        // take it.
        ASSERT_EQ(inv("fnPIContributiRls", { id, second }).result, 1);
    }
    EXPECT_EQ(value(S("SELECT IMPORTO FROM PICONTRIBUTI WHERE IDCONTRIBUTO = ?"), { id.toLongLong() }).toLongLong(), 2000);
}

// An empty string leaves that field without a choice; kept tells whether the dialog must save the
// location or refuse it.
struct LocationCase {
    const char* what;
    const char* street;
    const char* building;
    const char* room;
    bool kept;
};

TEST_F(CardDialogsTest, ALocationNeedsAStreetOrABuildingAndAnotherBuildingDropsTheRoom)
{
    places();
    const LocationCase cases[] = { { "street only", "9771", "", "", true }, { "building and room", "", "9761", "2", true },
        { "neither", "", "", "", false } };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = count("PILOCALIZZAZ");
        QString key, town;
        const int result = drive<TFormDlgLocaliz>([&] { return TFormDlgLocaliz::ShowForm(QString(), S("INSERIMENTO"), key); },
            [&](TFormDlgLocaliz& d) {
                d.EdtIdStrada->SetText(S(c.street));
                town = d.LblStrada->text();
                // The building is set before the room because a change of building drops the
                // chosen room.
                d.CmBEdificio->SetLookupValue(S(c.building));
                d.CmBLocale->SetLookupValue(S(c.room));
                d.EdtScala->SetText(S("B"));
                // A refused dialog must be closed by the steps. The staircase typed before is
                // checked first, to show that the refusal did not clear the fields.
                if (!d.Conferma()) {
                    EXPECT_EQ(d.EdtScala->GetText(), S("B"));
                    d.Annulla();
                }
            });
        EXPECT_EQ(result, c.kept ? mrOk : mrCancel);
        EXPECT_EQ(town, *c.street ? S("Roma") : QString());
        EXPECT_EQ(count("PILOCALIZZAZ"), before + (c.kept ? 1 : 0));
        // An empty room converts to 0 and a null one is read as 0, so the same condition serves
        // the case with room 2 and the one with no room.
        if (c.kept)
            EXPECT_EQ(count("PILOCALIZZAZ", "IDLOCALIZZAZ = ? AND SCALA = 'B' AND COALESCE(NUMLOCALE, 0) = ?", { key.toLongLong(), QByteArray(c.room).toInt() }), 1)
                << key.toStdString();
        else
            EXPECT_TRUE(responder.last().text.contains(S("Bisogna specificare almeno la Strada o l'Edificio."))) << boxes().toStdString();
    }
    drive<TFormDlgLocaliz>([&] { QString key; return TFormDlgLocaliz::ShowForm(QString(), S("INSERIMENTO"), key); },
        [&](TFormDlgLocaliz& d) {
            d.CmBEdificio->SetLookupValue(S("9761"));
            d.CmBLocale->SetLookupValue(S("1"));
            ASSERT_EQ(d.CmBLocale->LookupValue(), S("1"));
            // Room 1 belongs to building 9761. With 9762 chosen it must go, or the location would
            // be saved with a room of another building.
            d.CmBEdificio->SetLookupValue(S("9762"));
            EXPECT_EQ(d.CmBLocale->LookupValue(), QString());
            d.Annulla();
        });
}

// Follows one location through a release that fails, a lock held by someone else, and a change
// while two periods use it. Each part starts with the location free again, so their order matters.
TEST_F(CardDialogsTest, TheLocationEditorHoldsItsLocationUntilItsReleaseSucceedsAndHandsBackASharedLocationsNewKey)
{
    places();
    const QString asset = savedAsset(5, 2);
    period(9741, asset, 9751, "2011-01-01", S("2011-06-30"));
    period(9742, asset, 9751, "2011-07-01", QVariant());
    const QString second = QString::number(body->openSession());
    // A function and not a fixed value, so that each lock attempt sends the stamp the row has at
    // that moment.
    const auto stamp = [&] { return value(S("SELECT TMSLOCK FROM PILOCALIZZAZ WHERE IDLOCALIZZAZ = 9751")); };

    // the release refused: no close lets the dialog go, and the location stays held
    db::StoredFunction& rls = const_cast<db::StoredFunction&>(*db::FindFunction(S("pkInventTabBase"), S("fnPILocalizzazRls")));
    // A copy is kept because the registered function itself is altered below; a failing release
    // left in the registry would break every later close of a location.
    const db::StoredFunction kept = rls;
    QString key = S("9751");
    drive<TFormDlgLocaliz>([&] { return TFormDlgLocaliz::ShowForm(QString(), S("MODIFICA"), key); },
        [&](TFormDlgLocaliz& d) {
            ASSERT_TRUE(d.Locked());
            EXPECT_EQ(d.EdtIdStrada->GetText(), S("9771"));
            EXPECT_EQ(d.EdtNCivico->GetText(), S("5"));
            // The editor locks the location itself when it opens, so another session is refused
            // even though this test took no lock.
            EXPECT_EQ(base("fnPILocalizzazRLkDph", { S("9751"), second, stamp(), S("?") }).result, 0);
            // From here the release fails. Neither Annulla nor the close box may end the dialog,
            // since closing would leave the location locked with nobody to free it.
            rls.impl = [](db::CallContext& c) { return c.fail(S("rilascio non riuscito")); };
            EXPECT_FALSE(d.Annulla());
            d.reject();
            EXPECT_EQ(d.result(), 0) << "still open";
            rls.impl = kept.impl;
            EXPECT_TRUE(d.Annulla());
        });
    // Put back once more outside the steps, so that the failing release cannot outlast this part.
    rls.impl = kept.impl;
    EXPECT_EQ(key, S("9751"));
    // held by the second session: the editor shows nothing, saves nothing and closes leaving that lock
    ASSERT_EQ(base("fnPILocalizzazRLkDph", { S("9751"), second, stamp(), S("?") }).result, 1);
    drive<TFormDlgLocaliz>([&] { return TFormDlgLocaliz::ShowForm(QString(), S("MODIFICA"), key); },
        [&](TFormDlgLocaliz& d) {
            EXPECT_FALSE(d.Locked());
            EXPECT_EQ(d.EdtIdStrada->GetText(), QString());
            EXPECT_FALSE(d.BtnConferma->isEnabled());
            EXPECT_TRUE(d.Annulla());
        });
    // One lock remains and it is the second session's: a dialog that never got the lock must not
    // release it on closing. It is freed next, so that the editor can lock the location.
    EXPECT_EQ(count("CFLOCKS", "TABELLA = 'PILOCALIZZAZ'"), 1);
    ASSERT_EQ(base("fnPILocalizzazRls", { S("9751"), second }).result, 1);

    // two periods share the location: the changed one is a new location, shown by the period dialog
    editRow(dm->PIBMLocalizzaz, "IDBENEMOBLOCAL", S("9742"), "PIBeniMobLocalizz");
    QString shownStreet, shownNumber;
    const int result = driveAll([&] { return TFormDlgBMLocalizzaz::ShowForm(S("MODIFICA"), asset); },
        [&](TCardDialog& d) {
            // The same steps run for both dialogs. The period dialog comes first; its
            // ModificaLocalizzazione opens the editor inside that call, so the steps are entered a
            // second time and tell the two apart by class.
            if (auto* editor = dynamic_cast<TFormDlgLocaliz*>(&d)) {
                editor->EdtNCivico->SetText(S("7"));
                editor->Conferma();
                return;
            }
            auto& p = dynamic_cast<TFormDlgBMLocalizzaz&>(d);
            EXPECT_EQ(p.EdtCodLoc->GetText(), S("9751"));
            EXPECT_TRUE(p.ModificaLocalizzazione()) << boxes().toStdString();
            shownStreet = p.EdtStrada->text();
            shownNumber = p.EdtNCivico->text();
            // The period is saved with the new key the editor handed back. Without this save it
            // would still point to 9751.
            p.Conferma();
        });
    ASSERT_EQ(result, mrOk) << boxes().toStdString();
    // The key is read from the period and not assumed, since it is given out when the changed
    // location is written as a new row.
    const QString fresh = value(S("SELECT IDLOCALIZZAZ FROM PIBENIMOBLOCALIZZ WHERE IDBENEMOBLOCAL = 9742"));
    EXPECT_NE(fresh, S("9751"));
    EXPECT_EQ(value(S("SELECT NUMCIVICO FROM PILOCALIZZAZ WHERE IDLOCALIZZAZ = ?"), { fresh.toLongLong() }), S("7"));
    EXPECT_EQ(value(S("SELECT NUMCIVICO FROM PILOCALIZZAZ WHERE IDLOCALIZZAZ = 9751")), S("5")) << "the other period keeps its place";
    EXPECT_EQ(shownStreet, S("Roma"));
    EXPECT_EQ(shownNumber, S("7"));
    EXPECT_EQ(count("CFLOCKS", "TABELLA = 'PILOCALIZZAZ'"), 0);
}

TEST_F(CardDialogsTest, APeriodStartsAfterTheLatestEndKeepsItsPlaceWhenNuovaIsCancelledAndShowsTheServersRefusal)
{
    places();
    const QString asset = savedAsset(6, 3);
    period(9743, asset, 9752, "2011-01-01", S("2011-06-30"));
    // Counted beforehand, since the table may already hold periods; the end of the test expects
    // exactly one more.
    const int periods = count("PIBENIMOBLOCALIZZ");
    QString start, afterCancel, building;
    const int result = driveAll([&] { return TFormDlgBMLocalizzaz::ShowForm(S("INSERIMENTO"), asset); },
        [&](TCardDialog& d) {
            if (auto* editor = dynamic_cast<TFormDlgLocaliz*>(&d)) {
                // Something is typed before cancelling, so the test would notice if an abandoned
                // location still reached the period.
                editor->EdtIdStrada->SetText(S("9771"));
                editor->Annulla();
                return;
            }
            auto& p = dynamic_cast<TFormDlgBMLocalizzaz&>(d);
            start = p.EdtDataInizio->GetText();
            // The first refusal comes with no location chosen yet; the period dialog must stay
            // open for the steps that follow.
            EXPECT_FALSE(p.Conferma());
            EXPECT_TRUE(responder.last().text.contains(S("Dati obbligatori non inseriti o errati."))) << boxes().toStdString();
            p.EdtCodLoc->SetText(S("9752"));
            building = p.EdtEdificio->text();
            EXPECT_FALSE(p.Nuova());
            afterCancel = p.EdtCodLoc->GetText();
            // a location that is gone: the server says so and the dialog stays as typed
            p.EdtCodLoc->SetText(S("9799"));
            // The quantity is typed before the refusal and not again afterwards, so the 2 found in
            // the saved row also proves that the refusal kept it.
            p.EdtQta->setValue(2);
            EXPECT_FALSE(p.Conferma());
            EXPECT_TRUE(responder.last().text.contains(S("La localizzazione 9799 non esiste."))) << boxes().toStdString();
            EXPECT_EQ(p.EdtQta->value(), 2);
            p.EdtCodLoc->SetText(S("9752"));
            p.Conferma();
        });
    // The earlier period ends on 30/06/2011, so the next one is proposed from the day after.
    EXPECT_EQ(start, S("01/07/2011"));
    EXPECT_EQ(building, S("Municipio"));
    EXPECT_EQ(afterCancel, S("9752"));
    ASSERT_EQ(result, mrOk) << boxes().toStdString();
    EXPECT_EQ(count("PIBENIMOBLOCALIZZ"), periods + 1);
    // The date was never typed: it is the proposed 01/07/2011, converted to the ISO form of the
    // table.
    EXPECT_EQ(count("PIBENIMOBLOCALIZZ", "IDBENEMOBILE = ? AND IDLOCALIZZAZ = 9752 AND QUANTITA = 2 AND DTAINIZIO = ?",
                  { asset.toLongLong(), S("2011-07-01") }), 1);
}

TEST_F(CardDialogsTest, AnOriginNeedsOneOfItsValuesAndALinkedInvoiceBringsItsSupplier)
{
    const QString asset = savedAsset(7, 1);
    const int before = count("PIBENIMOBPROVEN");
    // notes alone: refused without a word; a supplier alone is enough
    ASSERT_EQ(drive<TFormDlgBMProven>([&] { return TFormDlgBMProven::ShowForm(asset, S("INSERIMENTO")); },
                  [&](TFormDlgBMProven& d) {
                      d.NoteProv->SetMLText(S("dono"));
                      EXPECT_FALSE(d.Conferma());
                      // Unlike the other dialogs, this one refuses without a message box, so only
                      // the return value of Conferma tells.
                      EXPECT_EQ(responder.count(), 0);
                      d.EdtForn->SetText(subject);
                      d.Conferma();
                  }),
        mrOk) << boxes().toStdString();
    EXPECT_EQ(count("PIBENIMOBPROVEN", "IDBENEMOBILE = ? AND IDCREDDEB = ? AND IDFATT IS NULL", { asset.toLongLong(), subject.toLongLong() }), 1);

    // invoices and acts as linked records
    const QString modules = ModuliPresenti;
    // DMMain points to a local object here. It has to be cleared before the test ends, or later
    // code would use a pointer to a destroyed module.
    TDMMain main;
    DMMain = &main;
    // With this value of the module list the supplier is locked and the invoice and act
    // descriptions become read-only, because they come from linked records. The previous value is
    // saved and put back, as the list is global.
    ModuliPresenti = S("11 ");
    drive<TFormDlgBMProven>([&] { return TFormDlgBMProven::ShowForm(asset, S("INSERIMENTO")); },
        [&](TFormDlgBMProven& d) {
            EXPECT_FALSE(d.EdtForn->isEnabled());
            EXPECT_TRUE(d.EdtDesFat->isReadOnly());
            EXPECT_TRUE(d.EdtDesAttoProv->isReadOnly());
            // Setting the key is enough: the supplier and the description of the invoice must
            // follow without any other input.
            d.EdtIdFatt->SetText(S("9701"));
            EXPECT_EQ(d.CBForn->LookupValue(), subject);
            EXPECT_TRUE(d.EdtDesFat->GetMLText().contains(S("Fattura N° 7 del 15/03/2012"))) << d.EdtDesFat->GetMLText().toStdString();
            d.Conferma();
        });
    ModuliPresenti = modules;
    DMMain = nullptr;
    EXPECT_EQ(count("PIBENIMOBPROVEN", "IDBENEMOBILE = ? AND IDCREDDEB = ? AND IDFATT = 9701", { asset.toLongLong(), subject.toLongLong() }), 1);
    EXPECT_EQ(count("PIBENIMOBPROVEN"), before + 2);
}

TEST_F(CardDialogsTest, ARestrictedUserIsOfferedOwnCustodiansAnAdministratorAllAndTheRegistersListIsWholeAfterwards)
{
    const QString asset = savedAsset(9, 1);
    // Deleted before it is inserted, so that the option that filters custodians has exactly one
    // row, with the value S.
    exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'FLFILTROCONSEGNBM'"), {});
    insert(S("CFOPZIONI"), { { S("DESOPZIONE"), S("FLFILTROCONSEGNBM") }, { S("OPZIONE"), S("S") } });
    // A second custodian is needed: with only one, the restricted list and the full one would look
    // the same.
    const QString other = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE IDCREDDEB <> ?"), { subject.toLongLong() });
    exec(S("UPDATE CFANAGRCREDDEB SET FLCONSEGNAT = 'S' WHERE IDCREDDEB = ?"), { other.toLongLong() });
    exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
           "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"), {});
    const QString rossi = QString::number(body->openSession(S("ROSSI"), S("PC-ROSSI")));
    // This row ties the user to one party as custodian, and that party is the only one the user
    // may be offered.
    insert(S("CFUTENTIPERS"), { { S("IDUTENTEPERS"), 9801 }, { S("IDRUTENTE"), value(S("SELECT IDRUTENTE FROM CFUTENTI WHERE DESUTENTE = 'ROSSI'")).toLongLong() },
                                  { S("IDCREDDEB"), subject.toLongLong() }, { S("TIPOPERS"), S("CONSEGN") } });
    // Lists the keys in a dataset, sorted as text so that two lists can be compared whatever their
    // order. It leaves the dataset at its end.
    const auto ids = [](TDataSet* q) {
        QStringList out;
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName(S("IDCREDDEB"))->asString();
        out.sort();
        return out.join(S(" ")).toStdString();
    };
    QStringList custodians;
    QSqlQuery q(body->connection());
    ASSERT_TRUE(q.exec(S("SELECT IDCREDDEB FROM CFANAGRCREDDEB WHERE FLCONSEGNAT = 'S'")));
    while (q.next())
        custodians << q.value(0).toString();
    // Sorted as text like the result of ids(); a numeric order would not match for keys of
    // different lengths.
    custodians.sort();
    ASSERT_GE(custodians.size(), 2);
    // the register's list of every party, open before the dialog
    dm->CFCredDeb->open();
    // The dialog filters this same shared list, so its content is noted before any dialog opens
    // and compared again after each close.
    const std::string everyone = ids(dm->CFCredDeb);
    const struct {
        const char* who;
        QString session;
        bool restricted;
        QString offered;
    } cases[] = { { "a user", rossi, true, subject }, { "an administrator", body->sessionText(), false, custodians.join(S(" ")) } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        SetSessionCode(c.session);
        // Starts as the opposite of what is expected, so the case fails if the steps never run.
        bool restricted = !c.restricted;
        std::string offered;
        drive<TFormDlgCons>([&] { return TFormDlgCons::ShowForm(asset, S("INSERIMENTO"), KindMovable); },
            [&](TFormDlgCons& d) {
                restricted = d.Restricted();
                // Read while the dialog is open, since its close gives the shared list all its
                // parties back.
                offered = ids(dm->CFCredDeb);
                d.Annulla();
            });
        EXPECT_EQ(restricted, c.restricted);
        EXPECT_EQ(offered, c.offered.toStdString());
        EXPECT_EQ(ids(dm->CFCredDeb), everyone) << "the register's combo lists every party again";
    }
}

TEST_F(CardDialogsTest, ADeliveryReportIsLinkedToAnOpenCustodianAndUnlinkedAgain)
{
    const QString asset = savedAsset(10, 1);
    // The period has no end date, so the custodian still holds the asset.
    insert(S("PICONSEGNATARI"), { { S("IDCONSEGN"), 9031 }, { S("IDBENEMOBILE"), asset.toLongLong() }, { S("IDCREDDEB"), subject.toLongLong() },
                                    { S("DTAINIZIO"), S("2026-02-01") }, { S("PERCAPPARTEN"), 0 }, { S("QUANTITA"), 1 }, { S("FLSUBCONSEGN"), S("N") } });
    insert(S("PIVERBALI"), { { S("IDVERBALE"), 9032 }, { S("NUMVERBALE"), 4 }, { S("DTAVERBALE"), S("2026-02-01") }, { S("IDTIPOVERBALE"), 1 } });
    editRow(dm->PIConsegnatari, "IDCONSEGN", S("9031"), "PIConsegnatari");
    // Plays the user in the look-up: it moves to report 9032 and accepts, or rejects when the
    // report is not offered, which makes AggiungiVerbale fail.
    table::SetLookUpDriver([](table::TFrmLookUp& lookUp) {
        return lookUp.DataSet()->locate(S("IDVERBALE"), 9032) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    responder.push(corvan::BtnOk);
    QStringList shown;
    drive<TFormDlgCons>([&] { return TFormDlgCons::ShowForm(asset, S("MODIFICA"), KindMovable); },
        [&](TFormDlgCons& d) {
            EXPECT_TRUE(d.PnlVerb->isVisibleTo(&d));
            ASSERT_TRUE(d.AggiungiVerbale()) << boxes().toStdString();
            // The list of linked reports must be current as soon as each call returns: number 4
            // after linking, an empty field after unlinking, when no row is left.
            shown << table::Field(dm->PIConsegnVerb, "NUMVERBALE");
            EXPECT_EQ(count("PICONSEGNVERB", "IDCONSEGN = 9031 AND IDVERBALE = 9032"), 1);
            ASSERT_TRUE(d.EliminaVerbale()) << boxes().toStdString();
            shown << table::Field(dm->PIConsegnVerb, "NUMVERBALE");
            d.Annulla();
        });
    EXPECT_EQ(shown, (QStringList { S("4"), QString() }));
    EXPECT_EQ(count("PICONSEGNVERB", "IDCONSEGN = 9031"), 0);
    // Neither the custodian nor the link between the two may stay locked once the dialog is
    // closed.
    EXPECT_EQ(count("CFLOCKS", "TABELLA IN ('PICONSEGNATARI', 'PICONSEGNVERB')"), 0);
}

} // namespace

// The plan of the asset and that of its contributions share one dialog base, so the same steps run
// on both; only table, key, entity and package differ. While an instalment is booked its year and
// amount are disabled.
TEST_F(CardDialogsTest, ABookedInstalmentChangesOnlyItsFlagInEitherPlanAndEveryCloseFreesIt)
{
    const QString asset = savedAsset(4, 2);
    const QString second = QString::number(body->openSession());
    const struct {
        const char *table, *key, *entity, *package;
        TCVOraQuery* query;
        std::function<int(const QString&)> open;
    } plans[] = {
        { "PIPIANIAMMORT", "IDPIANOAMMORT", "PIPianiAmmort", "PkInventarioBis", dm->PIPianoAmmort,
            [&](const QString& mode) { return TFormDlgPianoAmm::ShowForm(mode, asset, KindMovable); } },
        { "PIPIANIAMMCONTR", "IDPIANOAMMCONTR", "PIPianiAmmContr", "PkInventario", dm->PIPianiAmmContr,
            [&](const QString& mode) { return TFormDlgPianoAmmContr::ShowForm(mode, asset, KindMovable); } },
    };
    for (const auto& p : plans) {
        SCOPED_TRACE(p.entity);
        ASSERT_EQ(drive<TFormDlgPianoAmmBase>([&] { return p.open(S("INSERIMENTO")); },
                      [&](TFormDlgPianoAmmBase& d) {
                          EXPECT_TRUE(d.EdtAnno->isEnabled());
                          d.EdtAnno->SetText(S("2026"));
                          d.EdtPercCA->SetText(S("20"));
                          d.EdtImpAmm->SetText(S("8,00"));
                          d.CBFlag->setChecked(true);
                          d.Conferma();
                      }),
            mrOk);
        // The table may hold other rows; the highest key is taken as the one just inserted.
        const QString id = value(S("SELECT MAX(%1) FROM %2").arg(S(p.key), S(p.table)));
        // Serves both sides: with the test's own session it prepares the change, with the second
        // one it checks that the row is free.
        const auto lockRow = [&](const QString& sessionCode) {
            const QString stamp = value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(S(p.table), S(p.key)), { id.toLongLong() });
            return call(S(p.package), S("fn%1RLkDph").arg(S(p.entity)), { id, sessionCode, stamp, S("?") });
        };
        // Removing the flag comes last, because the two rounds before it need the instalment still
        // booked to find its fields disabled.
        const std::pair<const char*, std::function<void(TFormDlgPianoAmmBase&)>> closes[] = {
            { "Annulla", [](TFormDlgPianoAmmBase& d) { d.Annulla(); } },
            { "close box", [](TFormDlgPianoAmmBase& d) { d.reject(); } },
            { "unbooked", [](TFormDlgPianoAmmBase& d) { d.CBFlag->setChecked(false); d.Conferma(); } },
        };
        for (const auto& [what, close] : closes) {
            SCOPED_TRACE(what);
            if (!p.query->active())
                p.query->open();
            p.query->refresh();
            ASSERT_TRUE(p.query->locate(S(p.key), id.toLongLong()));
            ASSERT_EQ(lockRow(body->sessionText()).result, 1);
            drive<TFormDlgPianoAmmBase>([&] { return p.open(S("MODIFICA")); }, [&](TFormDlgPianoAmmBase& d) {
                const bool booked = d.CBFlag->isChecked();
                EXPECT_EQ(d.EdtAnno->isEnabled(), !booked);
                EXPECT_EQ(d.EdtImpAmm->IsEnabled(), !booked);
                // 8,00 typed at the insertion is 800 cents, and it must be shown even when the
                // field is disabled.
                EXPECT_EQ(d.EdtImpAmm->GetAmount().cents(), 800);
                close(d);
            });
            ASSERT_EQ(lockRow(second).result, 1) << "free after the close";
            ASSERT_EQ(call(S(p.package), S("fn%1Rls").arg(S(p.entity)), { id, second }).result, 1);
        }
        // The last round confirmed with year and amount disabled. They still have to be sent, or
        // the update would blank them.
        EXPECT_EQ(value(S("SELECT FLCONTABIL FROM %1 WHERE %2 = ? AND ANNOAMMORT = 2026 AND IMPAMMORT = 800").arg(S(p.table), S(p.key)), { id.toLongLong() }),
            S("N")) << "unbooked with its year and amount unchanged";
    }
}

namespace {

// The works and value dialogs: a maintenance type and a variation type to name, an invoice to buy with.
class WorksDialogsTest : public CardDialogsTest {
protected:
    void SetUp() override
    {
        CardDialogsTest::SetUp();
        // Dependent rows go first: details before their ordinary maintenance, and variations
        // before the extraordinary maintenances they refer to.
        for (const char* table : { "PIDETTMANUTORD", "PIMANUTORD", "PIVARIAZBENI", "PIMANUTSTR", "PIBENIMOBCESSAZ" })
            exec(S("DELETE FROM %1").arg(S(table)), {});
        insert(S("PITIPIMANUT"), { { S("IDTIPOMANUT"), 9783 }, { S("DESTIPOMANUT"), S("Revisione") } });
        insert(S("PITIPIVARIAZ"), { { S("IDTIPOVARIAZ"), 9781 }, { S("DESTIPOVARIAZ"), S("Rivalutazione") } });
        // The invoice is for 50000 cents, shown as 500,00, an amount that differs from the others
        // used here, so its origin is clear when it turns up in a field.
        insert(S("CIFATTURE"), { { S("IDFATT"), 9702 }, { S("NUMFAT"), S("8") }, { S("DTAFAT"), S("2012-04-02") }, { S("ESER"), 2012 },
                                   { S("FLACQVEN"), S("A") }, { S("IDTIPDOC"), 1 }, { S("IMPFATT"), qint64(50000) }, { S("IDCREDDEB"), subject.toLongLong() } });
        // The asset has a quantity of 5, which the disposal test uses up as 2 and then 3.
        asset = savedAsset(1, 5);
        second = QString::number(body->openSession());
    }
    // The card's lock of the asset, which a disposal is written under.
    void lockAsset()
    {
        const QString stamp = value(S("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset.toLongLong() });
        ASSERT_EQ(inv("fnPIBeniMobiliRLkDph", { asset, body->sessionText(), stamp, S("?") }).result, 1);
    }
    QString asset, second;
};

// A way to open a dialog that must be refused, with the exact message expected and the table that
// must stay empty.
struct RefusalCase {
    const char* what;
    std::function<int()> open; // runs the dialog, whose steps end with Conferma then Annulla
    const char* message;
    const char* table;
};

TEST_F(WorksDialogsTest, AMissingMandatoryValueKeepsTheDialogOpenWithItsMessageAndWritesNothing)
{
    // Shared by the cases: a refused Conferma must leave the dialog open, so that Annulla can
    // still close it.
    const auto confirmThenLeave = [](TCardDialog& d) {
        EXPECT_FALSE(d.Conferma());
        EXPECT_TRUE(d.Annulla());
    };
    const RefusalCase cases[] = {
        { "variation with both amounts 0",
            [&] {
                return driveAll([&] { return TFormDlgVarBeni::ShowForm(S("INSERIMENTO"), asset, QString(), S("01/03/2026"), QString(), QString(), KindMovable); },
                    [&](TCardDialog& d) {
                        // Type and date are given, so the zero amounts are the only reason left
                        // for the refusal.
                        static_cast<TFormDlgVarBeni&>(d).EdtTipoVar->SetText(S("9781"));
                        confirmThenLeave(d);
                    });
            },
            "Dati obbligatori non inseriti o errati: specificare il tipo,la data e almeno uno degli importi.", "PIVARIAZBENI" },
        { "variation without type",
            [&] {
                return driveAll([&] { return TFormDlgVarBeni::ShowForm(S("INSERIMENTO"), asset, S("10,00"), S("01/03/2026"), QString(), QString(), KindMovable); },
                    confirmThenLeave);
            },
            "Dati obbligatori non inseriti o errati: specificare il tipo,la data e almeno uno degli importi.", "PIVARIAZBENI" },
        { "disposal without date",
            [&] {
                // A disposal needs the card's lock on the asset; with it in place, the refusal can
                // only come from the missing date.
                lockAsset();
                QString state, date;
                return driveAll([&] { return TFormDlgCessazBM::ShowForm(S("INSERIMENTO"), asset, state, date); }, confirmThenLeave);
            },
            "Dati obbligatori non inseriti o errati", "PIBENIMOBCESSAZ" },
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The boxes of the case before are dropped, so that exactly one is expected per case.
        responder.clear();
        responder.push(corvan::BtnOk);
        EXPECT_EQ(c.open(), mrCancel);
        ASSERT_EQ(responder.boxes().size(), 1u) << boxes().toStdString();
        EXPECT_EQ(responder.boxes().front().text, S(c.message));
        EXPECT_EQ(count(c.table), 0);
    }
}

TEST_F(WorksDialogsTest, AnOrdinaryMaintenanceStaysOpenInModificaAfterItsFirstSaveForItsDetailsAndFreesItsRowsOnClose)
{
    dm->PIManutOrd->open();
    responder.push(corvan::BtnOk);
    const int result = driveAll([&] { return TFormDlgManOrd::ShowForm(S("INSERIMENTO"), asset, S("9702"), KindMovable); }, [&](TCardDialog& dialog) {
        auto& d = static_cast<TFormDlgManOrd&>(dialog);
        EXPECT_FALSE(d.PnlDett->isVisibleTo(&d));
        EXPECT_FALSE(d.BtnDettagli->isEnabled());
        EXPECT_EQ(d.windowTitle(), S("Manutenzione Ordinaria - INSERIMENTO"));
        d.EdtTipoManut->SetText(S("9783"));
        d.RGUnita->SetValue(S("M"));
        d.EdtMisura->SetText(S("6"));
        // Conferma returns false here although the row was written: the value tells whether the
        // dialog closed, not whether the save succeeded.
        EXPECT_FALSE(d.Conferma()); // saved, and open for the details
        EXPECT_EQ(d.Mode(), S("MODIFICA"));
        EXPECT_EQ(d.windowTitle(), S("Manutenzione Ordinaria - MODIFICA"));
        EXPECT_TRUE(d.PnlDett->isVisibleTo(&d));
        EXPECT_TRUE(d.BtnDettagli->isEnabled() && d.BtnDettagli->isChecked());
        // Finding the row by the values typed also proves that the first save sent them.
        const QString works = value(S("SELECT IDMANUTORD FROM PIMANUTORD WHERE IDBENEMOBILE = ? AND UNITAPERIOD = 'M' AND MISURAPERIOD = 6"),
            { asset.toLongLong() });
        ASSERT_FALSE(works.isEmpty());
        // The dialog must hold the row it has just inserted, since the details are added under
        // that lock.
        EXPECT_EQ(lockAs(second, "PIManutOrd", "PIMANUTORD", "IDMANUTORD", works).result, 0);

        d.InserimentoDett();
        EXPECT_EQ(d.DetailMode(), S("INSERIMENTO"));
        // The dialog cannot be confirmed while a detail is being entered, so a half-typed detail
        // is not left behind.
        EXPECT_FALSE(d.BtnConferma->isEnabled());
        EXPECT_FALSE(d.BtnCanDett->isEnabled());
        EXPECT_EQ(d.Fattura.EdtIdFatt->GetText(), S("9702")); // the invoice it was opened from
        d.EdtEsec->SetText(subject);
        EXPECT_FALSE(d.ConfermaDett()); // no start of the works
        EXPECT_EQ(boxes(), S("Attenzione. Dati obbligatori non inseriti o errati"));
        d.EdtDataInizioL->SetText(S("10/04/2012"));
        d.EdtImpCosto->SetText(S("120,00"));
        EXPECT_TRUE(d.ConfermaDett());
        EXPECT_EQ(d.DetailMode(), S("RICERCA"));
        // 120,00 is stored as 12000 cents, and the invoice is the one the dialog was opened from,
        // never typed in the detail.
        EXPECT_EQ(count("PIDETTMANUTORD", "IDMANUTORD = ? AND IMPCOSTO = 12000 AND IDFATT = 9702", { works.toLongLong() }), 1);
        // a detail being changed is held, and "Annulla" of the dialog frees both rows
        EXPECT_TRUE(d.ModificaDett());
        EXPECT_TRUE(d.BtnCanDett->isEnabled());
        EXPECT_TRUE(d.AnnullaDett());
        // Changing the same detail again right after AnnullaDett works only if that had ended the
        // first change properly. The dialog is then left with the detail still open.
        EXPECT_TRUE(d.ModificaDett());
        EXPECT_TRUE(d.Annulla());
    });
    // left by "Annulla", but a maintenance was written: the register re-reads
    EXPECT_EQ(result, mrOk);
    const QString works = value(S("SELECT MAX(IDMANUTORD) FROM PIMANUTORD"));
    EXPECT_EQ(lockAs(second, "PIManutOrd", "PIMANUTORD", "IDMANUTORD", works).result, 1);
    const QString number = value(S("SELECT NUMDETTMANORD FROM PIDETTMANUTORD WHERE IDMANUTORD = ?"), { works.toLongLong() });
    // The detail's lock is separate from that of its maintenance and takes both keys, so it is
    // tried on its own.
    const QString stamp = value(S("SELECT TMSLOCK FROM PIDETTMANUTORD WHERE IDMANUTORD = ?"), { works.toLongLong() });
    EXPECT_EQ(inv("fnPIDettManutOrdRLkDph", { works, number, second, stamp, S("?") }).result, 1);
}

// Follows the way from a maintenance to the variation it causes: the maintenance is saved, its
// revaluation computed, and the variation opened with that amount, the start of the works and the
// maintenance's key.
TEST_F(WorksDialogsTest, AnExtraordinaryMaintenanceBecomesAVariationOfItsRevaluationFromTheStartOfItsWorks)
{
    dm->PIManuStr->open();
    ASSERT_EQ(drive<TFormDlgManStr>([&] { return TFormDlgManStr::ShowForm(S("INSERIMENTO"), asset, QString(), KindMovable); },
                  [&](TFormDlgManStr& d) {
                      d.EdtTipoManut->SetText(S("9783"));
                      d.EdtImpCosto->SetText(S("1.000,00"));
                      d.EdtPercRiv->SetText(S("25"));
                      d.EdtDataInizioL->SetText(S("15/03/2012"));
                      d.MNote->SetMLText(S("Motore nuovo"));
                      d.Fattura.EdtIdFatt->SetText(S("9702"));
                      d.Conferma();
                  }),
        mrOk) << boxes().toStdString();
    // the dialog re-read the list before it returned
    ASSERT_EQ(dm->PIManuStr->recordCount(), 1);
    const QString works = Field(dm->PIManuStr, "IDMANUTSTR");
    // Computed on the current row of the list, which has only this maintenance: 25 per cent of
    // 1.000,00 is 250,00.
    const QString amount = dm->CalcImportoRivalutazione();
    EXPECT_EQ(amount, S("250,00"));

    table::SetLookUpDriver([](table::TFrmLookUp&) { return int(QDialog::Rejected); });
    ASSERT_EQ(drive<TFormDlgVarBeni>([&] { return TFormDlgVarBeni::ShowForm(S("INSERIMENTO"), asset, amount, S("15/03/2012"), works, QString(), KindMovable); },
                  [&](TFormDlgVarBeni& d) {
                      EXPECT_EQ(d.EdtImporto->GetAmount().cents(), 25000);
                      // The handed-in amount fills only the value. The amount to depreciate
                      // follows it when a user finishes typing, which does not happen here.
                      EXPECT_EQ(d.EdtImpAmm->GetAmount().cents(), 0);
                      EXPECT_EQ(d.EdtData->GetText(), S("15/03/2012"));
                      EXPECT_EQ(d.EdtAnno->GetText(), S("2012"));
                      EXPECT_EQ(d.DBDesMS->text(), S("Revisione"));
                      // The memo's text can carry more after a U+2021 character, so only the part
                      // before the first one is compared.
                      EXPECT_EQ(d.MNoteVarBen->GetMLText().section(QChar(0x2021), 0, 0), S("Motore nuovo"));
                      // No invoice is handed to the dialog, so this one can only come from the
                      // maintenance.
                      EXPECT_EQ(d.Fattura.EdtIdFatt->GetText(), S("9702"));
                      EXPECT_EQ(d.Fattura.DBImpFatt->text(), S("500,00"));
                      // a look-up left without a choice keeps the amounts as typed
                      EXPECT_FALSE(d.ScegliFattura());
                      EXPECT_EQ(d.EdtImporto->GetAmount().cents(), 25000);
                      EXPECT_EQ(d.EdtImpAmm->GetAmount().cents(), 0);
                      d.EdtTipoVar->SetText(S("9781"));
                      // Different from the F a new variation starts with, so the stored A proves
                      // that the choice was sent.
                      d.RGFLTipoVar->SetValue(S("A"));
                      d.Conferma();
                  }),
        mrOk) << boxes().toStdString();
    EXPECT_EQ(count("PIVARIAZBENI", "IDBENEMOBILE = ? AND IDMANUTSTR = ? AND IMPVARVALORE = 25000 AND IMPVARAMMORT = 0 AND DTAVARIAZ = '2012-03-15' "
                                    "AND ANNOINIAMMORT = 2012 AND FLTIPOVARIAZ = 'A' AND IDFATT = 9702",
                  { asset.toLongLong(), works.toLongLong() }),
        1);

    // a chosen invoice sets both amounts; every close of a changed row frees it
    table::SetLookUpDriver([](table::TFrmLookUp& lookUp) {
        return lookUp.DataSet()->locate(S("IDFATT"), 9702) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    const QString variation = value(S("SELECT IDVARIAZBENE FROM PIVARIAZBENI"));
    dm->PIVariazBeni->open();
    ASSERT_TRUE(dm->PIVariazBeni->locate(S("IDVARIAZBENE"), variation.toLongLong()));
    // The variation's functions are in the other package, so lockAs, which calls PkInventario,
    // cannot be used for them.
    const auto lockVariation = [&](const QString& session) {
        return call(S("PkInventarioBis"), S("fnPIVariazBeniRLkDph"),
            { variation, session, value(S("SELECT TMSLOCK FROM PIVARIAZBENI WHERE IDVARIAZBENE = ?"), { variation.toLongLong() }), S("?") });
    };
    ASSERT_EQ(lockVariation(body->sessionText()).result, 1);
    // The caller's values are all empty, so whatever the dialog shows must come from the current
    // row of PIVariazBeni.
    drive<TFormDlgVarBeni>([&] { return TFormDlgVarBeni::ShowForm(S("MODIFICA"), asset, QString(), QString(), QString(), QString(), KindMovable); },
        [&](TFormDlgVarBeni& d) {
            EXPECT_EQ(d.RGFLTipoVar->GetValue(), S("A"));
            EXPECT_TRUE(d.ScegliFattura());
            // The row held 25000 and 0; choosing the invoice replaces both with its 50000. The
            // close box then leaves without saving, and the lock must still be released.
            EXPECT_EQ(d.EdtImporto->GetAmount().cents(), 50000);
            EXPECT_EQ(d.EdtImpAmm->GetAmount().cents(), 50000);
            d.reject();
        });
    EXPECT_EQ(lockVariation(second).result, 1);
    editRow(dm->PIManuStr, "IDMANUTSTR", works, "PIManutStr");
    drive<TFormDlgManStr>([&] { return TFormDlgManStr::ShowForm(S("MODIFICA"), asset, S("9701"), KindMovable); }, [&](TFormDlgManStr& d) {
        EXPECT_EQ(d.EdtPercRiv->GetText(), S("25,00"));
        EXPECT_EQ(d.Fattura.EdtIdFatt->GetText(), S("9702")); // its own invoice, not the one it was opened from
        d.reject();
    });
    EXPECT_EQ(lockAs(second, "PIManutStr", "PIMANUTSTR", "IDMANUTSTR", works).result, 1);
}

TEST_F(WorksDialogsTest, ADisposalOfPartOfTheQuantityLeavesTheRestInAndOfTheRestTakesTheAssetOut)
{
    // The asset's lock is taken once and has to last through all the dialogs of this test.
    lockAsset();
    struct Step {
        int quantity;
        const char* kind;
        const char* state;
    };
    // part of it out: the rest stays in the inventory
    for (const Step& s : { Step { 2, "F", "I" }, Step { 3, "F", "F" } }) {
        SCOPED_TRACE(s.quantity);
        QString state, date;
        const int result = driveAll([&] { return TFormDlgCessazBM::ShowForm(S("INSERIMENTO"), asset, state, date); }, [&](TCardDialog& dialog) {
            auto& d = static_cast<TFormDlgCessazBM&>(dialog);
            // A new disposal starts as A, so F has to be set explicitly.
            EXPECT_EQ(d.RGTipo->GetValue(), S("A"));
            d.EdtDataCess->SetText(S("30/06/2026"));
            d.EdtQta->setValue(s.quantity);
            d.RGTipo->SetValue(S(s.kind));
            d.EdtMotivo->SetText(S("1"));
            d.Conferma();
        });
        EXPECT_EQ(result, mrOk) << boxes().toStdString();
        // The dialog hands the new state and date back through its reference arguments; both must
        // agree with what the asset's row now holds.
        EXPECT_EQ(state, S(s.state));
        EXPECT_EQ(date, S("30/06/2026"));
        EXPECT_EQ(stateOf(asset), S(s.state));
    }
    // changed under the row's lock, which its end frees; the kind reloads by its value
    const QString first = value(S("SELECT MIN(IDBENEMOBCESSAZ) FROM PIBENIMOBCESSAZ"));
    editRow(dm->PIBeniMobCessaz, "IDBENEMOBCESSAZ", first, "PIBeniMobCessaz");
    QString state, date;
    drive<TFormDlgCessazBM>([&] { return TFormDlgCessazBM::ShowForm(S("MODIFICA"), asset, state, date); }, [&](TFormDlgCessazBM& d) {
        EXPECT_EQ(d.RGTipo->GetValue(), S("F"));
        EXPECT_EQ(d.EdtQta->value(), 2);
        d.RGTipo->SetValue(S("A"));
        EXPECT_TRUE(d.Conferma()) << boxes().toStdString();
    });
    // With nothing left in the inventory, changing the kind of the first disposal also changes the
    // asset's state, even though the second one is still F.
    EXPECT_EQ(state, S("A"));
    EXPECT_EQ(stateOf(asset), S("A"));
    EXPECT_EQ(lockAs(second, "PIBeniMobCessaz", "PIBENIMOBCESSAZ", "IDBENEMOBCESSAZ", first).result, 1);
}

} // namespace
