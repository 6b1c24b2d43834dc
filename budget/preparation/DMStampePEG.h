#pragma once
// TDMStampePEG: the read-only data sets over the print views of the budget statements (annual,
// multi-year, harmonised). The print forms create it, point their report pipelines at its data
// sources, set server-side filters, client filters and master links at run time, and open and close
// its data sets around each print. Nothing is written through it.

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

class TDMStampePEG : public QObject {
    Q_OBJECT
public:
    explicit TDMStampePEG(QObject* parent = nullptr);
    ~TDMStampePEG() override;

    // The newest instance alive; null when none.
    static TDMStampePEG* instance();

    // Sets the calculated currency field ZERO of the record to 0 (layouts print a zero column);
    // nothing on data sets without it.
    static void TblAvDisavCalcFields(TDataSet& ds);

    // Closes every data set and takes away the filters, client filters and master links a print set.
    void ChiudiTutto();

    // 1. annual budget, traditional layout
    TCVOraTable *TblStampaBilancioE = nullptr, *TblDettaglioTitE = nullptr, *TblDettaglioCatE = nullptr;
    TCVOraTable *TblStampaBilancioS = nullptr, *TblDettaglioTitS = nullptr, *TblDettaglioServizi = nullptr;
    TDataSource *DSStampaBilancioE = nullptr, *DSStampaDettaglioTitE = nullptr, *DSStampaDettaglioCatE = nullptr;
    TDataSource *DSStampaBilancioS = nullptr, *DSStampaDettaglioTitS = nullptr, *DSStampaDettaglioServizi = nullptr;

    // 2. the customer layout variant (totals derived from the UEB: title, then category)
    TCVOraTable *TblStampaBilancioEPelno = nullptr, *TblStampaBilancioSPelno = nullptr;
    TCVOraQuery *TblDettaglioTitEPelno = nullptr, *TblDettaglioCatEPelno = nullptr;
    TCVOraQuery *TblDettaglioTitSPelno = nullptr, *TblDettaglioCatSPelno = nullptr;
    TDataSource *DSStampaBilancioEPelno = nullptr, *DSStampaDettaglioTitEPelno = nullptr, *DSStampaDettaglioCatEPelno = nullptr;
    TDataSource *DSStampaBilancioSPelno = nullptr, *DSStampaDettaglioTitSPelno = nullptr, *DSStampaDettaglioCatSPelno = nullptr;

    // 3. the other annual statements
    TCVOraQuery *TblRiepGenSpese = nullptr, *TblRisDiff = nullptr;
    TCVOraTable *TblDelReg = nullptr, *TblDettTitDelReg = nullptr, *TblFondiCom = nullptr, *TblDettTitFondiCom = nullptr;
    TDataSource *DSStampaRiepGenSpese = nullptr, *DSStampaRisDiff = nullptr, *DSStampaFunDelReg = nullptr, *DSDettTitDelReg = nullptr,
                *DSStampaFondiCom = nullptr, *DSDettTitFondiCom = nullptr;

    // 4. administration surplus and deficit
    TCVOraQuery *TblAvDisav = nullptr, *TblTotAvDis = nullptr;
    TDataSource *DSStampaAvDisav = nullptr, *DSTotAvDis = nullptr;

    // 5. multi-year summaries; the last four get their source from the multi-year print
    TCVOraQuery *TblStampaServizi = nullptr, *TblStampaInterventi = nullptr;
    TCVOraQuery *TblTotTitoloPerServ = nullptr, *TblTotServizio = nullptr, *TblTotTitoloPerInt = nullptr, *TblTotInterventi = nullptr;
    TCVOraTable *TblTotBilPlurS = nullptr, *TblTotRiepPrg = nullptr;
    TCVOraQuery *TblTotaliPlurS = nullptr, *TotaliRiepPrg = nullptr;
    TDataSource *DSStampaServizi = nullptr, *DSStampaInterventi = nullptr, *DSTotTitoloPerServ = nullptr, *DSTotServizio = nullptr,
                *DSTotTitoloPerInt = nullptr, *DSTotInterventi = nullptr, *DSTotBilPlurS = nullptr, *DSTotaliPlurS = nullptr,
                *DSTotRiepPrg = nullptr, *DSTotaliRiepPrg = nullptr;

