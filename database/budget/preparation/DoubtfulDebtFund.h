#pragma once
// The doubtful-debt fund's one computation, which the harmonised budget and the harmonised final
// account both set aside by: the simple average over the five years before of what was collected
// (competence and residuals) of what was assessed, by revenue typology.

#include <QHash>
#include <QtGlobal>

namespace corvan::db {

class SqlRunner;

namespace doubtfulfund {

// typology (CFANAGRAFICAUEB118.IDCLASS2) -> year -> collected over assessed, in ten-thousandths of a
// percent (1000000 = 100 %); a year without assessments has no entry.
using Ratios = QHash<qint64, QHash<qint64, qint64>>;

// The ratios of the five years before `year`.
Ratios CollectionRatios(SqlRunner& sql, qint64 year);

// The part that must be set aside, in hundredths of a percent (10000 = 100 %): what the simple
// average of the yearly ratios leaves uncollected; 0 without any history.
qint64 SetAsidePercentage(const QHash<qint64, qint64>& ratios);

// `part` of `whole` in hundredths of a percent, within 0 and 100 %; 0 when there is no whole.
qint64 ShareOf(qint64 part, qint64 whole);

} // namespace doubtfulfund
} // namespace corvan::db
