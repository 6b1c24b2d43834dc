// The print of payment orders (pkGestStampeSpese) and collection orders (pkGestStampeEntrate) on
// their official form, and the recording of the print.
//
// The calculation (fnVWStampaMand, fnVWStampaRev) writes for the calling session one row per order
// detail of the year's orders in the number range that are not printed yet (choice "N") or already
// printed ("S"), of the user or group who made them when given: the order with its gross in words
// in Italian and German, its withholdings and net, the detail with its chapter's coding and figures
// (the previous orders of the chapter and those issued with this one counted from the orders
// themselves), the creditor or debtor, the payee, the credit assignee, the bank or postal
// coordinates, the stamp duty and the treasury account. The rows stand in a table keyed by the
// session, shown through a view that the form filters by the session code; fnDropVw and log-out
// remove them.
//
// An order the user leaves out is marked on the session's rows; the recording (fnUpdMandati,
// fnUpdReversali) gives a first print's orders still in the session their print date, the working
// date the calculation was given (today without one), and removes the rows; a reprint's orders keep
// the date they have. An order that another session holds stops the whole recording. Giving up a
// payment-order calculation (fnCfStampaRevIncMandAnn) removes the rows and records nothing.

#include "database/treasury/OrderPrint.h"

#include "database/budget/structure/ActTables.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/LockChecks.h"
#include "database/engine/Session.h"
#include "database/expenditure/OrderPrintCancel.h"
#include "database/treasury/AmountInWords.h"

#include "values/MultiLang.h"

#include <QDate>
#include <QSqlQuery>

#include <mutex>

#include <utility>
#include <vector>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

using ColumnSql = std::pair<const char*, QString>; // column of the rows, its expression

// What differs between the two kinds of order.
struct OrderPrintKind {
    const char* package;
    const char* table;   // the session's rows
    const char* view;    // what the form reads
    const char* orders;  // CFMANDATI
    const char* key;     // IDMAND
    const char* number;  // NUMMAND
    const char* date;    // DTAMAND
    const char* movementYear; // the column of the rows with the commitment's or assessment's year
    const char* substituteKey; // IDMANDSOST
    const char* substitutedIt; // "In sostituzione del mandato n. "
    const char* substitutedDe;
    const char* titleIt;
    const char* titleDe;
    const char* missingIt; // "Il mandato %1 non è tra quelli da stampare."
    // the columns of the rows named differently by kind
    const char* rowNumber;    // NUM
    const char* rowDate;      // DTA
    const char* detailObject; // OGGETTODETT
    const char* detailCentre; // DESCDRDETT
    const char* subjectName;  // DEBITORE
    const char* detailKey;    // NUMDETTMAND
    const char* reductions;   // CFSTORNIMAND
};

const OrderPrintKind kPayment{"pkGestStampeSpese",
                              "CFSTAMPAREVINCMAND",
                              "VWPRNCFSTAMPAREVINCMAND",
                              "CFMANDATI",
                              "IDMAND",
                              "NUMMAND",
                              "DTAMAND",
                              "ESERIMP",
                              "IDMANDSOST",
                              "In sostituzione del mandato n. %1 del %2",
                              "Ersetzt die Zahlungsanweisung Nr. %1 vom %2",
                              "MANDATO DI PAGAMENTO",
                              "ZAHLUNGSANWEISUNG",
                              "Il mandato %1 non è tra quelli da stampare.",
                              "NUM",
                              "DTA",
                              "OGGETTODETT",
                              "DESCDRDETT",
                              "DEBITORE",
                              "NUMDETTMAND",
                              "CFSTORNIMAND"};
const OrderPrintKind kCollection{"pkGestStampeEntrate",
                                 "CFSTAMPAREVINC",
                                 "VWPRNCFSTAMPAREVINC",
                                 "CFREVERSALI",
                                 "IDREV",
                                 "NUMREV",
                                 "DTAREV",
                                 "ESERACC",
                                 "IDREVSOST",
                                 "In sostituzione della reversale n. %1 del %2",
                                 "Ersetzt die Einhebungsanweisung Nr. %1 vom %2",
                                 "REVERSALE D'INCASSO",
                                 "EINHEBUNGSANWEISUNG",
                                 "La reversale %1 non è tra quelle da stampare.",
                                 "NUMREV",
                                 "DTAREV",
                                 "OGGETTODETTREV",
                                 "DESCDRDETTREV",
                                 "DENOMINAZ",
                                 "NUMDETTREV",
                                 "CFSTORNIREV"};

