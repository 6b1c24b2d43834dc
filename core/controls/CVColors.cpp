/*
 * Puts background and text colours on widgets through their palette and keeps the mandatory mark
 * up to date. SetMandatoryMark stores the mark as a dynamic property; recolour derives the colour
 * from that mark, the enabled state and the content. Text changes, list selections and
 * EnabledChange events call recolour again, so the colour follows the control by itself.
 */
#include "core/controls/CVColors.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace corvan::controls {

void SetControlColor(QWidget* control, const QColor& color)
{
    QPalette pal = control->palette();
    // Both roles are set because widgets differ in which of them paints their background.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        pal.setColor(group, QPalette::Base, color);
        pal.setColor(group, QPalette::Window, color);
    }
    control->setPalette(pal);
}

QColor ControlColor(const QWidget* control)
{
    return control->palette().color(QPalette::Active, QPalette::Base);
}

void SetControlTextColor(QWidget* control, const QColor& color)
{
    QPalette pal = control->palette();
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        pal.setColor(group, QPalette::Text, color);
        pal.setColor(group, QPalette::WindowText, color);
    }
    control->setPalette(pal);
}

namespace {

const char* const MarkProperty = "corvanMandatoryMark";

bool isEmpty(const QWidget* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text().trimmed().isEmpty();
    // A list counts as empty with no item chosen or with a blank one; other widget types are never
    // empty and so stay white.
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentIndex() < 0 || c->currentText().trimmed().isEmpty();
    return false;
}

void recolour(QWidget* control)
{
    const bool marked = control->property(MarkProperty).toBool();
    SetControlColor(control, marked && control->isEnabled() && isEmpty(control) ? ColorMandatory : ColorNormal);
}

// Recolours its control when it is enabled or disabled.
class MarkWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            recolour(static_cast<QWidget*>(watched));
        // False lets the event go on to the control.
        return false;
    }
};

} // namespace

void SetMandatoryMark(QWidget* control, bool mandatory)
{
    if (!control)
        return;
    // The property exists from the first call on, even when it is false, so the filter and
    // connections are made once per control.
    if (!control->property(MarkProperty).isValid()) {
        // the first mark: follow the value and the enabled state from now on
        control->installEventFilter(new MarkWatcher(control));
        if (auto* e = qobject_cast<QLineEdit*>(control))
            QObject::connect(e, &QLineEdit::textChanged, e, [e] { recolour(e); });
        else if (auto* c = qobject_cast<QComboBox*>(control))
            QObject::connect(c, &QComboBox::currentIndexChanged, c, [c] { recolour(c); });
    }
    control->setProperty(MarkProperty, mandatory);
    recolour(control);
}

bool HasMandatoryMark(const QWidget* control) { return control && control->property(MarkProperty).toBool(); }

} // namespace corvan::controls
