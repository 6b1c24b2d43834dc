#pragma once
// A test's call of a stored function through its declaration, as a form makes it: the same fields,
// the same wire; the outputs read back from the result.

#include "database/engine/Call.h"
#include "database/engine/Declare.h"

namespace corvan::testing
{

template <class Fn>
db::CallResult CallDeclared(
    QSqlDatabase db, const QString& bodyUser, const typename Fn::In& in, qint64 session)
{
    return db::ExecuteCall(db, bodyUser, Fn::fn.packageName(), Fn::fn.functionName(),
        sf::WireArgs<Fn>(in, QString::number(session)));
}

// The outputs of a call made through the declaration.
template <class Fn> typename Fn::Out OutputsOf(const db::CallResult& r)
{
    return sf::ReadOutputs<Fn>(r.values);
}

} // namespace corvan::testing
