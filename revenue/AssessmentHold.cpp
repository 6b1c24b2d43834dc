/*
 * Keeps a wizard's lock on one assessment in step with the server through stored functions, all
 * reached by way of Call. The hold's fields change only after a call has succeeded, so a failure
 * leaves the last known state for another try. Release acts only after a Lock that succeeded, and
 * Delete ends by emptying the hold.
 */
#include "revenue/AssessmentHold.h"

#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/DMGestGenerale.h"

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

bool Call(const char* function, QStringList& args)
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    // Without a module instance the result is false, just as when the stored call fails.
    return g && CallStoredFunction(g->Proc(), L("pkGestEntrateAcc"), L(function), args);
}

} // namespace

bool TAssessmentHold::Lock()
{
    QStringList args{idAcc, GetSessionCode(), lockStamp, L("?")};
    if (idAcc.isEmpty() || !Call("fnCFAccCFRevRlkDph", args))
        return false;
    // The fourth argument goes out as "?" and comes back as the renewed stamp, which the next Lock
    // must send.
    lockStamp = args.at(3);
    locked = true;
    return true;
}

bool TAssessmentHold::Release()
{
    // With no lock held the server is not called, so a second Release does no harm.
    if (!locked)
        return true;
    QStringList args{idAcc, GetSessionCode()};
    if (!Call("fnCFAccCFRevRls", args))
        return false;
    locked = false;
    return true;
}

bool TAssessmentHold::Delete()
{
    if (idAcc.isEmpty())
        return true;
    QStringList args{idAcc, GetSessionCode(), L("?")};
    if (!Call("fnCFAccertamentiDel", args))
        return false;
    Clear();
    return true;
}

void TAssessmentHold::Clear()
{
    idAcc.clear();
    lockStamp.clear();
    locked = false;
}

} // namespace corvan::revenue
