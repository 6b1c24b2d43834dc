/*
 * Sets up the data module behind the chapters and forecast forms: the constructor creates its
 * queries and tables on the budget session, names them, gives them keys and language columns and
 * wires details to their masters, but opens nothing. Two helpers, Query and Table, do the creation
 * and fill the member for the data source. The order inside the constructor matters: a master's
 * source must exist before a detail is attached to it, and the column types at the end need the
 * queries already created.
 */
#include "budget/structure/DMPEG.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

namespace corvan::budget {

namespace {

// Converts at run time, so it also accepts a pointer, such as the view names of the movements
// array, where QStringLiteral would demand a literal.
QString L(const char* s) { return QString::fromLatin1(s); }

// Most callers rely on the default key ID. Those whose SELECT yields no such column pass their
// own, and the result must really contain it. A null source is allowed and means that no data
// source is made.
TCVOraQuery* Query(QObject* owner, const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                   const QString& key = QStringLiteral("ID"))
{
    auto* q = new TCVOraQuery(BudgetSession(), sql, owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setKeyFields(key);
    q->setMultiLanguageFields(languages);
    if (source)
        *source = new TDataSource(q, owner);
    return q;
}

// Unlike Query it takes a table or view name and has no default key. The order fields are set only
// when given, and names within a key or an order are separated by semicolons.
TCVOraTable* Table(QObject* owner, const char* name, const QString& table, const QString& key, TDataSource** source,
                   const QStringList& languages = {}, const QString& order = QString())
{
    auto* t = new TCVOraTable(BudgetSession(), table, owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setKeyFields(key);
    t->setMultiLanguageFields(languages);
    if (!order.isEmpty())
        t->setOrderFields(order);
    if (source)
        *source = new TDataSource(t, owner);
    return t;
}

// The description of a unit in the four languages joined: the category's for the services for third
// parties of revenue, else the resource's followed by the intervention's.
QString UnitDescriptionSql()
{
    // The result is one SQL expression for use in a SELECT list. It relies on the aliases t, k, r,
    // i, u and s, so the query around it must join its tables under those letters.
    QStringList versions;
    // The empty suffix stands for the first language. For "__1" the pieces become DESCAT__1,
    // DESRISORSA__1 and DESINT__1, since arg replaces every %1. The test joins two letters: flag S
    // with APP E gives 'SE' and selects the category, while a null flag counts as N, gives 'NE'
    // and falls to the other branch. COALESCE is needed because a single null would turn the whole
    // joined text into null.
    for (const QString& suffix : {QString(), L("__1"), L("__2"), L("__3")})
        versions << QStringLiteral("CASE WHEN COALESCE(t.SERVCONTOTERZI, 'N') || u.APP = 'SE' THEN COALESCE(k.DESCAT%1, '') "
                                   "ELSE COALESCE(r.DESRISORSA%1, '') || COALESCE(i.DESINT%1, '') END")
                        .arg(suffix);
    // Three separators stand between the four versions even when some are empty, so each language
    // keeps its position in the text.
    return versions.join(L(" || s.SEPARAT || "));
}

} // namespace

TDMPEG::TDMPEG(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMPEG"));
    const QStringList chapterLanguages{L("DESANAGRCAP")};
    // Created with no SQL: the text must be set before it is opened. The chapter table below
    // likewise starts without a table name.
    CfCapitoliPegLkp = Query(this, "CfCapitoliPegLkp", QString(), &DsCapitoliPegLkp, chapterLanguages);
    CfCapitoliPEG = Table(this, "CfCapitoliPEG", QString(), L("ID"), &DsCapitoliPEG, chapterLanguages, L("app;cap;art"));
    // whatever the opener set, the chapter views are keyed by ID
    CfCapitoliPEG->setBeforeOpen([](TDataSet& d) { d.setKeyFields(QStringLiteral("ID")); });

    const QStringList registerLanguages{L("DESANAGRCAP")};
    CfAnagraficaCapitoli = Query(this, "CfAnagraficaCapitoli", L("SELECT * FROM VWFRMCFANAGRCAP ORDER BY APP, CAP, ART"),
                                 &DSAnagraficaCapitoli, registerLanguages);
    // The E and S variants read the same view as the full register, restricted to revenue and to
    // expenditure, so that each side can be open and positioned on its own.
    CfAnagraficaCapE = Query(this, "CfAnagraficaCapE", L("SELECT * FROM VWFRMCFANAGRCAP WHERE APP = 'E' ORDER BY APP, CAP, ART"),
                             &DSAnagraficaCapE, registerLanguages);
    CfAnagraficaCapS = Query(this, "CfAnagraficaCapS", L("SELECT * FROM VWFRMCFANAGRCAP WHERE APP = 'S' ORDER BY APP, CAP, ART"),
                             &DSAnagraficaCapS, registerLanguages);
    CfAnagraficaUEB = Query(this, "CfAnagraficaUEB", L("SELECT * FROM VWFRMCFANAGRAFICAUEB ORDER BY APP, UEB"), &DsAnagraficaUEB,
                            {L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESSER"), L("DESINT"), L("DESUEB")});
    // Many chapters can share a unit, and DISTINCT reduces them to one row per year and unit. The
    // LEFT JOINs keep a unit that lacks a title, category, resource or intervention, with the
    // missing texts empty. The CROSS JOIN counts on VWSELSEPARAT holding one row: none would empty
    // the result, and two would multiply it. Its :ESER gets a master further down, once the years
    // table exists.
    CFUeb = Query(this, "CFUeb",
                  L("SELECT DISTINCT c.ESER, u.APP, u.UEB, ") + UnitDescriptionSql() +
                      L(" AS DESUEB FROM CFCAPITOLIPEG c JOIN CFANAGRAFICAUEB u ON u.APP = c.APP AND u.UEB = c.UEB "
                        "LEFT JOIN CFTITOLI t ON t.APP = u.APP AND t.CODTIT = u.CODTIT "
                        "LEFT JOIN CFCATEGORIE k ON k.APP = u.APP AND k.CODTIT = u.CODTIT AND k.CODCAT = u.CODCAT "
                        "LEFT JOIN CFRISORSE r ON r.APP = u.APP AND r.CODTIT = u.CODTIT AND r.CODCAT = u.CODCAT AND r.CODRIS = u.CODRIS "
                        "LEFT JOIN CFINTERVENTI i ON i.APP = u.APP AND i.CODTIT = u.CODTIT AND i.CODINT = u.CODINT "
                        "CROSS JOIN VWSELSEPARAT s WHERE c.ESER = :ESER"),
                  &DSUeb, {L("DESUEB")}, L("UEB"));
    CfVociEcEntrate = Table(this, "CfVociEcEntrate", L("VWFRMCFVOCIECENTRATE"), L("CODVOCE"),
        &DSVociEcEntrate, { L("DESVOCE"), L("DESCAT") }, L("CODVOCE"));
    CfVociEcSpese = Table(this, "CfVociEcSpese", L("VWFRMCFVOCIECSPESE"), L("CODVOCE"), &DSVociEcSpese, {L("DESINT"), L("DESVOCE")},
                          L("CODVOCE"));
    CfCodGestE = Query(this, "CfCodGestE", L("SELECT * FROM VWFRMCFCODGESTE WHERE CODVOCEESTESO = :CODVOCEESTESO ORDER BY CODGEST"),
                       &DSCodGestE, {L("DESGEST")});
    // The management codes follow the current entry: :CODVOCEESTESO is taken from its row, not
    // from the CODVOCE that serves as its key. The expenditure pair below works the same way.
    CfCodGestE->setMasterSource(DSVociEcEntrate);
    CfCodGestS = Query(this, "CfCodGestS", L("SELECT * FROM VWFRMCFCODGESTS WHERE CODVOCEESTESO = :CODVOCEESTESO ORDER BY CODGEST"),
                       &DSCodGestS, {L("DESGEST")});
    CfCodGestS->setMasterSource(DSVociEcSpese);
    CfDestinazioni = Table(this, "CfDestinazioni", L("VWFRMCFDESTINAZ"), L("ID"), &DsDestinazioni, {L("DESDEST")}, L("DESDEST"));

    // the session copies of the chapter being edited; the chapters form narrows them to its session
    CfPEGCdc = Table(this, "CfPEGCdc", L("VWFRMCFPEGPERCDCTMP"), L("ID"), &DSPEGCdc, {L("DESCDC")});
    // Leaves out the rows with the code '0'; a row whose CODCDC is null fails the comparison too
    // and is not shown.
    CfPEGCdc->setFilterSql(L("CODCDC <> '0'"));
    // Here the excluded value is the number 0, written into the query itself rather than set as a
    // filter.
    CfPEGPrg = Query(this, "CfPEGPrg", L("SELECT * FROM VWFRMCFPEGPERPROGRTMP WHERE IDPROGRAMMA <> 0"), &DSPEGPrg,
                     {L("NOMPGT"), L("NOMPGM")});
    // Keyed by chapter and session together, so the same chapter can be present once for each
    // session. The two views that follow have a single key, IDDESTUSOTMP.
    CfDestUsoTmp = Table(this, "CfDestUsoTmp", L("CFDESTUSOTMP"), L("IDCAPITOLO;CODSES"), &DSDestUsoTmp);
    VwFrmCfDestUsoTmp = Query(this, "VwFrmCfDestUsoTmp", L("SELECT * FROM VWFRMCFDESTUSOTMPS ORDER BY CAP, ART, UEB"), &DsVwDestUsoTmp,
                              {L("DESDEST"), L("DESANAGRCAP")}, L("IDDESTUSOTMP"));
    VwFrmCfDestUsoTmpE = Query(this, "VwFrmCfDestUsoTmpE", L("SELECT * FROM VWFRMCFDESTUSOTMPE ORDER BY CAP, ART, UEB"), &DsVwDestUsoTmpE,
                               {L("DESDEST"), L("DESANAGRCAP")}, L("IDDESTUSOTMP"));
    CFProgrammi = Query(this, "CFProgrammi", L("SELECT * FROM VWFRMCFPROGRAMMI ORDER BY ESER, NUMPGM, NOMPGM"), &DSProgrammi,
                        {L("NOMPGM"), L("DESCRI")});
    CfProgetti = Query(this, "CfProgetti",
        L("SELECT * FROM VWFRMCFPROGETTI WHERE NUMPGT <> 0 ORDER BY ESER, NUMPGM, NUMPGT"), &DsProgetti,
        { L("NOMPGT"), L("DESCRI"), L("NOMPGM") });
    CFClassCAP = Query(this, "CFClassCAP", L("SELECT * FROM VWFRMCFCLASSCAP"), &DSCFClassCAP, {L("DESCLASS")}, L("IDMOV"));
    // A sum without GROUP BY yields exactly one row, with a null SUMIMPORTO when the view is
    // empty, so readers must allow for null. It has no key and no data source. It does not follow
    // edits in CFClassCAP by itself and has to be reopened for a new total.
    CFSumClassCAP = Query(this, "CFSumClassCAP", L("SELECT SUM(IMPORTO) AS SUMIMPORTO FROM VWFRMCFCLASSCAP"), nullptr, {}, QString());
    // IDCLASS is selected twice, the first time as ID to suit the default key. The four language
    // columns are joined with the same separator and in the same order as in the unit
    // descriptions, because DESCLASS is declared as a multi-language field.
    CfClass = Query(this, "CfClass",
                    L("SELECT c.IDCLASS AS ID, c.IDCLASS, c.CODCLASS, COALESCE(c.DESCLASS, '') || s.SEPARAT || COALESCE(c.DESCLASS__1, '') || "
                      "s.SEPARAT || COALESCE(c.DESCLASS__2, '') || s.SEPARAT || COALESCE(c.DESCLASS__3, '') AS DESCLASS, c.CODSES, c.TMSLOCK "
                      "FROM CFCLASS c CROSS JOIN VWSELSEPARAT s ORDER BY c.CODCLASS"),
                    &DSCfClass, {L("DESCLASS")});
    // the movements of the current chapter
    const struct {
        const char* name;
        const char* view;
        TCVOraQuery** query;
        TDataSource** source;
        QStringList languages;
    } movements[] = {
        {"CfimpCapitoli", "VWFRMCFIMP", &CfimpCapitoli, &DSImpCapitoli, {L("DESESTESA"), L("OGGETTO")}},
        {"CfAccCapitoli", "VWFRMCFACC", &CfAccCapitoli, &DSAccCapitoli, {L("DESESTESA"), L("OGGETTO")}},
        {"CfManCapitoli", "VWFRMCFMAND", &CfManCapitoli, &DSManCapitoli, {L("DESESTESA"), L("OGGETTO"), L("MOTIVAZANN")}},
        {"CfRevCapitoli", "VWFRMCFREV", &CfRevCapitoli, &DSRevCapitoli, {L("DESESTESA"), L("OGGETTO"), L("MOTIVAZANN")}},
    };
    // Each query takes :IDCAPITOLO from the current row of the chapter look-up, not from the
    // chapter table, so the look-up's SQL must return that column.
    for (const auto& m : movements) {
        *m.query = Query(this, m.name, QStringLiteral("SELECT * FROM %1 WHERE IDCAPITOLO = :IDCAPITOLO").arg(L(m.view)), m.source, m.languages);
        (*m.query)->setMasterSource(DsCapitoliPegLkp);
    }

    // the expenditure titles that occur in some harmonised unit (the chapters form narrows them to
    // the chosen programme)
    TitoliSAmmessi = Query(this, "TitoliSAmmessi",
                           L("SELECT DISTINCT IDCLASS2, IDCLASS3 AS ID, CODICE3 AS CODICE, TIPO3, DES3 AS DES FROM VWFRMCFANAGRAFICAUEB118 "
                             "WHERE TIPO3 = 'TITOLO' AND APP = 'S'"),
                           &DSTit118Ammessi, {L("DES")});
    TitoliSAmmessi->setQueryRecordCount(true);
    Macroaggreg = Query(this, "Macroaggreg", L("SELECT * FROM VWFRMMACROAGGREG WHERE IDPADRE = :ID ORDER BY CODICE"), &DSMacroaggreg,
                        {L("DES")});
    // :ID is the title's IDCLASS3, so the list holds the children of the current title.
    Macroaggreg->setMasterSource(DSTit118Ammessi);
    Macroaggreg->setQueryRecordCount(true);
    // Levels 3, 4 and 5 form a chain. Level 4 takes the parent's IDDESPFIN and UEB118 from the
    // current level 3 row, and level 5 takes them from level 4, so a move at the top changes both
    // lists below. UEB118 is compared as well as the parent, which keeps the children within the
    // same unit.
    UEB118PianoFinSLiv3 = Query(this, "UEB118PianoFinSLiv3", L("SELECT * FROM VWFRMUEB118PIANOFINS WHERE NUMLIVELLO = 3 ORDER BY CODLIVELLO"),
                                &DSUEB118PianoFinSLiv3, {L("DES")});
    UEB118PianoFinSLiv4 = Query(this, "UEB118PianoFinSLiv4",
                                L("SELECT * FROM VWFRMUEB118PIANOFINS WHERE NUMLIVELLO = 4 AND IDPADRE = :IDDESPFIN AND UEB118 = :UEB118 "
                                  "ORDER BY CODLIVELLO"),
                                &DSUEB118PianoFinSLiv4, {L("DES")});
    UEB118PianoFinSLiv4->setMasterSource(DSUEB118PianoFinSLiv3);
    UEB118PianoFinSLiv5 = Query(this, "UEB118PianoFinSLiv5",
                                L("SELECT * FROM VWFRMUEB118PIANOFINS WHERE NUMLIVELLO = 5 AND IDPADRE = :IDDESPFIN AND UEB118 = :UEB118 "
                                  "ORDER BY CODLIVELLO"),
                                &DSUEB118PianoFinSLiv5, {L("DES")});
    UEB118PianoFinSLiv5->setMasterSource(DSUEB118PianoFinSLiv4);
    // The two revenue levels have no master: each lists its whole level, and level 5 does not
    // follow level 4.
    UEB118PianoFinELiv4 = Query(this, "UEB118PianoFinELiv4", L("SELECT * FROM VWFRMUEB118PIANOFINE WHERE NUMLIVELLO = 4 ORDER BY CODLIVELLO"),
                                &DSUEB118PianoFinELiv4, {L("DES")});
    UEB118PianoFinELiv5 = Query(this, "UEB118PianoFinELiv5", L("SELECT * FROM VWFRMUEB118PIANOFINE WHERE NUMLIVELLO = 5 ORDER BY CODLIVELLO"),
                                &DSUEB118PianoFinELiv5, {L("DES")});

    CfEserPeg = Table(this, "CfEserPeg", L("VWFRMESERPEG"), L("ESER"), &DSEserPeg, {}, L("ESER"));
    // Set here and not beside the query, because the source of the years is only created by the
    // line above.
    CFUeb->setMasterSource(DSEserPeg);
    CfTitoli = Query(this, "CfTitoli", L("SELECT * FROM VWFRMCFTITOLI WHERE APP = 'S' ORDER BY CODTIT"), &DSTitoli, {L("DESTIT")});
    CfTitoli->setQueryRecordCount(true);
    CfInterventi = Query(this, "CfInterventi",
                         L("SELECT * FROM VWFRMCFINTERVENTI WHERE APP = 'S' AND CODTIT = :CODTIT ORDER BY APP, CODTIT, CODINT, DESINT"),
                         &DSInterventi, {L("DESINT")});
    // The interventions are those of the current title. Both queries fix APP to 'S', so CODTIT
    // alone is enough to link them.
    CfInterventi->setMasterSource(DSTitoli);
    // MASTRO and CONTO are two independent lists of distinct values, each keyed by its only
    // column; choosing one does not narrow the other.
    CfMastro = Query(this, "CfMastro", L("SELECT DISTINCT MASTRO FROM CFCONTICONTABECONOMICA ORDER BY MASTRO"), &DSMastro, {}, L("MASTRO"));
    CfConto = Query(this, "CfConto", L("SELECT DISTINCT CONTO FROM CFCONTICONTABECONOMICA ORDER BY CONTO"), &DSConto, {}, L("CONTO"));

    // the forecast: every row view is keyed by its ID (the row's keys joined)
    CfBilPrev = Query(this, "CfBilPrev", L("SELECT * FROM VWFRMCFBILPREV ORDER BY ESER, APP, UEB"), &DsBilPrev,
                      {L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESSER"), L("DESINT"), L("DESRISINT")});
    // This query and the other forecast ones with :ESER but no master source need the year set as
    // a parameter before they are opened.
    CFPrnSpeseServRiep = Query(this, "CFPrnSpeseServRiep",
                               L("SELECT * FROM VWFRMCFSTAMPABILRIEPPERSER WHERE ESER = :ESER ORDER BY CODSER, CODFNZ, CODTIT, CODINT, PRG"),
                               &DSPrnSpeseServRiep, {L("DESSER"), L("DESTIT"), L("DESINT")});
    // Reads the same view as the summary above, so it offers only the services that have rows in
    // the chosen year.
    CFServizi = Query(this, "CFServizi",
                      L("SELECT DISTINCT CODSER, DESSER FROM VWFRMCFSTAMPABILRIEPPERSER WHERE ESER = :ESER ORDER BY CODSER"), &DSServizi,
                      {L("DESSER")}, L("CODSER"));
    CFPrnSpeseProgRiep = Query(this, "CFPrnSpeseProgRiep",
                               L("SELECT * FROM VWFRMCFSTAMPABILSPESEPERPRG WHERE ESER = :ESER ORDER BY NUMPGM, NOMPGMITA, CODTIT, CODINT, PRG"),
                               &DSPrnSpeseProgRiep, {L("NOMPGM"), L("DESTIT"), L("DESINT")});
    // The list of programmes comes from the summary's own view for the same reason, and uses the
    // Italian name as its key.
    CFProgrammiIta = Query(this, "CFProgrammiIta",
                           L("SELECT DISTINCT NOMPGMITA FROM VWFRMCFSTAMPABILSPESEPERPRG WHERE ESER = :ESER ORDER BY NOMPGMITA"),
                           &DSProgrammiIta, {}, L("NOMPGMITA"));
    const QStringList levels{L("DES1"), L("DES2"), L("DES3"), L("DES4"), L("DESNUMRIGA")};
    CFBilPrev118 = Query(this, "CFBilPrev118", L("SELECT * FROM VWFRMCFBILPRE118 WHERE ESER = :ESER ORDER BY ESER, APP, UEB118, NUMRIGA"),
                         &DSBilPrev118, levels);
    // The master holds one row for each ESERPLUR of the year. Its ESER column is selected although
    // it equals the parameter, because the detail reads both :ESER and :ESERPLUR from the master's
    // row.
    EserFPV = Query(this, "EserFPV", L("SELECT DISTINCT ESER, ESERPLUR FROM VWPRNFPV WHERE ESER = :ESER ORDER BY ESERPLUR"), &DSEserFPV, {},
                    L("ESERPLUR"));
    CFBilPrev118FPV = Query(this, "CFBilPrev118FPV",
                            L("SELECT * FROM VWPRNFPV WHERE ESER = :ESER AND ESERPLUR = :ESERPLUR ORDER BY CODMIS, CODPROGR"),
                            &DSBilPrev118FPV, {L("DESMIS"), L("DESPROGR")});
    CFBilPrev118FPV->setMasterSource(DSEserFPV);
    CFBilPrev118FDel = Query(this, "CFBilPrev118FDel", L("SELECT * FROM VWFRMCFBILPRE118FDEL WHERE ESER = :ESER ORDER BY UEB118, NUMRIGA"),
                             &DSBilPrev118FDel, levels);
    CFBilPrev118FondiUE = Query(this, "CFBilPrev118FondiUE",
                                L("SELECT * FROM VWFRMCFBILPREV118FONDIUE WHERE ESER = :ESER ORDER BY UEB118, NUMRIGA"),
                                &DSBilPrev118FondiUE, levels);
    EserFSC = Query(this, "EserFSC", L("SELECT DISTINCT ESER, ESERPLUR FROM VWFRMCFBILPREFSC118 WHERE ESER = :ESER ORDER BY ESERPLUR"),
                    &DSEserFSC, {}, L("ESERPLUR"));
    CFBilPrev118FSC = Query(this, "CFBilPrev118FSC",
                            L("SELECT * FROM VWFRMCFBILPREFSC118 WHERE ESER = :ESER AND ESERPLUR = :ESERPLUR ORDER BY UEB118, NUMRIGA"),
                            &DSBilPrev118FSC, {L("DENOMINAZIONE")});
    // The same arrangement as for the FPV pair: only the master needs the year from outside, and
    // the current ESERPLUR decides which rows are shown.
    CFBilPrev118FSC->setMasterSource(DSEserFSC);
    CFBilPrev118EqBil = Query(this, "CFBilPrev118EqBil", L("SELECT * FROM VWFRMCFBILPRE118EQBIL WHERE ESER = :ESER ORDER BY NUMRIGA"),
                              &DSBilPrev118EqBil, {L("DESCRIZIONE")});
    CFBilPrev118LimDeb = Query(this, "CFBilPrev118LimDeb", L("SELECT * FROM VWFRMCFBILPRE118LIMDEB WHERE ESER = :ESER ORDER BY NUMRIGA"),
                               &DSBilPrev118LimDeb, {L("DESCRIZIONE")});
    CFBilPrev118RisAmmPres = Query(this, "CFBilPrev118RisAmmPres",
                                   L("SELECT * FROM VWFRMCFBILPRE118RISAMMPRES WHERE ESER = :ESER ORDER BY NUMRIGA"),
                                   &DSBilPrev118RisAmmPres, {L("DESCRIZIONE")});
    // the views' amounts are cents (SQLite gives them untyped)
    const QStringList years{L("PREV1"), L("PREV2"), L("PREV3"), L("PREV4"), L("PREV5")};
    // The names must match the columns of each view. PREV1 to PREV5 are shared through this list,
    // while the two printed summaries use IMP1 to IMP5 and so have a list of their own.
    const QStringList summary{L("IMPCHIUSO"), L("IMPCORSO"), L("IMP1"), L("IMP2"), L("IMP3"), L("IMP4"), L("IMP5"), L("IMPTOT")};
    // Gives seven columns: the two named here and the five years. The explicit QStringList is
    // required, since a bare braced list cannot stand on the left of a plus.
    const QStringList rows118 = QStringList{L("RESPRESUNTI"), L("ASSESTATO")} + years;
    // The array copies the query pointers, so it must come after the last of these queries is
    // created. A new forecast query with amounts needs an entry here.
    const std::pair<TCVOraQuery*, QStringList> amounts[] = {
        {CfBilPrev, QStringList{L("ESERCHIUSO"), L("ESERCORSO"), L("VARAUM"), L("VARDIM"), L("IMPCASSA")} + years},
        {CFPrnSpeseServRiep, summary},
        {CFPrnSpeseProgRiep, summary},
        {CFBilPrev118, rows118 + QStringList{L("NONRIC1"), L("NONRIC2"), L("NONRIC3")}},
        {CFBilPrev118FDel, rows118},
        {CFBilPrev118FondiUE, rows118},
        {CFBilPrev118FPV, {L("A"), L("B"), L("C"), L("D"), L("E"), L("F"), L("G"), L("H")}},
        {CFBilPrev118FSC, {L("STANZINI"), L("FONDOOBB"), L("FONDOEFFET"), L("PERCACCANT")}},
        {CFBilPrev118EqBil, {L("PREV1"), L("PREV2"), L("PREV3")}},
        {CFBilPrev118LimDeb, {L("PREV")}},
        {CFBilPrev118RisAmmPres, {L("PREV")}},
    };
    // The types are declared while the queries are still closed, one call for each pair of query
    // and column; CFBilPrev118, for example, gets ten.
    for (const auto& [query, columns] : amounts)
        for (const QString& c : columns)
            query->setColumnType(c, FieldType::Amount);
}

// Nothing is released by hand: the helpers gave this module to the queries, tables and sources as
// their owner.
TDMPEG::~TDMPEG() = default;

} // namespace corvan::budget
