// The lock pairs of the revenue form's modify mode, as the expenditure ones (MovementLocks.cpp): the
// assessment's lock holds its collection orders too; an order's lock holds the order alone, and a
// lock of its assessment by another session, which holds the order as well, refuses it. The order's
// second lock holds its chapter while the order is changed inside its edit bracket.

#include "database/expenditure/MovementChain.h"

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

} // namespace

void RegisterRevenueLockFunctions()
{
    using namespace chain;
    const QString kAcc = S("pkGestEntrateAcc"), kRev = S("pkGestEntrateRev");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    // FLAG: "S" from the revenue form and its dialogs

    RegisterFunction(kAcc, S("fnCFAccCFRevRlkDph"), {id("IDACC"), SessionParam(), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE"))},
                     [](CallContext& c) { return LockChain(c, Kind::Assessment); });
    RegisterFunction(kAcc, S("fnCFAccCFRevRls"), {id("IDACC"), SessionParam()},
                     [](CallContext& c) { return ReleaseChain(c, Kind::Assessment); });

    // TMSLOCKACC: the stamp of the order's assessment as it is now
    RegisterFunction(kRev, S("fnCFRevCFAccRlkDph"),
                     {id("IDREV"), SessionParam(), In(S("TMSLOCK")), In(S("FLAG"), ParamType::Flag), Out(S("TMSLOCKACC")),
                      Out(S("TMSLOCKATTUALE"))},
                     [](CallContext& c) {
                         const int r = LockChain(c, Kind::CollectionOrder);
                         if (r >= 1)
                             c.setOutput(S("TMSLOCKACC"),
                                         c.sql().scalar(S("SELECT a.TMSLOCK FROM CFREVERSALI r JOIN CFACCERTAMENTI a ON a.IDACC = r.IDACC "
                                                          "WHERE r.IDREV = ?"),
                                                        {c.value(0)})
                                             .toString());
                         return r;
                     });
    RegisterFunction(kRev, S("fnCfRevCfAccRls"), {id("IDREV"), SessionParam(), In(S("FLAG"), ParamType::Flag)},
                     [](CallContext& c) { return ReleaseChain(c, Kind::CollectionOrder); });

    RegisterFunction(kRev, S("fnCFRevCFAccUEBRlkDph"), {id("IDREV"), SessionParam(), Out(S("TMSLOCKATTUALE"))},
                     [](CallContext& c) { return LockOrderChapter(c, Kind::CollectionOrder); });
    RegisterFunction(kRev, S("fnCFRevCFAccUEBRls"), {id("IDREV"), SessionParam()},
                     [](CallContext& c) { return ReleaseOrderChapter(c, Kind::CollectionOrder); });
}

} // namespace corvan::db
