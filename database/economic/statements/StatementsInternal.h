#pragma once
// What the files of the economic statements share.

#include "database/engine/Function.h"
#include "database/engine/Schema.h"

namespace corvan::db::statements {

inline QString S(const char* s) { return QString::fromUtf8(s); }

void DeclareStatementsSchema(Module& m);
void RegisterIncomeStatementFunctions();
void RegisterBalanceSheetFunctions();
void RegisterReconciliationFunctions();
void RegisterCertificateViews();

// The year argument ESER; refused when missing.
qint64 RequireYear(CallContext& c);
// Refuses a change of a statement of a year up to the last closed one (ESERCONSCHIUSO): it is approved.
void RefuseApprovedYear(CallContext& c, qint64 year);
// The text of an amount in the certificates ("1234,56").
QString XmlAmount(const QVariant& cents);
// `text` with the five XML special characters escaped.
QString XmlEscaped(const QString& text);

} // namespace corvan::db::statements
