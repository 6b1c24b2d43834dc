// pkRilevRegolTes.fnCTTracciatiIns: the generic import stages each line of a received file (treasurer's
// receipts, payroll data, payment-slip flows, balance-sheet data) under its kind letter through this
// one function, or the whole file through fnCTTracciatiInsRighe. The staging table and its checks are
// the treasury's (pkTracTesor.fnCTTracciatiInsTipo and fnCTTracciatiInsTipoRighe, reached through the
// registry since the treasury's database builds on this one); their refusal comes back as this call's.

#include "database/engine/Call.h"
#include "database/engine/Function.h"

namespace corvan::db {

namespace {

// Registers pkRilevRegolTes.`name` with `params` (INDTRAC and CODSES last), handing its arguments on to
// pkTracTesor.`target`.
void RegisterForwarded(const QString& name, const QString& target, std::vector<Param> params)
{
    params.push_back(In(QStringLiteral("INDTRAC")));
    params.push_back(SessionParam(QStringLiteral("CODSES")));
    RegisterFunction(QStringLiteral("pkRilevRegolTes"), name, params, [target](CallContext& c) {
        if (!FindFunction(QStringLiteral("pkTracTesor"), target))
            return c.fail(QStringLiteral("Tabella dei tracciati non disponibile."));
        QStringList args;
        for (const Param& p : c.function().params) {
            if (p.type == ParamType::Session)
                args << QString::number(c.sessionCode());
            else if (p.type == ParamType::Integer) {
                const std::optional<qint64> n = c.integer(p.name);
                args << (n ? QString::number(*n) : QString());
            } else
                args << c.text(p.name);
        }
        const CallResult r = c.call(QStringLiteral("pkTracTesor"), target, args);
        if (r.result < 1)
            return c.fail(r.errDiag);
        return 1;
    });
}

} // namespace

void RegisterImportStaging()
{
    RegisterForwarded(QStringLiteral("fnCTTracciatiIns"), QStringLiteral("fnCTTracciatiInsTipo"),
                      {In(QStringLiteral("TRACCIATO")), In(QStringLiteral("NUMRIGA"), ParamType::Integer)});
    RegisterForwarded(QStringLiteral("fnCTTracciatiInsRighe"), QStringLiteral("fnCTTracciatiInsTipoRighe"),
                      {In(QStringLiteral("TRACCIATI")), In(QStringLiteral("LUNGHEZZE")), In(QStringLiteral("NUMRIGA"), ParamType::Integer)});
}

} // namespace corvan::db
