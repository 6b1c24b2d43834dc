// The register's quota tab over the commitments of the expenditure's generation (2026, chapter 9701,
// commitments 101 and 102): an instalment's capital and interest assignments chosen through the
// look-ups, written under the loan's lock and shown each on its page; a destination of use only for a
// chapter destined by a revenue one; an ordered quota keeps its look-ups shut; another session's lock
// stops an edit before anything is typed.

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/FrmDlgDestUso.h"
#include "loans/DMMutui.h"
#include "loans/FrameQuoteMutuo.h"
#include "loans/FrameRataMutuo.h"
#include "loans/QuotaPickers.h"
#include "core/table/FrmLookUp.h"
#include <QAbstractItemModel>
#include "loans/FrmAnagrMutuo.h"
#include "loans/tests/LoanFormsFixture.h"
#include "movements/DMGestGenerale.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace corvan;
using namespace corvan::loans;
using namespace corvan::db::testing;

namespace {

using Frame = TFrameQuoteMutuo;

// P1: 100.000,00 at 4 % from 01/01/2026 over 10 years, 2 a year; the register shows it on its
// first instalment (due 01/07/2026).
class QuotaTabTest : public corvan::loans::testing::LoanFormsDb {
protected:
    void SetUp() override
    {
        LoanFormsDb::SetUp();
        ASSERT_EQ(loan(S("P1")).result, 1);
        ASSERT_EQ(plan(S("P1"), S("2")).result, 1);
        destinedChapters();
        // the shared look-ups the program makes at its start
        general = std::make_unique<movements::TDMGestGenerale>();
        general->SetSession(main->Connection, &main->Stored);
        dm = std::make_unique<TDMMutui>(main->Connection);
        form = std::make_unique<TFormAnagrMutuo>(dm.get(), S("Mutui"), S("ADMIN"), S("11111"));
        form->Open();
        ASSERT_TRUE(dm->MUAnagrMutuiAll->locate(S("POSIZIONE"), S("P1")));
        form->Visualizza();
        quota = form->Quote;
    }
    void TearDown() override
    {
        table::SetLookUpDriver({});
        forms::TAttributeDialog::SetDriver({});
        form.reset();
        dm.reset();
        general.reset();
        LoanFormsDb::TearDown();
    }
    static QStringList choose(QLabel* label, const char* field, const QString& key, const char* listedField = nullptr)
    {
        return corvan::loans::testing::ChooseInLookUp(label, field, key, listedField);
    }
    QStringList quotaRows()
    {
        QStringList out;
        TCVOraQuery* q = dm->MUMANDMUTUI;
        for (q->first(); !q->eof(); q->next())
            out << S("%1 %2 %3 %4").arg(q->fieldByName(S("TIPO"))->asString(), q->fieldByName(S("CAP"))->asString(),
                                        q->fieldByName(S("NUMIMP"))->asString(), q->fieldByName(S("IMPCAPQUOTAINTER"))->asString());
        return out;
    }
    QString locks() { return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'MUANAGRMUTUI'")); }
    static QStringList lookUpsOpen(const Frame::Page& p)
    {
        QStringList out;
        for (int line = 0; line < Frame::LineCount; ++line) {
            if (p.Lkp[line]->isEnabled())
                out << p.Lkp[line]->objectName();
            if (p.Del[line]->isEnabled())
                out << p.Del[line]->objectName();
        }
        return out;
    }

    std::unique_ptr<movements::TDMGestGenerale> general;
    std::unique_ptr<TDMMutui> dm;
    std::unique_ptr<TFormAnagrMutuo> form;
    Frame* quota = nullptr;
};

TEST_F(QuotaTabTest, AnInstalmentsAssignmentsAreChosenWrittenAndShownEachOnItsPage)
{
    ASSERT_EQ(dm->MUPIANIAMMORT->fieldByName(S("NUMRATA"))->asString(), S("1"));
    EXPECT_TRUE(quotaRows().isEmpty());
    EXPECT_FALSE(quota->BtnModifica->isEnabled()) << "nothing to change yet";

    // the capital quota: chapter, then a commitment that brings its chapter
    quota->MostraPagina(0);
    ASSERT_TRUE(quota->Inserimento());
    EXPECT_EQ(locks(), S("1")) << "the edit holds the loan's lock";
    Frame::Page& cap = quota->Pg[0];
    const QStringList years = choose(cap.Lkp[Frame::Chapter], "IDCAPITOLO", S("9701"), "ESER");
    ASSERT_FALSE(years.isEmpty());
    EXPECT_EQ(years.size(), years.count(S("2026"))) << "only the chapters of the instalment's year";
    EXPECT_EQ(cap.EdtIdCap->GetText(), S("9701"));
    EXPECT_EQ(cap.LCapArt->text().isEmpty(), false) << "the chapter's labels filled";
    choose(cap.Lkp[Frame::Commitment], "IDIMP", S("101"));
    EXPECT_EQ(cap.EdtIdImp->GetText(), S("101"));
    EXPECT_EQ(cap.LNumImp->text(), S("1"));
    ASSERT_TRUE(quota->Conferma()) << last().toStdString();
    EXPECT_EQ(value(S("SELECT IDCAPQUOTACAPIT || '/' || IDIMPQUOTACAPIT FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 1")), S("9701/101"));
    EXPECT_EQ(locks(), S("0")) << "the lock taken for the edit released";
    EXPECT_FALSE(quota->BtnInserimento->isEnabled()) << "one capital assignment an instalment";

    // two interest assignments: the first preset with the whole interest quota
    for (const char* part : {"1500,00", "500,00"}) {
        quota->MostraPagina(1);
        ASSERT_TRUE(quota->Inserimento()) << quota->BtnInserimento->isEnabled() << last().toStdString();
        if (QString::fromLatin1(part) == QLatin1String("1500,00"))
            EXPECT_EQ(quota->Pg[1].EdtImp->GetAmount().cents(), 200000) << "the instalment's interest quota";
        choose(quota->Pg[1].Lkp[Frame::Commitment], "IDIMP", S("102"));
        quota->Pg[1].EdtImp->SetText(S(part));
        ASSERT_TRUE(quota->Conferma()) << part << last().toStdString();
    }
    const QStringList rows = quotaRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.first().startsWith(S("Capitale "))) << rows.first().toStdString();
    EXPECT_EQ(rows.filter(S("Interesse ")).size(), 2);
    // moving between the rows shows each on its page with its own amount
    QStringList shown;
    for (dm->MUMANDMUTUI->first(); !dm->MUMANDMUTUI->eof(); dm->MUMANDMUTUI->next())
        shown << QString::number(quota->PCCapImp->currentIndex()) + S(" ") +
                (quota->PCCapImp->currentIndex() == 1 ? quota->Pg[1].EdtImp->GetAmount().toWireText() : quota->Pg[0].EdtIdImp->GetText());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{S("0 101"), S("1 1500,00"), S("1 500,00")}));

    // one interest assignment changed, the other deleted
    ASSERT_TRUE(dm->MUMANDMUTUI->locate(S("IMPCAPQUOTAINTER"), qint64(50000)));
    ASSERT_TRUE(quota->Modifica());
    quota->Pg[1].EdtImp->SetText(S("3000,00"));
    boxes.clear();
    EXPECT_FALSE(quota->Conferma()) << "more than the interest quota is refused";
    EXPECT_EQ(quota->Mode(), Frame::ModeModifica) << "a refused save keeps what was typed";
    EXPECT_EQ(quota->Pg[1].EdtImp->GetAmount().cents(), 300000);
    quota->Pg[1].EdtImp->SetText(S("400,00"));
    ASSERT_TRUE(quota->Conferma()) << last().toStdString();
    ASSERT_TRUE(dm->MUMANDMUTUI->locate(S("IMPCAPQUOTAINTER"), qint64(150000)));
    EXPECT_FALSE(quota->BtnCancella->isEnabled()) << "deleted only from its change";
    ASSERT_TRUE(quota->Modifica());
    boxes.push(ResultYes);
    ASSERT_TRUE(quota->Cancella()) << last().toStdString();
    EXPECT_EQ(value(S("SELECT SUM(IMPCAPQUOTAINTER) || ' ' || COUNT(*) FROM MUMANDMUTUI WHERE POSIZIONE = 'P1' AND NUMRATA = 1")), S("40000 1"));
    EXPECT_EQ(locks(), S("0"));
    if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty()) {
        form->resize(1366, 768);
        form->grab().save(QString::fromLocal8Bit(keep) + S("/FormAnagrMutuoQuote.png"));
    }
}

