// The disposal wizard's run in one call: every ticked asset locked with the stamp it was read with,
// disposed of, its periods closed and its lock given back, each on its own, so that one refused
// leaves the others done, and the call tells for each why it was not.

#include "values/PackedLines.h"
#include "database/inventory/assets/tests/AssetCallsDb.h"
#include "testing/RacingCalls.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class DisposalRunDb : public corvan::db::testing::AssetCallsDb {
protected:
    DisposalRunDb() : AssetCallsDb(5200) {}
    // A saved asset in the inventory, no longer locked, with the stamp it can be read with.
    QString asset()
    {
        const QString key = savedAsset("1");
        EXPECT_EQ(call("fnPIBeniMobiliRls", { key, body->sessionText() }).result, 1);
        return key;
    }
    QString stamp(const QString& key) { return scalar(L("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }); }
    QString state(const QString& key) { return scalar(L("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }); }
    // The run's arguments: the assets with their stamps, the motive, the end date (none: periods left open).
    static QStringList runArgs(const QStringList& keysAndStamps, const QString& motive,
        const QString& endDate, const QString& session, int kind = 0, const QString& note = QString())
    {
        const PackedLines assets = PackLines(keysAndStamps);
        const PackedLines disposal = PackLines({ QString(), QString(), L("F"), motive, L("10/06/2026"),
            QString(), QString(), QString(), QString(), note });
        return { QString::number(kind), assets.text, assets.lengths, disposal.text, disposal.lengths, endDate, session, L("?"), L("?") };
    }
    static QStringList outcome(const CallResult& r)
    {
        return UnpackLines(r.values.value(7), r.values.value(8)).value_or(QStringList { L("unreadable") });
    }
    qint64 locksOf(const QString& session)
    {
        return SqlRunner(body->connection()).scalar(L("SELECT COUNT(*) FROM CFLOCKS WHERE CODSESSIONE = ?"), { session }).toLongLong();
    }

};

// 1 and 4 go; 2 is locked by another user and 3 was read with a stamp that has changed since: each
// is told apart, and no lock of the run stays.
TEST_F(DisposalRunDb, EachAssetIsDisposedOfOnItsOwnAndTheRefusedOnesSayWhy)
{
    const QStringList a { asset(), asset(), asset(), asset() };
    const qint64 other = body->openSession();
    ASSERT_EQ(call("fnPIBeniMobiliRLkDph", { a[1], QString::number(other), stamp(a[1]), L("?") }).result, 1);
    const CallResult r = call("fnCessazioneBeni", runArgs({ a[0], stamp(a[0]), a[1], stamp(a[1]), a[2], L("2001-01-01 00:00:00.000000"), a[3], stamp(a[3]) },
                                                          L("1"), L("10/06/2026"), body->sessionText()));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QStringList why = outcome(r);
    ASSERT_EQ(why.size(), 4) << why.join(L(" | ")).toStdString();
    EXPECT_EQ(why[0], QString());
    EXPECT_FALSE(why[1].isEmpty());
    EXPECT_FALSE(why[2].isEmpty());
    EXPECT_NE(why[1], why[2]) << "a lock held by another and a stale stamp are told apart";
    EXPECT_EQ(why[3], QString());
    EXPECT_EQ((QStringList { state(a[0]), state(a[1]), state(a[2]), state(a[3]) }), (QStringList { L("F"), L("I"), L("I"), L("F") }));
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE IN (?, ?, ?, ?)"), { a[0], a[1], a[2], a[3] }), L("2"));
    EXPECT_EQ(locksOf(body->sessionText()), 0);
    EXPECT_EQ(locksOf(QString::number(other)), 1) << "the other user's lock stays his";

    // a disposal the server refuses after the lock: the asset stays, its lock goes, the reason is the server's
    const QString b = asset();
    const CallResult refused = call("fnCessazioneBeni", runArgs({ b, stamp(b) }, L("999"), QString(), body->sessionText()));
    ASSERT_EQ(refused.result, 1) << refused.errDiag.toStdString();
    EXPECT_EQ(outcome(refused), QStringList { L("Il motivo di cessazione 999 non esiste.") });
    EXPECT_EQ(state(b), L("I"));
    EXPECT_EQ(locksOf(body->sessionText()), 0);
}

// The run disposes of what earlier disposals left of each asset, every asset's own, the waiting
// disposals replaced, all in one run.
TEST_F(DisposalRunDb, EachAssetGoesForWhatItsEarlierDisposalsLeft)
{
    struct Case {
        const char* before;  // the earlier disposals of an asset of 3: kind and quantity
        const char* records; // its disposals after the run, in order
    };
    const Case cases[] = {
        { "", "F3" },
        { "F1", "F1 F2" },
        { "A2", "F3" },
        { "F2 A1", "F2 F1" },
    };
    QStringList keysAndStamps;
    std::vector<QString> keys;
    for (const Case& c : cases) {
        const QString key = savedAsset("3");
        // the earlier disposals made under the asset's lock, as the card makes them
        ASSERT_EQ(call("fnPIBeniMobiliRLkDph", { key, body->sessionText(), stamp(key), L("?") }).result, 1);
        for (const QString& d : L(c.before).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            ASSERT_EQ(call("fnPIBeniMobCessazIns", { key, d.mid(1), d.left(1), L("1"), L("10/06/2026"), QString(), QString(), QString(), QString(),
                                                       QString(), body->sessionText(), L("?"), L("?") })
                          .result,
                1)
                << c.before;
        ASSERT_EQ(call("fnPIBeniMobiliRls", { key, body->sessionText() }).result, 1);
        keys.push_back(key);
        keysAndStamps << key << stamp(key);
    }
    const CallResult r = call("fnCessazioneBeni", runArgs(keysAndStamps, L("1"), QString(), body->sessionText()));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(outcome(r), QStringList(qsizetype(std::size(cases)), QString()));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].before);
        QStringList records;
        for (const QVariantList& row : SqlRunner(body->connection())
                                           .ask(L("SELECT FLTIPO, QUANTITA FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = ? ORDER BY IDBENEMOBCESSAZ"), { keys[i] })
                                           .rows())
            records << row.at(0).toString() + row.at(1).toString();
        EXPECT_EQ(records.join(L(" ")), L(cases[i].records));
        EXPECT_EQ(state(keys[i]), L("F"));
    }
    EXPECT_EQ(locksOf(body->sessionText()), 0);
}

// The run ends the open periods that began by the date, each asset's at once; an asset one of whose
// periods another user is changing is disposed of, keeps its periods open and says why.
TEST_F(DisposalRunDb, TheRunEndsTheOpenPeriodsOnTheDateUnlessAnotherUserHoldsOne)
{
    const QStringList a { asset(), asset(), asset() };
    const QString party = scalar(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"), {});
    const auto custodian = [&](const QString& key, const char* start) {
        const CallResult r = call("fnPIConsegnatariIns",
            { QString(), QString(), QString(), QString(), key, L("N"), QString(), party, L("0"), L("1"),
                L(start), QString(), QString(), L("nota"), body->sessionText(), L("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.constLast();
    };
    const QString begun = custodian(a[0], "01/01/2026"), later = custodian(a[0], "01/07/2026"),
                  held = custodian(a[1], "01/01/2026");
    const qint64 other = body->openSession();
    const QString heldStamp = scalar(L("SELECT TMSLOCK FROM PICONSEGNATARI WHERE IDCONSEGN = ?"), { held });
    ASSERT_EQ(call("fnPIConsegnatariRLkDph", { held, QString::number(other), heldStamp, L("?") }).result, 1);

    const QString note = L("Guasto") + QChar(0x2021) + L("Defekt");
    const CallResult r = call("fnCessazioneBeni",
        runArgs({ a[0], stamp(a[0]), a[1], stamp(a[1]), a[2], stamp(a[2]) }, L("1"), L("10/06/2026"),
            body->sessionText(), 0, note));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QStringList why = outcome(r);
    ASSERT_EQ(why.size(), 3) << why.join(L(" | ")).toStdString();
    EXPECT_EQ(why[0], QString());
    EXPECT_FALSE(why[1].isEmpty());
    EXPECT_EQ(why[2], QString());
    EXPECT_EQ(
        (QStringList { state(a[0]), state(a[1]), state(a[2]) }), (QStringList { L("F"), L("F"), L("F") }));
    const auto end = [&](const QString& period) {
        return scalar(L("SELECT DTAFINE FROM PICONSEGNATARI WHERE IDCONSEGN = ?"), { period }).left(10);
    };
    EXPECT_EQ(end(begun), L("2026-06-10"));
    EXPECT_EQ(end(later), QString()) << "a period that begins after the date stays open";
    EXPECT_EQ(end(held), QString()) << "the other user's period stays as he has it";
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE IN (?, ?, ?) AND FLTIPO = "
                       "'F' AND QUANTITA = 1 AND "
                       "IDMOTIVOCESSAZ = 1 AND DTACESSAZ = '2026-06-10'"),
                  { a[0], a[1], a[2] }),
        L("3"));
    for (const QString& key : a)
        EXPECT_EQ(
            scalar(L("SELECT NOTE || '/' || NOTE__1 FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = ?"), { key }),
            L("Guasto/Defekt"))
            << "each in both languages";
    EXPECT_EQ(locksOf(body->sessionText()), 0);
    EXPECT_EQ(locksOf(QString::number(other)), 1);
}

TEST_F(DisposalRunDb, ARunThatCannotBeReadIsRefusedWhole)
{
    const QString a = asset();
    const PackedLines one = PackLines({ a });
    struct Case {
        const char* what;
        QStringList args;
        const char* diagnostic;
    };
    QStringList oddList = runArgs({ a, stamp(a) }, L("1"), QString(), body->sessionText());
    oddList[1] = one.text;
    oddList[2] = one.lengths;
    QStringList cutList = runArgs({ a, stamp(a) }, L("1"), QString(), body->sessionText());
    cutList[2] = L("3,1");
    const Case cases[] = {
        { "a kind beyond the five", runArgs({ a, stamp(a) }, L("1"), QString(), body->sessionText(), 5), "Tipo di bene da cedere non valido." },
        { "a negative kind", runArgs({ a, stamp(a) }, L("1"), QString(), body->sessionText(), -1), "Tipo di bene da cedere non valido." },
        { "a key without its stamp", oddList, "Elenco dei beni da cedere non leggibile." },
        { "lengths that do not fit the text", cutList, "Elenco dei beni da cedere non leggibile." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult r = call("fnCessazioneBeni", c.args);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, L(c.diagnostic));
        EXPECT_EQ(state(a), L("I"));
    }
    EXPECT_EQ(locksOf(body->sessionText()), 0);
}

// Two users run the wizard over the same assets at one instant: each asset is disposed of once, by
// one of them, and the other is told why not.
TEST_F(DisposalRunDb, TwoRunsAtOnceDisposeOfEachAssetOnce)
{
    const QStringList a { asset(), asset(), asset() };
    QStringList list;
    for (const QString& key : a)
        list << key << stamp(key);
    const qint64 other = body->openSession();
    const std::vector<CallResult> results = corvan::testing::RaceCalls(*body,
        { { L("PkInventario"), L("fnCessazioneBeni"), runArgs(list, L("1"), QString(), body->sessionText()) },
            { L("PkInventario"), L("fnCessazioneBeni"), runArgs(list, L("1"), QString(), QString::number(other)) } });
    ASSERT_EQ(results.size(), 2u);
    for (const CallResult& r : results)
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QStringList first = outcome(results[0]), second = outcome(results[1]);
    ASSERT_EQ(first.size(), 3);
    ASSERT_EQ(second.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(first[i].isEmpty(), second[i].isEmpty()) << "done by exactly one run";
        EXPECT_EQ(state(a[i]), L("F"));
    }
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE IN (?, ?, ?)"), { a[0], a[1], a[2] }), L("3"));
    EXPECT_EQ(locksOf(body->sessionText()) + locksOf(QString::number(other)), 0);
}

} // namespace
