// Whether a step of the budget cycle may run: each step needs what the one before it records, and a
// refusal says which step is missing and how serious it is.

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// What the body has recorded of the cycle of the year `plan` (the year after the approved one).
enum State : unsigned {
    // The states are bits, so a case can combine them: PlanBefore | Plan is 1 + 2 = 3, and
    // record() then writes chapters for both years.
    PlanBefore = 1,   // chapters of the approved year
    Plan = 2,         // chapters of the plan's year (duplicated)
    Confirmed = 4,    // DTACONFPEGPREV set
    Generated = 8,    // rows of the generated budget of the plan's year
    // Works the other way round from the bits above: setting it leaves a record out, since
    // record() otherwise writes ANNOAPPBIL.
    NoApproved = 16,  // no ANNOAPPBIL at all
};

class ValidOperDb : public ::testing::Test {
protected:
    // The modules are registered once for the suite, before SetUp makes the first body.
    static void SetUpTestSuite()
    {
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
        RegisterBudgetPreparationDatabase();
    }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }

    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
    // Replaces the option. A null text leaves it deleted, which is how a case says "not recorded";
    // an empty but non-null text would still be inserted as a row. The delete compares with
    // UPPER(DESOPZIONE), so the name has to be given in capitals.
    void option(const char* name, const QString& text)
    {
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
        if (!text.isNull())
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), text});
    }
    // The id is written as CAP as well, so two chapters need nothing more than different ids.
    void chapter(int id, int year)
    {
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, STANZINI, TMSLOCK) VALUES (?, ?, 'S', ?, 1, 1000, 'T')"),
             {id, year, id});
    }
    // Turns the bits into rows. The options are replaced, but chapters and budget rows are added
    // to what the body holds, so this expects a fresh body: a second call with Plan would insert
    // chapter 8802 again.
    void record(unsigned state)
    {
        // The approved year is the one just before the plan: with plan 2033, ANNOAPPBIL is 2032.
        option("ANNOAPPBIL", state & NoApproved ? QString() : QString::number(plan - 1));
        option("DTACONFPEGPREV", state & Confirmed ? L("15/01/") + QString::number(plan) : QString());
        if (state & PlanBefore)
            chapter(8801, plan - 1);
        if (state & Plan)
            chapter(8802, plan);
        if (state & Generated)
            exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, PREV1) VALUES (?, 'S', '1', 1000)"), {plan});
    }
    CallResult check(const QStringList& args)
    {
        QStringList all = args;
        // The seven arguments of a case take positions 0 to 6, the session 7 and the "?" of the
        // output 8. The test reads the level from values.value(8), so a case with more or fewer
        // than seven arguments would shift it.
        all << body->sessionText() << L("?");
        return ExecuteCall(body->connection(), body->bodyUser(), L("PkUtilityCont"), L("fnValidOper"), all);
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    // Counted from today: a run in 2026 gives 2033. The cases use the years from plan - 2 to plan
    // + 1, which all lie in the future.
    const int plan = QDate::currentDate().year() + 7;
};

