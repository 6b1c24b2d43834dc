/*
 * Fills the popup from a look-up data set and keeps the choice in step with one field of another
 * data set. Signals of the bound source go through fieldToValue to SetLookupValue; a choice by the
 * user goes through userChose into the field and then to the same SetLookupValue. m_value holds
 * the key apart from the list, so reload can rebuild the rows and showValue can find the key
 * again. SwitchLanguage rewrites Selected from m_savedList and reloads when a column changed.
 */
#include "core/controls/CVDBLookupCombo.h"

#include <QCoreApplication>

#include "base/MsgDlg.h"
#include "values/MultiLang.h"
#include "core/controls/CVColors.h"

#include <QStandardItemModel>
#include <QTreeView>
#include <QHeaderView>
#include <QScrollBar>

namespace corvan::controls {

namespace {
// The part before the first tab: "NAME\t20\tTitle" gives "NAME", and an entry without tabs is
// returned whole.
QString entryField(const QString& entry) { return entry.section(QLatin1Char('\t'), 0, 0); }
} // namespace

TCVDBLookupCombo::TCVDBLookupCombo(QWidget* parent)
    : QComboBox(parent)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    auto* view = new QTreeView(this);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(true);
    setView(view);
    SetControlColor(this, ColorNormal);
    // activated comes only from the user, so the setCurrentIndex in showValue does not write to
    // the field; currentIndexChanged comes from both and recolours the box.
    connect(this, qOverload<int>(&QComboBox::activated), this, &TCVDBLookupCombo::userChose);
    connect(this, &QComboBox::currentIndexChanged, this, [this] { applyMandatory(); });
}

void TCVDBLookupCombo::SetDataSource(TDataSource* source)
{
    for (const auto& c : m_sourceConnections)
        disconnect(c);
    m_sourceConnections.clear();
    m_source = source;
    if (source) {
        m_sourceConnections << connect(source, &TDataSource::dataChanged, this, &TCVDBLookupCombo::fieldToValue)
                            << connect(source, &TDataSource::scrolled, this, &TCVDBLookupCombo::fieldToValue)
                            << connect(source, &TDataSource::activeChanged, this, &TCVDBLookupCombo::fieldToValue)
                            << connect(source, &TDataSource::recordChanged, this, [this](TField* f) {
                                   // A null field stands for a change not tied to one field, so
                                   // the value is read again then too.
                                   if (!f || f->fieldName().compare(m_dataField, Qt::CaseInsensitive) == 0)
                                       fieldToValue();
                               });
    }
    fieldToValue();
}

void TCVDBLookupCombo::SetDataField(const QString& field)
{
    m_dataField = field;
    fieldToValue();
}

void TCVDBLookupCombo::SetLookupTable(TDataSource* table)
{
    for (const auto& c : m_lookupConnections)
        disconnect(c);
    m_lookupConnections.clear();
    m_lookup = table;
    if (table)
        m_lookupConnections << connect(table, &TDataSource::dataChanged, this, &TCVDBLookupCombo::reload)
                            << connect(table, &TDataSource::activeChanged, this, &TCVDBLookupCombo::reload);
    reload();
}

void TCVDBLookupCombo::SetLookupField(const QString& field)
{
    m_lookupField = field;
    reload();
}

void TCVDBLookupCombo::SetSelected(const QStringList& selected)
{
    Selected = selected;
    // Makes the next SwitchLanguage copy the new list; otherwise it would rewrite these columns
    // from the names of the old one.
    m_saved = false;
    reload();
}

void TCVDBLookupCombo::SaveSelected()
{
    m_savedList = Selected;
    m_saved = true;
}

QString TCVDBLookupCombo::DisplayField() const
{
    return Selected.isEmpty() ? m_lookupField : entryField(Selected.first());
}

void TCVDBLookupCombo::reload()
{
    // While this is set userChose ignores its calls, since the rows are incomplete.
    m_loading = true;
    m_model->clear();
    TDataSet* ds = lookupSet();
    QList<TField*> shown;
    TField* key = nullptr;
    // A missing or closed data set leaves the list empty, but m_value is kept for the next reload.
    if (ds && ds->active()) {
        key = ds->findField(m_lookupField);
        QStringList titles;
        for (const QString& entry : Selected.isEmpty() ? QStringList { m_lookupField } : Selected) {
            if (TField* f = ds->findField(entryField(entry))) {
                shown.append(f);
                const QString title = entry.section(QLatin1Char('\t'), 2);
                // a heading given by the form is one of the column titles, shown in the session's language
                titles.append(title.isEmpty() ? f->displayLabel() : QCoreApplication::translate("corvan::ColumnTitles", title.toUtf8().constData()));
            }
        }
        m_model->setHorizontalHeaderLabels(titles);
        ds->fetchAll();
        const int rows = ds->fetchedRecordCount();
        for (int r = 0; r < rows; ++r) {
            QList<QStandardItem*> items;
            for (TField* f : shown) {
                auto* item = new QStandardItem(ds->displayTextAt(r, f->index()));
                item->setEditable(false);
                items.append(item);
            }
            // With no displayable column there is no first item to carry the key, so the row is
            // left out.
            if (items.isEmpty())
                continue;
            // The key rides on the first column's item, where showValue and userChose look for it;
            // it may differ from the text shown.
            if (key)
                items.first()->setData(ds->valueAt(r, key->index()).toString(), Qt::UserRole);
            m_model->appendRow(items);
        }
    }
    if (auto* tree = qobject_cast<QTreeView*>(view())) {
        tree->setHeaderHidden(shown.size() < 2);
        int columns = 0;
        for (int i = 0; i < Selected.size() && i < shown.size(); ++i) {
            // The width is in characters: "NAME\t20\tTitle" with an average character of 7 pixels
            // gives 20 * 7 + 8 = 148. A missing or non-numeric width reads as 0 and leaves the
            // column as it is.
            const int chars = Selected[i].section(QLatin1Char('\t'), 1, 1).toInt();
            if (chars > 0)
                tree->setColumnWidth(i, chars * fontMetrics().averageCharWidth() + 8);
            columns += tree->columnWidth(i);
        }
        // A popup narrower than its columns scrolls them and cuts the texts on the left: it takes their width.
        tree->setMinimumWidth(columns + 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width());
    }
    setModelColumn(0);
    m_loading = false;
    // Clearing the model lost the current row, so it is looked up again from m_value.
    showValue();
}

