// The preparation of the harmonised final account on a small formed body: the three pages of the
// latest formed year, the type restriction of the fund, what the rights and each row's flag allow,
// the row lock taken, refused to another session and given back on every way out, a refused update
// that keeps what was typed, the fund set aside again by the server, a confirmed change that the
// statement's print then shows, the exports, and the grids' layouts kept for the next opening.

#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DataSetHelpers.h"
#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/FrmPredCons118.h"
#include "final_accounts/FrmStampaCons118.h"
#include "values/PrivateFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using namespace corvan;
using namespace corvan::final_accounts;

namespace {

// Works the form on a few rows written by SetUp and judges each action from three sides: the state
// of the form, the amounts in the tables, and whether a second session can lock the taxes row.
// Amounts are stored in cents and typed or shown with a decimal comma, so 1000 in a table is 10,00
// in an edit. Each test gets its form from open(), which replaces the previous form and data
// module; calling it again is how a test reopens the form.
QString L(const char* s) { return QString::fromUtf8(s); }

// Owns one data module and one form at a time, and offers helpers that read the fund or try its
// lock without going through the form.
class PredCons118FormTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    // The base suite is set up first, then the function sets of the four areas are registered on
    // top of it; the final account functions called by the form and by the lock helper are among
    // them.
    static void SetUpTestSuite()
    {
        BudgetPrintTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterFinalAccountsDatabase();
    }
    void SetUp() override
    {
        BudgetPrintTest::SetUp();
        // Emptied so that the exact row counts in the tests depend only on the rows inserted
        // below.
        for (const char* table : {"CFCONSS118", "CFCONS118FSC", "CFCONS118EQBIL", "CFCONS118RISAMM"})
            exec(L("DELETE FROM ") + L(table));
        // two formed years; the latest has two fund rows (one fixed), two balance lines and a result line
        for (int year : {2012, 2013})
            exec(L("INSERT INTO CFCONSS118 (ESER, UEB, UEB118, CAP, ART, IDCAPITOLO) VALUES (?, '1', '1', 1, 1, ?)"), {year, year});
        // The taxes row is consistent in itself: 30000 + 4000 = 34000 residues, and 1000 set aside
        // on 34000 is 2.94 per cent. Its description holds several languages split by ‡, of which
        // the form must show one. The second row carries 'N' in FLMODIFICAB and so may not be
        // changed, and the 2012 row is there for the change of year.
        exec(L("INSERT INTO CFCONS118FSC (ESER, UEB118, NUMRIGA, ID, DES, IMPRESCORR, IMPRESPREC, IMPTOTRES, IMPMINIMO, IMPFONDO, PERCACCANT, "
               "FLMODIFICAB, TMSLOCK) VALUES (2013, '10101', 1, 1, 'Imposte‡Steuern‡‡', 30000, 4000, 34000, 1000, 1000, 2.94, 'S', 'T1'), "
               "(2013, '30100', 1, 2, 'Vendita di beni', 5000, 2000, 7000, 0, 0, 0, 'N', 'T1'), "
               "(2012, '10101', 1, 1, 'Imposte', 100, 0, 100, 0, 0, 0, 'S', 'T1')"));
        // Two lines with opposite signs, both open to change; the second is the one the refused
        // update works on.
        exec(L("INSERT INTO CFCONS118EQBIL (ESER, NUMRIGA, ID, DES, SEGNO, IMPORTO, FLMODIFICAB, TMSLOCK) VALUES "
               "(2013, 1, 1, 'Entrate correnti', '+', 120000, 'S', 'T1'), (2013, 2, 2, 'Spese correnti', '-', 70000, 'S', 'T1')"));
        exec(L("INSERT INTO CFCONS118RISAMM (ESER, NUMRIGA, ID, DES, SEGNO, IMPCOMP, IMPRES, IMPTOT, FLMODIFICAB, TMSLOCK) VALUES "
               "(2013, 5, 5, 'Risultato di amministrazione', '=', 40000, 5000, 45000, 'S', 'T1')"));
    }
    // The form and its data module go before the base fixture takes down what they were opened on.
    void TearDown() override
    {
        close();
        BudgetPrintTest::TearDown();
    }
    // Builds a new data module and form with the given rights and shows it. The reference returned
    // is valid only until the next open() or close(), so a test that reopens must use the new one.
    TFormPredCons118& open(const char* rights = "11111")
    {
        close();
        dm = std::make_unique<TDMConsuntivo>();
        form = std::make_unique<TFormPredCons118>(dm.get());
        form->Setup(L("Predisposizione Consuntivo 118"), L("ADMIN"), L(rights));
        form->show();
        return *form;
    }
    // The form is destroyed first because it was built on the data module's pointer. Calling it
    // with nothing open does no harm, as open() does at the start of a test.
    void close()
    {
        form.reset();
        dm.reset();
    }
    // Another session's attempt at the fund row of taxes: empty when granted (and given back), else the refusal.
    QString otherSessionLock()
    {
        // Opened for the same user on another workstation, which shows that the lock belongs to
        // the session and not to the user.
        const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
        // Read afresh at each attempt, so that a refusal comes from the lock and not from an
        // outdated stamp.
        const QString stamp = value(L("SELECT TMSLOCK FROM CFCONS118FSC WHERE ESER = 2013 AND UEB118 = '10101'"));
        const QStringList keys{L("2013"), L("10101"), L("1")};
        const db::CallResult r = db::ExecuteCall(body->connection(), body->bodyUser(), L("pkStampeChiusura"), L("fnCFCons118FSCRLkDph"),
                                                 QStringList(keys) << other << stamp << L("?"));
        // A granted lock is released at once; otherwise the helper itself would block the form's
        // next attempt on the row.
        if (r.result >= 1)
            db::ExecuteCall(body->connection(), body->bodyUser(), L("pkStampeChiusura"), L("fnCFCons118FSCRls"), QStringList(keys) << other);
        return r.result >= 1 ? QString() : r.errDiag;
    }
    // Joins minimum, fund and percentage into one text, amounts in cents and the percentage in
    // hundredths: the row as inserted gives 1000/1000/294. Rounding before the cast keeps a value
    // such as 293.9999 from being cut to 293.
    QString fund(const char* type = "10101")
    {
        return value(L("SELECT IMPMINIMO || '/' || IMPFONDO || '/' || CAST(ROUND(PERCACCANT * 100) AS INTEGER) FROM CFCONS118FSC "
                       "WHERE ESER = 2013 AND UEB118 = ?"),
                     {L(type)});
    }
    // Gives -1 for a closed data set, so that one never opened is not mistaken for one that is
    // open with no rows.
    static int Rows(TDataSet* d) { return d->active() ? d->recordCount() : -1; }

