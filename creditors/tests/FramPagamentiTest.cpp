/*
 * Drives the payment-methods page TFramPagamenti on a test database, calling its handlers directly
 * where a user would click or leave a field, and then checks stored columns, controls and message
 * boxes. The fixture builds a page in search mode on one creditor; a test opens an insert or an
 * edit, chooses a type, fills its fields and then confirms, abandons or deletes. Opening takes a
 * lock on the subject, and those three ways out give it back. Message boxes are recorded in boxes,
 * and an answer to a question has to be queued before the call that asks it.
 */
#include "creditors/FramPagamenti.h"
#include "creditors/FramCredDeb.h"
#include "core/controls/CVEdit.h"

#include "FrmDlgTipiPagFixture.h"
#include "base/MsgDlg.h"
#include "core/controls/CVColors.h"
#include "core/data/CVOraQuery.h"
#include "creditors/FrmDlgTipiPag.h"
#include "creditors/FrmQuietanzanti.h"
#include "database/creditors/BankCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace corvan;
using namespace corvan::creditors;
using namespace corvan::creditors::testing;

namespace {

class FramPagamentiTest : public CreditorPaymentsTest {
protected:
    void SetUp() override {
        // The base comes first: the page is built on its session and proc, and the subject on its
        // creditor.
        CreditorPaymentsTest::SetUp();
        page = std::make_unique<TFramPagamenti>(&session, &proc);
        page->SetUser(QStringLiteral("ROSSI"), QStringLiteral("11111"));
        page->SetSubject(creditor, QStringLiteral("C"), QStringLiteral("Edilizia Alpina Srl"), QStringLiteral("RICERCA"));
    }
    void TearDown() override {
        // The page holds the addresses of the base's session and proc, so it goes before the base
        // cleans up.
        page.reset();
        CreditorPaymentsTest::TearDown();
    }
    // Shows the method again as a user going back to its row would.
    void show(const QString& num) {
        // A failed ASSERT leaves only this helper; the calling test would go on with whatever the
        // page was showing.
        ASSERT_TRUE(page->Methods()->locate(QStringLiteral("NUMPAG"), num.toLongLong()));
        page->LoadMethod();
    }
    // The empty string covers the case where no box has appeared, since last() needs a list with
    // something in it.
    QString lastBox() const { return boxes.count() ? boxes.last().text : QString(); }

