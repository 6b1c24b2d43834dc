/*
 * Describes calls to stored functions as data: nothing here runs a call or holds state. Each
 * function is a struct whose fn names the package and the function, whose In and Out hold the
 * typed values, and whose params list ties each parameter name to a member of In or Out. session()
 * in a list stands for an argument that has no member in In, so a caller does not fill it. An
 * empty Out means that the list has no out entry and there is no value to read after the call. A
 * parameter therefore has to be added, renamed or dropped in the record and in params together.
 */
#pragma once
// The functions of the creditors' own registration: the fiscal code of a person, the check for a
// subject already registered, a subject's enabling and roles, the bank
// coordinates' check characters and checks, banks and their branches (TIPO 0 the bank, 1 the branch).

#include "database/engine/Declare.h"

namespace corvan::sf
{

// ---- the fiscal code of a person, by the places tables

struct fnCalcCf {
    static constexpr Declared fn { pk::PkUtilityCont, "fnCalcCf" };
    // IDLUOGO is a key into one of two tables and FLLUOGO says which, so the two have to be set
    // together: the same number with "I" and with "S" means two different places.
    struct In {
        Text COGNOME;
        Text NOME;
        Text SESSO;
        Date DTANAS;
        Integer IDLUOGO;
        Text FLLUOGO; // "I" a town, "S" a foreign state
    };
    struct Out {
        Text CODFISC;
    };
    // There is no session() entry here: the code is worked out from the person's data alone.
    static constexpr auto params = Params(in("COGNOME", &In::COGNOME), in("NOME", &In::NOME),
        in("SESSO", &In::SESSO), in("DTANAS", &In::DTANAS), in("IDLUOGO", &In::IDLUOGO),
        in("FLLUOGO", &In::FLLUOGO), out("CODFISC", &Out::CODFISC));
};

// ---- a subject already in the register: 1 none, 500 a homonym (a warning), 0 the same codes

struct fnCFAnagrCredDebEsiste {
    static constexpr Declared fn { pk::PkGestServ, "fnCFAnagrCredDebEsiste" };
    struct In {
        Integer IDCREDDEB; // null for a new subject
        Text FLTIPOSOGG;
        Text RAGSOC;
        Text COGNOME;
        Text NOME;
        Text CODFISC;
        Text PARTIVA;
    };
    struct Out {
        // A result code held as text, to be compared with "1", "500" and "0". Mind that "0" is not
        // the all-clear: it reports a subject with the same codes, while "1" is the answer that
        // lets a new subject through.
        Text ESITO;
    };
    static constexpr auto params = Params(in("IDCREDDEB", &In::IDCREDDEB), in("FLTIPOSOGG", &In::FLTIPOSOGG),
        in("RAGSOC", &In::RAGSOC), in("COGNOME", &In::COGNOME), in("NOME", &In::NOME),
        in("CODFISC", &In::CODFISC), in("PARTIVA", &In::PARTIVA), session(), out("ESITO", &Out::ESITO));
};

// ---- a subject's enabling and roles, under its lock

struct fnCFAnCredDebAttUpd {
    static constexpr Declared fn { pk::PkGestServ, "fnCFAnCredDebAttUpd" };
    struct In {
        Integer IDCREDDEB;
        // Bound in params between the key and INDATTIVO, so it takes its place in the call
        // whatever it holds.
        Text NONUSATO;
        Text INDATTIVO; // "S" enabled, "N" disabled
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDCREDDEB", &In::IDCREDDEB), in("NONUSATO", &In::NONUSATO),
        in("INDATTIVO", &In::INDATTIVO), session());
};

struct fnCFAnCredDebRuoliUpd {
    static constexpr Declared fn { pk::PkGestServ, "fnCFAnCredDebRuoliUpd" };
    // The role flags travel through this call because the subject entity's column list
    // (kSubjectValues) leaves them out; an insert there only gives them their starting values.
    struct In {
        Integer IDCREDDEB;
        Text FLCONSEGNAT;
        Text FLCONCESSION;
        Text FLFUNZIONARIO;
        Text FLBENDPR;
        Text FLAG1;
        Text FLAG2;
        Text FLAG3;
        Text FLECONDIP; // "D" employee, "E" other
        Text FLECONOMO;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("IDCREDDEB", &In::IDCREDDEB),
        in("FLCONSEGNAT", &In::FLCONSEGNAT), in("FLCONCESSION", &In::FLCONCESSION),
        in("FLFUNZIONARIO", &In::FLFUNZIONARIO), in("FLBENDPR", &In::FLBENDPR), in("FLAG1", &In::FLAG1),
        in("FLAG2", &In::FLAG2), in("FLAG3", &In::FLAG3), in("FLECONDIP", &In::FLECONDIP),
        in("FLECONOMO", &In::FLECONOMO), session());
};

// ---- check characters and checks of bank coordinates and VAT numbers

struct fnGeneraCIN {
    static constexpr Declared fn { pk::PkGestServ, "fnGeneraCIN" };
    struct In {
        Text CODABI;
        Text CODCAB;
        Text CONTO;
    };
    // One call gives both values. BBAN has the name and type that fnGeneraCheckDigit takes, so the
    // two calls can be chained to get from ABI, CAB and account to the IBAN.
    struct Out {
        Text CIN;
        Text BBAN;
    };
    static constexpr auto params = Params(in("CODABI", &In::CODABI), in("CODCAB", &In::CODCAB),
        in("CONTO", &In::CONTO), out("CIN", &Out::CIN), out("BBAN", &Out::BBAN));
};

struct fnGeneraCheckDigit {
    static constexpr Declared fn { pk::PkGestServ, "fnGeneraCheckDigit" };
    struct In {
        Text CODPAESE;
        Text BBAN;
    };
    struct Out {
        Text CHECKDIGIT;
        Text IBAN;
    };
    static constexpr auto params = Params(in("CODPAESE", &In::CODPAESE), in("BBAN", &In::BBAN),
        out("CHECKDIGIT", &Out::CHECKDIGIT), out("IBAN", &Out::IBAN));
};

struct fnControllaIBAN {
    static constexpr Declared fn { pk::PkGestServ, "fnControllaIBAN" };
    struct In {
        Text IBAN;
    };
    // No member carries a verdict, so a caller must not look for one here; the same holds for the
    // VAT number check below.
    struct Out {
    };
    static constexpr auto params = Params(in("IBAN", &In::IBAN));
};

struct fnControllaPartitaIva {
    static constexpr Declared fn { pk::PkGestServ, "fnControllaPartitaIva" };
    struct In {
        Text PARTIVA;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("PARTIVA", &In::PARTIVA));
};

// ---- banks and branches

struct fnBancAgenzRLkDph {
    static constexpr Declared fn { pk::PkGestServ, "fnBancAgenzRLkDph" };
    struct In {
        Text TIPO;
        Integer IDRBANCA;
        Integer IDRAGENZIA;
        Text TMSLOCK; // as read
    };
    struct Out {
        Text TMSLOCKATTUALE;
    };
    // session() stands before TMSLOCK here, while in the neighbouring calls it follows the last
    // input. The order of this list is thus not the order of the members of In.
    static constexpr auto params
        = Params(in("TIPO", &In::TIPO), in("IDRBANCA", &In::IDRBANCA), in("IDRAGENZIA", &In::IDRAGENZIA),
            session(), in("TMSLOCK", &In::TMSLOCK), out("TMSLOCKATTUALE", &Out::TMSLOCKATTUALE));
};

// The key of a bank or branch, for the release and the delete.
struct BankKey {
    Text TIPO;
    Integer IDRBANCA;
    Integer IDRAGENZIA;
};

// In is an alias of BankKey, so &In::TIPO is &BankKey::TIPO. The delete uses the same record, and
// a member changed there changes both calls.
struct fnBancAgenzRls {
    static constexpr Declared fn { pk::PkGestServ, "fnBancAgenzRls" };
    using In = BankKey;
    struct Out {
    };
    static constexpr auto params = Params(
        in("TIPO", &In::TIPO), in("IDRBANCA", &In::IDRBANCA), in("IDRAGENZIA", &In::IDRAGENZIA), session());
};

struct fnBancAgenzDel {
    static constexpr Declared fn { pk::PkGestServ, "fnBancAgenzDel" };
    using In = BankKey;
    struct Out {
    };
    static constexpr auto params = Params(
        in("TIPO", &In::TIPO), in("IDRBANCA", &In::IDRBANCA), in("IDRAGENZIA", &In::IDRAGENZIA), session());
};

struct fnBancAgenzIns {
    static constexpr Declared fn { pk::PkGestServ, "fnBancAgenzIns" };
    // One flat record serves both kinds of row: CODABI, DESBANCA and IDRNAZIONE are columns of the
    // bank, while CODCAB and the members after it are columns of the branch. TIPO tells which kind
    // is meant.
    struct In {
        Text TIPO;
        Text CODABI;
        Text DESBANCA;
        Integer IDRNAZIONE;
        Integer IDRBANCA; // the bank of a new branch
        Text CODCAB;
        Text DESAGENZIA;
        Text DESINDIRIZZO;
        Text CODCAP;
        Text DESCOMUNE;
        Text CODPROVINCIA;
        Text CODBIC;
        Integer IDRCITTA;
    };
    struct Out {
        // Text, unlike the Integer IDRBANCA and IDRAGENZIA of the neighbouring calls, so a value
        // passed on to one of them has to be converted first.
        Text NUOVABANCA;
        Text NUOVAAGENZIA;
    };
    static constexpr auto params = Params(in("TIPO", &In::TIPO), in("CODABI", &In::CODABI),
        in("DESBANCA", &In::DESBANCA), in("IDRNAZIONE", &In::IDRNAZIONE), in("IDRBANCA", &In::IDRBANCA),
        in("CODCAB", &In::CODCAB), in("DESAGENZIA", &In::DESAGENZIA), in("DESINDIRIZZO", &In::DESINDIRIZZO),
        in("CODCAP", &In::CODCAP), in("DESCOMUNE", &In::DESCOMUNE), in("CODPROVINCIA", &In::CODPROVINCIA),
        in("CODBIC", &In::CODBIC), in("IDRCITTA", &In::IDRCITTA), session(),
        out("NUOVABANCA", &Out::NUOVABANCA), out("NUOVAAGENZIA", &Out::NUOVAAGENZIA));
};

// Two members hold a bank key, IDRBANCA and IDRBANCAAGENZIA. Both are Integer, so swapping them
// compiles without complaint. No lock stamp is among the inputs; only the session goes along with
// the row's data.
struct fnBancAgenzUpd {
    static constexpr Declared fn { pk::PkGestServ, "fnBancAgenzUpd" };
    struct In {
        Text TIPO;
        Integer IDRBANCA;
        Text CODABI;
        Text DESBANCA;
        Integer IDRNAZIONE;
        Integer IDRAGENZIA;
        Integer IDRBANCAAGENZIA; // the bank the branch stands under
        Text CODCAB;
        Text DESAGENZIA;
        Text DESINDIRIZZO;
        Text CODCAP;
        Text DESCOMUNE;
        Text CODPROVINCIA;
        Text CODBIC;
        Integer IDRCITTA;
    };
    struct Out {
    };
    static constexpr auto params = Params(in("TIPO", &In::TIPO), in("IDRBANCA", &In::IDRBANCA),
        in("CODABI", &In::CODABI), in("DESBANCA", &In::DESBANCA), in("IDRNAZIONE", &In::IDRNAZIONE),
        in("IDRAGENZIA", &In::IDRAGENZIA), in("IDRBANCAAGENZIA", &In::IDRBANCAAGENZIA),
        in("CODCAB", &In::CODCAB), in("DESAGENZIA", &In::DESAGENZIA), in("DESINDIRIZZO", &In::DESINDIRIZZO),
        in("CODCAP", &In::CODCAP), in("DESCOMUNE", &In::DESCOMUNE), in("CODPROVINCIA", &In::CODPROVINCIA),
        in("CODBIC", &In::CODBIC), in("IDRCITTA", &In::IDRCITTA), session());
};

} // namespace corvan::sf
