/*
 * Shows a data set in a table that sorts on title clicks, sizes columns by their fields and keeps
 * the user's layout in QSettings. A title click goes through ResortDataSet, which changes the
 * order and reopens the data set; the sort arrow is then read back from that order. SetColumns
 * gives the first widths, and model resets and early rows refine them. While m_filling is set, a
 * resize is the grid's own; otherwise it counts as the user's. The tree header at the end shares
 * the re-sorting.
 */
#include "core/controls/CVwwDBGrid.h"

#include "core/data/CVOraSession.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSetModel.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QSettings>

namespace corvan::controls {

namespace {

// Field name of one element of an order list ("A DESC" -> "A", "b" -> "B", "t.C" -> "C").
QString elementField(const QString& element)
{
    QString upper = element.trimmed().toUpper();
    for (const QString& suffix : { QStringLiteral(" DESC"), QStringLiteral(" ASC") }) {
        const qsizetype at = upper.indexOf(suffix);
        if (at >= 0) {
            upper = upper.left(at).trimmed();
            break;
        }
    }
    // a column named with its table's alias is that column
    return upper.section(QLatin1Char('.'), -1);
}

// Semicolons and commas both separate, and blank elements are dropped: "A; B DESC," gives "A" and
// "B DESC".
QStringList orderElements(const QString& order)
{
    QString o = order;
    o.replace(QLatin1Char(';'), QLatin1Char(','));
    QStringList out;
    for (const QString& e : o.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!e.trimmed().isEmpty())
            out.append(e.trimmed());
    return out;
}

// Returns false, with nothing changed, for a data set that is neither a query nor a table.
bool setOrder(TDataSet* ds, const QString& order)
{
    if (auto* q = qobject_cast<TCVOraQuery*>(ds)) {
        q->setOrderBy(order);
        return true;
    }
    if (auto* t = qobject_cast<TCVOraTable*>(ds)) {
        t->setOrderFields(order);
        return true;
    }
    return false;
}

} // namespace

QString CurrentOrder(TDataSet* ds)
{
    if (auto* q = qobject_cast<TCVOraQuery*>(ds))
        return q->orderBy();
    if (auto* t = qobject_cast<TCVOraTable*>(ds))
        return t->orderFields();
    return QString();
}

// Returns -1 when the field is not in the order, 0 for ascending and 1 for descending. With "NAME,
// CODE DESC", NAME gives 0, CODE gives 1 and CITY gives -1.
int OrderDirection(const QString& order, const QString& field)
{
    const QString wanted = field.trimmed().toUpper();
    for (const QString& e : orderElements(order))
        if (elementField(e) == wanted) {
            // The word DESC after the name (a name such as DESCR holds those letters too).
            const QStringList words = e.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return words.size() > 1 && words.last() == QLatin1String("DESC") ? 1 : 0;
        }
    return -1;
}

bool ResortDataSet(TDataSet* ds, const QString& field)
{
    // The field name becomes part of the order text, so it has to be a plain identifier.
    if (!ds || (!qobject_cast<TCVOraQuery*>(ds) && !qobject_cast<TCVOraTable*>(ds)) || !IsSqlIdentifier(field))
        return false;
    const bool table = qobject_cast<TCVOraTable*>(ds) != nullptr;
    const QString previous = CurrentOrder(ds);
    const int direction = OrderDirection(previous, field);
    // The first click on a field sorts it ascending, the second finds direction 0 and adds DESC,
    // the third finds 1 and returns to ascending. Other fields of the former order are dropped.
    QString order = field;
    if (direction == 0)
        order = field + QStringLiteral(" DESC");
    Q_UNUSED(table);
    // Bound controls are held still while the data set closes and reopens. Database errors are
    // caught below, so enableControls is reached after them too.
    ds->disableControls();
    try {
        setOrder(ds, order);
        ds->close();
        ds->open();
    } catch (const EDatabaseError&) {
        // A failed reopening puts the previous order back. The function still returns true then:
        // the result tells that a re-sort was tried, not that the new order holds.
        try {
            ds->close();
            setOrder(ds, previous);
            ds->open();
        } catch (const EDatabaseError&) {
        }
    }
    ds->enableControls();
    return true;
}

// --- grid ---------------------------------------------------------------------------------------------

TCVwwDBGrid::TCVwwDBGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new DataSetModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TCVwwDBGrid::titleClicked);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TCVwwDBGrid::updateSortIndicator);
    // columns sized by their texts follow the first rows as they arrive
    connect(m_model, &QAbstractItemModel::modelReset, this, &TCVwwDBGrid::sizeAutoColumns);
    // longestText reads at most 100 rows, so rows inserted from index 100 on cannot alter a width.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        if (!m_autoWidths.isEmpty() && first < 100)
            sizeAutoColumns();
    });
    // The grid's current row and the model's follow each other. Each side compares before it sets,
    // which keeps the two signals from calling each other endlessly.
    connect(m_model, &DataSetModel::currentRowChanged, this, [this](int row) {
        if (row >= 0 && currentIndex().row() != row)
            setCurrentIndex(m_model->index(row, qMax(0, currentIndex().column())));
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) { m_model->setCurrentRow(index.row()); });
    // Dragging the fill column ends its filling, as the field name is cleared; dragging another
    // column changes the room left, so the fill column is fitted again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
        if (m_filling || m_fillField.isEmpty())
            return;
        if (logical == m_designedFields.indexOf(m_fillField))
            m_fillField.clear(); // the user's width
        else
            fillRoomLeft();
    });
}

