/*
 * Sets up the queries and data sources for the journal of economic accounting, with the module as
 * their parent. The constructor settles the session first, since the queries are created on it,
 * then gives them their texts, keys, language fields and column types. It opens just the balance
 * sheet query, and that only with a session. The two queries on the sibling schema get their text
 * from SetSchemaZorak, which must succeed before they can be used. instance() returns the module
 * constructed last, or null once that one is destroyed.
 */
#include "economic/DMEconomica.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "movements/DMGestGenerale.h"

namespace corvan::economic {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TDMEconomica* g_instance = nullptr;

} // namespace

// The flag is an SQL expression placed in the text, not a value. For '1' the CASE yields Rateo,
// Rate, an empty third part and Taux, joined by SEPARAT; a flag other than '1' or '2' gives the
// normal type. The query using it must have SEPARAT in scope.
QString TypeNameSql(const QString& flag)
{
    const auto name = [](const char* it, const char* de, const char* fr) {
        return L("'%1' || SEPARAT || '%2' || SEPARAT || '' || SEPARAT || '%3'").arg(L(it), L(de), L(fr));
    };
    return L("CASE %1 WHEN '1' THEN %2 WHEN '2' THEN %3 ELSE %4 END")
        .arg(flag, name("Rateo", "Rate", "Taux"), name("Risconto", "Rediskont", "Réescompte"), name("Normale", "Normal", "Normal"));
}

QString TDMEconomica::AllEntriesSql() { return L("SELECT * FROM VWFRMCEPRIMANOTAMOV"); }

// Lists its columns by name, so ID, TIPO and DESFASEBILFIN have to stay among them: the
// constructor uses them as key and language fields.
QString TDMEconomica::EntriesWithoutSourceSql()
{
    return L("SELECT NUMREG, ESER, DATAREG, IDFASEBILFIN, DESFASEBILFIN, IDPRIMANOTA, IDCAPITOLO, TMSLOCK, FLTIPOREG, ID, DTAINI, DTAFIN, TIPO "
             "FROM VWFRMCEPRIMANOTAMOV");
}

TDMEconomica::TDMEconomica(QObject* parent, TCVOraSession* session, TCVStoredProc* proc)
    : QObject(parent), m_session(session), m_proc(proc)
{
    setObjectName(L("DMEconomica"));
    g_instance = this;
    // Without a session of its own the module borrows from the general one, and then takes that
    // one's procedure too, replacing the proc passed in. If there is no general module either, the
    // queries are still built, without a session.
    if (movements::TDMGestGenerale* general = m_session ? nullptr : movements::TDMGestGenerale::instance()) {
        m_session = general->Session();
        m_proc = general->Proc();
    }
    // Creates a query together with its data source and stores the source through the pointer, so
    // the two members are set in one call.
    const auto query = [this](const char* name, const QString& sql, TDataSource** source, const QStringList& languages, const char* key) {
        auto* q = new TCVOraQuery(m_session, sql, this);
        q->setObjectName(L(name));
        q->setKeyFields(L(key));
        q->setMultiLanguageFields(languages);
        *source = new TDataSource(q, this);
        return q;
    };
    CFAnno = query("CFAnno", L("SELECT ESER, ESER AS ID FROM VWFRMESERPEG ORDER BY ESER"), &DSAnno, {}, "ESER");
    CEFasiBilFin = query("CEFasiBilFin", L("SELECT * FROM VWFRMCEFASIBILFIN ORDER BY IDFASEBILFIN"), &DSFasiBil, {L("DESFASEBILFIN")},
                         "IDFASEBILFIN");
    QueryTmp = query("QueryTmp", QString(), &DSQueryTmp, {}, "");
    CEEserPrimaNota = query("CEEserPrimaNota", L("SELECT DISTINCT ESER FROM CEPRIMANOTA ORDER BY ESER"), &DSEserPrimaNota, {}, "ESER");

    CEPrimaNotaMov = query("CEPrimaNotaMov", AllEntriesSql(), &DSPrimaNotaMov, {L("DESFASEBILFIN"), L("TIPO")}, "ID");
    CEPrimaNotaBrogl = query("CEPrimaNotaBrogl", EntriesWithoutSourceSql(), &DSPrimaNotaBrogl, {L("DESFASEBILFIN"), L("TIPO")}, "ID");
    CFTestata = new TCVOraTable(m_session, QString(), this);
    CFTestata->setObjectName(L("CFTestata"));
    DSTestata = new TDataSource(CFTestata, this);
    CEDettPrimaNota = query("CEDettPrimaNota",
                            L("SELECT * FROM VWFRMCEDETTPRIMANOTA WHERE IDPRIMANOTA = :IDPRIMANOTA ORDER BY NUMELEM"), &DSDettPrimaNota,
                            {L("DESFASEBILFIN"), L("DESCONTO")}, "IDRIGHEPRINOT");
    // Ties the detail lines to the current entry of CEPrimaNotaMov, whose IDPRIMANOTA they are
    // selected by; CEPrimaNotaBrogl does not drive them.
    CEDettPrimaNota->setMasterSource(DSPrimaNotaMov);
    CEPriNotCdC = query("CEPriNotCdC", L("SELECT * FROM VWFRMCEPRINOTCDC WHERE IDRIGHEPRINOT = :IDRIGHEPRINOT ORDER BY CODCDC"), &DSPriNotCdC,
                        {L("DESCDC")}, "IDRIGHEPRINOT;CODCDC");
    // no text until the sibling schema is known (SetSchemaZorak)
    CEPriNotCdCZORAK = query("CEPriNotCdCZORAK", QString(), &DSPriNotCdCZORAK, {}, "IDRIGHEPRINOT;CODCDCZORAK");
    CGAzioni = query("CGAzioni", QString(), &DSAzioni, {}, "IDAZIONE");
    // Joins the four language columns into one DESCDC with SEPARAT between them. COALESCE keeps an
    // empty place for a missing translation, so the others stay in position.
    CfCentriCostoRicavo = query("CfCentriCostoRicavo", L("SELECT c.CODCDC, c.CODCDC AS ID, COALESCE(c.DESCDC, '') || s.SEPARAT || "
                                                         "COALESCE(c.DESCDC__1, '') || s.SEPARAT || COALESCE(c.DESCDC__2, '') || s.SEPARAT || "
                                                         "COALESCE(c.DESCDC__3, '') AS DESCDC FROM CFCENTRIDICOSTORICAVO c "
                                                         "CROSS JOIN VWSELSEPARAT s ORDER BY c.CODCDC"),
                                &DSCentriCostoRicavo, {L("DESCDC")}, "CODCDC");
    for (TCVOraQuery* amounts : {CEDettPrimaNota, CEPriNotCdC, CEPriNotCdCZORAK}) {
        for (const char* f : {"IMPORTODARE", "IMPORTOAVERE", "IMPORTO"})
            amounts->setColumnType(L(f), FieldType::Amount);
    }
    for (const char* f : {"DATAREG", "DTAINI", "DTAFIN"}) {
        CEPrimaNotaMov->setColumnType(L(f), FieldType::Date);
        CEPrimaNotaBrogl->setColumnType(L(f), FieldType::Date);
        CEDettPrimaNota->setColumnType(L(f), FieldType::Date);
    }

    // assets below row 770, liabilities from it
    CEStampaContoPat = query("CEStampaContoPat",
                             L("SELECT CASE WHEN IDCESTCONTPATR < 770 THEN 'A' ELSE 'P' END AS FLATTPASS, a.* FROM VWPRNCESTAMPACONTPATR a "
                               "ORDER BY IDCESTCONTPATR"),
                             &DSStampaContoPat, {L("DESCRIZIONE")}, "IDCESTCONTPATR");
    if (m_session)
        CEStampaContoPat->open();
}

