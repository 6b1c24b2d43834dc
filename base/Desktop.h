#pragma once
// Pages and files opened by the desktop's program for them (the drafts of the platform too).

#include <QString>
#include <functional>

class QUrl;

namespace corvan
{

// Opens an address or a file ("https://...", "file:///...", a path) with the desktop's program for it.
// False when the text is empty or not an address, or the desktop cannot open it.
bool OpenInBrowser(const QString& parameters);
// Tests and embedders replace the desktop; an empty function restores it.
void SetUrlOpener(std::function<bool(const QUrl&)> opener);

} // namespace corvan
