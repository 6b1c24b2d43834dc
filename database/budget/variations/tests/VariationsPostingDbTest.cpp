// The variation lock, the deletion of a whole variation and its posting, undo and reversal, and a
// posting racing a commitment for the same chapter.

#include "database/budget/structure/Figures.h"
#include "database/budget/variations/tests/VariationsDbFixture.h"
#include "testing/RacingCalls.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class VariationPosting : public VariationsDb, public ::testing::WithParamInterface<const Kind*> {
protected:
    const Kind& k() const { return *GetParam(); }
    QString table() const { return L(k().budget ? "CFVARBIL" : "CFVARPEG"); }
    QString y() const { return QString::number(year); }

    CallResult cycle(const char* what, const QString& number, const QString& ses) { return call(k(), what, {y(), number, ses}); }
    // "…Contab" with act number, date and (budget) body.
    CallResult contab(const QString& number, const char* act, const char* date, const char* organ = "Giunta")
    {
        QStringList args{y(), number, L(act), L(date)};
        if (k().budget)
            args << L(organ) << L(act) << L(date);
        args << session << L("?");
        return call(k(), "Contab", args);
    }
    CallResult storno(const QString& number, const QString& date)
    {
        QStringList args{y(), number, value(QStringLiteral("SELECT NUMDELIBERA FROM %1 WHERE ESER = ? AND %2 = ?").arg(table(), L(k().number)), {year, number})};
        const QString act = value(QStringLiteral("SELECT DTADELIBERA FROM %1 WHERE ESER = ? AND %2 = ?").arg(table(), L(k().number)), {year, number});
        args << (act == L("<null>") ? QString() : QDate::fromString(act, Qt::ISODate).toString(L("dd/MM/yyyy")));
        if (k().budget)
            args << L("Giunta") << QString() << QString();
        args << date << session;
        return call(k(), "Storno", args);
    }

    // Two expenditure chapters and a variation moving 200,00 (cash 20,00) from the second to the
    // first, on cost centre 0001 of the first and on project 9911 of both (the second has a share).
    QString balancedVariation()
    {
        chapter(9101, "S", 901, 100000, 50000);
        chapter(9102, "S", 902, 100000, 50000);
        const Inserted a = insert(k(), QString(), true, 9101, "200,00", "", "20,00", "");
        EXPECT_EQ(a.call.result, 1) << a.call.errDiag.toStdString();
        const Inserted b = insert(k(), a.number, false, 9102, "", "200,00", "", "20,00");
        EXPECT_EQ(b.call.result, 1) << b.call.errDiag.toStdString();
        EXPECT_EQ(call(k(), "CdCIns", {a.id, L("0001"), L("9101"), L("200,00"), QString(), session, L("S"), L("?")}).result, 1);
        exec(L("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM, TMSLOCK) VALUES (9901, ?, 1, 'Scuole', 'T')"), {year});
        exec(L("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT, TMSLOCK) VALUES (9911, 9901, 1, 'Tetto', 'T')"));
        exec(L("INSERT INTO CFPEGPERPROGR (IDCAPITOLO, IDPROGETTO, IDPROGRAMMA, STANZINI, VARAUM, VARDIM, TMSLOCK) VALUES (9102, 9911, 9901, 100000, 0, 500, 'T')"));
        EXPECT_EQ(call(k(), "PrgIns", {a.id, L("9911"), L("9101"), L("200,00"), QString(), session, L("S"), L("?")}).result, 1);
        EXPECT_EQ(call(k(), "PrgIns", {b.id, L("9911"), L("9102"), QString(), L("200,00"), session, L("S"), L("?")}).result, 1);
        return a.number;
    }

    // The chapters' and the centre's figures the posting moves, and the act on the rows.
    struct Figures {
        qint64 aum1, dim2, aumCas1, dimCas2, centreAum, projectAum1, projectDim2;
        QString act;
        bool operator==(const Figures&) const = default;
    };
    Figures figures(const QString& number)
    {
        auto col = [&](const char* c, int id) { return cents(QStringLiteral("SELECT COALESCE(%1, 0) FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?").arg(L(c)), {id}); };
        return {col("VARAUM", 9101), col("VARDIM", 9102), col("VARAUMCAS", 9101), col("VARDIMCAS", 9102),
                cents(L("SELECT COALESCE(SUM(IMPVARAUM), 0) FROM CFPEGPERCDC WHERE IDCAPITOLO = 9101 AND CODCDC = '0001'")),
                cents(L("SELECT COALESCE(SUM(VARAUM), 0) FROM CFPEGPERPROGR WHERE IDCAPITOLO = 9101 AND IDPROGETTO = 9911")),
                cents(L("SELECT COALESCE(SUM(VARDIM), 0) FROM CFPEGPERPROGR WHERE IDCAPITOLO = 9102 AND IDPROGETTO = 9911")),
                value(QStringLiteral("SELECT MIN(COALESCE(NUMDELIBERA, '')) || '/' || MIN(COALESCE(DTADELIBERA, '')) || '/' || "
                                     "MAX(COALESCE(NUMDELIBERA, '')) || '/' || MAX(COALESCE(DTASTORNO, '')) FROM %1 WHERE ESER = ? AND %2 = ?")
                          .arg(table(), L(k().number)),
                      {year, number})};
    }
    Figures posted(const char* act = "12") const
    {
        const QString d = QString::number(year) + L("-04-01");
        return {20000, 20000, k().budget ? 2000 : 0, k().budget ? 2000 : 0, 20000, 20000, 20500, L(act) + L("/") + d + L("/") + L(act) + L("/")};
    }
    QString date(const char* dm) const { return L(dm) + L("/") + y(); }
};

