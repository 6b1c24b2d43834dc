#pragma once
// The budget position of one PEG chapter as the drafts of acts, the availability summary and the
// change of chapter quote it: the classification of its budget unit and its amounts, the movements
// of one kind counted from the movements themselves; the harmonised classification beside it.

#include "values/Amount.h"
#include "database/engine/Sql.h"

#include <QString>
#include <optional>

namespace corvan::db {

// What the total of a position counts (cancelled movements never count).
enum class ChapterTotal { Commitments, Liquidations, PaymentOrders, Assessments, CollectionOrders };

struct ChapterPosition {
    QString app;
    QString ueb, title, level2, level3, intervention, economicItem;
    Amount appropriation, increases, decreases, movements;
};

// The SQL of the chapter figure of a kind (budget/structure/Figures.h) for the chapter `chapter` (a
// bound "?" or a column of an outer query); liquidations stand on the chapter of their commitment.
// Null when none.
QString ChapterTotalSql(ChapterTotal total, const QString& chapter = QStringLiteral("?"));

// Empty when the chapter does not exist.
std::optional<ChapterPosition> ReadChapterPosition(SqlRunner& sql, qint64 idCapitolo, ChapterTotal total);

// Registers the position function of a side. With `sessionAndFlag` it takes chapter id, session and
// flag and its outputs start at the fourth argument, otherwise chapter id and the outputs; the
// intervention is an output on the expenditure side only. A chapter of the other side is refused.
void RegisterChapterPositionFunction(const QString& package, const QString& name, const QString& app, ChapterTotal total,
    bool sessionAndFlag = true);

// Registers the harmonised position of a side: chapter id, session, then the outputs from the third
// argument (expenditure: unit, mission, programme, title, macro-aggregate, plan code and description,
// the two multi-year-fund texts, cash forecast, COFOG; revenue: unit, title, type, category, plan code
// and description, recurring text, cash forecast).
// With `orderDetail` it takes chapter id, order id and detail number (payment or collection order),
// session, and the detail's own financial-plan code (and COFOG, on expenditure) wins over the chapter's.
void RegisterHarmonisedPositionFunction(const QString& package, const QString& name, const QString& app, bool orderDetail = false);

// Registers the figures of a cost centre for the budget panels: chapter id, the centre's code, then
// what the side's chapters of the chapter's year with that centre appropriate, what the details of
// the movements of that year charged to the centre hold, and what is left.
void RegisterCostCentreTotalsFunction(const QString& package, const QString& name, const QString& app);

} // namespace corvan::db
