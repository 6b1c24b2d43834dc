// The print of a purchase order from the orders page of the expenditure form (GestSpesaFormFixture.h):
// order 1 of commitment 701's first detail with two lines, the body's address, fiscal code and VAT
// number in the options and a signature of the orders. "Stampa" previews RptOrdine.rtm with them;
// with no order chosen, or a print view the server refuses, nothing is printed; "Modifica Report"
// edits a personal copy, never the standard file.

#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "database/print/FirmeDatabase.h"
#include "expenditure/tests/GestSpesaFormFixture.h"
#include "platform/report/Render.h"
#include "print/DMFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace corvan::expenditure::testing {

namespace {

using revenue::testing::GrantCustomPrints;
using revenue::testing::PreviewUser;
using revenue::testing::PrintFolder;

// The preview's first page kept as a picture too.
class OrderPreview : public PreviewUser {
public:
    // The base class is built first and the png path is moved into the member, so the picture's
    // place is fixed before a preview opens.
    explicit OrderPreview(QString png) : PreviewUser(false, true), m_png(std::move(png)) {}
    // Exports the document while the preview is at hand, then goes on to the base class, from
    // which the shown count and the text read by the tests are inherited.
    void beforePreview(report::ReportPreview& w) override
    {
        QStringList files;
        // Only the first exported file is kept. A failed export, or one that lists no file, leaves
        // the path empty, and the test takes that as a missing picture.
        pictured = report::exportPng(w.document(), m_png, 100, nullptr, &files) ? files.value(0) : QString();
        PreviewUser::beforePreview(w);
    }
    QString pictured;

private:
    QString m_png;
};

class OrderPrintFormTest : public GestSpesaFormTest {
protected:
    // A static suite set-up hides the one of the base class, so the base version has to be called
    // by hand.
    static void SetUpTestSuite()
    {
        GestSpesaFormTest::SetUpTestSuite();
        db::RegisterPrintDatabase();
    }
    void SetUp() override
    {
        GestSpesaFormTest::SetUp();
        // The element type is deduced from the first entry, the only one that names std::pair. The
        // names must be upper case, because the delete compares them with UPPER(DESOPZIONE).
        // Deleting before inserting leaves one row per option, whatever the table held.
        for (const auto& [name, text] : {std::pair{"INDENTE", "Piazza del Municipio 1 - 39100 Bolzano"}, {"CODFISCENTE", "00389240219"},
                                         {"PARTIVAENTE", "00389240219"}}) {
            exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), L(text)});
        }
        prints.setUp(session, {"RptOrdine.rtm"}, watcher);
        firme = std::make_unique<print::TDMFirme>();
        firme->SetSession(&session);
        // The id of the document kind is read from the table, not written in, and ties the
        // signature below to orders.
        const QString kind = value(L("SELECT IDDESCRATTO FROM CFDESCRATTI WHERE DESCRATTO = 'ORDINE'"));
        // The range 01-01 to 12-31 takes in the order's date of 10 March.
        insert(L("CFFIRME"), {{L("IDFIRMA"), 9811}, {L("TITOLO"), L("L'Economo")}, {L("DATAINIZIO"), date("01-01")}, {L("DATAFINE"), date("12-31")},
                              {L("FIRMA"), L("Rag. Luisa Bianchi")}, {L("RUOLO"), 1}});
        insert(L("CFFIRMEATTI"), {{L("IDFIRMEATTI"), 9811}, {L("IDFIRMA"), 9811}, {L("IDDESCRATTO"), kind.toLongLong()}});

        // the order numbers are the test's own
        exec(L("DELETE FROM CMDETTORDINI"));
        // The lines go before the orders they belong to. With both tables empty the next number is
        // 1, which the printed "Ordine n. 1" relies on.
        exec(L("DELETE FROM CMORDINI"));
        // The "?" stands in the place of an output argument. It is the fourth one, so the new
        // order's id is read from the values at index 3.
        const db::CallResult made = call(L("pkMagazzino"), L("fnCMOrdiniNextVal"), {L("101"), L("1"), body->sessionText(), L("?")});
        // A fatal failure in SetUp keeps the test body from running, so no test works without an
        // order.
        ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
        orderId = made.values.value(3);
        // Amounts are passed as text with a decimal comma. 20 x 45,00 gives 900,00 and 4 x 275,50
        // gives 1.102,00, the two line amounts expected in the print.
        for (const auto& [qty, unit, text] : {std::tuple{"20", "45,00", "Lampade a LED da 60 W"}, std::tuple{"4", "275,50", "Pali di sostegno"}})
            write("pkMagazzino", "fnCMDettOrdiniIns", {orderId, L(text), L(qty), L(unit), QString(), body->sessionText(), L("?")});
        // The total is given here by hand as 900,00 + 1.102,00 = 2002,00. Change a quantity or a
        // price above and this figure and the expected texts must follow.
        write("pkMagazzino", "fnCMOrdiniUpd", {orderId, L("10/03/%1").arg(year), L("Materiale elettrico"), L("2002,00"), L("N"), QString(),
                                               body->sessionText()});
    }
    void TearDown() override
    {
        // The form goes first and the signatures module next, while the session it was given still
        // exists. The base class closes down last.
        form.reset();
        firme.reset();
        prints.tearDown();
        GestSpesaFormTest::TearDown();
    }
    // Commitment 701 shown, its orders page read and the order chosen.
    void shownOrder()
    {
        open(4);
        showMovement("NUMIMP", 701);
        // An ASSERT here returns from this helper only and the calling test goes on, so a failure
        // may be followed by others.
        ASSERT_EQ(form->FormMode, L("RICERCA"));
        // The order was written straight to the tables, so the dataset is read again, and opened
        // if the refresh finds it closed.
        table::RefreshKeepingPosition(data->CMOrdini);
        if (!data->CMOrdini->active())
            data->CMOrdini->open();
        // Besides proving that the order is there, locate makes it the dataset's current row.
        ASSERT_TRUE(data->CMOrdini->locate(L("IDORDINE"), orderId.toLongLong()));
    }
    QString personalPath() const { return prints.personalPath("RptOrdine.rtm"); }
    static QString read(const QString& path) { return PrintFolder::read(path); }

    // Must stay the first of these members: program, options and opened are references into it,
    // and watcher builds its path from it. Members are initialised in the order they are declared.
    PrintFolder prints;
    QTemporaryDir& program = prints.program;
    std::unique_ptr<TCVOraQuery>& options = prints.options;
    std::unique_ptr<print::TDMFirme> firme;
    std::shared_ptr<OrderPreview> watcher = std::make_shared<OrderPreview>(prints.program.filePath(L("RptOrdine.png")));
    const QStringList& opened = prints.opened;
    QString orderId;
};

