// The standing print views of the harmonised budget (D.Lgs. 118/2011): every year's generated budget
// (CFBILPRE118 and its sibling tables) summed by the levels of its units and laid out as the official
// statements read it. The prints filter them by year; nothing here is per session.
//
// Rules:
// - Kinds of row (NUMRIGA, integer): 1 the competence forecast, 2 of which already committed, 3 of which
//   multi-year tied fund (FPV), 4 the cash forecast. The generated rows 1, 2, 3 (competence, committed,
//   cash) become 1, 2, 4; revenue keeps only 1 and 4.
// - The FPV row of a unit is what its chapters covered by the fund (FLCOPFPLUR "S", not fund chapters
//   themselves) forecast: the previous year's adjusted amounts (ASSESTATO) and the budget year and the
//   two after (PREV1..PREV3), so that a programme's row sums to (b) of its fund composition
//   (CFBILPRE118FPV). The delegated functions and the community funds take only their chapters
//   (FLDELREG, FLFONDICOM).
// - The "ASSEST" views take the chapters' appropriations with their variations (STANZINI + VARAUM -
//   VARDIM, cash IMPCASSA + VARAUMCAS - VARDIMCAS) in place of the generated forecasts; residues, the
//   previous year and the committed row stay as generated.
// - Codes as printed: a mission "01", a programme "01" (CODPROGRSTR) and with its mission "0101"
//   (CODMISPROGRSTR); a revenue type title * 10000 + type ("10101"); the total codes of a title and of
//   a type are the code followed by zeros ("1000000", "1010100").
// - Amounts are whole cents on both engines (sums cast to BIGINT).
// - Annex 7 reads the competence row: the base view the budget year (PREV1), P1 the next (PREV2), P2
//   the one after (PREV3), with ESERPLUR that year; columns by macro-aggregate code.
// - General summary table, over the titles the year's budget has: revenue titles 1-5 face expenditure
//   titles 1-3 (GRUPPO 1, the final titles), 6, 7, 9 face 4, 5, 7 (GRUPPO 2); under expenditure titles
//   1 and 2 a fund line (FLFONDO "S", same CODTIT, no revenue amounts, no cash) carries the year's fund
//   chapters (FLFONDOPLUR) of that title. A title's description is that of the year's units.
// - Balances: the sign is the "(+)" or "(-)" that ends a line's description, none for a total line;
//   groups by line number as the generation numbers them (up to 50 "1", 90 "2", 140 "3", then "4").
//   Group "3" repeats the lines I (70) and L (80) with the opposite sign (as 125 and 127), as its
//   balance counts them against the current part. While the year has no line after Z (140), a total
//   line W = O + Z (150) stands alone in group "4", so that the final balance prints.
// - Debt limits: groups up to line 10 "1", 50 "2", 80 "3", then "4"; line 80 (the total debt) is left
//   out, as the statement prints that total itself.
// - Presumed result: lines 10-20 sub-group "10", 30-40 "11", 50-70 "12", 90-140 "13" (group "1"); lines
//   from 200 group their first digit and sub-group their first two ("21" for 210-219); the totals 80
//   and 150 are left out, as the statement prints them. SEGNOPREV is negative for a "(-)" line.
// - FSC: the rows by type only (NUMRIGA 1); the statement prints the title and general totals itself.
//   The title is read from the type's code ("1.101" title 1).
// - Surplus and deficit: types 1-4 surplus "A", 5 deficit "D"; what the budget of the year counts of the
//   type (IMPPREV, as the budget's balance counts it), what the budget variations apply besides
//   (IMPGESTPREV) and both together (IMPATTUALEPREV), the same of the previous year (PREC) and of the
//   two after (PREV1, PREV2), read for the types of the year.
// - FPV of revenue (VWPRNFPVBILE): by title of the expenditure fund chapters that feed it: the fund set
//   aside in the year before (adjusted, FPLURV), in the budget year (FPLURV1), in the next (FPLURV2),
//   and two years before (FPREC, the revenue of the previous year).

#include "database/budget/preparation/PreparationInternal.h"

#include "database/engine/ColumnList.h"

