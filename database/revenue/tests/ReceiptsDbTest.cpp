// The treasurer's receipts as the receipts form and the import call them: a kind-Q file booked into
// receipts, link lines of the five kinds under the receipt's lock, the session's marks, the bulk
// debtor change, the chapter on many receipts, manual posting, deletion, and the generation of one
// collection order per receipt with the orders listed for the session.

#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/revenue/tests/RevenueChainFixture.h"
#include "database/treasury/Staging.h"
#include "database/treasury/TreasuryDatabase.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Each call these tests make names this one package and differs only in the function and its
// arguments.
const QString kPk = QStringLiteral("pkRilevRegolTes");

// One kind-Q record (LAYOUTS.md).
QString Record(int year, qint64 number, const QString& sub, qint64 cents, const QString& paid, const QString& description,
               const QString& payer = QStringLiteral("MARIO BIANCHI"))
{
    // Cuts a longer text and fills a shorter one with blanks on the right, so a text field has its
    // exact width whatever is passed.
    const auto pad = [](const QString& s, int n) { return s.left(n).leftJustified(n, QLatin1Char(' ')); };
    // Zero-fills on the left but never cuts. A value with more digits than its field would push
    // every later field to the right, so numbers must fit: 9 digits for the receipt, 15 for the
    // cents.
    const auto num = [](qint64 v, int n) { return QString::number(v).rightJustified(n, QLatin1Char('0')); };
    // The widths add up to 289 characters. The sign is at offset 77 (from 0), the 15 digits of the
    // amount at 78 and the payment date at 93. The date goes in unpadded, so the caller must pass
    // exactly eight characters. The tests that damage a record rely on these offsets, so a changed
    // width must be carried over to them.
    QString l = QStringLiteral("Q") + num(year, 4) + num(number, 9) + pad(sub, 5) + pad(QStringLiteral("FT"), 5) +
                pad(QStringLiteral("DOC%1").arg(number), 20) + pad(QStringLiteral("01030"), 5) + pad(QStringLiteral("E0001"), 7) +
                pad(QStringLiteral("C01"), 5) + pad(QStringLiteral("SOGG1"), 16) + (cents < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                num(std::abs(cents), 15) + paid + pad(QStringLiteral("20260312"), 8) + pad(description, 60) + pad(payer, 60) +
                pad(QStringLiteral("BIANCHI"), 30) + pad(QStringLiteral("MARIO"), 30);
    return l;
}

// Fixture of the receipt tests: one helper per call, each taking a session that defaults to 0,
// which stands for the body's own. Passing rossi makes the same call as a second session, which is
// how the locks, the marks and the staged lines are shown to be kept apart.
class ReceiptsDb : public RevenueChainDb {
protected:
    // A static member hides the base's one instead of overriding it, so the base's suite setup has
    // to be called by name, and it comes before the registration.
    static void SetUpTestSuite()
    {
        RevenueChainDb::SetUpTestSuite();
        RegisterTreasuryDatabase();
    }

    // Replaces what the session has staged: its kind-Q lines are cleared and the new ones numbered
    // from 0 in one transaction. Staging twice therefore never mixes two files, and an empty list
    // just empties the session's file.
    void stage(const QStringList& lines, qint64 session = 0)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) {
            ClearStaged(sql, S("Q"), session ? session : body->sessionCode());
            for (int i = 0; i < lines.size(); ++i)
                StageImportedLine(sql, S("Q"), session ? session : body->sessionCode(), i, lines[i]);
        });
    }
    // Books what the session has staged; it takes no lines itself, so stage() has to come first.
    CallResult import(qint64 session = 0) { return call(kPk, S("fnImportQuiet"), {kSes}, session); }
    // Three receipts of 2026: n. 12 (BONIFICO, 120,00), n. 13 sub 1 and n. 13 sub 2.
    void importThree()
    {
        // The amounts are 120,00, 50,00 and 300,00, given in cents. The sums and remainders in the
        // tests build on them, so changing one here shifts the expected values further down.
        stage({Record(2026, 12, QString(), 12000, S("20260310"), S("BONIFICO")), Record(2026, 13, S("1"), 5000, S("20260311"), S("CONTANTI")),
               Record(2026, 13, S("2"), 30000, S("20260311"), S("POS"))});
        const CallResult r = import();
        // ASSERT_EQ may only stand in a function returning void, so this helper hands back no ids;
        // the tests fetch them afterwards with receipt().
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(r.warning, S("Record letti: 3, registrati: 3.")) << "the booking's count";
    }
    // Finds a receipt's id by number and sub-number. A missing sub-number is compared as '-',
    // because NULL = NULL would match no row in SQL. The year is not part of the search, so a test
    // must not use one number in two years.
    int receipt(int number, const QString& sub = QString())
    {
        return value(S("SELECT IDRILEVREGOL FROM CTRILEVREGOL021 WHERE NUMQUIET = ? AND COALESCE(SUBNUM, '-') = ?"),
                     {number, sub.isEmpty() ? S("-") : sub})
            .toInt();
    }
    // Takes the edit lock on a receipt. The stamp is looked up again at each call, so a test can
    // lock the same receipt once more after an update has changed it.
    CallResult lockReceipt(int id, qint64 session = 0)
    {
        return call(kPk, S("fnCTRilevRegol021RLkDph"), {QString::number(id), kSes, stamp(S("CTRILEVREGOL021"), S("IDRILEVREGOL"), id), S("S"), S("?")},
                    session);
    }
    CallResult releaseReceipt(int id, qint64 session = 0) { return call(kPk, S("fnCTRilevRegol021RLs"), {QString::number(id), kSes, S("S")}, session); }
    // A link line: assessment, detail, chapter, invoice, amount, object.
    CallResult link(int id, const QString& acc, const QString& dett, const QString& chapter, const QString& invoice, const QString& amount,
                    const QString& object = S("Oggetto"), qint64 session = 0)
    {
        // Which of acc, dett, chapter and invoice are filled decides the kind of line, and with
        // all four empty it is a manual one. The amount is text in whole euros, while the tables
        // and Record() count cents: "100" here is 10000 in IMPORTO. The caller need not hold the
        // receipt's lock.
        return call(kPk, S("fnCTAccPegRilRegol021Ins"),
                    {QString::number(id), acc, dett, chapter, invoice, amount, object, QString(), QString(), QString(), QString(), kSes, S("?")},
                    session);
    }
    CallResult mark(int id, qint64 session = 0) { return call(kPk, S("fnCTRilevRegol021Sel"), {QString::number(id), kSes}, session); }
    // Writes the debtor straight into the table, since fnCTRilevRegol021Upd would ask for the lock
    // first and end it afterwards.
    void setDebtor(int id)
    {
        SqlRunner(body->connection()).exec(S("UPDATE CTRILEVREGOL021 SET IDCREDDEB = ? WHERE IDRILEVREGOL = ?"), {subject.toLongLong(), id});
    }
    int lines(int id) { return count(S("SELECT COUNT(*) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"), {id}); }
};

