// Links of the classifications to commitments, chapters and payment orders: the amount rules, what
// a payment order may take, the cascade from a commitment's link to its orders' links, and the locks
// the writes need and release.

#include "database/engine/Session.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "testing/DemoRows.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Decodes as UTF-8 because the expected messages carry accented letters, as in "già collegata";
// read as Latin-1 they would not match the text that comes back.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kClass = S("pkGestClass");

class ClassLinksDb : public MovementsDb {
protected:
    // Leaves two commitments with one payment order each, 301 on 101 and 302 on 102, and two
    // classifications. The crossed pairs let a test tell a rule about an order's own commitment
    // from a rule about commitments in general. A failed ASSERT here keeps the test body from
    // running.
    void SetUp() override
    {
        // The base has to run first, since the next step already uses the connection of body.
        MovementsDb::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        header(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 101, {{S("NUMIMP"), 1}});
        header(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 102, {{S("NUMIMP"), 2}});
        header(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 301, {{S("NUMMAND"), 1}, {S("IDIMP"), 101}});
        header(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 302, {{S("NUMMAND"), 2}, {S("IDIMP"), 102}});
        for (const char* code : {"ALFA", "BETA"}) {
            const CallResult r = call(kClass, S("fnCFClassIns"), {S(code), S(code) + S(" descrizione"), kSes, S("?")});
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            // Slot 3 went in as "?" and comes back with the new key. The keys are kept in
            // insertion order, so classes.at(0) is ALFA and classes.at(1) is BETA.
            classes << r.values.at(3);
        }
        chapter = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG"));
    }
    // Of imp, mand and cap the caller fills the one object to be linked and leaves the others
    // empty; filling none or two is itself a tested refusal. The amount travels as text with a
    // decimal comma.
    CallResult ins(const QString& imp, const QString& mand, const QString& cap, const QString& cls, const QString& amount, qint64 session = 0)
    {
        return call(kClass, S("fnCFClassMovIns"), {imp, mand, cap, cls, amount, S("S"), kSes, S("?")}, session);
    }
    void lockClass(const QString& id, qint64 session = 0)
    {
        // The lock needs an actual session code, so 0 is turned into the fixture's own session
        // here.
        lock(kClass, S("CFClass"), S("CFCLASS"), S("IDCLASS"), id.toLongLong(), session ? session : body->sessionCode());
    }
    // The condition is pasted into the SQL as it stands, so it has to be a literal of the test.
    // The count comes back as text and is compared with texts such as "1".
    QString count(const char* where) { return value(S("SELECT COUNT(*) FROM CFCLASSMOV WHERE ") + S(where)); }
    QStringList classes;
    QString chapter;
};

