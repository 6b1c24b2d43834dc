/*
 * Builds a tree from a chain of data sets and keeps the current node and the current rows in step.
 * Rebuild first tries readSetWise, which reads each lower level once and groups its rows by
 * linking key for addSetWiseRows; if that is not possible, addRows walks the data sets row by row.
 * Both paths make nodes through addNode, which stores the row's values and its path of record
 * numbers in the item. onCurrentItem replays that path on the data sets, and followDataSet goes
 * the other way. m_building and m_moving keep the signals these moves cause from starting another
 * read.
 */
#include "core/controls/CVDBTreeView.h"

#include <QCoreApplication>
#include <QEvent>

#include "values/MultiLang.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>
#include <utility>

namespace corvan::controls {

namespace {

constexpr int PathRole = Qt::UserRole + 1;   // the record numbers from the first level down
constexpr int ValuesRole = Qt::UserRole + 2; // the row's values
constexpr int LevelRole = Qt::UserRole + 3;
constexpr int ImageRole = Qt::UserRole + 4;

// The path [2, 1] is the first detail row under the second row of the top level.
QList<int> PathOf(const QTreeWidgetItem* item)
{
    QList<int> path;
    for (const QVariant& v : item->data(0, PathRole).toList())
        path << v.toInt();
    return path;
}

// A language column shows the version of the session's language, else its first one. `row` is
// 0-based; the data set does not move.
QString shownText(const TDataSet& ds, const TField& f, int row)
{
    // Null values, other kinds of data set and fields not listed as multi-language take the plain
    // display text.
    const auto* ml = qobject_cast<const TCVOraDataSet*>(&ds);
    if (!ml || ds.isNullAt(row, f.index()) || !ml->multiLanguageFields().contains(f.fieldName(), Qt::CaseInsensitive))
        return ds.displayTextAt(row, f.index());
    const QString joined = ds.valueAt(row, f.index()).toString();
    QString shown = ml->languageDisplayText(joined);
    // A result that still holds the separator is the joined text and not one version, so the first
    // version is taken instead.
    if (shown.isEmpty() || shown.contains(MultiLangSeparator))
        shown = joined.section(MultiLangSeparator, 0, 0);
    return shown;
}

// Gives bare column names: "p.CODCDC; NUM" becomes "CODCDC" and "NUM".
QStringList SplitFields(const QString& names)
{
    QStringList out;
    for (const QString& n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << n.trimmed().section(QLatin1Char('.'), -1); // "p.CODCDC" is the column CODCDC of the rows
    return out;
}

// The values of `fields` in a row, as one key; empty when one of them is null (no row matches it,
// as "= NULL" matches none).
QStringList RowKey(const TDataSet& ds, int row, const QStringList& fields)
{
    // Values are compared as text, so a master and a detail field match only if both convert to
    // the same string. An unknown field, or an empty list of fields, also gives the empty key.
    QStringList key;
    for (const QString& name : fields) {
        const TField* f = ds.findField(name);
        const QVariant v = f ? ds.valueAt(row, f->index()) : QVariant();
        if (!v.isValid() || v.isNull())
            return {};
        key << v.toString();
    }
    return key;
}

} // namespace

// Draws each node with the hook's font and colour.
class TCVDBTreeView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TCVDBTreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) { }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the option from the model first; run later, it could overwrite the hook's
        // font and colours.
        QStyledItemDelegate::initStyleOption(option, index);
        const QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        if (!item)
            return;
        const bool selected = option->state & QStyle::State_Selected;
        option->font = m_tree->NodeFont(item, selected);
        const QColor color = m_tree->NodeColor(item, selected);
        // The style picks one of the two roles by the selection state. The hook has already been
        // asked with that state, so both roles get its answer.
        option->palette.setColor(QPalette::Text, color);
        option->palette.setColor(QPalette::HighlightedText, color);
    }

private:
    TCVDBTreeView* m_tree;
};

TCVDBTreeView::TCVDBTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new Delegate(this));
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { onCurrentItem(item); });
}

TCVDBTreeView::~TCVDBTreeView()
{
    // QObject would drop these connections only in its own destructor, when the members the
    // handlers use are already gone.
    for (const auto& c : m_connections)
        disconnect(c);
}

