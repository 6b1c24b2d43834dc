/*
 * Describes database functions as types, so that a call's inputs and outputs are named members
 * checked by the compiler. Each struct holds the package and function name, an In and an Out, and
 * a params list that ties the database's parameter names to those members. The session stands in
 * the lists without a member of In, so a caller has no field to fill for it. An empty Out means
 * that the call hands back no named value.
 */
#pragma once
// The withholding tables: the tax codes (the entity CFCodTrib, whose insert takes the typed code) and
// the yearly chapters of a withholding type.

#include "database/engine/Declare.h"

namespace corvan::sf
{

// ---- tax codes

struct fnCFCodTribIns {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCFCodTribIns" };
    struct In {
        Text CODTRIB;
        Text DESTRIB;
        Flag FL770S;
    };
    struct Out {
    };
    static constexpr auto params = Params(
        in("CODTRIB", &In::CODTRIB), in("DESTRIB", &In::DESTRIB), in("FL770S", &In::FL770S), session());
};

// Takes the insert's In, so a field added there appears here as well; the params lists are
// separate and both need the new entry.
struct fnCFCodTribUpd {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCFCodTribUpd" };
    using In = fnCFCodTribIns::In;
    struct Out {
    };
    static constexpr auto params = Params(
        in("CODTRIB", &In::CODTRIB), in("DESTRIB", &In::DESTRIB), in("FL770S", &In::FL770S), session());
};

struct fnCFCodTribDel {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCFCodTribDel" };
    struct In {
        Text CODTRIB;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("CODTRIB", &In::CODTRIB), session());
};

// Sends the stamp the caller read with the row and gets the current one back, so that the two can
// be compared to see whether the row has changed since.
struct fnCFCodTribRLkDph {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCFCodTribRLkDph" };
    struct In {
        Text CODTRIB;
        Text TMSLOCK; // as read
    };
    struct Out {
        Text TMSLOCKATTUALE;
    };
    static constexpr auto params = Params(in("CODTRIB", &In::CODTRIB), session(), in("TMSLOCK", &In::TMSLOCK),
        out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

struct fnCFCodTribRls {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCFCodTribRls" };
    using In = fnCFCodTribDel::In;
    struct Out {
    };
    static constexpr auto params = Params(in("CODTRIB", &In::CODTRIB), session());
};

// ---- the chapters of a type in a year: empty chapters remove the link

struct fnCFTipiRitCapPEG {
    static constexpr Declared fn { pk::PkRitenute, "fnCFTipiRitCapPEG" };
    // Type and year are required and identify the link; the rest start empty. Leaving both
    // chapters out is therefore not "unchanged" but the request to remove the link.
    struct In {
        Integer IDTIPORIT;
        Integer ESER;
        Optional<Integer> IDCAPENTRATA = {};
        Optional<Integer> IDCAPSPESA = {};
        Optional<Text> IDCREDDEBS = {};
        Optional<Text> CODCDCENTRATA = {};
        Optional<Text> CODCDCSPESA = {};
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDTIPORIT", &In::IDTIPORIT), in("ESER", &In::ESER),
        in("IDCAPENTRATA", &In::IDCAPENTRATA), in("IDCAPSPESA", &In::IDCAPSPESA),
        in("IDCREDDEBS", &In::IDCREDDEBS), in("CODCDCENTRATA", &In::CODCDCENTRATA),
        in("CODCDCSPESA", &In::CODCDCSPESA), session());
};

// the links of a year carried into the next: how many
struct CFTipiRitCapPEGDuplicaIns {
    static constexpr Declared fn { pk::PkRitenute, "CFTipiRitCapPEGDuplicaIns" };
    struct In {
        Integer ESER;
    };
    struct Out {
        // The count arrives as text; a caller that calculates with it has to convert it.
        Text NUMDUPLICATI;
    };
    static constexpr auto params
        = Params(in("ESER", &In::ESER), session(), out("NUMDUPLICATI", &Out::NUMDUPLICATI));
};

} // namespace corvan::sf
