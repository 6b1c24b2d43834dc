// The rows of the list of liquidations, written for the calling session: one head per liquidation
// not cancelled of the range of years, chosen by numbers, dates, chapters and articles (taken
// together), U.E.B. or creditors; beneath it one row per detail (only those of the creditors asked,
// when they are). A liquidation of a commitment of its own year counts in the year's budget
// (competenza), one of an earlier year's commitment in its residues: the head carries its
// commitment's committed figure and its own amount on that side, a detail its commitment detail's
// committed figure and its own amount. The totals view sums what the heads liquidated on each side.
// A criterion left empty chooses nothing out; every value is bound.

#include "database/expenditure/prints/ExpenditureRegisters.h"

#include "database/budget/structure/Figures.h"
#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/expenditure/prints/RevenuePrintSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kHeads = QStringLiteral("CFPRNELLIQTEST"), kDetails = QStringLiteral("CFPRNELLIQDETT");
constexpr figures::Side kSide = figures::Side::Expenditure;

using namespace revenueprints;

// `amount` on the side of the budget: competence when the commitment `i` is of the liquidation `l`'s year.
QString OnSide(bool competence, const QString& amount)
{
    return competence ? S("CASE WHEN i.ESER = l.ESER THEN %1 ELSE 0 END").arg(amount) : S("CASE WHEN i.ESER = l.ESER THEN 0 ELSE %1 END").arg(amount);
}

int ListLiquidations(CallContext& c)
{
    SqlRunner& sql = c.sql();
    if (c.isNull(S("ESERDA")) || c.isNull(S("ESERA")))
        return c.fail(S("Gli esercizi sono obbligatori."));
    if (c.date(S("DTADA")) && c.date(S("DTAA")) && *c.date(S("DTAA")) < *c.date(S("DTADA")))
        return c.fail(S("La data di fine precede la data di inizio."));
    Conditions w;
    w.add(S("l.ESER >= ? AND l.ESER <= ?"), {c.value(S("ESERDA")), c.value(S("ESERA"))});
    w.ifSet(c.value(S("LIQDA")), S("l.NUMLIQ >= ?"));
    w.ifSet(c.value(S("LIQA")), S("l.NUMLIQ <= ?"));
    w.ifSet(c.value(S("DTADA")), S("l.DTALIQ >= ?"));
    w.ifSet(c.value(S("DTAA")), S("l.DTALIQ <= ?"));
    w.chapterBound(S("c"), c.value(S("CAPDA")), c.value(S("ARTDA")), true);
    w.chapterBound(S("c"), c.value(S("CAPA")), c.value(S("ARTA")), false);
    w.ifSet(c.value(S("UEBDA")), S("c.UEB >= ?"));
    w.ifSet(c.value(S("UEBA")), S("c.UEB <= ?"));
    Conditions creditors;
    creditors.ifSet(c.value(S("CREDDA")), S("zd.IDCREDDEB >= ?"));
    creditors.ifSet(c.value(S("CREDA")), S("zd.IDCREDDEB <= ?"));
    if (!creditors.sql.isEmpty())
        w.add(S("EXISTS (SELECT 1 FROM CFDETTLIQUIDAZIONI zd WHERE zd.IDLIQ = l.IDLIQ%1)").arg(creditors.sql), creditors.values);

    StartRows(c, kHeads);
    StartRows(c, kDetails);
    const QString session = QString::number(c.sessionCode());
    const QString committed = figures::Committed(kSide, S("i"));
    const QString liquidated = figures::LiquidationAmount(S("l"));
    sql.exec(S("INSERT INTO %1 (CODSES, IDLIQ, ESER, NUMLIQ, DATALIQ, OGGETTO, NUMCDR, DESCDR, CODRESP, DESRESP, DESANAGRCAP, UEB, CAP, ART, "
               "IMPEGNATOCOMP, IMPEGNATORES, IMPINILIQTESTATACOMP, IMPINILIQTESTATARES) SELECT %2, l.IDLIQ, l.ESER, l.NUMLIQ, l.DTALIQ, %3, %4, "
               "c.UEB, c.CAP, c.ART, %5, %6, %7, %8 FROM CFLIQUIDAZIONI l JOIN CFIMPEGNI i ON i.IDIMP = l.IDIMP")
                 .arg(kHeads, session, MlJoinSql(S("OGGETTO"), S("l")), CentreColumns(S("i")), OnSide(true, committed), OnSide(false, committed),
                      OnSide(true, liquidated), OnSide(false, liquidated)) +
                 ChapterJoins(S("i")) + S(" WHERE l.DTAANN IS NULL AND l.CODSESGEN IS NULL") + w.sql,
             w.values);

    Conditions own;
    own.add(S("t.CODSES = ?"), {c.sessionCode()});
    own.ifSet(c.value(S("CREDDA")), S("d.IDCREDDEB >= ?"));
    own.ifSet(c.value(S("CREDA")), S("d.IDCREDDEB <= ?"));
    const QString detailCommitted = S("CASE WHEN di.IDIMP IS NULL THEN 0 ELSE %1 END").arg(figures::DetailCommitted(kSide, S("di")));
    const QString detailLiquidated = S("COALESCE(d.IMPINI, 0)");
    sql.exec(S("INSERT INTO %1 (CODSES, IDLIQ, NUMDETTLIQ, OGGDETTAGLIO, ESERIMP, NUMIMP, DTAMOVIMP, IDCREDDEB, CREDITORE, IMPORTOIMPCOMP, "
               "IMPORTOLIQCOMP, IMPORTOIMPRES, IMPORTOLIQRES) SELECT %2, d.IDLIQ, d.NUMDETTLIQ, %3, i.ESER, i.NUMIMP, COALESCE(di.DTAMOV, i.DTAIMP), "
               "d.IDCREDDEB, cr.DENOMINAZIONE, %4, %5, %6, %7 FROM %8 t JOIN CFLIQUIDAZIONI l ON l.IDLIQ = t.IDLIQ "
               "JOIN CFDETTLIQUIDAZIONI d ON d.IDLIQ = l.IDLIQ JOIN CFIMPEGNI i ON i.IDIMP = l.IDIMP "
               "LEFT JOIN CFDETTIMPEGNI di ON di.IDIMP = d.IDIMP AND di.NUMDETTIMP = d.NUMDETTIMP "
               "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB WHERE 1 = 1")
                     .arg(kDetails, session, MlJoinSql(S("OGGETTO"), S("d")), OnSide(true, detailCommitted), OnSide(true, detailLiquidated),
                          OnSide(false, detailCommitted), OnSide(false, detailLiquidated), kHeads) +
                 own.sql,
             own.values);
    c.setOutput(S("VISTADETT"), c.createSessionView(S("VWPRNELLIQDETT"), S("SELECT t.IDLIQ * 10000 + t.NUMDETTLIQ AS ID, t.*") + OwnRows(kDetails)));
    c.setOutput(S("VISTATEST"), c.createSessionView(S("VWPRNELLIQTEST"), S("SELECT t.IDLIQ AS ID, t.*") + OwnRows(kHeads)));
    // the list's totals are those of its liquidations, not of the print's work rows
    c.setOutput(S("VISTATOT"), c.createSessionView(S("VWPRNELLIQTOT"),
                                                   S("SELECT CAST(COALESCE(SUM(%1), 0) AS BIGINT) AS SOMMAIMPCOMP, CAST(COALESCE(SUM(%2), 0) AS BIGINT) "
                                                     "AS SOMMAIMPRES FROM %3 t JOIN CFLIQUIDAZIONI l ON l.IDLIQ = t.IDLIQ "
                                                     "JOIN CFIMPEGNI i ON i.IDIMP = l.IDIMP WHERE t.CODSES = :CODSESSIONE")
                                                       .arg(OnSide(true, liquidated), OnSide(false, liquidated), kHeads)));
    return 1;
}

} // namespace

