#pragma once
// The fixture of the tests that drive movable assets through the inventory's stored functions: a
// prepared body, the calls of "PkInventario" and an asset saved as the card saves it.

#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace corvan::db::testing {

class AssetCallsDb : public ::testing::Test {
protected:
    explicit AssetCallsDb(int firstNumber) : m_number(firstNumber) {}
    static void SetUpTestSuite() { RegisterInventoryAssetsDatabase(); }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }
    static QString L(const char* s) { return QString::fromUtf8(s); }
    CallResult call(const char* fn, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L("PkInventario"), L(fn), args);
    }
    QString scalar(const QString& sql, const QVariantList& v) { return SqlRunner(body->connection()).scalar(sql, v).toString(); }
    // A new asset of `quantity` units at 10,00 each, saved by the card under its next number; the key.
    QString savedAsset(const char* quantity)
    {
        const QString key = call("fnPIBeniMobiliChiave", { body->sessionText(), L("?") }).values.value(1);
        const QString number = QString::number(++m_number);
        const CallResult saved = call("fnPIBeniMobiliUpd", { key, QString(), number, L("M") + number, L("1"), L("Sedie"), L("1"), QString(), L("1"), L("1"),
                                                             L("01/02/2026"), QString(), L("1"), QString(), L("0,00"), L("2026"), QString(), L("100"),
                                                             L(quantity), L("10,00"), QString(), QString(), QString(), QString(), QString(), body->sessionText(), L("?") });
        EXPECT_EQ(saved.result, 1) << saved.errDiag.toStdString();
        return key;
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;

private:
    int m_number;
};

} // namespace corvan::db::testing
