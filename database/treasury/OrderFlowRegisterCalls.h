#pragma once
// The register of the orders' flows to the treasurer: a flow is one of payment orders (IDMANINFORM)
// or of collection orders (IDREVINFORM), the other key empty.

#include "database/engine/Declare.h"

namespace corvan::sf
{

struct fnCertifTesor {
    static constexpr Declared fn { pk::PkManRevInform, "fnCertifTesor" };
    struct In {
        Optional<Integer> IDMANINFORM = {};
        Optional<Integer> IDREVINFORM = {};
        Date DTATESOR; // empty: the certification annulled
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDMANINFORM", &In::IDMANINFORM),
        in("IDREVINFORM", &In::IDREVINFORM), in("DTATESOR", &In::DTATESOR), session());
};

// the flow generated again, its file named once written
struct fnRigeneraOrdInf {
    static constexpr Declared fn { pk::PkManRevInform, "fnRigeneraOrdInf" };
    struct In {
        Optional<Integer> IDMANINFORM = {};
        Optional<Integer> IDREVINFORM = {};
        Text DESFILE;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDMANINFORM", &In::IDMANINFORM),
        in("IDREVINFORM", &In::IDREVINFORM), in("DESFILE", &In::DESFILE), session());
};

struct fnRigeneraOrdInfFile {
    static constexpr Declared fn { pk::PkManRevInform, "fnRigeneraOrdInfFile" };
    using In = fnRigeneraOrdInf::In;
    struct Out {
    };
    static constexpr auto params = Params(in("IDMANINFORM", &In::IDMANINFORM),
        in("IDREVINFORM", &In::IDREVINFORM), in("DESFILE", &In::DESFILE), session());
};

// whether the last flow of a year may be deleted: its id and file
struct fnContrDelLast {
    static constexpr Declared fn { pk::PkManRevInform, "fnContrDelLast" };
    struct In {
        Integer ESER;
        Text INDTRAC; // "M" or "R"
    };
    struct Out {
        Text IDINFORM;
        Text DESFILE;
    };
    static constexpr auto params = Params(in("ESER", &In::ESER), in("INDTRAC", &In::INDTRAC), session(),
        out("IDINFORM", &Out::IDINFORM), out("DESFILE", &Out::DESFILE));
};

struct fnOrdInfDelLast {
    static constexpr Declared fn { pk::PkManRevInform, "fnOrdInfDelLast" };
    struct In {
        Text INDTRAC;
        Integer IDINFORM;
    };
    struct Out {
    };
    static constexpr auto params
        = Params(in("INDTRAC", &In::INDTRAC), in("IDINFORM", &In::IDINFORM), session());
};

} // namespace corvan::sf
