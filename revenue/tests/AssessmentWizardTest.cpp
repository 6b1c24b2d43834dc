// The assessment wizard over a small revenue chapter beside the demo's movements: the runs of its
// kinds, the rows each writes, what going back and cancelling undo, the lock it holds, the number it
// proposes, the checks of its pages, the detail editor on debtors and the budget panel's figures.

#include "revenue/tests/AssessmentWizardFixture.h"

#include <QTest>

namespace corvan::revenue::testing {

// Drives the panel alone, without a wizard, so each figure checked comes from the Refresh call
// just before it. The expected sums follow from the fixture's chapter 12/1 and its assessment
// 9601.
TEST_F(AssessmentWizardTest, TheBudgetPanelWorksTheChaptersSumsInCentsAndCountsEachDestinationOnce)
{
    TPanelCastellettoAcc panel;
    EXPECT_EQ(panel.OpenedPage(), panel.CastellettoUEB118) << "the harmonised page is open at first";
    EXPECT_FALSE(panel.IsPageVisible(panel.CastellettoDest));
    EXPECT_FALSE(panel.IsPageVisible(panel.CastellettoCdC));
    ASSERT_TRUE(panel.RefreshChapter(QString::number(kChapter)));
    const struct {
        controls::TCVCurrencyEdit* figure;
        qint64 cents;
        const char* why;
    } figures[] = {{panel.EdtStanziato, 100000, "appropriation"},
                   {panel.EdtVarAum, 20000, "increases"},
                   {panel.EdtVarDim, 5000, "decreases"},
                   {panel.EdtStanzAtt, 115000, "1000,00 + 200,00 - 50,00"},
                   {panel.EdtTotAcc, 35000, "300,00 with its detail's increase of 50,00"},
                   {panel.EdtDisAcc, 80000, "1150,00 - 350,00"},
                   {panel.LTotCapVinc, 15000, "both destinations of the chapter"},
                   {panel.LTotAccVinc, 8000, "the assessment's destined part, once for the chapter"},
                   {panel.LTotRevVinc, 0, "no collection order"}};
    // Compared as whole cents, so no rounding can hide: 115000 - 35000 must give exactly 80000.
    for (const auto& f : figures)
        EXPECT_EQ(f.figure->GetAmount().cents(), f.cents) << f.why;
    EXPECT_EQ(panel.LUEB->text(), L("1010010"));
    // The harmonised page has its own call, apart from RefreshChapter; its 900,00 is the chapter's
    // IMPCASSA and the code its UEB118.
    ASSERT_TRUE(panel.RefreshHarmonised(QString::number(kChapter)));
    EXPECT_EQ(panel.EdtAssestCassaA->GetAmount().cents(), 90000);
    EXPECT_EQ(panel.lUEB118A->text(), L("1.101.06"));

    // the assessment's totals: "Imp. iniziale" is the header's, the availability what its details leave
    ASSERT_TRUE(panel.RefreshAssessment(L("9601"), Amount::fromCents(30000)));
    // This figure is the argument passed in, while the 350,00 below counts the detail with its
    // variation.
    EXPECT_EQ(panel.LImpIniAcc->GetAmount().cents(), 30000);
    EXPECT_EQ(panel.LTotAccImp->GetAmount().cents(), 35000) << "the detail with its increase";
    EXPECT_EQ(panel.LTotAccVarA->GetAmount().cents(), 5000);
    EXPECT_EQ(panel.LTotAccDis->GetAmount().cents(), 0) << "300,00 + 50,00 - 350,00";
    EXPECT_TRUE(panel.AssessmentAvailable().isZero());
    EXPECT_EQ(panel.LTotAccDaEm->GetAmount().cents(), 35000) << "nothing collected yet";

    // a chapter without destinations leaves the destined figures as they were; no chapter, no call
    panel.LTotCapVinc->SetAmount(Amount::fromCents(1));
    // The one cent set above is a value no sum of the fixture gives, so finding it after the call
    // shows that the destined figure was not written.
    ASSERT_TRUE(panel.RefreshChapter(QString::number(kPlainChapter)));
    EXPECT_EQ(panel.LTotCapVinc->GetAmount().cents(), 1);
    // Nothing is assessed on 13/1, so this figure is written as zero and the 350,00 of 12/1 does
    // not linger.
    EXPECT_EQ(panel.EdtTotAcc->GetAmount().cents(), 0);
    // An empty key makes these calls return false; the cost centre call needs both of its keys.
    EXPECT_FALSE(panel.RefreshChapter(QString()));
    EXPECT_FALSE(panel.RefreshCostCentre(QString(), L("1")));
    EXPECT_FALSE(panel.RefreshCostCentre(QString::number(kChapter), QString()));

    // clearing keeps the harmonised page and the cash budget
    panel.Clear();
    // Cleared means a zero amount and an empty text: a field still showing "0,00" would fail here.
    for (controls::TCVCurrencyEdit* e : {panel.EdtStanziato, panel.EdtStanzAtt, panel.EdtDisAcc, panel.LImpIniAcc, panel.LTotAccDis, panel.LTotCapVinc})
        EXPECT_TRUE(e->GetAmount().isZero() && e->GetText().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(panel.LUEB->text().isEmpty());
    EXPECT_EQ(panel.lUEB118A->text(), L("1.101.06"));
    EXPECT_EQ(panel.EdtAssestCassaA->GetAmount().cents(), 90000);
    // The harmonised figures survive Clear and go only with this second call.
    panel.ClearHarmonised();
    EXPECT_TRUE(panel.lUEB118A->text().isEmpty());
    EXPECT_TRUE(panel.EdtAssestCassaA->GetText().isEmpty());
}

// The whole run of kind 0 through ShowForm: the lambda is the clerk's part while the form is
// shown, and the rows stored are read once it has closed.
TEST_F(AssessmentWizardTest, AFullRunSavesTheHeaderAndTwoDebtorRowsUnderTheNextNumberAndGivesTheLockBack)
{
    const int before = assessments();
    // Both start with a stale text so that the run has to overwrite them: idAcc with the new key,
    // idRev with nothing, since this kind makes no order.
    QString idAcc = L("stale"), idRev = L("stale");
    // An ASSERT that fails inside the lambda leaves only the lambda; the checks after the run
    // still execute.
    const int result = run(idAcc, idRev, 0, false, [&](TFormNewAcc& w) {
        EXPECT_EQ(w.WizardPages->currentWidget(), w.TS1);
        EXPECT_EQ(w.windowTitle(), L("Autocomposizione Accertamenti Passo - 1"));
        EXPECT_EQ(w.RGTipoAcc->ItemIndex(), 0);
        EXPECT_FALSE(w.BtnPrior->isEnabled());
        EXPECT_FALSE(w.BtnFine->isEnabled());
        w.BtnNext->click();
        ASSERT_EQ(w.WizardPages->currentWidget(), w.TS2);
        EXPECT_EQ(w.windowTitle(), L("Autocomposizione Accertamenti Passo - 2"));
        EXPECT_EQ(w.EdtEserAcc->GetText(), QString::number(year));
        // SetUp raised number past its own assessment 9601, so it is the year's highest number
        // plus one.
        EXPECT_EQ(w.EdtNumAcc->GetText(), QString::number(number)) << "the year's next number";
        EXPECT_EQ(w.EdtDataAcc->Date(), QDate::currentDate());
        EXPECT_EQ(w.EdtIdAtto->GetText(), L("0"));
        // The act shown is "0", which the page counts as given, so only the chapter and the amount
        // hold the button back.
        EXPECT_FALSE(w.BtnNext->isEnabled()) << "no chapter, no amount";
        fillHeader(&w);
        EXPECT_TRUE(w.EdtImpDest->isVisibleTo(&w)) << "the chapter has destinations of use";
        EXPECT_TRUE(w.PCastelletto->IsPageVisible(w.PCastelletto->CastellettoDest));
        w.EdtImpDest->SetAmount(Amount::fromCents(12000));
        // Still 1150,00 - 350,00: neither the 500,00 typed nor its destined 120,00 lowers the
        // availability while the assessment is not stored.
        EXPECT_EQ(w.PCastelletto->EdtDisAcc->GetAmount().cents(), 80000);
        EXPECT_EQ(w.PCastelletto->LblDesCap->GetCaption(), L("12/1 - Canoni di prova 12"));
        ASSERT_TRUE(w.BtnNext->isEnabled());
        EXPECT_FALSE(w.BtnFine->isEnabled());
        w.BtnNext->click();
        ASSERT_EQ(w.WizardPages->currentWidget(), w.TS3);
        EXPECT_EQ(w.windowTitle(), L("Autocomposizione Accertamenti Passo - 3"));
        // "Avanti" on the header has stored the assessment already; from here on, going back or
        // cancelling has to delete it.
        EXPECT_EQ(assessments(), before + 1);
        EXPECT_TRUE(w.Locked());
        // The helper sends the row's current TMSLOCK, so the refusal does not come from an
        // outdated stamp.
        EXPECT_TRUE(otherSessionLocks(w.IdAcc()).contains(L("ADMIN"))) << "another session cannot lock it";
        EXPECT_EQ(w.PCastelletto->LImpIniAcc->GetAmount().cents(), 50000);
        EXPECT_EQ(w.PCastelletto->LTotAccDis->GetAmount().cents(), 50000);
        // There is one budget panel, moved to the page being shown: on P3 here, on TS2 when the
        // header is shown again.
        EXPECT_EQ(w.PCastelletto->parentWidget(), w.P3);
        // The history holds the pages left behind, not the current one.
        EXPECT_EQ(w.History(), (QList<int>{TFormNewAcc::PageKind, TFormNewAcc::PageHeader}));
        EXPECT_FALSE(w.BtnFine->isEnabled()) << "no debtor yet";
        EXPECT_FALSE(w.BtnNext->isEnabled()) << "the kind ends with the details";

        // the first debtor starts with the header's act and the availability
        TFrameDettImp* d = w.FrameDettAcc;
        // Nothing has been typed into the row yet: the values checked next are those a new row is
        // given.
        d->BtnInsImpClick();
        EXPECT_EQ(d->Mode(), L("INSERIMENTO"));
        EXPECT_EQ(d->EdtIdAttoImpImp->GetText(), act);
        EXPECT_EQ(d->EdtImportoImpImp->GetAmount().cents(), 50000);
        EXPECT_EQ(d->MOggettoImpImp->GetMLText(), L("Canone di locazione della palestra")) << "the assessment's subject";
        EXPECT_EQ(d->EdtLkCdr->GetText(), numCdr) << "the chapter's centre";
        EXPECT_FALSE(w.BtnPrior->isEnabled()) << "no going back while a row is edited";
        d->FramCredDebNewImp->EdtIdCredDeb->SetText(debtors.at(0));
        d->FramCredDebNewImp->EdtIdCredDebChange();
        // The odd 50 cents must survive the trip through the server: 500,00 - 300,50 leaves
        // 199,50, which the second row then uses up exactly.
        d->EdtImportoImpImp->SetAmount(Amount::fromCents(30050));
        // Ticked for the first row only; the second row's "S", checked after the run, shows that
        // the flag carries over.
        d->CBFlAut->setChecked(true);
        ASSERT_TRUE(d->BtnConfermaImpClick());
        EXPECT_EQ(w.PCastelletto->LTotAccDis->GetAmount().cents(), 19950) << "the totals read again";
        ASSERT_TRUE(addDetail(&w, debtors.at(1), 19950));
        EXPECT_EQ(d->DBTreeDeb->NodeCount(), 2);
        EXPECT_TRUE(w.PCastelletto->LTotAccDis->GetAmount().isZero());
        EXPECT_FALSE(d->btnInsImp->isEnabled()) << "nothing left to assess";
        ASSERT_TRUE(w.BtnFine->isEnabled());
        w.BtnFine->click();
    });
    // 1 is the result of a run that ended with "Fine"; "Annulla" gives 2.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(idRev.isEmpty());
    ASSERT_FALSE(idAcc.isEmpty());
    const qint64 id = idAcc.toLongLong();
    EXPECT_GT(id, 900003) << "past the demo's keys";
    EXPECT_EQ(value(L("SELECT NUMACC FROM CFACCERTAMENTI WHERE IDACC = ?"), {id}), QString::number(number));
    EXPECT_EQ(value(L("SELECT ESER FROM CFACCERTAMENTI WHERE IDACC = ?"), {id}), QString::number(year));
    EXPECT_EQ(value(L("SELECT DTAACC FROM CFACCERTAMENTI WHERE IDACC = ?"), {id}), today());
    EXPECT_EQ(value(L("SELECT IDCAPITOLO FROM CFACCERTAMENTI WHERE IDACC = ?"), {id}), QString::number(kChapter));
    EXPECT_EQ(value(L("SELECT IDATTO FROM CFACCERTAMENTI WHERE IDACC = ?"), {id}), act);
    EXPECT_EQ(cents(L("SELECT IMPINI FROM CFACCERTAMENTI WHERE IDACC = ?"), {id}), 50000);
    EXPECT_EQ(cents(L("SELECT IMPDEST FROM CFACCERTAMENTI WHERE IDACC = ?"), {id}), 12000);
    EXPECT_EQ(value(L("SELECT CODCDR FROM CFACCERTAMENTI WHERE IDACC = ?"), {id}), codCdr);
    ASSERT_EQ(details(idAcc), 2);
    const struct {
        int debtor;
        qint64 cents;
        const char* flAut;
    } rows[] = {{0, 30050, "S"}, {1, 19950, "S"}};
    // The rows are looked up by debtor, so the test does not depend on the order or the row
    // numbers they were stored with.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.debtor);
        const QVariantList key{id, debtors.at(r.debtor).toLongLong()};
        EXPECT_EQ(cents(L("SELECT IMPINI FROM CFDETTACCERTAMENTI WHERE IDACC = ? AND IDCREDDEB = ?"), key), r.cents);
        EXPECT_EQ(value(L("SELECT FLAUT FROM CFDETTACCERTAMENTI WHERE IDACC = ? AND IDCREDDEB = ?"), key), L(r.flAut))
            << "the flags last shown stay for the next row";
        // addDetail is given just a debtor and an amount, so the second row's act is the one the
        // editor filled in.
        EXPECT_EQ(value(L("SELECT IDATTO FROM CFDETTACCERTAMENTI WHERE IDACC = ? AND IDCREDDEB = ?"), key), act);
    }
    // The helper gives back at once a lock it obtains, so the count that follows still has to be
    // zero.
    EXPECT_TRUE(otherSessionLocks(idAcc).isEmpty()) << "Fine gave the lock back";
    EXPECT_EQ(locks(), 0);
}

// Each row of the table sets up one header and tells which of the two buttons it opens. In no case
// are both enabled: a kind either goes on to another page or ends here.
TEST_F(AssessmentWizardTest, TheHeaderPageGoesOnOnlyWhenComplete)
{
    const struct {
        const char* name;
        int kind;
        bool act, chapter;
        qint64 amount;
        bool next, fine;
    } cases[] = {
        {"complete", 0, true, true, 50000, true, false},
        {"no chapter", 0, true, false, 50000, false, false},
        {"amount 0", 0, true, true, 0, false, false},
        {"no act", 0, false, true, 50000, false, false},
        {"booked: the header is its last page", 2, true, true, 50000, false, true},
        {"on residues with an amount", 3, true, true, 50000, false, false},
        {"on residues without one", 3, true, true, 0, false, true},
    };
    // With last year as the last closed one, the current year is open and kinds 0 and 2 can be
    // chosen.
    option("ESERCONSCHIUSO", QString::number(year - 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormNewAcc* w = start();
        // the residue kind needs a closed year: the option's year is moved for the case
        if (c.kind == 3) {
            // The wizard just started opened under last year's option, so it is dropped and
            // another is started once the option has changed.
            wizard.reset();
            option("ESERCONSCHIUSO", QString::number(year));
            w = start();
            EXPECT_EQ(w->RGTipoAcc->ItemIndex(), 3) << "a closed year opens on residues";
        } else {
            w->RGTipoAcc->SetItemIndex(c.kind);
        }
        w->BtnNext->click();
        ASSERT_EQ(w->WizardPages->currentWidget(), w->TS2);
        // On residues the amount cannot be entered, in keeping with the table, where such a header
        // is complete only with amount 0.
        EXPECT_EQ(w->EdtImpAcc->isEnabled(), c.kind != 3);
        EXPECT_FALSE(w->FramCapArt->PCCapitolo->isHidden()) << "the act starts as 0";
        // The amounts are set by code, so the residue case can carry one although its field is
        // disabled for the clerk.
        if (c.chapter)
            fillHeader(w, c.amount);
        else
            w->EdtImpAcc->SetAmount(Amount::fromCents(c.amount));
        // The act is emptied after the rest is filled, so a header that was otherwise complete
        // must close again.
        if (!c.act)
            w->EdtIdAtto->SetText(QString());
        // An empty act hides the chapter choice, while the initial "0" leaves it open.
        EXPECT_EQ(w->FramCapArt->PCCapitolo->isHidden(), !c.act);
        EXPECT_EQ(w->BtnNext->isEnabled(), c.next);
        EXPECT_EQ(w->BtnFine->isEnabled(), c.fine);
        // The wizard goes before the option is put back, so that the next case starts under last
        // year's closing again.
        wizard.reset();
        option("ESERCONSCHIUSO", QString::number(year - 1));
    }
}

// Two refusals of the same stored header, one for its act and one for its number; after each the
// page must be ready for another "Avanti" with nothing stored.
TEST_F(AssessmentWizardTest, AHeaderTheServerRefusesKeepsThePageAndProposesTheNumberAgain)
{
    TFormNewAcc* w = start();
    w->BtnNext->click();
    fillHeader(w);
    const int before = assessments();
    // act "0" is no act for the server
    w->EdtIdAtto->SetText(L("0"));
    // The page accepts "0" as an act, so the button is open and the refusal has to come from the
    // stored call.
    ASSERT_TRUE(w->BtnNext->isEnabled());
    boxes.clear();
    w->BtnNext->click();

    EXPECT_EQ(w->WizardPages->currentWidget(), w->TS2);
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes().first().text, L("L'atto dell'accertamento è obbligatorio."));
    // TearDown fails on any error box still recorded, so an expected one is cleared as soon as it
    // has been checked.
    boxes.clear();
    EXPECT_EQ(assessments(), before);
    EXPECT_TRUE(w->IdAcc().isEmpty());
    EXPECT_EQ(w->MOggettoAcc->GetMLText(), L("Canone di locazione della palestra")) << "what was typed stays";

    // another session stores the number shown in the meantime: the next one is proposed
    w->EdtIdAtto->SetText(act);
    chooseChapter(w->Testata, 12); // the act's centre restricts the chapters again
    ASSERT_TRUE(w->BtnNext->isEnabled());
    const qint64 other = body->openSession();
    // The stored insert is called directly for a second session, with the very number the wizard
    // is showing, to produce the clash.
    const db::CallResult r = call(L("pkGestEntrateAcc"), L("fnCfAccertamentiIns"),
                                  {QString::number(year), QString::number(number), QDate::currentDate().toString(L("dd/MM/yyyy")), act,
                                   L("Altro"), codCdr, QString::number(kChapter), L("10,00"), L("0"), QString(), QString::number(other), L("?"),
                                   L("?")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    w->BtnNext->click();
    // The act, chapter and amount are valid this time, so the number is all that can stop the
    // header.
    EXPECT_EQ(w->WizardPages->currentWidget(), w->TS2) << "the clash keeps the header";
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.boxes().first().text.contains(QString::number(number))) << boxes.boxes().first().text.toStdString();
    boxes.clear();
    // If 5 was shown and has been taken, the field now reads 6, and the next "Avanti" stores 6
    // without further typing.
    EXPECT_EQ(w->EdtNumAcc->GetText(), QString::number(number + 1));
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    EXPECT_EQ(value(L("SELECT NUMACC FROM CFACCERTAMENTI WHERE IDACC = ?"), {w->IdAcc().toLongLong()}), QString::number(number + 1));
    w->BtnAnnulla->click();
}

// Storing the header and locking it are two calls. When the second one fails the first has already
// made a row, which the wizard must delete before it stays on the page.
TEST_F(AssessmentWizardTest, AHeaderWhoseLockIsRefusedIsNotLeftBehind)
{
    TFormNewAcc* w = start();
    w->BtnNext->click();
    fillHeader(w);
    const int before = assessments();
    {
        // The braces bound the refusal: the destructor puts the real function back, so the second
        // "Avanti" can get its lock.
        RefusedCall refused("pkGestEntrateAcc", "fnCFAccCFRevRlkDph", "Accertamento bloccato da un altro utente");
        boxes.clear();
        w->BtnNext->click();
    }
    EXPECT_EQ(w->WizardPages->currentWidget(), w->TS2);
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes().first().text, L("Accertamento bloccato da un altro utente"));
    boxes.clear();
    // This count alone would also hold if the insert had never run; the refusal comes from the
    // lock call, which needs a stored row.
    EXPECT_EQ(assessments(), before) << "the header made is deleted again";
    EXPECT_TRUE(w->IdAcc().isEmpty());
    EXPECT_FALSE(w->Locked());
    // the number is free again: the next "Avanti" takes it
    EXPECT_EQ(w->EdtNumAcc->GetText(), QString::number(number));
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    EXPECT_EQ(assessments(), before + 1);
    w->BtnAnnulla->click();
    // This time the lock was granted, so it is "Annulla" that removes the assessment.
    EXPECT_EQ(assessments(), before);
}

// Takes one assessment of 500,00 through each refusal in turn, first those of the editor and then
// those of the server. The steps build on one another: a field left wrong by one would stop the
// next too early.
TEST_F(AssessmentWizardTest, DebtorRowsAreRefusedWithClearMessagesAndKeepWhatWasTyped)
{
    TFormNewAcc* w = start();
    toDetails(w, 50000);
    TFrameDettImp* d = w->FrameDettAcc;
    const QString id = w->IdAcc();

    // no debtor: refused before any call
    d->BtnInsImpClick();
    // A text of its own, different from the subject a new row is given, so that a refusal which
    // filled the row again would be noticed.
    d->MOggettoImpImp->SetMLText(L("Oggetto scritto"));
    movements::testing::RefusedAsIncomplete(d, boxes, L("Debitore"));
    EXPECT_EQ(d->MOggettoImpImp->GetMLText(), L("Oggetto scritto"));

    // a creditor that is no debtor is not valid in the debtor frame
    const QString creditor = value(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'C'"));
    // The fixture's debtors carry the flags D and E; this one carries C.
    d->FramCredDebNewImp->EdtIdCredDeb->SetText(creditor);
    boxes.clear();
    d->FramCredDebNewImp->EdtIdCredDebChange();
    ASSERT_EQ(boxes.count(), 1) << "the code is not dropped without a word";
    EXPECT_EQ(boxes.last().text, L("Il codice %1 è di un creditore, non di un debitore.").arg(creditor));
    // After the message the row still counts as having no debtor, so the confirmation stops at the
    // same field as before.
    movements::testing::RefusedAsIncomplete(d, boxes, L("Debitore"));

    // a cost centre is optional, but one typed must exist
    d->FramCredDebNewImp->EdtIdCredDeb->SetText(debtors.at(0));
    d->FramCredDebNewImp->EdtIdCredDebChange();
    d->EdtLkCdc->SetText(L("9999"));
    movements::testing::RefusedAsIncomplete(d, boxes, L("C.d.C."));
    // Emptied again, or the next confirmation would stop at the cost centre and never reach the
    // server's check of the amount.
    d->EdtLkCdc->SetText(QString());

    // more than the assessment holds: the server says what is left
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(50001));
    boxes.clear();
    EXPECT_FALSE(d->BtnConfermaImpClick());
    ASSERT_GE(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(L("supera la disponibilità dell'accertamento"))) << boxes.last().text.toStdString();
    boxes.clear();
    // A refused row stays in insertion with its amount, so the clerk can correct it; nothing was
    // stored and "Fine" stays closed.
    EXPECT_EQ(d->Mode(), L("INSERIMENTO"));
    EXPECT_EQ(d->EdtImportoImpImp->GetAmount().cents(), 50001);
    EXPECT_EQ(details(id), 0);
    EXPECT_FALSE(w->BtnFine->isEnabled());

    // two rows that together pass the amount: the second is refused
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(40000));
    ASSERT_TRUE(d->BtnConfermaImpClick());
    // 500,00 - 400,00 leaves 100,00, so this second row is one cent too much.
    EXPECT_FALSE(addDetail(w, debtors.at(1), 10001));
    boxes.clear();
    EXPECT_EQ(details(id), 1);
    // The refused row is still open for insertion; it has to be cancelled to get back to RICERCA,
    // where "Modifica" starts.
    d->BtnAnnullaImpClick();
    EXPECT_EQ(d->Mode(), L("RICERCA"));

