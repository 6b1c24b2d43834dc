// The base data of the indicators and the five indicator prints, through the real server functions on
// the demo body with its year formed: a year is modified under its lock (another user's lock, or a
// write of another user since the form read the row, refuses it, so no figure is overwritten); each
// wizard has the server prepare the year and lists it with its two previous years, a correction is
// written as soon as its edit is left and the result and the print show it; a year without a formed
// account says "Dati non trovati per l'anno selezionato".

#include "budget/preparation/tests/CycleFormsFixture.h"
#include "final_accounts/tests/FinalAccountFixture.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "database/engine/Call.h"
#include "database/engine/Function.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/indicators/FrmInfoBase.h"
#include "final_accounts/indicators/IndicatorPrints.h"
#include "final_accounts/indicators/IndicatorWizards.h"
#include "print/FrmStampaTabBase.h"

#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>

using namespace corvan;
using namespace corvan::final_accounts;
using corvan::budget::testing::CallSpy;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class IndicatorFormsTest : public corvan::final_accounts::testing::FinalAccountTest {
protected:
    void SetUp() override
    {
        FinalAccountTest::SetUp();
        option("ESERCONSCHIUSO", QString::number(year - 1));
        // the years before are the test's own: the demo's formed account of an earlier year goes
        for (const char* formed : {"CFSTAMPACONSS", "CFSTAMPACONSE"})
            exec(L("DELETE FROM %1 WHERE ESER < ?").arg(L(formed)), {year - 1});
        // a one-language installation unless a test says otherwise
        option("ORDCOLLANG", L("--------"));
        optionsQuery = std::make_unique<TCVOraQuery>(&session, L("SELECT * FROM CFOPZIONI"));
        options = std::make_unique<print::DataSetOptionSource>(optionsQuery.get());
        print::SetPrintOptions(options.get());
    }
    void TearDown() override
    {
        print::SetPrintOptions(nullptr);
        options.reset();
        optionsQuery.reset();
        FinalAccountTest::TearDown();
    }
    void form()
    {
        for (const char* fn : {"fnPRNConsEntr", "fnPRNConsSpese"}) {
            QStringList args{QString::number(year), QString(), L("1")};
            ASSERT_TRUE(CallStoredFunction(budget::BudgetProc(), L("PKSTAMPECHIUSURA"), L(fn), args));
        }
        exec(L("INSERT INTO CFINFOBASE (ESER, POPOLAZIONE, DIPENDENTI, UNITAIMMOB, KMSTRADE, KMSTRAILL, TMSLOCK) VALUES (?, 2300, 23, 1500, 40, 30, 'T')"),
             {year});
        // the year before: one formed chapter of the institutional bodies, committed 1.200,00 and paid 900,00
        exec(L("INSERT INTO CFSTAMPACONSS (ESER, UEB, CODTIT, CODFNZ, CODSER, CODINT, CAP, ART, FLEURO, IMPCOMPIMP, IMPCOMPMAND) "
               "VALUES (?, '1', '1', '01', '01', '03', 1, 1, 'S', 120000, 90000)"),
             {year - 1});
        exec(L("INSERT INTO CFINFOBASE (ESER, POPOLAZIONE, DIPENDENTI, TMSLOCK) VALUES (?, 2400, 24, 'T')"), {year - 1});
    }
    // The wizard on the year chosen, moved to its second page.
    void next(TFormStampaIndicatori& w, int y)
    {
        w.FormShow();
        w.CBEser->SetLookupValue(QString::number(y));
        w.BtnNextClick();
    }
    std::unique_ptr<TCVOraQuery> optionsQuery;
    std::unique_ptr<print::DataSetOptionSource> options;
};

