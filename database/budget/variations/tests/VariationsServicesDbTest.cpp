// What the variation forms and the wizard ask besides the rows: the acts of a variation, the
// cancellation of the multi-year variations and of the next year's ones by the copy of the plan, the
// variation from the re-assessment of the residues,
// the chapter's destined and committed amounts, and the views of the wizard and the surplus grid.

#include "database/budget/variations/tests/VariationsDbFixture.h"

#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class VariationActs : public VariationsDb, public ::testing::WithParamInterface<const Kind*> {
protected:
    const Kind& k() const { return *GetParam(); }
    QString table() const { return L(k().budget ? "CFVARBIL" : "CFVARPEG"); }
    QString acts() const { return L(k().budget ? "COALESCE(IDATTOCAP, 0) || '/' || COALESCE(IDATTOUEB, 0)" : "COALESCE(IDATTO, 0)"); }

    // "…AttoUpd" with the act of the plan and (budget) the act of the budget.
    CallResult update(const QString& number, const QString& ses, const QString& act, const QString& budgetAct = QString())
    {
        QStringList args{QString::number(year), number, act};
        if (k().budget)
            args << budgetAct;
        args << ses;
        return call(k(), "AttoUpd", args);
    }
    // The acts of every row of the variation, one distinct value per line.
    QString stored(const QString& number)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE ESER = ? AND %3 = ?").arg(acts(), table(), L(k().number)),
                                 {year, number});
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out.join(L("\n"));
    }
};

