// The invoice data modules on the body's schema: every query the invoice form, its dialogs and the
// VAT tables open reads its rows on either engine, typed; the kind of a withholding type and the
// side of a register as the calculated fields give them; the side tree's years and parties; the
// instance a dialog reads is its opener's.

#include "core/data/CVOraQuery.h"
#include "invoices/DMIva.h"
#include "invoices/DMVwGestFatture.h"
#include "movements/tests/MovementHost.h"

#include <memory>

using namespace corvan;
using corvan::invoices::TDMIva;
using corvan::invoices::TDMVwGestFatture;

namespace {

class DMIvaTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        iva = std::make_unique<TDMIva>(&session);
    }
    void TearDown() override
    {
        iva.reset();
        MovementHost::TearDown();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    // The values of a field over every row of an open data set.
    static QStringList column(TDataSet* d, const char* field)
    {
        QStringList out;
        for (d->first(); !d->eof(); d->next())
            out << d->fieldByName(S(field))->asString();
        return out;
    }

    std::unique_ptr<TDMIva> iva;
};

TEST_F(DMIvaTest, EveryQueryTheInvoiceFormsOpenReadsTheSchema)
{
    TDMVwGestFatture views(&session);
    const QList<TCVOraQuery*> queries{
        iva->CIAliquote,     iva->CISezionaliIVA,   iva->CfCDRSezIVA,  iva->CfCentriResp,  iva->CIRegIva,        iva->CISezIVAVen,
        iva->CITipDoc,       iva->CITipiDichIVA,    iva->CIFattCredDeb, iva->CfModPagFatt, iva->CIModPagXML,     iva->CIRegimeFiscale,
        iva->CIUfficiIPA,    iva->CINaturaEsenzione, iva->CIListino,   iva->CICORRISPERALIQ, iva->CfTipiRitenute, iva->CfTipiRitCapPeg,
        iva->CIFatture,      iva->CIFattAliq,       iva->CIRitenute,   iva->CIFattCigCup,  iva->CIDettArt,       iva->CFFatFin,
        iva->CMOrdini,       iva->CfPagamenti,      iva->CINoteCredDeb, iva->CFNoteCredDebFatt, iva->CIFattColl, iva->CIFatAutofat,
        iva->CIFatXml,       iva->CIFATXMLUffici,   iva->CIFatXMLEser, iva->CIFatXMLTabInd, iva->CIFatXMLFatture, iva->QTestata,
        iva->QDettaglio,     iva->QArticoli,        iva->CIFatFreccia, views.CIEser,       views.CIFattCred,     views.CIFattDeb};
    for (TCVOraQuery* q : queries) {
        SCOPED_TRACE(q->objectName().toStdString());
        ASSERT_NO_THROW(q->open());
        EXPECT_TRUE(q->active());
    }
    EXPECT_NO_THROW(iva->CiProRata->open());
    // the VAT tables of the demo body
    EXPECT_EQ(iva->CITipDoc->recordCount(), 8);
    EXPECT_TRUE(iva->CIAliquote->locate(S("IDALIQ"), 22));
    EXPECT_EQ(iva->CIAliquote->fieldByName(S("ALIQ"))->asFloat(), 22.0);
    EXPECT_EQ(iva->CIAliquote->fieldByName(S("DESIVA"))->displayText(), S("IVA ordinaria 22%"));
    // the sections with their register's side; the table forms and the form add their conditions by table name
    iva->CISezionaliIVA->close();
    iva->CISezionaliIVA->addWhereCondition(S("CIREGIVA.FLACQVEN = 'A'"));
    iva->CISezionaliIVA->open();
    EXPECT_EQ(column(iva->CISezionaliIVA, "CODAERARIA"), (QStringList{S("ACQ"), S("IST")})) << "the commercial and the institutional purchases";
    // the invoice list's amounts and dates come typed on either engine
    EXPECT_EQ(iva->CIFatture->fieldByName(S("IMPFATT"))->dataType(), FieldType::Amount);
    EXPECT_EQ(iva->CIFatture->fieldByName(S("DAPAGARE"))->dataType(), FieldType::Amount);
    EXPECT_EQ(iva->CIFatture->fieldByName(S("DTAREG"))->dataType(), FieldType::Date);
    EXPECT_EQ(iva->CIFatture->fetchRows(), 10);
    iva->CloseAll();
    views.CloseAll();
    for (TCVOraQuery* q : queries)
        EXPECT_FALSE(q->active()) << q->objectName().toStdString();
}

