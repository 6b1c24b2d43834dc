#include "print/catalogue/CatalogueQuery.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QUuid>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace corvan::catalogue {
namespace {

const QString NotOneSelect = QStringLiteral("La query del report deve essere una sola istruzione SELECT.");

QString FailureText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return QStringLiteral("Errore durante l'esecuzione della query del report: %1").arg(t);
}

void ReadRows(QSqlQuery& q, CatalogueRows& out)
{
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out.columns << rec.fieldName(i).toUpper();
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        out.rows.push_back(std::move(row));
    }
}

// Calls sqlite3_interrupt on the handle when the limit passes before the run ends.
class SqliteWatchdog {
public:
    SqliteWatchdog(sqlite3* handle, int timeoutMs)
        : m_thread([this, handle, timeoutMs] {
            std::unique_lock lock(m_mutex);
            if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_done; })) {
                m_fired = true;
                if (handle)
                    sqlite3_interrupt(handle);
            }
        })
    {
    }
    ~SqliteWatchdog() { stop(); }
    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    bool fired() const { return m_fired; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

CatalogueRows RunOnSqlite(QSqlDatabase session, const QString& sql, int timeoutMs)
{
    CatalogueRows out;
    const QString name = QStringLiteral("catalogue_ro_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase ro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        ro.setDatabaseName(session.databaseName());
        ro.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!ro.open()) {
            out.message = FailureText(ro.lastError());
        } else {
            QSqlQuery q(ro);
            q.setForwardOnly(true);
            sqlite3* handle = nullptr;
            const QVariant h = ro.driver()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                handle = *static_cast<sqlite3* const*>(h.data());
            SqliteWatchdog dog(handle, timeoutMs);
            const bool ran = q.exec(sql);
            if (ran)
                ReadRows(q, out);
            dog.stop();
            if (dog.fired()) {
                out.rows.clear();
                out.message = QStringLiteral("La query del report ha superato il tempo massimo di esecuzione.");
            } else if (!ran || q.lastError().isValid()) {
                out.rows.clear();
                out.message = FailureText(q.lastError());
            } else {
                out.ok = true;
            }
            q.finish();
        }
        ro.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

CatalogueRows RunOnPostgres(QSqlDatabase db, const QString& sql, int timeoutMs)
{
    CatalogueRows out;
    QSqlQuery control(db);
    if (!control.exec(QStringLiteral("BEGIN READ ONLY"))) {
        out.message = FailureText(control.lastError());
        return out;
    }
    auto rollback = [&] { QSqlQuery(db).exec(QStringLiteral("ROLLBACK")); };
    // Never run the user's text unless the transaction really is read-only.
    if (!control.exec(QStringLiteral("SHOW transaction_read_only")) || !control.next()
        || control.value(0).toString() != QLatin1String("on")) {
        out.message = QStringLiteral("Impossibile aprire una transazione di sola lettura per il report.");
        rollback();
        return out;
    }
    if (!control.exec(QStringLiteral("SET LOCAL statement_timeout = %1").arg(qMax(1, timeoutMs)))) {
        out.message = FailureText(control.lastError());
        rollback();
        return out;
    }
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            const QSqlError e = q.lastError();
            out.message = e.nativeErrorCode() == QLatin1String("57014")
                ? QStringLiteral("La query del report ha superato il tempo massimo di esecuzione.")
                : FailureText(e);
        } else {
            ReadRows(q, out);
            out.ok = true;
        }
    }
    rollback();
    return out;
}

} // namespace

QString CheckSingleSelect(const QString& sqlIn)
{
    QString sql = sqlIn.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.chopped(1).trimmed();
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (j >= n)
                return NotOneSelect;
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype e = sql.indexOf(QLatin1Char('\n'), i);
            if (e < 0)
                break;
            i = e;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            if (e < 0)
                return NotOneSelect;
            i = e + 1;
        } else if (c == QLatin1Char(';')) {
            return NotOneSelect;
        }
    }
    const QString head = sql.section(QRegularExpression(QStringLiteral("[\\s(]")), 0, 0,
        QString::SectionSkipEmpty).toUpper();
    if (head != QLatin1String("SELECT") && head != QLatin1String("WITH"))
        return NotOneSelect;
    return QString();
}

CatalogueRows RunCatalogueQuery(QSqlDatabase session, const QString& sql, int timeoutMs)
{
    CatalogueRows out;
    out.message = CheckSingleSelect(sql);
    if (!out.message.isEmpty())
        return out;
    if (!session.isOpen()) {
        out.message = QStringLiteral("Nessuna connessione al database.");
        return out;
    }
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    if (session.driverName() == QLatin1String("QSQLITE"))
        return RunOnSqlite(session, text, timeoutMs);
    return RunOnPostgres(session, text, timeoutMs);
}

} // namespace corvan::catalogue
