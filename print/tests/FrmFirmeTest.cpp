// The signatures form: a new signature written through the entity function, rights on Cancella.

#include "print/FrmFirme.h"

#include "PrintDbFixture.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "core/controls/CVRadioGroup.h"
#include "testing/ScriptedResponder.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace corvan;
using namespace corvan::print;

namespace {

// Drives the signatures form against the test database of the PrintDb fixture and checks each
// outcome through the form's controls and through counts on CFFIRME, the signatures, and
// CFFIRMEATTI, their links to document kinds. A test seeds what rows it needs, builds the form and
// calls Setup, which leaves it searching. Inserimento or Modifica then opens an edit, and
// Conferma, Cancella or Abbandona deals with it. The tab showing decides which of the two tables
// these commands work on. Message boxes go to a scripted responder that supplies the answers and
// records the texts.
class FormFirme : public corvan::print::testing::PrintDb {
protected:
    // Turns a kind's name, such as MANDATI, into its id as text, which is how CBDocumento takes
    // and returns its value. Callers convert it with toLongLong when they bind it as a number in a
    // query.
    QString kind(const char* name)
    {
        return db::SqlRunner(conn).scalar(QStringLiteral("SELECT IDDESCRATTO FROM CFDESCRATTI WHERE DESCRATTO = ?"), {QString::fromLatin1(name)}).toString();
    }
    // Gives an empty string when no box was shown, so a failure message can use it even if the
    // form refused silently.
    QString lastBox() const { return boxes.count() ? boxes.last().text : QString(); }
    // Google Test builds a new fixture for each test, so no box carries over between tests. A loop
    // inside one test has to clear them itself.
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(FormFirme, InsertsASignatureOnTheRight)
{
    TFormFirme f(&session, &proc);
    f.Setup(QStringLiteral("Gestione Firme"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
    // Must come before the edits are filled, because they are enabled only during an edit.
    f.Inserimento();
    f.EdtTitolo->SetText(QStringLiteral("Il Sindaco"));
    f.EdtNome->SetText(QStringLiteral("Aldo"));
    f.EdtCognome->SetText(QStringLiteral("Bassi"));
    f.EdtFirma->SetText(QStringLiteral("Aldo Bassi"));
    f.DtpDataInizio->SetDate(QDate(2024, 1, 1));
    f.DtpDataFine->SetDate(QDate(2024, 12, 31));
    // The value of the radio group is what is stored in RUOLO: "2" here is matched by RUOLO = 2 in
    // the count below.
    f.RGPosizione->SetValue(QStringLiteral("2"));
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // Role, end date and text sit in one condition, so a row with any one of them wrong gives 0
    // instead of 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRME WHERE RUOLO = 2 AND DATAFINE = '2024-12-31' AND FIRMA = 'Aldo Bassi'")), 1);
}

TEST_F(FormFirme, ModifyWithoutDeleteRightKeepsCancellaDisabled)
{
    // The last argument lists the document kinds to link to the signature; {} links none.
    addSignature(QStringLiteral("T"), QStringLiteral("Aldo Bassi"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 1, {});
    TFormFirme f(&session, &proc);
    // The rights are "1110" here, where the other tests pass "11111". With them Modifica still
    // opens the row, but Cancella must stay disabled even in that mode.
    f.Setup(QStringLiteral("Gestione Firme"), QStringLiteral("ROSSI"), QStringLiteral("1110"));
    ASSERT_TRUE(f.Modifica());
    EXPECT_EQ(f.Mode(), table::ModeModifica);
    EXPECT_FALSE(f.BtnCancella->isEnabled());
    f.Abbandona();
}

TEST_F(FormFirme, DocumentsTabLinksKindsToTheCurrentSignature)
{
    // The id is kept because the link counts below are tied to this signature. The second
    // signature just gives the grid another row to move to, so its id is dropped.
    const QString bassi = addSignature(QStringLiteral("Il Sindaco"), QStringLiteral("Aldo Bassi"), QStringLiteral("01/01/2024"),
                                       QStringLiteral("31/12/2024"), 1, {});
    addSignature(QStringLiteral("Il Tesoriere"), QStringLiteral("Carla Zeni"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 2, {});
    TFormFirme f(&session, &proc);
    f.Setup(QStringLiteral("Gestione Firme"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
    // The rest of the test depends on this row being current, since the new link is expected under
    // the id in bassi.
    ASSERT_EQ(f.CFFirme->fieldByName(QStringLiteral("FIRMA"))->asString(), QStringLiteral("Aldo Bassi")); // ordered by surname
    ASSERT_TRUE(f.ShowTab(1));
    EXPECT_EQ(f.PageControl->currentIndex(), 1);
    EXPECT_TRUE(f.CFFirmeAtti->isEmpty());

    // insert: the kind goes to the signature the grid is on
    f.Inserimento();
    ASSERT_EQ(f.Mode(), table::ModeInserimento);
    EXPECT_TRUE(f.CBDocumento->isEnabled());
    f.CBDocumento->SetLookupValue(kind("MANDATI"));
    ASSERT_TRUE(f.Conferma()) << lastBox().toStdString();
    // Both ids are in the condition, so a link written to Carla Zeni's signature would count 0
    // here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRMEATTI WHERE IDFIRMA = ? AND IDDESCRATTO = ?"), {bassi.toLongLong(), kind("MANDATI").toLongLong()}), 1);
    // After saving, the form is searching again and stands on the new link, which the combo shows.
    // The Modifica below needs this, as it opens the current row.
    EXPECT_EQ(f.Mode(), table::ModeRicerca);
    ASSERT_FALSE(f.CFFirmeAtti->isEmpty());
    EXPECT_EQ(f.CFFirmeAtti->fieldByName(QStringLiteral("DESESTESA"))->asString(), QStringLiteral("Mandati di pagamento"));
    EXPECT_EQ(f.CBDocumento->LookupValue(), kind("MANDATI"));

    // modify locks the link, not the signature, and writes the new kind
    ASSERT_TRUE(f.Modifica()) << lastBox().toStdString();
    f.CBDocumento->SetLookupValue(kind("REVERSALI"));
    ASSERT_TRUE(f.Conferma()) << lastBox().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRMEATTI WHERE IDFIRMA = ? AND IDDESCRATTO = ?"), {bassi.toLongLong(), kind("REVERSALI").toLongLong()}), 1);
    // The total is still 1, so REVERSALI replaced MANDATI in the same link; a second link added
    // beside the old one would give 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRMEATTI")), 1);

    // the documents follow the signature grid
    f.CFFirme->next();
    // Carla Zeni has no links, so the list empties. Going back to the first row must fill it
    // again, which shows the link was filtered out and not lost.
    EXPECT_TRUE(f.CFFirmeAtti->isEmpty());
    f.CFFirme->first();
    EXPECT_FALSE(f.CFFirmeAtti->isEmpty());

    // delete removes the link and leaves the signature
    ASSERT_TRUE(f.Modifica());
    boxes.push(ResultYes);
    // Cancella is called from within Modifica, and the question it asks takes the Yes queued just
    // before.
    ASSERT_TRUE(f.Cancella()) << lastBox().toStdString();
    EXPECT_EQ(boxes.last().text, QStringLiteral("Confermi la cancellazione ?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRMEATTI")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRME")), 2);

    // back on the first tab the commands act on the signatures again
    f.Abbandona();
    ASSERT_TRUE(f.ShowTab(0));
    ASSERT_TRUE(f.Modifica()) << lastBox().toStdString();
    EXPECT_EQ(f.EdtFirma->GetText(), QStringLiteral("Aldo Bassi"));
    f.Abbandona();
}

TEST_F(FormFirme, TabChangesOnlyWhileSearching)
{
    addSignature(QStringLiteral("T"), QStringLiteral("Aldo Bassi"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 1, {});
    TFormFirme f(&session, &proc);
    f.Setup(QStringLiteral("Gestione Firme"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
    EXPECT_FALSE(f.EdtFirma->isEnabled()); // edits are open only while editing
    f.Inserimento();
    EXPECT_TRUE(f.EdtFirma->isEnabled());
    EXPECT_FALSE(f.PageControl->tabBar()->isEnabled());
    EXPECT_FALSE(f.ShowTab(1));
    // Setting the index goes round both the disabled tab bar and ShowTab, so the form itself has
    // to put the page back. The widget and CurrentTab must agree on 0, otherwise the commands
    // would act on one table while the other is on view.
    f.PageControl->setCurrentIndex(1); // as a click would
    EXPECT_EQ(f.PageControl->currentIndex(), 0);
    EXPECT_EQ(f.CurrentTab(), 0);
    f.Abbandona();
    EXPECT_TRUE(f.PageControl->tabBar()->isEnabled());
    EXPECT_TRUE(f.ShowTab(1));
}

TEST_F(FormFirme, IncompleteRowsAreNotSaved)
{
    addSignature(QStringLiteral("T"), QStringLiteral("Aldo Bassi"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 1, {});
    // Each case leaves out one required value, and named is the caption the message must show in
    // brackets.
    struct Case { const char* what; int tab; bool endDate; const char* named; };
    const Case cases[] = {{"signature without an end date", 0, false, "Data fine"}, {"document without a kind", 1, true, "Documento"}};
    for (const Case& c : cases) {
        // The responder outlives the loop, so without this lastBox could return the message of the
        // previous case.
        boxes.clear();
        TFormFirme f(&session, &proc);
        f.Setup(QStringLiteral("Gestione Firme"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
        ASSERT_TRUE(f.ShowTab(c.tab)) << c.what;
        f.Inserimento();
        // These edits are filled in the document case too. With the signature complete, the
        // missing kind is all that is left to complain about, and the message must name Documento.
        f.EdtTitolo->SetText(QStringLiteral("Il Segretario"));
        f.EdtCognome->SetText(QStringLiteral("Neri"));
        f.EdtFirma->SetText(QStringLiteral("Anna Neri"));
        f.DtpDataInizio->SetDate(QDate(2024, 1, 1));
        // QDate() is a null date and leaves the end date empty, which gives "(Data fine)" in the
        // first case.
        f.DtpDataFine->SetDate(c.endDate ? QDate(2024, 12, 31) : QDate());
        EXPECT_FALSE(f.Conferma()) << c.what;
        EXPECT_EQ(lastBox().toStdString(), "Campi obbligatori non inseriti o errati (" + std::string(c.named) + ")") << c.what;
        EXPECT_EQ(f.Mode(), table::ModeInserimento) << c.what; // what was typed stays
        // The one signature counted is the row seeded at the top, so nothing was written on either
        // tab.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRME")), 1) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRMEATTI")), 0) << c.what;
        f.Abbandona();
    }
}

TEST_F(FormFirme, LeavingAnEditAsksFirst)
{
    TFormFirme f(&session, &proc);
    f.Setup(QStringLiteral("Gestione Firme"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
    auto* exit = f.findChild<QToolButton*>(QStringLiteral("btnExit"));
    ASSERT_NE(exit, nullptr);
    // A widget that was never shown is not visible, so without this the last visibility check
    // would pass even if the exit button did nothing.
    f.show();
    f.Inserimento();
    boxes.push(ResultNo);
    exit->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Sicuro di voler abbandonare?"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Mode(), table::ModeInserimento);
    // The second click is answered Yes and closes the window. A total of 2 boxes means each click
    // asked exactly once.
    boxes.push(ResultYes);
    exit->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(boxes.count(), 2);
}

TEST_F(FormFirme, TrovaSearchesTheRowsOfTheTabShowing)
{
    // Two links here and none on the second signature let the search on the documents tab land on
    // a row other than the current one.
    addSignature(QStringLiteral("Il Sindaco"), QStringLiteral("Aldo Bassi"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 1,
                 {QStringLiteral("MANDATI"), QStringLiteral("ORDINE")});
    addSignature(QStringLiteral("Il Tesoriere"), QStringLiteral("Carla Zeni"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 2, {});
    TFormFirme f(&session, &proc);
    f.Setup(QStringLiteral("Gestione Firme"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
    {
        // the signatures: the chosen row comes back into the edits (empty edits: no condition)
        f.ClearEdits();
        // The driver stands in for the user at the lookup window. It picks the last row, Carla
        // Zeni, while the form is on Aldo Bassi, so a match afterwards can come only from the
        // choice.
        auto previous = table::SetLookUpDriver([](table::TFrmLookUp& l) {
            l.DataSet()->last();
            return int(QDialog::Accepted);
        });
        const bool chosen = f.Trova();
        // Restored before the assertion, because a failing ASSERT returns from the test at once
        // and would leave this driver installed for later tests.
        table::SetLookUpDriver(previous);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(f.EdtFirma->GetText(), QStringLiteral("Carla Zeni"));
        EXPECT_EQ(f.CFFirme->fieldByName(QStringLiteral("FIRMA"))->asString(), QStringLiteral("Carla Zeni"));
        // Goes back to Aldo Bassi, whose links the documents tab needs; the signature just chosen
        // has none.
        f.CFFirme->first();
    }
    ASSERT_TRUE(f.ShowTab(1));
    EXPECT_EQ(f.CBDocumento->LookupValue(), kind("MANDATI"));
    // The combo holds MANDATI at this point. Left there it would be a search condition and ORDINE
    // could not be offered.
    f.ClearEdits();
    QStringList offered;
    // The field names are copied out while the lookup window exists. The lambda refers to the
    // local offered, so it must not stay installed after this test.
    auto previous = table::SetLookUpDriver([&](table::TFrmLookUp& l) {
        offered = l.DataSet()->fieldNames();
        l.DataSet()->last();
        return int(QDialog::Accepted);
    });
    const bool chosen = f.Trova();
    table::SetLookUpDriver(previous);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(offered.contains(QStringLiteral("DESESTESA"), Qt::CaseInsensitive)); // the documents, not the signatures
    EXPECT_FALSE(offered.contains(QStringLiteral("COGNOME"), Qt::CaseInsensitive));
    EXPECT_EQ(f.CBDocumento->LookupValue(), kind("ORDINE"));
    EXPECT_EQ(f.CFFirmeAtti->fieldByName(QStringLiteral("DESCRATTO"))->asString(), QStringLiteral("ORDINE"));
}

} // namespace
