// The forecast summed by classification, the multi-year fund from year to year and the budget checks
// of a session, on the engine of the run.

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

// Exercises three functions over chapters the tests insert themselves: the forecast by
// classification, the control of the multi-year fund and the budget checks. The first two return
// names of views, which are then queried; the checks write rows into CFCONTROLLOBILPREV under the
// session's code. The helper chapter gives every chapter the same variations, a net +60, so an
// adjusted figure is told from a plain one by that amount. All years are counted from plan.
QString L(const char* s) { return QString::fromUtf8(s); }

class PlanChecksDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the suite, before the first body is created, since SetUp builds a new body
        // for each test.
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
        RegisterBudgetPreparationDatabase();
    }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }

    CallResult call(const char* package, const char* fn, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(fn), args);
    }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? L("<null>") : v.toString();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
    // A chapter of a year without demo rows.
    void chapter(int id, int eser, const char* app, const char* tit, const char* cat, qint64 allocated, const char* fund = "N",
                 const char* covered = "N")
    {
        // The proposal is half the allocation and the cash twice as much, so a view that mixed up
        // the columns would give a wrong sum. Variations of 100 up and 40 down make the adjusted
        // allocation 60 higher. CODCDR and UEB118 are not set, and the checks on missing centres
        // and harmonised codes count on that.
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, CODTIT, CODCAT, PROPOSTA, STANZINI, IMPCASSA, VARAUM, VARDIM, "
               "FLFONDOPLUR, FLCOPFPLUR, TMSLOCK) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 100, 40, ?, ?, 'T')"),
             {id, eser, L(app), id, L(tit), L(cat), allocated / 2, allocated, allocated * 2, L(fund), L(covered)});
    }
    // The view and column names are put into the text because SQL cannot bind them; only the row
    // number is a bound value.
    QString fund(const QString& view, int riga, const char* column)
    {
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE RIGA = ?").arg(L(column), view), {riga});
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    // Lies seven years ahead to stay clear of the demo rows, with room for the years before and
    // after it that the tests use.
    const int plan = QDate::currentDate().year() + 7;
};

