// The responsibility centres, managers and cost centres forms on a demo body, with their trees and
// prints: centre 2 has two managers (0002 its assignee, then 0001); cost centre 0001 is classified
// in group AMM of type FUN.

#include "BudgetFormsFixture.h"

#include "budget/structure/DMClassificazCDC.h"
#include "budget/structure/FrmCCostoRicavo.h"
#include "budget/structure/FrmCResponsabilita.h"
#include "budget/structure/FrmResponsabili.h"
#include "budget/structure/FrmStampaCentri.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"

#include "testing/DemoRows.h"
#include <QPushButton>
#include <QRadioButton>

using namespace corvan;
using namespace corvan::budget;
using controls::TCVDBTreeView;

namespace {

// Drives the forms as a user would, with nobody at the screen. A test opens a form with open,
// prepares the answer of the look-up, calls the form's own methods and reads the outcome from the
// trees, the message boxes or the database. Look-ups are answered by a driver function and message
// boxes by answers queued in boxes, so both have to be set before the call that raises them.
class CentriFormsTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    // The look-up driver is set through a free function and does not belong to the fixture. It is
    // emptied before the base tear-down, so that a lambda left by one test cannot answer the
    // look-ups of the next.
    void TearDown() override
    {
        table::SetLookUpDriver({});
        BudgetBodyTest::TearDown();
    }
    // ASSERT_TRUE leaves only this helper: a statement that fails marks the test as failed, but
    // the caller goes on with its next line.
    void exec(const QString& sql)
    {
        QSqlQuery q(body->connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // Setup hands over the title, user and rights before Open, and the default grants all five
    // rights. The caller owns the form, so the end of a block or of a loop turn destroys it before
    // the next one opens.
    template <typename Form>
    std::unique_ptr<Form> open(const QString& rights = QStringLiteral("11111"))
    {
        auto f = std::make_unique<Form>();
        f->Setup(QStringLiteral("Centri"), QStringLiteral("ADMIN"), rights);
        f->Open();
        return f;
    }
    // The next look-up chooses the row whose field has the value; a look-up without it cancels.
    void choose(const QString& field, const QVariant& value)
    {
        // Field and value are captured by copy because the lambda runs later, when the form shows
        // its look-up and choose has long returned. A successful locate also leaves the data set
        // on the row found, which is the row then accepted.
        table::SetLookUpDriver([field, value](table::TFrmLookUp& form) {
            return form.DataSet()->locate(field, value) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    // Keeps the order of the nodes, so one comparison checks both the texts and their sequence.
    static QStringList texts(const TCVDBTreeView* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->NodeCount(); ++i)
            out << tree->NodeAt(i)->text(0);
        return out;
    }
    // Asks the tree which font and colour it gives the node, without painting it. The selected
    // state is a parameter because a node's colour can differ when it is selected.
    static bool boldRed(const TCVDBTreeView* tree, int node, bool selected)
    {
        return tree->NodeFont(tree->NodeAt(node), selected).bold() && tree->NodeColor(tree->NodeAt(node), selected) == QColor(255, 0, 0);
    }
};

// Follows assignments of centre 2 through two forms. The centres form adds manager 0003 and makes
// it the assignee; the managers form then has to show the same facts from the manager's side, and
// removes the assignment of 0002.
TEST_F(CentriFormsTest, AnAssignmentAddedForACentreShowsForItsManagerAndTheAssigneeComesFirstInBoldRed)
{
    // the demo chapters, and the demo movements when an earlier suite brought them along, name the
    // assignment that the managers form removes at the end
    corvan::testing::ClearDemoMovements(body->connection());
    exec(QStringLiteral("DELETE FROM CFCAPITOLIPEG"));
    {
        auto f = open<TFormCResponsabilita>();
        ASSERT_TRUE(f->DM()->CfCentriResp->locate(QStringLiteral("NUMCDR"), 2));
        // Called after the locate, so that the form shows centre 2 and not the row it stood on
        // when it opened.
        f->LoadRecord();
        ASSERT_EQ(texts(f->DBTreeResp), (QStringList{QStringLiteral("0002 RAG. LAURA BIANCHI - RESPONSABILE SERVIZIO FINANZIARIO"),
                                                     QStringLiteral("0001 DOTT. MARIO ROSSI - SEGRETARIO GENERALE")}));
        EXPECT_TRUE(boldRed(f->DBTreeResp, 0, false));
        EXPECT_TRUE(boldRed(f->DBTreeResp, 0, true));
        EXPECT_FALSE(f->DBTreeResp->NodeFont(f->DBTreeResp->NodeAt(1), false).bold());
        // A node that is not the assignee's turns white when selected in this tree. The tree of
        // the managers form gives navy in the same state, so the two cannot share one expected
        // colour.
        EXPECT_EQ(f->DBTreeResp->NodeColor(f->DBTreeResp->NodeAt(1), true), QColor(Qt::white));
        EXPECT_FALSE(f->BtnUpd->isEnabled()) << "assignments only while the centre is modified";

        ASSERT_TRUE(f->Modifica());
        EXPECT_TRUE(f->BtnUpd->isEnabled() && f->BtnDel->isEnabled() && f->BtnDirigente->isEnabled());
        // Compares the number of boxes before and after, so that a cancelled look-up is shown to
        // raise no message as well as to add nothing.
        table::SetLookUpDriver([](table::TFrmLookUp&) { return int(QDialog::Rejected); });
        const int before = boxes.count();
        EXPECT_FALSE(f->Aggiungi()) << "a cancelled look-up calls nothing";
        EXPECT_EQ(boxes.count(), before);
        choose(QStringLiteral("CODRESP"), QStringLiteral("0003"));
        ASSERT_TRUE(f->Aggiungi()) << lastText().toStdString();
        ASSERT_EQ(f->DBTreeResp->NodeCount(), 3);
        // The new assignment lands behind the two existing ones: 0002 as the assignee, then 0001,
        // then 0003 at index 2.
        EXPECT_EQ(f->DBTreeResp->NodeAt(2)->text(0).left(4), QStringLiteral("0003"));

        // the new assignment becomes the assignee: first, bold red; the old assignee plain
        f->DBTreeResp->setCurrentItem(f->DBTreeResp->NodeAt(2));
        // ImpostaAssegnatario takes no argument, so what it acts on has to come from the form's
        // own state. This checks first that selecting the node has moved CfCDRToResp to the same
        // assignment.
        ASSERT_EQ(f->DM()->CfCDRToResp->fieldByName(QStringLiteral("CODRESP"))->asString(), QStringLiteral("0003"));
        ASSERT_TRUE(f->ImpostaAssegnatario()) << lastText().toStdString();
        EXPECT_EQ(f->DBTreeResp->NodeAt(0)->text(0).left(4), QStringLiteral("0003"));
        EXPECT_TRUE(boldRed(f->DBTreeResp, 0, false));
        EXPECT_FALSE(boldRed(f->DBTreeResp, 1, false));
        // The modification is abandoned and not confirmed, yet the next block finds 0003 as the
        // assignee of centre 2. Assignments are therefore written when they are made and do not
        // wait for Conferma.
        f->Abbandona();
    }
    {
        auto f = open<TFormResponsabili>();
        // Moving the data set is enough here: the tree follows the current manager without a call
        // of LoadRecord.
        ASSERT_TRUE(f->DM()->CfResponsabili->locate(QStringLiteral("CODRESP"), QStringLiteral("0003")));
        ASSERT_EQ(f->DBTreeCDR->NodeCount(), 2);
        // its own centre 3 and now centre 2, the assignee of both
        EXPECT_TRUE(f->DBTreeCDR->NodeAt(1)->text(0).startsWith(QStringLiteral("2 "))) << f->DBTreeCDR->NodeAt(1)->text(0).toStdString();
        EXPECT_TRUE(boldRed(f->DBTreeCDR, 0, false));
        EXPECT_TRUE(boldRed(f->DBTreeCDR, 1, true));
        ASSERT_TRUE(f->DM()->CfResponsabili->locate(QStringLiteral("CODRESP"), QStringLiteral("0002")));
        // Manager 0002 keeps its assignment to centre 2 after losing the role of assignee; that
        // change moves the mark and deletes no row.
        ASSERT_EQ(f->DBTreeCDR->NodeCount(), 1);
        EXPECT_EQ(f->DBTreeCDR->NodeColor(f->DBTreeCDR->NodeAt(0), true), QColor(0, 0, 0x80)) << "no longer the assignee: navy";
        ASSERT_TRUE(f->Modifica()) << "managers take no lock";
        ASSERT_TRUE(f->Elimina()) << lastText().toStdString();
        EXPECT_EQ(f->DBTreeCDR->NodeCount(), 0);
        // With the tree empty there is no current assignment, and Elimina answers false instead of
        // removing something else.
        EXPECT_FALSE(f->Elimina()) << "nothing left to remove";
        f->Abbandona();
    }
    // Centre 2 began with two assignments, gained 0003 and lost 0002, so 2 + 1 - 1 leaves two:
    // 0001 and 0003.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = 2")), QStringLiteral("2"));
}

TEST_F(CentriFormsTest, AssignmentsNeedTheDeleteRightAndAnInsertedCentreHasNoTree)
{
    struct Case {
        const char* rights;
        bool modify, buttons;
    };
    // The third and fourth positions decide. 10100 allows the modification but leaves the
    // assignment buttons off, 10010 allows both, and 10000 allows neither.
    const Case cases[] = {{"10100", true, false}, {"10010", true, true}, {"10000", false, false}, {"11111", true, true}};
    // Each look-up is cancelled, so Aggiungi can be called in the cases with the buttons on
    // without writing a row.
    table::SetLookUpDriver([](table::TFrmLookUp&) { return int(QDialog::Rejected); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        auto f = open<TFormCResponsabilita>(QString::fromLatin1(c.rights));
        ASSERT_TRUE(f->DM()->CfCentriResp->locate(QStringLiteral("NUMCDR"), 2));
        EXPECT_EQ(f->Modifica(), c.modify);
        EXPECT_EQ(f->BtnUpd->isEnabled(), c.buttons);
        EXPECT_EQ(f->BtnDirigente->isEnabled(), c.buttons);
        // Aggiungi stands on the left of the && so that it runs in each case, while its result
        // counts only where the buttons should be off.
        EXPECT_FALSE(f->Aggiungi() && !c.buttons);
        f->Abbandona();
    }
    // Four rounds of cancelled additions must leave the table at five rows.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFCENTRIRESPONSABILITA")), QStringLiteral("5"));

    auto f = open<TFormCResponsabilita>();
    // Even with full rights an insertion starts with an empty tree and the button off; managers
    // are assigned once the centre is stored and being modified.
    f->Inserimento();
    EXPECT_EQ(f->DBTreeResp->NodeCount(), 0);
    EXPECT_FALSE(f->BtnUpd->isEnabled());
    f->EdtNumCdr->SetText(QStringLiteral("2"));
    f->EdtDesCdr->SetText(QStringLiteral("Doppione"));
    EXPECT_FALSE(f->Conferma()) << "a number that exists";
    // A refused confirmation keeps the form in insertion, so the same form can go on with another
    // number, here 5, without starting again.
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    f->EdtNumCdr->SetText(QStringLiteral("5"));
    f->EdtDesCdr->SetText(QStringLiteral("Polizia locale"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESCDR FROM CFDESCENTRIRESP WHERE NUMCDR = 5")), QStringLiteral("Polizia locale"));
    ASSERT_TRUE(f->DM()->CfCentriResp->locate(QStringLiteral("NUMCDR"), 5));
    EXPECT_EQ(f->DBTreeResp->NodeCount(), 0);
}

// Covers the cost centre's two links: its manager, shown by a code edit and a combo that must
// agree, and its groups, of which it may have one for each type.
TEST_F(CentriFormsTest, CostCentreManagerCodeAndComboFollowEachOtherAndItsGroupsNeedOnlyTheModifyRight)
{
    auto f = open<TFormCCostoRicavo>(QStringLiteral("10100"));
    ASSERT_TRUE(f->DM()->CfCentroCostoRicavo->locate(QStringLiteral("CODCDC"), QStringLiteral("0001")));
    ASSERT_EQ(f->DBTreeResp->NodeCount(), 1);
    EXPECT_EQ(f->DBTreeResp->NodeAt(0)->text(0), QStringLiteral("Tipo : FUN Centri funzionali - Gruppo : AMM Amministrazione generale"));
    ASSERT_TRUE(f->Modifica()) << lastText().toStdString();
    // The rights are 10100, without the fourth position that the managers of a centre need. The
    // group buttons are on all the same, and BtnCancella stays off.
    EXPECT_TRUE(f->BtnUpd->isEnabled() && f->BtnDel->isEnabled());
    EXPECT_FALSE(f->BtnCancella->isEnabled());

    f->EdtCodResp->SetText(QStringLiteral("0003"));
    EXPECT_EQ(f->DBLkpDesResp->LookupValue(), QStringLiteral("0003"));
    f->DBLkpDesResp->SetLookupValue(QStringLiteral("0002"));
    // The value is set from code, so the signal is emitted by hand to stand for a choice in the
    // list. The code edit then takes over 0002.
    emit f->DBLkpDesResp->OnChange();
    EXPECT_EQ(f->EdtCodResp->GetText(), QStringLiteral("0002"));

    // the group look-up offers every type's groups and gives the type with the group
    exec(QStringLiteral("INSERT INTO CFTIPICDC (CODTIPOCDC, DESTIPOCDC) VALUES ('TER', 'Territorio')"));
    exec(QStringLiteral("INSERT INTO CFGRUPPICDC (CODTIPOCDC, CODGRUPPOCDC, DESGRUPPOCDC) VALUES ('TER', 'NORD', 'Zona nord')"));
    // The rows were inserted by plain SQL behind the data set's back; without the refresh the
    // look-up could not offer NORD.
    f->Classificazione()->CFGRUPPICDC->refresh();
    int offered = 0;
    // Captures offered by reference, which holds because the look-up runs inside Aggiungi while
    // the variable is alive. The later call of choose replaces this driver.
    table::SetLookUpDriver([&offered](table::TFrmLookUp& form) {
        offered = form.DataSet()->recordCount();
        return form.DataSet()->locate(QStringLiteral("CODGRUPPOCDC"), QStringLiteral("SCU")) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    // The look-up is accepted on SCU, so the refusal comes from the form: 0001 is already in AMM,
    // and both groups are of type FUN.
    EXPECT_FALSE(f->Aggiungi()) << "a second group of type FUN";
    EXPECT_EQ(offered, 3);
    EXPECT_TRUE(lastText().contains(QStringLiteral("già classificato"))) << lastText().toStdString();
    choose(QStringLiteral("CODGRUPPOCDC"), QStringLiteral("NORD"));
    // NORD is of type TER, in which the cost centre has no group yet, so the same call now
    // succeeds and the tree grows to two nodes.
    ASSERT_TRUE(f->Aggiungi()) << lastText().toStdString();
    EXPECT_EQ(f->DBTreeResp->NodeCount(), 2);

    // The answer is queued before the call because the question is asked and answered inside
    // Elimina. No leaves the classification in place; Yes, queued next, removes it.
    boxes.push(ResultNo);
    EXPECT_FALSE(f->Elimina());
    EXPECT_EQ(boxes.last().text, QStringLiteral("Sicuro di voler procedere?"));
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Elimina()) << lastText().toStdString();
    EXPECT_EQ(f->DBTreeResp->NodeCount(), 1);

    // The ‡ sign separates the language versions of a description. The main table must receive
    // just the part before it, and the manager 0002 chosen through the combo is saved by the same
    // confirmation.
    f->EdtDesCDC->SetText(QStringLiteral("Segreteria generale‡Generalsekretariat"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT CODRESP || ' ' || DESCDC FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = '0001'")),
              QStringLiteral("0002 Segreteria generale"));

    // a manager that does not exist is not confirmed
    ASSERT_TRUE(f->Modifica());
    f->EdtCodResp->SetText(QStringLiteral("0099"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    // Queued after the last call of the test, so it can only serve a question raised while the
    // form is being closed and destroyed.
    boxes.push(ResultYes);
}

// Prints from the three print forms and looks for texts in the documents, then checks the state in
// which the shared managers data set is left.
TEST_F(CentriFormsTest, CentrePrintsByCentreOrByManager)
{
    // The test holds its own reference to the data module from before the first form until after
    // the last, so the data sets can still be inspected once the print forms are gone.
    TDMTabBase* dm = TDMTabBase::Acquire();
    {
        TFormStampaCDR p;
        p.Setup(QStringLiteral("Centri di Responsabilità"), QStringLiteral("ADMIN"));
        ASSERT_TRUE(p.Open());
        // Range 0 holds the centres and opens on the first and last that exist, padded to four
        // digits. Range 1 holds the managers and is disabled while the print goes by centre.
        EXPECT_EQ(p.Ranges().at(0).start->GetText(), QStringLiteral("0001"));
        EXPECT_EQ(p.Ranges().at(0).end->GetText(), QStringLiteral("0004"));
        EXPECT_EQ(p.Ranges().at(0).desStart->text(), QStringLiteral("Segreteria e affari generali")) << "one language version";
        EXPECT_EQ(p.Ranges().at(1).start->GetText(), QStringLiteral("0000"));
        EXPECT_EQ(p.Ranges().at(1).desEnd->text(), QStringLiteral("tutti"));
        EXPECT_FALSE(p.Ranges().at(1).start->isEnabled());
        const QString text = DocumentText(*p.Prepare(), QStringLiteral("RptCDRResp"));
        EXPECT_TRUE(text.contains(QStringLiteral("Tabella Centri di Responsabilità"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Servizio finanziario")) && text.contains(QStringLiteral("RAG. LAURA BIANCHI")));
        // 0x2021 is the ‡ sign between language versions. Finding it would mean that a description
        // was printed whole, with its other languages.
        EXPECT_FALSE(text.contains(QChar(0x2021)));

        // by manager: the centres' edits show everything and range nothing
        p.SetRicerca(1);
        EXPECT_EQ(p.Ranges().at(0).start->GetText(), QStringLiteral("0000"));
        EXPECT_EQ(p.Ranges().at(0).end->GetText(), QStringLiteral("9999"));
        p.Ranges().at(1).start->SetText(QStringLiteral("0001"));
        p.Ranges().at(1).end->SetText(QStringLiteral("0001"));
        // Manager 0001 is the assignee of neither necessarily: for centre 2 that is 0002. The
        // centre must appear all the same, since the print follows assignments and not just
        // assignees.
        const QString one = DocumentText(*p.Prepare(), QStringLiteral("RptRespCDR"));
        EXPECT_TRUE(one.contains(QStringLiteral("Segreteria e affari generali")) && one.contains(QStringLiteral("Servizio finanziario")))
            << one.toStdString();
        EXPECT_FALSE(one.contains(QStringLiteral("Servizi scolastici")));

        p.Ranges().at(1).start->SetText(QStringLiteral("0003"));
        p.Ranges().at(1).end->SetText(QStringLiteral("0002"));
        // The range runs backwards, from 0003 to 0002, so no manager falls into it. Prepare then
        // gives back no document and leaves a message.
        EXPECT_FALSE(p.Prepare());
        EXPECT_EQ(lastText(), QStringLiteral("Dati non trovati"));
    }
    {
        TFormStampaCCR p;
        p.Setup(QStringLiteral("Centri di Costo e Ricavo"), QStringLiteral("ADMIN"));
        ASSERT_TRUE(p.Open());
        const QString text = DocumentText(*p.Prepare(), QStringLiteral("RptCdCResp"));
        EXPECT_TRUE(text.contains(QStringLiteral("Tabella Centri di Costo Ricavo")) && text.contains(QStringLiteral("Mensa scolastica")))
            << text.toStdString();
    }
    {
        TFormStampaResp p;
        p.Setup(QStringLiteral("Responsabili"), QStringLiteral("ADMIN"));
        ASSERT_TRUE(p.Open());
        // Index 1 sorts by description, in which the title comes first: DOTT.SSA ANNA VERDI
        // precedes RAG. LAURA BIANCHI.
        p.CBOrdinamento->setCurrentIndex(1);
        const QString text = DocumentText(*p.Prepare(), QStringLiteral("RptResp"));
        EXPECT_TRUE(text.indexOf(QStringLiteral("RAG. LAURA BIANCHI")) > text.indexOf(QStringLiteral("DOTT.SSA ANNA VERDI")))
            << text.toStdString();
    }
    // the managers stay in the order the print chose
    dm->CfResponsabili->last();
    // Sorted by description, 0002 RAG. LAURA BIANCHI stands last although 0003 exists, which shows
    // that the order outlives the form. The print's filter, by contrast, must be gone.
    EXPECT_EQ(dm->CfResponsabili->fieldByName(QStringLiteral("CODRESP"))->asString(), QStringLiteral("0002"));
    EXPECT_FALSE(dm->CfResponsabili->filtered());
    TDMTabBase::Release();
}

} // namespace