// The columns of the rows, as the compact lists of the schema give them; language columns hold all
// their versions joined.
const char* const kPaymentColumns =
    "*CODSES:i *ID:i *NUMDETT:i IDMAND:i ESER:i NUM:i DTA:d DTASCAD:d OGGETTO:t4000 IMPINI:a IMPRIT:a IMPNETTO:a IMPINILETT:t4000 "
    "IMPINIEUROLETT:t4000 DTAANN:d MOTIVAZANN:t4000 IDMANDSOST:i DESSOSTITUZIONE:t4000 BOLLO:t1 DESBOLLO:t4000 ATTOTESTATA:t4000 "
    "COMPRES:t4000 NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 DESCONTOTESOR:t4000 TITOLO1:t4000 TITOLO2:t4000 "
    "OGGETTODETT:t4000 ATTODETTAGLIO:t4000 DESCDRDETT:t4000 IDCAPITOLO:i CAP:i ART:i CAPART:t30 UEB:t20 DESANAGRCAP:t4000 "
    "CODTIT:t1 DESTIT:t4000 CODFNZ:t2 DESFNZ:t4000 CODSER:t2 DESSER:t4000 CODINT:t2 DESINT:t4000 CODVOCE:t10 DESVOCE:t4000 "
    "DESVINCOLO:t4000 STANZINI:a VARAUM:a VARDIM:a ASSESTATO:a TOTPREC:a EMESSE:a IDIMP:i NUMIMP:i ESERIMP:i DTAIMP:d "
    "IMPDETT:a IMPRITDETT:a TOTDETTNETTO:a CODCIG:t10 CODCUP:t15 IDCREDDEB:i DEBITORE:t346 INDIRIZZO:t85 CODCAP:t10 "
    "DESCITTA:t4000 DESSIGLAPROV:t2 CODFISC:t30 PARTIVA:t30 NUMPAG:i FLTIPODATI:t1 DESTIPOPAG:t4000 QUIETANZANTE:t100 "
    "DTANASQTZ:d CODFISCQTZ:t30 DESCITTAQTZ:t4000 DESCITTARESQTZ:t4000 CREDCC:t346 INDIRIZZOCC:t85 CODCAPCC:t10 "
    "DESCITTACC:t4000 DESSIGLAPROVCC:t2 CODFISCCC:t30 PARTIVACC:t30 DESBANCA:t4000 DESAGENZIA:t4000 DESCOMUNE:t4000 "
    "CODABI:t5 CODCAB:t5 CIN:t1 CCBANC:t35 CODIBAN:t40 CODBIC:t11 CCPOST:t20 DESALLEG:t4000 FLESCLUSA:f DTALAVORO:d";
const char* const kCollectionColumns =
    "*CODSES:i *IDREV:i *NUMDETT:i ESER:i NUMREV:i DTAREV:d OGGETTO:t4000 IMPINI:a IMPINILETT:t4000 IMPINIEUROLETT:t4000 "
    "DTAANN:d MOTIVAZANN:t4000 IDREVSOST:i DESSOSTITUZIONE:t4000 FLTIPODATI:t1 BOLLO:t1 DESBOLLO:t4000 ATTOTESTATA:t4000 "
    "COMPRES:t4000 NUMCDR:i DESCDR:t4000 DESCONTOTESOR:t4000 TITOLO1:t4000 TITOLO2:t4000 OGGETTODETTREV:t4000 "
    "ATTODETTAGLIO:t4000 DESCDRDETTREV:t4000 DESRESPDETTREV:t255 DESTIPOPAG:t4000 IDCAPITOLO:i CAP:i ART:i CAPART:t30 UEB:t20 "
    "DESANAGRCAP:t4000 CODTIT:t1 DESTIT:t4000 CODCAT:t2 DESCAT:t4000 CODRIS:t4 DESRISORSA:t4000 CODVOCE:t10 DESVOCE:t4000 "
    "DESVINCOLO:t4000 STANZINI:a VARAUM:a VARDIM:a ASSESTATO:a TOTPREC:a EMESSE:a IDACC:i NUMACC:i ESERACC:i DTAACC:d IMPDETT:a "
    "IDCREDDEB:i DENOMINAZ:t346 INDIRIZZO:t85 CODCAP:t10 DESCITTA:t4000 DESSIGLAPROV:t2 CODFISC:t30 PARTIVA:t30 FLESCLUSA:f "
    "DTALAVORO:d";

bool IsPayment(const OrderPrintKind& k) { return &k == &kPayment; }
// The key of an order in the rows: ID for payment orders, IDREV for collection orders.
QString RowKey(const OrderPrintKind& k) { return IsPayment(k) ? S("ID") : S("IDREV"); }

// A detail's amount net of its reductions.
QString Reduced(const QString& d, const char* reductions, const char* key, const char* num)
{
    return S("(COALESCE(%1.IMPINI, 0) - (SELECT COALESCE(SUM(COALESCE(zr.IMPDIMCOMP, 0) + COALESCE(zr.IMPDIMRES, 0)), 0) FROM %2 zr "
             "WHERE zr.%3 = %1.%3 AND zr.%4 = %1.%4))")
        .arg(d, S(reductions), S(key), S(num));
}

// The orders of the year with the chapter's running total: EMESSE the orders not annulled on the
// chapter up to this one in number order (this one included when it is not annulled). `chapter` is
// the order's chapter as an expression over h and its movement m.
QString RunningTotals(const OrderPrintKind& k, const QString& movementJoin, const QString& chapter)
{
    return S("SELECT h.%1 AS IDORD, SUM(CASE WHEN h.DTAANN IS NULL THEN COALESCE(h.IMPINI, 0) ELSE 0 END) OVER (PARTITION BY %2 "
             "ORDER BY h.%3, h.%1 ROWS UNBOUNDED PRECEDING) AS EMESSE FROM %4 h%5 WHERE h.ESER = ? AND h.CODSESGEN IS NULL")
        .arg(S(k.key), chapter, S(k.number), S(k.orders), movementJoin);
}

