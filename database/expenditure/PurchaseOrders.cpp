// Purchase orders of a commitment detail (pkMagazzino): an order is numbered within its year when
// it is created and stays locked by the session that created it until its data are saved or it is
// removed; its lines are written under the order's lock. A line's amount is its quantity (a whole
// number) times its unit amount, so in cents it is exact and nothing is rounded; the order's total
// must be the sum of its lines when it is saved.

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/expenditure/Generation.h"

#include <QDate>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkMagazzino");
const QString kOrders = QStringLiteral("CMORDINI");
const QString kLines = QStringLiteral("CMDETTORDINI");

QString Cents(qint64 cents) { return Amount::fromCents(cents).toWireText(); }

// The next number of the year's orders; the numbering is held until the transaction ends.
qint64 NextOrderNumber(SqlRunner& sql, int year)
{
    generation::SerialiseNumbering(sql, kOrders, year);
    return sql.scalar(S("SELECT COALESCE(MAX(NUMORDINE), 0) + 1 FROM CMORDINI WHERE ESER = ?"), {year}).toLongLong();
}

void RequireOrderLock(CallContext& c, const QVariant& id)
{
    if (id.isNull())
        c.refuse(S("Ordine non specificato."));
    RequireHeldLock(c.sql(), kOrders, {id}, c.sessionCode(), S("L'ordine %1 non esiste più: aggiornare i dati."));
}

