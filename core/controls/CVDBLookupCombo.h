#pragma once
// TCVDBLookupCombo: a combo that chooses a row of a look-up data set and writes its key into the
// bound field; its displayed columns switch to the user's language and a missing mandatory choice is
// coloured.

#include "core/data/DataSet.h"

#include <QComboBox>
#include <QPointer>
#include <QStringList>

class QStandardItemModel;

namespace corvan::controls {

class TCVDBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TCVDBLookupCombo(QWidget* parent = nullptr);

    // The field written (the key of the chosen row).
    TDataSource* DataSource() const { return m_source; }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& field);
    // The rows offered, and the field of theirs that is the key.
    TDataSource* LookupTable() const { return m_lookup; }
    void SetLookupTable(TDataSource* table);
    QString LookupField() const { return m_lookupField; }
    void SetLookupField(const QString& field);
    // Displayed columns: "FIELD\tWIDTH\tTITLE" each; the first is the one shown in the box.
    QStringList Selected;
    void SetSelected(const QStringList& selected);
    // Copies Selected into the saved list the language switch starts from.
    void SaveSelected();
    bool SelectedSaved() const { return m_saved; }

    QString LookupValue() const { return m_value; }
    void SetLookupValue(const QString& value);
    // The field whose value the box shows.
    QString DisplayField() const;

    bool Mandatory() const { return m_mandatory; }
    void SetMandatory(bool on);
    bool MultiLanguage() const { return m_multiLanguage; }
    void SetMultiLanguage(bool on) { m_multiLanguage = on; }
    QString MultiLangSetting() const { return m_setting; }
    void SetMultiLangSetting(const QString& setting);
    void SwitchLanguage();

signals:
    void OnChange();

private:
    void reload();
    void showValue();
    void fieldToValue();
    void userChose(int index);
    void applyMandatory();
    TDataSet* lookupSet() const { return m_lookup ? m_lookup->dataSet() : nullptr; }

    QPointer<TDataSource> m_source;
    QString m_dataField;
    QPointer<TDataSource> m_lookup;
    QString m_lookupField;
    QStringList m_savedList;
    bool m_saved = false;
    QString m_value;
    QString m_rememberedValue;
    bool m_hasRemembered = false;
    bool m_mandatory = false;
    bool m_multiLanguage = false;
    QString m_setting;
    bool m_loading = false;
    QStandardItemModel* m_model;
    QList<QMetaObject::Connection> m_sourceConnections;
    QList<QMetaObject::Connection> m_lookupConnections;
};

} // namespace corvan::controls
