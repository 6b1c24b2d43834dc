// The revenue attribute dialogs on the test host: the destined-amount dialog by kind (what it shows,
// the destination it proposes, what "Conferma" hands back), the collection-type dialog and its note,
// and the replacement-order dialog: what it shows, the rights that let a user link an order, and the
// list of the orders that replace a cancelled one.

#include "values/Formats.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "database/engine/Function.h"
#include "movements/tests/MovementHost.h"
#include "revenue/FrmDlgImpDest.h"
#include "revenue/FrmDlgRevSostitutiva.h"
#include "revenue/FrmDlgTipiRisc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <functional>

using namespace corvan;
using namespace corvan::revenue;
using movements::TAttributeDialog;

namespace {

class DlgRevenueTest : public corvan::movements::testing::MovementHost {
protected:
    void TearDown() override
    {
        TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    template <class D>
    static void drive(std::function<int(D&)> act)
    {
        TAttributeDialog::SetDriver([act](TAttributeDialog& d) { return act(*qobject_cast<D*>(&d)); });
    }
};

// --- destined amount --------------------------------------------------------------------------

class ImpDestTest : public DlgRevenueTest {
protected:
    void SetUp() override
    {
        DlgRevenueTest::SetUp();
        // two destinations of the revenue chapter, one of no chapter
        for (const auto& [id, des] : {std::pair{9801, "Zeta opere pubbliche"}, {9802, "Beta servizi sociali"}, {9803, "Alfa scuole"}})
            insert(S("CFDESTINAZIONI"), {{S("IDDEST"), id}, {S("DESDEST"), S(des)}});
        insert(S("CFDESTUSO"), {{S("IDDESTUSO"), 9811}, {S("IDCAPITOLOE"), chapterE.toLongLong()}, {S("IDDEST"), 9801}});
        insert(S("CFDESTUSO"), {{S("IDDESTUSO"), 9812}, {S("IDCAPITOLOE"), chapterE.toLongLong()}, {S("IDDEST"), 9802}});
    }
    // The first destination of the list the dialog left (the condition stays for the caller).
    QString firstOfList()
    {
        TCVOraQuery* d = entrata->CfDestinazCap;
        if (!d->active() || d->isEmpty())
            return {};
        d->first();
        return d->fieldByName(S("IDDEST"))->asString();
    }
};

TEST_F(ImpDestTest, EachKindShowsItsPartsAndProposesADestination)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* chapter; // "E": the revenue chapter, "S": a chapter with no destinations
        const char* destIn;
        // expected
        bool destination, warning;
        const char* caption;
        bool ticked, boxEnabled, amountEnabled;
        const char* chosen; // "*": the first of the list left
    };
    const char* both = "Modifica destinazione reversale e importo destinato ";
    const Case cases[] = {
        {"assessment", "A", "E", "9801", false, false, "Modifica importo destinato", false, true, true, "9801"},
        {"order with a destination of its chapter", "R", "E", "9801", true, false, both, true, true, true, "9801"},
        {"wizard orders with no destination: the chapter's first", "N", "E", "", true, true, both, true, true, true, "9802"},
        {"wizard orders with a destination of no chapter", "N", "E", "9803", true, true, both, false, true, true, "9803"},
        {"order on a chapter with no destinations", "R", "S", "", true, false, both, false, false, false, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        drive<TFormDlgImpDest>([&](TFormDlgImpDest& d) {
            seen = true;
            EXPECT_EQ(d.PDesDest->isVisible(), c.destination);
            EXPECT_EQ(d.GrpImp->isVisible(), c.destination);
            EXPECT_EQ(d.LblWarning->isVisible(), c.warning);
            EXPECT_EQ(d.windowTitle(), S(c.caption));
            if (!c.destination) {
                EXPECT_EQ(d.height(), 96);
                return 1;
            }
            EXPECT_EQ(d.ChkFiltroPerCap->isChecked(), c.ticked);
            EXPECT_EQ(d.ChkFiltroPerCap->isEnabled(), c.boxEnabled);
            EXPECT_EQ(d.EdtImpDest->isEnabled(), c.amountEnabled);
            EXPECT_EQ(d.EdtImpAccDest->GetText(), S("500,00"));
            EXPECT_EQ(d.EdtImpDispDest->GetText(), S("300,00"));
            return 1;
        });
        QString dest = S(c.destIn), amount = S("150,00");
        const QString chapter = *c.chapter == 'E' ? chapterE : chapterS;
        EXPECT_EQ(TFormDlgImpDest::ShowForm(S("500,00"), S("300,00"), chapter, S(c.kind), dest, amount), 1);
        EXPECT_TRUE(seen);
        EXPECT_EQ(dest, *c.chosen == '*' ? firstOfList() : S(c.chosen));
        EXPECT_EQ(amount, S("150,00"));
    }
}

TEST_F(ImpDestTest, TheBoxProposesTheFirstOfTheNewListAndAnEmptyAmountComesBackEmpty)
{
    QString chapterFirst, otherFirst;
    drive<TFormDlgImpDest>([&](TFormDlgImpDest& d) {
        EXPECT_TRUE(d.EdtImpDest->GetText().isEmpty()); // 0 is shown empty
        d.ChkFiltroPerCap->click(); // cleared: the destinations of no chapter
        otherFirst = d.CmbDest->LookupValue();
        EXPECT_EQ(otherFirst, firstOfList());
        d.ChkFiltroPerCap->click(); // ticked again: the chapter's own
        chapterFirst = d.CmbDest->LookupValue();
        d.BtnDel->click();
        EXPECT_TRUE(d.CmbDest->LookupValue().isEmpty());
        d.ChkFiltroPerCap->click();
        return 1;
    });
    QString dest = S("9801"), amount;
    ASSERT_EQ(TFormDlgImpDest::ShowForm(S("0"), S("0"), chapterE, S("R"), dest, amount), 1);
    EXPECT_EQ(chapterFirst, S("9802"));
    EXPECT_FALSE(otherFirst.isEmpty());
    EXPECT_EQ(dest, otherFirst);
    EXPECT_TRUE(amount.isEmpty());

    // "Annulla" leaves both as they were
    drive<TFormDlgImpDest>([](TFormDlgImpDest& d) {
        d.EdtImpDest->SetText(S("99,00"));
        d.BtnDel->click();
        return 2;
    });
    dest = S("9801");
    amount = S("150,00");
    EXPECT_EQ(TFormDlgImpDest::ShowForm(S("0"), S("0"), chapterE, S("R"), dest, amount), 2);
    EXPECT_EQ(dest, S("9801"));
    EXPECT_EQ(amount, S("150,00"));
}

// --- collection types ---------------------------------------------------------------------------

// The demo kinds: 1 CON, 2 BON, 3 PAG without a note, 4 ALT with one.
TEST_F(DlgRevenueTest, TheCollectionTypeRulesTheNoteAndOnlyTheComboAndTheIdChooseAType)
{
    struct Case {
        const char* name;
        const char* flag;
        const char *idIn, *codIn, *noteIn;
        std::function<void(TFormDlgTipiRisc&)> act;
        int button;
        // expected
        bool noteEnabled;
        const char *idOut, *codOut, *noteOut;
    };
    const auto choose = [](const char* id) { return [id](TFormDlgTipiRisc& d) { d.DbLkDesTipiRisc->SetLookupValue(S(id)); }; };
    const Case cases[] = {
        {"a type with a note keeps it", "S", "4", "ALT", "Contanti allo sportello", {}, 1, true, "4", "ALT", "Contanti allo sportello"},
        {"choosing a type without a note empties it", "S", "4", "ALT", "Nota", choose("2"), 1, false, "2", "BON", ""},
        {"choosing a type with a note enables it", "N", "2", "BON", "", choose("4"), 1, true, "4", "ALT", ""},
        {"a typed code chooses nothing", "N", "2", "BON", "",
         [](TFormDlgTipiRisc& d) { d.EdtCodTipoRisc->SetText(S("ALT")); }, 1, false, "2", "BON", ""},
        {"the id chooses the type and its code", "N", "", "", "",
         [](TFormDlgTipiRisc& d) { d.EdtIdTipoRisc->SetText(S("4")); }, 1, false, "4", "ALT", ""},
        {"the button empties everything", "S", "4", "ALT", "Nota", [](TFormDlgTipiRisc& d) { d.BtnDelTipiRisc->click(); }, 1, true, "", "", ""},
        {"Annulla leaves the arguments", "S", "4", "ALT", "Nota", choose("1"), 2, false, "4", "ALT", "Nota"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drive<TFormDlgTipiRisc>([&](TFormDlgTipiRisc& d) {
            EXPECT_EQ(d.windowTitle(), S("Modifica Tipi di Riscossione"));
            EXPECT_EQ(d.DbLkDesTipiRisc->LookupValue(), S(c.idIn));
            if (c.act)
                c.act(d);
            if (c.button == 1) {
                EXPECT_EQ(d.EdtNoteRisc->isEnabled(), c.noteEnabled);
                EXPECT_EQ(d.LblNoteRisc->isEnabled(), c.noteEnabled);
            }
            return c.button;
        });
        QString id = S(c.idIn), cod = S(c.codIn), note = S(c.noteIn);
        EXPECT_EQ(TFormDlgTipiRisc::ShowForm(S(c.flag), id, cod, note), c.button);
        EXPECT_EQ(id, S(c.idOut));
        EXPECT_EQ(cod, S(c.codOut));
        EXPECT_EQ(note, S(c.noteOut));
    }
}

// --- replacement orders -------------------------------------------------------------------------

// Order 601 cancelled, 602 replacing it, 501 of no link.
class RevSostitutivaTest : public DlgRevenueTest {
protected:
    void SetUp() override
    {
        DlgRevenueTest::SetUp();
        standardMovements();
        assessmentDetail(S("5000,00"));
        order(601, 2, 200000, {{S("DTAANN"), S("2026-03-02")}});
        order(602, 3, 200000, {{S("IDREVSOST"), 601}});
    }
    void order(qint64 id, qint64 number, qint64 amount, QVariantHash head)
    {
        head.insert(S("NUMREV"), number);
        head.insert(S("IDACC"), 401);
        head.insert(S("IDCAPITOLO"), chapterE.toLongLong());
        head.insert(S("IMPINI"), amount);
        movement(S("CFREVERSALI"), S("IDREV"), id, head);
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), id}, {S("NUMDETTREV"), 1}, {S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("IMPINI"), amount},
                                      {S("IDCREDDEB"), subject.toLongLong()}, {S("DTAMOV"), S("2026-03-01")}});
    }
    const QString year = S("2026");
    const QString cancelled = S("601"), replacing = S("602");
    QString stamp(const QString& id) { return value(S("SELECT TMSLOCK FROM CFREVERSALI WHERE IDREV = ?"), {id.toLongLong()}); }
    static bool canLock() { return db::FindFunction(S("pkGestEntrateRev"), S("fnCFRevCFAccRlkDph")) != nullptr; }
};

