// The forecast preparation form walked as a clerk does: the years kept, the pages of each
// legislation, the searches and their companion controls, the locked correction of one row (which
// rows and amounts may change, whose lock wins, when it is given back, a refused update), the
// services with stand-ins that record what the form sends, the export and the print.

#include "budget/preparation/FrmPredBilPrev.h"
#include "budget/preparation/FrmDlgPredBilPrev.h"
#include "budget/structure/DMPEG.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/Permissions.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Function.h"
#include "testing/StandInFunction.h"
#include "values/PrivateFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QSqlError>
#include <QTabWidget>
#include <QToolBar>

using namespace corvan;
using namespace corvan::budget;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// What the services' stand-ins received, in order: "function: slot|slot|...".
QStringList g_calls;
QString g_insOutput; // what fnCFBilPrevIns puts in its output slot

// One service to replace. The inputs come first in the parameter list and the output, if there is
// one, follows them, so its slot index equals the number of inputs: for fnCFBilPrevIns the inputs
// are slots 0 and 1 and the output is slot 2.
struct StandIn {
    const char* package;
    const char* name;
    int inputs;
    bool output;
};
const StandIn kServices[] = {
    {"pkContPeg", "fnCFBilPrevIns", 2, true},      {"pkContPeg", "fnPrnBilancioPrev", 3, false},
    {"pkContPeg", "fnPrnBilPrevDelReg", 3, false}, {"pkContPeg", "fnRibaltaImpSer", 2, false},
    {"pkContPeg", "fnGenerazBil118FSC", 2, false}, {"pkContPeg", "fnCFPEGPerProgrPred", 1, false},
};

class FrmPredBilPrevTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    static void SetUpTestSuite()
    {
        BudgetBodyTest::SetUpTestSuite();
        db::RegisterBudgetPreparationDatabase();
    }
    void SetUp() override
    {
        BudgetBodyTest::SetUp();
        // the real services, when there are any, come back after the test
        for (const StandIn& s : kServices) {
            if (const db::StoredFunction* real = db::FindFunction(L(s.package), L(s.name)))
                saved.push_back(*real);
            std::vector<db::Param> params;
            for (int i = 0; i < s.inputs; ++i)
                params.push_back(db::In(QStringLiteral("P%1").arg(i)));
            if (s.output)
                params.push_back(db::Out(L("ESITO")));
            const QString name = L(s.name);
            // The closure runs long after this loop has ended, so it holds its own copies of the
            // name and of the entry. A call is noted as one line, for example "fnPrnBilancioPrev:
            // 2025|S|..." with the inputs joined in slot order, which lets a test compare both the
            // arguments and the sequence of calls.
            corvan::testing::StandInFunction(L(s.package), name, params, [name, s](db::CallContext& c) {
                QStringList sent;
                for (int i = 0; i < s.inputs; ++i)
                    sent << c.value(i).toString();
                g_calls << name + L(": ") + sent.join(L("|"));
                if (s.output)
                    c.setOutput(s.inputs, g_insOutput);
                // The result is 1 whatever the output slot holds, so a test that wants the form to
                // see a difference has to make it through g_insOutput.
                return 1;
            });
        }
        g_calls.clear();
        g_insOutput.clear();
        // The form opens on the year after the approved one, so year - 1 here makes it open on
        // year, where rows() puts its data: with 2024 as the option the form works on 2025. Both
        // options have to be in place before open(), since the form is built from them.
        option("ANNOAPPBIL", QString::number(year - 1));
        option("INDSTATSPECIALE", L("0"));
        rows();
    }
    void TearDown() override
    {
        // The form goes first because it was built on raw pointers to the other two. The tab base
        // is released only when this test still holds it: the tests that reopen the form in a loop
        // release it themselves and set the pointer to null.
        form.reset();
        peg.reset();
        if (tabBase)
            TDMTabBase::Release();
        tabBase = nullptr;
        // The real services return before the base class tears down, so the next test finds them
        // registered and can save them again.
        for (const db::StoredFunction& f : saved)
            db::ReplaceFunction(f.package, f.name, f.params, f.impl);
        BudgetBodyTest::TearDown();
    }
    void option(const char* name, const QString& value)
    {
        // Deleting first leaves at most one row for the option. A null value stops there, which is
        // how a test gets an installation without the option at all, as distinct from one where it
        // is "0".
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {L(name)});
        if (!value.isNull())
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), value});
    }
    // A small forecast of the year: two units, a service and two programmes (one with a quote in its
    // name) with their total rows, the harmonised rows 1 to 3 of a revenue unit and row 1 of an
    // expenditure one, the tied fund of the year and of the year after, and one line of each statement.
    void rows()
    {
        const QVariant y = year;
        // Amounts are stored as whole cents, so ESERCHIUSO 100000 is what the panel shows as
        // 1000,00. The stamp T1 is the value a lock request has to quote for a row that has not
        // been changed since.
        exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, RILIVA, ANNOCHIUSO, ESERCHIUSO, ANNOCORSO, ESERCORSO, PREV1, PREV2, PREV3, "
               "PREV4, PREV5, TMSLOCK) VALUES (?, 'E', '1010010', 'S', ?, 100000, ?, 200000, 1, 2, 3, 4, 5, 'T1')"),
             {y, year - 2, year - 1});
        exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, RILIVA, ESERCHIUSO, ESERCORSO, TMSLOCK) VALUES (?, 'S', '1010203', 'N', 5, 6, 'T1')"),
             {y});
        // This gives three rows for the service and three for each of the two programme names. The
        // search tests count on these numbers: 3 for the service, 6 for the programmes without a
        // filter and 3 once one name is chosen. PRG 3 has the kind T, the total row that may not
        // be corrected.
        for (int prg : {1, 2, 3}) {
            const QString kind = prg == 1 ? L("CO") : prg == 2 ? L("SV") : L("T");
            exec(L("INSERT INTO CFSTAMPABILRIEPPERSER (ESER, CODSER, CODFNZ, CODTIT, CODINT, PRG, TIPO, IMPCHIUSO, IMPCORSO, TMSLOCK) "
                   "VALUES (?, '01', '01', '1', '03', ?, ?, 700, 800, 'T1')"),
                 {y, prg, kind});
            for (const char* name : {"Programma dell'ente", "Altro programma"})
                exec(L("INSERT INTO CFSTAMPABILSPESEPERPRG (ESER, NOMPGMITA, CODTIT, CODINT, PRG, NUMPGM, NOMPGM, TIPO, IMPCHIUSO, TMSLOCK) "
                       "VALUES (?, ?, '1', '03', ?, 1, ?, ?, 900, 'T1')"),
                     {y, L(name), prg, L(name), kind});
        }
        // Three lines are needed because the correction rules differ by line number: 1 opens both
        // amounts, 2 opens neither and 3 opens just the second.
        for (int line : {1, 2, 3})
            exec(L("INSERT INTO CFBILPRE118 (ESER, APP, UEB118, NUMRIGA, DESNUMRIGA, RESPRESUNTI, ASSESTATO, TMSLOCK) VALUES (?, 'E', 'E1', ?, ?, 10, 20, 'T1')"),
                 {y, line, QStringLiteral("Riga %1").arg(line)});
        exec(L("INSERT INTO CFBILPRE118 (ESER, APP, UEB118, NUMRIGA, RESPRESUNTI, ASSESTATO, TMSLOCK) VALUES (?, 'S', 'S1', 1, 30, 40, 'T1')"), {y});
        // The column D holds 100 for the year itself and 101 for the year after, so the amount on
        // the panel tells which of the two rows was read or written.
        for (int offset : {0, 1})
            exec(L("INSERT INTO CFBILPRE118FPV (ESER, NUMESERPLUR, CODMIS, CODPROGR, A, D, E, F, TMSLOCK) VALUES (?, ?, 1, 1, 1, ?, 0, 0, 'T1')"),
                 {y, offset, 100 + offset});
        exec(L("INSERT INTO CFBILPRE118FDEL (ESER, UEB118, NUMRIGA, RESPRESUNTI, ASSESTATO, TMSLOCK) VALUES (?, 'S1', 1, 1, 2, 'T1')"), {y});
        exec(L("INSERT INTO CFBILPREV118FONDIUE (ESER, UEB118, NUMRIGA, RESPRESUNTI, ASSESTATO, TMSLOCK) VALUES (?, 'S1', 1, 1, 2, 'T1')"), {y});
        exec(L("INSERT INTO CFBILPRE118FSC (ESER, NUMESERPLUR, UEB118, NUMRIGA, DENOMINAZIONE, STANZINI, PERCACCANT, FLMODIFICAB, TMSLOCK) "
               "VALUES (?, 0, 'E1', 1, 'Tributi', 1000, 5000, 'S', 'T1')"),
             {y});
        exec(L("INSERT INTO CFBILPRE118EQBIL (ESER, NUMRIGA, DESCRIZIONE, FLNUMRIGA, FLMODIFICAB, PREV1, TMSLOCK) VALUES (?, 1, 'Mostrata', 'S', 'S', 1, 'T1')"),
             {y});
        // Its flag FLNUMRIGA is N, so this line must stay out of the page: two lines are stored
        // and the balances grid has to count one.
        exec(L("INSERT INTO CFBILPRE118EQBIL (ESER, NUMRIGA, DESCRIZIONE, FLNUMRIGA, FLMODIFICAB, TMSLOCK) VALUES (?, 2, 'Nascosta', 'N', 'N', 'T1')"), {y});
        for (const char* table : {"CFBILPRE118LIMDEB", "CFBILPRE118RISAMMPRES"})
            exec(L("INSERT INTO ") + L(table) + L(" (ESER, NUMRIGA, DESCRIZIONE, FLMODIFICAB, PREV, TMSLOCK) VALUES (?, 1, 'Riga', 'S', 7, 'T1')"), {y});
    }

    TFormPredBilPrev& open(const char* rights = "11111")
    {
        // Builds the form in the order its constructor needs: tab base, data module, then the form
        // on both. A test that opens it twice must first destroy the form and the module and
        // release the tab base, because each call acquires it anew and replaces the members.
        tabBase = TDMTabBase::Acquire();
        peg = std::make_unique<TDMPEG>();
        form = std::make_unique<TFormPredBilPrev>(peg.get(), tabBase);
        form->Setup(L("Predisposizione Bilancio"), L("ADMIN"), L(rights));
        form->show();
        return *form;
    }
    // The harmonised pages, and one of them shown.
    void showPage(TFormPredBilPrev& f, int page)
    {
        // Pages from PgBil118 on belong to the harmonised legislation, the earlier ones to the
        // former. The radio group is touched only when the side really changes, since switching
        // sides also moves the current page. The handler is called by hand so that the helper does
        // not depend on SetValue raising it.
        const bool harmonised = page >= TFormPredBilPrev::PgBil118;
        if ((f.RGDL->GetValue() == L("2")) != harmonised) {
            f.RGDL->SetValue(harmonised ? L("2") : L("1"));
            f.RGDLChange();
        }
        f.PageControl->setCurrentIndex(page);
        // A failed assertion here leaves this helper and not the test that called it, so the lines
        // after the call still run.
        ASSERT_EQ(f.CurrentPage(), page);
    }
    // Another session's attempt at the row's lock: empty when granted (and given back), else the refusal.
    QString otherSessionLock(const char* entity, const QStringList& keys, const char* table, const QString& where)
    {
        // A fresh session is opened for each attempt, so the answer never depends on a lock that
        // an earlier attempt may have held.
        const QString other = QString::number(body->openSession());
        // The stamp is read from the table at this moment, because an update confirmed by the form
        // may have changed it. A refusal then speaks of the lock and not of a row read too early.
        const QString stamp = value(L("SELECT TMSLOCK FROM ") + L(table) + L(" WHERE ") + where);
        // The function names are put together from the entity: "CFBilPrev" gives fnCFBilPrevRLkDph
        // here and fnCFBilPrevRls for the release below. The keys must follow the order the
        // function expects, with the session and the stamp after them.
        const db::CallResult r = db::ExecuteCall(body->connection(), body->bodyUser(), L("pkContPeg"), L("fn") + L(entity) + L("RLkDph"),
                                                 QStringList(keys) << other << stamp << L("?"));
        // A lock that was granted is given back at once, otherwise the check itself would keep the
        // row from the form or from the next check.
        if (r.result >= 1)
            db::ExecuteCall(body->connection(), body->bodyUser(), L("pkContPeg"), L("fn") + L(entity) + L("Rls"), QStringList(keys) << other);
        return r.result >= 1 ? QString() : r.errDiag;
    }
    QString unitLock()
    {
        // The revenue unit is the row the form stands on when it opens, so this tells whether the
        // form, or some other session, holds it: empty means free, any text is the refusal.
        return otherSessionLock("CFBilPrev", {QString::number(year), L("E"), L("1010010")}, "CFBILANCIOPREVISIONE",
                                QStringLiteral("ESER = %1 AND APP = 'E' AND UEB = '1010010'").arg(year));
    }
    // A closed dataset counts as -1, so an expected count of 0 proves that the query ran and found
    // nothing.
    static int Rows(TDataSet* d) { return d->active() ? d->recordCount() : -1; }

    const int year = QDate::currentDate().year();
    TDMTabBase* tabBase = nullptr;
    std::unique_ptr<TDMPEG> peg;
    std::unique_ptr<TFormPredBilPrev> form;
    std::vector<db::StoredFunction> saved;
};

