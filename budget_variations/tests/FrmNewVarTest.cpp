// The new-variation wizard over the variations form of the test year, through the real stored
// functions: a plan variation built, balanced and handed back, the header's date limits, refused
// rows, the number the server gives when the proposed one is taken, the surplus of a budget row,
// and what cancelling and going back undo, with no row lock left behind.

#include "VariationsFormsFixture.h"

#include "budget/structure/FramCapArt.h"
#include "budget_variations/FrmAvanzoVar.h"
#include "budget_variations/FrmControlloQuad.h"
#include "budget_variations/FrmNewVar.h"
#include "values/Amount.h"
#include "values/Formats.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStyle>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::budget::testing {

// Each test clicks the real controls and then checks widgets, message boxes and table rows. The
// usual path is onRows(), which opens the variations form, then the wizard, dates the header and
// moves on to TS2 for the plan or TS3 for the budget. From there chapterRow() and cdcRow() fill
// one row each and confirm it. Two tests hand a driver to run() instead, so that the wizard goes
// through ShowForm. Answers to questions are queued in boxes before the click that raises them.
// The variations form has to be open before the wizard is made, and the wizard has to go first.
class NewVarWizardTest : public VariationsFormsTest {
protected:
    // The base set-up comes first: chapters 9801 to 9803 are only updated here, and an UPDATE that
    // finds no row would pass unnoticed and leave the tests with unprepared chapters.
    void SetUp() override
    {
        VariationsFormsTest::SetUp();
        // the units of the test chapters, so that the header's UEB list offers them
        exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODSER, CODINT, DESUEB) VALUES ('10', 'S', '1', '01', '02', '03', 'Uffici')"));
        // The revenue unit gives side E a list that is not empty; without it the check on the
        // units after a change of side would have nothing to look at.
        exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, DESUEB) VALUES ('20', 'E', '1', '01', '0010', 'Tributi')"));
        // chapters the chapter frame can fix: their item and multi-year flag
        exec(L("UPDATE CFCAPITOLIPEG SET CODVOCE = '201', FLCOPFPLUR = 'N' WHERE IDCAPITOLO IN (9801, 9802, 9803)"));
        // a cost centre of chapter 9801 with its share of the appropriation
        exec(L("INSERT INTO CFCENTRIDICOSTORICAVO (CODCDC, CODRESP, DESCDC) VALUES ('0901', ?, 'Centro di costo della prova')"), {codResp});
        // The link on the chapter goes together with the share inserted next: 300000 cents, the
        // 3.000,00 that the plan test expects in LblAssestato.
        exec(L("UPDATE CFCAPITOLIPEG SET CODCDC = '0901' WHERE IDCAPITOLO = 9801"));
        exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA) VALUES (9801, '0901', 300000)"));
        // the year's surplus and deficit, so that a budget row may apply some
        for (int type = 1; type <= 5; ++type)
            exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, ?, 1000000, 0)"), {year, type});
    }
    void TearDown() override
    {
        // The wizard works on the open variations form and its data module, so it is destroyed
        // before the form.
        wizard.reset();
        form.reset();
        // Drivers are static and the tests' lambdas capture locals by reference. One left in place
        // would be called by a later test with references to variables that no longer exist.
        TFormNewVar::SetDriver({});
        TFormAvanzoVar::SetDriver({});
        TFormControlloQuad::SetDriver({});
        VariationsFormsTest::TearDown();
    }

    // The variations form of the kind and the wizard as the form's "Inserimento" makes it, shown.
    TFormNewVar* start(int kind)
    {
        // Assigning here destroys the form of an earlier start(). A test that starts twice
        // therefore resets wizard and then form itself, as the going-back test does at the end of
        // each pass.
        form = openForm(kind);
        wizard = std::make_unique<TFormNewVar>();
        wizard->show();
        QApplication::processEvents();
        return wizard.get();
    }
    // Year 0 stands for the test year, so date(15, 3) is 15 March of that year and date(1, 1, year
    // + 1) is the first day after it.
    QString date(int day, int month, int y = 0) const { return QDate(y ? y : year, month, day).toString(L("dd/MM/yyyy")); }
    // The header as a clerk fills it: side and UEB (plan) and the date.
    static void header(TFormNewVar* w, const QString& date, const char* side = "S", const char* ueb = "10")
    {
        if (!w->Budget()) {
            // The side is set before the unit because a change of side empties the unit; in the
            // other order the typed code would be lost and BtnNext would stay disabled.
            w->RGApp->SetValue(L(side));
            w->EdtUEB->SetText(L(ueb));
            w->EdtDtaProp->SetText(date);
        } else {
            // The budget header has a date field of its own and takes neither side nor unit, so
            // those two arguments have no effect here.
            w->EdtDtaPropBil->SetText(date);
        }
        QApplication::processEvents();
    }
    static void forward(TFormNewVar* w)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The text of
        // Messaggio() is added because it tells why the header was refused.
        ASSERT_TRUE(w->BtnNext->isEnabled()) << w->Messaggio().toStdString();
        w->BtnNext->click();
        ASSERT_EQ(w->WizardPages->currentWidget(), w->Budget() ? w->TS3 : w->TS2);
    }
    // The wizard of the kind on its rows page, the header dated 15 March.
    TFormNewVar* onRows(int kind)
    {
        // The pointer comes back even when forward() has failed; the steps that follow in the test
        // then fail as well, and the first failure reported is the one to read.
        TFormNewVar* w = start(kind);
        header(w, date(15, 3));
        forward(w);
        return w;
    }
    // A row confirmed through its tool bar: written, or the last message shown.
    ::testing::AssertionResult confirmed(TFormNewVar* w)
    {
        // The count taken beforehand separates a message raised by this confirmation from one
        // still kept from an earlier step; without it an old text could be reported as the reason.
        const int before = boxes.count();
        // The slot is called directly rather than through a click because its result tells whether
        // the row was written.
        if (w->BtnConfermaCapClick())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << (boxes.count() > before ? boxes.last().text.toStdString() : std::string("no message"));
    }
    // A chapter row through its tool bar.
    ::testing::AssertionResult chapterRow(TFormNewVar* w, int chapter, qint64 aum, qint64 dim, const char* app = "S", qint64 aumCas = 0,
                           std::function<void()> beforeConfirm = {})
    {
        TFormNewVar::RowsPage& r = w->Rows();
        r.PC->setCurrentIndex(TFormNewVar::SubCapitoli);
        r.Sub[0].BtnInserimento->click();
        // A budget variation can mix both sides, so the side belongs to the row and is chosen
        // before the chapter is looked up. For the plan the header has already fixed it and app is
        // ignored.
        if (w->Budget())
            r.RGAppBil->SetValue(L(app));
        r.Frame->PosizionaCapitolo(QString::number(chapter));
        // Amounts are in cents: 10000 is 100,00. The cash increase is set for the budget only, so
        // aumCas has no effect on a plan row.
        r.Sub[0].VarAum->SetAmount(Amount::fromCents(aum));
        r.Sub[0].VarDim->SetAmount(Amount::fromCents(dim));
        if (w->Budget())
            r.VarAumCassa->SetAmount(Amount::fromCents(aumCas));
        // The hook runs while the row is in the editors and not yet written, which is when the
        // surplus dialog can be opened for it. An ASSERT inside the hook leaves the hook alone,
        // and the row is still confirmed.
        if (beforeConfirm)
            beforeConfirm();
        return confirmed(w);
    }
    // A cost-centre row on the current chapter row.
    ::testing::AssertionResult cdcRow(TFormNewVar* w, const char* code, qint64 aum, qint64 dim)
    {
        // The row just written by chapterRow() stays current, so a detail has to be added straight
        // after its own chapter. An empty code leaves the centre unset, which the refusal test
        // uses.
        TFormNewVar::RowsPage& r = w->Rows();
        r.PC->setCurrentIndex(TFormNewVar::SubCentriCosto);
        TFormNewVar::SubPageControls& s = r.Sub[TFormNewVar::SubCentriCosto];
        s.BtnInserimento->click();
        s.Lk1->SetLookupValue(L(code));
        s.VarAum->SetAmount(Amount::fromCents(aum));
        s.VarDim->SetAmount(Amount::fromCents(dim));
        return confirmed(w);
    }
    // The plan variation of the test: 9801 +100,00 with its cost centre, 9802 -100,00.
    void balancedPegRows(TFormNewVar* w)
    {
        // The order matters: the cost centre has to follow 9801, because after the last call 9802
        // is the current row. The sum is 10000 - 10000 = 0, and a failure here leaves this helper
        // only.
        ASSERT_TRUE(chapterRow(w, 9801, 10000, 0));
        ASSERT_TRUE(cdcRow(w, "0901", 10000, 0));
        ASSERT_TRUE(chapterRow(w, 9802, 0, 10000));
    }
    QString count(const char* table, const QString& number)
    {
        // The table name picks the condition. CFVARPEGCDC ends in CDC, so its rows are found
        // through the IDVARPEG of their chapter rows; CFVARBIL is filtered on NUMVARBIL and
        // CFVARPEG on NUMVARPEG. The CDC branch reads plan rows only. The name becomes part of the
        // SQL text, while year and number are bound.
        const bool budget = QString::fromLatin1(table).startsWith(L("CFVARBIL"));
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 x WHERE %2").arg(L(table))
                         .arg(QString::fromLatin1(table).endsWith(L("CDC"))
                                  ? QStringLiteral("x.IDVARPEG IN (SELECT IDVARPEG FROM CFVARPEG WHERE ESER = ? AND NUMVARPEG = ?)")
                                  : (budget ? L("x.ESER = ? AND x.NUMVARBIL = ?") : L("x.ESER = ? AND x.NUMVARPEG = ?"))),
                     {year, number.toLongLong()});
    }
    // The row locks of the variations this session holds.
    QString locks()
    {
        return value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA IN ('CFVARPEG', 'CFVARBIL') AND CODSESSIONE = ?"), {body->sessionCode()});
    }
    // The wizard run by the open procedure, its number and result.
    int run(const TFormNewVar::Driver& driver, QString& number)
    {
        // The driver has to be set first, because it runs inside ShowForm. Both callers have
        // already opened the variations form.
        TFormNewVar::SetDriver(driver);
        return TFormNewVar::ShowForm(number);
    }

    // Members are destroyed in reverse order of declaration, so with form declared first the
    // wizard still goes before it if TearDown has not reset them.
    std::unique_ptr<TFormVariazioni> form;
    std::unique_ptr<TFormNewVar> wizard;
};

