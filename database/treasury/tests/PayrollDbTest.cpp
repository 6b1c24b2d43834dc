// The payroll posting on the server (PayrollFixture.h): the kind P record layout, the booking of a
// staged file with its overwrite rule, the lock of a year's side, the marks, the availability check
// over the commitments' details, the generation of one order per movement through the expenditure's
// and the revenue's generation, the import from a personnel schema and the link's options.

#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/treasury/PayrollLinkCalls.h"
#include "database/treasury/tests/PayrollFixture.h"

#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Decodes as UTF-8 because the diagnostics compared below hold accented letters, such as "già" and
// "più", which a Latin-1 reading would turn into other characters.
QString S(const char* s) { return QString::fromUtf8(s); }

// Builds records with PayRecord and parses them back, so writer and parser have to agree on the
// positions. Year, group, side and beneficiary name are not set on the full line: the 2026, 1, S
// and Dipendente expected are what the fixture puts there by itself.
TEST(PayrollRecordTest, FieldsAreReadByPositionAndABadRecordSaysWhy)
{
    PayLine full;
    full.cap = 9701;
    full.art = 1;
    full.movYear = 2026;
    full.movNumber = 12;
    full.beneficiary = S("42");
    // A negative amount, so that the sign is seen to survive inside the fixed width of the amount
    // field.
    full.cents = -123456;
    full.due = "20260327";
    full.cause = "Stipendio di marzo";
    const PayrollRecord r = ParsePayrollRecord(PayRecord(full));
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.year, 2026);
    EXPECT_EQ(r.group, 1);
    EXPECT_EQ(r.side, S("S"));
    // An absent optional becomes -1, which equals none of the expected numbers, so a field that
    // was not read fails the comparison instead of being dereferenced while empty.
    EXPECT_EQ(r.chapter.value_or(-1), 9701);
    EXPECT_EQ(r.article.value_or(-1), 1);
    EXPECT_EQ(r.movementYear.value_or(-1), 2026);
    EXPECT_EQ(r.movementNumber.value_or(-1), 12);
    EXPECT_EQ(r.beneficiary, S("42"));
    EXPECT_EQ(r.beneficiaryName, S("Dipendente"));
    EXPECT_EQ(r.cents, -123456);
    EXPECT_EQ(r.dueDate, S("2026-03-27"));
    EXPECT_EQ(r.cause, S("Stipendio di marzo"));
    // blanks are no values
    const PayrollRecord blank = ParsePayrollRecord(PayRecord(PayLine{}));
    EXPECT_TRUE(blank.error.isEmpty());
    EXPECT_FALSE(blank.chapter.has_value());
    EXPECT_FALSE(blank.movementNumber.has_value());
    EXPECT_TRUE(blank.dueDate.isEmpty());

    // A valid record that the cases below damage in one place each. Positions count from 0: year
    // at 0, side at 14, chapter at 15, amount at 111, due date at 126. Each replacement has the
    // length of what it replaces, so the fields after it stay where they are and only the intended
    // one can be at fault.
    const QString good = PayRecord(PayLine{});
    const struct {
        const char* name;
        QString line;
        const char* error;
    } bad[] = {
        {"short", good.left(100), "troppo corto"},
        {"letters in the chapter", QString(good).replace(15, 7, S("12A4567")), "Capitolo non numerico"},
        {"side", QString(good).replace(14, 1, S("X")), "appartenenza 'X'"},
        {"amount", QString(good).replace(111, 15, S("000000000001,00")), "importo non valido"},
        {"date", QString(good).replace(126, 8, S("20260231")), "data di scadenza"},
        {"year", QString(good).replace(0, 4, S("    ")), "anno del gruppo"},
        // nothing of a record is cut or taken beyond the program's limit
        {"amount beyond the limit", QString(good).replace(111, 15, S("100000000000000")), "importo 1.000.000.000.000,00 oltre il limite"},
        {"causale too long", good.left(PayrollRecordFixed) + QString(PayrollCauseSize + 1, QLatin1Char('x')), "causale di 2001 caratteri, al più 2000"},
    };
    // Only a fragment of each message is compared, enough to tell which check refused the record.
    // 20260231, for example, is all digits and passes as a number, but 31 February is no date;
    // 100000000000000 fills its 15 characters properly and fails only on the limit.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ParsePayrollRecord(c.line).error.contains(S(c.error))) << ParsePayrollRecord(c.line).error.toStdString();
    }
    // the edges themselves are records
    const PayrollRecord edge = ParsePayrollRecord(QString(good).replace(111, 15, S("-99999999999999")).left(PayrollRecordFixed) +
                                                  QString(PayrollCauseSize, QLatin1Char('x')));
    // The largest values that still pass. The minus sign and fourteen nines fill the 15 characters
    // of the amount exactly, one cent short of the amount refused above, and the causale has
    // exactly PayrollCauseSize characters where one more is refused.
    EXPECT_TRUE(edge.error.isEmpty()) << edge.error.toStdString();
    EXPECT_EQ(edge.cents, -Amount::MaxCents);
    EXPECT_EQ(edge.cause.size(), PayrollCauseSize);
}

class PayrollDbTest : public PayrollDb { };

