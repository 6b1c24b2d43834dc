// The card's tabs of real estate's own rows (concessions, constraints, utilities, work progress, a
// road's characteristics): each row added through its dialog, changed under its lock (another
// session refused with the user named), let go when the change is cancelled, and deleted.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "inventory/assets/FrmStampaVerbali.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/real_estate/FrmDMBeniImmob.h"
#include "inventory/real_estate/FrmDlgCarTecVie.h"
#include "inventory/real_estate/FrmDlgConcess.h"
#include "inventory/real_estate/FrmDlgStatiLav.h"
#include "inventory/real_estate/FrmDlgUtenze.h"
#include "inventory/real_estate/FrmDlgVincoli.h"
#include "inventory/real_estate/FrmGestBI.h"
#include "inventory/real_estate/FrmGestBIState.h"
#include "testing/ScriptedResponder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace corvan;
using namespace corvan::inventory;
using dialogs::TCardDialog;

namespace {

// Drives the detail tabs of the card with drivers that play the user inside each dialog, and
// checks every step in the tables, the lock table included. The rows a tab needs are inserted
// directly in SetUp under fixed keys; onCard() then brings the form to one of those assets. A tab
// is used through its query, its grid and its buttons, where 0 adds, 1 changes and 2 deletes.
class FrmGestBITabsTest : public corvan::inventory::testing::RealEstateHost {
protected:
    void SetUp() override
    {
        RealEstateHost::SetUp();
        insertBuildingTypeAndStreet();
        // a building in the inventory, one being built and a road
        for (const auto& [id, state] : { std::pair { 9901, "I" }, std::pair { 9902, "C" } })
            insert(S("PIFABBRICATI"), { { S("IDFABBRICATO"), id }, { S("MATRICOLA"), S("B%1").arg(id) }, { S("CODSTATO"), S(state) },
                                          { S("IDTIPOBENE"), 901 }, { S("DENOMINAZ"), S("Edificio %1").arg(id) }, { S("IMPACQUCOSTR"), 0 } });
        insert(S("PIRETEVIARIA"), { { S("IDRETEVIARIA"), 9903 }, { S("MATRICOLA"), S("R1") }, { S("CODSTATO"), S("I") }, { S("IDSTRADA"), 901 },
                                      { S("IMPACQUCOSTR"), 0 } });
        // Flags the subject for concessions, as it is the party the concession dialog is given.
        exec(S("UPDATE CFANAGRCREDDEB SET FLCONCESSION = 'S' WHERE IDCREDDEB = ?"), { subject.toLongLong() });
        // One type for each of two categories, so that a list limited to G must hold 9911 and
        // leave out 9912.
        for (const auto& [id, category] : { std::pair { 9911, "G" }, std::pair { 9912, "S" } })
            insert(S("PITIPIVINCOLO"), { { S("IDTIPOVINCOLO"), id }, { S("DESTIPOVINCOLO"), S("Vincolo %1").arg(id) }, { S("FLCATEGORIA"), S(category) } });
        // Measure type D makes the road's dialog use its decimal editor.
        insert(S("PICARATTTECN"), { { S("IDCARATTTECN"), 9921 }, { S("DESCARATTTECN"), S("Larghezza") }, { S("DESUNITAMISURA"), S("m") },
                                      { S("TIPOMISURA"), S("D") }, { S("FLMODIFICA"), S("S") } });
        // Takes out the driver in force and keeps it for TearDown; the tests set their own as they
        // go.
        m_restore = TCardDialog::SetDriver({});
    }
    void TearDown() override
    {
        // The tests' drivers refer to locals that no longer exist by now, so the driver is
        // replaced before the form is destroyed.
        TCardDialog::SetDriver(m_restore);
        form.reset();
        RealEstateHost::TearDown();
    }
    // The card of the asset in mode "RICERCA".
    void onCard(RealEstateKind kind, int key)
    {
        if (form->Mode() != TFormGestBI::ModeViste)
            form->Ricerche();
        form->CBGestione->setCurrentIndex(int(kind));
        form->BtnViewAll->setChecked(true);
        ASSERT_TRUE(form->ListaCorrente()->locate(S(KindInfo(kind).key), key));
        form->Ricerche();
        ASSERT_EQ(form->Mode(), TFormGestBI::ModeRicerca);
    }
    // Counts the locks of the whole table, whatever the key, so a test that expects 1 must leave
    // no other row of that table locked.
    int locks(const char* table) { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), { S(table) }).toInt(); }

    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TFormGestBI> form;
    // The driver found at SetUp, given back at TearDown.
    TCardDialog::Driver m_restore;
};

