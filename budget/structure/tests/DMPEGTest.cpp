// TDMPEG over the demo body: the data sets whose text the module holds open on the demo year's
// plan, masters narrow their details, and the chapter data sets take the session's view of a year.

#include "budget/structure/DMPEG.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/data/CVOraQuery.h"

#include <QDate>

using namespace corvan;
using namespace corvan::budget;

namespace {

class DMPEGTest : public corvan::budget::testing::BudgetBodyTest {};

TEST_F(DMPEGTest, TheDataSetsOfThePlanOpenOnTheDemoYear)
{
    TDMPEG peg;
    peg.CfEserPeg->open();
    ASSERT_EQ(peg.CfEserPeg->recordCount(), 2); // the approved year and the one being prepared
    struct Case {
        TDataSet* data;
        int rows;
    };
    const Case cases[] = {
        {peg.CFProgrammi, 2},
        {peg.CfProgetti, 3}, // project 0 of each programme is left out
        {peg.CfAnagraficaUEB, 3},
        {peg.CFUeb, 3},           // the year's units, from the master of the years
        {peg.TitoliSAmmessi, 2},  // title 1 under each of two programmes
        {peg.Macroaggreg, 4},     // of the current title
        {peg.UEB118PianoFinSLiv3, 3},
        {peg.UEB118PianoFinELiv4, 1},
        {peg.UEB118PianoFinELiv5, 2},
        {peg.CfAnagraficaCapS, 2},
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
    // the fourth level of the expenditure plan follows the third and its unit
    peg.UEB118PianoFinSLiv4->open();
    peg.UEB118PianoFinSLiv3->first();
    while (peg.UEB118PianoFinSLiv3->fieldValue(QStringLiteral("CODESTESO")).toString() != QStringLiteral("U.1.03.02.00.000"))
        peg.UEB118PianoFinSLiv3->next();
    ASSERT_EQ(peg.UEB118PianoFinSLiv4->recordCount(), 1);
    EXPECT_EQ(peg.UEB118PianoFinSLiv4->fieldValue(QStringLiteral("CODESTESO")).toString(), QStringLiteral("U.1.03.02.16.000"));
    // the unit's description of the year: the resource's for revenue
    peg.CFUeb->first();
    EXPECT_TRUE(peg.CFUeb->fieldByName(QStringLiteral("DESUEB"))->asString().startsWith(QStringLiteral("Imposta comunale sugli immobili")));
}

TEST_F(DMPEGTest, TheChapterDataSetsReadTheSessionViewOfTheYear)
{
    TDMPEG peg;
    QStringList args{QString::number(QDate::currentDate().year()), QString::number(QDate::currentDate().year()), body->sessionText(),
                     QStringLiteral("?")};
    ASSERT_TRUE(CallStoredFunction(proc, QStringLiteral("pkViewForm"), QStringLiteral("fnVwFrmCfCapitoliPeg"), args));
    const QString view = args.constLast();
    peg.CfCapitoliPegLkp->setSql(QStringLiteral("SELECT DISTINCT IDCAPITOLO ID, IDCAPITOLO, APP, CAP, ART, DESANAGRCAP, IMPACC FROM ") + view +
                                 QStringLiteral(" ORDER BY APP,CAP,ART"));
    peg.CfCapitoliPegLkp->open();
    ASSERT_EQ(peg.CfCapitoliPegLkp->recordCount(), 5);
    // with the register's description and the amount assessed on it
    EXPECT_TRUE(peg.CfCapitoliPegLkp->fieldByName(QStringLiteral("DESANAGRCAP"))->asString().startsWith(QStringLiteral("Imposta municipale propria")));
    EXPECT_EQ(peg.CfCapitoliPegLkp->fieldValue(QStringLiteral("IMPACC")).toLongLong(), 0);

    // the print's table over the same view is keyed by ID whatever it was given
    peg.CfCapitoliPEG->setTableName(view);
    peg.CfCapitoliPEG->setKeyFields(QStringLiteral("IDCAPITOLO"));
    peg.CfCapitoliPEG->open();
    EXPECT_EQ(peg.CfCapitoliPEG->keyFields(), QStringLiteral("ID"));
    EXPECT_EQ(peg.CfCapitoliPEG->recordCount(), 5);
    EXPECT_EQ(peg.CfCapitoliPEG->fieldValue(QStringLiteral("APP")).toString(), QStringLiteral("E"));
}

} // namespace
