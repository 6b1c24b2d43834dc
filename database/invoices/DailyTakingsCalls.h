/*
 * Declares the five calls that lay out a month of takings and write single ones, as types that
 * callers can fill in. Each struct ties a package and function name to an In with the arguments,
 * an Out that is empty here, and a params list linking argument names to the In members. The
 * handlers read their arguments by these same names, so a renamed argument has to change in both
 * places.
 */
#pragma once
// The functions of the daily takings of a takings register's section: the month laid out for the
// session by rate, the takings of a day written under the section's lock.

#include "database/engine/Declare.h"

namespace corvan::sf
{

struct fnCICorrisPerAliqIns {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCICorrisPerAliqIns" };
    struct In {
        Integer IDSEZIVA;
        Integer MESE;
        Integer ANNO;
    };
    struct Out {
    };
    // The session is an entry of the list but not a member of In, so a caller does not fill it in
    // there.
    static constexpr auto params
        = Params(in("IDSEZIVA", &In::IDSEZIVA), in("MESE", &In::MESE), in("ANNO", &In::ANNO), session());
};

struct fnCICorrisPerAliqDel {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCICorrisPerAliqDel" };
    struct In {
        Integer IDSEZIVA;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDSEZIVA", &In::IDSEZIVA), session());
};

struct fnCICorrispIns {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCICorrispIns" };
    struct In {
        Integer IDSEZIVA;
        Integer IDALIQ;
        Text NUMCORR;
        Date DTACORR;
        Text DESCORR;
        Amount IMPLORDO;
        Optional<Integer> IDCORRISPCORR = {}; // the row the form showed
    };
    struct Out {
    };
    // The session stands before IDCORRISPCORR here, not at the end as in the other calls; keep the
    // order of the list when adding an argument.
    static constexpr auto params = Params(in("IDSEZIVA", &In::IDSEZIVA), in("IDALIQ", &In::IDALIQ),
        in("NUMCORR", &In::NUMCORR), in("DTACORR", &In::DTACORR), in("DESCORR", &In::DESCORR),
        in("IMPLORDO", &In::IMPLORDO), session(), in("IDCORRISPCORR", &In::IDCORRISPCORR));
};

// Has no IDALIQ: the update takes the rate from the stored row, so changing a rate means deleting
// the row and inserting a new one.
struct fnCICorrispUpd {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCICorrispUpd" };
    struct In {
        Integer IDCORRISP;
        Integer IDSEZIVA;
        Text NUMCORR;
        Date DTACORR;
        Text DESCORR;
        Amount IMPLORDO;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDCORRISP", &In::IDCORRISP), in("IDSEZIVA", &In::IDSEZIVA),
        in("NUMCORR", &In::NUMCORR), in("DTACORR", &In::DTACORR), in("DESCORR", &In::DESCORR),
        in("IMPLORDO", &In::IMPLORDO), session());
};

struct fnCICorrispDel {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCICorrispDel" };
    struct In {
        Integer IDCORRISP;
        Integer IDSEZIVA;
    };
    struct Out {
    };
    static constexpr auto params
        = Params(in("IDCORRISP", &In::IDCORRISP), in("IDSEZIVA", &In::IDSEZIVA), session());
};

} // namespace corvan::sf
