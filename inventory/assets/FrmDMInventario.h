#pragma once
// TDMInventario: the queries of the movable assets and of every satellite of an asset card, with the
// shared look-ups of the inventory (classification, accounts, parties, places, invoices, acts, delivery
// reports). It computes, per asset, the current quantity, the residual value and the booked
// depreciation; per invoice its description.

#include "core/data/DataFwd.h"
#include "values/Amount.h"

#include <QObject>
#include <QString>

namespace corvan::inventory {

class TDMInventario : public QObject {
    Q_OBJECT
public:
    explicit TDMInventario(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMInventario() override;
    // The instance made last of those alive, null when none.
    static TDMInventario* instance();
    TCVOraSession* Session() const { return m_session; }

    // DESFATT of an invoice: "Fattura N° 7 del 15/03/2012 Importo : 1.234,56", with the German text
    // after the separator where the installation has more than one language.
    static QString DescrizioneFattura(const QString& number, const QString& isoDate, Amount amount, const QString& separator);
    // The revaluation of the current extraordinary maintenance: cost × percentage / 100, as text.
    QString CalcImportoRivalutazione() const;
    // The text of an asset state (P, I, F, A), empty for any other.
    static QString StateText(const QString& code);
    // The text of a disposal kind (A, F).
    static QString DisposalKindText(const QString& code);

    // The one query of the asset, without and with the descriptions of its classification.
    static QString AssetSql(bool allDisposals);

    void CloseAll();
    // The lists that hang on an asset card, each on the asset `key` and open; an empty key closes them.
    void ApriSatelliti(const QString& key);
    QString SatellitiDi() const { return m_satellitesOf; }

    TCVOraQuery *PIAllBeniMobili = nullptr, *PIBeniMobili = nullptr, *PIBeniMobProven = nullptr, *PIBeniMobCessaz = nullptr,
                *PIConsegnatari = nullptr, *PIConsegnVerb = nullptr, *PIVariazBeni = nullptr, *PIPianoAmmort = nullptr,
                *PIPianiAmmContr = nullptr, *PIContributi = nullptr, *PIManuStr = nullptr, *PIManutOrd = nullptr,
                *PIBMLocalizzaz = nullptr, *PIAssicuraz = nullptr, *PIDettManutOrd = nullptr;
    // the base table of locations and what a location is made of; the officials a custodian row names
    TCVOraQuery *PILocalizzazioni = nullptr, *PIStrade = nullptr, *PIEdifici = nullptr, *PILocali = nullptr, *PIFunzionari = nullptr;
    TDataSource *DSLocalizzazioni = nullptr, *DSStrade = nullptr, *DSEdifici = nullptr, *DSLocali = nullptr, *DSFunzionari = nullptr,
                *DSBMLocalizzaz = nullptr, *DSAssicuraz = nullptr;
    TCVOraQuery *PICategorie = nullptr, *PIClassi = nullptr, *PIBMSpecie = nullptr, *CfContiPatr = nullptr, *CFMastri = nullptr,
                *PITipiBene = nullptr, *PITitoliPropr = nullptr, *PIConservaz = nullptr, *PIProvenienze = nullptr,
                *CFCredDeb = nullptr, *CFAtti = nullptr, *CIFatture = nullptr, *CIFattureACQ = nullptr, *CIFattureVEN = nullptr,
                *PIVerbali = nullptr, *PITipiVerbale = nullptr, *CPCitta = nullptr, *CPNazioni = nullptr, *PIAMMCOEFF = nullptr,
                *PICentriCosto = nullptr;
    TDataSource *DSAllBeniMobili = nullptr, *DSBeniMobili = nullptr, *DSBeniMobProven = nullptr, *DSBeniMobCessaz = nullptr,
                *DSConsegnatari = nullptr, *DSConsegnVerb = nullptr, *DSVariazBeni = nullptr, *DSPianoAmmort = nullptr,
                *DSPianiAmmContr = nullptr, *DSContributi = nullptr, *DSManuStr = nullptr, *DSManutOrd = nullptr,
                *DSDettManutOrd = nullptr;
    TDataSource *DSCategorie = nullptr, *DSClassi = nullptr, *DSBMSpecie = nullptr, *DSContiPatr = nullptr, *DSMastri = nullptr,
                *DSTipiBene = nullptr, *DSTitoliPropr = nullptr, *DSConservaz = nullptr, *DSProvenienze = nullptr,
                *DSCredDeb = nullptr, *DSAtti = nullptr, *DSFatture = nullptr, *DSFattureACQ = nullptr, *DSFattureVEN = nullptr,
                *DSVerbali = nullptr, *DSTipiVerbale = nullptr, *DSCitta = nullptr, *DSNazioni = nullptr, *DSAMMCOEFF = nullptr,
                *DSCentriCosto = nullptr;

private:
    TCVOraSession* m_session;
    QString m_satellitesOf;
};

} // namespace corvan::inventory