TCVwwDBGrid::~TCVwwDBGrid()
{
    // Runs while the header and the model still exist, since the base class destroys them later.
    // An exception leaving a destructor would end the program, so none gets out.
    try {
        SaveLayout();
    } catch (...) {
    }
}

void TCVwwDBGrid::SetDataSource(TDataSource* source)
{
    m_source = source;
    m_model->setDataSource(source);
    // Dropped before connecting anew, or a second call would leave the handler connected twice.
    disconnect(m_selectionConnection);
    if (selectionModel())
        m_selectionConnection =
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    if (current.isValid() && m_model->currentRow() != current.row())
                        m_model->setCurrentRow(current.row());
                });
    updateSortIndicator();
}

namespace {

// Pixels of the longest text among the first rows of a column.
int longestText(const QAbstractItemModel& model, int column, const QFontMetrics& metrics)
{
    int longest = 0;
    for (int row = 0, rows = qMin(model.rowCount(), 100); row < rows; ++row)
        longest = qMax(longest, metrics.horizontalAdvance(model.data(model.index(row, column), Qt::DisplayRole).toString()));
    return longest;
}

} // namespace

// Turns a width in characters into pixels. Without one, the first of these that applies decides:
// the field's display width, the amount type, its size held between 6 and 40, the texts at hand
// for a text field, and else 12 characters. A result of 0 means that no width was given and the
// column has no field yet.
int TCVwwDBGrid::fieldWidth(int column, int chars) const
{
    if (chars <= 0) {
        TField* f = m_model->fieldForColumn(column);
        if (!f)
            return 0;
        if (f->displayWidth() > 0)
            chars = f->displayWidth();
        else if (f->dataType() == FieldType::Amount)
            // to the hundreds of millions with separators and currency sign, whatever the engine's size
            chars = 17;
        else if (f->size() > 0)
            chars = qBound(6, f->size(), 40);
        else if (f->dataType() == FieldType::Text) {
            // the engine gave no size: the rows at hand, between 12 and 40 characters
            const int average = fontMetrics().averageCharWidth();
            // With an average letter of 7 pixels the texts count for 84 to 280 pixels, before the
            // margin of 12.
            const int texts = qBound(12 * average, longestText(*m_model, column, fontMetrics()), 40 * average) + 12;
            const QString title = m_model->headerData(column, Qt::Horizontal).toString();
            return qMax(texts, horizontalHeader()->fontMetrics().horizontalAdvance(title) + 16);
        } else
            chars = 12;
    }
    // Wide enough for the title too: its longest line, when it has several.
    int titleWidth = 16;
    for (const QString& line : m_model->headerData(column, Qt::Horizontal).toString().split(QLatin1Char('\n')))
        titleWidth = qMax(titleWidth, horizontalHeader()->fontMetrics().horizontalAdvance(line) + 16);
    // a date or an amount is never cut, whatever width in characters the form gave: digits are wider
    // than the average letter
    int whole = 0;
    if (const TField* f = m_model->fieldForColumn(column)) {
        if (f->dataType() == FieldType::Date)
            whole = fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12;
        else if (f->dataType() == FieldType::Amount)
            whole = qMax(fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")), longestText(*m_model, column, fontMetrics())) + 12;
    }
    // The widest demand wins. At 7 pixels a letter, 10 characters ask for 82 pixels; a title line
    // of 90 pixels asks for 106 and decides.
    return qMax(qMax(qMax(4, chars) * fontMetrics().averageCharWidth() + 12, titleWidth), whole);
}

// True for a text field with neither display width nor size: its width comes from the rows and may
// grow as more of them arrive.
bool TCVwwDBGrid::sizedByRows(int column) const
{
    const TField* f = m_model->fieldForColumn(column);
    return f && f->displayWidth() <= 0 && f->size() <= 0 && f->dataType() == FieldType::Text;
}

void TCVwwDBGrid::SetColumnTitles(std::initializer_list<std::pair<const char*, const char*>> titles)
{
    QHash<QString, QByteArray> byField;
    // A field listed twice keeps its last title.
    for (const auto& [field, title] : titles)
        byField.insert(QString::fromLatin1(field), QByteArray(title));
    m_model->setColumnTitles(byField);
}

void TCVwwDBGrid::SetColumns(const QStringList& fields, const QList<int>& widthsInChars)
{
    m_designedFields = fields;
    m_designedChars = widthsInChars;
    const bool filling = std::exchange(m_filling, true); // the sizes given here are no user's
    m_model->setColumns(fields);
    m_autoWidths.clear();
    m_pendingChars.clear();
    for (int i = 0; i < fields.size(); ++i) {
        const int chars = i < widthsInChars.size() ? widthsInChars[i] : 0;
        int width = fieldWidth(i, chars);
        // No field is known yet, so 4 characters serve for now; with a character count given,
        // fieldWidth does not return 0.
        if (width == 0)
            width = fieldWidth(i, 4);
        // -1: the column is not laid out yet (its data set is closed), so no width was given
        if (chars <= 0 && (!m_model->fieldForColumn(i) || sizedByRows(i)))
            m_autoWidths.insert(i, i < horizontalHeader()->count() ? width : -1);
        else if (chars > 0 && i >= horizontalHeader()->count())
            m_pendingChars.insert(i, chars); // given when the data set opens
        setColumnWidth(i, width);
    }
    // Put back to its former value and not simply cleared, so a guard set by a caller stays in
    // force.
    m_filling = filling;
    updateSortIndicator();
    fillRoomLeft();
}

void TCVwwDBGrid::SetFillColumn(const QString& field)
{
    m_fillField = field;
    fillRoomLeft();
}

// Gives the fill column what the other visible columns leave, but never less than its own width.
// In a viewport of 600 pixels with 450 taken, it gets 150; if its own width is 180 it gets 180,
// and the columns run past the edge. An unknown, hidden or not yet laid out column is left alone.
void TCVwwDBGrid::fillRoomLeft()
{
    const int column = m_designedFields.indexOf(m_fillField);
    if (column < 0 || column >= horizontalHeader()->count() || isColumnHidden(column))
        return;
    int others = 0;
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        if (c != column && !isColumnHidden(c))
            others += columnWidth(c);
    // A column without a designed width yields 0 here, which makes fieldWidth go by the field.
    int own = fieldWidth(column, m_designedChars.value(column));
    if (m_autoWidths.contains(column))
        own = qMax(own, m_autoWidths.value(column));
    // setColumnWidth emits sectionResized at once. Without the guard the handler would take this
    // for the user's drag and clear m_fillField.
    const QScopedValueRollback<bool> filling(m_filling, true);
    setColumnWidth(column, qMax(own, viewport()->width() - others));
}

bool TCVwwDBGrid::viewportEvent(QEvent* event)
{
    const bool done = QTableView::viewportEvent(event);
    // The viewport's size is what counts: it also changes when a scroll bar comes or goes while
    // the grid itself keeps its size.
    if (event->type() == QEvent::Resize)
        fillRoomLeft();
    return done;
}

void TCVwwDBGrid::sizeAutoColumns()
{
    sizeColumns();
    fillRoomLeft();
}

// Works in two passes: designed widths that waited for their column are given first, then the
// automatic ones are measured. Settled entries are erased during the loop, so the iterator moves
// on either by erase or by hand, never both.
void TCVwwDBGrid::sizeColumns()
{
    const QScopedValueRollback<bool> sizing(m_filling, true);
    for (auto it = m_pendingChars.begin(); it != m_pendingChars.end();) {
        if (it.key() >= horizontalHeader()->count()) {
            ++it;
            continue;
        }
        const int width = fieldWidth(it.key(), it.value());
        setColumnWidth(it.key(), width > 0 ? width : fieldWidth(it.key(), 4));
        it = m_pendingChars.erase(it);
    }
    for (auto it = m_autoWidths.begin(); it != m_autoWidths.end();) {
        if (it.value() >= 0 && columnWidth(it.key()) != it.value()) { // the user's width
            it = m_autoWidths.erase(it);
            continue;
        }
        const int width = fieldWidth(it.key(), 0);
        if (width == 0) { // no field yet
            ++it;
            continue;
        }
        // The -1 of a column that was not laid out before loses to any measured width.
        const int grown = qMax(width, it.value()); // never narrower: a re-filter does not make it jump
        setColumnWidth(it.key(), grown);
        // Columns sized by their rows stay in the map and are measured again with later rows; for
        // the others the field has settled the width.
        if (sizedByRows(it.key())) {
            it.value() = grown;
            ++it;
        } else {
            it = m_autoWidths.erase(it);
        }
    }
}

// Joins the settings root, the window's object name and the grid's, so equally named grids in
// differently named forms keep separate layouts.
QString GridSettingsKey(const QWidget* grid)
{
    const QWidget* form = grid->window();
    return TCVwwDBGrid::SettingsRoot + QLatin1Char('/') + (form ? form->objectName() : QString()) + QLatin1Char('/')
        + grid->objectName();
}

// Writes one entry per column from left to right, width and title joined as in "120;;Name". The
// sequence of entries is the saved column order, and the title, not the index, identifies a column
// when the layout is read back.
void SaveColumnLayout(const QHeaderView* header, const QAbstractItemModel* model, const QString& key)
{
    QSettings settings;
    // Removes the whole former group, so no entries of a longer layout remain behind the new ones.
    settings.remove(key);
    settings.beginWriteArray(key + QStringLiteral("/Columns"));
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        settings.setArrayIndex(visual);
        settings.setValue(QStringLiteral("Entry"),
                          QString::number(header->sectionSize(logical)) + QStringLiteral(";;")
                              + model->headerData(logical, Qt::Horizontal).toString());
    }
    settings.endArray();
}

