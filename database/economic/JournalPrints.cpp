// pkGestStampeEcon: the journal's prints. fnVWPRNGiornPrimaNota builds for the session the view of the
// journal lines of a range of years, registration numbers and dates (the journal, the manual entries,
// the accruals and deferrals read it); fnVWPRNCEBrogliaccio the provisional journal, narrowed also by
// the kinds of source movement and by ranges of chapter, budget unit and debit and credit accounts.
// One row per line: the entry, its source movement, its chapter and the line's ledger, account and
// amounts. The journal's tables are read when the call runs.

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <QRegularExpression>

namespace corvan::db {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkGestStampeEcon");

// The view's text takes the criteria as literals (a session view keeps no parameters): numbers and
// dates as the call converted them, codes only of letters, digits and dots.
QString Code(CallContext& c, const char* name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9.]*$"));
    const QString v = c.text(U(name)).trimmed().toUpper();
    if (!plain.match(v).hasMatch())
        c.refuse(U("Codice non valido: %1").arg(v));
    return v;
}

// "column >= first AND column <= last", each side only when given.
QString Between(const QString& column, const QString& first, const QString& last, bool quoted)
{
    const auto lit = [quoted](const QString& v) { return quoted ? U("'") + v + U("'") : v; };
    QStringList parts;
    if (!first.isEmpty())
        parts << column + U(" >= ") + lit(first);
    if (!last.isEmpty())
        parts << column + U(" <= ") + lit(last);
    return parts.isEmpty() ? U("1 = 1") : parts.join(U(" AND "));
}

QString Number(CallContext& c, const char* name)
{
    const std::optional<qint64> v = c.integer(U(name));
    return v ? QString::number(*v) : QString();
}

QString Iso(CallContext& c, const char* name)
{
    const std::optional<QDate> d = c.date(U(name));
    return d ? d->toString(Qt::ISODate) : QString();
}

// The rows of the journal within years, numbers and dates, with `more` conditions.
QString JournalSql(CallContext& c, const QString& more)
{
    const QString where = Between(U("p.ESER"), Number(c, "ESERINI"), Number(c, "ESERFIN"), false) + U(" AND ") +
                          Between(U("p.NUMREG"), Number(c, "NUMINI"), Number(c, "NUMFIN"), false) + U(" AND ") +
                          Between(U("p.DATAREG"), Iso(c, "DTAINI"), Iso(c, "DTAFIN"), true) + more;
    // the source movement's year and number, from its reference ("year/number"; invoices "dd/mm/yyyy/number")
    const QString invoice = U("m.IDFASEBILFIN IN (4, 9)");
    return U("SELECT p.IDPRIMANOTA, p.ESER, p.NUMREG, SUBSTR(p.DATAREG, 9, 2) || '/' || SUBSTR(p.DATAREG, 6, 2) || '/' || "
             "SUBSTR(p.DATAREG, 1, 4) AS DATAREG, p.DATAREG AS DATAREGISO, p.IDFASEBILFIN, p.IDCAPITOLO, p.FLTIPOREG, r.NUMELEM, "
             "CASE WHEN %1 THEN SUBSTR(m.ESERNUM, 7, 4) ELSE SUBSTR(m.ESERNUM, 1, 4) END AS ESERMOVIMENTO, "
             "CASE WHEN %1 THEN SUBSTR(m.ESERNUM, 12) ELSE SUBSTR(m.ESERNUM, 6) END AS NUMERO, ")
               .arg(invoice) +
           MlAs(U("DESFASEBILFIN"), U("f")) + U(", k.UEB, k.CAP, k.ART, ") + MlAs(U("DESANAGRCAP"), U("g")) +
           U(", COALESCE(r.MASTRODARE, '') || COALESCE(r.MASTROAVERE, '') AS MASTRO, "
             "COALESCE(r.CONTODARE, '') || COALESCE(r.CONTOAVERE, '') AS CONTO, ") +
           MlAs(U("DESCONTO"), U("c")) +
           U(", COALESCE(r.IMPORTODARE, 0) AS IMPORTODARE, COALESCE(r.IMPORTOAVERE, 0) AS IMPORTOAVERE, m.TIPO AS DESTIPOREG, m.SBILANCIATA "
             "FROM CEPRIMANOTA p JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = p.IDPRIMANOTA "
             "JOIN VWFRMCEPRIMANOTAMOV m ON m.IDPRIMANOTA = p.IDPRIMANOTA "
             "LEFT JOIN CEFASIBILFIN f ON f.IDFASEBILFIN = p.IDFASEBILFIN "
             "LEFT JOIN CFCAPITOLIPEG k ON k.IDCAPITOLO = p.IDCAPITOLO "
             "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = k.APP AND g.CAP = k.CAP AND g.ART = k.ART "
             "LEFT JOIN CFCONTICONTABECONOMICA c ON c.MASTRO = COALESCE(r.MASTRODARE, r.MASTROAVERE) "
             "AND c.CONTO = COALESCE(r.CONTODARE, r.CONTOAVERE) WHERE ") +
           where;
}

