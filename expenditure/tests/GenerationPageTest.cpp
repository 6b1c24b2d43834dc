// The generation page of the wizards: the moves and the row each rewrites, the invoice locks, the
// edits, the checks before generating, the confirmation and its code question, and the separation
// of the sessions' staging rows.

#include "expenditure/tests/GenerationPageFixture.h"

#include "core/controls/CVColors.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVMemo.h"

using namespace corvan;
using namespace corvan::expenditure;
using namespace corvan::expenditure::testing;

namespace {
const QString kRequired = QStringLiteral("Attenzione : Campi obbligatori non inseriti o errati");
const QString kOne = QStringLiteral("Attenzione!Il dettaglio scelto ha importo maggiore a 10.000,00€.");
const QString kMore = QStringLiteral("Attenzione!Più di un dettaglio di mandato ha importo maggiore a 10.000,00€.");
const QString kCode = QStringLiteral("Attenzione! Non è stato assegnato il codice gestionale al mandato.\n\rSicuri di voler continuare?");
} // namespace

// Each move rewrites its row: a detail taken in gets what it has free plus its invoices in the
// generation, an invoice taken in its row's invoices alone, a detail left out what it has free plus
// the invoices left out, an invoice left out what is free plus the invoices still in.
TEST_F(GenerationPageTest, EachMoveRewritesItsRowWithTheAmountOfItsKind)
{
    open(Host::LiquidationWizard, false);
    EXPECT_EQ(rowsOf(page->TreeN), (QStringList{L("1"), L("2")}));
    EXPECT_EQ(page->TreeS->topLevelItemCount(), 0);
    EXPECT_EQ(staged(1, "DISPLIQMANDNOFAT"), 50000);

    // an invoice in: locked, and its row selected with the invoice alone
    choose(page->TreeN, {invoiceNode(page->TreeN, 801)});
    page->BtnSelezionaClick();
    EXPECT_EQ(flag(1), L("S"));
    EXPECT_EQ(staged(1), 30000);
    EXPECT_EQ(page->LockedInvoices(), QStringList{L("801")});
    EXPECT_EQ(invoiceLocks(), 1);
    EXPECT_EQ(rowsOf(page->TreeN), (QStringList{L("1"), L("2")})) << "invoice 802 is still left out";
    ASSERT_NE(invoiceNode(page->TreeS, 801), nullptr);
    EXPECT_EQ(invoiceNode(page->TreeN, 801), nullptr);

    // the invoice out again: released, the row keeps what it has free
    choose(page->TreeS, {invoiceNode(page->TreeS, 801)});
    page->BtnDeselezionaClick();
    EXPECT_EQ(flag(1), L("S"));
    EXPECT_EQ(staged(1), 50000);
    EXPECT_TRUE(page->LockedInvoices().isEmpty());
    EXPECT_EQ(invoiceLocks(), 0);

    // the detail out: not selected, with what is free and every invoice left out
    choose(page->TreeS, {rowNode(page->TreeS, 1)});
    page->BtnDeselezionaClick();
    EXPECT_EQ(flag(1), L("N"));
    EXPECT_EQ(staged(1), 100000);
    EXPECT_EQ(page->TreeS->topLevelItemCount(), 0);

    // the detail in: every invoice with it, so it leaves the left tree
    choose(page->TreeN, {rowNode(page->TreeN, 1)});
    page->BtnSelezionaClick();
    EXPECT_EQ(flag(1), L("S"));
    EXPECT_EQ(staged(1), 100000);
    EXPECT_EQ(rowsOf(page->TreeN), QStringList{L("2")});
    EXPECT_EQ(rowsOf(page->TreeS), QStringList{L("1")});
    EXPECT_EQ(page->TreeS->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(page->LockedInvoices().isEmpty()) << "a detail taken whole locks no invoice";
    EXPECT_EQ(page->LTotManEmesse->text(), L("€ 1.000,00"));
    EXPECT_EQ(page->LTotDisp->text(), L("€ 500,00"));
    shot("genera-liq-one-row");
}

// A body of two languages reads the subject column of the rows' own source: a commitment's rows carry
// OGGDETTLIQMAND, not the payment-order rows' OGGDETTMAND.
TEST_F(GenerationPageTest, InTwoLanguagesTheRowsOfACommitmentOpenWithTheirOwnSubjectColumn)
{
    session.setMultiLangOrd(L("0S1S----0"));
    open(Host::CommitmentWizard, true);
    session.setMultiLangOrd(QString());
    EXPECT_EQ(boxes.count(), 0) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(rowsOf(page->TreeN), (QStringList{L("1"), L("2")}));
}

TEST_F(GenerationPageTest, AllInThenAllOutRebuildsTheStagingAndReleasesTheInvoices)
{
    open(Host::CommitmentWizard, true);
    page->BtnSelezionaTuttiClick();
    EXPECT_EQ(flag(1), L("S"));
    EXPECT_EQ(flag(2), L("S"));
    EXPECT_EQ(staged(1), 100000);
    EXPECT_EQ(staged(2), 50000);
    EXPECT_EQ(page->TreeN->topLevelItemCount(), 0);
    EXPECT_FALSE(page->BtnSelezionaTutti->isEnabled());
    EXPECT_TRUE(page->BtnAnnullaSelezione->isEnabled());
    EXPECT_EQ(page->LTotManEmesse->text(), L("€ 1.500,00"));

    // one invoice out and in again singly: it is locked
    choose(page->TreeS, {invoiceNode(page->TreeS, 802)});
    page->BtnDeselezionaClick();
    EXPECT_EQ(staged(1), 80000);
    choose(page->TreeN, {invoiceNode(page->TreeN, 802)});
    page->BtnSelezionaClick();
    EXPECT_EQ(invoiceLocks(), 1);

    page->BtnAnnullaSelezioneClick();
    EXPECT_EQ(flag(1), L("N"));
    EXPECT_EQ(flag(2), L("N"));
    EXPECT_EQ(rowsOf(page->TreeN), (QStringList{L("1"), L("2")}));
    EXPECT_EQ(page->TreeS->topLevelItemCount(), 0);
    EXPECT_EQ(invoiceLocks(), 0);
    EXPECT_TRUE(page->LockedInvoices().isEmpty());
}

// Several nodes move together, of one level only: a node of the other level empties the selection.
TEST_F(GenerationPageTest, ASelectionHoldsNodesOfOneLevel)
{
    open(Host::LiquidationWizard, false);
    controls::TCVDBTreeView* tree = page->TreeN;
    choose(tree, {rowNode(tree, 1), rowNode(tree, 2)});
    EXPECT_EQ(tree->selectedItems().size(), 2);
    tree->setCurrentItem(invoiceNode(tree, 801), 0, QItemSelectionModel::Select);
    EXPECT_EQ(tree->selectedItems(), QList<QTreeWidgetItem*>{invoiceNode(tree, 801)});

    choose(tree, {rowNode(tree, 1), rowNode(tree, 2)});
    page->BtnSelezionaClick();
    EXPECT_EQ(staged(1), 100000);
    EXPECT_EQ(staged(2), 50000);
}

TEST_F(GenerationPageTest, SingleNeedsOneSelectedRowAndDistinctTwo)
{
    open(Host::CommitmentWizard, false);
    EXPECT_FALSE(page->BtnGenU->isEnabled());
    EXPECT_FALSE(page->BtnGenD->isEnabled());
    EXPECT_FALSE(page->BtnDeseleziona->isEnabled());
    choose(page->TreeN, {rowNode(page->TreeN, 2)});
    page->BtnSelezionaClick();
    EXPECT_TRUE(page->BtnGenU->isEnabled());
    EXPECT_FALSE(page->BtnGenD->isEnabled());
    page->BtnSelezionaTuttiClick();
    EXPECT_TRUE(page->BtnGenU->isEnabled());
    EXPECT_TRUE(page->BtnGenD->isEnabled());
    EXPECT_EQ(page->BtnGenU->text(), L("Genera liquidazione unica"));
    EXPECT_FALSE(page->BtnConferma->isVisibleTo(window.get()));
    EXPECT_FALSE(page->LblBolloLnk->isVisibleTo(window.get())) << "liquidations carry no stamp duty";
}

// A selected row's amount above what it has available is refused and shown light red; one that
// fits is written and shown white. Each wizard words the refusal its own way.
TEST_F(GenerationPageTest, AnAmountAboveTheAvailabilityIsRefusedAndTurnsLightRed)
{
    struct Case {
        Host host;
        QString refusal;
    };
    const Case cases[] = {{Host::LiquidationWizard, L("Attenzione! L'importo della liquidazione è maggiore della disponibilità.")},
                          {Host::CommitmentWizard, L("Attenzione! L'importo specificato è maggiore della disponibilità")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.host));
        open(c.host, false);
        page->BtnSelezionaTuttiClick();
        page->TreeS->setCurrentItem(rowNode(page->TreeS, 2));
        EXPECT_EQ(page->PCDettagli->currentWidget(), page->TSDettaglio);
        page->BtnModificaDettClick();
        ASSERT_EQ(page->DetailMode(), L("MODIFICA"));
        EXPECT_FALSE(page->TreeS->isEnabled());
        EXPECT_FALSE(page->BtnGenU->isEnabled());
        page->EdtImporto->SetText(L("500,01"));
        boxes.clear();
        page->BtnConfermaDettClick();
        EXPECT_EQ(texts(), QStringList{c.refusal});
        EXPECT_EQ(controls::ControlColor(page->EdtImporto), QColor(255, 155, 155));
        EXPECT_EQ(page->DetailMode(), L("MODIFICA"));
        EXPECT_EQ(staged(2), 50000);
        EXPECT_EQ(page->EdtImporto->GetText(), L("500,01")) << "what was typed stays";
        shot(c.host == Host::LiquidationWizard ? "genera-liq-over" : "genera-man-over");

        page->EdtImporto->SetText(L("400"));
        boxes.clear();
        page->BtnConfermaDettClick();
        EXPECT_TRUE(texts().isEmpty()) << texts().join(L(" | ")).toStdString();
        EXPECT_EQ(staged(2), 40000);
        EXPECT_EQ(page->DetailMode(), L("RICERCA"));
        EXPECT_EQ(controls::ControlColor(page->EdtImporto), controls::ColorNormal);

        // a zero amount is a missing mandatory value
        page->BtnModificaDettClick();
        page->EdtImporto->SetText(L("0"));
        boxes.clear();
        page->BtnConfermaDettClick();
        EXPECT_EQ(texts(), QStringList{kRequired + L(" (Importo)")});
        page->BtnAnnullaDettClick();
        page->DeleteStaging();
    }
}

