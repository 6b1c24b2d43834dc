#pragma once
// The visibility query of a user's personalisations is administrator SQL: it is run so that it can
// read and never write (a read-only connection on SQLite, a read-only transaction on PostgreSQL),
// one statement only.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace corvan {

struct VisibilityResult {
    bool ok = false;
    QString error;
    int columns = 0; // of the result
    QList<QVariantList> rows;
};

VisibilityResult RunVisibilityQuery(QSqlDatabase db, const QString& sql);

} // namespace corvan
