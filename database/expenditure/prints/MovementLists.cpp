// The rows of the list prints of commitments and payment orders, written for the calling session and
// named by session views. A criterion left empty chooses nothing out; every value is bound; a range
// whose end comes before its start is refused.
//
// fnVWImpegni: one head per commitment of the year not cancelled, one detail per commitment detail.
// A head carries what it commits (IMPIMP), what the orders took of it (TOTMAND) and what is still to
// order (DISPIMP); a detail the same of itself. "A" keeps the commitments whose details do not yet
// hold all they commit (something still to impute to a creditor), "C" the others, "P" the bookings:
// those without a detail naming a creditor; "T" all. With "Automatici" only the commitments with an
// automatic detail, and with "Spese a calcolo" too only those with a detail of calculated expenses.
//
// fnVWPrnElencoMand: one head per payment order of the year, not cancelled ("N") or cancelled only
// ("S"), one detail per order detail. IMPINIMAND is the order's own amount, TOTSTORNIMAND its
// reductions, TOTMAND what it amounts to, TOTIMP the committed figure of its commitment; a detail
// carries its liquidation and commitment, its amount, reductions and net amount, and what its
// commitment's detail still has to order (DISPIMP). The totals view gives the sums of the heads once
// for all of them (LIVELLO "T") and once per user who made them (LIVELLO "U").

#include "database/expenditure/prints/MovementLists.h"

#include "database/budget/structure/Figures.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/expenditure/prints/RevenuePrintSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = QStringLiteral("pkGestStampeSpese");
const QString kCommitmentHeads = QStringLiteral("CFPRNELIMPTEST"), kCommitmentDetails = QStringLiteral("CFPRNELIMPDETT");
const QString kOrderHeads = QStringLiteral("CFPRNELMANDTEST"), kOrderDetails = QStringLiteral("CFPRNELMANDDETT");
constexpr figures::Side kSide = figures::Side::Expenditure;

using revenueprints::CentreColumns;
using revenueprints::ChapterJoins;
using revenueprints::Conditions;
using revenueprints::OwnRows;
using revenueprints::StartRows;

// A range of `from` and `to` on `column`, refused when it is reversed.
bool Range(CallContext& c, Conditions& w, const char* from, const char* to, const QString& column)
{
    const QVariant a = c.value(S(from)), b = c.value(S(to));
    const auto set = [](const QVariant& v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); };
    if (set(a) && set(b)) {
        const bool numeric = a.typeId() != QMetaType::QString;
        if (numeric ? b.toLongLong() < a.toLongLong() : b.toString().trimmed() < a.toString().trimmed())
            return false;
    }
    w.ifSet(a, column + S(" >= ?"));
    w.ifSet(b, column + S(" <= ?"));
    return true;
}

int RefuseRange(CallContext& c) { return c.fail(S("Un intervallo finisce prima del suo inizio.")); }

// What every head carries of its movement `h`: centre, manager, chapter and subject.
const QString kHeadColumns = QStringLiteral("NUMCDR, DESCDR, CODRESP, DESRESP, DESANAGRCAP, CAP, ART, UEB, CODVOCE, OGGETTO");
QString HeadValues(const QString& h)
{
    return CentreColumns(h) + S(", c.CAP, c.ART, c.UEB, c.CODVOCE, ") + MlJoinSql(S("OGGETTO"), h);
}

