// The menu model over node and leaf data sets: loading, cuts to the field lengths, the tree and the
// list, the rights by command code and the refresh of the texts after a language change.

#include "core/data/DataSet.h"
#include "core/menu/DBMenu.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <algorithm>
#include <vector>

using namespace corvan;

namespace {

// A node data set and a leaf data set that follows the current node, as the menu views give them.
class MenuRows {
public:
    // The order of the addField calls is the order in which node() and leaf() pass their values to
    // appendRecord, so a field added or moved here has to be added or moved there too. Both sets
    // open empty and unfiltered, which lets a test append rows for different parents, or for a
    // parent that does not exist, before it calls link().
    MenuRows()
    {
        nodes.addField(QStringLiteral("IDMENU"), FieldType::Integer);
        nodes.addField(QStringLiteral("IDMENUPADRE"), FieldType::Integer);
        nodes.addField(QStringLiteral("DESMENU"), FieldType::Text);
        nodes.addField(QStringLiteral("NUMICONA"), FieldType::Integer);
        nodes.addField(QStringLiteral("PERMESSI"), FieldType::Text);
        leaves.addField(QStringLiteral("IDMENUFOGLIA"), FieldType::Integer);
        leaves.addField(QStringLiteral("IDMENUPADRE"), FieldType::Integer);
        leaves.addField(QStringLiteral("CAPTION"), FieldType::Text);
        leaves.addField(QStringLiteral("NUMICONA"), FieldType::Integer);
        leaves.addField(QStringLiteral("DESMENUFOGLIA"), FieldType::Text);
        leaves.addField(QStringLiteral("FILEESEGUIBILE"), FieldType::Text);
        leaves.addField(QStringLiteral("PERMESSI"), FieldType::Text);
        leaves.addField(QStringLiteral("MSKSPECIALE"), FieldType::Text);
        nodes.open();
        leaves.open();
    }

    void node(qint64 id, qint64 parent, const QString& text, int icon = 0, const QString& rights = QStringLiteral("1111111"))
    {
        // The values go by position: id, parent, text, icon, rights, as the constructor declares
        // them.
        nodes.appendRecord({id, parent, text, icon, rights});
    }
    void leaf(qint64 id, qint64 parent, const QString& caption, const QString& code,
              const QString& rights = QStringLiteral("11111110000000000000"), const QString& description = QString())
    {
        // An empty description takes the caption, so a test that does not care about it still gets
        // a filled field. The icon 3 and the mask MSK are fixed, and the loading test expects
        // exactly these two values back.
        leaves.appendRecord({id, parent, caption, 3, description.isEmpty() ? caption : description, code, rights,
                             QStringLiteral("MSK")});
    }

    // The leaves follow the current node from now on.
    void link()
    {
        // The predicate reads the current row of nodes at the moment it runs, not at the moment it
        // is set. The isEmpty test stands first so that with no nodes the leaf is rejected before
        // the node's key is read. It captures this, so the object must stay where it is once
        // linked.
        leaves.setFilterPredicate([this](const TDataSet& ds) {
            return !nodes.isEmpty() && ds.fieldByName(QStringLiteral("IDMENUPADRE"))->asInteger()
                                           == nodes.fieldByName(QStringLiteral("IDMENU"))->asInteger();
        });
        leaves.setFiltered(true);
        // The result of the predicate depends on another data set, so a move in nodes does not by
        // itself change the rows of leaves. Switching the filter off and on makes it apply again
        // for the new current node. With leaves as the context object the connection ends when
        // leaves is destroyed.
        QObject::connect(&nodes, &TDataSet::afterScroll, &leaves, [this] {
            leaves.setFiltered(false);
            leaves.setFiltered(true);
        });
        // The move comes after the connection, so the leaves can follow it from the first node on.
        nodes.first();
    }

    // Members are destroyed in reverse order: leaves goes first, and with it the filter and the
    // connection that read nodes. Declared the other way round, leaves would outlive the set its
    // filter refers to.
    TDataSet nodes;
    TDataSet leaves;
};

QString Repeat(QChar c, int n) { return QString(n, c); }

} // namespace

