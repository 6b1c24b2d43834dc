/*
 * Opens user sessions by password, operating-system account or identity card, and lets an open
 * session change its working date, password or card binding. The three log-ins differ in how they
 * find and recognise the user, then share the same path: readUser takes the row, checkUsable
 * refuses disabled or expired users, and acceptUser opens the session and returns its code. The
 * user's state is kept in CFUTENTI and the session's in CFSESSIONIDATI. RegisterLoginDatabase must
 * run before the functions can be called, since it declares that table and ties each function to
 * its parameter list.
 */
#include "database/login/LoginDatabase.h"

#include "values/Errors.h"
#include "values/Formats.h"
#include "values/Password.h"
#include "database/core/CoreDatabase.h"
#include "database/core/PasswordHash.h"
#include "database/engine/Database.h"

#include <QDate>

namespace corvan::db {

namespace {
const QString Person = QStringLiteral("pkContPerson");

// The part of a CFUTENTI row that the log-ins and the password change need. A null column becomes
// an empty string, so an empty date means that none is set.
struct UserRow {
    qint64 id = 0;
    QString name;
    QString hash;
    QString active;
    QString userExpiry;     // ISO
    QString passwordExpiry; // ISO
    QString lastAccess;     // ISO
    QString domain;
};

// The order of the columns is the order of the indexes in readUser; change both together. The
// trailing space separates the WHERE clause that readUser appends.
const QString UserColumns = QStringLiteral(
    "SELECT IDRUTENTE, DESUTENTE, CODPWD, INDATTIVO, DTASCADUSER, DTASCADPWD, DTAACCESUSER, DOMINIO FROM CFUTENTI ");

std::optional<UserRow> readUser(SqlRunner& sql, const QString& where, const QVariantList& values)
{
    // The row is read for update, because the callers go on to write the failed attempts, the
    // access dates or the new password to it.
    QSqlQuery q = sql.query(UserColumns + where + sql.forUpdate(), values);
    if (!q.next())
        return std::nullopt;
    UserRow u;
    u.id = q.value(0).toLongLong();
    u.name = q.value(1).toString();
    u.hash = q.value(2).toString();
    u.active = q.value(3).toString();
    u.userExpiry = q.value(4).toString();
    u.passwordExpiry = q.value(5).toString();
    u.lastAccess = q.value(6).toString();
    u.domain = q.value(7).toString();
    // a second row with the same name (in another letter case) would make the log-in ambiguous
    if (q.next())
        return std::nullopt;
    return u;
}

// Today on the server: the workstation's clock decides nothing about expiry.
QString todayIso() { return ToIsoDate(QDate::currentDate()); }

// A failed attempt must outlive the refusal that rolls the call back: it is committed at once. The
// log-in functions are only ever called on their own by the client, never inside another call.
void recordFailedAttempt(SqlRunner& sql, qint64 userId)
{
    // COALESCE makes a null counter start from 0; without it null + 1 would stay null and no
    // attempt would be counted.
    sql.exec(QStringLiteral("UPDATE CFUTENTI SET NUMTENTFALLITI = COALESCE(NUMTENTFALLITI, 0) + 1, DTATENTFALLITO = ? "
                            "WHERE IDRUTENTE = ?"),
        { todayIso(), userId });
    // COMMIT also ends the hold on the user's row. A new transaction is opened at once so that the
    // code around the call still has one to close. passwordLogin has written nothing else by this
    // point, so no half-finished work is committed.
    sql.execDirect(QStringLiteral("COMMIT"));
    sql.execDirect(sql.isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

// Checks that every kind of log-in shares; refuses with the diagnostic.
void checkUsable(CallContext& c, const UserRow& u, bool passwordChange)
{
    // ISO dates sort as text in calendar order, so plain string comparison is enough. The day of
    // expiry itself is still good: with 2026-03-31 the user gets in on the 31st and is refused
    // from 1 April. The callers go straight on to acceptUser, so they depend on refuse() not
    // returning.
    const QString today = todayIso();
    if (u.active == QLatin1String("N"))
        c.refuse(UserDisabledText());
    if (!u.userExpiry.isEmpty() && u.userExpiry < today)
        c.refuse(UserExpiredText(IsoDateToDisplay(u.userExpiry)));
    // the password-change dialog logs in with the expired password in order to replace it
    if (!passwordChange && !u.passwordExpiry.isEmpty() && u.passwordExpiry < today)
        c.refuse(PasswordExpiredText(IsoDateToDisplay(u.passwordExpiry)));
}

// What the workstation sends at log-in, kept as text until acceptUser stores it.
struct SessionValues {
    QString year;
    QString date; // ISO, as sent by the workstation
    QString computer;
    QString version;
    QString language;
};

// Opens the session of an accepted user: clears the failed attempts, moves the user's validity on
// from today and records what the workstation sent.
int acceptUser(CallContext& c, const UserRow& u, const SessionValues& v, const QString& outputName)
{
    const QString today = todayIso();
    // A user without a last access date is left alone, so its expiry date does not move. For the
    // others the validity restarts from today: an access on 15 January moves the expiry to 15
    // July.
    if (!u.lastAccess.isEmpty()) {
        const QDate d = QDate::currentDate();
        c.sql().exec(QStringLiteral("UPDATE CFUTENTI SET DTAACCESUSER = ?, DTASCADUSER = ? WHERE IDRUTENTE = ?"),
            { today, ToIsoDate(d.addMonths(UserValidityMonths)), u.id });
    }
    c.sql().exec(QStringLiteral("UPDATE CFUTENTI SET NUMTENTFALLITI = 0, DTATENTFALLITO = NULL WHERE IDRUTENTE = ?"), { u.id });
    // A blank computer name is recorded as "?", so the session has a visible placeholder instead
    // of an empty name.
    const QString computer = v.computer.trimmed().isEmpty() ? QStringLiteral("?") : v.computer.trimmed();
    // The new code is also the key of the CFSESSIONIDATI row. There a year that is not a number
    // becomes 0, an empty date becomes today, and language and version are cut to 1 and 20
    // characters, the widths declared for their columns.
    const qint64 code = BeginSession(c.sql().database(), u.id, u.name, computer);
    // a schema made before this module was registered has no session data until it is upgraded
    if (c.sql().tableExists(QStringLiteral("CFSESSIONIDATI")))
        c.sql().exec(QStringLiteral("INSERT INTO CFSESSIONIDATI (CODSESSIONE, ANNOLAVORO, DTALAVORO, CODLINGUA, NUMVERSIONE) "
                                "VALUES (?, ?, ?, ?, ?)"),
        { code, v.year.toInt(), v.date.isEmpty() ? today : v.date, v.language.left(1), v.version.left(20) });
    c.setOutput(outputName, QString::number(code));
    return 1;
}

// Reads by name the five parameters that withSessionValues declares; a name changed in one must be
// changed in the other.
SessionValues sessionValues(CallContext& c)
{
    SessionValues v;
    v.year = c.text(QStringLiteral("ANNO"));
    v.date = c.text(QStringLiteral("DATA"));
    v.computer = c.text(QStringLiteral("COMPUTER"));
    v.version = c.text(QStringLiteral("VERSIONE"));
    v.language = c.text(QStringLiteral("LINGUA"));
    return v;
}

// The coded text sent by the client, or nothing when it is not a coded text.
std::optional<QString> decoded(const QString& coded)
{
    try {
        // A text that cannot be decoded becomes an empty result, so that the caller can answer
        // with its own diagnostic instead of passing the exception on.
        return DecodePassword(coded);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Puts the shared session parameters between the function's own first and last ones. For
// fnEsternaCnn the list becomes DESUTENTE, CODPWD, ANNO, DATA, COMPUTER, VERSIONE, LINGUA,
// DOMINIO, CODSESSIONEOUT.
std::vector<Param> withSessionValues(std::vector<Param> head, std::vector<Param> tail)
{
    for (const char* n : { "ANNO" })
        head.push_back(In(QString::fromLatin1(n), ParamType::Integer));
    head.push_back(In(QStringLiteral("DATA"), ParamType::Date));
    head.push_back(In(QStringLiteral("COMPUTER")));
    head.push_back(In(QStringLiteral("VERSIONE")));
    head.push_back(In(QStringLiteral("LINGUA")));
    for (Param& p : tail)
        head.push_back(p);
    return head;
}

// Logs in with user name and password. A missing name, an unknown one and a wrong password get the
// same text, so the message does not tell whether the user exists. Expiry and disabling are
// reported after the password has been verified.
int passwordLogin(CallContext& c)
{
    const QString name = c.text(QStringLiteral("DESUTENTE")).trimmed();
    if (name.isEmpty())
        return c.fail(WrongCredentialsText());
    // Both sides are in upper case, so the letter case of the name does not matter. Two users
    // whose names differ just by case are treated as no user.
    const auto user = readUser(c.sql(), QStringLiteral("WHERE UPPER(DESUTENTE) = ?"), { name.toUpper() });
    if (!user)
        return c.fail(WrongCredentialsText());
    const auto plain = decoded(c.text(QStringLiteral("CODPWD")));
    // A password that cannot be decoded counts as a failed attempt like a wrong one. An unknown
    // name has no row on which to count.
    if (!plain || !corvan::VerifyPassword(*plain, user->hash)) {
        recordFailedAttempt(c.sql(), user->id);
        return c.fail(WrongCredentialsText());
    }
    // The flag "S" lifts the password's expiry alone; a disabled or expired user is still refused.
    checkUsable(c, *user, c.text(QStringLiteral("FLCAMBIOPWD")).trimmed().toUpper() == QLatin1String("S"));
    return acceptUser(c, *user, sessionValues(c), QStringLiteral("CODSESSIONEOUT"));
}

// Logs in with the workstation's account. The tests run from the cheapest to the user's row: the
// coded name, the body's option, the administrator's name, then the user together with its domain.
int externalLogin(CallContext& c)
{
    const QString name = c.text(QStringLiteral("DESUTENTE")).trimmed();
    const auto check = decoded(c.text(QStringLiteral("CODPWD")));
    // the second text is the coded account: a mismatch means a call not made by the log-in window
    if (name.isEmpty() || !check || check->trimmed().compare(name, Qt::CaseInsensitive) != 0)
        return c.fail(WrongCredentialsText());
    // The option must be present and equal to "S"; a missing row gives an empty text and so leaves
    // this access off.
    if (c.sql().scalar(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = ?"), { ExternalAccessOption })
            .toString().trimmed().toUpper()
        != QLatin1String("S"))
        return c.fail(ExternalAccessOffText());
    // the installation's administrator always proves who it is with its password
    if (name.compare(QLatin1String("ADMIN"), Qt::CaseInsensitive) == 0)
        return c.fail(ExternalAccessAdminText());
    const QString domain = c.text(QStringLiteral("DOMINIO")).trimmed().toUpper();
    // a user without a domain is not an account of the workstation's network
    const auto user = domain.isEmpty() ? std::nullopt
                                       : readUser(c.sql(), QStringLiteral("WHERE UPPER(DESUTENTE) = ? AND UPPER(DOMINIO) = ?"), { name.toUpper(), domain });
    if (!user)
        return c.fail(QStringLiteral("L'utente %1 del dominio %2 non è registrato").arg(name, domain.isEmpty() ? QStringLiteral("-") : domain));
    // The name was tested above; this catches the first administrator by its id, even if its name
    // is no longer ADMIN.
    if (user->id == 1)
        return c.fail(ExternalAccessAdminText());
    checkUsable(c, *user, false);
    return acceptUser(c, *user, sessionValues(c), QStringLiteral("CODSESSIONEOUT"));
}

// Logs in with the code of an identity card, which stands in for both name and password.
int cardLogin(CallContext& c)
{
    const QString card = c.text(QStringLiteral("CODCARD")).trimmed();
    // FLREGISTRATA starts as "S" and turns to "N" when no single user is found for the card. A
    // user who is found but then refused as disabled or expired therefore keeps "S", which
    // separates that case from an unbound card.
    c.setOutput(QStringLiteral("FLREGISTRATA"), QStringLiteral("S"));
    if (card.isEmpty())
        return c.fail(QStringLiteral("Codice della carta mancante"));
    const auto user = readUser(c.sql(), QStringLiteral("WHERE CODCARD = ?"), { card });
    if (!user) {
        c.setOutput(QStringLiteral("FLREGISTRATA"), QStringLiteral("N"));
        return c.fail(CardNotBoundText());
    }
    checkUsable(c, *user, false);
    return acceptUser(c, *user, sessionValues(c), QStringLiteral("CODSESSIONEOUT"));
}

// Changes the working date of the caller's own session. The year arrives separately and must agree
// with the date, so the two stored columns cannot contradict each other.
int sessionDate(CallContext& c)
{
    const auto date = c.date(QStringLiteral("DTALAVORO"));
    if (!date || !date->isValid())
        return c.fail(QStringLiteral("Data di lavoro mancante o non valida"));
    // Both ends are included: 01/01/1950 and 31/12/2049 are accepted.
    if (date->year() < 1950 || date->year() > 2049)
        return c.fail(QStringLiteral("La data di lavoro %1 è fuori dal periodo ammesso (1950-2049)").arg(FormatDate(*date)));
    const auto year = c.integer(QStringLiteral("ANNOLAVORO"));
    if (!year || *year != date->year())
        return c.fail(QStringLiteral("L'anno di lavoro non corrisponde alla data %1").arg(FormatDate(*date)));
    // Log-in skips the session data when the table is missing, but here the data is the whole
    // purpose of the call, so it is refused with the command that upgrades the schema.
    if (!c.sql().tableExists(QStringLiteral("CFSESSIONIDATI")))
        return c.fail(QStringLiteral("Lo schema dell'ente va aggiornato (corvan-db upgrade): manca CFSESSIONIDATI"));
    // The order serves both statements below, which is why the INSERT names CODSESSIONE last,
    // where the UPDATE has its WHERE value.
    const QVariantList values { *year, ToIsoDate(*date), c.sessionCode() };
    // a session opened before the table existed has no row yet
    if (c.sql().exec(QStringLiteral("UPDATE CFSESSIONIDATI SET ANNOLAVORO = ?, DTALAVORO = ? WHERE CODSESSIONE = ?"), values) == 0)
        c.sql().exec(QStringLiteral("INSERT INTO CFSESSIONIDATI (ANNOLAVORO, DTALAVORO, CODSESSIONE) VALUES (?, ?, ?)"), values);
    return 1;
}

// Binds an identity card to a user: the session's own user, or any user when the session belongs to
// an administrator. Only users that may receive a card (active, not expired, without a card, not the
// installation's first administrator) are bound, and a card belongs to one user at most.
int bindCard(CallContext& c)
{
    const auto id = c.integer(QStringLiteral("IDRUTENTE"));
    const QString card = c.text(QStringLiteral("CODCARD")).trimmed();
    if (!id)
        return c.fail(QStringLiteral("Utente da associare alla carta mancante"));
    if (card.isEmpty())
        return c.fail(QStringLiteral("Codice della carta mancante"));
    // Refused here and not cut, since a shortened code would no longer match the one that the card
    // gives at log-in.
    if (card.size() > CardCodeSize)
        return c.fail(QStringLiteral("Codice della carta troppo lungo (al massimo %1 caratteri)").arg(CardCodeSize));
    // The rights come from the session's user in the database, not from anything the client sends.
    // A null type counts as "U", an ordinary user.
    const auto actor = c.sql().firstRow(QStringLiteral("SELECT COALESCE(TIPUTENTE, 'U') FROM CFUTENTI WHERE IDRUTENTE = ?"), { c.session().userId });
    if (!actor)
        return c.fail(QStringLiteral("Utente della sessione sconosciuto"));
    const QString type = actor->at(0).toString();
    const bool admin = type == QLatin1String("A") || type == QLatin1String("M");
    if (*id != c.session().userId && !admin)
        return c.fail(QStringLiteral("Si può associare la carta soltanto al proprio utente"));
    // The target row is read for update and held until the write, so two calls cannot both find
    // the same user without a card.
    const auto target = c.sql().firstRow(
        QStringLiteral("SELECT DESUTENTE, INDATTIVO, DTASCADUSER, COALESCE(CODCARD, '') FROM CFUTENTI WHERE IDRUTENTE = ?") + c.sql().forUpdate(),
        { *id });
    if (!target)
        return c.fail(QStringLiteral("Utente inesistente"));
    const QString name = target->at(0).toString();
    if (*id == 1)
        return c.fail(QStringLiteral("All'utente %1 non si può associare una carta").arg(name));
    if (target->at(1).toString() != QLatin1String("S"))
        return c.fail(QStringLiteral("L'utente %1 non è attivo").arg(name));
    const QString expiry = target->at(2).toString();
    if (!expiry.isEmpty() && expiry < todayIso())
        return c.fail(UserExpiredText(IsoDateToDisplay(expiry)));
    const QString current = target->at(3).toString();
    // Binding the same card again succeeds without writing, so a repeated request does no harm. A
    // different card is refused and does not replace the first.
    if (current == card)
        return 1;
    if (!current.isEmpty())
        return c.fail(QStringLiteral("All'utente %1 è già associata un'altra carta").arg(name));
    // Looks for another holder of the card; no row gives an invalid or null value, which means
    // that the card is free.
    const QVariant other = c.sql().scalar(QStringLiteral("SELECT DESUTENTE FROM CFUTENTI WHERE CODCARD = ? AND IDRUTENTE <> ?"), { card, *id });
    if (other.isValid() && !other.isNull())
        return c.fail(QStringLiteral("La carta è già associata all'utente %1").arg(other.toString()));
    c.sql().exec(QStringLiteral("UPDATE CFUTENTI SET CODCARD = ? WHERE IDRUTENTE = ?"), { card, *id });
    return 1;
}

// Replaces the password of the session's own user. The old password is verified before the new one
// is examined, so the rules on the new one are reported just to someone who knows the old.
int changePassword(CallContext& c)
{
    const auto id = c.integer(QStringLiteral("IDRUTENTE"));
    // a session changes its own user's password only, whatever id the client sends
    if (!id || *id != c.session().userId)
        return c.fail(QStringLiteral("Si può cambiare soltanto la propria password"));
    const auto user = readUser(c.sql(), QStringLiteral("WHERE IDRUTENTE = ?"), { *id });
    if (!user)
        return c.fail(QStringLiteral("Utente inesistente"));
    const auto oldPwd = decoded(c.text(QStringLiteral("CODPWDVECCHIA")));
    const auto newPwd = decoded(c.text(QStringLiteral("CODPWDNUOVA")));
    if (!oldPwd || !corvan::VerifyPassword(*oldPwd, user->hash))
        return c.fail(QStringLiteral("La vecchia password non è corretta"));
    // Trimming serves this test and the one against the user name. The password is hashed as
    // typed, so spaces at its ends are part of it.
    if (!newPwd || newPwd->trimmed().isEmpty())
        return c.fail(QStringLiteral("La nuova password non può essere vuota"));
    if (*newPwd == *oldPwd)
        return c.fail(QStringLiteral("La nuova password deve essere diversa dalla vecchia"));
    if (newPwd->trimmed().compare(user->name, Qt::CaseInsensitive) == 0)
        return c.fail(QStringLiteral("La password non può essere uguale al nome dell'utente"));
    const QDate today = QDate::currentDate();
    // PERIODSCDPWD is the life of the password in months. With 3, a change on 15 January expires
    // on 15 April; null reads as 0 and, like 0, gives a password without expiry.
    const qint64 months = c.sql().scalar(QStringLiteral("SELECT PERIODSCDPWD FROM CFUTENTI WHERE IDRUTENTE = ?"), { *id }).toLongLong();
    const QVariant expiry = months > 0 ? QVariant(ToIsoDate(today.addMonths(int(months)))) : NullValue();
    // The renewal date, the expiry and the cleared attempts are written together with the hash, so
    // the new password does not inherit the state of the old one.
    c.sql().exec(QStringLiteral("UPDATE CFUTENTI SET CODPWD = ?, DTARINNOVOPWD = ?, DTASCADPWD = ?, FLMODPWD = 'N', "
                                "NUMTENTFALLITI = 0, DTATENTFALLITO = NULL WHERE IDRUTENTE = ?"),
        { db::HashPassword(*newPwd), ToIsoDate(today), expiry, *id });
    return 1;
}
} // namespace

QString WrongCredentialsText() { return QStringLiteral("Nome utente o password non validi"); }
QString UserDisabledText() { return QStringLiteral("L'utente è disabilitato: rivolgersi all'amministratore"); }
QString UserExpiredText(const QString& date)
{
    return QStringLiteral("L'utente è scaduto il %1: rivolgersi all'amministratore").arg(date);
}
QString PasswordExpiredText(const QString& date)
{
    return QStringLiteral("La password è scaduta il %1: cambiarla con \"Cambio Password\" della finestra di accesso").arg(date);
}
QString CardNotBoundText() { return QStringLiteral("La carta non è associata ad alcun utente"); }
QString ExternalAccessOffText()
{
    // Names the option, so that whoever manages the body knows which setting to change.
    return QStringLiteral("L'accesso con l'utente del sistema operativo non è abilitato per questo ente (opzione %1)").arg(ExternalAccessOption);
}
QString ExternalAccessAdminText()
{
    return QStringLiteral("L'amministratore ADMIN accede soltanto con nome utente e password");
}

void RegisterLoginDatabase()
{
    static bool done = false;
    // The flag is raised on the first call, and later calls return before declaring the module and
    // its functions a second time.
    if (std::exchange(done, true))
        return;
    RegisterCoreDatabase();
    Module& m = DeclareModule(QStringLiteral("login"), 1);
    // What the workstation told at log-in and the working date chosen since.
    m.table(QStringLiteral("CFSESSIONIDATI"))
        .integer(QStringLiteral("CODSESSIONE"), Required)
        .integer(QStringLiteral("ANNOLAVORO"))
        .date(QStringLiteral("DTALAVORO"))
        .text(QStringLiteral("CODLINGUA"), 1)
        .text(QStringLiteral("NUMVERSIONE"), 20)
        .primaryKey({ QStringLiteral("CODSESSIONE") });

    // The three log-ins take no session parameter, because the session is what they create; it
    // comes back in CODSESSIONEOUT. The names declared here are those the function bodies ask for.
    RegisterFunction(Person, QStringLiteral("fnCfUtentiCnn"),
        withSessionValues({ In(QStringLiteral("DESUTENTE")), In(QStringLiteral("CODPWD")) },
            { In(QStringLiteral("FLCAMBIOPWD")), In(QStringLiteral("FLINTERATTIVO")), Out(QStringLiteral("CODSESSIONEOUT")) }),
        passwordLogin);
    RegisterFunction(Person, QStringLiteral("fnEsternaCnn"),
        withSessionValues({ In(QStringLiteral("DESUTENTE")), In(QStringLiteral("CODPWD")) },
            { In(QStringLiteral("DOMINIO")), Out(QStringLiteral("CODSESSIONEOUT")) }),
        externalLogin);
    RegisterFunction(Person, QStringLiteral("fnSmartCardCNN"),
        withSessionValues({ In(QStringLiteral("COGNOME")), In(QStringLiteral("NOME")), In(QStringLiteral("DTANASCITA"), ParamType::Date),
                              In(QStringLiteral("CODCARD")) },
            { Out(QStringLiteral("CODSESSIONEOUT")), Out(QStringLiteral("FLREGISTRATA")) }),
        cardLogin);
    // The three functions from here on work inside an open session, so their lists include
    // SessionParam(), from which the user and the session code are taken.
    RegisterFunction(Person, QStringLiteral("fnCFSessioniUpd"),
        { SessionParam(), In(QStringLiteral("ANNOLAVORO"), ParamType::Integer), In(QStringLiteral("DTALAVORO"), ParamType::Date) },
        sessionDate)
        .withoutLock(QStringLiteral("scrive soltanto i dati della propria sessione"));
    RegisterFunction(Person, QStringLiteral("fnCFUtentiCardUpd"),
        { In(QStringLiteral("IDRUTENTE"), ParamType::Integer), In(QStringLiteral("CODCARD")), SessionParam() }, bindCard)
        .withoutLock(QStringLiteral("associa la carta soltanto a un utente che non ne ha, leggendolo per aggiornamento"));
    RegisterFunction(Person, QStringLiteral("fnCambioPWD"),
        { In(QStringLiteral("IDRUTENTE"), ParamType::Integer), In(QStringLiteral("CODPWDVECCHIA")), In(QStringLiteral("CODPWDNUOVA")),
            SessionParam() },
        changePassword);
}

} // namespace corvan::db
