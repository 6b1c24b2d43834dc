// The amounts a withholding type proposes for a gross amount, from the type's rates: the share
// subject to withholding (PERCASS of the amount), and on that share the withholding, INPS and the
// regional, provincial and municipal surcharges. Each figure is rounded half away from zero to the
// cent (as Amount::percent does); the share not subject is the amount less the rounded share, so
// that the two always add up to the amount.

#include "database/engine/Function.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The rates in ten-thousandths of a percent, read exactly from NUMERIC(9,4) on both engines.
const char* kRates = "SELECT CAST(ROUND(COALESCE(PERCASS, 0) * 10000) AS BIGINT), CAST(ROUND(COALESCE(PERCRIT, 0) * 10000) AS BIGINT), "
                     "CAST(ROUND(COALESCE(PERCINPS, 0) * 10000) AS BIGINT), CAST(ROUND(COALESCE(PERCREG1, 0) * 10000) AS BIGINT), "
                     "CAST(ROUND(COALESCE(PERCPROV1, 0) * 10000) AS BIGINT), CAST(ROUND(COALESCE(PERCCOM, 0) * 10000) AS BIGINT) "
                     "FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?";

int CalcImpDettRit(CallContext& c)
{
    const QVariant type = c.value(S("IDTIPORIT"));
    if (type.isNull())
        return c.fail(S("Tipo di ritenuta non specificato."));
    const std::optional<Amount> amount = c.amount(S("IMPORTO"));
    if (!amount)
        return c.fail(S("Importo su cui calcolare la ritenuta non specificato."));
    const auto rates = c.sql().firstRow(S(kRates), {type});
    if (!rates)
        return c.fail(S("Il tipo di ritenuta %1 non esiste.").arg(type.toString()));
    const Amount subject = amount->percent(rates->at(0).toLongLong());
    c.setOutput(S("IMPRIT"), subject.percent(rates->at(1).toLongLong()).toWireText());
    c.setOutput(S("IMPNONSOGG"), (*amount - subject).toWireText());
    c.setOutput(S("IMPINPS"), subject.percent(rates->at(2).toLongLong()).toWireText());
    c.setOutput(S("IMPREG1"), subject.percent(rates->at(3).toLongLong()).toWireText());
    c.setOutput(S("IMPPROV1"), subject.percent(rates->at(4).toLongLong()).toWireText());
    c.setOutput(S("IMPCOM"), subject.percent(rates->at(5).toLongLong()).toWireText());
    return 1;
}

} // namespace

void RegisterWithholdingCalc()
{
    RegisterFunction(S("pkIVAFattAliqRit"), S("fnCalcImpDettRit"),
                     {In(S("IDTIPORIT"), ParamType::Integer), In(S("IMPORTO"), ParamType::Amount), SessionParam(), Out(S("IMPRIT")),
                      Out(S("IMPNONSOGG")), Out(S("IMPINPS")), Out(S("IMPREG1")), Out(S("IMPPROV1")), Out(S("IMPCOM"))},
                     CalcImpDettRit);
}

} // namespace corvan::db
