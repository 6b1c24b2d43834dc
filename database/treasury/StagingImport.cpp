// pkTracTesor.fnCTTracciatiInsTipo: one line of a received file staged under the kind it was read for.
// The import forms reach it through their packages' fnCTTracciatiIns, which cannot link the staging
// itself; the numbering and the kind are checked here, once for every kind.

#include "database/engine/Function.h"
#include "database/treasury/Staging.h"

namespace corvan::db {

void RegisterImportedLineStaging()
{
    RegisterFunction(QStringLiteral("pkTracTesor"), QStringLiteral("fnCTTracciatiInsTipo"),
        { In(QStringLiteral("TRACCIATO")), In(QStringLiteral("NUMRIGA"), ParamType::Integer), In(QStringLiteral("INDTRAC")),
            SessionParam(QStringLiteral("CODSES")) },
        [](CallContext& c) {
            const std::optional<qint64> number = c.integer(QStringLiteral("NUMRIGA"));
            if (!number || *number < 0)
                return c.fail(QStringLiteral("Numero di riga del tracciato mancante o negativo."));
            if (c.isNull(QStringLiteral("INDTRAC")))
                return c.fail(QStringLiteral("Tipo di tracciato obbligatorio"));
            // StageImportedLine refuses a kind that is not one or two letters or digits
            StageImportedLine(c.sql(), c.text(QStringLiteral("INDTRAC")).toUpper(), c.sessionCode(), *number,
                c.text(QStringLiteral("TRACCIATO")));
            return 1;
        });
}

} // namespace corvan::db
