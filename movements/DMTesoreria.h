#pragma once
// TDMTesoreria: the treasury accounts of the body, for the account dialog of the orders and the
// treasury-accounts form.

#include "core/data/DataFwd.h"

#include <QObject>

namespace corvan::movements {

class TDMTesoreria : public QObject {
    Q_OBJECT
public:
    explicit TDMTesoreria(TCVOraSession* session, QObject* parent = nullptr);

    TCVOraQuery* CFContiTesoreria = nullptr;
    TDataSource* DSContiTesoreria = nullptr;

    void retranslate();
};

} // namespace corvan::movements