// Follows one group through its life: booked, refused a second time, replaced on request, then
// closed to replacement once posted. Each step works on the rows the previous one left, so the
// counts depend on the order of the steps.
TEST_F(PayrollDbTest, AStagedFileIsBookedWithItsCodesResolvedAndAGroupIsReplacedOnlyWhenAskedAndUnposted)
{
    // The values go by position: year, group, side, chapter, article, movement year and number,
    // beneficiary code and name, cents, due date, causale. A 0 for chapter, article or movement
    // leaves that field without a value. The causale differs on each line because column() finds
    // the booked row by it.
    PayLine onCommitment{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 30000, "20260327", "su impegno"};
    PayLine onChapter{2026, 1, "S", 9701, 1, 0, 0, S("999999998"), "Ignoto", 5000, "", "su capitolo"};
    PayLine unknown{2026, 1, "S", 0, 0, 2026, 77, first, "Rossi", 100, "", "impegno ignoto"};
    PayLine revenue{2026, 1, "E", 0, 0, 2026, 901, first, "Rossi", 2000, "", "ritenuta"};
    stage({PayRecord(onCommitment), S("   "), PayRecord(onChapter), PayRecord(unknown), PayRecord(revenue)});
    CallResult r = book("N");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV")), S("4")) << "the blank line is no record";
    // Four and not five: the blank line counts neither as read nor as booked.
    EXPECT_EQ(r.warning, S("Record letti: 4, registrati: 4.")) << "the count of the booking";
    // the commitment's chapter when the line gives none; the chapter of the current year and side
    EXPECT_EQ(column("IDACCIMP", "su impegno"), S("101"));
    EXPECT_EQ(column("IDCAPITOLO", "su impegno"), S("9701"));
    EXPECT_EQ(column("IDDEBBEN", "su impegno"), first);
    EXPECT_EQ(column("DTASCADENZA", "su impegno"), S("2026-03-27"));
    EXPECT_EQ(column("IMPMANREV", "su impegno"), S("30000"));
    EXPECT_EQ(column("IDCAPITOLO", "su capitolo"), S("9701"));
    EXPECT_EQ(column("IDDEBBEN", "su capitolo"), S("<null>")) << "a code of no subject stays a code";
    EXPECT_EQ(column("CODBENEFICIARIO", "su capitolo"), S("999999998"));
    // Movement 77 of 2026 matches no commitment. The line is booked all the same, with its number
    // kept and no id.
    EXPECT_EQ(column("IDACCIMP", "impegno ignoto"), S("<null>"));
    EXPECT_EQ(column("NUMACCIMP", "impegno ignoto"), S("77"));
    EXPECT_EQ(column("IDACCIMP", "ritenuta"), S("301")) << "revenue lines take the assessment";
    EXPECT_EQ(column("CODSES", "ritenuta"), body->sessionText());

    // the same group again: refused without overwrite, replaced with it
    stage({PayRecord(onCommitment)});
    // Without overwrite the refusal leaves the four rows as they were. With it the count falls
    // from 4 to 1, although the new file holds only the first line: the whole group is replaced,
    // revenue line included, not just the lines that match.
    r = book("N");
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("già stato importato"))) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV")), S("4"));
    r = book("S");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV")), S("1"));
    // a group with a posted movement is never replaced
    SqlRunner(body->connection()).exec(S("UPDATE CPDISPONIBMANDREV SET INDCONTABILIZZATO = 'S'"));
    // Overwrite is asked for here too, so the refusal can come only from the posted flag set just
    // above.
    r = book("S");
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("già contabilizzati"))) << r.errDiag.toStdString();
    // a bad line refuses the whole file and names it
    stage({PayRecord(PayLine{2026, 2}), QString(PayRecord(PayLine{2026, 2})).replace(14, 1, S("Q"))});
    r = book("N");
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.startsWith(S("Riga 2 del tracciato"))) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV WHERE QTAGRUPPOCONT = 2")), S("0"));
    EXPECT_EQ(book("X").result, 0);

    // a file whose lines end in CR alone, handed over as one line, is several records in one: its
    // staging is refused, and nothing of it can be booked as one movement with the rest in its causale
    const QString crOnly = PayRecord(PayLine{2026, 3}) + S("\r") + PayRecord(PayLine{2026, 3}) + S("\r") + PayRecord(PayLine{2026, 3});
    // Empties the session's staged rows first, so that the count of 0 at the end can speak only of
    // the refused line and not of the file staged before it.
    RunInTransaction(body->connection(), [&](SqlRunner& sql) { ClearStaged(sql, S("P"), body->sessionCode()); });
    r = call(S("pkRilevRegolTes"), S("fnCTTracciatiIns"), {crOnly, S("0"), S("P"), kSes});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.startsWith(S("Riga 1 del file: contiene un fine riga"))) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ?"), {body->sessionCode()}), S("0"));
}

// Marking needs the lock on the movement's year, group and side, held by the calling session. The
// steps try the mark without a lock, from a session holding the other side, and from the holder,
// then hand the lock over.
TEST_F(PayrollDbTest, TheSideOfAYearIsLockedBySessionAndOnlyTheHolderMarksItsMovements)
{
    stage({PayRecord(PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 30000, "", "a"}),
           PayRecord(PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 0, "", "zero"})});
    ASSERT_EQ(book("N").result, 1);
    // without the lock nothing is marked
    CallResult r = pk("fnCPDisponibMandRevSel", {idOf("a"), kSes});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("non sono bloccati"))) << r.errDiag.toStdString();
    ASSERT_EQ(lock().result, 1);
    r = lock("S", rossi);
    EXPECT_EQ(r.result, 0) << "another session holds the side";
    EXPECT_TRUE(r.errDiag.contains(S("ADMIN"))) << r.errDiag.toStdString();
    EXPECT_EQ(lock("E", rossi).result, 1) << "the other side is free";
    // By now this session holds side E, yet the movement is on side S: a lock on one side gives no
    // right over the other.
    EXPECT_EQ(pk("fnCPDisponibMandRevSel", {idOf("a"), kSes}, rossi).result, 0);
    EXPECT_EQ(pk("fnCPDisponibMandRevSel", {idOf("a"), kSes}).result, 1);
    // The lock is held here, so the refusal is due to the amount of zero alone.
    r = pk("fnCPDisponibMandRevSel", {idOf("zero"), kSes});
    EXPECT_EQ(r.result, 0) << "a movement of no amount orders nothing";
    // The flag is written directly to reach a state that marking cannot lead to, since this
    // movement has no amount. The same call then answers with the posted state as its reason, and
    // deletion is refused as well.
    SqlRunner(body->connection()).exec(S("UPDATE CPDISPONIBMANDREV SET INDCONTABILIZZATO = 'S' WHERE DESELAB = 'zero'"));
    EXPECT_TRUE(pk("fnCPDisponibMandRevSel", {idOf("zero"), kSes}).errDiag.contains(S("già contabilizzato")));
    EXPECT_EQ(pk("fnCPDisponibMandRevDel", {idOf("zero"), kSes}).result, 0) << "a posted movement stays";
    // released: the other session takes it
    ASSERT_EQ(pk("fnCPDisponibMandRevRls", {S("2026"), S("1"), S("S"), kSes}).result, 1);
    ASSERT_EQ(lock("S", rossi).result, 1);
    EXPECT_EQ(column("CODSES", "a"), QString::number(rossi)) << "the lock leaves the session's code on the rows";
    // The mark was set by the first session and outlives both the release and the new lock. A
    // session that takes over a side therefore finds the marks of the one before it.
    EXPECT_EQ(column("FLSELEZIONE", "a"), S("S"));
}