namespace corvan::db
{

namespace
{

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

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

// A label in both languages, as a joined multi-language value.
QString Ml(const char* italian, const char* german)
{
    return QStringLiteral("'%1%2%3%2%2'").arg(S(italian), LangSeparator, S(german));
}

const char* kFpvItalian = "di cui fondo pluriennale vincolato";
const char* kFpvGerman = "davon mehrjähriger zweckgebundener Fonds";

// The chapters of each generated year and unit of `table`, summed by year from the one before to two
// after: all, adjusted, cash adjusted, and those covered by the fund.
QString ChapterSums(const QString& table, const QString& app, const QString& chapters)
{
    const QString covered = S("COALESCE(c.FLCOPFPLUR, 'N') = 'S' AND COALESCE(c.FLFONDOPLUR, 'N') <> 'S'");
    QString sql = S("SELECT b.ESER, b.UEB118");
    for (int k = 0; k < 3; ++k) {
        const QString at = QStringLiteral("c.ESER = b.ESER + %1").arg(k);
        sql += QStringLiteral(", CAST(SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS BIGINT) AS ADJ%3")
                   .arg(at, Adjusted(S("c")))
                   .arg(k);
        sql += QStringLiteral(
            ", CAST(SUM(CASE WHEN %1 AND %2 THEN COALESCE(c.STANZINI, 0) ELSE 0 END) AS BIGINT) AS COV%3")
                   .arg(at, covered)
                   .arg(k);
        sql += QStringLiteral(", CAST(SUM(CASE WHEN %1 AND %2 THEN %3 ELSE 0 END) AS BIGINT) AS COVA%4")
                   .arg(at, covered, Adjusted(S("c")))
                   .arg(k);
    }
    sql += QStringLiteral(", CAST(SUM(CASE WHEN c.ESER = b.ESER THEN %1 ELSE 0 END) AS BIGINT) AS CASH0")
               .arg(AdjustedCash(S("c")));
    sql += QStringLiteral(
        ", CAST(SUM(CASE WHEN c.ESER = b.ESER - 1 AND %1 THEN %2 ELSE 0 END) AS BIGINT) AS COVPRE")
               .arg(covered, Adjusted(S("c")));
    return sql + S(" FROM (SELECT DISTINCT ESER, UEB118 FROM ") + table
        + (app.isEmpty() ? QString() : S(" WHERE APP = '") + app + S("'"))
        + S(") b JOIN CFCAPITOLIPEG c ON c.UEB118 = b.UEB118 AND c.ESER BETWEEN b.ESER - 1 AND b.ESER + 2 "
            "AND ")
        + chapters + S(" GROUP BY b.ESER, b.UEB118");
}

// One row per year, unit and kind (ESER, UEB118, NUMRIGA, DESNUMRIGA, RESPRESUNTI, ASSESTATO, PREV1..3).
struct RowSource {
    QString table;
    QString app; // the side, for the table that holds both
    QString chapters; // condition on the chapter c
};

QString KindRows(const RowSource& s, bool revenue, bool adjusted)
{
    const QString kind = S("CASE b.NUMRIGA WHEN 3 THEN 4 ELSE b.NUMRIGA END");
    QString prev;
    for (int k = 0; k < 3; ++k) {
        const QString stored = QStringLiteral("COALESCE(b.PREV%1, 0)").arg(k + 1);
        if (!adjusted)
            prev += QStringLiteral(", %1 AS PREV%2").arg(stored).arg(k + 1);
        else
            prev += QStringLiteral(
                ", CASE b.NUMRIGA WHEN 1 THEN COALESCE(s.ADJ%1, 0) WHEN 3 THEN %2 ELSE %3 END AS PREV%4")
                        .arg(k)
                        .arg(k == 0 ? S("COALESCE(s.CASH0, 0)") : stored)
                        .arg(stored)
                        .arg(k + 1);
    }
    QString sql = S("SELECT b.ESER, b.UEB118, ") + kind + S(" AS NUMRIGA, ")
        + MlJoinSql(S("DESNUMRIGA"), S("b"))
        + S(" AS DESNUMRIGA, COALESCE(b.RESPRESUNTI, 0) AS RESPRESUNTI, COALESCE(b.ASSESTATO, 0) AS "
            "ASSESTATO")
        + prev + S(" FROM ") + s.table + S(" b");
    if (adjusted)
        sql += S(" LEFT JOIN (") + ChapterSums(s.table, s.app, s.chapters)
            + S(") s ON s.ESER = b.ESER AND s.UEB118 = b.UEB118");
    sql += revenue ? S(" WHERE b.NUMRIGA IN (1, 3)") : S(" WHERE b.NUMRIGA IN (1, 2, 3)");
    if (!s.app.isEmpty())
        sql += S(" AND b.APP = '") + s.app + S("'");
    if (revenue)
        return sql;
    const QString cov = adjusted ? S("COVA") : S("COV");
    return sql + S(" UNION ALL SELECT s.ESER, s.UEB118, 3, ") + Ml(kFpvItalian, kFpvGerman)
        + S(", 0, s.COVPRE, s.") + cov + S("0, s.") + cov + S("1, s.") + cov + S("2 FROM (")
        + ChapterSums(s.table, s.app, s.chapters) + S(") s");
}

// A level of the classification: the unit's class column and how the level is named in a view.
struct Level {
    int cls; // IDCLASSn of CFANAGRAFICAUEB118
    const char* code;
    const char* des;
    const char* text; // the two-digit text of the code, when the view carries it
};

QString TwoDigits(const QString& expr)
{
    return QStringLiteral("(CASE WHEN %1 < 10 THEN '0' ELSE '' END || CAST(%1 AS VARCHAR(10)))").arg(expr);
}

// Rows summed by the levels given and kind, each level with its code, text and description.
QString ByLevels(const QString& rows, const QList<Level>& levels, const QString& extra = QString())
{
    QStringList inner, outer, joins;
    for (int i = 0; i < levels.size(); ++i) {
        const Level& l = levels[i];
        const QString k = QStringLiteral("k%1").arg(i + 1);
        inner << QStringLiteral("u.IDCLASS%1 AS C%2").arg(l.cls).arg(i + 1);
        outer << QStringLiteral("%1.CODICE AS %2").arg(k, S(l.code));
        if (l.text)
            outer << TwoDigits(k + S(".CODICE")) + S(" AS ") + S(l.text);
        outer << MlAs(S("DES"), k, S(l.des));
        joins << QStringLiteral(" LEFT JOIN CFCLASSIF118 %1 ON %1.ID = g.C%2").arg(k).arg(i + 1);
    }
    QStringList keys;
    for (int i = 0; i < levels.size(); ++i)
        keys << QStringLiteral("u.IDCLASS%1").arg(levels[i].cls);
    return S("SELECT g.ESER, ") + outer.join(S(", ")) + extra
        + S(", g.NUMRIGA, g.DESNUMRIGA, g.RESPRESUNTI, g.ASSESTATO, g.PREV1, g.PREV2, g.PREV3 FROM (SELECT "
            "r.ESER, ")
        + inner.join(S(", "))
        + S(", r.NUMRIGA, MAX(r.DESNUMRIGA) AS DESNUMRIGA, CAST(SUM(r.RESPRESUNTI) AS BIGINT) AS "
            "RESPRESUNTI, CAST(SUM(r.ASSESTATO) AS BIGINT) AS ASSESTATO, "
            "CAST(SUM(r.PREV1) AS BIGINT) AS PREV1, CAST(SUM(r.PREV2) AS BIGINT) AS PREV2, CAST(SUM(r.PREV3) "
            "AS BIGINT) AS PREV3 FROM (")
        + rows + S(") r JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = r.UEB118 GROUP BY r.ESER, ")
        + keys.join(S(", ")) + S(", r.NUMRIGA) g") + joins.join(QString());
}

const Level kMission { 1, "CODMIS", "DESMIS", "CODMISSTR" };
const Level kProgramme { 2, "CODPROGR", "DESPROGR", "CODPROGRSTR" };
const Level kExpTitle { 3, "CODTIT", "DESTIT", nullptr };
const Level kRevTitle { 1, "CODTIT", "DESTIT", nullptr };
const Level kType { 2, "CODTIPOLOG", "DESTIPOLOG", nullptr };

QString MisProgr()
{
    return S(", ") + TwoDigits(S("k1.CODICE")) + S(" || ") + TwoDigits(S("k2.CODICE"))
        + S(" AS CODMISPROGRSTR");
}

// --- annex 7 -------------------------------------------------------------------------------------------

struct Annex {
    const char* suffix;
    QList<int> titles;
    QList<std::pair<int, QList<int>>> macros; // title, its macro-aggregate codes
    QStringList totals; // per title of `macros`
};

QString AnnexSql(const Annex& a, int offset)
{
    const QString amount = QStringLiteral("COALESCE(b.PREV%1, 0)").arg(offset + 1);
    QStringList sums, outer;
    for (int t = 0; t < a.macros.size(); ++t) {
        for (int code : a.macros[t].second) {
            sums << QStringLiteral(
                "CAST(SUM(CASE WHEN k4.CODICE = %1 THEN %2 ELSE 0 END) AS BIGINT) AS IMP%1")
                        .arg(code)
                        .arg(amount);
            outer << QStringLiteral("g.IMP%1").arg(code);
        }
        sums << QStringLiteral("CAST(SUM(CASE WHEN k3.CODICE = %1 THEN %2 ELSE 0 END) AS BIGINT) AS %3")
                    .arg(a.macros[t].first)
                    .arg(amount)
                    .arg(a.totals[t]);
        outer << S("g.") + a.totals[t];
    }
    QStringList titles;
    for (int t : a.titles)
        titles << QString::number(t);
    return QStringLiteral("SELECT g.ESER, g.ESER + %1 AS ESERPLUR, m.CODICE AS CODMIS, ").arg(offset)
        + TwoDigits(S("m.CODICE")) + S(" AS CODMISSTR, ") + MlAs(S("DES"), S("m"), S("DESMIS"))
        + S(", p.CODICE AS CODPROGR, ") + TwoDigits(S("p.CODICE")) + S(" AS CODPROGRSTR, ")
        + TwoDigits(S("m.CODICE")) + S(" || ") + TwoDigits(S("p.CODICE")) + S(" AS CODMISPROGRSTR, ")
        + MlAs(S("DES"), S("p"), S("DESPROGR")) + S(", ") + outer.join(S(", "))
        + S(" FROM (SELECT b.ESER, u.IDCLASS1 AS M, u.IDCLASS2 AS P, ") + sums.join(S(", "))
        + S(" FROM CFBILPRE118 b JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = b.UEB118 JOIN CFCLASSIF118 k3 ON "
            "k3.ID = u.IDCLASS3 "
            "LEFT JOIN CFCLASSIF118 k4 ON k4.ID = u.IDCLASS4 WHERE b.APP = 'S' AND b.NUMRIGA = 1 AND "
            "k3.CODICE IN (")
        + titles.join(S(", "))
        + S(") GROUP BY b.ESER, u.IDCLASS1, u.IDCLASS2) g LEFT JOIN CFCLASSIF118 m ON m.ID = g.M LEFT JOIN "
            "CFCLASSIF118 p ON p.ID = g.P");
}

void DeclareAnnex7(Module& m)
{
    const Annex annexes[] = {
        { "B1", { 1 }, { { 1, { 101, 102, 103, 104, 105, 106, 107, 108, 109, 110 } } }, { S("IMPTOT") } },
        { "B2", { 2, 3 }, { { 2, { 201, 202, 203, 204, 205 } }, { 3, { 301, 302, 303, 304 } } },
            { S("IMPTOT200"), S("IMPTOT300") } },
        { "B4", { 4 }, { { 4, { 401, 402, 403, 404 } } }, { S("IMPTOT400") } },
        { "B7", { 7 }, { { 7, { 701, 702 } } }, { S("IMPTOT700") } },
    };
    for (const Annex& a : annexes)
        for (int offset = 0; offset < 3; ++offset)
            m.view(S("VWPRNCFBILPRE118ALLEG7") + S(a.suffix)
                    + (offset ? QStringLiteral("P%1").arg(offset) : QString()),
                AnnexSql(a, offset));
}

// --- the revenue and expenditure statements ----------------------------------------------------------

void DeclareStatements(Module& m)
{
    const RowSource revenue { S("CFBILPRE118"), S("E"), S("c.APP = 'E'") };
    const RowSource spending { S("CFBILPRE118"), S("S"), S("c.APP = 'S'") };
    const QString typeCode = S(", CAST(k1.CODICE * 10000 + k2.CODICE AS VARCHAR(10)) AS CODICE");
    for (bool adjusted : { false, true }) {
        const QString suffix = adjusted ? S("ASSEST") : QString();
        m.view(S("VWPRNCFBILPREE118") + suffix,
            ByLevels(KindRows(revenue, true, adjusted), { kRevTitle, kType }, typeCode));
        m.view(S("VWPRNCFBILPRES118") + suffix,
            ByLevels(KindRows(spending, false, adjusted), { kMission, kProgramme, kExpTitle }, MisProgr()));
    }
    m.view(S("VWPRNCFBILPRESFDEL118"),
        ByLevels(KindRows({ S("CFBILPRE118FDEL"), QString(), S("c.APP = 'S' AND c.FLDELREG = 'S'") }, false,
                     false),
            { kMission, kProgramme, kExpTitle }, MisProgr()));
    m.view(S("VWPRNCFBILPRESFONDIUE118"),
        ByLevels(KindRows({ S("CFBILPREV118FONDIUE"), QString(), S("c.APP = 'S' AND c.FLFONDICOM = 'S'") },
                     false, false),
            { kMission, kProgramme, kExpTitle }, MisProgr()));
    m.view(S("VWPRNCFBILPRERIEPE118"), ByLevels(KindRows(revenue, true, false), { kRevTitle }));
    m.view(S("VWPRNCFBILPRERIEPTS118"), ByLevels(KindRows(spending, false, false), { kExpTitle }));
    m.view(S("VWPRNCFBILPRERIEPMS118"), ByLevels(KindRows(spending, false, false), { kMission }));
}

// Revenue by title, type and category, with the non-recurring part, from the competence row.
void DeclareRevenueByCategory(Module& m)
{
    QString sums;
    for (int k = 1; k <= 3; ++k)
        sums += QStringLiteral(", CAST(SUM(COALESCE(b.PREV%1, 0)) AS BIGINT) AS PREV%1, "
                               "CAST(SUM(COALESCE(b.NONRIC%1, 0)) AS BIGINT) AS ENTRNORICOR%1")
                    .arg(k);
    const QString type = S("CAST(t.CODICE * 10000 + y.CODICE AS VARCHAR(10))");
    m.view(S("VWPRNCFBILPRE118EPERCAT"),
        S("SELECT g.ESER, t.CODICE AS CODTIT, ") + MlAs(S("DES"), S("t"), S("DESTIT"))
            + S(", CAST(t.CODICE AS VARCHAR(10)) || '000000' AS CODTITTOT, ") + type + S(" AS CODTIPOL, ")
            + MlAs(S("DES"), S("y"), S("DESTIPOL")) + S(", ") + type + S(" || '00' AS CODTIPOLTOT, ")
            + S("CAST(k.CODICE AS VARCHAR(10)) AS UEB118, ") + MlAs(S("DES"), S("k"), S("DESCAT"))
            + S(", g.PREV1, g.PREV2, g.PREV3, g.ENTRNORICOR1, g.ENTRNORICOR2, g.ENTRNORICOR3, ") + type
            + S(" || '.' || CAST(COALESCE(k.CODICE, 0) AS VARCHAR(10)) AS COD_ORDERBY FROM (SELECT b.ESER, "
                "u.IDCLASS1 AS T, u.IDCLASS2 AS Y, "
                "u.IDCLASS3 AS K")
            + sums
            + S(" FROM CFBILPRE118 b JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = b.UEB118 WHERE b.APP = 'E' AND "
                "b.NUMRIGA = 1 "
                "GROUP BY b.ESER, u.IDCLASS1, u.IDCLASS2, u.IDCLASS3) g LEFT JOIN CFCLASSIF118 t ON t.ID = "
                "g.T "
                "LEFT JOIN CFCLASSIF118 y ON y.ID = g.Y LEFT JOIN CFCLASSIF118 k ON k.ID = g.K"));
}

// Expenditure by title and macro-aggregate, from the competence row.
void DeclareMacroAggregates(Module& m)
{
    m.view(S("VWPRNCFBILPLURRIEPMAC118"),
        S("SELECT g.ESER, t.CODICE AS CODTIT, ") + MlAs(S("DES"), S("t"), S("DESTIT"))
            + S(", a.CODICE AS CODMAC, CAST(a.CODICE AS VARCHAR(10)) AS CODSTRTITMAC, ")
            + MlAs(S("DES"), S("a"), S("DESMAC"))
            + S(", g.IMPPREV1, g.IMPPREV2, g.IMPPREV3 FROM (SELECT b.ESER, u.IDCLASS3 AS T, u.IDCLASS4 AS A, "
                "CAST(SUM(COALESCE(b.PREV1, 0)) AS BIGINT) AS IMPPREV1, CAST(SUM(COALESCE(b.PREV2, 0)) AS "
                "BIGINT) AS IMPPREV2, CAST(SUM(COALESCE(b.PREV3, 0)) AS BIGINT) AS IMPPREV3 "
                "FROM CFBILPRE118 b JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = b.UEB118 WHERE b.APP = 'S' AND "
                "b.NUMRIGA = 1 "
                "GROUP BY b.ESER, u.IDCLASS3, u.IDCLASS4) g LEFT JOIN CFCLASSIF118 t ON t.ID = g.T LEFT JOIN "
                "CFCLASSIF118 a ON a.ID = g.A"));
}

// The general summary table: a revenue title beside an expenditure title, per year.
void DeclareGeneralSummary(Module& m)
{
    const struct {
        int revenue, spending;
        bool fund;
        int group;
    } pairs[] = { { 1, 1, false, 1 }, { 1, 1, true, 1 }, { 2, 2, false, 1 }, { 2, 2, true, 1 },
        { 3, 3, false, 1 }, { 4, 0, false, 1 }, { 5, 0, false, 1 }, { 6, 4, false, 2 }, { 7, 5, false, 2 },
        { 9, 7, false, 2 } };
    QStringList rows;
    for (const auto& p : pairs)
        rows << QStringLiteral("SELECT %1 AS CODTIT, %2 AS CODTITS, '%3' AS FLFONDO, %4 AS GRUPPO")
                    .arg(p.revenue)
                    .arg(p.spending ? QString::number(p.spending) : S("NULL"))
                    .arg(p.fund ? S("S") : S("N"))
                    .arg(p.group);
    // the year's sums by side and title: competence of the three years and cash
    const QString titles
        = S("SELECT b.ESER, b.APP, k.CODICE, MIN(k.ID) AS ID, CAST(SUM(CASE WHEN b.NUMRIGA = 1 THEN "
            "COALESCE(b.PREV1, 0) ELSE 0 END) AS BIGINT) AS PREV1, "
            "CAST(SUM(CASE WHEN b.NUMRIGA = 1 THEN COALESCE(b.PREV2, 0) ELSE 0 END) AS BIGINT) AS PREV2, "
            "CAST(SUM(CASE WHEN b.NUMRIGA = 1 THEN COALESCE(b.PREV3, 0) ELSE 0 END) AS BIGINT) AS PREV3, "
            "CAST(SUM(CASE WHEN b.NUMRIGA = 3 THEN COALESCE(b.PREV1, 0) ELSE 0 END) AS BIGINT) AS CASSA "
            "FROM CFBILPRE118 b JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = b.UEB118 "
            "JOIN CFCLASSIF118 k ON k.ID = CASE WHEN b.APP = 'E' THEN u.IDCLASS1 ELSE u.IDCLASS3 END GROUP "
            "BY b.ESER, b.APP, k.CODICE");
    QString fund = S("SELECT y.ESER, k.CODICE");
    for (int o = 0; o < 3; ++o)
        fund += QStringLiteral(", CAST(SUM(CASE WHEN c.ESER = y.ESER + %1 THEN COALESCE(c.STANZINI, 0) ELSE "
                               "0 END) AS BIGINT) AS PREV%2")
                    .arg(o)
                    .arg(o + 1);
    fund += S(" FROM (SELECT DISTINCT ESER FROM CFBILPRE118) y JOIN CFCAPITOLIPEG c ON c.ESER BETWEEN y.ESER "
              "AND y.ESER + 2 "
              "AND c.APP = 'S' AND COALESCE(c.FLFONDOPLUR, 'N') = 'S' JOIN CFANAGRAFICAUEB118 u ON u.UEB118 "
              "= c.UEB118 "
              "JOIN CFCLASSIF118 k ON k.ID = u.IDCLASS3 GROUP BY y.ESER, k.CODICE");
    auto amount = [](const char* column, const char* side) {
        return QStringLiteral("COALESCE(%1.%2, 0)").arg(S(side), S(column));
    };
    m.view(S("VWPRN118QGENRIAS"),
        S("SELECT y.ESER, p.GRUPPO, p.CODTIT, CASE WHEN p.FLFONDO = 'S' OR te.ID IS NULL THEN NULL ELSE ")
            + MlJoinSql(S("DES"), S("te")) + S(" END AS DESTIT, CASE WHEN p.FLFONDO = 'S' THEN 0 ELSE ")
            + amount("CASSA", "e") + S(" END AS CASSA, ") + S("CASE WHEN p.FLFONDO = 'S' THEN 0 ELSE ")
            + amount("PREV1", "e") + S(" END AS PREV1, CASE WHEN p.FLFONDO = 'S' THEN 0 ELSE ")
            + amount("PREV2", "e") + S(" END AS PREV2, CASE WHEN p.FLFONDO = 'S' THEN 0 ELSE ")
            + amount("PREV3", "e")
            + S(" END AS PREV3, p.CODTITS, CASE WHEN ts.ID IS NULL THEN NULL WHEN p.FLFONDO = 'S' THEN ")
            + Ml(kFpvItalian, kFpvGerman) + S(" ELSE ") + MlJoinSql(S("DES"), S("ts"))
            + S(" END AS DESTITS, CASE WHEN p.FLFONDO = 'S' THEN 0 ELSE ") + amount("CASSA", "s")
            + S(" END AS CASSAS, CASE WHEN p.FLFONDO = 'S' THEN ") + amount("PREV1", "f") + S(" ELSE ")
            + amount("PREV1", "s") + S(" END AS PREV1S, CASE WHEN p.FLFONDO = 'S' THEN ")
            + amount("PREV2", "f") + S(" ELSE ") + amount("PREV2", "s")
            + S(" END AS PREV2S, CASE WHEN p.FLFONDO = 'S' THEN ") + amount("PREV3", "f") + S(" ELSE ")
            + amount("PREV3", "s")
            + S(" END AS PREV3S, p.FLFONDO FROM (SELECT DISTINCT ESER FROM CFBILPRE118) y CROSS JOIN (")
            + rows.join(S(" UNION ALL ")) + S(") p LEFT JOIN (") + titles
            + S(") e ON e.ESER = y.ESER AND e.APP = 'E' AND e.CODICE = p.CODTIT LEFT JOIN (") + titles
            + S(") s ON s.ESER = y.ESER AND s.APP = 'S' AND s.CODICE = p.CODTITS LEFT JOIN CFCLASSIF118 te "
                "ON te.ID = e.ID "
                "LEFT JOIN CFCLASSIF118 ts ON ts.ID = s.ID LEFT JOIN (")
            + fund
            + S(") f ON f.ESER = y.ESER AND f.CODICE = p.CODTITS WHERE (p.FLFONDO = 'N' AND (te.ID IS NOT "
                "NULL OR ts.ID IS NOT NULL)) "
                "OR (p.FLFONDO = 'S' AND ts.ID IS NOT NULL)"));
}

// --- statements of lines -----------------------------------------------------------------------------

QString SignOfLine(const QString& des)
{
    return QStringLiteral("CASE WHEN %1 LIKE '%(+)' THEN '+' WHEN %1 LIKE '%(-)' THEN '-' END").arg(des);
}

// The final balance W = O + Z, as a total line of group "4", while the year has no line after Z.
QString FinalBalanceRow()
{
    QString sql = S("SELECT q.ESER, 150, ")
        + Ml("W) EQUILIBRIO FINALE (W=O+Z)", "W) ENDGLEICHGEWICHT (W=O+Z)") + S(", CAST(NULL AS VARCHAR(1))");
    for (int k = 1; k <= 3; ++k)
        sql += QStringLiteral(", COALESCE(q.PREV%1, 0) + COALESCE(z.PREV%1, 0)").arg(k);
    return sql
        + S(", 0, 0, 0, '4' FROM CFBILPRE118EQBIL q JOIN CFBILPRE118EQBIL z ON z.ESER = q.ESER AND z.NUMRIGA "
            "= 140 "
            "WHERE q.NUMRIGA = 90 AND NOT EXISTS (SELECT 1 FROM CFBILPRE118EQBIL x WHERE x.ESER = q.ESER AND "
            "x.NUMRIGA > "
            "140)");
}

void DeclareLineStatements(Module& m)
{
    // balances: each line with its sign and signed amounts; I and L again, against the capital part
    const QString des = S("RTRIM(q.DESCRIZIONE)");
    auto balanceRow
        = [&](const QString& numriga, const QString& text, const QString& sign, const QString& group) {
              QString sql = S("SELECT q.ESER, ") + numriga + S(" AS NUMRIGA, ") + text + S(" AS DES, ") + sign
                  + S(" AS SEGNO, ")
                  + S("COALESCE(q.PREV1, 0) AS PREV1, COALESCE(q.PREV2, 0) AS PREV2, COALESCE(q.PREV3, 0) AS "
                      "PREV3");
              for (int k = 1; k <= 3; ++k)
                  sql += QStringLiteral(", CASE %1 WHEN '+' THEN COALESCE(q.PREV%2, 0) WHEN '-' THEN "
                                        "-COALESCE(q.PREV%2, 0) ELSE 0 END AS SEGNOPREV%2")
                             .arg(sign)
                             .arg(k);
              return sql + S(", ") + group + S(" AS IDGRUPPOEQBIL FROM CFBILPRE118EQBIL q");
          };
    const QString group = S("CASE WHEN q.NUMRIGA <= 50 THEN '1' WHEN q.NUMRIGA <= 90 THEN '2' WHEN q.NUMRIGA "
                            "<= 140 THEN '3' ELSE '4' END");
    const QString flipped = S("REPLACE(REPLACE(REPLACE(") + MlJoinSql(S("DESCRIZIONE"), S("q"))
        + S(", '(+)', '(#)'), '(-)', '(+)'), '(#)', '(-)')");
    m.view(S("VWPRNCFBILPRE118EQBIL"),
        balanceRow(S("q.NUMRIGA"), MlJoinSql(S("DESCRIZIONE"), S("q")), SignOfLine(des), group)
            + S(" WHERE COALESCE(q.FLNUMRIGA, 'S') = 'S'") + S(" UNION ALL ")
            + balanceRow(S("CASE q.NUMRIGA WHEN 70 THEN 125 ELSE 127 END"), flipped,
                S("CASE ") + SignOfLine(des) + S(" WHEN '+' THEN '-' WHEN '-' THEN '+' END"), S("'3'"))
            + S(" WHERE q.NUMRIGA IN (70, 80) AND COALESCE(q.FLNUMRIGA, 'S') = 'S'") + S(" UNION ALL ")
            + FinalBalanceRow());

    m.view(S("VWPRNCFBILPRE118LIMDEB"),
        S("SELECT q.ESER, CASE WHEN q.NUMRIGA <= 10 THEN '1' WHEN q.NUMRIGA <= 50 THEN '2' WHEN q.NUMRIGA <= "
          "80 THEN '3' ELSE '4' END "
          "AS IDGRUPPOLIMDEB, q.NUMRIGA, ")
            + MlAs(S("DESCRIZIONE"), S("q"), S("DES"))
            + S(", COALESCE(q.PREV, 0) AS PREV FROM CFBILPRE118LIMDEB q WHERE q.NUMRIGA <> 80"));

    const QString sub = S(
        "CASE WHEN q.NUMRIGA <= 20 THEN '10' WHEN q.NUMRIGA <= 40 THEN '11' WHEN q.NUMRIGA <= 70 THEN '12' "
        "WHEN q.NUMRIGA < 200 THEN '13' ELSE CAST(q.NUMRIGA / 10 AS VARCHAR(2)) END");
    m.view(S("VWPRNCFBILPRE118RISAMMPRES"),
        S("SELECT q.ESER, CASE WHEN q.NUMRIGA < 200 THEN '1' ELSE CAST(q.NUMRIGA / 100 AS VARCHAR(1)) END AS "
          "IDGRUPPORISAMMPRES, ")
            + sub + S(" AS IDSUBGRUPPORISAMMPRES, q.NUMRIGA, ") + MlAs(S("DESCRIZIONE"), S("q"), S("DES"))
            + S(", COALESCE(q.PREV, 0) AS PREV, CASE WHEN q.DESCRIZIONE LIKE '(-)%' THEN -COALESCE(q.PREV, "
                "0) ELSE COALESCE(q.PREV, 0) END "
                "AS SEGNOPREV FROM CFBILPRE118RISAMMPRES q WHERE q.NUMRIGA NOT IN (80, 150)"));
}

// The doubtful-debt fund by type, with the title of the type as the year's units name it.
void DeclareDoubtfulDebtFund(Module& m)
{
    m.view(S("VWPRNCFBILPREFSC118"),
        S("SELECT f.ESER, f.ESER + f.NUMESERPLUR AS ESERPLUR, t.CODICE AS CODTIT, ")
            + MlAs(S("DES"), S("t"), S("DESTIT")) + S(", f.UEB118, f.NUMRIGA, ")
            + MlAs(S("DENOMINAZIONE"), S("f"), S("DES"))
            + S(", COALESCE(f.STANZINI, 0) AS STANZINI, COALESCE(f.FONDOOBB, 0) AS FONDOOBB, "
                "COALESCE(f.FONDOEFFET, 0) AS FONDOEFFET, "
                "COALESCE(f.PERCACCANT, 0) AS PERCACCANT, COALESCE(f.FLMODIFICAB, 'N') AS FLMODIFICAB FROM "
                "CFBILPRE118FSC f "
                "LEFT JOIN CFCLASSIF118 t ON t.ID = (SELECT MIN(k.ID) FROM CFCAPITOLIPEG c JOIN "
                "CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118 "
                "JOIN CFCLASSIF118 k ON k.ID = u.IDCLASS1 WHERE c.APP = 'E' AND c.ESER BETWEEN f.ESER AND "
                "f.ESER + 4 "
                "AND f.UEB118 LIKE CAST(k.CODICE AS VARCHAR(10)) || '.%') WHERE f.NUMRIGA = 1"));
}

// The chart of accounts to level 4: each item summed over the chapters below it.
void DeclareChartOfAccounts(Module& m)
{
    m.view(S("VWPRNBILPFINLIV4"),
        S("WITH RECURSIVE a (ESER, APP, STANZ, CASSA, ID) AS (SELECT c.ESER, c.APP, COALESCE(c.STANZINI, 0), "
          "COALESCE(c.IMPCASSA, 0), "
          "c.IDDESPFIN FROM CFCAPITOLIPEG c WHERE c.IDDESPFIN IS NOT NULL UNION ALL SELECT a.ESER, a.APP, "
          "a.STANZ, a.CASSA, p.IDPADRE "
          "FROM a JOIN CFPIANOFIN118 p ON p.IDDESPFIN = a.ID WHERE p.IDPADRE IS NOT NULL) "
          "SELECT g.ESER, g.APP, CASE g.APP WHEN 'E' THEN ")
            + Ml("ENTRATE", "EINNAHMEN") + S(" ELSE ") + Ml("SPESE", "AUSGABEN")
            + S(" END AS DESAPP, p.CODESTESO AS CODICE, p.CODESTESO, q.CODESTESO AS CODPADRE, p.NUMLIVELLO, ")
            + MlAs(S("DES"), S("p"))
            + S(", g.STANZIATO, g.CASSA FROM (SELECT a.ESER, a.APP, a.ID, CAST(SUM(a.STANZ) AS BIGINT) AS "
                "STANZIATO, CAST(SUM(a.CASSA) AS BIGINT) AS CASSA FROM a "
                "GROUP BY a.ESER, a.APP, a.ID) g JOIN CFPIANOFIN118 p ON p.IDDESPFIN = g.ID LEFT JOIN "
                "CFPIANOFIN118 q ON q.IDDESPFIN = p.IDPADRE "
                "WHERE p.NUMLIVELLO <= 4"));
}

// Surplus and deficit by type, beside the previous year's and the two after.
void DeclareSurplus(Module& m)
{
    // by year and type: what the budget counts, and what the budget variations apply besides
    const QString kinds = S("(SELECT t.ESER, t.CODTIPOAVDISAV, ") + SurplusAmountSql(S("t"))
        + S(" AS BUDGET, v.APPLI - COALESCE(t.APPLI, 0) AS VARIED FROM CFDATIQUADRI t "
            "JOIN VWFRMCFDATIQUADRI v ON v.ESER = t.ESER AND v.CODTIPOAVDISAV = t.CODTIPOAVDISAV)");
    auto year = [](const char* alias, const char* budget, const char* varied, const char* actual) {
        QString sql = QStringLiteral(", COALESCE(%1.BUDGET, 0) AS %2").arg(S(alias), S(budget));
        if (varied)
            sql += QStringLiteral(", COALESCE(%1.VARIED, 0) AS %2").arg(S(alias), S(varied));
        return sql
            + QStringLiteral(", COALESCE(%1.BUDGET, 0) + COALESCE(%1.VARIED, 0) AS %2")
                  .arg(S(alias), S(actual));
    };
    QString joins;
    for (const auto& [alias, offset] :
        { std::pair { "p", -1 }, std::pair { "n1", 1 }, std::pair { "n2", 2 } })
        joins += QStringLiteral(
            " LEFT JOIN %1 %2 ON %2.ESER = q.ESER + %3 AND %2.CODTIPOAVDISAV = q.CODTIPOAVDISAV")
                     .arg(kinds, S(alias))
                     .arg(offset);
    m.view(S("VWPRNAVDISAV118"),
        S("SELECT q.ESER, q.CODTIPOAVDISAV AS ID, CASE WHEN q.CODTIPOAVDISAV = 5 THEN 'D' ELSE 'A' END AS "
          "FLAVDISAV, ")
            + MlAs(S("DESTIPOAVDISAV"), S("k")) + S(", q.VARIED AS IMPGESTPREV")
            + year("q", "IMPPREV", nullptr, "IMPATTUALEPREV")
            + year("p", "IMPPREVPREC", "IMPAPPLIPREC", "IMPATTUALEPREC")
            + year("n1", "IMPPREVPREV1", nullptr, "IMPATTUALEPREV1")
            + year("n2", "IMPPREVPREV2", nullptr, "IMPATTUALEPREV2") + S(" FROM ") + kinds
            + S(" q LEFT JOIN (") + SurplusKindsSql() + S(") k ON k.CODTIPOAVDISAV = q.CODTIPOAVDISAV")
            + joins + S(" WHERE q.CODTIPOAVDISAV BETWEEN 1 AND 5"));
}

// The fund that enters revenue, by title of the expenditure fund chapters that set it aside.
void DeclareRevenueFund(Module& m)
{
    const struct {
        const char* column;
        int from; // offset of the chapters' year from ESER
        bool adjusted;
    } columns[]
        = { { "FPLURV", -1, true }, { "FPLURV1", 0, false }, { "FPLURV2", 1, false }, { "FPREC", -2, true } };
    QString sums;
    for (const auto& c : columns)
        sums += QStringLiteral(
            ", CAST(SUM(CASE WHEN c.ESER = y.ESER + %1 THEN %2 ELSE 0 END) AS BIGINT) AS %3")
                    .arg(c.from)
                    .arg(c.adjusted ? Adjusted(S("c")) : S("COALESCE(c.STANZINI, 0)"))
                    .arg(S(c.column));
    m.view(S("VWPRNFPVBILE"),
        S("SELECT y.ESER, k.CODICE AS TIT118") + sums
            + S(" FROM (SELECT DISTINCT ESER FROM CFCAPITOLIPEG) y JOIN CFCAPITOLIPEG c ON c.ESER BETWEEN "
                "y.ESER - 2 "
                "AND y.ESER + 1 AND c.APP = 'S' AND COALESCE(c.FLFONDOPLUR, 'N') = 'S' "
                "JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118 JOIN CFCLASSIF118 k ON k.ID = u.IDCLASS3 "
                "GROUP BY y.ESER, k.CODICE"));
}

} // namespace

QString TwoDigitCodeSql(const QString& expr)
{
    return TwoDigits(expr);
}

void DeclareBudget118PrintViews(Module& m)
{
    DeclareStatements(m);
    DeclareAnnex7(m);
    DeclareRevenueByCategory(m);
    DeclareMacroAggregates(m);
    DeclareGeneralSummary(m);
    DeclareLineStatements(m);
    DeclareDoubtfulDebtFund(m);
    DeclareChartOfAccounts(m);
    DeclareSurplus(m);
    DeclareRevenueFund(m);
}

} // namespace corvan::db
