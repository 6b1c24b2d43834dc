// Every command code reaches its open procedure with exactly the arguments it takes; what happens to
// codes without a procedure, codes outside the table and the support administrator's command.

#include "core/menu/CommandDispatcher.h"
#include "testing/ScopedRegistrations.h"
#include "testing/ScriptedResponder.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <stdexcept>

using namespace corvan;

namespace {

// One command as the test expects it. For IMPEGNI the tokens "caption user rights 4 0 0 0" stand
// for seven arguments, the last four being integers; an empty token string, as for TRACCPAGINC,
// means the procedure receives no arguments.
struct Expected {
    // Given to Dispatch as it stands and expected back in the arguments' code field.
    const char* code;
    // Several codes may share one: IMPEGNI, LIQUIDAZIONI and MANDATI all run
    // TFormGestSpesa.ShowForm and differ in the first constant, 4, 5 or 6.
    const char* procedure;
    // Argument tokens in order: caption (body type, name, " - ", description), description (alone),
    // user, rights, workdate, filter, an integer, or a quoted letter ('M').
    const char* tokens;
};

// Written out separately from the table itself, so that a slip in either shows.
const Expected kExpected[] = {
    {"CONSLOG", "TFormLOG.ShowForm", "caption user rights"},
    {"PERSONALIZ", "TFormPersonalizzazioni.ShowForm", "description user rights"},
    {"UTENTI", "TFormUtenti.ShowForm", "description user rights"},
    {"COMPVWPK", "TFormCompilaSchemi.ShowForm", "caption user rights"},
    {"IMPORTARC", "TFormImport.ShowForm", "caption user rights"},
    {"ESPORTARC", "TFormExport.ShowForm", "caption user rights"},
    {"FIRME", "TFormFirme.ShowForm", "caption user rights"},
    {"STPEDIT", "TFormStampe.ShowForm", "caption filter"},
    {"TPPAGAM", "TFormTipiPagamento.ShowForm", "caption user rights"},
    {"CREDDEB", "TFormDebCred.ShowForm", "caption user rights"},
    {"NAZIONI", "TFormNazioni.ShowForm", "caption user rights"},
    {"REGIONI", "TFormRegioni.ShowForm", "caption user rights"},
    {"PROVINCIE", "TFormProvince.ShowForm", "caption user rights"},
    {"COMUNI", "TFormCitta.ShowForm", "caption user rights"},
    {"BANCHE", "TFormBanche.ShowForm", "caption user rights"},
    {"VOCIBE", "TFormVociBE.ShowForm", "caption user rights"},
    {"VOCIBE118", "TFormVociBE118.ShowForm", "caption user rights"},
    {"VOCIBS", "TFormVociBS.ShowForm", "caption user rights"},
    {"VOCIBS118", "TFormVociBS118.ShowForm", "caption user rights"},
    {"DESVINC", "TFormVincDest.ShowForm", "caption user rights"},
    {"PROGPROGET", "TFormProgProget.ShowForm", "caption user rights"},
    {"ANAGCAP", "TFormAnagrCap.ShowForm", "caption user rights"},
    {"RESP", "TFormResponsabili.ShowForm", "caption user rights"},
    {"CENTRIRESP", "TFormCResponsabilita.ShowForm", "caption user rights"},
    {"COSTORIC", "TFormCCostoRicavo.ShowForm", "caption user rights"},
    {"CAPITOLIPEG", "TFormCapitoliPEG.ShowForm", "caption user rights 1"},
    {"PEGCDR", "TFormStampaPEGResp.ShowForm", "caption user 1"},
    {"CLASSFIN", "TFormClassificazioni.ShowForm", "caption user rights"},
    {"APERTESER", "TFormAperturaEser.ShowForm", "caption user rights"},
    {"INIASSANNOPREC", "TFormInitPEG.ShowForm", "caption user rights"},
    {"INICODGEST", "TFormInitCodiciGest.ShowForm", "caption user rights"},
    {"GENCAPRES", "TFormServPeg.ShowForm", "caption user rights"},
    {"TIPATTI", "TFormTipiAtto.ShowForm", "caption user rights"},
    {"DETDEL", "TFormAtti.ShowForm", "caption user rights"},
    {"ALLEGPAG", "TFormAllegPag.ShowForm", "caption user rights"},
    {"CODICIVERS", "TFormCodiceVersamento.ShowForm", "caption user rights"},
    {"CUP", "TFormCup.ShowForm", "caption user rights"},
    {"CIG", "TFormCig.ShowForm", "caption user rights"},
    {"IMPEGNI", "TFormGestSpesa.ShowForm", "caption user rights 4 0 0 0"},
    {"IMPEGNIPLUR", "TFormGestPlur.ShowForm", "caption user rights 4 0 0"},
    {"LIQUIDAZIONI", "TFormGestSpesa.ShowForm", "caption user rights 5 0 0 0"},
    {"MANDATI", "TFormGestSpesa.ShowForm", "caption user rights 6 0 0 0"},
    {"CASTEL", "TFormCastelletto.ShowForm", "caption user rights"},
    {"STPDESTUSO", "TFormStampaDestUso.ShowForm", "caption user"},
    {"ACCERT", "TFormGestEntr.ShowForm", "caption user rights 2 0 0 0"},
    {"PRNMASACC", "TFormStampaMastroAcc.ShowForm", "caption user"},
    {"ELACC", "TFormStampaElencoAcc.ShowForm", "caption user"},
    {"PRNDISPACC", "TFormStampaDispAccertamenti.ShowForm", "caption user"},
    {"RISCOSS", "TFormGestEntr.ShowForm", "caption user rights 3 0 0 0"},
    {"GIORNENTR", "TFormStampaGiornaleEntrate.ShowForm", "caption user"},
    {"ELENCOREV", "TFormStampaElencoRev.ShowForm", "caption user"},
    {"DISTREV", "TFormStampaDistintaRev.ShowForm", "caption user 1"},
    {"REVCODMEC", "TFormStampaRiscCodMec.ShowForm", "caption user"},
    {"STPELREVCOP", "TFormStampaElMandRevCop.ShowForm", "caption user 'R'"},
    {"STPELMANDCOP", "TFormStampaElMandRevCop.ShowForm", "caption user 'M'"},
    {"MASTROACC", "TFormStampaMastroAcc.ShowForm", "caption user"},
    {"GESTQUIET", "TFormGestQuietanze.ShowForm", "caption user rights"},
    {"ELQUIET", "TFormStampaQuietanze.ShowForm", "caption user 1"},
    {"TRACVARBIL", "TFormTracciatiVar.ShowForm", "caption user"},
    {"TRACBIL", "TFormTracciatiBil.ShowForm", "caption user rights"},
    {"TRACFINPUB", "TFormTracciatiFinPub.ShowForm", "caption user rights"},
    {"TRACCPAGINC", "TFormTracPagInc.ShowForm", ""},
    {"REVINC", "TFormStampaRevMand.ShowForm", "caption user 'R' 1"},
    {"TRACREV", "TFormExpDistRev.ShowForm", "caption user"},
    {"INCASSI", "TFormGestIncE.ShowForm", "caption user rights"},
    {"ELINCASSI", "TFormStampaElencoIncPag.ShowForm", "caption user 0"},
    {"STPMANDATI", "TFormStampaRevMand.ShowForm", "caption user 'M' 1"},
    {"TRACMAND", "TFormExpDistMand.ShowForm", "caption user"},
    {"PAGAMENTI", "TFormGestPagS.ShowForm", "caption user rights"},
    {"ELPAGAMENTI", "TFormStampaElencoIncPag.ShowForm", "caption user 1"},
    {"IMPORTQUIET", "TFormImportFile.ShowForm", "caption 'Q'"},
    {"IMPORTPAGHE", "TFormImportFile.ShowForm", "caption 'P'"},
    {"IMPORTFRECCIA", "TFormImportFile.ShowForm", "caption 'F'"},
    {"GESTTRAC", "TFormTracciatiFreccia.ShowForm", "caption user rights"},
    {"RIEPTRAC", "TFormStampaRiepTracFreccia.ShowForm", "caption user 1"},
    {"IMPORTCPATR", "TFormImportFile.ShowForm", "caption 'A'"},
    {"TPPAGTES", "TFormTipiPagTesoreria.ShowForm", "caption user rights"},
    {"TPRISC", "TFormTipiRiscossione.ShowForm", "caption user rights"},
    {"DECCOD", "TFormDecodificaCodici.ShowForm", "caption user rights"},
    {"CONTITESOR", "TFormContiTesoreria.ShowForm", "caption user rights"},
    {"CREALINK", "TFormLinkDromal.ShowForm", "caption user rights"},
    {"CONTPAGHE", "TFormContStip.ShowForm", "caption user rights"},
    {"ORDMAND", "TFormTracciatiOrdinativoInf.ShowForm", "caption user rights 'M'"},
    {"ORDREV", "TFormTracciatiOrdinativoInf.ShowForm", "caption user rights 'R'"},
    {"PAGINF", "TFormTipiPagOrdinativi.ShowForm", "caption user rights"},
    {"ALIQIVA", "TFormAliquote.ShowForm", "caption user rights"},
    {"REGSEZ", "TFormSezionali.ShowForm", "caption user rights"},
    {"LISTINO", "TFormListino.ShowForm", "caption user rights"},
    {"MODPAG", "TFormModPag.ShowForm", "caption user rights"},
    {"DOCQCQU", "TFormFatture.ShowForm", "caption user rights 9 0 0"},
    {"DOCVEND", "TFormFatture.ShowForm", "caption user rights 10 0 0"},
    {"CORRISPVEN", "TFormCorrVendita.ShowForm", "caption user rights workdate"},
    {"TABINDXML", "TFormTabIndXML.ShowForm", "caption user rights"},
    {"STPREGIVA", "TFormStampaRegistriIVA.ShowForm", "caption user"},
    {"STPLIQIVA", "TFormStampaLiqIVA.ShowForm", "caption user"},
    {"STPLIQIVATRI", "TFormStampaLiqIVATrim.ShowForm", "caption user"},
    {"STPELFATT", "TFormStampaElFatt.ShowForm", "caption user"},
    {"STPELTRASFATT", "TFormStampaTrasElFatt.ShowForm", "caption user"},
    {"STPESTCONTFATT", "TFormStampaEstrContoFatt.ShowForm", "caption user"},
    {"STPFATVEN", "TFormStampaFatture.ShowForm", "caption user 0 0"},
    {"STPRIEPANNIVA", "TFormStampaRiepAnnIVA.ShowForm", "caption user"},
    {"ELECLIFORN", "TFormClientiFornitori.ShowForm", "caption user rights"},
    {"DUPLPEG", "TFormDuplicaPeg.ShowForm", "caption user rights"},
    {"CONFPEG", "TFrmConfPeg.ShowForm", "caption user rights"},
    {"GENBILPEG", "TFormGeneraBilancio.ShowForm", "caption user rights"},
    {"PREDBILPREV", "TFormPredBilPrev.ShowForm", "caption user rights"},
    {"APPRBILPREV", "TFormApprBilancio.ShowForm", "caption user rights"},
    {"STPQUADEQBIL", "TFormStampaQuadEqBil.ShowForm", "caption user"},
    {"BILPREV", "TFormStampaBilPrev.ShowForm", "caption user"},
    {"BILPREV118", "TFormStampaBilaPrev118.ShowForm", "caption user"},
    {"BILPLURI", "TFormStampaBilPlurien.ShowForm", "caption user"},
    {"BILPLURI118", "TFormStampaBilaPlur118.ShowForm", "caption user"},
    {"STAMPAPEG", "TFormStampaPEG.ShowForm", "caption user"},
    {"CONTRPEG", "TFormStampaControlloPEG.ShowForm", "caption user"},
    {"PEGCDC", "TFormStampaPEGCCosto.ShowForm", "caption user"},
    {"PEGPRO", "TFormStampaPRO.ShowForm", "caption user"},
    {"SALDICODMECC", "TFormStampaCodMeccan.ShowForm", "caption user"},
    {"STAMPAPREDPEG", "TFormStampaPEGManuale.ShowForm", "caption user"},
    {"MASTRIES", "TFormStampaMastri.ShowForm", "caption user"},
    {"VARPEG", "TFormVariazioni.ShowForm", "caption user rights 11"},
    {"VARBIL", "TFormVariazioni.ShowForm", "caption user rights 12"},
    {"STAMPAVARPEG", "TFormStampaVariazioni.ShowForm", "caption user 11 1"},
    {"STAMPAVARBIL", "TFormStampaVariazioni.ShowForm", "caption user 12 1"},
    {"ELORD", "TFormStampaElencoOrdini.ShowForm", "caption user"},
    {"AVVINC", "TFormStampaAvvisoPag.ShowForm", "caption user 'I'"},
    {"COMUNICAIMP", "TFormStampaComunicazImp.ShowForm", "caption user"},
    {"MASTROIMP", "TFormStampaMastroImp.ShowForm", "caption user"},
    {"ELENCOIMP", "TFormStampaElencoMandImp.ShowForm", "caption user 'I' 1"},
    {"DISPIMP", "TFormStampaDispImpegni.ShowForm", "caption user"},
    {"ELLIQUID", "TFormStampaElencoLiq.ShowForm", "caption user"},
    {"DISTMAND", "TFormStampaDistintaMand.ShowForm", "caption user 1"},
    {"ELMAND", "TFormStampaElencoMandImp.ShowForm", "caption user 'M' 1"},
    {"MANDCODMEC", "TFormStampaMandCodMec.ShowForm", "caption user"},
    {"GIORNSPESE", "TFormStampaGiornaleSpese.ShowForm", "caption user"},
    {"AVVPAG", "TFormStampaAvvisoPag.ShowForm", "caption user 'M'"},
    {"STPSCALC", "TFormStampaSpeseCalc.ShowForm", "caption user"},
    {"GENERIMP", "TFormSpeseACalc.ShowForm", "caption user rights 1"},
    {"GENMAN", "TFormGeneraManImpAut.ShowForm", "caption user rights"},
    {"STPECALC", "TFormStampaEntrateCalc.ShowForm", "caption user"},
    {"GENERACC", "TFormSpeseACalc.ShowForm", "caption user rights 0"},
    {"GENREV", "TFormGeneraRevAccAut.ShowForm", "caption user rights"},
    {"TIPICDC", "TFormTipiCdC.ShowForm", "caption user rights"},
    {"GRUPPICDC", "TFormGruppiCdC.ShowForm", "caption user rights"},
    {"NOTACONTI", "TFormGestPrimaNota.ShowForm", "caption user rights 1 0 4"},
    {"GIORNPRINOT", "TFormStampaGiornPrimaNota.ShowForm", "caption user"},
    {"MOVMAN", "TFormStampaPriNotUtente.ShowForm", "caption user"},
    {"MOVRATRISC", "TFormStampaRateiRisconti.ShowForm", "caption user"},
    {"BRPARAM", "TFormStampaBrogliaccio.ShowForm", "caption user"},
    {"FORMCONTPATR", "TFormFormazioneContoPat.ShowForm", "caption user rights"},
    {"CONPATRI", "TFormContoPatrimonio.ShowForm", "caption user rights"},
    {"FORMCONTECON", "TFormFormazioneContoEc.ShowForm", "caption user rights"},
    {"CONECON", "TFormContoEconomico.ShowForm", "caption user rights"},
    {"PROSCON", "TFormProspConciliazione.ShowForm", "caption user rights"},
    {"FORMPROSCON", "TFormFormProspConc.ShowForm", "caption user rights"},
    {"TIPIMASTRICONTI", "TFormMastriConti.ShowForm", "caption user rights"},
    {"GENSCRIT", "TFormGenScritture.ShowForm", "caption user rights"},
    {"AVDISAV", "TFormAvDisav.ShowForm", "caption user rights"},
    {"TRACCERTPREV", "TFormTracciatiCert.ShowForm", "caption user rights 'B'"},
    {"PATTOSTAB", "TFormVociPatStab.ShowForm", "caption user rights"},
    {"AGGPATTOSTAB", "TFormGestPatStab.ShowForm", "caption user rights"},
    {"GENPATTO", "TFormPattoStab.ShowForm", "caption user rights"},
    {"STPPATSTAB", "TFormStampaPattoStab.ShowForm", "caption user"},
    {"STPRIEPGEN", "TFormStampaRiepGenSpese.ShowForm", "caption user"},
    {"STPINDSERINDISP", "TFormStampaServInd.ShowForm", "caption user"},
    {"STPINDSERDIV", "TFormStampaServDiv.ShowForm", "caption user"},
    {"STPINDSERDOMIND", "TFormStampaServDomInd.ShowForm", "caption user"},
    {"STPINDFINECO", "TFormStampaIndFinEco.ShowForm", "caption user"},
    {"STPINDENTRATA", "TFormStampaIndEntrata.ShowForm", "caption user"},
    {"STPCONTOBIL", "ShowFormStampaEntr_Spese", "caption user"},
    {"STPCONTOBIL118", "TFormStampaCons118.ShowForm", "caption user"},
    {"FORMCONS", "TFormGestBilCons.ShowForm", "caption user rights"},
    {"PREDCONS118", "TFormPredCons118.ShowForm", "caption user rights"},
    {"STPAPPRBIL", "TFormApprConsuntivo.ShowForm", "caption user rights"},
    {"STPQUAGENRIAS", "TFormStampaQuadriRias.ShowForm", "caption user"},
    {"STPCONTTES", "TFormStampaContoTesoriere.ShowForm", "caption user"},
    {"STPQUADRIASGEST", "TFormStampaQuadriRiasGest.ShowForm", "caption user"},
    {"STPDATQUADRIAS", "TFormDatiAggQDiff.ShowForm", "caption user rights"},
    {"CODVEND", "TFormStampaQuadriRiasGest.ShowForm", "caption user"},
    {"STPMONITBIL", "TFormStampaMonitoraggio.ShowForm", "caption user"},
    {"STPPARDEF", "TFormStampaParamDeficit.ShowForm", "caption user"},
    {"STPELERIS", "TFormStampaElRisorseXml.ShowForm", "caption user rights"},
    {"STPRES", "TFormStampaResidui.ShowForm", "caption user"},
    {"TRACCERTBIL", "TFormTracciatiCert.ShowForm", "caption user rights 'C'"},
    {"INFOBASE", "TFormInfoBase.ShowForm", "caption user rights"},
    {"VERBALI", "TFormVerbali.ShowForm", "caption user rights 1"},
    {"NATBENE", "TFormNaturaBene.ShowForm", "caption user rights"},
    {"INVBMOBILI", "TFormGestBM.ShowForm", "caption user rights"},
    {"INVBIMMAT", "TFormGestBeniImmat.ShowForm", "caption user rights"},
    {"COMPPROGRINV", "TFormCompattaInv.ShowForm", "caption user rights"},
    {"CARSCAR", "TFormCarScar.ShowForm", "caption user rights"},
    {"CESSAZ", "TFormCessazione.ShowForm", "caption user rights"},
    {"STPCONTOCONS", "TFormStampaGestConsegn.ShowForm", "caption user"},
    {"MODULO5", "TFormStampaModuliImmat.ShowForm", "caption user '5'"},
    {"MODULO6", "TFormStampaModuliImmat.ShowForm", "caption user '6'"},
    {"MODULO7", "TFormStampaModuliImmat.ShowForm", "caption user '7'"},
    {"MODULO9", "TFormStampaModuliImmat.ShowForm", "caption user '9'"},
    {"STPBENICONS", "TFormStampaBeniConsegn.ShowForm", "caption user"},
    {"CATURB", "TFormCatasto.ShowForm", "caption user rights 1"},
    {"CATTERR", "TFormCatasto.ShowForm", "caption user rights 2"},
    {"INVBIMMOBILI", "TFormGestBI.ShowForm", "caption user rights"},
    {"ATTIPROPR", "TFormAttiPr.ShowForm", "caption user rights"},
    {"BMSPECIE", "TFormCollContEc.ShowForm", "caption user rights"},
    {"BMCLASSIF", "TFormBMCatClassi.ShowForm", "caption user rights"},
    {"MANSIONI", "TFormMansioni.ShowForm", "caption user rights"},
    {"FUNZIONARI", "TFormFunzionari.ShowForm", "caption user rights"},
    {"TIPITRANS", "TFormTipiTrans.ShowForm", "caption user rights"},
    {"TIPIMANUT", "TFormTipiManut.ShowForm", "caption user rights"},
    {"LOCALIZZ", "TFormLocalizzazioni.ShowForm", "caption user rights"},
    {"CATASTZONE", "TFormZoneCens.ShowForm", "caption user rights"},
    {"PROVEN", "TFormProvenienze.ShowForm", "caption user rights"},
    {"TAVOLCOLT", "TFormCatColtureTav.ShowForm", "caption user rights"},
    {"TIPIATTOPR", "TFormTipiAttoPr.ShowForm", "caption user rights"},
    {"RILEVCOMP", "TFormRilevComp.ShowForm", "caption user rights"},
    {"STRADE", "TFormStrade.ShowForm", "caption user rights"},
    {"EDIFLOC", "TFormEdificiLoc.ShowForm", "caption user rights"},
    {"ACCSERV", "TFormAccessori.ShowForm", "caption user rights"},
    {"COEFFAMM", "TFormAmmort.ShowForm", "caption user rights"},
    {"MOTCESSAZ", "TFormMotiviCess.ShowForm", "caption user rights"},
    {"TIPIVARBENE", "TFormTipiVar.ShowForm", "caption user rights"},
    {"TOPON", "TFormToponimi.ShowForm", "caption user rights"},
    {"CARTECN", "TFormCarattTecn.ShowForm", "caption user rights"},
    {"FRAZIONI", "TFormFrazioni.ShowForm", "caption user rights"},
    {"CONSERVAZ", "TFormConservaz.ShowForm", "caption user rights"},
    {"TITOLIPROPR", "TFormTitoliPropr.ShowForm", "caption user rights"},
    {"GRADIAMM", "TFormGradiAmm.ShowForm", "caption user rights"},
    {"CATASTTERR", "TFormQualTerreni.ShowForm", "caption user rights"},
    {"CATASTCATEG", "TFormCatCategorie.ShowForm", "caption user rights"},
    {"CATASTQUART", "TFormCatQuartieri.ShowForm", "caption user rights"},
    {"TIPIVINC", "TFormVincoli.ShowForm", "caption user rights"},
    {"TIPIVERB", "TFormTipiVerbale.ShowForm", "caption user rights"},
    {"TRACPATR", "TFormExpTracInv.ShowForm", "caption user"},
    {"MODULO1", "TFormStampaModulo123.ShowForm", "caption user 1"},
    {"MODULO1A", "TFormStampaModuloA1.ShowForm", "caption user"},
    {"MODULO2", "TFormStampaModulo123.ShowForm", "caption user 2"},
    {"MODULO3", "TFormStampaModulo123.ShowForm", "caption user 3"},
    {"MODULO4", "TFormStampaModulo4.ShowForm", "caption user"},
    {"MODULO8", "TFormStampaModulo8.ShowForm", ""},
    {"STPPIANIAMMORT", "TFormStampaPianiAmm.ShowForm", "caption user"},
    {"STPQUADROGEN", "TFormStampaQuadroGenInv.ShowForm", "caption user"},
    {"STPVARIAZ", "TFormStampaVarBeni.ShowForm", "caption user"},
    {"STPMANUT", "TFormStampaManutenzione.ShowForm", "caption user"},
    {"STPCONTOAGENCONT", "TFormStampaGestAgenCont.ShowForm", "caption user"},
    {"STPSCHEDEBENIMOB", "TFormStampaSchedeBeniMob.ShowForm", "caption user"},
    {"GESTFONDOEC", "TFormPrelCassa.ShowForm", "caption user rights"},
    {"GESTCASSA", "TFormGestCassa.ShowForm", "caption user rights"},
    {"GESTBECENTRATA", "TFormBecEntrata.ShowForm", "caption user rights"},
    {"GESTBECSPESA", "TFormBecSpesa.ShowForm", "caption user rights"},
    {"GENMANDREND", "TFormConfRendiconto.ShowForm", ""},
    {"GENREVREND", "TFormRevEconomato.ShowForm", ""},
    {"CONTGESTECON", "TFormStampaAnticipazBEC.ShowForm", "caption user"},
    {"CONTGESTAGCONT", "TFormStampaGestAgCont.ShowForm", "caption user"},
    {"GESTCAUSALIEC", "TFormCausaliEconomato.ShowForm", "caption user rights"},
    {"STPPERBECSPESA", "TFormStampaBEcSpesa.ShowForm", "caption user"},
    {"STPBECENTRATA", "TFormStampaBECEn.ShowForm", "caption user 0 0 1"},
    {"STPBECSPESA", "TFormStampaBEC.ShowForm", "caption user 0 0 1"},
    {"RENDIMPUTS", "TFormStampaRendBECImp.ShowForm", "caption user"},
    {"STPELMOVREV", "TFormStampaBEcEntrata.ShowForm", "caption user"},
    {"TIPIRIT", "TFormTipiRitenute.ShowForm", "caption user rights"},
    {"CODTRIB", "TFormCodTributo.ShowForm", "caption user rights"},
    {"SITIMPPREV", "TFormSostImpPrev.ShowForm", "caption user"},
    {"GENMANDREVRIT", "TFormGeneraMandRevRit.ShowForm", "caption user rights"},
    {"STPRITCRED", "TFormStampaRitPerCred.ShowForm", "caption user"},
    {"CERTVERRIT", "TFormStampaCertVersRit.ShowForm", "caption user"},
    {"LETTVERRIT", "TFormStampaLettVersRit.ShowForm", "caption user"},
    {"ELRITENUTE", "TFormStampaElContrRit.ShowForm", "caption user"},
    {"GEST770", "TFormFront770.ShowForm", "caption user rights 0"},
    {"GEST770RECH", "TForm770RecH.ShowForm", "caption user rights"},
    {"IMPORTMUTUI", "TFormImportMutui.ShowForm", ""},
    {"ANGRMUTUO", "TFormAnagrMutuo.ShowForm", "caption user rights"},
    {"GENMANDRATSCAD", "TFormGenMandRatScad.ShowForm", "caption user rights"},
    {"STPMUTUI", "TFormStampaMutui.ShowForm", "caption user"},
    {"ANENTEMUT", "TFormEntiMut.ShowForm", "caption user rights"},
    {"STPMUTUICODMEC", "TFormStampaMutuiUEB.ShowForm", "caption user"},
    {"STPMUTUICAP", "TFormStampaMutuiCap.ShowForm", "caption user"},
};

// Must stay longer than 50 characters, or the test could not tell a cut description from an uncut
// one. The cut falls right after "lunga".
const QString kLongDescription =
    QStringLiteral("Descrizione del comando di prova, abbastanza lunga da superare i cinquanta caratteri");
// The uneven pattern makes a wrong cut visible: without its first character it begins 1101,
// without its last it would still begin 1110.
const QString kPermessi = QStringLiteral("11101100000000000011"); // access + 19 rights characters
// Must match the table's text to the character, spaces included. Among the expected rows it is
// used by STPEDIT, where it stands in the user's place.
const QString kFilter = QStringLiteral("( ( CODTPQUERY <> 'RPTSINGOLO' ) AND ( CODTPQUERY <> 'FILTRO' ) )");

// The session values a dispatch needs. The default user type is "M" so that the loop over all
// codes can open CONSLOG too, which other user types are refused.
DispatchContext Context(const QString& userType = QStringLiteral("M"))
{
    DispatchContext c;
    // Body type and name are given apart, without a space at the join; the expected caption has
    // one between them.
    c.bodyTypeText = QStringLiteral("COMUNE DI");
    c.bodyNameText = QStringLiteral("CORVARA");
    c.userName = QStringLiteral("MROSSI");
    c.userType = userType;
    // Already formatted text, passed on unchanged. Among the expected rows CORRISPVEN alone has
    // the workdate token.
    c.workDate = QStringLiteral("15/03/2024");
    return c;
}

// Turns a token string into the argument list a procedure should receive. It builds the values
// from the test's own constants and not from the table, so the two sides stay independent.
QVariantList ExpectedTuple(const QString& tokens)
{
    QVariantList t;
    // The cut applies to the description before the body's name goes in front: the caption is 20
    // characters of "COMUNE DI CORVARA - " plus 50, so 70 in all.
    const QString desc = kLongDescription.left(50);
    // SkipEmptyParts matters for commands without arguments: splitting an empty string would
    // otherwise give one empty token, which the last branch would turn into an integer 0.
    for (const QString& tok : tokens.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The named tokens are tried first, then a quoted letter, and whatever remains is read as
        // a number. toInt gives 0 for a word it can't read, so a new kind of token needs its own
        // branch here.
        if (tok == QLatin1String("caption"))
            t << QVariant(QStringLiteral("COMUNE DI CORVARA - ") + desc);
        else if (tok == QLatin1String("description"))
            t << QVariant(desc);
        else if (tok == QLatin1String("user"))
            t << QVariant(QStringLiteral("MROSSI"));
        else if (tok == QLatin1String("rights"))
            t << QVariant(kPermessi.mid(1));
        else if (tok == QLatin1String("workdate"))
            t << QVariant(QStringLiteral("15/03/2024"));
        else if (tok == QLatin1String("filter"))
            t << QVariant(kFilter);
        else if (tok.startsWith(QLatin1Char('\'')))
            t << QVariant(tok.mid(1, 1));
        else
            t << QVariant(tok.toInt());
    }
    // The quotes decide the type: '5' of MODULO5 ends as the text "5", while the bare 1 of MODULO1
    // ends as an integer.
    return t;
}

// Same values and the same kinds: an integer 1 is not the text "1".
::testing::AssertionResult SameTuple(const QVariantList& actual, const QVariantList& expected)
{
    // Compared first, so that the loop below can index both lists with one counter.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "got " << actual.size() << " arguments, expected " << expected.size();
    for (int i = 0; i < actual.size(); ++i) {
        // The type check separates text from everything else and goes no further: two different
        // integer types with the same value still count as equal.
        const bool actualText = actual[i].typeId() == QMetaType::QString;
        const bool expectedText = expected[i].typeId() == QMetaType::QString;
        // Stops at the first difference. The position is reported from 1, so it can be counted off
        // along the token string.
        if (actualText != expectedText || actual[i] != expected[i])
            return ::testing::AssertionFailure()
                   << "argument " << i + 1 << ": got " << actual[i].toString().toStdString() << " ("
                   << actual[i].typeName() << "), expected " << expected[i].toString().toStdString() << " ("
                   << expected[i].typeName() << ")";
    }
    return ::testing::AssertionSuccess();
}

// One call as a recording procedure saw it, kept so that a test can look at it after Dispatch has
// returned.
struct Call {
    // The name the callable was registered under, which tells which one really ran, whatever the
    // arguments say.
    QString procedure;
    // A copy, because the callable is handed just a reference.
    ShowFormArgs args;
};

// Registers a recording callable for every procedure of the table.
class Recorder {
public:
    // The callables registered here keep a pointer to this object, so nothing may be dispatched
    // through d once the recorder is gone. The tests declare it after the dispatcher and use both
    // up to the end of the same scope.
    explicit Recorder(CommandDispatcher& d)
    {
        // The table has one entry per code, and codes share procedures; without this set a shared
        // procedure would be registered once for each of its codes.
        QSet<QString> done;
        for (const CommandEntry& e : CommandTable()) {
            if (done.contains(e.procedure))
                continue;
            done.insert(e.procedure);
            // Copied into the lambda, so each callable reports its own name.
            const QString name = e.procedure;
            // A refusal here means the dispatcher doesn't accept a procedure name that its own
            // table contains.
            EXPECT_TRUE(d.RegisterShowForm(name, [this, name](const ShowFormArgs& a) {
                calls.append({name, a});
                // A recognisable result: the test over all codes expects this same true back from
                // Dispatch.
                return QVariant(true);
            }));
        }
    }
    // In order of dispatch. It grows until the test clears it.
    QList<Call> calls;
};

} // namespace

