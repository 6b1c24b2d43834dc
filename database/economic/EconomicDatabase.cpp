/*
 * Declares the "economic" module and registers its functions, once per process. The chart's
 * tables, form views, upgrade and demo rows are set up here, while the import, the print views,
 * the chart functions and the journal prints come from sibling sources. The tables are declared
 * before the functions that work on them are registered. It also answers whether a movement has a
 * split.
 */
#include "database/economic/EconomicDatabase.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <mutex>

namespace corvan::db {

// Defined in the sibling sources and declared here by hand: a changed signature there must be
// repeated here, or the link fails.
void DeclareBalanceSheetImport(Module& m);
void DeclareChartPrintViews(Module& m);
void RegisterChartOfAccounts();
void RegisterJournalPrints();

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

void Declare(Module& m)
{
    // The starred columns are the keys that ChartOfAccounts.cpp lists for its levels; the two must
    // agree. CODSES is the column its inserts and updates fill with the session.
    Columns(m.table(U("CFTIPICONTO")), U("*TIPO:t1 *NATURA:t1 DESNAT:m255")).lockStamp(U("CODSES"));
    Columns(m.table(U("CFMASTRICONTABECONOMICA")), U("*MASTRO:t4 TIPO:t1 NATURA:t1 DESMASTRO:m255")).lockStamp(U("CODSES"));
    // The reference to the ledgers sets the order elsewhere: ledgers are copied and inserted
    // before accounts, and the old tables are dropped the other way round.
    Columns(m.table(U("CFCONTICONTABECONOMICA")), U("*MASTRO:t4 *CONTO:t40 DESCONTO:m255 CAPOMASTRO:t4 CAPOCONTO:t40"))
        .references(U("MASTRO"), U("CFMASTRICONTABECONOMICA"))
        .lockStamp(U("CODSES"));
    // The chart was kept under shorter names: its rows move to the tables of today's names.
    m.upgradeStep(2, [](SqlRunner& sql) {
        // Each copy names its columns, including the __1 to __3 companions of a description, so
        // column order does not matter. %3 is used twice, as target and source list. One new stamp
        // is bound per statement, so all the rows it moves share it. Old tables that do not exist
        // are skipped, and the drops wait until both copies are done.
        const struct { const char *from, *to, *columns; } moves[] = {
            {"CFMASTRICONTABEC", "CFMASTRICONTABECONOMICA", "MASTRO, TIPO, NATURA, DESMASTRO, DESMASTRO__1, DESMASTRO__2, DESMASTRO__3"},
            {"CFCONTICONTABEC", "CFCONTICONTABECONOMICA",
             "MASTRO, CONTO, DESCONTO, DESCONTO__1, DESCONTO__2, DESCONTO__3, CAPOMASTRO, CAPOCONTO"}};
        for (const auto& mv : moves)
            if (sql.tableExists(U(mv.from)))
                sql.exec(U("INSERT INTO %1 (%3, TMSLOCK) SELECT %3, CAST(? AS VARCHAR(25)) FROM %2").arg(U(mv.to), U(mv.from), U(mv.columns)),
                         {NewLockStamp()});
        // the accounts name their ledger: they go first
        for (const char* old : {"CFCONTICONTABEC", "CFMASTRICONTABEC"})
            if (sql.tableExists(U(old)))
                sql.execDirect(U("DROP TABLE ") + U(old));
    });
    // Kind and nature are one character each, so E and C join to an unambiguous "EC". The views
    // also give TMSLOCK, the stamp fnMastriContiRlkDph wants back.
    m.view(U("VWFRMCFTIPICONTO"), U("SELECT t.TIPO || t.NATURA AS ID, t.TIPO, t.NATURA, ") + MlAs(U("DESNAT"), U("t")) +
                                      U(", t.CODSES, t.TMSLOCK FROM CFTIPICONTO t"));
    m.view(U("VWFRMCFMASTRICONTABECONOMICA"), U("SELECT m.MASTRO AS ID, m.MASTRO, m.TIPO, m.NATURA, ") + MlAs(U("DESMASTRO"), U("m")) +
                                                  U(", m.CODSES, m.TMSLOCK FROM CFMASTRICONTABECONOMICA m"));
    m.view(U("VWPRNCFCONTICONTABECONOMICA"), U("SELECT c.MASTRO || c.CONTO AS ID, c.MASTRO, c.CONTO, ") + MlAs(U("DESCONTO"), U("c")) +
                                                 U(", c.CAPOMASTRO, c.CAPOCONTO, c.CODSES, c.TMSLOCK FROM CFCONTICONTABECONOMICA c"));
    DeclareChartPrintViews(m);
    m.demo([](DemoContext& d) {
        // A single existing type is enough to skip all the demo rows, so a chart already begun is
        // not mixed with them.
        if (d.sql().exists(U("SELECT 1 FROM CFTIPICONTO")))
            return;
        const struct { const char* tipo; const char* natura; const char* des; } types[] = {
            {"P", "A", "Stato patrimoniale - Attivo"}, {"P", "P", "Stato patrimoniale - Passivo"},
            {"E", "C", "Conto economico - Costi"}, {"E", "R", "Conto economico - Ricavi"}};
        for (const auto& t : types)
            d.insert(U("CFTIPICONTO"), {{U("TIPO"), U(t.tipo)}, {U("NATURA"), U(t.natura)}, {U("DESNAT"), U(t.des)}});
        const struct { const char* mastro; const char* tipo; const char* natura; const char* des; } ledgers[] = {
            {"A2", "P", "A", "Immobilizzazioni materiali"}, {"B1", "E", "C", "Costi della gestione"},
            {"A1", "E", "R", "Proventi della gestione"}};
        for (const auto& l : ledgers)
            d.insert(U("CFMASTRICONTABECONOMICA"), {{U("MASTRO"), U(l.mastro)}, {U("TIPO"), U(l.tipo)}, {U("NATURA"), U(l.natura)},
                                             {U("DESMASTRO"), U(l.des)}});
        // capo holds only the parent's number, as the parent ledger is the row's own: 1.1 with
        // capo "1" gets CAPOMASTRO A1 and CAPOCONTO 1. nullptr leaves both NULL. Parents are
        // listed before their sub-accounts.
        const struct { const char* mastro; const char* conto; const char* des; const char* capo; } accounts[] = {
            {"A1", "1", "Proventi tributari", nullptr}, {"A1", "1.1", "Imposta municipale propria", "1"},
            {"B1", "9", "Personale", nullptr}, {"B1", "9.1", "Retribuzioni", "9"},
            {"A2", "2", "Fabbricati", nullptr}};
        for (const auto& a : accounts)
            d.insert(U("CFCONTICONTABECONOMICA"), {{U("MASTRO"), U(a.mastro)}, {U("CONTO"), U(a.conto)}, {U("DESCONTO"), U(a.des)},
                                            {U("CAPOMASTRO"), a.capo ? QVariant(U(a.mastro)) : QVariant()},
                                            {U("CAPOCONTO"), a.capo ? QVariant(U(a.capo)) : QVariant()}});
    });
}

} // namespace

