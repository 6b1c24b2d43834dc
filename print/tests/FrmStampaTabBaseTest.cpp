// The list-print window over a query of the body's schema: chosen columns and order, the cover page
// before the list on a printer (never into a file the user chose), printing from the preview, an
// empty table, and the caller's data set given back as it was.

#include "corvan_paths.h"
#include "print/FrmStampaTabBase.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "platform/report/ReportPreview.h"
#include "testing/ScriptedResponder.h"
#include "testing/TestDatabase.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QRadioButton>
#include <QCheckBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::print;
using namespace corvan::report;

namespace {

// Prints a caller's query as a list through TFormStampaTabBase and reads the resulting PDF files
// back as text. The fixture supplies a small table, the body's options, and hooks that take the
// place of the printer and the print dialog. A test builds the window from column descriptors and
// a data source, calls Stampa or Anteprima, then checks the outcome, the files, the dialogs and
// the message boxes. The window works on the caller's own query and changes its order or opens it,
// so some tests destroy the window first and then check the state of the query.
class Body : public OptionSource {
public:
    // Knows two names and gives no value for others. Together they make the "Comune di Valdoria"
    // that the cover page must show.
    std::optional<QString> option(const QString& name, QChar) const override
    {
        if (name == QLatin1String("TIPENTE")) return QStringLiteral("Comune di");
        if (name == QLatin1String("NOMENTE")) return QStringLiteral("Valdoria");
        return std::nullopt;
    }
};

// Needs the pdftotext program on the path. The -layout option keeps the cells of a row on one
// line, which the patterns joining code and description depend on, and "-" sends the text to
// standard output. If the program cannot start, the result is empty and the checks for expected
// text fail.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A descriptor is split by the section sign: kind, column name, caption. The separator at the end
// belongs to it too.
const QString Cod = QStringLiteral("T\u00a7CODQUERY\u00a7Codice\u00a7");
const QString Des = QStringLiteral("T\u00a7DESQUERY\u00a7Descrizione\u00a7");
// A check-box column starts with C and adds two values, the S and N that FLATTIVO holds in the
// rows below.
const QString Att = QStringLiteral("C\u00a7FLATTIVO\u00a7Attivo\u00a7S\u00a7N");

class ListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        SetPrintOptions(&body);
        conn = test.connection();
        QSqlQuery q(conn);
        // A fatal failure in SetUp makes Google Test skip the test body, so no test goes on
        // without the table. TearDown still runs.
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE TDEFREP (CODQUERY INTEGER PRIMARY KEY, DESQUERY VARCHAR(60), FLATTIVO VARCHAR(1))")))
            << q.lastError().text().toStdString();
        // The session takes over the open connection by its name, so rows inserted through conn
        // are seen by the query.
        session.setConnectionName(conn.connectionName());
        session.setConnected(true);
        // The query's own order is by FLATTIVO, which is neither of the orders the window offers,
        // so a test can tell whether it was put back.
        query = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT CODQUERY, DESQUERY, FLATTIVO FROM TDEFREP ORDER BY FLATTIVO DESC"));
        query->setColumnType(QStringLiteral("CODQUERY"), FieldType::Integer);
        source = std::make_unique<TDataSource>(query.get());
        // each job of the printer lands in a file of its own, in the order printed
        setVirtualPrinter([this] {
            // The number is the size before the append plus one, so the first job is job-1.pdf.
            // Clearing jobs starts again at 1 and reuses the file names, so a round must read its
            // files before the next one prints.
            jobs << dir.filePath(QStringLiteral("job-%1.pdf").arg(jobs.size() + 1));
            return jobs.last();
        });
        // Returning true is the user accepting the dialog; the counter shows how often it came up.
        setPrintDialogHook([this](QPrinter&, QWidget*, int) { ++dialogs; return true; });
    }
    // The printer and dialog hooks capture the fixture, and the print options point to its body
    // member. They are global, so they must be withdrawn before the fixture is destroyed or the
    // next test would reach dead objects.
    void TearDown() override
    {
        setVirtualPrinter({});
        setPrintDialogHook({});
        registerPreviewPlugin(nullptr);
        SetPrintOptions(nullptr);
        setProgramFolder({});
    }
    void addRows()
    {
        QSqlQuery q(conn);
        // By code the rows run Mandati, Impegni, Accertamenti; by description they run exactly the
        // other way. The order on paper therefore shows which sort was used.
        const struct { int cod; const char* des; const char* flag; } rows[] = {
            {3, "Accertamenti per titolo", "S"}, {1, "Mandati emessi nel mese", "N"}, {2, "Impegni aperti", "S"}};
        for (const auto& r : rows) {
            q.prepare(QStringLiteral("INSERT INTO TDEFREP VALUES (?, ?, ?)"));
            q.addBindValue(r.cod);
            q.addBindValue(QString::fromLatin1(r.des));
            q.addBindValue(QString::fromLatin1(r.flag));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }

    // Members are destroyed in reverse order, so the data source goes before the query, the query
    // before the session, and the session before the test database. Keep that order when adding
    // members.
    Body body;
    corvan::testing::TestDatabase test;
    QSqlDatabase conn;
    TCVOraSession session;
    std::unique_ptr<TCVOraQuery> query;
    std::unique_ptr<TDataSource> source;
    corvan::testing::ScriptedResponder boxes;
    QTemporaryDir dir;
    QStringList jobs;
    int dialogs = 0;
};

