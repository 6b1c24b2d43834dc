// The statement wizard on the demo body's spending box 101 with three vouchers of the working year:
// the statement made of them, what stops it before any mark, a mark refused that gives the
// preparation up, the range of the reprint by number, and the cancellation dialog.

#include "core/base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/main/FrmDMMain.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmStampaBEcSpesa.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

class StampaBEcSpesaTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        year = QString::number(CurrentWorkDate().year());
        insert(S("CFIMPEGNI"), { { S("IDIMP"), 9950 }, { S("ESER"), year.toInt() }, { S("NUMIMP"), 50 }, { S("IMPINI"), qint64(100000) } });
        for (int i = 1; i <= 3; ++i) {
            insert(S("ECBECSPESA"), { { S("IDBECSPESA"), 9940 + i }, { S("ESER"), year.toInt() }, { S("NUMERO"), i }, { S("IDCASSA"), 101 },
                                        { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), S("%1-03-0%2").arg(year).arg(i) }, { S("OGGETTO"), S("Buono %1").arg(i) } });
            insert(S("ECDETTBECSPESA"), { { S("IDBECSPESA"), 9940 + i }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(1000 * i) }, { S("CODCAUSALE"), 1 },
                                            { S("IDIMP"), 9950 }, { S("OGGETTO"), S("Riga") } });
        }
        form = std::make_unique<TFormStampaBEcSpesa>(false);
        form->Open();
    }
    void TearDown() override
    {
        TFormDlgAnnullaRendiconto::SetDriver({});
        form.reset();
        MovementHost::TearDown();
    }
    bool toGeneration()
    {
        form->EdtCodCassa->SetText(S("101"));
        return form->Avanti();
    }
    QString statements() { return value(S("SELECT COALESCE(CAST(MIN(NUMREND) AS VARCHAR(12)), '-') || ' ' || COUNT(NUMREND) FROM ECBECSPESA")); }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }

    std::unique_ptr<TFormStampaBEcSpesa> form;
    QString year;
};

TEST_F(StampaBEcSpesaTest, ThreeVouchersMarkedMakeStatementOneAndTheLockGoes)
{
    ASSERT_TRUE(toGeneration()) << lastText().toStdString();
    ASSERT_EQ(form->CurrentPage(), TFormStampaBEcSpesa::Generazione);
    ASSERT_EQ(form->DBTreeBec->topLevelItemCount(), 3);
    EXPECT_TRUE(form->DBTreeBec->topLevelItem(0)->text(0).startsWith(S("N.1  del 01/03/") + year)) << form->DBTreeBec->topLevelItem(0)->text(0).toStdString();
    form->SelezionaTutti(true);
    // a detail chosen with its voucher marks the voucher once
    ASSERT_EQ(form->DBTreeBec->topLevelItem(0)->childCount(), 1);
    form->DBTreeBec->topLevelItem(0)->child(0)->setSelected(true);
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Genera()) << lastText().toStdString();
    EXPECT_EQ(form->NewStatement(), S("1"));
    EXPECT_EQ(statements(), S("1 3"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECBECSPESA'")), S("0"));
    EXPECT_EQ(form->DBTreeBec->topLevelItemCount(), 3) << "the vouchers of the new statement";
    EXPECT_TRUE(form->BtnFine->isEnabled());
    EXPECT_FALSE(form->BtnGenera->isEnabled());
}

TEST_F(StampaBEcSpesaTest, WhatStopsAStatementBeforeAnyMark)
{
    boxes.clear();
    EXPECT_FALSE(form->Avanti());
    EXPECT_EQ(lastText(), S("Cassa Mancante"));

    const qint64 other = body->openSession();
    ASSERT_EQ(call(S("pkEconomatoSpese"), S("fnECPredRendRLkDph"), { year, QString::number(other) }).result, 1);
    EXPECT_FALSE(toGeneration());
    EXPECT_EQ(form->CurrentPage(), TFormStampaBEcSpesa::Scelta);
    EXPECT_TRUE(lastText().contains(S("ADMIN"))) << lastText().toStdString();
    ASSERT_EQ(call(S("pkEconomatoSpese"), S("fnECPredRendRls"), { QString::number(other) }).result, 1);

    ASSERT_TRUE(toGeneration());
    form->EdtDaData->SetText(S("10/03/") + year);
    form->EdtAData->SetText(S("01/03/") + year);
    EXPECT_FALSE(form->SelezionaPeriodo(true));
    EXPECT_EQ(lastText(), S("Date Mancanti o Incoerenti"));
    EXPECT_TRUE(form->DBTreeBec->selectedItems().isEmpty());
    const int before = boxes.count();
    EXPECT_FALSE(form->Genera());
    ASSERT_EQ(boxes.count(), before + 1) << "no question after it";
    EXPECT_EQ(lastText(), S("Devono essere selezionati i buoni da inserire nel rendiconto."));
    EXPECT_EQ(statements(), S("- 0"));
    form->EdtDaData->SetText(S("02/03/") + year);
    form->EdtAData->SetText(S("03/03/") + year);
    ASSERT_TRUE(form->SelezionaPeriodo(true));
    EXPECT_EQ(form->DBTreeBec->selectedItems().size(), 2) << "both ends included";
}

TEST_F(StampaBEcSpesaTest, ARefusedMarkGivesThePreparationUp)
{
    ASSERT_TRUE(toGeneration());
    // another user holds the second voucher
    const qint64 other = body->openSession();
    const QString stamp = value(S("SELECT TMSLOCK FROM ECBECSPESA WHERE IDBECSPESA = 9942"));
    ASSERT_EQ(call(S("pkEconomatoSpese"), S("fnECBEcSpesaRLkDph"), { S("9942"), QString::number(other), stamp, S("S"), S("?") }).result, 1);
    form->SelezionaTutti(true);
    boxes.push(ResultYes);
    EXPECT_FALSE(form->Genera());
    EXPECT_EQ(form->CurrentPage(), TFormStampaBEcSpesa::Scelta);
    EXPECT_EQ(statements(), S("- 0"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECBECSPESA WHERE CODSESREND IS NOT NULL")), S("0")) << "the first mark went with the release";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECBECSPESA' AND CODSESSIONE = ?"), { body->sessionCode() }), S("0"));
}

