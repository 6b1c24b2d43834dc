// The variation prints (package pkStampeVariazioni): the chosen chapter rows of a year's variations
// go into work rows of the session, and views of the session read them by chapter or by budget unit,
// with their cost-centre split, the applied surplus and, for the treasurer's annex, the harmonised
// classification and the general totals of each side.
//
// The amounts before a variation are those of the posted variations numbered before it, as the
// variations form shows them, so that a reprint of an old variation prints what it changed then.

#include "database/budget/variations/VariationsInternal.h"

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/ActTables.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kRows = QStringLiteral("CFPRNVAR");       // the chosen chapter rows
const QString kChapters = QStringLiteral("CFPRNVARCAP"); // the year's chapters with what is committed on them

// SUM gives NULL over no rows, and on PostgreSQL a BIGINT sum comes back as NUMERIC; the COALESCE
// and the CAST keep every total a whole number of cents, 0 when nothing matches.
QString SumCents(const QString& expr) { return QStringLiteral("CAST(COALESCE(SUM(%1), 0) AS BIGINT)").arg(expr); }

// The rows of the kind that the slots choose, into the session's work rows.
int ChooseRows(CallContext& c, const VariationKind& k, const QString& side)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year < 1900 || *year > 2999)
        return c.fail(S("Esercizio non valido: indicare l'anno delle variazioni (quattro cifre)."));
    // The type is only validated here; ByUnit reads it again when the view is built, with the same
    // trimming and upper-casing, so " u " passes both as 'U'.
    const QString order = c.text(S("TIPOSTAMPA")).trimmed().toUpper();
    if (order != QLatin1String("C") && order != QLatin1String("U"))
        return c.fail(S("Tipo di stampa non valido: 'C' per capitolo, 'U' per codice meccanografico."));
    QString where = S(" WHERE v.ESER = ?");
    // The values follow the order of the placeholders in the INSERT below: session and kind are in
    // its SELECT list, the year opens the WHERE, and each later filter must append its text and
    // its value together.
    QVariantList values{c.sessionCode(), k.suffix, *year};
    // Both ends are inclusive and an empty slot adds no condition. For the budget, NUMVARDA 3 and
    // NUMVARA 5 append "v.NUMVARBIL >= ? AND v.NUMVARBIL <= ?" with 3 and 5. A bound on
    // DTADELIBERA also leaves out rows without an act, since a comparison with NULL is not true.
    const struct {
        const char* slot;
        QString column;
        const char* op;
    } ranges[] = {{"NUMVARDA", k.number, ">="}, {"NUMVARA", k.number, "<="},      {"DTAVARDA", k.date, ">="},
                  {"DTAVARA", k.date, "<="},    {"DTADELDA", S("DTADELIBERA"), ">="}, {"DTADELA", S("DTADELIBERA"), "<="}};
    for (const auto& r : ranges) {
        const QVariant v = c.value(S(r.slot));
        if (v.isNull())
            continue;
        where += QStringLiteral(" AND v.%1 %2 ?").arg(r.column, S(r.op));
        values << v;
    }
    // The budget prints pass an empty side and so take revenue and expenditure together.
    if (!side.isEmpty()) {
        where += S(" AND v.APP = ?");
        values << side;
    }
    // Only this session's rows of this kind are replaced, so a plan and a budget selection can
    // stand side by side. The two budget prints share TIPO 'BIL': the later call's selection takes
    // the place of the earlier one's.
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ? AND TIPO = ?").arg(kRows), {c.sessionCode(), k.suffix});
    c.registerWorkTable(kRows);
    // Only ids are stored; the views join back to the variations for the data. A filter that
    // matches nothing still returns 1 and gives empty views, not an error.
    sql.exec(S("INSERT INTO %1 (CODSES, TIPO, IDVAR) SELECT ?, ?, v.%2 FROM %3 v").arg(kRows, k.id, k.table) + where, values);
    return 1;
}

