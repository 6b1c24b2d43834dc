// The balance table of the budget: the means that finance its differences, typed per year
// (CFEQUILBIL), and the lines of the table for a session.
//
// Rules: the lines of the budget year and of the two years after it (NESER1..3), from the old
// classification of the units (expenditure title 3 intervention 01 and revenue title 5 category 01
// are the cash advances, left out of both parts):
//   10 current revenue = 20 title I + 30 title II + 40 title III (20 to 40 are its sub-lines);
//   50 current expenditure (title 1); 60 loan capital quotas (title 3 without the cash advances);
//   70 difference of the current part = 10 - 50 - 60;
//   80 revenue for investments = 100 title IV + 105 title V without the cash advances;
//   110 the same total, from which the investment part takes its difference: DIFF = 110 - 111 - 112,
//   111 capital expenditure (title 2 without intervention 10), 112 loans granted (title 2
//   intervention 10).
// "S" (stanziato) reads the generated budget (CFBILANCIOPREVISIONE, PREV1..PREV3 of the year);
// "A" (assestato) the plan chapters of each of the three years, appropriation with the posted
// variations, and with "S" in the third slot also the plan and budget variations not yet posted
// (no resolution date, not reversed). The variations flag has no effect on "S": the initial
// appropriation has no variations. A year without a budget (or plan) has no lines.

#include "database/budget/preparation/PreparationInternal.h"

#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"

#include <array>
#include <functional>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kTable = QStringLiteral("CFEQUILBIL");
const QString kLines = QStringLiteral("CFPRNEQUILBIL");
const QString kYears = QStringLiteral("CFPRNEQUILBILESER");

// The 19 parameters in the order the form sends them.
const QStringList& ParameterColumns()
{
    static const QStringList c{S("PERCONERIURBANIZ"), S("IMPONERIURBANIZ"), S("IMPONERIURBANIZ1"), S("IMPONERIURBANIZ2"),
                               S("IMPAVANZOAMM"), S("IMPAVANZOAMM1"), S("IMPAVANZOAMM2"), S("IMPFONDONAZINV"),
                               S("IMPFONDONAZINV1"), S("IMPFONDONAZINV2"), S("IMPPLUSVPATR"), S("IMPPLUSVPATR1"),
                               S("IMPPLUSVPATR2"), S("IMPONERIURBANSC"), S("IMPONERIURBAN1SC"), S("IMPONERIURBAN2SC"),
                               S("IMPAVAPPLITITII"), S("IMPAVAPPLITITII1"), S("IMPAVAPPLITITII2")};
    return c;
}

int StoreParameters(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    const QStringList& columns = ParameterColumns();
    QVariantList values;
    for (const QString& col : columns)
        values << QVariant::fromValue<qint64>(c.isNull(col) ? 0 : c.value(col).toLongLong());
    const qint64 percentage = values.value(0).toLongLong();
    if (percentage < 0 || percentage > 10000)
        return c.fail(S("La quota di oneri di urbanizzazione deve essere una percentuale compresa tra 0 e 100."));
    RefuseHeldRows(c, kTable);
    SqlRunner& sql = c.sql();
    const QString stamp = NewLockStamp();
    if (sql.exists(S("SELECT 1 FROM CFEQUILBIL WHERE ESER = ?"), {*year})) {
        QStringList sets;
        for (const QString& col : columns)
            sets << col + S(" = ?");
        sql.exec(S("UPDATE CFEQUILBIL SET ") + sets.join(S(", ")) + S(", TMSLOCK = ? WHERE ESER = ?"), values + QVariantList{stamp, *year});
    } else {
        sql.exec(S("INSERT INTO CFEQUILBIL (ESER, ") + columns.join(S(", ")) + S(", TMSLOCK) VALUES (?") +
                     QString(S(", ?")).repeated(int(columns.size()) + 1) + S(")"),
                 QVariantList{*year} + values + QVariantList{stamp});
    }
    return 1;
}

// What one year sums by side, title, category (revenue) and intervention (expenditure).
struct YearSums {
    bool any = false;
    // APP|CODTIT|CODCAT|CODINT -> cents
    QHash<QString, qint64> rows;

    qint64 sum(const QString& app, const QString& title, const std::function<bool(const QString&, const QString&)>& keep = {}) const
    {
        qint64 total = 0;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            const QStringList k = it.key().split(QLatin1Char('|'));
            if (k.value(0) == app && k.value(1) == title && (!keep || keep(k.value(2), k.value(3))))
                total += it.value();
        }
        return total;
    }
};

QString Code(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    // "1" and "01" are the same code
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? QString::number(n) : t;
}

