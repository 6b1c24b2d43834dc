// The collection-order wizard over the small revenue chapter of the assessment wizard's tests: the
// choice of an existing assessment by year, chapter, number and date; the new assessment of kind 1
// with its own captions, what going back and cancelling undo there; the cyclic run; and the debtor
// rows' look-ups and check, against the assessment wizard's.

#include "revenue/tests/AssessmentWizardFixture.h"

#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"
#include "movements/MovementChoicePage.h"

#include <QTabWidget>
#include <QToolButton>

namespace corvan::revenue::testing {

// Drives the wizard through its public controls and checks both the pages shown and the rows left
// in the database. A test either holds the form itself through startOrder, or installs a driver
// and calls ShowForm, which hands the driver a form of its own and gives back a result and perhaps
// an order id. The helpers take the form as a parameter where both ways need them. Drivers and the
// held form outlast a single statement, so each must be cleared before what it refers to is gone.
class CollectionOrderWizardTest : public AssessmentWizardTest {
protected:
    // The form goes before the base fixture is torn down, because as a member it would otherwise
    // live until the fixture object itself is destroyed. The two drivers are static settings, so
    // one left in place would reach the next test with references to locals that no longer exist.
    void TearDown() override
    {
        order.reset();
        TFormNewRev::SetDriver({});
        table::SetLookUpDriver({});
        AssessmentWizardTest::TearDown();
    }

    // The wizard as its open procedure makes it, shown, on the kind given.
    TFormNewRev* startOrder(int kind, bool cyclic = false)
    {
        // The fixture keeps ownership: the pointer returned is valid until order is reset or
        // startOrder is called again. The kind is set only after Setup and the pending events, so
        // nothing run while the form opens can overwrite it.
        order = std::make_unique<TFormNewRev>();
        order->Setup(cyclic);
        order->show();
        QApplication::processEvents();
        order->RGTipoRev->SetItemIndex(kind);
        return order.get();
    }
    // Kind 1 up to the debtor rows of the assessment made from the header.
    void toOrderDetails(TFormNewRev* w, qint64 amount = 50000)
    {
        // An ASSERT that fails in this helper leaves only the helper, not the test that called it.
        // The amount is in cents, so the default 50000 stands for 500,00.
        w->BtnNext->click();
        ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
        fillHeader(w->Testata, amount);
        ASSERT_TRUE(w->BtnNext->isEnabled());
        w->BtnNext->click();
        ASSERT_EQ(w->WizardPages->currentWidget(), w->TS4);
    }
    // From the details through the generation of every row to the confirmed order.
    void generateAndConfirm(TFrameGeneraRev* g)
    {
        // The selection comes first because the generation works on the selected rows. The
        // handlers are called directly, so this path does not show whether their buttons are
        // enabled.
        g->BtnSelezionaTuttiClick();
        g->GenerateClick(false);
        g->BtnConfermaGenClick();
    }
    // A closed list counts as 0, so this number alone does not tell a closed list from an open one
    // without rows.
    int listed(TFormNewRev* w) const { return w->CFAccertamenti->active() ? int(w->CFAccertamenti->recordCount()) : 0; }
    // The condition is appended to the text as it is, so it must begin with its own AND. The year
    // is bound to the first placeholder and the values follow in the order of theirs.
    qint64 toCollect(const QString& condition = QString(), const QVariantList& values = {})
    {
        QVariantList all{year};
        all << values;
        return cents(L("SELECT COUNT(*) FROM VWFRMCFACCDISPREV WHERE ESER = ?") + condition, all);
    }

