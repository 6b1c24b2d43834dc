// The revenue movements: assessments and collection orders with their detail rows, the variations of
// assessment details and the reductions of collection-order details, and the views that compute what
// each detail still has available from the rows themselves.

#include "database/revenue/RevenueDatabase.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/expenditure/MovementSql.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

void Declare(Module& m)
{
    const QString org = S(" CODCDR:i NUMCDR:i CODRESP:t4 ");
    // IMPDEST: the part of the assessment destined to the uses of its chapter
    Columns(m.table(S("CFACCERTAMENTI")),
            S("*IDACC:i ESER:i NUMACC:i DTAACC:d IDATTO:i IDCAPITOLO:i OGGETTO:m1000 IMPINI:a DTAANN:d CODGEST:t10 IMPDEST:a") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCAPITOLO")});
    Columns(m.table(S("CFDETTACCERTAMENTI")),
            S("*IDACC:i *NUMDETTACC:i DTAMOV:d IDATTO:i IDCREDDEB:i OGGETTO:m1000 CODCDC:t4 FLAUT:f FLAUTSC:f IMPINI:a") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")});
    Columns(m.table(S("CFVARACC")),
            S("*IDACC:i *NUMDETTACC:i *NUMVARACC:i ESER:i DTAMOV:d IDTIPOVAR:i IDATTO:i OGGETTO:m1000 "
              "IMPAUMCOMP:a IMPDIMCOMP:a IMPAUMRES:a IMPDIMRES:a FLRESIDUO:f") + org)
        .lockStamp(S("CODSES"));
    // IDREVSOST: the annulled order this one replaces; IDDEST, IMPDEST: the destination of use and the
    // part of the order destined to it; FLFRUT: collected on an interest-bearing account; NUMDISANN,
    // DTADISANN: the treasury list that carries the annulment.
    Columns(m.table(S("CFREVERSALI")),
            S("*IDREV:i ESER:i NUMREV:i DTAREV:d IDACC:i IDCAPITOLO:i IDATTO:i OGGETTO:m1000 IMPINI:a "
              "DTASTAMPA:d DTAANN:d MOTIVAZANN:m1023 NUMDISTINTA:i DTADISTINTA:d DTAINIZIO:d DTAFINE:d IDREVSOST:i FLFRUT:f "
              "IDDEST:i IMPDEST:a BOLLO:t1 CODSPESE:t10 CODTIPOIMP:t6 CODGEST:t10 FLACOPERTURA:f CODCONTOTESOR:t10 "
              "NUMDISANN:i DTADISANN:d") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCAPITOLO")})
        .index({S("IDACC")})
        .index({S("IDREVSOST")})
        // the year's list in number order, and the year's next number
        .index({S("ESER"), S("NUMREV")});
    Columns(m.table(S("CFDETTREVERSALI")),
            // IDMAND, NUMDETTMAND, IDTIPORIT: the payment-order detail and withholding type that the row collects;
            // IDMANDDAREV: the payment order issued from the row
            S("*IDREV:i *NUMDETTREV:i IDACC:i NUMDETTACC:i DTAMOV:d IDATTO:i IDCREDDEB:i OGGETTO:m1000 IMPINI:a "
              "IDMAND:i NUMDETTMAND:i IDTIPORIT:i IDMANDDAREV:i NUMDETTMANDDAREV:i CODCDC:t4 NOTE:t255 IDTIPORISC:i NOTERISC:t255") + org)
        .lockStamp(S("CODSES"))
        .index({S("IDCREDDEB")})
        .index({S("IDACC"), S("NUMDETTACC")});
    Columns(m.table(S("CFSTORNIREV")),
            S("*IDREV:i *NUMDETTREV:i *NUMSTORNOREV:i ESER:i DTAMOV:d IDTIPOVAR:i IDATTO:i OGGETTO:m1000 IMPDIMCOMP:a IMPDIMRES:a "
              "NUMDISSTOR:i DTADISSTOR:d") + org)
        .lockStamp(S("CODSES"));
    Columns(m.table(S("CFDETTREVRISC")), S("*IDREV:i *NUMDETTREV:i DTARISC:d DTADISTINTA:d"));
    // How an order detail is collected; FLTIPORISC "S" when the kind takes a note (NOTERISC of the detail).
    Columns(m.table(S("CFTIPIRISCOSSIONE")), S("*IDTIPORISC:i CODTIPORISC:t3 DESTIPORISC:m255 FLTIPORISC:f")).lockStamp(S("CODSES"));
    // The assessments re-imputed from an earlier year: IDACCOLD is the one of the old year, IDACCNEW its new one.
    Columns(m.table(S("CFVARACCTESTREIMP")), S("*IDACCNEW:i IDACCOLD:i DTAREIMP:d")).lockStamp(S("CODSES")).index({S("IDACCOLD")});

    // The forms' modify mode locks the movement through these; their details, variations and
    // reductions are written under that lock (DetailFunctions.cpp).
    m.entity(S("pkGestEntrateAcc"), S("CfAccertamenti"), S("CFACCERTAMENTI")).generatedKey();
    m.entity(S("pkGestEntrateRev"), S("CfReversali"), S("CFREVERSALI")).generatedKey();

    const QString act = S(" LEFT JOIN CFATTI at ON at.IDATTO = %1 LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = at.IDTIPOATTO ");

    // IMPRES: what is still to collect on it
    m.view(S("VWFRMCFACC"),
           S("SELECT e.IDACC AS ID, e.IDACC, e.ESER, e.NUMACC, e.DTAACC, e.IDATTO, ") + MlAs(S("OGGETTO"), S("e")) +
               S(", e.CODCDR, e.NUMCDR, e.CODRESP, e.IDCAPITOLO, e.IMPINI, e.DTAANN, e.CODSES, e.TMSLOCK, ") +
               movementsql::ManagementCodeColumns(S("e"), true, S("CODGESTACC"), S("DESGESTACC")) + S(", ") +
               movementsql::AssessmentToCollect(S("e")) + S(" AS IMPRES FROM CFACCERTAMENTI e") +
               movementsql::ManagementCodeJoins(S("e"), true, MlJoinSql(S("DESGEST"), S("g"))));

    // An assessment detail: ACCERTATO is its amount with its variations, DISPREV what the collection
    // orders not annulled leave of it.
    m.view(S("VWFRMCFDETTACC"),
           S("SELECT d.IDACC, d.NUMDETTACC, d.IDACC || '§' || d.NUMDETTACC AS ID, d.DTAMOV, d.IDATTO, ") +
               MlAs(S("OGGETTO"), S("d")) +
               S(", d.CODCDR, d.NUMCDR, d.CODRESP, d.IDCREDDEB, a.DENOMINAZIONE, d.CODCDC, d.FLAUT, d.FLAUTSC, d.IMPINI, ") +
               movementsql::AssessmentDetailAmount(S("d")) + S(" AS ACCERTATO, ") + movementsql::AssessmentDetailAmount(S("d")) +
               S(" - ") + movementsql::Collected(S("d.IDACC"), S("d.NUMDETTACC")) +
               S(" AS DISPREV, e.IDCAPITOLO, d.CODSES, d.TMSLOCK FROM CFDETTACCERTAMENTI d JOIN CFACCERTAMENTI e ON e.IDACC = d.IDACC "
                 "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = d.IDCREDDEB"));
    m.view(S("VWFRMCFVARACC"),
           S("SELECT v.IDACC, v.NUMDETTACC, v.NUMVARACC, v.ESER, v.DTAMOV, v.IDTIPOVAR, t.FLTIPOVAR, v.IDATTO, ") +
               MlAs(S("OGGETTO"), S("v")) +
               S(", v.CODCDR, v.NUMCDR, v.CODRESP, COALESCE(v.IMPAUMCOMP, 0) + COALESCE(v.IMPDIMCOMP, 0) + COALESCE(v.IMPAUMRES, 0) "
                 "+ COALESCE(v.IMPDIMRES, 0) AS IMPVAR, v.IMPAUMCOMP, v.IMPDIMCOMP, v.IMPAUMRES, v.IMPDIMRES, v.CODSES, v.TMSLOCK "
                 "FROM CFVARACC v LEFT JOIN CFTIPIVAR t ON t.IDTIPOVAR = v.IDTIPOVAR"));

    // A collection-order detail. IMPINI, TOTREV and DISPREV are its assessment detail's (the register's
    // order dialog shows them); IMPDETTREV is the row's own amount and DISPMODIFIC the most it may take.
    const QString collected = movementsql::Collected(S("d.IDACC"), S("d.NUMDETTACC"));
    m.view(S("VWFRMCFDETTREV"),
           S("SELECT d.IDREV, d.NUMDETTREV, d.IDREV || '§' || d.NUMDETTREV AS ID, d.IDACC, d.NUMDETTACC, "
             "d.IDMAND, d.NUMDETTMAND, d.IDTIPORIT, d.IDMANDDAREV, r.ESER, r.NUMREV, COALESCE(d.DTAMOV, r.DTAREV) AS DTAMOV, "
             "COALESCE(d.IDATTO, r.IDATTO) AS IDATTO, at.NUMATTO, at.DTAATTO, ") +
               MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("d")) +
               S(", COALESCE(d.CODCDR, r.CODCDR) AS CODCDR, COALESCE(d.NUMCDR, r.NUMCDR) AS NUMCDR, "
                 "COALESCE(d.CODRESP, r.CODRESP) AS CODRESP, d.IDCREDDEB, CAST(NULL AS VARCHAR(10)) AS CODCDC, "
                 "a.DENOMINAZIONE, d.IMPINI AS IMPDETTREV, ") + movementsql::CollectionDetailAmount(S("d")) +
               S(" AS IMPATTUALE, COALESCE(da.IMPINI, d.IMPINI) AS IMPINI, ") + collected + S(" AS TOTREV, d.IMPINI + ") +
               movementsql::AssessmentDetailAmount(S("da")) + S(" - ") + collected + S(" AS DISPMODIFIC, ") +
               movementsql::AssessmentDetailAmount(S("da")) + S(" - ") + collected +
               S(" AS DISPREV, r.DTAANN, d.CODSES, d.TMSLOCK FROM CFDETTREVERSALI d JOIN CFREVERSALI r ON r.IDREV = d.IDREV "
                 "LEFT JOIN CFDETTACCERTAMENTI da ON da.IDACC = d.IDACC AND da.NUMDETTACC = d.NUMDETTACC "
                 "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = d.IDCREDDEB") +
               act.arg(S("COALESCE(d.IDATTO, r.IDATTO)")));
    m.view(S("VWFRMCFSTORNIREV"),
           S("SELECT s.IDREV, s.NUMDETTREV, s.NUMSTORNOREV, s.ESER, s.DTAMOV, s.IDATTO, ") + MlAs(S("OGGETTO"), S("s")) +
               S(", s.CODCDR, s.NUMCDR, s.CODRESP, COALESCE(s.IMPDIMCOMP, 0) + COALESCE(s.IMPDIMRES, 0) AS IMPSTORNO, "
                 "s.IMPDIMCOMP, s.IMPDIMRES, s.CODSES, s.TMSLOCK FROM CFSTORNIREV s"));
}

} // namespace

void DeclareReceiptTables(Module& m);

void DeclareRevenueSchema()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Module& m = DeclareModule(S("revenue"), 1);
        Declare(m);
        DeclareReceiptTables(m);
    });
}

} // namespace corvan::db