TEST_F(ClassLinksDb, AmountsNotBelowZeroOneObjectPerLinkAndOncePerClassification)
{
    // The rows build on one another. The first links ALFA to commitment 101 with amount 0, the
    // lowest one accepted, and the fourth is refused because that link is there. Moving the fourth
    // row before the first would turn its expected result round.
    const struct {
        const char* amount;
        const char* imp;
        const char* cap;
        int result;
        const char* diag;
    } cases[] = {
        {"0", "101", "", 1, ""},
        {"-1", "101", "", 0, "negativo"},
        {"", "101", "", 0, "obbligatorio"},
        {"12,50", "101", "", 0, "già collegata"},   // the same classification again
        {"5", "", "", 0, "Indicare"},               // no object
        {"5", "101", "<cap>", 0, "un solo"},        // two objects
        {"150,00", "", "<cap>", 1, ""},
    };
    for (const auto& k : cases) {
        // The chapter's key is known only at run time, so the table holds a marker that is
        // replaced here.
        const QString cap = S(k.cap) == QLatin1String("<cap>") ? chapter : QString();
        const CallResult r = ins(S(k.imp), QString(), cap, classes.at(0), S(k.amount));
        EXPECT_EQ(r.result, k.result) << k.amount << " " << r.errDiag.toStdString();
        // An empty expected text is contained in any string, so the accepted rows are judged by
        // their result alone.
        EXPECT_TRUE(r.errDiag.contains(S(k.diag))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(count("IDIMP = 101"), S("1"));
    // The amount is still the 0 of the first row: the refused 12,50 for the same classification
    // did not overwrite it.
    EXPECT_EQ(value(S("SELECT IMPORTO FROM CFCLASSMOV WHERE IDIMP = 101")), S("0"));
    // Amounts are stored in cents, so 150,00 reads back as 15000.
    EXPECT_EQ(value(S("SELECT IMPORTO FROM VWFRMCFCLASSCAP WHERE IDCAPITOLO = ?"), {chapter}), S("15000"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCFCLASSCAP WHERE IDCAPITOLO IS NULL")), S("0")) << "the chapter view holds only chapter links";
}

TEST_F(ClassLinksDb, APaymentOrderTakesOnlyTheClassificationsOfItsCommitment)
{
    ASSERT_EQ(ins(S("101"), QString(), QString(), classes.at(0), S("100")).result, 1);
    ASSERT_EQ(ins(S("102"), QString(), QString(), classes.at(1), S("100")).result, 1);
    // Order 301 belongs to commitment 101, which holds ALFA, while BETA hangs on 102. One of the
    // two links may therefore be offered.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCLASSDISPMAND WHERE IDMAND = 301")), S("1"));
    const CallResult foreign = ins(QString(), S("301"), QString(), classes.at(1), S("10"));
    EXPECT_EQ(foreign.result, 0);
    EXPECT_TRUE(foreign.errDiag.contains(S("impegno del mandato"))) << foreign.errDiag.toStdString();
    // The same order and amount pass with ALFA, which shows that the refusal above was about the
    // classification and not about the order.
    EXPECT_EQ(ins(QString(), S("301"), QString(), classes.at(0), S("10")).result, 1);
}

TEST_F(ClassLinksDb, DeletingACommitmentsLinkDeletesThoseOfItsPaymentOrders)
{
    ASSERT_EQ(ins(S("101"), QString(), QString(), classes.at(0), S("100")).result, 1);
    ASSERT_EQ(ins(S("101"), QString(), QString(), classes.at(1), S("100")).result, 1);
    ASSERT_EQ(ins(S("102"), QString(), QString(), classes.at(1), S("100")).result, 1);
    ASSERT_EQ(ins(QString(), S("301"), QString(), classes.at(0), S("60")).result, 1);
    ASSERT_EQ(ins(QString(), S("301"), QString(), classes.at(1), S("40")).result, 1);
    ASSERT_EQ(ins(QString(), S("302"), QString(), classes.at(1), S("40")).result, 1);
    // Commitment 101 has two links at this point, so the classification is needed to pick the one
    // to delete.
    const QString link = value(S("SELECT IDMOV FROM CFCLASSMOV WHERE IDIMP = 101 AND IDCLASS = ?"), {classes.at(0)});

    // without the classification's lock nothing is deleted
    CallResult r = call(kClass, S("fnCFClassMovDel"), {link, kSes});
    EXPECT_EQ(r.result, 0);
    // Three links of commitments and three of payment orders were made, and the refused call left
    // the six in place.
    EXPECT_EQ(count("1 = 1"), S("6"));

    lockClass(classes.at(0));
    r = call(kClass, S("fnCFClassMovDel"), {link, kSes});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // the order of commitment 101 loses ALFA, keeps BETA; the other commitment's order is untouched
    EXPECT_EQ(count("IDMAND = 301"), S("1"));
    // The count alone would also hold if the wrong link had gone; this checks that BETA is the one
    // that stayed.
    EXPECT_EQ(value(S("SELECT IDCLASS FROM CFCLASSMOV WHERE IDMAND = 301")), classes.at(1));
    EXPECT_EQ(count("IDMAND = 302"), S("1"));
    EXPECT_EQ(count("IDIMP = 101"), S("1"));
    // the write released what it held
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA IN ('CFIMPEGNI', 'CFCLASS') AND CHIAVE IN ('101', ?)"), {classes.at(0)}),
              S("0"));
}

TEST_F(ClassLinksDb, ChangesNeedBothLocksKeepTheClassificationAndReleaseTheLocks)
{
    // The link is made before the chapter is locked, and it succeeds. Changing the link afterwards
    // is stricter and needs both the chapter and the classification held, which the next steps add
    // one at a time.
    ASSERT_EQ(ins(QString(), QString(), chapter, classes.at(0), S("100")).result, 1);
    const QString link = value(S("SELECT IDMOV FROM CFCLASSMOV WHERE IDCAPITOLO = ?"), {chapter});
    auto upd = [&](const QString& cls, const QString& amount) { return call(kClass, S("fnCFClassMovUpd"), {link, cls, amount, kSes, S("?")}); };

    EXPECT_EQ(upd(classes.at(0), S("80")).result, 0) << "the chapter is not held";
    lock(S("PkContPeg"), S("CFCapitoliPEG"), S("CFCAPITOLIPEG"), S("IDCAPITOLO"), chapter.toLongLong(), body->sessionCode());
    EXPECT_EQ(upd(classes.at(0), S("80")).result, 0) << "the classification is not held";
    lockClass(classes.at(0));
    // Both locks are held from here on, so this refusal can come only from the attempt to move the
    // link from ALFA to BETA.
    CallResult r = upd(classes.at(1), S("80"));
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("non può essere cambiata"))) << r.errDiag.toStdString();
    EXPECT_EQ(upd(classes.at(0), S("-0,01")).result, 0);
    // No lock is taken again before this call, so it also shows that the two refused changes above
    // kept the locks. Zero is accepted, as it is on insertion.
    r = upd(classes.at(0), S("0"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT IMPORTO FROM CFCLASSMOV WHERE IDMOV = ?"), {link}), S("0"));
    // The accepted write gave both locks back, which is why the classification is locked once more
    // before the deletion below.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA IN ('CFCAPITOLIPEG', 'CFCLASS')")), S("0"));

    // a classification that links cannot be deleted
    lockClass(classes.at(0));
    // The link now has amount 0 and still blocks the deletion: what counts is that the link
    // exists, not what it is worth.
    r = call(kClass, S("fnCFClassDel"), {classes.at(0), kSes});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("collegata"))) << r.errDiag.toStdString();
}

TEST_F(ClassLinksDb, ANewLinkOfAMovementNeedsThisSessionsLockOfIt)
{
    const qint64 other = body->openSession(S("ADMIN"), S("ALTRO"));
    // commitment 101 is held by the fixture's session: the other session is refused
    EXPECT_EQ(ins(S("101"), QString(), QString(), classes.at(0), S("10"), other).result, 0);
    // the lock function under the dialog's name takes and releases it
    ASSERT_EQ(call(S("pkGestSpeseImp"), S("fnCfImpCfLiqCfMandRls"), {S("101"), kSes}).result, 1);
    // Read after the release, so that the lock call below is handed the value the row has at that
    // moment.
    const QString stamp = value(S("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = 101"));
    ASSERT_EQ(call(S("pkGestSpeseImp"), S("fnCFImpCFLiqCfMandRlkDph"), {S("101"), kSes, stamp, S("?")}, other).result, 1);
    EXPECT_EQ(ins(S("101"), QString(), QString(), classes.at(0), S("10"), other).result, 1);
    // a chapter held by another session takes no new link
    lock(S("PkContPeg"), S("CFCapitoliPEG"), S("CFCAPITOLIPEG"), S("IDCAPITOLO"), chapter.toLongLong(), other);
    // A free chapter takes a link without being locked first, as other tests here do; the lock of
    // another session is what blocks it.
    EXPECT_EQ(ins(QString(), QString(), chapter, classes.at(0), S("10")).result, 0);
}

} // namespace
