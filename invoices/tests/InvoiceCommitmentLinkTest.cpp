// A purchase invoice and a commitment that a new clerk makes on the demo body, in its two languages:
// the commitment made as the wizard makes it (header, lock, a detail for the creditor), the invoice
// in the demo's purchase section. From the commitment's detail the invoice is offered and links; from
// the invoice the detail is among the commitments not yet fully invoiced and links; what is left to
// link on both sides follows.

#include "core/controls/CVCurrencyEdit.h"
#include "invoices/FrmCollegaFat.h"
#include "invoices/FrmCollegaFin.h"
#include "invoices/tests/InvoiceDialogHost.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using namespace corvan;
using corvan::invoices::TFormCollegaFat;
using corvan::invoices::TFormCollegaFin;

namespace {

class InvoiceCommitmentLinkTest : public corvan::invoices::testing::InvoiceDialogHost {
protected:
    void SetUp() override
    {
        InvoiceDialogHost::SetUp();
        // the body's languages, as the log-in gives them to the session
        session.setMultiLangOrd(S("0S1S----0"));
        creditor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('C', 'E')"));
        // the act a clerk chooses for a supply, with its centre and manager, and a chapter of theirs
        clerkAct = value(S("SELECT MIN(a.IDATTO) FROM CFATTI a JOIN CFCAPITOLIPEG c ON c.CODCDR = a.CODCDR WHERE c.APP = 'S' AND c.ESER = 2026"));
        clerkCdr = value(S("SELECT CODCDR FROM CFATTI WHERE IDATTO = ?"), {clerkAct.toLongLong()});
        centre = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {clerkCdr.toLongLong()});
        chapter = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S' AND ESER = 2026 AND CODCDR = ?"), {clerkCdr.toLongLong()});
        section = value(S("SELECT MIN(s.IDSEZIVA) FROM CISEZIVA s JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA WHERE r.FLACQVEN = 'A'"));
        ASSERT_FALSE(clerkAct.isEmpty());
        ASSERT_FALSE(chapter.isEmpty());
        ASSERT_FALSE(section.isEmpty());
        newCommitment(S("1000,00"));
        openOn(spese->CfImpegni, "IDIMP", commitment.toLongLong());
        openAll({spese->CFDettImp, spese->CFFattImp});
    }
    void TearDown() override
    {
        session.setMultiLangOrd(QString());
        InvoiceDialogHost::TearDown();
    }
    // The wizard's calls: the header, its lock, one detail for the creditor, the lock given back.
    void newCommitment(const QString& amount)
    {
        QStringList max{S("2026"), S("?"), S("?")};
        db::CallResult r = call(S("pkGestSpeseImp"), S("fnCfImpegniMax"), max);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        r = call(S("pkGestSpeseImp"), S("fnCfImpegniIns"), {S("2026"), r.values.value(1), S("10/04/2026"), clerkAct, S("Fornitura di arredi"), clerkCdr,
                                                            chapter, QString(), amount, QString(), body->sessionText(), S("?"), S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        commitment = r.values.value(11);
        const QString stamp = value(S("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = ?"), {commitment.toLongLong()});
        r = call(S("pkGestSpeseImp"), S("fnCFImpCFLiqCFMandRlkDph"), {commitment, body->sessionText(), stamp, S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        r = call(S("pkGestSpeseImp"), S("fnCfDettImpIns"), {commitment, S("10/04/2026"), clerkAct, S("Fornitura di arredi"), clerkCdr, creditor,
                                                            QString(), amount, S("N"), S("N"), body->sessionText(), S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        detail = r.values.value(11);
        write("pkGestSpeseImp", "fnCFImpCFLiqCFMandRls", {commitment, body->sessionText()});
    }
    void invoice(qint64 id, qint64 amount)
    {
        storedInvoice(id, "A", {{S("IDCREDDEB"), creditor.toLongLong()}, {S("IDSEZIVA"), section.toLongLong()}, {S("IMPFATT"), amount},
                                {S("NUMFAT"), S("A-%1").arg(id)}});
    }
    // What the invoice has still to link, and what the detail can still take, as the lists show them.
    qint64 invoiceLeft(qint64 id)
    {
        return cents(S("SELECT MAX(DISPONIB) FROM VWFRMCIFATTCDR WHERE IDFATT = ? AND NUMCDR = ?"), {id, centre.toLongLong()});
    }
    qint64 detailLeft()
    {
        return cents(S("SELECT DISPONIB FROM VWFRMCFFATFINGESTIMP WHERE IDFIN = ? AND NUMDETTFIN = ?"), {commitment.toLongLong(), detail.toLongLong()});
    }
    QString links(qint64 id)
    {
        return rows(S("SELECT IDIMP, NUMDETTIMP, IMPFIN FROM CFFATFIN WHERE IDFATT = ? ORDER BY IDFATFIN"), QString::number(id));
    }

    QString creditor, clerkAct, clerkCdr, centre, chapter, section, commitment, detail;
};

TEST_F(InvoiceCommitmentLinkTest, TheCommitmentsDetailIsOfferedTheInvoiceAndLinksPartOfIt)
{
    invoice(811, 40000);
    drive<TFormCollegaFat>([&](TFormCollegaFat& dialog) {
        EXPECT_EQ(dialog.TVFatture->topLevelItemCount(), 1);
        dialog.SelectInvoice(S("811"));
        EXPECT_EQ(dialog.EdtImporto->GetAmount(), Amount::fromCents(40000)) << "the whole invoice is proposed";
        dialog.EdtImporto->SetText(S("250,00"));
        dialog.EdtImportoExit();
        dialog.BtnConfermaClick();
        EXPECT_EQ(dialog.TVFatture->topLevelItemCount(), 0) << "the linked invoice leaves the list";
        dialog.BtnChiudi->click();
    });
    // the keys as the expenditure form takes them from its current detail
    TDataSet* d = spese->CFDettImp;
    ASSERT_TRUE(d->locate(S("NUMDETTIMP"), detail.toLongLong()));
    const auto key = [d](const char* name) { return d->fieldByName(S(name))->asString(); };
    const int result = TFormCollegaFat::ShowForm(key("IDCREDDEB"), key("NUMCDR"), {}, {}, {}, {}, key("IDIMP"), key("NUMDETTIMP"), {}, {}, {}, {}, 4,
                                                 S("INSERIMENTO"), spese->CFFattImp);
    EXPECT_EQ(result, 2);
    for (const MsgRequest& b : boxes.boxes())
        ADD_FAILURE() << b.text.toStdString();
    EXPECT_EQ(links(811), S("%1 %2 25000").arg(commitment, detail));
    EXPECT_EQ(spese->CFFattImp->recordCount(), 1) << "the detail's invoices are read again";
    EXPECT_EQ(invoiceLeft(811), 15000);
    EXPECT_EQ(detailLeft(), 75000);
}

TEST_F(InvoiceCommitmentLinkTest, TheInvoiceOffersTheNewCommitmentAmongThoseNotFullyInvoiced)
{
    invoice(812, 30000);
    drive<TFormCollegaFin>([&](TFormCollegaFin& dialog) {
        EXPECT_EQ(dialog.LTitDisp->text(), S("Impegni non ancora completamente fatturati"));
        TDataSet* free = dialog.CfFatFinGest;
        bool offered = false;
        for (free->first(); !offered && !free->eof();)
            if (free->fieldByName(S("IDFIN"))->asString() == commitment && free->fieldByName(S("NUMDETTFIN"))->asString() == detail)
                offered = true;
            else
                free->next();
        ASSERT_TRUE(offered) << "the new commitment's detail is offered";
        dialog.BtnAggiungiClick();
        EXPECT_EQ(dialog.Rimanenza(), Amount()) << "the detail takes the whole invoice";
        dialog.BtnConfermaClick();
    });
    EXPECT_EQ(TFormCollegaFin::ShowForm(S("812"), TFormCollegaFin::KindCommitments), 1);
    for (const MsgRequest& b : boxes.boxes())
        ADD_FAILURE() << b.text.toStdString();
    EXPECT_EQ(links(812), S("%1 %2 30000").arg(commitment, detail));
    EXPECT_EQ(invoiceLeft(812), 0);
    EXPECT_EQ(detailLeft(), 70000);
}

} // namespace