TEST(DBMenu, EmptyNodeViewGivesEmptyModelAndTree)
{
    MenuRows rows;
    // No node 10 is ever added, so this leaf has nothing to hang from and its code must not answer
    // below.
    rows.leaf(1, 10, QStringLiteral("Orfana"), QStringLiteral("IMPEGNI"));
    rows.link();
    TDBMenu menu;
    menu.LoadFromQueries(rows.nodes, rows.leaves);
    EXPECT_EQ(menu.Count(), 0);

    QTreeWidget tree;
    // The tree takes ownership of the item through its constructor. It is there to show that
    // FillTree empties the widget even when the model has no node to put in.
    new QTreeWidgetItem(&tree, QStringList{QStringLiteral("vecchio")});
    menu.FillTree(&tree);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
    EXPECT_EQ(menu.GetPermessiByCode(QStringLiteral("IMPEGNI")), QString());
}

TEST(DBMenu, LoadsEachNodeWithItsOwnLeavesInOrder)
{
    MenuRows rows;
    rows.node(10, 0, QStringLiteral("Spesa"));
    rows.node(20, 0, QStringLiteral("Entrata"));
    rows.leaf(1, 10, QStringLiteral("Impegni"), QStringLiteral("IMPEGNI"));
    rows.leaf(2, 10, QStringLiteral("Liquidazioni"), QStringLiteral("LIQUIDAZIONI"));
    rows.leaf(3, 20, QStringLiteral("Accertamenti"), QStringLiteral("ACCERT"));
    rows.link();
    rows.nodes.last(); // the model reads from the first row whatever the position
    TDBMenu menu;
    menu.LoadFromQueries(rows.nodes, rows.leaves);
    ASSERT_EQ(menu.Count(), 2);
    EXPECT_EQ(menu.Items(0)->Id, 10);
    EXPECT_EQ(menu.Items(0)->Text, QStringLiteral("Spesa"));
    // Two leaves here and one under the second node show that the leaves are read again for each
    // node. If the filter stayed on one node, both would get the same leaves.
    ASSERT_EQ(menu.Items(0)->LeafCount(), 2);
    EXPECT_EQ(menu.Items(0)->Leaf(1)->CommandCode, QStringLiteral("LIQUIDAZIONI"));
    EXPECT_EQ(menu.Items(0)->Leaf(1)->SpecialMask, QStringLiteral("MSK"));
    EXPECT_EQ(menu.Items(0)->Leaf(1)->Icon, 3);
    ASSERT_EQ(menu.Items(1)->LeafCount(), 1);
    EXPECT_EQ(menu.Items(1)->Leaf(0)->Caption, QStringLiteral("Accertamenti"));
    // Loading fills the leaf without marking it as changed.
    EXPECT_FALSE(menu.Items(1)->Leaf(0)->Changed);
}

TEST(DBMenu, ValuesAreCutToTheFieldLengths)
{
    MenuRows rows;
    // Each value is over its limit: the text goes from 130 to 100 characters, the rights from 25
    // to 20, and the icon from 300 to 255. The icon is held at the top of the range and not
    // wrapped, which would give 300 - 256 = 44.
    rows.node(10, 0, Repeat(QLatin1Char('N'), 130), 300, Repeat(QLatin1Char('1'), 25));
    const QString longCode = QStringLiteral("IMPEGNI") + Repeat(QLatin1Char('X'), 33); // 40 characters
    // The caption goes from 150 to 100 characters, the code from 40 to 30, the rights from 24 to
    // 20 and the description from 70 to 50.
    rows.leaf(1, 10, Repeat(QLatin1Char('C'), 150), longCode, Repeat(QLatin1Char('1'), 24), Repeat(QLatin1Char('D'), 70));
    rows.link();
    TDBMenu menu;
    menu.LoadFromQueries(rows.nodes, rows.leaves);
    ASSERT_EQ(menu.Count(), 1);
    const TItemMenu* node = menu.Items(0);
    EXPECT_EQ(node->Text.size(), 100);
    EXPECT_EQ(node->Rights.size(), 20);
    EXPECT_EQ(node->Icon, 255);
    const TItemLeaf* leaf = node->Leaf(0);
    EXPECT_EQ(leaf->Caption, Repeat(QLatin1Char('C'), 100));
    EXPECT_EQ(leaf->Description.size(), 50);
    // The 30 characters kept are the seven of IMPEGNI and 23 of the 33 X.
    EXPECT_EQ(leaf->CommandCode, longCode.left(30));
    EXPECT_EQ(leaf->Rights.size(), 20);
    // The cut code no longer answers to the code as it was stored.
    EXPECT_EQ(menu.GetPermessiByCode(longCode), QString());

    // The list shows the caption cut to 100 characters.
    QTreeWidget tree, list;
    // FillTree has to run before FillListView, because the tree item passed in is matched to its
    // node through the reference that FillTree leaves in the model.
    menu.FillTree(&tree);
    menu.FillListView(tree.topLevelItem(0), &list);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->text(0).size(), 100);
    EXPECT_EQ(list.topLevelItem(0)->text(1).size(), 50);
}

