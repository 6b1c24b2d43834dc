#pragma once
// What the revenue data modules share in making their data sets: the amount and date columns of the
// revenue views typed (SQLite gives untyped values), and the column titles set at each opening.

#include "core/data/DataFwd.h"

#include <QString>
#include <initializer_list>

namespace corvan::revenue {

// Declares the amount and date columns of the revenue views, invoices and receipts.
void TypeRevenueColumns(TCVOraDataSet* dataSet);

template <typename T>
T* TypedRevenue(T* dataSet)
{
    TypeRevenueColumns(dataSet);
    return dataSet;
}

struct FieldLabel {
    const char* field;
    const char* label; // untranslated, in `context`
};

// The titles of the data set's columns, set (translated) each time it opens and now if it is open.
void LabelFields(TDataSet* dataSet, const char* context, std::initializer_list<FieldLabel> labels);

} // namespace corvan::revenue
