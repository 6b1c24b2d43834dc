#pragma once
// What the movement dialogs of both sides read of a side's data module: the lists of heads, the
// current detail and its variations, the details still open to an insert and the provisionals a
// covered order holds. The expenditure's and the revenue's data modules carry these data sets and
// hand themselves over while they live, so that the dialogs stand below the two sides.

#include "core/data/DataFwd.h"

#include <functional>

namespace corvan::movements
{

struct TRevenueSideData {
    // --- assessments
    TCVOraQuery *CfAccertamenti = nullptr, *CFDettAcc = nullptr, *CFVarAcc = nullptr;
    TDataSource* DSAccertamenti = nullptr;
    // --- collection orders
    TCVOraQuery *CfReversali = nullptr, *CFDettRev = nullptr, *CfVarRev = nullptr;
    // The assessment details that can still be collected (the detail dialog on insert).
    TCVOraTable* CfInsDettRev = nullptr;
    // The provisionals the current collection order covers, and their total (the coverage dialog).
    TCVOraQuery *CFRevProvvCopert = nullptr, *CFTotRevProvvCopert = nullptr;
    TDataSource* DsRevProvvCopert = nullptr;
};

struct TExpenditureSideData {
    // --- heads
    TCVOraQuery *CfImpegni = nullptr, *CfLiquidazioni = nullptr, *CfMandati = nullptr;
    TDataSource* DSImpegni = nullptr;
    // --- details and variations
    TCVOraQuery *CFDettImp = nullptr, *CFVarImp = nullptr, *CFDettLiq = nullptr, *CfDettMan = nullptr,
                *CfVarMan = nullptr, *CfInsDettMan = nullptr;
    TCVOraTable* CfInsDettLiq = nullptr;
    // The provisionals the current payment order covers, and their total (the coverage dialog).
    TCVOraQuery *CFMandProvvCopert = nullptr, *CFTotMandProvvCopert = nullptr;
    TDataSource* DsMandProvvCopert = nullptr;
};

// The side's data module of the run (the last one made that still lives), null without one; each
// side's module installs its finder when it is made.
using RevenueSideFinder = std::function<TRevenueSideData*()>;
using ExpenditureSideFinder = std::function<TExpenditureSideData*()>;
inline RevenueSideFinder& RevenueSideSlot()
{
    static RevenueSideFinder finder;
    return finder;
}
inline ExpenditureSideFinder& ExpenditureSideSlot()
{
    static ExpenditureSideFinder finder;
    return finder;
}
inline TRevenueSideData* RevenueSide()
{
    return RevenueSideSlot() ? RevenueSideSlot()() : nullptr;
}
inline TExpenditureSideData* ExpenditureSide()
{
    return ExpenditureSideSlot() ? ExpenditureSideSlot()() : nullptr;
}

} // namespace corvan::movements
