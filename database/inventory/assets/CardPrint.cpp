// The view of the card print of one movable asset: the descriptions of its type, coefficient, title,
// origin kind, state of repair, class and category, for the session that prints it.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::inventory {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

void DeclareCardPrint()
{
    // the five texts after the key are the other kinds' keys: this print is of movable assets only
    RegisterFunction(S("pkInventStampe"), S("fnVwPRNBeneMobile"),
        { In(S("IDBENEMOBILE"), ParamType::Integer), In(S("IDFABBRICATO")), In(S("IDTERRENO")), In(S("IDOPERAPUBBL")), In(S("IDRETEVIARIA")),
            In(S("RISERVATO")), SessionParam(), Out(S("NOMEVISTA")) },
        [](CallContext& c) {
            const std::optional<qint64> asset = c.integer(S("IDBENEMOBILE"));
            if (!asset || !c.sql().exists(S("SELECT 1 FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { *asset }))
                return c.fail(S("Il bene %1 non esiste più: aggiornare i dati").arg(c.text(S("IDBENEMOBILE"))));
            // the key is a number read by the call, never text from the user
            const QString select =
                S("SELECT b.IDBENEMOBILE, %1 AS DESTIPOBENE, %2 AS DESAMMCOEFF, %3 AS DESTITOLOPROPR, %4 AS DESPROVENIENZA, %5 AS DESCONSERVAZ, "
                  "%6 AS DESBMCLASSE, %7 AS DESBMCATEGORIA, a.PERCAMMCOEFF FROM PIBENIMOBILI b "
                  "LEFT JOIN PITIPIBENE t ON t.IDTIPOBENE = b.IDTIPOBENE LEFT JOIN PIAMMCOEFF a ON a.IDAMMCOEFF = b.IDAMMCOEFF "
                  "LEFT JOIN PITITOLIPROPR tp ON tp.IDTITOLOPROPR = b.IDTITOLOPROPR LEFT JOIN PIPROVENIENZE pv ON pv.IDPROVENIENZA = b.IDPROVENIENZA "
                  "LEFT JOIN PICONSERVAZ cs ON cs.IDCONSERVAZ = b.IDCONSERVAZ LEFT JOIN PIBMCLASSI cl ON cl.IDBMCLASSE = b.IDBMCLASSE "
                  "LEFT JOIN PIBMCATEGORIE cg ON cg.IDBMCATEGORIA = cl.IDBMCATEGORIA WHERE b.IDBENEMOBILE = %8")
                    .arg(MlJoinSql(S("DESTIPOBENE"), S("t")), MlJoinSql(S("DESAMMCOEFF"), S("a")), MlJoinSql(S("DESTITOLOPROPR"), S("tp")),
                        MlJoinSql(S("DESPROVENIENZA"), S("pv")), MlJoinSql(S("DESCONSERVAZ"), S("cs")), MlJoinSql(S("DESBMCLASSE"), S("cl")),
                        MlJoinSql(S("DESBMCATEGORIA"), S("cg")))
                    .arg(*asset);
            c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNBENEMOBILE"), select));
            return 1;
        });
}

} // namespace corvan::db::inventory
