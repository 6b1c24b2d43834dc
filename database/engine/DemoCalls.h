#pragma once
// The demo writes what a clerk would, through the stored functions the forms call, in a session of
// the body's first user (a body made without the users' module: a session of nobody); a refused call
// stops the demo and names the function. The session ends with the caller.

#include "database/engine/Call.h"
#include "database/engine/Schema.h"

#include <QString>
#include <QStringList>

namespace corvan::db {

class DemoCalls {
public:
    explicit DemoCalls(DemoContext& d);
    ~DemoCalls();
    DemoCalls(const DemoCalls&) = delete;
    DemoCalls& operator=(const DemoCalls&) = delete;

    // the session's code, as the functions take it
    const QString& code() const { return m_code; }
    CallResult call(const char* package, const char* function, const QStringList& args);

private:
    DemoContext& m_demo;
    qint64 m_session = 0;
    QString m_code;
};

} // namespace corvan::db
