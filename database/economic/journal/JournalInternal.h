#pragma once
// What the files of the journal share: the declarations of its parts and the checks every write of an
// entry makes.

#include "database/engine/Function.h"
#include "database/engine/Schema.h"

#include "values/Amount.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

namespace corvan::db::journal {

inline QString S(const char* s) { return QString::fromUtf8(s); }

void DeclareJournalSchema(Module& m);
void RegisterEntryFunctions();
void RegisterSplitFunctions();
void RegisterCompetenceDateFunctions();
void RegisterMovementEntryViews();
// The entries the server makes of the financial movements, and the check of those it could not make.
void DeclareMovementBooking(Module& m);
// The closing and opening entries: their links, views and functions.
void DeclareClosingEntries(Module& m);

// The share of an amount for `days` of `total`, rounded half up to the cent.
inline Amount DayShare(Amount amount, qint64 days, qint64 total)
{
    return Amount::fromCents((amount.cents() * days * 2 + total) / (2 * total));
}

// The one side rule of accruals and deferrals, for the wizard and the closing alike: the balancing
// ledger (account "100") and whether the economic line stands on the debit side. A cost accrues as
// Dare cost / Avere "RATP" and is deferred as Dare "RISA" / Avere cost; a revenue accrues as Dare
// "RATA" / Avere revenue and is deferred as Dare revenue / Avere "RISP".
struct AccrualSides {
    QString ledger;
    bool economicDebit = true;
};
inline AccrualSides AccrualOrDeferralSides(bool accrual, bool cost)
{
    if (accrual)
        return {cost ? S("RATP") : S("RATA"), cost};
    return {cost ? S("RISA") : S("RISP"), !cost};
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

// The next number of an entry of `year`, taken under the year's serialisation so that two sessions
// numbering at once wait for each other instead of colliding.
qint64 NextEntryNumber(SqlRunner& sql, qint64 year);

// One line of an entry the server writes: one side, one account, an amount above zero.
struct NewLine {
    bool debit = true;
    QString ledger, account;
    Amount amount;
};
// Writes a normal entry of `year` dated `date` (ISO) with its lines; its id.
qint64 InsertGeneratedEntry(SqlRunner& sql, qint64 session, qint64 year, const QString& date, int phase, const QVariant& chapter,
                            const QList<NewLine>& lines);
// Replaces the lines of the entry `entry` (a split ledger's line goes whole to the centre of what is
// not split yet).
void WriteEntryLines(SqlRunner& sql, qint64 session, qint64 entry, const QList<NewLine>& lines);
// Deletes the entry with its lines and their splits.
void DeleteEntryRows(SqlRunner& sql, qint64 entry);

// The entries of `year` whose debits and credits differ: "n. <number> (Dare <d>, Avere <a>)", in
// number order; empty when every entry balances.
QStringList UnbalancedEntries(SqlRunner& sql, qint64 year);
// Refuses `what` (the closing, the formation of the statements) while the year holds an unbalanced entry.
void RefuseUnbalancedYear(SqlRunner& sql, qint64 year, const QString& what);

} // namespace corvan::db::journal
