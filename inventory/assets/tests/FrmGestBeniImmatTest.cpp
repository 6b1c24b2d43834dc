// The register of the intangible and financial assets: a title with its detail rows, a debt with its
// instalments and a deposited good saved, changed under the record's lock (another session refused)
// and deleted; a prepared title saved without a number and numbered later; refused saves that keep
// what was typed, the mode and the lock.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "inventory/assets/FrmDmImmateriali.h"
#include "inventory/assets/FrmGestBeniImmat.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "testing/ScriptedResponder.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Drives the register form TFormGestBeniImmat against the host's database, typing into its
// controls, calling its actions and then reading the tables to see what was stored. SetUp adds the
// lookup rows the records need and replaces the detail dialog with a hook that writes rows through
// pkInventImmat. The helpers open the form and fill a title, and the tests carry on from the mode
// the form is left in. Page index 0 stands for titles, 1 for debts and 2 for deposited goods, in
// ImpostaGestione and in the control arrays alike. Lock checks count the rows of CFLOCKS.
class FrmGestBeniImmatTest : public corvan::inventory::testing::InventoryHost {
protected:
    void SetUp() override
    {
        InventoryHost::SetUp();
        insert(S("PITIPIBENE"), { { S("IDTIPOBENE"), 9811 }, { S("GRUPPOTIPOBENE"), S("TPO") }, { S("DESTIPOBENE"), S("Azioni") } });
        insert(S("PIBMCATEGORIE"), { { S("IDBMCATEGORIA"), 9821 }, { S("DESBMCATEGORIA"), S("Opere d'arte") } });
        insert(S("PIBMCLASSI"), { { S("IDBMCLASSE"), 9822 }, { S("IDBMCATEGORIA"), 9821 }, { S("CODBMCLASSE"), S("QUA") }, { S("DESBMCLASSE"), S("Quadri") } });
        // Index 3 is the place of the trailing "?" in the argument list, where the function hands
        // back the new key. The debt test later picks this nature in its combo.
        nature = immat("fnPINatBeneIns", { S("D"), S("Mutui"), body->sessionText(), S("?") }).values.value(3);
        // the detail dialogs as a user fills them
        TFormGestBeniImmat::SetDetailDialog([this](int kind, const QString& mode, const QString& key) {
            // Noted before the mode is looked at, so a call in another mode would show up in the
            // list as well.
            details << kind;
            if (mode != TFormGestBeniImmat::ModeInserimento)
                return 2;
            QStringList args = kind == 0 ? QStringList { key, S("2"), S("10,00"), S("01/01/2026"), S("31/12/2026"), QString(), body->sessionText(), S("?") }
                                         : QStringList { key, S("N"), S("30/06/2026"), S("0,00"), S("250,00"), body->sessionText(), S("?") };
            return CallStoredFunction(dm->Proc(), S("pkInventImmat"), kind == 0 ? S("fnPITitPartObbDettIns") : S("fnPIDebCredRateIns"), args) ? 1 : 2;
        });
    }
    // The hook is set through the class and not through one form, and its lambda captures this
    // fixture, so it has to be cleared before the fixture goes away. The form is destroyed next,
    // while the host is still up.
    void TearDown() override
    {
        TFormGestBeniImmat::SetDetailDialog({});
        form.reset();
        InventoryHost::TearDown();
    }
    // Calls straight into the package, bypassing the form. The argument lists end with the session
    // and a "?" for the value handed back, except the lock call, which has the session second.
    db::CallResult immat(const char* fn, const QStringList& args) { return call(S("pkInventImmat"), S(fn), args); }
    // Counts the locks on a whole table, whichever record or session they belong to, so an
    // expected 0 or 1 holds for all of them together.
    int locks(const char* table) { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), { S(table) }).toInt(); }
    void open() { form = std::make_unique<TFormGestBeniImmat>(S("Beni Immateriali"), S("ADMIN"), S("11111")); }
    // The change handler is called by hand after the text is set, so the frame takes up the
    // subject whether or not SetText itself notifies it.
    void subjectOf(int kind)
    {
        form->FramCredDeb[kind]->EdtIdCredDeb->SetText(subject);
        form->FramCredDeb[kind]->EdtIdCredDebChange();
    }
    // a new title typed on the record page
    void title(const char* description, bool prepared = false)
    {
        form->Inserimento();
        // An ASSERT leaves only the function it stands in: if insertion is refused here, title()
        // returns and the calling test goes on with nothing typed.
        ASSERT_EQ(form->Mode(), TFormGestBeniImmat::ModeInserimento);
        form->CBTipoBeneTPO->SetLookupValue(S("9811"));
        // A prepared title gets neither number nor provenance date. The box is clicked rather than
        // set, so that the form's own reaction to the click runs too.
        if (prepared)
            form->ChkBenePred[0]->click();
        else {
            form->CalcolaProgressivo();
            form->EdtDtaProv[0]->SetText(S("15/01/2026"));
        }
        form->MDescr[0]->SetMLText(S(description));
        subjectOf(0);
        form->EdtImporto[0]->SetText(S("100,00"));
        form->EdtQuantitaTPO->setValue(3);
    }
    // Serves as the failure text of the Conferma checks: when a save is refused, the message the
    // form showed appears in the test output. It is empty when no message was shown.
    QString lastText() const { return responder.count() ? responder.last().text : QString(); }

    // Answers the form's message boxes and keeps their texts, so no test waits for a user.
    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TFormGestBeniImmat> form;
    QString nature;
    // The kinds the hook was called with, in order: 0 for a title's detail, 1 for a debt's
    // instalment.
    QList<int> details;
};

