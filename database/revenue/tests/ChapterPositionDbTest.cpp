// The budget position of a chapter for the drafts of acts, on both sides: the unit's classification,
// the chapter's amounts and the movements counted from their own table.

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Ids are kept as text, the form the calls take, and chapter() and movement() turn them into
// numbers for the tables.
const QString Revenue = QStringLiteral("9100001");
const QString Expenditure = QStringLiteral("9100002");
const QString NoUnit = QStringLiteral("9100003");

// SetUp builds two chapters with a unit in the register and one without, and puts movements on the
// first two. Amounts go into the tables as whole cents and come out of the calls as text with a
// decimal comma, so 5000000 is read back as 50000,00.
class ChapterPositionDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterCreditorsDatabase();
        RegisterBudgetStructureDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        SqlRunner sql(body->connection());
        // The two sides fill different columns: the revenue unit has CODRIS, the expenditure one
        // CODSER and CODINT. That is why a revenue position has nine outputs and an expenditure
        // one ten.
        sql.exec(QStringLiteral("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODVOCE) VALUES ('E9001', 'E', '3', '05', '0510', '011')"));
        sql.exec(QStringLiteral("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODSER, CODINT, CODVOCE) VALUES ('S9001', 'S', '2', '09', '04', '01', '020')"));
        chapter(Revenue, QStringLiteral("E"), QStringLiteral("E9001"), QVariant(), QVariant(), 5000000, 120000, 0);
        // the chapter's own function and economic item win over the unit's
        chapter(Expenditure, QStringLiteral("S"), QStringLiteral("S9001"), QStringLiteral("07"), QStringLiteral("035"), 100000, 20000, 5050);
        // X0000 has no row in CFANAGRAFICAUEB, which gives the case of a chapter whose unit can't
        // be found.
        chapter(NoUnit, QStringLiteral("S"), QStringLiteral("X0000"), QVariant(), QVariant(), 0, 0, 0);
        // commitments: two counted, one cancelled; an assessment on an expenditure id is not a commitment
        movement(QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), Expenditure, 30000, false);
        // With the one before it this makes 30000 + 15050 = 45050, read back as 450,50. The
        // cancelled 99900 and the 777 of the assessments' table below must leave that total as it
        // is.
        movement(QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), Expenditure, 15050, false);
        movement(QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), Expenditure, 99900, true);
        movement(QStringLiteral("CFACCERTAMENTI"), QStringLiteral("IDACC"), Expenditure, 777, false);
        // The odd cent shows whether the amount comes through unrounded: 4000001 has to read
        // 40000,01.
        movement(QStringLiteral("CFACCERTAMENTI"), QStringLiteral("IDACC"), Revenue, 4000001, false);
    }

    void chapter(const QString& id, const QString& app, const QString& ueb, const QVariant& codFnz, const QVariant& codVoce,
        qint64 stanzini, qint64 varAum, qint64 varDim)
    {
        SqlRunner(body->connection())
            .exec(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODFNZ, CODVOCE, STANZINI, VARAUM, VARDIM) "
                                 "VALUES (?, 2026, ?, 1040, 2, ?, ?, ?, ?, ?, ?)"),
                { id.toLongLong(), app, ueb, codFnz, codVoce, stanzini, varAum, varDim });
    }
    // The table and its key column are names and can't be bound, so they are put into the text,
    // while the values are bound. Ids come from one counter across the tables. A date in DTAANN is
    // what makes a movement cancelled; an unset QVariant leaves it null.
    void movement(const QString& table, const QString& key, const QString& chapterId, qint64 cents, bool cancelled)
    {
        SqlRunner(body->connection())
            .exec(QStringLiteral("INSERT INTO %1 (%2, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, 2026, ?, ?, ?)").arg(table, key),
                { ++lastMovement, chapterId.toLongLong(), cents, cancelled ? QVariant(QStringLiteral("2026-02-01")) : QVariant() });
    }
    // The inputs take positions 0 to 2, so the results start at position 3. The number of
    // placeholders follows the side, and a side other than E is taken as expenditure.
    CallResult position(const QString& side, const QString& id)
    {
        const bool revenue = side == QLatin1String("E");
        QStringList args { id, body->sessionText(), revenue ? QStringLiteral("S") : QStringLiteral("N") };
        for (int i = 0; i < (revenue ? 9 : 10); ++i)
            args << QStringLiteral("?");
        return revenue ? ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCap"), args)
                       : ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("pkGestSpeseImp"), QStringLiteral("fnCFImpegniCap"), args);
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    // Raised before use, so the first id is 9200001. A new fixture object for each test starts the
    // count again, and TheTotalOfEachKindCountsItsMovementsStandingOnTheChapter relies on that to
    // find a commitment.
    qint64 lastMovement = 9200000;
};

} // namespace

