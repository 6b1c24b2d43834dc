// The objective parameters of structural deficit of a formed year (CFPARDEFIC): the server computes
// each parameter's value from the formed account, and the office may set each to "S" or "N" after.
// A computation keeps what the office chose for a parameter already there, so that computing again
// before a print does not undo the office's choices. The amounts behind the parameters go, by the cell
// of the ministry's help workbook they belong in, with what each is and the parameters that compare
// it, through the views VWPRNPARDEFICC (communes) and VWPRNPARDEFICCM (mountain communities).

#include "database/final_accounts/FinalAccountsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QSqlQuery>
#include <QStringList>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QString Formed(const char* table, const char* column, const char* titles)
{
    return S("CAST((SELECT COALESCE(SUM(t.%1), 0) FROM %2 t WHERE t.ESER = y.ESER AND t.CODTIT IN (%3)) AS BIGINT)").arg(S(column), S(table), S(titles));
}

// The amounts the parameters compare, by the cell of the ministry's help workbook they belong in,
// each with what it is in both languages.
struct Figure {
    const char* cell;
    QString amount;
    const char* italian;
    const char* german;
};

std::vector<Figure> Figures()
{
    return {
        { "B5", Formed("CFSTAMPACONSE", "IMPCOMPACC", "'1', '2', '3'"),
            "Entrate correnti accertate (titoli I, II e III)",
            "Festgestellte laufende Einnahmen (Titel I, II und III)" },
        { "B6",
            S("(") + Formed("CFSTAMPACONSE", "IMPTOTACC", "'1', '2', '3', '4', '5', '6'") + S(" - ")
                + Formed("CFSTAMPACONSS", "IMPTOTIMP", "'1', '2', '3', '4'") + S(")"),
            "Risultato contabile di gestione (accertamenti meno impegni)",
            "Gebarungsergebnis (Feststellungen abzüglich Zweckbindungen)" },
        { "B8", Formed("CFSTAMPACONSE", "IMPCOMPACC", "'1', '3'"), "Accertamenti dei titoli I e III",
            "Feststellungen der Titel I und III" },
        { "B9", Formed("CFSTAMPACONSE", "IMPCOMPRIP", "'1', '3'"),
            "Residui attivi di nuova formazione dei titoli I e III",
            "Neu gebildete Aktivrückstände der Titel I und III" },
        { "B10", Formed("CFSTAMPACONSE", "IMPRESRIP", "'1', '3'"),
            "Residui attivi della gestione dei residui dei titoli I e III",
            "Aktivrückstände aus der Rückstandsgebarung der Titel I und III" },
        { "B12", Formed("CFSTAMPACONSS", "IMPCOMPIMP", "'1'"), "Impegni della spesa corrente (titolo I)",
            "Zweckbindungen der laufenden Ausgaben (Titel I)" },
        { "B13", Formed("CFSTAMPACONSS", "IMPTOTRIP", "'1'"), "Residui passivi complessivi del titolo I",
            "Passivrückstände des Titels I insgesamt" },
    };
}

QString Quoted(const QString& text)
{
    return S("'") + QString(text).replace(S("'"), S("''")) + S("'");
}

struct Parameter {
    int number;
    const char* italian;
    const char* german;
    // the condition on the figures by cell that makes the parameter positive; empty: not computed
    const char* positive;
};

const Parameter kParameters[] = {
    {1, "Valore negativo del risultato contabile di gestione superiore in termini di valore assoluto al 5 per cento rispetto alle entrate correnti",
     "Negatives Gebarungsergebnis, das dem Betrag nach 5 Prozent der laufenden Einnahmen übersteigt", "-B6 * 100 > B5 * 5"},
    {2, "Volume dei residui attivi di nuova formazione provenienti dalla gestione di competenza e relativi ai titoli I e III superiore al 42 per cento "
        "rispetto ai valori di accertamento delle entrate dei medesimi titoli I e III",
     "Neu gebildete Aktivrückstände der Titel I und III über 42 Prozent der Feststellungen derselben Titel", "B9 * 100 > B8 * 42"},
    {3, "Ammontare dei residui attivi provenienti dalla gestione dei residui attivi e di cui al titolo I e al titolo III superiore al 65 per cento "
        "rispetto ai valori di accertamento delle entrate dei medesimi titoli I e III",
     "Aktivrückstände früherer Jahre der Titel I und III über 65 Prozent der Feststellungen derselben Titel", "B10 * 100 > B8 * 65"},
    {4, "Volume dei residui passivi complessivi provenienti dal titolo I superiore al 40 per cento degli impegni della medesima spesa corrente",
     "Passivrückstände des Titels I insgesamt über 40 Prozent der Zweckbindungen der laufenden Ausgaben", "B13 * 100 > B12 * 40"},
};

bool Positive(const QString& condition, const QHash<QString, qint64>& cells)
{
    // "a * k > b * k2" with a and b cells, a possibly negated
    const QStringList sides = condition.split(S(" > "));
    const auto side = [&](const QString& s) {
        const QStringList f = s.split(S(" * "));
        QString cell = f.at(0).trimmed();
        const bool negated = cell.startsWith(QLatin1Char('-'));
        if (negated)
            cell.remove(0, 1);
        const qint64 v = cells.value(cell) * f.at(1).toLongLong();
        return negated ? -v : v;
    };
    return side(sides.at(0)) > side(sides.at(1));
}