// Covers the expenditure side in its required sequence: book, lock, mark, check availability,
// generate. The generation relies on the outcome the check writes on each movement, so it is tried
// first with failed movements among the marked ones and then with good ones only.
TEST_F(PayrollDbTest, TheCheckSpendsEachDetailInOrderAndTheGenerationMakesOneOrderPerMovement)
{
    // commitment 101: detail 1 of 1000,00, detail 2 of 500,00
    stage({PayRecord(PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 60000, "20260301", "primo"}),
           PayRecord(PayLine{2026, 1, "S", 0, 0, 2026, 1, second, "Bianchi", 30000, "20260302", "secondo"}),
           PayRecord(PayLine{2026, 1, "S", 0, 0, 2026, 1, first, "Rossi", 70000, "20260303", "terzo"}),
           PayRecord(PayLine{2026, 1, "S", 9701, 1, 0, 0, first, "Rossi", 1000, "20260304", "senza impegno"}),
           PayRecord(PayLine{2026, 1, "S", 0, 0, 2026, 2, S(""), "", 1000, "20260305", "senza beneficiario"})});
    ASSERT_EQ(book("N").result, 1);
    ASSERT_EQ(lock().result, 1);
    mark({S("primo"), S("secondo"), S("terzo"), S("senza impegno"), S("senza beneficiario")});
    CallResult r = pk("fnCPControlloDisponib", {S("2026"), S("1"), kSes, S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The values returned are indexed like the arguments, so 3 is the place of the "?" in the
    // call. It holds the number of marked movements that cannot be ordered: "terzo", "senza
    // impegno" and "senza beneficiario".
    EXPECT_EQ(r.values.value(3), S("3"));
    // The free amount is the one each movement finds at its turn, before its own is taken. "primo"
    // sees 1000,00 + 500,00 = 150000 cents; "secondo" sees 150000 - 60000 = 90000; "terzo" sees
    // 90000 - 30000 = 60000, less than its 70000, hence DIS. The other two stop earlier, for a
    // missing commitment or beneficiary.
    const struct {
        const char* cause;
        const char* available;
        const char* why;
        const char* free;
    } expected[] = {{"primo", "S", "<null>", "150000"},
                    {"secondo", "S", "<null>", "90000"},
                    {"terzo", "N", "DIS", "60000"},
                    {"senza impegno", "N", "IMP", "<null>"},
                    {"senza beneficiario", "N", "BEN", "<null>"}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.cause);
        EXPECT_EQ(column("RISDISPONIB", e.cause), S(e.available));
        EXPECT_EQ(column("DESRISDISPONIB", e.cause), S(e.why));
        // The last two rows carry "<null>" as a sign to skip this comparison: the free amount is
        // checked only for movements that got as far as the commitment.
        if (QLatin1String(e.free) != QLatin1String("<null>"))
            EXPECT_EQ(column("IMPDISPONIB", e.cause), S(e.free));
    }
    r = pk("fnCPGeneraMand", {S("2026"), S("1"), S("Stipendi di marzo"), S("E"), kSes, S("?"), S("?")});
    EXPECT_EQ(r.result, 0) << "a marked movement without availability stops the generation";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI")), S("0"));

    // Has to leave only these two marked, or the generation would stop again at "terzo". The check
    // is then repeated on the new selection before generating.
    mark({S("primo"), S("secondo")});
    ASSERT_EQ(pk("fnCPControlloDisponib", {S("2026"), S("1"), kSes, S("?")}).result, 1);
    r = pk("fnCPGeneraMand", {S("2026"), S("1"), S("Stipendi di marzo"), S("E"), kSes, S("?"), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The number of this run, returned in the place of the first "?". Each movement keeps it in
    // NUMGRUPPOGENERATO, and the view of generated orders further down is asked for by it.
    const QString run = r.values.value(5);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI")), S("2"));
    // Reads both ends of the link. The movement holds the order's id and number, is posted and
    // loses its mark; the order, found by that id, has to carry the same number, amount and
    // beneficiary.
    for (const char* cause : {"primo", "secondo"}) {
        SCOPED_TRACE(cause);
        EXPECT_EQ(column("INDCONTABILIZZATO", cause), S("S"));
        EXPECT_EQ(column("FLSELEZIONE", cause), S("N"));
        EXPECT_EQ(column("NUMGRUPPOGENERATO", cause), run);
        const QString order = column("IDMANREV", cause);
        EXPECT_EQ(value(S("SELECT NUMMAND FROM CFMANDATI WHERE IDMAND = ?"), {order.toLongLong()}), column("NUMMANREV", cause));
        EXPECT_EQ(value(S("SELECT CODSESGEN FROM CFMANDATI WHERE IDMAND = ?"), {order.toLongLong()}), S("<null>")) << "confirmed";
        EXPECT_EQ(value(S("SELECT IMPINI FROM CFDETTMANDATI WHERE IDMAND = ?"), {order.toLongLong()}), column("IMPMANREV", cause));
        EXPECT_EQ(value(S("SELECT IDCREDDEB FROM CFDETTMANDATI WHERE IDMAND = ?"), {order.toLongLong()}), column("IDDEBBEN", cause));
    }
    EXPECT_EQ(value(S("SELECT OGGETTO FROM CFMANDATI WHERE IDMAND = ?"), {column("IDMANREV", "primo").toLongLong()}), S("Stipendi di marzo"));
    // Both movements fit on detail 1: 100000 - 60000 - 30000 = 10000 cents. Detail 2 keeps its
    // 50000 untouched.
    EXPECT_EQ(dispLiq(1), 10000) << "1000,00 less 600,00 and 300,00";
    EXPECT_EQ(dispLiq(2), 50000);
    // the session's view of the run lists its orders with their beneficiaries
    r = pk("fnVwCPMandGenerati", {S("2026"), S("1"), run, kSes, S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The function returns the name of the relation to read, which is put into the SQL text
    // because a table name cannot be a bound value.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(r.values.value(4))), S("2"));
    // The name is compared with the subject's registry entry and not with the "Bianchi" written in
    // the record, so the view has to take it from the registry.
    EXPECT_EQ(value(S("SELECT MIN(DESCRED) FROM %1 WHERE IDCREDDEB = ?").arg(r.values.value(4)), {second.toLongLong()}),
              value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {second.toLongLong()}));
    // posted movements cannot be marked again
    EXPECT_EQ(pk("fnCPDisponibMandRevSel", {idOf("primo"), kSes}).result, 0);
}

// Movements one after the other on a commitment are ordered together, yet each order is numbered in
// the movements' order (not by beneficiary) and takes the detail the check spent for it, its
// beneficiary and amount, as one order at a time would have.
TEST_F(PayrollDbTest, OrdersOfMovementsOnOneCommitmentFollowTheMovementsOrderAndDetails)
{
    // A movement goes whole to the first detail that can still hold it. On commitment 101, a and b
    // bring detail 1 from 100000 to 30000 cents; d needs 40000 and goes to detail 2, leaving 10000
    // there; e needs 25000 and returns to detail 1, leaving 5000. Beneficiaries alternate and c
    // sits on another commitment, so grouping by either would give a different numbering.
    const struct {
        const char* cause;
        int commitment; // number: 1 is IDIMP 101, 2 is 102
        bool second;    // the beneficiary whose name comes after the other's
        qint64 cents;
        const char* due;
        int detail; // the commitment's detail it spends
    } movements[] = {
        {"a", 1, true, 40000, "20260301", 1},  {"b", 1, false, 30000, "20260302", 1}, {"c", 2, false, 15000, "20260303", 1},
        {"d", 1, false, 40000, "20260304", 2}, {"e", 1, true, 25000, "20260305", 1},
    };
    QStringList lines, causes;
    for (const auto& m : movements) {
        lines << PayRecord(PayLine{2026, 1, "S", 0, 0, 2026, m.commitment, m.second ? second : first, "Dipendente", m.cents, m.due, m.cause});
        causes << S(m.cause);
    }
    stage(lines);
    ASSERT_EQ(book("N").result, 1);
    ASSERT_EQ(lock().result, 1);
    mark(causes);
    CallResult r = pk("fnCPControlloDisponib", {S("2026"), S("1"), kSes, S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // No movement may be short here, since a single one would stop the whole generation.
    ASSERT_EQ(r.values.value(3), S("0"));
    r = pk("fnCPGeneraMand", {S("2026"), S("1"), S("Stipendi di marzo"), S("E"), kSes, S("?"), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Counts from 1 because the body holds no payment orders yet. Order number, the number kept on
    // the movement and the number of the order's liquidation all have to follow it.
    int number = 0;
    for (const auto& m : movements) {
        SCOPED_TRACE(m.cause);
        const QString order = column("IDMANREV", m.cause);
        EXPECT_EQ(column("NUMMANREV", m.cause), QString::number(++number));
        EXPECT_EQ(value(S("SELECT NUMMAND FROM CFMANDATI WHERE IDMAND = ?"), {order.toLongLong()}), QString::number(number));
        EXPECT_EQ(value(S("SELECT l.NUMLIQ FROM CFLIQUIDAZIONI l JOIN CFMANDATI o ON o.IDLIQ = l.IDLIQ WHERE o.IDMAND = ?"), {order.toLongLong()}),
                  QString::number(number));
        // Joins commitment id, detail, amount and beneficiary into one text to compare them at
        // once. For d it reads 101/2/40000/ followed by the id of the first beneficiary; the
        // commitment id is 100 plus the number in the table.
        EXPECT_EQ(value(S("SELECT IDIMP || '/' || NUMDETTIMP || '/' || IMPINI || '/' || IDCREDDEB FROM CFDETTMANDATI WHERE IDMAND = ?"),
                        {order.toLongLong()}),
                  S("%1/%2/%3/%4").arg(100 + m.commitment).arg(m.detail).arg(m.cents).arg(m.second ? second : first));
        EXPECT_EQ(value(S("SELECT CODSESGEN FROM CFMANDATI WHERE IDMAND = ?"), {order.toLongLong()}), S("<null>"));
    }
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI")), S("5"));
    EXPECT_EQ(dispLiq(1), 5000) << "1000,00 less 400,00, 300,00 and 250,00";
    EXPECT_EQ(dispLiq(2), 10000) << "500,00 less 400,00";
    EXPECT_EQ(dispLiq(1, 102), 5000);
}

// The revenue side is generated right after marking, with no availability check called in between.
// The first attempt includes a movement booked on a chapter alone, which has no assessment to be
// collected on.
TEST_F(PayrollDbTest, RevenueMovementsBecomeCollectionOrdersOnTheirAssessment)
{
    stage({PayRecord(PayLine{2026, 1, "E", 0, 0, 2026, 901, first, "Rossi", 2500, "", "ritenuta"}),
           PayRecord(PayLine{2026, 1, "E", 9702, 1, 0, 0, first, "Rossi", 500, "", "senza accertamento"}),
           PayRecord(PayLine{2026, 1, "E", 0, 0, 2026, 901, first, "Rossi", 700, "", "addizionale"})});
    ASSERT_EQ(book("N").result, 1);
    ASSERT_EQ(lock("E").result, 1);
    mark({S("ritenuta"), S("senza accertamento")}, "E");
    CallResult r = pk("fnCPGeneraRev", {S("2026"), S("1"), S("Ritenute"), S("E"), S(""), S(""), kSes, S("?"), S("?")});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("manca l'accertamento"))) << r.errDiag.toStdString();
    // "ritenuta" is sound and marked in the same call, yet gets no order: one movement that cannot
    // be ordered holds back the whole run.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFREVERSALI WHERE IDACC = 301")), S("0")) << "all or nothing";
    // The new selection drops "senza accertamento", which is why the same call now goes through.
    // That movement stays unposted, as the last line of the test verifies.
    mark({S("ritenuta"), S("addizionale")}, "E");
    r = pk("fnCPGeneraRev", {S("2026"), S("1"), S("Ritenute"), S("E"), S(""), S(""), kSes, S("?"), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // each movement posted with its own order, its number and year as the order has them
    for (const auto& [cause, cents] : {std::pair{"ritenuta", "2500"}, std::pair{"addizionale", "700"}}) {
        SCOPED_TRACE(cause);
        const QString order = column("IDMANREV", cause);
        EXPECT_EQ(value(S("SELECT IDACC FROM CFREVERSALI WHERE IDREV = ?"), {order.toLongLong()}), S("301"));
        EXPECT_EQ(value(S("SELECT IMPINI FROM CFDETTREVERSALI WHERE IDREV = ?"), {order.toLongLong()}), S(cents));
        EXPECT_EQ(value(S("SELECT NUMREV || '/' || ESER FROM CFREVERSALI WHERE IDREV = ?"), {order.toLongLong()}),
                  column("NUMMANREV", cause) + S("/") + column("ESERMANREV", cause));
        EXPECT_EQ(column("INDCONTABILIZZATO", cause), S("S"));
        EXPECT_EQ(column("NUMGRUPPOGENERATO", cause), r.values.value(7));
    }
    // Same assessment, same beneficiary, same run, and still two orders: movements are not merged.
    EXPECT_NE(column("IDMANREV", "ritenuta"), column("IDMANREV", "addizionale"));
    EXPECT_EQ(column("INDCONTABILIZZATO", "senza accertamento"), S("N"));
}

// The revenue movements of the tests below, each one of a due date so that they are ordered as
// listed: on assessment 301 (901: detail 1 of 800,00 with the centre, detail 2 of 100,00 added here)
// and 302 (902, 50,00 on one detail, act 7002), with an act, a cost centre or a management code on some.
class PayrollRevenueRunDb : public PayrollDb {
protected:
    // What a test states of a movement. The assessment is given by number, 901 or 902, whose ids
    // are 301 and 302. An invalid QVariant means the movement has no act, centre or code of its
    // own, and is written as NULL on its row. The causale must be unique within a test, since rows
    // are found by it.
    struct Movement {
        const char* cause;
        int number; // of the assessment
        qint64 cents;
        bool second = false;
        QVariant act = QVariant(), costCentre = QVariant(), codGest = QVariant();
    };
    // Adds a second detail of 100,00 to assessment 301 and brings its total to 90000 cents, so
    // that header and details agree (80000 + 10000). Assessment 302 and destination 72, the
    // default of the calls below, are created here too.
    void SetUp() override
    {
        PayrollDb::SetUp();
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 301}, {S("NUMDETTACC"), 2}, {S("IDCREDDEB"), second.toLongLong()}, {S("IMPINI"), qint64(10000)}});
        SqlRunner(body->connection()).exec(S("UPDATE CFACCERTAMENTI SET IMPINI = 90000 WHERE IDACC = 301"));
        insert(S("CFACCERTAMENTI"), {{S("IDACC"), 302}, {S("ESER"), 2026}, {S("NUMACC"), 902}, {S("DTAACC"), S("2026-01-10")}, {S("IDCAPITOLO"), 9702},
                                     {S("IMPINI"), qint64(5000)}, {S("OGGETTO"), S("Canoni")}, {S("IDATTO"), 7002}});
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 302}, {S("NUMDETTACC"), 1}, {S("IDCREDDEB"), first.toLongLong()}, {S("IMPINI"), qint64(5000)}});
        SqlRunner(body->connection()).exec(S("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (72, 'Scuole')"));
    }
    // The movements booked, the revenue side locked and every one of them marked.
    void book(const std::vector<Movement>& movements)
    {
        QStringList lines, causes;
        int day = 0;
        for (const Movement& m : movements) {
            // Gives the movements the days from 1 March on: the first gets 20260301, the second
            // 20260302. This makes the due date follow the list's order, for at most 31 movements.
            // The array has to be a named variable because the line built next holds a pointer
            // into it.
            const QByteArray due = S("202603%1").arg(++day, 2, 10, QLatin1Char('0')).toUtf8();
            lines << PayRecord(PayLine{2026, 1, "E", 0, 0, 2026, m.number, m.second ? second : first, "Rossi", m.cents, due.constData(), m.cause});
            causes << S(m.cause);
        }
        stage(lines);
        // The qualification is needed because this class's own book hides the inherited one. A
        // failed ASSERT leaves only this method, not the test that called it, which then goes on
        // with movements that are not booked or marked.
        ASSERT_EQ(PayrollDb::book("N").result, 1);
        // Act, centre and management code are put on the rows after the booking, each row found by
        // its causale. This has to precede the generation, which takes them from there.
        SqlRunner sql(body->connection());
        for (const Movement& m : movements)
            sql.exec(S("UPDATE CPDISPONIBMANDREV SET IDATTO = ?, CODCDC = ?, CODGEST = ? WHERE DESELAB = ?"),
                     {m.act.isValid() ? m.act : NullValue(), m.costCentre.isValid() ? m.costCentre : NullValue(),
                      m.codGest.isValid() ? m.codGest : NullValue(), S(m.cause)});
        // The lock comes before the marks, because a movement can be marked only by the session
        // that holds its side.
        ASSERT_EQ(lock("E").result, 1);
        mark(causes, "E");
    }
    CallResult lockAssessment(int id, qint64 session = 0)
    {
        // The lock request carries the assessment's current lock stamp, read in the same
        // expression.
        return call(S("pkGestEntrateAcc"), S("fnCFAccCFRevRlkDph"),
                    {QString::number(id), kSes, value(S("SELECT TMSLOCK FROM CFACCERTAMENTI WHERE IDACC = ?"), {id}), S("?")}, session);
    }
    CallResult run(const char* destination = "72")
    {
        return pk("fnCPGeneraRev", {S("2026"), S("1"), S(""), S("E"), S(""), S(destination), kSes, S("?"), S("?")});
    }
    // One order of one movement through the assessment's own generation, as a clerk makes it: the
    // rows of the assessment, the first given the movement's debtor, centre, act, subject and amount,
    // the one order of that row, confirmed with the row's values. The order, or the refusal.
    CallResult oneByOne(const Movement& m, const char* destination = "72")
    {
        // Turns the assessment's number into its id: 901 gives 300 + 901 - 900 = 301.
        const QString acc = QString::number(300 + m.number - 900), ses = kSes;
        const QString movement = idOf(m.cause);
        // Puts the movement's id in front of the assessment's own message, which is the form the
        // run uses. The two refusals can then be compared as whole texts.
        const auto refused = [&](const CallResult& r) {
            CallResult out = r;
            out.errDiag = S("Movimento %1: %2").arg(movement, r.errDiag);
            return out;
        };
        CallResult r = call(S("pkGestEntrateAcc"), S("FnCfGeneraRevIns"), {acc, ses});
        if (r.result < 1)
            return refused(r);
        // The work row of the lowest detail offered. For the movements of the comparison test this
        // is detail 1 until b has used it up, and detail 2 from c on.
        const QString row = value(S("SELECT ID FROM CFGENERAREV WHERE CODSES = ? AND IDACC = ? ORDER BY NUMDETTACC LIMIT 1"), {body->sessionCode(), acc});
        const QString centre = value(S("SELECT COALESCE(CAST(CODCDR AS VARCHAR(20)), '') FROM CFGENERAREV WHERE ID = ?"), {row});
        // Debtor and centre are written on the work row directly, ahead of the update call, which
        // has no argument for them. COALESCE keeps the centre the row already has when the
        // movement names none.
        SqlRunner(body->connection())
            .exec(S("UPDATE CFGENERAREV SET IDCREDDEB = ?, CODCDC = COALESCE(?, CODCDC) WHERE ID = ?"),
                  {(m.second ? second : first).toLongLong(), m.costCentre.isValid() ? m.costCentre : NullValue(), row});
        const QString act = m.act.isValid() ? m.act.toString() : QString(), amount = Amount::fromCents(m.cents).toWireText();
        r = call(S("pkGestEntrateAcc"), S("fnCfGeneraRevUpd"), {row, S("S"), act, S(m.cause), amount, centre, ses});
        if (r.result < 1)
            return refused(r);
        // Keeps the order's date inside 2026, the year of the movements: a test executed in 2027
        // uses 31/12/2026, one executed in 2025 uses 01/01/2026. The run is given no date, and the
        // rows of both ways are compared, so the two have to arrive at the same day.
        QDate today = QDate::currentDate();
        today = today.year() > 2026 ? QDate(2026, 12, 31) : today.year() < 2026 ? QDate(2026, 1, 1) : today;
        r = call(S("pkGestEntrateAcc"), S("FnCfGeneraRevUnica"), {acc, today.toString(S("dd/MM/yyyy")), ses});
        if (r.result < 1)
            return refused(r);
        // Confirms the order with the values given to the row. The last argument, at index 11,
        // returns the order's id, which the comparison test reads to learn its number.
        r = call(S("pkGestEntrateAcc"), S("fnConfRevUnica"),
                 {acc, QString(), S(m.cause), act, centre, S("E"), m.codGest.isValid() ? m.codGest.toString() : QString(), QString(),
                  S(destination), QString(), ses, S("?")});
        return r.result < 1 ? refused(r) : r;
    }
    // Every row the orders wrote, without the orders' ids and lock stamps: each order by its number.
    QStringList written()
    {
        QStringList out;
        // Turns each row into one text of NAME=value cells, leaving out the skipped columns. Names
        // are put in upper case so that they match the skipped set whatever case the driver
        // reports, and NULL becomes "-" so that it differs from an empty text.
        const auto rows = [&](const char* what, const QString& sql, const QSet<QString>& skipped) {
            QSqlQuery q = SqlRunner(body->connection()).query(sql);
            while (q.next()) {
                QStringList cells;
                for (int i = 0; i < q.record().count(); ++i)
                    if (!skipped.contains(q.record().fieldName(i).toUpper()))
                        cells << q.record().fieldName(i).toUpper() + S("=") + (q.value(i).isNull() ? S("-") : q.value(i).toString());
                out << S(what) + S(" ") + cells.join(S(" "));
            }
        };
        rows("order", S("SELECT * FROM CFREVERSALI WHERE IDACC IN (301, 302) ORDER BY NUMREV"), {S("IDREV"), S("TMSLOCK")});
        // The order's id is left out because it changes between two generations; the order's
        // number, joined in as ORDERNUM, tells instead which order a detail belongs to.
        rows("detail",
             S("SELECT r.NUMREV AS ORDERNUM, d.* FROM CFDETTREVERSALI d JOIN CFREVERSALI r ON r.IDREV = d.IDREV WHERE d.IDACC IN (301, 302) "
               "ORDER BY r.NUMREV, d.NUMDETTREV"),
             {S("IDREV"), S("TMSLOCK")});
        // The left join keeps increases that no order generated, with "-" as their order number,
        // so an unexpected one would show up in the comparison.
        rows("increase",
             S("SELECT r.NUMREV AS ORDERNUM, v.* FROM CFVARACC v LEFT JOIN CFREVERSALI r ON r.IDREV = v.IDREVGEN WHERE v.IDACC IN (301, 302) "
               "ORDER BY v.IDACC, v.NUMDETTACC, v.NUMVARACC"),
             {S("IDREVGEN"), S("TMSLOCK")});
        return out;
    }
    // Takes away what a series of single generations wrote, so that the run can start from the
    // same numbering. The session's work rows go first; then increases and details, which refer to
    // orders, before the orders themselves.
    void removeOrders()
    {
        SqlRunner sql(body->connection());
        call(S("pkGestEntrateAcc"), S("fnCfGeneraRevDel"), {kSes});
        for (const char* t : {"CFVARACC", "CFDETTREVERSALI", "CFREVERSALI"})
            sql.exec(S("DELETE FROM %1 WHERE IDACC IN (301, 302)").arg(S(t)));
    }
};

// Uses the one-at-a-time path as the reference: generate that way, keep the rows as text, remove
// them, generate the same movements in one run and compare. The movements stay marked and unposted
// in between, because oneByOne reads only their ids and works on the assessment.
TEST_F(PayrollRevenueRunDb, MovementsGeneratedInRunsWriteTheRowsOfOneGenerationPerMovement)
{
    // a and b on detail 1 (b takes what is left and raises it by the rest), c on detail 2 under its
    // own code, d on the other assessment, e back on 301 raising detail 2
    const std::vector<Movement> movements{
        {"a", 901, 50000, false, 7001},
        {"b", 901, 40000, true, QVariant(), S("C01")},
        {"c", 901, 6000, false, QVariant(), QVariant(), S("G01")},
        {"d", 902, 3000, true},
        {"e", 901, 7000, false, 7002, S("C02")},
    };
    book(movements);
    ASSERT_EQ(lockAssessment(301).result, 1) << "the increases are written under the assessment's lock";
    QStringList numbers;
    for (const Movement& m : movements) {
        const CallResult r = oneByOne(m);
        ASSERT_EQ(r.result, 1) << m.cause << ": " << r.errDiag.toStdString();
        numbers << value(S("SELECT NUMREV FROM CFREVERSALI WHERE IDREV = ?"), {r.values.value(11)});
    }
    const QStringList expected = written();
    // Makes sure the example really exercises increases. Detail 1 has 80000 - 50000 = 30000 cents
    // left when b asks for 40000, so it is raised by 10000; detail 2 has 10000 - 6000 = 4000 left
    // when e asks for 7000, so it is raised by 3000.
    ASSERT_EQ(count(S("SELECT COUNT(*) FROM CFVARACC WHERE IDREVGEN IS NOT NULL")), 2) << "the case raises two details";
    removeOrders();

    const CallResult r = run();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(written(), expected);
    // Besides equal rows, each movement has to be tied to the right order: the number it keeps and
    // the number found through its order id must both be the one it got when generated singly.
    for (int i = 0; i < int(movements.size()); ++i) {
        SCOPED_TRACE(movements[size_t(i)].cause);
        EXPECT_EQ(column("NUMMANREV", movements[size_t(i)].cause), numbers.at(i));
        EXPECT_EQ(value(S("SELECT NUMREV FROM CFREVERSALI WHERE IDREV = ?"), {column("IDMANREV", movements[size_t(i)].cause)}), numbers.at(i));
    }
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENERAREV")), 0) << "no work rows left";
}

// The expected message is not written down but obtained from the one-at-a-time path on the same
// data, so the two ways are held to the same wording and the same choice of movement.
TEST_F(PayrollRevenueRunDb, ARunIsRefusedWithTheMessageOfTheMovementThatOneGenerationPerMovementStopsAt)
{
    // Except for the destination, which already stops the first movement, the cases fail at the
    // second one, after a first that can be ordered. This is what gives the later check for no
    // orders its meaning. In the last case a takes 4000 of 5000 cents and b asks for 2000 with
    // 1000 left; the increase would need the assessment's lock, which is not held.
    const struct {
        const char* name;
        std::vector<Movement> movements;
        const char* destination;
        const char* fault; // what the body is given before the generation
    } cases[] = {
        {"an act that does not exist", {{"a", 901, 1000}, {"b", 901, 1000, false, 7999}}, "72", ""},
        {"a destination that does not exist", {{"a", 901, 1000}}, "79", ""},
        {"the assessment held by another session", {{"a", 902, 1000}, {"b", 901, 1000}}, "72", "lock"},
        {"an annulled assessment", {{"a", 901, 1000}, {"b", 902, 1000}}, "72", "annulled"},
        {"more than the detail has, without its lock", {{"a", 902, 4000}, {"b", 902, 2000}}, "72", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        book(k.movements);
        SqlRunner sql(body->connection());
        if (S(k.fault) == S("lock")) {
            ASSERT_EQ(lockAssessment(301, rossi).result, 1);
        }
        if (S(k.fault) == S("annulled"))
            sql.exec(S("UPDATE CFACCERTAMENTI SET DTAANN = '2026-02-01' WHERE IDACC = 302"));
        CallResult expected;
        // Stops at the first refusal and keeps it as the expected result. If no movement were
        // refused, the last success would remain and the assertion after the loop would end the
        // test.
        for (const Movement& m : k.movements)
            if ((expected = oneByOne(m, k.destination)).result < 1)
                break;
        ASSERT_EQ(expected.result, 0) << "the case is refused one movement at a time";
        // Needed before the run: the movements ahead of the refused one have left real orders,
        // which would use up the assessment and break the count of zero below.
        removeOrders();
        const CallResult r = run(k.destination);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, expected.errDiag);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFREVERSALI WHERE IDACC IN (301, 302)")), 0) << "all or nothing";
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV WHERE INDCONTABILIZZATO = 'S'")), 0);
        // back to the body for the next case
        call(S("pkGestEntrateAcc"), S("fnCfAccCfRevRls"), {S("301"), kSes}, rossi);
        // The three resets let the next case begin like the first: no assessment annulled, side E
        // unlocked, and no movements left, since booking group 1 again without overwrite would be
        // refused as already imported.
        sql.exec(S("UPDATE CFACCERTAMENTI SET DTAANN = NULL"));
        pk("fnCPDisponibMandRevRls", {S("2026"), S("1"), S("E"), kSes});
        sql.exec(S("DELETE FROM CPDISPONIBMANDREV"));
    }
}

// The first movement takes the whole 5000 cents of assessment 902, so the second finds zero. This
// has a message of its own, with movement id, assessment number and year, and the order of the
// first movement is not kept either.
TEST_F(PayrollRevenueRunDb, AMovementWithNothingLeftToCollectIsNamed)
{
    book({{"a", 902, 5000}, {"b", 902, 1000}});
    const CallResult r = run();
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, S("Movimento %1: l'accertamento 902/2026 non ha più nulla da riscuotere.").arg(idOf("b")));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFREVERSALI WHERE IDACC IN (301, 302)")), 0);
}

