/*
 * Checks on a real file system that files and folders made by the program belong to the owner
 * only. Files are written either in one call or through a save object that works on a separate
 * file until it is committed. Each test but the last works in its own temporary directory, and the
 * last two also use the session folder, which the process shares. The modes are read with POSIX
 * calls, so the links themselves are examined and not their targets.
 */
#include "values/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace corvan;

namespace {
// Returns the permission bits, or -1 when the path cannot be read, which equals no expected mode.
// lstat does not follow a link, so a link left in place shows its own mode instead of that of its
// target.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A file that cannot be opened reads as empty, so comparing with non-empty content also proves
// that the file exists.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Whatever was at the name before (nothing, a file of others' mode, a link to a file of the user's), the
// file written is new, the owner's only, and a link is replaced without the file it led to being touched.
TEST(PrivateFiles, AFileIsMadeOwnerOnlyAndNeverWrittenThroughALink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString victim = dir.filePath(QStringLiteral("mio.txt"));
    ASSERT_TRUE(WritePrivateFile(victim, "mio"));
    // The step run before the write sets up what already stands at the target name.
    struct Case {
        const char* name;
        std::function<void(const QString&)> before;
    };
    const Case cases[] = {
        {"nothing there", [](const QString&) {}},
        {"a file others may read", [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("vecchio");
             f.close();
             ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
         }},
        {"a link to the user's file", [&](const QString& p) { ASSERT_TRUE(QFile::link(victim, p)); }},
        {"a dangling link", [&](const QString& p) { ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nuovo.txt")), p)); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("export%1.html").arg(++n));
        c.before(path);
        QString error;
        ASSERT_TRUE(WritePrivateFile(path, "righe", &error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(modeOf(path), 0600);
        EXPECT_EQ(contentOf(path), QByteArray("righe"));
    }
    EXPECT_EQ(contentOf(victim), QByteArray("mio"));
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nuovo.txt"))));
    // The five are mio.txt and the four exports. Hidden and System are listed too, so that a
    // leftover work file with a dotted name or a broken link would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 5) << "no work file left";
}

TEST(PrivateFiles, AnUnfinishedFileLeavesTheOldOneAndNoWorkFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("flusso.txt"));
    ASSERT_TRUE(WritePrivateFile(path, "primo"));
    {
        // The inner block ends the object's life before the checks, so its destructor has already
        // dealt with the uncommitted work file.
        PrivateSaveFile f(path);
        ASSERT_TRUE(f.open());
        // The work file must be private from the moment it is opened, since content goes into it
        // before any commit.
        EXPECT_EQ(modeOf(f.workPath()), 0600);
        f.device()->write("mezzo");
    } // never committed
    EXPECT_EQ(contentOf(path), QByteArray("primo"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList {QStringLiteral("flusso.txt")});
}

TEST(PrivateFiles, FoldersTheProgramMakesAreOwnerOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Gives the existing parent mode 0705, which differs from the 0700 of new folders, so the
    // check below notices any change to it.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    const QString deep = dir.filePath(QStringLiteral("IMPORTEXPORT/2024"));
    QString error;
    EXPECT_FALSE(WritePrivateFile(QDir(deep).filePath(QStringLiteral("a.dmp")), "x", &error)) << "a folder is made only when asked";
    EXPECT_TRUE(error.contains(QDir(deep).filePath(QStringLiteral("a.dmp")))) << error.toStdString();
    ASSERT_TRUE(MakePrivateFolder(deep, &error)) << error.toStdString();
    ASSERT_TRUE(WritePrivateFile(QDir(deep).filePath(QStringLiteral("a.dmp")), "x"));
    // Both missing levels are made private, not only the deepest one.
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("IMPORTEXPORT"))), 0700);
    EXPECT_EQ(modeOf(deep), 0700);
    EXPECT_EQ(modeOf(dir.path()), 0705) << "a folder that was there is left as it was";

    const QString session = SessionTempFolder();
    ASSERT_FALSE(session.isEmpty());
    EXPECT_EQ(modeOf(session), 0700);
    EXPECT_NE(QFileInfo(session).absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(SessionTempFolder(), session) << "one folder for the session";
}

// A cleaner of the system's temporary folder removes the session's folder: the next file asks for it
// and gets a new one, owner-only, and writes there.
TEST(PrivateFiles, TheSessionFolderIsMadeAgainOnceRemoved)
{
    const QString first = SessionTempFolder();
    ASSERT_FALSE(first.isEmpty());
    // Removes the folder behind the helper's back, so a path merely remembered from the first call
    // would now lead nowhere.
    ASSERT_TRUE(QDir(first).removeRecursively());
    const QString again = SessionTempFolder();
    ASSERT_FALSE(again.isEmpty());
    EXPECT_TRUE(QFileInfo(again).isDir());
    EXPECT_EQ(modeOf(again), 0700);
    QString error;
    EXPECT_TRUE(WritePrivateFile(QDir(again).filePath(QStringLiteral("export.csv")), "a;b\n", &error)) << error.toStdString();
    // The new folder is kept in turn: a further call must not make a third one.
    EXPECT_EQ(SessionTempFolder(), again);
}