std::vector<Param> RangeParams()
{
    return {In(U("ESERINI"), ParamType::Integer), In(U("ESERFIN"), ParamType::Integer), In(U("NUMINI"), ParamType::Integer),
            In(U("NUMFIN"), ParamType::Integer),  In(U("DTAINI"), ParamType::Date),     In(U("DTAFIN"), ParamType::Date)};
}

} // namespace

void RegisterJournalPrints()
{
    std::vector<Param> journal = RangeParams();
    journal.push_back(SessionParam(U("CODSES")));
    journal.push_back(Out(U("VISTA")));
    RegisterFunction(kPackage, U("fnVWPRNGiornPrimaNota"), journal, [](CallContext& c) {
        c.setOutput(U("VISTA"), c.createSessionView(U("VWPRNGIORNPRIMANOTA"), JournalSql(c, QString())));
        return 1;
    });

    std::vector<Param> draft = {In(U("ESERINI"), ParamType::Integer), In(U("ESERFIN"), ParamType::Integer), In(U("NUMINI"), ParamType::Integer),
                                In(U("NUMFIN"), ParamType::Integer),  In(U("DTAINI"), ParamType::Date),     In(U("DTAFIN"), ParamType::Date),
                                In(U("CAPINI"), ParamType::Integer),  In(U("CAPFIN"), ParamType::Integer),  In(U("ARTINI"), ParamType::Integer),
                                In(U("ARTFIN"), ParamType::Integer),  In(U("UEBINI")),                      In(U("UEBFIN")),
                                In(U("MASDAREINI")),                  In(U("MASDAREFIN")),                  In(U("MASAVEREINI")),
                                In(U("MASAVEREFIN")),                 In(U("CONDAREINI")),                  In(U("CONDAREFIN")),
                                In(U("CONAVEREINI")),                 In(U("CONAVEREFIN"))};
    // the kinds of source movement, in the order of the arguments, with their phases
    static const struct { const char* name; const char* phases; } kinds[] = {
        {"FLACC", "1, 2"}, {"FLREV", "3, 5"}, {"FLIMP", "6, 7"}, {"FLMAND", "8, 10"}, {"FLFATEM", "4"},
        {"FLFATRIC", "9"}, {"FLRETT", "11"},  {"FLCHIUS", "12"}, {"FLAPERT", "13"}};
    for (const auto& k : kinds)
        draft.push_back(In(U(k.name)));
    draft.push_back(SessionParam(U("CODSES")));
    draft.push_back(Out(U("VISTA")));
    RegisterFunction(kPackage, U("fnVWPRNCEBrogliaccio"), draft, [](CallContext& c) {
        QStringList phases;
        for (const auto& k : kinds)
            if (c.text(U(k.name)).trimmed().toUpper() == QLatin1String("S"))
                phases << U(k.phases);
        if (phases.isEmpty())
            return c.fail(U("Indicare almeno un tipo di movimento."));
        // a line of the debit side within the debit ranges, one of the credit side within the credit ones
        const QString debit = U("(r.MASTRODARE IS NOT NULL AND ") + Between(U("r.MASTRODARE"), Code(c, "MASDAREINI"), Code(c, "MASDAREFIN"), true) +
                              U(" AND ") + Between(U("r.CONTODARE"), Code(c, "CONDAREINI"), Code(c, "CONDAREFIN"), true) + U(")");
        const QString credit = U("(r.MASTROAVERE IS NOT NULL AND ") +
                               Between(U("r.MASTROAVERE"), Code(c, "MASAVEREINI"), Code(c, "MASAVEREFIN"), true) + U(" AND ") +
                               Between(U("r.CONTOAVERE"), Code(c, "CONAVEREINI"), Code(c, "CONAVEREFIN"), true) + U(")");
        // entries without a chapter (manual, closing, opening) are not held to the chapters' ranges
        const QString chapter = U("(p.IDCAPITOLO IS NULL OR (") + Between(U("k.CAP"), Number(c, "CAPINI"), Number(c, "CAPFIN"), false) +
                                U(" AND ") + Between(U("k.ART"), Number(c, "ARTINI"), Number(c, "ARTFIN"), false) + U(" AND ") +
                                Between(U("k.UEB"), Code(c, "UEBINI"), Code(c, "UEBFIN"), true) + U("))");
        const QString more = U(" AND p.IDFASEBILFIN IN (%1) AND (%2 OR %3) AND %4").arg(phases.join(U(", ")), debit, credit, chapter);
        c.setOutput(U("VISTA"), c.createSessionView(U("VWPRNCEBROGLIACCIO"), JournalSql(c, more)));
        return 1;
    });
}

} // namespace corvan::db