// Movements come here from a table in another schema instead of a staged file. The steps go from a
// schema not yet named by the options, through a first import, to a second one over a posted row.
TEST_F(PayrollDbTest, KindEReadsThePayTableOfThePersonnelSchemaNamedByTheOptions)
{
    option("APPLPERSONALE", S("E"));
    // Builds one row of the pay table. Year, code, movement 1 of 2026, beneficiary and due date
    // are fixed; only id, group, side, amount and causale vary, which are what the import selects
    // by or the test looks up.
    const auto row = [&](const char* id, int group, const char* side, qint64 cents, const char* cause) {
        return QVariantList{S(id), 2026, group, S("000001"), S(side), QVariant(), QVariant(), 2026, 1, first, S("Rossi"), QVariant(), cents,
                            S("2026-03-27"), QVariant(), S(cause)};
    };
    const CallResult unlinked = call(S("pkContabDromal"), S("fnCPDBLinkPagheTest"), {});
    EXPECT_EQ(unlinked.result, 0);
    EXPECT_TRUE(unlinked.errDiag.contains(S("non è stato creato"))) << unlinked.errDiag.toStdString();
    const QString schema = sibling({row("m1", 1, "S", 30000, "marzo"), row("m2", 1, "S", 20000, "aprile"), row("m3", 2, "S", 100, "altro gruppo"),
                                    row("m4", 1, "E", 100, "entrata")});
    option("SCHEMADROMAL", schema);
    EXPECT_EQ(call(S("pkContabDromal"), S("fnCPDBLinkPagheTest"), {}).result, 1);
    // the groups the schema holds
    CallResult r = call(S("pkContabDromal"), S("fnVwCPGruppiPaghe"), {kSes, S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Four rows give two groups: m1, m2 and m4 are of group 1, on both sides, and m3 is of group
    // 2. A group is listed once whatever its sides.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(r.values.value(1))), S("2"));
    r = call(S("pkContabDromal"), S("fnCPDisponibMandRevImport"), {S("000001"), S("2026"), S("1"), S("S"), kSes});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV WHERE CODAPPL = 'E'")), S("2")) << "the group and side asked for";
    EXPECT_EQ(column("IDACCIMP", "marzo"), S("101"));
    EXPECT_EQ(column("CODSES", "marzo"), body->sessionText());
    // No lock was requested in this test, so the refusal to the other session shows that importing
    // locks the side for the session that imports.
    EXPECT_EQ(call(S("pkContabDromal"), S("fnCPDisponibMandRevRLkDph"), {S("2026"), S("1"), S("S"), kSes, S(""), S("?")}, rossi).result, 0)
        << "the import took the side";
    // a row already posted is not taken again; the others are replaced
    SqlRunner(body->connection()).exec(S("UPDATE CPDISPONIBMANDREV SET INDCONTABILIZZATO = 'S' WHERE DESELAB = 'marzo'"));
    r = call(S("pkContabDromal"), S("fnCPDisponibMandRevImport"), {S("000001"), S("2026"), S("1"), S("S"), kSes});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // "marzo" is posted, so its row stays and the source row is not added beside it. "aprile" is
    // replaced, and the total is again 2.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV WHERE CODAPPL = 'E' AND DESELAB = 'marzo'")), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV WHERE CODAPPL = 'E'")), S("2"));
    // a schema option that is no identifier never reaches the SQL text
    option("SCHEMADROMAL", S("x; DROP TABLE CFOPZIONI"));
    r = call(S("pkContabDromal"), S("fnCPDisponibMandRevImport"), {S("000001"), S("2026"), S("1"), S("S"), kSes});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("non è valido"))) << r.errDiag.toStdString();
}

