// pkStampeXML: the body lines of the certificates of the economic statements, one element a line of
// the statement's print, in the statement's order. The lines are the session's work rows (CEXMLRIGHE)
// and the function names the session's view that reads them (column RIGAXML). Amounts are written as
// the certificates' schemas want them ("1234,56"); texts are escaped.

#include "database/economic/statements/StatementsInternal.h"

#include "database/engine/Entity.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::statements {

namespace {

// Turns the print rows of a statement that has already been formed into XML lines a session can
// read through a view. Each registered function selects the year's rows, has Line build one XML
// element per row and passes the list to Publish, which stores it and returns the view's name in
// VISTA. One Element list drives both the SELECT's columns and their reading by position, so the
// two cannot drift apart. A year that yields no lines fails with a message to form the statement
// first.
const QString kPackage = S("pkStampeXML");

// The amount flag picks the treatment: true formats through XmlAmount and writes zeros too, false
// trims and escapes the text and drops it when blank.
struct Element {
    const char* column;
    const char* tag;
    bool amount;
};

// One line: `<tag attributes>` and the elements of the row's non-null columns.
QString Line(const char* tag, const QString& attributes, const QSqlQuery& q, int first, const std::vector<Element>& elements)
{
    // The attributes go in unescaped and must bring their own leading space; the callers pass only
    // integers and fixed letters.
    QString line = S("\t<%1%2>").arg(S(tag), attributes);
    for (size_t i = 0; i < elements.size(); ++i) {
        // Columns before `first` belong to the attributes, so element i sits at first + i.
        const QVariant v = q.value(first + int(i));
        if (v.isNull() || (!elements[i].amount && v.toString().trimmed().isEmpty()))
            continue;
        // Both values are filled in by one arg call, so a text that itself contains %1 is not
        // expanded again.
        line += S("<%1>%2</%1>").arg(S(elements[i].tag), elements[i].amount ? XmlAmount(v) : XmlEscaped(v.toString().trimmed()));
    }
    return line + S("</%1>").arg(S(tag));
}

QString Columns(const std::vector<Element>& elements)
{
    QStringList out;
    for (const Element& e : elements)
        out << S(e.column);
    return out.join(S(", "));
}

// Writes the session's lines of `kind` and names the view over them.
int Publish(CallContext& c, const QString& kind, const QStringList& lines, const QString& missing)
{
    // Tested before the delete, so a failed call leaves the session's earlier lines of this kind
    // in place.
    if (lines.isEmpty())
        return c.fail(missing);
    // Only this kind is replaced: a repeated call does not double its lines, and the session's
    // other certificates stay readable.
    c.sql().exec(S("DELETE FROM CEXMLRIGHE WHERE CODSES = ? AND TIPO = ?"), {c.sessionCode(), kind});
    c.registerWorkTable(S("CEXMLRIGHE"));
    RowInserts rows(c.sql(), *FindTable(S("CEXMLRIGHE")));
    for (int i = 0; i < lines.size(); ++i)
        rows.add({{S("CODSES"), c.sessionCode()}, {S("TIPO"), kind}, {S("NUMRIGA"), i + 1}, {S("RIGAXML"), lines.at(i)}});
    rows.flush();
    // The kind is pasted into the view's name and SQL text rather than bound, so it must remain a
    // plain code: CE, CP, PE or PS.
    const QString view = c.createSessionView(S("VWXML") + kind,
                                             S("SELECT NUMRIGA, RIGAXML FROM CEXMLRIGHE WHERE CODSES = :CODSESSIONE AND TIPO = '%1' ORDER BY NUMRIGA").arg(kind));
    c.setOutput(S("VISTA"), view);
    return 1;
}

} // namespace

