/*
 * Keeps one shared instance of each of two query modules alive while some form holds it, and fills
 * them with the queries the forms bind to. SetBudgetConnection has to run first, because a
 * module's constructor hands its queries the session that is current at that moment. Acquire
 * builds the module on the first call and counts a holder on each call; Release counts down and
 * frees it at zero. Details are tied to masters through data sources, so a master is built before
 * its details. Nothing is opened here; that is left to the forms.
 */
#include "budget/structure/DMTabBase.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::budget {

namespace {

// A QPointer, so it turns null by itself when the session object is destroyed. g_proc beside it is
// a plain pointer and is good only as long as the object given to SetBudgetConnection lives.
QPointer<TCVOraSession> g_session;
TCVStoredProc* g_proc = nullptr;

// One shared instance of a module and the number of its holders.
template <typename Module>
struct Holder {
    Module* instance = nullptr;
    int refs = 0;
    // The caller passes in how to create the module because the module constructors are private: a
    // lambda written inside a static member may call them, this template may not.
    template <typename Make>
    Module* acquire(Make make)
    {
        if (!instance)
            instance = make();
        // Counted once the instance exists, so a make that throws leaves the count as it was. Two
        // calls of acquire give refs 2 and the same pointer.
        ++refs;
        return instance;
    }
    void release()
    {
        // The test for a positive count makes a surplus release do nothing instead of driving the
        // count below zero. Traced: refs 2 goes to 1 and keeps the instance, 1 goes to 0 and
        // deletes it, and a further call at 0 stops at the first test.
        if (refs > 0 && --refs == 0) {
            delete instance;
            // Reset so that Instance() answers null and the next acquire builds a fresh module.
            // Pointers to the old module or its queries that a form has kept are invalid from here
            // on.
            instance = nullptr;
        }
    }
};
Holder<TDMTabBase> g_tabBase;
Holder<TDMStampe> g_stampe;

// A query of the module: its text, row identity and language columns, and a data source over it.
TCVOraQuery* Query(QObject* owner, const char* name, const QString& sql, TDataSource** source,
                   const QStringList& languages = {}, const QString& key = QStringLiteral("ID"))
{
    // The query receives the session as it is now. A later SetBudgetConnection does not come back
    // to queries already created, so a module still held has to be released by its last holder and
    // acquired again to be built on the new session.
    auto* q = new TCVOraQuery(g_session, sql, owner);
    q->setObjectName(QString::fromLatin1(name));
    // The default key is a column named ID, which is why several statements below alias their own
    // key AS ID. A text without that column needs another key passed in.
    q->setKeyFields(key);
    q->setMultiLanguageFields(languages);
    // A null source gives a query without a data source, for use from code and not by bound
    // controls; Lkp in TDMStampe is built that way.
    if (source)
        *source = new TDataSource(q, owner);
    return q;
}

QString L(const char* s) { return QString::fromLatin1(s); }

} // namespace

void SetBudgetConnection(TCVOraSession* session, TCVStoredProc* proc)
{
    g_session = session;
    g_proc = proc;
}
TCVOraSession* BudgetSession() { return g_session; }
TCVStoredProc* BudgetProc() { return g_proc; }

// Adds no holder and returns null while there is none, so the pointer is good only as long as some
// holder keeps its reference. A form that stores it for longer should use Acquire.
TDMTabBase* TDMTabBase::Instance() { return g_tabBase.instance; }
TDMTabBase* TDMTabBase::Acquire() { return g_tabBase.acquire([] { return new TDMTabBase(); }); }
void TDMTabBase::Release() { g_tabBase.release(); }
int TDMTabBase::References() { return g_tabBase.refs; }

