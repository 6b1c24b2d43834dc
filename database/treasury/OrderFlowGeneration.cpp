// The generation of an electronic order flow (package pkManRevInform), alike for payment orders
// (kind M: fnCalcManInform, fnCheckManInform, fnManInform, fnConfermaManInform) and collection orders
// (kind R: the same with "Rev"), and fnAnnullaGeneraz for both.
//
// Which orders enter a flow: the confirmed orders (CODSESGEN empty) of the year, within the range of
// lists or of order numbers asked for (both when both are given), by the flow's function:
//   I  Emissione     printed, not annulled, never sent in an I or S flow;
//   S  Sostituzione  the same, and replacing an annulled order (IDMANDSOST / IDREVSOST set);
//   A  Annullo       annulled, sent in an I or S flow, never sent in an A flow;
//   V, VA, VB        not annulled, sent in an I or S flow, and changed since every flow that took it
//                    (its lock stamp differs from the one each flow recorded).
// An order counts as sent once a flow that carries it has a number: recorded, or generated and
// waiting for its file.
//
// fnCalcManInform(first list, last list, first order, last order, year, function, session, ?id, ?note)
//   Gives up the session's pending flow of the kind, records a new one with the orders proposed and
//   their details, and returns its key; refused when no order qualifies. The note comes back empty.
// fnCheckManInform(id, order key, flag, session)
//   Leaves the order out of the session's pending flow ("N") or takes it back ("S").
// fnManInform(id, first list, last list, first order, last order, year, function, information to the
//   treasurer, file name, session)
//   Drops the orders left out, checks each remaining one still qualifies (another flow may have taken
//   it meanwhile), records the details as they stand now, numbers the flow (NUMTRAC: one above the
//   highest of the year and kind, kept when the flow is generated again after a failed write), dates
//   it today and stages its lines, replacing the session's earlier lines of the kind. The flow stays
//   the session's: it is not recorded yet.
// fnConfermaManInform(id, file name, session)
//   Once the client has written the file: records the flow (CODSES 0) under the name written. So a
//   flow is never recorded without its file; a write that fails leaves it generated, its lines staged,
//   to be written again or given up.
// fnAnnullaGeneraz(IDMANINFORM, IDREVINFORM, session)
//   Gives up the session's pending flow (calculated or generated) with its staged lines; a recorded
//   flow, or one no longer there, is left as it is.
// A regeneration (the register's) composes the lines of a recorded flow again from its orders' data
// under the same number and function; only its file changes.

#include "database/treasury/OrderFlow.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/treasury/CashSides.h"
#include "database/treasury/Staging.h"

#include "values/MultiLang.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

#include <tuple>
#include <vector>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString Package = QStringLiteral("pkManRevInform");

bool IsPayment(const OrderFlowKind& k) { return QLatin1String(k.letter) == QLatin1String("M"); }

const QStringList kFunctions{S("I"), S("A"), S("V"), S("VA"), S("VB"), S("S")};

using orderflow::SentIn;

// The condition an order h meets to enter a flow of the function (see the rules above).
QString Qualifies(const OrderFlowKind& k, const QString& function, qint64 except)
{
    const QString issued = SentIn(k, S("'I', 'S'"), except);
    if (function == QLatin1String("I"))
        return S("h.DTASTAMPA IS NOT NULL AND h.DTAANN IS NULL AND NOT ") + issued;
    if (function == QLatin1String("S"))
        return S("h.DTASTAMPA IS NOT NULL AND h.DTAANN IS NULL AND h.%1 IS NOT NULL AND NOT ").arg(S(k.substitute)) + issued;
    if (function == QLatin1String("A"))
        return S("h.DTAANN IS NOT NULL AND ") + issued + S(" AND NOT ") + SentIn(k, S("'A'"), except);
    return S("h.DTAANN IS NULL AND ") + issued + S(" AND NOT ") + SentIn(k, QString(), except, S(" AND zx.TMSORD = h.TMSLOCK"));
}

