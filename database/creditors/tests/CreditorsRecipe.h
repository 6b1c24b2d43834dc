#pragma once
// The register's tables with their reference data (places, nations, codes), prepared once per run
// for the tests that seed their own subjects on top.

#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/Schema.h"
#include "database/engine/Call.h"
#include "testing/BodyFixture.h"

namespace corvan::db::creditors::testing {

inline corvan::testing::SchemaRecipe CreditorsRecipe()
{
    RegisterCreditorsDatabase();
    return corvan::testing::ModulesRecipe(QStringLiteral("creditors-reference"), SchemaKind::Body, [](QSqlDatabase db) {
        RunInTransaction(db, [](SqlRunner& sql) { LoadReferenceData(sql); });
    });
}

} // namespace corvan::db::creditors::testing
