/*
 * Checks the stored functions behind payment methods, banks and branches by calling them on a test
 * database and reading the rows back, often through the register's views. The fixture seeds one
 * company, an Italian bank with a branch and a German bank with a branch; the tests add methods
 * through insertMethod and look at them with method. The shared state is the database itself and
 * the keys the fixture keeps. Order matters: a bank before its branch, a branch before a method
 * that pays by it, a lock before a change or a delete. Refusals show as result 0, while 500 comes
 * with a warning.
 */
#include "database/creditors/tests/CreditorsDbFixture.h"
#include "database/creditors/tests/PaymentTypes.h"

using namespace corvan::db;
using namespace corvan::db::creditors::testing;

namespace {

// Fixture whose creditor has no payment method yet, so the first one a test inserts gets NUMPAG 1.
// The two banks stand for both forms of coordinates: ABI, CAB and account for the Italian one, a
// free BBAN for the German one.
class PaymentsDb : public CreditorsDb {
protected:
    // The base SetUp runs first because the helpers used below belong to that fixture. A bank's
    // key is read from the outputs of its insert and handed to the insert of its branch, so the
    // two cannot change places. A failed EXPECT does not stop the setup, and an empty key may then
    // reach later calls: read the first failure in the log.
    void SetUp() override {
        CreditorsDb::SetUp();
        // The same eleven digits serve as fiscal code and VAT number, as for a legal person; 7 is
        // the check digit that fits 0123456789.
        creditor = insertSubject("C", "G", "Edilizia Alpina Srl", QString(), QString(), "01234567897", "01234567897");
        // An Italian bank (ABI 03069, CAB 09606) and a German one.
        using Ins = corvan::sf::fnBancAgenzIns;
        // One function writes both kinds of row: newBank fills its input for a bank and newBranch
        // for a branch, and the new key comes back in NUOVABANCA or NUOVAAGENZIA accordingly.
        CallResult b = call<Ins>(newBank("03069", "Banca Intesa", "1"));
        EXPECT_EQ(b.result, 1) << b.errDiag.toStdString();
        italianBank = corvan::testing::OutputsOf<Ins>(b).NUOVABANCA.text();
        b = call<Ins>(newBranch(italianBank, "09606", "Filiale di Bolzano", "Via Roma 1", "39100", "Bolzano",
            "bz", "bcititmm", "21008"));
        EXPECT_EQ(b.result, 1) << b.errDiag.toStdString();
        italianBranch = corvan::testing::OutputsOf<Ins>(b).NUOVAAGENZIA.text();
        // No ABI here, since 1112 is the key of Germany. The branch below has no CAB either, so a
        // method that pays by it has to bring its whole BBAN.
        b = call<Ins>(newBank("", "Deutsche Bank", "1112"));
        EXPECT_EQ(b.result, 1) << b.errDiag.toStdString();
        germanBank = corvan::testing::OutputsOf<Ins>(b).NUOVABANCA.text();
        b = call<Ins>(newBranch(germanBank, "", "München", "", "80331", "München", "", "", ""));
        EXPECT_EQ(b.result, 1) << b.errDiag.toStdString();
        germanBranch = corvan::testing::OutputsOf<Ins>(b).NUOVAAGENZIA.text();
    }

    // fnCFAnagrCredTipiPagIns: subject, type, branch, check digits, CIN, account, BBAN, postal account,
    // assignee, assignee's method, attachment, default, notes, payment code, session, "?".
    CallResult insertMethod(const QString& type, const QString& branch, const QString& digits, const QString& cin,
                            const QString& account, const QString& bban, const QString& postal,
                            const QString& assignee = QString(), const QString& assigneeMethod = QString()) {
        // The insert is refused without the subject's lock, so the helper takes it on each call. A
        // test that wants to see that refusal has to call the function directly.
        lockSubject(creditor);
        // The S writes the method as the default one. On success the new NUMPAG is the last of the
        // returned values.
        return call(QStringLiteral("fnCFAnagrCredTipiPagIns"), {creditor, type, branch, digits, cin, account, bban, postal, assignee,
                                                                 assigneeMethod, "", "S", "", "", kSes, ""});
    }

