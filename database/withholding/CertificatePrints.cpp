// What the certificates and letters of withholdings paid read: one row per withholding applied to a
// payment-order detail, with the order, the creditor, the type and the invoice the detail pays when it
// pays one. The detail's amount and what it hands over come from the figures' own rules; the
// withholding's parts are those recorded on the detail. The demo body's letters are signed.

#include "database/budget/structure/Figures.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using figures::Side;

QString FatRitSql()
{
    // the first invoice a detail pays carries the VAT and the invoice's own withholding
    return S("SELECT o.ESER, o.IDMAND, d.NUMDETTMAND, o.NUMMAND, o.DTAMAND, ") + MlAs(S("OGGETTO"), S("o")) +
           S(", d.IDCREDDEB, c.DENOMINAZIONE AS DENOMINAZ, r.IDTIPORIT, ") + MlAs(S("DESTIPORIT"), S("t")) +
           S(", t.PERCRIT AS ALIQUOTA, f.IDFATFIN, f.IDFATT, i.NUMFAT, i.DTAFAT, "
             "CASE WHEN COALESCE(i.IMPRIT, 0) <> 0 THEN 'S' ELSE 'N' END AS RITDAFAT, ") +
           figures::OrderDetailAmount(Side::Expenditure, S("d")) +
           S(" AS IMPFIN, i.IMPFATT, COALESCE(i.IMPRIT, 0) AS IMPRIT, COALESCE(r.IMPORTO, 0) AS IMPRITMANDLORDO, "
             "COALESCE(r.IMPRIT, 0) AS IMPRITMAND, COALESCE(r.IMPORTO, 0) - COALESCE(r.IMPNSOGG, 0) AS IMPRITMANDSOGG, "
             "COALESCE(r.IMPNSOGG, 0) AS IMPRITMANDNSOGG, "
             "CASE WHEN i.IDFATT IS NULL THEN 0 ELSE (SELECT CAST(COALESCE(SUM(v.IMPOSTA), 0) AS BIGINT) FROM CIFATTALIQ v "
             "WHERE v.IDFATT = i.IDFATT) END AS IVA, COALESCE(r.IMPINPS, 0) AS RITDUEPERC, ") +
           figures::OrderDetailNet(Side::Expenditure, S("d")) +
           S(" AS PAGATO FROM CFDETTRIT r JOIN CFDETTMANDATI d ON d.IDMAND = r.IDMAND AND d.NUMDETTMAND = r.NUMDETTMAND "
             "JOIN CFMANDATI o ON o.IDMAND = d.IDMAND LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = d.IDCREDDEB "
             "LEFT JOIN CFTIPIRITENUTE t ON t.IDTIPORIT = r.IDTIPORIT "
             "LEFT JOIN CFFATFIN f ON f.IDFATFIN = (SELECT MIN(x.IDFATFIN) FROM CFFATFIN x WHERE x.IDMAND = d.IDMAND "
             "AND x.NUMDETTMAND = d.NUMDETTMAND) LEFT JOIN CIFATTURE i ON i.IDFATT = f.IDFATT "
             // an annulled order, or one a generation has not confirmed yet, certifies nothing
             "WHERE o.DTAANN IS NULL AND o.CODSESGEN IS NULL AND o.NUMMAND IS NOT NULL");
}

// The demo body's signature signs the letters too, once the document kinds are there.
void SignedLetters(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    if (!FindTable(S("CFDESCRATTI")) || !sql.exists(S("SELECT 1 FROM CFDESCRATTI")) ||
        sql.exists(S("SELECT 1 FROM CFDESCRATTI WHERE DESCRATTO = 'LETTERACERT'")))
        return;
    const qint64 kind = sql.scalar(S("SELECT MAX(IDDESCRATTO) FROM CFDESCRATTI")).toLongLong() + 1;
    d.insert(S("CFDESCRATTI"), {{S("IDDESCRATTO"), kind}, {S("DESCRATTO"), S("LETTERACERT")},
                                {S("DESESTESA"), S("Lettere di certificazione delle ritenute")}});
    const QVariant signature = sql.scalar(S("SELECT MIN(IDFIRMA) FROM CFFIRME"));
    if (!signature.isNull())
        d.insert(S("CFFIRMEATTI"), {{S("IDFIRMEATTI"), d.nextId(S("CFFIRMEATTI"))}, {S("IDFIRMA"), signature}, {S("IDDESCRATTO"), kind}});
}

} // namespace

void DeclareCertificatePrints(Module& m)
{
    m.view(S("VWPRNFATRIT"), FatRitSql());
    m.demo(SignedLetters);
}

} // namespace corvan::db
