// The two forms that record the summary tables' data, on the real server functions: each edits a
// formed year under its locks, keeps the mode and what was typed when the update is refused, and
// after a save holds no lock (another session may lock the year); the surplus form sends the
// sixteen amounts by the year's type and the budget variations still read their availability.

#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "database/engine/Call.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/FrmAvDisav.h"
#include "final_accounts/FrmDatiAggQDiff.h"
#include "final_accounts/tests/FinalAccountFixture.h"

#include "platform/report/Export.h"
#include "platform/report/ReportPreview.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace corvan;
using namespace corvan::final_accounts;
using corvan::budget::testing::CallSpy;
using corvan::budget::testing::RefusingFunction;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The preview closed at once, its first document's text kept.
class PreviewText : public report::PreviewPlugin {
public:
    // The PDF is written and read inside the folder's scope, because the folder goes with the
    // block; a failed export leaves `text` as it was. The zero timer has the preview as its
    // context, so the rejection runs once the event loop turns and is dropped if the preview has
    // gone by then.
    void beforePreview(report::ReportPreview& w) override
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("shown.pdf"));
        if (report::exportPdf(w.document(), pdf)) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            p.waitForFinished(30000);
            text = QString::fromUtf8(p.readAllStandardOutput());
        }
        QTimer::singleShot(0, &w, [&w] { w.reject(); });
    }
    // Empty until an export succeeds. The surplus test takes a non-empty text as proof that
    // something was shown.
    QString text;
};

class SummaryDataFormsTest : public corvan::final_accounts::testing::FinalAccountTest {
protected:
    // The closed year is set to the one before, and both forms are then expected to open on `year`
    // without the test choosing it. The single revenue row stands for the formed account; amounts
    // are in cents, so 100000 is 1.000,00.
    void SetUp() override
    {
        FinalAccountTest::SetUp();
        option("ESERCONSCHIUSO", QString::number(year - 1));
        // the year's account is formed
        exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CODTIT, CODCAT, CODRIS, CAP, ART, IMPCOMPACC, IMPTOTACC) VALUES (?, '1010', '1', '01', "
               "'1010', 9901, 1, 100000, 100000)"),
             {year});
    }
    // Whether a session other than the form's may lock the year through `fn`.
    bool otherMayLock(const char* fn, bool withStamp)
    {
        // A new session is opened at each call, so the lock is asked for under a key that differs
        // from the form's.
        const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
        QStringList args{QString::number(year), other};
        // The lock on the year's own data takes two more arguments, passed empty here; the other
        // one takes the year and the session alone.
        if (withStamp)
            args << QString() << QString();
        // A result of 1 means granted. The answer is kept before the release below, whose own
        // result is ignored.
        const bool granted = db::ExecuteCall(body->connection(), body->bodyUser(), L("pkCONTGEN"), L(fn), args).result == 1;
        // and gives it back, so that the form may lock again
        QString release = L(fn);
        // The release function's name is derived from the lock's: "fnCFDatiQuadriCicloRLkDph"
        // becomes "fnCFDatiQuadriCicloRLs". It takes year and session even where the lock took
        // four arguments.
        release.replace(L("RLkDph"), L("RLs"));
        db::ExecuteCall(body->connection(), body->bodyUser(), L("pkCONTGEN"), release, {QString::number(year), other});
        return granted;
    }
};