// The acts go on every row of the variation under the variation lock, which stays; an act that does
// not exist is refused and an empty one clears.
TEST_P(VariationActs, ActsGoOnEveryRowUnderTheVariationLock)
{
    chapter(9101, "S", 901, 100000);
    chapter(9102, "S", 902, 100000);
    const Inserted a = insert(k(), QString(), true, 9101, "10,00", "");
    ASSERT_EQ(insert(k(), a.number, false, 9102, "", "10,00").call.result, 1);
    const QString first = value(L("SELECT MIN(IDATTO) FROM CFATTI"));
    const QString second = value(L("SELECT MAX(IDATTO) FROM CFATTI"));
    ASSERT_NE(first, second);
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO-PC")));
    const QString y = QString::number(year);

    EXPECT_EQ(update(a.number, session, first, first).result, 0) << "without the variation lock";
    ASSERT_EQ(call(k(), "CicloRlkDph", {y, a.number, other}).result, 1);
    const CallResult held = update(a.number, session, first, first);
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(L("ALTRO-PC"))) << held.errDiag.toStdString();
    ASSERT_EQ(call(k(), "CicloRls", {y, a.number, other}).result, 1);
    ASSERT_EQ(call(k(), "CicloRlkDph", {y, a.number, session}).result, 1);

    struct Case {
        const char* what;
        QString act, budgetAct;
        int result;
        QString stored;
    };
    const Case cases[] = {
        {"both acts", first, second, 1, k().budget ? first + L("/") + second : first},
        {"a missing act", L("99999"), second, 0, k().budget ? first + L("/") + second : first},
        {"a missing act of the budget", first, L("99999"), k().budget ? 0 : 1, k().budget ? first + L("/") + second : first},
        {"again, under the lock kept", second, first, 1, k().budget ? second + L("/") + first : second},
        {"empty clears", QString(), QString(), 1, k().budget ? L("0/0") : L("0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult r = update(a.number, session, c.act, c.budgetAct);
        EXPECT_EQ(r.result, c.result) << r.errDiag.toStdString();
        if (c.result == 0) {
            EXPECT_TRUE(r.errDiag.contains(L("99999"))) << r.errDiag.toStdString();
        }
        EXPECT_EQ(stored(a.number), c.stored);
    }
    // the lock stays with the session: the other is still refused, the posting goes through
    EXPECT_EQ(call(k(), "CicloRlkDph", {y, a.number, other}).result, 0);
    QStringList contab{y, a.number, L("12"), L("01/04/") + y};
    if (k().budget)
        contab << L("Giunta") << L("12") << L("01/04/") + y;
    contab << session << L("?");
    const CallResult posted = call(k(), "Contab", contab);
    EXPECT_EQ(posted.result, 1) << posted.errDiag.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, VariationActs, ::testing::Values(&Peg, &Bil),
                         [](const auto& info) { return std::string(info.param->budget ? "Bilancio" : "Peg"); });

// The multi-year variations of a year are the open variations of the later years of its multi-year
// budget, of the plan and of the budget alike; a row another session holds stops the cancellation.
TEST_F(VariationsDb, MultiYearCancellationTakesTheOpenVariationsOfTheLaterYears)
{
    for (int offset = 0; offset <= 5; ++offset) {
        chapter(9100 + offset, "S", 901, 100000, 0, "10", year + offset);
        chapter(9200 + offset, "E", 801, 100000, 0, "20", year + offset);
    }
    // per year of the multi-year budget: an open variation of each kind, the budget's with its revenue
    // row and a surplus row, the plan's with a cost-centre row
    for (int offset = 0; offset <= 4; ++offset) {
        const Inserted p = insert(Peg, QString(), true, 9100 + offset, "10,00", "", "", "", year + offset);
        ASSERT_EQ(p.call.result, 1) << p.call.errDiag.toStdString();
        ASSERT_EQ(call(Peg, "CdCIns", {p.id, L("0001"), QString(), L("10,00"), QString(), session, L("S"), L("?")}).result, 1);
        const Inserted b = insert(Bil, QString(), true, 9100 + offset, "10,00", "", "", "", year + offset);
        ASSERT_EQ(insert(Bil, b.number, false, 9200 + offset, "10,00", "", "", "", year + offset).call.result, 1);
        exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, 4, 100)"), {b.id});
    }
    // a posted variation of the next year stays
    const Inserted posted = insert(Peg, QString(), true, 9101, "5,00", "", "", "", year + 1);
    exec(L("UPDATE CFVARPEG SET NUMDELIBERA = '3', DTADELIBERA = ? WHERE IDVARPEG = ?"), {QString::number(year + 1) + L("-02-01"), posted.id});

    auto years = [&](const char* table) {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(QStringLiteral("SELECT ESER - ?, COUNT(*) FROM %1 WHERE ESER >= ? GROUP BY ESER ORDER BY ESER").arg(L(table)), {year, year});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + L(":") + q.value(1).toString();
        return out.join(L(" "));
    };
    auto cancel = [&](const QString& ses) { return ExecuteCall(body->connection(), body->bodyUser(), L("PKGestVarBil"), L("fnCFVarBilPegPlurDel"), {QString::number(year), ses}); };

    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO-PC")));
    const QString y2 = QString::number(year + 2);
    const QString numberY2 = value(L("SELECT MIN(NUMVARBIL) FROM CFVARBIL WHERE ESER = ?"), {year + 2});
    ASSERT_EQ(call(Bil, "CicloRlkDph", {y2, numberY2, other}).result, 1);
    const CallResult refused = cancel(session);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(L("ALTRO-PC"))) << refused.errDiag.toStdString();
    EXPECT_TRUE(refused.errDiag.contains(numberY2 + L("/") + y2)) << refused.errDiag.toStdString();
    EXPECT_EQ(years("CFVARPEG"), L("0:1 1:2 2:1 3:1 4:1"));
    ASSERT_EQ(call(Bil, "CicloRls", {y2, numberY2, other}).result, 1);

    struct Case {
        const char* statute; // INDSTATSPECIALE
        const char* peg;
        const char* bil;
    };
    const Case cases[] = {
        {"0", "0:1 1:1 3:1 4:1", "0:2 3:2 4:2"}, // three years: the next two go
        {"1", "0:1 1:1", "0:2"},                  // five years under special statute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statute);
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'INDSTATSPECIALE'"));
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('INDSTATSPECIALE', ?, 0, 1)"), {L(c.statute)});
        const CallResult done = cancel(session);
        ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
        EXPECT_EQ(years("CFVARPEG"), L(c.peg));
        EXPECT_EQ(years("CFVARBIL"), L(c.bil));
    }
    // the detail and surplus rows went with their variations
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARPEGCDC")), L("1"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARBILAV")), L("1"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARPEG WHERE IDVARPEG = ?"), {posted.id}), L("1"));
}