int ListCommitments(CallContext& c)
{
    SqlRunner& sql = c.sql();
    if (c.isNull(S("ESER")))
        return c.fail(S("L'esercizio è obbligatorio."));
    const QString kind = c.text(S("FLPRENOTATO")).trimmed().toUpper();
    if (!kind.isEmpty() && !QStringList{S("T"), S("A"), S("C"), S("P")}.contains(kind))
        return c.fail(S("Gli impegni si scelgono tutti con \"T\", con disponibilità ad imputare con \"A\", senza con \"C\", prenotati con \"P\"."));
    Conditions w;
    w.add(S("i.ESER = ?"), {c.value(S("ESER"))});
    if (!Range(c, w, "IMPDA", "IMPA", S("i.NUMIMP")) || !Range(c, w, "DTADA", "DTAA", S("i.DTAIMP")) ||
        !Range(c, w, "UEBDA", "UEBA", S("c.UEB")) || !Range(c, w, "CDRDA", "CDRA", S("COALESCE(i.NUMCDR, ca.NUMCDR)")) ||
        !Range(c, w, "RESPDA", "RESPA", S("COALESCE(i.CODRESP, ca.CODRESP)")))
        return RefuseRange(c);
    revenueprints::ChapterAndPartyConditions(w, c, S("i"), S("IDIMP"), S("CFDETTIMPEGNI"));
    const QString details = S("(SELECT COALESCE(SUM(%1), 0) FROM CFDETTIMPEGNI zd WHERE zd.IDIMP = i.IDIMP)")
                                .arg(figures::DetailCommitted(kSide, S("zd")));
    const QString committed = figures::Committed(kSide, S("i"));
    if (kind == QLatin1String("A"))
        w.add(S("%1 > %2").arg(committed, details));
    else if (kind == QLatin1String("C"))
        w.add(S("%1 <= %2").arg(committed, details));
    else if (kind == QLatin1String("P"))
        w.add(S("NOT EXISTS (SELECT 1 FROM CFDETTIMPEGNI zd WHERE zd.IDIMP = i.IDIMP AND zd.IDCREDDEB IS NOT NULL)"));
    const auto ticked = [&](const char* name) { return c.text(S(name)).trimmed().toUpper() == QLatin1String("S"); };
    if (ticked("FLAUT"))
        w.add(S("EXISTS (SELECT 1 FROM CFDETTIMPEGNI zd WHERE zd.IDIMP = i.IDIMP AND zd.FLAUT = 'S'%1)")
                  .arg(ticked("FLAUTSC") ? S(" AND zd.FLAUTSC = 'S'") : QString()));
    w.add(S("i.DTAANN IS NULL"));

    StartRows(c, kCommitmentHeads);
    StartRows(c, kCommitmentDetails);
    const QString session = QString::number(c.sessionCode());
    const QString ordered = figures::Ordered(kSide, S("i"));
    sql.exec(S("INSERT INTO %1 (CODSES, IDIMP, ESER, NUMIMP, DTAIMP, %2, DESATTOTESTATA, IMPIMP, TOTMAND, DISPIMP) "
               "SELECT %3, i.IDIMP, i.ESER, i.NUMIMP, i.DTAIMP, %4, %5, %6, %7, %6 - %7 FROM CFIMPEGNI i%8%9 WHERE 1 = 1%10")
                 .arg(kCommitmentHeads, kHeadColumns, session, HeadValues(S("i")), DesEstesaSql(), committed, ordered, ChapterJoins(S("i")),
                      movementsql::ActJoin(S("i.IDATTO")))
                 .arg(w.sql),
             w.values);
    const QString detail = figures::DetailCommitted(kSide, S("d"));
    const QString toOrder = figures::DetailToOrder(kSide, S("d"));
    sql.exec(S("INSERT INTO %1 (CODSES, IDIMP, NUMIMP, NUMDETTIMP, IDCREDDEB, CREDITORE, CODCDC, OGGDETTAGLIO, IMPDETT, TOTMANDDETT, DISPDETT) "
               "SELECT %2, t.IDIMP, t.NUMIMP, d.NUMDETTIMP, d.IDCREDDEB, cr.DENOMINAZIONE, d.CODCDC, %3, %4, %4 - %5, %5 FROM %6 t "
               "JOIN CFDETTIMPEGNI d ON d.IDIMP = t.IDIMP LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB WHERE t.CODSES = ?")
                 .arg(kCommitmentDetails, session, MlJoinSql(S("OGGETTO"), S("d")), detail, toOrder, kCommitmentHeads),
             {c.sessionCode()});
    c.setOutput(S("VISTADETT"), c.createSessionView(S("VWPRNELIMPDETT"), S("SELECT t.*") + OwnRows(kCommitmentDetails)));
    c.setOutput(S("VISTATEST"), c.createSessionView(S("VWPRNELIMPTEST"), S("SELECT t.IDIMP AS ID, t.*") + OwnRows(kCommitmentHeads)));
    return 1;
}

