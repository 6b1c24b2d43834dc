// The variation prints: the layout each choice prints (the provisional annex included), the PDFs in
// one or two languages, the totals before and after each variation, the opening from the menu and
// from the variations form, an empty choice, and the views of the session when the print closes.

#include "corvan_paths.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "budget/structure/DMTabBase.h"
#include "budget_variations/BudgetVariationsForms.h"
#include "budget_variations/FrmStampaVariazioni.h"
#include "budget_variations/tests/FrmVariazioniFixture.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraSession.h"
#include "core/menu/CommandDispatcher.h"
#include "database/engine/Sql.h"
#include "platform/report/TemplateEditor.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QToolBar>

using namespace corvan;
using namespace corvan::budget;

namespace {

class StampaVariazioniTest : public corvan::budget::testing::BudgetPrintTestOn<corvan::budget::testing::FrmVariazioniTest> {
protected:
    void SetUp() override
    {
        BudgetPrintTestOn::SetUp();
        exec(L("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', 101, 1, 'S00000101001', ?), "
               "('S', 102, 1, 'S00000102001', 'Manutenzione strade'), ('E', 201, 1, 'E00000201001', 'Imposta di prova')"),
             {L("Spese d'ufficio")});
        exec(L("UPDATE CFCAPITOLIPEG SET FLFONDOPLUR = 'S' WHERE IDCAPITOLO = 9802"));
        // the old classification: expenditure title 1, function 01; revenue title 1, category 01, resource 0010
        exec(L("UPDATE CFCAPITOLIPEG SET CODTIT = '1', CODFNZ = '01' WHERE IDCAPITOLO IN (9801, 9802)"));
        exec(L("UPDATE CFCAPITOLIPEG SET CODTIT = '1', CODCAT = '01', CODRIS = '0010' WHERE IDCAPITOLO = 9803"));
        exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, TMSLOCK) VALUES (9801, '0001', 100000, 'T')"));
        // the plan: 100,00 from 9802 to 9801 (posted), and 50,00 on the revenue chapter
        peg1 = variation(false, {{9801, "100,00", ""}, {9802, "", "100,00"}});
        exec(L("UPDATE CFVARPEG SET NUMDELIBERA = '7', DTADELIBERA = ? WHERE ESER = ? AND NUMVARPEG = ?"), {yearText() + L("-04-01"), year, peg1.number});
        variation(false, {{9803, "50,00", ""}});
        // the budget: a balanced variation posted, then a second one on the same chapter with a cost centre
        bil1 = variation(true, {{9801, "200,00", ""}, {9803, "200,00", ""}});
        exec(L("UPDATE CFVARBIL SET NUMDELIBERA = '8', DTADELIBERA = ? WHERE ESER = ? AND NUMVARBIL = ?"), {yearText() + L("-04-02"), year, bil1.number});
        bil2 = variation(true, {{9801, "", "30,00"}, {9802, "30,00", ""}});
        costCentre(true, bil2.ids.value(0), 9801, "", "30,00");
        exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, 4, 1500)"), {bil2.ids.value(0)});
        // a single-language installation unless a test says otherwise
        option("ORDCOLLANG", QString());
        optionsQuery->close();
    }
    void bilingual()
    {
        option("ORDCOLLANG", L("0-1-----"));
        BudgetSession()->setMultiLangOrd(L("0-1-----"));
        exec(L("UPDATE CFANAGRAFICACAPITOLI SET DESANAGRCAP = ? WHERE CAP = 101"), {L("Spese d'ufficio\u2021B\u00fcrokosten")});
        optionsQuery->close();
    }
    std::unique_ptr<TFormStampaVariazioni> form(int kind)
    {
        auto f = std::make_unique<TFormStampaVariazioni>(kind, nullptr);
        f->Setup(L("Stampa Variazioni"), L("ADMIN"));
        f->show();
        return f;
    }
    // The text of the last job, kept (and its first page rendered) when CORVAN_KEEP_PRINTS names a folder.
    QString printed(const QString& tag = QString())
    {
        if (jobs.isEmpty())
            return {};
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty())
            QFile::copy(jobs.last(), keep + L("/StampaVariazioni-") + tag + L("-") + QFileInfo(jobs.last()).fileName());
        return text(jobs.size() - 1);
    }
    bool viewExists(const QString& name) { return db::SqlRunner(body->connection()).viewExists(name); }

    corvan::budget::testing::MadeVariation peg1, bil1, bil2;
};

