// The cost-centre types and groups forms on the demo body: type FUN with groups AMM (centre 0001) and
// SCU (centre 0003).

#include "BudgetFormsFixture.h"

#include "budget/structure/DMClassificazCDC.h"
#include "budget/structure/FrmGruppiCdC.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"

#include <QPushButton>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Each test opens its form through open(), calls the mode methods directly where a user would
// press the buttons, and then reads the tables or the last message box to see what happened.
class GruppiCdCFormsTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    void TearDown() override
    {
        // The driver is set through a free function and belongs to no form, so an empty one is put
        // back here. Otherwise a later lookup would still be answered by the lambda of an earlier
        // test.
        table::SetLookUpDriver({});
        BudgetBodyTest::TearDown();
    }
    template <typename Form>
    std::unique_ptr<Form> open(const QString& rights)
    {
        // The rights go in through Setup before Open, so each test sees the form as a user with
        // that right string would.
        auto f = std::make_unique<Form>();
        f->Setup(QStringLiteral("Gruppi"), QStringLiteral("ADMIN"), rights);
        f->Open();
        return f;
    }
    // Counts the locks on both tables together, as text: "0" means that neither a group nor a type
    // is still held.
    QString locks() { return value(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA IN ('CFGRUPPICDC', 'CFTIPICDC')")); }
};

TEST_F(GruppiCdCFormsTest, WithoutTheDeleteRightNeitherTypeNorGroupIsDeleted)
{
    // Takes the common base class, so the groups form and the types form go through the same
    // steps. An ASSERT that fails in here leaves the lambda only; the loop below goes on with the
    // next form.
    const auto check = [&](table::TFormTable& f, const char* table, const QString& rights) {
        const QString before = value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
        EXPECT_TRUE(f.BtnInserimento->isEnabled() && f.BtnModifica->isEnabled()) << rights.toStdString();
        ASSERT_TRUE(f.Modifica()) << lastText().toStdString();
        EXPECT_EQ(f.BtnCancella->isEnabled(), rights == QLatin1String("11111")) << table << " " << rights.toStdString();
        if (!f.BtnCancella->isEnabled()) {
            // Cancella is called directly although its button is disabled: the method has to
            // refuse by itself, and the row count taken at the start shows that nothing went.
            EXPECT_FALSE(f.Cancella());
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), before);
        }
        f.Abbandona();
        EXPECT_EQ(locks(), QStringLiteral("0")) << "the lock goes with the mode";
    };
    for (const QString rights : {QStringLiteral("11100"), QStringLiteral("11111")}) {
        // The temporary form lives until the end of the statement, so it is gone, with whatever it
        // held, before the next one opens.
        check(*open<TFormGruppiCdC>(rights), "CFGRUPPICDC", rights);
        check(*open<TFormTipiCdC>(rights), "CFTIPICDC", rights);
    }
    // the full right meets the group's centres, and the type's groups
    auto g = open<TFormGruppiCdC>(QStringLiteral("11111"));
    ASSERT_TRUE(g->Modifica());
    // The answer is queued before the call that asks for it. With a Yes waiting, the false that
    // follows comes from the centres found in the group and not from a declined question.
    boxes.push(ResultYes);
    EXPECT_FALSE(g->Cancella());
    EXPECT_TRUE(lastText().contains(QStringLiteral("ha dei centri di costo"))) << lastText().toStdString();
    g->Abbandona();
    auto t = open<TFormTipiCdC>(QStringLiteral("11111"));
    ASSERT_TRUE(t->Modifica());
    boxes.push(ResultYes);
    EXPECT_FALSE(t->Cancella());
    EXPECT_TRUE(lastText().contains(QStringLiteral("ha dei gruppi"))) << lastText().toStdString();
    t->Abbandona();
}

