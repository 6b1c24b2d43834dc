/*
 * Builds and serves the year-end ratio tables from fixed descriptors. DeclareIndicators hands each
 * Member to DeclareMember, which turns it into a table, a view that computes the ratios and a
 * registered function. A call of that function runs Prepare, which goes back over three years and
 * inserts the rows not yet there; RowValues composes a row and Evaluate turns its source strings
 * into sums over the formed account or figures of the base data. The account must therefore be
 * formed, and the base data entered, before a preparation, because a row once inserted is not
 * refreshed by a later plain run.
 */
#include "database/final_accounts/Indicators.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QRegularExpression>

// The indicators that go with the final account. Each of the five prints has a table of its own with
// one row per indicator (or per service and indicator) and year: the descriptions and the amounts of
// each parameter's numerator and denominator. The amounts come from the formed account of the year
// (the statement rows CFSTAMPACONSE/S, whose figures come from the one definitions) and from the year's
// base data (CFINFOBASE); quantities are held as amounts with two decimals, so that a numerator in euro
// over a population reads as euro per inhabitant. The views give each parameter's result, never kept:
// numerator over denominator (times 100 for a percentage), 0 when either is 0, so that a user's
// correction of a numerator or a denominator shows in the result at once.
//
// A preparation writes the rows of the year and of the two years before that are missing, for each
// year with a formed account; rows present are kept with the users' corrections. The financial and
// economic indicators recompute the chosen year's rows when asked to ("S").

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Where an amount comes from: "S:COLUMN:COND;COND" a sum of a column of the formed expenditure rows,
// "E:..." of the revenue rows (each COND "CODE=v1,v2"), "B:COLUMN" the year's base data, "" nothing
// (the office types it).
struct Quantity {
    // Both languages in one string, written to the description column unsplit.
    const char* description; // Italian‡German
    const char* source;
};

// One fraction of a row. Its percent flag reaches the view only through the row's PERCENTO column,
// so in a member without that column it changes nothing and Parameter::percent decides.
struct Ratio {
    Quantity numerator, denominator;
    bool percent = false;
};

// One row of a print: its key and texts, in the order of the member's columns, and its ratios in the
// order of the member's parameters (a parameter without a numerator's description is not present).
struct IndicatorRow {
    // The first value must be unique within the member: Prepare looks a row up by year and this
    // value alone, so a second row with the same one would be taken as present and never inserted.
    std::vector<QVariant> keys;
    // Matched to the member's parameters by position; a row with fewer ratios than parameters has
    // the rest filled with kAbsent.
    std::vector<Ratio> ratios;
};

// The column names of one fraction: four stored columns for the texts and amounts, and the name
// under which the view computes the result.
struct Parameter {
    const char *desNum, *impNum, *desDen, *impDen, *result;
    bool percent = false; // always a percentage, whatever the row
};

// The full description of one print. Table, view, function and inserted rows all derive from it,
// so a new column or row is added here and nowhere else. Changed texts or sources do not reach
// rows already stored for a year.
struct Member {
    const char* function;
    const char* table;
    const char* view;
    // Entries are separated by exactly one space, since KeySpec splits on it; the values in
    // IndicatorRow::keys follow the same order.
    const char* keyColumns;  // after ESER: the row key first, then the texts ("NUMSER:i CODSER:t10 DESSER:m1023")
    std::vector<Parameter> parameters;
    // When set, the view multiplies by 100 or by 1 row by row, according to the stored PERCENTO.
    bool percentColumn;      // the rows carry PERCENTO
    std::vector<IndicatorRow> rows;
};

const Parameter kEfficacy{"DESNUMEFFICA", "IMPNUMEFFICA", "DESDENEFFICA", "IMPDENEFFICA", "IMPEFFICA"};
const Parameter kEfficiency{"DESNUMEFFICI", "IMPNUMEFFICI", "DESDENEFFICI", "IMPDENEFFICI", "IMPEFFICI"};
// Percentage by definition: the view fixes the factor 100 for this parameter, as the tables that
// use it have no PERCENTO column.
const Parameter kRevenues{"DESNUMPROV", "IMPNUMPROV", "DESDENPROV", "IMPDENPROV", "IMPPROV", true};

