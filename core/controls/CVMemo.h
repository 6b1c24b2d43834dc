#pragma once
// TCVMemo: the multi-line text box, with a mandatory colour and multi-language texts edited in a
// pop-up editor.

#include "values/MultiLang.h"

#include <QPlainTextEdit>

namespace corvan::controls {

class TCVMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TCVMemo(QWidget* parent = nullptr);

    // The value: the lines as one text, or the joined language versions.
    QString GetMLText() const;
    void SetMLText(const QString& value);
    QString GetLanguageText() const;

    bool Mandatory() const { return m_mandatory; }
    void SetMandatory(bool on);
    bool MultiLanguage() const { return m_multiLanguage; }
    void SetMultiLanguage(bool on);
    QString MultiLangSetting() const { return m_setting; }
    void SetMultiLangSetting(const QString& setting);
    bool MultiMode() const { return MultiLangValue::isMultiMode(m_multiLanguage, m_setting); }

    QStringList Versions() const { return m_ml.versions(); }
    void SetVersions(const QStringList& versions) { m_ml.setVersions(versions); }
    void RefreshLanguageText();
    // Opens the pop-up editor; a key typed into the memo goes on into the current language's row.
    void EditLanguages(const QKeyEvent* typed = nullptr);

    bool Valid = true;

signals:
    void OnExit();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // In multi-language mode the lines shown are one version: what would change them goes to the
    // pop-up editor instead, and the memo's read-only state stays the form's own.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void applyMandatory(bool v);

    bool m_mandatory = false;
    bool m_multiLanguage = false;
    bool m_hasList = false;
    bool m_editorOpen = false;
    QString m_setting;
    MultiLangValue m_ml;
};

} // namespace corvan::controls
