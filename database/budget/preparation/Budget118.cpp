// The harmonised budget (D.Lgs. 118/2011) of the coming year, built from the chapters of the plan:
// three rows per unit (competence, what is already committed, cash), the same rows for the functions
// delegated by the region and for community and internal funds, the multi-year tied fund by mission
// and programme, the budget balances, the debt limits, the presumed result and the doubtful-debt fund.
// What the office typed into the forecast form survives a new generation where the generation is
// told to keep it. The approval of the budget records the council's deliberation and moves the
// approved year on.

#include "database/budget/preparation/PreparationInternal.h"

#include "database/budget/preparation/DoubtfulDebtFund.h"

#include "database/budget/structure/MovementSql.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace corvan::db
{

namespace
{

QString S(const char* s)
{
    return QString::fromUtf8(s);
}
using budget::AllRows;

// The tables have five year columns, PREV1 to PREV5, and the arrays are indexed by the distance
// from the budget year. YearCount must therefore not return more than this.
constexpr int kMaxYears = 5;
using Years = std::array<qint64, kMaxYears>;

// `c` is the table alias to put before the columns. Nulls count as zero: an initial 1000 with an
// increase of 200 and no decrease gives 1200.
QString Adjusted(const QString& c)
{
    return QStringLiteral("COALESCE(%1.STANZINI, 0) + COALESCE(%1.VARAUM, 0) - COALESCE(%1.VARDIM, 0)")
        .arg(c);
}
QString AdjustedCash(const QString& c)
{
    return QStringLiteral("COALESCE(%1.IMPCASSA, 0) + COALESCE(%1.VARAUMCAS, 0) - COALESCE(%1.VARDIMCAS, 0)")
        .arg(c);
}

// SQL sums and stored columns can be null; here null becomes 0. Where null has to be told apart
// from a typed zero, the code tests isNull itself.
qint64 Cents(const QVariant& v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

// --- three rows per unit --------------------------------------------------------------------------

// The budget, the delegated functions or the funds: the table and the chapters it takes.
struct UnitTarget {
    QString table;
    // Pasted in parentheses after an AND, in queries that name the chapter table c; a target that
    // takes every chapter passes "1 = 1".
    QString chapters; // condition on the chapter c
    // When false, the stored rows are read back under the side 'S', so `chapters` has to limit the
    // target to expenditure; otherwise the keys of stored and computed rows would not meet.
    bool bySide; // APP in the key and the non-recurring revenue columns
};

// Amounts in cents. `adjusted` and `adjustedCash` belong to the year before the budget, `cash` to
// the budget year, and `residual` to the movements of earlier years. In the arrays, index 0 is the
// budget year.
struct UnitFigures {
    qint64 residual = 0, adjusted = 0, adjustedCash = 0, cash = 0;
    Years forecast {}, nonRecurring {}, committed {};
};

using UnitKey = std::pair<QString, QString>; // APP, UEB118

struct RowText {
    int row;
    const char* italian;
    const char* german;
};
// The number is stored as NUMRIGA and decides in GenerateUnitRows which figures the row takes, so
// the numbers must stay in step with the tests there.
constexpr RowText kUnitRows[] = { { 1, "Previsione di competenza", "Kompetenzveranschlagung" },
    { 2, "di cui già impegnato", "davon bereits zweckgebunden" },
    { 3, "Previsione di cassa", "Kassenveranschlagung" } };

// Gathers the figures of each side and unit from the plan chapters, the open residues, the
// commitments and the multi-year plans. An entry is created by whichever source names the unit
// first, so a unit that has only old residues still gets its three rows, with zero forecasts.
std::map<UnitKey, UnitFigures> ReadUnitFigures(SqlRunner& sql, const UnitTarget& t, qint64 year, int years)
{
    std::map<UnitKey, UnitFigures> units;
    const QString cond = S(" AND c.UEB118 IS NOT NULL AND (") + t.chapters + S(")");
    for (const QVariantList& r : AllRows(sql,
             S("SELECT c.ESER, c.APP, c.UEB118, SUM(COALESCE(c.STANZINI, 0)), SUM(") + Adjusted(S("c"))
                 + S("), SUM(") + AdjustedCash(S("c"))
                 + S("), SUM(COALESCE(c.IMPCASSA, 0)), SUM(CASE WHEN c.FLENTRNORICOR = 'S' THEN "
                     "COALESCE(c.STANZINI, 0) ELSE 0 END) "
                     "FROM CFCAPITOLIPEG c WHERE c.ESER BETWEEN ? AND ?")
                 + cond + S(" GROUP BY c.ESER, c.APP, c.UEB118"),
             { year - 1, year + years - 1 })) {
        UnitFigures& u = units[{ r.at(1).toString(), r.at(2).toString() }];
        // Distance from the budget year: for 2025, chapters of 2024 give -1, those of 2025 give 0
        // and those of 2027 give 2. The BETWEEN of the query keeps the index below `years`, and -1
        // has to leave the loop before the arrays are touched.
        const qint64 k = r.at(0).toLongLong() - year;
        if (k < 0) {
            u.adjusted = Cents(r.at(4));
            u.adjustedCash = Cents(r.at(5));
            continue;
        }
        // Grouping by year, side and unit gives one row per slot, so plain assignment is enough.
        // The forecast is the initial appropriation; the variations count only in the adjusted
        // figures of the year before.
        u.forecast[k] = Cents(r.at(3));
        u.nonRecurring[k] = Cents(r.at(7));
        if (k == 0)
            u.cash = Cents(r.at(6));
    }
    // what earlier years' movements will still leave to collect or to pay at the start of the year: their
    // residues at the end of the year before
    const QString asAt = S("'%1-12-31'").arg(year - 1);
    // The date is an SQL literal with its quotes, compared as ISO text. For the budget of 2025 it
    // is '2024-12-31': a movement annulled on 15 January 2025 still counts, one annulled on 31
    // December 2024 does not. The sums are added because one unit can collect chapters of several
    // sources.
    for (const figures::Side side : { figures::Side::Revenue, figures::Side::Expenditure }) {
        const figures::SideTables& t = figures::TablesOf(side);
        for (const QVariantList& r : AllRows(sql,
                 S("SELECT c.APP, c.UEB118, CAST(COALESCE(SUM(%1), 0) AS BIGINT) FROM %2 m JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO "
                   "WHERE c.ESER < ? AND COALESCE(m.%3, '') <= %4 AND (m.DTAANN IS NULL OR m.DTAANN > %4)")
                         .arg(figures::Residue(side, S("m"), asAt), t.head, t.date, asAt)
                     + cond + S(" GROUP BY c.APP, c.UEB118"),
                 { year }))
            units[{ r.at(0).toString(), r.at(1).toString() }].residual += Cents(r.at(2));
    }
    // commitments already charged to the budget years, and multi-year plans not yet turned into them
    std::vector<QVariantList> committed;
    // Where the view does not exist the list stays empty and the committed figures start from
    // zero.
    if (sql.viewExists(S("VWFRMCFIMP")))
        committed = AllRows(sql,
            S("SELECT c.ESER, c.UEB118, COALESCE(SUM(m.IMPINI), 0) FROM VWFRMCFIMP m JOIN CFCAPITOLIPEG c ON "
              "c.IDCAPITOLO = m.IDCAPITOLO "
              "WHERE m.DTAANN IS NULL AND c.APP = 'S' AND c.ESER BETWEEN ? AND ?")
                + cond + S(" GROUP BY c.ESER, c.UEB118"),
            { year, year + years - 1 });
    if (sql.tableExists(S("CFIMPEGNIPLUR"))) {
        // A plan without a chapter id is matched by year, chapter, article and unit. MIN picks one
        // chapter when several match, so the plan's amount is not multiplied by the join. Plans
        // with IDIMPGEN set are left out, or they would count a second time beside their
        // commitments.
        const auto plans = AllRows(sql,
            S("SELECT c.ESER, c.UEB118, COALESCE(SUM(p.IMPINI), 0) FROM CFIMPEGNIPLUR p JOIN CFCAPITOLIPEG c "
              "ON c.IDCAPITOLO = COALESCE(p.IDCAPITOLO, (SELECT MIN(k.IDCAPITOLO) FROM CFCAPITOLIPEG k WHERE "
              "k.ESER = p.ESER "
              "AND k.APP = 'S' AND k.CAP = p.CAP AND k.ART = p.ART AND COALESCE(k.UEB, '') = COALESCE(p.UEB, "
              "''))) "
              "WHERE p.IDIMPGEN IS NULL AND c.APP = 'S' AND p.ESER BETWEEN ? AND ?")
                + cond + S(" GROUP BY c.ESER, c.UEB118"),
            { year, year + years - 1 });
        committed.insert(committed.end(), plans.begin(), plans.end());
    }
    // Both queries take expenditure only, hence the fixed side; the committed row of revenue units
    // stays at zero. A unit can appear in both lists, so the amounts are added.
    for (const QVariantList& r : committed)
        units[{ S("S"), r.at(1).toString() }].committed[r.at(0).toLongLong() - year] += Cents(r.at(2));
    return units;
}

// Rewrites the year's rows of one target table. The parameters and locks are checked first, then
// the stored rows are read, the new figures computed, the old rows deleted and three rows per unit
// written. TIPO chooses which year columns are computed afresh, RICALCOLO does the same for the
// two leading columns.
int GenerateUnitRows(CallContext& c, const UnitTarget& t)
{
    const std::optional<qint64> year = GenerationYear(c);
    const QString kind = c.text(S("TIPO")).trimmed().toUpper();
    if (kind != S("N") && kind != S("S"))
        return c.fail(S("Indicare 'N' (previsione) o 'S' (pluriennale)."));
    const std::optional<Recalculation> recalc = ParseRecalculation(c.text(S("RICALCOLO")));
    if (!recalc)
        return c.fail(S("Il ricalcolo delle colonne deve essere 'E', 'P', 'S' o 'N'."));
    SqlRunner& sql = c.sql();
    RefuseHeldRows(c, t.table);
    const int years = YearCount(sql);
    const bool annual = kind == S("N");

    // what is stored, by side, unit and row: the two first columns, the years, the non-recurring part
    const QString app = t.bySide ? S("APP") : S("'S'");
    const QString nonRecurring = t.bySide ? S(", NONRIC1, NONRIC2, NONRIC3") : S(", NULL, NULL, NULL");
    std::map<std::tuple<QString, QString, qint64>, QVariantList> stored;
    for (const QVariantList& r : AllRows(sql,
             S("SELECT ") + app
                 + S(", UEB118, NUMRIGA, RESPRESUNTI, ASSESTATO, PREV1, PREV2, PREV3, PREV4, PREV5")
                 + nonRecurring + S(" FROM ") + t.table + S(" WHERE ESER = ?"),
             { *year }))
        stored[{ r.at(0).toString(), r.at(1).toString(), r.at(2).toLongLong() }] = r.mid(3);

    const std::map<UnitKey, UnitFigures> units = ReadUnitFigures(sql, t, *year, years);
    // The amounts to keep are already in `stored`; deleting earlier would lose them. A unit that
    // has left the plan is not written again, so its typed values go with its rows.
    sql.exec(S("DELETE FROM ") + t.table + S(" WHERE ESER = ?"), { *year });
    QStringList columns
        = { S("ESER"), S("UEB118"), S("NUMRIGA"), S("DESNUMRIGA"), S("DESNUMRIGA__1"), S("RESPRESUNTI"),
              S("ASSESTATO"), S("PREV1"), S("PREV2"), S("PREV3"), S("PREV4"), S("PREV5"), S("TMSLOCK") };
    // These columns stand at the end, in the order in which the values are appended for each row
    // below; the two lists must change together.
    if (t.bySide)
        columns << S("APP") << S("NONRIC1") << S("NONRIC2") << S("NONRIC3");
    const QString insert = S("INSERT INTO ") + t.table + S(" (") + columns.join(S(", ")) + S(") VALUES (")
        + QStringList(columns.size(), S("?")).join(S(", ")) + S(")");
    const QString stamp = NewLockStamp();
    for (const auto& [key, u] : units) {
        const bool revenue = key.first == S("E");
        for (const RowText& text : kUnitRows) {
            const auto found = stored.find({ key.first, key.second, text.row });
            // Ten nulls, the same width as a stored row, so that a unit seen for the first time
            // takes the computed figure in every column.
            const QVariantList none(10);
            const QVariantList& st = found == stored.end() ? none : found->second;
            // a column is recalculated when asked, or when nothing is stored to keep
            auto pick = [&](bool fresh, qint64 computed, int index) -> QVariant {
                // With 500 stored and 700 computed, a fresh column gives 700 and a kept one 500. A
                // stored zero is a value and is kept; only null falls back to the computed amount.
                return fresh || st.at(index).isNull() ? computed : st.at(index).toLongLong();
            };
            QVariantList prev, nonRic;
            QVariant residual = qint64(0), adjusted = qint64(0);
            for (int k = 0; k < kMaxYears; ++k) {
                qint64 computed = 0;
                // Row 3 has a computed amount only for the budget year. For the later years it
                // computes 0, which is also what a generation of kind "S" writes there.
                if (text.row == 1)
                    computed = u.forecast[k];
                else if (text.row == 2)
                    computed = u.committed[k];
                else if (k == 0)
                    computed = u.cash;
                // the committed row is computed, never kept; kind "N" writes the budget year, "S" the later
                // ones
                const bool fresh = text.row == 2 || (k == 0 ? annual : !annual);
                // Years beyond YearCount are written as null, whatever was stored: with three
                // years PREV4 and PREV5 are empty.
                prev << (k < years ? pick(fresh, computed, 2 + k) : QVariant());
                // The non-recurring part exists for three years and only on the forecast row of
                // revenue units; elsewhere the columns are null.
                if (k < 3)
                    nonRic << (text.row == 1 && revenue
                            ? pick(k == 0 ? annual : !annual, u.nonRecurring[k], 7 + k)
                            : QVariant());
            }
            // Row 1 takes both leading columns and row 3 only the adjusted cash. Row 2, and the
            // residues of row 3, keep the zeros set above. Being keyed to RICALCOLO, these columns
            // do not depend on TIPO.
            if (text.row == 1) {
                residual = pick(recalc->first, u.residual, 0);
                adjusted = pick(recalc->second, u.adjusted, 1);
            } else if (text.row == 3) {
                adjusted = pick(recalc->second, u.adjustedCash, 1);
            }
            QVariantList values
                = { *year, key.second, text.row, S(text.italian), S(text.german), residual, adjusted };
            values << prev << stamp;
            if (t.bySide)
                values << key.first << nonRic;
            sql.later(insert, values);
        }
    }
    return 1;
}

// --- the multi-year tied fund ---------------------------------------------------------------------

// For the budget year and each year after, by mission and programme: (a) the fund at 31/12 of the
// year before (the previous year's adjusted fund chapters, then (h) of the year before), (b) what the
// year spends covered by it, (c) = a - b what of it goes on to later years, (d) (e) (f) the new fund
// the office expects to set aside for the next year, the one after and later ones (typed), (g) =
// d + e + f the fund set aside in the year, (h) = c + g the fund at 31/12 of the year.
void GenerateFund(CallContext& c, qint64 year, int years)
{
    SqlRunner& sql = c.sql();
    // Checked before anything is read or deleted, so a row held by another session stops the
    // rewrite while the old rows are still whole.
    RefuseHeldRows(c, S("CFBILPRE118FPV"));
    using Pair = std::pair<qint64, qint64>;
    // Slots are shifted by one against UnitFigures: for the budget of 2025, slot 0 is 2024, slot 1
    // is 2025 and slot 3 is 2027. That is why the writing loop reads slot k + 1 for year k.
    std::map<Pair, std::array<qint64, kMaxYears + 1>> fund, covered; // index 0: the year before
    // A chapter flagged as fund counts only in the first sum, even if it also carries the coverage
    // flag. The fund takes the adjusted appropriation, the covered spending the initial one.
    for (const QVariantList& r : AllRows(sql,
             S("SELECT c.ESER, m.CODICE, p.CODICE, SUM(CASE WHEN COALESCE(c.FLFONDOPLUR, 'N') = 'S' THEN ")
                 + Adjusted(S("c"))
                 + S(" ELSE 0 END), SUM(CASE WHEN COALESCE(c.FLFONDOPLUR, 'N') <> 'S' AND "
                     "COALESCE(c.FLCOPFPLUR, 'N') = 'S' "
                     "THEN COALESCE(c.STANZINI, 0) ELSE 0 END) FROM CFCAPITOLIPEG c "
                     "JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118 JOIN CFCLASSIF118 m ON m.ID = "
                     "u.IDCLASS1 "
                     "JOIN CFCLASSIF118 p ON p.ID = u.IDCLASS2 WHERE c.APP = 'S' AND c.ESER BETWEEN ? AND ? "
                     "GROUP BY c.ESER, m.CODICE, p.CODICE"),
             { year - 1, year + years - 1 })) {
        const Pair key { r.at(1).toLongLong(), r.at(2).toLongLong() };
        const qint64 k = r.at(0).toLongLong() - year + 1;
        fund[key][k] = Cents(r.at(3));
        covered[key][k] = Cents(r.at(4));
    }
    // D, E and F are the typed columns and cannot be worked out again, so they are read before the
    // delete. They are found again by year offset, mission and programme.
    std::map<std::tuple<qint64, qint64, qint64>, QVariantList> stored;
    for (const QVariantList& r : AllRows(sql,
             S("SELECT NUMESERPLUR, CODMIS, CODPROGR, D, E, F FROM CFBILPRE118FPV WHERE ESER = ?"), { year }))
        stored[{ r.at(0).toLongLong(), r.at(1).toLongLong(), r.at(2).toLongLong() }] = r.mid(3);
    sql.exec(S("DELETE FROM CFBILPRE118FPV WHERE ESER = ?"), { year });
    const QString stamp = NewLockStamp();
    // Both maps get their keys from the same rows, so going through `fund` also reaches every
    // covered amount. A pair that has no chapters left in these years is not written again.
    for (const auto& [key, amounts] : fund) {
        // Only the year before comes from the chapters; the loop then carries the fund forward by
        // itself, and the later slots of `amounts` are not used.
        qint64 a = amounts[0];
        for (int k = 0; k < years; ++k) {
            const qint64 b = covered[key][k + 1];
            const auto found = stored.find({ k, key.first, key.second });
            const qint64 d = found == stored.end() ? 0 : Cents(found->second.at(0));
            const qint64 e = found == stored.end() ? 0 : Cents(found->second.at(1));
            const qint64 f = found == stored.end() ? 0 : Cents(found->second.at(2));
            // With a = 1000, b = 300 and 200 typed in all, c is 700, g is 200 and h is 900.
            const qint64 g = d + e + f, h = a - b + g;
            sql.later(S("INSERT INTO CFBILPRE118FPV (ESER, NUMESERPLUR, CODMIS, CODPROGR, A, B, C, D, E, F, "
                        "G, H, TMSLOCK) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { year, k, key.first, key.second, a, b, a - b, d, e, f, g, h, stamp });
            // The closing fund of one year opens the next: the 900 of the example becomes the next
            // year's a. The years must therefore be taken in rising order.
            a = h;
        }
    }
}

// --- statements of lines: balances, debt limits, presumed result -------------------------------------

// The amounts of the lines already worked out, by row: one per column.
using LineValues = QHash<int, QList<qint64>>;
using LineAmount = std::function<qint64(int column, const LineValues& done)>;

// One row of a statement. WriteLines calls `amount` once per column and passes the rows before it,
// so a line may refer only to lines placed above it in the list.
struct Line {
    int row;
    QString italian;
    QString german;
    LineAmount amount; // empty: typed by the office, kept from one generation to the next
};

// The signed sum of lines above.
LineAmount Total(QList<std::pair<int, int>> terms)
{
    // The terms are captured by value because the function outlives this call. A row not yet
    // worked out counts as zero without any error, so a total placed before its terms would come
    // out wrong. With rows 20, 30 and 40 at 500, 100 and 50 and signs +, -, -, the result is 350.
    return [terms](int column, const LineValues& done) {
        qint64 sum = 0;
        for (const auto& [row, sign] : terms)
            sum += sign * done.value(row).value(column);
        return sum;
    };
}

// Rewrites a statement for one year, working out the lines from top to bottom. `columns` names the
// amount columns in order, and their position is the column number given to each line's function.
// `shownFlag` tells whether the table has the FLNUMRIGA column.
void WriteLines(CallContext& c, const QString& table, qint64 year, const QStringList& columns, bool shownFlag,
    const QList<Line>& lines)
{
    SqlRunner& sql = c.sql();
    RefuseHeldRows(c, table);
    // Typed amounts are kept by row number: giving a typed line another number would lose its
    // amounts or hand them to a different line.
    QHash<int, QVariantList> stored;
    for (const QVariantList& r : AllRows(sql,
             S("SELECT NUMRIGA, ") + columns.join(S(", ")) + S(" FROM ") + table + S(" WHERE ESER = ?"),
             { year }))
        stored.insert(r.at(0).toInt(), r.mid(1));
    sql.exec(S("DELETE FROM ") + table + S(" WHERE ESER = ?"), { year });
    QStringList all
        = { S("ESER"), S("NUMRIGA"), S("DESCRIZIONE"), S("DESCRIZIONE__1"), S("FLMODIFICAB"), S("TMSLOCK") };
    if (shownFlag)
        all << S("FLNUMRIGA");
    all << columns;
    const QString insert = S("INSERT INTO ") + table + S(" (") + all.join(S(", ")) + S(") VALUES (")
        + QStringList(all.size(), S("?")).join(S(", ")) + S(")");
    const QString stamp = NewLockStamp();
    LineValues done;
    for (const Line& line : lines) {
        QList<qint64> amounts;
        // A line with a function ignores what is stored; one without takes the stored amounts
        // back, or zero in the first generation of the year.
        for (int col = 0; col < columns.size(); ++col)
            amounts << (line.amount ? line.amount(col, done) : Cents(stored.value(line.row).value(col)));
        // Typed lines go in as well as computed ones, since the totals further down add up both
        // kinds.
        done.insert(line.row, amounts);
        // FLMODIFICAB tells typed lines ('S') from computed ones ('N'), whose amounts the next
        // generation replaces.
        QVariantList values
            = { year, line.row, line.italian, line.german, line.amount ? S("N") : S("S"), stamp };
        if (shownFlag)
            values << S("S");
        for (qint64 a : amounts)
            values << a;
        sql.later(insert, values);
    }
}

QString Codes(const QList<int>& codes)
{
    QStringList list;
    for (int code : codes)
        list << QString::number(code);
    return list.join(S(", "));
}

// The chapters of a year whose unit's title is among `titles` (revenue leaves its fund chapters out).
QString TitleChapters(bool revenue, const QList<int>& titles)
{
    // The text ends inside a WHERE, so callers add further conditions with AND. The title is read
    // from IDCLASS1 for revenue and from IDCLASS3 for expenditure. Titles 1, 2 and 3 give "IN (1,
    // 2, 3)"; the list must not be empty, as "IN ()" is not standard SQL.
    return QStringLiteral(
        " JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118 JOIN CFCLASSIF118 k ON k.ID = u.IDCLASS%1 "
        "WHERE c.APP = '%2' AND k.CODICE IN (%3)%4")
        .arg(revenue ? 1 : 3)
        .arg(revenue ? S("E") : S("S"))
        .arg(Codes(titles))
        .arg(revenue ? S(" AND COALESCE(c.FLFONDOPLUR, 'N') <> 'S'") : QString());
}

qint64 TitleForecast(SqlRunner& sql, qint64 year, bool revenue, const QList<int>& titles)
{
    // Sums the initial appropriations, without variations. A year that has no matching chapters
    // gives 0.
    return Cents(sql.scalar(S("SELECT COALESCE(SUM(c.STANZINI), 0) FROM CFCAPITOLIPEG c")
            + TitleChapters(revenue, titles) + S(" AND c.ESER = ?"),
        { year }));
}

// What the movements of a year amount to (assessments or commitments not annulled), on all chapters
// or those of `titles`.
qint64 MovementTotal(SqlRunner& sql, qint64 year, bool revenue, const QList<int>& titles = {})
{
    const QString view = revenue ? S("VWFRMCFACC") : S("VWFRMCFIMP");
    // Without the view of the movements the total is zero, and the statements that use it are
    // still written.
    if (!sql.viewExists(view))
        return 0;
    // The neutral condition opens a WHERE for the AND clauses that follow, as TitleChapters does
    // in the other case.
    const QString chapters = titles.isEmpty() ? S(" WHERE 1 = 1") : TitleChapters(revenue, titles);
    return Cents(sql.scalar(S("SELECT COALESCE(SUM(m.IMPINI), 0) FROM ") + view
            + S(" m JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO") + chapters
            + S(" AND m.DTAANN IS NULL AND m.ESER = ?"),
        { year }));
}

// The fund chapters of a side in a year, adjusted.
qint64 FundChapters(SqlRunner& sql, qint64 year, bool revenue)
{
    // Revenue gives the fund the year opens with and expenditure the one it closes with, which is
    // how ResultLines uses the two sides.
    return Cents(sql.scalar(S("SELECT COALESCE(SUM(") + Adjusted(S("c"))
            + S("), 0) FROM CFCAPITOLIPEG c WHERE c.ESER = ? AND c.APP = ? "
                "AND COALESCE(c.FLFONDOPLUR, 'N') = 'S'"),
        { year, revenue ? S("E") : S("S") }));
}

QList<Line> BalanceLines(SqlRunner& sql, qint64 year)
{
    // Turns a set of titles into a line function: for 2025, column 0 sums the chapters of 2025 and
    // column 2 those of 2027. The query runs when WriteLines asks for the amount, and `sql` is
    // held by reference, so the lines must be used while the runner exists.
    auto forecast = [&sql, year](bool revenue, QList<int> titles) -> LineAmount {
        return [&sql, year, revenue, titles](int column, const LineValues&) {
            return TitleForecast(sql, year + column, revenue, titles);
        };
    };
    // Rows 70 and 80 move money between the two parts, so they enter the totals of rows 90 and 140
    // with opposite signs. An amount of 100 in row 70 raises the current balance by 100 and lowers
    // the investment one by 100.
    return {
        { 10, S("A) Fondo pluriennale vincolato di entrata per spese correnti (+)"),
            S("A) Mehrjähriger zweckgebundener Fonds für laufende Ausgaben (+)"), {} },
        { 20, S("B) Entrate titoli 1.00 - 2.00 - 3.00 (+)"), S("B) Einnahmen Titel 1.00 - 2.00 - 3.00 (+)"),
            forecast(true, { 1, 2, 3 }) },
        { 30, S("D) Spese Titolo 1.00 - Spese correnti (-)"),
            S("D) Ausgaben Titel 1.00 - Laufende Ausgaben (-)"), forecast(false, { 1 }) },
        { 40, S("F) Spese Titolo 4.00 - Quote di capitale amm.to dei mutui e prestiti (-)"),
            S("F) Ausgaben Titel 4.00 - Tilgung von Darlehen und Anleihen (-)"), forecast(false, { 4 }) },
        { 50, S("G) Somma finale (G=A+B-D-F)"), S("G) Endsumme (G=A+B-D-F)"),
            Total({ { 10, 1 }, { 20, 1 }, { 30, -1 }, { 40, -1 } }) },
        { 60, S("H) Utilizzo avanzo di amministrazione per spese correnti (+)"),
            S("H) Verwendung des Verwaltungsüberschusses für laufende Ausgaben (+)"), {} },
        { 70, S("I) Entrate di parte capitale destinate a spese correnti (+)"),
            S("I) Investitionseinnahmen für laufende Ausgaben (+)"), {} },
        { 80, S("L) Entrate di parte corrente destinate a spese di investimento (-)"),
            S("L) Laufende Einnahmen für Investitionsausgaben (-)"), {} },
        { 90, S("O) EQUILIBRIO DI PARTE CORRENTE (O=G+H+I-L)"),
            S("O) GLEICHGEWICHT DES LAUFENDEN TEILS (O=G+H+I-L)"),
            Total({ { 50, 1 }, { 60, 1 }, { 70, 1 }, { 80, -1 } }) },
        { 100, S("P) Utilizzo avanzo di amministrazione per spese di investimento (+)"),
            S("P) Verwendung des Verwaltungsüberschusses für Investitionsausgaben (+)"), {} },
        { 110, S("Q) Fondo pluriennale vincolato di entrata per spese in conto capitale (+)"),
            S("Q) Mehrjähriger zweckgebundener Fonds für Investitionsausgaben (+)"), {} },
        { 120, S("R) Entrate titoli 4.00 - 5.00 - 6.00 (+)"), S("R) Einnahmen Titel 4.00 - 5.00 - 6.00 (+)"),
            forecast(true, { 4, 5, 6 }) },
        { 130, S("U) Spese Titolo 2.00 - Spese in conto capitale (-)"),
            S("U) Ausgaben Titel 2.00 - Investitionsausgaben (-)"), forecast(false, { 2 }) },
        { 140, S("Z) EQUILIBRIO DI PARTE CAPITALE (Z=P+Q+R-I+L-U)"),
            S("Z) GLEICHGEWICHT DES INVESTITIONSTEILS (Z=P+Q+R-I+L-U)"),
            Total({ { 100, 1 }, { 110, 1 }, { 120, 1 }, { 70, -1 }, { 80, 1 }, { 130, -1 } }) },
    };
}

// The interest the body may pay on its debt: a tenth of the current revenue assessed two years before.
QList<Line> DebtLines(SqlRunner& sql, qint64 year)
{
    // For the budget of 2025 this is the revenue assessed in 2023. It is read once here, and row
    // 20 then takes its tenth from row 10.
    const qint64 current = MovementTotal(sql, year - 2, true, { 1, 2, 3 });
    return {
        { 10, S("Entrate correnti (titoli 1, 2 e 3) accertate nell'esercizio %1").arg(year - 2),
            S("Im Jahr %1 festgestellte laufende Einnahmen (Titel 1, 2 und 3)").arg(year - 2),
            [current](int, const LineValues&) { return current; } },
        { 20, S("Limite di impegno per interessi passivi (10% delle entrate correnti)"),
            S("Höchstbetrag der Passivzinsen (10% der laufenden Einnahmen)"),
            [](int column, const LineValues& done) {
                // One tenth of row 10: current revenue of 1000000 cents gives a limit of 100000.
                // Row 50 subtracts the interest typed in rows 30 and 40 from it, and may become
                // negative.
                return MulDivRound(done.value(10).value(column), 1, 10);
            } },
        { 30, S("Interessi su mutui, prestiti e altre forme di indebitamento in essere"),
            S("Zinsen auf bestehende Darlehen und Schulden"), {} },
        { 40, S("Interessi su garanzie prestate"), S("Zinsen auf geleistete Bürgschaften"), {} },
        { 50, S("Disponibilità per nuovi interessi passivi"), S("Verfügbarer Betrag für neue Passivzinsen"),
            Total({ { 20, 1 }, { 30, -1 }, { 40, -1 } }) },
        { 60, S("Debito contratto al 31/12/%1").arg(year - 2),
            S("Aufgenommene Schulden zum 31.12.%1").arg(year - 2), {} },
        { 70, S("Debito autorizzato nell'esercizio %1").arg(year - 1),
            S("Im Jahr %1 genehmigte Schulden").arg(year - 1), {} },
        { 80, S("Totale debito"), S("Gesamtverschuldung"), Total({ { 60, 1 }, { 70, 1 } }) },
    };
}

QList<Line> ResultLines(SqlRunner& sql, qint64 year)
{
    const qint64 before = year - 1;
    // These amounts are queried while the list is being built and do not depend on the column; the
    // function only returns the number it captured.
    auto fixed
        = [](qint64 amount) -> LineAmount { return [amount](int, const LineValues&) { return amount; }; };
    // Everything refers to the year before the budget. Row 80 closes the part known so far, and
    // row 150 starts from it and adds only the expected rows 90 to 140, so that rows 10 to 70 are
    // not counted twice.
    return {
        { 10, S("(+) Risultato di amministrazione iniziale dell'esercizio %1").arg(before),
            S("(+) Anfängliches Verwaltungsergebnis %1").arg(before), {} },
        { 20, S("(+) Fondo pluriennale vincolato iniziale dell'esercizio %1").arg(before),
            S("(+) Anfänglicher mehrjähriger zweckgebundener Fonds %1").arg(before),
            fixed(FundChapters(sql, before, true)) },
        { 30, S("(+) Entrate già accertate nell'esercizio %1").arg(before),
            S("(+) Bereits festgestellte Einnahmen %1").arg(before),
            fixed(MovementTotal(sql, before, true)) },
        { 40, S("(-) Uscite già impegnate nell'esercizio %1").arg(before),
            S("(-) Bereits zweckgebundene Ausgaben %1").arg(before),
            fixed(MovementTotal(sql, before, false)) },
        { 50, S("(-) Riduzione dei residui attivi già verificatasi"),
            S("(-) Bereits eingetretene Minderung der Aktivrückstände"), {} },
        { 60, S("(+) Incremento dei residui attivi già verificato"),
            S("(+) Bereits eingetretene Erhöhung der Aktivrückstände"), {} },
        { 70, S("(+) Riduzione dei residui passivi già verificatasi"),
            S("(+) Bereits eingetretene Minderung der Passivrückstände"), {} },
        { 80, S("= Risultato di amministrazione alla data di redazione del bilancio"),
            S("= Verwaltungsergebnis zum Tag der Haushaltserstellung"),
            Total({ { 10, 1 }, { 20, 1 }, { 30, 1 }, { 40, -1 }, { 50, -1 }, { 60, 1 }, { 70, 1 } }) },
        { 90, S("(+) Entrate che si prevede di accertare per il restante periodo"),
            S("(+) Im restlichen Zeitraum erwartete Einnahmen"), {} },
        { 100, S("(-) Spese che si prevede di impegnare per il restante periodo"),
            S("(-) Im restlichen Zeitraum erwartete Ausgaben"), {} },
        { 110, S("(-) Riduzione dei residui attivi presunta per il restante periodo"),
            S("(-) Erwartete Minderung der Aktivrückstände"), {} },
        { 120, S("(+) Incremento dei residui attivi presunto per il restante periodo"),
            S("(+) Erwartete Erhöhung der Aktivrückstände"), {} },
        { 130, S("(+) Riduzione dei residui passivi presunta per il restante periodo"),
            S("(+) Erwartete Minderung der Passivrückstände"), {} },
        { 140, S("(-) Fondo pluriennale vincolato finale presunto dell'esercizio %1").arg(before),
            S("(-) Erwarteter mehrjähriger zweckgebundener Fonds am Ende %1").arg(before),
            fixed(FundChapters(sql, before, false)) },
        { 150, S("A) Risultato di amministrazione presunto al 31/12/%1").arg(before),
            S("A) Erwartetes Verwaltungsergebnis zum 31.12.%1").arg(before),
            Total({ { 80, 1 }, { 90, 1 }, { 100, -1 }, { 110, -1 }, { 120, 1 }, { 130, 1 }, { 140, -1 } }) },
    };
}

// Runs the whole generation in sequence: unit rows, tied fund, balances, debt limits, presumed
// result and finally the generation date. The parts after the first do not check the year or the
// parameters again; they rely on GenerateUnitRows having done so.
int GenerateBudget118(CallContext& c)
{
    const UnitTarget budget { S("CFBILPRE118"), S("1 = 1"), true };
    // A result below 1 means that the unit rows were refused; nothing else is generated and no
    // date is written.
    if (GenerateUnitRows(c, budget) < 1)
        return 0;
    SqlRunner& sql = c.sql();
    // The year can be dereferenced here because GenerateUnitRows has already refused a missing
    // one.
    const qint64 year = *c.integer(S("ESER"));
    GenerateFund(c, year, YearCount(sql));
    // The balances have three year columns even when YearCount is five.
    WriteLines(c, S("CFBILPRE118EQBIL"), year, { S("PREV1"), S("PREV2"), S("PREV3") }, true,
        BalanceLines(sql, year));
    WriteLines(c, S("CFBILPRE118LIMDEB"), year, { S("PREV") }, false, DebtLines(sql, year));
    WriteLines(c, S("CFBILPRE118RISAMMPRES"), year, { S("PREV") }, false, ResultLines(sql, year));
    WriteGenerationDate(sql, c.text(S("TIPO")).trimmed().toUpper() == S("N"));
    return 1;
}

// --- the doubtful-debt fund -------------------------------------------------------------------------

int GenerateDoubtfulDebtFund(CallContext& c)
{
    // The same year checks as for the budget apply: an approved year, or one without chapters in
    // the plan, is refused.
    const std::optional<qint64> year = GenerationYear(c);
    SqlRunner& sql = c.sql();
    RefuseHeldRows(c, S("CFBILPRE118FSC"));
    const int years = YearCount(sql);

    // A revenue typology: its title's code, its own id, which links it to forecasts and ratios,
    // its own code, which forms the UEB118 text, and its four names.
    struct Type {
        qint64 title, typology, code;
        QVariantList des;
    };
    std::vector<Type> types;
    // The order by title matters: the writing loop closes a title's total when the next type has
    // another title, so the types of one title must stand together.
    for (const QVariantList& r : AllRows(sql,
             S("SELECT DISTINCT t.CODICE, y.ID, y.CODICE, y.DES, y.DES__1, y.DES__2, y.DES__3 FROM "
               "CFCAPITOLIPEG c "
               "JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118 JOIN CFCLASSIF118 t ON t.ID = u.IDCLASS1 "
               "JOIN CFCLASSIF118 y ON y.ID = u.IDCLASS2 WHERE c.APP = 'E' AND c.ESER BETWEEN ? AND ? "
               "AND t.CODICE BETWEEN 1 AND 5 ORDER BY t.CODICE, y.CODICE"),
             { *year, *year + years - 1 }))
        types.push_back({ r.at(0).toLongLong(), r.at(1).toLongLong(), r.at(2).toLongLong(), r.mid(3) });
    // A typology without chapters in a given year keeps a zero in that slot, as the arrays start
    // out filled with zeros.
    QHash<qint64, Years> forecast; // typology -> offset
    for (const QVariantList& r :
        AllRows(sql,
            S("SELECT u.IDCLASS2, c.ESER, COALESCE(SUM(c.STANZINI), 0) FROM CFCAPITOLIPEG c "
              "JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118 WHERE c.APP = 'E' AND c.ESER BETWEEN ? AND ? "
              "GROUP BY u.IDCLASS2, c.ESER"),
            { *year, *year + years - 1 }))
        forecast[r.at(0).toLongLong()][r.at(1).toLongLong() - *year] = Cents(r.at(2));
    const doubtfulfund::Ratios ratios = doubtfulfund::CollectionRatios(sql, *year);

    // an effective amount that differs from the obligatory one was typed: it is kept
    QHash<QString, qint64> typed;
    for (const QVariantList& r : AllRows(sql,
             S("SELECT NUMESERPLUR, UEB118, FONDOEFFET FROM CFBILPRE118FSC WHERE ESER = ? AND NUMRIGA = 1 "
               "AND FONDOEFFET IS NOT NULL AND FONDOEFFET <> COALESCE(FONDOOBB, 0)"),
             { *year }))
        typed.insert(r.at(0).toString() + S("|") + r.at(1).toString(), r.at(2).toLongLong());
    // Must follow the reading of the typed amounts above, which exist only in these rows.
    sql.exec(S("DELETE FROM CFBILPRE118FSC WHERE ESER = ?"), { *year });

    const QString insert
        = S("INSERT INTO CFBILPRE118FSC (ESER, NUMESERPLUR, UEB118, NUMRIGA, DENOMINAZIONE, "
            "DENOMINAZIONE__1, DENOMINAZIONE__2, "
            "DENOMINAZIONE__3, STANZINI, FONDOOBB, FONDOEFFET, PERCACCANT, FLMODIFICAB, TMSLOCK) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString stamp = NewLockStamp();
    struct Sum {
        qint64 planned = 0, obligatory = 0, effective = 0;
    };
    auto write
        = [&](int k, const QString& ueb, int row, const QVariantList& des, const Sum& s, bool modifiable) {
              // `des` has to bring exactly four values, one for each name column; more or fewer
              // would shift the amounts against the placeholders.
              QVariantList values = { *year, k, ueb, row };
              values << des << s.planned << s.obligatory << s.effective << doubtfulfund::ShareOf(s.effective, s.planned)
                     << (modifiable ? S("S") : S("N")) << stamp;
              sql.later(insert, values);
          };
    for (int k = 0; k < years; ++k) {
        // `all` runs through the whole year, `title` only through the current title; both start
        // again at zero for each year.
        Sum all, title;
        for (size_t i = 0; i < types.size(); ++i) {
            const Type& t = types[i];
            const QString ueb = QStringLiteral("%1.%2").arg(t.title).arg(t.code);
            Sum s;
            s.planned = forecast.value(t.typology)[k];
            // The percentage is in hundredths of a per cent, hence the division by 10000: 200000
            // planned at 2500 (25%) sets aside 50000.
            s.obligatory = MulDivRound(s.planned, doubtfulfund::SetAsidePercentage(ratios.value(t.typology)), 10000);
            s.effective = typed.value(QString::number(k) + S("|") + ueb, s.obligatory);
            write(k, ueb, 1, t.des, s, true);
            // The totals add the rounded amounts of the single rows, so they agree with the rows
            // shown. The share of a total is worked out from its own sums and not by adding
            // percentages.
            for (Sum* total : { &title, &all }) {
                total->planned += s.planned;
                total->obligatory += s.obligatory;
                total->effective += s.effective;
            }
            // Closes the title after its last type. The size test comes first, so that types[i +
            // 1] is not read past the end.
            if (i + 1 == types.size() || types[i + 1].title != t.title) {
                write(k, QStringLiteral("%1.TOT").arg(t.title), 2,
                    { S("Totale Titolo %1").arg(t.title), S("Summe Titel %1").arg(t.title), QVariant(),
                        QVariant() },
                    title, false);
                title = Sum();
            }
        }
        // With no types there are no rows at all for the year, not even a grand total of zero.
        if (!types.empty())
            write(k, S("TOTALE"), 3, { S("Totale generale"), S("Gesamtsumme"), QVariant(), QVariant() }, all,
                false);
    }
    return 1;
}

// --- the approval -----------------------------------------------------------------------------------

int ApproveBudget(CallContext& c)
{
    // The approval checks what was typed, finds the year from the stored option, makes sure that
    // its budget exists and has no blocking faults, and only then writes: the deliberation, the
    // new approved year and the shifted confirmation dates.
    const QString date = c.text(S("DTADELIBERA")).trimmed(), number = c.text(S("NUMDELIBERA")).trimmed();
    if (date.isEmpty() || number.isEmpty())
        return c.fail(S("Indicare il numero e la data della delibera di approvazione del Consiglio."));
    // A date that matches the pattern but does not exist, such as 31/02/2025, also comes out
    // invalid.
    const QDate day = QDate::fromString(date, S("dd/MM/yyyy"));
    if (!day.isValid())
        return c.fail(S("La data della delibera (%1) non è valida: indicarla come gg/mm/aaaa.").arg(date));
    // Ten digits is the width of the NUMDELIBERA column. The number stays text, so leading zeros
    // are stored as typed.
    static const QRegularExpression digits(S("^[0-9]{1,10}$"));
    if (!digits.match(number).hasMatch())
        return c.fail(
            S("Il numero della delibera (%1) deve essere di sole cifre, al più dieci.").arg(number));
    // Both values are entered twice and compared as text after trimming: "12" and "012" do not
    // match.
    if (date != c.text(S("DTADELIBERA2")).trimmed() || number != c.text(S("NUMDELIBERA2")).trimmed())
        return c.fail(S("Il numero e la data della delibera non corrispondono."));
    SqlRunner& sql = c.sql();
    // the option row is held until the end: two approvals at once cannot both move the year
    const QVariant approvedText = sql.scalar(
        S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ANNOAPPBIL'") + sql.forUpdate());
    // A missing option reads as empty text, which fails the conversion like any other text that is
    // not a number.
    bool ok = false;
    const qint64 approved = approvedText.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return c.fail(S("Manca l'anno dell'ultimo bilancio approvato (opzione ANNOAPPBIL)."));
    // The caller does not choose the year: after 2024 only 2025 can be approved, so no year is
    // skipped or approved twice.
    const qint64 year = approved + 1;
    if (!sql.exists(S("SELECT 1 FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), { year }))
        return c.fail(S(
            "Il bilancio dell'esercizio %1 non è stato generato: eseguire prima la generazione del bilancio.")
                          .arg(year));
    if (const QStringList faults = BudgetBlockingFaults(sql, year); !faults.isEmpty())
        return c.fail(S("Il bilancio dell'esercizio %1 non può essere approvato: %2. Correggere il P.E.G. e generare di nuovo il bilancio.")
                          .arg(year)
                          .arg(faults.join(S("; "))));
    // The year is the key of this table, so it holds one deliberation per budget. The date is
    // stored in ISO form, unlike the dd/MM/yyyy in which it is entered.
    sql.exec(S("INSERT INTO CFAPPROVBILPREV (ESER, NUMDELIBERA, DTADELIBERA, DTAREGISTRAZIONE, UTENTE) "
               "VALUES (?, ?, ?, ?, ?)"),
        { year, number, day.toString(Qt::ISODate), UtcTimestamp(), c.session().userName });
    // From here on GenerationYear refuses this year, so the approved budget can no longer be
    // regenerated.
    WriteOption(sql, S("ANNOAPPBIL"), QString::number(year), S("Anno dell'ultimo bilancio approvato"));
    // the plan confirmations are kept by their distance from the approved year: each moves one closer
    for (int k = 0; k < kMaxYears; ++k) {
        const QString name = k == 0 ? S("DTACONFPEGPREV") : S("DTACONFPEGPLUR%1").arg(k);
        const QString next = ReadOption(sql, S("DTACONFPEGPLUR%1").arg(k + 1));
        // An empty successor clears an option that exists, since its old date belonged to another
        // year; an option that does not exist is not created just to hold nothing.
        if (!next.isEmpty() || sql.exists(S("SELECT 1 FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), { name }))
            WriteOption(sql, name, next.isEmpty() ? QString() : next, S("Data di conferma del P.E.G."));
    }
    return 1;
}

} // namespace

// --- what the generations share ---------------------------------------------------------------------

int YearCount(SqlRunner& sql)
{
    // A missing option or any value other than "1" gives three years.
    return ReadOption(sql, S("INDSTATSPECIALE")) == S("1") ? 5 : 3;
}

// Reads the year and refuses it when missing, already approved or without chapters. The code after
// each refusal uses the year as if present, so it relies on refuse() not returning.
std::optional<qint64> GenerationYear(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        c.refuse(S("L'esercizio è obbligatorio."));
    SqlRunner& sql = c.sql();
    bool ok = false;
    const qint64 approved = ReadOption(sql, S("ANNOAPPBIL")).toLongLong(&ok);
    // If 2024 is approved, 2024 and earlier years are refused and 2025 passes. When the option is
    // missing or not a number, this check is skipped.
    if (ok && *year <= approved)
        c.refuse(
            S("Il bilancio dell'esercizio %1 è già approvato: non può essere generato di nuovo.").arg(*year));
    if (!sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), { *year }))
        c.refuse(S("Il P.E.G. dell'esercizio %1 non ha capitoli.").arg(*year));
    return year;
}

// The generations replace all the rows of a year, so a lock on a single row matters as much as one
// on the whole table. The "*" key is checked first, then every key that other sessions have on the
// table, whichever year it belongs to.
void RefuseHeldRows(CallContext& c, const QString& table)
{
    SqlRunner& sql = c.sql();
    CheckNotHeldByOthers(sql, table, S("*"), c.sessionCode());
    // The keys are collected first, because CheckNotHeldByOthers uses the same runner while it
    // would still be reading this query.
    QStringList keys;
    QSqlQuery q = sql.query(
        S("SELECT CHIAVE FROM CFLOCKS WHERE TABELLA = ? AND CODSESSIONE <> ?"), { table, c.sessionCode() });
    while (q.next())
        keys << q.value(0).toString();
    for (const QString& key : keys)
        CheckNotHeldByOthers(sql, table, key, c.sessionCode());
}

// The first flag renews the presumed residues, the second the adjusted figures. Case and outer
// spaces do not matter; an empty or unknown letter gives no value, and the caller then refuses the
// generation.
std::optional<Recalculation> ParseRecalculation(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t == S("E"))
        return Recalculation { true, true };
    if (t == S("P"))
        return Recalculation { true, false };
    if (t == S("S"))
        return Recalculation { false, true };
    if (t == S("N"))
        return Recalculation { false, false };
    return std::nullopt;
}

void WriteGenerationDate(SqlRunner& sql, bool annual)
{
    // Written in local time, with dots between hours, minutes and seconds. The annual and the
    // multi-year generation each have their own option, so one does not overwrite the date of the
    // other.
    WriteOption(sql, annual ? S("DTAGENBILPREV") : S("DTAGENBILPLUR"),
        QDateTime::currentDateTime().toString(S("dd/MM/yyyy hh.mm.ss")),
        annual ? S("Data di generazione del bilancio di previsione")
               : S("Data di generazione del bilancio pluriennale"));
}

void DeclareBudget118(Module& m)
{
    // The council's deliberation that approved each year's budget.
    Columns(m.table(S("CFAPPROVBILPREV")),
        S("*ESER:i NUMDELIBERA:t10 DTADELIBERA:d DTAREGISTRAZIONE:t19 UTENTE:t255"));

    const QString pkg = S("PkContPeg");
    // Shared by the three generations that go through GenerateUnitRows, which reads ESER, TIPO and
    // RICALCOLO by these names.
    const std::vector<Param> generation
        = { In(S("ESER"), ParamType::Integer), In(S("TIPO")), In(S("RICALCOLO")), SessionParam(S("CODSES")) };
    const QString whole
        = S("the year's rows rewritten at once, refused while another session holds one of them");
    RegisterFunction(pkg, S("fnGenerazBil118"), generation, GenerateBudget118).withoutLock(whole);
    RegisterFunction(pkg, S("fnGenerazBilFDel118"), generation, [](CallContext& c) {
        // Only expenditure chapters are taken, as a target without sides requires. This generation
        // and the next write their unit rows alone, without the fund, the statements or the
        // generation date.
        return GenerateUnitRows(c, { S("CFBILPRE118FDEL"), S("c.APP = 'S' AND c.FLDELREG = 'S'"), false });
    }).withoutLock(whole);
    RegisterFunction(pkg, S("fnGenerazBilFondiUE118"), generation, [](CallContext& c) {
        return GenerateUnitRows(
            c, { S("CFBILPREV118FONDIUE"), S("c.APP = 'S' AND c.FLFONDICOM = 'S'"), false });
    }).withoutLock(whole);
    RegisterFunction(pkg, S("fnGenerazBil118FSC"),
        { In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")) }, GenerateDoubtfulDebtFund)
        .withoutLock(whole);
    RegisterFunction(pkg, S("fnApprovBil"),
        { In(S("DTADELIBERA")), In(S("NUMDELIBERA")), In(S("DTADELIBERA2")), In(S("NUMDELIBERA2")),
            SessionParam(S("CODSES")) },
        ApproveBudget)
        .withoutLock(S("the approved year's option, read for update so that approvals follow one another"));
}

} // namespace corvan::db
