#pragma once
// The internal stability pact: the annexes of a year and their items, the chapters linked to the
// items that add them up, and the computed rows of a run (prepared in a session, computed, then
// consolidated), with the functions of "pkPattoStab" that the pact forms call.

#include <QString>
#include <QStringList>

namespace corvan::db {

// Declares the module "final_accounts_pact" (after the final-account module). Idempotent.
void RegisterPactDatabase();

namespace pact {
// An annex list as the forms send it: every identifier followed by "§".
QStringList AnnexesOfList(const QString& list);
} // namespace pact

} // namespace corvan::db
