// The replacement-order dialog of payment orders on the test host: what page 0 shows of the
// cancelled order replaced, the rights that let a user tie or untie it, the tie written and
// removed under the order's lock, and the list of the orders that replace a cancelled one.

#include "values/Formats.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "expenditure/FrmDlgMandSostitutivo.h"
#include "movements/tests/MovementHost.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <functional>

using namespace corvan;
using namespace corvan::expenditure;
using movements::TAttributeDialog;

namespace {

// Order 701 cancelled, 702 replacing it, 301 of no tie.
class MandSostitutivoTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        standardMovements();
        order(701, 2, 200000, {{S("DTAANN"), S("2026-03-02")}});
        order(702, 3, 200000, {{S("IDMANDSOST"), 701}});
    }
    void TearDown() override
    {
        TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    static void drive(std::function<int(TFormDlgMandSostitutivo&)> act)
    {
        TAttributeDialog::SetDriver([act](TAttributeDialog& d) { return act(*qobject_cast<TFormDlgMandSostitutivo*>(&d)); });
    }
    void order(qint64 id, qint64 number, qint64 amount, QVariantHash head)
    {
        head.insert(S("NUMMAND"), number);
        head.insert(S("IDLIQ"), 201);
        head.insert(S("IMPINI"), amount);
        head.insert(S("IDCAPITOLO"), chapterS.toLongLong());
        movement(S("CFMANDATI"), S("IDMAND"), id, head);
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("IDLIQ"), 201}, {S("NUMDETTLIQ"), 1}, {S("IDIMP"), 101},
                                    {S("NUMDETTIMP"), 1}, {S("IMPINI"), amount}, {S("IDCREDDEB"), subject.toLongLong()},
                                    {S("DTAMOV"), S("2026-03-01")}});
    }
    const QString year = S("2026");
    const QString cancelled = S("701"), replacing = S("702");
    QString stamp(const QString& id) { return value(S("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = ?"), {id.toLongLong()}); }
    QString tie(const char* id) { return value(S("SELECT IDMANDSOST FROM CFMANDATI WHERE IDMAND = %1").arg(S(id))); }
};

TEST_F(MandSostitutivoTest, PageZeroShowsTheReplacedOrderAndItsCreditors)
{
    drive([&](TFormDlgMandSostitutivo& d) {
        EXPECT_EQ(d.PageControl->currentIndex(), 0);
        EXPECT_EQ(d.windowTitle(), S("Gestione Mandato Sotituito"));
        EXPECT_EQ(d.State(), S("VISUALIZZAZIONE"));
        EXPECT_EQ(d.LblLookup->text(), S("Mandato N°"));
        EXPECT_EQ(d.EdtEser->GetText(), year);
        EXPECT_EQ(d.EdtNum->GetText(), S("2"));
        EXPECT_EQ(d.EdtImporto->GetText(), S("2.000,00"));
        EXPECT_EQ(d.LblAnnullata->text(), S("ANNULLATO"));
        EXPECT_EQ(d.PSubjects->title(), S("CREDITORI"));
        EXPECT_FALSE(d.EdtCap->GetText().isEmpty());
        EXPECT_EQ(d.StatusBar->Panel(1)->text(), S("UTENTE :  ADMIN"));
        EXPECT_FALSE(d.BtnIns->isEnabled());
        EXPECT_TRUE(d.BtnUpd->isEnabled());
        EXPECT_FALSE(d.BtnDel->isEnabled());
        EXPECT_FALSE(d.BtnConferma->isEnabled());
        EXPECT_EQ(d.BtnAnnulla->text(), S("Chiudi"));
        EXPECT_EQ(d.EdtIdMandAnn->objectName(), S("EdtIdMandAnn"));
        EXPECT_EQ(d.DBTreeCred->topLevelItemCount(), 1);
        if (d.DBTreeCred->topLevelItemCount() == 1)
            EXPECT_TRUE(d.DBTreeCred->topLevelItem(0)->text(0).contains(S("- Importo 2.000,00"))) << d.DBTreeCred->topLevelItem(0)->text(0).toStdString();
        d.BtnAnnulla->click();
        return d.result();
    });
    TFormDlgMandSostitutivo::ShowForm(year, replacing, stamp(replacing), cancelled, 0, S("Gestione Mandato Sotituito"), S("ADMIN"), S("11111"));
}