    // Declared before the form, so that even without close() the form is destroyed first.
    std::unique_ptr<TDMConsuntivo> dm;
    std::unique_ptr<TFormPredCons118> form;
};

TEST_F(PredCons118FormTest, WithoutAFormedAccountItSaysSoAndNothingMayBeChanged)
{
    // Only the table of formed accounts is emptied; the fund rows of 2013 stay, so it is this
    // table that decides whether a year counts as formed.
    exec(L("DELETE FROM CFCONSS118"));
    TFormPredCons118& f = open();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(lastText(), L("Non è stato generato il Bilancio consuntivo DLgs 118/2011 per nessun Anno"));
    EXPECT_EQ(boxes.last().caption, L("Predisposizione Consuntivo 118"));
    EXPECT_EQ(boxes.last().icon, int(IconInfo));
    EXPECT_FALSE(f.ModificaAct->isEnabled());
    EXPECT_FALSE(f.BtRicalcolaFSC->isEnabled());
}

TEST_F(PredCons118FormTest, ThePagesShowTheChosenYearAndTheTypeRestrictsTheFund)
{
    TFormPredCons118& f = open();
    EXPECT_TRUE((boxes.count() == 0));
    EXPECT_EQ(f.EdtAnno->LookupValue(), L("2013"));
    EXPECT_EQ(f.StatusBar->Panel(1)->text(), L("UTENTE :  ADMIN"));
    EXPECT_EQ(f.StatusBar->Panel(2)->text(), L("RICERCA"));
    EXPECT_EQ(Rows(dm->VwPRNCFConsFSC118), 2);
    EXPECT_EQ(f.EdtImp1->GetAmount(), Amount::fromCents(1000));
    EXPECT_EQ(f.EdtImp3->GetText(), L("2,94"));
    const QAbstractItemModel* fundRows = f.DBGrid118FSC->model();
    // Row 1 is the type whose percentage is stored as a plain 0.
    EXPECT_EQ(fundRows->index(1, 7).data().toString().trimmed(), L("0,00")) << "every percentage with its decimals";
    EXPECT_EQ(fundRows->index(0, 1).data().toString(), L("Imposte")) << "the type's description in the user's language alone";
    // each page's editing area: which edits show, the third one's caption, and whether it is a percentage
    const struct {
        TFormPredCons118::Page page;
        int rows;
        bool firstTwo;
        const char* third;
        bool percentage;
    } pages[] = {{TFormPredCons118::PgEqBil, 2, false, "Accert./Impeg.", false},
                 {TFormPredCons118::PgRisAmm, 1, false, "Totale", false},
                 {TFormPredCons118::PgFSC, 2, true, "% di accantonamento", true}};
    // The fund page comes last on purpose: the third edit must turn back into a percentage, and
    // the steps after the loop work on that page.
    for (const auto& p : pages) {
        SCOPED_TRACE(p.third);
        f.PageControl->setCurrentIndex(p.page);
        EXPECT_EQ(f.ActiveGrid(), f.PageControl->widget(p.page)->findChild<controls::TCVwwDBGrid*>());
        EXPECT_EQ(Rows(f.PageQuery(p.page)), p.rows);
        EXPECT_EQ(f.EdtImp1->isVisibleTo(&f), p.firstTwo);
        EXPECT_EQ(f.EdtImp2->isVisibleTo(&f), p.firstTwo);
        EXPECT_EQ(f.LBImp3->text(), L(p.third));
        EXPECT_EQ(f.EdtImp3->Percentage(), p.percentage);
    }
    EXPECT_EQ(f.EdtImp3->GetText(), L("2,94"));

    // the type edit restricts the fund on the server: one type, none, then every type again
    for (const auto& [typed, rows] : {std::pair{"30100", 1}, std::pair{"NESSUNO", 0}, std::pair{"  ", 2}}) {
        // Blanks count as no type at all: the restriction is lifted and both rows of 2013 return.
        SCOPED_TRACE(typed);
        f.EdtUEB118FSC->SetText(L(typed));
        // Setting the text does not leave the edit, so the signal that applies the restriction is
        // emitted by hand.
        emit f.EdtUEB118FSC->OnExit();
        EXPECT_EQ(Rows(dm->VwPRNCFConsFSC118), rows);
    }
    // another year filters the three pages without reading them again
    const QString read = dm->VwPRNCFConsFSC118->sql();
    // Written behind the form's back after the balance page was read. A new read would show one
    // row for 2012, while filtering what is already in memory shows none.
    exec(L("INSERT INTO CFCONS118EQBIL (ESER, NUMRIGA, ID, DES, SEGNO, IMPORTO, FLMODIFICAB, TMSLOCK) VALUES (2012, 1, 1, 'Nuova', '+', 1, 'S', 'T1')"));
    f.EdtAnno->SetLookupValue(L("2012"));
    // Called directly in place of the user closing the year list, which is when the new year takes
    // effect.
    f.EdtAnnoCloseUp();
    EXPECT_EQ(f.ESER, L("2012"));
    EXPECT_EQ(Rows(dm->VwPRNCFConsFSC118), 1);
    EXPECT_EQ(Rows(dm->VwPRNCFConsEqBil118), 0) << "the rows read before are filtered, not read again";
    EXPECT_EQ(Rows(dm->VwPRNCFConsRisAmm118), 0);
    EXPECT_EQ(dm->VwPRNCFConsFSC118->sql(), read);
}

