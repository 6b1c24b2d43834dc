#pragma once
// TCVEdit: the text box of nearly every form. It checks its value against a look-up data set
// (optionally together with the values of master edits), colours a missing mandatory value or a value
// that does not exist, shows a description of the found row in a label, and holds multi-language texts
// edited in a pop-up editor.

#include "values/MultiLang.h"
#include "core/data/DataSet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace corvan::controls {

class TCVRadioGroup;

class TCVEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCVEdit(QWidget* parent = nullptr);
    ~TCVEdit() override;

    // --- value
    QString GetText() const;
    void SetText(const QString& value);
    QString GetLanguageText() const;

    // --- properties
    QLabel* ShowLabel() const { return m_showLabel; }
    void SetShowLabel(QLabel* label) { m_showLabel = label; }
    QString ShowField;
    bool Mandatory() const { return m_mandatory; }
    void SetMandatory(bool on);
    TDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return m_dataField; }
    void SetDataField(const QString& field);
    TDataSource* LookupSource() const { return m_lookupSource; }
    void SetLookupSource(TDataSource* source);
    QString LookupField() const { return m_lookupField; }
    void SetLookupField(const QString& field);
    bool ValidateOnChange() const { return m_validateOnChange; }
    void SetValidateOnChange(bool on);
    bool ValidateOnExit() const { return m_validateOnExit; }
    void SetValidateOnExit(bool on);
    // The next outer control of the master run (a TCVEdit or a TCVRadioGroup).
    QWidget* MasterEdit() const { return m_masterEdit; }
    void SetMasterEdit(QWidget* master);
    bool EnabledValidation = false;
    // Insert mode: the check succeeds when the value is NOT found.
    bool IsInsert = false;
    // Extra condition (a filter text of the data sets) for the check and the first/last values.
    QString Filter;
    bool Filtered = false;
    bool FastRevalidate = false;
    bool NotNull() const;
    bool GetNotNull() const { return NotNull(); }
    bool MultiLanguage() const { return m_multiLanguage; }
    void SetMultiLanguage(bool on);
    QString MultiLangSetting() const { return m_setting; }
    void SetMultiLangSetting(const QString& setting);
    // The edit mask, as the masked edits of the forms spell it ("99/99/9999", "9999").
    void SetEditMask(const QString& mask);
    QString EditMask() const { return m_editMask; }

    // The result of the last check or mandatory test.
    bool Valid = true;

    // --- operations
    // Runs the check when it applies and colours the edit.
    static bool Validate(TCVEdit* edit);
    bool Validate() { return Validate(this); }
    bool CheckValue();
    bool SelectFirstValue();
    bool SelectLastValue();
    bool IsModified();

    // The master run: values outermost first and this edit's own trimmed text last, with their fields.
    void MasterRun(QStringList& fields, QStringList& values) const;
    // "FIELD = 'value' AND ..." for the fields of the run not named in Filter.
    QString MasterCondition() const;

    // The version list (multi-language mode) and the pop-up editor's write-back.
    QStringList Versions() const { return m_ml.versions(); }
    void SetVersions(const QStringList& versions) { m_ml.setVersions(versions); }
    bool MultiMode() const { return MultiLangValue::isMultiMode(m_multiLanguage, m_setting); }
    // Shows the language text again (after a change of setting or versions).
    void RefreshLanguageText();

    // Opens the pop-up editor of the language versions (entering, double-clicking or typing in
    // multi-language mode); a key typed into the edit goes on into the current language's row.
    void EditLanguages(const QKeyEvent* typed = nullptr);

signals:
    // Leaving the edit, after its own checks (the OnExit of the forms).
    void OnExit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // In multi-language mode the text shown is one version: what would change it goes to the pop-up
    // editor instead, and the edit's read-only state stays the form's own.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void onTextChanged();
    void applyMandatory(bool v);
    void setColor(const QColor& color);
    bool checkFieldFlagOn() const { return m_checkField; }
    TDataSource* checkSource() const;
    QString checkField() const;
    bool locateValue(TDataSet* ds);
    bool fastCheck(TDataSet* ds);
    bool selectEdgeValue(bool last);
    bool maskRefuses(QString& message) const;
    void setShownText(const QString& text);

    QPointer<QLabel> m_showLabel;
    bool m_mandatory = false;
    QPointer<TDataSource> m_dataSource;
    QString m_dataField;
    QPointer<TDataSource> m_lookupSource;
    QString m_lookupField;
    bool m_validateOnChange = false;
    bool m_validateOnExit = false;
    QPointer<QWidget> m_masterEdit;
    bool m_multiLanguage = false;
    QString m_setting;
    QString m_editMask;
    bool m_checkField = false;
    QString m_entryText;
    bool m_modifiedMark = false;
    bool m_settingText = false;
    bool m_editorOpen = false;
    MultiLangValue m_ml;
};

} // namespace corvan::controls