TEST_F(NewVarWizardTest, BuildsPlanVariationAndHandsBackItsNumberBalanced)
{
    form = openForm(TFormVariazioni::KindPEG);
    QString number, proposed, rowsLabel, cdcAssestato, totals;
    // The wizard is reached only through the driver's reference, so its texts are copied into the
    // locals above and compared once ShowForm has returned.
    const int result = run(
        [&](TFormNewVar& w) {
            EXPECT_EQ(w.windowTitle(), L("Autocomposizione Variazioni al P.E.G."));
            EXPECT_TRUE(w.GBVarPEG->isVisibleTo(&w));
            EXPECT_FALSE(w.GBVarBil->isVisibleTo(&w));
            proposed = w.LblNumero->text();
            header(&w, date(15, 3));
            forward(&w);
            EXPECT_FALSE(w.BtnFine->isEnabled()) << "no row yet";
            balancedPegRows(&w);
            TFormNewVar::RowsPage& r = w.Rows();
            rowsLabel = r.LblNumero->text();
            // the centre's share of the chapter is what it has to vary
            r.PC->setCurrentIndex(TFormNewVar::SubCapitoli);
            // balancedPegRows() ends on 9802, which has no cost centre here; moving back to 9801
            // makes the centres' page show the share of that chapter.
            w.ChapterRows()->locate(L("IDCAPITOLO"), 9801);
            r.PC->setCurrentIndex(TFormNewVar::SubCentriCosto);
            cdcAssestato = r.Sub[TFormNewVar::SubCentriCosto].LblAssestato->text();
            // The footer is read as one text: increases 100,00, decreases 100,00, difference 0,00.
            totals = r.Sub[TFormNewVar::SubCapitoli].Foot[1]->text() + L(" ") + r.Sub[TFormNewVar::SubCapitoli].Foot[2]->text() + L(" ") +
                r.Sub[TFormNewVar::SubCapitoli].LblTot->text();
            EXPECT_TRUE(w.BtnFine->isEnabled());
            w.BtnFine->click();
            return 1;
        },
        number);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(number, proposed) << "the number the caller shows next";
    // An empty last text means that no box was shown at all, neither the diagnostic nor the
    // question about leaving.
    EXPECT_EQ(lastText(), QString()) << "a balanced variation ends without a question";
    EXPECT_FALSE(proposed.isEmpty());
    EXPECT_EQ(rowsLabel, proposed);
    EXPECT_EQ(cdcAssestato, FormatCurrency(Amount::fromCents(300000)));
    EXPECT_EQ(totals, FormatCurrency(Amount::fromCents(10000)) + L(" ") + FormatCurrency(Amount::fromCents(10000)) + L(" ") +
                          FormatCurrency(Amount::fromCents(0)));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARPEG WHERE ESER = ? AND NUMVARPEG = ?"), {year, proposed.toLongLong()}), L("2"));
    EXPECT_EQ(value(L("SELECT SUM(VARAUM) - SUM(VARDIM) FROM CFVARPEG WHERE ESER = ? AND NUMVARPEG = ?"), {year, proposed.toLongLong()}), L("0"));
    EXPECT_EQ(count("CFVARPEGCDC", proposed), L("1"));
    EXPECT_EQ(locks(), L("0")) << "no row lock outlives the wizard";
}

