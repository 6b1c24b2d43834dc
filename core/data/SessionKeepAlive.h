#pragma once
// The program's sign of life: while a user is logged in, a call of pkContPerson.fnCFSessioniTouch
// every minute keeps the session seen by the engine, so that an idle program keeps its session and
// its locks while a program that stopped loses them after the body's timeout. Nothing is shown: a
// failure is told by the next call the user makes.

#include "core/data/StoredCall.h"
#include <QObject>
#include <QTimer>

namespace corvan {

class TSessionKeepAlive : public QObject {
public:
    static constexpr int DefaultIntervalMs = 60 * 1000;

    explicit TSessionKeepAlive(TCVStoredProc* proc, QObject* parent = nullptr);

    // Starts (or restarts) the signs of life for that session code; an empty code stops them.
    void Start(const QString& sessionCode, int intervalMs = DefaultIntervalMs);
    void Stop();
    bool Active() const { return m_timer.isActive(); }
    // One sign of life now, unless a call is running on the connection. False when the session was
    // refused (ended, expired): the signs of life stop then.
    bool Touch();

private:
    TCVStoredProc* m_proc;
    QString m_code;
    QTimer m_timer;
};

} // namespace corvan