    // The form made by startOrder; it stays null in the tests that go only through ShowForm.
    std::unique_ptr<TFormNewRev> order;
};

TEST_F(CollectionOrderWizardTest, TheAssessmentIsChosenByYearChapterNumberAndDateWithItsHeaderShown)
{
    TFormNewRev* w = startOrder(TFormNewRev::KindExisting);
    movements::TMovementChoicePage* p = w->PSceltaAcc;
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_EQ(w->windowTitle(), L("Autocomposizione Reversali Passo - 2"));
    EXPECT_EQ(p->DBLKEser->LookupValue(), QString::number(year)) << "the year of the working date";
    EXPECT_EQ(p->Tabs->objectName(), L("PGGestEntrate"));
    EXPECT_EQ(p->Tabs->tabText(0), L("Capitoli P.E.G."));
    EXPECT_EQ(p->LblEser->text(), L(" Accertamento dell' anno : "));
    // no chapter chosen yet: every assessment of the year with something to collect
    const qint64 all = toCollect();
    // At least two rows are needed: with a single one, the later narrowing to 1 would look the
    // same as no narrowing at all.
    ASSERT_GE(all, 2) << "the demo's and the chapter's";
    EXPECT_EQ(listed(w), all);
    EXPECT_TRUE(w->ChapterCondition().isEmpty());

    // the chapter chosen in the tree narrows the list to its assessments and shows the row's header;
    // the centres' list stands on another centre, as the form it was left by may leave it
    const QString otherCentre = value(L("SELECT MIN(NUMCDR) FROM VWFRMCFCENTRIRESP WHERE NUMCDR NOT IN "
                                        "(SELECT NUMCDR FROM VWFRMCFCENTRIRESP WHERE CODRESP = ?)"),
                                      {codResp});
    ASSERT_FALSE(otherCentre.isEmpty());
    // Moved before the chapter is chosen, so that the manager's name checked below cannot come
    // from a list that already happened to stand on the right centre.
    ASSERT_TRUE(dm->CfCentriResp->locate(L("NUMCDR"), otherCentre));
    ASSERT_TRUE(p->Tree->LocateNode(L("IDCAPITOLO"), kChapter));
    EXPECT_EQ(p->Tree->currentItem()->text(0), L("U.E.B. 1010010 - Capitolo ( 12 / 1 ) Canoni di prova 12"));
    EXPECT_EQ(w->ChapterCondition(), L("ESER = %1 AND IDCAPITOLO = '%2'").arg(year).arg(kChapter));
    ASSERT_EQ(listed(w), 1);
    EXPECT_EQ(w->IdAcc(), L("9601"));
    EXPECT_FALSE(p->PnlEmpty->isVisibleTo(w));
    EXPECT_EQ(p->DBEser->text(), QString::number(year));
    // The fixture's number is the next free one of the year, the one a new assessment receives in
    // the test of kind 1, so the existing assessment 9601 holds the number before it.
    EXPECT_EQ(p->DBNum->text(), QString::number(number - 1));
    EXPECT_EQ(p->DBImp->text(), FormatCurrency(Amount::fromCents(cents(L("SELECT IMPINI FROM VWFRMCFACCDISPREV WHERE IDACC = 9601")))));
    // Amounts are compared as formatted text built from cents: 8000 is 80,00.
    EXPECT_EQ(p->DBImpDest->text(), FormatCurrency(Amount::fromCents(8000)));
    EXPECT_EQ(p->DBOggetto->GetMLText(), L("Canone di prova"));
    EXPECT_EQ(p->DBLkCdR->objectName(), L("LCdR"));
    EXPECT_EQ(p->DBLkCdR->LookupValue(), numCdr);
    EXPECT_EQ(p->DBLkResp->LookupValue(), codResp);
    EXPECT_FALSE(p->DBLkResp->currentText().isEmpty()) << "the manager shown by name, among those of the row's centre";
    EXPECT_EQ(p->DBLkCap->LookupValue(), QString::number(kChapter));
    EXPECT_EQ(w->EdtIdAtto->GetText(), act);
    EXPECT_TRUE(w->BtnNext->isEnabled());

    // "Visualizza tutti" lets every chapter's through, and up again the chapter holds
    p->BtnViewAll->setChecked(true);
    EXPECT_EQ(listed(w), all);
    p->BtnViewAll->setChecked(false);
    EXPECT_EQ(listed(w), 1);

    // the number and the date typed narrow it further; nothing found leaves "non selezionato"
    const struct {
        const char* name;
        QString number;
        QDate date;
        // The chapter chosen above still holds, so 1 is the most a case can list.
        int rows;
    } filters[] = {
        {"its number", QString::number(number - 1), QDate(), 1},
        {"another number", L("999999"), QDate(), 0},
        {"its date", QString(), QDate::currentDate(), 1},
        {"another date", QString(), QDate::currentDate().addDays(-3), 0},
        {"nothing typed", QString(), QDate(), 1},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.name);
        // Both fields are set in every pass, so nothing typed for one case carries over to the
        // next. An empty number and a null date each mean no condition.
        p->EdtNumFlt->SetText(f.number);
        p->EdtDataFlt->SetDate(f.date);
        EXPECT_EQ(listed(w), f.rows);
        // isVisibleTo asks whether the panel would show within the form, whatever the state of the
        // form's own window. Panel and next button are opposites: without a row there is nothing
        // to go on with.
        EXPECT_EQ(p->PnlEmpty->isVisibleTo(w), f.rows == 0);
        EXPECT_EQ(w->BtnNext->isEnabled(), f.rows > 0);
        if (f.rows == 0) {
            EXPECT_EQ(p->PnlEmpty->text(), L("Accertamento\nnon selezionato"));
            EXPECT_TRUE(p->DBNum->text().isEmpty());
        }
    }
    // what is typed binds: a number the list has not is no condition the text could carry
    EXPECT_FALSE(w->CFAccertamenti->filterSql().contains(QString::number(number - 1)));