void RegisterCertificateViews()
{
    const Param year = In(S("ESER"), ParamType::Integer);
    RegisterFunction(kPackage, S("fnVWXMLContoEcon"), {year, SessionParam(S("CODSES")), Out(S("VISTA"))}, [](CallContext& c) {
        const qint64 y = RequireYear(c);
        const std::vector<Element> e{{"PARZIALE", "Parziale", true}, {"TOTALE", "Totale", true}, {"COMPLESSIVO", "Complessivo", true}};
        // Cost centre prints reuse the same line ids; the null centre keeps only the rows of the
        // whole body.
        QSqlQuery q = c.sql().query(S("SELECT IDCESTCONTOEC, %1 FROM CESTAMPACONTOEC WHERE ESER = ? AND CODCDC IS NULL ORDER BY IDCESTCONTOEC").arg(Columns(e)), {y});
        QStringList lines;
        // Headings carry none of the three amounts and are skipped. Positions 1 to 3 mirror the
        // element list, so a column added there must be tested here too.
        while (q.next())
            if (!q.value(1).isNull() || !q.value(2).isNull() || !q.value(3).isNull())
                lines << Line("Voce", S(" Codice=\"%1\"").arg(q.value(0).toInt()), q, 1, e);
        return Publish(c, S("CE"), lines, S("Il conto economico dell'esercizio %1 non ha righe di stampa: formarlo prima del certificato.").arg(y));
    });
    RegisterFunction(kPackage, S("fnVWXMLContoPatr"), {year, SessionParam(S("CODSES")), Out(S("VISTA"))}, [](CallContext& c) {
        const qint64 y = RequireYear(c);
        const std::vector<Element> e{{"IMPPAR", "ImportoParziale", true},          {"IMPCONSINI", "ConsistenzaIniziale", true},
                                     {"IMPVARFINAUM", "VariazioniFinanziarioPiu", true}, {"IMPVARFINDIM", "VariazioniFinanziarioMeno", true},
                                     {"IMPALTRVARAUM", "VariazioniAltreCausePiu", true}, {"IMPALTRVARDIM", "VariazioniAltreCauseMeno", true},
                                     {"IMPCONSFIN", "ConsistenzaFinale", true}};
        // Headings are stored without IMPCONSFIN, which every other row has, even at zero.
        QSqlQuery q = c.sql().query(S("SELECT IDCESTCONTPATR, %1 FROM CESTAMPACONTPATR WHERE ESER = ? AND IMPCONSFIN IS NOT NULL ORDER BY IDCESTCONTPATR")
                                        .arg(Columns(e)),
                                    {y});
        QStringList lines;
        while (q.next()) {
            const int line = q.value(0).toInt();
            // The section follows from the layout's line id: 769 gives A, 770 gives P. Renumbering
            // the layout would move this boundary.
            lines << Line("Voce", S(" Codice=\"%1\" Sezione=\"%2\"").arg(line).arg(line < 770 ? S("A") : S("P")), q, 1, e);
        }
        return Publish(c, S("CP"), lines, S("Il conto del patrimonio dell'esercizio %1 non ha righe di stampa: formarlo prima del certificato.").arg(y));
    });
    RegisterFunction(kPackage, S("fnVWXMLProspConc"), {year, In(S("APP")), SessionParam(S("CODSES")), Out(S("VISTA"))}, [](CallContext& c) {
        const qint64 y = RequireYear(c);
        // Normalised first, so " e " is accepted as E; the checked letter later becomes part of
        // the kind.
        const QString side = c.text(S("APP")).trimmed().toUpper();
        if (side != QLatin1String("E") && side != QLatin1String("S"))
            return c.fail(S("Appartenenza non valida: E per le entrate, S per le spese."));
        const std::vector<Element> e{{"IMPACCIMP", "AccertamentiImpegni", true}, {"IMPRISCONTIINI", "RiscontiIniziali", true},
                                     {"IMPRISCONTIFIN", "RiscontiFinali", true},  {"IMPRATEIINI", "RateiIniziali", true},
                                     {"IMPRATEIFIN", "RateiFinali", true},        {"IMPRETTIFICHE", "Rettifiche", true},
                                     {"RIFCE", "RiferimentoCE", false},           {"IMPCESOMMA", "ContoEconomico", true},
                                     {"RIFCPATTIVO", "RiferimentoAttivo", false}, {"IMPCPATTIVO", "Attivo", true},
                                     {"RIFCPPASSIVO", "RiferimentoPassivo", false}, {"IMPCPPASSIVO", "Passivo", true}};
        // A row without IMPACCIMP is left out even if its other columns are filled.
        QSqlQuery q = c.sql().query(S("SELECT NUMRIGA, %1 FROM CFSTAMPAPROSPCONCIL WHERE ESER = ? AND APP = ? AND IMPACCIMP IS NOT NULL ORDER BY NUMRIGA")
                                        .arg(Columns(e)),
                                    {y, side});
        QStringList lines;
        while (q.next())
            lines << Line("Riga", S(" Numero=\"%1\"").arg(q.value(0).toInt()), q, 1, e);
        // The side makes the kind PE or PS, so publishing the expenditure lines leaves the
        // session's revenue lines untouched.
        return Publish(c, S("P") + side, lines,
                       S("Il prospetto di conciliazione dell'esercizio %1 non ha righe: formarlo prima del certificato.").arg(y));
    });
}

} // namespace corvan::db::statements
