#pragma once
// Runs the statement of a catalogue report. The statement is the user's own SQL, so it runs with no
// power to write, by the engine's read-only runner (database/engine/ReadOnlyQuery.h): one statement
// that returns rows, on a read-only connection of its own, within a time limit.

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

// 0: the installation's time limit of read-only queries (CORVAN_REPORT_TIMEOUT)
inline constexpr int DefaultCatalogueTimeoutMs = 0;

CatalogueRows RunCatalogueQuery(QSqlDatabase session, const QString& sql,
    int timeoutMs = DefaultCatalogueTimeoutMs);

} // namespace corvan::catalogue