// The chapter's own columns, shared by both kinds.
std::vector<ColumnSql> ChapterColumns()
{
    return {{"IDCAPITOLO", S("c.IDCAPITOLO")},
            {"CAP", S("c.CAP")},
            {"ART", S("c.ART")},
            {"CAPART", S("CASE WHEN c.CAP IS NULL THEN NULL ELSE CAST(c.CAP AS VARCHAR(12)) || '/' || CAST(c.ART AS VARCHAR(12)) END")},
            {"UEB", S("c.UEB")},
            {"DESANAGRCAP", MlJoinSql(S("DESANAGRCAP"), S("g"))},
            {"STANZINI", S("COALESCE(c.STANZINI, 0)")},
            {"VARAUM", S("COALESCE(c.VARAUM, 0)")},
            {"VARDIM", S("COALESCE(c.VARDIM, 0)")},
            {"ASSESTATO", S("COALESCE(c.STANZINI, 0) + COALESCE(c.VARAUM, 0) - COALESCE(c.VARDIM, 0)")},
            {"TOTPREC", S("p.EMESSE - CASE WHEN h.DTAANN IS NULL THEN COALESCE(h.IMPINI, 0) ELSE 0 END")},
            {"EMESSE", S("p.EMESSE")}};
}

// The coding of the chapter (its own code, else its unit's) at each level, with its description.
QString Coding(const char* column) { return S("COALESCE(c.%1, u.%1)").arg(S(column)); }

QString ChapterJoins(const QString& chapter)
{
    return S(" LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = %1"
             " LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = c.UEB"
             " LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART")
        .arg(chapter);
}

// A subject of the register (alias `a`) with his city `ct` and province `pv`.
QString SubjectJoins(const QString& a, const QString& id, const QString& ct, const QString& pv)
{
    return S(" LEFT JOIN CFANAGRCREDDEB %1 ON %1.IDCREDDEB = %2 LEFT JOIN CPCITTA %3 ON %3.IDRCITTA = %1.IDRCITTARES"
             " LEFT JOIN CPPROVINCIA %4 ON %4.IDRPROVINCIA = %3.IDRPROVINCIA")
        .arg(a, id, ct, pv);
}

// The selection shared by both kinds: the year, the range, printed or not, the user and group.
QString Selection(const OrderPrintKind& k, const QVariant& user, const QVariant& group, bool reprint)
{
    QString where = S(" WHERE h.ESER = ? AND h.%1 BETWEEN ? AND ? AND h.CODSESGEN IS NULL AND h.DTASTAMPA IS %2NULL")
                        .arg(S(k.number), reprint ? S("NOT ") : QString());
    // who made the order: the user of the session that wrote it
    if (!user.isNull())
        where += S(" AND EXISTS (SELECT 1 FROM CFSESSIONI zs WHERE zs.CODSESSIONE = h.CODSES AND zs.IDRUTENTE = ?)");
    if (!group.isNull())
        where += S(" AND EXISTS (SELECT 1 FROM CFSESSIONI zs JOIN CFUTENTI zu ON zu.IDRUTENTE = zs.IDRUTENTE "
                   "WHERE zs.CODSESSIONE = h.CODSES AND zu.IDRGRUTENTI = ?)");
    return where;
}

// The columns of the rows and the FROM part that selects them (before the selection's WHERE); its
// running totals take the year as their one value.
struct Rows {
    std::vector<ColumnSql> columns;
    QString from;
};

// The columns of the order, its details and their creditor or debtor, alike for both kinds; the
// detail (alias d) may be missing, then the order stands for its one detail.
std::vector<ColumnSql> SharedColumns(const OrderPrintKind& k)
{
    const QString key = S(k.key), detail = S(k.detailKey);
    std::vector<ColumnSql> cols{
        {IsPayment(k) ? "ID" : "IDREV", S("h.") + key},
        {"NUMDETT", S("COALESCE(d.%1, 0)").arg(detail)},
        {"ESER", S("h.ESER")},
        {k.rowNumber, S("h.") + S(k.number)},
        {k.rowDate, S("h.") + S(k.date)},
        {"OGGETTO", MlJoinSql(S("OGGETTO"), S("h"))},
        {"IMPINI", S("COALESCE(h.IMPINI, 0)")},
        {"DTAANN", S("h.DTAANN")},
        {"MOTIVAZANN", S("CASE WHEN h.DTAANN IS NULL THEN NULL ELSE ") + MlJoinSql(S("MOTIVAZANN"), S("h")) + S(" END")},
        {k.substituteKey, S("h.") + S(k.substituteKey)},
        {"BOLLO", S("h.BOLLO")},
        {"ATTOTESTATA", S("CASE WHEN a.IDATTO IS NULL THEN NULL ELSE ") + DesEstesaSql(S("a"), S("ta")) + S(" END")},
        {"NUMCDR", S("h.NUMCDR")},
        {"DESCDR", MlJoinSql(S("DESCDR"), S("dh"))},
        {"DESCONTOTESOR", S("CASE WHEN tc.CODCONTO IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESCONTO"), S("tc")) + S(" END")},
        {k.detailObject, S("CASE WHEN d.%1 IS NULL THEN NULL ELSE ").arg(key) + MlJoinSql(S("OGGETTO"), S("d")) + S(" END")},
        {"ATTODETTAGLIO", S("CASE WHEN ad.IDATTO IS NULL THEN NULL ELSE ") + DesEstesaSql(S("ad"), S("tad")) + S(" END")},
        {k.detailCentre, S("CASE WHEN dd.NUMCDR IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESCDR"), S("dd")) + S(" END")},
        {"IMPDETT", S("CASE WHEN d.%1 IS NULL THEN COALESCE(h.IMPINI, 0) ELSE ").arg(key) + Reduced(S("d"), k.reductions, k.key, k.detailKey) +
                        S(" END")},
        {"IDCREDDEB", S("d.IDCREDDEB")},
        {k.subjectName, S("cr.DENOMINAZIONE")},
        {"INDIRIZZO", S("cr.INDIRIZZO")},
        {"CODCAP", S("COALESCE(cr.CODCAP, crc.CODCAP)")},
        {"DESCITTA", S("CASE WHEN crc.IDRCITTA IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESCITTA"), S("crc")) + S(" END")},
        {"DESSIGLAPROV", S("crp.DESSIGLAPROV")},
        {"CODFISC", S("cr.CODFISC")},
        {"PARTIVA", S("cr.PARTIVA")},
    };
    for (const ColumnSql& col : ChapterColumns())
        cols.push_back(col);
    return cols;
}

