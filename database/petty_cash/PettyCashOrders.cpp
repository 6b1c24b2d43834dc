// The orders that settle a statement (packages pkEconomatoSpese, pkEconomatoEntrate), one
// implementation for both sides: one payment order per commitment of the statement's expense lines
// not yet refunded, to the box's cash agent, or one collection order per assessment of its revenue
// lines; made by the expenditure's and revenue's generation, so numbered as every generated order.
// The expense lines keep their order in ECDETTBECSPESAMAND, the revenue lines in their IDREV.

#include "database/booking/MovementBooking.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/generation/OrdersFromCommitment.h"
#include "database/petty_cash/PettyCashInternal.h"
#include "values/Amount.h"

#include <QDate>

namespace corvan::db::pettycash {

namespace {

// Turns the open voucher lines of one statement into orders and records on each line which order
// settled it. A session takes the statement's generation lock, runs Generate, then releases the
// lock with a separate call; removing links takes and releases the same lock itself. Generate
// groups the lines by movement, makes sure a movement detail can carry each sum, has the order
// made and writes the link. OpenLines and SettledLines supply the shared SQL conditions, so
// generation and removal select lines by one definition each. VoucherSide and the side's tables
// provide the names that differ between expense and revenue.
QString S(const char* s) { return QString::fromUtf8(s); }

// The generation lock of a statement: a key of the voucher table no voucher has.
QString GenerationKey(const QVariant& year, const QVariant& n) { return LockKey({ S("GEN"), year, n }); }

// Names a statement by year and number. Once StatementArgs has returned it, the year is above zero
// and the number is not null.
struct Statement {
    qint64 year = 0;
    QVariant number;
};

Statement StatementArgs(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    // The year is dereferenced right after this check, so the code relies on refuse not returning.
    // A year of zero or below is refused like a missing one.
    if (!year || *year <= 0)
        c.refuse(S("Indicare l'esercizio del rendiconto."));
    const QVariant n = c.value(S("NUMREND"));
    if (n.isNull())
        c.refuse(S("Indicare il rendiconto."));
    return { *year, n };
}

// A statement is looked up through its vouchers: it exists when at least one voucher header of the
// side carries its year and number. One with no vouchers is therefore refused as not existing.
void RequireStatement(CallContext& c, const VoucherSide& side, const Statement& s)
{
    if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE ESER = ? AND NUMREND = ?").arg(side.head()), { s.year, s.number }))
        c.refuse(S("Il rendiconto %1 dell'esercizio %2 non esiste.").arg(s.number.toString()).arg(s.year));
}

// The statement's lines still to settle: on a movement and without a standing order.
QString OpenLines(const VoucherSide& side)
{
    // The text starts at FROM so that callers can put SELECT, EXISTS or INSERT ... SELECT before
    // it, and ends inside the WHERE so that they can append AND conditions. Its two placeholders
    // are year and number, in that order; values for appended conditions are bound after them.
    // Callers also rely on the aliases d for the line and b for the voucher.
    return S("FROM %1 d JOIN %2 b ON b.%3 = d.%3 WHERE b.ESER = ? AND b.NUMREND = ? AND d.%4 IS NOT NULL AND %5")
        .arg(side.lines(), side.head(), side.key(), side.movement, figures::VoucherLineUnsettled(side.side, S("d")));
}

// The orders draw on the movement's details: when none of them has the lines' amount still free,
// the lines' amount, which they kept free of the movement, becomes a detail of its own for the agent.
void ImputeLines(CallContext& c, const VoucherSide& side, const QVariant& movement, qint64 cents, const QVariant& agent, const QVariant& act,
                 const QString& subject, const QString& dateText)
{
    SqlRunner& sql = c.sql();
    const figures::SideTables& t = figures::TablesOf(side.side);
    const QString details = side.expense ? S("CFDETTIMPEGNI") : S("CFDETTACCERTAMENTI");
    // What orders already use of detail z: on the expense side the liquidations on it that are not
    // cancelled, on the revenue side the collection order details on it whose order is not
    // cancelled.
    const QString taken = side.expense ? S("(SELECT COALESCE(SUM(fl.IMPINI), 0) FROM CFDETTLIQUIDAZIONI fl JOIN CFLIQUIDAZIONI fq ON fq.IDLIQ = fl.IDLIQ "
                                           "WHERE fq.DTAANN IS NULL AND fl.IDIMP = z.IDIMP AND fl.NUMDETTIMP = z.NUMDETTIMP)")
                                       : S("(SELECT COALESCE(SUM(%1), 0) FROM CFDETTREVERSALI fd JOIN CFREVERSALI fo ON fo.IDREV = fd.IDREV "
                                           "WHERE fo.DTAANN IS NULL AND fd.IDACC = z.IDACC AND fd.NUMDETTACC = z.NUMDETTACC)")
                                             .arg(figures::OrderDetailAmount(figures::Side::Revenue, S("fd")));
    // One detail must hold the whole sum; free amounts are not added up across details. With
    // 500.00 committed and 350.00 taken, 150.00 is free: lines of 150.00 fit and nothing is
    // written, while lines of 150.01 get a new detail, even if another detail has 100.00 free.
    if (sql.exists(S("SELECT 1 FROM %1 z WHERE z.%2 = ? AND %3 - %4 >= ?").arg(details, t.key, figures::DetailCommitted(side.side, S("z")), taken),
            { movement, cents }))
        return;
    // the detail written here, not through the details' own function: that one counts the lines
    // still to settle against the movement, and these are the lines it takes in
    const auto head = sql.firstRow(S("SELECT COALESCE(m.CODCDR, (SELECT p.CODCDR FROM CFCAPITOLIPEG p WHERE p.IDCAPITOLO = m.IDCAPITOLO)) FROM %1 m "
                                     "WHERE m.%2 = ?").arg(t.head, t.key) + sql.forUpdate(),
        { movement });
    if (!head)
        c.refuse(S("Il movimento %1 non esiste più.").arg(movement.toString()));
    // The local string named details does not hide the namespace here, because a name before :: is
    // looked up only among namespaces and types.
    const details::Centre centre = details::RequireCentre(c, head->at(0));
    // Builds the detail's number column from the movement key: IDIMP loses its first two
    // characters and gives NUMDETTIMP, IDACC gives NUMDETTACC.
    const QString number = S("NUMDETT") + t.key.mid(2);
    // The new detail carries the full amount of the lines, not just what the existing details
    // lack, and names the agent as its party. The date arrives as dd/MM/yyyy text and is stored in
    // ISO form; the subject is cut to 1000 characters.
    QVariantHash v { { t.key, movement }, { number, details::NextNumber(c, details, number, { t.key }, { movement }) },
        { S("DTAMOV"), QDate::fromString(dateText, S("dd/MM/yyyy")).toString(Qt::ISODate) }, { S("IDATTO"), act }, { S("OGGETTO"), subject.left(1000) },
        { S("CODCDR"), centre.codCdr }, { S("NUMCDR"), centre.numCdr }, { S("CODRESP"), centre.codResp }, { S("IDCREDDEB"), agent },
        { S("IMPINI"), cents }, { S("FLAUT"), S("N") }, { S("FLAUTSC"), S("N") }, { S("CODSES"), c.sessionCode() } };
    InsertRow(sql, *FindTable(details), v);
    economic::BookMovement(c, t.head, {movement});
}

// The statement's lines that an order settles.
QString SettledLines(const VoucherSide& side)
{
    // Starts with FROM and the bare table name because the text also serves a DELETE, and the
    // revenue UPDATE strips exactly that beginning. Links to cancelled orders are included, unlike
    // in the standing-order check built on top of it. Year and number are its two bound values.
    return side.expense ? S("FROM ECDETTBECSPESAMAND WHERE EXISTS (SELECT 1 FROM ECBECSPESA b WHERE b.IDBECSPESA = ECDETTBECSPESAMAND.IDBECSPESA "
                            "AND b.ESER = ? AND b.NUMREND = ?)")
                        : S("FROM ECDETTBECENTRATA WHERE IDREV IS NOT NULL AND EXISTS (SELECT 1 FROM ECBECENTRATA b "
                            "WHERE b.IDBECENTRATA = ECDETTBECENTRATA.IDBECENTRATA AND b.ESER = ? AND b.NUMREND = ?)");
}

int Generate(CallContext& c, const VoucherSide& side)
{
    SqlRunner& sql = c.sql();
    const Statement s = StatementArgs(c);
    // The lock must already be held by this session, from the earlier lock call. Nothing in this
    // function releases it, so it stays after a successful run until the release function is
    // called.
    const auto lock = FindLock(sql, side.head(), GenerationKey(s.year, s.number));
    if (!lock || lock->session != c.sessionCode())
        c.refuse(S("La generazione degli ordinativi del rendiconto %1 non è bloccata da questa sessione.").arg(s.number.toString()));
    RequireStatement(c, side, s);
    const std::optional<QDate> date = c.date(S("DTAGEN"));
    if (!date)
        c.refuse(S("Indicare la data degli ordinativi."));
    if (date->year() != s.year)
        c.refuse(S("La data degli ordinativi (%1) non è dell'esercizio %2.").arg(date->toString(S("dd/MM/yyyy"))).arg(s.year));
    const QVariant act = c.value(S("IDATTO"));
    if (act.isNull())
        c.refuse(S("Indicare l'atto degli ordinativi."));
    // the orders go to the box's agent: the boxes of the statement must be one
    const auto boxes = sql.ask(S("SELECT DISTINCT c.IDCASSA, c.IDCREDDEB FROM %1 b JOIN ECCASSE c ON c.IDCASSA = b.IDCASSA WHERE b.ESER = ? AND b.NUMREND = ?")
                                   .arg(side.head()),
                              { s.year, s.number })
                           .rows();
    // Zero boxes are refused as well as several, so front() below has a row to read.
    if (boxes.size() != 1)
        c.refuse(S("Il rendiconto %1 non è di una sola cassa.").arg(s.number.toString()));
    const QVariant agent = boxes.front().at(1);
    if (agent.isNull())
        c.refuse(S("La cassa %1 non ha un economo.").arg(boxes.front().at(0).toString()));
    const figures::SideTables& t = figures::TablesOf(side.side);
    // One row per movement, with the sum of its open lines in cents. The rows are fetched before
    // the loop, so the links written for one movement do not disturb the list of the rest.
    const auto movements = sql.ask(S("SELECT d.%1, CAST(SUM(d.IMPORTO) AS BIGINT), MIN(d.CODCDC), MAX(d.CODCDC), m.%2, m.ESER, m.CODGEST ")
                                           .arg(side.movement, side.expense ? S("NUMIMP") : S("NUMACC")) +
                                       OpenLines(side).replace(S(" WHERE "), S(" JOIN %1 m ON m.%2 = d.%2 WHERE ").arg(t.head, t.key)) +
                                       S(" GROUP BY d.%1, m.%2, m.ESER, m.CODGEST ORDER BY d.%1").arg(side.movement, side.expense ? S("NUMIMP") : S("NUMACC")),
                                   { s.year, s.number })
                               .rows();
    if (movements.empty())
        c.refuse(S("Il rendiconto %1 non ha buoni da regolare con ordinativi.").arg(s.number.toString()));
    const QString subject = c.text(S("OGGETTO"));
    const QString stamp = c.text(S("BOLLO")).trimmed();
    // IDDEST is a parameter of the revenue function only, so the expense side passes an empty text
    // instead of reading it.
    const QString destination = side.expense ? QString() : c.text(S("IDDEST")).trimmed();
    const QString dateText = date->toString(S("dd/MM/yyyy"));
    for (const QVariantList& m : movements) {
        generation::OrderLine line;
        line.who = S("%1 %2/%3").arg(side.expense ? S("Impegno") : S("Accertamento"), m.at(4).toString(), m.at(5).toString());
        line.cents = m.at(1).toLongLong();
        line.creditor = agent;
        // the lines' centre when they share one
        if (!m.at(2).isNull() && m.at(2) == m.at(3))
            line.costCentre = m.at(2);
        line.act = act;
        line.subject = subject;
        // The sum is tested, not the single lines: lines of 50.00 and -50.00 on one movement add
        // up to zero and are refused.
        if (line.cents <= 0)
            c.refuse(S("%1: i buoni del rendiconto non hanno nulla da regolare.").arg(line.who));
        // Must come before the order is made, since the order draws on the movement's details.
        ImputeLines(c, side, m.at(0), line.cents, agent, act, subject, dateText);
        const std::vector<generation::MadeOrder> made = generation::OrdersFromMovement(c,
            side.expense ? generation::OrderSide::Expenditure : generation::OrderSide::Revenue, m.at(0), m.at(6).toString(), { line }, dateText, stamp,
            destination);
        const QVariant order = made.front().id;
        if (side.expense) {
            // the links to orders since cancelled give way
            sql.exec(S("DELETE FROM ECDETTBECSPESAMAND WHERE EXISTS (SELECT 1 ") + OpenLines(side) +
                         S(" AND d.IDIMP = ? AND d.IDBECSPESA = ECDETTBECSPESAMAND.IDBECSPESA AND d.NUMDETTBEC = ECDETTBECSPESAMAND.NUMDETTBEC)"),
                { s.year, s.number, m.at(0) });
            // Each open line of the movement is linked to the lowest detail number of the order:
            // with details 1 and 2, they all point to 1. The order is bound twice, ahead of the
            // values OpenLines expects.
            sql.exec(S("INSERT INTO ECDETTBECSPESAMAND (IDBECSPESA, NUMDETTBEC, IDMAND, NUMDETTMAND) SELECT d.IDBECSPESA, d.NUMDETTBEC, ?, "
                       "(SELECT MIN(o.NUMDETTMAND) FROM CFDETTMANDATI o WHERE o.IDMAND = ?) ") +
                    OpenLines(side) + S(" AND d.IDIMP = ?"),
                { order, order, s.year, s.number, m.at(0) });
        } else {
            // The revenue line holds its order in a single column, so writing the new one replaces
            // a cancelled order and no earlier delete is needed.
            sql.exec(S("UPDATE ECDETTBECENTRATA SET IDREV = ? WHERE EXISTS (SELECT 1 ") + OpenLines(side) +
                         S(" AND d.IDACC = ? AND d.IDBECENTRATA = ECDETTBECENTRATA.IDBECENTRATA AND d.NUMDETTBEC = ECDETTBECENTRATA.NUMDETTBEC)"),
                { order, s.year, s.number, m.at(0) });
        }
    }
    return 1;
}

void RegisterSide(const VoucherSide& side)
{
    const QString what = side.expense ? S("Mand") : S("Rev");
    const std::vector<Param> statement { In(S("ESER"), ParamType::Integer), In(S("NUMREND"), ParamType::Integer) };
    // Puts the statement's year and number ahead of the parameters given, on a fresh copy each
    // time, so the shared pair stays unchanged.
    auto with = [&statement](std::vector<Param> more) {
        std::vector<Param> ps = statement;
        ps.insert(ps.end(), more.begin(), more.end());
        return ps;
    };
    RegisterFunction(side.package, S("fnECGenera%1RLkDph").arg(what), with({ SessionParam() }), [&side](CallContext& c) {
        const Statement s = StatementArgs(c);
        RequireStatement(c, side, s);
        TakeLock(c.sql(), side.head(), GenerationKey(s.year, s.number), c.sessionCode());
        return 1;
    });
    RegisterFunction(side.package, S("fnECGenera%1Rls").arg(what), { SessionParam() }, [&side](CallContext& c) {
        QStringList keys;
        // The release call names no statement: it drops the generation locks of this session on
        // the side's voucher table, whichever statements they are for. The LIKE on the GEN prefix
        // leaves its locks on single vouchers in place.
        for (const QVariantList& r : c.sql()
                                         .ask(S("SELECT CHIAVE FROM CFLOCKS WHERE TABELLA = ? AND CODSESSIONE = ? AND CHIAVE LIKE ?"),
                                             { side.head(), c.sessionCode(), LockKey({ S("GEN"), QString() }) + S("%") })
                                         .rows())
            keys << r.at(0).toString();
        ReleaseLocks(c.sql(), side.head(), keys, c.sessionCode());
        return 1;
    });
    std::vector<Param> generate = with({ In(S("DTAGEN"), ParamType::Date), In(S("OGGETTO")), In(S("IDATTO"), ParamType::Integer), In(S("BOLLO")) });
    if (!side.expense)
        generate.insert(generate.end(), { In(S("CODSPESE")), In(S("IDDEST")) });
    generate.push_back(SessionParam());
    RegisterFunction(side.package, S("fnECGenera%1").arg(what), generate, [&side](CallContext& c) { return Generate(c, side); })
        .withoutLock(S("scrive sotto il blocco della generazione del rendiconto"));
    // Removing the links to orders since cancelled, under the generation lock, so that no generation
    // of the statement runs meanwhile.
    RegisterFunction(side.package, side.expense ? S("fnECBEcMandatiDel") : S("fnECBECReversaliDel"), with({ SessionParam(), Out(S("NUMCANC")) }),
        [&side](CallContext& c) {
            SqlRunner& sql = c.sql();
            const Statement s = StatementArgs(c);
            RequireStatement(c, side, s);
            const QString key = GenerationKey(s.year, s.number);
            TakeLock(sql, side.head(), key, c.sessionCode());
            // Counted before the links go, because afterwards the same condition would find none;
            // this is the number returned in NUMCANC.
            const QString n = sql.scalar(S("SELECT COUNT(*) ") + SettledLines(side), { s.year, s.number }).toString();
            if (n == QLatin1String("0"))
                c.refuse(S("Il rendiconto %1 non ha buoni collegati a ordinativi.").arg(s.number.toString()));
            // an order still standing keeps its lines: without it they could be settled twice
            const figures::SideTables& t = figures::TablesOf(side.side);
            // One standing order is enough to refuse the whole removal, so links are never taken
            // off in part. MIN picks the lowest number among them for the message.
            const QVariant standing = sql.scalar(S("SELECT MIN(o.%1) FROM %2 o WHERE o.DTAANN IS NULL AND o.%3 IN (SELECT %3 ")
                                                     .arg(side.expense ? S("NUMMAND") : S("NUMREV"), t.orders, t.orderKey) +
                                                     SettledLines(side) + S(")"),
                { s.year, s.number });
            if (!standing.isNull())
                c.refuse(side.expense ? S("Il mandato n. %1 del rendiconto %2 non è annullato: annullare i mandati del rendiconto prima di togliere i collegamenti.")
                                            .arg(standing.toString(), s.number.toString())
                                      : S("La reversale n. %1 del rendiconto %2 non è annullata: annullare le reversali del rendiconto prima di togliere i collegamenti.")
                                            .arg(standing.toString(), s.number.toString()));
            if (side.expense)
                sql.exec(S("DELETE ") + SettledLines(side), { s.year, s.number });
            else
                sql.exec(S("UPDATE ECDETTBECENTRATA SET IDREV = NULL ") + SettledLines(side).mid(S("FROM ECDETTBECENTRATA ").size()), { s.year, s.number });
            ReleaseLock(sql, side.head(), key, c.sessionCode());
            c.setOutput(S("NUMCANC"), n);
            return 1;
        })
        .withoutLock(S("toglie i collegamenti sotto il blocco della generazione del rendiconto"));
}

} // namespace

void RegisterOrderFunctions()
{
    // The registered functions keep a reference to the side, not a copy, so the objects returned
    // here must live as long as the registrations.
    RegisterSide(Expense());
    RegisterSide(Revenue());
}

} // namespace corvan::db::pettycash