    // a change above the amount is refused as well; "Annulla" shows the row again
    d->BtnUpdImpClick();
    EXPECT_EQ(d->Mode(), L("MODIFICA"));
    // Again one cent above the whole assessment, this time by changing the row already stored.
    d->EdtImportoImpImp->SetAmount(Amount::fromCents(50001));
    EXPECT_FALSE(d->BtnConfermaImpClick());
    boxes.clear();
    EXPECT_EQ(d->Mode(), L("MODIFICA"));
    // The stored row keeps its 400,00; only the editor shows the refused amount, until "Annulla"
    // reads the row back.
    EXPECT_EQ(cents(L("SELECT IMPINI FROM CFDETTACCERTAMENTI WHERE IDACC = ?"), {id.toLongLong()}), 40000);
    d->BtnAnnullaImpClick();
    EXPECT_EQ(d->EdtImportoImpImp->GetAmount().cents(), 40000);

    // "Cancella" only after "Modifica", and it asks
    EXPECT_FALSE(d->BtnDelImp->isEnabled());
    // The count is handed over as a function because it has to be read again around the question;
    // 1 is the number of rows before the deletion.
    movements::testing::DeletionAsksFirst(d, boxes, [&] { return details(id); }, 1);
    // With its only row gone the assessment has its full 500,00 available, and without a debtor
    // "Fine" closes again.
    EXPECT_EQ(w->PCastelletto->LTotAccDis->GetAmount().cents(), 50000) << "the totals read again";
    EXPECT_FALSE(w->BtnFine->isEnabled());
    w->BtnAnnulla->click();
}

