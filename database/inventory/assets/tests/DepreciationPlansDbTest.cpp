// Depreciation plans on the server: constant and variable plans of an asset and of its contributions,
// the booked instalments they keep, the rows the instalment dialogs write, and the value variations
// and extraordinary maintenance that feed a plan.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "testing/BodyFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <tuple>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// The expected diagnostics contain accented letters such as "è", so the literals have to be read
// as UTF-8 to compare equal with the server's text.
QString L(const char* s) { return QString::fromUtf8(s); }

// What the year means depends on the helper that takes it: the first year of depreciation for a
// variation or a contribution, the instalment's own year for a booked row.
struct Dated {
    qint64 cents;
    int year;
};

// A test writes its asset, variations, contributions and booked rows straight into the tables,
// runs a calculation through call() and compares plan(), the result as one line of text. The
// direct inserts skip the server's checks, which lets a test set up states such as an asset
// already out of the inventory.
class PlansDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterInventoryAssetsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // These keys are what asset() takes as its coefficient: 91 is 20%, 92 is 30%, 93 is 33.33%
        // and 94 is 25%.
        for (const auto& [key, rate] : { std::pair { 91, "20" }, { 92, "30" }, { 93, "33.33" }, { 94, "25" } })
            insert(L("PIAMMCOEFF"), { { L("IDAMMCOEFF"), key }, { L("PERCAMMCOEFF"), L(rate) }, { L("DESAMMCOEFF"), L(rate) } });
    }
    void insert(const QString& table, const QVariantHash& v)
    {
        // Each row has a transaction of its own, finished before the next call to the server
        // starts.
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return SqlRunner(body->connection()).scalar(sql, v); }
    CallResult call(const QString& package, const QString& fn, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), package, fn, args);
    }
    QString session() const { return body->sessionText(); }
    // An asset in the inventory of 1 piece: total, original depreciation amount, coefficient key, first year and its percentage.
    qint64 asset(qint64 total, qint64 original, int coefficient, int firstYear, int firstPercent, const char* state = "I")
    {
        // One counter feeds the keys of the different tables, so rows made by these helpers never
        // share a key within a test. The key doubles as the inventory number.
        const qint64 key = ++next;
        // The total also serves as unit and current amount, which agree because the quantity is 1.
        // When the original depreciation amount is 0 the plan works on the total; otherwise the
        // original amount prevails, as with 100000 against a total of 200000 in the first test.
        insert(L("PIBENIMOBILI"), { { L("IDBENEMOBILE"), key }, { L("PROGRINVENT"), key }, { L("CODSTATO"), L(state) }, { L("QUANTITA"), 1 },
                                      { L("IMPUNITA"), total }, { L("IMPTOTALE"), total }, { L("IMPTOTATTUALE"), total }, { L("IMPAMMORT"), original },
                                      { L("IDAMMCOEFF"), coefficient }, { L("ANNOINIZIOAMM"), firstYear }, { L("PERCPRIMOANNO"), firstPercent },
                                      { L("DESBENEMOBILE"), L("Bene") } });
        return key;
    }
    void variation(qint64 asset, Dated d)
    {
        // The same amount is written as change of value and as change of the amount to depreciate.
        // The year that counts for the plan is ANNOINIAMMORT, here the same as the year of the
        // date.
        insert(L("PIVARIAZBENI"), { { L("IDVARIAZBENE"), ++next }, { L("IDBENEMOBILE"), asset }, { L("DTAVARIAZ"), QStringLiteral("%1-06-30").arg(d.year) },
                                      { L("ANNOINIAMMORT"), d.year }, { L("IMPVARVALORE"), d.cents }, { L("IMPVARAMMORT"), d.cents },
                                      { L("FLTIPOVARIAZ"), L("A") } });
    }
    void contribution(qint64 asset, Dated d)
    {
        insert(L("PICONTRIBUTI"), { { L("IDCONTRIBUTO"), ++next }, { L("IDBENEMOBILE"), asset }, { L("DTACONTR"), QStringLiteral("%1-02-01").arg(d.year) },
                                      { L("ANNOINIAMMORT"), d.year }, { L("IMPORTO"), d.cents } });
    }
    void booked(const char* table, const char* key, qint64 asset, Dated d)
    {
        // The two plan tables differ here just in their name and key column, so both are
        // parameters. The coefficient is fixed at 20 whatever the asset's own is, which lets a
        // kept row be told from a recalculated one.
        insert(L(table), { { L(key), ++next }, { L("IDBENEMOBILE"), asset }, { L("ANNOAMMORT"), d.year }, { L("PERCAMMCOEFF"), L("20") },
                             { L("IMPAMMORT"), d.cents }, { L("FLCONTABIL"), L("S") } });
    }
    // The calls take the owner of a plan as five arguments, of which an asset fills the last.
    QStringList owner(qint64 asset) const { return { QString(), QString(), QString(), QString(), QString::number(asset) }; }
    // The plan as "year amount coefficient booked" lines.
    QString plan(const char* table, qint64 asset)
    {
        // Ordering by year makes the text comparable.
        QSqlQuery q = SqlRunner(body->connection())
                          .query(L("SELECT ANNOAMMORT, IMPAMMORT, PERCAMMCOEFF, FLCONTABIL FROM %1 WHERE IDBENEMOBILE = ? ORDER BY ANNOAMMORT").arg(L(table)),
                              { asset });
        QStringList out;
        // An amount of 15000 cents prints as 150,00, and format 'g' drops trailing zeros, giving
        // 20, 12.5 or 0.01. The booked mark brings its own leading space, so a line without it
        // ends at the coefficient.
        while (q.next())
            out << QStringLiteral("%1 %2 %3%4")
                       .arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(),
                           QString::number(q.value(2).toDouble(), 'g', 6), q.value(3).toString() == L("S") ? L(" S") : QString());
        return out.join(L(" | "));
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    // Starts well above the small fixed keys, 81 to 94, that the tests choose themselves.
    qint64 next = 70000;
};

