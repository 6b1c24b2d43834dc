// The traditional annual budget print (D.P.R. 194/1996): the statements read the year's print rows
// (CFSTAMPABILANCIOPREV, written by "fnPrnBilancioPrev" from the generated budget), so that every
// statement of a year shows the same figures.
//
// Rules:
// - A unit's title, category or function, resource or service and intervention are those of its
//   register row (CFANAGRAFICAUEB); SERVCONTOTERZI is the flag of its title ("N" when not set).
//   TOTALI (revenue) and TOTPREV (expenditure) are the three years of the multi-year budget, PREV1 to
//   PREV3. PREVCASSA is the cash forecast of the unit.
// - Surplus and deficit: one row per kind recorded in a year's summary tables (CFDATIQUADRI); IMPORTO
//   is what the kind counts for in the budget of the year (the surplus as the budget check counts it,
//   the deficit as a positive amount), IMPORTOCHIUSO and IMPORTOCORSO the same two and one years
//   before, IMPPREV1 to IMPPREV4 the years after; AUMENTO and DIMINUZIONE the change from the current
//   year to the budget year (IMPORTOCORSO + AUMENTO - DIMINUZIONE = IMPORTO); IMPORTOPLUR the three
//   years of the multi-year budget.
// - Differential results of a year (the budget year's forecast, PREV1): ENTRATETIT the revenue titles
//   I and II, and III too for a municipality or a province (option SIGLATIPOENTE "C" or "P");
//   SPESECORR expenditure title I; DIFF = ENTRATETIT - SPESECORR; ENTRATEFIN the surplus and the
//   revenue titles I to III (I to IV for "C" or "P"); SPESEFIN the deficit and expenditure titles I and
//   II; SALDONETTO = ENTRATEFIN - SPESEFIN. The parameters of the year are stored in CFRISULTATIDIFF.
// - General summary of expenditure: each service of the budget with the budget year's forecast of its
//   interventions 01 to 12 in UNO to DODICI, captioned with the interventions of its title; TOT is
//   the service's whole forecast.
// - General summary table: block "1" pairs the final revenue titles (I to IV) with the final
//   expenditure titles (I and II), block "2" the others (revenue V and VI, expenditure III and IV), in
//   the order of their codes.
// - Use of contributions and transfers: the expenditure of the chapters flagged as financed by them
//   (FLFONDICOM), by unit.
// - Budget detailed by chapter: the chapters of the budget year and side, with IMPACC the
//   assessments (revenue) or commitments (expenditure) not annulled of the same chapter two years
//   before, ASSESTATOPREV its adjusted forecast of the year before, VARAUM, VARDIM and STANZIATOPREV
//   those of the budget year and, for the multi-year layout only, STANZIATOPLUR1 and STANZIATOPLUR2
//   the appropriations of the two years after (0 in the annual one). The same chapter in another
//   year has the same side, chapter, article, unit, economic item and centre.

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/structure/Figures.h"

#include "database/budget/structure/PlanChapters.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Session.h"

#include <array>
#include <map>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
using budget::AllRows;

const QString kSummaryRows = QStringLiteral("CFRIEPGENBILPREVS");
const QString kGeneralRows = QStringLiteral("CFPRNQUAGENRIAS");
const QString kChapterRows = QStringLiteral("CFPRNBILDETTCAP");
const QString kDiffParams = QStringLiteral("CFRISULTATIDIFF");

const char* const kNumbers[] = {"UNO", "DUE", "TRE", "QUATTRO", "CINQUE", "SEI", "SETTE", "OTTO", "NOVE", "DIECI", "UNDICI", "DODICI"};

QString Coalesced(const QString& column, const QString& alias) { return S("COALESCE(%1.%2, 0) AS %2").arg(alias, column); }