const Quantity kNone{"", ""};
const Quantity kPopulation{"Popolazione residente‡Ansässige Bevölkerung", "B:POPOLAZIONE"};
// Fills a parameter's place in a row that has no such ratio, keeping the later ratios aligned with
// their parameters.
const Ratio kAbsent{kNone, kNone};

// Cost in cents over population times 100, so the scales cancel: 1,000,000.00 euro and 5,000
// inhabitants are 100000000 / 500000 = 200.00 per head.
Ratio PerHead(const char* cost, const char* source) { return {{cost, source}, kPopulation}; }
// Here the cost is the denominator, unlike in PerHead. Proceeds of 50,000.00 against a cost of
// 200,000.00 give 5000000 * 100 / 20000000 = 25.00 percent.
Ratio Coverage(const char* cost) { return {{"Proventi del servizio‡Einkünfte des Dienstes", ""}, {"Costo del servizio‡Kosten des Dienstes", cost}, true}; }

// Rows 4 and 5 share the service code 04 and differ only in NUMSER, which is why the number and
// not the code has to be the row key.
const Member& IndispensableServices()
{
    static const Member m{
        "fnCFSerIndisp", "CFSERINDISP", "VWPRNSERINDISP", "NUMSER:i CODSER:t10 DESSER:m1023",
        {kEfficacy, kEfficiency},
        false,
        {{{1, S("01"), S("Organi istituzionali‡Institutionelle Organe")},
          {kAbsent, PerHead("Costo degli organi istituzionali‡Kosten der institutionellen Organe", "S:IMPCOMPIMP:CODFNZ=01;CODSER=01")}},
         {{2, S("02"), S("Anagrafe e stato civile‡Melde- und Standesamt")},
          {{{"Dipendenti dell'ente‡Bedienstete der Körperschaft", "B:DIPENDENTI"}, kPopulation},
           PerHead("Costo del servizio anagrafe‡Kosten des Meldeamtes", "S:IMPCOMPIMP:CODFNZ=01;CODSER=07")}},
         {{3, S("03"), S("Polizia locale‡Ortspolizei")},
          {kAbsent, PerHead("Costo della polizia locale‡Kosten der Ortspolizei", "S:IMPCOMPIMP:CODFNZ=03")}},
         {{4, S("04"), S("Viabilità e illuminazione pubblica‡Straßenwesen und öffentliche Beleuchtung")},
          {{{"Km di strade illuminate‡Km beleuchtete Straßen", "B:KMSTRAILL"}, {"Km di strade‡Km Straßen", "B:KMSTRADE"}},
           {{"Costo della viabilità‡Kosten des Straßenwesens", "S:IMPCOMPIMP:CODFNZ=08;CODSER=01"}, {"Km di strade‡Km Straßen", "B:KMSTRADE"}}}},
         {{5, S("04"), S("Viabilità e illuminazione pubblica‡Straßenwesen und öffentliche Beleuchtung")},
          {kAbsent,
           {{"Costo dell'illuminazione pubblica‡Kosten der öffentlichen Beleuchtung", "S:IMPCOMPIMP:CODFNZ=08;CODSER=02"},
            {"Km di strade illuminate‡Km beleuchtete Straßen", "B:KMSTRAILL"}}}},
         {{6, S("05"), S("Istruzione primaria e secondaria‡Grund- und Mittelschulen")},
          {kAbsent, PerHead("Costo dell'istruzione‡Kosten des Unterrichts", "S:IMPCOMPIMP:CODFNZ=04")}},
         {{7, S("06"), S("Nettezza urbana‡Müllabfuhr")},
          {{{"Unità immobiliari servite‡Bediente Immobilieneinheiten", "B:UNITAIMMOB"}, kPopulation},
           {{"Costo della nettezza urbana‡Kosten der Müllabfuhr", "S:IMPCOMPIMP:CODFNZ=09;CODSER=05"},
            {"Unità immobiliari‡Immobilieneinheiten", "B:UNITAIMMOB"}}}}}};
    return m;
}

