#pragma once
// The names the movement forms of both sides hold by pointer: the data sets and controls of the
// core, the widgets of their layouts and the frames of the other subsystems they embed.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace corvan {
namespace budget {
class TFramCapArt;
}
namespace creditors {
class TFramCredDeb;
}
namespace forms {
class TFrmFramLang;
}
namespace movements {
class TBudgetPanel;
class TDMGestGenerale;
class TMovementChoicePage;
}
}
