#pragma once
// The managers' look-up of the base tables (CfCDRToResp) as the prints by centre and manager offer it:
// every manager of every centre, heads of office first, while the print is open; afterwards the
// managers of the current centre again, as the other forms read them.

#include "core/data/DataFwd.h"

#include <QPointer>
#include <QString>

namespace corvan::expenditure {

class TEveryManager {
public:
    explicit TEveryManager(TCVOraQuery* managers) : m_managers(managers) {}
    // Every manager, opened.
    void Offer();
    // Closed, with its own statement and master again.
    void GiveBack();

private:
    TCVOraQuery* m_managers;
    QString m_sql;
    QPointer<TDataSource> m_master;
    bool m_offered = false;
};

} // namespace corvan::expenditure
