// A movement never points at nothing: the generic Ins and Upd of liquidations, payment orders and
// collection orders (and of commitments and assessments changed as a whole) refuse a chapter,
// commitment, assessment, liquidation, replaced order, act, centre, destination, management code or
// treasurer's list that does not exist, an amount below zero where a movement's amount cannot be and a
// header's amount of zero, each with its Italian reason and nothing written; the
// details' writes refuse an act that does not exist. Act 0 stands for none chosen.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/engine/LegalNumbers.h"
#include "testing/DemoRows.h"

#include <QHash>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Reads the text as UTF-8; the expected diagnostics contain accented letters, as in "è
// obbligatoria", and must match exactly.
QString S(const char* s) { return QString::fromUtf8(s); }
// Fixed ids for one header of each kind, known in advance so that the good values of the tests can
// point at them.
constexpr qint64 kChapter = 9501, kRevenueChapter = 9502, kCommitment = 9511, kLiquidation = 9521, kOrder = 9531, kAssessment = 9541,
                 kCollection = 9551;
// Used both as an id and as a centre's code: no row set up here has it, and the refusals are
// expected to quote it.
const QString kMissing = S("999999");

// SetUp lays down one valid row of each kind, numbered 1 in 2026. The tests then start from a
// complete set of good values, change one at a time and expect a refusal that names it; the
// unchanged set must pass, which shows that the change was the only obstacle.
class MovementReferencesDb : public MovementsDb {
protected:
    void SetUp() override
    {
        MovementsDb::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        // Any act will do as an existing one, so the lowest id is taken.
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI"));
        // One chapter of expenditure and one of revenue. The id also serves as the chapter number,
        // which keeps the two apart within the year.
        for (const auto& [id, app] : {std::pair{kChapter, "S"}, std::pair{kRevenueChapter, "E"}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), 2026}, {S("APP"), S(app)}, {S("CAP"), id}, {S("ART"), 1},
                                        {S("CODCDR"), codCdr.toLongLong()}, {S("STANZINI"), qint64(100000)}});
        // What the five headers have in common, with the amount in cents: 10000 is the 100,00 that
        // a later test sends back as text.
        const QVariantHash common{{S("ESER"), 2026}, {S("IDATTO"), act.toLongLong()}, {S("OGGETTO"), S("Fornitura")},
                                  {S("IMPINI"), qint64(10000)}, {S("CODCDR"), codCdr.toLongLong()}};
        // Adds the common columns to a row's own. A key present in both would take the common
        // value, so a row must not give one of these columns itself.
        const auto with = [&common](QVariantHash v) {
            for (auto it = common.begin(); it != common.end(); ++it)
                v.insert(it.key(), it.value());
            return v;
        };
        // The rows are written from the bottom of the chain upwards: the commitment, the
        // liquidation that points at it, then the order that points at both. Each id exists before
        // another row uses it.
        insert(S("CFIMPEGNI"), with({{S("IDIMP"), kCommitment}, {S("NUMIMP"), 1}, {S("DTAIMP"), S("2026-03-01")}, {S("IDCAPITOLO"), kChapter}}));
        insert(S("CFLIQUIDAZIONI"), with({{S("IDLIQ"), kLiquidation}, {S("NUMLIQ"), 1}, {S("DTALIQ"), S("2026-03-02")}, {S("IDIMP"), kCommitment}}));
        insert(S("CFMANDATI"), with({{S("IDMAND"), kOrder}, {S("NUMMAND"), 1}, {S("DTAMAND"), S("2026-03-03")}, {S("IDLIQ"), kLiquidation},
                                     {S("IDIMP"), kCommitment}, {S("IDCAPITOLO"), kChapter}}));
        insert(S("CFACCERTAMENTI"), with({{S("IDACC"), kAssessment}, {S("NUMACC"), 1}, {S("DTAACC"), S("2026-03-01")}, {S("IDCAPITOLO"), kRevenueChapter}}));
        insert(S("CFREVERSALI"), with({{S("IDREV"), kCollection}, {S("NUMREV"), 1}, {S("DTAREV"), S("2026-03-03")}, {S("IDACC"), kAssessment},
                                       {S("IDCAPITOLO"), kRevenueChapter}}));
    }

    // The arguments of `function` from the values by parameter name (the session and output slots filled in).
    QStringList args(const QString& package, const QString& function, const QHash<QString, QString>& values)
    {
        // The declaration of the function decides the order of the arguments, so the tests can
        // give values by name and need not follow the parameter list.
        const StoredFunction* fn = FindFunction(package, function);
        EXPECT_NE(fn, nullptr) << function.toStdString();
        QStringList out;
        // An unknown function was already reported above; the empty list lets the loop end without
        // touching the null pointer. A parameter with no value in `values` is passed as a null
        // text.
        for (const Param& p : fn ? fn->params : std::vector<Param>{})
            out << (p.type == ParamType::Session ? kSes : p.dir == ParamDir::Out ? S("?") : values.value(p.name));
        return out;
    }
    // Counts the whole table, so a row written under any year or number shows up in a comparison
    // of before and after.
    int rows(const char* table) { return value(S("SELECT COUNT(*) FROM %1").arg(S(table))).toInt(); }

    // Id of an act that exists, as text, ready to be used as an argument; filled in SetUp.
    QString act;
};

