// The expenditure form: what each function lists, what the rights allow, the lock of "MODIFICA",
// the opening from an invoice, the year check of a new commitment, and the display of a movement
// with the budget figures, the net of a payment order and its note line.

#include "GestSpesaFormFixture.h"
#include "core/forms/FrameGestAttesa.h"

#include <QScopeGuard>

#include "values/Amount.h"
#include "values/Formats.h"
#include "values/MultiLang.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>

namespace corvan::expenditure::testing {

namespace {

// Takes whole cents, so Euro(3000) is the text for 30,00. Expected labels go through
// FormatCurrency, so the comparisons don't depend on how it writes separators or the currency
// sign.
QString Euro(qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); }

} // namespace

// Runs the same checks for functions 4, 5 and 6, with a new form for each. Before the chapter is
// chosen only the grid's visibility is checked, because the row count, titles and filters are
// those of the list that the choice opens.
TEST_F(GestSpesaFormTest, EachFunctionListsItsMovementsInItsOwnGridUnderItsOwnPageCaption)
{
    // Pages and grids are given by object name, the form in which the loop looks them up. The
    // fixture's chapter has one commitment, one liquidation and three payment orders; the
    // cancelled order 702 and its substitute 703 both count, hence 3.
    const struct {
        int function;
        const char* grid;
        const char* number;
        int listed; // movements of the chapter in the year
        QStringList filters;
        const char* ownPage;
        const char* linkedPage;
    } cases[] = {
        {4, "DBGridImp", "NUMIMP", 1, {L("Tutti"), L("Prenotati")}, "TSImpegni", "TSMandati"},
        {5, "DBGridLiq", "NUMLIQ", 1, {L("Tutti")}, "TSLiquidazioni", "TSImpegni"},
        {6, "DBGridMan", "NUMMAND", 3, {L("Tutti"), L("Annullati")}, "TSMandati", "TSLiquidazioni"},
    };
    // A page's caption depends on the function: TSImpegni reads "Impegni" under function 4 but
    // "Gestione Impegni Collegati" under function 5, where commitments are only linked to the
    // listed liquidations. Two maps therefore hold the two captions of one page.
    const QHash<QString, QString> own{{L("TSImpegni"), L("Impegni")}, {L("TSLiquidazioni"), L("Liquidazioni")}, {L("TSMandati"), L("Mandati")}};
    const QHash<QString, QString> linked{{L("TSImpegni"), L("Gestione Impegni Collegati")},
                                         {L("TSLiquidazioni"), L("Gestione Liquidazioni Collegate")},
                                         {L("TSMandati"), L("Gestione Mandati Collegati")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        TFormGestSpesa* f = open(c.function);
        EXPECT_EQ(f->FormMode, L("VISTE"));
        for (controls::TCVwwDBGrid* g : {f->DBGridImp, f->DBGridLiq, f->DBGridMan})
            EXPECT_EQ(g->isVisibleTo(f), g->objectName() == L(c.grid)) << g->objectName().toStdString();
        // rows() gives -1 for a grid without a model, so the expected counts below also prove that
        // choosing the chapter gave the grid a list.
        chooseChapter();
        EXPECT_EQ(rows(f->CurrentGrid()), c.listed);
        // titles, not field names, over the columns of the list the chapter opened
        QStringList titles;
        for (int i = 0; i < 3; ++i)
            titles << f->CurrentGrid()->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{L("Eser."), L("Numero"), L("Data")}));
        EXPECT_EQ(f->RGFlt->Items(), c.filters);
        // Function 5 has "Tutti" as its only filter, and there the group is hidden although its
        // item is filled in.
        EXPECT_EQ(f->RGFlt->isVisibleTo(f), c.function != 5);
        auto caption = [f](const char* page) { return f->PCImpLiqMan->tabText(f->PCImpLiqMan->indexOf(f->findChild<QWidget*>(L(page)))); };
        EXPECT_EQ(caption(c.ownPage), own.value(L(c.ownPage)));
        EXPECT_EQ(caption(c.linkedPage), linked.value(L(c.linkedPage)));
        // the movement of the first row, shown from the grid
        f->GridDblClick();
        EXPECT_EQ(f->FormMode, L("RICERCA"));
        EXPECT_TRUE(f->PCImpLiqMan->isVisibleTo(f));
        EXPECT_FALSE(f->PView->isVisibleTo(f));
        // Destroys the form before the next pass opens another; f must not be used after this.
        form.reset();
    }
}

