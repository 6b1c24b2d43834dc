#include "values/ProgramFiles.h"

#include "corvan_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace corvan
{

namespace
{
// The real path where it exists, so that a build reached through a link is still recognised.
QString RealPath(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return QDir::cleanPath(real.isEmpty() ? path : real);
}
} // namespace

QString ProgramFilesFolderOf(
    const QString& programFolder, const QString& buildRoot, const QString& buildFiles)
{
    const QString program = RealPath(programFolder);
    const QString root = buildRoot.isEmpty() ? QString() : RealPath(buildRoot);
    if (!root.isEmpty() && (program == root || program.startsWith(root + QLatin1Char('/'))))
        return buildFiles;
    return QDir::cleanPath(program + QStringLiteral("/../share/corvan"));
}

QString ProgramFilesFolder()
{
    // the executable stays where it is: found once, after the application exists
    if (!QCoreApplication::instance())
        return {};
    static const QString folder = ProgramFilesFolderOf(QCoreApplication::applicationDirPath(),
        CorvanPath(CORVAN_BUILD_ROOT), CorvanPath(CORVAN_BUILD_FILES));
    return folder;
}

bool RunsFromItsBuild()
{
    return ProgramFilesFolder() == CorvanPath(CORVAN_BUILD_FILES);
}

} // namespace corvan