TEST_F(OrderPrintFormTest, StampaPreviewsTheOrderWithTheBodyItsLinesAndSignature)
{
    shownOrder();
    form->BtnStampaOrdine->click();
    // The count is read straight after the click, so the whole preview has to run inside it. On
    // failure the last message box is reported as the likely reason.
    ASSERT_EQ(watcher->shown, 1) << (boxes.count() ? boxes.last().text.toStdString() : "");
    const QString supplier = value(L("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject.toLongLong()});
    for (const QString& e : {L("Ordine n. 1 / %1 del 10/03/%1").arg(year), L("Piazza del Municipio 1 - 39100 Bolzano"),
                             L("Cod.Fisc. 00389240219"), L("Partita I.V.A. 00389240219"), L("Spett.le"), supplier,
                             L("Impegno : n. 701 / %1 - dettaglio 1").arg(year), L("Materiale elettrico"), L("Lampade a LED da 60 W"),
                             L("Pali di sostegno"), L("900,00"), L("1.102,00"), L("Totale ordine €2.002,00"), L("L'Economo"),
                             L("Rag. Luisa Bianchi")})
        EXPECT_TRUE(watcher->text.contains(e)) << e.toStdString() << "\n" << watcher->text.toStdString();
    EXPECT_FALSE(watcher->pictured.isEmpty());
    // A path alone proves little, so the picture is loaded too; QImage is null when the file can't
    // be read as an image.
    EXPECT_FALSE(QImage(watcher->pictured).isNull());
    // nothing of the print stays behind
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_FALSE(data->CFTestata->active());
    // The print view carries the session code in its name, so the check concerns this session's
    // view only.
    EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(L("VWPRNCMORDINI_%1").arg(body->sessionCode())));

    // a missing option leaves its label as the layout has it
    exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'PARTIVAENTE'"));
    // Closing the loaded options makes the next print read the table again. Left open, they could
    // still hold the deleted row.
    options->close();
    form->BtnStampaOrdine->click();
    ASSERT_EQ(watcher->shown, 2);
    // The label is checked and not the number, because the fiscal code has the same digits and
    // would still be found.
    EXPECT_FALSE(watcher->text.contains(L("Partita I.V.A."))) << watcher->text.toStdString();
    EXPECT_TRUE(watcher->text.contains(L("Cod.Fisc. 00389240219")));
}

TEST_F(OrderPrintFormTest, WithoutAnOrderOrItsPrintViewNothingIsPrinted)
{
    // no order chosen
    shownOrder();
    exec(L("DELETE FROM CMDETTORDINI"));
    exec(L("DELETE FROM CMORDINI"));
    // The refresh empties the list, so the form has no current order. Without it the form would
    // still show the deleted one, which is the case of the next test.
    table::RefreshKeepingPosition(data->CMOrdini);
    form->BtnStampaOrdine->click();
    EXPECT_EQ(watcher->shown, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, L("Gestione Spese"));
    EXPECT_EQ(boxes.last().text, L("Ordine non specificato"));
    EXPECT_EQ(boxes.last().icon, int(IconWarning));
}

TEST_F(OrderPrintFormTest, AnOrderRemovedMeanwhileShowsTheDiagnosticAndPrintsNothing)
{
    shownOrder();
    // another user removes it after the list was read
    exec(L("DELETE FROM CMDETTORDINI"));
    exec(L("DELETE FROM CMORDINI"));
    // The list was not read again and still holds the order. The click therefore gets past the
    // "Ordine non specificato" check and fails on the order itself.
    form->BtnStampaOrdine->click();
    EXPECT_EQ(watcher->shown, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("L'ordine %1 non esiste.").arg(orderId));
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    EXPECT_FALSE(data->CFTestata->active());
    boxes.clear(); // the error was expected
}

TEST_F(OrderPrintFormTest, ModificaReportEditsAPersonalCopyAndTheItemsChooseTheLayout)
{
    GrantCustomPrints(body->connection(), body->sessionCode());
    shownOrder();
    const QList<QAction*> items = form->BtnRptOrdinePers->menu()->actions();
    // Compares the actions as pointers, so an added item or another order in the menu fails too.
    EXPECT_EQ(items, (QList<QAction*>{form->StampaOrdStd, form->StampaOrdPers, form->ModificaReportOrd}));
    EXPECT_TRUE(form->ModificaReportOrd->isVisible());
    // No personal copy exists yet, so its item is disabled and the standard layout is the chosen
    // one.
    EXPECT_FALSE(form->StampaOrdPers->isEnabled());
    EXPECT_TRUE(form->StampaOrdStd->isChecked());
    const QString standard = program.filePath(L("Report/RptOrdine.rtm"));
    const QString original = read(standard);

    form->ModificaReportOrd->trigger();
    // The first edit creates the copy with the standard file's content and moves the choice to the
    // personal layout.
    EXPECT_EQ(read(personalPath()), original);
    EXPECT_EQ(opened, QStringList{personalPath()}) << "the standard file is never opened for editing";
    EXPECT_TRUE(form->StampaOrdPers->isEnabled());
    EXPECT_TRUE(form->StampaOrdPers->isChecked());
    EXPECT_FALSE(form->StampaOrdStd->isChecked());

    QString changed = original;
    // The new heading tells the two layouts apart in the prints below. If the standard file lost
    // this text, replace would change nothing and the personal print would fail its check.
    changed.replace(L("text=\"Ufficio Economato - Ordine di fornitura\""), L("text=\"Ufficio Tecnico\""));
    QFile f(personalPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(changed.toUtf8());
    f.close();
    form->ModificaReportOrd->trigger();
    EXPECT_EQ(read(personalPath()), changed) << "opened again, the user's copy is kept";
    EXPECT_EQ(read(standard), original);

    // This local array hides the fixture's member of the same name for the rest of the test.
    const struct {
        QAction* item;
        const char* office;
    } prints[] = {{form->StampaOrdStd, "Ufficio Economato"}, {form->StampaOrdPers, "Ufficio Tecnico"}};
    for (const auto& p : prints) {
        SCOPED_TRACE(p.office);
        // The watcher counts over the whole test, so each print is measured against the count
        // before it.
        const int before = watcher->shown;
        p.item->trigger();
        EXPECT_TRUE(p.item->isChecked());
        // Exactly one of the two layouts may be checked at a time.
        EXPECT_NE(form->StampaOrdStd->isChecked(), form->StampaOrdPers->isChecked());
        ASSERT_EQ(watcher->shown, before + 1);
        EXPECT_TRUE(watcher->text.contains(L(p.office))) << watcher->text.toStdString();
    }
}

} // namespace

} // namespace corvan::expenditure::testing