// The whole variation is locked for one session; another is refused naming the holder until it is
// released, and then may delete the variation with its detail rows.
TEST_P(VariationPosting, VariationLockCoversEveryRow)
{
    const QString number = balancedVariation();
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO-PC")));
    ASSERT_EQ(cycle("CicloRlkDph", number, session).result, 1);
    const QString id2 = value(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE ESER = ? AND %3 = ?").arg(L(k().id), table(), L(k().number)), {year, number});
    for (const CallResult& refused : {cycle("CicloRlkDph", number, other), cycle("CicloDelCasc", number, other),
                                      call(k(), "RLkDph", {id2, other, value(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(table(), L(k().id)), {id2}), L("?")})}) {
        EXPECT_EQ(refused.result, 0);
        EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
    }
    EXPECT_EQ(cycle("CicloRlkDph", L("99"), session).result, 0) << "a missing variation";
    ASSERT_EQ(cycle("CicloRls", number, session).result, 1);
    EXPECT_EQ(cycle("CicloDelCasc", number, other).result, 0) << "not locked by the caller";
    ASSERT_EQ(cycle("CicloRlkDph", number, other).result, 1);
    const CallResult gone = cycle("CicloDelCasc", number, other);
    ASSERT_EQ(gone.result, 1) << gone.errDiag.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ESER = ?").arg(table()), {year}), L("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1CDC").arg(table())), L("0"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {table()}), L("0"));
}

TEST_P(VariationPosting, AnExecutiveVariationIsNotDeleted)
{
    const QString number = balancedVariation();
    post(k(), number);
    ASSERT_EQ(cycle("CicloRlkDph", number, session).result, 1);
    const CallResult refused = cycle("CicloDelCasc", number, session);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(L("esecutiva"))) << refused.errDiag.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ESER = ?").arg(table()), {year}), L("2"));
}

