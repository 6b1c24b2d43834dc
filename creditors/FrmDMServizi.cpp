/*
 * Holds the queries and data sources that the register's forms share, in one instance counted by
 * reference. SetConnection must come first, because the constructor takes the session once and
 * hands it to each query it builds. Acquire creates the instance on first use, and the Release
 * that brings the count to zero deletes it with its queries. The queries are only prepared here:
 * the forms open and filter them, and RestoreDefaultFilters puts the two subject queries back to
 * the module's own conditions.
 */
#include "creditors/FrmDMServizi.h"
#include "values/MultiLang.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"

#include <utility>

namespace corvan::creditors {

namespace {
// A guarded pointer: it turns null by itself if the session is destroyed, which is what
// LanguageText tests for.
QPointer<TCVOraSession> g_session;
TCVStoredProc* g_proc = nullptr;
TDMServizi* g_instance = nullptr;
int g_refs = 0;
} // namespace

// Affects instances created afterwards. Queries of an instance that already exists keep the
// session they were built with.
void TDMServizi::SetConnection(TCVOraSession* session, TCVStoredProc* proc)
{
    g_session = session;
    g_proc = proc;
}

TCVOraSession* TDMServizi::Session() { return g_session; }

QString TDMServizi::LanguageText(const QString& value)
{
    return g_session ? g_session->languageText(value) : DisplayVersion(value, QString());
}
TCVStoredProc* TDMServizi::Proc() { return g_proc; }
TDMServizi* TDMServizi::Instance() { return g_instance; }
int TDMServizi::References() { return g_refs; }

// Each call adds one to the count and needs one matching Release; a missing one keeps the instance
// and its queries alive.
TDMServizi* TDMServizi::Acquire()
{
    if (!g_instance)
        g_instance = new TDMServizi();
    ++g_refs;
    return g_instance;
}

void TDMServizi::Release()
{
    // The test on the count makes a surplus Release do nothing. Deleting the instance also deletes
    // its queries and data sources, which are its children, so pointers to them must not be used
    // after the last Release.
    if (g_refs > 0 && --g_refs == 0) {
        delete g_instance;
        g_instance = nullptr;
    }
}

const QString TDMServizi::DefaultAnagrFilter = QStringLiteral("INDATTIVO ='S'");
const QString TDMServizi::DefaultDesAnFilter = QStringLiteral("( INDATTIVO = 'S' ) AND ( CODSOSTITUZIONE is null )");

void TDMServizi::RestoreDefaultFilters()
{
    for (auto [q, condition] : {std::pair{CFAnagrCredDeb, DefaultAnagrFilter}, std::pair{CFDesAnCredDeb, DefaultDesAnFilter}}) {
        // A query that already has the default condition is not touched and keeps its cursor. The
        // comparison is on the exact text, spaces included, so an equivalent condition written
        // differently counts as changed.
        if (q->filterSql() == condition)
            continue;
        // Remembered before closing, so that a query found closed is not opened as a side effect.
        const bool wasOpen = q->active();
        q->close();
        q->setFilterSql(condition);
        if (wasOpen)
            q->open();
    }
}

TDMServizi::TDMServizi(QObject* parent) : QObject(parent)
{
    TCVOraSession* s = g_session;
    CFAnagrCredDeb = new TCVOraQuery(s, QStringLiteral("SELECT * FROM VWFRMCFANAGRCREDDEB ORDER BY DENOMINAZIONE, IDCREDDEB"), this);
    CFAnagrCredDeb->setObjectName(QStringLiteral("CFAnagrCredDeb"));
    CFAnagrCredDeb->setKeyFields(QStringLiteral("IDCREDDEB"));
    CFAnagrCredDeb->setMultiLanguageFields({QStringLiteral("NOTE")});
    CFDesAnCredDeb = new TCVOraQuery(s, QStringLiteral("SELECT * FROM VWFRMCFDESANCREDDEB ORDER BY DENOMINAZIONE, IDCREDDEB"), this);
    CFDesAnCredDeb->setObjectName(QStringLiteral("CFDesAnCredDeb"));
    CFDesAnCredDeb->setKeyFields(QStringLiteral("IDCREDDEB"));
    CFDesAnCredDeb->setFetchRows(50);
    // The navigation asks how many subjects the list holds: counted by the server, not by reading them all.
    CFDesAnCredDeb->setQueryRecordCount(true);
    CFAnagrCredDeb->setFilterSql(DefaultAnagrFilter);
    CFDesAnCredDeb->setFilterSql(DefaultDesAnFilter);
    CFComuni = new TCVOraQuery(s, QStringLiteral("SELECT * FROM VWFRMCPCITTA ORDER BY DESCITTA"), this);
    CFComuni->setObjectName(QStringLiteral("CFComuni"));
    CFComuni->setKeyFields(QStringLiteral("IDRCITTA"));
    CFComuni->setMultiLanguageFields({QStringLiteral("DESCITTA"), QStringLiteral("DESNAZIONE")});
    CPNazioni = new TCVOraQuery(s, QStringLiteral("SELECT * FROM VWFRMCPNAZIONE ORDER BY DESNAZIONE"), this);
    CPNazioni->setObjectName(QStringLiteral("CPNazioni"));
    CPNazioni->setKeyFields(QStringLiteral("IDRNAZIONE"));
    CPNazioni->setMultiLanguageFields({QStringLiteral("DESNAZIONE"), QStringLiteral("DESCITTADIN")});
    CPRegioni = new TCVOraQuery(s, QStringLiteral("SELECT * FROM VWFRMCPREGIONE ORDER BY DESREGIONE"), this);
    CPRegioni->setObjectName(QStringLiteral("CPRegioni"));
    CPRegioni->setKeyFields(QStringLiteral("IDRREGIONE"));
    CPRegioni->setMultiLanguageFields({QStringLiteral("DESREGIONE")});
    CPProvince = new TCVOraQuery(s, QStringLiteral("SELECT * FROM VWFRMCPPROVINCIA ORDER BY DESSIGLAPROV"), this);
    CPProvince->setObjectName(QStringLiteral("CPProvince"));
    CPProvince->setKeyFields(QStringLiteral("IDRPROVINCIA"));
    CPProvince->setMultiLanguageFields({QStringLiteral("DESREGIONE"), QStringLiteral("DESPROVINCIA")});
    CIUfficiIPA = new TCVOraQuery(s, QStringLiteral("SELECT IDCREDDEB, NUMUFFIPA, CODUFFIPA, NOME, SEDE, TMSLOCK FROM CIUFFICIIPA "
                                                    "ORDER BY IDCREDDEB, NUMUFFIPA"), this);
    CIUfficiIPA->setObjectName(QStringLiteral("CIUfficiIPA"));
    // An office is identified by subject and number together; the semicolon separates the two key
    // columns.
    CIUfficiIPA->setKeyFields(QStringLiteral("IDCREDDEB;NUMUFFIPA"));
    DSAnagrCredDeb = new TDataSource(CFAnagrCredDeb, this);
    DSDesAnCredDeb = new TDataSource(CFDesAnCredDeb, this);
    DSComuni = new TDataSource(CFComuni, this);
    DSNazioni = new TDataSource(CPNazioni, this);
    DSUfficiIPA = new TDataSource(CIUfficiIPA, this);
    // Builds a query and its data source in one step. The source is returned through the pointer
    // because the query is the return value; both belong to the module.
    auto paymentTable = [&](const char* name, const QString& sql, const char* key, bool languages, TDataSource** source) {
        auto* q = new TCVOraQuery(s, sql, this);
        q->setObjectName(QString::fromLatin1(name));
        q->setKeyFields(QString::fromLatin1(key));
        if (languages)
            q->setMultiLanguageFields({QStringLiteral("DESVERS")});
        *source = new TDataSource(q, this);
        return q;
    };
    // The four language columns are joined into one DESVERS with the separator from VWSELSEPARAT,
    // in fixed positions: texts A and C in the first and third place give A, separator, nothing,
    // separator, C, separator, nothing. COALESCE keeps a missing language from making the joined
    // text null. The cross join relies on the view having exactly one row; two would list each
    // payment code twice.
    CFVersamenti = paymentTable("CFVersamenti",
                                QStringLiteral("SELECT v.IDVERS AS ID, v.IDVERS, v.CODVERS, COALESCE(v.DESVERS, '') || s.SEPARAT || "
                                               "COALESCE(v.DESVERS__1, '') || s.SEPARAT || COALESCE(v.DESVERS__2, '') || s.SEPARAT || "
                                               "COALESCE(v.DESVERS__3, '') AS DESVERS, v.CODSES, v.TMSLOCK "
                                               "FROM CFVERSAMENTI v CROSS JOIN VWSELSEPARAT s"),
                                "IDVERS", true, &DSVersamenti);
    CfCup = paymentTable("CfCup", QStringLiteral("SELECT IDCUP AS ID, IDCUP, CODCUP, DESCUP, CODSES, TMSLOCK FROM CFCUP"), "IDCUP", false, &DsCup);
    CfCig = paymentTable("CfCig", QStringLiteral("SELECT IDCIG AS ID, IDCIG, CODCIG, DESCIG, CODSES, TMSLOCK FROM CFCIG"), "IDCIG", false, &DsCig);
    DSRegioni = new TDataSource(CPRegioni, this);
    DSProvince = new TDataSource(CPProvince, this);
}

TDMServizi::~TDMServizi() = default;

} // namespace corvan::creditors
