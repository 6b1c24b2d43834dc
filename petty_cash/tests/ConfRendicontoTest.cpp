// The orders form of the statements on the demo body: statement 1 of box 101 with vouchers on a
// commitment of 2026, settled by a payment order generated with the arguments the form gathers, the
// link removed again, and what it asks before either.

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "movements/StampDuty.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmConfRendiconto.h"
#include "petty_cash/PettyCashForms.h"
#include "core/data/CVOraQuery.h"
#include "revenue/data/DMGestEntrata.h"

#include "core/controls/CVStatusBar.h"
#include "core/forms/FrameGestAttesa.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Fixture of the payment side. It leaves each test a form opened on year 2026, where statement 1
// of box 101 holds three vouchers, 9961 to 9963, not yet linked to an order. The tests that need a
// collection orders' form build their own beside it.
class ConfRendicontoTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) {
            sql.exec(S("UPDATE CFANAGRCREDDEB SET FLECONOMO = 'S' WHERE IDCREDDEB = ") + subject);
            sql.exec(S("UPDATE ECCASSE SET IDCREDDEB = ") + subject + S(" WHERE IDCASSA = 101"));
        });
        // The commitment and its one detail hold 100000 cents, or 1.000,00, which is well above
        // what the vouchers below take from it.
        movement(S("CFIMPEGNI"), S("IDIMP"), 9960, { { S("NUMIMP"), 60 }, { S("IDCAPITOLO"), chapterS.toLongLong() }, { S("IMPINI"), qint64(100000) } });
        insert(S("CFDETTIMPEGNI"), { { S("IDIMP"), 9960 }, { S("NUMDETTIMP"), 1 }, { S("IDCREDDEB"), subject.toLongLong() }, { S("IMPINI"), qint64(100000) },
                                       { S("CODCDR"), codCdr.toLongLong() } });
        // The index gives each voucher its id, number, day and amount: i = 2 makes voucher 9962 of
        // 2 March for 2000 cents. Together they are 1000 + 2000 + 3000 = 6000 cents, the 60,00
        // expected later from refunded().
        for (int i = 1; i <= 3; ++i) {
            insert(S("ECBECSPESA"), { { S("IDBECSPESA"), 9960 + i }, { S("ESER"), 2026 }, { S("NUMERO"), i }, { S("IDCASSA"), 101 }, { S("NUMREND"), 1 },
                                        { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), S("2026-03-0%1").arg(i) } });
            insert(S("ECDETTBECSPESA"), { { S("IDBECSPESA"), 9960 + i }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(1000 * i) }, { S("CODCAUSALE"), 1 },
                                            { S("IDIMP"), 9960 } });
        }
        form = std::make_unique<TFormConfRendiconto>(false);
        form->Open();
        // The year is chosen after the vouchers are in, so that the list of statements can find
        // number 1.
        form->SetYear(S("2026"));
    }
    void TearDown() override
    {
        // The dialog hook is static and outlives a form. Left set, it would keep a lambda holding
        // references to the locals of a finished test. The form is then destroyed while the host's
        // connection still stands.
        TFormConfRendiconto::SetDestinationDialog({});
        form.reset();
        MovementHost::TearDown();
    }
    // Asks the database itself for the position of box 101 in 2026, so the amount checked does not
    // come from the form under test. The question marks hold the places of the values returned,
    // and the one at index 4 is compared as the refunded total.
    QString refunded()
    {
        const db::CallResult p = call(S("pkGestCassaEcon"), S("fnCastECCasseS"), { S("101"), S("2026"), body->sessionText(), S("?"), S("?"), S("?"), S("?") });
        return p.values.value(4);
    }
    // Gives an empty text when no box was shown, so a failing assertion can print it without
    // reading the last element of an empty list.
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    std::unique_ptr<TFormConfRendiconto> form;
};

