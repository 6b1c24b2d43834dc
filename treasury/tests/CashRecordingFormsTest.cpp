// The recording forms of payments (PAGAMENTI) and collections (INCASSI) on the orders of 2025 of
// CashDbFixture.h, both sides by the same cases: the checks of the bulk ranges, the bulk recording at
// the list's date or the date given with only the chosen pair sent, its cancellation, the search by
// state and ranges with its totals, and the dialog of one detail's movements.

#include "values/Formats.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "treasury/FrmDlgMovCassa.h"
#include "treasury/FrmGestMovCassa.h"
#include "treasury/tests/CashFormHost.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace corvan;
using namespace corvan::treasury;

namespace {

// What differs between the two sides, so that each test is written once. kind is a function and
// not the form kind itself: the static table below then holds just its address, and the kind is
// asked for when a test runs.
struct Side {
    const db::testing::CashNames* names;
    const CashFormKind& (*kind)();
    const char* caption;
    const char* badRangeCaption; // of the refusal of a range
    const char* insertDone;
};

// Each TEST_P runs once per row. The sides share the expected amounts and dates and differ in
// their texts: a refused range is captioned "Gestione Incassi" for collections although their form
// is set up as "Incassi", while payments use "Pagamenti" for both.
const Side kSides[] = {
    {&db::testing::kPayments, &PaymentsKind, "Pagamenti", "Pagamenti", "Inserimento Completato"},
    {&db::testing::kCollections, &CollectionsKind, "Incassi", "Gestione Incassi", "Aggiornamento Completato"},
};

// The tests count in whole cents, so 34000 is 340,00. The grid's totals are compared with
// endsWith, which leaves whatever the label puts before the amount unchecked.
QString Money(qint64 cents) { return FormatCurrency(Amount::fromCents(cents)); }

// gtest names the case by its side
void PrintTo(const Side& s, std::ostream* os) { *os << s.names->name; }

// A test starts with its side's orders recorded but with no form: it calls open() itself, once any
// further movement is in the database and the rights it needs are known.
class CashRecordingFormsTest : public treasury::testing::CashFormHost, public ::testing::WithParamInterface<Side> {
protected:
    void SetUp() override
    {
        // The host has to be up before its orders() can write this side's orders.
        CashFormHost::SetUp();
        orders(*GetParam().names);
    }
    void TearDown() override
    {
        // The form goes before the host it was opened on. The drivers are static and would outlive
        // the test, while the lambdas set by the tests refer to local variables, so both are
        // emptied here, also after an ASSERT has ended a test early.
        form.reset();
        TFormDlgMovCassa::SetDriver({});
        table::SetLookUpDriver({});
        CashFormHost::TearDown();
    }
    void open(const QString& rights = S("11111"))
    {
        // rights holds five flags, all granted by default. FormShow is called directly, after
        // Setup, so the form is filled without a window being shown. To open a second form a test
        // resets the first: the assignment alone would build the new one while the old one still
        // exists.
        form = std::make_unique<TFormGestMovCassa>(GetParam().kind());
        form->Setup(S(GetParam().caption), S("ADMIN"), rights);
        form->FormShow();
    }
    const CashFormKind& kind() const { return GetParam().kind(); }
    // "number/detail" of the grid's rows, in their order
    QStringList rows()
    {
        QStringList out;
        TCVOraQuery* q = form->QDettagli;
        // The count below covers only the records already fetched, so all are fetched first. The
        // values are then read by record and field index rather than by stepping through the
        // query, which leaves the grid's current row to current().
        q->fetchAll();
        const int number = q->fieldByName(S(kind().number))->index(), num = q->fieldByName(S(kind().num))->index();
        for (int rec = 0; rec < q->fetchedRecordCount(); ++rec)
            out << q->valueAt(rec, number).toString() + S("/") + q->valueAt(rec, num).toString();
        return out;
    }
    QString current()
    {
        return table::Field(form->QDettagli, kind().number) + S("/")
            + table::Field(form->QDettagli, kind().num);
    }
    // Sets every criterion on each call, so nothing of an earlier search remains. A range is
    // written "from-to"; a null one blanks both ends, and "11-" gives "11" with an empty end.
    void search(int state, const char* numbers, const char* orderDates, const char* movementDates)
    {
        const auto pair = [](const char* text, auto* from, auto* to) {
            // The dash must be there in a range that is not null, or p.at(1) would be out of
            // bounds. Dates are written with slashes, so "01/03/2025-02/03/2025" splits into just
            // two parts.
            const QStringList p = text ? QString::fromUtf8(text).split(QLatin1Char('-')) : QStringList{QString(), QString()};
            from->SetText(p.at(0));
            to->SetText(p.at(1));
        };
        // This has to be first: while "Visualizza tutti" is checked the search button is disabled,
        // and click() on a disabled button does nothing.
        form->BtnVisualizzaTutti->setChecked(false);
        pair(numbers, form->EdtRicDa, form->EdtRicA);
        pair(orderDates, form->DtpRicDal, form->DtpRicAl);
        pair(movementDates, form->DtpMovDal, form->DtpMovAl);
        form->RGStato->SetItemIndex(state);
        form->BtnApplicaRicerca->click();
    }
    // MAX brings the column down to one value: the last object in alphabetical order, not that of
    // the latest movement.
    QString sentObject() { return value(S("SELECT MAX(OGGETTO) FROM %1").arg(S(side->movements))); }

