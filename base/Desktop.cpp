/*
 * Turns the text it is given into a URL and hands it to the installed opener, or to the desktop
 * when none is set.
 */
#include "base/Desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace corvan
{

namespace
{
std::function<bool(const QUrl&)>& urlOpener()
{
    static std::function<bool(const QUrl&)> opener;
    return opener;
}
} // namespace

void SetUrlOpener(std::function<bool(const QUrl&)> opener)
{
    urlOpener() = std::move(opener);
}

bool OpenInBrowser(const QString& parameters)
{
    const QString text = parameters.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url = QUrl::fromUserInput(text, QString(), QUrl::AssumeLocalFile);
    if (!url.isValid())
        return false;
    // An installed opener has the last word: its false is returned without trying the desktop.
    if (const auto& opener = urlOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

} // namespace corvan
