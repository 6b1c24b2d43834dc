// What changes a real-estate asset's state outside its card: the disposal of the bulk wizard, which
// writes the motive, date, notes and deed of each ticked asset, and the passage of an asset under
// construction into the inventory. Both run under the lock the caller took and end it.

#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <vector>

namespace corvan::db::realestate {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const Kind& KindOfKey(const char* column)
{
    for (const Kind& k : Kinds())
        if (qstrcmp(k.key, column) == 0)
            return k;
    return Kinds().front();
}

// The one asset the owner slots name, refused unless exactly one holds a key.
std::pair<const Kind*, QVariant> Named(CallContext& c, std::initializer_list<const char*> owners)
{
    const Kind* kind = nullptr;
    QVariant key;
    for (const char* column : owners) {
        const QVariant v = c.value(S(column));
        if (v.isNull())
            continue;
        if (kind)
            c.refuse(S("Indicare un solo bene."));
        kind = &KindOfKey(column);
        key = v;
    }
    if (!kind)
        c.refuse(S("Manca il codice del bene."));
    return { kind, key };
}

// The states a disposal takes an asset from: those the register's card lets go out of the inventory.
bool Disposable(const QString& state, const QString& to)
{
    static const QStringList from { S("P"), S("I"), S("D"), S("U"), S("A") };
    return from.contains(state) && state != to;
}

int Dispose(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const auto [kind, key] = Named(c, { "IDFABBRICATO", "IDTERRENO", "IDOPERAPUBBL", "IDRETEVIARIA" });
    const QString table = S(kind->table), column = S(kind->key);
    RequireHeldLock(sql, table, { key }, c.sessionCode(), MissingAsset());
    const QString to = c.text(S("CODSTATO")).trimmed().toUpper();
    if (to != QLatin1String("F") && to != QLatin1String("A"))
        return c.fail(S("Stato di cessazione non valido: %1").arg(to));
    if (!c.date(S("DTACESSAZ")))
        return c.fail(S("Dati obbligatori non inseriti o errati: specificare la data di cessazione."));
    const QString state = sql.scalar(S("SELECT CODSTATO FROM %1 WHERE %2 = ?").arg(table, column), { key }).toString();
    if (!Disposable(state, to))
        return c.fail(state == QLatin1String("F") ? S("Il bene %1 è già fuori inventario.").arg(key.toString())
                                                  : S("Il bene %1 non è in inventario: non può essere ceduto.").arg(key.toString()));
    const struct {
        const char *argument, *table, *column, *what;
    } refs[] = { { "IDMOTIVOCESSAZ", "PIMOTIVICESSAZ", "IDMOTIVOCESSAZ", "Il motivo di cessazione" },
        { "IDATTOPRCESSAZ", "PIATTIPROPR", "IDATTOPROPR", "L'atto di proprietà" } };
    for (const auto& r : refs) {
        const QVariant v = c.value(S(r.argument));
        // the deeds' register may not be installed yet: its key is then taken as given
        if (!v.isNull() && FindTable(S(r.table)) && !sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(r.table), S(r.column)), { v }))
            return c.fail(S("%1 %2 non esiste.").arg(S(r.what), v.toString()));
    }
    UpdateRow(sql, *FindTable(table), { column },
        { { column, key }, { S("CODSTATO"), to }, { S("IDMOTIVOCESSAZ"), c.value(S("IDMOTIVOCESSAZ")) }, { S("DTACESSAZ"), c.value(S("DTACESSAZ")) },
            { S("NOTECESSAZ"), c.value(S("NOTECESSAZ")) }, { S("IDATTOPRCESSAZ"), c.value(S("IDATTOPRCESSAZ")) }, { S("CODSES"), c.sessionCode() } });
    ReleaseLock(sql, table, LockKey({ key }), c.sessionCode());
    return 1;
}

// An asset under construction enters the inventory; one whose construction ceased does not.
int IntoInventory(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const auto [kind, key] = Named(c, { "IDFABBRICATO", "IDOPERAPUBBL", "IDRETEVIARIA" });
    const QString table = S(kind->table), column = S(kind->key);
    RequireHeldLock(sql, table, { key }, c.sessionCode(), MissingAsset());
    const QString state = sql.scalar(S("SELECT CODSTATO FROM %1 WHERE %2 = ?").arg(table, column), { key }).toString();
    if (state != QLatin1String("C"))
        return c.fail(S("Il bene %1 non è in immobilizzazione: non può passare in inventario.").arg(key.toString()));
    UpdateRow(sql, *FindTable(table), { column }, { { column, key }, { S("CODSTATO"), S("I") }, { S("CODSES"), c.sessionCode() } });
    ReleaseLock(sql, table, LockKey({ key }), c.sessionCode());
    return 1;
}

} // namespace

void DeclareDisposal()
{
    RegisterFunction(S("PkInventario"), S("fnPIBeniImmobiliCessaz"),
        { In(S("IDFABBRICATO"), ParamType::Integer), In(S("IDTERRENO"), ParamType::Integer), In(S("IDOPERAPUBBL"), ParamType::Integer),
            In(S("IDRETEVIARIA"), ParamType::Integer), In(S("CODSTATO")), In(S("IDMOTIVOCESSAZ"), ParamType::Integer),
            In(S("DTACESSAZ"), ParamType::Date), In(S("NOTECESSAZ")), In(S("IDATTOPRCESSAZ"), ParamType::Integer), SessionParam() },
        Dispose)
        .underHeldLock();
    RegisterFunction(S("PkInventario"), S("fnBeneInInventario"),
        { In(S("IDFABBRICATO"), ParamType::Integer), In(S("IDOPERAPUBBL"), ParamType::Integer), In(S("IDRETEVIARIA"), ParamType::Integer),
            SessionParam() },
        IntoInventory)
        .underHeldLock();
}

} // namespace corvan::db::realestate
