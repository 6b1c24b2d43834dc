/*
 * Hands the error text to the engine's own filter; the scope's end installs an empty listener and
 * does not restore an earlier one.
 */
#include "core/data/CallFeedback.h"

#include "database/engine/CallProgress.h"
#include "database/engine/Sql.h"

#include <QSqlError>

namespace corvan
{

QString FailureReason(const QSqlError& error)
{
    return db::EngineReason(error.text());
}

TCallProgressScope::TCallProgressScope(std::function<void(qint64 done, qint64 total)> listener)
{
    db::SetCallProgress(std::move(listener));
}

TCallProgressScope::~TCallProgressScope()
{
    db::SetCallProgress({});
}

} // namespace corvan
