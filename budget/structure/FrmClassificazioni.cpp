#include "budget/structure/FrmClassificazioni.h"

namespace corvan::budget {

void TFormClassificazioni::ShowForm(const QString&, const QString&, const QString&) {}

} // namespace corvan::budget
