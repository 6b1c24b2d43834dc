#pragma once
// TDMGestEntrata and TDMVwGestEntrata: the data modules of revenue management. TDMGestEntrata holds
// the movements themselves: the heads of assessments and collection orders, and below each head its
// details, variations and reductions, invoices and credit notes, withholdings, payment orders,
// treasurer receipts and cost-centre splits, plus the data sets the prints fill. TDMVwGestEntrata
// holds the lists of the form's view face: years, chapters carrying movements, the movements of a
// chapter or manager, residual assessments and managers. Both hold queries only: every write is a
// stored call of the forms.

#include "core/data/DataFwd.h"
#include "movements/SideData.h"

#include <QObject>
#include <QString>

namespace corvan::revenue {

// The head columns of the assessments, as the head and the browsing grid select them.
QString AssessmentHeadColumns();
// The head columns of the collection orders; `withCodes`: the charge code and the imputation type too.
QString CollectionOrderHeadColumns(bool withCodes);

class TDMGestEntrata : public QObject, public movements::TRevenueSideData
{
    Q_OBJECT
public:
    explicit TDMGestEntrata(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMGestEntrata() override;
    // The instance open now; null when no revenue form holds one.
    static TDMGestEntrata* instance();

    void SetSession(TCVOraSession* session);

    // COUNT: "3 di 17", the current row and the rows of the data set.
    static void CfAccertamentiCalcFields(TDataSet& dataSet);
    static void CfReversaliCalcFields(TDataSet& dataSet);
    // IMGINDEX (always 0) and REVERSATO (the initial amount less what is still to collect).
    static void CfInsDettRevCalcFields(TDataSet& dataSet);
    // A variation row under the column names of a detail row: IDCREDDEB its year, DENOMINAZIONE its
    // type, ACCERTATO its amount.
    static void CFVarAccCalcFields(TDataSet& dataSet);

    // The sibling product's schema put into the split over its centres: false (and the data set
    // closed and left without text) when `schema` is empty or not a plain identifier.
    bool SetSchemaZorak(const QString& schema);
    // Opens the split over the sibling centres only when a schema was set.
    bool OpenDettFinPerCdCZorak();

    // --- assessments (the lists, the detail and its variations with the movement dialogs' data)
    TCVOraQuery *CFAccReimp = nullptr, *CFCodGestAcc = nullptr, *CfDettFinPerCdC = nullptr,
                *CfDettFinPerCdCZorak = nullptr, *CFFattAcc = nullptr, *CFNoteAcc = nullptr;
    TDataSource *DSDettAcc = nullptr, *DSVarAcc = nullptr, *DSAccReimp = nullptr, *DSCodGestAcc = nullptr,
                *DSDettFinPerCdC = nullptr, *DSDettFinPerCdCZORAK = nullptr, *DSFattAcc = nullptr,
                *DSNoteAcc = nullptr;

    // --- collection orders (the same)
    TCVOraQuery *CFFattRev = nullptr, *CFNoteRev = nullptr, *CFDettRit = nullptr, *CfDettRevMand = nullptr,
                *CFMandDaRev = nullptr, *CfCodGestRev = nullptr, *CFRevSost = nullptr, *CTQuietanze = nullptr,
                *CfDestinazCap = nullptr;
    TDataSource *DSReversali = nullptr, *DSDettRev = nullptr, *DSVarRev = nullptr, *DSFattRev = nullptr,
                *DSNoteRev = nullptr, *DSDettRit = nullptr, *DSDettRevMand = nullptr, *DSMandDaRev = nullptr,
                *DSCodGestRev = nullptr, *DSRevSost = nullptr, *DSQuietanze = nullptr,
                *DsDestinazCap = nullptr;
    TDataSource* DSInsDettRev = nullptr;
    TDataSource* DsCFTotRevProvvCopert = nullptr;

    // --- prints
    TCVOraQuery *CFRevDist = nullptr, *CFPrnReversali = nullptr, *Query = nullptr;
    TCVOraTable *CFTestata = nullptr, *CFDettaglio = nullptr, *CFTotali = nullptr, *CFTotali2 = nullptr;
    TDataSource *DSRevDist = nullptr, *DSPrnReversali = nullptr, *DSQuery = nullptr, *DSTestata = nullptr, *DSDettaglio = nullptr,
                *DSTotali = nullptr, *DSTotali2 = nullptr;

private:
    QString m_schemaZorak;
};

class TDMVwGestEntrata : public QObject {
    Q_OBJECT
public:
    TDMVwGestEntrata(TCVOraSession* session, TDMGestEntrata* data = nullptr, QObject* parent = nullptr);
    ~TDMVwGestEntrata() override;
    static TDMVwGestEntrata* instance();

    void SetSession(TCVOraSession* session);

    // The years of the plan; master of the chapter lists.
    TCVOraQuery* CFEser = nullptr;
    TDataSource* DSEser = nullptr;
    // Revenue chapters of the year for the assessment tree and for the collection-order tree.
    TCVOraQuery *CFAccPEG = nullptr, *CFRevPEG = nullptr;
    TDataSource *DSAccPEG = nullptr, *DSRevPEG = nullptr;
    // The movements of the browsing grids, and the residual assessments (no text until shown).
    TCVOraQuery *CfAccertamenti = nullptr, *CfReversali = nullptr, *CFAccResidui = nullptr;
    TDataSource *DSAccertamenti = nullptr, *DSReversali = nullptr, *DsAccResidui = nullptr;
    // The managers: the "Responsabili" tree and the manager filter of the chapter tree.
    TCVOraQuery *CFResponsabili = nullptr, *CfRespAcc = nullptr;
    TDataSource *DSResponsabili = nullptr, *DsRespAcc = nullptr;
};

} // namespace corvan::revenue