// The copy of the plan into the next year, asked to delete that year's variations, deletes its open
// ones of both kinds with their rows, as the cancellation of the multi-year variations does, and
// leaves the chapters with the copy's amounts alone; a posted one stops the copy until its posting
// is undone, so that no undo can take its amounts off the copy again.
TEST_F(VariationsDb, TheCopyIntoTheNextYearDeletesItsOpenVariationsAndStopsAtAPostedOne)
{
    const int next = year + 1;
    const QString n = QString::number(next);
    chapter(9101, "S", 901, 100000, 0, "10", year);
    chapter(9102, "S", 902, 200000, 0, "10", year);
    chapter(9111, "S", 901, 50000, 0, "10", next);
    chapter(9112, "S", 902, 50000, 0, "10", next);
    chapter(9121, "S", 901, 50000, 0, "10", next + 1);
    // open: one of each kind in the next year, the plan's with a cost-centre row; one a year later
    const Inserted peg = insert(Peg, QString(), true, 9111, "10,00", "", "", "", next);
    ASSERT_EQ(peg.call.result, 1) << peg.call.errDiag.toStdString();
    ASSERT_EQ(call(Peg, "CdCIns", {peg.id, L("0001"), QString(), L("10,00"), QString(), session, L("S"), L("?")}).result, 1);
    ASSERT_EQ(insert(Bil, QString(), true, 9112, "", "5,00", "", "", next).call.result, 1);
    ASSERT_EQ(insert(Peg, QString(), true, 9121, "7,00", "", "", "", next + 1).call.result, 1);
    // posted: the budget moves 100,00 from the second chapter to the first
    const Inserted bil = insert(Bil, QString(), true, 9111, "100,00", "", "", "", next);
    ASSERT_EQ(insert(Bil, bil.number, false, 9112, "", "100,00", "", "", next).call.result, 1);
    ASSERT_EQ(call(Bil, "CicloRlkDph", {n, bil.number, session}).result, 1);
    const CallResult posting = call(Bil, "Contab", {n, bil.number, L("12"), L("01/04/") + n, L("Giunta"), L("12"), L("01/04/") + n, session, L("?")});
    ASSERT_EQ(posting.result, 1) << posting.errDiag.toStdString();

    auto copy = [&] {
        QStringList args{QString::number(year), L("N"), L("N"), L("S")};
        for (int i = 0; i < 10; ++i)
            args << QString();
        args << session;
        return ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L("fnDuplicaPEG"), args);
    };
    const QString chapters = L("SELECT IDCAPITOLO, STANZINI, VARAUM, VARDIM FROM CFCAPITOLIPEG WHERE ESER = ? ORDER BY IDCAPITOLO");
    auto rows = [&](const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        QStringList out;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
            out << r.join(L("|"));
        }
        return out;
    };
    // the test's own years: the demo body keeps variations of its own in the current year
    const QString variations = L("SELECT 'P', ESER - ?, COUNT(*) FROM CFVARPEG WHERE ESER > %1 GROUP BY ESER UNION ALL "
                                 "SELECT 'B', ESER - ?, COUNT(*) FROM CFVARBIL WHERE ESER > %1 GROUP BY ESER ORDER BY 1, 2").arg(year);

    const CallResult refused = copy();
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(L("di bilancio ") + bil.number + L("/") + n + L(" è esecutiva"))) << refused.errDiag.toStdString();
    EXPECT_EQ(rows(chapters, {next}), (QStringList{L("9111|50000|10000|0"), L("9112|50000|0|10000")})) << "nothing changed";
    EXPECT_EQ(rows(variations, {year, year}), (QStringList{L("B|1|3"), L("P|1|1"), L("P|2|1")}));

    // undone, the posting is an open variation like the others; another session holding one stops the copy
    ASSERT_EQ(call(Bil, "ContabAnn", {n, bil.number, session, L("?")}).result, 1);
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO-PC")));
    ASSERT_EQ(call(Peg, "CicloRlkDph", {n, peg.number, other}).result, 1);
    const CallResult held = copy();
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(L("ALTRO-PC"))) << held.errDiag.toStdString();
    ASSERT_EQ(call(Peg, "CicloRls", {n, peg.number, other}).result, 1);

    const CallResult done = copy();
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    EXPECT_EQ(rows(chapters, {next}), (QStringList{L("9111|100000|0|0"), L("9112|200000|0|0")})) << "the copy's amounts, chapter by chapter";
    EXPECT_EQ(rows(variations, {year, year}), QStringList{L("P|2|1")}) << "only the year after keeps its variation";
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARPEGCDC WHERE IDVARPEG = ?"), {peg.id}), L("0"));
}

