// The treasury accounts form, opened by the menu's CONTITESOR: an account saved with its flags as
// ticked, a new default of a side taking the flag from the old one, a refused save that keeps what
// was typed, the mode and the lock, the update of the grid's row, the moves only while searching and
// the question before leaving an edit.

#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "movements/DMTesoreria.h"
#include "treasury/FrmContiTesoreria.h"
#include "treasury/tests/TreasuryTablesHost.h"

#include <QCheckBox>
#include <QToolButton>

namespace corvan::treasury::testing {
namespace {

class FrmContiTesoreriaTest : public TreasuryTablesHost {
protected:
    void open(const std::function<void(TFormContiTesoreria&)>& body, const char* rights = "11111")
    {
        openMenu<TFormContiTesoreria>("CONTITESOR", S(rights), body);
    }
    // "code:E S" for every account, the flags as stored ("-" for none)
    QString accounts()
    {
        QStringList out;
        QSqlQuery q = db::SqlRunner(body->connection())
                          .query(S("SELECT CODCONTO, COALESCE(FLDEFAULTE, '-'), COALESCE(FLDEFAULTS, '-') FROM CFCONTITESORERIA ORDER BY CODCONTO"));
        while (q.next())
            out << q.value(0).toString() + S(":") + q.value(1).toString() + q.value(2).toString();
        return out.join(S(" "));
    }
    static QStringList moves(TFormContiTesoreria& f)
    {
        QStringList on;
        for (const char* name : {"btnFirst", "btnPrior", "btnNext", "btnLast"})
            if (f.findChild<QToolButton*>(S(name))->isEnabled())
                on << S(name);
        return on;
    }
};

TEST_F(FrmContiTesoreriaTest, ANewDefaultTakesTheFlagAndTheFlagsGoAsTicked)
{
    ASSERT_EQ(accounts(), S("0001:NS 0002:SN"));
    open([&](TFormContiTesoreria& f) {
        EXPECT_FALSE(f.EdtCodice->isEnabled());
        f.Inserimento();
        EXPECT_TRUE(f.EdtCodice->isEnabled());
        EXPECT_FALSE(f.CBDefE->isChecked());
        f.EdtCodice->SetText(S("0003"));
        f.EdtDescr->SetText(S("Conto fondi vincolati"));
        f.CBDefE->setChecked(true);
        ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        // the box not ticked goes empty, not "N"
        EXPECT_EQ(accounts(), S("0001:NS 0002:NN 0003:S-"));
        EXPECT_EQ(f.EdtCodice->GetText(), S("0003"));

        // the update is of the grid's row, whatever the disabled number shows
        ASSERT_TRUE(f.DM->CFContiTesoreria->locate(S("CODCONTO"), S("0002")));
        ASSERT_TRUE(f.Modifica());
        EXPECT_FALSE(f.EdtCodice->isEnabled());
        f.EdtCodice->SetText(S("9999"));
        f.CBDefE->setChecked(true);
        f.CBDefS->setChecked(true);
        ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
        EXPECT_EQ(accounts(), S("0001:NN 0002:SS 0003:N-"));
        EXPECT_EQ(locks("CFCONTITESORERIA"), 0);
    });
}

TEST_F(FrmContiTesoreriaTest, ARefusedSaveKeepsTheTickedBoxTheModeAndTheLock)
{
    const qint64 rossi = otherUser("ROSSI");
    lockAs(rossi, "pkGestServ", "CFContiTesoreria", "CFCONTITESORERIA", {S("0002")}, S("CODCONTO = '0002'"));
    open([&](TFormContiTesoreria& f) {
        ASSERT_TRUE(f.DM->CFContiTesoreria->locate(S("CODCONTO"), S("0001")));
        ASSERT_TRUE(f.Modifica());
        f.CBDefE->setChecked(true);
        EXPECT_FALSE(f.Conferma());
        EXPECT_TRUE(lastText().contains(S("ROSSI")) && lastText().contains(S("0002"))) << lastText().toStdString();
        EXPECT_EQ(f.Mode(), table::ModeModifica);
        EXPECT_TRUE(f.CBDefE->isChecked());
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFCONTITESORERIA' AND CODSESSIONE = ?"), {body->sessionCode()}), S("1"));
        EXPECT_EQ(accounts(), S("0001:NS 0002:SN"));
        f.Abbandona();
        // ROSSI's account itself is refused with his name
        boxes.clear();
        ASSERT_TRUE(f.DM->CFContiTesoreria->locate(S("CODCONTO"), S("0002")));
        EXPECT_FALSE(f.Modifica());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(lastText().contains(S("ROSSI"))) << lastText().toStdString();
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
    });
    EXPECT_EQ(locks("CFCONTITESORERIA"), 1) << "only ROSSI's";
}

TEST_F(FrmContiTesoreriaTest, RowsAreMovedOnlyWhileSearchingAndLeavingAnEditAsksFirst)
{
    open([&](TFormContiTesoreria& f) {
        f.DM->CFContiTesoreria->first();
        EXPECT_EQ(moves(f), (QStringList{S("btnNext"), S("btnLast")}));
        f.DM->CFContiTesoreria->last();
        EXPECT_EQ(moves(f), (QStringList{S("btnFirst"), S("btnPrior")}));
        ASSERT_TRUE(f.Modifica());
        EXPECT_TRUE(moves(f).isEmpty());
        // "Annulla" keeps the form, its mode and its lock
        boxes.push(ResultCancel);
        EXPECT_FALSE(f.Esci());
        EXPECT_EQ(boxes.last().text, S(" Annullare l'operazione in corso ?"));
        EXPECT_EQ(f.Mode(), table::ModeModifica);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(locks("CFCONTITESORERIA"), 1);
        boxes.push(ResultOk);
        EXPECT_TRUE(f.Esci());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(locks("CFCONTITESORERIA"), 0);
    });
    exec(S("DELETE FROM CFCONTITESORERIA WHERE CODCONTO = '0002'"));
    open([&](TFormContiTesoreria& f) { EXPECT_TRUE(moves(f).isEmpty()) << "one account, nowhere to go"; });
}

} // namespace
} // namespace corvan::treasury::testing