// One round of the add, change and delete test as data. The expected values are written as the
// column stores them and not as they are typed: 1.200,00 reads back as 120000, and 31/12/2030 as
// 2030-12-31.
struct TabCase {
    const char* name;
    RealEstateKind kind;
    int asset;
    // A pointer to the form's method rather than the tab itself, since the cases are built before
    // the form exists.
    TFormGestBI::Detail& (TFormGestBI::*tab)();
    const char* table;
    // The column that ties the row to its asset; rows are counted and read through it.
    const char* owner;
    const char* column;
    // the dialog filled for the new row (step 0) and for its change (step 1)
    std::function<void(TCardDialog&, int)> fill;
    const char* added;
    const char* changed;
    const char* footer; // after the change, empty where the tab sums nothing
    // the lock another session asks for: the row's key columns
    std::vector<const char*> keys;
    const char* package;
    // Put between "fn" and "RLkDph" to name the lock function: PIUtenze gives fnPIUtenzeRLkDph.
    const char* entity;
};

template <class D>
D& As(TCardDialog& d)
{
    return dynamic_cast<D&>(d);
}

TEST_F(FrmGestBITabsTest, EachTabAddsChangesUnderTheRowsLockAndDeletesItsAssetsRow)
{
    // A local copy, so that the lambdas below can hold the key by value.
    const QString party = subject;
    const TabCase cases[] = {
        { "concession", RealEstateKind::Buildings, 9901, &TFormGestBI::Concessioni, "PICONCESSIONI", "IDFABBRICATO", "REDDITO",
            [party](TCardDialog& d, int step) {
                auto& c = As<dialogs::TFormDlgConcess>(d);
                if (step == 0) {
                    EXPECT_FALSE(c.EdtDataDec->isEnabled()) << "a permanent concession has no dates";
                    // Kind T opens the dates that were closed a line above; the start date typed
                    // below depends on it.
                    c.RGTipo->SetValue(S("T"));
                    EXPECT_TRUE(c.EdtDataDec->isEnabled());
                    c.EdtConc->SetText(party);
                    c.EdtDataDec->SetText(S("01/01/2024"));
                    c.EdtReddito->SetText(S("1.200,00"));
                } else {
                    // A negative amount on purpose: it must be stored as -30000 and keep its sign
                    // in the tab's sum.
                    c.EdtReddito->SetText(S("-300,00"));
                }
            },
            "120000", "-30000", "-300,00", { "IDCONCESSIONE" }, "PkInventario", "PIConcessioni" },
        { "constraint", RealEstateKind::Buildings, 9901, &TFormGestBI::Vincoli, "PIVINCOLI", "IDFABBRICATO", "DTAFINE",
            [](TCardDialog& d, int step) {
                auto& v = As<dialogs::TFormDlgVincoli>(d);
                if (step == 0) {
                    // The category comes before the type, because choosing it narrows the list the
                    // type is taken from.
                    v.RGFLCat->SetValue(S("G"));
                    TCVOraQuery* types = TDMBeniImmob::instance()->PITipiVincolo;
                    EXPECT_TRUE(types->recordCount() == 1 && types->locate(S("IDTIPOVINCOLO"), 9911)) << "the types of the category only";
                    v.EdtTipoVinc->SetText(S("9911"));
                    v.EdtDataI->SetText(S("01/01/2020"));
                } else {
                    EXPECT_EQ(v.RGFLCat->GetValue(), S("G")) << "the row's category is shown";
                    v.EdtDataF->SetText(S("31/12/2030"));
                }
            },
            "", "2030-12-31", "", { "IDVINCOLO" }, "PkInventarioBis", "PIVincoli" },
        { "utility", RealEstateKind::Buildings, 9901, &TFormGestBI::Utenze, "PIUTENZE", "IDFABBRICATO", "CODCONTRATTO",
            [party](TCardDialog& d, int step) {
                auto& u = As<dialogs::TFormDlgUtenze>(d);
                if (step == 0)
                    u.EdtEnte->SetText(party);
                u.EdtCodContr->SetText(step == 0 ? S("C-1") : S("C-2"));
            },
            "C-1", "C-2", "", { "IDUTENZA" }, "PkInventarioBis", "PIUtenze" },
        { "work progress", RealEstateKind::Buildings, 9902, &TFormGestBI::StatiLavori, "PISTATIAVANZLAV", "IDFABBRICATO", "IMPAVANZLAV",
            [](TCardDialog& d, int step) {
                auto& s = As<dialogs::TFormDlgStatiLav>(d);
                if (step == 0) {
                    s.EdtDataAvLav->SetText(S("01/05/2024"));
                    // Entering the invoice's key fills in the amount, so it is checked before
                    // anything is typed; saved untouched, it is stored as 123456.
                    s.Fattura.key->SetText(S("9701"));
                    EXPECT_EQ(s.EdtImporto->GetText(), S("1234,56")) << "the invoice bills its amount";
                } else {
                    s.EdtImporto->SetText(S("2.000,00"));
                }
            },
            "123456", "200000", "2.000,00", { "IDSTATOAVANZLAV" }, "PkInventarioBis", "PIStatiAvanzLav" },
        { "road characteristic", RealEstateKind::Roads, 9903, &TFormGestBI::CaratteristicheTecniche, "PIVIECARATTTECN", "IDRETEVIARIA",
            "QTAMISURA",
            [](TCardDialog& d, int step) {
                auto& c = As<dialogs::TFormDlgCarTecVie>(d);
                if (step == 0)
                    c.EdtCarattTecn->SetText(S("9921"));
                // Outside the step check: when the row is opened again the type must be known from
                // the row, with no characteristic chosen by hand.
                EXPECT_EQ(c.TipoMisura(), S("D"));
                // isVisibleTo asks whether the editor would be seen once its dialog is, so the
                // answer does not hang on the dialog being on screen.
                EXPECT_TRUE(c.EdtDecimale->isVisibleTo(&c) && !c.RGSiNo->isVisibleTo(&c)) << "the editor of the measure type";
                c.EdtDecimale->SetText(step == 0 ? S("7,50") : S("8,25"));
            },
            "7,50", "8,25", "", { "IDRETEVIARIA", "IDCARATTTECN" }, "PkInventarioBis", "PIVieCarattTecn" },
    };
    form = std::make_unique<TFormGestBI>(S("Beni Immobili"), S("ADMIN"), S("11111"));
    // A second session on the same server plays the other user; one is enough for the five rounds.
    const QString second = QString::number(body->openSession());
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        onCard(c.kind, c.asset);
        // The arrow-star operator needs a plain pointer, which is why get() is called on the
        // unique_ptr.
        TFormGestBI::Detail& tab = (form.get()->*c.tab)();
        // The page of a tab is the parent of its grid, and the page is what the tab control can
        // look up.
        EXPECT_TRUE(form->PCDettagliBI->isTabVisible(form->PCDettagliBI->indexOf(tab.grid->parentWidget())));
        const QString where = S("FROM %1 WHERE %2 = ?").arg(S(c.table), S(c.owner));
        // Reads the column by the asset and not by the row's key, which the server gave and the
        // test does not know. It works because the asset has one row at most at a time.
        const auto stored = [&] { return value(S("SELECT %1 ").arg(S(c.column)) + where, { c.asset }); };
        const auto rows = [&] { return value(S("SELECT COUNT(*) ") + where, { c.asset }).toInt(); };

        // Shows the dialog, fills it and confirms, as the user would; the click below returns only
        // when this has run.
        TCardDialog::SetDriver([&](TCardDialog& d) {
            d.show();
            c.fill(d, 0);
            d.Conferma();
            return d.result();
        });
        tab.buttons[0]->click();
        // ASSERT, since the change and the deletion below need the row. The count of the whole
        // table in the message tells a row not saved from one saved on another asset.
        ASSERT_EQ(rows(), 1) << value(S("SELECT COUNT(*) FROM %1").arg(S(c.table)), {}).toInt();
        EXPECT_EQ(stored(), S(c.added));
        ASSERT_EQ(tab.query->recordCount(), 1) << "the tab shows the new row";

        // while the dialog changes the row, it is this session's: another is refused, named
        TCardDialog::SetDriver([&](TCardDialog& d) {
            // The lock is there before anything is typed: it is taken when the dialog opens, not
            // when it saves.
            EXPECT_EQ(locks(c.table), 1);
            // Key columns first, then the session that asks, the row's stamp and the output. A
            // utility makes four arguments, a road's characteristic five.
            QStringList ask;
            for (const char* k : c.keys)
                ask << table::Field(tab.query, k);
            ask << second << table::Field(tab.query, "TMSLOCK") << S("?");
            const db::CallResult refused = call(S(c.package), S("fn%1RLkDph").arg(S(c.entity)), ask);
            // The row's stamp is the current one, so the refusal is due to the lock; the message
            // must name the user the form was opened for.
            EXPECT_EQ(refused.result, 0);
            EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
            d.show();
            c.fill(d, 1);
            d.Conferma();
            return d.result();
        });
        tab.buttons[1]->click();
        EXPECT_EQ(stored(), S(c.changed));
        EXPECT_EQ(locks(c.table), 0) << "the update let the row go";
        if (*c.footer) {
            EXPECT_EQ(tab.footer->text(), S(c.footer)) << "summed as amounts";
        }

        // a change cancelled lets the row go too
        TCardDialog::SetDriver([](TCardDialog& d) {
            d.Annulla();
            return d.result();
        });
        tab.buttons[1]->click();
        EXPECT_EQ(locks(c.table), 0);
        // Still the value of the change before: cancelling releases the row without writing it.
        EXPECT_EQ(stored(), S(c.changed));

        responder.clear();
        responder.push(ResultYes);
        tab.buttons[2]->click();
        ASSERT_EQ(responder.count(), 1);
        EXPECT_EQ(responder.last().text, S("Confermi la cancellazione ?"));
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(locks(c.table), 0);
        // The tab must have been read again after the deletion, or it would still show the row.
        EXPECT_EQ(tab.query->recordCount(), 0);
    }
}

