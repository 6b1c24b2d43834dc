// The card's functions of each kind of real estate: a new asset as the session's draft, its save with
// the whole card, its lock, release and deletion with everything that hangs on it, and the numbers
// the card proposes.

#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QRegularExpression>
#include <vector>

namespace corvan::db::realestate {

namespace {

// Registers, for each kind of real estate, the functions behind its card, and two more that
// propose numbers. A new asset starts as a draft row locked to its session; an existing one is
// locked by RLkDph, which compares the stamp the card read with the stored one. Save and deletion
// both demand that lock and release it when they finish. Proposals and saves serialise on the same
// name, but a proposal reserves nothing, so Save tests the numbers again. Drafts left by dead
// sessions are removed when another session asks for a new asset of that kind.
QString S(const char* s) { return QString::fromUtf8(s); }

// Slots of the save that carry no column.
const QString kLoaded = QStringLiteral("PROGRINVENTPREC");
// the inventory numbers of the real estate and of the road register, proposed and checked on saving
const QString kNumbering = QStringLiteral(".PIBENIIMMOBILI.PROGRINVENT");
// Save skips this slot: the road number it checks and stores is PROGRREGISTROVIE.
const QString kProposedRoadNumber = QStringLiteral("PROGRREGVIEPROP");
// These keys go to PIACCESSORIBENI, not to a column of the asset.
const QString kAccessories = QStringLiteral("ACCESSORI");
// Holds a position in the argument list whose value Save ignores; dropping it would shift every
// argument after it.
const QString kUnused = QStringLiteral("VUOTO");

// The card's save arguments of each kind, in order, after which come the session and "?".
const char* const kSaveArguments[] = {
    "IDFABBRICATO PROGRINVENTPREC PROGRINVENT MATRICOLA CODSTATO IDTIPOBENE DENOMINAZ IDLOCALIZZAZ DESFABBRICATO IDBMCOLLCONTEC "
    "IDTITOLOPROPR IDPROVENIENZA DTAPROVEN NOTEPROVEN IDATTOPRPROVEN IDMOTIVOCESSAZ DTACESSAZ NOTECESSAZ IDATTOPRCESSAZ ANNOCOSTRUZ "
    "USOSPECIALE IDCONSERVAZ IMPRESMUTUI ONERIANNIMPOSTA ONERIANNCENSI IMPACQUCOSTR IMPCAPITALEATT VUOTO RENDITAPATRIM DTAPASSPATRIM "
    "REDDITOIMPON IMPAMMORT ANNOINIZIOAMM IDAMMCOEFF PERCPRIMOANNO NOTE IDRILEVCOMPIL DTACOMPILAZ IMPVALMERCATO ACCESSORI",
    "IDTERRENO PROGRINVENTPREC PROGRINVENT MATRICOLA CODSTATO IDTIPOBENE DENOMINAZ IDLOCALIZZAZ DESTERRENO IDBMCOLLCONTEC "
    "DESINTESTATARIO IDTITOLOPROPR IDPROVENIENZA DTAPROVEN NOTEPROVEN IDATTOPRPROVEN IDMOTIVOCESSAZ DTACESSAZ NOTECESSAZ IDATTOPRCESSAZ "
    "NUMFABBRINSIST USOSPECIALE IMPRESMUTUI ONERIANNIMPOSTA ONERIANNCENSI IMPACQUISTO IMPCAPITALEATT VUOTO RENDITAPATRIM DTAPASSPATRIM "
    "REDDITOIMPON IMPAMMORT ANNOINIZIOAMM IDAMMCOEFF PERCPRIMOANNO NOTE IDRILEVCOMPIL DTACOMPILAZ IMPVALMERCATO ACCESSORI",
    "IDRETEVIARIA PROGRINVENTPREC PROGRINVENT PROGRREGVIEPROP PROGRREGISTROVIE MATRICOLA CODSTATO VUOTO IDSTRADA DESRETEVIARIA "
    "IDBMCOLLCONTEC IDTITOLOPROPR IDPROVENIENZA DTAPROVEN NOTEPROVEN IDATTOPRPROVEN IDMOTIVOCESSAZ DTACESSAZ NOTECESSAZ IDATTOPRCESSAZ "
    "ANNOCOSTRUZ USOSPECIALE IDCONSERVAZ IMPRESMUTUI ONERIANNIMPOSTA ONERIANNCENSI IMPACQUCOSTR IMPCAPITALEATT REDDITOIMPON IMPAMMORT "
    "ANNOINIZIOAMM IDAMMCOEFF PERCPRIMOANNO NOTE IDRILEVCOMPIL DTACOMPILAZ",
    "IDOPERAPUBBL PROGRINVENTPREC PROGRINVENT MATRICOLA CODSTATO IDTIPOBENE DENOMINAZ IDLOCALIZZAZ DESOPERAPUBBL IDBMCOLLCONTEC "
    "IDTITOLOPROPR IDPROVENIENZA DTAPROVEN NOTEPROVEN IDATTOPRPROVEN IDMOTIVOCESSAZ DTACESSAZ NOTECESSAZ IDATTOPRCESSAZ ANNOCOSTRUZ "
    "USOSPECIALE IDCONSERVAZ IMPRESMUTUI ONERIANNIMPOSTA ONERIANNCENSI IMPACQUCOSTR IMPCAPITALEATT REDDITOIMPON IMPAMMORT ANNOINIZIOAMM "
    "IDAMMCOEFF PERCPRIMOANNO NOTE IDRILEVCOMPIL DTACOMPILAZ ACCESSORI",
};

// The index is the kind's position in Kinds(), so kSaveArguments must list its entries in that
// same order.
QStringList SaveArguments(std::size_t kind) { return S(kSaveArguments[kind]).split(QLatin1Char(' ')); }

// Whole numbers whose names lack the ID prefix; a new column of this sort must be added here or
// TypeOf declares it as text.
bool Counted(const QString& column)
{
    static const QStringList counts { S("PROGRINVENT"), kLoaded, kProposedRoadNumber, S("PROGRREGISTROVIE"), S("ANNOCOSTRUZ"),
        S("ANNOINIZIOAMM"), S("NUMFABBRINSIST") };
    return counts.contains(column);
}

// The type follows from the column's name: IMPRESMUTUI is an amount, DTAPROVEN a date, IDSTRADA an
// integer, MATRICOLA text. Save relies on the same answers to clean the values and to find the
// amounts to limit, so a new column's prefix decides its treatment in both places.
ParamType TypeOf(const QString& column)
{
    if (column.startsWith(QLatin1String("IMP")) || column.startsWith(QLatin1String("ONERI")) || column == QLatin1String("REDDITOIMPON") ||
        column == QLatin1String("RENDITAPATRIM"))
        return ParamType::Amount;
    if (column.startsWith(QLatin1String("DTA")))
        return ParamType::Date;
    if (column == QLatin1String("PERCPRIMOANNO"))
        return ParamType::Rate;
    if (column.startsWith(QLatin1String("ID")) || Counted(column))
        return ParamType::Integer;
    return ParamType::Text;
}

// The look-ups a card names: (column, table, what the user reads).
const struct {
    // The column is the name both in the asset's row and in the look-up table. One list serves all
    // kinds, because a column that a card does not send reads as null and is skipped.
    const char *column, *table, *caption;
} kLookUps[] = { { "IDTIPOBENE", "PITIPIBENE", "Tipo Bene" }, { "IDBMCOLLCONTEC", "PIBMCOLLCONTEC", "Coll.Cont.Ec." },
    { "IDTITOLOPROPR", "PITITOLIPROPR", "Titolo Propr." }, { "IDPROVENIENZA", "PIPROVENIENZE", "Provenienza" },
    { "IDCONSERVAZ", "PICONSERVAZ", "Conservaz." }, { "IDAMMCOEFF", "PIAMMCOEFF", "Coeff. Amm." },
    { "IDRILEVCOMPIL", "PIRILEVCOMPIL", "Rilev./Comp." }, { "IDMOTIVOCESSAZ", "PIMOTIVICESSAZ", "Motivo Cessazione" },
    { "IDLOCALIZZAZ", "PILOCALIZZAZ", "Localizzazione" }, { "IDSTRADA", "PISTRADE", "Strada" } };

// A key of 0 counts as no choice and is stored as null, so it is not looked up as a reference.
QVariant KeyOrNull(const QVariant& v) { return v.isNull() || v.toLongLong() == 0 ? QVariant() : v; }

// A text made only of ‡ characters and spaces counts as empty.
bool Blank(const QVariant& v) { return v.toString().remove(QChar(0x2021)).trimmed().isEmpty(); }

// Whoever holds the asset inventory number `number` of type `type` but `key` of `kind`: "the land 4".
std::optional<QString> NumberHolder(SqlRunner& sql, const Kind& kind, const QVariant& key, const QVariant& type, qint64 number)
{
    // A number is unique within an asset type across all the kinds, so every table is searched.
    // The asset itself is excluded only in its own table: when building 4 is saved, land 4 is a
    // different asset and must still count.
    for (const Kind& k : Kinds()) {
        const bool same = qstrcmp(k.table, kind.table) == 0;
        // A missing type needs IS NULL, since "= NULL" matches no row in SQL.
        const auto row = sql.firstRow(S("SELECT %1 FROM %2 WHERE PROGRINVENT = ? AND IDTIPOBENE %3 %4")
                                          .arg(S(k.key), S(k.table), type.isNull() ? S("IS NULL") : S("= ?"),
                                              same ? S("AND %1 <> ?").arg(S(k.key)) : QString()),
            [&] {
                // The order follows the placeholders: number, then the type if there is one, then
                // the key for the asset's own table.
                QVariantList v { number };
                if (!type.isNull())
                    v << type;
                if (same)
                    v << key;
                return v;
            }());
        if (row)
            return S("%1 %2").arg(S(k.stem), row->at(0).toString());
    }
    return std::nullopt;
}

// Everything that names the asset by its kind's key goes with it: its satellites, cadastre links,
// accessories and characteristics, and the rows that hang on those.
void DeleteAsset(SqlRunner& sql, const Kind& k, const QVariant& key)
{
    // The rows two levels down go first, because their subqueries find them through parent rows
    // that the loop below deletes.
    const QString column = S(k.key);
    sql.exec(S("DELETE FROM PICONSEGNVERB WHERE IDCONSEGN IN (SELECT IDCONSEGN FROM PICONSEGNATARI WHERE %1 = ?)").arg(column), { key });
    sql.exec(S("DELETE FROM PIDETTMANUTORD WHERE IDMANUTORD IN (SELECT IDMANUTORD FROM PIMANUTORD WHERE %1 = ?)").arg(column), { key });
    // The tables come from the declared schema: any that has a column named like this kind's key
    // loses its rows for the asset. A new satellite table is therefore covered without a change
    // here, and one declared but not yet created is passed over.
    for (const Module* m : Modules(SchemaKind::Body))
        for (const Table& t : m->tables())
            if (t.name() != QLatin1String(k.table) && t.find(column) && sql.tableExists(t.name()))
                sql.exec(S("DELETE FROM %1 WHERE %2 = ?").arg(t.name(), column), { key });
    // The asset's own row goes last, after everything that refers to it.
    sql.exec(S("DELETE FROM %1 WHERE %2 = ?").arg(S(k.table), column), { key });
}

// The drafts of sessions that ended or stopped: their locks went, so they go too.
void RemoveLostDrafts(SqlRunner& sql, const Kind& k, qint64 session)
{
    // The calling session's own drafts are left out, so a second new card does not delete the
    // first.
    for (const QVariantList& row :
        sql.ask(S("SELECT %1 FROM %2 WHERE CODSESBOZZA IS NOT NULL AND CODSESBOZZA <> ?").arg(S(k.key), S(k.table)), { session }).rows()) {
        const auto holder = FindLock(sql, S(k.table), LockKey({ row.at(0) }));
        // A draft is lost when nobody holds its lock or the holder is no longer alive; one open in
        // a live session stays.
        if (!holder || !holder->alive) {
            ReleaseLock(sql, S(k.table), LockKey({ row.at(0) }), session);
            DeleteAsset(sql, k, row.at(0));
        }
    }
}

// "3§7§": the accessories ticked on the card.
QList<qint64> AccessoryKeys(CallContext& c)
{
    QList<qint64> keys;
    for (const QString& part : c.text(kAccessories).split(QChar(0x00A7), Qt::SkipEmptyParts)) {
        // An entry that is not a number refuses the whole list, instead of saving fewer
        // accessories than the user ticked.
        bool ok = false;
        const qint64 key = part.trimmed().toLongLong(&ok);
        if (!ok)
            c.refuse(S("Elenco degli accessori non valido: %1").arg(c.text(kAccessories)));
        if (!c.sql().exists(S("SELECT 1 FROM PIACCESSORI WHERE IDACCESSORIO = ?"), { key }))
            c.refuse(S("L'accessorio %1 non esiste.").arg(key));
        // A repeated key is kept once, so "3§3§" gives one link.
        if (!keys.contains(key))
            keys << key;
    }
    return keys;
}

// Runs in a fixed order: lock, clean values, card rules, then the numbers under the serialisation,
// then the writes and the release. Every c.fail return comes before the asset's row is updated, so
// a failed check leaves the row as it was and the lock still held for another try.
int Save(CallContext& c, const Kind& k, const QStringList& arguments)
{
    SqlRunner& sql = c.sql();
    const QString keyColumn = S(k.key);
    const QVariant key = c.value(keyColumn);
    if (key.isNull())
        return c.fail(S("Manca il codice del bene."));
    RequireHeldLock(sql, S(k.table), { key }, c.sessionCode(), MissingAsset());
    const bool road = keyColumn == QLatin1String("IDRETEVIARIA");
    const QString stored = sql.scalar(S("SELECT CODSTATO FROM %1 WHERE %2 = ?").arg(S(k.table), keyColumn), { key }).toString();
    QString state = c.text(S("CODSTATO")).trimmed().toUpper();
    // A blank state keeps the stored one, and "I" is the last resort: a blank over a stored "D"
    // saves "D".
    if (state.isEmpty())
        state = stored.isEmpty() ? S("I") : stored;
    // In these two states the provenance date and the inventory and road register numbers may be
    // missing.
    const bool immobilised = state == QLatin1String("C") || state == QLatin1String("X");

    QVariantHash v;
    for (const QString& column : arguments) {
        // Slots without a column must not reach UpdateRow; the key is added by itself just before
        // the update.
        if (column == kLoaded || column == kProposedRoadNumber || column == kAccessories || column == kUnused || column == keyColumn)
            continue;
        QVariant value = c.value(column);
        // Only ID columns turn 0 into null: a NUMFABBRINSIST of 0 is a real count and stays 0.
        if (TypeOf(column) == ParamType::Integer && column.startsWith(QLatin1String("ID")))
            value = KeyOrNull(value);
        if (TypeOf(column) == ParamType::Text && !value.isNull())
            value = value.toString().trimmed();
        v.insert(column, value);
    }
    // Must follow the loop, which has put the state in as the card sent it, possibly blank or in
    // lower case.
    v.insert(S("CODSTATO"), state);
    // The road card does not send an asset type, so the stored one is used; otherwise the number
    // would be checked among assets without a type.
    if (road && v.value(S("IDTIPOBENE")).isNull())
        v.insert(S("IDTIPOBENE"), sql.scalar(S("SELECT IDTIPOBENE FROM %1 WHERE %2 = ?").arg(S(k.table), keyColumn), { key }));

    // what the card must hold, as it checks it too
    if (road ? v.value(S("IDSTRADA")).isNull() : (v.value(S("IDTIPOBENE")).isNull() || Blank(v.value(S("DENOMINAZ")))))
        return c.fail(road ? S("Dati obbligatori non inseriti o errati. Specificare la Denominazione.")
                           : S("Dati obbligatori non inseriti o errati: specificare il tipo e la denominazione."));
    if (!immobilised && v.value(S("DTAPROVEN")).isNull())
        return c.fail(S("Dati obbligatori non inseriti o errati: specificare la data di provenienza."));
    // The states F and A need an end date as well.
    if ((state == QLatin1String("F") || state == QLatin1String("A")) && v.value(S("DTACESSAZ")).isNull())
        return c.fail(S("Dati obbligatori non inseriti o errati: specificare la data di cessazione."));
    for (const auto& l : kLookUps) {
        const QVariant ref = v.value(S(l.column));
        if (!ref.isNull() && !sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(l.table), S(l.column)), { ref }))
            return c.fail(S("Il codice %1 indicato in \"%2\" non esiste.").arg(ref.toString(), S(l.caption)));
    }
    // A missing percentage counts as 100 here and is stored as 100 below. The range excludes 0 and
    // includes 100.
    const double first = v.value(S("PERCPRIMOANNO")).isNull() ? 100.0 : v.value(S("PERCPRIMOANNO")).toDouble();
    if (first <= 0 || first > 100)
        return c.fail(S("La percentuale del primo anno deve essere maggiore di 0 e al massimo 100."));
    v.insert(S("PERCPRIMOANNO"), v.value(S("PERCPRIMOANNO")).isNull() ? QVariant(100) : v.value(S("PERCPRIMOANNO")));

