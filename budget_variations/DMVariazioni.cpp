/*
 * Creates and links the datasets behind the plan's and the budget's variations, kept as two
 * parallel sets. A master's current record supplies the named parameters of its details: the year
 * drives the selection trees and the variation headers, a chapter row drives its details, balances
 * and surplus. Links need the master's source to exist, so the constructor's build steps must keep
 * their order. Chapter rows start out empty; FiltraRighe narrows them to one variation and
 * TutteLeRighe empties them again. Living modules are kept in a shared list, from which instance()
 * takes the newest.
 */
#include "budget_variations/DMVariazioni.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QCoreApplication>
#include <QList>

namespace corvan::budget {

namespace {

// Latin-1 is enough because the SQL and the names in this file are plain ASCII.
QString L(const char* s) { return QString::fromLatin1(s); }

// the modules alive, newest last: a print opened from the form makes its own
QList<TDMVariazioni*> g_instances;

// Being a template, it hands back the concrete query or table type, so callers can assign the
// result straight to their member.
template <class T>
T* Named(T* ds, QObject* owner, const char* name, TDataSource** source, const QStringList& languages, const QString& key)
{
    ds->setObjectName(QString::fromLatin1(name));
    ds->setKeyFields(key);
    ds->setMultiLanguageFields(languages);
    // The source is written through the pointer at once, so the build steps that follow can
    // already use it as a master. Its object name swaps the first two letters for DS: CFVarPeg
    // gives DSVarPeg. A null pointer means that no source is made.
    if (source) {
        *source = new TDataSource(ds, owner);
        (*source)->setObjectName(QStringLiteral("DS") + QString::fromLatin1(name).mid(2));
    }
    return ds;
}

// The SQL may be empty, in which case the query has to be given its text before it is opened.
TCVOraQuery* Query(QObject* owner, const char* name, const QString& sql, TDataSource** source, const QStringList& languages = {},
                   const QString& key = QString())
{
    return Named(new TCVOraQuery(BudgetSession(), sql, owner), owner, name, source, languages, key);
}

TCVOraTable* Table(QObject* owner, const char* name, const QString& table, const QString& order, TDataSource** source,
                   const QStringList& languages = {}, const QString& key = QString())
{
    auto* t = Named(new TCVOraTable(BudgetSession(), table, owner), owner, name, source, languages, key);
    t->setOrderFields(order);
    return t;
}

// SQLite hands back untyped values: amounts are cents, dates ISO text.
void Types(TDataSet* ds, const char* names, FieldType type)
{
    // The same list of names is applied to several datasets, some of which lack a few of them:
    // FPV, for example, is named for TotVarBilCdC although its SQL has no such column.
    for (const QString& n : QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ds->setColumnType(n, type);
}

void DateTypes(TDataSet* ds) { Types(ds, "DTAVARPEG DTAVARBIL DTADELIBERA DTASTORNO DTADELIBCOR", FieldType::Date); }

// The side shown beside a header or row; an error while computing leaves it empty.
void AddAppartenenza(TDataSet* ds, int size)
{
    // The field is calculated and not selected, so it follows APP on each record and is never part
    // of the SQL. A dataset that adds it should select APP, since without that column the text
    // stays empty.
    ds->addCalcField(QStringLiteral("APPARTENENZA"), FieldType::Text, size);
    ds->setOnCalcFields([](TDataSet& d) {
        TField* target = d.findField(QStringLiteral("APPARTENENZA"));
        const TField* app = d.findField(QStringLiteral("APP"));
        if (!target)
            return;
        try {
            target->setValue(TDMVariazioni::Appartenenza(app ? app->asString() : QString()));
        } catch (const EDatabaseError&) {
        }
    });
}

// "Tipo" of the surplus grid: the type's description in the four languages, joined.
QString SurplusTypeSql()
{
    // The expression relies on the alias t for the types table and s for the separator view in the
    // query around it. Each version goes through COALESCE because joining a NULL with || gives
    // NULL in standard SQL, so one missing translation would blank all four. The result begins
    // COALESCE(t.DESTIPOAVDISAV, '') || s.SEPARAT || COALESCE(t.DESTIPOAVDISAV__1, '').
    QStringList versions;
    for (const QString& suffix : {QString(), L("__1"), L("__2"), L("__3")})
        versions << QStringLiteral("COALESCE(t.DESTIPOAVDISAV%1, '')").arg(suffix);
    return versions.join(L(" || s.SEPARAT || "));
}

// The description of a unit in the four languages joined: the category's for revenue units of
// services for third parties, else the resource's followed by the intervention's.
QString UnitDescriptionSql()
{
    // The flag and the side are compared as one text: 'S' with 'E' gives 'SE' and takes the
    // category, while 'NE', 'SS' and 'NS' go to the other branch. A missing flag counts as 'N'. A
    // single arg() call fills all three %1 with the same suffix. The query around it must provide
    // the aliases t, k, r, i and s and keep CFANAGRAFICAUEB under its own name.
    QStringList versions;
    for (const QString& suffix : {QString(), L("__1"), L("__2"), L("__3")})
        versions << QStringLiteral("CASE WHEN COALESCE(t.SERVCONTOTERZI, 'N') || CFANAGRAFICAUEB.APP = 'SE' THEN COALESCE(k.DESCAT%1, '') "
                                   "ELSE COALESCE(r.DESRISORSA%1, '') || COALESCE(i.DESINT%1, '') END")
                        .arg(suffix);
    return versions.join(L(" || s.SEPARAT || "));
}

} // namespace

// The text is translated at each call, so it follows the language in force at that moment. Codes
// are compared exactly, and anything but "E" or "S" gives an empty text.
QString TDMVariazioni::Appartenenza(const QString& app)
{
    if (app == QLatin1String("E"))
        return QCoreApplication::translate("TDMVariazioni", "Entrata");
    if (app == QLatin1String("S"))
        return QCoreApplication::translate("TDMVariazioni", "Spesa");
    return QString();
}

// Once the newest module is destroyed, the one made before it is returned again; with none alive
// the result is null.
TDMVariazioni* TDMVariazioni::instance() { return g_instances.isEmpty() ? nullptr : g_instances.last(); }

TDMVariazioni::TDMVariazioni(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DMVariazioni"));
    // The years come first because DSEser, set here, is the master that the following build steps
    // link to.
    CFEser = Query(this, "CFEser", L("SELECT * FROM VWFRMESERPEG ORDER BY ESER"), &DSEser, {}, L("ESER"));
    buildTrees();
    buildRows();
    buildLookUps();
    buildBalance();
    buildSurplus();

    // This query and the table below are created without SQL or a table name, which must be set
    // before they are opened.
    VistaStampaVariazioni = Query(this, "VistaStampaVariazioni", QString(), &DSVistaStampaVariazioni);
    VwPrnVarTotGen = Table(this, "VwPrnVarTotGen", QString(), QString(), &DSVwPrnVarTotGen);
    // The prints have a year list of their own, newest first. Moving through it leaves CFEser
    // where it is, and with it the headers and trees that follow that record.
    CfEserStampa = Query(this, "CfEserStampa", L("SELECT * FROM VWFRMESERPEG ORDER BY ESER DESC"), &DSEserStampa, {}, L("ESER"));
    // The module joins the list after everything is built, so instance() does not hand out one
    // whose datasets are still missing.
    g_instances.append(this);
}

TDMVariazioni::~TDMVariazioni()
{
    // The module is removed by its address and not as the last entry, so modules may be destroyed
    // in any order.
    g_instances.removeOne(this);
}

void TDMVariazioni::buildTrees()
{
    struct Tree {
        const char* name;
        const char* view;
        const char* order;
        // Table and source are given as addresses of the members, because the members are filled
        // in only when the loop below creates the objects.
        TCVOraTable** table;
        TDataSource** source;
        QStringList languages;
        const char* key;
    };
    // The first four entries serve the plan and the last four repeat them for the budget with
    // other views. A change to one set usually concerns its counterpart too.
    const Tree trees[] = {
        {"CFCentriRespPEG", "VWFRMCENTRIRESPVARPEG", "DESCDR", &CFCentriRespPEG, &DSCentriRespPEG, {L("DESCDR")}, "NUMCDR"},
        {"CFRespPEG", "VWFRMRESPVARPEG", "DESRESP", &CFRespPEG, &DSRespPEG, {}, "CODRESP"},
        {"CFCapitoliPEG", "VWFRMCAPPEGVARPEG", "APP;UEB;CAP;ART", &CFCapitoliPEG, &DSCapitoliPEG, {L("DESANAGRCAP")}, "IDCAPITOLO"},
        {"CfAttiPEG", "VWFRMDELIBVARPEG", "NUMDELIBERA;DTADELIBERA", &CfAttiPEG, &DSAttiPEG, {}, "NUMDELIBERA;DTADELIBERA"},
        {"CFCentriRespBil", "VWFRMCENTRIRESPVARBIL", "DESCDR", &CFCentriRespBil, &DSCentriRespBil, {L("DESCDR")}, "NUMCDR"},
        {"CFRespBil", "VWFRMRESPVARBIL", "DESRESP", &CFRespBil, &DSRespBil, {}, "CODRESP"},
        {"CFCapitoliPEGBil", "VWFRMCAPPEGVARBIL", "APP;UEB;CAP;ART", &CFCapitoliPEGBil, &DSCapitoliPEGBil, {L("DESANAGRCAP")}, "IDCAPITOLO"},
        {"CfAttiBil", "VWFRMDELIBVARBIL", "NUMDELIBERA;DTADELIBERA", &CfAttiBil, &DSAttiBil, {}, "NUMDELIBERA;DTADELIBERA"},
    };
    // Each tree reads just the rows of the current year: :ESER takes its value from the record of
    // DSEser.
    for (const Tree& t : trees) {
        *t.table = Table(this, t.name, L(t.view), L(t.order), t.source, t.languages, L(t.key));
        (*t.table)->setFilterSql(L("ESER = :ESER"));
        (*t.table)->setMasterSource(DSEser);
        DateTypes(*t.table);
    }
}

void TDMVariazioni::buildRows()
{
    // The view has a row for each chapter of a variation, and DISTINCT folds these into headers.
    // Rows that differ in a selected column stay apart, so a number with both revenue and
    // expenditure rows would appear once for each side. That is why this header shows the side,
    // while the budget's, which does not select APP, has none.
    CFVarPeg = Query(this, "CFVarPeg",
                     L("SELECT DISTINCT ESER, APP, NUMVARPEG, DTAVARPEG, NUMDELIBERA, DTADELIBERA, DTASTORNO, UEB, IDATTO "
                       "FROM VWFRMCFVARPEG WHERE ESER = :ESER ORDER BY ESER, APP, NUMVARPEG, DTAVARPEG"),
                     &DSVarPeg, {}, L("ESER;NUMVARPEG"));
    CFVarPeg->setMasterSource(DSEser);
    AddAppartenenza(CFVarPeg, 15);
    CfVarBil = Query(this, "CfVarBil",
                     L("SELECT DISTINCT ESER, NUMVARBIL, DTAVARBIL, NUMDELIBERA, DTADELIBERA, ORGDELIBERA, DTASTORNO, NUMDELIBCOR, "
                       "DTADELIBCOR, IDATTOCAP, IDATTOUEB, FLPROVV FROM VWFRMCFVARBIL WHERE ESER = :ESER ORDER BY ESER, NUMVARBIL, DTAVARBIL"),
                     &DSVarBil, {}, L("ESER;NUMVARBIL"));
    CfVarBil->setMasterSource(DSEser);
    for (TDataSet* d : {static_cast<TDataSet*>(CFVarPeg), static_cast<TDataSet*>(CfVarBil)})
        DateTypes(d);

    const char* amounts = "STANZIATO VARAUM VARDIM ASSESTATO IMPDEST ASSESTATOCASSA VARAUMCAS VARDIMCAS TOTAPPLI ASSESTATOCASSANEW";
    // Neither of the two chapter queries has a WHERE of its own. What they read depends on the
    // filter set by FiltraRighe or TutteLeRighe, so one of them must have run before they are
    // opened.
    CFVarPEGCap = Query(this, "CFVarPEGCap", L("SELECT * FROM VWFRMCFVARPEG ORDER BY ESER, APP, NUMVARPEG, CAP, ART"), &DSVarPEGCap,
                        {L("DESANAGRCAP"), L("DESVOCE")}, L("IDVARPEG"));
    CFVarBilCap = Query(this, "CFVarBilCap", L("SELECT * FROM VWFRMCFVARBIL ORDER BY APP, NUMVARBIL, CAP, ART"), &DSVarBilCap,
                        {L("DESANAGRCAP"), L("DESVOCE")}, L("IDVARBIL"));
    for (TCVOraQuery* q : {CFVarPEGCap, CFVarBilCap}) {
        Types(q, amounts, FieldType::Amount);
        DateTypes(q);
        AddAppartenenza(q, 10);
    }
    // Gives both queries their starting filter while they are still closed, before anything can
    // open them.
    TutteLeRighe(false);
    TutteLeRighe(true);

    const char* detailAmounts = "STANZIATOCDC STANZIATOPROG VARAUM VARDIM ASSESTATO ASSESTATOPROG";
    struct Detail {
        const char* name;
        const char* sql;
        TCVOraQuery** query;
        TDataSource** source;
        // The master is held by value, so DSVarPEGCap and DSVarBilCap must already exist when the
        // array below is filled.
        TDataSource* master;
        QStringList languages;
        const char* key;
        const char* link;
    };
    const Detail details[] = {
        {"CFCdcVarPeg", "SELECT * FROM VWFRMCFVARPEGCDC WHERE ( CODCDC <> '0' ) ORDER BY ESER, APP, NUMVARPEG, CAP, ART, CODCDC",
         &CFCdcVarPeg, &DSCdcVarPeg, DSVarPEGCap, {L("DESCDC"), L("DESCDR")}, "IDVARPEG;NUMVARPEGCDC", "IDVARPEG = :IDVARPEG"},
        {"CFPrgVarPeg",
         "SELECT * FROM VWFRMCFVARPEGPRG WHERE ( IDPROGRAMMA <> 0 ) ORDER BY ESER, APP, NUMVARPEG, CAP, ART, DESPROGRAMMA, DESPROGETTO",
         &CFPrgVarPeg, &DSPrgVarPeg, DSVarPEGCap, {L("DESPROGETTO"), L("DESPROGRAMMA"), L("NOMPGT"), L("NOMPGM")},
         "IDVARPEG;NUMVARPEGPRG", "IDVARPEG = :IDVARPEG"},
        {"CFCdCVarBIL", "SELECT * FROM VWFRMCFVARBILCDC WHERE ( CODCDC <> '0' ) ORDER BY ESER, APP, NUMVARBIL, CAP, ART, CODCDC",
         &CFCdCVarBIL, &DSCdCVarBIL, DSVarBilCap, {L("DESCDC"), L("DESCDR")}, "IDVARBIL;NUMVARBILCDC", "IDVARBIL = :IDVARBIL"},
        {"CFPrgVarBIL",
         "SELECT * FROM VWFRMCFVARBILPRG WHERE ( IDPROGRAMMA <> 0 ) ORDER BY ESER, APP, NUMVARBIL, CAP, ART, DESPROGRAMMA, DESPROGETTO",
         &CFPrgVarBIL, &DSPrgVarBIL, DSVarBilCap, {L("DESPROGETTO"), L("DESPROGRAMMA"), L("NOMPGT"), L("NOMPGM")},
         "IDVARBIL;NUMVARBILPRG", "IDVARBIL = :IDVARBIL"},
    };
    // The fixed condition stays in the SQL and the link to the chapter row goes into the filter.
    // DettagliDellaVariazione can thus replace the link without letting the rows with code '0' or
    // programme 0 back in.
    for (const Detail& d : details) {
        *d.query = Query(this, d.name, L(d.sql), d.source, d.languages, L(d.key));
        (*d.query)->setFilterSql(L(d.link));
        (*d.query)->setMasterSource(d.master);
        Types(*d.query, detailAmounts, FieldType::Amount);
    }
}

// Narrows the chapter rows to one variation of one year. An open dataset is reopened with the new
// rows; a closed one just gets its filter and stays closed.
void TDMVariazioni::FiltraRighe(bool budget, const QString& year, const QString& number)
{
    TCVOraQuery* rows = budget ? CFVarBilCap : CFVarPEGCap;
    const bool open = rows->active();
    rows->close();
    rows->setFilterSql(budget ? L("ESER = :FESER AND NUMVARBIL = :FNUMVAR") : L("ESER = :FESER AND NUMVARPEG = :FNUMVAR"));
    // Parameters are set after the filter, since it is the filter that brings them in. Blanks
    // around the text are dropped, so " 2024 " gives 2024, while an empty or non-numeric text
    // becomes 0 and is searched for as such.
    rows->paramByName(L("FESER")).setAsInteger(year.trimmed().toLongLong());
    rows->paramByName(L("FNUMVAR")).setAsInteger(number.trimmed().toLongLong());
    if (open)
        rows->open();
}

// Outside one variation nothing shows the chapter rows: they read none rather than every row of
// every year.
void TDMVariazioni::TutteLeRighe(bool budget)
{
    TCVOraQuery* rows = budget ? CFVarBilCap : CFVarPEGCap;
    const bool open = rows->active();
    rows->close();
    // The condition is false for every row, so the dataset still opens with its columns but
    // without records.
    rows->setFilterSql(L("1 = 0"));
    if (open)
        rows->open();
}

// Switches a detail dataset between the rows of the current chapter row and those of the whole
// variation. The budget flag has to fit the dataset passed in, because it decides whether the
// filter names IDVARBIL and NUMVARBIL or IDVARPEG and NUMVARPEG.
void TDMVariazioni::DettagliDellaVariazione(TCVOraDataSet* details, bool budget, bool wholeVariation, const QString& year,
                                            const QString& number)
{
    const bool open = details->active();
    details->close();
    const QString id = budget ? L("IDVARBIL") : L("IDVARPEG");
    if (wholeVariation) {
        details->setFilterSql(budget ? L("ESER = :VESER AND NUMVARBIL = :VNUMVAR") : L("ESER = :VESER AND NUMVARPEG = :VNUMVAR"));
        // These parameters are named apart from the master's ESER and number fields, so they hold
        // the variation asked for and not the values of the current chapter row.
        details->paramByName(L("VESER")).setAsInteger(year.trimmed().toLongLong());
        details->paramByName(L("VNUMVAR")).setAsInteger(number.trimmed().toLongLong());
    } else {
        // Rebuilds the link set in buildRows, for instance IDVARPEG = :IDVARPEG, and the rows
        // follow the current chapter row again.
        details->setFilterSql(id + L(" = :") + id);
    }
    if (open)
        details->open();
}

void TDMVariazioni::buildLookUps()
{
    // The chapter list starts without SQL; its text must be set before opening. It is the master
    // of the two queries on CFPEGPERCDC and CFPEGPERPROGR below, which take :IDCAPITOLO from its
    // current record.
    CfCapitoliPegDes = Query(this, "CfCapitoliPegDes", QString(), &DSCapitoliPEGDes, {L("DESANAGRCAP"), L("DESCDR")}, L("IDCAPITOLO"));
    Types(CfCapitoliPegDes, "STANZINI ASSESTATO", FieldType::Amount);
    // No master is linked here, so :IDCAPITOLO has to be set by hand before the query is opened.
    CfVociEc = Query(this, "CfVociEc", L("SELECT c.IDCAPITOLO, c.CODVOCE FROM CFCAPITOLIPEG c WHERE c.IDCAPITOLO = :IDCAPITOLO ORDER BY c.CODVOCE"),
                     &DSVociEc, {}, L("IDCAPITOLO"));
    CfPEGCdc = Query(this, "CfPEGCdc", L("SELECT * FROM CFPEGPERCDC WHERE CODCDC <> '0' AND IDCAPITOLO = :IDCAPITOLO"), &DSPEGCdc, {},
                     L("IDCAPITOLO;CODCDC"));
    CfPEGCdc->setMasterSource(DSCapitoliPEGDes);
    Types(CfPEGCdc, "IMPSTA IMPVARAUM IMPVARDIM ASSESTANNPREC", FieldType::Amount);
    CfPEGPrg = Query(this, "CfPEGPrg", L("SELECT * FROM CFPEGPERPROGR WHERE IDCAPITOLO = :IDCAPITOLO"), &DSPEGPrg, {},
                     L("IDCAPITOLO;IDPROGETTO"));
    CfPEGPrg->setMasterSource(DSCapitoliPEGDes);
    Types(CfPEGPrg, "STANZINI VARAUM VARDIM", FieldType::Amount);

    // The view has a row for each project, and DISTINCT leaves one for each programme. IDCAPITOLO
    // is selected because the projects below take it from here. This query has no master either,
    // so its own :IDCAPITOLO must be set first.
    CfProgrammi = Query(this, "CfProgrammi",
                        L("SELECT DISTINCT IDPROGRAMMA, IDCAPITOLO, ESER, NUMPGM, NOMPGM FROM VWFRMCFPROGETTICAP "
                          "WHERE IDCAPITOLO = :IDCAPITOLO ORDER BY NUMPGM"),
                        &DSProgrammi, {L("NOMPGM")}, L("IDPROGRAMMA"));
    // Both parameters come from the current programme record, so the projects shown belong to that
    // programme within the same chapter.
    CfProgetti = Query(this, "CfProgetti",
                       L("SELECT IDCAPITOLO, IDPROGETTO, ESER, NUMPGT, DESCRI FROM VWFRMCFPROGETTICAP "
                         "WHERE IDPROGRAMMA = :IDPROGRAMMA AND IDCAPITOLO = :IDCAPITOLO ORDER BY NUMPGT"),
                       &DSProgetti, {L("DESCRI")}, L("IDPROGETTO"));
    CfProgetti->setMasterSource(DSProgrammi);

    // DISTINCT is needed because a unit can have several chapters in a year. The outer joins keep
    // units that lack a resource or an intervention; the missing part becomes an empty text. The
    // cross join adds the separator to each row, so an empty VWSELSEPARAT would leave no units at
    // all.
    UebSql = L("SELECT DISTINCT CFCAPITOLIPEG.ESER, CFANAGRAFICAUEB.APP, CFANAGRAFICAUEB.UEB, ") + UnitDescriptionSql() +
        L(" AS DESUEB FROM CFCAPITOLIPEG JOIN CFANAGRAFICAUEB ON CFANAGRAFICAUEB.APP = CFCAPITOLIPEG.APP AND CFANAGRAFICAUEB.UEB = CFCAPITOLIPEG.UEB "
          "LEFT JOIN CFTITOLI t ON t.APP = CFANAGRAFICAUEB.APP AND t.CODTIT = CFANAGRAFICAUEB.CODTIT "
          "LEFT JOIN CFCATEGORIE k ON k.APP = CFANAGRAFICAUEB.APP AND k.CODTIT = CFANAGRAFICAUEB.CODTIT AND k.CODCAT = CFANAGRAFICAUEB.CODCAT "
          "LEFT JOIN CFRISORSE r ON r.APP = CFANAGRAFICAUEB.APP AND r.CODTIT = CFANAGRAFICAUEB.CODTIT AND r.CODCAT = CFANAGRAFICAUEB.CODCAT "
          "AND r.CODRIS = CFANAGRAFICAUEB.CODRIS "
          "LEFT JOIN CFINTERVENTI i ON i.APP = CFANAGRAFICAUEB.APP AND i.CODTIT = CFANAGRAFICAUEB.CODTIT AND i.CODINT = CFANAGRAFICAUEB.CODINT "
          "CROSS JOIN VWSELSEPARAT s ORDER BY CFANAGRAFICAUEB.UEB");
    CFUeb = Query(this, "CFUeb", UebSql, &DSUeb, {L("DESUEB")}, L("APP;UEB"));
}

void TDMVariazioni::buildBalance()
{
    struct Balance {
        const char* name;
        const char* sql;
        TCVOraQuery** query;
        TDataSource** source;
        // Here the master is the address of the member, unlike in buildRows: the totals' sources
        // do not exist yet when the array is filled, and are read only when the loop reaches their
        // details.
        TDataSource** master;
        QStringList languages;
    };
    // The links form a chain: the chapter row gives year and number to the totals, and the totals
    // pass them on to the chapter, CdC and programme lists. Each Tot entry must therefore stay
    // ahead of the entries that name its source as master.
    const Balance balances[] = {
        {"CFVarPEGQuadrTot", "SELECT * FROM VWFRMCFVARPEGQUADRTOT WHERE ESER = :ESER AND NUMVARPEG = :NUMVARPEG", &CFVarPEGQuadrTot,
         &DSVarPEGQuadrTot, &DSVarPEGCap, {}},
        {"CFVarPEGQuadrCAP", "SELECT * FROM VWFRMCFVARPEGQUADRCAP WHERE ESER = :ESER AND NUMVARPEG = :NUMVARPEG ORDER BY APP, CAP, ART",
         &CFVarPEGQuadrCAP, &DSVarPEGQuadrCAP, &DSVarPEGQuadrTot, {L("DESANAGRCAP")}},
        {"CFVarPEGQuadrCdC",
         "SELECT ESER, NUMVARPEG, IDCAPITOLO, DESCDC, VARAUM, VARDIM FROM VWFRMCFVARPEGCDC WHERE ESER = :ESER AND NUMVARPEG = :NUMVARPEG",
         &CFVarPEGQuadrCdC, &DSVarPEGQuadrCdC, &DSVarPEGQuadrTot, {L("DESCDC")}},
        {"CFVarPEGQuadrPrg",
         "SELECT ESER, NUMVARPEG, IDCAPITOLO, DESPROGETTO, DESPROGRAMMA, VARAUM, VARDIM FROM VWFRMCFVARPEGPRG "
         "WHERE ESER = :ESER AND NUMVARPEG = :NUMVARPEG",
         &CFVarPEGQuadrPrg, &DSVarPEGQuadrPrg, &DSVarPEGQuadrTot, {L("DESPROGETTO"), L("DESPROGRAMMA")}},
        {"CFVarBILQuadrTot", "SELECT * FROM VWFRMCFVARBILQUADRTOT WHERE ESER = :ESER AND NUMVARBIL = :NUMVARBIL", &CFVarBILQuadrTot,
         &DSVarBILQuadrTot, &DSVarBilCap, {}},
        {"CFVarBILQuadrCAP", "SELECT * FROM VWFRMCFVARBILQUADRCAP WHERE ESER = :ESER AND NUMVARBIL = :NUMVARBIL ORDER BY APP, CAP, ART",
         &CFVarBILQuadrCAP, &DSVarBILQuadrCAP, &DSVarBILQuadrTot, {L("DESANAGRCAP")}},
        {"CFVarBILQuadrCdC",
         "SELECT ESER, NUMVARBIL, IDCAPITOLO, DESCDC, VARAUM, VARDIM FROM VWFRMCFVARBILCDC WHERE ESER = :ESER AND NUMVARBIL = :NUMVARBIL",
         &CFVarBILQuadrCdC, &DSVarBILQuadrCdC, &DSVarBILQuadrTot, {L("DESCDC")}},
        {"CFVarBILQuadrPrg",
         "SELECT ESER, NUMVARBIL, IDCAPITOLO, DESPROGETTO, DESPROGRAMMA, VARAUM, VARDIM FROM VWFRMCFVARBILPRG "
         "WHERE ESER = :ESER AND NUMVARBIL = :NUMVARBIL",
         &CFVarBILQuadrPrg, &DSVarBILQuadrPrg, &DSVarBILQuadrTot, {L("DESPROGETTO"), L("DESPROGRAMMA")}},
    };
    for (const Balance& b : balances) {
        *b.query = Query(this, b.name, L(b.sql), b.source, b.languages);
        (*b.query)->setMasterSource(*b.master);
        Types(*b.query, "VAR VARCDC VARPRG VARAUM VARDIM", FieldType::Amount);
    }
    AddAppartenenza(CFVarBILQuadrCAP, 10);

    // revenue sums less expenditure sums of increases (MAGG) and decreases (MINN); FPV the change of
    // the multi-year fund chapters
    auto totals = [](const char* view, bool fund) {
        // Zero means that both sides changed by the same amount: revenue increases of 500 against
        // expenditure increases of 300 give MAGG 200, and decreases of 100 on each side give MINN
        // 0. Because of the GROUP BY, a variation without rows in the view gives no record at all,
        // not one with zeros.
        QString sql = L("SELECT ESER, NUMVARBIL, "
                        "CAST(COALESCE(SUM(CASE WHEN APP = 'E' THEN VARAUM ELSE 0 END), 0) - COALESCE(SUM(CASE WHEN APP = 'S' THEN VARAUM ELSE 0 END), 0) AS BIGINT) AS MAGG, "
                        "CAST(COALESCE(SUM(CASE WHEN APP = 'E' THEN VARDIM ELSE 0 END), 0) - COALESCE(SUM(CASE WHEN APP = 'S' THEN VARDIM ELSE 0 END), 0) AS BIGINT) AS MINN");
        // The fund column is added just for the chapter view. An expenditure chapter of the fund
        // with an increase of 500 and a decrease of 200 adds 300.
        if (fund)
            sql += L(", CAST(COALESCE(SUM(CASE WHEN APP = 'S' AND FLFONDOPLUR = 'S' THEN VARAUM - VARDIM ELSE 0 END), 0) AS BIGINT) AS FPV");
        return sql + L(" FROM ") + L(view) + L(" WHERE ESER = :ESER AND NUMVARBIL = :NUMVARBIL GROUP BY ESER, NUMVARBIL");
    };
    TotVarBilCap = Query(this, "TotVarBilCap", totals("VWFRMCFVARBIL", true), &DSTotVarBilCap);
    TotVarBilCdC = Query(this, "TotVarBilCdC", totals("VWFRMCFVARBILCDC", false), &DSTotVarBilCdC);
    TotVarBilPrg = Query(this, "TotVarBilPrg", totals("VWFRMCFVARBILPRG", false), &DSTotVarBilPrg);
    for (TCVOraQuery* q : {TotVarBilCap, TotVarBilCdC, TotVarBilPrg}) {
        // Year and number are the same on all chapter rows of a variation, so the sums cover the
        // whole variation whichever row is current.
        q->setMasterSource(DSVarBilCap);
        Types(q, "MAGG MINN FPV", FieldType::Amount);
    }
}

void TDMVariazioni::buildSurplus()
{
    // The year is tested in the join and not in the WHERE, so a type without figures for that year
    // keeps its row and shows zeros.
    CfAvanzoAppl = Query(this, "CfAvanzoAppl",
                         L("SELECT t.CODTIPOAVDISAV, ") + SurplusTypeSql() +
                             L(" AS DESTIPOAVDISAV, CAST(COALESCE(q.APPLI, 0) AS BIGINT) AS APPLI, CAST(COALESCE(q.DISP, 0) AS BIGINT) AS DISP "
                               "FROM CFTIPIAVDISAV t CROSS JOIN VWSELSEPARAT s "
                               "LEFT JOIN VWFRMCFDATIQUADRI q ON q.CODTIPOAVDISAV = t.CODTIPOAVDISAV AND q.ESER = :ESER "
                               "WHERE t.CODTIPOAVDISAV <= 5 ORDER BY t.CODTIPOAVDISAV"),
                         &DSAvanzoAppl, {L("DESTIPOAVDISAV")}, L("CODTIPOAVDISAV"));
    CfAvanzoAppl->setMasterSource(DSEser);
    // every type, so that the n-th row is the n-th amount of the dialogs
    CfAvanzoCap = Query(this, "CfAvanzoCap",
                        L("SELECT t.CODTIPOAVDISAV, CAST(COALESCE(a.APPLI, 0) AS BIGINT) AS APPLI FROM CFTIPIAVDISAV t "
                          "LEFT JOIN CFVARBILAV a ON a.CODTIPOAVDISAV = t.CODTIPOAVDISAV AND a.IDVARBIL = :IDVARBIL "
                          "WHERE t.CODTIPOAVDISAV <= 5 ORDER BY t.CODTIPOAVDISAV"),
                        &DSAvanzoCap, {}, L("CODTIPOAVDISAV"));
    CfAvanzoCap->setMasterSource(DSVarBilCap);
    // An aggregate without GROUP BY gives exactly one record, so the total reads 0 when the
    // chapter row has no surplus applied.
    TotAppli = Query(this, "TotAppli", L("SELECT CAST(COALESCE(SUM(APPLI), 0) AS BIGINT) AS TOTAPPLI FROM CFVARBILAV WHERE IDVARBIL = :IDVARBIL"),
                     &DSTotAppli);
    TotAppli->setMasterSource(DSVarBilCap);
    // Adds up the surplus over the whole variation, where TotAppli covers the current chapter row
    // alone. The join to CFVARBIL is what turns year and number into the row ids.
    TotAppliVar = Query(this, "TotAppliVar",
                        L("SELECT CAST(COALESCE(SUM(a.APPLI), 0) AS BIGINT) AS TOTAPPLI FROM CFVARBILAV a JOIN CFVARBIL v ON v.IDVARBIL = a.IDVARBIL "
                          "WHERE v.ESER = :ESER AND v.NUMVARBIL = :NUMVARBIL"),
                        &DSTotAppliVar);
    TotAppliVar->setMasterSource(DSVarBilCap);
    for (TCVOraQuery* q : {CfAvanzoAppl, CfAvanzoCap, TotAppli, TotAppliVar})
        Types(q, "APPLI DISP TOTAPPLI", FieldType::Amount);
}

} // namespace corvan::budget
