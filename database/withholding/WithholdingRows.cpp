// The withholdings of a payment-order detail, one row per type (CFDETTRIT), as the withholding
// dialog writes them while the payment order is locked by its form. The figures stay such that the
// detail's net never goes below zero: the amount a withholding is computed on is not above the
// detail, the subject share not above that amount, and all the detail's withholdings together not
// above the detail. What collection orders already collect of a withholding is not taken from
// under them.

#include "values/Formats.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/expenditure/DetailWrites.h"
#include "database/withholding/WithholdingOrders.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = S("PkGestSpeseMand");
// The one list behind both the amount parameters of the insert and update functions and the
// columns Write fills, so a column added here reaches both; CFDETTRIT must have it too.
const QStringList kAmounts{S("IMPORTO"), S("IMPRIT"), S("IMPNSOGG"), S("IMPINPS"), S("IMPREG1"), S("IMPPROV1"), S("IMPCOM")};

// What a write works on: the three key values of the row, the type's name for the messages and the
// detail's current amount, the ceiling for the checks in Write.
struct Target {
    QVariant order, detail, type;
    QString typeName;
    Amount detailAmount;
};

// The locked payment order's live detail and the withholding type, as every write needs them.
Target ReadTarget(CallContext& c)
{
    Target t{c.value(S("IDMAND")), c.value(S("NUMDETTMAND")), c.value(S("IDTIPORIT")), {}, {}};
    // Stands before the reads because the checks further on compare against figures that must not
    // move until the write; the order's lock is what holds them still.
    details::RequireMovementLock(c, S("CFMANDATI"), S("IDMAND"), t.order);
    if (!c.sql().scalar(S("SELECT DTAANN FROM CFMANDATI WHERE IDMAND = ?"), {t.order}).isNull())
        c.refuse(S("Il mandato è annullato: le sue ritenute non possono essere cambiate."));
    if (t.detail.isNull())
        c.refuse(S("Dettaglio del mandato non specificato."));
    // A refusal has to leave the function: the row is dereferenced right after the check with no
    // second test, here and for the type below.
    const auto detail = c.sql().firstRow(S("SELECT IMPATTUALE FROM VWFRMCFDETTMAND WHERE IDMAND = ? AND NUMDETTMAND = ?"), {t.order, t.detail});
    if (!detail)
        c.refuse(S("Il dettaglio %1 del mandato non esiste più: aggiornare i dati.").arg(t.detail.toString()));
    t.detailAmount = Amount::fromCents(detail->at(0).toLongLong());
    if (t.type.isNull())
        c.refuse(S("Il tipo di ritenuta è obbligatorio."));
    const auto type = c.sql().firstRow(S("SELECT CODTIPORIT FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?"), {t.type});
    if (!type)
        c.refuse(S("Il tipo di ritenuta %1 non esiste.").arg(t.type.toString()));
    // A type without a code is named by its key, so that a message never shows a blank name.
    t.typeName = type->at(0).toString().isEmpty() ? t.type.toString() : type->at(0).toString();
    return t;
}

bool RowExists(CallContext& c, const Target& t)
{
    // The row is asked for with the database's locking clause, so that the row found here is still
    // there when the update or delete reaches it. Before an insert there is normally no row to
    // lock.
    return c.sql().exists(S("SELECT 1 FROM CFDETTRIT WHERE IDMAND = ? AND NUMDETTMAND = ? AND IDTIPORIT = ?") + c.sql().forUpdate(),
                          {t.order, t.detail, t.type});
}

void RequireRow(CallContext& c, const Target& t)
{
    if (!RowExists(c, t))
        c.refuse(S("La ritenuta %1 del dettaglio non esiste più: aggiornare i dati.").arg(t.typeName));
}

