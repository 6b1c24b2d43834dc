#pragma once
// The VAT print forms on a demo body in 2029, opened as the menu opens them: the demo registers (1
// purchases, 2 sales) with a takings register 3 and its section "Bar" (COR), the print options read
// from CFOPZIONI, the main data module's working date, every printer job written to a PDF of its own
// and the printer dialog answered by the test. Every message box is answered by the script.

#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/print/FirmeDatabase.h"
#include "movements/tests/MovementHost.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"
#include "testing/ScriptedResponder.h"

#include <QRadioButton>
#include <QTemporaryDir>

namespace corvan::invoices::testing {

class VatPrintTest : public corvan::movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterInvoicesDatabase();
        db::RegisterPrintDatabase();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        main = std::make_unique<TDMMain>();
        main->WorkDate = S("20/06/2029");
        DMMain = main.get();
        print::setProgramFolder(S(CORVAN_SOURCE_DIR "/reports"));
        exec(S("UPDATE CFOPZIONI SET OPZIONE = '2029' WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLLIQIVA'"));
        options = std::make_unique<TCVOraQuery>(&session, S("SELECT * FROM CFOPZIONI"));
        optionSource = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(optionSource.get());
        insert(S("CIREGIVA"), {{S("IDREGIVA"), 3}, {S("FLACQVEN"), S("C")}, {S("NUMREG"), 3}, {S("DESREG"), S("Corrispettivi del bar")},
                               {S("FLPERIODO"), S("M")}});
        insert(S("CISEZIVA"), {{S("IDSEZIVA"), 3}, {S("IDREGIVA"), 3}, {S("DESSEZ"), S("Bar")}, {S("FLRILIVA"), S("S")}, {S("CODAERARIA"), S("COR")}});
        report::setVirtualPrinter([this] {
            jobs << dir.filePath(S("job-%1.pdf").arg(jobs.size() + 1));
            return jobs.last();
        });
        report::setPrintDialogHook([this](QPrinter&, QWidget*, int) {
            ++dialogs;
            return dialogAnswer;
        });
    }
    void TearDown() override
    {
        report::setVirtualPrinter({});
        report::setPrintDialogHook({});
        report::registerPreviewPlugin(nullptr);
        CommandDispatcher::instance().Clear();
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        DMMain = nullptr;
        main.reset();
        MovementHost::TearDown();
    }
    void exec(const QString& sql, const QVariantList& v = {}) { db::SqlRunner(body->connection()).exec(sql, v); }
    void option(const char* name, const char* value)
    {
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)});
        insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S(name)}, {S("OPZIONE"), S(value)}});
    }
    // "e" enabled, "x" enabled and checked, "-" disabled, for each button of the group.
    static QString state(const QList<QRadioButton*>& buttons)
    {
        QString out;
        for (const QRadioButton* b : buttons)
            out += b->isChecked() ? QLatin1Char('x') : b->isEnabled() ? QLatin1Char('e') : QLatin1Char('-');
        return out;
    }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    // A page to look at, when asked for (CORVAN_KEEP_PNG names the folder).
    static void keepPng(const report::Document& doc, const char* name)
    {
        if (qEnvironmentVariableIsSet("CORVAN_KEEP_PNG"))
            report::exportPng(doc, qEnvironmentVariable("CORVAN_KEEP_PNG") + S("/") + S(name) + S(".png"), 60);
    }
    QString pdfOf(const report::Document& doc, const char* name)
    {
        const QString pdf = dir.filePath(S(name) + S(".pdf"));
        QString error;
        EXPECT_TRUE(report::exportPdf(doc, pdf, &error)) << error.toStdString();
        return corvan::revenue::testing::PdfText(pdf);
    }

    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> optionSource;
    corvan::testing::ScriptedResponder boxes;
    QTemporaryDir dir;
    QStringList jobs;
    int dialogs = 0;
    bool dialogAnswer = true;
};

} // namespace corvan::invoices::testing
