// The harmonised page on the engine of the run: the cascade of the four levels to the unit for
// each side, the fourth plan level of revenue titles, what the page gives the save.

#include "budget/structure/tests/PegSplitsFixture.h"
#include "core/controls/CVEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace corvan::budget::testing {
namespace {

using controls::TCVEdit;

// Runs the page without the whole chapters form around it: SetUp adds revenue categories and units
// to the demo data, load() brings a chapter in, and the tests type codes into the edits found by
// name.
class PegClassif118 : public PegSplitsTest {
protected:
    void SetUp() override
    {
        PegSplitsTest::SetUp();
        // revenue title 2, typology 101: category 1 has a unit (no fourth level), category 2 none;
        // title 3, typology 100, category 1 has one too
        const QString typology2 = value(L("SELECT ID FROM CFCLASSIF118 WHERE TIPO = 'TIPOLOGIA' AND CODICE = 101 AND IDPADRE = "
                                          "(SELECT ID FROM CFCLASSIF118 WHERE TIPO = 'TITOLO' AND APP = 'E' AND CODICE = 2)"));
        // The typology is found through its parent title, because its code alone does not say
        // which title it stands under.
        const QString typology3 = value(L("SELECT ID FROM CFCLASSIF118 WHERE TIPO = 'TIPOLOGIA' AND CODICE = 100 AND IDPADRE = "
                                          "(SELECT ID FROM CFCLASSIF118 WHERE TIPO = 'TITOLO' AND APP = 'E' AND CODICE = 3)"));
        // the demo's unit of the State's transfers gives way to this one
        exec(L("DELETE FROM CFANAGRAFICAUEB118 WHERE UEB118 IN ('2.101.01', '3.100.01')"));
        // 901 and 902 hang under typology 101 of title 2, 903 under typology 100 of title 3. No
        // unit is added for 902, which gives the tests a complete set of codes without a unit.
        exec(L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES, IDPADRE) VALUES (901, 'E', 'CATEGORIA', 1, 'Dallo Stato', ?), "
               "(902, 'E', 'CATEGORIA', 2, 'Da altri', ?), (903, 'E', 'CATEGORIA', 1, 'Vendita', ?)"),
             {typology2.toLongLong(), typology2.toLongLong(), typology3.toLongLong()});
        exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3) VALUES "
               "('2.101.01', 'E', (SELECT ID FROM CFCLASSIF118 WHERE TIPO = 'TITOLO' AND APP = 'E' AND CODICE = 2), ?, 901), "
               "('3.100.01', 'E', (SELECT ID FROM CFCLASSIF118 WHERE TIPO = 'TITOLO' AND APP = 'E' AND CODICE = 3), ?, 903)"),
             {typology2.toLongLong(), typology3.toLongLong()});
        // Opened after the inserts, so that the lists the page works on contain the new categories
        // and units.
        for (TCVOraQuery* q : {tab->Missioni, tab->Titoli, tab->Cofog, tab->UEB118})
            q->open();
        page = std::make_unique<TPegClassif118Page>(peg.get(), tab);
    }
    void TearDown() override
    {
        // The page was built on peg and tab, so it is destroyed before the base fixture takes its
        // own objects down.
        page.reset();
        PegSplitsTest::TearDown();
    }
    void load(const QString& id)
    {
        TCVOraQuery* c = peg->CfCapitoliPegLkp;
        c->close();
        // The id passes through a number on its way into the SQL text; a text that is not numeric
        // would become 0.
        c->setSql(L("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = ") + QString::number(id.toLongLong()));
        c->open();
        // The page is emptied before it loads, so nothing of the chapter shown before can pass for
        // a value of this one.
        page->ClearChapter(true);
        page->LoadChapter();
    }
    TCVEdit* edit(const char* name) { return child<TCVEdit>(page.get(), name); }
    // Trimmed, so that a field holding only blanks compares equal to an empty one.
    QString text(const char* name) { return edit(name)->GetText().trimmed(); }

    std::unique_ptr<TPegClassif118Page> page;
};

