#pragma once
// TDMGestEntrata and TDMVwGestEntrata: the data modules of revenue management, open while its form
// is, on which the movement dialogs read the current assessment or collection order, their detail
// rows, variations and reductions, and the assessment details that can still be collected. Each
// header query stands on one movement, named by its parameter (IDACC, IDREV).

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TCVOraTable;
class TDataSet;
class TDataSource;
}

namespace corvan::revenue {

class TDMGestEntrata : public QObject {
    Q_OBJECT
public:
    explicit TDMGestEntrata(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMGestEntrata() override;
    static TDMGestEntrata* instance();

    void SetSession(TCVOraSession* session);
    // IMGINDEX (always 0) and REVERSATO (assessed, variations included, less still to collect).
    static void CfInsDettRevCalcFields(TDataSet& dataSet);

    TCVOraQuery *CfAccertamenti = nullptr, *CfReversali = nullptr, *CFDettAcc = nullptr, *CFVarAcc = nullptr, *CFDettRev = nullptr,
                *CfVarRev = nullptr;
    TCVOraTable* CfInsDettRev = nullptr;
    TDataSource *DSAccertamenti = nullptr, *DSReversali = nullptr, *DSDettAcc = nullptr, *DSVarAcc = nullptr, *DSDettRev = nullptr,
                *DSVarRev = nullptr, *DSInsDettRev = nullptr;
    // The provisionals the current collection order covers, and their total (the coverage dialog).
    TCVOraQuery *CFRevProvvCopert = nullptr, *CFTotRevProvvCopert = nullptr;
    TDataSource* DsRevProvvCopert = nullptr;
};

class TDMVwGestEntrata : public QObject {
    Q_OBJECT
public:
    TDMVwGestEntrata(TCVOraSession* session, TDMGestEntrata* data, QObject* parent = nullptr);
    ~TDMVwGestEntrata() override;
    static TDMVwGestEntrata* instance();

    void SetSession(TCVOraSession* session);

    // The chapter of the current assessment and collection order.
    TCVOraQuery *CFAccPEG = nullptr, *CFRevPEG = nullptr;
    TDataSource *DSAccPEG = nullptr, *DSRevPEG = nullptr;
};

} // namespace corvan::revenue
