// The movable-assets register: its search with every value bound, a new asset entered, saved or
// abandoned, a refused save, and the custodian check and the lock in front of "Modifica".

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMVwInventario.h"
#include "inventory/assets/FrmDlgDuplicaBene.h"
#include "inventory/assets/FrmGestBM.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "core/table/FrmLookUp.h"
#include "testing/ScriptedResponder.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Exercises the movable-assets register through its own buttons and edits, on assets seeded in the
// host's database. The form goes between a list (ModeViste), a card being viewed (ModeRicerca), a
// card being changed (ModeModifica) and a new one (ModeInserimento), and the tests follow those
// moves together with the locks taken and released. Boxes are answered by the responder, whose
// replies must be queued before the click that asks; the look-up and the duplication dialog are
// answered by handlers that are cleared after use. Outcomes are compared with the form's fields,
// the rows of PIBENIMOBILI and the lock count.
class FrmGestBMTest : public corvan::inventory::testing::InventoryHost {
protected:
    void TearDown() override
    {
        // The form is destroyed while the host's database and session are still there.
        form.reset();
        InventoryHost::TearDown();
    }
    void open(const char* rights = "11111")
    {
        // The new form is built before the assignment destroys an old one, so tests that reopen
        // call form.reset() first and never have two at once.
        form = std::make_unique<TFormGestBM>(S("Beni Mobili"), S("ADMIN"), S(rights));
    }
    QStringList keysOf(TDataSet* d)
    {
        QStringList out;
        // The walk leaves the list past its last row; a test that needs a current row has to
        // locate it afterwards.
        for (d->first(); !d->eof(); d->next())
            out << d->fieldByName(S("IDBENEMOBILE"))->asString();
        return out;
    }
    // The keys the list shows after "Applica", sorted.
    QStringList searched()
    {
        form->BtnApplicaRicerca->click();
        return sorted(keysOf(form->Lista()));
    }
    static QStringList sorted(QStringList keys)
    {
        // The order is that of text, so 10 comes before 9; this does no harm because both sides of
        // a comparison are sorted alike.
        keys.sort();
        return keys;
    }
    // the card filled for a new asset
    void fill(int number)
    {
        form->EdtProgr->SetText(QString::number(number));
        form->EdtLkpTipoBene->SetLookupValue(S("1"));
        form->EdtDesBene->SetMLText(S("Armadio"));
        form->EdtCategoria->SetText(S("1"));
        form->EdtClasse->SetText(S("1"));
        form->EdtDataProv->SetText(S("01/03/2026"));
        // Three units at 100,00 make a total of 300,00, which the tests expect as 30000 cents.
        form->EdtQta->setValue(3);
        form->EdtImpUni->SetText(S("100,00"));
    }

    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TFormGestBM> form;
};

