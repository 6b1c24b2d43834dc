// The traditional budget (D.P.R. 194/1996) of the coming year built from the plan, with what the
// forecast-preparation form rebuilds from it: the budget by unit, its check for the session, the new
// units' rows, the expenditure summaries by service and by programme, the data of the budget print,
// of the functions delegated by the region and of the use of contributions and transfers, and the
// twelve endofunctional programmes.
//
// The first two columns of every table are the closed year (two before the budget year): the
// assessments (revenue) or commitments (expenditure) not annulled of its chapters; and the current
// year (the one before): the adjusted forecast of its chapters (appropriation plus increases less
// decreases). The office may correct both in the form; a generation recalculates them or keeps
// what is stored as its recalculation says ("E" both, "P" the first, "S" the second, "N" none), and
// computes them where nothing is stored.

#include "database/budget/preparation/PreparationInternal.h"

#include "values/Amount.h"
#include "values/Formats.h"
#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <array>
#include <map>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
using budget::AllRows;

constexpr int kMaxYears = 5;

qint64 Cents(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

// --- the chapters summed by group -----------------------------------------------------------------

struct Figures {
    qint64 closed = 0;  // assessments or commitments of the closed year
    qint64 current = 0; // adjusted forecast of the current year
    qint64 cash = 0, up = 0, down = 0;
    std::array<qint64, kMaxYears> forecast{}; // the budget year and the years after
    bool vat = false;
    QVariantList raw; // the group's values as read

    void add(const Figures& o)
    {
        closed += o.closed;
        current += o.current;
        cash += o.cash;
        up += o.up;
        down += o.down;
        for (int k = 0; k < kMaxYears; ++k)
            forecast[size_t(k)] += o.forecast[size_t(k)];
        vat = vat || o.vat;
        if (raw.isEmpty())
            raw = o.raw;
    }
};

using Key = QStringList;
using Groups = std::map<Key, Figures>;

// Which chapters (aliased c) a table takes and how it groups them.
struct Grouping {
    QStringList keys; // SQL over c and the joined tables
    QString joins;    // after "FROM CFCAPITOLIPEG c"
    QVariantList joinValues;
    QString where; // condition on c
};

Key KeyOf(const QVariantList& row, int n)
{
    Key key;
    for (int i = 0; i < n; ++i)
        key << row.at(i).toString();
    return key;
}

// The groups that have chapters in the budget's years, with their figures.
Groups ReadGroups(SqlRunner& sql, const Grouping& g, qint64 year, int years)
{
    const QString keys = g.keys.join(S(", "));
    const int n = int(g.keys.size());
    QString select = S("SELECT ") + keys +
        S(", SUM(CASE WHEN c.ESER = ? THEN COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0) ELSE 0 END), "
          "SUM(CASE WHEN c.ESER = ? THEN COALESCE(c.IMPCASSA, 0) ELSE 0 END), "
          "SUM(CASE WHEN c.ESER = ? THEN COALESCE(c.VARAUM, 0) ELSE 0 END), "
          "SUM(CASE WHEN c.ESER = ? THEN COALESCE(c.VARDIM, 0) ELSE 0 END), "
          "MAX(CASE WHEN c.ESER = ? AND c.FLRILIVA = 'S' THEN 1 ELSE 0 END), "
          "SUM(CASE WHEN c.ESER >= ? THEN 1 ELSE 0 END)");
    QVariantList values{year - 1, year, year, year, year, year};
    for (int k = 0; k < years; ++k) {
        select += S(", SUM(CASE WHEN c.ESER = ? THEN COALESCE(c.STANZINI, 0) ELSE 0 END)");
        values << year + k;
    }
    values << g.joinValues << year - 1 << year + years - 1;
    Groups groups;
    for (const QVariantList& r : AllRows(sql,
                                         select + S(" FROM CFCAPITOLIPEG c") + g.joins + S(" WHERE c.ESER BETWEEN ? AND ? AND (") + g.where +
                                             S(") GROUP BY ") + keys,
                                         values)) {
        if (Cents(r.at(n + 5)) == 0)
            continue;
        Figures& f = groups[KeyOf(r, n)];
        f.current = Cents(r.at(n));
        f.cash = Cents(r.at(n + 1));
        f.up = Cents(r.at(n + 2));
        f.down = Cents(r.at(n + 3));
        f.vat = Cents(r.at(n + 4)) != 0;
        f.raw = r.mid(0, n);
        for (int k = 0; k < years; ++k)
            f.forecast[size_t(k)] = Cents(r.at(n + 6 + k));
    }
    // what the closed year assessed or committed, where the movements are part of the schema
    for (const auto& [view, app] : {std::pair{"VWFRMCFACC", "E"}, std::pair{"VWFRMCFIMP", "S"}}) {
        if (!sql.viewExists(S(view)))
            continue;
        QVariantList movementValues = g.joinValues;
        movementValues << year - 2 << year - 2 << S(app);
        for (const QVariantList& r : AllRows(sql,
                                             S("SELECT ") + keys + S(", COALESCE(SUM(m.IMPINI), 0) FROM ") + S(view) +
                                                 S(" m JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO") + g.joins +
                                                 S(" WHERE m.DTAANN IS NULL AND m.ESER = ? AND c.ESER = ? AND c.APP = ? AND (") + g.where +
                                                 S(") GROUP BY ") + keys,
                                             movementValues)) {
            const auto found = groups.find(KeyOf(r, n));
            if (found != groups.end())
                found->second.closed += Cents(r.at(n));
        }
    }
    return groups;
}

// A stored value where it is kept and there is one, else the computed one.
QVariant Pick(bool fresh, const QVariant& computed, const QVariant& stored)
{
    return fresh || stored.isNull() ? computed : stored;
}

// --- the budget by unit ---------------------------------------------------------------------------

const Grouping& BudgetGrouping()
{
    static const Grouping g{{S("c.APP"), S("c.UEB")}, QString(), {}, S("c.UEB IS NOT NULL")};
    return g;
}

// Writes the budget rows of the year: every unit with chapters (`onlyNew`: those without a row yet,
// the others left as they are). Kind annual writes the budget year, multi-year the years after; the
// other's stored values are kept. Answers how many rows it wrote.
int WriteBudget(CallContext& c, qint64 year, bool annual, const Recalculation& recalc, bool onlyNew)
{
    SqlRunner& sql = c.sql();
    const int years = YearCount(sql);
    const Groups groups = ReadGroups(sql, BudgetGrouping(), year, years);
    const QString columns = S("ANNOCHIUSO, ESERCHIUSO, ANNOCORSO, ESERCORSO, PREV1, PREV2, PREV3, PREV4, PREV5, IMPCASSA, VARAUM, VARDIM, RILIVA, NOTE");
    std::map<Key, QVariantList> stored;
    for (const QVariantList& r : AllRows(sql, S("SELECT APP, UEB, ") + columns + S(" FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), {year}))
        stored[KeyOf(r, 2)] = r.mid(2);
    if (!onlyNew)
        sql.later(S("DELETE FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), {year});
    const QString insert = S("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, ") + columns +
        S(", TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString stamp = NewLockStamp();
    const QVariantList none(14);
    int written = 0;
    for (const auto& [key, f] : groups) {
        const auto found = stored.find(key);
        if (onlyNew && found != stored.end())
            continue;
        const QVariantList& st = found == stored.end() ? none : found->second;
        QVariantList values{year, key.at(0), key.at(1), Pick(recalc.first, year - 2, st.at(0)), Pick(recalc.first, f.closed, st.at(1)),
                            Pick(recalc.second, year - 1, st.at(2)), Pick(recalc.second, f.current, st.at(3))};
        for (int k = 0; k < kMaxYears; ++k)
            values << (k < years ? Pick(k == 0 ? annual : !annual, f.forecast[size_t(k)], st.at(4 + k)) : QVariant());
        values << Pick(annual, f.cash, st.at(9)) << Pick(annual, f.up, st.at(10)) << Pick(annual, f.down, st.at(11))
               << Pick(false, f.vat ? S("S") : S("N"), st.at(12)) << st.at(13) << stamp;
        sql.later(insert, values);
        ++written;
    }
    return written;
}

// --- the check of the generated budget ------------------------------------------------------------

QString Euro(qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); }

qint64 BudgetTotal(SqlRunner& sql, qint64 year, const char* app, int column)
{
    return Cents(sql.scalar(S("SELECT COALESCE(SUM(PREV%1), 0) FROM CFBILANCIOPREVISIONE WHERE ESER = ? AND APP = ?").arg(column), {year, S(app)}));
}

// Revenue and applied surplus against expenditure in the budget year: blocking when they differ.
struct Balance {
    qint64 revenue, spending, surplus, difference;
};

Balance BudgetBalance(SqlRunner& sql, qint64 year)
{
    const qint64 revenue = BudgetTotal(sql, year, "E", 1), spending = BudgetTotal(sql, year, "S", 1);
    const qint64 surplus = AppliedSurplus(sql, year);
    return {revenue, spending, surplus, revenue + surplus - spending};
}

void CheckBalance(CheckWriter& w, SqlRunner& sql, qint64 year)
{
    const auto [revenue, spending, surplus, difference] = BudgetBalance(sql, year);
    const QString esito = difference == 0 ? S("P") : S("B");
    const qint64 top = w.add(0, esito, S("Pareggio del bilancio di previsione %1").arg(year), S("Ausgleich des Haushaltsvoranschlags %1").arg(year));
    w.add(top, S("P"), S("Entrate: ") + Euro(revenue), S("Einnahmen: ") + Euro(revenue));
    w.add(top, S("P"), S("Avanzo/disavanzo applicato: ") + Euro(surplus), S("Angewandter Überschuss/Fehlbetrag: ") + Euro(surplus));
    w.add(top, S("P"), S("Spese: ") + Euro(spending), S("Ausgaben: ") + Euro(spending));
    w.add(top, esito, S("Differenza: ") + Euro(difference), S("Differenz: ") + Euro(difference));
}

// Each later year of the multi-year budget: revenue against expenditure, to look at when they differ.
void CheckMultiYear(CheckWriter& w, SqlRunner& sql, qint64 year, int years)
{
    const qint64 top = w.add(0, S("P"), S("Pareggio del bilancio pluriennale"), S("Ausgleich des mehrjährigen Haushalts"));
    QString outcome = S("P");
    for (int k = 2; k <= years; ++k) {
        const qint64 revenue = BudgetTotal(sql, year, "E", k), spending = BudgetTotal(sql, year, "S", k);
        const QString esito = revenue == spending ? S("P") : S("N");
        outcome = WorseOutcome(outcome, esito, {S("B"), S("N")}); // blocking, then to look at
        w.add(top, esito,
              S("Esercizio %1: entrate %2 - spese %3").arg(year + k - 1).arg(Euro(revenue), Euro(spending)),
              S("Jahr %1: Einnahmen %2 - Ausgaben %3").arg(year + k - 1).arg(Euro(revenue), Euro(spending)));
    }
    w.setEsito(top, outcome);
}

// Chapters of the budget's years that no unit of the register holds: they are not in the budget.
std::vector<QVariantList> ChaptersWithoutUnit(SqlRunner& sql, qint64 year, int years)
{
    return AllRows(sql,
                   S("SELECT c.ESER, c.APP, c.CAP, c.ART, c.UEB FROM CFCAPITOLIPEG c WHERE c.ESER BETWEEN ? AND ? AND "
                     "(c.UEB IS NULL OR NOT EXISTS (SELECT 1 FROM CFANAGRAFICAUEB u WHERE u.UEB = c.UEB)) "
                     "ORDER BY c.ESER, c.APP, c.CAP, c.ART"),
                   {year, year + years - 1});
}

void CheckUnits(CheckWriter& w, SqlRunner& sql, qint64 year, int years)
{
    const auto rows = ChaptersWithoutUnit(sql, year, years);
    const qint64 top = w.add(0, rows.empty() ? S("P") : S("B"), S("Capitoli senza U.E.B."), S("Kapitel ohne E.G.B."));
    for (const QVariantList& r : rows) {
        const QString chapter = QStringLiteral("%1 %2 %3/%4").arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString());
        const QString unit = r.at(4).isNull() ? QString() : S(" (U.E.B. %1)").arg(r.at(4).toString());
        w.add(top, S("B"), S("Capitolo ") + chapter + unit, S("Kapitel ") + chapter + unit);
    }
}

void WriteChecks(CallContext& c, qint64 year)
{
    SqlRunner& sql = c.sql();
    c.registerWorkTable(S("CFCONTROLLOBILPREV"));
    sql.later(S("DELETE FROM CFCONTROLLOBILPREV WHERE CODSES = ?"), {c.sessionCode()});
    const int years = YearCount(sql);
    CheckWriter w(c);
    CheckBalance(w, sql, year);
    CheckMultiYear(w, sql, year, years);
    CheckUnits(w, sql, year, years);
}

} // namespace

QStringList BudgetBlockingFaults(SqlRunner& sql, qint64 year)
{
    QStringList faults;
    const Balance b = BudgetBalance(sql, year);
    if (b.difference != 0)
        faults << S("il bilancio di previsione %1 non è in pareggio, differenza %2").arg(year).arg(Euro(b.difference));
    const auto unitless = ChaptersWithoutUnit(sql, year, YearCount(sql));
    if (!unitless.empty())
        faults << S("%1 capitoli non hanno una U.E.B. del registro").arg(unitless.size());
    return faults;
}

namespace {

struct GenerationArgs {
    qint64 year;
    bool annual;
    Recalculation recalc;
};

GenerationArgs ReadGenerationArgs(CallContext& c)
{
    const qint64 year = *GenerationYear(c);
    const QString kind = c.text(S("TIPO")).trimmed().toUpper();
    if (kind != S("N") && kind != S("S"))
        c.refuse(S("Indicare 'N' (previsione) o 'S' (pluriennale)."));
    const std::optional<Recalculation> recalc = ParseRecalculation(c.text(S("RICALCOLO")));
    if (!recalc)
        c.refuse(S("Il ricalcolo delle colonne deve essere 'E', 'P', 'S' o 'N'."));
    return {year, kind == S("N"), *recalc};
}

int GenerateBudget(CallContext& c)
{
    const GenerationArgs a = ReadGenerationArgs(c);
    RefuseHeldRows(c, S("CFBILANCIOPREVISIONE"));
    WriteBudget(c, a.year, a.annual, a.recalc, false);
    WriteChecks(c, a.year);
    WriteGenerationDate(c.sql(), a.annual);
    return 1;
}

// The new units' rows, all computed; the output names the chapters left out for want of a unit.
int InsertNewUnits(CallContext& c)
{
    const qint64 year = *GenerationYear(c);
    SqlRunner& sql = c.sql();
    WriteBudget(c, year, true, Recalculation{}, true);
    QStringList missing;
    for (const QVariantList& r : AllRows(sql, S("SELECT APP, CAP, ART FROM CFCAPITOLIPEG WHERE ESER = ? AND UEB IS NULL ORDER BY APP, CAP, ART"), {year}))
        missing << QStringLiteral("%1 %2/%3").arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString());
    c.setOutput(S("MESSAGGIO"), missing.isEmpty() ? QString() : S("Capitoli senza U.E.B. non inseriti nel bilancio: ") + missing.join(S(", ")));
    return 1;
}

// --- the expenditure summaries by service and by programme ----------------------------------------

// A summary table: its key columns before PRG, and the columns written from the group after them.
// Titles 1 and 3 are the consolidated part (PRG 1, "CO"), title 2 the development part (PRG 2,
// "SV"); PRG 3 ("T") is their total.
struct Summary {
    QString table;
    QStringList keyColumns; // CODTIT among them
    QStringList extraColumns;
};

const Summary& Services()
{
    static const Summary s{S("CFSTAMPABILRIEPPERSER"), {S("CODSER"), S("CODFNZ"), S("CODTIT"), S("CODINT")}, {}};
    return s;
}

const Summary& Programmes()
{
    static const Summary s{S("CFSTAMPABILSPESEPERPRG"),
                           {S("NOMPGMITA"), S("CODTIT"), S("CODINT")},
                           {S("NUMPGM"), S("NOMPGM"), S("NOMPGM__1"), S("NOMPGM__2"), S("NOMPGM__3")}};
    return s;
}

QString Function() { return S("COALESCE(c.CODFNZ, c.CODCAT)"); }

QString SummaryChapters()
{
    return S("c.APP = 'S' AND c.CODTIT IN ('1', '2', '3') AND c.CODINT IS NOT NULL");
}

Grouping ServiceGrouping()
{
    return {{S("c.CODSER"), Function(), S("c.CODTIT"), S("c.CODINT")}, QString(), {},
            SummaryChapters() + S(" AND c.CODSER IS NOT NULL AND ") + Function() + S(" IS NOT NULL")};
}

// By the programme `joins` gives each chapter (aliased p).
Grouping ProgrammeGrouping(const QString& joins, const QVariantList& joinValues)
{
    return {{S("SUBSTR(p.NOMPGM, 1, 255)"), S("c.CODTIT"), S("c.CODINT"), S("p.NUMPGM"), S("p.NOMPGM"), S("p.NOMPGM__1"), S("p.NOMPGM__2"),
             S("p.NOMPGM__3")},
            joins,
            joinValues,
            SummaryChapters()};
}

// Rewrites the summary of the year from the groups; the first two columns as `recalc` says.
void WriteSummary(CallContext& c, const Summary& s, qint64 year, const Recalculation& recalc, const Grouping& g)
{
    SqlRunner& sql = c.sql();
    RefuseHeldRows(c, s.table);
    const int years = YearCount(sql);
    const int n = int(s.keyColumns.size());
    const int title = int(s.keyColumns.indexOf(S("CODTIT")));
    // groups of the same row of the table (a programme's name in two years) are one
    std::map<Key, Figures> rows;
    for (const auto& [key, f] : ReadGroups(sql, g, year, years))
        rows[key.mid(0, n)].add(f);
    const QString keys = s.keyColumns.join(S(", "));
    std::map<Key, QVariantList> stored;
    for (const QVariantList& r : AllRows(sql,
                                         S("SELECT ") + keys + S(", PRG, ANNOCHIUSO, IMPCHIUSO, ANNOCORSO, IMPCORSO FROM ") + s.table +
                                             S(" WHERE ESER = ? AND PRG IN (1, 2)"),
                                         {year}))
        stored[KeyOf(r, n + 1)] = r.mid(n + 1);
    sql.later(S("DELETE FROM ") + s.table + S(" WHERE ESER = ?"), {year});
    QStringList columns = QStringList{S("ESER")} + s.keyColumns + s.extraColumns;
    columns << S("PRG") << S("TIPO") << S("ANNOCHIUSO") << S("IMPCHIUSO") << S("ANNOCORSO") << S("IMPCORSO") << S("IMP1") << S("IMP2")
            << S("IMP3") << S("IMP4") << S("IMP5") << S("TMSLOCK");
    const QString insert = S("INSERT INTO ") + s.table + S(" (") + columns.join(S(", ")) + S(") VALUES (") +
        QStringList(columns.size(), S("?")).join(S(", ")) + S(")");
    const QString stamp = NewLockStamp();
    const QVariantList none(4);
    for (const auto& [key, f] : rows) {
        const int prg = key.at(title) == S("2") ? 2 : 1;
        const auto found = stored.find(key + Key{QString::number(prg)});
        const QVariantList& st = found == stored.end() ? none : found->second;
        const QVariantList first{Pick(recalc.first, year - 2, st.at(0)), Pick(recalc.first, f.closed, st.at(1)),
                                 Pick(recalc.second, year - 1, st.at(2)), Pick(recalc.second, f.current, st.at(3))};
        QVariantList forecast;
        for (int k = 0; k < kMaxYears; ++k)
            forecast << (k < years ? QVariant(f.forecast[size_t(k)]) : QVariant());
        for (const auto& [p, kind] : {std::pair{prg, prg == 1 ? "CO" : "SV"}, std::pair{3, "T"}}) {
            QVariantList values{year};
            for (const QString& k : key)
                values << k;
            values << f.raw.mid(n);
            values << p << S(kind) << first << forecast << stamp;
            sql.later(insert, values);
        }
    }
}

int GenerateSummaries(CallContext& c)
{
    const qint64 year = *GenerationYear(c);
    const std::optional<Recalculation> recalc = ParseRecalculation(c.text(S("RICALCOLO")));
    if (!recalc)
        return c.fail(S("Il ricalcolo delle colonne deve essere 'E', 'P', 'S' o 'N'."));
    WriteSummary(c, Services(), year, *recalc, ServiceGrouping());
    WriteSummary(c, Programmes(), year, *recalc, ProgrammeGrouping(S(" JOIN CFPROGRAMMI p ON p.IDPROGRAMMA = c.IDPROGRAMMA"), {}));
    return 1;
}

void RefuseWithoutBudget(CallContext& c, qint64 year)
{
    if (!c.sql().exists(S("SELECT 1 FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), {year}))
        c.refuse(S("Il bilancio dell'esercizio %1 non è stato generato: eseguire prima la generazione del bilancio.").arg(year));
}

// The first two columns of the service summary from the budget as the office corrected it: each
// row takes the units of its service, function, title and intervention; the totals follow.
int CarryBudgetToServices(CallContext& c)
{
    const qint64 year = *GenerationYear(c);
    SqlRunner& sql = c.sql();
    RefuseWithoutBudget(c, year);
    if (!sql.exists(S("SELECT 1 FROM CFSTAMPABILRIEPPERSER WHERE ESER = ?"), {year}))
        return c.fail(S("Le spese per servizi dell'esercizio %1 non sono state generate: eseguire prima la generazione delle stampe.").arg(year));
    RefuseHeldRows(c, S("CFSTAMPABILRIEPPERSER"));
    const QString t = S("CFSTAMPABILRIEPPERSER");
    auto fromBudget = [&](const char* column) {
        return S("(SELECT COALESCE(SUM(b.%1), 0) FROM CFBILANCIOPREVISIONE b JOIN CFANAGRAFICAUEB u ON u.UEB = b.UEB "
                 "WHERE b.ESER = %2.ESER AND b.APP = 'S' AND u.CODSER = %2.CODSER AND u.CODCAT = %2.CODFNZ "
                 "AND u.CODTIT = %2.CODTIT AND u.CODINT = %2.CODINT)")
            .arg(S(column), t);
    };
    const QString stamp = NewLockStamp();
    sql.later(S("UPDATE ") + t + S(" SET ANNOCHIUSO = ?, ANNOCORSO = ?, IMPCHIUSO = ") + fromBudget("ESERCHIUSO") + S(", IMPCORSO = ") +
                  fromBudget("ESERCORSO") + S(", TMSLOCK = ? WHERE ESER = ? AND PRG IN (1, 2)"),
              {year - 2, year - 1, stamp, year});
    auto total = [&](const char* column) {
        return S("(SELECT COALESCE(SUM(x.%1), 0) FROM %2 x WHERE x.ESER = %2.ESER AND x.CODSER = %2.CODSER AND x.CODFNZ = %2.CODFNZ "
                 "AND x.CODTIT = %2.CODTIT AND x.CODINT = %2.CODINT AND x.PRG IN (1, 2))")
            .arg(S(column), t);
    };
    sql.later(S("UPDATE ") + t + S(" SET ANNOCHIUSO = ?, ANNOCORSO = ?, IMPCHIUSO = ") + total("IMPCHIUSO") + S(", IMPCORSO = ") +
                  total("IMPCORSO") + S(", TMSLOCK = ? WHERE ESER = ? AND PRG = 3"),
              {year - 2, year - 1, stamp, year});
    return 1;
}

// --- the data of the budget print -----------------------------------------------------------------

bool MultiYearFlag(CallContext& c)
{
    const QString flag = c.text(S("PLURIENNALE")).trimmed().toUpper();
    if (flag != S("S") && flag != S("N"))
        c.refuse(S("Indicare 'S' (con gli anni del pluriennale) o 'N' (solo l'anno del bilancio)."));
    return flag == S("S");
}

QString LaterYears(bool multiYear, const QString& alias)
{
    QStringList cols;
    for (int k = 2; k <= kMaxYears; ++k)
        cols << (multiYear ? QStringLiteral("%1.PREV%2").arg(alias).arg(k) : S("NULL"));
    return cols.join(S(", "));
}

// The budget as the print shows it, taken from the budget rows of the year with their corrections.
int PrepareBudgetPrint(CallContext& c)
{
    const qint64 year = *GenerationYear(c);
    const bool multiYear = MultiYearFlag(c);
    SqlRunner& sql = c.sql();
    RefuseWithoutBudget(c, year);
    sql.later(S("DELETE FROM CFSTAMPABILANCIOPREV WHERE ESER = ?"), {year});
    sql.later(S("INSERT INTO CFSTAMPABILANCIOPREV (ESER, APP, UEB, ESERCHIUSO, ESERCORSO, VARAUM, VARDIM, PREV1, PREV2, PREV3, PREV4, PREV5, "
                "IMPCASSA, RILIVA, NOTE) SELECT b.ESER, b.APP, b.UEB, COALESCE(b.ESERCHIUSO, 0), COALESCE(b.ESERCORSO, 0), "
                "COALESCE(b.VARAUM, 0), COALESCE(b.VARDIM, 0), COALESCE(b.PREV1, 0), ") +
                  LaterYears(multiYear, S("b")) +
                  S(", COALESCE(b.IMPCASSA, 0), COALESCE(b.RILIVA, 'N'), b.NOTE FROM CFBILANCIOPREVISIONE b WHERE b.ESER = ?"),
              {year});
    return 1;
}

// The expenditure of the chapters flagged `flag` (the functions delegated by the region, the use of
// contributions and transfers), by unit: only those chapters' amounts, and only the units that have some.
int PrepareFlaggedPrint(CallContext& c, const QString& table, const QString& flag, bool multiYear)
{
    SqlRunner& sql = c.sql();
    // an approved budget prints the rows prepared before its approval: the chapters have moved on since
    bool ok = false;
    const std::optional<qint64> given = c.integer(S("ESER"));
    const qint64 approved = ReadOption(sql, S("ANNOAPPBIL")).toLongLong(&ok);
    if (given && ok && *given <= approved)
        return 1;
    const qint64 year = *GenerationYear(c);
    const int years = YearCount(sql);
    const Grouping g{{S("c.APP"), S("c.UEB")}, QString(), {}, S("c.APP = 'S' AND c.UEB IS NOT NULL AND c.%1 = 'S'").arg(flag)};
    sql.later(S("DELETE FROM %1 WHERE ESER = ?").arg(table), {year});
    const QString insert = S("INSERT INTO %1 (ESER, APP, UEB, ESERCHIUSO, ESERCORSO, VARAUM, VARDIM, PREV1, PREV2, PREV3, "
                             "PREV4, PREV5, IMPCASSA, RILIVA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(table);
    for (const auto& [key, f] : ReadGroups(sql, g, year, years)) {
        QVariantList values{year, key.at(0), key.at(1), f.closed, f.current, f.up, f.down, f.forecast[0]};
        bool any = f.closed != 0 || f.current != 0 || f.up != 0 || f.down != 0 || f.forecast[0] != 0 || f.cash != 0;
        for (int k = 1; k < kMaxYears; ++k) {
            const bool shown = multiYear && k < years;
            any = any || (shown && f.forecast[size_t(k)] != 0);
            values << (shown ? QVariant(f.forecast[size_t(k)]) : QVariant());
        }
        if (!any)
            continue;
        values << f.cash << (f.vat ? S("S") : S("N"));
        sql.later(insert, values);
    }
    return 1;
}

// --- the endofunctional programmes ----------------------------------------------------------------

// The twelve functions of expenditure of the old layout, one programme each.
struct EndofunctionalName {
    const char* italian;
    const char* german;
};
constexpr EndofunctionalName kFunctions[] = {
    {"Funzioni generali di amministrazione, di gestione e di controllo", "Allgemeine Verwaltungs-, Geschäftsführungs- und Kontrollfunktionen"},
    {"Funzioni relative alla giustizia", "Funktionen im Bereich der Justiz"},
    {"Funzioni di polizia locale", "Funktionen der Ortspolizei"},
    {"Funzioni di istruzione pubblica", "Funktionen im öffentlichen Unterrichtswesen"},
    {"Funzioni relative alla cultura ed ai beni culturali", "Funktionen im Bereich Kultur und Kulturgüter"},
    {"Funzioni nel settore sportivo e ricreativo", "Funktionen im Bereich Sport und Freizeit"},
    {"Funzioni nel campo turistico", "Funktionen im Bereich Tourismus"},
    {"Funzioni nel campo della viabilità e dei trasporti", "Funktionen im Bereich Straßenwesen und Verkehr"},
    {"Funzioni riguardanti la gestione del territorio e dell'ambiente", "Funktionen im Bereich Raumordnung und Umwelt"},
    {"Funzioni nel settore sociale", "Funktionen im sozialen Bereich"},
    {"Funzioni nel campo dello sviluppo economico", "Funktionen im Bereich der wirtschaftlichen Entwicklung"},
    {"Funzioni relative a servizi produttivi", "Funktionen im Bereich der produktiven Dienste"},
};

// The programme of year `?` whose number is the chapter's function ("01" .. "12").
QString EndofunctionalJoin()
{
    return S(" JOIN CFPROGRAMMI p ON p.ESER = ? AND CASE WHEN p.NUMPGM < 10 THEN '0' ELSE '' END || CAST(p.NUMPGM AS VARCHAR(3)) = ") + Function();
}

int CreateEndofunctionalProgrammes(CallContext& c)
{
    const qint64 year = *GenerationYear(c);
    SqlRunner& sql = c.sql();
    bool ok = false;
    const qint64 approved = ReadOption(sql, S("ANNOAPPBIL")).toLongLong(&ok);
    const int years = YearCount(sql);
    if (ok && year > approved + years)
        return c.fail(S("L'esercizio %1 non è un anno del bilancio pluriennale (%2-%3).").arg(year).arg(approved + 1).arg(approved + years));
    budget::RefuseHeldChapters(c, S("ESER = ?"), {year});
    for (const char* table : {"CFPROGRAMMI", "CFPROGETTI", "CFPEGPERPROGR"})
        RefuseHeldRows(c, S(table));

    const QString stamp = NewLockStamp();
    const QString ofYear = S(" IN (SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ?)");
    sql.exec(S("DELETE FROM CFPEGPERPROGR WHERE IDCAPITOLO") + ofYear, {year});
    sql.exec(S("UPDATE CFCAPITOLIPEG SET IDPROGRAMMA = NULL, TMSLOCK = ? WHERE ESER = ? AND IDPROGRAMMA IS NOT NULL"), {stamp, year});
    // another year's chapters may still point to a programme of this year (a copied plan): it stays
    const QVariant used = sql.scalar(S("SELECT MIN(p.NUMPGM) FROM CFPROGRAMMI p WHERE p.ESER = ? AND ("
                                       "EXISTS (SELECT 1 FROM CFCAPITOLIPEG k WHERE k.IDPROGRAMMA = p.IDPROGRAMMA) OR "
                                       "EXISTS (SELECT 1 FROM CFPEGPERPROGR r WHERE r.IDPROGRAMMA = p.IDPROGRAMMA) OR "
                                       "EXISTS (SELECT 1 FROM CFPEGPERPROGR r JOIN CFPROGETTI t ON t.IDPROGETTO = r.IDPROGETTO "
                                       "WHERE t.IDPROGRAMMA = p.IDPROGRAMMA))"),
                                     {year});
    if (!used.isNull())
        return c.fail(S("Il programma %1 dell'esercizio %2 è usato dai capitoli di un altro esercizio: i programmi non possono essere sostituiti.")
                          .arg(used.toString())
                          .arg(year));
    sql.exec(S("DELETE FROM CFPROGETTI WHERE IDPROGRAMMA IN (SELECT IDPROGRAMMA FROM CFPROGRAMMI WHERE ESER = ?)"), {year});
    sql.exec(S("DELETE FROM CFPROGRAMMI WHERE ESER = ?"), {year});
    int number = 0;
    for (const EndofunctionalName& f : kFunctions) {
        ++number;
        const qint64 id = c.nextId(S("CFPROGRAMMI"));
        sql.later(S("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM, NOMPGM__1, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?)"),
                  {id, year, number, S(f.italian), S(f.german), stamp});
        // project 0 stands for the programme as a whole
        sql.later(S("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT, NOMPGT__1, TMSLOCK) VALUES (?, ?, 0, ?, ?, ?)"),
                  {c.nextId(S("CFPROGETTI")), id, S(f.italian), S(f.german), stamp});
    }
    sql.later(S("UPDATE CFCAPITOLIPEG SET IDPROGRAMMA = (SELECT MIN(p.IDPROGRAMMA) FROM CFPROGRAMMI p WHERE p.ESER = CFCAPITOLIPEG.ESER AND "
                "CASE WHEN p.NUMPGM < 10 THEN '0' ELSE '' END || CAST(p.NUMPGM AS VARCHAR(3)) = COALESCE(CFCAPITOLIPEG.CODFNZ, CFCAPITOLIPEG.CODCAT)), "
                "TMSLOCK = ? WHERE ESER = ? AND APP = 'S'"),
              {stamp, year});
    // every year of the summary by the function of its chapters, named by this year's programmes
    WriteSummary(c, Programmes(), year, Recalculation{false, false}, ProgrammeGrouping(EndofunctionalJoin(), {year}));
    return 1;
}

} // namespace

void DeclareBudgetGeneration(Module& m)
{
    // The data of the budget print and of the prints of the functions delegated by the region and of the use
    // of contributions and transfers, of a year.
    const QString printColumns = S("ESERCHIUSO:a ESERCORSO:a VARAUM:a VARDIM:a PREV1:a PREV2:a PREV3:a PREV4:a PREV5:a IMPCASSA:a RILIVA:f");
    Columns(m.table(S("CFSTAMPABILANCIOPREV")), S("*ESER:i *APP:t1 *UEB:t20 ") + printColumns + S(" NOTE:t4000"));
    Columns(m.table(S("CFSTAMPABILPREVDELREG")), S("*ESER:i *APP:t1 *UEB:t20 ") + printColumns);
    Columns(m.table(S("CFSTAMPABILPREVFONDICOM")), S("*ESER:i *APP:t1 *UEB:t20 ") + printColumns);

    const QString pkg = S("PkContPeg");
    const QString whole = S("the year's rows rewritten at once, refused while another session holds one of them");
    RegisterFunction(pkg, S("fnGenerazioneBilancioDaPEG"),
                     {In(S("ESER"), ParamType::Integer), In(S("TIPO")), In(S("RICALCOLO")), SessionParam(S("CODSES"))}, GenerateBudget)
        .withoutLock(whole);
    RegisterFunction(pkg, S("fnGenerazPrnProg"), {In(S("ESER"), ParamType::Integer), In(S("RICALCOLO")), SessionParam(S("CODSES"))},
                     GenerateSummaries)
        .withoutLock(whole);
    ReplaceFunction(pkg, S("fnCFBilPrevIns"),
        { In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("MESSAGGIO")) }, InsertNewUnits)
        .withoutLock(S("adds the rows of units that have none; existing rows are left alone"));
    const std::vector<Param> print{In(S("ESER"), ParamType::Integer), In(S("PLURIENNALE")), SessionParam(S("CODSES"))};
    RegisterFunction(pkg, S("fnPrnBilancioPrev"), print, PrepareBudgetPrint).withoutLock(S("the year's print rows, which nobody edits"));
    RegisterFunction(pkg, S("fnPrnBilPrevDelReg"), print,
                     [](CallContext& c) { return PrepareFlaggedPrint(c, S("CFSTAMPABILPREVDELREG"), S("FLDELREG"), MultiYearFlag(c)); })
        .withoutLock(S("the year's print rows, which nobody edits"));
    RegisterFunction(pkg, S("fnPrnBilPrevFondiCom"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))},
                     [](CallContext& c) { return PrepareFlaggedPrint(c, S("CFSTAMPABILPREVFONDICOM"), S("FLFONDICOM"), false); })
        .withoutLock(S("the year's print rows, which nobody edits"));
    RegisterFunction(pkg, S("fnRibaltaImpSer"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, CarryBudgetToServices)
        .withoutLock(whole);
    RegisterFunction(pkg, S("fnCFPEGPerProgrPred"), {In(S("ESER"), ParamType::Integer)}, CreateEndofunctionalProgrammes)
        .withoutLock(S("the year's programmes replaced at once, refused while another session holds a chapter or programme"));
}

} // namespace corvan::db