TEST_F(NewVarWizardTest, UnbalancedFineAsksAndAnnullaKeepsTheWizardOpen)
{
    TFormNewVar* w = onRows(TFormVariazioni::KindPEG);
    ASSERT_TRUE(chapterRow(w, 9801, 10000, 0));
    const QString number = w->LblNumero->text();
    boxes.clear();
    // Answers are used in the order they were queued, so the diagnostic takes the first and the
    // question the second. Swapped, Cancel would go to the diagnostic and OK to the question, and
    // the wizard would close.
    boxes.push(ResultOk);     // the balance check's diagnostic
    boxes.push(ResultCancel); // "Uscire?"
    w->BtnFine->click();
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Attenzione! Variazione da terminare. Uscire?"));
    EXPECT_EQ(boxes.last().icon, IconWarning);
    EXPECT_EQ(boxes.last().buttons, BtnOk | corvan::BtnAnnulla);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->WizardPages->currentWidget(), w->TS2);
    // the form behind was refreshed: its list holds the variation
    form->Headers()->fetchAll();
    EXPECT_TRUE(form->Headers()->locate(L("NUMVARPEG"), number.toLongLong()));

    boxes.push(ResultOk);
    boxes.push(ResultOk);
    // The same two boxes appear again, this time both answered OK: the wizard closes with result 1
    // although the variation is still 100,00 out of balance.
    w->BtnFine->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), 1);
    EXPECT_EQ(count("CFVARPEG", number), L("1")) << "left unfinished, as the user decided";
    EXPECT_EQ(locks(), L("0"));
}

