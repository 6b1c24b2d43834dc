#pragma once
// TDMPatrimonio: look-ups of the property side that the movable assets use too (compilers, disposal
// reasons, maintenance and variation types) and the movable assets that can be disposed of or loaded
// to a custodian.

#include <QObject>
#include "core/data/DataFwd.h"

namespace corvan::inventory {

class TDMPatrimonio : public QObject {
    Q_OBJECT
public:
    explicit TDMPatrimonio(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMPatrimonio() override;
    static TDMPatrimonio* instance();

    TCVOraQuery *PIRilevCompil = nullptr, *PIMOTIVICESSAZ = nullptr, *PITipiManut = nullptr, *PITipiVar = nullptr,
                *PIBeniMobili = nullptr, *PIBeniMobCess = nullptr;
    TDataSource *DSRilevCompil = nullptr, *DSMOTIVICESSAZ = nullptr, *DSTipiManut = nullptr, *DSTipiVar = nullptr,
                *DSBeniMobili = nullptr, *DSBeniMobCess = nullptr;
};

} // namespace corvan::inventory
