#pragma once
// "Modifica Report": the template editor on the personal copy of a layout, written only into the
// personal report folder of the print's language.

#include "platform/report/TemplateEditor.h"

#include <QString>

class QWidget;

namespace corvan::print {

class OptionSource;
struct LanguageMenu;

// The program folder's personal report folder of the language, kept inside the program folder
// whatever the option naming its sub-folder says (it may not exist yet); "" after `error` is set.
QString PersonalFolder(const OptionSource& options, const LanguageMenu& menu, bool bilingual, QString* error);

// The editor opens on the personal copy of `file` for the language, or on the standard layout while
// there is none; saving writes only the personal copy, in the personal report folder (made when first
// saved). `preview` is the data the form prepared for the editor's preview. True when a personal
// layout exists afterwards; a failure is said in a message under `caption`. `bilingual`: the layout
// of the bilingual folder and its copy.
bool EditPersonalLayout(const QString& caption, const OptionSource& options, const QString& file, QChar language,
                        QWidget* parent = nullptr, const report::TemplatePreviewData& preview = {}, bool bilingual = false);

} // namespace corvan::print
