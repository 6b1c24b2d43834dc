#pragma once
// The visibility query of a user's personalisations is administrator SQL: it is run so that it can
// read and never write, one statement only, by the engine's read-only runner.

#include <QObject>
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
