#pragma once
// The loans: the lending bodies, the register of loans with the type of work each pays for, their
// amortisation plans (one row per instalment, carrying the chapter, commitment, order, cost centre and
// destination of its capital quota) and the interest assignments of each instalment (MUMANDMUTUI,
// one row per part of the interest quota paid from a chapter). Package PkMutui keeps them: the plan of
// constant instalments, the residual debt, the import of the lender's instalment files, the bulk
// assignment and duplication of quota chapters, the orders of the instalments falling due and the
// session views of the prints.

#include <QString>
#include <QStringList>

namespace corvan::db {

class Module;

// Declares the module "loans". Idempotent.
void RegisterLoansDatabase();

namespace loans {

inline const QString kPackage = QStringLiteral("PkMutui");
inline const QString kLoans = QStringLiteral("MUANAGRMUTUI");
inline const QString kPlan = QStringLiteral("MUPIANIAMMORT");
inline const QString kInterest = QStringLiteral("MUMANDMUTUI");

void RegisterPlanFunctions();
void RegisterImportFunctions(Module& m);
void RegisterOrderFunctions(Module& m);
void RegisterBulkFunctions();
void RegisterPrintFunctions(Module& m);
void DeclareLoansDemo(Module& m);
void DeclareLoansQuotasDemo();

} // namespace loans
} // namespace corvan::db
