#pragma once
// The link to the personnel schema whose pay is posted: recorded in the options, then tried.

#include "database/engine/Declare.h"

namespace corvan::sf
{

struct fnAggCFOpzioniDromal {
    static constexpr Declared fn { pk::PkUtilityCont, "fnAggCFOpzioniDromal" };
    struct In {
        Text SERVIZIO;
        Text UTENTE;
    };
    struct Out {
    };
    static constexpr auto params
        = Params(in("SERVIZIO", &In::SERVIZIO), in("UTENTE", &In::UTENTE), session("CODSES"));
};

// the password stays in the client's secret store: the form sends it empty
struct fnCPDBLinkPaghe {
    static constexpr Declared fn { pk::PkUtilityCont, "fnCPDBLinkPaghe" };
    struct In {
        Optional<Text> PASSWORD = {};
    };
    struct Out {
    };
    static constexpr auto params = Params(in("PASSWORD", &In::PASSWORD), session("CODSES"));
};

struct fnCPDBLinkPagheTest {
    static constexpr Declared fn { pk::PkUtilityCont, "fnCPDBLinkPagheTest" };
    struct In {
    };
    struct Out {
    };
    static constexpr auto params = Params();
};

} // namespace corvan::sf
