// The journal's writes: numbering by year, the lock of an entry around every write of it and of its
// lines, closed years, the checks of the dates, accruals and deferrals to the cent, the split of
// lines over the centres with centre "0" as what is left, a movement's entries and the
// economic-competence dates of the documents.

#include "database/economic/journal/tests/JournalDbFixture.h"

#include "database/economic/journal/JournalCalls.h"
#include "database/engine/Connection.h"
#include "testing/DeclaredCalls.h"

#include <QDir>
#include <QFileInfo>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Drives the journal's stored functions against a test database and checks what each call answers
// and what it leaves in the tables. The fixture's entry() draws an id, writes the header and,
// unless told otherwise, locks it for the default session; line() then adds a detail and split()
// reads its shares by centre. A refusal shows as result 0 with its text in errDiag, and stored
// values are read back by plain SQL. Writes to an entry or its lines go under its lock, which a
// successful header update gives back, so a later write needs lockEntry() first.
class JournalDbTest : public JournalDb { };

// The steps lean on each other's locks: a and b start locked by the default session and c stays
// unlocked. Refused calls in between must leave the lock as it was, because the accepted calls
// after them run without locking again.
TEST_F(JournalDbTest, EntriesAreNumberedByYearAndWrittenOnlyUnderTheirLock)
{
    // The three declarators are evaluated left to right, so a is certainly written before b and
    // the numbers 1 and 2 can be expected. The entry c goes into 2024 and starts that year's own
    // count.
    const QString a = entry(2025, "10/02/2025"), b = entry(2025, "11/02/2025"), c = entry(2024, "31/12/2024", "0", "", "", false);
    EXPECT_EQ(value(S("SELECT NUMREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {a.toLongLong()}), S("1"));
    EXPECT_EQ(value(S("SELECT NUMREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {b.toLongLong()}), S("2"));
    EXPECT_EQ(value(S("SELECT NUMREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {c.toLongLong()}), S("1")) << "each year counts from 1";
    EXPECT_EQ(value(S("SELECT DATAREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {a.toLongLong()}), S("2025-02-10")) << "dates are stored once, ISO";

    // Sends the whole header each time and varies only id, number, date and session. The year
    // stays 2025, so a refusal below comes from one of the varied values or from the lock.
    const auto update = [&](const QString& id, const char* number, const char* date, qint64 session = 0) {
        return econ("fnCEPrimaNotaUpd", {id, S("2025"), S(number), S(date), S("11"), S(""), S("0"), S(""), S(""), kSes, S("S")}, session);
    };
    const qint64 rossi = body->openSession();
    // Number and date are the same as in the accepted call further down; only the session differs,
    // so the lock alone explains the refusal.
    const CallResult foreign = update(a, "1", "12/02/2025", rossi);
    EXPECT_EQ(foreign.result, 0) << "another session's lock";
    // A second session asking for a held lock is refused and told the holder's name, here ADMIN,
    // who owns the default session.
    const CallResult other = lockEntry(a, rossi);
    EXPECT_EQ(other.result, 0);
    EXPECT_TRUE(other.errDiag.contains(S("ADMIN"))) << other.errDiag.toStdString();
    // The lock is held and the date is good, so the changed number is the reason for the refusal.
    // The lock outlives it: the next update succeeds without a new lockEntry().
    EXPECT_EQ(update(a, "7", "12/02/2025").errDiag, S("Il numero di una registrazione non può cambiare."));
    ok(update(a, "1", "12/02/2025"));
    EXPECT_EQ(value(S("SELECT DATAREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {a.toLongLong()}), S("2025-02-12"));
    EXPECT_EQ(update(a, "1", "13/02/2025").result, 0) << "the update gave the lock back";

    // an entry without lines goes by Del; one with lines only with them
    line(b, "D", "E1", "10", "10,00");
    // The entry b still holds the lock taken in entry(), through both the line's insert and this
    // refused delete; the cascading delete that follows relies on that.
    const CallResult withLines = econ("fnCEPrimaNotaDel", {b, kSes});
    EXPECT_EQ(withLines.result, 0);
    EXPECT_TRUE(withLines.errDiag.contains(S("ha dei dettagli"))) << withLines.errDiag.toStdString();
    ok(econ("fnCEPrimaNotaDelCasc", {b, kSes}));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {b.toLongLong()}), S("0"));
    // The line stood on economic ledger E1, which gives a new line its share on centre 0, so this
    // table had a row to lose before the cascade.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRINOTCDC")), S("0")) << "the split went with its line";
    // The accepted update of a gave its lock back, so the delete needs a fresh one.
    ASSERT_EQ(lockEntry(a).result, 1);
    ok(econ("fnCEPrimaNotaDel", {a, kSes}));
    // Only 2025 is counted, because c still stands in 2024.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRIMANOTA WHERE ESER = 2025")), S("0"));
}

// The entry has to exist before the option closes its year, since no entry can be added to 2024
// afterwards. It is left unlocked so that the lock itself can be tried against the closed year.
TEST_F(JournalDbTest, AClosedYearTakesNoEntriesNorLocks)
{
    const QString open = entry(2024, "02/01/2024", "0", "", "", false);
    option("ESERCONSCHIUSO", S("2024"));
    const CallResult locked = lockEntry(open);
    EXPECT_EQ(locked.result, 0);
    EXPECT_EQ(locked.errDiag, S("L'esercizio 2024 è chiuso: le sue registrazioni non possono essere modificate."));
    // The "?" argument keeps the place of a value the call hands back, read at the same index of
    // `values`; here index 0 is the new id.
    const CallResult id = econ("fnCEPrimaNotaNextVal", {S("?")});
    // The option names 2024 but the entry is for 2023: closing a year closes the earlier ones too.
    // The date lies in 2023, so a mismatch of date and year cannot be the cause.
    EXPECT_EQ(econ("fnCEPrimaNotaIns", {id.values.value(0), S("2023"), S("02/01/2023"), S("11"), S(""), S("0"), S(""), S(""), kSes, S("S"), S("?")})
                  .result,
              0);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRIMANOTA")), S("1"));
    // The year after the closed one still takes entries; entry() itself expects its insert to
    // succeed.
    entry(2025, "02/01/2025");
}

// A registration without its date would stand numbered outside every journal: refused, nothing written.
TEST_F(JournalDbTest, ARegistrationWithoutItsDateIsRefused)
{
    // Drawing an id writes no header, so the count below can be zero although an id was given out.
    const CallResult id = econ("fnCEPrimaNotaNextVal", { S("?") });
    const CallResult r = econ("fnCEPrimaNotaIns",
        { id.values.value(0), S("2025"), S(""), S("11"), S(""), S("0"), S(""), S(""), kSes, S("S"), S("?") });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, S("Specificare la data di registrazione."));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRIMANOTA WHERE ESER = 2025")), S("0"));
}

// Each row calls the date check alone, with no entry in the table. A null `refusal` marks an
// accepted row, which must also leave errDiag empty.
TEST_F(JournalDbTest, TheDatesOfAnEntryHoldToItsYearAndType)
{
    const struct {
        // Type 0 is a normal entry, 1 an accrual and 2 a deferral. An accrual's period must
        // include days of the entry's year, so 01/01/2026-31/03/2026 fails for 2025; a deferral's
        // must run past year end, so one ending 31/12/2025 fails. The reversed period gets the
        // message about order although neither of its dates is in 2025.
        const char *type, *date, *start, *end, *refusal;
    } cases[] = {
        {"0", "15/03/2025", "", "", nullptr},
        {"0", "15/03/2024", "", "", "La data di registrazione 15/03/2024 non è dell'esercizio 2025."},
        {"1", "31/12/2025", "01/10/2025", "31/03/2026", nullptr},
        {"1", "31/12/2025", "", "31/03/2026", "Specificare la data d'inizio e la data di fine del periodo di riferimento."},
        {"2", "31/12/2025", "01/04/2026", "01/01/2026", "La data d'inizio del periodo deve precedere la data di fine."},
        {"1", "31/12/2025", "01/01/2026", "31/03/2026", "Il periodo dal 01/01/2026 al 31/03/2026 non comprende giorni dell'esercizio 2025."},
        {"2", "31/12/2025", "01/01/2025", "31/12/2025", "Il periodo di un risconto deve proseguire oltre il 31/12/2025."},
        {"3", "31/12/2025", "", "", "Tipo di registrazione non valido: specificare Normale, Rateo o Risconto."},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.type) + " " + t.date + " " + t.start + " " + t.end);
        // The arguments are named fields of the function's declared type, and C++ wants designated
        // initialisers in the order the fields are declared.
        const CallResult r
            = corvan::testing::CallDeclared<sf::fnContrDate>(body->connection(), body->bodyUser(),
                { .FLTIPOREG = sf::Flag::entered(S(t.type)),
                    .ESER = 2025,
                    .DATAREG = sf::Date::entered(S(t.date)),
                    .DTAINI = sf::Date::entered(S(t.start)),
                    .DTAFIN = sf::Date::entered(S(t.end)) },
                body->sessionCode());
        EXPECT_EQ(r.result, t.refusal ? 0 : 1);
        EXPECT_EQ(r.errDiag, t.refusal ? S(t.refusal) : QString());
    }
}

// Each case makes its own entry with a single economic line of 1000,00 and asks for the balancing
// amounts. The four cases cross accrual and deferral with a line in Dare and one in Avere.
TEST_F(JournalDbTest, AccrualsAndDeferralsAreTheDaysOfTheirPeriodToTheCent)
{
    // The period is repeated here with the same dates given to entry(), as typed dates rather than
    // text; a change to one has to be made in the other.
    const auto accrual = [this](const QString& e, const char* type) {
        return corvan::testing::CallDeclared<sf::fnCalcRatRisc>(body->connection(), body->bodyUser(),
            { .IDPRIMANOTA = sf::Integer::entered(e),
                .FLTIPOREG = sf::Flag::entered(S(type)),
                .ESER = 2024,
                .DTAINI = QDate(2024, 10, 1),
                .DTAFIN = QDate(2025, 3, 31) },
            body->sessionCode());
    };
    // 1.000,00 over 01/10/2024-31/03/2025: 92 of 182 days in 2024, 90 after; an accrual keeps the
    // economic account on its side, a deferral takes the share off it (Dare RISA / Avere cost, Dare
    // revenue / Avere RISP), as the closing defers
    const struct {
        // The accrual share is 1000,00 x 92 / 182 = 505,49 and the deferral share 1000,00 x 90 /
        // 182 = 494,51, both rounded to the cent; together they give back 1000,00.
        const char *type, *side, *ledger, *share;
        // True when the share lands in Dare on the economic account; the balancing ledger then
        // carries it in Avere.
        bool economicDebit;
    } cases[] = {{"1", "D", "RATP", "505,49", true},
                 {"1", "A", "RATA", "505,49", false},
                 {"2", "D", "RISA", "494,51", false},
                 {"2", "A", "RISP", "494,51", true}};
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.type) + t.side);
        const QString e = entry(2024, "31/12/2024", t.type, "01/10/2024", "31/03/2025");
        // The insert needs the lock that entry() took by default.
        line(e, t.side, "E1", "10", "1000,00");
        const CallResult r = accrual(e, t.type);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const bool debit = t.economicDebit;
        // After the first six values come the balancing ledger, its Dare and Avere, then the
        // economic account's Dare and Avere. For an accrual on a debit line that reads RATP, 0,00,
        // 505,49, 505,49, 0,00: the two pairs mirror each other.
        EXPECT_EQ(r.values.mid(6), (QStringList{S(t.ledger), debit ? S("0,00") : S(t.share), debit ? S(t.share) : S("0,00"),
                                                debit ? S(t.share) : S("0,00"), debit ? S("0,00") : S(t.share)}));
        // The ledger handed back must also be found once with account 100 in this view of
        // accounts.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWPRNCFCONTICONTABECONOMICA WHERE MASTRO = ? AND CONTO = '100'"), {S(t.ledger)}), S("1"));
    }
    const QString normal = entry(2024, "30/12/2024");
    // The entry has no lines at all, so there is no economic amount to take a share of; the
    // refusal says so even though the dates are good.
    EXPECT_EQ(accrual(normal, "1").errDiag,
        S("La registrazione non ha il dettaglio economico su cui calcolare il rateo o il risconto."));
}

// A line names a ledger on exactly one side, with a positive amount on that same side and an
// account known to the chart. The refused rows break these rules one after another, under one
// entry that stays locked.
TEST_F(JournalDbTest, ALineIsOnOneSideOfAnAccountOfTheChart)
{
    const QString e = entry(2025, "01/03/2025");
    const struct {
        // The first two rows share a message because a line with both ledgers and a line with none
        // break the same rule. In the third the ledger is only in Dare while Avere also carries
        // 1,00.
        const char *debitLedger, *debitAccount, *debit, *creditLedger, *creditAccount, *credit, *refusal;
    } refused[] = {
        {"E1", "10", "5,00", "RATA", "100", "5,00", "Il dettaglio deve indicare il mastro del solo lato Dare o del solo lato Avere."},
        {"", "", "0", "", "", "0", "Il dettaglio deve indicare il mastro del solo lato Dare o del solo lato Avere."},
        {"E1", "10", "5,00", "", "", "1,00", "Il dettaglio deve portare l'importo sul solo lato del suo mastro."},
        {"E1", "10", "0", "", "", "0", "L'importo del dettaglio deve essere maggiore di zero."},
        {"E1", "99", "5,00", "", "", "0", "Il conto 99 del mastro E1 non è nel piano dei conti."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.refusal);
        EXPECT_EQ(econ("fnCERighePriNotIns", {e, S(r.debitLedger), S(r.debitAccount), S(r.debit), S(r.creditLedger), S(r.creditAccount),
                                              S(r.credit), kSes})
                      .errDiag,
                  S(r.refusal));
    }
    const QString first = line(e, "D", "E1", "10", "5,00"), second = line(e, "A", "RATA", "100", "5,00");
    // Position 2 for the second accepted line shows that the five refused inserts used up no
    // position.
    EXPECT_EQ(value(S("SELECT NUMELEM FROM CERIGHEPRINOT WHERE IDRIGHEPRINOT = ?"), {second.toLongLong()}), S("2"));
    EXPECT_EQ(split(second), QStringList()) << "a line off the economic ledgers has no split";
    // The view folds the two sides of a line into one ledger, one account and a side flag, "A" for
    // this credit line.
    EXPECT_EQ(value(S("SELECT MASTRO || '/' || CONTO || '/' || FLIMPORTO FROM VWFRMCEDETTPRIMANOTA WHERE IDRIGHEPRINOT = ?"), {second.toLongLong()}),
              S("RATA/100/A"));
    // a line of another session's entry
    const qint64 rossi = body->openSession();
    // The entry is locked by the default session, so the other session cannot delete its line; the
    // same call from the lock's holder succeeds next.
    EXPECT_EQ(econ("fnCERighePriNotDel", {first, kSes}, rossi).result, 0);
    ok(econ("fnCERighePriNotDel", {first, kSes}));
}

// The shares of a line always add up to its amount here, centre 0 holding the difference. The
// steps run on one line, so each expected split depends on the calls before it.
TEST_F(JournalDbTest, ASplitLineSumsToItsAmountWithCentreZeroAsTheRest)
{
    const QString e = entry(2025, "01/03/2025");
    const QString l = line(e, "D", "E1", "10", "1000,00");
    EXPECT_EQ(split(l), QStringList{S("0=1000,00")});
    const auto add = [&](const char* centre, const char* amount) { return econ("fnCEPriNotCdCIns", {l, S(centre), S(amount), kSes}); };
    // The shares take 300,00, then 200,00, then 500,00 from centre 0, which starts at 1000,00.
    // When its rest reaches zero its row disappears instead of staying at 0,00.
    for (const auto& [centre, amount] : {std::pair{"0001", "300,00"}, {"0002", "200,00"}, {"0003", "500,00"}})
        ok(add(centre, amount));
    EXPECT_EQ(split(l), (QStringList{S("0001=300,00"), S("0002=200,00"), S("0003=500,00")})) << "nothing left on centre 0";
    // Amounts are stored as whole cents, so 1000,00 reads as 100000.
    EXPECT_EQ(cents(S("SELECT SUM(IMPORTO) FROM CEPRINOTCDC WHERE IDRIGHEPRINOT = ?"), {l.toLongLong()}), 100000);

    // Rewrites the line with its position, ledger and account unchanged, so only the debit amount
    // differs from what is stored.
    const auto amountOfLine = [&](const char* amount) {
        return econ("fnCERighePriNotUpd", {l, e, S("1"), S("E1"), S("10"), S(amount), S(""), S(""), S("0"), kSes});
    };
    // The named centres already hold 1000,00 and centre 0 has nothing to give up, so a line one
    // cent smaller cannot carry them.
    EXPECT_EQ(amountOfLine("999,99").errDiag, S("Errore. Il totale sui dettagli risulta maggiore dell'importo del dettaglio di prima nota"));
    ok(amountOfLine("1200,00"));
    // The split is read in centre order, which puts "0" first.
    EXPECT_EQ(split(l).first(), S("0=200,00")) << "a grown line leaves the more on centre 0";

    const struct {
        // The rest is 200,00 at this point. A new share of 200,01 is one cent too much. For an
        // update the centre's present share is counted as available: 0001 holds 300,00, so its
        // limit is 500,00 and 500,01 is refused.
        const char *fn, *centre, *amount, *refusal;
    } refused[] = {
        {"fnCEPriNotCdCIns", "0002", "200,01", "L'importo 200,01 supera quanto resta da ripartire sul Centro di Costo \"0\" (200,00)."},
        {"fnCEPriNotCdCIns", "0", "10,00", "Il Centro di Costo \"0\" raccoglie l'importo ancora da ripartire: specificare un altro centro."},
        {"fnCEPriNotCdCIns", "9999", "10,00", "Il Centro di Costo 9999 non esiste."},
        {"fnCEPriNotCdCUpd", "0001", "500,01", "L'importo 500,01 supera quanto resta da ripartire sul Centro di Costo \"0\" (200,00)."},
        {"fnCEPriNotCdCUpd", "0001", "0", "L'importo deve essere maggiore di zero."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.refusal);
        EXPECT_EQ(econ(r.fn, {l, S(r.centre), S(r.amount), kSes}).errDiag, S(r.refusal));
    }
    // Cutting 0001 from 300,00 to 100,00 returns 200,00 to centre 0, and deleting 0003 returns
    // 500,00: 200,00 + 200,00 + 500,00 = 900,00.
    ok(econ("fnCEPriNotCdCUpd", {l, S("0001"), S("100,00"), kSes}));
    ok(econ("fnCEPriNotCdCDel", {l, S("0003"), kSes}));
    EXPECT_EQ(split(l), (QStringList{S("0=900,00"), S("0001=100,00"), S("0002=200,00")}));
    EXPECT_EQ(econ("fnCEPriNotCdCDel", {l, S("0"), kSes}).errDiag,
              S("Il Centro di Costo \"0\" raccoglie l'importo ancora da ripartire e non può essere cancellato."));
    // a split line keeps an economic ledger
    EXPECT_EQ(econ("fnCERighePriNotUpd", {l, e, S("1"), S("RATA"), S("100"), S("1200,00"), S(""), S(""), S("0"), kSes}).result, 0);
    // This line sits on a balancing ledger and starts without any split, so there is no centre 0
    // to draw a share from.
    const QString off = line(e, "A", "RATA", "100", "1200,00");
    EXPECT_EQ(econ("fnCEPriNotCdCIns", {off, S("0001"), S("1,00"), kSes}).errDiag,
              S("Solo i dettagli su un mastro economico (\"E\") si ripartiscono per centro di costo."));
}

// The first line is written before the sibling schema is linked and the second after it, because
// the sibling split is created along with the line only while the option names a schema.
TEST_F(JournalDbTest, TheSiblingSplitKeepsItsOwnCentreZeroAndActionsOfTheCentre)
{
    const QString e0 = entry(2025, "01/03/2025");
    const QString unlinked = line(e0, "D", "E1", "10", "100,00");
    EXPECT_EQ(split(unlinked, "CEPRINOTCDCZORAK", "CODCDCZORAK"), QStringList()) << "no sibling split without the product";
    EXPECT_EQ(econ("fnCEPriNotCdCZorakIns", {unlinked, S("ZSEG"), S("10,00"), S(""), kSes}).errDiag,
              S("Il controllo di gestione non è collegato: manca l'opzione SCHEMAZORAK."));

    // Makes the schema and sets the option; on PostgreSQL it also records the name so that
    // TearDown drops it.
    linkSibling();
    const QString l = line(e0, "D", "E1", "10", "300,00");
    EXPECT_EQ(split(l, "CEPRINOTCDCZORAK", "CODCDCZORAK"), QStringList{S("0=300,00")});
    // An action may be left empty, but a given one must belong to an objective of the same centre:
    // 1 fits ZSEG and 2 fits ZMEN.
    const auto add = [&](const char* centre, const char* amount, const char* action) {
        return econ("fnCEPriNotCdCZorakIns", {l, S(centre), S(amount), S(action), kSes});
    };
    ok(add("ZSEG", "100,00", "1"));
    EXPECT_EQ(add("ZMEN", "50,00", "1").errDiag, S("L'azione 1 non è di un obiettivo del Centro di Costo ZMEN."));
    EXPECT_EQ(add("ZXXX", "50,00", "").errDiag, S("Il Centro di Costo ZXXX non esiste nel controllo di gestione."));
    ok(add("ZMEN", "50,00", "2"));
    // 300,00 less 100,00 and 50,00 leaves 150,00 on the sibling's centre 0; the two refused shares
    // took nothing.
    EXPECT_EQ(split(l, "CEPRINOTCDCZORAK", "CODCDCZORAK"), (QStringList{S("0=150,00"), S("ZMEN=50,00"), S("ZSEG=100,00")}));
    EXPECT_EQ(split(l), QStringList{S("0=300,00")}) << "the own split is kept apart";
    ok(econ("fnCEPriNotCdCZORAKDel", {l, S("ZSEG"), kSes}));
    // Deleting ZSEG returns its 100,00 to this split's centre 0, from 150,00 to 250,00.
    EXPECT_EQ(split(l, "CEPRINOTCDCZORAK", "CODCDCZORAK"), (QStringList{S("0=250,00"), S("ZMEN=50,00")}));
}

TEST_F(JournalDbTest, ABodyThatNamesItsSiblingSchemaFindsItMadeWhenItConnects)
{
    // Folder and engine are overridden so that the new connections open the same body the fixture
    // is running on.
    ServerSettings settings = ServerSettings::fromEnvironment();
    settings.engine = corvan::testing::IsPostgresRun() ? EngineKind::PostgreSQL : EngineKind::SQLite;
    settings.dataFolder = body->database().dataFolder();
    // The tail of the body's schema name keeps the sibling's name apart from other bodies';
    // hyphens become underscores because only a plain identifier gets a schema made.
    const QString unique = body->database().schemaName().right(10).toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
    // a plain identifier is made with the demo's centres; any other name makes nothing
    const struct { QString name; bool made; } cases[] = {{S("zorak_") + unique, true}, {S("zorak_") + unique + S("-x"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The option has to be written before the connection opens, since the sibling is made on
        // connecting.
        option("SCHEMAZORAK", c.name);
        if (c.made && corvan::testing::IsPostgresRun())
            siblingToDrop = c.name;
        const QString connection = S("sibling_") + unique;
        {
            // The inner block ends the handle and the runner before CloseConnection: Qt expects
            // nothing to be using a connection when it is removed.
            QSqlDatabase db = OpenBodyConnection(settings, body->database().schemaName(), connection);
            SqlRunner sql(db);
            // A sibling is a schema on PostgreSQL and a file of its own in the data folder on
            // SQLite; both tests come down to "1" or "0".
            const QString present = sql.isPostgres()
                ? value(S("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?"), {c.name.toLower()})
                : QString::number(QFileInfo::exists(QDir(settings.dataFolder).filePath(c.name.toLower() + S(".sqlite"))));
            EXPECT_EQ(present, c.made ? S("1") : S("0"));
            if (c.made) {
                EXPECT_EQ(sql.scalar(S("SELECT COUNT(*) FROM %1.CGCENTRODICOSTO").arg(c.name)).toInt(), 4);
                // Going from the action through its objective to the centre shows that the demo
                // rows are linked, beyond merely being there.
                EXPECT_EQ(sql.scalar(S("SELECT a.TITOLOAZIONE FROM %1.CGAZIONE a JOIN %1.CGOBIETTIVO o ON o.IDOBIETTIVO = a.IDOBIETTIVO "
                                       "WHERE o.CODCDC = 'ZSEG'").arg(c.name)).toString(),
                          S("Protocollo informatico"));
            }
        }
        CloseConnection(connection);
    }
    // a second connection finds the schema made and its rows kept once
    const QString again = S("sibling2_") + unique;
    // The loop left the refused name in the option, so the good one is put back before connecting
    // again.
    option("SCHEMAZORAK", cases[0].name);
    {
        QSqlDatabase db = OpenBodyConnection(settings, body->database().schemaName(), again);
        // Still four centres and not eight: the second connection adds no rows to a schema already
        // made.
        EXPECT_EQ(SqlRunner(db).scalar(S("SELECT COUNT(*) FROM %1.CGCENTRODICOSTO").arg(cases[0].name)).toInt(), 4);
    }
    CloseConnection(again);
}

TEST_F(JournalDbTest, AMovementListsTheEntriesItsRowsName)
{
    clearDemoMovements();
    // Neither entry is locked, as the rows below are tied together by direct SQL and not through
    // the journal's functions.
    const QString mine = entry(2026, "05/05/2026", "0", "", "", false), other = entry(2026, "06/05/2026", "0", "", "", false);
    SqlRunner sql(body->connection());
    insert(S("CFIMPEGNI"), {{S("IDIMP"), 9101}, {S("ESER"), 2026}, {S("NUMIMP"), 77}});
    // The link runs from the movement to the journal: the detail row carries the entry's id. The
    // view follows it back to the commitment and shows its year and number as 2026/77.
    insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9101}, {S("NUMDETTIMP"), 1}, {S("IDPRIMANOTA"), mine.toLongLong()}});
    sql.exec(S("UPDATE CEPRIMANOTA SET IDFASEBILFIN = 6 WHERE IDPRIMANOTA = ?"), {mine.toLongLong()});
    EXPECT_EQ(value(S("SELECT ESERNUM FROM VWFRMCEPRIMANOTAMOV WHERE IDPRIMANOTA = ?"), {mine.toLongLong()}), S("2026/77"));
    EXPECT_EQ(value(S("SELECT ESERNUM FROM VWFRMCEPRIMANOTAMOV WHERE IDPRIMANOTA = ?"), {other.toLongLong()}), S("<null>"))
        << "a manual entry has no source";
    EXPECT_TRUE(value(S("SELECT TIPO FROM VWFRMCEPRIMANOTAMOV WHERE IDPRIMANOTA = ?"), {other.toLongLong()}).startsWith(S("Normale‡Normal")));

    // The first six arguments each stand for one kind of movement and only the chosen one is
    // filled. Index 7 returns the name of the relation holding the result, which the queries below
    // select from.
    const auto entries = [&](int slot, const QString& id) {
        QStringList args{S(""), S(""), S(""), S(""), S(""), S(""), kSes, S("?")};
        args[slot] = id;
        return call(S("pkViewForm"), S("fnVwFRMPrimaNota"), args);
    };
    const CallResult r = entries(2, S("9101"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT CAST(IDPRIMANOTA AS VARCHAR(12)) FROM ") + r.values.value(7)), mine);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ") + r.values.value(7)), S("1"));
    // Slot 3 takes a payment order, so the commitment's id finds nothing there and the call is
    // refused instead of giving an empty list.
    EXPECT_EQ(entries(3, S("9101")).errDiag, S("Il mandato 9101 non esiste più: aggiornare i dati."));
    EXPECT_EQ(entries(0, S("")).errDiag, S("Movimento non specificato."));
    // Slot 5 answers differently: the call succeeds for this id and its list is simply empty.
    const CallResult seventh = entries(5, S("1"));
    ASSERT_EQ(seventh.result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ") + seventh.values.value(7)), S("0"));
}

// The same sequence is run on collection orders, payment orders and invoices: refused without a
// lock, refused for reversed dates, then written.
TEST_F(JournalDbTest, CompetenceDatesAreWrittenUnderTheDocumentsLockAndGiveItBack)
{
    const struct {
        const char *package, *fn, *table, *key;
    } kinds[] = {{"PkGestEntrateRev", "fnCFRevDtaInizDtaFineUpd", "CFREVERSALI", "IDREV"},
                 {"PkGestSpeseMand", "fnCFMandDtaInizDtaFineUpd", "CFMANDATI", "IDMAND"},
                 {"pkIvaFatt", "fnCIFatDtaInizDtaFineUpd", "CIFATTURE", "IDFATT"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.fn);
        insert(S(k.table), {{S(k.key), 8801}, {S("ESER"), 2026}});
        const auto dates = [&](const char* from, const char* to) { return call(S(k.package), S(k.fn), {S("8801"), S(from), S(to), kSes}); };
        const auto held = [&] { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {S(k.table)}); };
        EXPECT_EQ(dates("01/01/2026", "31/12/2026").result, 0) << "the form holds the document first";
        // Takes the lock as a form would, handing over the row's current TMSLOCK as the stamp it
        // was read with.
        RunInTransaction(body->connection(), [&](SqlRunner& sql) {
            TakeLock(sql, S(k.table), LockKey({8801}), body->sessionCode(),
                     sql.scalar(S("SELECT TMSLOCK FROM %1 WHERE %2 = 8801").arg(S(k.table), S(k.key))).toString());
        });
        // The end is one day before the start. This refusal must keep the lock, because the
        // accepted call right after it takes none.
        EXPECT_EQ(dates("01/07/2026", "30/06/2026").errDiag, S("La data di fine competenza non può precedere quella di inizio."));
        ok(dates("01/01/2026", "31/12/2026"));
        EXPECT_EQ(value(S("SELECT DTAINIZIO || ' ' || DTAFINE FROM %1 WHERE %2 = 8801").arg(S(k.table), S(k.key))), S("2026-01-01 2026-12-31"));
        EXPECT_EQ(held(), S("0")) << "the write gives the lock back";
    }
}

} // namespace
