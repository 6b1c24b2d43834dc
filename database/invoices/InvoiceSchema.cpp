// The invoices with their detail rows (VAT lines, withholdings, procurement references, articles),
// the working copies that an open invoice is edited in, the links to the movements and the
// electronic-invoice files, the payment-slip flows that collect sale invoices, and the views the
// invoice forms and prints read.

#include "database/invoices/InvoiceSchema.h"
#include "database/invoices/InvoiceXml.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Session.h"
#include "database/engine/LegalNumbers.h"

#include <mutex>

namespace corvan::db {

void DeclareVatTables(Module& m);
void DeclareDailyTakings(Module& m);
void DeclareCustomersSuppliers(Module& m);
void DeclareInvoiceDemo(Module& m);
namespace invoices {
void DeclareInvoiceLinkRows(Module& m);
void DeclareCalculatedRows(Module& m);
}

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The payment rows of an invoice's links: through a payment or collection order, or a payment
// recorded by hand (no movement at all) with an amount.
QString PaymentRowSql(const QString& x)
{
    return S("(%1.IDMAND IS NOT NULL OR %1.IDREV IS NOT NULL OR (%1.IDIMP IS NULL AND %1.IDACC IS NULL AND %1.IMPFIN > 0))").arg(x);
}

// The description of the invoice's payment method, or of the default method when it names none.
QString PaymentMethodSql(const QString& f, const QString& m)
{
    return S("CASE WHEN %1.IDMODALITAPAG IS NULL THEN (SELECT %2 FROM CIMODALITAPAG d WHERE d.FLDEFAULT = 'S' "
             "ORDER BY d.IDMODALITAPAG LIMIT 1) ELSE %3 END")
        .arg(f, MlJoinSql(S("DESMODALITAPAG"), S("d")), MlJoinSql(S("DESMODALITAPAG"), m));
}

// "SE" and the key on 14 digits: the invoice code of the payment slip.
QString InvoiceCodeSql(const QString& f)
{
    const QString key = S("CAST(%1.IDFATT AS VARCHAR(20))").arg(f);
    return S("'SE' || SUBSTR('00000000000000' || %1, LENGTH(%1) + 1)").arg(key);
}

// The body's SIA code, where the schema has the body's options (the view is made when the schema
// is, with every module declared).
const char* kCodSia = "<CODSIA>";
std::function<QString(EngineKind)> WithCodSia(const QString& sql)
{
    return [sql](EngineKind) {
        QString out = sql;
        return out.replace(S(kCodSia), FindTable(S("CFOPZIONI")) ? S("(SELECT MAX(o.OPZIONE) FROM CFOPZIONI o WHERE o.DESOPZIONE = 'CODSIA')")
                                                                 : S("CAST(NULL AS VARCHAR(500))"));
    };
}

void DeclareInvoices(Module& m)
{
    // ESERREG is the year of DTAREG; IDFATXML and IDFATXMLNOT the electronic file of the invoice
    // and of its outcome notification; IDFATAUTOFAT the self-invoice made from a purchase invoice.
    Table& invoices = Columns(m.table(S("CIFATTURE")),
        S("*IDFATT:i IDSEZIVA:i IDTIPDOC:i IDTIPIDICHIVA:t2 ESER:i NUMPROT:i NUMPROTGEN:t9 DTAREG:d "
          "DTAPROTGEN:d "
          "IDCREDDEB:i NUMFAT:t32 NUMFATBIS:t32 DTAFAT:d DTASCAD:d DTAINIZIO:d DTAFINE:d IMPFATT:a NUMCDR:i "
          "IMPRIT:a "
          "FLESIGIB:f FLSPESECALC:f IDREGFISC:t5 CODUFFIPA:t7 NOTE:m1000 NUMREGDEF:i CODDIVISA:i DTAANN:d "
          "FLNOTULA:f "
          "MOTIVAZANN:m1000 IDFATTCRED:i FLPROTFATBOL:f ESERREG:t4 FLACQVEN:t1 ANNOTAZ:t2000 IDMODALITAPAG:i "
          "IMPBOLLO:a IDFATXML:i IDFATXMLNOT:i IDFATAUTOFAT:i FLSPLIT:f NOTEPAG:t255"))
                          .values(S("FLACQVEN"), { S("A"), S("V") })
                          .lockStamp(S("CODSES"))
                          .index({ S("IDCREDDEB") })
                          .index({ S("IDFATTCRED") });
    // a protocol is given once in its section and year
    UniqueNumber(invoices)
        // the side of the invoice list: a party's invoices of one side and year, read off the index alone
        .index({ S("IDCREDDEB"), S("IDTIPDOC"), S("DTAREG") })
        // a received invoice is looked for among those of its date before it is booked
        .index({ S("DTAFAT") });

    // The stored detail rows of an invoice, and their working copies (…TMP) that the server fills
    // when an invoice is opened, the dialogs change and the confirmation copies back.
    const QString rates = S("*IDFATT:i *IDALIQ:i IMPONIBILE:a IMPOSTA:a VALSCARTO:a");
    const QString withholdings =
        S("*IDFATT:i *IDTIPORIT:i IMPORTO:a IMPNSOGG:a IMPRIT:a IMPINPS:a IMPREG1:a IMPPROV1:a IMPCOM:a");
    // RIFXML: 1 order, 2 contract, 3 agreement
    const QString references = S("*IDFATT:i *NUMRIGA:i RIFXML:t1 DOCRIF:t20 DTADOCRIF:d CODCIG:t20 CODCUP:t15");
    for (const QString suffix : {QString(), S("TMP")}) {
        Table& r = Columns(m.table(S("CIFATTALIQ") + suffix), rates).references(S("IDALIQ"), S("CIALIQUOTE")).lockStamp(S("CODSES"));
        Table& w = Columns(m.table(S("CIDETTRIT") + suffix), withholdings).references(S("IDTIPORIT"), S("CFTIPIRITENUTE")).lockStamp(S("CODSES"));
        Table& p = Columns(m.table(S("CIFATTCIGCUP") + suffix), references).lockStamp(S("CODSES"));
        // two sessions may each have a working copy of the same invoice
        if (!suffix.isEmpty())
            for (Table* t : {&r, &w, &p})
                t->primaryKey(t->primaryKeyColumns() << S("CODSES"));
    }
    // a session that ends leaves no working copies behind
    for (const char* table : {"CIFATTALIQTMP", "CIDETTRITTMP", "CIFATTCIGCUPTMP"})
        DeclareSessionRows(S(table));
    // Articles are written straight into the invoice; IMPUNI is the unit price.
    Columns(m.table(S("CIDETTART")),
            S("*IDDETTART:i IDFATT:i IDLISTINO:i IDALIQ:i CODART:t20 IMPUNI:a DESDETTART:m1000"))
        .rate(S("QUANTITA"))
        .references(S("IDALIQ"), S("CIALIQUOTE"))
        .lockStamp(S("CODSES"))
        .index({S("IDFATT")});

    // The link of an invoice to the movements: the amount linked (IMPFIN) and what was paid of it.
    Columns(m.table(S("CFFATFIN")),
        S("*IDFATFIN:i IDFATT:i IDIMP:i NUMDETTIMP:i IDLIQ:i NUMDETTLIQ:i IDMAND:i NUMDETTMAND:i IDACC:i "
          "NUMDETTACC:i IDREV:i NUMDETTREV:i IDCREDDEB:i CODDIVISA:i IMPFIN:a DTAPAG:d IMPPAG:a "
          "IDPRIMANOTA:i"))
        .lockStamp(S("CODSES"))
        .index({ S("IDFATT") })
        .index({ S("IDPRIMANOTA") })
        // what the links hold of a movement's detail, and the invoices of a liquidation or an order
        .index({ S("IDIMP"), S("NUMDETTIMP") })
        .index({ S("IDACC"), S("NUMDETTACC") })
        .index({ S("IDLIQ") })
        .index({ S("IDMAND") })
        .index({ S("IDREV") });

    // The electronic-invoice files, received (FLACQVEN 'A', FLIMPORT until imported) and written;
    // IDFATT is the invoice a written file was made for. The key of a file is IDFATXML; IDFISCIVACED
    // the VAT identity of a received file's seller ("IT01234567890").
    Columns(m.table(S("CIFATXML")),
            S("IDFATXML:i IDFATT:i NOMEFILE:t100 DIRFILE:t400 DATA:d FLIMPORT:f FLACQVEN:t1 NUMPROTGENEXT:t15 "
              "DTAPROTGENEXT:d CODUFFICIOIPA:t15 IDENTIFICATIVOSDI:i DATAELABORAZ:d NOMEFILEMETADATI:t200 IDELEMENTODOCUMENTALE:i "
              "IDRUTENTE:i IDFISCIVACED:t30"))
        .lockStamp(S("CODSES"))
        .index({S("IDFATXML")}, true)
        .index({S("IDFATT")});
    // The payment data of a received electronic invoice (its first payment detail).
    Columns(m.table(S("CIFATTPAGXML")),
            S("*IDFATT:i CONDPAGXML:t4 BENEFICIARIO:t200 CODMODPAGXML:t6 DTARIFTERMPAG:d GGTERMPAG:i DTASCADPAG:d "
              "CODUFFPOSTALE:t20 COGNOMEQUIET:t60 NOMEQUIET:t60 CFQUIET:t16 ISTITUTOFIN:t80 CODIBAN:t34"))
        .lockStamp(S("CODSES"));

    // The payment-slip flows of the bank: one row per flow, one detail per slip paid.
    Columns(m.table(S("CIFRECCIA")),
            S("*ESER:i *NUMTRAC:i DTACREAZTRAC:d NOMESUP:t255 NUMBOLLINC:i IMPTOT:a NUMTOTREC:i DTACREAZSUP:d "
              "DTAVALACCR:d CAUSALE:t5 IMPACCRED:a NRCONTOCRED:t25 IDRILEVREGOL:i"))
        .lockStamp(S("CODSES"));
    // FLCONTABMAN: FLCONTAB was set by hand, and the automatic booking leaves it as it is.
    Columns(m.table(S("CIDETTFRECCIA")),
            S("*ESER:i *NUMTRAC:i *NUMPROGR:i DTAVALACCR:d DTAPAG:d IMPBOLLET:a ABI:t5 CAB:t5 CODBOLLETT:t62 FLCONTAB:f "
              "IDCREDDEB:i IDFATT:i FLCONTABMAN:f"))
        .lockStamp(S("CODSES"))
        .index({S("IDFATT")});
}

void DeclareInvoiceViews(Module& m)
{
    const QString paid = InvoicePaidSql();
    // Besides the invoice's own columns: IMPPAG the total less what was withheld (the amount of VAT
    // paid), IMPPAGMAND and IMPNC what orders in force paid and the total of the notes, IMPDAPAG the
    // total with its notes less IMPPAGMAND (the subject's history reads these); PAGATO and DAPAGARE
    // as the invoice list shows them, CODFATT and CODSIA of the payment slip.
    const QString ordersPaid = S(
        "CAST((SELECT COALESCE(SUM(x.IMPFIN), 0) FROM CFFATFIN x LEFT JOIN CFMANDATI xm ON xm.IDMAND = x.IDMAND "
        "LEFT JOIN CFREVERSALI xr ON xr.IDREV = x.IDREV WHERE x.IDFATT = f.IDFATT AND "
        "((x.IDMAND IS NOT NULL AND xm.DTAANN IS NULL) OR (x.IDREV IS NOT NULL AND xr.DTAANN IS NULL))) AS BIGINT)");
    const QString notes = S("CAST((SELECT COALESCE(SUM(n.IMPFATT), 0) FROM CIFATTURE n WHERE n.IDFATTCRED = f.IDFATT) AS BIGINT)");
    m.view(S("VWFRMCIFATTURE"),
           WithCodSia(S("SELECT f.IDFATT AS ID, f.IDFATT, f.IDSEZIVA, f.IDTIPDOC, f.IDTIPIDICHIVA, f.ESER, SUBSTR(f.DTAREG, 1, 4) AS ESERREG, "
             "f.NUMPROT, f.NUMPROTGEN, f.DTAREG, f.DTAPROTGEN, f.IDCREDDEB, f.NUMFAT, f.NUMFATBIS, s.CODAERARIA, f.DTAFAT, "
             "f.DTASCAD, f.DTAINIZIO, f.DTAFINE, f.IMPFATT, f.NUMCDR, f.IMPRIT, f.FLESIGIB, f.FLSPESECALC, f.IDREGFISC, "
             "f.CODUFFIPA, ") +
               MlAs(S("NOTE"), S("f")) +
               S(", f.NUMREGDEF, f.CODDIVISA, f.DTAANN, f.FLNOTULA, ") + MlAs(S("MOTIVAZANN"), S("f")) +
               S(", f.IDFATTCRED, f.FLPROTFATBOL, COALESCE(t.FLACQVEN, f.FLACQVEN) AS FLACQVEN, f.ANNOTAZ, f.NOTEPAG, "
                 "f.IDMODALITAPAG, mp.CODMODPAGXML, ") +
               PaymentMethodSql(S("f"), S("mp")) +
               S(" AS DESMODALITAPAG, f.IDFATXML, xf.NOMEFILE, xf.DIRFILE, xf.IDENTIFICATIVOSDI, f.IDFATXMLNOT, "
                 "xn.NOMEFILE AS NOMEFILENOT, xn.DIRFILE AS DIRFILENOT, f.IMPBOLLO, px.MODPAGXML, f.IDFATAUTOFAT, f.FLSPLIT, ") +
               S(kCodSia) + S(" AS CODSIA, ") + InvoiceCodeSql(S("f")) + S(" AS CODFATT, ") + paid + S(" AS PAGATO, ") +
               InvoiceOutstandingSql() +
               S(" AS DAPAGARE, f.IMPFATT - COALESCE(f.IMPRIT, 0) AS IMPPAG, ") + ordersPaid + S(" AS IMPPAGMAND, ") + notes +
               S(" AS IMPNC, f.IMPFATT - ") + ordersPaid + S(" + ") + notes +
               S(" AS IMPDAPAG, t.TIPDOCXML, ") + MlAs(S("DESTIPDOC"), S("t")) + S(", ") + MlAs(S("DESSEZ"), S("s")) +
               S(", s.FLRILIVA, s.IDREGIVA, f.CODSES, f.TMSLOCK "
                 "FROM CIFATTURE f LEFT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA "
                 "LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC "
                 "LEFT JOIN CIMODALITAPAG mp ON mp.IDMODALITAPAG = f.IDMODALITAPAG "
                 "LEFT JOIN CIFATXML xf ON xf.IDFATXML = f.IDFATXML LEFT JOIN CIFATXML xn ON xn.IDFATXML = f.IDFATXMLNOT "
                 "LEFT JOIN VWFRMCIFATMODPAGXML px ON px.IDFAT = f.IDFATT")));

    // The registration years that have invoices, latest first, and the entry with no year for the
    // invoices not yet protocolled.
    m.view(S("VWFRMCIFATTESER"),
           S("SELECT DISTINCT SUBSTR(DTAREG, 1, 4) AS ESERREG, SUBSTR(DTAREG, 1, 4) AS DESESER FROM CIFATTURE "
             "WHERE DTAREG IS NOT NULL UNION SELECT '' AS ESERREG, '' AS DESESER"));

    // The payments of an invoice: those made by an order (not to be changed here) and those
    // recorded by hand in the payments dialog.
    const QString orderText = S("CASE WHEN x.IDMAND IS NOT NULL THEN '%1 n. ' || COALESCE(CAST(om.NUMMAND AS VARCHAR(12)), '') || '/' || "
                                "COALESCE(CAST(om.ESER AS VARCHAR(4)), '') WHEN x.IDREV IS NOT NULL THEN '%2 n. ' || "
                                "COALESCE(CAST(orv.NUMREV AS VARCHAR(12)), '') || '/' || COALESCE(CAST(orv.ESER AS VARCHAR(4)), '') "
                                "ELSE '%3' END");
    m.view(S("VWFRMCIFATTDETTPAG"),
           S("SELECT x.IDFATFIN, x.IDFATT, x.DTAPAG, x.IMPPAG, CASE WHEN x.IDMAND IS NOT NULL THEN "
             "COALESCE(CAST(om.NUMMAND AS VARCHAR(12)), '') || '/' || COALESCE(CAST(om.ESER AS VARCHAR(4)), '') "
             "WHEN x.IDREV IS NOT NULL THEN COALESCE(CAST(orv.NUMREV AS VARCHAR(12)), '') || '/' || "
             "COALESCE(CAST(orv.ESER AS VARCHAR(4)), '') END AS NUMMANDNUMREV, ") +
               orderText.arg(S("Mandato"), S("Reversale"), S("Pagamento diretto")) + S(" || '") + LangSeparator + S("' || ") +
               orderText.arg(S("Zahlungsauftrag"), S("Einhebungsauftrag"), S("Direktzahlung")) +
               S(" || '") + LangSeparator + LangSeparator +
               S("' AS DESESTESA, CASE WHEN x.IDMAND IS NULL AND x.IDREV IS NULL THEN 'S' ELSE 'N' END AS FLMODIFICAB, "
                 "x.CODDIVISA, x.IMPFIN, x.TMSLOCK FROM CFFATFIN x LEFT JOIN CFMANDATI om ON om.IDMAND = x.IDMAND "
                 "LEFT JOIN CFREVERSALI orv ON orv.IDREV = x.IDREV WHERE ") +
               PaymentRowSql(S("x")));

    // The VAT lines of a stored invoice with their rate.
    m.view(S("VWFRMCIFATTALIQ"),
           S("SELECT r.IDFATT, r.IDALIQ, a.ALIQ, ") + MlAs(S("DESIVA"), S("a")) +
               S(", a.FLESEN, a.IDNATURAESE, r.IMPONIBILE, r.IMPOSTA, r.VALSCARTO, r.CODSES, r.TMSLOCK "
                 "FROM CIFATTALIQ r LEFT JOIN CIALIQUOTE a ON a.IDALIQ = r.IDALIQ"));

    // The invoice heading of the print: the party with its address, the section, the payment
    // method and the document type.
    m.view(S("VWPRNCIFATTURE"),
           S("SELECT f.IDFATT, f.IDTIPDOC, f.ESER, f.NUMPROT, f.NUMPROTGEN, f.IDCREDDEB, f.NUMFAT, ") + MlAs(S("NOTE"), S("f")) +
               S(", f.NUMFATBIS, f.DTAFAT, f.DTASCAD, f.DTAREG, f.NUMREGDEF, c.FLCREDDEB, c.INDATTIVO, c.FLTIPOSOGG, c.FLECONDIP, "
                 "c.DENOMINAZIONE AS CREDITORE, c.INDIRIZZO, c.TELEFONO, COALESCE(c.PARTIVA, c.CODFISC) AS CODFISCPA, c.CODCAP, ") +
               MlAs(S("DESCITTA"), S("ci")) + S(", ") + MlAs(S("DESSEZ"), S("s")) + S(", s.CODAERARIA, ") +
               PaymentMethodSql(S("f"), S("mp")) + S(" AS DESMODALITAPAG, ") + MlAs(S("DESTIPDOC"), S("t")) +
               S(", f.DTAPROTGEN, f.ANNOTAZ, f.IMPFATT, f.IDSEZIVA FROM CIFATTURE f "
                 "LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = f.IDCREDDEB LEFT JOIN CPCITTA ci ON ci.IDRCITTA = c.IDRCITTARES "
                 "LEFT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC "
                 "LEFT JOIN CIMODALITAPAG mp ON mp.IDMODALITAPAG = f.IDMODALITAPAG"));
    // The articles of the print: the taxable amount is the unit price by the quantity, to the cent.
    m.view(S("VWPRNCIARTFATT"),
           S("SELECT d.IDFATT, d.IDDETTART, ") + MlAs(S("DESDETTART"), S("d")) +
               S(", d.QUANTITA, d.IMPUNI AS PREZZO, CAST(ROUND(d.IMPUNI * COALESCE(d.QUANTITA, 0)) AS BIGINT) AS IMPONIBILE, "
                 "a.ALIQ, d.IDALIQ FROM CIDETTART d LEFT JOIN CIALIQUOTE a ON a.IDALIQ = d.IDALIQ"));
    // The payment slips of the sale invoices of calculated revenue: the body's SIA code and the
    // invoice code identify the payment. The bank details, the beneficiary and the check characters
    // of the slip are the print's.
    m.view(S("VWPRNCIFATFRECCIA"),
           WithCodSia(S("SELECT ") + S(kCodSia) + S(" AS CODSIA, ") + InvoiceCodeSql(S("f")) + S(" AS CODFATT, f.IMPFATT, ") + MlAs(S("NOTE"), S("f")) +
               S(", CAST(NULL AS VARCHAR(34)) AS CODIBAN, 'Fattura n. ' || COALESCE(f.NUMFAT, '') || ' del ' || "
                 "COALESCE(SUBSTR(f.DTAFAT, 9, 2) || '/' || SUBSTR(f.DTAFAT, 6, 2) || '/' || SUBSTR(f.DTAFAT, 1, 4), '') AS RIFFATT, "
                 "f.DTASCAD, CAST(NULL AS VARCHAR(255)) AS AFAVORE, f.IDCREDDEB, c.DENOMINAZIONE AS DEBITORE, "
                 "CAST(NULL AS VARCHAR(2)) AS CINIMP, CAST(NULL AS VARCHAR(2)) AS CININT, CAST(NULL AS VARCHAR(2)) AS CINCOMPL, "
                 "CAST(NULL AS VARCHAR(1)) AS CODESENZ, f.CODDIVISA, c.CODCAP, ") +
               MlAs(S("DESCITTA"), S("ci")) +
               S(", c.INDIRIZZO, f.IDFATT, f.IDTIPDOC, f.NUMPROT, f.DTAFAT, f.DTAREG, s.CODAERARIA, CAST(NULL AS VARCHAR(255)) AS DEBCODBAR "
                 "FROM CIFATTURE f JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC AND t.FLACQVEN = 'V' "
                 "LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = f.IDCREDDEB LEFT JOIN CPCITTA ci ON ci.IDRCITTA = c.IDRCITTARES "
                 "LEFT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA WHERE f.FLSPESECALC = 'S'")));
}

} // namespace

