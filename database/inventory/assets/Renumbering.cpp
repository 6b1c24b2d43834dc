// The renumbering of inventory numbers without gaps, one group of assets per call: the movable
// assets; the road network; and the other real estate in three groups:
//   "1" demanial: the public works,
//   "2" of public use by destination: the buildings and the land,
//   "3" available patrimonial: buildings, land and public works passed, whole or in part, to the
//       available assets (state "D" or "U"), which leave groups "1" and "2".
// Prepared rows without a number keep none. Movable numbers are one sequence; real-estate numbers
// run per asset type over the four kinds, so a group's assets of a type take, in the order of their
// old numbers, the lowest numbers that no asset of that type outside the group holds.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QSet>
#include <algorithm>
#include <map>

namespace corvan::db::inventory {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct Member {
    const char* table;
    const char* key;
    const char* condition; // on the table's rows, or empty for all
};

const char* const kAvailable = "CODSTATO IN ('D', 'U')";
const char* const kNotAvailable = "CODSTATO NOT IN ('D', 'U')";

const std::vector<Member>& RealEstateMembers()
{
    static const std::vector<Member> all { { "PIFABBRICATI", "IDFABBRICATO", "" }, { "PITERRENI", "IDTERRENO", "" },
        { "PIRETEVIARIA", "IDRETEVIARIA", "" }, { "PIOPEREPUBBL", "IDOPERAPUBBL", "" } };
    return all;
}

std::vector<Member> GroupMembers(const QString& group)
{
    if (group == QLatin1String("1"))
        return { { "PIOPEREPUBBL", "IDOPERAPUBBL", kNotAvailable } };
    if (group == QLatin1String("2"))
        return { { "PIFABBRICATI", "IDFABBRICATO", kNotAvailable }, { "PITERRENI", "IDTERRENO", kNotAvailable } };
    if (group == QLatin1String("3"))
        return { { "PIFABBRICATI", "IDFABBRICATO", kAvailable }, { "PITERRENI", "IDTERRENO", kAvailable },
            { "PIOPEREPUBBL", "IDOPERAPUBBL", kAvailable } };
    return {};
}

QString Where(const Member& m, bool inside)
{
    QString w = S(" WHERE PROGRINVENT IS NOT NULL AND CODSESBOZZA IS NULL");
    if (*m.condition)
        w += inside ? S(" AND %1").arg(S(m.condition)) : S(" AND NOT (%1)").arg(S(m.condition));
    return w;
}

// A row that another session holds locked (or the whole table) stops the run before any change:
// its card would save its old number back.
void CheckNoneHeldByOthers(CallContext& c, const QString& table)
{
    SqlRunner& sql = c.sql();
    for (const QVariantList& row : sql.ask(S("SELECT DISTINCT CHIAVE FROM CFLOCKS WHERE TABELLA = ? AND CODSESSIONE <> ?"),
                                          { table, c.sessionCode() })
                                       .rows())
        CheckNotHeldByOthers(sql, table, row.at(0).toString(), c.sessionCode());
}

struct Row {
    qint64 number;
    int member;
    qint64 key;
};

// Gives each row, in order, the next number not in `taken`; only changed rows are written, each with
// a new stamp so that a card read before cannot lock it with the old one.
void Renumber(CallContext& c, std::vector<Row> rows, const std::vector<Member>& members, const QSet<qint64>& taken)
{
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.number, a.member, a.key) < std::tie(b.number, b.member, b.key);
    });
    SqlRunner& sql = c.sql();
    std::vector<QString> updates;
    for (const Member& m : members)
        updates.push_back(S("UPDATE %1 SET PROGRINVENT = ?, CODSES = ?, TMSLOCK = ? WHERE %2 = ?").arg(S(m.table), S(m.key)));
    qint64 next = 1;
    for (const Row& r : rows) {
        while (taken.contains(next))
            ++next;
        if (r.number != next)
            sql.later(updates[r.member], { next, c.sessionCode(), NewLockStamp(), r.key });
        ++next;
    }
}

