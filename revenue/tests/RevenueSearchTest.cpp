// The search of the revenue form run on the body: a small year of assessments and collection orders
// beside the demo rows, each case's condition applied to the list the form searches.

#include "movements/tests/MovementHost.h"
#include "revenue/RevenueSearch.h"
#include "testing/CaseName.h"

#include <algorithm>

using namespace corvan;
using namespace corvan::revenue;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

constexpr int kYear = 2030;

// Acts 12 (type A) and 7 (type B). Assessments of 2030: 1 with act 12 on its head and 7 on its
// detail, subject "Canone dovuto dall'ente", 1.234,56; 2 with act 7 on its head and 12 on its
// detail; 3 without details. Orders: 1 cancelled and printed, 2 listed (n° 5) and printed on
// 02/04/2030, 3 listed (n° 6), not printed, of 1.234,56, act 12 on its head.
class RevenueSearchBase : public movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        typeA = value(S("SELECT MIN(IDTIPOATTO) FROM CFTIPIATTO WHERE IDTIPOATTO > 0")).toLongLong();
        typeB = value(S("SELECT MIN(IDTIPOATTO) FROM CFTIPIATTO WHERE IDTIPOATTO > ?"), {typeA}).toLongLong();
        insert(S("CFATTI"), {{S("IDATTO"), 8812}, {S("NUMATTO"), 12}, {S("DTAATTO"), S("2030-01-15")}, {S("IDTIPOATTO"), typeA},
                             {S("OGGETTO"), S("Delibera")}});
        insert(S("CFATTI"), {{S("IDATTO"), 8807}, {S("NUMATTO"), 7}, {S("DTAATTO"), S("2030-02-20")}, {S("IDTIPOATTO"), typeB},
                             {S("OGGETTO"), S("Determina")}});
        debtor1 = subject.toLongLong();
        debtor2 = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE IDCREDDEB > ?"), {debtor1}).toLongLong();
        assessment(1, "2030-01-20", 8812, 8807, U("Canone dovuto dall'ente"), 123456, debtor1);
        assessment(2, "2030-03-01", 8807, 8812, U("Rette della mensa"), 50000, debtor2);
        assessment(3, "2030-03-05", 8807, 0, U("Prenotazione"), 70000, 0);
        order(1, 1, 8807, 8812, U("Incasso"), 10000, debtor1, {{S("DTAANN"), S("2030-04-03")}, {S("DTASTAMPA"), S("2030-04-01")}});
        order(2, 2, 8807, 8807, U("Incasso dall'ente"), 20000, debtor2,
              {{S("NUMDISTINTA"), 5}, {S("DTADISTINTA"), S("2030-04-05")}, {S("DTASTAMPA"), S("2030-04-02")}});
        order(3, 1, 8812, 8812, U("Incasso"), 123456, debtor1, {{S("NUMDISTINTA"), 6}, {S("DTADISTINTA"), S("2030-04-06")}});
    }
    void assessment(int n, const char* date, qint64 headAct, qint64 detailAct, const QString& object, qint64 amount, qint64 debtor)
    {
        const qint64 id = 880000 + n;
        insert(S("CFACCERTAMENTI"), {{S("IDACC"), id}, {S("ESER"), kYear}, {S("NUMACC"), n}, {S("DTAACC"), S(date)}, {S("IDATTO"), headAct},
                                     {S("IDCAPITOLO"), chapterE.toLongLong()}, {S("OGGETTO"), object}, {S("IMPINI"), amount}});
        if (debtor)
            insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), id}, {S("NUMDETTACC"), 1}, {S("IDATTO"), detailAct}, {S("IDCREDDEB"), debtor},
                                             {S("OGGETTO"), S("Dettaglio")}, {S("IMPINI"), amount}});
    }
    void order(int n, int acc, qint64 headAct, qint64 detailAct, const QString& object, qint64 amount, qint64 debtor, QVariantHash head)
    {
        const qint64 id = 880000 + n;
        head.insert(S("IDREV"), id);
        head.insert(S("ESER"), kYear);
        head.insert(S("NUMREV"), n);
        head.insert(S("DTAREV"), S("2030-03-20"));
        head.insert(S("IDACC"), 880000 + acc);
        head.insert(S("IDCAPITOLO"), chapterE.toLongLong());
        head.insert(S("IDATTO"), headAct);
        head.insert(S("OGGETTO"), object);
        head.insert(S("IMPINI"), amount);
        insert(S("CFREVERSALI"), head);
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), id}, {S("NUMDETTREV"), 1}, {S("IDACC"), 880000 + acc}, {S("NUMDETTACC"), 1},
                                      {S("IDATTO"), detailAct}, {S("IDCREDDEB"), debtor}, {S("OGGETTO"), S("Dettaglio")}, {S("IMPINI"), amount}});
    }
    // The numbers of the movements the condition finds in the list the form searches.
    QList<int> found(const RevenueSearchInput& in)
    {
        const bool orders = in.mode == RevenueSearchInput::CollectionOrders;
        TCVOraQuery list(&session, orders ? S("SELECT DISTINCT NUMREV AS N, ESER FROM VWFRMCFREVPERDETT")
                                          : S("SELECT NUMACC AS N, ESER FROM VWFRMCFACC"));
        list.open();
        ApplyBoundCondition(&list, BuildRevenueSearchFilter(in));
        if (!list.active())
            list.open();
        QList<int> numbers;
        for (list.first(); !list.eof(); list.next())
            if (list.fieldByName(S("ESER"))->asString() == QString::number(kYear))
                numbers << list.fieldByName(S("N"))->asString().toInt();
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    static RevenueSearchInput input(int mode)
    {
        RevenueSearchInput in;
        in.mode = mode;
        in.year = QString::number(kYear);
        in.headView = mode == RevenueSearchInput::CollectionOrders ? S("VWFRMCFREVPERDETT") : S("VWFRMCFACC");
        return in;
    }

    qint64 typeA = 0, typeB = 0, debtor1 = 0, debtor2 = 0;
};

