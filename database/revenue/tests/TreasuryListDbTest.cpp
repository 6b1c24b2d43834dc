// The treasury lists of collection orders: what a prepared list carries (new orders, annulments,
// reductions; competence and residues), the conditions that choose its orders, its recording with
// the orders left out, the lists of a year numbered one after the other with the totals of those
// before, the reprint, the annulment of the last list and the refusals that keep the numbering and
// the orders as they are.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/revenue/tests/RevenuePrintRows.h"
#include "testing/RacingCalls.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Decodes as UTF-8 because the expected messages hold letters such as "è" and "°", which have to
// compare equal to the server's text.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPk = QStringLiteral("pkGestStampeEntrate");

// What prepare() sends to choose orders. The defaults span orders 1 to 999 and leave dates, user
// and group empty, which narrows nothing, so a test sets just the condition it is about.
struct Choice {
    QString firstOrder = S("1"), lastOrder = S("999"), firstDate, lastDate, user, group;
};

class TreasuryListDb : public MovementsDb {
protected:
    // The revenue rows go in after the base class has made the body, since they are written
    // through its connection. One test calls this again by hand to start over with a fresh body.
    void SetUp() override
    {
        MovementsDb::SetUp();
        const qint64 cdr = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        InsertRevenuePrintRows([this](const QString& t, const QVariantHash& v) { insert(t, v); }, cdr, cdr, subject.toLongLong(),
                               other.toLongLong());
    }
    // Computes a list for a session without recording it. The list date is 20 June of the year
    // asked for, hence the 2031-06-20 the tests expect on recorded orders.
    CallResult prepare(const Choice& c = {}, qint64 session = 0, int year = kPrintYear)
    {
        // The arguments are positional and the results come back at the same places. The three "?"
        // are outputs: values.at(12) is the list number, at(13) the view with the list's orders
        // and at(14) the view with its totals.
        return call(kPk, S("fnVWDistReversali"),
                    {kSes, QString::number(year), S("20/06/%1").arg(year), c.firstOrder, c.lastOrder, c.firstDate, c.lastDate, S("N"),
                     QString(), QString(), c.user, c.group, S("?"), S("?"), S("?")},
                    session);
    }
    // The same stored call as prepare(), with "S" in place of "N": the range of list numbers is
    // then filled in and the conditions on orders stay empty.
    CallResult reprint(const QString& from, const QString& to)
    {
        return call(kPk, S("fnVWDistReversali"),
                    {kSes, QString::number(kPrintYear), S("20/06/2031"), QString(), QString(), QString(), QString(), S("S"), from, to, QString(),
                     QString(), S("?"), S("?"), S("?")});
    }
    // Takes the order's IDREV, not the number it is printed with: "703" leaves out order 3. An
    // empty id is accepted and leaves out nothing.
    CallResult leaveOut(const QString& idRev, qint64 session = 0) { return call(kPk, S("fnUpdCfStampaDistRev"), {kSes, idRev}, session); }
    // Passes nothing but the session, so what gets recorded is the list that session prepared
    // last, less the orders left out.
    CallResult record(qint64 session = 0) { return call(kPk, S("fnUpdDistReversali"), {kSes}, session); }
    // Serves two cases: a recorded list is undone, while a number that is still just prepared has
    // its prepared rows discarded.
    CallResult annul(const QString& number, qint64 session = 0)
    {
        return call(kPk, S("fnCFStampaDistRevAnnulla"), {number, QString::number(kPrintYear), kSes}, session);
    }
    // Turns each row into one string with its cells parted by spaces, so that a whole result
    // compares with a list of literals. NULL becomes "-", which keeps it apart from an empty text
    // and from 0.
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        while (q.next()) {
            QStringList cells;
            // A value without the U+2021 separator passes through whole, so numbers and dates need
            // no path of their own.
            for (int i = 0; i < q.record().count(); ++i)
                // a text's first language version
                cells << (q.value(i).isNull() ? S("-") : q.value(i).toString().section(QChar(0x2021), 0, 0));
            out << cells.join(S(" "));
        }
        return out;
    }
    // "order kind competence residues" of the rows of a prepared list's view that are not left out
    QStringList listed(const CallResult& r)
    {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        // EXPECT_EQ notes the failure but does not stop, and a refused call gives no view name to
        // put into the query below.
        if (r.result != 1)
            return {};
        return rows(S("SELECT NUMREV, TIPO, IMPREVCOMP, IMPREVRES FROM %1 WHERE COALESCE(FLESCLUSA, 'N') <> 'S' ORDER BY NUMREV").arg(r.values.at(13)));
    }
    // "list previous-competence previous-residues competence residues total-competence total-residues"
    QStringList heads(const CallResult& r)
    {
        // The totals are those of the earlier lists plus this one's: 8000 before and -6000 now
        // give 2000.
        return rows(S("SELECT NUMDISTINTA, IMPREVCOMPPREC, IMPREVRESPREC, IMPREVCOMP, IMPREVRES, IMPREVCOMPTOT, IMPREVRESTOT FROM %1 "
                      "ORDER BY NUMDISTINTA")
                        .arg(r.values.at(14)));
    }
    // "order list list-date annulment-list" of the year's orders
    QStringList orders()
    {
        // Shows NUMREV, while the tests change orders by IDREV: rows 701 to 705 are orders 1 to 5
        // here.
        return rows(S("SELECT NUMREV, NUMDISTINTA, DTADISTINTA, NUMDISANN FROM CFREVERSALI WHERE ESER = ? ORDER BY NUMREV"), {kPrintYear});
    }
    // NUMDISSTOR is the list that carried the reduction, and it shows as "-" until a list with it
    // is recorded.
    QStringList reductions() { return rows(S("SELECT IDREV, NUMSTORNOREV, NUMDISSTOR FROM CFSTORNIREV WHERE ESER = ? ORDER BY IDREV, NUMSTORNOREV"), {kPrintYear}); }
    void exec(const QString& sql) { SqlRunner(body->connection()).exec(sql); }
};

