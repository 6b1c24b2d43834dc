#include "budget/structure/FrmStampaPEGResp.h"

namespace corvan::budget {

void TFormStampaPEGResp::ShowForm(const QString&, const QString&, bool) {}

} // namespace corvan::budget