// The variation from the re-assessment: the residues carried into the year raise the appropriation of
// their new chapters, balanced by the multi-year fund; the other changes of the residues move the
// cash of the year's chapters.
class Reassessment : public VariationsDb {
protected:
    void SetUp() override
    {
        VariationsDb::SetUp();
        const int last = year - 1;
        chapter(9001, "S", 901, 0, 0, "10", last);
        chapter(9002, "E", 801, 0, 0, "20", last);
        chapter(9003, "S", 902, 0, 0, "10", last);
        chapter(9100, "S", 901, 100000, 100000, "11"); // the same chapter under another unit
        chapter(9101, "S", 901, 100000, 100000);
        // the same number, article and unit under another economic item, listed first: not the residue's chapter
        chapter(9099, "S", 901, 0, 0);
        exec(L("UPDATE CFCAPITOLIPEG SET CODVOCE = '9' WHERE IDCAPITOLO = 9099"));
        chapter(9102, "E", 801, 100000, 100000, "20");
        chapter(9103, "S", 902, 100000, 100000);
        chapter(9104, "E", 800, 0, 0, "20");
        exec(L("UPDATE CFCAPITOLIPEG SET FLFONDOPLUR = 'S' WHERE IDCAPITOLO = 9104"));

        const QString y = QString::number(year), l = QString::number(last);
        const auto commitment = [&](int id, int eser, int chapterId, const char* annulled = nullptr) {
            exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, ?, ?, ?, 100000, ?)"),
                 {id, eser, id, chapterId, annulled ? QVariant(L(annulled)) : QVariant()});
        };
        const auto assessment = [&](int id, int eser, int chapterId) {
            exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, 100000)"), {id, eser, id, chapterId});
        };
        // a detail variation: type 1 increases, type 2 decreases
        const auto detail = [&](int commitmentId, int n, int type, qint64 amount, const QString& date) {
            exec(L("INSERT INTO CFSTORNIIMP (IDIMP, NUMDETTIMP, NUMSTORNOIMP, ESER, DTAMOV, IDTIPOVAR, IMPVAR) VALUES (?, 1, ?, ?, ?, ?, ?)"),
                 {commitmentId, n, year, date, type, amount});
        };
        commitment(1, last, 9001);
        detail(1, 1, 2, 10000, y + L("-02-10")); // a residue eliminated
        detail(1, 2, 1, 3000, y + L("-02-20"));  // raised in part
        detail(1, 3, 2, 5000, y + L("-05-01"));  // after the period
        commitment(2, last, 9003);
        commitment(3, year, 9103); // its re-imputation into the year
        exec(L("INSERT INTO CFSTORNIIMPTESTATA (IDSTORNOIMPTEST, IDIMP, DTASTORNO, IDTIPOVAR, IMPSTORNO, ESERDEST, IDIMPNEW) "
               "VALUES (1, 2, ?, 2, 20000, ?, 3)"),
             {y + L("-02-15"), year});
        commitment(4, last, 9003);
        exec(L("INSERT INTO CFSTORNIIMPTESTATA (IDSTORNOIMPTEST, IDIMP, DTASTORNO, IDTIPOVAR, IMPSTORNO, ESERDEST) VALUES (2, 4, ?, 2, 8000, ?)"),
             {y + L("-02-15"), year + 1}); // carried past the year: not paid in it
        commitment(5, last, 9001, "2020-01-01");
        detail(5, 1, 2, 7000, y + L("-02-10")); // an annulled commitment
        commitment(6, year, 9101);
        detail(6, 1, 2, 9000, y + L("-02-10")); // a commitment of the year is no residue
        assessment(1, last, 9002);
        exec(L("INSERT INTO CFVARACC (IDACC, NUMDETTACC, NUMVARACC, ESER, DTAMOV, IMPDIMRES, FLRESIDUO) VALUES (1, 1, 1, ?, ?, 4000, 'S')"),
             {year, y + L("-03-01")});
        assessment(2, last, 9002);
        assessment(3, year, 9102);
        exec(L("INSERT INTO CFVARACCTESTATA (IDVARACCTEST, IDACC, DTAVAR, IDTIPOVAR, IMPVAR, ESERDEST, IDACCNEW) VALUES (1, 2, ?, 2, 6000, ?, 3)"),
             {y + L("-03-01"), year});
    }

    CallResult build(const QString& from, const QString& to)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L("pkGestVarBil"), L("fnCFVarBilDaRiacc"),
                           {QString::number(year), from, to, session, L("?"), L("?")});
    }
    QString date(const char* dm) const { return L(dm) + L("/") + QString::number(year); }
    // chapter:VARAUM/VARDIM/VARAUMCAS/VARDIMCAS of the rows of the budget variation
    QString rows(const QString& number)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(L("SELECT IDCAPITOLO, VARAUM, VARDIM, VARAUMCAS, VARDIMCAS FROM CFVARBIL WHERE ESER = ? AND NUMVARBIL = ? ORDER BY IDCAPITOLO"),
                                 {year, number});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1:%2/%3/%4/%5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                                      q.value(4).toString());
        return out.join(L(" "));
    }
};

