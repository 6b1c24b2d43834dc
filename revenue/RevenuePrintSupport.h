#pragma once
// What the two revenue prints (the availability of assessments and the treasury lists) share: the
// body's session they work on, the language their templates are read in, the loading of a template,
// the tables opened on the session views a stored function named, and the dropping of those views.

#include "core/data/DataFwd.h"
#include "platform/report/ReportModel.h"
#include "print/FormTemplates.h"

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace corvan {
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::revenue {

// The body's session and call object, as the shared look-ups hold them (null before the log-in).
TCVOraSession* RevenueSession();
TCVStoredProc* RevenueProc();

// the print language of a form's frame and the reading of its template
using print::PrintLanguageOf;
using print::LoadFormTemplate;


// Drops the session views a print was given (names that are not views are ignored).
void DropPrintViews(const QStringList& views);

// The text of an option of the body ("" when missing).
QString RevenueOption(const QString& name);
// The copies of printed lists: the option NUMCOPIESTAMPE as a whole number, 2 when it is missing.
int DefaultCopies();

} // namespace corvan::revenue
