// TDMPEG over the demo body: the data sets whose text the module holds open on the demo year's
// plan, masters narrow their details, and the chapter data sets take the session's view of a year.

#include "database/budget/structure/DemoPlan.h"
#include "budget/structure/DMPEG.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/data/CVOraQuery.h"

#include "testing/DemoRows.h"
#include <QDate>

using namespace corvan;
using namespace corvan::budget;

namespace {

class DMPEGTest : public corvan::budget::testing::BudgetBodyTest {};

TEST_F(DMPEGTest, TheDataSetsOfThePlanOpenOnTheDemoYear)
{
    TDMPEG peg;
    peg.CfEserPeg->open();
    ASSERT_EQ(peg.CfEserPeg->recordCount(), 3); // the year before, the approved year and the one being prepared
    struct Case {
        TDataSet* data;
        int rows;
    };
    const Case cases[] = {
        {peg.CFProgrammi, 2},
        {peg.CfProgetti, 3}, // project 0 of each programme is left out
        {peg.CfAnagraficaUEB, 39},
        {peg.CFUeb, 39},          // the year's units, from the master of the years
        {peg.TitoliSAmmessi, 20}, // the titles the units admit under each programme
        {peg.Macroaggreg, 5},     // of the current title
        {peg.UEB118PianoFinSLiv3, 32},
        {peg.UEB118PianoFinELiv4, 14},
        {peg.UEB118PianoFinELiv5, 15},
        {peg.CfAnagraficaCapS, 34}, // the register's expenditure chapters
        {peg.CfDestinazioni, 4},
        {peg.CfClass, 2},
        {peg.CFClassCAP, 0},
        {peg.CfTitoli, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data->objectName().toStdString());
        c.data->open();
        EXPECT_EQ(c.data->recordCount(), c.rows);
    }
    // the fourth level of the expenditure plan follows the third and its unit: the offices' unit
    // admits two items of its services, U.1.03.02.05 and U.1.03.02.16
    peg.UEB118PianoFinSLiv4->open();
    peg.UEB118PianoFinSLiv3->first();
    while (peg.UEB118PianoFinSLiv3->fieldValue(QStringLiteral("CODESTESO")).toString() != QStringLiteral("U.1.03.02.00.000")
           || peg.UEB118PianoFinSLiv3->fieldValue(QStringLiteral("UEB118")).toString() != QStringLiteral("0102.1.103"))
        peg.UEB118PianoFinSLiv3->next();
    ASSERT_EQ(peg.UEB118PianoFinSLiv4->recordCount(), 2);
    QStringList fourth;
    for (peg.UEB118PianoFinSLiv4->first(); !peg.UEB118PianoFinSLiv4->eof(); peg.UEB118PianoFinSLiv4->next())
        fourth << peg.UEB118PianoFinSLiv4->fieldValue(QStringLiteral("CODESTESO")).toString();
    fourth.sort();
    EXPECT_EQ(fourth, (QStringList{QStringLiteral("U.1.03.02.05.000"), QStringLiteral("U.1.03.02.16.000")}));
    // the unit's description of the year: the resource's for revenue
    peg.CFUeb->first();
    EXPECT_TRUE(peg.CFUeb->fieldByName(QStringLiteral("DESUEB"))->asString().startsWith(QStringLiteral("Imposta municipale propria")));
}

TEST_F(DMPEGTest, TheChapterDataSetsReadTheSessionViewOfTheYear)
{
    // nothing assessed: the demo movements an earlier suite's modules may have brought go first
    corvan::testing::ClearDemoMovements(body->connection());
    TDMPEG peg;
    QStringList args{QString::number(QDate::currentDate().year()), QString::number(QDate::currentDate().year()), body->sessionText(),
                     QStringLiteral("?")};
    ASSERT_TRUE(CallStoredFunction(proc, QStringLiteral("pkViewForm"), QStringLiteral("fnVwFrmCfCapitoliPeg"), args));
    const QString view = args.constLast();
    peg.CfCapitoliPegLkp->setSql(QStringLiteral("SELECT DISTINCT IDCAPITOLO ID, IDCAPITOLO, APP, CAP, ART, DESANAGRCAP, IMPACC FROM ") + view +
                                 QStringLiteral(" ORDER BY APP,CAP,ART"));
    peg.CfCapitoliPegLkp->open();
    ASSERT_EQ(peg.CfCapitoliPegLkp->recordCount(), int(std::size(db::budget::kDemoChapters)));
    // with the register's description and the amount assessed on it
    EXPECT_TRUE(peg.CfCapitoliPegLkp->fieldByName(QStringLiteral("DESANAGRCAP"))->asString().startsWith(QStringLiteral("Imposta municipale propria")));
    EXPECT_EQ(peg.CfCapitoliPegLkp->fieldValue(QStringLiteral("IMPACC")).toLongLong(), 0);

    // the print's table over the same view is keyed by ID whatever it was given
    peg.CfCapitoliPEG->setTableName(view);
    peg.CfCapitoliPEG->setKeyFields(QStringLiteral("IDCAPITOLO"));
    peg.CfCapitoliPEG->open();
    EXPECT_EQ(peg.CfCapitoliPEG->keyFields(), QStringLiteral("ID"));
    EXPECT_EQ(peg.CfCapitoliPEG->recordCount(), int(std::size(db::budget::kDemoChapters)));
    EXPECT_EQ(peg.CfCapitoliPEG->fieldValue(QStringLiteral("APP")).toString(), QStringLiteral("E"));
}

} // namespace