// Walks one form through refused, incomplete, recorded and real saves, then through a print and a
// close during an edit. The steps share the form and the rows, so each starts from the mode and
// amounts the one before left.
TEST_F(SummaryDataFormsTest, TheSurplusFormEditsSavesAndLeavesTheYearFree)
{
    // The year's rows are cleared first, so the kind 1 row inserted next is the one the form and
    // the queries below find.
    exec(L("DELETE FROM CFDATIQUADRI WHERE ESER = ?"), {year});
    exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 1, 30000, 5000)"), {year});
    TDMConsuntivo dm;
    TFormAvDisav form(&dm);
    form.Setup(L("Avanzo e Disavanzo"), L("ADMIN"), L("11111"));
    form.show();
    ASSERT_EQ(form.Year(), QString::number(year));
    EXPECT_EQ(form.Mode(), L("RICERCA"));
    EXPECT_EQ(form.kinds[1].prev->GetAmount().cents(), 30000);
    EXPECT_FALSE(form.kinds[1].gest->isEnabled());
    ASSERT_TRUE(form.BtnModificaClick()) << lastText().toStdString();
    ASSERT_TRUE(form.kinds[1].gest->isEnabled());
    form.kinds[1].gest->SetText(L("1.000,00"));
    // Setting the text from code does not make Qt emit this signal, which comes when the user
    // leaves the field or presses Return. It is sent by hand before the availability is read:
    // 1.000,00 less 300,00 less 50,00 gives 650,00.
    emit form.kinds[1].gest->editingFinished();
    // final account less forecast less applied
    EXPECT_EQ(form.kinds[1].disp->GetAmount().cents(), 100000 - 30000 - 5000);

    {
        // The refusal is confined to this block, so the later confirmations meet the real function
        // or the spy.
        RefusingFunction refused("pkCONTGEN", "fnCFDatiQuadriAvanziUpd", "Aggiornamento non riuscito");
        EXPECT_FALSE(form.BtnConfermaClick());
        EXPECT_EQ(form.Mode(), L("MODIFICA"));
        EXPECT_EQ(form.kinds[1].gest->GetAmount().cents(), 100000) << "what was typed stays";
    }
    const int before = boxes.count();
    // Index -1 leaves neither type chosen. One more box than before shows that the check stops at
    // this message.
    form.RGAvDisav->SetItemIndex(-1);
    EXPECT_FALSE(form.BtnConfermaClick());
    EXPECT_EQ(lastText(), L("Specificare la tipologia."));
    EXPECT_EQ(boxes.count(), before + 1);
    form.RGAvDisav->SetValue(L("A"));
    form.kinds[1].gest->SetText(L("1.000,00"));
    form.kinds[1].prev->SetText(L("300,00"));
    {
        // The spy records the sixteen arguments: the year, seven final amounts, seven forecasts
        // and the session. Kind 1 fills the first place of both groups, 100000 and 30000 cents.
        CallSpy spy({{"pkCONTGEN", "fnCFDatiQuadriAvanziUpd"}});
        form.BtnConfermaClick();
        ASSERT_EQ(spy.calls.size(), 1);
        EXPECT_EQ(spy.calls.at(0), L("fnCFDatiQuadriAvanziUpd: %1;100000;0;0;0;0;0;0;30000;0;0;0;0;0;0;%2").arg(year).arg(body->sessionText()));
    }
    // a deficit year sends kind 5 alone
    ASSERT_EQ(form.Mode(), L("RICERCA"));
    ASSERT_TRUE(form.BtnModificaClick()) << lastText().toStdString();
    form.RGAvDisav->SetValue(L("D"));
    form.kinds[5].gest->SetText(L("70,00"));
    form.kinds[5].prev->SetText(L("20,00"));
    // The arguments are read without confirming, so nothing is stored. They are still text with
    // the decimal comma here, and kind 5 takes the fifth place of each group of seven while kind 1
    // goes as zero.
    const QStringList deficit = form.SaveArguments();
    EXPECT_EQ(deficit.mid(1, 14), (QStringList{L("0"), L("0"), L("0"), L("0"), L("70,00"), L("0"), L("0"), L("0"), L("0"), L("0"), L("0"),
                                               L("20,00"), L("0"), L("0")}));
    // Back to a surplus for the save that reaches the real function; the rows and locks checked
    // next depend on it.
    form.RGAvDisav->SetValue(L("A"));
    form.kinds[1].gest->SetText(L("1.000,00"));
    form.kinds[1].prev->SetText(L("300,00"));
    ASSERT_TRUE(form.BtnConfermaClick()) << lastText().toStdString();
    EXPECT_EQ(form.Mode(), L("RICERCA"));
    EXPECT_EQ(value(L("SELECT IMPGEST FROM CFDATIQUADRI WHERE ESER = ? AND CODTIPOAVDISAV = 1"), {year}), L("100000"));
    EXPECT_TRUE(otherMayLock("fnCFDatiQuadriCicloRLkDph", false)) << "the save released the lock";
    // a budget variation still sees its surplus: forecast less applied
    EXPECT_EQ(value(L("SELECT DISP FROM VWFRMCFDATIQUADRI WHERE ESER = ? AND CODTIPOAVDISAV = 1"), {year}), L("25000"));
    // Two availabilities exist side by side: the view gives 300,00 less 50,00, that is 250,00,
    // while the form starts from the final account and shows 650,00.
    EXPECT_EQ(form.kinds[1].disp->GetAmount().cents(), 100000 - 30000 - 5000) << "the form's availability from the reloaded rows";
    EXPECT_EQ(form.EdtTotAvGest->GetAmount().cents(), 100000);

    // a print during an edit asks first, and prints what the server holds
    auto preview = std::make_shared<PreviewText>();
    // The registration outlives this form, so it is undone with a null plugin after the print. The
    // test keeps its own pointer and can still read the text then.
    report::registerPreviewPlugin(preview);
    ASSERT_TRUE(form.BtnModificaClick()) << lastText().toStdString();
    form.kinds[1].gest->SetText(L("9.999,00"));
    // Answers are queued before the call that asks for them. No refuses the print and leaves mode
    // and amount untouched.
    boxes.push(ResultNo);
    EXPECT_FALSE(form.btnStampaClick());
    EXPECT_EQ(form.Mode(), L("MODIFICA"));
    EXPECT_EQ(form.kinds[1].gest->GetAmount().cents(), 999900) << "declined: the typed amount stays";
    boxes.push(ResultYes);
    // The plugin rejects the preview it is given, so a captured text counts as a print too,
    // whatever the click returns.
    EXPECT_TRUE(form.btnStampaClick() || !preview->text.isEmpty()) << lastText().toStdString();
    report::registerPreviewPlugin(nullptr);
    EXPECT_EQ(form.Mode(), L("RICERCA"));
    EXPECT_TRUE(preview->text.contains(L("Avanzo/Disavanzo riferito all'esercizio - %1").arg(year))) << preview->text.toStdString();
    EXPECT_TRUE(preview->text.contains(L("1.000,00"))) << preview->text.toStdString();
    // The typed 9.999,00 was not saved, so the print must show the stored 1.000,00 instead.
    EXPECT_FALSE(preview->text.contains(L("9.999,00")));
    EXPECT_TRUE(otherMayLock("fnCFDatiQuadriCicloRLkDph", false)) << "the abandoned edit's lock went";

    // closing during an edit asks: "Annulla" keeps the edit and its lock, "Ok" gives them up
    ASSERT_TRUE(form.BtnModificaClick()) << lastText().toStdString();
    form.kinds[1].gest->SetText(L("7,00"));
    // With Cancel queued, the rejection is turned down: the form stays visible, in edit, with 7,00
    // still typed.
    boxes.push(ResultCancel);
    form.reject();
    EXPECT_EQ(boxes.last().text, L(" Annullare l'operazione in corso ?"));
    EXPECT_EQ(boxes.last().buttons, int(corvan::BtnAnnulla | corvan::BtnOk));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Mode(), L("MODIFICA"));
    EXPECT_EQ(form.kinds[1].gest->GetAmount().cents(), 700);
    EXPECT_FALSE(otherMayLock("fnCFDatiQuadriCicloRLkDph", false)) << "the edit keeps its lock";
    boxes.push(ResultOk);
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(otherMayLock("fnCFDatiQuadriCicloRLkDph", false)) << "the closed edit's lock went";
}

