#pragma once
// The cash situation at a date, in total and by budget title, and the initial balance of a year.

#include "database/engine/Declare.h"

namespace corvan::sf
{

struct fnSituazFinanz {
    static constexpr Declared fn { pk::PkUtilityFinanz, "fnSituazFinanz" };
    struct In {
        Date DTALAVORO;
    };
    // the totals as amounts' texts
    struct Out {
        Text IMPMAND;
        Text IMPPAG;
        Text IMPREV;
        Text IMPRISC;
    };
    static constexpr auto params = Params(in("DTALAVORO", &In::DTALAVORO), out("IMPMAND", &Out::IMPMAND),
        out("IMPPAG", &Out::IMPPAG), out("IMPREV", &Out::IMPREV), out("IMPRISC", &Out::IMPRISC));
};

struct fnCFSaldiCassaInsUpd {
    static constexpr Declared fn { pk::PkUtilityFinanz, "fnCFSaldiCassaInsUpd" };
    struct In {
        Integer ESER;
        Amount IMPORTO;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("ESER", &In::ESER), in("IMPORTO", &In::IMPORTO), session());
};

struct fnVwPrnSituazFinanz {
    static constexpr Declared fn { pk::PkUtilityFinanz, "fnVwPrnSituazFinanz" };
    struct In {
        Date DTALAVORO;
    };
    // the session's views by title
    struct Out {
        Text VISTAENTRATE;
        Text VISTASPESE;
    };
    static constexpr auto params = Params(in("DTALAVORO", &In::DTALAVORO), session(),
        out("VISTAENTRATE", &Out::VISTAENTRATE), out("VISTASPESE", &Out::VISTASPESE));
};

} // namespace corvan::sf
