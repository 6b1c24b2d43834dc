// The rows of the two prints of assessments, written for the calling session and named by session
// views; annulled assessments are never printed.
// - fnVWAccertamenti, the list: one head per assessment of the range of years chosen by number, date
//   (from), chapter and article, U.E.B. or debtor, and one row per debtor of its details (only the
//   debtor asked, when one is). IMPINIACC is the initial amount, TOTVARIAZ the variations, TOTACC
//   the two together, TOTREV what the collection orders not annulled took, net of their reductions,
//   TOTRISC what the treasurer collected on them. "A" keeps the assessments still open (something
//   left to take by orders), "C" the closed ones, "T" all.
// - fnVWMastroAccertamenti, the ledger of a year: one row per assessment detail (an assessment
//   without details has one row of its own while no detail criterion is given) with its head, what
//   was assessed and taken by orders and the difference (DIFFACCREV); the totals view gives the sum
//   of the heads' initial amounts (IMPINITESTTOT), each assessment once.
// A criterion left empty chooses nothing out; every value is bound.

#include "database/engine/Function.h"
#include "database/expenditure/prints/LedgerSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkGestStampeEntrate");
const QString kHeads = QStringLiteral("CFPRNACCTEST");
const QString kDebtors = QStringLiteral("CFPRNACCDETT");
const QString kLedger = QStringLiteral("CFPRNMASTROACC");

using namespace revenueprints;
using movementsql::AssessmentAmount;
using movementsql::AssessmentDetailAmount;
using movementsql::AssessmentVariations;
using movementsql::Collected;

// What the orders took of the details of the assessment `e`, and what the treasurer collected of it.
QString TakenByOrders(const QString& e)
{
    return S("(SELECT COALESCE(SUM(%2), 0) FROM CFDETTACCERTAMENTI zd WHERE zd.IDACC = %1.IDACC)")
        .arg(e, Collected(S("zd.IDACC"), S("zd.NUMDETTACC")));
}
QString CollectedOnAssessment(const QString& e)
{
    return S("(SELECT COALESCE(SUM(%2), 0) FROM CFDETTACCERTAMENTI zd WHERE zd.IDACC = %1.IDACC)").arg(e, CollectedOnAssessmentDetail(S("zd")));
}

