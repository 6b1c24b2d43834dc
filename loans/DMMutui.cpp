/*
 * Builds the set of queries behind the loan data: lenders, creditors, loans, instalment plan and
 * the quota rows of an instalment. The constructor creates them all on one session and links three
 * in a chain, from loan to instalments to quota rows, by handing each data source to the next
 * query. The latest object built is also reachable through instance(). Texts held in several
 * columns are joined into one by Ml before they reach the queries.
 */
#include "loans/DMMutui.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expenditure/data/MovementQueries.h"

namespace corvan::loans {

namespace {

// Points to the object without owning it; null until one is built.
TDMMutui* g_instance = nullptr;

QString S(const char* s) { return QString::fromUtf8(s); }

// Holds the column list and the FROM clause too, so a user puts SELECT before it and may add only
// what follows FROM, such as ORDER BY.
const QString kLoanColumns = S("a.POSIZIONE AS ID, a.POSIZIONE, a.IDENTEMUTUANTE, a.DTACONCESSIONE, ") + Ml("DESTIPOOPERA", "a") +
    S(", a.IMPCAPITALENOM, a.DTAINIZIO, a.NUMDURATA, a.PERCSAGGIO, a.FLIMPORT, a.CODSES, a.TMSLOCK FROM MUANAGRMUTUI a");

} // namespace

// For column X it joins X, X__1, X__2 and X__3, with the separator read from VWSELSEPARAT between
// them, under the name X again. COALESCE turns a missing text into an empty one: a NULL would make
// the whole joined text NULL, and the empty part keeps the later ones in their position.
QString Ml(const char* column, const char* alias)
{
    const QString c = S(column), a = S(alias);
    QStringList parts;
    for (const QString& v : {c, c + S("__1"), c + S("__2"), c + S("__3")})
        parts << S("COALESCE(%1.%2, '')").arg(a, v);
    return parts.join(S(" || (SELECT SEPARAT FROM VWSELSEPARAT) || ")) + S(" AS ") + c;
}

TDMMutui* TDMMutui::instance() { return g_instance; }

TDMMutui::TDMMutui(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(S("DMMutui"));
    // A second object takes over the pointer from the first.
    g_instance = this;
    using expenditure::AddMovementQuery;
    MUENTIMUTUANTI = AddMovementQuery(this, session, S("MUENTIMUTUANTI"),
                                      S("SELECT e.IDENTEMUTUANTE AS ID, e.IDENTEMUTUANTE, ") + Ml("DESENTEMUTUANTE", "e") +
                                          S(", e.IDCREDDEB, e.CODSES, e.TMSLOCK FROM MUENTIMUTUANTI e ORDER BY e.IDENTEMUTUANTE"),
                                      &DSMUENTIMUTUANTI, {S("DESENTEMUTUANTE")});
    // The company name and the surname are joined without a blank, which reads well when one of
    // them is empty; surname Rossi and name Mario give "Rossi Mario". A row with no FLCREDDEB
    // counts as 'C' and is listed, while one with no INDATTIVO is left out.
    CFCredDeb = AddMovementQuery(this, session, S("CFCredDeb"),
                                 S("SELECT c.IDCREDDEB AS ID, c.IDCREDDEB, COALESCE(c.RAGSOC, '') || COALESCE(c.COGNOME, '') || ' ' || COALESCE(c.NOME, '') "
                                   "AS DENOMINAZIONE FROM CFANAGRCREDDEB c WHERE COALESCE(c.FLCREDDEB, 'C') <> 'D' AND c.INDATTIVO = 'S' ORDER BY c.IDCREDDEB"),
                                 &DSCredDeb, {}, nullptr, S("ID"), S("DSCredDeb"));
    MUANAGRMUTUI = AddMovementQuery(this, session, S("MUANAGRMUTUI"), S("SELECT ") + kLoanColumns + S(" ORDER BY a.POSIZIONE"), &DSMUANAGRMUTUI,
                                    {S("DESTIPOOPERA")});
    // The same columns as MUANAGRMUTUI under a data source of its own, with no order asked for.
    MUAnagrMutuiAll = AddMovementQuery(this, session, S("MUAnagrMutuiAll"), S("SELECT ") + kLoanColumns, &DSAnagrMutuiAll, {S("DESTIPOOPERA")},
                                       nullptr, S("ID"), S("DSAnagrMutuiAll"));
    // Must come after MUANAGRMUTUI, whose data source is passed here as it stands at this moment;
    // :POSIZIONE bears the name of a column of that query. The ID joins loan and instalment, for
    // example "A7/3", and two columns appear a second time under longer names.
    MUPIANIAMMORT = AddMovementQuery(this, session, S("MUPIANIAMMORT"),
                                     S("SELECT p.POSIZIONE || '/' || CAST(p.NUMRATA AS VARCHAR(10)) AS ID, p.POSIZIONE, p.NUMRATA, p.NUMRATA AS NUMERORATA, "
                                       "p.DTASCADRATA, p.DTASCADRATA AS DATASCADRATA, p.IMPDEBITORES, p.IMPQUOTACAPIT, p.IMPQUOTAINTER, p.IDCAPQUOTACAPIT, "
                                       "p.IDIMPQUOTACAPIT, p.IDMANDQUOTACAPIT, p.CODCDCQUOTACAPIT, p.IDDESTUSOQUCAPIT, p.CODSES, p.TMSLOCK "
                                       "FROM MUPIANIAMMORT p WHERE p.POSIZIONE = :POSIZIONE ORDER BY p.NUMRATA"),
                                     &DSMUPIANIAMMORT, {}, DSMUANAGRMUTUI);
    // the quota rows with their chapter, commitment and order as the grid shows them
    MUMANDMUTUI = AddMovementQuery(this, session, S("MUMANDMUTUI"),
                                   S("SELECT x.*, c.ESER AS ESERCAP, c.UEB, c.CAP, c.ART, c.DESANAGRCAP, c.NUMCDR, c.CODRESP, i.NUMIMP, i.DTAIMP, "
                                     "o.NUMMAND, o.DTAMAND FROM ("
                                     "SELECT 'C' || p.POSIZIONE AS ID, 'Capitale' AS TIPO, CAST(NULL AS INTEGER) AS IDMANDMUTUO, p.POSIZIONE, p.NUMRATA, "
                                     "p.IDCAPQUOTACAPIT, CAST(NULL AS INTEGER) AS IDCAPQUOTAINTER, p.IDIMPQUOTACAPIT, CAST(NULL AS INTEGER) AS IDIMPQUOTAINTER, "
                                     "p.IDMANDQUOTACAPIT, CAST(NULL AS INTEGER) AS IDMANDQUOTAINTER, p.CODCDCQUOTACAPIT, CAST(NULL AS VARCHAR(9)) AS CODCDCQUOTAINTER, "
                                     "p.IDDESTUSOQUCAPIT, CAST(NULL AS INTEGER) AS IDDESTUSOQUINTER, CAST(NULL AS BIGINT) AS IMPCAPQUOTAINTER "
                                     "FROM MUPIANIAMMORT p WHERE p.POSIZIONE = :POSIZIONE AND p.NUMRATA = :NUMRATA AND p.IDCAPQUOTACAPIT IS NOT NULL UNION ALL "
                                     "SELECT 'I' || CAST(m.IDMANDMUTUO AS VARCHAR(20)), 'Interesse', m.IDMANDMUTUO, m.POSIZIONE, m.NUMRATA, NULL, m.IDCAPQUOTAINTER, "
                                     "NULL, m.IDIMPQUOTAINTER, NULL, m.IDMANDQUOTAINTER, NULL, m.CODCDCQUOTAINTER, NULL, m.IDDESTUSOQUINTER, m.IMPCAPQUOTAINTER "
                                     "FROM MUMANDMUTUI m WHERE m.POSIZIONE = :POSIZIONE AND m.NUMRATA = :NUMRATA AND m.IDCAPQUOTAINTER IS NOT NULL"
                                     ") x LEFT JOIN VWFRMCAPPEGDES c ON c.IDCAPITOLO = COALESCE(x.IDCAPQUOTACAPIT, x.IDCAPQUOTAINTER) "
                                     "LEFT JOIN CFIMPEGNI i ON i.IDIMP = COALESCE(x.IDIMPQUOTACAPIT, x.IDIMPQUOTAINTER) "
                                     "LEFT JOIN CFMANDATI o ON o.IDMAND = COALESCE(x.IDMANDQUOTACAPIT, x.IDMANDQUOTAINTER) ORDER BY x.ID"),
                                   &DSMUMANDMUTUI, {S("DESANAGRCAP")}, DSMUPIANIAMMORT);
    // SQLite gives untyped values: the amounts and dates as the edits and grids show them
    for (TCVOraQuery* q : {MUENTIMUTUANTI, MUANAGRMUTUI, MUAnagrMutuiAll, MUPIANIAMMORT, MUMANDMUTUI}) {
        // One list serves the five queries, so a query also gets names it does not select. A new
        // amount column has to be added here, and a new date column to the list below.
        for (const char* a : {"IMPCAPITALENOM", "IMPDEBITORES", "IMPQUOTACAPIT", "IMPQUOTAINTER", "IMPCAPQUOTAINTER"})
            q->setColumnType(S(a), FieldType::Amount);
        for (const char* d : {"DTACONCESSIONE", "DTAINIZIO", "DTASCADRATA", "DATASCADRATA", "DTAIMP", "DTAMAND"})
            q->setColumnType(S(d), FieldType::Date);
    }
}

TDMMutui::~TDMMutui()
{
    // Only the current holder clears the pointer, so destroying an older object leaves a newer one
    // reachable.
    if (g_instance == this)
        g_instance = nullptr;
}

} // namespace corvan::loans
