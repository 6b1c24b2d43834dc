#include "withholding/DMSostImposta.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"

namespace corvan::withholding {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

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
    CFAnno = Query(this, session, "CFAnno", L("SELECT ESER AS ID, ESER FROM VWFRMESERPEG ORDER BY ESER"), "ID", &DSAnno);
    CFTipiRitenute = Query(this, session, "CFTipiRitenute", L("SELECT * FROM VWFRMCFTIPIRITENUTE ORDER BY IDTIPORIT"), "ID", &DSTipiRitenute);
    vwFRMCFGenMandDaNRev = Query(this, session, "vwFRMCFGenMandDaNRev", QString(), "IDREV;NUMDETTREV", &DsCFGenMandDaNRev);
    vwFRMCFGenMandDaNRev->setLanguageFields({L("OGGETTO"), L("DESTIPORIT")});
    vwFRMCFMandDaRevRit =
        Query(this, session, "vwFRMCFMandDaRevRit",
              L("SELECT * FROM VWFRMCFMANDDAREVRIT WHERE FLSELRIT = 'S' AND CODSES = :CODSES ORDER BY ESER, NUMMAND"), "IDMAND",
              &DsMandDaRevRit);
    vwFRMCFMandDaRevRit->setLanguageFields({L("OGGETTO"), L("DESGESTMAND")});
    CFCapitoliPeg = Query(this, session, "CFCapitoliPeg",
                          L("SELECT IDCAPITOLO, CAP, ART, ESER, UEB, CODVOCE, CODCDR FROM CFCAPITOLIPEG WHERE IDCAPITOLO = :IDCAPITOLO"),
                          "IDCAPITOLO", &DSCapitoliPeg);
}

TDMSostImposta::~TDMSostImposta() = default;

} // namespace corvan::withholding
