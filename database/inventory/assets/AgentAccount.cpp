// The view of the accounting agent's account of the titles, participations, bonds and rights held:
// quantity and value of each at 1 January and at 31 December of a year, for the session that prints it.
//
// A holding's quantity and unit value at a date are those of its detail row whose period covers the
// date; without one, the original quantity and unit amount while the title stood in the inventory
// (came in on or before the date, not ceased by then), and nothing otherwise.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::inventory {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The quantity (`value` false) or the value in cents of title `t` at the ISO date.
QString HeldAt(const QString& date, bool value)
{
    const QString detail = S("FROM PITITPARTOBBDETT d WHERE d.IDTITPARTOBB = t.IDTITPARTOBB AND d.DTAINI <= '%1' AND d.DTAFIN >= '%1'").arg(date);
    const QString standing = S("(t.DTAPROVEN IS NULL OR t.DTAPROVEN <= '%1') AND (t.DTACESSAZ IS NULL OR t.DTACESSAZ > '%1')").arg(date);
    const QString own = value ? S("t.QTAORI * t.IMPORIUNIT") : S("t.QTAORI");
    return S("CAST(CASE WHEN EXISTS (SELECT 1 %1) THEN (SELECT MAX(%2) %1) WHEN %3 THEN %4 ELSE 0 END AS BIGINT)")
        .arg(detail, value ? S("d.QUANTITA * d.IMPNOMUNIT") : S("d.QUANTITA"), standing, own);
}

} // namespace

void DeclareAgentAccount()
{
    RegisterFunction(S("pkInventStampe"), S("fnVwPRNGestAgenCont"),
        { In(S("ESER"), ParamType::Integer), In(S("IDTIPOBENE"), ParamType::Integer), In(S("PROGINI"), ParamType::Integer),
            In(S("PROGFIN"), ParamType::Integer), SessionParam(), Out(S("NOMEVISTA")) },
        [](CallContext& c) {
            const std::optional<qint64> year = c.integer(S("ESER"));
            if (!year || *year < 1900 || *year > 9999)
                return c.fail(S("Dati obbligatori non inseriti o errati"));
            const QString first = S("%1-01-01").arg(*year), last = S("%1-12-31").arg(*year);
            QString where = S("t.PROGRINVENT IS NOT NULL AND t.CODSTATO <> 'P' AND (t.DTAPROVEN IS NULL OR t.DTAPROVEN <= '%1') "
                              "AND (t.DTACESSAZ IS NULL OR t.DTACESSAZ >= '%2')")
                                .arg(last, first);
            if (const std::optional<qint64> kind = c.integer(S("IDTIPOBENE")))
                where += S(" AND t.IDTIPOBENE = %1").arg(*kind);
            if (const std::optional<qint64> from = c.integer(S("PROGINI")))
                where += S(" AND t.PROGRINVENT >= %1").arg(*from);
            if (const std::optional<qint64> to = c.integer(S("PROGFIN")))
                where += S(" AND t.PROGRINVENT <= %1").arg(*to);
            const QString select = S("SELECT t.PROGRINVENT, t.IDTITPARTOBB, %1 AS ESER, %2 AS DESBENE, t.DESCRIZIONE AS DESBENE__0, "
                                     "t.DESCRIZIONE__1 AS DESBENE__1, %3 AS NOTE, t.NOTE AS NOTE__0, t.NOTE__1 AS NOTE__1, %4 AS QUANT01GEN, "
                                     "%5 AS VAL01GEN, %6 AS QUANT31DIC, %7 AS VAL31DIC FROM PITITPARTOBB t WHERE %8")
                                       .arg(*year)
                                       .arg(MlJoinSql(S("DESCRIZIONE"), S("t")), MlJoinSql(S("NOTE"), S("t")), HeldAt(first, false),
                                           HeldAt(first, true), HeldAt(last, false), HeldAt(last, true), where);
            c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNGESTAGENCONT"), select));
            return 1;
        });
}

} // namespace corvan::db::inventory
