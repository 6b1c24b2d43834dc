/*
 * Copies two data sets, the menu's nodes and their leaves, into objects owned by m_items and shows
 * them in tree widgets. Either load function appends nodes; FillTree then creates one item per
 * node and stores its address in the node, and FillListView and FindItemByTreeNode work through
 * that address, so they find nothing until the tree is filled. RefreshTexts changes the stored
 * texts and leaves the widgets alone, so a new language shows after filling them again.
 * GetPermessiByCode needs no widget, just loaded leaves.
 */
#include "core/menu/DBMenu.h"

#include "values/MultiLang.h"
#include "core/data/DataSet.h"

#include <QHash>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace corvan {

namespace {

// Out-of-range numbers stick to the nearest end instead of wrapping: 300 gives 255, -5 gives 0.
int ByteOf(qint64 v) { return int(std::clamp<qint64>(v, 0, 255)); }

// The text as the data set shows it. A body with one language leaves the joined versions as they
// are: its menu shows the first one.
QString Text(const TDataSet& ds, const char* name)
{
    const QString shown = ds.fieldByName(QString::fromLatin1(name))->displayText();
    return IsJoinedValue(shown) ? DisplayVersion(shown, QString()) : shown;
}

// The stored value, without display formatting or choice of language: command codes are compared
// exactly and rights are read by position, so neither may change with the language.
QString Raw(const TDataSet& ds, const char* name)
{
    return ds.fieldByName(QString::fromLatin1(name))->asString();
}

qint64 Int(const TDataSet& ds, const char* name)
{
    return ds.fieldByName(QString::fromLatin1(name))->asInteger();
}

// MSKSPECIALE may be missing from a view built for the rights dialogs.
QString Optional(const TDataSet& ds, const char* name)
{
    // Uses findField because its result is tested here; the helpers above dereference theirs
    // directly, so their columns are required. A missing column gives an empty mask.
    const TField* f = ds.findField(QString::fromLatin1(name));
    return f ? f->asString() : QString();
}

} // namespace

// ---------------------------------------------------------------- TItemLeaf

TItemLeaf::TItemLeaf(qint64 id, int icon, const QString& specialMask, const QString& rights,
                     const QString& description, const QString& commandCode, const QString& caption)
    : Id(id)
    , Caption(caption.left(LeafCaptionLength))
    , Icon(ByteOf(icon))
    , Description(description.left(LeafDescriptionLength))
    , CommandCode(commandCode.left(LeafCommandLength))
    , Rights(rights.left(MenuRightsLength))
    , SpecialMask(specialMask.left(LeafMaskLength))
{
}

// The setters repeat the constructor's cuts, so a value set later keeps the same limits. They
// don't touch Changed.
void TItemLeaf::SetCaption(const QString& caption) { Caption = caption.left(LeafCaptionLength); }
void TItemLeaf::SetDescription(const QString& description) { Description = description.left(LeafDescriptionLength); }
void TItemLeaf::SetRights(const QString& rights) { Rights = rights.left(MenuRightsLength); }

// ---------------------------------------------------------------- TItemMenu

TItemMenu::TItemMenu(qint64 id, qint64 parentId, const QString& text, int icon, const QString& rights)
    : Id(id)
    , ParentId(parentId)
    , Text(text.left(MenuTextLength))
    , Icon(ByteOf(icon))
    , Rights(rights.left(MenuRightsLength))
{
}

void TItemMenu::SetText(const QString& text) { Text = text.left(MenuTextLength); }
void TItemMenu::SetRights(const QString& rights) { Rights = rights.left(MenuRightsLength); }

TItemLeaf* TItemMenu::AddLeaf(qint64 id, int icon, const QString& specialMask, const QString& rights,
                              const QString& description, const QString& commandCode, const QString& caption)
{
    // Each leaf is allocated separately, so the returned pointer stays valid when the vector
    // grows.
    Leaves.push_back(std::make_unique<TItemLeaf>(id, icon, specialMask, rights, description, commandCode, caption));
    return Leaves.back().get();
}

