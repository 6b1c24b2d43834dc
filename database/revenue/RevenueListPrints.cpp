// The rows of the three lists of collection orders, written for the calling session and named by
// session views:
// - fnVWReversali, the list of orders with the assessments they collect: one head per order of the
//   year (annulled ones only when asked, and then only those), one detail per order detail. The
//   head's TOTREV is what its details take, TOTSTORNIREV their reductions, TOTRISC what the treasurer
//   collected; a detail carries its assessment detail's amount (IMPINIREV, with its variations) and
//   what the orders not annulled leave of it (DISPACC). The totals view gives SOMMAACC, the listed
//   orders net of their reductions: once for all of them (LIVELLO "T") and once for each user who
//   made them (LIVELLO "U"), so that a list restricted to one user totals that user's orders.
// - fnVWRiscCodMecc, the orders of a range of years by mechanographic code: one row per detail of
//   an order not annulled, at its amount net of its reductions (TOTREV); the U.E.B. is chosen by its
//   title (character 1), category (2 and 3) and resource (4 to 7), each within its own bounds.
// - fnVWGiornReversali, the journal: one row per order not annulled, net of its reductions, split
//   into residues (IMPREVRES, details on an assessment of an earlier year) and competence
//   (IMPREVCOMP), with what the treasurer collected (RISCOSSO) and what is still to collect
//   (RIMANENZA); "S" keeps the orders collected in full, "N" the others.
// A criterion left empty chooses nothing out; every value is bound.

#include "database/budget/structure/Figures.h"
#include "database/engine/Function.h"
#include "database/expenditure/prints/OrdersByCode.h"
#include "database/expenditure/prints/OrdersJournal.h"
#include "database/expenditure/prints/RevenuePrintSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkGestStampeEntrate");
const QString kHeads = QStringLiteral("CFPRNREVTEST");
const QString kDetails = QStringLiteral("CFPRNREVDETT");

using revenueprints::ChapterArticle;
using revenueprints::ChapterJoins;
using revenueprints::CentreColumns;
using revenueprints::CollectedOnDetail;
using revenueprints::Conditions;
using revenueprints::DetailReductions;
using revenueprints::OrderUser;
using revenueprints::OwnRows;
using revenueprints::StartRows;

// An order detail `d` net of its reductions.
QString Net(const QString& d) { return movementsql::CollectionDetailAmount(d); }

