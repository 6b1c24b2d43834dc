// Delivery reports: their entity, the first free number of a kind and year, and the print rows of the
// reports chosen, one document per custodian and cost centre.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::inventory {

namespace {

// Guards the writing of delivery reports, proposes their numbers and fills the work table they are
// printed from. The entity's check and the number search both take the year from the start of the
// stored date, so a number found free passes the uniqueness check unless another report takes it
// first. Printing follows the links in PICONSEGNVERB from a report to its assignments and their
// movable assets, replaces the calling session's rows in PIPRNVERBALI and returns the name of a
// view on them.
QString S(const char* s) { return QString::fromUtf8(s); }

const QString kRows = QStringLiteral("PIPRNVERBALI");

// Relies on the date being text that starts with the year: "2024-03-15" gives "2024". The queries
// cut DTAVERBALE the same way with SUBSTR, so both sides must change together.
QString Year(const QVariant& isoDate) { return isoDate.toString().left(4); }

} // namespace

void DeclareEntities(Module& m)
{
    // A number is used once per kind and year.
    const QStringList columns { S("IDTIPOVERBALE"), S("NUMVERBALE"), S("DTAVERBALE"), S("IDFUNZIONARIO"), S("NOTE") };
    m.entity(S("PkInventarioBis"), S("PIVerbali"), S("PIVERBALI"))
        .generatedKey()
        .ins(columns)
        .upd(columns)
        .check([](EntityWrite& w) {
            // A deletion takes the report's links to assignments with it, so that none points at a
            // missing report; the assignments themselves stay. It returns early because the checks
            // below concern values being written.
            if (w.op() == EntityOp::Delete) {
                w.sql().exec(S("DELETE FROM PICONSEGNVERB WHERE IDVERBALE = ?"), { w.value(S("IDVERBALE")) });
                return;
            }
            CheckOfficial(w);
            // A missing number converts to 0 and is refused here too.
            if (w.value(S("NUMVERBALE")).toLongLong() < 1)
                w.refuse(S("Il numero del verbale deve essere maggiore di zero."));
            const QVariant key = w.value(S("IDVERBALE"));
            // The report's own row is left out, so an update that keeps its number passes. A null
            // key becomes 0 because a comparison with NULL matches no row and would hide every
            // duplicate. Number 5 dated 2024-03-01 blocks another 5 of that kind on 2024-12-31,
            // but not on 2025-01-01.
            if (w.sql().exists(S("SELECT 1 FROM PIVERBALI WHERE IDTIPOVERBALE = ? AND NUMVERBALE = ? AND SUBSTR(DTAVERBALE, 1, 4) = ? AND "
                                 "IDVERBALE <> ?"),
                    { w.value(S("IDTIPOVERBALE")), w.value(S("NUMVERBALE")), Year(w.value(S("DTAVERBALE"))), key.isNull() ? 0 : key }))
                w.refuse(S("Il verbale n. %1 di questo tipo esiste già nel %2.")
                             .arg(w.value(S("NUMVERBALE")).toString(), Year(w.value(S("DTAVERBALE")))));
        });
}

