// The notes of a liquidation or payment-order detail and the due date of a payment order. The form
// writes them without a lock of its own, so each refuses a movement that another session holds (a
// lock of a movement above also holds it). The due-date call carries no session: every live lock
// counts as another's, the caller's own included.

#include "database/expenditure/MovementChain.h"

#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

using namespace chain;
QString S(const char* s) { return QString::fromUtf8(s); }

// The NOTE of the detail (id, number) of a movement of kind `k` that no other session holds.
int WriteDetailNote(CallContext& c, Kind k, const QString& table, const QString& numberColumn)
{
    const Link m = Movement(c, k, c.value(0));
    RefuseHeldByOthers(c, m);
    const QString key = Info(k).key;
    const QVariant number = c.value(1);
    if (!c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?").arg(table, key, numberColumn), {m.id, number}))
        c.refuse(S("Il dettaglio %1 non esiste più: aggiornare i dati.").arg(number.toString()));
    UpdateRow(c.sql(), *FindTable(table), {key, numberColumn}, {{key, m.id}, {numberColumn, number}, {S("NOTE"), c.value(S("NOTE"))}});
    return 1;
}

} // namespace

void RegisterOrderNotesAndDueDateFunctions()
{
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    const QString why = S("la maschera non blocca il movimento: uno tenuto da un'altra sessione è rifiutato");

    RegisterFunction(S("pkGestSpeseLiq"), S("fnCFDettLiqNoteUpd"), {id("IDLIQ"), id("NUMDETTLIQ"), In(S("NOTE")), SessionParam()},
                     [](CallContext& c) { return WriteDetailNote(c, Kind::Liquidation, S("CFDETTLIQUIDAZIONI"), S("NUMDETTLIQ")); })
        .withoutLock(why);
    RegisterFunction(S("pkGestSpeseMand"), S("fnCFDettMandNoteUpd"), {id("IDMAND"), id("NUMDETTMAND"), In(S("NOTE")), SessionParam()},
                     [](CallContext& c) { return WriteDetailNote(c, Kind::PaymentOrder, S("CFDETTMANDATI"), S("NUMDETTMAND")); })
        .withoutLock(why);
    // An empty date takes the due date away.
    RegisterFunction(S("pkGestSpeseMand"), S("fnDtaScadMandUpd"), {id("IDMAND"), In(S("DTASCAD"), ParamType::Date)}, [](CallContext& c) {
        const Link m = Movement(c, Kind::PaymentOrder, c.value(0));
        RefuseHeldByOthers(c, m);
        UpdateRow(c.sql(), *FindTable(S("CFMANDATI")), {S("IDMAND")}, {{S("IDMAND"), m.id}, {S("DTASCAD"), c.value(S("DTASCAD"))}});
        return 1;
    }).withoutLock(S("la chiamata non porta la sessione: un mandato tenuto da qualunque sessione è rifiutato"));
}

} // namespace corvan::db