    // on to the generation and back: the lock and the session rows go, the choice stays
    w->BtnNext->click();
    // An existing assessment skips the header and debtor pages and goes from the choice straight
    // to the generation, where the lock is taken.
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS5);
    EXPECT_TRUE(w->Locked());
    w->BtnPrior->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS2);
    EXPECT_FALSE(w->Locked());
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFGENERAREV")), L("0"));
    EXPECT_EQ(listed(w), 1);
    w->BtnAnnulla->click();
}

TEST_F(CollectionOrderWizardTest, KindOneTakesTheHeaderAndTheDebtorsUnderTheCollectionOrdersOwnCaptions)
{
    TFormNewRev* w = startOrder(TFormNewRev::KindNewAssessment);
    // the first page: the kind with the language frame
    EXPECT_EQ(w->windowTitle(), L("Autocomposizione Reversali Passo - 1"));
    auto* lang = w->TS1->findChild<forms::TFrmFramLang*>(L("FrmFramLang1"));
    ASSERT_TRUE(lang);
    EXPECT_EQ(lang, w->FrmFramLang1);
    EXPECT_EQ(w->fcLabel10->text(), L("Inserimento Reversale"));

    // The baseline for the counts below, which check what each step adds or removes whatever the
    // demo data holds.
    const int before = assessments();
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    TFrameTestataAcc* h = w->Testata;
    EXPECT_EQ(w->windowTitle(), L("Autocomposizione Reversali Passo - 2"));
    EXPECT_EQ(h->title(), L(" Testata Reversale "));
    EXPECT_EQ(h->LImp->text(), L("Importo iniziale reversale"));
    EXPECT_FALSE(h->EdtNum->isVisibleTo(w)) << "the server numbers the assessment";
    for (const char* name : {"EdtEserRev", "EdtDateRev", "EdtAttoRev", "MOggettoRev", "EdtImpRev", "EdtImpDest", "EdtCodGestAcc", "LKAttoAcc"})
        EXPECT_TRUE(w->TS3->findChild<QWidget*>(L(name))) << name;
    EXPECT_EQ(h->EdtEser->GetText(), QString::number(year));
    EXPECT_TRUE(h->EdtIdAtto->GetText().isEmpty());
    EXPECT_TRUE(h->FramCapArt->PCCapitolo->isHidden()) << "no chapter before an act";
    EXPECT_FALSE(w->BtnNext->isEnabled());
    // There is one such panel for both pages; it is moved to the page shown, so its parent tells
    // where it stands. On the debtor page it sits in P4.
    EXPECT_EQ(w->PCastelletto->parentWidget(), w->TS3);
    fillHeader(h);
    ASSERT_TRUE(w->BtnNext->isEnabled());

    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS4);
    EXPECT_EQ(w->windowTitle(), L("Autocomposizione Reversali Passo - 3"));
    // The assessment is written on leaving the header, not at the end of the run, which is why
    // going back or cancelling from here has something to delete.
    EXPECT_EQ(assessments(), before + 1);
    const QString first = w->IdAcc();
    EXPECT_EQ(value(L("SELECT NUMACC FROM CFACCERTAMENTI WHERE IDACC = ?"), {first.toLongLong()}), QString::number(number))
        << "the year's next number";
    EXPECT_TRUE(w->Locked());
    EXPECT_EQ(w->PCastelletto->parentWidget(), w->P4);
    // The history holds the pages left behind, oldest first, and not the current one.
    EXPECT_EQ(w->History(), (QList<int>{TFormNewRev::PageKind, TFormNewRev::PageHeader}));
    TFrameDettImp* d = w->FrameDettAcc;
    for (const char* name : {"FramCredDebNewRev", "LblLkCDR", "LblLkResp", "LblLkCdc", "EdtLkCdr", "EdtLkResp", "EdtLkCdc"})
        EXPECT_TRUE(w->TS4->findChild<QWidget*>(L(name))) << name;
    // A row is added so that the deletion has a detail to take with it; without one, the check for
    // no details after going back would hold trivially.
    ASSERT_TRUE(addDetail(d, debtors.at(0), 20000));

    // back over the header: the assessment goes; "Avanti" makes a new one from the header still shown
    w->BtnPrior->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS3);
    EXPECT_EQ(assessments(), before);
    EXPECT_EQ(details(first), 0);
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(h->EdtImp->GetAmount().cents(), 50000);
    w->BtnNext->click();
    ASSERT_EQ(w->WizardPages->currentWidget(), w->TS4);
    // The second pass writes a new row under a new id and does not bring back the deleted one, so
    // an id read before going back must not be used again.
    EXPECT_NE(w->IdAcc(), first);
    EXPECT_EQ(assessments(), before + 1);
    w->BtnAnnulla->click();
    EXPECT_EQ(assessments(), before) << "Annulla on the details deletes the assessment made";
    EXPECT_EQ(locks(), 0);
}