// Follows one title through its whole life: insertion, two details, a change under lock while a
// second session is refused, and deletion. Each step starts from the mode the one before has left,
// so the order matters.
TEST_F(FrmGestBeniImmatTest, ATitleWithTwoDetailsIsChangedUnderItsLockAndDeletedWithThem)
{
    open();
    EXPECT_EQ(form->Mode(), TFormGestBeniImmat::ModeViste);
    title("Azioni Alpina");
    EXPECT_EQ(form->EdtProgInv[0]->GetText(), S("1")) << "the first number of an empty table";
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(form->Mode(), TFormGestBeniImmat::ModeRicerca);
    const QString key = value(S("SELECT IDTITPARTOBB FROM PITITPARTOBB WHERE PROGRINVENT = 1"));
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(value(S("SELECT CODSTATO || '/' || QTAORI || '/' || IMPORIUNIT FROM PITITPARTOBB WHERE IDTITPARTOBB = ?"), { key }), S("I/3/10000"));
    // the saved amount reads back as the amount it is, on either engine
    EXPECT_EQ(form->EdtImporto[0]->GetAmount().cents(), 10000);
    EXPECT_EQ(form->EdtImporto[0]->text(), S("€ 100,00"));

    // Each call goes through the hook with the saved title's key and adds one row; the form must
    // then reread its detail dataset for the count below to reach 2.
    for (int n = 0; n < 2; ++n)
        form->Dettaglio(TFormGestBeniImmat::ModeInserimento);
    EXPECT_EQ(details, (QList<int> { 0, 0 }));
    EXPECT_EQ(form->DM()->PiTitPartObbDett->recordCount(), 2);
    EXPECT_EQ(form->Mode(), TFormGestBeniImmat::ModeRicerca);
    EXPECT_EQ(locks("PITITPARTOBB"), 0) << "a detail action ends in RICERCA without the lock";

    form->Modifica();
    ASSERT_EQ(form->Mode(), TFormGestBeniImmat::ModeModifica);
    // The second session is opened for the same user, ADMIN, so the refusal shows that a lock
    // belongs to a session and not to a user.
    const QString other = QString::number(body->openSession(S("ADMIN"), S("ALTRO")));
    // The row's present TMSLOCK is read and passed along, so the refusal can be put down to the
    // lock held by the form and not to an outdated value.
    const db::CallResult refused =
        immat("fnPITitPartObbRLkDph", { key, other, value(S("SELECT TMSLOCK FROM PITITPARTOBB WHERE IDTITPARTOBB = ?"), { key }), S("?") });
    EXPECT_EQ(refused.result, 0);
    // The refusal must name the user holding the lock.
    EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
    form->MDescr[0]->SetMLText(S("Azioni Alpina ordinarie"));
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(S("SELECT DESCRIZIONE FROM PITITPARTOBB WHERE IDTITPARTOBB = ?"), { key }), S("Azioni Alpina ordinarie"));
    // A successful save gives the lock back, which is why Modifica is called again before the
    // deletion.
    EXPECT_EQ(locks("PITITPARTOBB"), 0);

    form->Modifica();
    // The answer is queued before Cancella because the confirmation is asked inside that call.
    responder.push(ResultYes);
    form->Cancella();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PITITPARTOBB")), S("0"));
    // The two detail rows must go with their title, leaving no orphans.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PITITPARTOBBDETT")), S("0"));
    EXPECT_EQ(form->Mode(), TFormGestBeniImmat::ModeViste) << "the last row deleted";
}

