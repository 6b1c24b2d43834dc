#pragma once
// What the files of the journal share: the declarations of its parts and the checks every write of an
// entry makes.

#include "database/engine/Function.h"
#include "database/engine/Schema.h"

#include <QDate>
#include <optional>

namespace corvan::db::journal {

inline QString S(const char* s) { return QString::fromUtf8(s); }

void DeclareJournalSchema(Module& m);
void RegisterEntryFunctions();
void RegisterSplitFunctions();
void RegisterCompetenceDateFunctions();
void RegisterMovementEntryViews();
// The closing and opening entries: their links, views and functions.
void DeclareClosingEntries(Module& m);

// The share of an amount for `days` of `total`, rounded half up to the cent.
inline Amount DayShare(Amount amount, qint64 days, qint64 total)
{
    return Amount::fromCents((amount.cents() * days * 2 + total) / (2 * total));
}

// The type's name in the four languages ("Normale", "Rateo", "Risconto"), joined by `separator`.
QString TypeNameSql(const QString& flag, const QString& separator);

// The body's option (trimmed; empty when missing).
QString Option(SqlRunner& sql, const QString& name);
// The sibling product's schema named by SCHEMAZORAK; empty when the option is missing or blank.
// Refuses a name that is not a plain identifier.
QString SiblingSchema(CallContext& c);

// The checks of a registration's dates against its year and type: the date in the year; an accrual
// or deferral with a period that starts before it ends and takes days of the year (a deferral also
// days after it). Refuses with the reason.
void CheckEntryDates(CallContext& c, const QString& type, qint64 year, const std::optional<QDate>& date,
                     const std::optional<QDate>& start, const std::optional<QDate>& end);

struct EntryRow {
    qint64 id = 0;
    qint64 year = 0;
    qint64 number = 0;
};
// The entry (read for update); refused when it is missing.
EntryRow ReadEntry(CallContext& c, const QVariant& id);
// Refuses a write in a year up to the last closed one (ESERCONSCHIUSO).
void RefuseClosedYear(CallContext& c, qint64 year);
// The entry held by this session's lock, in a year still open.
EntryRow RequireEntryLock(CallContext& c, const QVariant& id);
// The entry of a line, under this session's lock; refused when the line is missing.
EntryRow RequireLineEntryLock(CallContext& c, const QVariant& lineId);

// Refuses a centre the sibling product does not have, or an action (when given) that is not of one of
// that centre's objectives.
void CheckSiblingCentre(CallContext& c, const QString& centre, const QVariant& action);

// A line's ledger is split over cost centres when its code begins with "E".
inline bool SplitLedger(const QString& ledger) { return ledger.trimmed().startsWith(QLatin1Char('E'), Qt::CaseInsensitive); }
// Makes the line's split follow its amount: centre "0" takes what the other centres leave (removed
// at 0); refused when the other centres hold more than the amount, or when a line whose ledger is
// no longer split still has centres other than "0".
void FollowLineAmount(CallContext& c, qint64 line, const QString& ledger, Amount amount);

} // namespace corvan::db::journal
