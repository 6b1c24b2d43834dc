// The prints of the urban and land cadastre: the records the filters choose, written as the calling
// session's rows (the filters bound, never pasted), and the view that describes them.

#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::realestate {

namespace {

// Registers one print function for each cadastre register. A call turns the filters given into a
// WHERE clause with bound values, stores the keys of the matching records in a work table under
// the session and the register's flag, and creates a view that joins those keys back to the full
// records. The caller gets the view's name. Both functions run the same code, driven by the rows
// of kRegisters.
QString S(const char* s) { return QString::fromUtf8(s); }

// Both registers share this table; FLCATASTO keeps their keys apart, since an urban and a land
// record can have the same number.
const QString kChosen = QStringLiteral("PIPRNCATASTOSEL");

struct Register {
    const char* function;
    const char* table;
    const char* key;
    const char* classification; // the filter's column and its key
    const char* flag;           // of the chosen rows
    const char* view;
    // The aliases r and k must match those of the view's SELECT, and %1 is replaced by the
    // description expression before the text goes into it.
    const char* columns;        // the register's own columns in the view
};

// The registered functions keep references to these rows, so the array must outlive them. In the
// urban columns COALESCE guards the concatenation: group "A" with number "2" gives "A2", and
// without a number "A" rather than null.
const Register kRegisters[] = {
    { "fnVwPRNCatastoUrbano", "PICATASTOURBANO", "IDCATASTOURBANO", "IDCATCATEGORIA", "U", "VWPRNCATASTOURBANO",
        "r.IDCATCATEGORIA, k.CODCATGRUPPO || COALESCE(k.NUMCATCATEGORIA, '') AS CODCATEGORIA, %1 AS DESCATCATEGORIA, r.IMPRENDITA" },
    { "fnVwPRNCatastoTerreni", "PICATASTOTERRENI", "IDCATASTOTERRENI", "IDCATQUALTERRENI", "T", "VWPRNCATASTOTERRENI",
        "r.IDCATQUALTERRENI, %1 AS DESCATQUALTERRENI, r.IMPREDDITOAGR, r.IMPREDDITODOM" },
};

} // namespace

void DeclareCadastrePrints(Module& m)
{
    Columns(m.table(kChosen), S("*CODSES:i *FLCATASTO:t1 *IDCATASTO:i"));

    for (const Register& r : kRegisters) {
        RegisterFunction(S("pkInventStampe"), S(r.function),
            { In(S("IDRCITTA"), ParamType::Integer), In(S("IDCATQUARTIERE"), ParamType::Integer), In(S("CODZONACENSUARIA")),
                In(S("PARTITA"), ParamType::Integer), In(S("FOGLIO")), In(S("PARTICELLA")), In(S(r.classification), ParamType::Integer),
                SessionParam(), Out(S("NOMEVISTA")) },
            [&r](CallContext& c) {
                SqlRunner& sql = c.sql();
                // each filter given narrows the records; at least one is required
                QStringList where;
                // The session and the flag come first because the INSERT's SELECT list has its two
                // placeholders ahead of those in the WHERE clause.
                QVariantList values { c.sessionCode(), S(r.flag) };
                // Column names come from this fixed list and may be written into the SQL; each
                // value is appended together with its condition, so that placeholders and values
                // stay in step.
                for (const char* column : { "IDRCITTA", "IDCATQUARTIERE", "PARTITA", "FOGLIO", "PARTICELLA", r.classification }) {
                    const QVariant v = c.value(S(column));
                    if (v.isNull() || v.toString().trimmed().isEmpty())
                        continue;
                    where << S("r.%1 = ?").arg(S(column));
                    // Text is compared without outer spaces, " 12 " as "12"; other types are bound
                    // unchanged.
                    values << (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
                }
                // The zone arrives as a code, not a key, so a subquery finds the keys; if several
                // zones have the code, records of all of them match.
                const QString zone = c.text(S("CODZONACENSUARIA")).trimmed();
                if (!zone.isEmpty()) {
                    where << S("r.IDZONACENSUARIA IN (SELECT z.IDZONACENSUARIA FROM PIZONECENSUARIE z WHERE z.CODZONACENSUARIA = ?)");
                    values << zone;
                }
                // Tested before the deletion below, so a call without filters leaves the session's
                // previous choice in place.
                if (where.isEmpty())
                    return c.fail(S("Dati obbligatori non inseriti o errati"));
                // Only this session's rows for this register go; otherwise a second print would
                // add to the first one's records.
                sql.exec(S("DELETE FROM %1 WHERE CODSES = ? AND FLCATASTO = ?").arg(kChosen), { c.sessionCode(), S(r.flag) });
                c.registerWorkTable(kChosen);
                // With PARTITA 7 and FOGLIO "12" the clause is "r.PARTITA = ? AND r.FOGLIO = ?"
                // and the values are session, flag, 7, "12".
                sql.exec(S("INSERT INTO %1 (CODSES, FLCATASTO, IDCATASTO) SELECT ?, ?, r.%2 FROM %3 r WHERE %4")
                             .arg(kChosen, S(r.key), S(r.table), where.join(S(" AND "))),
                    values);
                const bool urban = qstrcmp(r.flag, "U") == 0;
                const QString own = S(r.columns).arg(urban ? MlJoinSql(S("DESCATCATEGORIA"), S("k")) : MlJoinSql(S("DESCATQUALTERRENI"), S("k")));
                // The look-ups are left joins so that a record lacking one of them still prints.
                // The first arg call fills %1 to %9; %10 is then the lowest marker left and takes
                // the flag in the second.
                const QString select =
                    S("SELECT r.%1, r.IDRCITTA, r.IDCATQUARTIERE, r.IDZONACENSUARIA, r.PARTITA, r.FOGLIO, r.PARTICELLA, r.SUBPARTICELLA, "
                      "r.CLASSE, r.UNITACONSIST, r.MISURACONSIST, %2 AS NOTE, ci.CODCAP, ci.DESCITTA, ci.DESSIGLAPROV AS DESPROVINCIA, "
                      "%3 AS DESCATQUARTIERE, z.CODZONACENSUARIA, %4 AS DESZONACENSUARIA, %5 FROM %6 s JOIN %7 r ON r.%1 = s.IDCATASTO "
                      "LEFT JOIN VWFRMCPCITTA ci ON ci.IDRCITTA = r.IDRCITTA LEFT JOIN PICATQUARTIERI q ON q.IDCATQUARTIERE = r.IDCATQUARTIERE "
                      "LEFT JOIN PIZONECENSUARIE z ON z.IDZONACENSUARIA = r.IDZONACENSUARIA LEFT JOIN %8 k ON k.%9 = r.%9 "
                      "WHERE s.CODSES = :CODSESSIONE AND s.FLCATASTO = '%10'")
                        .arg(S(r.key), MlJoinSql(S("NOTE"), S("r")), MlJoinSql(S("DESCATQUARTIERE"), S("q")), MlJoinSql(S("DESZONACENSUARIA"), S("z")),
                            own, kChosen, S(r.table), urban ? S("PICATCATEGORIE") : S("PICATQUALTERRENI"), S(r.classification))
                        .arg(S(r.flag));
                c.setOutput(S("NOMEVISTA"), c.createSessionView(S(r.view), select));
                return 1;
            });
    }
}

} // namespace corvan::db::realestate
