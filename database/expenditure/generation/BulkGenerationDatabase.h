#pragma once
// The bulk generations (module "bulkgeneration", package "pkGestSpeseCalcolo"): payment orders from
// automatic commitments and calculated expenses, collection orders from automatic assessments,
// calculated revenues and the assessments reached by the bank's payment-slip flows, and the
// commitments and assessments made from the calculated lines of invoices.

namespace corvan::db {

// Declares the module and registers its functions. Idempotent.
void RegisterBulkGenerationDatabase();

} // namespace corvan::db