TEST_F(PegClassif118, RevenueLevelsFillTheUnitOfTheirCodesWithAZeroFourthLevel)
{
    load(chapter("E", 10));
    page->setEditable(true);
    // isVisibleTo asks whether the edit would show if the page did, so the check does not need the
    // page on screen.
    EXPECT_FALSE(edit("EditCodMacr")->isVisibleTo(page.get())) << "revenue has three levels";
    EXPECT_TRUE(child<QCheckBox>(page.get(), "CBEntrNoRicor")->isVisibleTo(page.get()));
    EXPECT_EQ(child<QLabel>(page.get(), "LBMissTit")->text(), L("Titolo"));
    struct Case {
        const char *title, *typology, *category, *unit;
    };
    // The cases run one after the other on the same page, so each starts from the codes the last
    // one left. 2/101/1 leads to category 901 and its unit, 2/101/2 to category 902, which has
    // none; the last case stops at the title and must not keep 3.100.01.
    const Case cases[] = {
        {"2", "101", "1", "2.101.01"},
        {"2", "101", "2", ""},
        {"3", "100", "1", "3.100.01"},
        {"2", "", "", ""},
    };
    for (const Case& c : cases) {
        // Typed from the top level down, because a new title empties the levels below it and would
        // wipe codes entered earlier.
        edit("EditCodMissTit")->SetText(L(c.title));
        edit("EditCodProgrTipolog")->SetText(L(c.typology));
        edit("EditCodTitCat")->SetText(L(c.category));
        EXPECT_EQ(page->ueb118(), L(c.unit)) << c.title << "/" << c.typology << "/" << c.category;
        EXPECT_EQ(text("EdtUEB118Copy"), L(c.unit)) << c.title << "/" << c.typology << "/" << c.category;
    }
    // a new title empties the levels below it
    edit("EditCodMissTit")->SetText(L("2"));
    edit("EditCodProgrTipolog")->SetText(L("101"));
    edit("EditCodTitCat")->SetText(L("1"));
    edit("EditCodMissTit")->SetText(L("3"));
    EXPECT_EQ(text("EditCodProgrTipolog"), QString());
    EXPECT_EQ(text("EditCodTitCat"), QString());
}

TEST_F(PegClassif118, RevenueTitlesOneAndTwoHideTheFourthPlanLevel)
{
    const QString id = chapter("E", 10);
    struct Case {
        const char* unit;
        bool fourth;
    };
    const Case cases[] = {{"1.101.06", false}, {"2.101.01", false}, {"3.100.01", true}};
    for (const Case& c : cases) {
        // The fourth level is set to 7 for every unit, so an empty field under titles 1 and 2 is
        // the page's doing and not a missing value.
        exec(L("UPDATE CFCAPITOLIPEG SET UEB118 = ?, CODPFLIV4 = 7 WHERE IDCAPITOLO = ?"), {L(c.unit), id.toLongLong()});
        load(id);
        // on the inner page not shown: hidden by the page itself or not
        EXPECT_EQ(!edit("EdtLiv4")->isHidden(), c.fourth) << c.unit;
        EXPECT_TRUE(edit("EdtLiv3")->isHidden()) << c.unit;
        if (!c.fourth) {
            EXPECT_EQ(text("EdtLiv4"), QString()) << c.unit;
        }
    }
}

TEST_F(PegClassif118, ChangingTheProgrammeEmptiesTitleCofogMacroAggregateAndUnit)
{
    load(chapter("S", 1300));
    EXPECT_EQ(page->ueb118(), L("0402.1.103"));
    // The unit comes apart without leading zeros: 0402.1.103 shows as 4, 2, 1 and 103.
    EXPECT_EQ((QStringList{text("EditCodMissTit"), text("EditCodProgrTipolog"), text("EditCodTitCat"), text("EditCodMacr")}),
              (QStringList{L("4"), L("2"), L("1"), L("103")}));
    EXPECT_TRUE(edit("EditCodMacr")->isVisibleTo(page.get()));
    page->setEditable(true);
    // The COFOG code is filled first, so that the change of programme has something to empty.
    edit("EditCodCofog")->SetText(L("09.2"));
    edit("EditCodProgrTipolog")->SetText(L("6"));
    EXPECT_EQ((QStringList{text("EditCodTitCat"), text("EditCodMacr"), text("EditCodCofog"), page->ueb118()}),
              (QStringList{QString(), QString(), QString(), QString()}));
    edit("EditCodTitCat")->SetText(L("1"));
    edit("EditCodMacr")->SetText(L("103"));
    // The first level was not touched and is still 4; with programme 6, title 1 and 103 the codes
    // come together again as 0406.1.103.
    EXPECT_EQ(page->ueb118(), L("0406.1.103"));
    // 4, 6 and 1 stay as they are, so it is the last code alone that takes the unit away.
    edit("EditCodMacr")->SetText(L("199"));
    EXPECT_EQ(page->ueb118(), QString()) << "no unit of those four codes";
    // a blank plan item saves as empty
    EXPECT_EQ(page->idDesPFin(), QString());
}

TEST_F(PegClassif118, TheMassiveClassificationAsksFirst)
{
    // Counts the signal apart from the question: after No the box has been shown but the counter
    // stays at 0, after Yes it goes to 1.
    int signalled = 0;
    QObject::connect(page.get(), &TPegClassif118Page::massivelyClassified, [&] { ++signalled; });
    boxes.push(ResultNo);
    child<QPushButton>(page.get(), "BtnClass118")->click();
    EXPECT_EQ(signalled, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, L("Classificazione Massiva D.Lgs. 118"));
    boxes.push(ResultYes);
    child<QPushButton>(page.get(), "BtnClass118")->click();
    EXPECT_EQ(signalled, 1) << lastText().toStdString();
}

} // namespace
} // namespace corvan::budget::testing
