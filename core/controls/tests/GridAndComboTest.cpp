// The grid and the look-up combo over real data sets.
#include "ControlsTestSupport.h"

#include "core/controls/CVColors.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "testing/ScriptedResponder.h"
#include "testing/TestDatabase.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;
using corvan::controls::testing::TestWindow;

namespace {

// Drives the grid and the look-up combo as a user would, with title clicks, dragged widths and
// chosen entries, and reads the outcome from the data sets, the header and the stored settings.
// Grid tests share a small table, an open query and a settings folder of their own; a grid saves
// its layout when it is destroyed and finds it again by the names of its window and itself. Many
// checks compare pixel widths with the measured text, so they hold for whatever font is in use.
// The combo tests use memory tables instead, one for the choices and one for the record being
// edited.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before a grid is made, as the path counts for QSettings objects created
        // afterwards. Where the native format is a file under this path, layouts stay within the
        // test's own folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        db = tdb.connection();
        exec(QStringLiteral("CREATE TABLE CAPITOLI (CODICE INTEGER, DESCR VARCHAR(40))"));
        // Sorted by code the descriptions run Gamma, Beta, Alfa, the reverse of their alphabet,
        // and unsorted Beta comes first. The first row alone therefore tells which order is in
        // force.
        exec(QStringLiteral("INSERT INTO CAPITOLI (CODICE, DESCR) VALUES (2, 'Beta'), (1, 'Gamma'), (3, 'Alfa')"));
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
        query = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT CODICE, DESCR FROM CAPITOLI"));
        query->setObjectName(QStringLiteral("QryCapitoli"));
        query->open();
        source.setDataSet(query.get());
    }

    void exec(const QString& sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << qPrintable(q.lastError().text());
    }

    // The grid has both a parent window and a unique_ptr. The pointer deletes it first, which
    // takes it off the window's children, so it is not deleted twice. Its fixed name makes two
    // grids from here share one saved layout.
    std::unique_ptr<TCVwwDBGrid> makeGrid()
    {
        auto grid = std::make_unique<TCVwwDBGrid>(&win.window);
        grid->setObjectName(QStringLiteral("GrdCapitoli"));
        grid->SetDataSource(&source);
        grid->SetColumns({ QStringLiteral("CODICE"), QStringLiteral("DESCR") });
        grid->resize(300, 150);
        grid->show();
        QApplication::processEvents();
        return grid;
    }

    // The section is the column's logical number; its position on screen is asked from the header,
    // so moved columns are hit too. Five pixels in keeps the click off the section's left edge,
    // where a press could start a resize.
    static void clickTitle(TCVwwDBGrid& grid, int section)
    {
        QHeaderView* h = grid.horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    }

    // Moves the query to its first record, so a test that cares about the current row must not
    // call it in between.
    QString firstDescr()
    {
        query->first();
        return query->fieldByName(QStringLiteral("DESCR"))->asString();
    }

    // Declared first and so removed last, after anything in the fixture that could still use the
    // settings.
    QTemporaryDir settingsDir;
    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
    TCVOraSession session;
    std::unique_ptr<TCVOraQuery> query;
    TDataSource source;
    TestWindow win;
};

TEST_F(GridTest, TitleClicksSortAscendingDescendingAscending)
{
    auto grid = makeGrid();
    QStringList seen;
    QObject::connect(grid.get(), &TCVwwDBGrid::TitleButtonClick, [&](const QString& f) { seen.append(f); });
    struct Step {
        const char* order;
        const char* first;
        int image;
    };
    // From no order at all: the first click gives code 1, Gamma; the second, descending, code 3,
    // Alfa; the third goes back to ascending rather than to unsorted.
    const Step steps[] = { { "CODICE", "Gamma", 0 }, { "CODICE DESC", "Alfa", 1 }, { "CODICE", "Gamma", 0 } };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.order);
        clickTitle(*grid, 0);
        EXPECT_EQ(query->orderBy(), QString::fromUtf8(s.order));
        EXPECT_EQ(firstDescr(), QString::fromUtf8(s.first));
        EXPECT_EQ(grid->TitleImage(0), s.image);
        EXPECT_EQ(grid->TitleImage(1), -1);
        EXPECT_EQ(grid->horizontalHeader()->sortIndicatorSection(), 0);
    }
    // DESCR is not part of the current order, so it starts ascending and puts Alfa first.
    clickTitle(*grid, 1);
    EXPECT_EQ(query->orderBy(), QStringLiteral("DESCR"));
    EXPECT_EQ(firstDescr(), QStringLiteral("Alfa"));
    // The signal came once per click: three on the first title, one on the second.
    EXPECT_EQ(seen.size(), 4);
}

