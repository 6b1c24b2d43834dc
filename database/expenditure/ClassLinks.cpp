// Links of the body's classifications to a commitment, a management-plan chapter or a payment order
// (table CFCLASSMOV, one object per link), the views the links dialog reads, and the locks of a
// commitment or payment order under which their links are written.
//
// Rules of the link functions: an amount is required and not below zero; a classification is
// linked once per object; a payment order takes only classifications of its commitment; a link's
// classification never changes; deleting a commitment's link deletes the links of the same
// classification on that commitment's payment orders. A new link of a commitment or payment order
// is written under this session's lock of it, a new chapter link while no other session holds the
// chapter; a change or deletion under this session's locks of the object and of the classification,
// which the write then releases.

#include "database/expenditure/ExpenditureDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct LinkObject {
    const char* column; // of CFCLASSMOV
    const char* table;  // whose row the link hangs on
};
constexpr LinkObject kObjects[] = {{"IDIMP", "CFIMPEGNI"}, {"IDCAPITOLO", "CFCAPITOLIPEG"}, {"IDMAND", "CFMANDATI"}};

QString LinkColumns()
{
    return S("x.IDMOV, x.IDCLASS, k.CODCLASS, ") + MlAs(S("DESCLASS"), S("k")) + S(", COALESCE(x.IMPORTO, 0) AS IMPORTO, x.CODSES, x.TMSLOCK");
}

// A lock function of a movement under the name the links dialog calls, doing what the movement's
// own lock function does.
void RegisterMovementLock(const QString& package, const QString& name, const QString& key, const QString& entityLock, bool flag)
{
    std::vector<Param> lock{In(key, ParamType::Integer), SessionParam(), In(S("TMSLOCK"))};
    if (flag)
        lock.push_back(In(S("FLDETT")));
    lock.push_back(Out(S("TMSLOCKATTUALE")));
    RegisterFunction(package, name + S("RLkDph"), lock, [package, entityLock, key](CallContext& c) {
        const CallResult r = c.call(package, entityLock + S("RLkDph"),
                                    {c.text(key), QString::number(c.sessionCode()), c.text(S("TMSLOCK")), S("?")});
        if (r.result < 1)
            return c.fail(r.errDiag);
        c.setOutput(S("TMSLOCKATTUALE"), r.values.value(3));
        return 1;
    });
    std::vector<Param> release{In(key, ParamType::Integer), SessionParam()};
    if (flag)
        release.push_back(In(S("FLDETT")));
    RegisterFunction(package, name + S("Rls"), release, [package, entityLock, key](CallContext& c) {
        const CallResult r = c.call(package, entityLock + S("Rls"), {c.text(key), QString::number(c.sessionCode())});
        return r.result < 1 ? c.fail(r.errDiag) : 1;
    });
}

qint64 CheckedAmount(CallContext& c)
{
    const std::optional<Amount> amount = c.amount(S("IMPORTO"));
    if (!amount)
        c.refuse(S("L'importo del collegamento è obbligatorio"));
    if (amount->isNegative())
        c.refuse(S("L'importo del collegamento non può essere negativo"));
    return amount->cents();
}

struct StoredLink {
    qint64 idClass = 0;
    const LinkObject* object = nullptr;
    qint64 objectId = 0;
};

StoredLink ReadLink(CallContext& c)
{
    const auto row = c.sql().firstRow(S("SELECT IDCLASS, IDIMP, IDCAPITOLO, IDMAND FROM CFCLASSMOV WHERE IDMOV = ?") + c.sql().forUpdate(),
                                      {c.value(S("IDMOV"))});
    if (!row)
        c.refuse(S("Il collegamento %1 non esiste più: aggiornare i dati").arg(c.text(S("IDMOV"))));
    StoredLink link;
    link.idClass = row->at(0).toLongLong();
    for (int i = 0; i < 3; ++i)
        if (!row->at(i + 1).isNull()) {
            link.object = &kObjects[i];
            link.objectId = row->at(i + 1).toLongLong();
        }
    if (!link.object)
        c.refuse(S("Il collegamento %1 non è legato a nessun movimento").arg(c.text(S("IDMOV"))));
    return link;
}

