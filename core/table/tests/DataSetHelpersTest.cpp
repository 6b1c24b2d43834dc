/*
 * Exercises the helpers that join conditions, open and re-read data sets and export grids, against
 * a small table of nations. The database tests share a fixture whose query is left closed, so each
 * test decides when it is opened. Exported files are not shown: a replaced document opener only
 * records their paths. Failure boxes are answered and counted by a scripted responder.
 */
#include "core/table/DataSetHelpers.h"
#include "values/PrivateFiles.h"

#include "TableTestSupport.h"
#include "core/controls/CVwwDBGrid.h"
#include "testing/ScriptedResponder.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

using namespace corvan;
using namespace corvan::table;
using namespace corvan::table::testsupport;

namespace {

TEST(AppendAndConditionTest, JoinsOnlyNonBlankConditions)
{
    // A blank second condition gives back the first one untouched, so two spaces joined with an
    // empty text stay two spaces. The " and " appears only when both sides hold something.
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"", "", ""},
        {"  ", "", "  "},
        {"A = 1", "", "A = 1"},
        {"", "B = 2", "B = 2"},
        {"A = 1", "  ", "A = 1"},
        {"A = 1", "B = 2", "A = 1 and B = 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendAndCondition(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), QString::fromLatin1(c.joined)) << c.a << "|" << c.b;
}

class HelpersDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = tdb.connection();
        // The tests count on IDs 1 to 4 in this order. The names carry an accent, a semicolon and
        // angle brackets, which the export formats must encode or escape.
        CreateNations(db, {"ITALIA", "CITTÀ DEL VATICANO", "GERMANIA; EST", "<SPAGNA>"});
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
        query = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT IDRNAZIONE AS ID, DESNAZIONE FROM TSTNAZIONI ORDER BY IDRNAZIONE"));
        query->setColumnType(QStringLiteral("ID"), FieldType::Integer);
        // The lambda captures this fixture, so the previous opener has to be put back in TearDown
        // before the fixture is gone.
        previous = SetDocumentOpener([this](const QString& path) { opened.append(path); });
    }
    void TearDown() override { SetDocumentOpener(previous); }

    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
    TCVOraSession session;
    // Declared after the session it points to, so it is destroyed first.
    std::unique_ptr<TCVOraQuery> query;
    QStringList opened;
    DocumentOpener previous;
};

TEST_F(HelpersDbTest, RefreshKeepsTheRowByIdAndIgnoresAClosedDataSet)
{
    RefreshKeepingPosition(query.get()); // closed: nothing
    EXPECT_FALSE(query->active());
    query->open();
    query->locate(QStringLiteral("ID"), 3);
    // A row before it appears: the position follows the row, not the number.
    Exec(db, QStringLiteral("UPDATE TSTNAZIONI SET IDRNAZIONE = 0 WHERE IDRNAZIONE = 4"));
    // The IDs now read 0, 1, 2, 3: the row with ID 3 has moved from third to fourth place. Keeping
    // the row number would land on ID 2, CITTÀ DEL VATICANO.
    RefreshKeepingPosition(query.get());
    EXPECT_EQ(query->fieldByName(QStringLiteral("DESNAZIONE"))->asString(), QStringLiteral("GERMANIA; EST"));
    Exec(db, QStringLiteral("DELETE FROM TSTNAZIONI"));
    // The remembered ID no longer exists; the refresh has to end on an empty data set.
    RefreshKeepingPosition(query.get());
    EXPECT_TRUE(query->isEmpty());
}

