#pragma once
// How far a long stored call has come, for the caller that shows it: the function reports what it has
// done of how much, on the calling thread, and the caller's listener updates its display.
//
//     SetCallProgress([bar](qint64 done, qint64 total) { bar->setMaximum(total); bar->setValue(done); });
//     CallStoredFunction(...);
//     SetCallProgress({});

#include <QtGlobal>
#include <functional>

namespace corvan::db {

using CallProgress = std::function<void(qint64 done, qint64 total)>;

// The listener of this thread's calls until set again (empty: none).
void SetCallProgress(CallProgress listener);
// Called by a stored function as it goes; nothing when nobody listens.
void ReportCallProgress(qint64 done, qint64 total);

} // namespace corvan::db
