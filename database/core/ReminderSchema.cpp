/*
 * Declares the reminders' table and view and the functions that insert, change, delete, lock and
 * release one reminder. A change runs in steps: the caller hands the TMSLOCK it read to
 * fnCFMenuLavoriRLkDph, which takes the lock if that is still the stored stamp; Upd or Del then
 * demand the lock and release it after writing. An update stores a new stamp, so a copy read
 * before it can no longer be locked. fnCFMenuLavoriRls gives the lock up without a change.
 */
#include "ReminderSchema.h"

#include "database/engine/Database.h"

#include <QDate>

namespace corvan::db {

namespace {

const QString Package = QStringLiteral("pkContPerson");
const QString ReminderTable = QStringLiteral("CFMENULAVORI");

// The recipient code "P" (the session's user), "G" (the user's group) or "T" (everybody) as the user
// and group columns; false for an empty code (keep what is stored).
bool recipientColumns(CallContext& c, const QString& code, QVariant& user, QVariant& group)
{
    const QString k = code.trimmed().toUpper();
    if (k.isEmpty())
        return false;
    // Both columns start as typed nulls and at most one is filled: "P" sets the user, "G" the
    // group, and "T" leaves both null, which stands for everybody.
    user = QVariant(QMetaType::fromType<qlonglong>());
    group = QVariant(QMetaType::fromType<qlonglong>());
    if (k == QLatin1String("P")) {
        user = c.session().userId;
    } else if (k == QLatin1String("G")) {
        if (c.sql().tableExists(QStringLiteral("CFUTENTI")))
            group = c.sql().scalar(QStringLiteral("SELECT IDRGRUTENTI FROM CFUTENTI WHERE IDRUTENTE = ?"), {c.session().userId});
    } else if (k != QLatin1String("T")) {
        c.refuse(QStringLiteral("Destinatario del promemoria non valido: %1").arg(code));
    }
    return true;
}

// Returns nothing, so the insert and the update rely on c.refuse to end the call. A period open at
// either end passes, and so does one that begins and ends on the same day.
void checkPeriod(CallContext& c)
{
    const auto from = c.date(QStringLiteral("DTAINIZIO"));
    const auto to = c.date(QStringLiteral("DTAFINE"));
    if (from && to && *to < *from)
        c.refuse(QStringLiteral("La data di fine precede la data di inizio"));
}

// X, X__1 .. X__3 from a joined multi-language value.
void splitLanguages(const QString& column, const QString& joined, QStringList& sets, QVariantList& values)
{
    // "Testo‡Text" gives X = "Testo" and X__1 = "Text", with X__2 and X__3 null. All four columns
    // are set each time, so a language left out of the value is cleared; parts after the fourth
    // are dropped.
    const QStringList parts = joined.split(LangSeparator);
    for (int i = 0; i < 4; ++i) {
        sets.append((i == 0 ? column : column + QStringLiteral("__") + QString::number(i)) + QStringLiteral(" = ?"));
        const QString v = i < parts.size() ? parts[i] : QString();
        values.append(v.isEmpty() ? NullValue() : QVariant(v));
    }
}

// Reads the stamp now stored for the reminder. If the row has been deleted meanwhile, the call is
// refused with the caller's text.
QString storedStamp(CallContext& c, const QVariant& id, const QString& missing)
{
    QSqlQuery q = c.sql().query(QStringLiteral("SELECT TMSLOCK FROM CFMENULAVORI WHERE IDMENULAVORO = ?") + c.sql().forUpdate(), {id});
    if (!q.next())
        c.refuse(missing);
    return q.value(0).toString();
}

} // namespace

void RegisterReminderDatabase()
{
    static bool done = false;
    // The first call gets the old false and goes on; later calls get true and leave, so nothing is
    // declared twice.
    if (std::exchange(done, true))
        return;
    Module& m = DeclareModule(QStringLiteral("reminders"), 1);
    m.table(ReminderTable)
        .integer(QStringLiteral("IDMENULAVORO"), Required)
        .integer(QStringLiteral("IDUTENTE"))
        .integer(QStringLiteral("IDRGRUTENTI"))
        .flag(QStringLiteral("FLESEGUITO"))
        .date(QStringLiteral("DTAINIZIO"))
        .date(QStringLiteral("DTAFINE"))
        .text(QStringLiteral("DESMENULAVORO"), 255, Required | MultiLang)
        .text(QStringLiteral("NOTE"), 255, MultiLang)
        .text(QStringLiteral("CODSISTEMA"), 30)
        .primaryKey({QStringLiteral("IDMENULAVORO")})
        .lockStamp();
    // The language columns come out joined in one value, the form in which the insert and the
    // update take them back. TMSLOCK is included because the caller must return it to obtain the
    // lock.
    m.view(QStringLiteral("VWFRMCFMENULAVORI"),
        QStringLiteral("SELECT l.IDMENULAVORO AS ID, l.IDMENULAVORO, l.IDUTENTE, l.IDRGRUTENTI, l.FLESEGUITO, "
                       "l.DTAINIZIO, l.DTAFINE, ")
            + MlJoinSql(QStringLiteral("DESMENULAVORO"), QStringLiteral("l")) + QStringLiteral(" AS DESMENULAVORO, ")
            + MlJoinSql(QStringLiteral("NOTE"), QStringLiteral("l"))
            + QStringLiteral(" AS NOTE, l.CODSISTEMA, l.TMSLOCK FROM CFMENULAVORI l"));

    const Param id = In(QStringLiteral("IDMENULAVORO"), ParamType::Integer);
    // The insert and the update share these parameters. Arguments are passed as a plain list, so
    // the order here is part of the call: the insert adds the session and the new key at the end,
    // the update puts the key in front.
    const std::vector<Param> values = {
        In(QStringLiteral("DESMENULAVORO")), In(QStringLiteral("FLESEGUITO"), ParamType::Flag),
        In(QStringLiteral("DTAINIZIO"), ParamType::Date), In(QStringLiteral("DTAFINE"), ParamType::Date),
        In(QStringLiteral("CODDESTINATARIO")), In(QStringLiteral("NOTE")), In(QStringLiteral("CODSISTEMA")),
    };

    std::vector<Param> ins = values;
    ins.push_back(SessionParam());
    ins.push_back(Out(QStringLiteral("IDMENULAVORO")));
    RegisterFunction(Package, QStringLiteral("fnCFMenuLavoriIns"), ins, [](CallContext& c) {
        // The separators are removed first, because a joined value with no text in any language,
        // such as "‡‡‡", is not an empty string.
        if (c.text(QStringLiteral("DESMENULAVORO")).remove(LangSeparator).trimmed().isEmpty())
            return c.fail(QStringLiteral("Il messaggio del promemoria è obbligatorio"));
        checkPeriod(c);
        QVariant user, group;
        // Without a recipient code a new reminder belongs to the session's user.
        if (!recipientColumns(c, c.text(QStringLiteral("CODDESTINATARIO")), user, group))
            user = c.session().userId;
        const qint64 key = c.nextId(ReminderTable);
        const Table* t = FindTable(ReminderTable);
        // A flag that was not given is stored as "N", so the reminder starts as not done.
        QVariantHash row {
            {QStringLiteral("IDMENULAVORO"), key},
            {QStringLiteral("IDUTENTE"), user},
            {QStringLiteral("IDRGRUTENTI"), group},
            {QStringLiteral("FLESEGUITO"), c.isNull(QStringLiteral("FLESEGUITO")) ? QVariant(QStringLiteral("N")) : c.value(QStringLiteral("FLESEGUITO"))},
            {QStringLiteral("DTAINIZIO"), c.value(QStringLiteral("DTAINIZIO"))},
            {QStringLiteral("DTAFINE"), c.value(QStringLiteral("DTAFINE"))},
            {QStringLiteral("DESMENULAVORO"), c.value(QStringLiteral("DESMENULAVORO"))},
            {QStringLiteral("NOTE"), c.value(QStringLiteral("NOTE"))},
            {QStringLiteral("CODSISTEMA"), c.value(QStringLiteral("CODSISTEMA"))},
            {QStringLiteral("CODSESSIONE"), c.sessionCode()},
        };
        InsertRow(c.sql(), *t, row);
        // The key is generated here, so this output is how the caller learns it.
        c.setOutput(QStringLiteral("IDMENULAVORO"), QString::number(key));
        return 1;
    });

    std::vector<Param> upd {id};
    upd.insert(upd.end(), values.begin(), values.end());
    upd.push_back(SessionParam());
    RegisterFunction(Package, QStringLiteral("fnCFMenuLavoriUpd"), upd, [](CallContext& c) {
        const QVariant key = c.value(QStringLiteral("IDMENULAVORO"));
        // The lock comes first: everything below reads and writes the row on the understanding
        // that this session holds it.
        RequireHeldLock(c.sql(), ReminderTable, {key}, c.sessionCode(), QStringLiteral("Il promemoria non esiste più: aggiornare i dati"));
        const QString lockKey = LockKey({key});
        checkPeriod(c);
        // The stored code decides, not the CODSISTEMA parameter, which the update never writes. A
        // caller therefore cannot turn a system reminder into an ordinary one, or the reverse.
        const bool system = !c.sql().scalar(QStringLiteral("SELECT CODSISTEMA FROM CFMENULAVORI WHERE IDMENULAVORO = ?"), {key})
                                 .toString().isEmpty();
        QStringList sets;
        QVariantList vals;
        // A system reminder can be marked done; its message stays the system's.
        if (!system) {
            if (c.text(QStringLiteral("DESMENULAVORO")).remove(LangSeparator).trimmed().isEmpty())
                return c.fail(QStringLiteral("Il messaggio del promemoria è obbligatorio"));
            splitLanguages(QStringLiteral("DESMENULAVORO"), c.text(QStringLiteral("DESMENULAVORO")), sets, vals);
        }
        // Notes, dates, flag and recipient are written for system reminders too. Empty notes clear
        // all four language columns.
        splitLanguages(QStringLiteral("NOTE"), c.text(QStringLiteral("NOTE")), sets, vals);
        sets << QStringLiteral("FLESEGUITO = ?") << QStringLiteral("DTAINIZIO = ?") << QStringLiteral("DTAFINE = ?");
        // The values must follow the order of the assignments in sets, since each "?" is filled by
        // position.
        vals << (c.isNull(QStringLiteral("FLESEGUITO")) ? QVariant(QStringLiteral("N")) : c.value(QStringLiteral("FLESEGUITO")))
             << c.value(QStringLiteral("DTAINIZIO")) << c.value(QStringLiteral("DTAFINE"));
        QVariant user, group;
        if (recipientColumns(c, c.text(QStringLiteral("CODDESTINATARIO")), user, group)) {
            // The two columns are written together, so a reminder passed from a user to a group
            // loses its old user.
            sets << QStringLiteral("IDUTENTE = ?") << QStringLiteral("IDRGRUTENTI = ?");
            vals << user << group;
        }
        sets << QStringLiteral("CODSESSIONE = ?") << QStringLiteral("TMSLOCK = ?");
        // The new stamp makes earlier readers fail the comparison in fnCFMenuLavoriRLkDph. The key
        // goes last, for the "?" of the WHERE clause.
        vals << c.sessionCode() << NewLockStamp() << key;
        c.sql().exec(QStringLiteral("UPDATE CFMENULAVORI SET ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE IDMENULAVORO = ?"),
            vals);
        // Released only after the write; released sooner, the lock could go to another session
        // while this change was still pending.
        ReleaseLock(c.sql(), ReminderTable, lockKey, c.sessionCode());
        return 1;
    }).underHeldLock();

    RegisterFunction(Package, QStringLiteral("fnCFMenuLavoriDel"), {id, SessionParam()}, [](CallContext& c) {
        const QVariant key = c.value(QStringLiteral("IDMENULAVORO"));
        RequireHeldLock(c.sql(), ReminderTable, {key}, c.sessionCode(), QStringLiteral("Il promemoria non esiste più: aggiornare i dati"));
        const QString lockKey = LockKey({key});
        c.sql().exec(QStringLiteral("DELETE FROM CFMENULAVORI WHERE IDMENULAVORO = ?"), {key});
        // The lock is kept by table and key, apart from the row, so deleting the reminder does not
        // end it.
        ReleaseLock(c.sql(), ReminderTable, lockKey, c.sessionCode());
        return 1;
    }).underHeldLock();

    RegisterFunction(Package, QStringLiteral("fnCFMenuLavoriRLkDph"),
        {id, SessionParam(), In(QStringLiteral("TMSLOCK")), In(QStringLiteral("FLMENU"), ParamType::Flag), Out(QStringLiteral("TMSLOCKATTUALE"))},
        [](CallContext& c) {
            const QVariant key = c.value(QStringLiteral("IDMENULAVORO"));
            const QString current = storedStamp(c, key, QStringLiteral("Il promemoria non esiste più: aggiornare i dati"));
            const QString read = c.text(QStringLiteral("TMSLOCK"));
            // A missing stamp has its own message; the comparison below would otherwise blame
            // another user's change.
            if (read.isEmpty())
                return c.fail(QStringLiteral("Impossibile bloccare il promemoria: manca il riferimento TMSLOCK letto dai dati"));
            // Equality is the whole test: if the reminder was updated after the caller read it,
            // the stamps differ and no lock is taken, so an edit cannot start from old data.
            if (read != current)
                return c.fail(QStringLiteral("Il promemoria è stato modificato da un altro utente: aggiornare i dati e riprovare"));
            TakeLock(c.sql(), ReminderTable, LockKey({key}), c.sessionCode(), current);
            c.setOutput(QStringLiteral("TMSLOCKATTUALE"), current);
            return 1;
        });

    RegisterFunction(Package, QStringLiteral("fnCFMenuLavoriRls"),
        {id, SessionParam(), In(QStringLiteral("FLMENU"), ParamType::Flag)}, [](CallContext& c) {
            // Neither the row nor its stamp is touched, so other readers' copies stay current.
            ReleaseLock(c.sql(), ReminderTable, LockKey({c.value(QStringLiteral("IDMENULAVORO"))}), c.sessionCode());
            return 1;
        });
}

} // namespace corvan::db
