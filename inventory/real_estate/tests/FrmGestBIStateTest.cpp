// The real-estate card's state changes and its print: the disposal buttons of one table of states with
// their captions, a building disposed and brought back, an asset under construction passed into the
// inventory (its lock let go when the server refuses), a variation made from a maintenance, and the
// card of each kind in Italian and German to PDF.

#include "inventory/real_estate/FrmGestBIState.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "corvan_paths.h"
#include "database/engine/Function.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "inventory/assets/dialogs/FrmDlgVarBeni.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/real_estate/FrmGestBI.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Runs the real-estate card against the test host's server and reads the outcome from both sides,
// the widgets and the tables. Assets are written through the server's own functions by asset(),
// the card is opened by open() and put on one of them by show(), and message boxes take their
// answers from the scripted responder. The order matters: open() must come before show(), and an
// answer must be pushed before the press that asks for it.
class FrmGestBIStateTest : public corvan::inventory::testing::RealEstateHost {
protected:
    void SetUp() override
    {
        // The base goes first, since the inserts below work on the host it sets up.
        RealEstateHost::SetUp();
        insertBuildingTypeAndStreet();
        // Reason 901 is the one asset() writes for state F and the one the tests type into the
        // disposal's reason field.
        insert(S("PIMOTIVICESSAZ"), { { S("IDMOTIVOCESSAZ"), 901 }, { S("DESMOTIVOCESSAZ"), S("Vendita") } });
    }
    void TearDown() override
    {
        // The card is destroyed while the host it works on is still up; the base's teardown would
        // otherwise run with the form still alive.
        form.reset();
        RealEstateHost::TearDown();
    }
    void open(const char* rights = "11111")
    {
        form = std::make_unique<TFormGestBI>(S("Beni Immobili"), S("ADMIN"), S(rights));
        form->BtnViewAll->setChecked(true);
    }
    // An asset of the kind saved by the server with its number and state, the card on it.
    QString asset(RealEstateKind kind, int number, const char* state)
    {
        const RealEstateKindInfo& k = KindInfo(kind);
        // The call's values are indexed by argument position, inputs included: with the session at
        // 0 and the output at 1, value(1) is the new key.
        const QString key = call(S(k.package), S("fnPI%1Chiave").arg(S(k.stem)), { body->sessionText(), S("?") }).values.value(1);
        // The function's declaration gives the order of its arguments, so one map of named values
        // serves the kinds with their different parameter lists.
        const db::StoredFunction* fn = db::FindFunction(S(k.package), S("fnPI%1Upd").arg(S(k.stem)));
        // Both number columns get the same number, so the kind takes whichever its function
        // declares. Only F carries disposal data: number 11 in state F is saved as "Bene 11",
        // ceased on 30/06/2025 for reason 901, while X and the others go in with both fields
        // empty.
        const QHash<QString, QString> card { { S(k.key), key }, { S("PROGRINVENT"), QString::number(number) }, { S("PROGRREGISTROVIE"), QString::number(number) },
            { S("CODSTATO"), S(state) }, { S("IDTIPOBENE"), S("901") }, { S("DENOMINAZ"), S("Bene %1").arg(number) }, { S("IDSTRADA"), S("901") },
            { S("DTAPROVEN"), S("01/02/2020") }, { S("DTACESSAZ"), S(state) == QLatin1String("F") ? S("30/06/2025") : QString() },
            { S("IDMOTIVOCESSAZ"), S(state) == QLatin1String("F") ? S("901") : QString() }, { S("PERCPRIMOANNO"), S("100") } };
        QStringList args;
        // Outputs become "?", the session is filled by its parameter type, and the rest is looked
        // up by name. A parameter the map does not know is passed as an empty string.
        for (const db::Param& p : fn->params)
            args << (p.dir == db::ParamDir::Out ? S("?") : p.type == db::ParamType::Session ? body->sessionText() : card.value(p.name));
        const db::CallResult r = call(S(k.package), S("fnPI%1Upd").arg(S(k.stem)), args);
        // EXPECT rather than ASSERT, because a gtest ASSERT can only return from a void function
        // and this one returns the key.
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return key;
    }
    // Goes to the lists, picks the kind, finds the row and opens its card in mode "RICERCA". The
    // ASSERTs leave only this helper, so after a failed search the calling test still runs on.
    void show(RealEstateKind kind, const QString& key)
    {
        form->ImpostaModo(TFormGestBI::ModeViste);
        // The enum's value is used as the combo's index, so the combo's entries must stay in the
        // order of RealEstateKind.
        form->CBGestione->setCurrentIndex(int(kind));
        form->BtnViewAll->setChecked(true);
        ASSERT_TRUE(form->ListaCorrente()->locate(S(KindInfo(kind).key), key.toLongLong()));
        form->Ricerche();
        ASSERT_EQ(form->Mode(), TFormGestBI::ModeRicerca);
    }
    // The column's name is pasted into the statement and only the key is bound. It reads the
    // buildings' table alone; dates come back as 2025-06-30 and a column without a value as an
    // empty string.
    QString column(const char* name, const QString& key)
    {
        return value(S("SELECT %1 FROM PIFABBRICATI WHERE IDFABBRICATO = ?").arg(S(name)), { key.toLongLong() });
    }
    // The lock table holds the key as text, so it is bound as the string, not converted to a
    // number as in column().
    int locks(const QString& key) { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIFABBRICATI' AND CHIAVE = ?"), { key }).toInt(); }
    TGestBIStato& state() { return *form->Stato(); }
    // the state after a press, with the two captions it leaves
    void press(QPushButton* button, const char* state, const char* disposal, const char* waiting)
    {
        button->click();
        EXPECT_EQ(form->EdtCodStato->GetText(), S(state));
        EXPECT_EQ(form->Stato()->BtnCessazione->text(), S(disposal));
        EXPECT_EQ(form->Stato()->BtnAlien->text(), S(waiting));
    }

    // Hands out the pushed answers and remembers the boxes shown. count() is the number of boxes
    // since the last clear(), not of answers left, so an answer pushed and never asked for still
    // counts 0.
    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TFormGestBI> form;
};

TEST_F(FrmGestBIStateTest, EachStateGoesWhereTheDisposalButtonsTakeItAndNamesTheirCaptions)
{
    // The new state depends on the button and the present state alone, with no memory of the one
    // before. A P that is disposed becomes F, and undone becomes I, not P; only X leads back to C.
    // The undo flags are true just where a button would take back its own state: disposal from F
    // and X, waiting from A.
    const struct {
        const char *from, *disposal, *waiting;
        bool undoDisposal, undoWaiting;
        const char *disposalCaption, *waitingCaption;
    } cases[] = {
        { "P", "F", "A", false, false, "Imposta Cessazione", "Attesa Cessazione" },
        { "I", "F", "A", false, false, "Imposta Cessazione", "Attesa Cessazione" },
        { "D", "F", "A", false, false, "Imposta Cessazione", "Attesa Cessazione" },
        { "U", "F", "A", false, false, "Imposta Cessazione", "Attesa Cessazione" },
        { "C", "X", "A", false, false, "Imposta Cessazione", "Attesa Cessazione" },
        { "F", "I", "A", true, false, "Annulla Cessazione", "Attesa Cessazione" },
        { "A", "F", "I", false, true, "Imposta Cessazione", "Annulla Attesa Cessazione" },
        { "X", "C", "A", true, false, "Annulla Cessazione", "Attesa Cessazione" },
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const StateChange disposal = CambioStato(DisposalButton::Cessazione, S(c.from));
        const StateChange waiting = CambioStato(DisposalButton::AttesaCessazione, S(c.from));
        EXPECT_EQ(disposal.state, S(c.disposal));
        EXPECT_EQ(disposal.undo, c.undoDisposal);
        EXPECT_EQ(waiting.state, S(c.waiting));
        EXPECT_EQ(waiting.undo, c.undoWaiting);
        // The state is written into the field with no button pressed, so this proves that the
        // captions follow the field itself and are also right when a card is loaded in that state.
        form->EdtCodStato->SetText(S(c.from));
        EXPECT_EQ(state().BtnCessazione->text(), S(c.disposalCaption));
        EXPECT_EQ(state().BtnAlien->text(), S(c.waitingCaption));
    }
}

TEST_F(FrmGestBIStateTest, ABuildingIsDisposedWaitsAndComesBackAndItsEndDatesFollowTheQuestion)
{
    const QString key = asset(RealEstateKind::Buildings, 1, "I");
    // A custodian whose period has a start and no end: the row that the question at saving offers
    // to close.
    insert(S("PICONSEGNATARI"), { { S("IDCONSEGN"), 9901 }, { S("IDFABBRICATO"), key.toLongLong() }, { S("FLSUBCONSEGN"), S("N") },
                                    { S("PERCAPPARTEN"), 100 }, { S("QUANTITA"), 1 }, { S("IDCREDDEB"), subject.toLongLong() },
                                    { S("DTAINIZIO"), S("2021-01-01") } });
    open();
    show(RealEstateKind::Buildings, key);
    EXPECT_FALSE(state().BtnCessazione->isEnabled()) << "only while changing the card";
    form->BtnModifica->click();
    ASSERT_EQ(form->Mode(), TFormGestBI::ModeModifica);
    EXPECT_FALSE(form->EdtDataCess->isEnabled());
    EXPECT_TRUE(form->MNoteCess->isReadOnly());

    press(state().BtnCessazione, "F", "Annulla Cessazione", "Attesa Cessazione");
    EXPECT_TRUE(form->EdtDataCess->isEnabled());
    EXPECT_FALSE(form->MNoteCess->isReadOnly());
    // Three kinds of field are filled, a key, a date and a note, so that the emptying below is
    // seen on each.
    form->EdtMotCess->SetText(S("901"));
    form->EdtDataCess->SetText(S("30/06/2025"));
    form->MNoteCess->SetMLText(S("Venduto all'asta"));
    // waiting keeps what was typed; pressed again it takes the disposal back and empties it
    press(state().BtnAlien, "A", "Imposta Cessazione", "Annulla Attesa Cessazione");
    EXPECT_EQ(form->EdtMotCess->GetText(), S("901"));
    press(state().BtnAlien, "I", "Imposta Cessazione", "Attesa Cessazione");
    for (const QString& emptied : { form->EdtMotCess->GetText(), form->EdtDataCess->GetText(), form->MNoteCess->GetMLText(), form->EdtIdAttoCess->GetText() })
        EXPECT_TRUE(emptied.isEmpty()) << emptied.toStdString();
    // The fields are closed again as well as emptied: the date and the reason's combo by
    // disabling, the note by read-only.
    EXPECT_FALSE(form->EdtDataCess->isEnabled());
    EXPECT_FALSE(form->CmBMotCess->isEnabled());
    EXPECT_TRUE(form->MNoteCess->isReadOnly());

    // disposed and saved: the question, answered yes, closes the custodian's period on the date
    press(state().BtnCessazione, "F", "Annulla Cessazione", "Attesa Cessazione");
    // The undo above emptied the reason and the date, so they are typed again before saving.
    form->EdtMotCess->SetText(S("901"));
    form->EdtDataCess->SetText(S("30/06/2025"));
    // Cleared first, so that the count after saving is that of the boxes Conferma itself opened.
    responder.clear();
    responder.push(ResultYes);
    ASSERT_TRUE(form->Conferma());
    // ASSERT, because last() on the next line needs a box to have been shown.
    ASSERT_EQ(responder.count(), 1);
    EXPECT_TRUE(responder.last().text.startsWith(S("Impostare in automatico, con la Data Cessazione, la Data Fine in Consegnatario")));
    EXPECT_EQ(column("CODSTATO", key), S("F"));
    EXPECT_EQ(column("DTACESSAZ", key), S("2025-06-30"));
    // The end date comes from the card's disposal date, typed as 30/06/2025, and not from the day
    // of the test.
    EXPECT_EQ(value(S("SELECT DTAFINE FROM PICONSEGNATARI WHERE IDCONSEGN = 9901"), {}), S("2025-06-30"));
    EXPECT_EQ(state().BtnCessazione->text(), S("Annulla Cessazione"));
    // Entering the change took the lock on the building; a successful save must leave none behind.
    EXPECT_EQ(locks(key), 0);

    // brought back: in the inventory again with no disposal data; no question for a building kept
    form->BtnModifica->click();
    ASSERT_EQ(form->Mode(), TFormGestBI::ModeModifica);
    // The button now reads the saved state: from F the same press that disposed of the building
    // takes it back to I.
    press(state().BtnCessazione, "I", "Imposta Cessazione", "Attesa Cessazione");
    responder.clear();
    ASSERT_TRUE(form->Conferma());
    // No answer was pushed, and none may be needed: the question about end dates belongs to a
    // disposal.
    EXPECT_EQ(responder.count(), 0);
    EXPECT_EQ(column("CODSTATO", key), S("I"));
    // The columns are emptied in the table too, not only on the card, or the building would be in
    // the inventory with a disposal date.
    EXPECT_TRUE(column("DTACESSAZ", key).isEmpty());
    EXPECT_TRUE(column("IDMOTIVOCESSAZ", key).isEmpty());
}

TEST_F(FrmGestBIStateTest, AnImmobilisationCeasesAndComesBackOnItsCard)
{
    const QString key = asset(RealEstateKind::Buildings, 2, "C");
    open();
    show(RealEstateKind::Buildings, key);
    form->BtnModifica->click();
    // From C the disposal button gives X instead of F, and the undo returns to C instead of I, so
    // the asset does not slip into the inventory on the way back.
    press(state().BtnCessazione, "X", "Annulla Cessazione", "Attesa Cessazione");
    EXPECT_TRUE(form->EdtDataCess->isEnabled());
    form->EdtDataCess->SetText(S("31/12/2025"));
    press(state().BtnCessazione, "C", "Imposta Cessazione", "Attesa Cessazione");
    EXPECT_TRUE(form->EdtDataCess->GetText().isEmpty());
    // The date went with the undo and is not typed again, so the save below also shows that an X
    // is accepted with no disposal date.
    press(state().BtnCessazione, "X", "Annulla Cessazione", "Attesa Cessazione");
    ASSERT_TRUE(form->Conferma());
    EXPECT_EQ(column("CODSTATO", key), S("X"));
    EXPECT_EQ(locks(key), 0);
}

TEST_F(FrmGestBIStateTest, AnAssetUnderConstructionPassesIntoTheInventoryAndARefusalLetsItsLockGo)
{
    const QString key = asset(RealEstateKind::Buildings, 3, "C");
    open();
    show(RealEstateKind::Buildings, key);
    // isHidden tells whether the widget itself was hidden, which holds whether or not the card is
    // on the screen.
    EXPECT_TRUE(form->EdtProgrInvent->isHidden()) << "an asset under construction has no number yet";
    // The passage is offered on the card as it is read, without going into change mode first.
    ASSERT_TRUE(state().BtnBeneInv->isEnabled());
    // Annulla: nothing is asked of the server
    responder.push(ResultCancel);
    state().BtnBeneInv->click();
    EXPECT_EQ(column("CODSTATO", key), S("C"));
    EXPECT_EQ(locks(key), 0);

    // meanwhile another user ended the construction: the server refuses and the lock goes
    exec(S("UPDATE PIFABBRICATI SET CODSTATO = 'X' WHERE IDFABBRICATO = ?"), { key.toLongLong() });
    responder.clear();
    // Two answers in the order of the boxes: OK to the request to pass the asset, then OK to the
    // server's refusal.
    responder.push(ResultOk);
    responder.push(BtnOk);
    // Called directly rather than through the button, to read whether it succeeded.
    EXPECT_FALSE(state().BeneInInventario());
    ASSERT_EQ(responder.count(), 2);
    EXPECT_TRUE(responder.last().text.contains(S("non è in immobilizzazione"))) << responder.last().text.toStdString();
    // The refusal comes after the lock was asked for, so the failing path must release it, or the
    // building would stay closed to the other users.
    EXPECT_EQ(locks(key), 0);
    EXPECT_EQ(form->EdtCodStato->GetText(), S("C")) << "the card is not read again";

    // The state is put back as the card believes it to be, so the same call now succeeds with the
    // first answer alone.
    exec(S("UPDATE PIFABBRICATI SET CODSTATO = 'C' WHERE IDFABBRICATO = ?"), { key.toLongLong() });
    responder.clear();
    responder.push(ResultOk);
    EXPECT_TRUE(state().BeneInInventario());
    EXPECT_EQ(column("CODSTATO", key), S("I"));
    EXPECT_EQ(locks(key), 0) << "the server ended the lock";
    // After a success the card is up to date without a new search: caption, number and button
    // follow the new state.
    EXPECT_EQ(form->LbCodStato->text(), S("In Inventario"));
    EXPECT_FALSE(form->EdtProgrInvent->isHidden());
    EXPECT_FALSE(state().BtnBeneInv->isEnabled());
    form->CBGestione->setCurrentIndex(int(RealEstateKind::Land));
    EXPECT_TRUE(state().BtnBeneInv->isHidden()) << "land is never under construction";
}

TEST_F(FrmGestBIStateTest, AVariationIsMadeFromTheMaintenanceWithItsRevaluedCost)
{
    insert(S("PITIPIVARIAZ"), { { S("IDTIPOVARIAZ"), 9781 }, { S("DESTIPOVARIAZ"), S("Rivalutazione") } });
    insert(S("PITIPIMANUT"), { { S("IDTIPOMANUT"), 9783 }, { S("DESTIPOMANUT"), S("Restauro") } });
    // Amounts are stored in hundredths: a cost of 100000 is 1.000,00, and 10 per cent of it gives
    // the 100,00 proposed. With a rate of 0 there is nothing to work out, so the dialog proposes
    // 0,00 after one warning.
    const struct {
        const char* rate;
        const char* amount;
        int boxes;
    } cases[] = { { "10", "100,00", 0 }, { "0", "0,00", 1 } };
    // Serves as the asset's number and, once incremented, as the maintenance's key: the first
    // round uses 9790 and 9791, the second 9791 and 9792.
    int row = 9790;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const QString key = asset(RealEstateKind::Buildings, row, "I");
        insert(S("PIMANUTSTR"), { { S("IDMANUTSTR"), ++row }, { S("IDFABBRICATO"), key.toLongLong() }, { S("IDTIPOMANUT"), 9783 },
                                    { S("IMPCOSTO"), 100000 }, { S("PERCRIVALUT"), S(c.rate) }, { S("DTAINIZIOLAV"), S("2024-03-15") } });
        open();
        show(RealEstateKind::Buildings, key);
        ASSERT_TRUE(state().BtnVarMan->isEnabled());
        QString preset, presetDate, maintenance;
        // The driver stands in for the user while the dialog is open, and its return value is the
        // dialog's result. SetDriver gives back the previous driver, which is put back right after
        // the click because this one refers to the loop's locals.
        const auto restore = dialogs::TCardDialog::SetDriver([&](dialogs::TCardDialog& d) {
            auto& v = dynamic_cast<dialogs::TFormDlgVarBeni&>(d);
            // The proposed values are read before anything is typed, as the amount is overwritten
            // below.
            preset = v.EdtImporto->GetText();
            presetDate = v.EdtData->GetText();
            maintenance = v.EdtIdManStr->GetText();
            v.EdtTipoVar->SetText(S("9781"));
            // The same amount is entered in both rounds, so a rate of 0 warns but does not keep
            // the variation from being saved.
            v.EdtImporto->SetText(S("100,00"));
            v.RGFLTipoVar->SetValue(S("A"));
            v.Conferma();
            return d.result();
        });
        responder.clear();
        // Pushed in both rounds but used only in the second; the clear at the top of the round
        // drops the one left over.
        responder.push(BtnOk);
        state().BtnVarMan->click();
        dialogs::TCardDialog::SetDriver(restore);
        EXPECT_EQ(responder.count(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(responder.last().text,
                S("Non è stata specificata la percentuale di rivalutazione: non è possibile calcolare l'importo della variazione"));
        }
        EXPECT_EQ(preset, S(c.amount));
        // The date proposed is the start of the works, not today's.
        EXPECT_EQ(presetDate, S("15/03/2024"));
        EXPECT_EQ(maintenance, QString::number(row));
        // The variation must carry both keys, the building's and the maintenance's it was made
        // from.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIVARIAZBENI WHERE IDFABBRICATO = ? AND IDMANUTSTR = ?"), { key.toLongLong(), row }).toInt(), 1);
        EXPECT_EQ(form->Variazioni().query->recordCount(), 1) << "the variations' tab was read again";
        // Closed here, since open() builds the new card before the assignment destroys the old
        // one, and two would be alive at once.
        form.reset();
    }
}

TEST_F(FrmGestBIStateTest, TheCardOfEachKindPrintsInItsLanguageWithTheDisposalOnlyForAnAssetGoingOut)
{
    // Print options kept in a map, answered for language '0' only and with no value for the
    // others. The name asked for is put in capitals before the search, so the keys must be
    // inserted in capitals.
    struct Options : print::OptionSource {
        QHash<QString, QString> values;
        std::optional<QString> option(const QString& name, QChar language) const override
        {
            return language == QLatin1Char('0') && values.contains(name.toUpper()) ? std::optional<QString>(values.value(name.toUpper())) : std::nullopt;
        }
    } options;
    print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    // Only the address is handed over and the options live on this test's stack, so the pointer is
    // taken back at the end.
    print::SetPrintOptions(&options);
    std::shared_ptr<report::Document> shown;
    // Catches the finished document instead of letting it go to its usual output, so its text can
    // be read and exported.
    const auto previous = TGestBIStato::SetPrintOutput([&](const std::shared_ptr<report::Document>& d) { shown = d; });
    insert(S("PIACCESSORI"), { { S("IDACCESSORIO"), 903 }, { S("DESACCESSORIO"), S("Ascensore") } });
    // The names in the lists depend on the row's place: the number starts at 10 and goes up first,
    // so the first case is "Bene 11" and the second "Bene 12". The search minds capitals: the
    // road's "Cessata Immobilizzazione" does not count as the heading "CESSAZIONE", which an X
    // must not print.
    const struct {
        const char* what;
        RealEstateKind kind;
        const char* state;
        bool german;
        QStringList shows, hides;
    } cases[] = {
        { "a building sold", RealEstateKind::Buildings, "F", false,
            { S("SCHEDA FABBRICATO"), S("Bene 11"), S("Fuori Inventario"), S("CESSAZIONE"), S("Vendita"), S("ACCESSORI E SERVIZI"), S("PROPRIETA'"),
                S("UTENZE"), S("CTR-11"), S("CONCESSIONI"), S("731177"), S("VINCOLI"), S("Paesaggistico") },
            {} },
        { "land", RealEstateKind::Land, "I", false, { S("SCHEDA TERRENO"), S("Bene 12"), S("DATI CATASTO TERRENI") }, { S("CESSAZIONE"), S("ASSICURAZIONI") } },
        { "a road", RealEstateKind::Roads, "X", false, { S("SCHEDA RETE VIARIA"), S("Roma"), S("CARATTERISTICHE TECNICHE"), S("Cessata Immobilizzazione") },
            { S("CESSAZIONE"), S("LOCALIZZAZIONE"), S("ACCESSORI") } },
        { "a public work in German", RealEstateKind::PublicWorks, "I", true, { S("DATENBLATT ÖFFENTLICHES BAUWERK"), S("Im Inventar"), S("VERSICHERUNGEN") },
            { S("SCHEDA"), S("AUSSCHEIDUNG") } },
    };
    open();
    QTemporaryDir dir;
    int number = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString key = asset(c.kind, ++number, c.state);
        if (c.kind == RealEstateKind::Buildings) {
            // its utility, concession and constraint, as their dialogs save them
            const auto save = [&](const char* package, const char* fn, const QVariantHash& v) {
                QStringList args;
                for (const db::Param& p : db::FindFunction(S(package), S(fn))->params)
                    args << (p.dir == db::ParamDir::Out ? S("?") : p.type == db::ParamType::Session ? body->sessionText() : v.value(p.name).toString());
                const db::CallResult r = call(S(package), S(fn), args);
                EXPECT_EQ(r.result, 1) << fn << " " << r.errDiag.toStdString();
            };
            // The constraint's type must exist before the constraint that names it; its key is the
            // fourth argument, at position 3.
            const QString kind = call(S("PkInventTabBaseBis"), S("fnPITipiVincoloIns"), { S("G"), S("Paesaggistico"), body->sessionText(), S("?") }).values.value(3);
            save("PkInventarioBis", "fnPIUtenzeIns", { { S("IDFABBRICATO"), key }, { S("IDCREDDEB"), subject }, { S("CODCONTRATTO"), S("CTR-11") },
                                                          { S("DTAINIZIO"), S("01/01/2026") } });
            save("PkInventario", "fnPIConcessioniIns", { { S("IDFABBRICATO"), key }, { S("IDCREDDEB"), subject }, { S("FLATTIVAPASS"), S("A") },
                                                            { S("NUMCONTRATTO"), S("731177") }, { S("SCOPO"), S("G") }, { S("TIPO"), S("T") },
                                                            { S("DTAINIZIO"), S("01/01/2026") } });
            save("PkInventarioBis", "fnPIVincoliIns", { { S("IDFABBRICATO"), key }, { S("IDTIPOVINCOLO"), kind }, { S("DTAINIZIO"), S("01/01/2026") } });
        }
        options.values.insert(S("ORDCOLLANG"), S("0S1S"));
        // The language is chosen by the session's order alone. The empty string puts the Italian
        // cases back to the default, and the option above stays the same for the four.
        session.setMultiLangOrd(c.german ? S("0S1S----1") : QString());
        // The asset was written after the form opened, so the list is read again, or show() would
        // not find it.
        table::RefreshKeepingPosition(form->BeniImmob()->Lista(c.kind, 2));
        show(c.kind, key);
        // Emptied so that the document of the case before cannot pass for this one.
        shown.reset();
        ASSERT_TRUE(state().btnStampa->isEnabled());
        state().btnStampa->click();
        // When nothing was printed, the last box usually tells why, so its text goes into the
        // failure.
        ASSERT_TRUE(shown) << (responder.count() ? responder.last().text.toStdString() : std::string());
        const QString text = shown->plainText();
        for (const QString& s : c.shows)
            EXPECT_TRUE(text.contains(s)) << s.toStdString();
        for (const QString& s : c.hides)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
        // This character divides the languages inside a stored text; in the print it would mean
        // that a text went out whole instead of in one language.
        EXPECT_FALSE(text.contains(QChar(0x2021))) << "no separator of the languages";
        const QString pdf = dir.filePath(QStringLiteral("scheda-%1.pdf").arg(int(c.kind)));
        QString error;
        ASSERT_TRUE(report::exportPdf(*shown, pdf, &error)) << error.toStdString();
        // A low floor, only to tell a written PDF from an empty or broken-off file.
        EXPECT_GT(QFile(pdf).size(), 1000);
        // With the variable set to a folder, the first page of each card is kept there as an image
        // to look at; without it nothing is written outside the temporary folder.
        if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
            report::renderPageImage(*shown, 0, 60).save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("scheda-bi-%1.png").arg(int(c.kind))));
        // the list is whole again and on the asset printed
        EXPECT_FALSE(form->BeniImmob()->Lista(c.kind, 2)->filtered());
        EXPECT_EQ(table::Field(form->BeniImmob()->Lista(c.kind, 2), KindInfo(c.kind).key), key);
    }
    session.setMultiLangOrd(QString());
    // a view refused by the server prints nothing
    responder.clear();
    responder.push(BtnOk);
    shown.reset();
    // A number that none of the assets made above has, so the card asks the server for something
    // it cannot give.
    form->EdtNum->SetText(S("987654"));
    EXPECT_FALSE(state().StampaScheda());
    EXPECT_FALSE(shown);
    // The output, the options and the folder are set outside the fixture and would reach the tests
    // that follow.
    TGestBIStato::SetPrintOutput(previous);
    print::SetPrintOptions(nullptr);
    print::setProgramFolder({});
}

} // namespace
