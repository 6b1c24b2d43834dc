// The lists of the wizard of the orders from withholdings. They read collection orders, so they are
// declared with the revenue side: a body without it has no such orders to offer.

#include "database/budget/structure/Figures.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"
#include "database/withholding/WithholdingDatabase.h"

#include <mutex>

namespace corvan::db {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

void DeclareWithholdingRevenueViews()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Module& m = DeclareModule(S("withholding_orders"), 1);
        DeclareWithholdingPrintViews();
        // A detail collecting a withholding of a payment order qualifies while it has something left to
        // pay over, no order was issued from it and its order is final and not annulled. CODSES: the
        // session that holds it in the wizard.
        m.view(S("VWFRMCFGENMANDDANREV"),
               S("SELECT r.ESER, d.IDREV, d.NUMDETTREV, r.NUMREV, r.DTAREV, ") + MlAs(S("OGGETTO"), S("r")) +
                   S(", d.IDCREDDEB, c.DENOMINAZIONE AS DESCREDDEB, d.IDTIPORIT, ") + MlAs(S("DESTIPORIT"), S("t")) + S(", ") +
                   movementsql::CollectionDetailAmount(S("d")) +
                   S(" AS IMPINI, r.IDCAPITOLO, s.CODSES, r.TMSLOCK FROM CFDETTREVERSALI d JOIN CFREVERSALI r ON r.IDREV = d.IDREV "
                     "LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = d.IDCREDDEB LEFT JOIN CFTIPIRITENUTE t ON t.IDTIPORIT = d.IDTIPORIT "
                     "LEFT JOIN CFGENMANDREVSEL s ON s.IDREV = d.IDREV AND s.NUMDETTREV = d.NUMDETTREV "
                     "WHERE d.IDMAND IS NOT NULL AND d.IDTIPORIT IS NOT NULL AND d.IDMANDDAREV IS NULL AND r.DTAANN IS NULL "
                     "AND r.CODSESGEN IS NULL AND r.NUMREV IS NOT NULL AND ") +
                   movementsql::CollectionDetailAmount(S("d")) + S(" > 0"));
        // The payment orders issued from such details; FLSELRIT "S" and CODSES on those of a session's
        // last generation.
        m.view(S("VWFRMCFMANDDAREVRIT"),
               S("SELECT o.IDMAND AS ID, o.IDMAND, o.NUMMAND, o.DTAMAND, o.ESER, ") + MlAs(S("OGGETTO"), S("o")) +
                   S(", o.IMPINI, (SELECT MIN(x.IDCREDDEB) FROM CFDETTMANDATI x WHERE x.IDMAND = o.IDMAND) AS IDCREDDEB, "
                     "(SELECT MIN(a.DENOMINAZIONE) FROM CFDETTMANDATI x JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = x.IDCREDDEB "
                     "WHERE x.IDMAND = o.IDMAND) AS DENOMINAZ, ") +
                   movementsql::ManagementCodeColumns(S("o"), false, S("CODGESTMAND"), S("DESGESTMAND")) +
                   S(", o.IDCAPITOLO, CASE WHEN g.IDMAND IS NULL THEN 'N' ELSE 'S' END AS FLSELRIT, g.CODSES FROM CFMANDATI o") +
                   movementsql::ManagementCodeJoins(S("o")) + S(" LEFT JOIN CFMANDDAREVGEN g ON g.IDMAND = o.IDMAND "
                                                                "WHERE EXISTS (SELECT 1 FROM CFDETTREVERSALI y WHERE y.IDMANDDAREV = o.IDMAND)"));
    });
}

} // namespace corvan::db
