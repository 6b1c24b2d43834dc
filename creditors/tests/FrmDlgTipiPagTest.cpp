/*
 * Tests the payment method dialog TFormDlgModPagamenti from filled fields to stored row, and in
 * several cases back again through a second dialog opened on the stored number. SelectType picks
 * the kind of method and with it the group shown; Conferma then checks and writes, leaving 1 or 2
 * in Result. The dialog is never run modally here: its handlers are called directly. Methods with
 * payees differ, since adding the first payee writes the method before Conferma.
 */
#include "creditors/FrmDlgTipiPag.h"

#include "FrmDlgTipiPagFixture.h"
#include "creditors/FramCredDeb.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "creditors/FrmQuietanzanti.h"
#include "database/creditors/BankCodes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

using namespace corvan;
using namespace corvan::creditors::testing;

namespace {

class FrmDlgTipiPagTest : public CreditorPaymentsTest {
protected:
    void SetUp() override {
        CreditorPaymentsTest::SetUp();
        // This bank has no ABI and no CAB; its nation 1112 is the one the dialog is expected to
        // show as DE.
        german = insertBank(QString(), QStringLiteral("Deutsche Bank"), QStringLiteral("1112"), QString());
        // the dialog is opened by the register's pages, which hold the subject's lock meanwhile
        lockSubject(creditor);
    }

    std::unique_ptr<TFormDlgModPagamenti> dialog(const QString& mode, const QString& numPag = QString()) {
        auto d = std::make_unique<TFormDlgModPagamenti>(&session, &proc);
        d->Setup(QStringLiteral("ROSSI"), QStringLiteral("11111"), mode, creditor, numPag);
        return d;
    }
    // Setting text does not move the focus, so the exit handlers that look up the bank and the
    // branch are called by hand. The ABI comes first, as the CAB belongs to a branch of that bank.
    void typeItalianBank(TFormDlgModPagamenti& d) {
        d.SelectType(kBank);
        d.EdtABI->setText(QStringLiteral("03069"));
        d.AbiExit();
        d.EdtCAB->setText(QStringLiteral("09606"));
        d.CabExit();
    }

