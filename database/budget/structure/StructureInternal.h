#pragma once
// Pieces of the budget structure module, declared by RegisterBudgetStructureDatabase in this order.

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/budget/structure/PlanChapters.h"

namespace corvan::db::budget {

void DeclareTraditional(Module& m);
void DeclareHarmonised(Module& m);
void DeclareOrganisation(Module& m);
void DeclareItemFunctions();
void DeclareCentreFunctions(Module& m);
void DeclareChapters(Module& m);
void DeclareChapterFunctions();
void DeclareDemo(Module& m);
void DeclarePlan(Module& m);
void DeclarePegFunctions(Module& m);
void PlanDemo(DemoContext& d);
void DeclareClassifications(Module& m);
void DeclarePlanPrint(Module& m);
void DeclareYearServices(Module& m);
// Whether any chapter of the year carries a movement.
bool YearHasMovements(SqlRunner& sql, qint64 year);

// The unit label DESUEB of a chapter row from the SQL of its UEB, voce and covered-by-fund flag.
QString DesUebSql(const QString& ueb, const QString& voce, const QString& coveredFlag);

} // namespace corvan::db::budget

namespace corvan::db::budget {

// The splits of a chapter over programmes, cost centres and destinations, their session copies and
// the functions that fill, change and discard the copies.
void DeclareSplits(Module& m);
void DeclareSplitFunctions();
// The chapter's adjusted amounts of other years (PkContPeg.fnAssestAnnPrecUpd).
void DeclareAdjustedAmountFunctions();
// The chapter's session copies replace its stored splits; the chapter's save calls it inside its
// own transaction.
void TakeOverSplitCopies(CallContext& c, qint64 chapterId, qint64 session);

} // namespace corvan::db::budget

namespace corvan::db::budget {

// The chapter register ("PkContGEN") and the programmes and projects ("PkContCap").
void DeclareRegisterFunctions(Module& m);
// A register row's identity: the side, the chapter in eight digits and the article in three.
QString RegisterId(const QString& side, qint64 chapter, qint64 article);
// The chapter's residual from earlier years and the initialisation of a year's cash amounts.
void DeclarePegInfoFunctions();

} // namespace corvan::db::budget
