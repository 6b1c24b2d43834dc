/*
 * Builds a status bar from label panels that are found by index or by object name. The bar keeps
 * its list in step with the widgets it adds and deletes. A panel remembers the untranslated mode
 * word it shows, so that a language change can translate it again; other texts are shown as given.
 */
#include "core/controls/CVStatusBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>

namespace corvan::controls {

namespace {

const char* const ModeWords[] = {
    QT_TRANSLATE_NOOP("corvan::FormMode", "VISTE"),
    QT_TRANSLATE_NOOP("corvan::FormMode", "RICERCA"),
    QT_TRANSLATE_NOOP("corvan::FormMode", "INSERIMENTO"),
    QT_TRANSLATE_NOOP("corvan::FormMode", "MODIFICA"),
};

} // namespace

TCVStatusPanel::TCVStatusPanel(QWidget* parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMargin(1);
    setIndent(3);
}

void TCVStatusPanel::SetPanelWidth(int width)
{
    m_width = width;
    if (width > 0) {
        setFixedWidth(width);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    } else {
        // Both limits left by an earlier fixed width have to be lifted before the panel can
        // stretch again.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        // a long text is cut at the panel's edge: it never widens the window that holds the bar
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
}

void TCVStatusPanel::setText(const QString& text)
{
    // Cleared first, so that a plain text following a mode word is not overwritten at the next
    // language change.
    m_mode.clear();
    for (const char* word : ModeWords)
        if (text == QLatin1String(word))
            m_mode = text;
    QLabel::setText(m_mode.isEmpty() ? text : QCoreApplication::translate("corvan::FormMode", m_mode.toLatin1().constData()));
}

void TCVStatusPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && !m_mode.isEmpty())
        QLabel::setText(QCoreApplication::translate("corvan::FormMode", m_mode.toLatin1().constData()));
    QLabel::changeEvent(event);
}

TCVStatusBar::TCVStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

TCVStatusPanel* TCVStatusBar::Panel(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index] : nullptr;
}

TCVStatusPanel* TCVStatusBar::PanelByName(const QString& name) const
{
    for (TCVStatusPanel* p : m_panels)
        if (p->objectName() == name)
            return p;
    return nullptr;
}

TCVStatusPanel* TCVStatusBar::AddPanel(const QString& name, int width)
{
    auto* panel = new TCVStatusPanel(this);
    panel->setObjectName(name);
    panel->SetPanelWidth(width);
    // Stretch 0 holds a fixed panel at its width; panels without a width get stretch 1 and share
    // the spare room.
    addPermanentWidget(panel, width > 0 ? 0 : 1);
    m_panels.append(panel);
    return panel;
}

void TCVStatusBar::DeletePanel(int index)
{
    if (TCVStatusPanel* p = Panel(index)) {
        // Leaves the list before it is deleted, so no lookup can return a dangling pointer.
        m_panels.removeAt(index);
        removeWidget(p);
        delete p;
    }
}

void TCVStatusBar::SetPanelWidget(int index, QWidget* widget)
{
    TCVStatusPanel* p = Panel(index);
    if (!p)
        return;
    // The first control creates the layout and later ones join it. The cast relies on nothing else
    // giving the panel a layout of another kind.
    auto* layout = p->layout() ? static_cast<QHBoxLayout*>(p->layout()) : new QHBoxLayout(p);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(widget);
}

} // namespace corvan::controls
