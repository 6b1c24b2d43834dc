// What the treasury reads of the recorded movements: the day-by-day list of a year's payments or
// collections for ranges of numbers and dates, and the cash situation at a date, in total and by
// budget title, with the initial balance of the year.

#include "database/treasury/FinancialSituationCalls.h"
#include "database/treasury/tests/CashDbFixture.h"

namespace corvan::db::testing {
namespace {

// Movements of 2025 besides 9001 (11/1 5000 on 12/03): 10/1 3000 on 12/03 and 2000 on 14/03, 10/2
// 4000 on 14/03; one of 2024's order.
class CashListDb : public CashDb, public ::testing::WithParamInterface<CashNames> {
protected:
    void SetUp() override
    {
        CashDb::SetUp();
        orders(GetParam());
        movement(9002, 510, 1, "2025-03-12", 3000);
        movement(9003, 510, 1, "2025-03-14", 2000);
        movement(9004, 510, 2, "2025-03-14", 4000);
        movement(9005, 611, 1, "2025-01-05", 7000);
    }
    bool payments() const { return S(side->name) == S(kPayments.name); }
    const char* function() const { return payments() ? "fnVWPRNPagamenti" : "fnVWPRNRiscossioni"; }
    const char* package() const { return payments() ? "pkGestStampeSpese" : "pkGestStampeEntrate"; }
    // The view of the list for the ranges, or "" when refused.
    QString list(const char* from, const char* to, const QString& fromDate, const QString& toDate, qint64 session = 0)
    {
        const CallResult r = call(S(package()), S(function()), {kSes, S("2025"), S(from), S(to), fromDate, toDate, S("?")}, session);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.result == 1 ? r.values.value(6) : QString();
    }
    QString total() const { return payments() ? S("TOTMAND") : S("TOTREV"); }
    QString done() const { return payments() ? S("TOTPAG") : S("TOTRISC"); }
};

TEST_P(CashListDb, EachMovementCarriesItsDetailAsItStoodThatDayAndTheSummaryCountsEachDetailOnce)
{
    const QString view = list("000000000", "999999999", S("01/01/2025"), S("31/12/2025"));
    ASSERT_FALSE(view.isEmpty());
    const auto rows = [&](const QString& v) {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT %1, %2, %3, %4, RESIDUO, %5 FROM %6 ORDER BY %1, %7")
                                     .arg(S(side->movementKey), S(side->number), total(), done(), S(side->amount), v, S(side->movementKey)));
        while (q.next())
            out << S("%1: n.%2 %3 %4 %5 %6")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                            q.value(5).toString());
        return out;
    };
    // 10/1 is 100,00: 30,00 recorded by 12/03, 50,00 by 14/03
    EXPECT_EQ(rows(view), (QStringList{S("9001: n.11 20000 5000 15000 5000"), S("9002: n.10 10000 3000 7000 3000"),
                                       S("9003: n.10 10000 5000 5000 2000"), S("9004: n.10 4000 4000 0 4000")}));
    const auto sums = [&](const QString& v) {
        return value(S("SELECT SUM(RIEPIMPORTO) || '/' || SUM(RIEPMOV) || '/' || SUM(RIEPRESIDUO) || '/' || SUM(%1) FROM %2").arg(S(side->amount), v));
    };
    EXPECT_EQ(sums(view), S("34000/14000/20000/14000"));

