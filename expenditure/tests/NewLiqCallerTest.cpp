// The expenditure form and the liquidation wizard: "&Liquidazione" opens the wizard registered with
// the form's own registration, and a cancelled wizard leaves the form on the movement it shows.

#include "expenditure/tests/GestSpesaFormFixture.h"

#include "core/controls/CVEdit.h"
#include "core/menu/CommandDispatcher.h"
#include "expenditure/FrmNewLiq.h"

#include <QAction>
#include <QTabWidget>

namespace corvan::expenditure::testing {

TEST_F(GestSpesaFormTest, ACancelledLiquidationWizardLeavesTheFormOnTheLiquidationItShows)
{
    head("CFLIQUIDAZIONI", "IDLIQ", 202, {{L("NUMLIQ"), 702}, {L("DTALIQ"), date("03-02")}, {L("IDIMP"), 101}, {L("IMPINI"), qint64(5000)}});
    RegisterExpenditureForms();
    TFormGestSpesa* f = open(TFormGestSpesa::FunctionLiquidations);
    showMovement("IDLIQ", 201);
    ASSERT_EQ(f->EdtNumLiq->GetText(), L("701"));
    TDataSet* list = f->CurrentDataSet();
    ASSERT_NE(list, nullptr);
    int wizards = 0;
    TFormNewLiq::SetDriver([&](TFormNewLiq& w) {
        ++wizards;
        EXPECT_EQ(w.Step(), 1);
        // the wizard's own work moves the form's list
        EXPECT_TRUE(list->locate(L("IDLIQ"), 202));
        w.BtnAnnullaClick();
        return w.result();
    });
    f->NewLiqClick();
    TFormNewLiq::SetDriver({});
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(list->fieldByName(L("IDLIQ"))->value().toLongLong(), 201);
    EXPECT_EQ(f->PCImpLiqMan->currentWidget(), f->TSLiquidazioni);
    TFormGestSpesa::RegisterWizard(L("TFormNewLiq.ShowForm"), {});
    CommandDispatcher::instance().Unregister(L("TFormGestSpesa.ShowForm"));
}

} // namespace corvan::expenditure::testing