// Compares the two lists as sets of codes, so the order of the table is free. Procedures and
// arguments are left to the next test.
TEST(CommandTable, HoldsExactlyTheListedCodes)
{
    QSet<QString> expected;
    for (const Expected& e : kExpected)
        expected.insert(QString::fromLatin1(e.code));
    QSet<QString> actual;
    for (const CommandEntry& e : CommandTable())
        actual.insert(e.code);
    // Written as a number so that a command added to or dropped from both lists still has to be
    // confirmed here. The tests on MissingCodes use the same 274.
    EXPECT_EQ(int(CommandTable().size()), 274);
    // A set swallows duplicates: 274 entries with one code repeated would leave 273 here.
    EXPECT_EQ(actual.size(), int(CommandTable().size())) << "a code appears twice";
    // Fails both for a code that is in the table alone and for one that is in the expected list
    // alone.
    EXPECT_EQ(actual, expected);
}

// Sends each expected row through one dispatcher where every procedure is a recorder, then checks
// which procedure ran, with what arguments, and what came back.
TEST(CommandDispatcher, EveryCodeReachesItsProcedureWithItsExactArguments)
{
    // Counts the message boxes of the whole loop; the check after it expects none, since each
    // command here has a procedure.
    corvan::testing::ScriptedResponder boxes;
    CommandDispatcher d;
    Recorder rec(d);
    for (const Expected& e : kExpected) {
        // Names the command in a failure message, which would otherwise show just the line inside
        // the loop.
        SCOPED_TRACE(e.code);
        // Needed for the size check below, which expects exactly the one call of this code.
        rec.calls.clear();
        const DispatchResult r = d.Dispatch(QString::fromLatin1(e.code), kLongDescription, kPermessi, Context());
        // These two are ASSERTs because the lines below read calls[0], which would not exist if
        // nothing had been opened. A failure ends the test, so the remaining codes are not tried.
        ASSERT_EQ(r.outcome, DispatchOutcome::Opened);
        ASSERT_EQ(rec.calls.size(), 1);
        // Procedure and code are both checked: with a shared procedure the name alone would not
        // show that the right command arrived.
        EXPECT_EQ(rec.calls[0].procedure, QString::fromLatin1(e.procedure));
        EXPECT_EQ(rec.calls[0].args.code, QString::fromLatin1(e.code));
        // tuple() gives the arguments in the order the procedure takes them, so this covers order,
        // number, type and value at once.
        EXPECT_TRUE(SameTuple(rec.calls[0].args.tuple(), ExpectedTuple(QString::fromLatin1(e.tokens))));
        // What the procedure returns must reach the caller of Dispatch unchanged.
        EXPECT_EQ(r.result, QVariant(true));
    }
    EXPECT_EQ(boxes.count(), 0);
}

