/*
 * Checks the item model that shows a data set in a grid: how its rows follow the blocks read,
 * which columns and titles it shows, which texts it gives and where sorting is done. The path is
 * data set, TDataSource, DataSetModel, and the tests act on either end and look at the other. The
 * fixture's table has 1000 rows read 100 at a time, so the row counts tell how many blocks have
 * been read. Model rows and columns count from 0, while record numbers count from 1.
 */
#include "DataFixture.h"

#include "values/MultiLang.h"
#include "core/data/DataSetModel.h"

#include <QSignalSpy>

using namespace corvan;

namespace {

class DataSetModelTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE BIG (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), IMPORTO BIGINT)"));
        fillNumbers(QStringLiteral("BIG"), 1000);
        // Row 1 alone holds two language texts, joined by the separator; the other rows keep the
        // single text of the fill.
        exec(QStringLiteral("UPDATE BIG SET NAME = ? WHERE ID = 1"), {QStringList({"Uno", "Eins"}).join(MultiLangSeparator)});
    }
    // The block size of 100 is what the row counts in the tests rest on. NAME is declared as
    // multi-language, which adds hidden columns such as NAME__1.
    std::unique_ptr<TCVOraQuery> big()
    {
        auto q = query(QStringLiteral("SELECT * FROM BIG ORDER BY ID"), QStringLiteral("QBig"));
        q->setColumnType(QStringLiteral("IMPORTO"), FieldType::Amount);
        q->setColumnType(QStringLiteral("NAME"), FieldType::Text, 40);
        q->setMultiLanguageFields({QStringLiteral("NAME")});
        q->setFetchRows(100);
        return q;
    }
};

TEST_F(DataSetModelTest, RowsGrowAsBlocksAreRead)
{
    auto q = big();
    TDataSource src(q.get());
    DataSetModel model(&src);
    EXPECT_EQ(model.rowCount(), 0);
    q->open();
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 200);
    // the cursor moving past the rows read grows the model too
    q->setRecNo(250);
    // Record 250 lies in the third block, so rows 201 to 300 are read and the model ends at 300,
    // not at 250.
    EXPECT_EQ(model.rowCount(), 300);
    // One insertion comes from fetchMore and one from the cursor's move.
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(model.currentRow(), 249);
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.data(model.index(999, 0)).toString(), "1000");
    // Model row 999 is record 1000, whose 1000 * 100 = 100000 cents show as 1.000,00; ValueRole
    // gives the cents themselves.
    EXPECT_EQ(model.data(model.index(999, 2)).toString(), "1.000,00");
    EXPECT_EQ(model.data(model.index(999, 2), DataSetModel::ValueRole).toLongLong(), 100000);
    // Masked with AlignRight, so a vertical alignment in the same value does not matter.
    EXPECT_EQ(model.data(model.index(999, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    q->close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DataSetModelTest, ColumnTitlesOfTheModelOutliveTheFieldsAndWinOverTheirLabels)
{
    auto q = big();
    TDataSource src(q.get());
    DataSetModel model(&src);
    // Set before the data set is open, when there are no fields yet, and by a lower-case name:
    // titles are matched to fields by name without regard to case.
    model.setColumnTitles({{QStringLiteral("name"), QByteArray("Denominazione")}});
    q->open();
    q->fieldByName("NAME")->setDisplayLabel(QStringLiteral("Nome"));
    q->fieldByName("IMPORTO")->setDisplayLabel(QStringLiteral("Importo"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Denominazione");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Importo") << "a field without a title keeps its label";
    // a new text builds new fields: the title stays, the label set on the old field is gone
    q->close();
    q->setSql(QStringLiteral("SELECT ID, NAME, IMPORTO FROM BIG WHERE ID < 10"));
    q->open();
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Denominazione");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, DataSetModel::FieldNameRole).toString(), "NAME");
}

TEST_F(DataSetModelTest, ShowsVisibleFieldsThroughTheirDisplayTexts)
{
    session->setMultiLangOrd(QStringLiteral("0S1S----1"));
    auto q = big();
    TDataSource src(q.get());
    DataSetModel model(&src);
    q->open();
    ASSERT_EQ(model.columnCount(), 3) << "language columns are hidden";
    q->fieldByName("IMPORTO")->setDisplayLabel(QStringLiteral("Importo"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Importo");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "NAME");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, DataSetModel::FieldNameRole).toString(), "NAME");
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Eins");
    // Row 2 has only one text, and that text is shown although the session asks for the second
    // language.
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "Nome 2");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    session->setMultiLangOrd(QStringLiteral("0S1S----0"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(reset.count(), 0) << "a redraw keeps the grid where it is";
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Uno");

    // Hiding ID shifts the columns after it: IMPORTO moves from 2 to 1.
    q->fieldByName("ID")->setVisible(false);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.columnForField(QStringLiteral("importo")), 1);
    // An explicit list wins over visibility: it shows a language column and the ID just hidden.
    // NAME__1 reads Eins although the session is now on the first language.
    model.setColumns({QStringLiteral("NAME__1"), QStringLiteral("ID")});
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "Eins");

    // the edited record shows its buffer
    model.setColumns({});
    // An empty list brings back the visible fields, so column 0 is now NAME. Model row 1 is record
    // 2.
    model.setCurrentRow(1);
    EXPECT_EQ(q->recNo(), 2);
    q->edit();
    q->fieldByName("NAME")->setAsString(QStringLiteral("Modificato"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Modificato");
    q->cancel();
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Nome 2");
}

TEST_F(DataSetModelTest, SortGoesToTheHandler)
{
    auto q = big();
    TDataSource src(q.get());
    DataSetModel model(&src);
    q->open();
    QString sortedBy;
    // The model does not order rows itself; it passes the column's field and the direction to this
    // handler, which changes the query's order and opens it again.
    model.setSortHandler([&](TDataSet& ds, TField& f, Qt::SortOrder order) {
        sortedBy = f.fieldName();
        auto* query = static_cast<TCVOraQuery*>(&ds);
        query->setOrderBy(f.fieldName() + (order == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString()));
        query->open();
    });
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(sortedBy, "ID");
    // Only the first block is read, yet the first row is 1000: the server did the ordering.
    // Sorting the 100 rows held before would have put 100 on top.
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1000");
}

} // namespace