TEST_F(QuotaTabTest, AnOrderedQuotaKeepsItsChapterCommitmentAndCentre)
{
    db::SqlRunner sql(body->connection());
    sql.exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = 9701, IDIMPQUOTACAPIT = 101, IDMANDQUOTACAPIT = 777 WHERE POSIZIONE = 'P1' AND NUMRATA = 1"));
    sql.exec(S("INSERT INTO MUMANDMUTUI (IDMANDMUTUO, POSIZIONE, NUMRATA, IDCAPQUOTAINTER, IDIMPQUOTAINTER, IMPCAPQUOTAINTER) "
               "VALUES (9901, 'P1', 1, 9701, 102, 100000)"));
    dm->MUPIANIAMMORT->refresh();
    dm->MUMANDMUTUI->refresh();
    ASSERT_EQ(quotaRows().size(), 2);
    const struct {
        int page;
        QStringList open; // the look-ups and delete buttons usable in MODIFICA
    } cases[] = {
        {0, {}},
        {1, {S("LblCapLkpQI"), S("LblCapDelQI"), S("LblImpLkpQI"), S("LblImpDelQI"), S("LblCdcLkpQI"), S("LblCdcDelQI")}},
    };
    for (const auto& c : cases) {
        quota->MostraPagina(c.page);
        EXPECT_TRUE(lookUpsOpen(quota->Pg[c.page]).isEmpty()) << c.page << " nothing while only shown";
        EXPECT_FALSE(quota->Pg[1].EdtImp->isEnabled()) << c.page;
        ASSERT_TRUE(quota->Modifica()) << c.page;
        EXPECT_EQ(lookUpsOpen(quota->Pg[c.page]), c.open) << c.page;
        EXPECT_EQ(quota->Pg[1].EdtImp->isEnabled(), c.page == 1);
        quota->Annulla();
    }
    EXPECT_EQ(locks(), S("0"));

    // the plan by its orders; an edit given up leaves the plan on its instalment
    const struct {
        int filter, instalments;
    } filters[] = {{1, 1}, {2, 19}, {0, 20}};
    for (const auto& f : filters) {
        quota->FiltraPiano(f.filter);
        EXPECT_EQ(dm->MUPIANIAMMORT->recordCount(), f.instalments) << f.filter;
    }
    ASSERT_TRUE(dm->MUPIANIAMMORT->locate(S("NUMRATA"), qint64(2)));
    quota->MostraPagina(0);
    ASSERT_TRUE(quota->Inserimento());
    quota->Annulla();
    EXPECT_EQ(dm->MUPIANIAMMORT->fieldByName(S("NUMRATA"))->asString(), S("2"));
    EXPECT_EQ(locks(), S("0"));
}