struct Selection {
    qint64 year = 0;
    QString function;
    QVariant firstList, lastList, firstOrder, lastOrder;
};

// The year, the ranges and the function of the call; refuses what cannot be calculated.
Selection ReadSelection(CallContext& c)
{
    Selection s;
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        c.refuse(S("L'esercizio è obbligatorio."));
    s.year = *year;
    s.function = c.text(S("CODFUNZ")).trimmed().toUpper();
    if (!kFunctions.contains(s.function))
        c.refuse(S("Tipologia di tracciato non valida: \"%1\".").arg(c.text(S("CODFUNZ"))));
    s.firstList = c.value(S("NUMDISTDA"));
    s.lastList = c.value(S("NUMDISTA"));
    s.firstOrder = c.value(S("NUMDA"));
    s.lastOrder = c.value(S("NUMA"));
    const bool lists = !s.firstList.isNull() || !s.lastList.isNull(), orders = !s.firstOrder.isNull() || !s.lastOrder.isNull();
    if (!lists && !orders)
        c.refuse(S("Indicare l'intervallo delle distinte o quello dei numeri degli ordinativi."));
    for (const auto& [first, last, what] : {std::tuple{s.firstList, s.lastList, S("delle distinte")}, {s.firstOrder, s.lastOrder, S("dei numeri")}}) {
        if (first.isNull() != last.isNull())
            c.refuse(S("L'intervallo %1 vuole il primo e l'ultimo numero.").arg(what));
        if (!first.isNull() && first.toLongLong() > last.toLongLong())
            c.refuse(S("Nell'intervallo %1 il primo numero %2 è oltre l'ultimo %3.").arg(what, first.toString(), last.toString()));
    }
    return s;
}

// The WHERE part over the orders h of the selection, with its values.
QString Where(const OrderFlowKind& k, const Selection& s, qint64 except, QVariantList& values)
{
    QString where = S(" WHERE h.ESER = ? AND h.CODSESGEN IS NULL");
    values << s.year;
    if (!s.firstList.isNull()) {
        where += S(" AND h.NUMDISTINTA BETWEEN ? AND ?");
        values << s.firstList << s.lastList;
    }
    if (!s.firstOrder.isNull()) {
        where += S(" AND h.%1 BETWEEN ? AND ?").arg(S(k.number));
        values << s.firstOrder << s.lastOrder;
    }
    return where + S(" AND ") + Qualifies(k, s.function, except);
}

void DeleteFlow(SqlRunner& sql, const OrderFlowKind& k, qint64 id)
{
    for (const char* t : {k.flowDetails, k.flowOrders, k.flows})
        sql.exec(S("DELETE FROM %1 WHERE %2 = ?").arg(S(t), S(k.flowKey)), {id});
}

// The session's pending flow of the key (calculated or generated), read for update.
struct Pending {
    qint64 id = 0;
    qint64 year = 0;
    QString function;
    QVariant number; // NUMTRAC: set once generated
};

std::optional<Pending> FindPending(CallContext& c, const OrderFlowKind& k, qint64 id)
{
    const auto row = c.sql().firstRow(S("SELECT ESER, CODFUNZ, NUMTRAC FROM %1 WHERE %2 = ? AND CODSES = ?").arg(S(k.flows), S(k.flowKey)) +
                                          c.sql().forUpdate(),
                                      {id, c.sessionCode()});
    if (!row)
        return std::nullopt;
    return Pending{id, row->at(0).toLongLong(), row->at(1).toString(), row->at(2)};
}

Pending RequirePending(CallContext& c, const OrderFlowKind& k)
{
    const std::optional<qint64> id = c.integer(S(k.flowKey));
    if (!id)
        c.refuse(S("Il tracciato non è indicato."));
    const std::optional<Pending> p = FindPending(c, k, *id);
    if (!p)
        c.refuse(S("Il calcolo del tracciato non c'è più: calcolare di nuovo i %1.").arg(S(k.ordersWord)));
    return *p;
}