    QPair<QString, QString> german;
};

TEST_F(FrmDlgTipiPagTest, DomesticBbanJoinsCinAbiCabAndPaddedAccount) {
    // One CIN letter, five digits of ABI, five of CAB and the account padded from 12345 to
    // 000000012345 make 23 characters.
    EXPECT_EQ(DomesticBbanText("X", "03069", "09606", "12345"), QStringLiteral("X0306909606000000012345"));
    // Padding on the left to two digits also covers the empty field, which gives 00 and not an
    // empty text.
    EXPECT_EQ(CheckDigitsText("5"), QStringLiteral("05"));
    EXPECT_EQ(CheckDigitsText(""), QStringLiteral("00"));
    auto d = dialog(QStringLiteral("INSERIMENTO"));
    typeItalianBank(*d);
    EXPECT_EQ(d->LblBanca->text(), QStringLiteral("Banca Intesa"));
    EXPECT_EQ(d->EdtABICopia->text(), QStringLiteral("03069"));
    EXPECT_EQ(d->EdtCABCopia->text(), QStringLiteral("09606"));
    EXPECT_EQ(d->EdtPaese->text(), QStringLiteral("IT"));
    EXPECT_TRUE(d->BankIsDomestic());
    d->EdtCIN->setText(QStringLiteral("X"));
    d->EdtConto->setText(QStringLiteral("12345"));
    EXPECT_EQ(d->BbanText(), QStringLiteral("X0306909606000000012345"));
}

TEST_F(FrmDlgTipiPagTest, BankMethodIsStoredWithPaddedCheckDigitsAndShownAgain) {
    QString cin;
    const QString account = AccountWithDigits05(&cin);
    ASSERT_FALSE(account.isEmpty());
    auto d = dialog(QStringLiteral("INSERIMENTO"));
    typeItalianBank(*d);
    EXPECT_FALSE(d->GrpBanca->isHidden());
    d->EdtConto->setText(account);
    ASSERT_TRUE(d->CalcolaCIN());
    EXPECT_EQ(d->EdtCIN->text(), cin);
    d->EdtCheckDigit->setText(QStringLiteral("5"));
    ASSERT_TRUE(d->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(d->Result(), 1);
    const QString num = d->NumPag();
    EXPECT_EQ(column("CHECKDIGIT", num).toString(), QStringLiteral("05"));
    EXPECT_EQ(column("CIN", num).toString(), cin);
    EXPECT_EQ(column("CODIBAN", num).toString(), QStringLiteral("IT05") + DomesticBbanText(cin, "03069", "09606", account));

    // A second dialog reads the method from the database, so nothing typed in the first can make
    // these checks pass.
    auto shown = dialog(QStringLiteral("MODIFICA"), num);
    EXPECT_EQ(shown->Kind(), QStringLiteral("B"));
    EXPECT_EQ(shown->EdtABI->text(), QStringLiteral("03069"));
    EXPECT_EQ(shown->EdtCAB->text(), QStringLiteral("09606"));
    EXPECT_EQ(shown->EdtConto->text(), account);
    EXPECT_EQ(shown->LblIBAN->text(), column("CODIBAN", num).toString());
}

TEST_F(FrmDlgTipiPagTest, CheckDigitsMatchTheStandardAndAMistypedIbanIsRefused) {
    auto d = dialog(QStringLiteral("INSERIMENTO"));
    typeItalianBank(*d);
    d->EdtConto->setText(QStringLiteral("12345"));
    ASSERT_TRUE(d->CalcolaCIN());
    // The CIN must be filled first: it opens the BBAN over which the check digits are computed.
    ASSERT_TRUE(d->CalcolaCheckDigit());
    // ISO 13616: the IBAN moved round and read as a number leaves 1 modulo 97.
    const QString iban = QStringLiteral("IT") + d->EdtCheckDigit->text() + d->BbanText();
    EXPECT_TRUE(db::creditors::CheckIban(iban).ok) << iban.toStdString();
    // One wrong check digit: refused, nothing stored.
    const QString wrong = QString::number((d->EdtCheckDigit->text().toInt() + 1) % 100);
    // The check digits end the rearranged number, so adding one moves its remainder from 1 to 2
    // and the IBAN cannot pass by chance. Computed digits run from 02 to 98, so the result is at
    // most 99 and does not wrap to 0.
    d->EdtCheckDigit->setText(wrong);
    boxes.clear();
    EXPECT_FALSE(d->Conferma());
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(methods(), 0);
    EXPECT_EQ(d->Result(), 2);

}

TEST_F(FrmDlgTipiPagTest, PostalAssignmentAndOptionalPayeeMethodsAreStored) {
    struct Case {
        QString type;
        QString kind;
        QString group;
    };
    // Optional payees are confirmed with nothing else filled in, whereas the postal method gets
    // its account first. The assignment needs another creditor and so is tested after the loop.
    const QList<Case> cases = {{kPostal, "P", "GrpPosta"}, {kOptionalPayees, "C", "GrpQuietanza"}};
    for (const Case& c : cases) {
        auto d = dialog(QStringLiteral("INSERIMENTO"));
        d->SelectType(c.type);
        EXPECT_EQ(d->Kind(), c.kind);
        EXPECT_FALSE(d->findChild<QGroupBox*>(c.group)->isHidden()) << c.group.toStdString();
        if (c.kind == QLatin1String("P")) d->EdtCCPost->setText(QStringLiteral("12345678"));
        ASSERT_TRUE(d->Conferma()) << c.kind.toStdString() << (boxes.count() ? boxes.last().text.toStdString() : "");
        EXPECT_EQ(column("CODENTEPAG", d->NumPag()).toString(), c.kind);
        if (c.kind == QLatin1String("P")) EXPECT_EQ(column("CCPOST", d->NumPag()).toString(), QStringLiteral("12345678"));
    }

    // The credit assigned to another creditor's method.
    const QString other = insertCompany(QStringLiteral("Cessionaria Spa"), QStringLiteral("00743110157"));
    const db::CallResult m = insertMethod({other, kPostal, "", "", "", "", "", "987654", "", "", "", "S", "", "", "<SES>", ""});
    ASSERT_EQ(m.result, 1) << m.errDiag.toStdString();
    auto d = dialog(QStringLiteral("INSERIMENTO"));
    d->SelectType(kAssignment);
    EXPECT_FALSE(d->GrpCessione->isHidden());
    // found by the start of its name in the picker, as a user types it and presses Enter twice
    creditors::TFramCredDeb* picker = d->FramCredDebCC;
    EXPECT_TRUE(picker->EdtDenominazione->isEnabled());
    EXPECT_FALSE(picker->EdtDesPag->isEnabled()) << "no method before a creditor";
    picker->EdtDenominazione->SetText(QStringLiteral("cession"));
    // SearchByName opens the grid on the matching names, and lower-case text is enough to find
    // Cessionaria Spa. HideGrid then takes the row, and with it come the creditor's code and
    // methods.
    picker->SearchByName();
    ASSERT_TRUE(picker->GridShown());
    picker->HideGrid();
    EXPECT_EQ(picker->EdtIdCredDeb->GetText(), other);
    EXPECT_EQ(picker->EdtDenominazione->GetText(), QStringLiteral("Cessionaria Spa"));
    // With a single method in the list the picker settles on it without a choice, and that number
    // is stored.
    ASSERT_EQ(picker->EdtDesPag->count(), 1);
    EXPECT_TRUE(picker->EdtDesPag->isEnabled());
    ASSERT_TRUE(d->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(column("IDCREDDEBCC", d->NumPag()).toString(), other);
    EXPECT_EQ(column("NUMPAGCC", d->NumPag()).toString(), m.values.value(15));
    auto shown = dialog(QStringLiteral("MODIFICA"), d->NumPag());
    EXPECT_EQ(shown->FramCredDebCC->EdtIdCredDeb->GetText(), other);
    EXPECT_EQ(shown->FramCredDebCC->EdtDenominazione->GetText(), QStringLiteral("Cessionaria Spa"));
    EXPECT_EQ(shown->FramCredDebCC->NumPag(), m.values.value(15));
    // Two from the loop and the assignment; the method of the other company is not counted,
    // because methods() filters on creditor.
    EXPECT_EQ(methods(), 3);
}

TEST_F(FrmDlgTipiPagTest, FirstPayeeWritesThePayeeMethodAndNoPayeeIsRefused) {
    // Without a payee a method that needs one is refused with a message and nothing is written.
    auto empty = dialog(QStringLiteral("INSERIMENTO"));
    empty->SelectType(kPayees);
    EXPECT_FALSE(empty->BtnConferma->isEnabled());
    boxes.clear();
    // Calling Conferma directly goes past the disabled button, so its own check is what refuses.
    EXPECT_FALSE(empty->Conferma());
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(methods(), 0);

    auto d = dialog(QStringLiteral("INSERIMENTO"));
    d->SelectType(kPayees);
    // Must be queued first: PayeeInsert does not return until the payee dialog closes.
    answerNextPayee();
    // A row of CFQUIETANZANTI carries the method's number, so the method has to be stored before
    // its first payee. From then on Annulla is disabled.
    d->PayeeInsert();
    EXPECT_TRUE(d->MethodWritten());
    EXPECT_EQ(methods(), 1);
    EXPECT_EQ(d->Payees()->recordCount(), 1) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_TRUE(d->BtnConferma->isEnabled());
    EXPECT_FALSE(d->BtnAnnulla->isEnabled());
    ASSERT_TRUE(d->Conferma());
    EXPECT_EQ(methods(), 1); // no second method
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CFQUIETANZANTI WHERE IDCREDDEB = ? AND NUMPAG = ?"),
                     {creditor.toLongLong(), d->NumPag().toLongLong()}).toInt(), 1);

    // Cancelling the first payee of a new method deletes the method it wrote.
    auto c = dialog(QStringLiteral("INSERIMENTO"));
    c->SelectType(kPayees);
    // Closing the payee dialog with 2, not 1, counts as cancelling it. The count of 1 below is the
    // method that d stored.
    onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->done(2); });
    c->PayeeInsert();
    EXPECT_FALSE(c->MethodWritten());
    EXPECT_EQ(methods(), 1);
}

TEST_F(FrmDlgTipiPagTest, ForeignBankShowsTheFreeBban) {
    // The free BBAN goes at index 6 and the account at index 5 stays empty, the reverse of the
    // Italian bank method.
    const db::CallResult m = insertMethod({creditor, kBank, german.second, "", "", "", "370400440532013000", "", "", "", "", "S", "", "",
                                   "<SES>", ""});
    ASSERT_EQ(m.result, 1) << m.errDiag.toStdString();
    auto shown = dialog(QStringLiteral("MODIFICA"), m.values.value(15));
    EXPECT_FALSE(shown->BankIsDomestic());
    EXPECT_TRUE(shown->PnlBBANItalia->isHidden());
    EXPECT_FALSE(shown->EdtBBAN->isHidden());
    EXPECT_EQ(shown->EdtPaese->text(), QStringLiteral("DE"));
    // The foreign text comes back as stored, 18 digits with no CIN and no padding.
    EXPECT_EQ(shown->BbanText(), QStringLiteral("370400440532013000"));
}

} // namespace