TEST_F(Reassessment, ResiduesOfThePeriodMakeABalancedVariation)
{
    const CallResult r = build(date("01/01"), date("31/03"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString number = r.values.value(4);
    EXPECT_EQ(number, L("1"));
    EXPECT_EQ(rows(number), L("9101:0/0/0/7000 9102:6000/0/0/4000 9103:20000/0/0/8000 9104:14000/0/0/0"));
    EXPECT_EQ(value(L("SELECT MIN(DTAVARBIL) || MAX(DTAVARBIL) || MIN(FLPROVV) || COUNT(DISTINCT DTADELIBERA) FROM CFVARBIL WHERE ESER = ? "
                      "AND NUMVARBIL = ?"),
                    {year, number}),
              QString::number(year) + L("-03-31") + QString::number(year) + L("-03-31N0"));
    const CallResult balance = call(Bil, "Quadr", {QString::number(year), number, L("S"), session, L("?")});
    EXPECT_EQ(balance.result, 1) << balance.errDiag.toStdString();

    // without a chapter of the fund the variation is left for the office to balance
    exec(L("UPDATE CFCAPITOLIPEG SET FLFONDOPLUR = 'N' WHERE IDCAPITOLO = 9104"));
    const CallResult unbalanced = build(date("01/01"), date("31/03"));
    ASSERT_EQ(unbalanced.result, 1) << unbalanced.errDiag.toStdString();
    EXPECT_EQ(unbalanced.values.value(4), L("2"));
    EXPECT_EQ(rows(L("2")), L("9101:0/0/0/7000 9102:6000/0/0/4000 9103:20000/0/0/8000"));
    EXPECT_EQ(call(Bil, "Quadr", {QString::number(year), L("2"), L("S"), session, L("?")}).result, 0);
}

TEST_F(Reassessment, PeriodsAndDates)
{
    struct Case {
        const char* what;
        QString from, to;
        int result;
        const char* number; // the variation made, or what the refusal says
        const char* rows;
    };
    const Case cases[] = {
        {"one day, the bounds included", date("10/02"), date("10/02"), 1, "1", "9101:0/0/0/10000"},
        {"nothing re-assessed", date("01/06"), date("30/06"), 1, "0", ""},
        {"no start", QString(), date("31/03"), 0, "entrambe le date", ""},
        {"no end", date("01/01"), QString(), 0, "entrambe le date", ""},
        {"the start after the end", date("31/03"), date("01/01"), 0, "non può seguire", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult r = build(c.from, c.to);
        EXPECT_EQ(r.result, c.result) << r.errDiag.toStdString();
        if (c.result == 1) {
            EXPECT_EQ(r.values.value(4), L(c.number));
            EXPECT_EQ(rows(L(c.number)), L(c.rows));
        } else {
            EXPECT_TRUE(r.errDiag.contains(L(c.number))) << r.errDiag.toStdString();
        }
    }
    EXPECT_EQ(value(L("SELECT COUNT(DISTINCT NUMVARBIL) FROM CFVARBIL WHERE ESER = ?"), {year}), L("1"));
}

// The destined amount of a chapter and what its movements hold with their variations, annulled ones
// left out.
TEST_F(VariationsDb, ChapterAmountsDestinedAndCommitted)
{
    chapter(9101, "S", 901, 100000);
    chapter(9102, "S", 902, 100000);
    chapter(9201, "E", 801, 100000, 0, "20");
    exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IMPDEST, TMSLOCK) VALUES (1, 9201, 9101, 30000, 'T'), (2, 9201, 9102, 20000, 'T')"));
    exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (1, ?, 1, 9101, 100000)"), {year});
    exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI, DTAANN) VALUES (2, ?, 2, 9101, 50000, ?)"),
         {year, QString::number(year) + L("-02-01")});
    exec(L("INSERT INTO CFSTORNIIMP (IDIMP, NUMDETTIMP, NUMSTORNOIMP, ESER, DTAMOV, IDTIPOVAR, IMPVAR) VALUES (1, 1, 1, ?, ?, 2, 10000)"),
         {year, QString::number(year) + L("-03-01")});
    exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IDCAPITOLO, IMPINI) VALUES (1, ?, 1, 9201, 70000)"), {year});
    exec(L("INSERT INTO CFVARACC (IDACC, NUMDETTACC, NUMVARACC, ESER, DTAMOV, IMPAUMCOMP) VALUES (1, 1, 1, ?, ?, 5000)"),
         {year, QString::number(year) + L("-03-01")});
    struct Case {
        const char* chapter;
        int result;
        const char* destined;
        const char* used;
    };
    const Case cases[] = {
        {"9101", 1, "300,00", "900,00"},
        {"9102", 1, "200,00", "0,00"},
        {"9201", 1, "500,00", "750,00"},
        {"9999", 0, "", ""},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), L("PkViewForm"), L("fnCalcImportiCap"), {L(c.chapter), L("?"), L("?")});
        EXPECT_EQ(r.result, c.result) << r.errDiag.toStdString();
        if (c.result == 1) {
            EXPECT_EQ(r.values.value(1), L(c.destined));
            EXPECT_EQ(r.values.value(2), L(c.used));
        }
    }
}

