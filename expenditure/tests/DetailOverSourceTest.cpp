// A liquidation detail composed against what its commitment detail had left, while another window of
// the user liquidates part of it: the write is refused with what is left, and nothing is written.

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "movements/FrmDlgImputazioni.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"

using namespace corvan;
using namespace corvan::movements;

namespace {

class DetailOverSourceTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
    }
    void TearDown() override
    {
        TFormDlgImputazioni::SetDriver({});
        MovementHost::TearDown();
    }
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(DetailOverSourceTest, ALiquidationOverWhatItsCommitmentDetailHasLeftIsRefusedAndNothingIsWritten)
{
    standardMovements();
    commitmentDetail(S("400,00"), subject);
    openExpenditure();
    QString proposed;
    TFormDlgImputazioni::SetDriver([&](TFormDlgImputazioni& d) {
        spese->CfInsDettLiq->first();
        d.DBGridDettLiqManRowChanged();
        proposed = d.EdtImportoImp->GetText();
        // meanwhile 300,00 of the same detail are liquidated elsewhere
        write("PkGestSpeseLiq", "fnCFDettLiquidIns", {S("201"), S("02/03/2026"), act, S("Altra"), codCdr, S("300,00"), S("101"), S("1"),
                                                       body->sessionText(), S("?")});
        d.BtnConfermaClick();
        return d.result();
    });
    QString numDett;
    TFormDlgImputazioni::ShowForm(S("201"), numDett, S("INSERIMENTO"), 3);
    EXPECT_EQ(proposed, S("400,00"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 201")), S("1"));
    EXPECT_EQ(cents(S("SELECT SUM(IMPINI) FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 201")), 30000);
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(S("100,00"))) << boxes.last().text.toStdString();
}

} // namespace
