// The real-estate register: a building entered, saved, changed under its lock and deleted; a new
// asset abandoned; a refused save that keeps the card; the kinds' own controls and trees; the search.

#include "inventory/real_estate/FrmGestBI.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/dialogs/FrmDlgManStr.h"
#include "inventory/assets/dialogs/FrmDlgPianoAmm.h"
#include "inventory/assets/dialogs/FrmDlgVarBeni.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/real_estate/FrmDlgCatasto.h"
#include "testing/ScriptedResponder.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Drives a real TFormGestBI against the database set up by the base class and checks two sides of
// each action: what the form shows, and what rows and locks SQL finds afterwards. A test usually
// prepares rows with building() or insert(), opens the form, scripts the answers to its message
// boxes in responder, then clicks its buttons or calls its methods. The modal dialogs, and the
// register when opened from an invoice, are run by static drivers, which a test installs and puts
// back. Rows written by SQL must be in place before the card opens, or be followed by a refresh of
// the query concerned.
class FrmGestBITest : public corvan::inventory::testing::RealEstateHost {
protected:
    void SetUp() override
    {
        RealEstateHost::SetUp();
        insertBuildingTypeAndStreet();
    }
    void TearDown() override
    {
        // The form goes before the base tears down. Left to the destructor of the fixture it would
        // outlive RealEstateHost::TearDown(), because members are destroyed after that call.
        form.reset();
        RealEstateHost::TearDown();
    }
    // A new form is built before the assignment destroys the former one, so two exist for a
    // moment. A test that wants the first one gone beforehand calls form.reset() itself.
    void open(const char* rights = "11111") { form = std::make_unique<TFormGestBI>(S("Beni Immobili"), S("ADMIN"), S(rights)); }
    // The register open on the card of the list's current building, every building listed.
    void openOnCard()
    {
        // The assertion at the end leaves just this helper when it fails, not the test that called
        // it. Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE, so that they stop too.
        open();
        form->BtnViewAll->setChecked(true);
        form->Ricerche();
        ASSERT_EQ(form->Mode(), TFormGestBI::ModeRicerca);
    }
    // The function name is built from the stem: "Fabbricati" gives fnPIFabbricatiUpd, called in
    // the given package.
    db::CallResult save(const char* stem, const char* package, const QStringList& args) { return call(S(package), S("fnPI%1Upd").arg(S(stem)), args); }
    // A building saved by the server with its number, name and state.
    QString building(int number, const QString& name, const char* state = "I")
    {
        // The key comes first, because asking for it creates the row that the update then
        // completes. It is the second returned value; value(1) yields an empty string instead of
        // failing when the list is shorter.
        const QString key = call(S("PkInventario"), S("fnPIFabbricatiChiave"), { body->sessionText(), S("?") }).values.value(1);
        // The update takes its 42 arguments by position, the same count the form's
        // ArgomentiSalvataggio() must give. Positions not set below stay null strings.
        QStringList v(42);
        v[0] = key;
        v[2] = QString::number(number);
        v[4] = S(state);
        v[5] = S("901");
        v[6] = name;
        v[12] = S("01/02/2020");
        // Just the state "X" gets a date here; for the default "I" the argument stays null.
        v[16] = S(state) == QLatin1String("X") ? S("01/01/2024") : QString();
        v[40] = body->sessionText();
        v[41] = S("?");
        // A refused save marks the test as failed but does not stop it: the key is returned all
        // the same, and the diagnostic text is printed with the failure.
        const db::CallResult r = save("Fabbricati", "PkInventario", v);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return key;
    }
    // Counts by the numeric key, so the result is 1 while the building exists and 0 once it is
    // gone.
    int rows(const QString& key) { return value(S("SELECT COUNT(*) FROM PIFABBRICATI WHERE IDFABBRICATO = ?"), { key.toLongLong() }).toInt(); }
    // CFLOCKS is shared by several tables, so a lock is found by table name and key together. The
    // key is compared as text here, not as a number as in rows().
    int locks(const QString& key) { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIFABBRICATI' AND CHIAVE = ?"), { key }).toInt(); }
    // Gives a building's card the type, name, number and date with which Conferma() goes through.
    // Passing an empty name makes the card incomplete on purpose.
    void fill(const QString& number, const QString& name)
    {
        form->CBTipoBene->SetLookupValue(S("901"));
        form->MDenom->SetMLText(name);
        form->EdtProgrInvent->SetText(number);
        form->EdtDataProv->SetText(S("01/03/2026"));
    }
    QStringList listed()
    {
        // Walks the current list from its first row and leaves the cursor at the end. The key
        // column comes from KindInfo, so the helper follows the kind shown. Sorting makes the
        // result independent of the list's own order, but it sorts text: expected keys must be
        // given in text order, where "10" precedes "9".
        QStringList out;
        TCVOraQuery* list = form->ListaCorrente();
        for (list->first(); !list->eof(); list->next())
            out << list->fieldByName(S(KindInfo(form->Kind()).key))->asString();
        out.sort();
        return out;
    }

    // Holds the answers for the message boxes and records the boxes raised. Where a step needs
    // both, clear() comes before push(), so that count() and last() speak of that step alone.
    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TFormGestBI> form;
};

// Follows one building through its whole life on a single form. After each step both the form's
// mode and the database are checked, since a lock left behind would not show on the card.
TEST_F(FrmGestBITest, ABuildingIsEnteredSavedChangedUnderItsLockAndDeleted)
{
    open();
    ASSERT_EQ(form->Mode(), TFormGestBI::ModeViste);
    form->BtnInserimento->click();
    ASSERT_EQ(form->Mode(), TFormGestBI::ModeInserimento);
    const QString key = form->EdtNum->GetText();
    // The row exists as soon as the insertion starts, before any save. This is why abandoning a
    // new asset has something to remove.
    ASSERT_EQ(rows(key), 1);
    EXPECT_EQ(form->LbCodStato->text(), S("In Inventario"));
    EXPECT_EQ(form->ArgomentiSalvataggio().size(), 42);
    EXPECT_TRUE(form->EdtImpTotAmm->isHidden()) << "no plan computed yet";
    fill(S("12"), S("Municipio"));
    // Emptied so that the save below also has to succeed without a value in this control.
    form->CBLAccesServ->clear();
    ASSERT_TRUE(form->Conferma());
    EXPECT_EQ(form->Mode(), TFormGestBI::ModeRicerca);
    EXPECT_EQ(locks(key), 0);
    EXPECT_EQ(value(S("SELECT DENOMINAZ FROM PIFABBRICATI WHERE IDFABBRICATO = ?"), { key.toLongLong() }), S("Municipio"));

    // under its lock the building is this session's: a second one is refused with the user's name
    form->BtnModifica->click();
    ASSERT_EQ(form->Mode(), TFormGestBI::ModeModifica);
    EXPECT_EQ(locks(key), 1);
    const QString second = QString::number(body->openSession());
    // The stamp is read just before the call, so it is current. The refusal can then come only
    // from the lock held by the form's session, not from an outdated stamp.
    const QString stamp = value(S("SELECT TMSLOCK FROM PIFABBRICATI WHERE IDFABBRICATO = ?"), { key.toLongLong() });
    const db::CallResult refused = call(S("PkInventario"), S("fnPIFabbricatiRLkDph"), { key, second, stamp, S("?") });
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
    // The apostrophe must reach the column unchanged, as the read after the save confirms.
    form->EdtMatricola->SetText(S("F-'01"));
    ASSERT_TRUE(form->Conferma());
    EXPECT_EQ(value(S("SELECT MATRICOLA FROM PIFABBRICATI WHERE IDFABBRICATO = ?"), { key.toLongLong() }), S("F-'01"));
    EXPECT_EQ(locks(key), 0);

    // The save ended the change and released the lock, so the building has to be taken for change
    // again before it can be deleted.
    form->BtnModifica->click();
    responder.clear();
    responder.push(ResultYes);
    form->BtnCancella->click();
    // At least one box is required and the first is examined, so a further message after the
    // deletion does not matter here.
    ASSERT_GE(responder.count(), 1);
    EXPECT_EQ(responder.boxes().first().text, S("Sei sicuro di voler cancellare il bene con tutte le informazioni ad esso collegate?"));
    EXPECT_EQ(rows(key), 0);
    // A deletion goes back to the list, while a save stays on the card in ModeRicerca: there is no
    // asset left to show.
    EXPECT_EQ(form->Mode(), TFormGestBI::ModeViste);
}

// Covers the two ways an insertion can end without a save. Abandoned, the row and its lock must
// both disappear; refused, the user must be able to correct the card and save it from where it
// stands.
TEST_F(FrmGestBITest, ANewAssetAbandonedLeavesNoRowAndARefusedSaveKeepsValuesModeAndLock)
{
    // Takes number 5 beforehand, so that the second insertion has something to collide with.
    building(5, S("Scuola"));
    open();
    form->BtnInserimento->click();
    const QString abandoned = form->EdtNum->GetText();
    // Answers the confirmation that abandoning asks for.
    responder.push(ResultYes);
    form->BtnAbbandona->click();
    EXPECT_EQ(form->Mode(), TFormGestBI::ModeViste);
    EXPECT_EQ(rows(abandoned), 0);
    EXPECT_EQ(locks(abandoned), 0);

    form->BtnInserimento->click();
    const QString key = form->EdtNum->GetText();
    fill(S("5"), S("Palestra"));
    responder.clear();
    EXPECT_FALSE(form->Conferma()) << "the number 5 is taken";
    ASSERT_GE(responder.count(), 1);
    EXPECT_TRUE(responder.last().text.contains(S("5")));
    // The refusal leaves everything in place: mode, typed values and lock. Losing the lock here
    // would let another session take the asset while the user is still correcting it.
    EXPECT_EQ(form->Mode(), TFormGestBI::ModeInserimento);
    EXPECT_EQ(form->EdtProgrInvent->GetText(), S("5"));
    EXPECT_EQ(form->MDenom->GetMLText(), S("Palestra"));
    EXPECT_EQ(locks(key), 1);
    // With 5 already in the register the proposed number becomes 6, and the same card then saves
    // without being filled in again.
    form->CalcolaProgressivo();
    EXPECT_EQ(form->EdtProgrInvent->GetText(), S("6"));
    EXPECT_TRUE(form->Conferma());
}

// BtnImmob leads to the same insertion mode as BtnInserimento but for state C. The card is filled
// by hand rather than with fill(), which would also write the number and the date that are hidden
// here.
TEST_F(FrmGestBITest, AnImmobilisedBuildingIsSavedWithoutNumberAndProvenanceDate)
{
    open();
    form->BtnImmob->click();
    ASSERT_EQ(form->Mode(), TFormGestBI::ModeInserimento);
    EXPECT_EQ(form->LbCodStato->text(), S("Immobilizzazione"));
    EXPECT_TRUE(form->EdtProgrInvent->isHidden());
    EXPECT_TRUE(form->EdtDataProv->isHidden());
    form->CBTipoBene->SetLookupValue(S("901"));
    form->MDenom->SetMLText(S("Nuova scuola"));
    const QString key = form->EdtNum->GetText();
    ASSERT_TRUE(form->Conferma());
    EXPECT_EQ(value(S("SELECT CODSTATO FROM PIFABBRICATI WHERE IDFABBRICATO = ?"), { key.toLongLong() }), S("C"));
    // The number is left null in the row, not replaced by a default or by a computed one.
    EXPECT_TRUE(value(S("SELECT PROGRINVENT FROM PIFABBRICATI WHERE IDFABBRICATO = ?"), { key.toLongLong() }).isEmpty());
}

// Runs three incomplete cards through one form. A case starts an insertion, acts, reads the
// message and abandons, so the next one begins again from ModeViste.
TEST_F(FrmGestBITest, TheCardsChecksNameWhatIsMissing)
{
    open();
    const struct {
        const char* name;
        RealEstateKind kind;
        std::function<void()> act;
        const char* says;
    } cases[] = {
        { "a road without a street", RealEstateKind::Roads,
            [&] {
                // All that this road gets is filled in except the street, so the message has to be
                // about that.
                form->EdtProgrInvent->SetText(S("1"));
                form->EdtProgRegVie->SetText(S("1"));
                form->EdtDataProv->SetText(S("01/03/2026"));
                form->Conferma();
            },
            "Dati obbligatori non inseriti o errati. Specificare la Denominazione." },
        { "a number asked without a type", RealEstateKind::Buildings, [&] { form->BtnProg->click(); }, "Non è stato specificato il tipo di bene." },
        { "a building without a name", RealEstateKind::Buildings,
            [&] {
                // The type, number and date are given and the name is empty, which leaves the name
                // as the reason for the refusal.
                fill(S("3"), QString());
                form->Conferma();
            },
            "Dati obbligatori non inseriti o errati." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index is the enum value itself, so the entries of the combo must keep the order of
        // RealEstateKind.
        form->CBGestione->setCurrentIndex(int(c.kind));
        form->BtnInserimento->click();
        ASSERT_EQ(form->Mode(), TFormGestBI::ModeInserimento);
        responder.clear();
        c.act();
        // Exactly one box: the check stops at its first message instead of adding others. The
        // assertion also protects last() below from an empty record.
        ASSERT_EQ(responder.count(), 1);
        EXPECT_EQ(responder.last().text, S(c.says));
        EXPECT_EQ(form->Mode(), TFormGestBI::ModeInserimento);
        // Pushed only now, so that the answer serves the question asked on abandoning and not the
        // message under test.
        responder.push(ResultYes);
        form->BtnAbbandona->click();
        EXPECT_EQ(form->Mode(), TFormGestBI::ModeViste);
    }
}

// Switching the kind rearranges the list page and the card together. The change to land at the end
// shows that what the roads hide comes back, and that land has its own set of fields.
TEST_F(FrmGestBITest, TheRoadNetworkHasNeitherTypeNorLocationsAndOpensOnTheCustodians)
{
    open();
    EXPECT_TRUE(form->PGGestInventario->isTabVisible(form->PGGestInventario->indexOf(form->TSLocaliz)));
    form->CBGestione->setCurrentIndex(int(RealEstateKind::Roads));
    EXPECT_FALSE(form->PGGestInventario->isTabVisible(form->PGGestInventario->indexOf(form->TSLocaliz)));
    // Hiding the locations' page must leave a usable page in front, here the custodians.
    EXPECT_EQ(form->PGGestInventario->currentWidget(), form->TSCons);
    // isHidden() reports the control's own state whatever its parents do, so these checks do not
    // depend on the form being on the screen.
    EXPECT_TRUE(form->CBTipoBeneFlt->isHidden());
    EXPECT_TRUE(form->LbTipoBeneFlt->isHidden());
    EXPECT_TRUE(form->CBTipoBene->isHidden());
    EXPECT_TRUE(form->DBGridFabb->isHidden());
    EXPECT_FALSE(form->DBGridRete->isHidden());
    form->CBGestione->setCurrentIndex(int(RealEstateKind::Land));
    EXPECT_FALSE(form->CBTipoBene->isHidden());
    EXPECT_FALSE(form->EdtNumFabbr->isHidden());
    EXPECT_TRUE(form->EdtAnnoCostr->isHidden());
}

// Narrows the same list step by step. The filters add up, so a filter that has served is emptied
// or moved before the next one is tried; otherwise an empty list could have the wrong cause.
TEST_F(FrmGestBITest, TheSearchFindsANameWithAQuoteAndTheCeasedImmobilisationsOnly)
{
    const QString poet = building(1, S("Casa D'Annunzio"));
    const QString school = building(2, S("Scuola"));
    const QString ceased = building(3, S("Magazzino"), "X");
    // another session's new asset is its own until saved
    const QString second = QString::number(body->openSession());
    // This key belongs to a row that the second session has begun but not saved. It must be
    // missing from the full list below, which names three buildings and not four.
    const QString draft = call(S("PkInventario"), S("fnPIFabbricatiChiave"), { second, S("?") }).values.value(1);
    ASSERT_FALSE(draft.isEmpty());
    open();
    form->BtnViewAll->setChecked(true);
    EXPECT_EQ(listed(), (QStringList { poet, school, ceased }));
    // Typed in lower case and without "Casa", so the search has to ignore case and match part of
    // the name, and to take the apostrophe as an ordinary character.
    form->EdtDenominazione->SetText(S("d'annunzio"));
    form->BtnRicerca->click();
    EXPECT_EQ(listed(), QStringList { poet });
    // Left in place, the name would exclude "Magazzino" and the search for ceased assets would
    // find nothing.
    form->EdtDenominazione->SetText(QString());
    form->RGStatoFlt->button(4)->setChecked(true);
    form->BtnRicerca->click();
    EXPECT_EQ(listed(), QStringList { ceased });
    form->RGStatoFlt->button(0)->setChecked(true);
    // The whole string has to be compared as a registration number. No building has it, so the
    // list is empty; taken as part of the condition it would be true for every row.
    form->EdtFltMatricola->SetText(S("x' OR '1'='1"));
    form->BtnRicerca->click();
    EXPECT_TRUE(listed().isEmpty());
}

// First checks which slot names the owner for four kinds, then computes a plan for a saved
// building and tries to delete a booked instalment.
TEST_F(FrmGestBITest, ThePlanOfTheAssetIsComputedOnItsOwnSlotAndABookedInstalmentStays)
{
    // the owner slots: building, land, public work, road, movable asset
    open();
    const struct {
        RealEstateKind kind;
        int slot;
    } owners[] = { { RealEstateKind::Buildings, 0 }, { RealEstateKind::Land, 1 }, { RealEstateKind::PublicWorks, 2 }, { RealEstateKind::Roads, 3 } };
    for (const auto& c : owners) {
        SCOPED_TRACE(int(c.kind));
        form->CBGestione->setCurrentIndex(int(c.kind));
        // Typing the number is enough, since Proprietario() takes it from the card. No asset 77 is
        // needed in the database.
        form->EdtNum->SetText(S("77"));
        // Five slots, one filled: land gives "", "77", "", "", "". The fifth, for movable assets,
        // stays empty for the four kinds tried.
        QStringList expected(5);
        expected[c.slot] = S("77");
        EXPECT_EQ(form->Proprietario(), expected);
    }
    form.reset();

    insert(S("PIAMMCOEFF"), { { S("IDAMMCOEFF"), 901 }, { S("DESAMMCOEFF"), S("Fabbricati") }, { S("PERCAMMCOEFF"), 10 } });
    const QString key = building(1, S("Municipio"));
    // building() leaves these columns unset, so they are written directly, before the card reads
    // the row. Amounts are in cents: 1000000 stands for 10.000,00. At 10 per cent a year that
    // makes ten instalments of 1.000,00.
    exec(S("UPDATE PIFABBRICATI SET IMPAMMORT = 1000000, ANNOINIZIOAMM = 2020, IDAMMCOEFF = 901 WHERE IDFABBRICATO = ?"), { key.toLongLong() });
    ASSERT_NO_FATAL_FAILURE(openOnCard());
    responder.clear();
    form->BtnCalcPianoAmmCost->click();
    ASSERT_EQ(responder.count(), 1) << "the word once the plan is made";
    EXPECT_EQ(responder.last().text, S("Piano di ammortamento calcolato."));
    // The sum must give back the full amount, with nothing lost or added in dividing it.
    EXPECT_EQ(value(S("SELECT SUM(IMPAMMORT) FROM PIPIANIAMMORT WHERE IDFABBRICATO = ?"), { key.toLongLong() }).toDouble(), 1000000.0);
    EXPECT_EQ(form->Inventario()->PIPianoAmmort->recordCount(), 10);
    EXPECT_FALSE(form->EdtImpTotAmm->isHidden()) << "the plan's amounts are shown once computed";

    exec(S("UPDATE PIPIANIAMMORT SET FLCONTABIL = 'S' WHERE IDFABBRICATO = ?"), { key.toLongLong() });
    // The flag was set by SQL behind the open query, which still holds the rows as first read. The
    // refresh brings in the flag and keeps the current row for the button.
    table::RefreshKeepingPosition(form->Inventario()->PIPianoAmmort);
    responder.clear();
    form->BtnDelPAmmort->click();
    // One box means the refusal comes straight away. Asking for confirmation first would make two.
    ASSERT_EQ(responder.count(), 1) << "no question before the refusal";
    EXPECT_EQ(responder.last().text, S("Cancellazione impossibile.La rata è stata contabilizzata."));
    EXPECT_EQ(form->Inventario()->PIPianoAmmort->recordCount(), 10);
}

// The plan's amounts shown read-only say what they stand for, on both sub-tabs.
TEST_F(FrmGestBITest, ThePlansAmountsSayWhatTheyStandFor)
{
    open();
    // The fields are kept as plain QWidget pointers, which is all a tooltip needs. The table is
    // filled after open() because it points into that form.
    const struct {
        QWidget* edit;
        const char* hint;
    } cases[] = {
        { form->EdtImpOrigAmm, "Importo originario su cui è stato calcolato il piano" },
        { form->EdtImpVarAmm, "Importo variazioni considerate nel piano" },
        { form->EdtImpContr, "Importo originario su cui è stato calcolato il piano" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString());
        EXPECT_EQ(c.edit->toolTip(), S(c.hint));
    }
}

// Both plans of a building: the contributions' computed on the building's slot from its contributions,
// the coefficient shown on both sub-tabs, the rows of either added, changed and deleted through the plan
// dialog under the row's lock, a booked one never.
TEST_F(FrmGestBITest, BothPlansAreComputedOnTheBuildingAndTheirRowsGoThroughThePlanDialog)
{
    insert(S("PIAMMCOEFF"), { { S("IDAMMCOEFF"), 901 }, { S("DESAMMCOEFF"), S("Fabbricati") }, { S("PERCAMMCOEFF"), 10 } });
    const QString key = building(1, S("Municipio"));
    exec(S("UPDATE PIFABBRICATI SET IMPAMMORT = 1000000, ANNOINIZIOAMM = 2020, IDAMMCOEFF = 901 WHERE IDFABBRICATO = ?"), { key.toLongLong() });
    // The contribution differs from the asset in both amount and first year, 400000 from 2021
    // against 1000000 from 2020, so a plan computed from the wrong source would show.
    insert(S("PICONTRIBUTI"), { { S("IDCONTRIBUTO"), 9801 }, { S("IDFABBRICATO"), key.toLongLong() }, { S("DTACONTR"), S("2021-01-01") },
                                  { S("ANNOINIAMMORT"), 2021 }, { S("IMPORTO"), 400000 } });
    ASSERT_NO_FATAL_FAILURE(openOnCard());
    EXPECT_EQ(form->EdtCoefAmmContr->GetText(), S("901")) << "the contributions show the asset's coefficient";
    EXPECT_EQ(form->EdtImpContr->GetAmount().cents(), 400000);
    EXPECT_EQ(form->EdtAnnoIniContr->GetText(), S("2021"));
    form->BtnPIAmmContrRateCost->click();
    // 400000 cents at 10 per cent make ten rows of 40000. They are stored in their own table,
    // apart from the plan of the asset.
    EXPECT_EQ(value(S("SELECT SUM(IMPAMMORT) FROM PIPIANIAMMCONTR WHERE IDFABBRICATO = ?"), { key.toLongLong() }).toDouble(), 400000.0);
    EXPECT_EQ(form->Inventario()->PIPianiAmmContr->recordCount(), 10);

    // Pairs each plan with its buttons and its table, so both go through the same steps. The plan
    // is held by reference, and its query is thus the one the form itself uses.
    const struct {
        const char* name;
        TFormGestBI::Plan& plan;
        QPushButton *insert, *modify, *remove;
        const char *table, *rowKey;
    } plans[] = { { "asset", form->PianoBene(), form->BtnInsPAmmort, form->BtnUpdPAmmort, form->BtnDelPAmmort, "PIPIANIAMMORT", "IDPIANOAMMORT" },
        { "contributions", form->PianoContributi(), form->BtnInsPIAmmContr, form->BtnUpdPIAmmContr, form->BtnDelPIAmmContr, "PIPIANIAMMCONTR",
            "IDPIANOAMMCONTR" } };
    // SetDriver hands back the driver it replaces. It is static and outlasts this test, hence the
    // former one is kept and put back at the end.
    const auto restore = dialogs::TCardDialog::SetDriver({});
    for (const auto& c : plans) {
        SCOPED_TRACE(c.name);
        const auto amountOf = [&](int year) {
            return value(S("SELECT IMPAMMORT FROM %1 WHERE IDFABBRICATO = ? AND ANNOAMMORT = ?").arg(S(c.table)), { key.toLongLong(), year }).toLongLong();
        };
        // Makes a driver that fills in the plan dialog and confirms it. The year and the amount
        // are captured by value because the driver runs after this call has returned. Year 0
        // leaves the year field untouched, which is what a change of an existing row needs.
        const auto instalment = [](int year, const char* amount) {
            return [year, amount](dialogs::TCardDialog& d) {
                // The common base serves the dialogs of both plans. The cast throws if another
                // kind of dialog opens, rather than typing into the wrong one.
                auto& p = dynamic_cast<dialogs::TFormDlgPianoAmmBase&>(d);
                if (year)
                    p.EdtAnno->SetText(QString::number(year));
                p.EdtPercCA->SetText(S("10"));
                p.EdtImpAmm->SetText(S(amount));
                p.Conferma();
                return d.result();
            };
        };
        // The computed plans begin in 2020 and 2021 with ten rows each, so 2040 singles out the
        // row added here. "123,45" must be stored as 12345 cents.
        dialogs::TCardDialog::SetDriver(instalment(2040, "123,45"));
        c.insert->click();
        EXPECT_EQ(amountOf(2040), 12345);
        // Besides proving the reload, this places the cursor on the new row, and the modify button
        // works on the current row.
        ASSERT_TRUE(c.plan.query->locate(S("ANNOAMMORT"), 2040)) << "the plan was read again";
        dialogs::TCardDialog::SetDriver(instalment(0, "200,00"));
        c.modify->click();
        EXPECT_EQ(amountOf(2040), 20000);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), { S(c.table) }).toInt(), 0) << "the dialog let its row go";

