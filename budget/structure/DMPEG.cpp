#include "budget/structure/DMPEG.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

template <typename T>
T* Make(QObject* owner, T* q, const char* name, TDataSource** source, const QString& key, const QStringList& languages = {})
{
    q->setObjectName(L(name));
    q->setKeyFields(key);
    q->setMultiLanguageFields(languages);
    *source = new TDataSource(q, owner);
    return q;
}

// The financial plan's levels are not kept yet: an empty list with the columns the pages read.
const char* kNoPlan = "SELECT * FROM (SELECT CAST(NULL AS VARCHAR(20)) AS IDDESPFIN, CAST(NULL AS VARCHAR(20)) AS CODLIVELLO, "
                      "CAST(NULL AS VARCHAR(255)) AS DES, CAST(NULL AS VARCHAR(30)) AS CODESTESO, CAST(NULL AS VARCHAR(20)) AS IDPADRE, "
                      "CAST(NULL AS VARCHAR(15)) AS UEB118 FROM CFCLASSIF118 WHERE 1 = 0) p";

} // namespace

TDMPEG::TDMPEG(QObject* parent) : QObject(parent)
{
    TCVOraSession* s = BudgetSession();
    CfCapitoliPegLkp = Make(this, new TCVOraQuery(s, QString(), this), "CfCapitoliPegLkp", &DsCapitoliPegLkp, L("ID"), {L("DESANAGRCAP")});
    CfDestinazioni = Make(this, new TCVOraTable(s, L("VWFRMCFDESTINAZ"), this), "CfDestinazioni", &DsDestinazioni, L("ID"), {L("DESDEST")});
    CfDestinazioni->setOrderFields(L("DESDEST"));
    CfPEGCdc = Make(this, new TCVOraTable(s, L("VWFRMCFPEGPERCDCTMP"), this), "CfPEGCdc", &DSPEGCdc, L("ID"), {L("DESCDC")});
    CfPEGCdc->setFilterSql(L("CODCDC <> '0'"));
    CfDestUsoTmp = Make(this, new TCVOraTable(s, L("CFDESTUSOTMP"), this), "CfDestUsoTmp", &DSDestUsoTmp, L("IDDESTUSOTMP"));
    CfPEGPrg = Make(this, new TCVOraQuery(s, L("SELECT * FROM VWFRMCFPEGPERPROGRTMP WHERE IDPROGRAMMA <> 0"), this), "CfPEGPrg", &DSPEGPrg,
                    L("ID"), {L("NOMPGM"), L("NOMPGT")});
    VwFrmCfDestUsoTmp = Make(this, new TCVOraQuery(s, L("SELECT * FROM VWFRMCFDESTUSOTMPS ORDER BY CAP, ART, UEB"), this),
                             "VwFrmCfDestUsoTmp", &DsVwDestUsoTmp, L("IDDESTUSOTMP"), {L("DESDEST"), L("DESANAGRCAP")});
    VwFrmCfDestUsoTmpE = Make(this, new TCVOraQuery(s, L("SELECT * FROM VWFRMCFDESTUSOTMPE ORDER BY CAP, ART, UEB"), this),
                              "VwFrmCfDestUsoTmpE", &DsVwDestUsoTmpE, L("IDDESTUSOTMP"), {L("DESDEST"), L("DESANAGRCAP")});
    CFProgrammi = Make(this, new TCVOraQuery(s, L("SELECT CAST(NULL AS INTEGER) AS ID, CAST(NULL AS INTEGER) AS IDPROGRAMMA, "
                                                  "CAST(NULL AS INTEGER) AS ESER, CAST(NULL AS INTEGER) AS NUMPGM, "
                                                  "CAST(NULL AS VARCHAR(255)) AS NOMPGM FROM CFCLASSIF118 WHERE 1 = 0"),
                                             this),
                       "CFProgrammi", &DSProgrammi, L("ID"));
    CfProgetti = Make(this, new TCVOraQuery(s, L("SELECT CAST(NULL AS INTEGER) AS ID, CAST(NULL AS INTEGER) AS IDPROGETTO, "
                                                 "CAST(NULL AS INTEGER) AS IDPROGRAMMA, CAST(NULL AS INTEGER) AS NUMPGT, "
                                                 "CAST(NULL AS VARCHAR(255)) AS NOMPGT FROM CFCLASSIF118 WHERE 1 = 0"),
                                            this),
                      "CfProgetti", &DsProgetti, L("ID"));
    TitoliSAmmessi = Make(this, new TCVOraQuery(s, L("SELECT DISTINCT IDCLASS2, IDCLASS3 AS ID, CODICE3 AS CODICE, TIPO3, DES3 AS DES "
                                                     "FROM VWFRMCFANAGRAFICAUEB118 WHERE TIPO3 = 'TITOLO' AND IDCLASS2 = :ID"),
                                                this),
                          "TitoliSAmmessi", &DSTit118Ammessi, L("ID"), {L("DES")});
    TitoliSAmmessi->setMasterSource(TDMTabBase::Instance() ? TDMTabBase::Instance()->DSProgrammi : nullptr);
    Macroaggreg = Make(this, new TCVOraQuery(s, L("SELECT * FROM VWFRMMACROAGGREG WHERE IDPADRE = :ID ORDER BY CODICE"), this), "Macroaggreg",
                       &DSMacroaggreg, L("ID"), {L("DES")});
    Macroaggreg->setMasterSource(DSTit118Ammessi);
    UEB118PianoFinSLiv3 = Make(this, new TCVOraQuery(s, L(kNoPlan), this), "UEB118PianoFinSLiv3", &DSUEB118PianoFinSLiv3, L("IDDESPFIN"));
    UEB118PianoFinSLiv4 = Make(this, new TCVOraQuery(s, L(kNoPlan), this), "UEB118PianoFinSLiv4", &DSUEB118PianoFinSLiv4, L("IDDESPFIN"));
    UEB118PianoFinSLiv5 = Make(this, new TCVOraQuery(s, L(kNoPlan), this), "UEB118PianoFinSLiv5", &DSUEB118PianoFinSLiv5, L("IDDESPFIN"));
    UEB118PianoFinELiv4 = Make(this, new TCVOraQuery(s, L(kNoPlan), this), "UEB118PianoFinELiv4", &DSUEB118PianoFinELiv4, L("IDDESPFIN"));
    UEB118PianoFinELiv5 = Make(this, new TCVOraQuery(s, L(kNoPlan), this), "UEB118PianoFinELiv5", &DSUEB118PianoFinELiv5, L("IDDESPFIN"));
}

TDMPEG::~TDMPEG() = default;

} // namespace corvan::budget
