// The rows of the print of the availability of assessments, written for the calling session.
//
// Rules: the assessments of the year on its revenue chapters whose assignment has its centre and
// manager in their ranges and whose chapter number and U.E.B. are in theirs; one row per detail
// (debtor), only the details of the cost centres in that range when one is given (an empty bound
// leaves that side open). Everything is taken as it stood at the end of the reference date (no date:
// as it stands now): assessments and details dated after it, and assessments annulled by then, are
// left out; TOT_ACC is the detail with its variations made by then, TOTRISC what the collection orders
// issued and not annulled by then took of it, net of the reductions made by then, TOTDISP what is
// left. By chapter: STANZINI its initial appropriation, STANZATT the appropriation with its
// variations, DISPADACC what the year's assessments on it leave of that.
//
// The four views name the detail rows and their totals by chapter, by U.E.B. (within the manager of
// the centre, as the print groups them) and by centre.

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/expenditure/MovementSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kRows = QStringLiteral("CFPRNDISPACC");

// An assessment row or detail row `t` that exists at the end of the reference date p.D.
QString Dated(const QString& t, const char* column)
{
    return S("(%1.%2 IS NULL OR %1.%2 <= p.D)").arg(t, S(column));
}

} // namespace

void DeclareAvailabilityPrint(Module& m)
{
    Columns(m.table(kRows), S("*CODSES:i *RIGA:i IDCAPITOLO:i NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 UEB:t20 CODVOCE:t10 CAP:i ART:i "
                              "DESANAGRCAP:t4000 IDACC:i NUMDETTACC:i ESER:i NUMACC:i DATAACC:d OGGETTOTEST:t4000 IMPTESTATA:a "
                              "IDCREDDEB:i DEBITORE:t255 OGGETTODETT:t4000 TOT_ACC:a TOTRISC:a TOTDISP:a STANZINI:a STANZATT:a "
                              "DISPADACC:a"));
}

