/*
 * Creates the queries through which a form goes from budget chapters to movements and on to their
 * details, liquidations and orders, and tells which query or data source serves a given side and
 * kind. Nearly all the work is in the constructor, where one helper adds each query with its key,
 * language columns and master. The current row of a master supplies the parameters of the queries
 * below it. A master must be created before its details, because its data source is handed to them
 * as a pointer. The same order, taken backwards, serves to close everything.
 */
#include "expenditure/DMCastelletto.h"

#include "database/budget/structure/Figures.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expenditure/data/MovementQueries.h"

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The figures of the chapter views and of their sums, typed as amounts (SQLite gives untyped values).
void TypeOverviewColumns(TCVOraDataSet* d)
{
    // The same names are set on each query made here, look-ups and totals included, whether or not
    // it has such a column. A new amount or date column in a view gets its type only if its name
    // is in these lists or in those of TypeMovementColumns.
    TypeMovementColumns(d);
    for (const char* amount : {"STANZIATO", "VARAUM", "VARDIM", "ASSESTATO", "ASSESTANNPREC", "ASSESTANNPLUR", "IMPCASSA", "ASSESTCASSA",
                               "TOTIMP", "DISPIMP", "TOTACC", "DISPACC", "TOTFAT", "TOTLIQ", "RESIMP", "RESACC", "IMPRES", "RESIDUO",
                               "IMPFIN", "IMPFATT", "IMPRIT"})
        d->setColumnType(L(amount), FieldType::Amount);
    for (const char* date : {"DTAREG", "DTAFAT", "DTADISTINTA"})
        d->setColumnType(L(date), FieldType::Date);
}

} // namespace