// The act that made the variation: the plan's own, the budget's (or its plan act).
QString ActJoin(SqlRunner& sql, const VariationKind& k)
{
    // This test must stay the same as the one in ActColumns: the columns there use the aliases `a`
    // and `ta` that only this join defines.
    if (!sql.tableExists(S("CFATTI")))
        return QString();
    // On a budget row IDATTOUEB wins and IDATTOCAP is used only when it is null: 12 and 30 give
    // act 12, null and 30 give act 30.
    const QString id = k.budget ? S("COALESCE(r.IDATTOUEB, r.IDATTOCAP)") : S("r.IDATTO");
    return S(" LEFT JOIN CFATTI a ON a.IDATTO = ") + id + S(" LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO");
}

// Without the acts table the same column names come back as typed NULLs, so the layouts and
// UnitLines can name them in either case.
QString ActColumns(SqlRunner& sql)
{
    if (!sql.tableExists(S("CFATTI")))
        return S("CAST(NULL AS BIGINT) AS NUMATTO, CAST(NULL AS VARCHAR(10)) AS DTAATTO, CAST(NULL AS VARCHAR(255)) AS DESTIPOATTO, "
                 "CAST(NULL AS VARCHAR(1000)) AS OGGETTO");
    return S("a.NUMATTO, a.DTAATTO, ") + MlAs(S("DESTIPOATTO"), S("ta")) + S(", ") + MlAs(S("OGGETTO"), S("a"));
}

// One line per chosen chapter row with the traditional classification; expenditure puts its
// function and service where revenue has its category and resource, so one layout groups both.
QString ChapterLines(SqlRunner& sql, const VariationKind& k)
{
    // Whatever is not 'E' takes the expenditure branch. The alias `c` is the chapter, so the
    // result fits only queries that join CFCAPITOLIPEG under that name.
    auto bySide = [](const QString& revenue, const QString& expenditure) {
        return QStringLiteral("CASE WHEN c.APP = 'E' THEN %1 ELSE %2 END").arg(revenue, expenditure);
    };
    // VARPREC is what earlier variations added: STANZINI 100000 and STANZIATO 120000 give 20000.
    // Table k1 is joined on the category for revenue and on the function for expenditure, so
    // DESCAT holds either text, while DESFNZ repeats it for expenditure only. The classification
    // joins are LEFT, so an unknown code leaves an empty description instead of dropping the row;
    // the chapter join is not, and a row whose chapter is gone does not print.
    return S("SELECT r.") + k.id + S(" AS ID, r.") + k.id + S(", r.ESER, r.") + k.date + S(" AS DATA, r.") + k.number +
        S(", r.APP, r.IDCAPITOLO, r.CAP, r.ART, r.UEB, r.DESANAGRCAP, COALESCE(c.STANZINI, 0) AS STANZINI, "
          "r.STANZIATO - COALESCE(c.STANZINI, 0) AS VARPREC, r.VARAUM, r.VARDIM, r.ASSESTATO AS RISULTANTE, "
          "r.NUMDELIBERA, r.DTADELIBERA, CASE WHEN r.DTADELIBERA IS NOT NULL THEN 'S' ELSE 'N' END AS FLDELIB, ") +
        ActColumns(sql) + S(", c.CODTIT, ") + MlAs(S("DESTIT"), S("t")) + S(", ") + bySide(S("c.CODCAT"), S("c.CODFNZ")) +
        S(" AS CODCAT, ") + MlAs(S("DESCAT"), S("k1")) + S(", ") + bySide(S("c.CODRIS"), S("c.CODSER")) + S(" AS CODRIS, ") +
        bySide(MlJoinSql(S("DESRISORSA"), S("k2")), MlJoinSql(S("DESSER"), S("k3"))) + S(" AS DESRISORSA, c.CODINT, ") +
        MlAs(S("DESINT"), S("k4")) + S(", c.CODFNZ, ") + bySide(S("NULL"), MlJoinSql(S("DESCAT"), S("k1"))) + S(" AS DESFNZ, c.CODSER, ") +
        bySide(S("NULL"), MlJoinSql(S("DESSER"), S("k3"))) + S(" AS DESSER FROM ") + kRows + S(" w JOIN VWFRMCFVAR") + k.suffix +
        S(" r ON r.") + k.id +
        S(" = w.IDVAR JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = r.IDCAPITOLO "
          "LEFT JOIN CFTITOLI t ON t.APP = c.APP AND t.CODTIT = c.CODTIT "
          "LEFT JOIN CFCATEGORIE k1 ON k1.APP = c.APP AND k1.CODTIT = c.CODTIT AND k1.CODCAT = ") +
        bySide(S("c.CODCAT"), S("c.CODFNZ")) +
        S(" LEFT JOIN CFRISORSE k2 ON k2.APP = c.APP AND k2.CODTIT = c.CODTIT AND k2.CODCAT = c.CODCAT AND k2.CODRIS = c.CODRIS "
          "LEFT JOIN CFSERVIZI k3 ON k3.APP = c.APP AND k3.CODTIT = c.CODTIT AND k3.CODCAT = c.CODFNZ AND k3.CODSER = c.CODSER "
          "LEFT JOIN CFINTERVENTI k4 ON k4.APP = c.APP AND k4.CODTIT = c.CODTIT AND k4.CODINT = c.CODINT") +
        ActJoin(sql, k) + S(" WHERE w.CODSES = :CODSESSIONE AND w.TIPO = '") + k.suffix + S("'");
}

