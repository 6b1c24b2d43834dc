#pragma once
// What the small dialogs of the variations share: the data module they work on, their amount
// boxes and the five surplus amounts that travel between them as texts.

#include "values/Amount.h"

#include "core/controls/Captions.h"

#include <QStringList>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace corvan::controls {
class TCVCurrencyEdit;
}

namespace corvan::budget {

class TDMVariazioni;

// The surplus and deficit types 1 to 5, in this order.
inline constexpr int SurplusTypes = 5;

// The data module of the variations form open now, else the one the open procedures made.
TDMVariazioni* VariationsDM();

// An amount box with its object name; a read-only one reads as a label.
controls::TCVCurrencyEdit* AmountEdit(QWidget* parent, const char* name, bool readOnly = false);

// The right-aligned close button (BtnChiudi) added under `root`; it closes the dialog with 1.
QPushButton* CloseRow(QDialog* dialog, QBoxLayout* root, const char* caption, TrFunction tr);

// The sum of amounts given as the texts of their boxes (an empty or unreadable one counts 0).
Amount SumOfTexts(const QStringList& amounts);

// The five surplus amounts (types 1 to 5) applied on the current budget chapter row: while it is
// being modified those stored (CfAvanzoCap), otherwise five "0". A read that fails is shown under
// `caption` and gives zeros.
QStringList AvanzoDellaRiga(TDMVariazioni* dm, bool modifying, const QString& caption);
// Stores the amounts on the budget row `idVar`, one call per type in type order; a refused type
// does not stop the others. True when every type was stored.
bool SalvaAvanzoRiga(TDMVariazioni* dm, const QString& idVar, const QStringList& amounts, const QString& caption);

} // namespace corvan::budget
