/*
 * Builds the read queries and data sources for the yearly customers and suppliers communication,
 * all in the constructor and all owned by the module. CTComPolRecAB heads the set: the issued
 * rows, the received rows and the row types name its data source as master and filter on its
 * CODANNORIF. The subject search and the file lines stand apart from that chain. Nothing is opened
 * here.
 */
#include "invoices/DMClientiFornitori.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TCVOraQuery* Query(TDMClientiFornitori* owner, TCVOraSession* session, const char* name, const QString& sql, TDataSource** source,
                   TDataSource* master = nullptr, const char* key = "")
{
    auto* q = new TCVOraQuery(session, sql, owner);
    q->setObjectName(L(name));
    q->setKeyFields(L(key));
    q->setMasterSource(master);
    for (const char* amount : {"IMPONIBILE", "IMPOSTA"})
        q->setColumnType(L(amount), FieldType::Amount);
    for (const char* date : {"DTAFAT", "DTAREG", "DTANASCITA", "DTANASCITADICH", "DTAINIZIOPROC", "DTAFINEPROC", "DTAIMPEGNOTEL"})
        q->setColumnType(L(date), FieldType::Date);
    // A null source means no data source, as CTTracciati asks. Otherwise mid(2) drops the
    // two-letter prefix, so CTClienti gives DSClienti.
    if (source) {
        *source = new TDataSource(q, owner);
        (*source)->setObjectName(L("DS") + L(name).mid(2));
    }
    return q;
}

} // namespace

TDMClientiFornitori::TDMClientiFornitori(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMClientiFornitori"));
    CTComPolRecAB = Query(this, session, "CTComPolRecAB", L("SELECT * FROM CTCOMPOLRECAB ORDER BY CODANNORIF DESC"), &DSComPolRecAB, nullptr,
                          "CODANNORIF");
    // One text serves both sides: %1 takes the quoted type codes, while ESER is matched to the
    // header's CODANNORIF. The rows are keyed by ESER and PRG together.
    const QString rows = L("SELECT * FROM VWFRMCTELECLIFORN WHERE ESER = :CODANNORIF AND TIPOCAMPO IN (%1) ORDER BY PRG");
    CTClienti = Query(this, session, "CTClienti", rows.arg(L("'FE', 'NE'")), &DSClienti, DSComPolRecAB, "ESER;PRG");
    CTFornitori = Query(this, session, "CTFornitori", rows.arg(L("'FR', 'NR'")), &DSFornitori, DSComPolRecAB, "ESER;PRG");
    CTTipoCampo = Query(this, session, "CTTipoCampo", L("SELECT TRIM(TIPOCAMPO) AS TIPOCAMPO FROM VWFRMCTELECLIFORN WHERE ESER = :CODANNORIF"),
                        &DSTipoCampo, DSComPolRecAB);
    CfAnagrCredDeb = Query(this, session, "CfAnagrCredDeb", L("SELECT * FROM VWFRMCFANAGRCREDDEB"), &DSAnagrCredDeb, nullptr, "IDCREDDEB");
    CTTracciati = Query(this, session, "CTTracciati",
                        L("SELECT TRACCIATO, INDTRAC, CODORD, CODSES FROM CTTRACCIATI WHERE CODSES = :CODSES AND INDTRAC IN "
                          "('AS', 'BS', 'CS', 'DS', 'ES', 'ZS') ORDER BY NUM, NUMDETT, CODORD"),
                        nullptr);
}

TDMClientiFornitori::~TDMClientiFornitori() = default;

} // namespace corvan::invoices