// The rows of one side of `table` (a print table of units) with the classification of each unit.
QString UnitRowsSql(const QString& table, bool revenue, bool withNote)
{
    QString sql = S("SELECT p.ESER, p.APP, p.UEB, u.CODTIT, ") + MlAs(S("DESTIT"), S("t")) +
        S(", COALESCE(t.SERVCONTOTERZI, 'N') AS SERVCONTOTERZI, u.CODCAT, ") + MlAs(S("DESCAT"), S("k")) + S(", ");
    sql += revenue ? S("u.CODRIS, ") + MlAs(S("DESRISORSA"), S("r"))
                   : S("u.CODSER, ") + MlAs(S("DESSER"), S("s")) + S(", u.CODINT, ") + MlAs(S("DESINT"), S("i"));
    for (const char* column : {"ESERCHIUSO", "ESERCORSO", "VARAUM", "VARDIM", "PREV1", "PREV2", "PREV3", "PREV4", "PREV5"})
        sql += S(", ") + Coalesced(S(column), S("p"));
    sql += S(", COALESCE(p.PREV1, 0) + COALESCE(p.PREV2, 0) + COALESCE(p.PREV3, 0) AS ") + (revenue ? S("TOTALI") : S("TOTPREV"));
    sql += S(", COALESCE(p.IMPCASSA, 0) AS PREVCASSA, COALESCE(p.RILIVA, 'N') AS RILIVA, ") +
        (withNote ? S("p.NOTE") : S("CAST(NULL AS VARCHAR(4000)) AS NOTE")) +
        S(", CAST(NULL AS INTEGER) AS CODSES, CAST(NULL AS VARCHAR(25)) AS TMSLOCK FROM ") + table +
        S(" p LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = p.UEB "
          "LEFT JOIN CFTITOLI t ON t.APP = p.APP AND t.CODTIT = u.CODTIT "
          "LEFT JOIN CFCATEGORIE k ON k.APP = p.APP AND k.CODTIT = u.CODTIT AND k.CODCAT = u.CODCAT ");
    sql += revenue ? S("LEFT JOIN CFRISORSE r ON r.APP = p.APP AND r.CODTIT = u.CODTIT AND r.CODCAT = u.CODCAT AND r.CODRIS = u.CODRIS "
                       "WHERE p.APP = 'E'")
                   : S("LEFT JOIN CFSERVIZI s ON s.APP = p.APP AND s.CODTIT = u.CODTIT AND s.CODCAT = u.CODCAT AND s.CODSER = u.CODSER "
                       "LEFT JOIN CFINTERVENTI i ON i.APP = p.APP AND i.CODTIT = u.CODTIT AND i.CODINT = u.CODINT WHERE p.APP = 'S'");
    return sql;
}

// The sums of `amounts` over the rows of `view` by year and `keys`, each named SUM<amount>; ID is the
// year followed by the keys.
QString TotalsSql(const QString& view, const QStringList& keys, const QStringList& amounts, bool withFlag)
{
    QString id = S("CAST(ESER AS VARCHAR(4))");
    for (const QString& k : keys)
        id += S(" || COALESCE(%1, '')").arg(k);
    QString sql = S("SELECT ") + id + S(" AS ID, ESER, ") + keys.join(S(", "));
    if (withFlag)
        sql += S(", MAX(SERVCONTOTERZI) AS SERVCONTOTERZI");
    for (const QString& a : amounts)
        sql += S(", CAST(COALESCE(SUM(%1), 0) AS BIGINT) AS SUM%1").arg(a);
    return sql + S(" FROM ") + view + S(" GROUP BY ESER, ") + keys.join(S(", "));
}

QStringList Amounts(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << S(n);
    return out;
}

// --- surplus and deficit ------------------------------------------------------------------------

// What the kind of the row `y` counts for in the year `offset` years from its own.
QString KindAmountSql(int offset)
{
    return S("(SELECT CAST(COALESCE(SUM(%1), 0) AS BIGINT) FROM CFDATIQUADRI q WHERE q.ESER = y.ESER + %2 "
             "AND q.CODTIPOAVDISAV = y.CODTIPOAVDISAV)")
        .arg(SurplusAmountSql(S("q")))
        .arg(offset);
}