TEST_F(TreasuryListDb, APreparedListCarriesThePrintedOrdersInNoListAndWritesNothingElse)
{
    // No order is in a list yet, so this one is number 1 with nothing before it. Competence is
    // 8000 + 0 + 2000 = 10000 and residues are the 6000 of order 4. Order 5 stays out because it
    // has not been printed.
    const CallResult r = prepare();
    // 702 annulled before any list goes with nothing; 703 net of its reduction; 704 on a 2030 assessment
    EXPECT_EQ(listed(r), (QStringList{S("1 N 8000 0"), S("2 N 0 0"), S("3 N 2000 0"), S("4 N 0 6000")}));
    EXPECT_EQ(r.values.at(12), S("1"));
    EXPECT_EQ(heads(r), QStringList{S("1 0 0 10000 6000 10000 6000")});
    // The view already shows the date the list would have, although the order itself has no list
    // date until the recording.
    EXPECT_EQ(rows(S("SELECT PROGRESSIVO, DATAREV, CAP, ART, UEB, OGGREVERSALE, DTAANN, MOTIVAZANN, DTADISTINTA FROM %1 WHERE NUMREV = 2")
                       .arg(r.values.at(13))),
              QStringList{S("2 2031-04-01 60 1 2010010 Reversale 2 2031-04-10 Errore di imputazione 2031-06-20")});
    EXPECT_EQ(orders(), (QStringList{S("1 - - -"), S("2 - - -"), S("3 - - -"), S("4 - - -"), S("5 - - -")}));
}