TEST_F(NewVarWizardTest, PlanHeaderDateLimits)
{
    struct Case {
        const char* name;
        QString date;
        bool next;
        bool warns;
    };
    // Two limits are tried on both sides. 15 December is silent and 16 December warns; 31 December
    // is accepted and the next day is refused. The refused date also lies after 15 December, so it
    // warns too. All cases share one wizard, which shows that BtnNext comes back after a refusal.
    const Case cases[] = {
        {"31 December is accepted", date(31, 12), true, true},
        {"1 January of the next year is refused", date(1, 1, year + 1), false, true},
        {"16 December warns", date(16, 12), true, true},
        {"15 December is silent", date(15, 12), true, false},
    };
    TFormNewVar* w = start(TFormVariazioni::KindPEG);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        header(w, c.date);
        boxes.clear();
        // The warning belongs to leaving the field. The event is sent by hand so that the test
        // does not depend on which window has the focus, and boxes is cleared just before it so
        // that only this warning is counted.
        QFocusEvent leave(QEvent::FocusOut);
        QApplication::sendEvent(w->EdtDtaProp, &leave);
        EXPECT_EQ(w->BtnNext->isEnabled(), c.next);
        if (!c.next) {
            EXPECT_EQ(w->Messaggio(), L("La data della variazione deve essere precedente al 31/12/") + yearText());
        }
        ASSERT_EQ(boxes.count(), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_EQ(boxes.last().text, L("Attenzione data variazione successiva al 15/12/") + yearText() + L(". Verificare!"));
            EXPECT_EQ(boxes.last().caption, w->windowTitle());
            EXPECT_EQ(boxes.last().icon, IconWarning);
        }
    }
}

TEST_F(NewVarWizardTest, HeaderNeedsItsData)
{
    TFormNewVar* w = start(TFormVariazioni::KindPEG);
    header(w, QString());
    EXPECT_FALSE(w->BtnNext->isEnabled()) << "no date";
    header(w, date(15, 3), "S", "");
    EXPECT_FALSE(w->BtnNext->isEnabled()) << "no UEB";
    header(w, date(15, 3), "S", "99");
    EXPECT_FALSE(w->BtnNext->isEnabled()) << "a UEB the list does not have";
    header(w, date(15, 3));
    EXPECT_TRUE(w->BtnNext->isEnabled());
    // another side empties the UEB, and its list holds only that side's units
    w->RGApp->SetValue(L("E"));
    // This is why header() sets the side before the unit: the change alone clears the code and
    // takes BtnNext away, though the date is still valid.
    EXPECT_TRUE(w->EdtUEB->GetText().trimmed().isEmpty());
    EXPECT_FALSE(w->BtnNext->isEnabled());
    TCVOraQuery* units = form->DM()->CFUeb;
    units->fetchAll();
    // The loop below would pass on an empty list without checking anything, so at least one unit
    // is required first.
    ASSERT_GT(units->fetchedRecordCount(), 0);
    for (units->first(); !units->eof(); units->next())
        EXPECT_EQ(units->fieldByName(L("APP"))->asString(), L("E"));
}

TEST_F(NewVarWizardTest, BudgetHeaderNeedsOnlyTheDate)
{
    TFormNewVar* w = start(TFormVariazioni::KindBil);
    EXPECT_EQ(w->windowTitle(), L("Autocomposizione Variazioni al Bilancio"));
    header(w, QString());
    EXPECT_FALSE(w->BtnNext->isEnabled());
    // The same date is refused in the plan header, so this also shows that the limit depends on
    // the kind of variation.
    header(w, date(1, 1, year + 1));
    EXPECT_TRUE(w->BtnNext->isEnabled()) << "no date limit on the budget";
}

TEST_F(NewVarWizardTest, PlanChaptersOfTheHeaderSideAndUnitOnly)
{
    TFormNewVar* w = onRows(TFormVariazioni::KindPEG);
    TCVOraQuery* chapters = w->Rows().Frame->CfCapitoliPeg;
    chapters->fetchAll();
    QStringList ids;
    for (chapters->first(); !chapters->eof(); chapters->next())
        ids << chapters->fieldByName(L("IDCAPITOLO"))->asString();
    // Only the set of chapters matters: repeated rows are dropped and the order is fixed before
    // the comparison. The header is side S, unit 10, and 9803 must not be offered.
    ids.removeDuplicates();
    ids.sort();
    EXPECT_EQ(ids, (QStringList{L("9801"), L("9802")}));
}