QString SurplusViewSql()
{
    const QString flag = S("CASE WHEN y.CODTIPOAVDISAV = 5 THEN 'D' ELSE 'A' END");
    QString inner = S("SELECT y.CODTIPOAVDISAV AS ID, y.ESER, ") + MlAs(S("DESTIPOAVDISAV"), S("k")) + S(", ") + KindAmountSql(-2) +
        S(" AS IMPORTOCHIUSO, y.ESER - 1 AS ESERCORSO, y.CODTIPOAVDISAV AS CODTIPOAVDISAVCORSO, ") + flag + S(" AS FLAVDISAVCORSO, ") +
        KindAmountSql(-1) + S(" AS IMPORTOCORSO, ") + flag + S(" AS FLAVDISAV, ") + KindAmountSql(0) + S(" AS IMPORTO, y.ESER - 2 AS ESERCHIUSO");
    for (int k = 1; k <= 4; ++k)
        inner += S(", ") + KindAmountSql(k) + S(" AS IMPPREV%1").arg(k);
    inner += S(" FROM (SELECT DISTINCT ESER, CODTIPOAVDISAV FROM CFDATIQUADRI WHERE CODTIPOAVDISAV BETWEEN 1 AND 5) y JOIN (") +
        SurplusKindsSql() + S(") k ON k.CODTIPOAVDISAV = y.CODTIPOAVDISAV");
    return S("SELECT a.ID, a.DESTIPOAVDISAV, a.IMPORTOCHIUSO, a.ESERCORSO, a.CODTIPOAVDISAVCORSO, a.FLAVDISAVCORSO, a.IMPORTOCORSO, "
             "a.FLAVDISAV, a.IMPORTO, CASE WHEN a.IMPORTO > a.IMPORTOCORSO THEN a.IMPORTO - a.IMPORTOCORSO ELSE 0 END AS AUMENTO, "
             "CASE WHEN a.IMPORTO < a.IMPORTOCORSO THEN a.IMPORTOCORSO - a.IMPORTO ELSE 0 END AS DIMINUZIONE, a.ESERCHIUSO, a.ESER, "
             "a.IMPPREV1, a.IMPPREV2, a.IMPPREV3, a.IMPPREV4, a.IMPORTO + a.IMPPREV1 + a.IMPPREV2 AS IMPORTOPLUR FROM (") +
        inner + S(") a");
}

// --- differential results -----------------------------------------------------------------------

QString DifferentialViewSql()
{
    // 1 for a municipality or a province, whose current revenue reaches title III
    const QString wide = S("(SELECT COUNT(*) AS WIDE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'SIGLATIPOENTE' "
                           "AND UPPER(TRIM(OPZIONE)) IN ('C', 'P')) o");
    auto sum = [](const char* app, const QString& titles) {
        return S("CAST(COALESCE(SUM(CASE WHEN x.APP = '%1' AND (%2) THEN x.PREV1 ELSE 0 END), 0) AS BIGINT)").arg(S(app), titles);
    };
    auto kind = [](const char* flag) {
        return S("(SELECT CAST(COALESCE(SUM(a.IMPORTO), 0) AS BIGINT) FROM VWPRNAVDISAV a WHERE a.ESER = x.ESER AND a.FLAVDISAV = '%1')")
            .arg(S(flag));
    };
    const QString rows = S("SELECT x.ESER, ") + sum("E", S("x.CODTIT IN ('1', '2') OR (x.CODTIT = '3' AND o.WIDE > 0)")) +
        S(" AS ENTRATETIT, ") + sum("S", S("x.CODTIT = '1'")) + S(" AS SPESECORR, ") + kind("A") + S(" + ") +
        sum("E", S("x.CODTIT IN ('1', '2', '3') OR (x.CODTIT = '4' AND o.WIDE > 0)")) + S(" AS ENTRATEFIN, ") + kind("D") + S(" + ") +
        sum("S", S("x.CODTIT IN ('1', '2')")) +
        S(" AS SPESEFIN FROM (SELECT ESER, APP, CODTIT, PREV1 FROM VWPRNCFSTAMPABILANCIOPREVE UNION ALL "
          "SELECT ESER, APP, CODTIT, PREV1 FROM VWPRNCFSTAMPABILANCIOPREVS) x CROSS JOIN ") +
        wide + S(" GROUP BY x.ESER, o.WIDE");
    return S("SELECT d.ESER AS ID, d.ESER, d.ENTRATETIT, d.SPESECORR, d.ENTRATETIT - d.SPESECORR AS DIFF, d.ENTRATEFIN, d.SPESEFIN, "
             "d.ENTRATEFIN - d.SPESEFIN AS SALDONETTO FROM (") +
        rows + S(") d");
}

