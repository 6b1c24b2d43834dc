// The amounts a withholding type proposes for a gross amount: the subject share and, on it, the
// withholding, INPS and the three surcharges, each rounded half away from zero to the cent, and the
// share not subject always making up the amount exactly.

#include "database/expenditure/tests/MovementsDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class WithholdingCalcDb : public MovementsDb {
protected:
    static QString S(const char* s) { return QString::fromUtf8(s); }

    void SetUp() override
    {
        MovementsDb::SetUp();
        SqlRunner(body->connection()).exec(S("DELETE FROM CFTIPIRITENUTE"));
        // rates: subject share, withholding, INPS, regional, provincial, municipal
        const struct {
            int id;
            const char *ass, *rit, *inps, *reg, *prov, *com;
        } types[] = {
            {1, "100", "20", "0", "0", "0", "0"},          // self-employed work
            {2, "50", "23", "0", "0", "0", "0"},           // commissions: half subject
            {3, "100", "23", "9.19", "1.23", "0.5", "0.8"}, // employees, with the surcharges
            {4, "100", "12.3456", "0", "0", "0", "0"},     // four decimals
            {5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, // no rates at all
        };
        for (const auto& t : types) {
            QVariantHash row{{S("IDTIPORIT"), t.id}, {S("CODTIPORIT"), S("T%1").arg(t.id)}, {S("DESTIPORIT"), S("Tipo %1").arg(t.id)}};
            const std::pair<const char*, const char*> rates[] = {{"PERCASS", t.ass}, {"PERCRIT", t.rit}, {"PERCINPS", t.inps},
                                                                  {"PERCREG1", t.reg}, {"PERCPROV1", t.prov}, {"PERCCOM", t.com}};
            for (const auto& [column, rate] : rates)
                if (rate)
                    row.insert(S(column), S(rate));
            insert(S("CFTIPIRITENUTE"), row);
        }
    }
    CallResult calc(const char* type, const char* amount)
    {
        return call(S("pkIVAFattAliqRit"), S("fnCalcImpDettRit"), {S(type), S(amount), kSes, S("?"), S("?"), S("?"), S("?"), S("?"), S("?")});
    }
};

TEST_F(WithholdingCalcDb, ProposesTheAmountsOfTheTypeRoundedToTheCent)
{
    const struct {
        const char* name;
        const char* type;
        const char* amount;
        const char* outputs; // withholding, not subject, INPS, regional, provincial, municipal
    } cases[] = {
        {"whole subject", "1", "1000,00", "200,00 0,00 0,00 0,00 0,00 0,00"},
        {"half subject", "2", "1000,00", "115,00 500,00 0,00 0,00 0,00 0,00"},
        // 1234,57 at 9,19% is 113,456... and at 0,8% 9,8765...: up; at 23% 283,9511: down
        {"surcharges", "3", "1234,57", "283,95 0,00 113,46 15,19 6,17 9,88"},
        // half of 0,05 is 2,5 cents: away from zero, 3 cents subject and 2 not
        {"half a cent up", "2", "0,05", "0,01 0,02 0,00 0,00 0,00 0,00"},
        {"half a cent away from zero below it", "2", "-0,05", "-0,01 -0,02 0,00 0,00 0,00 0,00"},
        // 12,3456% of 100,00 is 12,3456
        {"four decimals", "4", "100,00", "12,35 0,00 0,00 0,00 0,00 0,00"},
        {"a type without rates subjects nothing", "5", "100,00", "0,00 100,00 0,00 0,00 0,00 0,00"},
        {"zero", "1", "0", "0,00 0,00 0,00 0,00 0,00 0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = calc(c.type, c.amount);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(r.values.mid(3, 6).join(S(" ")), S(c.outputs));
    }
}

TEST_F(WithholdingCalcDb, RefusesWhatItCannotComputeOn)
{
    const struct {
        const char* type;
        const char* amount;
        const char* refusal;
    } cases[] = {
        {"99", "100,00", "Il tipo di ritenuta 99 non esiste."},
        {"", "100,00", "Tipo di ritenuta non specificato."},
        {"1", "", "Importo su cui calcolare la ritenuta non specificato."},
        {"1", "dieci", "Importo non valido per IMPORTO: 'dieci'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const CallResult r = calc(c.type, c.amount);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(c.refusal));
        EXPECT_TRUE(r.values.mid(3).join(QString()).remove(S("?")).isEmpty()) << "no output";
    }
}

} // namespace
