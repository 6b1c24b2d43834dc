// A report defined with the definitions form (TXT, INT, DTA and LKPS parameters, two groups), run
// from the command STPEDIT and from the main window's frame: the printed PDF holds the filtered rows
// and totals equal to the SQL sums. A catalogue query that tries to write is refused.

#include "core/menu/CommandDispatcher.h"
#include "platform/report/Render.h"
#include "print/catalogue/FrameStampePers.h"
#include "print/catalogue/FrmDefRep.h"
#include "print/catalogue/FrmStampe.h"
#include "testing/ScriptedResponder.h"
#include "CatalogueFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "core/controls/CVDBDateTime.h"

using corvan::testing::ScriptedResponder;

namespace {

// The model: every column available, the parameters in the WHERE part.
const QString Model = QStringLiteral(
    "SELECT ,,,,, M.NOME [Nome:150:False::False:True], M.IMPORTO [Importo:120:False:E2:False:False], "
    "M.AREA [Area:100:False::True:False], M.UFFICIO [Ufficio:100:False::True:False] "
    "FROM RPTMOV M WHERE M.NOME LIKE [TXT:Nome] AND M.ANNO = [INT:Anno] AND M.DTA >= [DTA:Dal] "
    "AND M.UFFICIO = [LKPS:Ufficio:LKUFF:CODUFF:DESUFF:o]");

const char* Rows[] = {
    "('NORD', 'U1', 'ALFA', 2024, '2024-02-10', 123456)",
    "('NORD', 'U1', 'BETA', 2024, '2024-03-01', 50025)",
    "('SUD', 'U1', 'GAMMA', 2024, '2024-06-30', 99999)",
    "('SUD', 'U1', 'OMICRON', 2024, '2024-06-30', 31313)", // no A in the name
    "('SUD', 'U2', 'DELTA', 2024, '2024-06-30', 70000)",   // other office
    "('NORD', 'U1', 'EPSILONA', 2023, '2023-06-30', 11111)", // other year
    "('SUD', 'U1', 'ZETA', 2024, '2024-01-10', 22222)",     // before the date
};
const char* Filter = "M.UFFICIO = 'U1' AND M.ANNO = 2024 AND M.DTA >= '2024-02-01' AND M.NOME LIKE '%A%'";

QString Euro(qint64 cents)
{
    QString whole = QString::number(cents / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, '.');
    return whole + "," + QString::number(cents % 100).rightJustified(2, '0');
}

QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", { "-layout", pdf, "-" });
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

class CatalogueWidgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        body.exec("CREATE TABLE RPTMOV (AREA VARCHAR(10), UFFICIO VARCHAR(10), NOME VARCHAR(30), ANNO INTEGER, "
                  "DTA VARCHAR(10), IMPORTO BIGINT)");
        body.exec("CREATE TABLE RPTUFF (CODUFF VARCHAR(10), DESUFF VARCHAR(40))");
        for (const char* r : Rows)
            body.exec(QString("INSERT INTO RPTMOV VALUES ") + r);
        body.exec("INSERT INTO RPTUFF VALUES ('U1', 'Ragioneria'), ('U2', 'Tributi')");
        body.exec("DELETE FROM CFQUERY");
        body.addReport("MODMOV", "Modello movimenti", Model, "RPTMODEL", "Modelli");
        body.addReport("LKUFF", "Uffici", "SELECT ,,,,, U.CODUFF [Codice], U.DESUFF [Descrizione] FROM RPTUFF U", "LOOKUP",
            "Liste");
        corvan::RegisterCatalogueForms();
        QTemporaryDir* d = new QTemporaryDir;
        dir.reset(d);
        corvan::report::setPrintDialogHook([this](QPrinter& printer, QWidget*, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir->filePath(QString("run%1.pdf").arg(++prints)));
            return true;
        });
    }
    void TearDown() override
    {
        corvan::report::setPrintDialogHook({});
        corvan::TFormDefRep::SetCollMenuDialog({});
    }

    // The report is defined from the model: copied, its groups and total arranged, linked to node 141.
    void DefineReport()
    {
        ScriptedResponder boxes;
        corvan::TFormDefRep::SetCollMenuDialog([](QString& list) {
            list = "141;20";
            return 1;
        });
        corvan::TFormDefRep f("Definizione Report Utente");
        ASSERT_TRUE(f.Locate("MODMOV"));
        f.BtnDuplica->click();
        f.EdtCodice->setText("MOVUFF");
        f.EdtDescrizione->setText("Movimenti per ufficio");
        f.BtnConferma->click();
        ASSERT_TRUE(f.Locate("MOVUFF"));
        f.BtnModifica->click();
        f.BtnVisibilita->click();
        f.BtnConferma->click();
        ASSERT_TRUE(f.ShowLayoutTab());
        f.BtnModifica->click();
        for (int i = 0; i < 2; ++i) { // AREA, then UFFICIO
            f.GridDisponibili->setCurrentCell(0, 0);
            f.BtnAddGruppo->click();
        }
        f.SetLayoutCell(1, 1, 2, "Sì"); // the amount is totalled
        f.BtnConferma->click();
        ASSERT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
        ASSERT_EQ(f.ModeText().toStdString(), "RICERCA");
    }

    // Types the values on the panel as the user would.
    static void FillParameters(corvan::catalogue::TCatalogueEngine& e)
    {
        corvan::catalogue::TParamPanel& p = *e.Params;
        ASSERT_EQ(p.LBParam->count(), 4);
        QTest::keyClicks(p.EdtText, "a");
        p.cmbText->setCurrentIndex(2); // part of the field
        p.btnSuccClick();
        QTest::keyClicks(p.EdtInt, "2024");
        p.btnSuccClick();
        p.DTPData->SetDate(QDate(2024, 2, 1));
        p.btnSuccClick();
        ASSERT_FALSE(p.wwLkpLocal->isHidden()); // the choices come from the look-up report
        const int u1 = p.wwLkpLocal->findData("U1");
        ASSERT_GT(u1, 0);
        EXPECT_TRUE(p.wwLkpLocal->itemText(u1).contains("Ragioneria")) << p.wwLkpLocal->itemText(u1).toStdString();
        p.wwLkpLocal->setCurrentIndex(u1);
        emit p.wwLkpLocal->activated(u1);
        EXPECT_EQ(p.LBParam->item(3)->text().toStdString(), "Ufficio = U1");
    }

    static QTreeWidgetItem* Report(QTreeWidget* t, const QString& title)
    {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
                if (t->topLevelItem(i)->child(j)->text(0) == title)
                    return t->topLevelItem(i)->child(j);
        return nullptr;
    }

    void ExpectPrintedRowsAndTotals(const QString& pdf)
    {
        const QString text = PdfText(pdf);
        ASSERT_FALSE(text.isEmpty()) << pdf.toStdString();
        for (const char* shown : { "ALFA", "BETA", "GAMMA", "Movimenti per ufficio", "COMUNE DI ESEMPIO" })
            EXPECT_TRUE(text.contains(shown)) << shown << "\n" << text.toStdString();
        for (const char* hidden : { "OMICRON", "DELTA", "EPSILONA", "ZETA" })
            EXPECT_FALSE(text.contains(hidden)) << hidden;
        const qint64 total = body.scalar(QString("SELECT SUM(IMPORTO) FROM RPTMOV M WHERE ") + Filter).toLongLong();
        const qint64 nord = body.scalar(QString("SELECT SUM(IMPORTO) FROM RPTMOV M WHERE M.AREA = 'NORD' AND ") + Filter).toLongLong();
        ASSERT_EQ(total, 123456 + 50025 + 99999);
        EXPECT_TRUE(text.contains(Euro(total))) << Euro(total).toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(Euro(nord))) << Euro(nord).toStdString(); // the group's sum
    }

    catalogue_test::CatalogueBody body;
    std::unique_ptr<QTemporaryDir> dir;
    int prints = 0;
};