int StoreDifferentialParameters(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    // the percentage comes as the edit shows it ("12,50"), read like an amount: in hundredths
    const qint64 percent = c.amount(S("PERCENTUALE")).value_or(Amount()).cents();
    if (percent < 0 || percent > 10000)
        return c.fail(S("La percentuale degli oneri di urbanizzazione deve essere compresa tra 0 e 100."));
    auto cents = [&c](const char* name) { return QVariant::fromValue<qint64>(c.amount(S(name)).value_or(Amount()).cents()); };
    const QVariantList values{cents("CAPITALE"), cents("AVANZO"), cents("MUTUO"), cents("QUOTE"),
                              QStringLiteral("%1.%2").arg(percent / 100).arg(percent % 100, 2, 10, QLatin1Char('0')), cents("AVFINSPESECORR"), c.sessionCode(), NewLockStamp(), *year};
    SqlRunner& sql = c.sql();
    const QString set = S("IMPQUOTACAPIT = ?, IMPAVANZODEB = ?, IMPMUTUO = ?, IMPONERIURBANIZ = ?, PERCONERIURBANIZ = ?, IMPAVANZOSPESE = ?, "
                          "CODSES = ?, TMSLOCK = ?");
    if (sql.exec(S("UPDATE %1 SET %2 WHERE ESER = ?").arg(kDiffParams, set), values) == 0)
        sql.exec(S("INSERT INTO %1 (IMPQUOTACAPIT, IMPAVANZODEB, IMPMUTUO, IMPONERIURBANIZ, PERCONERIURBANIZ, IMPAVANZOSPESE, CODSES, TMSLOCK, "
                   "ESER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(kDiffParams),
                 values);
    return 1;
}

// --- general summary of expenditure -------------------------------------------------------------

void RefuseWithoutPrintRows(CallContext& c, qint64 year)
{
    if (!c.sql().exists(S("SELECT 1 FROM CFSTAMPABILANCIOPREV WHERE ESER = ?"), {year}))
        c.refuse(S("I dati di stampa del bilancio %1 non sono stati preparati: aggiornare la stampa dalla predisposizione del bilancio.")
                     .arg(year));
}

int WriteExpenditureSummary(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    RefuseWithoutPrintRows(c, *year);
    RefuseHeldRows(c, kSummaryRows);
    SqlRunner& sql = c.sql();
    struct Service {
        std::array<qint64, 12> amounts{};
        qint64 total = 0;
    };
    std::map<QStringList, Service> services;
    for (const QVariantList& r : AllRows(sql,
                                         S("SELECT u.CODTIT, u.CODCAT, u.CODSER, u.CODINT, CAST(COALESCE(SUM(p.PREV1), 0) AS BIGINT) "
                                           "FROM CFSTAMPABILANCIOPREV p JOIN CFANAGRAFICAUEB u ON u.UEB = p.UEB "
                                           "WHERE p.ESER = ? AND p.APP = 'S' AND u.CODSER IS NOT NULL GROUP BY u.CODTIT, u.CODCAT, u.CODSER, u.CODINT"),
                                         {*year})) {
        Service& s = services[{r.at(0).toString(), r.at(1).toString(), r.at(2).toString()}];
        bool ok = false;
        const int n = r.at(3).toString().trimmed().toInt(&ok);
        const qint64 amount = r.at(4).toLongLong();
        if (ok && n >= 1 && n <= 12)
            s.amounts[size_t(n - 1)] += amount;
        s.total += amount;
    }
    sql.exec(S("DELETE FROM %1 WHERE ESER = ?").arg(kSummaryRows), {*year});
    QStringList columns{S("ESER"), S("ID"), S("CODTIT"), S("CODCAT"), S("CODSER")};
    for (const char* n : kNumbers)
        columns << S(n);
    columns << S("TOT");
    const QString insert = S("INSERT INTO %1 (%2) VALUES (%3)").arg(kSummaryRows, columns.join(S(", ")), QStringList(columns.size(), S("?")).join(S(", ")));
    qint64 id = 0;
    for (const auto& [key, s] : services) {
        QVariantList values{*year, ++id, key.at(0), key.at(1), key.at(2)};
        for (const qint64 a : s.amounts)
            values << a;
        values << s.total;
        sql.later(insert, values);
    }
    return 1;
}

QString ExpenditureSummaryViewSql()
{
    QString sql = S("SELECT r.ID, r.ESER, r.CODTIT, ") + MlAs(S("DESTIT"), S("t")) + S(", r.CODCAT, ") + MlAs(S("DESCAT"), S("k")) +
        S(", r.CODSER, ") + MlAs(S("DESSER"), S("s"));
    QString joins;
    int n = 0;
    for (const char* number : kNumbers) {
        ++n;
        const QString alias = S("i%1").arg(n);
        sql += S(", COALESCE(r.%1, 0) AS %1, ").arg(S(number)) + MlAs(S("DESINT"), alias, S("DES") + S(number));
        joins += S(" LEFT JOIN CFINTERVENTI %1 ON %1.APP = 'S' AND %1.CODTIT = r.CODTIT AND %1.CODINT = '%2'")
                     .arg(alias, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    }
    return sql + S(", COALESCE(r.TOT, 0) AS TOT FROM ") + kSummaryRows +
        S(" r LEFT JOIN CFTITOLI t ON t.APP = 'S' AND t.CODTIT = r.CODTIT "
          "LEFT JOIN CFCATEGORIE k ON k.APP = 'S' AND k.CODTIT = r.CODTIT AND k.CODCAT = r.CODCAT "
          "LEFT JOIN CFSERVIZI s ON s.APP = 'S' AND s.CODTIT = r.CODTIT AND s.CODCAT = r.CODCAT AND s.CODSER = r.CODSER") +
        joins;
}

// --- general summary table ----------------------------------------------------------------------

int GeneralSummaryTable(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    SqlRunner& sql = c.sql();
    // block -> side -> titles with their forecast, in the order of the codes
    std::map<QString, std::map<QString, std::vector<std::pair<QString, qint64>>>> blocks;
    for (const QVariantList& r : AllRows(sql,
                                         S("SELECT t.APP, t.CODTIT, CAST(COALESCE((SELECT SUM(x.PREV1) FROM CFSTAMPABILANCIOPREV x "
                                           "JOIN CFANAGRAFICAUEB u ON u.UEB = x.UEB WHERE x.ESER = ? AND x.APP = t.APP AND u.CODTIT = t.CODTIT), 0) "
                                           "AS BIGINT) FROM CFTITOLI t ORDER BY t.APP, t.CODTIT"),
                                         {*year})) {
        const QString app = r.at(0).toString(), title = r.at(1).toString();
        const bool final = app == S("E") ? QStringList{S("1"), S("2"), S("3"), S("4")}.contains(title)
                                         : QStringList{S("1"), S("2")}.contains(title);
        blocks[final ? S("1") : S("2")][app].push_back({title, r.at(2).toLongLong()});
    }
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kGeneralRows), {c.sessionCode()});
    c.registerWorkTable(kGeneralRows);
    const QString insert = S("INSERT INTO %1 (CODSES, RIGA, ESERE, BLOCCOE, CODTITE, SUMPREV1E, CODTITS, SUMPREV1S) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(kGeneralRows);
    qint64 row = 0;
    for (auto& [block, sides] : blocks) {
        const auto& revenue = sides[S("E")];
        const auto& spending = sides[S("S")];
        for (size_t i = 0; i < std::max(revenue.size(), spending.size()); ++i) {
            QVariantList values{c.sessionCode(), ++row, *year, block};
            for (const auto* side : {&revenue, &spending})
                values << (i < side->size() ? QVariant(side->at(i).first) : QVariant()) << (i < side->size() ? QVariant(side->at(i).second) : QVariant());
            sql.later(insert, values);
        }
    }
    c.setOutput(S("NOMEVISTA"),
                c.createSessionView(S("VWPRNQUAGENRIAS"),
                                    S("SELECT w.ESERE, w.BLOCCOE, w.RIGA, w.CODTITE, ") + MlAs(S("DESTIT"), S("te"), S("DESTITE")) +
                                        S(", w.SUMPREV1E, w.CODTITS, ") + MlAs(S("DESTIT"), S("ts"), S("DESTITS")) + S(", w.SUMPREV1S FROM ") +
                                        kGeneralRows +
                                        S(" w LEFT JOIN CFTITOLI te ON te.APP = 'E' AND te.CODTIT = w.CODTITE "
                                          "LEFT JOIN CFTITOLI ts ON ts.APP = 'S' AND ts.CODTIT = w.CODTITS WHERE w.CODSES = :CODSESSIONE")));
    return 1;
}

// --- budget detailed by chapter -----------------------------------------------------------------

struct Restriction {
    const char* param;
    const char* column; // SQL over c (chapter), k (classification) and a (assignment)
    int width;          // a classification code has this many digits ("2" and "0002" are function "02"); 0 for
                        // a number, -1 for a code compared as typed
    const char* name;
};

// The adjusted forecast (or, `appropriation`, the appropriation) of the same chapter in year `?`.
QString SameChapterAmountSql(bool appropriation)
{
    return S("(SELECT CAST(COALESCE(SUM(%1), 0) AS BIGINT) FROM CFCAPITOLIPEG o WHERE o.ESER = ? AND %2)")
        .arg(appropriation ? S("COALESCE(o.STANZINI, 0)") : S("COALESCE(o.STANZINI, 0) + COALESCE(o.VARAUM, 0) - COALESCE(o.VARDIM, 0)"),
             budget::SameChapterSql(S("o"), S("c")));
}

int ChapterDetail(CallContext& c)
{
    const QString kind = c.text(S("TIPO")).trimmed().toUpper();
    if (kind != S("S") && kind != S("N"))
        return c.fail(S("Tipo di stampa non valido: 'S' annuale o 'N' pluriennale."));
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    const QString side = c.text(S("APP")).trimmed().toUpper();
    if (side != S("E") && side != S("S"))
        return c.fail(S("Appartenenza non valida: 'E' entrata o 'S' spesa."));
    const bool revenue = side == S("E");
    const bool multiYear = kind == S("N");

    static const Restriction common[] = {{"CDR", "a.NUMCDR", 0, "Centro di responsabilità"}, {"RESP", "a.CODRESP", -1, "Responsabile"},
                                         {"TIT", "k.CODTIT", 1, "Titolo"}};
    static const Restriction ofRevenue[] = {{"CATFNZ", "k.CODCAT", 2, "Categoria"}, {"RISSER", "k.CODRIS", 4, "Risorsa"}};
    static const Restriction ofSpending[] = {{"CATFNZ", "k.CODFNZ", 2, "Funzione"}, {"RISSER", "k.CODSER", 2, "Servizio"},
                                             {"INT", "k.CODINT", 2, "Intervento"}};
    std::vector<Restriction> restrictions(std::begin(common), std::end(common));
    if (revenue)
        restrictions.insert(restrictions.end(), std::begin(ofRevenue), std::end(ofRevenue));
    else
        restrictions.insert(restrictions.end(), std::begin(ofSpending), std::end(ofSpending));
    if (revenue && !c.text(S("INT")).trimmed().isEmpty())
        return c.fail(S("L'intervento si indica solo per la spesa."));

    SqlRunner& sql = c.sql();
    const QString movements = revenue ? S("CFACCERTAMENTI") : S("CFIMPEGNI");
    const bool moved = sql.tableExists(movements);
    QString select = S("SELECT ?, c.IDCAPITOLO, ");
    QVariantList values{c.sessionCode()};
    if (moved) {
        select += S("(SELECT CAST(COALESCE(SUM(%3), 0) AS BIGINT) FROM %1 m JOIN CFCAPITOLIPEG o ON o.IDCAPITOLO = m.IDCAPITOLO "
                    "WHERE m.DTAANN IS NULL AND m.ESER = ? AND o.ESER = ? AND %2)")
                      .arg(movements, budget::SameChapterSql(S("o"), S("c")),
                           figures::Committed(revenue ? figures::Side::Revenue : figures::Side::Expenditure, S("m")));
        values << *year - 2 << *year - 2;
    } else {
        select += S("0");
    }
    select += S(", ") + SameChapterAmountSql(false);
    values << *year - 1;
    if (multiYear) {
        select += S(", ") + SameChapterAmountSql(true) + S(", ") + SameChapterAmountSql(true);
        values << *year + 1 << *year + 2;
    } else {
        select += S(", 0, 0");
    }
    select += S(" FROM CFCAPITOLIPEG c JOIN (") + ChapterClassSql(*year, revenue, false) +
        S(") k ON k.IDCAPITOLO = c.IDCAPITOLO LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR WHERE c.ESER = ? AND c.APP = ?");
    values << *year << side;
    for (const Restriction& r : restrictions) {
        QString code = c.text(S(r.param)).trimmed();
        if (code.isEmpty())
            continue;
        bool digits = code.size() <= 9;
        for (const QChar ch : code)
            digits = digits && ch.isDigit();
        if (!digits)
            return c.fail(S("%1 non valido: '%2' (indicare un codice numerico).").arg(S(r.name), code));
        select += S(" AND %1 = ?").arg(S(r.column));
        const qint64 number = code.toLongLong();
        values << (r.width == 0 ? QVariant(number)
                                : QVariant(r.width < 0 ? code : QString::number(number).rightJustified(r.width, QLatin1Char('0'))));
    }

    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(kChapterRows), {c.sessionCode()});
    c.registerWorkTable(kChapterRows);
    sql.exec(S("INSERT INTO %1 (CODSES, IDCAPITOLO, IMPACC, ASSESTATOPREV, STANZIATOPLUR1, STANZIATOPLUR2) ").arg(kChapterRows) + select, values);

    const QString none = S("CAST(NULL AS VARCHAR(10)) AS %1, CAST(NULL AS VARCHAR(4000)) AS %2");
    QString view = S("SELECT c.ESER, c.UEB, c.CAP, c.ART, CAST(c.CAP AS VARCHAR(10)) || '/' || CAST(c.ART AS VARCHAR(10)) AS CAPITOLO, ") +
        MlAs(S("DESANAGRCAP"), S("g")) + S(", a.NUMCDR, a.CODRESP, k.CODTIT, k.DESTIT, COALESCE(k.SERVCONTOTERZI, 'N') AS SERVCONTOTERZI, ");
    if (revenue)
        view += S("k.CODCAT, k.DESCAT, k.CODRIS, k.DESRIS, ") + none.arg(S("CODFNZ"), S("DESFNZ")) + S(", ") + none.arg(S("CODSER"), S("DESSER")) +
            S(", ") + none.arg(S("CODINT"), S("DESINT"));
    else
        view += none.arg(S("CODCAT"), S("DESCAT")) + S(", ") + none.arg(S("CODRIS"), S("DESRIS")) +
            S(", k.CODFNZ, k.DESFNZ, k.CODSER, k.DESSER, k.CODINT, k.DESINT");
    view += S(", w.IMPACC, w.ASSESTATOPREV, COALESCE(c.VARAUM, 0) AS VARAUM, COALESCE(c.VARDIM, 0) AS VARDIM, "
              "COALESCE(c.STANZINI, 0) AS STANZIATOPREV, w.STANZIATOPLUR1, w.STANZIATOPLUR2 FROM ") +
        kChapterRows + S(" w JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = w.IDCAPITOLO LEFT JOIN (") + ChapterClassSql(*year, revenue, false) +
        S(") k ON k.IDCAPITOLO = c.IDCAPITOLO LEFT JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
          "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART WHERE w.CODSES = :CODSESSIONE");
    c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNBILDETTCAP"), view));
    return 1;
}

} // namespace