// One line per variation, side and budget unit: the sums of its chapter rows.
QString UnitLines(SqlRunner& sql, const VariationKind& k)
{
    // The smallest row id of the group serves as the line's ID, because the line has no row of its
    // own.
    QString cols = S("SELECT MIN(b.ID) AS ID, b.ESER, MAX(b.DATA) AS DATA, b.") + k.number + S(", b.APP, b.UEB");
    // MAX reduces each text to one value per group, as SQL requires of columns outside the GROUP
    // BY. It is exact where the rows of the unit agree; where they differ the greatest value is
    // shown, and NULLs are ignored.
    for (const char* text : {"NUMDELIBERA", "DTADELIBERA", "FLDELIB", "NUMATTO", "DTAATTO", "DESTIPOATTO", "OGGETTO", "CODTIT", "DESTIT",
                             "CODCAT", "DESCAT", "CODRIS", "DESRISORSA", "CODINT", "DESINT", "CODFNZ", "DESFNZ", "CODSER", "DESSER"})
        cols += QStringLiteral(", MAX(b.%1) AS %1").arg(S(text));
    // Two chapters of one unit with VARAUM 50000 and 20000 print as one line of 70000. The names
    // must exist as columns of ChapterLines.
    for (const char* amount : {"STANZINI", "VARPREC", "VARAUM", "VARDIM", "RISULTANTE"})
        cols += S(", ") + SumCents(S("b.") + S(amount)) + S(" AS ") + S(amount);
    // GROUP BY treats NULLs as equal, so chapters without a UEB end up on one line per variation
    // and side.
    return cols + S(" FROM (") + ChapterLines(sql, k) + S(") b GROUP BY b.ESER, b.") + k.number + S(", b.APP, b.UEB");
}

QString CdcLines(const VariationKind& k)
{
    // ID repeats for every cost centre of the same chapter row; the detail number tells the lines
    // apart. A chapter row without a split gives no line here.
    return S("SELECT x.") + k.id + S(" AS ID, x.") + k.id + S(", x.") + k.cdcNumber() + S(", x.ESER, x.") + k.number +
        S(", x.APP, x.IDCAPITOLO, x.CAP, x.ART, x.CODCDC, x.DESCDC, x.VARAUM, x.VARDIM FROM ") + kRows + S(" w JOIN VWFRMCFVAR") +
        k.suffix + S("CDC x ON x.") + k.id + S(" = w.IDVAR WHERE w.CODSES = :CODSESSIONE AND w.TIPO = '") + k.suffix + S("'");
}

// The surplus (types 1 to 4) and the deficit (5) applied by each chosen budget variation.
QString SurplusLines()
{
    QString cols = S("SELECT v.ESER, v.NUMVARBIL");
    // The types become fixed columns, so a print can name them even when a variation applies none
    // of them.
    const struct {
        int type;
        const char* as;
    } types[] = {{1, "VINCOLATO"}, {2, "FINANZ"}, {3, "FONDO"}, {4, "NONVINC"}, {5, "DISAV"}};
    // Each column sums only its own type: rows of type 1 for 300000 and type 5 for 50000 give
    // VINCOLATO 300000, DISAV 50000 and 0 in the other three.
    for (const auto& t : types)
        cols += S(", ") + SumCents(QStringLiteral("CASE WHEN av.CODTIPOAVDISAV = %1 THEN av.APPLI ELSE 0 END").arg(t.type)) + S(" AS ") + S(t.as);
    // The surplus hangs on single chapter rows, and the grouping brings it together per variation.
    // The LEFT JOIN keeps a variation that applies nothing, with zeros.
    return cols + S(" FROM ") + kRows +
        S(" w JOIN CFVARBIL v ON v.IDVARBIL = w.IDVAR LEFT JOIN CFVARBILAV av ON av.IDVARBIL = v.IDVARBIL "
          "WHERE w.CODSES = :CODSESSIONE AND w.TIPO = 'BIL' GROUP BY v.ESER, v.NUMVARBIL");
}

