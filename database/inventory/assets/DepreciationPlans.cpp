// Depreciation plans of an asset and of the contributions that financed it: the computation of a
// whole plan with constant or variable instalments, and the rows the instalment dialogs write.

#include "database/inventory/assets/DepreciationPlan.h"
#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Planner.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <algorithm>
#include <cmath>

namespace corvan::db::inventory {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// A layer's amount times a cumulative share given in (ten-thousandths of a percent)^2.
qint64 ShareOf(qint64 cents, __int128 share)
{
    constexpr __int128 whole = __int128(kWholePercent) * kWholePercent;
    return qint64((__int128(cents) * share + whole / 2) / whole);
}

struct Year {
    qint64 cents = 0;
    qint64 coefficient = -1; // the first layer's share that year; -1 while it has none
};

void AddLayer(std::map<int, Year>& plan, const PlanLayer& layer, qint64 coefficient, qint64 firstYearPercent, bool first)
{
    constexpr __int128 whole = __int128(kWholePercent) * kWholePercent;
    __int128 before = 0, share = __int128(coefficient) * firstYearPercent;
    qint64 done = 0;
    for (int year = layer.firstYear; done < layer.cents; ++year) {
        share = std::min(share, whole);
        const qint64 upTo = ShareOf(layer.cents, share);
        Year& y = plan[year];
        y.cents += upTo - done;
        if (first)
            y.coefficient = qint64((share - before) / kWholePercent);
        done = upTo;
        before = share;
        share += __int128(coefficient) * kWholePercent;
    }
}

} // namespace

std::vector<PlanInstalment> ComputePlan(const std::vector<PlanLayer>& layers, qint64 coefficient, qint64 firstYearPercent,
    const std::map<int, qint64>& booked)
{
    std::map<int, Year> plan;
    qint64 left = 0;
    bool first = true;
    for (const PlanLayer& layer : layers) {
        if (layer.cents <= 0)
            continue;
        AddLayer(plan, layer, coefficient, firstYearPercent, first);
        first = false;
        left += layer.cents;
    }
    int lastBooked = 0;
    for (const auto& [year, cents] : booked) {
        left -= cents;
        lastBooked = std::max(lastBooked, year);
    }
    std::vector<PlanInstalment> out;
    for (const auto& [year, y] : plan) {
        if (booked.count(year) || left <= 0)
            continue;
        const qint64 cents = std::min(y.cents, left);
        if (cents <= 0)
            continue;
        out.push_back({ year, cents, y.coefficient < 0 ? coefficient : y.coefficient });
        left -= cents;
    }
    if (left > 0) {
        if (!out.empty())
            out.back().cents += left;
        else
            out.push_back({ std::max(lastBooked, plan.empty() ? 0 : plan.rbegin()->first) + 1, left, coefficient });
    }
    return out;
}

