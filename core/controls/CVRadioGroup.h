#pragma once
// TCVRadioGroup: a radio group whose items stand for stored codes; it can serve as a master of edits.

#include "core/data/DataSet.h"

#include <QGroupBox>
#include <QPointer>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace corvan::controls {

class TCVRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TCVRadioGroup(QWidget* parent = nullptr);

    void SetItems(const QStringList& captions);
    QStringList Items() const;
    QRadioButton* ItemButton(int index) const;
    void SetColumns(int columns);

    int ItemIndex() const;
    void SetItemIndex(int index);

    // One code per item, in item order.
    QStringList Values;

    // The code of the selected item; empty when none is selected or the index lies beyond the codes.
    QString GetValue() const;
    // Selects the item whose code equals the value, ignoring case; no match selects none.
    void SetValue(const QString& value);

    // Descriptions for the master runs of edits: the group binds to no data itself.
    QPointer<TDataSource> DataSource;
    QString DataField;
    QPointer<TDataSource> LookupSource;
    QString LookupField;
    QWidget* MasterEdit() const { return m_masterEdit; }
    void SetMasterEdit(QWidget* master);

signals:
    // The selected item changed while the group is showing.
    void OnChange();

private:
    void selectionChanged();
    void relayout();

    QButtonGroup* m_group;
    QGridLayout* m_layout;
    QList<QRadioButton*> m_buttons;
    QPointer<QWidget> m_masterEdit;
    int m_lastIndex = -1;
    int m_columns = 1;
    QString m_value;
};

} // namespace corvan::controls
