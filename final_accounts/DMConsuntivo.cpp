/*
 * Sets up the queries of the final-account forms, with their data sources, on the budget session.
 * One local helper in the constructor makes each query and its source; afterwards the constructor
 * adds amount types and a master link where needed, without opening a query itself. The queries
 * fall into two groups: some read all years at once, while others have ESER, and for monitoring
 * also CODSES, as parameters that need values before opening. The object makes itself the shared
 * instance on construction and withdraws on destruction.
 */
#include "final_accounts/DMConsuntivo.h"

#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Points to the object constructed last and does not own it.
TDMConsuntivo* g_instance = nullptr;

// The placeholder stands directly before ORDER BY, so a text put there must bring its own line
// break; an empty one leaves the two-line statement.
const char* const kYears = "SELECT ESER, ESER AS ID FROM VWFRMESERPEG\n%1ORDER BY ESER DESC";

} // namespace

TDMConsuntivo::TDMConsuntivo(QObject* parent) : QObject(parent)
{
    setObjectName(L("DMConsuntivo"));
    g_instance = this;
    m_session = budget::BudgetSession();
    // Creates a query and its data source, both children of this object, so Qt frees them with it.
    // The source goes out through the pointer and the query is the return value, which lets one
    // call fill both members.
    const auto query = [this](const char* name, const QString& sql, TDataSource** source, const QStringList& languages, const char* key) {
        auto* q = new TCVOraQuery(m_session, sql, this);
        q->setObjectName(L(name));
        q->setKeyFields(L(key));
        q->setMultiLanguageFields(languages);
        *source = new TDataSource(q, this);
        return q;
    };
    // The empty argument removes the placeholder, which would otherwise stay in the SQL as "%1".
    CFAnno = query("CFAnno", L(kYears).arg(QString()), &DSAnno, {}, "ESER");
    QueryAnniGenerati = query("QueryAnniGenerati", L("SELECT DISTINCT ESER, ESER AS ID FROM VWPRNCFSTAMPACONSE ORDER BY ESER DESC"),
                              &DSQAnniGenerati, {}, "ESER");
    QueryAnniGenerati118 = query("QueryAnniGenerati118", L("SELECT DISTINCT ESER, ESER AS ID FROM CFCONSS118 ORDER BY ESER DESC"),
                                 &DSQAnniGenerati118, {}, "ESER");
    // the fund's rows keep the type's description in every language
    VwPRNCFConsFSC118 = query("VwPRNCFConsFSC118", L("SELECT * FROM VWPRNCFCONSFSC118 ORDER BY UEB118, NUMRIGA"), &DsVwPRNCFConsFSC118,
                              {L("DES")}, "ESER;UEB118;NUMRIGA");
    // ESER is part of the key because the view is read without a year filter, and the same NUMRIGA
    // may occur in more than one year.
    VwPRNCFConsEqBil118 =
        query("VwPRNCFConsEqBil118", L("SELECT * FROM VWPRNCFCONSEQBIL118 ORDER BY NUMRIGA"), &DsVwPRNCFConsEqBil118, {}, "ESER;NUMRIGA");
    VwPRNCFConsRisAmm118 =
        query("VwPRNCFConsRisAmm118", L("SELECT * FROM VWPRNCFCONSRISAMM118 ORDER BY NUMRIGA"), &DsVwPRNCFConsRisAmm118, {}, "ESER;NUMRIGA");
    // the amounts are cents (SQLite gives a view's columns untyped); the percentage stays a number
    for (auto [q, columns] : {std::pair{VwPRNCFConsFSC118, QStringList{L("IMPRESCORR"), L("IMPRESPREC"), L("IMPTOTRES"), L("IMPMINIMO"), L("IMPFONDO")}},
                              std::pair{VwPRNCFConsEqBil118, QStringList{L("IMPORTO")}},
                              std::pair{VwPRNCFConsRisAmm118, QStringList{L("IMPCOMP"), L("IMPRES"), L("IMPTOT")}}})
        for (const QString& c : columns)
            q->setColumnType(c, FieldType::Amount);
    // These description columns are handled per language. Expenditure has a deeper breakdown than
    // revenue, so the two sides need separate lists.
    const QStringList revenueLevels{L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESANAGRCAP")};
    const QStringList expenditureLevels{L("DESTIT"), L("DESFNZ"), L("DESSER"), L("DESINT"), L("DESANAGRCAP")};
    // The leading blank matters: the text is appended straight after ":ESER" or ":CODSES" and
    // would otherwise run into the parameter's name.
    const QString order = L(" ORDER BY UEB, CAP, ART");
    CFStampaConsE = query("CFStampaConsE", L("SELECT * FROM VWPRNCFSTAMPACONSE WHERE ESER = :ESER") + order, &DsStampaConsE, revenueLevels, "UEB");
    CFStampaConsS =
        query("CFStampaConsS", L("SELECT * FROM VWPRNCFSTAMPACONSS WHERE ESER = :ESER") + order, &DsStampaConsS, expenditureLevels, "UEB");
    VWCFSTAMPACONSSREG = query("VWCFSTAMPACONSSREG", L("SELECT * FROM VWCFSTAMPACONSSREG WHERE ESER = :ESER") + order,
                               &DsVWCFSTAMPACONSSREG, expenditureLevels, "UEB");
    VWCFSTAMPACONSSCOM = query("VWCFSTAMPACONSSCOM", L("SELECT * FROM VWCFSTAMPACONSSCOM WHERE ESER = :ESER") + order,
                               &DsVWCFSTAMPACONSSCOM, expenditureLevels, "UEB");
    const QString session = L(" WHERE ESER = :ESER AND CODSES = :CODSES");
    CFSTAMPAMONITORAGGIOE = query("CFSTAMPAMONITORAGGIOE", L("SELECT * FROM VWPRNCFMONITORAGGIOE") + session + order, &DsMonitoraggioE,
                                  revenueLevels, "UEB");
    CFSTAMPAMONITORAGGIOS = query("CFSTAMPAMONITORAGGIOS", L("SELECT * FROM VWPRNCFMONITORAGGIOS") + session + order, &DsMonitoraggioS,
                                  expenditureLevels, "UEB");
    // Starts with no SQL and no key, so a statement has to be set before it can be opened.
    QueryStampeRiep = query("QueryStampeRiep", QString(), &DsQueryStampeRiep, {}, "");
    // the base data of the formed year chosen
    CFInfoBase = query("CFInfoBase", L("SELECT t.*, t.ESER AS ID FROM CFINFOBASE t WHERE t.ESER = :ESER"), &DsInfoBase, {}, "ESER");
    // The parameter :ESER has the same name as the column that QueryAnniGenerati selects, which is
    // what lets the year's current row drive this query.
    CFInfoBase->setMasterSource(DSQAnniGenerati);
    CFUtenti = query("CFUtenti", L("SELECT * FROM VWFRMCFUTENTI ORDER BY IDRUTENTE"), &DsUtenti, {}, "IDRUTENTE");
}

TDMConsuntivo::~TDMConsuntivo()
{
    // If a newer object has taken over the shared pointer, destroying the older one must not clear
    // it.
    if (g_instance == this)
        g_instance = nullptr;
}

TDMConsuntivo* TDMConsuntivo::instance() { return g_instance; }

// The condition goes in as it stands, and the base statement has no WHERE, so the caller supplies
// the keyword too: "WHERE ESER < 2024" becomes the middle one of three lines.
void TDMConsuntivo::SetYearCondition(const QString& where)
{
    // The query is left closed with its new text; the caller has to open it again to see the
    // years.
    CFAnno->close();
    CFAnno->setSql(L(kYears).arg(where.isEmpty() ? QString() : where + QLatin1Char('\n')));
}

} // namespace corvan::final_accounts