// A change or deletion holds the object's and the classification's locks; the write releases them.
void RequireLinkLocks(CallContext& c, const StoredLink& link)
{
    RequireHeldLock(c.sql(), S(link.object->table), {link.objectId}, c.sessionCode());
    RequireHeldLock(c.sql(), S("CFCLASS"), {link.idClass}, c.sessionCode(), S("La classificazione %1 non esiste più: aggiornare i dati"));
}

void ReleaseLinkLocks(CallContext& c, const StoredLink& link)
{
    ReleaseLock(c.sql(), S(link.object->table), LockKey({link.objectId}), c.sessionCode());
    ReleaseLock(c.sql(), S("CFCLASS"), LockKey({link.idClass}), c.sessionCode());
}

} // namespace

void DeclareClassLinks(Module& m)
{
    m.view(S("VWFRMCFCLASSIMP"), S("SELECT x.IDIMP, ") + LinkColumns() + S(" FROM CFCLASSMOV x JOIN CFCLASS k ON k.IDCLASS = x.IDCLASS "
                                                                           "WHERE x.IDIMP IS NOT NULL"));
    m.view(S("VWFRMCFCLASSMAND"), S("SELECT x.IDMAND, ") + LinkColumns() + S(" FROM CFCLASSMOV x JOIN CFCLASS k ON k.IDCLASS = x.IDCLASS "
                                                                            "WHERE x.IDMAND IS NOT NULL"));
    // What a payment order may take: the classifications linked to its commitment.
    m.view(S("VWFRMCLASSDISPMAND"),
           S("SELECT DISTINCT k.IDCLASS AS ID, o.IDMAND, k.IDCLASS, k.CODCLASS, ") + MlAs(S("DESCLASS"), S("k")) +
               S(", k.CODSES, k.TMSLOCK FROM CFMANDATI o JOIN CFCLASSMOV x ON x.IDIMP = o.IDIMP JOIN CFCLASS k ON k.IDCLASS = x.IDCLASS"));
}

