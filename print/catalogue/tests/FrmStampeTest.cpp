/*
 * Runs the report catalogue's window and its embedded frame against a small CFQUERY table and
 * checks the results a user would meet: tree nodes, button states, message boxes, generated SQL,
 * previews and exported rows. The fixture fills the tables and hands its connection to the forms
 * through the database provider, so a form has to be built after SetUp. A test usually looks up a
 * report by title, makes it current in the tree and then runs, exports or previews it, while a
 * ScriptedResponder records the boxes. The save hook, document opener, preview plugin and grid
 * settings outlive a window, so tests that change them restore or remove them at the end.
 */
#include "print/catalogue/FrmStampe.h"
#include "core/controls/CVwwDBGrid.h"
#include "testing/ScriptedResponder.h"
#include "testing/TestDatabase.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QHeaderView>
#include <QSettings>
#include <QTableWidget>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include "core/table/DataSetHelpers.h"
#include <gtest/gtest.h>

namespace {

class FrmStampeFixture : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on half-built
    // tables.
    void SetUp() override
    {
        db = tdb.connection();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE CFQUERY (CODQUERY VARCHAR(10), DESQUERY VARCHAR(300), NOTSQL VARCHAR(4000), "
                           "CODTPQUERY VARCHAR(10), DESREPORTFILENAME VARCHAR(100), COLLMENU VARCHAR(500))"));
        ASSERT_TRUE(q.exec("CREATE TABLE RPTP (NOME VARCHAR(20), IMPORTO BIGINT)"));
        ASSERT_TRUE(q.exec("INSERT INTO RPTP VALUES ('ROSSI', 100)"));
        // NONCE is a table that SetUp does not create: the report can be listed in the tree, but
        // running it makes the database reject the query.
        add("GUASTO", "Report guasto", "SELECT ,,,,, X.A [A] FROM NONCE X", "ELENCHI", "Elenchi");
        add("NOMI", "Per nome", "SELECT ,,,,, P.NOME [Nome], P.IMPORTO [Importo:80:True:E2] FROM RPTP P "
                                "WHERE P.NOME = [TXT:Nome]", "ELENCHI", "Elenchi");
        add("SOLO", "Singolo", "SELECT ,,,,, P.NOME [Nome] FROM RPTP P", "RPTSINGOLO", "Singoli");
        // The provider reads db through the captured fixture, so a form may use it only while this
        // test's fixture is alive.
        corvan::TFormStampe::setDatabaseProvider([this] { return db; });
    }
    // COLLMENU is not among the inserted columns and stays null, so a report belongs to no menu
    // node until a test updates it.
    void add(const char* code, const char* des, const char* sql, const char* type, const char* folder)
    {
        QSqlQuery q(db);
        q.prepare("INSERT INTO CFQUERY (CODQUERY, DESQUERY, NOTSQL, CODTPQUERY, DESREPORTFILENAME) VALUES (?, ?, ?, ?, ?)");
        // Values are bound by position, so the order in these braces must follow the column list
        // of the INSERT.
        for (const char* v : { code, des, sql, type, folder })
            q.addBindValue(QString::fromUtf8(v));
        // A failure leaves add only, because ASSERT returns from the function it stands in; a test
        // that calls add carries on to its next line.
        ASSERT_TRUE(q.exec());
    }
    // Searches the children of the headings, one level down, and gives the first whose title
    // matches, so titles must differ between reports. Returns null when the title is not listed.
    QTreeWidgetItem* report(QTreeWidget* t, const QString& title)
    {
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
                if (t->topLevelItem(i)->child(j)->text(0) == title)
                    return t->topLevelItem(i)->child(j);
        return nullptr;
    }
    // Declared before db so that it is destroyed after it: members go in reverse order, and the
    // connection handle is dropped while its database object still exists.
    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
};

