/*
 * Settles what the administration forms run with: the stored-call object, work date and error
 * logger, who is logged in and what that user may do. Values given through the Set functions live
 * in file-level variables and win over the main data module's, which serve while nothing is set.
 * User look-ups share one query helper and yield an AdminUser whose found flag tells success. The
 * two Compute functions turn such records into plain flags without touching the database or a
 * widget.
 */
#include "core/admin/AdminSupport.h"

#include "values/MultiLang.h"
#include "core/controls/CVStatusBar.h"
#include "core/forms/GestErr.h"
#include "core/main/FrmDMMain.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace corvan {

namespace {
// Not owned: whoever sets it must set nullptr again before the object is destroyed.
TCVStoredProc* g_proc = nullptr;
QDate g_workDate;
// A QPointer turns null when the logger it points to is deleted, so AdminErrorLogger then falls
// back without an explicit reset.
QPointer<forms::TError> g_logger;

TCVStoredProc* adminProc() { return g_proc ? g_proc : DMMain ? &DMMain->Stored : nullptr; }

// The where text is joined into the SQL as it stands, so it has to be fixed text with one
// placeholder, to which value is bound. Without a call object, or when the query fails or finds no
// row, the defaults come back: id -1 and found false.
AdminUser readBy(const QString& where, const QVariant& value)
{
    AdminUser u;
    // the program hands no call object of its own: the main data module's serves
    TCVStoredProc* proc = adminProc();
    if (!proc)
        return u;
    // The false argument keeps this look-up from opening a closed connection as a side effect.
    QSqlQuery q(QSqlDatabase::database(proc->connectionName(), false));
    // A null type is read as a plain user and a null state as enabled, so the rules below can
    // compare letters without a case for null.
    q.prepare(QStringLiteral("SELECT u.IDRUTENTE, u.IDRGRUTENTI, COALESCE(u.TIPUTENTE, 'U'), u.DESUTENTE, COALESCE(u.INDATTIVO, 'S') "
                             "FROM CFUTENTI u ")
        + where);
    q.addBindValue(value);
    if (!q.exec() || !q.next())
        return u;
    u.id = q.value(0).toLongLong();
    u.group = q.value(1).toLongLong();
    u.type = q.value(2).toString();
    u.name = q.value(3).toString();
    u.active = q.value(4).toString();
    u.found = true;
    return u;
}
} // namespace

QString KeepOtherLanguages(const QString& stored, const QString& typed)
{
    return ReplaceShownVersion(stored, typed, AdminLanguageOrder());
}

QString GroupImageKey() { return QStringLiteral("G"); }

// Blanks and letter case do not count, and an empty type is drawn as U. For example type " a "
// with active "n" gives XA, while an empty type with "N" gives XU.
QString UserImageKey(const QString& type, const QString& active)
{
    const QString t = type.trimmed().isEmpty() ? QStringLiteral("U") : type.trimmed().toUpper();
    if (active.trimmed().toUpper() == QLatin1String("N"))
        return t == QLatin1String("U") ? QStringLiteral("XU") : QStringLiteral("XA");
    return t;
}

QIcon UserImage(const QString& key)
{
    static const QHash<QString, QStyle::StandardPixmap> pictures {
        { QStringLiteral("G"), QStyle::SP_DirIcon },
        { QStringLiteral("U"), QStyle::SP_FileIcon },
        { QStringLiteral("C"), QStyle::SP_FileDialogInfoView },
        { QStringLiteral("A"), QStyle::SP_FileDialogDetailedView },
        { QStringLiteral("M"), QStyle::SP_ComputerIcon },
        { QStringLiteral("XU"), QStyle::SP_DialogCancelButton },
        { QStringLiteral("XA"), QStyle::SP_MessageBoxCritical },
    };
    return QApplication::style()->standardIcon(pictures.value(key, QStyle::SP_FileIcon));
}

forms::TError* AdminErrorLogger()
{
    if (g_logger)
        return g_logger;
    // Kept for the whole run: the dialogs may be opened without the users window.
    static forms::TError* own = new forms::TError;
    return own;
}

void SetAdminErrorLogger(forms::TError* logger) { g_logger = logger; }

bool AdminGuarded(QWidget* sender, const std::function<void()>& handler)
{
    QString message;
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        message = forms::ExceptionText(e);
    } catch (...) {
        message = QCoreApplication::translate("corvan::AdminSupport", "Errore imprevisto");
    }
    // Reported after the catch blocks have ended, so the exception is already released when the
    // message is shown.
    AdminErrorLogger()->ReportError(sender, message);
    return false;
}

controls::TCVStatusBar* MakeAdminStatusBar(QWidget* parent, const QString& user, const QString& rights)
{
    auto* bar = table::NewRightsStatusBar(parent, {.rightsWidth = 160, .userWidth = 200, .modePanel = QStringLiteral("Modo"), .rightsPanel = QStringLiteral("Permessi")});
    table::ShowRightsAndUser(bar, rights, user, table::UserBlanks::Two);
    return bar;
}

