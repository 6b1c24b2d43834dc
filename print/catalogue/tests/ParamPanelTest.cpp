// The parameter panel: the editor of each type, what it writes, the check marks, the navigation and
// the value list sent to the expansion.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "print/catalogue/ParamPanel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace corvan::catalogue;

namespace {

// Builds a definition with one fixed column, so the parameters under test come from the WHERE text
// alone. The panel is given a pointer to the result and writes typed values into it, so callers
// keep it in a variable declared before the panel.
DefinizioneReport Read(const QString& where)
{
    return LeggiDefinizioneReport(QStringLiteral("SELECT ,,,,, T.A [A] FROM T ") + where, false);
}

TEST(ParamPanel, EditorOfEachType)
{
    struct Case { const char* marker; const char* panel; };
    // The three date markers share one editor. CATE has no editor among the six panels, yet still
    // gets its line in the list and its caption.
    const Case cases[] = { { "TXT:Nome", "PText" }, { "INT:Anno", "PIntero" }, { "DTA:Dal", "PData" }, { "DTAS:Dal", "PData" },
        { "DTAO:Dal", "PData" }, { "SEX:Sesso", "PSesso" }, { "IMP:Importo", "PImporto" }, { "LKPS:Ufficio:NOREP:C:D", "PLkpLocal" },
        { "CATE:Categoria", nullptr } };
    for (const Case& c : cases) {
        DefinizioneReport d = Read(QStringLiteral("WHERE T.X = [%1]").arg(c.marker));
        TParamPanel p;
        p.SetDefinizione(&d);
        p.RiempiLista();
        int shown = 0;
        for (QWidget* w : { p.PText, p.PData, p.PSesso, p.PIntero, p.PImporto, p.PLkpLocal })
            if (!w->isHidden()) {
                // Counting the visible panels as well as comparing names catches a second editor
                // left open beside the right one.
                ++shown;
                EXPECT_EQ(w->objectName().toStdString(), c.panel ? c.panel : "") << c.marker;
            }
        EXPECT_EQ(shown, c.panel ? 1 : 0) << c.marker;
        EXPECT_EQ(p.LBParam->count(), 1) << c.marker;
        EXPECT_EQ(p.LblValore->text(), d.params[0].caption) << c.marker;
    }
}

TEST(ParamPanel, ValuesLinesAndCheckMarks)
{
    DefinizioneReport d = Read("WHERE T.N = [TXT:Nome] AND T.D >= [DTA:Dal] AND T.S = [SEX:Sesso] AND T.I > [IMP:Importo] "
                               "AND T.Y = [INT:Anno] AND T.U = [LKPS:Ufficio:NOREP:C:D]");
    TParamPanel p;
    p.SetDefinizione(&d);
    int commands = 0;
    p.AggiornaComandi = [&] { ++commands; };
    p.RiempiLista();
    ASSERT_EQ(p.LBParam->count(), 6);
    auto line = [&](int i) { return p.LBParam->item(i)->text().toStdString(); };
    auto checked = [&](int i) { return p.LBParam->item(i)->checkState() == Qt::Checked; };

    QTest::keyClicks(p.EdtText, "ros");
    EXPECT_EQ(d.params[0].value.toStdString(), "ROS");
    EXPECT_EQ(line(0), "Nome = ROS");
    EXPECT_TRUE(checked(0));
    EXPECT_GT(commands, 0);
    // Choice 2 looks for the text anywhere in the field: ROS is sent as %ROS% in the value list at
    // the end.
    p.cmbText->setCurrentIndex(2);
    EXPECT_EQ(d.params[0].matchMode, 2);
    p.EdtText->clear();
    EXPECT_FALSE(checked(0)); // deleting the text clears the check
    QTest::keyClicks(p.EdtText, "ros");

    p.btnSuccClick();
    EXPECT_FALSE(p.PData->isHidden());
    p.DTPData->SetDate(QDate(2024, 2, 1));
    EXPECT_EQ(d.params[1].value.toStdString(), "01/02/2024");
    EXPECT_EQ(line(1), "Dal = 01/02/2024");
    EXPECT_TRUE(checked(1));

    p.btnSuccClick();
    // Merely reaching the parameter stores the first entry of the combo, before the user picks
    // anything.
    EXPECT_EQ(d.params[2].value.toStdString(), "M"); // what the combo shows is sent
    p.CmbSesso->setCurrentIndex(1);
    EXPECT_EQ(d.params[2].value.toStdString(), "F");
    EXPECT_EQ(line(2), "Sesso = Femminile");

    p.btnSuccClick();
    p.EdtImporto->SetText("1234,5");
    // The amount is completed to two decimals, 1234,5 becoming 1234,50. The stored value has no
    // currency sign; the sign is added for the list line only.
    EXPECT_EQ(d.params[3].value.toStdString(), "1234,50");
    EXPECT_EQ(line(3), "Importo = \u20ac 1234,50");

    p.btnSuccClick();
    QTest::keyClicks(p.EdtInt, "2024");
    EXPECT_EQ(line(4), "Anno = 2024");

    p.btnSuccClick();
    // no look-up report: the plain edit takes the value
    EXPECT_FALSE(p.EdtLkpLocal->isHidden());
    EXPECT_TRUE(p.wwLkpLocal->isHidden());
    p.EdtLkpLocal->setText("U1");
    EXPECT_EQ(line(5), "Ufficio = U1");
    p.LBParam->item(5)->setCheckState(Qt::Checked);

    p.LBParam->item(3)->setCheckState(Qt::Checked);
    // One entry for each parameter, in definition order and closed by §. Sesso holds F but its
    // line was never ticked, so NoFilterDo takes its place: a value alone does not make a filter.
    EXPECT_EQ(p.ComponiValoriParametri().toStdString(), "%ROS%§01/02/2024§NoFilterDo§1234,50§2024§U1§");
}

TEST(ParamPanel, NavigationAndEnter)
{
    // Four parameters but three lines, because the second Uno has the caption of the first.
    // Corrente counts parameters, so the positions are 0 for Uno, 1 for its repeat, 2 for Due and
    // 3 for Tre.
    DefinizioneReport d = Read("WHERE T.A = [TXT:Uno] AND T.B = [TXT:Uno] AND T.C = [INT:Due] AND T.D = [INT:Tre]");
    TParamPanel p;
    p.SetDefinizione(&d);
    p.RiempiLista();
    ASSERT_EQ(p.LBParam->count(), 3); // the repeat of "Uno" shares its line
    EXPECT_FALSE(p.btnPrec->isEnabled());
    EXPECT_TRUE(p.btnSucc->isEnabled());
    QTest::keyClick(p.EdtText, Qt::Key_Return); // Enter moves on, over the hidden repeat
    EXPECT_EQ(p.Corrente(), 2);
    EXPECT_TRUE(p.btnPrec->isEnabled());
    QTest::keyClick(p.EdtInt, Qt::Key_Return);
    EXPECT_EQ(p.Corrente(), 3);
    EXPECT_FALSE(p.btnSucc->isEnabled());
    QTest::keyClick(p.EdtInt, Qt::Key_Return); // on the last parameter nothing happens
    EXPECT_EQ(p.Corrente(), 3);
    // Going back skips the repeat too: two steps lead from 3 to 2 and then to 0.
    p.btnPrecClick();
    p.btnPrecClick();
    EXPECT_EQ(p.Corrente(), 0);
    QTest::keyClicks(p.EdtText, "x");
    // The repeat keeps its own place in the value list, as the query has a marker for it. Due and
    // Tre are unticked and send NoFilterDo.
    EXPECT_EQ(p.ComponiValoriParametri().toStdString(), "X§X§NoFilterDo§NoFilterDo§"); // both receive the value
}

TEST(ParamPanel, MandatoryLineAndUncheckingForgetsTheValue)
{
    // The suffix :o makes a parameter mandatory: its line starts ticked and the user cannot untick
    // it.
    DefinizioneReport d = Read("WHERE T.A = [TXT:Nome:o] AND T.B = [INT:Anno]");
    TParamPanel p;
    p.SetDefinizione(&d);
    p.RiempiLista();
    QListWidgetItem* mandatory = p.LBParam->item(0);
    EXPECT_EQ(mandatory->checkState(), Qt::Checked);
    EXPECT_FALSE(mandatory->flags() & Qt::ItemIsUserCheckable);
    // A ticked line without a value leaves the parameters incomplete, which for a mandatory one is
    // the state at the start.
    EXPECT_FALSE(p.ParametriCompleti()); // checked without a value
    QTest::keyClicks(p.EdtText, "abc");
    EXPECT_TRUE(p.ParametriCompleti());
    p.EdtText->clear();
    EXPECT_EQ(mandatory->checkState(), Qt::Checked); // deleting the text never unchecks it

    p.btnSuccClick();
    QTest::keyClicks(p.EdtInt, "7");
    EXPECT_EQ(p.LBParam->item(1)->checkState(), Qt::Checked);
    // Makes Anno the current line, so that unticking it has to empty the visible editor along with
    // the stored value and the list line.
    p.LBParam->setCurrentRow(1);
    p.LBParam->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(p.EdtInt->text().isEmpty());
    EXPECT_TRUE(d.params[1].value.isEmpty());
    EXPECT_EQ(p.LBParam->item(1)->text().toStdString(), "Anno = ");

    // unticking a line other than the current parameter's empties that line's value only
    QTest::keyClicks(p.EdtInt, "8");
    p.btnPrecClick();
    QTest::keyClicks(p.EdtText, "abc");
    p.LBParam->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(d.params[1].value.isEmpty());
    EXPECT_EQ(d.params[0].value.toStdString(), "ABC");
    EXPECT_EQ(p.LBParam->item(0)->text().toStdString(), "Nome = ABC");
}

// The first marker is optional and its repeat mandatory. They share one line, so the stricter rule
// must win, whichever of the two comes first in the query.
TEST(ParamPanel, MandatoryRepeatMakesTheSharedLineMandatory)
{
    DefinizioneReport d = Read("WHERE T.A = [TXT:Nome] AND T.B = [TXT:Nome:o]");
    TParamPanel p;
    p.SetDefinizione(&d);
    p.RiempiLista();
    ASSERT_EQ(p.LBParam->count(), 1);
    QListWidgetItem* line = p.LBParam->item(0);
    EXPECT_EQ(line->checkState(), Qt::Checked);
    EXPECT_FALSE(line->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(p.ParametriCompleti());
    QTest::keyClicks(p.EdtText, "x");
    p.EdtText->clear();
    EXPECT_EQ(line->checkState(), Qt::Checked); // deleting the text never unchecks it
    QTest::keyClicks(p.EdtText, "y");
    // The value typed after the deletion reaches both markers, so the repeat does not hold on to
    // the earlier text.
    EXPECT_EQ(p.ComponiValoriParametri().toStdString(), "Y§Y§");
}

TEST(ParamPanel, NoParametersAndFixedValues)
{
    DefinizioneReport none = Read("");
    TParamPanel p;
    p.SetDefinizione(&none);
    p.RiempiLista();
    EXPECT_EQ(p.LBParam->count(), 0);
    EXPECT_TRUE(p.AreaEditor->isHidden());
    // Even without parameters the list is one closing §, not an empty text.
    EXPECT_EQ(p.ComponiValoriParametri().toStdString(), "§");

    DefinizioneReport fixed = Read("WHERE T.E = [ENTE] AND T.L = [ELAB] AND T.D = [DTA:Dal]");
    // The same panel takes a second definition; RiempiLista has to follow, since it rebuilds the
    // lines.
    p.SetDefinizione(&fixed);
    p.RiempiLista();
    // ENTE and ELAB are not asked of the user and get no line, but each still fills its place in
    // the value list.
    EXPECT_EQ(p.LBParam->count(), 1);
    // an empty date takes today's, but sends no filter while unchecked
    EXPECT_EQ(p.ComponiValoriParametri().toStdString(), "C0§§NoFilterDo§");
    // Index 2, because the two fixed markers before the date count as parameters as well.
    EXPECT_FALSE(fixed.params[2].value.isEmpty());
}

} // namespace
