#pragma once
// What the prints of form 770 share: the body's arms and heading on the template, and the run that
// shows its error or hands the document over (to the hook of the tests when set, else the preview).

#include <QString>
#include <functional>

class QWidget;

namespace corvan::report {
struct Document;
struct ReportDefinition;
class ReportRunner;
}

namespace corvan::withholding {

using PrintHook770 = std::function<void(const report::Document&)>;

void Heading770(report::ReportDefinition& t);
bool Show770(report::ReportRunner& runner, const QString& caption, QWidget* parent, const PrintHook770& hook);

} // namespace corvan::withholding
