// pkStampeXML of the final account: the content lines (RIGAXML) of the certificates of the account of
// the budget, read from the formed statement rows (CFSTAMPACONSE, CFSTAMPACONSS). Each call writes the
// session's lines of one kind and names the session's view over them:
// - "N": the detail of a revenue category (one line per resource) or of an expenditure service (one
//   line per intervention);
// - "S": the total of the level the codes name, always one line (zeros where nothing was formed);
// - "SA" / "SD": the line after the grand total, the surplus of the year's management (assessed less
//   committed) on the revenue side, its deficit on the expenditure side.
// An empty code is a level that the call does not have: it does not restrict. Amounts as the schemas
// want them ("1234,56").

#include "database/final_accounts/FinalAccountsInternal.h"

#include "values/Amount.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = S("pkStampeXML");

struct Element {
    const char* column; // a column of the statement table, or an SQL constant
    const char* tag;
};

// What a side's lines read and how they are named.
struct CertificateSide {
    QString table, kind; // kind: the session's lines and view
    QStringList levels;  // the code columns the arguments name, outermost first
    QString detail;      // the code of a detail line
    const char* detailTag;
    std::vector<Element> elements;
    QString condition; // further rows' condition (the special statements)
};

const std::vector<Element>& RevenueElements()
{
    static const std::vector<Element> e{
        {"IMPRESBIL", "ResiduiIniziali"},          {"IMPCOMPBIL", "PrevisioniDefinitive"},  {"IMPTOTBIL", "TotalePrevisioni"},
        {"IMPRESRISC", "RiscossioniRS"},           {"IMPCOMPRISC", "RiscossioniCP"},        {"IMPTOTRISC", "RiscossioniT"},
        {"IMPRESRIP", "ResiduiDaRiportareRS"},     {"IMPCOMPRIP", "ResiduiDaRiportareCP"},  {"IMPTOTRIP", "ResiduiDaRiportareT"},
        {"IMPRESACC", "AccertamentiRS"},           {"IMPCOMPACC", "AccertamentiCP"},        {"IMPTOTACC", "AccertamentiT"},
        {"IMPMAGGMINRESSEGN", "MaggioriMinoriRS"}, {"IMPMAGGMINCOMPSEGN", "MaggioriMinoriCP"}};
    return e;
}

// The same fourteen elements as the zero-totals certificate of the special statements.
const std::vector<Element>& ExpenditureElements()
{
    static const std::vector<Element> e{
        {"IMPRESBIL", "ResiduiConservati"},        {"IMPCOMPBIL", "StanziamentiDefinitivi"}, {"IMPRESIMP", "GestioneResidui"},
        {"IMPCOMPIMP", "GestioneCompetenzaTotale"}, {"IMPCOMPRIP", "GestioneCompetenzaDiCui"}, {"IMPRESMAND", "PagamentiRS"},
        {"IMPCOMPMAND", "PagamentiCP"},            {"IMPTOTMAND", "PagamentiT"},             {"IMPRESRIP", "ResiduiDaRiportareRS"},
        {"IMPCOMPRIP", "ResiduiDaRiportareCP"},    {"IMPTOTRIP", "ResiduiDaRiportareT"},     {"IMPMINRES", "ResiduiInsussistenti"},
        {"0", "ResiduiPrescritti"},                {"IMPMINCOMP", "EconomieDiCompetenza"}};
    return e;
}

QString Sums(const std::vector<Element>& elements)
{
    QStringList out;
    for (const Element& e : elements)
        out << S("COALESCE(SUM(%1), 0)").arg(S(e.column));
    return out.join(S(", "));
}

QString Amounts(const QSqlQuery& q, int first, const std::vector<Element>& elements)
{
    QString out;
    for (size_t i = 0; i < elements.size(); ++i)
        out += S("<%1>%2</%1>").arg(S(elements[i].tag), Amount::fromCents(q.value(first + int(i)).toLongLong()).toWireText());
    return out;
}

// A code as the element names show it: the decimal number ("01" is 1).
QString Decimal(const QString& code)
{
    bool ok = false;
    const qint64 n = code.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : code.trimmed().toHtmlEscaped();
}

// Writes the session's lines of the side and names the view over them (made once per session).
int Publish(CallContext& c, const CertificateSide& side, const QStringList& lines)
{
    SqlRunner& sql = c.sql();
    sql.exec(S("DELETE FROM CFXMLRIGHE WHERE CODSES = ? AND TIPO = ?"), {c.sessionCode(), side.kind});
    c.registerWorkTable(S("CFXMLRIGHE"));
    RowInserts rows(sql, *FindTable(S("CFXMLRIGHE")));
    for (int i = 0; i < lines.size(); ++i)
        rows.add({{S("CODSES"), c.sessionCode()}, {S("TIPO"), side.kind}, {S("NUMRIGA"), i + 1}, {S("RIGAXML"), lines.at(i)}});
    rows.flush();
    const QString base = S("VWXML") + side.kind;
    const QString name = S("%1_%2").arg(base).arg(c.sessionCode());
    c.setOutput(S("VISTA"), sql.viewExists(name)
                                ? name
                                : c.createSessionView(base, S("SELECT NUMRIGA, RIGAXML FROM CFXMLRIGHE WHERE CODSES = :CODSESSIONE AND TIPO = '%1' ORDER BY NUMRIGA")
                                                                .arg(side.kind)));
    return 1;
}

