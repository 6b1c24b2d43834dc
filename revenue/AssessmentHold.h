#pragma once
// The hold of a revenue wizard on the assessment of its run: the lock stamp last read or renewed and
// whether the run holds the lock (fnCFAccCFRevRlkDph, fnCFAccCFRevRls), and the deletion of an
// assessment the run made (fnCFAccertamentiDel). Every call is the session's.

#include <QString>

namespace corvan::revenue {

struct TAssessmentHold {
    QString idAcc;
    QString lockStamp;
    bool locked = false;

    // Locks the assessment on the stamp held, which the server renews; false without an id.
    bool Lock();
    // Gives back a lock the run holds; true when none is held afterwards.
    bool Release();
    // Deletes the assessment (nothing to do without an id); the hold is emptied once it is gone.
    bool Delete();
    void Clear();
};

} // namespace corvan::revenue
