#include "core/controls/CommandBar.h"

#include <QPushButton>
#include <QToolBox>
#include <QVBoxLayout>

#include <algorithm>

namespace corvan {

QToolBox* CommandBar(QWidget* parent)
{
    auto* bar = new QToolBox(parent);
    bar->setObjectName(QStringLiteral("OutlookBar"));
    bar->setMinimumWidth(190);
    return bar;
}

QVBoxLayout* CommandPage(QToolBox* bar, const char* caption, TrFunction tr)
{
    auto* page = new QWidget(bar);
    auto* l = new QVBoxLayout(page);
    TrCaption(page, caption, tr, CaptionRole::TabTitle);
    bar->addItem(page, QString());
    return l;
}

QPushButton* CommandButton(QWidget* parent, QVBoxLayout* page, const char* name, const char* caption, TrFunction tr)
{
    auto* b = TrCaption(new QPushButton(parent), caption, tr);
    b->setObjectName(QString::fromLatin1(name));
    page->addWidget(b);
    // the bar is as wide as its longest caption, so that no page needs a scroll bar
    for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
        if (auto* bar = qobject_cast<QToolBox*>(w)) {
            bar->setMinimumWidth(std::max(bar->minimumWidth(), b->sizeHint().width() + 40));
            break;
        }
    return b;
}

} // namespace corvan
