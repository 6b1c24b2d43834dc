#pragma once
// The host of the treasury's cash forms: the orders of 2025 of CashDbFixture.h on ADMIN's session, the
// shared look-ups holding that session, the working date 20/03/2025 and a responder that answers and
// records every message box.

#include "base/MsgDlg.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/treasury/tests/CashDbFixture.h"
#include "movements/DMGestGenerale.h"
#include "testing/ScriptedResponder.h"

#include <memory>

namespace corvan::treasury::testing {

class CashFormHost : public db::testing::CashDb {
protected:
    void SetUp() override
    {
        CashDb::SetUp();
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body->connectionName(), body->bodyUser());
        SetSessionCode(body->sessionText());
        general = std::make_unique<movements::TDMGestGenerale>();
        general->SetSession(&session, &proc);
        main = std::make_unique<TDMMain>();
        main->WorkDate = S("20/03/2025");
        DMMain = main.get();
    }
    void TearDown() override
    {
        DMMain = nullptr;
        main.reset();
        general.reset();
        SetSessionCode(QString());
        CashDb::TearDown();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    // The texts of the boxes shown since the last look.
    QStringList boxTexts()
    {
        QStringList out;
        for (const MsgRequest& r : boxes.boxes())
            out << r.text;
        boxes.clear();
        return out;
    }

    TCVOraSession session;
    TCVStoredProc proc;
    std::unique_ptr<movements::TDMGestGenerale> general;
    std::unique_ptr<TDMMain> main;
    corvan::testing::ScriptedResponder boxes;
};

} // namespace corvan::treasury::testing