// Insert and update share all the checks and differ only in whether the row must be absent or
// present. Nothing is written until the last check has passed, so a refusal leaves the row as it
// was.
int Write(CallContext& c, bool insert)
{
    const Target t = ReadTarget(c);
    if (insert && RowExists(c, t))
        c.refuse(S("Il dettaglio ha già la ritenuta %1: modificarla.").arg(t.typeName));
    if (!insert)
        RequireRow(c, t);
    // All seven amounts go into the row, on update too: one the caller leaves out is stored as 0
    // and does not keep its old value.
    QVariantHash v{{S("IDMAND"), t.order}, {S("NUMDETTMAND"), t.detail}, {S("IDTIPORIT"), t.type}, {S("CODSES"), c.sessionCode()}};
    for (const QString& column : kAmounts) {
        const Amount a = details::AmountOrZero(c, column);
        if (a.isNegative())
            c.refuse(S("Gli importi della ritenuta non possono essere negativi."));
        v.insert(column, qint64(a.cents()));
    }
    // The loop above lets zero pass; the amount the withholding is computed on must be more than
    // that. It may equal the detail: on a detail of 1,000.00, 1,000.00 passes and 1,000.01 is
    // refused.
    const Amount base = details::RequirePositive(c, S("IMPORTO"));
    if (base > t.detailAmount)
        c.refuse(S("L'importo %1 supera quello del dettaglio del mandato (%2).").arg(FormatCurrency(base), FormatCurrency(t.detailAmount)));
    if (details::AmountOrZero(c, S("IMPNSOGG")) > base)
        c.refuse(S("L'imponibile soggetto supera l'importo %1.").arg(FormatCurrency(base)));
    const Amount withheld = details::AmountOrZero(c, S("IMPRIT"));
    // Lowering a withholding stops at what is already collected. With 150.00 in collection orders,
    // 200.00 can go down to 150.00 but not to 149.99.
    const Amount carried = withholding::Carried(c.sql(), t.order, t.detail, t.type);
    if (withheld < carried)
        c.refuse(S("La ritenuta %1 è già in reversali per %2: non può scendere sotto.").arg(t.typeName, FormatCurrency(carried)));
    // The row's own type is left out, or an update would count it twice. On a detail of 1,000.00
    // with 300.00 of other types, raising this one from 200.00 to 700.00 gives 300.00 + 700.00 and
    // passes; with the stored 200.00 included it would be refused. Only IMPRIT is summed, since
    // the other amounts are its parts or its base.
    const Amount others = Amount::fromCents(c.sql()
                                                .scalar(S("SELECT COALESCE(SUM(IMPRIT), 0) FROM CFDETTRIT WHERE IDMAND = ? AND NUMDETTMAND = ? "
                                                          "AND IDTIPORIT <> ?"),
                                                        {t.order, t.detail, t.type})
                                                .toLongLong());
    if (others + withheld > t.detailAmount)
        c.refuse(S("Le ritenute del dettaglio (%1) supererebbero il suo importo (%2).")
                     .arg(FormatCurrency(others + withheld), FormatCurrency(t.detailAmount)));
    const Table& table = *FindTable(S("CFDETTRIT"));
    if (insert) {
        InsertRow(c.sql(), table, v);
        // The row gets no generated key: within the detail its type identifies it, so that is what
        // the caller gets back.
        c.setOutput(S("IDNUOVO"), t.type.toString());
    } else {
        // The type is part of the key, so an update cannot change it; moving a withholding to
        // another type takes a delete and an insert.
        UpdateRow(c.sql(), table, table.primaryKeyColumns(), v);
    }
    return 1;
}

// Stricter than the lower limit in Write: a linked collection detail blocks the delete whatever
// its amount and even if its order is annulled, because the query looks at the link alone.
int Delete(CallContext& c)
{
    const Target t = ReadTarget(c);
    RequireRow(c, t);
    if (c.sql().exists(S("SELECT 1 FROM CFDETTREVERSALI WHERE IDMAND = ? AND NUMDETTMAND = ? AND IDTIPORIT = ?"), {t.order, t.detail, t.type}))
        c.refuse(S("La ritenuta %1 è collegata a reversali: scollegarle prima.").arg(t.typeName));
    c.sql().exec(S("DELETE FROM CFDETTRIT WHERE IDMAND = ? AND NUMDETTMAND = ? AND IDTIPORIT = ?"), {t.order, t.detail, t.type});
    return 1;
}

} // namespace

void RegisterWithholdingRowFunctions()
{
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    std::vector<Param> params{id("IDMAND"), id("NUMDETTMAND"), id("IDTIPORIT")};
    for (const QString& column : kAmounts)
        params.push_back(In(column, ParamType::Amount));
    params.push_back(SessionParam());
    const QString held = S("il blocco del mandato, preso dalla maschera in modifica");
    RegisterFunction(kPackage, S("fnCFDettRitUpd"), params, [](CallContext& c) { return Write(c, false); }).underHeldLock(held);
    // Added after the update is registered, so that only the insert declares this output.
    params.push_back(Out(S("IDNUOVO")));
    RegisterFunction(kPackage, S("fnCFDettRitIns"), params, [](CallContext& c) { return Write(c, true); });
    RegisterFunction(kPackage, S("fnCFDettRitDel"), {id("IDMAND"), id("NUMDETTMAND"), id("IDTIPORIT"), SessionParam()}, Delete)
        .underHeldLock(held);
}

} // namespace corvan::db