QString InvoicePaidSql(const QString& f)
{
    // sums are cast back to cents: PostgreSQL sums BIGINT as NUMERIC
    return S("CAST((SELECT COALESCE(SUM(COALESCE(p.IMPPAG, 0)), 0) FROM CFFATFIN p WHERE p.IDFATT = %1.IDFATT AND %2) AS BIGINT)")
        .arg(f, PaymentRowSql(S("p")));
}

// A cancelled invoice or a negative one (a credit note) is owed nothing; the notes that name an
// invoice lower what it is owed, unless they were cancelled themselves.
QString InvoiceOutstandingSql(const QString& f)
{
    return S("CAST(CASE WHEN %1.DTAANN IS NOT NULL OR COALESCE(%1.IMPFATT, 0) < 0 THEN 0 ELSE COALESCE(%1.IMPFATT, 0) + "
             "(SELECT COALESCE(SUM(COALESCE(nc.IMPFATT, 0)), 0) FROM CIFATTURE nc WHERE nc.IDFATTCRED = %1.IDFATT AND nc.DTAANN IS NULL) - %2 "
             "END AS BIGINT)")
        .arg(f, InvoicePaidSql(f));
}

void DeclareInvoicesSchema()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Module& m = DeclareModule(S("invoices"), InvoicesModuleVersion);
        DeclareInvoices(m);
        // Version 1 held the addressee code of an invoice in 6 characters: a private party's has 7.
        m.upgradeStep(2, [](SqlRunner& sql) {
            if (sql.isPostgres())
                sql.execDirect(S("ALTER TABLE CIFATTURE ALTER COLUMN CODUFFIPA TYPE VARCHAR(7)"));
        });
        DeclareVatTables(m);
        DeclareDailyTakings(m);
        DeclareCustomersSuppliers(m);
        DeclareInvoiceViews(m);
        invoices::DeclareInvoiceXmlTables(m);
        invoices::DeclareInvoiceLinkRows(m);
        invoices::DeclareCalculatedRows(m);
        DeclareInvoiceDemo(m);
    });
}

} // namespace corvan::db