void RegisterAvailabilityPrint()
{
    using namespace movementsql;
    RegisterFunction(
        S("pkGestStampeEntrate"), S("fnVWDispAccertamenti"),
        {SessionParam(S("CODSES")), In(S("ESER"), ParamType::Integer), In(S("CDRDA"), ParamType::Integer), In(S("CDRA"), ParamType::Integer),
         In(S("RESPDA")), In(S("RESPA")), In(S("CAPDA"), ParamType::Integer), In(S("CAPA"), ParamType::Integer), In(S("UEBDA")), In(S("UEBA")),
         In(S("CDCDA")), In(S("CDCA")), In(S("DTARIF"), ParamType::Date), Out(S("VISTADETT")), Out(S("VISTACAP")), Out(S("VISTAUEB")),
         Out(S("VISTACDR"))},
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            if (c.isNull(S("ESER")))
                return c.fail(S("L'esercizio è obbligatorio."));
            for (const char* p : {"CDRDA", "CDRA", "RESPDA", "RESPA", "CAPDA", "CAPA", "UEBDA", "UEBA"})
                if (c.isNull(S(p)))
                    return c.fail(S("Gli intervalli dei centri, dei responsabili, dei capitoli e delle U.E.B. sono obbligatori."));
            QVariantList values{c.date(S("DTARIF")) ? c.value(S("DTARIF")) : QVariant(S("9999-12-31")), c.value(S("ESER")),
                                c.value(S("CDRDA")), c.value(S("CDRA")), c.text(S("RESPDA")).trimmed(), c.text(S("RESPA")).trimmed(),
                                c.value(S("CAPDA")), c.value(S("CAPA")), c.text(S("UEBDA")).trimmed(), c.text(S("UEBA")).trimmed()};
            QString costCentres;
            for (const auto& [param, op] : {std::pair{"CDCDA", ">="}, std::pair{"CDCA", "<="}})
                if (!c.isNull(S(param))) {
                    costCentres += S(" AND dd.CODCDC %1 ?").arg(S(op));
                    values << c.text(S(param)).trimmed();
                }
            const QString asAt = S("p.D");
            const QString assessed = AssessmentDetailAmount(S("dd"), asAt);
            const QString collected = CollectedOnAssessmentDetailAsAt(S("dd"), asAt);
            const QString appropriation = S("(COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0))");
            // what the year's assessments standing at the date take of the chapter
            const QString onChapter = S("(SELECT COALESCE(SUM(%1), 0) FROM CFACCERTAMENTI ze WHERE ze.IDCAPITOLO = c.IDCAPITOLO AND %2 "
                                        "AND (ze.DTAANN IS NULL OR ze.DTAANN > p.D))")
                                          .arg(AssessmentAmount(S("ze"), asAt), Dated(S("ze"), "DTAACC"));
            const QString select =
                S("SELECT c.IDCAPITOLO AS IDCAPITOLO, a.NUMCDR AS NUMCDR, ") + MlAs(S("DESCDR"), S("cd")) +
                S(", a.CODRESP AS CODRESP, r.DESRESP AS DESRESP, c.UEB AS UEB, c.CODVOCE AS CODVOCE, c.CAP AS CAP, c.ART AS ART, ") +
                MlAs(S("DESANAGRCAP"), S("g")) + S(", e.IDACC AS IDACC, dd.NUMDETTACC AS NUMDETTACC, e.ESER AS ESER, e.NUMACC AS NUMACC, "
                                                   "e.DTAACC AS DATAACC, ") +
                MlAs(S("OGGETTO"), S("e"), S("OGGETTOTEST")) + S(", ") + AssessmentAmount(S("e"), asAt) +
                S(" AS IMPTESTATA, dd.IDCREDDEB AS IDCREDDEB, cr.DENOMINAZIONE AS DEBITORE, ") + MlAs(S("OGGETTO"), S("dd"), S("OGGETTODETT")) +
                S(", ") + assessed + S(" AS TOT_ACC, ") + collected + S(" AS TOTRISC, ") + assessed + S(" - ") + collected +
                S(" AS TOTDISP, COALESCE(c.STANZINI, 0) AS STANZINI, ") + appropriation + S(" AS STANZATT, ") + appropriation + S(" - ") +
                onChapter + S(" AS DISPADACC") +
                S(" FROM (SELECT CAST(? AS VARCHAR(10)) AS D) p CROSS JOIN CFCAPITOLIPEG c "
                  "JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                  "LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = a.NUMCDR LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP "
                  "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                  "JOIN CFACCERTAMENTI e ON e.IDCAPITOLO = c.IDCAPITOLO AND e.ESER = c.ESER "
                  "JOIN CFDETTACCERTAMENTI dd ON dd.IDACC = e.IDACC "
                  "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = dd.IDCREDDEB "
                  "WHERE c.APP = 'E' AND c.ESER = ? AND a.NUMCDR BETWEEN ? AND ? AND a.CODRESP BETWEEN ? AND ? "
                  "AND c.CAP BETWEEN ? AND ? AND c.UEB BETWEEN ? AND ? AND ") +
                Dated(S("e"), "DTAACC") + S(" AND (e.DTAANN IS NULL OR e.DTAANN > p.D) AND ") + Dated(S("dd"), "DTAMOV") + costCentres;
            sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kRows), {c.sessionCode()});
            c.registerWorkTable(kRows);
            sql.exec(S("INSERT INTO %1 (CODSES, RIGA, IDCAPITOLO, NUMCDR, DESCDR, CODRESP, DESRESP, UEB, CODVOCE, CAP, ART, DESANAGRCAP, "
                       "IDACC, NUMDETTACC, ESER, NUMACC, DATAACC, OGGETTOTEST, IMPTESTATA, IDCREDDEB, DEBITORE, OGGETTODETT, TOT_ACC, "
                       "TOTRISC, TOTDISP, STANZINI, STANZATT, DISPADACC) "
                       "SELECT %2, ROW_NUMBER() OVER (ORDER BY q.NUMCDR, q.CODRESP, q.UEB, q.CODVOCE, q.CAP, q.ART, q.NUMACC, q.NUMDETTACC), q.* "
                       "FROM (%3) q")
                         .arg(kRows)
                         .arg(c.sessionCode())
                         .arg(select),
                     values);
            const QString own = S(" FROM %1 WHERE CODSES = :CODSESSIONE").arg(kRows);
            const QString sums = S("SUM(TOT_ACC) AS TOTACC, SUM(TOTRISC) AS TOTRISC, SUM(TOTDISP) AS TOTDISP");
            c.setOutput(S("VISTADETT"), c.createSessionView(S("VWPRNDISPACC"), S("SELECT *") + own));
            // a chapter's figures repeat on each of its rows
            c.setOutput(S("VISTACAP"),
                        c.createSessionView(S("VWPRNDISPACCCAP"), S("SELECT NUMCDR, CODRESP, UEB, CODVOCE, CAP, ART, IDCAPITOLO, ") + sums +
                                                                      S(", MAX(STANZINI) AS STANZINI, MAX(STANZATT) AS STANZATT, "
                                                                        "MAX(DISPADACC) AS DISPADACC") +
                                                                      own + S(" GROUP BY NUMCDR, CODRESP, UEB, CODVOCE, CAP, ART, IDCAPITOLO")));
            c.setOutput(S("VISTAUEB"),
                        c.createSessionView(S("VWPRNDISPACCUEB"), S("SELECT NUMCDR, CODRESP, UEB, CODVOCE, ") + sums + own +
                                                                      S(" GROUP BY NUMCDR, CODRESP, UEB, CODVOCE")));
            c.setOutput(S("VISTACDR"), c.createSessionView(S("VWPRNDISPACCCDR"), S("SELECT NUMCDR, ") + sums + own + S(" GROUP BY NUMCDR")));
            return 1;
        });
}

} // namespace corvan::db
