#pragma once
// What the two revenue prints (the availability of assessments and the treasury lists) share: the
// body's session they work on, the language their templates are read in, the loading of a template,
// the tables opened on the session views a stored function named, and the dropping of those views.

#include "platform/report/ReportModel.h"

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace corvan {
class TCVOraSession;
class TCVOraTable;
class TCVStoredProc;
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::revenue {

// The body's session and call object, as the shared look-ups hold them (null before the log-in).
TCVOraSession* RevenueSession();
TCVStoredProc* RevenueProc();

// The language digit the frame's menu chooses for prints ('0' Italian, '1' German); '0' in a
// one-language installation.
QChar PrintLanguageOf(const forms::TFrmFramLang* frame);

// The template `file` of the language's folder (its custom twin when `custom`); null after a message
// that names the missing file or the template's fault. `path` receives where it was read from.
std::shared_ptr<report::ReportDefinition> LoadRevenueTemplate(QWidget* form, const QString& file, QChar language, bool custom,
                                                              QString* path = nullptr);


// Drops the session views a print was given (names that are not views are ignored).
void DropPrintViews(const QStringList& views);

// The text of an option of the body ("" when missing).
QString RevenueOption(const QString& name);
// The copies of printed lists: the option NUMCOPIESTAMPE as a whole number, 2 when it is missing.
int DefaultCopies();

} // namespace corvan::revenue
