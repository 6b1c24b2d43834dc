#pragma once
// A test's stand-in for a stored function: replaces the registered one, or registers it when there
// is none (the registry refuses a second registration from another place).

#include "database/engine/Function.h"

namespace corvan::testing
{

inline db::StoredFunction& StandInFunction(const QString& package, const QString& name,
    std::vector<db::Param> params, db::FunctionImpl impl,
    std::source_location where = std::source_location::current())
{
    if (db::FindFunction(package, name))
        return db::ReplaceFunction(package, name, std::move(params), std::move(impl), where);
    return db::RegisterFunction(package, name, std::move(params), std::move(impl), where);
}

} // namespace corvan::testing