TEST_F(FrmStampeFixture, FailingQueryIsNamedAndCheckedEmptyValueDisablesRun)
{
    corvan::testing::ScriptedResponder boxes;
    // The condition drops SOLO by its type. GUASTO and NOMI share the folder Elenchi, which leaves
    // a single heading.
    corvan::TFormStampe f("Stampe", "( ( CODTPQUERY <> 'RPTSINGOLO' ) AND ( CODTPQUERY <> 'FILTRO' ) )");
    auto* tree = f.findChild<QTreeWidget*>("DBTreeViewStampe");
    auto* preview = f.findChild<QPushButton*>("BtnAnteprima");
    ASSERT_TRUE(tree && preview);
    EXPECT_EQ(tree->topLevelItemCount(), 1); // the single report is left out
    EXPECT_FALSE(preview->isEnabled());      // a heading is selected

    tree->setCurrentItem(report(tree, "Report guasto"));
    ASSERT_TRUE(preview->isEnabled());
    const auto run = f.EseguiReport("Screen");
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.contains("Errore")) << boxes.boxes()[0].text.toStdString();
    EXPECT_NE(boxes.boxes()[0].text, "Report Vuoto");

    tree->setCurrentItem(report(tree, "Per nome"));
    auto* list = f.findChild<QListWidget*>("LBParam");
    auto* edit = f.findChild<QLineEdit*>("EdtText");
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(preview->isEnabled()); // unchecked: no filter
    // A ticked line asks for a filter, and with no value there is nothing to compare, so the run
    // is blocked until text is typed.
    list->item(0)->setCheckState(Qt::Checked);
    EXPECT_FALSE(preview->isEnabled());
    QTest::keyClicks(edit, "bianchi");
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_EQ(list->item(0)->text().toStdString(), "Nome = BIANCHI");
    boxes.clear();
    // The typed name is not in RPTP, so the query succeeds without rows. That counts as a
    // successful run with empty set, and is told to the user by its own box, unlike the error
    // above.
    const auto none = f.EseguiReport("Screen");
    EXPECT_TRUE(none.ok && none.empty);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.boxes()[0].text.toStdString(), "Report Vuoto");
}

} // namespace

#include "print/catalogue/FrameStampePers.h"

namespace {

TEST_F(FrmStampeFixture, FrameListsOnlyTheReportsOfTheNode)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("UPDATE CFQUERY SET COLLMENU = '3;12;40' WHERE CODQUERY = 'NOMI'"));
    ASSERT_TRUE(q.exec("UPDATE CFQUERY SET COLLMENU = '1' WHERE CODQUERY = 'SOLO'"));
    corvan::TFrameFrasko frame;
    frame.Inizializza(nullptr);
    frame.MostraPerNodo(12);
    EXPECT_TRUE(frame.reportCodes().isEmpty()); // folded: nothing read
    // Unfolds the frame; the checks below depend on this, since a folded frame does not read the
    // node's reports.
    frame.BtnExpCollClick();
    // Entries of COLLMENU are matched whole. With '3;12;40' node 2 finds nothing although 12
    // contains a 2, node 4 nothing although 40 starts with 4, and node 1 gives SOLO without NOMI.
    const std::pair<qint64, QStringList> cases[] = { { 12, { "NOMI" } }, { 3, { "NOMI" } }, { 40, { "NOMI" } },
        { 1, { "SOLO" } }, { 2, {} }, { 4, {} } };
    for (const auto& [node, codes] : cases) {
        frame.MostraPerNodo(node);
        EXPECT_EQ(frame.reportCodes(), codes) << node;
    }
    // the tree hidden for the single report of node 1 shows again for a node with a list
    frame.MostraPerNodo(1);
    // isHidden tells whether the tree itself was hidden; isVisible would also depend on the frame
    // being on screen, which this test never asks for.
    EXPECT_TRUE(frame.Engine()->DBTreeViewStampe->isHidden());
    frame.MostraPerNodo(12);
    EXPECT_FALSE(frame.Engine()->DBTreeViewStampe->isHidden());
    EXPECT_EQ(frame.Engine()->DBTreeViewStampe->currentItem(), frame.Engine()->DBTreeViewStampe->topLevelItem(0));
}

} // namespace

#include "print/catalogue/CatalogueContext.h"
#include "print/catalogue/CatalogueEngine.h"

#include <QTableWidget>

#include <QAbstractButton>
#include <QRadioButton>