    // the numbers are proposed, never reserved: one taken meanwhile is refused here, and two cards
    // saved at once check them one after the other
    SerialiseOn(sql, kNumbering);
    // With no number the asset passes only in the states C and X; a number that is given must be
    // at least 1 and free in any state.
    const std::optional<qint64> number = c.integer(S("PROGRINVENT"));
    if (!immobilised && (!number || *number < 1))
        return c.fail(S("Indicare il progressivo d'inventario."));
    if (number) {
        if (*number < 1)
            return c.fail(S("Il progressivo d'inventario deve essere maggiore di 0."));
        if (const auto holder = NumberHolder(sql, k, key, v.value(S("IDTIPOBENE")), *number))
            return c.fail(S("Il progressivo d'inventario %1 è già assegnato (%2): calcolarne un altro.").arg(*number).arg(*holder));
    }
    if (road) {
        // Road register numbers form one series over the whole road table whatever the asset type,
        // so the test looks at that table alone and leaves out the row being saved.
        const std::optional<qint64> roadNumber = c.integer(S("PROGRREGISTROVIE"));
        if (!immobilised && (!roadNumber || *roadNumber < 1))
            return c.fail(S("Indicare il progressivo del registro delle vie."));
        if (roadNumber && sql.exists(S("SELECT 1 FROM PIRETEVIARIA WHERE PROGRREGISTROVIE = ? AND IDRETEVIARIA <> ?"), { *roadNumber, key }))
            return c.fail(S("Il progressivo del registro delle vie %1 è già assegnato: calcolarne un altro.").arg(*roadNumber));
    }
    // Amounts are held in cents, so 12,50 is 1250 here, and each is checked against the limit
    // under its column's name.
    for (const auto& [column, value] : v.asKeyValueRange())
        if (TypeOf(column) == ParamType::Amount && !value.isNull())
            CheckAmountLimit(Amount::fromCents(value.toLongLong()), column);