void DeclareDeliveryReports(Module& m)
{
    // print rows of a session: one per report, custodian row and location of its asset
    Columns(m.table(kRows),
        S("CODSES:i IDBENE:i IDVERBALE:i IDTIPOVERBALE:i DESTIPOVERBALE:t1100 NUMVERBALE:i DTAVERBALE:d NOTE:t16100 IDCREDDEB:i "
          "DESCREDDEB:t346 FLSUBCONSEGN:t1 PERCAPPARTEN:t12 CODCDC:t20 DESCDC:t1100 CATEGORIA:t1100 PROGRINVENT:i DENOMINAZ:t16100 "
          "QTACONSEGNA:i IMPUNITACONSEGNA:a IMPTOTALECONSEGNA:a IMPTOTATTCONSEGNA:a LOCALIZZAZ:t4000"))
        .index({ S("CODSES") });

    // The first number of a kind not used in the year of the date.
    RegisterFunction(S("PkInventarioBis"), S("fnPIVerbaliMax"),
        { In(S("IDTIPOVERBALE"), ParamType::Integer), In(S("DTAVERBALE"), ParamType::Date), Out(S("NUMVERBALE")) }, [](CallContext& c) {
            const QVariant kind = c.value(S("IDTIPOVERBALE"));
            const QVariant date = c.value(S("DTAVERBALE"));
            if (kind.isNull() || date.isNull())
                return c.fail(S("Specificare data e tipo del verbale."));
            // The loop below needs distinct, ascending numbers from 1 up: a repeated 1 or a
            // leading 0 would stop it too early.
            QSqlQuery q = c.sql().query(S("SELECT DISTINCT NUMVERBALE FROM PIVERBALI WHERE IDTIPOVERBALE = ? AND SUBSTR(DTAVERBALE, 1, 4) = ? "
                                          "AND NUMVERBALE > 0 ORDER BY NUMVERBALE"),
                { kind, Year(date) });
            qint64 free = 1;
            // Stops at the first gap: 1, 2, 4 gives 3, no rows give 1, and 1, 2, 3 gives 4. The
            // number is not reserved.
            while (q.next() && q.value(0).toLongLong() == free)
                ++free;
            c.setOutput(S("NUMVERBALE"), QString::number(free));
            return 1;
        });

    // The rows of the reports of a kind, number and date range for custodians (1), sub-custodians (2)
    // or both (3), written for the session and read through a view of its own.
    RegisterFunction(S("pkInventStampe"), S("fnVwPRNVerbale"),
        { In(S("IDTIPOVERBALE"), ParamType::Integer), In(S("NUMDA"), ParamType::Integer), In(S("NUMA"), ParamType::Integer),
            In(S("DTADA"), ParamType::Date), In(S("DTAA"), ParamType::Date), In(S("SUBCONS"), ParamType::Integer), SessionParam(),
            Out(S("NOMEVISTA")) },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            // A missing choice becomes 0 and is refused below.
            const qint64 who = c.integer(S("SUBCONS")).value_or(0);
            if (who < 1 || who > 3)
                return c.fail(S("Dati obbligatori non inseriti o errati"));
            // Keeps the WHERE clause valid when no bound is given.
            QStringList where { S("1 = 1") };
            QVariantList values;
            // Adds a condition and its value together, so the values stay in the order of their
            // question marks. A null parameter leaves that side of the range open.
            const auto bound = [&](const char* condition, const char* param) {
                if (!c.isNull(S(param))) {
                    where << S(condition);
                    values << c.value(S(param));
                }
            };
            bound("v.IDTIPOVERBALE = ?", "IDTIPOVERBALE");
            bound("v.NUMVERBALE >= ?", "NUMDA");
            bound("v.NUMVERBALE <= ?", "NUMA");
            bound("v.DTAVERBALE >= ?", "DTADA");
            bound("v.DTAVERBALE <= ?", "DTAA");
            if (who != 3) {
                where << S("k.FLSUBCONSEGN = ?");
                values << (who == 2 ? S("S") : S("N"));
            }
            // Each part falls back to an empty string because joining text with NULL gives NULL
            // and would lose the whole address. With no city, "Via Roma" and 12 give "Via Roma 12"
            // once trimmed.
            const QString place = S("TRIM(COALESCE(st.DESSTRADA, '') || ' ' || COALESCE(CAST(l.NUMCIVICO AS VARCHAR(12)), '') || ' ' || "
                                    "COALESCE(ct.DESCITTA, ''))");
            const bool places = sql.tableExists(S("PIBENIMOBLOCALIZZ")) && sql.tableExists(S("PILOCALIZZAZ")) && sql.tableExists(S("PISTRADE"));
            // MIN reduces several current locations to one text, so the subquery yields a single
            // value and print rows do not multiply. It refers to alias b of the INSERT below.
            // Without the location tables a typed NULL fills the column.
            const QString location = places
                ? S("(SELECT MIN(%1) FROM PIBENIMOBLOCALIZZ bl JOIN PILOCALIZZAZ l ON l.IDLOCALIZZAZ = bl.IDLOCALIZZAZ "
                    "LEFT JOIN PISTRADE st ON st.IDSTRADA = l.IDSTRADA LEFT JOIN CPCITTA ct ON ct.IDRCITTA = st.IDRCITTA "
                    "WHERE bl.IDBENEMOBILE = b.IDBENEMOBILE AND bl.DTAFINE IS NULL)")
                      .arg(place)
                : S("CAST(NULL AS VARCHAR(4000))");
            // Clears the session's previous print first, or a second call would add its rows to
            // the old ones.
            sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kRows), { c.sessionCode() });
            c.registerWorkTable(kRows);
            // The inner joins drop reports without links and assignments of real-estate assets;
            // the left joins keep rows whose kind, custodian, cost centre or category is missing.
            // The current value is shared out by quantity: 3 pieces of an asset of 10 worth 500
            // give 150, and a quantity of 0 gives 0 instead of a division by zero. The last arg
            // call fills %3 to %9 in one pass, so percent signs inside those texts are not taken
            // as placeholders.
            sql.exec(S("INSERT INTO %1 (CODSES, IDBENE, IDVERBALE, IDTIPOVERBALE, DESTIPOVERBALE, NUMVERBALE, DTAVERBALE, NOTE, IDCREDDEB, "
                       "DESCREDDEB, FLSUBCONSEGN, PERCAPPARTEN, CODCDC, DESCDC, CATEGORIA, PROGRINVENT, DENOMINAZ, QTACONSEGNA, "
                       "IMPUNITACONSEGNA, IMPTOTALECONSEGNA, IMPTOTATTCONSEGNA, LOCALIZZAZ) "
                       "SELECT %2, b.IDBENEMOBILE, v.IDVERBALE, v.IDTIPOVERBALE, %3, v.NUMVERBALE, v.DTAVERBALE, %4, k.IDCREDDEB, "
                       "p.DENOMINAZIONE, k.FLSUBCONSEGN, CAST(k.PERCAPPARTEN AS VARCHAR(12)), k.CODCDC, %5, %6, b.PROGRINVENT, %7, "
                       "k.QUANTITA, b.IMPUNITA, b.IMPUNITA * COALESCE(k.QUANTITA, 0), "
                       "CASE WHEN COALESCE(b.QUANTITA, 0) = 0 THEN 0 ELSE b.IMPTOTATTUALE * COALESCE(k.QUANTITA, 0) / b.QUANTITA END, %8 "
                       "FROM PIVERBALI v JOIN PICONSEGNVERB cv ON cv.IDVERBALE = v.IDVERBALE "
                       "JOIN PICONSEGNATARI k ON k.IDCONSEGN = cv.IDCONSEGN JOIN PIBENIMOBILI b ON b.IDBENEMOBILE = k.IDBENEMOBILE "
                       "LEFT JOIN PITIPIVERBALE t ON t.IDTIPOVERBALE = v.IDTIPOVERBALE "
                       "LEFT JOIN CFANAGRCREDDEB p ON p.IDCREDDEB = k.IDCREDDEB "
                       "LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = k.CODCDC "
                       "LEFT JOIN PIBMCLASSI cl ON cl.IDBMCLASSE = b.IDBMCLASSE "
                       "LEFT JOIN PIBMCATEGORIE cg ON cg.IDBMCATEGORIA = cl.IDBMCATEGORIA WHERE %9")
                         .arg(kRows)
                         .arg(c.sessionCode())
                         .arg(MlJoinSql(S("DESTIPOVERBALE"), S("t")), MlJoinSql(S("NOTE"), S("v")), MlJoinSql(S("DESCDC"), S("cc")),
                             MlJoinSql(S("DESBMCATEGORIA"), S("cg")), MlJoinSql(S("DESBENEMOBILE"), S("b")), location,
                             where.join(S(" AND "))),
                values);
            // The view reads the work table when queried, so its rows must stay in place after
            // this call returns.
            c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNPIVERBALE"), S("SELECT * FROM %1 WHERE CODSES = :CODSESSIONE").arg(kRows)));
            return 1;
        });
}

} // namespace corvan::db::inventory