namespace {

qint64 PercentOf(const QVariant& v) { return qRound64(v.toDouble() * 10000.0); }
int YearOf(const QVariant& year, const QVariant& date)
{
    if (!year.isNull() && year.toInt() > 0)
        return year.toInt();
    return date.isNull() ? 0 : date.toString().left(4).toInt();
}

enum class PlanOf { Asset, Contributions };

int CalculatePlan(CallContext& c, PlanOf of, bool variable)
{
    SqlRunner& sql = c.sql();
    const auto [owner, key] = CalledOwner(c);
    const Table* assets = FindTable(AssetOwnerTable(owner));
    if (!assets)
        c.refuse(S("Il piano di ammortamento di questo tipo di bene non è gestito."));
    const QString table = assets->name();
    CheckNotHeldByOthers(sql, table, LockKey({ key }), c.sessionCode());
    const bool hasTotal = assets->find(S("IMPTOTALE")) != nullptr, hasState = assets->find(S("CODSTATO")) != nullptr;
    // the asset, its layers and its booked instalments asked at once: one round trip, not three
    const SqlRunner::Pending assetRow = sql.ask(
        S("SELECT a.IMPAMMORT, a.ANNOINIZIOAMM, a.PERCPRIMOANNO, k.PERCAMMCOEFF, a.IDAMMCOEFF, %1, %2 "
          "FROM %3 a LEFT JOIN PIAMMCOEFF k ON k.IDAMMCOEFF = a.IDAMMCOEFF WHERE a.%4 = ?")
            .arg(hasTotal ? S("a.IMPTOTALE") : S("0"), hasState ? S("a.CODSTATO") : S("''"), table, owner),
        { key });
    const QString layerSql = of == PlanOf::Asset
        ? S("SELECT IMPVARAMMORT, ANNOINIAMMORT, DTAVARIAZ FROM PIVARIAZBENI WHERE %1 = ? ORDER BY "
            "IDVARIAZBENE")
        : S("SELECT IMPORTO, ANNOINIAMMORT, DTACONTR FROM PICONTRIBUTI WHERE %1 = ? ORDER BY IDCONTRIBUTO");
    const SqlRunner::Pending layerRows = sql.ask(layerSql.arg(owner), { key });
    const QString planTable = of == PlanOf::Asset ? S("PIPIANIAMMORT") : S("PIPIANIAMMCONTR");
    const QString planKey = of == PlanOf::Asset ? S("IDPIANOAMMORT") : S("IDPIANOAMMCONTR");
    // one call per asset, each on a plan table that grows with the calls before it
    PlanEachRun(sql);
    const SqlRunner::Pending bookedRows = sql.ask(
        S("SELECT ANNOAMMORT, IMPAMMORT FROM %1 WHERE %2 = ? AND FLCONTABIL = 'S'").arg(planTable, owner),
        { key });
    const auto asset = assetRow.firstRow();
    if (!asset)
        c.refuse(S("Il bene %1 non esiste più: aggiornare i dati").arg(key.toString()));
    const QString state = asset->at(6).toString();
    if (state == QLatin1String("F") || state == QLatin1String("A"))
        c.refuse(S("Il bene è fuori inventario o in attesa di cessazione: il piano non si può ricalcolare."));
    if (asset->at(4).isNull() || asset->at(3).isNull())
        c.refuse(S("Specificare il coefficiente di ammortamento del bene."));
    const qint64 coefficient = PercentOf(asset->at(3));
    if (coefficient <= 0 || coefficient > kWholePercent)
        c.refuse(S("Il coefficiente di ammortamento deve essere maggiore di 0 e al massimo 100."));
    const int firstYear = asset->at(1).toInt();
    if (firstYear <= 0)
        c.refuse(S("Specificare l'anno di inizio ammortamento del bene."));
    const qint64 firstYearPercent = asset->at(2).isNull() ? kWholePercent : PercentOf(asset->at(2));
    if (firstYearPercent <= 0 || firstYearPercent > kWholePercent)
        c.refuse(S("La percentuale del primo anno deve essere maggiore di 0 e al massimo 100."));

    // the layers: the original amount and the variations, or the contributions
    std::vector<PlanLayer> layers;
    qint64 original = 0, variations = 0;
    if (of == PlanOf::Asset) {
        original = asset->at(0).toLongLong() > 0 ? asset->at(0).toLongLong() : asset->at(5).toLongLong();
        layers.push_back({ original, firstYear });
        for (const QVariantList& v : layerRows.rows()) {
            variations += v.at(0).toLongLong();
            layers.push_back({ v.at(0).toLongLong(), std::max(firstYear, YearOf(v.at(1), v.at(2))) });
        }
    } else {
        for (const QVariantList& v : layerRows.rows()) {
            const int year = YearOf(v.at(1), v.at(2));
            layers.push_back({ v.at(0).toLongLong(), year > 0 ? year : firstYear });
        }
        if (layers.empty())
            c.refuse(S("Il bene non ha contributi da ammortizzare."));
    }
    qint64 total = 0;
    for (const PlanLayer& l : layers)
        total += l.cents;
    if (total <= 0)
        c.refuse(S("Non c'è alcun importo da ammortizzare."));
    if (!variable) {
        int from = layers.front().firstYear;
        for (const PlanLayer& l : layers)
            from = std::min(from, l.firstYear);
        layers = { { total, from } };
    } else {
        std::stable_sort(layers.begin(), layers.end(), [](const PlanLayer& a, const PlanLayer& b) { return a.firstYear < b.firstYear; });
    }

    // booked instalments stay; the others are computed again, written with the statements after them
    std::map<int, qint64> booked;
    for (const QVariantList& v : bookedRows.rows())
        booked[v.at(0).toInt()] += v.at(1).toLongLong();
    sql.later(
        S("DELETE FROM %1 WHERE %2 = ? AND (FLCONTABIL IS NULL OR FLCONTABIL <> 'S')").arg(planTable, owner),
        { key });
    PlanAsTheEngineChooses(sql);
    const std::vector<PlanInstalment> plan = ComputePlan(layers, coefficient, firstYearPercent, booked);
    qint64 id = ReserveIds(sql, planTable, qint64(plan.size()));
    RowInserts rows(sql, *FindTable(planTable));
    for (const PlanInstalment& i : plan)
        rows.add({ { planKey, id++ }, { owner, key }, { S("ANNOAMMORT"), i.year },
            { S("PERCAMMCOEFF"), QString::number(double(i.coefficient) / 10000.0, 'f', 4) },
            { S("IMPAMMORT"), i.cents }, { S("FLCONTABIL"), S("N") }, { S("CODSES"), c.sessionCode() } });
    rows.flush();
    if (of == PlanOf::Asset && assets->find(S("FLTIPOPIANO")))
        sql.later(S("UPDATE %1 SET FLTIPOPIANO = 'A', IMPAMMPIANO = ?, IMPVARPIANO = ? WHERE %2 = ?")
                      .arg(table, owner),
            { original, variations, key });
    return 1;
}

// A hand-made change of the asset's plan: it no longer is the one computed on the plan amounts.
void MarkHandMade(SqlRunner& sql, const QString& owner, const QVariant& key)
{
    const Table* assets = FindTable(AssetOwnerTable(owner));
    if (assets && assets->find(S("FLTIPOPIANO")) && !key.isNull())
        sql.exec(S("UPDATE %1 SET FLTIPOPIANO = 'M' WHERE %2 = ? AND FLTIPOPIANO = 'A'").arg(assets->name(), owner), { key });
}

void CheckInstalment(EntityWrite& w, PlanOf of)
{
    const QString planTable = w.table().name(), planKey = w.table().primaryKeyColumns().first();
    SqlRunner& sql = w.sql();
    const QStringList owners = AssetOwnerColumns();
    const auto stored = w.op() == EntityOp::Insert
        ? std::optional<QVariantList>()
        : sql.firstRow(S("SELECT FLCONTABIL, ANNOAMMORT, PERCAMMCOEFF, IMPAMMORT, %1 FROM %2 WHERE %3 = ?")
                           .arg(owners.join(S(", ")), planTable, planKey),
              { w.value(planKey) });
    if (w.op() == EntityOp::Delete) {
        if (!stored)
            return;
        if (of == PlanOf::Contributions && stored->at(0).toString() == QLatin1String("S"))
            w.refuse(S("Cancellazione impossibile.La rata è stata contabilizzata."));
        for (int i = 0; i < owners.size(); ++i)
            if (of == PlanOf::Asset && !stored->at(4 + i).isNull())
                MarkHandMade(sql, owners.at(i), stored->at(4 + i));
        return;
    }
    CheckAssetOwner(w);
    const QVariant year = w.value(S("ANNOAMMORT"));
    if (year.isNull())
        w.refuse(S("Dati obbligatori non inseriti o errati: specificare l'anno di ammortamento."));
    if (year.toInt() < 1900 || year.toInt() > 2999)
        w.refuse(S("Anno di ammortamento non valido: %1").arg(year.toString()));
    const double coefficient = w.value(S("PERCAMMCOEFF")).toDouble();
    if (coefficient < 0 || coefficient > 100)
        w.refuse(S("Il coefficiente di ammortamento deve essere compreso tra 0 e 100."));
    QString booked = w.text(S("FLCONTABIL")).trimmed().toUpper();
    if (booked.isEmpty())
        booked = S("N");
    if (booked != QLatin1String("S") && booked != QLatin1String("N"))
        w.refuse(S("L'indicazione Contabilizzato deve essere S o N."));
    w.set(S("FLCONTABIL"), booked);
    QString owner;
    for (const QString& o : owners)
        if (!w.value(o).isNull())
            owner = o;
    if (sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ? AND ANNOAMMORT = ? AND %3 <> ?").arg(planTable, owner, planKey),
            { w.value(owner), year, w.op() == EntityOp::Insert ? QVariant(qint64(-1)) : w.value(planKey) }))
        w.refuse(S("Esiste già una rata per l'anno %1.").arg(year.toString()));
    // of a booked instalment only the flag changes
    if (stored && stored->at(0).toString() == QLatin1String("S") &&
        (stored->at(1).toInt() != year.toInt() || std::abs(stored->at(2).toDouble() - coefficient) > 0.00005 ||
            stored->at(3).toLongLong() != w.value(S("IMPAMMORT")).toLongLong()))
        w.refuse(S("La rata è stata contabilizzata: si può cambiare soltanto l'indicazione Contabilizzato."));
    if (of == PlanOf::Asset)
        MarkHandMade(sql, owner, w.value(owner));
}

} // namespace