// The opening and re-reading of every form's lists: nothing without a text, a failure shown under the
// form's caption and the list left closed or as it was, the row kept by its ID.
TEST_F(HelpersDbTest, OpenAndRefreshSafelyShowAFailureUnderTheCaptionAndKeepTheRow)
{
    corvan::testing::ScriptedResponder boxes;
    // An empty text and a null data set both return false without a box, so the unknown column
    // below accounts for the only one.
    TCVOraQuery empty(&session, QString());
    EXPECT_FALSE(OpenSafe(&empty, QStringLiteral("Gestione Spese")));
    EXPECT_FALSE(OpenSafe(nullptr, QStringLiteral("Gestione Spese")));
    TCVOraQuery wrong(&session, QStringLiteral("SELECT NESSUNA FROM TSTNAZIONI"));
    EXPECT_FALSE(OpenSafe(&wrong, QStringLiteral("Gestione Spese")));
    EXPECT_FALSE(wrong.active());
    ASSERT_EQ(boxes.count(), 1) << "no box for a list without a text";
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Gestione Spese"));
    EXPECT_EQ(boxes.last().icon, IconError);

    ASSERT_TRUE(OpenSafe(query.get(), QStringLiteral("Gestione Spese")));
    EXPECT_TRUE(OpenSafe(query.get(), QStringLiteral("Gestione Spese"))) << "an open list stays open";
    query->locate(QStringLiteral("ID"), 3);
    // a row before it appears: the list is read again and stays on its row
    Exec(db, QStringLiteral("UPDATE TSTNAZIONI SET IDRNAZIONE = 0 WHERE IDRNAZIONE = 4"));
    RefreshKeep(query.get(), QStringLiteral("Gestione Spese"));
    EXPECT_EQ(query->fieldByName(QStringLiteral("DESNAZIONE"))->asString(), QStringLiteral("GERMANIA; EST"));
    Exec(db, QStringLiteral("DROP TABLE TSTNAZIONI"));
    // With the table dropped the re-read fails. The caption differs from the earlier one to show
    // that the box takes the caption of this call.
    RefreshKeep(query.get(), QStringLiteral("Gestione Entrate"));
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Gestione Entrate"));
    query->close();
    // The table is still missing, so any attempt to read it would raise a third box.
    RefreshKeep(query.get(), QStringLiteral("Gestione Entrate"));
    EXPECT_EQ(boxes.count(), 2) << "a closed list is not read";
}

TEST_F(HelpersDbTest, ExportsWriteEveryRowAndReplaceTheFile)
{
    // Two of four rows are fetched at first, while the expected fragments below come from rows 3
    // and 4. An export limited to the fetched rows would fail.
    query->setFetchRows(2); // the grid has not read every row yet
    query->open();
    TDataSource source(query.get());
    controls::TCVwwDBGrid grid;
    grid.setObjectName(QStringLiteral("DBGridNazioni"));
    grid.SetDataSource(&source);

    // Each fragment shows its format's own escaping: HTML entities, a doubled semicolon in SYLK,
    // and plain text left as it is. ID 3 stands at Y4 in SYLK because one row precedes the data.
    struct Case {
        GridExportKind kind;
        const char* ext;
        const char* expected;
    } cases[] = {
        {GridExportKind::Html, ".html", "<td>&lt;SPAGNA&gt;</td>"},
        {GridExportKind::Slk, ".slk", "C;Y4;X2;K\"GERMANIA;; EST\""},
        {GridExportKind::Text, ".txt", "4\t<SPAGNA>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const QString path = ExportGridNamed(&grid, c.kind);
        // in the session's own folder, readable by the user alone
        EXPECT_EQ(path, QDir(SessionTempFolder()).filePath(QStringLiteral("DBGridNazioni") + QLatin1String(c.ext)));
        // lstat looks at the entry itself, so a symbolic link would not pass for the file it
        // points to. The mask keeps the permission bits and drops the file type.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // spreadsheets read SYLK in Windows-1252; the other kinds are UTF-8
        const QByteArray bytes = f.readAll();
        // Latin-1 decoding is enough here, because À is byte C0 in Windows-1252 and in Latin-1
        // alike.
        const QString text = c.kind == GridExportKind::Slk ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.expected))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ITALIA")));
        EXPECT_TRUE(text.contains(QStringLiteral("CITTÀ DEL VATICANO"))) << "accented letters survive";
        EXPECT_EQ(opened.last(), path);
    }
    // The same name again replaces the file.
    Exec(db, QStringLiteral("DELETE FROM TSTNAZIONI WHERE IDRNAZIONE = 1"));
    query->refresh();
    // This is the name the HTML export above produced, so the file already exists and still
    // contains ITALIA. Appending to it, or leaving it alone, would fail the check.
    const QString path = ExportGridToHtml(&grid, QStringLiteral("DBGridNazioni.html"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("ITALIA")));
    // The exports lie in the session's folder, outside the test database, and have to be removed
    // by hand.
    for (const char* ext : {".html", ".slk", ".txt"})
        QFile::remove(QDir(SessionTempFolder()).filePath(QStringLiteral("DBGridNazioni") + QLatin1String(ext)));
}

} // namespace