// Each page: no destination look-up for a chapter nobody destines nor beside a commitment; the one
// chosen in the destination dialog shown with its revenue chapter, written, shown again, taken away;
// once the quota has its order nothing of it can be chosen.
TEST_F(QuotaTabTest, ADestinationOfUseIsChosenForAChapterThatHasOne)
{
    const struct {
        int page;
        const char* column;
        const char* table;
    } pages[] = {{0, "IDDESTUSOQUCAPIT", "MUPIANIAMMORT p"}, {1, "IDDESTUSOQUINTER", "MUMANDMUTUI p"}};
    QString heading;
    forms::TAttributeDialog::SetDriver([&](forms::TAttributeDialog& d) {
        auto& dialog = static_cast<expenditure::TFormDlgDestUso&>(d);
        heading = dialog.LblDesCap->text();
        dialog.EdtDest->SetLookupValue(S("9600901"));
        dialog.EdtCapArtDest->SetLookupValue(S("9911"));
        return 1;
    });
    const auto stored = [&](const char* column, const char* table) {
        return value(S("SELECT COALESCE(CAST(MAX(%1) AS VARCHAR(10)), '-') FROM %2 WHERE p.POSIZIONE = 'P1' AND p.NUMRATA = 1").arg(S(column), S(table)));
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.page);
        Frame::Page& p = quota->Pg[c.page];
        quota->MostraPagina(c.page);
        ASSERT_TRUE(quota->Inserimento()) << last().toStdString();
        choose(p.Lkp[Frame::Chapter], "IDCAPITOLO", S("9703"));
        EXPECT_FALSE(p.Lkp[Frame::Destination]->isEnabled()) << "a chapter nobody destines";
        choose(p.Lkp[Frame::Chapter], "IDCAPITOLO", S("9701"));
        ASSERT_TRUE(p.Lkp[Frame::Destination]->isEnabled());
        EXPECT_TRUE(p.Del[Frame::Destination]->isEnabled());
        choose(p.Lkp[Frame::Destination], "", QString());
        EXPECT_TRUE(heading.startsWith(S(" Cap/Art: 9701/1 - UEB:"))) << heading.toStdString();
        const QString shown = S("Opere pubbliche Cap : E 9702/1 - UE2 ");
        EXPECT_EQ(p.LDesDestUso->text(), shown);
        ASSERT_TRUE(quota->Conferma()) << last().toStdString();
        EXPECT_EQ(stored(c.column, c.table), S("9911"));
        EXPECT_EQ(p.LDesDestUso->text(), shown) << "read back from the quota";
        EXPECT_EQ(p.IdDest, S("9600901"));

        // a commitment takes the destination away and shuts its look-up
        ASSERT_TRUE(quota->Modifica());
        choose(p.Lkp[Frame::Commitment], "IDIMP", S("101"));
        EXPECT_TRUE(p.LDesDestUso->text().isEmpty());
        EXPECT_FALSE(p.Lkp[Frame::Destination]->isEnabled());
        quota->Annulla();
        EXPECT_EQ(p.LDesDestUso->text(), shown) << "given up: the stored one again";
        ASSERT_TRUE(quota->Modifica());
        p.Del[Frame::Destination]->click();
        ASSERT_TRUE(quota->Conferma()) << last().toStdString();
        EXPECT_EQ(stored(c.column, c.table), S("-"));
    }
    // the capital quota paid by its order: nothing of it is chosen any more
    db::SqlRunner(body->connection()).exec(S("UPDATE MUPIANIAMMORT SET IDDESTUSOQUCAPIT = 9911, IDMANDQUOTACAPIT = 777 WHERE POSIZIONE = 'P1' AND NUMRATA = 1"));
    table::RefreshKeepingPosition(dm->MUPIANIAMMORT);
    table::RefreshKeepingPosition(dm->MUMANDMUTUI);
    quota->MostraPagina(0);
    ASSERT_TRUE(quota->Modifica());
    EXPECT_EQ(lookUpsOpen(quota->Pg[0]), QStringList());
    quota->Annulla();
    EXPECT_EQ(locks(), S("0"));
}

