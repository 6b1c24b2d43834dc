#pragma once
// Stored calls made by several sessions at the same moment, each on a connection of its own to the
// test's body: what two users writing at once get.

#include "database/engine/Call.h"
#include "testing/BodyFixture.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace corvan::testing {

struct RacingCall {
    QString package, function;
    QStringList args;
};

// Runs every call on a connection of its own, all released together; the results in the order of
// the calls.
std::vector<db::CallResult> RaceCalls(BodyFixture& body, const std::vector<RacingCall>& calls);

// How many of the results succeeded; the diagnostics of those refused, in order (what each loser was told).
struct RaceOutcome {
    int won = 0;
    QStringList refusals;
};
RaceOutcome Outcome(const std::vector<db::CallResult>& results);

} // namespace corvan::testing
