#include "database/creditors/CreditorsDatabase.h"
#include "database/creditors/CreditorsInternal.h"

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/invoices/InvoiceSchema.h"
#include "database/revenue/RevenueDatabase.h"

#include "database/engine/Session.h"

#include <mutex>

namespace corvan::db {

bool HasItalianCoordinates(const QVariant& nationKey) {
    if (nationKey.isNull() || nationKey.toString().trimmed().isEmpty()) return true;
    const qint64 n = nationKey.toLongLong();
    return n == NationItaly || n == NationSanMarino;
}

void RegisterCreditorsDatabase() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(QStringLiteral("creditors"), 1);
        creditors::DeclareTables(m);
        creditors::DeclareEntities(m);
        creditors::DeclareFunctions();
        creditors::DeclareDemo(m);
        // the movement views read its chapters
        RegisterBudgetStructureDatabase();
        // the movements of the history; their detail views name the subjects and their payment methods
        DeclareExpenditureSchema();
        DeclareRevenueSchema();
        // the invoices of the history and their links to the movements
        DeclareInvoicesSchema();
    });
}

namespace creditors {

void CheckSubjectFree(CallContext& c, const QVariant& idCredDeb) {
    CheckNotHeldByOthers(c.sql(), QStringLiteral("CFANAGRCREDDEB"), LockKey({idCredDeb}), c.sessionCode());
}

void RequireSubjectLock(CallContext& c, const QVariant& idCredDeb) {
    RequireHeldLock(c.sql(), QStringLiteral("CFANAGRCREDDEB"), {idCredDeb}, c.sessionCode(), QStringLiteral("Il soggetto %1 non esiste più."));
}

QVariant KeyOrNull(const QVariant& v) {
    if (v.isNull()) return {};
    const QString t = v.toString().trimmed();
    if (t.isEmpty() || t == QLatin1String("0")) return {};
    return v;
}

} // namespace creditors
} // namespace corvan::db
