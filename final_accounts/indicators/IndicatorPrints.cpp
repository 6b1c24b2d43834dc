/*
 * Describes the five indicator prints as constant data, so that one wizard can serve them all.
 * Each function returns a reference to a static built on its first call and kept until the program
 * ends, so callers may hold on to it. The values are given by position and many neighbouring
 * fields share one type: two swapped names would still compile and surface as wrong SQL or
 * captions.
 */
#include "final_accounts/indicators/IndicatorPrints.h"
#include "final_accounts/indicators/IndicatorWizards.h"

#include <QtGlobal>

namespace corvan::final_accounts {

namespace {

// The columns of one parameter in the order numerator text and amount, denominator text and
// amount, result. The last name goes into widget names, as in PnlEffica1. The captions are marked
// for translation here and translated when shown.
const IndicatorParameter kEfficacy{"DESNUMEFFICA", "IMPNUMEFFICA", "DESDENEFFICA", "IMPDENEFFICA", "IMPEFFICA", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", "PARAMETRO DI EFFICACIA"), "Effica"};
const IndicatorParameter kEfficiency{"DESNUMEFFICI", "IMPNUMEFFICI", "DESDENEFFICI", "IMPDENEFFICI", "IMPEFFICI", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", "PARAMETRO DI EFFICIENZA"),
                                     "Effici"};
const IndicatorParameter kRevenues{"DESNUMPROV", "IMPNUMPROV", "DESDENPROV", "IMPDENPROV", "IMPPROV", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", "PROVENTI"), "Prov"};

const char* const kPicture = "Immagini/AutoCompos80.bmp";

} // namespace

const IndicatorPrint& IndispensableServicesPrint()
{
    // The list moves by CODSER while the table's rows are keyed by NUMSER, so one service can own
    // several rows. Two are shown at once, which is why this print names two row queries.
    static const IndicatorPrint p{"FormStampaServInd", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", " Servizi indispensabili per comuni ed unioni di comuni "), "fnCFSerIndisp", false,
                                  "vwPRNSerIndisp", "CFSERINDISP", "CFSerIndisp", "ESER, CODSER, DESSER", "ESER, CODSER", "CODSER", "NUMSER",
                                  "DESSER", "CODSER, NUMSER", 2, {"CFSerInd1Row", "CFSerInd2Row"}, {kEfficacy, kEfficiency},
                                  "RptSerIndisp.rtm", true, false, true, nullptr};
    return p;
}

const IndicatorPrint& OtherServicesPrint()
{
    // One row is shown per entry, so the second query name stays null and is not read: rowsShown
    // bounds the loop that reads the names.
    static const IndicatorPrint p{"FormStampaServDiv", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", "Servizi diversi per comuni\ned unioni di comuni"), "fnCFSerDiv", false, "vwPRNSerDiv",
                                  "CFSERDIV", "CFSerDiv", "ESER, NUMSER, CODSER, DESSER", "ESER, NUMSER", "NUMSER", "NUMSER", "DESSER", "NUMSER", 1,
                                  {"CFSerDivRow", nullptr}, {kEfficacy, kEfficiency, kRevenues}, "RptSerDiv.rtm", true, false, true, kPicture};
    return p;
}

const IndicatorPrint& OnDemandServicesPrint()
{
    static const IndicatorPrint p{"FormStampaServDomInd", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", "Servizi a domanda individuale\nper comuni ed unioni di comuni"), "fnCFSerDomInd",
                                  false, "VWPRNSERDOMIND", "CFSERDOMIND", "CFSerDomInd", "ESER, CODSER, DESSER", "ESER, CODSER", "CODSER", "CODSER",
                                  "DESSER", "CODSER", 1, {"CFSerDomIndRow", nullptr}, {kEfficacy, kEfficiency, kRevenues}, "RptSerDomInd.rtm",
                                  true, false, true, kPicture};
    return p;
}

const IndicatorPrint& FinancialIndicatorsPrint()
{
    // Here the stored function takes a second argument, chosen with a check box. Parameters
    // without a numerator's description stay visible, because hidesAbsent is false.
    static const IndicatorPrint p{"FormStampaIndFinEco", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", "Indicatori Finanziari\ned Economici Generali"), "fnCFIndFinEco", true,
                                  "VWPRNINDFINECO", "CFINDFINECO", "CFIndFinEco", "ESER, NUMIND, DESSER", "ESER, NUMIND", "NUMIND", "NUMIND", "DESSER",
                                  "NUMIND", 1, {"CFIndFinEcoRow", nullptr},
                                  {{"DESNUM", "IMPNUMIND", "DESDEN", "IMPDENIND", "IMPIND", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", "INDICATORE"), "Ind"}}, "RptIndFinEco.rtm", true,
                                  true, false, kPicture};
    return p;
}

const IndicatorPrint& RevenueIndicatorsPrint()
{
    // Not bilingual: the template is loaded in a single language even in a bilingual installation.
    static const IndicatorPrint p{"FormStampaIndEntrata", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", "INDICATORI DELL'ENTRATA"), "fnCFIndEntrata", false, "vwPRNIndEntrata",
                                  "CFINDENTRATA", "CFIndEntrata", "ESER, IDINDENT, CODINDENT, DESINDENT", "ESER, IDINDENT, CODINDENT", "IDINDENT",
                                  "IDINDENT", "DESINDENT", "CODINDENT, IDINDENT", 1, {"CFIndEntrataRow", nullptr},
                                  {{"DESNUM", "IMPNUM", "DESDEN", "IMPDEN", "IMPINDENT", QT_TRANSLATE_NOOP("corvan::final_accounts::TFormStampaIndicatori", "INDICATORE"), "Ind"}}, "RptIndEntrata.rtm", false,
                                  true, true, kPicture};
    return p;
}

} // namespace corvan::final_accounts