// The numbers of the parameters that compare the figure of `cell` ("2, 3").
QString ParametersOf(const QString& cell)
{
    QStringList numbers;
    for (const Parameter& p : kParameters)
        for (QString term : S(p.positive).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (term.remove(QLatin1Char('-')) == cell) {
                numbers << QString::number(p.number);
                break;
            }
    return numbers.join(S(", "));
}

QString FiguresViewSql()
{
    QStringList parts;
    for (const Figure& f : Figures())
        parts << S("SELECT CAST('%1' AS VARCHAR(3)) AS COLONNA, y.ESER, CAST(%2 AS BIGINT) AS IMPGEST, "
                   "CAST(%3 AS VARCHAR(1023)) AS DESCOLONNA, "
                   "CAST(%4 AS VARCHAR(20)) AS PARAMETRI FROM (SELECT ESER FROM CFSTAMPACONSE UNION SELECT "
                   "ESER FROM CFSTAMPACONSS) y")
                     .arg(S(f.cell), f.amount, Quoted(ItalianGerman(f.italian, f.german)),
                         Quoted(ParametersOf(S(f.cell))));
    return parts.join(S(" UNION ALL "));
}

int ComputeParameters(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Indicare l'esercizio."));
    SqlRunner& sql = c.sql();
    if (!sql.exists(S("SELECT 1 FROM CFSTAMPACONSE WHERE ESER = ? UNION SELECT 1 FROM CFSTAMPACONSS WHERE ESER = ?"), {*year, *year}))
        return c.fail(S("Il consuntivo dell'esercizio %1 non è stato formato: eseguire prima la formazione.").arg(*year));
    QHash<QString, qint64> cells;
    QSqlQuery q = sql.query(S("SELECT COLONNA, IMPGEST FROM VWPRNPARDEFICC WHERE ESER = ?"), {*year});
    while (q.next())
        cells.insert(q.value(0).toString(), q.value(1).toLongLong());
    for (const Parameter& p : kParameters) {
        const QString value = Positive(S(p.positive), cells) ? S("S") : S("N");
        if (sql.exec(S("UPDATE CFPARDEFIC SET DESPARDEFIC = ?, DESPARDEFIC__1 = ? WHERE ESER = ? AND NUMPARDEFIC = ?"),
                     {S(p.italian), S(p.german), *year, p.number}) == 0)
            sql.exec(S("INSERT INTO CFPARDEFIC (ESER, NUMPARDEFIC, DESPARDEFIC, DESPARDEFIC__1, FLVALORE) VALUES (?, ?, ?, ?, ?)"),
                     {*year, p.number, S(p.italian), S(p.german), value});
    }
    return 1;
}

int CertificateLines(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Indicare l'esercizio."));
    SqlRunner& sql = c.sql();
    sql.exec(S("DELETE FROM CFXMLRIGHE WHERE CODSES = ? AND TIPO = 'PD'"), {c.sessionCode()});
    c.registerWorkTable(S("CFXMLRIGHE"));
    QSqlQuery q = sql.query(S("SELECT NUMPARDEFIC, FLVALORE FROM CFPARDEFIC WHERE ESER = ? ORDER BY NUMPARDEFIC"), {*year});
    // read whole before writing: the connection runs one statement at a time
    QStringList lines;
    while (q.next())
        lines << S("\t<Parametro><Numero>%1</Numero><Valore>%2</Valore></Parametro>")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toString() == S("S") ? S("SI") : S("NO"));
    for (int n = 0; n < lines.size(); ++n)
        sql.exec(S("INSERT INTO CFXMLRIGHE (CODSES, TIPO, NUMRIGA, RIGAXML) VALUES (?, 'PD', ?, ?)"), {c.sessionCode(), n + 1, lines.at(n)});
    c.setOutput(S("VISTA"), c.createSessionView(S("VWXMLPD"), S("SELECT NUMRIGA, RIGAXML FROM CFXMLRIGHE WHERE CODSES = :CODSESSIONE "
                                                                  "AND TIPO = 'PD' ORDER BY NUMRIGA")));
    return 1;
}

} // namespace

void DeclareDeficitParameters(Module& m)
{
    // FLVALORE is written by the parameters' form with a bound statement, the one direct write
    Columns(m.table(S("CFPARDEFIC")), S("*ESER:i *NUMPARDEFIC:i DESPARDEFIC:m4000 FLVALORE:t1"));
    m.view(S("VWPRNCFPARDEFIC"), S("SELECT p.ESER, p.NUMPARDEFIC, ") + MlAs(S("DESPARDEFIC"), S("p")) +
                                     S(", p.FLVALORE, CASE WHEN p.FLVALORE = 'S' THEN 'SI' ELSE 'NO' END AS VALORE FROM CFPARDEFIC p"));
    m.view(S("VWPRNPARDEFICC"), FiguresViewSql());
    // a mountain community's workbook reads the same amounts
    m.view(S("VWPRNPARDEFICCM"), S("SELECT * FROM VWPRNPARDEFICC"));
    RegisterFunction(S("PkStampeChiusura"), S("fnCFParDefic"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES"))}, ComputeParameters)
        .withoutLock(S("adds the year's parameters that are missing and renames the others; the office's values stay"));
    RegisterFunction(S("pkStampeXML"), S("fnVWXMLParDefic"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("VISTA"))},
                     CertificateLines)
        .withoutLock(S("the session's own certificate lines"));
}

} // namespace corvan::db
