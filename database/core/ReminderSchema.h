#pragma once
// The reminders of the to-do list: table CFMENULAVORI, view vwFRMCFMenuLavori and the functions
// fnCFMenuLavoriIns / Upd / Del / RLkDph / Rls of "pkContPerson".

namespace corvan::db {

// Declares the module "reminders"; once per process.
void RegisterReminderDatabase();

} // namespace corvan::db