// Tying needs the insert right and no tie yet; changing it the modify or the delete right.
TEST_F(MandSostitutivoTest, TheRightsDecideWhetherTheTieMayBeMadeOrChanged)
{
    struct Case {
        const char* name;
        const char* rights;
        bool linked;
        bool update; // "Modifica", else "Inserimento"
        bool takes;
    };
    const Case cases[] = {
        {"read and print only cannot tie", "10001", false, false, false},
        {"read and print only cannot change", "10001", true, true, false},
        {"insert only cannot change a tie", "11000", true, true, false},
        {"insert cannot tie twice", "11000", true, false, false},
        {"insert ties an order with none", "11000", false, false, true},
        {"modify changes the tie", "10100", true, true, true},
        {"delete changes the tie", "10010", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        QString state;
        bool deletable = false;
        drive([&](TFormDlgMandSostitutivo& d) {
            c.update ? d.BtnUpdClick() : d.BtnInsClick();
            state = d.State();
            deletable = d.BtnDel->isEnabled();
            d.BtnAnnullaClick();
            d.BtnAnnullaClick();
            return d.result();
        });
        const QString order = c.linked ? replacing : S("301");
        TFormDlgMandSostitutivo::ShowForm(year, order, stamp(order), c.linked ? cancelled : QString(), 0, S("Mandato"), S("ADMIN"),
                                          S(c.rights));
        EXPECT_EQ(state, !c.takes ? S("VISUALIZZAZIONE") : c.update ? S("MODIFICA") : S("INSERIMENTO"));
        EXPECT_EQ(deletable, c.takes && c.update);
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
}

// "Conferma" asks for an order first, then writes the tie; "Cancella" is reached from "Modifica"
// and removes it after asking; the lock is given back each time, so a second change can take it.
TEST_F(MandSostitutivoTest, TheTieIsWrittenAndRemovedUnderTheOrdersLock)
{
    order(703, 4, 100000, {{S("DTAANN"), S("2026-03-05")}});
    drive([&](TFormDlgMandSostitutivo& d) {
        d.BtnDelClick(); // not before "Modifica"
        d.BtnInsClick();
        EXPECT_EQ(d.State(), S("INSERIMENTO"));
        EXPECT_EQ(d.BtnAnnulla->text(), S("Annulla"));
        boxes.clear();
        d.BtnConfermaClick();
        EXPECT_EQ(d.State(), S("INSERIMENTO"));
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, S("E' necessario scegliere un madato da associare."));
        d.EdtIdMandAnn->SetText(S("703")); // as the look-up hands it back
        d.DisplayLinked();
        EXPECT_EQ(d.EdtNum->GetText(), S("4"));
        d.BtnConfermaClick();
        EXPECT_EQ(d.State(), S("VISUALIZZAZIONE"));
        EXPECT_EQ(d.StoredLink(), S("703"));
        EXPECT_EQ(tie("301"), S("703"));
        EXPECT_TRUE(d.BtnUpd->isEnabled());
        EXPECT_FALSE(d.BtnIns->isEnabled());

        d.BtnUpdClick();
        EXPECT_EQ(d.State(), S("MODIFICA"));
        EXPECT_TRUE(d.BtnDel->isEnabled());
        boxes.push(ResultNo);
        d.BtnDelClick();
        EXPECT_EQ(tie("301"), S("703"));
        boxes.push(ResultYes);
        d.BtnDelClick();
        EXPECT_TRUE(tie("301").isEmpty());
        EXPECT_EQ(d.State(), S("VISUALIZZAZIONE"));
        EXPECT_TRUE(d.EdtNum->GetText().isEmpty());
        EXPECT_TRUE(d.BtnIns->isEnabled());

        // "Annulla" of a change puts the stored tie back and writes nothing
        d.BtnInsClick();
        d.EdtIdMandAnn->SetText(S("701"));
        d.BtnAnnullaClick();
        EXPECT_EQ(d.State(), S("VISUALIZZAZIONE"));
        EXPECT_TRUE(d.EdtIdMandAnn->GetText().isEmpty());
        EXPECT_TRUE(tie("301").isEmpty());
        d.BtnAnnullaClick();
        return d.result();
    });
    TFormDlgMandSostitutivo::ShowForm(year, S("301"), stamp(S("301")), QString(), 0, S("Mandato"), S("ADMIN"), S("11111"));
}

TEST_F(MandSostitutivoTest, WithoutAnOrderTheLockIsNotAskedFor)
{
    drive([](TFormDlgMandSostitutivo& d) {
        d.BtnInsClick();
        EXPECT_EQ(d.State(), S("VISUALIZZAZIONE"));
        return 2;
    });
    TFormDlgMandSostitutivo::ShowForm(year, QString(), QString(), QString(), 0, S("Mandato"), S("ADMIN"), S("11111"));
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes().first().caption, S("Gestione Mandati"));
    EXPECT_EQ(boxes.boxes().first().text, S("Nessun mandato selezionato"));
}

TEST_F(MandSostitutivoTest, PageOneListsTheReplacingOrdersWithTheirTotal)
{
    order(704, 5, 50000, {{S("IDMANDSOST"), 701}});
    // another year: not listed
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) { sql.exec(S("UPDATE CFMANDATI SET ESER = 2025 WHERE IDMAND = 704")); });
    drive([&](TFormDlgMandSostitutivo& d) {
        EXPECT_EQ(d.PageControl->currentIndex(), 1);
        EXPECT_EQ(d.POrdersSost->title(), S("MANDATI SOSTITUTIVI"));
        EXPECT_EQ(d.CFMandati->recordCount(), 1);
        EXPECT_EQ(d.CFMandati->fieldByName(S("IDMAND"))->asString(), replacing);
        EXPECT_EQ(d.CFMandati->fieldByName(S("NUMMAND"))->displayLabel(), S("N°"));
        EXPECT_EQ(d.LblTotImporto->text(), FormatCurrency(Amount::fromCents(200000)));
        EXPECT_EQ(d.DBTreeCredSost->topLevelItemCount(), 1);
        return 2;
    });
    TFormDlgMandSostitutivo::ShowForm(year, cancelled, QString(), QString(), 1, S("Elenco Mandati Sostitutivi"), S("ADMIN"), S("10001"));
}

} // namespace