// The joins of what SharedColumns reads beside the order h and its detail d.
QString SharedJoins()
{
    return S(" LEFT JOIN CFATTI a ON a.IDATTO = h.IDATTO LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO"
             " LEFT JOIN CFATTI ad ON ad.IDATTO = d.IDATTO LEFT JOIN CFTIPIATTO tad ON tad.IDTIPOATTO = ad.IDTIPOATTO"
             " LEFT JOIN CFDESCENTRIRESP dh ON dh.NUMCDR = h.NUMCDR LEFT JOIN CFDESCENTRIRESP dd ON dd.NUMCDR = d.NUMCDR"
             " LEFT JOIN CFCONTITESORERIA tc ON tc.CODCONTO = h.CODCONTOTESOR") +
           SubjectJoins(S("cr"), S("d.IDCREDDEB"), S("crc"), S("crp"));
}

Rows PaymentRows()
{
    const QString chapter = S("COALESCE(h.IDCAPITOLO, i.IDCAPITOLO)");
    const QString title = Coding("CODTIT"), function = S("COALESCE(c.CODFNZ, c.CODCAT, u.CODCAT)"), service = Coding("CODSER"),
                  intervention = Coding("CODINT"), item = Coding("CODVOCE");
    std::vector<ColumnSql> cols = SharedColumns(kPayment);
    const std::vector<ColumnSql> own{
        {"IDMAND", S("h.IDMAND")},
        {"DTASCAD", S("h.DTASCAD")},
        {"IMPRIT", S("(SELECT COALESCE(SUM(COALESCE(zw.IMPRIT, 0)), 0) FROM CFDETTRIT zw WHERE zw.IDMAND = h.IDMAND)")},
        {"CODRESP", S("h.CODRESP")},
        {"DESRESP", S("rh.DESRESP")},
        {"CODTIT", title},
        {"DESTIT", MlJoinSql(S("DESTIT"), S("kt"))},
        {"CODFNZ", function},
        {"DESFNZ", MlJoinSql(S("DESCAT"), S("kf"))},
        {"CODSER", service},
        {"DESSER", MlJoinSql(S("DESSER"), S("ks"))},
        {"CODINT", intervention},
        {"DESINT", MlJoinSql(S("DESINT"), S("ki"))},
        {"CODVOCE", item},
        {"DESVOCE", MlJoinSql(S("DESVOCE"), S("kv"))},
        {"DESVINCOLO", S("CASE WHEN de.IDDEST IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESDEST"), S("de")) + S(" END")},
        {"IDIMP", S("COALESCE(d.IDIMP, h.IDIMP)")},
        {"NUMIMP", S("i.NUMIMP")},
        {"ESERIMP", S("i.ESER")},
        {"DTAIMP", S("i.DTAIMP")},
        {"IMPRITDETT", S("(SELECT COALESCE(SUM(COALESCE(zw.IMPRIT, 0)), 0) FROM CFDETTRIT zw WHERE zw.IDMAND = d.IDMAND "
                         "AND zw.NUMDETTMAND = d.NUMDETTMAND)")},
        {"CODCIG", S("d.CODCIG")},
        {"CODCUP", S("d.CODCUP")},
        {"NUMPAG", S("d.NUMPAG")},
        {"FLTIPODATI", S("tp.CODENTEPAG")},
        {"DESTIPOPAG", S("CASE WHEN tp.IDTIPOPAG IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESTIPOPAG"), S("tp")) + S(" END")},
        {"QUIETANZANTE", S("CASE WHEN q.IDQUIET IS NULL THEN NULL ELSE q.COGNOME || ' ' || q.NOME END")},
        {"DTANASQTZ", S("q.DTANAS")},
        {"CODFISCQTZ", S("q.CODFISC")},
        {"DESCITTAQTZ", S("CASE WHEN qn.IDRCITTA IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESCITTA"), S("qn")) + S(" END")},
        {"DESCITTARESQTZ", S("CASE WHEN qr.IDRCITTA IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESCITTA"), S("qr")) + S(" END")},
        {"CREDCC", S("cc.DENOMINAZIONE")},
        {"INDIRIZZOCC", S("cc.INDIRIZZO")},
        {"CODCAPCC", S("COALESCE(cc.CODCAP, ccc.CODCAP)")},
        {"DESCITTACC", S("CASE WHEN ccc.IDRCITTA IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESCITTA"), S("ccc")) + S(" END")},
        {"DESSIGLAPROVCC", S("ccp.DESSIGLAPROV")},
        {"CODFISCCC", S("cc.CODFISC")},
        {"PARTIVACC", S("cc.PARTIVA")},
        {"DESBANCA", S("CASE WHEN bk.IDRBANCA IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESBANCA"), S("bk")) + S(" END")},
        {"DESAGENZIA", S("CASE WHEN ag.IDRAGENZIA IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESAGENZIA"), S("ag")) + S(" END")},
        {"DESCOMUNE", S("CASE WHEN ag.IDRAGENZIA IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESCOMUNE"), S("ag")) + S(" END")},
        {"CODABI", S("bk.CODABI")},
        {"CODCAB", S("ag.CODCAB")},
        {"CIN", S("mp.CIN")},
        {"CCBANC", S("mp.CCBANC")},
        {"CODIBAN", S("CASE WHEN tp.CODENTEPAG = 'B' AND mp.BBAN IS NOT NULL AND mp.CHECKDIGIT IS NOT NULL "
                      "THEN COALESCE(bn.CODPAESE, 'IT') || mp.CHECKDIGIT || mp.BBAN END")},
        {"CODBIC", S("ag.CODBIC")},
        {"CCPOST", S("mp.CCPOST")},
        {"DESALLEG", S("CASE WHEN al.IDALLEGPAG IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESALLEG"), S("al")) + S(" END")},
    };
    cols.insert(cols.end(), own.begin(), own.end());
    QString from =
        S(" FROM CFMANDATI h LEFT JOIN CFDETTMANDATI d ON d.IDMAND = h.IDMAND"
          " LEFT JOIN CFIMPEGNI i ON i.IDIMP = COALESCE(d.IDIMP, h.IDIMP)"
          " JOIN (") +
        RunningTotals(kPayment, S(" LEFT JOIN CFIMPEGNI i ON i.IDIMP = h.IDIMP"), S("COALESCE(h.IDCAPITOLO, i.IDCAPITOLO)")) +
        S(") p ON p.IDORD = h.IDMAND") + ChapterJoins(chapter) +
        S(" LEFT JOIN CFTITOLI kt ON kt.APP = 'S' AND kt.CODTIT = %1"
          " LEFT JOIN CFCATEGORIE kf ON kf.APP = 'S' AND kf.CODTIT = %1 AND kf.CODCAT = %2"
          " LEFT JOIN CFSERVIZI ks ON ks.APP = 'S' AND ks.CODTIT = %1 AND ks.CODCAT = %2 AND ks.CODSER = %3"
          " LEFT JOIN CFINTERVENTI ki ON ki.APP = 'S' AND ki.CODTIT = %1 AND ki.CODINT = %4"
          " LEFT JOIN CFVOCIECSPESE kv ON kv.CODTIT = %1 AND kv.CODINT = %4 AND kv.CODVOCE = %5")
            .arg(title, function, service, intervention, item) +
        SharedJoins() +
        S(" LEFT JOIN CFRESPONSABILI rh ON rh.CODRESP = h.CODRESP"
          " LEFT JOIN CFDESTUSO du ON du.IDDESTUSO = h.IDDESTUSO LEFT JOIN CFDESTINAZIONI de ON de.IDDEST = du.IDDEST"
          " LEFT JOIN CFANAGRCREDTIPIPAG mp ON mp.IDCREDDEB = d.IDCREDDEB AND mp.NUMPAG = d.NUMPAG"
          " LEFT JOIN CFTIPIPAGAMENTO tp ON tp.IDTIPOPAG = COALESCE(d.IDTIPOPAG, mp.IDTIPOPAG)"
          " LEFT JOIN CPAGENZIA ag ON ag.IDRAGENZIA = mp.IDRAGENZIA LEFT JOIN CPBANCA bk ON bk.IDRBANCA = ag.IDRBANCA"
          " LEFT JOIN CPNAZIONE bn ON bn.IDRNAZIONE = bk.IDRNAZIONE"
          " LEFT JOIN CFALLEGPAG al ON al.IDALLEGPAG = COALESCE(d.IDALLEGPAG, mp.IDALLEGPAG)"
          " LEFT JOIN CFQUIETANZANTI q ON q.IDCREDDEB = d.IDCREDDEB AND q.NUMPAG = d.NUMPAG AND q.IDQUIET = "
          "(SELECT MIN(zq.IDQUIET) FROM CFQUIETANZANTI zq WHERE zq.IDCREDDEB = d.IDCREDDEB AND zq.NUMPAG = d.NUMPAG)"
          " LEFT JOIN CPCITTA qn ON qn.IDRCITTA = q.IDRCITTA LEFT JOIN CPCITTA qr ON qr.IDRCITTA = q.IDRCITTARES") +
        SubjectJoins(S("cc"), S("COALESCE(d.IDCREDDEBCC, mp.IDCREDDEBCC)"), S("ccc"), S("ccp"));
    return {cols, from};
}

