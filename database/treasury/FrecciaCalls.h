/*
 * Describes the calls to the pkFreccia functions as typed structs, with no logic of their own. In
 * each struct, fn names the package and function, In holds what the caller fills, Out what comes
 * back, and params ties each parameter name to its member. CODSES is bound to the session instead
 * of a member, so a caller has no field to set for it.
 */
#pragma once
// The "Freccia" flows: their import, the receipt linked to a flow, the booking of its slips.

#include "database/engine/Declare.h"

namespace corvan::sf
{

struct fnCIFrecciaImport {
    static constexpr Declared fn { pk::PkFreccia, "fnCIFrecciaImport" };
    struct In {
    };
    struct Out {
        // Comes back as Text, while fnCIFrecciaUpd and fnCIFrecciaDel take NUMTRAC as an Integer,
        // so it needs converting before it is passed on to them.
        Text NUMTRAC;
    };
    static constexpr auto params = Params(session("CODSES"), out("NUMTRAC", &Out::NUMTRAC));
};

struct fnCIDettFrecciaContab {
    static constexpr Declared fn { pk::PkFreccia, "fnCIDettFrecciaContab" };
    struct In {
        // The only value the caller gives: the booking cannot be narrowed to one flow or slip from
        // here.
        Integer ESER;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("ESER", &In::ESER), session("CODSES"));
};

struct fnCIFrecciaUpd {
    static constexpr Declared fn { pk::PkFreccia, "fnCIFrecciaUpd" };
    struct In {
        Integer ESER;
        Integer NUMTRAC;
        Integer IDRILEVREGOL;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("ESER", &In::ESER), in("NUMTRAC", &In::NUMTRAC),
        in("IDRILEVREGOL", &In::IDRILEVREGOL), session("CODSES"));
};

struct fnCIFrecciaDel {
    static constexpr Declared fn { pk::PkFreccia, "fnCIFrecciaDel" };
    struct In {
        Integer ESER;
        Integer NUMTRAC;
    };
    struct Out {
    };
    static constexpr auto params
        = Params(in("ESER", &In::ESER), in("NUMTRAC", &In::NUMTRAC), session("CODSES"));
};

struct fnCIDettFrecciaUpd {
    static constexpr Declared fn { pk::PkFreccia, "fnCIDettFrecciaUpd" };
    struct In {
        Integer ESER;
        Integer NUMTRAC;
        // Needed beside ESER and NUMTRAC because FLCONTAB is set on a single slip, not on the
        // whole flow.
        Integer NUMPROGR;
        Flag FLCONTAB;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("ESER", &In::ESER), in("NUMTRAC", &In::NUMTRAC),
        in("NUMPROGR", &In::NUMPROGR), in("FLCONTAB", &In::FLCONTAB), session("CODSES"));
};

struct fnVwPrnFreccia {
    static constexpr Declared fn { pk::PkFreccia, "fnVwPrnFreccia" };
    struct In {
        Integer ESER;
        Integer NUMTRACDA;
        Integer NUMTRACA;
        Date DTADA;
        Date DTAA;
        Text FILTRO;
    };
    // the session's views of the details and the totals
    struct Out {
        Text VWDETT;
        Text VWTOT;
    };
    static constexpr auto params = Params(in("ESER", &In::ESER), in("NUMTRACDA", &In::NUMTRACDA),
        in("NUMTRACA", &In::NUMTRACA), in("DTADA", &In::DTADA), in("DTAA", &In::DTAA),
        in("FILTRO", &In::FILTRO), session("CODSES"), out("VWDETT", &Out::VWDETT), out("VWTOT", &Out::VWTOT));
};

} // namespace corvan::sf
