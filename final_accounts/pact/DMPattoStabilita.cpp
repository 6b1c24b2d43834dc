/*
 * Holds the queries and data sources that the forms on the stability pact tables work through. The
 * constructor builds them on one session without opening them; a form then calls Reopen or ForEach
 * with the parameter values it has chosen. The module last constructed is kept in a file-level
 * pointer, through which instance and For hand the same object, and so the same cursors and
 * parameters, to whichever form asks.
 */
#include "final_accounts/pact/DMPattoStabilita.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"

#include <QVariantMap>

namespace corvan::final_accounts::pact {

namespace {

// UTF-8 decoding, so that accented text in a literal survives.
QString L(const char* s) { return QString::fromUtf8(s); }

// A multi-language column of `alias` with its versions joined, under its own name.
QString Joined(const char* alias, const char* column)
{
    QStringList parts{L("COALESCE(%1.%2, '')").arg(L(alias), L(column))};
    for (int i = 1; i <= 3; ++i)
        parts << L("COALESCE(%1.%2__%3, '')").arg(L(alias), L(column)).arg(i);
    return parts.join(L(" || s.SEPARAT || ")) + L(" AS ") + L(column);
}

// Set by the constructor, cleared by the destructor; it does not own the module.
TDMPattoStabilita* g_instance = nullptr;

} // namespace

TDMPattoStabilita* TDMPattoStabilita::instance() { return g_instance; }

// A module made here is a child of form and is destroyed with it. The constructor records it, so
// later calls from other forms receive the same one until then.
TDMPattoStabilita* TDMPattoStabilita::For(QObject* form) { return g_instance ? g_instance : new TDMPattoStabilita(nullptr, form); }

// Closed first, so that the statement runs again with the new values; a parameter missing from
// values is not touched here. The closing fetchAll brings in the whole result before the caller
// reads it.
void TDMPattoStabilita::Reopen(TCVOraQuery* query, const QVariantMap& values)
{
    query->close();
    for (auto it = values.begin(); it != values.end(); ++it)
        query->paramByName(it.key()).setValue(it.value());
    query->open();
    query->fetchAll();
}

// The callback gets the query itself, standing on the current row, so it must not move or reopen
// it. With no rows it is not called; afterwards the query is left past its last row.
void TDMPattoStabilita::ForEach(TCVOraQuery* query, const QVariantMap& values, const std::function<void(TCVOraQuery&)>& row)
{
    Reopen(query, values);
    for (query->first(); !query->eof(); query->next())
        row(*query);
}

TDMPattoStabilita::TDMPattoStabilita(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMPattoStabilita"));
    g_instance = this;
    // For passes a null session and relies on this fallback. It must come before the first use of
    // the helper below, which reads m_session.
    m_session = session ? session : budget::BudgetSession();
    // Makes a query and its data source, both children of this module, and writes the source
    // through the pointer given. The languages list names the columns that carry several
    // languages.
    const auto query = [this](const char* name, const QString& sql, TDataSource** source, const QStringList& languages, const char* key,
                              TDataSource* master = nullptr) {
        auto* q = new TCVOraQuery(m_session, sql, this);
        q->setObjectName(L(name));
        q->setKeyFields(L(key));
        q->setMultiLanguageFields(languages);
        if (master)
            q->setMasterSource(master);
        *source = new TDataSource(q, this);
        return q;
    };

    // ID: the row the find form hands back
    // the forms bind each detail's parameters themselves (Reopen): a master would put its current row's
    // values over them
    CFAnno = query("CFAnno", L("SELECT DISTINCT ESER FROM CFCAPITOLIPEG WHERE ESER IS NOT NULL ORDER BY ESER"), &DSAnno, {}, "ESER");
    CFAllegati = query("CFAllegati", L("SELECT a.IDALLEGATO AS ID, a.IDALLEGATO, a.INDALLEG, a.ESER, a.CODSES, a.TMSLOCK, ") + Joined("a", "DESALLEG") +
                           L(" FROM CFALLEGPATSTAB a CROSS JOIN VWSELSEPARAT s WHERE a.ESER = :ESER ORDER BY a.INDALLEG"), &DSAllegati, {L("DESALLEG")},
                       "IDALLEGATO");
    CFVociPatStab = query("CFVociPatStab", L("SELECT v.IDVOCEPATSTAB AS ID, v.IDVOCEPATSTAB, v.INDVOCE, v.IDALLEGATO, v.APP, v.FLCALC, v.FLENTSPE, v.FORMULA, v.CODSES, v.TMSLOCK, ") +
                              Joined("v", "DESVOCE") + L(", ") + Joined("v", "DESRIF") +
                              L(" FROM CFVOCIPATSTAB v CROSS JOIN VWSELSEPARAT s WHERE v.IDALLEGATO = :IDALLEGATO ORDER BY v.INDVOCE"), &DSVociPatStab,
                          {L("DESVOCE"), L("DESRIF")}, "IDVOCEPATSTAB");

    CFVWPattoCapPeg = query("CFVWPattoCapPeg", L("SELECT * FROM vwFRMCFPatStabPEGAgg WHERE IDVOCEPATSTAB = :IDVOCEPATSTAB ORDER BY ESER, UEB, CAP, ART"), &DSVWPattoCapPeg,
                            {L("DESANAGRCAP"), L("DESCDR")}, "IDCAPITOLO");
    // written by the links form from the view the server prepares for the session
    CFCapitoliPeg = query("CFCapitoliPeg", QString(), &DSCapitoliPeg, {L("DESCDR"), L("DESRESP"), L("DESANAGRCAP")}, "IDCAPITOLO");
    // CODFNZ tries the chapter's CODFNZ, then its CODCAT, then the unit's CODCAT: with both
    // chapter columns null and a unit CODCAT of '03', CODCAT and CODFNZ both come out '03'. The
    // inner join drops chapters whose UEB and APP have no unit row.
    CFUeb = query("CFUeb",
                  // a level the chapter leaves empty is its unit's; the function stands in the unit's second level
                  L("SELECT DISTINCT c.UEB, c.APP, COALESCE(c.CODTIT, u.CODTIT) AS CODTIT, COALESCE(c.CODCAT, u.CODCAT) AS CODCAT, "
                    "COALESCE(c.CODRIS, u.CODRIS) AS CODRIS, COALESCE(c.CODFNZ, c.CODCAT, u.CODCAT) AS CODFNZ, COALESCE(c.CODSER, u.CODSER) AS CODSER, "
                    "COALESCE(c.CODINT, u.CODINT) AS CODINT, c.UEB AS ID "
                    "FROM CFCAPITOLIPEG c JOIN CFANAGRAFICAUEB u ON u.UEB = c.UEB AND u.APP = c.APP WHERE c.ESER = :ESER ORDER BY c.APP, c.UEB"),
                  &DSUeb, {}, "ID");
    VWCFCentriResp = query("VWCFCentriResp", L("SELECT * FROM VWFRMCFDESCENTRIRESP ORDER BY NUMCDR"), &DSVWCFCentriResp, {L("DESCDR")}, "ID");
    CFDesCentriResp = query("CFDesCentriResp", L("SELECT DISTINCT NUMCDR, DESCDR FROM CFDESCENTRIRESP ORDER BY NUMCDR"), &DSDesCentriResp,
                            {}, "NUMCDR");
    CfResponsabili = query("CfResponsabili", L("SELECT DISTINCT CODRESP, DESRESP FROM CFRESPONSABILI ORDER BY CODRESP"), &DSResponsabili, {},
                           "CODRESP");

    QEserEsistenti = query("QEserEsistenti", L("SELECT DISTINCT ESER FROM CFALLEGPATSTAB ORDER BY ESER DESC"), &DSQEserEsistenti, {}, "ESER");
    CfAnnoPrec = query("CfAnnoPrec", L("SELECT DISTINCT ESER FROM CFCAPITOLIPEG WHERE ESER IS NOT NULL ORDER BY ESER"), &DSAnnoPrec, {}, "ESER");
    // This query and the next two narrow step by step: the years, then the periods of a year, then
    // the print dates of a year and period. They must be reopened in that order as the choice
    // changes.
    QAnniCongelati = query("QAnniCongelati", L("SELECT DISTINCT ESER FROM CFSTAMPAPATSTAB WHERE FLDEF = 'S' ORDER BY ESER DESC"),
                           &DsQAnniCongelati, {}, "ESER");
    QPeriodiCongelati = query("QPeriodiCongelati",
                              L("SELECT DISTINCT PERIODO, ESER FROM CFSTAMPAPATSTAB WHERE FLDEF = 'S' AND ESER = :ESER ORDER BY PERIODO"),
                              &DsQPeriodiCongelati, {}, "PERIODO");
    QDateCongelate = query("QDateCongelate",
                           L("SELECT DISTINCT ESER, PERIODO, DTASTAMPA FROM CFSTAMPAPATSTAB WHERE FLDEF = 'S' AND ESER = :ESER "
                             "AND PERIODO = :PERIODO ORDER BY DTASTAMPA"),
                           &DsQDateCongelate, {}, "DTASTAMPA");
    // The IN test lists an annex once however many of its rows match. A null FLDEF satisfies
    // neither this test nor the = 'S' of the queries above.
    QAllGen = query("QAllGen",
                    L("SELECT a.* FROM CFALLEGPATSTAB a WHERE a.IDALLEGATO IN (SELECT p.IDALLEGATO FROM VWPRNCFSTAMPAPATSTAB p "
                      "WHERE p.ESER = :ESER AND p.PERIODO = :PERIODO AND p.FLDEF <> 'S') ORDER BY a.INDALLEG"),
                    &DsQAllGen, {L("DESALLEG")}, "IDALLEGATO");
    // the wizard's run: the session's own unconsolidated rows of an annex, year and period
    CFFlussiFin = query("CFFlussiFin",
                        L("SELECT * FROM VWPRNCFSTAMPAPATSTAB WHERE IDALLEGATO = :IDALLEGATO AND FLDEF <> 'S' AND ESER = :ESER "
                          "AND PERIODO = :PERIODO AND CODSES = :CODSES ORDER BY INDVOCE, IDSTAMPA"),
                        &DSFlussiFin, {L("DESALLEG"), L("DESVOCE"), L("DESRIF")}, "IDSTAMPA");
    // Built without SQL or key fields; the statement must be set before it is opened.
    CFTestata = query("CFTestata", QString(), &DSTestata, {}, "");
}

TDMPattoStabilita::~TDMPattoStabilita()
{
    // If A is built and then B, the pointer is B's; without this test, destroying A would clear it
    // while B is still in use.
    if (g_instance == this)
        g_instance = nullptr;
}

} // namespace corvan::final_accounts::pact
