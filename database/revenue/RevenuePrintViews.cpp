// The module of the revenue prints: the session rows of the lists of collection orders and of
// assessments (RevenueListPrints.cpp, AssessmentListPrints.cpp) and the standing print views of the
// destinations of use and of the orders issued to cover the treasurer's provisional items.
//
// Destinations of use (one row per destination of a revenue chapter, beside the expenditure chapter
// it pays): ACCERTATO what the assessments not annulled on the revenue chapter hold, with their
// variations, REVERSATO what their collection orders not annulled took, net of reductions; IMPEGNATO
// the commitments not annulled bound to the destination, MANDATO what their payment orders not
// annulled took, net of reductions. TOTACCERTATOTIT ... TOTREVERSATOUEB sum the revenue side over the
// destined revenue chapters of the year and title or U.E.B., each chapter once. The harmonised view
// codes the chapters by their U.E.B. of the harmonised classification.
//
// Covering orders: the orders not annulled issued "a copertura", at their amount net of reductions.

#include "database/engine/Schema.h"
#include "database/expenditure/prints/RevenuePrintSql.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using namespace revenueprints;

// The revenue figures of every chapter that carries a destination of use.
QString DestinedRevenue()
{
    return S("SELECT e.IDCAPITOLO, SUM(%1) AS ACCERTATO, SUM((SELECT COALESCE(SUM(%2), 0) FROM CFDETTACCERTAMENTI zd "
             "WHERE zd.IDACC = e.IDACC)) AS REVERSATO FROM CFACCERTAMENTI e WHERE e.DTAANN IS NULL "
             "AND e.IDCAPITOLO IN (SELECT zu.IDCAPITOLOE FROM CFDESTUSO zu) GROUP BY e.IDCAPITOLO")
        .arg(movementsql::AssessmentAmount(S("e")), movementsql::Collected(S("zd.IDACC"), S("zd.NUMDETTACC")));
}

struct Coding {
    QString title, ueb; // over a revenue chapter ce
    QString expenditureUeb; // over an expenditure chapter cs
};

Coding CodingOf(bool harmonised)
{
    if (harmonised)
        return {S("SUBSTR(ce.UEB118, 1, 1)"), S("ce.UEB118"), S("cs.UEB118")};
    return {S("COALESCE(ce.CODTIT, SUBSTR(ce.UEB, 1, 1))"), S("ce.UEB"), S("cs.UEB")};
}

// The destined revenue chapters with their code (`level`: the title or the U.E.B.) and figures,
// summed by year and code.
QString RevenueTotals(const QString& level, const char* suffix)
{
    return S("SELECT ce.ESER, %1 AS CODICE, COALESCE(SUM(f.ACCERTATO), 0) AS TOTACCERTATO%2, COALESCE(SUM(f.REVERSATO), 0) AS TOTREVERSATO%2 "
             "FROM CFCAPITOLIPEG ce LEFT JOIN (%3) f ON f.IDCAPITOLO = ce.IDCAPITOLO "
             "WHERE ce.IDCAPITOLO IN (SELECT zu.IDCAPITOLOE FROM CFDESTUSO zu) GROUP BY ce.ESER, %1")
        .arg(level, S(suffix), DestinedRevenue());
}

