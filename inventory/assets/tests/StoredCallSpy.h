#pragma once
// A stored function watched in a test: every call's arguments are kept, a call can be refused as
// the server would refuse it, and the function is put back as it was at the end.

#include "database/engine/Function.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace corvan::inventory::testing {

class StoredCallSpies {
public:
    using Calls = std::vector<QStringList>;
    ~StoredCallSpies() { restore(); }

    // The calls of package.name from now on; those that `refuse` picks fail with a diagnostic.
    Calls& watch(const char* package, const char* name, std::function<bool(const QStringList&)> refuse = {})
    {
        const db::StoredFunction* fn = db::FindFunction(QString::fromUtf8(package), QString::fromUtf8(name));
        if (!fn) {
            m_missing.push_back(std::make_shared<Calls>());
            return *m_missing.back();
        }
        const db::StoredFunction original = *fn;
        m_originals.push_back(original);
        auto calls = std::make_shared<Calls>();
        m_calls.push_back(calls);
        db::ReplaceFunction(
            original.package, original.name, original.params, [original, calls, refuse](db::CallContext& c) {
                QStringList values;
                for (std::size_t i = 0; i < original.params.size(); ++i)
                    values << c.value(int(i)).toString();
                calls->push_back(values);
                if (refuse && refuse(values))
                    return c.fail(QStringLiteral("Rifiutato dal server"));
                return original.impl(c);
            });
        return *calls;
    }
    void restore()
    {
        for (auto f = m_originals.rbegin(); f != m_originals.rend(); ++f)
            db::ReplaceFunction(f->package, f->name, f->params, f->impl) = *f;
        m_originals.clear();
    }

private:
    std::vector<db::StoredFunction> m_originals;
    std::vector<std::shared_ptr<Calls>> m_calls, m_missing;
};

} // namespace corvan::inventory::testing