// Every choice of the form prints its layout: kind, order, side, installation, annex, tied fund
// and the provisional flag the server gives.
TEST_F(StampaVariazioniTest, EachChoicePrintsItsLayout)
{
    const struct {
        int kind;
        bool byUnit, spesa, twoLanguages, annex, fpv, provisional;
        const char *file, *component, *title;
    } cases[] = {
        {11, false, true, false, false, false, false, "RptVariazione.rtm", "ppReport1", "SITUAZIONI VARIAZIONI SU CAPITOLO PER SPESA"},
        {11, false, false, true, false, false, false, "RptVariazioneE.rtm", "ppReport6", "Variazione al bilancio di previsione"},
        {11, false, true, true, false, false, false, "RptVariazioneS.rtm", "ppReport6", "Variazione al bilancio di previsione"},
        {11, true, false, false, false, false, false, "rptVarPerUeb.rtm", "ppReport2", "Variazione al piano esecutivo di gestione/piano operativo"},
        {11, true, true, false, false, false, false, "rptVarPerUebSpesa.rtm", "ppReport3", "Variazione al piano esecutivo di gestione/piano operativo"},
        {12, false, false, false, false, false, false, "RptVariazioneBil.rtm", "ppReport1", "SITUAZIONI VARIAZIONI SU CAPITOLO PER ENTRATA"},
        {12, false, false, true, false, false, false, "RptVariazioneBilE.rtm", "ppReport6", "Variazione al bilancio di previsione"},
        {12, false, true, true, false, false, false, "RptVariazioneBilS.rtm", "ppReport6", "Variazione al bilancio di previsione"},
        {12, true, false, false, false, false, false, "rptVarPerUebBILEntrate.rtm", "ppReport5", "Variazione al bilancio di previsione"},
        {12, true, true, false, false, false, false, "rptVarPerUebBIL.rtm", "ppReport4", "Variazione al bilancio di previsione"},
        {12, true, false, false, true, false, false, "RptVarBilUEB118Entrata.rtm", "ReportVarBilUEB118E", "TOTALE GENERALE DELLE ENTRATE"},
        {12, true, false, false, true, false, true, "RptVarBilProvUEB118E.rtm", "ReportVarBilProvUEB118E", "ESERCIZIO PROVVISORIO"},
        {12, true, true, false, true, false, false, "RptVarBilUEB118Spesa.rtm", "ReportVarBilUEB118S", "TOTALE GENERALE DELLE USCITE"},
        {12, true, true, false, true, false, true, "RptVarBilProvUEB118S.rtm", "ReportVarBilProvUEB118S", "di cui già impegnato"},
        {12, true, true, false, true, true, false, "RptVarBilUEB118SpesaFPV.rtm", "ReportVarBilUEB118SFPV", "fondo pluriennale vincolato"},
        {12, true, true, false, true, true, true, "RptVarBilUEB118SpesaFPV.rtm", "ReportVarBilUEB118SFPV", "fondo pluriennale vincolato"},
        {12, false, false, false, true, false, false, "RptVarBilCapArt118Entrata.rtm", "ReportVarBilCapArt118E", "Capitolo / Articolo"},
        {12, false, false, false, true, false, true, "RptVarBilProvCapArt118E.rtm", "ReportVarBilProvCapArt118E", "GESTIONE PROVVISORIA"},
        {12, false, true, false, true, false, false, "RptVarBilCapArt118Spesa.rtm", "ReportVarBilCapArt118S", "TOTALE VARIAZIONI IN USCITA"},
        {12, false, true, false, true, false, true, "RptVarBilProvCapArt118S.rtm", "ReportVarBilProvCapArt118S", "di cui fondo pluriennale"},
        {12, false, true, false, true, true, false, "RptVarBilCapArt118SpesaFPV.rtm", "ReportVarBilCapArt118SFPV", "fondo pluriennale vincolato"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(c.provisional ? " provisional" : ""));
        option("ORDCOLLANG", c.twoLanguages ? L("0-1-----") : QString());
        // the year's budget not yet approved: the annex is provisional
        option("ANNOAPPBIL", c.provisional ? QString::number(year - 1) : yearText());
        option("ATTIVADLGS118", c.annex ? L("S") : L("N"));
        optionsQuery->close();
        const TFormStampaVariazioni::Layout chosen = TFormStampaVariazioni::Scegli(c.kind, c.byUnit, c.spesa, c.twoLanguages, c.annex, c.fpv, c.provisional);
        EXPECT_EQ(chosen.templateFile, L(c.file));
        EXPECT_EQ(chosen.component, L(c.component));

        auto f = form(c.kind);
        EXPECT_EQ(f->Chk118->isChecked(), c.annex) << "the annex follows ATTIVADLGS118 for the budget";
        f->RgpUebCap->SetItemIndex(c.byUnit ? 1 : 0);
        f->RgpEntrSpese->SetItemIndex(c.spesa ? 1 : 0);
        EXPECT_EQ(f->ChkFPV->isEnabled(), c.annex && c.spesa);
        f->ChkFPV->setChecked(c.fpv);
        const int before = int(jobs.size());
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        EXPECT_EQ(f->LastTemplate(), L(c.file));
        if (c.annex) {
            EXPECT_EQ(f->ProvisionalFlag(), c.provisional ? L("S") : L("N"));
        }
        ASSERT_EQ(int(jobs.size()), before + 1);
        const QString text = printed(QString::fromUtf8(c.file).section(QLatin1Char('.'), 0, 0) + (c.provisional ? L("-prov") : QString()));
        EXPECT_TRUE(text.contains(L(c.title))) << text.toStdString();
        EXPECT_FALSE(text.contains(QChar(0x2021)));
        EXPECT_TRUE(firstPageInked(int(jobs.size()) - 1));
    }
}

