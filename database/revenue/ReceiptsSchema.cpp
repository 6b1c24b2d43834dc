// The treasurer's receipts imported from its files and the rows that regularise them: each row
// imputes part of a receipt to a chapter, an assessment, an assessment detail or a sale invoice, and
// names the collection order made for it once there is one.

#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

namespace corvan::db {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

void DeclareReceiptWorkTables(Module& m);

void DeclareReceiptTables(Module& m)
{
    Columns(m.table(S("CTRILEVREGOL021")),
            S("*IDRILEVREGOL:i ESER:i NUMQUIET:i DTAPAGINC:d IMPORTO:a DESPAGINC:t255 DENOMINAZIONETES:t255 CODISTITUTO:t10 "
              "CODENTE:t10 TIPDOC:t10 NUMDOC:t20 SUBNUM:t10 DTAVALUTA:d CODCAUSALE:t10 CODSOGG:t20 IDCREDDEB:i COGNOMETES:t100 "
              "NOMETES:t100 DTAIMPORT:d FLCONTAB:f FLSELEZIONE:f NUMGRUPPOGENERATO:i DTACONTAB:d NOTE:t1000 NUMTRAC:i "
              "NOMESUP:t255 DTACREAZTRAC:d"))
        .lockStamp(S("CODSES"))
        .index({S("ESER"), S("NUMQUIET")})
        .index({S("IDCREDDEB")});
    // IMPDEST: the destined part of the row; IMPDESTREV: what of it went into the collection order
    Columns(m.table(S("CTACCPEGRILREGOL021")),
        S("*IDRILEVREGOL:i *NUMDETTREGOL:i IDCAPITOLO:i IDACC:i NUMDETTACC:i IDFATT:i IDREV:i IMPORTO:a "
          "CODCDC:t4 "
          "OGGETTO:m1000 CODGEST:t10 IDDEST:i IMPDEST:a IMPDESTREV:a"))
        .lockStamp(S("CODSES"))
        .index({ S("IDREV") })
        .index({ S("IDACC"), S("NUMDETTACC") })
        // what the receipts leave of each sale invoice
        .index({ S("IDFATT") });
    DeclareReceiptWorkTables(m);
}

// The receipts with what their regularisation rows already link (AGGANC) and the debtor's name; the
// receipts print with one row per regularisation row; the sale invoices with their credit notes
// (DISPONIB) and what the receipts' rows leave of them (DISPONIBQUIET).
void DeclareReceiptViews(Module& m)
{
    m.view(S("VWFRMCTRILEVREGOL021"),
           S("SELECT q.*, (SELECT COALESCE(SUM(zr.IMPORTO), 0) FROM CTACCPEGRILREGOL021 zr WHERE zr.IDRILEVREGOL = q.IDRILEVREGOL) "
             "AS AGGANC, cr.DENOMINAZIONE FROM CTRILEVREGOL021 q LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = q.IDCREDDEB"));
    // IMPORTO: the receipt's amount (IMPQUIET the same), IMPORTODETT: the row's
    m.view(S("VWPRNQUIETANZE"),
           S("SELECT q.IDRILEVREGOL, q.ESER AS ESERQUIET, q.NUMQUIET, q.SUBNUM, q.DTAPAGINC, q.DTAVALUTA, q.IMPORTO, q.IMPORTO AS IMPQUIET, "
             "q.DESPAGINC, q.FLCONTAB, COALESCE(cr.DENOMINAZIONE, q.DENOMINAZIONETES) AS DESDEB, x.NUMDETTREGOL, x.IMPORTO AS IMPORTODETT, ") +
               MlAs(S("OGGETTO"), S("x"), S("OGGETTODETTQUIET")) +
               S(", x.IDCAPITOLO, c.CAP, c.ART, c.UEB, ") + MlAs(S("DESANAGRCAP"), S("g")) +
               S(", x.IDACC, e.ESER AS ESERACC, e.NUMACC, e.DTAACC, ") + MlAs(S("OGGETTO"), S("e"), S("OGGETTOACC")) +
               S(", x.NUMDETTACC, da.DTAMOV, da.IMPINI AS IMPDETTACC, ") + MlAs(S("OGGETTO"), S("da"), S("OGGETTODETTACC")) +
               S(", x.CODCDC, COALESCE(r.NUMCDR, e.NUMCDR) AS NUMCDR, ") + MlAs(S("DESCDR"), S("dc")) +
               S(", COALESCE(r.CODRESP, e.CODRESP) AS CODRESP, rs.DESRESP, x.IDREV, r.ESER AS ESERREV, r.NUMREV, r.DTAREV, "
                 "r.IMPINI AS IMPREV, ") +
               MlAs(S("OGGETTO"), S("r"), S("OGGETTOREV")) +
               S(" FROM CTRILEVREGOL021 q LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = q.IDCREDDEB "
                 "LEFT JOIN CTACCPEGRILREGOL021 x ON x.IDRILEVREGOL = q.IDRILEVREGOL "
                 "LEFT JOIN CFACCERTAMENTI e ON e.IDACC = x.IDACC "
                 "LEFT JOIN CFDETTACCERTAMENTI da ON da.IDACC = x.IDACC AND da.NUMDETTACC = x.NUMDETTACC "
                 "LEFT JOIN CFREVERSALI r ON r.IDREV = x.IDREV "
                 "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = COALESCE(x.IDCAPITOLO, e.IDCAPITOLO) "
                 "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                 "LEFT JOIN CFDESCENTRIRESP dc ON dc.NUMCDR = COALESCE(r.NUMCDR, e.NUMCDR) "
                 "LEFT JOIN CFRESPONSABILI rs ON rs.CODRESP = COALESCE(r.CODRESP, e.CODRESP)"));
    const QString notes = S("(SELECT COALESCE(SUM(n.IMPFATT), 0) FROM CIFATTURE n WHERE n.IDFATTCRED = f.IDFATT)");
    m.view(S("VWFRMCIFATTQUIET"),
           S("SELECT f.IDFATT AS ID, f.IDFATT, f.ESER, f.NUMPROT, f.NUMFAT, f.DTAFAT, f.IDCREDDEB, f.IMPFATT, f.FLESIGIB, "
             "COALESCE(f.FLSPESECALC, 'N') AS FLSPESECALC, ") + MlAs(S("NOTE"), S("f")) + S(", f.IMPFATT + ") + notes +
               S(" AS DISPONIB, f.IMPFATT + ") + notes +
               S(" - (SELECT COALESCE(SUM(zr.IMPORTO), 0) FROM CTACCPEGRILREGOL021 zr WHERE zr.IDFATT = f.IDFATT) AS DISPONIBQUIET, "
                 "f.CODSES, f.TMSLOCK FROM CIFATTURE f WHERE f.FLACQVEN = 'V' AND f.IDFATTCRED IS NULL AND f.DTAANN IS NULL"));
}

} // namespace corvan::db
