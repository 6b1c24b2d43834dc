// The links "Banca" and "Agenzia" of the payment-method editor, on the payments page and in the
// payment-method dialog: the look-up they open, what the chosen row fills and when they do nothing.

#include "creditors/FramPagamenti.h"

#include "FrmDlgTipiPagFixture.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FrmDlgTipiPag.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::creditors;
using namespace corvan::creditors::testing;

namespace {

// What one look-up offered.
struct Offered {
    // Grows with each look-up since the last choose(), while rows and banks describe only the
    // latest one.
    int opened = 0;
    int rows = 0;
    QSet<QString> banks; // IDRBANCA of the rows offered
};

// Puts two banks and three branches behind the links: the Italian bank with "Filiale Banca Intesa"
// and "Agenzia Centro", and the German bank with one branch. The row counts expected in the tests
// (2 banks, 2 branches of the Italian bank, 3 branches in all) follow from this, so another bank
// or branch added in SetUp changes them. A look-up driver answers in place of the user, and every
// look-up leaves its trace in offered.
class PaymentLinksTest : public CreditorPaymentsTest {
protected:
    void SetUp() override {
        CreditorPaymentsTest::SetUp();
        // A failed ASSERT leaves SetUp at once and the test body is not run, but TearDown still
        // is, so it must cope with a page that was never made.
        ASSERT_TRUE(iniDir.isValid());
        // The filter's ini file goes to the temporary folder, apart from any settings of the
        // machine.
        table::TFilter::SetIniPath(iniDir.filePath(QStringLiteral("Filter.ini")));
        german = insertBank(QString(), QStringLiteral("Deutsche Bank"), QStringLiteral("1112"), QString());
        const db::CallResult b = call<sf::fnBancAgenzIns>(db::creditors::testing::newBranch(italian.first,
            "01600", "Agenzia Centro", "Piazza Walther 2", "39100", "Bolzano", "BZ", "BCITITMMXXX", ""));
        ASSERT_EQ(b.result, 1) << b.errDiag.toStdString();
        centre = corvan::testing::OutputsOf<sf::fnBancAgenzIns>(b).NUOVAAGENZIA.text();
        // Read from the view and not written into the test, so the expected country follows the
        // data of the inserted bank.
        germanCountry = scalar(QStringLiteral("SELECT CODPAESE FROM VWFRMCPBANCA WHERE IDRBANCA = ?"), {german.first.toLongLong()})
                            .toString();
        page = std::make_unique<TFramPagamenti>(&session, &proc);
        page->SetUser(QStringLiteral("ROSSI"), QStringLiteral("11111"));
        page->SetSubject(creditor, QStringLiteral("C"), QStringLiteral("Edilizia Alpina Srl"), QStringLiteral("RICERCA"));
    }
    void TearDown() override {
        // The driver holds a pointer to this fixture, so it has to go before the fixture does.
        table::SetLookUpDriver({});
        // The page was given the addresses of session and proc, so it is destroyed before the base
        // class takes its turn. An empty pointer is no problem here.
        page.reset();
        table::TFilter::SetIniPath(QString());
        CreditorPaymentsTest::TearDown();
    }

    // The next look-ups note what they offer and choose the row whose field has that value
    // (an empty field cancels).
    void choose(const QString& field, const QVariant& value) {
        // Starts a new count, so opened tells how many look-ups followed this call.
        offered = Offered();
        // Field and value are captured by copy, because the driver runs long after choose() has
        // returned. It stays installed until it is replaced, so one choose() answers several
        // look-ups.
        table::SetLookUpDriver([this, field, value](table::TFrmLookUp& form) {
            TDataSet* ds = form.DataSet();
            ++offered.opened;
            offered.rows = 0;
            // Rows and banks start afresh for each look-up, otherwise a second one would add to
            // the first.
            offered.banks.clear();
            for (ds->first(); !ds->eof(); ds->next()) {
                ++offered.rows;
                offered.banks.insert(ds->fieldByName(QStringLiteral("IDRBANCA"))->asString());
            }
            // The loop above leaves the data set at its end, so the row is located only now. A
            // value that is not among the rows offered counts as a cancel, and the link's click
            // then returns false.
            if (field.isEmpty() || !ds->locate(field, value)) return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        });
    }
    void cancel() { choose(QString(), QVariant()); }

    // Runs check on the page in insert mode and on the dialog, both with a bank type chosen.
    void onBothHosts(const std::function<void(TPaymentMethodEditor&, const char*)>& check) {
        {
            SCOPED_TRACE("payments page");
            // The page is shared by the whole test, so it must be out of editing when this starts.
            ASSERT_TRUE(page->Inserimento());
            page->SelectType(kBank);
            check(*page, "page");
            // Leaves insert mode, so that the page can be put into it again later in the same
            // test.
            page->Abbandona();
        }
        {
            SCOPED_TRACE("payment-method dialog");
            auto d = std::make_unique<TFormDlgModPagamenti>(&session, &proc);
            d->Setup(QStringLiteral("ROSSI"), QStringLiteral("11111"), QStringLiteral("INSERIMENTO"), creditor, QString());
            d->SelectType(kBank);
            check(*d, "dialog");
        }
    }

