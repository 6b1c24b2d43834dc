#pragma once
// The loans over the expenditure's commitments (LoansDb) with the program's main data module on the
// body, as the loan forms find it, and a scripted answerer for every message box.

#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "database/loans/tests/LoansDbFixture.h"
#include "testing/ScriptedResponder.h"

#include <memory>

namespace corvan::loans::testing {

class LoanFormsDb : public db::testing::LoansDb {
protected:
    void SetUp() override
    {
        LoansDb::SetUp();
        SetSessionCode(body->sessionText());
        main = std::make_unique<TDMMain>();
        main->Connection->setConnectionName(body->connectionName());
        main->Connection->setUserName(body->bodyUser());
        main->Connection->setConnected(true);
        main->BindStoredToConnection();
        DMMain = main.get();
    }
    void TearDown() override
    {
        DMMain = nullptr;
        main.reset();
        SetSessionCode(QString());
        LoansDb::TearDown();
    }
    QString last() const { return boxes.count() ? boxes.last().text : QString(); }

    std::unique_ptr<TDMMain> main;
    corvan::testing::ScriptedResponder boxes;
};

} // namespace corvan::loans::testing
