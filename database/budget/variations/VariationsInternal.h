#pragma once
// What the tables, views and functions of the variations share: the two kinds differ only in names
// and in the budget's cash columns, acts and applied surplus.

#include "database/engine/Schema.h"

namespace corvan::db {

struct VariationKind {
    bool budget;
    QString package; // pkGestVarPeg, pkGestVarBil
    QString entity;  // CFVarPEG, CFVarBil: the functions are fn<entity>...
    QString table;   // CFVARPEG, CFVARBIL
    QString id;      // IDVARPEG, IDVARBIL
    QString number;  // NUMVARPEG, NUMVARBIL
    QString date;    // DTAVARPEG, DTAVARBIL
    QString suffix;  // PEG, BIL: the names of the views

    QString cdcTable() const { return table + QStringLiteral("CDC"); }
    QString prgTable() const { return table + QStringLiteral("PRG"); }
    QString cdcNumber() const { return number + QStringLiteral("CDC"); }
    QString prgNumber() const { return number + QStringLiteral("PRG"); }
};

const VariationKind& PegKind();
const VariationKind& BilKind();

// What the destinations of use put on the chapter aliased `chapter` (a revenue chapter destines, an
// expenditure chapter is destined to), in cents.
QString DestinedSql(const QString& chapter);

void DeclareVariationTables(Module& m);
void DeclareVariationViews(Module& m);
void DeclareVariationFunctions(Module& m);
// pkStampeVariazioni: the views of the variation prints.
void DeclareVariationPrintViews(Module& m);

} // namespace corvan::db