// The details of the flow's orders as they stand now, net of their reductions.
void RecordDetails(SqlRunner& sql, const OrderFlowKind& k, qint64 id)
{
    const QString key = S(k.flowKey), orderKey = S(k.orderKey), num = S(k.detailNum);
    const CashSide& side = IsPayment(k) ? PaymentSide() : CollectionSide();
    sql.exec(S("DELETE FROM %1 WHERE %2 = ?").arg(S(k.flowDetails), key), {id});
    sql.exec(S("INSERT INTO %1 (%2, %3, %4, IDCREDDEB, IMPORTO, CODSES) SELECT x.%2, d.%3, d.%4, d.IDCREDDEB, %5, x.CODSES "
               "FROM %6 x JOIN %7 d ON d.%3 = x.%3 WHERE x.%2 = ?")
                 .arg(S(k.flowDetails), key, orderKey, num, side.detailAmount(S("d")), S(k.flowOrders), S(k.details)),
             {id});
}

// fnCalcManInform, fnCalcRevInform
int Calculate(CallContext& c, const OrderFlowKind& k)
{
    SqlRunner& sql = c.sql();
    const Selection s = ReadSelection(c);
    const qint64 session = c.sessionCode();
    // one pending flow of a kind per session: a new calculation replaces the earlier one
    {
        QSqlQuery q = sql.query(S("SELECT %1 FROM %2 WHERE CODSES = ?").arg(S(k.flowKey), S(k.flows)), {session});
        std::vector<qint64> earlier;
        while (q.next())
            earlier.push_back(q.value(0).toLongLong());
        for (const qint64 id : earlier)
            DeleteFlow(sql, k, id);
        if (!earlier.empty())
            ClearStaged(sql, S(k.letter), session);
    }
    const qint64 id = c.nextId(S(k.flows));
    sql.exec(S("INSERT INTO %1 (%2, ESER, NUMDISTIN, NUMDISTFIN, CODFUNZ, CODSES) VALUES (?, ?, ?, ?, ?, ?)").arg(S(k.flows), S(k.flowKey)),
             {id, s.year, s.firstList, s.lastList, s.function, session});
    QVariantList values;
    const QString where = Where(k, s, id, values);
    // the keys go in as the integers they are: a bound value in a select list reaches PostgreSQL untyped
    const int orders = sql.exec(S("INSERT INTO %1 (%2, %3, FLSEL, TMSORD, CODSES) SELECT %5, h.%3, 'S', h.TMSLOCK, %6 FROM %4 h")
                                        .arg(S(k.flowOrders), S(k.flowKey), S(k.orderKey), S(k.orders))
                                        .arg(id)
                                        .arg(session) +
                                    where,
                                values);
    if (orders == 0)
        c.refuse(S("Non ci sono %1 da inserire nel tracciato per l'esercizio %2 con i criteri indicati.").arg(S(k.ordersWord)).arg(s.year));
    RecordDetails(sql, k, id);
    sql.exec(S("UPDATE %1 SET %2 = (SELECT MIN(h.%3) FROM %4 x JOIN %5 h ON h.%6 = x.%6 WHERE x.%7 = ?), "
               "%8 = (SELECT MAX(h.%3) FROM %4 x JOIN %5 h ON h.%6 = x.%6 WHERE x.%7 = ?) WHERE %7 = ?")
                 .arg(S(k.flows), S(k.firstNumber), S(k.number), S(k.flowOrders), S(k.orders), S(k.orderKey), S(k.flowKey), S(k.lastNumber)),
             {id, id, id});
    c.setOutput(S("IDINFORM"), QString::number(id));
    c.setOutput(S("MESSAGGIO"), QString());
    return 1;
}