// The editor's class also serves expenditure; what is checked here is the assessment's side of it:
// the object names, the caption of the second flag and the button that is not shown.
TEST_F(AssessmentWizardTest, TheDebtorEditorIsTheAssessmentsOwn)
{
    TFormNewAcc* w = start();
    TFrameDettImp* d = w->FrameDettAcc;
    // The controls are looked up by object name, which differs from the member names used
    // elsewhere in these tests.
    for (const char* name : {"EdtDataImp", "EdtImportoImp", "EdtIdAttoImp", "MOggettoImp", "EdtCDRImp", "EdtRespImp", "EdtCDCImp",
                             "FramCredDebNewAcc", "DBTreeDeb", "btnInsImp", "BtnUpdImp", "BtnDelImp", "btnConfermaImp", "btnAnnullaImp"})
        EXPECT_TRUE(w->findChild<QWidget*>(L(name))) << name;
    EXPECT_EQ(d->CBFLAutSc->text(), L("Entrata a calcolo"));
    EXPECT_FALSE(d->BtnDettagliCredDeb2->isVisibleTo(w));
    toDetails(w, 20000);
    ASSERT_TRUE(addDetail(w, debtors.at(0), 5000));
    // "Entrata a calcolo" goes with "Automatico"; a new row keeps the flags last shown
    d->BtnUpdImpClick();
    // The row was stored without "Automatico", so the dependent box is closed; hence the next
    // lines tick "Automatico" first.
    EXPECT_FALSE(d->CBFLAutSc->isEnabled());
    d->CBFlAut->setChecked(true);
    d->CBFLAutSc->setChecked(true);
    ASSERT_TRUE(d->BtnConfermaImpClick());
    d->BtnInsImpClick();
    // These are the flags of the row just confirmed, carried into the new one.
    EXPECT_TRUE(d->CBFlAut->isChecked());
    EXPECT_TRUE(d->CBFLAutSc->isChecked());
    // 200,00 - 50,00 already given to the first row.
    EXPECT_EQ(d->EdtImportoImpImp->GetAmount().cents(), 15000) << "what is left of the assessment";
    // clearing the act clears what came with it
    EXPECT_FALSE(d->EdtAttoImpImp->GetMLText().isEmpty());
    // Emptying the act takes away its description, the subject and the manager, even in a row not
    // stored yet.
    d->EdtIdAttoImpImp->SetText(QString());
    EXPECT_TRUE(d->EdtAttoImpImp->GetMLText().isEmpty());
    EXPECT_TRUE(d->MOggettoImpImp->GetMLText().isEmpty());
    EXPECT_TRUE(d->EdtLkResp->GetText().isEmpty());
    // This drops the second row, so the query on the assessment alone finds just the first.
    d->BtnAnnullaImpClick();
    EXPECT_EQ(value(L("SELECT FLAUTSC FROM CFDETTACCERTAMENTI WHERE IDACC = ?"), {w->IdAcc().toLongLong()}), L("S"));
    w->BtnAnnulla->click();
}

