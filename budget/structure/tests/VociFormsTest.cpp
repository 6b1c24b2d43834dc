// The budget item forms on a demo body: resources and services kept on their page only, the rights
// by page and mode, "Visualizza Tutti", the read-only harmonised forms.

#include "BudgetFormsFixture.h"

#include "budget/structure/FrmVoci118.h"
#include "budget/structure/FrmVociBE.h"
#include "budget/structure/FrmVociBS.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace corvan;
using namespace corvan::budget;

namespace {

// The forms are opened with a rights string and driven through their edits and methods. What they
// wrote is then read from the tables with value(), and the answers to their questions are queued
// in boxes beforehand.
class VociFormsTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    // Works for any form that has Setup and OpenPages, which all the item forms here share. The
    // rights are given in Setup, before the pages open, so a test of other rights needs a new
    // form.
    template <typename Form>
    std::unique_ptr<Form> open(const QString& rights = QStringLiteral("11111"))
    {
        auto f = std::make_unique<Form>();
        f->Setup(QStringLiteral("Voci di Bilancio"), QStringLiteral("ADMIN"), rights);
        f->OpenPages();
        return f;
    }
    // Counts the resources of title 1 in one category and gives the number as text. The tests
    // compare it before and after an action to see that nothing was added or lost.
    QString resources(const QString& cat = QStringLiteral("01"))
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM CFRISORSE WHERE CODTIT = '1' AND CODCAT = ?"), {cat});
    }
};

