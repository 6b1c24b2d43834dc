// pkTracTesor.fnCTTracciatiInsTipo: one line of a received file staged under the kind it was read for.
// The import forms reach it through their packages' fnCTTracciatiIns, which cannot link the staging
// itself; the numbering and the kind are checked here, once for every kind. fnCTTracciatiInsTipoRighe
// stages a whole file the same way in one call.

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
    // the whole file in one call: staged whole or, when a line is refused, not at all
    RegisterFunction(QStringLiteral("pkTracTesor"), QStringLiteral("fnCTTracciatiInsTipoRighe"),
        { In(QStringLiteral("TRACCIATI")), In(QStringLiteral("LUNGHEZZE")), In(QStringLiteral("NUMRIGA"), ParamType::Integer),
            In(QStringLiteral("INDTRAC")), SessionParam(QStringLiteral("CODSES")) },
        [](CallContext& c) {
            if (c.isNull(QStringLiteral("INDTRAC")))
                return c.fail(QStringLiteral("Tipo di tracciato obbligatorio"));
            return StageCalledLines(c, c.text(QStringLiteral("INDTRAC")).toUpper());
        });
}

} // namespace corvan::db
