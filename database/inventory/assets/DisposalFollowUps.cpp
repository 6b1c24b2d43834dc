// What follows a disposal, for every kind of asset: the open custodian and location periods closed on
// the disposal date; and the copies of a movable asset under the next progressive numbers.

#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "values/PackedLines.h"
#include "database/engine/Call.h"
#include "database/engine/CallProgress.h"
#include "database/engine/Connection.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Planner.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::inventory {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

} // namespace

// The period tables whose open rows a disposal closes: these and those other modules declare.
QStringList& PeriodTables()
{
    static QStringList tables { QStringLiteral("PICONSEGNATARI"), QStringLiteral("PIBENIMOBLOCALIZZ") };
    return tables;
}

namespace {

// Closes the owner's open periods that began on or before the date: they end on it. A period that
// begins after it is left for the user, who sees it open (an end before its start would be false).
int CloseOpenPeriods(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const auto [owner, key] = CalledOwner(c);
    const std::optional<QDate> date = c.date(S("DTAFINE"));
    if (!date)
        c.refuse(S("Indicare la data di fine."));
    // only an asset out of the inventory ends its periods, and not while another session changes it
    const QString assets = AssetOwnerTable(owner);
    const auto state = sql.firstRow(S("SELECT CODSTATO FROM %1 WHERE %2 = ?").arg(assets, owner), { key });
    if (!state)
        c.refuse(S("Il bene %1 non esiste più: aggiornare i dati").arg(key.toString()));
    if (state->at(0).toString() != QLatin1String("F"))
        c.refuse(S("Il bene è ancora in inventario: le date di fine di consegnatari e localizzazioni si impostano dopo la cessazione."));
    CheckNotHeldByOthers(sql, assets, LockKey({ key }), c.sessionCode());
    for (const QString& name : PeriodTables()) {
        const Table* table = FindTable(name);
        if (!table || !table->find(owner))
            continue;
        const QStringList keys = table->primaryKeyColumns();
        QStringList where;
        for (const QString& k : keys)
            where << k + S(" = ?");
        for (const QVariantList& row : sql.ask(S("SELECT %1 FROM %2 WHERE %3 = ? AND DTAFINE IS NULL AND DTAINIZIO <= ?").arg(keys.join(S(", ")), name, owner),
                                                { key, c.value(S("DTAFINE")) })
                                           .rows()) {
            // a row another session is changing keeps its period
            CheckNotHeldByOthers(sql, name, LockKey(row), c.sessionCode());
            sql.exec(S("UPDATE %1 SET DTAFINE = ?, CODSES = ?, TMSLOCK = ? WHERE %2").arg(name, where.join(S(" AND "))),
                QVariantList { c.value(S("DTAFINE")), c.sessionCode(), NewLockStamp() } + row);
        }
    }
    return 1;
}

// The card row of an asset copied `copies` times: same classification, amounts and description, new
// key and number, in the inventory (a prepared asset's copies stay prepared), without plan amounts;
// the rows that hang on the asset stay with it.
int Duplicate(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant asset = c.value(S("IDBENEMOBILE"));
    const auto row = sql.firstRow(S("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { asset });
    if (asset.isNull() || !row)
        c.refuse(S("Il bene %1 non esiste più: aggiornare i dati").arg(asset.toString()));
    const QString state = row->at(0).toString();
    if (state == QLatin1String("F"))
        c.refuse(S("Non è possibile duplicare un bene fuori inventario."));
    const qint64 copies = c.integer(S("NUMCOPIE")).value_or(0);
    if (copies < 1 || copies > 99999)
        c.refuse(S("Numero di occorrenze non valido: indicare da 1 a 99999 copie."));
    qint64 first = c.integer(S("PROGRINVENT")).value_or(0);
    // copies made at once, or a card saved meanwhile, never share a number
    SerialiseAssetNumbers(sql);
    if (first <= 0)
        first = sql.scalar(S("SELECT COALESCE(MAX(PROGRINVENT), 0) FROM PIBENIMOBILI")).toLongLong() + 1;
    else if (const QVariant used = sql.scalar(S("SELECT MIN(PROGRINVENT) FROM PIBENIMOBILI WHERE PROGRINVENT BETWEEN ? AND ?"),
                 { first, first + copies - 1 });
             !used.isNull())
        c.refuse(S("Il progressivo inventario %1 è già assegnato a un altro bene.").arg(used.toString()));

    const Table& assets = *FindTable(S("PIBENIMOBILI"));
    static const QStringList renewed { S("IDBENEMOBILE"), S("PROGRINVENT"), S("CODSTATO"), S("IMPTOTATTUALE"), S("FLTIPOPIANO"),
        S("IMPAMMPIANO"), S("IMPVARPIANO"), S("CODSES"), S("TMSLOCK") };
    QStringList copied;
    for (const auto& [column, definition] : assets.physicalColumns(sql.engine()))
        if (!renewed.contains(column.section(S("__"), 0, 0)))
            copied << column;
    const QString insert = S("INSERT INTO PIBENIMOBILI (IDBENEMOBILE, PROGRINVENT, CODSTATO, IMPTOTATTUALE, CODSES, TMSLOCK, %1) "
                             "SELECT ?, ?, ?, IMPTOTALE, ?, ?, %1 FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?")
                               .arg(copied.join(S(", ")));
    const QString copyState = state == QLatin1String("P") ? state : S("I");
    for (qint64 n = 0; n < copies; ++n)
        sql.exec(insert, { c.nextId(S("PIBENIMOBILI")), first + n, copyState, c.sessionCode(), NewLockStamp(), asset });
    return 1;
}

} // namespace

} // namespace corvan::db::inventory

namespace corvan::db {

void DeclareDisposalPeriods(const QString& table)
{
    if (!inventory::PeriodTables().contains(table.toUpper()))
        inventory::PeriodTables() << table.toUpper();
}

} // namespace corvan::db

namespace corvan::db::inventory {

namespace {

// What the disposal of one kind of asset calls, by the kind's number in the wizard: its lock and release
// (package, fnPI<stem>RLkDph and Rls), its disposal function with the slot of the asset's key and the
// outputs after the session, and the owner slot of fnImpostaDataFine.
struct DisposalKind {
    const char* lockPackage;
    const char* stem;
    const char* dispose;
    int keySlot;
    int outputs;
    int endSlot;
};
const DisposalKind kDisposalKinds[] = {
    {"PkInventario", "BeniMobili", "fnPIBeniMobCessazIns", 0, 2, 4},
    {"PkInventario", "Fabbricati", "fnPIBeniImmobiliCessaz", 0, 0, 0},
    {"PkInventarioBis", "Terreni", "fnPIBeniImmobiliCessaz", 1, 0, 1},
    {"PkInventarioBis", "ReteViaria", "fnPIBeniImmobiliCessaz", 3, 0, 3},
    {"PkInventarioBis", "OperePubbl", "fnPIBeniImmobiliCessaz", 2, 0, 2},
};

// Why a call of one asset did not go through, as the wizard tells it; empty when it did. A question
// is not asked in a run over many: that asset stops.
QString Refused(const CallResult& r)
{
    if (r.result < 1)
        return r.errDiag;
    if (r.result == 600)
        return r.alert;
    return QString();
}

// PkInventario.fnCessazioneBeni: the ticked assets of one kind disposed of in one call, each as the
// wizard did one by one (locked with the stamp it was read with, disposed of, its periods closed on the
// date when asked, its lock given back), each asset's calls in savepoints of their own, so that a
// refused asset leaves the others done. ESITO: one packed line per asset, empty when done, else why not.
int DisposeOfAssets(CallContext& c)
{
    const std::optional<qint64> kind = c.integer(S("TIPOBENE"));
    if (!kind || *kind < 0 || *kind >= qint64(std::size(kDisposalKinds)))
        return c.fail(S("Tipo di bene da cedere non valido."));
    const DisposalKind& k = kDisposalKinds[*kind];
    const std::optional<QStringList> assets = UnpackLines(c.text(S("BENI")), c.text(S("LUNGHEZZEBENI")));
    const std::optional<QStringList> disposal = UnpackLines(c.text(S("CESSAZIONE")), c.text(S("LUNGHEZZECESSAZIONE")));
    if (!assets || assets->size() % 2 != 0 || !disposal)
        return c.fail(S("Elenco dei beni da cedere non leggibile."));
    const QString session = QString::number(c.sessionCode());
    const QString endDate = c.isNull(S("DTAFINE")) ? QString() : c.date(S("DTAFINE"))->toString(S("dd/MM/yyyy"));
    const QString lock = S("fnPI%1RLkDph").arg(S(k.stem)), release = S("fnPI%1Rls").arg(S(k.stem));
    // a call that throws is refused with its reason; a lost connection ends the run
    const auto run = [&](const QString& package, const QString& function, const QStringList& args) {
        try {
            return Refused(c.call(package, function, args));
        } catch (const ConnectionLostError&) {
            throw;
        } catch (const DbError& e) {
            return e.message().isEmpty() ? S("errore del database") : e.message();
        }
    };
    // the wizard's whole disposals of movable assets go all at once; what is left, one at a time
    const std::vector<bool> done = *kind == 0
        ? DisposeWholeMovables(c, *assets, *disposal, c.date(S("DTAFINE")))
        : std::vector<bool>();
    // the tables the run fills are counted again as it goes (at 64, 128, 256 ... assets), so that
    // PostgreSQL stops scanning them whole for each asset
    QStringList filled = PeriodTables();
    filled << S("PIBENIMOBCESSAZ") << S("CFLOCKS");
    QStringList outcome;
    const qsizetype count = assets->size() / 2;
    qsizetype single = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (i < qsizetype(done.size()) && done[size_t(i)]) {
            outcome << QString();
            continue;
        }
        if (const qsizetype n = single++; n >= 64 && (n & (n - 1)) == 0)
            TakeStatistics(c.sql(), filled);
        const QString key = assets->at(2 * i), stamp = assets->at(2 * i + 1);
        QString why = run(S(k.lockPackage), lock, {key, session, stamp, S("?")});
        if (why.isEmpty()) {
            QStringList args = *disposal;
            if (k.keySlot < args.size())
                args[k.keySlot] = key;
            args << session;
            for (int o = 0; o < k.outputs; ++o)
                args << S("?");
            why = run(S("PkInventario"), S(k.dispose), args);
            if (why.isEmpty() && !endDate.isEmpty()) {
                QStringList ends(5);
                ends[k.endSlot] = key;
                ends << endDate << session;
                why = run(S("PkInventario"), S("fnImpostaDataFine"), ends);
            }
            // the lock was the run's, for this asset only: it goes whatever happened
            run(S(k.lockPackage), release, {key, session});
        }
        outcome << why;
        ReportCallProgress(i + 1, count);
    }
    ReportCallProgress(count, count);
    const PackedLines packed = PackLines(outcome);
    c.setOutput(S("ESITO"), packed.text);
    c.setOutput(S("LUNGHEZZEESITO"), packed.lengths);
    return 1;
}

} // namespace

void DeclareDisposalFollowUps()
{
    RegisterFunction(S("PkInventario"), S("fnCessazioneBeni"),
        { In(S("TIPOBENE"), ParamType::Integer), In(S("BENI")), In(S("LUNGHEZZEBENI")), In(S("CESSAZIONE")), In(S("LUNGHEZZECESSAZIONE")),
            In(S("DTAFINE"), ParamType::Date), SessionParam(), Out(S("ESITO")), Out(S("LUNGHEZZEESITO")) },
        DisposeOfAssets)
        .withoutLock(S("each asset is locked with the stamp it was read with and released by the calls it makes"));
    std::vector<Param> ps;
    for (const QString& owner : AssetOwnerColumns())
        ps.push_back(In(owner, ParamType::Integer));
    ps.push_back(In(S("DTAFINE"), ParamType::Date));
    ps.push_back(SessionParam());
    RegisterFunction(S("PkInventario"), S("fnImpostaDataFine"), ps, CloseOpenPeriods);
    RegisterFunction(S("PkInventario"), S("fnPIBeniMobiliDuplicazione"),
        { In(S("IDBENEMOBILE"), ParamType::Integer), In(S("NUMCOPIE"), ParamType::Integer), SessionParam(), In(S("PROGRINVENT"), ParamType::Integer) },
        Duplicate);
}

} // namespace corvan::db::inventory
