/*
 * Drives TFormLOG over a seeded CFLOG table and checks its search fields, its period, its three
 * export kinds and its sorting. LogForm sets process-wide state (stored procedure object, session
 * code, work date, document opener, TMPDIR), which has to be in place before a test builds the
 * form. A test then types into line edits found by object name, calls ApplicaRicerca and reads the
 * row count or the model. Exported files are read back from disk, the SYLK one through ReadSylk,
 * and compared with the model's cells.
 */
#include "core/admin/AdminSupport.h"
#include "core/admin/FrmLOG.h"
#include "database/admin/AdminDatabase.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"
#include "values/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTableView>
#include <QTextDocument>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace corvan;

namespace {

class LogForm : public ::testing::Test {
protected:
    // Registration has to come before the BodyFixture is built, yet body must be set in the
    // initialiser list because proc reads from it there. A static helper puts both steps into that
    // one initialiser.
    static corvan::testing::BodyFixture* makeBody()
    {
        db::RegisterAdminDatabase();
        return new corvan::testing::BodyFixture();
    }
    // Members are initialised in declaration order: tmp, previousTmp, body, proc. The folder
    // therefore exists when TMPDIR is pointed at it, while body is still built under the former
    // TMPDIR.
    LogForm()
        : body(makeBody())
        , proc(body->connectionName(), body->bodyUser())
    {
        // The exports go to the temporary folder: one of this test's own, so that parallel runs do not meet.
        previousTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        SetAdminStoredProc(&proc);
        SetSessionCode(body->sessionText());
        // A fixed work date makes the form open on 2024 whatever day the test runs; the first test
        // relies on the period starting at 01/01/2024.
        SetAdminWorkDate(QDate(2024, 6, 15));
        // An opener that does nothing, so that an export made by a test starts no outside program
        // through it.
        table::SetDocumentOpener([](const QString&) { });
        db::SqlRunner sql(body->connection());
        // DTALOG is text with the day first, and the rows are chosen so that text order and day
        // order differ. Within 2024 the days run ROSSI, D'ANGELO, BIANCHI, while the texts run
        // "01/06", "02/01", "15/03", that is BIANCHI, ROSSI, D'ANGELO.
        const struct {
            int id;
            const char* user;
            const char* when;
            const char* table;
        } rows[] = { { 1, "ROSSI", "31/12/2023 10.00.00", "CFUTENTI" }, { 2, "ROSSI", "02/01/2024 09.00.00", "CFUTENTI" },
            { 3, "D'ANGELO", "15/03/2024 11.30.00", "CFGRUTENTI" }, { 4, "BIANCHI", "01/06/2024 08.15.00", "CFOPZIONI" } };
        for (const auto& r : rows)
            sql.exec(QStringLiteral("INSERT INTO CFLOG (IDRLOG, DESUTENTE, DTALOG, DESTABELLA, TIPOPERAZIONE, DESOPERAZIONE) "
                                    "VALUES (?, ?, ?, ?, 'U', 'Modifica')"),
                { r.id, QString::fromLatin1(r.user), QString::fromLatin1(r.when), QString::fromLatin1(r.table) });
    }
    // The destructor body runs before the members are destroyed, so the global pointer to proc is
    // cleared while proc still exists.
    ~LogForm() override
    {
        SetAdminStoredProc(nullptr);
        SetAdminWorkDate(QDate());
        table::SetDocumentOpener(nullptr);
        // qgetenv gives an empty array both for a variable that was not set and for an empty one;
        // in either case the variable is removed.
        if (previousTmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTmp);
    }
    // Deletes its folder when destroyed. Being the first member it goes last, after proc and body.
    QTemporaryDir tmp;
    QByteArray previousTmp;
    // Declared before proc, whose initialiser takes connection name and user from it; it also
    // outlives proc on destruction.
    std::unique_ptr<corvan::testing::BodyFixture> body;
    TCVStoredProc proc;
};

} // namespace

