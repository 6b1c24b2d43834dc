#pragma once
// Pieces of the budget preparation module, declared by RegisterBudgetPreparationDatabase.

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"

#include <optional>

namespace corvan::db {

// "PkContPeg.fnDuplicaPEG" and "fnDuplicaDestUso": the plan of a year copied into the next.
void DeclarePegDuplication();
// The forecast tables and views of the preparation form, with the entities that correct its rows.
void DeclareForecastTables(Module& m);
// The check rows of the plan confirmation and "PkContPeg"."fnConfPEG".
void DeclarePegConfirmation(Module& m);
// The harmonised budget's generations, the doubtful-debt fund and the approval of the budget.
void DeclareBudget118(Module& m);
// The standing print views of the harmonised budget of each year: revenue and expenditure statements,
// annex 7, the general summary table, balances, debt limits, presumed result, doubtful-debt fund, chart
// of accounts, surplus and deficit, and the fund entering revenue.
void DeclareBudget118PrintViews(Module& m);
// A code of the classification as two digits at least ("01"), for the statements' codes.
QString TwoDigitCodeSql(const QString& expr);

// "PkContStampa"."fnVwPRNPEG": the plan of a year by side and centres, in views of the session.
void DeclarePegPrintViews(Module& m);
// "PKCONTSTAMPA"."fnVwPRNPEGPerCDC" and "fnCFStpPEGCDCPrec": the plan of a year by cost centre, alone
// or with the year before, as rows of the session.
void DeclarePegCostCentreViews(Module& m);
// "PKCONTSTAMPA"."fnVWPRNCfCapitoliPEGUEB" and "fnCFSTAMPAPROPREC": the plan of resources and objectives of
// a year by centre and budget code, alone (a view of the session) or beside the year before (work rows
// of the session read through VWPRNCFSTAMPAPROPREC).
void DeclareProPrintViews(Module& m);
// The deviation of `final` from `previous` in per cent as the plan prints it: ".00" when either is
// nothing, otherwise at most two decimals ("12.35", "-12.35", "100") and three significant digits below 1.
QString DeviationText(qint64 previous, qint64 final);
// "pkControlli"."fnVWMastro": the chapter ledger of a year and side at a reference date, in views of the session.
void DeclareLedgerViews(Module& m);
// The views and functions of the traditional annual budget print: the statements over the year's print
// rows, their totals, the differential results, the surplus and deficit, the general summary table and
// the budget detailed by chapter.
void DeclareBudgetPrintViews(Module& m);
// "PKCONTSTAMPA"."fnVWPRNPredPEG": the plan preparation worksheets of a year by centre and manager, in a view of the session.
void DeclarePegWorksheetViews(Module& m);

// The parameters of the balance table by year (CFEQUILBIL, "PkContStampa"."fnCFEquilBilUpd") and its
// lines for a session ("pkContStampa"."fnVwPRNEquilBil").
void DeclareBalanceTableViews(Module& m);
// The multi-year budget's summaries by intervention and programme, and "PKCONTSTAMPA"."fnVwPRNRiepPerPrg".
void DeclareMultiYearSummaryViews(Module& m);

// The traditional budget generated from the plan, its print data and summaries, and the
// endofunctional programmes.
void DeclareBudgetGeneration(Module& m);

// "PKCONTSTAMPA"."fnVwPRNSaldiCodMec" and its harmonised twin: a year's balances by budget code, as
// work rows of the session in CFSALDICODMEC.
void DeclareCodeBalances(Module& m);

// One row per chapter of the year and side (IDCAPITOLO) with the codes and descriptions of its
// classification (traditional, or the harmonised one of its unit) and its forecast amounts.
QString ChapterClassSql(qint64 year, bool revenue, bool harmonised);

// The text of an option of the body, trimmed; empty when the body has none.
QString ReadOption(SqlRunner& sql, const QString& name);
// Sets an option, adding its row with `description` when the body has none.
void WriteOption(SqlRunner& sql, const QString& name, const QString& value, const QString& description);

// --- what the generations share ----------------------------------------------------------------------

// a × b / d rounded half away from zero, without overflow for any pair of amounts.
inline qint64 MulDivRound(qint64 a, qint64 b, qint64 d)
{
    const __int128 n = __int128(a) * b;
    const __int128 half = d / 2;
    return qint64(n >= 0 ? (n + half) / d : (n - half) / d);
}

// The year to generate (ESER): given, not yet approved and with chapters of its plan; refuses otherwise.
std::optional<qint64> GenerationYear(CallContext& c);
// Rows are rewritten whole: refuses when another session holds the table or one of its rows.
void RefuseHeldRows(CallContext& c, const QString& table);

// Which of the first two columns a generation recalculates ("E" both, "P" the first, "S" the
// second, "N" none); the others keep what is stored.
struct Recalculation {
    bool first = true;
    bool second = true;
};
std::optional<Recalculation> ParseRecalculation(const QString& text);

// DTAGENBILPREV (annual) or DTAGENBILPLUR set to now, "dd/MM/yyyy hh.mm.ss".
void WriteGenerationDate(SqlRunner& sql, bool annual);

// The applied surplus less the deficit of a year's summary tables (CFDATIQUADRI).
qint64 AppliedSurplus(SqlRunner& sql, qint64 year);
// What a row of the summary tables (CFDATIQUADRI aliased `q`) counts for in the budget of its year,
// positive for the deficit too.
QString SurplusAmountSql(const QString& q);

// What the checks of the generated budget of a year find blocking (the approval refuses then);
// empty when it may be approved.
QStringList BudgetBlockingFaults(SqlRunner& sql, qint64 year);

// The worse of two check outcomes: the first of `worstFirst` that either is, else "P" (correct).
QString WorseOutcome(const QString& a, const QString& b, const QStringList& worstFirst);

// The rows of a session's budget check (CFCONTROLLOBILPREV), numbered from 1.
class CheckWriter {
public:
    explicit CheckWriter(CallContext& c) : m_c(c) { }
    // Adds a check (under `parent` when not 0) and answers its number.
    qint64 add(qint64 parent, const QString& esito, const QString& italian, const QString& german);
    void setEsito(qint64 id, const QString& esito);

private:
    CallContext& m_c;
    qint64 m_next = 0;
};

} // namespace corvan::db
