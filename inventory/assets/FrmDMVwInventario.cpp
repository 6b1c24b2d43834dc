/*
 * Builds the queries that lead through the register from category to class, along with its asset
 * list and the custodians. Categories and classes are narrowed to those that have assets, and the
 * class query follows the current category through a master link. The asset list takes its text
 * from the static ListSql(), so other code can extend the same SELECT. The destructor closes the
 * queries before the module leaves the register of instances.
 */
#include "inventory/assets/FrmDMVwInventario.h"

#include "core/data/CVOraQuery.h"
#include "inventory/common/InventorySql.h"

namespace corvan::inventory {

using namespace sql;

TDMVwInventario* TDMVwInventario::instance() { return ModuleInstances<TDMVwInventario>::Last(); }

// The text stops after the joins, with no WHERE or ORDER BY, so a caller can append its own. Both
// joins are inner: an asset without a class, or whose class has no category, is not listed.
QString TDMVwInventario::ListSql()
{
    return L("SELECT b.IDBENEMOBILE AS ID, b.IDBENEMOBILE, b.PROGRINVENT, b.MATRICOLA, b.QUANTITA, b.IMPTOTALE, b.CODSTATO, b.IDBMCLASSE, "
             "cl.IDBMCATEGORIA, ") +
        Joined("b", "DESBENEMOBILE") + L(", ") + Joined("b", "NOTE") +
        L(", b.TMSLOCK FROM PIBENIMOBILI b JOIN PIBMCLASSI cl ON cl.IDBMCLASSE = b.IDBMCLASSE JOIN PIBMCATEGORIE cg ON "
          "cg.IDBMCATEGORIA = cl.IDBMCATEGORIA") +
        Separator();
}

TDMVwInventario::TDMVwInventario(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    ModuleInstances<TDMVwInventario>::Add(this, "DMVwInventario");
    const QString sep = Separator();
    // the categories and classes that some asset uses: one probe of the asset's class index each
    PICategorie = Make(this, session, "PICategorie",
        L("SELECT c.IDBMCATEGORIA AS ID, c.IDBMCATEGORIA, ") + Joined("c", "DESBMCATEGORIA") +
            L(" FROM PIBMCATEGORIE c") + sep +
            L(" WHERE EXISTS (SELECT 1 FROM PIBMCLASSI cl JOIN PIBENIMOBILI b ON b.IDBMCLASSE = cl.IDBMCLASSE WHERE cl.IDBMCATEGORIA = "
              "c.IDBMCATEGORIA) ORDER BY 3"),
        &DSCategorie, { L("DESBMCATEGORIA") }, "IDBMCATEGORIA");
    // ORDER BY 5 counts columns: ID, IDBMCLASSE, IDBMCATEGORIA and CODBMCLASSE come first, so a
    // column added before the description shifts the number.
    PIClassi = Make(this, session, "PIClassi",
        L("SELECT cl.IDBMCLASSE AS ID, cl.IDBMCLASSE, cl.IDBMCATEGORIA, cl.CODBMCLASSE, ") + Joined("cl", "DESBMCLASSE") +
            L(" FROM PIBMCLASSI cl") + sep +
            L(" WHERE cl.IDBMCATEGORIA = :IDBMCATEGORIA AND EXISTS (SELECT 1 FROM PIBENIMOBILI b WHERE b.IDBMCLASSE = cl.IDBMCLASSE) "
              "ORDER BY 5"),
        &DSClassi, { L("DESBMCLASSE") }, "IDBMCLASSE");
    // Supplies :IDBMCATEGORIA from the current category. DSCategorie must already be set, which is
    // why PICategorie is made first.
    PIClassi->setMasterSource(DSCategorie);
    PIBeniMobili = Make(this, session, "PIBeniMobili", ListSql(), &DSBeniMobili, { L("DESBENEMOBILE"), L("NOTE") }, "IDBENEMOBILE");
    PIBeniMobili->setColumnType(L("QUANTITA"), FieldType::Integer);
    PIBeniMobili->setColumnType(L("PROGRINVENT"), FieldType::Integer);
    PIConsegnatari = Make(this, session, "PIConsegnatari",
        L("SELECT c.IDCREDDEB AS ID, c.IDCREDDEB, c.DENOMINAZIONE FROM CFANAGRCREDDEB c WHERE c.FLCONSEGNAT = 'S' ORDER BY c.DENOMINAZIONE"),
        &DSConsegnatari, {}, "IDCREDDEB");
}

TDMVwInventario::~TDMVwInventario()
{
    for (TCVOraQuery* d : findChildren<TCVOraQuery*>())
        d->close();
    ModuleInstances<TDMVwInventario>::Remove(this);
}

} // namespace corvan::inventory
