#include "core/forms/ChildWidgets.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace corvan::forms
{

void DeleteChildWidgets(QObject* owner)
{
    if (!owner)
        return;
    // From a list of our own: each delete takes the child out of the owner's list, and walking that
    // list meanwhile skipped children and then read the ones already freed.
    QList<QPointer<QObject>> widgets;
    for (QObject* child : owner->children())
        if (child->isWidgetType())
            widgets.append(child);
    for (const QPointer<QObject>& child : widgets)
        delete child.data();
}

} // namespace corvan::forms
