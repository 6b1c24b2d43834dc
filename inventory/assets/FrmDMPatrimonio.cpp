/*
 * Provides the look-ups and the two asset lists used for assigning and disposing of movable
 * assets. The constructor registers the instance, makes the look-ups, then builds one list limited
 * to assets with quantity left to assign and another without any such limit. Quantities are worked
 * out inside the SQL from disposals and open custodian rows, so they are as fresh as the last
 * opening of the query. The destructor closes the queries before taking the instance off the
 * register.
 */
#include "inventory/assets/FrmDMPatrimonio.h"

#include "core/data/CVOraQuery.h"
#include "inventory/common/InventorySql.h"

namespace corvan::inventory {

using namespace sql;

TDMPatrimonio* TDMPatrimonio::instance() { return ModuleInstances<TDMPatrimonio>::Last(); }

TDMPatrimonio::TDMPatrimonio(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    ModuleInstances<TDMPatrimonio>::Add(this, "DMPatrimonio");
    const QString sep = Separator();
    const auto lookUp = [&](const char* name, const char* table, const char* key, const char* description, TDataSource** source,
                            const char* more = "") { return LookUp(this, session, name, table, key, description, source, more); };
    // FLRILEVCOMPIL is fetched in addition to key and description; the leading comma and the alias
    // t are needed because the text is pasted into the column list.
    PIRilevCompil = lookUp("PIRilevCompil", "PIRILEVCOMPIL", "IDRILEVCOMPIL", "DESRILEVCOMPIL", &DSRilevCompil, ", t.FLRILEVCOMPIL");
    PIMOTIVICESSAZ = lookUp("PIMOTIVICESSAZ", "PIMOTIVICESSAZ", "IDMOTIVOCESSAZ", "DESMOTIVOCESSAZ", &DSMOTIVICESSAZ);
    PITipiManut = lookUp("PITipiManut", "PITIPIMANUT", "IDTIPOMANUT", "DESTIPOMANUT", &DSTipiManut);
    PITipiVar = lookUp("PITipiVar", "PITIPIVARIAZ", "IDTIPOVARIAZ", "DESTIPOVARIAZ", &DSTipiVar);
    // in the inventory and not all held yet by open custodians and sub-custodians
    const QString disposed = L("(SELECT COALESCE(SUM(COALESCE(c.QUANTITA, 0)), 0) FROM PIBENIMOBCESSAZ c WHERE c.IDBENEMOBILE = b.IDBENEMOBILE)");
    // A template for one kind of custodian: arg returns a new string, so the same text serves for
    // N and for S. A null DTAFINE marks a custody still running.
    const QString held = L("(SELECT COALESCE(SUM(k.QUANTITA), 0) FROM PICONSEGNATARI k WHERE k.IDBENEMOBILE = b.IDBENEMOBILE AND "
                           "k.FLSUBCONSEGN = '%1' AND k.DTAFINE IS NULL)");
    // The outer SELECT is there because a WHERE cannot use aliases of its own level. An asset
    // passes if its quantity exceeds the smaller of the two held amounts. With 10 less 2 disposed,
    // 8 held by custodians and 5 by sub-custodians, 8 > 5 keeps it, with QTADISPCONS 0 and
    // QTADISPSUB 3; with 8 held by both it drops out.
    PIBeniMobili = Make(this, session, "PIBeniMobili",
        L("SELECT * FROM (SELECT b.IDBENEMOBILE AS ID, b.IDBENEMOBILE, b.PROGRINVENT, b.MATRICOLA, b.IDTIPOBENE, ") + Joined("t", "DESTIPOBENE") +
            L(", ") + Joined("b", "DESBENEMOBILE") + L(", b.IDBMCLASSE, cl.CODBMCLASSE, ") + Joined("cl", "DESBMCLASSE") +
            L(", cl.IDBMCATEGORIA, ") + Joined("cg", "DESBMCATEGORIA") + L(", COALESCE(b.QUANTITA, 0) - ") + disposed +
            L(" AS QUANTITA, b.IMPUNITA, COALESCE(b.IMPTOTALE, 0) AS IMPTOTALE, COALESCE(b.QUANTITA, 0) - ") + held.arg(L("N")) + L(" - ") +
            disposed + L(" AS QTADISPCONS, COALESCE(b.QUANTITA, 0) - ") + held.arg(L("S")) + L(" - ") + disposed +
            L(" AS QTADISPSUB, ") + held.arg(L("N")) + L(" AS HELDCONS, ") + held.arg(L("S")) +
            L(" AS HELDSUB FROM PIBENIMOBILI b LEFT JOIN PITIPIBENE t ON t.IDTIPOBENE = b.IDTIPOBENE LEFT JOIN PIBMCLASSI cl ON "
              "cl.IDBMCLASSE = b.IDBMCLASSE LEFT JOIN PIBMCATEGORIE cg ON cg.IDBMCATEGORIA = cl.IDBMCATEGORIA") +
            sep + L(" WHERE b.CODSTATO = 'I') a WHERE a.QUANTITA > CASE WHEN a.HELDCONS < a.HELDSUB THEN a.HELDCONS ELSE a.HELDSUB END"),
        &DSBeniMobili, { L("DESTIPOBENE"), L("DESBENEMOBILE"), L("DESBMCLASSE"), L("DESBMCATEGORIA") }, "IDBENEMOBILE");
    PIBeniMobili->addCalcField(L("SELECTED"), FieldType::Flag, 1);
    // QUANTITA is the stored figure here, whereas in PIBeniMobili it is already reduced by
    // disposals of either kind. CODSTATO is selected but not tested, so assets in any state appear
    // unless a filter is added.
    PIBeniMobCess = Make(this, session, "PIBeniMobCess",
        L("SELECT b.IDBENEMOBILE AS ID, b.IDBENEMOBILE, b.PROGRINVENT, b.MATRICOLA, b.CODSTATO, b.IDBMCLASSE, b.QUANTITA, b.IMPUNITA, "
          "b.IMPTOTALE, b.IMPTOTATTUALE, b.TMSLOCK, ") +
            Joined("b", "DESBENEMOBILE") + L(", ") + Joined("cg", "DESBMCATEGORIA") + L(", ") + Joined("cl", "DESBMCLASSE") +
            L(" FROM PIBENIMOBILI b LEFT JOIN PIBMCLASSI cl ON cl.IDBMCLASSE = b.IDBMCLASSE LEFT JOIN PIBMCATEGORIE cg ON "
              "cg.IDBMCATEGORIA = cl.IDBMCATEGORIA") +
            sep,
        &DSBeniMobCess, { L("DESBENEMOBILE"), L("DESBMCATEGORIA"), L("DESBMCLASSE") }, "IDBENEMOBILE");
    PIBeniMobCess->addCalcField(L("SELECTED"), FieldType::Flag, 1);
}

TDMPatrimonio::~TDMPatrimonio()
{
    for (TCVOraQuery* d : findChildren<TCVOraQuery*>())
        d->close();
    ModuleInstances<TDMPatrimonio>::Remove(this);
}

} // namespace corvan::inventory
