#include "database/loans/LoansDatabase.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Session.h"

#include <mutex>

namespace corvan::db {

void RegisterLoansDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(QStringLiteral("loans"), 1);
        Columns(m.table(QStringLiteral("MUANAGRMUTUI")), QStringLiteral("*POSIZIONE:t20 DESTIPOOPERA:t255"));
        Columns(m.table(QStringLiteral("MUMANDMUTUI")),
                QStringLiteral("*POSIZIONE:t20 *NUMRATA:i IDCAPQUOTAINTER:i IMPCAPQUOTAINTER:a"))
            .index({QStringLiteral("IDCAPQUOTAINTER")});
        Columns(m.table(QStringLiteral("MUPIANIAMMORT")), QStringLiteral("*POSIZIONE:t20 *NUMRATA:i IDCAPQUOTACAPIT:i IMPQUOTACAPIT:a"))
            .index({QStringLiteral("IDCAPQUOTACAPIT")});
    });
}

} // namespace corvan::db