void TCVDBTreeView::SetDataSource(TDataSource* source, const QStringList& display)
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_levels.clear();
    AddLevel(source, display);
}

// Reads the whole tree again for each level added, even while the tree is held, because the hold
// is checked only in the handlers of the data sets' signals.
void TCVDBTreeView::AddLevel(TDataSource* source, const QStringList& display)
{
    m_levels.append({source, display});
    connectLevel(int(m_levels.size()) - 1);
    Rebuild();
}

void TCVDBTreeView::SetOnDrawNode(DrawNodeHandler handler)
{
    m_onDraw = std::move(handler);
    // Font and colour are asked for at drawing time, so a repaint is enough; pictures are stored
    // in the nodes, which is why SetNodeImages rebuilds.
    viewport()->update();
}

void TCVDBTreeView::SetNodeImages(const QList<QIcon>& images, NodeImageHandler handler)
{
    m_images = images;
    m_onImage = std::move(handler);
    Rebuild();
}

int TCVDBTreeView::NodeImage(const QTreeWidgetItem* item) const
{
    const QVariant v = item ? item->data(0, ImageRole) : QVariant();
    // Nodes made without an image handler have no stored index and give -1.
    return v.isValid() ? v.toInt() : -1;
}

void TCVDBTreeView::connectLevel(int level)
{
    TDataSource* s = m_levels.at(level).source;
    if (!s)
        return;
    auto changed = [this] {
        // Moving a master makes its details change. Without this test addRows would start a
        // rebuild inside the rebuild, and choosing a node would destroy the nodes while the data
        // sets follow it.
        if (m_building || m_moving)
            return;
        if (m_held > 0)
            m_pending = true;
        else
            Rebuild();
    };
    m_connections << connect(s, &TDataSource::dataChanged, this, changed);
    m_connections << connect(s, &TDataSource::activeChanged, this, changed);
    m_connections << connect(s, &TDataSource::recordChanged, this, changed);
    // Only the first level's scrolling moves the current node, since followDataSet looks among the
    // top-level nodes alone.
    if (level == 0)
        m_connections << connect(s, &TDataSource::scrolled, this, [this] { followDataSet(); });
}

QString TCVDBTreeView::nodeText(const TDataSet& ds, int row, int level) const
{
    QStringList parts;
    for (const QString& item : m_levels.at(level).display) {
        // The size test keeps a lone quote, which both starts and ends with one, from passing as a
        // literal.
        if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\''))) {
            parts << QCoreApplication::translate("corvan::TreeCaptions", item.mid(1, item.size() - 2).toUtf8().constData());
            continue;
        }
        // A name the data set does not have adds nothing to the text.
        if (TField* f = ds.findField(item))
            parts << shownText(ds, *f, row);
    }
    return parts.join(QLatin1Char(' '));
}

QTreeWidgetItem* TCVDBTreeView::addNode(QTreeWidgetItem* parent, int level, const TDataSet& ds, int row, const QList<int>& path)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, nodeText(ds, row, level));
    // The values are copied into the node, so the hooks and LocateNode can use them without moving
    // a data set.
    QVariantHash values;
    for (int i = 0; i < ds.fieldCount(); ++i)
        values.insert(ds.fieldAt(i)->fieldName().toUpper(), ds.valueAt(row, i));
    QVariantList p;
    for (int r : path)
        p << r;
    item->setData(0, PathRole, p);
    item->setData(0, ValuesRole, values);
    item->setData(0, LevelRole, level);
    if (m_onImage) {
        const int image = m_onImage(Node{level, values, item->text(0)});
        item->setData(0, ImageRole, image);
        // An index outside the list is still stored for NodeImage, but the node gets no icon.
        if (image >= 0 && image < m_images.size())
            item->setIcon(0, m_images.at(image));
    }
    return item;
}

void TCVDBTreeView::addRows(QTreeWidgetItem* parent, int level, QList<int>& path)
{
    TDataSource* s = m_levels.at(level).source;
    TDataSet* ds = s ? s->dataSet() : nullptr;
    if (!ds || !ds->active())
        return;
    // All rows must be fetched before they are counted, or the loop would end at those read so
    // far.
    ds->fetchAll();
    const int count = ds->recordCount();
    for (int rec = 1; rec <= count; ++rec) {
        ds->setRecNo(rec); // the level below follows its master
        path.append(rec);
        // Record numbers start at 1 and row indexes at 0, hence rec - 1.
        QTreeWidgetItem* item = addNode(parent, level, *ds, rec - 1, path);
        if (level + 1 < m_levels.size())
            addRows(item, level + 1, path);
        path.removeLast();
    }
}