TEST_F(TreasuryListDb, TheChoiceOfOrdersNarrowsTheList)
{
    // The lists are prepared from a different session than the one set as writer of the orders.
    // The user condition therefore has to go from the order's session to its user, and cannot pass
    // by comparing session codes.
    const qint64 second = body->openSession(S("ADMIN"), S("PC-2"));
    const QString admin = value(S("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), {body->sessionCode()});
    const QString group = value(S("SELECT IDRGRUTENTI FROM CFUTENTI WHERE IDRUTENTE = ?"), {admin.toLongLong()});
    // 701 and 703 written by the user's session
    exec(S("UPDATE CFREVERSALI SET CODSES = %1 WHERE IDREV IN (701, 703)").arg(body->sessionCode()));
    // Orders without a writing session must match neither the user nor the group, which leaves 1
    // and 3 for those cases.
    exec(S("UPDATE CFREVERSALI SET CODSES = NULL WHERE IDREV NOT IN (701, 703)"));
    // Each case changes one condition of a fresh default Choice. Order 2 is dated 1 April, so
    // "from April on" also shows that the first date is included. Order 1 is in neither date case,
    // being earlier than March.
    const struct {
        const char* name;
        std::function<void(Choice&)> set;
        QStringList orders;
    } cases[] = {
        {"numbers 2 to 3", [](Choice& c) { c.firstOrder = S("2"), c.lastOrder = S("3"); }, {S("2"), S("3")}},
        {"March", [](Choice& c) { c.firstDate = S("01/03/2031"), c.lastDate = S("31/03/2031"); }, {S("3"), S("4")}},
        {"from April on", [](Choice& c) { c.firstDate = S("01/04/2031"); }, {S("2")}},
        {"the user", [&](Choice& c) { c.user = admin; }, {S("1"), S("3")}},
        {"the user's group", [&](Choice& c) { c.group = group; }, {S("1"), S("3")}},
        {"another group", [](Choice& c) { c.group = S("987654"); }, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        QStringList numbers;
        Choice choice;
        k.set(choice);
        // A choice that matches nothing is not a refusal: listed() still expects result 1, so
        // "another group" has to give a prepared list with no rows.
        for (const QString& row : listed(prepare(choice, second)))
            numbers << row.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(numbers, k.orders);
    }
}

TEST_F(TreasuryListDb, ListsOfAYearFollowEachOtherWithTheTotalsBeforeThemAndTheLastCanBeAnnulled)
{
    // list 1 without 703, left out
    CallResult first = prepare();
    // Order 3 was worth 2000 net, so competence falls from 10000 to 8000. The view named by the
    // earlier prepare() is read after this call and has to reflect it.
    ASSERT_EQ(leaveOut(S("703")).result, 1);
    EXPECT_EQ(heads(first), QStringList{S("1 0 0 8000 6000 8000 6000")}) << "the totals leave the order out";
    // Kept from before the recording, to check below that recording changes the order's lock
    // stamp.
    const QString stamp = value(S("SELECT TMSLOCK FROM CFREVERSALI WHERE IDREV = 701"));
    const CallResult done = record();
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    // Order 2 was annulled before it was in a list, so list 1 is both its list and its annulment
    // list, and no later list takes it up. Order 3 keeps no mark and its reduction stays free for
    // the next list.
    EXPECT_EQ(orders(), (QStringList{S("1 1 2031-06-20 -"), S("2 1 2031-06-20 1"), S("3 - - -"), S("4 1 2031-06-20 -"), S("5 - - -")}));
    EXPECT_EQ(reductions(), QStringList{S("703 1 -")});
    EXPECT_NE(value(S("SELECT TMSLOCK FROM CFREVERSALI WHERE IDREV = 701")), stamp) << "a form's stale write is refused";
    // Recording uses up the prepared rows, so the same list cannot be recorded twice.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSTAMPADISTREV")), S("0"));

    // 701 annulled and 704 reduced since: list 2 carries them with 703
    exec(S("UPDATE CFREVERSALI SET DTAANN = '2031-07-01' WHERE IDREV = 701"));
    // The 500 are taken from residues, since order 4 is on an earlier year's assessment.
    insert(S("CFSTORNIREV"), {{S("IDREV"), 704}, {S("NUMDETTREV"), 1}, {S("NUMSTORNOREV"), 1}, {S("ESER"), kPrintYear}, {S("IMPDIMRES"), qint64(500)}});
    const CallResult second = prepare();
    EXPECT_EQ(second.values.at(12), S("2"));
    // Order 1 returns as an annulment with its amount negated, and order 4 with just its
    // reduction, as both were already in list 1. Order 3 goes as a new order, net of its
    // reduction.
    EXPECT_EQ(listed(second), (QStringList{S("1 A -8000 0"), S("3 N 2000 0"), S("4 S 0 -500")}));
    // Competence is -8000 + 2000 = -6000 and residues are -500. Added to list 1's 8000 and 6000
    // they give 2000 and 5500.
    EXPECT_EQ(heads(second), QStringList{S("2 8000 6000 -6000 -500 2000 5500")});
    ASSERT_EQ(leaveOut(QString()).result, 1) << "nothing left out";
    ASSERT_EQ(record().result, 1);
    // The annulment goes in a field of its own: order 1 stays in list 1 and has 2 as its annulment
    // list.
    EXPECT_EQ(orders(), (QStringList{S("1 1 2031-06-20 2"), S("2 1 2031-06-20 1"), S("3 2 2031-06-20 -"), S("4 1 2031-06-20 -"), S("5 - - -")}));
    // The reduction of 703 is marked too, though it had no row of its own: the order went in net
    // of it, and without the mark a later list could deduct it again.
    EXPECT_EQ(reductions(), (QStringList{S("703 1 2"), S("704 1 2")}));

    // both reprinted as recorded
    const CallResult again = reprint(S("1"), S("2"));
    ASSERT_EQ(again.result, 1) << again.errDiag.toStdString();
    // List 1 still shows 8000 although order 1 has been annulled since: a reprint gives what the
    // list carried when recorded, not the orders' present state.
    EXPECT_EQ(heads(again), (QStringList{S("1 0 0 8000 6000 8000 6000"), S("2 8000 6000 -6000 -500 2000 5500")}));
    // The progressive number starts again from 1 in each list, so it takes the list number as well
    // to tell the rows apart.
    EXPECT_EQ(rows(S("SELECT NUMDISTINTA, PROGRESSIVO, NUMREV, TIPO FROM %1 ORDER BY NUMDISTINTA, RIGA").arg(again.values.at(13))),
              (QStringList{S("1 1 1 N"), S("1 2 2 N"), S("1 3 4 N"), S("2 1 1 A"), S("2 2 3 N"), S("2 3 4 S")}));

    // only the last list can be annulled; it leaves its orders as they were before it
    EXPECT_EQ(annul(S("1")).errDiag, S("Si può annullare solo l'ultima distinta dell'esercizio 2031 (n° 2)."));
    // A number beyond the last list has its own message, apart from that for a list which exists
    // but is not the last.
    EXPECT_EQ(annul(S("3")).errDiag, S("La distinta n° 3 del 2031 non esiste."));
    ASSERT_EQ(annul(S("2")).result, 1);
    // What goes is the marks that bear number 2. Order 1 loses its annulment list but stays in
    // list 1, and order 3 is free again.
    EXPECT_EQ(orders(), (QStringList{S("1 1 2031-06-20 -"), S("2 1 2031-06-20 1"), S("3 - - -"), S("4 1 2031-06-20 -"), S("5 - - -")}));
    EXPECT_EQ(reductions(), (QStringList{S("703 1 -"), S("704 1 -")}));
    // A range that runs past the last list is no error: it returns the lists that exist, here just
    // the first.
    EXPECT_EQ(heads(reprint(S("1"), S("9"))), QStringList{S("1 0 0 8000 6000 8000 6000")});
    // The next number follows the highest list still recorded, so annulling list 2 frees the 2
    // without leaving a gap.
    EXPECT_EQ(prepare().values.at(12), S("2")) << "the number is given again";
}

// A round total of a million euros is recorded and shown as the integer it is, on PostgreSQL too
// (whose sums are not integers and would go back to the server as "1e+08").
TEST_F(TreasuryListDb, ALargeListIsRecordedWithItsTotalsToTheCent)
{
    // With the 2000 of order 3 this makes exactly 100000000 cents. The detail row and the order
    // are both set, so that the two amounts agree.
    exec(S("UPDATE CFDETTREVERSALI SET IMPINI = 99998000 WHERE IDREV = 701"));
    exec(S("UPDATE CFREVERSALI SET IMPINI = 99998000 WHERE IDREV = 701"));
    const CallResult r = prepare();
    EXPECT_EQ(heads(r), QStringList{S("1 0 0 100000000 6000 100000000 6000")});
    const CallResult done = record();
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    // Reads the table rather than a view, to see the figure as it was stored.
    EXPECT_EQ(rows(S("SELECT NUMDISTINTA, IMPREVCOMP, IMPREVRES FROM CFDISTINTEREV WHERE ESER = ?"), {kPrintYear}),
              QStringList{S("1 100000000 6000")});
    EXPECT_EQ(orders(), (QStringList{S("1 1 2031-06-20 -"), S("2 1 2031-06-20 1"), S("3 1 2031-06-20 -"), S("4 1 2031-06-20 -"), S("5 - - -")}));
    EXPECT_EQ(heads(reprint(S("1"), S("1"))), QStringList{S("1 0 0 100000000 6000 100000000 6000")});
}

TEST_F(TreasuryListDb, AListThatNoLongerMatchesItsOrdersIsNotRecorded)
{
    // Each change happens between the calculation and the recording, and each must be refused with
    // a message that says what to repeat.
    const struct {
        const char* name;
        std::function<void()> change;
        QString message;
    } cases[] = {
        {"reduced since", [this] {
             // A reduction of 100 on order 1 makes its prepared 8000 out of date.
             insert(S("CFSTORNIREV"), {{S("IDREV"), 701}, {S("NUMDETTREV"), 1}, {S("NUMSTORNOREV"), 1}, {S("ESER"), kPrintYear},
                                         {S("IMPDIMCOMP"), qint64(100)}});
         }, S("Le reversali n° 1 sono cambiate dopo il calcolo della distinta: ripetere il calcolo.")},
        {"annulled since", [this] { exec(S("UPDATE CFREVERSALI SET DTAANN = '2031-06-21' WHERE IDREV IN (701, 703)")); },
         S("Le reversali n° 1, n° 3 sono cambiate dopo il calcolo della distinta: ripetere il calcolo.")},
        {"another session recorded a list first", [this] {
             // The other session takes order 4 alone, which is not among the orders 1 to 3
             // prepared here. No order has changed then, and what clashes is the number 1 given to
             // both lists.
             const qint64 other = body->openSession(S("ADMIN"), S("PC-2"));
             Choice fourth;
             fourth.firstOrder = fourth.lastOrder = S("4");
             prepare(fourth, other);
             // Inside a lambda a failed ASSERT leaves just the lambda, and the rest of the case
             // still runs.
             ASSERT_EQ(record(other).result, 1);
         }, S("Il numero 1 è già stato dato a un'altra distinta del 2031: ripetere il calcolo della distinta.")},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        body.reset(); // the last case's body goes first, so that the new one is a copy of the prepared body
        SetUp();      // a body of its own for each case
        // Orders 1 to 3 make three prepared rows, the "3" counted at the end. Order 2 counts
        // although its amounts are 0.
        Choice first3;
        first3.lastOrder = S("3");
        ASSERT_EQ(prepare(first3).result, 1);
        k.change();
        // Taken after the change, not before it: in the last case the other session has already
        // put order 4 in list 1.
        const QStringList before = orders();
        const CallResult r = record();
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, k.message);
        EXPECT_EQ(orders(), before) << "no order changed";
        // Counted for this session alone. As the refusal keeps the prepared rows, the user can
        // still see the list before calculating it again.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSTAMPADISTREV WHERE CODSES = ?"), {body->sessionCode()}), S("3")) << "the list stays prepared";
    }
}

TEST_F(TreasuryListDb, ADiscardedListRecordsNothingAndTheRequestsAreChecked)
{
    const CallResult r = prepare();
    // The number was prepared but not recorded, so this discards the prepared rows and has no
    // orders to restore.
    ASSERT_EQ(annul(r.values.at(12)).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSTAMPADISTREV")), S("0"));
    EXPECT_EQ(orders(), (QStringList{S("1 - - -"), S("2 - - -"), S("3 - - -"), S("4 - - -"), S("5 - - -")}));
    // One message covers both reasons for having nothing to record: no list calculated, or every
    // order left out.
    EXPECT_EQ(record().errDiag,
              S("Nessuna distinta preparata da registrare: le reversali sono state tutte escluse o la distinta non è stata calcolata."));

    prepare();
    EXPECT_EQ(leaveOut(S("705")).errDiag, S("La reversale 705 non è nella distinta preparata.")) << "705 is not printed";
    // Order 2 has to be left out as well: even with amounts of 0 it is a row of the list.
    for (const char* id : {"701", "702", "703", "704"})
        ASSERT_EQ(leaveOut(S(id)).result, 1);
    EXPECT_TRUE(heads(prepare()).size() == 1) << "preparing again clears what was left out";
    for (const char* id : {"701", "702", "703", "704"})
        leaveOut(S(id));
    // A list without orders is refused, so it cannot use up a number of the year.
    EXPECT_EQ(record().result, 0) << "every order left out";

    // The fields follow the order of the call's arguments: first and last order, first and last
    // date, then the choice between print and reprint.
    const struct {
        const char* name;
        const char *first, *last, *from, *to, *kind;
        QString message;
    } refused[] = {
        {"no order numbered 0", "0", "0", "", "", "N", S("L'intervallo delle reversali non è valido.")},
        {"last before first", "3", "2", "", "", "N", S("L'intervallo delle reversali non è valido.")},
        {"dates the wrong way", "1", "9", "31/03/2031", "01/03/2031", "N", S("La data di fine precede la data di inizio.")},
        {"neither print nor reprint", "1", "9", "", "", "X", S("Scelta non valida: 'N' stampa, 'S' ristampa.")},
    };
    for (const auto& k : refused) {
        // Called directly because prepare() fixes the kind to "N" and could not send the "X" of
        // the last case.
        const CallResult res = call(kPk, S("fnVWDistReversali"),
                                    {kSes, S("2031"), S("20/06/2031"), S(k.first), S(k.last), S(k.from), S(k.to), S(k.kind), QString(),
                                     QString(), QString(), QString(), S("?"), S("?"), S("?")});
        EXPECT_EQ(res.errDiag, k.message) << k.name;
    }
    // A reversed range of lists gets the same message as a missing one.
    EXPECT_EQ(reprint(S("2"), S("1")).errDiag, S("L'esercizio e l'intervallo delle distinte sono obbligatori."));
}

TEST_F(TreasuryListDb, TheDemoYearsNextListFollowsItsLastOne)
{
    // Works on the current year, where the demo data has its list, and not on the year of the
    // fixture's rows.
    const int year = QDate::currentDate().year();
    const qint64 last = value(S("SELECT MAX(NUMDISTINTA) FROM CFDISTINTEREV WHERE ESER = ?"), {year}).toLongLong();
    ASSERT_GE(last, 1) << "the demo's list";
    const CallResult r = prepare({}, 0, year);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The numbering goes on from lists that this test did not record itself.
    EXPECT_EQ(r.values.at(12), QString::number(last + 1));
    // reprint() is tied to kPrintYear, so the call is written out. The list date is left empty, as
    // a reprint does not need one.
    const CallResult again = call(kPk, S("fnVWDistReversali"),
                                  {kSes, QString::number(year), QString(), QString(), QString(), QString(), QString(), S("S"), S("1"),
                                   QString::number(last), QString(), QString(), S("?"), S("?"), S("?")});
    ASSERT_EQ(again.result, 1);
    EXPECT_GE(rows(S("SELECT NUMREV FROM %1").arg(again.values.at(13))).size(), 1) << "the demo list reprints its order";
}

// Twenty clerks recording at one instant the list each prepared: one list 1 carries the orders, the
// others are told to prepare again, and no number is given twice or skipped.
TEST_F(TreasuryListDb, TwentySessionsRecordingAtOnceMakeOneListAndTellTheOthersToPrepareAgain)
{
    std::vector<corvan::testing::RacingCall> calls;
    for (int i = 0; i < 20; ++i) {
        // A prepared list belongs to its session, so every clerk needs one. All are told number 1,
        // because preparing reserves nothing: the number is settled when a list is recorded.
        const qint64 session = body->openSession(S("ADMIN"), S("PC-%1").arg(i));
        const CallResult prepared = prepare({}, session);
        ASSERT_EQ(prepared.result, 1) << prepared.errDiag.toStdString();
        ASSERT_EQ(prepared.values.at(12), S("1"));
        // The recordings are just gathered here. They run together once every list is prepared, so
        // that each one starts from the same state.
        calls.push_back({ kPk, S("fnUpdDistReversali"), { QString::number(session) } });
    }
    const corvan::testing::RaceOutcome outcome
        = corvan::testing::Outcome(corvan::testing::RaceCalls(*body, calls));
    EXPECT_EQ(outcome.won, 1);
    ASSERT_EQ(outcome.refusals.size(), 19);
    for (const QString& refusal : outcome.refusals)
        EXPECT_EQ(refusal.toStdString(),
            "Il numero 1 è già stato dato a un'altra distinta del 2031: ripetere il calcolo della distinta.");
    // Count and highest number are both 1: one list was stored, and the refused recordings left no
    // row behind.
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || MAX(NUMDISTINTA) FROM CFDISTINTEREV WHERE ESER = ?"),
                  { kPrintYear }),
        S("1 1"));
    EXPECT_EQ(orders(),
        (QStringList { S("1 1 2031-06-20 -"), S("2 1 2031-06-20 1"), S("3 1 2031-06-20 -"),
            S("4 1 2031-06-20 -"), S("5 - - -") }));
    // Nothing was left out this time, so the reduction of order 3 went with it in list 1.
    EXPECT_EQ(reductions(), QStringList { S("703 1 1") });
}

// The last list annulled while others record the next at the same instant: either the annulment or
// one recording goes through, never both, and the year's lists stay numbered 1 to N.
TEST_F(TreasuryListDb, AnAnnulmentAndRecordingsAtOnceLeaveNoGapInTheLists)
{
    prepare();
    // Keeps order 4 out of list 1, so that the sessions below have something to prepare as list 2.
    ASSERT_EQ(leaveOut(S("704")).result, 1);
    ASSERT_EQ(record().result, 1);
    // The annulment is the first call, so results[0] tells below which side won.
    std::vector<corvan::testing::RacingCall> calls { { kPk, S("fnCFStampaDistRevAnnulla"),
        { S("1"), QString::number(kPrintYear), QString::number(body->sessionCode()) } } };
    for (int i = 0; i < 19; ++i) {
        const qint64 session = body->openSession(S("ADMIN"), S("PC-%1").arg(i));
        const CallResult prepared = prepare({}, session);
        ASSERT_EQ(prepared.values.at(12), S("2")) << prepared.errDiag.toStdString();
        calls.push_back({ kPk, S("fnUpdDistReversali"), { QString::number(session) } });
    }
    const std::vector<CallResult> results = corvan::testing::RaceCalls(*body, calls);
    const corvan::testing::RaceOutcome outcome = corvan::testing::Outcome(results);
    // If the annulment wins, every list 2 must be refused, as there is no longer a list 1 before
    // it. If a recording wins, list 1 is no longer the last, and the other recordings find number
    // 2 taken.
    EXPECT_EQ(outcome.won, 1) << outcome.refusals.join(S("; ")).toStdString();
    // MAX over no rows is NULL and would make the whole text NULL, hence COALESCE: an emptied year
    // reads "0 0".
    const QString lists = value(
        S("SELECT COUNT(*) || ' ' || COALESCE(MAX(NUMDISTINTA), 0) FROM CFDISTINTEREV WHERE ESER = ?"),
        { kPrintYear });
    EXPECT_EQ(lists, results[0].result == 1 ? S("0 0") : S("2 2"));
    // The annulment has a refusal to check only when a recording came first, and by then the last
    // list is number 2.
    if (results[0].result == 0)
        EXPECT_EQ(
            results[0].errDiag, S("Si può annullare solo l'ultima distinta dell'esercizio 2031 (n° 2)."));
}

} // namespace
