// The collection orders that collect the withholdings of a payment-order detail: made by the server
// for what is still to collect (pkRitenute.fnRevDaRit), or an existing collection-order detail linked
// to one withholding and unlinked again. A made order stands on an assessment detail of the type's
// revenue chapter of the year, has the payment order's creditor as debtor, and is numbered as every
// confirmed collection order of its year. None of them takes a lock: the payment order may be
// locked by the calling form or not at all, and whatever another session holds is refused.

#include "database/booking/MovementBooking.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/withholding/WithholdingDatabase.h"
#include "database/withholding/WithholdingOrders.h"
#include "values/Formats.h"

#include <QDate>
#include <tuple>

namespace corvan::db {

namespace {

// Works out what is still to collect of each withholding as the amount withheld, read by Withheld,
// less what Carried finds on collection orders that are not annulled. RevDaRit writes a collection
// order for that difference, while CollDettMandRev takes it as the ceiling for a detail that
// already exists. The tie between the two sides is the trio IDMAND, NUMDETTMAND and IDTIPORIT on
// CFDETTREVERSALI, which Carried sums by and ScollDettMandRev clears, so an unlinked amount can be
// collected again. Each call reads the payment order for update before it works out an amount; the
// two link calls read the collection order after it.
QString S(const char* s) { return QString::fromUtf8(s); }

using chain::Kind;

const QString kPackage = S("pkRitenute");
// The reason given to withoutLock for all three functions. It holds only while each of them
// reaches its orders through HeldDetail, which refuses an order that another session holds.
const QString kNoLock = S("la maschera tiene il mandato bloccato o non lo blocca affatto: mandato e reversale sono letti in "
                          "aggiornamento e rifiutati se un'altra sessione li tiene");

// The payment-order detail whose withholdings are collected, read for update.
struct OrderDetail {
    QVariant order, detail, creditor;
    int year = 0;
    QDate date;
    QString label, subject, orderName;
    // Set when the order has a DTAANN. RevDaRit and CollDettMandRev refuse such an order;
    // ScollDettMandRev does not, so a link to it can still be undone.
    bool annulled = false;
};

// The order and detail keys the call names: the order read for update and free of other sessions.
std::pair<QVariant, QVariant> HeldDetail(CallContext& c, Kind kind, const char* number, const QString& missing)
{
    const QVariant order = c.value(chain::Info(kind).key), detail = c.value(S(number));
    if (order.isNull() || detail.isNull())
        c.refuse(missing);
    chain::RefuseHeldByOthers(c, chain::Movement(c, kind, order));
    return {order, detail};
}

OrderDetail ReadOrderDetail(CallContext& c)
{
    OrderDetail d;
    std::tie(d.order, d.detail) = HeldDetail(c, Kind::PaymentOrder, "NUMDETTMAND", S("Dettaglio del mandato non specificato."));
    const auto row = c.sql().firstRow(S("SELECT o.ESER, o.NUMMAND, o.DTAMAND, o.DTAANN, d.IDCREDDEB, %1, %2 FROM CFDETTMANDATI d "
                                        "JOIN CFMANDATI o ON o.IDMAND = d.IDMAND WHERE d.IDMAND = ? AND d.NUMDETTMAND = ?")
                                          .arg(MlJoinSql(S("OGGETTO"), S("d")), MlJoinSql(S("OGGETTO"), S("o"))),
                                      {d.order, d.detail});
    // HeldDetail checks the order, not the detail, so a detail that is gone shows up only here.
    // The code below uses row without another test because refuse does not return.
    if (!row)
        c.refuse(S("Il dettaglio %1 del mandato non esiste più: aggiornare i dati.").arg(d.detail.toString()));
    d.year = row->at(0).toInt();
    d.orderName = S("n. %1/%2").arg(row->at(1).toString(), row->at(0).toString());
    // A null DTAMAND gives an invalid date, and RevDaRit then skips its test of the collection
    // date against the order's date.
    d.date = QDate::fromString(row->at(2).toString(), Qt::ISODate);
    d.annulled = !row->at(3).isNull();
    d.creditor = row->at(4);
    d.label = S("Il dettaglio %1 del mandato %2").arg(d.detail.toString(), d.orderName);
    // the detail's own subject, else the order's
    QString own = row->at(5).toString();
    // The remove call works on the copy in own, so the separators between languages stay in the
    // text that is kept. A subject made of separators and blanks alone counts as empty, and the
    // order's subject is taken.
    d.subject = own.remove(LangSeparator).trimmed().isEmpty() ? row->at(6).toString() : row->at(5).toString();
    return d;
}

// The detail's withholding of each type, in type order.
std::vector<std::pair<QVariant, Amount>> Withheld(CallContext& c, const OrderDetail& d)
{
    // Rows of the same type are summed. A type whose sum is zero still gets an entry, which lets
    // CollDettMandRev tell a type without any withholding from one with nothing left. The sums are
    // in cents: 12550 becomes 125.50.
    QSqlQuery q = c.sql().query(S("SELECT IDTIPORIT, SUM(IMPRITMAND) FROM VWFRMMANDFATRIT WHERE IDMAND = ? AND NUMDETTMAND = ? "
                                  "GROUP BY IDTIPORIT ORDER BY IDTIPORIT"),
                                {d.order, d.detail});
    std::vector<std::pair<QVariant, Amount>> out;
    while (q.next())
        out.emplace_back(q.value(0), Amount::fromCents(q.value(1).toLongLong()));
    return out;
}

QString TypeName(CallContext& c, const QVariant& type)
{
    const QString code = c.sql().scalar(S("SELECT CODTIPORIT FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?"), {type}).toString();
    return code.isEmpty() ? type.toString() : code;
}

// The assessment detail a withholding is collected on: of the type's revenue chapter of the year,
// not annulled, dated not after the collection, with enough still to collect; the creditor's own
// first, then the oldest. The assessment is held until the end.
struct Assessment {
    // The fields id and detail point at the assessment detail. The act and the codes are copied
    // from its head to the new order, while costCentre comes from the type's link to the chapter,
    // not from the assessment.
    QVariant id, detail, act, codCdr, numCdr, codResp, codGest, costCentre, chapter;
};

Assessment ChooseAssessment(CallContext& c, const OrderDetail& d, const QVariant& type, int year, const QDate& date, Amount amount)
{
    SqlRunner& sql = c.sql();
    const QString typeName = TypeName(c, type);
    // The link is per year, and the year is that of the collection date: for an order of December
    // 2023 collected on 10 January 2024, the type needs its link for 2024.
    const auto link = sql.firstRow(S("SELECT IDCAPENTRATA, CODCDCENTRATA FROM CFTIPIRITCAPPEG WHERE IDTIPORIT = ? AND ESER = ?"), {type, year});
    if (!link || link->at(0).isNull())
        c.refuse(S("Il tipo di ritenuta %1 non ha il capitolo di entrata per l'esercizio %2: collegarlo nei tipi di ritenuta.")
                     .arg(typeName)
                     .arg(year));
    const auto chapter = sql.firstRow(S("SELECT CAP, ART, ESER, APP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {link->at(0)});
    if (!chapter || chapter->at(2).toInt() != year || chapter->at(3).toString() != QLatin1String("E"))
        c.refuse(S("Il capitolo di entrata %1 del tipo di ritenuta %2 non è un capitolo di entrata dell'esercizio %3.")
                     .arg(link->at(0).toString(), typeName)
                     .arg(year));
    const QString chapterName = S("%1/%2").arg(chapter->at(0).toString(), chapter->at(1).toString());
    // One detail must cover the whole amount, since the collection is not split: with 120.00 to
    // collect, two details with 80.00 left each do not qualify. If the payment detail has no
    // creditor, the comparison is never true and the order of year and number alone decides.
    const auto found = sql.firstRow(S("SELECT d.IDACC, d.NUMDETTACC FROM VWFRMCFDETTACC d JOIN CFACCERTAMENTI a ON a.IDACC = d.IDACC "
                                      "WHERE a.IDCAPITOLO = ? AND a.DTAANN IS NULL AND (a.DTAACC IS NULL OR a.DTAACC <= ?) AND d.DISPREV >= ? "
                                      "ORDER BY CASE WHEN d.IDCREDDEB = ? THEN 0 ELSE 1 END, a.ESER, a.NUMACC, d.NUMDETTACC LIMIT 1"),
                                    {link->at(0), date.toString(Qt::ISODate), qint64(amount.cents()), d.creditor});
    if (!found)
        c.refuse(S("Nessun accertamento sul capitolo %1 ha ancora %2 da riscuotere: accertare l'entrata della ritenuta %3.")
                     .arg(chapterName, FormatCurrency(amount), typeName));
    // The search above took no hold, so the chosen assessment is held from here on and its
    // availability is read a second time. Without that second read two sessions could spend the
    // same remainder: of 100.00 left, each would collect 80.00.
    const chain::Link head = chain::Movement(c, Kind::Assessment, found->at(0));
    chain::RefuseHeldByOthers(c, head);
    // The row of the detail is locked on PostgreSQL alone. The select returns nothing that is
    // used; it is run for its lock.
    if (sql.isPostgres())
        sql.query(S("SELECT 1 FROM CFDETTACCERTAMENTI WHERE IDACC = ? AND NUMDETTACC = ?") + sql.forUpdate(), {found->at(0), found->at(1)});
    const auto row = sql.firstRow(S("SELECT d.DISPREV, a.IDATTO, a.CODCDR, a.NUMCDR, a.CODRESP, a.CODGEST FROM VWFRMCFDETTACC d "
                                    "JOIN CFACCERTAMENTI a ON a.IDACC = d.IDACC WHERE d.IDACC = ? AND d.NUMDETTACC = ?"),
                                  {found->at(0), found->at(1)});
    if (!row || row->at(0).toLongLong() < amount.cents())
        c.refuse(S("%1: la disponibilità è cambiata nel frattempo, riprovare.").arg(head.label));
    return {found->at(0), found->at(1), row->at(1), row->at(2), row->at(3), row->at(4), row->at(5), link->at(1), link->at(0)};
}

// One collection order for each type of the detail with something still to collect.
int RevDaRit(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const OrderDetail d = ReadOrderDetail(c);
    if (d.annulled)
        c.refuse(S("Il mandato %1 è annullato: non se ne generano reversali.").arg(d.orderName));
    const QDate date = c.date(S("DATA")).value_or(QDate::currentDate());
    if (d.date.isValid() && date < d.date)
        c.refuse(S("La data delle reversali %1 precede la data %2 del mandato.").arg(FormatDate(date), FormatDate(d.date)));
    const auto withheld = Withheld(c, d);
    if (withheld.empty())
        c.refuse(S("%1 non ha ritenute.").arg(d.label));
    const int year = date.year();
    const QString day = date.toString(Qt::ISODate);
    int made = 0;
    for (const auto& [type, amount] : withheld) {
        // Worked out for each type: 200.00 withheld with 150.00 already on live collection orders
        // leaves 50.00 for the new order. A later call then finds nothing left and skips the type,
        // which keeps a withholding from being collected twice.
        const Amount left = amount - withholding::Carried(sql, d.order, d.detail, type);
        if (left.cents() <= 0)
            continue;
        const Assessment a = ChooseAssessment(c, d, type, year, date, left);
        const qint64 cents = left.cents();
        // The header goes in first because its key, rev, is needed by the detail and by the
        // booking. The header and its single detail carry the same amount in cents.
        const QVariant rev = withholding::InsertFinalHeader(
            c, Kind::CollectionOrder, year,
            {{S("DTAREV"), day}, {S("IDACC"), a.id}, {S("IDCAPITOLO"), a.chapter}, {S("IDATTO"), a.act}, {S("OGGETTO"), d.subject},
             {S("IMPINI"), cents}, {S("CODCDR"), a.codCdr}, {S("NUMCDR"), a.numCdr}, {S("CODRESP"), a.codResp}, {S("CODGEST"), a.codGest},
             {S("CODSES"), c.sessionCode()}});
        // IDMAND, NUMDETTMAND and IDTIPORIT on this row are what Carried looks for; without them
        // the amount would still count as to be collected.
        InsertRow(sql, *FindTable(S("CFDETTREVERSALI")),
                  {{S("IDREV"), rev},           {S("NUMDETTREV"), 1},          {S("IDACC"), a.id},
                   {S("NUMDETTACC"), a.detail}, {S("DTAMOV"), day},            {S("IDATTO"), a.act},
                   {S("IDCREDDEB"), d.creditor}, {S("OGGETTO"), d.subject},    {S("CODCDC"), a.costCentre},
                   {S("IMPINI"), cents},        {S("CODCDR"), a.codCdr},       {S("NUMCDR"), a.numCdr},
                   {S("CODRESP"), a.codResp},   {S("IDMAND"), d.order},        {S("NUMDETTMAND"), d.detail},
                   {S("IDTIPORIT"), type},      {S("CODSES"), c.sessionCode()}});
        economic::BookMovement(c, S("CFREVERSALI"), {rev});
        ++made;
    }
    if (made == 0)
        c.refuse(S("Le ritenute del dettaglio %1 del mandato %2 sono già tutte in reversali.").arg(d.detail.toString(), d.orderName));
    // The result is 1 however many orders were made; having made none is refused above.
    return 1;
}

// The collection-order detail named by IDREV and NUMDETTREV, read for update.
struct CollectionDetail {
    // On a detail linked to no withholding idMand is null, and payOver is null until a pay-over
    // order has been made from the detail.
    QVariant order, detail, idMand, numDettMand, type, payOver;
    QString label, orderName;
    Amount amount;
    bool annulled = false;
};

CollectionDetail ReadCollectionDetail(CallContext& c)
{
    CollectionDetail r;
    std::tie(r.order, r.detail) = HeldDetail(c, Kind::CollectionOrder, "NUMDETTREV", S("Dettaglio della reversale non specificato."));
    const auto row = c.sql().firstRow(S("SELECT v.ESER, v.NUMREV, v.DTAANN, v.IDMAND, v.NUMDETTMAND, v.IDTIPORIT, v.IDMANDDAREV, v.IMPATTUALE "
                                        "FROM VWFRMCFDETTREV v WHERE v.IDREV = ? AND v.NUMDETTREV = ?"),
                                      {r.order, r.detail});
    if (!row)
        c.refuse(S("Il dettaglio %1 della reversale non esiste più: aggiornare i dati.").arg(r.detail.toString()));
    r.orderName = S("n. %1/%2").arg(row->at(1).toString(), row->at(0).toString());
    r.label = S("Il dettaglio %1 della reversale %2").arg(r.detail.toString(), r.orderName);
    r.annulled = !row->at(2).isNull();
    r.idMand = row->at(3);
    r.numDettMand = row->at(4);
    r.type = row->at(5);
    r.payOver = row->at(6);
    // This is the current amount, IMPATTUALE, the same column Carried sums, so the ceiling in
    // CollDettMandRev compares like with like.
    r.amount = Amount::fromCents(row->at(7).toLongLong());
    return r;
}

QString OrderName(CallContext& c, const QVariant& idMand)
{
    const auto row = c.sql().firstRow(S("SELECT NUMMAND, ESER FROM CFMANDATI WHERE IDMAND = ?"), {idMand});
    return row ? S("n. %1/%2").arg(row->at(0).toString(), row->at(1).toString()) : idMand.toString();
}

QVariant RequireType(CallContext& c)
{
    const QVariant type = c.value(S("IDTIPORIT"));
    if (type.isNull())
        c.refuse(S("Tipo di ritenuta non specificato."));
    return type;
}

int CollDettMandRev(CallContext& c)
{
    const OrderDetail d = ReadOrderDetail(c);
    if (d.annulled)
        c.refuse(S("Il mandato %1 è annullato: non gli si collegano reversali.").arg(d.orderName));
    const QVariant type = RequireType(c);
    std::optional<Amount> withheld;
    for (const auto& [t, amount] : Withheld(c, d))
        if (t.toLongLong() == type.toLongLong())
            withheld = amount;
    if (!withheld)
        c.refuse(S("%1 non ha ritenute del tipo %2.").arg(d.label, TypeName(c, type)));
    const CollectionDetail r = ReadCollectionDetail(c);
    if (r.annulled)
        c.refuse(S("La reversale %1 è annullata: non si collega.").arg(r.orderName));
    // A detail carries one link at most. Since it is still unlinked here, its amount is not yet in
    // what Carried returns and is not counted twice below.
    if (!r.idMand.isNull())
        c.refuse(S("%1 è già collegato al mandato %2.").arg(r.label, OrderName(c, r.idMand)));
    const Amount left = *withheld - withholding::Carried(c.sql(), d.order, d.detail, type);
    // Equal amounts pass: with 100.00 withheld and 70.00 carried, a detail of 30.00 is linked and
    // one of 30.01 is refused.
    if (r.amount > left)
        c.refuse(S("%1 riscuote %2, più della ritenuta %3 ancora da riscuotere (%4).")
                     .arg(r.label, FormatCurrency(r.amount), TypeName(c, type), FormatCurrency(left)));
    UpdateRow(c.sql(), *FindTable(S("CFDETTREVERSALI")), {S("IDREV"), S("NUMDETTREV")},
              {{S("IDREV"), r.order}, {S("NUMDETTREV"), r.detail}, {S("IDMAND"), d.order}, {S("NUMDETTMAND"), d.detail},
               {S("IDTIPORIT"), type}, {S("CODSES"), c.sessionCode()}});
    return 1;
}

int ScollDettMandRev(CallContext& c)
{
    const OrderDetail d = ReadOrderDetail(c);
    const QVariant type = RequireType(c);
    const CollectionDetail r = ReadCollectionDetail(c);
    // The null test is needed because a null key converts to 0. All the keys must match, so a call
    // made with stale data cannot clear the link to another withholding.
    if (r.idMand.isNull() || r.idMand.toLongLong() != d.order.toLongLong() || r.numDettMand.toLongLong() != d.detail.toLongLong() ||
        r.type.toLongLong() != type.toLongLong())
        c.refuse(S("%1 non è collegato alla ritenuta %2 del dettaglio %3 del mandato %4.")
                     .arg(r.label, TypeName(c, type), d.detail.toString(), d.orderName));
    // the pay-over order stands on what the detail collects
    if (!r.payOver.isNull())
        c.refuse(S("%1 ha già generato il mandato di versamento %2: non si può scollegare.").arg(r.label, OrderName(c, r.payOver)));
    UpdateRow(c.sql(), *FindTable(S("CFDETTREVERSALI")), {S("IDREV"), S("NUMDETTREV")},
              {{S("IDREV"), r.order}, {S("NUMDETTREV"), r.detail}, {S("IDMAND"), QVariant()}, {S("NUMDETTMAND"), QVariant()},
               {S("IDTIPORIT"), QVariant()}, {S("CODSES"), c.sessionCode()}});
    return 1;
}

} // namespace

namespace withholding {

Amount Carried(SqlRunner& sql, const QVariant& idMand, const QVariant& numDettMand, const QVariant& type)
{
    // COALESCE turns the sum over no rows into 0. Orders with a DTAANN are left out, so annulling
    // a collection order frees its amount for a new one.
    return Amount::fromCents(sql.scalar(S("SELECT COALESCE(SUM(IMPATTUALE), 0) FROM VWFRMCFDETTREV WHERE IDMAND = ? AND NUMDETTMAND = ? "
                                          "AND IDTIPORIT = ? AND DTAANN IS NULL"),
                                        {idMand, numDettMand, type})
                                 .toLongLong());
}

} // namespace withholding

void RegisterWithholdingCollection()
{
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    RegisterFunction(kPackage, S("fnRevDaRit"), {id("IDMAND"), id("NUMDETTMAND"), In(S("DATA"), ParamType::Date), SessionParam()}, RevDaRit)
        .withoutLock(kNoLock);
    const std::vector<Param> keys{id("IDMAND"), id("NUMDETTMAND"), id("IDREV"), id("NUMDETTREV"), id("IDTIPORIT"), SessionParam()};
    RegisterFunction(kPackage, S("fnCollDettMandRev"), keys, CollDettMandRev).withoutLock(kNoLock);
    RegisterFunction(kPackage, S("fnScollDettMandRev"), keys, ScollDettMandRev).withoutLock(kNoLock);
}

} // namespace corvan::db