// This form saves through two server functions, one for the fund split and one for the year's own
// amounts, and holds a lock for each. The test refuses the second one to see what remains after
// half a save.
TEST_F(SummaryDataFormsTest, TheAdditionalDataFormEditsSavesDeletesAndLeavesTheYearFree)
{
    TDMConsuntivo dm;
    TFormDatiAggQDiff form(&dm);
    form.Setup(L("Dati Aggiuntivi Quadri"), L("ADMIN"), L("11111"));
    form.show();
    ASSERT_EQ(form.Year(), QString::number(year));
    EXPECT_FALSE(form.GBGestione->isEnabled());
    ASSERT_TRUE(form.BtnModificaClick()) << lastText().toStdString();
    EXPECT_TRUE(form.GBGestione->isEnabled());
    EXPECT_TRUE(form.BtnCancella->isEnabled());
    form.comp[0]->SetText(L("12,00"));
    form.fin[3]->SetText(L("34,00"));
    form.special.at(0)->SetText(L("5,00"));
    {
        RefusingFunction refused("pkCONTGEN", "fnCFDatiQuadriEserUpd", "Aggiornamento non riuscito");
        EXPECT_FALSE(form.BtnConfermaClick());
        EXPECT_EQ(form.Mode(), L("MODIFICA"));
        EXPECT_EQ(form.special.at(0)->GetAmount().cents(), 500);
    }
    // the fund split went through the first time; its lock with it, so the form asks again
    form.BtnAnnullaClick();
    ASSERT_TRUE(form.BtnModificaClick()) << lastText().toStdString();
    form.comp[0]->SetText(L("12,00"));
    form.fin[3]->SetText(L("34,00"));
    form.special.at(0)->SetText(L("5,00"));
    ASSERT_TRUE(form.BtnConfermaClick()) << lastText().toStdString();
    EXPECT_EQ(form.Mode(), L("RICERCA"));
    // The first competence field, index 0, belongs to kind 1: 12,00 is stored as 1200 cents. The
    // special amount lands in the other table.
    EXPECT_EQ(value(L("SELECT IMPCONSCOMP FROM CFDATIQUADRI WHERE ESER = ? AND CODTIPOAVDISAV = 1"), {year}), L("1200"));
    EXPECT_EQ(value(L("SELECT IMPONERIURBINI FROM CFDATIQUADRIESER WHERE ESER = ?"), {year}), L("500"));
    EXPECT_EQ(form.fin[3]->GetAmount().cents(), 3400) << "reloaded";
    EXPECT_TRUE(otherMayLock("fnCFDatiQuadriEserRLkDph", true));
    EXPECT_TRUE(otherMayLock("fnCFDatiQuadriCicloRLkDph", false));

    // a lock held elsewhere keeps the form browsing, and the form holds none of its own after
    const QString other = QString::number(body->openSession(L("ADMIN"), L("PC03")));
    // Unlike `otherMayLock`, this takes the lock and keeps it, so the form's next attempt must
    // fail.
    ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), L("pkCONTGEN"), L("fnCFDatiQuadriEserRLkDph"),
                              {QString::number(year), other, QString(), QString()})
                  .result,
              1);
    EXPECT_FALSE(form.BtnModificaClick());
    EXPECT_TRUE(otherMayLock("fnCFDatiQuadriCicloRLkDph", false)) << "the lock granted before the refused one was given back";
    EXPECT_EQ(form.Mode(), L("RICERCA"));
}