TEST_F(PredCons118FormTest, TheRightsAndTheRowsFlagDecideWhatMayBeDone)
{
    // Change needs both the third digit of the rights at 1 and the row's flag at 'S'. The second
    // case fails on the flag alone, the last two on the digit alone.
    const struct {
        const char* rights;
        const char* type; // the fund row shown
        bool modifica;
    } cases[] = {{"11111", "10101", true}, {"11111", "30100", false}, {"11011", "10101", false}, {"11010", "10101", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rights) + " " + c.type);
        TFormPredCons118& f = open(c.rights);
        ASSERT_TRUE(dm->VwPRNCFConsFSC118->locate(L("UEB118"), L(c.type)));
        // Refreshes the edits and actions for the row just located, whose flag may differ from
        // that of the first row.
        f.MostraRiga();
        EXPECT_EQ(f.ModificaAct->isEnabled(), c.modifica);
        const bool tools = QString::fromLatin1(c.rights).at(2) == QLatin1Char('1');
        for (QToolBar* bar : {f.TBNavigator, f.TBExport, f.TBLingua})
            EXPECT_EQ(bar->isEnabled(), tools);
        // The double click is a second way into the change mode and must obey the same conditions
        // as the action.
        f.DBGridDblClick();
        EXPECT_EQ(f.FormMode, c.modifica ? L("MODIFICA") : L("RICERCA"));
        // The helper asks for the taxes row in each case, so it is refused only where the double
        // click really began a change on that row.
        EXPECT_EQ(otherSessionLock().isEmpty(), !c.modifica) << "only a row that may change is locked";
        // Checked after the double click, so these stay disabled both while browsing and while
        // changing.
        for (QAction* a : {f.TrovaAct, f.InserimentoAct, f.InserisciAct, f.CancellaAct})
            EXPECT_FALSE(a->isEnabled());
        EXPECT_FALSE(f.btnStampa->isEnabled());
        // Gives back the lock taken in the first case; the next one would otherwise start with the
        // row still held.
        f.AbbandonaAct->trigger();
    }
}

