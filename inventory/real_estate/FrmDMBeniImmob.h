#pragma once
// TDMBeniImmob: the queries of the body's real estate, for each of the four kinds a plain list, a
// list of the assets that have a custodian and a full list with the worked-out values; the links of
// the current asset to the urban and land cadastre with the unit of their size, the accessories, a
// road's characteristics, the views of the search trees and the land qualities. It writes nothing.

#include <QObject>
#include <QString>
#include <array>
#include "core/data/DataFwd.h"

namespace corvan::inventory {

// The register's kinds: 0 buildings, 1 land, 2 road network, 3 public works.
enum class RealEstateKind { Buildings = 0, Land = 1, Roads = 2, PublicWorks = 3 };

struct RealEstateKindInfo {
    const char* table;
    const char* key;
    const char* description;
    const char* purchase;
    const char* stem;     // of the card's functions
    const char* package;  // of the card's functions
    const char* linkStem; // of the cadastre links' functions
    const char* linkPackage;
    int cardKind; // the asset kind of the card dialogs: 1, 2, 4, 5
};
const RealEstateKindInfo& KindInfo(RealEstateKind kind);

class TDMBeniImmob : public QObject {
    Q_OBJECT
public:
    explicit TDMBeniImmob(TCVOraSession* session, QObject* parent = nullptr);
    ~TDMBeniImmob() override;
    static TDMBeniImmob* instance();

    // The text of a cadastre size's unit: "Metri Quadri", "Metri Cubi", "Vani", else one blank.
    static QString DescrizioneUnita(const QString& unit);

    // The three lists of a kind: 0 plain, 1 by custodian or cost centre, 2 full.
    TCVOraQuery* Lista(RealEstateKind kind, int which) const;
    TDataSource* ListaDS(RealEstateKind kind, int which) const;
    TCVOraQuery* CatastoUrbano(RealEstateKind kind) const;
    TCVOraQuery* CatastoTerreni(RealEstateKind kind) const;
    TCVOraQuery* Accessori(RealEstateKind kind) const; // null for roads
    void CloseAll();

    TCVOraQuery *PIFabbricati = nullptr, *PIFabbrCdCCons = nullptr, *PIAllFabbr = nullptr, *PITerreni = nullptr, *PITerrCdCCons = nullptr,
                *PIAllTerr = nullptr, *PIReteViaria = nullptr, *PIReteCdCCons = nullptr, *PIAllRete = nullptr, *PIOperePubbl = nullptr,
                *PIOpereCdCCons = nullptr, *PIAllOpere = nullptr;
    TDataSource *DSFAbbricati = nullptr, *DSFabbrCdCCons = nullptr, *DSAllFabbr = nullptr, *DSTerreni = nullptr, *DSTerrCdCCons = nullptr,
                *DSAllTerr = nullptr, *DSReteViaria = nullptr, *DSReteCdCCons = nullptr, *DSAllRete = nullptr, *DSOperePubbl = nullptr,
                *DSOpereCdCCons = nullptr, *DSAllOpere = nullptr;
    TCVOraQuery *PICatastoUrbFab = nullptr, *PICatastoTerFab = nullptr, *PICatastoTerUrb = nullptr, *PICatastoTer = nullptr,
                *PICatastoReteUrb = nullptr, *PICatastoReteTer = nullptr, *PICatastoOpereUrb = nullptr, *PICatastoOpereTer = nullptr;
    TDataSource *DSCatastoUrbFab = nullptr, *DSCatastoTerFab = nullptr, *DSCatastoTerUrb = nullptr, *DSCatastoTer = nullptr,
                *DSCatastoReteUrb = nullptr, *DSCatastoReteTer = nullptr, *DSCatastoOpereUrb = nullptr, *DSCatastoOpereTer = nullptr;
    TCVOraQuery *PIAccServFab = nullptr, *PIAccServTer = nullptr, *PIAccServOpere = nullptr, *PIReteCaratTec = nullptr;
    TDataSource *DSAccServFab = nullptr, *DSAccServTer = nullptr, *DSAccServOpere = nullptr, *DSReteCaratTec = nullptr;
    // the card's rows of real estate only, each tied to the current asset by the register
    TCVOraQuery *PIConcessioni = nullptr, *PIVincoli = nullptr, *PIUtenze = nullptr, *PIAvanzLav = nullptr, *PITipiVincolo = nullptr,
                *PICarattTecn = nullptr;
    TDataSource *DSConcessioni = nullptr, *DSVincoli = nullptr, *DSUtenze = nullptr, *DSAvanzLav = nullptr, *DSTipiVincolo = nullptr,
                *DSCarattTecn = nullptr;
    TCVOraQuery *QSumCatastoUrbFab = nullptr, *QsumCatastoTer = nullptr;
    TCVOraQuery *PIViewLocalizzaz = nullptr, *PIViewCons = nullptr, *PIViewCdC = nullptr, *PICatQualTerreni = nullptr;
    TDataSource *DSViewLocalizzaz = nullptr, *DSViewCons = nullptr, *DSViewCdC = nullptr, *DSCatQualTerreni = nullptr;

private:
    TCVOraSession* m_session;
};

} // namespace corvan::inventory
