#pragma once
// Binds the outside routines to the body's session after log-in: the mail routines read the options
// and the user's mail account over it, and the document workflow reads its product (APPWORKFLOW).

namespace corvan {
class TCVStoredProc;

// Call after log-in with the call object of the body's session; nullptr unbinds (log-out).
void InstallShellSession(const TCVStoredProc* proc);

} // namespace corvan
