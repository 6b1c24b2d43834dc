#pragma once
// The menu that one user may see, held in memory: nodes (folders of the menu tree) and under each its
// leaves (commands). Filled once from the user's menu views, it fills the main window's tree and
// command list, maps a tree item back to its node and a list item back to its leaf, and answers the
// rights of a command code.
//
// Tree and list are QTreeWidgets: the list has two columns, "Programma" (the leaf's caption, with its
// picture) and "Descrizione". Pictures are indexes into the image list given with SetImages; the
// index also stays in the item's data (TreeImageRole, TreeSelectedImageRole) so that the window can
// change it on expanding and collapsing.

#include <QIcon>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace corvan {

class TDataSet;

// Item data of the tree and list items.
inline constexpr int TreeImageRole = Qt::UserRole + 1;         // picture index
inline constexpr int TreeSelectedImageRole = Qt::UserRole + 2; // selected picture index

// Field lengths; longer values are cut when stored.
inline constexpr int MenuTextLength = 100;
inline constexpr int LeafCaptionLength = 100;
inline constexpr int LeafDescriptionLength = 50;
inline constexpr int LeafCommandLength = 30;
inline constexpr int MenuRightsLength = 20;
inline constexpr int LeafMaskLength = 20;

class TItemLeaf {
public:
    TItemLeaf(qint64 id, int icon, const QString& specialMask, const QString& rights, const QString& description,
              const QString& commandCode, const QString& caption);

    qint64 Id = 0;          // IDMENUFOGLIA
    QString Caption;        // CAPTION, display text, at most 100
    int Icon = 0;           // NUMICONA, 0..255
    QString Description;    // DESMENUFOGLIA, display text, at most 50
    QString CommandCode;    // FILEESEGUIBILE, at most 30
    QString Rights;         // PERMESSI, at most 20: access flag, then the rights string
    bool Changed = false;   // set by the permissions dialog
    QString SpecialMask;    // MSKSPECIALE, at most 20

    void SetCaption(const QString& caption);
    void SetDescription(const QString& description);
    void SetRights(const QString& rights);
};

class TItemMenu {
public:
    TItemMenu(qint64 id, qint64 parentId, const QString& text, int icon, const QString& rights);

    std::vector<std::unique_ptr<TItemLeaf>> Leaves; // in load order, owned
    QTreeWidgetItem* TreeNode = nullptr;            // set by TDBMenu::FillTree
    QTreeWidgetItem* ParentTreeNode = nullptr;      // the parent's tree item, when it was found
    qint64 Id = 0;       // IDMENU
    qint64 ParentId = 0; // IDMENUPADRE; 0 for a top-level node
    QString Text;        // DESMENU, display text, at most 100
    int Icon = 0;        // NUMICONA
    QString Rights;      // PERMESSI, at most 20
    bool Changed = false;

    void SetText(const QString& text);
    void SetRights(const QString& rights);

    // Appends a leaf (values cut to the field lengths) and returns it.
    TItemLeaf* AddLeaf(qint64 id, int icon, const QString& specialMask, const QString& rights,
                       const QString& description, const QString& commandCode, const QString& caption);
    // The first leaf whose caption equals the text exactly; nullptr when none.
    TItemLeaf* FindLeafByCaption(const QString& caption) const;
    int LeafCount() const { return int(Leaves.size()); }
    TItemLeaf* Leaf(int index) const { return Leaves[size_t(index)].get(); }
};

class TDBMenu {
public:
    TDBMenu() = default;
    TDBMenu(const TDBMenu&) = delete;
    TDBMenu& operator=(const TDBMenu&) = delete;

    // One node per row of `nodes` and under each one leaf per row of `leaves`, which is the detail of
    // `nodes` (it shows the current node row's leaves). Columns: IDMENU, IDMENUPADRE, DESMENU,
    // NUMICONA, PERMESSI; IDMENUFOGLIA, NUMICONA, CAPTION, DESMENUFOGLIA, FILEESEGUIBILE, PERMESSI,
    // MSKSPECIALE. Texts are read as the data sets show them (the current language's version).
    // Both data sets are read from their first row.
    void LoadFromQueries(TDataSet& nodes, TDataSet& leaves);
    // The same from `leaves` holding every node's leaves at once, ordered by IDMENUPADRE (one read
    // where a detail data set reads once per node); the data sets that follow `nodes` do not follow
    // it while it is read.
    void LoadFromRows(TDataSet& nodes, TDataSet& leaves);
    // Re-reads the display texts of every node and leaf (after a language change) from the same rows.
    void RefreshTexts(TDataSet& nodes, TDataSet& leaves);
    // Empties the tree and adds one item per node, under its parent's item when the parent came first.
    void FillTree(QTreeWidget* tree);
    // Appends to the list one item per leaf of the node shown by treeNode (the list is not emptied).
    void FillListView(QTreeWidgetItem* treeNode, QTreeWidget* list) const;

    // The tree item of the node with this id (nullptr when none, or before FillTree).
    QTreeWidgetItem* FindNodeById(qint64 id) const;
    // The node shown by a tree item, nullptr when none.
    TItemMenu* FindItemByTreeNode(const QTreeWidgetItem* treeNode) const;
    TItemMenu* FindItemById(qint64 id) const;
    // PERMESSI of the first leaf (nodes and leaves in load order) whose command code equals the code
    // exactly; empty when none.
    QString GetPermessiByCode(const QString& code) const;

    // Appends a node (values cut to the field lengths) and returns it.
    TItemMenu* AddNode(qint64 id, qint64 parentId, const QString& text, int icon, const QString& rights);
    void Clear();

    int Count() const { return int(m_items.size()); }
    TItemMenu* Items(int index) const { return m_items[size_t(index)].get(); }

    // Pictures of tree and list items by index; an index outside the list gives no picture.
    void SetImages(const QList<QIcon>& images) { m_images = images; }
    const QList<QIcon>& Images() const { return m_images; }

private:
    QIcon image(int index) const;

    std::vector<std::unique_ptr<TItemMenu>> m_items;
    QList<QIcon> m_images;
};

} // namespace corvan