// Which options are written depends on the product code in APPLPERSONALE. Without it the call is
// refused naming that option; with A the values go to SERVIZIOAMBREL and SCHEMAAMBREL, and
// SCHEMADROMAL, the one read under code E in the previous test, is not created.
TEST_F(PayrollDbTest, TheLinkRecordsServiceAndSchemaUserForTheConfiguredProductOnly)
{
    option("APPLPERSONALE", QString());
    CallResult r = declared<sf::fnAggCFOpzioniDromal>({ .SERVIZIO = S("PERS"), .UTENTE = S("paghe") });
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("APPLPERSONALE"))) << r.errDiag.toStdString();
    option("APPLPERSONALE", S("A"));
    // The hyphen is what makes "paghe-1" unusable as a plain schema name. The next call succeeds
    // with "paghe", and the stored values show that the blanks around both texts are removed.
    r = declared<sf::fnAggCFOpzioniDromal>({ .SERVIZIO = S("PERS"), .UTENTE = S("paghe-1") });
    EXPECT_EQ(r.result, 0) << "the user names a schema";
    r = declared<sf::fnAggCFOpzioniDromal>({ .SERVIZIO = S(" PERS "), .UTENTE = S(" paghe ") });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'SERVIZIOAMBREL'")), S("PERS"));
    EXPECT_EQ(value(S("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'SCHEMAAMBREL'")), S("paghe"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFOPZIONI WHERE DESOPZIONE = 'SCHEMADROMAL'")), S("0"));
}

// With the journal on, each order the payroll's movements make has its balanced entry and the check
// lists none of its rows.
using PayrollEntriesDb = WithMovementEntries<PayrollDb>;

// Repeats the two collection orders of the revenue test with the journal active. The chapters are
// linked before anything is generated, so that the entries can be made together with the orders.
TEST_F(PayrollEntriesDb, EachOrderOfTheMovementsHasItsBalancedEntry)
{
    linkChapters();
    stage({PayRecord(PayLine{2026, 1, "E", 0, 0, 2026, 901, first, "Rossi", 2500, "", "ritenuta"}),
           PayRecord(PayLine{2026, 1, "E", 0, 0, 2026, 901, first, "Rossi", 700, "", "addizionale"})});
    ASSERT_EQ(book("N").result, 1);
    ASSERT_EQ(lock("E").result, 1);
    mark({S("ritenuta"), S("addizionale")}, "E");
    const CallResult r = pk("fnCPGeneraRev", {S("2026"), S("1"), S("Ritenute"), S("E"), S(""), S(""), kSes, S("?"), S("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    for (const char* cause : {"ritenuta", "addizionale"}) {
        SCOPED_TRACE(cause);
        // One summary for each order: a single detail row, booked, with a balanced entry, and not
        // reported by the check of missing entries.
        EXPECT_EQ(entriesOf(S("CFDETTREVERSALI"), S("IDREV"), column("IDMANREV", cause).toLongLong()), S("rows 1, booked 1, balanced 1, listed 0"));
    }
}

} // namespace