    std::unique_ptr<TFormGestMovCassa> form;
};

// The side's name becomes part of the test's name, so it must be unique among the rows and made of
// letters and digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Sides, CashRecordingFormsTest, ::testing::ValuesIn(kSides),
                         [](const ::testing::TestParamInfo<Side>& i) { return std::string(i.param.names->name); });

TEST_P(CashRecordingFormsTest, ARangeThatIsNotOneIsRefusedAndNothingIsSent)
{
    open();
    // Both kinds of bad range are tried, a first end after the last and an end left empty, for
    // numbers and dates. A cancellation has only numbers, in fields of its own.
    const struct {
        const char* name;
        bool insert; // else the cancellation
        const char* mode;
        const char* from;
        const char* to;
    } cases[] = {
        {"numbers 12 to 10", true, "NUM", "12", "10"},
        {"first number missing", true, "NUM", "", "10"},
        {"dates backwards", true, "DTA", "05/03/2025", "01/03/2025"},
        {"last date missing", true, "DTA", "01/03/2025", ""},
        {"cancellation 12 to 10", false, "NUM", "12", "10"},
        {"cancellation without numbers", false, "NUM", "", ""},
    };
    // Taken before the loop, so that one comparison after it shows that none of the refused cases
    // wrote or removed a movement.
    const QStringList before = recorded();
    for (const auto& c : cases) {
        form->RGTipoSel->SetValue(S(c.mode));
        if (!c.insert) {
            form->EdtCancDaNumero->SetText(S(c.from));
            form->EdtCancANumero->SetText(S(c.to));
        } else if (S(c.mode) == S("NUM")) {
            form->EdtDaNumero->SetText(S(c.from));
            form->EdtANumero->SetText(S(c.to));
        } else {
            form->DtpDal->SetText(S(c.from));
            form->DtpAl->SetText(S(c.to));
        }
        EXPECT_FALSE(c.insert ? form->EseguiInserimento() : form->EseguiCancellazione()) << c.name;
        // An ASSERT and not an EXPECT, because last() on an empty list is undefined. The boxes are
        // cleared at the end of each case to let the count start again from zero.
        ASSERT_EQ(boxes.count(), 1) << c.name;
        EXPECT_EQ(boxes.last().text, QCoreApplication::translate(kind().context, kind().badRange)) << c.name;
        EXPECT_EQ(boxes.last().caption, S(GetParam().badRangeCaption)) << c.name;
        EXPECT_EQ(boxes.last().buttons, kind().badRangeButtons) << c.name;
        boxes.clear();
    }
    EXPECT_EQ(recorded(), before);
    // the pair not chosen is disabled, keeping what it holds
    form->RGTipoSel->SetValue(S("NUM"));
    // The last dates typed were those of the case "last date missing", 01/03/2025 and nothing. The
    // cancellation cases after it left them alone, so the disabled field still has to show
    // 01/03/2025.
    EXPECT_FALSE(form->DtpDal->isEnabled());
    EXPECT_TRUE(form->EdtDaNumero->isEnabled());
    EXPECT_EQ(form->DtpDal->GetText(), S("01/03/2025"));
}