// The rights string is read by position: with "10100" the edit can be entered but not used to
// delete, with "10010" the reverse. Blocks keep the forms apart, so one set of rights is in play
// at a time.
TEST_F(SummaryDataFormsTest, ADeleteWritesZerosAndRightsGateTheButtons)
{
    exec(L("INSERT INTO CFDATIQUADRIESER (ESER, IMPONERIURBINI) VALUES (?, 900)"), {year});
    TDMConsuntivo dm;
    {
        TFormDatiAggQDiff form(&dm);
        form.Setup(L("Dati"), L("ADMIN"), L("10100"));
        form.show();
        ASSERT_TRUE(form.BtnModificaClick());
        EXPECT_FALSE(form.BtnCancella->isEnabled()) << "no delete right";
        EXPECT_FALSE(form.BtnMutuiDeb->isEnabled());
        form.BtnAnnullaClick();
    }
    {
        // the delete right alone enters the edit to delete, and cannot save amounts
        TFormDatiAggQDiff form(&dm);
        form.Setup(L("Dati"), L("ADMIN"), L("10010"));
        form.show();
        EXPECT_FALSE(form.BtnModifica->isEnabled());
        // The handler is called directly although its button is disabled: the delete right is
        // enough to enter the edit, and the refusal comes later, at the confirmation.
        ASSERT_TRUE(form.BtnModificaClick());
        EXPECT_TRUE(form.BtnCancella->isEnabled());
        form.special.at(0)->SetText(L("1,00"));
        EXPECT_FALSE(form.BtnConfermaClick());
        EXPECT_EQ(lastText(), L("Non si dispone dell'autorizzazione alla modifica."));
        EXPECT_EQ(value(L("SELECT IMPONERIURBINI FROM CFDATIQUADRIESER WHERE ESER = ?"), {year}), L("900"));
        form.BtnAnnullaClick();
    }
    {
        TFormDatiAggQDiff form(&dm);
        form.Setup(L("Dati"), L("ADMIN"), L("00000"));
        form.show();
        EXPECT_FALSE(form.EdtEsercizio->isEnabled());
        EXPECT_FALSE(form.BtnModificaClick());
    }
    TFormDatiAggQDiff form(&dm);
    form.Setup(L("Dati"), L("ADMIN"), L("11111"));
    form.show();
    EXPECT_EQ(form.special.at(0)->GetAmount().cents(), 900);
    ASSERT_TRUE(form.BtnModificaClick());
    // The delete puts zeros in the fields and stays in the edit; the table changes at the
    // confirmation, after its question.
    ASSERT_TRUE(form.BtnCancellaClick());
    EXPECT_EQ(form.special.at(0)->GetAmount().cents(), 0) << "what the delete will write";
    boxes.push(ResultYes);
    ASSERT_TRUE(form.BtnConfermaClick()) << lastText().toStdString();
    EXPECT_EQ(lastText(), L("Confermi la cancellazione ?"));
    // The row is still there with 0 in it: a delete here empties the amounts and does not remove
    // the year.
    EXPECT_EQ(value(L("SELECT IMPONERIURBINI FROM CFDATIQUADRIESER WHERE ESER = ?"), {year}), L("0"));
}

} // namespace