TDMTabBase::TDMTabBase(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMTabBase"));
    CfTitoli = Query(this, "CfTitoli", L("SELECT * FROM VWFRMCFTITOLI ORDER BY CODTIT"), &DSTitoli, {L("DESTIT")});
    CfCategorie = Query(this, "CfCategorie", L("SELECT * FROM VWFRMCFCATEGORIEFUNZIONI ORDER BY CODCAT"), &DsCategorie,
                        {L("DESCAT"), L("DESTIT")});
    CfRisorse = Query(this, "CfRisorse", L("SELECT * FROM VWFRMCFRISORSE ORDER BY CODRIS"), &DsRisorse,
                      {L("DESTIT"), L("DESCAT"), L("DESRISORSA")});
    CfServizi = Query(this, "CfServizi", L("SELECT * FROM VWFRMCFSERVIZI ORDER BY APP, CODTIT, CODCAT, CODSER"), &DsServizi,
                      {L("DESSER"), L("DESTIT"), L("DESCAT")});
    CfInterventi = Query(this, "CfInterventi", L("SELECT * FROM VWFRMCFINTERVENTI ORDER BY APP, CODTIT, CODINT, DESINT"),
                         &DSInterventi, {L("DESINT"), L("DESTIT")});
    CfVociEcEntrate = Query(this, "CfVociEcEntrate", L("SELECT * FROM VWFRMCFVOCIECENTRATE ORDER BY CODVOCE, FLATTIVO"),
                            &DSCfVociEcEntrate, {L("DESVOCE"), L("DESCAT"), L("DESTIT")});
    CfVociEcSpese = Query(this, "CfVociEcSpese", L("SELECT * FROM VWFRMCFVOCIECSPESE ORDER BY CODVOCE, FLATTIVO"),
                          &DSCfVociEcSpese, {L("DESVOCE"), L("DESINT"), L("DESTIT")});
    CfCodGestE = Query(this, "CfCodGestE", L("SELECT * FROM VWFRMCFCODGESTE ORDER BY CODGEST"), &DSCodGestE, {L("DESGEST")});
    CfCodGestS = Query(this, "CfCodGestS", L("SELECT * FROM VWFRMCFCODGESTS ORDER BY CODGEST"), &DSCodGestS, {L("DESGEST")});
    CFDesVociEc = Query(this, "CFDesVociEc", QString(), &DSDesVociEc);

    Missioni = Query(this, "Missioni", L("SELECT * FROM VWFRMMISSIONI ORDER BY CODICE"), &DSMissioni, {L("DES")});
    // The parameter :ID stands for the ID of the current master row. With a Missioni row of ID 7
    // the list holds the rows whose IDPADRE is 7. DSMissioni is filled in by the statement above,
    // so swapping the two would pass on a pointer not yet set.
    Programmi = Query(this, "Programmi", L("SELECT * FROM VWFRMPROGRAMMI118 WHERE IDPADRE = :ID ORDER BY CODICE"), &DSProgrammi, {L("DES")});
    Programmi->setMasterSource(DSMissioni);
    Titoli = Query(this, "Titoli", L("SELECT * FROM VWFRMTITOLI118ES ORDER BY CODICE"), &DSTit118, {L("DES")});
    Macroaggreg = Query(this, "Macroaggreg", L("SELECT * FROM VWFRMMACROAGGREG WHERE IDPADRE = :ID ORDER BY CODICE"),
                        &DSMacroaggreg, {L("DES")});
    Macroaggreg->setMasterSource(DSTit118);
    // Titoli is the master of both Macroaggreg and Tipologie, and Tipologie is the master of
    // Categorie, so a move in Titoli reaches three dependent lists.
    Tipologie = Query(this, "Tipologie", L("SELECT * FROM VWFRMTIPOLOGIE WHERE IDPADRE = :ID ORDER BY CODICE"), &DSTipologie, {L("DES")});
    Tipologie->setMasterSource(DSTit118);
    Categorie = Query(this, "Categorie", L("SELECT * FROM VWFRMCATEGORIE118 WHERE IDPADRE = :ID ORDER BY CODICE"),
                      &DSCategorie118, {L("DES")});
    Categorie->setMasterSource(DSTipologie);
    // Takes two values from the Programmi row, CODMISS and CODICE, so both columns must stay in
    // the view behind Programmi.
    Cofog = Query(this, "Cofog", L("SELECT * FROM VWFRMCFCOFOGMISPRO WHERE CODMIS = :CODMISS AND CODPRO = :CODICE ORDER BY CODMISPRO"),
                  &DSCofog, {L("DESCOFOG_F"), L("DESCOFOG_P")});
    Cofog->setMasterSource(DSProgrammi);
    UEB118 = Query(this, "UEB118", L("SELECT * FROM VWFRMCFANAGRAFICAUEB118"), &DSUEB118,
                   {L("DES1"), L("DES2"), L("DES3"), L("DES4")});

    CfCentriResp = Query(this, "CfCentriResp", L("SELECT * FROM VWFRMCFDESCENTRIRESP ORDER BY NUMCDR"), &DSCentriResp, {L("DESCDR")});
    CfResponsabili = Query(this, "CfResponsabili", L("SELECT * FROM VWFRMCFRESPONSABILI ORDER BY CODRESP, DESRESP"), &DSResponsabili);
    // The same view is read from both sides: here the centres of the current manager, in
    // CfCDRToResp the managers of the current centre, those with the higher FLDIRIGENTE first.
    // CfCDR reads it once more without a master.
    CfRespToCDR = Query(this, "CfRespToCDR", L("SELECT * FROM VWFRMCFCENTRIRESP WHERE CODRESP = :CODRESP ORDER BY CODRESP, CODCDR"),
                        &DSRespToCDR, {L("DESCDR")});
    CfRespToCDR->setMasterSource(DSResponsabili);
    CfCDRToResp = Query(this, "CfCDRToResp",
                        L("SELECT * FROM VWFRMCFCENTRIRESP WHERE NUMCDR = :NUMCDR ORDER BY FLDIRIGENTE DESC, CODRESP, CODCDR"),
                        &DSCDRToResp, {L("DESCDR")});
    CfCDRToResp->setMasterSource(DSCentriResp);
    CfCDR = Query(this, "CfCDR", L("SELECT * FROM VWFRMCFCENTRIRESP"), &DSCDR, {L("DESCDR")});
    CfCentroCostoRicavo = Query(this, "CfCentroCostoRicavo", L("SELECT * FROM VWFRMCFCENTRIDICOSTORICAVO ORDER BY CODCDC, CODRESP, DESCDC"),
                                &DsCentroCostoRicavo, {L("DESCDC")});
    // The row identity joins CODCDC and CODTIPOCDC, because one cost centre can have a row for
    // each type and neither code alone would tell the rows apart. The inner joins leave out a row
    // whose group or type has no entry in its table. The cross join adds the separator to each row
    // and relies on VWSELSEPARAT giving exactly one; two would double the list.
    CFCDCTIPICDCc = Query(this, "CFCDCTIPICDCc",
                          L("SELECT c.CODCDC || '§' || c.CODTIPOCDC AS ID, c.CODCDC, c.CODTIPOCDC, c.CODGRUPPOCDC, "
                            "COALESCE(g.DESGRUPPOCDC, '') || s.SEPARAT || COALESCE(g.DESGRUPPOCDC__1, '') || s.SEPARAT || "
                            "COALESCE(g.DESGRUPPOCDC__2, '') || s.SEPARAT || COALESCE(g.DESGRUPPOCDC__3, '') AS DESGRUPPOCDC, "
                            "COALESCE(t.DESTIPOCDC, '') || s.SEPARAT || COALESCE(t.DESTIPOCDC__1, '') || s.SEPARAT || "
                            "COALESCE(t.DESTIPOCDC__2, '') || s.SEPARAT || COALESCE(t.DESTIPOCDC__3, '') AS DESTIPOCDC "
                            "FROM CFCDCTIPICDC c JOIN CFGRUPPICDC g ON g.CODTIPOCDC = c.CODTIPOCDC AND g.CODGRUPPOCDC = c.CODGRUPPOCDC "
                            "JOIN CFTIPICDC t ON t.CODTIPOCDC = c.CODTIPOCDC CROSS JOIN VWSELSEPARAT s "
                            "WHERE c.CODCDC = :CODCDC ORDER BY c.CODCDC"),
                          &DSCDCTIPICDCc, {L("DESGRUPPOCDC"), L("DESTIPOCDC")});
    CFCDCTIPICDCc->setMasterSource(DsCentroCostoRicavo);
    CfTipiConto = Query(this, "CfTipiConto", L("SELECT * FROM VWFRMCFTIPICONTO ORDER BY TIPO, NATURA"), &DSTipiConto, {L("DESNAT")});
    CFMastriContabEc = Query(this, "CFMastriContabEc", L("SELECT * FROM VWFRMCFMASTRICONTABECONOMICA ORDER BY MASTRO"),
                             &DSMastriContabEc, {L("DESMASTRO")});
    // Shows the accounts without a parent; CFConti below lists the children of the current one. A
    // child names its parent by two values, account and master account, so both are compared there
    // and both must be null here.
    CfContiContabEc = Query(this, "CfContiContabEc",
                            L("SELECT * FROM VWPRNCFCONTICONTABECONOMICA WHERE CAPOCONTO IS NULL AND CAPOMASTRO IS NULL "
                              "ORDER BY MASTRO, CONTO"),
                            &DSContiContabEc, {L("DESCONTO")});
    CfContiContabEc->setQueryRecordCount(true);
    CFConti = Query(this, "CFConti",
                    L("SELECT * FROM VWPRNCFCONTICONTABECONOMICA WHERE CAPOCONTO = :CONTO AND CAPOMASTRO = :MASTRO ORDER BY MASTRO, CONTO"),
                    &DSConti, {L("DESCONTO")});
    CFConti->setMasterSource(DSContiContabEc);
    CfDestinazioni = Query(this, "CfDestinazioni", L("SELECT * FROM VWFRMCFDESTINAZ ORDER BY DESDEST"), &DSDestinazioni,
                           {L("DESDEST"), L("DESTIPODEST")});
    // The four language texts travel in one column, joined by the separator. COALESCE stands in
    // for a missing text so that each language keeps its place: with only the first and third
    // filled, the result still has three separators and the third text still follows the second of
    // them.
    CfTipiDest = Query(this, "CfTipiDest", L("SELECT t.IDTIPODEST AS ID, t.IDTIPODEST, ") + QStringLiteral(
                           "COALESCE(t.DESTIPODEST, '') || s.SEPARAT || COALESCE(t.DESTIPODEST__1, '') || s.SEPARAT || "
                           "COALESCE(t.DESTIPODEST__2, '') || s.SEPARAT || COALESCE(t.DESTIPODEST__3, '') AS DESTIPODEST "
                           "FROM CFTIPIDEST t CROSS JOIN VWSELSEPARAT s ORDER BY t.IDTIPODEST"),
                       &DSTipiDest, {L("DESTIPODEST")});
    // Gives the description twice: as separate columns DESCLASS__0 to DESCLASS__3, and joined
    // under the plain name DESCLASS, which is the one declared as a language column.
    CfClass = Query(this, "CfClass",
                    L("SELECT c.IDCLASS AS ID, c.IDCLASS, c.CODCLASS, c.DESCLASS AS DESCLASS__0, c.DESCLASS__1, c.DESCLASS__2, "
                      "c.DESCLASS__3, COALESCE(c.DESCLASS, '') || s.SEPARAT || COALESCE(c.DESCLASS__1, '') || s.SEPARAT || "
                      "COALESCE(c.DESCLASS__2, '') || s.SEPARAT || COALESCE(c.DESCLASS__3, '') AS DESCLASS, c.CODSES, c.TMSLOCK "
                      "FROM CFCLASS c CROSS JOIN VWSELSEPARAT s"),
                    &DSCfClass, {L("DESCLASS")});
    CfAllegPag = Query(this, "CfAllegPag",
                       L("SELECT a.IDALLEGPAG AS ID, a.IDALLEGPAG, a.CODALLEG, COALESCE(a.DESALLEG, '') || s.SEPARAT || "
                         "COALESCE(a.DESALLEG__1, '') || s.SEPARAT || COALESCE(a.DESALLEG__2, '') || s.SEPARAT || "
                         "COALESCE(a.DESALLEG__3, '') AS DESALLEG, a.CODSES, a.TMSLOCK FROM CFALLEGPAG a CROSS JOIN VWSELSEPARAT s "
                         "ORDER BY a.CODALLEG"),
                       &DsAllegPag, {L("DESALLEG")});
    CFQuery = Query(this, "CFQuery", L("SELECT CODQUERY AS ID, q.* FROM CFQUERY q ORDER BY DESREPORTFILENAME, DESQUERY"), &DSCFQuery,
                    {}, L("CODQUERY"));
    CFQuery->setQueryRecordCount(true);
}

