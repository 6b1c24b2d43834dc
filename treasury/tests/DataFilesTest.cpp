// The data files as the receiving systems read them, byte for byte: CR LF after every line, blanks and
// long lines kept, Windows-1252; a write that cannot be made whole is not made, and the staged lines it
// came from stay. Received files are read trimmed, cut and numbered from 0.

#include "core/data/DataFiles.h"
#include "core/data/CVOraSession.h"
#include "database/engine/Call.h"
#include "database/treasury/Staging.h"
#include "database/treasury/TreasuryDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace corvan;
using namespace corvan::datafiles;

namespace {

// Checks the line writer and readers against real files in temporary folders, then the staged-line
// queries against a database body. The file tests prepare and read back raw bytes with their own
// helpers, so line ends and encodings are compared without going through the code under test.
// StagedLinesTest ties a session to the body and stages lines in a transaction; its last test
// joins the two halves by writing the selected lines to a file.
QString S(const char* s) { return QString::fromUtf8(s); }

// An unreadable file gives a marker text, not empty bytes, so the "no lines" case passes only if
// an empty file really exists.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Opened without the text flag, so the bytes land unchanged, and any earlier content is replaced.
// A failed ASSERT leaves only this helper, not the calling test.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ScriviRigheTracciato, WritesEveryLineAsItStandsInWindows1252WithCrLf)
{
    QTemporaryDir dir;
    const QString full(1000, QLatin1Char('9'));
    // The cases share one path, so each write must also replace the previous content: after the
    // 1005 bytes of the long case, "no lines" has to leave 0. The literal after \x80 is split
    // because a hex escape would otherwise swallow the following digit 1.
    const struct {
        const char* name;
        QStringList lines;
        QByteArray bytes;
    } cases[] = {
        { "trailing blanks, the last line too", { S("AB  ") }, QByteArray("AB  \r\n") },
        { "several lines and an empty one", { S("A"), S(""), S(" B ") }, QByteArray("A\r\n\r\n B \r\n") },
        { "a line of 1000 characters whole", { full, S("X") }, full.toLatin1() + "\r\nX\r\n" },
        { "accents and the euro sign", { S("caffè é €1,00") }, QByteArray("caff\xE8 \xE9 \x80" "1,00\r\n") },
        { "no lines", {}, QByteArray() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(S("TracVar.txt"));
        // Starts filled, so the check below proves that a success clears the old text.
        QString error = S("old");
        ASSERT_TRUE(ScriviRigheTracciato(path, c.lines, &error)) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    // nothing but the file is left in the folder, and it is the user's only
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { S("TracVar.txt") });
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir.filePath(S("TracVar.txt"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ScriviRigheTracciato, RefusesTheWholeWriteAndNamesTheReasonAndPath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("EspVociBil.txt"));
    WriteBytes(path, "vecchio\r\n");
    // U+0416 has no code in Windows-1252. It stands in the second string and the message must say
    // "riga 2", so the writer's message counts lines from 1.
    const struct {
        const char* name;
        QString path;
        QStringList lines;
        QStringList inError;
    } cases[] = {
        { "a character outside the code page", path, { S("uno"), S("due ") + QChar(0x0416) },
            { QDir::toNativeSeparators(path), S("riga 2"), S("U+0416") } },
        { "a folder that does not exist", dir.filePath(S("manca/EspVociBil.txt")), { S("uno") },
            { QDir::toNativeSeparators(dir.filePath(S("manca/EspVociBil.txt"))) } },
        { "a folder in place of the file", dir.path(), { S("uno") }, { QDir::toNativeSeparators(dir.path()) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(ScriviRigheTracciato(c.path, c.lines, &error));
        for (const QString& part : c.inError)
            EXPECT_TRUE(error.contains(part)) << error.toStdString();
        // the reason follows the path
        EXPECT_GT(error.size(), error.indexOf(QDir::toNativeSeparators(c.path)) + QDir::toNativeSeparators(c.path).size() + 2)
            << error.toStdString();
        EXPECT_EQ(ReadBytes(path), QByteArray("vecchio\r\n"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { S("EspVociBil.txt") });
}

TEST(LeggiRigheFile, ReadsEachLineTrimmedCutAndInFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("ritorno.txt"));
    // The cut comes before the trim: the first 3000 characters are 3 blanks, 2000 a and 997 b, and
    // trimming then leaves 2997. Trimming first would keep 1000 b.
    const QByteArray longLine = QByteArray("   ") + QByteArray(2000, 'a') + QByteArray(1497, 'b'); // 3500 characters
    // Mixes CR LF with one bare LF and leaves the last line without an end. The control character
    // after "terzo" must go with the blanks, and the empty line must stay as a row of its own,
    // which makes six.
    WriteBytes(path, QByteArray("  primo  \r\n") + longLine + "\r\n\r\n\tterzo\x01\r\ncaff\xE8 \x80\nultimo senza fine riga  ");

    QString error = S("old");
    const QStringList lines = LeggiRigheFile(path, &error);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], S("primo"));
    // the first 3000 characters of the line, then its blanks removed
    EXPECT_EQ(lines[1], QString(2000, QLatin1Char('a')) + QString(997, QLatin1Char('b')));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], S("terzo"));
    EXPECT_EQ(lines[4], S("caffè €"));
    EXPECT_EQ(lines[5], S("ultimo senza fine riga"));

    // The line end after the last line must not add an empty row.
    WriteBytes(path, "solo\r\n");
    EXPECT_EQ(LeggiRigheFile(path, &error), QStringList { S("solo") });

    const QString missing = dir.filePath(S("manca.txt"));
    EXPECT_TRUE(LeggiRigheFile(missing, &error).isEmpty());
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(missing))) << error.toStdString();
}

