#pragma once
// What the formations of the year-end account, in both layouts, and the monitoring at a date share:
// the chapters of a year and side with their figures from the one definitions of the figures, and
// the writing of the traditional statement rows from them.

#include "database/budget/structure/Figures.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvan::db {

class CallContext;
class SqlRunner;

namespace formation {

// One row per chapter of the year and side: IDCAPITOLO, UEB, UEB118, CAP, ART, the classification's codes and
// descriptions (the traditional or the harmonised one, under the traditional names; see
// ChapterClassSql), STANZINI, IMPCASSA, DESANAGRCAP, for expenditure FLDELREG and FLFONDICOM, and
// - RESBIL the residues at the end of the year before, COMPBIL the appropriation after variations,
//   CASHBIL the cash appropriation after variations;
// - RESCOLL what the orders of the year took of the residues, COMPCOLL the chapter's orders of the year;
// - RESLEFT the residues at `upTo`, COMPASS the chapter's committed (assessed) at `upTo`.
// `upTo` is the year's end unless a day of the year is given (the monitoring).
QString ChapterYearFigures(figures::Side side, qint64 year, bool harmonised, const std::optional<QDate>& upTo = std::nullopt);

// The year of a formation: given, with chapters, after the last approved account; refuses otherwise.
// The formations of one year (either side, either layout) then run one after the other.
qint64 FormationYear(CallContext& c);
// Whether the council has approved the account of `year` (it is at or before the last approved one).
bool IsApproved(SqlRunner& sql, qint64 year);

// Writes the traditional statement of the side for `year` as at `upTo` into `table`, first deleting
// the rows that `scope` (a condition binding no "?") names; `fixed` are further columns and their
// SQL values (already safe literals).
void WriteStatement(SqlRunner& sql, figures::Side side, const QString& table, qint64 year, const std::optional<QDate>& upTo,
                    const QString& scope, const QStringList& fixedColumns = {}, const QStringList& fixedValues = {});

// INSERT INTO `table` (`columns`) of the `values` (over the rows x of `figures`, each row's figures
// worked out once).
QString InsertFromFigures(const QString& table, const QStringList& columns, const QStringList& values, const QString& figures);

// The formed rows hold each chapter's figures as the formation took them from the figures'
// definitions; a total over chapters is read here, nowhere else.
// The sum of `column` over the rows named `alias` (a grouped query's column), 0 when there are none.
QString FormedSum(const QString& alias, const QString& column);
// The total of `column` in `table` for the year `yearSql` (a "?" or a column of the outer query),
// over the rows `where` names (a condition on the alias "x", or empty).
QString FormedTotal(const QString& table, const QString& column, const QString& yearSql, const QString& where = {});

// The cash and the result of a year, one definition for every formation, view, certificate and
// print of the final account, over the formed rows of a layout; `yearSql` is a "?" (bound once per
// occurrence) or a column of the outer query. All BIGINT.
enum class Layout { Traditional, Harmonised };
// The cash fund at 1 January: the initial balance recorded for the year (CFSALDICASSA); where none
// is, the cash at 31 December of the year before as its formed account gives it, that is the latest
// balance recorded before plus what the years formed since collected less what they paid.
QString CashFundAtStart(Layout layout, const QString& yearSql);
// The cash at 31 December: the fund at 1 January plus the year's collections less its payments.
QString CashAtEnd(Layout layout, const QString& yearSql);
// The payments by executive action not regularised at 31 December, as stored for the year.
QString UnregularisedPayments(const QString& yearSql);
// The administration result: the cash at 31 December less those payments, plus the active residues
// less the passive ones carried forward.
QString AdministrationResult(Layout layout, const QString& yearSql);

// Writes the harmonised statement of the side for `year` anew, the expenditure part ending the
// formation (the statements the office corrects, the formed year); the rows written.
qint64 WriteHarmonised(SqlRunner& sql, figures::Side side, qint64 year);

// The statements the office corrects before printing (fund for doubtful receivables, balances,
// result of administration), written anew for `year` from its harmonised rows.
void WritePreparation118(SqlRunner& sql, qint64 year);

// A formation has ended: the last formed year and when.
void RecordFormation(SqlRunner& sql, qint64 year);

// The expenditure and revenue tables of the traditional statement.
QString StatementTable(figures::Side side);
// Their columns, in the compact form of Columns().
QString StatementColumns(figures::Side side);

} // namespace formation

class Module;
// The harmonised formation (PKSTAMPECHIUSURA.fnPrnConsE118/fnPrnConsS118) and its tables.
void DeclareFormation118(Module& m);
// The account of the budget as at a day of the year (fnMonitoraggioE/S), by session, and its views.
void DeclareMonitoring(Module& m);
// The general summary of the classification of expenditure (fnPrnRiepGenClassS), by session.
void DeclareClassificationSummary(Module& m);
// Their tables and the office's row-by-row corrections under a lock (PKSTAMPECHIUSURA).
void DeclarePreparation118(Module& m);
} // namespace corvan::db