    // Returns a query that already stands on the method's row, so callers read values without
    // calling next(). They read by position, from 0 for CODENTEPAG to 9 for CODCAB: a column added
    // in the middle of the SELECT would shift the indexes in the tests.
    QSqlQuery method(const QString& subject, const QString& num) {
        QSqlQuery q = SqlRunner(db).query(QStringLiteral("SELECT CODENTEPAG, CIN, BBAN, CHECKDIGIT, CODIBAN, CCPOST, FLDEFAULT, "
                                                         "DESPAGAMENTO, CODABI, CODCAB FROM VWFRMCFANAGRCREDTIPIPAG "
                                                         "WHERE IDCREDDEB = ? AND NUMPAG = ?"),
                                          {subject.toLongLong(), num.toLongLong()});
        // ASSERT macros work only in functions that return void, so a missing row is just recorded
        // here. The caller goes on and reads invalid values, which turn into empty strings.
        EXPECT_TRUE(q.next());
        return q;
    }

    // Keys are kept as text, the form the stored functions are given. Direct SQL converts them
    // with toLongLong, which gives 0 for an empty key.
    QString creditor, italianBank, italianBranch, germanBank, germanBranch;
};

// The IBAN is built up in steps. Account 12345 is padded to twelve digits and put after ABI 03069
// and CAB 09606, and CIN P in front completes the 23 characters of the BBAN. IT and the check
// digits 67 then make the 27 characters of the IBAN.
TEST_F(PaymentsDb, DomesticBankMethodGetsItsCinBbanAndIban) {
    // Check digits 00 count as not given: 67 is worked out and stored, where the wrong digits 77
    // in the next test are refused.
    const CallResult r = insertMethod(kBank, italianBranch, "00", "", "12345", "", "");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.values.last(), QStringLiteral("1"));
    QSqlQuery q = method(creditor, r.values.last());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("B"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("P"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("P0306909606000000012345"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("67"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("IT67P0306909606000000012345"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("S"));
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("03069"));
    EXPECT_EQ(q.value(9).toString(), QStringLiteral("09606"));
    EXPECT_TRUE(q.value(7).toString().contains(QStringLiteral("IT67P0306909606000000012345")));
}

// The branch and account are those of the test above, where CIN P and check digits 67 were worked
// out. That is why X and 77 are known to be wrong here.
TEST_F(PaymentsDb, TypedCoordinatesAreCheckedAgainstEachOther) {
    // a typed CIN that does not fit is stored as typed, with a warning; the BBAN carries it
    CallResult r = insertMethod(kBank, italianBranch, "", "X", "12345", "", "");
    // Result 500 still means that the method was written, so its NUMPAG can be used to read the
    // row back.
    ASSERT_EQ(r.result, 500) << r.errDiag.toStdString();
    EXPECT_TRUE(r.warning.contains(QStringLiteral("CIN")));
    EXPECT_EQ(method(creditor, r.values.last()).value(2).toString(), QStringLiteral("X0306909606000000012345"));
    // check digits that do not fit the coordinates are refused
    r = insertMethod(kBank, italianBranch, "77", "", "12345", "", "");
    EXPECT_EQ(r.result, 0);
    // The message names the digits that would have fitted. No CIN was typed in this call, so they
    // are the 67 that belong to the derived CIN P.
    EXPECT_TRUE(r.errDiag.contains(QStringLiteral("67"))) << r.errDiag.toStdString();
    // a bank method needs its branch and its account
    EXPECT_EQ(insertMethod(kBank, "", "", "", "12345", "", "").result, 0);
    EXPECT_EQ(insertMethod(kBank, italianBranch, "", "", "", "", "").result, 0);
}

// Blanks are dropped from the typed BBAN: 3704 0044 0532 0130 00 leaves 18 digits, and DE with
// check digits 89 in front gives the stored IBAN. The CIN stays empty for this bank.
TEST_F(PaymentsDb, ForeignBankTakesAFreeBban) {
    CallResult r = insertMethod(kBank, germanBranch, "", "", "", "3704 0044 0532 0130 00", "");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    QSqlQuery q = method(creditor, r.values.last());
    EXPECT_EQ(q.value(1).toString(), QString());
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("DE89370400440532013000"));
    // the nation's BBAN length holds
    r = insertMethod(kBank, germanBranch, "", "", "", "37040044053201300", "");
    // One digit is missing, 17 instead of the 18 of a German BBAN, and the message has to name the
    // expected length.
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(QStringLiteral("18"))) << r.errDiag.toStdString();
}

// Goes through the kinds that pay without a bank branch. The postal kind needs its account at
// once, the payee kind needs a payee only when the method is updated, the optional kind needs
// none, and an assignment needs a method of another creditor.
TEST_F(PaymentsDb, PostalPayeeAndAssignmentMethods) {
    CallResult postal = insertMethod(kPostal, "", "", "", "", "", "12345678");
    ASSERT_EQ(postal.result, 1) << postal.errDiag.toStdString();
    EXPECT_EQ(method(creditor, postal.values.last()).value(5).toString(), QStringLiteral("12345678"));
    EXPECT_EQ(insertMethod(kPostal, "", "", "", "", "", "").result, 0);

    // payees: the method is written first, then its payees
    const CallResult payees = insertMethod(kPayees, "", "", "", "", "", "");
    ASSERT_EQ(payees.result, 1) << payees.errDiag.toStdString();
    const QString num = payees.values.last();
    // a method that needs payees cannot be confirmed without one; methods change under the subject's lock
    lockSubject(creditor);
    // The same arguments serve for both updates, so the payee inserted in between is what turns
    // the refusal into a success. No new lock is taken on the way: the refused update and the
    // payee's insert leave the subject locked.
    const QStringList upd = {creditor, num, kPayees, "", "", "", "", "", "", "", "", "0", "N", "", "0", kSes};
    CallResult u = call(QStringLiteral("fnCFAnagrCredTipiPagUpd"), upd);
    EXPECT_EQ(u.result, 0);
    EXPECT_TRUE(u.errDiag.contains(QStringLiteral("quietanzante")));
    // Birth data and fiscal code agree: 01/01/1980, M and place 58091 (Roma, H501) give
    // RSSMRA80A01H501U. The second place, 21008, is Bolzano and goes with the address.
    const CallResult payee = call(QStringLiteral("fncfQuietanzantiIns"),
                                  {creditor, num, "Rossi", "Mario", "01/01/1980", "M", "58091", "", "RSSMRA80A01H501U", "N", "21008",
                                   "Via Roma 1", kSes, ""});
    ASSERT_EQ(payee.result, 1) << payee.errDiag.toStdString();
    u = call(QStringLiteral("fnCFAnagrCredTipiPagUpd"), upd);
    EXPECT_EQ(u.result, 1) << u.errDiag.toStdString();
    // The view joins surname, name and fiscal code into one text, and this text is compared whole.
    EXPECT_EQ(scalar(QStringLiteral("SELECT QUIETESTESO FROM VWFRMCFQUIETANZANTI WHERE IDCREDDEB = ?"), {creditor.toLongLong()}).toString(),
              QStringLiteral("Rossi Mario - RSSMRA80A01H501U"));
    // deleting "the payees without a method" finds none and succeeds; a payee goes by its key
    EXPECT_EQ(call(QStringLiteral("fncfQuietanzantiDel"), {creditor, "", "", kSes}).result, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFQUIETANZANTI")).toInt(), 1);
    // optional payees: the method stands without them
    EXPECT_EQ(insertMethod(kOptionalPayees, "", "", "", "", "", "").result, 1);

    // the credit assigned to another creditor's method
    const QString other = insertSubject("C", "F", QString(), "Bianchi", "Anna", "", QString());
    // insertMethod writes for creditor only, so the assignee's method is inserted by a direct call
    // under a lock on the other subject. That lock also has to last until the deletes at the end
    // of the test.
    lockSubject(other);
    const CallResult target = call(QStringLiteral("fnCFAnagrCredTipiPagIns"),
                                   {other, kPostal, "", "", "", "", "", "87654321", "", "", "", "S", "", "", kSes, ""});
    ASSERT_EQ(target.result, 1) << target.errDiag.toStdString();
    // Naming the assignee alone is not enough; the method that receives the credit must be given
    // as well.
    EXPECT_EQ(insertMethod(kAssignment, "", "", "", "", "", "", other, "").result, 0);
    const CallResult assigned = insertMethod(kAssignment, "", "", "", "", "", "", other, target.values.last());
    // insertMethod wrote several methods with the default flag by now, this assignment being the
    // last. The count below is limited to creditor, because the other subject has a default method
    // of its own.
    ASSERT_EQ(assigned.result, 1) << assigned.errDiag.toStdString();
    // one default method: the last one written as default
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? AND FLDEFAULT = 'S'"),
                     {creditor.toLongLong()}).toInt(), 1);
    // the assignee's method cannot go while it receives the credit
    EXPECT_EQ(call(QStringLiteral("fnCFAnagrCredTipiPagDel"), {other, target.values.last(), kSes}).result, 0);
    // The order is the point here: once the assignment is gone, nothing pays into the target any
    // more, and the delete that was refused above goes through.
    EXPECT_EQ(call(QStringLiteral("fnCFAnagrCredTipiPagDel"), {creditor, assigned.values.last(), kSes}).result, 1);
    EXPECT_EQ(call(QStringLiteral("fnCFAnagrCredTipiPagDel"), {other, target.values.last(), kSes}).result, 1);
}

