#include "core/admin/VisibilityQuery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace corvan {

namespace {
void collect(QSqlQuery& q, VisibilityResult& r)
{
    r.columns = q.record().count();
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c);
        r.rows << row;
    }
}
} // namespace

VisibilityResult RunVisibilityQuery(QSqlDatabase db, const QString& sqlText)
{
    VisibilityResult r;
    QString sql = sqlText.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    // One statement: a second one could end the read-only transaction and write.
    if (sql.isEmpty() || sql.contains(QLatin1Char(';'))) {
        r.error = QObject::tr("La query di visibilità deve essere una sola istruzione");
        return r;
    }
    if (db.driverName() == QLatin1String("QSQLITE")) {
        const QString name = QStringLiteral("visib_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase ro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            ro.setDatabaseName(db.databaseName());
            ro.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (!ro.open()) {
                r.error = ro.lastError().text();
            } else {
                QSqlQuery q(ro);
                if (!q.exec(sql))
                    r.error = q.lastError().text();
                else {
                    collect(q, r);
                    r.ok = true;
                }
            }
            ro.close();
        }
        QSqlDatabase::removeDatabase(name);
        return r;
    }
    if (!db.transaction()) {
        r.error = db.lastError().text();
        return r;
    }
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SET TRANSACTION READ ONLY")) || !q.exec(sql))
            r.error = q.lastError().text();
        else {
            collect(q, r);
            r.ok = true;
        }
    }
    db.rollback();
    return r;
}

} // namespace corvan