        // The cursor is set first and the flag changed afterwards, so that the refresh can stay on
        // this row and the delete button meets the booked one.
        ASSERT_TRUE(c.plan.query->locate(S("ANNOAMMORT"), 2040));
        exec(S("UPDATE %1 SET FLCONTABIL = 'S' WHERE IDFABBRICATO = ? AND ANNOAMMORT = 2040").arg(S(c.table)), { key.toLongLong() });
        table::RefreshKeepingPosition(c.plan.query);
        responder.clear();
        c.remove->click();
        ASSERT_EQ(responder.count(), 1) << "no question before the refusal";
        EXPECT_EQ(responder.last().text, S("Cancellazione impossibile.La rata è stata contabilizzata."));
        EXPECT_EQ(amountOf(2040), 20000);

        // With the booking taken back the same row can go. This shows that the flag alone stopped
        // the deletion, and now a single question is asked.
        exec(S("UPDATE %1 SET FLCONTABIL = 'N' WHERE IDFABBRICATO = ? AND ANNOAMMORT = 2040").arg(S(c.table)), { key.toLongLong() });
        table::RefreshKeepingPosition(c.plan.query);
        ASSERT_TRUE(c.plan.query->locate(S("ANNOAMMORT"), 2040));
        responder.clear();
        responder.push(ResultYes);
        c.remove->click();
        ASSERT_EQ(responder.count(), 1);
        EXPECT_EQ(responder.last().text, S("Confermi la cancellazione ?"));
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE IDFABBRICATO = ? AND ANNOAMMORT = 2040").arg(S(c.table)), { key.toLongLong() }).toInt(), 0);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), { S(c.table) }).toInt(), 0);
    }
    dialogs::TCardDialog::SetDriver(restore);
}

