#pragma once
// The test host of a side's management form: the form made as its open procedure makes it, on data
// modules of its own, and shown; the working date of the main window; the chapter chosen in the
// chapter tree and a movement shown from the grid of the form's function. A data set or a figure
// that cannot be read shows its error: none may, unless the test says so.

#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/main/FrmDMMain.h"
#include "movements/tests/MovementHost.h"

#include <QApplication>
#include <QTreeWidgetItem>
#include <memory>

namespace corvan::movements::testing {

// `Grid` is the form's grid of its function's movements.
template <class Form, class Data, class Views, controls::TCVwwDBGrid* (Form::*Grid)() const>
class MovementFormHost : public MovementHost {
protected:
    void TearDown() override
    {
        if (!errorsExpected) {
            for (const MsgRequest& b : boxes.boxes())
                EXPECT_NE(b.icon, int(IconError)) << b.text.toStdString();
        }
        form.reset();
        views.reset();
        data.reset();
        DMMain = nullptr;
        main.reset();
        MovementHost::TearDown();
    }

    // The working date of the main window.
    void workingDate(const QString& shown)
    {
        main = std::make_unique<TDMMain>();
        main->WorkDate = shown;
        DMMain = main.get();
    }

    // The form as its open procedure makes it, shown.
    Form* openForm(const QString& caption, int function, const QString& rights, bool fromOtherForm, const QString& eser, const QString& num)
    {
        dm->RipristinaQuery();
        data = std::make_unique<Data>(&session);
        views = std::make_unique<Views>(&session, data.get());
        form = std::make_unique<Form>();
        form->Setup(data.get(), views.get(), caption, QStringLiteral("ADMIN"), rights, function, fromOtherForm, eser, num);
        form->show();
        QApplication::processEvents();
        return form.get();
    }
    // The chapter chosen in the chapter tree.
    void chooseChapterOf(qint64 chapter)
    {
        controls::TCVDBTreeView* tree = form->DBTreePEG;
        for (int i = 0; i < tree->NodeCount(); ++i)
            if (tree->NodeOf(tree->NodeAt(i)).values.value(QStringLiteral("IDCAPITOLO")).toLongLong() == chapter)
                tree->setCurrentItem(tree->NodeAt(i));
    }
    // The chapter chosen, the grid's list moved to the row whose `field` is `value`, then the grid's
    // double click.
    void showMovementOn(qint64 chapter, const char* field, qint64 value)
    {
        chooseChapterOf(chapter);
        TDataSet* list = (form.get()->*Grid)()->DataSource()->dataSet();
        ASSERT_TRUE(list->locate(QString::fromUtf8(field), value)) << field << " " << value;
        form->GridDblClick();
    }

    bool errorsExpected = false;
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<Data> data;
    std::unique_ptr<Views> views;
    std::unique_ptr<Form> form;
};

} // namespace corvan::movements::testing