// fnCheckManInform, fnCheckRevInform
int Exclude(CallContext& c, const OrderFlowKind& k)
{
    const Pending p = RequirePending(c, k);
    if (!p.number.isNull())
        c.refuse(S("Il tracciato è già generato: i suoi %1 non si possono più cambiare.").arg(S(k.ordersWord)));
    const QString flag = c.text(S("FLSEL")).trimmed().toUpper();
    if (flag != QLatin1String("S") && flag != QLatin1String("N"))
        c.refuse(S("Indicatore di selezione non valido: \"%1\".").arg(c.text(S("FLSEL"))));
    const QVariant order = c.value(S(k.orderKey));
    if (c.sql().exec(S("UPDATE %1 SET FLSEL = ? WHERE %2 = ? AND %3 = ?").arg(S(k.flowOrders), S(k.flowKey), S(k.orderKey)), {flag, p.id, order}) == 0)
        c.refuse(S("%1 %2 non è tra gli ordinativi calcolati per il tracciato.").arg(S(k.theOrder), order.toString()));
    return 1;
}

// fnManInform, fnRevInform
int Generate(CallContext& c, const OrderFlowKind& k)
{
    SqlRunner& sql = c.sql();
    const Pending p = RequirePending(c, k);
    const QString key = S(k.flowKey), orderKey = S(k.orderKey), number = S(k.number);
    const QString function = c.text(S("CODFUNZ")).trimmed().toUpper();
    if (!function.isEmpty() && function != p.function)
        c.refuse(S("La tipologia del tracciato (%1) non è quella del calcolo (%2): calcolare di nuovo.").arg(function, p.function));
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (year && *year != p.year)
        c.refuse(S("L'esercizio %1 non è quello del calcolo (%2): calcolare di nuovo.").arg(*year).arg(p.year));
    const QString file = c.text(S("DESFILE")).trimmed();
    if (file.isEmpty())
        c.refuse(S("Indicare il nome del file del tracciato."));
    if (sql.isPostgres()) // the year's next number taken by one generation at a time
        sql.execDirect(S("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(S(k.flows)));

    // the orders left out do not belong to the flow
    sql.exec(S("DELETE FROM %1 WHERE %2 = ? AND FLSEL <> 'S'").arg(S(k.flowOrders), key), {p.id});
    sql.exec(S("DELETE FROM %1 WHERE %2 = ? AND NOT EXISTS (SELECT 1 FROM %3 x WHERE x.%2 = %1.%2 AND x.%4 = %1.%4)")
                 .arg(S(k.flowDetails), key, S(k.flowOrders), orderKey),
             {p.id});
    if (!sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(k.flowOrders), key), {p.id}))
        c.refuse(S("Tutti i %1 sono stati esclusi: il tracciato sarebbe vuoto.").arg(S(k.ordersWord)));
    // another session may have sent one of them since the calculation
    {
        QSqlQuery q = sql.query(S("SELECT h.%1 FROM %2 x JOIN %3 h ON h.%4 = x.%4 WHERE x.%5 = ? AND NOT (%6) ORDER BY h.%1")
                                    .arg(number, S(k.flowOrders), S(k.orders), orderKey, key, Qualifies(k, p.function, p.id)),
                                {p.id});
        QStringList stale;
        while (q.next())
            stale << q.value(0).toString();
        if (!stale.isEmpty())
            c.refuse(S("Non sono più da inserire nel tracciato i %1 n. %2: sono in un altro tracciato o sono cambiati. Calcolare di nuovo.")
                         .arg(S(k.ordersWord), stale.join(S(", "))));
    }
    // the orders as they are sent
    sql.exec(S("UPDATE %1 SET TMSORD = (SELECT h.TMSLOCK FROM %2 h WHERE h.%3 = %1.%3) WHERE %4 = ?").arg(S(k.flowOrders), S(k.orders), orderKey, key),
             {p.id});
    RecordDetails(sql, k, p.id);

    QVariant trac = p.number;
    if (trac.isNull())
        trac = sql.scalar(S("SELECT COALESCE(MAX(NUMTRAC), 0) + 1 FROM %1 WHERE ESER = ?").arg(S(k.flows)), {p.year});
    QVariantHash values{{key, p.id},
                        {S("NUMTRAC"), trac.toLongLong()},
                        {S("DTAESTR"), QDate::currentDate().toString(Qt::ISODate)},
                        {S("DESINFTES"), c.value(S("DESINFTES"))},
                        {S("DESFILE"), file}};
    const QVariant first = sql.scalar(S("SELECT MIN(h.%1) FROM %2 x JOIN %3 h ON h.%4 = x.%4 WHERE x.%5 = ?").arg(number, S(k.flowOrders), S(k.orders), orderKey, key), {p.id});
    const QVariant last = sql.scalar(S("SELECT MAX(h.%1) FROM %2 x JOIN %3 h ON h.%4 = x.%4 WHERE x.%5 = ?").arg(number, S(k.flowOrders), S(k.orders), orderKey, key), {p.id});
    values.insert(S(k.firstNumber), first);
    values.insert(S(k.lastNumber), last);
    UpdateRow(sql, *FindTable(S(k.flows)), {key}, values);
    StageFlowLines(c, k, p.id);
    return 1;
}

