// The wizard of the orders from withholdings: no step without a year, the candidates of the criteria
// locked on the move forward and given back going back or closing, another session's lock refused
// naming its user, the choice sent from the tree with the grouping flag, a failed mark that stops the
// generation, and the generated orders listed on the last page.

#include "movements/WizardParts.h"

#include <QLabel>
#include "database/withholding/WithholdingDatabase.h"
#include "invoices/tests/VatTablesFixture.h"
#include "movements/tests/MovementHost.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "withholding/DMSostImposta.h"
#include "withholding/FrmGeneraMandRevRit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

using namespace corvan;
using corvan::withholding::TFormGeneraMandRevRit;

namespace {

// Type 99031 pays over on expenditure chapter 99301, where commitment 99601 has 500,00 for the
// creditor; collection order 99501 (n. 99001 of 01/03/2026) collects 50,00 (detail 1) and 100,00
// (detail 2) of that type from payment order 99701; order 99502 (n. 99002 of 10/04/2026) 30,00
// (detail 1) of type 99032, which pays over on the same chapter.
class FrmGeneraMandRevRitTest : public corvan::movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterWithholdingDatabase();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        // The details inserted below carry payment order 99701, so the demo rows have to be
        // cleared before them: the same update run later would take the test's own candidates away
        // too.
        db::SqlRunner sql(body->connection());
        // the demo body's own candidates give way to the test's
        sql.exec(S("UPDATE CFDETTREVERSALI SET IDMAND = NULL WHERE IDMANDDAREV IS NULL"));
        // The wizard proposes this year when it opens, and it must agree with the year 2026 of the
        // chapters and withholding types below.
        sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = '2026' WHERE DESOPZIONE = 'ESERCORSO'"));
        const QVariant cdr = codCdr.toLongLong(), creditor = subject.toLongLong();
        // Amounts are whole cents: 1000000 is 10.000,00. Chapter 99301 is the expenditure side,
        // 99201 the revenue side.
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 99301}, {S("ESER"), 2026}, {S("APP"), S("S")}, {S("CAP"), 9930}, {S("ART"), 1},
                                    {S("CODCDR"), cdr}, {S("STANZINI"), qint64(1000000)}});
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 99201}, {S("ESER"), 2026}, {S("APP"), S("E")}, {S("CAP"), 9920}, {S("ART"), 1},
                                    {S("CODCDR"), cdr}, {S("STANZINI"), qint64(1000000)}});
        // The type has both an id and a code, 99031 and "T31". The criteria of the tests use the
        // id. Each type is tied for 2026 to the same pair of chapters and the same creditor.
        for (const auto& [id, code] : {std::pair{99031, "T31"}, std::pair{99032, "T32"}}) {
            insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), id}, {S("CODTIPORIT"), S(code)}, {S("DESTIPORIT"), S("Ritenuta %1").arg(S(code))}});
            insert(S("CFTIPIRITCAPPEG"), {{S("IDTIPORIT"), id}, {S("ESER"), 2026}, {S("IDCAPENTRATA"), 99201}, {S("IDCAPSPESA"), 99301},
                                          {S("IDCREDDEBS"), creditor}});
        }
        // 500,00 is more than the 180,00 of all three details, so the available amount does not
        // limit any generation here.
        movement(S("CFIMPEGNI"), S("IDIMP"), 99601, {{S("NUMIMP"), 99601}, {S("DTAIMP"), S("2026-01-10")}, {S("IDCAPITOLO"), 99301},
                                                     {S("IMPINI"), qint64(50000)}});
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 99601}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), creditor}, {S("IMPINI"), qint64(50000)},
                                    {S("CODCDR"), cdr}});
        movement(S("CFACCERTAMENTI"), S("IDACC"), 99401, {{S("NUMACC"), 99401}, {S("DTAACC"), S("2026-01-15")}, {S("IDCAPITOLO"), 99201},
                                                          {S("IMPINI"), qint64(50000)}});
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 99401}, {S("NUMDETTACC"), 1}, {S("IDCREDDEB"), creditor}, {S("IMPINI"), qint64(50000)},
                                         {S("CODCDR"), cdr}});
        // The amount of each order is the sum of its details: 5000 and 10000 cents give 15000 for
        // order 99501, and the single detail of 99502 gives 3000.
        for (const auto& [id, number, day] : {std::tuple{99501, 99001, "2026-03-01"}, std::tuple{99502, 99002, "2026-04-10"}})
            movement(S("CFREVERSALI"), S("IDREV"), id, {{S("NUMREV"), number}, {S("IDACC"), 99401}, {S("IDCAPITOLO"), 99201}, {S("DTAREV"), S(day)},
                                                        {S("IMPINI"), qint64(id == 99501 ? 15000 : 3000)}});
        // These three rows are the candidates: each has a withholding type and a payment order,
        // and no IDMANDDAREV yet, the column the generation fills.
        for (const auto& [id, detail, amount, type] :
             {std::tuple{99501, 1, 5000, 99031}, std::tuple{99501, 2, 10000, 99031}, std::tuple{99502, 1, 3000, 99032}})
            insert(S("CFDETTREVERSALI"), {{S("IDREV"), id}, {S("NUMDETTREV"), detail}, {S("IDACC"), 99401}, {S("NUMDETTACC"), 1},
                                          {S("IDCREDDEB"), creditor}, {S("IMPINI"), qint64(amount)}, {S("CODCDR"), cdr}, {S("IDMAND"), 99701},
                                          {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), type}, {S("OGGETTO"), S("Ritenuta %1/%2").arg(id).arg(detail)}});
        wizard = std::make_unique<withholding::TDMSostImposta>(&session);
        // Takes the place of the confirmation dialog, answering with the fixture's confirm value.
        // The spaces around the subject are deliberate: the generated orders are later expected to
        // carry it trimmed.
        TFormGeneraMandRevRit::SetConfirmation([this](QString& subject, QString&, QString& stamp, QString&, const QString& kind) {
            // Recorded before the answer is given, so a cancelled confirmation counts as well.
            kinds << kind;
            subject = S("  Versamento di prova  ");
            stamp = S("E");
            return confirm;
        });
        form = std::make_unique<TFormGeneraMandRevRit>(wizard.get(), S("Generazione mandati da reversali con ritenute"));
        form->Open();
    }
    void TearDown() override
    {
        // The form uses the data module through a plain pointer and goes first. The confirmation
        // is static and captures this fixture, so it is removed before the fixture itself
        // disappears.
        form.reset();
        wizard.reset();
        TFormGeneraMandRevRit::SetConfirmation({});
        MovementHost::TearDown();
    }
    // Counts the lock rows of all sessions, one per detail and not one per order. A test with a
    // second session has to allow for that session's share.
    int locks() { return int(cents(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFDETTREVERSALI'"))); }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    // COUNT(DISTINCT) ignores NULL, so details not paid over do not count, and two details sharing
    // an order count once. The result "2" therefore means two separate orders.
    QString paidOver() { return value(S("SELECT COUNT(DISTINCT IDMANDDAREV) FROM CFDETTREVERSALI WHERE IDREV IN (99501, 99502)")); }
    std::unique_ptr<withholding::TDMSostImposta> wizard;
    std::unique_ptr<TFormGeneraMandRevRit> form;
    QStringList kinds;
    // What the confirmation returns: 1 goes on with the generation, 2 cancels it.
    int confirm = 1;
};

TEST_F(FrmGeneraMandRevRitTest, TheCriteriaListAndLockTheCandidatesUntilGoingBack)
{
    EXPECT_EQ(form->EdtAnno->LookupValue(), S("2026")) << "the current year";
    EXPECT_TRUE(form->BtnNext->isEnabled());
    EXPECT_FALSE(form->BtnPrior->isEnabled());
    // Counts of details, not of orders. From 01/04 only order 99502 of 10/04 remains, with one
    // detail; up to 31/03 only 99501 of 01/03, with two. Type 99033 does not exist and gives none.
    const struct {
        const char *from, *to, *type;
        int candidates; // 0: "Movimenti non disponibili."
    } cases[] = {{"", "", "", 3}, {"01/04/2026", "", "", 1}, {"", "31/03/2026", "", 2}, {"", "", "99032", 1}, {"", "", "99033", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to + "-" + c.type);
        form->EdtDataRevDa->SetText(S(c.from));
        form->EdtDataRevA->SetText(S(c.to));
        form->EdtCodTipoRitenuta->SetText(S(c.type));
        boxes.clear();
        // Moving forward searches, locks and changes page in one step. When nothing is found the
        // wizard stays on the first page and holds no lock.
        const bool moved = form->Avanti();
        EXPECT_EQ(moved, c.candidates > 0) << lastText().toStdString();
        if (!moved) {
            EXPECT_EQ(lastText(), S("Movimenti non disponibili."));
            EXPECT_EQ(form->Page(), 0);
            EXPECT_EQ(locks(), 0);
            continue;
        }
        EXPECT_EQ(form->Page(), 1);
        EXPECT_EQ(form->DBTreeRevRit->topLevelItemCount(), c.candidates);
        EXPECT_EQ(locks(), c.candidates);
        EXPECT_FALSE(form->BtnNext->isEnabled());
        EXPECT_TRUE(form->BtnAnnulla->isEnabled());
        // Needed also for the next case, which starts from the criteria page with the candidates
        // free again.
        form->Indietro();
        EXPECT_EQ(form->Page(), 0);
        EXPECT_EQ(locks(), 0) << "going back gives the lock back";
    }
    // without a year there is no step
    form->EdtAnno->SetLookupValue(QString());
    EXPECT_FALSE(form->BtnNext->isEnabled());
    EXPECT_FALSE(form->Avanti());
}

TEST_F(FrmGeneraMandRevRitTest, TheChosenDetailsBecomeOrdersListedOnTheLastPage)
{
    ASSERT_TRUE(form->Avanti()) << lastText().toStdString();
    // sorted by amount the 30,00 comes first, and the choice stays
    form->Choose({S("99501/2")});
    // Changing the order rearranges the tree, so the choice has to be kept by key and not by
    // position. The key is order id and detail number: "99501/2" is the detail of 100,00, which by
    // amount comes last.
    form->CBOrdineS->setCurrentIndex(3);
    ASSERT_EQ(form->DBTreeRevRit->topLevelItemCount(), 3);
    EXPECT_TRUE(form->DBTreeRevRit->topLevelItem(0)->text(0).contains(S("30,00"))) << form->DBTreeRevRit->topLevelItem(0)->text(0).toStdString();
    EXPECT_EQ(form->Chosen(), QStringList{S("99501/2")});
    if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty()) {
        form->DBTreeRevRit->setCurrentItem(form->DBTreeRevRit->topLevelItem(1));
        form->resize(900, 600);
        form->grab().save(QString::fromLocal8Bit(keep) + S("/FormGeneraMandRevRit.png"));
    }
    // nothing chosen: asked for nothing
    form->Choose({});
    boxes.clear();
    // An empty choice is refused before the confirmation is asked, which is why kinds is still
    // empty.
    EXPECT_FALSE(form->GeneraMandati());
    EXPECT_EQ(lastText(), S("Non sono state selezionate reversali"));
    EXPECT_TRUE(kinds.isEmpty());
    // the dialog cancelled: nothing sent
    form->Choose({S("99501/1"), S("99501/2")});
    // The choice is valid this time and the confirmation is reached, but its answer stops
    // everything before an order is written.
    confirm = 2;
    EXPECT_FALSE(form->GeneraMandati());
    EXPECT_EQ(paidOver(), S("0"));
    // ungrouped: one order per detail, the third detail left
    confirm = 1;
    // Both chosen details have the same type, chapter and creditor, so it is the cleared grouping
    // flag that keeps them in two orders.
    form->ChkRaggruppa->setChecked(false);
    ASSERT_TRUE(form->GeneraMandati()) << lastText().toStdString();
    // One entry from the cancelled attempt and one from this generation; the confirmation is asked
    // once per run, not once per order.
    EXPECT_EQ(kinds, (QStringList{S("S"), S("S")}));
    EXPECT_EQ(paidOver(), S("2")) << "the unchecked grouping sends N";
    // The detail that was a candidate but not chosen must remain available for a later generation.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDREV = 99502 AND IDMANDDAREV IS NOT NULL")), S("0"));
    // Subject and stamp are the ones given by the confirmation, the subject without its
    // surrounding spaces.
    EXPECT_EQ(value(S("SELECT MIN(m.OGGETTO) || ' ' || MIN(m.BOLLO) FROM CFMANDATI m JOIN CFDETTREVERSALI d ON d.IDMANDDAREV = m.IDMAND")),
              S("Versamento di prova E"));
    EXPECT_EQ(form->Page(), 2);
    ASSERT_EQ(form->DBTreeMandGen->topLevelItemCount(), 2);
    EXPECT_TRUE(form->DBTreeMandGen->topLevelItem(0)->text(0).startsWith(S("Mand. N:")));
    EXPECT_TRUE(form->LblMandato->text().contains(S("Versamento di prova"))) << form->LblMandato->text().toStdString();
    // the chapter's centre and manager, each with its code
    const QString centre = value(S("SELECT a.NUMCDR FROM CFMANDATI m JOIN CFDETTREVERSALI d ON d.IDMANDDAREV = m.IDMAND "
                                   "JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR"));
    EXPECT_TRUE(form->LblMandato->text().contains(S("Centro di Resp.: ") + centre)) << form->LblMandato->text().toStdString();
    EXPECT_TRUE(form->LblMandato->text().contains(S("Responsabile: "))) << form->LblMandato->text().toStdString();
    // Once the orders exist there is no way back and nothing left to cancel; the wizard can only
    // be finished.
    for (QPushButton* b : {form->BtnPrior, form->BtnNext, form->BtnAnnulla})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(form->BtnFine->isEnabled());
    form->BtnFine->click();
    EXPECT_EQ(form->result(), int(QDialog::Accepted));
    EXPECT_EQ(locks(), 0);
}

TEST_F(FrmGeneraMandRevRitTest, AFailedMarkStopsTheGenerationAndClosingGivesTheLockBack)
{
    ASSERT_TRUE(form->Avanti());
    form->BtnSelectAllM->click();
    EXPECT_EQ(form->Chosen().size(), 3);
    // The choice is also kept in the database, in CFGENMANDREVSEL, so the marks are checked there
    // and not just in the tree.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFGENMANDREVSEL WHERE FLSEL = 'S'")), S("3")) << "the server marks all";
    {
        // The update of the marks is made to fail within these braces. The generation must stop
        // there with the message of the function, and keep page and locks so that the user can try
        // again.
        corvan::invoices::testing::RefusingFunction refused("pkRitenute", "fnMandDaRevSelRitUpd", "Dettaglio non disponibile");
        boxes.clear();
        EXPECT_FALSE(form->GeneraMandati());
        EXPECT_EQ(lastText(), S("Dettaglio non disponibile"));
    }
    EXPECT_EQ(paidOver(), S("0"));
    EXPECT_EQ(form->Page(), 1);
    EXPECT_EQ(locks(), 3);
    {
        // a generation that finds no order of the session keeps the page to choose again
        const db::StoredFunction saved = *db::FindFunction(S("pkRitenute"), S("fnGenMandDaNRev"));
        // The replacement reports success with 1 but creates no order. It is registered by package
        // and name, not on the form, so the saved implementation is put back right after the call.
        db::ReplaceFunction(saved.package, saved.name, saved.params, [](db::CallContext&) { return 1; });
        EXPECT_FALSE(form->GeneraMandati());
        db::ReplaceFunction(saved.package, saved.name, saved.params, saved.impl);
        EXPECT_EQ(form->Page(), 1);
        EXPECT_TRUE(form->BtnAnnulla->isEnabled());
    }
    // closed by other means than its buttons
    form->reject();
    // Rejecting the dialog without its buttons still has to clean up: the three locks and the rows
    // of the choice both go.
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFGENMANDREVSEL")), S("0"));
}

TEST_F(FrmGeneraMandRevRitTest, AnotherSessionsLockIsRefusedNamingItsUser)
{
    // A second user is added so that the message can be told from one naming the test's own user.
    // MAX + 1 gives an id not yet taken.
    db::SqlRunner(body->connection())
        .exec(S("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                "SELECT MAX(IDRUTENTE) + 1, 0, 'ROSSI', 'x', 'S', 'U', 'N', 'N' FROM CFUTENTI"));
    const qint64 rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
    // The other session locks with no date limits and type 99032, which is the single detail of
    // order 99502.
    const db::CallResult r = call(S("pkRitenute"), S("fnGenMandDaNRevRLkDph"), {S("2026"), QString(), QString(), S("99032"), QString::number(rossi), S("S")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    boxes.clear();
    EXPECT_FALSE(form->Avanti());
    EXPECT_TRUE(lastText().contains(S("ROSSI"))) << lastText().toStdString();
    EXPECT_EQ(form->Page(), 0);
    // One of the three candidates is taken, and the wizard takes none of the other two either: the
    // lock is obtained for all the candidates or for none.
    EXPECT_EQ(locks(), 1) << "only the other session's";
    // the other session's details left out, the rest is free
    form->EdtCodTipoRitenuta->SetText(S("99031"));
    // The description list follows the typed type, both holding the same id.
    EXPECT_EQ(form->DbLkpDesTipoRitenuta->LookupValue(), S("99031"));
    ASSERT_TRUE(form->Avanti()) << lastText().toStdString();
    // One lock of the other session and the two details of type 99031 now held by the wizard.
    EXPECT_EQ(locks(), 3);
}

} // namespace

namespace {

// The criteria page carries the wizard's side picture and, beside it, its title written upwards.
TEST_F(FrmGeneraMandRevRitTest, TheCriteriaPageShowsThePictureAndTheTitle)
{
    auto* picture = form->findChild<QLabel*>(S("Image1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(180, 330));
    EXPECT_EQ(picture->parentWidget()->objectName(), S("TS1"));
    // Searched as a plain QLabel by object name and then cast: an ordinary label under that name,
    // or no label at all, gives null and stops the test at the next line.
    auto* title = dynamic_cast<corvan::movements::TVerticalLabel*>(form->findChild<QLabel*>(S("LblTitolo")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), S("Generazione mandati per ritenute"));
    // A line of text written across is wider than it is tall; a size hint taller than wide shows
    // that the label has turned it.
    EXPECT_GT(title->sizeHint().height(), title->sizeHint().width()) << "it reads upwards";
}

} // namespace
