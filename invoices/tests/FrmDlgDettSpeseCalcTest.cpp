// A definition of the commitments of a purchase invoice changed in its dialog: the definition's act,
// chapter and amount shown, the amount changed and written; a chapter with no destinations leaves the
// destination disabled and empty.

#include "invoices/FrmDlgDettSpeseCalc.h"
#include "budget/structure/FramCapArt.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/forms/AttributeDialog.h"
#include "invoices/tests/InvoiceDialogHost.h"

#include <QPushButton>

using namespace corvan;
using corvan::invoices::TFormDlgDettSpeseCalc;

namespace {

class FrmDlgDettSpeseCalcTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        storedInvoice(900, "A", {{S("IMPFATT"), qint64(100000)}, {S("FLSPESECALC"), S("S")}});
        // the act of the chapter's centre and manager, so that the frame offers the chapter
        exec(S("UPDATE CFATTI SET CODCDR = ? WHERE IDATTO = ?"), {codCdr.toLongLong(), act.toLongLong()});
        year = value(S("SELECT ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapterS.toLongLong()});
        insert(S("CIFATTSPESECALC"), {{S("IDFATTSC"), 1}, {S("IDFATT"), 900}, {S("IDCAPITOLO"), chapterS.toLongLong()}, {S("IDATTO"), act.toLongLong()},
                                      {S("IMPORTO"), qint64(30000)}, {S("ESER"), year.toLongLong()}});
    }
    void TearDown() override
    {
        TFormDlgDettSpeseCalc::SetDriver({});
        InvoiceDialogHost::TearDown();
    }
    void exec(const QString& sql, const QVariantList& values) { db::SqlRunner(body->connection()).exec(sql, values); }
    QString year;
};

TEST_F(FrmDlgDettSpeseCalcTest, ADefinitionShowsItsValuesAndTakesTheNewAmount)
{
    bool ran = false;
    TFormDlgDettSpeseCalc::SetDriver([&](TFormDlgDettSpeseCalc& d) {
        ran = true;
        EXPECT_EQ(d.EdtIdAtto->GetText(), act);
        EXPECT_FALSE(d.EdtDesAtto->GetText().isEmpty());
        EXPECT_EQ(d.FramCapArt->IdCapitolo->GetText(), chapterS);
        EXPECT_EQ(d.EdtImporto->GetAmount(), Amount::fromCents(30000));
        EXPECT_EQ(d.Proposta(), Amount::fromCents(70000));
        if (!d.VwFrmCfDestUso->active() || d.VwFrmCfDestUso->isEmpty()) {
            EXPECT_FALSE(d.EdtDest->isEnabled());
            EXPECT_TRUE(d.EdtCapArtDest->LookupValue().isEmpty());
        }
        d.EdtImporto->SetText(S("250,00"));
        d.BtnConfSpeseCalc->click();
        return 0;
    });
    EXPECT_EQ(TFormDlgDettSpeseCalc::ShowForm(S("1"), S("MODIFICA"), TFormDlgDettSpeseCalc::KindCommitments), 1);
    ASSERT_TRUE(ran);
    EXPECT_EQ(cents(S("SELECT IMPORTO FROM CIFATTSPESECALC WHERE IDFATTSC = 1")), 25000);
}

} // namespace