// The good header of each kind, and what each wrong value makes of it.
struct Kind {
    const char* package;
    const char* entity;
    // The table whose rows are counted around each call, to prove that a refusal wrote nothing and
    // a grant wrote one row.
    const char* table;
    // Values by parameter name, in the form a clerk types them: day first in the dates, a comma in
    // the amounts.
    QHash<QString, QString> good;
};

TEST_F(MovementReferencesDb, TheGenericHeaderInsRefusesWhatNamesNothingAndAmountsNotAboveZero)
{
    const QString cdr = codCdr;
    // Number 9001 is free in 2026 and the date lies in that year, so the header passes unless a
    // case below changes something.
    const Kind liquidation { "PkGestSpeseLiq", "CfLiquidazioni", "CFLIQUIDAZIONI",
        { { S("ESER"), S("2026") }, { S("NUMLIQ"), S("9001") }, { S("DTALIQ"), S("10/03/2026") },
            { S("IDIMP"), QString::number(kCommitment) }, { S("IDATTO"), act },
            { S("OGGETTO"), S("Liquidazione") }, { S("IMPINI"), S("50,00") }, { S("IMPRES"), S("50,00") },
            { S("CODCDR"), cdr } } };
    // The order names its liquidation, commitment and chapter separately, and a replaced order as
    // well, so each of these references can be broken alone.
    const Kind order { "pkGestSpeseMand", "CfMandati", "CFMANDATI",
        { { S("ESER"), S("2026") }, { S("NUMMAND"), S("9001") }, { S("DTAMAND"), S("10/03/2026") },
            { S("IDLIQ"), QString::number(kLiquidation) }, { S("IDIMP"), QString::number(kCommitment) },
            { S("IDCAPITOLO"), QString::number(kChapter) }, { S("IDATTO"), act },
            { S("OGGETTO"), S("Mandato") }, { S("IMPINI"), S("50,00") },
            { S("IDMANDSOST"), QString::number(kOrder) }, { S("CODCDR"), cdr } } };
    // The act is 0 here, so the insertion of the unchanged header at the end also shows that an
    // act need not be chosen.
    const Kind collection { "pkGestEntrateRev", "CfReversali", "CFREVERSALI",
        { { S("ESER"), S("2026") }, { S("NUMREV"), S("9001") }, { S("DTAREV"), S("10/03/2026") },
            { S("IDACC"), QString::number(kAssessment) },
            { S("IDCAPITOLO"), QString::number(kRevenueChapter) }, { S("IDATTO"), S("0") },
            { S("OGGETTO"), S("Reversale") }, { S("IMPINI"), S("50,00") }, { S("IMPDEST"), S("10,00") },
            { S("IDREVSOST"), QString::number(kCollection) }, { S("CODCDR"), cdr } } };
    // The proposal is worked out while the cases are being listed, before the first call. It stays
    // right through the loop because refused insertions add no number; with number 1 alone in the
    // year it is 2.
    const auto next = [&](const char* column, const char* table) {
        return value(S("SELECT MAX(%1) + 1 FROM %2 WHERE ESER = 2026").arg(S(column), S(table)));
    };
    // Each case replaces one value of a good header, so the expected reason can be traced to that
    // column. `kind` is a reference to one of the three headers above, which live as long as the
    // test.
    const struct {
        const Kind& kind;
        const char* column;
        QString text;
        QString diag;
    } cases[] = {
        { liquidation, "IDIMP", kMissing, S("L'impegno 999999 non esiste.") },
        { liquidation, "IDATTO", kMissing, S("L'atto 999999 non esiste.") },
        { liquidation, "IMPINI", S("-500,00"), S("L'importo non può essere negativo: -500,00.") },
        { liquidation, "IMPRES", S("-0,01"), S("L'importo da pagare non può essere negativo: -0,01.") },
        { order, "IDLIQ", kMissing, S("La liquidazione 999999 non esiste.") },
        { order, "IDIMP", kMissing, S("L'impegno 999999 non esiste.") },
        { order, "IDCAPITOLO", kMissing, S("Il capitolo 999999 non esiste.") },
        { order, "IDMANDSOST", kMissing, S("Il mandato sostituito 999999 non esiste.") },
        { order, "IMPINI", S("-500,00"), S("L'importo non può essere negativo: -500,00.") },
        { collection, "IDACC", kMissing, S("L'accertamento 999999 non esiste.") },
        { collection, "IDCAPITOLO", kMissing, S("Il capitolo 999999 non esiste.") },
        { collection, "IDREVSOST", kMissing, S("La reversale sostituita 999999 non esiste.") },
        { collection, "IDATTO", kMissing, S("L'atto 999999 non esiste.") },
        { collection, "IMPDEST", S("-10,00"), S("L'importo destinato non può essere negativo: -10,00.") },
        { liquidation, "CODCDR", kMissing, S("Il centro di responsabilità 999999 non esiste.") },
        { liquidation, "IMPINI", S("0,00"), S("L'importo deve essere maggiore di zero.") },
        { order, "CODCDR", kMissing, S("Il centro di responsabilità 999999 non esiste.") },
        { order, "IDDESTUSO", kMissing, S("La destinazione d'uso 999999 non esiste.") },
        { order, "NUMDISTINTA", S("77"), S("La distinta 77 dell'esercizio 2026 non esiste.") },
        { order, "CODGEST", S("NESSUNO"), S("Il codice gestionale NESSUNO non esiste.") },
        { order, "IMPINI", S("0,00"), S("L'importo deve essere maggiore di zero.") },
        { collection, "CODCDR", kMissing, S("Il centro di responsabilità 999999 non esiste.") },
        { collection, "IDDEST", kMissing, S("La destinazione 999999 non esiste.") },
        { collection, "NUMDISTINTA", S("77"), S("La distinta 77 dell'esercizio 2026 non esiste.") },
        { collection, "CODGEST", S("NESSUNO"), S("Il codice gestionale NESSUNO non esiste.") },
        { collection, "IMPINI", S("0,00"), S("L'importo deve essere maggiore di zero.") },
        // every header is dated within its year
        { liquidation, "DTALIQ", QString(), S("La data della liquidazione è obbligatoria.") },
        { liquidation, "DTALIQ", S("15/05/2031"),
            S("La data della liquidazione 15/05/2031 non è dell'esercizio 2026.") },
        { order, "DTAMAND", QString(), S("La data del mandato è obbligatoria.") },
        { order, "DTAMAND", S("31/12/2025"), S("La data del mandato 31/12/2025 non è dell'esercizio 2026.") },
        { collection, "DTAREV", QString(), S("La data della reversale è obbligatoria.") },
        { collection, "DTAREV", S("02/01/2027"),
            S("La data della reversale 02/01/2027 non è dell'esercizio 2026.") },
        // and numbered once in its year
        { liquidation, "NUMLIQ", QString(), S("Il numero della liquidazione è obbligatorio.") },
        { liquidation, "NUMLIQ", S("1"),
            S("Il numero di liquidazione 1/2026 è già stato usato: è proposto il numero %1")
                .arg(next("NUMLIQ", "CFLIQUIDAZIONI")) },
        { order, "NUMMAND", QString(), S("Il numero del mandato è obbligatorio.") },
        { order, "NUMMAND", S("1"),
            S("Il numero di mandato 1/2026 è già stato usato: è proposto il numero %1")
                .arg(next("NUMMAND", "CFMANDATI")) },
        { collection, "NUMREV", S("0"), S("Il numero della reversale è obbligatorio.") },
        { collection, "NUMREV", S("1"),
            S("Il numero di reversale 1/2026 è già stato usato: è proposto il numero %1")
                .arg(next("NUMREV", "CFREVERSALI")) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind.table) + " " + c.column);
        const int before = rows(c.kind.table);
        // A copy is changed and the good header stays whole for the next case and for the final
        // insertion.
        QHash<QString, QString> values = c.kind.good;
        values.insert(S(c.column), c.text);
        const CallResult r = call(S(c.kind.package), S("fn%1Ins").arg(S(c.kind.entity)), args(S(c.kind.package), S("fn%1Ins").arg(S(c.kind.entity)), values));
        EXPECT_EQ(r.result, 0);
        // The texts are compared as std::string so that a mismatch is printed in readable form.
        EXPECT_EQ(r.errDiag.toStdString(), c.diag.toStdString());
        // The answer alone would not show a row written before the refusal, so the table is
        // counted again.
        EXPECT_EQ(rows(c.kind.table), before) << "nothing written";
    }
    // the ghost: a payment order of -500,00 pointing at nothing
    QHash<QString, QString> ghost = order.good;
    // With every reference wrong at once, which reason is reported first does not matter; only the
    // refusal and the unchanged count are checked.
    for (const char* column : {"IDLIQ", "IDIMP", "IDCAPITOLO", "IDATTO", "IDMANDSOST"})
        ghost.insert(S(column), kMissing);
    ghost.insert(S("IMPINI"), S("-500,00"));
    const int orders = rows("CFMANDATI");
    EXPECT_EQ(call(S(order.package), S("fnCfMandatiIns"), args(S(order.package), S("fnCfMandatiIns"), ghost)).result, 0);
    EXPECT_EQ(rows("CFMANDATI"), orders);

    // what names real rows (act 0: none chosen) is written
    for (const Kind* k : {&liquidation, &order, &collection}) {
        SCOPED_TRACE(k->table);
        const int before = rows(k->table);
        const QString fn = S("fn%1Ins").arg(S(k->entity));
        // The same values that failed with one change now go through as they are, which proves
        // that the refusals above came from the changed column and not from a fault in the common
        // values.
        const CallResult r = call(S(k->package), fn, args(S(k->package), fn, k->good));
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(k->table), before + 1);
    }
}