int ListOrders(CallContext& c)
{
    SqlRunner& sql = c.sql();
    if (c.isNull(S("ESER")))
        return c.fail(S("L'esercizio è obbligatorio."));
    Conditions w;
    if (!revenueprints::CancelledOrders(c, w, S("FLANNULLATI"), S("o"), S("I mandati annullati si chiedono con \"S\" o \"N\".")))
        return 0;
    w.add(S("o.ESER = ?"), {c.value(S("ESER"))});
    if (!Range(c, w, "MANDDA", "MANDA", S("o.NUMMAND")) || !Range(c, w, "DTADA", "DTAA", S("o.DTAMAND")))
        return RefuseRange(c);
    w.ifSet(c.value(S("UEB")), S("c.UEB = ?"));
    revenueprints::ChapterAndPartyConditions(w, c, S("o"), S("IDMAND"), S("CFDETTMANDATI"));
    // orders still being generated by a session are no orders yet
    w.add(S("o.CODSESGEN IS NULL"));

    StartRows(c, kOrderHeads);
    StartRows(c, kOrderDetails);
    const QString session = QString::number(c.sessionCode());
    const QString net = figures::OrderAmount(kSide, S("o"));
    sql.exec(S("INSERT INTO %1 (CODSES, IDMAND, ESER, NUMMAND, DTAMAND, %2, IMPINIMAND, TOTSTORNIMAND, TOTMAND, TOTIMP, IDRUTENTE) "
               "SELECT %3, o.IDMAND, o.ESER, o.NUMMAND, o.DTAMAND, %4, COALESCE(o.IMPINI, 0), %10, %5, "
               "CASE WHEN i.IDIMP IS NULL THEN 0 ELSE %6 END, %7 FROM CFMANDATI o%8 LEFT JOIN CFIMPEGNI i ON i.IDIMP = o.IDIMP WHERE 1 = 1%9")
                 .arg(kOrderHeads, kHeadColumns, session, HeadValues(S("o")), net, figures::Committed(kSide, S("i")),
                      revenueprints::OrderUser(S("o")), ChapterJoins(S("o")), w.sql, figures::OrderReductions(kSide, S("o"))),
             w.values);
    const QString detailNet = figures::OrderDetailAmount(kSide, S("d"));
    sql.exec(S("INSERT INTO %1 (CODSES, IDMAND, NUMDETTMAND, NUMLIQ, ESERLIQ, DTAMOVLIQ, NUMIMP, ESERIMP, DTAMOVIMP, IDCREDDEB, CREDITORE, "
               "OGGETTO, IMPINIDETTMAND, TOTSTORNIMAND, DISPIMP, TOTDETTMAND) SELECT %2, d.IDMAND, d.NUMDETTMAND, l.NUMLIQ, l.ESER, "
               "COALESCE(dl.DTAMOV, l.DTALIQ), ci.NUMIMP, ci.ESER, COALESCE(di.DTAMOV, ci.DTAIMP), d.IDCREDDEB, cr.DENOMINAZIONE, %3, "
               "COALESCE(d.IMPINI, 0), %7, CASE WHEN di.IDIMP IS NULL THEN 0 ELSE %5 END, %4 FROM %6 t "
               "JOIN CFDETTMANDATI d ON d.IDMAND = t.IDMAND LEFT JOIN CFLIQUIDAZIONI l ON l.IDLIQ = d.IDLIQ "
               "LEFT JOIN CFDETTLIQUIDAZIONI dl ON dl.IDLIQ = d.IDLIQ AND dl.NUMDETTLIQ = d.NUMDETTLIQ "
               "LEFT JOIN CFIMPEGNI ci ON ci.IDIMP = d.IDIMP LEFT JOIN CFDETTIMPEGNI di ON di.IDIMP = d.IDIMP AND di.NUMDETTIMP = d.NUMDETTIMP "
               "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB WHERE t.CODSES = ?")
                 .arg(kOrderDetails, session, MlJoinSql(S("OGGETTO"), S("d")), detailNet, figures::DetailToOrder(kSide, S("di")), kOrderHeads,
                      figures::DetailReductions(kSide, S("d"))),
             {c.sessionCode()});
    c.setOutput(S("VISTADETT"), c.createSessionView(S("VWPRNELMANDDETT"), S("SELECT t.*") + OwnRows(kOrderDetails)));
    c.setOutput(S("VISTATEST"), c.createSessionView(S("VWPRNELMANDTEST"), S("SELECT t.IDMAND AS ID, t.*") + OwnRows(kOrderHeads)));
    // the totals of the listed orders themselves, for all of them and for each user who made them
    const figures::OrderSums f = figures::SumsOfOrders(kSide, S("o"), S("i"));
    const QString sums = S("%1 AS IMPINIMAND, %2 AS TOTSTORNIMAND, %3 AS TOTMAND, %4 AS TOTIMP, %3 AS SOMMAIMP").arg(f.own, f.reductions, f.net, f.committed);
    const QString listed = S(" FROM %1 t JOIN CFMANDATI o ON o.IDMAND = t.IDMAND LEFT JOIN CFIMPEGNI i ON i.IDIMP = o.IDIMP "
                             "WHERE t.CODSES = :CODSESSIONE").arg(kOrderHeads);
    c.setOutput(S("VISTATOT"), c.createSessionView(S("VWPRNELMANDTOT"), revenueprints::LevelTotals(listed, sums)));
    return 1;
}

} // namespace