// Posting moves the amounts onto the chapters and the centre's share and records the act; posting
// again only changes the act; undo puts everything back and lets the lock go.
TEST_P(VariationPosting, PostThenUndoRestoresTheChapters)
{
    const QString number = balancedVariation();
    const Figures before = figures(number);
    EXPECT_EQ(contab(number, "12", "01/04").result, 0) << "without the variation lock";
    ASSERT_EQ(cycle("CicloRlkDph", number, session).result, 1);
    const CallResult done = contab(number, "12", date("01/04").toUtf8().constData());
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    EXPECT_EQ(figures(number), posted());
    // the rows cannot be changed any more
    EXPECT_EQ(insert(k(), number, false, 9101, "1,00", "").call.result, 0);

    const CallResult again = contab(number, "13", date("01/04").toUtf8().constData());
    ASSERT_EQ(again.result, 1) << again.errDiag.toStdString();
    EXPECT_EQ(figures(number), posted("13")) << "posted again: only the act changes";

    const CallResult undone = call(k(), "ContabAnn", {y(), number, session, L("?")});
    ASSERT_EQ(undone.result, 1) << undone.errDiag.toStdString();
    EXPECT_EQ(figures(number), before);
    EXPECT_EQ(call(k(), "ContabAnn", {y(), number, session, L("?")}).result, 0) << "the lock went with the undo";
    ASSERT_EQ(cycle("CicloRlkDph", number, session).result, 1);
    EXPECT_EQ(call(k(), "ContabAnn", {y(), number, session, L("?")}).result, 0) << "not executive";
}

// A reversal needs a date not before the act; it puts the amounts back and keeps the act, and a
// reversed variation is neither posted nor undone again.
TEST_P(VariationPosting, ReversalPutsTheAmountsBackAtItsDate)
{
    const QString number = balancedVariation();
    const Figures before = figures(number);
    ASSERT_EQ(cycle("CicloRlkDph", number, session).result, 1);
    ASSERT_EQ(contab(number, "12", date("01/04").toUtf8().constData()).result, 1);
    for (const QString& bad : {QString(), date("31/03")}) {
        const CallResult refused = storno(number, bad);
        EXPECT_EQ(refused.result, 0) << bad.toStdString();
        EXPECT_EQ(figures(number), posted());
    }
    EXPECT_TRUE(storno(number, QString()).errDiag.contains(L("La data di storno non è avvalorata")));
    const CallResult done = storno(number, date("10/05"));
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    Figures reversed = before;
    reversed.act = L("12/") + y() + L("-04-01/12/") + y() + L("-05-10");
    EXPECT_EQ(figures(number), reversed);
    ASSERT_EQ(cycle("CicloRlkDph", number, session).result, 1);
    EXPECT_EQ(contab(number, "12", date("01/04").toUtf8().constData()).result, 0);
    EXPECT_EQ(call(k(), "ContabAnn", {y(), number, session, L("?")}).result, 0);
    EXPECT_EQ(storno(number, date("11/05")).result, 0);
    EXPECT_EQ(figures(number), reversed);
}

