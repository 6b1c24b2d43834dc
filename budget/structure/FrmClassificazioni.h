#pragma once
// TFormClassificazioni: the classifications the body defines for itself (a code and a description in
// every language), linked with an amount to commitments, chapters and payment orders through
// TFormDlgClass. Opened over the caller's TDMTabBase when one exists.

#include "core/table/FormTable.h"

namespace corvan::budget {

class TFormClassificazioni {
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
};

} // namespace corvan::budget
