/*
 * Opens the cash movement form TFormGestMovCassa for the payments kind, passing caption, user and
 * rights through unchanged.
 */
#include "treasury/FrmGestPagS.h"

#include "treasury/FrmGestMovCassa.h"

namespace corvan::treasury {

void TFormGestPagS::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormGestMovCassa::ShowForm(PaymentsKind(), caption, user, rights);
}

} // namespace corvan::treasury