Rows CollectionRows()
{
    const QString chapter = S("COALESCE(h.IDCAPITOLO, e.IDCAPITOLO)");
    const QString title = Coding("CODTIT"), category = Coding("CODCAT"), resource = Coding("CODRIS"), item = Coding("CODVOCE");
    std::vector<ColumnSql> cols = SharedColumns(kCollection);
    const std::vector<ColumnSql> own{
        {"FLTIPODATI", S("h.FLFRUT")},
        {"DESRESPDETTREV", S("rd.DESRESP")},
        {"DESTIPOPAG", S("CASE WHEN tr.IDTIPORISC IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESTIPORISC"), S("tr")) + S(" END")},
        {"CODTIT", title},
        {"DESTIT", MlJoinSql(S("DESTIT"), S("kt"))},
        {"CODCAT", category},
        {"DESCAT", MlJoinSql(S("DESCAT"), S("kc"))},
        {"CODRIS", resource},
        {"DESRISORSA", MlJoinSql(S("DESRISORSA"), S("kr"))},
        {"CODVOCE", item},
        {"DESVOCE", MlJoinSql(S("DESVOCE"), S("kv"))},
        {"DESVINCOLO", S("CASE WHEN de.IDDEST IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESDEST"), S("de")) + S(" END")},
        {"IDACC", S("e.IDACC")},
        {"NUMACC", S("e.NUMACC")},
        {"ESERACC", S("e.ESER")},
        {"DTAACC", S("e.DTAACC")},
    };
    cols.insert(cols.end(), own.begin(), own.end());
    QString from =
        S(" FROM CFREVERSALI h LEFT JOIN CFDETTREVERSALI d ON d.IDREV = h.IDREV"
          " LEFT JOIN CFACCERTAMENTI e ON e.IDACC = COALESCE(d.IDACC, h.IDACC)"
          " JOIN (") +
        RunningTotals(kCollection, S(" LEFT JOIN CFACCERTAMENTI e ON e.IDACC = h.IDACC"), S("COALESCE(h.IDCAPITOLO, e.IDCAPITOLO)")) +
        S(") p ON p.IDORD = h.IDREV") + ChapterJoins(chapter) +
        S(" LEFT JOIN CFTITOLI kt ON kt.APP = 'E' AND kt.CODTIT = %1"
          " LEFT JOIN CFCATEGORIE kc ON kc.APP = 'E' AND kc.CODTIT = %1 AND kc.CODCAT = %2"
          " LEFT JOIN CFRISORSE kr ON kr.APP = 'E' AND kr.CODTIT = %1 AND kr.CODCAT = %2 AND kr.CODRIS = %3"
          " LEFT JOIN CFVOCIECENTRATE kv ON kv.CODTIT = %1 AND kv.CODCAT = %2 AND kv.CODVOCE = %4")
            .arg(title, category, resource, item) +
        SharedJoins() +
        S(" LEFT JOIN CFRESPONSABILI rd ON rd.CODRESP = COALESCE(d.CODRESP, h.CODRESP)"
          " LEFT JOIN CFTIPIRISCOSSIONE tr ON tr.IDTIPORISC = d.IDTIPORISC"
          " LEFT JOIN CFDESTINAZIONI de ON de.IDDEST = h.IDDEST");
    return {cols, from};
}