    // 6. harmonised budget
    TCVOraTable *VWCFBilPre118E = nullptr, *VWCFBilPre118EAssest = nullptr;
    TCVOraTable *VWCFBilPreS118 = nullptr, *VWCFBilPreS118Assest = nullptr, *VWCFBilPreSFDel118 = nullptr, *VWCFBilPreSFondiUE118 = nullptr;
    // annex 7: the view (base, "P1", "P2") is chosen by the print
    TCVOraTable *VWCFBilPre118Alleg7B1 = nullptr, *VWCFBilPre118Alleg7B2 = nullptr, *VWCFBilPre118Alleg7B4 = nullptr,
                *VWCFBilPre118Alleg7B7 = nullptr;
    TCVOraTable* VWBilPFinLiv4 = nullptr;
    TCVOraQuery *VWCFBilPreERiep118 = nullptr, *VWCFBilPreRiepTS118 = nullptr, *VWCFBilPreRiepMS118 = nullptr, *VW118QGenRias = nullptr,
                *VWCFBilPre118EPerCat = nullptr, *VWFPV = nullptr, *VWCFBilPlurRiepMAC118 = nullptr, *VWCFBilPre118EqBil = nullptr,
                *VWCFBilPre118LimDeb = nullptr, *VWCFBilPre118RisAmmPres = nullptr, *VWCFBilPre118FSC = nullptr;
    TCVOraQuery *TblAvDisav118 = nullptr, *TotAvDis118 = nullptr;
    TCVOraQuery *FPlurSCor = nullptr, *FPlurSCC = nullptr, *FPlutTot = nullptr, *CFSaldiCassa = nullptr;
    TDataSource *DSCFBilPre118E = nullptr, *DSCFBilPre118EAssest = nullptr, *DSCFBillPreS118 = nullptr, *DSCFBillPreS118Assest = nullptr,
                *DSCFBillPreSFDel118 = nullptr, *DSCFBillPreSFondiUE118 = nullptr;
    TDataSource *DSCFBilPre118Alleg7B1 = nullptr, *DSCFBilPre118Alleg7B2 = nullptr, *DSCFBilPre118Alleg7B4 = nullptr,
                *DSCFBilPre118Alleg7B7 = nullptr, *DSBilPFinLiv4 = nullptr;
    TDataSource *DSCFBilPreERiep118 = nullptr, *DSCFBilPreRiepTS118 = nullptr, *DSCFBilPreRiepMS118 = nullptr, *DS118QGenRias = nullptr,
                *DS118EPerCat = nullptr, *DSFPV = nullptr, *DSCFBilPlurRiepMAC118 = nullptr, *DSCFBilPre118EqBil = nullptr,
                *DSCFBilPre118LimDeb = nullptr, *DSCFBilPre118RisAmmPres = nullptr, *DSBilPre118FSC = nullptr;
    TDataSource *DSAvDisav118 = nullptr, *DSTotAvDis118 = nullptr, *DSFPlurSCor = nullptr, *DSFPlurSCC = nullptr, *DSFPlutTot = nullptr,
                *DSSaldiCassa = nullptr;

    // The three annex 7 views of a table by the multi-year year: the base view for the budget year,
    // "P1" for the first following year, "P2" for any other.
    static QString VistaAllegato7(const QString& baseView, const QString& year, const QString& multiYear);

private:
    void CreaGruppiAnnuali();
    void CreaGruppoPluriennale();
    void CreaGruppo118();
};

} // namespace corvan::budget
