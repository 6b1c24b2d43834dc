// The statements of the vouchers (packages pkEconomatoSpese, pkEconomatoEntrate), one implementation
// for both sides. A statement is the number NUMREND on the vouchers of one side, year and box. It is
// prepared under a lock of the side and year: the session marks the vouchers chosen, the numbering
// gives the marked ones the next number of the side and year, the release drops the marks left. A
// statement is cancelled only while no line of its vouchers has an order.

#include "database/budget/structure/ActTables.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashInternal.h"

namespace corvan::db::pettycash {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The preparation lock of a side and year: a key of the voucher table no voucher has.
QString PreparationKey(qint64 year) { return LockKey({ S("REND"), year }); }

qint64 RequireYear(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year <= 0)
        c.refuse(S("Indicare l'esercizio del rendiconto."));
    return *year;
}

void RequirePreparationLock(CallContext& c, const VoucherSide& side, qint64 year)
{
    const auto lock = FindLock(c.sql(), side.head(), PreparationKey(year));
    if (!lock || lock->session != c.sessionCode())
        c.refuse(S("La preparazione del rendiconto dell'esercizio %1 non è bloccata da questa sessione.").arg(year));
}

// The session's preparation locks of the side, by their keys.
QStringList PreparationLocks(CallContext& c, const VoucherSide& side)
{
    QStringList keys;
    for (const QVariantList& r : c.sql()
                                     .ask(S("SELECT CHIAVE FROM CFLOCKS WHERE TABELLA = ? AND CODSESSIONE = ? AND CHIAVE LIKE ?"),
                                         { side.head(), c.sessionCode(), LockKey({ S("REND"), QString() }) + S("%") })
                                     .rows())
        keys << r.at(0).toString();
    return keys;
}

// A line of the statement `n` of `year` that an order already settles.
bool Settled(SqlRunner& sql, const VoucherSide& side, qint64 year, const QVariant& n)
{
    return sql.exists(S("SELECT 1 FROM %1 b JOIN VWFRMEC%2 d ON d.%3 = b.%3 WHERE b.ESER = ? AND b.NUMREND = ? AND d.%4 IS NOT NULL")
                          .arg(side.head(), side.lines().mid(2), side.key(), side.expense ? S("DTAMAND") : S("DTAREV")),
        { year, n });
}