    // Gives the editor the Italian bank and its first branch as if typed. Setting the text moves
    // no focus, so the exit handlers are called by hand, the bank's first because the branch is
    // looked for by CAB within it. The ASSERT only ends this helper: the caller goes on after a
    // failure.
    static void holdItalianBranch(TPaymentMethodEditor& e) {
        e.EdtABI->setText(QStringLiteral("03069"));
        e.AbiExit();
        e.EdtCAB->setText(QStringLiteral("09606"));
        e.CabExit();
        ASSERT_EQ(e.LblAgenzia->text(), QStringLiteral("Filiale Banca Intesa"));
    }

    QTemporaryDir iniDir;
    // The ids are kept as text and turned into numbers where a look-up has to locate them.
    QPair<QString, QString> german; // {bank, branch}
    QString centre;                 // the Italian bank's second branch
    QString germanCountry;
    Offered offered;
    std::unique_ptr<TFramPagamenti> page;
};

TEST_F(PaymentLinksTest, ChosenBankFillsItsFieldsAndItsKindOfCoordinates) {
    struct Case {
        const char* what;
        QString bank;
        QString abi;
        QString name;
        bool domestic;
        QString country;
    };
    const QList<Case> cases {
        {"foreign", german.first, QString(), QStringLiteral("Deutsche Bank"), false, germanCountry},
        {"italian", italian.first, QStringLiteral("03069"), QStringLiteral("Banca Intesa"), true, QStringLiteral("IT")},
    };
    // Both banks are tried in turn on the same editor, and each round first puts the Italian
    // branch back.
    onBothHosts([&](TPaymentMethodEditor& e, const char*) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // An ABI left in the edit by another bank must not win over the row chosen.
            holdItalianBranch(e);
            // The text is made to disagree with the bank about to be chosen: 03069 before the
            // German one, which has no ABI, and 99999 before the Italian one, whose ABI is 03069.
            // No AbiExit follows, so the wrong code is only text in the edit.
            e.EdtABI->setText(c.abi.isEmpty() ? QStringLiteral("03069") : QStringLiteral("99999"));
            choose(QStringLiteral("IDRBANCA"), c.bank.toLongLong());
            ASSERT_TRUE(e.LnkBancaClick());
            EXPECT_EQ(offered.rows, 2); // every bank
            EXPECT_EQ(e.EdtABI->text(), c.abi);
            EXPECT_EQ(e.EdtABICopia->text(), c.abi);
            EXPECT_EQ(e.LblBanca->text(), c.name);
            EXPECT_EQ(e.EdtPaese->text(), c.country);
            EXPECT_EQ(e.BankIsDomestic(), c.domestic);
            // The Italian panel and the free BBAN edit exclude each other. isHidden() is asked
            // because isVisible() is also false for any child of a window that was not shown.
            EXPECT_EQ(e.PnlBBANItalia->isHidden(), !c.domestic);
            EXPECT_EQ(e.EdtBBAN->isHidden(), c.domestic);
            // The branch of the bank held before went with it, except when the same bank is chosen again.
            EXPECT_EQ(e.LblAgenzia->text().isEmpty(), c.bank != italian.first);
        }
    });
}