TEST_F(StampaBEcSpesaTest, TheReprintRangeComparesNumbers)
{
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
        sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 9 WHERE IDBECSPESA = 9941"));
        sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 10 WHERE IDBECSPESA IN (9942, 9943)"));
    });
    form->RGScelta->SetValue(S("1"));
    ASSERT_TRUE(form->Avanti());
    ASSERT_EQ(form->CurrentPage(), TFormStampaBEcSpesa::Ristampa);
    EXPECT_EQ(form->EdtRendInizio->GetText(), S("9"));
    EXPECT_EQ(form->EdtRendFine->GetText(), S("10"));
    EXPECT_EQ(form->StatementsInRange(), (QStringList { S("9"), S("10") }));
    form->EdtRendInizio->SetText(S("10"));
    form->EdtRendFine->SetText(S("9"));
    EXPECT_TRUE(form->StatementsInRange().isEmpty());
    form->EdtRendFine->SetText(QString());
    boxes.clear();
    EXPECT_TRUE(form->StatementsInRange().isEmpty());
    EXPECT_EQ(lastText(), S("Dati mancanti o errati"));
}

TEST_F(StampaBEcSpesaTest, TheCancellationAsksAndClearsTheStatement)
{
    {
        TFormDlgAnnullaRendiconto none(year, S("S"));
        EXPECT_FALSE(none.Conferma());
        EXPECT_EQ(lastText(), S("Dati obbligatori mancanti."));
        EXPECT_EQ(boxes.last().icon, IconError);
    }
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) { sql.exec(S("UPDATE ECBECSPESA SET NUMREND = 1")); });
    TFormDlgAnnullaRendiconto dialog(year, S("S"));
    ASSERT_EQ(dialog.CBRendiconto->currentText(), S("1"));
    boxes.push(ResultCancel);
    EXPECT_FALSE(dialog.Conferma());
    EXPECT_EQ(lastText(), S("Sicuri di voler continaure?"));
    EXPECT_EQ(statements(), S("1 3"));
    boxes.push(ResultOk);
    ASSERT_TRUE(dialog.Conferma()) << lastText().toStdString();
    EXPECT_EQ(statements(), S("- 0"));
}

} // namespace