// Every wizard: the server prepares the year, the second page lists it and offers the two years
// before; a year without a formed account has no rows.
TEST_F(IndicatorFormsTest, EachWizardListsThePreparedYearAndItsTwoPreviousYears)
{
    form();
    const std::vector<const IndicatorPrint*> prints{&IndispensableServicesPrint(), &OtherServicesPrint(), &OnDemandServicesPrint(),
                                                    &FinancialIndicatorsPrint(), &RevenueIndicatorsPrint()};
    for (const IndicatorPrint* p : prints) {
        SCOPED_TRACE(p->objectName);
        TDMConsuntivo dm;
        TFormStampaIndicatori w(*p, &dm);
        boxes.clear();
        next(w, year - 3);
        EXPECT_EQ(lastText(), L("Dati non trovati per l'anno selezionato"));
        EXPECT_EQ(w.WizardPages->currentWidget(), w.TS1);
        boxes.clear();
        w.CBEser->SetLookupValue(QString::number(year));
        w.BtnNextClick();
        ASSERT_EQ(w.WizardPages->currentWidget(), w.TS2) << lastText().toStdString();
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(w.LbEser->text(), L("ANNO DI RIFERIMENTO ") + QString::number(year));
        QStringList offered;
        for (int i = 0; i < w.CBEserPrec->count(); ++i)
            offered << w.CBEserPrec->itemText(i);
        EXPECT_EQ(offered, (QStringList{QString::number(year), QString::number(year - 1), QString::number(year - 2)}));
        EXPECT_FALSE(w.LblDescrizione->text().isEmpty());
        EXPECT_FALSE(w.BtnPrimo->isEnabled()) << "on the first row";
        EXPECT_TRUE(w.BtnSuccessivo->isEnabled());
        w.Navigate(2);
        EXPECT_FALSE(w.BtnUltimo->isEnabled()) << "on the last row";
        EXPECT_TRUE(w.BtnPrecedente->isEnabled());
        // the year before was formed and prepared with it, two years before was not
        w.CBEserPrec->setCurrentIndex(1);
        EXPECT_FALSE(w.List->isEmpty());
        EXPECT_EQ(w.List->fieldByName(L("ESER"))->asString(), QString::number(year - 1));
        w.CBEserPrec->setCurrentIndex(2);
        EXPECT_TRUE(w.List->isEmpty());
        w.BtnPriorClick();
        EXPECT_EQ(w.WizardPages->currentWidget(), w.TS1);
    }
}

