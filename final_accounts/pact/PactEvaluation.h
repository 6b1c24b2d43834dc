#pragma once
// The client's pass over the calculated items of a run (kind "S"): every item of the annex becomes a
// variable named by its code, holding its amount as the run stood before the pass, and each
// calculated row of the session's run is evaluated with its formula and written back. Only the
// session's own rows being prepared, of that year, quarter and day, are read or written: another
// user's run never feeds a formula. The variables are read once, so a formula naming another
// calculated item sees that item's amount before the pass. An evaluation error stops the pass at its
// row (the engine's exception), the rows written before it keep their amounts.

#include <QSqlDatabase>
#include <QString>

namespace corvan::final_accounts::pact {

struct RunKey {
    qint64 year = 0;
    int period = 0;
    QString day; // ISO
};

// Throws the expression engine's exception (corvan::expr::EEngineException) or std::runtime_error for
// a failed statement.
void CalcolaVociCalcolate(QSqlDatabase db, qint64 session, qint64 annex, const RunKey& run);

} // namespace corvan::final_accounts::pact
