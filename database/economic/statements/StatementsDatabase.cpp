/*
 * Holds the checks and text helpers shared by the statements' functions and registers their
 * module. Registration first brings in the journal and budget structure modules, then declares the
 * schema and the functions. The year checks refuse a call through its context; the text helpers
 * prepare amounts and texts for the certificates.
 */
#include "database/economic/statements/StatementsDatabase.h"

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/journal/JournalDatabase.h"
#include "database/economic/statements/StatementsInternal.h"
#include "database/engine/Sql.h"

#include <mutex>

namespace corvan::db {

namespace statements {

qint64 RequireYear(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        c.refuse(S("Esercizio non specificato."));
    // Dereferencing relies on refuse() not returning when the year is missing.
    return *year;
}

void RefuseApprovedYear(CallContext& c, qint64 year)
{
    bool ok = false;
    const qint64 closed =
        c.sql().scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'")).toString().trimmed().toLongLong(&ok);
    // An empty or non-numeric option leaves ok false, so no year counts as approved; with 2024
    // stored, 2024 is refused and 2025 passes.
    if (ok && year <= closed)
        c.refuse(S("L'esercizio %1 è approvato: i suoi prospetti non possono essere modificati.").arg(year));
}

QString XmlAmount(const QVariant& cents) { return Amount::fromCents(cents.toLongLong()).toWireText(); }

// The apostrophe is replaced last, so the ampersand of its own entity is not escaped again.
QString XmlEscaped(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\''), S("&apos;")); }

} // namespace statements

void RegisterEconomicStatementsDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEconomicJournalDatabase();
        RegisterBudgetStructureDatabase();
        Module& m = DeclareModule(QStringLiteral("economic_statements"), 1);
        statements::DeclareStatementsSchema(m);
        statements::RegisterIncomeStatementFunctions();
        statements::RegisterBalanceSheetFunctions();
        statements::RegisterReconciliationFunctions();
        statements::RegisterCertificateViews();
    });
}

} // namespace corvan::db