// The wizard's chapters keep every column of the frame's, adjusted by the posted variations of both
// kinds that are not reversed.
TEST_F(VariationsDb, WizardChaptersAreAdjustedByThePostedVariations)
{
    SqlRunner sql(body->connection());
    QStringList frame = sql.columnsOf(L("VWFRMCFCAPITOLIPEG")), wizard = sql.columnsOf(L("VWFRMCFCAPITOLIPEGVAR"));
    frame.sort();
    wizard.sort();
    EXPECT_EQ(wizard, frame);

    chapter(9101, "S", 901, 100000, 50000);
    chapter(9102, "S", 902, 100000, 50000);
    struct Variation {
        const Kind* kind;
        const char *aum, *dim, *aumCas;
        const char* state; // posted, open, reversed
    };
    const Variation variations[] = {
        {&Peg, "200,00", "", "", "posted"},   {&Bil, "", "50,00", "20,00", "posted"}, {&Peg, "999,00", "", "", "open"},
        {&Bil, "77,00", "", "7,00", "reversed"},
    };
    for (const Variation& v : variations) {
        const Inserted r = insert(*v.kind, QString(), true, 9101, v.aum, v.dim, v.aumCas, "");
        ASSERT_EQ(r.call.result, 1) << r.call.errDiag.toStdString();
        if (L(v.state) != L("open"))
            post(*v.kind, r.number);
        if (L(v.state) == L("reversed"))
            exec(L("UPDATE CFVARBIL SET DTASTORNO = ? WHERE IDVARBIL = ?"), {QString::number(year) + L("-05-01"), r.id});
    }
    const QString where = L(" FROM VWFRMCFCAPITOLIPEGVAR WHERE IDCAPITOLO = ?");
    EXPECT_EQ(cents(L("SELECT ASSESTATO") + where, {9101}), 115000);
    EXPECT_EQ(cents(L("SELECT ASSESTATOCASSA") + where, {9101}), 52000);
    EXPECT_EQ(cents(L("SELECT ASSESTATO") + where, {9102}), 100000);
    EXPECT_EQ(cents(L("SELECT ATTUALE") + where, {9101}), 100000) << "what the chapter itself holds";
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM VWFRMCFCAPITOLIPEGVAR WHERE ESER = ?"), {year}), L("2"));
}

