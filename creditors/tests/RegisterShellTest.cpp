// The register's shell around its pages: the language frame, the look-up of "Cred./Deb." and the check
// of the code, the wait frame of the list print, the payees read again, the mandatory marks of a
// payment method typed on the payments page.
#include "RegisterBodyFixture.h"

#include "core/controls/CVColors.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramPagamenti.h"
#include "creditors/FrmDebCred.h"
#include "creditors/FrmStampaCredDeb.h"
#include "database/creditors/tests/PaymentTypes.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace corvan;
using namespace corvan::creditors;

namespace {

class RegisterShell : public creditors::testing::RegisterBodyTest {
protected:
    void SetUp() override
    {
        RegisterBodyTest::SetUp();
        session.setMultiLangOrd(QStringLiteral("0S1-----0"));
        forms::BindLanguageSession(&session);
    }
    void TearDown() override
    {
        table::SetLookUpDriver({});
        forms::HideWaitFrame();
        forms::SetLanguageContext({});
        RegisterBodyTest::TearDown();
    }
    std::unique_ptr<TFormDebCred> open()
    {
        auto f = std::make_unique<TFormDebCred>(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("111111"));
        f->resize(1200, 800);
        f->show();
        return f;
    }
    // Subject 2 gets a method paid to a payee (number 2), with one payee.
    void addPayeeMethod()
    {
        run(QStringLiteral("INSERT INTO CFANAGRCREDTIPIPAG (IDCREDDEB, NUMPAG, FLDEFAULT, IDTIPOPAG, DESPAGAMENTO) "
                           "VALUES (2, 2, 'N', 3, 'QUIETANZA')"));
        addPayee(1, QStringLiteral("VERDI"));
    }
    void addPayee(int id, const QString& surname)
    {
        run(QStringLiteral("INSERT INTO CFQUIETANZANTI (IDCREDDEB, NUMPAG, IDQUIET, COGNOME, NOME, CODFISC) VALUES (2, 2, ?, ?, 'LUCA', ?)"),
            {id, surname, QStringLiteral("CODICE%1").arg(id)});
    }
};

TEST_F(RegisterShell, TheLanguageFrameSitsInTheToolBarAndSwitchesTheValues)
{
    run(QStringLiteral("UPDATE CFANAGRCREDDEB SET NOTE = 'Nota', NOTE__1 = 'Notiz' WHERE IDCREDDEB = 1"));
    auto f = open();
    ASSERT_TRUE(f->FrameLang);
    EXPECT_TRUE(f->FrameLang->isVisible());
    // beside the buttons of the tool bar, above the pages
    EXPECT_EQ(f->FrameLang->parentWidget(), f.get());
    EXPECT_LT(f->FrameLang->geometry().bottom(), f->PgcMain->geometry().top());
    const auto* bar = f->findChild<QToolBar*>(QStringLiteral("BarComandi"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(f->BtnEsci->parentWidget(), bar);
    EXPECT_EQ(f->FrameLang->y() / 10, bar->y() / 10);
    ASSERT_TRUE(f->DM()->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), 1));
    f->Visualizza();
    EXPECT_EQ(f->EdtNote->text(), QStringLiteral("Nota"));
    f->FrameLang->TedescoClick();
    EXPECT_EQ(session.multiLangOrd(), QStringLiteral("0S1-----1"));
    EXPECT_EQ(f->EdtNote->text(), QStringLiteral("Notiz"));
}

// A click on "Cred./Deb." looks the subjects up and puts the chosen code into the search; the code of a
// search is then checked against the list: one that is not there is marked.
TEST_F(RegisterShell, CredDebLooksUpTheCodeAndTheSearchChecksIt)
{
    auto f = open();
    int shown = 0;
    table::SetLookUpDriver([&](table::TFrmLookUp&) {
        ++shown;
        f->DM()->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), 4);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(f->LblCredDeb, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f->EdtCodiceRic->GetText(), QStringLiteral("4"));
    EXPECT_EQ(f->EdtDenominazioneRic->GetText(), QStringLiteral("COOPERATIVA SOCIALE IL PONTE"));
    EXPECT_EQ(f->DM()->CFDesAnCredDeb->recordCount(), 1);
    EXPECT_TRUE(f->EdtCodiceRic->Valid);
    EXPECT_NE(controls::ControlColor(f->EdtCodiceRic), controls::ColorNotFound);

    // cancelled: nothing changes
    table::SetLookUpDriver([&](table::TFrmLookUp&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(f->LblCredDebClick());
    EXPECT_EQ(f->EdtCodiceRic->GetText(), QStringLiteral("4"));

    // a code that the list does not hold
    f->ResetSearch();
    f->EdtCodiceRic->SetText(QStringLiteral("999"));
    f->CodeSearchExit();
    EXPECT_EQ(f->DM()->CFDesAnCredDeb->recordCount(), 0);
    EXPECT_FALSE(f->EdtCodiceRic->Valid);
    EXPECT_EQ(controls::ControlColor(f->EdtCodiceRic), controls::ColorNotFound);
}

// "Stampa" shows "STAMPA IN CORSO" while the print window reads its data; the window takes it away
// when it shows, and the register's status bar has its panels back, the mode among them.
TEST_F(RegisterShell, StampaShowsTheWaitFrameWhileThePrintIsPrepared)
{
    auto f = open();
    const int panels = f->StatusBar->PanelCount();
    bool waitWhilePreparing = false;
    QString waitText;
    bool waitWhenShown = true;
    bool printShown = false;
    QMetaObject::Connection watch = QObject::connect(f->DM()->CFDesAnCredDeb, &TDataSet::afterOpen, f.get(), [&] {
        if (!waitWhilePreparing && forms::CurrentWaitFrame()) {
            waitWhilePreparing = true;
            waitText = f->StatusBar->Panel(f->StatusBar->PanelCount() - 2)->text();
        }
    });
    std::function<void(int)> closePrint = [&](int tries) {
        QTimer::singleShot(5, [&, tries] {
            if (auto* print = qobject_cast<TFormStampaCredDeb*>(QApplication::activeModalWidget())) {
                printShown = true;
                waitWhenShown = forms::CurrentWaitFrame() != nullptr;
                print->reject();
            } else if (tries > 0) {
                closePrint(tries - 1);
            }
        });
    };
    closePrint(200);
    f->Stampa();
    QObject::disconnect(watch);
    EXPECT_TRUE(printShown);
    EXPECT_TRUE(waitWhilePreparing);
    EXPECT_EQ(waitText, QStringLiteral("STAMPA IN CORSO"));
    EXPECT_FALSE(waitWhenShown);
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_EQ(f->StatusBar->PanelCount(), panels);
    EXPECT_EQ(f->StatusBar->Panel(2)->text(), ModeViste);
    EXPECT_EQ(boxes.count(), 0);
}

// What another user changes of a subject's payees shows after "Aggiorna" and once "MODIFICA" ends.
TEST_F(RegisterShell, AggiornaAndTheEndOfModificaReadThePayeesAgain)
{
    addPayeeMethod();
    auto f = open();
    ASSERT_TRUE(f->DM()->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), 2));
    f->Visualizza();
    auto* payments = f->PaymentsSlot()->findChild<TFramPagamenti*>();
    ASSERT_TRUE(payments);
    f->PgcRecord->setCurrentIndex(1);
    ASSERT_TRUE(payments->Methods()->locate(QStringLiteral("NUMPAG"), 2));
    QApplication::processEvents();
    ASSERT_EQ(payments->NumPag(), QStringLiteral("2"));
    EXPECT_EQ(payments->Payees()->recordCount(), 1);

    addPayee(2, QStringLiteral("BRUNI"));
    f->Aggiorna();
    EXPECT_EQ(payments->Payees()->recordCount(), 2);

    f->PgcRecord->setCurrentIndex(0);
    ASSERT_TRUE(f->SetMainMode(ModeModificaReg));
    addPayee(3, QStringLiteral("NERI"));
    EXPECT_EQ(payments->Payees()->recordCount(), 2);
    boxes.push(ResultYes);
    f->Abbandona();
    ASSERT_EQ(f->MainMode(), ModeRicercaReg);
    EXPECT_EQ(payments->Payees()->recordCount(), 3);
}

// On the payments page the fields a method of the chosen kind needs are marked while it is typed:
// the type, the branch of a bank, the account of a domestic one, the postal account; none otherwise.
TEST_F(RegisterShell, ThePaymentsPageMarksTheFieldsTheKindNeeds)
{
    auto f = open();
    ASSERT_TRUE(f->DM()->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), 2));
    f->Visualizza();
    f->PgcRecord->setCurrentIndex(1);
    auto* p = f->PaymentsSlot()->findChild<TFramPagamenti*>();
    ASSERT_TRUE(p);
    auto marked = [](QWidget* w) { return controls::ControlColor(w) == controls::ColorMandatory; };
    EXPECT_FALSE(marked(p->CmbTipoPag));
    // the register's buttons act on the payments page while it is in front
    QTest::mouseClick(f->BtnInserimento, Qt::LeftButton);
    ASSERT_EQ(p->Mode(), QStringLiteral("INSERIMENTO"));
    EXPECT_TRUE(marked(p->CmbTipoPag));
    p->SelectType(db::creditors::testing::kPostal);
    EXPECT_TRUE(marked(p->EdtCCPost));
    EXPECT_FALSE(marked(p->EdtCAB));
    p->SelectType(db::creditors::testing::kBank);
    EXPECT_TRUE(marked(p->EdtCAB));
    EXPECT_FALSE(marked(p->EdtCCPost));
    p->EdtABI->setText(QStringLiteral("03069"));
    p->AbiExit();
    EXPECT_TRUE(marked(p->EdtConto)) << "an Italian bank asks for the account";
    QTest::mouseClick(f->BtnAbbandona, Qt::LeftButton);
    ASSERT_EQ(p->Mode(), QStringLiteral("RICERCA"));
    for (QWidget* w : std::initializer_list<QWidget*> { p->CmbTipoPag, p->EdtCAB, p->EdtConto, p->EdtCCPost })
        EXPECT_FALSE(marked(w)) << w->objectName().toStdString();
}

} // namespace