TEST_F(RevSostitutivaTest, PageZeroShowsTheReplacedOrderAndItsDebtors)
{
    drive<TFormDlgRevSostitutiva>([&](TFormDlgRevSostitutiva& d) {
        EXPECT_EQ(d.PageControl->currentIndex(), 0);
        EXPECT_EQ(d.windowTitle(), S("Reversale sostitutiva"));
        EXPECT_EQ(d.State(), TFormDlgRevSostitutiva::StateView);
        EXPECT_EQ(d.EdtEser->GetText(), year);
        EXPECT_EQ(d.EdtNum->GetText(), S("2"));
        EXPECT_EQ(d.EdtImporto->GetText(), S("2.000,00"));
        EXPECT_EQ(d.LblAnnullata->text(), S("ANNULLATA"));
        EXPECT_FALSE(d.EdtCap->GetText().isEmpty());
        EXPECT_EQ(d.StatusBar->Panel(1)->text(), S("UTENTE :  ADMIN"));
        EXPECT_EQ(d.StatusBar->Panel(2)->text(), S("VISUALIZZAZIONE"));
        EXPECT_FALSE(d.BtnIns->isEnabled());
        EXPECT_TRUE(d.BtnUpd->isEnabled());
        EXPECT_FALSE(d.BtnDel->isEnabled());
        EXPECT_FALSE(d.BtnConferma->isEnabled());
        EXPECT_EQ(d.BtnAnnulla->text(), S("Chiudi"));
        EXPECT_EQ(d.DBTreeCred->topLevelItemCount(), 1);
        EXPECT_TRUE(d.DBTreeCred->topLevelItem(0)->text(0).contains(S("- Importo 2.000,00"))) << d.DBTreeCred->topLevelItem(0)->text(0).toStdString();
        d.BtnAnnulla->click();
        return d.result();
    });
    TFormDlgRevSostitutiva::ShowForm(year, replacing, stamp(replacing), cancelled, 0, S("Reversale sostitutiva"), S("ADMIN"), S("11111"));
}