// Rights are read by position in the string. "11111" stops at the fifth, so the sixth and the
// tenth count as not granted, while the ten ones used at the end grant both.
TEST_F(GestSpesaFormTest, RightsWithoutTheSixthAndTenthPositionHideTheSpecialFunctionsAndTheCommitmentCommands)
{
    TFormGestSpesa* f = open(4, L("11111"));
    // indexOf gives a negative number for a widget that is not a page of the tool box, so this
    // checks that the page is taken out and not merely disabled.
    EXPECT_LT(f->MainBar->indexOf(f->MFuncSpec), 0) << "\"Funzioni Speciali\" hidden";
    for (QWidget* w : f->MainBar->findChildren<QWidget*>())
        if (w == f->MFuncSpec)
            EXPECT_FALSE(w->isVisibleTo(f));
    // The rights are checked again after a movement is shown, because the command states belong to
    // the mode and "RICERCA" could bring back what "VISTE" hides.
    showMovement("NUMIMP", 701);
    ASSERT_EQ(f->FormMode, L("RICERCA"));
    EXPECT_LT(f->MainBar->indexOf(f->MFuncSpec), 0);
    // every command that needs the commitment right is off, the others follow positions 2 to 5
    for (QWidget* w : std::initializer_list<QWidget*>{f->BtnInserimento, f->BtnModifica, f->BtnStornaTest, f->BtnModificaOggettoImp})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f->NewImp->isEnabled());
    EXPECT_TRUE(f->btnStampa->isEnabled());
    EXPECT_TRUE(f->BtnGenLiq->isEnabled());

    // on a liquidations form the liquidation's commands follow positions 2 to 5 alone
    form.reset();
    f = open(5, L("11111"));
    showMovement("NUMLIQ", 701);
    EXPECT_TRUE(f->BtnModificaOggettoLiq->isEnabled());
    EXPECT_TRUE(f->BtnModifica->isEnabled());
    EXPECT_TRUE(f->BtnInserimento->isEnabled());

    // the sixth position shows the group outside "VISTE" only
    form.reset();
    // With full rights the group is still absent in "VISTE" and appears once the movement is
    // shown, so both the right and the mode are needed.
    f = open(4, L("1111111111"));
    EXPECT_LT(f->MainBar->indexOf(f->MFuncSpec), 0);
    showMovement("NUMIMP", 701);
    EXPECT_GE(f->MainBar->indexOf(f->MFuncSpec), 0);
    EXPECT_TRUE(f->BtnStornaTest->isEnabled());
}

// Follows the lock from "VISTE" through "MODIFICA" back to "RICERCA", probing it as a second
// session. The probe reads the current TMSLOCK just before asking, so it does not present an
// outdated stamp.
TEST_F(GestSpesaFormTest, ModificaLocksTheCommitmentAgainstOtherSessionsUntilTheFormLeavesIt)
{
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    f->BtnModifica->click();
    ASSERT_EQ(f->FormMode, L("MODIFICA"));
    EXPECT_EQ(f->StatusBar->Panel(2)->text(), L("MODIFICA"));
    EXPECT_TRUE(f->BtnCancella->isEnabled());
    // The helper returns the diagnostic on refusal and an empty string when the lock is granted,
    // so an empty text here would mean that the form held no lock.
    const QString refused = otherSessionLocks(101);
    EXPECT_TRUE(refused.contains(L("ADMIN"))) << refused.toStdString();
    // a change of the movement page is refused in "MODIFICA"
    f->PCImpLiqMan->setCurrentWidget(f->TSLiquidazioni);
    EXPECT_EQ(f->PCImpLiqMan->currentWidget(), f->TSImpegni);

    f->BtnAnnulla->click();
    EXPECT_EQ(f->FormMode, L("RICERCA"));
    // A granted probe has no step that gives the lock back, so it comes last, after everything
    // that needs commitment 101 free.
    EXPECT_TRUE(otherSessionLocks(101).isEmpty()) << "leaving released the lock";
}

