/*
 * Creates the form 770 queries with their data sources and writes the SQL that selects
 * certificates. The constructor prepares three queries without opening them: the certificates, the
 * declaration years and the joined records A and B. CertificatesSql is static, so a print can
 * build a query of its own from the same text as the list; whoever opens such a query first binds
 * the parameters of the variant chosen.
 */
#include "withholding/DM770RecH.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"

namespace corvan::withholding {

namespace {

// The columns are written out because both tables have some of the same names, such as DESNOTE,
// CODSES and TMSLOCK. With a plain star the two could not be told apart by name, so B's twin takes
// the suffix "_1". A new column present in both tables needs the same treatment.
const char* const kFront =
    "SELECT a.ID770RECA, a.CODFORNITURA, a.CODTPFORNITORE, a.CFSFORNITORE, a.DESCOGNOME, a.DESNOME, a.CODSESSO,  "
    "a.DTANASCITA, a.DESCITTANASCITA, a.DESPROVNAS, a.DESCITTARES, a.DESPROVRES, a.DESINDIRRES, a.CODCAPRES,  "
    "a.DESDENOMIN, a.DESCITTADOMFIS, a.DESPROVDOMFIS, a.DESINDIRDOMFIS, a.CAPDOMFIS, a.DESCITTACAF, a.DESPROVCAF,  "
    "a.DESINDIRCAF, a.CAPCAF, a.QTAPROGINVIO, a.QTATOTINVII, a.DESNOTE, a.CODSES, a.TMSLOCK, b.ID770RECB,  "
    "b.CFSSOGGDICH, b.CFSPRODSOFTWARE, b.DESDENOM, b.DESCOGNOME AS DESCOGNOME_1, b.DESNOME AS DESNOME_1,  "
    "b.CODATTIVITA, b.NUMTEL, b.NUMFAX, b.DESEMAIL, b.DESCITTANAS, b.DESPROVNAS AS DESPROVNAS_1, b.DTANASC,  "
    "b.CODSESSO AS CODSESSO_1, b.DESCITTA, b.DESPROV, b.DESINDIR, b.CODCAP, b.CODBELFIORE, b.DTAVARDOM,  "
    "b.DESCITTASEDE, b.DESPROVSEDE, b.DESINDIRSEDE, b.CODCAPSEDE, b.CODBELFIORESEDE, b.DTAVARSEDE, b.CODSTATO,  "
    "b.CODNATGIUR, b.CODSITUAZ, b.CFSDICASTERO, b.INDDICCORR, b.INDDICINT, b.INDDICPARZ, b.INDCONFERMA,  "
    "b.INDEXCEPT, b.CODVALUTA, b.CODFISRF, b.CODCARICARF, b.DTACARICARF, b.DESCOGNOMERF, b.DESNOMERF,  "
    "b.CODSESSORF, b.DTANASRF, b.DESCITTANASRF, b.DESPROVNASRF, b.CODSTATORF, b.DESSTATORF, b.DESCITTARESRF,  "
    "b.DESINDIRRESRF, b.TELRECAPITORF, b.DTAFALLIMENTORF, b.CFSDICHRF, b.QTACOMCERTLAVAUT, b.INDQUADROSS,  "
    "b.INDQUADROST, b.INDQUADROSV, b.INDQUADROSX, b.INDQUADROSY, b.IND770ORD, b.CODSEZIONE, b.CFSOGGDICHREST,  "
    "b.CODNOTRASM, b.INDCASATT, b.CODSITPART, b.INDINVIO, b.INDFIRMA, b.CFSSOGG1, b.CODSOGG1, b.INDFIRMASOGG1,  "
    "b.CFSSOGG2, b.CODSOGG2, b.INDFIRMASOGG2, b.CFSSOGG3, b.CODSOGG3, b.INDFIRMASOGG3, b.CFSSOGG4, b.CODSOGG4,  "
    "b.INDFIRMASOGG4, b.CFSSOGG5, b.CODSOGG5, b.INDFIRMASOGG5, b.CODFISINTER, b.CODISCRIZCAF, b.CODIMPTEL,  "
    "b.DTAIMPEGNO, b.INDFIRMAINT, b.INDRICTEL, b.CODFISRESPCAF, b.CODFISCAF, b.CODFISPROF, b.INDFIRMAVISTO,  "
    "b.QTAPROGPROT, b.QTAPROT, b.QTACOMCERTLAVAUTPAR, b.INDQUADROSSPAR, b.INDQUADROSTPAR, b.INDQUADROSVPAR,  "
    "b.INDQUADROSXPAR, b.INDQUADROSYPAR, b.DESSERTEL, b.QTACOMCERTLAVDIP, b.QTACOMCERTLAVDIPPAR, b.INDFIRMAPOC,  "
    "b.INDIMPTRASM, b.INDIMPTRASM2, b.INDVISTO, b.CFSPOC, b.CODSOGG, b.INDCONFREG, b.CFSPRESCS, b.INDFIRMAPRESCS,  "
    "b.DESDENOMRF, b.DESPROVRESRF, b.CODCAPRESRF, b.DESNOTE AS DESNOTE_1, b.CODSES AS CODSES_1, b.TMSLOCK AS  "
    "TMSLOCK_1 FROM CF770RECA a JOIN CF770RECB b ON b.ID770RECB = a.ID770RECA";

} // namespace

TDM770RecH::TDM770RecH(TCVOraSession* session, QObject* parent) : QObject(parent), m_session(session)
{
    setObjectName(QStringLiteral("DM770RecH"));
    CF770RecH = new TCVOraQuery(session, CertificatesSql(false), this);
    CF770RecH->setObjectName(QStringLiteral("CF770RecH"));
    CF770RecH->setKeyFields(QStringLiteral("ID"));
    DS770RecH = new TDataSource(CF770RecH, this);
    // UNION drops duplicates, so the current year appears once even when it already has
    // certificates, and it is offered even when it has none. The CAST gives the option's text the
    // same type as ESERDICH, which also makes the descending order numeric.
    CFEser = new TCVOraQuery(session,
                             QStringLiteral("SELECT ESERDICH FROM (SELECT DISTINCT ESERDICH FROM CF770RECH UNION SELECT CAST(OPZIONE AS INTEGER) "
                                            "FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO') y ORDER BY ESERDICH DESC"),
                             this);
    CFEser->setObjectName(QStringLiteral("CFEser"));
    DSEser = new TDataSource(CFEser, this);
    CFFront770 = new TCVOraQuery(session, QString::fromLatin1(kFront), this);
    CFFront770->setObjectName(QStringLiteral("CFFront770"));
    DSFront770 = new TDataSource(CFFront770, this);
}

TDM770RecH::~TDM770RecH() = default;

// The list variant needs ESERDICH and three search texts, the other ESERDICH and ID770RECH. A
// caller has to bind the set that matches the flag it passed.
QString TDM770RecH::CertificatesSql(bool onePercipient)
{
    // each search text, bound, found inside the value as stored: letter case counts on both engines
    // and no character of it is a wildcard (an empty text finds everything)
    const auto contains = [](const char* column) {
        // REPLACE takes the search text out of the value, and a changed value means the text was
        // in it: OSS turns ROSSI into RI, so the row stays, while BIA leaves ROSSI as it is and
        // the row goes. COALESCE lets a null column be compared. One arg() call fills the four
        // places of %1, both column and parameter names.
        return QStringLiteral("(:%1 = '' OR REPLACE(COALESCE(%1, ''), :%1, '') <> COALESCE(%1, ''))")
            .arg(QLatin1String(column));
    };
    const QString where = onePercipient
        ? QStringLiteral("ID770RECH = :ID770RECH")
        : QStringLiteral("%1 AND %2 AND %3").arg(contains("CFS001"), contains("DES002"), contains("DES003"));
    // The order keeps the rows of one ID770RECH together, sorted by payment reason.
    return QStringLiteral(
        "SELECT * FROM VWFRM770RECH WHERE ESERDICH = :ESERDICH AND %1 ORDER BY ID770RECH, COD016")
        .arg(where);
}

} // namespace corvan::withholding
