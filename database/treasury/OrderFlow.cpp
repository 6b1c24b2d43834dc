// The tables and views of the electronic order flow, alike for payment and collection orders.
//
// A flow row lives in three states, told apart by CODSES and NUMTRAC:
//   calculated        CODSES = the calculating session, NUMTRAC null: the orders proposed, some of them
//                     perhaps left out (FLSEL 'N');
//   generated         CODSES = that session, NUMTRAC given: its lines are staged and its file is being
//                     written; its orders count as sent, so that no other flow takes them meanwhile;
//   recorded          CODSES = 0: its file was written. Only recorded flows are listed by the register.
// The rows of the first two states are the session's own: they go when the session ends.

#include "database/treasury/OrderFlow.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Session.h"
#include "database/treasury/CashSides.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

} // namespace

const OrderFlowKind& PaymentFlow()
{
    static const OrderFlowKind k{"M", "CTMANINFORM", "IDMANINFORM", "CTDETTMANINFORM", "CTDETTMANINFORMDETT", "VWFRMCTDETTMANINFORM",
                                 "VWFRMCTDETTMANINFORMDETT", "CFMANDATI", "CFDETTMANDATI", "CFSTORNIMAND", "CFDETTMANDPAG", "IMPPAG",
                                 "IDMAND", "NUMDETTMAND", "NUMMAND", "DTAMAND", "NUMMANDIN", "NUMMANDFIN", "IDMANDSOST", "P",
                                 "fnCalcManInform", "fnCheckManInform", "fnManInform", "fnConfermaManInform", "Il mandato", "mandati"};
    return k;
}

const OrderFlowKind& CollectionFlow()
{
    static const OrderFlowKind k{"R", "CTREVINFORM", "IDREVINFORM", "CTDETTREVINFORM", "CTDETTREVINFORMDETT", "VWFRMCTDETTREVINFORM",
                                 "VWFRMCTDETTREVINFORMDETT", "CFREVERSALI", "CFDETTREVERSALI", "CFSTORNIREV", "CFDETTREVRISC", "IMPRISC",
                                 "IDREV", "NUMDETTREV", "NUMREV", "DTAREV", "NUMREVIN", "NUMREVFIN", "IDREVSOST", "I",
                                 "fnCalcRevInform", "fnCheckRevInform", "fnRevInform", "fnConfermaRevInform", "La reversale", "reversali"};
    return k;
}

const OrderFlowKind* FlowKindOf(const QString& letter)
{
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("M"))
        return &PaymentFlow();
    if (l == QLatin1String("R"))
        return &CollectionFlow();
    return nullptr;
}

namespace orderflow {

// The description of a flow's function, as the register shows it.
QString FunctionDescriptionSql(const QString& code)
{
    return S("CASE %1 WHEN 'I' THEN 'Emesso' WHEN 'A' THEN 'Annullo' WHEN 'VA' THEN 'Variazione altri dati' "
             "WHEN 'VB' THEN 'Variazione dati finanz.' WHEN 'V' THEN 'Variazione' WHEN 'S' THEN 'Sostituzione' END")
        .arg(code);
}

// The treasurer's state of a detail as sent: paid (collected) once its payments cover it, else what
// the treasurer's return said (E: in error), else waiting.
QString DetailStateSql(const OrderFlowKind& k, const QString& y)
{
    const CashSide& side = QLatin1String(k.letter) == QLatin1String("M") ? PaymentSide() : CollectionSide();
    return S("CASE WHEN %1.FLSTATORICEV = 'E' THEN 'E' WHEN COALESCE(%2, 0) >= %1.IMPORTO AND %1.IMPORTO > 0 THEN '%3' "
             "ELSE COALESCE(%1.FLSTATORICEV, 'A') END")
        .arg(y, side.recorded(y), S(k.paidState));
}

} // namespace orderflow

