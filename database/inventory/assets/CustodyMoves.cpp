// Loading assets onto custodians and cost centres and unloading them, alone or as one transfer, and
// the delivery reports of a load and an unload written together.
//
// An assignment holds a quantity of a movable asset or a share of a real-estate asset. Custodians
// and sub-custodians are two pools apart: each pool of an asset can hold at most what the asset has
// (its quantity net of disposals, or 100%). A partial unload splits the assignment: the part given
// back becomes a closed row of its own, the rest stays open on the same row.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "values/Formats.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QSet>
#include <QSqlRecord>

namespace corvan::db::inventory {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kRows = QStringLiteral("PICONSEGNATARI");

// dd/mm/yyyy of a stored date, as a call takes it; empty stays empty.
QString Shown(const QVariant& iso)
{
    const auto d = ParseIsoDate(iso.toString());
    return d ? FormatDate(*d) : QString();
}

// A share as a call takes it ("33,5").
QString ShareText(double share) { return QString::number(share, 'f', 4).replace(QLatin1Char('.'), QLatin1Char(',')); }

// What the pool of custodians or of sub-custodians of an asset holds with its open assignments,
// apart from the assignment `except`.
double Held(SqlRunner& sql, const QString& owner, const QVariant& asset, const QString& sub, bool movable, qint64 except = 0)
{
    return sql
        .scalar(S("SELECT COALESCE(SUM(%1), 0) FROM PICONSEGNATARI WHERE %2 = ? AND FLSUBCONSEGN = ? AND DTAFINE IS NULL AND IDCONSEGN <> ?")
                    .arg(movable ? S("QUANTITA") : S("PERCAPPARTEN"), owner),
            { asset, sub, except })
        .toDouble();
}

// The quantity of a movable asset net of what was disposed of.
qint64 NetQuantity(SqlRunner& sql, const QVariant& asset)
{
    return sql
        .scalar(S("SELECT COALESCE(b.QUANTITA, 0) - (SELECT COALESCE(SUM(COALESCE(c.QUANTITA, 0)), 0) FROM PIBENIMOBCESSAZ c "
                  "WHERE c.IDBENEMOBILE = b.IDBENEMOBILE) FROM PIBENIMOBILI b WHERE b.IDBENEMOBILE = ?"),
            { asset })
        .toLongLong();
}

// Links an assignment to a delivery report when one is given.
void LinkReport(CallContext& c, const QString& assignment, const QString& report)
{
    if (report.trimmed().isEmpty())
        return;
    const CallResult r = c.call(S("PkInventario"), S("fnPIConsegnVerbIns"), { assignment, report, QString::number(c.sessionCode()), S("?") });
    if (r.result < 1)
        c.refuse(r.errDiag);
}

const char* const kNotAllowed = "Dati obbligatori non specificati o errati: specificare data inizio e almeno uno tra Consegnatario e Centro di Costo";

// The load of an asset: checks what the assignment may hold and inserts it through the entity.
QString Load(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const auto [owner, asset] = CalledOwner(c);
    const bool movable = owner == S("IDBENEMOBILE");
    const QString table = AssetOwnerTable(owner);
    const QString sub = c.text(S("FLSUBCONSEGN")).isEmpty() ? S("N") : c.text(S("FLSUBCONSEGN")).toUpper();
    if (sub != S("S") && sub != S("N"))
        c.refuse(S("Valore non valido per FLSUBCONSEGN: '%1'").arg(sub));
    if (c.isNull(S("DTAINIZIO")) || (c.isNull(S("IDCREDDEB")) && c.text(S("CODCDC")).trimmed().isEmpty()))
        c.refuse(S(kNotAllowed));
    // two loads of one asset at once must not both see the same free part
    SerialiseOn(sql, S("PICONSEGNATARI:%1:%2").arg(owner, asset.toString()));
    const auto state = sql.firstRow(S("SELECT CODSTATO FROM %1 WHERE %2 = ?").arg(table, owner), { asset });
    if (!state)
        c.refuse(S("Il bene %1 non esiste più: aggiornare i dati").arg(asset.toString()));
    const QString code = state->at(0).toString();
    const bool inInventory = movable ? code == S("I") : (code == S("I") || code == S("D") || code == S("U"));
    if (!inInventory)
        c.refuse(S("Il bene %1 non è in inventario: non si può consegnare.").arg(asset.toString()));
    CheckNotHeldByOthers(sql, table, LockKey({ asset }), c.sessionCode());
    if (!c.isNull(S("IDCREDDEB")) &&
        !sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ? AND FLCONSEGNAT = 'S'"), { c.value(S("IDCREDDEB")) }))
        c.refuse(S("Il soggetto %1 non è un consegnatario.").arg(c.text(S("IDCREDDEB"))));
    const double held = Held(sql, owner, asset, sub, movable);
    QString quantity = S("0"), share = S("0");
    if (movable) {
        const qint64 wanted = c.integer(S("QUANTITA")).value_or(0);
        const qint64 free = NetQuantity(sql, asset) - qint64(held);
        if (wanted < 1)
            c.refuse(S("La quantità da consegnare deve essere almeno 1."));
        if (wanted > free)
            c.refuse(S("Il bene %1 ha solo %2 da consegnare: richiesti %3.").arg(asset.toString()).arg(qMax<qint64>(free, 0)).arg(wanted));
        quantity = QString::number(wanted);
    } else {
        const double wanted = c.value(S("PERCAPPARTEN")).toDouble();
        const double free = 100.0 - held;
        if (wanted <= 0)
            c.refuse(S("La percentuale da consegnare deve essere maggiore di zero."));
        if (wanted > free + 1e-9)
            c.refuse(S("Il bene %1 ha solo il %2% da consegnare: richiesto il %3%.")
                         .arg(asset.toString(), ShareText(qMax(free, 0.0)), ShareText(wanted)));
        share = ShareText(wanted);
    }
    QStringList args;
    for (const QString& column : AssetOwnerColumns())
        args << (column == owner ? asset.toString() : QString());
    args << sub << c.text(S("CODCDC")) << c.text(S("IDCREDDEB")) << share << quantity << Shown(c.value(S("DTAINIZIO")))
         << Shown(c.value(S("DTAFINE"))) << c.text(S("IDFUNZIONARIO")) << c.text(S("NOTE")) << QString::number(c.sessionCode()) << S("?");
    const CallResult r = c.call(S("PkInventario"), S("fnPIConsegnatariIns"), args);
    if (r.result < 1)
        c.refuse(r.errDiag);
    const QString key = r.values.value(args.size() - 1);
    LinkReport(c, key, c.text(S("IDVERBALECAR")));
    return key;
}

// The unload of an assignment this session locked: all of it, or the part given.
void Unload(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant key = c.value(S("IDCONSEGN"));
    RequireHeldLock(sql, kRows, { key }, c.sessionCode(), S("Il consegnatario %1 non esiste più: aggiornare i dati"));
    const auto row = sql.firstRow(S("SELECT IDBENEMOBILE, QUANTITA, PERCAPPARTEN, DTAINIZIO, DTAFINE FROM PICONSEGNATARI WHERE IDCONSEGN = ?"), { key });
    if (!row->at(4).toString().isEmpty())
        c.refuse(S("Il consegnatario %1 è già stato scaricato.").arg(key.toString()));
    const QString end = c.text(S("DTAFINE"));
    if (end.isEmpty())
        c.refuse(S("Specificare la data di fine consegna."));
    if (end < row->at(3).toString())
        c.refuse(S("La data di fine precede la data di inizio."));
    const bool movable = !row->at(0).isNull();
    const double held = movable ? row->at(1).toDouble() : row->at(2).toDouble();
    double given = movable ? double(c.integer(S("QUANTITA")).value_or(0)) : c.value(S("PERCAPPARTEN")).toDouble();
    // a share of 100% gives back the whole assignment, whatever part of the asset it holds
    if (!movable && given >= 100)
        given = held;
    if (given < 0 || given > held + 1e-9)
        c.refuse(movable ? S("La quantità da scaricare (%1) supera quella consegnata (%2).").arg(qint64(given)).arg(qint64(held))
                         : S("La percentuale da scaricare (%1%) supera quella consegnata (%2%).").arg(ShareText(given), ShareText(held)));
    const Table& table = *FindTable(kRows);
    QString closed = key.toString();
    if (given > 0 && given < held - 1e-9) {
        // the part given back becomes a closed copy; the rest stays open with the reports it had
        const qint64 part = c.nextId(kRows);
        // every column as it is (the language versions too) but the key, the end and the part
        QSqlQuery q = sql.query(S("SELECT * FROM PICONSEGNATARI WHERE IDCONSEGN = ?"), { key });
        const QSqlRecord record = q.record();
        const QHash<QString, QVariant> changed { { S("IDCONSEGN"), part }, { S("DTAFINE"), end },
            { S("QUANTITA"), movable ? QVariant(qint64(given)) : QVariant(0) }, { S("PERCAPPARTEN"), movable ? QVariant(0) : QVariant(given) },
            { S("CODSES"), c.sessionCode() } };
        QStringList columns, selected;
        QVariantList values;
        for (int i = 0; i < record.count(); ++i) {
            const QString column = record.fieldName(i).toUpper();
            columns << column;
            if (changed.contains(column)) {
                selected << S("?");
                values << changed.value(column);
            } else {
                selected << column;
            }
        }
        values << key;
        sql.exec(S("INSERT INTO PICONSEGNATARI (%1) SELECT %2 FROM PICONSEGNATARI WHERE IDCONSEGN = ?").arg(columns.join(S(", ")), selected.join(S(", "))),
            values);
        QSqlQuery reports = sql.query(S("SELECT IDVERBALE FROM PICONSEGNVERB WHERE IDCONSEGN = ?"), { key });
        while (reports.next())
            InsertRow(sql, *FindTable(S("PICONSEGNVERB")),
                { { S("IDCONSEGN"), part }, { S("IDVERBALE"), reports.value(0) }, { S("CODSES"), c.sessionCode() } });
        QVariantHash rest { { S("IDCONSEGN"), key }, { S("CODSES"), c.sessionCode() } };
        rest.insert(movable ? S("QUANTITA") : S("PERCAPPARTEN"), movable ? QVariant(qint64(held - given)) : QVariant(held - given));
        UpdateRow(sql, table, { S("IDCONSEGN") }, rest);
        closed = QString::number(part);
    } else {
        UpdateRow(sql, table, { S("IDCONSEGN") }, { { S("IDCONSEGN"), key }, { S("DTAFINE"), end }, { S("CODSES"), c.sessionCode() } });
    }
    ReleaseLock(sql, kRows, LockKey({ key }), c.sessionCode());
    if (!c.isNull(S("IDVERBALESCAR"))) {
        if (!sql.exists(S("SELECT 1 FROM PIVERBALI WHERE IDVERBALE = ?"), { c.value(S("IDVERBALESCAR")) }))
            c.refuse(S("Il verbale %1 non esiste.").arg(c.text(S("IDVERBALESCAR"))));
        InsertRow(sql, *FindTable(S("PICONSEGNVERB")),
            { { S("IDCONSEGN"), closed.toLongLong() }, { S("IDVERBALE"), c.value(S("IDVERBALESCAR")) }, { S("CODSES"), c.sessionCode() } });
    }
}

// The load's values after the asset's owner keys; a transfer names them with `suffix`, apart from
// its unload's.
const char* const kLoadValues[] = { "FLSUBCONSEGN", "CODCDC", "IDCREDDEB", "PERCAPPARTEN", "QUANTITA", "DTAINIZIO", "DTAFINE",
    "IDFUNZIONARIO", "NOTE", "IDVERBALECAR" };

std::vector<Param> LoadParams(bool ownersToo, const QString& suffix = QString())
{
    std::vector<Param> ps;
    if (ownersToo)
        for (const QString& column : AssetOwnerColumns())
            ps.push_back(In(column, ParamType::Integer));
    const ParamType types[] = { ParamType::Text, ParamType::Text, ParamType::Integer, ParamType::Rate, ParamType::Integer, ParamType::Date,
        ParamType::Date, ParamType::Integer, ParamType::Text, ParamType::Integer };
    for (int i = 0; i < 10; ++i)
        ps.push_back(In(S(kLoadValues[i]) + suffix, types[i]));
    return ps;
}

std::vector<Param> UnloadParams()
{
    return { In(S("IDCONSEGN"), ParamType::Integer), In(S("PERCAPPARTEN"), ParamType::Rate), In(S("QUANTITA"), ParamType::Integer),
        In(S("DTAFINE"), ParamType::Date), In(S("IDVERBALESCAR"), ParamType::Integer) };
}

// The first number of a kind free in the year of `date`, apart from `taken` in that kind and year.
qint64 FirstFreeNumber(SqlRunner& sql, const QVariant& kind, const QString& date, QSet<qint64> taken)
{
    QSqlQuery q = sql.query(S("SELECT DISTINCT NUMVERBALE FROM PIVERBALI WHERE IDTIPOVERBALE = ? AND SUBSTR(DTAVERBALE, 1, 4) = ? AND NUMVERBALE > 0"),
        { kind, date.left(4) });
    while (q.next())
        taken.insert(q.value(0).toLongLong());
    qint64 free = 1;
    while (taken.contains(free))
        ++free;
    return free;
}

} // namespace

void DeclareCustodyMoves()
{
    const QString pk = S("PkInventario");
    {
        std::vector<Param> ps = LoadParams(true);
        ps.push_back(SessionParam());
        ps.push_back(Out(S("IDCONSEGN")));
        RegisterFunction(pk, S("fnPIConsegnatariCarico"), ps, [](CallContext& c) {
            c.setOutput(S("IDCONSEGN"), Load(c));
            return 1;
        });
    }
    {
        std::vector<Param> ps = UnloadParams();
        ps.push_back(SessionParam());
        RegisterFunction(pk, S("fnPIConsegnatariScarico"), ps, [](CallContext& c) {
            Unload(c);
            return 1;
        }).underHeldLock();
    }
    // A transfer: the unload of an assignment and the load of the same asset onto another custodian
    // or centre, both or neither.
    {
        std::vector<Param> ps = UnloadParams();
        for (const Param& p : LoadParams(false, S("C")))
            ps.push_back(p);
        ps.push_back(SessionParam());
        ps.push_back(Out(S("IDCONSEGNNEW")));
        RegisterFunction(pk, S("fnPIConsegnatariTrasf"), ps, [](CallContext& c) {
            const auto row = c.sql().firstRow(S("SELECT IDFABBRICATO, IDTERRENO, IDOPERAPUBBL, IDRETEVIARIA, IDBENEMOBILE FROM PICONSEGNATARI "
                                                "WHERE IDCONSEGN = ?"),
                { c.value(S("IDCONSEGN")) });
            if (!row)
                return c.fail(S("Il consegnatario %1 non esiste più: aggiornare i dati").arg(c.text(S("IDCONSEGN"))));
            Unload(c);
            QStringList args;
            for (const QVariant& owner : *row)
                args << (owner.isNull() ? QString() : owner.toString());
            for (const char* name : kLoadValues) {
                const QString n = S(name) + S("C");
                const QString text = c.text(n);
                if (n.startsWith(S("DTA")))
                    args << Shown(c.value(n));
                else if (n == S("PERCAPPARTENC"))
                    args << (c.isNull(n) ? QString() : ShareText(text.toDouble()));
                else
                    args << text;
            }
            args << QString::number(c.sessionCode()) << S("?");
            const CallResult r = c.call(S("PkInventario"), S("fnPIConsegnatariCarico"), args);
            if (r.result < 1)
                return c.fail(r.errDiag);
            c.setOutput(S("IDCONSEGNNEW"), r.values.value(args.size() - 1));
            return 1;
        }).underHeldLock();
    }

    const QString bis = S("PkInventarioBis");
    // The load report and the unload report of a transfer: both written, or neither.
    {
        std::vector<Param> ps;
        for (const char* side : { "C", "S" })
            for (const Param& p : { In(S("IDTIPOVERBALE") + S(side), ParamType::Integer), In(S("NUMVERBALE") + S(side), ParamType::Integer),
                     In(S("DTAVERBALE") + S(side), ParamType::Date), In(S("IDFUNZIONARIO") + S(side), ParamType::Integer), In(S("NOTE") + S(side)) })
                ps.push_back(p);
        ps.push_back(SessionParam());
        ps.push_back(Out(S("IDVERBALEC")));
        ps.push_back(Out(S("IDVERBALES")));
        RegisterFunction(bis, S("fnPIVerbaliCarScar"), ps, [](CallContext& c) {
            for (const char* side : { "C", "S" }) {
                const QString s = S(side);
                QStringList args { c.text(S("IDTIPOVERBALE") + s), c.text(S("NUMVERBALE") + s), Shown(c.value(S("DTAVERBALE") + s)),
                    c.text(S("IDFUNZIONARIO") + s), c.text(S("NOTE") + s), QString::number(c.sessionCode()), S("?") };
                const CallResult r = c.call(S("PkInventarioBis"), S("fnPIVerbaliIns"), args);
                if (r.result < 1)
                    return c.fail(r.errDiag);
                c.setOutput(S("IDVERBALE") + s, r.values.value(6));
            }
            return 1;
        });
    }
    // The first free number of a group's kind and year; the other group's number counts as used when
    // it is of the same kind and year, since both are written together.
    RegisterFunction(bis, S("fnPIVerbaliMaxSucc"),
        { In(S("IDTIPOVERBALE"), ParamType::Integer), In(S("DTAVERBALE"), ParamType::Date), In(S("IDTIPOVERBALEALT"), ParamType::Integer),
            In(S("DTAVERBALEALT"), ParamType::Date), In(S("NUMVERBALEALT"), ParamType::Integer), Out(S("NUMVERBALE")) },
        [](CallContext& c) {
            if (c.isNull(S("IDTIPOVERBALE")) || c.isNull(S("DTAVERBALE")))
                return c.fail(S("Specificare data e tipo del verbale."));
            QSet<qint64> taken;
            if (!c.isNull(S("NUMVERBALEALT")) && c.text(S("IDTIPOVERBALEALT")) == c.text(S("IDTIPOVERBALE")) &&
                c.text(S("DTAVERBALEALT")).left(4) == c.text(S("DTAVERBALE")).left(4))
                taken.insert(c.integer(S("NUMVERBALEALT")).value_or(0));
            c.setOutput(S("NUMVERBALE"), QString::number(FirstFreeNumber(c.sql(), c.value(S("IDTIPOVERBALE")), c.text(S("DTAVERBALE")), taken)));
            return 1;
        });
    // The notes of a load report, when it has none: the inventory numbers of the assets it hands over.
    RegisterFunction(bis, S("fnPIVerbaliScriviNote"), { In(S("IDVERBALE"), ParamType::Integer), SessionParam() }, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        const auto report = sql.firstRow(S("SELECT COALESCE(NOTE, '') FROM PIVERBALI WHERE IDVERBALE = ?"), { c.value(S("IDVERBALE")) });
        if (!report)
            return c.fail(S("Il verbale %1 non esiste.").arg(c.text(S("IDVERBALE"))));
        if (!report->at(0).toString().trimmed().isEmpty())
            return 1;
        QStringList numbers;
        QSqlQuery q = sql.query(S("SELECT DISTINCT b.PROGRINVENT FROM PICONSEGNVERB cv JOIN PICONSEGNATARI k ON k.IDCONSEGN = cv.IDCONSEGN "
                                  "JOIN PIBENIMOBILI b ON b.IDBENEMOBILE = k.IDBENEMOBILE WHERE cv.IDVERBALE = ? ORDER BY b.PROGRINVENT"),
            { c.value(S("IDVERBALE")) });
        while (q.next())
            numbers << q.value(0).toString();
        if (!numbers.isEmpty())
            UpdateRow(sql, *FindTable(S("PIVERBALI")), { S("IDVERBALE") },
                { { S("IDVERBALE"), c.value(S("IDVERBALE")) }, { S("NOTE"), S("Beni n. ") + numbers.join(S(", ")) }, { S("CODSES"), c.sessionCode() } });
        return 1;
    }).withoutLock("writes only notes that were empty, of a report the caller has just made");
}

} // namespace corvan::db::inventory
