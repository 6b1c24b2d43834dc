#pragma once
// TDMGestSpese and TDMVwGestSpese: the data modules of expenditure management, open while its form
// is, on which the movement dialogs read the current commitment, liquidation or payment order, their
// detail rows, variations and reductions, and the details that can still be liquidated or ordered.
// Each header query stands on one movement, named by its parameter (IDIMP, IDLIQ, IDMAND); the
// detail queries follow their header through their master.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TCVOraTable;
class TDataSet;
class TDataSource;
}

namespace corvan::expenditure {

class TDMGestSpese : public QObject {
    Q_OBJECT
public:
    explicit TDMGestSpese(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMGestSpese() override;
    // The instance open now; null when the expenditure form is not.
    static TDMGestSpese* instance();

    void SetSession(TCVOraSession* session);
    // IMGINDEX (always 0) and LIQUIDATO (committed less still to liquidate).
    static void CfInsDettLiqCalcFields(TDataSet& dataSet);

    TCVOraQuery *CfImpegni = nullptr, *CfLiquidazioni = nullptr, *CfMandati = nullptr, *CFDettImp = nullptr, *CFVarImp = nullptr,
                *CFDettLiq = nullptr, *CfDettMan = nullptr, *CfVarMan = nullptr, *CfInsDettMan = nullptr;
    TCVOraTable* CfInsDettLiq = nullptr;
    TDataSource *DSImpegni = nullptr, *DSLiquidazioni = nullptr, *DSMandati = nullptr, *DSDettImp = nullptr, *DSVarImp = nullptr,
                *DSDettLiq = nullptr, *DSDettMan = nullptr, *DSVarMan = nullptr, *DSInsDettLiq = nullptr, *DSInsDettMan = nullptr;
    // The provisionals the current payment order covers, and their total (the coverage dialog).
    TCVOraQuery *CFMandProvvCopert = nullptr, *CFTotMandProvvCopert = nullptr;
    TDataSource* DsMandProvvCopert = nullptr;
};

class TDMVwGestSpese : public QObject {
    Q_OBJECT
public:
    // The chapters follow the header queries of `data`.
    TDMVwGestSpese(TCVOraSession* session, TDMGestSpese* data, QObject* parent = nullptr);
    ~TDMVwGestSpese() override;
    static TDMVwGestSpese* instance();

    void SetSession(TCVOraSession* session);

    // The chapter of the current commitment, liquidation and payment order.
    TCVOraQuery *CFImpPEG = nullptr, *CFLiqPEG = nullptr, *CFManPEG = nullptr;
    TDataSource *DSImpPEG = nullptr, *DSLiqPEG = nullptr, *DSManPEG = nullptr;
};

} // namespace corvan::expenditure