// On a card shown read-only the asset is held while a custodian is entered and while a concession
// or a cadastre link is deleted: another user's hold on it stops each before any question.
TEST_F(FrmGestBITabsTest, OnAReadOnlyCardTheAssetIsHeldAroundTheChangesThatAskForIt)
{
    // The rows to delete are inserted directly, so no dialog has touched the building's lock
    // before the test looks at it.
    insert(S("PICONCESSIONI"), { { S("IDCONCESSIONE"), 9961 }, { S("IDFABBRICATO"), 9901 }, { S("FLATTIVAPASS"), S("A") }, { S("SCOPO"), S("G") },
                                   { S("TIPO"), S("P") }, { S("IDCREDDEB"), subject.toLongLong() }, { S("REDDITO"), 0 } });
    insert(S("PICATASTOURBANO"), { { S("IDCATASTOURBANO"), 9962 }, { S("PARTITA"), 12 } });
    insert(S("PIFABBRCATURB"), { { S("IDFABBRICATO"), 9901 }, { S("IDCATASTOURBANO"), 9962 }, { S("PERCAPPARTEN"), 100 },
                                   { S("DTAINIZIO"), S("2021-01-01") } });
    form = std::make_unique<TFormGestBI>(S("Beni Immobili"), S("ADMIN"), S("11111"));
    onCard(RealEstateKind::Buildings, 9901);
    // Stays at -1 if no dialog opens; otherwise it holds the number of locks on the buildings seen
    // from inside the dialog. That keeps "not opened" apart from "opened without a lock", which
    // would be 0.
    int heldInDialog = -1;
    TCardDialog::SetDriver([&](TCardDialog& d) {
        heldInDialog = locks("PIFABBRICATI");
        // Cancelled at once: the lock is on the asset and not on a custodian's row, so it must go
        // even when nothing was entered.
        d.Annulla();
        return d.result();
    });
    form->Consegnatari().buttons[0]->click();
    EXPECT_EQ(heldInDialog, 1) << "held while the custodian is entered";
    EXPECT_EQ(locks("PIFABBRICATI"), 0) << "and let go after";

    const struct {
        const char* name;
        QPushButton* button;
        const char* remaining;
    } deletes[] = { { "concession", form->Concessioni().buttons[2], "SELECT COUNT(*) FROM PICONCESSIONI WHERE IDCONCESSIONE = 9961" },
        { "urban cadastre link", form->BtnDelCatUrb, "SELECT COUNT(*) FROM PIFABBRCATURB WHERE IDCATASTOURBANO = 9962" } };
    const QString second = QString::number(body->openSession());
    for (const auto& c : deletes) {
        SCOPED_TRACE(c.name);
        // Read again in each round, so that the lock is asked for with the stamp the building has
        // now and not with the one from before the first deletion.
        const QString stamp = value(S("SELECT TMSLOCK FROM PIFABBRICATI WHERE IDFABBRICATO = 9901"), {});
        // The other user takes the building itself, not the concession or the link: that alone
        // must stop the deletion.
        ASSERT_EQ(call(S("PkInventario"), S("fnPIFabbricatiRLkDph"), { S("9901"), second, stamp, S("?") }).result, 1);
        responder.clear();
        c.button->click();
        // No answer was pushed and a box telling of the refusal may appear; only the question must
        // not be among them.
        for (const auto& box : responder.boxes())
            EXPECT_NE(box.text, S("Confermi la cancellazione ?")) << "stopped before the question";
        EXPECT_EQ(value(S(c.remaining), {}).toInt(), 1);
        // Set back to -1, as the first dialog and an earlier round may have left a count in it.
        heldInDialog = -1;
        form->Consegnatari().buttons[0]->click();
        EXPECT_EQ(heldInDialog, -1) << "no dialog opens";

        // Released by the session that holds it. The same button then works, which shows that the
        // lock was what stopped it.
        ASSERT_EQ(call(S("PkInventario"), S("fnPIFabbricatiRls"), { S("9901"), second }).result, 1);
        responder.clear();
        responder.push(ResultYes);
        c.button->click();
        EXPECT_EQ(value(S(c.remaining), {}).toInt(), 0);
        EXPECT_EQ(locks("PIFABBRICATI"), 0);
    }
}