TEST_F(PredCons118FormTest, AConfirmedFundRowIsWrittenUnderTheLockAndTheStatementPrintedAgainShowsIt)
{
    TFormPredCons118& f = open();
    f.ModificaAct->trigger();
    ASSERT_EQ(f.FormMode, L("MODIFICA"));
    EXPECT_EQ(f.StatusBar->Panel(2)->text(), L("MODIFICA"));
    // Pages, year and grid are shut during a change, since moving to another row would leave the
    // lock on one row and the edits on another.
    EXPECT_FALSE(f.PageControl->isEnabled());
    EXPECT_FALSE(f.PnlAnno->isEnabled());
    EXPECT_FALSE(f.DBGrid118FSC->isEnabled());
    // the other session is refused while the row is ours, with the holder named
    const QString refusal = otherSessionLock();
    EXPECT_TRUE(refusal.contains(L("ADMIN"))) << refusal.toStdString();
    f.EdtImp1->SetText(L("1200,50"));
    f.EdtImp2->SetText(L("1500,00"));
    f.EdtImp3->SetText(L("25,5"));
    f.ConfermaAct->trigger();
    EXPECT_TRUE((boxes.count() == 0)) << lastText().toStdString();
    EXPECT_EQ(f.FormMode, L("RICERCA"));
    // 1200,50 is stored as 120050 cents, 1500,00 as 150000, and 25,5 per cent reads as 2550 in
    // hundredths.
    EXPECT_EQ(fund(), L("120050/150000/2550"));
    EXPECT_TRUE(otherSessionLock().isEmpty()) << "the update gave the row back";
    // the grid stays on the row and shows what was stored
    EXPECT_EQ(table::Field(dm->VwPRNCFConsFSC118, "UEB118"), L("10101"));
    EXPECT_EQ(f.EdtImp2->GetAmount(), Amount::fromCents(150000));
    close();

    // the statement of the fund, printed again, shows the corrected row
    auto statementsDm = std::make_unique<TDMConsuntivo>();
    // Declared after its data module, so it is destroyed before it at the end of the test.
    TFormStampaCons118 print(statementsDm.get());
    print.Setup(L("Conto del Bilancio 118"), L("ADMIN"));
    print.show();
    // Selects the fund's statement, the one that prints the row just corrected.
    print.RGCons118->SetItemIndex(9);
    ASSERT_TRUE(print.Stampa());
    ASSERT_FALSE(jobs.isEmpty());
    // The newest job is the one just printed; earlier ones may still be in the list.
    const QString printed = text(int(jobs.size()) - 1);
    EXPECT_TRUE(printed.contains(L("1.200,50")) && printed.contains(L("1.500,00"))) << printed.toStdString();
}