int ListAssessments(CallContext& c)
{
    SqlRunner& sql = c.sql();
    if (c.isNull(S("ESERDA")) || c.isNull(S("ESERA")))
        return c.fail(S("Gli esercizi sono obbligatori."));
    const QString kind = c.text(S("TIPO")).trimmed().toUpper();
    if (!kind.isEmpty() && kind != QLatin1String("A") && kind != QLatin1String("C") && kind != QLatin1String("T"))
        return c.fail(S("Gli accertamenti si scelgono aperti con \"A\", chiusi con \"C\", tutti con \"T\"."));
    Conditions w;
    w.add(S("e.ESER >= ? AND e.ESER <= ?"), {c.value(S("ESERDA")), c.value(S("ESERA"))});
    w.ifSet(c.value(S("ACCDA")), S("e.NUMACC >= ?"));
    w.ifSet(c.value(S("ACCA")), S("e.NUMACC <= ?"));
    w.ifSet(c.value(S("DTADA")), S("e.DTAACC >= ?"));
    w.ifSet(c.value(S("UEB")), S("c.UEB = ?"));
    ChapterAndPartyConditions(w, c, S("e"), S("IDACC"), S("CFDETTACCERTAMENTI"));
    if (kind == QLatin1String("A") || kind == QLatin1String("C"))
        w.add(movementsql::AssessmentToCollect(S("e")) + (kind == QLatin1String("A") ? S(" <> 0") : S(" = 0")));

    StartRows(c, kHeads);
    StartRows(c, kDebtors);
    sql.exec(S("INSERT INTO %1 (CODSES, IDACC, ESER, NUMACC, DATAACC, OGGETTO, NUMCDR, DESCDR, CODRESP, DESRESP, DESANAGRCAP, UEBCODVOCE, "
               "CAPART, IMPINIACCTESTATA, TOTVARIAZ, TOTACC, TOTREV, TOTRISC) SELECT %2, e.IDACC, e.ESER, e.NUMACC, e.DTAACC, %3, %4, %5, %6, "
               "COALESCE(e.IMPINI, 0), %7, %8, %9 FROM CFACCERTAMENTI e")
                 .arg(kHeads)
                 .arg(c.sessionCode())
                 .arg(MlJoinSql(S("OGGETTO"), S("e")), CentreColumns(S("e")), UebEconomicItem(S("c")), ChapterArticle(S("c")),
                      AssessmentVariations(S("e")), AssessmentAmount(S("e")), TakenByOrders(S("e")) + S(", ") + CollectedOnAssessment(S("e"))) +
                 ChapterJoins(S("e")) + S(" WHERE e.DTAANN IS NULL") + w.sql,
             w.values);

    Conditions debtor;
    debtor.add(S("t.CODSES = ?"), {c.sessionCode()});
    debtor.ifSet(c.value(S("IDCREDDEB")), S("d.IDCREDDEB = ?"));
    const QString assessed = AssessmentDetailAmount(S("d"));
    sql.exec(S("INSERT INTO %1 (CODSES, RIGA, IDACC, ESER, NUMACC, IDCREDDEB, DEBITORE, IMPINIACC, TOTVARIAZ, TOTACC, TOTREV, TOTRISC) "
               "SELECT %2, ROW_NUMBER() OVER (ORDER BY q.ESER, q.NUMACC, q.IDCREDDEB), q.IDACC, q.ESER, q.NUMACC, q.IDCREDDEB, MAX(q.DEBITORE), "
               "SUM(q.IMPINI), SUM(q.TOTACC - q.IMPINI), SUM(q.TOTACC), SUM(q.TOTREV), SUM(q.TOTRISC) FROM (SELECT t.IDACC, t.ESER, "
               "t.NUMACC, d.IDCREDDEB, cr.DENOMINAZIONE AS DEBITORE, COALESCE(d.IMPINI, 0) AS IMPINI, %3 AS TOTACC, %4 AS TOTREV, "
               "%5 AS TOTRISC FROM %6 t JOIN CFDETTACCERTAMENTI d ON d.IDACC = t.IDACC "
               "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB WHERE 1 = 1%7) q "
               "GROUP BY q.IDACC, q.ESER, q.NUMACC, q.IDCREDDEB")
                 .arg(kDebtors)
                 .arg(c.sessionCode())
                 .arg(assessed, Collected(S("d.IDACC"), S("d.NUMDETTACC")), CollectedOnAssessmentDetail(S("d")), kHeads, debtor.sql),
             debtor.values);
    c.setOutput(S("VISTADETT"), c.createSessionView(S("VWPRNACCDETT"), S("SELECT t.*") + OwnRows(kDebtors)));
    c.setOutput(S("VISTATEST"), c.createSessionView(S("VWPRNACCTEST"), S("SELECT t.IDACC AS ID, t.*") + OwnRows(kHeads)));
    return 1;
}

int Ledger(CallContext& c)
{
    SqlRunner& sql = c.sql();
    Conditions w;
    if (!LedgerCriteria(c, w, S("e"), S("ACC"), S("NUMACC"), S("DTAACC")))
        return 0;

    StartRows(c, kLedger);
    const QString object = LedgerSubject(S("e"));
    sql.exec(S("INSERT INTO %1 (CODSES, RIGA, IDACC, NUMDETTACC, ESER, NUMACC, DATAACC, UEBCODVOCE, CAPART, NUMCDR, DESCDR, CODRESP, DESRESP, "
               "DESANAGRCAP, OGGETTO, IMPINIACCTESTATA, IMPDESTACCTESTATA, IDCREDDEB, DEBITORE, OGGDETTAGLIO, TOTACC, TOTREV, DIFFACCREV) "
               "SELECT %2, ROW_NUMBER() OVER (ORDER BY q.ESER, q.NUMACC, q.NUMDETTACC), q.IDACC, q.NUMDETTACC, q.ESER, q.NUMACC, q.DTAACC, "
               "q.UEBCODVOCE, q.CAPART, q.NUMCDR, q.DESCDR, q.CODRESP, q.DESRESP, q.DESANAGRCAP, q.OGGETTO, q.IMPINI, q.IMPDEST, q.IDCREDDEB, "
               "q.DEBITORE, q.OGGDETTAGLIO, q.TOTACC, q.TOTREV, q.TOTACC - q.TOTREV FROM (SELECT e.IDACC, d.NUMDETTACC, e.ESER, e.NUMACC, "
               "e.DTAACC, %3 AS UEBCODVOCE, %4 AS CAPART, COALESCE(e.NUMCDR, ca.NUMCDR) AS NUMCDR, %5 AS DESCDR, "
               "COALESCE(e.CODRESP, ca.CODRESP) AS CODRESP, rs.DESRESP AS DESRESP, %6 AS DESANAGRCAP, %7 AS OGGETTO, "
               "COALESCE(e.IMPINI, 0) AS IMPINI, COALESCE(e.IMPDEST, 0) AS IMPDEST, d.IDCREDDEB, cr.DENOMINAZIONE AS DEBITORE, "
               "CASE WHEN d.IDACC IS NULL THEN NULL ELSE %8 END AS OGGDETTAGLIO, %9 AS TOTACC, %10 AS TOTREV "
               "FROM CFACCERTAMENTI e LEFT JOIN CFDETTACCERTAMENTI d ON d.IDACC = e.IDACC "
               "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB")
                 .arg(kLedger)
                 .arg(c.sessionCode())
                 .arg(UebEconomicItem(S("c")), ChapterArticle(S("c")), MlJoinSql(S("DESCDR"), S("cd")), MlJoinSql(S("DESANAGRCAP"), S("g")),
                      MlJoinSql(S("OGGETTO"), S("e")), object, AssessmentDetailAmount(S("d")), Collected(S("d.IDACC"), S("d.NUMDETTACC"))) +
                 ChapterJoins(S("e")) + S(" WHERE e.DTAANN IS NULL") + w.sql + S(") q"),
             w.values);
    c.setOutput(S("VISTA"), c.createSessionView(S("VWPRNMASTROACC"), S("SELECT t.RIGA AS ID, t.*") + OwnRows(kLedger)));
    c.setOutput(S("VISTATOT"), c.createSessionView(S("VWPRNMASTROACCTOT"), LedgerTotal(kLedger, S("IDACC"), S("IMPINIACCTESTATA"))));
    return 1;
}

} // namespace

