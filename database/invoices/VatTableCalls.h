/*
 * Describes the calls on the VAT tables as types: the package and name a call is declared under,
 * its arguments in `In`, its results in `Out`, and in `params` the argument order with the member
 * behind each name. There is no logic here. The handlers in VatTableFunctions.cpp read arguments
 * by the names given in `params`, so a name changed here must change there too. Calls with the
 * same arguments share one `In`, and a field added for one reaches the others. An edit of a
 * register or section takes the lock call first, then the update or deletion, which releases the
 * lock, or the plain release.
 */
#pragma once
// The functions of the VAT tables: rates, the pro-rata of a section, registers and sections by page
// (0 the register, 1 the section), the centres and rates of a section.

#include "database/engine/Declare.h"

namespace corvan::sf
{

// ---- rates: the entity CIAliquote, whose insert is its own (it takes the code and gives no key)

struct fnCIAliquoteIns {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCIAliquoteIns" };
    struct In {
        // Chosen by the caller, not generated: from 1 to 999999999, and refused when a rate
        // already has it.
        Integer IDALIQ;
        Text DESIVA;
        Rate ALIQ;
        // At most one of FLESEN, FLINDET and FLCOMP may be "S"; with none set the rate is an
        // ordinary one.
        Flag FLESEN;
        Flag FLINDET;
        // Kept only when FLINDET is "S", and then above 0 and at most 100; otherwise stored as 0.
        // PERCCOMP follows FLCOMP in the same way.
        Rate PERCINDET;
        Flag FLCOMP;
        Rate PERCCOMP;
        // Required when FLESEN is "S", stored as null for the other kinds.
        Text IDNATURAESE;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDALIQ", &In::IDALIQ), in("DESIVA", &In::DESIVA),
        in("ALIQ", &In::ALIQ), in("FLESEN", &In::FLESEN), in("FLINDET", &In::FLINDET),
        in("PERCINDET", &In::PERCINDET), in("FLCOMP", &In::FLCOMP), in("PERCCOMP", &In::PERCCOMP),
        in("IDNATURAESE", &In::IDNATURAESE), session());
};

// Takes the same fields as the insert, but here IDALIQ finds the row and is not among the columns
// written.
struct fnCIAliquoteUpd {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCIAliquoteUpd" };
    using In = fnCIAliquoteIns::In;
    struct Out {
    };
    static constexpr auto params = Params(in("IDALIQ", &In::IDALIQ), in("DESIVA", &In::DESIVA),
        in("ALIQ", &In::ALIQ), in("FLESEN", &In::FLESEN), in("FLINDET", &In::FLINDET),
        in("PERCINDET", &In::PERCINDET), in("FLCOMP", &In::FLCOMP), in("PERCCOMP", &In::PERCCOMP),
        in("IDNATURAESE", &In::IDNATURAESE), session());
};

struct fnCIAliquoteDel {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCIAliquoteDel" };
    struct In {
        Integer IDALIQ;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDALIQ", &In::IDALIQ), session());
};

struct fnCIAliquoteRLkDph {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCIAliquoteRLkDph" };
    struct In {
        Integer IDALIQ;
        Text TMSLOCK; // as read
    };
    struct Out {
        Text TMSLOCKATTUALE;
    };
    // The session comes before TMSLOCK here, not last as in the calls without a lock reference.
    static constexpr auto params = Params(in("IDALIQ", &In::IDALIQ), session(), in("TMSLOCK", &In::TMSLOCK),
        out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

struct fnCIAliquoteRls {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCIAliquoteRls" };
    using In = fnCIAliquoteDel::In;
    struct Out {
    };
    static constexpr auto params = Params(in("IDALIQ", &In::IDALIQ), session());
};

// ---- the pro-rata of a section and year

struct fnCIProrataInsUpd {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCIProrataInsUpd" };
    struct In {
        Integer IDSEZIVA;
        // Accepted from 1900 to 2100, so a two-digit year is refused.
        Integer ESER;
        // From 0 to 100, both ends allowed; a missing value is refused and not taken as 0.
        Rate PERCENT;
    };
    struct Out {
    };
    static constexpr auto params = Params(
        in("IDSEZIVA", &In::IDSEZIVA), in("ESER", &In::ESER), in("PERCENT", &In::PERCENT), session());
};

// Fails when the section has no pro-rata for that year, so a repeated deletion is reported.
struct fnCIProrataDel {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCIProrataDel" };
    struct In {
        Integer IDSEZIVA;
        Integer ESER;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDSEZIVA", &In::IDSEZIVA), in("ESER", &In::ESER), session());
};

// ---- registers (PAGINA 0) and sections (PAGINA 1)

struct fnSezIvaRegIvaIns {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnSezIvaRegIvaIns" };
    struct In {
        // Decides which of the fields below are read: page 0 takes FLACQVEN, NUMREG, DESREG and
        // FLPERIODO, page 1 the others.
        Integer PAGINA;
        Integer IDREGIVA; // of the new section
        Flag FLRILIVA;
        Text DESSEZ;
        // One to nine letters or digits, unique among the sections of all registers without regard
        // to case.
        Text CODAERARIA;
        // "A" purchases, "V" sales, "C" takings.
        Flag FLACQVEN;
        Integer NUMREG;
        Text DESREG;
        // "M" monthly or "T" quarterly.
        Flag FLPERIODO;
        // The sales section that receives the self-invoices. It is kept only for a relevant
        // section of a purchase register and dropped without a message elsewhere.
        Optional<Integer> IDSEZIVAAUTOF = {};
    };
    struct Out {
    };
    static constexpr auto params = Params(in("PAGINA", &In::PAGINA), in("IDREGIVA", &In::IDREGIVA),
        in("FLRILIVA", &In::FLRILIVA), in("DESSEZ", &In::DESSEZ), in("CODAERARIA", &In::CODAERARIA),
        in("FLACQVEN", &In::FLACQVEN), in("NUMREG", &In::NUMREG), in("DESREG", &In::DESREG),
        in("FLPERIODO", &In::FLPERIODO), in("IDSEZIVAAUTOF", &In::IDSEZIVAAUTOF), session());
};

struct fnSezIvaRegIvaUpd {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnSezIvaRegIvaUpd" };
    struct In {
        Integer PAGINA;
        Integer IDSEZIVA;
        Flag FLRILIVA;
        Text DESSEZ;
        Text CODAERARIA;
        // The key on page 0. On page 1 it may be null; when given, it must be the register the
        // section already belongs to, so an update cannot move a section.
        Integer IDREGIVA;
        Flag FLACQVEN;
        Integer NUMREG;
        Text DESREG;
        Flag FLPERIODO;
        Optional<Integer> IDSEZIVAAUTOF = {};
    };
    struct Out {
    };
    static constexpr auto params
        = Params(in("PAGINA", &In::PAGINA), in("IDSEZIVA", &In::IDSEZIVA), in("FLRILIVA", &In::FLRILIVA),
            in("DESSEZ", &In::DESSEZ), in("CODAERARIA", &In::CODAERARIA), in("IDREGIVA", &In::IDREGIVA),
            in("FLACQVEN", &In::FLACQVEN), in("NUMREG", &In::NUMREG), in("DESREG", &In::DESREG),
            in("FLPERIODO", &In::FLPERIODO), in("IDSEZIVAAUTOF", &In::IDSEZIVAAUTOF), session());
};

// The register or section of a page: its key is the page's.
struct SezIvaRegIvaKey {
    // Only the id of the chosen page is read: with PAGINA 0 that is IDREGIVA, and IDSEZIVA plays
    // no part.
    Integer PAGINA;
    Integer IDSEZIVA;
    Integer IDREGIVA;
};

struct fnSezIvaRegIvaDel {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnSezIvaRegIvaDel" };
    using In = SezIvaRegIvaKey;
    struct Out {
    };
    static constexpr auto params = Params(
        in("PAGINA", &In::PAGINA), in("IDSEZIVA", &In::IDSEZIVA), in("IDREGIVA", &In::IDREGIVA), session());
};

struct fnSezIvaRegIvaRlkDph {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnSezIvaRegIvaRlkDph" };
    struct In {
        Integer PAGINA;
        Integer IDSEZIVA;
        Integer IDREGIVA;
        Text TMSLOCK; // as read
    };
    struct Out {
        // Equal to the TMSLOCK passed in, because the lock is given only when that still matches
        // the row.
        Text TMSLOCKATTUALE;
    };
    static constexpr auto params
        = Params(in("PAGINA", &In::PAGINA), in("IDSEZIVA", &In::IDSEZIVA), in("IDREGIVA", &In::IDREGIVA),
            session(), in("TMSLOCK", &In::TMSLOCK), out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

struct fnSezIvaRegIvaRls {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnSezIvaRegIvaRls" };
    using In = SezIvaRegIvaKey;
    struct Out {
    };
    static constexpr auto params = Params(
        in("PAGINA", &In::PAGINA), in("IDSEZIVA", &In::IDSEZIVA), in("IDREGIVA", &In::IDREGIVA), session());
};

// ---- centres and rates of a section

struct SectionCentre {
    Integer IDSEZIVA;
    Integer NUMCDR;
};

struct fnCFSezIvaCDRIns {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCFSezIvaCDRIns" };
    using In = SectionCentre;
    struct Out {
    };
    static constexpr auto params
        = Params(in("IDSEZIVA", &In::IDSEZIVA), in("NUMCDR", &In::NUMCDR), session());
};

struct fnCFSezIvaCDRDel {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCFSezIvaCDRDel" };
    using In = SectionCentre;
    struct Out {
    };
    static constexpr auto params
        = Params(in("IDSEZIVA", &In::IDSEZIVA), in("NUMCDR", &In::NUMCDR), session());
};

// Both calls that take this pair also need the caller to hold the lock of the rate IDALIQ, not
// that of the section.
struct SectionRate {
    Integer IDSEZIVA;
    Integer IDALIQ;
};

struct fnCISezIvaAliqIns {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCISezIvaAliqIns" };
    using In = SectionRate;
    struct Out {
    };
    static constexpr auto params
        = Params(in("IDSEZIVA", &In::IDSEZIVA), in("IDALIQ", &In::IDALIQ), session());
};

struct fnCISezIvaAliqDel {
    static constexpr Declared fn { pk::PkIvaTabBase, "fnCISezIvaAliqDel" };
    using In = SectionRate;
    struct Out {
    };
    static constexpr auto params
        = Params(in("IDSEZIVA", &In::IDSEZIVA), in("IDALIQ", &In::IDALIQ), session());
};

} // namespace corvan::sf