// The plan's instalment: typed with the next number and its residual debt from the server, changed,
// deleted, each under the loan's lock; of an imported loan the number stays and nothing is deleted.
TEST_F(QuotaTabTest, AnInstalmentIsTypedChangedAndDeletedUnderTheLoansLock)
{
    TFrameRataMutuo* rata = form->Rata;
    const auto stored = [&] { return value(S("SELECT COALESCE(MAX(DTASCADRATA || ' ' || IMPQUOTACAPIT || ' ' || IMPQUOTAINTER || ' ' || IMPDEBITORES), '-') "
                                            "FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 21")); };
    ASSERT_TRUE(rata->Inserimento()) << last().toStdString();
    EXPECT_EQ(rata->EdtNRata->GetText(), S("21")) << "after the twenty of the plan";
    EXPECT_EQ(locks(), S("1"));
    EXPECT_FALSE(form->DBGridPA->isEnabled()) << "the plan stays on its row meanwhile";
    QTabWidget* pages = form->PCDett;
    EXPECT_FALSE(pages->isTabVisible(1)) << "nor can the quotas be typed meanwhile";
    rata->EdtQC->SetText(S("100,00"));
    EXPECT_FALSE(rata->Conferma()) << "no due date";
    ASSERT_TRUE(rata->EdtDataScad->SetText(S("02/01/2036")));
    ASSERT_TRUE(rata->DebitoResiduo()) << last().toStdString();
    EXPECT_EQ(rata->EdtDebito->GetAmount().cents(), -10000) << "the capital, less what the twenty repay, less this quota";
    rata->EdtQI->SetText(S("5,00"));
    ASSERT_TRUE(rata->Conferma()) << last().toStdString();
    EXPECT_EQ(stored(), S("2036-01-02 10000 500 -10000"));
    EXPECT_EQ(locks(), S("0"));
    EXPECT_EQ(dm->MUPIANIAMMORT->fieldByName(S("NUMRATA"))->asString(), S("21")) << "the plan on the new instalment";
    EXPECT_TRUE(pages->isTabVisible(1));

    ASSERT_TRUE(rata->Modifica());
    EXPECT_FALSE(rata->EdtNRata->isEnabled()) << "a number is changed by none";
    rata->EdtQI->SetText(S("7,00"));
    ASSERT_TRUE(rata->Conferma()) << last().toStdString();
    EXPECT_EQ(stored(), S("2036-01-02 10000 700 -10000"));
    ASSERT_TRUE(rata->Modifica());
    boxes.push(ResultYes);
    ASSERT_TRUE(rata->Cancella()) << last().toStdString();
    EXPECT_EQ(stored(), S("-"));
    EXPECT_EQ(locks(), S("0"));

    // the lender's loan: told before, its numbers and instalments kept
    db::SqlRunner(body->connection()).exec(S("UPDATE MUANAGRMUTUI SET FLIMPORT = 'S' WHERE POSIZIONE = 'P1'"));
    table::RefreshKeepingPosition(dm->MUANAGRMUTUI);
    boxes.clear();
    ASSERT_TRUE(rata->Modifica());
    EXPECT_EQ(last(), S("Attenzione!Il mutuo è stato importato. Ogni modifica non rispecchierà i dati ufficiali."));
    EXPECT_FALSE(rata->BtnDel->isEnabled());
    rata->Annulla();
    ASSERT_TRUE(rata->Inserimento());
    EXPECT_FALSE(rata->EdtNRata->isEnabled());
    rata->Annulla();
    EXPECT_EQ(locks(), S("0"));
}

