// The look-ups a demo body starts with: a category with two classes, asset types, titles, conservation
// states, origins, disposal reasons and report kinds.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/Entity.h"

namespace corvan::db::inventory {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
QString Both(const char* it, const char* de) { return S(it) + QChar(0x2021) + S(de); }
} // namespace

void DeclareDemo(Module& m)
{
    m.demo([](DemoContext& d) {
        d.insert(S("PIBMCATEGORIE"), { { S("IDBMCATEGORIA"), 1 }, { S("DESBMCATEGORIA"), Both("Mobili e arredi", "Möbel") } });
        d.insert(S("PIBMCLASSI"), { { S("IDBMCLASSE"), 1 }, { S("IDBMCATEGORIA"), 1 }, { S("CODBMCLASSE"), S("ARR") },
                                      { S("DESBMCLASSE"), Both("Arredi per ufficio", "Büromöbel") } });
        d.insert(S("PIBMCLASSI"), { { S("IDBMCLASSE"), 2 }, { S("IDBMCATEGORIA"), 1 }, { S("CODBMCLASSE"), S("INF") },
                                      { S("DESBMCLASSE"), Both("Macchine d'ufficio", "Büromaschinen") } });
        d.insert(S("PITIPIBENE"), { { S("IDTIPOBENE"), 1 }, { S("GRUPPOTIPOBENE"), S("BM") }, { S("DESTIPOBENE"), Both("Beni mobili", "Bewegliche Güter") } });
        d.insert(S("PITITOLIPROPR"), { { S("IDTITOLOPROPR"), 1 }, { S("DESTITOLOPROPR"), Both("Proprietà", "Eigentum") } });
        d.insert(S("PICONSERVAZ"), { { S("IDCONSERVAZ"), 1 }, { S("DESCONSERVAZ"), Both("Buono", "Gut") } });
        d.insert(S("PIPROVENIENZE"), { { S("IDPROVENIENZA"), 1 }, { S("FLACQUCOSTR"), S("A") }, { S("DESPROVENIENZA"), Both("Acquisto", "Kauf") } });
        d.insert(S("PIMOTIVICESSAZ"), { { S("IDMOTIVOCESSAZ"), 1 }, { S("DESMOTIVOCESSAZ"), Both("Vendita", "Verkauf") } });
        d.insert(S("PIMOTIVICESSAZ"), { { S("IDMOTIVOCESSAZ"), 2 }, { S("DESMOTIVOCESSAZ"), Both("Fuori uso", "Unbrauchbar") } });
        d.insert(S("PITIPIVERBALE"), { { S("IDTIPOVERBALE"), 1 }, { S("DESTIPOVERBALE"), Both("Consegna", "Übergabe") } });
    });
}

} // namespace corvan::db::inventory