    std::unique_ptr<TFramPagamenti> page;
};

// One creditor gets a method of every kind; each is stored and shown again.
TEST_F(FramPagamentiTest, EveryKindOfMethodIsStoredAndShown) {
    // Bank: check digits "5" travel as "05".
    QString cin;
    // The case needs an account whose IBAN check digits come out as 05, because only a value below
    // ten shows whether the leading zero is kept. The control letter belonging to the account
    // comes back through cin.
    const QString account = AccountWithDigits05(&cin);
    ASSERT_FALSE(account.isEmpty());
    ASSERT_TRUE(page->Inserimento());
    EXPECT_TRUE(page->LockHeld());
    page->SelectType(kBank);
    EXPECT_FALSE(page->GrpBanca->isHidden());
    page->EdtABI->setText(QStringLiteral("03069"));
    // Setting text from code does not leave the field, so the exit handlers are called by hand.
    // The bank's name is expected once both codes have been through them.
    page->AbiExit();
    page->EdtCAB->setText(QStringLiteral("09606"));
    page->CabExit();
    EXPECT_EQ(page->LblBanca->text(), QStringLiteral("Banca Intesa"));
    page->EdtConto->setText(account);
    // The control letter is worked out from ABI, CAB and account together, so it can be asked for
    // only when all three are in.
    ASSERT_TRUE(page->CalcolaCIN()) << lastBox().toStdString();
    EXPECT_EQ(page->EdtCIN->text(), cin);
    page->EdtCheckDigit->setText(QStringLiteral("5"));
    ASSERT_TRUE(page->Conferma()) << lastBox().toStdString();
    EXPECT_FALSE(page->LockHeld());
    EXPECT_EQ(page->Mode(), QStringLiteral("RICERCA"));
    const QString bank = page->NumPag();
    EXPECT_EQ(column("CHECKDIGIT", bank).toString(), QStringLiteral("05"));
    const QString bban = DomesticBbanText(cin, QStringLiteral("03069"), QStringLiteral("09606"), account);
    // The stored IBAN is the country code, the two padded digits and the domestic part: IT, 05,
    // then the letter, 03069, 09606 and the account.
    EXPECT_EQ(column("CODIBAN", bank).toString(), QStringLiteral("IT05") + bban);

    // Postal account.
    ASSERT_TRUE(page->Inserimento());
    page->SelectType(kPostal);
    page->EdtCCPost->setText(QStringLiteral("12345678"));
    ASSERT_TRUE(page->Conferma()) << lastBox().toStdString();
    const QString postal = page->NumPag();

    // Payees: the first payee writes the method, and the insert ends with it.
    ASSERT_TRUE(page->Inserimento());
    page->SelectType(kPayees);
    // The answer is arranged beforehand because PayeeInsert does not return until the payee's
    // dialog has been closed.
    answerNextPayee();
    page->PayeeInsert();
    EXPECT_EQ(page->Mode(), QStringLiteral("RICERCA")) << lastBox().toStdString();
    const QString payees = page->NumPag();
    EXPECT_EQ(column("CODENTEPAG", payees).toString(), QStringLiteral("Q"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFQUIETANZANTI WHERE IDCREDDEB = ? AND NUMPAG = ?"),
                     {creditor.toLongLong(), payees.toLongLong()}).toInt(), 1);

    // Optional payees: stored without one.
    ASSERT_TRUE(page->Inserimento());
    page->SelectType(kOptionalPayees);
    ASSERT_TRUE(page->Conferma()) << lastBox().toStdString();
    const QString optional = page->NumPag();
    // The two payee kinds are stored under different codes, Q when a payee is required and C when
    // it is optional. That is why this one can be confirmed with no payee at all.
    EXPECT_EQ(column("CODENTEPAG", optional).toString(), QStringLiteral("C"));

    // The credit assigned to another creditor's method.
    const QString other = insertCompany(QStringLiteral("Cessionaria Spa"), QStringLiteral("00743110157"));
    // The values go by position: creditor first, type second, postal account eighth. The sixteenth
    // is empty on the way in and comes back as the number of the new method, read further down as
    // index 15.
    const db::CallResult m = insertMethod({other, kPostal, "", "", "", "", "", "987654", "", "", "", "S", "", "", "<SES>", ""});
    ASSERT_EQ(m.result, 1) << m.errDiag.toStdString();
    ASSERT_TRUE(page->Inserimento());
    page->SelectType(kAssignment);
    // a code typed into the picker loads its creditor and methods
    page->FramCredDebCC->EdtIdCredDeb->SetText(other);
    page->FramCredDebCC->EdtIdCredDebChange();
    EXPECT_EQ(page->FramCredDebCC->EdtDenominazione->GetText(), QStringLiteral("Cessionaria Spa"));
    // The assignee has a single method, so the confirmation can take it without one being picked
    // from the list.
    ASSERT_EQ(page->FramCredDebCC->EdtDesPag->count(), 1);
    ASSERT_TRUE(page->Conferma()) << lastBox().toStdString();
    const QString assigned = page->NumPag();
    EXPECT_EQ(column("IDCREDDEBCC", assigned).toString(), other);
    // Bank, postal, payees, optional payees and assignment make five. The assignee's own postal
    // method belongs to the other creditor and is not counted.
    EXPECT_EQ(methods(), 5);

    // Each shown again from the list.
    show(bank);
    EXPECT_EQ(page->Kind(), QStringLiteral("B"));
    EXPECT_EQ(page->EdtABI->text(), QStringLiteral("03069"));
    EXPECT_EQ(page->EdtConto->text(), account);
    // The field was filled with "5"; after a reload it shows the stored two digits.
    EXPECT_EQ(page->EdtCheckDigit->text(), QStringLiteral("05"));
    EXPECT_EQ(page->LblIBAN->text(), QStringLiteral("IT05") + bban);
    show(postal);
    EXPECT_FALSE(page->GrpPosta->isHidden());
    EXPECT_EQ(page->EdtCCPost->text(), QStringLiteral("12345678"));
    show(payees);
    EXPECT_FALSE(page->GrpQuietanza->isHidden());
    EXPECT_EQ(page->Payees()->recordCount(), 1);
    show(optional);
    EXPECT_EQ(page->Kind(), QStringLiteral("C"));
    EXPECT_EQ(page->Payees()->recordCount(), 0);
    show(assigned);
    EXPECT_FALSE(page->GrpCessione->isHidden());
    EXPECT_EQ(page->FramCredDebCC->EdtIdCredDeb->GetText(), other);
    EXPECT_EQ(page->FramCredDebCC->NumPag(), m.values.value(15));
    EXPECT_FALSE(page->FramCredDebCC->EdtDenominazione->isEnabled()) << "read only outside an edit";
}

TEST_F(FramPagamentiTest, MandatoryFieldsAndPayeesOfANewMethod) {
    struct Case {
        QString type;
        const char* what;
        QString missing; // the field the message names, marked pale yellow
        // Owned by the page, which lives until TearDown; the list only points at it.
        QWidget* field;
    };
    // A bank method without a branch and a postal one without its account are refused.
    for (const Case& c : QList<Case> {{kBank, "bank", QStringLiteral("Agenzia"), page->EdtCAB},
                                      {kPostal, "postal", QStringLiteral("Conto Corrente Postale n°"), page->EdtCCPost},
                                      {QString(), "no type", QStringLiteral("Tipo di pagamento"), page->CmbTipoPag}}) {
        ASSERT_TRUE(page->Inserimento());
        // With an empty type no group of fields applies, and the type box itself becomes the
        // mandatory field the message names.
        page->SelectType(c.type);
        // The colour is checked before Conferma, so it has to come from choosing the type and not
        // from the refusal.
        EXPECT_EQ(controls::ControlColor(c.field), controls::ColorMandatory) << c.what;
        boxes.clear();
        EXPECT_FALSE(page->Conferma()) << c.what;
        EXPECT_EQ(lastBox(), QStringLiteral("Campi obbligatori non inseriti o errati (%1)").arg(c.missing)) << c.what;
        // A refusal leaves the insert open for correction, so Abbandona is needed to end it before
        // the next round starts one.
        EXPECT_EQ(page->Mode(), QStringLiteral("INSERIMENTO")) << c.what;
        page->Abbandona();
        EXPECT_FALSE(page->LockHeld()) << c.what;
    }
    // A payee kind without a payee is refused instead of reported saved.
    ASSERT_TRUE(page->Inserimento());
    page->SelectType(kPayees);
    boxes.clear();
    EXPECT_FALSE(page->Conferma());
    EXPECT_EQ(boxes.count(), 1);
    // Cancelling its first payee takes back the method that payee had written.
    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->done(2); });
    page->PayeeInsert();
    // The count also covers the refused attempts above: none of them may have left a row behind.
    EXPECT_EQ(methods(), 0);
    EXPECT_EQ(page->Mode(), QStringLiteral("RICERCA"));
    // Another type while editing empties the coordinates and checks "DEFAULT" in insert mode.
    ASSERT_TRUE(page->Inserimento());
    page->SelectType(kPostal);
    page->EdtCCPost->setText(QStringLiteral("999"));
    // Unchecked by hand, so that finding it checked again proves the change of type did it.
    page->ChkDefault->setChecked(false);
    page->SelectType(kBank);
    EXPECT_TRUE(page->EdtCCPost->text().isEmpty());
    EXPECT_TRUE(page->ChkDefault->isChecked());
    page->Abbandona();
}

