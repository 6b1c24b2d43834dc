#pragma once
// The yearly instalments of a depreciation plan, in cents, for every kind of asset.
//
// A plan depreciates one or more layers: an amount that starts in a year. A constant plan has one
// layer, the whole amount from the first year; a variable plan has one layer for the original amount
// and one more for each later amount (a value variation, a contribution) from its own first year, so
// that the yearly instalments grow when a layer joins and shrink when one ends.
//
// Each layer is depreciated at the coefficient p (a percentage), in the first year at p times the
// first-year percentage f: after year k (0 = the first) the layer's cumulative share is
// f*p + k*p, at most 100 %. A year's instalment is the layer's amount times its cumulative share,
// rounded half away from zero to the cent, less the same figure of the year before: the rounding
// never adds up, and the last instalment, whose share closes at 100 %, brings the layer to its amount.
// A year's instalment of the plan is the sum over the layers; its coefficient is the share the first
// layer took that year (p once that layer is over).
//
// Booked instalments are kept as they are: the plan's amount less the booked ones is spread over the
// plan's other years in their order, each at most its computed instalment, and what is left (booked
// instalments smaller than computed) joins the last one, or makes one in the year after the last
// booked when every year of the plan is booked.

#include <QtGlobal>
#include <map>
#include <vector>

namespace corvan::db::inventory {

// Percentages are in ten-thousandths of a percent: 25 % is 250000.
inline constexpr qint64 kWholePercent = 1000000;

struct PlanLayer {
    qint64 cents = 0;
    int firstYear = 0;
};

struct PlanInstalment {
    int year = 0;
    qint64 cents = 0;
    qint64 coefficient = 0; // ten-thousandths of a percent
    bool operator==(const PlanInstalment&) const = default;
};

// The instalments not yet booked, by year; `booked` holds the booked amount of each booked year.
// The coefficient must be above 0 and the first-year percentage above 0 (both at most 100 %).
std::vector<PlanInstalment> ComputePlan(const std::vector<PlanLayer>& layers, qint64 coefficient, qint64 firstYearPercent,
    const std::map<int, qint64>& booked = {});

} // namespace corvan::db::inventory
