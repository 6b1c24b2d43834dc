#pragma once
// A body's schema with the program's connection on it, as the forms and data modules of a benchmark
// find it: the session and stored-call objects, the main and general data modules, the session code.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "movements/DMGestGenerale.h"
#include "testing/BodyFixture.h"

namespace corvan::bench {

struct ConnectedBody {
    corvan::testing::BodyFixture body;
    TCVOraSession session;
    TCVStoredProc proc;
    TDMMain main;
    movements::TDMGestGenerale general;

    ConnectedBody()
    {
        session.setConnectionName(body.connectionName());
        session.setUserName(body.bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body.connectionName(), body.bodyUser());
        SetSessionCode(body.sessionText());
        DMMain = &main;
        general.SetSession(&session, &proc);
    }
};

// The text a data set sends with the values of its parameters, as the engine gets it bare (the
// baseline of a list's figure).
struct Statement {
    QString sql;
    QVariantList values;
};
inline Statement BareOf(TCVOraQuery* q)
{
    const SqlParams p = ParseSqlParams(q->finalSql());
    Statement s{p.text, {}};
    for (int i : p.order)
        s.values << q->paramByName(p.names.at(i)).value();
    return s;
}

} // namespace corvan::bench
