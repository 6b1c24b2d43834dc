/*
 * Reads the year a session works in and refuses dates that fall outside it. RequireMovementDate
 * tests the lower bound itself and leaves the upper one to RequireNotAfterWorkingYear, so either
 * bound ends as a refusal on the calling context.
 */
#include "database/engine/WorkingYear.h"

#include "values/Formats.h"
#include "database/engine/Sql.h"

namespace corvan::db {

std::optional<int> SessionWorkingYear(SqlRunner& sql, qint64 sessionCode)
{
    if (sessionCode <= 0 || !sql.tableExists(QStringLiteral("CFSESSIONIDATI")))
        return std::nullopt;
    const QVariant year = sql.scalar(QStringLiteral("SELECT ANNOLAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), {sessionCode});
    // a log-in that sent no year records none
    if (year.isNull() || year.toInt() <= 0)
        return std::nullopt;
    return year.toInt();
}

void RequireNotAfterWorkingYear(CallContext& c, const QDate& date)
{
    const std::optional<int> year = SessionWorkingYear(c.sql(), c.sessionCode());
    // With no year recorded the date passes unchecked. Only years are compared: with 2024
    // recorded, 31/12/2024 passes and 01/01/2025 is refused.
    if (year && date.year() > *year)
        c.refuse(QStringLiteral("La data %1 cade oltre l'esercizio di lavoro %2: cambiare la data di lavoro per registrare "
                                "nell'esercizio %3.")
                     .arg(FormatDate(date))
                     .arg(*year)
                     .arg(date.year()));
}

void RequireMovementDate(CallContext& c, int movementYear, const QDate& date)
{
    if (date.year() < movementYear)
        c.refuse(QStringLiteral("La data %1 precede l'esercizio %2 del movimento.").arg(FormatDate(date)).arg(movementYear));
    RequireNotAfterWorkingYear(c, date);
}

} // namespace corvan::db