TEST_F(GridTest, AFailedReopenPutsThePreviousOrderBack)
{
    query->close();
    // The order is written in the text itself, and orderBy() reports it from there.
    query->setSql(QStringLiteral("SELECT CODICE, DESCR, 1 AS CALCOLO FROM CAPITOLI ORDER BY DESCR"));
    query->open();
    // CALCOLO is no column of the table: ordering by it works on both engines, so order by a name
    // that the text does not select instead.
    EXPECT_TRUE(ResortDataSet(query.get(), QStringLiteral("NONESISTE")));
    // The true above does not mean that the new field was taken: the order is still DESCR and the
    // data set is open on it. Whoever needs to know the order in force has to read orderBy().
    EXPECT_EQ(query->orderBy(), QStringLiteral("DESCR"));
    EXPECT_TRUE(query->active());
    EXPECT_EQ(firstDescr(), QStringLiteral("Alfa"));
}

TEST_F(GridTest, AMemoryDataSetKeepsItsOrderAndShowsNoImages)
{
    TDataSet memory;
    memory.addField(QStringLiteral("CODICE"), FieldType::Integer);
    memory.open();
    // Added as 2, then 1: had the click sorted the rows, 1 would come first.
    memory.appendRecord({ 2 });
    memory.appendRecord({ 1 });
    TDataSource memorySource(&memory);
    TCVwwDBGrid grid(&win.window);
    grid.SetDataSource(&memorySource);
    grid.show();
    clickTitle(grid, 0);
    memory.first();
    EXPECT_EQ(memory.fieldByName(QStringLiteral("CODICE"))->asInteger(), 2);
    EXPECT_EQ(grid.TitleImage(0), -1);
    EXPECT_FALSE(grid.horizontalHeader()->isSortIndicatorShown());
}

TEST_F(GridTest, LayoutIsRestoredAtTheNextOpening)
{
    {
        auto grid = makeGrid();
        // The key ends in the object names of the window and the grid, so renaming either one
        // leaves a saved layout behind.
        EXPECT_EQ(grid->SettingsKey(), QStringLiteral("SOFTWARE/OSTREVAN/GRIDSETTING/FormProva/GrdCapitoli"));
        grid->horizontalHeader()->resizeSection(1, 211);
        // Moves the description from second to first place. The grid goes at the end of this
        // block, and that is when width and place are saved.
        grid->horizontalHeader()->moveSection(1, 0);
    }
    auto grid = makeGrid();
    // sectionSize takes the logical column, which is still 1 after the move; logicalIndex(0) asks
    // which column stands first on screen.
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), 211);
    EXPECT_EQ(grid->horizontalHeader()->logicalIndex(0), 1);
}

TEST_F(GridTest, TheDesignedColumnsAreKeptWithTheLayoutAndGoWithIt)
{
    // The temporary grid lives just for this check. It is asked before its own closing saves
    // anything.
    EXPECT_TRUE(makeGrid()->SavedFields().isEmpty()) << "nothing saved before the first closing";
    {
        auto grid = makeGrid();
        // Replaces the two columns from makeGrid, so the layout saved at the end of the block
        // lists DESCR alone.
        grid->SetColumns({ QStringLiteral("DESCR") });
    }
    // read before the grid is designed: what it is to be designed from
    TCVwwDBGrid grid(&win.window);
    grid.setObjectName(QStringLiteral("GrdCapitoli"));
    // The names are enough to find the saved fields; the grid has neither a data source nor
    // columns yet.
    EXPECT_EQ(grid.SavedFields(), QStringList { QStringLiteral("DESCR") });
    // the layout of one column does not fit the two designed again: dropped, with its columns
    grid.SetDataSource(&source);
    grid.SetColumns({ QStringLiteral("CODICE"), QStringLiteral("DESCR") });
    EXPECT_FALSE(grid.RestoreLayout());
    EXPECT_TRUE(grid.SavedFields().isEmpty());
}