TEST(CommandDispatcher, UnregisteredCommandShowsMessageAndOpensNothing)
{
    corvan::testing::ScriptedResponder boxes;
    CommandDispatcher d;
    int opened = 0;
    // A single registration, which serves three codes. ACCERT runs another procedure,
    // TFormGestEntr.ShowForm, and so stays without one.
    ASSERT_TRUE(d.RegisterShowForm(QStringLiteral("TFormGestSpesa.ShowForm"), [&](const ShowFormArgs&) {
        ++opened;
        return QVariant();
    }));
    const DispatchResult r = d.Dispatch(QStringLiteral("ACCERT"), QStringLiteral("Accertamenti"), kPermessi, Context());
    EXPECT_EQ(r.outcome, DispatchOutcome::NotRegistered);
    // The one registered procedure must not be run in place of the missing one.
    EXPECT_EQ(opened, 0);
    // An ASSERT, since last() below needs a box to exist.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Servizio Finanziario"));
    // The message names the command by its description alone, without the body's name that a form
    // caption carries.
    EXPECT_EQ(boxes.last().text, QStringLiteral("Funzione non ancora disponibile: Accertamenti"));
    EXPECT_EQ(boxes.last().icon, int(IconInfo));
    EXPECT_EQ(boxes.last().buttons, int(BtnOk));
    // Asked by code, answered through the procedure: ACCERT has none registered, while IMPEGNI and
    // MANDATI are both served by the registration above.
    EXPECT_FALSE(d.IsAvailable(QStringLiteral("ACCERT")));
    EXPECT_TRUE(d.IsAvailable(QStringLiteral("IMPEGNI")));
    EXPECT_TRUE(d.IsAvailable(QStringLiteral("MANDATI"))); // same procedure, other code
    EXPECT_FALSE(d.MissingCodes().contains(QStringLiteral("LIQUIDAZIONI")));
    // The missing ones are counted by code and not by procedure: one registration takes IMPEGNI,
    // LIQUIDAZIONI and MANDATI off the list, which leaves 271.
    EXPECT_EQ(d.MissingCodes().size(), 274 - 3);
}