void TCVDBLookupCombo::showValue()
{
    m_loading = true;
    int found = -1;
    // An empty value matches no row, even one whose key is empty. Among duplicate keys the first
    // row wins, and a key found nowhere gives index -1, a blank box.
    for (int r = 0; r < m_model->rowCount() && !m_value.isEmpty(); ++r)
        if (m_model->item(r, 0)->data(Qt::UserRole).toString() == m_value) {
            found = r;
            break;
        }
    setCurrentIndex(found);
    m_loading = false;
    // setCurrentIndex emits nothing when the index stays the same, so the colour is refreshed here
    // as well.
    applyMandatory();
}

void TCVDBLookupCombo::SetLookupValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    showValue();
    // Base change handling, then the language columns.
    if (!m_hasRemembered || m_rememberedValue != m_value) {
        // Emitted once the box already shows the new value and before the columns switch. Until
        // SwitchLanguage has passed its early return for the first time, each change of value gets
        // here.
        emit OnChange();
        SwitchLanguage();
    }
}

void TCVDBLookupCombo::fieldToValue()
{
    TDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    // Record numbers count from 1, so 0 means there is no current row to read.
    TField* f = ds && ds->active() && ds->recNo() > 0 && !m_dataField.isEmpty() ? ds->findField(m_dataField) : nullptr;
    // A null field and a missing one both become the empty value.
    SetLookupValue(f && !f->isNull() ? f->asString() : QString());
}

void TCVDBLookupCombo::userChose(int index)
{
    if (m_loading || index < 0)
        return;
    const QString key = m_model->item(index, 0)->data(Qt::UserRole).toString();
    TDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    TField* f = ds && ds->active() && !m_dataField.isEmpty() ? ds->findField(m_dataField) : nullptr;
    if (f) {
        try {
            // Only a browsing data set is put into edit; one already editing or inserting goes on
            // in its own state.
            if (ds->state() == DataSetState::Browse)
                ds->edit();
            f->setAsString(key);
        } catch (const EDatabaseError& e) {
            QWidget* w = window();
            ShowMsgDlg(w ? w->windowTitle() : AppMessageCaption, e.message(), IconWarning, BtnOk);
            fieldToValue();
            return;
        }
    }
    // Without a usable field the key still becomes the combo's value, so the combo also works
    // unbound.
    SetLookupValue(key);
}

void TCVDBLookupCombo::applyMandatory()
{
    // The test is on the text shown, not on m_value: a key that matches no row counts as a missing
    // choice.
    const QColor c = isEnabled() && m_mandatory && currentText().trimmed().isEmpty() ? ColorMandatory : ColorNormal;
    SetControlColor(this, c);
    QPalette pal = palette();
    for (auto group : { QPalette::Active, QPalette::Inactive })
        pal.setColor(group, QPalette::Button, c);
    setPalette(pal);
}

void TCVDBLookupCombo::SetMandatory(bool on)
{
    m_mandatory = on;
    applyMandatory();
}

void TCVDBLookupCombo::SetMultiLangSetting(const QString& setting)
{
    if (setting == m_setting)
        return;
    m_setting = setting;
    // SetMultiLanguage only stores its flag, so setting it after this call does not switch the
    // columns; the next change of value or setting does.
    if (m_multiLanguage)
        SwitchLanguage();
}

void TCVDBLookupCombo::SwitchLanguage()
{
    // The names are always built from this copy. Starting from Selected would stack the suffixes,
    // as in "NAME__1__2".
    if (!m_saved)
        SaveSelected();
    TDataSet* ds = lookupSet();
    if (!ds || !m_multiLanguage || m_setting.isEmpty())
        return;
    const QChar current = CurrentLanguageDigit(m_setting);
    const int slot = current.isNull() ? 0 : SlotOfDigit(m_setting, current);
    bool changed = false;
    for (int i = 0; i < m_savedList.size() && i < Selected.size(); ++i) {
        const QString& entry = m_savedList[i];
        const QString languageField = entryField(entry) + QStringLiteral("__") + QString::number(slot);
        if (ds->findField(languageField)) {
            // Only the name changes, width and title stay: for slot 2 "NAME\t20\tTitle" becomes
            // "NAME__2\t20\tTitle". A column whose language field does not exist is left as it
            // stands in Selected.
            const QString replaced = languageField + QLatin1Char('\t') + entry.section(QLatin1Char('\t'), 1);
            if (Selected[i] != replaced) {
                Selected[i] = replaced;
                changed = true;
            }
        }
    }
    m_rememberedValue = m_value;
    m_hasRemembered = true;
    // reload does not call back into this method, so the switch cannot recurse.
    if (changed)
        reload();
}

} // namespace corvan::controls