// Returns true when a saved layout was applied. The header is not touched before all entries have
// found their column, so on false it keeps its present order and sizes.
bool RestoreColumnLayout(QHeaderView* header, const QAbstractItemModel* model, const QString& key)
{
    QSettings settings;
    const int count = settings.beginReadArray(key + QStringLiteral("/Columns"));
    QList<QPair<int, QString>> entries;
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        const QString entry = settings.value(QStringLiteral("Entry")).toString();
        const qsizetype sep = entry.indexOf(QStringLiteral(";;"));
        // Splits at the first separator, so a title may hold one itself: "120;;A;;B" gives 120 and
        // "A;;B". A width that is no number reads as 0, and the column then keeps its size.
        entries.append({ entry.left(sep).toInt(), sep < 0 ? QString() : entry.mid(sep + 2) });
    }
    settings.endArray();
    if (count == 0)
        return false;

    // A layout that no longer fits the designed columns is dropped: the grid starts from its design.
    const int columns = model->columnCount();
    // Each entry claims the first column with its title that is still free, so columns with the
    // same title are paired in model order.
    QList<int> logicalOf;
    bool fits = count == columns;
    for (int i = 0; fits && i < count; ++i) {
        int match = -1;
        for (int c = 0; c < columns; ++c)
            if (!logicalOf.contains(c) && model->headerData(c, Qt::Horizontal).toString() == entries[i].second) {
                match = c;
                break;
            }
        fits = match >= 0;
        logicalOf.append(match);
    }
    if (!fits) {
        settings.remove(key);
        return false;
    }
    for (int visual = 0; visual < count; ++visual) {
        const int logical = logicalOf[visual];
        // Places are filled from the left, and a move to one of them shifts only sections at or
        // after it, so those already placed stay. With A, B, C and a saved order C, A, B, the
        // first move gives C, A, B at once. The visual index is asked anew each time because
        // earlier moves change it.
        header->moveSection(header->visualIndex(logical), visual);
        if (entries[visual].first > 0)
            header->resizeSection(logical, entries[visual].first);
    }
    return true;
}

