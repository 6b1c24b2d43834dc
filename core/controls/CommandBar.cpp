#include "core/controls/CommandBar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionToolBox>
#include <QTimer>
#include <QToolBox>
#include <QVBoxLayout>

#include <algorithm>

namespace corvan {

namespace {

// Widens its bar to its titles when the bar shows and after a change of language.
class TitlesFit : public QObject {
public:
    explicit TitlesFit(QToolBox* bar)
        : QObject(bar)
        , m_bar(bar)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // the form sets the titles again on the same change: they are measured after it
        if (event->type() == QEvent::Show || event->type() == QEvent::LanguageChange)
            QTimer::singleShot(0, this, [this] { fit(); });
        return false;
    }
    void fit()
    {
        if (!m_bar)
            return;
        // the room a title's tab leaves it beside its decoration, and the label's own margins
        QStyleOptionToolBox option;
        option.initFrom(m_bar);
        option.rect = QRect(0, 0, 200, m_bar->fontMetrics().height() + 8);
        const int decoration = 200 - m_bar->style()->subElementRect(QStyle::SE_ToolBoxTabContents, &option, m_bar).width() + 12;
        QFont bold = m_bar->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        int needed = 0;
        for (int i = 0; i < m_bar->count(); ++i)
            needed = std::max(needed, metrics.horizontalAdvance(m_bar->itemText(i)) + decoration);
        if (needed > m_bar->minimumWidth())
            m_bar->setMinimumWidth(std::min(needed, m_bar->maximumWidth()));
    }

private:
    QPointer<QToolBox> m_bar;
};

} // namespace

void FitBarToTitles(QToolBox* bar)
{
    auto* fit = new TitlesFit(bar);
    bar->installEventFilter(fit);
}

QToolBox* CommandBar(QWidget* parent)
{
    auto* bar = new QToolBox(parent);
    bar->setObjectName(QStringLiteral("OutlookBar"));
    bar->setMinimumWidth(190);
    FitBarToTitles(bar);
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