// Twenty clerks giving the same number at one instant: one document takes it, the others are told it
// is used and what is free, for each writer that takes its number from the clerk.
TEST_F(MovementReferencesDb, TwentySessionsGivingOneNumberMakeOneHeader)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "SQLite writes one transaction at a time";
    // Each entry holds valid values that differ from session to session in nothing but the session
    // code. The number 9007 is free at the start, so the first writer can take it.
    const struct {
        const char *package, *entity, *table, *column, *refusal;
        QHash<QString, QString> values;
    } kinds[] = {
        { "PkGestSpeseLiq", "CfLiquidazioni", "CFLIQUIDAZIONI", "NUMLIQ",
            "Il numero di liquidazione 9007/2026",
            { { S("ESER"), S("2026") }, { S("NUMLIQ"), S("9007") }, { S("DTALIQ"), S("10/03/2026") },
                { S("IDIMP"), QString::number(kCommitment) }, { S("IDATTO"), act },
                { S("OGGETTO"), S("Liquidazione") }, { S("IMPINI"), S("1,00") }, { S("CODCDR"), codCdr } } },
        { "pkGestSpeseMand", "CfMandati", "CFMANDATI", "NUMMAND", "Il numero di mandato 9007/2026",
            { { S("ESER"), S("2026") }, { S("NUMMAND"), S("9007") }, { S("DTAMAND"), S("10/03/2026") },
                { S("IDLIQ"), QString::number(kLiquidation) }, { S("IDIMP"), QString::number(kCommitment) },
                { S("IDCAPITOLO"), QString::number(kChapter) }, { S("IDATTO"), act },
                { S("OGGETTO"), S("Mandato") }, { S("IMPINI"), S("1,00") }, { S("CODCDR"), codCdr } } },
        { "pkGestEntrateRev", "CfReversali", "CFREVERSALI", "NUMREV", "Il numero di reversale 9007/2026",
            { { S("ESER"), S("2026") }, { S("NUMREV"), S("9007") }, { S("DTAREV"), S("10/03/2026") },
                { S("IDACC"), QString::number(kAssessment) },
                { S("IDCAPITOLO"), QString::number(kRevenueChapter) }, { S("IDATTO"), S("0") },
                { S("OGGETTO"), S("Reversale") }, { S("IMPINI"), S("1,00") }, { S("CODCDR"), codCdr } } },
        // an act's number runs in its type and the year of its date
        { "PkGestServ", "cfAtti", "CFATTI", "NUMATTO", "Il numero d'atto 9007/2026",
            { { S("NUMATTO"), S("9007") }, { S("DTAATTO"), S("10/03/2026") }, { S("IDTIPOATTO"), S("1") },
                { S("OGGETTO"), S("Delibera") } } },
    };
    // The sessions are opened before the race and used again for each kind, so opening them is no
    // part of what is being raced.
    std::vector<qint64> sessions;
    for (int i = 0; i < 20; ++i)
        sessions.push_back(body->openSession());
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.table);
        const QString fn = S("fn%1Ins").arg(S(k.entity));
        // All twenty calls are prepared first and handed over together; building them one by one
        // between the calls would spread the writers out in time.
        std::vector<corvan::testing::RacingCall> calls;
        for (const qint64 session : sessions) {
            QStringList a = args(S(k.package), fn, k.values);
            // `args` fills the session slot with the fixture's placeholder, which is replaced here
            // by the code of the racing session, so that each call comes from a different clerk.
            a.replaceInStrings(kSes, QString::number(session));
            calls.push_back({ S(k.package), fn, a });
        }
        const corvan::testing::RaceOutcome outcome
            = corvan::testing::Outcome(corvan::testing::RaceCalls(*body, calls));
        // One winner and nineteen refusals account for all twenty calls. More than one winner
        // would mean that the number was checked and then taken by two writers.
        EXPECT_EQ(outcome.won, 1);
        ASSERT_EQ(outcome.refusals.size(), 19);
        // Each loser must be told 9008, one more than the number now in use, so the proposal takes
        // account of the winner's row.
        for (const QString& refusal : outcome.refusals)
            EXPECT_EQ(refusal.toStdString(),
                (S(k.refusal) + S(" è già stato usato: è proposto il numero 9008")).toStdString());
        // For acts the year is read from the first four characters of the stored date, for the
        // other kinds from the ESER column.
        const QString year
            = k.table == QLatin1String("CFATTI") ? S("SUBSTR(DTAATTO, 1, 4) = '2026'") : S("ESER = 2026");
        // The table has the last word: the answers could look right while a second row with the
        // same number was written.
        EXPECT_EQ(
            value(S("SELECT COUNT(*) FROM %1 WHERE %2 AND %3 = 9007").arg(S(k.table), year, S(k.column))),
            S("1"));
    }
}

