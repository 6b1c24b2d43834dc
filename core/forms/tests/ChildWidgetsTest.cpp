// A form's widgets deleted before its other children: each exactly once, none skipped.
#include "core/forms/ChildWidgets.h"
#include "testing/CaseName.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace corvan;

namespace
{

// A control that takes another control of its form with it, as a grid its pop-up editor.
class TakesSibling : public QWidget
{
public:
    using QWidget::QWidget;
    ~TakesSibling() override { delete sibling.data(); }
    QPointer<QWidget> sibling;
};

struct ChildrenCase {
    const char* name;
    // one letter a child, in the order made: W a widget, T a widget that takes the next widget with
    // it, O an object that is no widget (a data set)
    const char* children;
};

class DeleteChildWidgetsTest : public ::testing::TestWithParam<ChildrenCase>
{
};

TEST_P(DeleteChildWidgetsTest, DeletesEveryWidgetOnceAndKeepsTheOtherChildren)
{
    auto owner = std::make_unique<QWidget>();
    QList<QPointer<QObject>> widgets;
    QList<QPointer<QObject>> others;
    QMap<QString, int> destroyed;
    TakesSibling* taker = nullptr;
    int n = 0;
    for (const char* c = GetParam().children; *c; ++c) {
        QObject* child = nullptr;
        if (*c == 'O') {
            child = new QObject(owner.get());
            others << child;
        } else {
            QWidget* w = *c == 'T' ? new TakesSibling(owner.get()) : new QWidget(owner.get());
            if (taker) {
                taker->sibling = w;
                taker = nullptr;
            }
            if (*c == 'T')
                taker = static_cast<TakesSibling*>(w);
            child = w;
            widgets << child;
        }
        const QString name = QStringLiteral("c%1").arg(n++);
        child->setObjectName(name);
        QObject::connect(child, &QObject::destroyed, [&destroyed, name] { ++destroyed[name]; });
    }

    forms::DeleteChildWidgets(owner.get());

    for (const QPointer<QObject>& w : widgets)
        EXPECT_TRUE(w.isNull());
    for (const QPointer<QObject>& o : others)
        EXPECT_FALSE(o.isNull());
    EXPECT_EQ(owner->children().size(), others.size());
    owner.reset();
    ASSERT_EQ(destroyed.size(), n);
    for (auto it = destroyed.cbegin(); it != destroyed.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
}

const ChildrenCase kChildrenCases[] = {
    { "three widgets", "WWW" },
    { "three widgets after a data set", "OWWW" },
    { "widgets among data sets", "OWOWWO" },
    { "a widget taking the next one", "WTWW" },
    { "no widget", "OO" },
};

INSTANTIATE_TEST_SUITE_P(Forms, DeleteChildWidgetsTest, ::testing::ValuesIn(kChildrenCases),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.name); });

} // namespace
