#pragma once
// The German captions of the start-up windows (log-in, main window, information, password change),
// installed as a translator of the application when the user switches to German; every window
// re-reads its captions on the language-change event.

#include <QChar>
#include <QString>

namespace corvan {

// "0" Italian (the source texts), "1" German; other digits leave the captions as they are.
void SwitchCaptionLanguage(QChar digit);
// The digit of the captions now shown.
QChar CaptionLanguage();

} // namespace corvan
