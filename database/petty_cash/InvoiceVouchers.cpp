// The petty-cash voucher lines that take an invoice, as the invoice form lists them: the voucher, its
// line, the order that refunded (expense) or collected (revenue) it, and the amount the line takes.

#include "database/engine/ColumnList.h"
#include "database/engine/Schema.h"
#include "database/petty_cash/PettyCashInternal.h"

namespace corvan::db::pettycash {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

void DeclareInvoiceVoucherViews(Module& m)
{
    const QString columns = S("SELECT b.ESER AS ESERBEC, b.NUMERO, b.DTABEC, d.NUMDETTBEC, o.ESER AS ESERMANDREV, o.%1 AS NUMMANDREV, "
                              "o.%2 AS DTAMANDREV, ");
    const QString tail = S(", d.IMPORTO AS IMPCOLLEG, d.IDFATT, d.%1 FROM %2 d JOIN %3 b ON b.%1 = d.%1 ");
    m.view(S("VWFRMCIFATBECSPESA"),
           columns.arg(S("NUMMAND"), S("DTAMAND")) + MlAs(S("OGGETTO"), S("d")) +
               tail.arg(Expense().key(), Expense().lines(), Expense().head()) +
               S("LEFT JOIN ECDETTBECSPESAMAND x ON x.IDBECSPESA = d.IDBECSPESA AND x.NUMDETTBEC = d.NUMDETTBEC "
                 "LEFT JOIN CFMANDATI o ON o.IDMAND = x.IDMAND WHERE d.IDFATT IS NOT NULL"));
    m.view(S("VWFRMCIFATBECENTRATA"),
           columns.arg(S("NUMREV"), S("DTAREV")) + MlAs(S("OGGETTO"), S("d")) +
               tail.arg(Revenue().key(), Revenue().lines(), Revenue().head()) +
               S("LEFT JOIN CFREVERSALI o ON o.IDREV = d.IDREV WHERE d.IDFATT IS NOT NULL"));
}

} // namespace corvan::db::pettycash
