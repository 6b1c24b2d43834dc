// The totals of the current liquidation and of the current payment order that the expenditure form
// shows beside the chapter's: what the movement's details hold, what is left of the movement's own
// amount, and what the next stage took of it or still waits for. Annulled payment orders count for
// nothing; reductions count against the order that carries them.

#include "database/budget/structure/MovementSql.h"
#include "database/engine/Function.h"
#include "database/engine/Sql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
// Amounts are stored as whole cents; a null column counts as zero.
Amount Cents(const QVariant& v) { return Amount::fromCents(v.isNull() ? 0 : v.toLongLong()); }

// Returns the id of an existing movement. The table and key names are spliced into the SQL text,
// so callers pass fixed names, and only the id is bound. Dereferencing `id` further down depends
// on `refuse` not returning.
qint64 RequireMovement(CallContext& c, const QString& key, const QString& table, const QString& what)
{
    const std::optional<qint64> id = c.integer(key);
    if (!id)
        c.refuse(S("%1 non specificato.").arg(what));
    // This check is what lets the callers read `row->at(...)` and `sums->at(...)` without testing
    // for a missing row.
    if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, key), {*id}))
        c.refuse(S("%1 %2 non esiste.").arg(what).arg(*id));
    return *id;
}

} // namespace

void RegisterMovementTotalsFunctions()
{
    using namespace movementsql;
    // The detail print of a liquidation calls this function and reads the outputs by position
    // after IDLIQ, so their order must stay that of the print's figures list.
    RegisterFunction(S("pkGestSpeseLiq"), S("fnCfLiquidazioniTot"),
                     {In(S("IDLIQ"), ParamType::Integer), Out(S("TOTLIQIMP")), Out(S("DISPLIQ")), Out(S("TOTMANDEM")), Out(S("TOTMANDDAEM"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const qint64 id = RequireMovement(c, S("IDLIQ"), S("CFLIQUIDAZIONI"), S("Liquidazione"));
                         // The details are summed in a subquery rather than a join, so a
                         // liquidation without details still gives its row, with a sum of zero.
                         const auto row = sql.firstRow(S("SELECT l.IMPINI, (SELECT COALESCE(SUM(zq.IMPINI), 0) FROM CFDETTLIQUIDAZIONI zq "
                                                         "WHERE zq.IDLIQ = l.IDLIQ), %1 FROM CFLIQUIDAZIONI l WHERE l.IDLIQ = ?")
                                                           .arg(LiquidationToOrder(S("l"))),
                                                       {id});
                         // With a head of 1000.00, details of 800.00 and 300.00 still to order,
                         // DISPLIQ is 200.00, TOTMANDEM 500.00 and TOTMANDDAEM 300.00. Nothing is
                         // clamped: details above the head make DISPLIQ negative.
                         const Amount head = Cents(row->at(0)), details = Cents(row->at(1)), toOrder = Cents(row->at(2));
                         c.setOutput(S("TOTLIQIMP"), details.toWireText());
                         c.setOutput(S("DISPLIQ"), (head - details).toWireText());
                         c.setOutput(S("TOTMANDEM"), (details - toOrder).toWireText());
                         c.setOutput(S("TOTMANDDAEM"), toOrder.toWireText());
                         return 1;
                     });

    // The liquidation details an order draws on, each once.
    const QString drawnOn = S("(SELECT DISTINCT zd.IDLIQ, zd.NUMDETTLIQ FROM CFDETTMANDATI zd WHERE zd.IDMAND = ? AND zd.IDLIQ IS NOT NULL) zk "
                              "JOIN CFDETTLIQUIDAZIONI zq ON zq.IDLIQ = zk.IDLIQ AND zq.NUMDETTLIQ = zk.NUMDETTLIQ");
    RegisterFunction(S("pkGestSpeseMand"), S("fnCfMandatiTot"),
                     {In(S("IDMAND"), ParamType::Integer), Out(S("TOTMANDIMP")), Out(S("TOTSTORNI")), Out(S("DISPMAND")), Out(S("TOTLIQEM")),
                      Out(S("TOTMANDDAEM"))},
                     [drawnOn](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const qint64 id = RequireMovement(c, S("IDMAND"), S("CFMANDATI"), S("Mandato"));
                         const Amount head = Cents(sql.scalar(S("SELECT IMPINI FROM CFMANDATI WHERE IDMAND = ?"), {id}));
                         using figures::Side;
                         // Both fragments are written against the alias `o`, which must stay the
                         // name of CFMANDATI here.
                         const auto sums = sql.firstRow(S("SELECT %1, %2 FROM CFMANDATI o WHERE o.IDMAND = ?")
                                                            .arg(figures::OrderDetailsNet(Side::Expenditure, S("o")),
                                                                 figures::OrderReductions(Side::Expenditure, S("o"))),
                                                        {id});
                         const Amount details = Cents(sums->at(0)), reduced = Cents(sums->at(1));
                         // Takes the full amount of each liquidation detail, not the part this
                         // order draws. Two order lines on one detail of 500.00 add 500.00 once,
                         // thanks to the DISTINCT; if `Ordered` gives 300.00 for it, 200.00 is
                         // still to order. Without GROUP BY the sums always give one row, zero
                         // when the order draws on no liquidation.
                         const auto liq = sql.firstRow(S("SELECT COALESCE(SUM(zq.IMPINI), 0), COALESCE(SUM(zq.IMPINI - %1), 0) FROM ")
                                                           .arg(Ordered(S("zq.IDLIQ"), S("zq.NUMDETTLIQ"))) +
                                                           drawnOn,
                                                       {id});
                         c.setOutput(S("TOTMANDIMP"), details.toWireText());
                         c.setOutput(S("TOTSTORNI"), reduced.toWireText());
                         // Only the details' sum is taken from the head; the reductions are
                         // reported in TOTSTORNI and not subtracted again here.
                         c.setOutput(S("DISPMAND"), (head - details).toWireText());
                         c.setOutput(S("TOTLIQEM"), Cents(liq->at(0)).toWireText());
                         c.setOutput(S("TOTMANDDAEM"), Cents(liq->at(1)).toWireText());
                         return 1;
                     });
}

} // namespace corvan::db
