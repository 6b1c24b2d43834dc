#include "core/admin/AdminSupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace corvan {

namespace {
TCVStoredProc* g_proc = nullptr;
QDate g_workDate;

AdminUser readBy(const QString& where, const QVariant& value)
{
    AdminUser u;
    if (!g_proc)
        return u;
    QSqlQuery q(QSqlDatabase::database(g_proc->connectionName(), false));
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

void SetAdminStoredProc(TCVStoredProc* proc) { g_proc = proc; }
TCVStoredProc* AdminStoredProc() { return g_proc; }
void SetAdminWorkDate(const QDate& date) { g_workDate = date; }
QDate AdminWorkDate() { return g_workDate.isValid() ? g_workDate : QDate::currentDate(); }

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
    const bool leader = logged.type == QLatin1String("C") && logged.group == selected->group && selected->type == QLatin1String("U");
    const bool manage = admin || leader;
    a.elimina = manage;
    a.escludi = manage && group != 0;
    a.abilita = manage && selected->active == QLatin1String("N");
    a.disabilitaVisible = manage && selected->active == QLatin1String("S");
    a.disabilitaEnabled = a.disabilitaVisible && group != 0 && group != 1;
    return a;
}

QString MenuIdForCall(const QString& id) { return id.size() % 2 ? QStringLiteral("0") + id : id; }

QDate ExpiryPreview(const QDate& from, int months) { return from.isValid() ? from.addMonths(months) : QDate(); }

} // namespace corvan