// Three parameters per row: the first is absent throughout, and the other two read the same cost,
// once per inhabitant and once as the base of the coverage.
const Member& OtherServices()
{
    static const Member m{
        "fnCFSerDiv", "CFSERDIV", "VWPRNSERDIV", "NUMSER:i CODSER:t10 DESSER:m1023",
        {kEfficacy, kEfficiency, kRevenues},
        false,
        {{{1, S("01"), S("Biblioteche e musei‡Bibliotheken und Museen")},
          {kAbsent, PerHead("Costo delle biblioteche‡Kosten der Bibliotheken", "S:IMPCOMPIMP:CODFNZ=05;CODSER=01"),
           Coverage("S:IMPCOMPIMP:CODFNZ=05;CODSER=01")}},
         {{2, S("02"), S("Impianti sportivi‡Sportanlagen")},
          {kAbsent, PerHead("Costo degli impianti sportivi‡Kosten der Sportanlagen", "S:IMPCOMPIMP:CODFNZ=06;CODSER=02"),
           Coverage("S:IMPCOMPIMP:CODFNZ=06;CODSER=02")}},
         {{3, S("03"), S("Trasporti pubblici‡Öffentlicher Verkehr")},
          {kAbsent, PerHead("Costo dei trasporti pubblici‡Kosten des öffentlichen Verkehrs", "S:IMPCOMPIMP:CODFNZ=08;CODSER=03"),
           Coverage("S:IMPCOMPIMP:CODFNZ=08;CODSER=03")}},
         {{4, S("04"), S("Servizio idrico‡Wasserversorgung")},
          {kAbsent, PerHead("Costo del servizio idrico‡Kosten der Wasserversorgung", "S:IMPCOMPIMP:CODFNZ=09;CODSER=04"),
           Coverage("S:IMPCOMPIMP:CODFNZ=09;CODSER=04")}}}};
    return m;
}

// Has no NUMSER, so the text code CODSER is the row key here and must not repeat between rows.
const Member& OnDemandServices()
{
    static const Member m{
        "fnCFSerDomInd", "CFSERDOMIND", "VWPRNSERDOMIND", "CODSER:t10 DESSER:m1023",
        {kEfficacy, kEfficiency, kRevenues},
        false,
        {{{S("01"), S("Asili nido‡Kinderkrippen")},
          {kAbsent, PerHead("Costo degli asili nido‡Kosten der Kinderkrippen", "S:IMPCOMPIMP:CODFNZ=10;CODSER=01"),
           Coverage("S:IMPCOMPIMP:CODFNZ=10;CODSER=01")}},
         {{S("02"), S("Mense scolastiche‡Schulausspeisung")},
          {kAbsent, PerHead("Costo delle mense‡Kosten der Ausspeisung", "S:IMPCOMPIMP:CODFNZ=04;CODSER=05"),
           Coverage("S:IMPCOMPIMP:CODFNZ=04;CODSER=05")}},
         {{S("03"), S("Assistenza domiciliare‡Hauspflege")},
          {kAbsent, PerHead("Costo dell'assistenza‡Kosten der Hauspflege", "S:IMPCOMPIMP:CODFNZ=10;CODSER=04"),
           Coverage("S:IMPCOMPIMP:CODFNZ=10;CODSER=04")}}}};
    return m;
}

// Shared by the indicators based on current revenue, so that their denominators cannot drift
// apart. It sums the assessed competence of titles 1, 2 and 3.
const char* const kCurrentRevenue = "E:IMPCOMPACC:CODTIT=1,2,3";
const char* const kCurrentRevenueText = "Entrate correnti accertate‡Festgestellte laufende Einnahmen";