// The chapter rows of the annex with the four levels of their harmonised unit. By unit, revenue
// stops at its typology and expenditure at its title.
QString AnnexChapterLines(bool byUnit, bool fundOnly)
{
    QString cols = S("SELECT r.IDVARBIL AS ID, r.ESER, r.NUMVARBIL, r.APP, r.IDCAPITOLO, r.UEB118, CAST(r.CAP AS VARCHAR(12)) || '/' || "
                     "CAST(r.ART AS VARCHAR(12)) AS CAPITOLO, r.DESANAGRCAP");
    QString joins;
    // Each pass adds one level under its own alias, k1 to k4, joined through the matching IDCLASS
    // column of the harmonised unit.
    for (int n = 1; n <= 4; ++n) {
        const QString a = QStringLiteral("k%1").arg(n);
        QString code = a + S(".CODICE"), des = MlJoinSql(S("DES"), a);
        // Emptying the third level for revenue is what lets AnnexUnitLines merge its rows: codes
        // 2, 101, 5 and 2, 101, 7 both arrive as 2, 101, NULL.
        if (byUnit && n == 3) {
            code = S("CASE WHEN r.APP = 'S' THEN ") + code + S(" END");
            des = S("CASE WHEN r.APP = 'S' THEN ") + des + S(" END");
        } else if (byUnit && n == 4) {
            // The casts give the empty fourth level a definite type, so MAX can be applied to it
            // in the outer query.
            code = S("CAST(NULL AS BIGINT)");
            des = S("CAST(NULL AS VARCHAR(1023))");
        }
        // The first arg call fills %1 and %2 and the second puts the level into both %3 markers:
        // for level 2 the columns are CODICE2 and DES2.
        cols += QStringLiteral(", %1 AS CODICE%3, %2 AS DES%3").arg(code, des).arg(n);
        joins += QStringLiteral(" LEFT JOIN CFCLASSIF118 %1 ON %1.ID = u.IDCLASS%2").arg(a).arg(n);
    }
    // Carried residues plus their increases less their decreases: 50000 + 10000 - 5000 gives
    // 55000. A variation moves appropriation and cash but not residues, so the same expression
    // stands for before and after.
    const QString residues = S("COALESCE(c.RESCONS, 0) + COALESCE(c.RESVARMAG, 0) - COALESCE(c.RESVARDIM, 0)");
    cols += S(", r.VARAUM, r.VARDIM, r.VARAUMCAS, r.VARDIMCAS, ") + residues + S(" AS PREVRESPRECVAR, r.STANZIATO AS PREVCOMPPRECVAR, "
            "r.ASSESTATOCASSA AS PREVCASSAPRECVAR, ") + residues +
        S(" AS PREVRESCORRVAR, r.ASSESTATO AS PREVCOMPCORRVAR, COALESCE(e.IMPIMP, 0) AS PREVCOMPCORRIMPVAR, "
          "CASE WHEN r.FLCOPFPLUR = 'S' THEN r.ASSESTATO ELSE 0 END AS PREVCOMPCORRFPVVAR");
    // Unit, levels and commitments are LEFT joined: a chapter without a harmonised unit prints
    // with empty levels, one without commitments with 0. The commitments are read from the
    // session's work table, which ChapterCommitments has to fill for the same year. A null
    // FLFONDOPLUR counts as 'N'.
    return cols + S(" FROM ") + kRows +
        S(" w JOIN VWFRMCFVARBIL r ON r.IDVARBIL = w.IDVAR JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = r.IDCAPITOLO "
          "LEFT JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118") +
        joins + S(" LEFT JOIN ") + kChapters +
        S(" e ON e.CODSES = w.CODSES AND e.IDCAPITOLO = r.IDCAPITOLO WHERE w.CODSES = :CODSESSIONE AND w.TIPO = 'BIL'") +
        (fundOnly ? S(" AND COALESCE(c.FLFONDOPLUR, 'N') = 'S'") : QString());
}

