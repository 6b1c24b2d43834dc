#pragma once
// Forward declarations of the data-aware controls, for headers that only hold pointers to them.

namespace corvan::controls {
class TCVCalcButton;
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVEdit;
class TCVLabel;
class TCVMemo;
class TCVRadioGroup;
class TCVStatusBar;
class TCVStatusPanel;
class TCVfcLabel;
class TCVwwDBGrid;
}
