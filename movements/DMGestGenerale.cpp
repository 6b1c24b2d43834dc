/*
 * Owns the lookup queries shared by the movement forms, with a data source for nearly all of them,
 * and hands the session and stored-procedure object to the rest of the program. The constructor
 * registers each query through add, which also records its starting SQL and master in m_defaults.
 * SetSession and RipristinaQuery work through that list, so forms may change a query's SQL, links
 * or filter and have them put back. Queries are closed by both and opened again by whoever needs
 * them.
 */
#include "movements/DMGestGenerale.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"

#include <QPointer>

namespace corvan::movements {

namespace {

// The module created last. The pointer clears itself when the object is destroyed, so instance()
// gives null rather than a dangling pointer.
QPointer<TDMGestGenerale> g_instance;

// Reads the literals as UTF-8, which the '§' in some of the statements below needs.
QString L(const char* s) { return QString::fromUtf8(s); }

// The four language columns of `column` joined by the session's separator.
QString Joined(const QString& alias, const QString& column)
{
    // For alias v and column DESTIPOVAR the parts are DESTIPOVAR, DESTIPOVAR__1, __2 and __3,
    // always four with three separators between them. The statement using this must join the
    // separator view under the alias s.
    QStringList parts;
    for (const QString& suffix : {QString(), L("__1"), L("__2"), L("__3")})
        parts << QStringLiteral("COALESCE(%1.%2%3, '')").arg(alias, column, suffix);
    return parts.join(L(" || s.SEPARAT || "));
}

// Kept without WHERE and ORDER BY so that ImpostaCentriCostoCapitolo can add its own condition
// before the ordering.
const QString kCostCentres = L("SELECT DISTINCT ID, CODCDC, CODRESP, DESRESP, DESCDC, CODSES, TMSLOCK FROM VWFRMCFCENTRIDICOSTORICDES");

} // namespace

TDMGestGenerale* TDMGestGenerale::instance() { return g_instance; }

TDMGestGenerale::TDMGestGenerale(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMGestGenerale"));
    g_instance = this;
    // A new module has no session to share yet; clearing here drops what an earlier instance may
    // have published, until SetSession is called on this one.
    SetSharedSession(nullptr, nullptr);
    // The order of the calls to add matters: a data source passed as master is read at the moment
    // of the call, so the query that creates it has to be added earlier. DSCdRCap, for example,
    // must exist before CFRespCap.
    CFTipiVar = add("CFTipiVar",
        L("SELECT v.IDTIPOVAR, v.FLAPP, v.FLTIPOVAR, v.CODSES, v.TMSLOCK, ") + Joined(L("v"), L("DESTIPOVAR"))
            + L(" AS DESTIPOVAR FROM CFTIPIVAR v CROSS JOIN VWSELSEPARAT s ORDER BY v.IDTIPOVAR"),
        &DsTipiVar, { L("DESTIPOVAR") }, nullptr, L("IDTIPOVAR"));
    CFTipiVar->setQueryRecordCount(true);
    CfCapitoliPeg = add("CfCapitoliPeg",
        L("SELECT * FROM VWFRMCFCAPITOLIPEG ORDER BY ESER, APP, CAP, ART, UEB, CODVOCE, NUMCDR, CODRESP"),
        &DSCapitoliPeg, { L("DESANAGRCAP") });
    // Registered without SQL, like VwFrmCfDestUsoDest below: its text has to be set before it is
    // opened, and RipristinaQuery makes it empty again.
    CfCapitoliPEGDes = add("CfCapitoliPEGDes", QString(), &DSCapitoliPEGDes,
                           {L("DESANAGRCAP"), L("DESCDR"), L("DESINT"), L("DESRIS"), L("DESTIT"), L("MEMO")});
    CfTipiAtto = add("CfTipiAtto", L("SELECT * FROM VWFRMCFTIPIATTO ORDER BY IDTIPOATTO"), &DSTipiAtto,
        { L("DESTIPOATTO") });
    CfAtti = add("CfAtti", L("SELECT * FROM VWFRMCFATTI ORDER BY ANNOATTO, IDTIPOATTO, NUMATTO, IDATTO"),
        &DSAtti, { L("DESTIPOATTO"), L("OGGETTO"), L("DESESTESA"), L("DESCDR"), L("DESRESP") });
    CfAtti->setColumnType(L("DTAATTO"), FieldType::Date);
    CfAtti->setColumnType(L("DTAESEC"), FieldType::Date);
    CFCdRCap = add("CFCdRCap",
                   L("SELECT DISTINCT c.NUMCDR AS ID, c.NUMCDR, ") + Joined(L("c"), L("DESCDR")) +
                       L(" AS DESCDR FROM CFDESCENTRIRESP c CROSS JOIN VWSELSEPARAT s WHERE EXISTS (SELECT 1 FROM CFCENTRIRESPONSABILITA a "
                         "JOIN CFCAPITOLIPEG p ON p.CODCDR = a.CODCDR WHERE a.NUMCDR = c.NUMCDR)"),
                   &DSCdRCap, {L("DESCDR")});
    // The detail of CFCdRCap: :NUMCDR bears the name of the master's column. Both statements keep
    // only centres that have a chapter.
    CFRespCap = add("CFRespCap",
                    L("SELECT DISTINCT a.CODCDR, a.CODRESP AS ID, a.CODRESP, r.DESRESP FROM CFCENTRIRESPONSABILITA a "
                      "JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP WHERE a.NUMCDR = :NUMCDR "
                      "AND EXISTS (SELECT 1 FROM CFCAPITOLIPEG p WHERE p.CODCDR = a.CODCDR)"),
                    &DSRespCap, {}, DSCdRCap);
    CfCentriResp = add("CfCentriResp", L("SELECT DISTINCT NUMCDR AS ID, NUMCDR, DESCDR FROM VWFRMCFCDRCONCAP ORDER BY DESCDR"),
                       &DSCentriResp, {L("DESCDR")});
    CfResponsabili = add("CfResponsabili", L("SELECT * FROM VWFRMCFCENTRIRESP WHERE NUMCDR = :NUMCDR"), &DSResponsabili, {},
                         DSCentriResp);
    // The key has two parts, so they are joined by '§' into a single ID column; the chapter
    // register below does the same with three.
    CfAnagraficaUeb = add("CfAnagraficaUeb",
        L("SELECT u.*, u.APP || '§' || u.UEB AS ID FROM CFANAGRAFICAUEB u ORDER BY u.APP, u.UEB"),
        &DsAnagraficaUeb, {});
    CfAnagraficaCapitoli = add("CfAnagraficaCapitoli",
        L("SELECT a.*, a.APP || '§' || a.CAP || '§' || a.ART AS ID FROM CFANAGRAFICACAPITOLI a ORDER BY "
          "a.APP, a.CAP, a.ART"),
        &DSCfAnagraficaCapitoli, { L("DESANAGRCAP") }, DSCentriResp);
    VwFirme = add("VwFirme", L("SELECT * FROM VWFIRME WHERE DESCRATTO = :descratto"), &DsVwFirme, {});
    CfCentroCostoRicavo = add("CfCentroCostoRicavo", kCostCentres + L(" ORDER BY DESCDC"), &DSCentroCostoRicavo, {L("DESCDC")});
    // The place is filled with C or D, while E is in both lists, so a subject flagged E appears
    // among creditors and debtors alike. The NoOrd variants select the same rows, ordered by id
    // instead of name.
    const QString subjects = L("SELECT * FROM VWFRMCFANAGRCREDDEB WHERE FLCREDDEB IN ('%1', 'E')");
    CfAnagrCred = add("CfAnagrCred", subjects.arg(L("C")) + L(" ORDER BY DENOMINAZIONE"), &DSAnagrCred, {L("NOTE"), L("RESIDENZA")});
    CfAnagrCredNoOrd = add("CfAnagrCredNoOrd", subjects.arg(L("C")) + L(" ORDER BY IDCREDDEB"),
        &DsAnagrCredNoOrd, { L("NOTE") });
    CfAnagrDeb = add("CfAnagrDeb", subjects.arg(L("D")) + L(" ORDER BY DENOMINAZIONE"), &DSAnagrDeb, {L("NOTE")});
    CfAnagrDebNoOrd = add(
        "CfAnagrDebNoOrd", subjects.arg(L("D")) + L(" ORDER BY IDCREDDEB"), &DsAnagrDebNoOrd, { L("NOTE") });
    VwFrmCfDestUsoDest = add("VwFrmCfDestUsoDest", QString(), &DSDestUsoDest, {L("DESDEST")}, DSCapitoliPeg);
    VwFrmCfDestUsoCap = add("VwFrmCfDestUsoCap", L("SELECT * FROM VWFRMCFDESTUSO"), &DsDestUsoCap,
                            {L("DESDEST"), L("DESANAGRCAPE"), L("DESANAGRCAPS")}, DSDestUsoDest);
    // These two columns are not in the view; VwFrmCfDestUsoCapCalcFields fills them for the rows
    // read.
    VwFrmCfDestUsoCap->addCalcField(L("CAPARTS"), FieldType::Text, 40);
    VwFrmCfDestUsoCap->addCalcField(L("CAPARTE"), FieldType::Text, 40);
    VwFrmCfDestUsoCap->setOnCalcFields(&TDMGestGenerale::VwFrmCfDestUsoCapCalcFields);
    VwFrmCfDestUso = add("VwFrmCfDestUso", L("SELECT * FROM VWFRMCFDESTUSO"), nullptr, {}, DSCapitoliPeg);

    // restored in this order
    const std::vector<TCVOraQuery*> order{CFTipiVar, CfCapitoliPeg, CfCapitoliPEGDes, CfTipiAtto, CfAtti, CFRespCap, CFCdRCap,
                                          CfCentriResp, CfResponsabili, CfAnagraficaUeb, CfAnagraficaCapitoli, VwFirme,
                                          CfCentroCostoRicavo, CfAnagrCred, CfAnagrCredNoOrd, CfAnagrDeb, CfAnagrDebNoOrd,
                                          VwFrmCfDestUsoDest, VwFrmCfDestUsoCap, VwFrmCfDestUso};
    std::vector<Default> sorted;
    for (TCVOraQuery* q : order)
        for (const Default& d : m_defaults)
            if (d.query == q)
                sorted.push_back(d);
    m_defaults = std::move(sorted);
}

TDMGestGenerale::~TDMGestGenerale()
{
    // Only the current instance withdraws the shared session; if a later module has taken over,
    // its session stays published.
    if (g_instance == this) {
        g_instance = nullptr;
        SetSharedSession(nullptr, nullptr);
    }
}

TCVOraQuery* TDMGestGenerale::add(const char* name, const QString& sql, TDataSource** source, const QStringList& languages,
                                  TDataSource* master, const QString& key)
{
    auto* q = new TCVOraQuery(m_session, sql, this);
    q->setObjectName(QString::fromLatin1(name));
    q->setKeyFields(key);
    q->setMultiLanguageFields(languages);
    q->setMasterSource(master);
    // VwFrmCfDestUso passes no place for a source and gets none.
    if (source) {
        *source = new TDataSource(q, this);
        (*source)->setObjectName(QStringLiteral("DS") + QString::fromLatin1(name));
    }
    m_defaults.push_back({q, sql, master});
    return q;
}

void TDMGestGenerale::SetSession(TCVOraSession* session, TCVStoredProc* proc)
{
    m_session = session;
    m_proc = proc;
    // the forms of every subsystem reach the body through the run's instance
    if (g_instance == this)
        SetSharedSession(session, proc);
    for (const Default& d : m_defaults) {
        // Closed before it changes session, so no query stays open on the old one; none is
        // reopened here.
        d.query->close();
        d.query->setSession(session);
    }
}

QString TDMGestGenerale::DefaultSql(const TCVOraQuery* query) const
{
    for (const Default& d : m_defaults)
        if (d.query == query)
            return d.sql;
    // An unknown query gives an empty text, the same answer as for a query registered without SQL.
    return {};
}

void TDMGestGenerale::RipristinaQuery()
{
    for (const Default& d : m_defaults) {
        d.query->close();
        d.query->setSql(d.sql);
        // Field links set by a form are cleared before the original master is put back, so they
        // are not applied to it. The filter goes too, including one set by ApplyBoundCondition.
        d.query->setMasterFields(QString());
        d.query->setDetailFields(QString());
        d.query->setMasterSource(d.master);
        d.query->setFilterSql(QString());
    }
}

// Narrows the cost centres to those of a chapter, or leaves the full list when the chapter has
// none. A first run only finds out whether there are rows, and the result tells what it found. The
// query is left open on the chosen statement, which stays until the next call or RipristinaQuery.
bool TDMGestGenerale::ImpostaCentriCostoCapitolo(const QString& idCapitolo)
{
    TCVOraQuery* q = CfCentroCostoRicavo;
    bool found = false;
    try {
        q->close();
        q->setSql(kCostCentres + L(" WHERE IDCAPITOLO = :IDCAPITOLO"));
        q->paramByName(L("IDCAPITOLO")).setAsString(idCapitolo);
        q->open();
        found = !q->isEmpty();
        q->close();
        if (found)
            q->setSql(kCostCentres + L(" WHERE IDCAPITOLO = :IDCAPITOLO ORDER BY DESCDC"));
        else
            q->setSql(DefaultSql(q));
        // The statement has been replaced since the first run, so the value is given again; the
        // default text has no such parameter.
        if (found)
            q->paramByName(L("IDCAPITOLO")).setAsString(idCapitolo);
        q->open();
    } catch (const EDatabaseError&) {
        // the movement forms go on with all centres
        try {
            q->close();
            q->setSql(DefaultSql(q));
            q->open();
        } catch (const EDatabaseError&) {
        }
    }
    return found;
}

void TDMGestGenerale::VwFrmCfDestUsoCapCalcFields(TDataSet& dataSet)
{
    const auto capArt = [&](const char* cap, const char* art) {
        return dataSet.fieldByName(L(cap))->asString() + QLatin1Char('\\') + dataSet.fieldByName(L(art))->asString();
    };
    // Chapter 100 with article 2 is shown as 100\2, once for the CAPS and ARTS pair and once for
    // CAPE and ARTE.
    dataSet.fieldByName(L("CAPARTS"))->setAsString(capArt("CAPS", "ARTS"));
    dataSet.fieldByName(L("CAPARTE"))->setAsString(capArt("CAPE", "ARTE"));
}

} // namespace corvan::movements
