// The data-aware tree over a master-detail chain on the run's engine: a node per row on each level,
// literal texts, the drawing hook, and the current node and rows following each other; the same
// whether the detail is tied to its master by parameters (read node by node) or by linking fields
// (read for the whole level at once).
#include "core/controls/CVDBTreeView.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QTranslator>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;

namespace {

// Checks the tree from both sides: a test picks a node and looks at the data sets, or moves,
// refreshes or closes the data sets and looks at the nodes. The fixture fills two tables, ties
// articles to chapters in the way the test parameter says and opens both queries, chapters first;
// the tests then build their own trees over the two data sources. As the suite runs once per kind
// of link, an expectation holds for both unless the test asks for the parameter. Rows are added
// through plain SQL, so a refresh or rebuild has to follow before the tree can show them.
enum class Link { Parameter, Fields };

class DBTreeViewTest : public ::testing::TestWithParam<Link> {
protected:
    void SetUp() override
    {
        QSqlDatabase db = tdb.connection();
        // The rows cover the cases of a chain: chapter 100 with two articles, 200 with one, 300
        // with none, and an article whose chapter is NULL and which must turn up under no node.
        for (const char* sql : {"CREATE TABLE CAPITOLI (CAP VARCHAR(6), DES VARCHAR(40))",
                                "CREATE TABLE ARTICOLI (CAP VARCHAR(6), ART INTEGER, DES VARCHAR(40), FL VARCHAR(1))",
                                "INSERT INTO CAPITOLI VALUES ('100', 'Personale'), ('200', 'Beni'), ('300', 'Vuoto')",
                                "INSERT INTO ARTICOLI VALUES ('100', 1, 'Stipendi', 'S'), ('100', 2, 'Contributi', 'N'), "
                                "('200', 1, 'Affitti', 'N'), (NULL, 1, 'Senza capitolo', 'N')"}) {
            QSqlQuery q(db);
            // A fatal failure here leaves SetUp, and the test body is then not run.
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << qPrintable(q.lastError().text());
        }
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
        chapters = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT CAP, DES FROM CAPITOLI ORDER BY CAP"));
        chapterSource.setDataSet(chapters.get());
        // With a parameter the query's own text narrows the articles to one chapter. With linking
        // fields the text selects the whole table, the NULL chapter included, and the pairing by
        // CAP is left to the data set.
        if (GetParam() == Link::Parameter) {
            articles = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT CAP, ART, DES, FL FROM ARTICOLI WHERE CAP = :CAP ORDER BY ART"));
        } else {
            articles = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT CAP, ART, DES, FL FROM ARTICOLI ORDER BY ART"));
            articles->setMasterFields(QStringLiteral("CAP"));
            articles->setDetailFields(QStringLiteral("CAP"));
        }
        articles->setMasterSource(&chapterSource);
        articleSource.setDataSet(articles.get());
        // The master opens first, so that the articles find a current chapter to take their CAP
        // from.
        chapters->open();
        articles->open();
    }