// The link to the economic accounts names its ledger and account on the card, and nothing for a code
// that is not a link.
TEST_F(FrmGestBITest, TheAccountsLinkNamesItsLedgerAndAccount)
{
    // Three rows form the chain: link 9901 points to ledger ZP9 and account 7, and the
    // descriptions are kept with the ledger and the account.
    insert(S("CFMASTRICONTABECONOMICA"), { { S("MASTRO"), S("ZP9") }, { S("TIPO"), S("P") }, { S("NATURA"), S("A") }, { S("DESMASTRO"), S("Attivo") } });
    insert(S("CFCONTICONTABECONOMICA"), { { S("MASTRO"), S("ZP9") }, { S("CONTO"), S("7") }, { S("DESCONTO"), S("Fabbricati") } });
    insert(S("PIBMCOLLCONTEC"), { { S("IDBMCOLLCONTEC"), 9901 }, { S("MASTRO"), S("ZP9") }, { S("CONTO"), S("7") } });
    const QString key = building(1, S("Municipio"));
    exec(S("UPDATE PIFABBRICATI SET IDBMCOLLCONTEC = 9901 WHERE IDFABBRICATO = ?"), { key.toLongLong() });
    ASSERT_NO_FATAL_FAILURE(openOnCard());
    EXPECT_EQ(form->EdtCollConEc->GetText(), S("9901"));
    const struct {
        const char *code, *ledger, *account;
    } cases[] = { { "9901", "Attivo", "Fabbricati" }, { "9902", "", "" }, { "", "", "" } };
    // The valid code runs first, so the unknown one and the empty one must clear labels that are
    // filled. Setting the text is enough to update them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        form->EdtCollConEc->SetText(S(c.code));
        EXPECT_EQ(form->LMastro->text(), S(c.ledger));
        EXPECT_EQ(form->LConto->text(), S(c.account));
    }
}

