// The invoice form's page "Inventario" with the inventory's own dialogs behind it: a purchase prepares
// an asset tied to the invoice, a sale disposes of one fully or in part, and the page lists them with
// the state the server left. The page opens the dialogs itself, as it does for the user.

#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "database/inventory/tables/InventoryTablesDatabase.h"
#include "inventory/assets/FrmDlgBM.h"
#include "inventory/assets/FrmDlgCessBM.h"
#include "inventory/assets/FrmGestBM.h"
#include "invoices/FrmFattureLinks.h"
#include "invoices/tests/FrmFattureFixture.h"

#include <QSpinBox>

using namespace corvan;
using namespace corvan::inventory;

namespace {

class InvoiceFormAssetsTest : public corvan::invoices::testing::FrmFattureTest {
protected:
    static void SetUpTestSuite()
    {
        FrmFattureTest::SetUpTestSuite();
        // the page lists the real estate beside the movable assets, as in the program
        db::RegisterInventoryTablesDatabase();
        db::RegisterInventoryAssetsDatabase();
        db::RegisterRealEstateDatabase();
    }
    void SetUp() override
    {
        FrmFattureTest::SetUp();
        // the page opens the dialogs by name, as the program registers them at start-up
        RegisterInventoryAssetsForms();
    }
    void TearDown() override
    {
        TFormDlgBM::SetDriver({});
        TFormDlgCessBM::SetDriver({});
        FrmFattureTest::TearDown();
    }
    QStringList listed()
    {
        QStringList out;
        TDataSet* d = iva->PIBeniFat;
        for (d->first(); !d->eof(); d->next())
            out << d->fieldByName(L("IDBENEMOBILE"))->asString() + L(":") + d->fieldByName(L("CODSTATO"))->asString();
        return out;
    }
    QString savedAsset(int number, int quantity)
    {
        const QString key = call(L("PkInventario"), L("fnPIBeniMobiliChiave"), { body->sessionText(), L("?") }).values.value(1);
        const db::CallResult r = call(L("PkInventario"), L("fnPIBeniMobiliUpd"),
            { key, QString(), QString::number(number), QString(), L("1"), L("Bene"), L("1"), QString(), L("1"), L("1"), L("01/02/2026"), QString(),
                L("1"), QString(), L("0,00"), L("2026"), QString(), L("100"), QString::number(quantity), L("10,00"), QString(), QString(), QString(),
                QString(), QString(), body->sessionText(), L("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return key;
    }
    const QString rights = L("1111100000000000001");
};

TEST_F(InvoiceFormAssetsTest, APurchasePreparesAnAssetThatThePageLists)
{
    storedInvoice(700, "A");
    QString prepared;
    TFormDlgBM::SetDriver([&](TFormDlgBM& d) {
        prepared = d.EdtNumBene->GetText();
        d.EdtLkpTipoBene->SetLookupValue(L("1"));
        d.EdtDesBene->SetMLText(L("Stampante"));
        d.EdtClasse->SetText(L("2"));
        d.EdtQta->setValue(2);
        d.EdtImpUni->SetText(L("150,00"));
        d.BtnConferma->click();
        return d.result();
    });
    open(9, rights);
    showStored(700);
    form->PCFatture->setCurrentWidget(form->TSInventario);
    ASSERT_TRUE(form->Links->BtnPredisponi->isVisible());
    form->Links->BtnPredisponi->click();
    ASSERT_FALSE(prepared.isEmpty());
    EXPECT_EQ(listed(), QStringList { prepared + L(":P") });
    EXPECT_EQ(value(L("SELECT IDCREDDEB FROM PIBENIMOBPROVEN WHERE IDBENEMOBILE = ? AND IDFATT = 700"), { prepared.toLongLong() }), creditor);
}

TEST_F(InvoiceFormAssetsTest, ASaleDisposesOfAssetsFullyOrInPartAndThePageListsTheirStates)
{
    storedInvoice(701, "V");
    const QString whole = savedAsset(61, 3), part = savedAsset(62, 3);
    open(10, rights);
    showStored(701);
    form->PCFatture->setCurrentWidget(form->TSInventario);
    ASSERT_TRUE(form->Links->BtnAggiungiBene->isVisible());
    for (const auto& [asset, quantity] : { std::pair { whole, 3 }, { part, 1 } }) {
        TFormDlgCessBM::SetDriver([&, asset = asset, quantity = quantity](TFormDlgCessBM& d) {
            EXPECT_TRUE(d.DBGrid->DataSource()->dataSet()->locate(L("IDBENEMOBILE"), asset.toLongLong()));
            // the assets with every column of the register, their origin's among them
            EXPECT_EQ(d.DBGrid->model()->columnCount(), 21);
            EXPECT_TRUE(d.DBGrid->DataSource()->dataSet()->findField(L("DESFORNITORE")));
            d.EdtQta->setValue(quantity);
            d.EdtData->SetText(today());
            d.BtnConferma->click();
            return d.result();
        });
        form->Links->BtnAggiungiBene->click();
    }
    QStringList shown = listed();
    shown.sort();
    QStringList expected { whole + L(":F"), part + L(":I") }; // what a part sale leaves stays in the inventory
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIBENIMOBILI'")), L("0"));
}

} // namespace