void ReleaseOrderLock(CallContext& c, const QVariant& id)
{
    c.sql().later(S("DELETE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), {kOrders, LockKey({id})});
}

qint64 LinesTotal(SqlRunner& sql, const QVariant& id)
{
    return sql.scalar(S("SELECT COALESCE(SUM(IMPDETTORD), 0) FROM CMDETTORDINI WHERE IDORDINE = ?"), {id}).toLongLong();
}

// A new order of the commitment detail (or of none), in the year of its commitment (or the current
// one), locked for the calling session so that the dialog that asked for it can fill it.
int NextOrder(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant idImp = c.value(S("IDIMP")), numDett = c.value(S("NUMDETTIMP"));
    if (idImp.isNull() != numDett.isNull())
        return c.fail(S("Indicare sia l'impegno sia il dettaglio dell'ordine."));
    int year = QDate::currentDate().year();
    if (!idImp.isNull()) {
        const auto detail = sql.firstRow(S("SELECT i.ESER FROM CFDETTIMPEGNI d JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP "
                                           "WHERE d.IDIMP = ? AND d.NUMDETTIMP = ?"),
                                         {idImp, numDett});
        if (!detail)
            return c.fail(S("Il dettaglio %2 dell'impegno %1 non esiste.").arg(idImp.toString(), numDett.toString()));
        year = detail->at(0).toInt();
    }
    const LockCheck whole(sql, kOrders, S("*"), LockIntent::Insert);
    const qint64 id = IdFrom(AskNewKey(sql, kOrders), kOrders);
    whole.refuseHeldByOthers(c.sessionCode());
    const QString stamp = NewLockStamp();
    InsertRow(sql, *FindTable(kOrders),
              {{S("IDORDINE"), id}, {S("ESER"), year}, {S("NUMORDINE"), NextOrderNumber(sql, year)}, {S("IDIMP"), idImp},
               {S("NUMDETTIMP"), numDett}, {S("IMPTOTORD"), qint64(0)}, {S("FLEVASO"), S("N")}, {S("CODSES"), c.sessionCode()},
               {S("TMSLOCK"), stamp}});
    RecordLock(sql, kOrders, LockKey({id}), c.sessionCode(), stamp);
    c.setOutput(S("IDORDINE"), QString::number(id));
    return 1;
}

// The order's data; the year follows the date, and an order moved to another year takes the next
// number of that year.
int UpdateOrder(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant id = c.value(S("IDORDINE"));
    RequireOrderLock(c, id);
    const std::optional<QDate> date = c.date(S("DTAORDINE"));
    if (!date)
        return c.fail(S("La data dell'ordine è obbligatoria."));
    const std::optional<Amount> total = c.amount(S("IMPTOTORD"));
    const qint64 lines = sql.scalar(S("SELECT COUNT(*) FROM CMDETTORDINI WHERE IDORDINE = ?"), {id}).toLongLong();
    if (lines == 0)
        return c.fail(S("L'ordine deve avere almeno un dettaglio."));
    const qint64 sum = LinesTotal(sql, id);
    if (!total || total->cents() != sum)
        return c.fail(S("L'importo totale dell'ordine (%1) deve essere la somma dei suoi dettagli (%2).")
                          .arg(total ? total->toWireText() : S("-"), Cents(sum)));
    QVariantHash values{{S("IDORDINE"), id},
                        {S("DTAORDINE"), c.value(S("DTAORDINE"))},
                        {S("DESORDINE"), c.value(S("DESORDINE"))},
                        {S("IMPTOTORD"), sum},
                        {S("FLEVASO"), c.isNull(S("FLEVASO")) ? QVariant(S("N")) : c.value(S("FLEVASO"))},
                        {S("IDFATT"), c.value(S("IDFATT"))},
                        {S("CODSES"), c.sessionCode()}};
    const int year = date->year();
    if (sql.scalar(S("SELECT ESER FROM CMORDINI WHERE IDORDINE = ?"), {id}).toInt() != year) {
        values.insert(S("ESER"), year);
        values.insert(S("NUMORDINE"), NextOrderNumber(sql, year));
    }
    UpdateRow(sql, *FindTable(kOrders), {S("IDORDINE")}, values);
    ReleaseOrderLock(c, id);
    return 1;
}

int DeleteOrder(CallContext& c)
{
    const QVariant id = c.value(S("IDORDINE"));
    RequireOrderLock(c, id);
    c.sql().later(S("DELETE FROM CMDETTORDINI WHERE IDORDINE = ?"), {id});
    c.sql().later(S("DELETE FROM CMORDINI WHERE IDORDINE = ?"), {id});
    ReleaseOrderLock(c, id);
    return 1;
}

// A line of the order; the amount sent, when there is one, must be the one its figures give.
int InsertLine(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant id = c.value(S("IDORDINE"));
    RequireOrderLock(c, id);
    const std::optional<qint64> quantity = c.integer(S("QTADETTORD"));
    if (!quantity || *quantity < 1 || *quantity > 999999999)
        return c.fail(S("La quantità deve essere compresa tra 1 e 999999999."));
    const std::optional<Amount> unit = c.amount(S("IMPUNITA"));
    if (!unit)
        return c.fail(S("L'importo unitario è obbligatorio."));
    if (unit->cents() < 0)
        return c.fail(S("L'importo unitario non può essere negativo."));
    qint64 amount = 0;
    if (__builtin_mul_overflow(unit->cents(), *quantity, &amount))
        return c.fail(S("L'importo del dettaglio è troppo grande."));
    if (const std::optional<Amount> sent = c.amount(S("IMPDETTORD")); sent && sent->cents() != amount)
        return c.fail(S("L'importo del dettaglio (%1) deve essere la quantità per l'importo unitario (%2).").arg(sent->toWireText(), Cents(amount)));
    const qint64 number = sql.scalar(S("SELECT COALESCE(MAX(NUMDETTORD), 0) + 1 FROM CMDETTORDINI WHERE IDORDINE = ?"), {id}).toLongLong();
    InsertRow(sql, *FindTable(kLines),
              {{S("IDORDINE"), id}, {S("NUMDETTORD"), number}, {S("DESDETTORD"), c.value(S("DESDETTORD"))}, {S("QTADETTORD"), *quantity},
               {S("IMPUNITA"), qint64(unit->cents())}, {S("IMPDETTORD"), amount}, {S("CODSES"), c.sessionCode()}});
    c.setOutput(S("NUMDETTORD"), QString::number(number));
    return 1;
}

int DeleteLine(CallContext& c)
{
    const QVariant id = c.value(S("IDORDINE")), number = c.value(S("NUMDETTORD"));
    RequireOrderLock(c, id);
    if (number.isNull() || !c.sql().exists(S("SELECT 1 FROM CMDETTORDINI WHERE IDORDINE = ? AND NUMDETTORD = ?"), {id, number}))
        return c.fail(S("Il dettaglio %1 dell'ordine non esiste più: aggiornare i dati.").arg(number.toString()));
    c.sql().later(S("DELETE FROM CMDETTORDINI WHERE IDORDINE = ? AND NUMDETTORD = ?"), {id, number});
    return 1;
}

// One order of the demo body on the street-lighting commitment of the demo movements, with two
// lines, dated as that commitment.
void DemoOrders(DemoContext& d)
{
    constexpr qint64 kCommitment = 900018;
    SqlRunner& sql = d.sql();
    if (sql.exists(S("SELECT 1 FROM CMORDINI")))
        return;
    const auto commitment = sql.firstRow(S("SELECT ESER, DTAIMP FROM CFIMPEGNI WHERE IDIMP = ? AND EXISTS "
                                           "(SELECT 1 FROM CFDETTIMPEGNI WHERE IDIMP = ? AND NUMDETTIMP = 1)"),
                                         {kCommitment, kCommitment});
    if (!commitment)
        return;
    constexpr qint64 kOrder = 900001;
    const struct {
        const char* description;
        qint64 quantity, unit;
    } lines[] = {{"Lampade a LED da 60 W‡LED-Lampen 60 W", 20, 4500}, {"Pali di sostegno in acciaio‡Stahlmasten", 4, 27550}};
    qint64 total = 0;
    int number = 0;
    for (const auto& l : lines) {
        d.insert(kLines, {{S("IDORDINE"), kOrder}, {S("NUMDETTORD"), ++number}, {S("DESDETTORD"), S(l.description)},
                          {S("QTADETTORD"), l.quantity}, {S("IMPUNITA"), l.unit}, {S("IMPDETTORD"), l.quantity * l.unit}});
        total += l.quantity * l.unit;
    }
    d.insert(kOrders, {{S("IDORDINE"), kOrder}, {S("ESER"), commitment->at(0)}, {S("NUMORDINE"), 1}, {S("DTAORDINE"), commitment->at(1)},
                       {S("IDIMP"), kCommitment}, {S("NUMDETTIMP"), 1}, {S("IMPTOTORD"), total}, {S("FLEVASO"), S("N")},
                       {S("DESORDINE"), S("Materiale per l'illuminazione pubblica‡Material für die öffentliche Beleuchtung")}});
    RaiseSequence(sql, kOrders, kOrder);
}

} // namespace

void DeclarePurchaseOrderDemo(Module& demo) { demo.demo(DemoOrders); }

// The lock pair of an order is the generic one of its entity; the writes are the order's own.
void DeclarePurchaseOrders(Module& m)
{
    m.entity(kPackage, S("CMOrdini"), kOrders).generatedKey();
}

// After the entities: these replace the generic writes of the order.
void RegisterPurchaseOrderFunctions()
{
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    RegisterFunction(kPackage, S("fnCMOrdiniNextVal"), {id("IDIMP"), id("NUMDETTIMP"), SessionParam(), Out(S("IDORDINE"))}, NextOrder);
    ReplaceFunction(kPackage, S("fnCMOrdiniUpd"),
        { id("IDORDINE"), In(S("DTAORDINE"), ParamType::Date), In(S("DESORDINE")),
            In(S("IMPTOTORD"), ParamType::Amount), In(S("FLEVASO"), ParamType::Flag), id("IDFATT"),
            SessionParam() },
        UpdateOrder)
        .underHeldLock();
    ReplaceFunction(kPackage, S("fnCMOrdiniDel"), { id("IDORDINE"), SessionParam() }, DeleteOrder)
        .underHeldLock();
    RegisterFunction(kPackage, S("fnCMDettOrdiniIns"),
                     {id("IDORDINE"), In(S("DESDETTORD")), id("QTADETTORD"), In(S("IMPUNITA"), ParamType::Amount),
                      In(S("IMPDETTORD"), ParamType::Amount), SessionParam(), Out(S("NUMDETTORD"))},
                     InsertLine);
    // FLCANC: the dialog always sends "S"
    RegisterFunction(kPackage, S("fnCMDettOrdiniDel"), {id("IDORDINE"), id("NUMDETTORD"), SessionParam(), In(S("FLCANC"), ParamType::Flag)},
                     DeleteLine)
        .underHeldLock(S("il blocco di CMORDINI"));
}

} // namespace corvan::db
