// What the register of electronic order flows changes on the server, for payment and collection
// orders alike: the treasury's certification and its cancellation, the last flow of a year named and
// deleted with its orders, and the regeneration that leaves the flow's file name until the file is
// written.
//
// The flows of 2025 on each side (orders of CashDbFixture.h):
//     n. 1 (id 71) of 15/03/2025: orders 510 and 511, file "/flussi/Flusso1.txt"
//     n. 2 (id 72) of 16/03/2025: order 510 again, file "/flussi/Flusso2.txt"
// and n. 1 (id 81) of 2024.

#include "database/treasury/OrderFlow.h"
#include "database/treasury/OrderFlowRegister.h"
#include "database/treasury/OrderFlowRegisterCalls.h"
#include "database/treasury/tests/CashDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The names that differ between payment and collection flows, so that each test is written once
// and run on both. `letter` is the kind as the register's functions take it, and also decides
// which key keys() fills.
struct Side {
    const CashNames* names;
    const char* letter;
    const char* flows;
    const char* flowKey;
    const char* flowOrders;
    const char* flowDetails;
};

const Side kSides[] = {
    {&kPayments, "M", "CTMANINFORM", "IDMANINFORM", "CTDETTMANINFORM", "CTDETTMANINFORMDETT"},
    {&kCollections, "R", "CTREVINFORM", "IDREVINFORM", "CTDETTREVINFORM", "CTDETTREVINFORMDETT"},
};

// Flows are put straight into the tables and not generated, so each test controls their number,
// date and session exactly. The helpers build table names from the current Side.
class OrderFlowRegisterDbTest : public CashDb, public ::testing::WithParamInterface<Side> {
protected:
    static void SetUpTestSuite()
    {
        CashDb::SetUpTestSuite();
        RegisterOrderFlowRegister();
    }
    void SetUp() override
    {
        CashDb::SetUp();
        // The orders go in before the flows that name them.
        orders(*GetParam().names);
        flow(71, 2025, 1, "2025-03-15", {510, 511});
        flow(72, 2025, 2, "2025-03-16", {510});
        flow(81, 2024, 1, "2024-12-20", {611});
    }
    const Side& s() const { return GetParam(); }
    void flow(qint64 id, int year, int number, const char* generated, std::initializer_list<qint64> ids, qint64 session = 0)
    {
        // The file name follows the number alone, so flow 81 of 2024 has the same name as flow 71
        // of 2025. Session 0 makes a recorded flow, any other code one still being worked on.
        insert(S(s().flows), {{S(s().flowKey), id}, {S("ESER"), year}, {S("NUMTRAC"), number}, {S("CODFUNZ"), S("I")}, {S("DTAESTR"), S(generated)},
                              {S("DESFILE"), S("/flussi/Flusso%1.txt").arg(number)}, {S("CODSES"), session}});
        for (qint64 order : ids) {
            insert(S(s().flowOrders), {{S(s().flowKey), id}, {S(side->key), order}, {S("FLSEL"), S("S")}, {S("CODSES"), session}});
            // Each order gets a single detail, so the two counts of rowsOf() are equal for a whole
            // flow: "1 2/2" for 71 and "1 1/1" for 72.
            insert(S(s().flowDetails), {{S(s().flowKey), id}, {S(side->key), order}, {S(side->num), 1}, {S("IDCREDDEB"), subject.toLongLong()},
                                        {S("IMPORTO"), qint64(1000)}, {S("CODSES"), session}});
        }
    }
    // The keys of a flow as the certification and regeneration take them.
    QStringList keys(qint64 id) const
    {
        const QString k = QString::number(id);
        // The functions take both keys and expect exactly one of them, payment first. Flow 72 is
        // {"72", ""} on the payment side and {"", "72"} on the collection side.
        return QLatin1String(s().letter) == QLatin1String("M") ? QStringList{k, QString()} : QStringList{QString(), k};
    }
    // A call of a flow's function with the two keys given as texts.
    template <class Fn> CallResult flowCall(const QStringList& keys, typename Fn::In in)
    {
        // `in` is a copy, so the caller fills in just the fields of its own function and the keys
        // are added here. They stay texts until now so that a test can also give both or neither.
        in.IDMANINFORM = sf::Integer::entered(keys.at(0));
        in.IDREVINFORM = sf::Integer::entered(keys.at(1));
        return declared<Fn>(in);
    }
    CallResult certify(const QStringList& keys, const QString& date)
    {
        // An empty date is not an error in itself: it asks for the certification to be cancelled.
        return flowCall<sf::fnCertifTesor>(keys, { .DTATESOR = sf::Date::entered(date) });
    }
    CallResult certify(qint64 id, const QString& date) { return certify(keys(id), date); }
    CallResult lastOf(const QString& year, const char* kind)
    {
        // The kind is a parameter and not taken from the Side, which lets a test try one that does
        // not exist.
        return declared<sf::fnContrDelLast>({ .ESER = sf::Integer::entered(year), .INDTRAC = S(kind) });
    }
    CallResult deleteLast(qint64 id)
    {
        return declared<sf::fnOrdInfDelLast>({ .INDTRAC = S(s().letter), .IDINFORM = id });
    }
    QString certified(qint64 id) { return value(S("SELECT DTATESOR FROM %1 WHERE %2 = ?").arg(S(s().flows), S(s().flowKey)), {id}); }
    // "id: orders/details" of what is left of the flows
    QString rowsOf(qint64 id)
    {
        // The same condition is appended to three counts. It is joined after the table name has
        // been filled in, and its key is bound each time.
        const QString by = S(" WHERE %1 = ?").arg(S(s().flowKey));
        return S("%1 %2/%3").arg(value(S("SELECT COUNT(*) FROM %1").arg(S(s().flows)) + by, {id}),
                                 value(S("SELECT COUNT(*) FROM %1").arg(S(s().flowOrders)) + by, {id}),
                                 value(S("SELECT COUNT(*) FROM %1").arg(S(s().flowDetails)) + by, {id}));
    }
};