// AnnexUnitLines sums these by name over the chapter rows, so each name must be a column of
// AnnexChapterLines, and an amount added there reaches the unit layout only when listed here too.
const char* const kAnnexAmounts[] = {"VARAUM",          "VARDIM",          "VARAUMCAS",       "VARDIMCAS",
                                     "PREVRESPRECVAR",  "PREVCOMPPRECVAR", "PREVCASSAPRECVAR", "PREVRESCORRVAR",
                                     "PREVCOMPCORRVAR", "PREVCOMPCORRIMPVAR", "PREVCOMPCORRFPVVAR"};

QString AnnexUnitLines(bool fundOnly)
{
    // The codes of levels 1 to 3 form the group and their descriptions follow through MAX. Level 4
    // is NULL in this layout and is kept only so that its columns exist.
    QString cols = S("SELECT MIN(b.ID) AS ID, b.ESER, b.NUMVARBIL, b.APP, b.CODICE1, MAX(b.DES1) AS DES1, b.CODICE2, MAX(b.DES2) AS DES2, "
                     "b.CODICE3, MAX(b.DES3) AS DES3, MAX(b.CODICE4) AS CODICE4, MAX(b.DES4) AS DES4");
    for (const char* amount : kAnnexAmounts)
        cols += S(", ") + SumCents(S("b.") + S(amount)) + S(" AS ") + S(amount);
    return cols + S(" FROM (") + AnnexChapterLines(true, fundOnly) + S(") b GROUP BY b.ESER, b.NUMVARBIL, b.APP, b.CODICE1, b.CODICE2, b.CODICE3");
}

// What the budget variations `p` numbered `cmp` the variation `h` changed (aum - dim) on the
// chapters `c` (with `joins`) that `chapters` keeps; only posted ones unless `anyState`.
QString VariationsOn(const QString& cmp, const QString& aum, const QString& dim, const QString& chapters, const QString& joins,
                     bool anyState)
{
    // A subquery tied to the outer row `h`, so it can be used only where `h` supplies ESER and
    // NUMVARBIL. Posted means with an act date and no reversal date. `joins` and `chapters` must
    // refer to the chapter as `c`.
    return S("(SELECT ") + SumCents(QStringLiteral("COALESCE(p.%1, 0) - COALESCE(p.%2, 0)").arg(aum, dim)) +
        S(" FROM CFVARBIL p JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = p.IDCAPITOLO") + joins + S(" WHERE p.ESER = h.ESER AND p.NUMVARBIL ") +
        cmp + S(" h.NUMVARBIL AND ") + chapters + (anyState ? QString() : S(" AND p.DTADELIBERA IS NOT NULL AND p.DTASTORNO IS NULL")) + S(")");
}

// Before (`prec`) and after (`corr`, when asked) the variation on the chapters that `chapters` keeps.
void Amounts(QString& cols, const char* prec, const char* corr, const QString& base, const QString& aum, const QString& dim,
             const QString& chapters, const QString& joins = QString())
{
    // The sum starts from the initial figure and adds the posted variations with lower numbers,
    // not the chapter's current totals, which would also contain later ones.
    const QString before = S("(SELECT ") + SumCents(base) + S(" FROM CFCAPITOLIPEG c") + joins + S(" WHERE c.ESER = h.ESER AND ") + chapters +
        S(") + ") + VariationsOn(S("<"), aum, dim, chapters, joins, false);
    cols += S(", ") + before + S(" AS ") + S(prec);
    // The variation's own change counts in any state, so a draft prints its effect before posting.
    // With a base of 1000000, earlier variations of +50000 and its own +20000 and -5000, the two
    // columns are 1050000 and 1065000.
    if (corr)
        cols += S(", ") + before + S(" + ") + VariationsOn(S("="), aum, dim, chapters, joins, true) + S(" AS ") + S(corr);
}