// The rows of one level as the set-wise reading has them: the data set to read, and for the levels
// below the first the rows of each parent node by the values of the linking fields.
struct TCVDBTreeView::LevelRows {
    // Null marks a level that is closed, or lies below a closed one; addSetWiseRows stops above
    // it.
    TDataSet* ds = nullptr;
    QStringList parentFields; // the master's fields, in the parent's rows
    QHash<QString, QList<int>> byParent; // by the joined key
};

// Returns false as soon as one level cannot be read this way. No node has been made by then, so
// Rebuild can turn to addRows with an empty tree.
bool TCVDBTreeView::readSetWise(std::vector<LevelRows>& rows)
{
    rows.assign(size_t(m_levels.size()), LevelRows{});
    for (int level = 0; level < m_levels.size(); ++level) {
        TDataSource* s = m_levels.at(level).source;
        TDataSet* ds = s ? s->dataSet() : nullptr;
        if (level == 0) {
            if (!ds)
                return false;
            rows[0].ds = ds;
            continue;
        }
        // a closed level has no rows, nor has any level below it
        if (!ds || !ds->active())
            break;
        auto* q = qobject_cast<TCVOraQuery*>(ds);
        // The second query below receives the statement and the parameters but no filter, so a
        // filtered detail would show different rows. The detail must also hang on the level
        // directly above, as the keys are taken from that level's rows.
        if (!q || q->filtered() || q->masterSource() != m_levels.at(level - 1).source)
            return false;
        const QString sql = q->everyMasterSql();
        const QStringList masters = SplitFields(q->masterFields());
        const QStringList details = SplitFields(q->detailFields());
        if (sql.isEmpty() || masters.size() != details.size())
            return false;
        // what the nodes show comes from the level's own fields as the server gives them
        for (int i = 0; i < q->fieldCount(); ++i) {
            const TField* f = q->fieldAt(i);
            if (f->onGetText() && !q->multiLanguageFields().contains(f->fieldName(), Qt::CaseInsensitive))
                return false;
        }
        // One query per level is kept between rebuilds, as a child of the tree, and replaced when
        // the session differs. The reference points into the hash, so nothing may be inserted
        // there while it is in use.
        TCVOraQuery*& all = m_everyMaster[level];
        if (!all || all->session() != q->session()) {
            delete all;
            all = new TCVOraQuery(q->session(), QString(), this);
            all->setObjectName(q->objectName());
        }
        all->close();
        all->setMultiLanguageFields(q->multiLanguageFields());
        all->setSql(sql);
        for (const QString& name : all->paramNames()) {
            const TParam* p = q->findParam(name);
            TDataSet* master = m_levels.at(level - 1).source->dataSet();
            // a parameter that the master fills would tie the rows to one node
            if (!p || (master && master->findField(name)))
                return false;
            all->paramByName(name).setValue(p->value());
        }
        // Types are set before opening so that the rows arrive with the types of the level's own
        // fields; the checks after the read give up if they still differ.
        for (int i = 0; i < q->fieldCount(); ++i) {
            const TField* f = q->fieldAt(i);
            if (!f->isCalculated())
                all->setColumnType(f->fieldName(), f->dataType(), f->size());
        }
        all->open();
        all->fetchAll();
        // Names must agree in order as well as in spelling, because the types and display formats
        // below are paired by index.
        if (all->fieldNames() != q->fieldNames())
            return false;
        for (int i = 0; i < q->fieldCount(); ++i)
            if (all->fieldAt(i)->dataType() != q->fieldAt(i)->dataType())
                return false;
            else if (all->fieldAt(i)->displayFormat() != q->fieldAt(i)->displayFormat())
                all->fieldAt(i)->setDisplayFormat(q->fieldAt(i)->displayFormat());
        LevelRows& r = rows[size_t(level)];
        r.ds = all;
        r.parentFields = masters;
        const int count = all->recordCount();
        for (int row = 0; row < count; ++row) {
            const QStringList key = RowKey(*all, row, details);
            // The separator keeps composite keys apart: "1","23" and "12","3" would both join to
            // "123" without it. Rows with a null linking value belong to no node and are left out.
            if (!key.isEmpty())
                r.byParent[key.join(QChar(0x1f))].append(row);
        }
    }
    return true;
}

