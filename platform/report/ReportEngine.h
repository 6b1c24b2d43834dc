#pragma once
// Runs a report: binds its pipelines, checks that every field and name it uses exists, and lays the
// bands out into pages (first pass); the outputs then draw the pages with "page N of M" resolved
// (second pass).
//
//   auto t = loadTemplate(dir + "/RptMandato.rtm");            // or a run-time layout
//   ReportRunner r(t.report);
//   r.setPipeline(&mandati);                                   // matched by the pipeline's name
//   r.setParameter("ENTE", GetNomeEnte());
//   RunResult res = r.run();
//   if (!res) show(res.error); else if (res.empty) "Dati non trovati"; else exportPdf(*res.document, ...)

#include "platform/report/Document.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportModel.h"
#include <QHash>
#include <functional>
#include <memory>

namespace corvan::report {

struct RunResult {
    std::shared_ptr<Document> document; // null when refused
    QString error;                      // names the template, the band and the component
    bool empty = false;                 // the main pipeline had no rows
    explicit operator bool() const { return document != nullptr; }
};

class ReportRunner {
public:
    explicit ReportRunner(std::shared_ptr<ReportDefinition> report);
    ~ReportRunner();

    ReportDefinition& definition() { return *m_report; }

    // Pipelines are matched by name (case ignored) with the report's and the sub-reports' pipeline
    // names; the runner does not own them.
    void setPipeline(DataPipeline* pipeline);
    void setPipeline(const QString& name, DataPipeline* pipeline);
    // Names that expressions can read ("ENTE", "TITOLO" ...).
    void setParameter(const QString& name, const Value& value);
    // The number of the first page of each numbering that `group` restarts (resetPageNumbers), from
    // the group's break value; without it the numbering starts at 1. Registers that run on from the
    // pages printed before give the last of those plus one.
    using FirstPageNumber = std::function<int(const Value& key)>;
    void setFirstPageNumber(const QString& group, FirstPageNumber first);
    // Folder that image components with field= read their files from (nothing outside it is read).
    void setImageFolder(const QString& folder) { m_imageFolder = folder; }

    // Empty when the report can run; otherwise the first problem found.
    QString validate();
    RunResult run();

private:
    std::shared_ptr<ReportDefinition> m_report;
    QHash<QString, DataPipeline*> m_pipelines; // upper-case names
    QHash<QString, Value> m_params;            // upper-case names
    QHash<QString, FirstPageNumber> m_firstPages; // upper-case group names
    QString m_imageFolder;
};

} // namespace corvan::report
