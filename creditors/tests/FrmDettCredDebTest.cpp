/*
 * Exercises the creditor detail form TFormDettCredDeb against a test schema in which one company
 * has a bank method and a postal one. Setup fills the form and takes a flag: false opens it for
 * viewing, true for choosing a payment method, and then Applica sets the outcome that Result and
 * ChosenNumPag report. The tests select a method by moving the cursor of Methods(), and the panels
 * and labels are expected to follow it.
 */
#include "creditors/FrmDettCredDeb.h"

#include "FrmDlgTipiPagFixture.h"
#include "core/data/CVOraQuery.h"
#include "creditors/FrmDlgTipiPag.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace corvan;
using namespace corvan::creditors;
using namespace corvan::creditors::testing;

namespace {

// The bank method is written with S and the postal one with N at argument index 11, and the last
// test relies on exactly one of them being the default.
class FrmDettCredDebTest : public CreditorPaymentsTest {
protected:
    void SetUp() override {
        CreditorPaymentsTest::SetUp();
        // Arguments go by position: index 2 is the branch, 5 the account, 7 the postal account,
        // and 14 the marker that call() replaces with the session code. Index 15 goes in empty and
        // comes back holding the new method's number.
        db::CallResult r = insertMethod({creditor, kBank, italian.second, "", "", "12345", "", "", "", "", "", "S", "", "", "<SES>", ""});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        bankNum = r.values.value(15);
        r = insertMethod({creditor, kPostal, "", "", "", "", "", "7654321", "", "", "", "N", "", "", "<SES>", ""});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        postalNum = r.values.value(15);
    }
    QString stamp() {
        return scalar(QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {creditor.toLongLong()}).toString();
    }
    QString bankNum, postalNum;
};

TEST_F(FrmDettCredDebTest, ViewingShowsThePartyAndThePanelOfEachKind) {
    TFormDettCredDeb f(&session, &proc);
    f.Setup(creditor, false);
    EXPECT_FALSE(f.ChoiceMode());
    EXPECT_EQ(f.LblTitolo1->text(), QStringLiteral("CREDITORE / DEBITORE"));
    // The form is never shown, so isVisible would be false for its children whatever their state;
    // isHidden tells whether the widget itself was hidden.
    EXPECT_FALSE(f.PnlCreditore->isHidden());
    EXPECT_TRUE(f.BtnApplica->isHidden());
    EXPECT_FALSE(f.BtnChiudiVista->isHidden());
    EXPECT_EQ(f.LblDenominazione->text(), QStringLiteral("Edilizia Alpina Srl"));
    ASSERT_EQ(f.Methods()->recordCount(), 2);
    struct Case {
        QString num;
        bool bank, postal;
        QString value;
    };
    // Locating the row is the sole action here, so the panels must react to the cursor. The flags
    // are opposites in both cases, which catches a panel left over from the row before.
    for (const Case& c : QList<Case> {{bankNum, true, false, "12345"}, {postalNum, false, true, "7654321"}}) {
        ASSERT_TRUE(f.Methods()->locate(QStringLiteral("NUMPAG"), c.num.toLongLong()));
        EXPECT_EQ(f.ChosenNumPag(), c.num);
        EXPECT_EQ(!f.PnlBanca->isHidden(), c.bank);
        EXPECT_EQ(!f.PnlPosta->isHidden(), c.postal);
        EXPECT_EQ(c.bank ? f.LblCCBanc->text() : f.LblCCPost->text(), c.value);
    }
    ASSERT_TRUE(f.Methods()->locate(QStringLiteral("NUMPAG"), bankNum.toLongLong()));
    EXPECT_EQ(f.LblABI->text(), QStringLiteral("03069"));
    EXPECT_TRUE(f.LblIBAN->text().startsWith(QStringLiteral("IT"))) << f.LblIBAN->text().toStdString();
    // ABI 03069, CAB 09606 and the account padded to twelve digits: 12345 becomes 000000012345.
    // The check digits and the CIN between IT and this tail are not compared.
    EXPECT_TRUE(f.LblIBAN->text().endsWith(QStringLiteral("0306909606000000012345")));
}

TEST_F(FrmDettCredDebTest, ChoosingAppliesTheMethodAndANewOneIsSelected) {
    TFormDettCredDeb f(&session, &proc);
    f.Setup(creditor, true, QStringLiteral("ROSSI"), QStringLiteral("11111"), bankNum, stamp());
    EXPECT_EQ(f.LblTitolo1->text(), QStringLiteral("MODALITA' DI PAGAMENTO ASSOCIATO AL MANDATO"));
    EXPECT_TRUE(f.PnlCreditore->isHidden());
    EXPECT_FALSE(f.LblPagMandato->text().isEmpty());
    // The form was opened on bankNum, so getting postalNum back proves that Applica takes the row
    // under the cursor.
    ASSERT_TRUE(f.Methods()->locate(QStringLiteral("NUMPAG"), postalNum.toLongLong()));
    f.Applica();
    EXPECT_EQ(f.Result(), 1);
    EXPECT_EQ(f.ChosenNumPag(), postalNum);

    // A new method through the payment methods dialog becomes the current one; the lock is given back.
    TFormDettCredDeb g(&session, &proc);
    g.Setup(creditor, true, QStringLiteral("ROSSI"), QStringLiteral("11111"), bankNum, stamp());
    onNextModal([](QWidget* w) {
        auto* d = qobject_cast<TFormDlgModPagamenti*>(w);
        ASSERT_NE(d, nullptr);
        d->SelectType(kPostal);
        d->EdtCCPost->setText(QStringLiteral("5555"));
        d->Conferma();
    });
    g.Inserisci();
    EXPECT_EQ(g.Methods()->recordCount(), 3) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(g.LblCCPost->text(), QStringLiteral("5555"));
    // The form g is still alive here, so for another session to get the lock, Inserisci itself
    // must have released it, not the form's destructor.
    const QString other = QString::number(db::BeginSession(conn, 2, QStringLiteral("BIANCHI"), QStringLiteral("PC2")));
    const db::CallResult lock = db::ExecuteCall(conn, tdb.schemaUser(), QStringLiteral("PkGestServ"),
                                                QStringLiteral("fnCFAnagrCredDebRlkDph"), {creditor, other, stamp(), QString()});
    EXPECT_EQ(lock.result, 1) << lock.errDiag.toStdString();
}

TEST_F(FrmDettCredDebTest, APartyWithoutMethodsAppliesAnEmptyNumber) {
    const QString empty = insertCompany(QStringLiteral("Senza Modalita Srl"), QStringLiteral("00743110157"));
    TFormDettCredDeb f(&session, &proc);
    f.Setup(empty, true, QStringLiteral("ROSSI"), QStringLiteral("11111"));
    EXPECT_EQ(f.Methods()->recordCount(), 0);
    for (QWidget* w : {f.PnlBanca, f.PnlPosta, f.PnlQuietanze, f.PnlCessione}) EXPECT_TRUE(w->isHidden());
    f.Applica();
    // Result is 1 as for a real choice, so a caller has to look at the number to learn that no
    // method was picked.
    EXPECT_EQ(f.Result(), 1);
    EXPECT_TRUE(f.ChosenNumPag().isEmpty());
}

TEST_F(FrmDettCredDebTest, ChoiceShowsOnlyThePanelThatFitsTheOrdersMethod) {
    struct Case {
        const char* kind;
        const char* assignee;
        bool bank, postal, assigned;
    };
    // The third case keeps kind B and adds an assignee: the assignment panel then replaces the
    // bank panel, so the assignee outweighs the kind.
    const Case cases[] = {{"B", "", true, false, false}, {"P", "", false, true, false}, {"B", "Bianchi Anna", false, false, true}};
    for (const Case& c : cases) {
        TFormDettCredDeb::SetOrderRowProvider([c] {
            return QVariantMap {{QStringLiteral("DESTIPOPAG"), QStringLiteral("Bonifico")},
                                {QStringLiteral("CODENTEPAG"), QString::fromLatin1(c.kind)},
                                {QStringLiteral("DENOMINAZCC"), QString::fromLatin1(c.assignee)},
                                {QStringLiteral("CODABI"), QStringLiteral("03069")},
                                {QStringLiteral("CODCAB"), QStringLiteral("09606")},
                                {QStringLiteral("CCPOST"), QStringLiteral("7654321")}};
        });
        TFormDettCredDeb f(&session, &proc);
        // The number passed is the postal method even when the order's row says B, so the upper
        // panels and ChosenNumPag have to come from different sources.
        f.Setup(creditor, true, QStringLiteral("ROSSI"), QStringLiteral("11111"), postalNum, stamp());
        EXPECT_EQ(f.LblPagMandato->text(), QStringLiteral("Bonifico"));
        EXPECT_EQ(!f.PnlPagMandBanca->isHidden(), c.bank) << c.kind << c.assignee;
        EXPECT_EQ(!f.PnlPagMandPosta->isHidden(), c.postal) << c.kind << c.assignee;
        EXPECT_EQ(!f.PnlPagMandCessione->isHidden(), c.assigned) << c.kind << c.assignee;
        if (c.bank) {
            EXPECT_EQ(f.LblPagMandABI->text(), QStringLiteral("03069"));
        }
        if (c.assigned) {
            EXPECT_EQ(f.LblPagMandCessione->text(), QStringLiteral("Bianchi Anna"));
        }
        // The party's own methods stay below, on the row's method.
        EXPECT_EQ(f.ChosenNumPag(), postalNum);
    }
    // The provider is static: left in place, it would still answer for the form below and for
    // later tests in the same process.
    TFormDettCredDeb::SetOrderRowProvider({});

    // Without the order's row the party's method of that number is shown; the default method is bold.
    TFormDettCredDeb f(&session, &proc);
    f.Setup(creditor, true, QStringLiteral("ROSSI"), QStringLiteral("11111"), bankNum, stamp());
    EXPECT_FALSE(f.PnlPagMandBanca->isHidden());
    EXPECT_EQ(f.LblPagMandCAB->text(), QStringLiteral("09606"));
    int defaults = 0;
    for (int row = 0; row < f.Methods()->recordCount(); ++row) defaults += f.RowIsDefault(row) ? 1 : 0;
    EXPECT_EQ(defaults, 1);
}

} // namespace
