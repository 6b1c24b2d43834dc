/*
 * Provides the stored functions by which groups, users, menu rights, personalisations and options
 * are administered. A function finds out who is calling from the session, checks through shared
 * helpers what that user may do to the target, tests the values and only then writes; it returns 1
 * when done. The helpers report a refusal through refuse and give nothing back to test, so the
 * code behind them counts on refuse ending the call, while the functions themselves mostly end
 * with fail. The user types M, A, C and U decide nearly every check. RegisterAdminDatabase puts it
 * all in place once, after the core and menu functions it builds on.
 */
#include "database/admin/AdminDatabase.h"

#include "values/Errors.h"
#include "values/Password.h"
#include "database/core/CoreDatabase.h"
#include "database/core/PasswordHash.h"
#include "database/engine/Database.h"
#include "database/menu/MenuDatabase.h"

#include <QRegularExpression>

namespace corvan::db {

namespace {

const QString Person = QStringLiteral("pkContPerson");
const QString Security = QStringLiteral("pkContSecurity");

// What the permission checks need to know of a user. Whether the user exists is told by "found"
// alone: 0 is also the number of a real group, so an empty row cannot be recognised by its
// numbers.
struct UserRow {
    qint64 id = 0;
    qint64 group = 0;
    QString type;
    QString name;
    bool found = false;
};

// A user without a stored type counts as "U", the type with the fewest rights. When there is no
// such user the row comes back with "found" false, and the caller has to test it.
UserRow readUser(SqlRunner& sql, qint64 id)
{
    UserRow u;
    const auto row = sql.firstRow(QStringLiteral("SELECT IDRUTENTE, IDRGRUTENTI, COALESCE(TIPUTENTE, 'U'), DESUTENTE "
                                                 "FROM CFUTENTI WHERE IDRUTENTE = ?"),
        { id });
    if (!row)
        return u;
    u.id = row->at(0).toLongLong();
    u.group = row->at(1).toLongLong();
    u.type = row->at(2).toString();
    u.name = row->at(3).toString();
    u.found = true;
    return u;
}

// The caller is taken from the session and never from a parameter, and the row is read from the
// table on each call, so a change of type or group counts from the next call on.
UserRow actor(CallContext& c)
{
    UserRow a = readUser(c.sql(), c.session().userId);
    if (!a.found)
        c.refuse(QStringLiteral("Utente della sessione sconosciuto"));
    return a;
}

bool isAdmin(const UserRow& a) { return a.type == QLatin1String("A") || a.type == QLatin1String("M"); }

void requireAdmin(CallContext& c)
{
    if (!isAdmin(actor(c)))
        c.refuse(QStringLiteral("Operazione riservata agli amministratori"));
}

// Administrator, or leader of the target's group over a plain user; never over user 1 unless type M.
bool mayManage(const UserRow& a, const UserRow& target)
{
    // The order of the tests matters: type M has to pass before user 1 is excluded, and user 1 has
    // to be excluded before type A passes.
    if (a.type == QLatin1String("M"))
        return true;
    if (target.id == 1)
        return false;
    if (a.type == QLatin1String("A"))
        return true;
    // A leader of group 5 may manage a plain user of group 5, but not another leader of that group
    // nor a plain user of group 6.
    return a.type == QLatin1String("C") && a.group == target.group && target.type == QLatin1String("U");
}

// Returns the target's row once the caller may act on it. The caller itself as target is a case
// apart: it passes with allowSelf or as type M, and mayManage is not asked. So a plain user 7 gets
// through for user 7 when allowSelf is set, and is refused for user 8.
UserRow requireManaged(CallContext& c, qint64 targetId, bool allowSelf = false)
{
    const UserRow a = actor(c);
    const UserRow t = readUser(c.sql(), targetId);
    // The functions below pass -1 when the number is missing, and such a call ends here.
    if (!t.found)
        c.refuse(QStringLiteral("Utente inesistente"));
    if (t.id == a.id && !allowSelf && a.type != QLatin1String("M"))
        c.refuse(QStringLiteral("Non è possibile modificare i propri diritti"));
    if (t.id != a.id && !mayManage(a, t))
        c.refuse(QStringLiteral("Diritti insufficienti per gestire l'utente %1").arg(t.name));
    return t;
}

// Cuts a text in several languages into exactly four values, as the statements below have four
// places for them. A missing or empty part becomes null and parts after the fourth are dropped:
// "Uffici", an empty part and "Ämter" give Uffici, null, Ämter, null.
QVariantList splitLang(const QVariant& v)
{
    QStringList parts = v.isNull() ? QStringList() : v.toString().split(LangSeparator);
    QVariantList out;
    for (int i = 0; i < 4; ++i)
        out << (i < parts.size() && !parts[i].isEmpty() ? QVariant(parts[i]) : QVariant());
    return out;
}

// Gives null without a date or with no months to add, so that a missing start also leaves the
// expiry empty. A day that the target month does not have becomes its last day: 31 August plus 6
// months is the end of February.
QVariant plusMonths(const std::optional<QDate>& d, int months)
{
    if (!d || months <= 0)
        return {};
    return d->addMonths(months).toString(Qt::ISODate);
}

QVariant iso(const std::optional<QDate>& d) { return d ? QVariant(d->toString(Qt::ISODate)) : QVariant(); }

// The rules for the type and group a user is to get. Type M is given only by type M, a leader
// gives only type U within the own group, and a leader cannot be in group 0. The group must have a
// row in CFGRUTENTI, group 0 included.
void checkType(CallContext& c, const UserRow& a, const QString& type, qint64 group)
{
    static const QStringList types { QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("U"), QStringLiteral("M") };
    if (!types.contains(type))
        c.refuse(QStringLiteral("Tipologia utente non valida: '%1'").arg(type));
    if (type == QLatin1String("M") && a.type != QLatin1String("M"))
        c.refuse(QStringLiteral("Tipologia utente non consentita"));
    if (!isAdmin(a) && (type != QLatin1String("U") || group != a.group))
        c.refuse(QStringLiteral("Un capo gruppo può creare solo utenti del proprio gruppo"));
    if (group == 0 && type == QLatin1String("C"))
        c.refuse(QStringLiteral("Un capo gruppo deve appartenere a un gruppo"));
    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"), { group }))
        c.refuse(QStringLiteral("Gruppo inesistente"));
}

// The name must arrive trimmed and in capitals, since only the stored side is converted in the
// comparison. exceptId leaves out the user being changed, whose own name is no duplicate; a new
// user passes -1.
void checkUniqueName(CallContext& c, const QString& name, qint64 exceptId)
{
    if (name.isEmpty())
        c.refuse(QStringLiteral("Nome utente obbligatorio"));
    if (c.sql().exists(QStringLiteral("SELECT 1 FROM CFUTENTI WHERE UPPER(DESUTENTE) = ? AND IDRUTENTE <> ?"), { name, exceptId }))
        c.refuse(QStringLiteral("Esiste già un utente di nome %1").arg(name));
}

// Returns 0 when no period was sent, otherwise 3 or 6. The callers turn the 0 into 3 months where
// a renewal date is given.
int periodOf(CallContext& c, const QString& param)
{
    const auto p = c.integer(param);
    if (!p)
        return 0;
    if (*p != 3 && *p != 6)
        c.refuse(QStringLiteral("Durata della password non valida: %1 mesi").arg(*p));
    return int(*p);
}

void registerGroups()
{
    RegisterFunction(Person, QStringLiteral("fnCFGRUTENTIIns"),
        { In(QStringLiteral("DESGRUTENTI")), In(QStringLiteral("DESESTESA")), SessionParam(), Out(QStringLiteral("IDRGRUTENTI")) },
        [](CallContext& c) {
            requireAdmin(c);
            // Stored in capitals, so that "Uffici" and "UFFICI" are the same group for the check
            // that follows.
            const QString name = c.text(QStringLiteral("DESGRUTENTI")).trimmed().toUpper();
            if (name.isEmpty())
                return c.fail(QStringLiteral("Nome del gruppo obbligatorio"));
            if (c.sql().exists(QStringLiteral("SELECT 1 FROM CFGRUTENTI WHERE UPPER(DESGRUTENTI) = ?"), { name }))
                return c.fail(QStringLiteral("Esiste già un gruppo di nome %1").arg(name));
            // The number is taken after the checks, so a call that fails uses none up.
            const qint64 id = c.nextId(QStringLiteral("CFGRUTENTI"));
            // The values follow the column list of the INSERT: number and name, the four texts,
            // "N" for INDADMIN and the session, eight in all.
            QVariantList v { id, name };
            v << splitLang(c.value(QStringLiteral("DESESTESA"))) << QStringLiteral("N") << c.sessionCode();
            c.sql().exec(QStringLiteral("INSERT INTO CFGRUTENTI (IDRGRUTENTI, DESGRUTENTI, DESESTESA, DESESTESA__1, DESESTESA__2, "
                                        "DESESTESA__3, INDADMIN, CODSESSIONE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                v);
            c.setOutput(QStringLiteral("IDRGRUTENTI"), QString::number(id));
            return 1;
        });
    RegisterFunction(Person, QStringLiteral("fnCFGRUTENTIUpd"),
        { In(QStringLiteral("IDRGRUTENTI"), ParamType::Integer), In(QStringLiteral("DESGRUTENTI")), In(QStringLiteral("DESESTESA")),
            SessionParam() },
        [](CallContext& c) {
            requireAdmin(c);
            const qint64 id = c.integer(QStringLiteral("IDRGRUTENTI")).value_or(-1);
            const QString name = c.text(QStringLiteral("DESGRUTENTI")).trimmed().toUpper();
            if (name.isEmpty())
                return c.fail(QStringLiteral("Nome del gruppo obbligatorio"));
            if (c.sql().exists(QStringLiteral("SELECT 1 FROM CFGRUTENTI WHERE UPPER(DESGRUTENTI) = ? AND IDRGRUTENTI <> ?"), { name, id }))
                return c.fail(QStringLiteral("Esiste già un gruppo di nome %1").arg(name));
            // The two fixed groups keep their names: the dialogs recognise them by it.
            const bool fixed = id == 0 || id == 1;
            QVariantList v;
            v << splitLang(c.value(QStringLiteral("DESESTESA"))) << c.sessionCode() << id;
            // The texts are written for any group, the name in a statement of its own that the
            // fixed groups skip. The count of rows changed here also tells whether the group
            // exists.
            const int n = c.sql().exec(QStringLiteral("UPDATE CFGRUTENTI SET DESESTESA = ?, DESESTESA__1 = ?, DESESTESA__2 = ?, "
                                                      "DESESTESA__3 = ?, CODSESSIONE = ? WHERE IDRGRUTENTI = ?"),
                v);
            if (n == 0)
                return c.fail(QStringLiteral("Gruppo inesistente"));
            if (!fixed)
                c.sql().exec(QStringLiteral("UPDATE CFGRUTENTI SET DESGRUTENTI = ? WHERE IDRGRUTENTI = ?"), { name, id });
            return 1;
        })
        .withoutLock(QStringLiteral("i gruppi si modificano dalla finestra dei gruppi, che non blocca il gruppo"));
    RegisterFunction(Person, QStringLiteral("fnCFGRUTENTIDel"), { In(QStringLiteral("IDRGRUTENTI"), ParamType::Integer), SessionParam() },
        [](CallContext& c) {
            requireAdmin(c);
            const qint64 id = c.integer(QStringLiteral("IDRGRUTENTI")).value_or(-1);
            if (id == 0 || id == 1)
                return c.fail(QStringLiteral("Il gruppo non può essere eliminato"));
            // Users are not moved by the deletion: while one still belongs to the group, the group
            // stays.
            if (c.sql().exists(QStringLiteral("SELECT 1 FROM CFUTENTI WHERE IDRGRUTENTI = ?"), { id }))
                return c.fail(QStringLiteral("Il gruppo ha ancora degli utenti: escluderli prima di eliminarlo"));
            // The group's rights on menu nodes and leaves go first, so that none are left for a
            // number that no longer exists.
            c.sql().exec(QStringLiteral("DELETE FROM CFPROFILINODI WHERE IDRGRUTENTI = ?"), { id });
            c.sql().exec(QStringLiteral("DELETE FROM CFPROFILIFOGLIE WHERE IDRGRUTENTI = ?"), { id });
            if (c.sql().exec(QStringLiteral("DELETE FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"), { id }) == 0)
                return c.fail(QStringLiteral("Gruppo inesistente"));
            return 1;
        })
        .withoutLock(QStringLiteral("un gruppo si elimina soltanto quando non ha più utenti"));
}

// The declared checks of a user's row (e-mail address, group, months) over the values written here.
void checkUserValues(CallContext& c, QVariantHash values)
{
    if (const Table* t = FindTable(QStringLiteral("CFUTENTI")))
        CheckDeclaredValues(c.sql(), *t, values);
}

// A plain user changes of itself its e-mail and its mail-server account only: a name or description
// other than the stored ones is refused (the rest of the row it cannot reach at all).
void checkSelfServiceOnly(CallContext& c, const UserRow& t, const QString& name)
{
    const QString refused = QStringLiteral("Di sé un utente può cambiare soltanto l'e-mail e i dati del server di posta");
    // Both names are trimmed and in capitals, so a difference in case or outer blanks is not taken
    // for a change.
    if (name != t.name.trimmed().toUpper())
        c.refuse(refused);
    const auto stored = c.sql().firstRow(
        QStringLiteral("SELECT DESESTESA, DESESTESA__1, DESESTESA__2, DESESTESA__3 FROM CFUTENTI WHERE IDRUTENTE = ?"), { t.id });
    // Cut up the same way as for the writing and compared as texts, so that a null and an empty
    // text count as equal and an unchanged description passes.
    const QVariantList sent = splitLang(c.value(QStringLiteral("DESESTESA")));
    for (int i = 0; stored && i < 4; ++i)
        if (stored->at(i).toString() != sent.at(i).toString())
            c.refuse(refused);
}

void registerUsers()
{
    RegisterFunction(Person, QStringLiteral("fnCFUTENTIIns"),
        { In(QStringLiteral("IDRGRUTENTI"), ParamType::Integer), In(QStringLiteral("DESUTENTE")), In(QStringLiteral("DESESTESA")),
            In(QStringLiteral("DESEMAIL")), In(QStringLiteral("DTARINNOVOPWD"), ParamType::Date),
            In(QStringLiteral("PERIODSCDPWD"), ParamType::Integer), In(QStringLiteral("FLMODPWD"), ParamType::Flag),
            In(QStringLiteral("DTAACCESUSER"), ParamType::Date), In(QStringLiteral("TIPUTENTE"), ParamType::Flag),
            In(QStringLiteral("CODPWD")), In(QStringLiteral("DOMINIO")), In(QStringLiteral("FLINSAUT"), ParamType::Flag), SessionParam(),
            Out(QStringLiteral("IDRUTENTE")) },
        [](CallContext& c) {
            const UserRow a = actor(c);
            // Plain users are turned away here. A leader goes on to checkType, which allows only
            // plain users of the leader's own group.
            if (a.type == QLatin1String("U"))
                return c.fail(QStringLiteral("Operazione non consentita"));
            const QString type = c.text(QStringLiteral("TIPUTENTE")).toUpper();
            // An administrator is put into group 1 whatever group was sent; for the other types a
            // missing group counts as 0.
            const qint64 group = type == QLatin1String("A") ? 1 : c.integer(QStringLiteral("IDRGRUTENTI")).value_or(0);
            checkType(c, a, type, group);
            const QString name = c.text(QStringLiteral("DESUTENTE")).trimmed().toUpper();
            checkUniqueName(c, name, -1);
            checkUserValues(c, { { QStringLiteral("DESEMAIL"), c.value(QStringLiteral("DESEMAIL")) }, { QStringLiteral("IDRGRUTENTI"), group },
                                   { QStringLiteral("PERIODSCDPWD"), c.value(QStringLiteral("PERIODSCDPWD")) } });
            QString plain;
            try {
                // The password arrives encoded. A text that cannot be decoded becomes an ordinary
                // failure here instead of an exception that leaves the function.
                plain = DecodePassword(c.text(QStringLiteral("CODPWD")));
            } catch (const ConversionError&) {
                return c.fail(QStringLiteral("Password non valida"));
            }
            if (plain.isEmpty())
                return c.fail(QStringLiteral("Password obbligatoria"));
            const int period = periodOf(c, QStringLiteral("PERIODSCDPWD"));
            const auto renewal = c.date(QStringLiteral("DTARINNOVOPWD"));
            const auto access = c.date(QStringLiteral("DTAACCESUSER"));
            const qint64 id = c.nextId(QStringLiteral("CFUTENTI"));
            // Only the hash of the password is stored. A new user is active from the start, and
            // the access expires six months after the access date, or has no expiry when that date
            // is missing.
            QVariantList v { id, group, name, HashPassword(plain), QStringLiteral("S"), iso(access), plusMonths(access, 6) };
            v << splitLang(c.value(QStringLiteral("DESESTESA")));
            // Period and expiry depend on the renewal date. A renewal on 15 January without a
            // period stores 3 months and an expiry on 15 April; without a renewal date both stay
            // null. These ten values follow the order of the columns from TIPUTENTE to
            // CODSESSIONE.
            v << type << c.value(QStringLiteral("DESEMAIL")) << iso(renewal) << (renewal ? QVariant(period ? period : 3) : QVariant())
              << (c.text(QStringLiteral("FLMODPWD")) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"))
              << plusMonths(renewal, period ? period : 3) << 0
              << (c.text(QStringLiteral("FLINSAUT")) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"))
              << (c.isNull(QStringLiteral("DOMINIO")) ? QVariant() : QVariant(c.text(QStringLiteral("DOMINIO")).toUpper()))
              << c.sessionCode();
            c.sql().exec(QStringLiteral("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, DTAACCESUSER, "
                                        "DTASCADUSER, DESESTESA, DESESTESA__1, DESESTESA__2, DESESTESA__3, TIPUTENTE, DESEMAIL, "
                                        "DTARINNOVOPWD, PERIODSCDPWD, FLMODPWD, DTASCADPWD, NUMTENTFALLITI, FLINSAUT, DOMINIO, "
                                        "CODSESSIONE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                v);
            c.setOutput(QStringLiteral("IDRUTENTE"), QString::number(id));
            return 1;
        });

    RegisterFunction(Person, QStringLiteral("fnCFUTENTIUpd"),
        { In(QStringLiteral("IDRUTENTE"), ParamType::Integer), In(QStringLiteral("IDRGRUTENTI"), ParamType::Integer),
            In(QStringLiteral("DESUTENTE")), In(QStringLiteral("DESESTESA")), In(QStringLiteral("DESEMAIL")),
            In(QStringLiteral("DTARINNOVOPWD"), ParamType::Date), In(QStringLiteral("PERIODSCDPWD"), ParamType::Integer),
            In(QStringLiteral("FLMODPWD"), ParamType::Flag), In(QStringLiteral("DTAACCESUSER"), ParamType::Date),
            In(QStringLiteral("TIPUTENTE"), ParamType::Flag), In(QStringLiteral("DOMINIO")), In(QStringLiteral("FLINSAUT"), ParamType::Flag),
            In(QStringLiteral("USERIDEMAIL")), In(QStringLiteral("PSWIDEMAIL")), SessionParam() },
        [](CallContext& c) {
            const UserRow a = actor(c);
            const qint64 id = c.integer(QStringLiteral("IDRUTENTE")).value_or(-1);
            // The user itself is let through here, because it may change its own mail data. What
            // it may not change is held back further down.
            const UserRow t = requireManaged(c, id, true);
            // The call needs no lock of its own, but stops when another session has this user
            // locked.
            CheckNotHeldByOthers(c.sql(), QStringLiteral("CFUTENTI"), LockKey({ id }), c.sessionCode());
            const QString name = c.text(QStringLiteral("DESUTENTE")).trimmed().toUpper();
            // A plain user gets this far only for its own row, as mayManage grants nothing to type
            // U.
            if (a.type == QLatin1String("U"))
                checkSelfServiceOnly(c, t, name);
            checkUniqueName(c, name, id);
            // The mail password is stored only as the program encrypts it, never as sent in clear.
            const QString mailPassword = c.text(QStringLiteral("PSWIDEMAIL"));
            if (!mailPassword.isEmpty() && !HasEncryptedSecretForm(mailPassword))
                c.refuse(QStringLiteral("La password del server di posta deve arrivare cifrata: in chiaro non viene memorizzata"));
            checkUserValues(c, { { QStringLiteral("DESEMAIL"), c.value(QStringLiteral("DESEMAIL")) },
                                   { QStringLiteral("PERIODSCDPWD"), c.value(QStringLiteral("PERIODSCDPWD")) } });
            QVariantList v { name };
            v << splitLang(c.value(QStringLiteral("DESESTESA"))) << c.value(QStringLiteral("DESEMAIL"))
              << c.value(QStringLiteral("USERIDEMAIL")) << c.value(QStringLiteral("PSWIDEMAIL")) << c.sessionCode() << id;
            // This first statement holds what the user may send for itself. Group, type, periods
            // and domain follow in statements of their own, behind their own checks.
            c.sql().exec(QStringLiteral("UPDATE CFUTENTI SET DESUTENTE = ?, DESESTESA = ?, DESESTESA__1 = ?, DESESTESA__2 = ?, "
                                        "DESESTESA__3 = ?, DESEMAIL = ?, USERIDEMAIL = ?, PSWIDEMAIL = ?, CODSESSIONE = ? "
                                        "WHERE IDRUTENTE = ?"),
                v);
            // False for an administrator or leader who changes the own row: names and mail data
            // are saved, while the type, group and dates sent are left aside.
            const bool manages = t.id != a.id || a.type == QLatin1String("M");
            if (manages) {
                // Group, type and validity periods: only by who manages the user, never by the user itself.
                QString type = c.text(QStringLiteral("TIPUTENTE")).toUpper();
                // A type or group that was not sent keeps its stored value, so that leaving it out
                // does not count as a change.
                if (type.isEmpty())
                    type = t.type;
                qint64 group = type == QLatin1String("A") ? 1 : c.integer(QStringLiteral("IDRGRUTENTI")).value_or(t.group);
                if (type != t.type || group != t.group) {
                    // The one change open to a leader is to put a member out of the group, which
                    // means group 0 with the same type. From group 5 a move to 0 passes and a move
                    // to 6 is refused.
                    if (!isAdmin(a) && !(group == 0 && type == t.type))
                        c.refuse(QStringLiteral("Solo un amministratore può cambiare tipologia e gruppo"));
                    // Checked only when type or group really change. The leader's move to group 0
                    // must not come here, since checkType would refuse a group other than the
                    // leader's own.
                    if (isAdmin(a))
                        checkType(c, a, type, group);
                }
                const int period = periodOf(c, QStringLiteral("PERIODSCDPWD"));
                const auto renewal = c.date(QStringLiteral("DTARINNOVOPWD"));
                const auto access = c.date(QStringLiteral("DTAACCESUSER"));
                // Used for the stored period and for the expiry alike, so the two cannot differ.
                // Without a renewal date both are written as null.
                const int months = period ? period : 3;
                c.sql().exec(QStringLiteral("UPDATE CFUTENTI SET IDRGRUTENTI = ?, TIPUTENTE = ?, DTARINNOVOPWD = ?, PERIODSCDPWD = ?, "
                                            "DTASCADPWD = ?, FLMODPWD = ?, DTAACCESUSER = ?, DTASCADUSER = ? WHERE IDRUTENTE = ?"),
                    { group, type, iso(renewal), renewal ? QVariant(months) : QVariant(), plusMonths(renewal, months),
                        c.text(QStringLiteral("FLMODPWD")) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"), iso(access),
                        plusMonths(access, 6), id });
                // For a leader the domain and FLINSAUT stay as they are stored, even if other
                // values were sent.
                if (isAdmin(a))
                    c.sql().exec(QStringLiteral("UPDATE CFUTENTI SET DOMINIO = ?, FLINSAUT = ? WHERE IDRUTENTE = ?"),
                        { c.isNull(QStringLiteral("DOMINIO")) ? QVariant() : QVariant(c.text(QStringLiteral("DOMINIO")).toUpper()),
                            c.text(QStringLiteral("FLINSAUT")) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"), id });
            }
            // The last step: once the changes are written, the lock that this session may hold on
            // the user is given up.
            ReleaseLock(c.sql(), QStringLiteral("CFUTENTI"), LockKey({ id }), c.sessionCode());
            return 1;
        })
        .withoutLock(QStringLiteral("le finestre degli utenti non bloccano l'utente; un utente bloccato da un'altra sessione è rifiutato"));

    RegisterFunction(Person, QStringLiteral("fnCFUTENTIDel"), { In(QStringLiteral("IDRUTENTE"), ParamType::Integer), SessionParam() },
        [](CallContext& c) {
            const qint64 id = c.integer(QStringLiteral("IDRUTENTE")).value_or(-1);
            // Without allowSelf, so nobody but type M gets past this point with the own number.
            requireManaged(c, id);
            // Other callers were already stopped by mayManage; this keeps user 1 from being
            // deleted by type M as well.
            if (id == 1)
                return c.fail(QStringLiteral("L'utente non può essere eliminato"));
            // the sessions of a program that stopped end now and do not count
            EndExpiredSessions(c.sql());
            // A session without an end date is still open. This must come after the call above, or
            // the session of a program that broke off would keep the user from being deleted.
            if (c.sql().exists(QStringLiteral("SELECT 1 FROM CFSESSIONI WHERE IDRUTENTE = ? AND DTAFINE IS NULL"), { id }))
                return c.fail(QStringLiteral("L'utente è collegato: non può essere eliminato"));
            CheckNotHeldByOthers(c.sql(), QStringLiteral("CFUTENTI"), LockKey({ id }), c.sessionCode());
            // The user's rights, options and personalisations go before the user's own row, so
            // that nothing is left under the number.
            for (const char* t : { "CFPERMESSINODI", "CFPERMESSIFOGLIE", "CFOPZIONIUTENTI", "CFUTENTIPERS" })
                c.sql().exec(QStringLiteral("DELETE FROM %1 WHERE IDRUTENTE = ?").arg(QLatin1String(t)), { id });
            c.sql().exec(QStringLiteral("DELETE FROM CFUTENTI WHERE IDRUTENTE = ?"), { id });
            return 1;
        })
        .withoutLock(QStringLiteral("un utente si elimina senza blocco; se un'altra sessione lo tiene bloccato è rifiutato"));

    RegisterFunction(Person, QStringLiteral("fnCFUtentiAbilDisab"),
        { In(QStringLiteral("IDRUTENTE"), ParamType::Integer), In(QStringLiteral("AZIONE"), ParamType::Flag), SessionParam() },
        [](CallContext& c) {
            const qint64 id = c.integer(QStringLiteral("IDRUTENTE")).value_or(-1);
            const UserRow t = requireManaged(c, id);
            const QString action = c.text(QStringLiteral("AZIONE")).toUpper();
            if (action != QLatin1String("A") && action != QLatin1String("D"))
                return c.fail(QStringLiteral("Azione non valida: '%1'").arg(action));
            // Only disabling is barred for groups 0 and 1; their users can still be enabled.
            if (action == QLatin1String("D") && (t.group == 0 || t.group == 1))
                return c.fail(QStringLiteral("Gli utenti di questo gruppo non possono essere disabilitati"));
            // Either action sets the failed log-ins back to 0, so a user who is enabled again
            // starts with a full number of attempts.
            c.sql().exec(QStringLiteral("UPDATE CFUTENTI SET INDATTIVO = ?, NUMTENTFALLITI = 0 WHERE IDRUTENTE = ?"),
                { action == QLatin1String("A") ? QStringLiteral("S") : QStringLiteral("N"), id });
            return 1;
        });

    // The reset never sets a password anybody could guess: a random one-time password, shown once to
    // who reset it, that the user must change at the next log-in.
    RegisterFunction(Person, QStringLiteral("fnRipristinaPWD"),
        { In(QStringLiteral("IDRUTENTE"), ParamType::Integer), In(QStringLiteral("CODPWD")), SessionParam(), Out(QStringLiteral("NUOVAPWD")) },
        [](CallContext& c) {
            const qint64 id = c.integer(QStringLiteral("IDRUTENTE")).value_or(-1);
            requireManaged(c, id);
            const QString once = RandomPassword(12);
            // Only the hash is kept, and FLMODPWD "S" asks for the change. The readable password
            // leaves through NUOVAPWD; if it gets lost there is nothing to read it back from, and
            // another reset is needed.
            c.sql().exec(QStringLiteral("UPDATE CFUTENTI SET CODPWD = ?, FLMODPWD = 'S', NUMTENTFALLITI = 0 WHERE IDRUTENTE = ?"),
                { HashPassword(once), id });
            c.setOutput(QStringLiteral("NUOVAPWD"), once);
            return 1;
        });
}

const QRegularExpression& rightsPattern()
{
    // From one to twenty marks, each 0 or 1. Shorter texts are allowed because upsertRights fills
    // them up.
    static const QRegularExpression re(QStringLiteral("^[01]{1,20}$"));
    return re;
}

// Writes one rights row: UPDATE, and INSERT when there was none.
void upsertRights(SqlRunner& sql, const QString& table, const QString& ownerColumn, qint64 owner, const QString& itemColumn,
    qint64 item, const QString& rights)
{
    // Filled with zeros on the right, so the positions that were not sent are stored as 0: "101"
    // becomes 101 followed by seventeen zeros.
    const QString padded = rights.leftJustified(20, QLatin1Char('0'));
    // The number of rows changed decides: 0 means that owner and item have no row yet. The two
    // statements take their values in a different order, rights first here and last in the INSERT.
    if (sql.exec(QStringLiteral("UPDATE %1 SET PERMESSI = ? WHERE %2 = ? AND %3 = ?").arg(table, ownerColumn, itemColumn),
            { padded, owner, item })
        == 0)
        sql.exec(QStringLiteral("INSERT INTO %1 (%2, %3, PERMESSI) VALUES (?, ?, ?)").arg(table, ownerColumn, itemColumn),
            { owner, item, padded });
}

void registerRights()
{
    // the rights' own reading, over the print catalogue's when that registered first
    const QString perUser = QStringLiteral("fnVwCFMenuNodiPer");
    const std::vector<Param> perUserParams { In(QStringLiteral("IDRUTENTE"), ParamType::Integer),
        SessionParam(), Out(QStringLiteral("NOMEVISTA")) };
    const FunctionImpl readPerUser = [](CallContext& c) {
        // a user may read the own rights (the report menu links list them)
        requireManaged(c, c.integer(QStringLiteral("IDRUTENTE")).value_or(-1), true);
        // What goes back is the name of a view and not its rows; the check on the caller has to
        // come before it.
        c.setOutput(QStringLiteral("NOMEVISTA"), QStringLiteral("VWCFMENUNODIPER"));
        return 1;
    };
    // When the name is already taken it is replaced and otherwise registered, so it does not
    // matter here whether the other reading came first.
    if (FindFunction(Security, perUser))
        ReplaceFunction(Security, perUser, perUserParams, readPerUser);
    else
        RegisterFunction(Security, perUser, perUserParams, readPerUser);
    RegisterFunction(Security, QStringLiteral("fnVwCFMenuNodiProf"),
        { In(QStringLiteral("IDRGRUTENTI"), ParamType::Integer), SessionParam(), Out(QStringLiteral("NOMEVISTA")) }, [](CallContext& c) {
            requireAdmin(c);
            c.setOutput(QStringLiteral("NOMEVISTA"), QStringLiteral("VWCFMENUNODIPROF"));
            return 1;
        });

    // Describes one of the four functions that write rights. "group" chooses between the rights of
    // a group and those of a user, "leaf" between the leaves and the nodes of the menu.
    struct Writer {
        const char* name;
        bool group;
        bool leaf;
    };
    for (const Writer w : { Writer { "fnCFPermessiUpdFwTree", false, false }, Writer { "fnCFPermessiUpdRwTree", false, true },
             Writer { "fnCFProfiliUpdFwTree", true, false }, Writer { "fnCFProfiliUpdRwTree", true, true } }) {
        const QString owner = w.group ? QStringLiteral("IDRGRUTENTI") : QStringLiteral("IDRUTENTE");
        const QString item = w.leaf ? QStringLiteral("IDMENUFOGLIA") : QStringLiteral("IDMENU");
        // With group true and leaf false, for example, the rights go to CFPROFILINODI under
        // IDRGRUTENTI and IDMENU, and the menu item is looked up in CFMENUNODI.
        const QString table = w.group ? (w.leaf ? QStringLiteral("CFPROFILIFOGLIE") : QStringLiteral("CFPROFILINODI"))
                                      : (w.leaf ? QStringLiteral("CFPERMESSIFOGLIE") : QStringLiteral("CFPERMESSINODI"));
        const QString menuTable = w.leaf ? QStringLiteral("CFMENUFOGLIE") : QStringLiteral("CFMENUNODI");
        const bool group = w.group;
        // The function is called long after this loop has ended, so it takes copies of the names
        // and of the flag with it.
        RegisterFunction(Security, QString::fromLatin1(w.name),
            { In(owner, ParamType::Integer), In(item, ParamType::Integer), In(QStringLiteral("PERMESSI")), SessionParam() },
            [=](CallContext& c) {
                const qint64 o = c.integer(owner).value_or(-1);
                if (group) {
                    requireAdmin(c);
                    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"), { o }))
                        return c.fail(QStringLiteral("Gruppo inesistente"));
                } else {
                    // Without allowSelf: apart from type M nobody changes the own rights, not even
                    // an administrator.
                    requireManaged(c, o);
                }
                const qint64 i = c.integer(item).value_or(-1);
                // Checked before the write, so that no rights are stored for a menu item that does
                // not exist.
                if (!c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(menuTable, item), { i }))
                    return c.fail(QStringLiteral("Voce di menu inesistente: %1").arg(i));
                const QString rights = c.text(QStringLiteral("PERMESSI"));
                if (!rightsPattern().match(rights).hasMatch())
                    return c.fail(QStringLiteral("Permessi non validi: '%1'").arg(rights));
                upsertRights(c.sql(), table, owner, o, item, i, rights);
                return 1;
            });
    }
}

// ---------------------------------------------------------------- personalisations

// The personalisations of a user: "STPPERS" only by an administrator, the other rows also by the
// leader of the user's group; never those of the user with id 1 but by type M.
void requirePersonalisable(CallContext& c, qint64 targetId, const QString& kind)
{
    const UserRow a = actor(c);
    const UserRow t = readUser(c.sql(), targetId);
    if (!t.found)
        c.refuse(QStringLiteral("Utente inesistente"));
    // Comes before the test on user 1, whose personalisations only type M may change.
    if (a.type == QLatin1String("M"))
        return;
    if (t.id == 1)
        c.refuse(QStringLiteral("Le personalizzazioni di questo utente non possono essere modificate"));
    if (a.type == QLatin1String("A"))
        return;
    // Wider than mayManage: the leader's own rows and those of another leader of the same group
    // are allowed too.
    const bool leader = a.type == QLatin1String("C") && a.group == t.group
        && (t.type == QLatin1String("C") || t.type == QLatin1String("U"));
    if (kind == QLatin1String("STPPERS") || !leader)
        c.refuse(QStringLiteral("Diritti insufficienti per le personalizzazioni dell'utente %1").arg(t.name));
}

// A link to a row of another subsystem's table is checked once that table is in the schema.
void requireLinked(CallContext& c, const QString& table, const QString& column, const QVariant& value, const QString& extra,
    const QString& what)
{
    // Passes without a check when no value was sent, so callers can hand over each link in turn,
    // and when the other subsystem's table is not in this schema. "extra" is a further condition,
    // put behind the WHERE as it stands.
    if (value.isNull() || !c.sql().tableExists(table))
        return;
    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?%3").arg(table, column, extra), { value }))
        c.refuse(QStringLiteral("%1 inesistente: %2").arg(what, value.toString()));
}

void registerPersonalisations()
{
    Module& m = DeclareModule(QStringLiteral("admin"), 1);
    // A user can have several rows here. Rows without a kind tie the user to one cash desk, one
    // responsible or one consignee; FILTRORESP rows name a responsible, and a VISIBGEST row
    // carries its query in SQLVISIB.
    m.table(QStringLiteral("CFUTENTIPERS"))
        .integer(QStringLiteral("IDUTENTEPERS"), Required)
        .integer(QStringLiteral("IDRUTENTE"))
        .integer(QStringLiteral("IDCASSA"))
        .integer(QStringLiteral("CODRESP"))
        .integer(QStringLiteral("IDCREDDEB"))
        .text(QStringLiteral("TIPOPERS"), 10)
        .text(QStringLiteral("SQLVISIB"), 4000)
        .primaryKey({ QStringLiteral("IDUTENTEPERS") })
        .index({ QStringLiteral("IDRUTENTE") });

    RegisterFunction(Person, QStringLiteral("fnCFUtentiPersIns"),
        { In(QStringLiteral("IDRUTENTE"), ParamType::Integer), In(QStringLiteral("IDCASSA"), ParamType::Integer),
            In(QStringLiteral("CODRESP"), ParamType::Integer), In(QStringLiteral("IDCREDDEB"), ParamType::Integer),
            In(QStringLiteral("SQLVISIB")), In(QStringLiteral("TIPOPERS")), SessionParam() },
        [](CallContext& c) {
            const qint64 user = c.integer(QStringLiteral("IDRUTENTE")).value_or(-1);
            const QString kind = c.text(QStringLiteral("TIPOPERS")).trimmed().toUpper();
            // The empty kind is a valid one: it stands for a plain link and is stored as NULL.
            static const QStringList kinds { QString(), QStringLiteral("FILTRORESP"), QStringLiteral("STPPERS"), QStringLiteral("VISIBGEST") };
            if (!kinds.contains(kind))
                return c.fail(QStringLiteral("Tipo di personalizzazione non valido: '%1'").arg(kind));
            requirePersonalisable(c, user, kind);
            const QVariant cassa = c.value(QStringLiteral("IDCASSA"));
            const QVariant resp = c.value(QStringLiteral("CODRESP"));
            const QVariant cons = c.value(QStringLiteral("IDCREDDEB"));
            QVariant sqlVisib;
            if (kind == QLatin1String("STPPERS")) {
                // One row is the right; asking again changes nothing.
                if (c.sql().exists(QStringLiteral("SELECT 1 FROM CFUTENTIPERS WHERE IDRUTENTE = ? AND TIPOPERS = 'STPPERS'"), { user }))
                    return 1;
            } else if (kind == QLatin1String("VISIBGEST")) {
                // Tested before the DELETE, so that a call without a query does not cost the user
                // the one already stored.
                if (c.isNull(QStringLiteral("SQLVISIB")))
                    return c.fail(QStringLiteral("Query di visibilità mancante"));
                sqlVisib = c.value(QStringLiteral("SQLVISIB"));
                // One query per user: a new one replaces the old.
                c.sql().exec(QStringLiteral("DELETE FROM CFUTENTIPERS WHERE IDRUTENTE = ? AND TIPOPERS = 'VISIBGEST'"), { user });
            } else {
                // Exactly one of the three links may be given. For FILTRORESP it has to be the
                // responsible; for a row without a kind any of them will do. A responsible sent
                // together with a cash desk gives 2 and fails for both kinds.
                const int given = int(!cassa.isNull()) + int(!resp.isNull()) + int(!cons.isNull());
                if (kind == QLatin1String("FILTRORESP") ? resp.isNull() || given != 1 : given != 1)
                    return c.fail(QStringLiteral("Indicare un responsabile, una cassa o un consegnatario"));
                // Two of the three values are null at this point and pass straight through; only
                // the one given is looked up. A consignee must also carry FLCONSEGNAT "S" in the
                // register.
                requireLinked(c, QStringLiteral("CFRESPONSABILI"), QStringLiteral("CODRESP"), resp, QString(), QStringLiteral("Responsabile"));
                requireLinked(c, QStringLiteral("ECCASSE"), QStringLiteral("IDCASSA"), cassa, QString(), QStringLiteral("Cassa"));
                requireLinked(c, QStringLiteral("CFANAGRCREDDEB"), QStringLiteral("IDCREDDEB"), cons, QStringLiteral(" AND FLCONSEGNAT = 'S'"),
                    QStringLiteral("Consegnatario"));
                // As exactly one link is given, the first that is not null is the right one, and
                // column and value are chosen by the same tests.
                const QString column = !cassa.isNull() ? QStringLiteral("IDCASSA") : !resp.isNull() ? QStringLiteral("CODRESP") : QStringLiteral("IDCREDDEB");
                const QVariant value = !cassa.isNull() ? cassa : !resp.isNull() ? resp : cons;
                // An empty text is bound as null: the kind is spelled as a test, never as a value.
                const QString kindTest = kind.isEmpty() ? QStringLiteral("TIPOPERS IS NULL") : QStringLiteral("TIPOPERS = 'FILTRORESP'");
                if (c.sql().exists(QStringLiteral("SELECT 1 FROM CFUTENTIPERS WHERE IDRUTENTE = ? AND %1 = ? AND %2").arg(column, kindTest),
                        { user, value }))
                    return c.fail(QStringLiteral("Collegamento già presente"));
            }
            const qint64 id = c.nextId(QStringLiteral("CFUTENTIPERS"));
            // Cash desk and consignee are written only for rows without a kind. The empty kind
            // goes in as NULL, which is what the duplicate test above looks for.
            c.sql().exec(QStringLiteral("INSERT INTO CFUTENTIPERS (IDUTENTEPERS, IDRUTENTE, IDCASSA, CODRESP, IDCREDDEB, TIPOPERS, SQLVISIB) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                { id, user, kind.isEmpty() ? cassa : QVariant(), resp, kind.isEmpty() ? cons : QVariant(),
                    kind.isEmpty() ? NullValue() : QVariant(kind), sqlVisib });
            return 1;
        });
    RegisterFunction(Person, QStringLiteral("fnCFUtentiPersDel"), { In(QStringLiteral("IDUTENTEPERS"), ParamType::Integer), SessionParam() },
        [](CallContext& c) {
            const qint64 id = c.integer(QStringLiteral("IDUTENTEPERS")).value_or(-1);
            // The owner and the kind come from the stored row, so the check runs against the user
            // the row really belongs to. A missing kind is read as an empty text, which is not
            // "STPPERS" and so is open to the leader.
            const auto row = c.sql().firstRow(QStringLiteral("SELECT IDRUTENTE, COALESCE(TIPOPERS, '') FROM CFUTENTIPERS WHERE IDUTENTEPERS = ?"), { id });
            if (!row)
                return c.fail(QStringLiteral("Personalizzazione inesistente"));
            requirePersonalisable(c, row->at(0).toLongLong(), row->at(1).toString());
            c.sql().exec(QStringLiteral("DELETE FROM CFUTENTIPERS WHERE IDUTENTEPERS = ?"), { id });
            return 1;
        })
        .withoutLock(QStringLiteral("un collegamento dell'utente si toglie senza blocco: nessuno lo modifica, si crea o si elimina"));
}

// ---------------------------------------------------------------- options

// The options form lets only type M insert and delete options and change those that are hidden
// ("0") or reserved ("3"): the writes check the same.
void guardOptions()
{
    // "alwaysM" marks the functions that are for type M whatever the option; for the other one the
    // stored visibility of the option decides.
    struct Guard {
        const char* name;
        bool alwaysM;
    };
    for (const Guard g : { Guard { "fncfOpzioniIns", true }, Guard { "fncfOpzioniDel", true }, Guard { "fncfOpzioniUpd", false } }) {
        // These functions are registered elsewhere. One that is not there yet is passed over
        // without a message, so this has to run after their registration.
        const StoredFunction* fn = FindFunction(Person, QString::fromLatin1(g.name));
        if (!fn)
            continue;
        const bool alwaysM = g.alwaysM;
        // Puts the check in front of the existing function, which still does the work through
        // inner. For type M it is called straight away.
        ExtendFunction(Person, fn->name, [alwaysM](CallContext& c, const FunctionImpl& inner) {
            const UserRow a = actor(c);
            if (a.type != QLatin1String("M")) {
                if (alwaysM)
                    c.refuse(QStringLiteral("Operazione riservata all'assistenza"));
                // The option is found by its name in capitals, like the stored one. With 0 or 3
                // the change is refused and with 1 it goes on; an option that is not found gives
                // null and is left to the inner function.
                const QVariant vis = c.sql().scalar(QStringLiteral("SELECT FLVISIBIL FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"),
                    { c.text(QStringLiteral("DESOPZIONE")).trimmed().toUpper() });
                if (!vis.isNull() && (vis.toInt() == 0 || vis.toInt() == 3))
                    c.refuse(QStringLiteral("L'opzione può essere modificata solo dall'assistenza"));
            }
            return inner(c);
        });
    }
}

} // namespace

// The one entry point of the code above. It may be called any number of times, but registers only
// once.
void RegisterAdminDatabase()
{
    static bool done = false;
    // exchange sets the mark and returns what it was before: false on the first call, which goes
    // on, and true afterwards. As the mark is set before the work starts, a call made during the
    // registration returns at once too.
    if (std::exchange(done, true))
        return;
    // The order matters: registerRights and guardOptions look for functions that are already
    // registered, to replace the one and to extend the others, so the core and menu functions come
    // first.
    RegisterCoreDatabase();
    RegisterMenuDatabase();
    registerGroups();
    registerUsers();
    registerRights();
    registerPersonalisations();
    guardOptions();
}

} // namespace corvan::db