// "S" when the movement has a split: a commitment (kind "S", first id) or an assessment (kind "E",
// the second id or the first) over either register; for the petty-cash kind "EC" the commitment
// (first id) or assessment (second id) over the sibling product's centres.
static int SplitPresent(CallContext& c)
{
    // Conditions and values are added in pairs, keeping placeholders and bound values in step. A
    // kind that is not handled, or one without its id, adds none and the answer is "N".
    const QString kind = c.text(U("TIPO")).trimmed().toUpper();
    const QVariant first = c.value(U("ID1")), second = c.value(U("ID2"));
    QStringList conditions;
    QVariantList values;
    if (kind == QLatin1String("S") && !first.isNull()) {
        conditions << U("IDIMP = ?");
        values << first;
    } else if (kind == QLatin1String("E") && !(second.isNull() && first.isNull())) {
        // The second id wins: with ID1 = 5 and ID2 = 7 the search is for 7, and for 5 only when
        // ID2 is null.
        conditions << U("IDACC = ?");
        values << (second.isNull() ? first : second);
    } else if (kind == QLatin1String("EC")) {
        // Both ids may count here; the OR below makes a split on either one enough.
        if (!first.isNull()) {
            conditions << U("IDIMP = ?");
            values << first;
        }
        if (!second.isNull()) {
            conditions << U("IDACC = ?");
            values << second;
        }
    }
    bool present = false;
    // Without conditions the text would end at WHERE, which is not valid SQL. CFFINPERCDC is read
    // only for the other kinds, and only if the first table has no match.
    if (!conditions.isEmpty()) {
        const QString where = conditions.join(U(" OR "));
        present = c.sql().exists(U("SELECT 1 FROM CFFINPERCDCZORAK WHERE ") + where, values) ||
                  (kind != QLatin1String("EC") && c.sql().exists(U("SELECT 1 FROM CFFINPERCDC WHERE ") + where, values));
    }
    // The return value is 1 in both cases; the answer is in PRESENTE.
    c.setOutput(U("PRESENTE"), present ? U("S") : U("N"));
    return 1;
}

void RegisterEconomicDatabase()
{
    // call_once makes repeated or concurrent calls harmless: later ones do nothing, and
    // simultaneous ones wait for the first to finish.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        // The 2 goes with upgradeStep(2) in Declare: a further step needs this number raised too.
        Module& m = DeclareModule(QStringLiteral("economic"), 2);
        Declare(m);
        DeclareBalanceSheetImport(m);
        RegisterChartOfAccounts();
        RegisterJournalPrints();
        // the split tables are declared with the commitments; pkFinPerCdC writes them
        // (database/economic/cost_centres)
        RegisterFunction(U("PkFinPerCdC"), U("fnSpacchettPresente"),
                         {In(U("ID1"), ParamType::Integer), In(U("ID2"), ParamType::Integer), In(U("TIPO")), Out(U("PRESENTE"))}, SplitPresent);
    });
}

} // namespace corvan::db