TEST_F(QuotaTabTest, AnotherSessionsLockStopsTheEditBeforeAnythingIsTyped)
{
    const qint64 other = body->openSession();
    ASSERT_EQ(lockLoan(S("P1"), other).result, 1);
    quota->MostraPagina(0);
    boxes.clear();
    EXPECT_FALSE(quota->Inserimento());
    EXPECT_EQ(quota->Mode(), Frame::ModeRicerca);
    EXPECT_FALSE(quota->Pg[0].Lkp[Frame::Chapter]->isEnabled());
    EXPECT_EQ(boxes.count(), 1) << "the refusal said";
    ASSERT_EQ(releaseLoan(S("P1"), other).result, 1);
}

} // namespace

// "Visualizza": the plan by its orders and the quotas with it. Instalment 1 has its capital quota
// ordered and an interest assignment not; 2 an ordered interest assignment; 3 its capital quota
// ordered but no assignment at all; 4 an interest assignment not ordered. A new loan puts the filter
// back on every instalment.
TEST_F(QuotaTabTest, ThePlanIsShownByItsOrdersAndTheQuotasWithIt)
{
    const QString order = S("990001");
    db::SqlRunner sql(body->connection());
    sql.exec(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND) VALUES (%1, 2026, 901, '2026-06-30')").arg(order));
    sql.exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = 9701, IDIMPQUOTACAPIT = 101, IDMANDQUOTACAPIT = %1 WHERE POSIZIONE = 'P1' AND NUMRATA IN (1, 3)")
                 .arg(order));
    sql.exec(S("INSERT INTO MUMANDMUTUI (IDMANDMUTUO, POSIZIONE, NUMRATA, IDCAPQUOTAINTER, IDIMPQUOTAINTER, IDMANDQUOTAINTER, IMPCAPQUOTAINTER) VALUES "
               "(9901, 'P1', 1, 9701, 102, NULL, 100000), (9902, 'P1', 2, 9701, 102, %1, 100000), (9903, 'P1', 4, 9701, 102, NULL, 100000)")
                 .arg(order));
    dm->MUPIANIAMMORT->refresh();
    const auto shown = [&] {
        QStringList out;
        TCVOraQuery* plan = dm->MUPIANIAMMORT;
        for (plan->first(); !plan->eof(); plan->next())
            if (out.size() < 3)
                out << plan->fieldByName(S("NUMRATA"))->asString();
        out << QString::number(plan->recordCount());
        plan->first();
        return out;
    };
    const auto kinds = [&] {
        QStringList out;
        TCVOraQuery* q = dm->MUMANDMUTUI;
        for (q->first(); !q->eof(); q->next())
            out << q->fieldByName(S("TIPO"))->asString();
        return out;
    };
    const struct {
        int choice;
        QStringList instalments; // the first three and how many
        QStringList quotas;      // of the first instalment shown
    } cases[] = {
        {1, {S("1"), S("2"), S("2")}, {S("Capitale")}},
        {2, {S("4"), S("5"), S("6"), S("17")}, {S("Interesse")}},
        {0, {S("1"), S("2"), S("3"), S("20")}, {S("Capitale"), S("Interesse")}},
    };
    for (const auto& c : cases) {
        form->RGMand->ItemButton(c.choice)->click();
        EXPECT_EQ(shown(), c.instalments) << c.choice;
        EXPECT_EQ(kinds(), c.quotas) << c.choice;
    }
    EXPECT_EQ(form->RGMand->title(), S("Visualizza"));
    EXPECT_EQ(form->RGMand->ItemButton(0)->text(), S("Tutti"));

    form->RGMand->ItemButton(1)->click();
    form->Inserimento();
    EXPECT_EQ(form->RGMand->ItemIndex(), 0);
    EXPECT_FALSE(form->RGMand->isEnabled()) << "no plan while a loan is typed";
    form->Abbandona();
    EXPECT_EQ(shown().last(), S("20"));
    EXPECT_EQ(kinds(), (QStringList{S("Capitale"), S("Interesse")}));
}