    // Clearing the draft mark turns the row into an ordinary asset. If it stayed, other sessions
    // could not lock the asset, and RemoveLostDrafts would delete it once this session had ended.
    v.insert(S("CODSESBOZZA"), QVariant());
    v.insert(S("CODSES"), c.sessionCode());
    v.insert(keyColumn, key);
    UpdateRow(sql, *FindTable(S(k.table)), { keyColumn }, v);

    // The road's save has no accessories argument, so its links are left untouched. For the other
    // kinds an empty list is an answer too and removes them all.
    if (c.function().indexOf(kAccessories) >= 0) {
        // The list is read and checked before the old links are deleted, and then replaces them
        // entirely.
        const QList<qint64> ticked = AccessoryKeys(c);
        sql.exec(S("DELETE FROM PIACCESSORIBENI WHERE %1 = ?").arg(keyColumn), { key });
        const Table& links = *FindTable(S("PIACCESSORIBENI"));
        for (const qint64 accessory : ticked)
            InsertRow(sql, links, { { S("IDACCESSORIBENE"), c.nextId(links.name()) }, { S("IDACCESSORIO"), accessory }, { keyColumn, key },
                                      { S("CODSES"), c.sessionCode() } });
    }
    // The save ends the card's hold, so another save needs the lock taken again.
    ReleaseLock(sql, S(k.table), LockKey({ key }), c.sessionCode());
    // The output is set by position and must stay the last parameter; it tells the card which
    // state was stored when it sent none.
    c.setOutput(c.function().params.size() - 1, state);
    return 1;
}

} // namespace