TEST_F(GridTest, ALayoutThatNoLongerFitsIsDropped)
{
    {
        // The inner block matters: the entry is written out when this object goes, before the grid
        // looks for it.
        QSettings settings;
        settings.beginWriteArray(QStringLiteral("SOFTWARE/OSTREVAN/GRIDSETTING/FormProva/GrdCapitoli/Columns"));
        settings.setArrayIndex(0);
        // A single entry, while makeGrid designs two columns. The width of 250 is a mark that
        // would show if the entry were applied after all.
        settings.setValue(QStringLiteral("Entry"), QStringLiteral("250;;CODICE"));
        settings.endArray();
    }
    auto grid = makeGrid();
    EXPECT_NE(grid->horizontalHeader()->sectionSize(0), 250) << "fewer entries than columns: the design wins";
    QSettings settings;
    // QSettings keeps an array's length under "size", so the missing key shows that the layout was
    // removed and not just passed over.
    EXPECT_FALSE(settings.contains(QStringLiteral("SOFTWARE/OSTREVAN/GRIDSETTING/FormProva/GrdCapitoli/Columns/size")));
}

TEST_F(GridTest, ColumnsAreWideEnoughForTheirTexts)
{
    const QString longest = QStringLiteral("Contributi straordinari alle scuole");
    exec(QStringLiteral("INSERT INTO CAPITOLI (CODICE, DESCR) VALUES (4, '%1')").arg(longest));
    // The open query does not know the inserted row; it has to be opened again before the grid
    // measures its texts.
    query->close();
    query->open();
    auto grid = makeGrid();
    const int needed = grid->fontMetrics().horizontalAdvance(longest);
    EXPECT_GE(grid->columnWidth(1), needed) << "the longest description is not cut";

    // designed before its data set opens: sized when it opens, as if designed after
    TCVOraQuery later(&session, QStringLiteral("SELECT CODICE, DESCR FROM CAPITOLI"));
    TDataSource laterSource;
    laterSource.setDataSet(&later);
    TCVwwDBGrid early(&win.window);
    early.SetDataSource(&laterSource);
    early.SetColumns({ QStringLiteral("CODICE"), QStringLiteral("DESCR") });
    early.resize(300, 150);
    early.show();
    // With the data set closed there are no rows to measure, so this is the width without them.
    const int before = early.columnWidth(1);
    later.open();
    // Gives the grid the chance to do any sizing that waits for the event loop.
    QApplication::processEvents();
    EXPECT_GT(early.columnWidth(1), before);
    // Both grids show the same rows, so the order of designing and opening must make no difference
    // to the width.
    EXPECT_EQ(early.columnWidth(1), grid->columnWidth(1));

    // a width the user gave stays when the list is read again
    early.horizontalHeader()->resizeSection(1, 77);
    later.close();
    later.open();
    QApplication::processEvents();
    EXPECT_EQ(early.columnWidth(1), 77);
}

TEST_F(GridTest, AnAmountColumnShowsAHundredMillionsWhole)
{
    TCVOraQuery amounts(&session, QStringLiteral("SELECT CODICE, 99999999999 AS IMPORTO FROM CAPITOLI"));
    // Set before opening, so that the plain number in the text arrives as an amount and is
    // formatted like one.
    amounts.setColumnType(QStringLiteral("IMPORTO"), FieldType::Amount);
    TDataSource source;
    source.setDataSet(&amounts);
    amounts.open();
    TCVwwDBGrid grid(&win.window);
    grid.SetDataSource(&source);
    grid.SetColumns({QStringLiteral("CODICE"), QStringLiteral("IMPORTO")});
    grid.show();
    QApplication::processEvents();
    // Measured as the model formats it, separators included, because that text is longer than the
    // bare digits.
    const QString shown = grid.model()->data(grid.model()->index(0, 1), Qt::DisplayRole).toString();
    ASSERT_FALSE(shown.isEmpty());
    // The six extra pixels leave room around the text, which would be cut if the column were
    // exactly as wide as it.
    EXPECT_GE(grid.columnWidth(1), grid.fontMetrics().horizontalAdvance(shown) + 6) << shown.toStdString();
}

