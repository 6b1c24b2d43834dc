#pragma once
// The treasurer's return file of payments and collections: the booking of its staged lines, and the
// window's closing that clears them and gives the table's lock back.

#include "database/engine/Declare.h"

namespace corvan::sf
{

struct fnContabPagInc {
    static constexpr Declared fn { pk::PkTracRitorno, "fnContabPagInc" };
    struct In {
    };
    struct Out {
    };
    static constexpr auto params = Params(session("CODSES"));
};

struct fnChiusuraForm {
    static constexpr Declared fn { pk::PkTracRitorno, "fnChiusuraForm" };
    struct In {
    };
    struct Out {
    };
    static constexpr auto params = Params(session("CODSES"));
};

} // namespace corvan::sf