TEST(DBMenu, RightsByCodeAreExactAndTheFirstLeafWins)
{
    TDBMenu menu;
    // The nodes are built by hand, without data sets, so the test controls just the codes and the
    // rights that matter here.
    TItemMenu* a = menu.AddNode(10, 0, QStringLiteral("Spesa"), 0, QStringLiteral("1"));
    a->AddLeaf(1, 0, QString(), QStringLiteral("11000"), QStringLiteral("d"), QStringLiteral("VARPEG"), QStringLiteral("Variazioni"));
    TItemMenu* b = menu.AddNode(20, 0, QStringLiteral("Bilancio"), 0, QStringLiteral("1"));
    // The same code as under the first node but with wider rights: 11111 as an answer would mean
    // that the last leaf wins, or that the rights are merged.
    b->AddLeaf(2, 0, QString(), QStringLiteral("11111"), QStringLiteral("d"), QStringLiteral("VARPEG"), QStringLiteral("Variazioni PEG"));
    b->AddLeaf(3, 0, QString(), QStringLiteral("10001"), QStringLiteral("d"), QStringLiteral("VARBIL"), QStringLiteral("Variazioni Bilancio"));
    // VARPEG must give 11000, from node 10. A different case, a trailing space, an empty code and
    // an unknown code each give an empty string, with no trimming and no case folding.
    const struct {
        const char* code;
        const char* rights;
    } cases[] = {
        {"VARPEG", "11000"}, {"VARBIL", "10001"}, {"varpeg", ""}, {"Varbil", ""}, {"VARPEG ", ""}, {"", ""}, {"CAPITOLIPEG", ""},
    };
    // The code is added to the message because the line number alone would not tell which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(menu.GetPermessiByCode(QString::fromLatin1(c.code)), QString::fromLatin1(c.rights)) << c.code;
}

TEST(DBMenu, TreePlacesNodesUnderParentsAddedBefore)
{
    MenuRows rows;
    rows.node(1, 0, QStringLiteral("Radice"), 0);
    rows.node(2, 1, QStringLiteral("Figlio"), 1);
    rows.node(3, 9, QStringLiteral("Padre dopo"), 2); // its parent comes later: top level
    rows.node(4, 77, QStringLiteral("Padre assente"), 0);
    rows.node(9, 0, QStringLiteral("Ultimo"), 0);
    rows.link();
    TDBMenu menu;
    // Two icons cover the image numbers 0 and 1. Node 3 asks for number 2, past the end of the
    // list, and must still get its place in the tree.
    menu.SetImages({QIcon(), QIcon()});
    menu.LoadFromQueries(rows.nodes, rows.leaves);

    QTreeWidget tree;
    menu.FillTree(&tree);
    // Nodes 1, 3, 4 and 9 stand at the top and node 2 under node 1. The nodes are placed in one
    // pass in their order, so node 3 does not find node 9, which is added after it.
    EXPECT_EQ(tree.topLevelItemCount(), 4);
    // FindNodeById takes the id of the node, while Items takes its position from zero: id 1 is
    // Items(0), and Items(1) is the node with id 2.
    QTreeWidgetItem* root = menu.FindNodeById(1);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 1);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Figlio"));
    EXPECT_EQ(menu.Items(1)->ParentTreeNode, root);
    EXPECT_EQ(menu.Items(1)->TreeNode, root->child(0));
    // The image number is kept as item data under both roles, so it can be read back without
    // comparing icons.
    EXPECT_EQ(root->child(0)->data(0, TreeImageRole).toInt(), 1);
    EXPECT_EQ(root->child(0)->data(0, TreeSelectedImageRole).toInt(), 1);
    EXPECT_EQ(menu.Items(2)->ParentTreeNode, nullptr);
    EXPECT_EQ(menu.Items(2)->TreeNode->parent(), nullptr);
    EXPECT_EQ(menu.Items(3)->TreeNode->parent(), nullptr);

    // The last node is found like any other.
    QTreeWidgetItem* last = menu.FindNodeById(9);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(menu.FindItemByTreeNode(last), menu.Items(4));
    // There are five nodes but none with id 5, so a lookup that took the argument for a position
    // or a count would fail here.
    EXPECT_EQ(menu.FindNodeById(5), nullptr);
    EXPECT_EQ(menu.FindItemByTreeNode(nullptr), nullptr);

    // Filling again replaces the tree and the references.
    menu.FillTree(&tree);
    // The second fill replaces the items, so root and last must not be used from here on. The
    // check below asks the model for the item again.
    EXPECT_EQ(tree.topLevelItemCount(), 4);
    EXPECT_EQ(menu.FindItemByTreeNode(menu.FindNodeById(2))->Text, QStringLiteral("Figlio"));
}

