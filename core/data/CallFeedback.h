#pragma once
// What the engine tells a form about its own statements and calls beside their results: why a
// statement that the form ran on its session failed, and how far a long stored call has come.

#include <QString>
#include <QtGlobal>
#include <functional>

class QSqlError;

namespace corvan
{

// The engine's text of the failure without the lines that quote the statement, for a message.
QString FailureReason(const QSqlError& error);

// The listener hears how far each stored call of this thread has come while the scope lives, and
// nobody after it (a call that throws included).
class TCallProgressScope
{
public:
    explicit TCallProgressScope(std::function<void(qint64 done, qint64 total)> listener);
    ~TCallProgressScope();
    TCallProgressScope(const TCallProgressScope&) = delete;
    TCallProgressScope& operator=(const TCallProgressScope&) = delete;
};

} // namespace corvan
