// The expenditure form's operations on a commitment and those its three pages share: details,
// variations, invoices, purchase orders, CUP and CIG, object and act, cost centres, residual items.

#include "expenditure/FrmGestSpesa.h"

namespace corvan::expenditure {

void TFormGestSpesa::connectCommitmentOps() { }

} // namespace corvan::expenditure