TEST_F(FrmGestBMTest, TheSearchFindsAssetsByEachFieldWithTheValuesBound)
{
    const QString quoted = savedAsset(21, 1);
    // The apostrophe would end the text early if the value were pasted into the query, so finding
    // this asset shows that it is bound.
    exec(S("UPDATE PIBENIMOBILI SET MATRICOLA = ? WHERE IDBENEMOBILE = ?"), { S("AB'1"), quoted.toLongLong() });
    const QString other = savedAsset(22, 2);
    exec(S("UPDATE PIBENIMOBILI SET DESBENEMOBILE = ? WHERE IDBENEMOBILE = ?"), { S("Tavolo riunioni"), other.toLongLong() });
    // The supplier is not a column of the asset but a row of its origins, so this search has to go
    // through PIBENIMOBPROVEN.
    insert(S("PIBENIMOBPROVEN"), { { S("IDBENEMOBPROVEN"), 9751 }, { S("IDBENEMOBILE"), other.toLongLong() }, { S("IDCREDDEB"), subject.toLongLong() } });
    const QString prepared = savedAsset(23, 1);
    exec(S("UPDATE PIBENIMOBILI SET CODSTATO = 'P' WHERE IDBENEMOBILE = ?"), { prepared.toLongLong() });
    open();
    // Each case sets one field and names the assets it should find. The text x' OR '1'='1 would
    // return every asset if it became part of the query; bound as a value it matches none.
    const struct {
        const char* name;
        std::function<void()> set;
        QStringList found;
    } cases[] = {
        { "nothing typed", [] {}, { quoted, other, prepared } },
        { "an internal code with a quote", [&] { form->EdtFltMatricola->SetText(S("AB'1")); }, { quoted } },
        { "a quote that would end the text", [&] { form->EdtFltMatricola->SetText(S("x' OR '1'='1")); }, {} },
        { "the number", [&] { form->EdtNumFlt->SetText(S("22")); }, { other } },
        { "part of the description in another case", [&] { form->EdtDescr->SetText(S("RIUNION")); }, { other } },
        { "the state prepared from an invoice", [&] { form->RGStatoFlt->button(3)->setChecked(true); }, { prepared } },
        { "the supplier of an origin", [&] { form->EdtFornFlt->SetText(subject); }, { other } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fields add up in a search, so all are emptied and the state is put back to its first
        // button before each case. With that button even the prepared asset is found, as the first
        // case shows.
        for (controls::TCVEdit* e : { form->EdtFltMatricola, form->EdtNumFlt, form->EdtDescr, form->EdtFornFlt })
            e->SetText(QString());
        form->RGStatoFlt->button(0)->setChecked(true);
        c.set();
        EXPECT_EQ(searched(), sorted(c.found));
    }
}

TEST_F(FrmGestBMTest, ANewAssetIsSavedIntoTheInventoryOrAbandonedAndARefusedSaveKeepsTheCard)
{
    // This asset takes number 5, the one the new card tries first.
    savedAsset(5, 1);
    open();
    form->BtnInserimento->click();
    ASSERT_EQ(form->Mode(), TFormGestBM::ModeInserimento);
    const QString key = form->EdtNumBene->GetText();
    ASSERT_FALSE(key.isEmpty());
    // The insert button already creates the row, before anything is saved. That is why abandoning
    // a new asset has to delete it again.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key.toLongLong() }), S("1"));
    fill(5);
    EXPECT_EQ(form->EdtTotale->GetAmount(), Amount::fromCents(30000));
    // The direct fnPIBeniMobiliUpd call in the instalments test passes 27 arguments too; a field
    // added to the save changes both.
    EXPECT_EQ(form->ArgomentiSalvataggio().size(), 27);

    // a number another asset holds: refused, the mode and the card stay
    EXPECT_FALSE(form->Conferma());
    EXPECT_EQ(form->Mode(), TFormGestBM::ModeInserimento);
    // The refused save must not reload the card, or the user would lose what was typed.
    EXPECT_EQ(form->EdtProgr->GetText(), S("5"));
    EXPECT_EQ(form->EdtDesBene->GetMLText(), S("Armadio"));
    ASSERT_GE(responder.count(), 1);

    // The highest number in use is 5, so the next one proposed is 6.
    form->CalcolaProgressivo();
    EXPECT_EQ(form->EdtProgr->GetText(), S("6"));
    // Boxes from the refused save are dropped, so the count below covers only the successful one.
    responder.clear();
    ASSERT_TRUE(form->Conferma());
    EXPECT_EQ(form->Mode(), TFormGestBM::ModeRicerca);
    ASSERT_EQ(responder.count(), 1) << "the word once the card is saved";
    EXPECT_EQ(responder.last().text, S("Bene salvato."));
    EXPECT_EQ(form->LbCodStato->text(), S("In Inventario"));
    // Nothing has left the inventory yet, so the current amount equals the full 3 x 100,00.
    EXPECT_EQ(form->EdtImpAtt->GetAmount(), Amount::fromCents(30000));
    // The insert held a lock on its new row, and the save releases it.
    EXPECT_EQ(locksOf(key), 0);

    form->BtnInserimento->click();
    const QString abandoned = form->EdtNumBene->GetText();
    // A second key proves that the insert made a new row and did not reopen the saved asset.
    ASSERT_NE(abandoned, key);
    EXPECT_EQ(form->EdtTotale->GetAmount(), Amount::fromCents(0)) << "a new card keeps nothing of the asset shown before it";
    EXPECT_EQ(form->LbCodStato->text(), S("In Inventario")) << "a new asset is one of the inventory";
    EXPECT_EQ(form->EdtQtaAtt->GetText(), S("1"));
    EXPECT_EQ(form->EdtQta->value(), 1);
    // The first answer is No, so the card must survive the question; only the Yes queued later
    // abandons it.
    responder.push(ResultNo);
    form->BtnAbbandona->click();
    EXPECT_EQ(responder.last().text, S("Sicuro di voler abbandonare?"));
    EXPECT_EQ(form->Mode(), TFormGestBM::ModeInserimento) << "No keeps the new card";
    responder.push(ResultYes);
    form->BtnAbbandona->click();
    // A new asset that is abandoned has no card to return to, so the form goes back to the list.
    // Abandoning a change goes back to viewing the card instead.
    EXPECT_EQ(form->Mode(), TFormGestBM::ModeViste);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { abandoned.toLongLong() }), S("0"));
}