// The programmes and projects of a chapter are those of its programme split.
TEST_F(VariationsDb, ProjectsOfAChapterComeFromItsSplit)
{
    chapter(9101, "S", 901, 100000);
    chapter(9102, "S", 902, 100000);
    exec(L("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM, NOMPGM__1, TMSLOCK) VALUES (9901, ?, 1, 'Scuole', 'Schulen', 'T')"), {year});
    exec(L("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT, TMSLOCK) VALUES (9911, 9901, 1, 'Tetto', 'T')"));
    exec(L("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT, DESCRI, TMSLOCK) VALUES (9912, 9901, 2, 'Palestra', 'Rifacimento della palestra', 'T')"));
    for (const auto& [chapterId, project] : {std::pair{9101, 9911}, std::pair{9101, 9912}, std::pair{9102, 9912}})
        exec(L("INSERT INTO CFPEGPERPROGR (IDCAPITOLO, IDPROGETTO, IDPROGRAMMA, STANZINI, TMSLOCK) VALUES (?, ?, 9901, 50000, 'T')"), {chapterId, project});
    QSqlQuery q = SqlRunner(body->connection())
                      .query(L("SELECT IDPROGRAMMA, ESER, NUMPGM, NOMPGM, IDPROGETTO, NUMPGT, DESCRI FROM VWFRMCFPROGETTICAP "
                               "WHERE IDCAPITOLO = ? ORDER BY NUMPGT"),
                             {9101});
    QStringList got;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 7; ++i)
            row << q.value(i).toString();
        got << row.join(L("|"));
    }
    const QString sep(LangSeparator);
    const QString y = QString::number(year);
    EXPECT_EQ(got, (QStringList{L("9901|") + y + L("|1|Scuole") + sep + L("Schulen") + sep + sep + L("|9911|1|Tetto") + sep + sep + sep,
                                L("9901|") + y + L("|1|Scuole") + sep + L("Schulen") + sep + sep + L("|9912|2|Rifacimento della palestra") + sep + sep + sep}));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM VWFRMCFPROGETTICAP WHERE IDCAPITOLO = 9102")), L("1"));
}

// The surplus grid: the five types with what the budget and the variations not reversed apply and
// what the year's figure leaves, which is what a budget row may still apply.
TEST_F(VariationsDb, SurplusGridShowsAppliedAndAvailable)
{
    chapter(9101, "S", 901, 100000);
    chapter(9102, "S", 902, 100000);
    exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 1, 100000, 20000), (?, 4, 50000, 0)"), {year, year});
    const Inserted open = insert(Bil, QString(), true, 9101, "300,00", "");
    const Inserted reversed = insert(Bil, QString(), true, 9102, "100,00", "");
    exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, 1, 30000), (?, 1, 10000)"), {open.id, reversed.id});
    exec(L("UPDATE CFVARBIL SET NUMDELIBERA = '1', DTADELIBERA = ?, DTASTORNO = ? WHERE IDVARBIL = ?"),
         {QString::number(year) + L("-02-01"), QString::number(year) + L("-03-01"), reversed.id});

    // the grid's query of the surplus dialog
    QSqlQuery q = SqlRunner(body->connection())
                      .query(L("SELECT t.CODTIPOAVDISAV, t.DESTIPOAVDISAV, t.DESTIPOAVDISAV__1, CAST(COALESCE(q.APPLI, 0) AS BIGINT), "
                               "CAST(COALESCE(q.DISP, 0) AS BIGINT) FROM CFTIPIAVDISAV t CROSS JOIN VWSELSEPARAT s "
                               "LEFT JOIN VWFRMCFDATIQUADRI q ON q.CODTIPOAVDISAV = t.CODTIPOAVDISAV AND q.ESER = ? "
                               "WHERE t.CODTIPOAVDISAV <= 5 ORDER BY t.CODTIPOAVDISAV"),
                             {year});
    QStringList got;
    while (q.next())
        got << QStringLiteral("%1 %2/%3 %4 %5").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                                  q.value(4).toString());
    EXPECT_EQ(got, (QStringList{L("1 Vincolato/Zweckgebunden 50000 50000"), L("2 Finanziamento investimenti/Investitionsfinanzierung 0 0"),
                                L("3 Fondo ammortamento/Abschreibungsfonds 0 0"), L("4 Non vincolato/Nicht zweckgebunden 0 50000"),
                                L("5 Disavanzo/Fehlbetrag 0 0")}));

    // a row may take what DISP shows, with what it applies itself
    ASSERT_EQ(call(Bil, "RLkDph", {open.id, session, open.stamp, L("?")}).result, 1);
    EXPECT_EQ(call(Bil, "AvInsOrUpd", {open.id, L("1"), L("800,01"), session, L("S")}).result, 0);
    EXPECT_EQ(call(Bil, "AvInsOrUpd", {open.id, L("1"), L("800,00"), session, L("S")}).result, 1);
    EXPECT_EQ(cents(L("SELECT DISP FROM VWFRMCFDATIQUADRI WHERE ESER = ? AND CODTIPOAVDISAV = 1"), {year}), 0);
}

