// The revenue data modules on the test host: the calculated fields of the heads and rows, every data
// set opening through its master, the credit notes of an invoice under an assessment
// detail and under a collection-order detail, and the sibling centres' split that needs its schema.

#include "core/data/CVOraQuery.h"
#include "movements/tests/MovementHost.h"
#include "revenue/data/DMQuietanze.h"
#include "testing/DemoRows.h"

#include <QDate>
#include <memory>

using namespace corvan;
using namespace corvan::revenue;
using namespace corvan::movements::testing;

namespace {

class DMGestEntrataTest : public MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        standardMovements();
        increase = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A'"));
    }
    // A variation of detail 1 of assessment 401.
    void variation(qint64 num, qint64 amount, const QVariant& year = 2026)
    {
        insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), num}, {S("ESER"), year}, {S("DTAMOV"), S("2026-04-01")},
                               {S("IDTIPOVAR"), increase.toLongLong()}, {S("IMPAUMCOMP"), amount}, {S("OGGETTO"), S("Maggiore entrata")}});
    }
    // A collection order of one detail on detail 1 of assessment 401.
    void order(qint64 id, qint64 number, qint64 amount, QVariantHash head)
    {
        head.insert(S("NUMREV"), number);
        head.insert(S("IDACC"), 401);
        head.insert(S("IDCAPITOLO"), chapterE.toLongLong());
        head.insert(S("IMPINI"), amount);
        movement(S("CFREVERSALI"), S("IDREV"), id, head);
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), id}, {S("NUMDETTREV"), 1}, {S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("IMPINI"), amount},
                                      {S("IDCREDDEB"), subject.toLongLong()}, {S("DTAMOV"), S("2026-03-01")}});
    }
    static qint64 amountOf(TDataSet* d, const char* field) { return d->fieldByName(S(field))->asAmount().cents(); }
    static QString text(TDataSet* d, const char* field) { return d->fieldByName(S(field))->asString(); }

    QString increase;
};

// REVERSATO is what the orders took of the detail; with a variation the assessed amount grows while
// the collected part stays, so it is not the initial amount less what is left.
TEST_F(DMGestEntrataTest, ThePartAlreadyCollectedKeepsTheCentsAndIgnoresVariations)
{
    assessmentDetail(S("1000,50"));
    collectionDetail(S("1"), S("750,25"));
    openOn(entrata->CfAccertamenti, "IDACC", 401);
    TCVOraTable* rows = entrata->CfInsDettRev;
    const struct {
        const char* name;
        qint64 variation; // 0: none
        qint64 disprev, reversato;
    } cases[] = {
        {"no variation", 0, 25025, 75025},
        {"an increase of 200,00", 20000, 45025, 75025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.variation)
            variation(1, c.variation);
        rows->close();
        rows->open();
        ASSERT_EQ(rows->recordCount(), 1);
        EXPECT_EQ(amountOf(rows, "DISPREV"), c.disprev);
        EXPECT_EQ(amountOf(rows, "REVERSATO"), c.reversato);
        EXPECT_EQ(rows->fieldByName(S("IMGINDEX"))->asInteger(), 0);
        EXPECT_EQ(rows->fieldByName(S("REVERSATO"))->displayText(), S("750,25"));
        EXPECT_EQ(rows->fieldByName(S("REVERSATO"))->displayLabel(), S("Reversato"));
    }
}

TEST_F(DMGestEntrataTest, AVariationRowShowsItsYearTypeAndAmountUnderTheDetailColumns)
{
    assessmentDetail(S("500,00"));
    variation(1, 12345);
    variation(2, 500, QVariant());
    openRevenue();
    TCVOraQuery* v = entrata->CFVarAcc;
    v->open();
    ASSERT_EQ(v->recordCount(), 2);
    v->first();
    EXPECT_EQ(text(v, "IDCREDDEB"), S("2026"));
    EXPECT_FALSE(text(v, "DESTIPOVAR").isEmpty());
    EXPECT_EQ(text(v, "DENOMINAZIONE"), text(v, "DESTIPOVAR"));
    EXPECT_EQ(amountOf(v, "ACCERTATO"), 12345);
    // a variation of no year shows none: the null is copied as it is
    v->next();
    EXPECT_TRUE(v->fieldByName(S("IDCREDDEB"))->isNull());
    EXPECT_EQ(amountOf(v, "ACCERTATO"), 500);
}

