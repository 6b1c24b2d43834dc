#include "invoices/DMVwGestFatture.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The distinct parties of the invoices of one side registered in the master's year, or of those not
// registered yet when that year is empty.
QString PartiesSql(const char* side, const char* party)
{
    return L("SELECT DISTINCT c.IDCREDDEB AS ID, c.IDCREDDEB, TRIM(COALESCE(c.DENOMINAZIONE, '')) AS DENOMINAZIONE, c.FLCREDDEB, "
             "c.INDATTIVO, c.CODFISC, c.PARTIVA FROM CIFATTURE f JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC "
             "JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = f.IDCREDDEB WHERE t.FLACQVEN = '%1' AND c.FLCREDDEB IN ('%2', 'E') AND "
             "((COALESCE(CAST(:ESERREG AS VARCHAR(4)), '') = '' AND f.DTAREG IS NULL) OR "
             "SUBSTR(f.DTAREG, 1, 4) = CAST(:ESERREG AS VARCHAR(4))) ORDER BY 3, 2")
        .arg(L(side), L(party));
}

TCVOraQuery* Add(QObject* owner, TCVOraSession* session, const char* name, const QString& sql, TDataSource** source, const char* sourceName,
                 TDataSource* master, const char* key)
{
    auto* q = new TCVOraQuery(session, sql, owner);
    q->setObjectName(L(name));
    q->setKeyFields(L(key));
    q->setMasterSource(master);
    *source = new TDataSource(q, owner);
    (*source)->setObjectName(L(sourceName));
    return q;
}

} // namespace

TDMVwGestFatture::TDMVwGestFatture(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMVwGestFatture"));
    // ID: the year, "0" for the invoices not protocolled (a combo cannot choose an empty key)
    CIEser = Add(this, session, "CIEser",
                 L("SELECT CASE WHEN COALESCE(ESERREG, '') = '' THEN '0' ELSE ESERREG END AS ID, ESERREG, DESESER FROM VWFRMCIFATTESER "
                   "ORDER BY 2 DESC"),
                 &DSEser, "DSEser", nullptr, "ESERREG");
    CIEser->setColumnType(L("ESERREG"), FieldType::Text, 4);
    CIEser->setColumnType(L("ID"), FieldType::Text, 4);
    // the entry without a year stands for the invoices not protocolled yet
    CIEser->addCalcField(L("DESANNO"), FieldType::Text, 30);
    CIEser->setOnCalcFields([](TDataSet& d) {
        const QString year = d.fieldByName(L("ESERREG"))->asString().trimmed();
        d.fieldByName(L("DESANNO"))->setAsString(year.isEmpty() ? tr("Non Protocollate") : year);
    });
    CIFattCred = Add(this, session, "CIFattCred", PartiesSql("A", "C"), &DSFattCred, "DSFattCred", DSEser, "IDCREDDEB");
    CIFattDeb = Add(this, session, "CIFattDeb", PartiesSql("V", "D"), &DSFattDeb, "DSFattDeb", DSEser, "IDCREDDEB");
}

TDMVwGestFatture::~TDMVwGestFatture() { CloseAll(); }

void TDMVwGestFatture::CloseAll()
{
    for (TCVOraQuery* q : {CIFattCred, CIFattDeb, CIEser})
        q->close();
}

} // namespace corvan::invoices
