/*
 * Runs stored functions and re-reads data sets for the form's commands, treating a null or closed
 * data set as empty.
 */
#include "expenditure/GestSpesaCalls.h"

#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "movements/DMGestGenerale.h"

namespace corvan::expenditure::calls {

bool Call(const QString& package, const QString& function, QStringList& args)
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // The main module's procedure is the fallback; with neither available the result is false and
    // args stays as it was.
    TCVStoredProc* proc = dm && dm->Proc() ? dm->Proc() : (DMMain ? &DMMain->Stored : nullptr);
    return proc && CallStoredFunction(proc, package, function, args);
}

void Reread(TDataSet* dataSet)
{
    if (dataSet && dataSet->active())
        table::RefreshKeepingPosition(dataSet);
}

bool IsEmpty(TDataSet* dataSet) { return !dataSet || !dataSet->active() || dataSet->isEmpty(); }

} // namespace corvan::expenditure::calls
