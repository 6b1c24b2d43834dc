#pragma once
// TCVDBTreeView: a tree with one node per row of a data set, and below each node one per row of the
// next data set of a master-detail chain (the detail follows its master's current row). Each level
// shows its fields and literal texts; a hook gives each node its font and colour, selected or not.
// The current node and the data sets' current rows follow each other.

#include "core/data/DataSet.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QTreeWidget>
#include <QHash>
#include <QVariantHash>
#include <functional>
#include <vector>

namespace corvan {
class TCVOraQuery;
}

namespace corvan::controls {

class TCVDBTreeView : public QTreeWidget {
    Q_OBJECT
public:
    // What a node shows: field names, and literal texts written between single quotes ("'Tipo :'").
    struct Level {
        QPointer<TDataSource> source;
        QStringList display;
    };
    // The row a node stands for, as it was read.
    struct Node {
        int level = 0;
        QVariantHash values; // by upper-case field name
        QString text;
    };
    using DrawNodeHandler = std::function<void(const Node& node, bool selected, QFont& font, QColor& color)>;
    // The index of a node's picture in the tree's images; -1 for none.
    using NodeImageHandler = std::function<int(const Node& node)>;

    explicit TCVDBTreeView(QWidget* parent = nullptr);
    ~TCVDBTreeView() override;

    // The first level; the levels below are added in order, each a detail of the one above.
    void SetDataSource(TDataSource* source, const QStringList& display);
    void AddLevel(TDataSource* source, const QStringList& display);
    const QList<Level>& Levels() const { return m_levels; }
    void SetOnDrawNode(DrawNodeHandler handler);
    // The pictures of the nodes, chosen per node by the handler.
    void SetNodeImages(const QList<QIcon>& images, NodeImageHandler handler);
    // The index the handler gave the node (-1 for none).
    int NodeImage(const QTreeWidgetItem* item) const;

    // Reads every level again (the data sets' changes do it by themselves). Where each level below
    // the first is a query detail of the level above, linked by master and detail fields, each level
    // is read in one statement for all its nodes and no data set moves; otherwise each node's rows
    // are read by moving its master.
    void Rebuild();
    // While held (nested), the data sets' changes do not read the tree; the last release reads it
    // once when a change came meanwhile and no Rebuild() followed it.
    void HoldRebuild();
    void ReleaseRebuild();
    int NodeCount() const;
    // Makes current the deepest node whose row holds `value` in `field` (the data sets follow);
    // false when no node does.
    bool LocateNode(const QString& field, const QVariant& value);
    QTreeWidgetItem* NodeAt(int index) const; // top-level nodes in order
    Node NodeOf(const QTreeWidgetItem* item) const;
    // The font and colour that the hook gives (the tree's own otherwise).
    QFont NodeFont(const QTreeWidgetItem* item, bool selected) const;
    QColor NodeColor(const QTreeWidgetItem* item, bool selected) const;

protected:
    void showEvent(QShowEvent* event) override;
    // the captions among the nodes' texts follow the language
    void changeEvent(QEvent* event) override;

private:
    class Delegate;
    void connectLevel(int level);
    void addRows(QTreeWidgetItem* parent, int level, QList<int>& path);
    struct LevelRows;
    bool readSetWise(std::vector<LevelRows>& rows);
    void addSetWiseRows(QTreeWidgetItem* parent, int level, const QStringList& key, const std::vector<LevelRows>& rows, QList<int>& path);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, int level, const TDataSet& ds, int row, const QList<int>& path);
    void onCurrentItem(QTreeWidgetItem* item);
    void followDataSet();
    void fitFirstColumn();
    QString nodeText(const TDataSet& ds, int row, int level) const;

    QList<Level> m_levels;
    QHash<int, TCVOraQuery*> m_everyMaster; // by level: its rows under every node of the level above
    QList<QMetaObject::Connection> m_connections;
    DrawNodeHandler m_onDraw;
    QList<QIcon> m_images;
    NodeImageHandler m_onImage;
    bool m_building = false;
    bool m_moving = false;
    int m_held = 0;
    bool m_pending = false;
};

// Holds the trees' reading while a batch of data-set changes runs (TCVDBTreeView::HoldRebuild).
class TreeRebuildHold {
public:
    explicit TreeRebuildHold(const QList<TCVDBTreeView*>& trees);
    ~TreeRebuildHold();
    TreeRebuildHold(const TreeRebuildHold&) = delete;
    TreeRebuildHold& operator=(const TreeRebuildHold&) = delete;

private:
    QList<QPointer<TCVDBTreeView>> m_trees;
};

// A caption among the display items of a level (a literal item, "'Responsabile:'"), written
// TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Responsabile:")) so that it is translated:
// the tree shows its literal items in the language of the moment.
QString TreeCaption(const char* source);

} // namespace corvan::controls
