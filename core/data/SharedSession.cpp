/*
 * Holds two plain pointers and returns them as stored; nothing here creates, owns or deletes the
 * objects behind them.
 */
#include "core/data/SharedSession.h"

namespace corvan
{

namespace
{
TCVOraSession* g_session = nullptr;
TCVStoredProc* g_proc = nullptr;
} // namespace

TCVOraSession* SharedSession()
{
    return g_session;
}
TCVStoredProc* SharedProc()
{
    return g_proc;
}

void SetSharedSession(TCVOraSession* session, TCVStoredProc* proc)
{
    g_session = session;
    g_proc = proc;
}

} // namespace corvan
