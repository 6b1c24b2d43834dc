#pragma once
// The working year of a session: the year of the working date the program sent last, at log-in and
// whenever the user changes it (CFSESSIONIDATI, kept by the log-in module). Movements are written in
// it: a row dated in a later year is a slip of the keyboard, not a movement of the future.

#include "database/engine/Function.h"

#include <QDate>
#include <optional>

namespace corvan::db {

// Nothing when the body keeps no session data or the session sent no working date.
std::optional<int> SessionWorkingYear(SqlRunner& sql, qint64 sessionCode);
// Refuses a date after the working year of the calling session.
void RequireNotAfterWorkingYear(CallContext& c, const QDate& date);
// A date of a row of a movement (a detail, a variation): not before the movement's year, since a
// residue is worked on in the years after it, never before, and not after the working year.
void RequireMovementDate(CallContext& c, int movementYear, const QDate& date);

} // namespace corvan::db