TEST_F(ChapterPositionDb, OutputsTheClassificationAndTheAmountsOfEachSide)
{
    struct Case {
        QString side, id;
        QStringList outputs; // from the fourth argument on
    };
    // For expenditure the unit has 09 and 020, but the chapter's own 07 and 035 are expected in
    // their places, while 2, 04 and 01 still come from the unit.
    const Case cases[] = {
        { QStringLiteral("E"), Revenue,
            { QStringLiteral("E9001"), QStringLiteral("3"), QStringLiteral("05"), QStringLiteral("0510"), QStringLiteral("011"),
                QStringLiteral("50000,00"), QStringLiteral("1200,00"), QStringLiteral("0,00"), QStringLiteral("40000,01") } },
        { QStringLiteral("S"), Expenditure,
            { QStringLiteral("S9001"), QStringLiteral("2"), QStringLiteral("07"), QStringLiteral("04"), QStringLiteral("01"),
                QStringLiteral("035"), QStringLiteral("1000,00"), QStringLiteral("200,00"), QStringLiteral("50,50"), QStringLiteral("450,50") } },
        // a unit missing from the register leaves the classification empty, not the call failed
        { QStringLiteral("S"), NoUnit,
            { QStringLiteral("X0000"), QString(), QString(), QString(), QString(), QString(), QStringLiteral("0,00"),
                QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00") } },
    };
    for (const Case& c : cases) {
        const CallResult r = position(c.side, c.id);
        ASSERT_EQ(r.result, 1) << c.id.toStdString() << ": " << r.errDiag.toStdString();
        EXPECT_EQ(r.values.mid(3), c.outputs) << c.id.toStdString();
    }
}

TEST_F(ChapterPositionDb, RefusesAMissingChapterOrOneOfTheOtherSide)
{
    struct Case {
        QString side, id, errDiag;
    };
    // The last two name chapters that exist and answer when asked from their own side, so the
    // refusal is about the side alone.
    const Case cases[] = {
        { QStringLiteral("S"), QString(), QStringLiteral("Capitolo non specificato.") },
        { QStringLiteral("S"), QStringLiteral("9199999"), QStringLiteral("Il capitolo 9199999 non esiste.") },
        { QStringLiteral("S"), Revenue, QStringLiteral("Il capitolo non è di spesa.") },
        { QStringLiteral("E"), Expenditure, QStringLiteral("Il capitolo non è di entrata.") },
    };
    for (const Case& c : cases) {
        const CallResult r = position(c.side, c.id);
        EXPECT_EQ(r.result, 0) << c.id.toStdString();
        EXPECT_EQ(r.errDiag.toStdString(), c.errDiag.toStdString()) << c.id.toStdString();
    }
}

namespace {

// Unlike position(), it leaves the package and the function to the caller and adds as many
// placeholders as the function has outputs. The outputs therefore start in values after the inputs
// given, at 1 with the id alone and at 2 with the session added.
CallResult Call(corvan::testing::BodyFixture& body, const QString& package, const QString& function, QStringList args, int outputs)
{
    for (int i = 0; i < outputs; ++i)
        args << QStringLiteral("?");
    return ExecuteCall(body.connection(), body.bodyUser(), package, function, args);
}

} // namespace

TEST_F(ChapterPositionDb, TheTotalOfEachKindCountsItsMovementsStandingOnTheChapter)
{
    SqlRunner sql(body->connection());
    // liquidations stand on the chapter of their commitment; cancelled ones never count
    const qint64 commitment = lastMovement - 4; // the first commitment on Expenditure
    // The commitment bound here is 9200001: SetUp adds five movements, which takes lastMovement to
    // 9200005, and four less is the first. A movement added to SetUp would shift it. The rows
    // carry no chapter of their own, just the commitment's id, so the total has to go through it.
    sql.exec(QStringLiteral("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI) VALUES (9200101, 2026, ?, 12000)"), { commitment });
    // 12000 + 3050 gives the 150,50 expected; the 999 below has a date in DTAANN and stays out.
    sql.exec(QStringLiteral("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI) VALUES (9200102, 2026, ?, 3050)"), { commitment });
    sql.exec(QStringLiteral("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI, DTAANN) VALUES (9200103, 2026, ?, 999, '2026-05-01')"),
        { commitment });
    // Of the three orders 8000 counts, read back as 80,00: the second is cancelled and the third
    // stands on another chapter.
    movement(QStringLiteral("CFMANDATI"), QStringLiteral("IDMAND"), Expenditure, 8000, false);
    movement(QStringLiteral("CFMANDATI"), QStringLiteral("IDMAND"), Expenditure, 1, true);
    movement(QStringLiteral("CFMANDATI"), QStringLiteral("IDMAND"), NoUnit, 500, false);
    movement(QStringLiteral("CFREVERSALI"), QStringLiteral("IDREV"), Revenue, 250000, false);
    movement(QStringLiteral("CFREVERSALI"), QStringLiteral("IDREV"), Revenue, 7, true);

    struct Case {
        QString package, function, id;
        int outputs;
        QStringList values; // from the second argument on
    };
    // For the expenditure chapter the two functions agree on the first nine values; the last is
    // the total of the kind asked for, 150,50 for liquidations and 80,00 for orders, against the
    // 450,50 of commitments in the test of the position.
    const Case cases[] = {
        { QStringLiteral("pkGestSpeseLiq"), QStringLiteral("fnCfLiquidazioniCap"), Expenditure, 10,
            { QStringLiteral("S9001"), QStringLiteral("2"), QStringLiteral("07"), QStringLiteral("04"), QStringLiteral("01"),
                QStringLiteral("035"), QStringLiteral("1000,00"), QStringLiteral("200,00"), QStringLiteral("50,50"), QStringLiteral("150,50") } },
        { QStringLiteral("pkGestSpeseMand"), QStringLiteral("fnCfMandatiCap"), Expenditure, 10,
            { QStringLiteral("S9001"), QStringLiteral("2"), QStringLiteral("07"), QStringLiteral("04"), QStringLiteral("01"),
                QStringLiteral("035"), QStringLiteral("1000,00"), QStringLiteral("200,00"), QStringLiteral("50,50"), QStringLiteral("80,00") } },
        { QStringLiteral("pkGestEntrateRev"), QStringLiteral("fnCFReversaliCap"), Revenue, 9,
            { QStringLiteral("E9001"), QStringLiteral("3"), QStringLiteral("05"), QStringLiteral("0510"), QStringLiteral("011"),
                QStringLiteral("50000,00"), QStringLiteral("1200,00"), QStringLiteral("0,00"), QStringLiteral("2500,00") } },
        // a chapter with no movement of the kind
        { QStringLiteral("pkGestEntrateRev"), QStringLiteral("fnCFReversaliCap"), Expenditure, 9, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function.toStdString() + " " + c.id.toStdString());
        const CallResult r = Call(*body, c.package, c.function, { c.id }, c.outputs);
        // An empty list marks a refusal. The case asks fnCFReversaliCap about Expenditure, and the
        // message expected is about the side of the chapter, not about its movements.
        if (c.values.isEmpty()) {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.errDiag, QStringLiteral("Il capitolo non è di entrata."));
            continue;
        }
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(r.values.mid(1), c.values);
    }
}

TEST_F(ChapterPositionDb, TheHarmonisedPositionNamesTheUnitsLevelsFromTheTop)
{
    SqlRunner sql(body->connection());
    // The code is a number, so the level comes out without padding: 1 and 3, although the unit's
    // own code begins with 0103.
    const auto level = [&](qint64 id, const char* app, const char* type, int code) {
        sql.exec(QStringLiteral("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE) VALUES (?, ?, ?, ?)"),
            { id, QString::fromLatin1(app), QString::fromLatin1(type), code });
    };
    level(9300001, "S", "MISSIONE", 1);
    level(9300002, "S", "PROGRAMMA", 3);
    level(9300003, "S", "TITOLO", 2);
    level(9300004, "S", "MACROAGGREGATO", 202);
    level(9300011, "E", "TITOLO", 3);
    level(9300012, "E", "TIPOLOGIA", 100);
    level(9300013, "E", "CATEGORIA", 2);
    // the demo's unit of the canteen's fees gives way to this one
    sql.exec(QStringLiteral("DELETE FROM CFANAGRAFICAUEB118 WHERE UEB118 IN ('0103.2.202', '3.100.02')"));
    // The levels come out in the order of IDCLASS1 to IDCLASS4: here MISSIONE, PROGRAMMA, TITOLO
    // and MACROAGGREGATO, which give 1, 3, 2 and 202. The revenue unit below has three levels and
    // leaves IDCLASS4 out.
    sql.exec(QStringLiteral("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) "
                            "VALUES ('0103.2.202', 'S', 9300001, 9300002, 9300003, 9300004)"));
    sql.exec(QStringLiteral("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3) "
                            "VALUES ('3.100.02', 'E', 9300011, 9300012, 9300013)"));
    sql.exec(QStringLiteral("INSERT INTO CFCOFOG (IDCOFOG, SIGLACOFOG_P, SIGLACOFOG_F) VALUES (9300021, '01', '01.3')"));
    // The cash forecast is IMPCASSA plus VARAUMCAS less VARDIMCAS: 90000 + 1000 - 50 = 90950, read
    // back as 909,50. Of the two flags the one at S gives its text and the one at N leaves its
    // output empty.
    sql.exec(QStringLiteral("UPDATE CFCAPITOLIPEG SET UEB118 = '0103.2.202', CODESTESO = 'U.2.02.01.09.002', IDDESPFIN = 'Fabbricati', "
                            "FLCOPFPLUR = 'S', FLFONDOPLUR = 'N', IDCOFOG = 9300021, IMPCASSA = 90000, VARAUMCAS = 1000, VARDIMCAS = 50 "
                            "WHERE IDCAPITOLO = ?"),
        { Expenditure.toLongLong() });
    // The two cash variations are not set for revenue, and the forecast expected is the plain
    // 40000, read back as 400,00.
    sql.exec(QStringLiteral("UPDATE CFCAPITOLIPEG SET UEB118 = '3.100.02', CODESTESO = 'E.3.01.02', FLENTRNORICOR = 'S', IMPCASSA = 40000 "
                            "WHERE IDCAPITOLO = ?"),
        { Revenue.toLongLong() });

    struct Case {
        QString package, function, id;
        int outputs;
        QStringList values; // from the third argument on
    };
    const Case cases[] = {
        { QStringLiteral("pkGestSpeseImp"), QStringLiteral("fnCFImpegniCap118"), Expenditure, 11,
            { QStringLiteral("0103.2.202"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("202"),
                QStringLiteral("U.2.02.01.09.002"), QStringLiteral("Fabbricati"), QStringLiteral("Coperto da F.P.V."), QString(),
                QStringLiteral("909,50"), QStringLiteral("01.3") } },
        { QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCap118"), Revenue, 8,
            { QStringLiteral("3.100.02"), QStringLiteral("3"), QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("E.3.01.02"),
                QString(), QStringLiteral("Entrata non ricorrente"), QStringLiteral("400,00") } },
        // no harmonised unit: empty levels, the cash forecast still counted
        { QStringLiteral("pkGestSpeseImp"), QStringLiteral("fnCFImpegniCap118"), NoUnit, 11,
            { QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("0,00"),
                QString() } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function.toStdString() + " " + c.id.toStdString());
        const CallResult r = Call(*body, c.package, c.function, { c.id, body->sessionText() }, c.outputs);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(r.values.mid(2), c.values);
    }
    // The chapter now has a harmonised unit and has just answered as expenditure, so it is refused
    // for its side and not for something it lacks.
    const CallResult other = Call(*body, QStringLiteral("pkGestEntrateAcc"), QStringLiteral("fnCFAccertamentiCap118"),
        { Expenditure, body->sessionText() }, 8);
    EXPECT_EQ(other.result, 0);
    EXPECT_EQ(other.errDiag, QStringLiteral("Il capitolo non è di entrata."));
}
