/*
 * Builds the data sets that the budget prints read, each paired with a data source, and keeps them
 * as children of one module. The constructor creates three groups through Table and Query, which
 * both end in Dress for names, key, language columns and amount types. Inside a group the main set
 * comes first, because its totals take its data source as master and are narrowed by parameters
 * such as :ESER. Some sets start with an empty view or statement and cannot be read until a print
 * fills it in. ChiudiTutto closes the sets between prints and clears their row filters, and
 * instance() hands out the module created last.
 */
#include "budget/preparation/DMStampePEG.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QList>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// Living modules in order of creation, not owned: the constructor appends, the destructor removes,
// and instance() reads the last entry.
QList<TDMStampePEG*> g_instances;

// SQLite hands back untyped values: the amounts are cents.
void Amounts(TDataSet* ds, const char* names)
{
    // Names are separated by spaces, and empty parts are skipped, so an empty string declares no
    // amount column.
    for (const QString& n : L(names).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ds->setColumnType(n, FieldType::Amount);
}

// The common last step of Table and Query. It returns the concrete type it was given, so the
// caller can store a table or a query without a cast, and it fills `out`, which must point to the
// member that later setMasterSource calls read.
template <class T>
T* Dress(T* ds, QObject* owner, const char* name, const char* source, TDataSource** out, const char* languages, const char* key,
         const char* amounts)
{
    ds->setObjectName(L(name));
    ds->setKeyFields(L(key));
    // Language columns are separated by spaces, while key and order fields are passed on whole
    // with semicolons; mixing the two would make one wrong name out of several.
    ds->setMultiLanguageFields(L(languages).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    Amounts(ds, amounts);
    *out = new TDataSource(ds, owner);
    (*out)->setObjectName(L(source));
    return ds;
}

// The last four texts are key, order, languages and amounts. Query takes languages, amounts and
// then the key, and as all of them are plain strings the compiler does not notice a swap. An empty
// view is accepted here for the sets that get theirs at run time.
TCVOraTable* Table(QObject* owner, const char* name, const char* view, const char* source, TDataSource** out, const char* key,
                   const char* order, const char* languages, const char* amounts)
{
    auto* t = Dress(new TCVOraTable(BudgetSession(), L(view), owner), owner, name, source, out, languages, key, amounts);
    t->setOrderFields(L(order));
    return t;
}

// Takes no order fields: a query that needs an order carries ORDER BY in its own statement.
TCVOraQuery* Query(QObject* owner, const char* name, const QString& sql, const char* source, TDataSource** out, const char* languages,
                   const char* amounts, const char* key = "")
{
    return Dress(new TCVOraQuery(BudgetSession(), sql, owner), owner, name, source, out, languages, key, amounts);
}

// The sum of a column of cents as a whole number on both engines, 0 for no value.
QString Sum(const QString& column, const QString& as)
{
    // COALESCE works on each row, so a null amount counts as 0 beside the others: 500, null and
    // 250 give 750. The cast fixes the result as a whole number of cents.
    return QStringLiteral("CAST(SUM(COALESCE(%1, 0)) AS BIGINT) %2").arg(column, as);
}

// Each alias is the prefix followed by the column, so PREV1 becomes SUMPREV1 by default. An empty
// prefix keeps the column's own name, which lets a total use the same field names as the rows it
// sums.
QString Sums(const QStringList& columns, const QString& prefix = L("SUM"))
{
    QStringList out;
    for (const QString& c : columns)
        out << QStringLiteral("CAST(SUM(COALESCE(%1, 0)) AS BIGINT) %2%1").arg(c, prefix);
    return out.join(L(", "));
}

// Adds the calculated ZERO field together with the handler that fills it. Setting the handler
// alone does not create the field.
void ZeroColumn(TDataSet* ds)
{
    ds->addCalcField(L("ZERO"), FieldType::Amount);
    ds->setOnCalcFields(&TDMStampePEG::TblAvDisavCalcFields);
}

const char* kBilAmounts = "ESERCHIUSO ESERCORSO VARAUM VARDIM PREV1 PREV2 PREV3 PREV4 PREV5 TOTALI TOTPREV PREVCASSA";
// The names follow the default prefix of Sums, so the totals computed by PelnoTotals and those
// read from ready-made views can be declared with the same list.
const char* kSumAmounts = "SUMESERCHIUSO SUMESERCORSO SUMVARAUM SUMVARDIM SUMPREV1 SUMPREV2 SUMPREV3 SUMTOTALI SUMTOTPREV SUMPREV4 "
                          "SUMPREV5 SUMPREVCASSA";
// The same eight names are listed again in CreaGruppoPluriennale to build the sums; a column added
// to one list has to be added to the other.
const char* kPlurAmounts = "IMPCHIUSO IMPCORSO IMP1 IMP2 IMP3 IMP4 IMP5 IMPTOT";
// One list for several statements of the third group, both the tables and the queries made by
// `all`, so a change here reaches them together.
const char* k118Amounts = "RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3 CASSA CASSAS PREV1S PREV2S PREV3S STANZIATO PREV SEGNOPREV "
                          "SEGNOPREV1 SEGNOPREV2 SEGNOPREV3 ENTRNORICOR1 ENTRNORICOR2 ENTRNORICOR3 IMPPREV1 IMPPREV2 IMPPREV3 "
                          "A B C D E F G H STANZINI FONDOOBB FONDOEFFET";
// Also the source of the summed columns of TotAvDis118. A name added here enters that SELECT by
// itself, but its SUM alias must still be added by hand to the amounts of that query.
const char* kAvDis118Amounts = "IMPGESTPREV IMPPREV IMPATTUALEPREV IMPPREVPREC IMPAPPLIPREC IMPATTUALEPREC IMPPREVPREV1 "
                               "IMPATTUALEPREV1 IMPPREVPREV2 IMPATTUALEPREV2";

// The customer variant's totals by title (first character of the UEB) and category (second and third).
QString PelnoTotals(const char* view, bool category)
{
    // SERVCONTOTERZI is not among the grouped columns, so it needs an aggregate to be selected at
    // all; MAX gives one value for the group. Only PREV1 of the yearly forecasts is summed here.
    const QString sums = L("MAX(SERVCONTOTERZI) SERVCONTOTERZI, ") +
        Sums({L("ESERCHIUSO"), L("ESERCORSO"), L("VARAUM"), L("VARDIM"), L("PREV1"), L("PREVCASSA")});
    // With year 2024 and a UEB beginning with 102, the title is 1 and the category is 02. The
    // title query gives the ID 20241, the category query 2024102. The title query needs :ESER
    // alone, the category query :CODTIT as well.
    if (!category)
        return L("SELECT CAST(ESER AS VARCHAR(10)) || SUBSTR(UEB, 1, 1) ID, ESER, SUBSTR(UEB, 1, 1) CODTIT, ") + sums + L(" FROM ") +
            L(view) + L(" WHERE ESER = :ESER GROUP BY ESER, SUBSTR(UEB, 1, 1)");
    // the key from the grouped parts: PostgreSQL takes no other expression of the code
    return L("SELECT CAST(ESER AS VARCHAR(10)) || SUBSTR(UEB, 1, 1) || SUBSTR(UEB, 2, 2) ID, ESER, SUBSTR(UEB, 1, 1) CODTIT, "
             "SUBSTR(UEB, 2, 2) CODCAT, ") +
        sums + L(" FROM ") + L(view) +
        L(" WHERE ESER = :ESER AND SUBSTR(UEB, 1, 1) = :CODTIT GROUP BY ESER, SUBSTR(UEB, 1, 1), SUBSTR(UEB, 2, 2)");
}

} // namespace

TDMStampePEG::TDMStampePEG(QObject* parent) : QObject(parent)
{
    setObjectName(L("DMStampePEG"));
    // The three groups are independent: a master source is always taken from the same group, so
    // only the order inside each method matters.
    CreaGruppiAnnuali();
    CreaGruppoPluriennale();
    CreaGruppo118();
    // Registered last, so instance() cannot return this module before its data sets exist.
    g_instances.append(this);
}

TDMStampePEG::~TDMStampePEG()
{
    // After this, instance() falls back to the module created before this one, or to null if none
    // is left.
    g_instances.removeAll(this);
}

// Null while no module exists, so the caller has to check. With several modules alive the newest
// wins, whichever form created it.
TDMStampePEG* TDMStampePEG::instance()
{
    return g_instances.isEmpty() ? nullptr : g_instances.last();
}

void TDMStampePEG::TblAvDisavCalcFields(TDataSet& ds)
{
    // The handler is shared by data sets with and without a ZERO field; where the field is absent
    // it does nothing. The value is a 64-bit integer because amounts are held in cents.
    if (TField* zero = ds.findField(L("ZERO")))
        zero->setValue(QVariant::fromValue<qlonglong>(0));
}

void TDMStampePEG::ChiudiTutto()
{
    // The search covers the module's children, so a data set created with another owner would stay
    // open. Clearing the filter keeps one print's row condition from narrowing the next.
    // Server-side conditions, views and master sources are left as they are.
    for (TCVOraDataSet* ds : findChildren<TCVOraDataSet*>()) {
        ds->close();
        ds->setFiltered(false);
        ds->setFilter(QString());
    }
}

QString TDMStampePEG::VistaAllegato7(const QString& baseView, const QString& year, const QString& multiYear)
{
    // The years are compared as trimmed text, before any conversion, so two equal texts give the
    // base view even when they are not numbers.
    if (multiYear.trimmed() == year.trimmed())
        return baseView;
    bool okY = false, okP = false;
    const qint64 y = year.trimmed().toLongLong(&okY);
    const qint64 p = multiYear.trimmed().toLongLong(&okP);
    // For the budget year 2024, 2025 selects the view ending in P1 and 2026 the one ending in P2.
    // P2 is also the result for the other cases that get here: an earlier year, a later one, or a
    // text that is not a number.
    return baseView + (okY && okP && p == y + 1 ? L("P1") : L("P2"));
}

// A main set must be created before the totals that hang on it: Table and Query fill its data
// source pointer, and setMasterSource reads that pointer at once.
void TDMStampePEG::CreaGruppiAnnuali()
{
    // 1. annual budget, traditional layout
    TblStampaBilancioE = Table(this, "TblStampaBilancioE", "VWPRNCFSTAMPABILANCIOPREVE", "DSStampaBilancioE", &DSStampaBilancioE,
                               "ESER;APP;UEB", "ESER;UEB", "DESTIT DESCAT DESRISORSA RILIVA NOTE", kBilAmounts);
    TblDettaglioTitE = Table(this, "TblDettaglioTitE", "VWPRNDETTAGLIOTITOLIE", "DSStampaDettaglioTitE", &DSStampaDettaglioTitE, "ESER",
                             "", "", kSumAmounts);
    TblDettaglioTitE->setMasterSource(DSStampaBilancioE);
    // The parameter bears the name of a master column, so the totals are those of the year on the
    // master's current row.
    TblDettaglioTitE->setFilterSql(L("ESER = :ESER"));
    TblDettaglioCatE = Table(this, "TblDettaglioCatE", "VWPRNDETTAGLIOCATEGORIEE", "DSStampaDettaglioCatE", &DSStampaDettaglioCatE,
                             "ESER;CODTIT", "ESER;CODTIT;CODCAT", "", kSumAmounts);
    TblDettaglioCatE->setFilterSql(L("ESER = :ESER and  CODTIT = :CODTIT"));
    TblStampaBilancioS = Table(this, "TblStampaBilancioS", "VWPRNCFSTAMPABILANCIOPREVS", "DSStampaBilancioS", &DSStampaBilancioS,
                               "ESER;APP;UEB", "ESER;APP;UEB", "DESTIT DESCAT DESSER DESINT RILIVA NOTE", kBilAmounts);
    TblDettaglioTitS = Table(this, "TblDettaglioTitS", "VWPRNDETTAGLIOTITOLIS", "DSStampaDettaglioTitS", &DSStampaDettaglioTitS, "ESER",
                             "", "", kSumAmounts);
    TblDettaglioTitS->setMasterSource(DSStampaBilancioS);
    TblDettaglioTitS->setFilterSql(L("ESER = :ESER"));
    TblDettaglioServizi = Table(this, "TblDettaglioServizi", "VWPRNDETTAGLIOSERVIZI", "DSStampaDettaglioServizi", &DSStampaDettaglioServizi,
                                "ESER;CODTIT;CODCAT", "ESER;CODTIT;CODCAT;CODSER", "", kSumAmounts);
    TblDettaglioServizi->setMasterSource(DSStampaBilancioS);
    // Title and category narrow the totals along with the year, which leaves the services of one
    // category, sorted by CODSER.
    TblDettaglioServizi->setFilterSql(L("ESER = :ESER and CODTIT = :CODTIT and CODCAT = :CODCAT"));

    // 2. the customer layout variant
    TblStampaBilancioEPelno = Table(this, "TblStampaBilancioEPelno", "VWPRNBILPREVPELNOE", "DSStampaBilancioEPelno",
                                    &DSStampaBilancioEPelno, "UEB", "ESER;UEB", "DESTIT DESCAT DESRISORSA", kBilAmounts);
    // The totals of this variant are computed from the same view the master reads, not from
    // separate total views as in the traditional layout, so rows and totals rest on the same
    // figures.
    TblDettaglioTitEPelno = Query(this, "TblDettaglioTitEPelno", PelnoTotals("VWPRNBILPREVPELNOE", false), "DSStampaDettaglioTitEPelno",
                                  &DSStampaDettaglioTitEPelno, "", kSumAmounts);
    TblDettaglioTitEPelno->setMasterSource(DSStampaBilancioEPelno);
    TblDettaglioCatEPelno = Query(this, "TblDettaglioCatEPelno", PelnoTotals("VWPRNBILPREVPELNOE", true), "DSStampaDettaglioCatEPelno",
                                  &DSStampaDettaglioCatEPelno, "", kSumAmounts);
    // The category query also uses :CODTIT, so it holds the categories of the title on the
    // master's current row, not those of the whole year.
    TblDettaglioCatEPelno->setMasterSource(DSStampaBilancioEPelno);
    TblStampaBilancioSPelno = Table(this, "TblStampaBilancioSPelno", "VWPRNBILPREVPELNOS", "DSStampaBilancioSPelno",
                                    &DSStampaBilancioSPelno, "UEB", "ESER;UEB", "DESTIT DESCAT DESSER DESINT", kBilAmounts);
    TblDettaglioTitSPelno = Query(this, "TblDettaglioTitSPelno", PelnoTotals("VWPRNBILPREVPELNOS", false), "DSStampaDettaglioTitSPelno",
                                  &DSStampaDettaglioTitSPelno, "", kSumAmounts);
    TblDettaglioTitSPelno->setMasterSource(DSStampaBilancioSPelno);
    TblDettaglioCatSPelno = Query(this, "TblDettaglioCatSPelno", PelnoTotals("VWPRNBILPREVPELNOS", true), "DSStampaDettaglioCatSPelno",
                                  &DSStampaDettaglioCatSPelno, "", kSumAmounts);
    TblDettaglioCatSPelno->setMasterSource(DSStampaBilancioSPelno);

    // 3. the other annual statements
    TblRiepGenSpese = Query(this, "TblRiepGenSpese", L("select * from VWPRNCFRIEPGENBILPREVS"), "DSStampaRiepGenSpese",
                            &DSStampaRiepGenSpese,
                            "DESTIT DESCAT DESSER DESUNO DESDUE DESTRE DESQUATTRO DESCINQUE DESSEI DESSETTE DESOTTO DESNOVE DESDIECI "
                            "DESUNDICI DESDODICI",
                            "UNO DUE TRE QUATTRO CINQUE SEI SETTE OTTO NOVE DIECI UNDICI DODICI TOT");
    TblRiepGenSpese->setFetchRows(1);
    TblRisDiff = Query(this, "TblRisDiff", L("select * from VWPRNRISULTATIDIFF"), "DSStampaRisDiff", &DSStampaRisDiff, "",
                       "ENTRATETIT SPESECORR DIFF ENTRATEFIN SPESEFIN SALDONETTO");
    // Holds both the plain names and their SUM forms, because the same list is given to the detail
    // tables and to the title totals of the two blocks below.
    const char* delAmounts = "ESERCHIUSO ESERCORSO VARAUM VARDIM PREV1 SUMESERCHIUSO SUMESERCORSO SUMVARAUM SUMVARDIM SUMPREV1";
    TblDelReg = Table(this, "TblDelReg", "VWPRNCFSTAMPABILPREVDELREG", "DSStampaFunDelReg", &DSStampaFunDelReg, "ESER;APP;UEB",
                      "ESER;APP;UEB", "DESTIT DESCAT DESSER DESINT RILIVA", delAmounts);
    TblDettTitDelReg = Table(this, "TblDettTitDelReg", "VWPRNDETTTITDELREG", "DSDettTitDelReg", &DSDettTitDelReg, "ESER", "", "",
                             delAmounts);
    TblDettTitDelReg->setMasterSource(DSStampaFunDelReg);
    TblDettTitDelReg->setFilterSql(L("ESER = :ESER"));
    TblFondiCom = Table(this, "TblFondiCom", "VWPRNCFSTAMPABILPREVFONDICOM", "DSStampaFondiCom", &DSStampaFondiCom, "ESER;APP;UEB", "",
                        "DESTIT DESCAT DESSER DESINT RILIVA", delAmounts);
    TblDettTitFondiCom = Table(this, "TblDettTitFondiCom", "VWPRNDETTTITFONDICOM", "DSDettTitFondiCom", &DSDettTitFondiCom, "ESER",
                               "ESER", "", delAmounts);
    TblDettTitFondiCom->setMasterSource(DSStampaFondiCom);
    TblDettTitFondiCom->setFilterSql(L("ESER = :ESER"));

    // 4. administration surplus and deficit
    const char* avAmounts = "IMPORTOCHIUSO IMPORTOCORSO IMPORTO AUMENTO DIMINUZIONE IMPPREV1 IMPPREV2 IMPPREV3 IMPPREV4 IMPORTOPLUR";
    // The statement has no condition on the year, so on its own it returns the rows of all years
    // in the view.
    TblAvDisav = Query(this, "TblAvDisav", L("select * from VWPRNAVDISAV"), "DSStampaAvDisav", &DSStampaAvDisav, "DESTIPOAVDISAV",
                       avAmounts);
    ZeroColumn(TblAvDisav);
    // Grouping by year and FLAVDISAV gives a separate total for each value of the flag, so a year
    // can have more than one row.
    TblTotAvDis = Query(this, "TblTotAvDis",
                        L("SELECT ESER, ") +
                            Sums({L("IMPORTOCHIUSO"), L("IMPORTOCORSO"), L("AUMENTO"), L("DIMINUZIONE"), L("IMPORTO"), L("IMPPREV1"),
                                  L("IMPPREV2"), L("IMPPREV3"), L("IMPPREV4"), L("IMPORTOPLUR")}) +
                            L(", FLAVDISAV FROM VWPRNAVDISAV GROUP BY ESER, FLAVDISAV ORDER BY ESER"),
                        "DSTotAvDis", &DSTotAvDis, "",
                        "SUMIMPORTOCHIUSO SUMIMPORTOCORSO SUMAUMENTO SUMDIMINUZIONE SUMIMPORTO SUMIMPPREV1 SUMIMPPREV2 SUMIMPPREV3 "
                        "SUMIMPPREV4 SUMIMPORTOPLUR");
    ZeroColumn(TblTotAvDis);
}

void TDMStampePEG::CreaGruppoPluriennale()
{
    const QStringList plur = {L("IMPCHIUSO"), L("IMPCORSO"), L("IMP1"), L("IMP2"), L("IMP3"), L("IMP4"), L("IMP5"), L("IMPTOT")};
    // The empty prefix makes a summed IMP1 come back as IMP1, so the totals below can be declared
    // with kPlurAmounts just like the detail rows.
    const QString sums = Sums(plur, QString());
    // The order keeps the rows of one function, service and title together, with PRG last, so that
    // the parts of one intervention follow each other.
    TblStampaServizi = Query(this, "TblStampaServizi",
                             L("select * from VWFRMCFSTAMPABILRIEPPERSER order by codfnz, codser, codtit, codint, prg"), "DSStampaServizi",
                             &DSStampaServizi, "DESSER DESTIT DESINT", kPlurAmounts);
    TblStampaInterventi = Query(this, "TblStampaInterventi", L("SELECT * FROM VWPRNRIEPPERINT ORDER BY CODTIT, CODINT, PRG"),
                                "DSStampaInterventi", &DSStampaInterventi, "DESTIT DESINT", kPlurAmounts);
    // the title's sums of a service by part of the programme
    TblTotTitoloPerServ = Query(this, "TblTotTitoloPerServ",
                                L("SELECT ESER, CODFNZ, CODSER, CODTIT, PRG, ") + sums +
                                    L(" FROM VWFRMCFSTAMPABILRIEPPERSER WHERE ESER = :ESER AND CODFNZ = :CODFNZ AND CODSER = :CODSER "
                                      "AND CODTIT = :CODTIT GROUP BY ESER, CODFNZ, CODSER, CODTIT, PRG ORDER BY PRG"),
                                "DSTotTitoloPerServ", &DSTotTitoloPerServ, "", kPlurAmounts);
    // The master's row fixes year, function, service and title, so what remains is one row for
    // each PRG of that title.
    TblTotTitoloPerServ->setMasterSource(DSStampaServizi);
    // a service's sums by part, then the line of both parts
    TblTotServizio = Query(this, "TblTotServizio",
                           L("SELECT PRG, MAX(TIPO) TIPO, ") + sums +
                               L(" FROM VWFRMCFSTAMPABILRIEPPERSER WHERE ESER = :ESER AND CODFNZ = :CODFNZ AND CODSER = :CODSER "
                                 "AND TIPO IN ('CO', 'SV') GROUP BY PRG UNION ALL SELECT 3 PRG, 'T' TIPO, ") +
                               sums +
                               L(" FROM VWFRMCFSTAMPABILRIEPPERSER WHERE ESER = :ESER AND CODFNZ = :CODFNZ AND CODSER = :CODSER "
                                 "AND TIPO IN ('CO', 'SV') ORDER BY 1"),
                           "DSTotServizio", &DSTotServizio, "", kPlurAmounts);
    // Both halves of the union carry the same conditions, so the T line equals the sum of the part
    // lines; change them together. The second half has no GROUP BY and therefore yields exactly
    // one row. Its constant PRG 3 places it after parts 1 and 2, as ORDER BY 1 sorts the whole
    // union by PRG.
    TblTotServizio->setMasterSource(DSStampaServizi);
    TblTotTitoloPerInt = Query(this, "TblTotTitoloPerInt",
                               L("SELECT ESER, CODTIT, PRG, ") + sums +
                                   L(" FROM VWPRNRIEPPERINT WHERE ESER = :ESER AND CODTIT = :CODTIT GROUP BY ESER, CODTIT, PRG ORDER BY PRG"),
                               "DSTotTitoloPerInt", &DSTotTitoloPerInt, "", kPlurAmounts);
    TblTotTitoloPerInt->setMasterSource(DSStampaInterventi);
    // PRG is filtered but not grouped, so a title comes back as a single row. With IMP1 of 100 in
    // part 1 and 50 in part 2 the row shows 150, and rows numbered 3 or higher add nothing.
    TblTotInterventi = Query(this, "TblTotInterventi",
                             L("SELECT ESER, CODTIT, ") + sums +
                                 L(" FROM VWPRNRIEPPERINT WHERE ESER = :ESER AND CODTIT = :CODTIT AND PRG < 3 GROUP BY ESER, CODTIT"),
                             "DSTotInterventi", &DSTotInterventi, "", kPlurAmounts);
    TblTotInterventi->setMasterSource(DSStampaInterventi);

    // set at run time by the multi-year print (view, key, master, filter)
    TblTotBilPlurS = Table(this, "TblTotBilPlurS", "", "DSTotBilPlurS", &DSTotBilPlurS, "", "", "", kPlurAmounts);
    TblTotRiepPrg = Table(this, "TblTotRiepPrg", "", "DSTotRiepPrg", &DSTotRiepPrg, "PRG", "", "", kPlurAmounts);
    TblTotaliPlurS = Query(this, "TblTotaliPlurS", QString(), "DSTotaliPlurS", &DSTotaliPlurS, "", kPlurAmounts);
    // The amount types are tied to names before the statement is known, so the SQL set later must
    // return its columns under exactly these aliases.
    TotaliRiepPrg = Query(this, "TotaliRiepPrg", QString(), "DSTotaliRiepPrg", &DSTotaliRiepPrg, "",
                          "SUMESERCHIUSO SUMESERCORSO SUMTOTCONS1 SUMTOTCONS2 SUMTOTCONS3 SUMTOTCONS4 SUMTOTCONS5 SUMTOTALE");
}

void TDMStampePEG::CreaGruppo118()
{
    const char* eKey = "ESER;CODICE";
    // The programme code and title do not identify a row by themselves here; NUMRIGA completes the
    // key.
    const char* sKey = "ESER;CODMISPROGRSTR;CODTIT;NUMRIGA";
    const char* eLang = "DESTIT DESTIPOLOG DESNUMRIGA";
    const char* sLang = "DESMIS DESPROGR DESTIT DESNUMRIGA";
    // The ASSEST table below differs from this one only in its view: key, language columns and
    // amounts are the same. The expenditure tables that follow share their settings in the same
    // way, so a change to one usually belongs in its siblings.
    VWCFBilPre118E = Table(this, "VWCFBilPre118E", "VWPRNCFBILPREE118", "DSCFBilPre118E", &DSCFBilPre118E, eKey, "", eLang, k118Amounts);
    VWCFBilPre118EAssest = Table(this, "VWCFBilPre118EAssest", "VWPRNCFBILPREE118ASSEST", "DSCFBilPre118EAssest", &DSCFBilPre118EAssest,
                                 eKey, "", eLang, k118Amounts);
    VWCFBilPreS118 = Table(this, "VWCFBilPreS118", "VWPRNCFBILPRES118", "DSCFBillPreS118", &DSCFBillPreS118, sKey, "", sLang, k118Amounts);
    VWCFBilPreS118Assest = Table(this, "VWCFBilPreS118Assest", "VWPRNCFBILPRES118ASSEST", "DSCFBillPreS118Assest",
                                 &DSCFBillPreS118Assest, sKey, "", sLang, k118Amounts);
    VWCFBilPreSFDel118 = Table(this, "VWCFBilPreSFDel118", "VWPRNCFBILPRESFDEL118", "DSCFBillPreSFDel118", &DSCFBillPreSFDel118, sKey,
                               "", sLang, k118Amounts);
    VWCFBilPreSFondiUE118 = Table(this, "VWCFBilPreSFondiUE118", "VWPRNCFBILPRESFONDIUE118", "DSCFBillPreSFondiUE118",
                                  &DSCFBillPreSFondiUE118, sKey, "", sLang, k118Amounts);

    // The tables with this key hold one row for each year, mission and programme, and their
    // amounts lie side by side in numbered columns. Those columns are declared by name, so a P1 or
    // P2 view put in place of the base view has to return the same ones.
    const char* a7Key = "ESER;CODMIS;CODPROGR";
    const char* a7Lang = "DESMIS DESPROGR";
    VWCFBilPre118Alleg7B1 = Table(this, "VWCFBilPre118Alleg7B1", "VWPRNCFBILPRE118ALLEG7B1", "DSCFBilPre118Alleg7B1",
                                  &DSCFBilPre118Alleg7B1, a7Key, "", a7Lang,
                                  "IMP101 IMP102 IMP103 IMP104 IMP105 IMP106 IMP107 IMP108 IMP109 IMP110 IMPTOT");
    VWCFBilPre118Alleg7B2 = Table(this, "VWCFBilPre118Alleg7B2", "VWPRNCFBILPRE118ALLEG7B2", "DSCFBilPre118Alleg7B2",
                                  &DSCFBilPre118Alleg7B2, a7Key, "", a7Lang,
                                  "IMP201 IMP202 IMP203 IMP204 IMP205 IMPTOT200 IMP301 IMP302 IMP303 IMP304 IMPTOT300");
    VWCFBilPre118Alleg7B4 = Table(this, "VWCFBilPre118Alleg7B4", "VWPRNCFBILPRE118ALLEG7B4", "DSCFBilPre118Alleg7B4",
                                  &DSCFBilPre118Alleg7B4, a7Key, "", a7Lang, "IMP401 IMP402 IMP403 IMP404 IMPTOT400");
    VWCFBilPre118Alleg7B7 = Table(this, "VWCFBilPre118Alleg7B7", "VWPRNCFBILPRE118ALLEG7B7", "DSCFBilPre118Alleg7B7",
                                  &DSCFBilPre118Alleg7B7, a7Key, "", a7Lang, "IMP701 IMP702 IMPTOT700");
    VWBilPFinLiv4 = Table(this, "VWBilPFinLiv4", "VWPRNBILPFINLIV4", "DSBilPFinLiv4", &DSBilPFinLiv4, "ESER;APP;CODICE", "", "DES DESAPP",
                          "STANZIATO CASSA");

    // Reads a whole view with neither a key nor an order, and declares the shared amounts. A set
    // that needs an order or other amounts has to call Query directly, as the ones after the loop
    // below do.
    auto all = [this](const char* name, const char* view, const char* source, TDataSource** out, const char* languages) {
        return Query(this, name, L("SELECT * FROM ") + L(view), source, out, languages, k118Amounts);
    };
    VWCFBilPreERiep118 = all("VWCFBilPreERiep118", "VWPRNCFBILPRERIEPE118", "DSCFBilPreERiep118", &DSCFBilPreERiep118, "DESTIT DESNUMRIGA");
    VWCFBilPreRiepTS118 = all("VWCFBilPreRiepTS118", "VWPRNCFBILPRERIEPTS118", "DSCFBilPreRiepTS118", &DSCFBilPreRiepTS118,
                              "DESTIT DESNUMRIGA");
    VWCFBilPreRiepMS118 = all("VWCFBilPreRiepMS118", "VWPRNCFBILPRERIEPMS118", "DSCFBilPreRiepMS118", &DSCFBilPreRiepMS118,
                              "DESMIS DESNUMRIGA");
    VW118QGenRias = all("VW118QGenRias", "VWPRN118QGENRIAS", "DS118QGenRias", &DS118QGenRias, "DESTIT DESTITS");
    VWCFBilPre118EPerCat = all("VWCFBilPre118EPerCat", "VWPRNCFBILPRE118EPERCAT", "DS118EPerCat", &DS118EPerCat, "DESTIT DESTIPOL DESCAT");
    VWFPV = all("VWFPV", "VWPRNFPV", "DSFPV", &DSFPV, "DESMIS DESPROGR");
    VWCFBilPlurRiepMAC118 = all("VWCFBilPlurRiepMAC118", "VWPRNCFBILPLURRIEPMAC118", "DSCFBilPlurRiepMAC118", &DSCFBilPlurRiepMAC118,
                                "DESTIT DESMAC");
    VWCFBilPre118EqBil = all("VWCFBilPre118EqBil", "VWPRNCFBILPRE118EQBIL", "DSCFBilPre118EqBil", &DSCFBilPre118EqBil, "DES");
    VWCFBilPre118LimDeb = all("VWCFBilPre118LimDeb", "VWPRNCFBILPRE118LIMDEB", "DSCFBilPre118LimDeb", &DSCFBilPre118LimDeb, "DES");
    VWCFBilPre118RisAmmPres = all("VWCFBilPre118RisAmmPres", "VWPRNCFBILPRE118RISAMMPRES", "DSCFBilPre118RisAmmPres",
                                  &DSCFBilPre118RisAmmPres, "DES");
    VWCFBilPre118FSC = Query(this, "VWCFBilPre118FSC", L("SELECT * FROM VWPRNCFBILPREFSC118 ORDER BY UEB118, NUMRIGA"), "DSBilPre118FSC",
                             &DSBilPre118FSC, "DESTIT DES", k118Amounts);
    // Only the handler is set here, not the field, so it has an effect just where the data set has
    // a ZERO field.
    for (TCVOraQuery* q : {VWCFBilPreERiep118, VWCFBilPreRiepTS118, VWCFBilPreRiepMS118, VW118QGenRias, VWCFBilPre118EPerCat, VWFPV,
                           VWCFBilPlurRiepMAC118})
        q->setOnCalcFields(&TDMStampePEG::TblAvDisavCalcFields);

    TblAvDisav118 = Query(this, "TblAvDisav118", L("select * from VWPRNAVDISAV118"), "DSAvDisav118", &DSAvDisav118, "DESTIPOAVDISAV",
                          kAvDis118Amounts);
    QStringList av;
    // This split keeps empty parts, unlike the one in Amounts: a double space in the constant
    // would put a nameless column into the SELECT and break the statement.
    for (const QString& c : L(kAvDis118Amounts).split(QLatin1Char(' ')))
        av << c;
    // One row for each year and flag value. The aliases come from Sums, so IMPPREV returns as
    // SUMIMPPREV, and the amounts list has to spell them the same way.
    TotAvDis118 = Query(this, "TotAvDis118",
                        L("SELECT ESER, FLAVDISAV, ") + Sums(av) + L(" FROM VWPRNAVDISAV118 GROUP BY ESER, FLAVDISAV ORDER BY ESER"),
                        "DSTotAvDis118", &DSTotAvDis118, "",
                        "SUMIMPGESTPREV SUMIMPPREV SUMIMPATTUALEPREV SUMIMPPREVPREC SUMIMPAPPLIPREC SUMIMPATTUALEPREC SUMIMPPREVPREV1 "
                        "SUMIMPATTUALEPREV1 SUMIMPPREVPREV2 SUMIMPATTUALEPREV2");
    TblAvDisav118->setOnCalcFields(&TDMStampePEG::TblAvDisavCalcFields);
    TotAvDis118->setOnCalcFields(&TDMStampePEG::TblAvDisavCalcFields);

    // the multi-year tied fund of the expenditure it covers, by year: current (title 1), capital (title 2), all
    auto fund = [](const char* suffix, const char* where) {
        // The suffix goes into each alias: with COR, FPLURV becomes FPLIRSPESECOR, FPLURV1 becomes
        // FPLIRSPESECOR1 and FPREC becomes FPLIRSPESECORPREC. The amounts given to Query must
        // match these names.
        const QString as = L("FPLIRSPESE") + L(suffix);
        return L("SELECT ESER, ") + Sum(L("FPLURV"), as) + L(", ") + Sum(L("FPLURV1"), as + L("1")) + L(", ") +
            Sum(L("FPLURV2"), as + L("2")) + L(", ") + Sum(L("FPREC"), as + L("PREC")) + L(" FROM VWPRNFPVBILE WHERE ") + L(where) +
            L(" GROUP BY ESER");
    };
    FPlurSCor = Query(this, "FPlurSCor", fund("COR", "TIT118 = 1"), "DSFPlurSCor", &DSFPlurSCor, "",
                      "FPLIRSPESECOR FPLIRSPESECOR1 FPLIRSPESECOR2 FPLIRSPESECORPREC");
    FPlurSCC = Query(this, "FPlurSCC", fund("CC", "TIT118 = 2"), "DSFPlurSCC", &DSFPlurSCC, "",
                     "FPLIRSPESECC FPLIRSPESECC1 FPLIRSPESECC2 FPLIRSPESECCPREC");
    // Has no condition on the title, so it also counts rows outside titles 1 and 2 if the view has
    // them. The empty prefix keeps the view's column names, and FPREC is not summed here.
    FPlutTot = Query(this, "FPlutTot",
                     L("SELECT ESER, ") + Sums({L("FPLURV"), L("FPLURV1"), L("FPLURV2")}, QString()) +
                         L(" FROM VWPRNFPVBILE GROUP BY ESER"),
                     "DSFPlutTot", &DSFPlutTot, "", "FPLURV FPLURV1 FPLURV2");
    // each year's cash balance beside the previous year's (0 when that year has none)
    CFSaldiCassa = Query(this, "CFSaldiCassa",
                         L("SELECT s.ESER, COALESCE(s.IMPORTO, 0) IMPORTO, COALESCE(p.IMPORTO, 0) IMPORTOPREC, s.CODSES, s.TMSLOCK "
                           "FROM CFSALDICASSA s LEFT JOIN CFSALDICASSA p ON p.ESER = s.ESER - 1 ORDER BY s.ESER"),
                         "DSSaldiCassa", &DSSaldiCassa, "", "IMPORTO IMPORTOPREC");
}

} // namespace corvan::budget