void DeclareAssessmentListPrints(Module& m)
{
    const QString amounts = S(" IMPINIACC:a TOTVARIAZ:a TOTACC:a TOTREV:a TOTRISC:a");
    Columns(m.table(kHeads), S("*CODSES:i *IDACC:i ESER:i NUMACC:i DATAACC:d OGGETTO:t4000 NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 "
                               "DESANAGRCAP:t4000 UEBCODVOCE:t32 CAPART:t20 IMPINIACCTESTATA:a TOTVARIAZ:a TOTACC:a TOTREV:a TOTRISC:a"));
    Columns(m.table(kDebtors), S("*CODSES:i *RIGA:i IDACC:i ESER:i NUMACC:i IDCREDDEB:i DEBITORE:t346") + amounts);
    Columns(m.table(kLedger), S("*CODSES:i *RIGA:i IDACC:i NUMDETTACC:i ESER:i NUMACC:i DATAACC:d UEBCODVOCE:t32 CAPART:t20 NUMCDR:i "
                                "DESCDR:t4000 CODRESP:t4 DESRESP:t255 DESANAGRCAP:t4000 OGGETTO:t4000 IMPINIACCTESTATA:a "
                                "IMPDESTACCTESTATA:a IDCREDDEB:i DEBITORE:t346 OGGDETTAGLIO:t4000 TOTACC:a TOTREV:a DIFFACCREV:a"));
}

void RegisterAssessmentListPrints()
{
    const Param session = SessionParam(S("CODSES"));
    RegisterFunction(kPackage, S("fnVWAccertamenti"),
                     {session, In(S("ESERDA"), ParamType::Integer), In(S("ESERA"), ParamType::Integer), In(S("ACCDA"), ParamType::Integer),
                      In(S("ACCA"), ParamType::Integer), In(S("DTADA"), ParamType::Date), In(S("CAP"), ParamType::Integer),
                      In(S("ART"), ParamType::Integer), In(S("UEB")), In(S("IDCREDDEB"), ParamType::Integer), In(S("TIPO"), ParamType::Flag),
                      Out(S("VISTADETT")), Out(S("VISTATEST"))},
                     &ListAssessments);
    RegisterFunction(kPackage, S("fnVWMastroAccertamenti"),
                     {session, In(S("ESER"), ParamType::Integer), In(S("ACCDA"), ParamType::Integer), In(S("ACCA"), ParamType::Integer),
                      In(S("DTADA"), ParamType::Date), In(S("DTAA"), ParamType::Date), In(S("CAPDA"), ParamType::Integer),
                      In(S("CAPA"), ParamType::Integer), In(S("ARTDA"), ParamType::Integer), In(S("ARTA"), ParamType::Integer), In(S("UEBDA")),
                      In(S("UEBA")), In(S("IDCREDDEB"), ParamType::Integer), In(S("CDCDA")), In(S("CDCA")), Out(S("VISTA")), Out(S("VISTATOT"))},
                     &Ledger);
}

} // namespace corvan::db
