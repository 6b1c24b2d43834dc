#pragma once
// TDMPEG: the data sets of the management plan of one year that the chapter's split pages and
// harmonised page read.

#include <QObject>

namespace corvan {
class TCVOraQuery;
class TCVOraTable;
class TDataSource;
}

namespace corvan::budget {

class TDMPEG : public QObject {
    Q_OBJECT
public:
    explicit TDMPEG(QObject* parent = nullptr);
    ~TDMPEG() override;

    TCVOraQuery* CfCapitoliPegLkp;
    TDataSource* DsCapitoliPegLkp;
    TCVOraTable* CfDestinazioni;
    TDataSource* DsDestinazioni;
    TCVOraTable *CfPEGCdc, *CfDestUsoTmp;
    TCVOraQuery *CfPEGPrg, *VwFrmCfDestUsoTmp, *VwFrmCfDestUsoTmpE, *CFProgrammi, *CfProgetti;
    TDataSource *DSPEGCdc, *DSPEGPrg, *DSDestUsoTmp, *DsVwDestUsoTmp, *DsVwDestUsoTmpE, *DSProgrammi, *DsProgetti;
    TCVOraQuery *TitoliSAmmessi, *Macroaggreg, *UEB118PianoFinSLiv3, *UEB118PianoFinSLiv4, *UEB118PianoFinSLiv5,
        *UEB118PianoFinELiv4, *UEB118PianoFinELiv5;
    TDataSource *DSTit118Ammessi, *DSMacroaggreg, *DSUEB118PianoFinSLiv3, *DSUEB118PianoFinSLiv4, *DSUEB118PianoFinSLiv5,
        *DSUEB118PianoFinELiv4, *DSUEB118PianoFinELiv5;
};

} // namespace corvan::budget