int Lines(CallContext& c, const CertificateSide& side, const QString& surplusKind)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Indicare l'esercizio del certificato."));
    const QString kind = c.text(S("TIPO")).trimmed().toUpper();
    SqlRunner& sql = c.sql();
    QString where = S("ESER = ?");
    QVariantList values{*year};
    if (!side.condition.isEmpty())
        where += S(" AND ") + side.condition;
    QStringList codes;
    for (const QString& level : side.levels) {
        const QString code = c.text(level).trimmed();
        codes << code;
        if (!code.isEmpty()) {
            where += S(" AND %1 = ?").arg(level);
            values << code;
        }
    }
    QStringList lines;
    if (kind == QLatin1String("N")) {
        QSqlQuery q = sql.query(S("SELECT %1, %2 FROM %3 WHERE %4 GROUP BY %1 ORDER BY LENGTH(%1), %1")
                                    .arg(side.detail, Sums(side.elements), side.table, where),
                                values);
        while (q.next())
            lines << S("\t\t\t\t\t<%1 Codice=\"%2\">%3</%1>").arg(S(side.detailTag), Decimal(q.value(0).toString()), Amounts(q, 1, side.elements));
    } else if (kind == QLatin1String("S")) {
        QSqlQuery q = sql.query(S("SELECT %1 FROM %2 WHERE %3").arg(Sums(side.elements), side.table, where), values);
        q.next();
        int depth = 2;
        for (const QString& code : codes)
            depth += code.isEmpty() ? 0 : 1;
        lines << QString(depth, QLatin1Char('\t')) + S("<Totale>%1</Totale>").arg(Amounts(q, 0, side.elements));
    } else if (!surplusKind.isEmpty() && kind == surplusKind) {
        const bool surplus = kind == QLatin1String("SA");
        const qint64 shown = sql.scalar(S("SELECT IMPGESTIONE FROM VWPRNRIEPGENAVDIS WHERE ESER = ? AND FLAVDISAV = ?"),
                                        {*year, surplus ? S("A") : S("D")})
                                 .toLongLong();
        lines << S("\t<%1>%2</%1>").arg(surplus ? S("AvanzoGestione") : S("DisavanzoGestione"), Amount::fromCents(shown).toWireText());
    } else {
        return c.fail(S("Tipo di riga non valido: %1.").arg(kind));
    }
    return Publish(c, side, lines);
}

CertificateSide Expenditure(const QString& kind, const QString& condition)
{
    return {S("CFSTAMPACONSS"), kind, {S("CODTIT"), S("CODFNZ"), S("CODSER")}, S("CODINT"), "Intervento", ExpenditureElements(), condition};
}

} // namespace

void DeclareCertificateViews(Module& m)
{
    // the session's content lines of the last call of each kind
    Columns(m.table(S("CFXMLRIGHE")), S("TIPO:t2 NUMRIGA:i RIGAXML:t4000")).lockStamp(S("CODSES")).index({S("CODSES"), S("TIPO"), S("NUMRIGA")});
    // the expenditure chart the certificate walks: every service of every function, and a title
    // without services (the services for third parties) once on its own
    m.view(S("CFXMLS"), S("SELECT CODTIT, CODCAT AS CODFNZ, CODSER FROM CFSERVIZI WHERE APP = 'S' "
                          "UNION SELECT t.CODTIT, NULL AS CODFNZ, NULL AS CODSER FROM CFTITOLI t WHERE t.APP = 'S' "
                          "AND NOT EXISTS (SELECT 1 FROM CFSERVIZI s WHERE s.APP = 'S' AND s.CODTIT = t.CODTIT)"));

    const Param year = In(S("ESER"), ParamType::Integer), row = In(S("TIPO"));
    RegisterFunction(kPackage, S("fnVWXMLConsEntrata"),
                     {year, In(S("CODTIT")), In(S("CODCAT")), row, SessionParam(S("CODSES")), Out(S("VISTA"))}, [](CallContext& c) {
                         static const CertificateSide side{S("CFSTAMPACONSE"), S("FE"), {S("CODTIT"), S("CODCAT")}, S("CODRIS"), "Risorsa",
                                                           RevenueElements(), QString()};
                         return Lines(c, side, S("SA"));
                     })
        .withoutLock(S("reads the formed rows; writes only the session's own lines"));
    RegisterFunction(kPackage, S("fnVWXMLConsSpesa"),
                     {year, In(S("CODTIT")), In(S("CODFNZ")), In(S("CODSER")), row, SessionParam(S("CODSES")), Out(S("VISTA"))},
                     [](CallContext& c) { return Lines(c, Expenditure(S("FS"), QString()), S("SD")); })
        .withoutLock(S("reads the formed rows; writes only the session's own lines"));
    RegisterFunction(kPackage, S("fnVWXMLFunDelFondiCom"),
                     {year, In(S("CODTIT")), In(S("CODFNZ")), In(S("CODSER")), row, In(S("SELETTORE")), SessionParam(S("CODSES")),
                      Out(S("VISTA"))},
                     [](CallContext& c) {
                         const QString selector = c.text(S("SELETTORE")).trimmed().toUpper();
                         if (selector != QLatin1String("D") && selector != QLatin1String("C"))
                             return c.fail(S("Selettore non valido: D per le funzioni delegate, C per i fondi comunitari."));
                         const bool delegated = selector == QLatin1String("D");
                         return Lines(c, Expenditure(delegated ? S("FD") : S("FC"), delegated ? S("FLDELREG = 'S'") : S("FLFONDICOM = 'S'")),
                                      QString());
                     })
        .withoutLock(S("reads the formed rows; writes only the session's own lines"));
}

} // namespace corvan::db