TEST_F(CollectionOrderWizardTest, BothKindsEndWithAConfirmedOrderAndAnnullaOnTheGenerationKeepsANewAssessment)
{
    option("FLSIOPE", L("N"));
    const struct {
        const char* name;
        int kind;
        bool confirm;
        // The order's total in cents, as text; null where no order is confirmed, and read only
        // when one is. For the new assessment the header says 50000 and its one debtor row 45000,
        // and the order takes the 45000.
        const char* total;
        int made; // assessments the run leaves
    } cases[] = {{"existing", TFormNewRev::KindExisting, true, "35000", 0},
                 {"new", TFormNewRev::KindNewAssessment, true, "45000", 1},
                 {"new, cancelled on the generation", TFormNewRev::KindNewAssessment, false, nullptr, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken again in each pass, because the cases with a new assessment leave it behind: over
        // the three passes the count grows by 0, 1 and 1.
        const int before = assessments();
        // ShowForm runs this in place of the user. It captures the locals of the pass by
        // reference, so it is removed right after the call.
        TFormNewRev::SetDriver([&](TFormNewRev& w) {
            w.RGTipoRev->SetItemIndex(c.kind);
            if (c.kind == TFormNewRev::KindExisting) {
                w.BtnNext->click();
                QStringList titles;
                for (int i = 0; i < w.DBGridAcc->model()->columnCount(); ++i)
                    titles << w.DBGridAcc->model()->headerData(i, Qt::Horizontal).toString();
                EXPECT_EQ(titles.join(L("|")), L("Eser.|N° Acc.|Cod. Resp.|Data|Descrizione"));
                // No chapter is chosen here, so the list holds the whole year and the row must be
                // picked; another current row would give another total.
                EXPECT_TRUE(w.CFAccertamenti->locate(L("IDACC"), 9601));
            } else {
                toOrderDetails(&w);
                EXPECT_TRUE(addDetail(w.FrameDettAcc, debtors.at(0), 45000));
            }
            w.BtnNext->click();
            EXPECT_EQ(w.WizardPages->currentWidget(), w.TS5);
            // Step 3 for both kinds, although a new assessment has already passed a debtor page
            // with the same number: the caption is not a count of the pages visited.
            EXPECT_EQ(w.windowTitle(), L("Autocomposizione Reversali Passo - 3"));
            if (c.confirm) {
                generateAndConfirm(w.FrameGenera);
            } else {
                // Generated but not confirmed, so that cancelling has session rows and a generated
                // order to undo. The assessment stays, unlike when cancelling one page earlier.
                w.FrameGenera->BtnSelezionaTuttiClick();
                w.FrameGenera->GenerateClick(false);
                w.BtnAnnulla->click();
            }
            return w.result();
        });
        // A marker that no order id can equal: it shows whether ShowForm wrote to the argument,
        // which it may do only for a confirmed order.
        QString idRev = L("untouched");
        EXPECT_EQ(TFormNewRev::ShowForm(idRev, false), c.confirm ? 1 : 2);
        TFormNewRev::SetDriver({});
        if (c.confirm) {
            ASSERT_FALSE(idRev.isEmpty());
            EXPECT_EQ(value(L("SELECT SUM(IMPINI) FROM CFDETTREVERSALI WHERE IDREV = ?"), {idRev.toLongLong()}), L(c.total));
            // the confirmation names the number it gave
            const QString made = L("Generazione completata: Reversali n° %1.").arg(value(L("SELECT NUMREV FROM CFREVERSALI WHERE IDREV = ?"), {idRev.toLongLong()}));
            // All recorded boxes are searched, not just the last, and a failure prints them
            // together.
            QStringList said;
            for (const MsgRequest& b : boxes.boxes())
                said << b.text;
            EXPECT_TRUE(said.contains(made)) << said.join(L(" | ")).toStdString();
        } else {
            EXPECT_EQ(idRev, L("untouched"));
        }
        EXPECT_EQ(assessments(), before + c.made);
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFGENERAREV")), L("0"));
        // No order may still carry a generation session's code: a confirmed one has lost it, a
        // cancelled one is gone.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFREVERSALI WHERE CODSESGEN IS NOT NULL")), L("0"));
    }
}

TEST_F(CollectionOrderWizardTest, TheCyclicRunStartsTheNextOrderWithAnEmptyHistory)
{
    option("FLSIOPE", L("N"));
    for (int kind : {int(TFormNewRev::KindExisting), int(TFormNewRev::KindNewAssessment)}) {
        SCOPED_TRACE(kind);
        TFormNewRev::SetDriver([&](TFormNewRev& w) {
            w.RGTipoRev->SetItemIndex(kind);
            if (kind == TFormNewRev::KindExisting) {
                w.BtnNext->click();
                EXPECT_TRUE(w.CFAccertamenti->locate(L("IDACC"), 9601));
            } else {
                toOrderDetails(&w, 10000);
                EXPECT_TRUE(addDetail(w.FrameDettAcc, debtors.at(0), 10000));
            }
            w.BtnNext->click();
            generateAndConfirm(w.FrameGenera);
            EXPECT_TRUE(w.isVisible()) << "the cyclic run goes on";
            // The next order starts on the page after the choice of kind, so the kind stays as
            // chosen for the whole run.
            EXPECT_EQ(w.WizardPages->currentWidget(), kind == TFormNewRev::KindExisting ? w.TS2 : w.TS3);
            // With the history empty there is no page to go back to, so the pages of the order
            // just confirmed cannot be reached again.
            EXPECT_TRUE(w.History().isEmpty());
            EXPECT_FALSE(w.BtnPrior->isEnabled());
            EXPECT_FALSE(w.Locked());
            EXPECT_EQ(locks(), 0);
            if (kind == TFormNewRev::KindNewAssessment) {
                EXPECT_TRUE(w.Testata->EdtImp->GetAmount().isZero()) << "a new header";
            }
            // the form closes only through "Annulla"
            w.BtnAnnulla->click();
            return w.result();
        });
        QString idRev = L("untouched");
        // The result is that of the final cancel, 2, even though an order was confirmed during the
        // run.
        EXPECT_EQ(TFormNewRev::ShowForm(idRev, true), 2);
        EXPECT_EQ(idRev, L("untouched")) << "no order id for the caller";
        TFormNewRev::SetDriver({});
    }
}

TEST_F(CollectionOrderWizardTest, TheDebtorRowsFollowTheirHostInTheirLookUpsAndTheirCheck)
{
    const struct {
        const char* name;
        // Tells the two hosts apart: only the collection-order wizard opens look-ups from the
        // labels, and its message lacks the leading "Attenzione : ".
        bool orders;
        const char* message;
        int buttons;
    } hosts[] = {{"collection-order wizard", true, "Campi obbligatori non inseriti o errati (Debitore)", BtnOk | BtnDettagli},
                 {"assessment wizard", false, "Attenzione : Campi obbligatori non inseriti o errati (Debitore)", BtnOk | BtnDettagli}};
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.name);
        TFrameDettImp* d = nullptr;
        if (host.orders) {
            TFormNewRev* w = startOrder(TFormNewRev::KindNewAssessment);
            toOrderDetails(w);
            d = w->FrameDettAcc;
        } else {
            TFormNewAcc* w = start();
            toDetails(w);
            d = w->FrameDettAcc;
        }
        // a row without its debtor is refused with the host's message
        d->BtnInsImpClick();
        // Emptied so that the refusal must account for exactly one box.
        boxes.clear();
        EXPECT_FALSE(d->BtnConfermaImpClick());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.last().text.toStdString(), std::string(host.message)) << "the fields missing are named";
        EXPECT_EQ(boxes.last().buttons, host.buttons);
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
        // The refused row stays open for insertion, so the missing debtor can still be entered.
        EXPECT_EQ(d->Mode(), L("INSERIMENTO"));

        // "C.d.R.", "Resp." and "C.d.C." open the look-up over their list, whose row chosen fills the code
        d->EdtLkCdr->SetText(QString());
        // Emptied first, so that a code found here later can come only from the look-up.
        d->EdtLkCdc->SetText(QString());
        const struct {
            QLabel* link;
            controls::TCVEdit* edit;
            const char* field;
            // The code to pick in the look-up; empty means the first row of the list.
            QString chosen;
        } links[] = {{d->LkCentro, d->EdtLkCdr, "NUMCDR", numCdr}, {d->LblLkResp, d->EdtLkResp, "CODRESP", codResp},
                     {d->LkCdC, d->EdtLkCdc, "CODCDC", QString()}};
        for (const auto& l : links) {
            SCOPED_TRACE(l.field);
            // Records each opening by the field its list offers, or "?" if the list lacks it, so
            // one comparison checks both how often a look-up opened and over which list.
            QStringList opened;
            QString picked;
            table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
                TDataSet* rows = lookUp.DataSet();
                opened << (rows->findField(L(l.field)) ? L(l.field) : L("?"));
                // the row of the code given, or the first of the list
                const bool found = l.chosen.isEmpty() ? (rows->first(), !rows->isEmpty()) : rows->locate(L(l.field), l.chosen);
                picked = found ? rows->fieldByName(L(l.field))->asString() : QString();
                return found ? int(QDialog::Accepted) : int(QDialog::Rejected);
            });
            EXPECT_EQ(l.link->text().contains(L("<a")), host.orders) << "a link only where it opens something";
            // The signal is emitted directly, so the handler is exercised even where the label
            // holds no link; in the assessment wizard nothing may open.
            emit l.link->linkActivated(QString());
            EXPECT_EQ(opened, host.orders ? QStringList{L(l.field)} : QStringList{});
            if (host.orders) {
                EXPECT_EQ(l.edit->GetText(), picked);
                // If the code was not found, picked is empty and an empty field would match it, so
                // a known code is compared as well.
                if (!l.chosen.isEmpty()) {
                    EXPECT_EQ(picked, l.chosen);
                }
            }
        }
        table::SetLookUpDriver({});
        // The insertion still open since the refusal is cancelled before its form is destroyed.
        d->BtnAnnullaImpClick();
        // Only one of the two forms exists in a pass, and resetting the other does nothing. From
        // here d points into a destroyed form until the next pass sets it again.
        order.reset();
        wizard.reset();
    }
}

} // namespace corvan::revenue::testing
