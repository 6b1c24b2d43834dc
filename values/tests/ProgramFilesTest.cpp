#include "values/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using corvan::ProgramFilesFolderOf;

namespace
{
QString L(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

// Inside the build its copies; anywhere else share/corvan beside the executable's bin folder, so that a
// package unpacked under a scratch root reads its own files, not the build's.
TEST(ProgramFiles, TheBuildsCopiesOnlyInsideTheBuildElseShareBesideBin)
{
    struct Case {
        const char* program;
        const char* expected;
    };
    const Case cases[] = {
        { "/src/build", "/src/build/app" },
        { "/src/build/app", "/src/build/app" },
        { "/src/build/database/tool", "/src/build/app" },
        // a sibling whose name starts with the build's is not the build
        { "/src/build-test/app", "/src/build-test/share/corvan" },
        { "/src", "/share/corvan" },
        { "/usr/bin", "/usr/share/corvan" },
        { "/tmp/root/usr/bin", "/tmp/root/usr/share/corvan" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFilesFolderOf(L(c.program), L("/src/build"), L("/src/build/app")), L(c.expected))
            << c.program;
    // a program that knows no build of its own is always the installed one
    EXPECT_EQ(ProgramFilesFolderOf(L("/src/build/app"), QString(), L("/src/build/app")),
        L("/src/build/share/corvan"));
}

// A build reached through a link is the same build.
TEST(ProgramFiles, ABuildReachedThroughALinkIsTheBuild)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString build = QDir(dir.path()).filePath(L("build"));
    ASSERT_TRUE(QDir().mkpath(build + L("/app")));
    const QString link = QDir(dir.path()).filePath(L("link"));
    ASSERT_TRUE(QFile::link(build, link));
    EXPECT_EQ(ProgramFilesFolderOf(build + L("/app"), link, L("copies")), L("copies"));
    EXPECT_EQ(ProgramFilesFolderOf(link + L("/app"), build, L("copies")), L("copies"));
}