// With option FLCTRLINADEMP "S" the payment orders warn of details above 10.000,00 (not at it),
// with one text for one detail and another for several; the generation goes on.
TEST_F(GenerationPageTest, DetailsAboveTenThousandWarnBeforePaymentOrdersAreGenerated)
{
    option("FLCTRLINADEMP", "S");
    struct Case {
        const char* name;
        QString secondAmount; // of detail 1, after detail 2 is taken in
        bool both;
        QStringList warned;
    };
    const Case cases[] = {{"at the limit", L("10000,00"), false, {}},
                          {"one above", L("10000,01"), false, {kOne}},
                          {"two above", L("10000,01"), true, {kMore}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(Host::LiquidationWizard, true, 103);
        choose(page->TreeN, {rowNode(page->TreeN, 1)});
        page->BtnSelezionaClick();
        page->TreeS->setCurrentItem(rowNode(page->TreeS, 1));
        page->BtnModificaDettClick();
        page->EdtImporto->SetText(c.secondAmount);
        page->BtnConfermaDettClick();
        if (c.both)
            page->BtnSelezionaTuttiClick();
        boxes.clear();
        page->GenerateClick(false);
        QStringList warned;
        for (const MsgRequest& b : boxes.boxes())
            if (b.caption == L("Gestione Spese"))
                warned << b.text;
        EXPECT_EQ(warned, c.warned);
        EXPECT_TRUE(page->Generated());
        const QStringList listed = rowsOf(page->TreeS);
        EXPECT_EQ(listed.size(), c.both ? 2 : 1) << "the list is as it was";
        page->BtnAnnullaGenClick();
        EXPECT_FALSE(page->Generated());
        EXPECT_EQ(provisional(), 0);
        page->DeleteStaging();
    }
    // liquidations alone are not checked
    open(Host::LiquidationWizard, false, 103);
    page->BtnSelezionaTuttiClick();
    boxes.clear();
    page->GenerateClick(false);
    EXPECT_TRUE(page->Generated());
    for (const MsgRequest& b : boxes.boxes())
        EXPECT_NE(b.caption, L("Gestione Spese")) << b.text.toStdString();
    page->BtnAnnullaGenClick();
}

// Confirming payment orders without a management code asks first unless FLSIOPE is "N"; the
// separate orders of the liquidation wizard ask whatever the option says. "No" cancels the
// provisional orders.
TEST_F(GenerationPageTest, TheCodeQuestionFollowsFlsiopeAndNoCancelsTheOrders)
{
    struct Case {
        const char* name;
        Host host;
        bool distinct;
        const char* siope; // nullptr: no option row
        bool asked;
    };
    const Case cases[] = {
        {"commitment wizard, single, N", Host::CommitmentWizard, false, "N", false},
        {"commitment wizard, distinct, N", Host::CommitmentWizard, true, "N", false},
        {"commitment wizard, single, S", Host::CommitmentWizard, false, "S", true},
        {"liquidation wizard, single, N", Host::LiquidationWizard, false, "N", false},
        {"liquidation wizard, distinct, N", Host::LiquidationWizard, true, "N", true},
        {"liquidation wizard, single, no option", Host::LiquidationWizard, false, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        option("FLSIOPE", c.siope);
        open(c.host, true);
        page->BtnSelezionaTuttiClick();
        page->GenerateClick(c.distinct);
        ASSERT_TRUE(page->Generated());
        EXPECT_GT(provisional(), 0);
        EXPECT_FALSE(page->BtnGenU->isVisibleTo(window.get()));
        EXPECT_TRUE(page->BtnConferma->isVisibleTo(window.get()));
        EXPECT_FALSE(page->BtnSelezionaTutti->isEnabled());
        boxes.clear();
        if (c.asked)
            boxes.push(ResultNo);
        page->BtnConfermaGenClick();
        EXPECT_EQ(texts().contains(kCode), c.asked);
        if (c.asked) {
            EXPECT_FALSE(page->Generated()) << "No cancels the provisional orders";
            EXPECT_FALSE(page->Confirmed());
            EXPECT_EQ(provisional(), 0);
            EXPECT_TRUE(page->BtnGenU->isVisibleTo(window.get()));
        } else {
            EXPECT_TRUE(page->Confirmed());
            EXPECT_FALSE(page->ResultId().isEmpty());
        }
        // the next case starts from a commitment with everything available again
        exec(L("DELETE FROM CFDETTMANDATI"));
        exec(L("DELETE FROM CFMANDATI"));
        exec(L("DELETE FROM CFDETTLIQUIDAZIONI"));
        exec(L("DELETE FROM CFLIQUIDAZIONI"));
        page->DeleteStaging();
    }
}

TEST_F(GenerationPageTest, ConfirmedOrdersTotalTheSelectionLowerTheAvailabilityAndFreeTheInvoices)
{
    option("MODBOLLOMAND", "E");
    option("FLSIOPE", "N");
    open(Host::LiquidationWizard, true);
    EXPECT_EQ(page->LblBollo->text(), L("Bollo a Carico Ente"));
    choose(page->TreeN, {invoiceNode(page->TreeN, 801)});
    page->BtnSelezionaClick();
    choose(page->TreeN, {rowNode(page->TreeN, 2)});
    page->BtnSelezionaClick();
    EXPECT_EQ(invoiceLocks(), 1);
    bool signalled = false;
    QObject::connect(page, &TFrameGenera::confirmationSucceeded, page, [&] { signalled = true; });
    page->GenerateClick(false);
    ASSERT_TRUE(page->Generated());
    boxes.clear();
    page->BtnConfermaGenClick();
    ASSERT_TRUE(page->Confirmed());
    EXPECT_TRUE(signalled);
    EXPECT_TRUE(page->Complete());
    const QString liq = page->ResultId();
    ASSERT_FALSE(liq.isEmpty());
    EXPECT_EQ(cents(L("SELECT SUM(IMPINI) FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = ?"), {liq.toLongLong()}), 80000);
    EXPECT_EQ(cents(L("SELECT COUNT(*) FROM CFLIQUIDAZIONI WHERE IDIMP = 101")), 1);
    EXPECT_EQ(cents(L("SELECT SUM(d.IMPINI) FROM CFDETTMANDATI d JOIN CFMANDATI m ON m.IDMAND = d.IDMAND WHERE m.IDLIQ = ?"),
                    {liq.toLongLong()}),
              80000);
    EXPECT_EQ(value(L("SELECT MIN(BOLLO) FROM CFMANDATI WHERE IDLIQ = ?"), {liq.toLongLong()}), L("E"));
    EXPECT_EQ(provisional(), 0);
    EXPECT_EQ(invoiceLocks(), 0) << "the invoices are free once the orders are final";
    // the confirmation ends with the numbers it gave
    const QString numLiq = value(L("SELECT NUMLIQ FROM CFLIQUIDAZIONI WHERE IDLIQ = ?"), {liq.toLongLong()});
    const QString numMand = value(L("SELECT MIN(NUMMAND) FROM CFMANDATI WHERE IDLIQ = ?"), {liq.toLongLong()});
    EXPECT_EQ(texts().join(L(" | ")).toStdString(),
              L("Generazione completata: Liquidazioni n° %1; Mandati n° %2.").arg(numLiq, numMand).toStdString());

    // what is left: detail 1 without invoice 801, detail 2 nothing
    open(Host::LiquidationWizard, true);
    EXPECT_EQ(rowsOf(page->TreeN), QStringList{L("1")});
    EXPECT_EQ(staged(1, "DISPLIQMAND"), 70000);
}

// The invoice locks a page took go when it rebuilds ("<<"), when it is left backwards or cancelled
// (its staging deleted), and when the orders are confirmed.
TEST_F(GenerationPageTest, InvoiceLocksGoWhenThePageLetsItsInvoicesGo)
{
    struct Case {
        const char* name;
        std::function<void(TFrameGenera*)> leave;
    };
    const Case cases[] = {
        {"<<", [](TFrameGenera* p) { p->BtnAnnullaSelezioneClick(); }},
        {"back or cancel", [](TFrameGenera* p) { p->DeleteStaging(); }},
        {"a detail out", [](TFrameGenera* p) {
             p->TreeS->setCurrentItem(p->TreeS->topLevelItem(0));
             p->BtnDeselezionaClick();
         }},
        {"confirmation", [](TFrameGenera* p) {
             p->GenerateClick(false);
             p->BtnConfermaGenClick();
             ASSERT_TRUE(p->Confirmed());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(Host::CommitmentWizard, false);
        choose(page->TreeN, {invoiceNode(page->TreeN, 801)});
        page->BtnSelezionaClick();
        choose(page->TreeN, {invoiceNode(page->TreeN, 802)});
        page->BtnSelezionaClick();
        ASSERT_EQ(invoiceLocks(), 2);
        c.leave(page);
        EXPECT_EQ(invoiceLocks(), 0);
        EXPECT_TRUE(page->LockedInvoices().isEmpty());
        page->DeleteStaging();
    }
    EXPECT_EQ(stagingRows(), 0);
}

// Another session's staging rows are its own: this page neither lists nor changes nor deletes them.
TEST_F(GenerationPageTest, AnotherSessionsStagingRowsStayUntouched)
{
    const qint64 other = body->openSession();
    ASSERT_EQ(call(L("PkGestSpeseImp"), L("fnCFGeneraLiqMandIns"), {L("101"), QString::number(other)}).result, 1);
    const qint64 before = stagingRows(other);
    ASSERT_EQ(before, 2);
    open(Host::LiquidationWizard, false);
    EXPECT_EQ(rowsOf(page->TreeN), (QStringList{L("1"), L("2")}));
    page->BtnSelezionaTuttiClick();
    choose(page->TreeS, {invoiceNode(page->TreeS, 801)});
    page->BtnDeselezionaClick();
    EXPECT_EQ(staged(1, "DISPLIQMAND"), 100000);
    EXPECT_EQ(stagingRows(other), before);
    EXPECT_EQ(flag(1, other), L("N"));
    EXPECT_EQ(staged(1, "IMPLIQMAND", other), staged(1, "DISPLIQMAND", other));
    page->BtnAnnullaSelezioneClick();
    page->DeleteStaging();
    EXPECT_EQ(stagingRows(), 0);
    EXPECT_EQ(stagingRows(other), before);
}

// An invoice's amount in the generation is edited on its own page; a zero amount is refused.
TEST_F(GenerationPageTest, AnInvoiceInTheGenerationTakesTheAmountTyped)
{
    open(Host::LiquidationWizard, false);
    page->BtnSelezionaTuttiClick();
    page->TreeS->setCurrentItem(invoiceNode(page->TreeS, 801));
    ASSERT_EQ(page->PCDettagli->currentWidget(), page->TSFatture);
    EXPECT_EQ(page->EdtImportoFat->GetText(), L("300,00"));
    EXPECT_FALSE(page->EdtImportoFat->isEnabled());
    page->BtnModificaFatClick();
    ASSERT_EQ(page->InvoiceMode(), L("MODIFICA"));
    EXPECT_FALSE(page->TreeS->isEnabled());
    page->EdtImportoFat->SetText(L("0"));
    boxes.clear();
    page->BtnConfermaFatClick();
    EXPECT_EQ(texts(), QStringList{kRequired + L(" (Importo in liquidazione)")});
    page->EdtImportoFat->SetText(L("120"));
    page->BtnConfermaFatClick();
    EXPECT_EQ(page->InvoiceMode(), L("RICERCA"));
    EXPECT_EQ(cents(L("SELECT IMPFIN FROM CFGENFATFIN WHERE CODSES = ? AND IDFATT = 801"), {body->sessionCode()}), 12000);
    EXPECT_EQ(page->PCDettagli->currentWidget(), page->TSFatture) << "the invoice stays shown";
    EXPECT_EQ(page->EdtImportoFat->GetText(), L("120,00"));
    EXPECT_EQ(page->LDaLiquidare->text(), L("€ 180,00"));
    shot("genera-liq-invoice");
}

// The act and the subject of the row shown go to every selected row by one call each, the
// subject exactly as typed; a row without an act is refused by the server.
TEST_F(GenerationPageTest, ActAndSubjectAreCopiedToEverySelectedRow)
{
    const QString otherAct = value(L("SELECT MAX(IDATTO) FROM CFATTI"));
    open(Host::CommitmentWizard, false);
    page->BtnSelezionaTuttiClick();
    const QString rowId = value(L("SELECT ID FROM CFGENERALIQMAND WHERE CODSES = ? AND NUMDETTIMP = 2"), {body->sessionCode()});
    ASSERT_EQ(call(L("PkGestSpeseImp"), L("fnCfGeneraLiqMandUpd"),
                   {rowId, L("S"), otherAct, L("L'oggetto 'citato'"), L("500,00"), codCdr, body->sessionText()})
                  .result,
              1);
    page->Refresh();
    page->TreeS->setCurrentItem(rowNode(page->TreeS, 2));
    boxes.push(ResultOk);
    page->BtnDuplicaAttoClick();
    boxes.push(ResultOk);
    page->BtnDuplicaOggClick();
    for (int num : {1, 2}) {
        EXPECT_EQ(QString::number(staged(num, "IDATTODETTLIQMAND")), otherAct);
        EXPECT_EQ(value(L("SELECT OGGDETTLIQMAND FROM CFGENERALIQMAND WHERE CODSES = ? AND NUMDETTIMP = ?"), {body->sessionCode(), num}),
                  L("L'oggetto 'citato'"));
    }
    // "Annulla" to the question copies nothing
    page->TreeS->setCurrentItem(rowNode(page->TreeS, 1));
    boxes.push(ResultCancel);
    page->BtnDuplicaOggClick();
    EXPECT_EQ(value(L("SELECT OGGDETTLIQMAND FROM CFGENERALIQMAND WHERE CODSES = ? AND NUMDETTIMP = 2"), {body->sessionCode()}),
              L("L'oggetto 'citato'"));
}

TEST_F(GenerationPageTest, GeneratingAsksForADateAndForOneOtherThanToday)
{
    open(Host::LiquidationWizard, false);
    page->BtnSelezionaTuttiClick();
    page->EdtData->SetText(QString());
    page->GenerateClick(false);
    EXPECT_EQ(texts(), QStringList{L("Inserire data di generazione della liquidazione")});
    EXPECT_EQ(boxes.last().caption, L("Autocomposizione Liquidazioni Passo -  4"));
    EXPECT_FALSE(page->Generated());
    page->EdtData->SetDate(QDate::currentDate().addDays(-1));
    boxes.clear();
    boxes.push(ResultNo);
    page->GenerateClick(true);
    EXPECT_EQ(texts(), QStringList{L("Attenzione: la data di lavoro differisce dalla data odierna. Procedere ugualmente?")});
    EXPECT_FALSE(page->Generated());
    EXPECT_EQ(provisional(), 0);
}

// From a liquidation (the commitment wizard's payment orders of an existing liquidation): its
// details and their invoices, rewritten and confirmed through the liquidation's own calls.
TEST_F(GenerationPageTest, PaymentOrdersOfALiquidationComeFromItsDetailsAndInvoices)
{
    option("FLSIOPE", "N");
    insert(L("CFLIQUIDAZIONI"), {{L("IDLIQ"), 201}, {L("ESER"), year}, {L("NUMLIQ"), 5}, {L("DTALIQ"), date("02-01")}, {L("IDIMP"), 101},
                                 {L("IDATTO"), act.toLongLong()}, {L("OGGETTO"), L("Liquidazione")}, {L("CODCDR"), codCdr.toLongLong()},
                                 {L("NUMCDR"), numCdr.toLongLong()}, {L("CODRESP"), codResp}, {L("IMPINI"), qint64(80000)},
                                 {L("TMSLOCK"), L("L201")}});
    for (const auto& [num, amount] : {std::pair{1, qint64(60000)}, std::pair{2, qint64(20000)}})
        insert(L("CFDETTLIQUIDAZIONI"), {{L("IDLIQ"), 201}, {L("NUMDETTLIQ"), num}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), num},
                                         {L("IDCREDDEB"), (num == 1 ? first : second).toLongLong()},
                                         {L("IMPINI"), amount}, {L("IDATTO"), act.toLongLong()}, {L("CODCDR"), codCdr.toLongLong()},
                                         {L("NUMCDR"), numCdr.toLongLong()}, {L("OGGETTO"), L("Dettaglio liquidato")}});
    insert(L("CFFATFIN"), {{L("IDFATFIN"), 903}, {L("IDFATT"), 801}, {L("IDIMP"), 101}, {L("NUMDETTIMP"), 1}, {L("IDLIQ"), 201},
                           {L("NUMDETTLIQ"), 1}, {L("IDCREDDEB"), first.toLongLong()}, {L("IMPFIN"), qint64(30000)}});

    window = std::make_unique<QDialog>();
    window->setWindowTitle(L("Autocomposizione Mandati Passo - 3"));
    auto* box = new QVBoxLayout(window.get());
    page = new TFrameGenera(Host::CommitmentWizard, window.get());
    box->addWidget(page);
    window->resize(1000, 640);
    window->show();
    TFrameGenera::Run run;
    run.fromLiquidation = true;
    run.paymentOrders = true;
    run.sourceId = L("201");
    ASSERT_TRUE(page->Prepare(run));
    EXPECT_EQ(page->GBDatiTestata->title(), L(" Dati della liquidazione "));
    EXPECT_EQ(page->LNumero->text(), L("5"));
    EXPECT_EQ(page->BtnGenU->text(), L("Genera mandato unico"));
    EXPECT_TRUE(page->LblBolloLnk->isVisibleTo(window.get()));
    EXPECT_FALSE(page->BtnDuplicaAtto->isVisibleTo(window.get())) << "copying act and subject is for commitments";
    EXPECT_EQ(rowsOf(page->TreeN), (QStringList{L("1"), L("2")}));
    auto liq = [this](int num, const char* column) {
        return cents(L("SELECT %1 FROM CFGENERAMAND WHERE CODSES = ? AND IDLIQ = 201 AND NUMDETTLIQ = ?").arg(L(column)),
                     {body->sessionCode(), num});
    };
    EXPECT_EQ(liq(1, "DISPMANDNOFAT"), 30000);

    choose(page->TreeN, {invoiceNode(page->TreeN, 801)});
    page->BtnSelezionaClick();
    EXPECT_EQ(liq(1, "IMPMAND"), 30000);
    EXPECT_EQ(invoiceLocks(), 1);
    choose(page->TreeS, {rowNode(page->TreeS, 1)});
    page->BtnDeselezionaClick();
    EXPECT_EQ(liq(1, "IMPMAND"), 60000);
    EXPECT_EQ(invoiceLocks(), 0);
    page->BtnSelezionaTuttiClick();
    shot("genera-man-from-liq");
    page->GenerateClick(false);
    ASSERT_TRUE(page->Generated());
    page->BtnConfermaGenClick();
    ASSERT_TRUE(page->Confirmed());
    const QString mand = page->ResultId();
    EXPECT_EQ(cents(L("SELECT IDLIQ FROM CFMANDATI WHERE IDMAND = ?"), {mand.toLongLong()}), 201);
    EXPECT_EQ(cents(L("SELECT SUM(IMPINI) FROM CFDETTMANDATI WHERE IDMAND = ?"), {mand.toLongLong()}), 80000);
    EXPECT_EQ(provisional(), 0);
    // the order made from the liquidation is named by its number
    EXPECT_EQ(texts().join(L(" | ")).toStdString(),
              L("Generazione completata: Mandati n° %1.").arg(value(L("SELECT NUMMAND FROM CFMANDATI WHERE IDMAND = ?"), {mand.toLongLong()})).toStdString());
}