// Which kinds have which of the tabs, and the work-progress buttons only while the asset is immobilised.
TEST_F(FrmGestBITabsTest, TheTabsFollowTheKindAndTheImmobilisation)
{
    form = std::make_unique<TFormGestBI>(S("Beni Immobili"), S("ADMIN"), S("11111"));
    // Finds the page through the grid's parent and asks the tab control, so a tab hidden for the
    // kind gives false even though its widgets exist.
    const auto shown = [&](TFormGestBI::Detail& d) { return form->PCDettagliBI->isTabVisible(form->PCDettagliBI->indexOf(d.grid->parentWidget())); };
    struct Case {
        RealEstateKind kind;
        bool progress, characteristics;
    };
    // Land has neither tab and roads have both; buildings and public works have the progress of
    // works only.
    for (const Case& c : { Case { RealEstateKind::Buildings, true, false }, Case { RealEstateKind::Land, false, false },
             Case { RealEstateKind::Roads, true, true }, Case { RealEstateKind::PublicWorks, true, false } }) {
        form->CBGestione->setCurrentIndex(int(c.kind));
        EXPECT_EQ(shown(form->StatiLavori()), c.progress) << int(c.kind);
        EXPECT_EQ(shown(form->CaratteristicheTecniche()), c.characteristics) << int(c.kind);
        EXPECT_TRUE(shown(form->Concessioni()) && shown(form->Vincoli()) && shown(form->Utenze())) << int(c.kind);
    }
    // The same kind twice, with the state as the difference: 9901 is in I, so its progress cannot
    // be entered, while 9902 is in C and can.
    onCard(RealEstateKind::Buildings, 9901);
    EXPECT_FALSE(form->StatiLavori().buttons[0]->isEnabled()) << "not immobilised";
    EXPECT_TRUE(form->Concessioni().buttons[0]->isEnabled());
    onCard(RealEstateKind::Buildings, 9902);
    EXPECT_TRUE(form->StatiLavori().buttons[0]->isEnabled());
    EXPECT_EQ(form->PCDettagliBI->widget(2)->objectName(), S("TSLavori")) << "the tabs in their order";
}