TEST_F(MovementReferencesDb, AHeaderChangedAsAWholeIsHeldToTheSameAndADetailToItsAct)
{
    // the order under this session's lock, as its form's modify mode holds it
    lock(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI"), S("IDMAND"), kOrder, body->sessionCode());
    // These are the values SetUp stored for the order, written as the form sends them: 10000 cents
    // become "100,00" and 2026-03-03 becomes "03/03/2026".
    const QHash<QString, QString> now{{S("IDMAND"), QString::number(kOrder)}, {S("ESER"), S("2026")}, {S("NUMMAND"), S("1")},
                                      {S("DTAMAND"), S("03/03/2026")}, {S("IDLIQ"), QString::number(kLiquidation)},
                                      {S("IDIMP"), QString::number(kCommitment)}, {S("IDCAPITOLO"), QString::number(kChapter)},
                                      {S("IDATTO"), act}, {S("OGGETTO"), S("Fornitura")}, {S("IMPINI"), S("100,00")}, {S("CODCDR"), codCdr}};
    // One missing reference and one negative amount are enough here to show that a change of the
    // whole header meets the same checks, with the same texts, as its insertion.
    for (const auto& [column, text, diag] : {std::tuple{"IDLIQ", kMissing, S("La liquidazione 999999 non esiste.")},
                                             std::tuple{"IMPINI", S("-1,00"), S("L'importo non può essere negativo: -1,00.")}}) {
        QHash<QString, QString> values = now;
        values.insert(S(column), text);
        const CallResult r = call(S("pkGestSpeseMand"), S("fnCfMandatiUpd"), args(S("pkGestSpeseMand"), S("fnCfMandatiUpd"), values));
        EXPECT_EQ(r.result, 0) << column;
        EXPECT_EQ(r.errDiag.toStdString(), diag.toStdString());
    }
    // The refused change must not have reached the row, so the order still stands on its
    // liquidation.
    EXPECT_EQ(value(S("SELECT IDLIQ FROM CFMANDATI WHERE IDMAND = ?"), {kOrder}), QString::number(kLiquidation));
    // Sending back the stored values passes, so neither the lock nor another field was behind the
    // two refusals.
    const CallResult kept = call(S("pkGestSpeseMand"), S("fnCfMandatiUpd"), args(S("pkGestSpeseMand"), S("fnCfMandatiUpd"), now));
    EXPECT_EQ(kept.result, 1) << kept.errDiag.toStdString();

    // a commitment's detail with an act that does not exist; act 0 and none pass
    lock(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), kCommitment, body->sessionCode());
    // The detail's arguments are given by position, and only the act changes between calls;
    // everything else is valid and stays the same.
    const auto detail = [&](const QString& idAtto) {
        return call(S("pkGestSpeseImp"), S("fnCFDettImpIns"), {QString::number(kCommitment), S("15/03/2026"), idAtto, S("Fornitura"), codCdr,
                                                               subject, QString(), S("10,00"), S("N"), S("N"), kSes, S("?")});
    };
    const CallResult missing = detail(kMissing);
    EXPECT_EQ(missing.result, 0);
    EXPECT_EQ(missing.errDiag.toStdString(), "L'atto 999999 non esiste.");
    // An existing act, 0 and a null text must all be accepted; the last two both mean that the
    // detail has no act of its own.
    for (const QString& idAtto : {act, S("0"), QString()}) {
        const CallResult r = detail(idAtto);
        EXPECT_EQ(r.result, 1) << idAtto.toStdString() << ": " << r.errDiag.toStdString();
    }
    // SetUp writes no details, so the three granted calls account for every row and the refused
    // one added none.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = ?"), {kCommitment}), S("3"));
}

} // namespace

