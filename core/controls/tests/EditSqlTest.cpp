// The edit's checks that run their own queries, on the run's engine.
#include "ControlsTestSupport.h"

#include "core/controls/CVColors.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/FormHint.h"
#include "core/controls/CVLabel.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "testing/TestDatabase.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;

namespace {

// Runs the edit's own look-ups against a real table, where the article edit is bound to the
// chapter edit as its master. A test types a chapter, then asks the article for its first or last
// value or validates what was typed, and looks at the result, label and colour. The fixture's
// query also serves the tree header, whose clicks rewrite its order. A last test, apart from the
// database, covers the hint window.
class EditSqlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = tdb.connection();
        exec(QStringLiteral("CREATE TABLE ARTICOLI (CAPITOLO VARCHAR(6), ARTICOLO INTEGER, DESCR VARCHAR(40))"));
        // Article 1 exists in both chapters, 2 in 100 alone and 3 in 200 alone, so an answer shows
        // whether the chapter was taken into account. The doubled quote is SQL for a single one.
        exec(QStringLiteral("INSERT INTO ARTICOLI (CAPITOLO, ARTICOLO, DESCR) VALUES "
                            "('100', 1, 'Stipendi'), ('100', 2, 'Contributi'), ('200', 1, 'Affitti'), ('200', 3, 'O''Brien')"));
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
        query = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT CAPITOLO, ARTICOLO, DESCR FROM ARTICOLI ORDER BY CAPITOLO, ARTICOLO"));
        query->open();
        source.setDataSet(query.get());

        chapter.SetLookupSource(&source);
        chapter.SetLookupField(QStringLiteral("CAPITOLO"));
        article.SetLookupSource(&source);
        article.SetLookupField(QStringLiteral("ARTICOLO"));
        article.SetMasterEdit(&chapter);
        article.EnabledValidation = true;
    }

    // A failed statement ends this helper, not its caller, but a fatal failure during SetUp still
    // keeps the test body from running.
    void exec(const QString& sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << qPrintable(q.lastError().text());
    }

    // The edits are declared last and so go first, before the source, query and session they look
    // things up through.
    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
    TCVOraSession session;
    std::unique_ptr<TCVOraQuery> query;
    TDataSource source;
    TCVEdit chapter;
    TCVEdit article;
};

TEST_F(EditSqlTest, FirstAndLastValueWithinTheMasterChapter)
{
    // Chapter 200 holds articles 1 and 3; chapter 100 would have given 2 as the last.
    chapter.SetText(QStringLiteral("200"));
    EXPECT_TRUE(article.SelectLastValue());
    EXPECT_EQ(article.GetText(), QStringLiteral("3"));
    EXPECT_TRUE(article.SelectFirstValue());
    EXPECT_EQ(article.GetText(), QStringLiteral("1"));
    chapter.SetText(QString());
    EXPECT_TRUE(article.SelectLastValue());
    EXPECT_EQ(article.GetText(), QStringLiteral("3")) << "without a chapter the whole table counts";
}

TEST_F(EditSqlTest, FastRevalidateChecksTheTypedValueWithBoundValues)
{
    QLabel label;
    article.SetShowLabel(&label);
    article.ShowField = QStringLiteral("DESCR");
    article.FastRevalidate = true;
    chapter.SetText(QStringLiteral("200"));
    struct Case {
        const char* value;
        bool found;
        const char* label;
    };
    // With chapter 200 typed, 2 is not found although chapter 100 has it, and 1 must show Affitti,
    // not the Stipendi of chapter 100.
    const Case cases[] = { { "2", false, "Dato non trovato" }, { "3", true, "O'Brien" }, { "1", true, "Affitti" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        article.SetText(QString::fromUtf8(c.value));
        EXPECT_EQ(TCVEdit::Validate(&article), c.found);
        EXPECT_EQ(article.Valid, c.found);
        EXPECT_EQ(label.text(), QString::fromUtf8(c.label));
        EXPECT_EQ(ControlColor(&article), c.found ? ColorNormal : ColorNotFound);
    }

    // This edit has no master, so its value is looked for in the whole table.
    TCVEdit description;
    description.SetLookupSource(&source);
    description.SetLookupField(QStringLiteral("DESCR"));
    description.EnabledValidation = true;
    description.FastRevalidate = true;
    description.SetText(QStringLiteral("O'Brien"));
    EXPECT_TRUE(description.Validate()) << "a quote in the value is a bound value, not SQL";
    // Pasted between quotes, this text would turn the condition into one that is true for every
    // row. Bound, it is a plain description that no row has.
    description.SetText(QStringLiteral("x' OR '1'='1"));
    EXPECT_FALSE(description.Validate());
}

TEST_F(EditSqlTest, TreeHeaderSortsItsTreesData)
{
    QTreeView tree;
    auto* header = new TCVfcTreeHeader(&tree);
    tree.setHeader(header);
    header->DbTreeViewDataSource = &source;
    // A field's position in this list is the number of the section that sorts by it.
    header->SectionFields = { QStringLiteral("CAPITOLO"), QStringLiteral("DESCR") };
    // The query starts ordered by CAPITOLO, ARTICOLO. DESCR is not in that order, so the first
    // click sorts it ascending and replaces the whole order; the second finds it ascending and
    // turns it round.
    header->SectionClick(1);
    EXPECT_EQ(query->orderBy(), QStringLiteral("DESCR"));
    EXPECT_EQ(header->SectionImage(1), 0);
    header->SectionClick(1);
    EXPECT_EQ(query->orderBy(), QStringLiteral("DESCR DESC"));
    EXPECT_EQ(header->SectionImage(1), 1);
    // Another section starts ascending again and takes the image over: 0 is ascending, 1
    // descending, -1 no image.
    header->SectionClick(0);
    EXPECT_EQ(header->RememberedSection(), 0);
    EXPECT_EQ(header->SectionImage(1), -1);
    EXPECT_EQ(header->SectionImage(0), 0);
    EXPECT_EQ(query->orderBy(), QStringLiteral("CAPITOLO"));
}

TEST(FormHint, ShowsTheTextInTheLanguageLabel)
{
    TFormHint hint(QStringLiteral("Premere F12 per convertire le lire in euro"));
    EXPECT_EQ(hint.windowTitle(), QStringLiteral("Help"));
    EXPECT_EQ(hint.size(), QSize(235, 118));
    EXPECT_EQ(hint.Label()->text(), QStringLiteral("Premere F12 per convertire le lire in euro"));
    // QLabel does not wrap unless told to, and a long hint has to break into lines to fit the
    // window's width.
    EXPECT_TRUE(hint.Label()->wordWrap());
}

} // namespace