TItemLeaf* TItemMenu::FindLeafByCaption(const QString& caption) const
{
    // Stored captions are cut to 100 characters, so a longer text finds nothing.
    for (const auto& leaf : Leaves)
        if (leaf->Caption == caption)
            return leaf.get();
    return nullptr;
}

// ---------------------------------------------------------------- TDBMenu

TItemMenu* TDBMenu::AddNode(qint64 id, qint64 parentId, const QString& text, int icon, const QString& rights)
{
    m_items.push_back(std::make_unique<TItemMenu>(id, parentId, text, icon, rights));
    return m_items.back().get();
}

// Destroys the nodes with their leaves; pointers obtained from AddNode, Items or the Find methods
// dangle afterwards. The images stay, and so do the items of a filled tree.
void TDBMenu::Clear() { m_items.clear(); }

namespace {
// Shared by both load functions, so a row gives the same node whichever one reads it.
std::unique_ptr<TItemMenu> NodeOfRow(const TDataSet& nodes)
{
    return std::make_unique<TItemMenu>(Int(nodes, "IDMENU"), Int(nodes, "IDMENUPADRE"), Text(nodes, "DESMENU"), int(Int(nodes, "NUMICONA")),
                                       Raw(nodes, "PERMESSI"));
}

void AddLeafOfRow(TItemMenu& node, const TDataSet& leaves)
{
    // AddLeaf takes mask, rights, description, code, caption: five strings in a row, so swapped
    // arguments would still compile.
    node.AddLeaf(Int(leaves, "IDMENUFOGLIA"), int(Int(leaves, "NUMICONA")), Optional(leaves, "MSKSPECIALE"), Raw(leaves, "PERMESSI"),
                 Text(leaves, "DESMENUFOGLIA"), Raw(leaves, "FILEESEGUIBILE"), Text(leaves, "CAPTION"));
}
} // namespace

void TDBMenu::LoadFromQueries(TDataSet& nodes, TDataSet& leaves)
{
    // Nodes already held stay, here and after a load that finds rows: replacing the menu takes a
    // Clear first.
    if (nodes.isEmpty())
        return;
    // From the first row whatever the caller did with the data set: starting elsewhere would repeat
    // the last node instead of reading the first ones.
    // Read to the end rather than counted first: a count is one more statement for every node's leaves.
    for (nodes.first(); !nodes.eof(); nodes.next()) {
        auto node = NodeOfRow(nodes);
        if (leaves.active())
            for (leaves.first(); !leaves.eof(); leaves.next())
                AddLeafOfRow(*node, leaves);
        // Added once its leaves are complete: an exception while reading them drops this node and
        // keeps the earlier ones.
        m_items.push_back(std::move(node));
    }
}

void TDBMenu::LoadFromRows(TDataSet& nodes, TDataSet& leaves)
{
    if (nodes.isEmpty())
        return;
    // each node's leaves in their order, by node
    QHash<qint64, std::vector<int>> byNode;
    // Zero-based position in leaves. Rows whose IDMENUPADRE is 5, 5, 7 give 5 -> {0, 1} and 7 ->
    // {2}; setRecNo counts from 1, hence the at + 1 below.
    int row = 0;
    if (leaves.active())
        for (leaves.first(); !leaves.eof(); leaves.next(), ++row)
            byNode[Int(leaves, "IDMENUPADRE")].push_back(row);
    nodes.disableControls();
    try {
        for (nodes.first(); !nodes.eof(); nodes.next()) {
            auto node = NodeOfRow(nodes);
            // value() gives an empty list for a node without leaves. Leaves whose parent is not
            // among the nodes are never looked up and stay out of the menu.
            for (const int at : byNode.value(node->Id)) {
                leaves.setRecNo(at + 1);
                AddLeafOfRow(*node, leaves);
            }
            m_items.push_back(std::move(node));
        }
    } catch (...) {
        // Both ways out must undo disableControls, or the data set would stay cut off from its
        // followers.
        nodes.enableControls();
        throw;
    }
    nodes.enableControls();
}

