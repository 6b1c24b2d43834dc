// The custodians' prints: the assets each custodian holds (with cost centre, official, sub-custodians
// and locations), and the yearly account of each custodian or sub-custodian: per asset and load its
// holding on 1 January, the load and the unload within the year and the holding on 31 December.
//
// An account's row is an assignment that overlaps the year. Movable assets count their quantity at the
// unit amount; real estate counts as one asset at its value times the share held. So a row's holding
// on 31 December is its holding on 1 January plus its load minus its unload, and so are the totals.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::inventory {

namespace {

// Fills work tables for two prints and hands back session views on them. Each call deletes the
// session's earlier rows, runs one INSERT ... SELECT for each kind of asset asked for, then
// creates views limited to the session's rows. The kinds come from kPrintKinds, which drives the
// call's flags, the joins and the values, so both prints treat a kind alike. Conditions and their
// bound values are collected side by side in where and values and must stay in the same order,
// since the SQL uses positional placeholders.
QString S(const char* s) { return QString::fromUtf8(s); }

// The work tables are shared by all sessions, and CODSES tells their rows apart. Each delete,
// insert and view here has to carry it.
const QString kAccount = QStringLiteral("PIPRNCONTOCONS");
const QString kHeld = QStringLiteral("PIPRNBENICONS");
const QString kPlaces = QStringLiteral("PIPRNBENICONSLOC");
const QString kSubs = QStringLiteral("PIPRNBENICONSSUB");

// The kinds in the order of the calls' flags (buildings, land, public works, road network, movable
// assets), each with its table, key, name, the value one asset counts at and the group it prints under.
struct PrintKind {
    const char* flag;
    const char* table;
    // The key column has the same name in the asset table and in PICONSEGNATARI, and the joins
    // rely on that.
    const char* key;
    const char* name;
    // An SQL expression, not a bare column: it needs the asset table under the alias a.
    const char* value;
    // Pasted into the SQL between single quotes, so it must not contain one.
    const char* group;
};
const PrintKind kPrintKinds[] = {
    { "FLFABB", "PIFABBRICATI", "IDFABBRICATO", "DENOMINAZ", "a.IMPACQUCOSTR", "Fabbricati" },
    { "FLTERR", "PITERRENI", "IDTERRENO", "DENOMINAZ", "a.IMPACQUISTO", "Terreni" },
    { "FLOPERE", "PIOPEREPUBBL", "IDOPERAPUBBL", "DENOMINAZ", "a.IMPACQUCOSTR", "Opere Pubbliche" },
    { "FLRETE", "PIRETEVIARIA", "IDRETEVIARIA", "DESRETEVIARIA", "a.IMPACQUCOSTR", "Rete Viaria" },
    { "FLBM", "PIBENIMOBILI", "IDBENEMOBILE", "DESBENEMOBILE", "a.IMPUNITA", "Beni Mobili" },
};

// Tells the two ways of counting apart: movable assets by quantity, the other kinds by share of
// value.
bool Movable(const PrintKind& k) { return qstrcmp(k.table, "PIBENIMOBILI") == 0; }

// The flags take their order from kPrintKinds, so moving an entry there changes the order of the
// parameters of both functions.
std::vector<Param> KindFlags()
{
    std::vector<Param> ps;
    for (const PrintKind& k : kPrintKinds)
        ps.push_back(In(S(k.flag)));
    return ps;
}

// The kinds a call asks for whose tables this body has.
std::vector<const PrintKind*> Asked(CallContext& c)
{
    // A flag counts as set when it is "S" or "s"; other values leave the kind out. A kind without
    // a declared table is passed over silently, so the print comes out without it instead of
    // failing.
    std::vector<const PrintKind*> out;
    for (const PrintKind& k : kPrintKinds)
        if (c.text(S(k.flag)).toUpper() == S("S") && FindTable(S(k.table)))
            out.push_back(&k);
    return out;
}

// The category an asset prints under: its class's category, or its type for real estate.
QString CategorySql(const PrintKind& k)
{
    // A subquery is used and not a join, so an asset without class or type stays in the print with
    // a null category. It refers to the alias a of the outer query.
    return Movable(k) ? S("(SELECT %1 FROM PIBMCLASSI cl JOIN PIBMCATEGORIE cg ON cg.IDBMCATEGORIA = cl.IDBMCATEGORIA WHERE cl.IDBMCLASSE = a.IDBMCLASSE)")
                            .arg(MlJoinSql(S("DESBMCATEGORIA"), S("cg")))
                      : S("(SELECT %1 FROM PITIPIBENE t WHERE t.IDTIPOBENE = a.IDTIPOBENE)").arg(MlJoinSql(S("DESTIPOBENE"), S("t")));
}

QString NameSql(const PrintKind& k) { return MlJoinSql(S(k.name), S("a")); }

// The range of inventory numbers, when given, as a condition on the asset.
void Range(CallContext& c, const char* from, const char* to, QStringList& where, QVariantList& values)
{
    // Each bound is optional and inclusive: 100 and 200 take in both ends, and 100 alone has no
    // upper limit. Once a bound is given, assets without an inventory number drop out, as the
    // comparison with null is not true.
    if (!c.isNull(S(from))) {
        where << S("a.PROGRINVENT >= ?");
        values << c.value(S(from));
    }
    if (!c.isNull(S(to))) {
        where << S("a.PROGRINVENT <= ?");
        values << c.value(S(to));
    }
}

} // namespace

