/*
 * Binds a register print form to the general module's session and call object, passing nulls on
 * while that module does not exist.
 */
#include "movements/SidePrintForm.h"

#include "movements/DMGestGenerale.h"

namespace corvan::movements {

namespace {
TDMGestGenerale* General() { return TDMGestGenerale::instance(); }
} // namespace

TSidePrintForm::TSidePrintForm(const char* objectName, bool customTemplates, const QString& package, QWidget* parent)
    : print::TPrintForm(objectName, customTemplates, General() ? General()->Session() : nullptr, General() ? General()->Proc() : nullptr, package,
                        parent)
{
}

TCVOraSession* TSidePrintForm::GeneralSession() { return General() ? General()->Session() : nullptr; }

void TSidePrintForm::RestoreLookUps()
{
    // Without the general module there are no shared look-ups to reset, so nothing happens.
    if (TDMGestGenerale* g = General())
        g->RipristinaQuery();
}

} // namespace corvan::movements