TEST_F(NewVarWizardTest, RowsWithoutDataAreRefused)
{
    struct Case {
        const char* name;
        int sub;
        const char* centre;
        qint64 aum;
    };
    const Case cases[] = {
        {"chapter row with both amounts zero", TFormNewVar::SubCapitoli, "", 0},
        {"cost-centre row with both amounts zero", TFormNewVar::SubCentriCosto, "0901", 0},
        {"cost-centre row without its centre", TFormNewVar::SubCentriCosto, "", 5000},
    };
    TFormNewVar* w = onRows(TFormVariazioni::KindPEG);
    // One valid row comes first, because a cost-centre row needs a current chapter row and the
    // counts at the end need a number.
    ASSERT_TRUE(chapterRow(w, 9801, 10000, 0));
    const QString number = w->LblNumero->text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // A chapter case uses neither centre nor aum. In the third case the amount is valid,
        // 50,00, so the empty centre alone causes the refusal.
        const bool written = c.sub == TFormNewVar::SubCapitoli ? bool(chapterRow(w, 9802, 0, 0)) : bool(cdcRow(w, c.centre, c.aum, 0));
        EXPECT_FALSE(written);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L("Campi obbligatori non inseriti o errati"));
        EXPECT_EQ(boxes.last().icon, IconWarning);
        EXPECT_EQ(w->Stato(), L("INSERIMENTO")) << "the editors stay as typed";
        if (c.aum) {
            EXPECT_EQ(w->Rows().Sub[c.sub].VarAum->GetAmount(), Amount::fromCents(c.aum));
        }
        // The refused row is still being inserted; cancelling it lets the next case start from a
        // row that is not being edited.
        w->BtnAnnullaCapClick();
    }
    EXPECT_EQ(count("CFVARPEG", number), L("1"));
    EXPECT_EQ(count("CFVARPEGCDC", number), L("0"));
}

TEST_F(NewVarWizardTest, TwoWizardsWithOneProposedNumberEndWithTwoNumbers)
{
    form = openForm(TFormVariazioni::KindPEG);
    auto first = std::make_unique<TFormNewVar>();
    first->show();
    header(first.get(), date(15, 3));
    forward(first.get());
    // a second clerk with a form of his own, proposed the same number before the first one wrote
    TDMVariazioni secondDm;
    TFormVariazioni secondForm;
    secondForm.Setup(&secondDm, L("Comune di Prova - Variazioni"), L("ADMIN"), TFormVariazioni::KindPEG, L("1111110000000000000"));
    secondForm.show();
    auto second = std::make_unique<TFormNewVar>();
    second->show();
    QApplication::processEvents();
    const QString proposed = first->LblNumero->text();
    // Both wizards propose the same number because nothing has been written yet. A number is taken
    // only by the first row stored under it.
    ASSERT_EQ(second->LblNumero->text(), proposed);
    header(second.get(), date(16, 3));
    forward(second.get());

    ASSERT_TRUE(chapterRow(first.get(), 9801, 10000, 0));
    // The first wizard has just written under the proposed number n, so this write is given n + 1.
    // The wizard has to take the number back from the server, or its label and its rows query
    // would point at the other clerk's variation.
    ASSERT_TRUE(chapterRow(second.get(), 9802, 0, 5000));
    const QString given = second->LblNumero->text();
    EXPECT_EQ(first->LblNumero->text(), proposed);
    EXPECT_EQ(given, QString::number(proposed.toLongLong() + 1));
    EXPECT_EQ(second->Rows().LblNumero->text(), given) << "the rows page follows the number given";
    TCVOraQuery* rows = second->ChapterRows();
    rows->fetchAll();
    EXPECT_EQ(rows->fetchedRecordCount(), 1);
    EXPECT_EQ(rows->fieldByName(L("NUMVARPEG"))->asString(), given);
    EXPECT_EQ(count("CFVARPEG", proposed), L("1"));
    EXPECT_EQ(count("CFVARPEG", given), L("1"));
    // done() closes without the balance question that BtnFine would ask, since each variation has
    // a single row and cannot balance. The row locks still have to be released on this path.
    second->done(1);
    first->done(1);
    EXPECT_EQ(locks(), L("0"));
}