// A correction is written when its edit is left: the table keeps it, the result is the view's, the
// print shows it, and a new preparation keeps it unless the financial indicators are recomputed.
TEST_F(IndicatorFormsTest, ACorrectionIsPostedOnLeavingTheEditAndReprinted)
{
    form();
    TDMConsuntivo dm;
    TFormStampaIndicatori w(FinancialIndicatorsPrint(), &dm);
    w.show();
    {
        CallSpy spy({{"PkStampeChiusura", "fnCFIndFinEco"}});
        next(w, year);
        w.ChkRicalcola->setChecked(true);
        w.BtnPriorClick();
        w.BtnNextClick();
        EXPECT_EQ(spy.calls, (QStringList{L("fnCFIndFinEco: %1;N").arg(year), L("fnCFIndFinEco: %1;S").arg(year)}));
    }
    w.BtnPriorClick();
    w.ChkRicalcola->setChecked(false);
    w.BtnNextClick();
    ASSERT_EQ(w.WizardPages->currentWidget(), w.TS2) << lastText().toStdString();
    TFormStampaIndicatori::ParameterPanel& p = w.Rows[0].parameters[0];
    ASSERT_TRUE(p.box->isVisibleTo(&w));
    p.numeratorAmount->SetText(L("50,00"));
    p.denominatorAmount->SetText(L("200,00"));
    emit p.denominatorAmount->editingFinished();
    EXPECT_EQ(value(L("SELECT IMPNUMIND FROM CFINDFINECO WHERE ESER = ? AND NUMIND = 1"), {year}), L("5000"));
    EXPECT_EQ(value(L("SELECT IMPDENIND FROM CFINDFINECO WHERE ESER = ? AND NUMIND = 1"), {year}), L("20000"));
    EXPECT_EQ(p.result->GetText(), L("25,00 %"));
    // the year before, corrected on the same page: the print is still of the first page's year
    w.CBEserPrec->setCurrentIndex(1);
    ASSERT_EQ(w.List->fieldByName(L("ESER"))->asString(), QString::number(year - 1));
    EXPECT_EQ(p.result->GetText(), L("0,00 %")) << "no current revenue formed that year";
    p.numeratorAmount->SetText(L("30,00"));
    p.denominatorAmount->SetText(L("40,00"));
    emit p.numeratorAmount->editingFinished();
    EXPECT_EQ(value(L("SELECT IMPDENIND FROM CFINDFINECO WHERE ESER = ? AND NUMIND = 1"), {year - 1}), L("4000"));
    EXPECT_EQ(p.result->GetText(), L("75,00 %"));
    const std::shared_ptr<report::Document> doc = w.Document();
    ASSERT_TRUE(doc) << lastText().toStdString();
    const QString text = DocumentText(*doc, L("RptIndFinEco"));
    for (const QString& expected : {L("25,00 %"), L("75,00 %"), L("ANNO %1").arg(year), L("ANNO %1").arg(year - 1), L("Autonomia finanziaria")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(L("ANNO %1").arg(year - 2))) << "not formed";

    const auto prepare = [&](const char* flag) {
        QStringList args{QString::number(year), L(flag)};
        EXPECT_TRUE(CallStoredFunction(budget::BudgetProc(), L("PkStampeChiusura"), L("fnCFIndFinEco"), args));
        return value(L("SELECT IMPNUMIND FROM CFINDFINECO WHERE ESER = ? AND NUMIND = 1"), {year});
    };
    EXPECT_EQ(prepare("N"), L("5000")) << "the correction is kept";
    EXPECT_NE(prepare("S"), L("5000")) << "recomputed from the formed account";
}

// The panels of a service: a parameter without a numerator is "NON PRESENTE", a service of one row
// hides the second row, one of two rows shows both.
TEST_F(IndicatorFormsTest, TheServicePanelsShowOnlyTheParametersAndRowsPresent)
{
    form();
    TDMConsuntivo dm;
    TFormStampaIndicatori w(IndispensableServicesPrint(), &dm);
    w.show();
    next(w, year);
    ASSERT_EQ(w.WizardPages->currentWidget(), w.TS2) << lastText().toStdString();
    struct Case {
        const char* service;
        bool efficacy, secondRow;
    };
    for (const Case& c : {Case{"01", false, false}, Case{"02", true, false}, Case{"04", true, true}}) {
        SCOPED_TRACE(c.service);
        w.Navigate(-2);
        for (int i = 0; i < 10 && w.List->fieldByName(L("CODSER"))->asString() != L(c.service); ++i)
            w.Navigate(1);
        ASSERT_EQ(w.List->fieldByName(L("CODSER"))->asString(), L(c.service));
        EXPECT_EQ(w.Rows[0].parameters[0].box->isVisibleTo(&w), c.efficacy);
        EXPECT_EQ(w.Rows[0].parameters[0].absent->isVisibleTo(&w), !c.efficacy);
        EXPECT_TRUE(w.Rows[0].parameters[1].box->isVisibleTo(&w));
        EXPECT_EQ(w.Rows[1].box->isVisibleTo(&w), c.secondRow);
        EXPECT_EQ(w.Rows[1].absent->isVisibleTo(&w), !c.secondRow);
    }
    // the efficiency of the lit roads: its cost over 30 km
    EXPECT_EQ(w.Rows[1].parameters[1].denominatorAmount->GetAmount().cents(), 3000);
    // the institutional bodies the year before: 1.200,00 committed over 2.400 inhabitants
    w.CBEserPrec->setCurrentIndex(1);
    w.Navigate(-2);
    ASSERT_EQ(w.List->fieldByName(L("CODSER"))->asString(), L("01"));
    EXPECT_EQ(w.Rows[0].parameters[1].numeratorAmount->GetAmount().cents(), 120000);
    EXPECT_EQ(w.Rows[0].parameters[1].result->GetText(), L("0,50"));
    const std::shared_ptr<report::Document> doc = w.Document();
    ASSERT_TRUE(doc) << lastText().toStdString();
    const QString text = DocumentText(*doc, L("RptSerIndisp"));
    EXPECT_TRUE(text.contains(L("Viabilità e illuminazione pubblica"))) << text.toStdString();
}

// Every print from its template, in a one-language installation and in a bilingual one (both
// languages side by side, but the revenue indicators, which are printed in one language).
TEST_F(IndicatorFormsTest, EveryPrintRunsInOneLanguageAndInBoth)
{
    form();
    struct Case {
        const IndicatorPrint* print;
        const char *italian, *german;
    };
    const Case cases[] = {
        {&IndispensableServicesPrint(), "SERVIZI INDISPENSABILI PER COMUNI ED UNIONI DI COMUNI", "UNERLÄSSLICHE DIENSTE DER GEMEINDEN UND GEMEINDENVERBUNDE"},
        {&OtherServicesPrint(), "SERVIZI DIVERSI PER COMUNI ED UNIONI DI COMUNI", "SONSTIGE DIENSTE"},
        {&OnDemandServicesPrint(), "SERVIZI A DOMANDA INDIVIDUALE PER COMUNI ED UNIONI DI COMUNI", "DIENSTE AUF EINZELNACHFRAGE"},
        {&FinancialIndicatorsPrint(), "INDICATORI FINANZIARI ED ECONOMICI GENERALI", "ALLGEMEINE FINANZ- UND WIRTSCHAFTSINDIKATOREN"},
        {&RevenueIndicatorsPrint(), "INDICATORI DELL'ENTRATA", nullptr},
    };
    for (const bool bilingual : {false, true}) {
        option("ORDCOLLANG", bilingual ? L("0S1-----") : L("--------"));
        session.setMultiLangOrd(bilingual ? L("0S1-----") : QString());
        optionsQuery->close();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.print->objectName) + (bilingual ? " bilingual" : ""));
            TDMConsuntivo dm;
            TFormStampaIndicatori w(*c.print, &dm);
            EXPECT_EQ(!w.ToolBarLang->isHidden(), bilingual && c.german);
            next(w, year);
            ASSERT_EQ(w.WizardPages->currentWidget(), w.TS2) << lastText().toStdString();
            const std::shared_ptr<report::Document> doc = w.Document();
            ASSERT_TRUE(doc) << lastText().toStdString();
            const QString text = DocumentText(*doc, L(c.print->templateName).chopped(4) + (bilingual ? L("Bil") : QString()));
            EXPECT_TRUE(text.contains(L(c.italian))) << text.toStdString();
            if (c.german)
                EXPECT_EQ(text.contains(L(c.german)), bilingual) << text.toStdString();
            EXPECT_TRUE(text.contains(L("ANNO"))) << text.toStdString();
            // the first row's description, in both languages side by side in a bilingual installation
            const QString description = L(c.print == &IndispensableServicesPrint() ? "Organi istituzionali‡Institutionelle Organe"
                                          : c.print == &RevenueIndicatorsPrint()   ? "Grado di accertamento‡Feststellungsgrad"
                                          : c.print == &FinancialIndicatorsPrint() ? "Autonomia finanziaria‡Finanzielle Autonomie"
                                                                                   : "");
            if (!description.isEmpty()) {
                EXPECT_TRUE(text.contains(description.section(QChar(0x2021), 0, 0))) << text.toStdString();
                EXPECT_EQ(text.contains(description.section(QChar(0x2021), 1, 1)), bilingual && c.german) << text.toStdString();
            }
        }
    }
}