YearSums ReadYear(SqlRunner& sql, const QString& statement, const QVariantList& values)
{
    YearSums y;
    for (const QVariantList& r : budget::AllRows(sql, statement, values)) {
        y.any = true;
        y.rows[r.value(0).toString() + S("|") + Code(r.value(1)) + S("|") + Code(r.value(2)) + S("|") + Code(r.value(3))] +=
            r.value(4).toLongLong();
    }
    return y;
}

// Variations of `table` on chapter c not yet posted nor reversed; 0 where the variations are not installed.
QString Unposted(const char* table)
{
    if (!FindTable(S(table)))
        return S("0");
    return S("(SELECT COALESCE(SUM(COALESCE(v.VARAUM, 0) - COALESCE(v.VARDIM, 0)), 0) FROM %1 v WHERE v.IDCAPITOLO = c.IDCAPITOLO "
             "AND v.DTADELIBERA IS NULL AND v.DTASTORNO IS NULL)")
        .arg(S(table));
}

std::array<YearSums, 3> ReadYears(SqlRunner& sql, qint64 year, bool adjusted, bool unposted)
{
    std::array<YearSums, 3> out;
    for (int k = 0; k < 3; ++k) {
        if (!adjusted) {
            out[size_t(k)] = ReadYear(sql,
                                      S("SELECT b.APP, u.CODTIT, u.CODCAT, u.CODINT, COALESCE(b.PREV%1, 0) FROM CFBILANCIOPREVISIONE b "
                                        "LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = b.UEB WHERE b.ESER = ?")
                                          .arg(k + 1),
                                      {year});
            continue;
        }
        QString amount = S("COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0)");
        if (unposted)
            amount += S(" + ") + Unposted("CFVARPEG") + S(" + ") + Unposted("CFVARBIL");
        out[size_t(k)] = ReadYear(sql, S("SELECT c.APP, c.CODTIT, c.CODCAT, c.CODINT, ") + amount + S(" FROM CFCAPITOLIPEG c WHERE c.ESER = ?"),
                                  {year + k});
    }
    return out;
}

struct Line {
    int ord;
    const char* pm;
    const char* italian;
    const char* german;
    std::function<qint64(const YearSums&)> amount;
};

QList<Line> Lines()
{
    const auto cashAdvanceOut = [](const QString&, const QString& intervention) { return intervention != S("1"); };
    const auto revenueAdvanceOut = [](const QString& category, const QString&) { return category != S("1"); };
    const auto current = [](const YearSums& y) { return y.sum(S("E"), S("1")) + y.sum(S("E"), S("2")) + y.sum(S("E"), S("3")); };
    const auto loans = [=](const YearSums& y) { return y.sum(S("S"), S("3"), cashAdvanceOut); };
    const auto investment = [=](const YearSums& y) { return y.sum(S("E"), S("4")) + y.sum(S("E"), S("5"), revenueAdvanceOut); };
    const auto granted = [](const QString&, const QString& intervention) { return intervention == S("10"); };
    const auto notGranted = [](const QString&, const QString& intervention) { return intervention != S("10"); };
    return {
        {10, "+", "Entrate correnti (Titoli I, II, III)", "Laufende Einnahmen (Titel I, II, III)", current},
        {20, "", "Titolo I - Entrate tributarie", "Titel I - Steuereinnahmen", [](const YearSums& y) { return y.sum(S("E"), S("1")); }},
        {30, "", "Titolo II - Entrate da contributi e trasferimenti correnti", "Titel II - Laufende Beiträge und Zuweisungen",
         [](const YearSums& y) { return y.sum(S("E"), S("2")); }},
        {40, "", "Titolo III - Entrate extratributarie", "Titel III - Außersteuerliche Einnahmen",
         [](const YearSums& y) { return y.sum(S("E"), S("3")); }},
        {50, "-", "Spese correnti (Titolo I)", "Laufende Ausgaben (Titel I)", [](const YearSums& y) { return y.sum(S("S"), S("1")); }},
        {60, "-", "Quote di capitale ammortamento mutui e prestiti (Titolo III)", "Kapitalquoten der Darlehenstilgung (Titel III)", loans},
        {70, "=", "Differenza", "Differenz", [=](const YearSums& y) { return current(y) - y.sum(S("S"), S("1")) - loans(y); }},
        {80, "+", "Entrate destinate agli investimenti (Titoli IV, V)", "Einnahmen für Investitionen (Titel IV, V)", investment},
        {100, "", "Titolo IV - Alienazioni, trasferimenti di capitale e riscossione di crediti",
         "Titel IV - Veräußerungen, Kapitalzuweisungen und Einhebung von Forderungen", [](const YearSums& y) { return y.sum(S("E"), S("4")); }},
        {105, "", "Titolo V - Accensione di prestiti (escluse anticipazioni di cassa)",
         "Titel V - Aufnahme von Darlehen (ohne Kassenvorschüsse)", [=](const YearSums& y) { return y.sum(S("E"), S("5"), revenueAdvanceOut); }},
        {110, "=", "Totale entrate per investimenti", "Einnahmen für Investitionen insgesamt", investment},
        {111, "-", "Spese in conto capitale (Titolo II)", "Investitionsausgaben (Titel II)",
         [=](const YearSums& y) { return y.sum(S("S"), S("2"), notGranted); }},
        {112, "-", "Concessioni di crediti e anticipazioni (Titolo II, intervento 10)",
         "Gewährung von Krediten und Vorschüssen (Titel II, Ausgabenkonto 10)", [=](const YearSums& y) { return y.sum(S("S"), S("2"), granted); }},
    };
}

