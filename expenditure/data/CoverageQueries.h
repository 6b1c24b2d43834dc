#pragma once
// The provisionals that the current payment or collection order covers, and their total, as the
// expenditure and revenue data modules hold them for the coverage dialog.

#include "core/data/DataFwd.h"

#include <QString>

class QObject;

namespace corvan::expenditure {

struct CoverageQueries {
    TCVOraQuery* rows = nullptr;
    TCVOraQuery* total = nullptr; // one row: the sum of IMPORTO in cents
    TDataSource* source = nullptr;
};

// `table` CFMANDPROVVCOPERT or CFREVPROVVCOPERT, `key` its order's id, `master` the orders' source;
// the names are the data sets' ("CFMandProvvCopert", "CFTotMandProvvCopert", "DsMandProvvCopert").
CoverageQueries AddCoverageQueries(QObject* owner, TCVOraSession* session, const QString& table, const QString& key,
                                   TDataSource* master, const QString& rowsName, const QString& totalName, const QString& sourceName);

} // namespace corvan::expenditure
