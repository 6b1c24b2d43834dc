#pragma once
// What the print benchmarks share: the print forms' connection and options, a body connected for them
// at a year of its own, the report of a form written to a PDF, the printer that writes to a file, the
// pages of a printed PDF, and the timing of a print to PDF beside its bare statement.

#include "corvan_paths.h"
#include "bench/BenchBody.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "database/engine/Sql.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QFile>
#include <QTemporaryDir>

namespace corvan::bench {

// Set before a print form is made: the form reads them when it is built.
inline bool ConnectPrints(TCVOraSession* session, TCVStoredProc* proc, print::DataSetOptionSource& source)
{
    budget::SetBudgetConnection(session, proc);
    print::SetPrintOptions(&source);
    print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    return true;
}

// The print forms' connection to `body`: the body's options as the prints read them, the report folder.
struct PrintConnection {
    TCVOraQuery options;
    print::DataSetOptionSource source{&options};

    explicit PrintConnection(SessionBody& body)
        : options(&body.session, QStringLiteral("SELECT * FROM CFOPZIONI"))
    {
        ConnectPrints(&body.session, &body.proc, source);
    }
};

// A body connected for the print forms, working on 20 December of `year`, with a folder for the
// files written.
struct PrintBody : ConnectedBody {
    PrintConnection prints{*this};
    QTemporaryDir dir;

    explicit PrintBody(int year) { main.WorkDate = QStringLiteral("20/12/%1").arg(year); }

    // `year` as the body's current year (option ESERCORSO), the options read with it.
    void setCurrentYear(int year)
    {
        db::SqlRunner(body.connection())
            .exec(QStringLiteral("UPDATE CFOPZIONI SET OPZIONE = ? WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"), {QString::number(year)});
        prints.options.open();
    }
};

// The print dialog answered at once and the printer writing to `pdf`; an empty name restores both.
inline void PrintInto(const QString& pdf)
{
    if (pdf.isEmpty()) {
        report::setVirtualPrinter({});
        report::setPrintDialogHook({});
        return;
    }
    report::setVirtualPrinter([pdf] { return pdf; });
    report::setPrintDialogHook([](QPrinter&, QWidget*, int) { return true; });
}

// The report `make` gives (a form's, whose boxes are answered OK) written to `pdf`, its pages in
// `pages`; without a report, what the form said instead goes to the log.
inline bool ReportToPdf(const std::function<std::shared_ptr<report::Document>()>& make, const QString& pdf, int& pages)
{
    corvan::testing::ScriptedResponder boxes({ResultOk});
    const std::shared_ptr<report::Document> doc = make();
    if (!doc) {
        for (const MsgRequest& box : boxes.boxes())
            qWarning("%s", qPrintable(box.text));
        return false;
    }
    pages = doc->pageCount();
    return report::exportPdf(*doc, pdf);
}

// Runs `print` once per iteration into `pdf`, timed, and `bare` beside it; sets bare_ms and ratio and
// gives the print's mean time in milliseconds.
inline double TimePrintToPdf(benchmark::State& state, const QString& pdf, const std::function<bool()>& print,
                             const std::function<void()>& bare)
{
    return RunBesideBaseline(state, {.before = [&] { QFile::remove(pdf); },
                                     .figure = [&] { return print() && QFile::exists(pdf) ? QString() : QStringLiteral("no PDF"); },
                                     .baseline = [&] { return TimedMs(bare); }});
}

} // namespace corvan::bench