// Kind 11 never offers the annex; ticking the annex turns the cost centres off, the tied fund is for
// expenditure only and by unit there are no cost centres.
TEST_F(StampaVariazioniTest, TheOptionsEnableEachOther)
{
    option("ATTIVADLGS118", L("S"));
    optionsQuery->close();
    auto peg = form(11);
    EXPECT_TRUE(peg->Chk118->isHidden());
    EXPECT_FALSE(peg->Chk118->isChecked());
    EXPECT_TRUE(peg->ChkFPV->isHidden());
    auto f = form(12);
    EXPECT_TRUE(f->Chk118->isChecked());
    EXPECT_FALSE(f->ChkCdc->isEnabled());
    EXPECT_FALSE(f->ChkFPV->isEnabled());
    f->RgpEntrSpese->SetItemIndex(1);
    EXPECT_TRUE(f->ChkFPV->isEnabled());
    f->ChkFPV->setChecked(true);
    f->RgpEntrSpese->SetItemIndex(0);
    EXPECT_FALSE(f->ChkFPV->isChecked());
    f->Chk118->click();
    EXPECT_TRUE(f->ChkCdc->isEnabled());
    f->RgpUebCap->SetItemIndex(1);
    EXPECT_FALSE(f->ChkCdc->isEnabled()) << "by unit there is no split";

    // "Abbandona" keeps the act dates
    f->DtaDelIn->SetText(L("01/01/") + yearText());
    f->NumVarIn->SetText(L("2"));
    f->BtnAnnulla->click();
    EXPECT_EQ(f->DtaDelIn->GetText(), L("01/01/") + yearText());
    EXPECT_EQ(f->NumVarIn->GetText(), QString());
    EXPECT_EQ(f->RgpUebCap->GetValue(), L("C"));
    EXPECT_EQ(f->EdtEsercizio->currentText(), yearText());
}