// The surplus (or deficit) applied by the budget variations numbered `cmp` the variation `h`.
QString AppliedOn(const QString& cmp, const QString& types, bool anyState)
{
    // `types` is a piece of SQL such as "<= 4" or "= 5". Nothing here depends on the side, so the
    // 'E' and 'S' rows of a variation carry the same figure.
    return S("(SELECT ") + SumCents(S("av.APPLI")) +
        S(" FROM CFVARBILAV av JOIN CFVARBIL p ON p.IDVARBIL = av.IDVARBIL WHERE p.ESER = h.ESER AND p.NUMVARBIL ") + cmp +
        S(" h.NUMVARBIL AND av.CODTIPOAVDISAV ") + types + (anyState ? QString() : S(" AND p.DTADELIBERA IS NOT NULL AND p.DTASTORNO IS NULL")) +
        S(")");
}

// One row per side and chosen variation: the side's totals over all the chapters of the year.
QString AnnexTotals()
{
    const QString side = S("c.APP = h.APP");
    // Side and number make the key, for example 'E-7' and 'S-7' for variation 7.
    QString cols = S("SELECT h.APP || '-' || CAST(h.NUMVARBIL AS VARCHAR(12)) AS ID, h.ESER, h.APP, h.NUMVARBIL");
    const QString residues = S("COALESCE(c.RESCONS, 0) + COALESCE(c.RESVARMAG, 0) - COALESCE(c.RESVARDIM, 0)");
    cols += S(", (SELECT ") + SumCents(residues) + S(" FROM CFCAPITOLIPEG c WHERE c.ESER = h.ESER AND ") + side + S(") AS TOTGENRESPRECVAR");
    cols += S(", (SELECT ") + SumCents(residues) + S(" FROM CFCAPITOLIPEG c WHERE c.ESER = h.ESER AND ") + side + S(") AS TOTGENRESCORRVAR");
    Amounts(cols, "TOTGENCOMPPRECVAR", "TOTGENCOMPCORRVAR", S("c.STANZINI"), S("VARAUM"), S("VARDIM"), side);
    // Cash follows the same rule with its own base and its own pair of variation columns; mixing
    // them with the competence pair would put appropriation changes into cash.
    Amounts(cols, "TOTGENCASSAPRECVAR", "TOTGENCASSACORRVAR", S("c.IMPCASSA"), S("VARAUMCAS"), S("VARDIMCAS"), side);
    // No year condition is needed: the work table holds only the chapters of the year loaded for
    // this session.
    cols += S(", (SELECT ") + SumCents(S("e.IMPIMP")) + S(" FROM ") + kChapters +
        S(" e JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = e.IDCAPITOLO WHERE e.CODSES = :CODSESSIONE AND ") + side + S(") AS TOTGENCOMPCORRIMPVAR");
    Amounts(cols, "TOTGENCOMPPRECVARFPV", "TOTGENCOMPCORRFPVVAR", S("c.STANZINI"), S("VARAUM"), S("VARDIM"),
            side + S(" AND COALESCE(c.FLCOPFPLUR, 'N') = 'S'"));
    // the tied fund of the year's expenditure, for current (title 1) and capital (title 2) spending
    const QString units = S(" JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118 JOIN CFCLASSIF118 q ON q.ID = u.IDCLASS3");
    // The side is fixed to 'S' here, so both rows of a variation show the same amount. The inner
    // joins leave out chapters without a harmonised unit or a third level, which is where the
    // title is read.
    Amounts(cols, "TOTGENCOMPPRECVARSC", "TOTGENCOMPCORRVARSC", S("c.STANZINI"), S("VARAUM"), S("VARDIM"),
            S("c.APP = 'S' AND COALESCE(c.FLFONDOPLUR, 'N') = 'S' AND u.UEB118 IS NOT NULL AND q.CODICE = 1"), units);
    Amounts(cols, "TOTGENCOMPPRECVARSCC", "TOTGENCOMPCORRVARSCC", S("c.STANZINI"), S("VARAUM"), S("VARDIM"),
            S("c.APP = 'S' AND COALESCE(c.FLFONDOPLUR, 'N') = 'S' AND u.UEB118 IS NOT NULL AND q.CODICE = 2"), units);
    for (const auto& [prec, corr, types] : {std::tuple{"TOTGENCOMPPRECVARAVANZO", "TOTGENCOMPCORRVARAVANZO", "<= 4"},
                                            std::tuple{"TOTGENCOMPPRECVARDISAVANZO", "TOTGENCOMPCORRVARDISAVANZO", "= 5"}}) {
        const QString before = AppliedOn(S("<"), S(types), false);
        cols += S(", ") + before + S(" AS ") + S(prec) + S(", ") + before + S(" + ") + AppliedOn(S("="), S(types), true) + S(" AS ") + S(corr);
    }
    // DISTINCT brings the chapter rows down to one per variation and the cross join gives each
    // both sides: three chosen rows of variation 7 still give two lines, even if all three are
    // expenditure.
    return cols + S(" FROM (SELECT DISTINCT v.ESER, v.NUMVARBIL, s.APP FROM ") + kRows +
        S(" w JOIN CFVARBIL v ON v.IDVARBIL = w.IDVAR CROSS JOIN (SELECT 'E' AS APP UNION ALL SELECT 'S' AS APP) s "
          "WHERE w.CODSES = :CODSESSIONE AND w.TIPO = 'BIL') h");
}