void SetAdminStoredProc(TCVStoredProc* proc) { g_proc = proc; }
TCVStoredProc* AdminStoredProc() { return adminProc(); }
void SetAdminWorkDate(const QDate& date) { g_workDate = date; }
QDate AdminWorkDate()
{
    return g_workDate.isValid() ? g_workDate : CurrentWorkDate();
}

QString AdminLanguageOrder() { return DMMain && DMMain->Connection ? DMMain->Connection->multiLangOrd() : QString(); }

QString AdminDisplayText(const QString& value) { return DisplayVersion(value, AdminLanguageOrder()); }

// The session code must be a number and its session still open (DTAFINE null); otherwise the
// result has found false, and the Compute functions grant it nothing.
AdminUser CurrentAdminUser()
{
    bool ok = false;
    const qint64 code = GetSessionCode().toLongLong(&ok);
    if (!ok)
        return {};
    return readBy(QStringLiteral("JOIN CFSESSIONI s ON s.IDRUTENTE = u.IDRUTENTE WHERE s.CODSESSIONE = ? AND s.DTAFINE IS NULL"), code);
}

AdminUser ReadAdminUser(qint64 id) { return readBy(QStringLiteral("WHERE u.IDRUTENTE = ?"), id); }

const QStringList& UserTypeCodes()
{
    static const QStringList c { QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("U") };
    return c;
}

const QStringList& UserTypeLabels()
{
    static const QStringList l { QStringLiteral("Admin OSTREVAN"), QStringLiteral("Amministratore"), QStringLiteral("Capo Gruppo"),
        QStringLiteral("Utente") };
    return l;
}

// The number indexes UserTypeCodes: group 0 offers U, group 1 offers A, C and U, and group 5
// offers C and U. Index 0 (M) is not reached for any group.
int UserTypeStartIndex(qint64 group) { return group == 0 ? 3 : group == 1 ? 1 : 2; }

bool IsAdministratorType(const QString& type) { return type == QLatin1String("A") || type == QLatin1String("M"); }

UsersActions ComputeUsersActions(const AdminUser& logged, const AdminUser* selected, qint64 group)
{
    UsersActions a;
    const bool admin = IsAdministratorType(logged.type);
    a.crea = logged.found && logged.type != QLatin1String("U");
    a.creaGr = admin;
    if (!selected) {
        a.elimina = admin;
        return a;
    }
    // A group leader acts on plain users of its own group, not on another leader in it.
    const bool leader = logged.type == QLatin1String("C") && logged.group == selected->group && selected->type == QLatin1String("U");
    const bool manage = admin || leader;
    a.elimina = manage;
    a.escludi = manage && group != 0;
    a.abilita = manage && selected->active == QLatin1String("N");
    a.disabilitaVisible = manage && selected->active == QLatin1String("S");
    // In groups 0 and 1 the command is shown but greyed, which is why visible and enabled are
    // separate flags.
    a.disabilitaEnabled = a.disabilitaVisible && group != 0 && group != 1;
    return a;
}

// Example: a C user opening itself gets its data, identity, links and the update, but not
// security, and so no password reset or rights dialog; type, domain and report customisation stay
// closed as well.
PropertiesRights ComputePropertiesRights(const AdminUser& logged, const AdminUser& edited)
{
    const bool m = logged.type == QLatin1String("M");
    const bool a = logged.type == QLatin1String("A");
    const bool l = logged.type == QLatin1String("C") && logged.group == edited.group
        && (edited.type == QLatin1String("C") || edited.type == QLatin1String("U"));
    const bool self = logged.found && logged.id == edited.id;
    const bool one = edited.id == 1;
    // M passes each rule. For anyone else the user with id 1 is closed, even to itself.
    auto rule = [&](bool cond) { return m || (!one && cond); };
    PropertiesRights r;
    r.datiUtente = rule(a || l || self);
    // A plain user keeps to itself its e-mail and mail-server account: its name and description are
    // how the others know it.
    r.identita = r.datiUtente && logged.type != QLatin1String("U");
    r.dominio = r.datiUtente && (a || m);
    r.sicurezza = rule(a || (l && !self));
    r.tipoGruppo = rule(a);
    r.richiedi = r.sicurezza;
    r.ripristina = r.sicurezza;
    r.permessi = r.sicurezza;
    r.linkStampe = rule(a);
    r.collegamenti = rule(a || l);
    r.aggiorna = rule(a || l || self);
    return r;
}

QString MenuIdForCall(const QString& id) { return id.size() % 2 ? QStringLiteral("0") + id : id; }

QDate ExpiryPreview(const QDate& from, int months) { return from.isValid() ? from.addMonths(months) : QDate(); }

} // namespace corvan
