// The rows of the print of the availability of commitments, written for the calling session.
//
// Rules: the commitments of the year on its expenditure chapters whose assignment has its centre and
// manager in their ranges, whose chapter and article lie between the two bounds (taken together) and
// whose U.E.B. is in its range; one row per detail (creditor), a commitment without details giving one
// row without a detail number; with a cost-centre range (either bound may be left open) only the
// details of those centres. Everything stands as at the end of the reference date (none: as it stands
// now): commitments and details dated after it, and commitments cancelled by then, are left out;
// TOT_TESTIMP is the commitment's committed figure then, TOT_IMP the detail's, TOTMANDATI what the
// orders took of the detail by then, TOTDISPMAND what is still to order. Every chapter of the rows has
// one row of its own figures as they stand: its committed and ordered figures, what is still to order,
// its appropriation (initial, with variations, the variations) and what is available; the totals by
// U.E.B. (within the manager) and by centre add up their chapters.

#include "database/expenditure/prints/CommitmentAvailability.h"

#include "database/budget/structure/Figures.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/expenditure/ChapterPosition.h"
#include "database/expenditure/MovementSql.h"
#include "database/revenue/RevenuePrintSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kRows = QStringLiteral("CFPRNDISPIMP");
const QString kChapters = QStringLiteral("CFPRNDISPIMPCAP");
constexpr figures::Side kSide = figures::Side::Expenditure;

int Prepare(CallContext& c)
{
    using namespace movementsql;
    SqlRunner& sql = c.sql();
    if (c.isNull(S("ESER")))
        return c.fail(S("L'esercizio è obbligatorio."));
    for (const char* p : {"CDRDA", "CDRA", "RESPDA", "RESPA", "CAPDA", "CAPA", "ARTDA", "ARTA", "UEBDA", "UEBA"})
        if (c.isNull(S(p)))
            return c.fail(S("Gli intervalli dei centri, dei responsabili, dei capitoli e delle U.E.B. sono obbligatori."));
    revenueprints::Conditions w;
    w.add(S("c.ESER = ?"), {c.value(S("ESER"))});
    w.add(S("a.NUMCDR BETWEEN ? AND ?"), {c.value(S("CDRDA")), c.value(S("CDRA"))});
    w.add(S("a.CODRESP BETWEEN ? AND ?"), {c.text(S("RESPDA")).trimmed(), c.text(S("RESPA")).trimmed()});
    w.chapterBound(S("c"), c.value(S("CAPDA")), c.value(S("ARTDA")), true);
    w.chapterBound(S("c"), c.value(S("CAPA")), c.value(S("ARTA")), false);
    w.add(S("c.UEB BETWEEN ? AND ?"), {c.text(S("UEBDA")).trimmed(), c.text(S("UEBA")).trimmed()});
    w.ifSet(c.value(S("CDCDA")), S("d.CODCDC >= ?"));
    w.ifSet(c.value(S("CDCA")), S("d.CODCDC <= ?"));
    const QString asAt = S("p.D");
    const QString detail = S("CASE WHEN d.NUMDETTIMP IS NULL THEN 0 ELSE %1 END");
    const QString committed = detail.arg(figures::DetailCommitted(kSide, S("d"), asAt));
    const QString ordered = detail.arg(figures::OrderedAsAt(kSide, S("d"), asAt, true));
    const QString select =
        S("SELECT c.IDCAPITOLO, a.NUMCDR, ") + MlJoinSql(S("DESCDR"), S("cd")) + S(", a.CODRESP, r.DESRESP, c.UEB, c.CODVOCE, c.CAP, c.ART, ") +
        MlJoinSql(S("DESANAGRCAP"), S("g")) + S(", i.IDIMP, d.NUMDETTIMP, i.ESER, i.NUMIMP, i.DTAIMP, ") + MlJoinSql(S("OGGETTO"), S("i")) +
        S(", ") + figures::Committed(kSide, S("i"), asAt) + S(", d.IDCREDDEB, cr.DENOMINAZIONE, d.CODCDC, ") + MlJoinSql(S("OGGETTO"), S("d")) +
        S(", ") + committed + S(", ") + ordered +
        S(" FROM (SELECT CAST(? AS VARCHAR(10)) AS D) p CROSS JOIN CFCAPITOLIPEG c "
          "JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
          "LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = a.NUMCDR LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
          "JOIN CFIMPEGNI i ON i.IDCAPITOLO = c.IDCAPITOLO AND i.ESER = c.ESER "
          "LEFT JOIN CFDETTIMPEGNI d ON d.IDIMP = i.IDIMP AND COALESCE(d.DTAMOV, '') <= p.D "
          "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
          "WHERE c.APP = 'S' AND COALESCE(i.DTAIMP, '') <= p.D AND (i.DTAANN IS NULL OR i.DTAANN > p.D)") +
        w.sql;
    QVariantList values{c.date(S("DTARIF")) ? c.value(S("DTARIF")) : QVariant(S("9999-12-31"))};
    values << w.values;
    revenueprints::StartRows(c, kRows);
    sql.exec(S("INSERT INTO %1 (CODSES, RIGA, IDCAPITOLO, NUMCDR, DESCDR, CODRESP, DESRESP, UEB, CODVOCE, CAP, ART, DESANAGRCAP, IDIMP, "
               "NUMDETTIMP, ESER, NUMIMP, DATAIMP, OGGETTOTEST, TOT_TESTIMP, IDCREDDEB, CREDITORE, CODCDC, OGGETTODETT, TOT_IMP, TOTMANDATI) "
               "SELECT %2, ROW_NUMBER() OVER (), q.* FROM (%3) q")
                 .arg(kRows)
                 .arg(c.sessionCode())
                 .arg(select),
             values);

    // each chapter of the rows once, with its figures
    const QString chapter = S("c.IDCAPITOLO");
    const QString chapterCommitted = S("COALESCE((%1), 0)").arg(ChapterTotalSql(ChapterTotal::Commitments, chapter));
    const QString chapterOrdered = S("COALESCE((%1), 0)").arg(ChapterTotalSql(ChapterTotal::PaymentOrders, chapter));
    revenueprints::StartRows(c, kChapters);
    sql.exec(S("INSERT INTO %1 (CODSES, IDCAPITOLO, NUMCDR, CODRESP, UEB, CODVOCE, CAP, ART, TOT_IMP, TOTMANDATI, STANZINI, STANZATT, VARAUM, "
               "VARDIM, DISPADIMP) SELECT %2, c.IDCAPITOLO, k.NUMCDR, k.CODRESP, c.UEB, c.CODVOCE, c.CAP, c.ART, %3, %4, COALESCE(c.STANZINI, 0), "
               "%5, COALESCE(c.VARAUM, 0), COALESCE(c.VARDIM, 0), %6 FROM CFCAPITOLIPEG c JOIN "
               "(SELECT IDCAPITOLO, MIN(NUMCDR) AS NUMCDR, MIN(CODRESP) AS CODRESP FROM %7 WHERE CODSES = ? GROUP BY IDCAPITOLO) k "
               "ON k.IDCAPITOLO = c.IDCAPITOLO")
                 .arg(kChapters)
                 .arg(c.sessionCode())
                 .arg(chapterCommitted, chapterOrdered, figures::Appropriation(S("c")), figures::Available(kSide, S("c")), kRows),
             {c.sessionCode()});
    // what is still to order: committed less ordered, once each row and each chapter
    for (const QString& table : {kRows, kChapters})
        sql.exec(S("UPDATE %1 SET TOTDISPMAND = TOT_IMP - TOTMANDATI WHERE CODSES = ?").arg(table), {c.sessionCode()});

    const QString own = S(" FROM %1 WHERE CODSES = :CODSESSIONE");
    const QString sums = S("CAST(SUM(TOT_IMP) AS BIGINT) AS TOT_IMP, CAST(SUM(TOTMANDATI) AS BIGINT) AS TOTMANDATI, "
                           "CAST(SUM(TOTDISPMAND) AS BIGINT) AS TOTDISPMAND");
    c.setOutput(S("VISTATEST"), c.createSessionView(S("VWPRNDISPIMP"), S("SELECT *") + own.arg(kRows)));
    c.setOutput(S("VISTACAP"), c.createSessionView(S("VWPRNDISPIMPCAP"), S("SELECT *") + own.arg(kChapters)));
    c.setOutput(S("VISTAUEB"), c.createSessionView(S("VWPRNDISPIMPUEB"), S("SELECT NUMCDR, CODRESP, UEB, CODVOCE, ") + sums + own.arg(kChapters) +
                                                                        S(" GROUP BY NUMCDR, CODRESP, UEB, CODVOCE")));
    c.setOutput(S("VISTACDR"),
                c.createSessionView(S("VWPRNDISPIMPCDR"), S("SELECT NUMCDR, ") + sums + own.arg(kChapters) + S(" GROUP BY NUMCDR")));
    return 1;
}

} // namespace

