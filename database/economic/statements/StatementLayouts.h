#pragma once
// The fixed layouts of the two economic statements: each line of the print with its number, its text
// (Italian, German) and how it gets its amount. A ledger of the chart is carried to one line through
// CERIGHEMASTRI; a total adds or subtracts other lines.

#include <utility>
#include <vector>

namespace corvan::db::statements {

enum class LineKind {
    Heading,  // text only
    Partial,  // its ledgers, in the partial column
    Item,     // its ledgers, in the totals column
    Total,    // the sum of `terms`, in the totals column (the conto del patrimonio: every column)
    Overall,  // the sum of `terms`, in the overall column
};

struct LayoutLine {
    int id;
    LineKind kind;
    const char* italian;
    const char* german;
    std::vector<std::pair<int, int>> terms; // (line, +1 or -1)
};

// The conto economico: lines 1 to 50.
const std::vector<LayoutLine>& IncomeStatementLayout();
// The conto del patrimonio: assets below line 770, liabilities from it.
const std::vector<LayoutLine>& BalanceSheetLayout();
// The first line of the liabilities.
constexpr int kFirstLiabilityLine = 770;

} // namespace corvan::db::statements
