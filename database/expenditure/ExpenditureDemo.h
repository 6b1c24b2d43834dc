#pragma once
// What the demo movements of both sides share: the chapter a movement stands on with its centre,
// the act that authorises it, and the dates of the demo year.

#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <initializer_list>
#include <vector>

namespace corvan::db::demo {

// A demo chapter of the plan (DemoPlan.h): chapter and article, and for a chapter under several
// units or centres the unit and the centre.
struct ChapterRef {
    int cap, art;
    const char* ueb = nullptr;
    int centre = 0;
};

// An act of the demo acts (ActsDatabase.cpp) by its type and number, in the year or a year before.
struct Act {
    int type, number;
    int yearOffset = 0;
};

// The chapter row of a year and the centre columns that its movements copy.
struct Place {
    QVariant chapter, codCdr, numCdr, codResp;
};

QString Day(int year, const char* monthDay); // "YYYY-MM-DD"
QVariant ActId(const SqlRunner& sql, const Act& act, int year);
// Throws when the demo plan lacks the chapter.
Place PlaceOf(const SqlRunner& sql, int year, const ChapterRef& c, const char* app);
// The row with the place's centre, number of the centre and manager.
QVariantHash WithPlace(const Place& p, QVariantHash row);
// Whether every one of the tables is declared (a test body may lack a module).
bool HasTables(std::initializer_list<const char*> tables);

// An order of the demo on a treasurer's list: its year, list, key, and its amount on competence or
// on residues; the day of the list.
struct ListedOrder {
    int year, list;
    qint64 order, competence, residue;
    QString day;
};
// The lists (table `lists`) and their rows (`rows`, one per order, its first detail) that carry the
// orders, with the side's key and detail columns and its two amount columns; nothing when the tables
// are not declared.
void InsertDemoLists(DemoContext& d, const std::vector<ListedOrder>& orders, const char* lists, const char* rows, const char* key,
                     const char* detail, const char* competence, const char* residue);

} // namespace corvan::db::demo
