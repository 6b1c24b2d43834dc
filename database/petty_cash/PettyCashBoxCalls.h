/*
 * Describes, as types with no logic of their own, the stored calls that the petty-cash forms make
 * on boxes, reasons and shares. Each struct ties a package and a function name to typed input and
 * output fields, and its params list fixes the order in which they travel, with session() marking
 * the session's slot. PettyCashBoxes.cpp passes most of these types to CheckDeclared beside the
 * entity they belong to, and gives its own body to the reason insert and the share delete. A field
 * added to an input therefore has to be added to params as well, at the right position.
 */
#pragma once
// The boxes of the petty cash (the entity ECCasse, its key given by the insert), the reasons of the
// vouchers' lines (the entity ECCausali, whose code is typed) and a draw's shares of the boxes.

#include "database/engine/Declare.h"

namespace corvan::sf
{

// ---- boxes: the coordinates of the kind only (cash none, postal its account, bank the others)

struct BoxValues {
    Text APP;
    Text DESCASSA;
    // "B", "P" or "C". It decides which of the optional coordinates below survive: CheckBox clears
    // those of the other kinds, so a "P" box sent with both CCBANC and CCPOST keeps only CCPOST.
    Text FLTIPOCASSA;
    // Must name a subject of the register with FLECONOMO = 'S', or the box is refused.
    Integer IDCREDDEB;
    Optional<Integer> IDRAGENZIA = {};
    Optional<Text> CHECKDIGIT = {};
    Optional<Text> CIN = {};
    Optional<Text> CCBANC = {};
    Optional<Text> BBAN = {};
    Optional<Text> CCPOST = {};
};

struct fnECCasseIns {
    static constexpr Declared fn { pk::PkGestCassaEcon, "fnECCasseIns" };
    using In = BoxValues;
    struct Out {
        // The generated key comes back as text, although the other box calls take it as the
        // integer IDCASSA.
        Text CHIAVE;
    };
    static constexpr auto params
        = Params(in("APP", &In::APP), in("DESCASSA", &In::DESCASSA), in("FLTIPOCASSA", &In::FLTIPOCASSA),
            in("IDCREDDEB", &In::IDCREDDEB), in("IDRAGENZIA", &In::IDRAGENZIA),
            in("CHECKDIGIT", &In::CHECKDIGIT), in("CIN", &In::CIN), in("CCBANC", &In::CCBANC),
            in("BBAN", &In::BBAN), in("CCPOST", &In::CCPOST), session(), out("CHIAVE", &Out::CHIAVE));
};

struct fnECCasseUpd {
    static constexpr Declared fn { pk::PkGestCassaEcon, "fnECCasseUpd" };
    // Repeats the fields of BoxValues behind the key, so a column added to one has to be added to
    // the other. APP is sent again but must equal the stored side, because CheckBox refuses a box
    // that changes sides.
    struct In {
        Integer IDCASSA;
        Text APP;
        Text DESCASSA;
        Text FLTIPOCASSA;
        Integer IDCREDDEB;
        Optional<Integer> IDRAGENZIA = {};
        Optional<Text> CHECKDIGIT = {};
        Optional<Text> CIN = {};
        Optional<Text> CCBANC = {};
        Optional<Text> BBAN = {};
        Optional<Text> CCPOST = {};
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDCASSA", &In::IDCASSA), in("APP", &In::APP),
        in("DESCASSA", &In::DESCASSA), in("FLTIPOCASSA", &In::FLTIPOCASSA), in("IDCREDDEB", &In::IDCREDDEB),
        in("IDRAGENZIA", &In::IDRAGENZIA), in("CHECKDIGIT", &In::CHECKDIGIT), in("CIN", &In::CIN),
        in("CCBANC", &In::CCBANC), in("BBAN", &In::BBAN), in("CCPOST", &In::CCPOST), session());
};

// Refused while a voucher of either side or a share of a draw or deposit still refers to the box.
struct fnECCasseDel {
    static constexpr Declared fn { pk::PkGestCassaEcon, "fnECCasseDel" };
    struct In {
        Integer IDCASSA;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDCASSA", &In::IDCASSA), session());
};

struct fnECCasseRLkDph {
    static constexpr Declared fn { pk::PkGestCassaEcon, "fnECCasseRLkDph" };
    struct In {
        Integer IDCASSA;
        Text TMSLOCK; // as read
    };
    struct Out {
        Text TMSLOCKATTUALE;
    };
    // Here the session comes before TMSLOCK, whereas in the update it closes the inputs.
    static constexpr auto params = Params(in("IDCASSA", &In::IDCASSA), session(), in("TMSLOCK", &In::TMSLOCK),
        out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

struct fnECCasseRls {
    static constexpr Declared fn { pk::PkGestCassaEcon, "fnECCasseRls" };
    using In = fnECCasseDel::In;
    struct Out {
    };
    static constexpr auto params = Params(in("IDCASSA", &In::IDCASSA), session());
};

// ---- reasons: APP "S" or "E"; the insert takes the typed code and gives no key

struct fnECCausaliIns {
    static constexpr Declared fn { pk::PkGestServ, "fnECCausaliIns" };
    struct In {
        Text APP;
        // Unique only within its APP: code 1 can exist once for "S" and once for "E".
        Integer CODCAUSALE;
        Text DESCAUSALE;
    };
    struct Out {
    };
    static constexpr auto params = Params(
        in("APP", &In::APP), in("CODCAUSALE", &In::CODCAUSALE), in("DESCAUSALE", &In::DESCAUSALE), session());
};

// The input has a single APP and CODCAUSALE, which identify the row, so only the description can
// change. Another code means a new reason.
struct fnECCausaliUpd {
    static constexpr Declared fn { pk::PkGestServ, "fnECCausaliUpd" };
    using In = fnECCausaliIns::In;
    struct Out {
    };
    static constexpr auto params = Params(
        in("APP", &In::APP), in("CODCAUSALE", &In::CODCAUSALE), in("DESCAUSALE", &In::DESCAUSALE), session());
};

// Both halves of the key are needed, as APP also selects which side's voucher lines are searched
// for uses of the code.
struct fnECCausaliDel {
    static constexpr Declared fn { pk::PkGestServ, "fnECCausaliDel" };
    struct In {
        Text APP;
        Integer CODCAUSALE;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("APP", &In::APP), in("CODCAUSALE", &In::CODCAUSALE), session());
};

struct fnECCausaliRLkDph {
    static constexpr Declared fn { pk::PkGestServ, "fnECCausaliRLkDph" };
    struct In {
        Text APP;
        Integer CODCAUSALE;
        Text TMSLOCK; // as read
    };
    struct Out {
        Text TMSLOCKATTUALE;
    };
    static constexpr auto params = Params(in("APP", &In::APP), in("CODCAUSALE", &In::CODCAUSALE), session(),
        in("TMSLOCK", &In::TMSLOCK), out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

struct fnECCausaliRls {
    static constexpr Declared fn { pk::PkGestServ, "fnECCausaliRls" };
    using In = fnECCausaliDel::In;
    struct Out {
    };
    static constexpr auto params = Params(in("APP", &In::APP), in("CODCAUSALE", &In::CODCAUSALE), session());
};

// ---- a draw's share of a box

struct fnECPrelMandCasDel {
    // Only the delete of a share is declared as a type. Its insert and update are registered by
    // name in RegisterShareFunctions, which also adds the year and the amount to this pair of
    // keys.
    static constexpr Declared fn { pk::PkGestCassaEcon, "fnECPrelMandCasDel" };
    struct In {
        Integer IDPRELMAND;
        Integer IDCASSA;
    };
    struct Out {
    };
    static constexpr auto params
        = Params(in("IDPRELMAND", &In::IDPRELMAND), in("IDCASSA", &In::IDCASSA), session());
};

} // namespace corvan::sf