TDMTabBase::~TDMTabBase() = default;

TDMStampe* TDMStampe::Instance() { return g_stampe.instance; }
TDMStampe* TDMStampe::Acquire() { return g_stampe.acquire([] { return new TDMStampe(); }); }
void TDMStampe::Release() { g_stampe.release(); }

// Several queries here read the same views as those of TDMTabBase but are objects of their own, so
// a filter, order or row position set for a print does not disturb a form that is open on the base
// tables. The language columns declared can be fewer than there: CfCategorie names DESCAT alone.
TDMStampe::TDMStampe(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMStampe"));
    TblStampaCatFunz = Query(this, "TblStampaCatFunz", L("SELECT * FROM VWPRNCFCATEGORIEFUNZIONI"), &DSStampaCatFunz);
    TblStampaRisorse = Query(this, "TblStampaRisorse", L("SELECT * FROM VWPRNCFRISORSE"), &DSStampaRisorse);
    TblStampaServizi = Query(this, "TblStampaServizi", L("SELECT * FROM VWPRNCFSERVIZI"), &DSStampaServizi);
    TblStampaInterventi = Query(this, "TblStampaInterventi", L("SELECT * FROM VWPRNCFINTERVENTI"), &DSStampaInterventi);
    CfCodGest = Query(this, "CfCodGest", L("SELECT * FROM VWFRMCFCODGESTE"), &DSCodGest, {L("DESGEST")});
    CfTitoli = Query(this, "CfTitoli", L("SELECT * FROM VWFRMCFTITOLI ORDER BY CODTIT"), &DSTitoli, {L("DESTIT")});
    CfCategorie = Query(this, "CfCategorie", L("SELECT * FROM VWFRMCFCATEGORIEFUNZIONI ORDER BY CODCAT"), &DsCategorie, {L("DESCAT")});
    CfRisorse = Query(this, "CfRisorse", L("SELECT * FROM VWFRMCFRISORSE ORDER BY CODRIS"), &DsRisorse);
    CfServizi = Query(this, "CfServizi", L("SELECT * FROM VWFRMCFSERVIZI ORDER BY APP, CODTIT, CODCAT, CODSER"), &DsServizi, {L("DESSER")});
    CfInterventi = Query(this, "CfInterventi", L("SELECT * FROM VWFRMCFINTERVENTI ORDER BY APP, CODTIT, CODINT, DESINT"),
                         &DSInterventi, {L("DESINT")});
    TblStampaCentriResp = Query(this, "TblStampaCentriResp", L("SELECT * FROM VWFRMCFCENTRIRESP ORDER BY ID"), &DSStampaCentrResp,
                                {L("DESCDR")});
    TblStampaCentriCostoRicavo = Query(this, "TblStampaCentriCostoRicavo", L("SELECT * FROM VWPRNCFCENTRIDICOSTORICAVO ORDER BY ID"),
                                       &DSStampaCentriCostoRicavo, {L("DESCDC")});
    TempQuery = Query(this, "TempQuery", QString(), &DSTempQuery);
    TempQuery->setQueryRecordCount(true);
    ViewStampa = Query(this, "ViewStampa", QString(), &DSViewStampa);
    Lkp = Query(this, "Lkp", QString(), nullptr);
}

TDMStampe::~TDMStampe() = default;

} // namespace corvan::budget
