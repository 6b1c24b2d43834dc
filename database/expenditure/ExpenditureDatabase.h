#pragma once
// Expenditure management: the movement tables and views (module "expenditure") and the stored
// functions of its packages ("pkGestSpeseImp", "PkGestSpeseLiq", "pkGestSpeseMand"), with the
// multi-year commitments ("pkGestPlur").

namespace corvan::db {

// Declares the module "expenditure". Its views name the subjects and payment methods of the creditors
// module, so RegisterCreditorsDatabase declares it right after its own. Idempotent.
void DeclareExpenditureSchema();
// Registers the stored functions. Idempotent.
void RegisterExpenditureDatabase();

} // namespace corvan::db
