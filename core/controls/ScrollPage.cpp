#include "core/controls/ScrollPage.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace corvan::controls {

namespace {

// Asks for the whole of its page where the screen has room for it: scroll bars only where it has not.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        QSize size = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
        size += QSize(2 * frameWidth() + verticalScrollBar()->sizeHint().width(), 2 * frameWidth());
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        return screen ? size.boundedTo(screen->availableSize()) : size;
    }
};

} // namespace

QScrollArea* ScrollPageContents(QWidget* page, QWidget* below)
{
    QLayout* layout = page->layout();
    if (!layout)
        return nullptr;
    if (below)
        layout->removeWidget(below);
    auto* area = new PageScrollArea(page);
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto* contents = new QWidget(area);
    contents->setObjectName(page->objectName() + QStringLiteral("Contents"));
    // a widget takes the layout off its former widget, and the widgets laid out in it with it
    contents->setLayout(layout);
    area->setWidget(contents);
    // the page shows through, as it did before it scrolled
    area->viewport()->setAutoFillBackground(false);
    contents->setAutoFillBackground(false);
    auto* fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(area);
    if (below)
        fill->addWidget(below);
    return area;
}

} // namespace corvan::controls