// Cancels once from each page of kind 0. The further the page, the more there is to undo: nothing
// on the first two, the header, two debtor rows and the lock on the third.
TEST_F(AssessmentWizardTest, AnnullaLeavesNothingBehindOnEveryPage)
{
    const int before = assessments();
    // Counts the details of all assessments, so rows left without their header would show up too.
    const qint64 rowsBefore = cents(L("SELECT COUNT(*) FROM CFDETTACCERTAMENTI"));
    for (int page : {TFormNewAcc::PageKind, TFormNewAcc::PageHeader, TFormNewAcc::PageDetails}) {
        SCOPED_TRACE(page);
        QString idAcc, idRev;
        const int result = run(idAcc, idRev, 0, false, [&](TFormNewAcc& w) {
            if (page >= TFormNewAcc::PageHeader)
                w.BtnNext->click();
            if (page == TFormNewAcc::PageHeader)
                fillHeader(&w);
            if (page == TFormNewAcc::PageDetails) {
                fillHeader(&w);
                w.BtnNext->click();
                ASSERT_TRUE(addDetail(&w, debtors.at(0), 20000));
                ASSERT_TRUE(addDetail(&w, debtors.at(1), 30000));
                // Proves that there is something to undo: without it the counts after the run
                // would hold even if nothing had been stored.
                EXPECT_EQ(assessments(), before + 1);
            }
            // Makes sure the steps reached the page meant; otherwise "Annulla" would be tried on
            // another one.
            ASSERT_EQ(w.CurrentPage(), page);
            w.BtnAnnulla->click();
        });
        EXPECT_EQ(result, 2);
        // The caller gets no key, even when an assessment had been made and deleted again.
        EXPECT_TRUE(idAcc.isEmpty());
        EXPECT_EQ(assessments(), before);
        EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFDETTACCERTAMENTI")), rowsBefore);
        EXPECT_EQ(locks(), 0);
    }
}