TEST_F(PlanChecksDb, EachLevelOfTheForecastSumsItsChapters)
{
    chapter(8501, plan, "E", "1", "01", 1000);
    chapter(8502, plan, "E", "1", "02", 2000);
    chapter(8503, plan, "E", "2", "01", 4000);
    chapter(8504, plan - 1, "E", "1", "01", 99900); // another year
    // Three inputs come first, so the names of the views that replace the "?" start at index 3:
    // titles, then categories.
    CallResult r = call("pkViewForm", "fnVwBilPrevE", {QString::number(plan), body->sessionText(), L("N"), L("?"), L("?"), L("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString titles = r.values.at(3), categories = r.values.at(4);
    // Title 1 adds 1000 and 2000. The chapter of the year before would make it 102900 if the year
    // were not filtered.
    EXPECT_EQ(value(QStringLiteral("SELECT STANZINI FROM %1 WHERE CODTIT = '1'").arg(titles)), L("3000"));
    EXPECT_EQ(value(QStringLiteral("SELECT PROPOSTA FROM %1 WHERE CODTIT = '1'").arg(titles)), L("1500"));
    EXPECT_EQ(value(QStringLiteral("SELECT IMPCASSA FROM %1 WHERE CODTIT = '2'").arg(titles)), L("8000"));
    // The three pairs of title and category are 1/01, 1/02 and 2/01: category 01 occurs under both
    // titles and must not be merged.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(categories)), L("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT STANZINI FROM %1 WHERE CODTIT = '1' AND CODCAT = '02'").arg(categories)), L("2000"));
    EXPECT_TRUE(titles.endsWith(body->sessionText())) << "a view of the session";

    r = call("pkViewForm", "fnVwBilPrevS", {QString::number(plan), body->sessionText(), L("X"), L("?"), L("?"), L("?"), L("?")});
    EXPECT_EQ(r.result, 0) << "a layout that is neither N nor S";
}

TEST_F(PlanChecksDb, TheFundViewGivesEachRowItsFiveColumns)
{
    chapter(8601, plan - 1, "S", "1", "01", 5000, "S");      // fund set aside last year (adjusted +100 -40)
    chapter(8602, plan, "E", "1", "01", 5060, "S");          // comes back as revenue this year
    chapter(8603, plan, "S", "1", "01", 3000, "N", "S");     // covered by the fund
    chapter(8604, plan + 1, "S", "1", "01", 7000, "S", "S"); // fund covered by the fund, next year
    chapter(8605, plan + 4, "E", "1", "01", 900);            // a later year
    // The same chapters are viewed as P, with the plain allocations, and as A, with the variations
    // added. Each of the five chapters lands on a row of its own, chosen by its side and its two
    // fund flags.
    for (const char* kind : {"P", "A"}) {
        SCOPED_TRACE(kind);
        const CallResult r = call("pkViewForm", "fnControlloFPV", {QString::number(plan), L(kind), body->sessionText(), L("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QString v = r.values.at(3);
        const bool adjusted = QLatin1String(kind) == QLatin1String("A");
        EXPECT_EQ(fund(v, 70, "PREC"), L("5060")) << "the previous year always adjusted";
        // For A the variations are added to the allocation: 5060 + 100 - 40 = 5120.
        EXPECT_EQ(fund(v, 20, "PREV"), adjusted ? L("5120") : L("5060"));
        EXPECT_EQ(fund(v, 60, "PREV"), adjusted ? L("3060") : L("3000"));
        EXPECT_EQ(fund(v, 80, "PLUR1"), adjusted ? L("7060") : L("7000"));
        // A chapter four years after the plan falls into SUCC, the column of the later years.
        EXPECT_EQ(fund(v, 10, "SUCC"), adjusted ? L("960") : L("900"));
        // The view has six rows, one more than these chapters land on.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(v)), L("6"));
    }
}

TEST_F(PlanChecksDb, TheChecksOfASessionFollowTheirRules)
{
    chapter(8701, plan - 1, "S", "1", "01", 5000, "S"); // 50,60 adjusted
    chapter(8702, plan, "E", "1", "01", 5000, "S");     // 50,00 come back: differs
    chapter(8703, plan + 1, "E", "1", "01", 0);         // the next year has a plan: no fund either side
    const qint64 other = body->openSession();
    // An ASSERT inside the lambda leaves only the lambda, so a failed run is reported but the test
    // goes on.
    auto run = [&](qint64 session) {
        const CallResult r = call("PkContPeg", "FnCfContrBilPrev", {QString::number(plan), L("S"), QString::number(session)});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    };
    run(body->sessionCode());
    run(other);
    run(body->sessionCode()); // again: the session's rows are replaced, not added
    // The comparison is a LIKE, so a description may end in % where the stored text goes on with
    // figures.
    auto outcome = [&](qint64 session, const char* description) {
        return value(L("SELECT ESITO FROM CFCONTROLLOBILPREV WHERE CODSES = ? AND DESVERIFICA LIKE ?"), {session, L(description)});
    };
    const qint64 me = body->sessionCode();
    // The year before counts adjusted, 5060, against the plain 5000 that comes back this year.
    // Both chapters have the same variations, so adjusting both years would make them equal and
    // the outcome would not be N.
    EXPECT_EQ(outcome(me, "Fondo pluriennale vincolato tra gli esercizi"), L("N"));
    EXPECT_EQ(outcome(me, QStringLiteral("F.P.V. di spesa %1:%").arg(plan - 1).toUtf8().constData()), L("N"));
    EXPECT_EQ(outcome(me, QStringLiteral("F.P.V. di spesa %1:%").arg(plan).toUtf8().constData()), L("P"));
    EXPECT_EQ(outcome(me, QStringLiteral("F.P.V. di spesa %1:%").arg(plan + 1).toUtf8().constData()), L("P"))
        << "nothing set aside, nothing to come back";
    // 50,00 of revenue, nothing of expenditure: the balance is off
    EXPECT_EQ(outcome(me, "Quadratura del bilancio"), L("N"));
    // The chapters have neither a centre nor a harmonised code, but the outcomes differ: N for the
    // missing centre, A for the missing code.
    EXPECT_EQ(outcome(me, "Capitoli senza centro di responsabilità"), L("N"));
    EXPECT_EQ(outcome(me, "Capitoli senza U.E.B. armonizzata%"), L("A"));
    const QString count = L("SELECT COUNT(*) FROM CFCONTROLLOBILPREV WHERE CODSES = ?");
    // This session ran the checks twice and the other once, so equal counts show that the second
    // run replaced the first.
    EXPECT_EQ(value(count, {me}), value(count, {other}));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCONTROLLOBILPREV WHERE CODSES = ? AND LIVELLO IS NULL"), {me}), L("4"));
    // The column with the suffix __1 holds the German text of the same check.
    EXPECT_EQ(value(L("SELECT DESVERIFICA__1 FROM CFCONTROLLOBILPREV WHERE CODSES = ? AND IDCONTROLLO = 1"), {me}), L("Ausgleich des Haushalts"));
}

} // namespace