// Inserting a link needs the insert right and no link yet; changing it the modify or the delete right.
TEST_F(RevSostitutivaTest, TheRightsDecideWhetherTheLinkMayBeMadeOrChanged)
{
    struct Case {
        const char* name;
        const char* rights;
        bool linked;
        bool update; // "Modifica", else "Inserimento"
        bool takes;  // the state is taken (needs the server's lock)
    };
    const Case cases[] = {
        {"read and print only cannot link", "10001", false, false, false},
        {"read and print only cannot change", "10001", true, true, false},
        {"insert only cannot change a link", "11000", true, true, false},
        {"insert links an order with none", "11000", false, false, true},
        {"modify changes the link", "10100", true, true, true},
        {"delete changes the link", "10010", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.takes && !canLock())
            continue;
        boxes.clear();
        QString state;
        bool deletable = false;
        drive<TFormDlgRevSostitutiva>([&](TFormDlgRevSostitutiva& d) {
            c.update ? d.BtnUpdClick() : d.BtnInsClick();
            state = d.State();
            deletable = d.BtnDel->isEnabled();
            d.BtnAnnullaClick();
            d.BtnAnnullaClick();
            return d.result();
        });
        const QString order = c.linked ? replacing : S("501");
        TFormDlgRevSostitutiva::ShowForm(year, order, stamp(order), c.linked ? cancelled : QString(), 0, S("Reversale"), S("ADMIN"),
                                         S(c.rights));
        if (!c.takes) {
            EXPECT_EQ(state, S("VISUALIZZAZIONE"));
            continue;
        }
        EXPECT_EQ(state, c.update ? S("MODIFICA") : S("INSERIMENTO"));
        EXPECT_EQ(deletable, c.update);
    }
}