// Going back over the header's "Avanti" undoes it in the database but not on the page: the stored
// rows go, what was typed stays, and the next "Avanti" stores it anew.
TEST_F(AssessmentWizardTest, BackFromTheDetailsDeletesTheAssessmentAndAvantiMakesANewOneFromTheSameHeader)
{
    TFormNewAcc* w = start();
    const int before = assessments();
    w->BtnNext->click();
    fillHeader(w);
    w->EdtImpDest->SetAmount(Amount::fromCents(7000));
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    // Kept for comparison, since the wizard forgets the key when it goes back.
    const QString first = w->IdAcc();
    ASSERT_TRUE(addDetail(w, debtors.at(0), 20000));
    ASSERT_TRUE(w->BtnPrior->isEnabled());
    w->BtnPrior->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_TRUE(w->BackFlag());
    EXPECT_EQ(assessments(), before) << "going back deleted it";
    EXPECT_EQ(details(first), 0);
    EXPECT_TRUE(w->IdAcc().isEmpty());
    EXPECT_EQ(locks(), 0);
    // the header stays as typed, the figures of its chapter are shown again
    EXPECT_EQ(w->EdtIdAtto->GetText(), act);
    EXPECT_EQ(w->EdtImpAcc->GetAmount().cents(), 50000);
    // The deletion has freed the number, so the same one is shown again.
    EXPECT_EQ(w->EdtNumAcc->GetText(), QString::number(number));
    EXPECT_EQ(w->EdtImpDest->GetAmount().cents(), 7000) << "the destined amount typed stays too";
    EXPECT_TRUE(w->EdtImpDest->isVisibleTo(w));
    EXPECT_EQ(w->PCastelletto->parentWidget(), w->TS2);
    // 800,00 as before the first "Avanti": the deleted 500,00 does not count against the chapter.
    EXPECT_EQ(w->PCastelletto->EdtDisAcc->GetAmount().cents(), 80000);
    ASSERT_TRUE(w->BtnNext->isEnabled());
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    // The number is the same but the key is new, so nothing may hold on to the first key across
    // the step back.
    EXPECT_NE(w->IdAcc(), first);
    EXPECT_EQ(value(L("SELECT NUMACC FROM CFACCERTAMENTI WHERE IDACC = ?"), {w->IdAcc().toLongLong()}), QString::number(number));
    EXPECT_EQ(cents(L("SELECT IMPDEST FROM CFACCERTAMENTI WHERE IDACC = ?"), {w->IdAcc().toLongLong()}), 7000);
    EXPECT_EQ(w->FrameDettAcc->DBTreeDeb->NodeCount(), 0) << "a new assessment has no rows";
    w->BtnAnnulla->click();
}

// Makes two assessments of different kinds in one window, then leaves. It follows what "Fine" must
// reset between them: the history, the act, the amount, the number and the lock.
TEST_F(AssessmentWizardTest, TheCyclicFlagStartsTheNextHeaderAfterFine)
{
    const int before = assessments();
    QString idAcc, idRev;
    const int result = run(idAcc, idRev, 0, true, [&](TFormNewAcc& w) {
        // a booked assessment: the header alone, without a lock
        w.RGTipoAcc->SetItemIndex(TFormNewAcc::KindPrenotato);
        w.BtnNext->click();
        fillHeader(&w, 12345);
        ASSERT_TRUE(w.BtnFine->isEnabled());
        w.BtnFine->click();
        EXPECT_EQ(assessments(), before + 1);
        // After "Fine" the wizard still gives the key of the assessment it finished, although the
        // page already shows an empty header.
        const QString booked = w.IdAcc();
        EXPECT_EQ(details(booked), 0);
        EXPECT_EQ(locks(), 0);
        EXPECT_TRUE(w.isVisible()) << "the cyclic run goes on";
        EXPECT_EQ(w.WizardPages->currentWidget(), w.TS2);
        // With an empty history there is no way back into the assessment just finished, which
        // going back from its details would have deleted.
        EXPECT_TRUE(w.History().isEmpty());
        EXPECT_FALSE(w.BtnPrior->isEnabled());
        EXPECT_EQ(w.EdtNumAcc->GetText(), QString::number(number + 1));
        EXPECT_EQ(w.EdtIdAtto->GetText(), L("0"));
        EXPECT_TRUE(w.EdtImpAcc->GetAmount().isZero());
        // the next one with its debtors, in the same window
        w.RGTipoAcc->SetItemIndex(TFormNewAcc::KindAccertamento);
        fillHeader(&w, 20000);
        w.BtnNext->click();
        ASSERT_EQ(w.WizardPages->currentWidget(), w.TS3);
        ASSERT_TRUE(addDetail(&w, debtors.at(1), 20000));
        w.BtnFine->click();
        EXPECT_EQ(w.WizardPages->currentWidget(), w.TS2);
        // The booked assessment took number and this one number + 1, so number + 2 is proposed.
        EXPECT_EQ(w.EdtNumAcc->GetText(), QString::number(number + 2));
        EXPECT_EQ(locks(), 0) << "Fine gave the lock back";
        // the form closes only through "Annulla", which on the header deletes nothing
        w.BtnAnnulla->click();
    });
    // The result is 2 although two assessments were stored: in a cyclic run the caller cannot tell
    // from it that nothing was made.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(assessments(), before + 2);
    EXPECT_EQ(value(L("SELECT NUMACC FROM CFACCERTAMENTI WHERE IDACC = ?"), {idAcc.toLongLong()}), QString::number(number + 1))
        << "the caller gets the last assessment made";
}