// Mixes percentages and plain ratios, hence PERCENTO. With 600,000 assessed in title 1, 300,000 in
// title 2 and 100,000 in title 3, the first indicator is 700,000 / 1,000,000 = 70.00 percent. The
// last one divides two base quantities, both scaled by 100: 5,000 inhabitants over 25 employees
// are 500000 / 2500 = 200.
const Member& FinancialIndicators()
{
    static const Member m{
        "fnCFIndFinEco", "CFINDFINECO", "VWPRNINDFINECO", "NUMIND:i DESSER:m1023",
        {{"DESNUM", "IMPNUMIND", "DESDEN", "IMPDENIND", "IMPIND"}},
        true,
        {{{1, S("Autonomia finanziaria‡Finanzielle Autonomie")},
          {{{"Entrate tributarie ed extratributarie‡Steuer- und außersteuerliche Einnahmen", "E:IMPCOMPACC:CODTIT=1,3"},
            {kCurrentRevenueText, kCurrentRevenue}, true}}},
         {{2, S("Autonomia impositiva‡Steuerautonomie")},
          {{{"Entrate tributarie‡Steuereinnahmen", "E:IMPCOMPACC:CODTIT=1"}, {kCurrentRevenueText, kCurrentRevenue}, true}}},
         {{3, S("Pressione finanziaria‡Finanzdruck")},
          {PerHead("Entrate tributarie e trasferimenti‡Steuereinnahmen und Zuweisungen", "E:IMPCOMPACC:CODTIT=1,2")}},
         {{4, S("Pressione tributaria‡Steuerdruck")}, {PerHead("Entrate tributarie‡Steuereinnahmen", "E:IMPCOMPACC:CODTIT=1")}},
         {{5, S("Intervento erariale‡Staatliche Zuweisungen")},
          {PerHead("Trasferimenti correnti dello Stato‡Laufende Zuweisungen des Staates", "E:IMPCOMPACC:CODTIT=2;CODCAT=01")}},
         {{6, S("Rigidità della spesa per il personale‡Starrheit der Personalausgaben")},
          {{{"Spese per il personale‡Personalausgaben", "S:IMPCOMPIMP:CODTIT=1;CODINT=01"}, {kCurrentRevenueText, kCurrentRevenue}, true}}},
         {{7, S("Velocità di riscossione delle entrate proprie‡Einhebungsgeschwindigkeit der eigenen Einnahmen")},
          {{{"Riscossioni di competenza‡Einhebungen Kompetenz", "E:IMPCOMPRISC:CODTIT=1,3"},
            {"Accertamenti di competenza‡Feststellungen Kompetenz", "E:IMPCOMPACC:CODTIT=1,3"}, true}}},
         {{8, S("Velocità di gestione delle spese correnti‡Abwicklungsgeschwindigkeit der laufenden Ausgaben")},
          {{{"Pagamenti di competenza‡Zahlungen Kompetenz", "S:IMPCOMPMAND:CODTIT=1"},
            {"Impegni di competenza‡Zweckbindungen Kompetenz", "S:IMPCOMPIMP:CODTIT=1"}, true}}},
         {{9, S("Spesa corrente pro capite‡Laufende Ausgaben pro Kopf")},
          {PerHead("Impegni delle spese correnti‡Zweckbindungen der laufenden Ausgaben", "S:IMPCOMPIMP:CODTIT=1")}},
         {{10, S("Abitanti per dipendente‡Einwohner je Bediensteten")},
          {{kPopulation, {"Dipendenti dell'ente‡Bedienstete der Körperschaft", "B:DIPENDENTI"}}}}}};
    return m;
}

// The code groups the rows: A sets assessments against final forecasts, B collections against
// assessments, C current revenue against population. A and B occur on several rows, so IDINDENT is
// the key.
const Member& RevenueIndicators()
{
    // Packs the one ratio of a row together with its three key columns; id must stay distinct from
    // call to call.
    const auto title = [](int id, const char* code, const char* des, const char* num, const char* den, const char* numSource,
                          const char* denSource, bool percent) {
        return IndicatorRow{{id, S(code), S(des)}, {{{num, numSource}, {den, denSource}, percent}}};
    };
    static const Member m{
        "fnCFIndEntrata", "CFINDENTRATA", "VWPRNINDENTRATA", "IDINDENT:i CODINDENT:t10 DESINDENT:m1023",
        {{"DESNUM", "IMPNUM", "DESDEN", "IMPDEN", "IMPINDENT"}},
        true,
        {title(1, "A", "Grado di accertamento‡Feststellungsgrad", "Accertamenti entrate tributarie‡Feststellungen Steuereinnahmen",
               "Previsioni definitive entrate tributarie‡Endgültige Ansätze Steuereinnahmen", "E:IMPCOMPACC:CODTIT=1", "E:IMPCOMPBIL:CODTIT=1", true),
         title(2, "A", "Grado di accertamento‡Feststellungsgrad", "Accertamenti trasferimenti‡Feststellungen Zuweisungen",
               "Previsioni definitive trasferimenti‡Endgültige Ansätze Zuweisungen", "E:IMPCOMPACC:CODTIT=2", "E:IMPCOMPBIL:CODTIT=2", true),
         title(3, "A", "Grado di accertamento‡Feststellungsgrad", "Accertamenti entrate extratributarie‡Feststellungen außersteuerliche Einnahmen",
               "Previsioni definitive entrate extratributarie‡Endgültige Ansätze außersteuerliche Einnahmen", "E:IMPCOMPACC:CODTIT=3",
               "E:IMPCOMPBIL:CODTIT=3", true),
         title(4, "B", "Grado di riscossione‡Einhebungsgrad", "Riscossioni entrate tributarie‡Einhebungen Steuereinnahmen",
               "Accertamenti entrate tributarie‡Feststellungen Steuereinnahmen", "E:IMPCOMPRISC:CODTIT=1", "E:IMPCOMPACC:CODTIT=1", true),
         title(5, "B", "Grado di riscossione‡Einhebungsgrad", "Riscossioni entrate extratributarie‡Einhebungen außersteuerliche Einnahmen",
               "Accertamenti entrate extratributarie‡Feststellungen außersteuerliche Einnahmen", "E:IMPCOMPRISC:CODTIT=3", "E:IMPCOMPACC:CODTIT=3",
               true),
         title(6, "C", "Entrate correnti per abitante‡Laufende Einnahmen je Einwohner", kCurrentRevenueText, "Popolazione residente‡Ansässige Bevölkerung",
               kCurrentRevenue, "B:POPOLAZIONE", false)}};
    return m;
}

