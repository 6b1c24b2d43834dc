// The ledger of the commitments of a year, written for the calling session: one row per commitment
// detail (a commitment without details has one row of its own while no detail criterion is given)
// of the commitments not cancelled, within ranges of numbers, dates, chapters and articles (taken
// together), U.E.B. and cost centres and for one creditor. A row carries its commitment (number,
// date, centre, manager, chapter with its restriction, initial amount) and, of the detail, what it
// imputes (TOTIMP, its committed figure), what the liquidations not cancelled took of it (TOTLIQ),
// what the orders took (TOTMANDATI) and what is still to order (DIFFIMPMAND). The totals view gives
// the sum of the commitments' initial amounts, each commitment once.
//
// VWPRNCOMUNICAIMPEGNI, the letter telling a creditor of the commitments taken in its favour: one
// row per detail of a commitment not cancelled that names a creditor, with where the creditor lives,
// the commitment's act, what the commitment and the detail commit, and the tender and project codes.

#include "database/expenditure/prints/ExpenditureRegisters.h"

#include "database/budget/structure/Figures.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/expenditure/prints/LedgerSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kLedger = QStringLiteral("CFPRNMASTROIMP");
constexpr figures::Side kSide = figures::Side::Expenditure;

using namespace revenueprints;

int Ledger(CallContext& c)
{
    SqlRunner& sql = c.sql();
    Conditions w;
    if (!LedgerCriteria(c, w, S("i"), S("IMP"), S("NUMIMP"), S("DTAIMP")))
        return 0;

    StartRows(c, kLedger);
    const QString object = LedgerSubject(S("i"));
    const auto ofDetail = [](const QString& figure) { return S("CASE WHEN d.IDIMP IS NULL THEN 0 ELSE %1 END").arg(figure); };
    InsertNumbered(c, kLedger,
                   S("IDIMP, NUMDETTIMP, ESER, NUMIMP, DATAIMP, NUMCDR, DESCDR, CODRESP, DESRESP, DESANAGRCAP, UEB, CODVOCE, CAP, ART, "
                     "DESVINCOLO, OGGETTO, IMPINIIMPTESTATA, IDCREDDEB, CREDITORE, OGGDETTAGLIO, CODCDC, DESCDC, TOTIMP, TOTLIQ, TOTMANDATI"),
                   QString(),
                   S("SELECT i.IDIMP, d.NUMDETTIMP, i.ESER, i.NUMIMP, i.DTAIMP, %1, c.UEB, c.CODVOCE, c.CAP, c.ART, "
                     "CASE WHEN de.IDDEST IS NULL THEN NULL ELSE %2 END, %3, COALESCE(i.IMPINI, 0), d.IDCREDDEB, cr.DENOMINAZIONE, "
                     "CASE WHEN d.IDIMP IS NULL THEN NULL ELSE %4 END, d.CODCDC, %5, %6, %7, %8 FROM CFIMPEGNI i "
                     "LEFT JOIN CFDETTIMPEGNI d ON d.IDIMP = i.IDIMP LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
                     "LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = d.CODCDC LEFT JOIN CFDESTUSO du ON du.IDDESTUSO = i.IDDESTUSO "
                     "LEFT JOIN CFDESTINAZIONI de ON de.IDDEST = du.IDDEST")
                           .arg(CentreColumns(S("i")), MlJoinSql(S("DESDEST"), S("de")), MlJoinSql(S("OGGETTO"), S("i")), object,
                                MlJoinSql(S("DESCDC"), S("cc")), ofDetail(figures::DetailCommitted(kSide, S("d"))),
                                ofDetail(movementsql::Liquidated(S("d.IDIMP"), S("d.NUMDETTIMP"))),
                                ofDetail(figures::OrderedAsAt(kSide, S("d"), S("'9999-12-31'"), true))) +
                       ChapterJoins(S("i")) + S(" WHERE i.DTAANN IS NULL") + w.sql,
                   S("q.ESER, q.NUMIMP, q.NUMDETTIMP"), w.values);
    // still to order: what the detail imputes less what the orders took, once each row
    sql.exec(S("UPDATE %1 SET DIFFIMPMAND = TOTIMP - TOTMANDATI WHERE CODSES = ?").arg(kLedger), {c.sessionCode()});
    c.setOutput(S("VISTA"), c.createSessionView(S("VWPRNMASTROIMP"), S("SELECT t.RIGA AS ID, t.*") + OwnRows(kLedger)));
    c.setOutput(S("VISTATOT"), c.createSessionView(S("VWPRNMASTROIMPTOT"), LedgerTotal(kLedger, S("IDIMP"), S("IMPINIIMPTESTATA"))));
    return 1;
}

} // namespace

