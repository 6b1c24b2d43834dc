#pragma once
// TDMStampeInv: the data sets of the inventory prints; Query and Query1 take the text of a print's
// per-session view, Query1 as a detail of Query.

#include <QObject>
#include "core/data/DataFwd.h"

namespace corvan::inventory {

class TDMStampeInv : public QObject {
    Q_OBJECT
public:
    explicit TDMStampeInv(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMStampeInv() override;
    static TDMStampeInv* instance();

    TCVOraQuery *PIEserCons = nullptr, *Query = nullptr, *Query1 = nullptr, *Query2 = nullptr;
    TDataSource *DSEserCons = nullptr, *DSQuery = nullptr, *DSQuery1 = nullptr, *DSQuery2 = nullptr;
};

} // namespace corvan::inventory