void DeclareLiquidationList(Module& m)
{
    Columns(m.table(kHeads), S("*CODSES:i *IDLIQ:i ESER:i NUMLIQ:i DATALIQ:d OGGETTO:t4000 NUMCDR:i DESCDR:t4000 CODRESP:t4 DESRESP:t255 "
                               "DESANAGRCAP:t4000 UEB:t20 CAP:i ART:i IMPEGNATOCOMP:a IMPEGNATORES:a IMPINILIQTESTATACOMP:a IMPINILIQTESTATARES:a"));
    Columns(m.table(kDetails), S("*CODSES:i *IDLIQ:i *NUMDETTLIQ:i OGGDETTAGLIO:t4000 ESERIMP:i NUMIMP:i DTAMOVIMP:d IDCREDDEB:i CREDITORE:t346 "
                                 "IMPORTOIMPCOMP:a IMPORTOLIQCOMP:a IMPORTOIMPRES:a IMPORTOLIQRES:a"));
}

void RegisterLiquidationList()
{
    RegisterFunction(S("pkGestStampeSpese"), S("fnVWLiquidazioni"),
                     {SessionParam(S("CODSES")), In(S("ESERDA"), ParamType::Integer), In(S("ESERA"), ParamType::Integer),
                      In(S("LIQDA"), ParamType::Integer), In(S("LIQA"), ParamType::Integer), In(S("DTADA"), ParamType::Date),
                      In(S("DTAA"), ParamType::Date), In(S("CAPDA"), ParamType::Integer), In(S("CAPA"), ParamType::Integer),
                      In(S("ARTDA"), ParamType::Integer), In(S("ARTA"), ParamType::Integer), In(S("UEBDA")), In(S("UEBA")),
                      In(S("CREDDA"), ParamType::Integer), In(S("CREDA"), ParamType::Integer), Out(S("VISTADETT")), Out(S("VISTATEST")),
                      Out(S("VISTATOT"))},
                     &ListLiquidations);
}

} // namespace corvan::db
