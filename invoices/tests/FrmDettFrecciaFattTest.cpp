// The payment-slip detail of a sale invoice: the first slip of the invoice in the received flows with
// the flow's file, and the body's SIA code and the invoice code; an invoice in no flow shows the two
// codes only.

#include "core/data/CVOraQuery.h"
#include "invoices/FrmDettFrecciaFatt.h"
#include "invoices/tests/InvoiceDialogHost.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace corvan;
using corvan::invoices::TFormDettFrecciaFatt;

namespace {

// Sale invoices 123 (paid by slip 7 of flow 2026/4) and 124 (in no flow); the body's SIA code is
// "A1B2C".
class FrmDettFrecciaFattTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        storedInvoice(123, "V");
        storedInvoice(124, "V");
        insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S("CODSIA")}, {S("OPZIONE"), S("A1B2C")}});
        insert(S("CIFRECCIA"), {{S("ESER"), 2026}, {S("NUMTRAC"), 4}, {S("NOMESUP"), S("FRECCIA_20260315.txt")}, {S("DTACREAZSUP"), S("2026-03-15")}});
        insert(S("CIDETTFRECCIA"), {{S("ESER"), 2026}, {S("NUMTRAC"), 4}, {S("NUMPROGR"), 7}, {S("IDFATT"), 123}, {S("DTAPAG"), S("2026-03-12")},
                                    {S("DTAVALACCR"), S("2026-03-14")}, {S("IMPBOLLET"), qint64(12200)}});
    }
    // The nine values in the order of their captions.
    QStringList shown(qint64 invoice)
    {
        showInvoice(invoice);
        QStringList out;
        bool closedWithChiudi = false;
        drive<TFormDettFrecciaFatt>([&](TFormDettFrecciaFatt& d) {
            EXPECT_EQ(d.windowTitle(), S("Dettaglio freccia"));
            EXPECT_EQ(d.GrpTracciato->title(), S("Dettagli Tracciato"));
            for (QLabel* l : {d.LblEser, d.LblNumTrac, d.LblNomeSup, d.LblDtaCreazSup, d.LblNumProgr, d.LblDtaPag, d.LblDtaValAccr, d.LblCodSia,
                              d.LblCodFatt})
                out << l->text();
            d.BtnChiudi->click();
            closedWithChiudi = !d.isVisible();
        });
        TFormDettFrecciaFatt::ShowForm();
        EXPECT_TRUE(closedWithChiudi);
        return out;
    }
};

TEST_F(FrmDettFrecciaFattTest, ShowsTheInvoicesSlipInTheFlowsWithTheCodes)
{
    const struct {
        const char* name;
        qint64 invoice;
        QStringList values;
    } cases[] = {
        {"in a flow", 123,
         {S("2026"), S("4"), S("FRECCIA_20260315.txt"), S("15/03/2026"), S("7"), S("12/03/2026"), S("14/03/2026"), S("A1B2C"),
          S("SE00000000000123")}},
        {"in no flow", 124, {QString(), QString(), QString(), QString(), QString(), QString(), QString(), S("A1B2C"), S("SE00000000000124")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(c.invoice), c.values);
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
