/*
 * Builds the queries behind the treasurer receipts of revenue management and keeps a pointer to
 * the newest module for other code to reach. The chosen year drives the list of receipts, and the
 * current receipt in turn drives its lines, its collection orders and its debtor's invoices. The
 * lines share one table and are told apart by which of the chapter, assessment, detail and invoice
 * ids are filled. Data sets without a master stand beside these for lookups and prints, some
 * waiting for a parameter from the caller. Master sources must exist before the queries that
 * depend on them, so the order of construction matters.
 */
#include "revenue/data/DMQuietanze.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expenditure/data/MovementQueries.h"
#include "revenue/data/RevenueQueries.h"

namespace corvan::revenue {

namespace {

// Non-owning pointer to the module built last: the constructor overwrites it without a check, and
// the destructor resets it.
TDMQuietanze* g_receipts = nullptr;
QString L(const char* s) { return QString::fromUtf8(s); }

// The management code descriptions of the revenue items, by code, title, category and item.
const char* kManagementCodes =
    "(SELECT g.CODGEST, v.CODTIT, v.CODCAT, v.CODVOCE, g.DESGEST FROM CFCODGESTE g "
    "JOIN CFVOCIECENTRATE v ON v.CODVOCEESTESO = g.CODVOCEESTESO)";

// A debtor's name: the company name, else surname and name.
QString DebtorName(const QString& alias)
{
    // One arg() call is enough because it replaces every %1. The inner TRIM makes a company name
    // of blanks count as missing, and the outer one drops the joining space when surname or name
    // is null: surname "Rossi" with no name gives "Rossi".
    return L("TRIM(COALESCE(NULLIF(TRIM(%1.RAGSOC), ''), COALESCE(%1.COGNOME, '') || ' ' || COALESCE(%1.NOME, '')))").arg(alias);
}

} // namespace

// Null before a module is built and after the current one is destroyed, so callers have to test
// it.
TDMQuietanze* TDMQuietanze::instance() { return g_receipts; }

// Kind 0 gives the details already on the receipt's lines. Any other kind gives the details of a
// debtor that are not on this receipt: 1 takes them even with nothing left, other values just
// those with something left. The added columns keep the same names and order in every kind, so a
// reader of one text can read the others. Kind 0 needs :IDRILEVREGOL, the others :IDCREDDEB too.
QString TDMQuietanze::DetailSql(int kind)
{
    // what the lines of every receipt not yet in a collection order take of the detail
    const QString pending = L("(SELECT COALESCE(SUM(z.IMPORTO), 0) FROM CTACCPEGRILREGOL021 z WHERE z.IDACC = d.IDACC "
                              "AND z.NUMDETTACC = d.NUMDETTACC AND z.IDREV IS NULL)");
    // Relies on the aliases d for the detail and v for its assessment, which both selections below
    // must keep. The text ends in a comma, so a column has to follow it.
    const QString common = L("d.*, v.IDCAPITOLO AS IDCAPITOLOACC, v.IMPDEST AS IMPDESTACC, v.DISPIMPDEST AS DISPDESTACC, ");
    // each text a selection of its own, so that the page's search names its columns plainly
    if (kind == 0)
        return L("SELECT * FROM (SELECT ") + common + L("d.DISPREV - ") + pending +
               L(" AS DISPREVFIN, x.CODGEST, (SELECT MIN(g.DESGEST) FROM CFCODGESTE g WHERE g.CODGEST = x.CODGEST) AS DESGEST, x.IDRILEVREGOL, x.NUMDETTREGOL, COALESCE(x.IMPDEST, 0) AS IMPDESTREV, x.IDDEST, "
                 "x.IMPORTO, x.IDREV FROM CTACCPEGRILREGOL021 x JOIN VWFRMCFDETTACC d ON d.IDACC = x.IDACC AND d.NUMDETTACC = x.NUMDETTACC "
                 "JOIN VWFRMCFACC v ON v.IDACC = x.IDACC WHERE x.IDRILEVREGOL = :IDRILEVREGOL) s");
    // DISPREVFIN is DISPREV less the pending lines: 100 with pending lines of 30 and 20 gives 50.
    // A DISPREV of 0 stays 0 here, where kind 0 would show a negative figure if lines were
    // pending. The typed nulls stand in for the line's columns, as no line of this receipt exists
    // yet for these details.
    const QString unlinked =
        L("SELECT ") + common + L("CASE WHEN d.DISPREV = 0 THEN 0 ELSE d.DISPREV - ") + pending +
        L(" END AS DISPREVFIN, v.CODGESTACC AS CODGEST, v.DESGESTACC AS DESGEST, CAST(NULL AS INTEGER) AS IDRILEVREGOL, "
          "CAST(NULL AS INTEGER) AS NUMDETTREGOL, 0 AS IMPDESTREV, CAST(NULL AS INTEGER) AS IDDEST, CAST(NULL AS BIGINT) AS IMPORTO, "
          "CAST(NULL AS INTEGER) AS IDREV FROM VWFRMCFDETTACC d JOIN VWFRMCFACC v ON v.IDACC = d.IDACC "
          "WHERE d.IDCREDDEB = :IDCREDDEB AND NOT EXISTS (SELECT 1 FROM CTACCPEGRILREGOL021 y WHERE y.IDACC = d.IDACC "
          "AND y.NUMDETTACC = d.NUMDETTACC AND y.IDRILEVREGOL = :IDRILEVREGOL)");
    // Ascending order puts the details with least left first, those at zero included.
    if (kind == 1)
        return L("SELECT * FROM (") + unlinked + L(") s ORDER BY DISPREVFIN");
    // The filter can name DISPREVFIN because the inner selection has already computed it; a WHERE
    // on the same level could not see the alias.
    return L("SELECT * FROM (") + unlinked + L(") s WHERE s.DISPREVFIN > 0 ORDER BY DISPREVFIN");
}

// Creates the data sets without opening them here. Each master pointer is read at the moment of
// the call, so DSAnno has to be filled before the receipts and DSRilevRegol before the data sets
// of the lines.
TDMQuietanze::TDMQuietanze(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMQuietanze"));
    g_receipts = this;
    // Shared recipe for the queries: `source` receives the data source created with the query, and
    // the key defaults to ID. Just the last two calls give the source's name themselves.
    auto query = [&](const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                     TDataSource* master = nullptr, const QString& key = L("ID"), const char* sourceName = nullptr) {
        return TypedRevenue(expenditure::AddMovementQuery(this, session, L(name), sql, source, languages, master, key,
                                                          sourceName ? L(sourceName) : QString()));
    };
    // Key of a receipt's line. IDRILEVREGOL alone repeats on every line of the same receipt, so
    // the line number is needed to tell the rows apart.
    const QString row = L("IDRILEVREGOL;NUMDETTREGOL");

    CFAnno = query("CFAnno", L("SELECT DISTINCT ESER FROM CFCAPITOLIPEG WHERE ESER IS NOT NULL ORDER BY ESER"), &DSAnno, {}, nullptr,
                   L("ESER"));
    // The id is selected twice: as ID for the key, and under its own name through q.*, where the
    // dependent queries find their :IDRILEVREGOL.
    CTRilevRegol = query("CTRilevRegol", L("SELECT q.IDRILEVREGOL AS ID, q.* FROM VWFRMCTRILEVREGOL021 q WHERE q.ESER = :ESER"),
                         &DSRilevRegol, {}, DSAnno, L("ID"));
    // the regularisation walks the whole year's receipts
    QObject::connect(CTRilevRegol, &TDataSet::afterOpen, CTRilevRegol, [q = CTRilevRegol] { q->fetchAll(); });
    // Lines posted straight to a chapter: the inner join drops those without one, and the two null
    // tests drop those tied to an assessment or an invoice. The description is matched on title,
    // category and item as well as code, because the same code can have several. The left join
    // keeps a line whose code has no description.
    CTPEGRilevRegol = query("CTPEGRilevRegol",
                            L("SELECT x.IDRILEVREGOL, x.NUMDETTREGOL, x.IDCAPITOLO, x.IMPORTO, x.CODCDC, x.OGGETTO, c.UEB, c.CODVOCE, "
                              "c.CAP, c.ART, x.CODGEST, zg.DESGEST, x.IDDEST, COALESCE(x.IMPDEST, 0) AS IMPDEST, x.IDREV "
                              "FROM CTACCPEGRILREGOL021 x JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = x.IDCAPITOLO LEFT JOIN ") +
                                L(kManagementCodes) +
                                L(" zg ON zg.CODGEST = x.CODGEST AND zg.CODTIT = c.CODTIT AND zg.CODCAT = c.CODCAT "
                                  "AND zg.CODVOCE = c.CODVOCE "
                                  "WHERE x.IDRILEVREGOL = :IDRILEVREGOL AND x.IDACC IS NULL AND x.IDFATT IS NULL"),
                            &DSPEGRilevRegol, {L("OGGETTO"), L("DESGEST")}, DSRilevRegol, row);
    // DISPDESTACC: what the assessment's collection orders not cancelled leave of its destined amount
    CTAccRilevRegol = query("CTAccRilevRegol",
                            L("SELECT x.IDRILEVREGOL, x.NUMDETTREGOL, x.IDACC, x.IMPORTO, x.OGGETTO, v.ESER, v.NUMACC, v.DTAACC, "
                              "v.OGGETTO AS DESACC, v.CODGESTACC AS CODGEST, v.DESGESTACC AS DESGEST, v.IDCAPITOLO AS IDCAPITOLOACC, "
                              "v.IMPDEST AS IMPDESTACC, v.DISPIMPDEST AS DISPDESTACC, x.IDDEST, x.IMPDESTREV, x.IDREV "
                              "FROM CTACCPEGRILREGOL021 x JOIN VWFRMCFACC v ON v.IDACC = x.IDACC "
                              "WHERE x.IDRILEVREGOL = :IDRILEVREGOL AND x.IDCAPITOLO IS NULL AND x.IDFATT IS NULL "
                              "AND x.NUMDETTACC IS NULL"),
                            &DSAccRilevRegol, {L("OGGETTO"), L("DESACC"), L("DESGEST")}, DSRilevRegol, row);
    // DISPREVFIN: what the detail leaves once the rows not yet in a collection order are taken
    CTDettAccRilevRegol = query("CTDettAccRilevRegol", DetailSql(0), &DSDettAccRilevRegol,
                                {L("DESTIPOATTO"), L("OGGETTO"), L("DESCDC"), L("DESGEST")}, DSRilevRegol, row);
    // Types are set by column name, since several of these are computed or renamed in the SQL
    // rather than plain table columns.
    for (const char* amount : {"DISPREVFIN", "IMPDESTACC", "DISPDESTACC", "IMPDESTREV", "IMPORTO", "DISPREV", "IMPINI", "ACCERTATO"})
        CTDettAccRilevRegol->setColumnType(L(amount), FieldType::Amount);
    // DISPONIBQUIET is the invoice amount plus the amounts of the documents that refer to it
    // through IDFATTCRED, less this line: 1000, with linked documents summing to -200 and a line
    // of 300, gives 500. COALESCE matters because without linked documents the sum is null and
    // would blank the whole result.
    CTFattRilevRegol = query("CTFattRilevRegol",
                             L("SELECT x.IDRILEVREGOL, x.NUMDETTREGOL, x.IDFATT, x.IMPORTO, x.OGGETTO, f.ESER, f.NUMFAT, f.DTAFAT, "
                               "s.DESSEZIVA AS DESSEZ, f.IMPFATT, f.FLESIGIB, COALESCE(f.FLSPESECALC, 'N') AS FLSPESECALC, f.NOTE, "
                               "f.IMPFATT + (SELECT COALESCE(SUM(n.IMPFATT), 0) FROM CIFATTURE n WHERE n.IDFATTCRED = f.IDFATT) "
                               "- x.IMPORTO AS DISPONIBQUIET, x.IDREV FROM CTACCPEGRILREGOL021 x JOIN CIFATTURE f ON f.IDFATT = x.IDFATT "
                               "LEFT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA WHERE x.IDRILEVREGOL = :IDRILEVREGOL AND x.IDACC IS NULL"),
                             &DSFattRilevRegol, {L("OGGETTO"), L("DESSEZ"), L("NOTE")}, DSRilevRegol, row);
    CTIncassoMan = query("CTIncassoMan",
                         L("SELECT IMPORTO, OGGETTO, IDRILEVREGOL, NUMDETTREGOL FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = :IDRILEVREGOL "
                           "AND IDACC IS NULL AND IDCAPITOLO IS NULL AND NUMDETTACC IS NULL"),
                         &DSIncassoMan, {L("OGGETTO")}, DSRilevRegol, row);
    // the debtor of an order: the one of its details
    CFGenRev = query("CFGenRev",
                     L("SELECT DISTINCT r.IDREV AS ID, r.IDREV, r.ESER, r.NUMREV, r.DTAREV, r.CODGEST, r.OGGETTO, r.IMPINI AS IMPORTO, "
                       "r.NUMCDR, dc.DESCDR, r.CODRESP, rs.DESRESP, cr.IDCREDDEB, ") +
                         DebtorName(L("cr")) +
                         L(" AS DENOMINAZIONE FROM CTACCPEGRILREGOL021 x JOIN CFREVERSALI r ON r.IDREV = x.IDREV "
                           "LEFT JOIN CFDESCENTRIRESP dc ON dc.NUMCDR = r.NUMCDR LEFT JOIN CFRESPONSABILI rs ON rs.CODRESP = r.CODRESP "
                           "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = (SELECT MIN(zd.IDCREDDEB) FROM CFDETTREVERSALI zd "
                           "WHERE zd.IDREV = r.IDREV) WHERE x.IDRILEVREGOL = :IDRILEVREGOL ORDER BY r.ESER, r.NUMREV"),
                     &DSGenRev, {L("OGGETTO"), L("DESCDR")}, DSRilevRegol, L("IDREV"));
    // Follows the debtor of the current receipt, not its id, so moving between two receipts of one
    // debtor shows the same invoices. Its key is therefore the invoice.
    CIFattQuiet = query("CIFattQuiet", L("SELECT * FROM VWFRMCIFATTQUIET WHERE IDCREDDEB = :IDCREDDEB"), &DSFattQuiet, {L("NOTE")},
                        DSRilevRegol, L("IDFATT"));

    // Takes earlier years too: with 2024 chosen, assessments of 2022 and 2024 appear and those of
    // 2025 do not.
    CfAccertamenti = query("CfAccertamenti", L("SELECT * FROM VWFRMCFACC WHERE ESER <= :ESER"), &DSAccertamenti,
                           {L("DESESTESA"), L("OGGETTO")}, DSAnno, L("IDACC"));
    // Has no master, so the caller sets :IDCAPITOLO before opening. The chapter's row comes back
    // even when its code has no description.
    CfCodGestCap = query("CfCodGestCap",
                         L("SELECT c.IDCAPITOLO, c.CODGEST, zg.DESGEST FROM CFCAPITOLIPEG c LEFT JOIN ") + L(kManagementCodes) +
                             L(" zg ON zg.CODGEST = c.CODGEST AND zg.CODTIT = c.CODTIT AND zg.CODCAT = c.CODCAT AND zg.CODVOCE = c.CODVOCE "
                               "WHERE c.IDCAPITOLO = :IDCAPITOLO"),
                         &DSCodGestCap, {L("DESGEST")}, nullptr, L("IDCAPITOLO"));
    // IDDEST: among the destinations of the chapter, the smallest id of the first by description
    CfDestAcc = query("CfDestAcc",
                      L("SELECT v.IDACC, v.IMPDEST, v.DISPIMPDEST, (SELECT MIN(u.IDDEST) FROM CFDESTUSO u "
                        "JOIN CFDESTINAZIONI d ON d.IDDEST = u.IDDEST WHERE u.IDCAPITOLOE = v.IDCAPITOLO AND d.DESDEST = "
                        "(SELECT MIN(d2.DESDEST) FROM CFDESTUSO u2 JOIN CFDESTINAZIONI d2 ON d2.IDDEST = u2.IDDEST "
                        "WHERE u2.IDCAPITOLOE = v.IDCAPITOLO)) AS IDDEST FROM VWFRMCFACC v WHERE v.IDACC = :IDACC"),
                      &DSDestAcc, {}, nullptr, L("IDACC"));
    CFAnagrDeb = query("CFAnagrDeb",
                       L("SELECT a.IDCREDDEB AS ID, a.IDCREDDEB, ") + DebtorName(L("a")) +
                           L(" AS DENOMINAZIONE, a.TELEFONO, a.CELLULARE, a.FAX, a.PARTIVA, a.CODFISC, a.EMAIL, a.INDIRIZZO "
                             "FROM CFANAGRCREDDEB a WHERE a.FLCREDDEB IN ('D', 'E') AND a.INDATTIVO = 'S' ORDER BY DENOMINAZIONE"),
                       &DSAnagrDeb, {}, nullptr, L("IDCREDDEB"));
    // A table rather than an SQL query, so the `query` helper does not fit and its steps are done
    // by hand: typing, name, key, language fields and source.
    CTMovGenerati = TypedRevenue(new TCVOraTable(session, QString(), this));
    CTMovGenerati->setObjectName(L("CTMovGenerati"));
    CTMovGenerati->setKeyFields(L("IDREV"));
    CTMovGenerati->setMultiLanguageFields({L("OGGETTO"), L("DESCDR"), L("DESRESP")});
    expenditure::TypeMovementColumns(CTMovGenerati);
    DSMovGenerati = new TDataSource(CTMovGenerati, this);
    DSMovGenerati->setObjectName(L("DSMovGenerati"));

    // The key is receipt plus line, because ID carries the receipt's id and repeats when a receipt
    // has several rows. No parameter limits the rows; the order is year, number, then debtor.
    CFQuietanze = query("CFQuietanze", L("SELECT VWPRNQUIETANZE.IDRILEVREGOL AS ID, VWPRNQUIETANZE.* FROM VWPRNQUIETANZE "
                                         "ORDER BY ESERQUIET, NUMQUIET, DESDEB"),
                        &DSQuietanze,
                        {L("OGGETTODETTQUIET"), L("OGGETTOREV"), L("OGGETTOACC"), L("DESCDR"), L("DESRESP"), L("OGGETTODETTACC"),
                         L("DESANAGRCAP")},
                        nullptr, row);
    for (const char* amount : {"IMPORTODETT", "IMPDETTACC", "IMPREV", "IMPQUIET", "IMPORTO"})
        CFQuietanze->setColumnType(L(amount), FieldType::Amount);
    for (const char* date : {"DTAACC", "DTAMOV", "DTAREV", "DTAPAGINC", "DTAVALUTA"})
        CFQuietanze->setColumnType(L(date), FieldType::Date);
    CFAnnoQuiet = query("CFAnnoQuiet", L("SELECT DISTINCT ESERQUIET FROM VWPRNQUIETANZE ORDER BY ESERQUIET"), &DSAnnoQuiet, {}, nullptr,
                        L("ESERQUIET"));
    // ID is the receipt number here, not IDRILEVREGOL as in CTRilevRegol and CFQuietanze, so the
    // two must not be exchanged.
    CTQuietrid = query("CTQuietrid", L("SELECT ESER, NUMQUIET AS ID, NUMQUIET FROM CTRILEVREGOL021"), &DSQuietRid, {}, nullptr, L("ID"),
                       "DSQuietRid");
    // Years come from the receipts themselves, unlike CFAnno, which reads the chapters: a year
    // with chapters but no receipt is absent here.
    CfAnnoQuietRid = query("CfAnnoQuietRid", L("SELECT DISTINCT ESER FROM CTRILEVREGOL021 ORDER BY ESER"), &DSAnnoQuietRid, {}, nullptr,
                           L("ESER"), "DSAnnoQuietRid");
}

TDMQuietanze::~TDMQuietanze()
{
    // The test protects a newer module: if a second one was built before this one goes, the
    // pointer already belongs to that one and must stay.
    if (g_receipts == this)
        g_receipts = nullptr;
}

// The data sets received their session at construction, so a change of session has to pass through
// here to reach them.
void TDMQuietanze::SetSession(TCVOraSession* session) { expenditure::SetMovementSession(this, session); }

} // namespace corvan::revenue
