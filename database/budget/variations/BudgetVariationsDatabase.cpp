/*
 * Declares the budget_variations module once per process and supplies its demo data. Two constant
 * descriptors, one for the management plan and one for the budget, carry package, table and column
 * names, so that the same function and print code serves both kinds. Registration calls the
 * engine's first, then hands one Module to the declarers of tables, views, functions and print
 * views. The demo step writes variation rows that already carry an act date and adds their amounts
 * to the chapters in the same pass, because posted rows and chapter totals must agree.
 */
#include "database/budget/variations/BudgetVariationsDatabase.h"

#include "database/budget/structure/DemoPlan.h"
#include "database/budget/variations/VariationsInternal.h"

#include "database/engine/Session.h"

#include <QDate>
#include <mutex>

namespace corvan::db {

// The values fill VariationKind by position: budget flag, package, entity, table, id column,
// number column, date column, suffix. The object is static because the registered functions keep a
// reference to it and run after the declaration has returned.
const VariationKind& PegKind()
{
    static const VariationKind k{false,
                                 QStringLiteral("pkGestVarPeg"),
                                 QStringLiteral("CFVarPEG"),
                                 QStringLiteral("CFVARPEG"),
                                 QStringLiteral("IDVARPEG"),
                                 QStringLiteral("NUMVARPEG"),
                                 QStringLiteral("DTAVARPEG"),
                                 QStringLiteral("PEG")};
    return k;
}

// The true flag switches the shared code to cash amounts, applied surplus and the ratifying act.
// The suffix also completes names built at run time, such as VWFRMCFVAR + BIL, and marks this
// kind's work rows in TIPO.
const VariationKind& BilKind()
{
    static const VariationKind k{true,
                                 QStringLiteral("pkGestVarBil"),
                                 QStringLiteral("CFVarBil"),
                                 QStringLiteral("CFVARBIL"),
                                 QStringLiteral("IDVARBIL"),
                                 QStringLiteral("NUMVARBIL"),
                                 QStringLiteral("DTAVARBIL"),
                                 QStringLiteral("BIL")};
    return k;
}

namespace {

// The demo year's posted variations: the budget's, by the executive's deliberation of March and the
// council's ratification, gives the province's new grant for the school services to the canteen and
// the kindergarten; the plan's moves part of the offices' second share to the telephones and part of
// the property tax's checks to its ordinary collection. Both balance, and their amounts stand on the
// chapters as the posting leaves them.
void DemoVariations(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    const int year = QDate::currentDate().year();
    // One row of either kind is enough to stop: the numbers below are fixed at 1 and the amounts
    // are added to the chapters, so a second run would post them twice.
    if (sql.exists(QStringLiteral("SELECT 1 FROM CFVARBIL")) || sql.exists(QStringLiteral("SELECT 1 FROM CFVARPEG")))
        return;
    struct Row {
        const char* app;
        int cap, art;
        const char* ueb;
        int centre;
        qint64 up, down;
    };
    // Amounts are in cents. Revenue rises by 2000000 (20,000.00) and expenditure by 1200000 +
    // 800000, the same total, which is the equality Balance asks of a budget variation without
    // surplus.
    const Row budget[] = {{"E", 205, 1, nullptr, 0, 2000000, 0}, {"S", 1310, 1, nullptr, 0, 1200000, 0}, {"S", 1330, 1, nullptr, 0, 800000, 0}};
    const Row plan[] = {{"S", 1040, 1, "1010203", 2, 0, 200000}, {"S", 1045, 1, nullptr, 0, 200000, 0},
                        {"E", 11, 1, nullptr, 0, 0, 500000}, {"E", 10, 1, nullptr, 0, 500000, 0}};
    // The budget chapters are looked up before anything is written, so a missing one ends the step
    // with no rows instead of a variation that does not balance.
    for (const Row& r : budget)
        if (budget::DemoChapterId(sql, year, r.app, r.cap, r.art, r.ueb, r.centre).isNull())
            return;
    const QString day = QStringLiteral("%1-03-12").arg(year), ratified = QStringLiteral("%1-04-09").arg(year);
    const QString planDay = QStringLiteral("%1-04-03").arg(year);
    const auto post = [&](const QVariant& chapter, qint64 up, qint64 down, bool cash) {
        // Increases and decreases accumulate in separate columns and are not netted; COALESCE lets
        // a chapter without variations start from 0. Plan rows pass `cash` false and so add 0 to
        // the cash columns.
        sql.exec(QStringLiteral("UPDATE CFCAPITOLIPEG SET VARAUM = COALESCE(VARAUM, 0) + ?, VARDIM = COALESCE(VARDIM, 0) + ?, "
                                "VARAUMCAS = COALESCE(VARAUMCAS, 0) + ?, VARDIMCAS = COALESCE(VARDIMCAS, 0) + ? WHERE IDCAPITOLO = ?"),
                 {up, down, cash ? up : 0, cash ? down : 0, chapter});
    };
    // a row of variation kind ("VARBIL", "VARPEG") on its chapter, posted there
    const auto vary = [&](const char* kind, const Row& r, const QString& on, QVariantHash extra, bool cash) {
        const QString k = QString::fromLatin1(kind);
        const QVariant chapter = budget::DemoChapterId(sql, year, r.app, r.cap, r.art, r.ueb, r.centre);
        // These columns are merged into `extra`, which brings the act: its DTADELIBERA is what
        // makes the row count as posted. UEB is read from the chapter found, so row and chapter
        // agree.
        extra.insert({{QStringLiteral("ID") + k, d.nextId(QStringLiteral("CF") + k)}, {QStringLiteral("ESER"), year},
                      {QStringLiteral("NUM") + k, 1}, {QStringLiteral("DTA") + k, on}, {QStringLiteral("APP"), QString::fromLatin1(r.app)},
                      {QStringLiteral("UEB"), sql.scalar(QStringLiteral("SELECT UEB FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter})},
                      {QStringLiteral("IDCAPITOLO"), chapter}, {QStringLiteral("VARAUM"), r.up}, {QStringLiteral("VARDIM"), r.down}});
        d.insert(QStringLiteral("CF") + k, extra);
        post(chapter, r.up, r.down, cash);
    };
    for (const Row& r : budget)
        vary("VARBIL", r, day,
             {{QStringLiteral("VARAUMCAS"), r.up}, {QStringLiteral("VARDIMCAS"), r.down}, {QStringLiteral("NUMDELIBERA"), QStringLiteral("2")},
              {QStringLiteral("DTADELIBERA"), day}, {QStringLiteral("ORGDELIBERA"), QStringLiteral("Giunta comunale")},
              {QStringLiteral("NUMDELIBCOR"), QStringLiteral("8")}, {QStringLiteral("DTADELIBCOR"), ratified},
              {QStringLiteral("FLPROVV"), QStringLiteral("N")}},
             true);
    for (const Row& r : plan)
        vary("VARPEG", r, planDay, {{QStringLiteral("NUMDELIBERA"), QStringLiteral("3")}, {QStringLiteral("DTADELIBERA"), planDay}}, false);
}

} // namespace

void RegisterBudgetVariationsDatabase()
{
    static std::once_flag once;
    // If the body throws, call_once leaves the flag unset and the next call runs it again.
    std::call_once(once, [] {
        RegisterEngineDatabase();
        Module& m = DeclareModule(QStringLiteral("budget_variations"), 1);
        DeclareVariationTables(m);
        DeclareVariationViews(m);
        DeclareVariationFunctions(m);
        DeclareVariationPrintViews(m);
        // the traditional budget: variations of the plan are allowed
        m.demo([](DemoContext& d) {
            // The option is added only where its table exists and has no such row, so a value
            // already chosen is kept.
            if (d.sql().tableExists(QStringLiteral("CFOPZIONI")) &&
                !d.sql().exists(QStringLiteral("SELECT 1 FROM CFOPZIONI WHERE DESOPZIONE = 'ATTIVADLGS118'")))
                d.insert(QStringLiteral("CFOPZIONI"), {{QStringLiteral("DESOPZIONE"), QStringLiteral("ATTIVADLGS118")},
                                                       {QStringLiteral("OPZIONE"), QStringLiteral("N")},
                                                       {QStringLiteral("DESESTESA"), QStringLiteral("Contabilità armonizzata D.Lgs. 118/2011 attiva (S/N)")},
                                                       {QStringLiteral("FLOMOGEN"), 0}, {QStringLiteral("FLVISIBIL"), 1}});
            DemoVariations(d);
        });
    });
}

} // namespace corvan::db
