#pragma once
// TDMVariazioni: every data set the variation forms read: the years, the four navigation trees of
// each kind, the headers, the rows by chapter, cost centre and programme, the look-ups of a detail
// row, the balance queries, the surplus applied on budget rows and the data of the prints. It
// writes nothing: the forms write through the stored functions of pkGestVarPeg and pkGestVarBil.
//
// A variation has no table here: its header is the distinct header columns of its chapter rows.
// The two kinds (PEG 11, budget 12) have twin data sets named with "PEG" and "Bil".
// Year-bound data sets take :ESER from the current row of CFEser.

#include <QObject>
#include <QString>

namespace corvan {
class TCVOraDataSet;
class TCVOraQuery;
class TCVOraTable;
class TDataSet;
class TDataSource;
}

namespace corvan::budget {

class TDMVariazioni : public QObject {
    Q_OBJECT
public:
    explicit TDMVariazioni(QObject* parent = nullptr);
    ~TDMVariazioni() override;

    // The newest instance alive (the variations form's or the prints'); null when none.
    static TDMVariazioni* instance();

    // "Entrata" for 'E', "Spesa" for 'S', empty otherwise: the APPARTENENZA of the headers and rows.
    static QString Appartenenza(const QString& app);

    // Narrows a kind's chapter rows to one variation (bound values), or lifts the narrowing.
    void FiltraRighe(bool budget, const QString& year, const QString& number);
    void TutteLeRighe(bool budget);
    // The cost-centre or programme rows of the whole variation (true), or of the current chapter row.
    void DettagliDellaVariazione(TCVOraDataSet* details, bool budget, bool wholeVariation, const QString& year, const QString& number);

    // 1. years
    TCVOraQuery* CFEser = nullptr;
    TDataSource* DSEser = nullptr;

    // 2. navigation trees (year-bound)
    TCVOraTable *CFCentriRespPEG = nullptr, *CFRespPEG = nullptr, *CFCapitoliPEG = nullptr, *CfAttiPEG = nullptr;
    TCVOraTable *CFCentriRespBil = nullptr, *CFRespBil = nullptr, *CFCapitoliPEGBil = nullptr, *CfAttiBil = nullptr;
    TDataSource *DSCentriRespPEG = nullptr, *DSRespPEG = nullptr, *DSCapitoliPEG = nullptr, *DSAttiPEG = nullptr;
    TDataSource *DSCentriRespBil = nullptr, *DSRespBil = nullptr, *DSCapitoliPEGBil = nullptr, *DSAttiBil = nullptr;

    // 3. headers (year-bound)
    TCVOraQuery *CFVarPeg = nullptr, *CfVarBil = nullptr;
    TDataSource *DSVarPeg = nullptr, *DSVarBil = nullptr;

    // 4. chapter rows (narrowed by FiltraRighe)
    TCVOraQuery *CFVarPEGCap = nullptr, *CFVarBilCap = nullptr;
    TDataSource *DSVarPEGCap = nullptr, *DSVarBilCap = nullptr;

    // 5. cost-centre and programme rows of the current chapter row
    TCVOraQuery *CFCdcVarPeg = nullptr, *CFPrgVarPeg = nullptr, *CFCdCVarBIL = nullptr, *CFPrgVarBIL = nullptr;
    TDataSource *DSCdcVarPeg = nullptr, *DSPrgVarPeg = nullptr, *DSCdCVarBIL = nullptr, *DSPrgVarBIL = nullptr;

    // 6. look-ups of a detail row
    TCVOraQuery* CfCapitoliPegDes = nullptr; // its text is set by the form on each year (session view)
    TCVOraQuery *CfVociEc = nullptr, *CfPEGCdc = nullptr, *CfPEGPrg = nullptr, *CfProgrammi = nullptr, *CfProgetti = nullptr,
                *CFUeb = nullptr;
    TDataSource *DSCapitoliPEGDes = nullptr, *DSVociEc = nullptr, *DSPEGCdc = nullptr, *DSPEGPrg = nullptr, *DSProgrammi = nullptr,
                *DSProgetti = nullptr, *DSUeb = nullptr;
    // The design text of CfCapitoliPegDes ("" until a year set one) and of CFUeb.
    QString CapitoliPegDesSql, UebSql;

    // 7. balance queries
    TCVOraQuery *CFVarPEGQuadrTot = nullptr, *CFVarPEGQuadrCAP = nullptr, *CFVarPEGQuadrCdC = nullptr, *CFVarPEGQuadrPrg = nullptr;
    TCVOraQuery *CFVarBILQuadrTot = nullptr, *CFVarBILQuadrCAP = nullptr, *CFVarBILQuadrCdC = nullptr, *CFVarBILQuadrPrg = nullptr;
    TDataSource *DSVarPEGQuadrTot = nullptr, *DSVarPEGQuadrCAP = nullptr, *DSVarPEGQuadrCdC = nullptr, *DSVarPEGQuadrPrg = nullptr;
    TDataSource *DSVarBILQuadrTot = nullptr, *DSVarBILQuadrCAP = nullptr, *DSVarBILQuadrCdC = nullptr, *DSVarBILQuadrPrg = nullptr;
    // budget totals of the current chapter row's variation: MAGG, MINN (and FPV on chapters)
    TCVOraQuery *TotVarBilCap = nullptr, *TotVarBilCdC = nullptr, *TotVarBilPrg = nullptr;
    TDataSource *DSTotVarBilCap = nullptr, *DSTotVarBilCdC = nullptr, *DSTotVarBilPrg = nullptr;

    // 8. surplus and deficit
    TCVOraQuery *CfAvanzoAppl = nullptr, *CfAvanzoCap = nullptr, *TotAppli = nullptr, *TotAppliVar = nullptr;
    TDataSource *DSAvanzoAppl = nullptr, *DSAvanzoCap = nullptr, *DSTotAppli = nullptr, *DSTotAppliVar = nullptr;

    // 9. prints
    TCVOraQuery* VistaStampaVariazioni = nullptr;
    TCVOraTable* VwPrnVarTotGen = nullptr;
    TCVOraQuery* CfEserStampa = nullptr;
    TDataSource *DSVistaStampaVariazioni = nullptr, *DSVwPrnVarTotGen = nullptr, *DSEserStampa = nullptr;

private:
    void buildTrees();
    void buildRows();
    void buildLookUps();
    void buildBalance();
    void buildSurplus();
};

} // namespace corvan::budget