void DeclareMovementLists(Module& m)
{
    const QString centre = S(" NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 DESANAGRCAP:t4000 CAP:i ART:i UEB:t20 CODVOCE:t10 OGGETTO:t4000 ");
    Columns(m.table(kCommitmentHeads), S("*CODSES:i *IDIMP:i ESER:i NUMIMP:i DTAIMP:d DESATTOTESTATA:t4000 IMPIMP:a TOTMAND:a DISPIMP:a") + centre);
    Columns(m.table(kCommitmentDetails), S("*CODSES:i *IDIMP:i *NUMDETTIMP:i NUMIMP:i IDCREDDEB:i CREDITORE:t346 CODCDC:t4 OGGDETTAGLIO:t4000 "
                                           "IMPDETT:a TOTMANDDETT:a DISPDETT:a"));
    Columns(m.table(kOrderHeads), S("*CODSES:i *IDMAND:i ESER:i NUMMAND:i DTAMAND:d IMPINIMAND:a TOTSTORNIMAND:a TOTMAND:a TOTIMP:a IDRUTENTE:i") +
                                      centre);
    Columns(m.table(kOrderDetails), S("*CODSES:i *IDMAND:i *NUMDETTMAND:i NUMLIQ:i ESERLIQ:i DTAMOVLIQ:d NUMIMP:i ESERIMP:i DTAMOVIMP:d "
                                      "IDCREDDEB:i CREDITORE:t346 OGGETTO:t4000 IMPINIDETTMAND:a TOTSTORNIMAND:a DISPIMP:a TOTDETTMAND:a"));
}

void RegisterMovementLists()
{
    RegisterFunction(kPackage, S("fnVWImpegni"),
                     {SessionParam(S("CODSES")), In(S("ESER"), ParamType::Integer), In(S("IMPDA"), ParamType::Integer),
                      In(S("IMPA"), ParamType::Integer), In(S("DTADA"), ParamType::Date), In(S("DTAA"), ParamType::Date),
                      In(S("CAP"), ParamType::Integer), In(S("ART"), ParamType::Integer), In(S("UEBDA")), In(S("UEBA")),
                      In(S("IDCREDDEB"), ParamType::Integer), In(S("CDRDA"), ParamType::Integer), In(S("CDRA"), ParamType::Integer),
                      In(S("RESPDA")), In(S("RESPA")), In(S("FLPRENOTATO")), In(S("FLAUT"), ParamType::Flag), In(S("FLAUTSC"), ParamType::Flag),
                      Out(S("VISTADETT")), Out(S("VISTATEST"))},
                     &ListCommitments);
    RegisterFunction(kPackage, S("fnVWPrnElencoMand"),
                     {In(S("ESER"), ParamType::Integer), In(S("MANDDA"), ParamType::Integer), In(S("MANDA"), ParamType::Integer),
                      In(S("DTADA"), ParamType::Date), In(S("DTAA"), ParamType::Date), In(S("CAP"), ParamType::Integer),
                      In(S("ART"), ParamType::Integer), In(S("UEB")), In(S("IDCREDDEB"), ParamType::Integer), In(S("FLANNULLATI"), ParamType::Flag),
                      SessionParam(S("CODSES")), Out(S("VISTADETT")), Out(S("VISTATEST")), Out(S("VISTATOT"))},
                     &ListOrders);
}

} // namespace corvan::db
