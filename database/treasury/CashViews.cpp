// What the recording forms list: one row per order detail with what its payments or collections add up
// to, and the single payments or collections of a detail.

#include "database/engine/ColumnList.h"
#include "database/treasury/CashSides.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// IMPINIDETT is the detail as issued, IMPDETTxxx net of its reductions; the movements' total is null
// for a detail with none.
QString DetailsWithMovements(const CashSide& side, const char* detailAmount)
{
    return S("SELECT d.%1, d.%2, o.ESER, o.%3, o.%4, o.DTAANN, o.DTASTAMPA, o.NUMDISTINTA, o.DTADISTINTA, ")
               .arg(S(side.orderKey), S(side.detailNum), S(side.number), S(side.orderDate)) +
           MlAs(S("OGGETTO"), S("d")) + S(", d.IMPINI AS IMPINIDETT, ") + side.recorded(S("d")) + S(" AS %1, ").arg(S(side.amount)) +
           S("d.IDCREDDEB, cr.DENOMINAZIONE AS DENOMINAZ, %1 AS %2 FROM %3 d JOIN %4 o ON o.%5 = d.%5 "
             "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB")
               .arg(side.detailAmount(S("d")), S(detailAmount), S(side.details), S(side.orders), S(side.orderKey));
}

QString Movements(const CashSide& side)
{
    return S("SELECT p.%1, p.%2, p.%3, p.%4, p.%5, ").arg(S(side.movementKey), S(side.orderKey), S(side.detailNum), S(side.date), S(side.amount)) +
           MlAs(S("OGGETTO"), S("p")) + S(", p.CODSES, p.TMSLOCK FROM %1 p").arg(S(side.movements));
}

} // namespace

void DeclareCashViews(Module& m)
{
    m.view(S("VWFRMCFMANDCONPAG"), DetailsWithMovements(PaymentSide(), "IMPDETTMAND"));
    m.view(S("VWFRMCFDETTMANDPAG"), Movements(PaymentSide()));
    m.view(S("VWFRMCFREVCONRISC"), DetailsWithMovements(CollectionSide(), "IMPDETTREV"));
    m.view(S("VWFRMCFDETTREVRISC"), Movements(CollectionSide()));
}

} // namespace corvan::db
