#pragma once
// The inventory's figures that more than one print or form shows, each defined here once.

#include <QString>

namespace corvan::db::inventory {

// What is left of the debt or credit `d` (a row of PIDEBCRED) at the ISO date `date`: its amount less
// the capital of the instalments paid or collected by then.
inline QString DebtCreditResidual(const QString& d, const QString& date)
{
    return QStringLiteral("(%1.IMPORTO - COALESCE((SELECT SUM(r.IMPQUOTACAPIT) FROM PIDEBCREDRATE r WHERE r.IDDEBCRED = %1.IDDEBCRED "
                          "AND r.FLRISCPAG = 'S' AND r.DTASCADRATA <= '%2'), 0))")
        .arg(d, date);
}

} // namespace corvan::db::inventory
