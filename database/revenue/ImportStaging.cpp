// pkRilevRegolTes.fnCTTracciatiIns: the generic import stages each line of a received file (treasurer's
// receipts, payroll data, payment-slip flows, balance-sheet data) under its kind letter through this
// one function. The staging table and its checks are the treasury's (pkTracTesor.fnCTTracciatiInsTipo,
// reached through the registry since the treasury's database builds on this one); its refusal comes
// back as this call's.

#include "database/engine/Call.h"
#include "database/engine/Function.h"

namespace corvan::db {

void RegisterImportStaging()
{
    RegisterFunction(QStringLiteral("pkRilevRegolTes"), QStringLiteral("fnCTTracciatiIns"),
        { In(QStringLiteral("TRACCIATO")), In(QStringLiteral("NUMRIGA"), ParamType::Integer), In(QStringLiteral("INDTRAC")),
            SessionParam(QStringLiteral("CODSES")) },
        [](CallContext& c) {
            if (!FindFunction(QStringLiteral("pkTracTesor"), QStringLiteral("fnCTTracciatiInsTipo")))
                return c.fail(QStringLiteral("Tabella dei tracciati non disponibile."));
            const std::optional<qint64> number = c.integer(QStringLiteral("NUMRIGA"));
            const CallResult r = c.call(QStringLiteral("pkTracTesor"), QStringLiteral("fnCTTracciatiInsTipo"),
                { c.text(QStringLiteral("TRACCIATO")), number ? QString::number(*number) : QString(), c.text(QStringLiteral("INDTRAC")),
                    QString::number(c.sessionCode()) });
            if (r.result < 1)
                return c.fail(r.errDiag);
            return 1;
        });
}

} // namespace corvan::db