// Adding a method, as changing and deleting one, needs the subject's lock held by this session.
TEST_F(PaymentsDb, MethodsWaitForTheSubjectsLock) {
    // Does not go through insertMethod, which would take the lock first and so hide the refusal.
    const auto add = [&] {
        return call(QStringLiteral("fnCFAnagrCredTipiPagIns"), {creditor, kPostal, "", "", "", "", "", "12345678", "", "", "", "S", "", "", kSes, ""});
    };
    const auto methods = [&] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"), {creditor.toLongLong()}).toInt();
    };
    const CallResult unlocked = add();
    EXPECT_EQ(unlocked.result, 0) << "without the subject's lock";
    EXPECT_TRUE(unlocked.errDiag.contains(QStringLiteral("non è bloccato da questa sessione"))) << unlocked.errDiag.toStdString();
    // The lock call is given the row's current TMSLOCK. Once the other session holds the subject,
    // the insert of this session fails just as it did with no lock at all.
    const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {creditor.toLongLong()}).toString();
    ASSERT_EQ(callOther(QStringLiteral("fnCFAnagrCredDebRlkDph"), {creditor, kSes, stamp, ""}).result, 1);
    EXPECT_EQ(add().result, 0) << "under another session's lock";
    EXPECT_EQ(methods(), 0);
    ASSERT_EQ(callOther(QStringLiteral("fnCFAnagrCredDebRls"), {creditor, kSes}).result, 1);
    // After the release insertMethod can lock the subject for this session. The count goes from 0
    // to 1, so the two refused attempts left no row behind.
    EXPECT_EQ(insertMethod(kPostal, "", "", "", "", "", "12345678").result, 1);
    EXPECT_EQ(methods(), 1);
}

