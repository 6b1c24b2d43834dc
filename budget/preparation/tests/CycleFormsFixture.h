#pragma once
// What the tests of the yearly cycle's forms share: stored functions swapped for one test (a spy
// that records the input arguments of each call and answers as told, a stand-in for a function the
// schema does not have yet; whatever was registered before comes back after the test), and a budget
// body with the main data module the state frame reads.

#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/main/FrmDMMain.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/engine/Function.h"
#include "testing/StandInFunction.h"

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace corvan::budget::testing {

// A function registered for the test's lifetime with its own parameters and work.
struct StandIn {
    StandIn(const char* package, const char* name, std::vector<db::Param> params, db::FunctionImpl impl)
    {
        if (const db::StoredFunction* real = db::FindFunction(QString::fromUtf8(package), QString::fromUtf8(name)))
            saved.push_back(*real);
        corvan::testing::StandInFunction(
            QString::fromUtf8(package), QString::fromUtf8(name), std::move(params), std::move(impl))
            .withoutLock(QStringLiteral("a test's stand-in"));
    }
    ~StandIn()
    {
        for (const db::StoredFunction& f : saved)
            db::ReplaceFunction(f.package, f.name, f.params, f.impl) = f; // its lock declaration too
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;
    std::vector<db::StoredFunction> saved;
};

// Registered functions replaced by ones that record "name: arg;arg;..." (an output slot reads empty,
// and `mark`, when set, adds " [what it says]") and answer `result` (0 refuses).
struct CallSpy {
    CallSpy(std::initializer_list<std::pair<const char*, const char*>> names, int result = 1)
    {
        for (const auto& [package, name] : names) {
            const db::StoredFunction* real = db::FindFunction(QString::fromUtf8(package), QString::fromUtf8(name));
            saved.push_back(*real);
            db::ReplaceFunction(real->package, real->name, real->params,
                [this, n = QString::fromUtf8(name), result](db::CallContext& c) {
                    QStringList args;
                    for (size_t i = 0; i < c.function().params.size(); ++i)
                        args << c.value(int(i)).toString();
                    calls << n + QStringLiteral(": ") + args.join(QLatin1Char(';'))
                            + (mark ? QStringLiteral(" [%1]").arg(mark()) : QString());
                    return result ? 1 : c.fail(QStringLiteral("Operazione non consentita."));
                });
        }
    }
    ~CallSpy()
    {
        for (const db::StoredFunction& f : saved)
            db::ReplaceFunction(f.package, f.name, f.params, f.impl) = f; // its lock declaration too
    }
    CallSpy(const CallSpy&) = delete;
    CallSpy& operator=(const CallSpy&) = delete;
    std::vector<db::StoredFunction> saved;
    QStringList calls;
    std::function<QString()> mark;
};

// The budget body with DMMain on its connection and the options of the cycle written at will.
class BudgetCycleTest : public BudgetBodyTest {
protected:
    static void SetUpTestSuite()
    {
        BudgetBodyTest::SetUpTestSuite();
        db::RegisterBudgetPreparationDatabase();
    }
    void SetUp() override
    {
        BudgetBodyTest::SetUp();
        main = std::make_unique<TDMMain>();
        main->Connection->setConnectionName(body->connectionName());
        main->Connection->setUserName(body->bodyUser());
        main->Connection->setConnected(true);
        DMMain = main.get();
    }
    void TearDown() override
    {
        DMMain = nullptr;
        main.reset();
        BudgetBodyTest::TearDown();
    }
    void option(const char* name, const QString& text)
    {
        exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {QString::fromUtf8(name)});
        exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {QString::fromUtf8(name), text});
    }

    std::unique_ptr<TDMMain> main;
};

} // namespace corvan::budget::testing