TEST_F(PredCons118FormTest, ARefusedUpdateKeepsTheModeTheLockAndWhatWasTyped)
{
    TFormPredCons118& f = open();
    f.PageControl->setCurrentIndex(TFormPredCons118::PgEqBil);
    // The second line is chosen rather than the first, so that the check at the end can tell
    // staying on the row from falling back to the top.
    ASSERT_TRUE(dm->VwPRNCFConsEqBil118->locate(L("NUMRIGA"), 2));
    f.ModificaAct->trigger();
    ASSERT_EQ(f.FormMode, L("MODIFICA"));
    f.EdtImp3->SetText(L("-710,00"));
    {
        // The refusal holds only within this block; once it ends, the same confirmation reaches
        // the real function.
        corvan::budget::testing::RefusingFunction refusal("pkStampeChiusura", "fnCFCons118EqBilUpd", "Importo non ammesso");
        f.ConfermaAct->trigger();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(lastText().contains(L("Importo non ammesso")));
        // The user must be able to correct or retry, so neither the mode nor the typed amount may
        // be lost with the refusal.
        EXPECT_EQ(f.FormMode, L("MODIFICA"));
        EXPECT_EQ(f.EdtImp3->GetText(), L("-710,00"));
        EXPECT_TRUE(f.ConfermaAct->isEnabled());
    }
    // confirmed again, it is written, the lock given back by the update
    f.ConfermaAct->trigger();
    EXPECT_EQ(f.FormMode, L("RICERCA"));
    // -710,00 is stored as -71000 cents: the sign typed is kept and replaces the former 70000.
    EXPECT_EQ(value(L("SELECT IMPORTO FROM CFCONS118EQBIL WHERE ESER = 2013 AND NUMRIGA = 2")), L("-71000"));
    EXPECT_EQ(table::Field(dm->VwPRNCFConsEqBil118, "NUMRIGA"), L("2"));
}

TEST_F(PredCons118FormTest, TheLockGoesBackOnEveryWayOutOfModificaButAnnulla)
{
    // Three ways out give the row back; answering Annulla to the question means staying, with the
    // lock still held.
    const struct {
        const char* end;
        bool released;
    } cases[] = {{"Abbandona", true}, {"Esci, Ok", true}, {"close box, Ok", true}, {"Esci, Annulla", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        // The boxes of the previous case would otherwise upset the count of exactly one question.
        boxes.clear();
        TFormPredCons118& f = open();
        f.ModificaAct->trigger();
        ASSERT_EQ(f.FormMode, L("MODIFICA"));
        // Typed but never confirmed, so it must reach the table in none of the cases.
        f.EdtImp2->SetText(L("99,99"));
        const QString end = L(c.end);
        if (end == L("Abbandona")) {
            f.AbbandonaAct->trigger();
            EXPECT_EQ(f.EdtImp2->GetAmount(), Amount::fromCents(1000)) << "the stored amount is back";
        } else {
            // The answer is queued before the form is told to close, because the question is
            // raised within that call.
            boxes.push(end.endsWith(L("Ok")) ? ResultOk : ResultCancel);
            // The action and the window's own close box are separate paths, and both must ask
            // before giving up the change.
            if (end.startsWith(L("Esci")))
                f.EsciAct->trigger();
            else
                f.close();
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, L(" Annullare l'operazione in corso ?"));
            EXPECT_EQ(boxes.last().icon, int(IconWarning));
            // Only Ok closes the window; after Annulla it is still open with the change in
            // progress.
            EXPECT_EQ(f.isVisible(), !c.released);
        }
        EXPECT_EQ(otherSessionLock().isEmpty(), c.released);
        EXPECT_EQ(fund(), L("1000/1000/294")) << "nothing was written";
        if (!c.released) {
            EXPECT_EQ(f.FormMode, L("MODIFICA"));
            EXPECT_EQ(f.EdtImp2->GetText(), L("99,99"));
            // Ends the change that Annulla kept alive, so the lock is not left behind when the
            // test finishes.
            f.AbbandonaAct->trigger();
        }
    }
}

