// The figures the revenue form and the assessment wizard show beside the chapter: an assessment's and
// a collection order's totals, a cost centre's position, the chapter's total assessed, the order's
// destination and harmonised codes; and the tie of an order to the annulled one it replaces.

#include "database/revenue/tests/RevenueChainFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

const QString kAcc = QStringLiteral("pkGestEntrateAcc"), kRev = QStringLiteral("pkGestEntrateRev");

class RevenueTotalsDb : public RevenueChainDb {
protected:
    QStringList outputs(const CallResult& r, int from)
    {
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.mid(from);
    }
    QStringList assessmentTotals(int id)
    {
        return outputs(call(kAcc, S("fnCFAccertamentiTot"), {QString::number(id), S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?")}), 1);
    }
    QStringList orderTotals(int id)
    {
        return outputs(call(kRev, S("fnCFReversaliTot"), {QString::number(id), S("?"), S("?"), S("?"), S("?"), S("?")}), 1);
    }
};

// 401: 600,00 with details of 500,00 and 100,00; orders 501 (200,00 + 50,00) and 502 (100,00) on detail 1.
TEST_F(RevenueTotalsDb, TheAssessmentsTotalsFollowItsDetailsVariationsAndOrders)
{
    // imputed, vouchers, increases, decreases, free, collected, still to collect
    EXPECT_EQ(assessmentTotals(401), (QStringList{S("600,00"), S("0,00"), S("0,00"), S("0,00"), S("0,00"), S("350,00"), S("250,00")}));
    insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("IMPAUMCOMP"), qint64(4000)}, {S("IMPAUMRES"), qint64(1000)}});
    insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 2}, {S("NUMVARACC"), 1}, {S("IMPDIMCOMP"), qint64(2000)}});
    insert(S("CFSTORNIREV"), {{S("IDREV"), 501}, {S("NUMDETTREV"), 1}, {S("NUMSTORNOREV"), 1}, {S("IMPDIMCOMP"), qint64(1500)}});
    SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET DTAANN = '2026-04-01' WHERE IDREV = 502"));
    // the variations change the details; the header's own amount is left: 600 + 50 - 20 - 630 = 0
    EXPECT_EQ(assessmentTotals(401), (QStringList{S("630,00"), S("0,00"), S("50,00"), S("20,00"), S("0,00"), S("235,00"), S("395,00")}));
    // a header not yet spread over details
    SqlRunner(body->connection()).exec(S("UPDATE CFACCERTAMENTI SET IMPINI = 40000 WHERE IDACC = 402"));
    EXPECT_EQ(assessmentTotals(402).at(4), S("100,00"));

    SqlRunner(body->connection()).exec(S("UPDATE CFACCERTAMENTI SET DTAANN = '2026-05-01' WHERE IDACC = 402"));
    EXPECT_EQ(call(kAcc, S("fnCFAccertamentiTot"), {S("402"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?")}).errDiag,
              S("L'accertamento 402 non esiste o è annullato."));
}

TEST_F(RevenueTotalsDb, TheOrdersTotalsFollowItsDetailsReductionsAndTheAssessmentDetailsItDrawsOn)
{
    // what its details collect net of their reductions, reduced, free of the order, the assessment details drawn on, what they still leave
    EXPECT_EQ(orderTotals(501), (QStringList{S("250,00"), S("0,00"), S("0,00"), S("500,00"), S("150,00")}));
    insert(S("CFSTORNIREV"), {{S("IDREV"), 501}, {S("NUMDETTREV"), 2}, {S("NUMSTORNOREV"), 1}, {S("IMPDIMRES"), qint64(1000)}});
    insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("IMPAUMCOMP"), qint64(3000)}});
    // a second detail of the order on detail 2 of the assessment
    insert(S("CFDETTREVERSALI"), {{S("IDREV"), 501}, {S("NUMDETTREV"), 3}, {S("IDACC"), 401}, {S("NUMDETTACC"), 2}, {S("IMPINI"), qint64(4000)}});
    EXPECT_EQ(orderTotals(501), (QStringList{S("280,00"), S("10,00"), S("-30,00"), S("630,00"), S("250,00")}));
    EXPECT_EQ(call(kRev, S("fnCFReversaliTot"), {S("599"), S("?"), S("?"), S("?"), S("?"), S("?")}).errDiag, S("La reversale 599 non esiste."));
}

