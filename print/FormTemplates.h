#pragma once
// What a print form needs to read its template in the language its frame's menu chooses.

#include "platform/report/Document.h"
#include "platform/report/ReportModel.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <memory>

class QWidget;

namespace corvan::forms {
class TFrmFramLang;
}

namespace corvan::print {

// The language digit the frame's menu chooses for prints ('0' Italian, '1' German); '0' in a
// one-language installation.
QChar PrintLanguageOf(const forms::TFrmFramLang* frame);

// The template `file` of the language's folder (its custom twin when `custom`); null after a message
// that names the missing file or the template's fault. `path` receives where it was read from.
std::shared_ptr<report::ReportDefinition> LoadFormTemplate(QWidget* form, const QString& file, QChar language, bool custom,
                                                           QString* path = nullptr);
// The same for a print of both languages: the template of the bilingual folder ("Report Bilingue").
std::shared_ptr<report::ReportDefinition> LoadBilingualTemplate(QWidget* form, const QString& file, bool custom, QString* path = nullptr);

// A cover: `texts` set on the template's components by name, the body's heading in the language and
// its coat of arms on the first page, the template run without rows; null after a message.
std::shared_ptr<report::Document> RunCover(QWidget* form, const std::shared_ptr<report::ReportDefinition>& cover, QChar language,
                                           const QHash<QString, QString>& texts);

// A document to the screen (the preview) or to the printer (after its dialog): true when shown, or
// when really printed; a failed print says why under the form's title. False for no document.
bool SendDocument(QWidget* form, const std::shared_ptr<report::Document>& doc, bool printer);

} // namespace corvan::print