// A form's narrow widths in characters do not cut a date or an amount: "16/01/2..." or "467.998,0".
TEST_F(GridTest, DatesAndAmountsAreShownWholeWhateverWidthTheFormGives)
{
    TCVOraQuery rows(&session, QStringLiteral("SELECT CODICE, '2026-01-16' AS DTA, 46799800 AS IMPORTO FROM CAPITOLI"));
    rows.setColumnType(QStringLiteral("DTA"), FieldType::Date);
    rows.setColumnType(QStringLiteral("IMPORTO"), FieldType::Amount);
    TDataSource source;
    source.setDataSet(&rows);
    rows.open();
    TCVwwDBGrid grid(&win.window);
    grid.SetDataSource(&source);
    // The widths are in characters, in the order of the columns. The date needs ten characters and
    // is given six, so obeying the form would cut it.
    grid.SetColumns({QStringLiteral("CODICE"), QStringLiteral("DTA"), QStringLiteral("IMPORTO")}, {4, 6, 8});
    grid.show();
    QApplication::processEvents();
    for (int column : {1, 2}) {
        const QString shown = grid.model()->data(grid.model()->index(0, column), Qt::DisplayRole).toString();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_GE(grid.columnWidth(column), grid.fontMetrics().horizontalAdvance(shown) + 6) << shown.toStdString();
    }
    // The query returns the date as 2026-01-16; the column type turns it into the form shown to
    // the user.
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("16/01/2026"));
}

// A description takes the room the other columns leave, as the grid grows and shrinks, never less than
// its own width; a width the user gives it stays; widths in characters given while the data set was
// closed are those it shows once it opens.
TEST_F(GridTest, ADescriptionTakesTheRoomTheOtherColumnsLeave)
{
    TCVOraQuery later(&session, QStringLiteral("SELECT CODICE, DESCR FROM CAPITOLI"));
    TDataSource laterSource;
    laterSource.setDataSet(&later);
    TCVwwDBGrid grid(&win.window);
    grid.SetDataSource(&laterSource);
    // The code gets 30 characters; 0 gives the description no width in characters, so it falls
    // back on its own.
    grid.SetColumns({ QStringLiteral("CODICE"), QStringLiteral("DESCR") }, { 30, 0 });
    grid.SetFillColumn(QStringLiteral("DESCR"));
    // the same without a column to fill
    TCVwwDBGrid twin(&win.window);
    twin.SetDataSource(&laterSource);
    twin.SetColumns({ QStringLiteral("CODICE"), QStringLiteral("DESCR") }, { 30, 0 });
    grid.show();
    later.open();
    QApplication::processEvents();
    const int code = grid.columnWidth(0);
    EXPECT_GE(code, 30 * grid.fontMetrics().averageCharWidth())
        << "the width given before the data set opened";
    // Going from 900 to 600 checks that the filled column shrinks as well as grows. The last size
    // leaves at most 40 pixels beside the code, less than the description's own width, so filling
    // has to stop there.
    const struct {
        int width;
        bool fills;
    } sizes[] = { { 900, true }, { 600, true }, { code + 40, false } };
    for (const auto& s : sizes) {
        grid.resize(s.width, 200);
        QApplication::processEvents();
        SCOPED_TRACE(s.width);
        EXPECT_EQ(grid.columnWidth(0), code);
        // The viewport is what the columns share; frame, row header and scroll bar are outside it,
        // so the grid's full width would be too much.
        if (s.fills)
            EXPECT_EQ(code + grid.columnWidth(1), grid.viewport()->width());
        else
            EXPECT_EQ(grid.columnWidth(1), twin.columnWidth(1)) << "never narrower than its own";
    }
    // Growing the grid again after this would stretch the description if it were still the one
    // that fills.
    grid.horizontalHeader()->resizeSection(1, 77);
    grid.resize(900, 200);
    QApplication::processEvents();
    EXPECT_EQ(grid.columnWidth(1), 77) << "the user's width";
}

