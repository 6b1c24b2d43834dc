// The views of the card print of one real-estate asset, for the session that prints it: the
// descriptions its codes stand for and, but for roads, the accessories it has.

#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::realestate {

namespace {

// Registers one function for each real-estate kind listed in kViews, which builds the session
// views for printing that asset's card. DeclareCardPrints walks the table; a registered function,
// when called, reads the key, checks that the asset exists, has CardSelect and, where the row
// allows it, AccessoriesSelect write the SQL, and returns the names that createSessionView gives
// back. A new kind needs a new row, and its table must have the columns CardSelect names.
QString S(const char* s) { return QString::fromUtf8(s); }

struct CardView {
    const char* function;
    const char* table;
    const char* key;
    const char* view;
    bool accessories;
};

const CardView kViews[] = {
    { "fnVwPRNFabbricato", "PIFABBRICATI", "IDFABBRICATO", "VWPRNFABBRICATO", true },
    { "fnVwPRNTerreno", "PITERRENI", "IDTERRENO", "VWPRNTERRENO", true },
    { "fnVwPRNReteViaria", "PIRETEVIARIA", "IDRETEVIARIA", "VWPRNRETEVIARIA", false },
    { "fnVwPRNOperaPubbl", "PIOPEREPUBBL", "IDOPERAPUBBL", "VWPRNOPERAPUBBL", true },
};

QString CardSelect(const CardView& v, qint64 key)
{
    // Land is told by its table name and a road by having no accessories, so turning accessories
    // off for another kind would also give it the street columns and joins.
    const bool land = qstrcmp(v.table, "PITERRENI") == 0, road = !v.accessories;
    QString columns = S("b.%1, b.CODSTATO, %2 AS DESTIPOBENE, %3 AS DESAMMCOEFF, a.PERCAMMCOEFF, %4 AS DESTITOLOPROPR, %5 AS DESPROVENIENZA, "
                        "%6 AS DESMOTIVOCESSAZ")
                          .arg(S(v.key), MlJoinSql(S("DESTIPOBENE"), S("t")), MlJoinSql(S("DESAMMCOEFF"), S("a")), MlJoinSql(S("DESTITOLOPROPR"), S("tp")),
                              MlJoinSql(S("DESPROVENIENZA"), S("pv")), MlJoinSql(S("DESMOTIVOCESSAZ"), S("mc")));
    // Left joins keep the asset in the view when a code is null or has no description row; inner
    // joins would lose the whole card.
    QString joins = S("LEFT JOIN PITIPIBENE t ON t.IDTIPOBENE = b.IDTIPOBENE LEFT JOIN PIAMMCOEFF a ON a.IDAMMCOEFF = b.IDAMMCOEFF "
                      "LEFT JOIN PITITOLIPROPR tp ON tp.IDTITOLOPROPR = b.IDTITOLOPROPR LEFT JOIN PIPROVENIENZE pv ON pv.IDPROVENIENZA = b.IDPROVENIENZA "
                      "LEFT JOIN PIMOTIVICESSAZ mc ON mc.IDMOTIVOCESSAZ = b.IDMOTIVOCESSAZ ");
    if (!land) {
        columns += S(", %1 AS DESCONSERVAZ").arg(MlJoinSql(S("DESCONSERVAZ"), S("cs")));
        joins += S("LEFT JOIN PICONSERVAZ cs ON cs.IDCONSERVAZ = b.IDCONSERVAZ ");
    }
    if (road) {
        // the street the road is, in words
        columns += S(", %1 AS DESCRIZIONE, %2 AS DESCR, %3 AS DESFRAZIONE, %4 AS DESCITTA")
                       .arg(MlJoinSql(S("DESSTRADA"), S("s")), MlJoinSql(S("DESTOPONIMO"), S("tn")), MlJoinSql(S("DESFRAZIONE"), S("fr")),
                           MlJoinSql(S("DESCITTA"), S("ci")));
        joins += S("LEFT JOIN PISTRADE s ON s.IDSTRADA = b.IDSTRADA LEFT JOIN PITOPONIMI tn ON tn.IDTOPONIMO = s.IDTOPONIMO "
                   "LEFT JOIN PIFRAZIONI fr ON fr.IDFRAZIONE = s.IDFRAZIONE LEFT JOIN CPCITTA ci ON ci.IDRCITTA = s.IDRCITTA ");
    }
    // the key is the number the call read, never text from the user
    return S("SELECT %1 FROM %2 b %3WHERE b.%4 = %5").arg(columns, S(v.table), joins, S(v.key)).arg(key);
}

QString AccessoriesSelect(const CardView& v, qint64 key)
{
    // The two strings go in together, then the key takes %3, the lowest marker left. The inner
    // join leaves out an accessory that has no row in PIACCESSORI.
    return S("SELECT x.%1, x.IDACCESSORIO, %2 AS DESACCESSORIO FROM PIACCESSORIBENI x JOIN PIACCESSORI a ON a.IDACCESSORIO = x.IDACCESSORIO "
             "WHERE x.%1 = %3")
        .arg(S(v.key), MlJoinSql(S("DESACCESSORIO"), S("a")))
        .arg(key);
}

} // namespace

void DeclareCardPrints()
{
    // The loop must bind by reference: the handler captures v by reference and runs after this
    // function has returned, which holds only because kViews has static storage.
    for (const CardView& v : kViews) {
        std::vector<Param> ps { In(S(v.key), ParamType::Integer), SessionParam(), Out(S("NOMEVISTA")) };
        if (v.accessories)
            ps.push_back(Out(S("NOMEVISTAACC")));
        RegisterFunction(S("pkInventStampe"), S(v.function), ps, [&v](CallContext& c) {
            const std::optional<qint64> key = c.integer(S(v.key));
            if (!key || !c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(v.table), S(v.key)), { *key }))
                return c.fail(MissingAsset().arg(c.text(S(v.key))));
            c.setOutput(S("NOMEVISTA"), c.createSessionView(S(v.view), CardSelect(v, *key)));
            // The same flag adds the output parameter above and fills it here, so the two must
            // change together. For land the second view is named VWPRNTERRENOACC.
            if (v.accessories)
                c.setOutput(S("NOMEVISTAACC"), c.createSessionView(S(v.view) + S("ACC"), AccessoriesSelect(v, *key)));
            return 1;
        });
    }
}

} // namespace corvan::db::realestate
