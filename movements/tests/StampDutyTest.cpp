// The one table of stamp-duty modes: each wording of each code, what a code outside the table shows,
// and the default mode read from the options of the side.

#include "movements/StampDuty.h"
#include "movements/tests/MovementHost.h"

using namespace corvan;
using namespace corvan::movements;

namespace {

// Checks the stamp-duty wordings against a literal table and the default mode against the options
// stored in the body. The first test passes codes to the caption functions; the second rewrites
// the options by SQL and reads them back through the fixture's session.
QString L(const char* s) { return QString::fromUtf8(s); }

class StampDutyTest : public corvan::movements::testing::MovementHost {};

TEST_F(StampDutyTest, EachCodeHasItsThreeWordingsAndAnUnknownCodeShowsNoStampDutyOnAnOrder)
{
    // "e" and " C " are there because letter case and surrounding blanks must not matter.
    const struct {
        const char* code;
        const char *label, *item, *order;
    } cases[] = {
        {"", "Nessun Bollo", "Nessun Bollo", "Nessun Bollo"},
        {"N", "Esente Da Bollo", "Esente Bollo", "Esente Bollo"},
        {"e", "Bollo a Carico Ente", "Bollo a carico Ente", "Bollo a Carico Ente"},
        {" C ", "Bollo a Carico Cliente", "Bollo a carico Cliente", "Bollo a carico Cliente"},
        {"I", "Esente Bollo per IVA", "Esente Bollo per IVA", "Esente Bollo per IVA"},
        {"T", "Bollo a carico Tesoreria", "Bollo a carico Tesoreria", "Bollo a carico Tesoreria"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QString label, item;
        ASSERT_TRUE(StampDutyCaption(L(c.code), StampCaption::ModeLabel, label));
        ASSERT_TRUE(StampDutyCaption(L(c.code), StampCaption::DialogItem, item));
        EXPECT_EQ(label, L(c.label));
        EXPECT_EQ(item, L(c.item));
        EXPECT_EQ(PaymentOrderStampCaption(L(c.code)), L(c.order));
    }
    EXPECT_EQ(StampDutyCodes(), (QStringList{QString(), L("N"), L("E"), L("C"), L("I"), L("T")}));

    // Filled beforehand to show that an unknown code returns false and leaves the caller's text
    // alone.
    QString kept = L("Bollo a carico Tesoreria");
    EXPECT_FALSE(StampDutyCaption(L("X"), StampCaption::ModeLabel, kept));
    EXPECT_EQ(kept, L("Bollo a carico Tesoreria"));
    EXPECT_EQ(PaymentOrderStampCaption(L("X")), L("Nessun Bollo"));
}

TEST_F(StampDutyTest, RevenueReadsItsOwnOptionAndAMissingOptionGivesNoStampDuty)
{
    // Deletes before inserting, so an option is never doubled, and a null value simply removes it.
    const auto set = [&](const char* name, const char* value) {
        db::SqlRunner(body->connection()).exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
        if (value)
            db::SqlRunner(body->connection())
                .exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), L(value)});
    };
    set("MODBOLLOMAND", "c");
    set("MODBOLLOREV", "E");
    bool found = false;
    // Side "S" reads MODBOLLOMAND and "E" reads MODBOLLOREV. "T" gives C as well, so it follows
    // MODBOLLOMAND; the stored "c" comes back in upper case.
    EXPECT_EQ(DefaultStampDuty(&session, L("S"), &found), L("C"));
    EXPECT_TRUE(found);
    EXPECT_EQ(DefaultStampDuty(&session, L("E"), &found), L("E"));
    EXPECT_EQ(DefaultStampDuty(&session, L("T"), &found), L("C"));
    set("MODBOLLOREV", nullptr);
    EXPECT_EQ(DefaultStampDuty(&session, L("E"), &found), QString());
    // The empty code is itself a valid mode, so only this flag tells that the option is missing.
    EXPECT_FALSE(found);
}

} // namespace