QString SurplusKindsSql()
{
    const struct {
        int code;
        const char* italian;
        const char* german;
    } kinds[] = {{1, "Vincolato", "Zweckgebunden"},
                 {2, "Finanziamento investimenti", "Investitionsfinanzierung"},
                 {3, "Fondo ammortamento", "Abschreibungsfonds"},
                 {4, "Non vincolato", "Nicht zweckgebunden"},
                 {5, "Disavanzo", "Fehlbetrag"},
                 {6, "Mutui dei debiti fuori bilancio", "Darlehen für außerplanmäßige Schulden"},
                 {7, "Avanzo dei debiti fuori bilancio", "Überschuss für außerplanmäßige Schulden"}};
    QStringList rows;
    for (const auto& t : kinds)
        rows << QStringLiteral("SELECT %1 AS CODTIPOAVDISAV, CAST('%2' AS VARCHAR(255)) AS DESTIPOAVDISAV, CAST('%3' AS VARCHAR(255)) "
                               "AS DESTIPOAVDISAV__1, CAST(NULL AS VARCHAR(255)) AS DESTIPOAVDISAV__2, "
                               "CAST(NULL AS VARCHAR(255)) AS DESTIPOAVDISAV__3")
                    .arg(t.code)
                    .arg(S(t.italian), S(t.german));
    return rows.join(S(" UNION ALL "));
}

