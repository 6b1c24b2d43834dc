#pragma once
// What the budget cycle's services share with the chapters of the management plan: the chapter of
// one year that stands for the same chapter of another, the chapters that carry movements, the
// plan's state of a year, the refusal of chapters another session holds and the deletion of chapters
// with what hangs on them.

#include "database/engine/Function.h"
#include "database/engine/Sql.h"

#include <vector>

namespace corvan::db::budget {

// Every row of a statement, read before anything else is sent on the connection.
std::vector<QVariantList> AllRows(SqlRunner& sql, const QString& statement, const QVariantList& values);

// The condition that the chapter aliased `other` is the same as the one aliased `chapter`: side,
// chapter, article, unit, economic item and centre, the identity a save keeps unique in a year.
QString SameChapterSql(const QString& other, const QString& chapter);
// The condition that the chapter whose id is the SQL `id` carries a movement; "1 = 0" when no
// movement table is in the schema of the run.
QString ChapterMovedSql(SqlRunner& sql, const QString& id);

// What is committed (expenditure) or assessed (revenue) on the chapter aliased `chapter` in the year,
// movements annulled left out: the expression, with the joins it needs appended to `joins`.
QString CommittedAmountSql(SqlRunner& sql, qint64 movementYear, const QString& chapter, QString& joins);

// The plan of a year is prepared (proposal), confirmed (appropriation) or approved (no amount left).
enum class PlanState { Preparing, Confirmed, Approved };
PlanState ReadPlanState(SqlRunner& sql, qint64 year);

// Refuses the call when another session holds the whole chapter table or a chapter `where` selects.
void RefuseHeldChapters(CallContext& c, const QString& where, const QVariantList& values);
// Deletes the chapters that `where` selects (a condition on CFCAPITOLIPEG) with their splits,
// classification links and destinations.
void DeleteChapters(SqlRunner& sql, const QString& where, const QVariantList& values);

// The chapter rows as the chapter frame reads them (the columns of VWFRMCFCAPITOLIPEG): register
// description, centre and manager of the assignment, amounts, the harmonised unit's four levels, the
// unit label DESUEB with the voce CODV; ASSESTATO and ASSESTATOCASSA are the SQL `adjusted` and
// `adjustedCash` over the chapter `c`.
QString ChapterRowsSql(const QString& adjusted, const QString& adjustedCash);

} // namespace corvan::db::budget
