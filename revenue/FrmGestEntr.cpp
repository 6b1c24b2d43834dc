#include "revenue/FrmGestEntr.h"

namespace corvan::revenue {

namespace {
TFormGestEntr* g_form = nullptr;
}

void RegisterRevenueForms() {}

TFormGestEntr::TFormGestEntr(QWidget* parent) : QDialog(parent) { g_form = this; }
TFormGestEntr::~TFormGestEntr()
{
    if (g_form == this)
        g_form = nullptr;
}
TFormGestEntr* TFormGestEntr::instance() { return g_form; }
QString TFormGestEntr::ChosenYear() const { return QString(); }
void TFormGestEntr::PositionOnShownMovement() {}

} // namespace corvan::revenue