// A PC bought in three units for 3.000,00: the card works out its current total and original
// depreciation amount and saves them; one unit out leaves the rest in the inventory, worth 2.000,00 on
// its card, which still opens for a change; awaiting disposal, it opens with its data read only.
TEST_F(FrmGestBMTest, ANewAssetIsSavedWithTheAmountsTheCardWorksOutAndOneThatLeavesOpensReadOnly)
{
    open();
    form->BtnInserimento->click();
    const QString key = form->EdtNumBene->GetText();
    // The card is still empty here, and the message names the inventory number as the missing
    // field.
    ASSERT_TRUE(form->Conferma() == false);
    EXPECT_EQ(responder.last().text, S("Campi obbligatori non inseriti o errati.\nManca: Progressivo Inventario")) << "the field in the main text";
    fill(7);
    // Everything but the type is filled, so the message has to name the type.
    form->EdtLkpTipoBene->SetLookupValue(QString());
    EXPECT_FALSE(form->Conferma());
    EXPECT_TRUE(responder.last().text.contains(S("Tipo"))) << responder.last().text.toStdString();
    // Choosing the type again also brings its coefficient, which the next checks read without
    // anyone having typed it.
    form->EdtLkpTipoBene->SetLookupValue(S("1"));
    EXPECT_EQ(form->EdtCoeff->GetText(), S("3")) << "the type's coefficient";
    // the coefficient's percentage as the program writes numbers, on either engine
    EXPECT_EQ(form->CBCoeff->currentText(), S("15,00% Macchinari, apparecchi, attrezzature, impianti e altri beni mobili"));
    // the class chosen through its caption among every class, which brings its category
    form->EdtCategoria->SetText(QString());
    // Both codes are emptied first, so the values found afterwards can only come from the look-up.
    form->EdtClasse->SetText(QString());
    {
        // The destructor clears the look-up handler however this block is left, even by an early
        // return or an exception.
        struct Restore {
            ~Restore() { table::SetLookUpDriver({}); }
        } restore;
        // Chooses the class with id 2; if it isn't offered the look-up is cancelled and the checks
        // on the two codes fail.
        table::SetLookUpDriver([](table::TFrmLookUp& l) { return l.DataSet()->locate(S("IDBMCLASSE"), 2) ? int(QDialog::Accepted) : int(QDialog::Rejected); });
        // The caption is a QLabel and has no click() of its own, so a mouse release is sent to it
        // directly.
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->findChild<QLabel*>(S("LbClasse")), &click);
    }
    EXPECT_EQ(form->EdtClasse->GetText(), S("2"));
    EXPECT_EQ(form->EdtCategoria->GetText(), S("1"));
    // The quantity of 3 set by fill is kept, so 3 x 1000,00 gives 3.000,00, or 300000 cents, in
    // all three amounts.
    form->EdtImpUni->SetText(S("1000,00"));
    EXPECT_EQ(form->EdtTotale->GetAmount(), Amount::fromCents(300000));
    EXPECT_EQ(form->EdtImpTotAtt->GetAmount(), Amount::fromCents(300000));
    EXPECT_EQ(form->EdtImpAmm->GetAmount(), Amount::fromCents(300000));
    ASSERT_TRUE(form->Conferma()) << responder.last().text.toStdString();
    // The three amounts are joined into one text so that a single comparison covers them; the
    // table holds them in cents.
    EXPECT_EQ(value(S("SELECT IMPTOTALE || '/' || IMPTOTATTUALE || '/' || IMPAMMORT FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key.toLongLong() }),
        S("300000/300000/300000"));
    EXPECT_EQ(form->EdtImpAtt->GetAmount(), Amount::fromCents(300000));

    // what the disposal dialog calls: the asset's lock, then one unit out
    const auto dispose = [&](const char* quantity, const char* kind) {
        // The stamp is read anew at each disposal, because the lock call takes the row's current
        // one and the row has changed in between.
        const QString stamp = value(S("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key.toLongLong() });
        ASSERT_EQ(inv("fnPIBeniMobiliRLkDph", { key, body->sessionText(), stamp, S("?") }).result, 1);
        const db::CallResult r = inv("fnPIBeniMobCessazIns", { key, S(quantity), S(kind), S("1"), S("10/06/2026"), QString(), QString(), QString(),
                                                                QString(), QString(), body->sessionText(), S("?"), S("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The lock must be given back before the form is reopened, since BtnModifica takes it for
        // itself.
        ASSERT_EQ(inv("fnPIBeniMobiliRls", { key, body->sessionText() }).result, 1);
        // A fresh form reads the list and the card again, so nothing shown is left over from
        // before the disposal.
        form.reset();
        open();
        ASSERT_TRUE(form->Lista()->locate(S("IDBENEMOBILE"), key.toLongLong()));
        form->BtnModifica->click();
    };
    // One of three units leaves, so two remain: 2 x 1000,00 is the 200000 cents expected below.
    dispose("1", "F");
    ASSERT_EQ(form->Mode(), TFormGestBM::ModeModifica) << "the custodian check passes on what is left";
    EXPECT_EQ(form->LbCodStato->text(), S("In Inventario"));
    EXPECT_EQ(form->EdtImpAtt->GetAmount(), Amount::fromCents(200000));
    EXPECT_EQ(form->EdtQtaAtt->GetText(), S("2"));
    EXPECT_EQ(form->EdtImpTotAtt->GetAmount(), Amount::fromCents(300000))
        << "the current total saved with the card, which a disposal leaves";
    EXPECT_TRUE(form->EdtDesBene->isEnabled());
    // Yes abandons the change and frees the asset, which the next disposal has to lock.
    responder.push(ResultYes);
    form->BtnAbbandona->click();

    // The last two units go in the other kind of disposal, which turns the whole asset to
    // awaiting.
    dispose("2", "A");
    ASSERT_EQ(form->Mode(), TFormGestBM::ModeModifica);
    EXPECT_EQ(form->LbCodStato->text(), S("In Attesa di Cessazione"));
    // The mode is still that of a change, yet the data fields stay disabled: the asset's state
    // decides here, not the mode alone.
    for (QWidget* w : std::initializer_list<QWidget*> { form->EdtDesBene, form->EdtQta, form->EdtImpUni, form->EdtLkpTipoBene, form->MNote,
             form->EdtImpTotAtt, form->EdtProgr })
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Conferma is called directly, so the refusal doesn't depend on the fields being disabled.
    EXPECT_FALSE(form->Conferma()) << "the server keeps its data too";
    responder.push(ResultYes);
    form->BtnAbbandona->click();
    EXPECT_EQ(form->Mode(), TFormGestBM::ModeRicerca);
}

// A plan computed on the plan amounts shows them on the card; the contributions' page follows the asset.
// A card only read shows every field greyed alike, the figures it only shows among them; while the
// asset is changed those figures are shown as the rest but never take what is typed.
TEST_F(FrmGestBMTest, TheFiguresTheCardOnlyShowsAreGreyedWithTheRestAndNeverTyped)
{
    // Only a saved asset has a card to view, so one is seeded and chosen in the list before
    // Ricerche opens it.
    const QString key = savedAsset(41, 2);
    open();
    ASSERT_TRUE(form->Lista()->locate(S("IDBENEMOBILE"), key.toLongLong()));
    form->Ricerche();
    ASSERT_EQ(form->Mode(), TFormGestBM::ModeRicerca);
    // These fields hold figures that are worked out. They are checked in three steps: disabled
    // while viewing, enabled but read only while changing, and disabled again after the change is
    // abandoned.
    const std::initializer_list<QWidget*> shown { form->EdtTotale, form->EdtQtaAtt, form->EdtImpAtt, form->EdtImpAmmContab, form->EdtImpContr };
    for (QWidget* w : shown)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form->EdtDesBene->isEnabled());

    form->BtnModifica->click();
    ASSERT_EQ(form->Mode(), TFormGestBM::ModeModifica);
    EXPECT_TRUE(form->EdtDesBene->isEnabled());
    for (QWidget* w : shown) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->isEnabled());
        // isReadOnly belongs to QLineEdit, so the widget is cast, and the test stops if one of
        // them is of another type.
        auto* line = qobject_cast<QLineEdit*>(w);
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->isReadOnly());
        const QString before = line->text();
        line->setFocus();
        // A real key press is sent, since setting the text from code would get past the read-only
        // state.
        QTest::keyClicks(line, S("9"));
        EXPECT_EQ(line->text(), before);
    }
    responder.push(ResultYes);
    form->BtnAbbandona->click();
    EXPECT_EQ(form->Mode(), TFormGestBM::ModeRicerca);
    for (QWidget* w : shown)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(FrmGestBMTest, APlanMadeByTheInstalmentsShowsItsAmounts)
{
    // The "?" marks the place of a value the call gives back; the new key is therefore read at
    // index 1, where the "?" stands.
    const QString key = inv("fnPIBeniMobiliChiave", { body->sessionText(), S("?") }).values.value(1);
    // The asset is saved by the stored call rather than through the card, so the contribution
    // values are known and the form only has to show them.
    const db::CallResult saved = inv("fnPIBeniMobiliUpd",
        { key, QString(), S("51"), S("M51"), S("1"), S("Bene 51"), S("1"), QString(), S("1"), S("1"), S("01/02/2026"), QString(), S("1"), QString(),
            S("1000,00"), S("2026"), S("3"), S("100"), S("1"), S("1000,00"), S("1000,00"), S("1000,00"), QString(), QString(), QString(),
            body->sessionText(), S("?") });
    ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();
    // The plan is computed before the form opens, so the card finds it at its first reading.
    const db::CallResult plan = call(S("PkInventarioBis"), S("fnPIPianiAmmortCalcRateCost"),
        { QString(), QString(), QString(), QString(), key, body->sessionText() });
    ASSERT_EQ(plan.result, 1) << plan.errDiag.toStdString();
    open();
    ASSERT_TRUE(form->Lista()->locate(S("IDBENEMOBILE"), key.toLongLong()));
    form->Ricerche();
    ASSERT_EQ(form->Mode(), TFormGestBM::ModeRicerca);
    // isHidden tells whether the panel itself was hidden. isVisible would be false in any case,
    // because the form is never shown here.
    EXPECT_FALSE(form->PnlImpPiano->isHidden());
    // The 1000,00 saved above is 100000 cents.
    EXPECT_EQ(form->EdtImpAmmPiano->GetAmount(), Amount::fromCents(100000));
    EXPECT_EQ(form->EdtTotPiano->GetAmount(), Amount::fromCents(100000));
    // The 3 and the 100 are those passed in the save above.
    EXPECT_EQ(form->EdtCoeffContr->GetText(), S("3"));
    EXPECT_EQ(form->EdtPrimoAnnoContr->GetText(), S("100"));
}

TEST_F(FrmGestBMTest, ModificaNeedsTheCustodianCheckAndTheLockThatASecondSessionIsRefused)
{
    const QString key = savedAsset(31, 2);
    open();
    ASSERT_TRUE(form->Lista()->locate(S("IDBENEMOBILE"), key.toLongLong()));
    // custodians holding more than the asset has: the check fails and "Modifica" does nothing
    insert(S("PICONSEGNATARI"), { { S("IDCONSEGN"), 9761 }, { S("IDBENEMOBILE"), key.toLongLong() }, { S("FLSUBCONSEGN"), S("N") },
                                    { S("PERCAPPARTEN"), 100 }, { S("QUANTITA"), 5 }, { S("IDCREDDEB"), subject.toLongLong() } });
    // The check comes before the lock: when it fails the form stays in the list and no lock is
    // left to release.
    form->BtnModifica->click();
    EXPECT_EQ(form->Mode(), TFormGestBM::ModeViste);
    EXPECT_EQ(locksOf(key), 0);

    // With one unit held, the custodians no longer exceed the asset and the same click goes
    // through.
    exec(S("UPDATE PICONSEGNATARI SET QUANTITA = 1 WHERE IDCONSEGN = 9761"), {});
    form->BtnModifica->click();
    ASSERT_EQ(form->Mode(), TFormGestBM::ModeModifica);
    EXPECT_EQ(locksOf(key), 1);
    // A second session plays another user while the form's own session holds the lock.
    const QString second = QString::number(body->openSession());
    const QString stamp = value(S("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key.toLongLong() });
    // The stamp is current, and the same one is accepted once the form lets go, so the refusal
    // here is due to the lock.
    EXPECT_EQ(inv("fnPIBeniMobiliRLkDph", { key, second, stamp, S("?") }).result, 0);
    responder.push(ResultYes);
    form->BtnAbbandona->click();
    EXPECT_EQ(form->Mode(), TFormGestBM::ModeRicerca);
    EXPECT_EQ(locksOf(key), 0);
    // The second session gets the lock as soon as the change is abandoned.
    EXPECT_EQ(inv("fnPIBeniMobiliRLkDph", { key, second, stamp, S("?") }).result, 1);

    // a user who may only read sees the card but cannot change it
    form.reset();
    // With only the first flag set both buttons are disabled, and ImpostaModo refuses the insert
    // mode even when called directly.
    open("10000");
    EXPECT_FALSE(form->BtnInserimento->isEnabled());
    EXPECT_FALSE(form->BtnModifica->isEnabled());
    EXPECT_FALSE(form->ImpostaModo(TFormGestBM::ModeInserimento));
}

TEST_F(FrmGestBMTest, TheSearchLookUpsFollowTheirCodesAndNarrowTheListByCustodianRowsAndOrigins)
{
    insert(S("CFCENTRIDICOSTORICAVO"), { { S("CODCDC"), S("CC7") }, { S("DESCDC"), S("Scuole") } });
    insert(S("CFCENTRIDICOSTORICAVO"), { { S("CODCDC"), S("CC8") }, { S("DESCDC"), S("Biblioteca") } });
    // The custodians' combo lists only subjects with this flag, so it must be set before the form
    // is opened.
    exec(S("UPDATE CFANAGRCREDDEB SET FLCONSEGNAT = 'S' WHERE IDCREDDEB = ?"), { subject.toLongLong() });
    // Each asset is reached by a different way: the first two by custodian rows with cost centres
    // CC7 and CC8, the third only by an origin. A filter that looked in the wrong table would find
    // the wrong asset.
    const QString school = savedAsset(41, 1);
    const QString library = savedAsset(42, 1);
    const QString bought = savedAsset(43, 1);
    const auto custodian = [&](int id, const QString& asset, const char* centre) {
        insert(S("PICONSEGNATARI"), { { S("IDCONSEGN"), id }, { S("IDBENEMOBILE"), asset.toLongLong() }, { S("FLSUBCONSEGN"), S("N") },
                                        { S("PERCAPPARTEN"), 100 }, { S("QUANTITA"), 1 }, { S("CODCDC"), S(centre) },
                                        { S("IDCREDDEB"), subject.toLongLong() } });
    };
    // Both rows name the same subject, so a search by custodian finds two assets while one by cost
    // centre finds a single asset.
    custodian(9771, school, "CC7");
    custodian(9772, library, "CC8");
    insert(S("PIBENIMOBPROVEN"), { { S("IDBENEMOBPROVEN"), 9773 }, { S("IDBENEMOBILE"), bought.toLongLong() }, { S("IDCREDDEB"), subject.toLongLong() } });
    open();
    // a choice in the combo as the user makes it: the row activated
    const auto choose = [](controls::TCVDBLookupCombo* combo, const QString& key) {
        const int row = combo->findData(key, Qt::UserRole);
        ASSERT_GE(row, 0) << key.toStdString();
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    };
    // Each pair of edit and combo must agree whichever of the two is used: a code typed selects
    // the row, and a row chosen writes the code.
    const struct {
        const char* name;
        controls::TCVEdit* edit;
        controls::TCVDBLookupCombo* combo;
        bool typed; // the code typed in the edit, else chosen in the combo
        QString code;
        QStringList found;
    } cases[] = {
        { "a cost centre chosen", form->EdtCdCFlt, form->CBCdCFlt, false, S("CC7"), { school } },
        { "a cost centre typed", form->EdtCdCFlt, form->CBCdCFlt, true, S("CC8"), { library } },
        { "a custodian typed", form->EdtConsFlt, form->CBConsFlt, true, subject, { school, library } },
        { "a custodian chosen", form->EdtConsFlt, form->CBConsFlt, false, subject, { school, library } },
        { "a supplier chosen", form->EdtFornFlt, form->CBFornFlt, false, subject, { bought } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying an edit must also empty its combo, which the next loop checks before the new
        // value goes in.
        for (controls::TCVEdit* e : { form->EdtCdCFlt, form->EdtConsFlt, form->EdtFornFlt })
            e->SetText(QString());
        for (controls::TCVDBLookupCombo* b : { form->CBCdCFlt, form->CBConsFlt, form->CBFornFlt })
            EXPECT_TRUE(b->LookupValue().isEmpty());
        if (c.typed)
            c.edit->SetText(S(" ") + c.code + S(" "));
        else
            choose(c.combo, c.code);
        EXPECT_EQ(c.combo->LookupValue(), c.code);
        EXPECT_EQ(c.edit->GetText().trimmed(), c.code);
        EXPECT_EQ(searched(), sorted(c.found));
    }
    // the custodians' combo offers only subjects who hold assets
    exec(S("UPDATE CFANAGRCREDDEB SET FLCONSEGNAT = 'N' WHERE IDCREDDEB = ?"), { subject.toLongLong() });
    // The form is built again so that its combos are filled after the flag has changed.
    form.reset();
    open();
    // findData gives -1 when the key isn't there. The subject has left the custodians but is still
    // offered as a supplier.
    EXPECT_LT(form->CBConsFlt->findData(subject, Qt::UserRole), 0);
    EXPECT_GE(form->CBFornFlt->findData(subject, Qt::UserRole), 0);
}

TEST_F(FrmGestBMTest, TheNavigationMovesTheListAndTheCardOnlyWhileBrowsingAndTheTreePageOnlyInTheList)
{
    const QStringList keys { savedAsset(51, 1), savedAsset(52, 1), savedAsset(53, 1) };
    // The same moves are tried with the button for all assets off and on, since navigation has to
    // work on whichever list is in use.
    for (const bool all : { false, true }) {
        SCOPED_TRACE(all ? "every asset" : "the classified assets");
        form.reset();
        open();
        form->BtnVisualizzaTutti->setChecked(all);
        TDataSet* list = form->Lista();
        ASSERT_EQ(list->recordCount(), 3);
        list->first();
        // Reads the four buttons afresh at each call, in the order first, prior, next, last.
        const auto buttons = [&] {
            return QList<bool> { form->BtnFirst->isEnabled(), form->BtnPrior->isEnabled(), form->BtnNext->isEnabled(), form->BtnLast->isEnabled() };
        };
        // On the first of three rows there is nothing before it, so only next and last are
        // enabled.
        EXPECT_EQ(buttons(), (QList<bool> { false, false, true, true }));
        EXPECT_TRUE(form->TabAlbero->tabBar()->isEnabled());

        // viewing a card: each move loads the card of the row moved to, the list keeps its rows
        form->BtnRicerche->click();
        ASSERT_EQ(form->Mode(), TFormGestBM::ModeRicerca);
        EXPECT_FALSE(form->TabAlbero->tabBar()->isEnabled());
        const QString firstCard = form->EdtNumBene->GetText();
        // From row 1 of 3 this goes to row 2, where all four moves are possible.
        form->BtnNext->click();
        EXPECT_EQ(form->EdtNumBene->GetText(), list->fieldByName(S("IDBENEMOBILE"))->asString());
        EXPECT_NE(form->EdtNumBene->GetText(), firstCard);
        EXPECT_EQ(buttons(), (QList<bool> { true, true, true, true }));
        form->BtnLast->click();
        EXPECT_EQ(list->recNo(), 3);
        EXPECT_EQ(form->EdtNumBene->GetText(), list->fieldByName(S("IDBENEMOBILE"))->asString());
        EXPECT_EQ(buttons(), (QList<bool> { true, true, false, false }));
        // Going back to the first row gives the card that the locked part below compares with.
        form->BtnFirst->click();
        EXPECT_EQ(form->EdtNumBene->GetText(), firstCard);

        // a locked card stays the one saved: no move while changing it
        form->BtnModifica->click();
        ASSERT_EQ(form->Mode(), TFormGestBM::ModeModifica);
        EXPECT_EQ(buttons(), (QList<bool> { false, false, false, false }));
        // Naviga is called directly, past the disabled buttons, to show that the move itself is
        // refused and that both the card and the list's row stay.
        form->Naviga(TFormGestBM::Passo::Successivo);
        EXPECT_EQ(form->EdtNumBene->GetText(), firstCard);
        EXPECT_EQ(list->fieldByName(S("IDBENEMOBILE"))->asString(), firstCard);
        responder.push(ResultYes);
        form->BtnAbbandona->click();
        EXPECT_EQ(form->Mode(), TFormGestBM::ModeRicerca);
        EXPECT_EQ(locksOf(firstCard), 0);
        EXPECT_EQ(form->EdtNumBene->GetText(), firstCard);
        // The list is still on its first row, so next is enabled again once the change is over.
        EXPECT_TRUE(form->BtnNext->isEnabled());
        // The same button that opened the card now goes back to the list, where the tree page can
        // be chosen again.
        form->BtnRicerche->click();
        EXPECT_EQ(form->Mode(), TFormGestBM::ModeViste);
        EXPECT_TRUE(form->TabAlbero->tabBar()->isEnabled());
    }
}

} // namespace

// Stands after the unnamed namespace, whose fixture can still be used anywhere later in this
// source file.
TEST_F(FrmGestBMTest, DuplicazioneRefusesAnAssetOutOfTheInventoryAndMakesTheCopiesItIsAskedFor)
{
    const QString out = savedAsset(7, 1), awaiting = savedAsset(8, 2);
    // State F is out of the inventory and may not be copied; state A still awaits its disposal and
    // may.
    exec(S("UPDATE PIBENIMOBILI SET CODSTATO = ? WHERE IDBENEMOBILE = ?"), { S("F"), out.toLongLong() });
    exec(S("UPDATE PIBENIMOBILI SET CODSTATO = ? WHERE IDBENEMOBILE = ?"), { S("A"), awaiting.toLongLong() });
    open();
    int shown = 0;
    // Plays the user in the duplication dialog: the first Conferma has no number and is refused,
    // the second asks for three copies. The counter tells whether the dialog was opened at all.
    TFormDlgDuplicaBene::SetDriver([&](TFormDlgDuplicaBene& d) {
        ++shown;
        EXPECT_FALSE(d.Conferma()) << "no number of copies";
        d.EdtOccorrenze->SetText(S("3"));
        d.Conferma();
        return d.result();
    });
    ASSERT_TRUE(form->Lista()->locate(S("IDBENEMOBILE"), out.toLongLong()));
    form->BtnDuplicazione->click();
    // The asset out of the inventory is refused before the dialog opens, so the handler has not
    // run.
    EXPECT_EQ(shown, 0);
    ASSERT_TRUE(form->Lista()->locate(S("IDBENEMOBILE"), awaiting.toLongLong()));
    form->BtnDuplicazione->click();
    TFormDlgDuplicaBene::SetDriver({});
    EXPECT_EQ(shown, 1);
    QStringList texts;
    for (const auto& b : responder.boxes())
        texts << b.text;
    // The texts are joined to check their order as well: the refusal of the first asset, then the
    // missing number. The copies that succeed add no box.
    EXPECT_EQ(texts.join(S(" | ")), S("Non è possibile duplicare un bene fuori inventario. | Numero di occorrenze non avvalorato ."));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIBENIMOBILI WHERE PROGRINVENT IN (9, 10, 11) AND CODSTATO = 'I'")), S("3"));
    // the list shows the copies
    form->Lista()->last();
    // The two assets seeded and their three copies make five rows.
    EXPECT_EQ(keysOf(form->Lista()).size(), 5);
}
