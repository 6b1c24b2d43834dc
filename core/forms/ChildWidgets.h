#pragma once

class QObject;

namespace corvan::forms
{

// Deletes the widgets among the direct children of `owner`, in the order they were made, and leaves
// its other children alone: a form calls it in its destructor so that its controls go before the data
// sets and members they are bound to, which would otherwise go first. A widget that takes a sibling
// with it is not deleted twice.
void DeleteChildWidgets(QObject* owner);

} // namespace corvan::forms