namespace
{

// A body of an earlier version may repeat a number already (its insertions took one in use): its
// upgrade stops before it changes anything, naming the documents, the numbers and what to do, and goes
// through once they are told apart. A generation's provisional movement, numbered apart, does not count.
TEST_F(MovementReferencesDb, AnUpgradeOverRepeatedNumbersIsRefusedAndNothingChanges)
{
    // New headers are inserted under number 2, since number 1 belongs to the rows of SetUp; each
    // is then renumbered to 1 by hand to make the repeat.
    const struct {
        const char *package, *entity, *table, *key, *column;
        QHash<QString, QString> values;
        bool provisional; // the repeat is a generation's provisional movement
    } kinds[] = {
        { "PkGestSpeseLiq", "CfLiquidazioni", "CFLIQUIDAZIONI", "IDLIQ", "NUMLIQ",
            { { S("ESER"), S("2026") }, { S("NUMLIQ"), S("2") }, { S("DTALIQ"), S("10/03/2026") },
                { S("IDIMP"), QString::number(kCommitment) }, { S("IDATTO"), act },
                { S("OGGETTO"), S("Liquidazione") }, { S("IMPINI"), S("1,00") }, { S("CODCDR"), codCdr } },
            true },
        { "pkGestSpeseMand", "CfMandati", "CFMANDATI", "IDMAND", "NUMMAND",
            { { S("ESER"), S("2026") }, { S("NUMMAND"), S("2") }, { S("DTAMAND"), S("10/03/2026") },
                { S("IDLIQ"), QString::number(kLiquidation) }, { S("IDIMP"), QString::number(kCommitment) },
                { S("IDCAPITOLO"), QString::number(kChapter) }, { S("IDATTO"), act },
                { S("OGGETTO"), S("Mandato") }, { S("IMPINI"), S("1,00") }, { S("CODCDR"), codCdr } },
            false },
        { "pkGestEntrateRev", "CfReversali", "CFREVERSALI", "IDREV", "NUMREV",
            { { S("ESER"), S("2026") }, { S("NUMREV"), S("2") }, { S("DTAREV"), S("10/03/2026") },
                { S("IDACC"), QString::number(kAssessment) },
                { S("IDCAPITOLO"), QString::number(kRevenueChapter) }, { S("IDATTO"), S("0") },
                { S("OGGETTO"), S("Reversale") }, { S("IMPINI"), S("1,00") }, { S("CODCDR"), codCdr } },
            false },
    };
    // The name is taken from the table's declaration, so the test follows if the index is renamed.
    // The first unique index is the one used; the result is empty if none is declared.
    const auto uniqueIndex = [](const char* table) {
        for (const Table::IndexDeclaration& ix : FindTable(S(table))->indexDeclarations())
            if (ix.unique)
                return ix.name;
        return QString();
    };
    // PostgreSQL stores unquoted names in lower case and may hold an index of the same name in
    // another schema, hence lower() and the current schema. SQLite keeps the name as it was
    // written.
    const auto indexed = [&](const char* table) {
        return value(corvan::testing::IsPostgresRun()
                       ? S("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND "
                           "indexname = lower(?)")
                       : S("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                   { uniqueIndex(table) })
            == S("1");
    };
    // A count and a sum for each table show at once whether a row was added, removed or
    // renumbered. With two orders both numbered 1, the part for CFMANDATI reads "2:2".
    const auto numbers = [&] {
        QStringList out;
        for (const auto& k : kinds)
            out << value(S("SELECT COUNT(*) || ':' || SUM(%1) FROM %2").arg(S(k.column), S(k.table)));
        return out.join(S(" "));
    };
    // Ids of the headers made here, by table; the final check needs the order's after the loop has
    // ended.
    QHash<QString, QString> made;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.table);
        const QString fn = S("fn%1Ins").arg(S(k.entity));
        const CallResult r = call(S(k.package), fn, args(S(k.package), fn, k.values));
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The row is found by its number 2, which works only before the update below gives it
        // number 1.
        const QString id = value(
            S("SELECT %1 FROM %2 WHERE ESER = 2026 AND %3 = 2").arg(S(k.key), S(k.table), S(k.column)));
        made.insert(S(k.table), id);
        // what the earlier version let be: no unique index, and the number of the first header
        SqlRunner(body->connection()).execDirect(S("DROP INDEX %1").arg(uniqueIndex(k.table)));
        // The index has to be gone before this update, which would otherwise be refused as a
        // repeat. For the liquidation CODSESGEN is set as well, which marks it as provisional.
        SqlRunner(body->connection())
            .exec(
                S("UPDATE %1 SET %2 = 1%3 WHERE %4 = ?")
                    .arg(S(k.table), S(k.column), k.provisional ? S(", CODSESGEN = 1") : QString(), S(k.key)),
                { id });
        // The provisional repeat skips this part: nothing has to be told apart, and the upgrade
        // below must pass with both rows numbered 1.
        if (!k.provisional) {
            const QString before = numbers();
            try {
                // The call is expected to throw. Reaching the line after it is recorded as a
                // failure, since a silent success would otherwise skip the check of the message.
                UpgradeSchema(body->connection(), SchemaKind::Body);
                ADD_FAILURE() << "the upgrade went through";
            } catch (const DbError& e) {
                // The message names one table only, because each turn of the loop ends with a
                // successful upgrade and leaves no repeat that counts for the next kind.
                EXPECT_EQ(e.message().toStdString(),
                    S("Aggiornamento dello schema non eseguito, nulla è stato cambiato: %1 (%2) ripetono i "
                      "numeri 1/2026 (2 "
                      "volte). Con la versione precedente del programma dare a ciascun documento ripetuto un "
                      "numero non usato, "
                      "poi ripetere l'aggiornamento.")
                        .arg(FindLegalNumber(S(k.table))->documents, S(k.table))
                        .toStdString());
            }
            // The comparison covers all three tables, so a renumbering in a table the message does
            // not mention would be noticed too.
            EXPECT_EQ(numbers().toStdString(), before.toStdString());
            // An upgrade that stops must not leave the index behind either; it is created again
            // only by the one that goes through.
            EXPECT_FALSE(indexed(k.table));
            // the clerk tells them apart with the earlier version, and upgrades again
            SqlRunner(body->connection())
                .exec(S("UPDATE %1 SET %2 = 2 WHERE %3 = ?").arg(S(k.table), S(k.column), S(k.key)), { id });
        }
        // Both ways meet here: the repeat has been renumbered to 2 or is provisional. The upgrade
        // then has to put back the index that was dropped above.
        UpgradeSchema(body->connection(), SchemaKind::Body);
        EXPECT_TRUE(indexed(k.table));
    }
    // the provisional liquidation keeps its number beside the confirmed one
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLIQUIDAZIONI WHERE ESER = 2026 AND NUMLIQ = 1")), S("2"));
    // and the index holds from now on, whatever writes
    EXPECT_THROW(
        SqlRunner(body->connection())
            .exec(S("UPDATE CFMANDATI SET NUMMAND = 1 WHERE IDMAND = ?"), { made.value(S("CFMANDATI")) }),
        DbError);
}

} // namespace

