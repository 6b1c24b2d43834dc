// The summary tables of the final account and what they need beside the formed account:
// - CFDATIQUADRIESER: one row per year with the special items of the differential results and the
//   payments by executive action not regularised at 31 December;
// - the fund split (IMPCONSCOMP, IMPCONSFIN) and the previous year's result (IMPGEST) of the surplus
//   kinds, in the summary-data rows (CFDATIQUADRI) that the budget's surplus lives in;
// - the views of the differential results, of the competence and financial management, of the
//   computed surplus or deficit and of the loan quotas in extinction;
// - pkCONTGEN's writes of those figures under the year's locks, which each update releases;
// - pkStampeXML's content lines of the summary tables' certificates.
// Every amount comes from the formed statement rows (CFSTAMPACONSE, CFSTAMPACONSS), whose figures
// the formation took from the one definitions of the figures.

#include "database/final_accounts/FinalAccountsInternal.h"
#include "database/final_accounts/FormationInternal.h"

#include "values/Amount.h"
#include "values/Formats.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <functional>

namespace corvan::db {

namespace {

// Decoding as UTF-8 matters here for the German line titles as well as the Italian messages.
QString S(const char* s) { return QString::fromUtf8(s); }

// Each table name also serves as the name of a lock: kQuadri guards a year's rows by surplus kind,
// kQuadriEser the year's single row. They are separate locks, so holding one gives no right to
// write under the other.
const QString kQuadri = S("CFDATIQUADRI");
const QString kQuadriEser = S("CFDATIQUADRIESER");

// The 28 special amounts in the order of fnCFDatiQuadriEserUpd.
const char* const kSpecial[] = {"IMPONERIURBINI",     "IMPONERIURBFIN",      "IMPAVSPESECORRINI",   "IMPAVSPESECORRFIN",  "IMPMUTUIDEBINI",
                                "IMPMUTUIDEBFIN",     "IMPQUOMUTUIESTINI",   "IMPQUOMUTUIESTFIN",   "ONERIURBCOMPACC",    "ONERIURBCOMPRISC",
                                "ONERIURBRESRIM",     "ONERIURBRESCONS",     "ONERIURBRESRISC",     "AVSPESECORRCOMPACC", "AVSPESECORRCOMPRISC",
                                "AVSPESECORRRESRIM",  "AVSPESECORRRESCONS",  "AVSPESECORRRESRISC",  "MUTUIDEBCOMPIMP",    "MUTUIDEBCOMPPAG",
                                "MUTUIDEBRESRIM",     "MUTUIDEBRESCONS",     "MUTUIDEBRESPAG",      "QUOMUTUIESTCOMPIMP", "QUOMUTUIESTCOMPPAG",
                                "QUOMUTUIESTRESRIM",  "QUOMUTUIESTRESCONS",  "QUOMUTUIESTRESPAG"};

// The eight amount columns of a line of the differential results, in the view's order.
const char* const kLineColumns[] = {"STANZINI",   "IMPCOMPBIL",    "IMPCOMPACCIMP",  "IMPCOMPRISCMAND",
                                    "IMPCOMPRIP", "IMPRESACCIMP",  "IMPRESRISCMAND", "IMPRESRIP"};

// What a column of a line reads on each side of the formed account.
struct LineColumn {
    // Column read from CFSTAMPACONSE.
    const char* revenue;
    // Column read from CFSTAMPACONSS.
    const char* expenditure;
};
// Runs parallel to kLineColumns by index. At index 3, for example, revenue reads IMPCOMPRISC,
// expenditure reads IMPCOMPMAND, and the view calls both IMPCOMPRISCMAND.
const LineColumn kSides[] = {{"STANZINI", "STANZINI"},     {"IMPCOMPBIL", "IMPCOMPBIL"}, {"IMPCOMPACC", "IMPCOMPIMP"}, {"IMPCOMPRISC", "IMPCOMPMAND"},
                             {"IMPCOMPRIP", "IMPCOMPRIP"}, {"IMPRESACC", "IMPRESIMP"},   {"IMPRESRISC", "IMPRESMAND"}, {"IMPRESRIP", "IMPRESRIP"}};

// A special item's column for each of the eight: its residues of competence are what it assessed less
// what it collected.
QStringList SpecialColumns(const QStringList& c7)
{
    // Takes seven column names and returns eight SQL expressions. The caller must pass them as
    // initial forecast, final forecast, competence assessed, competence collected, residues kept,
    // residues collected and residues remaining. COALESCE turns a missing row of the left-joined
    // table "d" into zeros.
    QStringList c;
    for (const QString& name : c7)
        c << S("COALESCE(d.%1, 0)").arg(name);
    // The fifth expression is the derived one: 500 assessed and 300 collected leave 200. The last
    // three names therefore move one place on, to indexes 5 to 7.
    return {c.at(0), c.at(1), c.at(2), c.at(3), S("(%1 - %2)").arg(c.at(2), c.at(3)), c.at(4), c.at(5), c.at(6)};
}

// Returns a subquery, not a value. It is tied to the year by the alias "y", so it works only in a
// query that exposes ESER under that name. `titles` is a ready-quoted SQL list, and titles without
// rows add up to zero.
QString SideSum(bool revenue, const QString& titles, int column)
{
    return S("(SELECT COALESCE(SUM(t.%1), 0) FROM %2 t WHERE t.ESER = y.ESER AND t.CODTIT IN (%3))")
        .arg(S(revenue ? kSides[column].revenue : kSides[column].expenditure), revenue ? S("CFSTAMPACONSE") : S("CFSTAMPACONSS"), titles);
}

// One printed line of the differential results. Its number becomes PROGRESSIVO, by which the
// certificate sorts the lines.
struct Line {
    int number;
    const char* italian;
    const char* german;
    // Gives the SQL expression of the line for a column index from 0 to 7, in the order of
    // kLineColumns.
    std::function<QString(int column)> amount;
};

// The lines of the differential results: section A, the current balance, and section B, the final
// balance whose rows 9 and 10 the print nets against each other.
QString DifferentialViewSql()
{
    // the special items the office records for the year (CFDATIQUADRIESER)
    const QStringList urb = SpecialColumns({S("IMPONERIURBINI"), S("IMPONERIURBFIN"), S("ONERIURBCOMPACC"), S("ONERIURBCOMPRISC"),
                                            S("ONERIURBRESCONS"), S("ONERIURBRESRISC"), S("ONERIURBRESRIM")});
    // Here and in the other three items the residues are passed as kept, collected, remaining,
    // while kSpecial lists the remaining ones first. Copying the order of kSpecial would put the
    // amounts under the wrong headings.
    const QStringList av = SpecialColumns({S("IMPAVSPESECORRINI"), S("IMPAVSPESECORRFIN"), S("AVSPESECORRCOMPACC"), S("AVSPESECORRCOMPRISC"),
                                           S("AVSPESECORRRESCONS"), S("AVSPESECORRRESRISC"), S("AVSPESECORRRESRIM")});
    const QStringList mutui = SpecialColumns({S("IMPMUTUIDEBINI"), S("IMPMUTUIDEBFIN"), S("MUTUIDEBCOMPIMP"), S("MUTUIDEBCOMPPAG"),
                                              S("MUTUIDEBRESCONS"), S("MUTUIDEBRESPAG"), S("MUTUIDEBRESRIM")});
    const QStringList quote = SpecialColumns({S("IMPQUOMUTUIESTINI"), S("IMPQUOMUTUIESTFIN"), S("QUOMUTUIESTCOMPIMP"), S("QUOMUTUIESTCOMPPAG"),
                                              S("QUOMUTUIESTRESCONS"), S("QUOMUTUIESTRESPAG"), S("QUOMUTUIESTRESRIM")});
    const auto current = [](int c) { return SideSum(true, S("'1', '2', '3'"), c); };
    // the repayments of loans less the quotas of the loans extinguished early
    const auto repay = [quote](int c) { return S("(%1 - %2)").arg(SideSum(false, S("'3'"), c), quote.at(c)); };
    const auto difference = [=](int c) {
        return S("(%1 - %2 - %3 + %4 + %5)").arg(current(c), SideSum(false, S("'1'"), c), repay(c), urb.at(c), av.at(c));
    };
    const std::vector<Line> lines{
        {1, "Entrate titoli I, II, III (+)", "Einnahmen Titel I, II, III (+)", current},
        {2, "Spese correnti titolo I (-)", "Laufende Ausgaben Titel I (-)", [](int c) { return SideSum(false, S("'1'"), c); }},
        {3, "Rimborso prestiti parte del titolo III (-)", "Rückzahlung von Darlehen Teil des Titels III (-)", repay},
        {4, "Quote oneri di urbanizzazione destinate a spese correnti (+)", "Anteile der Erschließungsbeiträge für laufende Ausgaben (+)",
         [urb](int c) { return urb.at(c); }},
        {5, "Avanzo di amministrazione destinato a spese correnti (+)", "Verwaltungsüberschuss für laufende Ausgaben (+)",
         [av](int c) { return av.at(c); }},
        {6, "Differenza di parte corrente", "Differenz des laufenden Teils", difference},
        {7, "Mutui per debiti fuori bilancio (+)", "Darlehen für außerplanmäßige Schulden (+)", [mutui](int c) { return mutui.at(c); }},
        {8, "Saldo di parte corrente", "Saldo des laufenden Teils", [=](int c) { return S("(%1 + %2)").arg(difference(c), mutui.at(c)); }},
        {9, "Entrate finali (titoli I, II, III, IV)", "Endgültige Einnahmen (Titel I, II, III, IV)",
         [](int c) { return SideSum(true, S("'1', '2', '3', '4'"), c); }},
        {10, "Spese finali (titoli I, II)", "Endgültige Ausgaben (Titel I, II)", [](int c) { return SideSum(false, S("'1', '2'"), c); }},
    };
    QStringList parts;
    for (const Line& l : lines) {
        // The casts give every arm of the UNION the same column types, including the two titles
        // that are null. The titles are placed between single quotes in the SQL, so a new one
        // containing an apostrophe would have to double it.
        QStringList cols{S("y.ESER"), S("%1 AS PROGRESSIVO").arg(l.number),
                         S("CAST('%1' AS VARCHAR(4000)) AS DESTIT").arg(S(l.italian)),
                         S("CAST('%1' AS VARCHAR(4000)) AS DESTIT__1").arg(S(l.german)),
                         S("CAST(NULL AS VARCHAR(4000)) AS DESTIT__2"), S("CAST(NULL AS VARCHAR(4000)) AS DESTIT__3")};
        // The eight amounts are laid out by index, so each arm has the same columns in the same
        // order, as UNION ALL matches them by position.
        for (int c = 0; c < 8; ++c)
            cols << S("CAST(%1 AS BIGINT) AS %2").arg(l.amount(c), S(kLineColumns[c]));
        cols << S("CAST('S' AS VARCHAR(1)) AS FLEURO");
        // The years come from both sides of the account, so a year with only revenue or only
        // expenditure still has its lines. The left join keeps a year for which no special items
        // were recorded.
        parts << S("SELECT ") + cols.join(S(", ")) + S(" FROM (SELECT ESER FROM CFSTAMPACONSE UNION SELECT ESER FROM CFSTAMPACONSS) y "
                                                       "LEFT JOIN CFDATIQUADRIESER d ON d.ESER = y.ESER");
    }
    // Year and line number differ between any two rows, so there are no duplicates to remove. A
    // formed year yields ten rows.
    return parts.join(S(" UNION ALL "));
}

// Wraps the formation's total for the year of the outer row, "y.ESER". Without a condition an
// empty one is passed on. The only condition used below refers to the summed rows as "x".
QString Sum(const char* table, const char* column, const char* where = nullptr)
{
    return S("CAST(%1 AS BIGINT)").arg(formation::FormedTotal(S(table), S(column), S("y.ESER"), where ? S(where) : QString()));
}

// Reads one amount of one surplus kind for the year of the outer row. A kind without a row counts
// as zero, so the view does not depend on InsertKinds having run.
QString FundSplit(const char* column, int kind)
{
    return S("CAST((SELECT COALESCE(SUM(q.%1), 0) FROM CFDATIQUADRI q WHERE q.ESER = y.ESER AND q.CODTIPOAVDISAV = %2) AS BIGINT)").arg(S(column)).arg(kind);
}

// One row per formed year: the figures of the competence and the financial management.
QString ManagementViewSql()
{
    // Both sides have columns called IMPCOMPRIP and IMPRESRIP, so their aliases end in E for
    // revenue and S for expenditure. ManagementLines selects by these aliases.
    QStringList cols{S("y.ESER"),
                     Sum("CFSTAMPACONSE", "IMPCOMPRISC") + S(" AS IMPCOMPRISC"),
                     Sum("CFSTAMPACONSS", "IMPCOMPMAND") + S(" AS IMPCOMPMAND"),
                     Sum("CFSTAMPACONSE", "IMPCOMPRIP") + S(" AS IMPCOMPRIPE"),
                     Sum("CFSTAMPACONSS", "IMPCOMPRIP") + S(" AS IMPCOMPRIPS"),
                     Sum("CFSTAMPACONSE", "IMPRESRISC") + S(" AS IMPRESRISC"),
                     Sum("CFSTAMPACONSS", "IMPRESMAND") + S(" AS IMPRESMAND"),
                     Sum("CFSTAMPACONSE", "IMPRESRIP") + S(" AS IMPRESRIPE"),
                     Sum("CFSTAMPACONSS", "IMPRESRIP") + S(" AS IMPRESRIPS"),
                     formation::CashFundAtStart(formation::Layout::Traditional, S("y.ESER")) + S(" AS IMPCASSA"),
                     formation::CashAtEnd(formation::Layout::Traditional, S("y.ESER")) + S(" AS IMPCASSAFINE"),
                     formation::AdministrationResult(formation::Layout::Traditional, S("y.ESER")) + S(" AS RISULTATO"),
                     S("COALESCE(d.PAGAZIONIESECNREG, 0) AS PAGAZIONIESECNREG")};
    // The position gives the kind: VINC is kind 1, FIN 2, AMMORT 3 and NONVINC 4. The GEST columns
    // take the competence split and the AMM columns the financial one.
    const char* const funds[] = {"VINC", "FIN", "AMMORT", "NONVINC"};
    for (int k = 0; k < 4; ++k)
        cols << FundSplit("IMPCONSCOMP", k + 1) + S(" AS GEST") + S(funds[k]);
    for (int k = 0; k < 4; ++k)
        cols << FundSplit("IMPCONSFIN", k + 1) + S(" AS AMM") + S(funds[k]);
    return S("SELECT ") + cols.join(S(", ")) +
        S(" FROM (SELECT ESER FROM CFSTAMPACONSE UNION SELECT ESER FROM CFSTAMPACONSS) y LEFT JOIN CFDATIQUADRIESER d ON d.ESER = y.ESER");
}

// --- pkCONTGEN -----------------------------------------------------------------------------------

QString YearKey(qint64 year) { return LockKey({year}); }

// Fills `year` only when ESER is given. Otherwise it records the failure, and the callers test for
// zero and stop before using the year.
int RequireYear(CallContext& c, qint64* year)
{
    const std::optional<qint64> y = c.integer(S("ESER"));
    if (!y)
        return c.fail(S("Indicare l'esercizio."));
    *year = *y;
    return 1;
}

// The lock of the year's rows of one table, held by this session, checked before a write.
void RequireYearLock(CallContext& c, const QString& table, qint64 year)
{
    // No lock and a lock of another session are treated alike. The function returns nothing, so
    // its callers go straight on to write and rely on refuse() to end the call.
    const std::optional<LockHolder> holder = FindLock(c.sql(), table, YearKey(year));
    if (!holder || holder->session != c.sessionCode())
        c.refuse(S("I dati dell'esercizio %1 non sono bloccati da questa sessione: entrare in modifica.").arg(year));
}

// The summary rows of every kind exist for the years of the plan and of the formed account.
void InsertKinds(SqlRunner& sql)
{
    // Crosses the years with the surplus kinds and adds the pairs that are missing. The years
    // already in CFDATIQUADRI are included, so a year with only budget rows is completed too.
    // Running it again inserts nothing new.
    sql.exec(S("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI, IMPGEST, IMPCONSCOMP, IMPCONSFIN) "
               "SELECT y.ESER, k.CODTIPOAVDISAV, 0, 0, 0, 0, 0 FROM (SELECT ESER FROM CFSTAMPACONSE UNION SELECT ESER FROM CFSTAMPACONSS "
               "UNION SELECT ESER FROM CFDATIQUADRI) y CROSS JOIN (") + SurplusKindsSql() + S(") k WHERE NOT EXISTS (SELECT 1 FROM CFDATIQUADRI q "
               "WHERE q.ESER = y.ESER AND q.CODTIPOAVDISAV = k.CODTIPOAVDISAV)"));
    // Takes formed years only, unlike the statement above: a year known just from the budget gets
    // no row here.
    sql.exec(S("INSERT INTO CFDATIQUADRIESER (ESER) SELECT y.ESER FROM (SELECT ESER FROM CFSTAMPACONSE UNION SELECT ESER FROM CFSTAMPACONSS) y "
               "WHERE NOT EXISTS (SELECT 1 FROM CFDATIQUADRIESER d WHERE d.ESER = y.ESER)"));
}

// Writes one amount column per kind for kinds 1 to 7.
void WriteKinds(CallContext& c, qint64 year, const QString& column)
{
    // The parameter name is the column followed by the kind, so IMPGEST is read from IMPGEST1 to
    // IMPGEST7, the names KindParams declares. The two loops must cover the same range.
    for (int kind = 1; kind <= 7; ++kind) {
        const std::optional<Amount> a = c.amount(S("%1%2").arg(column).arg(kind));
        // An amount that is not given is stored as zero, so a call replaces all seven kinds.
        const qint64 cents = a.value_or(Amount()).cents();
        // An update that touches no row means the kind has no row for the year, and one is
        // inserted. That INSERT already lists IMPPREV, so `column` may be IMPPREV only when the
        // rows exist.
        if (c.sql().exec(S("UPDATE CFDATIQUADRI SET %1 = ? WHERE ESER = ? AND CODTIPOAVDISAV = ?").arg(column), {cents, year, kind}) == 0)
            c.sql().exec(S("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI, %1) VALUES (?, ?, 0, 0, ?)").arg(column),
                         {year, kind, cents});
    }
}

// Declares the year, seven amounts for each column and the session. Two columns give 1 + 14 + 1 =
// 16 parameters, with all seven kinds of the first column ahead of those of the second.
std::vector<Param> KindParams(const QStringList& columns)
{
    std::vector<Param> p{In(S("ESER"), ParamType::Integer)};
    for (const QString& column : columns)
        for (int kind = 1; kind <= 7; ++kind)
            p.push_back(In(S("%1%2").arg(column).arg(kind), ParamType::Amount));
    p.push_back(SessionParam(S("CODSES")));
    return p;
}

QString Element(const QString& tag, qint64 cents) { return AmountElement(tag, cents); }

} // namespace

// The amount goes from whole cents to text through Amount. The tag is written as it is given, so
// it must be a fixed name valid in XML.
QString AmountElement(const QString& tag, qint64 cents) { return S("<%1>%2</%1>").arg(tag, Amount::fromCents(cents).toWireText()); }

// Replaces the session's lines of one kind and returns, in VISTA, a view over them. An empty list
// still publishes a view, with no rows.
int PublishCertificateLines(CallContext& c, const QString& kind, const QStringList& lines)
{
    SqlRunner& sql = c.sql();
    // Without this a second request for the same certificate would add its lines to the earlier
    // ones. Lines of another kind or session are left alone.
    sql.exec(S("DELETE FROM CFXMLRIGHE WHERE CODSES = ? AND TIPO = ?"), {c.sessionCode(), kind});
    c.registerWorkTable(S("CFXMLRIGHE"));
    // Lines are numbered from 1 in list order, and the view sorts by that number, since a table by
    // itself guarantees no order.
    for (int i = 0; i < lines.size(); ++i)
        sql.exec(S("INSERT INTO CFXMLRIGHE (CODSES, TIPO, NUMRIGA, RIGAXML) VALUES (?, ?, ?, ?)"), {c.sessionCode(), kind, i + 1, lines.at(i)});
    // The kind becomes part of the view's name and of its SQL text, as in VWXMLER or VWXMLGE. It
    // must therefore be a fixed code and not free input, which is why the callers check the type
    // first.
    c.setOutput(S("VISTA"), c.createSessionView(S("VWXML") + kind,
                                               S("SELECT NUMRIGA, RIGAXML FROM CFXMLRIGHE WHERE CODSES = :CODSESSIONE AND TIPO = '%1' ORDER BY NUMRIGA").arg(kind)));
    return 1;
}

namespace {

// Builds the lines for differential results ("R"), revenue ("E") or expenditure ("S"). Any other
// value would fall through to the expenditure branch, so the caller has to rule it out beforehand.
QStringList GeneralSummaryLines(SqlRunner& sql, qint64 year, const QString& kind)
{
    QStringList lines;
    if (kind == S("R")) {
        QSqlQuery q = sql.query(S("SELECT PROGRESSIVO, STANZINI, IMPCOMPBIL, IMPCOMPACCIMP, IMPCOMPRISCMAND, IMPCOMPRIP, IMPRESACCIMP, IMPRESRISCMAND, "
                                  "IMPRESRIP FROM VWPRNQUADRGENRIAS WHERE ESER = ? ORDER BY PROGRESSIVO"),
                                {year});
        // The tags follow the eight amounts of the SELECT. Column 0 is the line number, hence the
        // shift by one when reading: tag 0 takes column 1.
        const char* const tags[] = {"PrevisioniIniziali", "PrevisioniDefinitive", "AccertamentiImpegni", "RiscossioniPagamenti",
                                    "ResiduiCompetenza",  "ResiduiConservati",    "ResiduiRiscossiPagati", "ResiduiRimasti"};
        while (q.next()) {
            QString line = S("\t<Riga numero=\"%1\">").arg(q.value(0).toInt());
            for (int i = 0; i < 8; ++i)
                line += Element(S(tags[i]), q.value(i + 1).toLongLong());
            lines << line + S("</Riga>");
        }
        return lines;
    }
    const bool revenue = kind == S("E");
    // Revenue has eight columns and expenditure nine, the extra one being IMPDESUSO in fourth
    // place. This list and `tags` are read by the same index, so an entry added to one needs its
    // partner at the same place in the other.
    const QStringList columns = revenue ? QStringList{S("STANZINI"), S("IMPCOMPBIL"), S("IMPCOMPACC"), S("IMPCOMPRISC"), S("IMPCOMPRIP"),
                                                      S("IMPRESACC"), S("IMPRESRISC"), S("IMPRESRIP")}
                                        : QStringList{S("STANZINI"), S("IMPCOMPBIL"), S("IMPCOMPIMP"), S("IMPDESUSO"), S("IMPCOMPMAND"),
                                                      S("IMPCOMPRIP"), S("IMPRESIMP"), S("IMPRESMAND"), S("IMPRESRIP")};
    const QStringList tags = revenue ? QStringList{S("PrevisioniIniziali"), S("PrevisioniDefinitive"), S("Accertamenti"), S("Riscossioni"),
                                                   S("ResiduiCompetenza"), S("ResiduiConservati"), S("ResiduiRiscossi"), S("ResiduiRimasti")}
                                     : QStringList{S("PrevisioniIniziali"), S("PrevisioniDefinitive"), S("Impegni"), S("SpeseCorrelate"),
                                                   S("Pagamenti"), S("ResiduiCompetenza"), S("ResiduiConservati"), S("ResiduiPagati"),
                                                   S("ResiduiRimasti")};
    QSqlQuery q = sql.query(S("SELECT CODTIT, ") + columns.join(S(", ")) + S(" FROM ") +
                                (revenue ? S("VWPRNRIEPGENE") : S("VWPRNRIEPGENSDESUSO")) + S(" WHERE ESER = ? ORDER BY CODTIT"),
                            {year});
    // One running total per selected column, so its size follows the side chosen: eight for
    // revenue, nine for expenditure.
    std::vector<qint64> totals(columns.size(), 0);
    while (q.next()) {
        QString line = S("\t<Titolo numero=\"%1\">").arg(q.value(0).toString().trimmed().toHtmlEscaped());
        for (int i = 0; i < columns.size(); ++i) {
            line += Element(tags.at(i), q.value(i + 1).toLongLong());
            totals[i] += q.value(i + 1).toLongLong();
        }
        lines << line + S("</Titolo>");
    }
    // A year without titles returns no lines at all, not a lone total of zeros.
    if (lines.isEmpty())
        return lines;
    QString total = S("\t<Totale>");
    for (int i = 0; i < columns.size(); ++i)
        total += Element(tags.at(i), totals[i]);
    lines << total + S("</Totale>");
    return lines;
}

// Builds the single line of the competence management ("C") or of the financial management (any
// other kind). The unregularised payments are passed in by the caller; the amount stored for the
// year is not read here.
QStringList ManagementLines(SqlRunner& sql, qint64 year, const QString& kind, qint64 unregularised)
{
    // The results are read by position. Columns 0 to 3 are the competence, 4 to 7 the residues, 8
    // the opening cash, 9 to 12 and 13 to 16 the two fund splits, and 17 the closing cash. A new
    // column belongs at the end, or the indexes below shift.
    const std::optional<QVariantList> r =
        sql.firstRow(S("SELECT IMPCOMPRISC, IMPCOMPMAND, IMPCOMPRIPE, IMPCOMPRIPS, IMPRESRISC, IMPRESMAND, IMPRESRIPE, IMPRESRIPS, IMPCASSA, "
                       "GESTVINC, GESTFIN, GESTAMMORT, GESTNONVINC, AMMVINC, AMMFIN, AMMAMMORT, AMMNONVINC, IMPCASSAFINE FROM VWPRNQUADRGENRIASFIN WHERE ESER = ?"),
                     {year});
    // A year that is not in the view gives an empty certificate and no error.
    if (!r)
        return {};
    const auto v = [&](int i) { return r->at(i).toLongLong(); };
    // fund amounts with the decimal comma, as the office's checks read them
    const auto funds = [&](int first) {
        // Reads four neighbouring columns from `first`: 9 starts the competence split and 13 the
        // financial one.
        return Element(S("FondiVincolati"), v(first)) + Element(S("FondiFinaziamento"), v(first + 1)) +
            Element(S("FondiAmmortamento"), v(first + 2)) + Element(S("FondiNonVincolati"), v(first + 3));
    };
    if (kind == S("C")) {
        // With 900 collected, 800 paid, 200 of revenue residues and 250 of expenditure residues,
        // cash is 100, residues are -50 and the result printed is 50.
        const qint64 cash = v(0) - v(1), residues = v(2) - v(3);
        return {S("\t<GestioneCompetenza>") + Element(S("Riscossioni"), v(0)) + Element(S("Pagamenti"), v(1)) + Element(S("DifferenzaCassa"), cash) +
                Element(S("ResiduiAttivi"), v(2)) + Element(S("ResiduiPassivi"), v(3)) + Element(S("DifferenzaResidui"), residues) +
                Element(S("AvanzoDisavanzo"), cash + residues) + funds(9) + S("</GestioneCompetenza>")};
    }
    // Collections and payments join residues and competence, but are only printed. The closing
    // cash is the view's own figure and is not worked out from them. With 1000 at the end of the
    // year and 40 unregularised, 960 remains.
    const qint64 collected = v(4) + v(0), paid = v(5) + v(1), cash31 = v(17), diff = cash31 - unregularised;
    // Residues also join both managements. Following the example above, 300 active and 250 passive
    // bring the printed result to 960 + 300 - 250 = 1010.
    const qint64 active = v(6) + v(2), passive = v(7) + v(3);
    return {S("\t<GestioneFinanziaria>") + Element(S("FondoCassaInizio"), v(8)) + Element(S("Riscossioni"), collected) + Element(S("Pagamenti"), paid) +
            Element(S("FondoCassaFine"), cash31) + Element(S("PagamentiNonRegolarizzati"), unregularised) + Element(S("Differenza"), diff) +
            Element(S("ResiduiAttivi"), active) + Element(S("ResiduiPassivi"), passive) + Element(S("DifferenzaResidui"), active - passive) +
            Element(S("AvanzoDisavanzo"), diff + active - passive) + funds(13) + S("</GestioneFinanziaria>")};
}

} // namespace

void DeclareSummaryTables(Module& m)
{
    QString columns = S("*ESER:i PAGAZIONIESECNREG:a TMSLOCK:t25 CODSES:i");
    // The table's columns, the parameters of fnCFDatiQuadriEserUpd and its UPDATE all come from
    // kSpecial, so a name added there reaches all three. The view of the differential results
    // names its items by hand and does not follow.
    for (const char* c : kSpecial)
        columns += S(" %1:a").arg(S(c));
    Columns(m.table(kQuadriEser), columns);
    m.view(S("VWPRNQUADRGENRIAS"), DifferentialViewSql());
    // Two views below select from this one, and ManagementLines reads it as well. Renaming one of
    // its columns has to be carried through to them.
    m.view(S("VWPRNQUADRGENRIASFIN"), ManagementViewSql());
    // the companion the print form closes: the same figures
    m.view(S("VWPRNQUADRGENRIASFINCONV"), S("SELECT * FROM VWPRNQUADRGENRIASFIN"));
    // expenditure by title with what of it the revenue tied to it paid for; no chapter is flagged so
    // yet, so that part is zero
    m.view(S("VWPRNRIEPGENSDESUSO"), S("SELECT s.*, CAST(0 AS BIGINT) AS IMPDESUSO FROM VWPRNRIEPGENS s"));
    // the administration result of a formed year as a surplus or a deficit
    m.view(S("VWFRMCALCAVDISAV"),
           S("SELECT r.ESER, CASE WHEN r.RISULTATO > 0 THEN r.RISULTATO ELSE 0 END AS AVANZO, "
             "CASE WHEN r.RISULTATO < 0 THEN -r.RISULTATO ELSE 0 END AS DISAVANZO FROM (SELECT f.ESER, f.RISULTATO FROM VWPRNQUADRGENRIASFIN f) r"));
    // the capital quotas of loans repaid (title 3, intervention 3 of the formed expenditure)
    QStringList mutui{S("y.ESER")};
    // Each pair is a column of the formed expenditure and the special item it corresponds to. The
    // second names are those of kSpecial, so the calculated quotas carry the same names as the
    // recorded ones.
    const std::pair<const char*, const char*> quotas[] = {{"STANZINI", "IMPQUOMUTUIESTINI"},  {"IMPCOMPBIL", "IMPQUOMUTUIESTFIN"},
                                                          {"IMPCOMPIMP", "QUOMUTUIESTCOMPIMP"}, {"IMPCOMPMAND", "QUOMUTUIESTCOMPPAG"},
                                                          {"IMPRESRIP", "QUOMUTUIESTRESRIM"},   {"IMPRESIMP", "QUOMUTUIESTRESCONS"},
                                                          {"IMPRESMAND", "QUOMUTUIESTRESPAG"}};
    for (const auto& [from, as] : quotas)
        mutui << Sum("CFSTAMPACONSS", from, "x.CODTIT = '3' AND x.CODINT = '03'") + S(" AS ") + S(as);
    m.view(S("VWFRMCALCMUTUIEST"), S("SELECT ") + mutui.join(S(", ")) + S(" FROM (SELECT DISTINCT ESER FROM CFSTAMPACONSS) y"));

    const QString pkg = S("pkCONTGEN");
    // Takes no year: a single call completes every year found in the tables, and it succeeds even
    // when nothing was missing.
    RegisterFunction(pkg, S("fnCFDatiQuadriTotIns"), {SessionParam(S("CODSES"))}, [](CallContext& c) {
        InsertKinds(c.sql());
        return 1;
    }).withoutLock(S("inserts the missing zero rows only; a row that exists is left as it is"));
    const std::vector<Param> yearSession{In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))};
    // Returns a handler for one table's lock. The table name is captured by copy because the
    // handler is kept and runs long after this lambda has returned.
    const auto lock = [](const QString& table) {
        return [table](CallContext& c) {
            qint64 year = 0;
            if (!RequireYear(c, &year))
                return 0;
            TakeLock(c.sql(), table, YearKey(year), c.sessionCode());
            return 1;
        };
    };
    // The counterpart of `lock`. Without a year it releases nothing and still reports success, so
    // closing a form that never chose a year does not fail.
    const auto release = [](const QString& table) {
        return [table](CallContext& c) {
            if (const std::optional<qint64> year = c.integer(S("ESER")))
                ReleaseLock(c.sql(), table, YearKey(*year), c.sessionCode());
            return 1;
        };
    };
    RegisterFunction(pkg, S("fnCFDatiQuadriCicloRLkDph"), yearSession, lock(kQuadri));
    RegisterFunction(pkg, S("fnCFDatiQuadriCicloRLs"), yearSession, release(kQuadri));
    RegisterFunction(pkg, S("fnCFDatiQuadriEserRLkDph"),
                     {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE"))},
                     [](CallContext& c) {
                         qint64 year = 0;
                         if (!RequireYear(c, &year))
                             return 0;
                         // The lock is taken before the stamp is read, so the stamp returned
                         // belongs to the row as it stands under the lock. fnCFDatiQuadriEserUpd
                         // is what writes a new one.
                         TakeLock(c.sql(), kQuadriEser, YearKey(year), c.sessionCode());
                         c.setOutput(S("TMSLOCKATTUALE"), c.sql().scalar(S("SELECT TMSLOCK FROM CFDATIQUADRIESER WHERE ESER = ?"), {year}).toString());
                         return 1;
                     });
    RegisterFunction(pkg, S("fnCFDatiQuadriEserRLs"), yearSession, release(kQuadriEser));

    // the surplus or deficit of the year: final account amounts (IMPGEST) and forecasts (IMPPREV) of kinds 1 to 7
    RegisterFunction(pkg, S("fnCFDatiQuadriAvanziUpd"), KindParams({S("IMPGEST"), S("IMPPREV")}), [](CallContext& c) {
        qint64 year = 0;
        if (!RequireYear(c, &year))
            return 0;
        // Checked before the first write, so a session that does not hold the lock changes no kind
        // at all.
        RequireYearLock(c, kQuadri, year);
        // IMPGEST has to be written before IMPPREV. The first call creates any missing row with
        // IMPPREV at zero, so the second always finds a row to update and never reaches the
        // INSERT, which would name IMPPREV twice.
        WriteKinds(c, year, S("IMPGEST"));
        WriteKinds(c, year, S("IMPPREV"));
        // Released only after both columns are stored. A further correction needs the lock to be
        // taken again.
        ReleaseLock(c.sql(), kQuadri, YearKey(year), c.sessionCode());
        return 1;
    }).underHeldLock(S("the lock of the year's summary rows, released by the update"));
    // the fund split of the competence and the financial management
    RegisterFunction(pkg, S("fnCFDatiQuadriConsUpd"), KindParams({S("IMPCONSCOMP"), S("IMPCONSFIN")}), [](CallContext& c) {
        qint64 year = 0;
        if (!RequireYear(c, &year))
            return 0;
        RequireYearLock(c, kQuadri, year);
        // Neither of these columns is among those the INSERT of WriteKinds fills by itself, so
        // their order does not matter.
        WriteKinds(c, year, S("IMPCONSCOMP"));
        WriteKinds(c, year, S("IMPCONSFIN"));
        ReleaseLock(c.sql(), kQuadri, YearKey(year), c.sessionCode());
        return 1;
    }).underHeldLock(S("the lock of the year's summary rows, released by the update"));
    // The year, the 28 special amounts and the session make 30 parameters, in the order of
    // kSpecial.
    std::vector<Param> eser{In(S("ESER"), ParamType::Integer)};
    for (const char* col : kSpecial)
        eser.push_back(In(S(col), ParamType::Amount));
    eser.push_back(SessionParam(S("CODSES")));
    RegisterFunction(pkg, S("fnCFDatiQuadriEserUpd"), eser, [](CallContext& c) {
        qint64 year = 0;
        if (!RequireYear(c, &year))
            return 0;
        RequireYearLock(c, kQuadriEser, year);
        SqlRunner& sql = c.sql();
        // Makes sure the year has its row, since the UPDATE below would otherwise match nothing
        // and the amounts would be lost without an error.
        if (!sql.exists(S("SELECT 1 FROM CFDATIQUADRIESER WHERE ESER = ?"), {year}))
            sql.exec(S("INSERT INTO CFDATIQUADRIESER (ESER) VALUES (?)"), {year});
        QStringList sets;
        QVariantList values;
        // Assignments and values grow in the same pass, which keeps each placeholder beside its
        // amount. An amount that is not given is stored as zero. PAGAZIONIESECNREG is not in
        // kSpecial, so the update leaves it as it was.
        for (const char* col : kSpecial) {
            sets << S("%1 = ?").arg(S(col));
            values << QVariant::fromValue<qlonglong>(c.amount(S(col)).value_or(Amount()).cents());
        }
        // The stamp and the year come after the amounts because their placeholders close the
        // statement. The stamp is 23 characters long, within the 25 declared for TMSLOCK.
        values << QDateTime::currentDateTime().toString(S("yyyy-MM-dd HH:mm:ss.zzz")) << year;
        sql.exec(S("UPDATE CFDATIQUADRIESER SET ") + sets.join(S(", ")) + S(", TMSLOCK = ? WHERE ESER = ?"), values);
        ReleaseLock(sql, kQuadriEser, YearKey(year), c.sessionCode());
        return 1;
    }).underHeldLock(S("the lock of the year's row, released by the update"));
    RegisterFunction(pkg, S("fnCFDatiQuadriEserPagAz"), {In(S("ESER"), ParamType::Integer), In(S("PAGAZIONIESECNREG"), ParamType::Amount),
                                                          SessionParam(S("CODSES"))},
                     [](CallContext& c) {
                         qint64 year = 0;
                         if (!RequireYear(c, &year))
                             return 0;
                         // An amount that is not given counts as zero here too, and so clears a
                         // stored one as long as the year is not approved.
                         const qint64 cents = c.amount(S("PAGAZIONIESECNREG")).value_or(Amount()).cents();
                         // The caller need not hold the lock; it is enough that no other session
                         // does.
                         CheckNotHeldByOthers(c.sql(), kQuadriEser, YearKey(year), c.sessionCode());
                         // they enter the administration result, which the approval fixed
                         const qint64 stored =
                             c.sql().scalar(S("SELECT COALESCE(MAX(PAGAZIONIESECNREG), 0) FROM CFDATIQUADRIESER WHERE ESER = ?"), {year}).toLongLong();
                         // An unchanged amount returns before the approval check, so an approved
                         // year can still be printed with the figure it has. A year without a row
                         // counts as zero, and sending zero for it creates none.
                         if (cents == stored)
                             return 1;
                         if (formation::IsApproved(c.sql(), year))
                             return c.fail(S("Il consuntivo dell'esercizio %1 è già stato approvato: i pagamenti per azioni esecutive non "
                                             "regolarizzate al 31 dicembre restano %2.")
                                               .arg(year)
                                               .arg(FormatAmount(Amount::fromCents(stored))));
                         // The row is created only when the update finds none, so the special
                         // items of an existing row are kept.
                         if (c.sql().exec(S("UPDATE CFDATIQUADRIESER SET PAGAZIONIESECNREG = ? WHERE ESER = ?"), {cents, year}) == 0)
                             c.sql().exec(S("INSERT INTO CFDATIQUADRIESER (ESER, PAGAZIONIESECNREG) VALUES (?, ?)"), {year, cents});
                         return 1;
                     })
        .withoutLock(S("one amount typed on a print form and stored at once; refused while another session edits the year's row"));

    const QString xml = S("pkStampeXML");
    RegisterFunction(xml, S("fnVWXMLQuadrGenRias"), {In(S("ESER"), ParamType::Integer), In(S("TIPO")), SessionParam(S("CODSES")), Out(S("VISTA"))},
                     [](CallContext& c) {
                         qint64 year = 0;
                         if (!RequireYear(c, &year))
                             return 0;
                         const QString kind = c.text(S("TIPO")).trimmed().toUpper();
                         // The type chooses the query and ends up in the name and text of the
                         // published view, so nothing but these three letters may pass.
                         if (kind != S("E") && kind != S("S") && kind != S("R"))
                             return c.fail(S("Tipo di quadro non valido: indicare E, S o R."));
                         // The prefix G keeps the three types apart from each other and from the
                         // other certificates of the session, as GE, GS and GR. Publishing one
                         // leaves the others in place.
                         return PublishCertificateLines(c, S("G") + kind, GeneralSummaryLines(c.sql(), year, kind));
                     })
        .withoutLock(S("the session's own certificate lines"));
    RegisterFunction(xml, S("fnVWXMLQuadrRiassGest"),
                     {In(S("ESER"), ParamType::Integer), In(S("TIPO")), In(S("PAGNONREG")), SessionParam(S("CODSES")), Out(S("VISTA"))},
                     [](CallContext& c) {
                         qint64 year = 0;
                         if (!RequireYear(c, &year))
                             return 0;
                         const QString kind = c.text(S("TIPO")).trimmed().toUpper();
                         // The same rule as for the general summary: with the prefix Q the kinds
                         // become QC and QF, and ManagementLines takes whatever is not C as the
                         // financial management.
                         if (kind != S("C") && kind != S("F"))
                             return c.fail(S("Tipo di quadro non valido: indicare C o F."));
                         const QString typed = c.text(S("PAGNONREG")).trimmed();
                         // An empty field means no unregularised payments and becomes zero. Text
                         // that cannot be read as an amount stops the call, so it is never printed
                         // as zero. The value is used for the certificate only and is not stored.
                         const std::optional<Amount> unregularised = typed.isEmpty() ? Amount() : Amount::parse(typed);
                         if (!unregularised)
                             return c.fail(S("L'importo dei pagamenti non regolarizzati (%1) non è valido.").arg(typed));
                         return PublishCertificateLines(c, S("Q") + kind, ManagementLines(c.sql(), year, kind, unregularised->cents()));
                     })
        .withoutLock(S("the session's own certificate lines"));
}

} // namespace corvan::db