// The calls build on each other: the BBAN with CIN X from the first one goes into the check digit
// call, which gives 60, and IT60 with that BBAN is the IBAN that fnControllaIBAN accepts.
TEST_F(PaymentsDb, CheckCharacterFunctions) {
    using corvan::sf::fnControllaIBAN;
    using corvan::sf::fnControllaPartitaIva;
    using corvan::sf::fnGeneraCheckDigit;
    using corvan::sf::fnGeneraCIN;
    using corvan::testing::OutputsOf;
    CallResult r = call<fnGeneraCIN>({ .CODABI = QStringLiteral("05428"),
        .CODCAB = QStringLiteral("11101"),
        .CONTO = QStringLiteral("123456") });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(OutputsOf<fnGeneraCIN>(r).CIN.text(), QStringLiteral("X"));
    EXPECT_EQ(OutputsOf<fnGeneraCIN>(r).BBAN.text(), QStringLiteral("X0542811101000000123456"));
    r = call<fnGeneraCIN>(
        { .CODABI = QStringLiteral("05428"), .CODCAB = QString(), .CONTO = QStringLiteral("123456") });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, QStringLiteral("Attenzione. Per il calcolo bisogna specificare ABI,CAB e Conto."));

    r = call<fnGeneraCheckDigit>(
        { .CODPAESE = QStringLiteral("IT"), .BBAN = QStringLiteral("X0542811101000000123456") });
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(OutputsOf<fnGeneraCheckDigit>(r).CHECKDIGIT.text(), QStringLiteral("60"));
    // A result below ten keeps its leading zero. By the mod 97 rule 07 comes from a remainder of
    // 91, as 98 - 91 = 7; without the zero the IBAN would be one character short.
    r = call<fnGeneraCheckDigit>(
        { .CODPAESE = QStringLiteral("IT"), .BBAN = QStringLiteral("U0306909606000000000011") });
    EXPECT_EQ(OutputsOf<fnGeneraCheckDigit>(r).CHECKDIGIT.text(), QStringLiteral("07"));
    r = call<fnGeneraCheckDigit>(
        { .CODPAESE = QString(), .BBAN = QStringLiteral("X0542811101000000123456") });
    EXPECT_EQ(r.errDiag, QStringLiteral("Attenzione. Per il calcolo bisogna specificare il cod. Paese e la coordinata BBAN."));

    // The blanks of the printed form do not matter.
    EXPECT_EQ(
        call<fnControllaIBAN>({ .IBAN = QStringLiteral("IT60 X054 2811 1010 0000 0123 456") }).result, 1);
    // The last two digits are swapped, 65 for 56, and the mod 97 check notices it.
    EXPECT_EQ(call<fnControllaIBAN>({ .IBAN = QStringLiteral("IT60X0542811101000000123465") }).result, 0);

    // A letter in the VAT number gives a warning with result 500, not a refusal. The text is
    // compared exactly, including its \n\r.
    r = call<fnControllaPartitaIva>({ .PARTIVA = QStringLiteral("0123456789A") });
    EXPECT_EQ(r.result, 500);
    EXPECT_EQ(r.warning, QStringLiteral("La partita IVA contiene dei caratteri non ammessi: \n\rla partita IVA dovrebbe contenere solo cifre."));
    r = call<fnControllaPartitaIva>({ .PARTIVA = QStringLiteral("00000000000") });
    // The good news comes through the warning field too, so a filled warning does not by itself
    // mean that the number is wrong.
    EXPECT_EQ(r.warning, QStringLiteral("Partita Iva corretta."));
}

