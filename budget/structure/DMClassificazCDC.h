#pragma once
// TDMClassificazCDC: the classification of the cost and revenue centres: the types, their groups, the
// centres classified in the current group, and the centres. No code of its own: the open procedures
// that use it create and free it.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::budget {

class TDMClassificazCDC : public QObject {
    Q_OBJECT
public:
    explicit TDMClassificazCDC(QObject* parent = nullptr);
    ~TDMClassificazCDC() override;
    static TDMClassificazCDC* Instance();

    TCVOraQuery *CFTIPICDC, *CFGRUPPICDC, *CFCDCTIPICDCg, *CFCentriCostoRicavo;
    TDataSource *DSTIPICDC, *DSGRUPPICDC, *DSCDCTIPICDCg, *DSCentriCostoRicavo;
};

} // namespace corvan::budget