// The list that DeclareIndicators walks; a member left out of it gets no table, view or function.
// The pointers stay valid because the members are function-local statics.
const std::vector<const Member*>& Members()
{
    static const std::vector<const Member*> all{&IndispensableServices(), &OtherServices(), &OnDemandServices(), &FinancialIndicators(),
                                                &RevenueIndicators()};
    return all;
}

// Splits the compact column list into entries such as "NUMSER:i"; the first one is the row key.
QStringList KeySpec(const Member& m) { return S(m.keyColumns).split(QLatin1Char(' ')); }
QString ColumnName(const QString& spec) { return spec.section(QLatin1Char(':'), 0, 0); }

// The columns a source may name: fixed here, never from input, and still checked.
bool KnownColumn(const QString& c)
{
    // Column names are pasted into the SQL text, as an identifier cannot be bound, so a source
    // naming a new column needs it added here; otherwise Evaluate returns 0 without an error.
    static const QRegularExpression known(S("^(IMP(COMP|RES|TOT)(IMP|MAND|ACC|RISC|BIL)|COD(TIT|CAT|FNZ|SER|INT|RIS)|POPOLAZIONE|DIPENDENTI|"
                                            "UNITAIMMOB|KMSTRADE|KMSTRAILL)$"));
    return known.match(c).hasMatch();
}

// The amount of a source for a year, in cents (a quantity of the base data times 100).
qint64 Evaluate(SqlRunner& sql, const char* source, qint64 year)
{
    // "S:IMPCOMPIMP:CODFNZ=01;CODSER=01" splits into the side, the summed column and the
    // conditions, which become "ESER = ? AND CODFNZ IN (?) AND CODSER IN (?)".
    const QStringList parts = S(source).split(QLatin1Char(':'));
    // A source without a column part, or with one not on the list, counts as 0 and runs no query.
    if (parts.size() < 2 || !KnownColumn(parts[1]))
        return 0;
    // Base data are whole quantities in one row per year: 25 employees come back as 2500, on the
    // same scale as cents.
    if (parts[0] == QLatin1String("B"))
        return sql.scalar(S("SELECT COALESCE(%1, 0) * 100 FROM CFINFOBASE WHERE ESER = ?").arg(parts[1]), {year}).toLongLong();
    QString where = S("ESER = ?");
    QVariantList values{year};
    for (const QString& cond : parts.value(2).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString column = cond.section(QLatin1Char('='), 0, 0);
        const QStringList codes = cond.section(QLatin1Char('='), 1).split(QLatin1Char(','));
        // Gives up with 0 instead of dropping the condition, which would widen the sum to rows the
        // indicator does not mean.
        if (!KnownColumn(column))
            return 0;
        // One mark per code, bound in the same order as written: "CODTIT=1,3" gives "CODTIT IN (?,
        // ?)" with 1 and 3 after the year.
        QStringList marks;
        for (const QString& code : codes) {
            marks << S("?");
            values << code;
        }
        where += S(" AND %1 IN (%2)").arg(column, marks.join(S(", ")));
    }
    // Any prefix other than B and S reads the revenue statement.
    const QString table = parts[0] == QLatin1String("S") ? S("CFSTAMPACONSS") : S("CFSTAMPACONSE");
    return sql.scalar(S("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3").arg(parts[1], table, where), values).toLongLong();
}