TEST_F(PaymentsDb, BanksAndBranchesUnderLock) {
    // ABI codes exist only for Italian and San Marino banks
    using corvan::sf::fnBancAgenzDel;
    using corvan::sf::fnBancAgenzIns;
    using corvan::sf::fnBancAgenzRLkDph;
    using corvan::sf::fnBancAgenzUpd;
    using corvan::sf::Integer;
    EXPECT_EQ(call<fnBancAgenzIns>(newBank("12345", "Bank of Nowhere", "1114")).result, 0);
    // The bank from SetUp already has ABI 03069, and a second bank with it is refused.
    EXPECT_EQ(call<fnBancAgenzIns>(newBank("03069", "Doppione", "1")).result, 0);
    const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM VWFRMCPAGENZIA WHERE IDRAGENZIA = ?"), {italianBranch.toLongLong()}).toString();
    // TIPO 1 stands for a branch and needs both keys; TIPO 0, used further down, stands for the
    // bank itself and leaves the branch empty.
    const fnBancAgenzRLkDph::In lockIn = { .TIPO = QStringLiteral("1"),
        .IDRBANCA = Integer::entered(italianBank),
        .IDRAGENZIA = Integer::entered(italianBranch),
        .TMSLOCK = stamp };
    ASSERT_EQ(call<fnBancAgenzRLkDph>(lockIn).result, 1);
    // The stamp was good enough a moment ago, so it is the lock held by the first session that
    // makes this call fail.
    EXPECT_EQ(callOther<fnBancAgenzRLkDph>(lockIn).result, 0);
    // The update carries the bank's data along with the branch's. Apart from upper case, only the
    // name and the address of the branch differ from what SetUp entered.
    const fnBancAgenzUpd::In upd = { .TIPO = QStringLiteral("1"),
        .IDRBANCA = Integer::entered(italianBank),
        .CODABI = QStringLiteral("03069"),
        .DESBANCA = QStringLiteral("Banca Intesa"),
        .IDRNAZIONE = 1,
        .IDRAGENZIA = Integer::entered(italianBranch),
        .IDRBANCAAGENZIA = Integer::entered(italianBank),
        .CODCAB = QStringLiteral("09606"),
        .DESAGENZIA = QStringLiteral("Sede di Bolzano"),
        .DESINDIRIZZO = QStringLiteral("Piazza Walther 1"),
        .CODCAP = QStringLiteral("39100"),
        .DESCOMUNE = QStringLiteral("Bolzano"),
        .CODPROVINCIA = QStringLiteral("BZ"),
        .CODBIC = QStringLiteral("BCITITMM"),
        .IDRCITTA = 21008 };
    EXPECT_EQ(callOther<fnBancAgenzUpd>(upd).result, 0);
    ASSERT_EQ(call<fnBancAgenzUpd>(upd).result, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DESAGENZIA FROM CPAGENZIA WHERE IDRAGENZIA = ?"), {italianBranch.toLongLong()}).toString(),
              QStringLiteral("Sede di Bolzano"));
    // a bank with branches, a branch used by a method: not deleted
    lockBank("0", italianBank, "");
    EXPECT_EQ(call<fnBancAgenzDel>(bankKey("0", italianBank, "")).errDiag,
        QStringLiteral("La banca ha delle agenzie: cancellare prima le agenzie."));
    // Puts the Italian branch in use. The refusal below rests on this row.
    ASSERT_EQ(insertMethod(kBank, italianBranch, "", "", "12345", "", "").result, 1);
    lockBank("1", italianBank, italianBranch);
    EXPECT_EQ(call<fnBancAgenzDel>(bankKey("1", italianBank, italianBranch)).errDiag,
        QStringLiteral(
            "L'agenzia è usata da modalità di pagamento dei creditori: non è possibile cancellarla."));
    lockBank("1", germanBank, germanBranch);
    EXPECT_EQ(call<fnBancAgenzDel>(bankKey("1", germanBank, germanBranch)).result, 1);
    lockBank("0", germanBank, "");
    // The German branch has no method and was deleted just before, so the bank has no branch left
    // and can go. In the opposite order it would be refused like the Italian one.
    EXPECT_EQ(call<fnBancAgenzDel>(bankKey("0", germanBank, "")).result, 1);
}

