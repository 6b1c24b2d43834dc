#pragma once
// What the treasury's cash forms share: the body's session they work on, the language their prints
// are read in, the loading of a print's template and the dropping of the session views a print was
// given.

#include "core/base/Amount.h"
#include "platform/report/ReportModel.h"

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace corvan {
class TCVOraSession;
class TCVStoredProc;
class TDataSet;
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::treasury {

// The body's session and call object, as the shared look-ups hold them (null before the log-in).
TCVOraSession* TreasurySession();
TCVStoredProc* TreasuryProc();

// The language digit the frame's menu chooses for prints ('0' Italian, '1' German); '0' in a
// one-language installation.
QChar PrintLanguageOf(const forms::TFrmFramLang* frame);

// The template `file` of the language's folder (its custom twin when `custom`); null after a message
// that names the missing file or the template's fault.
std::shared_ptr<report::ReportDefinition> LoadTreasuryTemplate(QWidget* form, const QString& file, QChar language, bool custom);

// The sum of an amount field over every row of an open data set (all of them read); zero when closed.
Amount SumAmount(TDataSet* dataSet, const char* field);

// Drops the session views a print was given (names that are not views are ignored).
void DropPrintViews(const QStringList& views);

} // namespace corvan::treasury