void DeclareCommitmentLedger(Module& m)
{
    Columns(m.table(kLedger), S("*CODSES:i *RIGA:i IDIMP:i NUMDETTIMP:i ESER:i NUMIMP:i DATAIMP:d NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 "
                                "DESANAGRCAP:t4000 UEB:t20 CODVOCE:t10 CAP:i ART:i DESVINCOLO:t4000 OGGETTO:t4000 IMPINIIMPTESTATA:a IDCREDDEB:i "
                                "CREDITORE:t346 OGGDETTAGLIO:t4000 CODCDC:t4 DESCDC:t4000 TOTIMP:a TOTLIQ:a TOTMANDATI:a DIFFIMPMAND:a"));
    const QString committed = figures::Committed(kSide, S("i")), detail = figures::DetailCommitted(kSide, S("d"));
    m.view(S("VWPRNCOMUNICAIMPEGNI"),
           S("SELECT CAST(i.IDIMP AS VARCHAR(12)) || '-' || CAST(d.NUMDETTIMP AS VARCHAR(6)) AS ID, d.IDCREDDEB, i.IDATTO, a.NUMATTO, a.DTAATTO, "
             "cr.DENOMINAZIONE, cr.INDIRIZZO, TRIM(COALESCE(COALESCE(cr.CODCAP, ct.CODCAP) || ' ', '') || COALESCE(ct.DESCITTA, '') || "
             "COALESCE(' (' || pr.DESSIGLAPROV || ')', '')) AS RESIDENZA, i.IDIMP, d.NUMDETTIMP, i.ESER, i.NUMIMP, i.DTAIMP AS DATAIMP, ") +
               MlJoinSql(S("OGGETTO"), S("i")) + S(" AS OGGETTO, ") + committed + S(" AS IMPORTOT, ") + detail +
               S(" AS IMPEGNATO, d.CODCIG, d.CODCUP FROM CFIMPEGNI i JOIN CFDETTIMPEGNI d ON d.IDIMP = i.IDIMP "
                 "JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB LEFT JOIN CPCITTA ct ON ct.IDRCITTA = cr.IDRCITTARES "
                 "LEFT JOIN CPPROVINCIA pr ON pr.IDRPROVINCIA = ct.IDRPROVINCIA LEFT JOIN CFATTI a ON a.IDATTO = i.IDATTO "
                 "WHERE i.DTAANN IS NULL"));
}

void RegisterCommitmentLedger()
{
    RegisterFunction(S("pkGestStampeSpese"), S("fnVWMastroImpegni"),
                     {SessionParam(S("CODSES")), In(S("ESER"), ParamType::Integer), In(S("IMPDA"), ParamType::Integer), In(S("IMPA"), ParamType::Integer),
                      In(S("DTADA"), ParamType::Date), In(S("DTAA"), ParamType::Date), In(S("CAPDA"), ParamType::Integer),
                      In(S("CAPA"), ParamType::Integer), In(S("ARTDA"), ParamType::Integer), In(S("ARTA"), ParamType::Integer), In(S("UEBDA")),
                      In(S("UEBA")), In(S("IDCREDDEB"), ParamType::Integer), In(S("CDCDA")), In(S("CDCA")), Out(S("VISTA")), Out(S("VISTATOT"))},
                     &Ledger);
}

} // namespace corvan::db