int BalanceViews(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    const QString kind = c.text(S("TIPO")).trimmed().toUpper();
    if (kind != S("S") && kind != S("A"))
        return c.fail(S("Indicare 'S' (stanziato) o 'A' (assestato)."));
    const QString variations = c.text(S("VARIAZIONI")).trimmed().toUpper();
    if (!variations.isEmpty() && variations != S("S") && variations != S("N"))
        return c.fail(S("Le variazioni non esecutive si indicano con 'S' o 'N'."));
    SqlRunner& sql = c.sql();
    const std::array<YearSums, 3> years = ReadYears(sql, *year, kind == S("A"), variations == S("S"));

    // a new print replaces the session's earlier rows
    for (const QString& t : {kLines, kYears}) {
        sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(t), {c.sessionCode()});
        c.registerWorkTable(t);
    }
    sql.exec(S("INSERT INTO CFPRNEQUILBILESER (CODSES, ESER) VALUES (?, ?)"), {c.sessionCode(), *year});
    if (years[0].any)
        for (const Line& l : Lines())
            sql.exec(S("INSERT INTO CFPRNEQUILBIL (CODSES, ORD, DESCR, DESCR__1, PM, NESER1, NESER2, NESER3) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {c.sessionCode(), l.ord, S(l.italian), S(l.german), *l.pm ? QVariant(S(l.pm)) : QVariant(), l.amount(years[0]), l.amount(years[1]), l.amount(years[2])});
    c.setOutput(S("V1"), c.createSessionView(S("VWPRNEQUILBIL"), S("SELECT l.ORD AS ID, l.ORD, ") + MlAs(S("DESCR"), S("l")) +
                                                                    S(", l.PM, l.NESER1, l.NESER2, l.NESER3 FROM CFPRNEQUILBIL l "
                                                                      "WHERE l.CODSES = :CODSESSIONE")));
    QStringList params;
    for (const QString& col : ParameterColumns())
        params << S("COALESCE(e.%1, 0) AS %1").arg(col);
    c.setOutput(S("V2"), c.createSessionView(S("VWPRNEQUILBILST"), S("SELECT s.ESER AS ID, s.ESER, ") + params.join(S(", ")) +
                                                                      S(" FROM CFPRNEQUILBILESER s LEFT JOIN CFEQUILBIL e ON e.ESER = s.ESER "
                                                                        "WHERE s.CODSES = :CODSESSIONE")));
    return 1;
}

} // namespace

void DeclareBalanceTableViews(Module& m)
{
    QString columns = S("*ESER:i");
    for (const QString& col : ParameterColumns())
        columns += S(" ") + col + S(":a");
    // PERCONERIURBANIZ in hundredths of a per cent, as the amounts in cents
    Columns(m.table(kTable), columns).lockStamp(S("CODSES"));
    Columns(m.table(kLines), S("*CODSES:i *ORD:i DESCR:m1023 PM:t1 NESER1:a NESER2:a NESER3:a"));
    Columns(m.table(kYears), S("*CODSES:i ESER:i"));

    std::vector<Param> store{In(S("ESER"), ParamType::Integer)};
    for (const QString& col : ParameterColumns())
        store.push_back(In(col, ParamType::Amount));
    store.push_back(SessionParam(S("CODSES")));
    RegisterFunction(S("PkContStampa"), S("fnCFEquilBilUpd"), store, StoreParameters)
        .withoutLock(S("the year's parameters written whole by the print, refused while another session holds them"));
    RegisterFunction(S("pkContStampa"), S("fnVwPRNEquilBil"),
                     {In(S("ESER"), ParamType::Integer), In(S("TIPO")), In(S("VARIAZIONI")), SessionParam(S("CODSES")), Out(S("V1")),
                      Out(S("V2"))},
                     BalanceViews);
}

} // namespace corvan::db
