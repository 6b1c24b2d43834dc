#pragma once
// TDMTabBase and TDMStampe: the data sets over the base tables of the budget. Neither has operations
// of its own; forms bind to their data sources, filter, order, open and close them. One instance of
// each at a time: a form that finds none creates it and holds a reference, a form opened from that one
// holds another, and the instance is freed when the last holder lets it go.

#include <QObject>
#include <QPointer>

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TCVStoredProc;
class TDataSource;
}

namespace corvan::budget {

// The body's session and the stored-call object the budget forms work on (set after log-in).
void SetBudgetConnection(TCVOraSession* session, TCVStoredProc* proc);
TCVOraSession* BudgetSession();
TCVStoredProc* BudgetProc();

class TDMTabBase : public QObject {
    Q_OBJECT
public:
    static TDMTabBase* Instance();
    static TDMTabBase* Acquire();
    static void Release();
    static int References();

    // traditional classification
    TCVOraQuery *CfTitoli, *CfCategorie, *CfRisorse, *CfServizi, *CfInterventi, *CfVociEcEntrate, *CfVociEcSpese,
        *CfCodGestE, *CfCodGestS, *CFDesVociEc;
    TDataSource *DSTitoli, *DsCategorie, *DsRisorse, *DsServizi, *DSInterventi, *DSCfVociEcEntrate, *DSCfVociEcSpese,
        *DSCodGestE, *DSCodGestS, *DSDesVociEc;
    // harmonised classification
    TCVOraQuery *Missioni, *Programmi, *Titoli, *Macroaggreg, *Tipologie, *Categorie, *Cofog, *UEB118;
    TDataSource *DSMissioni, *DSProgrammi, *DSTit118, *DSMacroaggreg, *DSTipologie, *DSCategorie118, *DSCofog, *DSUEB118;
    // organisation, accounts and other tables
    TCVOraQuery *CfCentriResp, *CfResponsabili, *CfRespToCDR, *CfCDRToResp, *CfCDR, *CfCentroCostoRicavo, *CFCDCTIPICDCc,
        *CfTipiConto, *CFMastriContabEc, *CfContiContabEc, *CFConti, *CfDestinazioni, *CfTipiDest, *CfClass, *CfAllegPag,
        *CFQuery;
    TDataSource *DSCentriResp, *DSResponsabili, *DSRespToCDR, *DSCDRToResp, *DSCDR, *DsCentroCostoRicavo, *DSCDCTIPICDCc,
        *DSTipiConto, *DSMastriContabEc, *DSContiContabEc, *DSConti, *DSDestinazioni, *DSTipiDest, *DSCfClass, *DsAllegPag,
        *DSCFQuery;

    ~TDMTabBase() override;

private:
    explicit TDMTabBase(QObject* parent = nullptr);
};

class TDMStampe : public QObject {
    Q_OBJECT
public:
    static TDMStampe* Instance();
    static TDMStampe* Acquire();
    static void Release();

    TCVOraQuery *TblStampaCatFunz, *TblStampaRisorse, *TblStampaServizi, *TblStampaInterventi, *CfCodGest;
    TCVOraQuery *CfTitoli, *CfCategorie, *CfRisorse, *CfServizi, *CfInterventi;
    TCVOraQuery *TblStampaCentriResp, *TblStampaCentriCostoRicavo, *TempQuery, *ViewStampa, *Lkp;
    TDataSource *DSStampaCatFunz, *DSStampaRisorse, *DSStampaServizi, *DSStampaInterventi, *DSCodGest;
    TDataSource *DSTitoli, *DsCategorie, *DsRisorse, *DsServizi, *DSInterventi;
    TDataSource *DSStampaCentrResp, *DSStampaCentriCostoRicavo, *DSTempQuery, *DSViewStampa;

    ~TDMStampe() override;

private:
    explicit TDMStampe(QObject* parent = nullptr);
};

} // namespace corvan::budget