// What is committed on each chapter of the year, for the annex's provisional layouts.
void ChapterCommitments(CallContext& c, qint64 year)
{
    SqlRunner& sql = c.sql();
    // The previous figures of the session are dropped first, so each annex shows the commitments
    // as they are at its own call and no chapter of another year remains.
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kChapters), {c.sessionCode()});
    c.registerWorkTable(kChapters);
    QString joins;
    // The call also fills `joins` with what its expression needs, so it must come before the
    // INSERT text is put together.
    const QString committed = budget::CommittedAmountSql(sql, year, S("c"), joins);
    sql.exec(S("INSERT INTO %1 (CODSES, IDCAPITOLO, IMPIMP) SELECT ?, c.IDCAPITOLO, %2 FROM CFCAPITOLIPEG c").arg(kChapters, committed) + joins +
                 S(" WHERE c.ESER = ?"),
             {c.sessionCode(), year});
}

// The annex is provisional while the year's budget is not approved, or when a chosen variation is
// itself marked provisional.
QString ProvisionalFlag(CallContext& c, qint64 year)
{
    SqlRunner& sql = c.sql();
    bool ok = false;
    // An option that is not a number leaves `ok` false and the decision to the variations. With
    // 2023 approved, a print for 2024 is provisional at once; with 2024 approved, one chosen row
    // with FLPROVV 'S' is still enough.
    const qint64 approved = ReadOption(sql, S("ANNOAPPBIL")).toLongLong(&ok);
    if (ok && approved < year)
        return S("S");
    return sql.exists(S("SELECT 1 FROM %1 w JOIN CFVARBIL v ON v.IDVARBIL = w.IDVAR WHERE w.CODSES = ? AND w.TIPO = 'BIL' AND v.FLPROVV = 'S'")
                          .arg(kRows),
                      {c.sessionCode()})
        ? S("S")
        : S("N");
}

// The first eight slots are those ChooseRows and ByUnit read by name, shared by the three prints;
// the ninth is the one that differs: side, session or fund flag.
std::vector<Param> Slots(const QString& ninth)
{
    return {In(S("ESER"), ParamType::Integer),  In(S("NUMVARDA"), ParamType::Integer), In(S("NUMVARA"), ParamType::Integer),
            In(S("DTAVARDA"), ParamType::Date), In(S("DTAVARA"), ParamType::Date),     In(S("DTADELDA"), ParamType::Date),
            In(S("DTADELA"), ParamType::Date),  In(S("TIPOSTAMPA")),                   In(ninth)};
}

bool ByUnit(CallContext& c) { return c.text(S("TIPOSTAMPA")).trimmed().toUpper() == QLatin1String("U"); }

} // namespace