TEST_F(GruppiCdCFormsTest, AGroupCodeInUseIsRefusedAndCentresJoinAGroupWhileItIsHeld)
{
    exec(QStringLiteral("INSERT INTO CFTIPICDC (CODTIPOCDC, DESTIPOCDC) VALUES ('TER', 'Territorio')"));
    auto f = open<TFormGruppiCdC>(QStringLiteral("11111"));
    EXPECT_FALSE(f->EdtGruppoCdC->isEnabled() || f->CBTipoCdC->isEnabled()) << "code and type only for a new group";
    f->Inserimento();
    EXPECT_TRUE(f->EdtGruppoCdC->isEnabled() && f->EdtCodTipoCdC->isEnabled());
    EXPECT_FALSE(f->DM()->CFCDCTIPICDCg->active()) << "a new group has no centres";
    // Typing the type code has to move the combo as well, so both controls name the same type
    // before anything is saved.
    f->EdtCodTipoCdC->SetText(QStringLiteral("TER"));
    EXPECT_EQ(f->CBTipoCdC->LookupValue(), QStringLiteral("TER"));
    f->EdtDesGruppoCdC->SetText(QStringLiteral("Amministrazione del territorio"));
    // AMM is FUN's: no other type takes it, neither here nor on the server
    f->EdtGruppoCdC->SetText(QStringLiteral("AMM"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    // The same code goes straight to the stored function, past the form's own check, to show that
    // the server refuses it too.
    QStringList args{QStringLiteral("AMM"), QStringLiteral("TER"), QStringLiteral("Zona"), GetSessionCode(), QStringLiteral("?")};
    EXPECT_FALSE(CallStoredFunction(&proc, QStringLiteral("PkContCDR"), QStringLiteral("fnCFGRUPPICDCIns"), args));
    EXPECT_TRUE(lastText().contains(QStringLiteral("già usato"))) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), table::ModeInserimento) << "what was typed stays";
    // Only the code is replaced: type and description are still those typed before the refusal, as
    // the row read back after Conferma shows.
    f->EdtGruppoCdC->SetText(QStringLiteral("NORD"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESGRUPPOCDC FROM CFGRUPPICDC WHERE CODGRUPPOCDC = 'NORD' AND CODTIPOCDC = 'TER'")),
              QStringLiteral("Amministrazione del territorio"));

    // centre 0002 placed in the new group under the group's lock, then taken out
    ASSERT_TRUE(f->DM()->CFGRUPPICDC->locate(QStringLiteral("CODGRUPPOCDC"), QStringLiteral("NORD")));
    // The dataset is placed on NORD first, then the form loads that record, so the lock taken by
    // Modifica and the centre added below belong to the new group.
    f->LoadRecord();
    EXPECT_FALSE(f->BtnUpd->isEnabled()) << "centres only while the group is modified";
    ASSERT_TRUE(f->Modifica()) << lastText().toStdString();
    // Stands in for the user in the lookup dialog: it chooses centre 0002, or rejects if the list
    // does not offer it, which makes the Aggiungi below fail.
    table::SetLookUpDriver([](table::TFrmLookUp& form) {
        return form.DataSet()->locate(QStringLiteral("CODCDC"), QStringLiteral("0002")) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    ASSERT_TRUE(f->Aggiungi()) << lastText().toStdString();
    ASSERT_EQ(f->DBTreeResp->NodeCount(), 1);
    EXPECT_TRUE(f->DBTreeResp->NodeAt(0)->text(0).startsWith(QStringLiteral("0002"))) << f->DBTreeResp->NodeAt(0)->text(0).toStdString();
    // No comes first and must leave the centre in place, so that the Yes after it still has one to
    // remove.
    boxes.push(ResultNo);
    EXPECT_FALSE(f->Elimina());
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Elimina()) << lastText().toStdString();
    EXPECT_EQ(f->DBTreeResp->NodeCount(), 0);
    EXPECT_FALSE(f->Elimina()) << "an empty list asks nothing";
    f->Abbandona();
    EXPECT_EQ(locks(), QStringLiteral("0"));
}

} // namespace