TEST(LeggiRigheFile, TakesCrLfLfAndCrAlikeAndSaysWhichLinesItCut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(S("paghe.dat"));
    // three records, as every kind of system ends its lines
    for (const QByteArray& end : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        SCOPED_TRACE(end.toHex().toStdString());
        WriteBytes(path, "uno" + end + "due" + end + "tre" + end);
        // Holds a dummy entry, so an empty list afterwards proves that the reader clears it.
        QList<CutLine> cut{{7, 7}};
        EXPECT_EQ(LeggiRigheFile(path, nullptr, &cut), (QStringList{S("uno"), S("due"), S("tre")}));
        EXPECT_TRUE(cut.isEmpty());
    }
    // CR LF has to count as one end; taken as two it would put an empty row between "due" and
    // "tre".
    WriteBytes(path, "uno\rdue\r\ntre\nquattro");
    EXPECT_EQ(LeggiRigheFile(path, nullptr), (QStringList{S("uno"), S("due"), S("tre"), S("quattro")}));

    // a line longer than a line keeps is cut as before, and said: the import refuses the file
    WriteBytes(path, QByteArray("corta\r") + QByteArray(3000, 'a') + "\r" + QByteArray(3001, 'b') + "\r" + QByteArray(4000, 'c'));
    // Rows count from 0: "corta" is 0, the 3000 characters of row 1 just fit, and rows 2 and 3 are
    // cut, with their full lengths 3001 and 4000 reported.
    QList<CutLine> cut;
    QString error = S("old");
    const QStringList lines = LeggiRigheFile(path, &error, &cut);
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], QString(3000, QLatin1Char('b')));
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0].number, 2);
    EXPECT_EQ(cut[0].length, 3001);
    EXPECT_EQ(cut[1].number, 3);
    EXPECT_EQ(cut[1].length, 4000);
    // The import reader gives no rows at all once a line is cut. It names the first such line
    // counted from 1, so row 2 appears as "riga 3".
    EXPECT_TRUE(LeggiRigheImport(path, &error).isEmpty());
    EXPECT_TRUE(error.startsWith(S("La riga 3 del file ") + QDir::toNativeSeparators(path) + S(" è lunga 3001 caratteri"))) << error.toStdString();
    // Exactly 3000 characters is still accepted, and the error left by the refusal above is
    // cleared.
    WriteBytes(path, QByteArray(3000, 'a') + "\rfine");
    EXPECT_EQ(LeggiRigheImport(path, &error).size(), 2);
    EXPECT_TRUE(error.isEmpty());
}