void DeclareCardFunctions()
{
    // Goes by index because the save's argument lists are a parallel array.
    for (std::size_t i = 0; i < Kinds().size(); ++i) {
        // The functions registered below keep a reference to `k`, so what Kinds() returns must
        // live as long as they do.
        const Kind& k = Kinds()[i];
        const QString package = S(k.package), stem = S(k.stem), table = S(k.table), keyColumn = S(k.key);

        // A new asset is a draft of the session that asked for it, locked to it and hidden from the
        // others' lists until its first save; "Abbandona" deletes it.
        RegisterFunction(package, S("fnPI%1Chiave").arg(stem), { SessionParam(), Out(keyColumn) }, [&k](CallContext& c) {
            SqlRunner& sql = c.sql();
            // The clean-up happens here, when a new asset is asked for, and covers this kind's
            // table only.
            RemoveLostDrafts(sql, k, c.sessionCode());
            const QString table = S(k.table);
            const qint64 key = c.nextId(table);
            // The draft holds just enough for a row: no type, number or name. Those become
            // mandatory at its first save.
            InsertRow(sql, *FindTable(table),
                { { S(k.key), key }, { S("CODSTATO"), S("I") }, { S("PERCPRIMOANNO"), 100 }, { S("CODSESBOZZA"), c.sessionCode() },
                    { S("CODSES"), c.sessionCode() } });
            // The stamp is read back after the insert because TakeLock needs the one the row now
            // carries.
            const QString written = sql.scalar(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table, S(k.key)), { key }).toString();
            TakeLock(sql, table, LockKey({ key }), c.sessionCode(), written);
            c.setOutput(S(k.key), QString::number(key));
            return 1;
        });

        // Captured by value below, since the list is local to this turn of the loop.
        const QStringList arguments = SaveArguments(i);
        std::vector<Param> ps;
        for (const QString& column : arguments)
            ps.push_back(In(column, TypeOf(column)));
        // These two follow the card's arguments; Save counts on the output being the last one.
        ps.push_back(SessionParam());
        ps.push_back(Out(S("CODSTATOSALVATO")));
        RegisterFunction(package, S("fnPI%1Upd").arg(stem), ps, [&k, arguments](CallContext& c) { return Save(c, k, arguments); })
            .underHeldLock(S("the lock of the card, taken by the draft or by RLkDph"));

        // Locks an existing asset for its card, provided the row is still as the card read it. A
        // card that read stamp A is refused once another save has changed it to B, so it cannot
        // overwrite newer data.
        RegisterFunction(package, S("fnPI%1RLkDph").arg(stem), { In(keyColumn, ParamType::Integer), SessionParam(), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE")) },
            [&k](CallContext& c) {
                SqlRunner& sql = c.sql();
                const QVariant key = c.value(S(k.key));
                const auto row = sql.firstRow(S("SELECT TMSLOCK, CODSESBOZZA FROM %1 WHERE %2 = ?").arg(S(k.table), S(k.key)), { key });
                // Another session's draft is answered like a missing asset, which keeps it hidden
                // even from a caller that knows its key.
                if (key.isNull() || !row || (!row->at(1).isNull() && row->at(1).toLongLong() != c.sessionCode()))
                    return c.fail(MissingAsset().arg(key.toString()));
                const QString read = c.text(S("TMSLOCK")).trimmed();
                // Without a stamp there is no telling whether the card's data are current, so no
                // lock is given.
                if (read.isEmpty())
                    return c.fail(S("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati"));
                if (read != row->at(0).toString())
                    return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
                TakeLock(sql, S(k.table), LockKey({ key }), c.sessionCode(), read);
                c.setOutput(S("TMSLOCKATTUALE"), read);
                return 1;
            });
        // Releasing a draft does not delete it; with its lock gone, RemoveLostDrafts takes it when
        // another session asks for a new asset of this kind.
        RegisterFunction(package, S("fnPI%1Rls").arg(stem), { In(keyColumn, ParamType::Integer), SessionParam() }, [&k](CallContext& c) {
            ReleaseLock(c.sql(), S(k.table), LockKey({ c.value(S(k.key)) }), c.sessionCode());
            return 1;
        });
        RegisterFunction(package, S("fnPI%1Del").arg(stem), { In(keyColumn, ParamType::Integer), SessionParam() }, [&k](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant key = c.value(S(k.key));
            if (key.isNull())
                return c.fail(S("Manca il codice del bene."));
            // The lock is required for drafts too, so only the session that holds the card can
            // delete its asset.
            RequireHeldLock(sql, S(k.table), { key }, c.sessionCode(), MissingAsset());
            DeleteAsset(sql, k, key);
            ReleaseLock(sql, S(k.table), LockKey({ key }), c.sessionCode());
            return 1;
        }).underHeldLock();
    }

    // The next inventory number of an asset type, over the four kinds; nothing is reserved.
    RegisterFunction(S("PkInventario"), S("fnPIBeniImmobiliProgrInv"), { In(S("IDTIPOBENE"), ParamType::Integer), SessionParam(), Out(S("PROGRINVENT")) },
        [](CallContext& c) {
            // A null type would match no row and always propose 1, so it is refused.
            const QVariant type = c.value(S("IDTIPOBENE"));
            if (type.isNull())
                return c.fail(S("Non è stato specificato il tipo di bene."));
            SerialiseOn(c.sql(), kNumbering);
            qint64 last = 0;
            // Takes the highest number over all kinds, the same range NumberHolder searches. Gaps
            // are not filled: with 2, 4 and 10 in use the proposal is 11, and a type without
            // assets starts at 1.
            for (const Kind& k : Kinds())
                last = std::max(last, c.sql().scalar(S("SELECT COALESCE(MAX(PROGRINVENT), 0) FROM %1 WHERE IDTIPOBENE = ?").arg(S(k.table)), { type }).toLongLong());
            c.setOutput(S("PROGRINVENT"), QString::number(last + 1));
            return 1;
        });
    // The first argument is not read: this series has no asset type, so the highest number in the
    // whole road table decides.
    RegisterFunction(S("PkInventario"), S("fnPIReteViariaProgrRegVie"), { In(S("VUOTO")), SessionParam(), Out(S("PROGRREGISTROVIE")) },
        [](CallContext& c) {
            SerialiseOn(c.sql(), kNumbering);
            const qint64 last = c.sql().scalar(S("SELECT COALESCE(MAX(PROGRREGISTROVIE), 0) FROM PIRETEVIARIA")).toLongLong();
            c.setOutput(S("PROGRREGISTROVIE"), QString::number(last + 1));
            return 1;
        });
}

} // namespace corvan::db::realestate
