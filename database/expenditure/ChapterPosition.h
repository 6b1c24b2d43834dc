#pragma once
// The budget position of one PEG chapter as the drafts of acts quote it: the classification of its
// budget unit and its amounts, the commitments or assessments counted from the movements themselves.

#include "core/base/Amount.h"
#include "database/engine/Sql.h"

#include <QString>
#include <optional>

namespace corvan::db {

struct ChapterPosition {
    QString app;
    QString ueb, title, level2, level3, intervention, economicItem;
    Amount appropriation, increases, decreases, movements;
};

// `movementTable` is CFIMPEGNI or CFACCERTAMENTI (cancelled movements are not counted). Empty when
// the chapter does not exist.
std::optional<ChapterPosition> ReadChapterPosition(SqlRunner& sql, qint64 idCapitolo, const QString& movementTable);

// Registers the position function of a side: chapter id, session, flag, then the outputs (the
// intervention only for expenditure). A chapter of the other side is refused.
void RegisterChapterPositionFunction(const QString& package, const QString& name, const QString& app);

} // namespace corvan::db
