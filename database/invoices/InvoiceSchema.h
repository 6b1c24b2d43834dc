#pragma once
// Invoices and VAT: the tables and views of the module "invoices" (invoices, their detail rows and
// working copies, their links to the movements and their electronic files; rates, registers,
// sections, document and declaration types, payment methods and the other VAT tables).

#include <QString>

namespace corvan::db {

// The version of the module "invoices" (2: CODUFFIPA of CIFATTURE takes the 7 characters of a
// recipient code).
inline constexpr int InvoicesModuleVersion = 2;

// Declares the module "invoices". Its views read the subjects, centres and movements of the modules
// before it, so RegisterCreditorsDatabase declares it after those. Idempotent.
void DeclareInvoicesSchema();

// SQL over an invoice row aliased `f` of CIFATTURE (for views and for the functions that need the
// same figures): what has been paid of it and what is still to pay.
QString InvoicePaidSql(const QString& alias = QStringLiteral("f"));
QString InvoiceOutstandingSql(const QString& alias = QStringLiteral("f"));

} // namespace corvan::db