// Italian and German versions joined in the slots the body's language order gives them; the
// Italian alone in a body of one language.
struct LanguageSlots {
    int italian = 0, german = 1;
    bool bilingual = false;

    explicit LanguageSlots(SqlRunner& sql)
    {
        const QString order = sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ORDCOLLANG'")).toString().trimmed();
        bilingual = DigitPosition(order, LangItalian) > 0 && DigitPosition(order, LangGerman) > 0;
        if (bilingual) {
            italian = SlotOfDigit(order, LangItalian);
            german = SlotOfDigit(order, LangGerman);
        }
    }
    QString join(const QString& it, const QString& de) const
    {
        if (!bilingual)
            return it;
        QStringList versions(std::max(italian, german) + 1);
        versions[italian] = it;
        versions[german] = de;
        return JoinValues(versions);
    }
};

struct StampText {
    const char* code;
    const char* it;
    const char* de;
};
// The stamp-duty captions of an order; any other code has no stamp duty.
const StampText kStamps[] = {{"N", "Esente Bollo", "Stempelfrei"},
                             {"E", "Bollo a Carico Ente", "Stempel zu Lasten der Körperschaft"},
                             {"C", "Bollo a carico Cliente", "Stempel zu Lasten des Kunden"},
                             {"I", "Esente Bollo per IVA", "Stempelfrei wegen MwSt."},
                             {"T", "Bollo a carico Tesoreria", "Stempel zu Lasten des Schatzamts"}};