TEST_F(PredCons118FormTest, RicalcolaStampaSetsTheFundAsideAgainAndReadsThePageAgain)
{
    // half of the taxes' assessments of the year before were collected: half of the residues is set aside
    exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2) VALUES ('10101', 'E', 90001, 90002)"));
    // The rows hang together by the number 98001: a 2012 chapter of the taxes type, an assessment
    // of 10000 on it, and a receipt of 5000 against that assessment.
    exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, UEB118, STANZINI, TMSLOCK) VALUES (98001, 2012, 'E', 1, 1, "
           "'101', '10101', 0, 'T')"));
    exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IDCAPITOLO, IMPINI) VALUES (98001, 2012, 1, 98001, 10000)"));
    exec(L("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IMPINI) VALUES (98001, 1, 10000)"));
    exec(L("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, IDACC, IDCAPITOLO, IMPINI) VALUES (98001, 2012, 1, 98001, 98001, 5000)"));
    exec(L("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, IMPINI) VALUES (98001, 1, 98001, 1, 5000)"));
    TFormPredCons118& f = open();
    f.BtRicalcolaFSC->click();
    EXPECT_TRUE((boxes.count() == 0)) << lastText().toStdString();
    // 5000 of the 10000 assessed is still uncollected, which is 50 per cent; applied to the 34000
    // of residues it gives 17000 for both minimum and fund, and 5000 as the percentage in
    // hundredths.
    EXPECT_EQ(fund(), L("17000/17000/5000"));
    EXPECT_EQ(f.EdtImp1->GetAmount(), Amount::fromCents(17000)) << "the page is read again";
    EXPECT_EQ(f.EdtImp3->GetText(), L("50,00"));
}

TEST_F(PredCons118FormTest, AnEmptyPageIsNotExportedAndAFullOneIsInEachFormat)
{
    QStringList opened;
    // Takes the place of opening the exported document: the path is only noted, so the test can
    // check it and no viewer starts.
    table::SetDocumentOpener([&](const QString& path) { opened << path; });
    TFormPredCons118& f = open();
    // A type that matches no row empties the fund page without touching the table.
    f.EdtUEB118FSC->SetText(L("NESSUNO"));
    emit f.EdtUEB118FSC->OnExit();
    EXPECT_FALSE(f.ExportGrid(TFormPredCons118::ExportFormat::Html));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Predisposizione Consuntivo 118"));
    EXPECT_TRUE(opened.isEmpty());
    f.PageControl->setCurrentIndex(TFormPredCons118::PgRisAmm);
    for (const auto& [format, extension] : {std::pair{TFormPredCons118::ExportFormat::Html, ".html"},
                                            std::pair{TFormPredCons118::ExportFormat::Excel, ".slk"},
                                            std::pair{TFormPredCons118::ExportFormat::Text, ".txt"}}) {
        SCOPED_TRACE(extension);
        const QString file = QDir(corvan::SessionTempFolder()).filePath(L("DBGrid118RisAmmPres") + L(extension));
        // A file left by an earlier run must not pass for the one exported now.
        QFile::remove(file);
        ASSERT_TRUE(f.ExportGrid(format));
        ASSERT_EQ(opened.last(), file);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(written.readAll()).contains(L("Risultato di amministrazione")));
        // Closed before removal, since Windows does not delete a file that is still open.
        written.close();
        QFile::remove(file);
    }
    // The opener refers to a local list, so it has to be reset before the test returns.
    table::SetDocumentOpener({});
}

TEST_F(PredCons118FormTest, EachGridKeepsTheLayoutTheUserLeftItIn)
{
    TFormPredCons118& f = open();
    f.PageControl->setCurrentIndex(TFormPredCons118::PgEqBil);
    // An unusual width, so that finding it again cannot be mistaken for a default.
    f.DBGrid118EqBil->horizontalHeader()->resizeSection(0, 333);
    f.EsciAct->trigger();
    // Destroys the first form and builds another, so the width can only come from the stored
    // layout; the earlier reference is no longer valid from here on.
    TFormPredCons118& again = open();
    again.PageControl->setCurrentIndex(TFormPredCons118::PgEqBil);
    EXPECT_EQ(again.DBGrid118EqBil->horizontalHeader()->sectionSize(0), 333);
}

} // namespace