// The plan's one tool bar works on the tab shown and follows it; its state in the plan's status bar;
// while an instalment or a quota is typed the other tab is hidden, not merely locked.
TEST_F(QuotaTabTest, ThePlansToolBarWorksOnTheTabShown)
{
    db::SqlRunner(body->connection()).exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = 9701, IDIMPQUOTACAPIT = 101 WHERE POSIZIONE = 'P1' AND NUMRATA = 1"));
    dm->MUPIANIAMMORT->refresh();
    dm->MUMANDMUTUI->refresh();
    QTabWidget* tabs = form->PCDett;
    const auto bar = [&] {
        QString out = form->StatusBarPiano->Panel(1)->text() + S(" ");
        for (QPushButton* b : {form->BtnIns, form->BtnUpd, form->BtnDel, form->BtnAnn, form->BtnConf})
            out += b->isEnabled() ? S("1") : S("0");
        return out + S(" ") + (tabs->isTabVisible(0) ? S("R") : S("-")) + (tabs->isTabVisible(1) ? S("C") : S("-"));
    };
    EXPECT_EQ(form->StatusBarPiano->Panel(0)->text(), S("Piano di ammortamento"));
    const struct {
        int tab, page;       // the tab shown, and the quota page
        QPushButton* click;  // then this command
        const char* expected; // state, Inserimento Modifica Cancella Annulla Conferma, tabs shown
    } steps[] = {
        {0, 0, nullptr, "RICERCA 11000 RC"},
        {0, 0, form->BtnIns, "INSERIMENTO 00011 R-"},
        {0, 0, form->BtnAnn, "RICERCA 11000 RC"},
        {0, 0, form->BtnUpd, "MODIFICA 00111 R-"},
        {0, 0, form->BtnAnn, "RICERCA 11000 RC"},
        {1, 0, nullptr, "RICERCA 01000 RC"}, // one capital assignment an instalment
        {1, 0, form->BtnUpd, "MODIFICA 00111 -C"},
        {1, 0, form->BtnAnn, "RICERCA 01000 RC"},
        {1, 1, nullptr, "RICERCA 10000 RC"},
        {1, 1, form->BtnIns, "INSERIMENTO 00011 -C"},
        {1, 1, form->BtnAnn, "RICERCA 01000 RC"}, // back on the page of the quota row, the capital
    };
    for (const auto& s : steps) {
        tabs->setCurrentIndex(s.tab);
        if (s.tab == 1)
            quota->MostraPagina(s.page);
        if (s.click)
            s.click->click();
        EXPECT_EQ(bar().toStdString(), s.expected) << s.tab << s.page << quota->PCCapImp->currentIndex() << (s.click ? s.click->objectName().toStdString() : "");
    }
    EXPECT_EQ(locks(), S("0"));
    form->Visualizza(); // the list: the plan is not at hand
    EXPECT_EQ(bar().left(13).toStdString(), "RICERCA 00000");
}

namespace {

// The look-ups of the quota tab (chapter, commitment, cost centre) list their columns under titles,
// not under the bare column names.
TEST_F(QuotaTabTest, ThePickersListTheirColumnsUnderTitles)
{
    ASSERT_NE(quota->Pickers, nullptr);
    QStringList bare;
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        const QAbstractItemModel* m = lookUp.DBGrid->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString title = m->headerData(c, Qt::Horizontal).toString();
            // "UEB" is the unit's own abbreviation
            if (!lookUp.DBGrid->isColumnHidden(c) && title == title.toUpper() && title != S("UEB") && lookUp.DataSet()->findField(title))
                bare << lookUp.DataSet()->objectName() + S(".") + title;
        }
        return int(QDialog::Rejected);
    });
    quota->Pickers->ScegliCapitolo(quota, 2026, S("EdtCap"));
    quota->Pickers->ScegliImpegno(quota, 2026, S("EdtImp"), QString());
    quota->Pickers->ScegliCdc(quota, S("9701"), S("EdtCdc"), QString());
    table::SetLookUpDriver({});
    EXPECT_EQ(bare.join(S(", ")).toStdString(), std::string());
}

} // namespace