TEST(DBMenu, ListAppendsTheLeavesOfTheChosenNode)
{
    TDBMenu menu;
    // The pointer is used again at the end of the test, after another node has been added, so
    // adding nodes must not move the existing ones.
    TItemMenu* n = menu.AddNode(10, 0, QStringLiteral("Spesa"), 0, QStringLiteral("1"));
    n->AddLeaf(1, 4, QString(), QStringLiteral("1"), QStringLiteral("Gestione impegni"), QStringLiteral("IMPEGNI"), QStringLiteral("Impegni"));
    n->AddLeaf(2, 5, QString(), QStringLiteral("1"), QStringLiteral("Altro"), QStringLiteral("MANDATI"), QStringLiteral("Impegni"));
    menu.AddNode(20, 0, QStringLiteral("Vuoto"), 0, QStringLiteral("1"));
    QTreeWidget tree, list;
    list.setColumnCount(2);
    menu.FillTree(&tree);
    // This item takes index 0 of the list, and the leaves are therefore expected from index 1.
    new QTreeWidgetItem(&list, QStringList{QStringLiteral("presente")});
    menu.FillListView(menu.FindNodeById(10), &list);
    ASSERT_EQ(list.topLevelItemCount(), 3); // not emptied first
    EXPECT_EQ(list.topLevelItem(1)->text(0), QStringLiteral("Impegni"));
    EXPECT_EQ(list.topLevelItem(1)->text(1), QStringLiteral("Gestione impegni"));
    // The second leaf was added with icon 5, and the list keeps the number under the same role as
    // the tree.
    EXPECT_EQ(list.topLevelItem(2)->data(0, TreeImageRole).toInt(), 5);

    // Neither a node without leaves nor an item that does not belong to the menu adds a row, so
    // the count stays at 3.
    menu.FillListView(menu.FindNodeById(20), &list);
    QTreeWidgetItem stranger;
    menu.FillListView(&stranger, &list);
    EXPECT_EQ(list.topLevelItemCount(), 3);

    // Two equal captions: the first leaf answers.
    EXPECT_EQ(n->FindLeafByCaption(QStringLiteral("Impegni"))->CommandCode, QStringLiteral("IMPEGNI"));
    // The caption is compared with its case, as the code is.
    EXPECT_EQ(n->FindLeafByCaption(QStringLiteral("impegni")), nullptr);
}

TEST(DBMenu, RefreshTextsRereadsNodeAndLeafTexts)
{
    MenuRows rows;
    rows.node(10, 0, QStringLiteral("Spesa"));
    rows.node(20, 0, QStringLiteral("Entrata"));
    rows.leaf(1, 10, QStringLiteral("Impegni"), QStringLiteral("IMPEGNI"));
    rows.leaf(2, 10, QStringLiteral("Mandati"), QStringLiteral("MANDATI"));
    rows.leaf(3, 20, QStringLiteral("Reversali"), QStringLiteral("RISCOSS"));
    rows.link();
    TDBMenu menu;
    menu.LoadFromQueries(rows.nodes, rows.leaves);

    // The same rows, now in German.
    auto setText = [](TDataSet& ds, const char* keyField, qint64 key, QList<QPair<QString, QString>> values) {
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves just this
        // lambda: the test goes on with the failure recorded.
        ASSERT_TRUE(ds.locate(QString::fromLatin1(keyField), QVariant::fromValue<qlonglong>(key)));
        ds.edit();
        for (const auto& v : values)
            ds.fieldByName(v.first)->setValue(v.second);
        ds.post();
    };
    // While the filter is on, only the leaves of the current node can be located. Leaves 2 and 3
    // belong to different nodes, so it is switched off for the changes.
    rows.leaves.setFiltered(false);
    setText(rows.leaves, "IDMENUFOGLIA", 2, {{QStringLiteral("CAPTION"), QStringLiteral("Zahlungsaufträge")},
                                             {QStringLiteral("DESMENUFOGLIA"), QStringLiteral("Verwaltung")}});
    setText(rows.leaves, "IDMENUFOGLIA", 3, {{QStringLiteral("CAPTION"), QStringLiteral("Einhebungen")}});
    // The filter must be back before RefreshTexts, which reads the leaves as the detail of the
    // current node.
    rows.leaves.setFiltered(true);
    // Locating node 20 also leaves nodes on its second row. The new texts expected under the first
    // node show that the refresh does not start from the current position.
    setText(rows.nodes, "IDMENU", 20, {{QStringLiteral("DESMENU"), QStringLiteral("Einnahmen")}});

    menu.RefreshTexts(rows.nodes, rows.leaves);
    EXPECT_EQ(menu.Items(0)->Text, QStringLiteral("Spesa"));
    EXPECT_EQ(menu.Items(1)->Text, QStringLiteral("Einnahmen"));
    EXPECT_EQ(menu.Items(0)->Leaf(0)->Caption, QStringLiteral("Impegni"));
    EXPECT_EQ(menu.Items(0)->Leaf(1)->Caption, QStringLiteral("Zahlungsaufträge"));
    EXPECT_EQ(menu.Items(0)->Leaf(1)->Description, QStringLiteral("Verwaltung"));
    EXPECT_EQ(menu.Items(1)->Leaf(0)->Caption, QStringLiteral("Einhebungen"));
    // The refresh changes the texts and leaves the command code as it was loaded.
    EXPECT_EQ(menu.Items(1)->Leaf(0)->CommandCode, QStringLiteral("RISCOSS"));
}