// COUNT reads the current row and every row of the selection, also those not fetched yet.
TEST_F(DMGestEntrataTest, TheCountShowsTheRowAmongAllRowsOfTheSelection)
{
    for (int n = 1; n <= 17; ++n)
        insert(S("CFACCERTAMENTI"), {{S("IDACC"), 7000 + n}, {S("ESER"), 2031}, {S("NUMACC"), n}, {S("IDCAPITOLO"), chapterE.toLongLong()},
                                     {S("OGGETTO"), S("Canone")}, {S("IMPINI"), qint64(100 * n)}});
    TCVOraQuery* heads = entrata->CfAccertamenti;
    const struct {
        const char* condition;
        int fetch, row;
        const char* count;
    } cases[] = {
        {"ESER = 2031", 5, 3, "3 di 17"},
        {"ESER = 2031", 1000, 17, "17 di 17"},
        {"IDACC = 401", 1000, 1, "1 di 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        heads->close();
        heads->setFilterSql(S(c.condition));
        heads->setFetchRows(c.fetch);
        heads->open();
        heads->setRecNo(c.row);
        EXPECT_EQ(text(heads, "COUNT"), S(c.count));
    }
    // moving on changes the count of the row now current
    heads->close();
    heads->setFilterSql(S("ESER = 2031"));
    heads->open();
    EXPECT_EQ(text(heads, "COUNT"), S("1 di 17"));
    heads->next();
    EXPECT_EQ(text(heads, "COUNT"), S("2 di 17"));
    // read again, the list counts the row added meanwhile
    insert(S("CFACCERTAMENTI"), {{S("IDACC"), 7018}, {S("ESER"), 2031}, {S("NUMACC"), 18}, {S("IDCAPITOLO"), chapterE.toLongLong()}});
    EXPECT_EQ(text(heads, "COUNT"), S("2 di 17"));
    heads->refresh();
    EXPECT_EQ(text(heads, "COUNT"), S("2 di 18"));

    openOn(entrata->CfReversali, "IDREV", 501);
    EXPECT_EQ(text(entrata->CfReversali, "COUNT"), S("1 di 1"));
}

// Every data set with a text opens, each detail through its master: an assessment with a variation,
// a destined order that replaces a cancelled one.
TEST_F(DMGestEntrataTest, EveryDataSetOpensThroughItsMaster)
{
    const int year = 2026;
    // the demo body's own movements of the year stand beside the test's assessment and orders
    const int demoOrders = value(S("SELECT COUNT(*) FROM CFREVERSALI WHERE ESER = %1").arg(year)).toInt();
    const int onChapter = value(S("SELECT COUNT(*) FROM CFACCERTAMENTI WHERE IDCAPITOLO = %1 AND ESER = %2").arg(chapterE.toLongLong()).arg(year)).toInt();
    assessmentDetail(S("1000,00"));
    variation(1, 50000);
    insert(S("CFDESTINAZIONI"), {{S("IDDEST"), 9801}, {S("DESDEST"), S("Opere pubbliche")}});
    order(601, 2, 20000, {{S("DTAANN"), S("2026-03-02")}});
    order(602, 3, 30000, {{S("IDREVSOST"), 601}, {S("IDDEST"), 9801}, {S("IMPDEST"), qint64(100000)}});
    openOn(entrata->CfAccertamenti, "IDACC", 401);
    openOn(entrata->CfReversali, "IDREV", 602);
    TDMGestEntrata* e = entrata.get();
    const struct {
        TDataSet* set;
        int rows; // -1: not checked
    } sets[] = {
        {e->CFDettAcc, 1}, {e->CFVarAcc, 1}, {e->CFAccReimp, 0}, {e->CFCodGestAcc, 1}, {e->CfDettFinPerCdC, 0}, {e->CFFattAcc, 0},
        {e->CFNoteAcc, 0}, {e->CfInsDettRev, -1}, {e->CFDettRev, 1}, {e->CfVarRev, 0}, {e->CFFattRev, 0}, {e->CFNoteRev, 0},
        {e->CFDettRit, 0}, {e->CfDettRevMand, 0}, {e->CFMandDaRev, 0}, {e->CfCodGestRev, 1}, {e->CFRevSost, 1},
        {e->CFRevProvvCopert, 0}, {e->CFTotRevProvvCopert, 1}, {e->CTQuietanze, 0}, {e->CfDestinazCap, -1}, {e->CFRevDist, -1},
        {e->CFPrnReversali, -1},
        {vwEntrata->CFEser, -1}, {vwEntrata->CFAccPEG, -1}, {vwEntrata->CFRevPEG, -1}, {vwEntrata->CfAccertamenti, -1},
        {vwEntrata->CfReversali, -1}, {vwEntrata->CFResponsabili, -1}, {vwEntrata->CfRespAcc, -1},
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(s.set->objectName().toStdString());
        try {
            s.set->close();
            s.set->open();
        } catch (const EDatabaseError& error) {
            ADD_FAILURE() << error.message().toStdString();
            continue;
        }
        if (s.rows >= 0)
            EXPECT_EQ(s.set->recordCount(), s.rows);
    }
    // the column titles the grids show, set at each opening
    const struct {
        TDataSet* set;
        const char *field, *label;
    } labels[] = {{e->CfAccertamenti, "NUMACC", "N°"},        {e->CfAccertamenti, "IMPINI", "Importo"},
                  {e->CfInsDettRev, "ACCERTATO", "Accertato"}, {e->CfDettRevMand, "NUMMAND", "Numero"},
                  {e->CFMandDaRev, "NUMMAND", "Num. Mand."},   {e->CFRevDist, "NUMDISANN", "Num. Distinta Ann."}};
    for (const auto& l : labels)
        EXPECT_EQ(l.set->fieldByName(S(l.field))->displayLabel(), S(l.label)) << l.set->objectName().toStdString() << " " << l.field;
    EXPECT_EQ(amountOf(e->CFVarAcc, "ACCERTATO"), 50000);
    EXPECT_EQ(amountOf(e->CfReversali, "IMPDESTREV"), 100000);
    EXPECT_EQ(text(e->CFRevSost, "NUMREV"), S("2"));
    EXPECT_EQ(text(e->CFDettRev, "IMPINI"), S("300,00"));
    // the order list shows the year's orders, the year's chapters carry the assessment
    vwEntrata->CfReversali->close();
    vwEntrata->CfReversali->setFilterSql(S("ESER = %1").arg(year));
    vwEntrata->CfReversali->open();
    EXPECT_EQ(vwEntrata->CfReversali->recordCount(), demoOrders + 2);
    ASSERT_TRUE(vwEntrata->CFEser->locate(S("ESER"), year));
    ASSERT_TRUE(vwEntrata->CFAccPEG->locate(S("IDCAPITOLO"), chapterE.toLongLong()));
    EXPECT_EQ(vwEntrata->CfAccertamenti->recordCount(), onChapter);
}

TEST_F(DMGestEntrataTest, TheReceiptsModuleReadsEachKindOfRegularisationRow)
{
    assessmentDetail(S("300,00"));
    insert(S("CTRILEVREGOL021"), {{S("IDRILEVREGOL"), 61}, {S("ESER"), 2026}, {S("NUMQUIET"), 5}, {S("DTAPAGINC"), S("2026-05-02")},
                                  {S("IMPORTO"), qint64(100000)}, {S("IDCREDDEB"), subject.toLongLong()}});
    const auto row = [&](int num, QVariantHash v) {
        v.insert(S("IDRILEVREGOL"), 61);
        v.insert(S("NUMDETTREGOL"), num);
        insert(S("CTACCPEGRILREGOL021"), v);
    };
    row(1, {{S("IDCAPITOLO"), chapterE.toLongLong()}, {S("IMPORTO"), qint64(10000)}});
    row(2, {{S("IDACC"), 401}, {S("IMPORTO"), qint64(20000)}});
    row(3, {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("IMPORTO"), qint64(5000)}});
    row(4, {{S("IMPORTO"), qint64(1000)}});
    row(5, {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("IMPORTO"), qint64(2500)}, {S("IDREV"), 501}});

    TDMQuietanze q(&session);
    EXPECT_EQ(TDMQuietanze::instance(), &q);
    q.CFAnno->open();
    ASSERT_TRUE(q.CFAnno->locate(S("ESER"), 2026));
    q.CTRilevRegol->open();
    ASSERT_EQ(q.CTRilevRegol->recordCount(), 1);
    EXPECT_EQ(amountOf(q.CTRilevRegol, "AGGANC"), 38500);
    const struct {
        TDataSet* set;
        int rows;
    } sets[] = {{q.CTPEGRilevRegol, 1}, {q.CTAccRilevRegol, 1}, {q.CTDettAccRilevRegol, 2}, {q.CTFattRilevRegol, 0}, {q.CTIncassoMan, 1},
                {q.CFGenRev, 1},        {q.CIFattQuiet, -1},   {q.CfAccertamenti, -1},     {q.CFAnagrDeb, -1},      {q.CFQuietanze, 5},
                {q.CFAnnoQuiet, 1},     {q.CTQuietrid, 1},     {q.CfAnnoQuietRid, 1}};
    for (const auto& s : sets) {
        SCOPED_TRACE(s.set->objectName().toStdString());
        try {
            s.set->open();
        } catch (const EDatabaseError& error) {
            ADD_FAILURE() << error.message().toStdString();
            continue;
        }
        if (s.rows >= 0)
            EXPECT_EQ(s.set->recordCount(), s.rows);
    }
    // the detail's 300,00, no order collecting it yet, less the 50,00 of the row still without an order
    q.CTDettAccRilevRegol->first();
    EXPECT_EQ(amountOf(q.CTDettAccRilevRegol, "DISPREVFIN"), 25000);
    EXPECT_EQ(text(q.CTAccRilevRegol, "NUMACC"), S("1"));
    q.CfDestAcc->paramByName(S("IDACC")).setValue(401);
    q.CfDestAcc->open();
    EXPECT_EQ(q.CfDestAcc->recordCount(), 1);
    q.CfCodGestCap->paramByName(S("IDCAPITOLO")).setValue(chapterE.toLongLong());
    q.CfCodGestCap->open();
    EXPECT_EQ(q.CfCodGestCap->recordCount(), 1);
}