// Saves a debt with two instalments, then moves to the deposited goods, where a zero value is
// refused and the corrected record is accepted without retyping the rest.
TEST_F(FrmGestBeniImmatTest, ADebtWithInstalmentsAndADepositedGoodAreSaved)
{
    open();
    form->ImpostaGestione(1);
    form->Inserimento();
    // The side is chosen before the subject because it decides which parties the subject list
    // offers, as the filter checked below shows.
    form->RGDebCred->SetValue(S("D"));
    form->CbNaturaBene->SetLookupValue(nature);
    // a debt's subject is looked for on its side of the register
    if (auto* grid = form->FramCredDeb[1]->findChild<creditors::TFormGridCredDeb*>())
        EXPECT_EQ(grid->CfAnagrCredDeb->filterSql(), S("(( FLCREDDEB = 'D' ) OR ( FLCREDDEB = 'E' ))"));
    else
        ADD_FAILURE() << "the subject frame's list";
    form->CalcolaProgressivo();
    form->EdtDtaProv[1]->SetText(S("01/03/2026"));
    form->MDescr[1]->SetMLText(S("Mutuo scuola"));
    subjectOf(1);
    form->EdtImporto[1]->SetText(S("1000,00"));
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    const QString debt = value(S("SELECT IDDEBCRED FROM PIDEBCRED"));
    // On page 1 the hook takes its other branch and writes an instalment due on 30/06/2026 with
    // 250,00 as its last amount.
    form->Dettaglio(TFormGestBeniImmat::ModeInserimento);
    form->Dettaglio(TFormGestBeniImmat::ModeInserimento);
    // Counting by the debt's own key shows that the form handed the hook the record just saved.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PIDEBCREDRATE WHERE IDDEBCRED = ?"), { debt }), S("2"));
    EXPECT_EQ(form->DM()->PiDebCredRate->recordCount(), 2);

    // Leaves the saved debt and returns to the list before the page is changed.
    form->Ricerche();
    ASSERT_EQ(form->Mode(), TFormGestBeniImmat::ModeViste);
    form->ImpostaGestione(2);
    form->Inserimento();
    form->CalcolaProgressivo();
    form->MDescr[2]->SetMLText(S("Quadro"));
    form->EdtCategoria->SetText(S("9821"));
    form->EdtClasse->SetText(S("9822"));
    subjectOf(2);
    form->EdtDtaDep->SetText(S("10/01/2026"));
    // Everything else is filled in, so the zero amount is the one reason left for the refusal.
    form->EdtImporto[2]->SetText(S("0,00"));
    EXPECT_FALSE(form->Conferma());
    EXPECT_EQ(lastText(), S("Dati obbligatori non inseriti o errati."));
    form->EdtImporto[2]->SetText(S("5000,00"));
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    // The good gets number 1 although a debt was numbered just before, so the registers count
    // separately. The value is in cents: 5000,00 is stored as 500000.
    EXPECT_EQ(value(S("SELECT PROGRINVENT || '/' || IDBMCATEGORIA || '/' || IMPVALDEP FROM PIBENIDEPOS")), S("1/9821/500000"));
    EXPECT_EQ(form->EdtImporto[2]->text(), S("€ 5.000,00"));
}