// The queries of the subsystems not built yet keep their text for them and are opened by no form here.
TEST_F(DMIvaTest, TheQueriesOfLaterSubsystemsKeepTheirTextAndTheirMasters)
{
    for (TCVOraQuery* q : {iva->PIBeniFat, iva->QSumBeniFat, iva->PiVarBM, iva->PIManOrdFab, iva->PIManStraOp, iva->CIFatBecSpesa,
                           iva->CISpeseCalc}) {
        EXPECT_FALSE(q->sql().isEmpty()) << q->objectName().toStdString();
        EXPECT_EQ(q->masterSource(), iva->DSFatture) << q->objectName().toStdString();
    }
    EXPECT_EQ(iva->DSDettFinPerCdCZorak->objectName(), S("DSDettFinPerCdCZORAK"));
    EXPECT_TRUE(iva->CfDettFinPerCdCZorak->sql().isEmpty());
    EXPECT_FALSE(iva->SetSchemaZorak(S("zorak; DROP TABLE CIFATTURE")));
    EXPECT_TRUE(iva->CfDettFinPerCdCZorak->sql().isEmpty()) << "a schema name is an identifier or nothing";
    EXPECT_TRUE(iva->SetSchemaZorak(S("ZORAK01")));
    EXPECT_TRUE(iva->CfDettFinPerCdCZorak->sql().contains(S("ZORAK01.CGCENTRODICOSTO")));
    EXPECT_FALSE(iva->CfDettFinPerCdCZorak->sql().contains(S("SCHEMAZORAK")));
}

TEST_F(DMIvaTest, TheKindOfAWithholdingTypeFollowsItsSplitAndRates)
{
    const struct {
        qint64 id;
        const char* code;
        int split;
        const char *inps, *reg, *prov, *com, *rit;
        int kind;
    } cases[] = {
        {9101, "T01", 1, "4", "1", "1", "1", "20", 4}, // split payment whatever the rates
        {9102, "T02", 2, "0", "0", "0", "0", "20", 5}, // reverse charge
        {9103, "T03", 0, "4", "1", "0", "0", "20", 1}, // social security first
        {9104, "T04", 0, "0", "1,5", "0", "0", "20", 2},
        {9105, "T05", 0, "0", "0", "0,8", "0", "0", 2},
        {9106, "T06", 0, "0", "0", "0", "0,2", "20", 2},
        {9107, "T07", 0, "0", "0", "0", "0", "20", 0}, // a withholding rate only
        {9108, "T08", 0, "0", "0", "0", "0", "0", 3},  // no rate at all
    };
    exec(S("DELETE FROM CFTIPIRITENUTE"));
    for (const auto& c : cases) {
        const auto rate = [](const char* r) { return S(r).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); };
        insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), c.id}, {S("CODTIPORIT"), S(c.code)}, {S("DESTIPORIT"), S("Tipo ") + S(c.code)},
                                     {S("SPLIT"), c.split}, {S("PERCASS"), 100.0}, {S("PERCINPS"), rate(c.inps)}, {S("PERCREG1"), rate(c.reg)},
                                     {S("PERCPROV1"), rate(c.prov)}, {S("PERCCOM"), rate(c.com)}, {S("PERCRIT"), rate(c.rit)}});
    }
    iva->CfTipiRitenute->open();
    ASSERT_EQ(iva->CfTipiRitenute->recordCount(), int(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(iva->CfTipiRitenute->locate(S("IDTIPORIT"), c.id));
        EXPECT_EQ(iva->CfTipiRitenute->fieldByName(S("FLTIPO"))->asInteger(), c.kind);
        EXPECT_EQ(iva->CfTipiRitenute->fieldByName(S("CODTIPORIT"))->asString(), S(c.code));
    }
    EXPECT_EQ(column(iva->CfTipiRitenute, "CODTIPORIT").first(), S("T01")) << "in code order";
}

TEST_F(DMIvaTest, TheSideOfARegisterReadsAsItsWord)
{
    exec(S("DELETE FROM CISEZIVA"));
    exec(S("DELETE FROM CIREGIVA"));
    const struct {
        int number;
        const char* side;
        const char* word;
    } cases[] = {{1, "A", "Acquisto"}, {2, "V", "Vendita"}, {3, "C", "Corrispettivi"}};
    for (const auto& c : cases)
        insert(S("CIREGIVA"), {{S("IDREGIVA"), c.number}, {S("NUMREG"), c.number}, {S("FLACQVEN"), S(c.side)}, {S("FLPERIODO"), S("M")},
                               {S("DESREG"), S("Registro %1").arg(c.number)}});
    iva->CIRegIva->open();
    QStringList words;
    for (const auto& c : cases)
        words << S(c.word);
    EXPECT_EQ(column(iva->CIRegIva, "ACQVEN"), words);
    EXPECT_EQ(TDMIva::AcqVenText(QString()), QString());
    EXPECT_EQ(TDMIva::AcqVenText(S("x")), QString());
}

TEST_F(DMIvaTest, ADialogReadsTheInstanceOfTheFormOpenedLast)
{
    TDMIva* first = iva.get();
    EXPECT_EQ(TDMIva::instance(), first);
    {
        TDMIva second(&session);
        EXPECT_EQ(TDMIva::instance(), &second);
    }
    EXPECT_EQ(TDMIva::instance(), first) << "freeing the later one gives the earlier one back";
    iva.reset();
    EXPECT_EQ(TDMIva::instance(), nullptr);
}

} // namespace
