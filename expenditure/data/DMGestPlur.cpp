/*
 * Holds the data sets of the multi-year plan: the list page with its look-ups, the registers the
 * dialogs choose from, and the generation wizard's rows. The constructor creates them all through
 * one helper that also types their columns, and links details to masters by the data sources it
 * fills on the way, so the order of creation matters. The SQL builders above it keep chapters,
 * descriptions and yearly rows alike in each query that uses them. The dialogs reach the module
 * through instance(), which gives the latest one constructed and null once that one is destroyed.
 */
#include "expenditure/data/DMGestPlur.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expenditure/data/MovementQueries.h"

namespace corvan::expenditure {

namespace {

TDMGestPlur* g_instance = nullptr;
// Decodes as UTF-8 because the SQL below holds the non-ASCII character "§"; read as Latin-1 it
// would become two characters.
QString L(const char* s) { return QString::fromUtf8(s); }

// The four language columns of `column` joined by the session's separator (alias "s" of VWSELSEPARAT).
QString Joined(const char* alias, const char* column)
{
    QStringList parts;
    for (const char* suffix : {"", "__1", "__2", "__3"})
        parts << QStringLiteral("COALESCE(%1.%2%3, '')").arg(L(alias), L(column), L(suffix));
    return parts.join(L(" || s.SEPARAT || "));
}

// The amounts and dates of the multi-year rows and of their generated commitments.
void TypePlurColumns(TCVOraDataSet* d)
{
    // The columns common to the movements come first; the loops add those particular to the plan.
    TypeMovementColumns(d);
    for (const char* amount : {"IMPGEN"})
        d->setColumnType(L(amount), FieldType::Amount);
    for (const char* date : {"DTACESSAZ", "DTAESEC"})
        d->setColumnType(L(date), FieldType::Date);
}

// The chapters carrying multi-year rows, with their register description; the conditions and the
// order name the columns of the result.
QString ChaptersSql()
{
    // DISTINCT folds the many plan rows of one chapter into one line per year, and the LEFT JOIN
    // keeps a chapter that has no register entry. The outer SELECT lets a condition such as ESER =
    // :ESER name a result column without the aliases p and g.
    return L("SELECT * FROM (SELECT DISTINCT p.ESER, p.CAP, p.ART, p.UEB, ") + Joined("g", "DESANAGRCAP") +
           L(" AS DESANAGRCAP FROM CFIMPEGNIPLUR p LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = 'S' AND g.CAP = p.CAP AND g.ART = p.ART "
             "CROSS JOIN VWSELSEPARAT s) c ORDER BY ESER, UEB, CAP, ART");
}

} // namespace

// `where` is glued directly to the view's name, so it must begin with a blank; it may hold
// conditions, an ORDER BY or both. Conditions should qualify their columns with vwfrmcfimpplur, as
// the callers here do.
QString TDMGestPlur::YearlyRowsSql(const QString& where)
{
    // the generated commitment's year and number; the view's IMPGEN is its amount
    return L("SELECT vwfrmcfimpplur.*, CASE WHEN vwfrmcfimpplur.IDIMPGEN IS NULL THEN NULL "
             "ELSE CAST(vwfrmcfimpplur.ESER AS VARCHAR(10)) || ' / ' || CAST(vwfrmcfimpplur.NUMIMP AS VARCHAR(20)) END AS IMPGEN_1 "
             "FROM vwfrmcfimpplur") +
           where;
}

TDMGestPlur* TDMGestPlur::instance() { return g_instance; }

TDMGestPlur::TDMGestPlur(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(L("DMGestPlur"));
    g_instance = this;
    // `master` is passed by value, so the source given there must already have been filled by an
    // earlier call: DSCapitoliPlur before VwImpPlur, DsVwImpPlur before CFDettImpPlur. Moving a
    // detail above its master would hand over a pointer not yet set.
    auto query = [&](const char* name, const QString& sql, TDataSource** source, const char* sourceName, const QString& key,
                     const QStringList& languages = {}, TDataSource* master = nullptr) {
        TCVOraQuery* q = AddMovementQuery(this, session, L(name), sql, source, languages, master, key, L(sourceName));
        TypePlurColumns(q);
        return q;
    };
    // The language columns shared by the four data sets built on YearlyRowsSql().
    const QStringList row{L("DESESTESA"), L("OGGETTO"), L("NOTE"), L("OGGETTOGEN"), L("DESANAGRCAP"), L("DESGEST"), L("DESCDR")};

    // --- the list: years, chapters, rows, details
    CFEserPlur = query("CFEserPlur", L("SELECT DISTINCT ESER FROM CFIMPEGNIPLUR ORDER BY ESER DESC"), &DSEserPlur, "DSEserPlur", L("ESER"));
    // the year (:ESER) is the one chosen on the form, and the conditions of the year's lists the
    // form's, so that the chapter filter and the search stand beside it
    CFCapitoliPlur = query("CFCapitoliPlur", ChaptersSql(), &DSCapitoliPlur, "DSCapitoliPlur", L("ESER;UEB;CAP;ART"), {L("DESANAGRCAP")});
    CFCapitoliPlur->setFilterSql(L("ESER = :ESER"));
    // The same chapters without the year condition, hence those of every year in the plan.
    CfCapitoliPlurAll = query("CfCapitoliPlurAll", ChaptersSql(), &DsCapitoliPlurAll, "DsCapitoliPlurAll", L("ESER;UEB;CAP;ART"),
                              {L("DESANAGRCAP")});
    VwImpPlur = query("VwImpPlur", YearlyRowsSql(L(" ORDER BY vwfrmcfimpplur.ESER, vwfrmcfimpplur.NUMRIF")), &DsVwImpPlur, "DsVwImpPlur",
                      L("IDIMPPLUR"), row, DSCapitoliPlur);
    CFImpegniPlur = query("CFImpegniPlur", YearlyRowsSql(L(" ORDER BY vwfrmcfimpplur.ESER, vwfrmcfimpplur.NUMRIF")),
                          &DSImpegniPlur, "DSImpegniPlur", L("IDIMPPLUR"), row);
    // The details follow the current row of VwImpPlur through :IDIMPPLUR, not that of
    // CFImpegniPlur, which has the same SQL but no master.
    CFDettImpPlur = query("CFDettImpPlur", L("SELECT * FROM VWFRMCFDETTIMPPLUR WHERE IDIMPPLUR = :IDIMPPLUR ORDER BY NUMDETTPLUR"),
                          &DSDettImpPlur, "DSDettImpPlur", L("IDIMPPLUR;NUMDETTPLUR"), {L("OGGETTO"), L("DESCDC")}, DsVwImpPlur);

    // --- look-ups of the page
    CFCentriRespPlur = query("CFCentriRespPlur",
                             L("SELECT DISTINCT a.CODCDR, a.NUMCDR, ") + Joined("d", "DESCDR") +
                                 L(" AS DESCDR, a.CODRESP, r.DESRESP FROM CFCENTRIRESPONSABILITA a "
                                   "JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP "
                                   "CROSS JOIN VWSELSEPARAT s WHERE a.CODCDR IN (SELECT p.CODCDR FROM CFIMPEGNIPLUR p) "
                                   "ORDER BY a.CODCDR, a.NUMCDR, a.CODRESP"),
                             &DSCentriRespPlur, "DSCentriRespPlur", L("CODCDR"), {L("DESCDR")});
    // :NUMCDR comes from the current row of CFCentriRespPlur, so this list narrows to the managers
    // of the centre selected there.
    CFResponsabiliPlur = query("CFResponsabiliPlur",
                               L("SELECT DISTINCT a.CODRESP, r.DESRESP FROM CFCENTRIRESPONSABILITA a JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP "
                                 "WHERE a.NUMCDR = :NUMCDR AND a.CODCDR IN (SELECT p.CODCDR FROM CFIMPEGNIPLUR p)"),
                               &DSResponsabiliPlur, "DSResponsabiliPlur", L("CODRESP"), {}, DSCentriRespPlur);
    // IN rather than a join keeps an act from being repeated when several plan rows refer to it.
    CFAttiPlur = query("CFAttiPlur", L("SELECT * FROM VWFRMCFATTI WHERE IDATTO IN (SELECT p.IDATTO FROM CFIMPEGNIPLUR p)"), &DSAttiPlur,
                       "DSAttiPlur", L("IDATTO"), {L("DESTIPOATTO"), L("OGGETTO"), L("DESESTESA"), L("DESCDR"), L("DESRESP")});
    // a company by its name, a person by surname and name
    CFCreditoriPlur = query("CFCreditoriPlur",
                            L("SELECT DISTINCT c.IDCREDDEB AS CODCRED, CASE WHEN COALESCE(c.RAGSOC, '') <> '' THEN c.RAGSOC "
                              "ELSE TRIM(COALESCE(c.COGNOME, '') || ' ' || COALESCE(c.NOME, '')) END AS DESCRED FROM CFANAGRCREDDEB c "
                              "WHERE c.IDCREDDEB IN (SELECT x.IDCREDDEB FROM CFDETTIMPPLUR x)"),
                            &DSCreditoriPlur, "DSCreditoriPlur", L("CODCRED"));
    // Only cost centres already used by a plan detail are offered, so the look-up holds no choice
    // without rows behind it.
    CFCentriCostoPlur = query("CFCentriCostoPlur",
                              L("SELECT c.CODCDC, ") + Joined("c", "DESCDC") +
                                  L(" AS DESCDC FROM CFCENTRIDICOSTORICAVO c CROSS JOIN VWSELSEPARAT s "
                                    "WHERE c.CODCDC IN (SELECT x.CODCDC FROM CFDETTIMPPLUR x)"),
                              &DSCentriCostoPlur, "DSCentriCostoPlur", L("CODCDC"), {L("DESCDC")});
    CfResponsabili = query("CfResponsabili", L("SELECT * FROM VWFRMCFRESPONSABILI"), &DSCfResponsabili, "DSCfResponsabili", L("CODRESP"));

    // --- look-ups of the dialogs
    CFAnagraficaCapitoli = query("CFAnagraficaCapitoli",
                                 L("SELECT a.APP || '§' || a.CAP || '§' || a.ART AS ID, a.APP, a.CAP, a.ART, ") + Joined("a", "DESANAGRCAP") +
                                     L(" AS DESANAGRCAP FROM CFANAGRAFICACAPITOLI a CROSS JOIN VWSELSEPARAT s WHERE a.APP = 'S' "
                                       "ORDER BY a.CAP, a.ART"),
                                 &DSAnagraficaCapitoli, "DSAnagraficaCapitoli", L("CAP;ART"), {L("DESANAGRCAP")});
    CFAnagraficaUEB = query("CFAnagraficaUEB", L("SELECT * FROM VWFRMCFANAGRAFICAUEB WHERE APP = 'S' ORDER BY UEB"), &DSAnagraficaUEB,
                            "DSAnagraficaUEB", L("UEB"), {L("DESUEB"), L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESSER"), L("DESINT")});
    // Second step of a chain of three: the UEB row supplies CODTIT and CODINT here, and the item
    // chosen here supplies them again, with CODVOCEESTESO, to the management codes below. Each
    // step must be created after the one it depends on.
    CfVociecspese = query("CfVociecspese",
                          L("SELECT * FROM VWFRMCFVOCIECSPESE WHERE CODTIT = :CODTIT AND CODINT = :CODINT AND FLATTIVO = 'S' ORDER BY CODVOCE"),
                          &DsCfvociecspese, "DsCfvociecspese", L("CODVOCEESTESO"), {L("DESTIT"), L("DESINT"), L("DESVOCE")}, DSAnagraficaUEB);
    VwFrmCfCodGestS = query("VwFrmCfCodGestS",
                            L("SELECT * FROM VWFRMCFCODGESTS WHERE CODTIT = :CODTIT AND CODINT = :CODINT AND CODVOCEESTESO = :CODVOCEESTESO "
                              "ORDER BY CODGEST"),
                            &DSVwFrmCfCodGestS, "DSVwFrmCfCodGestS", L("CODGEST"), {L("DESGEST"), L("DESTIT"), L("DESINT"), L("DESVOCE")},
                            DsCfvociecspese);
    // Validity dates belong to this data set, and TypePlurColumns() does not name them itself.
    for (const char* date : {"DTAINIZIO", "DTAFINE"})
        VwFrmCfCodGestS->setColumnType(L(date), FieldType::Date);

    // --- the generation wizard: the year and the session are the wizard's
    CfImpegniDaGen = query("CfImpegniDaGen",
                           YearlyRowsSql(L(" WHERE (vwfrmcfimpplur.ESER = :ESER) AND (vwfrmcfimpplur.IDIMPGEN IS NULL) "
                                           "ORDER BY vwfrmcfimpplur.NUMRIF")),
                           &DsImpegniDaGen, "DsImpegniDaGen", L("IDIMPPLUR"), row);
    CfImpegniGen = query("CfImpegniGen", YearlyRowsSql(L(" ORDER BY vwfrmcfimpplur.ESERGEN, vwfrmcfimpplur.NUMIMP")), &DsImpegniGen,
                         "DsImpegniGen", L("IDIMPPLUR"), row);
    // Built as a table and not through `query`, so it gets neither the plan's column types nor a
    // key from the helper; the key is set separately below. Its chapter follows the current row of
    // CfImpegniGen, whose source must exist by now.
    CFCapitoliPeg = AddMovementTable(this, session, L("CFCapitoliPeg"), L("VWFRMCAPPEGDES"), L("IDCAPITOLO = :IDCAPITOLO"), QString(),
                                     &DSCapitoliPeg, {L("DESANAGRCAP"), L("DESCDR")}, DsImpegniGen);
    CFCapitoliPeg->setKeyFields(L("IDCAPITOLO"));
}

TDMGestPlur::~TDMGestPlur()
{
    // If a second module has been constructed meanwhile, instance() already points to it, and
    // destroying the older one must not clear that pointer.
    if (g_instance == this)
        g_instance = nullptr;
}

void TDMGestPlur::SetSession(TCVOraSession* session) { SetMovementSession(this, session); }

} // namespace corvan::expenditure
