// The print-date cancellation of payment orders on the test host: one order, refused when never
// printed; a range, checked for its numbers and order before the server clears the printed ones.

#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "expenditure/FrmDlgAnnullaStampaMandato.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

using namespace corvan;
using namespace corvan::expenditure;
using forms::TAttributeDialog;

namespace {

// 2026 orders 801-804 numbered 11-14; 11, 12 and 14 printed, 13 never.
class AnnullaStampaMandatoTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // the numbers of 2026 are these orders' own
        corvan::testing::ClearDemoExpenditure(body->connection());
        // Orders 801 to 804 get numbers 11 to 14, the id less 790. Only 803 has no print date, so
        // each test starts with three printed orders, which is where the counts from printed()
        // begin.
        for (const auto& [id, printed] : {std::pair{801, true}, {802, true}, {803, false}, {804, true}}) {
            QVariantHash head{{S("NUMMAND"), id - 790}, {S("IDCAPITOLO"), chapterS.toLongLong()}, {S("OGGETTO"), S("Ordine %1").arg(id)}};
            if (printed)
                head.insert(S("DTASTAMPA"), S("2026-04-01"));
            movement(S("CFMANDATI"), S("IDMAND"), id, head);
            // The range test expects LblDesDa to show "Ordine " followed by the order's id, so the
            // stored text has to follow that pattern.
            db::RunInTransaction(body->connection(), [id](db::SqlRunner& sql) {
                sql.exec(S("UPDATE CFMANDATI SET OGGETTO = ? WHERE IDMAND = ?"), {S("Ordine %1").arg(id), id});
            });
        }
    }
    void TearDown() override
    {
        // The driver is static and outlives the test, so it is emptied before the host goes down.
        // Otherwise a later dialog would still run this test's act.
        TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    // Opens the dialog on one order and runs `act` on it through the driver. A result other than 1
    // becomes 2, so a refused confirmation that leaves the dialog open counts as not done.
    int show(const char* id, const char* printDate, std::function<void(TFormDlgAnnullaStampaMandato&)> act)
    {
        TAttributeDialog::SetDriver([act](TAttributeDialog& d) {
            auto& dialog = *qobject_cast<TFormDlgAnnullaStampaMandato*>(&d);
            act(dialog);
            return dialog.result() == 1 ? 1 : 2;
        });
        return TFormDlgAnnullaStampaMandato::ShowForm(S(id), S("2026"), S(printDate));
    }
    QString printed() { return value(S("SELECT COUNT(*) FROM CFMANDATI WHERE DTASTAMPA IS NOT NULL AND IDMAND BETWEEN 801 AND 804")); }
};

TEST_F(AnnullaStampaMandatoTest, OneOrderIsCancelledOnlyWhenPrinted)
{
    const int never = show("803", "", [](TFormDlgAnnullaStampaMandato& d) {
        EXPECT_EQ(d.windowTitle(), S("Gestione Annullamento Stampa Mandato"));
        EXPECT_EQ(d.Group(), S("N"));
        EXPECT_TRUE(d.GrpMandati->isHidden());
        d.BtnConferma->click();
    });
    EXPECT_EQ(never, 2);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, S("Il mandato non è stato stampato."));
    EXPECT_EQ(printed(), S("3"));

    // The responder keeps earlier boxes. Without clearing, the refusal for 803 would still be
    // there and the check that a successful cancellation shows no box would fail.
    boxes.clear();
    EXPECT_EQ(show("802", "01/04/2026", [](TFormDlgAnnullaStampaMandato& d) { d.BtnConferma->click(); }), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(value(S("SELECT DTASTAMPA FROM CFMANDATI WHERE IDMAND = 802")).isEmpty());
    EXPECT_EQ(printed(), S("2"));
}

TEST_F(AnnullaStampaMandatoTest, ARangeIsCheckedBeforeTheServerClearsIt)
{
    const struct {
        const char* name;
        const char* from;
        const char* to;
        const char* message; // the first box
        bool done;
        // Printed orders left among the four. The range 11 to 13 clears 11 and 12, finds nothing
        // to clear on 13 and leaves only 14, hence 1.
        const char* printedAfter;
    } cases[] = {
        {"an unknown number", "11", "99", "Il mandato n. 99 non esiste nell'esercizio 2026.", false, "3"},
        {"first above last", "14", "11", "Il numero iniziale non può superare quello finale.", false, "3"},
        // the order chosen decides, even though the dialog stands on a printed one
        {"one order never printed", "13", "13", "Il mandato non è stato stampato.", false, "3"},
        {"the range", "11", "13", "Annullamento Stampa Mandato terminata correttamente.", true, "1"},
    };
    // The cases share one fixture, so their order matters: the three refusals leave the count at
    // 3, and the one case that clears dates has to come last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        QString described;
        const int result = show("804", "01/04/2026", [&](TFormDlgAnnullaStampaMandato& d) {
            d.RbGruppo->setChecked(true);
            EXPECT_EQ(d.Group(), S("S"));
            EXPECT_FALSE(d.GrpMandati->isHidden());
            d.EdtDa->SetText(S(c.from));
            d.EdtA->SetText(S(c.to));
            // Read while the dialog is still alive and before confirming, so it is the description
            // that typing the first number alone brought up.
            described = d.LblDesDa->text();
            d.BtnConferma->click();
        });
        EXPECT_EQ(result == 1, c.done);
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.boxes().first().text, S(c.message));
        // Adding 790 turns the typed number back into the order's id: "11" must be described as
        // "Ordine 801".
        EXPECT_EQ(described, S("Ordine %1").arg(790 + QString::fromLatin1(c.from).toInt()));
        EXPECT_EQ(printed(), S(c.printedAfter));
    }
    // The dialog was opened on 804 each time, yet its number 14 lies outside the range 11 to 13,
    // so its date must survive.
    EXPECT_FALSE(value(S("SELECT DTASTAMPA FROM CFMANDATI WHERE IDMAND = 804")).isEmpty());
}

} // namespace
