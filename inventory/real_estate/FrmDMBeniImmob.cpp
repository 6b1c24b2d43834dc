/*
 * Builds the queries behind four kinds of real estate asset: buildings, land, roads and public
 * works. Per-kind tables of names and columns feed two SQL builders; the constructor turns their
 * text into queries on one session, stores them in named members and sets their column types. The
 * cadastre, sum and accessory queries are details that follow the current row of their kind's
 * "All" list, so those lists have to exist first. Callers pick a query by kind through accessors
 * that rely on the same kind order as the tables.
 */
#include "inventory/real_estate/FrmDMBeniImmob.h"

#include "core/data/StoredCall.h"
#include "inventory/common/InventorySql.h"

#include <QCoreApplication>

namespace corvan::inventory {

using namespace sql;

namespace {

// Indexed by int(RealEstateKind), so the rows here, in kViews, kOwn and kLanguages, and in the
// constructor's arrays must keep one order. The closing number is not that index: roads sit at
// index 2 but carry 4.
const RealEstateKindInfo kKinds[] = {
    { "PIFABBRICATI", "IDFABBRICATO", "DESFABBRICATO", "IMPACQUCOSTR", "Fabbricati", "PkInventario", "Fabbr", "PkInventario", 1 },
    { "PITERRENI", "IDTERRENO", "DESTERRENO", "IMPACQUISTO", "Terreni", "PkInventarioBis", "Terreni", "PkInventarioBis", 2 },
    { "PIRETEVIARIA", "IDRETEVIARIA", "DESRETEVIARIA", "IMPACQUCOSTR", "ReteViaria", "PkInventarioBis", "ReteViar", "PkInventarioBis", 4 },
    { "PIOPEREPUBBL", "IDOPERAPUBBL", "DESOPERAPUBBL", "IMPACQUCOSTR", "OperePubbl", "PkInventarioBis", "Opere", "PkInventarioBis", 5 },
};

// The three lists of a kind all read the same view and differ only in their WHERE clause, so a
// column added below must exist in that kind's view.
const char* const kViews[] = { "VWPIALLFABBR", "VWPIALLTERR", "VWPIALLRETE", "VWPIALLOPERE" };

// Columns that all four views must supply. The literals are glued together by the compiler, so
// each piece but the last needs its closing space; without it two column names would fuse into
// one.
const char* const kCommon = "MATRICOLA PROGRINVENT CODSTATO IDTIPOBENE IDTITOLOPROPR IDBMCOLLCONTEC IDRILEVCOMPIL DTACOMPILAZ IDPROVENIENZA "
                            "DTAPROVEN IDATTOPRPROVEN IDMOTIVOCESSAZ DTACESSAZ IDATTOPRCESSAZ ONERIANNIMPOSTA ONERIANNCENSI IMPRESMUTUI "
                            "IMPCAPITALEATT REDDITOIMPON IMPAMMORT ANNOINIZIOAMM IDAMMCOEFF PERCPRIMOANNO IMPAMMPIANO IMPVARPIANO FLTIPOPIANO "
                            "IMPATTUALE IMPAMMCONTAB TOTIMPAMMCONTR ANNOINIAMMCONTR CODSESBOZZA CODSES TMSLOCK";
// What a kind has beyond kCommon. The purchase amount follows the fourth entry of kKinds:
// IMPACQUISTO for land, IMPACQUCOSTR for the other three. Roads carry IDSTRADA where the others
// have IDLOCALIZZAZ.
const char* const kOwn[] = {
    "IDLOCALIZZAZ IDCONSERVAZ ANNOCOSTRUZ DTAPASSPATRIM RENDITAPATRIM IMPACQUCOSTR IMPVALMERCATO",
    "NUMFABBRINSIST IDLOCALIZZAZ DTAPASSPATRIM RENDITAPATRIM IMPACQUISTO IMPVALMERCATO",
    "PROGRREGISTROVIE IDSTRADA IDCONSERVAZ ANNOCOSTRUZ IMPACQUCOSTR",
    "IDLOCALIZZAZ IDCONSERVAZ ANNOCOSTRUZ IMPACQUCOSTR",
};
// Used twice for the same query: AssetSql wraps these columns in Joined, and the constructor
// passes the same words to Make as its language columns. Keeping one list stops the two from
// drifting apart.
const char* const kLanguages[] = {
    "DENOMINAZ DESFABBRICATO USOSPECIALE NOTE NOTEPROVEN NOTECESSAZ",
    "DENOMINAZ DESTERRENO DESINTESTATARIO USOSPECIALE NOTE NOTEPROVEN NOTECESSAZ",
    "DESCRVIAESTESA DESRETEVIARIA USOSPECIALE NOTE NOTEPROVEN NOTECESSAZ",
    "DENOMINAZ DESOPERAPUBBL USOSPECIALE NOTE NOTEPROVEN NOTECESSAZ",
};
// The amounts of all the queries in one list, the aliases of the two sum queries included. Type
// sets them on each query it gets, whether or not that query selects the column.
const char* const kAmounts[] = { "ONERIANNIMPOSTA", "ONERIANNCENSI", "IMPRESMUTUI", "IMPCAPITALEATT", "REDDITOIMPON", "IMPAMMORT", "IMPAMMPIANO",
    "IMPVARPIANO", "IMPATTUALE", "IMPAMMCONTAB", "TOTIMPAMMCONTR", "RENDITAPATRIM", "IMPACQUCOSTR", "IMPACQUISTO", "IMPVALMERCATO",
    "IMPRENDITA", "IMPREDDITOAGR", "IMPREDDITODOM", "SUMIMPRENDITA", "SUMIMPREDDITOAGR", "SUMIMPREDDITODOM" };

// Skipping empty parts means that a doubled or trailing blank in a list cannot produce a nameless
// column such as "a." in the SELECT.
QStringList Words(const char* s) { return L(s).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The asset's columns, its language ones joined.
QString AssetSql(int kind, int which)
{
    // The key is selected twice, as the uniform ID and under its own name: for land "a.IDTERRENO
    // AS ID, a.IDTERRENO". The second is the name that the detail queries use for their parameter.
    const RealEstateKindInfo& k = kKinds[kind];
    QStringList cols { L("a.%1 AS ID").arg(L(k.key)), L("a.%1").arg(L(k.key)) };
    for (const QString& c : Words(kCommon) + Words(kOwn[kind]))
        cols << L("a.") + c;
    // Language columns go through Joined, which belongs with the Separator() fragment; that
    // fragment has to stand after the FROM clause and before WHERE.
    for (const QString& c : Words(kLanguages[kind]))
        cols << Joined(L("a"), c);
    // a new asset is its session's own until it is saved
    QString where = L(" WHERE (a.CODSESBOZZA IS NULL OR a.CODSESBOZZA = :CODSESBOZZA)");
    // Only list 1 is narrowed, to assets with a consignee; lists 0 and 2 get identical text.
    // EXISTS rather than a join keeps an asset with three PICONSEGNATARI rows on one line instead
    // of three.
    if (which == 1)
        where += L(" AND EXISTS (SELECT 1 FROM PICONSEGNATARI k WHERE k.%1 = a.%1)").arg(L(k.key));
    return L("SELECT ") + cols.join(L(", ")) + L(" FROM ") + L(kViews[kind]) + L(" a") + Separator() + where + L(" ORDER BY a.MATRICOLA");
}

// The links of the current asset to one register, with the record's place and classification.
QString CadastreSql(int kind, bool urban)
{
    // Gives the link rows (l) of one asset together with the register record (r) each points to.
    // ID is the register record's key, not a key of the link.
    const RealEstateKindInfo& k = kKinds[kind];
    // First index the asset kind, second the register: 0 urban, 1 land. Land assets in the urban
    // register, for example, are links[1][0], PITERRENICATURB.
    static const char* const links[4][2] = { { "PIFABBRCATURB", "PIFABBRCATTERR" }, { "PITERRENICATURB", "PITERRENICATTERR" },
        { "PIRETEVIARCATURB", "PIRETEVIARCATTERR" }, { "PIOPERECATURB", "PIOPERECATTERR" } };
    const QString record = urban ? L("IDCATASTOURBANO") : L("IDCATASTOTERRENI");
    // The order of these columns matters, because the query sorts by position: 9 is DESCITTA and
    // 12 is DESCATQUARTIERE. A column inserted before them would silently change the sort unless
    // the numbers in ORDER BY move too.
    QString s = L("SELECT r.%1 AS ID, r.%1, l.PERCAPPARTEN, l.DTAINIZIO, l.DTAFINE, l.%2, r.IDRCITTA, c.CODCAP, ").arg(record, L(k.key)) +
        Joined(L("c"), L("DESCITTA")) + L(", p.DESSIGLAPROV, r.IDCATQUARTIERE, ") + Joined(L("q"), L("DESCATQUARTIERE")) +
        L(", r.IDZONACENSUARIA, z.CODZONACENSUARIA, ") + Joined(L("z"), L("DESZONACENSUARIA")) +
        L(", r.PARTITA, r.FOGLIO, r.PARTICELLA, r.SUBPARTICELLA, r.CLASSE, r.UNITACONSIST, r.MISURACONSIST, ") + Joined(L("r"), L("NOTE")) +
        L(", r.PARTITATAV, r.SEZIONETAV, r.FOGLIOTAV, r.PARTICEDIF, r.PARTICFOND, r.SUBALTERNO, r.PORZMATER, r.IDCATCOLTURATAV, ");
    // Both branches call their classification table g, and the matching join is chosen by the same
    // flag further down. The urban register has one income, IMPRENDITA, the land register two.
    if (urban)
        s += L("r.IDCATCATEGORIA, g.CODCATGRUPPO, g.NUMCATCATEGORIA, ") + Joined(L("g"), L("DESCATCATEGORIA")) + L(", r.IMPRENDITA, ");
    else
        s += L("r.IDCATQUALTERRENI, ") + Joined(L("g"), L("DESCATQUALTERRENI")) + L(", r.IMPREDDITOAGR, r.IMPREDDITODOM, ");
    // The register record is joined strictly, but place, quarter, zone and classification by LEFT
    // JOIN, so a record with any of these unset still shows. The parameter takes the name of the
    // asset key, as in "l.IDTERRENO = :IDTERRENO", which is also a column of the master list.
    s += L("l.CODSES, l.TMSLOCK FROM %1 l JOIN %2 r ON r.%3 = l.%3").arg(L(links[kind][urban ? 0 : 1]), urban ? L("PICATASTOURBANO") : L("PICATASTOTERRENI"), record) +
        L(" LEFT JOIN CPCITTA c ON c.IDRCITTA = r.IDRCITTA LEFT JOIN CPPROVINCIA p ON p.IDRPROVINCIA = c.IDRPROVINCIA"
          " LEFT JOIN PICATQUARTIERI q ON q.IDCATQUARTIERE = r.IDCATQUARTIERE LEFT JOIN PIZONECENSUARIE z ON z.IDZONACENSUARIA = r.IDZONACENSUARIA") +
        (urban ? L(" LEFT JOIN PICATCATEGORIE g ON g.IDCATCATEGORIA = r.IDCATCATEGORIA") : L(" LEFT JOIN PICATQUALTERRENI g ON g.IDCATQUALTERRENI = r.IDCATQUALTERRENI")) +
        Separator() + L(" WHERE l.%1 = :%1 ORDER BY 9, 12, r.PARTITA, r.FOGLIO, r.PARTICELLA").arg(L(k.key));
    return s;
}

// Runs for each query made through the constructor's q helper. Queries made by LookUp do not pass
// here, and amounts or dates found in a single query are typed after it is made.
void Type(TCVOraQuery* q)
{
    for (const char* a : kAmounts)
        q->setColumnType(L(a), FieldType::Amount);
    for (const char* d : { "DTAPASSPATRIM", "DTAINIZIO", "DTAFINE" })
        q->setColumnType(L(d), FieldType::Date);
    q->setColumnType(L("PERCPRIMOANNO"), FieldType::Number);
    q->setColumnType(L("PERCAPPARTEN"), FieldType::Number);
}

} // namespace

// The enum value is used directly as the index, so the enum must run from 0 to 3 in the order of
// kKinds. The reference is to static data and stays valid while the program runs.
const RealEstateKindInfo& KindInfo(RealEstateKind kind) { return kKinds[int(kind)]; }

// Answers from the registry that the constructor enters and the destructor leaves, so the result
// is tied to a living module and should not be kept beyond it.
TDMBeniImmob* TDMBeniImmob::instance() { return ModuleInstances<TDMBeniImmob>::Last(); }

QString TDMBeniImmob::DescrizioneUnita(const QString& unit)
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the translation happens at run time
    // in CodeText. The context string passed first must therefore equal the one in the marks, or
    // the translations would not be found.
    return CodeText(unit, "corvan::inventory::TDMBeniImmob",
        { { "Q", QT_TRANSLATE_NOOP("corvan::inventory::TDMBeniImmob", "Metri Quadri") },
            { "C", QT_TRANSLATE_NOOP("corvan::inventory::TDMBeniImmob", "Metri Cubi") },
            { "V", QT_TRANSLATE_NOOP("corvan::inventory::TDMBeniImmob", "Vani") } },
        L(" "));
}

TDMBeniImmob::TDMBeniImmob(TCVOraSession* session, QObject* parent) : QObject(parent), m_session(session)
{
    ModuleInstances<TDMBeniImmob>::Add(this, "DMBeniImmob");
    // Couples Make with Type so that no query built here misses its column types. The source
    // argument is the address of the member that receives the data source.
    const auto q = [&](const char* name, const QString& text, TDataSource** source, const QStringList& languages, const char* key,
                       const char* sourceName = nullptr) {
        TCVOraQuery* made = Make(this, session, name, text, source, languages, key, sourceName);
        Type(made);
        return made;
    };
    // Addresses of the members, not their values, so that the loop can fill named members by
    // [kind][which]. The three tables that follow are read with the same two indexes and must
    // match cell by cell; Lista and ListaDS repeat the layout.
    TCVOraQuery** lists[4][3] = { { &PIFabbricati, &PIFabbrCdCCons, &PIAllFabbr }, { &PITerreni, &PITerrCdCCons, &PIAllTerr },
        { &PIReteViaria, &PIReteCdCCons, &PIAllRete }, { &PIOperePubbl, &PIOpereCdCCons, &PIAllOpere } };
    TDataSource** sources[4][3] = { { &DSFAbbricati, &DSFabbrCdCCons, &DSAllFabbr }, { &DSTerreni, &DSTerrCdCCons, &DSAllTerr },
        { &DSReteViaria, &DSReteCdCCons, &DSAllRete }, { &DSOperePubbl, &DSOpereCdCCons, &DSAllOpere } };
    const char* names[4][3] = { { "PIFabbricati", "PIFabbrCdCCons", "PIAllFabbr" }, { "PITerreni", "PITerrCdCCons", "PIAllTerr" },
        { "PIReteViaria", "PIReteCdCCons", "PIAllRete" }, { "PIOperePubbl", "PIOpereCdCCons", "PIAllOpere" } };
    const char* sourceNames[4][3] = { { "DSFAbbricati", "DSFabbrCdCCons", "DSAllFabbr" }, { "DSTerreni", "DSTerrCdCCons", "DSAllTerr" },
        { "DSReteViaria", "DSReteCdCCons", "DSAllRete" }, { "DSOperePubbl", "DSOpereCdCCons", "DSAllOpere" } };
    for (int kind = 0; kind < 4; ++kind)
        for (int which = 0; which < 3; ++which) {
            TCVOraQuery* list = q(names[kind][which], AssetSql(kind, which), sources[kind][which], Words(kLanguages[kind]), kKinds[kind].key,
                sourceNames[kind][which]);
            // Bound once, here: the lists show saved assets plus the drafts of the session code
            // current at construction, and hide the drafts of other sessions.
            list->paramByName(L("CODSESBOZZA")).setValue(GetSessionCode().toLongLong());
            // the navigation compares the row with the count: the server counts, the rows stay unread
            list->setQueryRecordCount(true);
            // A calculated column that is not in the SQL; only the first list of each kind has it,
            // so code handling lists 1 and 2 cannot count on SELECTED.
            if (which == 0)
                list->addCalcField(L("SELECTED"), FieldType::Flag, 1);
            *lists[kind][which] = list;
        }

    // These names follow no single pattern, so go by position: PICatastoTerUrb holds the urban
    // links of land assets, while PICatastoTerFab, in the next table, holds the land register
    // links of buildings.
    TCVOraQuery** urban[] = { &PICatastoUrbFab, &PICatastoTerUrb, &PICatastoReteUrb, &PICatastoOpereUrb };
    TCVOraQuery** land[] = { &PICatastoTerFab, &PICatastoTer, &PICatastoReteTer, &PICatastoOpereTer };
    TDataSource** urbanSources[] = { &DSCatastoUrbFab, &DSCatastoTerUrb, &DSCatastoReteUrb, &DSCatastoOpereUrb };
    TDataSource** landSources[] = { &DSCatastoTerFab, &DSCatastoTer, &DSCatastoReteTer, &DSCatastoOpereTer };
    const char* urbanNames[] = { "PICatastoUrbFab", "PICatastoTerUrb", "PICatastoReteUrb", "PICatastoOpereUrb" };
    const char* landNames[] = { "PICatastoTerFab", "PICatastoTer", "PICatastoReteTer", "PICatastoOpereTer" };
    // Copies the pointers, so it must come after the loop that creates the lists; earlier these
    // members would not yet point to the sources.
    TDataSource* masters[] = { DSAllFabbr, DSAllTerr, DSAllRete, DSAllOpere };
    // Captures nothing and calls a static method, so it can be kept by the queries after the
    // constructor has returned.
    const auto unit = [](TDataSet& d) { d.fieldByName(L("DESUNITA"))->setAsString(DescrizioneUnita(d.fieldByName(L("UNITACONSIST"))->asString())); };
    for (int kind = 0; kind < 4; ++kind)
        for (bool isUrban : { true, false }) {
            // Must name the same columns that CadastreSql wraps in Joined; the fifth depends on
            // the register, as it does there.
            const QStringList languages = { L("DESCITTA"), L("DESCATQUARTIERE"), L("DESZONACENSUARIA"), L("NOTE"),
                isUrban ? L("DESCATCATEGORIA") : L("DESCATQUALTERRENI") };
            TCVOraQuery* links = q(isUrban ? urbanNames[kind] : landNames[kind], CadastreSql(kind, isUrban),
                isUrban ? urbanSources[kind] : landSources[kind], languages, isUrban ? "IDCATASTOURBANO" : "IDCATASTOTERRENI");
            links->addCalcField(L("DESUNITA"), FieldType::Text, 20);
            links->setOnCalcFields(unit);
            // The links follow the "All" list, so it is the current row there, not in lists 0 or
            // 1, that decides which links are read.
            links->setMasterSource(masters[kind]);
            *(isUrban ? urban[kind] : land[kind]) = links;
        }
    // Receives the data source of both sum queries in turn and is not kept; the sums are reached
    // through their query members.
    TDataSource* sum = nullptr;
    // The records' full amounts are added, without regard to PERCAPPARTEN: records of 100 and 50
    // give 150. For a building with no links SUM still returns one row, holding NULL rather than
    // 0.
    QSumCatastoUrbFab = q("QSumCatastoUrbFab",
        L("SELECT SUM(r.IMPRENDITA) AS SUMIMPRENDITA FROM PIFABBRCATURB l JOIN PICATASTOURBANO r ON r.IDCATASTOURBANO = l.IDCATASTOURBANO "
          "WHERE l.IDFABBRICATO = :IDFABBRICATO"),
        &sum, {}, "");
    QSumCatastoUrbFab->setMasterSource(DSAllFabbr);
    // One row with both land incomes, under the same rule: NULL in each column when the asset has
    // no linked record.
    QsumCatastoTer = q("QsumCatastoTer",
        L("SELECT SUM(r.IMPREDDITOAGR) AS SUMIMPREDDITOAGR, SUM(r.IMPREDDITODOM) AS SUMIMPREDDITODOM FROM PITERRENICATTERR l JOIN "
          "PICATASTOTERRENI r ON r.IDCATASTOTERRENI = l.IDCATASTOTERRENI WHERE l.IDTERRENO = :IDTERRENO"),
        &sum, {}, "");
    QsumCatastoTer->setMasterSource(DSAllTerr);

    // every accessory, and whether the current asset has it
    TCVOraQuery** accessories[] = { &PIAccServFab, &PIAccServTer, &PIAccServOpere };
    TDataSource** accessorySources[] = { &DSAccServFab, &DSAccServTer, &DSAccServOpere };
    const char* accessoryNames[] = { "PIAccServFab", "PIAccServTer", "PIAccServOpere" };
    // Roads have no accessories, so the loop index is not the kind: i = 2 stands for kind 3 and
    // takes the key IDOPERAPUBBL and the master DSAllOpere.
    const int accessoryKinds[] = { 0, 1, 3 };
    for (int i = 0; i < 3; ++i) {
        // The key goes into the join condition, not into a WHERE: an accessory the asset lacks
        // keeps its row with IDBENE null. Tested in a WHERE, those rows would vanish and could not
        // be offered.
        const QString key = L(kKinds[accessoryKinds[i]].key);
        *accessories[i] = q(accessoryNames[i],
            L("SELECT a.IDACCESSORIO AS ID, a.IDACCESSORIO, ") + Joined(L("a"), L("DESACCESSORIO")) +
                L(", b.%1 AS IDBENE FROM PIACCESSORI a LEFT JOIN PIACCESSORIBENI b ON b.IDACCESSORIO = a.IDACCESSORIO AND b.%1 = :%1").arg(key) +
                Separator() + L(" ORDER BY a.DESACCESSORIO"),
            accessorySources[i], { L("DESACCESSORIO") }, "IDACCESSORIO");
        (*accessories[i])->setMasterSource(masters[accessoryKinds[i]]);
    }
    // the register ties it to the current road, as every row of the card
    PIReteCaratTec = q("PIReteCaratTec",
        L("SELECT z.IDCARATTTECN AS ID, z.IDRETEVIARIA, z.IDCARATTTECN, ") + Joined(L("z"), L("QTAMISURA")) + L(", c.TIPOMISURA, ") +
            Joined(L("c"), L("DESCARATTTECN")) +
            L(", c.DESUNITAMISURA, z.CODSES, z.TMSLOCK FROM PIVIECARATTTECN z JOIN PICARATTTECN c ON c.IDCARATTTECN = z.IDCARATTTECN") +
            Separator() + L(" ORDER BY c.DESCARATTTECN"),
        &DSReteCaratTec, { L("QTAMISURA"), L("DESCARATTTECN") }, "IDCARATTTECN");
    // The extra columns are appended to the SELECT list, hence the leading comma and the alias t.
    PICarattTecn = LookUp(this, session, "PICarattTecn", "PICARATTTECN", "IDCARATTTECN", "DESCARATTTECN", &DSCarattTecn,
        ", t.DESUNITAMISURA, t.TIPOMISURA");
    PITipiVincolo = LookUp(this, session, "PITipiVincolo", "PITIPIVINCOLO", "IDTIPOVINCOLO", "DESTIPOVINCOLO", &DSTipiVincolo, ", t.FLCATEGORIA");
    // IDTERRENO is left out because PIAvanzLav shares this list and does not select it; the other
    // three queries add it themselves.
    const QString owners = L("z.IDFABBRICATO, z.IDOPERAPUBBL, z.IDRETEVIARIA");
    // A LEFT JOIN, so a row without a party stays in the list with DENOMINAZIONE null. It needs
    // the main table to be called z.
    const QString party = L(" LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = z.IDCREDDEB");
    // The text has no condition on the asset and no master is set here, so run as it stands it
    // reads the concessions of all assets. The key closes the sort to keep the order stable when
    // dates are equal.
    PIConcessioni = q("PIConcessioni",
        L("SELECT z.IDCONCESSIONE AS ID, z.IDCONCESSIONE, z.IDTERRENO, ") + owners +
            L(", z.FLATTIVAPASS, z.SCOPO, z.TIPO, z.NUMCONTRATTO, z.DTACONTRATTO, z.IDCREDDEB, c.DENOMINAZIONE, z.IDATTO, ") + Joined(L("z"), L("DESATTO")) +
            L(", z.DTAINIZIO, z.DTAFINE, z.IDFUNZIONARIO, ") + Joined(L("z"), L("NOTE")) +
            L(", z.REDDITO, z.CODSES, z.TMSLOCK FROM PICONCESSIONI z") + party + Separator() +
            L(" ORDER BY z.DTAFINE DESC, z.DTAINIZIO DESC, z.IDCONCESSIONE DESC"),
        &DSConcessioni, { L("DESATTO"), L("NOTE") }, "IDCONCESSIONE");
    // The type is joined strictly because FLCATEGORIA comes from it and leads the sort, which
    // keeps the rows of one category together; a row whose type is not found does not appear.
    PIVincoli = q("PIVincoli",
        L("SELECT z.IDVINCOLO AS ID, z.IDVINCOLO, z.IDTERRENO, ") + owners + L(", z.IDTIPOVINCOLO, t.FLCATEGORIA, ") +
            Joined(L("t"), L("DESTIPOVINCOLO")) + L(", z.IDCREDDEB, c.DENOMINAZIONE, z.IDATTOCOSTITUZ, ") + Joined(L("z"), L("DESATTOCOSTITUZ")) +
            L(", z.IDATTOCESSAZ, ") + Joined(L("z"), L("DESATTOCESSAZ")) + L(", z.DTAINIZIO, z.DTAFINE, ") + Joined(L("z"), L("NOTE")) +
            L(", z.CODSES, z.TMSLOCK FROM PIVINCOLI z JOIN PITIPIVINCOLO t ON t.IDTIPOVINCOLO = z.IDTIPOVINCOLO") + party + Separator() +
            L(" ORDER BY t.FLCATEGORIA, t.DESTIPOVINCOLO"),
        &DSVincoli, { L("DESTIPOVINCOLO"), L("DESATTOCOSTITUZ"), L("DESATTOCESSAZ"), L("NOTE") }, "IDVINCOLO");
    PIUtenze = q("PIUtenze",
        L("SELECT z.IDUTENZA AS ID, z.IDUTENZA, z.IDTERRENO, ") + owners +
            L(", z.IDCREDDEB, c.DENOMINAZIONE, z.DESINTESTAT, z.CODCONTRATTO, z.CODCLIENTE, z.MATRICCONTATORE, z.DTAINIZIO, z.DTAFINE, ") +
            Joined(L("z"), L("NOTE")) + L(", z.CODSES, z.TMSLOCK FROM PIUTENZE z") + party + Separator() + L(" ORDER BY z.DTAINIZIO DESC, z.IDUTENZA DESC"),
        &DSUtenze, { L("NOTE") }, "IDUTENZA");
    // Runs oldest first, unlike the concessions and utilities, with the key deciding between
    // entries of the same day.
    PIAvanzLav = q("PIAvanzLav",
        L("SELECT z.IDSTATOAVANZLAV AS ID, z.IDSTATOAVANZLAV, ") + owners + L(", z.IDFATT, z.DTAAVANZLAV, z.IMPAVANZLAV, ") +
            Joined(L("z"), L("DESFATT")) + L(", ") + Joined(L("z"), L("NOTE")) +
            L(", z.CODSES, z.TMSLOCK FROM PISTATIAVANZLAV z") + Separator() + L(" ORDER BY z.DTAAVANZLAV, z.IDSTATOAVANZLAV"),
        &DSAvanzLav, { L("DESFATT"), L("NOTE") }, "IDSTATOAVANZLAV");
    // The pairs copy the query pointers, so this has to follow the creation of both queries. It
    // covers columns that Type does not know; DTAINIZIO and DTAFINE were already set there.
    for (const auto& [query, amount] : { std::pair { PIConcessioni, "REDDITO" }, std::pair { PIAvanzLav, "IMPAVANZLAV" } })
        query->setColumnType(L(amount), FieldType::Amount);
    for (const auto& [query, date] : { std::pair { PIConcessioni, "DTACONTRATTO" }, std::pair { PIAvanzLav, "DTAAVANZLAV" } })
        query->setColumnType(L(date), FieldType::Date);

    // the search trees' nodes
    PIViewLocalizzaz = q("PIViewLocalizzaz",
        L("SELECT l.IDLOCALIZZAZ AS ID, l.IDLOCALIZZAZ, l.NUMCIVICO, l.LETTERA, l.SCALA, ") + Joined(L("l"), L("PIANO")) +
            L(", l.INTERNO, l.IDSTRADA, l.IDEDIFICIO, l.NUMLOCALE, l.CODSES, l.TMSLOCK, s.IDRCITTA, ") + Joined(L("t"), L("DESTOPONIMO")) + L(", ") +
            Joined(L("s"), L("DESSTRADA")) + L(", ") + Joined(L("e"), L("DESEDIFICIO")) + L(", ") + Joined(L("r"), L("DESLOCALE")) +
            L(" FROM PILOCALIZZAZ l LEFT JOIN PISTRADE s ON s.IDSTRADA = l.IDSTRADA LEFT JOIN PITOPONIMI t ON t.IDTOPONIMO = s.IDTOPONIMO "
              "LEFT JOIN PIEDIFICI e ON e.IDEDIFICIO = l.IDEDIFICIO LEFT JOIN PILOCALI r ON r.IDEDIFICIO = l.IDEDIFICIO AND r.NUMLOCALE = l.NUMLOCALE") +
            Separator() + L(" ORDER BY t.DESTOPONIMO, s.DESSTRADA, l.NUMCIVICO, l.PIANO, e.DESEDIFICIO"),
        &DSViewLocalizzaz, { L("PIANO"), L("DESTOPONIMO"), L("DESSTRADA"), L("DESEDIFICIO"), L("DESLOCALE") }, "IDLOCALIZZAZ");
    // DISTINCT gives one node per consignee however many assets they hold. COALESCE guards against
    // missing name parts and RTRIM drops the blank left when there is no first name: a company "X"
    // gives "X", surname "A" and name "B" give "A B". ORDER BY 3 is that composed name.
    PIViewCons = q("PIViewCons",
        L("SELECT DISTINCT k.IDCREDDEB AS ID, k.IDCREDDEB, RTRIM(COALESCE(c.RAGSOC, '') || COALESCE(c.COGNOME, '') || ' ' || COALESCE(c.NOME, '')) "
          "AS DENOMINAZIONE FROM PICONSEGNATARI k JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = k.IDCREDDEB ORDER BY 3"),
        &DSViewCons, {}, "IDCREDDEB");
    // Here the code itself serves as ID. The strict join leaves out a code that has no row in the
    // cost centre table, and position 3 is the description.
    PIViewCdC = q("PIViewCdC",
        L("SELECT DISTINCT k.CODCDC AS ID, k.CODCDC, ") + Joined(L("c"), L("DESCDC")) +
            L(" FROM PICONSEGNATARI k JOIN CFCENTRIDICOSTORICAVO c ON c.CODCDC = k.CODCDC") +
            Separator() + L(" ORDER BY 3"),
        &DSViewCdC, { L("DESCDC") }, "CODCDC");
    PICatQualTerreni = LookUp(this, session, "PICatQualTerreni", "PICATQUALTERRENI", "IDCATQUALTERRENI", "DESCATQUALTERRENI", &DSCatQualTerreni);
}

TDMBeniImmob::~TDMBeniImmob()
{
    // Without this, instance() could hand out a pointer to a destroyed module.
    ModuleInstances<TDMBeniImmob>::Remove(this);
}

TCVOraQuery* TDMBeniImmob::Lista(RealEstateKind kind, int which) const
{
    // Expects which from 0 to 2: 0 the list with SELECTED, 1 the one limited to assets with
    // consignees, 2 the master of the detail queries.
    TCVOraQuery* const lists[4][3] = { { PIFabbricati, PIFabbrCdCCons, PIAllFabbr }, { PITerreni, PITerrCdCCons, PIAllTerr },
        { PIReteViaria, PIReteCdCCons, PIAllRete }, { PIOperePubbl, PIOpereCdCCons, PIAllOpere } };
    return lists[int(kind)][which];
}

TDataSource* TDMBeniImmob::ListaDS(RealEstateKind kind, int which) const
{
    // Same cells as in Lista, so equal arguments give a query and its own data source.
    TDataSource* const sources[4][3] = { { DSFAbbricati, DSFabbrCdCCons, DSAllFabbr }, { DSTerreni, DSTerrCdCCons, DSAllTerr },
        { DSReteViaria, DSReteCdCCons, DSAllRete }, { DSOperePubbl, DSOpereCdCCons, DSAllOpere } };
    return sources[int(kind)][which];
}

TCVOraQuery* TDMBeniImmob::CatastoUrbano(RealEstateKind kind) const
{
    TCVOraQuery* const q[] = { PICatastoUrbFab, PICatastoTerUrb, PICatastoReteUrb, PICatastoOpereUrb };
    return q[int(kind)];
}

TCVOraQuery* TDMBeniImmob::CatastoTerreni(RealEstateKind kind) const
{
    TCVOraQuery* const q[] = { PICatastoTerFab, PICatastoTer, PICatastoReteTer, PICatastoOpereTer };
    return q[int(kind)];
}

TCVOraQuery* TDMBeniImmob::Accessori(RealEstateKind kind) const
{
    // Null for roads, which have no accessory query; callers that handle all kinds must test the
    // result before using it.
    TCVOraQuery* const q[] = { PIAccServFab, PIAccServTer, nullptr, PIAccServOpere };
    return q[int(kind)];
}

void TDMBeniImmob::CloseAll()
{
    // Finds the queries as children of the module, so one created under another parent would stay
    // open. They are closed, not deleted: the member pointers remain valid.
    for (TCVOraQuery* q : findChildren<TCVOraQuery*>())
        q->close();
}

} // namespace corvan::inventory
