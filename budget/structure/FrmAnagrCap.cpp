#include "budget/structure/FrmAnagrCap.h"

namespace corvan::budget {

TFormAnagrCap::TFormAnagrCap(QWidget* parent)
    : table::TFormTable(parent)
{
}

TFormAnagrCap::~TFormAnagrCap() = default;

void TFormAnagrCap::ShowForm(const QString&, const QString&, const QString&) {}

void TFormAnagrCap::ShowFormPeg(TDMPEG*, const QString&, const QString&, const QString&) {}

} // namespace corvan::budget
