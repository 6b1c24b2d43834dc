/*
 * Sets up the database side of options, users, groups, stored queries and the log: it declares
 * their tables, a view, routines and demo rows, and it opens and closes user sessions.
 * RegisterCoreDatabase runs the two declaring functions, which put the connection list in a Common
 * module and the rest in a Body module. The lambdas passed along get their connection through the
 * context or runner they are called with, so they hold no state. OpenUserSession finds the user in
 * CFUTENTI and returns a session code, which CloseUserSession or the log-out routine later uses to
 * end that session.
 */
#include "database/core/CoreDatabase.h"

#include "database/core/PasswordHash.h"
#include "database/engine/Database.h"
#include <QDate>
#include <QSysInfo>

namespace corvan::db {

namespace {
const QString Person = QStringLiteral("pkContPerson");
// Joins the language versions of one value in a single string; the demo rows put Italian first and
// German second.
const QString Sep = QString(LangSeparator);

void declareCommon()
{
    Module& m = DeclareModule(QStringLiteral("tirm"), 1, SchemaKind::Common);
    m.table(QStringLiteral("CFCONNESSIONI"))
        .text(QStringLiteral("DESCONNESSIONE"), 35, Required)
        .text(QStringLiteral("USERNAME"), 25)
        .text(QStringLiteral("PWD"), 25) // kept null: database passwords live in the installation's settings
        .text(QStringLiteral("SERVER"), 25)
        .text(QStringLiteral("CODAPPLICATIVO"), 1)
        .primaryKey({ QStringLiteral("DESCONNESSIONE") });
    // The row gets no SERVER or PWD, so both stay null. Its key comes from DemoConnectionNameFor,
    // so other code can work out the same name from the body user alone.
    m.demo([](DemoContext& d) {
        d.insert(QStringLiteral("CFCONNESSIONI"),
            { { QStringLiteral("DESCONNESSIONE"), DemoConnectionNameFor(d.options().bodyUser) }, { QStringLiteral("USERNAME"), d.options().bodyUser },
                { QStringLiteral("CODAPPLICATIVO"), QStringLiteral("S") } });
    });
}

void declareBody()
{
    Module& m = DeclareModule(QStringLiteral("core"), 1, SchemaKind::Body);
    m.table(QStringLiteral("CFOPZIONI"))
        .text(QStringLiteral("DESOPZIONE"), 35, Required)
        .text(QStringLiteral("OPZIONE"), 500, MultiLang)
        .text(QStringLiteral("DESESTESA"), 255)
        .integer(QStringLiteral("FLOMOGEN"))
        .integer(QStringLiteral("FLVISIBIL"))
        .primaryKey({ QStringLiteral("DESOPZIONE") })
        .lockStamp();
    // The key is the pair of user and option, so a user has at most one value per option. The
    // reference goes by name to CFUTENTI, which is declared further down.
    m.table(QStringLiteral("CFOPZIONIUTENTI"))
        .integer(QStringLiteral("IDRUTENTE"), Required)
        .text(QStringLiteral("DESOPZIONEUT"), 35, Required)
        .text(QStringLiteral("OPZIONEUT"), 500)
        .references(QStringLiteral("IDRUTENTE"), QStringLiteral("CFUTENTI"))
        .primaryKey({ QStringLiteral("IDRUTENTE"), QStringLiteral("DESOPZIONEUT") })
        .lockStamp();
    m.table(QStringLiteral("CFGRUTENTI"))
        .integer(QStringLiteral("IDRGRUTENTI"), Required)
        .text(QStringLiteral("DESGRUTENTI"), 35, Required)
        .text(QStringLiteral("DESESTESA"), 255, MultiLang)
        .text(QStringLiteral("INDADMIN"), 1)
        .primaryKey({ QStringLiteral("IDRGRUTENTI") })
        .lockStamp();
    // IDRGRUTENTI is required, so a user without a real group still needs a group row to point at;
    // the demo supplies group 0 for this. DESUTENTE is indexed but not part of the key, while
    // OpenUserSession looks users up by it without regard to case, so names must differ by more
    // than case.
    m.table(QStringLiteral("CFUTENTI"))
        .integer(QStringLiteral("IDRUTENTE"), Required)
        .integer(QStringLiteral("IDRGRUTENTI"), Required)
        .text(QStringLiteral("DESUTENTE"), 35, Required)
        .text(QStringLiteral("CODPWD"), 255, Required) // crypto_pwhash string
        .text(QStringLiteral("INDATTIVO"), 1)
        .date(QStringLiteral("DTAACCESUSER"))
        .date(QStringLiteral("DTASCADUSER"))
        .text(QStringLiteral("DESESTESA"), 1023, MultiLang)
        .text(QStringLiteral("TIPUTENTE"), 1)
        .text(QStringLiteral("DESEMAIL"), 100)
        .date(QStringLiteral("DTARINNOVOPWD"))
        .integer(QStringLiteral("PERIODSCDPWD"))
        .text(QStringLiteral("FLMODPWD"), 1)
        .date(QStringLiteral("DTASCADPWD"))
        .date(QStringLiteral("DTATENTFALLITO"))
        .integer(QStringLiteral("NUMTENTFALLITI"))
        .text(QStringLiteral("FLINSAUT"), 1, Required)
        .text(QStringLiteral("DOMINIO"), 255)
        .text(QStringLiteral("CODCARD"), 30)
        .text(QStringLiteral("USERIDEMAIL"), 255)
        .text(QStringLiteral("PSWIDEMAIL"), 255)
        .rule(QStringLiteral("DESEMAIL"), ValueRule::Email)
        .rule(QStringLiteral("PERIODSCDPWD"), ValueRule::NonNegative)
        .references(QStringLiteral("IDRGRUTENTI"), QStringLiteral("CFGRUTENTI"))
        .primaryKey({ QStringLiteral("IDRUTENTE") })
        .index({ QStringLiteral("DESUTENTE") })
        .lockStamp();
    m.table(QStringLiteral("CFQUERY"))
        .text(QStringLiteral("CODQUERY"), 10, Required)
        .text(QStringLiteral("DESQUERY"), 300, Required)
        .text(QStringLiteral("NOTSQL"), 4000)
        .text(QStringLiteral("CODTPQUERY"), 10, Required)
        .text(QStringLiteral("DESREPORTFILENAME"), 100)
        .text(QStringLiteral("COLLMENU"), 500)
        .primaryKey({ QStringLiteral("CODQUERY") })
        .lockStamp();
    // The user's name is stored beside the id, the id may be null and nothing references CFUTENTI,
    // so an entry stays readable without its user row. DTALOG is text, not a date column.
    m.table(QStringLiteral("CFLOG"))
        .integer(QStringLiteral("IDRLOG"), Required)
        .integer(QStringLiteral("IDRUTENTE"))
        .text(QStringLiteral("DESUTENTE"), 71)
        .text(QStringLiteral("DTALOG"), 25)
        .text(QStringLiteral("DESTABELLA"), 255)
        .text(QStringLiteral("TIPOPERAZIONE"), 1)
        .text(QStringLiteral("DESOPERAZIONE"), 255)
        .text(QStringLiteral("DESRICERCA1"), 255)
        .text(QStringLiteral("DESRICERCA2"), 255)
        .text(QStringLiteral("DESRICERCA3"), 255)
        .primaryKey({ QStringLiteral("IDRLOG") });

    // The users as the forms read them: the description joined over its languages, and the days
    // left before the password (GGSCAD) and the user (GGSCADUSER) expire.
    m.view(QStringLiteral("vwfrmCFUTENTI"), [](EngineKind e) {
        // The three-argument arg() fills %1 to %3 in one pass, so a percent sign inside an
        // inserted fragment is not taken for a placeholder. Only the day counts depend on the
        // engine. CODSESSIONE and TMSLOCK are selected although no column call above names them.
        return QStringLiteral("SELECT u.IDRUTENTE, u.IDRGRUTENTI, u.DESUTENTE, u.CODPWD, u.INDATTIVO, u.DTAACCESUSER, "
                              "u.DTASCADUSER, %1 AS GGSCADUSER, %2 AS DESESTESA, u.DESESTESA__1, u.DESESTESA__2, "
                              "u.DESESTESA__3, u.TIPUTENTE, u.DESEMAIL, u.DTARINNOVOPWD, u.PERIODSCDPWD, u.FLMODPWD, "
                              "u.DTASCADPWD, %3 AS GGSCAD, u.DTATENTFALLITO, u.NUMTENTFALLITI, u.FLINSAUT, u.DOMINIO, "
                              "u.CODCARD, u.USERIDEMAIL, u.PSWIDEMAIL, u.CODSESSIONE, u.TMSLOCK FROM CFUTENTI u")
            .arg(DaysFromTodaySql(e, QStringLiteral("u.DTASCADUSER")), MlJoinSql(QStringLiteral("DESESTESA"), QStringLiteral("u")),
                DaysFromTodaySql(e, QStringLiteral("u.DTASCADPWD")));
    });

    // The options form writes label, value (all its language versions) and description.
    m.entity(Person, QStringLiteral("cfOpzioni"), QStringLiteral("CFOPZIONI"))
        .ins({ QStringLiteral("DESOPZIONE"), QStringLiteral("OPZIONE"), QStringLiteral("DESESTESA") });

    // The log-out: after a lost connection it is run again on a new one rather than leave the session to
    // its timeout.
    RegisterFunction(Person, QStringLiteral("fnCFUtentiDnn"), { SessionParam() }, [](CallContext& c) {
        // The session is found by the code passed in, not by the connection, which is what lets
        // the call be repeated on a new one.
        EndSession(c.sql(), c.sessionCode());
        return 1;
    }).repeatedAfterLoss();
    // The program's sign of life while it runs (the call marks the session as seen), so that a user who
    // only reads keeps the locks taken; it ends, on the way, the sessions of programs that stopped.
    RegisterFunction(Person, QStringLiteral("fnCFSessioniTouch"), { SessionParam() }, [](CallContext& c) {
        EndExpiredSessions(c.sql());
        return 1;
    });

    // NULL or text that is not a whole number gives 0, so the caller must take 0 as no usable
    // setting: " 30 " reads as 30, but "30 min" as 0.
    SetSessionTimeoutReader([](SqlRunner& sql) {
        return sql.scalar(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'TIMEOUTSESSIONE'")).toString().trimmed().toInt();
    });

    // The order of the inserts follows the references: groups, then the user, then the user's
    // options.
    m.demo([](DemoContext& d) {
        struct Option {
            const char* name;
            QString value;
            const char* description;
        };
        // CODISTAT takes the seventh to twelfth characters of the body user: "ABCDEF123456" gives
        // "123456", and a name of six characters or fewer gives an empty value.
        const Option options[] = {
            { "NOMENTE", QStringLiteral("ESEMPIO") + Sep + QStringLiteral("BEISPIEL"), "Nome dell'ente" },
            { "TIPENTE", QStringLiteral("COMUNE DI") + Sep + QStringLiteral("GEMEINDE"), "Tipo dell'ente" },
            { "ORDCOLLANG", QStringLiteral("0S1-----"), "Ordine delle lingue" },
            { "MODULIPRESENTI", QStringLiteral("110"), "Moduli presenti: atti, fatture" },
            { "CODISTAT", d.options().bodyUser.mid(6, 6), "Codice ISTAT dell'ente" },
            { "SIGLAPROV", QStringLiteral("BZ"), "Sigla della provincia" },
            { "TIMEOUTSESSIONE", QString::number(DefaultSessionTimeoutMinutes), "Minuti dopo i quali i blocchi di una sessione inattiva decadono" },
            { "FLCITRIX", QStringLiteral("N"), "Finestra principale senza riduzione a icona" },
            { "FLACCESSOESTERNO", QStringLiteral("N"), "Accesso con l'utente del sistema operativo della postazione (S/N)" },
            // the financial year the demo is made in, shown in the main window's status
            { "ESERCORSO", QString::number(QDate::currentDate().year()), "Esercizio in corso" },
        };
        for (const Option& o : options)
            d.insert(QStringLiteral("CFOPZIONI"),
                { { QStringLiteral("DESOPZIONE"), QString::fromLatin1(o.name) }, { QStringLiteral("OPZIONE"), o.value },
                    { QStringLiteral("DESESTESA"), QString::fromUtf8(o.description) }, { QStringLiteral("FLOMOGEN"), 0 },
                    { QStringLiteral("FLVISIBIL"), 1 } });

        // Group 0 takes the users who belong to no group, since CFUTENTI does not allow a null
        // group.
        d.insert(QStringLiteral("CFGRUTENTI"),
            { { QStringLiteral("IDRGRUTENTI"), 0 }, { QStringLiteral("DESGRUTENTI"), QStringLiteral("NON ASSEGNATI") },
                { QStringLiteral("DESESTESA"), QStringLiteral("Utenti senza gruppo") + Sep + QStringLiteral("Benutzer ohne Gruppe") },
                { QStringLiteral("INDADMIN"), QStringLiteral("N") } });
        d.insert(QStringLiteral("CFGRUTENTI"),
            { { QStringLiteral("IDRGRUTENTI"), 1 }, { QStringLiteral("DESGRUTENTI"), QStringLiteral("AMMINISTRATORI") },
                { QStringLiteral("DESESTESA"), QStringLiteral("Amministratori") + Sep + QStringLiteral("Administratoren") },
                { QStringLiteral("INDADMIN"), QStringLiteral("S") } });
        // Stops before the ADMIN row is written, so no administrator is created with an empty
        // password. The options and groups are already inserted by then; whether they stay depends
        // on the caller's transaction.
        if (d.options().adminPassword.isEmpty())
            throw DbError(QStringLiteral("Manca la password dell'amministratore"));
        // Only the hash of the password goes into the row. The group must be 1, the one inserted
        // above with INDADMIN set to S.
        d.insert(QStringLiteral("CFUTENTI"),
            { { QStringLiteral("IDRUTENTE"), 1 }, { QStringLiteral("IDRGRUTENTI"), 1 }, { QStringLiteral("DESUTENTE"), QStringLiteral("ADMIN") },
                { QStringLiteral("CODPWD"), HashPassword(d.options().adminPassword) }, { QStringLiteral("INDATTIVO"), QStringLiteral("S") },
                { QStringLiteral("DESESTESA"), QStringLiteral("Amministratore") + Sep + QStringLiteral("Administrator") },
                { QStringLiteral("TIPUTENTE"), QStringLiteral("A") }, { QStringLiteral("FLMODPWD"), QStringLiteral("N") },
                { QStringLiteral("FLINSAUT"), QStringLiteral("N") } });
        d.insert(QStringLiteral("CFOPZIONIUTENTI"),
            { { QStringLiteral("IDRUTENTE"), 1 }, { QStringLiteral("DESOPZIONEUT"), QStringLiteral("LINGUA DEFAULT") },
                { QStringLiteral("OPZIONEUT"), QStringLiteral("0") } });
        // The ids above were written by hand, without drawing on the sequences. Raising both to 1
        // keeps the next generated id from colliding with them; a demo row with a higher id needs
        // a higher number here.
        RaiseSequence(d.sql(), QStringLiteral("CFUTENTI"), 1);
        RaiseSequence(d.sql(), QStringLiteral("CFGRUTENTI"), 1);
    });
}
} // namespace

void RegisterCoreDatabase()
{
    static bool done = false;
    // The flag is set before the declarations run, so a second call returns at once, even if the
    // first one threw halfway. It is a plain bool without a lock, so calls must not overlap.
    if (std::exchange(done, true))
        return;
    declareCommon();
    declareBody();
}

// The demo body user, in any case, gets the plain demo name; other users get that name, a space
// and their own name in capitals. The cut at 35 matches the width of DESCONNESSIONE, the key of
// CFCONNESSIONI, so long body users must differ within the part that is kept.
QString DemoConnectionNameFor(const QString& bodyUser)
{
    if (bodyUser.compare(DemoBodyUser, Qt::CaseInsensitive) == 0)
        return DemoConnectionName;
    return (DemoConnectionName + QLatin1Char(' ') + bodyUser.toUpper()).left(35);
}

// Empty when the system cannot tell its host name.
QString LocalComputerName() { return QSysInfo::machineHostName().left(100); }

// Finds the user by name and starts a session. CODPWD is not read, so checking a password is up to
// the caller. An unknown or disabled user raises DbError before any session begins.
qint64 OpenUserSession(QSqlDatabase db, const QString& userName, const QString& computer)
{
    SqlRunner sql(db);
    // Both sides are compared in capitals and the input is trimmed, so " admin " finds ADMIN.
    QSqlQuery q = sql.query(QStringLiteral("SELECT IDRUTENTE, DESUTENTE, INDATTIVO FROM CFUTENTI WHERE UPPER(DESUTENTE) = ?"),
        { userName.trimmed().toUpper() });
    if (!q.next())
        throw DbError(QStringLiteral("Utente sconosciuto: %1").arg(userName));
    // Only the exact value N refuses the user; a null INDATTIVO counts as active.
    if (q.value(2).toString() == QLatin1String("N"))
        throw DbError(QStringLiteral("L'utente %1 è disabilitato").arg(userName));
    // The values are copied out first because finish() ends access to the row; it also frees the
    // statement before BeginSession uses the same connection. The session gets the name as stored,
    // not as typed.
    const qint64 id = q.value(0).toLongLong();
    const QString name = q.value(1).toString();
    q.finish();
    return BeginSession(db, id, name, computer);
}

// Takes the code that OpenUserSession returned and ends the session the same way as fnCFUtentiDnn.
void CloseUserSession(QSqlDatabase db, qint64 code) { EndSession(db, code); }

} // namespace corvan::db
