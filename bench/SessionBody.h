#pragma once
// A fresh body's schema with the program's session on it, as the data sets and stored calls of a
// benchmark reach it: the session and stored-call objects and the session code of ADMIN.

#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "testing/BodyFixture.h"

namespace corvan::bench {

struct SessionBody {
    corvan::testing::BodyFixture body;
    TCVOraSession session;
    TCVStoredProc proc;

    SessionBody()
    {
        session.setConnectionName(body.connectionName());
        session.setUserName(body.bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body.connectionName(), body.bodyUser());
        SetSessionCode(body.sessionText());
    }
};

} // namespace corvan::bench
