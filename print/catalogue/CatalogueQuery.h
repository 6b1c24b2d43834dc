#pragma once
// Runs the statement of a catalogue report. The statement is the user's own SQL, so it runs with no
// power to write: on PostgreSQL inside a read-only transaction with a statement time limit, on SQLite
// on a second connection to the same file opened read-only and interrupted when the limit passes.
// Only one SELECT (or WITH ... SELECT) statement is accepted.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace corvan::catalogue {

struct CatalogueRows {
    bool ok = false;
    QString message; // why it failed, for the user
    QStringList columns;
    std::vector<QVariantList> rows;
};

inline constexpr int DefaultCatalogueTimeoutMs = 60000;

// Empty when the text is one SELECT statement (a trailing ";" allowed); otherwise the reason.
QString CheckSingleSelect(const QString& sql);

CatalogueRows RunCatalogueQuery(QSqlDatabase session, const QString& sql,
    int timeoutMs = DefaultCatalogueTimeoutMs);

} // namespace corvan::catalogue