// --- opening, years and legislation ------------------------------------------------------------------------

TEST_F(FrmPredBilPrevTest, OpeningShowsTheYearAfterTheApprovedOneWithThreeOrFiveForecastYears)
{
    // A missing option has to behave like "0": three forecast years. The five-year layout needs an
    // explicit "1".
    const struct {
        const char* special;
        bool five;
    } cases[] = {{"1", true}, {"0", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.special ? c.special : "no option");
        option("INDSTATSPECIALE", c.special ? L(c.special) : QString());
        TFormPredBilPrev& f = open();
        EXPECT_EQ(f.ESER, QString::number(year));
        EXPECT_EQ(f.FiveYears, c.five);
        // Three pages have a pair of grids, one per layout, and exactly one of each pair may be
        // hidden. isHidden() reads the widget's own flag; isVisible() would also be false for a
        // grid on a tab that is not current and would prove nothing.
        for (auto [three, five] : {std::pair{f.DBGrid, f.DBGridQ}, std::pair{f.DBGridServizi, f.DBGridServiziPlur},
                                   std::pair{f.DBGridPrn, f.DBGridPrnPlur}}) {
            EXPECT_EQ(three->isHidden(), c.five) << three->objectName().toStdString();
            EXPECT_EQ(five->isHidden(), !c.five) << five->objectName().toStdString();
        }
        EXPECT_EQ(f.ActiveGrid(), c.five ? f.DBGridQ : f.DBGrid);
        // The two extra forecast years account for the difference between 6 and 8 columns.
        EXPECT_EQ(f.ActiveGrid()->model()->columnCount(), c.five ? 8 : 6);
        // D.L. 194/1996 first: pages 0 to 2 only
        EXPECT_EQ(f.CurrentPage(), TFormPredBilPrev::PgBilancio);
        for (int page = 0; page < TFormPredBilPrev::PageCount; ++page)
            EXPECT_EQ(f.PageControl->isTabVisible(page), page < TFormPredBilPrev::PgBil118) << page;
        EXPECT_EQ(f.StatusBar->Panel(0)->text(), table::PermissionsToText(L("11111")).text);
        EXPECT_EQ(f.StatusBar->Panel(1)->text(), L("UTENTE :  ADMIN"));
        EXPECT_EQ(f.StatusBar->Panel(2)->text(), L("RICERCA"));
        // the revenue unit of the year, with its amounts and codes
        EXPECT_EQ(Rows(peg->CfBilPrev), 1);
        EXPECT_EQ(f.EdtChiuso->GetAmount(), Amount::fromCents(100000));
        EXPECT_EQ(f.LblAnnoChiuso->text(), QString::number(year - 2));
        EXPECT_TRUE(f.CBIva->isChecked());
        EXPECT_FALSE(f.LblRilIva->isHidden());
        EXPECT_EQ(f.LblCodTit->text(), L("1"));
        // the endofunctional programmes are offered for the years of the multi-year budget
        TFormDlgPredBilPrev dialog;
        dialog.show();
        QStringList offered;
        for (int i = 0; i < dialog.EdtAnno->count(); ++i)
            offered << dialog.EdtAnno->itemText(i);
        QStringList expected;
        // The list starts from the forecast year itself, as n = 1 gives year - 1 + 1. For 2025 the
        // dialog must offer 2025 to 2027, or up to 2029 with five years.
        for (int n = 1; n <= (c.five ? 5 : 3); ++n)
            expected << QString::number(year - 1 + n);
        EXPECT_EQ(offered, expected);
        EXPECT_EQ(dialog.windowTitle(), L("Programmi Endofunzionali"));
        dialog.close();
        f.close();
        // The next case changes the option and needs a form that reads it from the start. The
        // order is that of TearDown, and the pointer is set to null so that TearDown does not
        // release the tab base a second time.
        form.reset();
        peg.reset();
        TDMTabBase::Release();
        tabBase = nullptr;
    }
}