int RenumberMovables(CallContext& c)
{
    CheckNoneHeldByOthers(c, S("PIBENIMOBILI"));
    // one sequence in the order of the old numbers, in one statement: a statement a row costs a
    // round trip a row on PostgreSQL; the changed rows share one new stamp
    c.sql().exec(S("UPDATE PIBENIMOBILI SET PROGRINVENT = n.NUMERO, CODSES = ?, TMSLOCK = ? "
                   "FROM (SELECT IDBENEMOBILE AS IDBENE, ROW_NUMBER() OVER (ORDER BY PROGRINVENT, IDBENEMOBILE) AS NUMERO "
                   "FROM PIBENIMOBILI WHERE PROGRINVENT IS NOT NULL) n "
                   "WHERE PIBENIMOBILI.IDBENEMOBILE = n.IDBENE AND PIBENIMOBILI.PROGRINVENT <> n.NUMERO"),
        { c.sessionCode(), NewLockStamp() });
    return 1;
}

// The group's members renumbered per asset type, around the numbers of that type held outside it.
int RenumberRealEstate(CallContext& c, const std::vector<Member>& members)
{
    SqlRunner& sql = c.sql();
    for (const Member& m : members)
        if (sql.tableExists(S(m.table)))
            CheckNoneHeldByOthers(c, S(m.table));
    // by type (null: assets without one, a type of their own)
    std::map<QString, std::vector<Row>> inside;
    std::map<QString, QSet<qint64>> outside;
    const auto typeOf = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
    for (std::size_t i = 0; i < members.size(); ++i)
        if (sql.tableExists(S(members[i].table)))
        for (const QVariantList& r : sql.ask(S("SELECT IDTIPOBENE, PROGRINVENT, %1 FROM %2").arg(S(members[i].key), S(members[i].table)) +
                                         Where(members[i], true))
                                         .rows())
            inside[typeOf(r.at(0))].push_back({ r.at(1).toLongLong(), int(i), r.at(2).toLongLong() });
    for (const Member& all : RealEstateMembers()) {
        const auto own = std::find_if(members.begin(), members.end(), [&](const Member& m) { return qstrcmp(m.table, all.table) == 0; });
        if ((own != members.end() && !*own->condition) || !sql.tableExists(S(all.table)))
            continue; // the whole table is in the group, or the body keeps no real estate
        const QString where = own == members.end() ? S(" WHERE PROGRINVENT IS NOT NULL") : Where(*own, false);
        for (const QVariantList& r : sql.ask(S("SELECT IDTIPOBENE, PROGRINVENT FROM %1").arg(S(all.table)) + where).rows())
            outside[typeOf(r.at(0))].insert(r.at(1).toLongLong());
    }
    for (auto& [type, rows] : inside)
        Renumber(c, std::move(rows), members, outside[type]);
    return 1;
}

} // namespace

void DeclareRenumbering()
{
    RegisterFunction(S("PkInventario"), S("fnPIBeniMobiliCompatta"), { SessionParam() }, RenumberMovables)
        .withoutLock(S("refused while another session holds a row; every changed row gets a new stamp"));
    RegisterFunction(S("PkInventario"), S("fnPIBeniImmobiliCompatta"), { In(S("GRUPPO")), SessionParam() }, [](CallContext& c) {
        const std::vector<Member> members = GroupMembers(c.text(S("GRUPPO")).trimmed());
        if (members.empty())
            return c.fail(S("Gruppo di beni immobili sconosciuto: indicare 1, 2 o 3."));
        return RenumberRealEstate(c, members);
    }).withoutLock(S("refused while another session holds a row; every changed row gets a new stamp"));
    RegisterFunction(S("PkInventario"), S("fnPIReteViariaCompatta"), { In(S("VUOTO")), SessionParam() }, [](CallContext& c) {
        return RenumberRealEstate(c, { { "PIRETEVIARIA", "IDRETEVIARIA", "" } });
    }).withoutLock(S("refused while another session holds a row; every changed row gets a new stamp"));
}

} // namespace corvan::db::inventory
