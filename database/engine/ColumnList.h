#pragma once
// Columns of a declared table from a compact list, for the many small tables whose columns need no
// checks of their own: "NAME:kind" with kind i (integer), a (amount), d (date), f (flag), tN (text of N),
// mN (multi-language text of N); a leading "*" marks a key column (required, in key order).
//
//     Columns(m.table("CFTITOLI"), "*APP:t1 *CODTIT:t1 DESTIT:m1023 SERVCONTOTERZI:f");

#include "database/engine/Schema.h"

namespace corvan::db {

inline Table& Columns(Table& t, const QString& spec)
{
    QStringList key;
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString name = item.section(QLatin1Char(':'), 0, 0);
        const QString kind = item.section(QLatin1Char(':'), 1);
        const bool isKey = name.startsWith(QLatin1Char('*'));
        if (isKey) {
            name.remove(0, 1);
            key << name;
        }
        const unsigned flags = isKey ? Required : NoFlags;
        switch (kind.at(0).toLatin1()) {
        case 'i': t.integer(name, flags); break;
        case 'a': t.amount(name, flags); break;
        case 'd': t.date(name, flags); break;
        case 'f': t.flag(name, flags); break;
        case 'm': t.text(name, kind.mid(1).toInt(), flags | MultiLang); break;
        default: t.text(name, kind.mid(1).toInt(), flags); break;
        }
    }
    if (!key.isEmpty())
        t.primaryKey(key);
    return t;
}

// A multi-language column joined with its versions, under its own name or `as`.
inline QString MlAs(const QString& column, const QString& alias, const QString& as = QString())
{
    return MlJoinSql(column, alias) + QStringLiteral(" AS ") + (as.isEmpty() ? column : as);
}

} // namespace corvan::db