TEST_F(ReceiptsDb, ImportBooksEachRecordAndNamesTheFirstBadLine)
{
    importThree();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTRILEVREGOL021")), 3);
    const auto row = SqlRunner(body->connection())
                         .firstRow(S("SELECT ESER, NUMDOC, IMPORTO, DTAPAGINC, DTAVALUTA, DESPAGINC, DENOMINAZIONETES, FLCONTAB, "
                                     "CODISTITUTO, COGNOMETES FROM CTRILEVREGOL021 WHERE NUMQUIET = 12"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toInt(), 2026);
    EXPECT_EQ(row->at(1).toString(), S("DOC12"));
    EXPECT_EQ(row->at(2).toLongLong(), 12000);
    EXPECT_EQ(row->at(3).toString(), S("2026-03-10"));
    EXPECT_EQ(row->at(4).toString(), S("2026-03-12"));
    EXPECT_EQ(row->at(5).toString(), S("BONIFICO"));
    EXPECT_EQ(row->at(6).toString(), S("MARIO BIANCHI"));
    EXPECT_EQ(row->at(7).toString(), S("N"));
    EXPECT_EQ(row->at(8).toString(), S("01030"));
    EXPECT_EQ(row->at(9).toString(), S("BIANCHI"));

    // the same file again books nothing twice and says which were there
    stage({Record(2026, 12, QString(), 12000, S("20260310"), S("BONIFICO")), Record(2026, 14, QString(), -700, S("20260312"), S("STORNO"))});
    // The answer is 500, neither 1 nor 0: the call did its work but has something to report.
    // Receipt 12 was already there and is named in the warning, 14 is new, so one of two is booked
    // and the table goes from 3 rows to 4.
    const CallResult again = import();
    EXPECT_EQ(again.result, 500);
    EXPECT_NE(again.warning.indexOf(S("n. 12")), -1) << again.warning.toStdString();
    EXPECT_TRUE(again.warning.endsWith(S("Record letti: 2, registrati: 1."))) << again.warning.toStdString();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTRILEVREGOL021")), 4);
    // A minus sign in the record survives the booking: -7,00 is kept as -700 cents.
    EXPECT_EQ(cents(S("SELECT IMPORTO FROM CTRILEVREGOL021 WHERE NUMQUIET = 14")), -700);

    // One damaged record with the piece of message that must name its fault.
    struct Bad {
        const char* name;
        QString line;
        const char* diag;
    };
    // The sound record from which most of the bad ones are made by changing one thing, so that
    // only this thing can be the cause of the refusal.
    const QString good = Record(2026, 20, QString(), 100, S("20260310"), S("X"));
    QString badDate = good;
    // Offset 93 is the start of the payment date; month 13 and day 40 do not exist, though all
    // eight characters are digits.
    badDate.replace(93, 8, S("20261340"));
    QString badAmount = good;
    // The amount fills offsets 78 to 92, so this puts a letter among its digits and leaves the
    // length and the other fields alone.
    badAmount.replace(80, 3, S("1A2"));
    // The lengths go to both sides of 289: 60 characters are too few, 291 too many. The last
    // amount fills its 15 digits exactly, so the record itself is well formed and only the limit
    // on the value can refuse it: 100000000000000 cents are 1.000.000.000.000,00.
    const Bad cases[] = {
        {"kind", S("X") + good.mid(1), "tipo record"},
        {"date", badDate, "data non valida"},
        {"amount", badAmount, "importo non valido"},
        {"short", good.left(60), "troppo corto"},
        {"long", good + S("XX"), "al più 289"},
        {"amount beyond the limit", Record(2026, 20, QString(), 100000000000000, S("20260310"), S("X")),
         "importo 1.000.000.000.000,00 oltre il limite di 999.999.999.999,99"},
    };
    for (const Bad& b : cases) {
        stage({Record(2026, 21, QString(), 100, S("20260310"), S("OK")), b.line});
        const CallResult r = import();
        EXPECT_EQ(r.result, 0) << b.name;
        EXPECT_NE(r.errDiag.indexOf(S("Riga 2")), -1) << b.name << ": " << r.errDiag.toStdString();
        EXPECT_NE(r.errDiag.indexOf(S(b.diag)), -1) << b.name << ": " << r.errDiag.toStdString();
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE NUMQUIET = 21")), 0) << b.name << ": nothing half booked";
    }
    // another session's staged lines are not this session's file
    stage({Record(2026, 30, QString(), 100, S("20260310"), S("ALTRO"))}, rossi);
    // Empties this session's file, which still holds the last bad case. The import then has
    // nothing to read and succeeds, and receipt 30, staged for the other session, must stay
    // unbooked.
    stage({});
    EXPECT_EQ(import().result, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE NUMQUIET = 30")), 0);
}

TEST_F(ReceiptsDb, LinesOfTheFiveKindsAreWrittenUnderTheReceiptsLock)
{
    importThree();
    const int q = receipt(13, S("2")); // 300,00
    SqlRunner sql(body->connection());
    // A sales invoice of 40,00 for the fixture's debtor. The line linked to it below takes the
    // whole of it, which is why the view must then show 0 available.
    insert(S("CIFATTURE"), {{S("IDFATT"), 8801}, {S("ESER"), 2026}, {S("NUMFAT"), S("55")}, {S("FLACQVEN"), S("V")}, {S("IMPFATT"), qint64(4000)},
                            {S("IDCREDDEB"), subject.toLongLong()}, {S("DTAFAT"), S("2026-03-01")}});
    // chapter, assessment, detail, invoice with its chapter, manual
    EXPECT_EQ(link(q, QString(), QString(), S("9201"), QString(), S("100")).result, 1);
    EXPECT_EQ(link(q, S("402"), QString(), QString(), QString(), S("50")).result, 1);
    EXPECT_EQ(link(q, S("401"), S("2"), QString(), QString(), S("60")).result, 1);
    EXPECT_EQ(link(q, QString(), QString(), S("9202"), S("8801"), S("40")).result, 1);
    // With no assessment, detail, chapter or invoice this becomes the manual line, of which a
    // receipt can have one.
    const CallResult manual = link(q, QString(), QString(), QString(), QString(), S("20"), S("Spese"));
    ASSERT_EQ(manual.result, 1) << manual.errDiag.toStdString();
    EXPECT_EQ(lines(q), 5);
    // 100 + 50 + 60 + 40 + 20 = 270,00 linked, which leaves 30,00 of the receipt's 300,00.
    EXPECT_EQ(cents(S("SELECT AGGANC FROM VWFRMCTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), {q}), 27000);
    EXPECT_EQ(cents(S("SELECT DISPONIBQUIET FROM VWFRMCIFATTQUIET WHERE IDFATT = 8801")), 0);

    struct Refused {
        const char* name;
        QStringList args; // acc, dett, chapter, invoice, amount, object
        const char* diag;
    };
    // These run after the exchange of the 401 line below, when the lines add up to 220,00 and
    // 80,00 is left. So 90 is too much for the receipt, while the other amounts would fit and each
    // is refused for its own reason.
    const Refused refused[] = {
        {"second manual line", {"", "", "", "", "1", "Altro"}, "già un incasso manuale"},
        {"above the receipt", {"", "", "9201", "", "90", "x"}, "supera l'importo della quietanza"},
        {"detail linked twice", {"401", "1", "", "", "30", "x"}, "già collegata"},
        {"invoice without chapter", {"", "", "", "8801", "1", "x"}, "capitolo del collegamento"},
        {"zero amount", {"", "", "9201", "", "0", "x"}, "zero"},
        {"detail without assessment", {"", "1", "", "", "1", "x"}, "richiede l'accertamento"},
    };
    // Swaps the line of 60,00 on detail 401/2 for one of 10,00 on 401/1. This gives the "detail
    // linked twice" case a line to collide with and leaves 10,00 of 401/1 taken for the check on
    // another receipt further down.
    sql.exec(S("DELETE FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND IDACC = 401"), {q});
    EXPECT_EQ(link(q, S("401"), S("1"), QString(), QString(), S("10")).result, 1);
    for (const Refused& r : refused) {
        const CallResult res = link(q, r.args[0], r.args[1], r.args[2], r.args[3], r.args[4], r.args[5]);
        EXPECT_EQ(res.result, 0) << r.name;
        EXPECT_NE(res.errDiag.indexOf(S(r.diag)), -1) << r.name << ": " << res.errDiag.toStdString();
    }
    // a detail that other receipts' lines already take offers only what is left
    const int first = receipt(12);
    // Detail 401/1 has 150,00 and the other receipt's line takes 10,00, so 140,00 is left and 145
    // is refused. The amount is also above this receipt's own 120,00, yet the message expected is
    // the one about the detail. The 120 that follows fits both.
    const CallResult over = link(first, S("401"), S("1"), QString(), QString(), S("145"));
    EXPECT_EQ(over.result, 0);
    EXPECT_NE(over.errDiag.indexOf(S("disponibilità del dettaglio")), -1) << over.errDiag.toStdString();
    EXPECT_EQ(link(first, S("401"), S("1"), QString(), QString(), S("120")).result, 1);

    // change and delete need this session's lock; another session is refused the lock meanwhile
    const int number = value(S("SELECT NUMDETTREGOL FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND IDCAPITOLO = 9201"), {q}).toInt();
    // The same fields as in link(), with the line number put in after the receipt. The list is
    // used twice, first without the lock and then with it, so the lock alone makes the difference
    // between the two answers.
    const QStringList upd{QString::number(q), QString::number(number), QString(), QString(), S("9201"), QString(), S("90"), S("Nuovo"),
                          QString(), QString(), QString(), QString(), kSes, S("?")};
    EXPECT_EQ(call(kPk, S("fnCTAccPegRilRegol021Upd"), upd).result, 0);
    ASSERT_EQ(lockReceipt(q).result, 1);
    const CallResult second = lockReceipt(q, rossi);
    EXPECT_EQ(second.result, 0);
    // The refusal has to name the user who holds the lock, here the one of the body's session.
    EXPECT_NE(second.errDiag.indexOf(S("ADMIN")), -1) << second.errDiag.toStdString();
    EXPECT_EQ(link(q, QString(), QString(), S("9201"), QString(), S("1"), S("x"), rossi).result, 0) << "no lines while another edits";
    // The amount goes from 100 to 90, so the lines now come to 210,00 and stay within the receipt.
    const CallResult changed = call(kPk, S("fnCTAccPegRilRegol021Upd"), upd);
    ASSERT_EQ(changed.result, 1) << changed.errDiag.toStdString();
    EXPECT_EQ(cents(S("SELECT IMPORTO FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND NUMDETTREGOL = ?"), {q, number}), 9000);
    EXPECT_EQ(call(kPk, S("fnCTAccPegRilRegol021Del"), {QString::number(q), QString::number(number), kSes}).result, 1);
    EXPECT_EQ(lines(q), 4);
    EXPECT_EQ(releaseReceipt(q).result, 1);
    EXPECT_EQ(holder(S("CTRILEVREGOL021"), q), S("-"));
    // Once released, the receipt can be locked by the session that was refused before.
    EXPECT_EQ(lockReceipt(q, rossi).result, 1);
}

TEST_F(ReceiptsDb, BulkDebtorChangeEndsEachLockAndMarksBelongToOneSession)
{
    importThree();
    const int a = receipt(12), b = receipt(13, S("1"));
    // Two active subjects that can be debtors (flag D or E), taken from the two ends of the ids.
    // The creditor, flag C, is the kind the update must refuse.
    const QString debtor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('D', 'E') AND INDATTIVO = 'S'"));
    const QString second = value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('D', 'E') AND INDATTIVO = 'S'"));
    const QString creditor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'C'"));
    for (int id : {a, b}) {
        ASSERT_EQ(lockReceipt(id).result, 1);
        // The fourth argument decides whether the note is written: with N the text passed is
        // ignored and the old note stays, with S it replaces it.
        const CallResult r = call(kPk, S("fnCTRilevRegol021Upd"), {QString::number(id), debtor, S("Nota nuova"), S("N"), kSes});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(holder(S("CTRILEVREGOL021"), id), S("-")) << "the update ends the lock of the bulk change";
    }
    EXPECT_EQ(value(S("SELECT IDCREDDEB FROM CTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), {a}), debtor);
    EXPECT_EQ(value(S("SELECT COALESCE(NOTE, '-') FROM CTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), {a}), S("-")) << "flag N keeps the notes";
    // The update before ended the lock, so each further update of the same receipt has to take it
    // again.
    ASSERT_EQ(lockReceipt(a).result, 1);
    EXPECT_EQ(call(kPk, S("fnCTRilevRegol021Upd"), {QString::number(a), second, S("Nota"), S("S"), kSes}).result, 1);
    // Runs only if the base data has a creditor. The lock is taken first so that the refusal is
    // about the subject, and given back afterwards so that the last update of this receipt is
    // refused for want of the lock and nothing else.
    if (!creditor.isEmpty()) {
        ASSERT_EQ(lockReceipt(a).result, 1);
        EXPECT_EQ(call(kPk, S("fnCTRilevRegol021Upd"), {QString::number(a), creditor, QString(), S("N"), kSes}).result, 0) << "a creditor";
        releaseReceipt(a);
    }
    // The refused update left the note as the last accepted one wrote it.
    EXPECT_EQ(value(S("SELECT NOTE FROM CTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), {a}), S("Nota"));
    EXPECT_EQ(call(kPk, S("fnCTRilevRegol021Upd"), {QString::number(a), debtor, QString(), S("N"), kSes}).result, 0) << "without the lock";

    // A mark belongs to the session that set it: the second session cannot mark the same receipt
    // and is told who has it, but can mark another one.
    EXPECT_EQ(mark(a).result, 1);
    const CallResult taken = mark(a, rossi);
    EXPECT_EQ(taken.result, 0);
    EXPECT_NE(taken.errDiag.indexOf(S("ADMIN")), -1) << taken.errDiag.toStdString();
    EXPECT_EQ(mark(b, rossi).result, 1);
    EXPECT_EQ(call(kPk, S("fnCTRilevRegol021Desel"), {kSes}).result, 1);
    // The mark left is the other session's on b. As this session's mark on a is gone, the other
    // session can take a next.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE FLSELEZIONE = 'S'")), 1) << "only this session's marks go";
    EXPECT_EQ(mark(a, rossi).result, 1);
}

TEST_F(ReceiptsDb, ChapterOnMarkedReceiptsTakesWhatEachLeaves)
{
    importThree();
    const int a = receipt(12), b = receipt(13, S("1")), c = receipt(13, S("2"));
    // Leaves 100,00 of the 120,00 of a, while the next link uses up the 50,00 of b. The chapter
    // call must therefore write one line of 100,00 on a and pass over b.
    EXPECT_EQ(link(a, QString(), QString(), S("9202"), QString(), S("20")).result, 1);
    EXPECT_EQ(link(b, QString(), QString(), S("9202"), QString(), S("50")).result, 1); // covered
    for (int id : {a, b})
        ASSERT_EQ(mark(id).result, 1);
    const QStringList args{S("9201"), S("Regolarizzazione"), QString(), QString(), QString(), kSes, S("?")};
    const CallResult r = call(kPk, S("fnCTAccPegRilRegol021CapIns"), args);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The last value returned counts the receipts that got a line, not those that were marked: two
    // are marked, one is served.
    EXPECT_EQ(r.values.last(), S("1"));
    EXPECT_EQ(cents(S("SELECT IMPORTO FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND IDCAPITOLO = 9201"), {a}), 10000);
    EXPECT_EQ(lines(b), 1);
    EXPECT_EQ(lines(c), 0) << "not marked";
    // a receipt another session edits stops the whole call
    ASSERT_EQ(lockReceipt(c, rossi).result, 1);
    // Marking does not ask for the edit lock, so a receipt that another session is editing can
    // still be marked. The conflict only shows when the chapter call wants to write on it.
    ASSERT_EQ(mark(c).result, 1);
    EXPECT_EQ(call(kPk, S("fnCTAccPegRilRegol021CapIns"), args).result, 0);
    EXPECT_EQ(lines(a), 2);
    EXPECT_EQ(call(kPk, S("fnCTAccPegRilRegol021CapIns"), {QString(), S("x"), QString(), QString(), QString(), kSes, S("?")}).result, 0);
}

TEST_F(ReceiptsDb, ManualPostingAndDeletionWorkOnTheMarksAndSparePostedReceipts)
{
    importThree();
    const int a = receipt(12), b = receipt(13, S("1")), c = receipt(13, S("2"));
    EXPECT_EQ(call(kPk, S("fnContabManuale"), {kSes}).result, 0) << "nothing marked";
    ASSERT_EQ(mark(a).result, 1);
    ASSERT_EQ(call(kPk, S("fnContabManuale"), {kSes}).result, 1);
    // The two flags are read as one text: S for posted, N for no longer marked. Posting takes the
    // mark away with it.
    EXPECT_EQ(value(S("SELECT FLCONTAB || FLSELEZIONE FROM CTRILEVREGOL021 WHERE IDRILEVREGOL = ?"), {a}), S("SN"));
    EXPECT_EQ(mark(a).result, 0) << "a posted receipt is never marked";
    EXPECT_EQ(lockReceipt(a).result, 0) << "nor edited";
    EXPECT_EQ(link(a, QString(), QString(), S("9201"), QString(), S("1")).result, 0);

    EXPECT_EQ(link(b, QString(), QString(), S("9201"), QString(), S("10")).result, 1);
    // Set by SQL because marking a posted receipt is refused. It gives the deletion a posted
    // receipt among its marks, which it has to spare.
    SqlRunner(body->connection()).exec(S("UPDATE CTRILEVREGOL021 SET FLSELEZIONE = 'S', CODSES = ? WHERE IDRILEVREGOL = ?"),
                                       {body->sessionCode(), a}); // a mark left from before the posting
    ASSERT_EQ(mark(b).result, 1);
    const CallResult del = call(kPk, S("fnCTRilevRegol021Del"), {kSes, S("?")});
    ASSERT_EQ(del.result, 1) << del.errDiag.toStdString();
    // Only b counts as deleted. Receipt a is spared as posted and c was never marked, so two of
    // the three remain.
    EXPECT_EQ(del.values.last(), S("1"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE IDRILEVREGOL IN (?, ?, ?)"), {a, b, c}), 2);
    // The deleted receipt takes its link lines with it.
    EXPECT_EQ(lines(b), 0);
    // The mark on the spared receipt is cleared as well, so nothing stays selected after the call.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE FLSELEZIONE = 'S'")), 0);
}

TEST_F(ReceiptsDb, GenerationMakesOneOrderPerReceiptAndListsThemForTheSession)
{
    importThree();
    const int a = receipt(12), b = receipt(13, S("1")), c = receipt(13, S("2"));
    for (int id : {a, b, c})
        setDebtor(id);
    // a: two chapter lines (a new assessment of two details); b: a detail and its assessment;
    // c: the assessment 401 without detail, drawn on its details in order (150,00 + 100,00 left)
    EXPECT_EQ(link(a, QString(), QString(), S("9202"), QString(), S("70"), S("Canone")).result, 1);
    EXPECT_EQ(link(a, QString(), QString(), S("9202"), QString(), S("50"), S("Interessi")).result, 1);
    EXPECT_EQ(link(b, S("402"), S("1"), QString(), QString(), S("50")).result, 1);
    // Kept to show that a refused generation leaves no assessment behind, and that the successful
    // one adds exactly one.
    const int before = count(S("SELECT COUNT(*) FROM CFACCERTAMENTI"));
    const int last = count(S("SELECT MAX(NUMREV) FROM CFREVERSALI WHERE ESER = 2026"));

    // A way to bring receipt c into a state that cannot be generated, with the piece of message
    // that must say why.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* diag;
    };
    // The order matters, as each case starts from what the one before left on c. The first links
    // 200 of 300; the second adds 100, so c is complete but wants 300 from an assessment that has
    // 250. The last two clear the lines first: one links 300 by hand, the other takes the debtor
    // away and covers c with 250 + 50.
    const Case refused[] = {
        {"incomplete", [&] { link(c, S("401"), QString(), QString(), QString(), S("200")); }, "completare i collegamenti"},
        {"above what the assessment has", [&] { link(c, S("401"), QString(), QString(), QString(), S("100")); }, "non ha abbastanza"},
        {"manual line", [&] {
             SqlRunner(body->connection()).exec(S("DELETE FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"), {c});
             link(c, QString(), QString(), QString(), QString(), S("300"), S("Cassa"));
         }, "contabilizzata manualmente"},
        {"no debtor", [&] {
             SqlRunner sql(body->connection());
             sql.exec(S("DELETE FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"), {c});
             sql.exec(S("UPDATE CTRILEVREGOL021 SET IDCREDDEB = NULL WHERE IDRILEVREGOL = ?"), {c});
             link(c, S("401"), QString(), QString(), QString(), S("250"));
             link(c, QString(), QString(), QString(), QString(), S("50"), S("Cassa"));
         }, "non ha il debitore"},
    };
    for (const Case& k : refused) {
        k.arrange();
        // Each round starts from no marks and sets all three again, whatever the refused
        // generation before it left.
        call(kPk, S("fnCTRilevRegol021Desel"), {kSes});
        for (int id : {a, b, c})
            ASSERT_EQ(mark(id).result, 1) << k.name;
        const CallResult r = call(kPk, S("fnGeneraAccRev"), {S("20/03/2026"), S("E"), QString(), kSes});
        EXPECT_EQ(r.result, 0) << k.name;
        EXPECT_NE(r.errDiag.indexOf(S(k.diag)), -1) << k.name << ": " << r.errDiag.toStdString();
        // Receipt a needs a new assessment for its chapter lines, so an unchanged count shows that
        // the refusal of c also undoes or prevents the work for a.
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFACCERTAMENTI")), before) << k.name << ": all or nothing";
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE FLCONTAB = 'S'")), 0) << k.name;
    }
    SqlRunner sql(body->connection());
    // Of the last case's lines only the 250,00 on assessment 401 stays; the manual one has no
    // IDACC and goes. The receipt is then lowered from 300,00 to 250,00, so that this one line
    // covers it.
    sql.exec(S("DELETE FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ? AND IDACC IS NULL"), {c});
    setDebtor(c);
    // the detail 401/1 has 150,00 to collect and 401/2 100,00: the receipt's 250,00 takes both
    sql.exec(S("UPDATE CTRILEVREGOL021 SET IMPORTO = 25000 WHERE IDRILEVREGOL = ?"), {c});
    call(kPk, S("fnCTRilevRegol021Desel"), {kSes});
    for (int id : {a, b, c})
        ASSERT_EQ(mark(id).result, 1);
    const CallResult gen = call(kPk, S("fnGeneraAccRev"), {S("20/03/2026"), S("E"), QString(), kSes});
    ASSERT_EQ(gen.result, 1) << gen.errDiag.toStdString();

    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFACCERTAMENTI")), before + 1) << "only the chapter receipt needs one";
    // The new assessment has one detail for each chapter line of a, 70,00 and 50,00. Assessment
    // 402 is left out because it is on chapter 9202 too.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFDETTACCERTAMENTI d JOIN CFACCERTAMENTI e ON e.IDACC = d.IDACC WHERE e.IDCAPITOLO = 9202 "
                      "AND e.IDACC <> 402")),
              2);
    // Three different orders and, with the next check, no line left without one: each receipt has
    // its own order and its lines point to it.
    EXPECT_EQ(count(S("SELECT COUNT(DISTINCT IDREV) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL IN (?, ?, ?)"), {a, b, c}), 3);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL IN (?, ?, ?) AND IDREV IS NULL"), {a, b, c}), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE FLCONTAB = 'S' AND DTACONTAB = '2026-03-20' AND FLSELEZIONE = 'N'")), 3);
    // All receipts of one generation share one group number.
    EXPECT_EQ(count(S("SELECT COUNT(DISTINCT NUMGRUPPOGENERATO) FROM CTRILEVREGOL021 WHERE IDRILEVREGOL IN (?, ?, ?)"), {a, b, c}), 1);
    // numbers follow the year's, amounts are the receipts', the details drawn as the assessment has them
    EXPECT_EQ(count(S("SELECT MIN(NUMREV) FROM CFREVERSALI WHERE DTAREV = '2026-03-20'")), last + 1);
    EXPECT_EQ(count(S("SELECT MAX(NUMREV) FROM CFREVERSALI WHERE DTAREV = '2026-03-20'")), last + 3);
    const QString revC = value(S("SELECT MIN(IDREV) FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = ?"), {c});
    EXPECT_EQ(cents(S("SELECT IMPINI FROM CFREVERSALI WHERE IDREV = ?"), {revC}), 25000);
    // The E passed to the generation as its second argument ends up as the order's BOLLO.
    EXPECT_EQ(value(S("SELECT BOLLO FROM CFREVERSALI WHERE IDREV = ?"), {revC}), S("E"));
    EXPECT_EQ(cents(S("SELECT IMPINI FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTACC = 1"), {revC}), 15000);
    EXPECT_EQ(cents(S("SELECT IMPINI FROM CFDETTREVERSALI WHERE IDREV = ? AND NUMDETTACC = 2"), {revC}), 10000);
    // The 150,00 of detail 401/1 is now wholly drawn, so nothing is left there for a further
    // order.
    EXPECT_EQ(cents(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 401 AND NUMDETTACC = 1")), 0);

    const CallResult list = call(kPk, S("fnVwCTRevGenerate"), {S("20/03/2026"), kSes, S("?")});
    ASSERT_EQ(list.result, 1) << list.errDiag.toStdString();
    // The call answers with the name of a relation that holds the list, and the tests put that
    // name into the FROM clause.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(list.values.last())), 3);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1 WHERE IDCREDDEB = ?").arg(list.values.last()), {subject}), 3);
    const CallResult theirs = call(kPk, S("fnVwCTRevGenerate"), {S("20/03/2026"), kSes, S("?")}, rossi);
    ASSERT_EQ(theirs.result, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(theirs.values.last())), 0) << "another session sees none of them";
    // The second session's call did not disturb the first one's list, which still has its three
    // orders.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(list.values.last())), 3);
}

// The orders and the marks of a large generation are written many to a statement: each receipt still
// gets the order of its own amount, numbered in the receipts' order, and its line that order.
TEST_F(ReceiptsDb, AGenerationOfManyReceiptsGivesEachItsOwnOrderAndMarksItsLines)
{
    constexpr int Receipts = 130;
    QStringList records;
    // Receipt n has number 500 + n and an amount of n euros. No two amounts are alike, so an order
    // given to the wrong receipt shows up in the comparison below.
    for (int n = 1; n <= Receipts; ++n)
        records << Record(2026, 500 + n, QString(), 100 * n, S("20260310"), S("BONIFICO"));
    stage(records);
    ASSERT_EQ(import().result, 1);
    const int last = count(S("SELECT MAX(NUMREV) FROM CFREVERSALI WHERE ESER = 2026"));
    for (int n = 1; n <= Receipts; ++n) {
        const int id = receipt(500 + n);
        setDebtor(id);
        // The amount here is in euros and Record() took cents, so n covers the 100 * n of the
        // record exactly, and the receipt is complete.
        ASSERT_EQ(
            link(id, QString(), QString(), S("9202"), QString(), QString::number(n), S("Canone")).result, 1);
        ASSERT_EQ(mark(id).result, 1);
    }
    const CallResult gen = call(kPk, S("fnGeneraAccRev"), { S("20/03/2026"), S("E"), QString(), kSes });
    ASSERT_EQ(gen.result, 1) << gen.errDiag.toStdString();

    QStringList got, expected;
    // The inner joins give one row per link line that has an order. A line left without an order
    // would be missing from the list and a receipt with two would appear twice, and either makes
    // it differ from the expected one.
    QSqlQuery q
        = SqlRunner(body->connection())
              .query(
                  S("SELECT r.NUMQUIET, o.NUMREV, o.IMPINI, r.FLCONTAB, r.FLSELEZIONE FROM CTRILEVREGOL021 r "
                    "JOIN CTACCPEGRILREGOL021 x ON x.IDRILEVREGOL = r.IDRILEVREGOL JOIN CFREVERSALI o ON "
                    "o.IDREV = x.IDREV "
                    "WHERE r.NUMQUIET > 500 ORDER BY r.NUMQUIET"));
    while (q.next())
        got << S("%1 %2 %3 %4%5")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString());
    for (int n = 1; n <= Receipts; ++n)
        expected << S("%1 %2 %3 SN").arg(500 + n).arg(last + n).arg(100 * n);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(
        count(S("SELECT COUNT(*) FROM CTRILEVREGOL021 WHERE NUMQUIET > 500 AND DTACONTAB = '2026-03-20'")),
        Receipts);
    // Each order has a single detail that carries its whole amount.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFDETTREVERSALI d JOIN CFREVERSALI o ON o.IDREV = d.IDREV WHERE "
                      "o.DTAREV = '2026-03-20' "
                      "AND d.IMPINI = o.IMPINI")),
        Receipts);
}

TEST_F(ReceiptsDb, ReceiptsDrawingOnOneAssessmentTakeWhatTheEarlierOnesLeft)
{
    importThree();
    const int b = receipt(13, S("1")), c = receipt(13, S("2"));
    for (int id : {b, c})
        setDebtor(id);
    // 401 has 150,00 on its detail 1 and 100,00 on its detail 2; b (50,00) comes before c
    ASSERT_EQ(link(b, S("401"), QString(), QString(), QString(), S("50")).result, 1);
    SqlRunner sql(body->connection());
    // Marks b and c afresh and generates, for the refused attempt and the accepted one alike. It
    // uses EXPECT because ASSERT cannot stand in a function that returns a value.
    const auto generate = [&] {
        call(kPk, S("fnCTRilevRegol021Desel"), {kSes});
        for (int id : {b, c})
            EXPECT_EQ(mark(id).result, 1);
        return call(kPk, S("fnGeneraAccRev"), {S("20/03/2026"), S("E"), QString(), kSes});
    };
    sql.exec(S("UPDATE CTRILEVREGOL021 SET IMPORTO = 21000 WHERE IDRILEVREGOL = ?"), {c});
    // The link is accepted although b's 50 and these 210 exceed the 250,00 of the assessment. A
    // line that names no detail is held to what is left only when the orders are generated.
    ASSERT_EQ(link(c, S("401"), QString(), QString(), QString(), S("210")).result, 1);
    const int drawnBefore = count(S("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDACC = 401"));
    const CallResult over = generate();
    EXPECT_EQ(over.result, 0);
    // After b's 50,00 the assessment has 200,00 left and c wants 210,00: the message must name
    // receipt 13/2, not the first one, and the 10,00 that are short.
    EXPECT_TRUE(over.errDiag.contains(S("n. 13/2")) && over.errDiag.contains(S("non ha abbastanza da riscuotere")) && over.errDiag.contains(S("10,00).")))
        << over.errDiag.toStdString();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDACC = 401")), drawnBefore) << "the first receipt's order is gone with the call";

    // The receipt and its line are lowered together; with only one changed, the line would no
    // longer match the receipt's amount.
    sql.exec(S("UPDATE CTRILEVREGOL021 SET IMPORTO = 20000 WHERE IDRILEVREGOL = ?"), {c});
    sql.exec(S("UPDATE CTACCPEGRILREGOL021 SET IMPORTO = 20000 WHERE IDRILEVREGOL = ?"), {c});
    const CallResult fits = generate();
    ASSERT_EQ(fits.result, 1) << fits.errDiag.toStdString();
    // Lists the details a receipt's order draws on as "detail:cents", in the order of its rows.
    const auto drawn = [&](int id) {
        QStringList out;
        QSqlQuery q = sql.query(S("SELECT d.NUMDETTACC, d.IMPINI FROM CFDETTREVERSALI d JOIN CTACCPEGRILREGOL021 x ON x.IDREV = d.IDREV "
                                  "WHERE x.IDRILEVREGOL = ? ORDER BY d.NUMDETTREV"),
                                {id});
        while (q.next())
            out << S("%1:%2").arg(q.value(0).toString(), q.value(1).toString());
        return out.join(S(" "));
    };
    EXPECT_EQ(drawn(b), S("1:5000"));
    // Detail 1 had 150,00 and b took 50,00, so c gets the remaining 100,00 from it and the other
    // 100,00 from detail 2, which is then used up.
    EXPECT_EQ(drawn(c), S("1:10000 2:10000"));
    EXPECT_EQ(cents(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 401 AND NUMDETTACC = 2")), 0);
}

// With the journal on, the assessment a receipt's chapter lines make and the orders of the receipts
// have their balanced entries, and the check lists none of their rows.
class ReceiptsEntriesDb : public WithMovementEntries<ReceiptsDb> {
protected:
    void SetUp() override
    {
        // The base has to be set up first, since linking the chapters works on the database it
        // prepares.
        WithMovementEntries<ReceiptsDb>::SetUp();
        linkChapters();
    }
};

TEST_F(ReceiptsEntriesDb, TheAssessmentAndTheOrdersOfTheReceiptsHaveTheirBalancedEntries)
{
    importThree();
    const int a = receipt(12), b = receipt(13, S("1"));
    for (int id : {a, b})
        setDebtor(id);
    // a: two chapter lines, a new assessment of two details; b: a detail of assessment 402
    ASSERT_EQ(link(a, QString(), QString(), S("9202"), QString(), S("70"), S("Canone")).result, 1);
    ASSERT_EQ(link(a, QString(), QString(), S("9202"), QString(), S("50"), S("Interessi")).result, 1);
    ASSERT_EQ(link(b, S("402"), S("1"), QString(), QString(), S("50")).result, 1);
    call(kPk, S("fnCTRilevRegol021Desel"), {kSes});
    for (int id : {a, b})
        ASSERT_EQ(mark(id).result, 1);
    const CallResult gen = call(kPk, S("fnGeneraAccRev"), {S("20/03/2026"), S("E"), QString(), kSes});
    ASSERT_EQ(gen.result, 1) << gen.errDiag.toStdString();

    // Assessment 402 is on chapter 9202 as well, so the highest id is taken to get the one just
    // generated.
    const QString made = value(S("SELECT MAX(IDACC) FROM CFACCERTAMENTI WHERE IDCAPITOLO = 9202"));
    EXPECT_EQ(entriesOf(S("CFDETTACCERTAMENTI"), S("IDACC"), made), S("rows 2, booked 2, balanced 2, listed 0"));
    // The debit side of the entries on account A2/2 comes to 70,00 + 50,00 = 12000 cents, the
    // whole of receipt a.
    EXPECT_EQ(value(S("SELECT SUM(l.IMPORTODARE) FROM CFDETTACCERTAMENTI d JOIN CERIGHEPRINOT l ON l.IDPRIMANOTA = d.IDPRIMANOTA "
                      "WHERE d.IDACC = ? AND l.MASTRODARE = 'A2' AND l.CONTODARE = '2'"),
                    {made}),
              S("12000"));
    QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT DISTINCT IDREV FROM CTACCPEGRILREGOL021 WHERE IDRILEVREGOL IN (?, ?)"), {a, b});
    int orders = 0;
    while (q.next()) {
        ++orders;
        // The number of rows is read from the order itself, and arg() puts it in all three places
        // of %1: as many entries booked and balanced as there are rows, and none listed by the
        // check.
        const QString rows = value(S("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDREV = ?"), {q.value(0)});
        EXPECT_EQ(entriesOf(S("CFDETTREVERSALI"), S("IDREV"), q.value(0)), S("rows %1, booked %1, balanced %1, listed 0").arg(rows));
    }
    // Without this count the loop would also pass if no order had been found.
    EXPECT_EQ(orders, 2);
}

} // namespace