TEST_F(GestSpesaFormTest, ClosingInModificaAsksAndStaysOpenUnlessConfirmedThenGivesTheLockBack)
{
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    f->BtnModifica->click();
    ASSERT_EQ(f->FormMode, L("MODIFICA"));
    // The answer must be queued before close(), which asks its question while it runs. The "No"
    // has to leave both the mode and the lock as they were.
    boxes.push(ResultNo);
    f->close();
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Sicuro di voler abbandonare?"));
    EXPECT_EQ(boxes.last().caption, L("Gestione Spese"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->FormMode, L("MODIFICA"));
    EXPECT_FALSE(otherSessionLocks(101).isEmpty());

    // The second close is answered "Yes": the form is hidden and the same probe that was refused
    // above is now granted.
    boxes.push(ResultYes);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(otherSessionLocks(101).isEmpty());
}

// Opening from an invoice skips the list: year and number pick the commitment, and the form is in
// "MODIFICA" as soon as open() returns.
TEST_F(GestSpesaFormTest, FromAnInvoiceTheFormChangesTheOneCommitmentAtOnceAndClosesWithoutAsking)
{
    TFormGestSpesa* f = open(4, L("1111111111"), true, QString::number(year), L("701"));
    // The ten ones passed to open() are replaced by the form's own narrower rights, so the
    // caller's rights do not decide what is allowed here.
    EXPECT_EQ(f->FormRights, L("10101"));
    EXPECT_EQ(f->FormMode, L("MODIFICA"));
    EXPECT_EQ(f->EdtNumImp->GetText(), L("701"));
    EXPECT_FALSE(f->btnRicerche->isEnabled());
    EXPECT_FALSE(f->BtnAnnulla->isEnabled());
    EXPECT_FALSE(otherSessionLocks(101).isEmpty()) << "the commitment is locked";
    // a request of another mode comes back to "MODIFICA"
    f->SetFormMode(L("RICERCA"));
    EXPECT_EQ(f->FormMode, L("MODIFICA"));
    EXPECT_FALSE(f->PCImpLiqMan->isTabVisible(f->PCImpLiqMan->indexOf(f->TSLiquidazioni)));
    // The count is compared with its value just before closing, so boxes shown earlier do not
    // matter. The test above shows that an ordinary close from "MODIFICA" does ask.
    const int asked = boxes.count();
    f->close();
    EXPECT_EQ(boxes.count(), asked) << "closing asks nothing";
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(otherSessionLocks(101).isEmpty());
}

// The year check is strict: with a working date in 2025, year 2024 is refused, while 2025 and 2026
// reach the wizard. The counter shows that a refused year does not start the wizard at all.
TEST_F(GestSpesaFormTest, ANewCommitmentOfAYearBeforeTheWorkingDateIsRefusedBeforeAnyWizard)
{
    workingDate(L("15/03/2025"));
    int wizards = 0;
    TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), [&](TFormGestSpesa::WizardCall& call) {
        ++wizards;
        EXPECT_EQ(call.mode, 4);
        return 2;
    });
    const struct {
        const char* year;
        bool refused;
    } cases[] = {{"2024", true}, {"2025", false}, {"2026", false}};
    TFormGestSpesa* f = open(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const int before = wizards, asked = boxes.count();
        f->DBLKEser->SetLookupValue(L(c.year));
        // Enabled by hand and called directly, so that the outcome of the pass rests on the year
        // and not on the state of the command.
        f->NewImp->setEnabled(true);
        f->NewImpClick();
        EXPECT_EQ(wizards - before, c.refused ? 0 : 1);
        if (c.refused) {
            ASSERT_EQ(boxes.count(), asked + 1);
            EXPECT_EQ(boxes.last().text, L("L'anno della data di lavoro è maggiore di quello dell'impegno che si vuole inserire."));
            EXPECT_EQ(boxes.last().caption, L("Gestione Spese"));
        }
    }
    // An empty function takes the wizard away. The year is still 2026 from the last pass, so the
    // click below gets past the year check and reaches the missing wizard.
    TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), {});
    // without the wizard the form says the function is not there yet
    const int asked = boxes.count();
    f->NewImpClick();
    ASSERT_EQ(boxes.count(), asked + 1);
    EXPECT_TRUE(boxes.last().text.startsWith(L("Funzione non ancora disponibile: "))) << boxes.last().text.toStdString();
}

