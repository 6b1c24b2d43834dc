// The payments and history pages inside the register form: the register's own buttons act on the
// payment methods while their page is in front, and a new creditor gets its first method there.

#include "RegisterBodyFixture.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "creditors/FramPagamenti.h"
#include "creditors/FramStorico.h"
#include "creditors/FrmDebCred.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace corvan;
using namespace corvan::creditors;
using namespace corvan::creditors::testing;

namespace {

class RegisterPagesTest : public RegisterBodyTest {
protected:
    void TearDown() override {
        form.reset();
        RegisterBodyTest::TearDown();
    }
    TFormDebCred& open() {
        form = std::make_unique<TFormDebCred>(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("111111"));
        form->show();
        return *form;
    }
    // Saves a new natural-person creditor; the register then shows the payments page alone.
    void saveNewCreditor(TFormDebCred& f) {
        f.Inserimento();
        f.RbFisica->setChecked(true);
        f.RbCreditore->setChecked(true);
        f.EdtCognome->SetText(QStringLiteral("Verdi"));
        f.EdtNome->SetText(QStringLiteral("Giuseppe"));
        f.RbMaschio->setChecked(true);
        f.EdtDataNascita->SetText(QStringLiteral("10/10/1913"));
        f.EdtComuneNascita->SetText(QStringLiteral("roma"));
        f.BirthPlaceExit(f.EdtComuneNascita);
        f.CalcolaCodiceFiscale();
        ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        QCoreApplication::processEvents();
    }
    int subjects() { return count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB")); }
    QString lastBox() const { return boxes.count() ? boxes.last().text : QString(); }

    std::unique_ptr<TFormDebCred> form;
};

TEST_F(RegisterPagesTest, NewCreditorGetsItsFirstMethodThroughTheRegistersButtons) {
    TFormDebCred& f = open();
    const int before = subjects();
    saveNewCreditor(f);
    auto* pay = f.findChild<TFramPagamenti*>();
    ASSERT_NE(pay, nullptr);
    EXPECT_EQ(f.PgcRecord->currentIndex(), 1);
    EXPECT_EQ(f.MainMode(), ModeInserimentoReg);
    EXPECT_EQ(pay->Mode(), QStringLiteral("INSERIMENTO"));
    EXPECT_EQ(pay->Code(), f.NewCode());
    EXPECT_TRUE(f.BtnConferma->isEnabled());
    EXPECT_FALSE(f.BtnEsci->isEnabled()) << "no way out while the method is typed";
    pay->SelectType(QStringLiteral("2"));
    pay->EdtCCPost->setText(QStringLiteral("12345678"));
    QTest::mouseClick(f.BtnConferma, Qt::LeftButton);
    EXPECT_TRUE(f.BtnEsci->isEnabled()) << "the way out is back after the save";
    // The method is written, the subject not a second time, and the insert is over.
    EXPECT_EQ(pay->Mode(), QStringLiteral("RICERCA")) << lastBox().toStdString();
    EXPECT_EQ(f.MainMode(), ModeRicercaReg);
    EXPECT_EQ(subjects(), before + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? AND CCPOST = '12345678'"),
                    {f.NewCode().toLongLong()}),
              1);

    // In "RICERCA" the register's Modifica changes the method shown, under the subject's lock.
    ASSERT_TRUE(f.BtnModifica->isEnabled());
    QTest::mouseClick(f.BtnModifica, Qt::LeftButton);
    EXPECT_EQ(pay->Mode(), QStringLiteral("MODIFICA")) << lastBox().toStdString();
    EXPECT_TRUE(pay->LockHeld());
    EXPECT_FALSE(f.PgcRecord->isTabEnabled(0));
    // the mode panel tells what is being done on the page in front
    EXPECT_EQ(f.StatusBar->Panel(2)->text(), QStringLiteral("MODIFICA"));
    EXPECT_FALSE(f.BtnEsci->isEnabled());
    QTest::mouseClick(f.BtnAbbandona, Qt::LeftButton);
    EXPECT_EQ(pay->Mode(), QStringLiteral("RICERCA"));
    EXPECT_FALSE(pay->LockHeld());
    EXPECT_TRUE(f.PgcRecord->isTabEnabled(0));
    EXPECT_EQ(f.StatusBar->Panel(2)->text(), QStringLiteral("RICERCA"));
    EXPECT_TRUE(f.BtnEsci->isEnabled());
}

TEST_F(RegisterPagesTest, AbandoningTheFirstMethodDeletesTheNewSubjectAndKeepsWhatWasTyped) {
    TFormDebCred& f = open();
    const int before = subjects();
    saveNewCreditor(f);
    ASSERT_EQ(subjects(), before + 1);
    QTest::mouseClick(f.BtnAbbandona, Qt::LeftButton);
    EXPECT_EQ(subjects(), before) << lastBox().toStdString();
    EXPECT_EQ(f.PgcRecord->currentIndex(), 0);
    EXPECT_EQ(f.MainMode(), ModeInserimentoReg);
    EXPECT_EQ(f.EdtCognome->GetText(), QStringLiteral("Verdi"));
}

TEST_F(RegisterPagesTest, HistoryPageFollowsTheSubjectShown) {
    // The year criteria start from the main window's working date, not from today.
    TDMMain main;
    DMMain = &main;
    main.WorkDate = QStringLiteral("15/03/2019");
    struct Restore {
        ~Restore() { DMMain = nullptr; }
    } restore;
    TFormDebCred& f = open();
    f.Visualizza();
    ASSERT_EQ(f.MainMode(), ModeRicercaReg);
    f.PgcRecord->setCurrentIndex(2);
    auto* hist = f.findChild<TFramStorico*>();
    ASSERT_NE(hist, nullptr);
    EXPECT_EQ(hist->Code(), f.CurrentCode());
    EXPECT_EQ(hist->EdtEserDa->text(), QStringLiteral("2019"));
    EXPECT_EQ(hist->EdtEserA->text(), QStringLiteral("2019"));
    EXPECT_TRUE(hist->DataSet(QStringLiteral("CFImpCred"))->active() || hist->DataSet(QStringLiteral("CFAccDeb"))->active());
    f.PgcRecord->setCurrentIndex(0);
    EXPECT_FALSE(hist->DataSet(QStringLiteral("CFImpCred"))->active());
}

} // namespace