QString SurplusAmountSql(const QString& q)
{
    return S("CASE WHEN %1.CODTIPOAVDISAV = 5 THEN COALESCE(%1.IMPPREV, 0) ELSE COALESCE(%1.IMPPREV, 0) + COALESCE(%1.APPLI, 0) END").arg(q);
}

void DeclareBudgetPrintViews(Module& m)
{
    const QString statement = S("CFSTAMPABILANCIOPREV");
    const QString revenueRows = UnitRowsSql(statement, true, true), spendingRows = UnitRowsSql(statement, false, true);
    m.view(S("VWPRNCFSTAMPABILANCIOPREVE"), revenueRows);
    m.view(S("VWPRNCFSTAMPABILANCIOPREVS"), spendingRows);
    // the customer layout reads the same rows, with its cash forecast
    m.view(S("VWPRNBILPREVPELNOE"), revenueRows);
    m.view(S("VWPRNBILPREVPELNOS"), spendingRows);

    const QStringList years = Amounts({"ESERCHIUSO", "ESERCORSO", "VARAUM", "VARDIM", "PREV1", "PREV2", "PREV3"});
    m.view(S("VWPRNDETTAGLIOTITOLIE"),
           TotalsSql(S("VWPRNCFSTAMPABILANCIOPREVE"), {S("CODTIT")}, years + Amounts({"TOTALI", "PREV4", "PREV5"}), true));
    m.view(S("VWPRNDETTAGLIOCATEGORIEE"),
           TotalsSql(S("VWPRNCFSTAMPABILANCIOPREVE"), {S("CODTIT"), S("CODCAT")}, years + Amounts({"TOTALI", "PREV4", "PREV5"}), true));
    // the expenditure layout totals the three years as SUMTOTALI, like revenue
    m.view(S("VWPRNDETTAGLIOTITOLIS"), S("SELECT x.*, x.SUMTOTPREV AS SUMTOTALI FROM (") +
                                           TotalsSql(S("VWPRNCFSTAMPABILANCIOPREVS"), {S("CODTIT")}, years + Amounts({"TOTPREV", "PREV4", "PREV5"}), true) +
                                           S(") x"));
    m.view(S("VWPRNDETTAGLIOSERVIZI"),
           TotalsSql(S("VWPRNCFSTAMPABILANCIOPREVS"), {S("CODTIT"), S("CODCAT"), S("CODSER")}, years + Amounts({"TOTPREV", "PREV4", "PREV5"}), true));

    // functions delegated by the region, use of contributions and transfers: expenditure by unit
    const QStringList first = Amounts({"ESERCHIUSO", "ESERCORSO", "VARAUM", "VARDIM", "PREV1"});
    for (const auto& [table, rows, totals] : {std::tuple{"CFSTAMPABILPREVDELREG", "VWPRNCFSTAMPABILPREVDELREG", "VWPRNDETTTITDELREG"},
                                              std::tuple{"CFSTAMPABILPREVFONDICOM", "VWPRNCFSTAMPABILPREVFONDICOM", "VWPRNDETTTITFONDICOM"}}) {
        m.view(S(rows), UnitRowsSql(S(table), false, false));
        m.view(S(totals), TotalsSql(S(rows), {S("CODTIT")}, first, true));
    }

    m.view(S("VWPRNAVDISAV"), SurplusViewSql());

    // the differential results: the parameters the office gives for each year, and the figures
    Columns(m.table(kDiffParams), S("*ESER:i IMPQUOTACAPIT:a IMPONERIURBANIZ:a IMPMUTUO:a IMPAVANZODEB:a IMPAVANZOSPESE:a"))
        .rate(S("PERCONERIURBANIZ"))
        .lockStamp(S("CODSES"));
    m.view(S("VWPRNRISULTATIDIFF"), DifferentialViewSql());
    RegisterFunction(S("PkContStampa"), S("fnCFRisultatiDiffUpd"),
                     {In(S("ESER"), ParamType::Integer), In(S("CAPITALE"), ParamType::Amount), In(S("AVANZO"), ParamType::Amount),
                      In(S("MUTUO"), ParamType::Amount), In(S("QUOTE"), ParamType::Amount), In(S("PERCENTUALE"), ParamType::Amount),
                      In(S("AVFINSPESECORR"), ParamType::Amount), SessionParam(S("CODSES"))},
                     StoreDifferentialParameters)
        .withoutLock(S("the print's parameters of a year, typed and stored at once when the print is confirmed"));

    // the general summary of expenditure, rewritten for a year on each print
    QString numbers;
    for (const char* n : kNumbers)
        numbers += S(" %1:a").arg(S(n));
    Columns(m.table(kSummaryRows), S("*ESER:i *ID:i CODTIT:t1 CODCAT:t2 CODSER:t2") + numbers + S(" TOT:a"));
    m.view(S("VWPRNCFRIEPGENBILPREVS"), ExpenditureSummaryViewSql());
    RegisterFunction(S("PkContPEG"), S("fnPrnRiepBilPrevS"), {In(S("ESER"), ParamType::Integer)}, WriteExpenditureSummary)
        .withoutLock(S("the year's print rows rewritten at once, refused while another session holds one of them"));

    Columns(m.table(kGeneralRows),
            S("*CODSES:i *RIGA:i ESERE:i BLOCCOE:t1 CODTITE:t1 SUMPREV1E:a CODTITS:t1 SUMPREV1S:a"));
    RegisterFunction(S("PKCONTSTAMPA"), S("fnVwPRNQuaGenRias"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     GeneralSummaryTable);

    Columns(m.table(kChapterRows), S("*CODSES:i *IDCAPITOLO:i IMPACC:a ASSESTATOPREV:a STANZIATOPLUR1:a STANZIATOPLUR2:a"));
    RegisterFunction(S("pkContStampa"), S("fnVwPRNBilDettCap"),
                     {In(S("TIPO")), In(S("ESER"), ParamType::Integer), In(S("APP")), In(S("CDR")), In(S("RESP")), In(S("TIT")), In(S("CATFNZ")),
                      In(S("RISSER")), In(S("INT")), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     ChapterDetail);
}

} // namespace corvan::db
