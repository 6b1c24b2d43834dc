/*
 * Shows exclusive radio buttons whose positions index a parallel list of codes. SetItems makes
 * each button's position its group id, so ItemIndex is the checked id and GetValue looks it up in
 * Values. User clicks and SetItemIndex both end in selectionChanged, which drops repeats and emits
 * OnChange. Values has to be filled before SetValue, which otherwise selects nothing.
 */
#include "core/controls/CVRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace corvan::controls {

TCVRadioGroup::TCVRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , m_group(new QButtonGroup(this))
    , m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->setVerticalSpacing(2);
    // A new choice toggles two buttons, the old one off and the new one on; reacting to the
    // checked one reports it once.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            selectionChanged();
    });
}

void TCVRadioGroup::SetItems(const QStringList& captions)
{
    for (QRadioButton* b : m_buttons) {
        m_group->removeButton(b);
        delete b;
    }
    m_buttons.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        m_group->addButton(b, i);
        m_buttons.append(b);
    }
    m_lastIndex = -1;
    relayout();
}

QStringList TCVRadioGroup::Items() const
{
    QStringList out;
    for (QRadioButton* b : m_buttons)
        out.append(b->text());
    return out;
}

QRadioButton* TCVRadioGroup::ItemButton(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : nullptr;
}

void TCVRadioGroup::SetColumns(int columns)
{
    m_columns = qMax(1, columns);
    relayout();
}

void TCVRadioGroup::relayout()
{
    // Rows are rounded up and filled column by column: 5 items in 2 columns give 3 rows, so item 3
    // goes to row 0 of column 1.
    const int rows = (m_buttons.size() + m_columns - 1) / m_columns;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_layout->addWidget(m_buttons[i], rows ? i % rows : 0, rows ? i / rows : 0);
}

int TCVRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TCVRadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
        return;
    }
    // No item: the exclusive group would refuse to uncheck its last button.
    m_group->setExclusive(false);
    for (QRadioButton* b : m_buttons)
        b->setChecked(false);
    m_group->setExclusive(true);
    // Unchecking is ignored by the toggle handler, so an emptied selection is reported from here.
    selectionChanged();
}

QString TCVRadioGroup::GetValue() const
{
    const int index = ItemIndex();
    return index >= 0 && index < Values.size() ? Values[index] : QString();
}

void TCVRadioGroup::SetValue(const QString& value)
{
    m_value = value;
    for (int i = 0; i < Values.size(); ++i) {
        if (Values[i].compare(value, Qt::CaseInsensitive) == 0) {
            SetItemIndex(i);
            return;
        }
    }
    SetItemIndex(-1);
}

void TCVRadioGroup::SetMasterEdit(QWidget* master)
{
    m_masterEdit = master == this ? nullptr : master;
}

void TCVRadioGroup::selectionChanged()
{
    const int index = ItemIndex();
    if (index == m_lastIndex)
        return;
    // Recorded while hidden too, so a change made then is not reported later.
    m_lastIndex = index;
    if (isVisible())
        emit OnChange();
}

} // namespace corvan::controls
