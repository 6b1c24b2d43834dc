#pragma once
// TDMCastelletto: the data module of the chapter overview. Queries only: the look-ups of the filters,
// the chapters and movements of the session's overview (their SQL set by the form from the view names
// the server gives back) with the sums of their footers, and the chain of the drill-down: details,
// liquidations, payment orders and collection orders with their details, and the invoices a detail
// finances.

#include "core/data/DataFwd.h"

#include <QObject>
#include <QString>

namespace corvan::expenditure {

class TDMCastelletto : public QObject {
    Q_OBJECT
public:
    explicit TDMCastelletto(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMCastelletto() override;

    TCVOraSession* Session() const { return m_session; }

    // --- look-ups of the filters
    TCVOraQuery *CFEser = nullptr, *CfAnagraficaCapitoli = nullptr, *CfTitoliE = nullptr, *CfTitoliS = nullptr, *CfCategorie = nullptr,
                *CfFunzioni = nullptr, *CfRisorse = nullptr, *CfServizi = nullptr, *CfInterventi = nullptr, *CfVociEcE = nullptr,
                *CfVociEcS = nullptr, *CfResponsabili = nullptr, *CfCentriResp = nullptr, *Titoli = nullptr, *Tipologie = nullptr,
                *Categorie = nullptr, *Missioni = nullptr, *Programmi = nullptr, *Macroaggreg = nullptr, *CfTipiAtto = nullptr;
    TDataSource *DSEser = nullptr, *DSAnagraficaCapitoli = nullptr, *DSTitoliE = nullptr, *DSTitoliS = nullptr, *DSCategorie = nullptr,
                *DSFunzioni = nullptr, *DSRisorse = nullptr, *DSServizi = nullptr, *DSInterventi = nullptr, *DSVociEcE = nullptr,
                *DSVociEcS = nullptr, *DSResponsabili = nullptr, *DSCentriResp = nullptr, *DSTitoli = nullptr, *DSTipologie = nullptr,
                *DSCategorie118 = nullptr, *DSMissioni = nullptr, *DSProgrammi = nullptr, *DSMacroaggreg = nullptr, *DSTipiAtto = nullptr;

    // --- chapters (SQL set to the session's chapter view)
    TCVOraQuery *CfCapSComp = nullptr, *CfCapSRes = nullptr, *CfCapEComp = nullptr, *CfCapERes = nullptr, *CfTotCap = nullptr;
    TDataSource *DSCapSComp = nullptr, *DSCapSRes = nullptr, *DsCapEComp = nullptr, *DsCapERes = nullptr;
    // the competence chapter's share on cost centres, following the chapter grid of its side
    TCVOraQuery *CFCDCCapS = nullptr, *CFCDCCapE = nullptr;
    TDataSource *DSCDCCapS = nullptr, *DSCDCCapE = nullptr;

    // --- movements (SQL set to the session's movements view, linked to their chapter)
    TCVOraQuery *CfImpComp = nullptr, *CfImpRes = nullptr, *CfAccComp = nullptr, *CfAccRes = nullptr, *CFTotAccImp = nullptr;
    TDataSource *DsImpComp = nullptr, *DsImpRes = nullptr, *DsAccComp = nullptr, *DsAccRes = nullptr;

    // --- drill-down
    TCVOraQuery *CFDettImp = nullptr, *CfTotDettImp = nullptr, *CfLiquidazioni = nullptr, *CfTotLiq = nullptr, *CFDettLiq = nullptr,
                *CfTotDettLiq = nullptr, *CfMandati = nullptr, *CFTotMand = nullptr, *CfDettMan = nullptr, *CfTotDettMan = nullptr,
                *CFDettAcc = nullptr, *CfTotDettAcc = nullptr, *CfReversali = nullptr, *CfTotRev = nullptr, *CFDettRev = nullptr,
                *CfTotDettRev = nullptr, *CFFatFin = nullptr;
    TDataSource *DSDettImp = nullptr, *DSLiquidazioni = nullptr, *DSDettLiq = nullptr, *DSMandati = nullptr, *DSDettMan = nullptr,
                *DSDettAcc = nullptr, *DSReversali = nullptr, *DSDettRev = nullptr, *DSFatFin = nullptr;

    // The chapter and movement data sets of a side ("S", "E") and kind (competence or residual).
    TCVOraQuery* Chapters(bool revenue, bool competence) const;
    TCVOraQuery* Movements(bool revenue, bool competence) const;
    TDataSource* ChapterSource(bool revenue, bool competence) const;
    TDataSource* MovementSource(bool revenue, bool competence) const;

    // Every data set closed.
    void CloseAll();

private:
    TCVOraSession* m_session = nullptr;
};

} // namespace corvan::expenditure
