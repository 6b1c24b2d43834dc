// Whether a step of the yearly budget cycle may run: the plan is duplicated into the next year (1),
// confirmed (2), the budget generated from it (3) and approved (4). Each step needs what the one
// before records: chapters of the year, the confirmation date, rows of the generated budget. A
// refusal names the step that is missing; severity "3" stops the caller, "2" lets the user go on.

#include "database/budget/preparation/ValidOper.h"
#include "database/budget/preparation/PreparationInternal.h"

#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr const char* kBlocking = "3";
constexpr const char* kWarning = "2";

// The year after the last approved one, the only year the budget can be generated and approved for.
std::optional<qint64> NextBudgetYear(SqlRunner& sql)
{
    // An option that is missing, blank or not a number leaves ok false, and the result is then
    // empty. With "2030" stored the result is 2031. Duplication and confirmation skip their
    // comparison when there is no year, while generation and approval refuse.
    bool ok = false;
    const qint64 approved = ReadOption(sql, S("ANNOAPPBIL")).toLongLong(&ok);
    return ok ? std::optional<qint64>(approved + 1) : std::nullopt;
}

// A single chapter, of either side, is enough for the plan of the year to count as existing.
bool HasPlan(SqlRunner& sql, qint64 year) { return sql.exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ?"), {year}); }
bool HasBudget(SqlRunner& sql, qint64 year) { return sql.exists(S("SELECT 1 FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), {year}); }

// Ties each outcome to its LIVELLO, so that no branch of the checks can return without setting it.
class Check {
public:
    explicit Check(CallContext& c) : m_c(c) {}
    // Warnings pass through fail as well, so the caller must read LIVELLO to tell "2" from "3".
    int refuse(const char* severity, const QString& message)
    {
        m_c.setOutput(S("LIVELLO"), S(severity));
        return m_c.fail(message);
    }
    int pass()
    {
        m_c.setOutput(S("LIVELLO"), S("1"));
        return 1;
    }

private:
    CallContext& m_c;
};

QString NotDuplicated(qint64 year)
{
    return QStringLiteral("Il P.E.G. dell'esercizio %1 non esiste: eseguire prima la duplicazione del P.E.G.").arg(year);
}

// ESER is the year copied from, and the year written is ESER + 1. The first condition met decides
// the answer, so the blocking ones stand before the warning.
int CheckDuplication(CallContext& c, Check& check, SqlRunner& sql)
{
    const std::optional<qint64> from = c.integer(S("ESER"));
    if (!from)
        return check.refuse(kBlocking, S("Indicare l'esercizio del P.E.G. di partenza."));
    const std::optional<qint64> next = NextBudgetYear(sql);
    // With 2030 approved, next is 2031: starting from 2029 would rewrite 2030 and is refused,
    // starting from 2030 writes 2031 and goes on.
    if (next && *from + 1 < *next)
        return check.refuse(kBlocking, QStringLiteral("Il bilancio dell'esercizio %1 è già approvato: il P.E.G. non può essere duplicato.")
                                           .arg(*from + 1));
    if (!HasPlan(sql, *from))
        return check.refuse(kBlocking, QStringLiteral("Il P.E.G. dell'esercizio %1 non ha capitoli da duplicare.").arg(*from));
    // Must precede the test for an existing plan: a year with a generated budget normally has a
    // plan too, and the warning would then answer first and let the user go on.
    if (HasBudget(sql, *from + 1))
        return check.refuse(kBlocking, QStringLiteral("Il bilancio dell'esercizio %1 è già generato: il P.E.G. non può essere duplicato.")
                                           .arg(*from + 1));
    // An existing target plan is no obstacle, since the duplication replaces it; the user is only
    // asked to accept the loss.
    if (HasPlan(sql, *from + 1))
        return check.refuse(kWarning, QStringLiteral("Il P.E.G. dell'esercizio %1 esiste già e sarà sostituito dalla duplicazione.")
                                          .arg(*from + 1));
    return check.pass();
}

// Here ESER is the year of the plan itself, not the one before it as in CheckDuplication.
int CheckConfirmation(CallContext& c, Check& check, SqlRunner& sql)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return check.refuse(kBlocking, S("Indicare l'esercizio del P.E.G. da confermare."));
    const std::optional<qint64> next = NextBudgetYear(sql);
    if (next && *year < *next)
        return check.refuse(kBlocking, QStringLiteral("Il bilancio dell'esercizio %1 è già approvato: il P.E.G. non può essere confermato.")
                                           .arg(*year));
    if (!HasPlan(sql, *year))
        return check.refuse(kBlocking, NotDuplicated(*year));
    // A generated budget blocks the duplication but only warns here, because it can be generated
    // again after the confirmation.
    if (HasBudget(sql, *year))
        return check.refuse(kWarning,
                            QStringLiteral("Il bilancio dell'esercizio %1 è già generato: dopo la conferma del P.E.G. andrà generato di nuovo.")
                                .arg(*year));
    return check.pass();
}

int CheckGeneration(CallContext& c, Check& check, SqlRunner& sql)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return check.refuse(kBlocking, S("Indicare l'esercizio del bilancio da generare."));
    // An empty kind is accepted, and so is a lower-case one: " s " becomes "S". The value is only
    // validated; the conditions below are the same for both kinds.
    const QString kind = c.text(S("VALORE1")).trimmed().toUpper();
    if (!kind.isEmpty() && kind != S("N") && kind != S("S"))
        return check.refuse(kBlocking, S("Indicare 'N' (previsione) o 'S' (pluriennale)."));
    // The equality below needs a known year, so a missing ANNOAPPBIL blocks here instead of being
    // skipped.
    const std::optional<qint64> next = NextBudgetYear(sql);
    if (!next)
        return check.refuse(kBlocking, S("Manca l'anno dell'ultimo bilancio approvato (opzione ANNOAPPBIL)."));
    // Exactly one year is accepted: with 2030 approved, both 2030 and 2032 are refused.
    if (*year != *next)
        return check.refuse(kBlocking, QStringLiteral("Il bilancio si genera per l'esercizio %1, il successivo all'ultimo approvato.").arg(*next));
    if (!HasPlan(sql, *year))
        return check.refuse(kBlocking, NotDuplicated(*year));
    // ReadOption gives empty text for an option without a row and trims the others, so a missing
    // date and a blank one both mean not confirmed.
    if (ReadOption(sql, S("DTACONFPEGPREV")).isEmpty())
        return check.refuse(kBlocking, QStringLiteral("Il P.E.G. dell'esercizio %1 non è stato confermato: eseguire prima la conferma del P.E.G.")
                                           .arg(*year));
    return check.pass();
}

// The resolution is given twice, as date and number in VALORE2 and VALORE3 and again in VALORE4
// and VALORE5. These inputs are checked before the database is read.
int CheckApproval(CallContext& c, Check& check, SqlRunner& sql)
{
    const QString date = c.text(S("VALORE2")).trimmed(), number = c.text(S("VALORE3")).trimmed();
    if (date.isEmpty() || number.isEmpty())
        return check.refuse(kBlocking, S("Indicare il numero e la data della delibera di approvazione."));
    // Besides the format this refuses days that do not exist, such as 31/02/2031.
    if (!QDate::fromString(date, S("dd/MM/yyyy")).isValid())
        return check.refuse(kBlocking, QStringLiteral("La data della delibera (%1) non è valida.").arg(date));
    // The comparison is on the trimmed text, so the numbers "7" and "07" do not match. Equality
    // also means the repeated date needs no validation of its own.
    if (date != c.text(S("VALORE4")).trimmed() || number != c.text(S("VALORE5")).trimmed())
        return check.refuse(kBlocking, S("Il numero e la data della delibera non corrispondono."));
    // The year comes from ANNOAPPBIL; an ESER passed by the caller is not read for this operation.
    const std::optional<qint64> year = NextBudgetYear(sql);
    if (!year)
        return check.refuse(kBlocking, S("Manca l'anno dell'ultimo bilancio approvato (opzione ANNOAPPBIL)."));
    // From here the steps are tested in the order of the cycle, so the message names the earliest
    // one missing.
    if (!HasPlan(sql, *year))
        return check.refuse(kBlocking, NotDuplicated(*year));
    if (ReadOption(sql, S("DTACONFPEGPREV")).isEmpty())
        return check.refuse(kBlocking, QStringLiteral("Il P.E.G. dell'esercizio %1 non è stato confermato: eseguire prima la conferma del P.E.G.")
                                           .arg(*year));
    if (!HasBudget(sql, *year))
        return check.refuse(kBlocking,
                            QStringLiteral("Il bilancio dell'esercizio %1 non è stato generato: eseguire prima la generazione del bilancio.")
                                .arg(*year));
    return check.pass();
}

} // namespace

void RegisterValidOper()
{
    // The VALORE parameters depend on the operation: generation reads VALORE1, approval reads
    // VALORE2 to VALORE5, duplication and confirmation read none of them.
    ReplaceFunction(S("PkUtilityCont"), S("fnValidOper"),
        { In(S("CODOPER")), In(S("ESER"), ParamType::Integer), In(S("VALORE1")), In(S("VALORE2")),
            In(S("VALORE3")), In(S("VALORE4")), In(S("VALORE5")), SessionParam(), Out(S("LIVELLO")) },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            Check check(c);
            // The code is compared as text after trimming, so " 1 " is the duplication but "01" is
            // unknown.
            const QString operation = c.text(S("CODOPER")).trimmed();
            if (operation == S("1"))
                return CheckDuplication(c, check, sql);
            if (operation == S("2"))
                return CheckConfirmation(c, check, sql);
            if (operation == S("3"))
                return CheckGeneration(c, check, sql);
            if (operation == S("4"))
                return CheckApproval(c, check, sql);
            // An unknown operation blocks, so a new step of the cycle needs its own branch above
            // before it can run.
            return check.refuse(
                kBlocking, QStringLiteral("Operazione di bilancio sconosciuta: '%1'.").arg(operation));
        });
}

} // namespace corvan::db
