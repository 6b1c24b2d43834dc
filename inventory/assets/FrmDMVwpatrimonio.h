#pragma once
// TDMVwPatrimonio: look-ups of the property deeds, each of the values some deed uses. The deeds'
// tables belong to the real-estate side; its forms open these queries.

#include <QObject>
#include "core/data/DataFwd.h"

namespace corvan::inventory {

class TDMVwPatrimonio : public QObject {
    Q_OBJECT
public:
    explicit TDMVwPatrimonio(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMVwPatrimonio() override;

    TCVOraQuery *PITipiTansAtti = nullptr, *PITipiAttoAtti = nullptr, *PIAttoriAtto = nullptr, *PIAttiPr = nullptr;
    TDataSource *DSTipiTansAtti = nullptr, *DSTipiAttoAtti = nullptr, *DSAttoriAtto = nullptr, *DSAttiPr = nullptr;
};

} // namespace corvan::inventory