void DeclareDepreciationPlans(Module& m)
{
    const QStringList values { S("ANNOAMMORT"), S("PERCAMMCOEFF"), S("IMPAMMORT"), S("FLCONTABIL") };
    m.entity(S("PkInventarioBis"), S("PIPianiAmmort"), S("PIPIANIAMMORT"))
        .generatedKey()
        .ins(AssetOwnerColumns() + values)
        .check([](EntityWrite& w) { CheckInstalment(w, PlanOf::Asset); });
    m.entity(S("PkInventario"), S("PIPianiAmmContr"), S("PIPIANIAMMCONTR"))
        .generatedKey()
        .ins(AssetOwnerColumns() + values)
        .check([](EntityWrite& w) { CheckInstalment(w, PlanOf::Contributions); });

    std::vector<Param> ps;
    for (const QString& owner : AssetOwnerColumns())
        ps.push_back(In(owner, ParamType::Integer));
    ps.push_back(SessionParam());
    const struct {
        const char *package, *name;
        PlanOf of;
        bool variable;
    } calculations[] = {
        { "PkInventarioBis", "fnPIPianiAmmortCalcRateCost", PlanOf::Asset, false },
        { "PkInventarioBis", "fnPIPianiAmmortCalcRateVar", PlanOf::Asset, true },
        { "PkInventario", "fnPIAmmContrRateCost", PlanOf::Contributions, false },
        { "PkInventario", "fnPIAmmContrRateVar", PlanOf::Contributions, true },
    };
    for (const auto& calc : calculations) {
        const PlanOf of = calc.of;
        const bool variable = calc.variable;
        RegisterFunction(S(calc.package), S(calc.name), ps, [of, variable](CallContext& c) { return CalculatePlan(c, of, variable); });
    }
}

} // namespace corvan::db::inventory