// The test touches neither RGTipoSel nor DtpPagatiIl: it depends on the form opening with the
// choice by number and recording at the list's date, 10/03/2025.
TEST_P(CashRecordingFormsTest, TheBulkRecordingOfTenToTwelveTakesTheListsDateAndItsCancellationRemovesIt)
{
    open();
    EXPECT_EQ(form->LblEsercizio->text(), S("Esercizio : 2025"));
    EXPECT_EQ(form->StatusBar->Panel(1)->text(), S("UTENTE : ADMIN"));
    form->EdtDaNumero->SetText(S("10"));
    form->EdtANumero->SetText(S("12"));
    ASSERT_TRUE(form->EseguiInserimento()) << boxTexts().join(S(" | ")).toStdString();
    // what each listed detail still lacked, at the list's date; the annulled order is left alone
    EXPECT_EQ(recorded(), (QStringList{S("10/1 10000 2025-03-10"), S("10/2 4000 2025-03-10"), S("11/1 15000 2025-03-10"),
                                       S("11/1 5000 2025-03-12")}));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, S("Elaborazione In Corso"));
    EXPECT_EQ(boxes.last().text, S(GetParam().insertDone));
    EXPECT_FALSE(form->LblElaborazione->isVisible());
    // the grid shows it at once, with its totals
    EXPECT_TRUE(form->LblTotMovimenti->text().endsWith(Money(34000))) << form->LblTotMovimenti->text().toStdString();
    EXPECT_TRUE(form->LblTotImporti->text().endsWith(Money(37000))) << form->LblTotImporti->text().toStdString();
    boxes.clear();

    form->EdtCancDaNumero->SetText(S("10"));
    form->EdtCancANumero->SetText(S("12"));
    ASSERT_TRUE(form->EseguiCancellazione()) << boxTexts().join(S(" | ")).toStdString();
    // The list is empty, so the movement of 12/03 went too. The cancellation goes by order number
    // and takes each movement of those orders, not just those of the last bulk recording.
    EXPECT_EQ(recorded(), QStringList());
    EXPECT_EQ(boxes.last().text, QCoreApplication::translate(kind().context, kind().deleteDone));
    EXPECT_TRUE(form->LblTotMovimenti->text().endsWith(Money(0))) << form->LblTotMovimenti->text().toStdString();
}

TEST_P(CashRecordingFormsTest, ByOrderDateOnlyTheDatesGoAndTheDateAndObjectGivenAreRecorded)
{
    open();
    // numbers left over from an earlier choice would, sent too, leave nothing to record
    form->EdtDaNumero->SetText(S("11"));
    form->EdtANumero->SetText(S("11"));
    form->RGTipoSel->SetValue(S("DTA"));
    form->DtpDal->SetText(S("01/03/2025"));
    form->DtpAl->SetText(S("01/03/2025"));
    // The date given takes the place of the list's: the new movements below are of 15/03 and not
    // of 10/03. The object is typed with spaces around it and must arrive without them.
    form->DtpPagatiIl->SetText(S("15/03/2025"));
    form->MemoOggetto->SetMLText(S("  Bonifico  "));
    ASSERT_TRUE(form->EseguiInserimento()) << boxTexts().join(S(" | ")).toStdString();
    EXPECT_EQ(recorded(), (QStringList{S("10/1 10000 2025-03-15"), S("10/2 4000 2025-03-15"), S("11/1 5000 2025-03-12")}));
    EXPECT_EQ(sentObject(), S("Bonifico"));
    boxes.clear();
    // done again, nothing is due any more: the server says so and no success is shown
    EXPECT_FALSE(form->EseguiInserimento());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_NE(boxes.last().text, S(GetParam().insertDone));
}

// The rights are checked with a valid range, 10 to 12, so that the refusal can come only from
// them. The first form lacks the second and third flags, the other the fourth. After each refusal
// the movement of 12/03 is still the only one.
TEST_P(CashRecordingFormsTest, TheBulkWritesNeedTheirRights)
{
    open(S("10011"));
    form->EdtDaNumero->SetText(S("10"));
    form->EdtANumero->SetText(S("12"));
    EXPECT_FALSE(form->EseguiInserimento());
    EXPECT_EQ(boxTexts(), QStringList{S("Operazione non consentita dai diritti dell'utente.")});
    EXPECT_EQ(recorded(), QStringList{S("11/1 5000 2025-03-12")});
    form.reset();
    open(S("11101"));
    form->EdtCancDaNumero->SetText(S("10"));
    form->EdtCancANumero->SetText(S("12"));
    EXPECT_FALSE(form->EseguiCancellazione());
    EXPECT_EQ(boxTexts(), QStringList{S("Operazione non consentita dai diritti dell'utente.")});
    EXPECT_EQ(recorded(), QStringList{S("11/1 5000 2025-03-12")});
}