// Detail 1 of 401 and detail 1 of 402 are on centre Z9; 402's chapter is of centre Z9, 401's of none.
TEST_F(RevenueTotalsDb, ACostCentresPositionCountsItsChaptersAndTheAssessedDetailsOfTheYear)
{
    SqlRunner sql(body->connection());
    sql.exec(S("UPDATE CFCAPITOLIPEG SET CODCDC = 'Z9', VARAUM = 5000, VARDIM = 1000 WHERE IDCAPITOLO = 9202"));
    sql.exec(S("UPDATE CFDETTACCERTAMENTI SET CODCDC = 'Z9' WHERE NUMDETTACC = 1"));
    insert(S("CFVARACC"), {{S("IDACC"), 402}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("IMPDIMCOMP"), qint64(1000)}});
    // an expenditure chapter of the centre and a commitment detail charged to it count on the other side only
    insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9203}, {S("ESER"), 2026}, {S("APP"), S("S")}, {S("CAP"), 42}, {S("ART"), 1},
                                {S("CODCDC"), S("Z9")}, {S("STANZINI"), qint64(7777)}});
    const auto position = [&](const QString& chapter, const QString& cdc) {
        return call(kAcc, S("fnCFAccertamentiTotCdC"), {chapter, cdc, S("?"), S("?"), S("?")});
    };
    const CallResult r = position(S("9201"), S("Z9"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // 10000,00 + 50,00 - 10,00 appropriated; 500,00 + 300,00 - 10,00 assessed
    EXPECT_EQ(r.values.mid(2), (QStringList{S("10040,00"), S("790,00"), S("9250,00")}));
    EXPECT_EQ(position(S("9203"), S("Z9")).errDiag, S("Il capitolo 9203 non esiste o non è di entrata."));
    EXPECT_EQ(position(S("9201"), QString()).result, 0);
    // the annulled assessment counts no more
    sql.exec(S("UPDATE CFACCERTAMENTI SET DTAANN = '2026-05-01' WHERE IDACC = 402"));
    EXPECT_EQ(position(S("9201"), S("Z9")).values.at(3), S("500,00"));
}

TEST_F(RevenueTotalsDb, TheChaptersTotalAssessedCountsTheVariationsOfItsAssessments)
{
    const auto total = [&] {
        QStringList args{S("9201"), kSes, S("S")};
        for (int i = 0; i < 9; ++i)
            args << S("?");
        return outputs(call(kAcc, S("fnCFAccertamentiCap"), args), 3).constLast();
    };
    EXPECT_EQ(total(), S("600,00"));
    insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("IMPAUMCOMP"), qint64(4000)}, {S("IMPDIMRES"), qint64(500)}});
    EXPECT_EQ(total(), S("635,00"));
}

TEST_F(RevenueTotalsDb, TheOrdersDestinationAndHarmonisedCodes)
{
    SqlRunner sql(body->connection());
    insert(S("CFDESTINAZIONI"), {{S("IDDEST"), 71}, {S("DESDEST"), S("Opere pubbliche‡Öffentliche Arbeiten")}});
    sql.exec(S("UPDATE CFREVERSALI SET IDDEST = 71 WHERE IDREV = 501"));
    EXPECT_EQ(outputs(call(kRev, S("fnCFReversaliDesDest"), {S("501"), S("?")}), 1), QStringList{S("Opere pubbliche")});
    EXPECT_EQ(outputs(call(kRev, S("fnCFReversaliDesDest"), {S("502"), S("?")}), 1), QStringList{QString()});
    EXPECT_EQ(call(kRev, S("fnCFReversaliDesDest"), {S("599"), S("?")}).result, 0);

    // the detail's own financial-plan code wins over the chapter's
    sql.exec(S("UPDATE CFCAPITOLIPEG SET CODESTESO = 'E.1.01.01' WHERE IDCAPITOLO = 9201"));
    sql.exec(S("UPDATE CFDETTREVERSALI SET IDDESPFIN = 'E.3.02.01' WHERE IDREV = 501 AND NUMDETTREV = 2"));
    const auto plan = [&](const char* detail) {
        QStringList args{S("9201"), S("501"), S(detail), kSes};
        for (int i = 0; i < 8; ++i)
            args << S("?");
        return outputs(call(kRev, S("fnCFReversaliCap118"), args), 4).at(4);
    };
    EXPECT_EQ(plan("1"), S("E.1.01.01"));
    EXPECT_EQ(plan("2"), S("E.3.02.01"));
}

TEST_F(RevenueTotalsDb, AnOrderReplacesOneAnnulledOrderOfItsYearUnderItsLock)
{
    SqlRunner sql(body->connection());
    for (const auto& [id, year, number, annulled] : {std::tuple{511, 2026, 11, true}, std::tuple{512, 2025, 12, true}, std::tuple{513, 2026, 13, true}})
        insert(S("CFREVERSALI"), {{S("IDREV"), id}, {S("ESER"), year}, {S("NUMREV"), number}, {S("IDACC"), 401},
                                  {S("DTAANN"), annulled ? QVariant(S("2026-02-02")) : QVariant()}});
    sql.exec(S("UPDATE CFREVERSALI SET IDREVSOST = 513 WHERE IDREV = 502"));
    const auto tie = [&](const char* replaced, qint64 session = 0) {
        return call(kRev, S("fnCFReversaliSostUpd"), {S("501"), S(replaced), kSes}, session);
    };
    EXPECT_EQ(tie("511").result, 0) << "no lock";
    ASSERT_EQ(lockRev(501).result, 1);
    EXPECT_EQ(tie("511", rossi).result, 0) << "another session's call";
    const struct {
        const char* replaced;
        const char* refusal;
    } refused[] = {
        {"501", "Una reversale non può sostituire sé stessa."},
        {"599", "La reversale 599 da sostituire non esiste."},
        {"512", "La reversale n. 12/2025 non è dell'esercizio 2026."},
        {"502", "La reversale n. 2/2026 non è annullata: non può essere sostituita."},
        {"513", "La reversale n. 13/2026 è già sostituita dalla reversale n. 2/2026."},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.replaced);
        EXPECT_EQ(tie(k.replaced).errDiag, S(k.refusal));
    }
    ASSERT_EQ(tie("511").result, 1);
    EXPECT_EQ(value(S("SELECT IDREVSOST FROM VWFRMCFREV WHERE IDREV = 501")), S("511"));
    // the lock follows the row's new stamp: the form writes on under it, and removes the tie
    ASSERT_EQ(tie("").result, 1);
    EXPECT_EQ(value(S("SELECT IDREVSOST FROM CFREVERSALI WHERE IDREV = 501")), S("<null>"));
    ASSERT_EQ(releaseRev(501).result, 1);
    EXPECT_EQ(lockRev(501, rossi).result, 1);
}

} // namespace