// Rows on either side are enough for the year to count as formed.
bool Formed(SqlRunner& sql, qint64 year)
{
    return sql.exists(S("SELECT 1 FROM CFSTAMPACONSS WHERE ESER = ?"), {year}) || sql.exists(S("SELECT 1 FROM CFSTAMPACONSE WHERE ESER = ?"), {year});
}

// The column values of a new row, with the amounts read at this moment from the account and the
// base data of that year, not of the year the user asked for.
QVariantHash RowValues(SqlRunner& sql, const Member& m, const IndicatorRow& row, qint64 year)
{
    QVariantHash v;
    v.insert(S("ESER"), year);
    const QStringList keys = KeySpec(m);
    for (int i = 0; i < keys.size() && i < int(row.keys.size()); ++i)
        v.insert(ColumnName(keys[i]), row.keys[size_t(i)]);
    bool percent = false;
    for (size_t i = 0; i < m.parameters.size(); ++i) {
        const Parameter& p = m.parameters[i];
        const Ratio r = i < row.ratios.size() ? row.ratios[i] : kAbsent;
        // Presence is judged by the numerator's description alone. An absent ratio gets null texts
        // and zero amounts, which the view shows as a result of 0.
        const bool present = *r.numerator.description != '\0';
        v.insert(S(p.desNum), present ? S(r.numerator.description) : QVariant());
        v.insert(S(p.desDen), present ? S(r.denominator.description) : QVariant());
        v.insert(S(p.impNum), present ? Evaluate(sql, r.numerator.source, year) : 0);
        v.insert(S(p.impDen), present ? Evaluate(sql, r.denominator.source, year) : 0);
        // PERCENTO is one per row, so a single percentage ratio marks the whole row; the members
        // with that column have just one parameter.
        percent = percent || r.percent;
    }
    if (m.percentColumn)
        v.insert(S("PERCENTO"), percent ? S("%") : QString());
    return v;
}

// Refuses a bad year or flag before anything is written. If none of the three years has a formed
// account it still succeeds, having added nothing.
int Prepare(CallContext& c, const Member& m)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year < 1900 || *year > 9999)
        return c.fail(S("Indicare l'anno di riferimento della stampa."));
    bool recompute = false;
    // Only the function declared with a second parameter has the flag to read; DeclareMember
    // decides which one that is.
    if (c.function().params.size() > 1) {
        const QString flag = c.text(S("FLRICALCOLO")).trimmed().toUpper();
        if (flag != QLatin1String("S") && flag != QLatin1String("N"))
            return c.fail(S("Il ricalcolo degli importi si indica con S o N."));
        recompute = flag == QLatin1String("S");
    }
    SqlRunner& sql = c.sql();
    // Looked up at call time, so DeclareMember must have declared the table by then.
    const Table* table = FindTable(S(m.table));
    const QString rowKey = ColumnName(KeySpec(m).first());
    // For 2023 this visits 2023, 2022 and 2021; a year without a formed account is passed over and
    // does not stop the others.
    for (qint64 y = *year; y >= *year - 2; --y) {
        if (!Formed(sql, y))
            continue;
        // Discards the office's corrections, but for the chosen year only; the two years before
        // keep theirs. It comes after the Formed test, so rows of an unformed year are not deleted
        // with nothing to replace them.
        if (recompute && y == *year)
            sql.exec(S("DELETE FROM %1 WHERE ESER = ?").arg(S(m.table)), {y});
        for (const IndicatorRow& row : m.rows) {
            // Year and row key are the table's starred columns. A row found is left wholly as it
            // is, even if the account has been formed again since.
            if (sql.exists(S("SELECT 1 FROM %1 WHERE ESER = ? AND %2 = ?").arg(S(m.table), rowKey), {y, row.keys.front()}))
                continue;
            InsertRow(sql, *table, RowValues(sql, m, row, y));
        }
    }
    return 1;
}

// The result of a parameter: numerator over denominator (times 100 as a percentage), 0 when either is 0.
QString ResultSql(const Parameter& p, const QString& percent)
{
    // The zero tests also cover null and prevent a division by zero. The decimal factor is applied
    // before dividing, so whole cents do not lose their fraction: 300000 * 100.0 / 700000 rounds
    // to 42.86.
    return S("CASE WHEN COALESCE(t.%1, 0) = 0 OR COALESCE(t.%2, 0) = 0 THEN 0 ELSE ROUND(t.%1 * %3 / t.%2, 2) END AS %4")
        .arg(S(p.impNum), S(p.impDen), percent, S(p.result));
}

