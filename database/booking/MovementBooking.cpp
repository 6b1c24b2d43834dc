/*
 * Hands booking requests for financial movements to a function registered at run time, so that the
 * writers do not depend on it. SetMovementBooker stores the pointer that the other functions load;
 * while it is null they do nothing.
 */
#include "database/booking/MovementBooking.h"

#include <QSqlQuery>
#include <atomic>

namespace corvan::db::economic
{

namespace
{
std::atomic<MovementBooker> g_booker { nullptr };
}

void SetMovementBooker(MovementBooker booker)
{
    g_booker = booker;
}

void BookMovement(CallContext& c, const QString& table, const QVariantList& key)
{
    if (const MovementBooker b = g_booker.load())
        b(c, table, key, false);
}

void BookMovementWithOrders(CallContext& c, const QString& header, const QVariant& id)
{
    const bool revenue = header.compare(QStringLiteral("CFACCERTAMENTI"), Qt::CaseInsensitive) == 0;
    // A header other than the two known ones, compared without regard to case, returns before
    // anything is booked.
    if (!g_booker.load()
        || (!revenue && header.compare(QStringLiteral("CFIMPEGNI"), Qt::CaseInsensitive) != 0))
        return;
    BookMovement(c, header, { id });
    const QString orders = revenue ? QStringLiteral("CFREVERSALI") : QStringLiteral("CFMANDATI");
    QSqlQuery q = c.sql().query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(revenue ? QStringLiteral("IDREV") : QStringLiteral("IDMAND"), orders,
                                        revenue ? QStringLiteral("IDACC") : QStringLiteral("IDIMP")),
        { id });
    // The order ids are read out before the first booking, because the booker receives the same
    // call context and may run statements of its own.
    QVariantList ids;
    while (q.next())
        ids << q.value(0);
    for (const QVariant& order : ids)
        BookMovement(c, orders, { order });
}

void UnbookMovement(CallContext& c, const QString& table, const QVariantList& key)
{
    if (const MovementBooker b = g_booker.load())
        b(c, table, key, true);
}

} // namespace corvan::db::economic