void DeclareVariationPrintViews(Module& m)
{
    // The session code is in both tables because sessions share them: every delete, insert and
    // view filters on it. TIPO separates plan from budget rows.
    Columns(m.table(kRows), S("*CODSES:i *TIPO:t3 *IDVAR:i"));
    Columns(m.table(kChapters), S("*CODSES:i *IDCAPITOLO:i IMPIMP:a"));
    const QString pk = S("pkStampeVariazioni");

    std::vector<Param> peg = Slots(S("APP"));
    peg.insert(peg.end(), {SessionParam(S("CODSES")), Out(S("NOMEVISTA")), Out(S("NOMEVISTACDC"))});
    RegisterFunction(pk, S("fnVWPRNVarPEG"), peg, [](CallContext& c) {
        const QString side = c.text(S("APP")).trimmed().toUpper();
        if (side != QLatin1String("E") && side != QLatin1String("S"))
            return c.fail(S("Appartenenza non valida: 'E' entrata o 'S' spesa."));
        // The choice comes first because it validates year and type; on failure no view is created
        // and the message already set stands.
        if (!ChooseRows(c, PegKind(), side))
            return 0;
        SqlRunner& sql = c.sql();
        // The layout is settled when the view is created, so changing TIPOSTAMPA takes a new call.
        c.setOutput(S("NOMEVISTA"),
                    c.createSessionView(S("VWPRNVARPEG"), ByUnit(c) ? UnitLines(sql, PegKind()) : ChapterLines(sql, PegKind())));
        c.setOutput(S("NOMEVISTACDC"), c.createSessionView(S("VWPRNVARPEGCDC"), CdcLines(PegKind())));
        return 1;
    });

    std::vector<Param> bil = Slots(S("CODSES"));
    // The budget print has no side to choose, so the ninth slot made by Slots is replaced by the
    // session parameter; the outputs follow it.
    bil.back() = SessionParam(S("CODSES"));
    bil.insert(bil.end(), {Out(S("NOMEVISTA")), Out(S("NOMEVISTACDC")), Out(S("NOMEVISTAAV"))});
    RegisterFunction(pk, S("fnVWPRNVarBil"), bil, [](CallContext& c) {
        if (!ChooseRows(c, BilKind(), QString()))
            return 0;
        SqlRunner& sql = c.sql();
        c.setOutput(S("NOMEVISTA"),
                    c.createSessionView(S("VWPRNVARBIL"), ByUnit(c) ? UnitLines(sql, BilKind()) : ChapterLines(sql, BilKind())));
        c.setOutput(S("NOMEVISTACDC"), c.createSessionView(S("VWPRNVARBILCDC"), CdcLines(BilKind())));
        c.setOutput(S("NOMEVISTAAV"), c.createSessionView(S("VWPRNVARBILAV"), SurplusLines()));
        return 1;
    });

    std::vector<Param> annex = Slots(S("FLFPV"));
    annex.insert(annex.end(), {SessionParam(S("CODSES")), Out(S("NOMEVISTA")), Out(S("NOMEVISTATOT")), Out(S("FLPROVV"))});
    RegisterFunction(pk, S("fnVWPRNVarBil118"), annex, [](CallContext& c) {
        const QString fund = c.text(S("FLFPV")).trimmed().toUpper();
        if (!fund.isEmpty() && fund != QLatin1String("S") && fund != QLatin1String("N"))
            return c.fail(S("Indicatore del fondo pluriennale vincolato non valido: 'S' o 'N'."));
        if (!ChooseRows(c, BilKind(), QString()))
            return 0;
        // The year has a value here, because ChooseRows has already turned away a call without
        // one.
        const qint64 year = c.integer(S("ESER")).value();
        // This has to run before the views are read: both the annex lines and the general totals
        // take the committed amounts from the table it fills.
        ChapterCommitments(c, year);
        // An empty flag and 'N' both print every chosen row; only 'S' restricts the lines to the
        // fund's chapters. The general totals do not take the flag and stay those of the whole
        // year.
        const bool fundOnly = fund == QLatin1String("S");
        c.setOutput(S("NOMEVISTA"),
                    c.createSessionView(S("VWPRNVARBIL118"), ByUnit(c) ? AnnexUnitLines(fundOnly) : AnnexChapterLines(false, fundOnly)));
        c.setOutput(S("NOMEVISTATOT"), c.createSessionView(S("VWPRNVARTOTGEN"), AnnexTotals()));
        // The flag looks at the chosen rows, so it is worked out after ChooseRows has stored them.
        c.setOutput(S("FLPROVV"), ProvisionalFlag(c, year));
        return 1;
    });
}

} // namespace corvan::db
