#pragma once
// The bar at a form's side that holds its commands: pages of buttons one under the other, one page
// open at a time. Pages and buttons keep their captions like TrCaption's.

#include "core/controls/Captions.h"

class QPushButton;
class QToolBox;
class QVBoxLayout;
class QWidget;

namespace corvan {

// The bar ("OutlookBar"), not yet placed in a layout.
QToolBox* CommandBar(QWidget* parent);
// A page of the bar; its buttons go into the layout returned, the stretch after them is the caller's.
QVBoxLayout* CommandPage(QToolBox* bar, const char* caption, TrFunction tr);
// A button named `name` added to the page.
QPushButton* CommandButton(QWidget* parent, QVBoxLayout* page, const char* name, const char* caption, TrFunction tr);
// Keeps a bar at least as wide as the titles of its pages need (the open page's is bold), in the
// language of the moment: German titles are longer, and a narrow bar cuts them.
void FitBarToTitles(QToolBox* bar);

} // namespace corvan