QString DestinationView(bool harmonised, bool byType)
{
    const Coding k = CodingOf(harmonised);
    const QString committed = S("(SELECT COALESCE(SUM(%1), 0) FROM CFIMPEGNI i WHERE i.IDDESTUSO = u.IDDESTUSO AND i.DTAANN IS NULL)")
                                  .arg(movementsql::CommitmentAmount(S("i")));
    const QString ordered = S("(SELECT COALESCE(SUM(%1), 0) FROM CFDETTMANDATI zm JOIN CFMANDATI zo ON zo.IDMAND = zm.IDMAND "
                              "JOIN CFIMPEGNI zi ON zi.IDIMP = zm.IDIMP WHERE zo.DTAANN IS NULL AND zi.DTAANN IS NULL "
                              "AND zi.IDDESTUSO = u.IDDESTUSO)")
                                .arg(movementsql::OrderDetailAmount(S("zm")));
    QString sql = S("SELECT u.IDDESTUSO, ce.ESER AS ESERE, %1 AS CODTITE, %2 AS UEBE, u.IDCAPITOLOE, ce.CAP AS CAPE, ce.ART AS ARTE, ")
                      .arg(k.title, k.ueb) +
        MlAs(S("DESANAGRCAP"), S("ge"), S("DESANAGRCAPE")) + S(", u.IDCAPITOLOS, %1 AS UEBS, cs.CAP AS CAPS, cs.ART AS ARTS, ").arg(k.expenditureUeb) +
        MlAs(S("DESANAGRCAP"), S("gs"), S("DESANAGRCAPS")) +
        S(", COALESCE(f.ACCERTATO, 0) AS ACCERTATO, COALESCE(f.REVERSATO, 0) AS REVERSATO, %1 AS IMPEGNATO, %2 AS MANDATO, "
          "COALESCE(tt.TOTACCERTATOTIT, 0) AS TOTACCERTATOTIT, COALESCE(tt.TOTREVERSATOTIT, 0) AS TOTREVERSATOTIT, "
          "COALESCE(tu.TOTACCERTATOUEB, 0) AS TOTACCERTATOUEB, COALESCE(tu.TOTREVERSATOUEB, 0) AS TOTREVERSATOUEB, "
          "COALESCE(u.IMPDEST, 0) AS IMPDEST")
            .arg(committed, ordered);
    if (byType)
        sql += S(", d.IDTIPODEST, ") + MlAs(S("DESTIPODEST"), S("td")) + S(", u.IDDEST, ") + MlAs(S("DESDEST"), S("d"));
    sql += S(" FROM CFDESTUSO u JOIN CFCAPITOLIPEG ce ON ce.IDCAPITOLO = u.IDCAPITOLOE "
             "LEFT JOIN CFANAGRAFICACAPITOLI ge ON ge.APP = ce.APP AND ge.CAP = ce.CAP AND ge.ART = ce.ART "
             "LEFT JOIN CFCAPITOLIPEG cs ON cs.IDCAPITOLO = u.IDCAPITOLOS "
             "LEFT JOIN CFANAGRAFICACAPITOLI gs ON gs.APP = cs.APP AND gs.CAP = cs.CAP AND gs.ART = cs.ART "
             "LEFT JOIN (%1) f ON f.IDCAPITOLO = u.IDCAPITOLOE "
             "LEFT JOIN (%2) tt ON tt.ESER = ce.ESER AND tt.CODICE = %3 "
             "LEFT JOIN (%4) tu ON tu.ESER = ce.ESER AND tu.CODICE = %5")
               .arg(DestinedRevenue(), RevenueTotals(k.title, "TIT"), k.title, RevenueTotals(k.ueb, "UEB"), k.ueb);
    if (byType)
        sql += S(" LEFT JOIN CFDESTINAZIONI d ON d.IDDEST = u.IDDEST LEFT JOIN CFTIPIDEST td ON td.IDTIPODEST = d.IDTIPODEST");
    return sql;
}

// The orders of `headers` (keyed by `key`, numbered by `number`, dated by `date`, reduced by
// `reductions`) issued to cover provisional items, under their year `yearAs` and amount `amountAs`.
QString CoveringOrders(const QString& headers, const QString& key, const QString& number, const QString& date, const QString& reductions,
                       const QString& yearAs, const QString& amountAs)
{
    return S("SELECT o.%1 AS ID, o.%1, o.ESER AS %2, o.%3, o.%4, ").arg(key, yearAs, number, date) + MlAs(S("OGGETTO"), S("o")) +
        S(", COALESCE(o.NUMCDR, ca.NUMCDR) AS NUMCDR, ") + MlAs(S("DESCDR"), S("cd")) +
        S(", COALESCE(o.CODRESP, ca.CODRESP) AS CODRESP, rs.DESRESP, c.CAP, c.ART, c.UEB, c.CODVOCE, ") + MlAs(S("DESANAGRCAP"), S("g")) +
        S(", COALESCE(o.IMPINI, 0) - (SELECT COALESCE(SUM(COALESCE(zr.IMPDIMCOMP, 0) + COALESCE(zr.IMPDIMRES, 0)), 0) FROM %1 zr "
          "WHERE zr.%2 = o.%2) AS %3 FROM %4 o")
            .arg(reductions, key, amountAs, headers) +
        ChapterJoins(S("o")) + S(" WHERE COALESCE(o.FLACOPERTURA, 'N') = 'S' AND o.DTAANN IS NULL");
}

} // namespace

void DeclareRevenueListPrints(Module& m);
void DeclareAssessmentListPrints(Module& m);

void DeclareRevenuePrintsSchema()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // its views read only tables, which every module has made before any view
        Module& m = DeclareModule(S("revenueprints"), 1);
        DeclareRevenueListPrints(m);
        DeclareAssessmentListPrints(m);
        m.view(S("VWPRNCFDESTUSOUEB"), DestinationView(false, false));
        m.view(S("VWPRNCFDESTUSOUEB118"), DestinationView(true, false));
        m.view(S("VWPRNCFDESTUSOTIPODEST"), DestinationView(false, true));
        m.view(S("VWPRNELREVCOP"), CoveringOrders(S("CFREVERSALI"), S("IDREV"), S("NUMREV"), S("DTAREV"), S("CFSTORNIREV"), S("ESERREV"), S("IMPREV")));
        m.view(S("VWPRNELMANDCOP"),
               CoveringOrders(S("CFMANDATI"), S("IDMAND"), S("NUMMAND"), S("DTAMAND"), S("CFSTORNIMAND"), S("ESERMAND"), S("IMPMAND")));
    });
}

} // namespace corvan::db