TEST_F(FrmPredBilPrevTest, TheLegislationSwitchShowsItsPagesAndSwitchingBackMakesPageZeroActive)
{
    TFormPredBilPrev& f = open();
    // The way back is tried from three different harmonised pages, because page zero must become
    // current, with its own amount panel, wherever the clerk was before.
    for (int page : {TFormPredBilPrev::PgBil118, TFormPredBilPrev::PgFSC, TFormPredBilPrev::PgRisAmmPres}) {
        SCOPED_TRACE(page);
        showPage(f, page);
        EXPECT_FALSE(f.PageControl->isTabVisible(TFormPredBilPrev::PgBilancio));
        // isVisibleTo(&f) asks whether the panel would show if the form did, so the check does not
        // depend on the state of the window itself.
        EXPECT_TRUE(f.AmountPanels[page]->isVisibleTo(&f));
        EXPECT_FALSE(f.AmountPanels[TFormPredBilPrev::PgBilancio]->isVisibleTo(&f));
        f.RGDL->SetValue(L("1"));
        f.RGDLChange();
        EXPECT_EQ(f.CurrentPage(), TFormPredBilPrev::PgBilancio);
        EXPECT_TRUE(f.AmountPanels[TFormPredBilPrev::PgBilancio]->isVisibleTo(&f));
        for (int p = TFormPredBilPrev::PgBil118; p < TFormPredBilPrev::PageCount; ++p)
            EXPECT_FALSE(f.PageControl->isTabVisible(p));
    }
    // the harmonised side's grid and level captions
    showPage(f, TFormPredBilPrev::PgBil118);
    EXPECT_EQ(f.ActiveGrid(), f.DBGrid118E);
    EXPECT_EQ(Rows(peg->CFBilPrev118), 3);
    EXPECT_EQ(f.Levels118.caption[0]->text(), L("Titolo"));
    EXPECT_EQ(f.Levels118.caption[2]->text(), L("Categoria"));
    EXPECT_FALSE(f.Levels118.caption[3]->isVisibleTo(&f));
    // The expenditure side has its own grid and a fourth level. On the revenue side the fourth
    // caption stays out of view, so both its text and its visibility have to follow the side.
    f.RGAppBil118->SetValue(L("S"));
    f.RGAppBil118Change();
    EXPECT_EQ(f.ActiveGrid(), f.DBGrid118S);
    EXPECT_TRUE(f.DBGrid118S->isVisibleTo(&f));
    EXPECT_FALSE(f.DBGrid118E->isVisibleTo(&f));
    EXPECT_EQ(Rows(peg->CFBilPrev118), 1);
    const QStringList spending{L("Missione"), L("Programma"), L("Titolo"), L("Macroaggregato")};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(f.Levels118.caption[n]->text(), spending[n]);
    EXPECT_TRUE(f.Levels118.caption[3]->isVisibleTo(&f));
    // the balances show only the lines flagged for display
    showPage(f, TFormPredBilPrev::PgEqBil);
    EXPECT_EQ(Rows(peg->CFBilPrev118EqBil), 1);
}

TEST_F(FrmPredBilPrevTest, ChangingTheYearReadsEveryPageOfThatYear)
{
    const QVariant next = year + 1;
    // The rows of the next year carry an amount and a code that do not occur in the current one,
    // 4200 and E9, so a page that kept its old data cannot pass for one that was read again.
    exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, ESERCHIUSO, TMSLOCK) VALUES (?, 'E', '1010010', 4200, 'T1')"), {next});
    exec(L("INSERT INTO CFBILPRE118 (ESER, APP, UEB118, NUMRIGA, TMSLOCK) VALUES (?, 'E', 'E9', 1, 'T1')"), {next});
    TFormPredBilPrev& f = open();
    ASSERT_EQ(Rows(peg->CfBilPrev), 1);
    EXPECT_EQ(f.EdtChiuso->GetAmount(), Amount::fromCents(100000));
    // Choosing the year in the combo has to be enough, and no handler is called here. The zero
    // counts below belong to pages that are not on show and have no rows in the new year, which
    // proves that they are read again too.
    f.EdtAnno->SetLookupValue(QString::number(year + 1));
    EXPECT_EQ(f.ESER, QString::number(year + 1));
    ASSERT_EQ(Rows(peg->CfBilPrev), 1);
    EXPECT_EQ(f.EdtChiuso->GetAmount(), Amount::fromCents(4200));
    EXPECT_EQ(Rows(peg->CFPrnSpeseServRiep), 0);
    EXPECT_EQ(Rows(peg->CFBilPrev118EqBil), 0);
    EXPECT_EQ(f.EserPlurFPV->LookupValue(), QString::number(year + 1));
    showPage(f, TFormPredBilPrev::PgBil118);
    ASSERT_EQ(Rows(peg->CFBilPrev118), 1);
    EXPECT_EQ(peg->CFBilPrev118->fieldValue(L("UEB118")).toString(), L("E9"));
    // a row of the page shown that another user wrote shows on Aggiorna
    exec(L("INSERT INTO CFBILPRE118 (ESER, APP, UEB118, NUMRIGA, TMSLOCK) VALUES (?, 'E', 'E9', 2, 'T1')"), {next});
    f.btnRefresh->click();
    EXPECT_EQ(Rows(peg->CFBilPrev118), 2);
}

// --- searches -----------------------------------------------------------------------------------------------