TEST_F(CatalogueWidgets, DefinedReportRunsFromTheCommandAndFromTheFrame)
{
    DefineReport();
    if (HasFatalFailure())
        return;
    const auto def = corvan::catalogue::LeggiDefinizioneReport(
        body.scalar("SELECT NOTSQL FROM CFQUERY WHERE CODQUERY = 'MOVUFF'").toString(), false);
    ASSERT_EQ(def.usedGroupings(), 2);
    ASSERT_EQ(def.params.size(), 4u);

    // the command STPEDIT opens the runner modally: it is driven from inside its loop
    bool drove = false;
    QTimer::singleShot(0, [&] {
        corvan::TFormStampe* f = corvan::TFormStampe::current();
        if (!f)
            return;
        drove = true;
        corvan::catalogue::TCatalogueEngine& e = *f->Engine();
        QTreeWidgetItem* node = Report(e.DBTreeViewStampe, "Movimenti per ufficio");
        if (node) {
            e.DBTreeViewStampe->setCurrentItem(node);
            EXPECT_FALSE(f->BtnStampa->isEnabled()); // the office is mandatory
            FillParameters(e);
            EXPECT_TRUE(f->BtnStampa->isEnabled());
            ScriptedResponder boxes;
            f->BtnStampa->click();
            EXPECT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
            EXPECT_EQ(e.LastRun().rows.rows.size(), 3u);
        }
        f->reject();
    });
    ScriptedResponder outer;
    corvan::DispatchContext ctx;
    ctx.bodyTypeText = "COMUNE DI";
    ctx.bodyNameText = "ESEMPIO";
    ctx.userName = "ADMIN";
    const auto r = corvan::CommandDispatcher::instance().Dispatch("STPEDIT", "Stampe Personalizzate", "11111111111111111111", ctx);
    EXPECT_EQ(r.outcome, corvan::DispatchOutcome::Opened);
    ASSERT_TRUE(drove);
    ASSERT_EQ(prints, 1);
    ExpectPrintedRowsAndTotals(dir->filePath("run1.pdf"));

    // the frame of the main window offers it under the linked nodes only
    corvan::TFrameFrasko frame;
    frame.Inizializza(nullptr);
    frame.MostraPerNodo(141);
    EXPECT_TRUE(frame.reportCodes().isEmpty()); // folded: nothing read
    frame.BtnExpCollClick();
    EXPECT_EQ(frame.reportCodes(), QStringList({ "MOVUFF" }));
    frame.MostraPerNodo(14);
    EXPECT_TRUE(frame.reportCodes().isEmpty());
    EXPECT_TRUE(frame.PnlDettagli->isHidden());
    frame.MostraPerNodo(20);
    EXPECT_EQ(frame.reportCodes(), QStringList({ "MOVUFF" }));
    corvan::catalogue::TCatalogueEngine& e = *frame.Engine();
    e.DBTreeViewStampe->setCurrentItem(Report(e.DBTreeViewStampe, "Movimenti per ufficio"));
    EXPECT_FALSE(frame.PnlDettagli->isHidden());
    FillParameters(e);
    ASSERT_TRUE(frame.BtnStampa->isEnabled());
    ScriptedResponder boxes;
    frame.BtnStampa->click();
    EXPECT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
    ASSERT_EQ(prints, 2);
    ExpectPrintedRowsAndTotals(dir->filePath("run2.pdf"));

    // the cover names the report, the parameters and the order
    const auto cover = e.PreparaCopertina();
    ASSERT_TRUE(cover);
    const QString coverPdf = dir->filePath("cover.pdf");
    ASSERT_TRUE(corvan::report::exportPdf(*cover, coverPdf));
    const QString coverText = PdfText(coverPdf);
    for (const char* s : { "Movimenti per ufficio", "COMUNE DI ESEMPIO", "Ufficio = U1", "Anno = 2024", "Area" })
        EXPECT_TRUE(coverText.contains(s)) << s << "\n" << coverText.toStdString();

    // the export rows and "Salva su File"
    e.BtnEsportaClick();
    EXPECT_EQ(e.PCRisultato->currentWidget(), e.TabEsportazione);
    ASSERT_EQ(e.DBGridRigheSel->rowCount(), 3);
    const QString xls = dir->filePath("righe.xls");
    auto env = corvan::catalogue::CurrentCatalogueEnvironment();
    env.saveFileName = [&xls](QWidget*, const QString&, const QString&) { return xls; };
    corvan::catalogue::SetCatalogueEnvironment(env);
    e.BtnSaveToFileClick();
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sylk = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(sylk.startsWith("ID;P"));
    EXPECT_TRUE(sylk.contains("K\"GAMMA\""));
    EXPECT_TRUE(sylk.contains("K1234.56")) << sylk.toStdString(); // amounts as numbers
}

