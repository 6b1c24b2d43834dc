#include "core/controls/CVColors.h"

#include <QPalette>
#include <QWidget>

namespace corvan::controls {

void SetControlColor(QWidget* control, const QColor& color)
{
    QPalette pal = control->palette();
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

} // namespace corvan::controls