// Refused postings change nothing: an unbalanced variation, incomplete act data.
TEST_P(VariationPosting, RefusedPostingChangesNothing)
{
    const QString number = balancedVariation();
    const QString id = value(QStringLiteral("SELECT MIN(%1) FROM %2 WHERE ESER = ? AND %3 = ?").arg(L(k().id), table(), L(k().number)), {year, number});
    exec(QStringLiteral("UPDATE %1 SET VARAUM = 25000 WHERE %2 = ?").arg(table(), L(k().id)), {id});
    const Figures before = figures(number);
    ASSERT_EQ(cycle("CicloRlkDph", number, session).result, 1);
    const CallResult unbalanced = contab(number, "12", date("01/04").toUtf8().constData());
    EXPECT_EQ(unbalanced.result, 0);
    EXPECT_TRUE(unbalanced.errDiag.contains(L("non quadra"))) << unbalanced.errDiag.toStdString();
    EXPECT_EQ(figures(number), before);
    exec(QStringLiteral("UPDATE %1 SET VARAUM = 20000 WHERE %2 = ?").arg(table(), L(k().id)), {id});
    EXPECT_EQ(contab(number, "", date("01/04").toUtf8().constData()).result, 0) << "no act number";
    EXPECT_EQ(contab(number, "12", "").result, 0) << "no act date";
    if (k().budget) {
        EXPECT_EQ(contab(number, "12", date("01/04").toUtf8().constData(), "").result, 0) << "no deliberating body";
    }
    EXPECT_EQ(figures(number), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VariationPosting, ::testing::Values(&Peg, &Bil),
                         [](const auto& info) { return std::string(info.param->budget ? "Bilancio" : "Peg"); });

// A decrease may take from a chapter only what its commitments (expenditure) or assessments
// (revenue) leave of its appropriation with the posted variations; the undo of an increase too.
struct AvailabilityCase {
    const char* name;
    const char* app;
    qint64 stanzini, varaum, vardim, used;
    const char* decrease;
    bool posts;
};

TEST_F(VariationsDb, DecreaseWithinAvailability)
{
    const AvailabilityCase cases[] = {
        {"nothing used, all of it", "S", 100000, 0, 0, 0, "1000,00", true},
        {"commitments leave exactly the decrease", "S", 100000, 0, 0, 80000, "200,00", true},
        {"commitments leave a cent less", "S", 100000, 0, 0, 80001, "200,00", false},
        {"an earlier decrease counts", "S", 100000, 0, 10000, 80000, "200,00", false},
        {"an earlier increase counts", "S", 100000, 10000, 0, 90000, "200,00", true},
        {"assessments on revenue", "E", 100000, 0, 0, 90000, "200,00", false},
        {"assessments leave enough", "E", 100000, 0, 0, 80000, "200,00", true},
    };
    int n = 0;
    for (const AvailabilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int from = 9500 + 2 * n, to = from + 1;
        ++n;
        chapter(from, c.app, from, c.stanzini);
        chapter(to, c.app, to, 100000);
        exec(L("UPDATE CFCAPITOLIPEG SET VARAUM = ?, VARDIM = ? WHERE IDCAPITOLO = ?"), {c.varaum, c.vardim, from});
        if (L(c.app) == L("S"))
            exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?)"), {from, year, from, from, c.used});
        else
            exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?)"), {from, year, from, c.used});
        const Inserted a = insert(Peg, QString(), true, from, "", c.decrease);
        ASSERT_EQ(a.call.result, 1) << a.call.errDiag.toStdString();
        ASSERT_EQ(insert(Peg, a.number, false, to, c.decrease, "").call.result, 1);
        ASSERT_EQ(call(Peg, "CicloRlkDph", {QString::number(year), a.number, session}).result, 1);
        const CallResult r =
            call(Peg, "Contab", {QString::number(year), a.number, L("7"), L("01/04/") + QString::number(year), session, L("?")});
        EXPECT_EQ(r.result == 1, c.posts) << r.errDiag.toStdString();
        EXPECT_EQ(cents(L("SELECT VARDIM FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {from}),
                  c.vardim + (c.posts ? QString(L(c.decrease)).remove(L(",")).toLongLong() : 0));
        if (!c.posts) {
            EXPECT_TRUE(r.errDiag.contains(L("supera la disponibilità"))) << r.errDiag.toStdString();
        }
    }
}

// The plan's and the budget's variations move the same chapter columns, so each kind's rows see the
// other's postings: the wizard's "Assestato" (the chapter frame's and the row's) is what the chapter
// stands at, and a row's "Nuovo Assestato" is what its posting leaves there.
TEST_F(VariationsDb, AssestatoCountsThePostedVariationsOfBothKinds)
{
    const QString y = QString::number(year);
    chapter(9101, "S", 901, 72000000);
    chapter(9102, "S", 902, 10000000);
    chapter(9103, "E", 903, 10000000);
    const auto figure = [&](const QString& sql) { return cents(L("SELECT %1 FROM CFCAPITOLIPEG c WHERE c.IDCAPITOLO = 9101").arg(sql)); };
    const auto row = [&](const Kind& k, const char* column, const QString& id) {
        return cents(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(L(column), L(k.view), L(k.id)), {id});
    };
    const auto frame = [&] { return cents(L("SELECT ASSESTATO FROM VWFRMCFCAPITOLIPEGVAR WHERE IDCAPITOLO = 9101")); };
    const auto lockAndPost = [&](const Kind& k, const QString& number) {
        ASSERT_EQ(call(k, "CicloRlkDph", {y, number, session}).result, 1);
        QStringList args{y, number, L("7"), L("01/04/") + y};
        if (k.budget)
            args << L("Giunta") << L("7") << L("01/04/") + y;
        args << session << L("?");
        const CallResult r = call(k, "Contab", args);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    };

    // the plan moves 5.000,00 from 9102 to 9101, posted: 725.000,00
    const Inserted plan = insert(Peg, QString(), true, 9101, "5000,00", "");
    ASSERT_EQ(plan.call.result, 1) << plan.call.errDiag.toStdString();
    ASSERT_EQ(insert(Peg, plan.number, false, 9102, "", "5000,00").call.result, 1);
    lockAndPost(Peg, plan.number);
    EXPECT_EQ(figure(figures::Appropriation(L("c"))), 72500000);
    EXPECT_EQ(figure(figures::VariedAppropriation(L("c"))), 72500000) << "the postings and the chapter's columns agree";

    // the budget adds 1.000,00 to 9101 against the revenue of 9103
    const Inserted budget = insert(Bil, QString(), true, 9101, "1000,00", "");
    ASSERT_EQ(budget.call.result, 1) << budget.call.errDiag.toStdString();
    ASSERT_EQ(insert(Bil, budget.number, false, 9103, "1000,00", "").call.result, 1);
    EXPECT_EQ(frame(), 72500000);
    EXPECT_EQ(row(Bil, "STANZIATO", budget.id), 72500000);
    EXPECT_EQ(row(Bil, "ASSESTATO", budget.id), 72600000);
    lockAndPost(Bil, budget.number);
    EXPECT_EQ(figure(figures::Appropriation(L("c"))), 72600000) << "what the row's Nuovo Assestato said";
    EXPECT_EQ(frame(), 72600000);
    // each posted row stands on what the chapter holds besides it
    EXPECT_EQ(row(Bil, "STANZIATO", budget.id), 72500000);
    EXPECT_EQ(row(Peg, "STANZIATO", plan.id), 72100000);
    EXPECT_EQ(row(Peg, "ASSESTATO", plan.id), 72600000);
}

// A cost centre's and a project's share of a chapter are moved by the postings of both kinds, as the
// chapter is: a row of either kind stands on what both kinds' postings left on the share, besides the
// row itself.
TEST_F(VariationsDb, SharesCountThePostedVariationsOfBothKinds)
{
    const QString y = QString::number(year);
    // the programme and its project, as the register's form makes them
    const auto made = [&](const char* fn, const QStringList& args) {
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), L("PkContCap"), L(fn), args);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(5);
    };
    const QString programme = made("fnCFProgrammiIns", {y, L("1"), L("Scuole"), QString(), session, L("?")});
    const QString project = made("fnCFProgettiIns", {programme, L("1"), L("Tetto"), QString(), session, L("?")});
    const auto share = [&](const Kind& k, const char* detail, const char* column, const QString& id) {
        return cents(QStringLiteral("SELECT %1 FROM %2%3 WHERE %4 = ?").arg(L(column), L(k.view), L(detail), L(k.id)), {id});
    };
    // a row on the chapter with its centre's and its project's part of the same change
    const auto row = [&](const Kind& k, const QString& number, int chapterId, const char* aum, const char* dim) {
        const Inserted r = insert(k, number, number.isEmpty(), chapterId, aum, dim);
        EXPECT_EQ(r.call.result, 1) << r.call.errDiag.toStdString();
        const QString c = QString::number(chapterId);
        const CallResult cdc = call(k, "CdCIns", {r.id, L("0001"), c, L(aum), L(dim), session, L("S"), L("?")});
        EXPECT_EQ(cdc.result, 1) << cdc.errDiag.toStdString();
        const CallResult prg = call(k, "PrgIns", {r.id, project, c, L(aum), L(dim), session, L("S"), L("?")});
        EXPECT_EQ(prg.result, 1) << prg.errDiag.toStdString();
        return r;
    };
    for (const Kind* first : {&Peg, &Bil}) {
        const Kind& other = first == &Peg ? Bil : Peg;
        SCOPED_TRACE(first->budget ? "the budget's posted first" : "the plan's posted first");
        const int raised = first->budget ? 9301 : 9201, cut = raised + 1;
        chapter(raised, "S", raised, 100000);
        chapter(cut, "S", cut, 100000);
        exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, TMSLOCK) VALUES (?, '0001', 40000, 'T'), (?, '0001', 40000, 'T')"), {raised, cut});
        exec(L("INSERT INTO CFPEGPERPROGR (IDCAPITOLO, IDPROGETTO, IDPROGRAMMA, STANZINI, VARAUM, VARDIM, TMSLOCK) "
               "VALUES (?, ?, ?, 30000, 0, 0, 'T'), (?, ?, ?, 30000, 0, 0, 'T')"),
             {raised, project, programme, cut, project, programme});

        // the first kind moves 200,00 from one chapter to the other, centre and project alike, and posts it
        const Inserted a = row(*first, QString(), raised, "200,00", "");
        row(*first, a.number, cut, "", "200,00");
        ASSERT_EQ(call(*first, "CicloRlkDph", {y, a.number, session}).result, 1);
        QStringList act{y, a.number, L("7"), L("01/04/") + y};
        if (first->budget)
            act << L("Giunta") << L("7") << L("01/04/") + y;
        act << session << L("?");
        const CallResult posted = call(*first, "Contab", act);
        ASSERT_EQ(posted.result, 1) << posted.errDiag.toStdString();

        // a row of the other kind on the same chapter, centre and project
        const Inserted b = row(other, QString(), raised, "50,00", "");
        EXPECT_EQ(share(other, "CDC", "STANZIATOCDC", b.id), 60000);
        EXPECT_EQ(share(other, "CDC", "ASSESTATO", b.id), 65000);
        EXPECT_EQ(share(other, "PRG", "STANZIATOPROG", b.id), 50000);
        EXPECT_EQ(share(other, "PRG", "ASSESTATOPROG", b.id), 55000);
        // the posted row stands on the share besides itself; the other row is not posted
        EXPECT_EQ(share(*first, "CDC", "STANZIATOCDC", a.id), 40000);
        EXPECT_EQ(share(*first, "CDC", "ASSESTATO", a.id), 60000);
        EXPECT_EQ(share(*first, "PRG", "ASSESTATOPROG", a.id), 50000);
    }
}

