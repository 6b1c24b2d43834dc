#pragma once
// The VAT prints in the year of the host (2029 unless given), opened through their menu commands: a
// virtual printer that writes each job to a PDF, a printer dialog the test answers, and the boxes answered by the scripted responder
// (VatPrintHost); the quarterly and annual settlements on three registers kept by quarter (11
// purchases, 12 sales, 13 takings) beside the demo registers kept by month (1 purchases, 2 sales).

#include "corvan_paths.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/invoices/tests/QuarterlyRegisters.h"
#include "database/print/FirmeDatabase.h"
#include "invoices/VatTableForms.h"
#include "movements/tests/MovementHost.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

namespace corvan::invoices::testing {

class VatPrintHost : public movements::testing::MovementHost {
protected:
    explicit VatPrintHost(int year = 2029) : m_year(year) {}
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
        main->WorkDate = QStringLiteral("20/06/%1").arg(m_year);
        DMMain = main.get();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"), {QString::number(m_year)});
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLLIQIVA'"));
        options = std::make_unique<TCVOraQuery>(&session, S("SELECT * FROM CFOPZIONI"));
        optionSource = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(optionSource.get());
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
    // An invoice registered on the date with one rate row (cents); sections 2 and 12 are of sales.
    void invoice(int section, const char* dtareg, int rate, qint64 taxable, qint64 tax)
    {
        const qint64 id = ++m_id;
        const bool sale = section == 2 || section == 12;
        insert(S("CIFATTURE"), {{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("IDTIPDOC"), sale ? 2 : 1}, {S("ESER"), m_year},
                                {S("NUMPROT"), id}, {S("DTAREG"), S(dtareg)}, {S("FLACQVEN"), sale ? S("V") : S("A")}});
        insert(S("CIFATTALIQ"), {{S("IDFATT"), id}, {S("IDALIQ"), rate}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), tax}});
    }
    // The first `months` of 2029 of the monthly registers 1 and 2 settled and stamped as definitive.
    void definitiveMonths(int months)
    {
        for (int m = 1; m <= months; ++m) {
            const QStringList args{S("2029"), S("1"), S("2"), S(""), QString::number(m), S(""), S(""), S(""), S(""), S(""), S("B"),
                                   body->sessionText(), S("?"), S("?")};
            ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), S("pkStampeIVA"), S("fnVwPrnLiqIva"), args).result, 1);
            ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), S("pkStampeIVA"), S("fnStpLiqIvaDef"), {body->sessionText()}).result, 1);
        }
    }
    // Opens a form through its menu command with the menu's caption; `Form::SetDriver` runs `test` on it
    // in place of the modal loop.
    template <class Form>
    void run(const char* command, const std::function<void(Form&)>& test, const char* caption = "Liquidazione IVA")
    {
        invoices::RegisterVatTableForms();
        Form::SetDriver([&](Form& f) {
            f.show();
            test(f);
            return int(QDialog::Rejected);
        });
        DispatchContext context;
        context.userName = S("ADMIN");
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S(command), S(caption), S("11111"), context);
        Form::SetDriver({});
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened) << command;
    }
    // "e" enabled, "x" enabled and checked, "-" disabled, for each button.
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
    // The text of a document exported to PDF.
    QString pdfOf(const report::Document& doc, const char* name)
    {
        const QString pdf = dir.filePath(S(name) + S(".pdf"));
        QString error;
        EXPECT_TRUE(report::exportPdf(doc, pdf, &error)) << error.toStdString();
        return revenue::testing::PdfText(pdf);
    }
    QString lastJob() const { return jobs.isEmpty() ? QString() : revenue::testing::PdfText(jobs.last()).simplified(); }

    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> optionSource;
    corvan::testing::ScriptedResponder boxes;
    QTemporaryDir dir;
    QStringList jobs;
    int dialogs = 0;
    bool dialogAnswer = true;
    int m_year;
    qint64 m_id = 95000;
};

class VatQuarterlyHost : public VatPrintHost {
protected:
    void SetUp() override
    {
        VatPrintHost::SetUp();
        invoices::testing::AddQuarterlyRegisters([this](const QString& t, const QVariantHash& v) { insert(t, v); });
    }
    // A recorded settlement with the credit it carries: monthly (CISTPLIQPERIOD) or quarterly
    // (CISTPLIQPERIODREGT, FLCUMULAT "N" or "S"), of the registers given.
    void monthly(int year, int month, qint64 credit, const QList<int>& registers)
    {
        const qint64 id = ++m_id;
        insert(S("CISTPLIQPERIOD"), {{S("IDLIQPERIOD"), id}, {S("CODSES"), 0}, {S("FLSTPBOL"), S("S")}, {S("FLTIPOLIQ"), S("R")}, {S("TIPOSTAMPA"), S("B")},
                                     {S("ESER"), year}, {S("PERIODO"), month}, {S("FLPERIODO"), S("M")}, {S("CREDIVASUCC"), credit}});
        int n = 0;
        for (int r : registers)
            insert(S("CIDETTLIQPERIOD"), {{S("IDLIQPERIOD"), id}, {S("NUMRIGA"), ++n}, {S("IDREGIVA"), r}, {S("CODSES"), 0}});
    }
    void quarterly(int year, int quarter, const char* cumulative, qint64 credit, const QList<int>& registers)
    {
        const qint64 id = ++m_id;
        insert(S("CISTPLIQPERIODREGT"), {{S("IDLIQPERIOD"), id}, {S("CODSES"), 0}, {S("FLCUMULAT"), S(cumulative)}, {S("TIPOSTAMPA"), S("B")},
                                         {S("ESER"), year}, {S("PERIODO"), quarter}, {S("CREDIVASUCC"), credit}});
        int n = 0;
        for (int r : registers)
            insert(S("CIDETTLIQPERIODREGT"), {{S("IDLIQPERIOD"), id}, {S("NUMRIGA"), ++n}, {S("IDREGIVA"), r}, {S("CODSES"), 0}});
    }
    qint64 sessionRows()
    {
        return cents(S("SELECT (SELECT COUNT(*) FROM CISTPLIQPERIODREGT WHERE CODSES <> 0) + (SELECT COUNT(*) FROM CIDETTLIQPERIODREGT WHERE "
                       "CODSES <> 0) + (SELECT COUNT(*) FROM CIRIEPLIQSEZREGT WHERE CODSES <> 0)"));
    }
};

} // namespace corvan::invoices::testing