void RegisterClassLinkFunctions()
{
    RegisterMovementLock(S("pkGestSpeseImp"), S("fnCFImpCFLiqCfMand"), S("IDIMP"), S("fnCfImpegni"), false);
    RegisterMovementLock(S("pkGestSpeseMand"), S("fnCFMandCFLiqCFImp"), S("IDMAND"), S("fnCfMandati"), true);

    const QString pkg = S("pkGestClass");
    RegisterFunction(pkg, S("fnCFClassMovIns"),
                     {In(S("IDIMP"), ParamType::Integer), In(S("IDMAND"), ParamType::Integer), In(S("IDCAPITOLO"), ParamType::Integer),
                      In(S("IDCLASS"), ParamType::Integer), In(S("IMPORTO"), ParamType::Amount), In(S("FLCONTROLLO")), SessionParam(),
                      Out(S("IDMOV"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const LinkObject* object = nullptr;
                         for (const LinkObject& o : kObjects)
                             if (!c.isNull(S(o.column))) {
                                 if (object)
                                     return c.fail(S("Un collegamento riguarda un solo impegno, capitolo o mandato"));
                                 object = &o;
                             }
                         if (!object)
                             return c.fail(S("Indicare l'impegno, il capitolo o il mandato da collegare"));
                         const QVariant id = c.value(S(object->column));
                         const QVariant idClass = c.value(S("IDCLASS"));
                         if (idClass.isNull() || !sql.exists(S("SELECT 1 FROM CFCLASS WHERE IDCLASS = ?"), {idClass}))
                             return c.fail(S("Classificazione non indicata o inesistente"));
                         const qint64 cents = CheckedAmount(c);
                         const QString table = S(object->table);
                         if (table == QLatin1String("CFCAPITOLIPEG")) {
                             if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id}))
                                 return c.fail(S("Il capitolo %1 non esiste più: aggiornare i dati").arg(id.toString()));
                             CheckNotHeldByOthers(sql, table, LockKey({id}), c.sessionCode());
                         } else {
                             RequireHeldLock(sql, table, {id}, c.sessionCode());
                         }
                         if (table == QLatin1String("CFMANDATI")
                             && !sql.exists(S("SELECT 1 FROM VWFRMCLASSDISPMAND WHERE IDMAND = ? AND IDCLASS = ?"), {id, idClass}))
                             return c.fail(S("La classificazione non è collegata all'impegno del mandato"));
                         if (sql.exists(S("SELECT 1 FROM CFCLASSMOV WHERE %1 = ? AND IDCLASS = ?").arg(S(object->column)), {id, idClass}))
                             return c.fail(S("La classificazione è già collegata"));
                         const qint64 idMov = c.nextId(S("CFCLASSMOV"));
                         sql.exec(S("INSERT INTO CFCLASSMOV (IDMOV, IDCLASS, %1, IMPORTO, CODSES, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?)")
                                      .arg(S(object->column)),
                                  {idMov, idClass, id, cents, c.sessionCode(), NewLockStamp()});
                         c.setOutput(S("IDMOV"), QString::number(idMov));
                         return 1;
                     })
        .withoutLock(S("a new link; its commitment or payment order is held by this session"));
    RegisterFunction(pkg, S("fnCFClassMovUpd"),
                     {In(S("IDMOV"), ParamType::Integer), In(S("IDCLASS"), ParamType::Integer), In(S("IMPORTO"), ParamType::Amount),
                      SessionParam(), Out(S("ESITO"))},
                     [](CallContext& c) {
                         const StoredLink link = ReadLink(c);
                         if (c.integer(S("IDCLASS")).value_or(link.idClass) != link.idClass)
                             return c.fail(S("La classificazione di un collegamento non può essere cambiata"));
                         const qint64 cents = CheckedAmount(c);
                         RequireLinkLocks(c, link);
                         c.sql().exec(S("UPDATE CFCLASSMOV SET IMPORTO = ?, CODSES = ?, TMSLOCK = ? WHERE IDMOV = ?"),
                                      {cents, c.sessionCode(), NewLockStamp(), c.value(S("IDMOV"))});
                         ReleaseLinkLocks(c, link);
                         c.setOutput(S("ESITO"), S("S"));
                         return 1;
                     })
        .underHeldLock(S("the locks of the link's object and classification"));
    RegisterFunction(pkg, S("fnCFClassMovDel"), {In(S("IDMOV"), ParamType::Integer), SessionParam()}, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        const StoredLink link = ReadLink(c);
        RequireLinkLocks(c, link);
        if (S(link.object->column) == QLatin1String("IDIMP")) {
            // the commitment's payment orders lose the same classification
            QSqlQuery q = sql.query(S("SELECT DISTINCT x.IDMAND FROM CFCLASSMOV x JOIN CFMANDATI o ON o.IDMAND = x.IDMAND "
                                      "WHERE o.IDIMP = ? AND x.IDCLASS = ?"),
                                    {link.objectId, link.idClass});
            QVariantList orders;
            while (q.next())
                orders << q.value(0);
            for (const QVariant& order : orders)
                CheckNotHeldByOthers(sql, S("CFMANDATI"), LockKey({order}), c.sessionCode());
            sql.exec(S("DELETE FROM CFCLASSMOV WHERE IDCLASS = ? AND IDMAND IN (SELECT IDMAND FROM CFMANDATI WHERE IDIMP = ?)"),
                     {link.idClass, link.objectId});
        }
        sql.exec(S("DELETE FROM CFCLASSMOV WHERE IDMOV = ?"), {c.value(S("IDMOV"))});
        ReleaseLinkLocks(c, link);
        return 1;
    }).underHeldLock(S("the locks of the link's object and classification"));
}

} // namespace corvan::db
