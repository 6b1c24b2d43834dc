// Both sides' movement forms opened from another form (an invoice) on a year and number: the chapter
// list holds the chapters of that year and of the form's own side only.

#include "core/data/CVOraQuery.h"
#include "expenditure/FrmGestSpesa.h"
#include "movements/tests/MovementHost.h"
#include "revenue/FrmGestEntr.h"
#include "testing/DemoRows.h"

#include <QApplication>
#include <QSet>
#include <functional>

using namespace corvan;

namespace {

// Puts one expenditure and one revenue movement, both numbered 1, on chapters of 2026, then opens
// each side's form through Setup with that year and that number. The check walks the chapter query
// the form leaves active in the data module. Both forms work on that same query, so one form is
// closed, and its events processed, before the next is opened.
class OpenedFromOtherFormTest : public movements::testing::MovementHost
{
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
    }
};

TEST_F(OpenedFromOtherFormTest, ChapterListHoldsTheCallersYearOfTheFormsSide)
{
    movement(S("CFIMPEGNI"), S("IDIMP"), 101, {{S("NUMIMP"), 1}, {S("IDCAPITOLO"), chapterS.toLongLong()}, {S("IMPINI"), qint64(100000)}});
    movement(S("CFACCERTAMENTI"), S("IDACC"), 401, {{S("NUMACC"), 1}, {S("IDCAPITOLO"), chapterE.toLongLong()}});
    const QString year = S("2026");
    // Both chapters must be of 2026: otherwise the other side's chapter could be missing from a
    // list because of its year, and the test would prove nothing about the side.
    ASSERT_EQ(value(S("SELECT ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapterS.toLongLong()}), year);
    ASSERT_EQ(value(S("SELECT ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapterE.toLongLong()}), year);

    struct Side {
        const char* app;
        QString own, other;
        std::function<std::unique_ptr<QDialog>()> open;
    };
    const Side sides[] = {
        {"S", chapterS, chapterE,
         [&] {
             auto form = std::make_unique<expenditure::TFormGestSpesa>();
             form->Setup(spese.get(), vwSpese.get(), S("Gestione Spese"), S("ADMIN"), S("1111111111"),
                         expenditure::TFormGestSpesa::FunctionCommitments, true, year, S("1"));
             return std::unique_ptr<QDialog>(std::move(form));
         }},
        {"E", chapterE, chapterS,
         [&] {
             auto form = std::make_unique<revenue::TFormGestEntr>();
             form->Setup(entrata.get(), vwEntrata.get(), S("Gestione Entrate"), S("ADMIN"), S("1111111111"),
                         revenue::TFormGestEntr::ModeAssessments, true, year, S("1"));
             return std::unique_ptr<QDialog>(std::move(form));
         }},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.app);
        std::unique_ptr<QDialog> form = side.open();
        form->show();
        QApplication::processEvents();
        TCVOraQuery* chapters = dm->CfCapitoliPeg;
        ASSERT_TRUE(chapters->active());
        QSet<QString> ids;
        for (chapters->first(); !chapters->eof(); chapters->next()) {
            EXPECT_EQ(chapters->fieldByName(S("APP"))->asString(), S(side.app));
            EXPECT_EQ(chapters->fieldByName(S("ESER"))->asString(), year);
            ids.insert(chapters->fieldByName(S("IDCAPITOLO"))->asString());
        }
        // The loop passes without a single comparison when the list is empty, so this line is what
        // proves that the form offers chapters at all. The other chapter has the same year, which
        // leaves the side as the reason for its absence.
        EXPECT_TRUE(ids.contains(side.own));
        EXPECT_FALSE(ids.contains(side.other));
        form->close();
        QApplication::processEvents();
    }
}

} // namespace