// Every plan must add up to the amount to depreciate, whatever the rounding, the first year's
// share or the booked rows. With 33.33% of 100,00 three instalments of 33,33 make 99,99, so a
// fourth year closes the plan with 0,01.
TEST_F(PlansDb, ConstantAndVariablePlansOfAnAssetAndItsContributionsCloseAtTheirAmountAndKeepBookedInstalments)
{
    const struct {
        const char* name;
        // A constant plan spreads the whole sum from the first year: 1000,00 plus a variation of
        // 400,00 at 25% is 350,00 for four years. A variable one gives the variation its own four
        // years from 2014, so 2014 and 2015 carry 250,00 + 100,00, and 2016 and 2017 only 100,00.
        bool contributions, variable;
        qint64 original;
        // The first year takes its percentage of the coefficient: 30% at 50 is 15%, so 150,00 of
        // 1000,00, and the last year takes the 250,00 still missing. For contributions the first
        // year is that of the earliest contribution, not the asset's 2012.
        int coefficient, firstPercent;
        // A booked row keeps its amount and coefficient. With 150,00 booked where 200,00 was due,
        // the missing 50,00 is added to the last instalment, which becomes 250,00.
        std::vector<Dated> more, bookedRows;
        const char* expected;
    } cases[] = {
        { "whole years", false, false, 100000, 91, 100, {}, {}, "2012 200,00 20 | 2013 200,00 20 | 2014 200,00 20 | 2015 200,00 20 | 2016 200,00 20" },
        { "half a first year", false, false, 100000, 92, 50, {}, {}, "2012 150,00 15 | 2013 300,00 30 | 2014 300,00 30 | 2015 250,00 25" },
        { "rounding closes at the amount", false, false, 10000, 93, 100, {}, {},
            "2012 33,33 33.33 | 2013 33,33 33.33 | 2014 33,33 33.33 | 2015 0,01 0.01" },
        { "constant spreads a variation from the first year", false, false, 100000, 94, 100, { { 40000, 2014 } }, {},
            "2012 350,00 25 | 2013 350,00 25 | 2014 350,00 25 | 2015 350,00 25" },
        { "variable depreciates a variation from its year", false, true, 100000, 94, 100, { { 40000, 2014 } }, {},
            "2012 250,00 25 | 2013 250,00 25 | 2014 350,00 25 | 2015 350,00 25 | 2016 100,00 25 | 2017 100,00 25" },
        { "a smaller booked instalment: the rest joins the last", false, false, 100000, 91, 100, {}, { { 15000, 2012 } },
            "2012 150,00 20 S | 2013 200,00 20 | 2014 200,00 20 | 2015 200,00 20 | 2016 250,00 20" },
        { "contributions, constant from the first", true, false, 0, 94, 100, { { 30000, 2013 }, { 10000, 2015 } }, {},
            "2013 100,00 25 | 2014 100,00 25 | 2015 100,00 25 | 2016 100,00 25" },
        { "contributions, variable", true, true, 0, 94, 100, { { 30000, 2013 }, { 10000, 2015 } }, {},
            "2013 75,00 25 | 2014 75,00 25 | 2015 100,00 25 | 2016 100,00 25 | 2017 25,00 25 | 2018 25,00 25" },
        { "contributions keep a booked year", true, false, 0, 94, 50, { { 40000, 2013 } }, { { 5000, 2013 } },
            "2013 50,00 20 S | 2014 100,00 25 | 2015 100,00 25 | 2016 100,00 25 | 2017 50,00 12.5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The total of 2000,00 is twice the original amount on purpose: a plan that took the total
        // would not match the expected text.
        const qint64 key = asset(200000, c.original, c.coefficient, 2012, c.firstPercent);
        const char* table = c.contributions ? "PIPIANIAMMCONTR" : "PIPIANIAMMORT";
        for (const Dated& d : c.more)
            c.contributions ? contribution(key, d) : variation(key, d);
        // Booked rows must be there before the calculation, which has to work around them.
        for (const Dated& d : c.bookedRows)
            booked(table, c.contributions ? "IDPIANOAMMCONTR" : "IDPIANOAMMORT", key, d);
        // The calculations for contributions and for the asset itself live in different packages.
        const QString package = c.contributions ? L("PkInventario") : L("PkInventarioBis");
        const QString fn = c.contributions ? (c.variable ? L("fnPIAmmContrRateVar") : L("fnPIAmmContrRateCost"))
                                           : (c.variable ? L("fnPIPianiAmmortCalcRateVar") : L("fnPIPianiAmmortCalcRateCost"));
        // twice: a recalculation replaces what it made and keeps what was booked
        for (int round = 0; round < 2; ++round) {
            const CallResult r = call(package, fn, owner(key) << session());
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            // Checked after each round: a second run that added to the first, or lost the booked
            // row, would show here.
            EXPECT_EQ(plan(table, key), L(c.expected));
        }
        // The asset's row records how its plan was made: type A for a calculated one, with the
        // original amount and the variations it was based on.
        if (!c.contributions) {
            const auto row = SqlRunner(body->connection()).firstRow(L("SELECT FLTIPOPIANO, IMPAMMPIANO, IMPVARPIANO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key });
            // The asset cases have one variation at most, so the first is also their sum.
            const qint64 variations = c.more.empty() ? 0 : c.more.front().cents;
            EXPECT_EQ(row->at(0).toString(), L("A"));
            EXPECT_EQ(row->at(1).toLongLong(), c.original);
            EXPECT_EQ(row->at(2).toLongLong(), variations);
        }
    }
}

TEST_F(PlansDb, APlanIsRefusedWithoutItsDataAndForAnAssetNoLongerInTheInventory)
{
    const struct {
        const char* name;
        // Each case creates its own asset while the table is being filled, so no case sees
        // another's rows.
        qint64 key;
        const char* fn;
        const char* diagnostic;
    } cases[] = {
        { "no coefficient", asset(100000, 0, 0, 2012, 100), "fnPIPianiAmmortCalcRateCost", "Specificare il coefficiente di ammortamento del bene." },
        { "no first year", asset(100000, 0, 91, 0, 100), "fnPIPianiAmmortCalcRateVar", "Specificare l'anno di inizio ammortamento del bene." },
        { "out of the inventory", asset(100000, 0, 91, 2012, 100, "F"), "fnPIPianiAmmortCalcRateCost",
            "Il bene è fuori inventario o in attesa di cessazione: il piano non si può ricalcolare." },
        { "no contributions", asset(100000, 0, 91, 2012, 100), "fnPIAmmContrRateCost", "Il bene non ha contributi da ammortizzare." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name tells the package: fnPIAmmContrRateCost begins with fnPIAmm and belongs to
        // PkInventario, while the fnPIPianiAmmort functions belong to PkInventarioBis.
        const CallResult r = call(QString::fromUtf8(c.fn).startsWith(L("fnPIAmm")) ? L("PkInventario") : L("PkInventarioBis"), L(c.fn),
            owner(c.key) << session());
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, L(c.diagnostic));
        // A refused calculation leaves the asset without instalments.
        EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIPIANIAMMORT WHERE IDBENEMOBILE = ?"), { c.key }).toInt(), 0);
    }
}

TEST_F(PlansDb, InstalmentsByHandNeedAYearAndABookedOneChangesOnlyItsFlagAndAContributionsOneStays)
{
    const qint64 key = asset(100000, 0, 91, 2012, 100);
    // 20% of 1000,00 from 2012 fills the years 2012 to 2016, so 2013 is taken for the insertions
    // below and 2020 is free.
    ASSERT_EQ(call(L("PkInventarioBis"), L("fnPIPianiAmmortCalcRateCost"), owner(key) << session()).result, 1);
    // Amount and coefficient stay the same for every insertion; the year and the booked flag are
    // what the test varies.
    const auto ins = [&](const char* package, const char* entity, const QString& year, const char* flag) {
        return call(L(package), L("fn%1Ins").arg(L(entity)), owner(key) << year << L("20") << L("100,00") << L(flag) << session() << L("?"));
    };
    CallResult r = ins("PkInventarioBis", "PIPianiAmmort", QString(), "N");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, L("Dati obbligatori non inseriti o errati: specificare l'anno di ammortamento."));
    r = ins("PkInventarioBis", "PIPianiAmmort", L("2013"), "N");
    EXPECT_EQ(r.errDiag, L("Esiste già una rata per l'anno 2013."));
    ASSERT_EQ(ins("PkInventarioBis", "PIPianiAmmort", L("2020"), "S").result, 1);
    EXPECT_EQ(scalar(L("SELECT FLTIPOPIANO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toString(), L("M")) << "a plan changed by hand";

    // a booked instalment: only its flag may change
    const QString row = scalar(L("SELECT IDPIANOAMMORT FROM PIPIANIAMMORT WHERE IDBENEMOBILE = ? AND ANNOAMMORT = 2020"), { key }).toString();
    // Reads the current stamp and takes the lock before each attempt, so the answer returned
    // concerns the content of the change and not a lacking lock.
    const auto update = [&](const char* amount, const char* flag) {
        const QString stamp = scalar(L("SELECT TMSLOCK FROM PIPIANIAMMORT WHERE IDPIANOAMMORT = ?"), { row }).toString();
        EXPECT_EQ(call(L("PkInventarioBis"), L("fnPIPianiAmmortRLkDph"), { row, session(), stamp, L("?") }).result, 1);
        return call(L("PkInventarioBis"), L("fnPIPianiAmmortUpd"), QStringList { row } + owner(key) + QStringList { L("2020"), L("20"), L(amount), L(flag), session() });
    };
    // 90,00 instead of the stored 100,00 is a change of amount, which a booked row refuses even
    // with its flag left at S.
    r = update("90,00", "S");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, L("La rata è stata contabilizzata: si può cambiare soltanto l'indicazione Contabilizzato."));
    // The refused update did not give up the lock, so it is released here before update() asks for
    // it again.
    EXPECT_EQ(call(L("PkInventarioBis"), L("fnPIPianiAmmortRls"), { row, session() }).result, 1);
    // All fields repeat what is stored except the flag, which goes back to N.
    r = update("100,00", "N");
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();

    // a booked row of the contributions' plan is not deleted; one of the asset's plan is
    contribution(key, { 50000, 2012 });
    ASSERT_EQ(ins("PkInventario", "PIPianiAmmContr", L("2012"), "S").result, 1);
    // The accepted update above cleared the flag, so it is set again directly in the table to have
    // a booked row to delete.
    SqlRunner(body->connection()).exec(L("UPDATE PIPIANIAMMORT SET FLCONTABIL = 'S' WHERE IDPIANOAMMORT = ?"), { row });
    // The last element is the expected outcome: the same steps are refused for a contribution's
    // instalment and accepted for an asset's.
    for (const auto& [package, entity, table, keyColumn, deleted] :
        { std::tuple { "PkInventario", "PIPianiAmmContr", "PIPIANIAMMCONTR", "IDPIANOAMMCONTR", false },
            std::tuple { "PkInventarioBis", "PIPianiAmmort", "PIPIANIAMMORT", "IDPIANOAMMORT", true } }) {
        SCOPED_TRACE(entity);
        const QString id = scalar(L("SELECT MIN(%1) FROM %2 WHERE IDBENEMOBILE = ? AND FLCONTABIL = 'S'").arg(L(keyColumn), L(table)), { key }).toString();
        const QString stamp = scalar(L("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(L(table), L(keyColumn)), { id }).toString();
        // The row is locked in both cases, so the refusal below comes from the booking alone.
        ASSERT_EQ(call(L(package), L("fn%1RLkDph").arg(L(entity)), { id, session(), stamp, L("?") }).result, 1);
        r = call(L(package), L("fn%1Del").arg(L(entity)), { id, session() });
        EXPECT_EQ(r.result, deleted ? 1 : 0);
        if (!deleted)
            EXPECT_EQ(r.errDiag, L("Cancellazione impossibile.La rata è stata contabilizzata."));
        EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(L(table), L(keyColumn)), { id }).toInt(), deleted ? 0 : 1);
    }
    // a recalculation keeps the booked instalment of the contributions
    ASSERT_EQ(call(L("PkInventario"), L("fnPIAmmContrRateCost"), owner(key) << session()).result, 1);
    // 20% of the 500,00 contributed is 100,00 a year. The booked 2012 row already has that amount,
    // so the four new years complete the sum.
    EXPECT_EQ(plan("PIPIANIAMMCONTR", key), L("2012 100,00 20 S | 2013 100,00 20 | 2014 100,00 20 | 2015 100,00 20 | 2016 100,00 20"));
}

TEST_F(PlansDb, AVariationNeedsItsTypeDateAndAnAmountAndItsAssetsOwnMaintenanceAndFeedsTheVariablePlan)
{
    // The second asset exists to own maintenance 82, which a variation of the first must not refer
    // to.
    const qint64 key = asset(100000, 0, 94, 2012, 100), other = asset(100000, 0, 94, 2012, 100);
    insert(L("PITIPIVARIAZ"), { { L("IDTIPOVARIAZ"), 81 }, { L("DESTIPOVARIAZ"), L("Rivalutazione") } });
    insert(L("PIMANUTSTR"), { { L("IDMANUTSTR"), 82 }, { L("IDBENEMOBILE"), other }, { L("IMPCOSTO"), 100000 }, { L("PERCRIVALUT"), L("25") } });
    const char* required = "Dati obbligatori non inseriti o errati: specificare il tipo,la data e almeno uno degli importi.";
    const struct {
        // A null diagnostic marks the case that is accepted; an empty text stands for a field left
        // blank.
        const char *name, *works, *type, *date, *value, *depreciation, *cause, *diagnostic;
    } cases[] = {
        { "both amounts 0", "", "81", "15/03/2014", "0,00", "0,00", "F", required },
        { "no type", "", "", "15/03/2014", "400,00", "400,00", "F", required },
        { "no date", "", "81", "", "400,00", "400,00", "F", required },
        { "another asset's maintenance", "82", "81", "15/03/2014", "400,00", "400,00", "F", "La manutenzione straordinaria 82 non è di questo bene." },
        { "a cause other than F or A", "", "81", "15/03/2014", "400,00", "400,00", "X",
            "La causa della variazione deve essere F (finanziaria) o A (altre cause)." },
        { "only the amount to depreciate", "", "81", "15/03/2014", "0,00", "400,00", "A", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = call(L("PkInventarioBis"), L("fnPIVariazBeniIns"),
            QStringList { L(c.works) } + owner(key) +
                QStringList { L(c.type), QString(), L(c.date), L(c.value), L(c.depreciation), L("2014"), QString(), L(c.cause), session(), L("?") });
        EXPECT_EQ(r.result, c.diagnostic ? 0 : 1) << r.errDiag.toStdString();
        // The accepted case has no text to compare with.
        if (c.diagnostic)
            EXPECT_EQ(r.errDiag, L(c.diagnostic));
    }
    // The refused cases wrote nothing, so the one row found is the last case's, with its cause A.
    EXPECT_EQ(scalar(L("SELECT FLTIPOVARIAZ FROM PIVARIAZBENI WHERE IDBENEMOBILE = ?"), { key }).toString(), L("A"));
    ASSERT_EQ(call(L("PkInventarioBis"), L("fnPIPianiAmmortCalcRateVar"), owner(key) << session()).result, 1);
    // The variation's value was 0,00 but its 400,00 to depreciate enters the plan from 2014:
    // 250,00 + 100,00 for two years, then 100,00 until 2017. The original amount is 0, so the
    // asset's own part is 25% of the total of 1000,00.
    EXPECT_EQ(plan("PIPIANIAMMORT", key),
        L("2012 250,00 25 | 2013 250,00 25 | 2014 350,00 25 | 2015 350,00 25 | 2016 100,00 25 | 2017 100,00 25"));
}

TEST_F(PlansDb, AnExtraordinaryMaintenanceNeedsItsTypeAndOnItsDeletionItsVariationStaysWithoutIt)
{
    const qint64 key = asset(100000, 0, 94, 2012, 100);
    insert(L("PITIPIMANUT"), { { L("IDTIPOMANUT"), 83 }, { L("DESTIPOMANUT"), L("Straordinaria") } });
    insert(L("PITIPIVARIAZ"), { { L("IDTIPOVARIAZ"), 81 }, { L("DESTIPOVARIAZ"), L("Rivalutazione") } });
    // Cost and the other fields are fixed, so each refusal can be traced to the type, the dates or
    // the rate.
    const auto works = [&](const char* type, const char* start, const char* end, const char* rate) {
        return call(L("PkInventario"), L("fnPIManutStrIns"),
            owner(key) + QStringList { L(type), QString(), QString(), QString(), QString(), L(start), L(end), L("1000,00"), L(rate), QString(), QString(),
                             session(), L("?") });
    };
    const struct {
        const char *name, *type, *start, *end, *rate, *diagnostic;
    } cases[] = {
        { "no type", "", "15/03/2012", "", "25", "Dati obbligatori non inseriti o errati: specificare il tipo di manutenzione." },
        { "an end before its start", "83", "15/03/2012", "01/03/2012", "25", "La data di fine precede la data di inizio." },
        { "a rate over 100", "83", "15/03/2012", "", "125", "La percentuale di rivalutazione deve essere compresa tra 0 e 100." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = works(c.type, c.start, c.end, c.rate);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, L(c.diagnostic));
    }
    const CallResult made = works("83", "15/03/2012", "30/04/2012", "25");
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    // The asset has a single maintenance, since the refused attempts wrote none, so the highest
    // key is the one just made.
    const QString id = scalar(L("SELECT MAX(IDMANUTSTR) FROM PIMANUTSTR WHERE IDBENEMOBILE = ?"), { key }).toString();
    // The variation refers to the maintenance through its first argument. Its 250,00 is the 25%
    // rate applied to the cost of 1000,00.
    ASSERT_EQ(call(L("PkInventarioBis"), L("fnPIVariazBeniIns"),
                  QStringList { id } + owner(key) +
                      QStringList { L("81"), QString(), L("15/03/2012"), L("250,00"), L("250,00"), L("2012"), QString(), L("F"), session(), L("?") })
                  .result,
        1);
    // a second session may lock it once the first has released it
    const QString stamp = scalar(L("SELECT TMSLOCK FROM PIMANUTSTR WHERE IDMANUTSTR = ?"), { id }).toString();
    // A further session of the same body, needed because a lock belongs to the session that took
    // it.
    const QString second = QString::number(body->openSession());
    ASSERT_EQ(call(L("PkInventario"), L("fnPIManutStrRLkDph"), { id, session(), stamp, L("?") }).result, 1);
    EXPECT_EQ(call(L("PkInventario"), L("fnPIManutStrRLkDph"), { id, second, stamp, L("?") }).result, 0);
    ASSERT_EQ(call(L("PkInventario"), L("fnPIManutStrRls"), { id, session() }).result, 1);
    // The stamp read before the first lock is still accepted, so locking and releasing alone do
    // not make it stale.
    ASSERT_EQ(call(L("PkInventario"), L("fnPIManutStrRLkDph"), { id, second, stamp, L("?") }).result, 1);
    // The second session deletes, as it is the one now holding the lock.
    ASSERT_EQ(call(L("PkInventario"), L("fnPIManutStrDel"), { id, second }).result, 1);
    // The variation outlives the maintenance and its reference is emptied, so the change of the
    // asset's value is not lost with the works that caused it.
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIVARIAZBENI WHERE IDBENEMOBILE = ? AND IDMANUTSTR IS NULL"), { key }).toInt(), 1);
}

} // namespace