TEST_F(ListWindow, PrintsTheChosenColumnsAfterTheCoverPage)
{
    addRows();
    query->open();
    {
        // The block ends the window's life before the checks on the query that follow it.
        TFormStampaTabBase f(QStringLiteral("Stampa Elenco Reports"), {Cod, Des}, source.get());
        ASSERT_TRUE(f.Ready());
        f.SetUser(QStringLiteral("ROSSI"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Stampa Elenco Reports"));
        // A new window starts with the order by code and the cover ticked, so the test has to
        // change just the order.
        EXPECT_TRUE(f.RBCodice->isChecked());
        EXPECT_TRUE(f.CBCopertina->isChecked());
        f.RBDescrizione->setChecked(true);
        ASSERT_EQ(f.Stampa(), PrintOutcome::Printed) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        // One dialog serves both jobs, the cover and then the list.
        EXPECT_EQ(dialogs, 1);
        ASSERT_EQ(jobs.size(), 2);
        // The temporary folder disappears with the fixture. When this variable names a folder, the
        // two PDFs are copied there; old copies go first because QFile::copy does not overwrite.
        if (!qEnvironmentVariableIsEmpty("CORVAN_REPORT_KEEP")) {
            const QString keep = qEnvironmentVariable("CORVAN_REPORT_KEEP");
            QFile::remove(keep + QStringLiteral("/elenco-copertina.pdf"));
            QFile::remove(keep + QStringLiteral("/elenco.pdf"));
            QFile::copy(jobs[0], keep + QStringLiteral("/elenco-copertina.pdf"));
            QFile::copy(jobs[1], keep + QStringLiteral("/elenco.pdf"));
        }

        const QString cover = pdfText(jobs[0]);
        EXPECT_TRUE(cover.contains(QRegularExpression(QStringLiteral("Comune di\\s+Valdoria")))) << cover.toStdString();
        EXPECT_TRUE(cover.contains(QStringLiteral("Stampa Elenco Reports")));
        EXPECT_TRUE(cover.contains(QStringLiteral("Descrizione"))); // the order used
        // Text from a row must be absent, which shows that the first job is the cover and not the
        // list.
        EXPECT_FALSE(cover.contains(QStringLiteral("Impegni aperti")));

        const QString list = pdfText(jobs[1]);
        EXPECT_TRUE(list.contains(QStringLiteral("Stampa Elenco Reports")));
        EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("Codice\\s+Descrizione")))) << list.toStdString();
        EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("\\b3\\s+Accertamenti per titolo"))));
        // indexOf gives -1 for a missing text. With Accertamenti found just above, a missing
        // Impegni fails this comparison and a missing Mandati fails the next, so the pair checks
        // presence as well as order.
        EXPECT_LT(list.indexOf(QStringLiteral("Accertamenti")), list.indexOf(QStringLiteral("Impegni")));
        EXPECT_LT(list.indexOf(QStringLiteral("Impegni")), list.indexOf(QStringLiteral("Mandati")));
        EXPECT_TRUE(list.contains(QRegularExpression(QStringLiteral("TOTALE\\s+:\\s+3"))));
        EXPECT_TRUE(list.contains(QStringLiteral("Pagina 1 di 1")));
        EXPECT_FALSE(list.contains(QStringLiteral("Attivo"))); // two descriptors: no check-box column
        EXPECT_EQ(query->orderBy(), QStringLiteral("DESQUERY"));
    }
    // the caller's query is given back its own order, and stays open
    EXPECT_TRUE(query->active());
    EXPECT_EQ(query->orderBy(), QStringLiteral("FLATTIVO DESC"));
}