    // Members go in reverse order: sources, articles, chapters, session and last the database they
    // all read from.
    corvan::testing::TestDatabase tdb;
    TCVOraSession session;
    std::unique_ptr<TCVOraQuery> chapters, articles;
    TDataSource chapterSource, articleSource;
};

TEST_P(DBTreeViewTest, ANodePerRowOfEachLevelWithItsTextAndDrawing)
{
    TCVDBTreeView tree;
    // A text in single quotes is shown as it stands, another is a field name, and the parts are
    // joined by a blank: 'Cap.', CAP and DES give "Cap. 100 Personale".
    tree.SetDataSource(&chapterSource, {QStringLiteral("'Cap.'"), QStringLiteral("CAP"), QStringLiteral("DES")});
    tree.AddLevel(&articleSource, {QStringLiteral("ART"), QStringLiteral("'-'"), QStringLiteral("DES")});
    ASSERT_EQ(tree.NodeCount(), 3);
    EXPECT_EQ(tree.NodeAt(0)->text(0), QStringLiteral("Cap. 100 Personale"));
    ASSERT_EQ(tree.NodeAt(0)->childCount(), 2);
    EXPECT_EQ(tree.NodeAt(0)->child(1)->text(0), QStringLiteral("2 - Contributi"));
    EXPECT_EQ(tree.NodeAt(1)->childCount(), 1);
    EXPECT_EQ(tree.NodeAt(2)->childCount(), 0);
    EXPECT_EQ(chapters->recNo(), 1) << "reading the chain leaves the rows where they were";

    tree.SetOnDrawNode([](const TCVDBTreeView::Node& node, bool selected, QFont& font, QColor& color) {
        // Levels count from 0, so 1 is an article. FL is not among the level's texts, yet the hook
        // can read it, since a node carries its row's other fields too.
        font.setBold(node.level == 1 && node.values.value(QStringLiteral("FL")).toString() == QLatin1String("S"));
        if (selected)
            color = Qt::white;
    });
    const QTreeWidgetItem* flagged = tree.NodeAt(0)->child(0);
    EXPECT_TRUE(tree.NodeFont(flagged, false).bold());
    EXPECT_FALSE(tree.NodeFont(tree.NodeAt(0)->child(1), false).bold());
    EXPECT_EQ(tree.NodeColor(flagged, true), QColor(Qt::white));
    EXPECT_EQ(tree.NodeOf(flagged).values.value(QStringLiteral("DES")).toString(), QStringLiteral("Stipendi"));
}

TEST_P(DBTreeViewTest, TheCurrentNodeAndTheRowsFollowEachOther)
{
    TCVDBTreeView tree;
    tree.SetDataSource(&chapterSource, {QStringLiteral("CAP")});
    tree.AddLevel(&articleSource, {QStringLiteral("DES")});
    // One choice has to move two data sets: the chapters to 200 and the articles to the row below
    // it.
    tree.setCurrentItem(tree.NodeAt(1)->child(0));
    EXPECT_EQ(chapters->fieldByName(QStringLiteral("CAP"))->asString(), QStringLiteral("200"));
    EXPECT_EQ(articles->fieldByName(QStringLiteral("DES"))->asString(), QStringLiteral("Affitti"));

    // Record numbers start at 1 and node indexes at 0, so record 3 is node 2.
    chapters->setRecNo(3);
    EXPECT_EQ(tree.currentItem(), tree.NodeAt(2));

    // a change of the data is shown at once, and a closed data set shows nothing
    QSqlQuery(tdb.connection()).exec(QStringLiteral("INSERT INTO CAPITOLI VALUES ('150', 'Servizi')"));
    // The row was inserted behind the query's back, so it appears with the refresh. ORDER BY CAP
    // puts 150 between 100 and 200, hence node 1.
    chapters->refresh();
    ASSERT_EQ(tree.NodeCount(), 4);
    EXPECT_EQ(tree.NodeAt(1)->text(0), QStringLiteral("150"));
    chapters->close();
    EXPECT_EQ(tree.NodeCount(), 0);
}

// The captions among a level's texts are shown in the language of the moment, and again when it
// changes while the tree is open.
TEST_P(DBTreeViewTest, TheCaptionsOfTheNodesFollowTheLanguage)
{
    // Stands in for a translation file and knows a single caption. The null string it gives for
    // other texts tells Qt that it has no translation, so those stay as they are.
    class German : public QTranslator {
    public:
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            return QLatin1String(context) == QLatin1String("corvan::TreeCaptions") && QLatin1String(source) == QLatin1String("Capitolo:")
                ? QStringLiteral("Kapitel:")
                : QString();
        }
        // A translator with nothing loaded counts as empty, and Qt sends no language change when
        // an empty one is installed.
        bool isEmpty() const override { return false; }
    };
    TCVDBTreeView tree;
    // The macro marks the caption for translation but leaves the string unchanged; the wording is
    // looked up when the node's text is made, which is why it can change later.
    tree.SetDataSource(&chapterSource, {TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Capitolo:")), QStringLiteral("CAP"),
                                        QStringLiteral("'-'"), QStringLiteral("DES")});
    EXPECT_EQ(tree.NodeAt(0)->text(0), QStringLiteral("Capitolo: 100 - Personale"));
    German german;
    QCoreApplication::installTranslator(&german);
    // QApplication posts the language change to top-level widgets, so the tree hears of it once
    // events run.
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.NodeAt(0)->text(0), QStringLiteral("Kapitel: 100 - Personale"));
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(tree.NodeAt(0)->text(0), QStringLiteral("Capitolo: 100 - Personale"));
}