TEST_F(NewVarWizardTest, BudgetRowKeepsItsSurplusByTypeAndShowsTheTotals)
{
    TFormNewVar* w = onRows(TFormVariazioni::KindBil);
    TFormNewVar::RowsPage& r = w->Rows();
    QStringList handed;
    QString shownBeforeConfirm;
    // an expenditure row of 100,00 financed by 60,00 of one kind of surplus and 40,00 of another
    ASSERT_TRUE(chapterRow(w, 9801, 10000, 0, "S", 0, [&] {
        // The dialog's driver is set just before the click that opens it and replaced later for
        // the second opening. Box i of the dialog holds surplus type i + 1, so 60,00 goes to type
        // 1 and 40,00 to type 2.
        TFormAvanzoVar::SetDriver([&](TFormAvanzoVar& d) {
            handed = d.Amounts();
            d.EdtApplica[0]->SetText(L("60,00"));
            d.EdtApplica[1]->SetText(L("40,00"));
            return 1;
        });
        ASSERT_TRUE(r.BtnAvanzo->isEnabled());
        r.BtnAvanzo->click();
        shownBeforeConfirm = r.EdtAvanzo->text();
    }));
    ASSERT_EQ(handed.size(), 5);
    for (const QString& a : handed)
        EXPECT_EQ(Amount::parse(a), Amount::fromCents(0)) << "a new row starts from nothing";
    EXPECT_EQ(shownBeforeConfirm, FormatCurrency(Amount::fromCents(10000)));
    const QString number = w->LblNumeroBil->text();
    const QString applied = L("SELECT a.APPLI FROM CFVARBILAV a JOIN CFVARBIL v ON v.IDVARBIL = a.IDVARBIL "
                              "WHERE v.ESER = ? AND v.NUMVARBIL = ? AND a.CODTIPOAVDISAV = ?");
    // The table keeps cents while the dialog takes text: "60,00" is stored as 6000. The array
    // starts at 0 and the types at 1, hence type - 1.
    const char* stored[] = {"6000", "4000", "0", "0", "0"};
    for (int type = 1; type <= 5; ++type)
        EXPECT_EQ(value(applied, {year, number.toLongLong(), type}), L(stored[type - 1])) << "type " << type;
    // the totals of the variation
    EXPECT_EQ(r.Sub[TFormNewVar::SubCapitoli].LblMagg->text(), FormatCurrency(Amount::fromCents(-10000)));
    EXPECT_EQ(r.Sub[TFormNewVar::SubCapitoli].LblMinn->text(), FormatCurrency(Amount::fromCents(0)));
    // The expenditure increase counts as -100,00 in the difference above, and the applied surplus,
    // 60,00 + 40,00, covers it. That is why BtnFine can close the wizard at the end.
    EXPECT_EQ(r.EdtTotAvanzo->text(), FormatCurrency(Amount::fromCents(10000)));
    EXPECT_EQ(r.EdtAvanzo->text(), FormatCurrency(Amount::fromCents(10000)));

    // modifying the row reloads what it applies, and the dialog gets it
    r.Sub[0].BtnModifica->click();
    const QStringList reloaded{L("60,00"), L("40,00"), L("0,00"), L("0,00"), L("0,00")};
    EXPECT_EQ(w->Avanzo(), reloaded);
    // Result 2 cancels the dialog, so AvanzoConfermato() has to stay false even though the dialog
    // received the stored amounts.
    TFormAvanzoVar::SetDriver([&](TFormAvanzoVar& d) {
        handed = d.Amounts();
        return 2;
    });
    r.BtnAvanzo->click();
    EXPECT_EQ(handed.size(), 5);
    // Amounts are compared after parsing, so a difference in how the dialog writes them does not
    // matter.
    for (int i = 0; i < handed.size(); ++i)
        EXPECT_EQ(Amount::parse(handed[i]), Amount::parse(reloaded[i])) << i;
    EXPECT_FALSE(w->AvanzoConfermato());
    r.Sub[0].BtnAnnulla->click();

    // revenue and surplus against expenditure: balanced
    boxes.clear();
    w->BtnFine->click();
    EXPECT_FALSE(w->isVisible()) << lastText().toStdString();
    EXPECT_EQ(w->result(), 1);
    EXPECT_EQ(locks(), L("0"));
}

TEST_F(NewVarWizardTest, AnnullaDeletesTheVariationBuilt)
{
    form = openForm(TFormVariazioni::KindPEG);
    QString number, shown;
    const int result = run(
        [&](TFormNewVar& w) {
            header(&w, date(15, 3));
            forward(&w);
            balancedPegRows(&w);
            shown = w.LblNumero->text();
            w.BtnAnnulla->click();
            return 2;
        },
        number);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(count("CFVARPEG", shown), L("0"));
    // The whole table is counted because count() reaches the details through their chapter rows;
    // with those deleted it would give 0 even if details had been left behind.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARPEGCDC")), L("0"));
    EXPECT_EQ(locks(), L("0"));
}

TEST_F(NewVarWizardTest, AFailedDeletionOnAnnullaIsShownAndKeepsTheWizardOpen)
{
    TFormNewVar* w = onRows(TFormVariazioni::KindPEG);
    ASSERT_TRUE(chapterRow(w, 9801, 10000, 0));
    const QString number = w->LblNumero->text();
    {
        // The refusal lasts for this block only, so the second cancellation below reaches the
        // working deletion.
        RefusingFunction refuse("pkGestVarPeg", "FnCFVarPEGCicloDelCasc", "Cancellazione non riuscita");
        boxes.clear();
        w->BtnAnnulla->click();
        ASSERT_GE(boxes.count(), 1);
        EXPECT_TRUE(lastText().contains(L("Cancellazione non riuscita")));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(count("CFVARPEG", number), L("1"));
    }
    // the row is still the wizard's: it can be changed, then the deletion goes through
    w->Rows().Sub[0].BtnModifica->click();
    w->Rows().Sub[0].VarAum->SetAmount(Amount::fromCents(20000));
    EXPECT_TRUE(w->BtnConfermaCapClick());
    w->BtnAnnulla->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count("CFVARPEG", number), L("0"));
    EXPECT_EQ(locks(), L("0"));
}