TEST_P(CashRecordingFormsTest, TheSearchByStateAndRangesListsItsDetailsWithTheirTotals)
{
    // 10/1 recorded in full, 11/1 in part, 10/2 not at all, 12/1 annulled
    movement(9002, 510, 1, "2025-03-15", 10000);
    open();
    EXPECT_EQ(rows(), (QStringList{S("10/1"), S("10/2"), S("11/1"), S("12/1")})) << "every listed detail of the year";
    // The states are 0 done, 1 partial, 2 not done and 3 all. The criteria add up: from 12/03 to
    // 15/03 both 10/1 and 11/1 have a movement, but state 0 leaves only 10/1. With numbers 10 to
    // 11 and state 2, 10/1 is done and 11/1 partial, so 10/2 remains.
    const struct {
        const char* name;
        int state;
        const char* numbers;
        const char* orderDates;
        const char* movementDates;
        QStringList rows;
    } cases[] = {
        {"all", 3, nullptr, nullptr, nullptr, {S("10/1"), S("10/2"), S("11/1"), S("12/1")}},
        {"done", 0, nullptr, nullptr, nullptr, {S("10/1")}},
        {"partial", 1, nullptr, nullptr, nullptr, {S("11/1")}},
        {"not done, never the annulled", 2, nullptr, nullptr, nullptr, {S("10/2")}},
        {"numbers", 3, "11-12", nullptr, nullptr, {S("11/1"), S("12/1")}},
        {"one number only is no range", 3, "11-", nullptr, nullptr, {S("10/1"), S("10/2"), S("11/1"), S("12/1")}},
        {"order dates", 3, nullptr, "01/03/2025-01/03/2025", nullptr, {S("10/1"), S("10/2")}},
        {"movement dates", 3, nullptr, nullptr, "12/03/2025-12/03/2025", {S("11/1")}},
        {"done in the movement dates", 0, nullptr, nullptr, "12/03/2025-15/03/2025", {S("10/1")}},
        {"every range at once", 3, "10-11", "01/03/2025-02/03/2025", "15/03/2025-15/03/2025", {S("10/1")}},
        {"not done in the numbers", 2, "10-11", nullptr, nullptr, {S("10/2")}},
    };
    for (const auto& c : cases) {
        search(c.state, c.numbers, c.orderDates, c.movementDates);
        EXPECT_EQ(rows(), c.rows) << c.name;
    }
    // Only 11/1 is partial, so the totals are those of one row: 50,00 recorded out of 200,00. They
    // follow the search and not the whole year.
    search(1, nullptr, nullptr, nullptr);
    EXPECT_TRUE(form->LblTotMovimenti->text().endsWith(Money(5000))) << form->LblTotMovimenti->text().toStdString();
    EXPECT_TRUE(form->LblTotImporti->text().endsWith(Money(20000))) << form->LblTotImporti->text().toStdString();
    // The half-filled range "11-" was among the searches. Here it is simply ignored, while the
    // bulk recording refuses such a range with a box.
    EXPECT_EQ(boxes.count(), 0);

    // "Visualizza tutti" empties the search, shows every detail and takes no search meanwhile
    form->EdtRicDa->SetText(S("11"));
    form->EdtRicA->SetText(S("11"));
    // Checking the button is enough, with no click on the search. The numbers typed just before
    // were never applied, and the state goes from 1, set by the last search, back to 3.
    form->BtnVisualizzaTutti->setChecked(true);
    EXPECT_EQ(rows(), (QStringList{S("10/1"), S("10/2"), S("11/1"), S("12/1")}));
    EXPECT_EQ(form->EdtRicDa->GetText(), QString());
    EXPECT_EQ(form->RGStato->ItemIndex(), 3);
    EXPECT_FALSE(form->BtnApplicaRicerca->isEnabled());
    EXPECT_FALSE(form->EdtRicDa->isEnabled());
}

TEST_P(CashRecordingFormsTest, TheNumberLookUpsOfferTheListedOrdersOfTheYear)
{
    open();
    QStringList offered;
    // The driver plays the user: it reads the list through, then places the data set on order 11
    // and accepts. The form takes the number from the row the data set was left on, so locate()
    // must come after the loop.
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        TDataSet* d = lookUp.DataSet();
        for (d->first(); !d->eof(); d->next())
            offered << d->fieldByName(S(kind().number))->asString();
        return d->locate(S(kind().number), 11) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    form->LblANumero->click();
    // Order 10 has two details but is offered once: the list is of orders. The annulled order 12
    // is in it as well.
    EXPECT_EQ(offered, (QStringList{S("10"), S("11"), S("12")}));
    EXPECT_EQ(form->EdtANumero->GetText(), S("11"));
}