TEST_F(ListWindow, CoverGoesFirstOnlyWhenTickedAndNotIntoAFile)
{
    addRows();
    query->open();
    // The jobs value counts what reached the virtual printer: 2 for cover and list, 1 for the list
    // alone, 0 when the output goes to the chosen file.
    struct Case { const char* what; bool cover; bool toFile; int jobs; bool coverInFile; };
    const Case cases[] = {
        {"cover ticked, to the printer", true, false, 2, false},
        {"cover unticked", false, false, 1, false},
        {"cover ticked, to a file chosen in the dialog", true, true, 0, false},
    };
    for (const Case& c : cases) {
        jobs.clear();
        const QString file = dir.filePath(QStringLiteral("scelto.pdf"));
        // The name is the same in each round, so an old file is removed before it could be read as
        // new output.
        QFile::remove(file);
        // Replaces the fixture's hook, so dialogs are not counted in this test. It refers to
        // variables of the current round and is therefore set again in each one.
        setPrintDialogHook([&](QPrinter& p, QWidget*, int) {
            // Changes the printer the way a user does who picks a file in the dialog. The window
            // must notice this and leave the cover out.
            if (c.toFile) { p.setOutputFormat(QPrinter::PdfFormat); p.setOutputFileName(file); }
            return true;
        });
        TFormStampaTabBase f(QStringLiteral("Elenco"), {Cod, Des, Att}, source.get());
        f.CBCopertina->setChecked(c.cover);
        ASSERT_EQ(f.Stampa(), PrintOutcome::Printed) << c.what;
        ASSERT_EQ(jobs.size(), c.jobs) << c.what;
        const QString list = pdfText(c.toFile ? file : jobs.last());
        EXPECT_TRUE(list.contains(QStringLiteral("Attivo"))) << c.what; // the third descriptor's caption
        EXPECT_TRUE(list.contains(QStringLiteral("Mandati emessi nel mese"))) << c.what;
        // This phrase belongs to the cover, so its absence shows that the cover was not merged
        // into the list. The last line of the loop finds it in the first of two jobs.
        EXPECT_FALSE(list.contains(QStringLiteral("Ordinamento per"))) << c.what;
        if (c.jobs == 2) EXPECT_TRUE(pdfText(jobs.first()).contains(QStringLiteral("Ordinamento per"))) << c.what;
    }
}

// Plays the user in the preview window: prints from it or closes it.
class PreviewUser : public PreviewPlugin {
public:
    explicit PreviewUser(bool print) : m_print(print) {}
    void beforePreview(ReportPreview& w) override
    {
        ++shown;
        // Runs from the event loop after beforePreview has returned, not inside it. With w as the
        // context object, the call is dropped if the window is destroyed first. The window is
        // closed in both cases, printed or not.
        QTimer::singleShot(0, &w, [this, &w] {
            if (m_print) w.print();
            w.reject();
        });
    }
    int shown = 0;

private:
    bool m_print;
};

TEST_F(ListWindow, PreviewPrintsTheCoverOnlyWhenTheUserPrintsFromIt)
{
    addRows();
    query->open();
    TFormStampaTabBase f(QStringLiteral("Elenco"), {Cod, Des}, source.get());
    // The same window serves both rounds, so a preview closed without printing must leave it able
    // to print in the next.
    for (bool print : {false, true}) {
        jobs.clear();
        auto user = std::make_shared<PreviewUser>(print);
        registerPreviewPlugin(user);
        // Anteprima returns true when something was printed from the preview and false when it was
        // just closed.
        EXPECT_EQ(f.Anteprima(), print);
        EXPECT_EQ(user->shown, 1);
        ASSERT_EQ(jobs.size(), print ? 2 : 0) << "printed from the preview: " << print;
        if (print) {
            EXPECT_TRUE(pdfText(jobs[0]).contains(QStringLiteral("Ordinamento per")));
            EXPECT_TRUE(pdfText(jobs[1]).contains(QStringLiteral("Impegni aperti")));
        }
    }
}

TEST_F(ListWindow, EmptyTableSaysReportVuotoAndAClosedDataSetIsClosedAgain)
{
    ASSERT_FALSE(query->active());
    {
        // The query is closed at this point and the window has to open it. The block destroys the
        // window, which must then close the query again, whereas a query that was open beforehand
        // stays open.
        TFormStampaTabBase f(QStringLiteral("Elenco"), {Cod, Des}, source.get());
        ASSERT_TRUE(f.Ready());
        EXPECT_TRUE(query->active()); // opened by the window
        EXPECT_EQ(f.Stampa(), PrintOutcome::Cancelled);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("Report Vuoto"));
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
        // The empty table is noticed before the print dialog, so the user is never asked for a
        // printer with nothing to print.
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(jobs.isEmpty());
    }
    EXPECT_FALSE(query->active());
}

TEST_F(ListWindow, DataSetThatCannotOpenIsReportedAndTheWindowIsNotShown)
{
    // Building a query on a missing table does not fail by itself; the error comes when the window
    // tries to open it. Query and source are declared before the window so that they outlive it.
    TCVOraQuery broken(&session, QStringLiteral("SELECT CODQUERY, DESQUERY FROM TABELLA_INESISTENTE"));
    TDataSource src(&broken);
    TFormStampaTabBase f(QStringLiteral("Elenco"), {Cod, Des}, &src);
    EXPECT_FALSE(f.Ready());
    // The one error box comes from building the window. Stampa may still be called afterwards: it
    // returns Cancelled and prints nothing.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, int(IconError));
    EXPECT_EQ(f.Stampa(), PrintOutcome::Cancelled);
    EXPECT_TRUE(jobs.isEmpty());
}

} // namespace