// A type that is used by a method keeps its kind and cannot be deleted, though its description may
// change. An unused type may go. The first call shows that X is not accepted as a kind.
TEST_F(PaymentsDb, PaymentTypesKeepTheirKind) {
    const CallResult r = call(QStringLiteral("fnCFTipiPagamentoIns"), {"Bonifico estero", "X", kSes, ""});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, QStringLiteral("Dati obbligatori non inseriti o errati."));
    // This method puts the postal type in use, which the two refusals below depend on.
    ASSERT_EQ(insertMethod(kPostal, "", "", "", "", "", "12345678").result, 1);
    auto lockType = [&](const QString& type) { lock(QStringLiteral("CFTipiPagamento"), QStringLiteral("CFTIPIPAGAMENTO"), QStringLiteral("IDTIPOPAG"), type); };
    lockType(kPostal);
    EXPECT_EQ(call(QStringLiteral("fnCFTipiPagamentoUpd"), {kPostal, "Versamento postale", "B", kSes}).result, 0);
    EXPECT_EQ(call(QStringLiteral("fnCFTipiPagamentoUpd"), {kPostal, "Versamento postale", "P", kSes}).result, 1);
    // Locked again after the successful update, since a change may let the lock go, as it does for
    // subjects. Without a lock the delete could be refused for the wrong reason.
    lockType(kPostal);
    EXPECT_EQ(call(QStringLiteral("fnCFTipiPagamentoDel"), {kPostal, kSes}).result, 0);
    lockType(kOptionalPayees);
    EXPECT_EQ(call(QStringLiteral("fnCFTipiPagamentoDel"), {kOptionalPayees, kSes}).result, 1);
}