TEST_P(CashRecordingFormsTest, TheDialogRecordsChangesAndDeletesOneMovementAndTheRowIsFoundAgain)
{
    open();
    // an annulled detail opens nothing
    int opened = 0;
    TFormDlgMovCassa::SetDriver([&](TFormDlgMovCassa&) {
        ++opened;
        return 0;
    });
    search(3, "11-12", nullptr, nullptr);
    // The details are found by order key and detail number together; 511 and 512 are the keys of
    // orders 11 and 12. The ASSERT matters here, since on another row the test would try the wrong
    // detail.
    ASSERT_TRUE(form->QDettagli->locate(S("%1;%2").arg(S(kind().key), S(kind().num)), {512, 1}));
    EXPECT_FALSE(form->ApriDettaglio());
    EXPECT_EQ(opened, 0);

    ASSERT_TRUE(form->QDettagli->locate(S("%1;%2").arg(S(kind().key), S(kind().num)), {511, 1}));
    QStringList steps;
    // This runs in place of the dialog's own loop, with the dialog already filled for 11/1. steps
    // keeps the movements after each write, to be compared once the dialog is closed.
    TFormDlgMovCassa::SetDriver([&](TFormDlgMovCassa& d) {
        EXPECT_EQ(d.EdtNumero->text(), S("11"));
        EXPECT_EQ(d.EdtDistinta->text(), S("3"));
        EXPECT_EQ(d.EdtFatto->GetText(), S("50,00"));
        EXPECT_EQ(d.LblTotale->text(), Money(5000));
        EXPECT_EQ(d.Mode(), table::ModeRicerca);
        d.Inserimento();
        EXPECT_EQ(d.DtpData->GetText(), S("20/03/2025")) << "the working date";
        // The limit is the computer's date and not the working date: today is accepted below
        // although it is later than 20/03/2025. The two refusals come one at a time, first the
        // date and then the amount, which fixes the order of the boxes checked at the end.
        d.DtpData->SetText(db::testing::Tomorrow());
        d.EdtDaFare->SetText(S("30,00"));
        EXPECT_FALSE(d.Conferma());
        d.DtpData->SetText(db::testing::Today());
        d.EdtDaFare->SetText(S("0,00"));
        EXPECT_FALSE(d.Conferma());
        EXPECT_EQ(d.Mode(), table::ModeInserimento) << "a refused save keeps the mode";
        EXPECT_EQ(d.DtpData->GetText(), db::testing::Today()) << "and what was typed";
        d.EdtDaFare->SetText(S("30,00"));
        d.MemoOggetto->SetMLText(S("Acconto"));
        EXPECT_TRUE(d.Conferma());
        EXPECT_EQ(d.Mode(), table::ModeRicerca);
        // The 50,00 already there and the 30,00 just recorded.
        EXPECT_EQ(d.LblTotale->text(), Money(8000));
        steps << recorded().join(S(","));
        // the movement of 12/03 changed under its lock
        EXPECT_TRUE(d.DBGridMov->DataSource()->dataSet()->locate(S(kind().movementKey), 9001));
        EXPECT_TRUE(d.Modifica());
        EXPECT_EQ(d.Mode(), table::ModeModifica);
        // The amount typed replaces the old one and is not added to it: 50,00 becomes 60,00 and
        // the new movement of 30,00 is untouched.
        d.EdtDaFare->SetText(S("60,00"));
        EXPECT_TRUE(d.Conferma());
        steps << recorded().join(S(","));
        EXPECT_TRUE(d.DBGridMov->DataSource()->dataSet()->locate(S(kind().movementKey), 9001));
        EXPECT_TRUE(d.Modifica());
        // The answer is put in before Cancella(), which asks its question and waits for the reply
        // inside the call.
        boxes.push(ResultYes);
        EXPECT_TRUE(d.Cancella());
        steps << recorded().join(S(","));
        return 0;
    });
    // True although the driver returned 0: the result says that the dialog was opened, not how it
    // was closed. For the annulled detail above it was false.
    ASSERT_TRUE(form->ApriDettaglio());
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(steps, (QStringList{S("11/1 5000 2025-03-12,11/1 3000 %1").arg(today), S("11/1 6000 2025-03-12,11/1 3000 %1").arg(today),
                                  S("11/1 3000 %1").arg(today)}));
    EXPECT_EQ(boxTexts(), (QStringList{QCoreApplication::translate(kind().context, kind().futureDate), S("Dati obbligatori non inseriti o errati."),
                                       S("Confermi la cancellazione ?")}));
    // the search is back, on the detail the dialog was opened for, with its totals
    EXPECT_EQ(rows(), (QStringList{S("11/1"), S("12/1")}));
    EXPECT_EQ(current(), S("11/1"));
    // Of the two movements only the 30,00 of today is left after the deletion.
    EXPECT_TRUE(form->LblTotMovimenti->text().endsWith(Money(3000))) << form->LblTotMovimenti->text().toStdString();
}

} // namespace