TEST_F(CatalogueWidgets, QueryThatWritesIsRefusedAndChangesNothing)
{
    const auto before = body.scalar("SELECT COUNT(*) * 1000000 + SUM(IMPORTO) FROM RPTMOV").toLongLong();
    body.addReport("SCRIVE", "Report che scrive", "SELECT ,,,,, M.NOME [Nome] FROM RPTMOV M; DELETE FROM RPTMOV", "ELENCHI",
        "Elenchi", "141");
    body.addReport("AGGIORNA", "Report che aggiorna",
        "SELECT ,,,,, M.NOME [Nome] FROM RPTMOV M WHERE M.NOME = [TXT:Nome]; UPDATE RPTMOV SET IMPORTO = 0", "ELENCHI", "Elenchi",
        "141");
    ScriptedResponder boxes;
    corvan::TFrameFrasko frame;
    frame.Inizializza(nullptr);
    frame.BtnExpCollClick();
    frame.MostraPerNodo(141);
    corvan::catalogue::TCatalogueEngine& e = *frame.Engine();
    for (const char* title : { "Report che scrive", "Report che aggiorna" }) {
        boxes.clear();
        e.DBTreeViewStampe->setCurrentItem(Report(e.DBTreeViewStampe, title));
        ASSERT_TRUE(frame.BtnAnteprima->isEnabled()) << title;
        EXPECT_FALSE(e.EseguiReport("Screen")) << title;
        ASSERT_EQ(boxes.count(), 1) << title;
        EXPECT_TRUE(boxes.last().text.contains("SELECT")) << boxes.last().text.toStdString();
        EXPECT_NE(boxes.last().text, "Report Vuoto");
    }
    EXPECT_EQ(body.scalar("SELECT COUNT(*) * 1000000 + SUM(IMPORTO) FROM RPTMOV").toLongLong(), before);
}

} // namespace
