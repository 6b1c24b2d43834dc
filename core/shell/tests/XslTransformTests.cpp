// An XML file shown through its stylesheet: the page written, the reasons of a refusal, and a
// stylesheet that may not write files of its own.

#include "core/shell/XslTransform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace corvan;

namespace {

// Puts a file in the test's directory and returns its full path. The file is closed when f goes
// out of scope, so the text is on disk before a transform reads it.
QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path;
}

// Shows the first Numero found at any depth in bold, so the invoices below give a page with F-7
// between bold tags.
const QByteArray kSheet = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                          "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body><b><xsl:value-of select=\"//Numero\"/>"
                          "</b></body></html></xsl:template></xsl:stylesheet>";

} // namespace

TEST(XslTransform, WritesThePageOrSaysWhyNotAndLeavesNoPartialPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sheet = Write(dir, "f.xsl", kSheet);
    const QString good = Write(dir, "good.xml", "<?xml version=\"1.0\"?><Fattura><Numero>F-7</Numero></Fattura>");
    const QString broken = Write(dir, "broken.xml", "<Fattura><Numero>F-7</Fattura>");
    // The xsl prefix is not bound to a namespace here, so the root only looks like that of a
    // stylesheet.
    const QString badSheet = Write(dir, "bad.xsl", "<xsl:stylesheet/>");
    struct Case {
        const char* name;
        QString xml, sheet;
        bool written;
    };
    // Each failing case differs from the good one in a single input, so the refusal can be put
    // down to that input.
    const Case cases[] = {
        {"good", good, sheet, true},
        {"invoice not well formed", broken, sheet, false},
        {"invoice missing", dir.filePath(QStringLiteral("none.xml")), sheet, false},
        {"stylesheet not one", good, badSheet, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString page = dir.filePath(QStringLiteral("page.html"));
        // Removes the page of the previous pass, which would otherwise look like output of a case
        // that must write none.
        QFile::remove(page);
        QString reason;
        EXPECT_EQ(TransformXmlFile(c.xml, c.sheet, page, &reason), c.written);
        EXPECT_EQ(QFile::exists(page), c.written);
        // A reason is expected exactly when there is no page, so a success has to leave the text
        // empty.
        EXPECT_EQ(reason.isEmpty(), c.written) << reason.toStdString();
        if (c.written) {
            QFile f(page);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("<b>F-7</b>"));
        }
    }
}

// The page holds an invoice: it is the user's only, and a link left at its name is replaced, not followed.
TEST(XslTransform, ThePageIsTheUsersOnlyAndALinkAtItsNameLeadsNowhere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sheet = Write(dir, "f.xsl", kSheet);
    const QString xml = Write(dir, "good.xml", "<?xml version=\"1.0\"?><Fattura><Numero>F-7</Numero></Fattura>");
    const QString victim = Write(dir, "mio.txt", "mio");
    const QString page = dir.filePath(QStringLiteral("page.html"));
    // The name of the page is now a link to mio.txt; writing through it would replace that file's
    // text with the invoice.
    ASSERT_TRUE(QFile::link(victim, page));
    QString reason;
    ASSERT_TRUE(TransformXmlFile(xml, sheet, page, &reason)) << reason.toStdString();
    EXPECT_FALSE(QFileInfo(page).isSymLink());
    struct stat st {};
    // lstat describes the entry itself, where stat would follow a link and give the mode of its
    // target.
    ASSERT_EQ(::lstat(QFile::encodeName(page).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits; 0600 lets the owner read and
    // write and gives nobody else access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mio"));
}

// An invoice's stylesheet comes from outside: it may read, never write a file of its own.
TEST(XslTransform, AStylesheetThatWritesAFileIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString planted = dir.filePath(QStringLiteral("planted.txt"));
    // The xsl:document element asks for a second output file at the address in href. That is a
    // full path inside the test's directory, so if the element were obeyed the file would be found
    // there.
    const QByteArray sheet = "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                             "<xsl:template match=\"/\"><xsl:document href=\"" +
                             QFile::encodeName(planted) +
                             "\" method=\"text\"><xsl:text>x</xsl:text></xsl:document><html/></xsl:template></xsl:stylesheet>";
    const QString xsl = Write(dir, "w.xsl", sheet);
    const QString xml = Write(dir, "i.xml", "<a/>");
    const QString page = dir.filePath(QStringLiteral("page.html"));
    QString reason;
    // The attempt makes the whole transform fail, not just the extra output: the template also
    // produces an html element, yet no page may be left, and the caller gets a reason.
    EXPECT_FALSE(TransformXmlFile(xml, xsl, page, &reason));
    EXPECT_FALSE(QFile::exists(planted));
    EXPECT_FALSE(QFile::exists(page));
    EXPECT_FALSE(reason.isEmpty());
}
