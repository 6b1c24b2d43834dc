/*
 * Builds the SQL views and checks behind a year's budget forecast and registers them as callable
 * database functions. One path sums the chapters' amounts by classification level, one lays out
 * the multi-year fund by year, and one writes a tree of check results. The view functions validate
 * their parameters, compose SQL text and hand the caller the name of a session view, while the
 * check function writes rows through a CheckWriter. Both fund paths share the same conditions on
 * the chapter flags. RegisterBudgetPreparationDatabase must run before any of this can be called;
 * it registers the engine's own database first.
 */
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/preparation/PreparationInternal.h"

#include "values/Amount.h"
#include "values/Formats.h"
#include "database/budget/preparation/ValidOper.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QDate>
#include <mutex>

namespace corvan::db {

namespace {

// The literals hold accented Italian and German text, so they are decoded explicitly as UTF-8, and
// the source must stay saved in that encoding.
QString S(const char* s) { return QString::fromUtf8(s); }

} // namespace

// --- the forecast summed by classification --------------------------------------------------------

QString ChapterClassSql(qint64 year, bool revenue, bool harmonised)
{
    // Null amounts become zero here, once for the three variants below. All of them return one row
    // per chapter with the same amount columns, so BudgetViews can wrap whichever it gets.
    const QString amounts = S("COALESCE(c.PROPOSTA, 0) AS PROPOSTA, COALESCE(c.STANZINI, 0) AS STANZINI, COALESCE(c.IMPCASSA, 0) AS IMPCASSA");
    // The year is written into the text rather than bound, because the query ends up inside a view
    // definition that is passed on without values. It is an integer and the side is one of two
    // fixed letters.
    const QString where = QStringLiteral(" WHERE c.ESER = %1 AND c.APP = '%2'").arg(year).arg(revenue ? S("E") : S("S"));
    if (harmonised) {
        // The nth entry here pairs with the nth in the description list and with the nth IDCLASS
        // column, so the order is part of the query's meaning. BudgetViews repeats the same lists
        // and both must change together.
        const QStringList codes = revenue ? QStringList{S("CODTIT"), S("CODCAT"), S("CODRIS")}
                                          : QStringList{S("CODTIT"), S("CODFNZ"), S("CODSER"), S("CODINT")};
        const QStringList des = revenue ? QStringList{S("DESTIT"), S("DESCAT"), S("DESRIS")}
                                        : QStringList{S("DESTIT"), S("DESFNZ"), S("DESSER"), S("DESINT")};
        QString cols, joins;
        for (int i = 0; i < codes.size(); ++i) {
            // The alias number ties each level to its own link: for the second level, k2 is joined
            // on u.IDCLASS2 and supplies CODFNZ and DESFNZ on the spending side. The same table is
            // joined once per level.
            const QString k = QStringLiteral("k%1").arg(i + 1);
            cols += QStringLiteral("%1.CODICE AS %2, %3 AS %4, ").arg(k, codes[i], MlJoinSql(S("DES"), k), des[i]);
            joins += QStringLiteral(" LEFT JOIN CFCLASSIF118 %1 ON %1.ID = u.IDCLASS%2").arg(k).arg(i + 1);
        }
        // The harmonised tables give no SERVCONTOTERZI, so a constant 'N' stands in its place;
        // without it the second spending level, which takes MAX(SERVCONTOTERZI), would not find
        // the column. The left joins keep a chapter that has no classification, with null codes,
        // so its amounts still reach the totals.
        return S("SELECT c.IDCAPITOLO, ") + cols + S("'N' AS SERVCONTOTERZI, ") + amounts +
            S(" FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICAUEB118 u ON u.UEB118 = c.UEB118") + joins + where;
    }
    // In the old layout the codes stand on the chapter itself and the joins only fetch
    // descriptions. Each join repeats the parent codes, since a join that matched two rows would
    // repeat the chapter and count its amounts twice in the sums.
    if (revenue)
        return S("SELECT c.IDCAPITOLO, c.CODTIT, c.CODCAT, c.CODRIS, ") + MlJoinSql(S("DESTIT"), S("t")) + S(" AS DESTIT, ") +
            MlJoinSql(S("DESCAT"), S("k")) + S(" AS DESCAT, ") + MlJoinSql(S("DESRISORSA"), S("r")) +
            S(" AS DESRIS, t.SERVCONTOTERZI, ") + amounts +
            S(" FROM CFCAPITOLIPEG c LEFT JOIN CFTITOLI t ON t.APP = c.APP AND t.CODTIT = c.CODTIT "
              "LEFT JOIN CFCATEGORIE k ON k.APP = c.APP AND k.CODTIT = c.CODTIT AND k.CODCAT = c.CODCAT "
              "LEFT JOIN CFRISORSE r ON r.APP = c.APP AND r.CODTIT = c.CODTIT AND r.CODCAT = c.CODCAT AND r.CODRIS = c.CODRIS") +
            where;
    // a chapter of the old layout names its function in CODFNZ, or in CODCAT where it was loaded so
    return S("SELECT c.IDCAPITOLO, c.CODTIT, COALESCE(c.CODFNZ, c.CODCAT) AS CODFNZ, c.CODSER, c.CODINT, ") + MlJoinSql(S("DESTIT"), S("t")) +
        S(" AS DESTIT, ") + MlJoinSql(S("DESCAT"), S("k")) + S(" AS DESFNZ, ") + MlJoinSql(S("DESSER"), S("s")) + S(" AS DESSER, ") +
        MlJoinSql(S("DESINT"), S("i")) + S(" AS DESINT, t.SERVCONTOTERZI, ") + amounts +
        S(" FROM CFCAPITOLIPEG c LEFT JOIN CFTITOLI t ON t.APP = c.APP AND t.CODTIT = c.CODTIT "
          "LEFT JOIN CFCATEGORIE k ON k.APP = c.APP AND k.CODTIT = c.CODTIT AND k.CODCAT = COALESCE(c.CODFNZ, c.CODCAT) "
          "LEFT JOIN CFSERVIZI s ON s.APP = c.APP AND s.CODTIT = c.CODTIT AND s.CODCAT = COALESCE(c.CODFNZ, c.CODCAT) "
          "AND s.CODSER = c.CODSER "
          "LEFT JOIN CFINTERVENTI i ON i.APP = c.APP AND i.CODTIT = c.CODTIT AND i.CODINT = c.CODINT") +
        where;
}

namespace {

// The views of one side, one per level: the level's codes, its description and the sums.
int BudgetViews(CallContext& c, bool revenue, const QStringList& outputs)
{
    // Both parameters are checked before any SQL is built, so a rejected call leaves no view
    // behind and no output set.
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    // 'S' selects the harmonised classification and 'N' the old one. Blanks and lower case are
    // accepted, so " s " counts as 'S'.
    const QString layout = c.text(S("LAYOUT")).trimmed().toUpper();
    if (layout != S("N") && layout != S("S"))
        return c.fail(S("Lo schema di bilancio deve essere 'N' o 'S'."));
    // Every level wraps this same per-chapter query, so the totals of all levels come from the
    // same rows and agree with each other.
    const QString base = ChapterClassSql(*year, revenue, layout == S("S"));
    const QStringList codes = revenue ? QStringList{S("CODTIT"), S("CODCAT"), S("CODRIS")}
                                      : QStringList{S("CODTIT"), S("CODFNZ"), S("CODSER"), S("CODINT")};
    const QStringList des = revenue ? QStringList{S("DESTIT"), S("DESCAT"), S("DESRIS")}
                                    : QStringList{S("DESTIT"), S("DESFNZ"), S("DESSER"), S("DESINT")};
    // One view per level, from the coarsest down. The caller's outputs must have as many names as
    // there are codes, three for revenue and four for spending, because they are indexed by level.
    for (int level = 0; level < codes.size(); ++level) {
        // A level is grouped by its own code and all codes above it, as the same code may occur
        // under different parents. For spending, level 2 gives "CODTIT, CODFNZ, CODSER".
        const QString keys = codes.mid(0, level + 1).join(S(", "));
        // Only the second spending level carries the flag, taken with MAX because it is not a
        // grouping key.
        const QString extra = level == 1 && !revenue ? S("MAX(SERVCONTOTERZI) AS SERVCONTOTERZI, ") : QString();
        // The description is not a grouping key either, so MAX picks one text per group; grouping
        // by it could split a code into several rows. Chapters with null codes form a group of
        // their own.
        const QString sql = S("SELECT ") + keys + S(", MAX(") + des[level] + S(") AS ") + des[level] + S(", ") + extra +
            S("SUM(PROPOSTA) AS PROPOSTA, SUM(STANZINI) AS STANZINI, SUM(IMPCASSA) AS IMPCASSA FROM (") + base + S(") b GROUP BY ") + keys;
        // The number is the level plus one, so revenue gives VWBILPREVE1 to VWBILPREVE3 and
        // spending VWBILPREVS1 to VWBILPREVS4. The two sides never share a view name.
        c.setOutput(outputs[level], c.createSessionView((revenue ? S("VWBILPREVE") : S("VWBILPREVS")) + QString::number(level + 1), sql));
    }
    return 1;
}

// --- the multi-year fund from one year to the next ------------------------------------------------

QString Adjusted() { return S("COALESCE(STANZINI, 0) + COALESCE(VARAUM, 0) - COALESCE(VARDIM, 0)"); }
// A null flag counts as 'N'. This matters where the test is negated: NOT applied to a null
// comparison stays null, and the chapter would drop out of both the row and its opposite.
QString IsFund() { return S("COALESCE(FLFONDOPLUR, 'N') = 'S'"); }
QString IsCovered() { return S("COALESCE(FLCOPFPLUR, 'N') = 'S'"); }

// One line of the fund view: its number, its label and the chapters it sums.
struct FundRow {
    // Returned as the RIGA column, which identifies the line, since the labels repeat:
    // "Competenza" is both 10 and 50.
    int riga;
    const char* des;
    // Pasted into a WHERE clause, so it must be complete SQL on the columns of CFCAPITOLIPEG,
    // without a table alias.
    QString condition;
};

// The conditions do not overlap: revenue is split by the fund flag, spending by the fund and
// covered flags into four combinations. Each revenue or spending chapter therefore falls in
// exactly one row, and a new row has to keep it so or amounts are counted twice.
QList<FundRow> FundRows()
{
    return {{10, "Competenza", S("APP = 'E' AND NOT ") + IsFund()},
            {20, "Entrata da F.P.V.", S("APP = 'E' AND ") + IsFund()},
            {50, "Competenza", S("APP = 'S' AND NOT ") + IsFund() + S(" AND NOT ") + IsCovered()},
            {60, "Coperta da F.P.V.", S("APP = 'S' AND NOT ") + IsFund() + S(" AND ") + IsCovered()},
            {70, "F.P.V. da Competenza", S("APP = 'S' AND ") + IsFund() + S(" AND NOT ") + IsCovered()},
            {80, "F.P.V. coperto da F.P.V.", S("APP = 'S' AND ") + IsFund() + S(" AND ") + IsCovered()}};
}

// Returns six rows even for a year without chapters, because an aggregate without GROUP BY yields
// one row and the outer COALESCE turns its null sum into zero. For 2025, PREC is 2024, PREV 2025,
// PLUR1 2026, PLUR2 2027 and SUCC everything after 2027.
QString FundViewSql(qint64 year, bool adjusted)
{
    // The choice affects the given year and the later ones; the previous year's column takes the
    // adjusted amount in both cases.
    const QString amount = adjusted ? Adjusted() : S("COALESCE(STANZINI, 0)");
    // Each arg() fills the lowest marker left, wherever it occurs, so the calls must follow the
    // numbering. A label, amount or condition containing a percent sign and a digit would be taken
    // for a marker by the calls after it.
    QStringList parts;
    for (const FundRow& r : FundRows())
        parts << QStringLiteral("SELECT %1 AS RIGA, '%2' AS DES, "
                                "COALESCE(SUM(CASE WHEN ESER = %3 THEN %4 ELSE 0 END), 0) AS PREC, "
                                "COALESCE(SUM(CASE WHEN ESER = %5 THEN %6 ELSE 0 END), 0) AS PREV, "
                                "COALESCE(SUM(CASE WHEN ESER = %7 THEN %6 ELSE 0 END), 0) AS PLUR1, "
                                "COALESCE(SUM(CASE WHEN ESER = %8 THEN %6 ELSE 0 END), 0) AS PLUR2, "
                                "COALESCE(SUM(CASE WHEN ESER > %8 THEN %6 ELSE 0 END), 0) AS SUCC FROM CFCAPITOLIPEG WHERE %9")
                     .arg(r.riga)
                     .arg(S(r.des))
                     .arg(year - 1)
                     .arg(Adjusted())
                     .arg(year)
                     .arg(amount)
                     .arg(year + 1)
                     .arg(year + 2)
                     .arg(r.condition);
    // UNION ALL keeps every row as it is and promises no order; a reader that needs the lines in
    // sequence sorts by RIGA.
    return parts.join(S(" UNION ALL "));
}

// --- the budget checks ----------------------------------------------------------------------------

qint64 Sum(SqlRunner& sql, const QString& expr, const QString& where, const QVariantList& values)
{
    // The expression and the condition become part of the statement, while the values are bound to
    // its question marks in order. With no matching chapter the result is 0.
    return sql.scalar(S("SELECT COALESCE(SUM(") + expr + S("), 0) FROM CFCAPITOLIPEG WHERE ") + where, values).toLongLong();
}

// Sums are kept as whole cents, so the checks can compare them exactly, and become currency text
// only for the messages.
QString Euro(qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); }

// Writes a headline row with the outcome and one row below it for each figure. With revenue
// 100000, spending 130000, surplus 20000 and covered 10000, the balance is 100000 - 130000 + 20000
// + 10000 = 0 and the outcome is P; any other balance, of either sign, gives N.
void CheckBalance(CheckWriter& w, SqlRunner& sql, qint64 year)
{
    const qint64 revenue = Sum(sql, S("STANZINI"), S("ESER = ? AND APP = 'E'"), {year});
    const qint64 spending = Sum(sql, S("STANZINI"), S("ESER = ? AND APP = 'S'"), {year});
    const qint64 surplus = AppliedSurplus(sql, year);
    const qint64 covered = Sum(sql, Adjusted(), S("ESER = ? AND ") + IsCovered(), {year});
    const qint64 balance = revenue - spending + surplus + covered;
    // The headline comes first because the rows below need its id as their parent.
    const qint64 top = w.add(0, balance == 0 ? S("P") : S("N"), S("Quadratura del bilancio"), S("Ausgleich des Haushalts"));
    // An empty outcome marks a row that only informs; it is stored as null. Just the headline and
    // the difference carry a result.
    w.add(top, QString(), S("Entrate stanziate: ") + Euro(revenue), S("Veranschlagte Einnahmen: ") + Euro(revenue));
    w.add(top, QString(), S("Spese stanziate: ") + Euro(spending), S("Veranschlagte Ausgaben: ") + Euro(spending));
    w.add(top, QString(), S("Avanzo/disavanzo applicato: ") + Euro(surplus), S("Angewandter Überschuss/Fehlbetrag: ") + Euro(surplus));
    w.add(top, QString(), S("Spese coperte da F.P.V.: ") + Euro(covered), S("Durch den M.Z.F. gedeckte Ausgaben: ") + Euro(covered));
    w.add(top, balance == 0 ? S("P") : S("N"), S("Differenza: ") + Euro(balance), S("Differenz: ") + Euro(balance));
}

// The fund set aside in a year's expenditure is the revenue from the fund of the next year.
void CheckFund(CheckWriter& w, SqlRunner& sql, qint64 year)
{
    // Added as P for now, since the rows below need its id before their outcomes are known;
    // setEsito replaces it after the loop.
    const qint64 top = w.add(0, S("P"), S("Fondo pluriennale vincolato tra gli esercizi"), S("Mehrjähriger zweckgebundener Fonds zwischen den Jahren"));
    QString outcome = S("P");
    // Three pairs of years are compared. For 2025 they are 2024 with 2025, 2025 with 2026, and
    // 2026 with 2027.
    for (qint64 from = year - 1; from <= year + 1; ++from) {
        // The previous year counts with its variations, the given year and the next with the
        // initial appropriation.
        const QString amount = from < year ? Adjusted() : S("COALESCE(STANZINI, 0)");
        const qint64 set = Sum(sql, amount, S("ESER = ? AND APP = 'S' AND ") + IsFund(), {from});
        const qint64 used = Sum(sql, S("COALESCE(STANZINI, 0)"), S("ESER = ? AND APP = 'E' AND ") + IsFund(), {from + 1});
        // A mismatch is N only if the following year has chapters at all. Without them there is
        // nothing to compare with yet, and the result is the milder A.
        const bool planned = sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {from + 1});
        const QString esito = set == used ? S("P") : (planned ? S("N") : S("A"));
        // N outranks A, which outranks P: pairs ending P, A and N leave the headline at N, in
        // whatever order they come.
        outcome = WorseOutcome(outcome, esito, {S("N"), S("A")});
        w.add(top, esito,
              QStringLiteral("F.P.V. di spesa %1: %2 - entrata da F.P.V. %3: %4").arg(from).arg(Euro(set)).arg(from + 1).arg(Euro(used)),
              QStringLiteral("M.Z.F. Ausgaben %1: %2 - Einnahmen aus M.Z.F. %3: %4").arg(from).arg(Euro(set)).arg(from + 1).arg(Euro(used)));
    }
    w.setEsito(top, outcome);
}

