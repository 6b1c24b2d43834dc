#pragma once
// Reads report templates of our own text format (FORMAT.md) into the report model.

#include "platform/report/ReportModel.h"
#include <QString>
#include <memory>

namespace corvan::report {

struct TemplateResult {
    std::shared_ptr<ReportDefinition> report; // null when refused
    QString error;                            // names the template, the band and the component
    explicit operator bool() const { return report != nullptr; }
};

// templateName is the file name used in messages; baseDir the folder images are looked up in.
TemplateResult parseTemplate(const QString& text, const QString& templateName, const QString& baseDir = {});
TemplateResult loadTemplate(const QString& path);

// Measures: "12" and "12mm" are millimetres, "0.5in" inches, "10pt" points. False when malformed.
bool parseLength(const QString& text, double* mm);

} // namespace corvan::report
