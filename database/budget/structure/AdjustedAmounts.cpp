// The adjusted amounts a chapter carries from other years, written straight on the chapter under
// the lock the chapters form took on it.

#include "database/budget/structure/StructureInternal.h"

#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::budget {

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

void DeclareAdjustedAmountFunctions()
{
    // Sets the three amounts together and returns 1. An absent chapter or a negative amount fails
    // before the update, so a bad third amount leaves the first two unwritten as well.
    RegisterFunction(S("PkContPeg"), S("fnAssestAnnPrecUpd"),
        { In(S("IDCAPITOLO"), ParamType::Integer), In(S("ASSESTANNPREC"), ParamType::Amount), In(S("ASSESTANNPLUR"), ParamType::Amount),
            In(S("ASSESTCASSAPLUR"), ParamType::Amount), SessionParam() },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const std::optional<qint64> chapter = c.integer(S("IDCAPITOLO"));
            if (!chapter)
                return c.fail(S("Capitolo non specificato."));
            RequireHeldLock(sql, S("CFCAPITOLIPEG"), { *chapter }, c.sessionCode());
            QVariantList amounts;
            for (const char* column : { "ASSESTANNPREC", "ASSESTANNPLUR", "ASSESTCASSAPLUR" }) {
                // An amount that is not given becomes Amount(), so the update overwrites its
                // column instead of keeping the stored figure.
                const Amount a = c.amount(S(column)).value_or(Amount());
                if (a.cents() < 0)
                    return c.fail(S("Gli importi assestati non possono essere negativi."));
                // Amounts go to the table as whole cents: 1000.00 is bound as 100000. The order of
                // the loop has to match the placeholders of the update, where the chapter's key
                // comes last.
                amounts << qlonglong(a.cents());
            }
            sql.exec(S("UPDATE CFCAPITOLIPEG SET ASSESTANNPREC = ?, ASSESTANNPLUR = ?, ASSESTCASSAPLUR = ? WHERE IDCAPITOLO = ?"),
                amounts + QVariantList { *chapter });
            return 1;
        })
        .underHeldLock();
}

} // namespace corvan::db::budget