    // from 13/03: 10/1 counts once, with what was recorded by its last movement listed
    const QString later = list("", "", S("13/03/2025"), S("31/03/2025"));
    EXPECT_EQ(sums(later), S("14000/9000/5000/6000"));
    // numbers alone, the dates left empty
    EXPECT_EQ(rows(list("11", "11", QString(), QString())), QStringList{S("9001: n.11 20000 5000 15000 5000")});
    // each session has its own view
    const qint64 other = body->openSession();
    const QString theirs = list("10", "10", QString(), QString(), other);
    EXPECT_NE(theirs, view);
    EXPECT_EQ(rows(view).size(), 1) << "the last call of a session replaces its view";
    EXPECT_EQ(rows(theirs).size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Sides, CashListDb, ::testing::Values(kPayments, kCollections),
                         [](const ::testing::TestParamInfo<CashNames>& info) { return std::string(info.param.name); });

// Both sides' orders of the fixture, each with 50,00 recorded on 12/03 (9001) and 30,00 on 12/03 and
// 20,00 on 14/03 on 10/1.
class FinancialSituationDb : public CashDb {
protected:
    void SetUp() override
    {
        CashDb::SetUp();
        for (const CashNames* n : {&kPayments, &kCollections}) {
            orders(*n);
            movement(9002, 510, 1, "2025-03-12", 3000);
            movement(9003, 510, 1, "2025-03-14", 2000);
        }
    }
    QStringList situation(const QString& date)
    {
        const CallResult r = declared<sf::fnSituazFinanz>({ .DTALAVORO = sf::Date::entered(date) });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        const auto out = corvan::testing::OutputsOf<sf::fnSituazFinanz>(r);
        return { out.IMPMAND.text(), out.IMPPAG.text(), out.IMPREV.text(), out.IMPRISC.text() };
    }
};

TEST_F(FinancialSituationDb, TheTotalsAtADateCountWhatWasIssuedAndStillStandingAndWhatWasRecordedByThen)
{
    // at 13/03: orders 10 (net 140,00), 11, 13, 14; 12 was annulled on 11/03; recorded 50,00 + 30,00
    EXPECT_EQ(situation(S("13/03/2025")), (QStringList{S("440,00"), S("80,00"), S("440,00"), S("80,00")}));
    // at 10/03 order 12 still stood, and nothing was recorded yet; at 02/03 only 10 and 11 were issued
    EXPECT_EQ(situation(S("10/03/2025")), (QStringList{S("470,00"), S("0,00"), S("470,00"), S("0,00")}));
    EXPECT_EQ(situation(S("02/03/2025")).first(), S("340,00"));
    // a year without orders
    EXPECT_EQ(situation(S("31/12/2023")), (QStringList{S("0,00"), S("0,00"), S("0,00"), S("0,00")}));
    EXPECT_NE(declared<sf::fnSituazFinanz>({ .DTALAVORO = QDate() }).result, 1);
}

TEST_F(FinancialSituationDb, ThePrintByTitleAddsUpToTheTotals)
{
    const CallResult r = declared<sf::fnVwPrnSituazFinanz>({ .DTALAVORO = QDate(2025, 3, 31) });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const auto out = corvan::testing::OutputsOf<sf::fnVwPrnSituazFinanz>(r);
    const QString revenue = out.VISTAENTRATE.text(), expenditure = out.VISTASPESE.text();
    EXPECT_EQ(value(S("SELECT SUM(IMPREV) || '/' || SUM(IMPCASSA) FROM %1").arg(revenue)), S("44000/10000"));
    EXPECT_EQ(value(S("SELECT SUM(IMPMAND) || '/' || SUM(IMPCASSA) FROM %1").arg(expenditure)), S("44000/10000"));
    // every title of the side, also one without orders
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(expenditure)), value(S("SELECT COUNT(*) FROM CFTITOLI WHERE APP = 'S'")));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE IMPMAND = 0 AND IMPCASSA = 0").arg(expenditure)),
              QString::number(value(S("SELECT COUNT(*) FROM CFTITOLI WHERE APP = 'S'")).toInt() - 1));
}

TEST_F(FinancialSituationDb, TheInitialBalanceOfAYearIsRecordedAndChanged)
{
    const auto save = [&](const char* amount) {
        return declared<sf::fnCFSaldiCassaInsUpd>(
            { .ESER = 2025, .IMPORTO = sf::Amount::entered(S(amount)) });
    };
    ASSERT_EQ(save("1000,50").result, 1);
    ASSERT_EQ(save("-20,00").result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) || '/' || MAX(IMPORTO) FROM CFSALDICASSA WHERE ESER = 2025")), S("1/-2000"));
    EXPECT_NE(save("").result, 1);
    EXPECT_NE(save("dieci").result, 1);
    EXPECT_EQ(value(S("SELECT IMPORTO FROM CFSALDICASSA WHERE ESER = 2025")), S("-2000"));
}

} // namespace
} // namespace corvan::db::testing
