#pragma once
// The rows of a statement as texts "a|b|c", a null cell as nullText: how the database tests compare
// what they read.

#include "database/engine/Sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace corvan::testing {

inline QStringList RowTexts(QSqlDatabase db, const QString& sql, const QVariantList& values = {},
                            const QString& nullText = QStringLiteral("<null>"))
{
    QSqlQuery q = db::SqlRunner(db).query(sql, values);
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() ? nullText : q.value(i).toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace corvan::testing