void TDBMenu::RefreshTexts(TDataSet& nodes, TDataSet& leaves)
{
    if (!nodes.active() || nodes.isEmpty())
        return;
    nodes.first();
    const int count = std::min<int>(nodes.recordCount(), Count());
    for (int i = 0; i < count; ++i) {
        TItemMenu* node = Items(i);
        // Found by id, so the row order may differ from the load. This also makes the node's row
        // current, which brings a detail data set to its leaves. A node no longer there keeps its
        // old texts, and its leaves keep theirs.
        if (!nodes.locate(QStringLiteral("IDMENU"), QVariant::fromValue<qlonglong>(node->Id)))
            continue;
        node->SetText(Text(nodes, "DESMENU"));
        if (!leaves.active() || leaves.isEmpty())
            continue;
        leaves.first();
        const int leafCount = std::min<int>(leaves.recordCount(), node->LeafCount());
        for (int j = 0; j < leafCount; ++j) {
            TItemLeaf* leaf = node->Leaf(j);
            if (leaves.locate(QStringLiteral("IDMENUFOGLIA"), QVariant::fromValue<qlonglong>(leaf->Id))) {
                leaf->SetCaption(Text(leaves, "CAPTION"));
                leaf->SetDescription(Text(leaves, "DESMENUFOGLIA"));
            }
        }
    }
}

QIcon TDBMenu::image(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images.at(index) : QIcon();
}

void TDBMenu::FillTree(QTreeWidget* tree)
{
    // Done before clear(), which deletes the items these pointers refer to, and before the null
    // test, so FillTree(nullptr) just forgets the tree.
    for (const auto& node : m_items) {
        node->TreeNode = nullptr;
        node->ParentTreeNode = nullptr;
    }
    if (!tree)
        return;
    tree->clear();
    for (const auto& node : m_items) {
        // Finds parents already given an item in this pass. With the order 1 (parent 0), 3 (parent
        // 2), 2 (parent 1), node 2 goes under 1 but node 3 lands at top level.
        QTreeWidgetItem* parent = node->ParentId != 0 ? FindNodeById(node->ParentId) : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node->Text);
        item->setData(0, TreeImageRole, node->Icon);
        item->setData(0, TreeSelectedImageRole, node->Icon);
        item->setIcon(0, image(node->Icon));
        node->ParentTreeNode = parent;
        node->TreeNode = item;
    }
}

void TDBMenu::FillListView(QTreeWidgetItem* treeNode, QTreeWidget* list) const
{
    const TItemMenu* node = FindItemByTreeNode(treeNode);
    if (!node || !list)
        return;
    for (const auto& leaf : node->Leaves) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, leaf->Caption);
        item->setData(0, TreeImageRole, leaf->Icon);
        item->setIcon(0, image(leaf->Icon));
        item->setText(1, leaf->Description);
    }
}

QTreeWidgetItem* TDBMenu::FindNodeById(qint64 id) const
{
    const TItemMenu* node = FindItemById(id);
    return node ? node->TreeNode : nullptr;
}

TItemMenu* TDBMenu::FindItemByTreeNode(const QTreeWidgetItem* treeNode) const
{
    // Nodes without an item hold nullptr too, so a null argument would otherwise match the first
    // of them.
    if (!treeNode)
        return nullptr;
    for (const auto& node : m_items)
        if (node->TreeNode == treeNode)
            return node.get();
    return nullptr;
}

TItemMenu* TDBMenu::FindItemById(qint64 id) const
{
    for (const auto& node : m_items)
        if (node->Id == id)
            return node.get();
    return nullptr;
}

QString TDBMenu::GetPermessiByCode(const QString& code) const
{
    // Stored codes are cut to 30 characters, so a longer one never matches. An empty result can
    // also mean a leaf that was found with empty rights.
    for (const auto& node : m_items)
        for (const auto& leaf : node->Leaves)
            if (leaf->CommandCode == code)
                return leaf->Rights;
    return QString();
}

} // namespace corvan
