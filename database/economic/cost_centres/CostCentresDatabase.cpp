/*
 * Describes the two registers of splits as data and reads a stored split back through whichever
 * register it is given. A caller turns a movement's keys into a header id with FindSplit, then
 * passes that id to ReadSplit for the header and its rows. Both take the key columns from the same
 * list per register, so a column added there must exist on the header table. The descriptions are
 * function-local statics, built on first use and constant from then on.
 */
#include "database/economic/cost_centres/CostCentresDatabase.h"

#include "database/economic/cost_centres/SplitKinds.h"
#include "database/economic/journal/JournalDatabase.h"

#include <QSqlQuery>
#include <mutex>

namespace corvan::db {

namespace cdc {

const Register& Own()
{
    static const Register r{false, S("CFFINPERCDC"), S("CFDETTFINPERCDC"), S("IDFINPERCDC"), S("CODCDC"), QString(), S("CEPRINOTCDC"), S("CODCDC")};
    return r;
}

const Register& Sibling()
{
    static const Register r{true, S("CFFINPERCDCZORAK"), S("CFDETTFINPERCDCZORAK"), S("IDFINPERCDCZORAK"), S("CODCDCZORAK"), S("Zorak"),
                            S("CEPRINOTCDCZORAK"), S("CODCDCZORAK")};
    return r;
}

// `keys` and `tableKeys` are paired by position, since the names can differ: for kind 3 the
// header's NUMDETTBECSPESA is looked up as NUMDETTBEC in ECDETTBECSPESA.
const std::vector<MovementKind>& Kinds()
{
    static const std::vector<MovementKind> kinds{
        {0, {"IDIMP", "NUMDETTIMP"}, "CFDETTIMPEGNI", {"IDIMP", "NUMDETTIMP"}},
        {1, {"IDFATT"}, "CIFATTURE", {"IDFATT"}},
        {2, {"IDACC", "NUMDETTACC"}, "CFDETTACCERTAMENTI", {"IDACC", "NUMDETTACC"}},
        {3, {"IDBECSPESA", "NUMDETTBECSPESA"}, "ECDETTBECSPESA", {"IDBECSPESA", "NUMDETTBEC"}},
        {4, {"IDBECENTRATA", "NUMDETTBECENTRATA"}, "ECDETTBECENTRATA", {"IDBECENTRATA", "NUMDETTBEC"}},
        {5, {"IDMANDMUTUO"}, "MUMANDMUTUI", {"IDMANDMUTUO"}},
        {6, {"POSIZIONE", "NUMRATA"}, "MUPIANIAMMORT", {"POSIZIONE", "NUMRATA"}, true}};
    return kinds;
}

const std::vector<const char*>& OwnKeyColumns()
{
    static const std::vector<const char*> keys{"IDIMP", "NUMDETTIMP", "IDFATT", "IDACC", "NUMDETTACC"};
    return keys;
}

const std::vector<const char*>& SiblingKeyColumns()
{
    static const std::vector<const char*> keys{"IDIMP",      "NUMDETTIMP",        "IDFATT",   "IDACC",   "NUMDETTACC", "IDBECSPESA",
                                               "NUMDETTBECSPESA", "IDBECENTRATA", "NUMDETTBECENTRATA", "POSIZIONE", "NUMRATA", "IDMANDMUTUO"};
    return keys;
}

// The percentage times 10000, so 100 percent is 1000000. Text is cut, not rounded: "2,45" gives
// whole 2 and decimals "4500", thus 24500, and digits past the fourth are dropped. The sign is
// kept apart because the whole part of "-0,5" is 0 and would lose it.
qint64 Rate4(const QVariant& v)
{
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qRound64(v.toDouble() * 10000);
    const QString t = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const bool negative = t.startsWith(QLatin1Char('-'));
    QString whole = dot < 0 ? t : t.left(dot);
    whole.remove(QLatin1Char('-')).remove(QLatin1Char('+'));
    const QString decimals = dot < 0 ? QString() : (t.mid(dot + 1) + S("0000")).left(4);
    const qint64 r = whole.toLongLong() * 10000 + decimals.toLongLong();
    return negative ? -r : r;
}

std::optional<Split> ReadSplit(SqlRunner& sql, const Register& r, qint64 id)
{
    const std::vector<const char*>& columns = r.sibling ? SiblingKeyColumns() : OwnKeyColumns();
    QStringList keys;
    for (const char* column : columns)
        keys << S(column);
    const auto head = sql.firstRow(S("SELECT IMPORTO, INDPRC, %1 FROM %2 WHERE %3 = ?").arg(keys.join(S(", ")), r.header, r.id), {id});
    if (!head)
        return std::nullopt;
    Split s;
    s.id = id;
    s.totalCents = head->at(0).toLongLong();
    s.byPercentage = head->at(1).toString() == QLatin1String("S");
    // The key columns follow IMPORTO and INDPRC in the select, hence the offset of 2.
    for (int i = 0; i < keys.size(); ++i)
        if (!head->at(i + 2).isNull())
            s.keys.insert(keys[i], head->at(i + 2));
    // The own register selects NULL in place of the action, so the column positions read below
    // hold for both.
    QSqlQuery q = sql.query(S("SELECT %1, %2, IMPORTO, PRCIMPORTO FROM %3 WHERE %4 = ? ORDER BY %1")
                                .arg(r.centre, r.sibling ? S("IDAZIONE") : S("NULL"), r.rows, r.id),
                            {id});
    while (q.next())
        s.rows.push_back({q.value(0).toString(), q.value(1), q.value(2).toLongLong(), Rate4(q.value(3))});
    return s;
}

// Every key column of the register takes part: one absent from `keys` must be NULL on the header,
// and needs IS NULL because "= ?" bound to null matches no row.
std::optional<qint64> FindSplit(SqlRunner& sql, const Register& r, const QVariantHash& keys)
{
    QStringList where;
    QVariantList values;
    for (const char* column : r.sibling ? SiblingKeyColumns() : OwnKeyColumns()) {
        const QVariant v = keys.value(S(column));
        if (v.isNull()) {
            where << S(column) + S(" IS NULL");
        } else {
            where << S(column) + S(" = ?");
            values << v;
        }
    }
    const QVariant id = sql.scalar(S("SELECT %1 FROM %2 WHERE %3").arg(r.id, r.header, where.join(S(" AND "))), values);
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

} // namespace cdc

void RegisterCostCentresDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEconomicJournalDatabase();
        cdc::RegisterSplitFunctions();
        cdc::RegisterRealignment();
    });
}

} // namespace corvan::db