namespace {

TEST_F(FrmStampeFixture, ChartReportOptionsAndTotalsMode)
{
    // Five commas separate the leading grouping slots from the detail columns: GRAF fills one slot
    // and leaves four empty, GRAF2 below fills two and leaves three.
    add("GRAF", "Grafico per area", "SELECT  P.NOME [Nome:100:False:],,,,, {SUM(P.IMPORTO)} Y [Totale:80:True:E2:False:False] "
        "FROM RPTP P GROUP BY P.NOME, P.IMPORTO", "GRAFICO", "Grafici");
    add("GRAF2", "Grafico a due livelli", "SELECT  P.NOME [Nome:100:False:], P.IMPORTO [Imp:100:False:],,,, P.NOME [N] FROM RPTP P",
        "GRAFICO", "Grafici");
    corvan::testing::ScriptedResponder boxes;
    corvan::TFormStampe f("Stampe", "( ( CODTPQUERY <> 'RPTSINGOLO' ) AND ( CODTPQUERY <> 'FILTRO' ) )");
    corvan::catalogue::TCatalogueEngine& e = *f.Engine();
    auto* tree = e.DBTreeViewStampe;
    EXPECT_TRUE(e.Panel7->isHidden()); // a heading
    tree->setCurrentItem(report(tree, "Per nome"));
    EXPECT_TRUE(e.Panel7->isHidden());

    tree->setCurrentItem(report(tree, "Grafico per area"));
    EXPECT_FALSE(e.Panel7->isHidden());
    EXPECT_TRUE(e.BtVertBar->isChecked());
    EXPECT_FALSE(e.BtLineare->isEnabled()); // one grouping
    EXPECT_FALSE(e.BtPunti->isEnabled());
    EXPECT_TRUE(e.BtTorta->isEnabled());
    EXPECT_TRUE(e.Definizione().singleGrouping);
    // FinalSql is read after PreparaQueryReport has built it, so the preparation is repeated below
    // once the mode has changed.
    ASSERT_TRUE(e.PreparaQueryReport());
    EXPECT_TRUE(e.FinalSql().startsWith("SELECT P.NOME")) << e.FinalSql().toStdString();
    e.RbTotali->setChecked(true); // the definition is read again for the totals
    EXPECT_EQ(e.Definizione().usedGroupings(), 0);
    ASSERT_TRUE(e.PreparaQueryReport());
    // totals mode: the first column goes and the GROUP BY keeps what follows its first comma
    EXPECT_FALSE(e.FinalSql().contains("P.NOME,")) << e.FinalSql().toStdString();
    // GROUP BY P.NOME, P.IMPORTO loses the text up to its first comma, while the blank after that
    // comma stays; hence the two spaces expected here.
    EXPECT_TRUE(e.FinalSql().contains("GROUP BY  P.IMPORTO")) << e.FinalSql().toStdString();

    e.RbDettagli->setChecked(true);
    tree->setCurrentItem(report(tree, "Grafico a due livelli"));
    EXPECT_FALSE(e.BtTorta->isEnabled()); // two groupings: the pie only for the totals
    e.RbTotali->setChecked(true);
    EXPECT_TRUE(e.BtTorta->isEnabled());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(FrmStampeFixture, SingleReportOfTheFrameAndSaveAsksBeforeOverwriting)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("UPDATE CFQUERY SET COLLMENU = '5' WHERE CODQUERY IN ('SOLO', 'NOMI')"));
    // The answers are used in order: No for the first overwrite question, Yes for the second.
    corvan::testing::ScriptedResponder boxes({ corvan::ResultNo, corvan::ResultYes });
    corvan::TFrameFrasko frame;
    frame.Inizializza(nullptr);
    frame.BtnExpCollClick();
    frame.MostraPerNodo(5);
    corvan::catalogue::TCatalogueEngine& e = *frame.Engine();
    // the last row read is a single report: it is chosen and the tree is hidden
    EXPECT_EQ(e.LastType().toStdString(), "RPTSINGOLO");
    EXPECT_TRUE(e.DBTreeViewStampe->isHidden());
    ASSERT_TRUE(e.ReportNodeSelected());
    EXPECT_EQ(e.DBTreeViewStampe->currentItem()->text(0).toStdString(), "Singolo");
    EXPECT_EQ(frame.height(), 487);
    EXPECT_TRUE(frame.BtnEsporta->isEnabled());

    corvan::TFormStampe f("Stampe", "");
    auto* tree = f.findChild<QTreeWidget*>("DBTreeViewStampe");
    tree->setCurrentItem(report(tree, "Singolo"));
    // Loads the report's rows into DBGridRigheSel, from which the later save takes them; RPTP has
    // one row, so the grid has one.
    f.Engine()->BtnEsportaClick();
    ASSERT_EQ(f.Engine()->DBGridRigheSel->rowCount(), 1);
    QTemporaryDir dir;
    const QString path = dir.filePath("righe.xls");
    {
        // The file object closes at the end of this block, so its text is on disk before the first
        // save looks for an existing file.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vecchio");
    }
    // Works on a copy of the current environment, so that replacing the file dialog leaves the
    // other hooks as they were.
    auto env = corvan::catalogue::CurrentCatalogueEnvironment();
    env.saveFileName = [&path](QWidget*, const QString&, const QString&) { return path; };
    corvan::catalogue::SetCatalogueEnvironment(env);
    QStringList opened;
    auto previous = corvan::table::SetDocumentOpener([&opened](const QString& p) { opened << p; });
    boxes.clear();
    f.Engine()->BtnSaveToFileClick(); // No: the file stays
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text.toStdString(), "Il File righe.xls è esistente. Sovrascrivere? ");
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), "vecchio");
    // Closed so that the second save can replace the file, and so that the next open reads it from
    // the start.
    kept.close();
    f.Engine()->BtnSaveToFileClick(); // Si
    // Counted since the clear: the question answered No, the question answered Yes and the
    // completion message.
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.last().text.toStdString(), "Esportazione completata");
    EXPECT_EQ(opened, QStringList({ path }));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("ROSSI"));
    corvan::table::SetDocumentOpener(previous);
    // The hook holds a reference to the local path, so it has to go before the test returns.
    env.saveFileName = {};
    corvan::catalogue::SetCatalogueEnvironment(env);
}

} // namespace

