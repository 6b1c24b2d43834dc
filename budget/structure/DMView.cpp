/*
 * Builds chains of master and detail queries, each level narrowed by the row above it and most
 * chains ending in a list of chapters. The session is taken from BudgetSession() during
 * construction, so the connection must be set before a TDMView is created. Within a chain the
 * queries are created from the top down, because each detail is given the data source of the level
 * above. The methods at the end group the queries by how they are handled: those that wait for a
 * text, those that have one, and those to be read again after a change.
 */
#include "budget/structure/DMView.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

TCVOraQuery* Query(QObject* owner, const char* name, const QString& sql, TDataSource** source, TDataSource* master = nullptr,
                   const QStringList& languages = {}, const QString& key = QStringLiteral("ID"))
{
    auto* q = new TCVOraQuery(BudgetSession(), sql, owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setKeyFields(key);
    q->setMultiLanguageFields(languages);
    // The top level of a chain passes no master and stays independent. The pointer is handed over
    // by value, so the master's data source must already have been created.
    if (master)
        q->setMasterSource(master);
    *source = new TDataSource(q, owner);
    return q;
}

// A detail tied to its master by fields of the same name: the trees read such a level for all
// their nodes in one statement.
TCVOraQuery* Linked(TCVOraQuery* q, const QString& fields, const QString& detailFields = QString())
{
    // The two lists pair up by position, fields of the master first and those of the detail
    // second. With APP;CODTIT and no detail list, the detail's APP is matched to the master's APP
    // and its CODTIT to the master's CODTIT.
    q->setMasterFields(fields);
    q->setDetailFields(detailFields.isEmpty() ? fields : detailFields);
    return q;
}

} // namespace

