#pragma once
// The open procedures of the payroll posting (CONTPAGHE) and of the link to the personnel schema
// (CREALINK). `confirm` is the confirmation asked before a generation (the expenditure's
// TFormConfermaGen, which this folder cannot reach itself).

#include "treasury/FrmContStip.h"

namespace corvan::treasury {

void RegisterPayrollForms(TFormContStip::Confirmation confirm);

} // namespace corvan::treasury
