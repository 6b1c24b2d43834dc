/*
 * Opens the shared cash movement form with the collections kind, passing its arguments on
 * unchanged.
 */
#include "treasury/FrmGestIncE.h"

#include "treasury/FrmGestMovCassa.h"

namespace corvan::treasury {

void TFormGestIncE::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormGestMovCassa::ShowForm(CollectionsKind(), caption, user, rights);
}

} // namespace corvan::treasury