TDMCastelletto::TDMCastelletto(TCVOraSession* session, QObject* parent) : QObject(parent), m_session(session)
{
    setObjectName(L("DMCastelletto"));
    // Makes a query as a child of this object, has its data source written through the source
    // pointer and sets the column types. Totals pass null for the source and its name, and an
    // empty key. Mind the order of arguments: key comes before languages and master here, but
    // after them in AddMovementQuery.
    auto query = [&](const char* name, const QString& sql, TDataSource** source, const char* sourceName, const QString& key,
                     const QStringList& languages = {}, TDataSource* master = nullptr) {
        TCVOraQuery* q = AddMovementQuery(this, session, L(name), sql, source, languages, master, key, sourceName ? L(sourceName) : QString());
        TypeOverviewColumns(q);
        return q;
    };

    // --- look-ups of the filters
    CFEser = query("CFEser", L("SELECT * FROM VWFRMESERPEG ORDER BY ESER DESC"), &DSEser, "DSEser", L("ESER"));
    // The ID joins three columns: S, 1010 and 2 make "S/1010/2". DISTINCT compares the description
    // as well, so a chapter found with two descriptions gives two rows with one ID.
    CfAnagraficaCapitoli = query("CfAnagraficaCapitoli",
                                 L("SELECT DISTINCT APP || '/' || CAST(CAP AS VARCHAR(10)) || '/' || CAST(ART AS VARCHAR(10)) AS ID, APP, CAP, ART, "
                                   "DESANAGRCAP FROM VWFRMCFANAGRCAP ORDER BY APP, CAP, ART"),
                                 &DSAnagraficaCapitoli, "DSAnagraficaCapitoli", L("ID"), {L("DESANAGRCAP")});
    CfTitoliE = query("CfTitoliE", L("SELECT * FROM VWFRMCFTITOLI WHERE APP = 'E' ORDER BY CODTIT"), &DSTitoliE, "DSTitoliE", L("ID"), {L("DESTIT")});
    CfTitoliS = query("CfTitoliS", L("SELECT * FROM VWFRMCFTITOLI WHERE APP = 'S' ORDER BY CODTIT"), &DSTitoliS, "DSTitoliS", L("ID"), {L("DESTIT")});
    CfCategorie = query("CfCategorie", L("SELECT * FROM VWFRMCFCATEGORIEFUNZIONI WHERE APP = 'E' ORDER BY CODCAT"), &DSCategorie, "DSCategorie",
                        L("ID"), {L("DESCAT")});
    CfFunzioni = query("CfFunzioni", L("SELECT * FROM VWFRMCFCATEGORIEFUNZIONI WHERE APP = 'S' ORDER BY CODCAT"), &DSFunzioni, "DSFunzioni",
                       L("ID"), {L("DESCAT")});
    CfRisorse = query("CfRisorse", L("SELECT * FROM VWFRMCFRISORSE ORDER BY CODRIS"), &DSRisorse, "DSRisorse", L("ID"), {L("DESRISORSA")});
    CfServizi = query("CfServizi", L("SELECT * FROM VWFRMCFSERVIZI ORDER BY CODTIT, CODCAT, CODSER"), &DSServizi, "DSServizi", L("ID"), {L("DESSER")});
    CfInterventi = query("CfInterventi", L("SELECT * FROM VWFRMCFINTERVENTI ORDER BY CODTIT, CODINT, DESINT"), &DSInterventi, "DSInterventi",
                         L("ID"), {L("DESINT")});
    CfVociEcE = query("CfVociEcE", L("SELECT * FROM VWFRMCFVOCIECENTRATE WHERE FLATTIVO = 'S'"), &DSVociEcE, "DSVociEcE", L("ID"), {L("DESVOCE")});
    CfVociEcS = query("CfVociEcS", L("SELECT * FROM VWFRMCFVOCIECSPESE WHERE FLATTIVO = 'S'"), &DSVociEcS, "DSVociEcS", L("ID"), {L("DESVOCE")});
    // The LEFT JOIN keeps a CODRESP without a row in CFRESPONSABILI, with a null DESRESP; an inner
    // join would drop it from the list.
    CfResponsabili = query("CfResponsabili", L("SELECT * FROM (SELECT DISTINCT v.CODRESP, r.DESRESP FROM VWFRMCFCDRCONCAP v "
                                                           "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = v.CODRESP) x ORDER BY CODRESP"), &DSResponsabili,
                           "DSResponsabili", L("CODRESP"));
    CfCentriResp = query("CfCentriResp", L("SELECT DISTINCT NUMCDR AS ID, NUMCDR, DESCDR, CODRESP FROM VWFRMCFCDRCONCAP ORDER BY DESCDR"),
                         &DSCentriResp, "DSCentriResp", L("ID"), {L("DESCDR")});
    Titoli = query("Titoli", L("SELECT * FROM VWFRMTITOLI118ES ORDER BY CODICE"), &DSTitoli, "DSTitoli", L("ID"), {L("DES")});
    Tipologie = query("Tipologie", L("SELECT * FROM VWFRMTIPOLOGIE ORDER BY CODICE"), &DSTipologie, "DSTipologie", L("ID"), {L("DES")});
    Categorie = query("Categorie", L("SELECT * FROM VWFRMCATEGORIE118 ORDER BY CODICE"), &DSCategorie118, "DSCategorie118", L("ID"), {L("DES")});
    Missioni = query("Missioni", L("SELECT * FROM VWFRMMISSIONI ORDER BY CODICE"), &DSMissioni, "DSMissioni", L("ID"), {L("DES")});
    Programmi = query("Programmi", L("SELECT * FROM VWFRMPROGRAMMI118 ORDER BY CODICE"), &DSProgrammi, "DSProgrammi", L("ID"), {L("DES")});
    Macroaggreg = query("Macroaggreg", L("SELECT * FROM VWFRMMACROAGGREG ORDER BY CODICE"), &DSMacroaggreg, "DSMacroaggreg", L("ID"), {L("DES")});
    CfTipiAtto = query("CfTipiAtto", L("SELECT * FROM VWFRMCFTIPIATTO"), &DSTipiAtto, "DSTipiAtto", L("IDTIPOATTO"), {L("DESTIPOATTO")});

    // --- chapters and their sums, movements and theirs (SQL set by the form)
    // the descriptions of the chapter views are kept in every language
    const QStringList spending {L("DESANAGRCAP"), L("DESTIT"), L("DESFNZ"), L("DESSER"), L("DESINT"), L("DESVOCE"), L("DESMIS"),
                                L("DESPROG118"), L("DESTIT118"), L("DESMACRO"), L("DESCDR")};
    const QStringList income {L("DESANAGRCAP"), L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESVOCE"), L("DESTIT118"), L("DESTIPOL"),
                              L("DESCAT118"), L("DESCDR")};
    // These four start without SQL and cannot be opened until a text is set. That text must return
    // IDCAPITOLO, which is their key and the value the queries below them filter on.
    CfCapSComp = query("CfCapSComp", QString(), &DSCapSComp, "DSCapSComp", L("IDCAPITOLO"), spending);
    CfCapSRes = query("CfCapSRes", QString(), &DSCapSRes, "DSCapSRes", L("IDCAPITOLO"), spending);
    CfCapEComp = query("CfCapEComp", QString(), &DsCapEComp, "DsCapEComp", L("IDCAPITOLO"), income);
    CfCapERes = query("CfCapERes", QString(), &DsCapERes, "DsCapERes", L("IDCAPITOLO"), income);
    // Has no master, like CFTotAccImp further down, so moving through the chapters does not by
    // itself run it again.
    CfTotCap = query("CfTotCap", QString(), nullptr, nullptr, QString());
    CFCDCCapS = query("CFCDCCapS", L("SELECT * FROM VWFRMCFCDCCAP ORDER BY CODCDC"), &DSCDCCapS, "DSCDCCapS", L("ID"), {L("DESCDC")}, DSCapSComp);
    CFCDCCapE = query("CFCDCCapE", L("SELECT * FROM VWFRMCFCDCCAP ORDER BY CODCDC"), &DSCDCCapE, "DSCDCCapE", L("ID"), {L("DESCDC")}, DsCapEComp);
    for (TCVOraQuery* q : {CFCDCCapS, CFCDCCapE}) {
        // The condition is set apart from the text, which already ends in ORDER BY. Its parameter
        // comes from the chapter current in the master, so the list holds the rows of that chapter
        // alone.
        q->setFilterSql(L("IDCAPITOLO = :IDCAPITOLO"));
        for (const char* amount : {"IMPSTA", "IMPVARAUM", "IMPVARDIM"})
            q->setColumnType(L(amount), FieldType::Amount);
    }
    CfImpComp = query("CfImpComp", QString(), &DsImpComp, "DsImpComp", L("IDIMP"), {L("OGGETTO"), L("DESESTESA")}, DSCapSComp);
    CfImpRes = query("CfImpRes", QString(), &DsImpRes, "DsImpRes", L("IDIMP"), {L("OGGETTO"), L("DESESTESA")}, DSCapSRes);
    CfAccComp = query("CfAccComp", QString(), &DsAccComp, "DsAccComp", L("IDACC"), {L("OGGETTO"), L("DESESTESA")}, DsCapEComp);
    CfAccRes = query("CfAccRes", QString(), &DsAccRes, "DsAccRes", L("IDACC"), {L("OGGETTO"), L("DESESTESA")}, DsCapERes);
    CFTotAccImp = query("CFTotAccImp", QString(), nullptr, nullptr, QString());

    // --- drill-down: the first level follows the movements grid the form shows
    const QStringList act {L("DESESTESA"), L("OGGETTO")};
    // The master named here is the competence one. CfImpRes has IDIMP as its key too, so its rows
    // can supply the same parameter.
    CFDettImp = query("CFDettImp", L("SELECT * FROM VWFRMCFDETTIMP WHERE IDIMP = :IDIMP ORDER BY NUMDETTIMP"), &DSDettImp, "DSDettImp", L("ID"), act,
                      DsImpComp);
    // The condition is that of CFDettImp, so the sums cover the rows listed there. With no rows
    // SUM still returns one row, holding nulls and not zeros.
    CfTotDettImp = query("CfTotDettImp", L("SELECT SUM(IMPEGNATO) AS IMPEGNATO, SUM(DISPLIQ) AS DISPLIQ, SUM(DISPMAND) AS DISPMAND "
                                           "FROM VWFRMCFDETTIMP WHERE IDIMP = :IDIMP"),
                         nullptr, nullptr, QString(), {}, DsImpComp);
    CfLiquidazioni = query("CfLiquidazioni", L("SELECT * FROM VWFRMCFLIQ ORDER BY ESER, NUMLIQ"), &DSLiquidazioni, "DSLiquidazioni", L("IDLIQ"), act,
                           DsImpComp);
    CfLiquidazioni->setFilterSql(L("IDIMP = :IDIMP"));
    // a cancelled liquidation counts nothing
    CfTotLiq = query("CfTotLiq", L("SELECT SUM(IMPINI) AS IMPINI, SUM(IMPRES) AS IMPRES FROM VWFRMCFLIQ WHERE DTAANN IS NULL"), nullptr, nullptr,
                     QString(), {}, DsImpComp);
    CFDettLiq = query("CFDettLiq", L("SELECT * FROM VWFRMCFDETTLIQ WHERE IDLIQ = :IDLIQ ORDER BY NUMDETTLIQ"), &DSDettLiq, "DSDettLiq", L("ID"), act,
                      DSLiquidazioni);
    CfTotDettLiq = query("CfTotDettLiq", L("SELECT SUM(IMPINI) AS IMPINI, SUM(DISPMAND) AS DISPMAND FROM VWFRMCFDETTLIQ WHERE IDLIQ = :IDLIQ"),
                         nullptr, nullptr, QString(), {}, DSLiquidazioni);
    // Orders follow the liquidation and not the movement: going to another IDLIQ changes the
    // orders and, through DSMandati, their details.
    CfMandati = query("CfMandati", L("SELECT * FROM VWFRMCFMAND ORDER BY ESER, NUMMAND"), &DSMandati, "DSMandati", L("IDMAND"), act, DSLiquidazioni);
    CfMandati->setFilterSql(L("IDLIQ = :IDLIQ"));
    // what the orders not cancelled amount to, net of their reductions
    CFTotMand = query("CFTotMand", db::figures::OrdersListTotal(db::figures::Side::Expenditure, L("VWFRMCFMAND")), nullptr, nullptr, QString(), {},
                      DSLiquidazioni);
    // an order detail's own amount is IMPDETTMAND (the view's IMPINI is its liquidation detail's)
    CfDettMan = query("CfDettMan", L("SELECT * FROM VWFRMCFDETTMAND WHERE IDMAND = :IDMAND ORDER BY NUMDETTMAND"), &DSDettMan, "DSDettMan", L("ID"),
                      act, DSMandati);
    // the details' amounts net of their reductions
    CfTotDettMan = query("CfTotDettMan", L("SELECT SUM(IMPATTUALE) AS IMPDETTMAND, SUM(TOTMAND) AS TOTMAND, SUM(DISPMAND) AS DISPMAND "
                                           "FROM VWFRMCFDETTMAND WHERE IDMAND = :IDMAND"),
                         nullptr, nullptr, QString(), {}, DSMandati);
    CFDettAcc = query("CFDettAcc", L("SELECT * FROM VWFRMCFDETTACC WHERE IDACC = :IDACC ORDER BY NUMDETTACC"), &DSDettAcc, "DSDettAcc", L("ID"), act,
                      DsAccComp);
    CfTotDettAcc = query("CfTotDettAcc", L("SELECT SUM(ACCERTATO) AS ACCERTATO, SUM(DISPREV) AS DISPREV FROM VWFRMCFDETTACC WHERE IDACC = :IDACC"),
                         nullptr, nullptr, QString(), {}, DsAccComp);
    // On the revenue side the orders hang straight from the movement by IDACC. There is no
    // liquidation level between them, so this chain is one step shorter than that of expenditure.
    CfReversali = query("CfReversali", L("SELECT * FROM VWFRMCFREV ORDER BY ESER, NUMREV"), &DSReversali, "DSReversali", L("IDREV"), act, DsAccComp);
    CfReversali->setFilterSql(L("IDACC = :IDACC"));
    CfTotRev = query("CfTotRev", db::figures::OrdersListTotal(db::figures::Side::Revenue, L("VWFRMCFREV")), nullptr, nullptr, QString(), {}, DsAccComp);
    CFDettRev = query("CFDettRev", L("SELECT * FROM VWFRMCFDETTREV WHERE IDREV = :IDREV ORDER BY NUMDETTREV"), &DSDettRev, "DSDettRev", L("ID"), act,
                      DSReversali);
    CfTotDettRev = query("CfTotDettRev", L("SELECT SUM(IMPATTUALE) AS IMPDETTREV, SUM(DISPREV) AS DISPREV FROM VWFRMCFDETTREV WHERE IDREV = :IDREV"),
                         nullptr, nullptr, QString(), {}, DSReversali);
    CFFatFin = query("CFFatFin", L("SELECT * FROM VWFRMCIFATTUREFIN ORDER BY ESER, NUMPROT"), &DSFatFin, "DSFatFin", L("IDFATFIN"), {}, DSDettImp);
    // Both values of the current detail must match, and a row that carries an IDLIQ is left out
    // even when they do.
    CFFatFin->setFilterSql(L("IDIMP = :IDIMP AND NUMDETTIMP = :NUMDETTIMP AND IDLIQ IS NULL"));
    for (TCVOraQuery* q : {CfTotDettImp, CfTotLiq, CfTotDettLiq, CFTotMand, CfTotDettMan, CfTotDettAcc, CfTotRev, CfTotDettRev, CfTotCap, CFTotAccImp})
        TypeOverviewColumns(q);
}

