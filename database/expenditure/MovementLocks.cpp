// The lock pairs of the movement forms' modify mode (the revenue ones are registered in
// database/revenue). A lock of a movement holds the movement and every movement that stands on it: a
// commitment's liquidations and the payment orders that pay them, a liquidation's payment orders, an
// assessment's collection orders; an order holds itself only. So two sessions can work on two
// liquidations of one commitment at once, but not on a commitment and one of its liquidations; what a
// detail draws from the movements above it is checked inside its own write (DetailWrites.cpp).
// An order's second lock (its UEB) holds the order's chapter while an order is cancelled, deleted or
// changed inside its edit bracket, which needs the order's own lock first.

#include "database/expenditure/MovementChain.h"

#include "database/engine/LockChecks.h"
#include "database/engine/Session.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace corvan::db {
namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace
} // namespace corvan::db

namespace corvan::db::chain {

namespace {

// Gives the name a user reads in messages, number before year: number 5 of 2026 becomes "La
// liquidazione n. 5/2026". The callers select the year first, so the order of the arguments
// matters.
QString LabelOf(Kind k, const QVariant& year, const QVariant& number)
{
    return S("%1 n. %2/%3").arg(Info(k).name, number.toString(), year.toString());
}

// `ids` is SQL text, a subquery that yields keys of kind `k`, and `values` must fill its
// placeholders in the order they appear. Rows are added after what `out` already holds, sorted by
// key. Unlike Movement and Movements, this read does not ask for the rows for update.
void Append(CallContext& c, std::vector<Link>& out, Kind k, const QString& ids, const QVariantList& values)
{
    const KindInfo& i = Info(k);
    QSqlQuery q = c.sql().query(S("SELECT %1, ESER, %2, TMSLOCK FROM %3 WHERE %1 IN (%4) ORDER BY %1").arg(i.key, i.number, i.table, ids),
                                values);
    while (q.next())
        out.push_back({k, q.value(0), q.value(3).toString(), LabelOf(k, q.value(1), q.value(2))});
}

} // namespace

const KindInfo& Info(Kind k)
{
    // The rows stand in the order of the enumerators of Kind, because the enumerator itself is the
    // index: PaymentOrder is 2 and gives CFMANDATI. A new kind needs its row at the same position,
    // or every kind after it gets another one's table and key.
    static const KindInfo info[] = {
        {S("CFIMPEGNI"), S("IDIMP"), S("NUMIMP"), S("L'impegno")},
        {S("CFLIQUIDAZIONI"), S("IDLIQ"), S("NUMLIQ"), S("La liquidazione")},
        {S("CFMANDATI"), S("IDMAND"), S("NUMMAND"), S("Il mandato")},
        {S("CFACCERTAMENTI"), S("IDACC"), S("NUMACC"), S("L'accertamento")},
        {S("CFREVERSALI"), S("IDREV"), S("NUMREV"), S("La reversale")},
    };
    return info[int(k)];
}

Link Movement(CallContext& c, Kind k, const QVariant& id)
{
    const KindInfo& i = Info(k);
    if (id.isNull())
        c.refuse(S("Movimento non specificato."));
    // The stamp is read together with the row lock, so the stamp a caller compares cannot be
    // changed by another transaction before this one ends.
    const auto row = c.sql().firstRow(S("SELECT ESER, %1, TMSLOCK FROM %2 WHERE %3 = ?").arg(i.number, i.table, i.key) + c.sql().forUpdate(),
                                      {id});
    if (!row)
        c.refuse(S("Il movimento %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    return {k, id, row->at(2).toString(), LabelOf(k, row->at(0), row->at(1))};
}

// Works in two passes: the batches fill a hash, then the ids are walked again to build the result.
// A repeated id therefore gives a repeated link, and an empty list gives an empty result without
// any statement.
std::vector<Link> Movements(CallContext& c, Kind k, const QVariantList& ids)
{
    const KindInfo& i = Info(k);
    // Keyed by the text of the id, so that a key the caller holds as another variant type than the
    // database returns is still found.
    QHash<QString, Link> found;
    constexpr qsizetype Batch = 500;
    for (qsizetype from = 0; from < ids.size(); from += Batch) {
        // The last batch takes what remains: 1200 ids go out as 500, 500 and 200. Inside the loop
        // n is at least 1, so the IN list below, one placeholder plus n - 1 repeated ones, is
        // never empty.
        const qsizetype n = std::min(Batch, ids.size() - from);
        QSqlQuery q = c.sql().query(S("SELECT %1, ESER, %2, TMSLOCK FROM %3 WHERE %1 IN (?%4) ORDER BY %1")
                                        .arg(i.key, i.number, i.table, S(", ?").repeated(n - 1))
                + c.sql().forUpdate(),
            ids.mid(from, n));
        while (q.next())
            found.insert(q.value(0).toString(),
                { k, q.value(0), q.value(3).toString(), LabelOf(k, q.value(1), q.value(2)) });
    }
    std::vector<Link> out;
    out.reserve(size_t(ids.size()));
    // The order of the result comes from this loop, not from the ORDER BY of the batches. A null
    // id or a missing row is found only here, after all the reads, and the first one in the
    // caller's order is the one refused.
    for (const QVariant& id : ids) {
        if (id.isNull())
            c.refuse(S("Movimento non specificato."));
        const auto it = found.constFind(id.toString());
        if (it == found.constEnd())
            c.refuse(S("Il movimento %1 non esiste più: aggiornare i dati.").arg(id.toString()));
        out.push_back({ k, id, it->stamp, it->label });
    }
    return out;
}

std::vector<Link> Below(CallContext& c, Kind k, const QVariant& id)
{
    std::vector<Link> out;
    if (k == Kind::Commitment) {
        // UNION drops duplicates, so a liquidation that names the commitment both in its header
        // and in a detail is listed once.
        const QString liqs = S("SELECT IDLIQ FROM CFLIQUIDAZIONI WHERE IDIMP = ? UNION SELECT IDLIQ FROM CFDETTLIQUIDAZIONI WHERE IDIMP = ?");
        Append(c, out, Kind::Liquidation, liqs, {id, id});
        // The liquidation subquery is put in twice and holds two placeholders each time; with the
        // two direct tests on IDIMP that makes 1 + 2 + 1 + 2 = 6 values, all the same commitment.
        // A change to `liqs` must keep this list in step.
        Append(c, out, Kind::PaymentOrder,
               S("SELECT IDMAND FROM CFMANDATI WHERE IDIMP = ? OR IDLIQ IN (%1) "
                 "UNION SELECT IDMAND FROM CFDETTMANDATI WHERE IDIMP = ? OR IDLIQ IN (%1)").arg(liqs),
               {id, id, id, id, id, id});
    } else if (k == Kind::Liquidation) {
        Append(c, out, Kind::PaymentOrder,
               S("SELECT IDMAND FROM CFMANDATI WHERE IDLIQ = ? UNION SELECT IDMAND FROM CFDETTMANDATI WHERE IDLIQ = ?"), {id, id});
    } else if (k == Kind::Assessment) {
        Append(c, out, Kind::CollectionOrder,
               S("SELECT IDREV FROM CFREVERSALI WHERE IDACC = ? UNION SELECT IDREV FROM CFDETTREVERSALI WHERE IDACC = ?"), {id, id});
    }
    return out;
}

QString LockKeyOf(const Link& l) { return LockKey({l.id}); }

void RefuseHeldByOthers(CallContext& c, const Link& l) { RefuseHeldByOthers(c, std::vector<Link>{l}); }

// Groups the lock keys by table and builds one LockChecks for each table, then goes through the
// links in the order given. The refusal so names the first held link of that order, and an empty
// list passes.
void RefuseHeldByOthers(CallContext& c, const std::vector<Link>& links)
{
    // every question first, a few statements for each table, so that they go out together
    std::map<QString, QStringList> keys;
    for (const Link& l : links)
        keys[Info(l.kind).table] << LockKeyOf(l);
    std::map<QString, LockChecks> checks;
    for (const auto& [table, ofTable] : keys)
        checks.try_emplace(table, c.sql(), table, ofTable);
    for (const Link& l : links) {
        try {
            // Every table of `links` was entered above, so the lookup cannot miss. The refusal
            // raised here speaks of the lock alone; it is caught to put the movement's label in
            // front of it.
            checks.at(Info(l.kind).table).refuseHeldByOthers(LockKeyOf(l), c.sessionCode());
        } catch (const Refusal& r) {
            c.refuse(S("%1: %2").arg(l.label, r.message()));
        }
    }
}

} // namespace corvan::db::chain

namespace corvan::db::chain {

namespace {

// The order's chapter, as the order or the movement above it names it; null when neither does.
std::optional<QVariantList> ChapterOf(CallContext& c, Kind order, const QVariant& id)
{
    const KindInfo& o = Info(order);
    const KindInfo& above = Info(order == Kind::CollectionOrder ? Kind::Assessment : Kind::Commitment);
    // The order's own IDCAPITOLO wins over that of the movement above. The LEFT JOIN keeps an
    // order that has no movement above it, while the inner join on the chapter leaves no row when
    // neither names one, which callers see as an empty optional.
    return c.sql().firstRow(S("SELECT p.IDCAPITOLO, p.TMSLOCK, p.ESER, p.CAP, p.ART FROM %1 o "
                              "LEFT JOIN %2 i ON i.%3 = o.%3 "
                              "JOIN CFCAPITOLIPEG p ON p.IDCAPITOLO = COALESCE(o.IDCAPITOLO, i.IDCAPITOLO) WHERE o.%4 = ?")
                                .arg(o.table, above.table, above.key, o.key),
                            {id});
}

} // namespace

// The steps go from reading to writing: the stamp is compared first, then the whole chain is
// checked, and only then is any lock recorded. A chain held in part by another session is thus
// refused before this call has recorded anything.
int LockChain(CallContext& c, Kind k)
{
    const Link own = Movement(c, k, c.value(0));
    const QString read = c.text(S("TMSLOCK"));
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare il movimento: manca il riferimento TMSLOCK letto dai dati."));
    if (read != own.stamp)
        return c.fail(S("%1 è stato modificato da un altro utente: aggiornare i dati e riprovare.").arg(own.label));
    // The movement itself comes first, so when both it and something below it are held, the
    // message names the movement the user asked for.
    std::vector<Link> held{own};
    for (const Link& l : Below(c, k, own.id))
        held.push_back(l);
    RefuseHeldByOthers(c, held);
    // Each link is recorded with its own stamp, as read in this call, not with the stamp of the
    // movement at the top.
    for (const Link& l : held)
        RecordLock(c.sql(), Info(l.kind).table, LockKeyOf(l), c.sessionCode(), l.stamp);
    c.setOutput(S("TMSLOCKATTUALE"), own.stamp);
    return 1;
}

// A movement another live session holds is left alone (ReleaseLock), and what was added to the chain
// meanwhile was never this session's.
int ReleaseChain(CallContext& c, Kind k)
{
    // The movement is not read here, since Movement would refuse one that is gone; its lock can
    // still be given back from the key alone. The key text is the same one LockKeyOf makes from a
    // link with this id.
    const QVariant id = c.value(0);
    if (id.isNull())
        return c.fail(S("Movimento non specificato."));
    ReleaseLock(c.sql(), Info(k).table, LockKey({id}), c.sessionCode());
    for (const Link& l : Below(c, k, id))
        ReleaseLock(c.sql(), Info(l.kind).table, LockKeyOf(l), c.sessionCode());
    return 1;
}

int LockOrderChapter(CallContext& c, Kind order)
{
    const Link own = Movement(c, order, c.value(0));
    // The name is joined on while %1 stays open for the key, giving for example "Il mandato %1 non
    // esiste più". This check stands in for the stamp comparison of LockChain, as this call
    // receives no TMSLOCK.
    RequireHeldLock(c.sql(), Info(order).table, {own.id}, c.sessionCode(), Info(order).name + S(" %1 non esiste più: aggiornare i dati."));
    // An order without a chapter is no failure: nothing more is locked, TMSLOCKUEB is left unset
    // and the call still succeeds with the order's stamp.
    if (const auto chapter = ChapterOf(c, order, own.id)) {
        const QString key = LockKey({chapter->at(0)});
        try {
            CheckNotHeldByOthers(c.sql(), S("CFCAPITOLIPEG"), key, c.sessionCode());
        } catch (const Refusal& r) {
            // The columns follow ChapterOf's SELECT: 3 is the chapter, 4 the article and 2 the
            // year, so the text starts like "Il capitolo 120/3 del 2026".
            c.refuse(S("Il capitolo %1/%2 del %3: %4").arg(chapter->at(3).toString(), chapter->at(4).toString(), chapter->at(2).toString(),
                                                           r.message()));
        }
        RecordLock(c.sql(), S("CFCAPITOLIPEG"), key, c.sessionCode(), chapter->at(1).toString());
        if (c.function().indexOf(S("TMSLOCKUEB")) >= 0)
            c.setOutput(S("TMSLOCKUEB"), chapter->at(1).toString());
    }
    c.setOutput(S("TMSLOCKATTUALE"), own.stamp);
    return 1;
}

// Succeeds as well when the order names no chapter or no longer exists, since there is then
// nothing to release.
int ReleaseOrderChapter(CallContext& c, Kind order)
{
    if (c.value(0).isNull())
        return c.fail(S("Movimento non specificato."));
    ReleaseChapterOfOrder(c, order, c.value(0));
    return 1;
}

void ReleaseChapterOfOrder(CallContext& c, Kind order, const QVariant& id)
{
    // The chapter is looked up through the order's row, so a caller that deletes the order must
    // call this first, as DeleteRowAndLock does; afterwards the lookup finds nothing and the
    // chapter's lock would stay.
    if (const auto chapter = ChapterOf(c, order, id))
        ReleaseLock(c.sql(), S("CFCAPITOLIPEG"), LockKey({chapter->at(0)}), c.sessionCode());
}

} // namespace corvan::db::chain

namespace corvan::db {

// The key has to remain the first parameter of each function, because the lock code reads it by
// position, while TMSLOCK and the outputs go by name. A lock and its release must also be given
// the same Kind, or the release would look in another table.
void RegisterMovementLockFunctions()
{
    using namespace chain;
    const QString kImp = S("pkGestSpeseImp"), kLiq = S("pkGestSpeseLiq"), kMand = S("pkGestSpeseMand");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };

    ReplaceFunction(kImp, S("fnCFImpCFLiqCfMandRlkDph"),
        { id("IDIMP"), SessionParam(), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE")) },
        [](CallContext& c) { return LockChain(c, Kind::Commitment); });
    ReplaceFunction(kImp, S("fnCfImpCfLiqCfMandRls"), { id("IDIMP"), SessionParam() },
        [](CallContext& c) { return ReleaseChain(c, Kind::Commitment); });
    RegisterFunction(kLiq, S("fnCFLiqCFImpCFMandRLkDph"), {id("IDLIQ"), SessionParam(), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE"))},
                     [](CallContext& c) { return LockChain(c, Kind::Liquidation); });
    RegisterFunction(kLiq, S("fnCFLiqCFImpCFMandRls"), {id("IDLIQ"), SessionParam()},
                     [](CallContext& c) { return ReleaseChain(c, Kind::Liquidation); });
    // FLAPP: the side of the order, always "S" from the expenditure form
    ReplaceFunction(kMand, S("fnCFMandCFLiqCFImpRLkDph"),
        { id("IDMAND"), SessionParam(), In(S("TMSLOCK")), In(S("FLAPP"), ParamType::Flag),
            Out(S("TMSLOCKATTUALE")) },
        [](CallContext& c) { return LockChain(c, Kind::PaymentOrder); });
    ReplaceFunction(kMand, S("fnCFMandCFLiqCFImpRls"),
        { id("IDMAND"), SessionParam(), In(S("FLAPP"), ParamType::Flag) },
        [](CallContext& c) { return ReleaseChain(c, Kind::PaymentOrder); });

    RegisterFunction(kMand, S("fnCFMandCFLiqCFImpUEBRLkDph"),
                     {id("IDMAND"), SessionParam(), Out(S("TMSLOCKATTUALE")), Out(S("TMSLOCKUEB"))},
                     [](CallContext& c) { return LockOrderChapter(c, Kind::PaymentOrder); });
    RegisterFunction(kMand, S("fnCFMandCFLiqCFImpUEBRls"), {id("IDMAND"), SessionParam()},
                     [](CallContext& c) { return ReleaseOrderChapter(c, Kind::PaymentOrder); });
}

} // namespace corvan::db
