/*
 * Keeps one process-wide booker in an atomic, set by SetMovementBooker; BookMovement and
 * UnbookMovement hand it the movement with false or true, and do nothing while none is set.
 */
#include "database/economic/MovementBooking.h"

#include <atomic>

namespace corvan::db::economic {

namespace {
std::atomic<MovementBooker> g_booker{nullptr};
}

void SetMovementBooker(MovementBooker booker) { g_booker = booker; }

void BookMovement(CallContext& c, const QString& table, const QVariantList& key)
{
    if (const MovementBooker b = g_booker.load())
        b(c, table, key, false);
}

void UnbookMovement(CallContext& c, const QString& table, const QVariantList& key)
{
    if (const MovementBooker b = g_booker.load())
        b(c, table, key, true);
}

} // namespace corvan::db::economic