void TCVDBTreeView::addSetWiseRows(QTreeWidgetItem* parent, int level, const QStringList& key, const std::vector<LevelRows>& rows,
                                   QList<int>& path)
{
    const LevelRows& here = rows[size_t(level)];
    QList<int> own;
    if (level == 0) {
        if (!here.ds->active())
            return;
        here.ds->fetchAll();
        for (int row = 0; row < here.ds->recordCount(); ++row)
            own << row;
    } else {
        // A key without rows gives an empty list, so the node simply has no children.
        own = here.byParent.value(key.join(QChar(0x1f)));
    }
    for (int i = 0; i < own.size(); ++i) {
        // If the node's rows are 4 and 9 of the common query, their paths end in 1 and 2, while
        // the values are read at 4 and 9. This relies on both queries giving one master's rows in
        // the same order.
        path.append(i + 1); // the record number the level's data set gives the row under this node
        QTreeWidgetItem* item = addNode(parent, level, *here.ds, own.at(i), path);
        if (level + 1 < m_levels.size() && rows[size_t(level + 1)].ds) {
            const QStringList below = RowKey(*here.ds, own.at(i), rows[size_t(level + 1)].parentFields);
            // A null linking value in the parent gives an empty key, and the node stays without
            // children.
            if (!below.isEmpty())
                addSetWiseRows(item, level + 1, below, rows, path);
        }
        path.removeLast();
    }
}

QString TreeCaption(const char* source) { return QLatin1Char('\'') + QString::fromUtf8(source) + QLatin1Char('\''); }

void TCVDBTreeView::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    // Captions are translated when the nodes are made, so a new language needs new nodes.
    if (event->type() == QEvent::LanguageChange && !m_levels.isEmpty())
        Rebuild();
}

void TCVDBTreeView::HoldRebuild() { ++m_held; }

void TCVDBTreeView::ReleaseRebuild()
{
    // A release without a hold does nothing. With two holds the first release goes from 2 to 1 and
    // returns, and the second reaches 0 and may read.
    if (m_held == 0 || --m_held > 0)
        return;
    if (std::exchange(m_pending, false))
        Rebuild();
}

TreeRebuildHold::TreeRebuildHold(const QList<TCVDBTreeView*>& trees)
{
    // The pointers must not be null, as each tree is held at once. They are kept as QPointer, so a
    // tree destroyed before the hold ends is skipped.
    for (TCVDBTreeView* t : trees) {
        t->HoldRebuild();
        m_trees << t;
    }
}

TreeRebuildHold::~TreeRebuildHold()
{
    // a tree that cannot be read now keeps its nodes: the failing data set reports itself
    for (const QPointer<TCVDBTreeView>& t : std::as_const(m_trees)) {
        // An exception leaving a destructor would end the program, and catching inside the loop
        // lets the remaining trees be released too.
        try {
            if (t)
                t->ReleaseRebuild();
        } catch (const std::exception&) {
        }
    }
}

void TCVDBTreeView::Rebuild()
{
    if (m_building)
        return;
    m_pending = false;
    m_building = true;
    // Clearing and filling change the current item; with the tree's signals blocked, onCurrentItem
    // does not move the data sets for it.
    const QSignalBlocker block(this);
    clear();
    std::vector<LevelRows> rows;
    if (!m_levels.isEmpty() && readSetWise(rows)) {
        QList<int> path;
        addSetWiseRows(nullptr, 0, {}, rows, path);
    } else if (!m_levels.isEmpty()) {
        // addRows leaves the data sets on other rows, so their record numbers are kept, with 0 for
        // a closed one. They are restored master first, because moving a master changes the rows
        // of its detail.
        QList<int> saved;
        for (const Level& l : std::as_const(m_levels)) {
            TDataSet* ds = l.source ? l.source->dataSet() : nullptr;
            saved << (ds && ds->active() ? ds->recNo() : 0);
        }
        QList<int> path;
        addRows(nullptr, 0, path);
        // back to the rows that were current, from the top
        for (int i = 0; i < m_levels.size(); ++i) {
            TDataSet* ds = m_levels.at(i).source ? m_levels.at(i).source->dataSet() : nullptr;
            if (ds && ds->active() && saved.at(i) > 0)
                ds->setRecNo(saved.at(i));
        }
    }
    expandAll();
    fitFirstColumn();
    // Must come before followDataSet, which returns at once while the flag is set.
    m_building = false;
    followDataSet();
}