QString TCVwwDBGrid::SettingsKey() const { return GridSettingsKey(this); }

void TCVwwDBGrid::SaveLayout() const
{
    // a grid without columns has no layout: the one kept stays
    if (objectName().isEmpty() || horizontalHeader()->count() == 0)
        return;
    // Clears all that is stored under the key, the field list included, so the fields have to be
    // written after it.
    SaveColumnLayout(horizontalHeader(), m_model, SettingsKey());
    if (!m_designedFields.isEmpty())
        QSettings().setValue(
            SettingsKey() + QStringLiteral("/Fields"), m_designedFields.join(QLatin1Char(',')));
}

QStringList TCVwwDBGrid::SavedFields() const
{
    if (objectName().isEmpty())
        return {};
    // QSettings stores the length of an array under "size", so a value above 0 shows that column
    // entries were saved.
    const QSettings settings;
    // only with the layout they belong to
    if (settings.value(SettingsKey() + QStringLiteral("/Columns/size")).toInt() <= 0)
        return {};
    return settings.value(SettingsKey() + QStringLiteral("/Fields"))
        .toString()
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool TCVwwDBGrid::RestoreLayout()
{
    if (objectName().isEmpty())
        return false;
    return RestoreColumnLayout(horizontalHeader(), m_model, SettingsKey());
}

void TCVwwDBGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    // Done at the first showing only; later ones keep what the user has changed since.
    if (!m_restored) {
        m_restored = true;
        {
            // Restoring resizes sections too; without the guard a restored width of the fill
            // column would pass for a drag and end its filling.
            const QScopedValueRollback<bool> restoring(m_filling, true);
            if (RestoreLayout())
                m_autoWidths.clear();
        }
        fillRoomLeft();
    }
}