TEST_F(NewVarWizardTest, AnnullaWithoutRowsCallsNothing)
{
    TFormNewVar* w = onRows(TFormVariazioni::KindPEG);
    // The spy starts after the rows page is open, so what the opening itself calls is not
    // recorded. With no row written there is nothing to delete or unlock.
    CallSpy spy({{"pkGestVarPeg", "FnCFVarPEGCicloDelCasc"}, {"pkGestVarPeg", "fnCFVarPEGCicloRlkDph"}, {"pkGestVarPeg", "fnCFVarPEGCicloRls"}});
    w->BtnAnnulla->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), 2);
    EXPECT_TRUE(spy.calls.isEmpty()) << spy.calls.join(L("\n")).toStdString();
}

TEST_F(NewVarWizardTest, GoingBackOverRowsAsksBeforeDeleting)
{
    struct Case {
        const char* name;
        int answer;
        bool deleted;
    };
    const Case cases[] = {{"No keeps the rows page and the rows", ResultNo, false}, {"Si deletes and goes back", ResultYes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each answer gets a new form and wizard, because the two cases end on different pages
        // with different rows stored.
        TFormNewVar* w = onRows(TFormVariazioni::KindPEG);
        ASSERT_TRUE(chapterRow(w, 9801, 10000, 0));
        ASSERT_TRUE(chapterRow(w, 9802, 0, 10000));
        const QString number = w->LblNumero->text();
        boxes.clear();
        boxes.push(c.answer);
        w->BtnPrior->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().buttons, BtnSi | BtnNo);
        EXPECT_EQ(w->WizardPages->currentWidget(), c.deleted ? w->TS1 : w->TS2);
        EXPECT_EQ(count("CFVARPEG", number), c.deleted ? L("0") : L("2"));
        if (c.deleted) {
            EXPECT_EQ(w->LblNumero->text(), number) << "the number stays for the next run";
            EXPECT_EQ(locks(), L("0"));
            // forward again: a new variation with the number still shown
            header(w, date(15, 3));
            forward(w);
            EXPECT_FALSE(w->BtnFine->isEnabled());
            ASSERT_TRUE(chapterRow(w, 9801, 10000, 0));
            // The deletion freed the number, so the new first row is stored under it and no higher
            // one is given, unlike the case of two clerks.
            EXPECT_EQ(w->LblNumero->text(), number);
            EXPECT_EQ(count("CFVARPEG", number), L("1"));
        }
        w->done(2);
        // After the answer No the two rows are still stored; they are removed so that the next
        // case does not start with a variation already in the table.
        exec(L("DELETE FROM CFVARPEG"));
        wizard.reset();
        form.reset();
    }
}

TEST_F(NewVarWizardTest, BalanceButtonGivesTheVerdictOrTheTotals)
{
    TFormNewVar* w = onRows(TFormVariazioni::KindPEG);
    ASSERT_TRUE(chapterRow(w, 9801, 10000, 0));
    const QString number = w->LblNumero->text();
    QStringList totals;
    int opened = 0;
    // The totals window is counted to show when it opens: once for the unbalanced variation, and
    // not again when the button gives only the positive verdict.
    TFormControlloQuad::SetDriver([&](TFormControlloQuad& d) {
        ++opened;
        for (int i = 0; i < d.TreeQuadratura->topLevelItemCount(); ++i)
            totals << d.TreeQuadratura->topLevelItem(i)->text(0);
        return 1;
    });
    // not balanced: the server's diagnostics, then the totals of this variation
    boxes.clear();
    ASSERT_TRUE(w->Rows().BtnControlloQuad->isEnabled());
    w->Rows().BtnControlloQuad->click();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(L("non pareggiano"))) << lastText().toStdString();
    ASSERT_EQ(totals.size(), 1);
    EXPECT_TRUE(totals[0].startsWith(L("Variazione N° ") + number)) << totals[0].toStdString();

    // balanced: the verdict alone
    ASSERT_TRUE(cdcRow(w, "0901", 10000, 0));
    // Now 100,00 - 100,00 = 0 and the centre covers the whole increase of 9801. The cost-centre
    // row had to come before this one, while 9801 was still current.
    ASSERT_TRUE(chapterRow(w, 9802, 0, 10000));
    boxes.clear();
    w->Rows().BtnControlloQuad->click();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L(" La quadratura dei dettagli inseriti risulta essere positiva "));
    EXPECT_EQ(boxes.last().caption, w->windowTitle());
    EXPECT_EQ(boxes.last().icon, IconWarning);
    // while a row is being typed the verdict waits
    w->Rows().Sub[0].BtnInserimento->click();
    EXPECT_FALSE(w->Rows().BtnControlloQuad->isEnabled());
    // The unfinished row is dropped first, then the button below cancels the whole variation.
    w->BtnAnnullaCapClick();
    w->BtnAnnulla->click();
}

