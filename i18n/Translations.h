#pragma once
// The language of the user interface: the program's German translation (corvan_de.qm) and Qt's own
// (qtbase_de.qm), installed together when the user works in German and removed for Italian, the
// language of the source texts. Installing or removing them sends every widget a language-change
// event, on which each form sets its captions again.

#include <QChar>
#include <QString>

namespace corvan {

// "0" Italian (the source texts), "1" German; other digits leave the captions as they are.
void SwitchCaptionLanguage(QChar digit);
// The digit of the captions now shown.
QChar CaptionLanguage();
// Where corvan_de.qm was found (the program's files, values/ProgramFiles.h); empty when missing.
QString TranslationsFolder();

} // namespace corvan