// fnConfermaManInform, fnConfermaRevInform
int Confirm(CallContext& c, const OrderFlowKind& k)
{
    const Pending p = RequirePending(c, k);
    if (p.number.isNull())
        c.refuse(S("Il tracciato non è ancora generato."));
    const QString file = c.text(S("DESFILE")).trimmed();
    if (file.isEmpty())
        c.refuse(S("Indicare il nome del file del tracciato."));
    SqlRunner& sql = c.sql();
    sql.exec(S("UPDATE %1 SET CODSES = 0, DESFILE = ? WHERE %2 = ?").arg(S(k.flows), S(k.flowKey)), {file, p.id});
    for (const char* t : {k.flowOrders, k.flowDetails})
        sql.exec(S("UPDATE %1 SET CODSES = 0 WHERE %2 = ?").arg(S(t), S(k.flowKey)), {p.id});
    return 1;
}

// fnAnnullaGeneraz
int Abandon(CallContext& c)
{
    const std::optional<qint64> payment = c.integer(S("IDMANINFORM")), collection = c.integer(S("IDREVINFORM"));
    if (payment.has_value() == collection.has_value())
        c.refuse(S("Indicare il tracciato di mandati o quello di reversali da annullare."));
    const OrderFlowKind& k = payment ? PaymentFlow() : CollectionFlow();
    const std::optional<Pending> p = FindPending(c, k, payment ? *payment : *collection);
    if (!p)
        return 1;
    DeleteFlow(c.sql(), k, p->id);
    if (!p->number.isNull())
        ClearStaged(c.sql(), S(k.letter), c.sessionCode());
    return 1;
}

// --- the records --------------------------------------------------------------------------------

constexpr int RecordLength = 250;

// The first language version of a joined value.
QString FirstVersion(const QVariant& v) { return SplitToValues(v.toString()).value(0); }

struct FlowOrder {
    qint64 key = 0;
    qint64 year = 0, number = 0;
    QVariant date, list, listDate, annulled, replacedYear, replacedNumber, chapter, article;
    QString item, object;
    qint64 amount = 0;
    QList<StagedLine> details;
};

} // namespace