void RegisterSide(const VoucherSide& side)
{
    const Param year = In(S("ESER"), ParamType::Integer);
    RegisterFunction(side.package, S("fnECPredRendRLkDph"), { year, SessionParam() }, [&side](CallContext& c) {
        TakeLock(c.sql(), side.head(), PreparationKey(RequireYear(c)), c.sessionCode());
        return 1;
    });
    RegisterFunction(side.package, S("fnECPredRendRls"), { SessionParam() }, [&side](CallContext& c) {
        c.sql().exec(S("UPDATE %1 SET CODSESREND = NULL WHERE CODSESREND = ?").arg(side.head()), { c.sessionCode() });
        ReleaseLocks(c.sql(), side.head(), PreparationLocks(c, side), c.sessionCode());
        return 1;
    });
    // the marks are the session's work, not a change of the voucher: no stamp is written
    RegisterFunction(side.package, S("fnECPredRendBEcUpd"), { In(side.key(), ParamType::Integer), SessionParam() }, [&side](CallContext& c) {
        SqlRunner& sql = c.sql();
        const QVariant id = c.value(side.key());
        const auto v = sql.firstRow(S("SELECT b.ESER, b.NUMREND, b.IDCASSA, %1 "
                                      "FROM %3 b WHERE b.%2 = ?%4")
                                        .arg(figures::VoucherAmount(side.side, S("b")), side.key(), side.head(), sql.forUpdate()),
            { id });
        if (!v)
            c.refuse(S("Il buono %1 non esiste più: aggiornare i dati.").arg(id.toString()));
        RequirePreparationLock(c, side, v->at(0).toLongLong());
        if (!v->at(1).isNull())
            c.refuse(S("Il buono %1 è già nel rendiconto %2.").arg(id.toString(), v->at(1).toString()));
        if (v->at(3).toLongLong() <= 0)
            c.refuse(S("Il buono %1 non ha importo: non può entrare in un rendiconto.").arg(id.toString()));
        if (sql.exists(S("SELECT 1 FROM %1 WHERE CODSESREND = ? AND ESER = ? AND IDCASSA <> ?").arg(side.head()),
                { c.sessionCode(), v->at(0), v->at(2) }))
            c.refuse(S("Un rendiconto raccoglie i buoni di una sola cassa."));
        CheckNotHeldByOthers(sql, side.head(), LockKey({ id }), c.sessionCode());
        sql.exec(S("UPDATE %1 SET CODSESREND = ? WHERE %2 = ?").arg(side.head(), side.key()), { c.sessionCode(), id });
        return 1;
    }).withoutLock(S("segna il buono per il rendiconto sotto il blocco della preparazione"));
    RegisterFunction(side.package, S("fnECPredRend"), { year, SessionParam(), Out(S("NUMREND")) }, [&side](CallContext& c) {
        SqlRunner& sql = c.sql();
        const qint64 y = RequireYear(c);
        RequirePreparationLock(c, side, y);
        if (!sql.exists(S("SELECT 1 FROM %1 WHERE CODSESREND = ? AND ESER = ?").arg(side.head()), { c.sessionCode(), y }))
            c.refuse(S("Nessun buono dell'esercizio %1 segnato per il rendiconto.").arg(y));
        SerialiseOn(sql, S("%1/NUMREND/%2").arg(side.head()).arg(y));
        const qint64 n = sql.scalar(S("SELECT COALESCE(MAX(NUMREND), 0) + 1 FROM %1 WHERE ESER = ?").arg(side.head()), { y }).toLongLong();
        sql.exec(S("UPDATE %1 SET NUMREND = ?, CODSESREND = NULL WHERE CODSESREND = ? AND ESER = ?").arg(side.head()), { n, c.sessionCode(), y });
        c.setOutput(S("NUMREND"), QString::number(n));
        return 1;
    });
    RegisterFunction(side.package, S("fnECPredRendAnn"), { year, In(S("NUMREND"), ParamType::Integer), SessionParam() }, [&side](CallContext& c) {
        SqlRunner& sql = c.sql();
        const qint64 y = RequireYear(c);
        const QVariant n = c.value(S("NUMREND"));
        if (n.isNull())
            c.refuse(S("Indicare il rendiconto da annullare."));
        // not while someone prepares a statement of the year or generates its orders
        CheckNotHeldByOthers(sql, side.head(), PreparationKey(y), c.sessionCode());
        CheckNotHeldByOthers(sql, side.head(), LockKey({ S("GEN"), y, n }), c.sessionCode());
        if (!sql.exists(S("SELECT 1 FROM %1 WHERE ESER = ? AND NUMREND = ?").arg(side.head()), { y, n }))
            c.refuse(S("Il rendiconto %1 dell'esercizio %2 non esiste.").arg(n.toString()).arg(y));
        if (Settled(sql, side, y, n))
            c.refuse(S("Il rendiconto %1 ha buoni già rimborsati da ordinativi: non può essere annullato.").arg(n.toString()));
        sql.exec(S("UPDATE %1 SET NUMREND = NULL WHERE ESER = ? AND NUMREND = ?").arg(side.head()), { y, n });
        return 1;
    });
}

} // namespace

