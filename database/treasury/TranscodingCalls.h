/*
 * Describes the calls on the transcoding rows: each struct ties a function's name in the package
 * to its input and output fields, and its parameter list binds each database parameter to the
 * member that carries it. TIPOINF and CODINT together say which row is meant, and CODEXT travels
 * only with the insert and the update.
 */
#pragma once
// The transcoding of the program's codes into the treasurer's (the entity CFTrascDati): its rows are
// the program's, only the external code is changed.

#include "database/engine/Declare.h"

namespace corvan::sf
{

struct fnCFTrascDatiIns {
    static constexpr Declared fn { pk::PkWorkFlow, "fnCFTrascDatiIns" };
    struct In {
        Text TIPOINF;
        Text CODINT;
        Text CODEXT;
    };
    struct Out {
        Text CHIAVE;
    };
    static constexpr auto params = Params(in("TIPOINF", &In::TIPOINF), in("CODINT", &In::CODINT),
        in("CODEXT", &In::CODEXT), session(), out("CHIAVE", &Out::CHIAVE));
};

// Takes the same three values as the insert but returns no CHIAVE.
struct fnCFTrascDatiUpd {
    static constexpr Declared fn { pk::PkWorkFlow, "fnCFTrascDatiUpd" };
    struct In {
        Text TIPOINF;
        Text CODINT;
        Text CODEXT;
    };
    struct Out {
    };
    static constexpr auto params = Params(
        in("TIPOINF", &In::TIPOINF), in("CODINT", &In::CODINT), in("CODEXT", &In::CODEXT), session());
};

struct fnCFTrascDatiDel {
    static constexpr Declared fn { pk::PkWorkFlow, "fnCFTrascDatiDel" };
    struct In {
        Text TIPOINF;
        Text CODINT;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("TIPOINF", &In::TIPOINF), in("CODINT", &In::CODINT), session());
};

struct fnCFTrascDatiRLkDph {
    static constexpr Declared fn { pk::PkWorkFlow, "fnCFTrascDatiRLkDph" };
    struct In {
        Text TIPOINF;
        Text CODINT;
        // Sent along with the row's two codes; the stamp the call answers with comes back
        // separately in TMSLOCKATTUALE, so the caller still has both.
        Text TMSLOCK; // as read
    };
    struct Out {
        Text TMSLOCKATTUALE;
    };
    static constexpr auto params = Params(in("TIPOINF", &In::TIPOINF), in("CODINT", &In::CODINT), session(),
        in("TMSLOCK", &In::TMSLOCK), out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

// Borrows the input of fnCFTrascDatiDel, so a field added there appears here too and needs its own
// entry in this parameter list.
struct fnCFTrascDatiRls {
    static constexpr Declared fn { pk::PkWorkFlow, "fnCFTrascDatiRls" };
    using In = fnCFTrascDatiDel::In;
    struct Out {
    };
    static constexpr auto params = Params(in("TIPOINF", &In::TIPOINF), in("CODINT", &In::CODINT), session());
};

// brings the rows up to the codes there are
struct fnCFTrascDatiUpdAll {
    static constexpr Declared fn { pk::PkWorkFlow, "fnCFTrascDatiUpdAll" };
    struct In {
    };
    struct Out {
    };
    // No row and no session parameter, unlike the other calls here.
    static constexpr auto params = Params();
};

} // namespace corvan::sf