TEST_F(FrmPredBilPrevTest, SearchesFilterTheirPageWithTheirCompanionControls)
{
    TFormPredBilPrev& f = open();
    // page 0: the side, then a code typed without its zeros is the unit's
    f.RGAppBil->SetValue(L("S"));
    f.RGAppBilChange();
    EXPECT_EQ(Rows(peg->CfBilPrev), 1);
    EXPECT_EQ(peg->CfBilPrev->fieldValue(L("UEB")).toString(), L("1010203"));
    f.EdtUEB->SetText(L("1010010"));
    // Setting the text does not move the focus, so the signal for leaving the field is raised by
    // hand. The handler behind it brings the combo into line with the code and runs the search.
    emit f.EdtUEB->OnExit();
    EXPECT_EQ(Rows(peg->CfBilPrev), 0) << "a revenue unit is not among the expenditure";
    f.RGAppBil->SetValue(L("E"));
    // The code typed before is still in the field, so going back to the revenue side searches for
    // it again without further input, and this time finds its unit.
    f.RGAppBilChange();
    EXPECT_EQ(Rows(peg->CfBilPrev), 1);
    EXPECT_EQ(f.LkpUeb->LookupValue(), L("1010010")) << "leaving the code chose it in the combo";

    // page 1: the intervention waits for a title, and leaving the title empties it
    showPage(f, TFormPredBilPrev::PgServizi);
    EXPECT_FALSE(f.EdtInterventoServ->isEnabled());
    f.EdtTitoloServ->SetText(L("1"));
    emit f.EdtTitoloServ->OnExit();
    EXPECT_TRUE(f.EdtInterventoServ->isEnabled());
    EXPECT_TRUE(f.LblInterventoServ->isEnabled());
    // The code is typed as "3" while the row holds "03", and the service as "1" against "01". The
    // three rows found below show that leading zeros do not matter in a search.
    f.EdtInterventoServ->SetText(L("3"));
    emit f.EdtInterventoServ->OnExit();
    f.EdtCodSer->SetText(L("1"));
    emit f.EdtCodSer->OnExit();
    EXPECT_EQ(f.LkpServizio->LookupValue(), L("01"));
    f.BtnRicercaBil->click();
    EXPECT_EQ(Rows(peg->CFPrnSpeseServRiep), 3) << "codes compare as whole numbers";
    // The same title is entered again on purpose: leaving the field empties the intervention even
    // when the title has not changed, both in the edit and in the combo.
    f.EdtTitoloServ->SetText(L("1"));
    emit f.EdtTitoloServ->OnExit();
    EXPECT_EQ(f.EdtInterventoServ->GetText(), QString());
    EXPECT_EQ(f.LkpInterventoServ->LookupValue(), QString());
    f.EdtTitoloServ->SetText(QString());
    emit f.EdtTitoloServ->OnExit();
    EXPECT_FALSE(f.EdtInterventoServ->isEnabled());

    // page 2: a programme whose name holds a quote
    showPage(f, TFormPredBilPrev::PgProgrammi);
    EXPECT_EQ(Rows(peg->CFPrnSpeseProgRiep), 6);
    f.LkpProgramma->SetLookupValue(L("Programma dell'ente"));
    // The search keeps its SQL text apart from the values bound to it. An apostrophe placed in the
    // text would close the literal early, so this name would break the query or change its
    // meaning.
    const TFormPredBilPrev::Search s = f.CondizioneRicerca();
    EXPECT_FALSE(s.condition.contains(L("ente"))) << "the name is bound, never in the text: " << s.condition.toStdString();
    f.BtnRicercaPrn->click();
    ASSERT_EQ(Rows(peg->CFPrnSpeseProgRiep), 3);
    EXPECT_EQ(peg->CFPrnSpeseProgRiep->fieldValue(L("NOMPGMITA")).toString(), L("Programma dell'ente"));

    // page 4: the mission empties the programme; the codes filter the fund
    showPage(f, TFormPredBilPrev::PgFPV);
    EXPECT_EQ(Rows(peg->CFBilPrev118FPV), 1);
    // The programme is filled before the mission because the test is about the second erasing the
    // first. Here the change of text alone does it, with no signal for leaving the field.
    f.EdtCodProgr->SetText(L("1"));
    f.EdtCodMis->SetText(L("2"));
    EXPECT_EQ(f.EdtCodProgr->GetText(), QString());
    f.SBRicercaFPV->click();
    EXPECT_EQ(Rows(peg->CFBilPrev118FPV), 0);
    // The text holds a quote and is not a number. The search must neither fail nor fall back to
    // showing the whole fund: it must find nothing.
    f.EdtCodMis->SetText(L("x'1"));
    f.SBRicercaFPV->click();
    EXPECT_EQ(Rows(peg->CFBilPrev118FPV), 0) << "a code that is no number matches nothing";
    f.EdtCodMis->SetText(L("1"));
    f.SBRicercaFPV->click();
    EXPECT_EQ(Rows(peg->CFBilPrev118FPV), 1);
}

// --- which rows and amounts may change -----------------------------------------------------------------------

TEST_F(FrmPredBilPrevTest, OnlyTheRowsAndAmountsTheServerTakesAreOffered)
{
    const struct {
        const char* what;
        int page;
        const char* field;
        QVariant key;
        bool modifica;
        // The editors are given as pointers to members because the table is built before there is
        // a form to take them from. The two flags below say which of the pair must be enabled
        // during the correction.
        controls::TCVCurrencyEdit* TFormPredBilPrev::*first;
        controls::TCVCurrencyEdit* TFormPredBilPrev::*second;
        bool firstOn, secondOn;
    } cases[] = {
        {"harmonised row 1: both", TFormPredBilPrev::PgBil118, "NUMRIGA", 1, true, &TFormPredBilPrev::EdtRes, &TFormPredBilPrev::EdtAssest,
         true, true},
        {"harmonised row 2: none", TFormPredBilPrev::PgBil118, "NUMRIGA", 2, false, &TFormPredBilPrev::EdtRes, &TFormPredBilPrev::EdtAssest,
         false, false},
        {"harmonised row 3: the final forecast", TFormPredBilPrev::PgBil118, "NUMRIGA", 3, true, &TFormPredBilPrev::EdtRes,
         &TFormPredBilPrev::EdtAssest, false, true},
        {"service row 1", TFormPredBilPrev::PgServizi, "PRG", 1, true, &TFormPredBilPrev::EdtImpChiusoServ, &TFormPredBilPrev::EdtImpCorsoServ,
         true, true},
        {"service total", TFormPredBilPrev::PgServizi, "PRG", 3, false, &TFormPredBilPrev::EdtImpChiusoServ,
         &TFormPredBilPrev::EdtImpCorsoServ, false, false},
        {"programme total", TFormPredBilPrev::PgProgrammi, "PRG", 3, false, &TFormPredBilPrev::EdtImpChiuso, &TFormPredBilPrev::EdtImpCorso,
         false, false},
        {"balance line typed by hand", TFormPredBilPrev::PgEqBil, "NUMRIGA", 1, true, &TFormPredBilPrev::EdtPrev1, &TFormPredBilPrev::EdtPrev3,
         true, true},
    };
    TFormPredBilPrev& f = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        showPage(f, c.page);
        TDataSet* rows = f.PageQuery(c.page);
        // Moving to the row must by itself bring the Modifica action up to date; the next check
        // reads it without any other call.
        ASSERT_TRUE(rows->locate(L(c.field), c.key));
        EXPECT_EQ(f.ModificaAct->isEnabled(), c.modifica);
        // the double click asks the same as the button
        f.DBGridDblClick();
        EXPECT_EQ(f.FormMode, c.modifica ? L("MODIFICA") : L("RICERCA"));
        if (c.modifica) {
            EXPECT_EQ((f.*c.first)->IsEnabled(), c.firstOn);
            EXPECT_EQ((f.*c.second)->IsEnabled(), c.secondOn);
            EXPECT_FALSE(f.PageControl->isEnabled());
            EXPECT_FALSE(f.PnlAnno->isEnabled());
            EXPECT_FALSE(f.ActiveGrid()->isEnabled());
            EXPECT_EQ(f.StatusBar->Panel(2)->text(), L("MODIFICA"));
            // One form serves the whole table, so the correction has to be abandoned here: the
            // page switch and the search for the row in the next case need the form back in
            // RICERCA.
            f.AbbandonaAct->trigger();
        } else {
            // The handler is called directly because triggering a disabled QAction does nothing
            // and would not show that the handler refuses by itself. An empty box count means it
            // stopped before any message.
            f.ModificaActExecute();
            EXPECT_EQ(f.FormMode, L("RICERCA")) << "nor by the button";
            EXPECT_EQ(boxes.count(), 0) << "no lock was asked";
        }
        EXPECT_EQ(f.FormMode, L("RICERCA"));
        EXPECT_FALSE((f.*c.first)->IsEnabled());
    }
}