// Each run is named after its side, which tells in a failure whether payments or collections
// broke. The names must be distinct and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sides, OrderFlowRegisterDbTest, ::testing::ValuesIn(kSides),
                         [](const ::testing::TestParamInfo<Side>& i) { return std::string(i.param.names->name); });

TEST_P(OrderFlowRegisterDbTest, CertificationSetsTheDateAndItsCancellationClearsIt)
{
    ASSERT_EQ(certify(72, S("16/03/2025")).result, 1);
    EXPECT_EQ(certified(72), S("2025-03-16"));
    // The neighbouring flow of the same year is checked as well, to show that the update is
    // limited to the key given.
    EXPECT_EQ(certified(71), S("<null>"));
    ASSERT_EQ(certify(72, QString()).result, 1);
    EXPECT_EQ(certified(72), S("<null>"));
}

TEST_P(OrderFlowRegisterDbTest, ACertificationThatCannotBeIsRefusedAndChangesNothing)
{
    // Flow 71 is certified and 72 is not, which gives the cases below one flow for each state. The
    // date limits are tried on 72, generated on 16/03/2025: the 15th is refused here, while the
    // test above has the 16th accepted.
    ASSERT_EQ(certify(71, S("20/03/2025")).result, 1);
    const struct {
        const char* name;
        QStringList keys;
        QString date;
        const char* diagnostic; // a part of it
    } cases[] = {
        { "certified again", keys(71), S("21/03/2025"), "è stato certificato dalla tesoreria il 20/03/2025" },
        { "a cancellation of a flow not certified", keys(72), QString(), "non è certificato" },
        { "a date after today", keys(72), Tomorrow(), "successiva alla data odierna" },
        { "a date before the generation", keys(72), S("15/03/2025"),
            "precedere la data di generazione del tracciato (16/03/2025)" },
        { "both keys", QStringList { S("72"), S("72") }, S("16/03/2025"), "oppure" },
        { "no key", QStringList { QString(), QString() }, S("16/03/2025"), "oppure" },
        { "a flow that is gone", keys(99), S("16/03/2025"), "non esiste più" },
    };
    for (const auto& c : cases) {
        const CallResult r = certify(c.keys, c.date);
        EXPECT_EQ(r.result, 0) << c.name;
        // Only a part of the message is compared, because the full text differs between payment
        // and collection orders.
        EXPECT_TRUE(r.errDiag.contains(S(c.diagnostic))) << c.name << ": " << r.errDiag.toStdString();
    }
    EXPECT_EQ(certified(71), S("2025-03-20"));
    EXPECT_EQ(certified(72), S("<null>"));
}

TEST_P(OrderFlowRegisterDbTest, AFlowBeingGeneratedIsNotTheRegistersToCertify)
{
    // a flow of a session's calculation or generation is that session's own until its file is written
    flow(73, 2025, 3, "2025-03-17", {512}, body->sessionCode());
    // The flow belongs to the very session that makes the call and is still answered as if it did
    // not exist: the register sees only flows with session 0.
    const CallResult r = certify(73, S("17/03/2025"));
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("non esiste più"))) << r.errDiag.toStdString();
}

