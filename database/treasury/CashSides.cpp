/*
 * Supplies the table, column and message texts that let one set of SQL builders serve both
 * payments and collections. Callers take a side by reference and splice its names into their
 * statements; the two members return SQL text and run nothing.
 */
#include "database/treasury/CashSides.h"

#include "database/budget/structure/MovementSql.h"

namespace corvan::db {

// Takes no cut-off date, unlike the amount the cash situation builds for a given day.
QString CashSide::detailAmount(const QString& d) const
{
    return movementsql::ReducedAmount(d, QString::fromLatin1(reductions), QString::fromLatin1(orderKey), QString::fromLatin1(detailNum));
}

QString CashSide::recorded(const QString& d) const
{
    // For payments with `d` as "d" this sums zp.IMPPAG over CFDETTMANDPAG where IDMAND and
    // NUMDETTMAND equal d's. The outer alias must not be "zp": the inner one would hide it and
    // every row would match.
    return QStringLiteral("(SELECT SUM(zp.%1) FROM %2 zp WHERE zp.%3 = %5.%3 AND zp.%4 = %5.%4)")
        .arg(QString::fromLatin1(amount), QString::fromLatin1(movements), QString::fromLatin1(orderKey), QString::fromLatin1(detailNum), d);
}

const CashSide& PaymentSide()
{
    // Values are matched to fields by position and all are const char*, so two swapped ones still
    // compile.
    static const CashSide side{"pkGestSpeseMand", "CFDettMandPag", "CFMANDATI", "CFDETTMANDATI", "CFSTORNIMAND", "CFDETTMANDPAG", "IDMAND",
                               "NUMDETTMAND", "IDDETTMANDPAG", "NUMMAND", "DTAMAND", "DTAPAG", "IMPPAG", "fnPagamentiIns",
                               "fnPagamentiDel", "Il mandato", "del mandato", "mandati", "Il pagamento", "pagamenti", "da pagare",
                               "non è stato stampato o non è in una distinta", "è annullato",
                               "Non ci sono mandati da pagare nell'intervallo indicato: devono essere stampati, in una distinta, "
                               "non annullati e non già pagati.",
                               "Non può essere inserita una data di pagamento superiore alla data odierna"};
    return side;
}

const CashSide& CollectionSide()
{
    // Issued() compares `orders` with "CFREVERSALI" to pick the revenue figures; another spelling
    // here would select expenditure.
    static const CashSide side{"pkGestEntrateRev", "CFDettRevRisc", "CFREVERSALI", "CFDETTREVERSALI", "CFSTORNIREV", "CFDETTREVRISC", "IDREV",
                               "NUMDETTREV", "IDDETTREVRISC", "NUMREV", "DTAREV", "DTARISC", "IMPRISC", "fnRiscossioniIns",
                               "fnRiscossioniDel", "La reversale", "della reversale", "reversali", "La riscossione", "riscossioni",
                               "da riscuotere", "non è stata stampata o non è in una distinta", "è annullata",
                               "Non ci sono reversali da riscuotere nell'intervallo indicato: devono essere stampate, in una distinta, "
                               "non annullate e non già riscosse.",
                               "Non può essere inserita una data di incasso superiore alla data odierna"};
    return side;
}

} // namespace corvan::db
