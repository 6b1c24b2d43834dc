/*
 * Keeps one progress listener per thread and hands it the figures a running call reports,
 * synchronously on that thread.
 */
#include "database/engine/CallProgress.h"

namespace corvan::db {

namespace {
CallProgress& Listener()
{
    thread_local CallProgress listener;
    return listener;
}
} // namespace

void SetCallProgress(CallProgress listener) { Listener() = std::move(listener); }

void ReportCallProgress(qint64 done, qint64 total)
{
    if (const CallProgress& listener = Listener())
        listener(done, total);
}

} // namespace corvan::db