TEST_P(OrderFlowRegisterDbTest, TheLastFlowOfTheYearIsNamedWithItsFileAndDeletedWithItsOrders)
{
    CallResult named = lastOf(S("2025"), s().letter);
    ASSERT_EQ(named.result, 1) << named.errDiag.toStdString();
    // The key and the file name come back together, so a user can be shown which file is concerned
    // before the deletion is asked for.
    EXPECT_EQ(corvan::testing::OutputsOf<sf::fnContrDelLast>(named).IDINFORM.text(), S("72"));
    EXPECT_EQ(corvan::testing::OutputsOf<sf::fnContrDelLast>(named).DESFILE.text(), S("/flussi/Flusso2.txt"));

    // an earlier flow is never deleted
    CallResult refused = deleteLast(71);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("non è più l'ultimo"))) << refused.errDiag.toStdString();
    EXPECT_EQ(rowsOf(71), S("1 2/2"));

    ASSERT_EQ(deleteLast(72).result, 1);
    EXPECT_EQ(rowsOf(72), S("0 0/0"));
    // Order 510 is in both flows. Its row under 71 must survive, which shows that the deletion
    // goes by flow and not by order.
    EXPECT_EQ(rowsOf(71), S("1 2/2"));
    EXPECT_EQ(rowsOf(81), S("1 1/1"));
    // the one before becomes the last; the other year keeps its own
    named = lastOf(S("2025"), s().letter);
    EXPECT_EQ(corvan::testing::OutputsOf<sf::fnContrDelLast>(named).IDINFORM.text(), S("71"));
    EXPECT_EQ(corvan::testing::OutputsOf<sf::fnContrDelLast>(lastOf(S("2024"), s().letter)).IDINFORM.text(),
        S("81"));
}

TEST_P(OrderFlowRegisterDbTest, TheLastFlowIsNotDeletedWhenCertifiedBeingGeneratedOrMissing)
{
    ASSERT_EQ(certify(72, S("16/03/2025")).result, 1);
    const auto check = [&](const char* year, const char* part) {
        const CallResult r = lastOf(S(year), s().letter);
        EXPECT_EQ(r.result, 0) << year;
        EXPECT_TRUE(r.errDiag.contains(S(part))) << r.errDiag.toStdString();
    };
    check("2025", "annullare prima la certificazione");
    // The deletion refuses for itself what lastOf() has just refused, so skipping the first call
    // gains nothing.
    EXPECT_EQ(deleteLast(72).result, 0);
    EXPECT_EQ(rowsOf(72), S("1 1/1"));
    check("2023", "Non ci sono tracciati da cancellare per l'esercizio 2023");
    // another session is writing the year's next flow
    ASSERT_EQ(certify(72, QString()).result, 1);
    flow(74, 2025, 3, "2025-03-18", {512}, body->openSession());
    check("2025", "è in corso di generazione");
    // Flow 72 is still the last one recorded, but n. 3 is under way in another session. Deleting
    // 72 now would leave a gap before it.
    EXPECT_EQ(deleteLast(72).result, 0);
    EXPECT_EQ(rowsOf(72), S("1 1/1"));
    // the kind is checked
    EXPECT_EQ(lastOf(S("2025"), "X").result, 0);
}

TEST_P(OrderFlowRegisterDbTest, ACertifiedFlowIsNeitherRegeneratedNorGivenAnotherFile)
{
    ASSERT_EQ(certify(71, S("20/03/2025")).result, 1);
    const sf::fnRigeneraOrdInf::In file { .DESFILE = S("/flussi/Nuovo.txt") };
    // Both calls are made while the array is built, before any result is looked at, so the file
    // name read after the loop has been through the two attempts.
    const std::pair<const char*, CallResult> calls[] = {
        { "fnRigeneraOrdInf", flowCall<sf::fnRigeneraOrdInf>(keys(71), file) },
        { "fnRigeneraOrdInfFile", flowCall<sf::fnRigeneraOrdInfFile>(keys(71), file) },
    };
    for (const auto& [fn, r] : calls) {
        EXPECT_EQ(r.result, 0) << fn;
        EXPECT_TRUE(r.errDiag.contains(S("certificato"))) << fn << ": " << r.errDiag.toStdString();
    }
    EXPECT_EQ(value(S("SELECT DESFILE FROM %1 WHERE %2 = 71").arg(S(s().flows), S(s().flowKey))), S("/flussi/Flusso1.txt"));
    // a file name is needed
    EXPECT_EQ(flowCall<sf::fnRigeneraOrdInfFile>(keys(72), { .DESFILE = QString() }).result, 0);
    // The same request passes on flow 72, which is not certified, so the refusals above come from
    // the certification and not from the name. Here the new name is stored at once.
    ASSERT_EQ(flowCall<sf::fnRigeneraOrdInfFile>(keys(72), file).result, 1);
    EXPECT_EQ(value(S("SELECT DESFILE FROM %1 WHERE %2 = 72").arg(S(s().flows), S(s().flowKey))), S("/flussi/Nuovo.txt"));
}

} // namespace