// A characteristic's value as its type stores it, and the server refusing what does not fit it.
TEST_F(FrmGestBITabsTest, ACharacteristicsValueFollowsItsMeasureType)
{
    struct Case {
        const char* type;
        const char* value;
        bool accepted;
    };
    // Numbers are written the Italian way: 1.234,5 is accepted as a decimal, while 1,5 does not
    // fit a whole number. For F, empty is a proper answer next to S, and X is refused.
    const Case cases[] = { { "I", "12", true }, { "I", "1,5", false }, { "D", "1.234,5", true }, { "D", "abc", false }, { "F", "S", true },
        { "F", "X", false }, { "F", "", true }, { "S", "Asfalto‡Asphalt‡‡", true } };
    // Incremented before use, so the cases take 9931 to 9938 in order. Two of these keys are used
    // again below: 9935, the first of type F, and 9938, the last, whose value is in words. A case
    // added in between would shift them.
    int id = 9930;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        insert(S("PICARATTTECN"), { { S("IDCARATTTECN"), ++id }, { S("DESCARATTTECN"), S("Car %1").arg(id) }, { S("TIPOMISURA"), S(c.type) } });
        const db::CallResult r =
            call(S("PkInventarioBis"), S("fnPIVieCarattTecnIns"), { S("9903"), QString::number(id), S(c.value), body->sessionText(), S("?") });
        // Compares two truth values, so that a refusal that should have been an acceptance and the
        // reverse both fail, with the server's message.
        EXPECT_EQ(r.result == 1, c.accepted) << r.errDiag.toStdString();
    }
    // The id is still that of the last case, already measured on road 9903. "Cemento" fits its
    // type, so the refusal can only be for the second measure.
    const db::CallResult again =
        call(S("PkInventarioBis"), S("fnPIVieCarattTecnIns"), { S("9903"), QString::number(id), S("Cemento"), body->sessionText(), S("?") });
    EXPECT_NE(again.result, 1) << "a road measures each characteristic once";
    // The text is split at its separators into a column for each language; the one ending in __1
    // holds the second part of "Asfalto‡Asphalt‡‡".
    EXPECT_EQ(value(S("SELECT QTAMISURA__1 FROM PIVIECARATTTECN WHERE IDCARATTTECN = ?"), { id }), S("Asphalt")) << "a value in words in its languages";

    // yes or no: neither stores nothing
    form = std::make_unique<TFormGestBI>(S("Beni Immobili"), S("ADMIN"), S("11111"));
    // The dialog is built here by hand and not by the tab's button, so the query of the
    // characteristics is opened first for it to find the type.
    TDMBeniImmob::instance()->PICarattTecn->open();
    dialogs::TFormDlgCarTecVie dialog(S("INSERIMENTO"), S("9903"));
    dialog.EdtCarattTecn->SetText(S("9935"));
    EXPECT_EQ(dialog.TipoMisura(), S("F"));
    // With neither choice made the value is empty, which the server accepts for this type, as the
    // case with the empty string showed; it must not turn into N.
    EXPECT_EQ(dialog.Valore(), QString());
    dialog.RGSiNo->SetValue(S("N"));
    EXPECT_EQ(dialog.Valore(), S("N"));
}

} // namespace

