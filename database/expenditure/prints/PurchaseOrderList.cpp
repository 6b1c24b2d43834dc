// The list of the purchase orders of a year, written for the calling session: one head per order
// within the ranges of numbers and dates, of the responsibility centres or managers of its
// commitment and of the fulfilment asked ("N" not fulfilled, "P" partly, "S" wholly; empty: all),
// with its commitment, creditor, chapter and the invoice that closed it; and one row per line of the
// orders listed. A criterion left empty chooses nothing out; every value is bound.

#include "database/expenditure/prints/ExpenditureRegisters.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/expenditure/prints/RevenuePrintSql.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kOrders = QStringLiteral("CFPRNCMORDELENCO"), kLines = QStringLiteral("CFPRNCMORDELENCODETT");

using namespace revenueprints;

// Checks the criteria first, then gathers them in one Conditions, writes the heads with it and
// derives the lines from the heads just written, so the criteria are applied once. A refusal comes
// before StartRows, so it leaves the rows of the session's previous list in place.
int ListPurchaseOrders(CallContext& c)
{
    SqlRunner& sql = c.sql();
    if (c.isNull(S("ESER")))
        return c.fail(S("L'esercizio è obbligatorio."));
    // " p " counts as "P"; another answer is refused, since it would otherwise match no order and
    // pass for an empty list.
    const QString state = c.text(S("FLEVASO")).trimmed().toUpper();
    if (!state.isEmpty() && !QStringList{S("N"), S("P"), S("S")}.contains(state))
        return c.fail(S("Gli ordini si scelgono non evasi con \"N\", parzialmente evasi con \"P\", totalmente evasi con \"S\"."));
    // Each condition adds its text and its value together, so the "?" and the values stay in the
    // same order. With ORDDA 10 and ORDA empty, only " AND o.NUMORDINE >= ?" and 10 are added.
    Conditions w;
    w.add(S("o.ESER = ?"), {c.value(S("ESER"))});
    w.between(c.value(S("DTADA")), c.value(S("DTAA")), S("o.DTAORDINE"));
    w.between(c.value(S("ORDDA")), c.value(S("ORDA")), S("o.NUMORDINE"));
    // The commitment's own manager and centre come first, else those of its chapter's assignment.
    // An order without a commitment has neither, so a bound on either one leaves it out.
    w.between(c.value(S("RESPDA")), c.value(S("RESPA")), S("COALESCE(i.CODRESP, ca.CODRESP)"));
    w.between(c.value(S("CDRDA")), c.value(S("CDRA")), S("COALESCE(i.NUMCDR, ca.NUMCDR)"));
    // An order with no FLEVASO counts as "N", here as in the column written below.
    if (!state.isEmpty())
        w.add(S("COALESCE(o.FLEVASO, 'N') = ?"), {state});

    StartRows(c, kOrders);
    StartRows(c, kLines);
    // Written as digits in the SELECT list, where a bound value would reach PostgreSQL without a
    // type.
    const QString session = QString::number(c.sessionCode());
    // The LEFT JOINs keep an order that has no commitment, creditor or invoice, with those columns
    // null. The subject is the commitment detail's, or the commitment's when that is empty. "WHERE
    // 1 = 1" is there because w.sql begins with " AND ".
    sql.exec(S("INSERT INTO %1 (CODSES, IDORDINE, ESERORD, NUMORDINE, DTAORDINE, DESORDINE, FLEVASO, IMPTOTORD, IDIMP, NUMIMP, DTAIMP, OGGETTO, "
               "IDCREDDEB, DESCREDDEB, NUMCDR, CODRESP, CAP, ART, IDFATT, NUMFAT, DTAFAT) SELECT %2, o.IDORDINE, o.ESER, o.NUMORDINE, o.DTAORDINE, %3, "
               "COALESCE(o.FLEVASO, 'N'), COALESCE(o.IMPTOTORD, 0), o.IDIMP, i.NUMIMP, i.DTAIMP, CASE WHEN COALESCE(d.OGGETTO, '') = '' THEN %4 ELSE %5 END, "
               "d.IDCREDDEB, cr.DENOMINAZIONE, COALESCE(i.NUMCDR, ca.NUMCDR), COALESCE(i.CODRESP, ca.CODRESP), c.CAP, c.ART, o.IDFATT, f.NUMFAT, "
               "f.DTAFAT FROM CMORDINI o LEFT JOIN CFIMPEGNI i ON i.IDIMP = o.IDIMP "
               "LEFT JOIN CFDETTIMPEGNI d ON d.IDIMP = o.IDIMP AND d.NUMDETTIMP = o.NUMDETTIMP "
               "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB LEFT JOIN CIFATTURE f ON f.IDFATT = o.IDFATT")
                     .arg(kOrders, session, MlJoinSql(S("DESORDINE"), S("o")), MlJoinSql(S("OGGETTO"), S("i")), MlJoinSql(S("OGGETTO"), S("d"))) +
                 S(" LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = i.IDCAPITOLO LEFT JOIN CFCENTRIRESPONSABILITA ca ON ca.CODCDR = c.CODCDR WHERE 1 = 1") +
                 w.sql,
             w.values);
    // Reads the session's heads, so it must follow their INSERT. An order without lines keeps its
    // head and gets no row here.
    sql.exec(S("INSERT INTO %1 (CODSES, IDORDINE, NUMDETTORD, DESDETTORD, QTADETTORD, IMPUNITA, IMPDETTORD) SELECT %2, r.IDORDINE, r.NUMDETTORD, "
               "%3, r.QTADETTORD, COALESCE(r.IMPUNITA, 0), COALESCE(r.IMPDETTORD, 0) FROM %4 t JOIN CMDETTORDINI r ON r.IDORDINE = t.IDORDINE "
               "WHERE t.CODSES = ?")
                 .arg(kLines, session, MlJoinSql(S("DESDETTORD"), S("r")), kOrders),
             {c.sessionCode()});
    c.setOutput(S("VISTATEST"), c.createSessionView(S("VWPRNCMORDELENCO"), S("SELECT t.IDORDINE AS ID, t.*") + OwnRows(kOrders)));
    c.setOutput(S("VISTADETT"), c.createSessionView(S("VWPRNCMORDELENCODETT"), S("SELECT t.*") + OwnRows(kLines)));
    return 1;
}

} // namespace