// The invoice's credit notes hang from the link row of the invoice: under the assessment detail those
// not taken into an order, under the order detail those of the same order detail.
TEST_F(DMGestEntrataTest, TheCreditNotesOfAnInvoiceShowUnderTheAssessmentAndTheOrderDetail)
{
    assessmentDetail(S("1000,00"));
    collectionDetail(S("1"), S("400,00"));
    const qint64 debtor = subject.toLongLong();
    insert(S("CIFATTURE"), {{S("IDFATT"), 9701}, {S("ESER"), 2026}, {S("NUMFAT"), S("F1")}, {S("IDCREDDEB"), debtor}, {S("IMPFATT"), qint64(50000)}});
    insert(S("CIFATTURE"), {{S("IDFATT"), 9702}, {S("ESER"), 2026}, {S("NUMFAT"), S("NC1")}, {S("IDCREDDEB"), debtor},
                            {S("IMPFATT"), qint64(-10000)}, {S("IDFATTCRED"), 9701}});
    const auto link = [&](qint64 id, qint64 invoice, bool order, qint64 amount) {
        QVariantHash v{{S("IDFATFIN"), id}, {S("IDFATT"), invoice}, {S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("IDCREDDEB"), debtor},
                       {S("IMPFIN"), amount}};
        if (order) {
            v.insert(S("IDREV"), 501);
            v.insert(S("NUMDETTREV"), 1);
        }
        insert(S("CFFATFIN"), v);
    };
    link(81, 9701, false, 30000);
    link(82, 9702, false, -5000);
    link(83, 9701, true, 20000);
    link(84, 9702, true, -5000);
    openRevenue();
    const struct {
        const char* name;
        TDataSet *invoices, *notes;
        qint64 invoiceLink, noteLink, linked;
    } cases[] = {
        {"assessment detail", entrata->CFFattAcc, entrata->CFNoteAcc, 81, 82, 30000},
        {"collection-order detail", entrata->CFFattRev, entrata->CFNoteRev, 83, 84, 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.invoices->open();
        c.notes->open();
        ASSERT_EQ(c.invoices->recordCount(), 1);
        EXPECT_EQ(c.invoices->fieldByName(S("IDFATFIN"))->asInteger(), c.invoiceLink);
        EXPECT_EQ(amountOf(c.invoices, "IMPFIN"), c.linked);
        EXPECT_EQ(amountOf(c.invoices, "DISPONIB"), 40000);
        EXPECT_TRUE(c.invoices->fieldByName(S("NotaCredito"))->isNull());
        ASSERT_EQ(c.notes->recordCount(), 1);
        EXPECT_EQ(c.notes->fieldByName(S("IDFATFIN"))->asInteger(), c.noteLink);
        EXPECT_EQ(text(c.notes, "NUMFAT"), S("NC1"));
    }
}

TEST_F(DMGestEntrataTest, TheSiblingCentresSplitOpensOnlyWithAPlainSchemaName)
{
    assessmentDetail(S("100,00"));
    openRevenue();
    TCVOraQuery* split = entrata->CfDettFinPerCdCZorak;
    for (const char* refused : {"", "  ", "ZORAK; DROP TABLE CFREVERSALI", "ZORAK.X", "1ZORAK"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(entrata->SetSchemaZorak(S(refused)));
        EXPECT_FALSE(entrata->OpenDettFinPerCdCZorak());
        EXPECT_FALSE(split->active());
        EXPECT_TRUE(split->sql().isEmpty());
    }
    // a move of the detail does not open it either
    entrata->CFDettAcc->first();
    entrata->CFDettAcc->refresh();
    EXPECT_FALSE(split->active());
    EXPECT_TRUE(entrata->SetSchemaZorak(S(" CDCZORAK ")));
    EXPECT_TRUE(split->sql().contains(S("CDCZORAK.CGCENTRODICOSTO")));
    EXPECT_FALSE(split->sql().contains(S("SCHEMAZORAK")));
    EXPECT_FALSE(split->active());
}

} // namespace
