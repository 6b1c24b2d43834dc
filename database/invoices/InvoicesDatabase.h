#pragma once
// Invoices and VAT: the stored functions of the invoice packages (the tables and views are declared
// by InvoiceSchema.h).

#include "values/Amount.h"
#include "database/engine/Function.h"

namespace corvan::db {

// A percentage as the calls convert it ("22.5") or as a rate column reads, in ten-thousandths.
qint64 TenThousandths(const QVariant& rate);

// Registers the stored functions. Idempotent.
void RegisterInvoicesDatabase();

// The staging rows of a generation of liquidations and payment orders (the invoices' rows here, the
// details' rows in database/expenditure/Generation.h) change only while the session's generation is
// not provisional, that is while none of its movements carries the session in CODSESGEN.
bool HasProvisionalGeneration(SqlRunner& sql, qint64 session);
// Refuses (throws) a change of the session's staging rows while its generation is provisional; the
// question may be asked beforehand, to go out with others.
void RefuseWhileGenerationProvisional(CallContext& c);
SqlRunner::Pending AskProvisionalGeneration(SqlRunner& sql, qint64 session);
void RefuseWhileGenerationProvisional(CallContext& c, const SqlRunner::Pending& asked);
// The amount a call gives a staging row: required, not negative.
Amount RequireStagedAmount(CallContext& c, const QString& name = QStringLiteral("IMPORTO"));

} // namespace corvan::db
