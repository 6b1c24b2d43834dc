/*
 * Builds look-ups of the values found in property deeds, plus the list of the deeds themselves.
 * Each look-up joins its table to the deeds, so a value that no deed uses does not appear. The
 * destructor closes the queries it finds among the module's children.
 */
#include "inventory/assets/FrmDMVwpatrimonio.h"

#include "core/data/CVOraQuery.h"
#include "inventory/common/InventorySql.h"

namespace corvan::inventory {

using namespace sql;

TDMVwPatrimonio::TDMVwPatrimonio(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMVwPatrimonio"));
    const QString sep = Separator();
    // The join yields a row per deed and DISTINCT folds them, so a type used by three deeds
    // appears once. ORDER BY 3 is the description, after ID and IDTIPOTRANS.
    PITipiTansAtti = Make(this, session, "PITipiTansAtti",
        L("SELECT DISTINCT t.IDTIPOTRANS AS ID, t.IDTIPOTRANS, ") + Joined("t", "DESTIPOTRANS") +
            L(" FROM PITIPITRANS t JOIN PIATTIPROPR a ON a.IDTIPOTRANS = t.IDTIPOTRANS") + sep + L(" ORDER BY 3"),
        &DSTipiTansAtti, { L("DESTIPOTRANS") }, "IDTIPOTRANS");
    PITipiAttoAtti = Make(this, session, "PITipiAttoAtti",
        L("SELECT DISTINCT t.IDTIPOATTOPR AS ID, t.IDTIPOATTOPR, ") + Joined("t", "DESTIPOATTOPR") +
            L(" FROM PITIPIATTOPR t JOIN PIATTIPROPR a ON a.IDTIPOATTOPR = t.IDTIPOATTOPR") + sep + L(" ORDER BY 3"),
        &DSTipiAttoAtti, { L("DESTIPOATTOPR") }, "IDTIPOATTOPR");
    PIAttoriAtto = Make(this, session, "PIAttoriAtto",
        L("SELECT DISTINCT c.IDCREDDEB AS ID, c.IDCREDDEB, c.DENOMINAZIONE FROM PIATTORIATTOPR p JOIN PIATTIPROPR a ON a.IDATTOPROPR = "
          "p.IDATTOPROPR JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = p.IDCREDDEB ORDER BY c.DENOMINAZIONE"),
        &DSAttoriAtto, {}, "IDCREDDEB");
    // The inner join brings in the type's description and leaves out a deed that has no type.
    PIAttiPr = Make(this, session, "PIAttiPr",
        L("SELECT a.IDATTOPROPR AS ID, a.*, ") + Joined("t", "DESTIPOATTOPR") +
            L(" FROM PIATTIPROPR a JOIN PITIPIATTOPR t ON t.IDTIPOATTOPR = a.IDTIPOATTOPR") + sep + L(" ORDER BY a.NUMATTOPROPR, a.DTAATTOPROPR"),
        &DSAttiPr, { L("DESTIPOATTOPR") }, "IDATTOPROPR");
}

TDMVwPatrimonio::~TDMVwPatrimonio()
{
    for (TCVOraQuery* d : findChildren<TCVOraQuery*>())
        d->close();
}

} // namespace corvan::inventory