void TCVDBTreeView::followDataSet()
{
    // While onCurrentItem moves the data sets this does nothing; otherwise choosing a detail node
    // would jump to its top-level ancestor.
    if (m_building || m_moving || m_levels.isEmpty())
        return;
    TDataSet* ds = m_levels.first().source ? m_levels.first().source->dataSet() : nullptr;
    const int rec = ds && ds->active() ? ds->recNo() : 0;
    // Relies on top-level nodes standing in record order, one per row: record 3 is node 2. Without
    // a current row the tree has no current node.
    QTreeWidgetItem* found = rec > 0 ? NodeAt(rec - 1) : nullptr;
    // The current item changes because the data set moved, so it must not move the data sets in
    // turn.
    const QSignalBlocker block(this);
    setCurrentItem(found);
}

void TCVDBTreeView::onCurrentItem(QTreeWidgetItem* item)
{
    if (m_building || !item)
        return;
    m_moving = true;
    // The rows are set from the top down, as each detail must first follow its master: [2, 1] puts
    // the first level on record 2, then the second on record 1.
    const QList<int> path = PathOf(item);
    for (int i = 0; i < path.size() && i < m_levels.size(); ++i) {
        TDataSet* ds = m_levels.at(i).source ? m_levels.at(i).source->dataSet() : nullptr;
        if (ds && ds->active())
            ds->setRecNo(path.at(i));
    }
    m_moving = false;
}

// Counts the top level only, not the nodes below.
int TCVDBTreeView::NodeCount() const { return topLevelItemCount(); }

bool TCVDBTreeView::LocateNode(const QString& field, const QVariant& value)
{
    const QString key = field.toUpper();
    const QString wanted = value.toString();
    // A node without the field also reads as empty text, so an empty value would match it.
    if (wanted.isEmpty())
        return false;
    QTreeWidgetItem* best = nullptr;
    int bestLevel = -1;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const Node n = NodeOf(*it);
        // The strict comparison keeps the first match in tree order among nodes of the same level.
        if (n.level > bestLevel && n.values.value(key).toString() == wanted) {
            best = *it;
            bestLevel = n.level;
        }
    }
    if (!best)
        return false;
    // Signals are not blocked here, so a change of current item reaches onCurrentItem and the data
    // sets follow.
    setCurrentItem(best);
    scrollToItem(best);
    return true;
}

QTreeWidgetItem* TCVDBTreeView::NodeAt(int index) const
{
    return index >= 0 && index < topLevelItemCount() ? topLevelItem(index) : nullptr;
}

TCVDBTreeView::Node TCVDBTreeView::NodeOf(const QTreeWidgetItem* item) const
{
    Node n;
    if (!item)
        return n;
    n.level = item->data(0, LevelRole).toInt();
    n.values = item->data(0, ValuesRole).toHash();
    n.text = item->text(0);
    return n;
}

// The hook fills font and colour together; this method drops the colour and NodeColor drops the
// font, so the hook runs once for each.
QFont TCVDBTreeView::NodeFont(const QTreeWidgetItem* item, bool selected) const
{
    QFont font = this->font();
    QColor color = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (m_onDraw && item)
        m_onDraw(NodeOf(item), selected, font, color);
    return font;
}

QColor TCVDBTreeView::NodeColor(const QTreeWidgetItem* item, bool selected) const
{
    QFont font = this->font();
    QColor color = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (m_onDraw && item)
        m_onDraw(NodeOf(item), selected, font, color);
    return color;
}

void TCVDBTreeView::fitFirstColumn()
{
    // a node's fields share the first column: under a header of several captions it is as wide as
    // its longest node, never cut
    if (columnCount() > 1)
        header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

void TCVDBTreeView::showEvent(QShowEvent* event)
{
    // Repeated here because the number of columns may have changed since the last Rebuild.
    fitFirstColumn();
    QTreeWidget::showEvent(event);
    followDataSet();
}

} // namespace corvan::controls