// Saves a title without a number, turns it into a numbered one and tries two numbers that must be
// refused. After each refusal the mode, the lock and the typed text have to be intact, so that the
// next attempt needs no new Modifica.
TEST_F(FrmGestBeniImmatTest, APreparedTitleIsNumberedLaterAndRefusedSavesKeepValuesModeAndLock)
{
    open();
    // Number 7 is taken by a title written past the form. It supplies the duplicate refused below
    // and makes 8 the next number.
    immat("fnPITitPartObbIns", { S("9811"), S("7"), S("I"), subject, S("15/01/2026"), QString(), QString(), S("1"), S("1,00"), QString(), S("Altro"),
                                   QString(), body->sessionText(), S("?") });
    title("Obbligazioni comunali", true);
    EXPECT_FALSE(form->EdtProgInv[0]->isEnabled());
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    const QString key = value(S("SELECT IDTITPARTOBB FROM PITITPARTOBB WHERE CODSTATO = 'P'"));
    ASSERT_FALSE(key.isEmpty());
    // Asked in SQL because a null and an empty text compare equal as QString, so reading the
    // column back would not tell them apart.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM PITITPARTOBB WHERE IDTITPARTOBB = ? AND PROGRINVENT IS NULL"), { key }), S("1"));

    form->Modifica();
    ASSERT_EQ(form->Mode(), TFormGestBeniImmat::ModeModifica);
    form->ChkBenePred[0]->click();
    EXPECT_EQ(form->EdtCodStato[0]->GetText(), S("I"));
    EXPECT_TRUE(form->EdtProgInv[0]->isEnabled());
    form->MDescr[0]->SetMLText(S("Obbligazioni comunali 2026"));
    // Both cases carry a valid date, so the number alone causes the refusal: first it is missing,
    // then it is the 7 already in use.
    const struct {
        const char *number, *provenance;
    } refused[] = { { "", "15/01/2026" }, { "7", "15/01/2026" } };
    for (const auto& r : refused) {
        form->EdtProgInv[0]->SetText(S(r.number));
        form->EdtDtaProv[0]->SetText(S(r.provenance));
        EXPECT_FALSE(form->Conferma()) << r.number;
        EXPECT_EQ(form->Mode(), TFormGestBeniImmat::ModeModifica);
        // The lock must outlive the refused save, or another session could change the record while
        // it is being corrected.
        EXPECT_EQ(locks("PITITPARTOBB"), 1);
        EXPECT_EQ(form->MDescr[0]->GetMLText(), S("Obbligazioni comunali 2026"));
        EXPECT_EQ(form->EdtProgInv[0]->GetText(), S(r.number));
    }
    form->CalcolaProgressivo();
    // One more than the highest number in use: with 7 as the only one the proposal is 8, not the
    // free 1.
    EXPECT_EQ(form->EdtProgInv[0]->GetText(), S("8"));
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(S("SELECT CODSTATO || '/' || PROGRINVENT FROM PITITPARTOBB WHERE IDTITPARTOBB = ?"), { key }), S("I/8"));
    EXPECT_EQ(locks("PITITPARTOBB"), 0);
}

