#pragma once
// The pictures of the chapters form's tree nodes, drawn here rather than read from files:
//  0 revenue chapter, 1 expenditure chapter, 2 cost centre, 3 responsibility centre, 4 manager,
//  7 fund chapter, 8 fund chapter covered by the fund, 9 chapter covered by the fund,
//  10 classification (5 and 6 are unused and empty).

#include <QIcon>
#include <QList>

namespace corvan::budget {

QList<QIcon> PegTreeImages();
// The picture of a chapter in the flat list: by side, and for expenditure by the multi-year fund
// flags (belonging to the fund, covered by it).
int PegChapterImage(const QString& side, const QString& fund, const QString& covered);

} // namespace corvan::budget