// The queries still exist at this point: QObject's destructor deletes the children only after this
// body, so they can be closed in the order CloseAll needs.
TDMCastelletto::~TDMCastelletto() { CloseAll(); }

// The two flags pick one of four: (true, false) gives CfCapERes, (false, true) gives CfCapSComp.
// The query stays owned by this object, so the caller must not delete it.
TCVOraQuery* TDMCastelletto::Chapters(bool revenue, bool competence) const
{
    return revenue ? (competence ? CfCapEComp : CfCapERes) : (competence ? CfCapSComp : CfCapSRes);
}

// With the same flags Chapters returns the master of this query: (false, true) pairs CfImpComp
// with CfCapSComp. A change to one choice must be carried to the other.
TCVOraQuery* TDMCastelletto::Movements(bool revenue, bool competence) const
{
    return revenue ? (competence ? CfAccComp : CfAccRes) : (competence ? CfImpComp : CfImpRes);
}

// Must keep step with Chapters: for the same flags this is the data source of the query returned
// there, so a grid and the code behind it stay on the same row.
TDataSource* TDMCastelletto::ChapterSource(bool revenue, bool competence) const
{
    return revenue ? (competence ? DsCapEComp : DsCapERes) : (competence ? DSCapSComp : DSCapSRes);
}

TDataSource* TDMCastelletto::MovementSource(bool revenue, bool competence) const
{
    return revenue ? (competence ? DsAccComp : DsAccRes) : (competence ? DsImpComp : DsImpRes);
}

void TDMCastelletto::CloseAll()
{
    // details first, so no master re-opens one that is about to close
    const QList<TCVOraQuery*> all = findChildren<TCVOraQuery*>(Qt::FindDirectChildrenOnly);
    // The children come in the order they were added, so the backward run meets CFFatFin, then
    // CFDettImp, CfImpComp and at last CfCapSComp. A query created ahead of its master would be
    // closed after it and break this order.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)->close();
}

} // namespace corvan::expenditure