// Every node's leaves read at once give the same menu as the leaves that follow the current node:
// a node without leaves, leaves out of their node's order and a leaf whose node is not shown.
TEST(DBMenu, LeavesReadAtOnceGiveTheSameMenuAsTheDetailRows)
{
    // Both menus are built from the same rows, and grouped changes only the order in which the
    // leaves are appended.
    const auto fill = [](MenuRows& rows, bool grouped) {
        rows.node(10, 0, QStringLiteral("Spesa"));
        rows.node(20, 0, QStringLiteral("Entrata"));
        rows.node(30, 10, QStringLiteral("Stampe"));
        // read at once the leaves come ordered by their node, as the statement orders them
        struct Leaf {
            qint64 id, parent;
            const char* caption;
        };
        // Under node 20 leaf 5 comes before leaf 4, so a model that ordered the leaves by id would
        // be found out. Leaf 7 names node 99, which is not among the nodes, and node 30 has no
        // leaf.
        std::vector<Leaf> leaves{{1, 10, "Impegni"}, {5, 20, "Accertamenti"}, {2, 10, "Liquidazioni"}, {7, 99, "Orfana"}, {4, 20, "Reversali"}};
        // The sort must be stable: it gives 1, 2, 5, 4, 7, keeping 5 before 4 within node 20. A
        // plain std::sort could swap leaves of equal parent, and the two menus would differ
        // without a fault in the model.
        if (grouped)
            std::stable_sort(leaves.begin(), leaves.end(), [](const Leaf& a, const Leaf& b) { return a.parent < b.parent; });
        for (const Leaf& l : leaves)
            rows.leaf(l.id, l.parent, QString::fromUtf8(l.caption), QString::fromUtf8(l.caption).toUpper());
    };
    // Writes each node as its id, an equals sign and its leaves as id:caption, so that one
    // comparison covers nodes, leaves and their order.
    const auto shape = [](const TDBMenu& menu) {
        QStringList out;
        for (int i = 0; i < menu.Count(); ++i) {
            QStringList leaves;
            for (int j = 0; j < menu.Items(i)->LeafCount(); ++j)
                leaves << QString::number(menu.Items(i)->Leaf(j)->Id) + QLatin1Char(':') + menu.Items(i)->Leaf(j)->Caption;
            out << QString::number(menu.Items(i)->Id) + QLatin1Char('=') + leaves.join(QLatin1Char(','));
        }
        return out;
    };
    MenuRows detail;
    fill(detail, false);
    detail.link();
    TDBMenu byNode;
    byNode.LoadFromQueries(detail.nodes, detail.leaves);

    MenuRows atOnce;
    fill(atOnce, true);
    TDBMenu together;
    // link() is not called on these rows: LoadFromRows gets the unfiltered leaves in one run and
    // has to share them out among the nodes itself.
    together.LoadFromRows(atOnce.nodes, atOnce.leaves);

    // The orphan leaf 7 shows up in neither menu, and node 30 stays with an empty list of leaves.
    const QStringList expected{QStringLiteral("10=1:Impegni,2:Liquidazioni"), QStringLiteral("20=5:Accertamenti,4:Reversali"), QStringLiteral("30=")};
    EXPECT_EQ(shape(byNode), expected);
    EXPECT_EQ(shape(together), expected);
}