#include "platform/report/ReportPreview.h"
#include <QTimer>

namespace {

// Closes every preview as soon as it shows, and counts them.
class ClosingPreview final : public corvan::report::PreviewPlugin {
public:
    void beforePreview(corvan::report::ReportPreview& preview) override
    {
        ++shown;
        pages = preview.document().pageCount();
        // A direct reject would come before the dialog is running. The zero timer fires once the
        // event loop turns, and with the preview as its context it is dropped if the dialog is
        // destroyed first.
        QTimer::singleShot(0, &preview, &QDialog::reject);
    }
    int shown = 0;
    int pages = 0;
};

TEST_F(FrmStampeFixture, PreviewShowsTheReportWithoutTheCover)
{
    // Shared with the plugin registry, so the test can still read the counters after the preview
    // has closed.
    auto plugin = std::make_shared<ClosingPreview>();
    auto previous = corvan::report::previewPlugin();
    corvan::report::registerPreviewPlugin(plugin);
    corvan::testing::ScriptedResponder boxes;
    corvan::TFormStampe f("Stampe", "( ( CODTPQUERY <> 'RPTSINGOLO' ) AND ( CODTPQUERY <> 'FILTRO' ) )");
    auto* tree = f.findChild<QTreeWidget*>("DBTreeViewStampe");
    tree->setCurrentItem(report(tree, "Per nome"));
    // The name parameter is left unticked, so no filter applies, the row is found and the box for
    // an empty report does not appear.
    f.BtnAnteprima->click();
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(plugin->shown, 1);
    EXPECT_GE(plugin->pages, 1);
    ASSERT_TRUE(f.Engine()->LastDocument());
    EXPECT_FALSE(f.Engine()->LastCover()); // a preview prints no cover
    EXPECT_EQ(f.Engine()->Device().toStdString(), "Screen");
    corvan::report::registerPreviewPlugin(previous);
}

} // namespace

namespace {

// The rows' grid keeps the columns as the user left them, each report its own, also in a window
// opened later.
TEST_F(FrmStampeFixture, ExportGridKeepsItsColumnLayoutPerReport)
{
    add("DUE", "Due colonne", "SELECT ,,,,, P.NOME [Nome], P.IMPORTO [Importo] FROM RPTP P", "ELENCHI", "Elenchi");
    corvan::testing::ScriptedResponder boxes;
    auto exportRows = [this](corvan::TFormStampe& f, const char* title) {
        auto* tree = f.findChild<QTreeWidget*>("DBTreeViewStampe");
        tree->setCurrentItem(report(tree, QString::fromUtf8(title)));
        f.Engine()->BtnEsportaClick();
        return f.Engine()->DBGridRigheSel->horizontalHeader();
    };
    QString key;
    {
        // The inner scope destroys this window, so the one opened below can get the layout from
        // the stored settings alone.
        corvan::TFormStampe f("Stampe", "");
        QHeaderView* header = exportRows(f, "Due colonne");
        key = corvan::controls::GridSettingsKey(f.Engine()->DBGridRigheSel) + QStringLiteral("/DUE");
        ASSERT_EQ(header->count(), 2);
        // moveSection takes visual positions, resizeSection a logical index. The amount column
        // keeps logical index 1, now stands at visual position 0 and gets the width 157.
        header->moveSection(1, 0);
        header->resizeSection(1, 157);
        // another run of the same report keeps it
        header = exportRows(f, "Due colonne");
        EXPECT_EQ(header->visualIndex(1), 0);
        EXPECT_EQ(header->sectionSize(1), 157);
    }
    corvan::TFormStampe f("Stampe", "");
    QHeaderView* header = exportRows(f, "Singolo");
    ASSERT_EQ(header->count(), 1);
    // The one-column report must not pick up the layout stored for DUE.
    EXPECT_EQ(header->visualIndex(0), 0);
    header = exportRows(f, "Due colonne");
    EXPECT_EQ(header->visualIndex(1), 0);
    EXPECT_EQ(header->sectionSize(1), 157);
    // Moving a section changes its visual place only, so logical item 1 is still the amount
    // column.
    EXPECT_EQ(f.Engine()->DBGridRigheSel->horizontalHeaderItem(1)->text().toStdString(), "IMPORTO");
    EXPECT_EQ(boxes.count(), 0);
    // QSettings persists beyond the process; a leftover layout would be applied in the next run of
    // this test.
    QSettings().remove(key);
}

} // namespace
