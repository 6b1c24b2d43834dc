// The figures of one commitment that the petty-cash summary shows: what its details hold, what the
// petty-cash vouchers charged on it spent, its variations, the payment orders issued on it and those
// its liquidations still wait for. Annulled movements count for nothing.

#include "database/engine/Function.h"
#include "database/engine/Sql.h"
#include "database/expenditure/MovementSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
Amount Cents(const QVariant& v) { return Amount::fromCents(v.isNull() ? 0 : v.toLongLong()); }

} // namespace

void RegisterCommitmentTotalsFunction()
{
    RegisterFunction(S("pkGestSpeseImp"), S("fnCfImpegniTot"),
        { In(S("IDIMP"), ParamType::Integer), Out(S("TOTIMP")), Out(S("TOTBEC")), Out(S("TOTSTORNI")), Out(S("DISPIMP")),
            Out(S("TOTMANDEM")), Out(S("TOTMANDDAEM")) },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const std::optional<qint64> id = c.integer(S("IDIMP"));
            if (!id)
                return c.fail(S("Impegno non specificato."));
            if (!sql.exists(S("SELECT 1 FROM CFIMPEGNI WHERE IDIMP = ? AND DTAANN IS NULL"), { *id }))
                return c.fail(S("L'impegno %1 non esiste o è annullato.").arg(*id));
            using namespace movementsql;
            const Amount imputed = Cents(sql.scalar(
                S("SELECT COALESCE(SUM(%1), 0) FROM CFDETTIMPEGNI zd WHERE zd.IDIMP = ?").arg(CommitmentDetailAmount(S("zd"))), { *id }));
            const Amount vouchers = Cents(sql.scalar(S("SELECT COALESCE(SUM(d.IMPORTO), 0) FROM ECDETTBECSPESA d "
                                                       "JOIN ECBECSPESA b ON b.IDBECSPESA = d.IDBECSPESA WHERE b.IDIMP = ?"),
                { *id }));
            const Amount variations = Cents(sql.scalar(S("SELECT COALESCE(SUM(CASE WHEN v.FLTIPOVAR = 'D' THEN -s.IMPVAR ELSE s.IMPVAR END), 0) "
                                                         "FROM CFSTORNIIMP s LEFT JOIN CFTIPIVAR v ON v.IDTIPOVAR = s.IDTIPOVAR "
                                                         "WHERE s.IDIMP = ?"),
                { *id }));
            const Amount issued = Cents(sql.scalar(
                S("SELECT COALESCE(SUM(%1), 0) FROM CFDETTIMPEGNI zd WHERE zd.IDIMP = ?")
                    .arg(DrawnByOrders(S("CFDETTMANDATI"), S("CFMANDATI"), S("CFSTORNIMAND"), S("IDMAND"), S("NUMDETTMAND"), S("IDIMP"),
                        S("NUMDETTIMP"), S("zd.IDIMP"), S("zd.NUMDETTIMP"))),
                { *id }));
            // liquidated and not yet ordered
            const Amount toIssue = Cents(sql.scalar(S("SELECT COALESCE(SUM(zl.IMPINI - %1), 0) FROM CFDETTLIQUIDAZIONI zl "
                                                      "JOIN CFLIQUIDAZIONI zh ON zh.IDLIQ = zl.IDLIQ "
                                                      "WHERE zh.DTAANN IS NULL AND zl.IDIMP = ?")
                                                        .arg(Ordered(S("zl.IDLIQ"), S("zl.NUMDETTLIQ"))),
                { *id }));
            c.setOutput(S("TOTIMP"), imputed.toWireText());
            c.setOutput(S("TOTBEC"), vouchers.toWireText());
            c.setOutput(S("TOTSTORNI"), variations.toWireText());
            // the details with their variations, less what vouchers and orders took of them
            c.setOutput(S("DISPIMP"), (imputed - vouchers - issued).toWireText());
            c.setOutput(S("TOTMANDEM"), issued.toWireText());
            c.setOutput(S("TOTMANDDAEM"), toIssue.toWireText());
            return 1;
        });
}

} // namespace corvan::db