// Residues are offered when the last closed year is this one or a later one; otherwise the other
// kinds are. Each case checks the kind the wizard opens on and then asks for one it must refuse.
TEST_F(AssessmentWizardTest, TheKindOnResiduesBelongsToClosedYearsOnly)
{
    const struct {
        const char* name;
        int closed; // the option's year relative to this one; 99: no option
        bool residue;
    } cases[] = {{"no option", 99, false}, {"closed last year", -1, false}, {"closed this year", 0, true}, {"closed next year", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed in each case, so that "no option" really has none and does not depend on what
        // was set before.
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'"));
        if (c.closed != 99)
            option("ESERCONSCHIUSO", QString::number(year + c.closed));
        TFormNewAcc* w = start();
        EXPECT_EQ(w->ResidueYear(), c.residue);
        EXPECT_EQ(w->RGTipoAcc->ItemIndex(), c.residue ? 3 : 0);
        boxes.clear();
        // Picks a kind from the wrong side: an ordinary one when the year is closed, the residues
        // when it is not.
        w->RGTipoAcc->SetItemIndex(c.residue ? 1 : 3);
        // Exactly one message: putting the choice back must not raise a second one.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, c.residue ? L("Opzione non disponibile per esercizi precedenti o uguali all'ultimo consuntivo chiuso")
                                               : L("Opzione disponibile solo per esercizi per i quali è stato chiuso il consuntivo"));
        EXPECT_EQ(boxes.last().icon, int(IconInfo));
        // The refused choice falls back to the kind the wizard opened on.
        EXPECT_EQ(w->RGTipoAcc->ItemIndex(), c.residue ? 3 : 0);
        boxes.clear();
        wizard.reset();
    }
}

TEST_F(AssessmentWizardTest, AWorkingDateOtherThanTodayWarnsAndTheNumberIsProposedAllTheSame)
{
    // One day back, or one forward on the 1st, so the date stays in the same month and year: 15
    // becomes 14, and 1 January becomes 2 January, not 31 December. The number expected is that of
    // the current year.
    main->WorkDate = QDate::currentDate().addDays(QDate::currentDate().day() > 1 ? -1 : 1).toString(L("dd/MM/yyyy"));
    TFormNewAcc* w = start();
    // Drops whatever the start may have shown, so the one message counted belongs to "Avanti".
    boxes.clear();
    w->BtnNext->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Attenzione: la data di lavoro differisce dalla data odierna"));
    EXPECT_EQ(boxes.last().icon, int(IconWarning));
    EXPECT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_EQ(w->EdtNumAcc->GetText(), QString::number(number));
}

// The chapter the revenue form's tree stands on is handed to the header, which stands on it once the
// act lets it; with none proposed the chapter waits for the clerk.
TEST_F(AssessmentWizardTest, TheHeaderStandsOnTheChapterProposedOnceTheActAllowsIt)
{
    TFormNewAcc* w = start();
    w->BtnNext->click();
    // The pass without a proposal comes second, so it also shows that the chapter of the first
    // does not linger.
    for (const qint64 proposed : { kChapter, qint64(0) }) {
        SCOPED_TRACE(proposed);
        w->Testata->Initialize(QString::number(year), proposed ? QString::number(proposed) : QString());
        // The act is emptied after Initialize, so that typing it is a real change and not the same
        // text again.
        w->EdtIdAtto->SetText(QString());
        w->EdtIdAtto->setFocus();
        // Typed key by key as a clerk does, where the other tests set the text in one go.
        QTest::keyClicks(w->EdtIdAtto, act);
        // Lets pending events run before the chapter is read.
        QApplication::processEvents();
        EXPECT_EQ(w->Testata->IdCapitolo(), proposed ? QString::number(proposed) : QString());
    }
}

TEST_F(AssessmentWizardTest, TheActFillsAnEmptySubjectAndTheDestinedAmountNeedsAChapterWithDestinations)
{
    TFormNewAcc* w = start();
    w->BtnNext->click();
    // a subject already typed stays; the placeholder of no act does not
    const QString actSubject = value(L("SELECT OGGETTO FROM CFATTI WHERE IDATTO = ?"), {act.toLongLong()});
    // "Scritto prima" must survive the choice of the act; the empty text and the placeholder must
    // give way to the act's own subject.
    const struct {
        const char* typed;
        bool kept;
    } subjects[] = {{"Scritto prima", true}, {"", false}, {"Atto non specificato", false}};
    for (const auto& s : subjects) {
        SCOPED_TRACE(s.typed);
        // Emptying the act also clears the subject left by the previous case and makes the SetText
        // further down a real change.
        w->EdtIdAtto->SetText(QString());
        EXPECT_TRUE(w->MOggettoAcc->GetMLText().isEmpty()) << "no act, no subject";
        w->MOggettoAcc->SetMLText(L(s.typed));
        w->EdtIdAtto->SetText(act);
        EXPECT_EQ(w->MOggettoAcc->GetMLText(), s.kept ? L(s.typed) : actSubject);
        EXPECT_FALSE(w->EdtAttoAcc->GetMLText().isEmpty());
    }
    // a chapter without destinations: no destined amount, and "0" goes to the server
    fillHeader(w, 40000, 13);
    EXPECT_FALSE(w->EdtImpDest->isVisibleTo(w));
    EXPECT_FALSE(w->PCastelletto->IsPageVisible(w->PCastelletto->CastellettoDest));
    EXPECT_TRUE(w->EdtCodGestAcc->isEnabled());
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    // COALESCE lets a null pass as well as a zero: either means that nothing is destined.
    EXPECT_EQ(value(L("SELECT COALESCE(IMPDEST, 0) FROM CFACCERTAMENTI WHERE IDACC = ?"), {w->IdAcc().toLongLong()}), L("0"));
    // Back to the header, which deletes this assessment and makes the chapter editable for the
    // last check.
    w->BtnPrior->click();
    // no chapter: the panel and the management code are emptied
    w->FramCapArt->IdCapitolo->SetText(QString());
    EXPECT_FALSE(w->EdtCodGestAcc->isEnabled());
    EXPECT_TRUE(w->PCastelletto->EdtStanziato->GetText().isEmpty());
    EXPECT_FALSE(w->BtnNext->isEnabled());
}