// By chapter: the rows of each variation with what the other posted variations of either kind
// changed, the previous adjusted amount (initial + those), the split on cost centres when asked, the balance
// and the applied surplus; in one language or the other, never both joined.
TEST_F(StampaVariazioniTest, ThePrintShowsTheAmountsBeforeAndAfterInEitherLanguage)
{
    auto f = form(12);
    f->RgpEntrSpese->SetItemIndex(1);
    f->ChkCdc->setChecked(true);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    QString text = printed(L("bil-spesa"));
    // 9801: 5.000,00 initial, 300,00 posted besides the row (100,00 of the plan, 200,00 of the budget),
    // 5.300,00 previous adjusted, 30,00 less, 5.270,00
    for (const char* s : {"SITUAZIONI VARIAZIONI SU CAPITOLO PER SPESA", "101/1", "Spese d'ufficio", "5.000,00", "300,00", "5.300,00", "5.270,00",
                          "-C.d.C.:", "Quadratura della Variazione:", "Avanzo Applicato", "15,00", "Inserita il :"})
        EXPECT_TRUE(text.contains(L(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(L("Atto: "))) << "the act number is not printed by chapter";

    f->ChkCdc->setChecked(false);
    ASSERT_TRUE(f->Stampa());
    EXPECT_FALSE(printed().contains(L("-C.d.C.:")));

    // by unit: the sums of the unit's rows
    f->RgpUebCap->SetItemIndex(1);
    ASSERT_TRUE(f->Stampa());
    text = printed(L("bil-ueb"));
    EXPECT_TRUE(text.contains(L("TOTALI")));
    EXPECT_TRUE(text.contains(L("Spese correnti"))) << "the unit's title";
    EXPECT_TRUE(text.contains(L("Funzioni generali di amministrazione"))) << "and its function";
    EXPECT_TRUE(text.contains(L("8.200,00"))) << "previous adjusted of unit 10 in the second variation\n" << text.toStdString();
    EXPECT_FALSE(text.contains(L("-C.d.C.:")));

    bilingual();
    for (const char* digit : {"0", "1"}) {
        auto g = form(12);
        g->PMBiLangItems.value(digit[0] == '1' ? 1 : 0)->trigger();
        g->RgpEntrSpese->SetItemIndex(1);
        ASSERT_TRUE(g->Stampa()) << lastText().toStdString();
        EXPECT_EQ(g->LastTemplate(), L("RptVariazioneBilS.rtm"));
        text = printed(L("bilingual-") + L(digit));
        EXPECT_FALSE(text.contains(QChar(0x2021))) << text.toStdString();
        EXPECT_TRUE(text.contains(digit[0] == '1' ? L("Bürokosten") : L("Spese d'ufficio"))) << text.toStdString();
        EXPECT_TRUE(text.contains(digit[0] == '1' ? L("Summe Funktion") : L("Totale Funzione"))) << text.toStdString();
    }
}

// Nothing chosen: "Dati non trovati" and no print; no year: the year's message and no call.
TEST_F(StampaVariazioniTest, AnEmptyChoiceOrAMissingYearPrintsNothing)
{
    auto f = form(11);
    f->NumVarIn->SetText(L("900"));
    const int before = int(jobs.size());
    EXPECT_FALSE(f->Stampa());
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Stampa Variazioni"));
    f->EdtEsercizio->setCurrentIndex(-1);
    EXPECT_FALSE(f->Anteprima());
    EXPECT_EQ(lastText(), L("Attenzione anno di pluriennale non valido, o anno non presente"));
    EXPECT_EQ(int(jobs.size()), before);
}

// From the menu the print has a module of its own and drops the session's views when it closes;
// from the variations form it uses that form's module and leaves the views to it.
TEST_F(StampaVariazioniTest, OpenedFromTheMenuOrFromTheVariationsForm)
{
    const QString procedure = L("TFormStampaVariazioni.ShowForm");
    RegisterBudgetVariationsForms();
    ASSERT_TRUE(CommandDispatcher::instance().IsProcedureRegistered(procedure));

    struct Seen {
        bool ownModule = false;
        TDMVariazioni* module = nullptr;
        QString view;
        int kind = 0;
    } seen;
    auto printAndClose = [&] {
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<TFormStampaVariazioni*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            seen.ownModule = f->OwnsDataModule();
            seen.module = f->DataModule();
            seen.kind = f->Kind();
            f->RgpEntrSpese->SetItemIndex(1);
            EXPECT_TRUE(f->Stampa()) << lastText().toStdString();
            seen.view = f->MainView();
            f->btnExit->click();
        });
    };

    // a view another print of the session made and still reads
    const db::CallResult plan = db::ExecuteCall(body->connection(), body->bodyUser(), L("PKCONTSTAMPA"), L("fnVwPRNPEG"),
                                                {yearText(), L("S"), QString(), QString(), sessionCode(), L("?"), L("?")});
    ASSERT_EQ(plan.result, 1) << plan.errDiag.toStdString();
    const QString others = plan.values.value(int(plan.values.size()) - 2);
    ASSERT_TRUE(viewExists(others));

    ShowFormArgs menu;
    menu.caption = L("Stampa Variazioni di Bilancio");
    menu.user = L("ADMIN");
    menu.constants = {12, 1};
    printAndClose();
    CommandDispatcher::instance().CallProcedure(procedure, menu);
    EXPECT_TRUE(seen.ownModule);
    EXPECT_EQ(seen.kind, 12);
    ASSERT_FALSE(seen.view.isEmpty());
    EXPECT_FALSE(viewExists(seen.view)) << "the print's own views go when it closes";
    EXPECT_TRUE(viewExists(others)) << "and only those";

    auto variations = open(11);
    printAndClose();
    variations->btnStampaClick();
    EXPECT_FALSE(seen.ownModule);
    EXPECT_EQ(seen.module, dm.get());
    EXPECT_EQ(seen.kind, 11);
    EXPECT_TRUE(viewExists(seen.view)) << "the variations form drops its session's views itself";
    EXPECT_EQ(TDMVariazioni::instance(), dm.get());
}