void DeclarePurchaseOrderList(Module& m)
{
    // A new column must be added here and at the same position in both the INSERT's column list
    // and its SELECT.
    Columns(m.table(kOrders), S("*CODSES:i *IDORDINE:i ESERORD:i NUMORDINE:i DTAORDINE:d DESORDINE:t4000 FLEVASO:t1 IMPTOTORD:a IDIMP:i NUMIMP:i "
                                "DTAIMP:d OGGETTO:t4000 IDCREDDEB:i DESCREDDEB:t346 NUMCDR:i CODRESP:t4 CAP:i ART:i IDFATT:i NUMFAT:t32 DTAFAT:d"));
    Columns(m.table(kLines), S("*CODSES:i *IDORDINE:i *NUMDETTORD:i DESDETTORD:t4000 QTADETTORD:i IMPUNITA:a IMPDETTORD:a"));
}

void RegisterPurchaseOrderList()
{
    // The parameter names must match those ListPurchaseOrders reads and the two outputs it sets.
    RegisterFunction(S("pkStampeMagazzino"), S("fnVwPRNCMOrdElenco"),
                     {In(S("ESER"), ParamType::Integer), In(S("DTADA"), ParamType::Date), In(S("DTAA"), ParamType::Date),
                      In(S("ORDDA"), ParamType::Integer), In(S("ORDA"), ParamType::Integer), In(S("RESPDA")), In(S("RESPA")),
                      In(S("CDRDA"), ParamType::Integer), In(S("CDRA"), ParamType::Integer), In(S("FLEVASO"), ParamType::Flag),
                      SessionParam(S("CODSES")), Out(S("VISTATEST")), Out(S("VISTADETT"))},
                     &ListPurchaseOrders);
}

} // namespace corvan::db