// Amounts are in cents. The available sum is worked out in two steps: 100000 + 20000 - 5000 =
// 115000 is the current appropriation, and 115000 - 30000 committed = 85000 is left.
TEST_F(GestSpesaFormTest, TheCommitmentShowsTheChapterAppropriationLessWhatIsCommitted)
{
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    EXPECT_EQ(f->EdtStanziatoImp->GetAmount().cents(), 100000);
    EXPECT_EQ(f->EdtVarAumImp->GetAmount().cents(), 20000);
    EXPECT_EQ(f->EdtVarDimImp->GetAmount().cents(), 5000);
    EXPECT_EQ(f->EdtStanzAtt->GetAmount().cents(), 115000) << "1000,00 + 200,00 - 50,00";
    EXPECT_EQ(f->EdtTotImp->GetAmount().cents(), 30000);
    EXPECT_EQ(f->EdtDisImp->GetAmount().cents(), 85000);
    EXPECT_EQ(f->LImpIniImp->text(), Euro(30000));
    // two details of one creditor; the tree lists both, the detail page the first
    EXPECT_EQ(f->DbTreeCredImp->NodeCount(), 2);
    EXPECT_TRUE(f->GBImpImp->isVisibleTo(f));
    EXPECT_FALSE(f->LEmptyImpImp->isVisibleTo(f));
    EXPECT_EQ(f->GBTestImp->title(), L(" Dati dell'impegno "));
    // the act's and the centre's texts are kept in two languages: the detail shows one of them
    EXPECT_FALSE(f->EdtCdrImp->currentText().isEmpty()) << "the commitment's centre by its description";
    EXPECT_FALSE(f->EdtRespImp->currentText().isEmpty()) << "and its manager";
    // A text kept in two languages must be split before it is shown; IsJoinedValue would be true
    // for a label that still holds both parts.
    for (QLabel* l : {f->LAttoImpImp, f->LCDRImpImp}) {
        EXPECT_FALSE(l->text().isEmpty()) << l->objectName().toStdString();
        EXPECT_FALSE(IsJoinedValue(l->text())) << l->text().toStdString();
    }
}

TEST_F(GestSpesaFormTest, APaymentOrderShowsItsNetItsStampDutyAndOneNoteLine)
{
    TFormGestSpesa* f = open(6);
    showMovement("NUMMAND", 701);
    ASSERT_EQ(f->EdtNumMan->GetText(), L("701"));
    EXPECT_EQ(f->LImportoImpRit->text(), Euro(3000));
    EXPECT_EQ(f->LImportoImpNetto->text(), Euro(7000)) << "100,00 - 30,00";
    EXPECT_TRUE(f->PCDettagliMan->isTabVisible(f->PCDettagliMan->indexOf(f->TSRitMan)));
    EXPECT_EQ(f->LDesRit->text(), L("Dettagli ritenute manuali"));

    // Codes and captions by case: the unlisted code "X" and a missing code both fall back to
    // "Nessun Bollo". The empty string in the last row stands for NULL in the table.
    const struct {
        const char* code;
        const char* caption;
    } stamps[] = {{"N", "Esente Bollo"},           {"E", "Bollo a Carico Ente"},    {"C", "Bollo a carico Cliente"},
                  {"I", "Esente Bollo per IVA"},   {"T", "Bollo a carico Tesoreria"}, {"X", "Nessun Bollo"},
                  {"", "Nessun Bollo"}};
    for (const auto& s : stamps) {
        SCOPED_TRACE(s.code);
        exec(L("UPDATE CFMANDATI SET BOLLO = ? WHERE IDMAND = 301"), {*s.code ? QVariant(L(s.code)) : QVariant()});
        // The order is changed directly in the table behind the open form, so it must be read
        // again and then displayed before the label can follow.
        f->BtnRefreshClick();
        f->ShowCurrentMovement();
        EXPECT_EQ(f->LblBollo->text(), L(s.caption));
    }

    // the note line: a cancelled order says only that, a substitute names the order it replaces
    exec(L("UPDATE CFMANDATI SET IDMANDSOST = 301 WHERE IDMAND = 302"));
    // Order 702 has just been given a replaced order as well, so it is both cancelled and a
    // substitute, and the cancellation must win. Order 703 holds the key 302 in IDMANDSOST, but
    // its note shows that order's number, 702. The box is 16 higher when there is a note: 112 + 16
    // = 128.
    const struct {
        qint64 number;
        const char* note;
        int height;
    } notes[] = {{701, "", 112}, {702, "Mandato ANNULLATO", 128}, {703, "Mandato sostitutivo del mand. n° 702", 128}};
    for (const auto& n : notes) {
        SCOPED_TRACE(n.number);
        // showMovement picks from the list, so the form has to return to "VISTE" before the next
        // order.
        f->BtnAnnullaClick();
        ASSERT_EQ(f->FormMode, L("VISTE"));
        showMovement("NUMMAND", n.number);
        EXPECT_EQ(f->LblNoteAggMand->text(), L(n.note));
        EXPECT_EQ(f->LblNoteAggMand->isVisibleTo(f), *n.note != 0);
        EXPECT_EQ(f->GrpDatiMand->height(), n.height);
        EXPECT_EQ(f->LMan->text(), L("Mandato"));
    }
}