TDMEconomica::~TDMEconomica()
{
    // A module built later may have taken the place, and destroying an older one must not clear
    // it.
    if (g_instance == this)
        g_instance = nullptr;
}

TDMEconomica* TDMEconomica::instance() { return g_instance; }

bool TDMEconomica::SetSchemaZorak(const QString& schema)
{
    // Both queries are closed before their texts change, whether the new name is accepted or not.
    CEPriNotCdCZORAK->close();
    CGAzioni->close();
    const QString name = schema.trimmed();
    // the schema is spelled into the texts: a plain identifier only
    if (name.isEmpty() || !IsSqlIdentifier(name)) {
        m_schemaZorak.clear();
        CEPriNotCdCZORAK->setSql(QString());
        CGAzioni->setSql(QString());
        return false;
    }
    m_schemaZorak = name;
    // The left joins keep a split row even when its centre, action or objective is not found in
    // the sibling schema.
    QString split = L("SELECT z.IDRIGHEPRINOT, z.CODCDCZORAK, z.IMPORTO, z.IDAZIONE, z.CODSES, z.TMSLOCK, c.DESCDC, o.ANNOOBIETTIVO, "
                      "o.TITOLOOBIETTIVO, a.TITOLOAZIONE FROM CEPRINOTCDCZORAK z LEFT JOIN SCHEMAZORAK.CGCENTRODICOSTO c ON c.CODCDC = z.CODCDCZORAK "
                      "LEFT JOIN SCHEMAZORAK.CGAZIONE a ON a.IDAZIONE = z.IDAZIONE LEFT JOIN SCHEMAZORAK.CGOBIETTIVO o ON o.IDOBIETTIVO = a.IDOBIETTIVO "
                      "WHERE z.IDRIGHEPRINOT = :IDRIGHEPRINOT ORDER BY z.CODCDCZORAK");
    // Inner joins here: an action is offered only if its objective and that objective's centre
    // exist, and only for the year in :ESER.
    QString actions = L("SELECT * FROM (SELECT o.ANNOOBIETTIVO, o.TITOLOOBIETTIVO, a.TITOLOAZIONE, a.IDAZIONE, a.IDAZIONE AS ID, c.CODCDC "
                        "FROM SCHEMAZORAK.CGAZIONE a JOIN SCHEMAZORAK.CGOBIETTIVO o ON o.IDOBIETTIVO = a.IDOBIETTIVO "
                        "JOIN SCHEMAZORAK.CGCENTRODICOSTO c ON c.CODCDC = o.CODCDC) x WHERE ANNOOBIETTIVO = :ESER ORDER BY IDAZIONE");
    // With the name ZK, SCHEMAZORAK.CGAZIONE becomes ZK.CGAZIONE. The table CEPRINOTCDCZORAK is
    // untouched, as it does not contain the whole placeholder.
    split.replace(L("SCHEMAZORAK"), name);
    actions.replace(L("SCHEMAZORAK"), name);
    CEPriNotCdCZORAK->setSql(split);
    CEPriNotCdCZORAK->setColumnType(L("IMPORTO"), FieldType::Amount);
    CGAzioni->setSql(actions);
    // Both queries are left closed with their new texts; the parameters IDRIGHEPRINOT and ESER
    // have to be set before opening.
    return true;
}

} // namespace corvan::economic