// On the body's schema: the lines of a file as the server staged them, and their clearing by kind.
class StagedLinesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db::RegisterTreasuryDatabase(); }
    void SetUp() override
    {
        // The body comes first, because the session takes its connection and user names from it.
        body = std::make_unique<corvan::testing::BodyFixture>();
        session.setConnectionName(body->connectionName());
        session.setUserName(body->bodyUser());
        session.setConnected(true);
    }
    void stage(const QString& kind, qint64 codses, const QList<db::StagedLine>& lines)
    {
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) { db::StageLines(sql, kind, codses, lines); });
    }

    // Declared before the session that uses its connection, so it is destroyed after it.
    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVOraSession session;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(StagedLinesTest, SelectsTheSessionsLinesOfAKindInFileOrderWithTheirBlanks)
{
    const qint64 mine = body->sessionCode();
    const qint64 other = body->openSession();
    // Staged out of order on purpose: the numbers (1,1,0), (1,1,3) and (1,2,7) must decide the
    // order of the result, and the third of them is what codOrd returns.
    stage(S("M"), mine, { { 1, 2, 7, S("dettaglio  ") }, { 1, 1, 0, S("testata   ") }, { 1, 1, 3, S(" riga") } });
    stage(S("R"), mine, { { 0, 0, 0, S("reversale") } });
    stage(S("M"), other, { { 0, 0, 0, S("altra sessione") } });

    QList<qint64> codOrd { 99 };
    EXPECT_EQ(SelectStagedLines(&session, S("M"), mine, &codOrd), (QStringList { S("testata   "), S(" riga"), S("dettaglio  ") }));
    EXPECT_EQ(codOrd, (QList<qint64> { 0, 3, 7 }));
    // no kind: every line of the session
    EXPECT_EQ(SelectStagedLines(&session, QString(), mine),
        (QStringList { S("reversale"), S("testata   "), S(" riga"), S("dettaglio  ") }));
    EXPECT_TRUE(SelectStagedLines(&session, S("V"), mine).isEmpty());
    // a kind is a value, never SQL
    EXPECT_TRUE(SelectStagedLines(&session, S("M' OR '1'='1"), mine).isEmpty());

    // Clearing needs both kind and session to match, so the R line of this session and the M line
    // of the other one must survive.
    ASSERT_TRUE(ClearStagedKind(&session, S("M"), mine));
    EXPECT_TRUE(SelectStagedLines(&session, S("M"), mine).isEmpty());
    EXPECT_EQ(SelectStagedLines(&session, S("R"), mine), QStringList { S("reversale") });
    EXPECT_EQ(SelectStagedLines(&session, S("M"), other), QStringList { S("altra sessione") });
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(StagedLinesTest, AFailedWriteLeavesTheStagedLinesForAnotherTry)
{
    const qint64 mine = body->sessionCode();
    stage(S("V"), mine, { { 1, 0, 0, S("uno ") }, { 2, 0, 0, S("due") } });
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(ScriviRigheTracciato(dir.filePath(S("manca/TracVar.txt")), SelectStagedLines(&session, S("V"), mine), &error));
    const QString path = dir.filePath(S("TracVar.txt"));
    // Selects again after the failed write: neither the first selection nor the failure may have
    // removed the lines.
    ASSERT_TRUE(ScriviRigheTracciato(path, SelectStagedLines(&session, S("V"), mine), &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(path), QByteArray("uno \r\ndue\r\n"));
}

} // namespace