namespace {

void DeclareTables(Module& m, const OrderFlowKind& k)
{
    const QString key = S(k.flowKey), orderKey = S(k.orderKey), detailNum = S(k.detailNum);
    // NUMDISTIN, NUMDISTFIN: the range of lists asked for; DESINFTES: the information to the
    // treasurer; DESFILE: the file written, with its folder.
    Columns(m.table(S(k.flows)), S("*%1:i ESER:i %2:i %3:i NUMDISTIN:i NUMDISTFIN:i CODFUNZ:t2 DTAESTR:d NUMTRAC:i DTATESOR:d "
                                   "DESINFTES:m150 DESFILE:t260 CODSES:i")
                                     .arg(key, S(k.firstNumber), S(k.lastNumber)))
        // two flows of a year never share a number, whatever two sessions do at once
        .index({S("ESER"), S("NUMTRAC")}, true)
        .index({S("CODSES")});
    // TMSORD: the order's lock stamp when the flow took it, so that a variation finds what changed.
    Columns(m.table(S(k.flowOrders)), S("*%1:i *%2:i FLSEL:f TMSORD:t30 CODSES:i").arg(key, orderKey))
        .index({orderKey})
        .index({S("CODSES")});
    // A detail as the flow sent it; FLSTATORICEV: the treasurer's state when its return said one.
    Columns(m.table(S(k.flowDetails)), S("*%1:i *%2:i *%3:i IDCREDDEB:i IMPORTO:a FLSTATORICEV:t1 CODSES:i").arg(key, orderKey, detailNum))
        .index({orderKey, detailNum})
        .index({S("IDCREDDEB")})
        .index({S("CODSES")});
    for (const char* t : {k.flows, k.flowOrders, k.flowDetails})
        DeclareSessionRows(S(t));
}

// The chapter of an order h: its own, else its commitment's or assessment's.
QString ChapterJoin(const OrderFlowKind& k)
{
    if (QLatin1String(k.letter) == QLatin1String("M"))
        return S(" LEFT JOIN CFIMPEGNI zi ON zi.IDIMP = h.IDIMP LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = COALESCE(h.IDCAPITOLO, zi.IDCAPITOLO)");
    return S(" LEFT JOIN CFACCERTAMENTI ze ON ze.IDACC = h.IDACC LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = COALESCE(h.IDCAPITOLO, ze.IDCAPITOLO)");
}

// One row per order of a flow, with the flow's function and number and what the order's card shows.
QString OrdersView(const OrderFlowKind& k)
{
    const bool payment = QLatin1String(k.letter) == QLatin1String("M");
    const QString key = S(k.flowKey), orderKey = S(k.orderKey), number = S(k.number), date = S(k.date), sost = S(k.substitute);
    // the replaced order's columns: NUMMANDSOST, DTAMANDSOST, IMPMANDSOST, OGGETTOSOST
    const QString tag = payment ? S("MAND") : S("REV");
    QString sql = S("SELECT x.%1, x.%2, x.FLSEL, x.CODSES, f.ESER AS ESERTRAC, f.CODFUNZ, ").arg(key, orderKey) +
                  orderflow::FunctionDescriptionSql(S("f.CODFUNZ")) +
                  S(" AS DESFUNZ, f.NUMTRAC, f.DTAESTR, f.DTATESOR, h.ESER, h.%1, h.%2, ").arg(number, date) + MlAs(S("OGGETTO"), S("h")) +
                  S(", h.IMPINI, h.NUMDISTINTA, h.DTADISTINTA, h.DTAANN, h.DTASTAMPA, h.CODGEST, ") +
                  (payment ? S("h.DTASCAD, ") : QString()) +
                  S("c.CAP, c.ART, c.UEB, c.CODVOCE, h.%1, s.%2 AS NUM%3SOST, s.%4 AS DTA%3SOST, s.IMPINI AS IMP%3SOST, ")
                      .arg(sost, number, tag, date) +
                  S("CASE WHEN s.%1 IS NULL THEN NULL ELSE ").arg(orderKey) + MlJoinSql(S("OGGETTO"), S("s")) +
                  S(" END AS OGGETTOSOST FROM %1 x JOIN %2 f ON f.%3 = x.%3 JOIN %4 h ON h.%5 = x.%5")
                      .arg(S(k.flowOrders), S(k.flows), key, S(k.orders), orderKey) +
                  ChapterJoin(k) + S(" LEFT JOIN %1 s ON s.%2 = h.%3").arg(S(k.orders), orderKey, sost);
    return sql;
}

// One row per detail as a flow sent it, with its state, creditor or debtor and, for payment orders,
// how it is paid.
QString DetailsView(const OrderFlowKind& k)
{
    const bool payment = QLatin1String(k.letter) == QLatin1String("M");
    const QString key = S(k.flowKey), orderKey = S(k.orderKey), detailNum = S(k.detailNum);
    const QString state = orderflow::DetailStateSql(k, S("y"));
    QString sql = S("SELECT y.%1, y.%2, y.%3, y.CODSES, h.ESER, h.%4, d.DTAMOV, y.IMPORTO, %5 AS FLSTATORICEV, ")
                      .arg(key, orderKey, detailNum, S(k.number), state) +
                  S("CASE %1 WHEN 'A' THEN 'In Attesa' WHEN 'E' THEN 'Errato' WHEN 'P' THEN 'Pagato' WHEN 'I' THEN 'Incassato' END "
                    "AS STATORICEV, y.IDCREDDEB, cr.DENOMINAZIONE, cr.CODFISC, cr.PARTIVA, ")
                      .arg(state) +
                  S("CASE WHEN d.%1 IS NULL THEN NULL ELSE ").arg(orderKey) + MlJoinSql(S("OGGETTO"), S("d")) + S(" END AS OGGETTO");
    if (payment)
        sql += S(", d.NUMPAG, tp.IDTIPOPAG, CASE WHEN tp.IDTIPOPAG IS NULL THEN NULL ELSE ") + MlJoinSql(S("DESTIPOPAG"), S("tp")) +
               S(" END AS DESTIPOPAG, tp.CODENTEPAG, mp.DESPAGAMENTO, bk.CODABI, ag.CODCAB, mp.CCBANC, mp.CCPOST, "
                 "CASE WHEN mp.BBAN IS NOT NULL AND mp.CHECKDIGIT IS NOT NULL THEN COALESCE(bn.CODPAESE, 'IT') || mp.CHECKDIGIT || mp.BBAN END "
                 "AS CODIBAN, ag.CODBIC");
    sql += S(" FROM %1 y JOIN %2 h ON h.%3 = y.%3 LEFT JOIN %4 d ON d.%3 = y.%3 AND d.%5 = y.%5 "
             "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = y.IDCREDDEB")
               .arg(S(k.flowDetails), S(k.orders), orderKey, S(k.details), detailNum);
    if (payment)
        sql += S(" LEFT JOIN CFANAGRCREDTIPIPAG mp ON mp.IDCREDDEB = d.IDCREDDEB AND mp.NUMPAG = d.NUMPAG"
                 " LEFT JOIN CFTIPIPAGAMENTO tp ON tp.IDTIPOPAG = COALESCE(d.IDTIPOPAG, mp.IDTIPOPAG)"
                 " LEFT JOIN CPAGENZIA ag ON ag.IDRAGENZIA = mp.IDRAGENZIA LEFT JOIN CPBANCA bk ON bk.IDRBANCA = ag.IDRBANCA"
                 " LEFT JOIN CPNAZIONE bn ON bn.IDRNAZIONE = bk.IDRNAZIONE");
    return sql;
}

} // namespace

void RegisterOrderFlowDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(S("orderflow"), 1);
        for (const OrderFlowKind* k : {&PaymentFlow(), &CollectionFlow()}) {
            DeclareTables(m, *k);
            m.view(S(k->ordersView), OrdersView(*k));
            m.view(S(k->detailsView), DetailsView(*k));
        }
        orderflow::RegisterFunctions();
    });
}

} // namespace corvan::db
