// The classifications table and the links dialog: what a link accepts, the amount a chapter's link
// starts from, the footer, what a payment order may take, the cascade of a commitment's deletion,
// and the locks the dialog takes and gives back in every way it leaves a mode.

#include "budget/structure/DMPEG.h"
#include "budget/structure/FrmClassificazioni.h"
#include "budget/structure/FrmDlgClass.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "testing/DemoRows.h"

#include <QPushButton>
#include <QSqlError>

using namespace corvan;
using namespace corvan::budget;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Every test starts from the same rows: classifications ALFA (9101) and BETA (9102), commitment
// 9201, payment order 9301 drawn from it, and one demo chapter. The ids are fixed so that the
// tests can open a dialog on them by name.
class ClassificazioniTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    static void SetUpTestSuite()
    {
        // The base class prepares the suite first. The two registrations run once, ahead of the
        // first SetUp, which writes to the movements' tables.
        BudgetBodyTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
    }
    void SetUp() override
    {
        // The base SetUp must run first, because the statements below go through the body's
        // connection.
        BudgetBodyTest::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        exec(L("INSERT INTO CFCLASS (IDCLASS, CODCLASS, DESCLASS, TMSLOCK) VALUES (9101, 'ALFA', 'Alfa', 'A1'), (9102, 'BETA', 'Beta', 'B1')"));
        // The commitment goes in before the order, whose IDIMP refers to it.
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IMPINI, TMSLOCK) VALUES (9201, 2026, 1, 100000, 'I1')"));
        exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, IDIMP, IMPINI, TMSLOCK) VALUES (9301, 2026, 1, 9201, 50000, 'M1')"));
        // A positive appropriation is needed here: with a chapter at zero, the amount proposed on
        // a new link could not be told from an empty field.
        chapter = value(L("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE STANZINI > 0"));
    }
    void exec(const QString& sql)
    {
        // A failed ASSERT returns from this helper only. The test goes on, already marked as
        // failed, so later failures may just follow from the first one reported here.
        QSqlQuery q(body->connection());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    // Counts the whole table, whatever row or session a lock belongs to, and returns text, so it
    // is compared with "0" or "2". A test that expects zero also proves that nothing was left by
    // an earlier step.
    QString locks() { return value(L("SELECT COUNT(*) FROM CFLOCKS")); }
    // a commitment's lock holds the movements drawn from it too: only its own row is counted
    QString commitmentLocks() { return value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFIMPEGNI'")); }
    // the chapters form's list of the year, reduced to what the dialog reads of it
    void chapterList(TDMPEG& peg)
    {
        // The list holds the one chapter, so its current row is the dialog's chapter. ATTUALE is
        // STANZINI under the name of the current appropriation, the amount a new link starts from.
        peg.CfCapitoliPegLkp->setSql(L("SELECT IDCAPITOLO AS ID, IDCAPITOLO, STANZINI AS ATTUALE, TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ") +
                                     chapter);
        peg.CfCapitoliPegLkp->open();
    }
    // Writes the code and the amount as text, with a decimal comma, and leaves checking them to
    // Conferma.
    void choose(TFormDlgClass& d, const char* code, const char* amount)
    {
        d.EdtCodClass->SetText(L(code));
        d.EdtImpColl->SetText(L(amount));
    }
    QString chapter;
};

// The steps build on one another: ALFA is linked with 0 and BETA with 1.234,56, the change and the
// closing work on those links, and the final loop deletes both.
TEST_F(ClassificazioniTest, AChaptersLinkStartsFromItsAppropriationRefusesNegativeAndKeepsTheFooter)
{
    // The module is declared before the dialogs that receive its address, so it is destroyed after
    // them.
    TDMPEG peg;
    chapterList(peg);
    const QString attuale = value(L("SELECT STANZINI FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter});
    TFormDlgClass d(TFormDlgClass::Chapter, chapter, &peg);
    d.Prepare();
    EXPECT_EQ(d.FooterText(), L("0,00"));
    EXPECT_EQ(d.BtnAnnulla->text(), L("Chiudi"));
    EXPECT_FALSE(d.BtnModifica->isEnabled()) << "no link loaded";

    d.Inserimento();
    ASSERT_EQ(d.Mode(), L("INSERIMENTO"));
    // STANZINI is kept in cents, hence the comparison with cents() and not with the text shown.
    EXPECT_EQ(d.EdtImpColl->GetAmount().cents(), attuale.toLongLong()) << "the chapter's current appropriation";
    EXPECT_EQ(locks(), L("0")) << "a chapter's new link takes no lock";

    // no classification chosen, then a negative amount: refused without a call
    const struct {
        // The order of the cases matters. The two refusals leave the dialog in "INSERIMENTO", so
        // the next case can simply type again; the accepted one comes last because it ends the
        // mode. Zero is a valid amount, only the negative one is refused.
        const char* code;
        const char* amount;
        bool accepted;
    } cases[] = {{"", "10,00", false}, {"ALFA", "-1", false}, {"ALFA", "0", true}};
    for (const auto& c : cases) {
        // Empties the recorded boxes, so that lastText() can only be the message of this case.
        boxes.clear();
        choose(d, c.code, c.amount);
        EXPECT_EQ(d.Conferma(), c.accepted) << c.code << " " << c.amount;
        if (!c.accepted) {
            EXPECT_TRUE(lastText().startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
            EXPECT_EQ(d.Mode(), L("INSERIMENTO")) << "a refusal keeps the mode";
        }
    }
    EXPECT_EQ(d.Mode(), L("RICERCA"));
    EXPECT_EQ(value(L("SELECT IMPORTO FROM CFCLASSMOV WHERE IDCAPITOLO = ?"), {chapter}), L("0"));

    d.Inserimento();
    choose(d, "BETA", "1234,56");
    ASSERT_TRUE(d.Conferma()) << lastText().toStdString();
    // The footer is the sum of the chapter's links: 0 for ALFA plus 1234,56 for BETA.
    EXPECT_EQ(d.FooterText(), L("1.234,56"));

    // a change holds the chapter and the classification, and may change the amount only
    ASSERT_TRUE(d.Modifica());
    EXPECT_EQ(locks(), L("2"));
    EXPECT_FALSE(d.EdtCodClass->isEnabled());
    EXPECT_FALSE(d.DBGridCollClass->isEnabled());
    d.Annulla();
    EXPECT_EQ(locks(), L("0")) << "Annulla gives both back";
    {
        // closing from "MODIFICA" gives both back too
        TFormDlgClass closing(TFormDlgClass::Chapter, chapter, &peg);
        // A second dialog opens on the same chapter once d has given its locks back, so the two
        // locks counted next are this dialog's own.
        closing.Prepare();
        ASSERT_TRUE(closing.Modifica());
        EXPECT_EQ(locks(), L("2"));
        closing.reject();
        EXPECT_EQ(locks(), L("0"));
        d.Prepare();
    }

    // deleting both links leaves the footer at zero, and no lock behind
    for (int i = 0; i < 2; ++i) {
        // Two passes for the two links: each changes the link then loaded and deletes it. The
        // answer is queued before Cancella, which asks its question during the call.
        ASSERT_TRUE(d.Modifica()) << lastText().toStdString();
        boxes.push(ResultYes);
        ASSERT_TRUE(d.Cancella()) << lastText().toStdString();
        EXPECT_EQ(boxes.last().text, L("Confermi la cancellazione ?"));
    }
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCLASSMOV WHERE IDCAPITOLO = ?"), {chapter}), L("0"));
    EXPECT_EQ(d.FooterText(), L("0,00"));
    EXPECT_EQ(locks(), L("0"));
}

TEST_F(ClassificazioniTest, APaymentOrderOffersItsCommitmentsClassificationsAndTheCommitmentsDeletionReachesIt)
{
    {
        // No chapters module is passed: only a chapter's link reads its starting amount from
        // there.
        TFormDlgClass imp(TFormDlgClass::Commitment, L("9201"), nullptr);
        imp.Prepare();
        imp.Inserimento();
        // Unlike a chapter, a commitment is locked from the moment a new link is begun.
        EXPECT_EQ(commitmentLocks(), L("1")) << "the commitment is held while a link is inserted";
        EXPECT_TRUE(imp.EdtImpColl->GetAmount().isZero()) << "only a chapter proposes an amount";
        choose(imp, "ALFA", "300");
        ASSERT_TRUE(imp.Conferma()) << lastText().toStdString();
        EXPECT_EQ(locks(), L("0"));
        // closing from "INSERIMENTO" gives the commitment back
        imp.Inserimento();
        EXPECT_EQ(commitmentLocks(), L("1"));
        imp.reject();
        EXPECT_EQ(locks(), L("0"));
    }
    {
        TFormDlgClass mand(TFormDlgClass::PaymentOrder, L("9301"), nullptr);
        mand.Prepare();
        // BETA is in the classifications table too, but the commitment is linked to ALFA alone,
        // and that link is what the order is offered.
        EXPECT_EQ(mand.Offered()->recordCount(), 1) << "only ALFA, the commitment's";
        mand.Inserimento();
        // A code can be typed without being offered, so Conferma has to refuse it by itself. The
        // dialog stays in insertion and the next lines correct the code in place.
        choose(mand, "BETA", "10");
        EXPECT_FALSE(mand.Conferma()) << "BETA is not the commitment's";
        choose(mand, "ALFA", "100");
        ASSERT_TRUE(mand.Conferma()) << lastText().toStdString();
        EXPECT_EQ(mand.FooterText(), L("100,00"));
    }
    TFormDlgClass imp(TFormDlgClass::Commitment, L("9201"), nullptr);
    imp.Prepare();
    ASSERT_TRUE(imp.Modifica()) << lastText().toStdString();
    boxes.push(ResultYes);
    ASSERT_TRUE(imp.Cancella()) << lastText().toStdString();
    EXPECT_TRUE(boxes.last().text.startsWith(L("Attenzione : Saranno cancellate tutte le corrispondenti")));
    // There is no WHERE on purpose: the commitment's link of 300 and the order's of 100 were the
    // only rows, so zero proves that both are gone.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCLASSMOV")), L("0")) << "the order's link went with the commitment's";
    EXPECT_EQ(imp.FooterText(), L("0,00"));
    EXPECT_EQ(locks(), L("0"));
}

// The opener takes the chapter's lock before the dialog exists. The dialog may then give back only
// the lock it took itself, the classification's.
TEST_F(ClassificazioniTest, ALockAlreadyHeldByTheOpenerStaysWithIt)
{
    // The last element, "?", is the place of the function's result. The row's TMSLOCK is passed
    // along with its id and the session code.
    QStringList args{chapter, GetSessionCode(), value(L("SELECT TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter}), L("?")};
    ASSERT_TRUE(CallStoredFunction(&proc, L("PkContPeg"), L("fnCFCapitoliPEGRLkDph"), args));
    // The link is written directly, so the dialog finds one to change without having gone through
    // an insertion first.
    exec(L("INSERT INTO CFCLASSMOV (IDMOV, IDCLASS, IDCAPITOLO, IMPORTO, TMSLOCK) VALUES (9401, 9101, ") + chapter + L(", 500, 'L1')"));
    TDMPEG peg;
    chapterList(peg);
    {
        TFormDlgClass d(TFormDlgClass::Chapter, chapter, &peg);
        d.Prepare();
        ASSERT_TRUE(d.Modifica()) << lastText().toStdString();
        // Both ways out are taken in a row, and the opener's lock has to survive the two of them.
        d.Annulla();
        d.reject();
    }
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFCAPITOLIPEG'")), L("1"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFCLASS'")), L("0"));
}

TEST_F(ClassificazioniTest, TheTableKeepsClassificationsAndLeavesTheOpenersModule)
{
    // Acquired before the form is built, as an opener would do, so the form finds this module and
    // shares it.
    TDMTabBase* opener = TDMTabBase::Acquire();
    {
        TFormClassificazioni f;
        f.Setup(L("Gestione Classificazioni"), L("ADMIN"), L("11111"));
        f.Open();
        EXPECT_EQ(f.DM(), opener);
        EXPECT_EQ(f.StatusBar->Panel(1)->text(), L("UTENTE :  ADMIN"));
        f.Inserimento();
        f.EdtCodClass->SetText(L("GAMMA"));
        f.EdtDesClass->SetText(L("Gamma"));
        ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
        EXPECT_EQ(value(L("SELECT DESCLASS FROM CFCLASS WHERE CODCLASS = 'GAMMA'")), L("Gamma"));
        // a code of more than letters and digits is refused by the database
        f.Inserimento();
        f.EdtCodClass->SetText(L("G-1"));
        f.EdtDesClass->SetText(L("Trattino"));
        EXPECT_FALSE(f.Conferma());
        // A refusal by the database keeps the mode just as a refused field does, and Abbandona
        // then drops the pending row before the form is destroyed.
        EXPECT_EQ(f.Mode(), L("INSERIMENTO"));
        f.Abbandona();
    }
    // Checked after the form's destruction: had the form released the module for good, Instance()
    // would no longer be the opener's. The Release below matches the Acquire at the top of the
    // test.
    EXPECT_EQ(TDMTabBase::Instance(), opener) << "the chapters form's module stays";
    TDMTabBase::Release();
}

} // namespace