// Uses two buildings with contributions of their own, to show that a detail tab is limited to the
// asset on the card both in its rows and in its total.
TEST_F(FrmGestBITest, TheDetailTabsFollowTheAssetSumTheirAmountsAndDeleteUnderTheRowsLock)
{
    const QString key = building(1, S("Municipio"));
    const QString other = building(2, S("Scuola"));
    // The first building has 100000 and -150000 cents, which add up to -50000, shown as -500,00.
    // Were the 70000 of the other one counted, the total would be 200,00.
    for (const auto& [id, owner, cents] : { std::tuple { 9801, key, 100000 }, std::tuple { 9802, key, -150000 }, std::tuple { 9803, other, 70000 } })
        insert(S("PICONTRIBUTI"), { { S("IDCONTRIBUTO"), id }, { S("IDFABBRICATO"), owner.toLongLong() }, { S("DTACONTR"), S("2021-01-01") },
                                      { S("IMPORTO"), cents } });
    open();
    form->BtnViewAll->setChecked(true);
    // With two buildings listed, the card opens on the current one, so the cursor has to be placed
    // before Ricerche().
    ASSERT_TRUE(form->ListaCorrente()->locate(S("IDFABBRICATO"), key.toLongLong()));
    form->Ricerche();
    ASSERT_EQ(form->Mode(), TFormGestBI::ModeRicerca);
    form->Totale(form->Contributi());
    EXPECT_EQ(form->Contributi().query->recordCount(), 2) << "only the building's own";
    EXPECT_EQ(form->Contributi().footer->text(), S("-500,00")) << "a negative sum shows negative";
    // Looked up by object name. Seeing it visible here gives meaning to the check at the end: the
    // page exists and is hidden for land, not merely absent.
    EXPECT_TRUE(form->PCDettagliBI->isTabVisible(form->PCDettagliBI->indexOf(form->PCDettagliBI->findChild<QWidget*>(S("TSAssicurazioni")))));

    responder.clear();
    responder.push(ResultYes);
    // The third button deletes the current contribution. One of the two must remain, and the lock
    // taken for the deletion must be gone.
    form->Contributi().buttons[2]->click();
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S("Confermi la cancellazione ?"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PICONTRIBUTI WHERE IDFABBRICATO = ?"), { key.toLongLong() }).toInt(), 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PICONTRIBUTI'"), {}).toInt(), 0);
    form->CBGestione->setCurrentIndex(int(RealEstateKind::Land));
    EXPECT_FALSE(form->PCDettagliBI->isTabVisible(form->PCDettagliBI->indexOf(form->PCDettagliBI->findChild<QWidget*>(S("TSAssicurazioni")))))
        << "land is not insured";
}