// "Modifica Report": the editor previews the layout on the rows and linked data the server prepared,
// never on a provisional layout; a copy saved there is offered at once and is what prints.
TEST_F(StampaVariazioniTest, TheDesignerEditsTheCustomCopyOfTheChosenLayout)
{
    ASSERT_NO_FATAL_FAILURE(grantLayoutEditing());
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.path() + L("/Report")));
    for (const char* file : {"RptVariazioneBil.rtm", "RptVarBilUEB118Entrata.rtm", "RptVarBilProvUEB118E.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    const QString previous = print::programFolder();
    print::setProgramFolder(folder.path());
    QStringList edited;
    bool previewed = true;
    QString replacement;
    report::setTemplateEditorHook([&](report::TReportTemplateEditor& e) {
        edited << QFileInfo(e.customPath()).fileName();
        previewed = previewed && e.document() != nullptr;
        if (!replacement.isEmpty()) {
            auto* memo = e.findChild<QPlainTextEdit*>(L("MemoTemplate"));
            memo->setPlainText(memo->toPlainText().replace(L("Quadratura della Variazione:"), replacement));
            e.save();
        }
    });
    struct Restore {
        QString folder;
        ~Restore()
        {
            report::setTemplateEditorHook({});
            print::setProgramFolder(folder);
        }
    } restore{previous};

    auto f = form(12);
    EXPECT_TRUE(f->TBModReport->isVisibleTo(f.get()));
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
    replacement = L("Saldo della Variazione:");
    f->BtnModReport->click();
    EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get())) << "the saved copy is offered at once";
    EXPECT_TRUE(f->ChkStpPers->isChecked());
    const int before = int(jobs.size());
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_EQ(int(jobs.size()), before + 1);
    EXPECT_TRUE(printed().contains(L("Saldo della Variazione:")));

    // the annex of a year whose budget is not approved: the designer opens the standard layout
    replacement.clear();
    option("ANNOAPPBIL", QString::number(year - 1));
    optionsQuery->close();
    f->Chk118->click();
    ASSERT_TRUE(f->Chk118->isChecked());
    f->RgpUebCap->SetItemIndex(1);
    f->BtnModReport->click();
    EXPECT_EQ(edited, (QStringList{L("RptVariazioneBil.rtm"), L("RptVarBilUEB118Entrata.rtm")}));
    EXPECT_TRUE(previewed) << "the preview reads the prepared rows";
    EXPECT_EQ(int(jobs.size()), before + 1) << "the editor prints nothing";
}

} // namespace