int StageFlowLines(CallContext& c, const OrderFlowKind& k, qint64 flowId)
{
    SqlRunner& sql = c.sql();
    const bool payment = IsPayment(k);
    const QString key = S(k.flowKey), orderKey = S(k.orderKey), num = S(k.detailNum), letter = S(k.letter);
    const auto flow = sql.firstRow(S("SELECT ESER, NUMTRAC, CODFUNZ, DTAESTR, DESINFTES FROM %1 WHERE %2 = ?").arg(S(k.flows), key), {flowId});
    if (!flow)
        throw Refusal(S("Il tracciato %1 non esiste.").arg(flowId));
    const qint64 year = flow->at(0).toLongLong(), trac = flow->at(1).toLongLong();
    const QString function = flow->at(2).toString();
    const bool annulment = function == QLatin1String("A");

    // the orders in number order, with the amount their details were sent for
    std::vector<FlowOrder> orders;
    QHash<qint64, size_t> place;
    {
        const QString chapter = payment ? S(" LEFT JOIN CFIMPEGNI zi ON zi.IDIMP = h.IDIMP LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = COALESCE(h.IDCAPITOLO, zi.IDCAPITOLO)")
                                        : S(" LEFT JOIN CFACCERTAMENTI ze ON ze.IDACC = h.IDACC LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = COALESCE(h.IDCAPITOLO, ze.IDCAPITOLO)");
        QSqlQuery q = sql.query(S("SELECT h.%1, h.ESER, h.%2, h.%3, h.NUMDISTINTA, h.DTADISTINTA, h.DTAANN, s.ESER, s.%2, c.CAP, c.ART, c.CODVOCE, "
                                  "h.OGGETTO, h.MOTIVAZANN, (SELECT SUM(y.IMPORTO) FROM %4 y WHERE y.%5 = x.%5 AND y.%1 = x.%1), h.IMPINI "
                                  "FROM %6 x JOIN %7 h ON h.%1 = x.%1 LEFT JOIN %7 s ON s.%1 = h.%8")
                                    .arg(orderKey, S(k.number), S(k.date), S(k.flowDetails), key, S(k.flowOrders), S(k.orders), S(k.substitute)) +
                                    chapter + S(" WHERE x.%1 = ? AND x.FLSEL = 'S' ORDER BY h.%2, h.%3").arg(key, S(k.number), orderKey),
                                {flowId});
        while (q.next()) {
            FlowOrder o;
            o.key = q.value(0).toLongLong();
            o.year = q.value(1).toLongLong();
            o.number = q.value(2).toLongLong();
            o.date = q.value(3);
            o.list = q.value(4);
            o.listDate = q.value(5);
            o.annulled = q.value(6);
            if (function == QLatin1String("S")) {
                o.replacedYear = q.value(7);
                o.replacedNumber = q.value(8);
            }
            o.chapter = q.value(9);
            o.article = q.value(10);
            o.item = q.value(11).toString();
            // an annulment says why, when the order does
            const QString reason = FirstVersion(q.value(13)).trimmed();
            o.object = annulment && !reason.isEmpty() ? reason : FirstVersion(q.value(12));
            o.amount = q.value(14).isNull() ? q.value(15).toLongLong() : q.value(14).toLongLong();
            place.insert(o.key, orders.size());
            orders.push_back(std::move(o));
        }
    }
    if (orders.empty())
        throw Refusal(S("Il tracciato non ha %1.").arg(S(k.ordersWord)));

    // the details, but for an annulment, which names the order alone
    if (!annulment) {
        QString columns = S("y.%1, y.%2, y.IMPORTO, y.IDCREDDEB, cr.DENOMINAZIONE, cr.CODFISC, cr.PARTIVA, cr.INDIRIZZO, "
                            "COALESCE(cr.CODCAP, ct.CODCAP), ct.DESCITTA")
                              .arg(orderKey, num);
        QString joins = S(" FROM %1 y LEFT JOIN %2 d ON d.%3 = y.%3 AND d.%4 = y.%4 LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = y.IDCREDDEB "
                          "LEFT JOIN CPCITTA ct ON ct.IDRCITTA = cr.IDRCITTARES")
                            .arg(S(k.flowDetails), S(k.details), orderKey, num);
        if (payment) {
            columns += S(", tp.CODENTEPAG, ci.IDTIPOPAGINF, CASE WHEN mp.BBAN IS NOT NULL AND mp.CHECKDIGIT IS NOT NULL "
                         "THEN COALESCE(bn.CODPAESE, 'IT') || mp.CHECKDIGIT || mp.BBAN END, mp.CCPOST");
            joins += S(" LEFT JOIN CFANAGRCREDTIPIPAG mp ON mp.IDCREDDEB = d.IDCREDDEB AND mp.NUMPAG = d.NUMPAG"
                       " LEFT JOIN CFTIPIPAGAMENTO tp ON tp.IDTIPOPAG = COALESCE(d.IDTIPOPAG, mp.IDTIPOPAG)"
                       " LEFT JOIN CTCODIFICAPAGINF ci ON ci.IDTIPOPAG = tp.IDTIPOPAG"
                       " LEFT JOIN CPAGENZIA ag ON ag.IDRAGENZIA = mp.IDRAGENZIA LEFT JOIN CPBANCA bk ON bk.IDRBANCA = ag.IDRBANCA"
                       " LEFT JOIN CPNAZIONE bn ON bn.IDRNAZIONE = bk.IDRNAZIONE");
        }
        QSqlQuery q = sql.query(S("SELECT ") + columns + joins + S(" WHERE y.%1 = ? ORDER BY y.%2, y.%3").arg(key, orderKey, num), {flowId});
        while (q.next()) {
            const auto at = place.constFind(q.value(0).toLongLong());
            if (at == place.constEnd())
                continue;
            FlowOrder& o = orders[*at];
            const QString where = S("%1 n. %2/%3, dettaglio %4").arg(S(k.theOrder)).arg(o.number).arg(o.year).arg(q.value(1).toLongLong());
            FixedRecord r(where);
            r.text(S("02"), 2).text(letter, 1).number(o.year, 4, S("l'esercizio")).number(o.number, 7, S("il numero"))
                .number(q.value(1).toLongLong(), 3, S("il dettaglio")).text(function, 2).number(q.value(2).toLongLong(), 15, S("l'importo"))
                .number(q.value(3).toLongLong(), 9, S("il codice del soggetto")).text(q.value(4).toString(), 60)
                .text(q.value(5).toString().trimmed().isEmpty() ? q.value(6).toString() : q.value(5).toString(), 16)
                .text(q.value(6).toString(), 11).text(q.value(7).toString(), 40).text(q.value(8).toString(), 5)
                .text(FirstVersion(q.value(9)), 30);
            if (payment) {
                const QString kindOfPayment = q.value(10).toString().trimmed().toUpper();
                r.text(kindOfPayment, 1).number(q.value(11).toLongLong(), 4, S("il tipo di pagamento"))
                    .text(kindOfPayment == QLatin1String("B") ? q.value(12).toString() : kindOfPayment == QLatin1String("P") ? q.value(13).toString() : QString(), 34);
            } else {
                r.text(QString(), 1).number(0, 4, QString()).text(QString(), 34);
            }
            r.text(QString(), RecordLength - r.line().size());
            o.details.append({0, q.value(1).toLongLong(), o.number, r.line(), QString()});
        }
    }

    QList<StagedLine> lines;
    qint64 total = 0;
    for (const FlowOrder& o : orders)
        total += o.amount;
    FixedRecord head(S("Il tracciato n. %1/%2").arg(trac).arg(year));
    head.text(S("00"), 2).text(letter, 1).text(c.istatCode(), 6).number(year, 4, S("l'esercizio")).number(trac, 5, S("il numero del tracciato"))
        .text(function, 2).date(flow->at(3)).number(qint64(orders.size()), 7, S("il numero degli ordinativi")).number(total, 15, S("il totale"))
        .text(FirstVersion(flow->at(4)), 150);
    head.text(QString(), RecordLength - head.line().size());
    lines.append({0, 0, 0, head.line(), QString()});
    qint64 n = 0;
    for (const FlowOrder& o : orders) {
        ++n;
        FixedRecord r(S("%1 n. %2/%3").arg(S(k.theOrder)).arg(o.number).arg(o.year));
        r.text(S("01"), 2).text(letter, 1).number(o.year, 4, S("l'esercizio")).number(o.number, 7, S("il numero")).number(0, 3, QString())
            .text(function, 2).date(o.date).number(o.list.toLongLong(), 7, S("il numero della distinta")).date(o.listDate)
            .number(o.amount, 15, S("l'importo")).date(annulment ? o.annulled : QVariant())
            .number(o.replacedYear.toLongLong(), 4, S("l'esercizio dell'ordinativo sostituito"))
            .number(o.replacedNumber.toLongLong(), 7, S("il numero dell'ordinativo sostituito"))
            .number(o.chapter.toLongLong(), 6, S("il capitolo")).number(o.article.toLongLong(), 3, S("l'articolo")).text(o.item, 10)
            .text(o.object, 100);
        r.text(QString(), RecordLength - r.line().size());
        lines.append({n, 0, o.number, r.line(), QString()});
        for (StagedLine d : o.details) {
            d.num = n;
            lines.append(d);
        }
    }
    FixedRecord tail(S("Il tracciato n. %1/%2").arg(trac).arg(year));
    tail.text(S("99"), 2).text(letter, 1).number(year, 4, S("l'esercizio")).number(trac, 5, S("il numero del tracciato"))
        .number(qint64(lines.size()) + 1, 7, S("il numero delle righe")).number(total, 15, S("il totale"));
    tail.text(QString(), RecordLength - tail.line().size());
    lines.append({n + 1, 0, 0, tail.line(), QString()});

    ClearStaged(sql, letter, c.sessionCode());
    StageLines(sql, letter, c.sessionCode(), lines);
    return int(lines.size());
}