// Opens the cadastre dialog directly for a building and a road, then from the register's own
// button on the link created before.
TEST_F(FrmGestBITest, TheCadastreDialogLinksTheAssetOfEachKindToARecordOfEitherRegister)
{
    insert(S("PICATASTOURBANO"), { { S("IDCATASTOURBANO"), 901 }, { S("PARTITA"), 12 }, { S("FOGLIO"), S("3") } });
    insert(S("PICATASTOTERRENI"), { { S("IDCATASTOTERRENI"), 902 }, { S("PARTITA"), 13 }, { S("FOGLIO"), S("4") } });
    const QString house = building(1, S("Municipio"));
    const QString road = call(S("PkInventarioBis"), S("fnPIReteViariaChiave"), { body->sessionText(), S("?") }).values.value(1);
    // what the user does in the dialog, in place of its modal loop
    std::function<void(TFormDlgCatasto&)> typing;
    const auto previous = dialogs::TCardDialog::SetDriver([&](dialogs::TCardDialog& d) {
        auto& dialog = static_cast<TFormDlgCatasto&>(d);
        typing(dialog);
        // A refused confirmation is followed by Annulla(), as a user would do, so the dialog gives
        // up its lock before it reports mrCancel.
        return dialog.Conferma() ? dialogs::mrOk : (dialog.Annulla(), dialogs::mrCancel);
    });
    // The order matters: the case without a date expects no link for the building, which holds
    // only before the second case adds one. The field rows gives both the expected count and,
    // through it, the expected result of the dialog.
    const struct {
        const char* name;
        int kind;
        bool urban;
        QString asset;
        const char* start;
        const char* table;
        const char* where;
        int rows;
    } cases[] = {
        { "no start date", dialogs::KindBuilding, true, house, "", "PIFABBRCATURB", "IDFABBRICATO = ?", 0 },
        { "a building at 50 %", dialogs::KindBuilding, true, house, "01/01/2021", "PIFABBRCATURB", "IDFABBRICATO = ? AND PERCAPPARTEN = 50", 1 },
        { "a road on the land register", dialogs::KindRoad, false, road, "01/01/2021", "PIRETEVIARCATTERR", "IDRETEVIARIA = ?", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        responder.clear();
        typing = [&](TFormDlgCatasto& d) {
            d.EdtDataI->SetText(S(c.start));
            d.EdtPerc->SetText(S("50,00"));
            // 0x20AC is the euro sign. The field holds a percentage, so it must not be formatted
            // as money; "50,00" is stored as 50, as the condition of the second case requires.
            EXPECT_FALSE(d.EdtPerc->text().contains(QChar(0x20AC))) << "a share, not an amount: " << d.EdtPerc->text().toStdString();
            EXPECT_EQ(d.EdtPerc->GetText(), S("50,00"));
        };
        EXPECT_EQ(TFormDlgCatasto::ShowForm(c.kind, c.urban, S("INSERIMENTO"), c.asset, nullptr), c.rows == 1 ? dialogs::mrOk : dialogs::mrCancel);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE %2").arg(S(c.table), S(c.where)), { c.asset.toLongLong() }).toInt(), c.rows);
        if (c.rows == 0) {
            ASSERT_EQ(responder.count(), 1);
            EXPECT_EQ(responder.last().text, S("Errore : dati obbligatori non inseriti o errati"));
        }
    }
    // The package and the stem depend on both the kind and the register: roads are served by
    // PkInventarioBis, buildings by PkInventario.
    EXPECT_EQ(TFormDlgCatasto::Functions(dialogs::KindRoad, false), std::make_pair(S("PkInventarioBis"), S("PIReteViarCatTerr")));
    EXPECT_EQ(TFormDlgCatasto::Functions(dialogs::KindBuilding, true), std::make_pair(S("PkInventario"), S("PIFabbrCatUrb")));
    EXPECT_EQ(TFormDlgCatasto::ShowForm(3, true, S("INSERIMENTO"), house, nullptr), dialogs::mrCancel) << "no such kind";

    // changed from the register under the link's lock; abandoned, the lock goes
    open();
    form->BtnViewAll->setChecked(true);
    form->Ricerche();
    TCVOraQuery* links = form->BeniImmob()->PICatastoUrbFab;
    // The single link is the one left by the second case; the refused first case added none and
    // the third belongs to the road.
    ASSERT_EQ(links->recordCount(), 1);
    typing = [&](TFormDlgCatasto& d) { d.EdtDataF->SetText(S("31/12/2022")); };
    form->BtnUpdCatUrb->click();
    EXPECT_EQ(value(S("SELECT DTAFINE FROM PIFABBRCATURB WHERE IDFABBRICATO = ?"), { house.toLongLong() }), S("2022-12-31"));
    // An empty start date makes Conferma() fail, so the driver goes on to Annulla(). The lock
    // taken to open the link for change must then be released.
    typing = [&](TFormDlgCatasto& d) { d.EdtDataI->SetText(QString()); };
    form->BtnUpdCatUrb->click();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIFABBRCATURB'"), {}).toInt(), 0) << "released on Annulla";
    // The driver refers to the local typing, so it must not stay installed once this test ends.
    dialogs::TCardDialog::SetDriver(previous);
}


// The maintenance and variation tabs on the shared card dialogs: the rows are the building's own, a
// variation moves the card's current value, and a maintenance made from an invoice is tied to it.
TEST_F(FrmGestBITest, TheWorksTabsWriteOnTheBuildingsSlotAndAnInvoicesMaintenanceIsTiedToIt)
{
    insert(S("PITIPIMANUT"), { { S("IDTIPOMANUT"), 9783 }, { S("DESTIPOMANUT"), S("Revisione") } });
    insert(S("PITIPIVARIAZ"), { { S("IDTIPOVARIAZ"), 9781 }, { S("DESTIPOVARIAZ"), S("Rivalutazione") } });
    const QString key = building(1, S("Municipio"));
    const QString other = building(2, S("Scuola"));
    // The column with the purchase value is taken from KindInfo, where it is defined for each
    // kind, instead of being written out here.
    exec(S("UPDATE PIFABBRICATI SET %1 = 1000000 WHERE IDFABBRICATO = ?").arg(S(KindInfo(RealEstateKind::Buildings).purchase)), { key.toLongLong() });
    // A variation of the other building, there to be left out: it would show up in the count and
    // in the footer if the tab did not filter by owner.
    insert(S("PIVARIAZBENI"), { { S("IDVARIAZBENE"), 9811 }, { S("IDFABBRICATO"), other.toLongLong() }, { S("IDTIPOVARIAZ"), 9781 },
                                  { S("DTAVARIAZ"), S("2021-01-01") }, { S("IMPVARVALORE"), 70000 }, { S("IMPVARAMMORT"), 0 },
                                  { S("FLTIPOVARIAZ"), S("A") } });
    // Takes the form as a parameter because it serves two: the fixture's own and the one opened
    // from the invoice. An assertion failing inside leaves just the lambda.
    const auto onCard = [&](TFormGestBI& f) {
        f.BtnViewAll->setChecked(true);
        ASSERT_TRUE(f.ListaCorrente()->locate(S("IDFABBRICATO"), key.toLongLong()));
        f.Ricerche();
        ASSERT_EQ(f.Mode(), TFormGestBI::ModeRicerca);
    };
    const auto restore = dialogs::TCardDialog::SetDriver({});

    // a decrease through the variations' tab: the row is the building's, the footer and the card follow
    open();
    onCard(*form);
    EXPECT_EQ(form->Variazioni().query->recordCount(), 0) << "another building's variation stays out";
    // A negative amount is a decrease. "-1.500,00" becomes -150000 cents, and 1000000 less 150000
    // gives the 850000 expected as the current value.
    dialogs::TCardDialog::SetDriver([](dialogs::TCardDialog& d) {
        auto& v = dynamic_cast<dialogs::TFormDlgVarBeni&>(d);
        v.EdtTipoVar->SetText(S("9781"));
        v.EdtData->SetText(S("01/06/2024"));
        v.EdtImporto->SetText(S("-1.500,00"));
        v.RGFLTipoVar->SetValue(S("A"));
        v.Conferma();
        return d.result();
    });
    form->Variazioni().buttons[0]->click();
    EXPECT_EQ(value(S("SELECT IMPVARVALORE FROM PIVARIAZBENI WHERE IDFABBRICATO = ?"), { key.toLongLong() }).toLongLong(), -150000);
    EXPECT_EQ(form->Variazioni().query->recordCount(), 1);
    EXPECT_EQ(form->Variazioni().footer->text(), S("-1.500,00")) << "a negative sum shows negative";
    // The card is not reopened in between, so the form itself has to refresh this field after the
    // dialog closes.
    EXPECT_EQ(form->EdtImpAtt->GetAmount().cents(), 850000) << "the current value is read again with the variation";
    form.reset();

    // opened from an invoice, the extraordinary maintenance takes it and lists it
    dialogs::TCardDialog::SetDriver([](dialogs::TCardDialog& d) {
        auto& m = dynamic_cast<dialogs::TFormDlgManStr&>(d);
        m.EdtTipoManut->SetText(S("9783"));
        m.EdtImpCosto->SetText(S("800,00"));
        m.EdtDataInizioL->SetText(S("15/03/2012"));
        m.Conferma();
        return d.result();
    });
    // Runs in place of the register's own loop and receives the form that ShowFormFattura opened,
    // since the test has no other access to it. The checks must be made in here, while that form
    // exists.
    const auto previous = TFormGestBI::SetDriver([&](TFormGestBI& f) {
        onCard(f);
        f.ManutStraordinarie().buttons[0]->click();
        EXPECT_EQ(f.ManutStraordinarie().query->recordCount(), 1);
        EXPECT_EQ(table::Field(f.ManutStraordinarie().query, "FAT"), S("2012 / 7"));
        EXPECT_EQ(f.ManutStraordinarie().footer->text(), S("800,00"));
        return 1;
    });
    // Invoice 9701 is passed when opening the register and is not typed in the dialog. Finding it
    // in IDFATT afterwards therefore proves that the form handed it on to the new maintenance.
    TFormGestBI::ShowFormFattura(S("Beni Immobili"), S("ADMIN"), S("RICERCA"), S("9701"), QString(), S("11111"), true);
    TFormGestBI::SetDriver(previous);
    dialogs::TCardDialog::SetDriver(restore);
    EXPECT_EQ(value(S("SELECT IDFATT FROM PIMANUTSTR WHERE IDFABBRICATO = ?"), { key.toLongLong() }).toLongLong(), 9701);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIMANUTSTR'"), {}).toInt(), 0) << "the dialog let its row go";
}

// The list page reads only what it shows; the card's lists open when the card is first shown, and no
// step opens a list twice (each open is a round trip on the server).
TEST_F(FrmGestBITest, TheListPageOpensOnlyWhatItShowsAndNoStepOpensAListTwice)
{
    building(1, S("Municipio"));
    building(2, S("Scuola"));
    open();
    // Collects the queries of both data modules once, so that opens are noticed wherever they
    // happen, even in lists no step names.
    QList<TCVOraQuery*> queries = form->BeniImmob()->findChildren<TCVOraQuery*>();
    queries += form->Inventario()->findChildren<TCVOraQuery*>();
    const auto opened = [&] {
        QStringList out;
        for (TCVOraQuery* q : queries)
            if (q->active())
                out << q->objectName();
        out.sort();
        return out;
    };
    // The names are in alphabetical order because opened() sorts them. The comparison is exact:
    // one more list open at this point fails the test.
    EXPECT_EQ(opened(),
        (QStringList {
            S("PIAllFabbr"), S("PITipiBene"), S("PIViewCdC"), S("PIViewCons"), S("PIViewLocalizzaz") }))
        << "nothing to narrow by location: the full list and the trees only";
    EXPECT_EQ(listed().size(), 2);

    QHash<QString, int> opens;
    // Connected after the form has opened, so the first opens are not counted. Each q is captured
    // by value because the loop variable changes; the form as context ends the connections when it
    // is destroyed.
    for (TCVOraQuery* q : queries)
        QObject::connect(q, &TDataSet::afterOpen, form.get(), [&opens, q] { ++opens[q->objectName()]; });
    // The steps build on one another: a click on BtnRicerche goes from the list to the card or
    // back, depending on where the previous step ended.
    const struct {
        const char* step;
        std::function<void()> run;
        const char* opensList; // a list the step must have open afterwards
    } steps[] = {
        { "the card", [&] { QTest::mouseClick(form->BtnRicerche, Qt::LeftButton); }, "PIConsegnatari" },
        { "the list again", [&] { QTest::mouseClick(form->BtnRicerche, Qt::LeftButton); }, "PIAllFabbr" },
        { "the land", [&] { form->CBGestione->setCurrentIndex(int(RealEstateKind::Land)); }, "PIVariazBeni" },
        { "the buildings", [&] { form->CBGestione->setCurrentIndex(int(RealEstateKind::Buildings)); },
            "PIPianoAmmort" },
        { "the card again", [&] { QTest::mouseClick(form->BtnRicerche, Qt::LeftButton); }, "PIAllFabbr" },
    };
    for (const auto& s : steps) {
        // Cleared before a step and not after, so the counts of the last one are still there for
        // the final check.
        opens.clear();
        s.run();
        // A list missing from the counts was simply left open, which is allowed. Opening one twice
        // within a step is what fails.
        for (auto it = opens.cbegin(); it != opens.cend(); ++it)
            EXPECT_EQ(it.value(), 1) << s.step << ": " << it.key().toStdString();
        EXPECT_TRUE(opened().contains(S(s.opensList))) << s.step;
    }
    // The button was clicked three times, card, list and card again, so the form must end on the
    // card.
    EXPECT_EQ(form->Mode(), TFormGestBI::ModeRicerca);
    EXPECT_TRUE(opens.isEmpty()) << "the card's lists stay open from its first showing";
}

} // namespace