TEST_F(VociFormsTest, ResourceIsInsertedModifiedAndDeletedOnItsPageOnly)
{
    auto f = open<TFormVociBE>();
    // The form must start on title 1 and category 01, because resources() counts there and a new
    // resource takes both codes from these edits.
    ASSERT_EQ(f->EdtCodTit->GetText(), QStringLiteral("1"));
    ASSERT_EQ(f->EdtCodCat->GetText(), QStringLiteral("01"));
    EXPECT_FALSE(f->BtnInserimento->isEnabled()); // titles page
    f->SetActivePage(TFormVociBE::PgRisorse);
    ASSERT_TRUE(f->BtnInserimento->isEnabled());
    const QString before = resources();

    f->Inserimento();
    ASSERT_EQ(f->Mode(), table::ModeInserimento);
    EXPECT_FALSE(f->PTab->isTabVisible(TFormVociBE::PgTitoli));
    f->EdtCodRis->SetText(QStringLiteral("0010")); // exists under 1/01
    f->EdtDesRis->SetText(QStringLiteral("Doppione"));
    EXPECT_FALSE(f->Conferma());
    // A duplicate code gets the same message as a missing field. Nothing is written, the mode
    // stays and the typed description is kept, so the user need only correct the code.
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    EXPECT_EQ(resources(), before);
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    EXPECT_EQ(f->EdtDesRis->GetText(), QStringLiteral("Doppione"));

    f->EdtCodRis->SetText(QStringLiteral("0040"));
    f->EdtDesRis->SetText(QStringLiteral("Imposta di soggiorno"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
    // Only the code and the description were typed; the side, title and category of the new row
    // come from the parents shown on the form.
    EXPECT_EQ(value(QStringLiteral("SELECT DESRISORSA FROM CFRISORSE WHERE APP = 'E' AND CODTIT = '1' AND CODCAT = '01' AND CODRIS = '0040'")),
              QStringLiteral("Imposta di soggiorno"));
    EXPECT_TRUE(f->PTab->isTabVisible(TFormVociBE::PgTitoli));

    // Modifica works on the current row of the data set, so the resource is located first. The
    // same is done again before each later change.
    ASSERT_TRUE(f->DM()->CfRisorse->locate(QStringLiteral("CODRIS"), QStringLiteral("0040")));
    ASSERT_TRUE(f->Modifica());
    f->EdtDesRis->SetText(QStringLiteral("Imposta comunale di soggiorno"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESRISORSA FROM CFRISORSE WHERE CODRIS = '0040'")), QStringLiteral("Imposta comunale di soggiorno"));

    ASSERT_TRUE(f->DM()->CfRisorse->locate(QStringLiteral("CODRIS"), QStringLiteral("0040")));
    ASSERT_TRUE(f->Modifica());
    EXPECT_TRUE(f->BtnCancella->isEnabled());
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Cancella()) << lastText().toStdString();
    EXPECT_EQ(resources(), before);

    // a resource that a budget unit uses stays, and the message names the unit
    ASSERT_TRUE(f->DM()->CfRisorse->locate(QStringLiteral("CODRIS"), QStringLiteral("0010")));
    ASSERT_TRUE(f->Modifica());
    boxes.push(ResultYes);
    EXPECT_FALSE(f->Cancella());
    // The number in the message reads as title 1, category 01 and resource 0010 written one after
    // the other.
    EXPECT_TRUE(lastText().contains(QStringLiteral("1010010"))) << lastText().toStdString();
    EXPECT_EQ(resources(), before);
}

TEST_F(VociFormsTest, ViewAllChangesAResourceUnderItsOwnTitleAndCategory)
{
    auto f = open<TFormVociBE>();
    f->SetActivePage(TFormVociBE::PgRisorse);
    ASSERT_EQ(f->EdtCodCat->GetText(), QStringLiteral("01"));
    f->btnViewAll->setChecked(true);
    // With all resources in view, insertion is switched off on this form, while an existing
    // resource can still be modified.
    EXPECT_FALSE(f->BtnInserimento->isEnabled());
    // The identity joins side, title, category and code with §. This row is in category 02,
    // although the form opened on 01, so a save that used the opening category would miss it.
    ASSERT_TRUE(f->DM()->CfRisorse->locate(QStringLiteral("ID"), QStringLiteral("E§1§02§0060")));
    ASSERT_TRUE(f->Modifica());
    EXPECT_EQ(f->EdtCodRis->GetText(), QStringLiteral("0060"));
    f->EdtDesRis->SetText(QStringLiteral("Tassa sui rifiuti"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESRISORSA FROM CFRISORSE WHERE CODTIT = '1' AND CODCAT = '02' AND CODRIS = '0060'")),
              QStringLiteral("Tassa sui rifiuti"));
    f->btnViewAll->setChecked(false);
    // Switching the view off must bring back the filter by side, title and category, so that the
    // page again follows its parents.
    EXPECT_EQ(f->DM()->CfRisorse->filterSql(), QStringLiteral("APP = :APP AND CODTIT = :CODTIT AND CODCAT = :CODCAT"));
}

TEST_F(VociFormsTest, RightsByPageAndMode)
{
    struct Case {
        const char* rights;
        int page;
        bool lookUp, insert, modify;
        const char* modeAfterInsert;
    };
    // With 11111 a resource can be inserted and modified, with 10000 only looked up. With 000001
    // the buttons are enabled on the resources page, yet the mode stays in search. The titles page
    // offers look-up alone, whatever the rights.
    const Case cases[] = {
        {"11111", TFormVociBE::PgTitoli, true, false, false, "RICERCA"},
        {"11111", TFormVociBE::PgRisorse, true, true, true, "INSERIMENTO"},
        {"10000", TFormVociBE::PgRisorse, true, false, false, "RICERCA"},
        {"000001", TFormVociBE::PgTitoli, true, false, false, "RICERCA"},
        {"000001", TFormVociBE::PgRisorse, true, true, true, "RICERCA"},
    };
    for (const Case& c : cases) {
        auto f = open<TFormVociBE>(QString::fromLatin1(c.rights));
        f->SetActivePage(c.page);
        const std::string what = std::string(c.rights) + " page " + std::to_string(c.page);
        EXPECT_EQ(f->BtnLookUp->isEnabled(), c.lookUp) << what;
        EXPECT_EQ(f->BtnInserimento->isEnabled(), c.insert) << what;
        EXPECT_EQ(f->BtnModifica->isEnabled(), c.modify) << what;
        EXPECT_FALSE(f->BtnCancella->isEnabled()) << what;
        // Read before Inserimento, as that call may empty the edit. Where insertion is disabled,
        // the code must still be the same afterwards.
        const QString code = f->EdtCodRis->GetText();
        f->Inserimento();
        EXPECT_EQ(f->Mode(), QString::fromLatin1(c.modeAfterInsert)) << what;
        // an enabled Inserimento empties the page's edits, also when the mode may not change
        if (c.page == TFormVociBE::PgRisorse)
            EXPECT_EQ(f->EdtCodRis->GetText(), c.insert ? QString() : code) << what;
        // Puts the form back in search, so that the result of Modifica does not depend on the
        // insertion just tried.
        f->Abbandona();
        f->Modifica();
        // Modification is reached in one case of the five: rights 11111 on the resources page. The
        // delete button must follow the mode, so it is enabled in that case alone.
        EXPECT_EQ(f->Mode() == table::ModeModifica, c.page == TFormVociBE::PgRisorse && QLatin1String(c.rights) == QLatin1String("11111")) << what;
        EXPECT_EQ(f->BtnCancella->isEnabled(), f->Mode() == table::ModeModifica) << what;
        f->Abbandona();
    }
}

TEST_F(VociFormsTest, ServiceNeedsAnExistingManagerWhenOneIsGiven)
{
    auto f = open<TFormVociBS>();
    f->SetActivePage(TFormVociBS::PgServizi);
    ASSERT_EQ(f->EdtCodCat->GetText(), QStringLiteral("01"));
    const QString before = value(QStringLiteral("SELECT COUNT(*) FROM CFSERVIZI"));
    f->Inserimento();
    f->EdtCodSer->SetText(QStringLiteral("09"));
    f->EdtDesSer->SetText(QStringLiteral("Servizi demografici"));
    // No manager has code 9999, while 0002 exists. The code is the one thing changed between the
    // refused and the accepted confirmation.
    f->EdtCodResp->SetText(QStringLiteral("9999"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFSERVIZI")), before);
    f->EdtCodResp->SetText(QStringLiteral("0002"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT CODRESP FROM CFSERVIZI WHERE CODTIT = '1' AND CODCAT = '01' AND CODSER = '09'")), QStringLiteral("0002"));
    // an existing service code is refused before any call
    f->Inserimento();
    f->EdtCodSer->SetText(QStringLiteral("09"));
    f->EdtDesSer->SetText(QStringLiteral("Ancora"));
    // The manager is left empty, which is allowed, so the refusal that follows can come only from
    // the service code already in use.
    f->EdtCodResp->SetText(QString());
    EXPECT_FALSE(f->Conferma());
    // The old description is still there: the second attempt has not overwritten the existing
    // service.
    EXPECT_EQ(value(QStringLiteral("SELECT DESSER FROM CFSERVIZI WHERE CODTIT = '1' AND CODCAT = '01' AND CODSER = '09'")),
              QStringLiteral("Servizi demografici"));
}

TEST_F(VociFormsTest, WithViewAllAServiceCodeIsCheckedUnderTheTitleAndFunctionShown)
{
    auto f = open<TFormVociBS>();
    f->SetActivePage(TFormVociBS::PgServizi);
    ASSERT_EQ(f->EdtCodTit->GetText() + f->EdtCodCat->GetText(), QStringLiteral("101"));
    f->btnViewAll->setChecked(true);
    // Counts one code under title 1 and function 01. Both cases expect 1: code 04 was there
    // already and its duplicate is refused, while 00 is absent until the insertion adds it.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM CFSERVIZI WHERE CODTIT = '1' AND CODCAT = '01' AND CODSER = ?");
    struct Case {
        const char* code;
        bool saved; // "04" is a service of 1/01; "00" only of 4/00
    };
    for (const Case& c : {Case{"04", false}, Case{"00", true}}) {
        f->Inserimento();
        // Unlike the resources form, this one allows insertion while all rows are in view. The new
        // service goes under the title and function shown in the edits.
        ASSERT_EQ(f->Mode(), table::ModeInserimento);
        f->EdtCodSer->SetText(QString::fromLatin1(c.code));
        f->EdtDesSer->SetText(QStringLiteral("Nuovo servizio"));
        EXPECT_EQ(f->Conferma(), c.saved) << c.code << " " << lastText().toStdString();
        EXPECT_EQ(value(count, {QString::fromLatin1(c.code)}), QStringLiteral("1")) << c.code;
        f->Abbandona();
    }
    EXPECT_EQ(value(QStringLiteral("SELECT DESSER FROM CFSERVIZI WHERE CODTIT = '1' AND CODCAT = '01' AND CODSER = '00'")),
              QStringLiteral("Nuovo servizio"));
}

TEST_F(VociFormsTest, ServiceManagerShowsItsNameAndTheLookUpWritesTheChosenCode)
{
    auto f = open<TFormVociBS>();
    f->SetActivePage(TFormVociBS::PgServizi);
    // Setting the text is enough to look the manager up: a known code fills the name beside it and
    // makes the edit valid, and an unknown one makes it invalid.
    f->EdtCodResp->SetText(QStringLiteral("0002"));
    EXPECT_FALSE(f->LblDesResp->text().isEmpty());
    EXPECT_TRUE(f->EdtCodResp->Valid);
    f->EdtCodResp->SetText(QStringLiteral("9999"));
    EXPECT_FALSE(f->EdtCodResp->Valid);
    // the managers' look-up chooses the last manager
    QString chosen;
    // The driver takes the user's place in the look-up: it moves to the last row, notes its code
    // and returns the dialog's result. The form then has to copy that row's code into its edit.
    table::SetLookUpDriver([&chosen](table::TFrmLookUp& form) {
        form.DataSet()->last();
        chosen = form.DataSet()->fieldValue(QStringLiteral("CODRESP")).toString();
        return int(QDialog::Accepted);
    });
    const bool ok = f->LookUpResponsabile();
    // The driver holds a reference to the local variable chosen, so it is removed as soon as the
    // look-up is over and before an ASSERT can leave the test.
    table::SetLookUpDriver({});
    ASSERT_TRUE(ok);
    EXPECT_EQ(f->EdtCodResp->GetText(), chosen);
    EXPECT_TRUE(f->EdtCodResp->Valid);
}

TEST_F(VociFormsTest, TrovaWithTheSpecialRightLooksUpTheActivePageOfItsSide)
{
    auto f = open<TFormVociBE>(QStringLiteral("000001"));
    f->SetActivePage(TFormVociBE::PgRisorse);
    ASSERT_TRUE(f->BtnLookUp->isEnabled());
    QStringList offered;
    table::SetLookUpDriver([&offered](table::TFrmLookUp& form) {
        TDataSet* ds = form.DataSet();
        for (ds->first(); !ds->eof(); ds->next())
            offered << ds->fieldValue(QStringLiteral("ID")).toString();
        // Accepts only if resource 0020 is among the rows offered; otherwise the look-up counts as
        // rejected and the check on Trova fails.
        return int(ds->locate(QStringLiteral("CODRIS"), QStringLiteral("0020")) ? QDialog::Accepted : QDialog::Rejected);
    });
    const bool chosen = f->Trova();
    table::SetLookUpDriver({});
    ASSERT_TRUE(chosen);
    ASSERT_FALSE(offered.isEmpty());
    // Every identity offered must begin with E§, the revenue side, so no expenditure row may reach
    // the look-up of this form.
    for (const QString& id : offered)
        EXPECT_TRUE(id.startsWith(QStringLiteral("E§"))) << id.toStdString();
    EXPECT_EQ(f->EdtCodRis->GetText(), QStringLiteral("0020"));
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
}

TEST_F(VociFormsTest, ShowingTheFormTakesAwayTheMenusWaitFrame)
{
    controls::TCVStatusBar menuBar;
    menuBar.AddPanel(QStringLiteral("Hint"));
    // The wait frame is placed on a status bar outside the form, as the menu would do. The form
    // has no link to that bar and still has to remove the frame when shown.
    forms::ShowWaitFrame(&menuBar, forms::WaitWorking);
    ASSERT_TRUE(forms::CurrentWaitFrame());
    auto f = open<TFormVociBE>();
    f->show();
    EXPECT_FALSE(forms::CurrentWaitFrame());
    f->hide();
}

TEST_F(VociFormsTest, HarmonisedFormsOnlyBrowseAndFollowTheirParents)
{
    auto f = open<TFormVociBS118>();
    EXPECT_TRUE(f->BtnLookUp->isEnabled());
    for (QPushButton* b : {f->BtnInserimento, f->BtnModifica, f->BtnCancella, f->BtnAnnulla, f->BtnConferma})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(f->EdtCodMiss->GetText(), QStringLiteral("1"));
    EXPECT_EQ(f->DM()->Programmi->recordCount(), 7);
    EXPECT_EQ(f->DM()->Cofog->recordCount(), 1);
    EXPECT_EQ(f->EdtCodCofog->GetText(), QStringLiteral("01.1"));
    // Moving the mission must refresh two levels below it: the programmes go from 7 to 1, and the
    // COFOG code follows the new programme from 01.1 to 03.1.
    f->DM()->Missioni->next(); // mission 3
    EXPECT_EQ(f->DM()->Programmi->recordCount(), 1);
    EXPECT_EQ(f->EdtCodCofog->GetText(), QStringLiteral("03.1"));
    auto e = open<TFormVociBE118>();
    EXPECT_EQ(e->DM()->Titoli->recordCount(), 5); // revenue titles only
    EXPECT_EQ(e->EdtCodTipolog->GetText(), QStringLiteral("101"));
}

} // namespace

namespace {

// A clerk reads the titles' descriptions in full: in the grid and in the edit beside the code, at the
// size the form opens with, with the manager's name on the same row.
TEST_F(VociFormsTest, DescriptionsAreReadableAtTheOpeningSize)
{
    auto f = open<TFormVociBS>();
    f->show();
    // Widths are final only after the pending layout events have run, so they are processed once
    // after showing the form and again after the manager's code is set.
    QApplication::processEvents();
    f->SetActivePage(TFormVociBS::PgServizi);
    // A valid code puts the manager's name on the form, so the width is measured while that name
    // takes up its own space.
    f->EdtCodResp->SetText(QStringLiteral("0001"));
    QApplication::processEvents();
    const QString title = value(QStringLiteral("SELECT DESTIT FROM CFTITOLI WHERE APP = 'S' AND CODTIT = '2'"));
    ASSERT_FALSE(title.isEmpty());
    // The width needed is measured with the edit's own font, and the grid column below with the
    // grid's font, so the check does not depend on the fonts of the machine.
    const int needed = f->EdtDesTit->fontMetrics().horizontalAdvance(title);
    EXPECT_GE(f->EdtDesTit->width(), needed) << title.toStdString();
    EXPECT_GE(f->EdtDtaInizio->width(), f->EdtDtaInizio->fontMetrics().horizontalAdvance(QStringLiteral("2099-12-31")));
    auto* grid = f->Pages().at(TFormVociBS::PgTitoli).grid;
    EXPECT_GE(grid->columnWidth(2), grid->fontMetrics().horizontalAdvance(title)) << "the grid's description column";
}

} // namespace