TEST_F(ConfRendicontoTest, AStatementsOrderIsGeneratedWithWhatTheFormGathersAndItsLinkRemoved)
{
    ASSERT_EQ(form->EdtNumRend->currentText(), S("1"));
    QString noStamp;
    ASSERT_TRUE(movements::StampDutyCaption(form->Stamp(), movements::StampCaption::ModeLabel, noStamp));
    EXPECT_EQ(form->LblBollo->text(), noStamp) << "the label of the table of stamp duties";
    form->EdtDataGen->SetText(S("20/03/2026"));
    form->EdtOggetto->SetText(S("Rimborso economato"));
    boxes.clear();
    EXPECT_FALSE(form->Conferma());
    EXPECT_EQ(lastText(), S("Dati mancanti o errati: Atto")) << "no act";
    form->SetAct(act);
    EXPECT_FALSE(form->EdtDesAtto->text().isEmpty());
    // Queues the yes for the question asked before the orders are made. With the act now set,
    // Conferma gets past its check of the fields.
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(lastText(), S("Generazione completata correttamente. Mandato n. %1.")
                              .arg(value(S("SELECT MIN(NUMMAND) FROM VWFRMECDETTBECSPESA WHERE IDBECSPESA IN (9961, 9962, 9963)"))))
        << "the order made named";
    // One distinct number means that the three vouchers share a single order. COUNT(DISTINCT)
    // skips nulls, so a voucher left without an order would go unnoticed here; the next query
    // looks for exactly that.
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT NUMMAND) FROM VWFRMECDETTBECSPESA WHERE IDBECSPESA IN (9961, 9962, 9963)")), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMECDETTBECSPESA WHERE NUMMAND IS NULL AND IDBECSPESA IN (9961, 9962, 9963)")), S("0"));
    // The date typed as 20/03/2026 is stored as 2026-03-20, and the subject and the act reach the
    // order as they were given to the form.
    EXPECT_EQ(value(S("SELECT o.OGGETTO || ' ' || o.DTAMAND || ' ' || o.IDATTO FROM CFMANDATI o JOIN ECDETTBECSPESAMAND x ON x.IDMAND = o.IDMAND "
                      "WHERE x.IDBECSPESA = 9961")),
        S("Rimborso economato 2026-03-20 ") + act);
    EXPECT_EQ(refunded(), S("60,00"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECBECSPESA'")), S("0")) << "the generation lock released";
    EXPECT_EQ(form->EdtNumRend->count(), 0) << "nothing left to settle";

    // Switches the form from making orders to removing their links. The list turns round with it:
    // statement 1, gone once settled, is offered again because it now has links to remove.
    form->SetGenerating(false);
    ASSERT_EQ(form->EdtNumRend->currentText(), S("1"));
    boxes.push(ResultNo);
    EXPECT_FALSE(form->Conferma()) << "the removal asks first";
    EXPECT_EQ(refunded(), S("60,00"));
    // This time the answer is yes, but the order is still valid, so the removal is refused with a
    // message and the refunded total stays at 60,00.
    boxes.push(ResultYes);
    EXPECT_FALSE(form->Conferma()) << "the links stay while their order stands";
    EXPECT_TRUE(lastText().contains(S("non è annullato"))) << lastText().toStdString();
    EXPECT_EQ(refunded(), S("60,00"));
    const QString order = value(S("SELECT MIN(IDMAND) FROM ECDETTBECSPESAMAND WHERE IDBECSPESA = 9961"));
    // The stamp is read just before the lock because the lock call takes it as an argument. The
    // order must be locked first and annulled after, and each call reports success with 1.
    const QString stamp = value(S("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = ") + order);
    ASSERT_EQ(call(S("pkGestSpeseMand"), S("fnCfMandatiRLkDph"), { order, body->sessionText(), stamp, S("?") }).result, 1);
    ASSERT_EQ(call(S("pkGestSpeseMand"), S("fnCfMandatiAnn"), { order, S("31/03/2026"), S("Errore"), body->sessionText(), S("?") }).result, 1);
    // With the order annulled the same request goes through: the vouchers lose their order number
    // and the refunded total falls from 60,00 to 0,00.
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(refunded(), S("0,00"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMECDETTBECSPESA WHERE NUMMAND IS NOT NULL AND IDBECSPESA IN (9961, 9962, 9963)")), S("0"));
    EXPECT_EQ(form->EdtNumRend->count(), 0);
    boxes.push(ResultYes);
    EXPECT_FALSE(form->Conferma()) << "an empty statement is refused";
}

TEST_F(ConfRendicontoTest, TheCollectionOrdersDestinationShowsItsAmountAndName)
{
    TFormConfRendiconto revenue(true);
    revenue.Open();
    revenue.SetGenerating(true);
    // The forms are never shown here, so isVisible would be false for both labels. isVisibleTo
    // tells whether the label would appear if its form did.
    ASSERT_TRUE(revenue.LblDestLnk->isVisibleTo(&revenue));
    EXPECT_FALSE(form->LblDestLnk->isVisibleTo(form.get())) << "payment orders have no destination";
    // Amount and description are joined by a dash, and an empty part drops out together with the
    // dash. The last case shows the thousands separator added: 4949,53 becomes 4.949,53. The id
    // has no part in the text.
    const struct {
        const char* id;
        const char* amount;
        const char* description;
        const char* shown;
    } cases[] = { { "7", "120,00", "Opere pubbliche", "€ 120,00 - Opere pubbliche" },
        { "7", "", "Opere pubbliche", "Opere pubbliche" }, { "", "120,00", "", "€ 120,00" },
        { "", "", "", "" }, { "7", "4949,53", "Opere pubbliche", "€ 4.949,53 - Opere pubbliche" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Stands in for the dialog and fills the three values by reference; returning 1 means a
        // choice was made. The lambda refers to the loop's current case, so it is set anew in each
        // round.
        TFormConfRendiconto::SetDestinationDialog([&](QString& id, QString& amount, QString& description) {
            // This matters from the second round on, when the form still holds the id 7 chosen in
            // the first.
            EXPECT_TRUE(id.isEmpty()) << "the last choice is cleared first";
            id = S(c.id);
            amount = S(c.amount);
            description = S(c.description);
            return 1;
        });
        EXPECT_TRUE(revenue.ScegliDestinazione());
        EXPECT_EQ(revenue.LblDest->text(), S(c.shown));
        EXPECT_EQ(revenue.EdtIdDest->GetText(), S(c.id)) << "the id is what the generation sends";
    }
    // Any result other than an accepted one must count as leaving. The last case left id 7 in the
    // field, so finding it empty proves that the old choice was dropped.
    TFormConfRendiconto::SetDestinationDialog([](QString&, QString&, QString&) { return 2; });
    EXPECT_FALSE(revenue.ScegliDestinazione());
    EXPECT_TRUE(revenue.EdtIdDest->GetText().isEmpty()) << "leaving the dialog leaves no destination";
}

// Each field the generation lacks is named, as the clerk typed it; nothing is asked or called before.
TEST_F(ConfRendicontoTest, EachMissingOrWrongFieldOfTheGenerationIsNamed)
{
    // 2030 has no statement, and 31 February is no date even though eight digits were typed. When
    // several fields are wrong, one message names them in the order statement, date, act.
    const struct {
        const char* year;
        const char* typedDate;
        bool withAct;
        const char* message;
    } cases[] = {
        { "2030", "", false, "Dati mancanti o errati: Rendiconto, Data, Atto" },
        { "2026", "31022026", true, "Dati mancanti o errati: Data" },
        { "2026", "20032026", false, "Dati mancanti o errati: Atto" },
        { "2030", "20032026", true, "Dati mancanti o errati: Rendiconto" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        form->SetYear(S(c.year));
        // The date is emptied and typed through key events, as a clerk would do it. Without the
        // deletion the digits would meet those of the round before.
        form->EdtDataGen->selectAll();
        QTest::keyClick(form->EdtDataGen, Qt::Key_Delete);
        QTest::keyClicks(form->EdtDataGen, S(c.typedDate));
        form->SetAct(c.withAct ? act : QString());
        boxes.clear();
        EXPECT_FALSE(form->Conferma());
        // A second box would mean that the form went on to ask for confirmation in spite of the
        // missing field.
        ASSERT_EQ(boxes.count(), 1) << "no question after the message";
        EXPECT_EQ(lastText(), S(c.message));
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMECDETTBECSPESA WHERE NUMMAND IS NOT NULL AND IDBECSPESA "
                          "IN (9961, 9962, 9963)")),
            S("0"));
    }
}

// The form opens on the year in course, not the working date's; it has its tool bar with exit, help
// and the language frame, and the wait frame shows in its own status bar while the orders are made.
TEST_F(ConfRendicontoTest, ItOpensOnTheYearInCourseWithItsToolBarAndItsWaitFrame)
{
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
        // The option is deleted before it is inserted, so that one row decides the year, whatever
        // the demo body held.
        sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
        sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ESERCORSO', "
                   "'2025', 0, 1)"));
    });
    // The fixture's form was opened before the option changed, so a second one is needed to see
    // the year it opens on.
    TFormConfRendiconto other(false);
    other.Open();
    EXPECT_EQ(other.CBEser->currentText(), S("2025"));
    EXPECT_EQ(other.EdtNumRend->count(), 0) << "2025 has no statement";

    ASSERT_TRUE(form->ToolBar);
    for (QWidget* w :
        std::initializer_list<QWidget*> { form->BtnEsciTool, form->BtnAiuto, form->FrmFramLang1 })
        EXPECT_EQ(w->parentWidget(), form->ToolBar) << w->objectName().toStdString();
    EXPECT_EQ(form->BtnEsciTool->text(), S("Esci"));

    form->EdtDataGen->SetText(S("20/03/2026"));
    form->SetAct(act);
    // answers yes, and notes whether the wait frame is up when the word of the end shows
    struct Watch final : IMsgResponder {
        QStringList seen;
        int answer(const MsgRequest& r) override
        {
            // The mark is added while the message is being answered, the one moment at which the
            // wait frame and the box could overlap.
            seen << r.text + (forms::CurrentWaitFrame() ? S(" [attesa]") : QString());
            return r.buttons & BtnSi ? ResultYes : ResultOk;
        }
    } watch;
    IMsgResponder* was = SetMsgResponder(&watch);
    const bool done = form->Conferma();
    // The former responder is put back before any assertion. A failing ASSERT leaves the function
    // at once, and the global pointer would then point to a destroyed local.
    SetMsgResponder(was);
    ASSERT_TRUE(done) << watch.seen.join(S(" | ")).toStdString();
    // Two messages are expected: the question, then the word of the end.
    ASSERT_EQ(watch.seen.size(), 2);
    EXPECT_TRUE(watch.seen.last().startsWith(S("Generazione completata correttamente.")))
        << watch.seen.last().toStdString();
    EXPECT_FALSE(watch.seen.last().endsWith(S("[attesa]")))
        << "the frame goes before the word that the work is done";
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);

    // A form never shown is not visible anyway, so it is shown first to make the check after the
    // click mean something.
    form->show();
    QTest::mouseClick(form->BtnEsciTool, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

// Opened from the menu, the collection orders' form has the revenue's destinations to offer.
TEST_F(ConfRendicontoTest, TheCollectionOrdersFormOpensWithTheDestinationsOfRevenue)
{
    bool offered = false;
    const revenue::TDMGestEntrata* host = revenue::TDMGestEntrata::instance();
    // The driver runs in place of the dialog's own loop, while the form and its data module are
    // alive. If it never ran, offered would stay false and the test would fail.
    const FormDriver was = SetFormDriver([&](QDialog&) {
        const revenue::TDMGestEntrata* e = revenue::TDMGestEntrata::instance();
        // The instance must differ from the host's, which shows that the form brought its own
        // module, and its set of destinations must be open already.
        offered = e && e != host && e->CfDestinazCap && e->CfDestinazCap->active();
        return 2;
    });
    TFormConfRendiconto::ShowFormRev(S("GENREVREND"), S("ADMIN"));
    SetFormDriver(was);
    EXPECT_TRUE(offered);
    EXPECT_EQ(revenue::TDMGestEntrata::instance(), host) << "freed with the form";
}

} // namespace