void DeclareCommitmentAvailability(Module& m)
{
    Columns(m.table(kRows), S("*CODSES:i *RIGA:i IDCAPITOLO:i NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 UEB:t20 CODVOCE:t10 CAP:i ART:i "
                              "DESANAGRCAP:t4000 IDIMP:i NUMDETTIMP:i ESER:i NUMIMP:i DATAIMP:d OGGETTOTEST:t4000 TOT_TESTIMP:a "
                              "IDCREDDEB:i CREDITORE:t255 CODCDC:t4 OGGETTODETT:t4000 TOT_IMP:a TOTMANDATI:a TOTDISPMAND:a"));
    Columns(m.table(kChapters), S("*CODSES:i *IDCAPITOLO:i NUMCDR:i CODRESP:t4 UEB:t20 CODVOCE:t10 CAP:i ART:i TOT_IMP:a TOTMANDATI:a "
                                  "TOTDISPMAND:a STANZINI:a STANZATT:a VARAUM:a VARDIM:a DISPADIMP:a"));
}

void RegisterCommitmentAvailability()
{
    RegisterFunction(S("pkGestStampeSpese"), S("fnVWDispImpegni"),
                     {SessionParam(S("CODSES")), In(S("ESER"), ParamType::Integer), In(S("CDRDA"), ParamType::Integer),
                      In(S("CDRA"), ParamType::Integer), In(S("RESPDA")), In(S("RESPA")), In(S("CAPDA"), ParamType::Integer),
                      In(S("CAPA"), ParamType::Integer), In(S("ARTDA"), ParamType::Integer), In(S("ARTA"), ParamType::Integer), In(S("UEBDA")),
                      In(S("UEBA")), In(S("CDCDA")), In(S("CDCA")), In(S("DTARIF"), ParamType::Date), Out(S("VISTATEST")), Out(S("VISTACAP")),
                      Out(S("VISTAUEB")), Out(S("VISTACDR"))},
                     Prepare);
}

} // namespace corvan::db