// What a case types that only the fixture knows.
struct Ids {
    qint64 typeA, debtor2;
};

struct SearchCase {
    const char* name;
    int mode;
    void (*fill)(RevenueSearchInput& in, const Ids& fixture);
    QList<int> expected;
};

constexpr int A = RevenueSearchInput::Assessments;
constexpr int R = RevenueSearchInput::CollectionOrders;

class RevenueSearchCases : public RevenueSearchBase, public ::testing::WithParamInterface<SearchCase> {};

const SearchCase kCases[] = {
    {"nothing typed: the year's", A, [](RevenueSearchInput&, const Ids&) {}, {1, 2, 3}},
    {"act 12 on head or detail", A, [](RevenueSearchInput& in, const Ids&) { in.actNumber = U("12  "); }, {1, 2}},
    {"act 12 of an order, head or detail", R, [](RevenueSearchInput& in, const Ids&) { in.actNumber = U("12"); }, {1, 3}},
    {"act date on head or detail", A, [](RevenueSearchInput& in, const Ids&) { in.actDate = U("15/01/2030"); }, {1, 2}},
    {"act type on head or detail", A,
     [](RevenueSearchInput& in, const Ids& f) { in.actTypeId = QString::number(f.typeA); },
     {1, 2}},
    {"subject with a quote", A, [](RevenueSearchInput& in, const Ids&) { in.subject = U(" DALL'ENTE "); }, {1}},
    {"order subject with a quote", R, [](RevenueSearchInput& in, const Ids&) { in.subject = U("l'ente"); }, {2}},
    {"date typed in full", A, [](RevenueSearchInput& in, const Ids&) { in.date = U("01/03/2030"); }, {2}},
    {"incomplete date ignored", A, [](RevenueSearchInput& in, const Ids&) { in.date = U("01/03/20"); }, {1, 2, 3}},
    {"empty date mask ignored", A, [](RevenueSearchInput& in, const Ids&) { in.date = U("  /  /    "); }, {1, 2, 3}},
    {"amount 1.234,56", A, [](RevenueSearchInput& in, const Ids&) { in.amount = *Amount::parse(U("1.234,56")); }, {1}},
    {"order amount 1.234,56", R, [](RevenueSearchInput& in, const Ids&) { in.amount = *Amount::parse(U("1.234,56")); }, {3}},
    {"number", A, [](RevenueSearchInput& in, const Ids&) { in.number = U(" 2"); }, {2}},
    {"debtor of a detail", A,
     [](RevenueSearchInput& in, const Ids& f) { in.debtorId = QString::number(f.debtor2); },
     {2}},
    {"debtor of an order detail", R,
     [](RevenueSearchInput& in, const Ids& f) { in.debtorId = QString::number(f.debtor2); },
     {2}},
    {"Prenotati: no details", A, [](RevenueSearchInput& in, const Ids&) { in.reservedOnly = true; }, {3}},
    {"Annullate", R, [](RevenueSearchInput& in, const Ids&) { in.cancelledOnly = true; }, {1}},
    {"Con distinta No", R, [](RevenueSearchInput& in, const Ids&) { in.listChoice = RevenueSearchInput::ListNone; }, {1}},
    {"Con distinta Si any number", R, [](RevenueSearchInput& in, const Ids&) { in.listChoice = RevenueSearchInput::ListGiven; },
     {2, 3}},
    {"Con distinta Si number 5", R,
     [](RevenueSearchInput& in, const Ids&) {
         in.listChoice = RevenueSearchInput::ListGiven;
         in.listNumber = U("5");
     },
     {2}},
    {"Stampate No", R, [](RevenueSearchInput& in, const Ids&) { in.printChoice = RevenueSearchInput::PrintNone; }, {3}},
    {"Stampate in data", R,
     [](RevenueSearchInput& in, const Ids&) {
         in.printChoice = RevenueSearchInput::PrintGiven;
         in.printDate = U("02/04/2030");
     },
     {2}},
    {"several fields together", R,
     [](RevenueSearchInput& in, const Ids&) {
         in.actNumber = U("12");
         in.listChoice = RevenueSearchInput::ListGiven;
     },
     {3}},
};