// Under the order's lock: "Conferma" asks for an order first, then writes the link; "Cancella" is
// reached from "Modifica" and removes it after asking.
TEST_F(RevSostitutivaTest, TheLinkIsWrittenAndRemovedUnderTheOrdersLock)
{
    if (!canLock())
        GTEST_SKIP() << "the server's order lock is not there yet";
    order(603, 4, 100000, {{S("DTAANN"), S("2026-03-05")}});
    const auto link = [&] { return value(S("SELECT IDREVSOST FROM CFREVERSALI WHERE IDREV = 501")); };
    drive<TFormDlgRevSostitutiva>([&](TFormDlgRevSostitutiva& d) {
        d.BtnInsClick();
        EXPECT_EQ(d.State(), S("INSERIMENTO"));
        EXPECT_EQ(d.BtnAnnulla->text(), S("Annulla"));
        boxes.clear();
        d.BtnConfermaClick();
        EXPECT_EQ(d.State(), S("INSERIMENTO"));
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, S("E' necessario scegliere una reversale da associare."));
        d.EdtIdRevAnn->SetText(S("603")); // as the look-up hands it back
        d.DisplayLinked();
        EXPECT_EQ(d.EdtNum->GetText(), S("4"));
        d.BtnConfermaClick();
        EXPECT_EQ(d.State(), S("VISUALIZZAZIONE"));
        EXPECT_EQ(d.StoredLink(), S("603"));
        EXPECT_EQ(link(), S("603"));
        EXPECT_TRUE(d.BtnUpd->isEnabled());
        EXPECT_FALSE(d.BtnIns->isEnabled());

        d.BtnUpdClick();
        EXPECT_EQ(d.State(), S("MODIFICA"));
        EXPECT_TRUE(d.BtnDel->isEnabled());
        boxes.push(ResultNo);
        d.BtnDelClick();
        EXPECT_EQ(link(), S("603"));
        boxes.push(ResultYes);
        d.BtnDelClick();
        EXPECT_TRUE(link().isEmpty());
        EXPECT_EQ(d.State(), S("VISUALIZZAZIONE"));
        EXPECT_TRUE(d.EdtNum->GetText().isEmpty());
        EXPECT_TRUE(d.BtnIns->isEnabled());
        d.BtnAnnullaClick();
        return d.result();
    });
    TFormDlgRevSostitutiva::ShowForm(year, S("501"), stamp(S("501")), QString(), 0, S("Reversale"), S("ADMIN"), S("11111"));
}

TEST_F(RevSostitutivaTest, WithoutAnOrderTheLockIsNotAskedFor)
{
    drive<TFormDlgRevSostitutiva>([](TFormDlgRevSostitutiva& d) {
        d.BtnInsClick();
        EXPECT_EQ(d.State(), S("VISUALIZZAZIONE"));
        return 2;
    });
    TFormDlgRevSostitutiva::ShowForm(year, QString(), QString(), QString(), 0, S("Reversale"), S("ADMIN"), S("11111"));
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes().first().caption, S("Gestione Reversali"));
    EXPECT_EQ(boxes.boxes().first().text, S("Nessuna reversale selezionata"));
}

TEST_F(RevSostitutivaTest, PageOneListsTheReplacingOrdersWithTheirTotal)
{
    drive<TFormDlgRevSostitutiva>([&](TFormDlgRevSostitutiva& d) {
        EXPECT_EQ(d.PageControl->currentIndex(), 1);
        EXPECT_EQ(d.CFReversali->recordCount(), 1);
        EXPECT_EQ(d.CFReversali->fieldByName(S("IDREV"))->asString(), replacing);
        EXPECT_EQ(d.CFReversali->fieldByName(S("NUMREV"))->displayLabel(), S("N°"));
        EXPECT_EQ(d.LblTotImporto->text(), FormatCurrency(Amount::fromCents(200000)));
        EXPECT_EQ(d.DBTreeCredSost->topLevelItemCount(), 1);
        return 2;
    });
    TFormDlgRevSostitutiva::ShowForm(year, cancelled, QString(), QString(), 1, S("Reversali sostitutive"), S("ADMIN"), S("10001"));
}

} // namespace
