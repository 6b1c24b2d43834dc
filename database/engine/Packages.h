/*
 * Gives each stored-function package a typed constant that wraps the package's name as a C string.
 * The constants are compile-time data with no behaviour: code that needs a package passes one of
 * them on and reads its text through the one field. Being inline, each is a single object however
 * many sources include the header, and nothing here is built or freed at run time. The order of
 * the declarations has no effect.
 */
#pragma once
// The packages of the stored functions, one constant each: a declaration names its package through
// one of these, never by a literal. The lookup ignores case; the text is the package's own spelling.

namespace corvan::pk
{

// Wrapping the pointer in a struct gives a package its own type, so a parameter of type Package
// does not take a bare string by implicit conversion. No comparison is defined: two packages have
// to be compared by their text, since comparing the pointers would compare addresses and not
// spellings.
struct Package {
    // Points at a string literal in each constant below, so the text lasts as long as the program
    // and must not be freed. A Package built elsewhere needs text that outlives it, because the
    // struct keeps no copy.
    const char* name;
};

inline constexpr Package Pk770 { "pk770" };
inline constexpr Package PkCertificati { "pkCertificati" };
inline constexpr Package PkContabAmbrel { "pkContabAmbrel" };
inline constexpr Package PkContabDromal { "pkContabDromal" };
inline constexpr Package PkContabPaghe { "pkContabPaghe" };
inline constexpr Package PkContCap { "PkContCap" };
inline constexpr Package PkContCDR { "PkContCDR" };
inline constexpr Package PkContCompile { "pkContCompile" };
inline constexpr Package PkContesa { "pkContesa" };
// The constant's name does not tell the case of its text: here PkContGEN holds "pkCONTGEN", while
// PkContCap holds "PkContCap". Take the spelling from the field and do not derive it from the
// identifier.
inline constexpr Package PkContGEN { "pkCONTGEN" };
inline constexpr Package PkContPeg { "PkContPeg" };
inline constexpr Package PkContPerson { "pkContPerson" };
inline constexpr Package PkControlli { "pkControlli" };
inline constexpr Package PkContSecurity { "pkContSecurity" };
inline constexpr Package PkContStampa { "PKCONTSTAMPA" };
inline constexpr Package PkContUEB { "PkContUEB" };
inline constexpr Package PkEcon { "pkEcon" };
inline constexpr Package PkEconomatoEntrate { "pkEconomatoEntrate" };
inline constexpr Package PkEconomatoSpese { "pkEconomatoSpese" };
inline constexpr Package PkElencoCliForn { "pkElencoCliForn" };
inline constexpr Package PkFinPerCdC { "pkFinPerCdC" };
inline constexpr Package PkFreccia { "pkFreccia" };
inline constexpr Package PkGestCassaEcon { "pkGestCassaEcon" };
inline constexpr Package PkGestClass { "pkGestClass" };
inline constexpr Package PkGestEntrateAcc { "pkGestEntrateAcc" };
inline constexpr Package PkGestEntrateRev { "pkGestEntrateRev" };
inline constexpr Package PkGestPlur { "pkGestPlur" };
inline constexpr Package PkGestServ { "PkGestServ" };
inline constexpr Package PkGestServTes { "PkGestServTes" };
inline constexpr Package PkGestSpeseCalcolo { "pkGestSpeseCalcolo" };
inline constexpr Package PkGestSpeseImp { "pkGestSpeseImp" };
inline constexpr Package PkGestSpeseLiq { "pkGestSpeseLiq" };
inline constexpr Package PkGestSpeseMand { "pkGestSpeseMand" };
inline constexpr Package PkGestStampeEcon { "pkGestStampeEcon" };
inline constexpr Package PkGestStampeEntrate { "pkGestStampeEntrate" };
inline constexpr Package PkGestStampeSpese { "pkGestStampeSpese" };
inline constexpr Package PkGestVarBil { "pkGestVarBil" };
inline constexpr Package PkGestVarPeg { "pkGestVarPeg" };
inline constexpr Package PkInventario { "PkInventario" };
inline constexpr Package PkInventarioBis { "PkInventarioBis" };
inline constexpr Package PkInventImmat { "pkInventImmat" };
inline constexpr Package PkInventStampe { "pkInventStampe" };
inline constexpr Package PkInventTabBase { "PkInventTabBase" };
inline constexpr Package PkInventTabBaseBis { "PkInventTabBaseBis" };
inline constexpr Package PkIVAFatt { "pkIVAFatt" };
inline constexpr Package PkIVAFattAliqRit { "pkIVAFattAliqRit" };
inline constexpr Package PkIvaTabBase { "pkIvaTabBase" };
inline constexpr Package PkMagazzino { "pkMagazzino" };
inline constexpr Package PkManRevInform { "pkManRevInform" };
inline constexpr Package PkMutui { "pkMutui" };
inline constexpr Package PkPattoStab { "pkPattoStab" };
inline constexpr Package PkRilevRegolTes { "pkRilevRegolTes" };
inline constexpr Package PkRitenute { "pkRitenute" };
inline constexpr Package PkStampeChiusura { "PKSTAMPECHIUSURA" };
inline constexpr Package PkStampeIVA { "pkStampeIVA" };
inline constexpr Package PkStampeMagazzino { "pkStampeMagazzino" };
inline constexpr Package PkStampePers { "PkStampePers" };
inline constexpr Package PkStampeVariazioni { "pkStampeVariazioni" };
inline constexpr Package PkStampeXML { "pkStampeXML" };
inline constexpr Package PkTracPatrimonio { "pkTracPatrimonio" };
inline constexpr Package PkTracRitorno { "pkTracRitorno" };
inline constexpr Package PkTracTesor { "pkTracTesor" };
inline constexpr Package PkTracTesorBilVar { "pkTracTesorBilVar" };
inline constexpr Package PkUtilityCont { "pkUtilityCont" };
inline constexpr Package PkUtilityFinanz { "pkUtilityFinanz" };
inline constexpr Package PkViewForm { "pkViewForm" };
inline constexpr Package PkWorkFlow { "pkWorkFlow" };

} // namespace corvan::pk