TEST_P(RevenueSearchCases, FindsTheMovementsTyped)
{
    const SearchCase& c = GetParam();
    RevenueSearchInput in = input(c.mode);
    c.fill(in, Ids{typeA, debtor2});
    EXPECT_EQ(found(in), c.expected);
    // nothing typed reaches the text: every value is bound
    const BoundCondition cond = BuildRevenueSearchFilter(in);
    for (const QString& typed : {in.subject.trimmed(), in.date.trimmed(), in.actDate.trimmed(), in.printDate.trimmed()})
        if (!typed.isEmpty())
            EXPECT_FALSE(cond.text.contains(typed)) << cond.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, RevenueSearchCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return corvan::testing::CaseName(info.index, info.param.name); });

class RevenueSearch : public RevenueSearchBase {};

// With residuals the assessments of every year count: the year gives no condition (the residual
// view holds its own years); without, the year does.
TEST_F(RevenueSearch, ResidualsDropTheYear)
{
    RevenueSearchInput in = input(A);
    in.residuals = true;
    EXPECT_FALSE(BuildRevenueSearchFilter(in).binds.contains(S("FLTESER")));
    in.residuals = false;
    EXPECT_EQ(BuildRevenueSearchFilter(in).binds.value(S("FLTESER")).toLongLong(), kYear);
    // an order's year counts whatever the assessments' residual button says
    in = input(R);
    in.residuals = true;
    EXPECT_EQ(BuildRevenueSearchFilter(in).binds.value(S("FLTESER")).toLongLong(), kYear);
}

// The debtor test looks at the details of each head of the list, not at every detail.
TEST_F(RevenueSearch, DebtorSubqueryIsCorrelatedWithTheList)
{
    RevenueSearchInput in = input(A);
    in.debtorId = QString::number(debtor1);
    const QString text = BuildRevenueSearchFilter(in).text;
    EXPECT_TRUE(text.contains(S("zd.IDACC = VWFRMCFACC.IDACC"))) << text.toStdString();
    // a name that is no identifier is never pasted
    in.headView = S("VWFRMCFACC; DROP TABLE CFATTI");
    EXPECT_FALSE(BuildRevenueSearchFilter(in).text.contains(S("DROP")));
    EXPECT_EQ(found(in), (QList<int>{1}));
}