void TCVwwDBGrid::titleClicked(int section)
{
    TField* field = m_model->fieldForColumn(section);
    if (!field)
        return;
    // Taken before the re-sort, which closes and reopens the data set; the field pointer is not
    // used after that.
    const QString name = field->fieldName();
    TDataSet* ds = m_model->dataSet();
    // A calculated field is not sorted, and neither is any when TitleSort is off, but the click is
    // still signalled below.
    if (TitleSort && ds && !field->isCalculated())
        ResortDataSet(ds, name);
    updateSortIndicator();
    viewport()->update();
    emit TitleButtonClick(name);
}

// Returns the direction as OrderDirection gives it, with -1 also for a column without a field or a
// grid without a data set.
int TCVwwDBGrid::TitleImage(int column) const
{
    TField* field = m_model->fieldForColumn(column);
    TDataSet* ds = m_model->dataSet();
    if (!field || !ds)
        return -1;
    return OrderDirection(CurrentOrder(ds), field->fieldName());
}

void TCVwwDBGrid::updateSortIndicator()
{
    QHeaderView* header = horizontalHeader();
    // The header has a single indicator. When the order names several fields, the first such
    // column in model order gets it, wherever its field stands in the order.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int image = TitleImage(c);
        if (image >= 0) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(c, image == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
            return;
        }
    }
    header->setSortIndicatorShown(false);
}

// --- tree header ----------------------------------------------------------------------------------------

TCVfcTreeHeader::TCVfcTreeHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    connect(this, &QHeaderView::sectionClicked, this, &TCVfcTreeHeader::SectionClick);
}

void TCVfcTreeHeader::SectionClick(int section)
{
    // A section beyond the list, or one with an empty field name, does not react to clicks.
    const QString field = section >= 0 && section < SectionFields.size() ? SectionFields[section] : QString();
    if (field.isEmpty())
        return;
    // Each override needs its restore at the end, so no return may come in between.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (HasImages) {
        // A second click on the same section flips the image between 0 and 1; another section
        // starts again at 0, ascending.
        if (section == m_remembered) {
            m_image = m_image == 0 ? 1 : 0;
        } else {
            m_remembered = section;
            m_image = 0;
        }
        setSortIndicatorShown(true);
        setSortIndicator(section, m_image == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    if (DbTreeViewDataSource && DbTreeViewDataSource->dataSet())
        ResortDataSet(DbTreeViewDataSource->dataSet(), field);
    viewport()->update();
    QApplication::restoreOverrideCursor();
}

} // namespace corvan::controls