TDMView::TDMView(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMView"));
    const QStringList centre{L("DESCDR"), L("DESRESP")};
    // each chapter list names only the language columns its own selection reads
    const QStringList chapter{L("DESANAGRCAP"), L("DESCDR"), L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESINT"), L("MEMO")};
    // Both unit lists, revenue and expenditure, use this shorter set; a column added to their
    // texts that holds several languages has to be added here too.
    const QStringList byUnit{L("DESANAGRCAP"), L("DESCDR")};
    const QStringList byCostCentre{L("DESANAGRCAP"), L("DESRIS"), L("DESINT")};

    CfCDR = Query(this, "CfCDR", L("SELECT * FROM VWFRMCFDESCENTRIRESP ORDER BY DESCDR"), &DSCfCDR, nullptr, {L("DESCDR")});
    // The text has no WHERE for the centre: the link on NUMCDR does the narrowing. Writing the
    // condition into the text as a parameter would stop the level from being read for several
    // nodes at once.
    CfCDRResp = Linked(Query(this, "CfCDRResp", L("SELECT * FROM VWFRMCFCENTRIRESP ORDER BY CODRESP"), &DSCDRResp, DSCfCDR, centre),
                       L("NUMCDR"));
    CfCapitoliPegDes = Linked(Query(this, "CfCapitoliPegDes", QString(), &DSCapitoliPegDes, DSCDRResp, chapter), L("CODCDR"));

    CfResp = Query(this, "CfResp", L("SELECT * FROM VWFRMCFRESPONSABILI ORDER BY DESRESP"), &DSResp);
    CfRespCdr = Linked(Query(this, "CfRespCdr", L("SELECT * FROM VWFRMCFCENTRIRESP ORDER BY DESCDR"), &DSRespCdr, DSResp, centre),
                       L("CODRESP"));
    CfCapitoliPegResp = Linked(Query(this, "CfCapitoliPegResp", QString(), &DSCfCapitoliPegResp, DSRespCdr, chapter), L("CODCDR"));

    CfCDCDes = Query(this, "CfCDCDes", L("SELECT * FROM VWFRMCFCENTRIDICOSTORICAVO ORDER BY CODCDC"), &DSCDCDes, nullptr,
                     {L("DESCDC"), L("DESRESP")});
    // The detail field carries the alias p, so the text the form supplies must give that alias to
    // the table holding CODCDC. Rows are identified by IDCAPITOLO, which that text must return as
    // well.
    CfCapitoliCDC = Linked(Query(this, "CfCapitoliCDC", QString(), &DsCapitoliCDC, DSCDCDes, byCostCentre, L("IDCAPITOLO")), L("CODCDC"),
                           L("p.CODCDC"));

    CfTitoliEntrata = Query(this, "CfTitoliEntrata", L("SELECT * FROM VWFRMCFTITOLI WHERE APP = 'E' ORDER BY CODTIT"),
                            &DSTitoliEntrata, nullptr, {L("DESTIT")});
    CfCategorieEntrata = Linked(Query(this, "CfCategorieEntrata", L("SELECT * FROM VWFRMCFCATEGORIEFUNZIONI ORDER BY CODTIT, CODCAT"),
                                      &DSCategorieEntrata, DSTitoliEntrata, {L("DESCAT"), L("DESTIT")}),
                                L("APP;CODTIT"));
    // Identified by UEB in place of the default ID. The link grows by one code per level, from
    // APP;CODTIT to APP;CODTIT;CODCAT, because a category code is matched within its title.
    CfUEBEntrata = Linked(Query(this, "CfUEBEntrata", L("SELECT * FROM VWFRMUEBENTRATE ORDER BY CODRIS"), &DSUEBEntrata, DSCategorieEntrata,
                                {L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESINT"), L("DESUEB")}, L("UEB")),
                          L("APP;CODTIT;CODCAT"));
    // From the unit down to the chapters the classification codes are no longer needed: APP and
    // UEB together are enough to find the chapters of a unit.
    CfCapitoliUEBEntrata =
        Linked(Query(this, "CfCapitoliUEBEntrata", QString(), &DSCapitoliUEBEntrata, DSUEBEntrata, byUnit, L("IDCAPITOLO")), L("APP;UEB"));

    CfTitoliSpesa = Query(this, "CfTitoliSpesa", L("SELECT * FROM VWFRMCFTITOLI WHERE APP = 'S' ORDER BY CODTIT"), &DSTitoliSpesa,
                          nullptr, {L("DESTIT")});
    CfCategorieSpesa = Linked(Query(this, "CfCategorieSpesa", L("SELECT * FROM VWFRMFUNSPESE ORDER BY CODCAT"), &DSCategorieSpesa,
                                    DSTitoliSpesa, {L("DESCAT")}),
                              L("APP;CODTIT"));
    CfServiziSpesa = Linked(Query(this, "CfServiziSpesa", L("SELECT * FROM VWFRMSERSPESE ORDER BY CODSER"), &DSServiziSpesa,
                                  DSCategorieSpesa, {L("DESSER")}),
                            L("APP;CODTIT;CODCAT"));
    // Four fields are needed here, one more than for revenue, since expenditure has services
    // between the categories and the units.
    CfUEBSpesa = Linked(Query(this, "CfUEBSpesa", L("SELECT * FROM VWFRMCFANAGRAFICAUEB ORDER BY CODINT"), &DSUEBSpesa, DSServiziSpesa,
                              {L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESSER"), L("DESINT"), L("DESUEB")}),
                        L("APP;CODTIT;CODCAT;CODSER"));
    CfCapitoliUEBSpesa =
        Linked(Query(this, "CfCapitoliUEBSpesa", QString(), &DSCapitoliUEBSpesa, DSUEBSpesa, byUnit, L("IDCAPITOLO")), L("APP;UEB"));

    CfDest = Query(this, "CfDest", L("SELECT * FROM VWFRMCFDESTINAZ ORDER BY DESDEST"), &DSCfDest, nullptr,
                   {L("DESDEST"), L("DESTIPODEST")});
    CfDestEntrate = Linked(Query(this, "CfDestEntrate", L("SELECT * FROM VWFRMCFDESTUSOCAPE ORDER BY CAP, ART"), &DSDestEntrate, DSCfDest,
                                 {L("DESANAGRCAP")}),
                           L("IDDEST"));
    // The master is the revenue chapter and not the destination, so the list follows the current
    // row of CfDestEntrate through IDCAPITOLOE, while its own rows are identified by the
    // expenditure chapter, IDCAPITOLOS.
    CfDestSpese = Linked(Query(this, "CfDestSpese", L("SELECT * FROM VWFRMCFDESTUSOCAPS ORDER BY CAP, ART"), &DSDestSpese, DSDestEntrate,
                               {L("DESANAGRCAP")}, L("IDCAPITOLOS")),
                         L("IDCAPITOLOE"));

    // The classifications that some chapter carries, and the chapters of each; the form adds the year.
    CFClass = Query(this, "CFClass",
                    L("SELECT DISTINCT k.IDCLASS AS ID, k.IDCLASS, k.CODCLASS, k.DESCLASS FROM VWFRMCFCLASSCAP k "
                      "JOIN CFCAPITOLIPEG CFCapitoliPEG ON CFCapitoliPEG.IDCAPITOLO = k.IDCAPITOLO ORDER BY CODCLASS"),
                    &DSClass, nullptr, {L("DESCLASS")});
    // The joined view gets the alias CFCapitoliPEG, the same as the table in CFClass, so one
    // condition written with that prefix fits both statements. IDCAPITOLO identifies a row only
    // within one classification: a chapter carrying two of them comes back twice, once for each
    // IDCLASS.
    CFClassCap = Query(this, "CFClassCap",
                       L("SELECT DISTINCT k.IDCLASS, CFCapitoliPEG.IDCAPITOLO, CFCapitoliPEG.APP, CFCapitoliPEG.UEB, CFCapitoliPEG.UEB118, "
                         "CFCapitoliPEG.CAP, CFCapitoliPEG.ART, CFCapitoliPEG.DESANAGRCAP FROM VWFRMCFCLASSCAP k "
                         "JOIN VWFRMCFCAPITOLIPEG CFCapitoliPEG ON CFCapitoliPEG.IDCAPITOLO = k.IDCAPITOLO ORDER BY APP, CAP, ART"),
                       &DSClassCap, DSClass, {L("DESANAGRCAP")}, L("IDCAPITOLO"));
    Linked(CFClassCap, L("IDCLASS"), L("k.IDCLASS"));
}

TDMView::~TDMView() = default;

// These are exactly the sets the constructor leaves without a text, so each must be given one
// before it is opened. Together with FixedSets they make up the whole module, and a new query
// belongs in one of the two.
QList<TCVOraQuery*> TDMView::ChapterLists() const
{
    return {CfCapitoliPegDes, CfCapitoliPegResp, CfCapitoliUEBEntrata, CfCapitoliUEBSpesa, CfCapitoliCDC};
}

// Within each chain a master stands before its details; a new level has to be inserted after the
// one it hangs on.
QList<TCVOraQuery*> TDMView::FixedSets() const
{
    return {CfCDR,         CfCDRResp,      CfResp,     CfRespCdr, CfCDCDes,      CfTitoliEntrata, CfCategorieEntrata,
            CfUEBEntrata,  CfTitoliSpesa,  CfCategorieSpesa, CfServiziSpesa, CfUEBSpesa, CfDest, CfDestEntrate,
            CfDestSpese,   CFClass,        CFClassCap};
}

// The chapter lists plus the two destination levels. CfDestEntrate comes before CfDestSpese
// because it is the master of the latter.
QList<TCVOraQuery*> TDMView::RefreshedLists() const
{
    return {CfCapitoliPegDes, CfCapitoliPegResp, CfCapitoliCDC, CfCapitoliUEBEntrata, CfCapitoliUEBSpesa, CfDestEntrate, CfDestSpese};
}

} // namespace corvan::budget
