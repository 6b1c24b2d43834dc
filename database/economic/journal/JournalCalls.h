#pragma once
// The functions of the journal's entries: the dates of an entry checked, the accrual or deferral of
// an entry worked out.

#include "database/engine/Declare.h"

namespace corvan::sf
{

// type "0" normal, "1" accrual, "2" deferral
struct fnContrDate {
    static constexpr Declared fn { pk::PkEcon, "fnContrDate" };
    struct In {
        Flag FLTIPOREG;
        Integer ESER;
        Date DATAREG;
        Date DTAINI;
        Date DTAFIN;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("FLTIPOREG", &In::FLTIPOREG), in("ESER", &In::ESER),
        in("DATAREG", &In::DATAREG), in("DTAINI", &In::DTAINI), in("DTAFIN", &In::DTAFIN));
};

struct fnCalcRatRisc {
    static constexpr Declared fn { pk::PkEcon, "fnCalcRatRisc" };
    struct In {
        Integer IDPRIMANOTA;
        Flag FLTIPOREG;
        Integer ESER;
        Date DTAINI;
        Date DTAFIN;
    };
    struct Out {
        Text MASTROBIL; // the balance-sheet ledger of the share
        Amount IMPDAREBIL;
        Amount IMPAVEREBIL;
        Amount IMPDAREEC;
        Amount IMPAVEREEC;
    };
    static constexpr auto params = Params(in("IDPRIMANOTA", &In::IDPRIMANOTA),
        in("FLTIPOREG", &In::FLTIPOREG), in("ESER", &In::ESER), in("DTAINI", &In::DTAINI),
        in("DTAFIN", &In::DTAFIN), session("CODSES"), out("MASTROBIL", &Out::MASTROBIL),
        out("IMPDAREBIL", &Out::IMPDAREBIL), out("IMPAVEREBIL", &Out::IMPAVEREBIL),
        out("IMPDAREEC", &Out::IMPDAREEC), out("IMPAVEREEC", &Out::IMPAVEREEC));
};

} // namespace corvan::sf
