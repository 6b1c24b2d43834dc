#pragma once
// The numbers the law and the office rely on, in one place: each is given once in its year (and in
// its scope: an invoice's protocol in its section). Three things hold it:
// - a unique index, declared where the table is declared:  UniqueNumber(table).index(...)
// - the writer's check before it writes:                    RequireUnusedNumber(c,
// *FindLegalNumber("CFMANDATI"), ...)
// - the upgrade of an existing body, which refuses a body whose rows already repeat a number before
//   anything changes, naming the table, the numbers and what to do (RefuseRepeatedValues).
// Some are unique by the table's key already (the treasury lists, the withholding certificates);
// an act's year is that of its date, which no column holds apart: its writer alone holds it.

#include "database/engine/Function.h"
#include "database/engine/Schema.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace corvan::db
{

struct LegalNumber {
    QString table;
    QStringList scope; // columns the numbering runs within besides the year (none for most)
    QString year, number;
    QString where; // the rows the numbering holds: a generation's provisional rows keep their own
    QString documents; // "i mandati", as the upgrade's refusal names them
    QString which; // "di mandato", as in "Il numero di mandato 1/2026 è già stato usato"
    enum class Held { ByIndex, ByKey, ByWriter };
    Held held = Held::ByIndex; // by a unique index of its own, by the table's primary key, by its writer only
    QStringList columns() const { return QStringList(scope) << year << number; }
};

const std::vector<LegalNumber>& LegalNumbers();
// The numbering of `table`, or null.
const LegalNumber* FindLegalNumber(const QString& table);

// Declares the unique index of the table's legal number (scope, year, number) at this point of its
// indexes; the table must be in LegalNumbers().
Table& UniqueNumber(Table& table);

// Holds the numbering of the year (Serialise.h) to the end of the call and refuses, with the next
// free number proposed, a number another row of the scope and year has; `self` is the key column
// and value of the row rewritten (empty for a new row), which keeps its own number.
void RequireUnusedNumber(CallContext& c, const LegalNumber& n, const QVariantList& scope,
    const QVariant& year, const QVariant& number, const QString& selfKey = QString(),
    const QVariant& self = QVariant());
// The next free number of the scope and year.
qint64 NextLegalNumber(SqlRunner& sql, const LegalNumber& n, const QVariantList& scope, const QVariant& year);

// Before a unique index is made over an existing table: throws DbError naming the table and the
// repeated values (at most ten) when its rows (those `where` selects) would not let it be made.
void RefuseRepeatedValues(
    SqlRunner& sql, const QString& table, const QStringList& columns, const QString& where);

} // namespace corvan::db
