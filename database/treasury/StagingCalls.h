#pragma once
// The lines a session staged for a file.

#include "database/engine/Declare.h"

namespace corvan::sf
{

// all the session's staged lines, of every kind
struct fnCTTracciatiDel {
    static constexpr Declared fn { pk::PkTracTesor, "fnCTTracciatiDel" };
    struct In {
    };
    struct Out {
    };
    static constexpr auto params = Params(session("CODSES"));
};

struct fnCTTracciatiDelTipo {
    static constexpr Declared fn { pk::PkTracTesor, "fnCTTracciatiDelTipo" };
    struct In {
        Text INDTRAC;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("INDTRAC", &In::INDTRAC), session("CODSES"));
};

} // namespace corvan::sf
