/*
 * Holds the fixed catalogue of menu commands and answers look-ups in it. Each row ties a command
 * code to the name of its open procedure, the shape of its arguments, the constants it passes and
 * its flags. The rows are built once, on first use, into a constant vector. Two indexes, one from
 * code to row and one of procedure names, are then built from that vector when first asked for, so
 * every look-up rests on the same rows. Callers receive references and pointers into the vector,
 * which works because nothing changes it after it is built.
 */
#include "core/menu/CommandTable.h"

#include <QHash>
#include <QSet>

namespace corvan {

namespace {

// Turns one row of the table into an entry. There are no default arguments, so a row has to spell
// out all seven values. Nothing is checked here: the code and the procedure are neighbouring
// parameters of the same type, so swapping them would compile and simply give a row that no
// look-up finds under its real code. The list and the replacement text come in by value, so the
// function owns its copies and can move them into the entry without touching the caller's.
CommandEntry E(int subsystem, const char* code, const char* procedure, CommandArgs args, QVariantList constants,
               QString replacement, unsigned flags)
{
    // The fields are filled by name and not by position, so reordering the members of CommandEntry
    // cannot shift values between them. A field added to the struct keeps whatever default it has
    // there in all the rows until this function is given a value for it.
    CommandEntry e;
    // The number repeats that of the section heading above the rows, from 1 to 21 with no rows for
    // 13. No look-up in this file reads it, so it neither groups nor sorts anything here; a row
    // moved to another section needs its number changed by hand.
    e.subsystem = subsystem;
    // The conversion makes one character of each byte, so the literal has to stay within plain
    // ASCII, as the present codes do. An accented letter saved as UTF-8 takes two bytes and would
    // become two characters, and the code would then no longer equal the text a caller looks up.
    // The text is kept exactly as written, with no trimming and no change of case.
    e.code = QString::fromLatin1(code);
    // The name is just a key and is never taken apart, so its form is free: STPCONTOBIL uses
    // "ShowFormStampaEntr_Spese", with no class part, and CONFPEG starts with "TFrm" where its
    // neighbours have "TForm". Spelling and case count, since "TFormStampaBEC.ShowForm" and
    // "TFormStampaBEcSpesa.ShowForm" are two procedures. Several rows may share a name:
    // STPQUADRIASGEST and CODVEND both open "TFormStampaQuadriRiasGest.ShowForm", with equal
    // arguments.
    e.procedure = QString::fromLatin1(procedure);
    // The shape belongs to the row, yet one callable registered by procedure name serves all the
    // rows with that name, so those rows have to agree on it. It can't be guessed from the name
    // either: STPRES and STPELERIS both open a "TFormStampa..." form, but the first is Plain and
    // the second is Rights. When a row is added, the shape has to come from the parameters the
    // procedure really takes.
    e.args = args;
    // Order and type matter, because a registered procedure picks the constants by position.
    // IMPEGNI, LIQUIDAZIONI and MANDATI open the same form with {4, 0, 0, 0}, {5, 0, 0, 0} and {6,
    // 0, 0, 0}, so a callable that reads value(0).toInt() gets 4, 5 or 6. QList::value gives an
    // invalid QVariant past the end, which reads as 0, so a list cut short by mistake raises no
    // error; the callable just sees zeros.
    e.constants = std::move(constants);
    // Filled for the Kind rows and the one Filter row; the others pass a null string. The four
    // import rows share "TFormImportFile.ShowForm" and have no constants, so this letter is what
    // sets their arguments apart in the table: Q for IMPORTQUIET, P for IMPORTPAGHE, F for
    // IMPORTFRECCIA and A for IMPORTCPATR. For STPEDIT it is a whole condition, in its own outer
    // parentheses, that leaves out two values of CODTPQUERY.
    e.userReplacement = std::move(replacement);
    // A set of bits, joined with | when a row needs more than one: PERSONALIZ has
    // CaptionIsDescription and AfterOptions, UTENTI has CaptionIsDescription and AfterUsers. Code
    // that asks about one flag therefore has to test its bit with &; comparing the whole value
    // with == would miss both of these rows.
    e.flags = flags;
    return e;
}

// Writes out the whole table. It makes a new vector at each call, so it is meant to be reached
// through CommandTable alone; entries from a second call would have other addresses than those
// handed out by FindCommand. It also must not call CommandTable, FindCommand or IsKnownProcedure
// itself, since it runs while the static table is still being set up, and entering that set-up
// again from the same thread is undefined behaviour.
std::vector<CommandEntry> BuildTable()
{
    // The order of the rows is kept in the vector, and it decides which row wins if a code is
    // entered twice. To add a command, put one row in its section with a code not used elsewhere;
    // both indexes pick it up with no other change in this file. In the constants, {} is an empty
    // list while {0} is a list holding the integer 0, as for GENERACC, whose partner GENERIMP
    // passes {1} to the same form. Dropping that 0 would change the number of arguments.
    return {
        // 1. Core framework
        E(1, "CONSLOG", "TFormLOG.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::SupportOnly),
        E(1, "PERSONALIZ", "TFormPersonalizzazioni.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::CaptionIsDescription | CommandFlag::AfterOptions),
        E(1, "UTENTI", "TFormUtenti.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::CaptionIsDescription | CommandFlag::AfterUsers),
        E(1, "COMPVWPK", "TFormCompilaSchemi.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(1, "IMPORTARC", "TFormImport.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(1, "ESPORTARC", "TFormExport.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 2. Print framework and report catalogue
        E(2, "FIRME", "TFormFirme.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(2, "STPEDIT", "TFormStampe.ShowForm", CommandArgs::Filter, {}, QStringLiteral("( ( CODTPQUERY <> 'RPTSINGOLO' ) AND ( CODTPQUERY <> 'FILTRO' ) )"), CommandFlag::NoFlags),

        // 3. Creditors and debtors register
        E(3, "TPPAGAM", "TFormTipiPagamento.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(3, "CREDDEB", "TFormDebCred.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(3, "NAZIONI", "TFormNazioni.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(3, "REGIONI", "TFormRegioni.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(3, "PROVINCIE", "TFormProvince.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(3, "COMUNI", "TFormCitta.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(3, "BANCHE", "TFormBanche.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 4. Budget structure and management plan
        E(4, "VOCIBE", "TFormVociBE.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "VOCIBE118", "TFormVociBE118.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "VOCIBS", "TFormVociBS.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "VOCIBS118", "TFormVociBS118.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "DESVINC", "TFormVincDest.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "PROGPROGET", "TFormProgProget.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "ANAGCAP", "TFormAnagrCap.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "RESP", "TFormResponsabili.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "CENTRIRESP", "TFormCResponsabilita.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "COSTORIC", "TFormCCostoRicavo.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "CAPITOLIPEG", "TFormCapitoliPEG.ShowForm", CommandArgs::Rights, {1}, QString(), CommandFlag::NoFlags),
        E(4, "PEGCDR", "TFormStampaPEGResp.ShowForm", CommandArgs::Plain, {1}, QString(), CommandFlag::NoFlags),
        E(4, "CLASSFIN", "TFormClassificazioni.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "APERTESER", "TFormAperturaEser.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "INIASSANNOPREC", "TFormInitPEG.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "INICODGEST", "TFormInitCodiciGest.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(4, "GENCAPRES", "TFormServPeg.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 5. Movement dialogs and administrative acts
        E(5, "TIPATTI", "TFormTipiAtto.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(5, "DETDEL", "TFormAtti.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(5, "ALLEGPAG", "TFormAllegPag.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(5, "CODICIVERS", "TFormCodiceVersamento.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(5, "CUP", "TFormCup.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(5, "CIG", "TFormCig.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 6. Expenditure management
        E(6, "IMPEGNI", "TFormGestSpesa.ShowForm", CommandArgs::Rights, {4, 0, 0, 0}, QString(), CommandFlag::NoFlags),
        E(6, "IMPEGNIPLUR", "TFormGestPlur.ShowForm", CommandArgs::Rights, {4, 0, 0}, QString(), CommandFlag::NoFlags),
        E(6, "LIQUIDAZIONI", "TFormGestSpesa.ShowForm", CommandArgs::Rights, {5, 0, 0, 0}, QString(), CommandFlag::NoFlags),
        E(6, "MANDATI", "TFormGestSpesa.ShowForm", CommandArgs::Rights, {6, 0, 0, 0}, QString(), CommandFlag::NoFlags),
        E(6, "CASTEL", "TFormCastelletto.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 7. Revenue management
        E(7, "STPDESTUSO", "TFormStampaDestUso.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(7, "ACCERT", "TFormGestEntr.ShowForm", CommandArgs::Rights, {2, 0, 0, 0}, QString(), CommandFlag::NoFlags),
        E(7, "PRNMASACC", "TFormStampaMastroAcc.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(7, "ELACC", "TFormStampaElencoAcc.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(7, "PRNDISPACC", "TFormStampaDispAccertamenti.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(7, "RISCOSS", "TFormGestEntr.ShowForm", CommandArgs::Rights, {3, 0, 0, 0}, QString(), CommandFlag::NoFlags),
        E(7, "GIORNENTR", "TFormStampaGiornaleEntrate.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(7, "ELENCOREV", "TFormStampaElencoRev.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(7, "DISTREV", "TFormStampaDistintaRev.ShowForm", CommandArgs::Plain, {1}, QString(), CommandFlag::NoFlags),
        E(7, "REVCODMEC", "TFormStampaRiscCodMec.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(7, "STPELREVCOP", "TFormStampaElMandRevCop.ShowForm", CommandArgs::Plain, {QStringLiteral("R")}, QString(), CommandFlag::NoFlags),
        E(7, "STPELMANDCOP", "TFormStampaElMandRevCop.ShowForm", CommandArgs::Plain, {QStringLiteral("M")}, QString(), CommandFlag::NoFlags),
        E(7, "MASTROACC", "TFormStampaMastroAcc.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(7, "GESTQUIET", "TFormGestQuietanze.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(7, "ELQUIET", "TFormStampaQuietanze.ShowForm", CommandArgs::Plain, {1}, QString(), CommandFlag::NoFlags),

        // 8. Treasury and data exchange
        E(8, "TRACVARBIL", "TFormTracciatiVar.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(8, "TRACBIL", "TFormTracciatiBil.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "TRACFINPUB", "TFormTracciatiFinPub.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "TRACCPAGINC", "TFormTracPagInc.ShowForm", CommandArgs::None, {}, QString(), CommandFlag::NoFlags),
        E(8, "REVINC", "TFormStampaRevMand.ShowForm", CommandArgs::Plain, {QStringLiteral("R"), 1}, QString(), CommandFlag::NoFlags),
        E(8, "TRACREV", "TFormExpDistRev.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(8, "INCASSI", "TFormGestIncE.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "ELINCASSI", "TFormStampaElencoIncPag.ShowForm", CommandArgs::Plain, {0}, QString(), CommandFlag::NoFlags),
        E(8, "STPMANDATI", "TFormStampaRevMand.ShowForm", CommandArgs::Plain, {QStringLiteral("M"), 1}, QString(), CommandFlag::NoFlags),
        E(8, "TRACMAND", "TFormExpDistMand.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(8, "PAGAMENTI", "TFormGestPagS.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "ELPAGAMENTI", "TFormStampaElencoIncPag.ShowForm", CommandArgs::Plain, {1}, QString(), CommandFlag::NoFlags),
        E(8, "IMPORTQUIET", "TFormImportFile.ShowForm", CommandArgs::Kind, {}, QStringLiteral("Q"), CommandFlag::NoFlags),
        E(8, "IMPORTPAGHE", "TFormImportFile.ShowForm", CommandArgs::Kind, {}, QStringLiteral("P"), CommandFlag::NoFlags),
        E(8, "IMPORTFRECCIA", "TFormImportFile.ShowForm", CommandArgs::Kind, {}, QStringLiteral("F"), CommandFlag::NoFlags),
        E(8, "GESTTRAC", "TFormTracciatiFreccia.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "RIEPTRAC", "TFormStampaRiepTracFreccia.ShowForm", CommandArgs::Plain, {1}, QString(), CommandFlag::NoFlags),
        E(8, "IMPORTCPATR", "TFormImportFile.ShowForm", CommandArgs::Kind, {}, QStringLiteral("A"), CommandFlag::NoFlags),
        E(8, "TPPAGTES", "TFormTipiPagTesoreria.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "TPRISC", "TFormTipiRiscossione.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "DECCOD", "TFormDecodificaCodici.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "CONTITESOR", "TFormContiTesoreria.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "CREALINK", "TFormLinkDromal.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "CONTPAGHE", "TFormContStip.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(8, "ORDMAND", "TFormTracciatiOrdinativoInf.ShowForm", CommandArgs::Rights, {QStringLiteral("M")}, QString(), CommandFlag::NoFlags),
        E(8, "ORDREV", "TFormTracciatiOrdinativoInf.ShowForm", CommandArgs::Rights, {QStringLiteral("R")}, QString(), CommandFlag::NoFlags),
        E(8, "PAGINF", "TFormTipiPagOrdinativi.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 9. Invoices and VAT
        E(9, "ALIQIVA", "TFormAliquote.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(9, "REGSEZ", "TFormSezionali.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(9, "LISTINO", "TFormListino.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(9, "MODPAG", "TFormModPag.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(9, "DOCQCQU", "TFormFatture.ShowForm", CommandArgs::Rights, {9, 0, 0}, QString(), CommandFlag::NoFlags),
        E(9, "DOCVEND", "TFormFatture.ShowForm", CommandArgs::Rights, {10, 0, 0}, QString(), CommandFlag::NoFlags),
        E(9, "CORRISPVEN", "TFormCorrVendita.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::PassesWorkDate),
        E(9, "TABINDXML", "TFormTabIndXML.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(9, "STPREGIVA", "TFormStampaRegistriIVA.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(9, "STPLIQIVA", "TFormStampaLiqIVA.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(9, "STPLIQIVATRI", "TFormStampaLiqIVATrim.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(9, "STPELFATT", "TFormStampaElFatt.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(9, "STPELTRASFATT", "TFormStampaTrasElFatt.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(9, "STPESTCONTFATT", "TFormStampaEstrContoFatt.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(9, "STPFATVEN", "TFormStampaFatture.ShowForm", CommandArgs::Plain, {0, 0}, QString(), CommandFlag::NoFlags),
        E(9, "STPRIEPANNIVA", "TFormStampaRiepAnnIVA.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(9, "ELECLIFORN", "TFormClientiFornitori.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 10. Budget preparation and budget prints
        E(10, "DUPLPEG", "TFormDuplicaPeg.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(10, "CONFPEG", "TFrmConfPeg.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(10, "GENBILPEG", "TFormGeneraBilancio.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(10, "PREDBILPREV", "TFormPredBilPrev.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(10, "APPRBILPREV", "TFormApprBilancio.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(10, "STPQUADEQBIL", "TFormStampaQuadEqBil.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "BILPREV", "TFormStampaBilPrev.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "BILPREV118", "TFormStampaBilaPrev118.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "BILPLURI", "TFormStampaBilPlurien.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "BILPLURI118", "TFormStampaBilaPlur118.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "STAMPAPEG", "TFormStampaPEG.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "CONTRPEG", "TFormStampaControlloPEG.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "PEGCDC", "TFormStampaPEGCCosto.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "PEGPRO", "TFormStampaPRO.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "SALDICODMECC", "TFormStampaCodMeccan.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "STAMPAPREDPEG", "TFormStampaPEGManuale.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(10, "MASTRIES", "TFormStampaMastri.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),

        // 11. Budget variations
        E(11, "VARPEG", "TFormVariazioni.ShowForm", CommandArgs::Rights, {11}, QString(), CommandFlag::NoFlags),
        E(11, "VARBIL", "TFormVariazioni.ShowForm", CommandArgs::Rights, {12}, QString(), CommandFlag::NoFlags),
        E(11, "STAMPAVARPEG", "TFormStampaVariazioni.ShowForm", CommandArgs::Plain, {11, 1}, QString(), CommandFlag::NoFlags),
        E(11, "STAMPAVARBIL", "TFormStampaVariazioni.ShowForm", CommandArgs::Plain, {12, 1}, QString(), CommandFlag::NoFlags),

        // 12. Expenditure prints and calculated items
        E(12, "ELORD", "TFormStampaElencoOrdini.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(12, "AVVINC", "TFormStampaAvvisoPag.ShowForm", CommandArgs::Plain, {QStringLiteral("I")}, QString(), CommandFlag::NoFlags),
        E(12, "COMUNICAIMP", "TFormStampaComunicazImp.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(12, "MASTROIMP", "TFormStampaMastroImp.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(12, "ELENCOIMP", "TFormStampaElencoMandImp.ShowForm", CommandArgs::Plain, {QStringLiteral("I"), 1}, QString(), CommandFlag::NoFlags),
        E(12, "DISPIMP", "TFormStampaDispImpegni.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(12, "ELLIQUID", "TFormStampaElencoLiq.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(12, "DISTMAND", "TFormStampaDistintaMand.ShowForm", CommandArgs::Plain, {1}, QString(), CommandFlag::NoFlags),
        E(12, "ELMAND", "TFormStampaElencoMandImp.ShowForm", CommandArgs::Plain, {QStringLiteral("M"), 1}, QString(), CommandFlag::NoFlags),
        E(12, "MANDCODMEC", "TFormStampaMandCodMec.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(12, "GIORNSPESE", "TFormStampaGiornaleSpese.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(12, "AVVPAG", "TFormStampaAvvisoPag.ShowForm", CommandArgs::Plain, {QStringLiteral("M")}, QString(), CommandFlag::NoFlags),
        E(12, "STPSCALC", "TFormStampaSpeseCalc.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(12, "GENERIMP", "TFormSpeseACalc.ShowForm", CommandArgs::Rights, {1}, QString(), CommandFlag::NoFlags),
        E(12, "GENMAN", "TFormGeneraManImpAut.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(12, "STPECALC", "TFormStampaEntrateCalc.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(12, "GENERACC", "TFormSpeseACalc.ShowForm", CommandArgs::Rights, {0}, QString(), CommandFlag::NoFlags),
        E(12, "GENREV", "TFormGeneraRevAccAut.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 14. Economic accounting
        E(14, "TIPICDC", "TFormTipiCdC.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(14, "GRUPPICDC", "TFormGruppiCdC.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(14, "NOTACONTI", "TFormGestPrimaNota.ShowForm", CommandArgs::Rights, {1, 0, 4}, QString(), CommandFlag::NoFlags),
        E(14, "GIORNPRINOT", "TFormStampaGiornPrimaNota.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(14, "MOVMAN", "TFormStampaPriNotUtente.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(14, "MOVRATRISC", "TFormStampaRateiRisconti.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(14, "BRPARAM", "TFormStampaBrogliaccio.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(14, "FORMCONTPATR", "TFormFormazioneContoPat.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(14, "CONPATRI", "TFormContoPatrimonio.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(14, "FORMCONTECON", "TFormFormazioneContoEc.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(14, "CONECON", "TFormContoEconomico.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(14, "PROSCON", "TFormProspConciliazione.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(14, "FORMPROSCON", "TFormFormProspConc.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(14, "TIPIMASTRICONTI", "TFormMastriConti.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(14, "GENSCRIT", "TFormGenScritture.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 15. Final accounts and statements
        E(15, "AVDISAV", "TFormAvDisav.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(15, "TRACCERTPREV", "TFormTracciatiCert.ShowForm", CommandArgs::Rights, {QStringLiteral("B")}, QString(), CommandFlag::NoFlags),
        E(15, "PATTOSTAB", "TFormVociPatStab.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(15, "AGGPATTOSTAB", "TFormGestPatStab.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(15, "GENPATTO", "TFormPattoStab.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPPATSTAB", "TFormStampaPattoStab.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPRIEPGEN", "TFormStampaRiepGenSpese.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPINDSERINDISP", "TFormStampaServInd.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPINDSERDIV", "TFormStampaServDiv.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPINDSERDOMIND", "TFormStampaServDomInd.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPINDFINECO", "TFormStampaIndFinEco.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPINDENTRATA", "TFormStampaIndEntrata.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPCONTOBIL", "ShowFormStampaEntr_Spese", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPCONTOBIL118", "TFormStampaCons118.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "FORMCONS", "TFormGestBilCons.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(15, "PREDCONS118", "TFormPredCons118.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPAPPRBIL", "TFormApprConsuntivo.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPQUAGENRIAS", "TFormStampaQuadriRias.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPCONTTES", "TFormStampaContoTesoriere.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPQUADRIASGEST", "TFormStampaQuadriRiasGest.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPDATQUADRIAS", "TFormDatiAggQDiff.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(15, "CODVEND", "TFormStampaQuadriRiasGest.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPMONITBIL", "TFormStampaMonitoraggio.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPPARDEF", "TFormStampaParamDeficit.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPELERIS", "TFormStampaElRisorseXml.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(15, "STPRES", "TFormStampaResidui.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(15, "TRACCERTBIL", "TFormTracciatiCert.ShowForm", CommandArgs::Rights, {QStringLiteral("C")}, QString(), CommandFlag::NoFlags),
        E(15, "INFOBASE", "TFormInfoBase.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 16. Movable and intangible assets
        E(16, "VERBALI", "TFormVerbali.ShowForm", CommandArgs::Rights, {1}, QString(), CommandFlag::NoFlags),
        E(16, "NATBENE", "TFormNaturaBene.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(16, "INVBMOBILI", "TFormGestBM.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(16, "INVBIMMAT", "TFormGestBeniImmat.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(16, "COMPPROGRINV", "TFormCompattaInv.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(16, "CARSCAR", "TFormCarScar.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(16, "CESSAZ", "TFormCessazione.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(16, "STPCONTOCONS", "TFormStampaGestConsegn.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(16, "MODULO5", "TFormStampaModuliImmat.ShowForm", CommandArgs::Plain, {QStringLiteral("5")}, QString(), CommandFlag::NoFlags),
        E(16, "MODULO6", "TFormStampaModuliImmat.ShowForm", CommandArgs::Plain, {QStringLiteral("6")}, QString(), CommandFlag::NoFlags),
        E(16, "MODULO7", "TFormStampaModuliImmat.ShowForm", CommandArgs::Plain, {QStringLiteral("7")}, QString(), CommandFlag::NoFlags),
        E(16, "MODULO9", "TFormStampaModuliImmat.ShowForm", CommandArgs::Plain, {QStringLiteral("9")}, QString(), CommandFlag::NoFlags),
        E(16, "STPBENICONS", "TFormStampaBeniConsegn.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),

        // 17. Real estate and cadastre
        E(17, "CATURB", "TFormCatasto.ShowForm", CommandArgs::Rights, {1}, QString(), CommandFlag::NoFlags),
        E(17, "CATTERR", "TFormCatasto.ShowForm", CommandArgs::Rights, {2}, QString(), CommandFlag::NoFlags),
        E(17, "INVBIMMOBILI", "TFormGestBI.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(17, "ATTIPROPR", "TFormAttiPr.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 18. Inventory tables and prints
        E(18, "BMSPECIE", "TFormCollContEc.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "BMCLASSIF", "TFormBMCatClassi.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "MANSIONI", "TFormMansioni.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "FUNZIONARI", "TFormFunzionari.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TIPITRANS", "TFormTipiTrans.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TIPIMANUT", "TFormTipiManut.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "LOCALIZZ", "TFormLocalizzazioni.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "CATASTZONE", "TFormZoneCens.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "PROVEN", "TFormProvenienze.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TAVOLCOLT", "TFormCatColtureTav.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TIPIATTOPR", "TFormTipiAttoPr.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "RILEVCOMP", "TFormRilevComp.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "STRADE", "TFormStrade.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "EDIFLOC", "TFormEdificiLoc.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "ACCSERV", "TFormAccessori.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "COEFFAMM", "TFormAmmort.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "MOTCESSAZ", "TFormMotiviCess.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TIPIVARBENE", "TFormTipiVar.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TOPON", "TFormToponimi.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "CARTECN", "TFormCarattTecn.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "FRAZIONI", "TFormFrazioni.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "CONSERVAZ", "TFormConservaz.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TITOLIPROPR", "TFormTitoliPropr.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "GRADIAMM", "TFormGradiAmm.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "CATASTTERR", "TFormQualTerreni.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "CATASTCATEG", "TFormCatCategorie.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "CATASTQUART", "TFormCatQuartieri.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TIPIVINC", "TFormVincoli.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TIPIVERB", "TFormTipiVerbale.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(18, "TRACPATR", "TFormExpTracInv.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(18, "MODULO1", "TFormStampaModulo123.ShowForm", CommandArgs::Plain, {1}, QString(), CommandFlag::NoFlags),
        E(18, "MODULO1A", "TFormStampaModuloA1.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(18, "MODULO2", "TFormStampaModulo123.ShowForm", CommandArgs::Plain, {2}, QString(), CommandFlag::NoFlags),
        E(18, "MODULO3", "TFormStampaModulo123.ShowForm", CommandArgs::Plain, {3}, QString(), CommandFlag::NoFlags),
        E(18, "MODULO4", "TFormStampaModulo4.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(18, "MODULO8", "TFormStampaModulo8.ShowForm", CommandArgs::None, {}, QString(), CommandFlag::NoFlags),
        E(18, "STPPIANIAMMORT", "TFormStampaPianiAmm.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(18, "STPQUADROGEN", "TFormStampaQuadroGenInv.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(18, "STPVARIAZ", "TFormStampaVarBeni.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(18, "STPMANUT", "TFormStampaManutenzione.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(18, "STPCONTOAGENCONT", "TFormStampaGestAgenCont.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(18, "STPSCHEDEBENIMOB", "TFormStampaSchedeBeniMob.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),

        // 19. Petty cash
        E(19, "GESTFONDOEC", "TFormPrelCassa.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(19, "GESTCASSA", "TFormGestCassa.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(19, "GESTBECENTRATA", "TFormBecEntrata.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(19, "GESTBECSPESA", "TFormBecSpesa.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(19, "GENMANDREND", "TFormConfRendiconto.ShowForm", CommandArgs::None, {}, QString(), CommandFlag::NoFlags),
        E(19, "GENREVREND", "TFormRevEconomato.ShowForm", CommandArgs::None, {}, QString(), CommandFlag::NoFlags),
        E(19, "CONTGESTECON", "TFormStampaAnticipazBEC.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(19, "CONTGESTAGCONT", "TFormStampaGestAgCont.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(19, "GESTCAUSALIEC", "TFormCausaliEconomato.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(19, "STPPERBECSPESA", "TFormStampaBEcSpesa.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(19, "STPBECENTRATA", "TFormStampaBECEn.ShowForm", CommandArgs::Plain, {0, 0, 1}, QString(), CommandFlag::NoFlags),
        E(19, "STPBECSPESA", "TFormStampaBEC.ShowForm", CommandArgs::Plain, {0, 0, 1}, QString(), CommandFlag::NoFlags),
        E(19, "RENDIMPUTS", "TFormStampaRendBECImp.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(19, "STPELMOVREV", "TFormStampaBEcEntrata.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),

        // 20. Withholding taxes and form 770
        E(20, "TIPIRIT", "TFormTipiRitenute.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(20, "CODTRIB", "TFormCodTributo.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(20, "SITIMPPREV", "TFormSostImpPrev.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(20, "GENMANDREVRIT", "TFormGeneraMandRevRit.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(20, "STPRITCRED", "TFormStampaRitPerCred.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(20, "CERTVERRIT", "TFormStampaCertVersRit.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(20, "LETTVERRIT", "TFormStampaLettVersRit.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(20, "ELRITENUTE", "TFormStampaElContrRit.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(20, "GEST770", "TFormFront770.ShowForm", CommandArgs::Rights, {0}, QString(), CommandFlag::NoFlags),
        E(20, "GEST770RECH", "TForm770RecH.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),

        // 21. Loans
        E(21, "IMPORTMUTUI", "TFormImportMutui.ShowForm", CommandArgs::None, {}, QString(), CommandFlag::NoFlags),
        E(21, "ANGRMUTUO", "TFormAnagrMutuo.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(21, "GENMANDRATSCAD", "TFormGenMandRatScad.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(21, "STPMUTUI", "TFormStampaMutui.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(21, "ANENTEMUT", "TFormEntiMut.ShowForm", CommandArgs::Rights, {}, QString(), CommandFlag::NoFlags),
        E(21, "STPMUTUICODMEC", "TFormStampaMutuiUEB.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
        E(21, "STPMUTUICAP", "TFormStampaMutuiCap.ShowForm", CommandArgs::Plain, {}, QString(), CommandFlag::NoFlags),
    };
}

} // namespace

// Gives the rows in the order they are written. The reference stays good until the program's
// static objects are destroyed, and so do pointers to single entries, because the vector is
// constant and can't grow, shrink or move its elements. Callers may keep such a pointer and don't
// own or delete it. A caller that copies the vector gets entries at other addresses, which should
// not be mixed with the pointers that FindCommand returns.
const std::vector<CommandEntry>& CommandTable()
{
    // A static inside the function is built at the first call, so code that runs during start-up
    // in another source file can already use the table, whatever the order in which the files'
    // globals are set up. The language makes this first build safe against several threads
    // arriving together: one builds, the others wait. If building throws, the table counts as not
    // built and the next call tries again.
    static const std::vector<CommandEntry> table = BuildTable();
    // Returned by reference to avoid copying the rows at each call, and so that the indexes below
    // and the callers all see the same objects.
    return table;
}

// Finds the row of a command code, or gives nullptr when no row has it, so the result must be
// tested before use. The match is exact: "VARBIL" leads to the row whose constants are {12}, while
// "varbil" or "VARBIL " with a trailing blank gives nullptr. An empty code gives nullptr too, as
// no row has one. The entry found belongs to the table and can be kept.
const CommandEntry* FindCommand(const QString& code)
{
    // The index is built at the first look-up and then reused, so a look-up costs one hash search
    // in place of a walk through all the rows. It stores addresses and not copies of the entries,
    // which relies on the table staying unchanged. Because building it calls CommandTable, the
    // table is finished before the index is, and static objects are destroyed in reverse order, so
    // at exit the index goes first and its pointers don't outlive what they point to.
    static const QHash<QString, const CommandEntry*> byCode = [] {
        QHash<QString, const CommandEntry*> h;
        // The loop variable has to be a reference: with a copy, &e would be the address of a local
        // that is gone after each turn. The contains test makes the first row win, because
        // QHash::insert replaces the value of a key already there. If rows 5 and 9 had the same
        // code, row 5 would be inserted, row 9 skipped, and the look-up would give row 5; without
        // the test it would give row 9.
        for (const CommandEntry& e : CommandTable())
            if (!h.contains(e.code))
                h.insert(e.code, &e);
        // The hash is filled completely before it becomes byCode, so another thread that calls
        // FindCommand during the first build waits and can't see a half-filled index.
        return h;
    }();
    // Asking with value leaves the hash as it is when the code is missing and returns the default
    // given here. The index is constant after it is built, so later calls from several threads
    // only read it.
    return byCode.value(code, nullptr);
}

// Tells whether at least one row names this procedure. It says nothing about whether a callable
// has been registered for it, which is the dispatcher's own state, and it doesn't take in the name
// that IsWindowProcedure accepts. A caller that wants to allow both kinds of name has to ask both
// functions.
bool IsKnownProcedure(const QString& procedure)
{
    // Kept apart from the index by code because a procedure can belong to several rows, so the
    // name alone can't lead to one entry. Like that index, it is built once, at the first
    // question, and is constant afterwards.
    static const QSet<QString> names = [] {
        QSet<QString> s;
        // Repeated names need no test here, unlike the codes above: inserting a value that a QSet
        // already has leaves the set with one of it. "TFormVariazioni.ShowForm" comes up at VARPEG
        // and again at VARBIL and ends as a single member. The set holds the strings themselves
        // and no pointers to entries.
        for (const CommandEntry& e : CommandTable())
            s.insert(e.procedure);
        return s;
    }();
    // The name must match in full, with the same case and the ".ShowForm" ending where the row has
    // one. "TFormCup.ShowForm" is found through the CUP row, while "TFormCup" alone or the code
    // "CUP" gives false.
    return names.contains(procedure);
}

// Accepts exactly one name, the constant SitFinanzProcedure, and compares it with case counting.
// The table isn't consulted, so the answer doesn't depend on its rows and the call doesn't cause
// it to be built. If the main window is to call a further procedure that has no row, that name has
// to be added to this test, since adding it to the table would also need a command code.
bool IsWindowProcedure(const QString& procedure) { return procedure == SitFinanzProcedure; }

} // namespace corvan
