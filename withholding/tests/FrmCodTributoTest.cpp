// The tax payment codes form: a code saved with its flag and shown again, the lock of "MODIFICA" and
// a code another session holds, a refused save that keeps what was typed, a code in use kept and the
// last one deleted, the delete refused without the right to delete, the grid's columns as the user
// left them.

#include "database/withholding/WithholdingTypeCalls.h"
#include "invoices/tests/VatTablesFixture.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "invoices/DMIva.h"
#include "withholding/FrmCodTributo.h"

#include <QCheckBox>
#include <QHeaderView>

using namespace corvan;
using corvan::withholding::TFormCodTributo;

namespace {

class FrmCodTributoTest : public corvan::invoices::testing::VatTablesTest<TFormCodTributo> {
protected:
    void SetUp() override
    {
        VatTablesTest::SetUp();
        exec(S("UPDATE CFTIPIRITENUTE SET CODTRIB = NULL"));
        exec(S("DELETE FROM CFCODTRIB"));
        for (const auto& [code, des, flag] : {std::tuple{"1040", "Lavoro autonomo", "S"}, std::tuple{"1001", "Lavoro dipendente", "N"}})
            insert(S("CFCODTRIB"), {{S("CODTRIB"), S(code)}, {S("DESTRIB"), S(des)}, {S("FL770S"), S(flag)}});
    }
    bool at(const char* code) { return iva->CfCodTributi->locate(S("CODTRIB"), S(code)); }
    QString row(const char* columns, const char* code) { return value(S("SELECT %1 FROM CFCODTRIB WHERE CODTRIB = ?").arg(S(columns)), {S(code)}); }
};

TEST_F(FrmCodTributoTest, ACodeIsSavedWithItsFlagAndShownAgain)
{
    open();
    form->Inserimento();
    EXPECT_TRUE(form->EdtCodTributo->isEnabled());
    EXPECT_TRUE(form->EdtDescrTributo->GetText().isEmpty());
    form->EdtCodTributo->SetText(S("1038"));
    form->EdtDescrTributo->SetText(S("Provvigioni"));
    form->CB770S->setChecked(true);
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    EXPECT_EQ(row("DESTRIB || FL770S", "1038"), S("ProvvigioniS"));
    // the new code is the current one; moving shows each row's own flag
    EXPECT_EQ(form->EdtCodTributo->GetText(), S("1038"));
    ASSERT_TRUE(at("1001"));
    form->LoadRecord();
    EXPECT_FALSE(form->CB770S->isChecked());
    ASSERT_TRUE(at("1040"));
    form->LoadRecord();
    EXPECT_TRUE(form->CB770S->isChecked());
    EXPECT_FALSE(form->EdtCodTributo->isEnabled());
}

TEST_F(FrmCodTributoTest, AModificationHoldsTheLockAndARefusedSaveKeepsWhatWasTyped)
{
    open();
    ASSERT_TRUE(at("1040"));
    ASSERT_TRUE(form->Modifica());
    EXPECT_EQ(locks("CFCODTRIB"), 1);
    EXPECT_FALSE(form->DBGrid->isEnabled());
    {
        corvan::invoices::testing::RefusingFunction refused(sf::fnCFCodTribUpd::fn, "Codice non accettato");
        form->EdtDescrTributo->SetText(S("Autonomi"));
        form->CB770S->setChecked(false);
        EXPECT_FALSE(form->Conferma());
        EXPECT_EQ(lastText(), S("Codice non accettato"));
        EXPECT_EQ(form->Mode(), table::ModeModifica);
        EXPECT_EQ(form->EdtDescrTributo->GetText(), S("Autonomi"));
        EXPECT_FALSE(form->CB770S->isChecked());
        EXPECT_EQ(locks("CFCODTRIB"), 1);
    }
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(row("DESTRIB || FL770S", "1040"), S("AutonomiN"));
    EXPECT_EQ(locks("CFCODTRIB"), 0);
    // "Abbandona" gives the lock back and leaves the edits empty
    ASSERT_TRUE(form->Modifica());
    form->Abbandona();
    EXPECT_EQ(locks("CFCODTRIB"), 0);

    // another session's lock is refused and named
    const qint64 other = body->openSession(S("ADMIN"), S("ALTRO-PC"));
    ASSERT_EQ(call<sf::fnCFCodTribRLkDph>({ .CODTRIB = S("1001"), .TMSLOCK = row("TMSLOCK", "1001") }, other)
                  .result,
        1);
    ASSERT_TRUE(at("1001"));
    EXPECT_FALSE(form->Modifica());
    EXPECT_EQ(form->Mode(), table::ModeRicerca);
    EXPECT_TRUE(lastText().contains(S("ALTRO-PC")) || lastText().contains(S("ADMIN"))) << lastText().toStdString();
}

TEST_F(FrmCodTributoTest, ACodeInUseStaysAndTheLastOneLeavesTheFormInserting)
{
    exec(S("UPDATE CFTIPIRITENUTE SET CODTRIB = '1040' WHERE IDTIPORIT = (SELECT MIN(IDTIPORIT) FROM CFTIPIRITENUTE)"));
    open();
    ASSERT_TRUE(at("1040"));
    ASSERT_TRUE(form->Modifica());
    boxes.push(ResultYes);
    EXPECT_FALSE(form->Cancella());
    EXPECT_TRUE(lastText().contains(S("tipi di ritenuta"))) << lastText().toStdString();
    EXPECT_EQ(form->Mode(), table::ModeModifica);
    form->Abbandona();
    exec(S("UPDATE CFTIPIRITENUTE SET CODTRIB = NULL"));
    exec(S("DELETE FROM CFCODTRIB WHERE CODTRIB = '1001'"));
    form->Aggiorna();
    ASSERT_TRUE(at("1040"));
    ASSERT_TRUE(form->Modifica());
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Cancella()) << lastText().toStdString();
    EXPECT_EQ(form->Mode(), table::ModeInserimento);
    EXPECT_TRUE(form->EdtCodTributo->GetText().isEmpty());
}

TEST_F(FrmCodTributoTest, WithoutTheRightToDeleteNothingIsDeleted)
{
    open(S("11100"));
    ASSERT_TRUE(at("1001"));
    ASSERT_TRUE(form->Modifica());
    boxes.push(ResultYes);
    EXPECT_FALSE(form->Cancella());
    EXPECT_EQ(row("COUNT(*)", "1001"), S("1"));
}

// The columns come back in the order and widths the user left them in (the widest one fills the
// list again).
TEST_F(FrmCodTributoTest, TheGridKeepsTheColumnsAsTheUserLeftThem)
{
    open();
    QHeaderView* header = form->DBGrid->horizontalHeader();
    ASSERT_EQ(header->count(), 3);
    header->moveSection(2, 0);
    header->resizeSection(0, 97);
    EXPECT_TRUE(form->Esci());
    form.reset();
    open();
    header = form->DBGrid->horizontalHeader();
    EXPECT_EQ(header->visualIndex(2), 0);
    EXPECT_EQ(header->sectionSize(0), 97);
}

} // namespace