void DeclareStatementViews(Module& m)
{
    // The vouchers with what a statement asks of them: FLESCLUSO "S" while no statement holds them.
    for (const VoucherSide* side : { &Expense(), &Revenue() })
        m.view(S("VWFRMEC") + side->head().mid(2) + S("REND"),
            S("SELECT v.ID, v.%1, v.ESER, v.ESERBEC, v.NUMERO, v.IDCASSA, v.IDCREDDEB, v.DTABEC, v.OGGETTO, v.NOTE, v.DESCASSA, %2v.NUMREND, "
              "CASE WHEN v.NUMREND IS NULL THEN 'S' ELSE 'N' END AS FLESCLUSO, v.DENOMINAZ, v.IMPORTO, v.NUMFAT, v.CODSES, v.TMSLOCK FROM VWFRMEC%3 v")
                .arg(side->key(), side->expense ? S("v.NUMCDR, ") : QString(), side->head().mid(2)));
}

void DeclareStatementByCommitmentView(Module& m)
{
    // The expense statements by imputation: a row per voucher and commitment, with the commitment's
    // chapter, the acts of the commitment and of the order that settled the statement. CHIAVECAP is
    // the chapter followed by its article on three digits, compared as a number.
    const QString act = S("LEFT JOIN CFATTI %1 ON %1.IDATTO = %2 LEFT JOIN CFTIPIATTO %3 ON %3.IDTIPOATTO = %1.IDTIPOATTO ");
    m.view(S("VWPRNECRENDICPERIMPUTS"),
        S("SELECT b.IDBECSPESA AS ID, b.IDBECSPESA, b.ESER, b.NUMREND, ") + MlAs(S("DESCASSA"), S("c")) +
            S(", e.DENOMINAZIONE AS DESECONOMO, ") + DesEstesaSql(S("am"), S("tm")) +
            S(" AS DESATTOMAND, k.IDCAPITOLO, k.CAP, k.ART, k.UEB, k.DESANAGRCAP, k.CODVOCE, k.NUMCDR, k.DESCDR, k.CODRESP, k.DESRESP, "
              "k.ESER AS ESERCAP, i.NUMIMP, i.ESER AS ESERIMP, ") +
            DesEstesaSql(S("ai"), S("ti")) + S(" AS DESATTOIMP, b.NUMERO, b.DTABEC, a.DENOMINAZIONE AS DESCREDITORE, ") + MlAs(S("OGGETTO"), S("b")) +
            S(", f.NUMFAT, f.DTAFAT, d.IMPORTO, k.CAP * 1000 + k.ART AS CHIAVECAP "
              "FROM ECBECSPESA b JOIN (SELECT y.IDBECSPESA, y.IDIMP, CAST(SUM(y.IMPORTO) AS BIGINT) AS IMPORTO, MIN(y.IDFATT) AS IDFATT, "
              "MIN(x.IDMAND) AS IDMAND FROM ECDETTBECSPESA y LEFT JOIN ECDETTBECSPESAMAND x ON x.IDBECSPESA = y.IDBECSPESA "
              "AND x.NUMDETTBEC = y.NUMDETTBEC WHERE y.IDIMP IS NOT NULL GROUP BY y.IDBECSPESA, y.IDIMP) d ON d.IDBECSPESA = b.IDBECSPESA "
              "JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP LEFT JOIN VWFRMCFCAPITOLIPEG k ON k.IDCAPITOLO = i.IDCAPITOLO "
              "LEFT JOIN ECCASSE c ON c.IDCASSA = b.IDCASSA LEFT JOIN CFANAGRCREDDEB e ON e.IDCREDDEB = c.IDCREDDEB "
              "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = b.IDCREDDEB LEFT JOIN CIFATTURE f ON f.IDFATT = d.IDFATT "
              "LEFT JOIN CFMANDATI o ON o.IDMAND = d.IDMAND ") +
            act.arg(S("am"), S("o.IDATTO"), S("tm")) + act.arg(S("ai"), S("i.IDATTO"), S("ti")) + S("WHERE b.NUMREND IS NOT NULL"));
}

void RegisterStatementFunctions()
{
    RegisterSide(Expense());
    RegisterSide(Revenue());
}

} // namespace corvan::db::pettycash