// The base data: a year inserted, modified under its lock (another user holding it refuses the
// change), and the rights that enter "MODIFICA" to delete without confirming an update.
TEST_F(IndicatorFormsTest, TheBaseDataOfAYearAreChangedUnderItsLock)
{
    TFormInfoBase f(&session, &proc);
    f.Setup(L("Informazioni di Base"), L("ADMIN"), L("11111"));
    f.Open();
    f.show();
    f.Inserimento();
    f.EdtEser->SetText(QString::number(year));
    f.EdtPop->SetText(L("2300"));
    ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT POPOLAZIONE FROM CFINFOBASE WHERE ESER = ?"), {year}), L("2300"));
    EXPECT_EQ(value(L("SELECT DIPENDENTI FROM CFINFOBASE WHERE ESER = ?"), {year}), L("<null>")) << "an empty quantity is empty";

    // another user holds the year: this form cannot take it, and nothing is written
    const qint64 other = body->openSession();
    const QString stamp = value(L("SELECT TMSLOCK FROM CFINFOBASE WHERE ESER = ?"), {year});
    ASSERT_GE(db::ExecuteCall(body->connection(), body->bodyUser(), L("PkGestServ"), L("fnCFInfoBaseRLkDph"),
                              {QString::number(year), QString::number(other), stamp, L("?")})
                  .result,
              1);
    boxes.clear();
    EXPECT_FALSE(f.Modifica());
    EXPECT_EQ(f.Mode(), table::ModeRicerca);
    EXPECT_FALSE(lastText().isEmpty());
    // the other user writes the year under that lock: the row this form read is no longer the row, and
    // taking it would overwrite what the other wrote
    ASSERT_GE(db::ExecuteCall(body->connection(), body->bodyUser(), L("PkGestServ"), L("fnCFInfoBaseUpd"),
                              {QString::number(year), L("2350"), QString(), QString(), QString(), QString(), QString::number(other)})
                  .result,
              1);
    boxes.clear();
    EXPECT_FALSE(f.Modifica()) << "the stamp read before the other's write";
    EXPECT_EQ(f.Mode(), table::ModeRicerca);
    EXPECT_FALSE(lastText().isEmpty());
    f.Aggiorna();
    EXPECT_EQ(f.EdtPop->GetText(), L("2350")) << "read again";

    ASSERT_TRUE(f.Modifica()) << lastText().toStdString();
    EXPECT_FALSE(f.EdtEser->isEnabled()) << "the key of a row does not change";
    f.EdtPop->SetText(L("2410"));
    ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT POPOLAZIONE FROM CFINFOBASE WHERE ESER = ?"), {year}), L("2410"));
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFINFOBASE'")), L("0")) << "released by the update";

    // read and delete without modify: "MODIFICA" to delete, no update confirmed
    TFormInfoBase g(&session, &proc);
    g.Setup(L("Informazioni di Base"), L("ADMIN"), L("10010"));
    g.Open();
    g.show();
    ASSERT_TRUE(g.Modifica()) << lastText().toStdString();
    EXPECT_FALSE(g.BtnConferma->isEnabled());
    EXPECT_TRUE(g.BtnCancella->isEnabled());
    boxes.push(ResultYes);
    ASSERT_TRUE(g.Cancella()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFINFOBASE WHERE ESER = ?"), {year}), L("0"));
}

} // namespace
