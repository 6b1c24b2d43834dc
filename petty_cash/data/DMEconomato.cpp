/*
 * Builds the petty-cash data sets once, as named queries and tables over database views, and hands
 * each out with its data source through the module's members. The constructor only defines them;
 * the forms decide what to open and bind the parameters first. SessionUser turns the current
 * session code into a user id, and SetUser puts a user id into the two box queries. NextNumber is
 * the exception that opens and closes its own query. The newest module is reachable through
 * instance(), and its commitment table is also registered with the expenditure code, so the
 * destructor has to undo both.
 */
#include "petty_cash/data/DMEconomato.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "expenditure/data/MovementQueries.h"

namespace corvan::petty_cash {

namespace {

// Points to the module built last without owning it. The constructor sets it and the destructor
// clears it.
TDMEconomato* g_instance = nullptr;
QString L(const char* s) { return QString::fromUtf8(s); }

// Each box of the side once: user 1 sees every box, another user those linked to him and those linked
// to nobody.
QString BoxesOfUser(const char* view)
{
    // DISTINCT works only because IDRUTENTE is left out of the selected columns: a box linked to
    // users 1 and 5 has one view row for each link, and the two collapse into one. Selecting the
    // link's user, or any column that differs between links, would bring the duplicates back. An
    // id that no link carries gets just the boxes linked to nobody.
    return L("SELECT DISTINCT ID, IDCASSA, APP, DESCASSA, FLTIPOCASSA, IDCREDDEB, IDRAGENZIA, CHECKDIGIT, CIN, CODABI, CODCAB, CCBANC, BBAN, "
             "CODIBAN, CODBIC, CCPOST, IDRBANCA, CODPAESE, CODSES, TMSLOCK FROM %1 "
             "WHERE :IDRUTENTE = 1 OR IDRUTENTE = :IDRUTENTE OR IDRUTENTE IS NULL ORDER BY IDCASSA")
        .arg(L(view));
}

} // namespace

// Null before the first module is built and after the current one is destroyed, so callers have to
// allow for that.
TDMEconomato* TDMEconomato::instance() { return g_instance; }

TDMEconomato::TDMEconomato(TCVOraSession* session, QObject* parent) : QObject(parent), m_session(session)
{
    using expenditure::AddMovementQuery;
    using expenditure::AddMovementTable;
    setObjectName(QStringLiteral("DMEconomato"));
    // A module built while another is alive takes over as the current one.
    g_instance = this;
    // Shortens the calls below, which mostly differ in name, SQL and key. The key defaults to ID,
    // so a query that doesn't select a column of that name must pass its own.
    const auto query = [&](const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                           const QString& key = L("ID"), const char* sourceName = nullptr) {
        return AddMovementQuery(this, session, L(name), sql, source, languages, nullptr, key, sourceName ? L(sourceName) : QString());
    };

    VWFRMECCASSES = query("VWFRMECCASSES", BoxesOfUser("VWFRMECCASSES"), &DSVWFRMECCASSES, { L("DESCASSA") }, L("IDCASSA"), "DSVWFRMECCASSES");
    VWFRMECCASSEE = query("VWFRMECCASSEE", BoxesOfUser("VWFRMECCASSEE"), &DsVWFRMECCASSEE, { L("DESCASSA") }, L("IDCASSA"), "DsVWFRMECCASSEE");
    // EXISTS keeps the spending boxes that have at least one voucher in ECBECSPESA; a box without
    // vouchers is not offered here, though VWFRMECCASSES can still list it.
    ECVwCasseS = query("ECVwCasseS", L("SELECT c.IDCASSA, c.DESCASSA, c.FLTIPOCASSA FROM VWFRMECCASSES c WHERE EXISTS (SELECT 1 FROM ECBECSPESA b WHERE b.IDCASSA = c.IDCASSA) "
                                    "ORDER BY c.IDCASSA"),
        &DSVwCasseS, { L("DESCASSA") }, L("IDCASSA"), "DSVwCasseS");
    ECVwCasseE = query("ECVwCasseE", L("SELECT c.IDCASSA, c.DESCASSA, c.FLTIPOCASSA FROM VWFRMECCASSEE c WHERE EXISTS (SELECT 1 FROM ECBECENTRATA b WHERE b.IDCASSA = c.IDCASSA) "
                                    "ORDER BY c.IDCASSA"),
        &DsECVwCasseE, { L("DESCASSA") }, L("IDCASSA"), "DsECVwCasseE");
    // IDCREDDEB is selected twice: as ID, which is the key given for this query, and under its own
    // name. A null DENOMINAZIONE goes through COALESCE before the trimming.
    CFANAGRCRED = query("CFANAGRCRED",
        L("SELECT IDCREDDEB AS ID, IDCREDDEB, FLCREDDEB, INDATTIVO, FLTIPOSOGG, FLECONDIP, FLECONOMO, TRIM(COALESCE(DENOMINAZIONE, '')) AS DENOMINAZIONE "
          "FROM VWFRMCFANAGRCREDDEB ORDER BY DENOMINAZIONE"),
        &DSAnagrCred, {}, L("ID"), "DSAnagrCred");
    CFVwAnagrCredDeb = query("CFVwAnagrCredDeb", L("SELECT IDCREDDEB AS ID, IDCREDDEB, DENOMINAZIONE FROM VWFRMCFANAGRCREDDEB ORDER BY DENOMINAZIONE"),
        &DSVwAnagrCredDeb, {}, L("ID"), "DSVwAnagrCredDeb");
    VWFRMCPBANCA = query("VWFRMCPBANCA", L("SELECT * FROM VWFRMCPBANCA ORDER BY DESBANCA"), &DsVWFRMCPBANCA, { L("DESBANCA"), L("DESNAZIONE") }, L("ID"),
        "DsVWFRMCPBANCA");
    VWFRMCPAGENZIA = query("VWFRMCPAGENZIA", L("SELECT * FROM VWFRMCPAGENZIA ORDER BY DESAGENZIA"), &DsVWFRMCPAGENZIA,
        { L("DESAGENZIA"), L("DESINDIRIZZO"), L("DESCOMUNE") }, L("ID"), "DsVWFRMCPAGENZIA");
    CPNazioni = query("CPNazioni", L("SELECT * FROM VWFRMCPNAZIONE ORDER BY DESNAZIONE"), &DSNazioni, { L("DESNAZIONE"), L("DESCITTADIN") }, L("ID"),
        "DSNazioni");

    // the years of the movements with the current financial year
    QANNOPREL = query("QANNOPREL",
        L("SELECT ESERPREL FROM (SELECT DISTINCT CAST(SUBSTR(DTAPREL, 1, 4) AS INTEGER) AS ESERPREL FROM ECPRELMAND WHERE DTAPREL IS NOT NULL "
          "UNION SELECT CASE WHEN UPPER(DESOPZIONE) = 'ESERCORSO' THEN CAST(OPZIONE AS INTEGER) END FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO') y "
          "WHERE ESERPREL IS NOT NULL ORDER BY ESERPREL"),
        &DSANNOPREL, {}, L("ESERPREL"), "DSANNOPREL");
    VWFRMECPRELMAND = query("VWFRMECPRELMAND", L("SELECT * FROM VWFRMECPRELMAND ORDER BY DTAPREL, IDPRELMAND"), &DsVWFRMECPRELMAND, { L("OGGETTO") },
        L("IDPRELMAND"), "DsVWFRMECPRELMAND");
    // Deposits come from VWFRMECPRELVERS but use the same IDPRELMAND and DTAPREL column names as
    // the draws, so key and order are the same on both sides.
    VWFRMECVERSREV = query("VWFRMECVERSREV", L("SELECT * FROM VWFRMECPRELVERS ORDER BY DTAPREL, IDPRELMAND"), &DsVWFRMECVERSREV, { L("OGGETTO") },
        L("IDPRELMAND"), "DsVWFRMECVERSREV");
    // the shares trees show the box as "(101)", the brackets tight around its id
    VWFRMECPRELMANDCAS = query("VWFRMECPRELMANDCAS", L("SELECT v.*, '(' || v.IDCASSA || ')' AS LBLCASSA FROM VWFRMECPRELMANDCAS v WHERE v.APP = 'S'"),
        &DsVWFRMECPRELMANDCAS, { L("DESCASSA") },
        L("IDPRELMAND"), "DsVWFRMECPRELMANDCAS");
    // Both share queries read one view and differ only in APP: 'S' for the draws above, 'E' for
    // the deposits here. A change to the columns of one usually belongs in the other too.
    VWFRMECVERSREVCAS = query("VWFRMECVERSREVCAS", L("SELECT v.*, '(' || v.IDCASSA || ')' AS LBLCASSA FROM VWFRMECPRELMANDCAS v WHERE v.APP = 'E'"),
        &DsVWFRMECVERSREVCAS, { L("DESCASSA") },
        L("IDPRELMAND"), "DsVWFRMECVERSREVCAS");

    // The key needs the side as well as the code. Descending APP lists the 'S' reasons before the
    // 'E' ones.
    ECCAUSALI = query("ECCAUSALI", L("SELECT * FROM VWFRMECCAUSALI ORDER BY APP DESC, CODCAUSALE"), &DSCAUSALI, { L("DESCAUSALE") }, L("APP;CODCAUSALE"),
        "DSCAUSALI");

    VWFRMECBECSPESA = query("VWFRMECBECSPESA", L("SELECT * FROM VWFRMECBECSPESA"), &DsVWFRMECBECSPESA, { L("OGGETTO"), L("NOTE"), L("DESCASSA") }, L("ID"),
        "DsVWFRMECBECSPESA");
    VWFRMECBECENTRATA = query("VWFRMECBECENTRATA", L("SELECT * FROM VWFRMECBECENTRATA"), &DsVWFRMECBECENTRATA, { L("OGGETTO"), L("NOTE"), L("DESCASSA") },
        L("ID"), "DsVWFRMECBECENTRATA");
    // Holds the lines of a single voucher, so IDBECSPESA must be bound before opening. NUMDETTBEC
    // orders the lines within a voucher, and the key pairs it with the voucher's id.
    VWFRMECDETTBECSPESA = query("VWFRMECDETTBECSPESA", L("SELECT * FROM VWFRMECDETTBECSPESA WHERE IDBECSPESA = :IDBECSPESA ORDER BY NUMDETTBEC"),
        &DsVWFRMECDETTBECSPESA, { L("OGGETTO"), L("DESCAUSALE"), L("DESCDC"), L("OGGETTOIMP") }, L("IDBECSPESA;NUMDETTBEC"), "DsVWFRMECDETTBECSPESA");
    VWFRMECDETTBECENTRATA = query("VWFRMECDETTBECENTRATA", L("SELECT * FROM VWFRMECDETTBECENTRATA WHERE IDBECENTRATA = :IDBECENTRATA ORDER BY NUMDETTBEC"),
        &DsVWFRMECDETTBECENTRATA, { L("OGGETTO"), L("DESCAUSALE"), L("DESCDC"), L("OGGETTOACC") }, L("IDBECENTRATA;NUMDETTBEC"), "DsVWFRMECDETTBECENTRATA");
    CFESERBECS = query("CFESERBECS", L("SELECT DISTINCT ESER FROM ECBECSPESA WHERE ESER IS NOT NULL ORDER BY ESER DESC"), &DSCFESERBECS, {}, L("ESER"), "DSCFESERBECS");
    CFESERBECE = query("CFESERBECE", L("SELECT DISTINCT ESER FROM ECBECENTRATA WHERE ESER IS NOT NULL ORDER BY ESER DESC"), &DSCFESERBECE, {}, L("ESER"), "DSCFESERBECE");
    // The number follows the highest one used in the year, so gaps are not filled: 1, 2 and 5 give
    // 6. With no vouchers MAX is null, and COALESCE makes it 0 + 1 = 1.
    QMaxNum = query("QMaxNum", L("SELECT COALESCE(MAX(NUMERO), 0) + 1 AS MAXNUM FROM ECBECSPESA WHERE ESER = :eser"), &DSQMaxNum, {}, L("MAXNUM"), "DSQMaxNum");
    QMaxNumEntrata = query("QMaxNumEntrata", L("SELECT COALESCE(MAX(NUMERO), 0) + 1 AS MAXNUM FROM ECBECENTRATA WHERE ESER = :eser"), &DsQMaxNumEntrata, {},
        L("MAXNUM"), "DsQMaxNumEntrata");

    VwFrmCfImpCap = AddMovementQuery(this, session, L("VwFrmCfImpCap"), L("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = :IDCAPITOLO"),
        &DSVwFrmCfImpCap, { L("DESANAGRCAP") });
    // The component is called VWFRMCFIMP but reads VWFRMCFIMPDISP, the view with the DISPONIB
    // column typed below. The assessments follow the same pattern with VWFRMCFACCDISP.
    VWFRMCFIMP = AddMovementTable(this, session, L("VWFRMCFIMP"), L("VWFRMCFIMPDISP"), QString(), L("ESER;NUMIMP"), &DsVWFRMCFIMP,
        { L("DESESTESA"), L("OGGETTO") }, nullptr);
    VWFRMCFIMP->setColumnType(L("DISPONIB"), FieldType::Amount);
    // Lends the table and its data source to the expenditure code. It must come after
    // AddMovementTable, which fills both pointers.
    expenditure::SetPettyCashCommitments({VWFRMCFIMP, DsVWFRMCFIMP});
    VWFRMCFACC = AddMovementTable(this, session, L("VWFRMCFACC"), L("VWFRMCFACCDISP"), QString(), L("ESER;NUMACC"), &DsVWFRMCFACC,
        { L("DESESTESA"), L("OGGETTO") }, nullptr);
    VWFRMCFACC->setColumnType(L("DISPONIB"), FieldType::Amount);
    vwfrmcfACCcap = query("vwfrmcfACCcap", L("SELECT * FROM VWFRMCFACCCAP"), &DsVWfrmcfACCcap, { L("DESANAGRCAP") }, L("IDCAPITOLO"), "DsVWfrmcfACCcap");
    CIFattAcq = query("CIFattAcq", L("SELECT * FROM VWFRMCIFATDISPBEC"), &DsFattAcq, { L("NOTE") }, L("ID"), "DsFattAcq");
    VWFRMCFCENTRIDICOSTORICDES = query("VWFRMCFCENTRIDICOSTORICDES",
        L("SELECT DISTINCT ID, CODCDC, CODRESP, DESRESP, DESCDC, CODSES, TMSLOCK FROM VWFRMCFCENTRIDICOSTORICDES ORDER BY DESCDC"),
        &DSVWFRMCFCENTRIDICOSTORICDES, { L("DESCDC") }, L("ID"), "DSVWFRMCFCENTRIDICOSTORICDES");
    CfCentriResp = query("CfCentriResp", L("SELECT * FROM VWFRMCFDESCENTRIRESP ORDER BY NUMCDR"), &DSCentriResp, { L("DESCDR") }, L("ID"), "DSCentriResp");
    // the amounts and dates of the voucher and movement views
    for (TCVOraQuery* q : { VWFRMECBECSPESA, VWFRMECBECENTRATA, VWFRMECDETTBECSPESA, VWFRMECDETTBECENTRATA, CIFattAcq, VWFRMECPRELMAND,
             VWFRMECVERSREV, VWFRMECPRELMANDCAS, VWFRMECVERSREVCAS }) {
        // The names are gathered from nine different queries and applied to each of them, without
        // checking which ones a view really has. A new amount column in one of these views has to
        // be added here to be typed as an amount.
        for (const char* amount : { "IMPORTO", "IMPFATT", "IMPMAND", "IMPREV", "IMPDISP", "IMPPREL", "IMPASS" })
            q->setColumnType(L(amount), FieldType::Amount);
        for (const char* date : { "DTABEC", "DTAFAT", "DTASCAD", "DTAREG", "DTAPREL" })
            q->setColumnType(L(date), FieldType::Date);
    }

}

TDMEconomato::~TDMEconomato()
{
    // Only the current module clears the shared state. If B was built after A, destroying A leaves
    // B registered. The empty argument withdraws the commitment table and source, so that nobody
    // keeps pointers into a destroyed module.
    if (g_instance == this) {
        g_instance = nullptr;
        expenditure::SetPettyCashCommitments({});
    }
}

void TDMEconomato::SetSession(TCVOraSession* session)
{
    // SessionUser queries through m_session, while the data sets get their session from
    // SetMovementSession. Both must change together, or the user would be looked up on one session
    // and the lists read on another.
    m_session = session;
    expenditure::SetMovementSession(this, session);
}

void TDMEconomato::SetUser(qint64 userId)
{
    for (TCVOraQuery* q : { VWFRMECCASSES, VWFRMECCASSEE }) {
        // The state is read before close(), which would lose it. Only a list that was open is
        // opened again, now with the new user's boxes; a closed one just keeps the parameter for
        // its next opening.
        const bool open = q->active();
        q->close();
        q->paramByName(L("IDRUTENTE")).setValue(userId);
        if (open)
            q->open();
    }
}

qint64 TDMEconomato::SessionUser() const
{
    // Returns 0 without a session or a session code, and below also when CFSESSIONI has no row for
    // the code. Callers can't tell these cases apart.
    if (!m_session || GetSessionCode().isEmpty())
        return 0;
    TCVOraQuery q(m_session, L("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = :CODSES"));
    q.paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
    q.open();
    return q.isEmpty() ? 0 : q.fieldByName(L("IDRUTENTE"))->asString().toLongLong();
}

qint64 TDMEconomato::NextNumber(const QString& app, int year)
{
    // Any side other than "E" counts as expense, so a mistyped side draws from the expense
    // numbers.
    TCVOraQuery* q = app == QLatin1String("E") ? QMaxNumEntrata : QMaxNum;
    // Closing first makes the query run again with the year just bound, even if something left it
    // open.
    q->close();
    q->paramByName(L("eser")).setValue(year);
    q->open();
    // An aggregate without GROUP BY returns one row even for a year without vouchers, so the usual
    // 1 comes from the SQL itself. The fallback covers a result with no row at all.
    const qint64 n = q->isEmpty() ? 1 : q->fieldByName(L("MAXNUM"))->asString().toLongLong();
    q->close();
    return n;
}

} // namespace corvan::petty_cash
