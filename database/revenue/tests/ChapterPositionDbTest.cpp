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

const QString Revenue = QStringLiteral("9100001");
const QString Expenditure = QStringLiteral("9100002");
const QString NoUnit = QStringLiteral("9100003");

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
        sql.exec(QStringLiteral("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODVOCE) VALUES ('E9001', 'E', '3', '05', '0510', '011')"));
        sql.exec(QStringLiteral("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODSER, CODINT, CODVOCE) VALUES ('S9001', 'S', '2', '09', '04', '01', '020')"));
        chapter(Revenue, QStringLiteral("E"), QStringLiteral("E9001"), QVariant(), QVariant(), 5000000, 120000, 0);
        // the chapter's own function and economic item win over the unit's
        chapter(Expenditure, QStringLiteral("S"), QStringLiteral("S9001"), QStringLiteral("07"), QStringLiteral("035"), 100000, 20000, 5050);
        chapter(NoUnit, QStringLiteral("S"), QStringLiteral("X0000"), QVariant(), QVariant(), 0, 0, 0);
        // commitments: two counted, one cancelled; an assessment on an expenditure id is not a commitment
        movement(QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), Expenditure, 30000, false);
        movement(QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), Expenditure, 15050, false);
        movement(QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), Expenditure, 99900, true);
        movement(QStringLiteral("CFACCERTAMENTI"), QStringLiteral("IDACC"), Expenditure, 777, false);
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
    void movement(const QString& table, const QString& key, const QString& chapterId, qint64 cents, bool cancelled)
    {
        SqlRunner(body->connection())
            .exec(QStringLiteral("INSERT INTO %1 (%2, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, 2026, ?, ?, ?)").arg(table, key),
                { ++lastMovement, chapterId.toLongLong(), cents, cancelled ? QVariant(QStringLiteral("2026-02-01")) : QVariant() });
    }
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
    qint64 lastMovement = 9200000;
};

} // namespace

TEST_F(ChapterPositionDb, OutputsTheClassificationAndTheAmountsOfEachSide)
{
    struct Case {
        QString side, id;
        QStringList outputs; // from the fourth argument on
    };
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
