#pragma once
// Open procedures of the register's reference tables reached from the menu (BANCHE, TPPAGAM).

namespace corvan {
class TCVOraSession;
class TCVStoredProc;

// The body's session and stored-call object the open procedures use (set after the log-in).
void SetCreditorsPaymentContext(TCVOraSession* session, TCVStoredProc* proc);
// Registers "TFormBanche.ShowForm" with the command dispatcher.
void RegisterCreditorsPaymentForms();

} // namespace corvan
