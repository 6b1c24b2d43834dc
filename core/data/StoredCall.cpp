/*
 * Calls functions of the database body and turns their outcome into message boxes and a simple
 * answer for the caller. CallStoredFunction finds the function, sends the arguments, repeats the
 * call while the database is busy and the user agrees, and then judges the result code; the Ins,
 * Upd, Del and TStoredCall forms only prepare names and arguments for it. CallValidOper shares the
 * look-up and the execution but judges a refusal by its level. An argument that is exactly "?"
 * marks an output and is overwritten with the value returned.
 */
#include "core/data/StoredCall.h"

#include "base/MsgDlg.h"
#include "database/engine/Call.h"
#include "database/engine/Connection.h"
#include <QCoreApplication>
#include <QSqlDatabase>

namespace corvan {

namespace {
// One code for the whole program, empty until SetSessionCode is called.
QString g_sessionCode;

const QString kValidOperPackage = QStringLiteral("PkUtilityCont");
const QString kValidOperFunction = QStringLiteral("fnValidOper");

// Blanks and control characters at either end go, as the data-access layer trimmed them.
QString trimArgument(const QString& s)
{
    qsizetype b = 0, e = s.size();
    // Everything up to the blank (0x20) goes, tabs and line ends included, but a no-break space
    // stays, which QString::trimmed would remove. A text of blanks only gives an empty string.
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

QString messageOf(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

// A lost connection is said as it is, not as a fault of the function: the user can do something
// about it.
bool showDatabaseState(const std::exception& e)
{
    QString text;
    QString reason;
    if (const auto* lost = dynamic_cast<const db::ConnectionLostError*>(&e)) {
        // The three cases tell the user different things: before the commit nothing was recorded
        // and a retry is fine, while at the commit the outcome is unknown and has to be checked
        // before repeating.
        switch (lost->when()) {
        case db::ConnectionLostError::When::BeforeCommit:
            text = QCoreApplication::translate("corvan::StoredCall", "Connessione al database interrotta: l'operazione non è stata registrata, riprovare");
            break;
        case db::ConnectionLostError::When::AtCommit:
            text = QCoreApplication::translate("corvan::StoredCall",
                "Connessione al database interrotta durante la conferma: controllare se l'operazione è stata registrata prima di ripeterla");
            break;
        case db::ConnectionLostError::When::Reconnecting:
            text = QCoreApplication::translate("corvan::StoredCall", "Connessione al database interrotta: il server non risponde, riprovare più tardi");
            break;
        }
        reason = lost->reason();
    } else {
        // Any other exception is left to the caller, which shows it in its own way.
        return false;
    }
    // the driver's words go to the details part of the box
    ShowMsgDlg(AppMessageCaption, reason.isEmpty() ? text : text + QStringLiteral(" (") + reason + QLatin1Char(')'), IconError,
        reason.isEmpty() ? BtnOk : BtnOk | BtnDettagli);
    return true;
}

// A call that gave up waiting for another session's write, which wrote nothing: who held the data
// (when the database tells), and whether to try again now.
bool retryAfterWait(const db::BusyError& e)
{
    QStringList who;
    for (const db::BusyHolder& h : e.holders()) {
        // Builds one phrase for each holder, with the computer and the work added only when known;
        // the phrases are joined with commas in the question below.
        QString s = h.computer.isEmpty()
            ? QCoreApplication::translate("corvan::StoredCall", "dell'utente %1").arg(h.userName)
            : QCoreApplication::translate("corvan::StoredCall", "dell'utente %1 sulla postazione %2")
                  .arg(h.userName, h.computer);
        if (!h.work.isEmpty())
            s += QStringLiteral(" (") + h.work + QLatin1Char(')');
        who << s;
    }
    const QString text = who.isEmpty() ? QCoreApplication::translate("corvan::StoredCall",
                             "Il database è occupato da un'altra operazione: l'operazione non è stata "
                             "registrata.\nRiprovare ora?")
                                       : QCoreApplication::translate("corvan::StoredCall",
                                           "Il database è occupato da un'altra operazione %1: l'operazione "
                                           "non è stata registrata.\nRiprovare ora?")
                                             .arg(who.join(QStringLiteral(", ")));
    return ShowMsgDlg(AppMessageCaption, text, IconWarning, BtnSi | BtnNo) == ResultYes;
}

void showCallError(const QString& message)
{
    ShowMsgDlg(AppMessageCaption,
        QCoreApplication::translate("corvan::StoredCall", "Errore di Chiamata di Funzione ") + QStringLiteral("\n\r") + QCoreApplication::translate("corvan::StoredCall", "Contattare il centro assistenza")
            + QStringLiteral(" (") + message + QStringLiteral(")"),
        IconException, BtnOk | BtnDettagli);
}

QSqlDatabase connectionOf(const TCVStoredProc& proc)
{
    // The false keeps Qt from opening the connection as a side effect of looking it up.
    QSqlDatabase db = QSqlDatabase::database(proc.connectionName(), false);
    // a connection the server ended is opened again by the call
    if (!db.isValid() || (!db.isOpen() && !db::ConnectionLost(db)))
        throw db::DbError(QStringLiteral("Sessione non connessa al database"));
    return db;
}

db::CallResult execute(TCVStoredProc& proc, const db::StoredFunction& fn, QStringList& args, bool trim)
{
    QStringList inputs;
    inputs.reserve(args.size());
    // The marker is compared before trimming, so " ? " is sent as an ordinary value. Outputs go
    // out as empty strings to keep the positions of the other arguments.
    for (const QString& a : args)
        inputs << (a == QLatin1String("?") ? QString() : (trim ? trimArgument(a) : a));
    db::CallResult r = db::ExecuteCall(connectionOf(proc), proc.bodyUser(), fn, inputs);
    // Returned values stand at the same positions as the arguments. The markers are gone
    // afterwards, so a list used for a second call must have its "?" set again.
    for (qsizetype k = 0; k < args.size(); ++k)
        if (args[k] == QLatin1String("?"))
            args[k] = r.values.value(k);
    return r;
}

const db::StoredFunction& lookUp(TCVStoredProc& proc, const QString& package, const QString& function)
{
    // The name is set before the look-up because the error below, and the messages of the callers,
    // read it back from proc.
    proc.setStoredProcName(package + QLatin1Char('.') + function);
    const db::StoredFunction* fn = db::FindFunction(package, function);
    if (!fn)
        throw db::UnknownFunction(QStringLiteral("La funzione %1 non esiste nello schema").arg(proc.storedProcName()));
    return *fn;
}
} // namespace

bool CallStoredFunction(TCVStoredProc& proc, const QString& package, const QString& function, QStringList& args)
{
    // Clears the note of an earlier call, so that after a failure no old note is left to be taken
    // for a new one.
    proc.setLastNote(QString());
    try {
        const db::StoredFunction& fn = lookUp(proc, package, function);
        if (fn.parameterCount() != args.size() + 2)
            ShowMsgDlg(QCoreApplication::translate("corvan::StoredCall", "Stored") + proc.storedProcName(), QCoreApplication::translate("corvan::StoredCall", "Parametri Insufficenti"), IconError, BtnOk);
        db::CallResult r;
        // Ends with a finished call, a No from the user or another exception. A busy call throws
        // before execute writes back any output, so the "?" markers are still there for the next
        // try.
        for (;;) {
            try {
                r = execute(proc, fn, args, true);
                break;
            } catch (const db::BusyError& e) {
                if (!retryAfterWait(e))
                    return false;
            }
        }
        // Below 1 the function refused, and errDiag tells why. Of the accepted codes, 500 shows a
        // warning and still succeeds, 600 lets the user's Yes or No decide, and any other, such as
        // 1, is silent.
        if (r.result < 1) {
            ShowMsgDlg(AppMessageCaption, r.errDiag, IconError, BtnOk | BtnDettagli);
            return false;
        }
        if (r.result == 500) {
            ShowMsgDlg(AppMessageCaption, r.warning, IconWarning, BtnOk);
            return true;
        }
        if (r.result == 600)
            return ShowMsgDlg(AppMessageCaption, r.alert, IconWarning, BtnSi | BtnNo) == ResultYes;
        // Nothing is shown here; the warning text is left in proc for the caller to read.
        proc.setLastNote(r.warning);
        return true;
    } catch (const std::exception& e) {
        // A lost connection gets its own message; only other failures are shown as a call error.
        if (!showDatabaseState(e))
            showCallError(messageOf(e));
        return false;
    }
}

bool CallStoredFunction(TCVStoredProc* proc, const QString& package, const QString& function, QStringList& args)
{
    if (!proc) {
        showCallError(QStringLiteral("manca il componente di chiamata"));
        return false;
    }
    return CallStoredFunction(*proc, package, function, args);
}

bool CallStoredIns(TCVStoredProc& proc, const QString& package, const QString& entity, QStringList& args)
{
    // The name is put together from its parts: entity "Ordine" gives "fnOrdineIns".
    return CallStoredFunction(proc, package, QStringLiteral("fn") + entity + QStringLiteral("Ins"), args);
}

bool CallStoredUpd(TCVStoredProc& proc, const QString& package, const QString& entity, QStringList& args)
{
    return CallStoredFunction(proc, package, QStringLiteral("fn") + entity + QStringLiteral("Upd"), args);
}

bool CallStoredDel(TCVStoredProc& proc, const QString& package, const QString& entity, QStringList& args)
{
    return CallStoredFunction(proc, package, QStringLiteral("fn") + entity + QStringLiteral("Del"), args);
}

bool CallStored(TCVStoredProc& proc, TStoredCall& call)
{
    if (!call.function()) {
        showCallError(QStringLiteral("manca la funzione da chiamare"));
        return false;
    }
    // The argument list is passed by reference, so returned values end up in the call object
    // itself.
    return CallStoredFunction(
        proc, call.function()->packageName(), call.function()->functionName(), call.args());
}

bool CallStored(TCVStoredProc* proc, TStoredCall& call)
{
    if (!proc) {
        showCallError(QStringLiteral("manca il componente di chiamata"));
        return false;
    }
    return CallStored(*proc, call);
}

int CallValidOper(TCVStoredProc& proc, QStringList& args)
{
    const db::StoredFunction& fn = lookUp(proc, kValidOperPackage, kValidOperFunction);
    // Arguments are sent untrimmed here. Exceptions, a busy database included, are not caught in
    // this function, so the caller has to handle them.
    const db::CallResult r = execute(proc, fn, args, false);
    if (r.result >= 1)
        return 1;
    // The level is the ninth argument, read after execute has filled in the outputs; a shorter
    // list gives an empty level.
    const QString level = args.value(8);
    // Level 2 leaves the choice to the user, and the answer of the box is returned as it is.
    if (level == QLatin1String("2"))
        return ShowMsgDlg(AppMessageCaption, r.errDiag, IconWarning, BtnOk | BtnAnnulla);
    // A refusal that names no level (the check never ran: a wrong argument, a closed session) stops
    // the operation like level 3 rather than letting it go on.
    if (level == QLatin1String("3") || level.isEmpty()) {
        ShowMsgDlg(AppMessageCaption, r.errDiag, IconError, BtnOk | BtnDettagli);
        return 2;
    }
    // Any other level lets the operation go on without a message, with the same answer as a
    // success.
    return 1;
}

QString GetSessionCode() { return g_sessionCode; }

void SetSessionCode(const QString& code) { g_sessionCode = code; }

} // namespace corvan
