// The menu links of a report: reading and writing the COLLMENU text, and the dialog over the user's
// menu nodes.

#include "print/catalogue/FrmCollMenuFrasko.h"
#include "testing/ScriptedResponder.h"
#include "CatalogueFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using corvan::ComponiCollMenu;
using corvan::LeggiCollMenu;
using corvan::TFormCollMenuFrasko;

namespace {

TEST(CollMenuText, ReadAndWritten)
{
    struct Case { const char* text; QList<qint64> ids; bool ok; };
    const Case cases[] = { { "", {}, true }, { "12;40", { 12, 40 }, true }, { "7", { 7 }, true },
        { "12;x;40", { 12 }, false }, { "12;;40", { 12 }, false } };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(LeggiCollMenu(c.text, &ok), c.ids) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    EXPECT_EQ(ComponiCollMenu({ 12, 40 }).toStdString(), "40;12"); // the reverse of tree order
    EXPECT_EQ(ComponiCollMenu({ 5 }).toStdString(), "5");
    EXPECT_EQ(ComponiCollMenu({}).toStdString(), "");
}

QStringList Selected(TFormCollMenuFrasko& d)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(d.TreeMenu); *it; ++it)
        if ((*it)->isSelected())
            texts << (*it)->text(0);
    return texts;
}

class CollMenuDialog : public ::testing::Test {
protected:
    catalogue_test::CatalogueBody body;
};

TEST_F(CollMenuDialog, MarksTheListAndAnswersInReverseTreeOrder)
{
    corvan::testing::ScriptedResponder boxes;
    struct Case { const char* incoming; const char* answer; int marked; };
    // 140 "Contabilità Economica" stands above 150 "Rendiconto"; 99999 and 88888 are no nodes of the
    // user: they are not marked, and the links kept, since this user could never set them again
    const Case cases[] = { { "140;150", "150;140", 2 }, { "150", "150", 1 }, { "", "", 0 }, { "140;x;150", "140", 1 },
        { "99999;150", "150;99999", 1 }, { "88888;99999", "88888;99999", 0 } };
    for (const Case& c : cases) {
        TFormCollMenuFrasko d(c.incoming);
        ASSERT_TRUE(d.LoadError().isEmpty()) << d.LoadError().toStdString();
        ASSERT_GT(d.TreeMenu->topLevelItemCount(), 0);
        EXPECT_EQ(Selected(d).size(), c.marked) << c.incoming;
        d.ApplicaClick();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.Answer().toStdString(), c.answer) << c.incoming;
    }
    EXPECT_EQ(boxes.count(), 0);

    // unmarking every node the user sees drops those links only
    TFormCollMenuFrasko d("150;99999");
    d.TreeMenu->clearSelection();
    d.ApplicaClick();
    EXPECT_EQ(d.Answer().toStdString(), "99999");
}

TEST_F(CollMenuDialog, ShowFormResults)
{
    for (const bool apply : { true, false }) {
        QTimer::singleShot(0, [apply] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TFormCollMenuFrasko*>(w); d && d->isVisible())
                    (apply ? d->BtnApplica : d->BtnAnnulla)->click();
        });
        QString list = "150;140";
        const int result = TFormCollMenuFrasko::ShowForm(list);
        EXPECT_EQ(result, apply ? 1 : 2);
        // cancelled: emptied, the caller keeps its own list
        EXPECT_EQ(list.toStdString(), apply ? "150;140" : "");
    }
}

} // namespace
