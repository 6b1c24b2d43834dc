// The rows of the payment and collection notices, one view each on one rule for both sides: one row per
// detail of an order not cancelled (and not being generated), with its creditor (debtor) and where he
// lives, the order's subject and the detail's amount net of its reductions (IMPINI). A payment order's
// detail also carries its withholdings (IMPRIT; IMPLORDO the amount before them, IMPINI after them)
// and the payment way it names, with the way's bank, postal account, assignee and receipt holders:
// a way with two receipt holders gives the detail twice, so the notice counts each detail once.

#include "database/expenditure/prints/PaymentNotices.h"

#include "database/budget/structure/Figures.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The order detail d of the order o of `side`, its creditor (debtor) cr named `party` and his city.
QString NoticeRows(figures::Side side, const QString& party, const QString& extraColumns, const QString& extraJoins)
{
    const figures::SideTables& t = figures::TablesOf(side);
    const QString number = S("NUM") + t.orderKey.mid(2), detail = S("NUMDETT") + t.orderKey.mid(2);
    const QString select = S("SELECT o.ESER, o.%1, o.NUMDISTINTA, o.%2, o.%3 AS DTA%4, d.%5, d.IDCREDDEB AS CREDID, d.IDCREDDEB, "
                             "cr.DENOMINAZIONE AS %6, cr.INDIRIZZO, cr.CODCAP, %7, pr.DESSIGLAPROV, %8, ")
                               .arg(number, t.orderKey, t.orderDate, t.orderKey.mid(2), detail, party, MlAs(S("DESCITTA"), S("ct")),
                                    MlAs(S("OGGETTO"), S("o")));
    return select +
        S("%1, cr.EMAIL, cr.FLAVVPAG%2 FROM %3 d JOIN %4 o ON o.%5 = d.%5 LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
          "LEFT JOIN CPCITTA ct ON ct.IDRCITTA = cr.IDRCITTARES LEFT JOIN CPPROVINCIA pr ON pr.IDRPROVINCIA = ct.IDRPROVINCIA%6 "
          "WHERE o.DTAANN IS NULL AND o.CODSESGEN IS NULL")
            .arg(side == figures::Side::Revenue ? figures::OrderDetailNet(side, S("d")) + S(" AS IMPINI") : S("d.IMPINI AS IMPDETT"), extraColumns,
                 t.orderDetails, t.orders, t.orderKey, extraJoins);
}

} // namespace

void DeclarePaymentNotices(Module& m)
{
    constexpr figures::Side kSide = figures::Side::Expenditure;
    const QString payment =
        S(", %9 AS IMPINI, %1 AS IMPLORDO, %2 AS IMPRIT, %3, tp.CODENTEPAG, p.CCBANC, bk.CODABI, ag.CODCAB, %4, %5, %6, ag.CODCAP AS CODCAPAG, "
          "CASE WHEN p.BBAN IS NULL THEN NULL ELSE 'IT' || COALESCE(p.CHECKDIGIT, '') || p.BBAN END AS CODIBAN, p.CCPOST, "
          "CASE WHEN q.IDQUIET IS NULL THEN NULL ELSE q.COGNOME || ' ' || q.NOME END AS QUIETANZANTE, q.DTANAS AS DTANASQTZ, %7, "
          "q.CODFISC AS CODFISCQTZ, p.IDCREDDEBCC, %8")
            .arg(figures::OrderDetailAmount(kSide, S("d")), figures::Withheld(S("d")), MlAs(S("DESTIPOPAG"), S("tp")), MlAs(S("DESBANCA"), S("bk")), MlAs(S("DESAGENZIA"), S("ag")),
                 MlAs(S("DESINDIRIZZO"), S("ag")), MlAs(S("DESCITTA"), S("cq"), S("DESCITTAQTZ")), MlAs(S("DESCOMUNE"), S("ag")),
                 figures::OrderDetailNet(kSide, S("d")));
    const QString ways = S(" LEFT JOIN CFANAGRCREDTIPIPAG p ON p.IDCREDDEB = d.IDCREDDEB AND p.NUMPAG = d.NUMPAG "
                           "LEFT JOIN CFTIPIPAGAMENTO tp ON tp.IDTIPOPAG = COALESCE(d.IDTIPOPAG, p.IDTIPOPAG) "
                           "LEFT JOIN CPAGENZIA ag ON ag.IDRAGENZIA = p.IDRAGENZIA LEFT JOIN CPBANCA bk ON bk.IDRBANCA = ag.IDRBANCA "
                           "LEFT JOIN CFQUIETANZANTI q ON q.IDCREDDEB = p.IDCREDDEB AND q.NUMPAG = p.NUMPAG "
                           "LEFT JOIN CPCITTA cq ON cq.IDRCITTA = q.IDRCITTA");
    m.view(S("VWPRNAVVISIPAGAMENTO"), NoticeRows(figures::Side::Expenditure, S("CREDITORE"), payment, ways));
    m.view(S("VWPRNAVVISIINCASSO"), NoticeRows(figures::Side::Revenue, S("DEBITORE"), QString(), QString()));
}

} // namespace corvan::db