namespace {

// The custodians' tab lists every column of a custody row, the reports of the current one and prints
// them; the disposal tab names its deed, chosen among the property deeds.
TEST_F(FrmGestBITabsTest, TheCustodiansShowTheirReportsAndPrintThemAndADisposalNamesItsDeed)
{
    const QString ses = body->sessionText();
    const QString official = value(S("SELECT MIN(IDFUNZIONARIO) FROM PIFUNZIONARI"));
    // Sixteen arguments with the output last, hence the custody's key at position 15 below.
    const db::CallResult held = inv("fnPIConsegnatariIns", { S("9901"), QString(), QString(), QString(), QString(), S("N"), QString(), subject, S("100"),
                                                             S("1"), S("01/01/2026"), QString(), official, S("Ufficio"), ses, S("?") });
    ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
    const db::CallResult report =
        call(S("PkInventarioBis"), S("fnPIVerbaliIns"), { S("1"), S("12"), S("01/02/2026"), official, QString(), ses, S("?") });
    ASSERT_EQ(report.result, 1) << report.errDiag.toStdString();
    // The report stands on its own until this link; without it the custody's grid of reports would
    // be empty.
    ASSERT_EQ(inv("fnPIConsegnVerbIns", { held.values.value(15), report.values.value(6), ses }).result, 1);
    // Two outputs close the list; the deed's key is the first, at position 18.
    const db::CallResult deed = call(S("PkInventTabBase"), S("fnPIAttiProprIns"),
        { QString(), S("7"), S("3"), S("15/03/2026"), QString(), S("1"), S("Vendita del magazzino"), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), ses, S("?"), S("?") });
    ASSERT_EQ(deed.result, 1) << deed.errDiag.toStdString();