void DeclareCustodianPrints(Module& m)
{
    // Four pairs of quantity and value carry the account: GEN for 1 January, CARICO for the load,
    // SCARICO for the unload and DIC for 31 December.
    Columns(m.table(kAccount), S("CODSES:i FLSUBCONSEGN:t1 IDCREDDEB:i DESCREDDEB:t346 ESER:i CATEGORIA:t4000 PROGRINVENT:i DESBENE:t16100 "
                                 "UNITAMIS:t40 NOTE:t16100 QTAGEN:i VALGEN:a DTACARICO:d QTACARICO:i VALCARICO:a DTASCARICO:d QTASCARICO:i "
                                 "VALSCARICO:a QTADIC:i VALDIC:a"))
        .index({ S("CODSES") });
    // IDBENE holds the key of the custodian's assignment (IDCONSEGN), not of the asset. Keys of
    // different kinds could be equal, while this one also links the rows of the three tables.
    Columns(m.table(kHeld), S("CODSES:i IDBENE:i GRUPPO:t40 PROGRINVENT:i CATEGORIA:t4000 DENOMINAZ:t16100 DESCONSEGN:t346 DESCDC:t4000 "
                              "DESFUNZIONARIO:t346"))
        .index({ S("CODSES") });
    Columns(m.table(kPlaces), S("CODSES:i IDBENE:i LOCALIZZAZ:t4000")).index({ S("CODSES") });
    Columns(m.table(kSubs), S("CODSES:i IDBENE:i DESSUBCONSEGN:t346")).index({ S("CODSES") });

    // The account of a year for custodians (1), sub-custodians (2) or both (3).
    {
        std::vector<Param> ps { In(S("ESER"), ParamType::Integer), In(S("CONSDA"), ParamType::Integer), In(S("CONSA"), ParamType::Integer),
            In(S("MODULO"), ParamType::Integer) };
        for (const Param& p : KindFlags())
            ps.push_back(p);
        for (const Param& p : { In(S("PROGDA"), ParamType::Integer), In(S("PROGA"), ParamType::Integer), SessionParam(), Out(S("NOMEVISTA")) })
            ps.push_back(p);
        RegisterFunction(S("pkInventStampe"), S("fnVwPRNContoConsegn"), ps, [](CallContext& c) {
            SqlRunner& sql = c.sql();
            // A missing year or module becomes 0, which the range test below refuses. The limits
            // also keep the year at four digits, so the dates built from it compare correctly as
            // text.
            const qint64 year = c.integer(S("ESER")).value_or(0);
            const qint64 module = c.integer(S("MODULO")).value_or(0);
            if (year < 1900 || year > 9999 || module < 1 || module > 3)
                return c.fail(S("Dati obbligatori non inseriti o errati"));
            const QString first = S("%1-01-01").arg(year), last = S("%1-12-31").arg(year);
            // Without this, a second print in the same session would show the rows of both.
            sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kAccount), { c.sessionCode() });
            c.registerWorkTable(kAccount);
            for (const PrintKind* k : Asked(c)) {
                // The overlap with the year: begun by 31 December and not ended before 1 January.
                // For 2024, an assignment that ended on 2023-12-31 is out and one that ended on
                // 2024-01-01 is in. The values follow the placeholders, so last comes before
                // first.
                QStringList where { S("k.DTAINIZIO <= ?"), S("(k.DTAFINE IS NULL OR k.DTAFINE >= ?)") };
                QVariantList values { last, first };
                // Module 3 adds no condition and takes both kinds of assignment.
                if (module != 3) {
                    where << S("k.FLSUBCONSEGN = ?");
                    values << (module == 2 ? S("S") : S("N"));
                }
                // An assignment to a cost centre alone has no IDCREDDEB. It appears while no bound
                // is given, with a null name from the left join, and drops out once one is.
                if (!c.isNull(S("CONSDA"))) {
                    where << S("k.IDCREDDEB >= ?");
                    values << c.value(S("CONSDA"));
                }
                if (!c.isNull(S("CONSA"))) {
                    where << S("k.IDCREDDEB <= ?");
                    values << c.value(S("CONSA"));
                }
                Range(c, "PROGDA", "PROGA", where, values);
                // what one assignment holds, in pieces and in cents
                const QString pieces = Movable(*k) ? S("COALESCE(k.QUANTITA, 0)") : S("1");
                // Ten pieces at 250 cents give 2500. A building worth 200000 cents held at 25
                // percent gives 50000, and one without a share gives 0.
                const QString worth = Movable(*k) ? S("COALESCE(k.QUANTITA, 0) * COALESCE(a.IMPUNITA, 0)")
                                                  : S("CAST(ROUND(COALESCE(%1, 0) * COALESCE(k.PERCAPPARTEN, 0) / 100) AS BIGINT)").arg(S(k->value));
                // The dates are written into the text because these conditions are repeated in the
                // statement, and placeholders would need a value for each repeat. They are built
                // from a checked number.
                const QString before = S("k.DTAINIZIO < '%1'").arg(first);
                // An end on 31 December itself counts as an unload of the year, so nothing is left
                // in the closing holding.
                const QString gone = S("(k.DTAFINE IS NOT NULL AND k.DTAFINE <= '%1')").arg(last);
                // The exact opposite of before, so an assignment is either in the opening holding
                // or in the load. One that starts on 1 January is a load.
                const QString loaded = S("k.DTAINIZIO >= '%1'").arg(first);
                // The 2500 cents held from 2024-03-01 to 2024-09-30 give, for 2024, opening 0,
                // load 2500, unload 2500 and closing 0; without the end date the unload is 0 and
                // the closing 2500. The single arg calls fill %1 to %3 and the last one fills %4
                // to %14 in one pass, so its arguments must keep that order.
                sql.exec(S("INSERT INTO %1 (CODSES, FLSUBCONSEGN, IDCREDDEB, DESCREDDEB, ESER, CATEGORIA, PROGRINVENT, DESBENE, UNITAMIS, NOTE, "
                           "QTAGEN, VALGEN, DTACARICO, QTACARICO, VALCARICO, DTASCARICO, QTASCARICO, VALSCARICO, QTADIC, VALDIC) "
                           "SELECT %2, k.FLSUBCONSEGN, k.IDCREDDEB, p.DENOMINAZIONE, %3, %4, a.PROGRINVENT, %5, 'N.', %6, "
                           "CASE WHEN %7 THEN %8 ELSE 0 END, CASE WHEN %7 THEN %9 ELSE 0 END, "
                           "CASE WHEN %10 THEN k.DTAINIZIO END, CASE WHEN %10 THEN %8 ELSE 0 END, CASE WHEN %10 THEN %9 ELSE 0 END, "
                           "CASE WHEN %11 THEN k.DTAFINE END, CASE WHEN %11 THEN %8 ELSE 0 END, CASE WHEN %11 THEN %9 ELSE 0 END, "
                           "CASE WHEN %11 THEN 0 ELSE %8 END, CASE WHEN %11 THEN 0 ELSE %9 END "
                           "FROM PICONSEGNATARI k JOIN %12 a ON a.%13 = k.%13 LEFT JOIN CFANAGRCREDDEB p ON p.IDCREDDEB = k.IDCREDDEB WHERE %14")
                             .arg(kAccount)
                             .arg(c.sessionCode())
                             .arg(year)
                             .arg(CategorySql(*k), NameSql(*k), MlJoinSql(S("NOTE"), S("k")), before, pieces, worth, loaded, gone, S(k->table),
                                 S(k->key), where.join(S(" AND "))),
                    values);
            }
            c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNCONTOCONSEGN"), S("SELECT * FROM %1 WHERE CODSES = :CODSESSIONE").arg(kAccount)));
            return 1;
        });
    }

    // The assets a custodian holds now, within a range of numbers and optionally of one cost centre
    // and official, with their sub-custodians and locations: three views.
    {
        std::vector<Param> ps { In(S("PROGDA"), ParamType::Integer), In(S("PROGA"), ParamType::Integer), In(S("IDCREDDEB"), ParamType::Integer),
            In(S("CODCDC")), In(S("IDFUNZIONARIO"), ParamType::Integer) };
        for (const Param& p : KindFlags())
            ps.push_back(p);
        for (const Param& p : { SessionParam(), Out(S("NOMEVISTA")), Out(S("NOMEVISTALOC")), Out(S("NOMEVISTASUB")) })
            ps.push_back(p);
        RegisterFunction(S("pkInventStampe"), S("fnVwPRNBeniConsegn"), ps, [](CallContext& c) {
            SqlRunner& sql = c.sql();
            // The custodian is the one mandatory filter; the number range, cost centre and
            // official narrow the list when given.
            if (c.isNull(S("IDCREDDEB")))
                return c.fail(S("Dati obbligatori non inseriti o errati"));
            // All three tables are emptied, even if a kind later adds no rows to one of them, so
            // no view shows leftovers of an earlier print.
            for (const QString& t : { kHeld, kPlaces, kSubs }) {
                sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(t), { c.sessionCode() });
                c.registerWorkTable(t);
            }
            for (const PrintKind* k : Asked(c)) {
                // the asset is known by its custodian's assignment: unique whatever its kind
                QStringList where { S("k.IDCREDDEB = ?"), S("k.FLSUBCONSEGN = 'N'"), S("k.DTAFINE IS NULL") };
                QVariantList values { c.value(S("IDCREDDEB")) };
                if (!c.isNull(S("CODCDC"))) {
                    where << S("k.CODCDC = ?");
                    values << c.value(S("CODCDC"));
                }
                if (!c.isNull(S("IDFUNZIONARIO"))) {
                    where << S("k.IDFUNZIONARIO = ?");
                    values << c.value(S("IDFUNZIONARIO"));
                }
                Range(c, "PROGDA", "PROGA", where, values);
                // The where text occurs once in each of the three statements, which is why the
                // same values can be bound to all of them.
                const QString from = S("FROM PICONSEGNATARI k JOIN %1 a ON a.%2 = k.%2 WHERE %3").arg(S(k->table), S(k->key), where.join(S(" AND ")));
                // Names are fetched by subqueries, so an assignment without cost centre or
                // official still gives one row, with nulls there.
                sql.exec(S("INSERT INTO %1 (CODSES, IDBENE, GRUPPO, PROGRINVENT, CATEGORIA, DENOMINAZ, DESCONSEGN, DESCDC, DESFUNZIONARIO) "
                           "SELECT %2, k.IDCONSEGN, '%3', a.PROGRINVENT, %4, %5, (SELECT p.DENOMINAZIONE FROM CFANAGRCREDDEB p WHERE p.IDCREDDEB = "
                           "k.IDCREDDEB), (SELECT %6 FROM CFCENTRIDICOSTORICAVO cc WHERE cc.CODCDC = k.CODCDC), (SELECT f.DENOMINAZIONE FROM "
                           "PIFUNZIONARI fz JOIN CFANAGRCREDDEB f ON f.IDCREDDEB = fz.IDCREDDEB WHERE fz.IDFUNZIONARIO = k.IDFUNZIONARIO) %7")
                             .arg(kHeld)
                             .arg(c.sessionCode())
                             .arg(S(k->group), CategorySql(*k), NameSql(*k), MlJoinSql(S("DESCDC"), S("cc")), from),
                    values);
                // PICONSEGNATARI is joined twice: k is the custodian's row and s an open
                // sub-custodian row of the same asset. Two sub-custodians give two rows with the
                // same IDBENE. The inner text is filled first because it numbers its own
                // placeholders, and the conditions on s are added after its WHERE.
                sql.exec(S("INSERT INTO %1 (CODSES, IDBENE, DESSUBCONSEGN) SELECT %2, k.IDCONSEGN, p.DENOMINAZIONE %3 AND s.FLSUBCONSEGN = 'S' "
                           "AND s.DTAFINE IS NULL")
                             .arg(kSubs)
                             .arg(c.sessionCode())
                             .arg(S("FROM PICONSEGNATARI k JOIN %1 a ON a.%2 = k.%2 JOIN PICONSEGNATARI s ON s.%2 = k.%2 JOIN CFANAGRCREDDEB p ON "
                                    "p.IDCREDDEB = s.IDCREDDEB WHERE %3")
                                      .arg(S(k->table), S(k->key), where.join(S(" AND ")))),
                    values);
                // Location periods exist for movable assets alone, and the address needs the
                // street table, so without it this view stays empty. Open periods count as current
                // places. The left joins and COALESCE keep a location whose street or city is
                // missing, where a plain concatenation with null would lose the text.
                if (Movable(*k) && FindTable(S("PISTRADE")))
                    sql.exec(S("INSERT INTO %1 (CODSES, IDBENE, LOCALIZZAZ) SELECT %2, k.IDCONSEGN, TRIM(COALESCE(st.DESSTRADA, '') || ' ' || "
                               "COALESCE(CAST(l.NUMCIVICO AS VARCHAR(12)), '') || ' ' || COALESCE(ct.DESCITTA, '')) FROM PICONSEGNATARI k JOIN "
                               "PIBENIMOBILI a ON a.IDBENEMOBILE = k.IDBENEMOBILE JOIN PIBENIMOBLOCALIZZ bl ON bl.IDBENEMOBILE = a.IDBENEMOBILE "
                               "AND bl.DTAFINE IS NULL JOIN PILOCALIZZAZ l ON l.IDLOCALIZZAZ = bl.IDLOCALIZZAZ LEFT JOIN PISTRADE st ON "
                               "st.IDSTRADA = l.IDSTRADA LEFT JOIN CPCITTA ct ON ct.IDRCITTA = st.IDRCITTA WHERE %3")
                                 .arg(kPlaces)
                                 .arg(c.sessionCode())
                                 .arg(where.join(S(" AND "))),
                        values);
            }
            // The arg calls below replace %1 and leave :CODSESSIONE in place for the session view.
            // The views are made even when no kind was asked for, and are then empty.
            const QString select = S("SELECT * FROM %1 WHERE CODSES = :CODSESSIONE");
            c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNBENICONSEGN"), select.arg(kHeld)));
            c.setOutput(S("NOMEVISTALOC"), c.createSessionView(S("VWPRNBENICONSLOC"), select.arg(kPlaces)));
            c.setOutput(S("NOMEVISTASUB"), c.createSessionView(S("VWPRNBENICONSSUB"), select.arg(kSubs)));
            return 1;
        });
    }
}

} // namespace corvan::db::inventory
