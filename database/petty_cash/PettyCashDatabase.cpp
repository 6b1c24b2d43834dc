#include "database/petty_cash/PettyCashDatabase.h"

#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/ColumnList.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/expenditure/MovementSql.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

Amount Cents(const QVariant& v) { return Amount::fromCents(v.toLongLong()); }

void Declare(Module& m)
{
    // the reasons a voucher line of each side carries
    Columns(m.table(S("ECCAUSALI")), S("*APP:t1 *CODCAUSALE:i DESCAUSALE:m255"))
        .values(S("APP"), { S("S"), S("E") })
        .lockStamp(S("CODSES"));
    // A draw ("S") funds boxes from a payment order line, a deposit ("E") pays money back through a
    // collection order line; without an order the amount is typed.
    Columns(m.table(S("ECPRELMAND")),
        S("*IDPRELMAND:i APP:t1 IDMAND:i NUMDETTMAND:i IDREV:i NUMDETTREV:i DTAPREL:d IMPPREL:a"))
        .values(S("APP"), { S("S"), S("E") })
        .lockStamp(S("CODSES"));
    // the share of a draw or deposit that goes to one spending box in one year
    Columns(m.table(S("ECPRELMANDCAS")), S("*IDPRELMAND:i *IDCASSA:i ESER:i IMPASS:a"))
        .references(S("IDPRELMAND"), S("ECPRELMAND"))
        .index({ S("IDCASSA"), S("ESER") });
    // the payment order line that refunded a voucher line to its box
    Columns(m.table(S("ECDETTBECSPESAMAND")), S("*IDBECSPESA:i *NUMDETTBEC:i IDMAND:i NUMDETTMAND:i"))
        .index({ S("IDMAND") });

    // The commitments a voucher may be charged on: those not annulled, with what their details and
    // the vouchers already charged on them leave of them.
    m.view(S("VWFRMCFIMPDISP"),
        S("SELECT i.ID, i.IDIMP, i.ESER, i.NUMIMP, i.DTAIMP, i.IDATTO, i.NUMATTO, i.DTAATTO, i.DESESTESA, i.OGGETTO, i.NUMCDR, "
          "i.CODRESP, i.CODCDR, i.IDCAPITOLO, i.CAP, i.ART, i.CODGESTIMP AS CODGEST, i.IMPINI, i.IMPINI - "
          "(SELECT COALESCE(SUM(%1), 0) FROM CFDETTIMPEGNI zd WHERE zd.IDIMP = i.IDIMP) - "
          "(SELECT COALESCE(SUM(bd.IMPORTO), 0) FROM ECDETTBECSPESA bd JOIN ECBECSPESA bb ON bb.IDBECSPESA = bd.IDBECSPESA "
          "WHERE bb.IDIMP = i.IDIMP) AS DISPONIB, i.TMSLOCK FROM VWFRMCFIMP i WHERE i.DTAANN IS NULL")
            .arg(movementsql::CommitmentDetailAmount(S("zd"))));
    // The expense vouchers charged on a commitment, each with the total of its lines; a voucher is
    // accounted for once a statement holds it.
    m.view(S("VWFRMECBECSIMP"),
        S("SELECT b.IDBECSPESA AS ID, b.IDBECSPESA, b.IDCASSA, b.ESER, b.NUMERO, b.DTABEC, ") + MlAs(S("OGGETTO"), S("b")) +
            S(", (SELECT COALESCE(SUM(d.IMPORTO), 0) FROM ECDETTBECSPESA d WHERE d.IDBECSPESA = b.IDBECSPESA) AS IMPORTO, b.IDIMP, "
              "CASE WHEN b.NUMREND IS NULL THEN 'N' ELSE 'S' END AS FLREIND FROM ECBECSPESA b WHERE b.IDIMP IS NOT NULL"));
}

void RegisterFunctions()
{
    RegisterFunction(S("pkGestCassaEcon"), S("fnCastECCasseS"),
        { In(S("IDCASSA"), ParamType::Integer), In(S("ESER"), ParamType::Integer), SessionParam(), Out(S("TOTCASSA")),
            Out(S("BUONIREINT")), Out(S("BUONINONREINT")), Out(S("DISPCASSA")) },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const std::optional<qint64> box = c.integer(S("IDCASSA"));
            const std::optional<qint64> year = c.integer(S("ESER"));
            if (!box || !year)
                return c.fail(S("Cassa ed esercizio sono obbligatori."));
            if (!sql.exists(S("SELECT 1 FROM ECCASSE WHERE IDCASSA = ?"), { *box }))
                return c.fail(S("La cassa %1 non esiste.").arg(*box));
            // draws less deposits
            const Amount total = Cents(sql.scalar(S("SELECT COALESCE(SUM(CASE WHEN m.APP = 'E' THEN -c.IMPASS ELSE c.IMPASS END), 0) "
                                                    "FROM ECPRELMANDCAS c JOIN ECPRELMAND m ON m.IDPRELMAND = c.IDPRELMAND "
                                                    "WHERE c.IDCASSA = ? AND c.ESER = ?"),
                { *box, *year }));
            // a voucher line is refunded once an order not annulled settled it
            const auto vouchers = sql.firstRow(
                S("SELECT COALESCE(SUM(CASE WHEN r.IDMAND IS NULL THEN 0 ELSE d.IMPORTO END), 0), "
                  "COALESCE(SUM(CASE WHEN r.IDMAND IS NULL THEN d.IMPORTO ELSE 0 END), 0) "
                  "FROM ECDETTBECSPESA d JOIN ECBECSPESA b ON b.IDBECSPESA = d.IDBECSPESA "
                  "LEFT JOIN (SELECT x.IDBECSPESA, x.NUMDETTBEC, MIN(x.IDMAND) AS IDMAND FROM ECDETTBECSPESAMAND x "
                  "JOIN CFMANDATI o ON o.IDMAND = x.IDMAND WHERE o.DTAANN IS NULL GROUP BY x.IDBECSPESA, x.NUMDETTBEC) r "
                  "ON r.IDBECSPESA = d.IDBECSPESA AND r.NUMDETTBEC = d.NUMDETTBEC "
                  "WHERE b.IDCASSA = ? AND b.ESER = ?"),
                { *box, *year });
            const Amount refunded = Cents(vouchers->at(0)), open = Cents(vouchers->at(1));
            c.setOutput(S("TOTCASSA"), total.toWireText());
            c.setOutput(S("BUONIREINT"), refunded.toWireText());
            c.setOutput(S("BUONINONREINT"), open.toWireText());
            // what the box paid out and was not yet given back
            c.setOutput(S("DISPCASSA"), (total - open).toWireText());
            return 1;
        });
}

} // namespace

void RegisterPettyCashDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCreditorsDatabase();
        // the commitments that vouchers are charged on
        RegisterExpenditureDatabase();
        Module& m = DeclareModule(S("petty_cash"), 1);
        Declare(m);
        RegisterFunctions();
    });
}

} // namespace corvan::db
