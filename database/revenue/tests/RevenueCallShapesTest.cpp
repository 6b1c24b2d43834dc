// Every revenue function as the revenue form, the assessment wizard and its budget panel call it: the
// spellings they use find it, and it takes as many arguments as they send (the call refuses any
// other count before it runs).

#include "database/engine/Function.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

#include <gtest/gtest.h>

using namespace corvan::db;

namespace {

// Registers the database functions, then looks up each package and function name the callers use
// and compares its parameter count with the number of arguments they send. Registration has to
// come first, since the lookup runs against what was registered. No function is called and no row
// is read, so a pass covers names and counts, not behaviour.
TEST(RevenueCallShapes, EachCallFindsItsFunctionWithTheArgumentsItSends)
{
    RegisterMovementsDatabase();
    RegisterExpenditureDatabase();
    RegisterRevenueDatabase();
    DeclareRevenueSchema();
    // Spellings stay exactly as the callers write them: fnCFAccertamentiDel and
    // fnCfAccertamentiDel are separate rows, and one package starts with a capital P. Tidying them
    // would drop a lookup from the test.
    const struct {
        const char* package;
        const char* name;
        int arguments; // "?" slots and the session included
    } calls[] = {
        {"pkGestEntrateAcc", "fnCfAccertamentiMax", 3},
        {"pkGestEntrateAcc", "fnCfAccertamentiIns", 13},
        {"pkGestEntrateAcc", "fnCFAccertamentiDel", 3},
        {"pkGestEntrateAcc", "fnCfAccertamentiDel", 3},
        {"pkGestEntrateAcc", "fnCFAccCFRevRlkDph", 4},
        {"pkGestEntrateAcc", "fnCFAccCFRevRls", 2},
        {"pkGestEntrateAcc", "fnCfAccCfRevRls", 2},
        {"pkGestEntrateAcc", "fnCfDettAccIns", 12},
        {"pkGestEntrateAcc", "fnCFDettAccAlert", 7},
        {"pkGestEntrateAcc", "fnCfDettAccUpd", 12},
        {"pkGestEntrateAcc", "fnCfDettAccDel", 4},
        {"pkGestEntrateAcc", "fnCfVarAccDel", 4},
        {"pkGestEntrateAcc", "fnCFAccertamentiCap", 12},
        {"pkGestEntrateAcc", "fnCFAccertamentiCap118", 10},
        {"PkGestEntrateAcc", "fnCFAccertamentiTotVinc", 6},
        {"pkGestEntrateAcc", "fnCFAccertamentiTot", 8},
        {"pkGestEntrateAcc", "fnCFAccertamentiTotCdC", 5},
        {"pkGestEntrateRev", "fnCFReversaliCap", 10},
        {"pkGestEntrateRev", "fnCFReversaliCap118", 12},
        {"pkGestEntrateRev", "fnCFReversaliTot", 6},
        {"pkGestEntrateRev", "fnCFReversaliDesDest", 2},
        {"pkGestEntrateRev", "fnCFRevCFAccRlkDph", 6},
        {"pkGestEntrateRev", "fnCfRevCfAccRls", 3},
        {"pkGestEntrateRev", "fnCFRevCFAccUEBRlkDph", 3},
        {"pkGestEntrateRev", "fnCFRevCFAccUEBRls", 2},
        {"pkGestEntrateRev", "fnCFDettRevUpd", 12},
        {"pkGestEntrateRev", "fnCFDettRevDel", 5},
        {"pkGestEntrateRev", "fnCFStorniRevIns", 11},
        {"pkGestEntrateRev", "fnCFStorniRevUpd", 11},
        {"pkGestEntrateRev", "fnCFStorniRevDel", 5},
        {"pkRitenute", "fnMandDaRev", 4},
        {"pkGestEntrateRev", "fnCFReversaliSostUpd", 3},
        {"pkGestStampeEntrate", "fnStampaDettAcc", 3},
    };
    for (const auto& c : calls) {
        const StoredFunction* f = FindFunction(QString::fromUtf8(c.package), QString::fromUtf8(c.name));
        // Stops the whole test at the first name not found, because the next check dereferences f;
        // the rows after it then go unchecked.
        ASSERT_NE(f, nullptr) << c.package << "." << c.name;
        // A function's own count is two above what the caller sends: fnCfAccertamentiMax is called
        // with 3 and must report 5. A wrong count doesn't stop the loop, so one run lists every
        // mismatch.
        EXPECT_EQ(f->parameterCount(), c.arguments + 2) << c.package << "." << c.name;
    }
}

} // namespace
