#pragma once
// TDMGestSpese and TDMVwGestSpese: the data modules of expenditure management. TDMGestSpese holds
// the movements themselves: the heads of commitments, liquidations and payment orders chained by
// the form, and below each head its details, variations, invoices and credit notes, withholdings,
// purchase orders, cost-centre splits and codes, plus the code tables and the data sets the prints
// fill. TDMVwGestSpese holds the lists of the form's view face: years, chapters carrying movements
// of each kind, the movements of a chapter or manager, residual commitments, managers and the
// classification links. Both hold queries only: every write is a stored call of the forms.

#include "core/data/DataFwd.h"
#include "movements/SideData.h"

#include <QObject>
#include <QString>

namespace corvan::expenditure {

// The head columns of each kind, as the view lists and the heads select them.
QString CommitmentHeadColumns();
QString LiquidationHeadColumns();
// `withCodes`: the stamp-duty charge code and the imputation type too.
QString PaymentOrderHeadColumns(bool withCodes);

class TDMGestSpese : public QObject, public movements::TExpenditureSideData
{
    Q_OBJECT
public:
    explicit TDMGestSpese(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMGestSpese() override;
    // The instance open now; null when the expenditure form is not.
    static TDMGestSpese* instance();

    void SetSession(TCVOraSession* session);
    // IMGINDEX (always 0) and LIQUIDATO (committed less still to liquidate).
    static void CfInsDettLiqCalcFields(TDataSet& dataSet);
    // A variation row under the column names of a detail row: DENOMINAZ its type, IDCREDDEB its
    // year, IMPEGNATO its amount.
    static void CFVarImpCalcFields(TDataSet& dataSet);

    // --- heads (their queries, the details and variations, with the movement dialogs' data)
    TDataSource *DSLiquidazioni = nullptr, *DSMandati = nullptr;
    // --- details and variations
    TDataSource *DSDettImp = nullptr, *DSVarImp = nullptr, *DSDettLiq = nullptr, *DSDettMan = nullptr, *DSVarMan = nullptr,
                *DSInsDettLiq = nullptr, *DSInsDettMan = nullptr;
    // --- invoices and credit notes
    TCVOraQuery *CFFattImp = nullptr, *CFFattLiq = nullptr, *CFFattMan = nullptr, *CfNoteImp = nullptr, *CfNoteLiq = nullptr,
                *CfNoteMan = nullptr, *CfGenFatFinLiq = nullptr;
    TDataSource *DSFattImp = nullptr, *DSFattLiq = nullptr, *DSFattMan = nullptr, *DSNoteImp = nullptr, *DSNoteLiq = nullptr,
                *DSNoteMan = nullptr;
    // --- withholdings and linked collection orders
    TCVOraQuery *CFDettRit = nullptr, *CFDettRitRev = nullptr, *CFDettRitMan = nullptr, *CFCollegaReversali = nullptr;
    TDataSource *DSDettRit = nullptr, *DSDettRitRev = nullptr, *DSDettRitMan = nullptr, *DSCollegaReversali = nullptr;
    // --- purchase orders, cost centres, codes
    TCVOraQuery *CMOrdini = nullptr, *CMDettOrd = nullptr, *CfDettFinPerCdC = nullptr, *CfDettFinPerCdCZorak = nullptr,
                *CfCodGestMand = nullptr, *CFCodGestImp = nullptr, *CFMandSost = nullptr, *CFImpReimp = nullptr,
                *VWFRMECBECSIMP = nullptr, *CfAllegPag = nullptr, *CFCodVersamenti = nullptr, *CfCup = nullptr, *CfCig = nullptr,
                *CfClass = nullptr;
    TDataSource *DSOrdini = nullptr, *DSDettOrd = nullptr, *DSDettFinPerCdC = nullptr,
                *DSDettFinPerCdCZORAK = nullptr, *DSCodGestMand = nullptr, *DSCodGestImp = nullptr,
                *DSMandSost = nullptr, *DSImpReimp = nullptr, *DsVWFRMECBECSIMP = nullptr,
                *DsAllegPag = nullptr, *DSCodVersamenti = nullptr, *DsCup = nullptr, *DSCig = nullptr,
                *DSCfClass = nullptr;
    // --- generic and print data sets
    TCVOraQuery *Query = nullptr, *Qtestata = nullptr, *CfMandRidotta = nullptr, *CFMandDist = nullptr, *CFPrnMandati = nullptr,
                *VwPRNComunicaImpegni = nullptr;
    TCVOraTable *CFTestata = nullptr, *CFDettaglio = nullptr, *CFTotali = nullptr, *CFTotali2 = nullptr;
    TDataSource *DSQuery = nullptr, *DSQtestata = nullptr, *DSTestata = nullptr, *DSDettaglio = nullptr, *DSTotali = nullptr,
                *DSTotali2 = nullptr, *DsMandRidotta = nullptr, *DSMandDist = nullptr, *DSPrnMandati = nullptr,
                *DSVwPRNComunicaImpegni = nullptr;
};

class TDMVwGestSpese : public QObject {
    Q_OBJECT
public:
    TDMVwGestSpese(TCVOraSession* session, TDMGestSpese* data, QObject* parent = nullptr);
    ~TDMVwGestSpese() override;
    static TDMVwGestSpese* instance();

    void SetSession(TCVOraSession* session);

    // The years of the plan; master of the chapter lists.
    TCVOraQuery* CFEser = nullptr;
    TDataSource* DSEser = nullptr;
    // Chapters carrying commitments, liquidations, payment orders of the year.
    TCVOraQuery *CFImpPEG = nullptr, *CFLiqPEG = nullptr, *CFManPEG = nullptr;
    TDataSource *DSImpPEG = nullptr, *DSLiqPEG = nullptr, *DSManPEG = nullptr;
    // The movements of the chosen chapter (or manager), and the residual commitments.
    TCVOraQuery *CfImpegni = nullptr, *CfLiquidazioni = nullptr, *CfMandati = nullptr, *CfImpResidui = nullptr;
    TDataSource *DSImpegni = nullptr, *DSLiquidazioni = nullptr, *DSMandati = nullptr, *DsImpResidui = nullptr;
    TCVOraQuery *CFResponsabili = nullptr, *CFRespImp = nullptr;
    TDataSource *DSResponsabili = nullptr, *DsRespImp = nullptr;
    // Classification links of a commitment or payment order (the classification dialog adds the condition).
    TCVOraQuery *CFClassImp = nullptr, *CFSumClassImp = nullptr, *CFClassMand = nullptr, *CFSumClassMand = nullptr,
                *CfClassDispMand = nullptr;
    TDataSource *DSCfClassImp = nullptr, *DSCFClassMand = nullptr, *DsCfClassDispMand = nullptr;
};

} // namespace corvan::expenditure
