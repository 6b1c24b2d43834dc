#pragma once
// A shown, active window to put controls on, so that focus moves as it does on screen.

#include "core/data/DataSet.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace corvan::controls::testing {

class TestWindow {
public:
    TestWindow()
    {
        window.setObjectName(QStringLiteral("FormProva"));
        window.setWindowTitle(QStringLiteral("Prova"));
        window.resize(480, 360);
        other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("EdtAltro"));
        other->move(300, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
    }

    // Gives the focus to the control and lets the events run.
    static void enter(QWidget* control)
    {
        // Controls made after the window was shown stay hidden until shown themselves.
        control->show();
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Moves the focus away from whatever holds it.
    void leave()
    {
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    QWidget window;
    QLineEdit* other = nullptr;
};

// A memory table of codes and descriptions, with a chapter column for master runs.
inline void FillArticles(TDataSet& ds)
{
    ds.addField(QStringLiteral("CAPITOLO"), FieldType::Text, 6);
    ds.addField(QStringLiteral("ARTICOLO"), FieldType::Text, 6);
    ds.addField(QStringLiteral("DESCR"), FieldType::Text, 40);
    ds.open();
    ds.appendRecord({ QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("Stipendi") });
    ds.appendRecord({ QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("Contributi") });
    ds.appendRecord({ QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("Affitti") });
    ds.appendRecord({ QStringLiteral("200"), QStringLiteral("3"), QStringLiteral("O'Brien servizi") });
    ds.first();
}

} // namespace corvan::controls::testing
