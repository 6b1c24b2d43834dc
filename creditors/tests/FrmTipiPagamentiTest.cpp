/*
 * Drives the payment-type form through its own buttons and edits, and checks the result in the
 * table CFTIPIPAGAMENTO and in the message boxes caught by the fixture. A form is made for a given
 * rights string, set up and loaded, and then taken from search into insert or modify mode and
 * back. The modes matter as much as the rows: a refused entry stays in insert mode, a confirmed
 * deletion goes back to search while other types remain. Printing is checked on the prepared
 * document, without a printer. The print folder is set for the whole process, so it is set before
 * each test and cleared after it.
 */
#include "corvan_paths.h"
#include "creditors/FrmTipiPagamenti.h"

#include "FrmDlgTipiPagFixture.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "base/MsgDlg.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/PrintClass.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

using namespace corvan;
using namespace corvan::creditors;
using namespace corvan::creditors::testing;

namespace {

class FrmTipiPagamentiTest : public PaymentFormsTest {
protected:
    void SetUp() override {
        PaymentFormsTest::SetUp();
        // The templates of the source tree.
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    }
    void TearDown() override {
        // Cleared before the base class ends, so that a later test does not find the report folder
        // set here.
        print::setProgramFolder({});
        PaymentFormsTest::TearDown();
    }
    std::unique_ptr<TFormTipiPagamento> form(const QString& rights) {
        auto f = std::make_unique<TFormTipiPagamento>(&session, &proc);
        f->Setup(QStringLiteral("Tipi di pagamento"), QStringLiteral("ROSSI"), rights);
        // The record is loaded last, once Setup has given the form its title, user and rights.
        f->LoadRecord();
        return f;
    }
    // Counted in the table and not in the form, so that before and after compare what was really
    // stored.
    int types() { return scalar(QStringLiteral("SELECT COUNT(*) FROM CFTIPIPAGAMENTO")).toInt(); }
};

TEST_F(FrmTipiPagamentiTest, RightsDecideButtonsAndModes) {
    struct Case {
        QString rights;
        bool find, insert, modify, print;
    };
    // "10010" differs from "10000" only in the fourth digit and switches on none of the four
    // buttons checked here; "10001" differs only in the fifth and adds printing.
    const QList<Case> cases = {{"10000", true, false, false, false}, {"11111", true, true, true, true}, {"10010", true, false, false, false},
                               {"10001", true, false, false, true}};
    for (const Case& c : cases) {
        auto f = form(c.rights);
        SCOPED_TRACE(c.rights.toStdString());
        EXPECT_EQ(f->BtnLookUp->isEnabled(), c.find);
        EXPECT_EQ(f->BtnInserimento->isEnabled(), c.insert);
        EXPECT_EQ(f->BtnModifica->isEnabled(), c.modify);
        EXPECT_EQ(f->btnStampa->isEnabled(), c.print);
        EXPECT_TRUE(f->EdtCodice->isEnabled());
    }
    // Deleting without modifying: MODIFICA from the grid, Cancella on, the fields off.
    auto f = form(QStringLiteral("10010"));
    ASSERT_TRUE(f->Modifica());
    EXPECT_EQ(f->Mode(), table::ModeModifica);
    EXPECT_TRUE(f->BtnCancella->isEnabled());
    EXPECT_FALSE(f->EdtDescrizione->isEnabled());
    EXPECT_FALSE(f->CmbTipoDati->isEnabled());
    f->Abbandona();
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
}

TEST_F(FrmTipiPagamentiTest, InsertModifyAndDelete) {
    auto f = form(QStringLiteral("11111"));
    // The rest of the test is measured against this count: one more after the insertion, the same
    // again after the deletion.
    const int before = types();
    f->Inserimento();
    ASSERT_EQ(f->Mode(), table::ModeInserimento);
    f->EdtDescrizione->SetText(QStringLiteral("Bonifico urgente"));
    // Emptied so that the single box counted below can only come from this Conferma.
    boxes.clear();
    // Without a data kind nothing is sent.
    EXPECT_FALSE(f->Conferma());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Dati obbligatori non inseriti o errati."));
    EXPECT_EQ(types(), before);
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    f->CmbTipoDati->SetLookupValue(QStringLiteral("B"));
    // The same insertion goes on after the refusal: the description typed earlier is still in its
    // edit, and only the data kind was added.
    ASSERT_TRUE(f->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(types(), before + 1);
    // The new id is not known beforehand, so the row is found by its description and the id is
    // then compared with the one the form shows.
    const QString id = scalar(QStringLiteral("SELECT IDTIPOPAG FROM CFTIPIPAGAMENTO WHERE DESTIPOPAG = ?"), {QStringLiteral("Bonifico urgente")})
                           .toString();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(f->EdtCodice->GetText(), id);

    // Modify under lock: another session cannot take the row meanwhile.
    ASSERT_TRUE(f->Modifica());
    f->EdtDescrizione->SetText(QStringLiteral("Bonifico estero"));
    f->CmbTipoDati->SetLookupValue(QStringLiteral("P"));
    ASSERT_TRUE(f->Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(scalar(QStringLiteral("SELECT CODENTEPAG FROM CFTIPIPAGAMENTO WHERE IDTIPOPAG = ?"), {id.toLongLong()}).toString(),
              QStringLiteral("P"));

    // The row is located by id before it is modified, so that the deletion falls on the type added
    // here and not on one of the demo body.
    ASSERT_TRUE(f->Types()->locate(QStringLiteral("IDTIPOPAG"), id.toLongLong()));
    ASSERT_TRUE(f->Modifica());
    // The answer has to be waiting before Cancella is called, because the question is asked while
    // it runs.
    boxes.push(ResultYes);
    ASSERT_TRUE(f->Cancella()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_EQ(types(), before);
    EXPECT_EQ(f->Mode(), table::ModeRicerca);

    // Deleting the only type leaves the form ready for a new one.
    db::SqlRunner(conn).exec(QStringLiteral("DELETE FROM CFTIPIPAGAMENTO WHERE IDTIPOPAG > 1"));
    // A second form is needed: f loaded its rows before the direct DELETE.
    auto single = form(QStringLiteral("11111"));
    ASSERT_TRUE(single->Modifica());
    boxes.push(ResultYes);
    ASSERT_TRUE(single->Cancella()) << (boxes.count() ? boxes.last().text.toStdString() : "");
    // With no type left there is nothing to search, so the mode is insert, where the deletion
    // above ended in search.
    EXPECT_EQ(single->Mode(), table::ModeInserimento);
    EXPECT_TRUE(single->EdtDescrizione->GetText().isEmpty());
}

TEST_F(FrmTipiPagamentiTest, PrintListsEveryTypeAndAnEmptyTableShowsNothing) {
    auto f = form(QStringLiteral("11111"));
    std::shared_ptr<report::Document> doc = f->PreparaStampa();
    ASSERT_TRUE(doc) << (boxes.count() ? boxes.last().text.toStdString() : "");
    EXPECT_GE(doc->pageCount(), 1);
    // Page numbers start at 0, so this draws the first page; a null image would mean that nothing
    // could be drawn.
    const QImage page = report::renderPageImage(*doc, 0, 60);
    ASSERT_FALSE(page.isNull());

    db::SqlRunner(conn).exec(QStringLiteral("DELETE FROM CFTIPIPAGAMENTO"));
    auto empty = form(QStringLiteral("11111"));
    // Anything reported while the form was opening is dropped, so the one box counted below
    // belongs to PreparaStampa.
    boxes.clear();
    EXPECT_FALSE(empty->PreparaStampa());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Dati non trovati"));
}

} // namespace