namespace
{

// Every dated document is refused without its date, or with one its year does not allow, naming the
// date, and nothing is written: the headers of commitments and assessments are of their year, a
// detail may come in a later year (a residue) but not before its movement's, an act needs its date.
// The liquidation, payment-order and collection-order headers are in the table of the generic
// insertion above.
TEST_F(MovementReferencesDb, EveryDatedWriterRefusesAMissingDateOrOneItsYearDoesNotAllow)
{
    // The details further down are added to this commitment, so the session takes its lock first,
    // as the form would.
    lock(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), kCommitment, body->sessionCode());
    // Each entry is a valid document dated 10/03/2026, with the name of its date parameter in
    // `column`, so that a case has to give only the date.
    const struct {
        const char *package, *function, *table, *column;
        QHash<QString, QString> good;
    } writers[] = {
        { "pkGestSpeseImp", "fnCfImpegniIns", "CFIMPEGNI", "DTAIMP",
            { { S("ESER"), S("2026") }, { S("NUMIMP"), S("9101") }, { S("DTAIMP"), S("10/03/2026") },
                { S("IDATTO"), act }, { S("OGGETTO"), S("Fornitura") }, { S("CODCDR"), codCdr },
                { S("IDCAPITOLO"), QString::number(kChapter) }, { S("IMPORTO"), S("10,00") } } },
        { "pkGestEntrateAcc", "fnCfAccertamentiIns", "CFACCERTAMENTI", "DTAACC",
            { { S("ESER"), S("2026") }, { S("NUMACC"), S("9101") }, { S("DTAACC"), S("10/03/2026") },
                { S("IDATTO"), act }, { S("OGGETTO"), S("Canone") }, { S("CODCDR"), codCdr },
                { S("IDCAPITOLO"), QString::number(kRevenueChapter) }, { S("IMPORTO"), S("10,00") },
                { S("IMPDEST"), S("0,00") } } },
        { "PkGestServ", "fncfAttiIns", "CFATTI", "DTAATTO",
            { { S("NUMATTO"), S("9101") }, { S("DTAATTO"), S("10/03/2026") }, { S("IDTIPOATTO"), S("1") },
                { S("OGGETTO"), S("Delibera") } } },
    };
    // Finds the entry by comparing the names as text, since equal literals need not share an
    // address. It returns a reference into `writers`, which outlives the lambda's use.
    const auto writer = [&](const char* function) -> const auto&
    {
        for (const auto& w : writers)
            if (QLatin1String(w.function) == QLatin1String(function))
                return w;
        // Every path of the lambda has to return an entry. The names used in `cases` are all
        // listed in `writers`, so the loop finds each of them before this line.
        return writers[0];
    };
    // The dates lie just outside the year on either side, 31/12/2025 and 02/01/2027. An act
    // belongs to no given year, so for it only the missing date is tried.
    const struct {
        const char* function;
        QString date, diag;
    } cases[] = {
        { "fnCfImpegniIns", QString(), S("La data dell'impegno è obbligatoria.") },
        { "fnCfImpegniIns", S("02/01/2027"), S("La data dell'impegno deve essere dell'esercizio 2026.") },
        { "fnCfAccertamentiIns", QString(), S("La data dell'accertamento è obbligatoria.") },
        { "fnCfAccertamentiIns", S("31/12/2025"),
            S("La data dell'accertamento deve essere dell'esercizio 2026.") },
        { "fncfAttiIns", QString(), S("Specificare Tipo, Numero e Data dell'Atto.") },
    };
    for (const auto& c : cases) {
        const auto& w = writer(c.function);
        SCOPED_TRACE(std::string(c.function) + " " + c.date.toStdString());
        QHash<QString, QString> values = w.good;
        // Only the date differs from the valid entry, so the refusal can have no other cause; a
        // null text stands for a date left blank.
        values.insert(S(w.column), c.date);
        const int before = rows(w.table);
        const CallResult r = call(S(w.package), S(c.function), args(S(w.package), S(c.function), values));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag.toStdString(), c.diag.toStdString());
        // As the refusals write nothing, number 9101 is still free when the valid entries are
        // inserted at the end.
        EXPECT_EQ(rows(w.table), before) << "nothing written";
    }
    // a commitment's detail: its date is required and not before the commitment's year
    const auto detail = [&](const QString& date) {
        // The act and all the other values exist, so the date decides the answer. The date is the
        // second argument, right after the commitment's id.
        return call(S("pkGestSpeseImp"), S("fnCFDettImpIns"),
            { QString::number(kCommitment), date, act, S("Fornitura"), codCdr, subject, QString(), S("10,00"),
                S("N"), S("N"), kSes, S("?") });
    };
    // 31/12/2025 is the last day before the commitment's year 2026 and so the closest date that
    // must still be refused.
    for (const auto& [date, diag] : { std::pair { QString(), S("La data del dettaglio è obbligatoria.") },
             std::pair {
                 S("31/12/2025"), S("La data 31/12/2025 precede l'esercizio 2026 del movimento.") } }) {
        SCOPED_TRACE(date.toStdString());
        const CallResult r = detail(date);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag.toStdString(), diag.toStdString());
    }
    // Neither refused detail may be in the table. SetUp writes none, so the count must still be 0.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = ?"), { kCommitment }), S("0"));
    // what each writer takes dated within what its year allows
    for (const auto& w : writers) {
        SCOPED_TRACE(w.function);
        // The unchanged values must pass for each writer, which shows that the dates alone caused
        // the refusals above.
        const CallResult r = call(S(w.package), S(w.function), args(S(w.package), S(w.function), w.good));
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    // The same detail with a date in the commitment's year is accepted, so the lock and the other
    // arguments were in order all along.
    EXPECT_EQ(detail(S("10/03/2026")).result, 1);
}

} // namespace