TEST_F(FrmPredBilPrevTest, TheRightsDecideWhatMayBeDone)
{
    // In these cases the third flag goes with correcting and with the tools, the fifth with
    // printing. "10010" has the delete right without either, so nothing is offered.
    const struct {
        const char* rights;
        bool modifica, tools, print;
    } cases[] = {{"11111", true, true, true}, {"10010", false, false, false}, {"10101", true, true, true}, {"10100", true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        TFormPredBilPrev& f = open(c.rights);
        EXPECT_EQ(f.ModificaAct->isEnabled(), c.modifica);
        EXPECT_EQ(f.TBNavigazione->isEnabled(), c.tools);
        EXPECT_EQ(f.BtnStampa->isEnabled(), c.print);
        f.DBGridDblClick();
        EXPECT_EQ(f.FormMode, c.modifica ? L("MODIFICA") : L("RICERCA")) << "the delete right alone writes nothing";
        // These three actions stay disabled whatever the rights, "11111" included.
        for (QAction* a : {f.TrovaAct, f.InserisciAct, f.CancellaAct})
            EXPECT_FALSE(a->isEnabled());
        // This ends the correction in the cases that entered it and gives the lock back before the
        // form is destroyed, so that the next case can take the same row.
        f.AbbandonaAct->trigger();
        form.reset();
        peg.reset();
        TDMTabBase::Release();
        tabBase = nullptr;
    }
}

// --- locks -----------------------------------------------------------------------------------------------------

TEST_F(FrmPredBilPrevTest, AnotherSessionsLockIsRefusedWithItsHolderNamed)
{
    const QString other = QString::number(body->openSession());
    // The lock is taken through the server function before the form opens, with the stamp T1 that
    // rows() stored, so the form finds the row already held by a session other than its own.
    const db::CallResult held = db::ExecuteCall(body->connection(), body->bodyUser(), L("pkContPeg"), L("fnCFBilPrevRLkDph"),
                                                {QString::number(year), L("E"), L("1010010"), other, L("T1"), L("?")});
    ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
    TFormPredBilPrev& f = open();
    f.ModificaAct->trigger();
    EXPECT_EQ(f.FormMode, L("RICERCA"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, int(IconError));
    EXPECT_TRUE(lastText().contains(L("ADMIN"))) << lastText().toStdString();
    EXPECT_TRUE(f.PageControl->isEnabled());
    // nothing of ours to give back: the other session keeps its lock
    f.close();
    // A third session is still refused after the form has closed, so closing gave back nothing
    // that the form did not own.
    EXPECT_FALSE(unitLock().isEmpty());
}

TEST_F(FrmPredBilPrevTest, TheLockGoesBackOnConfermaAbbandonaAndAConfirmedCloseAndStaysOnAnnulla)
{
    const struct {
        const char* end;
        bool released;
    } cases[] = {{"Conferma", true}, {"Abbandona", true}, {"Esci, Ok", true}, {"Esci, Annulla", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        boxes.clear();
        TFormPredBilPrev& f = open();
        f.ModificaAct->trigger();
        ASSERT_EQ(f.FormMode, L("MODIFICA"));
        EXPECT_FALSE(unitLock().isEmpty()) << "the row is ours while it is corrected";
        // The typed amount gives each ending something to show: Conferma must store it, Abbandona
        // must drop it and Annulla must leave it in the field.
        f.EdtCorso->SetText(L("1234,56"));
        const QString end = L(c.end);
        if (end == L("Conferma"))
            f.ConfermaAct->trigger();
        else if (end == L("Abbandona"))
            f.AbbandonaAct->trigger();
        else {
            // The answer has to be queued before close(), because the question appears and is
            // answered inside that call.
            boxes.push(end.endsWith(L("Ok")) ? ResultOk : ResultCancel);
            f.close();
            ASSERT_GE(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, L(" Annullare l'operazione in corso ?"));
            EXPECT_EQ(boxes.last().caption, L("Predisposizione Bilancio"));
            EXPECT_EQ(f.isVisible(), !c.released);
        }
        // Checked while the form still exists, and before the Annulla case is cleaned up below, so
        // the result comes from the ending under test and not from destroying the form.
        EXPECT_EQ(unitLock().isEmpty(), c.released);
        if (end == L("Conferma")) {
            // 1234,56 as typed becomes 123456 cents in the table.
            EXPECT_EQ(value(QStringLiteral("SELECT ESERCORSO FROM CFBILANCIOPREVISIONE WHERE ESER = %1 AND UEB = '1010010'").arg(year)), L("123456"));
            EXPECT_EQ(f.FormMode, L("RICERCA"));
            EXPECT_EQ(f.EdtCorso->GetAmount(), Amount::fromCents(123456)) << "the grid and the panel show the stored row";
        }
        // The comparison is with the table and not with a constant: the rows are written once per
        // test, and the Conferma case earlier in this loop has already turned 200000 into 123456.
        if (end == L("Abbandona"))
            EXPECT_EQ(QString::number(f.EdtCorso->GetAmount().cents()),
                      value(QStringLiteral("SELECT ESERCORSO FROM CFBILANCIOPREVISIONE WHERE ESER = %1 AND UEB = '1010010'").arg(year)))
                << "the stored amount is back";
        if (end.endsWith(L("Annulla"))) {
            EXPECT_EQ(f.FormMode, L("MODIFICA"));
            EXPECT_EQ(f.EdtCorso->GetText(), L("1234,56"));
            // Annulla keeps both the mode and the lock, so the correction is ended here before the
            // form goes.
            f.AbbandonaAct->trigger();
        }
        form.reset();
        peg.reset();
        TDMTabBase::Release();
        tabBase = nullptr;
    }
}

TEST_F(FrmPredBilPrevTest, ARefusedUpdateKeepsTheModeTheLockAndTheTypedAmounts)
{
    TFormPredBilPrev& f = open();
    f.ModificaAct->trigger();
    ASSERT_EQ(f.FormMode, L("MODIFICA"));
    f.EdtChiuso->SetText(L("99,99"));
    // The box is cleared before the refusal and not touched again, so the N stored at the end
    // proves that the second Conferma still sends what was entered before the first.
    f.CBIva->setChecked(false);
    {
        // The refusal lasts as long as this block. The second Conferma stands outside it and
        // therefore reaches the real update.
        corvan::budget::testing::RefusingFunction refusal("pkContPeg", "fnCFBilPrevUpd", "Importo non ammesso");
        f.ConfermaAct->trigger();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(lastText().contains(L("Importo non ammesso")));
        EXPECT_EQ(f.FormMode, L("MODIFICA"));
        EXPECT_EQ(f.EdtChiuso->GetText(), L("99,99"));
        EXPECT_FALSE(f.CBIva->isChecked());
        EXPECT_FALSE(unitLock().isEmpty()) << "the lock is still ours";
        EXPECT_TRUE(f.ConfermaAct->isEnabled());
    }
    // corrected and confirmed again
    f.EdtChiuso->SetText(L("100,01"));
    f.ConfermaAct->trigger();
    EXPECT_EQ(f.FormMode, L("RICERCA"));
    // 100,01 is stored as 10001 cents and the cleared box as N, which makes "10001/N". The 99,99
    // of the refused attempt must not appear.
    EXPECT_EQ(value(QStringLiteral("SELECT ESERCHIUSO || '/' || RILIVA FROM CFBILANCIOPREVISIONE WHERE ESER = %1 AND UEB = '1010010'").arg(year)),
              L("10001/N"));
    EXPECT_TRUE(unitLock().isEmpty());
}

TEST_F(FrmPredBilPrevTest, TheTiedFundOfTheSecondYearIsLockedAndUpdatedWithOffsetOne)
{
    TFormPredBilPrev& f = open();
    showPage(f, TFormPredBilPrev::PgFPV);
    EXPECT_EQ(f.EdtFPVColD->GetAmount(), Amount::fromCents(100));
    f.EserPlurFPV->SetLookupValue(QString::number(year + 1));
    // The offset is the chosen year counted from the forecast year, so the year after gives 1. It
    // is part of the row's key, both for the lock and for the update.
    EXPECT_EQ(f.OffsetFPV(), L("1"));
    EXPECT_EQ(f.EdtFPVColD->GetAmount(), Amount::fromCents(101));
    f.ModificaAct->trigger();
    ASSERT_EQ(f.FormMode, L("MODIFICA"));
    EXPECT_TRUE(f.EdtFPVColD->IsEnabled());
    EXPECT_FALSE(otherSessionLock("CFBilPre118FPV", {QString::number(year), L("1"), L("1"), L("1")}, "CFBILPRE118FPV",
                                  QStringLiteral("ESER = %1 AND NUMESERPLUR = 1").arg(year))
                     .isEmpty());
    // Digits without a comma are whole units: 5 becomes 500 cents and 7 becomes 700.
    f.EdtFPVColD->SetText(L("5"));
    f.EdtFPVColF->SetText(L("7"));
    f.ConfermaAct->trigger();
    EXPECT_EQ(f.FormMode, L("RICERCA"));
    EXPECT_EQ(value(QStringLiteral("SELECT D || '/' || F FROM CFBILPRE118FPV WHERE ESER = %1 AND NUMESERPLUR = 1").arg(year)), L("500/700"));
    // The row with offset 0 shares every other key with the corrected one, so its unchanged 100
    // proves that the update took the offset into account.
    EXPECT_EQ(value(QStringLiteral("SELECT D FROM CFBILPRE118FPV WHERE ESER = %1 AND NUMESERPLUR = 0").arg(year)), L("100"));
    EXPECT_EQ(f.EdtFPVColD->GetAmount(), Amount::fromCents(500));
}

// --- services ----------------------------------------------------------------------------------------------------

TEST_F(FrmPredBilPrevTest, AggiornaUebSpeaksOnlyWhenItsOutputComesBackEmpty)
{
    const struct {
        const char* output;
        bool message;
    } cases[] = {{"", true}, {"UEB senza capitoli", false}};
    TFormPredBilPrev& f = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        boxes.clear();
        g_calls.clear();
        // An empty output stands for success and brings the message and the refresh. Any text
        // stops both, although the function's result is 1 in either case.
        g_insOutput = L(c.output);
        // a unit the server adds shows only after the refresh
        exec(L("DELETE FROM CFBILANCIOPREVISIONE WHERE ESER = ? AND APP = 'E' AND UEB = '1010011'"), {year});
        exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, TMSLOCK) VALUES (?, 'E', '1010011', 'T1')"), {year});
        peg->CfBilPrev->refresh();
        // The row is deleted while the dataset still holds it, so the table is back to one unit
        // and the grid has two. After the click a count of 1 means the form read the table again,
        // and 2 that it did not.
        exec(L("DELETE FROM CFBILANCIOPREVISIONE WHERE ESER = ? AND APP = 'E' AND UEB = '1010011'"), {year});
        ASSERT_EQ(Rows(peg->CfBilPrev), 2);
        f.BtnAggionaUEB->click();
        EXPECT_EQ(g_calls, QStringList{L("fnCFBilPrevIns: ") + QString::number(year) + L("|") + body->sessionText()});
        ASSERT_EQ(boxes.count(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(lastText(), L("Aggiornamento UEB effettuato"));
            EXPECT_EQ(boxes.last().caption, AppMessageCaption);
        }
        EXPECT_EQ(Rows(peg->CfBilPrev), c.message ? 1 : 2) << "refreshed only on success";
    }
}

TEST_F(FrmPredBilPrevTest, TheServicesSendTheYearAndAskFirstWhereTheyRewriteAmounts)
{
    TFormPredBilPrev& f = open();
    const QString y = QString::number(year), s = body->sessionText();
    f.BtnAggiornaStampa->click();
    // One click makes two calls, and comparing the whole list fixes their order as well as their
    // arguments.
    EXPECT_EQ(g_calls, (QStringList{L("fnPrnBilancioPrev: ") + y + L("|S|") + s, L("fnPrnBilPrevDelReg: ") + y + L("|S|") + s}));
    EXPECT_EQ(lastText(), L("Aggiornamento Stampa effettuato"));

    // Annulla to the question calls nothing; Ok rewrites the service rows
    g_calls.clear();
    boxes.clear();
    // The queued answer is used by the question the click raises. The same button is pressed again
    // below with Ok, so the two outcomes differ by the answer alone.
    boxes.push(ResultCancel);
    f.BtnAggSpeseServizi->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(lastText().startsWith(L(" Gli importi delle prime due colonne")));
    EXPECT_TRUE(lastText().endsWith(L("come  Consolidato e il titolo 2 come Sviluppo. \nSicuri di voler proseguire?")));
    EXPECT_EQ(boxes.last().buttons, BtnOk | BtnAnnulla);
    EXPECT_TRUE(g_calls.isEmpty());
    boxes.push(ResultOk);
    f.BtnAggSpeseServizi->click();
    EXPECT_EQ(g_calls, QStringList{L("fnRibaltaImpSer: ") + y + L("|") + s});

    g_calls.clear();
    showPage(f, TFormPredBilPrev::PgFSC);
    f.BtRicalcolaFSC->click();
    EXPECT_EQ(g_calls, QStringList{L("fnGenerazBil118FSC: ") + y + L("|") + s});

    // the dialog: No calls nothing, Si the chosen year (or none)
    TFormDlgPredBilPrev dialog;
    dialog.show();
    // The answers are cast to int so that the three pairs have one type, which the braced list
    // needs for deduction. The last pair leaves the year empty: the service is still called, with
    // an empty input after the colon.
    for (const auto& [answer, chosen] : {std::pair{int(ResultNo), y}, std::pair{int(ResultYes), QString::number(year + 1)}, std::pair{int(ResultYes), QString()}}) {
        g_calls.clear();
        boxes.push(answer);
        dialog.EdtAnno->SetLookupValue(chosen);
        dialog.BtnConferma->click();
        EXPECT_EQ(boxes.last().text, L("Sicuri di voler continuare?"));
        EXPECT_EQ(g_calls, answer == ResultYes ? QStringList{L("fnCFPEGPerProgrPred: ") + chosen} : QStringList{});
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    }
}

// --- export and print -------------------------------------------------------------------------------------------

TEST_F(FrmPredBilPrevTest, AnEmptyGridIsNotExportedAndAFullOneIs)
{
    QStringList opened;
    // The opener is replaced so that the export notes the path in the list instead of handing the
    // document to a viewer.
    table::SetDocumentOpener([&](const QString& path) { opened << path; });
    TFormPredBilPrev& f = open();
    const QString file = QDir(corvan::SessionTempFolder()).filePath(L("DBGrid118FDel.html"));
    // A file left by an earlier run would satisfy the existence check further down, so it is
    // removed before anything is exported.
    QFile::remove(file);
    showPage(f, TFormPredBilPrev::PgFunDel);
    // No unit has this code, so leaving the field empties the grid. Clearing the field later
    // brings the row back, and the same export call must then succeed.
    f.EdtUEB118FDel->SetText(L("NESSUNA"));
    emit f.EdtUEB118FDel->OnExit();
    ASSERT_EQ(Rows(peg->CFBilPrev118FDel), 0);
    EXPECT_FALSE(f.ExportGrid(TFormPredBilPrev::ExportFormat::Html));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Predisposizione Bilancio"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(opened.isEmpty());
    f.EdtUEB118FDel->SetText(QString());
    emit f.EdtUEB118FDel->OnExit();
    EXPECT_TRUE(f.ExportGrid(TFormPredBilPrev::ExportFormat::Html));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(opened, QStringList{file});
    QFile::remove(file);
    // The opener holds a reference to the local list, so it is taken away before the list goes out
    // of scope.
    table::SetDocumentOpener({});
}

TEST_F(FrmPredBilPrevTest, StampaOpensTheMultiYearPrintAndTheFormGoesOnAfter)
{
    TFormPredBilPrev& f = open();
    CommandDispatcher& d = CommandDispatcher::instance();
    // The command is removed first, whoever registered it, so that the first click certainly meets
    // a missing print form and has to explain it with a message.
    d.Unregister(L("TFormStampaBilPlurien.ShowForm"));
    f.BtnStampa->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(lastText(), CommandNotAvailableText(L("Stampa Bilancio Pluriennale")));
    ShowFormArgs received;
    // The handler writes into a local variable through a reference, which is why the command is
    // unregistered right after the click and before the checks.
    ASSERT_TRUE(d.RegisterShowForm(L("TFormStampaBilPlurien.ShowForm"), [&](const ShowFormArgs& a) {
        received = a;
        return QVariant();
    }));
    f.BtnStampa->click();
    d.Unregister(L("TFormStampaBilPlurien.ShowForm"));
    EXPECT_EQ(received.caption, L("Stampa Bilancio Pluriennale"));
    EXPECT_EQ(received.user, L("ADMIN"));
    // The print must leave the form usable: its dataset still open and a row still free to be
    // locked and corrected.
    EXPECT_TRUE(peg->CfBilPrev->active());
    f.ModificaAct->trigger();
    EXPECT_EQ(f.FormMode, L("MODIFICA"));
    f.AbbandonaAct->trigger();
}

} // namespace