TEST_F(NewVarWizardTest, ViewAllShowsTheCostCentresOfEveryChapterRow)
{
    exec(L("UPDATE CFCAPITOLIPEG SET CODCDC = '0901' WHERE IDCAPITOLO = 9802"));
    exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA) VALUES (9802, '0901', 200000)"));
    TFormNewVar* w = onRows(TFormVariazioni::KindPEG);
    balancedPegRows(w);
    ASSERT_TRUE(cdcRow(w, "0901", 0, 10000)) << "on 9802, the current chapter row";
    TFormNewVar::RowsPage& r = w->Rows();
    TFormNewVar::SubPageControls& s = r.Sub[TFormNewVar::SubCentriCosto];
    TCVOraQuery* details = w->SubPageRows(TFormNewVar::SubCentriCosto);
    // The rows are fetched again at each call because the button changes what the query returns,
    // and fetchedRecordCount() counts only what has been loaded.
    const auto shown = [&] {
        details->fetchAll();
        return details->fetchedRecordCount();
    };
    r.PC->setCurrentIndex(TFormNewVar::SubCentriCosto);
    EXPECT_EQ(shown(), 1) << "the chapter row's own";
    ASSERT_TRUE(s.BtnViewAll->isEnabled());
    s.BtnViewAll->click();
    // The two rows are +100,00 on 9801 and -100,00 on 9802; the second click on the button goes
    // back to the current chapter's single row.
    EXPECT_EQ(shown(), 2);
    EXPECT_FALSE(s.BtnInserimento->isEnabled()) << "a row needs its chapter row";
    EXPECT_FALSE(s.BtnModifica->isEnabled());
    s.BtnViewAll->click();
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(s.BtnInserimento->isEnabled());
    w->BtnAnnulla->click();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARPEGCDC")), L("0"));
}

TEST_F(NewVarWizardTest, DeletingTheLastChapterRowTakesItsDetailsAndTheEnd)
{
    TFormNewVar* w = onRows(TFormVariazioni::KindPEG);
    ASSERT_TRUE(chapterRow(w, 9801, 10000, 0));
    ASSERT_TRUE(cdcRow(w, "0901", 10000, 0));
    const QString number = w->LblNumero->text();
    TFormNewVar::RowsPage& r = w->Rows();
    // cdcRow() leaves the cost-centre page open, so the chapter page is chosen again before the
    // chapter row is edited.
    r.PC->setCurrentIndex(TFormNewVar::SubCapitoli);
    ASSERT_TRUE(w->BtnFine->isEnabled());
    // The row is deleted from the editing state, and after the answer Yes the wizard has to be
    // back in RICERCA with the lock released, although it stays open.
    r.Sub[0].BtnModifica->click();
    boxes.clear();
    boxes.push(ResultYes);
    r.Sub[0].BtnCancella->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Confermi la cancellazione ?"));
    EXPECT_EQ(count("CFVARPEG", number), L("0"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARPEGCDC")), L("0"));
    EXPECT_EQ(w->Stato(), L("RICERCA"));
    EXPECT_FALSE(r.PC->isTabVisible(TFormNewVar::SubCentriCosto)) << "no chapter row to detail";
    EXPECT_FALSE(w->BtnFine->isEnabled());
    EXPECT_EQ(locks(), L("0"));
}

// A clerk's larger font: the boxes of the unit (the code typed in the header, the code shown over
// the rows) hold a whole code of seven digits.
TEST_F(NewVarWizardTest, TheUnitsBoxesHoldAWholeCodeInTheFontOfTheMoment)
{
    const QFont before = QApplication::font();
    QFont larger = before;
    larger.setPixelSize(20);
    QApplication::setFont(larger);
    // The guard puts the font back on every way out, a failed ASSERT included; the application
    // font is shared, so later tests would otherwise run with the larger one.
    const auto back = qScopeGuard([&] { QApplication::setFont(before); });
    TFormNewVar* w = start(0);
    header(w, date(15, 3));
    const int digits = w->EdtUEB->fontMetrics().horizontalAdvance(L("1010203"));
    // The frame takes space on both sides of the box, so it is subtracted twice before comparing
    // with the width of the seven digits.
    EXPECT_GE(w->EdtUEB->width() - 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth), digits) << "the header's box";
    forward(w);
    QLabel* shown = w->Rows().LblUeb;
    // contentsRect() already leaves out the label's frame and margins, so nothing is subtracted
    // here.
    EXPECT_GE(shown->contentsRect().width(), shown->fontMetrics().horizontalAdvance(L("1010203"))) << "the code over the rows";
}

} // namespace corvan::budget::testing
