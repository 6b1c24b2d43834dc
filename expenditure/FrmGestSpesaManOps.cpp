// The expenditure form's operations on liquidations and payment orders, and generation from the form.

#include "expenditure/FrmGestSpesa.h"

namespace corvan::expenditure {

void TFormGestSpesa::connectOrderOps() { }

} // namespace corvan::expenditure