// The demo body lets a clerk vary its year at once: the year's budget is approved, the plan may be
// varied, a chapter carries cost-centre and programme shares and the year has surplus to apply.
TEST_F(VariationsDb, TheDemoYearCanBeVariedAtOnce)
{
    const int demo = QDate::currentDate().year();
    const QString y = QString::number(demo);
    EXPECT_EQ(value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'")), y);
    EXPECT_EQ(value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ATTIVADLGS118'")), L("N"));
    const QString chapterOf = L("SELECT MIN(c.IDCAPITOLO) FROM CFCAPITOLIPEG c JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR "
                                "WHERE c.ESER = ? AND c.CAP = ? AND a.NUMCDR = ?");
    // a plan variation stays within its unit: the offices' and the telephones' chapters share theirs
    const QString offices = value(chapterOf, {demo, 1040, 1}), phones = value(chapterOf, {demo, 1045, 1});
    const QString project = value(L("SELECT MIN(IDPROGETTO) FROM VWFRMCFPROGETTICAP WHERE IDCAPITOLO = ?"), {offices.toLongLong()});
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPEGPERCDC WHERE IDCAPITOLO = ?"), {offices.toLongLong()}), L("2"));

    // a plan variation moves 100,00 from the offices to the telephones, centre by centre and project by project
    const Inserted from = insert(Peg, QString(), true, offices.toInt(), "", "100,00", "", "", demo);
    ASSERT_EQ(from.call.result, 1) << from.call.errDiag.toStdString();
    const Inserted to = insert(Peg, from.number, false, phones.toInt(), "100,00", "", "", "", demo);
    ASSERT_EQ(to.call.result, 1) << to.call.errDiag.toStdString();
    for (const auto& [row, chapterId, centre, aum, dim] :
         {std::tuple{from.id, offices, "0001", "", "100,00"}, std::tuple{to.id, phones, "0002", "100,00", ""}}) {
        ASSERT_EQ(call(Peg, "CdCIns", {row, L(centre), chapterId, L(aum), L(dim), session, L("S"), L("?")}).result, 1);
        ASSERT_EQ(call(Peg, "PrgIns", {row, project, chapterId, L(aum), L(dim), session, L("S"), L("?")}).result, 1);
    }
    ASSERT_EQ(call(Peg, "CicloRlkDph", {y, from.number, session}).result, 1);
    const CallResult posted = call(Peg, "Contab", {y, from.number, L("7"), L("01/04/") + y, session, L("?")});
    EXPECT_EQ(posted.result, 1) << posted.errDiag.toStdString();
    EXPECT_EQ(cents(L("SELECT IMPVARDIM FROM CFPEGPERCDC WHERE IDCAPITOLO = ? AND CODCDC = '0001'"), {offices.toLongLong()}), 10000);
    EXPECT_EQ(cents(L("SELECT VARAUM FROM CFPEGPERPROGR WHERE IDCAPITOLO = ? AND IDPROGETTO = ?"), {phones.toLongLong(), project.toLongLong()}), 10000);

    // a budget variation finances an increase with the free surplus of the year
    const Inserted raised = insert(Bil, QString(), true, phones.toInt(), "50,00", "", "", "", demo);
    ASSERT_EQ(call(Bil, "RLkDph", {raised.id, session, raised.stamp, L("?")}).result, 1);
    const CallResult applied = call(Bil, "AvInsOrUpd", {raised.id, L("4"), L("50,00"), session, L("S")});
    ASSERT_EQ(applied.result, 1) << applied.errDiag.toStdString();
    const CallResult balanced = call(Bil, "Quadr", {y, raised.number, L("S"), session, L("?")});
    EXPECT_EQ(balanced.result, 1) << balanced.errDiag.toStdString();
}

} // namespace