// The chapter tree: chapter and article, only chapters with assessments unless all are asked for
// or residuals shown, and the manager; run on the chapters of the year.
TEST_F(RevenueSearch, ChapterTreeFilterRunsOnTheChapters)
{
    const QString cap = value(S("SELECT CAP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapterE.toLongLong()});
    const QString art = value(S("SELECT ART FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapterE.toLongLong()});
    const auto count = [&](const BoundCondition& c) {
        TCVOraQuery q(&session, S("SELECT * FROM VWFRMCFACCCAP"));
        ApplyBoundCondition(&q, c);
        q.open();
        int n = 0;
        for (q.first(); !q.eof(); q.next())
            ++n;
        return n;
    };
    const BoundCondition exact = RevenueChapterTreeFilter(A, cap, art, QString(), true, false);
    EXPECT_EQ(exact.text, S("CAP = :FLTCAP and ART = :FLTART"));
    EXPECT_GE(count(exact), 1);
    EXPECT_EQ(RevenueChapterTreeFilter(A, QString(), QString(), QString(), false, false).text, S("FLCONACC = 'S'"));
    EXPECT_EQ(RevenueChapterTreeFilter(A, QString(), art, QString(), false, true).text, QString()); // an article alone says nothing
    EXPECT_EQ(RevenueChapterTreeFilter(R, cap, QString(), S("R1"), false, false).text, S("CAP = :FLTCAP and CODRESP = :FLTRESP"));
    EXPECT_EQ(count(RevenueChapterTreeFilter(A, QString(), QString(), S("ZZZZ"), true, false)), 0);
    // only chapters with assessments: the one of the fixture is among them
    const BoundCondition with = RevenueChapterTreeFilter(A, cap, art, QString(), false, false);
    EXPECT_GE(count(with), 1);

    EXPECT_EQ(RevenueChapterNodeFilter(chapterE).binds.value(S("TREECAP")).toLongLong(), chapterE.toLongLong());
    EXPECT_TRUE(RevenueChapterNodeFilter(QString()).isEmpty());
    EXPECT_TRUE(RevenueManagerNodeFilter(S("  ")).isEmpty());
    EXPECT_EQ(RevenueManagerNodeFilter(S("R1 ")).binds.value(S("TREERESP")).toString(), S("R1"));
}

// Residual management on 2015 reads at 31/12/2014 and says so; the residual lists are read from the
// view the server named, never from a name that is no identifier.
TEST_F(RevenueSearch, ResidualTexts)
{
    EXPECT_EQ(RevenueResidualDate(S("2015")), S("31/12/2014"));
    EXPECT_EQ(RevenueResidualDate(S("")), QString());
    EXPECT_EQ(RevenueResidualTitle(S("2015")), S("residui al 31/12/2014"));
    EXPECT_EQ(RevenueAssessedColumnTitle(true), S("Acc. Residuo"));
    EXPECT_EQ(RevenueAssessedColumnTitle(false), S("Accertato"));
    EXPECT_EQ(RevenueSelectAllFrom(S("x; y")), QString());
    EXPECT_EQ(RevenueResidualHeadSql(S("")), QString());
    // the head text runs on the view the server builds
    const db::CallResult r = call(S("pkViewForm"), S("fnVwFRMImpAccRes"), {S("E"), RevenueResidualDate(S("2031")), body->sessionText(), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = r.values.value(3);
    TCVOraQuery q(&session, RevenueResidualHeadSql(view));
    q.setFilterSql(S("NUMACC = 2"));
    EXPECT_NO_THROW(q.open());
    // 2 of 2030 is still partly to collect at the end of 2030
    bool seen = false;
    for (q.first(); !q.eof(); q.next())
        seen = seen || (q.fieldByName(S("ESER"))->asString() == S("2030") && q.fieldByName(S("IMPRES"))->asAmount().cents() > 0);
    EXPECT_TRUE(seen);
}

} // namespace
