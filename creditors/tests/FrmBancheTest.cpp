/*
 * Exercises the form for banks and branches, TFormBanche, and the dialog built on it,
 * TFormDlgBanca, by calling their handlers and reading back the tables. The same insert, modify
 * and delete steps work on banks until ShowBranches(true) turns them to the branches of the
 * current bank. Modifying holds a lock on the bank, which the tests make visible by trying to take
 * it from a second session. Answers to questions are queued in boxes before the call that asks.
 */
#include "creditors/FrmBanche.h"
#include "core/controls/CVColors.h"

#include "FrmDlgTipiPagFixture.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DataSetHelpers.h"
#include "database/engine/Session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace corvan;
using namespace corvan::creditors::testing;

namespace {

class FrmBancheTest : public PaymentFormsTest {
protected:
    // Counts by name, so an expected 1 also rules out a duplicate row and 0 proves that the bank
    // is gone.
    int banks(const QString& name) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CPBANCA WHERE DESBANCA = ?"), {name}).toInt();
    }
};

TEST_F(FrmBancheTest, InsertModifyUnderLockAndDelete) {
    TFormBanche f(&session, &proc);
    f.Setup(QStringLiteral("Banche"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
    // A foreign bank has no ABI.
    f.Inserimento();
    ASSERT_EQ(f.Mode(), QStringLiteral("INSERIMENTO"));
    // A nation is found by the id kept as the item's data and not by its place in the list. Here 1
    // is Italy and 1112 a foreign country.
    f.CmbNazione->setCurrentIndex(f.CmbNazione->findData(QStringLiteral("1112")));
    EXPECT_FALSE(f.EdtABI->isEnabled());
    f.EdtDesBanca->setText(QStringLiteral("Deutsche Bank"));
    // Confirmed with an empty ABI: for a foreign bank the code is not mandatory.
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(banks(QStringLiteral("Deutsche Bank")), 1);

    f.Inserimento();
    f.CmbNazione->setCurrentIndex(f.CmbNazione->findData(QStringLiteral("1")));
    EXPECT_TRUE(f.EdtABI->isEnabled());
    f.EdtABI->setText(QStringLiteral("03069"));
    f.EdtDesBanca->setText(QStringLiteral("Banca Intesa"));
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    // After the insert the list stands on the new bank, and the Modifica that follows relies on
    // it, since it edits the current row.
    EXPECT_EQ(f.Banks()->fieldByName(QStringLiteral("CODABI"))->asString(), QStringLiteral("03069"));

    ASSERT_TRUE(f.Modifica());
    EXPECT_EQ(f.Mode(), QStringLiteral("MODIFICA"));
    f.EdtDesBanca->setText(QStringLiteral("Banca Intesa Sanpaolo"));
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(banks(QStringLiteral("Banca Intesa Sanpaolo")), 1);

    ASSERT_TRUE(f.Modifica());
    // Cancella is called from within the edit and asks first; the Yes has to be waiting.
    // Afterwards the form is back in search mode.
    boxes.push(ResultYes);
    ASSERT_TRUE(f.Cancella()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(f.Mode(), QStringLiteral("RICERCA"));
    EXPECT_EQ(banks(QStringLiteral("Banca Intesa Sanpaolo")), 0);
}

// An Italian bank with one branch, and a foreign municipality, for the branch and dialog cases.
class FrmBancheBranchTest : public FrmBancheTest {
protected:
    void SetUp() override {
        FrmBancheTest::SetUp();
        italian = insertBank(QStringLiteral("03069"), QStringLiteral("Banca Intesa"), QStringLiteral("1"), QStringLiteral("09606"));
        // The municipality is marked as foreign by INDESTERO and has A6020 in the place of an
        // Italian postal code, so it can be found through the same field.
        db::SqlRunner(conn).exec(QStringLiteral("INSERT INTO CPCITTA (IDRCITTA, DESCITTA, CODCAP, INDATTIVO, INDESTERO, IDRNAZIONE) "
                                                "VALUES (990001, 'INNSBRUCK', 'A6020', 'S', 'S', 1112)"));
    }
    // The bank is made current before the branches are shown, because they are those of the
    // current bank. A failed ASSERT leaves only this helper and not the test.
    void branchPage(TFormBanche& f) {
        f.Setup(QStringLiteral("Banche"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
        ASSERT_TRUE(f.Banks()->locate(QStringLiteral("IDRBANCA"), italian.first.toLongLong()));
        f.ShowBranches(true);
    }
    // Looks only at the fixture's bank, because a CAB identifies a branch within its bank.
    int branches(const QString& cab) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CPAGENZIA WHERE IDRBANCA = ? AND CODCAB = ?"),
                      {italian.first.toLongLong(), cab}).toInt();
    }
    // What insertBank returned: first is the bank's IDRBANCA.
    QPair<QString, QString> italian;
};

TEST_F(FrmBancheBranchTest, AbiIsOfferedForSanMarinoOnlyInTheTableForm) {
    struct Case {
        bool dialog;
        const char* nation;
        bool abi;
    };
    // The table form accepts an ABI for nations 1 and 144, the dialog for nation 1 alone; 1112 has
    // none in either.
    const Case cases[] = {{false, "1", true}, {false, "144", true}, {false, "1112", false},
                          {true, "1", true},  {true, "144", false}, {true, "1112", false}};
    for (const Case& c : cases) {
        // The dialog is a TFormBanche too, so the same steps run on both through the base pointer.
        std::unique_ptr<TFormBanche> f = c.dialog ? std::make_unique<TFormDlgBanca>(&session, &proc)
                                                  : std::make_unique<TFormBanche>(&session, &proc);
        f->Setup(QStringLiteral("Banche"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
        f->Inserimento();
        // Typed before the nation is chosen, so that an empty field afterwards proves that the
        // choice cleared it.
        f->EdtABI->setText(QStringLiteral("12345"));
        f->CmbNazione->setCurrentIndex(f->CmbNazione->findData(QString::fromLatin1(c.nation)));
        EXPECT_EQ(f->EdtABI->isEnabled(), c.abi) << "dialog " << c.dialog << " nation " << c.nation;
        if (!c.abi) {
            EXPECT_TRUE(f->EdtABI->text().isEmpty()) << "dialog " << c.dialog << " nation " << c.nation;
        }
        f->Abbandona();
    }
}

TEST_F(FrmBancheBranchTest, ExistingCabIsRefusedAndTheNewBranchBecomesCurrent) {
    TFormBanche f(&session, &proc);
    branchPage(f);
    f.Inserimento();
    ASSERT_EQ(f.Mode(), QStringLiteral("INSERIMENTO"));
    f.EdtCAB->setText(QStringLiteral("09606"));
    f.EdtDesAgenzia->setText(QStringLiteral("Seconda"));
    f.EdtCAP->setText(QStringLiteral("10011"));
    // Setting the text does not leave the field; this call is what looks up the municipality for
    // the postal code.
    f.CityExit(f.EdtCAP);
    // The CAB is filled in but already belongs to the bank's first branch, and the refusal uses
    // the same message as for an empty field.
    EXPECT_FALSE(f.Conferma());
    EXPECT_EQ(boxes.last().text, QStringLiteral("Campi obbligatori non inseriti o errati (C.A.B.)"));
    EXPECT_EQ(f.Mode(), QStringLiteral("INSERIMENTO"));
    EXPECT_EQ(f.EdtDesAgenzia->text(), QStringLiteral("Seconda"));

    // Only the code is changed: the rest of the refused input is still in place, so the second
    // attempt goes through.
    f.EdtCAB->setText(QStringLiteral("01000"));
    ASSERT_TRUE(f.Conferma()) << boxes.last().text.toStdString();
    EXPECT_EQ(branches(QStringLiteral("01000")), 1);
    EXPECT_EQ(f.Mode(), QStringLiteral("RICERCA"));
    EXPECT_EQ(f.Branches()->fieldByName(QStringLiteral("CODCAB"))->asString(), QStringLiteral("01000"));
    // The field holds more than the name, divided by the character U+2021. Section 0 is the part
    // before the first such mark, or the whole text when there is none.
    EXPECT_EQ(f.EdtComune->text().section(QChar(0x2021), 0, 0), QStringLiteral("AGLIÈ"));
}

TEST_F(FrmBancheBranchTest, ProvinceIsMandatoryOnlyForAnItalianMunicipality) {
    struct Case {
        const char* cap;
        bool mandatory;
        const char* cab;
    };
    // Each case has a CAB of its own, so the count at the end cannot pick up the other's branch.
    const Case cases[] = {{"10011", true, "02000"}, {"A6020", false, "03000"}};
    for (const Case& c : cases) {
        TFormBanche f(&session, &proc);
        branchPage(f);
        f.Inserimento();
        f.EdtCAB->setText(QString::fromLatin1(c.cab));
        f.EdtDesAgenzia->setText(QStringLiteral("Filiale"));
        f.EdtCAP->setText(QString::fromLatin1(c.cap));
        f.CityExit(f.EdtCAP);
        EXPECT_EQ(f.ProvinceMandatory(), c.mandatory) << c.cap;
        EXPECT_FALSE(f.EdtIdCitta->text().isEmpty()) << c.cap;
        // The lookup may have filled the province in. Emptied here, it is the only field that can
        // stop the confirmation.
        f.EdtProvincia->clear();
        EXPECT_EQ(controls::ControlColor(f.EdtProvincia) == controls::ColorMandatory, c.mandatory) << c.cap;
        EXPECT_EQ(controls::ControlColor(f.EdtCAB), controls::ColorNormal) << "filled";
        // The same empty province stops the Italian branch and lets the foreign one through, which
        // the row counts below confirm.
        EXPECT_EQ(f.Conferma(), !c.mandatory) << c.cap;
        if (c.mandatory)
            EXPECT_EQ(boxes.last().text, QStringLiteral("Campi obbligatori non inseriti o errati (Provincia)"));
        EXPECT_EQ(branches(QString::fromLatin1(c.cab)), c.mandatory ? 0 : 1) << c.cap;
    }
}

TEST_F(FrmBancheBranchTest, DialogFindsTheBankByItsAbiAndAnnullaReleasesTheLock) {
    TFormDlgBanca d(&session, &proc);
    d.Setup(QStringLiteral("Banche"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
    EXPECT_TRUE(d.GrdBanche->isHidden());
    EXPECT_EQ(d.BtnAbbandona->text(), QStringLiteral("Annulla"));
    // An unknown code edits nothing.
    d.EdtABI->setText(QStringLiteral("99999"));
    d.AbiExit();
    // With no bank found there is nothing to edit, so the call fails with a message and the form
    // stays in search mode.
    EXPECT_FALSE(d.Modifica());
    EXPECT_EQ(boxes.last().text, QStringLiteral("Nessun dato selezionato"));
    EXPECT_EQ(d.Mode(), QStringLiteral("RICERCA"));

    // With only one bank the lookup would seem to work even if it did not move at all; a second
    // one makes it choose.
    insertBank(QStringLiteral("01005"), QStringLiteral("Altra Banca"), QStringLiteral("1"), QStringLiteral("03200"));
    // The bank was written straight to the table, so the form's list does not know it until it is
    // read again.
    table::RefreshKeepingPosition(d.Banks());
    d.EdtABI->setText(QStringLiteral("03069"));
    d.AbiExit();
    EXPECT_EQ(d.EdtDesBanca->text().section(QChar(0x2021), 0, 0), QStringLiteral("Banca Intesa"));
    ASSERT_TRUE(d.Modifica()) << boxes.last().text.toStdString();
    EXPECT_EQ(d.Mode(), QStringLiteral("MODIFICA"));
    // Another session cannot take the bank while it is held.
    const QString other = QString::number(db::BeginSession(conn, 2, QStringLiteral("BIANCHI"), QStringLiteral("PC2")));
    const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CPBANCA WHERE IDRBANCA = ?"), {italian.first.toLongLong()}).toString();
    // Tries to take the bank for the other session and returns 1 only on success. The same call
    // thus shows the lock as held during the edit and as free after Annulla.
    auto lockByOther = [&] { return lockBankAs(other, italian.first, stamp); };
    EXPECT_NE(lockByOther(), 1);
    EXPECT_TRUE(d.Annulla());
    EXPECT_EQ(d.Mode(), QStringLiteral("RICERCA"));
    EXPECT_TRUE(d.EdtABI->text().isEmpty());
    EXPECT_EQ(lockByOther(), 1);
}

// The dialog's way out besides Esc; Esc and Esci give the lock back after asking, Si and No.
TEST_F(FrmBancheBranchTest, TheDialogClosesByEsciOrEscAndGivesTheLockBack) {
    const QString other = QString::number(db::BeginSession(conn, 2, QStringLiteral("BIANCHI"), QStringLiteral("PC2")));
    auto lockByOther = [&] {
        // Read again at each attempt, so that the try is made with the row's present value.
        const QString stamp = scalar(QStringLiteral("SELECT TMSLOCK FROM CPBANCA WHERE IDRBANCA = ?"), {italian.first.toLongLong()}).toString();
        const int r = lockBankAs(other, italian.first, stamp);
        // A lock the probe obtains is given back at once; otherwise the Modifica of the next round
        // would find the bank taken.
        if (r == 1)
            call<sf::fnBancAgenzRls>(db::creditors::testing::bankKey("0", italian.first, ""), other);
        return r;
    };
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Esci");
        TFormDlgBanca d(&session, &proc);
        d.Setup(QStringLiteral("Banche"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
        // The dialog has to be on screen: the test later tells open from closed by isVisible.
        d.show();
        EXPECT_TRUE(d.BtnEsci->isVisibleTo(&d));
        d.EdtABI->setText(QStringLiteral("03069"));
        d.AbiExit();
        ASSERT_TRUE(d.Modifica()) << boxes.last().text.toStdString();
        EXPECT_NE(lockByOther(), 1);
        // No keeps the dialog open and the bank held
        boxes.clear();
        // The first answer is No, and the list was emptied just before, so the one box counted
        // below is the question itself.
        boxes.push(ResultNo);
        esc ? QTest::keyClick(&d, Qt::Key_Escape) : d.BtnEsci->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().buttons, int(BtnSi | BtnNo));
        EXPECT_EQ(boxes.last().text, QStringLiteral("Annullare l'operazione in corso ?"));
        EXPECT_TRUE(d.isVisible());
        // Refusing to leave must keep the lock as well as the window, since the edit is still
        // going on.
        EXPECT_NE(lockByOther(), 1);
        boxes.push(ResultYes);
        esc ? QTest::keyClick(&d, Qt::Key_Escape) : d.BtnEsci->click();
        EXPECT_FALSE(d.isVisible());
        // Closing is not enough: the other session must now be able to take the bank.
        EXPECT_EQ(lockByOther(), 1);
    }
}

} // namespace