TEST_F(LogForm, OpensOnTheWorkingYearAndFilters)
{
    corvan::testing::ScriptedResponder responder;
    TFormLOG form;
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("EdtDal"))->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(form.rowCount(), 3); // the row of 2023 is out
    // Texts match anywhere in the field and by case: "UTENTI" finds CFUTENTI and CFGRUTENTI,
    // "rossi" finds nothing. "ROSSI" gives 1 because the other row of that user lies in 2023.
    // "D'ANG" carries a quote, which must reach the search as plain text.
    const struct {
        const char* field;
        const char* text;
        int rows;
    } cases[] = { { "EdtUtente", "D'ANG", 1 }, { "EdtUtente", "ROSSI", 1 }, { "EdtTabella", "UTENTI", 2 }, { "EdtUtente", "rossi", 0 } };
    for (const auto& c : cases) {
        auto* e = form.findChild<QLineEdit*>(QLatin1String(c.field));
        e->setText(QString::fromLatin1(c.text));
        ASSERT_TRUE(form.ApplicaRicerca());
        EXPECT_EQ(form.rowCount(), c.rows) << c.field << " " << c.text;
        // Cleared without a new search: the next case then filters by its own field alone instead
        // of adding to this one.
        e->clear();
    }
    EXPECT_EQ(responder.count(), 0);
}

TEST_F(LogForm, InvalidPeriodKeepsTheList)
{
    corvan::testing::ScriptedResponder responder;
    TFormLOG form;
    const int before = form.rowCount();
    // The first end date lies before the start of 01/01/2024, the second is missing. Either way
    // ApplicaRicerca answers false and the rows already listed stay.
    for (const char* al : { "01/12/2023", "" }) {
        form.findChild<QLineEdit*>(QStringLiteral("EdtAl"))->setText(QString::fromLatin1(al));
        EXPECT_FALSE(form.ApplicaRicerca());
        EXPECT_EQ(responder.last().text, QStringLiteral("Periodo di ricerca non valido!. "));
        EXPECT_EQ(form.rowCount(), before);
    }
}

TEST_F(LogForm, ExportsAllKindsAndRefusesEmpty)
{
    corvan::testing::ScriptedResponder responder;
    TFormLOG form;
    for (const auto kind : { table::GridExportKind::Html, table::GridExportKind::Slk, table::GridExportKind::Text }) {
        const QString path = form.Esporta(kind);
        ASSERT_FALSE(path.isEmpty());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("BIANCHI")) << path.toStdString();
        f.close();
        QFile::remove(path);
    }
    // A search without matches still succeeds; it is the export of the empty list that is refused,
    // with an empty path and a message.
    form.findChild<QLineEdit*>(QStringLiteral("EdtUtente"))->setText(QStringLiteral("NESSUNO"));
    ASSERT_TRUE(form.ApplicaRicerca());
    // Drops earlier messages, so that last() below can come from the export alone.
    responder.clear();
    EXPECT_TRUE(form.Esporta(table::GridExportKind::Html).isEmpty());
    EXPECT_EQ(responder.last().text, QStringLiteral("Dati non trovati"));
}

namespace {

// Reads a SYLK file back as a spreadsheet program does: C records by row and column, K"..." texts
// with ";;" for a semicolon. Answers rows of cells (row 0 the titles); a malformed record fails.
bool ReadSylk(const QString& path, QList<QStringList>& rows, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.isEmpty() || !lines.first().startsWith("ID;P")) {
        error = QStringLiteral("no ID record");
        return false;
    }
    bool ended = false;
    // Each line is taken by value because a trailing carriage return is cut from it.
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith("ID;"))
            continue;
        if (line == "E") {
            ended = true;
            continue;
        }
        if (!line.startsWith("C;")) {
            error = QStringLiteral("unexpected record: ") + QString::fromUtf8(line.left(40));
            return false;
        }
        const QString rec = QString::fromUtf8(line);
        // The text group is greedy and anchored to the closing quote at the line's end, so quotes
        // inside a cell stay part of it: K"Testo "virgolettato"" gives Testo "virgolettato". Both
        // Y and X are required in each record.
        static const QRegularExpression re(QStringLiteral("^C;Y(\\d+);X(\\d+);K\"(.*)\"$"));
        const QRegularExpressionMatch m = re.match(rec);
        if (!m.hasMatch()) {
            error = QStringLiteral("malformed cell: ") + rec.left(60);
            return false;
        }
        // SYLK counts rows and columns from 1, the lists from 0: Y1;X4 lands in rows[0][3], the
        // title of the fourth column.
        const int y = m.captured(1).toInt() - 1, x = m.captured(2).toInt() - 1;
        QString text = m.captured(3);
        text.replace(QStringLiteral(";;"), QStringLiteral(";"));
        // Gaps are filled with empty rows and cells, so records may come in any order and cells
        // left out read as empty.
        while (rows.size() <= y)
            rows.append(QStringList());
        while (rows[y].size() <= x)
            rows[y].append(QString());
        rows[y][x] = text;
    }
    // Without the closing E record the file counts as cut short, even if its cells were well
    // formed; the rows read so far stay in the list.
    if (!ended)
        error = QStringLiteral("no E record");
    return ended;
}