// A body of two languages with German the language of the session: the order's object and act show
// in German, as the detail does, never joined with the separator.
TEST_F(GestSpesaFormTest, APaymentOrderShowsItsObjectAndActInTheSessionsLanguage)
{
    // The separator stands between the two texts of one column, Italian first and German second.
    // Both the order and its detail get such a value.
    const QString sep(QChar(0x2021));
    exec(L("UPDATE CFMANDATI SET OGGETTO = ? WHERE IDMAND = 301"), {L("Fornitura di carta") + sep + L("Papierlieferung")});
    exec(L("UPDATE CFDETTMANDATI SET OGGETTO = ? WHERE IDMAND = 301"), {L("Carta") + sep + L("Papier")});
    session.setMultiLangOrd(L("0S1S----1"));
    forms::SetLanguageContext({[] { return QStringLiteral("0S1S----1"); }});
    // The language context outlives this test, so the guard puts it and the session's setting back
    // on every way out, including an ASSERT that returns early.
    const auto back = qScopeGuard([this] {
        forms::SetLanguageContext({});
        session.setMultiLangOrd(QString());
    });
    TFormGestSpesa* f = open(6);
    showMovement("NUMMAND", 701);
    EXPECT_EQ(f->EdtOggettoMan->toPlainText(), L("Papierlieferung"));
    EXPECT_FALSE(f->EdtAttoMan->toPlainText().contains(sep)) << f->EdtAttoMan->toPlainText().toStdString();
    EXPECT_FALSE(f->EdtOggettoMan->toPlainText().contains(sep));
}

TEST_F(GestSpesaFormTest, ExportingAnEmptyListSaysSoAndWritesNothing)
{
    QStringList opened;
    // The opener records paths instead of opening documents, so an empty list proves that no
    // export reached it. It refers to a local list and is therefore cleared at the end.
    table::SetDocumentOpener([&](const QString& path) { opened << path; });
    TFormGestSpesa* f = open(4);
    // a chapter without commitments, among all the chapters
    f->ChkFiltroCollegati->click();
    // Chooses the first chapter whose FLCONIMP is "N". If there were none, the selection would
    // stay unchanged and the row check below would stop the test.
    controls::TCVDBTreeView* tree = f->DBTreePEG;
    for (int i = 0; i < tree->NodeCount(); ++i)
        if (tree->NodeOf(tree->NodeAt(i)).values.value(L("FLCONIMP")).toString() == L("N")) {
            tree->setCurrentItem(tree->NodeAt(i));
            break;
        }
    // Zero, not -1: the list is open and has no rows, which is the case the export must recognise.
    ASSERT_EQ(rows(f->DBGridImp), 0);
    f->ExportGrid(TFormGestSpesa::ExportFormat::Text);
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_TRUE(opened.isEmpty());
    // The same call on the chapter with one commitment does write a file, named after the grid, so
    // the silence above came from the empty list.
    chooseChapter();
    f->ExportGrid(TFormGestSpesa::ExportFormat::Text);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(L("DBGridImp.txt"))) << opened[0].toStdString();
    table::SetDocumentOpener({});
}

} // namespace corvan::expenditure::testing