    form = std::make_unique<TFormGestBI>(S("Beni Immobili"), S("ADMIN"), S("11111"));
    onCard(RealEstateKind::Buildings, 9901);
    TFormGestBI::Detail& custodians = form->Consegnatari();
    EXPECT_EQ(custodians.grid->DataSource()->dataSet()->recordCount(), 1);
    EXPECT_EQ(custodians.columns.size(), 9) << "Verbali and the nine columns of a custody row";
    EXPECT_TRUE(custodians.columns.contains(S("IDFUNZIONARIO")) && custodians.columns.contains(S("FLSUBCONSEGN")));
    EXPECT_EQ(form->DBGridConsegnVerb->DataSource()->dataSet()->recordCount(), 1);
    QString title, from;
    // Takes the place of the print dialog: notes the title and the first number proposed, and
    // returns 0 without printing.
    const auto previous = TFormStampaVerbali::SetDriver([&](TFormStampaVerbali& f) {
        title = f.windowTitle();
        from = f.EdtVerbI->GetText();
        return 0;
    });
    ASSERT_TRUE(form->BtnStampaVerbali->isEnabled());
    form->BtnStampaVerbali->click();
    TFormStampaVerbali::SetDriver(previous);
    EXPECT_EQ(title, S("Stampa verbali"));
    // The number the report was entered with, proposed from the current row without typing.
    EXPECT_EQ(from, S("12")) << "the current custodian's report";

    // the disposal's page shows its deed once: one caption, one description, one button to clear it
    QWidget* disposal = form->PCDettagliBI->findChild<QWidget*>(S("TSCessazione"));
    ASSERT_NE(disposal, nullptr);
    // Searched by name below the disposal's page only, so a widget of the same name elsewhere on
    // the card does not count.
    for (const char* name : { "LbAttoCess", "EdtDesAttoCess", "BtnDelAttoCess" })
        EXPECT_EQ(disposal->findChildren<QWidget*>(S(name)).size(), 1) << name;
    // Counted by the text too, which also finds a second caption that goes by another name.
    int deedCaptions = 0;
    for (const QLabel* l : disposal->findChildren<QLabel*>())
        deedCaptions += l->text() == S("Atto");
    EXPECT_EQ(deedCaptions, 1);

    form->BtnModifica->click();
    ASSERT_EQ(form->Mode(), TFormGestBI::ModeModifica);
    // the deed belongs to a disposal: its row opens once the asset is set to be disposed of
    EXPECT_FALSE(form->LbAttoCess->isEnabled());
    QTest::mouseClick(form->Stato()->BtnCessazione, Qt::LeftButton);
    ASSERT_TRUE(form->LbAttoCess->isEnabled());
    EXPECT_TRUE(form->BtnDelAttoCess->isEnabled());
    // Removes the lookup's driver on every way out, a failed ASSERT included. Declared after the
    // deed the driver refers to, it is destroyed before it.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    // Picks the deed by its key and accepts. If the list does not hold it the lookup is rejected
    // and the deed's field stays empty, so the check below fails.
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        return lookUp.DataSet()->locate(S("IDATTOPROPR"), deed.values.value(18).toLongLong()) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // The caption is a label with no click() of its own, so the release of the left button is sent
    // to it directly, at a point inside it.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->LbAttoCess, &click);
    EXPECT_EQ(form->EdtIdAttoCess->GetText(), deed.values.value(18));
    // The description follows from the key the lookup set; only a part is compared, since the
    // field may say more about the deed.
    EXPECT_TRUE(form->EdtDesAttoCess->GetText().contains(S("Vendita del magazzino"))) << form->EdtDesAttoCess->GetText().toStdString();
    form->BtnDelAttoCess->click();
    EXPECT_TRUE(form->EdtDesAttoCess->GetText().isEmpty());
    // Agrees to leave the change without saving, so that the form is not destroyed in the middle
    // of it.
    responder.push(ResultYes);
    form->Abbandona();
}

} // namespace