// Gives the displayed text at the model's present position, so after a sort row 0 is the first of
// the sorted list.
QString ModelCell(const TFormLOG& form, int r, int c)
{
    return form.model()->data(form.model()->index(r, c)).toString();
}

} // namespace

TEST_F(LogForm, HundredThousandRowsFilterAndExportForBrowserAndSpreadsheet)
{
    corvan::testing::ScriptedResponder responder;
    db::SqlRunner sql(body->connection());
    // Days run from 1 to 28 and months from 1 to 5, so each date is valid and falls in 2024: i =
    // 31 gives 04/02/2024. The identifiers 1001 to 101000 keep clear of the seeded 1 to 4 and of
    // 999999 below. "Riga;" puts a semicolon into each generated row to try the SYLK doubling.
    sql.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO CFLOG (IDRLOG, IDRUTENTE, DESUTENTE, DTALOG, DESTABELLA, TIPOPERAZIONE, DESOPERAZIONE, DESRICERCA1) "
        "SELECT 1000 + i, 1, CASE WHEN i % 10 = 0 THEN 'VERDI' ELSE 'NERI' END, "
        "CASE WHEN i % 28 + 1 < 10 THEN '0' ELSE '' END || CAST(i % 28 + 1 AS VARCHAR(2)) || '/0' || CAST(i % 5 + 1 AS VARCHAR(1)) "
        "|| '/2024 10.00.00', 'CFTAB' || CAST(i % 7 AS VARCHAR(1)), 'I', 'Riga;' || CAST(i AS VARCHAR(6)), 'R' || CAST(i AS VARCHAR(6)) "
        "FROM n"));
    sql.exec(QStringLiteral("INSERT INTO CFLOG (IDRLOG, DESUTENTE, DTALOG, DESTABELLA, TIPOPERAZIONE, DESOPERAZIONE) "
                            "VALUES (999999, 'A<B&C', '20/05/2024 12.00.00', 'CFLOG', 'U', 'Testo \"virgolettato\"')"));
    TFormLOG form;
    // The generated rows, the three seeded rows of 2024 and the one with markup characters.
    ASSERT_EQ(form.rowCount(), 100000 + 3 + 1);

    // The counts follow from i. VERDI is one row in ten; CFTAB3 takes i = 3, 10, 17 and so on,
    // which makes 14286. "R9999" matches itself and R99990 to R99999, hence 11, and "Riga;5000"
    // likewise matches 5000 and 50000 to 50009.
    const struct {
        const char* field;
        const char* text;
        int rows;
    } filters[] = { { "EdtUtente", "VERDI", 10000 }, { "EdtTabella", "CFTAB3", 14286 }, { "EdtRicerca1", "R9999", 11 },
        { "EdtOperazione", "Riga;5000", 11 } };
    for (const auto& c : filters) {
        auto* e = form.findChild<QLineEdit*>(QLatin1String(c.field));
        e->setText(QString::fromLatin1(c.text));
        ASSERT_TRUE(form.ApplicaRicerca());
        EXPECT_EQ(form.rowCount(), c.rows) << c.field << " " << c.text;
        e->clear();
    }
    // A period inside the working year.
    form.findChild<QLineEdit*>(QStringLiteral("EdtDal"))->setText(QStringLiteral("01/02/2024"));
    form.findChild<QLineEdit*>(QStringLiteral("EdtAl"))->setText(QStringLiteral("29/02/2024"));
    ASSERT_TRUE(form.ApplicaRicerca());
    // February needs i % 5 = 1, a fifth of 100000; no seeded row falls in that month.
    EXPECT_EQ(form.rowCount(), 20000);
    form.findChild<QLineEdit*>(QStringLiteral("EdtAl"))->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    form.findChild<QLineEdit*>(QStringLiteral("EdtDal"))->setText(QStringLiteral("01/01/2024"));
    ASSERT_TRUE(form.ApplicaRicerca());
    const int rows = form.rowCount();

    // The spreadsheet reads back every cell of every row.
    const QString slk = form.Esporta(table::GridExportKind::Slk);
    ASSERT_EQ(slk, QDir(SessionTempFolder()).filePath(QStringLiteral("GridLog.slk")));
    QList<QStringList> cells;
    QString error;
    ASSERT_TRUE(ReadSylk(slk, cells, error)) << error.toStdString();
    // Must hold before the loop, which indexes cells[r + 1] up to the last row.
    ASSERT_EQ(cells.size(), rows + 1);
    EXPECT_EQ(cells[0].value(3), QStringLiteral("Data"));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < TLogModel::Columns; ++c)
            if (cells[r + 1].value(c) != ModelCell(form, r, c)) {
                ADD_FAILURE() << "row " << r << " column " << c << ": " << cells[r + 1].value(c).toStdString();
                // Ends the outer loop as well, so one mismatch is reported instead of possibly a
                // million.
                r = rows;
                break;
            }
    QFile::remove(slk);

    // Plain text: a title line and one line of ten fields per row.
    const QString txt = form.Esporta(table::GridExportKind::Text);
    ASSERT_TRUE(txt.endsWith(QStringLiteral(".txt")));
    {
        // The inner block closes the file before it is removed below.
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        ASSERT_EQ(lines.size(), rows + 2); // the last line break leaves an empty piece
        for (int i = 0; i <= rows; ++i)
            ASSERT_EQ(lines[i].count('\t'), TLogModel::Columns - 1) << i;
    }
    QFile::remove(txt);

    // The browser's view of the page: the one row with markup characters comes back as typed.
    const QString html = form.Esporta(table::GridExportKind::Html);
    ASSERT_TRUE(html.endsWith(QStringLiteral(".html")));
    {
        QFile f(html);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray page = f.readAll();
        EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
        EXPECT_EQ(page.count("<tr>"), rows + 1);
        EXPECT_TRUE(page.contains("A&lt;B&amp;C"));
    }
    QFile::remove(html);
    form.findChild<QLineEdit*>(QStringLiteral("EdtUtente"))->setText(QStringLiteral("A<B"));
    ASSERT_TRUE(form.ApplicaRicerca());
    ASSERT_EQ(form.rowCount(), 1);
    const QString one = form.Esporta(table::GridExportKind::Html);
    QFile f(one);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The page is parsed as rich text, which turns the entities back into characters. The list is
    // cut down to one row first, so the document stays small.
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("A<B&C")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Testo \"virgolettato\"")));
    f.close();
    QFile::remove(one);
    EXPECT_EQ(responder.count(), 0);
}

TEST_F(LogForm, TitleClickSortsByTheDayNotByTheText)
{
    corvan::testing::ScriptedResponder responder;
    TFormLOG form;
    ASSERT_EQ(form.rowCount(), 3);
    // Column 3 holds the date and column 2 the user. Sorted as text, the date column would put
    // BIANCHI first ascending and D'ANGELO first descending, so both date cases tell the two
    // orders apart.
    const struct {
        int column;
        Qt::SortOrder order;
        const char* firstUser;
    } cases[] = { { 3, Qt::AscendingOrder, "ROSSI" }, { 3, Qt::DescendingOrder, "BIANCHI" }, { 2, Qt::AscendingOrder, "BIANCHI" },
        { 0, Qt::DescendingOrder, "BIANCHI" } };
    for (const auto& c : cases) {
        form.grid()->sortByColumn(c.column, c.order);
        EXPECT_EQ(ModelCell(form, 0, 2), QString::fromLatin1(c.firstUser)) << c.column;
    }
    // The chosen order survives a new search.
    form.grid()->sortByColumn(3, Qt::DescendingOrder);
    ASSERT_TRUE(form.ApplicaRicerca());
    EXPECT_EQ(ModelCell(form, 0, 2), QStringLiteral("BIANCHI"));
}