// Mode 1 starts from a stored assessment, 9601, and shows the generation page alone. The run takes
// its one row across, generates, confirms, and so ends the form with the new order's key.
TEST_F(AssessmentWizardTest, GeneraReversaleShowsOnlyTheGenerationAndEndsWithTheConfirmedOrder)
{
    // With N the order is confirmed without a management code and no answer has to be queued; the
    // next test sets S and is asked.
    option("FLSIOPE", L("N"));
    option("MODBOLLOREV", L("E"));
    // Here idAcc is an input, the assessment to collect; idRev starts stale and must come back as
    // the new order.
    QString idAcc = L("9601"), idRev = L("stale");
    // Copied out during the run, because the form closes and its CFGENERAREV rows are gone by the
    // time they are checked.
    QString caption, stamp, moved, noInvoices, centre, manager, chapter;
    // Each starts with the opposite of what is expected, so steps that never ran cannot pass.
    bool onPage = false, prior = true, next = true;
    const int result = run(idAcc, idRev, 1, false, [&](TFormNewAcc& w) {
        caption = w.windowTitle();
        centre = w.FrameGenera->LCentro->text();
        manager = w.FrameGenera->LResp->text();
        chapter = w.FrameGenera->LCapitolo->text();
        onPage = w.WizardPages->currentWidget() == w.TS4;
        prior = w.BtnPrior->isVisible();
        next = w.BtnNext->isVisible();
        stamp = w.FrameGenera->LblBollo->text();
        w.FrameGenera->TreeN->setCurrentItem(w.FrameGenera->TreeN->topLevelItem(0));
        w.FrameGenera->BtnSelezionaClick();
        // a row without invoices moves whole, as kind 0 with what is not covered by invoices
        moved = value(L("SELECT IMPREV FROM CFGENERAREV WHERE IDACC = 9601 AND FLSELEZIONE = 'S'"));
        noInvoices = value(L("SELECT DISPREVNOFAT FROM CFGENERAREV WHERE IDACC = 9601"));
        w.FrameGenera->GenerateClick(false);
        w.FrameGenera->BtnConfermaGenClick();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(caption, L("Generazione reversali"));
    EXPECT_TRUE(onPage);
    EXPECT_FALSE(prior);
    EXPECT_FALSE(next);
    EXPECT_EQ(stamp, L("Bollo a Carico Ente"));
    // the assessment's centre and manager by their descriptions, its chapter with its own
    EXPECT_EQ(centre, value(L("SELECT DESCDR FROM VWFRMCFCENTRIRESP WHERE NUMCDR = ? AND CODRESP = ?"), {numCdr.toLongLong(), codResp}).section(QChar(0x2021), 0, 0));
    EXPECT_FALSE(manager.isEmpty());
    EXPECT_NE(manager, codResp);
    EXPECT_EQ(chapter, L("12 1 Canoni di prova 12"));
    // In cents: the detail's 300,00 and its increase of 50,00.
    EXPECT_EQ(moved, L("35000"));
    EXPECT_EQ(noInvoices, L("35000"));
    ASSERT_FALSE(idRev.isEmpty());
    EXPECT_EQ(value(L("SELECT SUM(IMPINI) FROM CFDETTREVERSALI WHERE IDREV = ?"), {idRev.toLongLong()}), L("35000"));
    // One read for two facts: the stamp choice E was stored, and CODSESGEN is null, shown as "-".
    // Before the confirmation a generated order does carry a CODSESGEN.
    EXPECT_EQ(value(L("SELECT BOLLO || ' ' || COALESCE(CAST(CODSESGEN AS VARCHAR(10)), '-') FROM CFREVERSALI WHERE IDREV = ?"),
                    {idRev.toLongLong()}),
              L("E -"));
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFGENERAREV")), L("0"));
}

// Each case queues a refusal to one question: No to the missing code after generating, Cancel to
// an amount above the availability while editing. Neither may leave an order, and the staged row
// must keep its 350,00.
TEST_F(AssessmentWizardTest, OnTheGenerationPageTheCodeQuestionAndTheAvailabilityQuestionWriteNothingWhenRefused)
{
    const struct {
        const char* name;
        bool codeQuestion; // else the amount above the availability
    } cases[] = {{"no management code, FLSIOPE S", true}, {"amount above the availability", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        option("FLSIOPE", L("S"));
        QString idAcc = L("9601"), idRev;
        QString amount, mode;
        // Starts true so that only the refused confirmation can turn it false.
        bool generated = true;
        boxes.clear();
        const int result = run(idAcc, idRev, 1, false, [&](TFormNewAcc& w) {
            TFrameGeneraRev* g = w.FrameGenera;
            g->BtnSelezionaTuttiClick();
            if (c.codeQuestion) {
                g->GenerateClick(false);
                // The answer is queued before the click that asks for it.
                boxes.push(ResultNo);
                g->BtnConfermaGenClick();
                generated = g->Generated();
            } else {
                g->TreeS->setCurrentItem(g->TreeS->topLevelItem(0));
                g->SelectedNodeChanged();
                g->BtnModificaDettClick();
                // 400,00 against the 350,00 the row has.
                g->EdtImporto->SetAmount(Amount::fromCents(40000));
                boxes.push(ResultCancel);
                g->BtnConfermaDettClick();
                mode = g->DetailMode();
                // After Cancel the row is still being edited, as mode shows, so the edit is closed
                // before the wizard is cancelled.
                g->BtnAnnullaDettClick();
            }
            // Read before "Annulla", which empties the table.
            amount = value(L("SELECT IMPREV FROM CFGENERAREV WHERE IDACC = 9601"));
            w.BtnAnnulla->click();
        });
        EXPECT_EQ(result, 2);
        EXPECT_TRUE(idRev.isEmpty());
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFREVERSALI WHERE IDACC = 9601")), L("0"));
        EXPECT_EQ(amount, L("35000"));
        ASSERT_GE(boxes.count(), 1);
        if (c.codeQuestion) {
            EXPECT_FALSE(generated) << "No cancels the generated orders";
            EXPECT_EQ(boxes.last().text, L("Attenzione! Non è stato assegnato il codice gestionale alla reversale.\n\rSicuri di voler continuare?"));
        } else {
            EXPECT_EQ(mode, L("MODIFICA"));
            EXPECT_TRUE(boxes.last().text.startsWith(L("Attenzione! L'importo della reversale è maggiore della disponibilità")));
        }
        // "Annulla" in mode 1 leaves the assessment there and gives everything back
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFACCERTAMENTI WHERE IDACC = 9601")), L("1"));
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFGENERAREV")), L("0"));
    }
}

// Ok to the availability question: the row keeps its amount (red) and the order raises the debtor
// row by exactly the excess, with the order; a generation cancelled on the page takes the increase away.
TEST_F(AssessmentWizardTest, OkToTheAvailabilityQuestionRaisesTheDebtorByTheExcessWithTheOrderOnly)
{
    option("FLSIOPE", L("N"));
    // The cancelled case has to come first: both work on assessment 9601, and the confirmed one
    // uses up its availability.
    const struct {
        const char* name;
        bool confirm; // else "Annulla" on the page after generating, then the wizard's "Annulla"
    } cases[] = {{"cancelled", false}, {"confirmed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString idAcc = L("9601"), idRev;
        QString staged, mode, increase, shown;
        QColor colour;
        boxes.clear();
        const int result = run(idAcc, idRev, 1, false, [&](TFormNewAcc& w) {
            TFrameGeneraRev* g = w.FrameGenera;
            g->BtnSelezionaTuttiClick();
            g->TreeS->setCurrentItem(g->TreeS->topLevelItem(0));
            g->SelectedNodeChanged();
            g->BtnModificaDettClick();
            // 300,00 and the increase of 50,00 are available: 50,00 more
            g->EdtImporto->SetAmount(Amount::fromCents(40000));
            boxes.push(ResultOk);
            g->BtnConfermaDettClick();
            mode = g->DetailMode();
            // Accepting the question only stages the higher amount; the debtor row is raised
            // later, by the generation.
            staged = value(L("SELECT IMPREV FROM CFGENERAREV WHERE IDACC = 9601 AND FLSELEZIONE = 'S'"));
            colour = controls::ControlColor(g->EdtImporto);
            shown = g->EdtImporto->GetText();
            g->GenerateClick(false);
            EXPECT_TRUE(g->Generated());
            // Reads the increase through the order it belongs to, while that order still carries
            // its CODSESGEN: 400,00 - 350,00 = 50,00.
            increase = value(L("SELECT v.IMPAUMCOMP FROM CFVARACC v JOIN CFREVERSALI r ON r.IDREV = v.IDREVGEN "
                               "WHERE v.IDACC = 9601 AND v.NUMDETTACC = 1 AND r.CODSESGEN IS NOT NULL"));
            if (c.confirm) {
                g->BtnConfermaGenClick();
            } else {
                // The page's own "Annulla" takes back the order and its increase but leaves the
                // wizard open, so a second one is needed to end the run.
                g->BtnAnnullaGenClick();
                EXPECT_FALSE(g->Generated());
                EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARACC WHERE IDACC = 9601")), L("1")) << "only the variation there was";
                w.BtnAnnulla->click();
            }
        });
        ASSERT_GE(boxes.count(), 1);
        // The first box is looked at, as later steps may add their own.
        EXPECT_TRUE(boxes.boxes().first().text.startsWith(L("Attenzione! L'importo della reversale è maggiore della disponibilità")));
        EXPECT_EQ(mode, L("RICERCA"));
        EXPECT_EQ(staged, L("40000"));
        EXPECT_EQ(shown, L("400,00"));
        EXPECT_EQ(colour, QColor(255, 155, 155)) << "the amount stays above what the row had";
        EXPECT_EQ(increase, L("5000"));
        if (c.confirm) {
            EXPECT_EQ(result, 1);
            ASSERT_FALSE(idRev.isEmpty());
            EXPECT_EQ(value(L("SELECT SUM(IMPINI) FROM CFDETTREVERSALI WHERE IDREV = ?"), {idRev.toLongLong()}), L("40000"));
            // The increase remains tied to the confirmed order through IDREVGEN.
            EXPECT_EQ(value(L("SELECT IMPAUMCOMP FROM CFVARACC WHERE IDREVGEN = ?"), {idRev.toLongLong()}), L("5000"));
            // the order takes everything the raised row has, no more
            EXPECT_EQ(value(L("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 9601 AND NUMDETTACC = 1")), L("0"));
        } else {
            EXPECT_EQ(result, 2);
            EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFREVERSALI WHERE IDACC = 9601")), L("0"));
            EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFVARACC WHERE IDACC = 9601")), L("1"));
            // Back at 300,00 + 50,00, as before the run, which the second case relies on.
            EXPECT_EQ(value(L("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 9601 AND NUMDETTACC = 1")), L("35000"));
        }
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFGENERAREV")), L("0"));
    }
}

// Here the generation follows the details of an assessment made in the same run, so "Annulla" on
// the last page must remove the order and the assessment. In mode 1 the assessment was there
// before and stays.
TEST_F(AssessmentWizardTest, TheKindWithAnOrderGeneratesAfterItsDetailsAndAnnullaThereRemovesTheAssessment)
{
    option("FLSIOPE", L("N"));
    const struct {
        const char* name;
        bool confirm; // else "Annulla" on the generation page
    } cases[] = {{"confirmed", true}, {"cancelled", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = assessments();
        TFormNewAcc* w = start();
        w->RGTipoAcc->SetItemIndex(TFormNewAcc::KindConReversale);
        toDetails(w);
        ASSERT_TRUE(addDetail(w, debtors.at(0), 50000));
        // The reverse of kind 0: with its debtors complete, this kind goes on to the generation
        // and cannot end on the details.
        ASSERT_TRUE(w->BtnNext->isEnabled());
        EXPECT_FALSE(w->BtnFine->isEnabled());
        w->BtnNext->click();
        ASSERT_EQ(w->WizardPages->currentWidget(), w->TS4);
        // Kept for the query that follows "Annulla".
        const QString id = w->IdAcc();
        // back to the details and forward again: the session rows are made anew
        w->BtnPrior->click();
        ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
        // Stepping back from the generation drops its session rows but neither the assessment nor
        // its lock.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFGENERAREV")), L("0"));
        EXPECT_EQ(locks(), 1) << "the details are still edited under the lock";
        w->BtnNext->click();
        // One row, not two: the second visit does not add to the rows of the first.
        ASSERT_EQ(w->FrameGenera->TreeN->topLevelItemCount(), 1);
        w->FrameGenera->BtnSelezionaTuttiClick();
        w->FrameGenera->GenerateClick(false);
        ASSERT_TRUE(w->FrameGenera->Generated());
        // Once the orders are generated there is no stepping back; they are either confirmed or
        // cancelled.
        EXPECT_FALSE(w->BtnPrior->isEnabled());
        if (c.confirm) {
            w->FrameGenera->BtnConfermaGenClick();
            EXPECT_EQ(w->result(), 1);
            ASSERT_FALSE(w->IdRev().isEmpty());
            EXPECT_EQ(value(L("SELECT SUM(IMPINI) FROM CFDETTREVERSALI WHERE IDREV = ?"), {w->IdRev().toLongLong()}), L("50000"));
            EXPECT_EQ(assessments(), before + 1);
        } else {
            // Pressed with the orders generated but not confirmed, so there are orders to remove
            // as well as the assessment.
            w->BtnAnnulla->click();
            EXPECT_EQ(w->result(), 2);
            EXPECT_EQ(assessments(), before);
            EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFREVERSALI WHERE IDACC = ?"), {id.toLongLong()}), L("0"));
        }
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFGENERAREV")), L("0"));
        wizard.reset();
    }
}

} // namespace corvan::revenue::testing