// Undoing a posted increase is a decrease of the chapter: refused once commitments use it.
TEST_F(VariationsDb, UndoOfAnIncreaseNeedsItToBeFree)
{
    chapter(9101, "S", 901, 100000);
    chapter(9102, "S", 902, 100000);
    const Inserted a = insert(Peg, QString(), true, 9101, "500,00", "");
    ASSERT_EQ(insert(Peg, a.number, false, 9102, "", "500,00").call.result, 1);
    const QString y = QString::number(year);
    ASSERT_EQ(call(Peg, "CicloRlkDph", {y, a.number, session}).result, 1);
    ASSERT_EQ(call(Peg, "Contab", {y, a.number, L("7"), L("01/04/") + y, session, L("?")}).result, 1);
    exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (9101, ?, 1, 9101, 120000)"), {year});
    const CallResult r = call(Peg, "ContabAnn", {y, a.number, session, L("?")});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(L("supera la disponibilità"))) << r.errDiag.toStdString();
    EXPECT_EQ(cents(L("SELECT VARAUM FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9101")), 50000);
}

// A cut posted while another session commits the same chapter: each alone fits what the chapter has,
// both together would not. The posting holds the chapter before it weighs the cut, so one of the two
// waits for the other and is refused; the chapter never ends up committed beyond its appropriation.
TEST_F(VariationsDb, ACutPostedWhileTheChapterIsCommittedNeverOverCommitsIt)
{
    constexpr int kYear = 2026; // a year the demo body may commit in
    const QString y = QString::number(kYear);
    const QString act = value(L("SELECT MIN(IDATTO) FROM CFATTI"));
    const QString centre = value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
    const QString committing = QString::number(body->openSession()), posting = QString::number(body->openSession());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int cut = 9801 + 2 * round, raised = cut + 1;
        chapter(cut, "S", cut, 100000, 0, "10", kYear);
        chapter(raised, "S", raised, 100000, 0, "10", kYear);
        const Inserted a = insert(Peg, QString(), true, cut, "", "600,00", "", "", kYear);
        ASSERT_EQ(a.call.result, 1) << a.call.errDiag.toStdString();
        ASSERT_EQ(insert(Peg, a.number, false, raised, "600,00", "", "", "", kYear).call.result, 1);
        ASSERT_EQ(call(Peg, "CicloRlkDph", {y, a.number, posting}).result, 1);
        const QString number = value(L("SELECT COALESCE(MAX(NUMIMP), 0) + 1 FROM CFIMPEGNI WHERE ESER = ?"), {kYear});
        const std::vector<db::CallResult> r = corvan::testing::RaceCalls(
            *body, {{L("pkGestSpeseImp"), L("fnCfImpegniIns"),
                     {y, number, L("15/03/") + y, act, L("Fornitura"), centre, QString::number(cut), QString(), L("600,00"), QString(), committing,
                      L("?"), L("?")}},
                    {L(Peg.package), L(Peg.fn) + L("Contab"), {y, a.number, L("7"), L("01/04/") + y, posting, L("?")}}});
        EXPECT_NE(r[0].result == 1, r[1].result == 1) << r[0].errDiag.toStdString() << " / " << r[1].errDiag.toStdString();
        EXPECT_GE(cents(L("SELECT DISPONIBILE FROM VWFIGURECAPS WHERE IDCAPITOLO = ?"), {cut}), 0);
    }
}

} // namespace

