#pragma once
// The session of the look-ups that the forms of every subsystem share, and its call object: handed
// over after log-in by the data module that holds those look-ups, and null before it and after it is
// gone. A form reaches the body through these without knowing whose module they are.

#include "core/data/DataFwd.h"

namespace corvan
{

TCVOraSession* SharedSession();
TCVStoredProc* SharedProc();
void SetSharedSession(TCVOraSession* session, TCVStoredProc* proc);

} // namespace corvan
