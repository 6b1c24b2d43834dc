/*
 * Describes calls as types, running nothing itself. Each struct joins a function name in
 * pk::PkMutui to its In and Out fields, and params ties every argument name to a member through a
 * member pointer. The session is a parameter of each call but a field of no In, so callers filling
 * In do not supply it there.
 */
#pragma once
// The lending bodies (the entity MUEntiMutuanti, its key given by the insert) and the lock of a loan
// (the entity MUAnagrMutui), held while its card or its plan is changed.

#include "database/engine/Declare.h"

namespace corvan::sf
{

// The new key comes back as Text, while the calls below take IDENTEMUTUANTE as an Integer, so it
// needs converting before reuse.
struct fnMUEntiMutuantiIns {
    static constexpr Declared fn { pk::PkMutui, "fnMUEntiMutuantiIns" };
    struct In {
        Text DESENTEMUTUANTE;
        Integer IDCREDDEB;
    };
    struct Out {
        Text CHIAVE;
    };
    static constexpr auto params = Params(in("DESENTEMUTUANTE", &In::DESENTEMUTUANTE),
        in("IDCREDDEB", &In::IDCREDDEB), session(), out("CHIAVE", &Out::CHIAVE));
};

struct fnMUEntiMutuantiUpd {
    static constexpr Declared fn { pk::PkMutui, "fnMUEntiMutuantiUpd" };
    struct In {
        Integer IDENTEMUTUANTE;
        Text DESENTEMUTUANTE;
        Integer IDCREDDEB;
    };
    struct Out {
    };
    // IDENTEMUTUANTE and IDCREDDEB are both Integer, so a name paired with the wrong member would
    // not show up as a type mismatch.
    static constexpr auto params = Params(in("IDENTEMUTUANTE", &In::IDENTEMUTUANTE),
        in("DESENTEMUTUANTE", &In::DESENTEMUTUANTE), in("IDCREDDEB", &In::IDCREDDEB), session());
};

struct fnMUEntiMutuantiDel {
    static constexpr Declared fn { pk::PkMutui, "fnMUEntiMutuantiDel" };
    struct In {
        Integer IDENTEMUTUANTE;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDENTEMUTUANTE", &In::IDENTEMUTUANTE), session());
};

// The stamp returned has its own field, leaving the one sent in intact for comparison.
struct fnMUEntiMutuantiRLkDph {
    static constexpr Declared fn { pk::PkMutui, "fnMUEntiMutuantiRLkDph" };
    struct In {
        Integer IDENTEMUTUANTE;
        Text TMSLOCK; // as read
    };
    struct Out {
        Text TMSLOCKATTUALE;
    };
    static constexpr auto params = Params(in("IDENTEMUTUANTE", &In::IDENTEMUTUANTE), session(),
        in("TMSLOCK", &In::TMSLOCK), out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

// Shares the delete's In, so a field changed there changes here too, but params is separate and
// must be kept in step.
struct fnMUEntiMutuantiRls {
    static constexpr Declared fn { pk::PkMutui, "fnMUEntiMutuantiRls" };
    using In = fnMUEntiMutuantiDel::In;
    struct Out {
    };
    static constexpr auto params = Params(in("IDENTEMUTUANTE", &In::IDENTEMUTUANTE), session());
};

// Keyed by the Text POSIZIONE, not by an Integer id as the lending bodies are.
struct fnMUAnagrMutuiRLkDph {
    static constexpr Declared fn { pk::PkMutui, "fnMUAnagrMutuiRLkDph" };
    struct In {
        Text POSIZIONE;
        Text TMSLOCK; // as read
    };
    struct Out {
        Text TMSLOCKATTUALE;
    };
    static constexpr auto params = Params(in("POSIZIONE", &In::POSIZIONE), session(),
        in("TMSLOCK", &In::TMSLOCK), out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

struct fnMUAnagrMutuiRls {
    static constexpr Declared fn { pk::PkMutui, "fnMUAnagrMutuiRls" };
    struct In {
        Text POSIZIONE;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("POSIZIONE", &In::POSIZIONE), session());
};

} // namespace corvan::sf