TEST_F(FramPagamentiTest, ModifyDeleteAndTheSubjectsLock) {
    ASSERT_TRUE(page->Inserimento());
    page->SelectType(kPostal);
    page->EdtCCPost->setText(QStringLiteral("111"));
    ASSERT_TRUE(page->Conferma());
    const QString num = page->NumPag();

    // Another session holding the subject keeps the page as it was.
    const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {creditor.toLongLong()}).toString();
    // Locks are told apart by session number and not by connection: the rival session is begun on
    // the test's own connection.
    const QString other = QString::number(db::BeginSession(conn, 2, QStringLiteral("BIANCHI"), QStringLiteral("PC2")));
    // The call is given the TMSLOCK value just read from the subject's row; a result of 1 means
    // the lock was taken.
    db::CallResult lock = db::ExecuteCall(conn, tdb.schemaUser(), QStringLiteral("PkGestServ"), QStringLiteral("fnCFAnagrCredDebRlkDph"),
                                          {creditor, other, stamp, QStringLiteral("")});
    ASSERT_EQ(lock.result, 1) << lock.errDiag.toStdString();
    boxes.clear();
    EXPECT_FALSE(page->Modifica());
    EXPECT_EQ(page->Mode(), QStringLiteral("RICERCA"));
    EXPECT_EQ(boxes.count(), 1);
    // Without this release the next Modifica would be refused like the one above.
    db::ExecuteCall(conn, tdb.schemaUser(), QStringLiteral("PkGestServ"), QStringLiteral("fnCFAnagrCredDebRls"), {creditor, other});

    ASSERT_TRUE(page->Modifica()) << lastBox().toStdString();
    page->EdtCCPost->setText(QStringLiteral("222"));
    ASSERT_TRUE(page->Conferma()) << lastBox().toStdString();
    EXPECT_EQ(column("CCPOST", num).toString(), QStringLiteral("222"));
    // Still one row: the confirmation changed the method in place and did not add a second.
    EXPECT_EQ(methods(), 1);

    ASSERT_TRUE(page->Modifica());
    // Cancella asks before deleting, so the answer has to be waiting when it is called.
    boxes.push(ResultOk);
    ASSERT_TRUE(page->Cancella()) << lastBox().toStdString();
    EXPECT_EQ(methods(), 0);
    EXPECT_FALSE(page->LockHeld());
}

// Abandoning the first method of a new subject deletes the subject.
TEST_F(FramPagamentiTest, AbandoningTheFirstMethodOfANewSubjectDeletesIt) {
    const QString fresh = insertCompany(QStringLiteral("Nuova Srl"), QStringLiteral("00743110157"));
    // INSERIMENTO tells the page that the subject itself is new. The fixture's subject is set with
    // RICERCA and survives an abandoned insert.
    page->SetSubject(fresh, QStringLiteral("C"), QStringLiteral("Nuova Srl"), QStringLiteral("INSERIMENTO"));
    bool abandoned = false;
    // Connected before the abandon, because the signal is sent while Abbandona runs and the flag
    // is read right after it.
    QObject::connect(page.get(), &TFramPagamenti::NewSubjectAbandoned, [&] { abandoned = true; });
    ASSERT_TRUE(page->Inserimento());
    page->Abbandona();
    EXPECT_TRUE(abandoned) << lastBox().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {fresh.toLongLong()}).toInt(), 0);
}

} // namespace
