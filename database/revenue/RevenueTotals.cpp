// The figures of the current assessment and of the current collection order that the revenue form and
// the assessment wizard show beside the chapter's: what the movement's details hold, its variations or
// reductions, what is left of its own amount, and what the collection orders took of it or still may.
// Annulled collection orders count for nothing; reductions count against the order that carries them.

#include "database/budget/structure/MovementSql.h"
#include "database/engine/Function.h"
#include "database/engine/Sql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
Amount Cents(const QVariant& v) { return Amount::fromCents(v.isNull() ? 0 : v.toLongLong()); }

int AssessmentTotals(CallContext& c)
{
    using namespace movementsql;
    SqlRunner& sql = c.sql();
    const std::optional<qint64> id = c.integer(S("IDACC"));
    if (!id)
        return c.fail(S("Accertamento non specificato."));
    if (!sql.exists(S("SELECT 1 FROM CFACCERTAMENTI WHERE IDACC = ? AND DTAANN IS NULL"), {*id}))
        return c.fail(S("L'accertamento %1 non esiste o è annullato.").arg(*id));
    const auto row = sql.firstRow(
        S("SELECT e.IMPINI, (SELECT COALESCE(SUM(%1), 0) FROM CFDETTACCERTAMENTI zd WHERE zd.IDACC = e.IDACC), "
          "(SELECT COALESCE(SUM(COALESCE(v.IMPAUMCOMP, 0) + COALESCE(v.IMPAUMRES, 0)), 0) FROM CFVARACC v WHERE v.IDACC = e.IDACC), "
          "(SELECT COALESCE(SUM(COALESCE(v.IMPDIMCOMP, 0) + COALESCE(v.IMPDIMRES, 0)), 0) FROM CFVARACC v WHERE v.IDACC = e.IDACC), "
          "%2, %3, %4, %5, %6 FROM CFACCERTAMENTI e WHERE e.IDACC = ?")
            .arg(AssessmentDetailAmount(S("zd")), AssessmentToCollect(S("e")), AssessmentAmount(S("e")),
                 figures::Ordered(figures::Side::Revenue, S("e")), figures::VouchersToSettle(figures::Side::Revenue, S("e")),
                 figures::FreeForVouchers(figures::Side::Revenue, S("e"))),
        {*id});
    const Amount imputed = Cents(row->at(1)), up = Cents(row->at(2)), down = Cents(row->at(3)), toCollect = Cents(row->at(4)),
                 collected = Cents(row->at(6));
    // the revenue voucher lines collected on it
    const Amount vouchers = Cents(row->at(7));
    c.setOutput(S("TOTACCIMP"), imputed.toWireText());
    c.setOutput(S("TOTBEC"), vouchers.toWireText());
    c.setOutput(S("TOTVARAUM"), up.toWireText());
    c.setOutput(S("TOTVARDIM"), down.toWireText());
    // what is still free for new details and vouchers: the assessment with every variation, its
    // header's too, less what its details hold and the voucher lines still to collect
    c.setOutput(S("DISPACC"), Cents(row->at(8)).toWireText());
    c.setOutput(S("TOTREVEM"), collected.toWireText());
    c.setOutput(S("TOTREVDAEM"), toCollect.toWireText());
    return 1;
}

int CollectionOrderTotals(CallContext& c)
{
    using namespace movementsql;
    SqlRunner& sql = c.sql();
    const std::optional<qint64> id = c.integer(S("IDREV"));
    if (!id)
        return c.fail(S("Reversale non specificata."));
    const auto head = sql.firstRow(S("SELECT IMPINI FROM CFREVERSALI WHERE IDREV = ?"), {*id});
    if (!head)
        return c.fail(S("La reversale %1 non esiste.").arg(*id));
    // what its details collect, net of their reductions
    const auto sums = sql.firstRow(S("SELECT %1, %2 FROM CFREVERSALI o WHERE o.IDREV = ?")
                                       .arg(figures::OrderDetailsNet(figures::Side::Revenue, S("o")),
                                            figures::OrderReductions(figures::Side::Revenue, S("o"))),
                                   {*id});
    const Amount details = Cents(sums->at(0)), reduced = Cents(sums->at(1));
    // the assessment details the order draws on, each once, with their variations and what the orders
    // not annulled left of them
    const auto drawn = sql.firstRow(
        S("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(%1 - %2), 0) FROM (SELECT DISTINCT zk.IDACC, zk.NUMDETTACC FROM CFDETTREVERSALI zk "
          "WHERE zk.IDREV = ? AND zk.IDACC IS NOT NULL) zq JOIN CFDETTACCERTAMENTI za ON za.IDACC = zq.IDACC AND za.NUMDETTACC = zq.NUMDETTACC")
            .arg(AssessmentDetailAmount(S("za")), Collected(S("za.IDACC"), S("za.NUMDETTACC"))),
        {*id});
    c.setOutput(S("TOTREVIMP"), details.toWireText());
    c.setOutput(S("TOTSTORNI"), reduced.toWireText());
    c.setOutput(S("DISPREV"), (Cents(head->at(0)) - details).toWireText());
    c.setOutput(S("TOTACCEM"), Cents(drawn->at(0)).toWireText());
    c.setOutput(S("TOTACCDAEM"), Cents(drawn->at(1)).toWireText());
    return 1;
}

} // namespace

void RegisterRevenueTotalsFunctions()
{
    RegisterFunction(S("pkGestEntrateAcc"), S("fnCFAccertamentiTot"),
                     {In(S("IDACC"), ParamType::Integer), Out(S("TOTACCIMP")), Out(S("TOTBEC")), Out(S("TOTVARAUM")), Out(S("TOTVARDIM")),
                      Out(S("DISPACC")), Out(S("TOTREVEM")), Out(S("TOTREVDAEM"))},
                     AssessmentTotals);
    RegisterFunction(S("pkGestEntrateRev"), S("fnCFReversaliTot"),
                     {In(S("IDREV"), ParamType::Integer), Out(S("TOTREVIMP")), Out(S("TOTSTORNI")), Out(S("DISPREV")), Out(S("TOTACCEM")),
                      Out(S("TOTACCDAEM"))},
                     CollectionOrderTotals);
    // The description of the order's destination of use, empty when it has none (in the first
    // language: the call carries no session).
    RegisterFunction(S("pkGestEntrateRev"), S("fnCFReversaliDesDest"), {In(S("IDREV"), ParamType::Integer), Out(S("DESDEST"))},
                     [](CallContext& c) {
                         const std::optional<qint64> id = c.integer(S("IDREV"));
                         const auto row = id ? c.sql().firstRow(S("SELECT d.DESDEST FROM CFREVERSALI r LEFT JOIN CFDESTINAZIONI d "
                                                                  "ON d.IDDEST = r.IDDEST WHERE r.IDREV = ?"),
                                                                {*id})
                                             : std::nullopt;
                         if (!row)
                             return c.fail(S("La reversale non esiste."));
                         c.setOutput(S("DESDEST"), row->at(0).toString());
                         return 1;
                     });
}

} // namespace corvan::db