QString ItalianDate(const QVariant& iso)
{
    const QDate d = QDate::fromString(iso.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(S("dd/MM/yyyy")) : QString();
}

// The texts of the rows that the server words itself: the gross in words, the substitution, the
// stamp duty, competence or residues and the titles.
void WordRows(CallContext& c, const OrderPrintKind& k)
{
    SqlRunner& sql = c.sql();
    const LanguageSlots lang(sql);
    const QString table = S(k.table), key = RowKey(k);
    const qint64 session = c.sessionCode();
    QSqlQuery q = sql.query(S("SELECT DISTINCT w.%1, w.IMPINI, s.%2, s.%3 FROM %4 w LEFT JOIN %5 s ON s.%6 = w.%7 WHERE w.CODSES = ?")
                                .arg(key, S(k.number), S(k.date), table, S(k.orders), S(k.key), S(k.substituteKey)),
                            {session});
    struct Words {
        QVariant id;
        QString amount, substitution;
    };
    std::vector<Words> rows;
    while (q.next()) {
        const Amount gross = Amount::fromCents(q.value(1).toLongLong());
        QString substitution;
        if (!q.value(2).isNull())
            substitution = lang.join(S(k.substitutedIt).arg(q.value(2).toString(), ItalianDate(q.value(3))),
                                     S(k.substitutedDe).arg(q.value(2).toString(), ItalianDate(q.value(3))));
        rows.push_back({q.value(0), lang.join(AmountInWordsItalian(gross), AmountInWordsGerman(gross)), substitution});
    }
    const QString update =
        S("UPDATE %1 SET IMPINILETT = ?, IMPINIEUROLETT = ?, DESSOSTITUZIONE = ? WHERE CODSES = ? AND %2 = ?").arg(table, key);
    for (const Words& w : rows)
        sql.later(update, {w.amount, w.amount, w.substitution.isEmpty() ? QVariant() : QVariant(w.substitution), session, w.id});

    QString known;
    for (const StampText& s : kStamps) {
        sql.later(S("UPDATE %1 SET DESBOLLO = ? WHERE CODSES = ? AND UPPER(TRIM(BOLLO)) = ?").arg(table),
                  {lang.join(S(s.it), S(s.de)), session, S(s.code)});
        known += S(known.isEmpty() ? "'%1'" : ", '%1'").arg(S(s.code));
    }
    sql.later(S("UPDATE %1 SET DESBOLLO = ? WHERE CODSES = ? AND (BOLLO IS NULL OR UPPER(TRIM(BOLLO)) NOT IN (%2))").arg(table, known),
              {lang.join(S("Nessun Bollo"), S("Kein Stempel")), session});
    if (IsPayment(k))
        sql.later(S("UPDATE %1 SET IMPNETTO = IMPINI - IMPRIT, TOTDETTNETTO = IMPDETT - IMPRITDETT WHERE CODSES = ?").arg(table), {session});
    // of the year's own commitment or assessment, or of an earlier year's
    const QString year = S(k.movementYear);
    sql.later(S("UPDATE %1 SET COMPRES = CASE WHEN %2 IS NULL OR %2 = ESER THEN ? ELSE ? END, TITOLO1 = ?, TITOLO2 = ? WHERE CODSES = ?")
                  .arg(table, year),
              {lang.join(S("COMPETENZA"), S("KOMPETENZ")), lang.join(S("RESIDUI"), S("RÜCKSTÄNDE")), lang.join(S(k.titleIt), S(k.titleDe)),
               lang.join(S("Al Tesoriere dell'Ente"), S("An den Schatzmeister der Körperschaft")), session});
    sql.flush();
}

// fnVWStampaMand, fnVWStampaRev
int Calculate(CallContext& c, const OrderPrintKind& k)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER")), first = c.integer(S("NUMDA")), last = c.integer(S("NUMA"));
    if (!year)
        return c.fail(S("L'esercizio è obbligatorio."));
    if (!first || !last)
        return c.fail(S("Il primo e l'ultimo numero sono obbligatori."));
    if (*first > *last)
        return c.fail(S("Il numero iniziale %1 è oltre quello finale %2.").arg(*first).arg(*last));
    const QString choice = c.text(S("FLSTAMPATO")).trimmed().toUpper();
    if (choice != QLatin1String("N") && choice != QLatin1String("S"))
        return c.fail(S("Scelta di stampa non valida: \"%1\".").arg(c.text(S("FLSTAMPATO"))));
    const QString table = S(k.table);
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(table), {c.sessionCode()});
    c.registerWorkTable(table);

    const QVariant user = c.value(S("IDRUTENTE")), group = c.value(S("IDRGRUTENTI"));
    const Rows rows = IsPayment(k) ? PaymentRows() : CollectionRows();
    QStringList names, exprs;
    for (const auto& [name, expr] : rows.columns) {
        names << S(name);
        exprs << expr;
    }
    // the session goes in as the integer it is: a bound value in a select list would reach
    // PostgreSQL without a type
    names << S("CODSES") << S("DTALAVORO") << S("FLESCLUSA");
    exprs << QString::number(c.sessionCode()) << S("CAST(? AS VARCHAR(10))") << S("'N'");
    QVariantList values{c.value(S("DTALAVORO")), *year, *year, *first, *last};
    if (!user.isNull())
        values << user;
    if (!group.isNull())
        values << group;
    sql.exec(S("INSERT INTO %1 (%2) SELECT %3").arg(table, names.join(S(", ")), exprs.join(S(", "))) + rows.from +
                 Selection(k, user, group, choice == QLatin1String("S")),
             values);
    WordRows(c, k);
    c.setOutput(S("NOMEVISTA"), S(k.view));
    return 1;
}