namespace corvan::expenditure::testing {

TEST_F(GestSpesaFormTest, TheDetailFilterKeepsTheLiquidationsOfTheChosenCommitmentDetail)
{
    TFormGestSpesa* f = open(4);
    showMovement("NUMIMP", 701);
    ASSERT_TRUE(f->BtnFiltraPerDettaglio->isEnabled());
    // Selects the tree node by detail number. The loop runs on after a match, which does no harm
    // because the numbers differ within commitment 701.
    auto choose = [f](qint64 detail) {
        controls::TCVDBTreeView* tree = f->DbTreeCredImp;
        for (int i = 0; i < tree->NodeCount(); ++i)
            if (tree->NodeOf(tree->NodeAt(i)).values.value(QStringLiteral("NUMDETTIMP")).toLongLong() == detail)
                tree->setCurrentItem(tree->NodeAt(i));
    };
    // A closed or empty dataset counts as 0, so the cases can compare plain numbers.
    auto liquidations = [this] {
        TDataSet* l = data->CfLiquidazioni;
        return l->active() && !l->isEmpty() ? l->recordCount() : 0;
    };
    ASSERT_EQ(liquidations(), 1);
    // setChecked alone does not emit clicked, so the handler is called by hand, both here and when
    // the filter is switched off.
    f->BtnFiltraPerDettaglio->setChecked(true);
    f->BtnFiltraPerDettaglioClick();
    // Liquidation 701 stands on detail 1, so detail 2 lists none. Going 2, 1, 2 shows that
    // conditions do not pile up: with both in force, the middle step would find 0 instead of 1.
    const struct {
        qint64 detail;
        int listed;
    } cases[] = {{2, 0}, {1, 1}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        choose(c.detail);
        EXPECT_EQ(liquidations(), c.listed);
        EXPECT_EQ(data->CfLiquidazioni->filterSql(), QStringLiteral("NUMDETTIMP = %1").arg(c.detail)) << "the condition replaces the last";
        if (c.listed)
            EXPECT_FALSE(f->LConTotLiq->isHidden()) << "the total of the filtered liquidations is shown";
    }
    // Switching the filter off must drop the condition itself, not only reload the list, so the
    // filter text is checked along with the count.
    f->BtnFiltraPerDettaglio->setChecked(false);
    f->BtnFiltraPerDettaglioClick();
    EXPECT_EQ(liquidations(), 1);
    EXPECT_TRUE(data->CfLiquidazioni->filterSql().isEmpty());
    EXPECT_TRUE(f->LConTotLiq->isHidden());
    // the position among the linked liquidations: "1 di 1" and, unfiltered, "/1"
    f->PCImpLiqMan->setCurrentWidget(f->TSLiquidazioni);
    ASSERT_EQ(f->PCImpLiqMan->currentWidget(), f->TSLiquidazioni);
    EXPECT_EQ(f->LContLiq->text(), QStringLiteral("1 di 1"));
    EXPECT_EQ(f->LConTotLiq->text(), QStringLiteral("/1"));
}

// The codes are checked before and after registration, so the test needs a dispatcher in which no
// earlier test has left the form registered.
TEST_F(GestSpesaFormTest, TheMenuCodesOfTheThreeKindsOpenTheForm)
{
    for (const char* code : {"IMPEGNI", "LIQUIDAZIONI", "MANDATI"})
        EXPECT_FALSE(CommandDispatcher::instance().IsAvailable(L(code))) << code;
    RegisterExpenditureForms();
    for (const char* code : {"IMPEGNI", "LIQUIDAZIONI", "MANDATI"})
        EXPECT_TRUE(CommandDispatcher::instance().IsAvailable(L(code))) << code;
    // The dispatcher is one shared instance and the wizards are registered on the class, so both
    // are cleared here; otherwise later tests would find the form and its wizards already in
    // place.
    CommandDispatcher::instance().Unregister(L("TFormGestSpesa.ShowForm"));
    TFormGestSpesa::RegisterWizard(L("TFormNewLiq.ShowForm"), {});
    TFormGestSpesa::RegisterWizard(L("TFormNewImp.ShowForm"), {});
}

} // namespace corvan::expenditure::testing