// Chapters that miss something: the check is `missing` (N or A) when any does, each listed below it.
void CheckChapters(CheckWriter& w, SqlRunner& sql, qint64 year, const QString& condition, const QString& missing, const QString& italian,
                   const QString& german)
{
    // The conditions passed in refer to the chapter as c, so the alias must stay. They contain OR,
    // so the brackets are needed too: without them AND would bind first and chapters of other
    // years would be listed.
    QSqlQuery q = sql.query(S("SELECT APP, CAP, ART FROM CFCAPITOLIPEG c WHERE c.ESER = ? AND (") + condition + S(") ORDER BY APP, CAP, ART"),
                            {year});
    // The chapters are collected before anything is written, because the headline's outcome
    // depends on whether there are any.
    QStringList found;
    while (q.next())
        found << QStringLiteral("%1 %2/%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    const qint64 top = w.add(0, found.isEmpty() ? S("P") : missing, italian, german);
    for (const QString& chapter : found)
        w.add(top, missing, S("Capitolo ") + chapter, S("Kapitel ") + chapter);
}

// Tables are declared with their columns, views with the SQL that builds them, and functions with
// their parameters and the code to run. The calls at the end add the parts of the module that are
// defined elsewhere.
void Declare(Module& m)
{
    // applied surplus (types up to 4) and deficit (type 5) of the summary tables of a year; the final
    // account adds the previous year's result by kind (IMPGEST), its split into funds by management
    // (IMPCONSCOMP, IMPCONSFIN) and the kinds 6 and 7 of the debts outside the budget
    Columns(m.table(S("CFDATIQUADRI")), S("*ESER:i *CODTIPOAVDISAV:i IMPPREV:a APPLI:a IMPGEST:a IMPCONSCOMP:a IMPCONSFIN:a TMSLOCK:t25"));
    DeclareForecastTables(m);
    // APPLI: what the budget and the budget variations not reversed apply of the type; DISP: what the
    // year's figure leaves for further variations (forecast less applied). The surplus form's
    // availability is the previous year's result less the forecast less the applied (DISPGEST): two
    // columns, so that neither reading changes the other
    m.view(S("VWFRMCFDATIQUADRI"), [](EngineKind) {
        // If the variations table is not declared, a plain 0 replaces the subquery, so the view
        // does not name a table that does not exist.
        const QString applied = S("COALESCE(q.APPLI, 0) + ") +
            (FindTable(S("CFVARBILAV")) ? S("(SELECT CAST(COALESCE(SUM(a.APPLI), 0) AS BIGINT) FROM CFVARBILAV a JOIN CFVARBIL v ON "
                                            "v.IDVARBIL = a.IDVARBIL WHERE v.ESER = q.ESER AND a.CODTIPOAVDISAV = q.CODTIPOAVDISAV "
                                            "AND v.DTASTORNO IS NULL)")
                                        : S("0"));
        // The applied sum is bracketed wherever it is subtracted, as it has two terms. With
        // IMPPREV 5000000, APPLI 1000000, variations of 500000 and IMPGEST 8000000, the view shows
        // APPLI 1500000, DISP 3500000 and DISPGEST 1500000.
        return S("SELECT CAST(q.ESER AS VARCHAR(10)) || '-' || CAST(q.CODTIPOAVDISAV AS VARCHAR(10)) AS ID, q.ESER, q.CODTIPOAVDISAV, "
                 "CASE WHEN q.CODTIPOAVDISAV = 5 THEN 'D' ELSE 'A' END AS FLAVDISAV, q.IMPPREV, ") +
            applied + S(" AS APPLI, COALESCE(q.IMPPREV, 0) - (") + applied + S(") AS DISP, COALESCE(q.IMPGEST, 0) AS IMPGEST, ") +
            S("COALESCE(q.IMPGEST, 0) - COALESCE(q.IMPPREV, 0) - (") + applied +
            S(") AS DISPGEST, COALESCE(q.IMPCONSCOMP, 0) AS IMPCONSCOMP, COALESCE(q.IMPCONSFIN, 0) AS IMPCONSFIN, q.TMSLOCK FROM CFDATIQUADRI q");
    });
    // LIVELLO holds the id of the parent row, not a depth, and is null on a headline. Ids are
    // unique only within a session, hence the two-column key.
    Columns(m.table(S("CFCONTROLLOBILPREV")),
            S("*CODSES:i *IDCONTROLLO:i LIVELLO:i ESITO:t1 DESVERIFICA:m1023 FLVISIB:f TMSLOCK:t25"));

    const QString views = S("pkViewForm");
    // The names given to BudgetViews must match the Out parameters and run from the coarsest level
    // to the finest. The same holds for the spending function.
    RegisterFunction(views, S("fnVwBilPrevE"),
                     {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), In(S("LAYOUT")), Out(S("VISTATIT")), Out(S("VISTACAT")),
                      Out(S("VISTARIS"))},
                     [](CallContext& c) { return BudgetViews(c, true, {S("VISTATIT"), S("VISTACAT"), S("VISTARIS")}); });
    RegisterFunction(views, S("fnVwBilPrevS"),
                     {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), In(S("LAYOUT")), Out(S("VISTATIT")), Out(S("VISTAFNZ")),
                      Out(S("VISTASER")), Out(S("VISTAINT"))},
                     [](CallContext& c) { return BudgetViews(c, false, {S("VISTATIT"), S("VISTAFNZ"), S("VISTASER"), S("VISTAINT")}); });
    RegisterFunction(views, S("fnControlloFPV"),
                     {In(S("ESER"), ParamType::Integer), In(S("TIPO")), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         const std::optional<qint64> year = c.integer(S("ESER"));
                         if (!year)
                             return c.fail(S("L'esercizio è obbligatorio."));
                         const QString kind = c.text(S("TIPO")).trimmed().toUpper();
                         if (kind != S("P") && kind != S("A"))
                             return c.fail(S("Indicare 'P' (previsione) o 'A' (assestato)."));
                         // 'A' adds increases and subtracts decreases from the initial amount, 'P'
                         // takes the initial amount alone.
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWCONTROLLOFPV"), FundViewSql(*year, kind == S("A"))));
                         return 1;
                     });
    RegisterFunction(S("PkContPeg"), S("FnCfContrBilPrev"),
                     {In(S("ESER"), ParamType::Integer), In(S("TIPO")), SessionParam(S("CODSES"))},
                     [](CallContext& c) {
                         const std::optional<qint64> year = c.integer(S("ESER"));
                         if (!year)
                             return c.fail(S("L'esercizio è obbligatorio."));
                         SqlRunner& sql = c.sql();
                         c.registerWorkTable(S("CFCONTROLLOBILPREV"));
                         // The session's earlier results are removed first, so a repeated run does
                         // not mix its rows with old ones under the same session code.
                         sql.exec(S("DELETE FROM CFCONTROLLOBILPREV WHERE CODSES = ?"), {c.sessionCode()});
                         // One writer serves all the checks, because it hands out the row ids;
                         // they follow the order of the calls below.
                         CheckWriter w(c);
                         CheckBalance(w, sql, *year);
                         CheckFund(w, sql, *year);
                         // A chapter fails if its code is null or if it names a centre that does
                         // not exist. This is an N, while the missing harmonised code below only
                         // gives A.
                         CheckChapters(w, sql, *year,
                                       S("c.CODCDR IS NULL OR NOT EXISTS (SELECT 1 FROM CFCENTRIRESPONSABILITA a WHERE a.CODCDR = c.CODCDR)"),
                                       S("N"), S("Capitoli senza centro di responsabilità"), S("Kapitel ohne Verantwortungszentrum"));
                         CheckChapters(w, sql, *year,
                                       S("c.UEB118 IS NULL OR NOT EXISTS (SELECT 1 FROM CFANAGRAFICAUEB118 u WHERE u.UEB118 = c.UEB118)"),
                                       S("A"), S("Capitoli senza U.E.B. armonizzata (D.Lgs. 118/2011)"),
                                       S("Kapitel ohne harmonisierte E.G.B. (GvD 118/2011)"));
                         return 1;
                     })
        .withoutLock(S("the session's own check rows, which no other session reads"));
    // the demo year's surplus by type, for its budget variations to apply
    m.demo([](DemoContext& d) {
        const int year = QDate::currentDate().year();
        // Any row for the year, of whatever type, stops the insert, so existing figures are not
        // duplicated or altered.
        if (d.sql().exists(S("SELECT 1 FROM CFDATIQUADRI WHERE ESER = ?"), {year}))
            return;
        const std::pair<int, qint64> surplus[] = {{1, 3000000}, {2, 5000000}, {4, 12000000}};
        for (const auto& [type, amount] : surplus)
            d.insert(S("CFDATIQUADRI"), {{S("ESER"), year}, {S("CODTIPOAVDISAV"), type}, {S("IMPPREV"), amount}, {S("APPLI"), qint64(0)}});
    });
    DeclarePegDuplication();
    DeclarePegConfirmation(m);
    DeclareBudget118(m);
    DeclareBudget118PrintViews(m);
    DeclareBudgetGeneration(m);
    DeclareCodeBalances(m);
    DeclarePegPrintViews(m);
    DeclarePegCostCentreViews(m);
    DeclareLedgerViews(m);
    DeclareProPrintViews(m);
    DeclarePegWorksheetViews(m);
    DeclareBudgetPrintViews(m);
    DeclareBalanceTableViews(m);
    DeclareMultiYearSummaryViews(m);
}

} // namespace