// Builds table, view and function from the one descriptor, so the columns the view reads are those
// the rows are written with.
void DeclareMember(Module& mod, const Member& m)
{
    // For the first member the text begins "*ESER:i *NUMSER:i CODSER:t10 DESSER:m1023", followed
    // by four columns per parameter.
    QString spec = S("*ESER:i");
    const QStringList keys = KeySpec(m);
    spec += S(" *") + keys.first();
    for (int i = 1; i < keys.size(); ++i)
        spec += S(" ") + keys[i];
    for (const Parameter& p : m.parameters)
        spec += S(" %1:m1023 %2:a %3:m1023 %4:a").arg(S(p.desNum), S(p.impNum), S(p.desDen), S(p.impDen));
    if (m.percentColumn)
        spec += S(" PERCENTO:t10");
    // The view below selects CODSES and TMSLOCK, which the column text does not list, so the lock
    // stamp has to stay on this table.
    Columns(mod.table(S(m.table)), spec).lockStamp(S("CODSES"));

    QStringList select{S("t.ESER")};
    for (const QString& k : keys) {
        const QString name = ColumnName(k);
        // Only entries ending exactly in ":m1023" are read as multilingual texts; a text of
        // another length would be selected as a plain column.
        select << (k.endsWith(QLatin1String(":m1023")) ? MlAs(name, S("t")) : S("t.") + name);
    }
    // A null PERCENTO fails the comparison and falls to the factor 1.
    const QString percent = m.percentColumn ? S("CASE WHEN t.PERCENTO = '%' THEN 100.0 ELSE 1.0 END") : S("1.0");
    for (const Parameter& p : m.parameters) {
        select << MlAs(S(p.desNum), S("t")) << S("t.") + S(p.impNum) << MlAs(S(p.desDen), S("t")) << S("t.") + S(p.impDen);
        // A parameter that is always a percentage overrides the factor taken from the row.
        select << ResultSql(p, p.percent ? S("100.0") : percent);
    }
    if (m.percentColumn)
        select << S("COALESCE(t.PERCENTO, '') AS PERCENTO");
    select << S("t.CODSES") << S("t.TMSLOCK");
    mod.view(S(m.view), S("SELECT %1 FROM %2 t").arg(select.join(S(", ")), S(m.table)));

    std::vector<Param> params{In(S("ESER"), ParamType::Integer)};
    // Prepare recognises the recalculation by the number of parameters, so a second parameter on
    // another function would make it demand S or N there too.
    if (QLatin1String(m.function) == QLatin1String("fnCFIndFinEco"))
        params.push_back(In(S("FLRICALCOLO")));
    // The lambda keeps a reference to the member, which holds because the members are statics that
    // outlive the registration.
    RegisterFunction(S("PkStampeChiusura"), S(m.function), params, [&m](CallContext& c) { return Prepare(c, m); })
        .withoutLock(S("the year's indicator rows that are missing are added; the users' corrections are written by the prints"));
}

} // namespace

void DeclareIndicators(Module& m)
{
    for (const Member* member : Members())
        DeclareMember(m, *member);
    // the year's base data: the form edits a row under its lock, so two users cannot overwrite each other
    m.entity(S("PkGestServ"), S("CFInfoBase"), S("CFINFOBASE")).check([](EntityWrite& w) {
        // A quantity left empty passes and is later read as 0, making its ratios 0; only a
        // negative number is refused.
        for (const char* c : {"POPOLAZIONE", "DIPENDENTI", "UNITAIMMOB", "KMSTRADE", "KMSTRAILL"})
            if (w.value(S(c)).isValid() && !w.value(S(c)).isNull() && w.value(S(c)).toLongLong() < 0)
                w.refuse(S("Le quantità delle informazioni di base non possono essere negative."));
        const qint64 year = w.value(S("ESER")).toLongLong();
        // Deletion is exempt, so a row with a year out of range can still be removed.
        if (w.op() != EntityOp::Delete && (year < 1900 || year > 9999))
            w.refuse(S("L'esercizio deve essere di quattro cifre."));
    });
}

} // namespace corvan::db