// A tree read again shows what changed below; tied by linking fields it reads without moving its
// master, whose followers would otherwise read their rows once per node.
TEST_P(DBTreeViewTest, ReadingAgainShowsTheNewRowsAndMovesTheMasterOnlyForParameters)
{
    TCVDBTreeView tree;
    tree.SetDataSource(&chapterSource, {QStringLiteral("CAP")});
    tree.AddLevel(&articleSource, {QStringLiteral("ART"), QStringLiteral("DES")});
    chapters->setRecNo(2);
    int moves = 0;
    // Connected after the move to record 2, so that the count starts with the reading itself.
    QObject::connect(&chapterSource, &TDataSource::scrolled, [&] { ++moves; });
    QSqlQuery q(tdb.connection());
    // One article goes to the chapter that had none; the other has number 0 and must come before
    // the existing 1 and 2 of chapter 100.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO ARTICOLI VALUES ('300', 1, 'Nuovo', 'N'), ('100', 0, 'Primo', 'N')")));
    tree.Rebuild();
    ASSERT_EQ(tree.NodeCount(), 3);
    QStringList shown;
    for (int i = 0; i < tree.NodeCount(); ++i)
        for (int c = 0; c < tree.NodeAt(i)->childCount(); ++c)
            shown << tree.NodeAt(i)->text(0) + QLatin1Char('/') + tree.NodeAt(i)->child(c)->text(0);
    EXPECT_EQ(shown.join(QLatin1Char(',')), QStringLiteral("100/0 Primo,100/1 Stipendi,100/2 Contributi,200/1 Affitti,300/1 Nuovo"))
        << "each chapter's articles in their order, an article of no chapter under none";
    EXPECT_EQ(chapters->recNo(), 2);
    EXPECT_EQ(articles->fieldByName(QStringLiteral("DES"))->asString(), QStringLiteral("Affitti"));
    // By fields the level is read in one go and shared out among the chapters. By parameters the
    // master has to stand on a chapter before its articles can be read, so it scrolls and is then
    // put back on record 2.
    if (GetParam() == Link::Fields)
        EXPECT_EQ(moves, 0);
    else
        EXPECT_GT(moves, 0);

    // a node chosen after the reading brings its rows, as its position says
    tree.setCurrentItem(tree.NodeAt(0)->child(2));
    // The reading left the articles on chapter 200. Child 2 of chapter 100, after numbers 0 and 1,
    // is Contributi, so the choice has to bring the other chapter's rows.
    EXPECT_EQ(articles->fieldByName(QStringLiteral("DES"))->asString(), QStringLiteral("Contributi"));
}

// A batch of changes under a hold reads the tree once, at its end, and only when something changed.
TEST_P(DBTreeViewTest, AHeldTreeIsReadOnceWhenReleased)
{
    TCVDBTreeView tree;
    tree.SetDataSource(&chapterSource, {QStringLiteral("CAP")});
    tree.AddLevel(&articleSource, {QStringLiteral("DES")});
    QSqlQuery q(tdb.connection());
    {
        // The hold lasts as long as this object, so the inner block decides when the tree is
        // released.
        const TreeRebuildHold hold({&tree});
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO CAPITOLI VALUES ('400', 'Nuovo')")));
        chapters->refresh();
        articles->refresh();
        EXPECT_EQ(tree.NodeCount(), 3) << "nothing read while held";
    }
    ASSERT_EQ(tree.NodeCount(), 4);
    EXPECT_EQ(tree.NodeAt(3)->text(0), QStringLiteral("400"));
    // The item's address tells whether the tree was read: the same item in place means its nodes
    // were not made again.
    QTreeWidgetItem* before = tree.NodeAt(0);
    {
        const TreeRebuildHold hold({&tree});
    }
    EXPECT_EQ(tree.NodeAt(0), before) << "no change, no reading";
}

INSTANTIATE_TEST_SUITE_P(Links, DBTreeViewTest, ::testing::Values(Link::Parameter, Link::Fields),
                         [](const ::testing::TestParamInfo<Link>& info) {
                             // Test names may hold letters, digits and underscores; these show in
                             // a failure which kind of link broke.
                             return std::string(info.param == Link::Parameter ? "ByParameters" : "ByFields");
                         });

} // namespace