// The id is taken in memory and returned at once, so a caller can hang further rows on it without
// reading the table back. A parent of 0 means a headline and an empty outcome means none; both are
// stored as null.
qint64 CheckWriter::add(qint64 parent, const QString& esito, const QString& italian, const QString& german)
{
    const qint64 id = ++m_next;
    m_c.sql().later(S("INSERT INTO CFCONTROLLOBILPREV (CODSES, IDCONTROLLO, LIVELLO, ESITO, DESVERIFICA, DESVERIFICA__1, FLVISIB) "
                      "VALUES (?, ?, ?, ?, ?, ?, 'S')"),
                    {m_c.sessionCode(), id, parent ? QVariant(parent) : QVariant(), esito.isEmpty() ? QVariant() : QVariant(esito),
                     italian, german});
    return id;
}

// The row must have been added before, by the same session; the update relies on its INSERT being
// carried out first.
void CheckWriter::setEsito(qint64 id, const QString& esito)
{
    m_c.sql().later(S("UPDATE CFCONTROLLOBILPREV SET ESITO = ? WHERE CODSES = ? AND IDCONTROLLO = ?"), {esito, m_c.sessionCode(), id});
}

// Goes through the list from the worst outcome and returns the first that either side has. With
// {N, A}, comparing A and N gives N. An outcome not in the list counts as P, so each one that
// matters must be listed.
QString WorseOutcome(const QString& a, const QString& b, const QStringList& worstFirst)
{
    for (const QString& o : worstFirst)
        if (a == o || b == o)
            return o;
    return S("P");
}

qint64 AppliedSurplus(SqlRunner& sql, qint64 year)
{
    // The amount expression is built for the alias q, which must match the FROM clause below. Type
    // 5 is a deficit and is subtracted: 3000000 of type 1 and 1000000 of type 5 give 2000000.
    // Higher types stay out, and a year without rows gives 0.
    const QString amount = SurplusAmountSql(S("q"));
    return sql.scalar(S("SELECT COALESCE(SUM(CASE WHEN q.CODTIPOAVDISAV = 5 THEN -(%1) ELSE %1 END), 0) FROM CFDATIQUADRI q "
                        "WHERE q.ESER = ? AND q.CODTIPOAVDISAV <= 5")
                          .arg(amount),
                      {year})
        .toLongLong();
}

void RegisterBudgetPreparationDatabase()
{
    // Repeated and concurrent calls register only once, and a concurrent caller waits until the
    // work is done. If it throws, the flag stays unset and the next call starts again from the
    // first step.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Declare(DeclareModule(QStringLiteral("budget_preparation"), 1));
        RegisterValidOper();
    });
}

} // namespace corvan::db
