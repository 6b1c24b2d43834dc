#pragma once
// TDMPEG: the data sets of the management plan of one year: the chapter record and what hangs on a
// chapter, the register and budget units it refers to, its harmonised classification and financial
// plan, and the look-ups of the forecast prints. No operations of its own: forms give the chapter
// data sets their text per year (the session's views), filter, open and close them. Created and freed
// by the open procedure of each form that needs it; dialogs use their opener's instance.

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

    // the chapters of the year (text set by the chapters form on each change of year)
    TCVOraQuery* CfCapitoliPegLkp;
    TCVOraTable* CfCapitoliPEG;
    TDataSource *DsCapitoliPegLkp, *DsCapitoliPEG;

    // register, budget units, items and codes
    TCVOraQuery *CfAnagraficaCapitoli, *CfAnagraficaCapE, *CfAnagraficaCapS, *CfAnagraficaUEB, *CFUeb, *CfCodGestE, *CfCodGestS;
    TCVOraTable *CfVociEcEntrate, *CfVociEcSpese, *CfDestinazioni;
    TDataSource *DSAnagraficaCapitoli, *DSAnagraficaCapE, *DSAnagraficaCapS, *DsAnagraficaUEB, *DSUeb, *DSVociEcEntrate,
        *DSVociEcSpese, *DSCodGestE, *DSCodGestS, *DsDestinazioni;

    // what hangs on one chapter
    TCVOraTable *CfPEGCdc, *CfDestUsoTmp;
    TCVOraQuery *CfPEGPrg, *VwFrmCfDestUsoTmp, *VwFrmCfDestUsoTmpE, *CFProgrammi, *CfProgetti, *CFClassCAP, *CFSumClassCAP, *CfClass,
        *CfimpCapitoli, *CfAccCapitoli, *CfManCapitoli, *CfRevCapitoli;
    TDataSource *DSPEGCdc, *DSPEGPrg, *DSDestUsoTmp, *DsVwDestUsoTmp, *DsVwDestUsoTmpE, *DSProgrammi, *DsProgetti, *DSCFClassCAP,
        *DSCfClass, *DSImpCapitoli, *DSAccCapitoli, *DSManCapitoli, *DSRevCapitoli;

    // harmonised classification and financial plan
    TCVOraQuery *TitoliSAmmessi, *Macroaggreg, *UEB118PianoFinSLiv3, *UEB118PianoFinSLiv4, *UEB118PianoFinSLiv5,
        *UEB118PianoFinELiv4, *UEB118PianoFinELiv5;
    TDataSource *DSTit118Ammessi, *DSMacroaggreg, *DSUEB118PianoFinSLiv3, *DSUEB118PianoFinSLiv4, *DSUEB118PianoFinSLiv5,
        *DSUEB118PianoFinELiv4, *DSUEB118PianoFinELiv5;

    // years with a plan and the look-ups of the forecast prints
    TCVOraTable* CfEserPeg;
    TCVOraQuery *CfTitoli, *CfInterventi, *CfMastro, *CfConto;
    TDataSource *DSEserPeg, *DSTitoli, *DSInterventi, *DSMastro, *DSConto;

    // the forecast of the coming year, as its preparation form shows it: the year-bound queries take
    // the year in :ESER; the multi-year pages are details of their years (EserFPV, EserFSC)
    TCVOraQuery *CfBilPrev, *CFPrnSpeseServRiep, *CFServizi, *CFPrnSpeseProgRiep, *CFProgrammiIta, *CFBilPrev118, *EserFPV,
        *CFBilPrev118FPV, *CFBilPrev118FDel, *CFBilPrev118FondiUE, *EserFSC, *CFBilPrev118FSC, *CFBilPrev118EqBil,
        *CFBilPrev118LimDeb, *CFBilPrev118RisAmmPres;
    TDataSource *DsBilPrev, *DSPrnSpeseServRiep, *DSServizi, *DSPrnSpeseProgRiep, *DSProgrammiIta, *DSBilPrev118, *DSEserFPV,
        *DSBilPrev118FPV, *DSBilPrev118FDel, *DSBilPrev118FondiUE, *DSEserFSC, *DSBilPrev118FSC, *DSBilPrev118EqBil,
        *DSBilPrev118LimDeb, *DSBilPrev118RisAmmPres;
};

} // namespace corvan::budget
