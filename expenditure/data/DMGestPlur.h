#pragma once
// TDMGestPlur: the data module of the multi-year commitments. It holds the years and chapters that
// carry multi-year rows, the rows of a chapter or of a year with their details, the look-ups of the
// page and of the dialogs (centres, responsibles, acts, creditors, cost centres, chapters, UEBs,
// economic items and management codes) and the rows of the generation wizard. Queries only: every
// write is a stored call of pkGestPlur.

#include "core/data/DataFwd.h"

#include <QObject>
#include <QString>

namespace corvan::expenditure {

class TDMGestPlur : public QObject {
    Q_OBJECT
public:
    explicit TDMGestPlur(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMGestPlur() override;
    // The instance open now; null when the multi-year form is not.
    static TDMGestPlur* instance();

    void SetSession(TCVOraSession* session);

    // "SELECT" of the multi-year rows with IMPGEN_1, the year and number of the commitment generated
    // from the row (null when none), followed by `where` (conditions and order, may be empty).
    static QString YearlyRowsSql(const QString& where);

    // --- the list
    TCVOraQuery *CFEserPlur = nullptr, *CFCapitoliPlur = nullptr, *CfCapitoliPlurAll = nullptr, *VwImpPlur = nullptr,
                *CFImpegniPlur = nullptr, *CFDettImpPlur = nullptr;
    TDataSource *DSEserPlur = nullptr, *DSCapitoliPlur = nullptr, *DsCapitoliPlurAll = nullptr, *DsVwImpPlur = nullptr,
                *DSImpegniPlur = nullptr, *DSDettImpPlur = nullptr;
    // --- look-ups of the page
    TCVOraQuery *CFCentriRespPlur = nullptr, *CFResponsabiliPlur = nullptr, *CFAttiPlur = nullptr, *CFCreditoriPlur = nullptr,
                *CFCentriCostoPlur = nullptr, *CfResponsabili = nullptr;
    TDataSource *DSCentriRespPlur = nullptr, *DSResponsabiliPlur = nullptr, *DSAttiPlur = nullptr, *DSCreditoriPlur = nullptr,
                *DSCentriCostoPlur = nullptr, *DSCfResponsabili = nullptr;
    // --- look-ups of the dialogs
    TCVOraQuery *CFAnagraficaCapitoli = nullptr, *CFAnagraficaUEB = nullptr, *CfVociecspese = nullptr, *VwFrmCfCodGestS = nullptr;
    TDataSource *DSAnagraficaCapitoli = nullptr, *DSAnagraficaUEB = nullptr, *DsCfvociecspese = nullptr, *DSVwFrmCfCodGestS = nullptr;
    // --- the generation wizard
    TCVOraQuery *CfImpegniDaGen = nullptr, *CfImpegniGen = nullptr;
    TCVOraTable* CFCapitoliPeg = nullptr;
    TDataSource *DsImpegniDaGen = nullptr, *DsImpegniGen = nullptr, *DSCapitoliPeg = nullptr;
};

} // namespace corvan::expenditure