// With "10000" in place of the "11111" used by open(), the form can only be read. Inserimento is
// also called directly, since a disabled button alone would not prove that the action itself
// refuses.
TEST_F(FrmGestBeniImmatTest, AReaderNeverLeavesTheListAndTheRecord)
{
    form = std::make_unique<TFormGestBeniImmat>(S("Beni Immateriali"), S("ADMIN"), S("10000"));
    EXPECT_FALSE(form->BtnInserimento->isEnabled());
    EXPECT_FALSE(form->BtnModifica->isEnabled());
    form->Inserimento();
    EXPECT_EQ(form->Mode(), TFormGestBeniImmat::ModeViste);
}

// Deposited goods found by category and class, and the class chosen through its label with or without a
// category (without one the class also sets its category).
TEST_F(FrmGestBeniImmatTest, DepositedGoodsFollowTheClassTreeAndTheClassLabel)
{
    insert(S("PIBMCATEGORIE"), { { S("IDBMCATEGORIA"), 9831 }, { S("DESBMCATEGORIA"), S("Arredi") } });
    insert(S("PIBMCLASSI"), { { S("IDBMCLASSE"), 9823 }, { S("IDBMCATEGORIA"), 9821 }, { S("CODBMCLASSE"), S("SCU") }, { S("DESBMCLASSE"), S("Sculture") } });
    insert(S("PIBMCLASSI"), { { S("IDBMCLASSE"), 9832 }, { S("IDBMCATEGORIA"), 9831 }, { S("CODBMCLASSE"), S("TAV") }, { S("DESBMCLASSE"), S("Tavoli") } });
    int number = 0;
    // Two goods fall in class 9822 and one each in 9823 and 9832. The elements of a braced list
    // are evaluated left to right, so the number is raised before it is used in the description:
    // good 1 is "Bene 1".
    for (const char* cls : { "9822", "9822", "9823", "9832" })
        ASSERT_EQ(immat("fnPIBeniDeposIns", { S(cls), QString::number(++number), subject, S("10/01/2026"), QString(), QString(), S("10,00"), QString(),
                                               QString(), QString(), QString(), S("Bene %1").arg(number), QString(), QString(), body->sessionText(), S("?") })
                      .result,
            1);
    open();
    form->ImpostaGestione(2);
    form->TabsBeniDepos->setCurrentIndex(1);
    QTreeWidget* tree = form->DBTreeClassBD;
    // Finds a tree node by the keys stored under Qt::UserRole rather than by its caption. An empty
    // class returns the category's node, and a missing one gives nullptr, which the loop below
    // asserts against.
    const auto node = [&](const char* category, const char* cls) -> QTreeWidgetItem* {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* c = tree->topLevelItem(i);
            if (c->data(0, Qt::UserRole).toString() != S(category))
                continue;
            if (!*cls)
                return c;
            for (int j = 0; j < c->childCount(); ++j)
                if (c->child(j)->data(0, Qt::UserRole).toString() == S(cls))
                    return c->child(j);
        }
        return nullptr;
    };
    // A category counts the goods of all its classes: 9821 shows 2 + 1 = 3. Consecutive entries
    // name different nodes, so each step really changes the current item.
    const struct {
        const char *category, *cls;
        int rows;
    } nodes[] = { { "9821", "", 3 }, { "9821", "9822", 2 }, { "9821", "9823", 1 }, { "9831", "9832", 1 }, { "9831", "", 1 } };
    for (const auto& n : nodes) {
        QTreeWidgetItem* item = node(n.category, n.cls);
        ASSERT_TRUE(item) << n.category << "/" << n.cls;
        tree->setCurrentItem(item);
        EXPECT_EQ(form->Main()->recordCount(), n.rows) << n.category << "/" << n.cls;
    }
    form->BtnViewAll[2]->click();
    EXPECT_EQ(form->Main()->recordCount(), 4) << "every deposited good";
    EXPECT_FALSE(tree->isEnabled());
    // The button is a toggle; the second click ends the full view before the tab is changed.
    form->BtnViewAll[2]->click();
    form->TabsBeniDepos->setCurrentIndex(0);
    EXPECT_EQ(form->Main()->recordCount(), 4) << "the one depositor's goods";

    form->Inserimento();
    ASSERT_EQ(form->Mode(), TFormGestBeniImmat::ModeInserimento);
    // Clears the lookup driver however the test ends, even through an ASSERT that returns early,
    // since some drivers hold a reference to a local list.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    QStringList listed;
    // Installs a driver that first notes the class of each row offered and then picks the wanted
    // one. The list shows what the form's filter let through, and a row that is not there counts
    // as a cancelled lookup.
    const auto choose = [&](const char* field, const char* value) {
        listed.clear();
        table::SetLookUpDriver([&listed, field, value](table::TFrmLookUp& lookUp) {
            TDataSet* rows = lookUp.DataSet();
            for (rows->first(); !rows->eof(); rows->next())
                listed << rows->fieldByName(S("IDBMCLASSE"))->asString();
            return rows->locate(S(field), S(value)) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    };
    choose("IDBMCLASSE", "9832");
    form->LkClasse->click();
    EXPECT_EQ(form->EdtCategoria->GetText(), S("9831")) << "a class without a category sets both";
    EXPECT_EQ(form->EdtClasse->GetText(), S("9832"));
    EXPECT_EQ(form->EdtLkpClasse->LookupValue(), S("9832"));
    // Three classes are inserted by this fixture and test, so the fourth comes from the host's
    // data; hence a lower bound and not an exact count.
    EXPECT_GE(listed.size(), 4);

    table::SetLookUpDriver([](table::TFrmLookUp& lookUp) {
        return lookUp.DataSet()->locate(S("IDBMCATEGORIA"), S("9821")) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    form->LkCategoria->click();
    EXPECT_EQ(form->EdtCategoria->GetText(), S("9821"));
    EXPECT_EQ(form->EdtClasse->GetText(), QString()) << "a new category empties the class";
    choose("IDBMCLASSE", "9823");
    form->LkClasse->click();
    // Sorted because the order in which the lookup offers its rows is not what is being checked.
    listed.sort();
    EXPECT_EQ(listed, (QStringList { S("9822"), S("9823") })) << "only the classes of the category";
    EXPECT_EQ(form->EdtClasse->GetText(), S("9823"));
    EXPECT_EQ(form->EdtCategoria->GetText(), S("9821"));

    // a delivery report through its label shows its number, type and date; its clear button empties them
    insert(S("PIVERBALI"), { { S("IDVERBALE"), 9841 }, { S("NUMVERBALE"), 12 }, { S("DTAVERBALE"), S("2026-01-09") }, { S("IDTIPOVERBALE"), 1 } });
    // The report was written to the table directly, so the open dataset has to be reread before
    // the lookup can find it.
    table::RefreshKeepingPosition(form->DM()->PIVerbali);
    table::SetLookUpDriver([](table::TFrmLookUp& lookUp) {
        return lookUp.DataSet()->locate(S("IDVERBALE"), S("9841")) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    form->VerbDep.link->click();
    EXPECT_EQ(form->EdtIdVerbDep->GetText(), S("9841"));
    EXPECT_EQ(form->VerbDep.number->text() + S(" ") + form->VerbDep.date->text(), S("12 09/01/2026"));
    // Only the leading type code is compared; the description after it is left open.
    EXPECT_TRUE(form->VerbDep.type->text().startsWith(S("1 "))) << form->VerbDep.type->text().toStdString();
    form->VerbDep.clear->click();
    EXPECT_EQ(form->EdtIdVerbDep->GetText(), QString());
    EXPECT_EQ(form->VerbDep.number->text(), QString());
}

} // namespace
