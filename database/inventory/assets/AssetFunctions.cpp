// The functions of "PkInventario" that make, prepare, save, lock, release and delete a movable asset
// and record its origins and disposals.

#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/LockChecks.h"
#include "database/engine/Planner.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <map>
#include <memory>

namespace corvan::db::inventory {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("PkInventario");
const QString kAssets = QStringLiteral("PIBENIMOBILI");
const QString kMissing = QStringLiteral("Il bene %1 non esiste più: aggiornare i dati");
// the inventory numbers of the movable assets, given by the card's save and the duplication
const QString kNumbering = QStringLiteral(".PIBENIMOBILI.PROGRINVENT");

QVariant KeyOrNull(const QVariant& v) { return v.isNull() || v.toLongLong() == 0 ? QVariant() : v; }

// The columns the card saves, in the order of its call after the key and the number it loaded.
const char* const kCardColumns[] = { "PROGRINVENT", "MATRICOLA", "IDTIPOBENE", "DESBENEMOBILE", "IDBMCLASSE", "IDBMCOLLCONTEC",
    "IDTITOLOPROPR", "IDPROVENIENZA", "DTAPROVEN", "NOTEPROVEN", "IDCONSERVAZ", "DTASCADGARANZ", "IMPAMMORT", "ANNOINIZIOAMM",
    "IDAMMCOEFF", "PERCPRIMOANNO", "QUANTITA", "IMPUNITA", "IMPTOTALE", "IMPTOTATTUALE", "NOTE", "IDRILEVCOMPIL", "DTACOMPILAZ" };

ParamType TypeOf(const QString& column)
{
    if (column.startsWith(QLatin1String("IMP")))
        return ParamType::Amount;
    if (column.startsWith(QLatin1String("DTA")))
        return ParamType::Date;
    if (column == QLatin1String("PERCPRIMOANNO"))
        return ParamType::Rate;
    if (column.startsWith(QLatin1String("ID")) || column == QLatin1String("PROGRINVENT") || column == QLatin1String("QUANTITA") ||
        column == QLatin1String("ANNOINIZIOAMM"))
        return ParamType::Integer;
    return ParamType::Text;
}

// Quantity less the disposed quantity of `kinds` ("'F'" or "'A','F'").
qint64 Remaining(SqlRunner& sql, const QVariant& asset, const QString& kinds)
{
    const auto row = sql.firstRow(S("SELECT COALESCE(b.QUANTITA, 0) - (SELECT COALESCE(SUM(COALESCE(c.QUANTITA, 0)), 0) FROM "
                                    "PIBENIMOBCESSAZ c WHERE c.IDBENEMOBILE = b.IDBENEMOBILE AND c.FLTIPO IN (%1)) FROM PIBENIMOBILI b "
                                    "WHERE b.IDBENEMOBILE = ?")
                                      .arg(kinds),
        { asset });
    return row ? row->at(0).toLongLong() : 0;
}

// The state that the disposals leave: out of the inventory once they took the whole quantity out,
// awaiting disposal while a disposal of that kind waits, in the inventory otherwise: what a part
// disposal leaves stays in it. A prepared asset stays prepared.
QString StateAfterDisposals(SqlRunner& sql, const QVariant& asset)
{
    const QString state = sql.scalar(S("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset }).toString();
    if (state == QLatin1String("P"))
        return state;
    if (Remaining(sql, asset, S("'F'")) <= 0)
        return S("F");
    if (sql.exists(S("SELECT 1 FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = ? AND FLTIPO = 'A'"), { asset }))
        return S("A");
    return S("I");
}

// The units a part disposal took out leave their custodians too: the open rows of each kind that hold
// more than what is left close on the disposal's date and go on from it with the units left, the
// latest rows giving up theirs first.
void CustodyAfterPartDisposal(CallContext& c, const QVariant& asset, const QString& date)
{
    SqlRunner& sql = c.sql();
    const qint64 left = Remaining(sql, asset, S("'F'"));
    if (left <= 0)
        return;
    const Table& custody = *FindTable(S("PICONSEGNATARI"));
    static const QStringList renewed { S("IDCONSEGN"), S("QUANTITA"), S("DTAINIZIO"), S("DTAFINE"), S("CODSES"), S("TMSLOCK") };
    for (const char* flag : { "N", "S" }) {
        qint64 excess = sql.scalar(S("SELECT COALESCE(SUM(QUANTITA), 0) FROM PICONSEGNATARI WHERE IDBENEMOBILE = ? AND FLSUBCONSEGN = ? AND "
                                     "DTAFINE IS NULL"),
                              { asset, S(flag) })
                            .toLongLong() -
            left;
        if (excess <= 0)
            continue;
        QSqlQuery rows = sql.query(S("SELECT IDCONSEGN, QUANTITA, DTAINIZIO FROM PICONSEGNATARI WHERE IDBENEMOBILE = ? AND FLSUBCONSEGN = ? AND "
                                     "DTAFINE IS NULL ORDER BY DTAINIZIO DESC, IDCONSEGN DESC"),
            { asset, S(flag) });
        std::vector<std::tuple<QVariant, qint64, QString>> open;
        while (rows.next())
            open.emplace_back(rows.value(0), rows.value(1).toLongLong(), rows.value(2).toString());
        for (const auto& [key, quantity, since] : open) {
            if (excess <= 0)
                break;
            const qint64 kept = std::max<qint64>(0, quantity - excess);
            excess -= quantity - kept;
            if (since >= date) {
                // begun on the disposal's day: the row itself holds what is left
                if (kept > 0)
                    sql.exec(S("UPDATE PICONSEGNATARI SET QUANTITA = ? WHERE IDCONSEGN = ?"), { kept, key });
                else
                    sql.exec(S("UPDATE PICONSEGNATARI SET QUANTITA = 0, DTAFINE = ? WHERE IDCONSEGN = ?"), { date, key });
                continue;
            }
            sql.exec(S("UPDATE PICONSEGNATARI SET DTAFINE = ? WHERE IDCONSEGN = ?"), { date, key });
            if (kept == 0)
                continue;
            QStringList copied;
            for (const auto& [column, definition] : custody.physicalColumns(sql.engine()))
                if (!renewed.contains(column.section(S("__"), 0, 0)))
                    copied << column;
            sql.exec(S("INSERT INTO PICONSEGNATARI (IDCONSEGN, QUANTITA, DTAINIZIO, CODSES, TMSLOCK, %1) SELECT ?, ?, ?, ?, ?, %1 FROM "
                       "PICONSEGNATARI WHERE IDCONSEGN = ?")
                         .arg(copied.join(S(", "))),
                { c.nextId(S("PICONSEGNATARI")), kept, date, c.sessionCode(), NewLockStamp(), key });
        }
    }
}

} // namespace

void SerialiseAssetNumbers(SqlRunner& sql) { SerialiseOn(sql, kNumbering); }

namespace {

void SetState(SqlRunner& sql, const QVariant& asset, const QString& state)
{
    sql.exec(S("UPDATE PIBENIMOBILI SET CODSTATO = ? WHERE IDBENEMOBILE = ?"), { state, asset });
}

// A disposal as the card and the invoice give it: quantity, kind, reason, date, invoice and act.
// A new disposal without a quantity takes the whole asset: all that is not out yet, its waiting
// disposals included, which it replaces. Returns the quantity.
qint64 CheckDisposal(CallContext& c, const QVariant& asset, const QVariant& replaced)
{
    SqlRunner& sql = c.sql();
    const bool whole = replaced.isNull() && c.isNull(S("QUANTITA"));
    // a whole disposal out of the inventory counts the waiting ones as its own
    const QString counted = whole && c.text(S("FLTIPO")).trimmed().toUpper() == QLatin1String("F") ? S("'F'") : S("'A','F'");
    const std::optional<qint64> quantity = whole ? std::optional<qint64>(Remaining(sql, asset, counted)) : c.integer(S("QUANTITA"));
    if (!quantity || *quantity < 1)
        c.refuse(S("Indicare la quantità ceduta (almeno 1)."));
    const QString kind = c.text(S("FLTIPO")).trimmed().toUpper();
    if (kind != QLatin1String("A") && kind != QLatin1String("F"))
        c.refuse(S("Il tipo di cessazione deve essere A (in attesa di cessazione) o F (fuori inventario)."));
    if (!c.date(S("DTACESSAZ")))
        c.refuse(S("Indicare la data della cessazione."));
    const QString state = sql.scalar(S("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset }).toString();
    // an asset out of the inventory still has its disposals corrected
    const bool correction = !replaced.isNull() && state == QLatin1String("F");
    if (state != QLatin1String("I") && state != QLatin1String("A") && !correction)
        c.refuse(S("Si possono cedere soltanto beni in inventario."));
    // what the other disposals leave of the quantity
    qint64 available = Remaining(sql, asset, counted);
    if (!replaced.isNull())
        available += sql.scalar(S("SELECT COALESCE(QUANTITA, 0) FROM PIBENIMOBCESSAZ WHERE IDBENEMOBCESSAZ = ?"), { replaced }).toLongLong();
    if (*quantity > available)
        c.refuse(S("La quantità ceduta (%1) supera quella disponibile del bene (%2).").arg(*quantity).arg(available));
    if (const QVariant reason = KeyOrNull(c.value(S("IDMOTIVOCESSAZ"))); !reason.isNull() &&
        !sql.exists(S("SELECT 1 FROM PIMOTIVICESSAZ WHERE IDMOTIVOCESSAZ = ?"), { reason }))
        c.refuse(S("Il motivo di cessazione %1 non esiste.").arg(reason.toString()));
    if (counted == QLatin1String("'F'"))
        sql.exec(S("DELETE FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = ? AND FLTIPO = 'A'"), { asset });
    return *quantity;
}

QVariantHash DisposalValues(CallContext& c, qint64 quantity)
{
    QVariantHash v;
    v.insert(S("QUANTITA"), quantity);
    v.insert(S("FLTIPO"), c.text(S("FLTIPO")).trimmed().toUpper());
    for (const char* col : { "IDMOTIVOCESSAZ", "IDFATT", "IDATTO" })
        v.insert(S(col), KeyOrNull(c.value(S(col))));
    for (const char* col : { "DTACESSAZ", "DESFATT", "DESATTO", "NOTE" })
        v.insert(S(col), c.value(S(col)));
    return v;
}

std::vector<Param> DisposalParams()
{
    return { In(S("QUANTITA"), ParamType::Integer), In(S("FLTIPO")), In(S("IDMOTIVOCESSAZ"), ParamType::Integer),
        In(S("DTACESSAZ"), ParamType::Date), In(S("IDFATT"), ParamType::Integer), In(S("DESFATT")), In(S("IDATTO"), ParamType::Integer),
        In(S("DESATTO")), In(S("NOTE")), SessionParam() };
}

// The card's values that a look-up must hold: (column, table).
void CheckLookUps(CallContext& c, const QVariantHash& v)
{
    static const struct {
        const char *column, *table, *caption;
    } lookUps[] = { { "IDTIPOBENE", "PITIPIBENE", "Tipo" }, { "IDBMCLASSE", "PIBMCLASSI", "Classe" },
        { "IDBMCOLLCONTEC", "PIBMCOLLCONTEC", "Coll.Cont.Ec." }, { "IDTITOLOPROPR", "PITITOLIPROPR", "Titolo Propr." },
        { "IDPROVENIENZA", "PIPROVENIENZE", "Tipo di provenienza" }, { "IDCONSERVAZ", "PICONSERVAZ", "Conservaz." },
        { "IDAMMCOEFF", "PIAMMCOEFF", "Coeff. Amm." }, { "IDRILEVCOMPIL", "PIRILEVCOMPIL", "Rilev./Comp." } };
    for (const auto& l : lookUps) {
        const QVariant key = v.value(S(l.column));
        if (!key.isNull() && !c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(l.table), S(l.column)), { key }))
            c.refuse(S("Il codice %1 indicato in \"%2\" non esiste.").arg(key.toString(), S(l.caption)));
    }
    // a movable asset is of a movable type
    if (const QVariant type = v.value(S("IDTIPOBENE")); !type.isNull() &&
        c.sql().scalar(S("SELECT GRUPPOTIPOBENE FROM PITIPIBENE WHERE IDTIPOBENE = ?"), { type }).toString() != QLatin1String("BM"))
        c.refuse(S("Il tipo %1 non è un tipo di beni mobili.").arg(type.toString()));
}

// The card's values with the total from unit amount and quantity, as the card shows it.
QVariantHash CardValues(CallContext& c, std::initializer_list<const char*> columns)
{
    QVariantHash v;
    for (const char* col : columns) {
        const QString name = S(col);
        QVariant value = c.value(name);
        if (TypeOf(name) == ParamType::Integer && name != QLatin1String("PROGRINVENT") && name != QLatin1String("QUANTITA") &&
            name != QLatin1String("ANNOINIZIOAMM"))
            value = KeyOrNull(value);
        v.insert(name, value);
    }
    const qint64 quantity = c.integer(S("QUANTITA")).value_or(0);
    if (c.function().indexOf(S("QUANTITA")) >= 0 && quantity < 1)
        c.refuse(S("La quantità deve essere almeno 1."));
    const Amount unit = c.amount(S("IMPUNITA")).value_or(Amount());
    const Amount total = unit * quantity;
    CheckAmountLimit(total, S("Il totale del bene"));
    v.insert(S("IMPUNITA"), qint64(unit.cents()));
    v.insert(S("IMPTOTALE"), qint64(total.cents()));
    CheckLookUps(c, v);
    return v;
}

void DeleteAsset(SqlRunner& sql, const QVariant& asset)
{
    sql.exec(S("DELETE FROM PICONSEGNVERB WHERE IDCONSEGN IN (SELECT IDCONSEGN FROM PICONSEGNATARI WHERE IDBENEMOBILE = ?)"), { asset });
    sql.exec(S("DELETE FROM PIDETTMANUTORD WHERE IDMANUTORD IN (SELECT IDMANUTORD FROM PIMANUTORD WHERE IDBENEMOBILE = ?)"), { asset });
    for (const char* t : { "PIBENIMOBPROVEN", "PIBENIMOBCESSAZ", "PIVARIAZBENI", "PIPIANIAMMORT", "PIPIANIAMMCONTR", "PICONTRIBUTI",
             "PICONSEGNATARI", "PIMANUTORD", "PIMANUTSTR" })
        sql.exec(S("DELETE FROM %1 WHERE IDBENEMOBILE = ?").arg(S(t)), { asset });
    sql.exec(S("DELETE FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset });
}

} // namespace

std::vector<bool> DisposeWholeMovables(CallContext& c, const QStringList& keysAndStamps,
    const QStringList& disposal, const std::optional<QDate>& endDate)
{
    std::vector<bool> done(size_t(keysAndStamps.size() / 2), false);
    // the disposal's values as fnPIBeniMobCessazIns reads them, after the asset
    const std::vector<Param> ps = DisposalParams();
    QVariantHash v;
    try {
        for (qsizetype i = 1; i < disposal.size() && i < qsizetype(ps.size()); ++i)
            v.insert(ps[size_t(i - 1)].name, ConvertInput(ps[size_t(i - 1)], disposal.at(i)));
    } catch (const Refusal&) {
        return done;
    }
    SqlRunner& sql = c.sql();
    for (const char* col : { "IDMOTIVOCESSAZ", "IDFATT", "IDATTO" })
        v.insert(S(col), KeyOrNull(v.value(S(col))));
    v.insert(S("FLTIPO"), v.value(S("FLTIPO")).toString().trimmed().toUpper());
    const QVariant reason = v.value(S("IDMOTIVOCESSAZ"));
    if (!v.value(S("QUANTITA")).isNull() || v.value(S("FLTIPO")).toString() != QLatin1String("F")
        || v.value(S("DTACESSAZ")).isNull()
        || (!reason.isNull()
            && !sql.exists(S("SELECT 1 FROM PIMOTIVICESSAZ WHERE IDMOTIVOCESSAZ = ?"), { reason })))
        return done;

    // the assets in parts of a few hundred, each part's checks asked at once
    constexpr qsizetype part = 400;
    const Param keyParam = In(S("IDBENEMOBILE"), ParamType::Integer);
    for (qsizetype from = 0; from < qsizetype(done.size()); from += part) {
        std::map<qint64, qsizetype> byKey;
        QStringList lockKeys;
        QVariantList keys;
        for (qsizetype i = from; i < std::min(from + part, qsizetype(done.size())); ++i) {
            QVariant key;
            try {
                key = ConvertInput(keyParam, keysAndStamps.at(2 * i));
            } catch (const Refusal&) {
            }
            if (key.isNull() || keysAndStamps.at(2 * i + 1).trimmed().isEmpty()
                || byKey.count(key.toLongLong()))
                continue;
            byKey.emplace(key.toLongLong(), i);
            keys << key;
            lockKeys << LockKey({ key });
        }
        if (keys.isEmpty())
            continue;
        const QString marks = QStringList(keys.size(), S("?")).join(S(", "));
        const LockChecks locks(sql, kAssets, lockKeys);
        // the part's disposals summed in one pass, planned for its keys: a sum per asset, or a plan
        // for any keys, would compare each disposal the run has written so far with every key while
        // PostgreSQL's statistics still find none
        PlanEachRun(sql);
        const auto assets = sql.ask(S("SELECT b.IDBENEMOBILE, b.TMSLOCK, b.CODSTATO, COALESCE(b.QUANTITA, 0) - COALESCE(c.DISPOSED, 0) "
                                      "FROM PIBENIMOBILI b LEFT JOIN (SELECT IDBENEMOBILE, SUM(COALESCE(QUANTITA, 0)) AS DISPOSED "
                                      "FROM PIBENIMOBCESSAZ WHERE FLTIPO = 'F' AND IDBENEMOBILE IN (%1) GROUP BY IDBENEMOBILE) c "
                                      "ON c.IDBENEMOBILE = b.IDBENEMOBILE WHERE b.IDBENEMOBILE IN (%1)")
                                        .arg(marks)
                + (sql.isPostgres() ? S(" FOR UPDATE OF b") : QString()),
            keys + keys);
        PlanAsTheEngineChooses(sql);
        // the open periods that end on the date, by table
        struct Periods {
            QString table, key;
            std::vector<std::pair<QVariant, qint64>> rows; // the period's key, its asset
        };
        std::vector<Periods> periods;
        std::vector<SqlRunner::Pending> open;
        if (endDate)
            for (const QString& name : PeriodTables()) {
                const Table* table = FindTable(name);
                if (!table || !table->find(S("IDBENEMOBILE")))
                    continue;
                const QStringList pk = table->primaryKeyColumns();
                // a table of several key columns is left to the call of one asset at a time
                periods.push_back({ name, pk.size() == 1 ? pk.first() : QString(), {} });
                open.push_back(sql.ask(S("SELECT %1, IDBENEMOBILE FROM %2 WHERE IDBENEMOBILE IN (%3) AND "
                                         "DTAFINE IS NULL AND DTAINIZIO <= ?")
                                           .arg(pk.size() == 1 ? pk.first() : S("NULL"), name, marks),
                    keys + QVariantList { endDate->toString(Qt::ISODate) }));
            }
        // what passes: the asset as read with its stamp, nobody else's, something left of it, in the
        // inventory
        std::map<qint64, qint64> left;
        for (const QVariantList& a : assets.rows()) {
            const qsizetype i = byKey.at(a.at(0).toLongLong());
            try {
                locks.refuseHeldByOthers(LockKey({ a.at(0) }), c.sessionCode());
            } catch (const Refusal&) {
                continue;
            }
            const QString state = a.at(2).toString();
            if (a.at(1).toString() == keysAndStamps.at(2 * i + 1).trimmed() && a.at(3).toLongLong() >= 1
                && (state == QLatin1String("I") || state == QLatin1String("A")))
                left.emplace(a.at(0).toLongLong(), a.at(3).toLongLong());
        }
        std::vector<std::unique_ptr<LockChecks>> periodLocks;
        for (size_t t = 0; t < periods.size(); ++t) {
            QStringList held;
            for (const QVariantList& r : open[t].rows())
                if (left.count(r.at(1).toLongLong())) {
                    if (periods[t].key.isEmpty())
                        left.erase(r.at(1).toLongLong());
                    else
                        periods[t].rows.emplace_back(r.at(0), r.at(1).toLongLong());
                }
            for (const auto& [key, asset] : periods[t].rows)
                held << LockKey({ key });
            periodLocks.push_back(std::make_unique<LockChecks>(sql, periods[t].table, held));
        }
        // a period another session is changing leaves its asset to the call of one asset at a time
        for (size_t t = 0; t < periods.size(); ++t)
            for (const auto& [key, asset] : periods[t].rows)
                try {
                    periodLocks[t]->refuseHeldByOthers(LockKey({ key }), c.sessionCode());
                } catch (const Refusal&) {
                    left.erase(asset);
                }
        if (left.empty())
            continue;

        QVariantList passed;
        QStringList passedLocks;
        for (const auto& [asset, quantity] : left) {
            passed << asset;
            passedLocks << LockKey({ asset });
            done[size_t(byKey.at(asset))] = true;
        }
        const QString passedMarks = QStringList(passed.size(), S("?")).join(S(", "));
        // a whole disposal out of the inventory takes the place of the waiting ones
        sql.later(
            S("DELETE FROM PIBENIMOBCESSAZ WHERE FLTIPO = 'A' AND IDBENEMOBILE IN (%1)").arg(passedMarks),
            passed);
        // the first disposal written as the table's rows are, its values converted and checked; the
        // others copy it with their own key, asset and quantity, a statement for many (each row's
        // checks would cost a round trip a row on PostgreSQL)
        const Table& disposals = *FindTable(S("PIBENIMOBCESSAZ"));
        qint64 id = ReserveIds(sql, disposals.name(), qint64(passed.size()));
        const qint64 firstId = id;
        QVariantHash first = v;
        first.insert(S("QUANTITA"), left.begin()->second);
        first.insert(S("IDBENEMOBCESSAZ"), id++);
        first.insert(S("IDBENEMOBILE"), left.begin()->first);
        first.insert(S("CODSES"), c.sessionCode());
        InsertRow(sql, disposals, first);
        static const QStringList own { S("IDBENEMOBCESSAZ"), S("IDBENEMOBILE"), S("QUANTITA"), S("CODSES"),
            S("TMSLOCK") };
        QStringList copied;
        for (const auto& [column, definition] : disposals.physicalColumns(sql.engine()))
            if (!own.contains(column.section(S("__"), 0, 0)))
                copied << column;
        const QString copy
            = S("INSERT INTO PIBENIMOBCESSAZ (IDBENEMOBCESSAZ, IDBENEMOBILE, QUANTITA, CODSES, TMSLOCK, %1) "
                "SELECT v.column1, v.column2, v.column3, CAST(? AS BIGINT), CAST(? AS VARCHAR(25)), f.%2 "
                "FROM (VALUES %3) v, PIBENIMOBCESSAZ f WHERE f.IDBENEMOBCESSAZ = ?");
        const QString stamp = NewLockStamp();
        QStringList values;
        QVariantList binds;
        const auto write = [&] {
            if (values.isEmpty())
                return;
            sql.later(copy.arg(copied.join(S(", ")), copied.join(S(", f.")), values.join(S(", "))),
                QVariantList { c.sessionCode(), stamp } + binds + QVariantList { firstId });
            values.clear();
            binds.clear();
        };
        for (auto a = std::next(left.begin()); a != left.end(); ++a) {
            values << S("(CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS BIGINT))");
            binds << id++ << a->first << a->second;
            if (values.size() >= 200)
                write();
        }
        write();
        sql.later(
            S("UPDATE PIBENIMOBILI SET CODSTATO = 'F' WHERE IDBENEMOBILE IN (%1)").arg(passedMarks), passed);
        for (const Periods& p : periods) {
            QVariantList ended;
            for (const auto& [key, asset] : p.rows)
                if (left.count(asset))
                    ended << key;
            if (!ended.isEmpty())
                sql.later(S("UPDATE %1 SET DTAFINE = ?, CODSES = ?, TMSLOCK = ? WHERE %2 IN (%3)")
                              .arg(p.table, p.key, QStringList(ended.size(), S("?")).join(S(", "))),
                    QVariantList { endDate->toString(Qt::ISODate), c.sessionCode(), NewLockStamp() } + ended);
        }
        // the session's own locks of the assets go, as the lock and release of each would leave them
        ReleaseLocks(sql, kAssets, passedLocks, c.sessionCode());
    }
    return done;
}

void DeclareAssetFunctions()
{
    // A new asset row, locked for the session that fills it: the card's insertion and the
    // preparation from an invoice save it under that lock, or delete it when abandoned.
    RegisterFunction(kPackage, S("fnPIBeniMobiliChiave"), { SessionParam(), Out(S("IDBENEMOBILE")) }, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        const qint64 key = c.nextId(kAssets);
        const QString stamp = NewLockStamp();
        InsertRow(sql, *FindTable(kAssets),
            { { S("IDBENEMOBILE"), key }, { S("IMPUNITA"), 0 }, { S("IMPTOTALE"), 0 }, { S("IMPTOTATTUALE"), 0 }, { S("IMPAMMORT"), 0 },
                { S("PERCPRIMOANNO"), 100 }, { S("CODSES"), c.sessionCode() } });
        const QString written = sql.scalar(S("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toString();
        TakeLock(sql, kAssets, LockKey({ key }), c.sessionCode(), written);
        c.setOutput(S("IDBENEMOBILE"), QString::number(key));
        return 1;
    });

    RegisterFunction(kPackage, S("fnPIBeniMobiliProgrInv"), { SessionParam(), Out(S("PROGRINVENT")) }, [](CallContext& c) {
        // a proposal: nothing is reserved, the save checks the number again under the same key
        SerialiseAssetNumbers(c.sql());
        const qint64 last = c.sql().scalar(S("SELECT COALESCE(MAX(PROGRINVENT), 0) FROM PIBENIMOBILI")).toLongLong();
        c.setOutput(S("PROGRINVENT"), QString::number(last + 1));
        return 1;
    });

    // The custodian check before a change: empty when the asset's open custodian rows hold no more
    // than what is left of it, else what is wrong.
    RegisterFunction(kPackage, S("fnPIBeniMobiliContrConsegn"), { In(S("IDBENEMOBILE"), ParamType::Integer), SessionParam(), Out(S("ESITO")) },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant asset = c.value(S("IDBENEMOBILE"));
            if (asset.isNull() || !sql.exists(S("SELECT 1 FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset }))
                return c.fail(kMissing.arg(asset.toString()));
            const qint64 left = Remaining(sql, asset, S("'A','F'"));
            QStringList problems;
            for (const auto& [flag, who] : { std::pair { "N", "consegnatari" }, std::pair { "S", "subconsegnatari" } }) {
                const qint64 held = sql.scalar(S("SELECT COALESCE(SUM(QUANTITA), 0) FROM PICONSEGNATARI WHERE IDBENEMOBILE = ? AND "
                                                 "FLSUBCONSEGN = ? AND DTAFINE IS NULL"),
                                          { asset, S(flag) })
                                         .toLongLong();
                if (held > left)
                    problems << S("I %1 aperti del bene ne detengono %2 unità, più delle %3 rimaste: chiudere prima le consegne.")
                                    .arg(S(who))
                                    .arg(held)
                                    .arg(left);
            }
            c.setOutput(S("ESITO"), problems.join(QLatin1Char('\n')));
            return 1;
        });

    // The card's save, of a new asset and of a changed one: the whole card, the total from unit
    // amount and quantity, and the asset in the inventory unless its disposals say otherwise.
    {
        std::vector<Param> ps { In(S("IDBENEMOBILE"), ParamType::Integer), In(S("PROGRINVENTPREC"), ParamType::Integer) };
        for (const char* col : kCardColumns)
            ps.push_back(In(S(col), TypeOf(S(col))));
        ps.push_back(SessionParam());
        ps.push_back(Out(S("CODSTATO")));
        RegisterFunction(kPackage, S("fnPIBeniMobiliUpd"), ps, [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant asset = c.value(S("IDBENEMOBILE"));
            if (asset.isNull())
                return c.fail(S("Manca il codice del bene."));
            RequireHeldLock(sql, kAssets, { asset }, c.sessionCode(), kMissing);
            const std::optional<qint64> number = c.integer(S("PROGRINVENT"));
            if (!number || *number < 1)
                return c.fail(S("Indicare il progressivo d'inventario."));
            // two cards saved at once with one number: the second finds the first's
            SerialiseAssetNumbers(sql);
            if (const auto other = sql.firstRow(S("SELECT IDBENEMOBILE FROM PIBENIMOBILI WHERE PROGRINVENT = ? AND IDBENEMOBILE <> ?"),
                    { *number, asset }))
                return c.fail(S("Il progressivo d'inventario %1 è già del bene %2.").arg(*number).arg(other->at(0).toString()));
            if (c.isNull(S("IDTIPOBENE")) || c.text(S("DESBENEMOBILE")).remove(QChar(0x2021)).trimmed().isEmpty() ||
                c.isNull(S("IDBMCLASSE")) || !c.date(S("DTAPROVEN")))
                return c.fail(S("Dati obbligatori non inseriti o errati: tipo, descrizione, classe e data di provenienza."));
            // an asset out of the inventory or awaiting disposal keeps its data: only its disposals change
            const QString state = sql.scalar(S("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset }).toString();
            if (state == QLatin1String("A") || state == QLatin1String("F"))
                return c.fail(S("Il bene è %1: i suoi dati non si possono modificare.")
                                  .arg(state == QLatin1String("F") ? S("fuori inventario") : S("in attesa di cessazione")));
            QVariantHash v = CardValues(c, { "PROGRINVENT", "MATRICOLA", "IDTIPOBENE", "DESBENEMOBILE", "IDBMCLASSE", "IDBMCOLLCONTEC",
                "IDTITOLOPROPR", "IDPROVENIENZA", "DTAPROVEN", "NOTEPROVEN", "IDCONSERVAZ", "DTASCADGARANZ", "IMPAMMORT", "ANNOINIZIOAMM",
                "IDAMMCOEFF", "PERCPRIMOANNO", "QUANTITA", "IMPUNITA", "IMPTOTATTUALE", "NOTE", "IDRILEVCOMPIL", "DTACOMPILAZ" });
            // the first save of a new asset: a current total or an original depreciation amount not given
            // is the total (with the variations already recorded), as the card works them out
            const bool first = state.isEmpty() || state == QLatin1String("P");
            const qint64 variations =
                sql.scalar(S("SELECT COALESCE(SUM(IMPVARVALORE), 0) FROM PIVARIAZBENI WHERE IDBENEMOBILE = ?"), { asset }).toLongLong();
            for (const char* column : { "IMPAMMORT", "IMPTOTATTUALE" }) {
                const QVariant given = v.value(S(column));
                if (given.isNull() || (first && given.toLongLong() == 0))
                    v.insert(S(column), v.value(S("IMPTOTALE")).toLongLong() + (qstrcmp(column, "IMPTOTATTUALE") == 0 ? variations : 0));
            }
            if (v.value(S("PERCPRIMOANNO")).isNull())
                v.insert(S("PERCPRIMOANNO"), 100);
            // what part disposals took out: some of it must be left
            if (const qint64 out = sql.scalar(S("SELECT COALESCE(SUM(QUANTITA), 0) FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = ?"), { asset }).toLongLong();
                out > 0 && *c.integer(S("QUANTITA")) <= out)
                return c.fail(S("La quantità deve essere maggiore di quella già ceduta (%1).").arg(out));
            v.insert(S("CODSTATO"), S("I"));
            v.insert(S("CODSES"), c.sessionCode());
            v.insert(S("IDBENEMOBILE"), asset);
            UpdateRow(sql, *FindTable(kAssets), { S("IDBENEMOBILE") }, v);
            ReleaseLock(sql, kAssets, LockKey({ asset }), c.sessionCode());
            c.setOutput(S("CODSTATO"), sql.scalar(S("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset }).toString());
            return 1;
        }).underHeldLock();
    }

    // An asset prepared from a purchase invoice: the new row of the dialog, in state P, with its
    // origin row naming the invoice and its supplier.
    RegisterFunction(kPackage, S("fnPIBeniMobiliPredisp"),
        { In(S("IDBENEMOBILE"), ParamType::Integer), In(S("MATRICOLA")), In(S("IDTIPOBENE"), ParamType::Integer), In(S("DESBENEMOBILE")),
            In(S("IDBMCLASSE"), ParamType::Integer), In(S("IDBMCOLLCONTEC"), ParamType::Integer), In(S("IDCREDDEB"), ParamType::Integer),
            In(S("IDTITOLOPROPR"), ParamType::Integer), In(S("IDFATT"), ParamType::Integer), In(S("DESFATT")),
            In(S("IDCONSERVAZ"), ParamType::Integer), In(S("DTASCADGARANZ"), ParamType::Date), In(S("QUANTITA"), ParamType::Integer),
            In(S("IMPUNITA"), ParamType::Amount), In(S("IMPTOTALE"), ParamType::Amount), In(S("NOTE")),
            In(S("IDRILEVCOMPIL"), ParamType::Integer), In(S("DTACOMPILAZ"), ParamType::Date), SessionParam() },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant asset = c.value(S("IDBENEMOBILE"));
            if (asset.isNull())
                return c.fail(S("Manca il codice del bene da predisporre."));
            RequireHeldLock(sql, kAssets, { asset }, c.sessionCode(), kMissing);
            const QVariant invoice = KeyOrNull(c.value(S("IDFATT")));
            if (invoice.isNull() || !sql.exists(S("SELECT 1 FROM CIFATTURE WHERE IDFATT = ?"), { invoice }))
                return c.fail(S("La fattura del bene non esiste."));
            const QVariant supplier = KeyOrNull(c.value(S("IDCREDDEB")));
            if (!supplier.isNull() && !sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), { supplier }))
                return c.fail(S("Il fornitore %1 non esiste.").arg(supplier.toString()));
            QVariantHash v = CardValues(c, { "MATRICOLA", "IDTIPOBENE", "DESBENEMOBILE", "IDBMCLASSE", "IDBMCOLLCONTEC", "IDTITOLOPROPR",
                "IDCONSERVAZ", "DTASCADGARANZ", "QUANTITA", "IMPUNITA", "NOTE", "IDRILEVCOMPIL", "DTACOMPILAZ" });
            v.insert(S("IMPTOTATTUALE"), v.value(S("IMPTOTALE")));
            v.insert(S("CODSTATO"), S("P"));
            v.insert(S("CODSES"), c.sessionCode());
            v.insert(S("IDBENEMOBILE"), asset);
            UpdateRow(sql, *FindTable(kAssets), { S("IDBENEMOBILE") }, v);
            InsertRow(sql, *FindTable(S("PIBENIMOBPROVEN")),
                { { S("IDBENEMOBPROVEN"), c.nextId(S("PIBENIMOBPROVEN")) }, { S("IDBENEMOBILE"), asset }, { S("IDCREDDEB"), supplier },
                    { S("IDFATT"), invoice }, { S("DESFATT"), c.value(S("DESFATT")) }, { S("CODSES"), c.sessionCode() } });
            ReleaseLock(sql, kAssets, LockKey({ asset }), c.sessionCode());
            return 1;
        })
        .underHeldLock(S("the lock the new row was made with"));

    // The card's lock of an asset, on the stamp it read, and its release.
    RegisterFunction(kPackage, S("fnPIBeniMobiliRLkDph"),
        { In(S("IDBENEMOBILE"), ParamType::Integer), SessionParam(), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE")) }, [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant asset = c.value(S("IDBENEMOBILE"));
            const auto row = sql.firstRow(S("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset });
            if (asset.isNull() || !row)
                return c.fail(kMissing.arg(asset.toString()));
            const QString read = c.text(S("TMSLOCK")).trimmed();
            if (read.isEmpty())
                return c.fail(S("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati"));
            if (read != row->at(0).toString())
                return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
            TakeLock(sql, kAssets, LockKey({ asset }), c.sessionCode(), read);
            c.setOutput(S("TMSLOCKATTUALE"), read);
            return 1;
        });
    RegisterFunction(kPackage, S("fnPIBeniMobiliRls"), { In(S("IDBENEMOBILE"), ParamType::Integer), SessionParam() }, [](CallContext& c) {
        ReleaseLock(c.sql(), kAssets, LockKey({ c.value(S("IDBENEMOBILE")) }), c.sessionCode());
        return 1;
    });

    // The asset with everything that hangs on it.
    RegisterFunction(kPackage, S("fnPIBeniMobiliDel"), { In(S("IDBENEMOBILE"), ParamType::Integer), SessionParam() }, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        const QVariant asset = c.value(S("IDBENEMOBILE"));
        if (asset.isNull())
            return c.fail(S("Manca il codice del bene."));
        RequireHeldLock(sql, kAssets, { asset }, c.sessionCode(), kMissing);
        DeleteAsset(sql, asset);
        ReleaseLock(sql, kAssets, LockKey({ asset }), c.sessionCode());
        return 1;
    }).underHeldLock();

    // An origin row added to a saved asset (the invoice entry of the register).
    ReplaceFunction(kPackage, S("fnPIBeniMobProvenIns"),
        { In(S("IDBENEMOBILE"), ParamType::Integer), In(S("IDCREDDEB"), ParamType::Integer),
            In(S("IDFATT"), ParamType::Integer), In(S("DESFATT")), In(S("IDATTO"), ParamType::Integer),
            In(S("DESATTO")), In(S("NOTE")), SessionParam(), Out(S("IDBENEMOBPROVEN")) },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant asset = c.value(S("IDBENEMOBILE"));
            if (asset.isNull() || !sql.exists(S("SELECT 1 FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset }))
                return c.fail(kMissing.arg(asset.toString()));
            CheckNotHeldByOthers(sql, kAssets, LockKey({ asset }), c.sessionCode());
            const qint64 key = c.nextId(S("PIBENIMOBPROVEN"));
            InsertRow(sql, *FindTable(S("PIBENIMOBPROVEN")),
                { { S("IDBENEMOBPROVEN"), key }, { S("IDBENEMOBILE"), asset }, { S("IDCREDDEB"), KeyOrNull(c.value(S("IDCREDDEB"))) },
                    { S("IDFATT"), KeyOrNull(c.value(S("IDFATT"))) }, { S("DESFATT"), c.value(S("DESFATT")) },
                    { S("IDATTO"), KeyOrNull(c.value(S("IDATTO"))) }, { S("DESATTO"), c.value(S("DESATTO")) },
                    { S("NOTE"), c.value(S("NOTE")) }, { S("CODSES"), c.sessionCode() } });
            c.setOutput(S("IDBENEMOBPROVEN"), QString::number(key));
            return 1;
        });

    // A disposal of an asset that this session holds locked; the state follows the quantity left.
    // The lock stays: the card goes on editing, the invoice's dialog releases it itself.
    {
        std::vector<Param> ps { In(S("IDBENEMOBILE"), ParamType::Integer) };
        for (Param& p : DisposalParams())
            ps.push_back(p);
        ps.push_back(Out(S("IDBENEMOBCESSAZ")));
        ps.push_back(Out(S("CODSTATO")));
        ReplaceFunction(kPackage, S("fnPIBeniMobCessazIns"), ps, [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant asset = c.value(S("IDBENEMOBILE"));
            if (asset.isNull())
                return c.fail(S("Scegliere il bene da cedere."));
            RequireHeldLock(sql, kAssets, { asset }, c.sessionCode(), kMissing);
            QVariantHash v = DisposalValues(c, CheckDisposal(c, asset, QVariant()));
            const qint64 key = c.nextId(S("PIBENIMOBCESSAZ"));
            v.insert(S("IDBENEMOBCESSAZ"), key);
            v.insert(S("IDBENEMOBILE"), asset);
            v.insert(S("CODSES"), c.sessionCode());
            InsertRow(sql, *FindTable(S("PIBENIMOBCESSAZ")), v);
            const QString state = StateAfterDisposals(sql, asset);
            SetState(sql, asset, state);
            if (state != QLatin1String("F") && v.value(S("FLTIPO")).toString() == QLatin1String("F"))
                CustodyAfterPartDisposal(c, asset, c.date(S("DTACESSAZ"))->toString(Qt::ISODate));
            c.setOutput(S("IDBENEMOBCESSAZ"), QString::number(key));
            c.setOutput(S("CODSTATO"), state);
            return 1;
        }).withoutLock(S("written under the lock of its asset, which the card or the dialog holds"));
    }
    {
        std::vector<Param> ps { In(S("IDBENEMOBCESSAZ"), ParamType::Integer), In(S("IDBENEMOBILE"), ParamType::Integer) };
        for (Param& p : DisposalParams())
            ps.push_back(p);
        ps.push_back(Out(S("CODSTATO")));
        ReplaceFunction(kPackage, S("fnPIBeniMobCessazUpd"), ps, [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant key = c.value(S("IDBENEMOBCESSAZ"));
            const QVariant asset = c.value(S("IDBENEMOBILE"));
            if (key.isNull() || asset.isNull() ||
                !sql.exists(S("SELECT 1 FROM PIBENIMOBCESSAZ WHERE IDBENEMOBCESSAZ = ? AND IDBENEMOBILE = ?"), { key, asset }))
                return c.fail(S("La cessazione non esiste più: aggiornare i dati"));
            RequireHeldLock(sql, kAssets, { asset }, c.sessionCode(), kMissing);
            QVariantHash v = DisposalValues(c, CheckDisposal(c, asset, key));
            v.insert(S("IDBENEMOBCESSAZ"), key);
            v.insert(S("CODSES"), c.sessionCode());
            UpdateRow(sql, *FindTable(S("PIBENIMOBCESSAZ")), { S("IDBENEMOBCESSAZ") }, v);
            // the row's own lock, when the card took one, ends with the change
            ReleaseLock(sql, S("PIBENIMOBCESSAZ"), LockKey({ key }), c.sessionCode());
            const QString state = StateAfterDisposals(sql, asset);
            SetState(sql, asset, state);
            c.setOutput(S("CODSTATO"), state);
            return 1;
        }).underHeldLock(S("the lock of its asset"));
    }
    // A disposal deleted under its own lock; the state follows the disposals left.
    ReplaceFunction(kPackage, S("fnPIBeniMobCessazDel"),
        { In(S("IDBENEMOBCESSAZ"), ParamType::Integer), SessionParam(), Out(S("CODSTATO")) },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant key = c.value(S("IDBENEMOBCESSAZ"));
            const auto row = sql.firstRow(S("SELECT IDBENEMOBILE FROM PIBENIMOBCESSAZ WHERE IDBENEMOBCESSAZ = ?"), { key });
            if (key.isNull() || !row)
                return c.fail(S("La cessazione non esiste più: aggiornare i dati"));
            RequireHeldLock(sql, S("PIBENIMOBCESSAZ"), { key }, c.sessionCode(), S("La cessazione %1 non esiste più: aggiornare i dati"));
            CheckNotHeldByOthers(sql, kAssets, LockKey({ row->at(0) }), c.sessionCode());
            sql.exec(S("DELETE FROM PIBENIMOBCESSAZ WHERE IDBENEMOBCESSAZ = ?"), { key });
            ReleaseLock(sql, S("PIBENIMOBCESSAZ"), LockKey({ key }), c.sessionCode());
            const QString state = StateAfterDisposals(sql, row->at(0));
            SetState(sql, row->at(0), state);
            c.setOutput(S("CODSTATO"), state);
            return 1;
        })
        .underHeldLock();
}

} // namespace corvan::db::inventory
