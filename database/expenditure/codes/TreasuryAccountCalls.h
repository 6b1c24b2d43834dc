/*
 * Describes the calls on the treasury's accounts as types: fn names the function, In and Out hold
 * what goes in and comes back, and params ties each parameter name to its field. The order of
 * params is part of each description, and session() has a place in every list without a field in
 * In. DeclareTreasuryCodes hands the five types to CheckDeclared.
 */
#pragma once
// The treasury's accounts (the entity CFContiTesoreria): an account may be the default of either side.

#include "database/engine/Declare.h"

namespace corvan::sf
{

struct fnCFContiTesoreriaIns {
    static constexpr Declared fn { pk::PkGestServ, "fnCFContiTesoreriaIns" };
    struct In {
        Text CODCONTO;
        Text DESCONTO;
        Flag FLDEFAULTS;
        Flag FLDEFAULTE;
    };
    struct Out {
        Text CHIAVE;
    };
    static constexpr auto params = Params(in("CODCONTO", &In::CODCONTO), in("DESCONTO", &In::DESCONTO),
        in("FLDEFAULTS", &In::FLDEFAULTS), in("FLDEFAULTE", &In::FLDEFAULTE), session(),
        out("CHIAVE", &Out::CHIAVE));
};

struct fnCFContiTesoreriaUpd {
    static constexpr Declared fn { pk::PkGestServ, "fnCFContiTesoreriaUpd" };
    using In = fnCFContiTesoreriaIns::In;
    // Empty because params binds no out parameter: the call gives back no field of its own.
    struct Out {
    };
    static constexpr auto params = Params(in("CODCONTO", &In::CODCONTO), in("DESCONTO", &In::DESCONTO),
        in("FLDEFAULTS", &In::FLDEFAULTS), in("FLDEFAULTE", &In::FLDEFAULTE), session());
};

struct fnCFContiTesoreriaDel {
    static constexpr Declared fn { pk::PkGestServ, "fnCFContiTesoreriaDel" };
    struct In {
        Text CODCONTO;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("CODCONTO", &In::CODCONTO), session());
};

struct fnCFContiTesoreriaRLkDph {
    static constexpr Declared fn { pk::PkGestServ, "fnCFContiTesoreriaRLkDph" };
    struct In {
        Text CODCONTO;
        Text TMSLOCK; // as read
    };
    struct Out {
        Text TMSLOCKATTUALE;
    };
    // session() stands between CODCONTO and TMSLOCK here, not after the inputs as in the insert.
    // The caller's stamp goes in and TMSLOCKATTUALE comes back beside it.
    static constexpr auto params = Params(in("CODCONTO", &In::CODCONTO), session(),
        in("TMSLOCK", &In::TMSLOCK), out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

struct fnCFContiTesoreriaRls {
    static constexpr Declared fn { pk::PkGestServ, "fnCFContiTesoreriaRls" };
    using In = fnCFContiTesoreriaDel::In;
    struct Out {
    };
    static constexpr auto params = Params(in("CODCONTO", &In::CODCONTO), session());
};

} // namespace corvan::sf
