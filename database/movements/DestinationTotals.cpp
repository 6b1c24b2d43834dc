// What the movements record of one destination of use: the amount destined on the chapter, the
// destined part of the assessments of its revenue chapter and of their collection orders, the
// commitments bound to it and their payment orders. Cancelled movements never count.

#include "database/movements/MovementsInternal.h"

#include "database/budget/structure/Figures.h"
#include "database/engine/Function.h"
#include "database/engine/Sql.h"

namespace corvan::db::movements {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

int Totals(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> id = c.integer(S("IDDESTUSO"));
    const auto destination = id ? sql.firstRow(S("SELECT COALESCE(IMPDEST, 0), IDCAPITOLOE FROM CFDESTUSO WHERE IDDESTUSO = ?"), { *id })
                                : std::nullopt;
    if (!destination)
        return c.fail(S("La destinazione d'uso non esiste."));
    const QVariant revenue = destination->at(1);
    // the collection orders count up to the destined part of their assessment
    const auto assessed = sql.firstRow(
        S("SELECT COALESCE(SUM(a.IMPDEST), 0), COALESCE(SUM(CASE WHEN COALESCE(r.TOT, 0) < a.IMPDEST THEN COALESCE(r.TOT, 0) ELSE a.IMPDEST END), 0) "
          "FROM CFACCERTAMENTI a LEFT JOIN (SELECT zr.IDACC, SUM(%1) AS TOT FROM CFREVERSALI zr WHERE zr.DTAANN IS NULL GROUP BY zr.IDACC) r "
          "ON r.IDACC = a.IDACC WHERE a.IDCAPITOLO = ? AND a.DTAANN IS NULL AND a.IMPDEST IS NOT NULL")
            .arg(figures::OrderAmount(figures::Side::Revenue, S("zr"))),
        { revenue });
    // the commitments with every variation, their orders net of reductions
    const QVariant committed = sql.scalar(S("SELECT COALESCE(SUM(%1), 0) FROM CFIMPEGNI i WHERE i.IDDESTUSO = ? AND i.DTAANN IS NULL")
                                              .arg(figures::Committed(figures::Side::Expenditure, S("i"))),
        { *id });
    const QVariant ordered = sql.scalar(S("SELECT COALESCE(SUM(%1), 0) FROM CFMANDATI m JOIN CFIMPEGNI i ON i.IDIMP = m.IDIMP "
                                          "WHERE i.IDDESTUSO = ? AND i.DTAANN IS NULL AND m.DTAANN IS NULL")
                                            .arg(figures::OrderAmount(figures::Side::Expenditure, S("m"))),
        { *id });
    const QVariantList amounts { destination->at(0), assessed->at(0), assessed->at(1), committed, ordered };
    for (int i = 0; i < amounts.size(); ++i)
        c.setOutput(1 + i, Amount::fromCents(amounts.at(i).toLongLong()).toWireText());
    return 1;
}

} // namespace

void DeclareDestinationTotals(Module&)
{
    const std::vector<Param> params { In(S("IDDESTUSO"), ParamType::Integer), Out(S("TOTCAP")), Out(S("TOTACC")), Out(S("TOTREV")),
        Out(S("TOTIMP")), Out(S("TOTMAN")) };
    RegisterFunction(S("PkGestEntrateAcc"), S("fnCFAccertamentiTotVinc"), params, Totals);
    RegisterFunction(S("PkGestSpeseImp"), S("fnCFImpegniTotVinc"), params, Totals);
}

} // namespace corvan::db::movements
