#include "core/controls/CVDBTreeView.h"

#include <QCoreApplication>
#include <QEvent>

#include "core/base/MultiLang.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace corvan::controls {

namespace {

constexpr int PathRole = Qt::UserRole + 1;   // the record numbers from the first level down
constexpr int ValuesRole = Qt::UserRole + 2; // the row's values
constexpr int LevelRole = Qt::UserRole + 3;
constexpr int ImageRole = Qt::UserRole + 4;

QList<int> PathOf(const QTreeWidgetItem* item)
{
    QList<int> path;
    for (const QVariant& v : item->data(0, PathRole).toList())
        path << v.toInt();
    return path;
}

// A language column shows the version of the session's language, else its first one.
QString shownText(const TDataSet& ds, const TField& f)
{
    const auto* ml = qobject_cast<const TCVOraDataSet*>(&ds);
    if (!ml || f.isNull() || !ml->multiLanguageFields().contains(f.fieldName(), Qt::CaseInsensitive))
        return f.displayText();
    const QString joined = f.asString();
    QString shown = ml->languageDisplayText(joined);
    if (shown.isEmpty() || shown.contains(MultiLangSeparator))
        shown = joined.section(MultiLangSeparator, 0, 0);
    return shown;
}

} // namespace

// Draws each node with the hook's font and colour.
class TCVDBTreeView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TCVDBTreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) { }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        if (!item)
            return;
        const bool selected = option->state & QStyle::State_Selected;
        option->font = m_tree->NodeFont(item, selected);
        const QColor color = m_tree->NodeColor(item, selected);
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

void TCVDBTreeView::AddLevel(TDataSource* source, const QStringList& display)
{
    m_levels.append({source, display});
    connectLevel(int(m_levels.size()) - 1);
    Rebuild();
}

void TCVDBTreeView::SetOnDrawNode(DrawNodeHandler handler)
{
    m_onDraw = std::move(handler);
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
    return v.isValid() ? v.toInt() : -1;
}

void TCVDBTreeView::connectLevel(int level)
{
    TDataSource* s = m_levels.at(level).source;
    if (!s)
        return;
    auto changed = [this] {
        if (!m_building && !m_moving)
            Rebuild();
    };
    m_connections << connect(s, &TDataSource::dataChanged, this, changed);
    m_connections << connect(s, &TDataSource::activeChanged, this, changed);
    m_connections << connect(s, &TDataSource::recordChanged, this, changed);
    if (level == 0)
        m_connections << connect(s, &TDataSource::scrolled, this, [this] { followDataSet(); });
}

QString TCVDBTreeView::nodeText(const TDataSet& ds, int level) const
{
    QStringList parts;
    for (const QString& item : m_levels.at(level).display) {
        if (item.size() >= 2 && item.startsWith(QLatin1Char('\'')) && item.endsWith(QLatin1Char('\''))) {
            parts << QCoreApplication::translate("corvan::TreeCaptions", item.mid(1, item.size() - 2).toUtf8().constData());
            continue;
        }
        if (TField* f = ds.findField(item))
            parts << shownText(ds, *f);
    }
    return parts.join(QLatin1Char(' '));
}

void TCVDBTreeView::addRows(QTreeWidgetItem* parent, int level, QList<int>& path)
{
    TDataSource* s = m_levels.at(level).source;
    TDataSet* ds = s ? s->dataSet() : nullptr;
    if (!ds || !ds->active())
        return;
    ds->fetchAll();
    const int count = ds->recordCount();
    for (int rec = 1; rec <= count; ++rec) {
        ds->setRecNo(rec);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, nodeText(*ds, level));
        QVariantHash values;
        for (int i = 0; i < ds->fieldCount(); ++i)
            values.insert(ds->fieldAt(i)->fieldName().toUpper(), ds->fieldAt(i)->value());
        path.append(rec);
        QVariantList p;
        for (int r : path)
            p << r;
        item->setData(0, PathRole, p);
        item->setData(0, ValuesRole, values);
        item->setData(0, LevelRole, level);
        if (m_onImage) {
            const int image = m_onImage(Node{level, values, item->text(0)});
            item->setData(0, ImageRole, image);
            if (image >= 0 && image < m_images.size())
                item->setIcon(0, m_images.at(image));
        }
        if (level + 1 < m_levels.size())
            addRows(item, level + 1, path);
        path.removeLast();
    }
}

QString TreeCaption(const char* source) { return QLatin1Char('\'') + QString::fromUtf8(source) + QLatin1Char('\''); }

void TCVDBTreeView::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && !m_levels.isEmpty())
        Rebuild();
}

void TCVDBTreeView::Rebuild()
{
    if (m_building)
        return;
    m_building = true;
    QList<int> saved;
    for (const Level& l : std::as_const(m_levels)) {
        TDataSet* ds = l.source ? l.source->dataSet() : nullptr;
        saved << (ds && ds->active() ? ds->recNo() : 0);
    }
    const QSignalBlocker block(this);
    clear();
    QList<int> path;
    if (!m_levels.isEmpty())
        addRows(nullptr, 0, path);
    // back to the rows that were current, from the top
    for (int i = 0; i < m_levels.size(); ++i) {
        TDataSet* ds = m_levels.at(i).source ? m_levels.at(i).source->dataSet() : nullptr;
        if (ds && ds->active() && saved.at(i) > 0)
            ds->setRecNo(saved.at(i));
    }
    expandAll();
    fitFirstColumn();
    m_building = false;
    followDataSet();
}

void TCVDBTreeView::followDataSet()
{
    if (m_building || m_moving || m_levels.isEmpty())
        return;
    TDataSet* ds = m_levels.first().source ? m_levels.first().source->dataSet() : nullptr;
    const int rec = ds && ds->active() ? ds->recNo() : 0;
    QTreeWidgetItem* found = rec > 0 ? NodeAt(rec - 1) : nullptr;
    const QSignalBlocker block(this);
    setCurrentItem(found);
}

void TCVDBTreeView::onCurrentItem(QTreeWidgetItem* item)
{
    if (m_building || !item)
        return;
    m_moving = true;
    const QList<int> path = PathOf(item);
    for (int i = 0; i < path.size() && i < m_levels.size(); ++i) {
        TDataSet* ds = m_levels.at(i).source ? m_levels.at(i).source->dataSet() : nullptr;
        if (ds && ds->active())
            ds->setRecNo(path.at(i));
    }
    m_moving = false;
}

int TCVDBTreeView::NodeCount() const { return topLevelItemCount(); }

bool TCVDBTreeView::LocateNode(const QString& field, const QVariant& value)
{
    const QString key = field.toUpper();
    const QString wanted = value.toString();
    if (wanted.isEmpty())
        return false;
    QTreeWidgetItem* best = nullptr;
    int bestLevel = -1;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const Node n = NodeOf(*it);
        if (n.level > bestLevel && n.values.value(key).toString() == wanted) {
            best = *it;
            bestLevel = n.level;
        }
    }
    if (!best)
        return false;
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
    fitFirstColumn();
    QTreeWidget::showEvent(event);
    followDataSet();
}

} // namespace corvan::controls