TEST_F(PaymentLinksTest, BranchLinkOffersTheHeldBanksBranchesAndTheChoiceIsStored) {
    onBothHosts([&](TPaymentMethodEditor& e, const char*) {
        holdItalianBranch(e);
        e.EdtCAB->setText(QStringLiteral("09606")); // stale: the chosen branch wins
        choose(QStringLiteral("IDRAGENZIA"), centre.toLongLong());
        ASSERT_TRUE(e.LnkAgenziaClick());
        // Two of the three branches: the German one is left out because the editor holds the
        // Italian bank.
        EXPECT_EQ(offered.rows, 2);
        EXPECT_EQ(offered.banks, QSet<QString> {italian.first});
        EXPECT_EQ(e.EdtCAB->text(), QStringLiteral("01600"));
        EXPECT_EQ(e.EdtCABCopia->text(), QStringLiteral("01600"));
        EXPECT_EQ(e.LblAgenzia->text(), QStringLiteral("Agenzia Centro"));
        EXPECT_EQ(e.LblIndirizzo->text(), QStringLiteral("Piazza Walther 2"));
        EXPECT_EQ(e.LblBIC->text(), QStringLiteral("BCITITMMXXX"));
        EXPECT_EQ(e.LblBanca->text(), QStringLiteral("Banca Intesa"));
    });

    // The page stores the branch chosen.
    ASSERT_TRUE(page->Inserimento());
    page->SelectType(kBank);
    holdItalianBranch(*page);
    // onBothHosts ended the page's editing, so the choice is made once more here, this time to be
    // confirmed.
    choose(QStringLiteral("IDRAGENZIA"), centre.toLongLong());
    ASSERT_TRUE(page->LnkAgenziaClick());
    page->EdtConto->setText(QStringLiteral("12345"));
    ASSERT_TRUE(page->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // Read back from the stored row through the page's own payment number, so a choice that only
    // reached the labels would fail.
    EXPECT_EQ(column("IDRAGENZIA", page->NumPag()).toString(), centre);
}

TEST_F(PaymentLinksTest, BranchChosenWithoutABankBringsItsBank) {
    onBothHosts([&](TPaymentMethodEditor& e, const char*) {
        choose(QStringLiteral("IDRAGENZIA"), german.second.toLongLong());
        ASSERT_TRUE(e.LnkAgenziaClick());
        EXPECT_EQ(offered.rows, 3); // no bank held: every branch
        EXPECT_EQ(e.LblAgenzia->text(), QStringLiteral("Filiale Deutsche Bank"));
        // Only a branch was chosen; its bank, and with it the foreign kind of coordinates, come
        // from that row.
        EXPECT_EQ(e.LblBanca->text(), QStringLiteral("Deutsche Bank"));
        EXPECT_FALSE(e.BankIsDomestic());
        EXPECT_TRUE(e.PnlBBANItalia->isHidden());
    });
}

TEST_F(PaymentLinksTest, CancelledLookUpChangesNothing) {
    onBothHosts([&](TPaymentMethodEditor& e, const char*) {
        holdItalianBranch(e);
        e.EdtConto->setText(QStringLiteral("12345"));
        // CIN and account are typed by hand and belong to no look-up row, so a cancelled link has
        // to leave them too.
        e.EdtCIN->setText(QStringLiteral("X"));
        cancel();
        EXPECT_FALSE(e.LnkBancaClick());
        EXPECT_FALSE(e.LnkAgenziaClick());
        // One cancel() serves both links, so the two clicks add up to 2 and show that each look-up
        // really opened.
        EXPECT_EQ(offered.opened, 2);
        EXPECT_EQ(e.EdtABI->text(), QStringLiteral("03069"));
        EXPECT_EQ(e.LblBanca->text(), QStringLiteral("Banca Intesa"));
        EXPECT_EQ(e.EdtCAB->text(), QStringLiteral("09606"));
        EXPECT_EQ(e.LblAgenzia->text(), QStringLiteral("Filiale Banca Intesa"));
        EXPECT_EQ(e.EdtCIN->text(), QStringLiteral("X"));
        EXPECT_EQ(e.EdtConto->text(), QStringLiteral("12345"));
        EXPECT_FALSE(e.PnlBBANItalia->isHidden());
    });
}

TEST_F(PaymentLinksTest, LinksDoNothingWhileThePageIsBrowsed) {
    // A stored method at the Italian bank, shown in "RICERCA".
    const db::CallResult m = insertMethod({creditor, kBank, italian.second, "", "", "12345", "", "", "", "", "", "S", "", "", "<SES>", ""});
    ASSERT_EQ(m.result, 1) << m.errDiag.toStdString() << m.warning.toStdString();
    // SetUp gave the page this creditor before the method existed, so the subject is set again to
    // load it.
    page->SetSubject(creditor, QStringLiteral("C"), QStringLiteral("Edilizia Alpina Srl"), QStringLiteral("RICERCA"));
    ASSERT_EQ(page->Mode(), QStringLiteral("RICERCA"));
    ASSERT_EQ(page->LblBanca->text(), QStringLiteral("Banca Intesa"));
    EXPECT_FALSE(page->LnkBanca->isEnabled());
    EXPECT_FALSE(page->LnkAgenzia->isEnabled());

    // The driver is ready although no look-up should open: if one did, it would raise opened and
    // put the German bank on the page.
    choose(QStringLiteral("IDRBANCA"), german.first.toLongLong());
    page->LnkBanca->click();
    page->LnkAgenzia->click();
    // A disabled button ignores click(), so the handlers are also called directly to show that
    // they refuse by themselves.
    EXPECT_FALSE(page->LnkBancaClick());
    EXPECT_FALSE(page->LnkAgenziaClick());
    EXPECT_EQ(offered.opened, 0);
    EXPECT_EQ(page->LblBanca->text(), QStringLiteral("Banca Intesa"));
    EXPECT_EQ(page->EdtCAB->text(), QStringLiteral("09606"));

    // Editing again, the link works.
    ASSERT_TRUE(page->Modifica());
    EXPECT_TRUE(page->LnkBanca->isEnabled());
    // The driver set above is still in place, so this click takes the German bank and opened goes
    // from 0 to 1.
    page->LnkBanca->click();
    EXPECT_EQ(offered.opened, 1);
    EXPECT_EQ(page->LblBanca->text(), QStringLiteral("Deutsche Bank"));
    page->Abbandona();
}

} // namespace