namespace {

// The surplus applied on a budget row: under the row's lock, within what the year's figure of the
// type leaves after the budget's own use and the other unreversed variations.
TEST_F(VariationsDb, AppliedSurplusStaysWithinTheAvailable)
{
    chapter(9101, "S", 901, 100000);
    chapter(9102, "S", 902, 100000);
    chapter(9103, "S", 903, 100000);
    exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 1, 100000, 20000)"), {year});
    const Inserted row = insert(Bil, QString(), true, 9101, "500,00", "");
    const Inserted other = insert(Bil, QString(), true, 9102, "300,00", "");
    const Inserted reversed = insert(Bil, QString(), true, 9103, "100,00", "");
    ASSERT_EQ(reversed.call.result, 1) << reversed.call.errDiag.toStdString();
    exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, 1, 30000)"), {other.id});
    exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, 1, 10000)"), {reversed.id});
    exec(L("UPDATE CFVARBIL SET NUMDELIBERA = '1', DTADELIBERA = ?, DTASTORNO = ? WHERE IDVARBIL = ?"),
         {QString::number(year) + L("-02-01"), QString::number(year) + L("-03-01"), reversed.id});
    auto apply = [&](const char* type, const char* amount) {
        return call(Bil, "AvInsOrUpd", {row.id, L(type), L(amount), session, L("S")}).result;
    };
    EXPECT_EQ(apply("1", "10,00"), 0) << "the row is not locked";
    ASSERT_EQ(call(Bil, "RLkDph", {row.id, session, row.stamp, L("?")}).result, 1);
    struct Case {
        const char* type;
        const char* amount;
        int result;
        qint64 stored; // on the row for the type afterwards, -1 for none
    };
    const Case cases[] = {
        {"1", "500,01", 0, -1}, // 1000 - 200 - 300 leave 500,00
        {"1", "500,00", 1, 50000},
        {"1", "400,00", 1, 40000}, // changed, not added
        {"2", "0,01", 0, -1},      // no figure for the type
        {"2", "", 1, 0},
        {"6", "1,00", 0, -1},
        {"1", "-1,00", 0, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.amount);
        EXPECT_EQ(apply(c.type, c.amount), c.result);
        EXPECT_EQ(value(L("SELECT COALESCE(MAX(APPLI), -1) FROM CFVARBILAV WHERE IDVARBIL = ? AND CODTIPOAVDISAV = ?"), {row.id, L(c.type)}).toLongLong(),
                  c.stored);
    }
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARBILAV WHERE IDVARBIL = ?"), {row.id}), L("2"));
    post(Bil, row.number);
    EXPECT_EQ(apply("1", "1,00"), 0) << "executive";
}

} // namespace