TEST(CommandDispatcher, CodesOutsideTheTableDoNothingSilently)
{
    corvan::testing::ScriptedResponder boxes;
    CommandDispatcher d;
    // With every procedure of the table registered, a code that opens nothing can't be explained
    // by a missing registration; the lookup itself must have refused it.
    Recorder rec(d);
    // The comparison is exact: other case, an unknown word, an empty code and a trailing space all
    // miss. Trimming or folding the code anywhere on the way would make this test fail.
    for (const QString code : {QStringLiteral("impegni"), QStringLiteral("Impegni"), QStringLiteral("NONESISTE"),
                               QString(), QStringLiteral("IMPEGNI ")}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(d.Dispatch(code, QStringLiteral("x"), kPermessi, Context()).outcome, DispatchOutcome::NotInTable);
    }
    EXPECT_TRUE(rec.calls.isEmpty());
    // Differs from a known code without a procedure, which does show a message.
    EXPECT_EQ(boxes.count(), 0);
}

// The operations log is the supplier's support administrator's ("M"): for anybody else, an
// administrator ("A") too, the command does nothing.
TEST(CommandDispatcher, OperationsLogOnlyForTheSupportAdministratorAndNothingForOthers)
{
    corvan::testing::ScriptedResponder boxes;
    CommandDispatcher d;
    // CONSLOG has its procedure here, so the refusals below come from the user type.
    Recorder rec(d);
    // An empty type and a lower-case "m" are refused as well: the type is compared exactly, like
    // the codes.
    for (const char* type : {"A", "C", "U", "", "m"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(d.Dispatch(QStringLiteral("CONSLOG"), QStringLiteral("Log Operazioni"), kPermessi, Context(QString::fromLatin1(type))).outcome,
                  DispatchOutcome::NotAllowed);
    }
    EXPECT_TRUE(rec.calls.isEmpty());
    // A refusal is silent, so the caller learns of it just from the outcome.
    EXPECT_EQ(boxes.count(), 0);
    // Same dispatcher and same command with the type that is allowed, which proves that the
    // refusals above were not caused by the setup.
    EXPECT_EQ(d.Dispatch(QStringLiteral("CONSLOG"), QStringLiteral("Log"), kPermessi, Context(QStringLiteral("M"))).outcome,
              DispatchOutcome::Opened);
    EXPECT_EQ(rec.calls.size(), 1);
    EXPECT_EQ(boxes.count(), 0);

    // Not built yet: the support administrator hears that, anybody else nothing.
    CommandDispatcher empty;
    // A dispatcher without any registration, under the same box counter, which still stands at 0
    // at this point.
    empty.Dispatch(QStringLiteral("CONSLOG"), QStringLiteral("Log"), kPermessi, Context(QStringLiteral("M")));
    ASSERT_EQ(boxes.count(), 1);
    // Compared with the helper that words the message, so this test doesn't depend on the wording.
    EXPECT_EQ(boxes.last().text, CommandNotAvailableText(QStringLiteral("Log")));
    // Fixes the order of the checks: the user type comes before the missing procedure. The other
    // way round this call would show a second box and the count would be 2.
    empty.Dispatch(QStringLiteral("CONSLOG"), QStringLiteral("Log"), kPermessi, Context(QStringLiteral("A")));
    EXPECT_EQ(boxes.count(), 1);
}

TEST(CommandDispatcher, RegistrationByCodeWinsAndUnknownNamesAreRefused)
{
    CommandDispatcher d;
    QStringList seen;
    // "Showform" with a small f is not a name of the table. The refusal shows the slip at
    // registration; otherwise the form would simply never open.
    EXPECT_FALSE(d.RegisterShowForm(QStringLiteral("TFormGestSpesa.Showform"), [](const ShowFormArgs&) { return QVariant(); }));
    // The name is right but the callable is empty; accepting it would make the command look
    // available with nothing to run.
    EXPECT_FALSE(d.RegisterShowForm(QStringLiteral("TFormGestSpesa.ShowForm"), ShowFormProc()));
    EXPECT_FALSE(d.RegisterCommand(QStringLiteral("impegni"), [](const ShowFormArgs&) { return QVariant(); }));
    // The same name now succeeds, so the refused attempts left nothing behind that blocks it. The
    // prefixes "form:" and "code:" record which of the two registrations ran.
    ASSERT_TRUE(d.RegisterShowForm(QStringLiteral("TFormGestSpesa.ShowForm"), [&](const ShowFormArgs& a) {
        seen << QStringLiteral("form:") + a.code;
        return QVariant();
    }));
    // MANDATI already has a procedure through TFormGestSpesa.ShowForm; this one belongs to the
    // code itself and takes precedence for it alone.
    ASSERT_TRUE(d.RegisterCommand(QStringLiteral("MANDATI"), [&](const ShowFormArgs& a) {
        seen << QStringLiteral("code:") + a.code;
        return QVariant();
    }));
    d.Dispatch(QStringLiteral("IMPEGNI"), QStringLiteral("Impegni"), kPermessi, Context());
    d.Dispatch(QStringLiteral("MANDATI"), QStringLiteral("Mandati"), kPermessi, Context());
    // IMPEGNI still goes to the shared form although MANDATI, which shares it, has been
    // redirected.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("form:IMPEGNI"), QStringLiteral("code:MANDATI")}));
    // Given a code, it removes that code's own registration and leaves the form's in place, so
    // MANDATI falls back to it on the next dispatch.
    d.Unregister(QStringLiteral("MANDATI"));
    d.Dispatch(QStringLiteral("MANDATI"), QStringLiteral("Mandati"), kPermessi, Context());
    EXPECT_EQ(seen.last(), QStringLiteral("form:MANDATI"));
}

TEST(CommandDispatcher, ShortRightsAndDescriptionsPassAsTheyAre)
{
    CommandDispatcher d;
    ShowFormArgs got;
    // The arguments are copied out so that they can be checked after each dispatch; the second
    // dispatch overwrites the first.
    d.RegisterShowForm(QStringLiteral("TFormNazioni.ShowForm"), [&](const ShowFormArgs& a) {
        got = a;
        return QVariant();
    });
    // Six characters where a full value has 20. The first one is dropped as usual and the rest is
    // not padded: "110000" arrives as "10000".
    d.Dispatch(QStringLiteral("NAZIONI"), QStringLiteral("Nazioni"), QStringLiteral("110000"), Context());
    EXPECT_EQ(got.caption, QStringLiteral("COMUNE DI CORVARA - Nazioni"));
    EXPECT_EQ(got.rights, QStringLiteral("10000"));
    // Nothing to cut and nothing to drop: empty rights stay empty, and the caption keeps its " - "
    // with nothing after it.
    d.Dispatch(QStringLiteral("NAZIONI"), QString(), QString(), Context());
    EXPECT_EQ(got.caption, QStringLiteral("COMUNE DI CORVARA - "));
    EXPECT_EQ(got.rights, QString());
}

TEST(CommandDispatcher, ExceptionOfTheProcedureReachesTheCaller)
{
    CommandDispatcher d;
    // The return type is written out because the body just throws: it would otherwise be deduced
    // as void, which doesn't fit a procedure that returns a QVariant.
    d.RegisterShowForm(QStringLiteral("TFormBanche.ShowForm"),
                       [](const ShowFormArgs&) -> QVariant { throw std::runtime_error("boom"); });
    // Checks the type too: the dispatcher may neither swallow the exception nor turn it into an
    // outcome, so whoever calls Dispatch has to be ready for it.
    EXPECT_THROW(d.Dispatch(QStringLiteral("BANCHE"), QStringLiteral("Banche"), kPermessi, Context()), std::runtime_error);
}

TEST(CommandDispatcher, TheFinancialSituationIsRegisteredByNameOutsideTheTable)
{
    CommandDispatcher d;
    EXPECT_FALSE(d.IsProcedureRegistered(SitFinanzProcedure));
    // Calling a name that nobody registered gives an invalid QVariant, which a caller can tell
    // from a real result.
    EXPECT_FALSE(d.CallProcedure(SitFinanzProcedure, ShowFormArgs()).isValid());
    QString user;
    // Accepted although no code of the table runs this procedure; it is called by name and not
    // through Dispatch.
    ASSERT_TRUE(d.RegisterShowForm(SitFinanzProcedure, [&](const ShowFormArgs& a) {
        user = a.user;
        // Returns the procedure name it was given. The caller below fills in the user alone, so
        // the name it gets back shows that CallProcedure sets that field itself.
        return QVariant(a.procedure);
    }));
    EXPECT_TRUE(d.IsProcedureRegistered(SitFinanzProcedure));
    ShowFormArgs a;
    a.user = QStringLiteral("ROSSI");
    EXPECT_EQ(d.CallProcedure(SitFinanzProcedure, a), QVariant(SitFinanzProcedure));
    EXPECT_EQ(user, QStringLiteral("ROSSI"));
    // it is no command of the menu
    EXPECT_EQ(d.MissingCodes().size(), 274);
    // Being outside the table doesn't loosen the name check: a different case is refused here as
    // well.
    EXPECT_FALSE(d.RegisterShowForm(QStringLiteral("TFormSitFinanz.Showform"), [](const ShowFormArgs&) { return QVariant(); }));
}

// What a test registers is gone for the next test of the same process (the test main's guard); a guard
// of a test's own puts back what it found, the registrations it removed too.
TEST(ScopedRegistrations, ATestRegistersAForm)
{
    // Uses the shared instance, unlike the tests above with a dispatcher of their own, and leaves
    // its registrations behind on purpose: the next test looks for them.
    ASSERT_TRUE(CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormGestSpesa.ShowForm"), [](const ShowFormArgs&) { return QVariant(); }));
    ASSERT_TRUE(CommandDispatcher::instance().RegisterCommand(QStringLiteral("MANDATI"), [](const ShowFormArgs&) { return QVariant(); }));
    // Available through the form's registration; IMPEGNI has none of its own.
    EXPECT_TRUE(CommandDispatcher::instance().IsAvailable(QStringLiteral("IMPEGNI")));
}

TEST(ScopedRegistrations, TheNextTestDoesNotFindIt)
{
    // Says something just when the test above has run before it in the same process; run alone, it
    // finds an empty dispatcher and passes anyway.
    EXPECT_FALSE(CommandDispatcher::instance().IsProcedureRegistered(QStringLiteral("TFormGestSpesa.ShowForm")));
    // The two codes cover both kinds of registration: IMPEGNI depended on the form alone, MANDATI
    // also had one of its own, and each kind left over would make it available.
    for (const char* code : {"IMPEGNI", "MANDATI"})
        EXPECT_FALSE(CommandDispatcher::instance().IsAvailable(QString::fromLatin1(code))) << code;
    CommandDispatcher& d = CommandDispatcher::instance();
    // Returns 1 so that this very callable can be recognised after the guard has put it back.
    ASSERT_TRUE(d.RegisterShowForm(QStringLiteral("TFormGestSpesa.ShowForm"), [](const ShowFormArgs&) { return QVariant(1); }));
    {
        // Created after the registration above, so that registration belongs to the state it
        // restores. The inner block sets the moment: the guard acts at its closing brace.
        corvan::testing::ScopedRegistrations guard;
        // One removal and one addition, so both directions of the restoring are tested.
        d.Unregister(QStringLiteral("TFormGestSpesa.ShowForm"));
        ASSERT_TRUE(d.RegisterShowForm(QStringLiteral("TFormGestPlur.ShowForm"), [](const ShowFormArgs&) { return QVariant(); }));
    }
    // The answer 1 proves that the original callable is back; a check of the name alone would
    // accept any replacement.
    EXPECT_EQ(d.CallProcedure(QStringLiteral("TFormGestSpesa.ShowForm"), {}), QVariant(1));
    EXPECT_FALSE(d.IsProcedureRegistered(QStringLiteral("TFormGestPlur.ShowForm")));
}

// A dialog opened by name: its values go in and come back through the list, its result is the
// caller's; a name nobody registered shows nothing and answers 0; the test guard puts it back.
TEST(CommandDispatcher, DialogsOpenByNameOverTheirValues)
{
    // The shared instance again, because that is the one the guard restores.
    CommandDispatcher& d = CommandDispatcher::instance();
    // Serves as input and output for the calls below, so the checks on it depend on their order.
    QVariantList io{QStringLiteral("12"), QStringLiteral("Q")};
    EXPECT_FALSE(d.IsDialogRegistered(QStringLiteral("TFormPicker.ShowForm")));
    // Without a dialog the list must come back untouched, which the next line checks on its first
    // value.
    EXPECT_EQ(d.CallDialog(QStringLiteral("TFormPicker.ShowForm"), io), 0);
    EXPECT_EQ(io.value(0).toString(), QStringLiteral("12"));
    {
        corvan::testing::ScopedRegistrations guard;
        // The name is not in the command table and is accepted all the same: dialogs are not held
        // to the table's names as open procedures are.
        d.RegisterDialog(QStringLiteral("TFormPicker.ShowForm"), [](QVariantList& values) {
            // Writes into the caller's list through the reference: "12" and "Q" become "12Q" in
            // the first place, and the second keeps its "Q".
            values[0] = values.value(0).toString() + values.value(1).toString();
            return 1;
        });
        EXPECT_TRUE(d.IsDialogRegistered(QStringLiteral("TFormPicker.ShowForm")));
        // The dialog's own return value, different from the 0 that an unknown name gives.
        EXPECT_EQ(d.CallDialog(QStringLiteral("TFormPicker.ShowForm"), io), 1);
        EXPECT_EQ(io.value(0).toString(), QStringLiteral("12Q"));
        // An empty callable removes the dialog, whereas RegisterShowForm refuses an empty one.
        d.RegisterDialog(QStringLiteral("TFormPicker.ShowForm"), {});
        EXPECT_FALSE(d.IsDialogRegistered(QStringLiteral("TFormPicker.ShowForm")));
        // Registered again just before the block ends, because after the removal above the guard
        // would have nothing to undo and the last check would prove nothing.
        d.RegisterDialog(QStringLiteral("TFormPicker.ShowForm"), [](QVariantList&) { return 2; });
    }
    EXPECT_FALSE(d.IsDialogRegistered(QStringLiteral("TFormPicker.ShowForm")));
}