TEST_F(GridTest, ATitleOfSeveralLinesIsAsWideAsItsLongestLine)
{
    auto grid = makeGrid();
    // Given before the columns are set, so that the titles are there when the widths are worked
    // out.
    grid->SetColumnTitles({{"CODICE", "Conto del tesoriere\nRiscossioni di competenza"}});
    // Four characters are far too few for the title, so it is the title that sets the width.
    grid->SetColumns({QStringLiteral("CODICE"), QStringLiteral("DESCR")}, {4, 0});
    const QFontMetrics fm = grid->horizontalHeader()->fontMetrics();
    EXPECT_GE(grid->columnWidth(0), fm.horizontalAdvance(QStringLiteral("Riscossioni di competenza")));
    // Narrower than both lines put side by side shows that the line break was respected when
    // measuring.
    EXPECT_LT(grid->columnWidth(0), fm.horizontalAdvance(QStringLiteral("Conto del tesoriere Riscossioni di competenza")));
}

TEST(OrderDirection, ReadsTheWordDescNotTheLetters)
{
    struct Case {
        const char* order;
        const char* field;
        int direction;
    };
    // The result is 0 for ascending, 1 for descending and -1 when the field is not in the order.
    // DESCR begins with the letters DESC and still counts as ascending; upper and lower case are
    // alike, and both comma and semicolon part the fields.
    const Case cases[] = {
        { "DESCR", "DESCR", 0 },       { "DESCR DESC", "descr", 1 }, { "A, descr desc", "DESCR", 1 },
        { "A ASC; DESCR", "DESCR", 0 }, { "A", "DESCR", -1 },         { "", "A", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderDirection(QString::fromUtf8(c.order), QString::fromUtf8(c.field)), c.direction) << c.order;
}

// --- look-up combo ------------------------------------------------------------------------------------

class LookupComboTest : public ::testing::Test {
protected:
    // Both tables are filled and the order stands on its first record before the combo is bound,
    // so it has a value to show at once.
    void SetUp() override
    {
        payments.addField(QStringLiteral("CODPAGAMENTO"), FieldType::Text, 4);
        payments.addField(QStringLiteral("DESPAGAMENTO"), FieldType::Text, 40);
        // Adds one description column per language, numbered 0 to 3. The records fill the first
        // two and leave the others empty.
        for (int d = 0; d < 4; ++d)
            payments.addField(QStringLiteral("DESPAGAMENTO__%1").arg(d), FieldType::Text, 40);
        payments.open();
        payments.appendRecord({ "BON", "Bonifico", "Bonifico", "Überweisung", "", "" });
        payments.appendRecord({ "CON", "Contanti", "Contanti", "Bargeld", "", "" });
        lookup.setDataSet(&payments);

        order.addField(QStringLiteral("CODPAGAMENTO"), FieldType::Text, 4);
        order.open();
        order.appendRecord({ "CON" });
        // A record without a payment code, for the case where the combo has nothing to show.
        order.appendRecord({ QVariant() });
        order.first();
        orderSource.setDataSet(&order);

        combo = new TCVDBLookupCombo(&win.window);
        combo->setObjectName(QStringLiteral("CmbPagamento"));
        // The parts are parted by tabs, and the first names the column whose text is shown.
        combo->SetSelected({ QStringLiteral("DESPAGAMENTO\t20\tPagamento") });
        combo->SetLookupField(QStringLiteral("CODPAGAMENTO"));
        combo->SetLookupTable(&lookup);
        combo->SetDataField(QStringLiteral("CODPAGAMENTO"));
        combo->SetDataSource(&orderSource);
        combo->show();
    }

    TestWindow win;
    TDataSet payments;
    TDataSource lookup;
    TDataSet order;
    TDataSource orderSource;
    // Owned by the window it was made on, so the fixture does not delete it.
    TCVDBLookupCombo* combo = nullptr;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(LookupComboTest, ShowsTheBoundValueAndWritesTheChosenKey)
{
    EXPECT_EQ(combo->currentText(), QStringLiteral("Contanti"));
    combo->setCurrentIndex(0);
    // Qt emits activated when the user picks an entry, not when code sets the index, so the test
    // has to emit it to have the key written.
    emit combo->activated(0);
    EXPECT_EQ(order.fieldByName(QStringLiteral("CODPAGAMENTO"))->asString(), QStringLiteral("BON"));
    EXPECT_EQ(combo->LookupValue(), QStringLiteral("BON"));
    // Ends the edit that the choice began before moving on to the next record.
    order.post();

    // The mandatory colour depends on the value too: normal while BON is chosen, and different on
    // the second record, whose code is null.
    combo->SetMandatory(true);
    EXPECT_EQ(ControlColor(combo), ColorNormal);
    order.next();
    EXPECT_EQ(combo->currentText(), QString());
    EXPECT_EQ(ControlColor(combo), ColorMandatory);
}

TEST_F(LookupComboTest, DisplayedColumnFollowsTheLanguageSlot)
{
    combo->SetMultiLanguage(true);
    // The digit at the end picks the language column: 1 gives DESPAGAMENTO__1. The record's key
    // stays CON, so the text changes from Contanti to Bargeld without a new choice.
    combo->SetMultiLangSetting(QStringLiteral("0S1S----1"));
    EXPECT_EQ(combo->DisplayField(), QStringLiteral("DESPAGAMENTO__1"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Bargeld"));
    combo->SetMultiLangSetting(QStringLiteral("0S1S----0"));
    EXPECT_EQ(combo->DisplayField(), QStringLiteral("DESPAGAMENTO__0"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Contanti"));
}

TEST(LookupComboLanguage, AMissingLanguageColumnKeepsTheLastOne)
{
    TDataSet table;
    table.addField(QStringLiteral("COD"), FieldType::Text, 4);
    table.addField(QStringLiteral("DESPAGAMENTO"), FieldType::Text, 40);
    // Only the column for language 1 exists here, none for 0.
    table.addField(QStringLiteral("DESPAGAMENTO__1"), FieldType::Text, 40);
    table.open();
    table.appendRecord({ "A", "Assegno", "Scheck" });
    TDataSource source(&table);
    TCVDBLookupCombo combo;
    combo.SetSelected({ QStringLiteral("DESPAGAMENTO\t20\tPagamento") });
    combo.SetLookupField(QStringLiteral("COD"));
    combo.SetLookupTable(&source);
    combo.SetMultiLanguage(true);
    combo.SetMultiLangSetting(QStringLiteral("0S1S----1"));
    EXPECT_EQ(combo.DisplayField(), QStringLiteral("DESPAGAMENTO__1"));
    // Asks for DESPAGAMENTO__0, which the table lacks; the combo neither goes blank nor returns to
    // the plain DESPAGAMENTO.
    combo.SetMultiLangSetting(QStringLiteral("0S1S----0"));
    EXPECT_EQ(combo.DisplayField(), QStringLiteral("DESPAGAMENTO__1"));
}

} // namespace

// A combo narrower than its columns: the open list is as wide as the columns and shows each text from
// its first letter.
TEST_F(LookupComboTest, TheOpenListShowsItsTextsWhole)
{
    // Sixty pixels are meant to be too few for the column, so the list cannot simply take over the
    // combo's width.
    combo->resize(60, combo->sizeHint().height());
    combo->showPopup();
    QTreeView* tree = qobject_cast<QTreeView*>(combo->view());
    // The view is a tree for its columns; the checks below need it, so the test stops here if the
    // cast fails.
    ASSERT_TRUE(tree);
    EXPECT_GE(tree->viewport()->width(), tree->columnWidth(0));
    // A list scrolled sideways could be wide enough and still hide the first letters.
    EXPECT_EQ(tree->horizontalScrollBar()->value(), 0);
    EXPECT_GE(tree->viewport()->width(), tree->fontMetrics().horizontalAdvance(QStringLiteral("Contanti")));
    combo->hidePopup();
}
