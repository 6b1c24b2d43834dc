// The renumbering form: the ticked groups run in their order with the session code, a failed group
// stops the ones after it, "no" runs nothing, and "Esegui" needs the right to modify and a group.

#include "core/controls/CVStatusBar.h"
#include "inventory/assets/FrmCompattaInv.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/StoredCallSpy.h"
#include "testing/ScriptedResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Runs the renumbering form against the host's database, with spies recording the stored calls and
// a scripted responder answering its questions. A test seeds assets where it checks numbers, sets
// its spies, opens the form, ticks groups and queues an answer before it calls Esegui. What ran is
// then read from the spies' argument lists, and its effect from the numbers left in PIBENIMOBILI.
class FrmCompattaInvTest : public corvan::inventory::testing::InventoryHost {
protected:
    void TearDown() override
    {
        // The form was built on dm->Proc(), so it is destroyed before the host takes down what it
        // stands on.
        spies.restore();
        form.reset();
        InventoryHost::TearDown();
    }
    void open(const char* rights = "11111")
    {
        form = std::make_unique<TFormCompattaInv>(dm->Proc());
        form->Setup(S("Compattazione Inventario"), S("ADMIN"), S(rights));
        form->FormShow();
    }
    // The order matters: the rights test ticks the first n of this list.
    QList<QCheckBox*> groups() const { return { form->CBBIDeman, form->CBBIDemStrade, form->CBBIUsoPubblDest, form->CBBIDisp, form->CBBM }; }
    QString numbers()
    {
        QStringList out;
        for (const QString& key : assets)
            out << value(S("SELECT PROGRINVENT FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key.toLongLong() });
        return out.join(S(","));
    }

    corvan::testing::ScriptedResponder responder;
    corvan::inventory::testing::StoredCallSpies spies;
    std::unique_ptr<TFormCompattaInv> form;
    QStringList assets;
};

TEST_F(FrmCompattaInvTest, OnlyMovablesTickedMakeOneCallThatClosesTheGaps)
{
    // The numbers 3, 7 and 9 leave gaps, so a renumbering that keeps the order must give 1, 2 and
    // 3.
    for (int n : { 3, 7, 9 })
        assets << savedAsset(n, 1);
    auto& estate = spies.watch("PkInventario", "fnPIBeniImmobiliCompatta");
    auto& roads = spies.watch("PkInventario", "fnPIReteViariaCompatta");
    auto& movables = spies.watch("PkInventario", "fnPIBeniMobiliCompatta");
    open();
    EXPECT_EQ(form->StatusBar->PanelByName(S("Stato"))->text(), S("MODIFICA"));
    // A picture is saved only when the variable names a directory; otherwise the form is never
    // shown.
    if (const QString dir = qEnvironmentVariable("CORVAN_SHOT_DIR"); !dir.isEmpty()) {
        form->show();
        QApplication::processEvents();
        form->grab().save(QDir(dir).filePath(S("compattazione.png")));
    }
    for (QCheckBox* c : groups())
        c->setChecked(c == form->CBBM);
    // Esegui asks its question at once, so the answer has to be queued first.
    responder.push(ResultYes);
    form->Esegui();
    EXPECT_TRUE(estate.empty());
    EXPECT_TRUE(roads.empty());
    ASSERT_EQ(movables.size(), 1u);
    EXPECT_EQ(movables.front(), QStringList { body->sessionText() });
    EXPECT_EQ(numbers(), S("1,2,3"));
    ASSERT_EQ(responder.count(), 1) << "the question only";
    // isVisibleTo tells whether the label would show inside its form, which also works while the
    // form itself is hidden.
    EXPECT_FALSE(form->LCompInCorso->isVisibleTo(form.get()));
}

TEST_F(FrmCompattaInvTest, AFailedGroupStopsTheOnesAfterItAndNoRunsNothing)
{
    for (int n : { 3, 7, 9 })
        assets << savedAsset(n, 1);
    auto& estate = spies.watch("PkInventario", "fnPIBeniImmobiliCompatta");
    // The handler's true makes the roads call fail, with the estate group before it and the
    // movables after it.
    auto& roads = spies.watch("PkInventario", "fnPIReteViariaCompatta", [](const QStringList&) { return true; });
    auto& movables = spies.watch("PkInventario", "fnPIBeniMobiliCompatta");
    open();
    responder.push(ResultNo);
    form->Esegui();
    EXPECT_TRUE(estate.empty() && roads.empty() && movables.empty()) << "answered no";
    responder.push(ResultYes);
    form->Esegui();
    ASSERT_EQ(estate.size(), 1u) << "the group before the roads ran";
    EXPECT_EQ(estate.front(), (QStringList { S("1"), body->sessionText() }));
    EXPECT_EQ(roads.size(), 1u);
    EXPECT_TRUE(movables.empty());
    // The movables call was never reached, so the gaps remain.
    EXPECT_EQ(numbers(), S("3,7,9"));
    EXPECT_EQ(responder.last().text, S("Rifiutato dal server")) << "the call said why";
}

TEST_F(FrmCompattaInvTest, EseguiNeedsTheRightToModifyAndATickedGroup)
{
    struct Case {
        const char* rights;
        int ticked; // groups left ticked, from the first
        bool enabled;
    };
    // The third flag of the rights decides: 11011 disables the button with five groups ticked,
    // while 10111 with one group leaves it enabled.
    const Case cases[] = { { "11111", 5, true }, { "11011", 5, false }, { "11111", 0, false }, { "11111", 1, true }, { "10111", 1, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rights) + " " + std::to_string(c.ticked));
        open(c.rights);
        for (int i = 0; i < 5; ++i)
            groups()[i]->setChecked(i < c.ticked);
        EXPECT_EQ(form->BtnEsegui->isEnabled(), c.enabled);
    }
    // Esegui is called directly, past the disabled button, to show that the method checks the
    // right itself.
    open("11011");
    form->Esegui();
    EXPECT_EQ(responder.count(), 0) << "without the right nothing is asked or run";
}

} // namespace
