#pragma once
// The captions of the budget tables' columns, as grids and look-ups show them; the row identities and
// parent keys are hidden. Applied to an open data set (its fields are built when it opens).

namespace corvan {
class TDataSet;
}

namespace corvan::budget {

void SetColumnTitles(TDataSet* dataSet);

} // namespace corvan::budget
