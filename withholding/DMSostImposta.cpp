/*
 * Creates the queries and the table behind the withholding lists and prints, each with its data
 * source, and leaves them closed. Query gives most of them their name, key and column types;
 * CFFATRIT is a table and gets its setup by hand. The places of birth and residence hang on the
 * creditor's data source from the start, whereas the creditor's own master is left to the form
 * that prints.
 */
#include "withholding/DMSostImposta.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"

namespace corvan::withholding {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The new query and its data source belong to `owner`, so nothing here deletes them. The source is
// handed back through the last argument. The amount and date names are declared on each query made
// here, whether or not its SELECT returns such columns.
TCVOraQuery* Query(QObject* owner, TCVOraSession* session, const char* name, const QString& sql, const char* key, TDataSource** source)
{
    auto* q = new TCVOraQuery(session, sql, owner);
    q->setObjectName(L(name));
    q->setKeyFields(L(key));
    for (const char* a : {"IMPINI"})
        q->setColumnType(L(a), FieldType::Amount);
    for (const char* d : {"DTAREV", "DTAMAND"})
        q->setColumnType(L(d), FieldType::Date);
    *source = new TDataSource(q, owner);
    return q;
}

} // namespace

TDMSostImposta::TDMSostImposta(TCVOraSession* session, QObject* parent) : QObject(parent), m_session(session)
{
    setObjectName(L("DMSostImposta"));
    // The year is selected twice so that it can also serve as the key under the name ID.
    CFAnno = Query(this, session, "CFAnno", L("SELECT ESER AS ID, ESER FROM VWFRMESERPEG ORDER BY ESER"), "ID", &DSAnno);
    CFTipiRitenute = Query(this, session, "CFTipiRitenute", L("SELECT * FROM VWFRMCFTIPIRITENUTE ORDER BY IDTIPORIT"), "ID", &DSTipiRitenute);
    // The SQL is empty at this point and has to be set before opening. A row is identified by the
    // pair IDREV and NUMDETTREV.
    vwFRMCFGenMandDaNRev = Query(this, session, "vwFRMCFGenMandDaNRev", QString(), "IDREV;NUMDETTREV", &DsCFGenMandDaNRev);
    vwFRMCFGenMandDaNRev->setLanguageFields({L("OGGETTO"), L("DESTIPORIT")});
    vwFRMCFMandDaRevRit =
        Query(this, session, "vwFRMCFMandDaRevRit",
              L("SELECT * FROM VWFRMCFMANDDAREVRIT WHERE FLSELRIT = 'S' AND CODSES = :CODSES ORDER BY ESER, NUMMAND"), "IDMAND",
              &DsMandDaRevRit);
    vwFRMCFMandDaRevRit->setLanguageFields({L("OGGETTO"), L("DESGESTMAND")});
    CFCapitoliPeg = Query(this, session, "CFCapitoliPeg",
                          L("SELECT IDCAPITOLO, CAP, ART, ESER, UEB, CODVOCE, CODCDR, NUMCDR, DESCDR, CODRESP, DESRESP, DESANAGRCAP "
                            "FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = :IDCAPITOLO"),
                          "IDCAPITOLO", &DSCapitoliPeg);
    CFCapitoliPeg->setLanguageFields({L("DESCDR"), L("DESANAGRCAP")});
    CFAnagrCred = Query(this, session, "CFAnagrCred",
                        L("SELECT IDCREDDEB AS ID, DENOMINAZIONE, IDCREDDEB, INDATTIVO, CODFISC, PARTIVA, CODSOSTITUZIONE, FLCREDDEB, "
                          "FLTIPOSOGG, FLECONDIP, FLECONOMO, FLCONSEGNAT, FLCONCESSION, FLFUNZIONARIO FROM VWFRMCFDESANCREDDEB "
                          "WHERE FLCREDDEB IN ('C', 'E') ORDER BY IDCREDDEB"),
                        "ID", &DSAnagrCred);
    CFFATRIT = new TCVOraTable(session, L("VWPRNFATRIT"), this);
    CFFATRIT->setObjectName(L("CFFATRIT"));
    // A starting order; a print replaces it together with the filter.
    CFFATRIT->setOrderFields(L("ESER;IDTIPORIT;NUMMAND"));
    CFFATRIT->setMultiLanguageFields({L("OGGETTO"), L("DESTIPORIT")});
    for (const char* a : {"IMPFIN", "IMPFATT", "IMPRIT", "IMPRITMANDLORDO", "IMPRITMAND", "IMPRITMANDSOGG", "IMPRITMANDNSOGG", "IVA", "RITDUEPERC",
                          "PAGATO"})
        CFFATRIT->setColumnType(L(a), FieldType::Amount);
    for (const char* d : {"DTAMAND", "DTAFAT"})
        CFFATRIT->setColumnType(L(d), FieldType::Date);
    DSFatRit = new TDataSource(CFFATRIT, this);
    // IDCREDDEB has no master here, so it needs a value or a master source before the query is
    // opened.
    VwDatiCred = Query(this, session, "VwDatiCred", L("SELECT * FROM VWFRMCFANAGRCREDDEB WHERE IDCREDDEB = :IDCREDDEB"), "IDCREDDEB", &DSDatiCred);
    VwDatiCred->setLanguageFields({L("NOTE")});
    VwDatiCred->setColumnType(L("DTANAS"), FieldType::Date);
    // A UNION takes its column names from the first SELECT, so a nation's name is read as DESCITTA
    // and its code as DESSIGLAPROV. Callers thus read a place of birth the same way whether it is
    // a city or a nation.
    CPCitta = Query(this, session, "CPCitta",
                    L("SELECT DESCITTA, DESSIGLAPROV FROM VWFRMCPCITTA WHERE IDRCITTA = :IDRCITTANAS UNION ALL "
                      "SELECT DESNAZIONE, DESSIGLASTATO FROM VWFRMCPNAZIONE WHERE IDRNAZIONE = :IDRNAZIONE"),
                    "DESCITTA", &DSCitta);
    CPCitta->setLanguageFields({L("DESCITTA")});
    CPCitta->setMasterSource(DSDatiCred);
    CPCittaRes = Query(this, session, "CPCittaRes", L("SELECT * FROM VWFRMCPCITTA WHERE IDRCITTA = :IDRCITTARES"), "IDRCITTA", &DSCittaRes);
    CPCittaRes->setLanguageFields({L("DESCITTA"), L("DESNAZIONE")});
    CPCittaRes->setMasterSource(DSDatiCred);
}

TDMSostImposta::~TDMSostImposta() = default;

} // namespace corvan::withholding