// One delete removes the subject together with its methods and its offices. The counts cover the
// whole tables, which works because the test writes such rows for a single subject.
TEST_F(PaymentsDb, DeletingASubjectTakesItsMethodsAlong) {
    ASSERT_EQ(insertMethod(kPostal, "", "", "", "", "", "12345678").result, 1);
    ASSERT_EQ(call(QStringLiteral("fnCIUfficiIPAIns"), {creditor, "UF12AB", "Ragioneria", "Merano", kSes, ""}).result, 1);
    lockSubject(creditor);
    ASSERT_EQ(call(QStringLiteral("fnCFAnagrCredDebDel"), {creditor, kSes}).result, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDTIPIPAG")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CIUFFICIIPA")).toInt(), 0);
}

} // namespace

namespace {

// The history reads the movement tables: orders of a creditor, the annulled ones left out of totals,
// and an order's detail with the bank coordinates of the method it pays by.
TEST_F(PaymentsDb, HistoryViewsOfPaymentOrders) {
    const CallResult m = insertMethod(kBank, italianBranch, "", "", "12345", "", "");
    ASSERT_EQ(m.result, 1) << m.errDiag.toStdString();
    // The movement rows go straight into their tables, from parent to child, each carrying the
    // keys of the rows it hangs on: IDCAPITOLO, then IDIMP, IDLIQ and IDMAND. One transaction
    // writes them together before the views are read.
    RunInTransaction(db, [&](SqlRunner& sql) {
        // The table has to be one that FindTable knows, since its result is dereferenced at once.
        auto insert = [&](const char* table, const QVariantHash& v) { InsertRow(sql, *FindTable(QString::fromLatin1(table)), v); };
        const qint64 id = creditor.toLongLong();
        insert("CFANAGRAFICACAPITOLI", {{"APP", "S"}, {"CAP", 1010}, {"ART", 1}, {"ID", "S00001010001"}, {"DESANAGRCAP", "SPESE PER LAVORI"}});
        insert("CFCAPITOLIPEG", {{"IDCAPITOLO", 1}, {"ESER", 2024}, {"APP", "S"}, {"CAP", 1010}, {"ART", 1}});
        insert("CFIMPEGNI", {{"IDIMP", 1}, {"ESER", 2024}, {"NUMIMP", 7}, {"DTAIMP", "2024-02-01"}, {"IDCAPITOLO", 1},
                             {"OGGETTO", "LAVORI STRADALI"}, {"IMPINI", qint64(100000)}});
        insert("CFDETTIMPEGNI", {{"IDIMP", 1}, {"NUMDETTIMP", 1}, {"IDCREDDEB", id}, {"IMPINI", qint64(100000)}});
        insert("CFLIQUIDAZIONI", {{"IDLIQ", 1}, {"ESER", 2024}, {"NUMLIQ", 3}, {"DTALIQ", "2024-03-01"}, {"IDIMP", 1},
                                  {"IMPINI", qint64(60000)}});
        insert("CFDETTLIQUIDAZIONI", {{"IDLIQ", 1}, {"NUMDETTLIQ", 1}, {"IDIMP", 1}, {"NUMDETTIMP", 1}, {"IDCREDDEB", id},
                                      {"IMPINI", qint64(60000)}});
        int n = 0;
        // Writes two equal orders of 20000: number 1 is in force, and number 2 is annulled on
        // 2024-04-10.
        for (const char* annulled : {"", "2024-04-10"}) {
            ++n;
            QVariantHash order = {{"IDMAND", n}, {"ESER", 2024}, {"NUMMAND", 10 + n}, {"DTAMAND", "2024-04-01"}, {"IDLIQ", 1},
                                  {"IDIMP", 1}, {"IDCAPITOLO", 1}, {"IMPINI", qint64(20000)}};
            // The empty string stands for an order in force. DTAANN is then left out of the row,
            // so the column is NULL and the view can be filtered with IS NULL.
            if (*annulled) order.insert("DTAANN", QString::fromLatin1(annulled));
            insert("CFMANDATI", order);
            insert("CFDETTMANDATI", {{"IDMAND", n}, {"NUMDETTMAND", 1}, {"IDLIQ", 1}, {"NUMDETTLIQ", 1}, {"IDIMP", 1},
                                     {"NUMDETTIMP", 1}, {"IDCREDDEB", id}, {"NUMPAG", m.values.last().toLongLong()},
                                     {"IDTIPOPAG", kBank.toLongLong()}, {"IMPINI", qint64(20000)}});
        }
    });
    SqlRunner sql(db);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM VWFRMCFMANDESERCRED WHERE IDCREDDEB = ?"), {creditor.toLongLong()}).toInt(), 2);
    // The view lists both orders, and it is the condition on DTAANN that takes the annulled one
    // out: 20000 remain of 40000.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT SUM(IMPINI) FROM VWFRMCFMANDESERCRED WHERE IDCREDDEB = ? AND ( DTAANN IS NULL )"),
                         {creditor.toLongLong()}).toLongLong(), 20000);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT IMPCRED FROM VWFRMIMPEGNIPERCRED WHERE IDCREDDEB = ?"), {creditor.toLongLong()}).toLongLong(),
              100000);
    // IDMAND 1 is the order in force. Its bank columns come from the method whose number was
    // stored in NUMPAG.
    QSqlQuery q = sql.query(QStringLiteral("SELECT CODENTEPAG, CODABI, CODCAB, CODIBAN, IMPINI, TOTMAND, DISPMAND, DENOMINAZ "
                                           "FROM VWFRMCFDETTMAND WHERE IDMAND = ? AND IDCREDDEB = ?"),
                            {1, creditor.toLongLong()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("B"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("03069"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("09606"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("IT67P0306909606000000012345"));
    // IMPINI is the 60000 of the CFLIQUIDAZIONI row, not the 20000 of the order. TOTMAND counts
    // the order in force alone, so DISPMAND is 60000 - 20000 = 40000; with the annulled order
    // counted it would be 20000.
    EXPECT_EQ(q.value(4).toLongLong(), 60000);
    EXPECT_EQ(q.value(5).toLongLong(), 20000);
    EXPECT_EQ(q.value(6).toLongLong(), 40000);
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("Edilizia Alpina Srl"));
}

} // namespace