int ListOrders(CallContext& c)
{
    SqlRunner& sql = c.sql();
    if (c.isNull(S("ESER")))
        return c.fail(S("L'esercizio è obbligatorio."));
    Conditions w;
    if (!revenueprints::CancelledOrders(c, w, S("FLANNULLATE"), S("r"), S("Le reversali annullate si chiedono con \"S\" o \"N\".")))
        return 0;
    w.add(S("r.ESER = ?"), {c.value(S("ESER"))});
    w.ifSet(c.value(S("REVDA")), S("r.NUMREV >= ?"));
    w.ifSet(c.value(S("REVA")), S("r.NUMREV <= ?"));
    w.ifSet(c.value(S("DTADA")), S("r.DTAREV >= ?"));
    w.ifSet(c.value(S("UEB")), S("c.UEB = ?"));
    revenueprints::ChapterAndPartyConditions(w, c, S("r"), S("IDREV"), S("CFDETTREVERSALI"));

    StartRows(c, kHeads);
    StartRows(c, kDetails);
    const QString session = QString::number(c.sessionCode());
    sql.exec(S("INSERT INTO %1 (CODSES, IDREV, ESER, NUMREV, DATAREV, NUMCDR, DESCDR, CODRESP, DESRESP, DESANAGRCAP, CAP, ART, UEB, "
               "CODVOCE, OGGETTO, IMPINIREVTESTATA, IDRUTENTE) SELECT %2, r.IDREV, r.ESER, r.NUMREV, r.DTAREV, %3, c.CAP, c.ART, c.UEB, "
               "c.CODVOCE, %4, COALESCE(r.IMPINI, 0), %5 FROM CFREVERSALI r%6 WHERE 1 = 1%7")
                 .arg(kHeads, session, CentreColumns(S("r")), MlJoinSql(S("OGGETTO"), S("r")), OrderUser(S("r")), ChapterJoins(S("r")), w.sql),
             w.values);
    const QString assessed = movementsql::AssessmentDetailAmount(S("da"));
    // the order detail's object, else its assessment detail's
    const QString object = S("CASE WHEN COALESCE(d.OGGETTO, '') = '' THEN %1 ELSE %2 END")
                               .arg(MlJoinSql(S("OGGETTO"), S("da")), MlJoinSql(S("OGGETTO"), S("d")));
    sql.exec(S("INSERT INTO %1 (CODSES, IDREV, NUMDETTREV, IDCREDDEB, DEBITORE, ESERACC, NUMACC, DTAMOVACC, OGGDETTAGLIO, IMPINIREV, "
               "DISPACC, TOTREV, TOTSTORNIREV, TOTRISC) SELECT %2, d.IDREV, d.NUMDETTREV, d.IDCREDDEB, cr.DENOMINAZIONE, ea.ESER, ea.NUMACC, "
               "COALESCE(da.DTAMOV, ea.DTAACC), %3, %4, %4 - %5, COALESCE(d.IMPINI, 0), %6, %7 FROM %8 t "
               "JOIN CFDETTREVERSALI d ON d.IDREV = t.IDREV LEFT JOIN CFACCERTAMENTI ea ON ea.IDACC = d.IDACC "
               "LEFT JOIN CFDETTACCERTAMENTI da ON da.IDACC = d.IDACC AND da.NUMDETTACC = d.NUMDETTACC "
               "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB WHERE t.CODSES = ?")
                 .arg(kDetails, session, object, assessed, movementsql::Collected(S("da.IDACC"), S("da.NUMDETTACC")), DetailReductions(S("d")),
                      CollectedOnDetail(S("d")), kHeads),
             {c.sessionCode()});
    const QString& head = kHeads;
    sql.exec(S("UPDATE %1 SET TOTREV = %2, TOTSTORNIREV = %3, TOTRISC = %4 WHERE CODSES = ?")
                 .arg(head, figures::OrderDetailsTotal(figures::Side::Revenue, head), figures::OrderReductions(figures::Side::Revenue, head),
                      figures::Paid(figures::Side::Revenue, head)),
             {c.sessionCode()});

    c.setOutput(S("VISTADETT"), c.createSessionView(S("VWPRNREVDETT"), S("SELECT t.*") + OwnRows(kDetails)));
    c.setOutput(S("VISTATEST"), c.createSessionView(S("VWPRNREVTEST"), S("SELECT t.IDREV AS ID, t.*") + OwnRows(kHeads)));
    // the listed orders' details, each net of its reductions
    const QString net = S("CAST(COALESCE(SUM(%1), 0) AS BIGINT) AS SOMMAACC").arg(figures::OrderDetailAmount(figures::Side::Revenue, S("d")));
    const QString listed = S(" FROM %1 t JOIN CFDETTREVERSALI d ON d.IDREV = t.IDREV WHERE t.CODSES = :CODSESSIONE").arg(kHeads);
    c.setOutput(S("VISTATOT"), c.createSessionView(S("VWPRNREVTOT"), revenueprints::LevelTotals(listed, net)));
    return 1;
}

} // namespace

void DeclareRevenueListPrints(Module& m)
{
    const QString centre = S(" NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 DESANAGRCAP:t4000 ");
    Columns(m.table(kHeads), S("*CODSES:i *IDREV:i ESER:i NUMREV:i DATAREV:d CAP:i ART:i UEB:t20 CODVOCE:t10 OGGETTO:t4000 "
                               "IMPINIREVTESTATA:a TOTREV:a TOTSTORNIREV:a TOTRISC:a IDRUTENTE:i") + centre);
    Columns(m.table(kDetails), S("*CODSES:i *IDREV:i *NUMDETTREV:i IDCREDDEB:i DEBITORE:t346 ESERACC:i NUMACC:i DTAMOVACC:d "
                                 "OGGDETTAGLIO:t4000 IMPINIREV:a DISPACC:a TOTREV:a TOTSTORNIREV:a TOTRISC:a"));
    DeclareOrdersByCode(m, CollectionsByCodeSide());
    DeclareOrdersJournal(m, CollectionJournalSide());
}

void RegisterRevenueListPrints()
{
    const Param session = SessionParam(S("CODSES"));
    RegisterFunction(kPackage, S("fnVWReversali"),
                     {session, In(S("ESER"), ParamType::Integer), In(S("REVDA"), ParamType::Integer), In(S("REVA"), ParamType::Integer),
                      In(S("DTADA"), ParamType::Date), In(S("CAP"), ParamType::Integer), In(S("ART"), ParamType::Integer), In(S("UEB")),
                      In(S("IDCREDDEB"), ParamType::Integer), In(S("FLANNULLATE"), ParamType::Flag), Out(S("VISTADETT")), Out(S("VISTATEST")),
                      Out(S("VISTATOT"))},
                     &ListOrders);
    RegisterOrdersByCode(CollectionsByCodeSide());
    RegisterOrdersJournal(CollectionJournalSide());
}

} // namespace corvan::db