// fnUpdCfStampaRevIncMand, fnUpdCfStampaRevInc
int Exclude(CallContext& c, const OrderPrintKind& k)
{
    const QVariant id = c.value(RowKey(k));
    if (id.isNull())
        return c.fail(S("L'ordinativo da escludere non è indicato."));
    if (c.sql().exec(S("UPDATE %1 SET FLESCLUSA = 'S' WHERE CODSES = ? AND %2 = ?").arg(S(k.table), RowKey(k)), {c.sessionCode(), id}) == 0)
        return c.fail(S(k.missingIt).arg(id.toString()));
    return 1;
}

// fnUpdMandati, fnUpdReversali
int Record(CallContext& c, const OrderPrintKind& k)
{
    SqlRunner& sql = c.sql();
    const QString table = S(k.table), key = RowKey(k);
    const qint64 session = c.sessionCode();
    if (c.text(S("FLSTAMPATO")).trimmed().toUpper() != QLatin1String("S")) {
        const QString kept = S("SELECT w.%1 FROM %2 w WHERE w.CODSES = ? AND COALESCE(w.FLESCLUSA, 'N') <> 'S'").arg(key, table);
        QSqlQuery q = sql.query(S("SELECT DISTINCT h.%1 FROM %2 h WHERE h.DTASTAMPA IS NULL AND h.%1 IN (%3)").arg(S(k.key), S(k.orders), kept),
                                {session});
        QStringList ids;
        while (q.next())
            ids << LockKey({ q.value(0) });
        // the locks of all the orders asked at once, not a round trip an order
        const LockChecks locks(sql, S(k.orders), ids);
        for (const QString& id : ids)
            locks.refuseHeldByOthers(id, session);
        QVariant date = sql.scalar(S("SELECT MAX(DTALAVORO) FROM %1 WHERE CODSES = ?").arg(table), {session});
        if (date.toString().isEmpty())
            date = QDate::currentDate().toString(Qt::ISODate);
        // a new stamp: a form that read the order before must read it again before it writes it
        sql.exec(S("UPDATE %1 SET DTASTAMPA = ?, TMSLOCK = ? WHERE DTASTAMPA IS NULL AND %2 IN (%3)").arg(S(k.orders), S(k.key), kept),
                 {date, NewLockStamp(), session});
    }
    sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(table), {session});
    return 1;
}

// fnCfStampaRevIncMandAnn
int Abandon(CallContext& c, const OrderPrintKind& k)
{
    c.sql().exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(S(k.table)), {c.sessionCode()});
    return 1;
}

void Register(const OrderPrintKind& k, const char* calculate, const char* exclude, const char* record)
{
    const QString pk = S(k.package);
    RegisterFunction(pk, S(calculate),
                     {SessionParam(), In(S("ESER"), ParamType::Integer), In(S("DTALAVORO"), ParamType::Date), In(S("NUMDA"), ParamType::Integer),
                      In(S("NUMA"), ParamType::Integer), In(S("IDRUTENTE"), ParamType::Integer), In(S("IDRGRUTENTI"), ParamType::Integer),
                      In(S("FLSTAMPATO"), ParamType::Flag), Out(S("NOMEVISTA"))},
                     [&k](CallContext& c) { return Calculate(c, k); });
    RegisterFunction(pk, S(exclude), {SessionParam(), In(RowKey(k), ParamType::Integer)}, [&k](CallContext& c) { return Exclude(c, k); });
    RegisterFunction(pk, S(record), {SessionParam(), In(S("FLSTAMPATO"), ParamType::Flag)}, [&k](CallContext& c) { return Record(c, k); });
}

} // namespace

void RegisterOrderPrintDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(S("orderprint"), 1);
        for (const auto& [k, columns] : {std::pair{&kPayment, kPaymentColumns}, {&kCollection, kCollectionColumns}}) {
            Columns(m.table(S(k->table)), S(columns));
            m.view(S(k->view), S("SELECT * FROM %1").arg(S(k->table)));
        }
        Register(kPayment, "fnVWStampaMand", "fnUpdCfStampaRevIncMand", "fnUpdMandati");
        Register(kCollection, "fnVWStampaRev", "fnUpdCfStampaRevInc", "fnUpdReversali");
        RegisterFunction(S(kPayment.package), S("fnCfStampaRevIncMandAnn"), {SessionParam(), In(S("FLSTAMPATO"), ParamType::Flag)},
                         [](CallContext& c) { return Abandon(c, kPayment); });
        RegisterOrderPrintCancelFunctions({"pkGestEntrateRev", "fnCFReversaliDtaStampaUpd", "fnCFRevAnnullaDtaStampaUpd", "CFREVERSALI", "IDREV",
                                           "NUMREV", "La reversale", "non è stata stampata", "le reversali"});
    });
}

} // namespace corvan::db
