#pragma once
// The budget's files for the treasurer, staged for the session under their kind: the variations of a
// year, the budget's items and amounts of a part, the public-finance file.

#include "database/engine/Declare.h"

namespace corvan::sf
{

struct fnTracVarBil {
    static constexpr Declared fn { pk::PkTracTesorBilVar, "fnTracVarBil" };
    struct In {
        Integer ESER;
        Integer DANUMVAR;
        Integer ANUMVAR;
    };
    struct Out {
    };
    static constexpr auto params = Params(
        in("ESER", &In::ESER), in("DANUMVAR", &In::DANUMVAR), in("ANUMVAR", &In::ANUMVAR), session("CODSES"));
};

struct fnTracBilVoci {
    static constexpr Declared fn { pk::PkTracTesorBilVar, "fnTracBilVoci" };
    struct In {
        Integer ESER;
        Text PARTE;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("ESER", &In::ESER), in("PARTE", &In::PARTE), session("CODSES"));
};

struct fnTracBilImpo {
    static constexpr Declared fn { pk::PkTracTesorBilVar, "fnTracBilImpo" };
    using In = fnTracBilVoci::In;
    struct Out {
    };
    static constexpr auto params = Params(in("ESER", &In::ESER), in("PARTE", &In::PARTE), session("CODSES"));
};

struct fnTracFinPub {
    static constexpr Declared fn { pk::PkTracTesorBilVar, "fnTracFinPub" };
    struct In {
        Integer ESER;
        Text TIPOFILE;
        Date DTARIF;
    };
    struct Out {
    };
    static constexpr auto params = Params(
        in("ESER", &In::ESER), in("TIPOFILE", &In::TIPOFILE), in("DTARIF", &In::DTARIF), session("CODSES"));
};

} // namespace corvan::sf