namespace orderflow {

QString SentIn(const OrderFlowKind& k, const QString& functions, qint64 except, const QString& extra)
{
    return S("EXISTS (SELECT 1 FROM %1 zx JOIN %2 zf ON zf.%3 = zx.%3 WHERE zx.%4 = h.%4 AND zx.FLSEL = 'S' "
             "AND zf.NUMTRAC IS NOT NULL%5%6 AND zf.%3 <> %7)")
        .arg(S(k.flowOrders), S(k.flows), S(k.flowKey), S(k.orderKey),
             functions.isEmpty() ? QString() : S(" AND zf.CODFUNZ IN (%1)").arg(functions), extra)
        .arg(except);
}

void RegisterFunctions()
{
    for (const OrderFlowKind* k : {&PaymentFlow(), &CollectionFlow()}) {
        const QString key = S(k->flowKey);
        RegisterFunction(Package, S(k->calculate),
                         {In(S("NUMDISTDA"), ParamType::Integer), In(S("NUMDISTA"), ParamType::Integer), In(S("NUMDA"), ParamType::Integer),
                          In(S("NUMA"), ParamType::Integer), In(S("ESER"), ParamType::Integer), In(S("CODFUNZ")), SessionParam(S("CODSES")),
                          Out(S("IDINFORM")), Out(S("MESSAGGIO"))},
                         [k](CallContext& c) { return Calculate(c, *k); });
        RegisterFunction(Package, S(k->exclude),
                         {In(key, ParamType::Integer), In(S(k->orderKey), ParamType::Integer), In(S("FLSEL"), ParamType::Flag), SessionParam(S("CODSES"))},
                         [k](CallContext& c) { return Exclude(c, *k); });
        RegisterFunction(Package, S(k->generate),
                         {In(key, ParamType::Integer), In(S("NUMDISTDA"), ParamType::Integer), In(S("NUMDISTA"), ParamType::Integer),
                          In(S("NUMDA"), ParamType::Integer), In(S("NUMA"), ParamType::Integer), In(S("ESER"), ParamType::Integer), In(S("CODFUNZ")),
                          In(S("DESINFTES")), In(S("DESFILE")), SessionParam(S("CODSES"))},
                         [k](CallContext& c) { return Generate(c, *k); });
        RegisterFunction(Package, S(k->confirm), {In(key, ParamType::Integer), In(S("DESFILE")), SessionParam(S("CODSES"))},
                         [k](CallContext& c) { return Confirm(c, *k); });
    }
    RegisterFunction(Package, S("fnAnnullaGeneraz"),
                     {In(S("IDMANINFORM"), ParamType::Integer), In(S("IDREVINFORM"), ParamType::Integer), SessionParam(S("CODSES"))}, Abandon)
        .withoutLock(S("toglie solo il tracciato in sospeso della sessione stessa"));
}

} // namespace orderflow

} // namespace corvan::db