TEST_F(ValidOperDb, EachStepNeedsThePreviousOne)
{
    const QString y = QString::number(plan), before = QString::number(plan - 1), after = QString::number(plan + 1);
    const QString date = L("20/01/") + y;
    struct Case {
        const char* name;
        unsigned state;
        // After operation and year come the kind of budget, used by operation 3 ("N", "S" or
        // nothing), then date, number, date, number, used by operation 4. An {} is a null string.
        QStringList args; // operation, year, five values
        // "2" and "3" are both refusals. In the table "2" marks a step that would be done over
        // again (duplicating onto a plan not yet generated, confirming after the generation); "3"
        // marks a missing step or a wrong argument, and also duplicating once the budget is
        // generated.
        const char* level; // "1" goes on
        const char* says;  // part of the refusal
    };
    // Operation 1 takes the year copied from: plan - 1 fills the plan's year, while plan - 2 would
    // fill plan - 1, which is already approved. Operations 2 and 3 take the year they work on, and
    // operation 4 is given none.
    const Case cases[] = {
        {"duplicate into an empty year", PlanBefore, {L("1"), before, {}, {}, {}, {}, {}}, "1", ""},
        {"duplicate over an existing plan", PlanBefore | Plan, {L("1"), before, {}, {}, {}, {}, {}}, "2", "esiste già"},
        {"duplicate a year without chapters", Plan, {L("1"), before, {}, {}, {}, {}, {}}, "3", "non ha capitoli"},
        {"duplicate into an approved year", PlanBefore, {L("1"), QString::number(plan - 2), {}, {}, {}, {}, {}}, "3", "già approvato"},
        {"duplicate into a generated budget", PlanBefore | Plan | Confirmed | Generated, {L("1"), before, {}, {}, {}, {}, {}}, "3", "già generato"},
        {"duplicate without a year", PlanBefore, {L("1"), {}, {}, {}, {}, {}, {}}, "3", "Indicare"},
        {"confirm a duplicated plan", Plan, {L("2"), y, {}, {}, {}, {}, {}}, "1", ""},
        {"confirm again", Plan | Confirmed, {L("2"), y, {}, {}, {}, {}, {}}, "1", ""},
        {"confirm before duplicating", PlanBefore, {L("2"), y, {}, {}, {}, {}, {}}, "3", "duplicazione del P.E.G."},
        {"confirm an approved year", PlanBefore, {L("2"), before, {}, {}, {}, {}, {}}, "3", "già approvato"},
        {"confirm after generating", Plan | Confirmed | Generated, {L("2"), y, {}, {}, {}, {}, {}}, "2", "generato di nuovo"},
        {"generate a confirmed plan", Plan | Confirmed, {L("3"), y, L("N"), {}, {}, {}, {}}, "1", ""},
        {"generate the multi-year budget", Plan | Confirmed, {L("3"), y, L("S"), {}, {}, {}, {}}, "1", ""},
        {"generate the prints (no kind)", Plan | Confirmed, {L("3"), y, {}, {}, {}, {}, {}}, "1", ""},
        {"generate before confirming", Plan, {L("3"), y, L("N"), {}, {}, {}, {}}, "3", "conferma del P.E.G."},
        {"generate before duplicating", Confirmed, {L("3"), y, L("N"), {}, {}, {}, {}}, "3", "duplicazione del P.E.G."},
        {"generate a later year", Plan | Confirmed, {L("3"), after, L("N"), {}, {}, {}, {}}, "3", "successivo all'ultimo approvato"},
        {"generate an unknown kind", Plan | Confirmed, {L("3"), y, L("X"), {}, {}, {}, {}}, "3", "pluriennale"},
        {"generate with no approved year", Plan | Confirmed | NoApproved, {L("3"), y, L("N"), {}, {}, {}, {}}, "3", "ANNOAPPBIL"},
        {"approve a generated budget", Plan | Confirmed | Generated, {L("4"), {}, {}, date, L("12"), date, L("12")}, "1", ""},
        {"approve before generating", Plan | Confirmed, {L("4"), {}, {}, date, L("12"), date, L("12")}, "3", "generazione del bilancio"},
        {"approve before confirming", Plan | Generated, {L("4"), {}, {}, date, L("12"), date, L("12")}, "3", "conferma del P.E.G."},
        {"approve without a number", Plan | Confirmed | Generated, {L("4"), {}, {}, date, {}, date, {}}, "3", "numero e la data"},
        {"approve on an impossible date", Plan | Confirmed | Generated, {L("4"), {}, {}, L("31/02/") + y, L("12"), L("31/02/") + y, L("12")}, "3",
         "non è valida"},
        {"approve with two different numbers", Plan | Confirmed | Generated, {L("4"), {}, {}, date, L("12"), date, L("13")}, "3",
         "non corrispondono"},
        {"an unknown operation", Plan | Confirmed | Generated, {L("9"), y, {}, {}, {}, {}, {}}, "3", "sconosciuta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the old body goes first: a body made while another lives is built from nothing
        body.reset();
        body = std::make_unique<corvan::testing::BodyFixture>();
        record(c.state);
        const CallResult r = check(c.args);
        const bool goesOn = QLatin1String(c.level) == QLatin1String("1");
        // A level of "2" has to come with a result below 1 too, so a caller that looks at the
        // result alone stops there as well.
        EXPECT_EQ(r.result >= 1, goesOn) << r.errDiag.toStdString();
        EXPECT_EQ(r.values.value(8), L(c.level));
        if (!goesOn) {
            EXPECT_TRUE(r.errDiag.contains(L(c.says))) << r.errDiag.toStdString();
        }
    }
}

} // namespace
