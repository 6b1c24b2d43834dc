#pragma once
// Labels whose caption follows the user's data language: TCVLabel and TCVfcLabel.

#include <QLabel>
#include <QStringList>

namespace corvan::controls {

class TCVLabelBase : public QLabel {
    Q_OBJECT
public:
    // The caption shown (the current language's version when several are held).
    QString GetCaption() const;
    void SetCaption(const QString& value);
    // The version of the current language, or the caption shown when that slot holds none.
    QString GetLanguageText() const;

    bool MultiLanguage() const { return m_multiLanguage; }
    virtual void SetMultiLanguage(bool on);
    QString MultiLangSetting() const { return m_setting; }
    void SetMultiLangSetting(const QString& setting);

    const QStringList& Versions() const { return m_versions; }

protected:
    TCVLabelBase(bool emptyWithoutVersions, QWidget* parent);
    bool multiMode() const { return m_multiLanguage && !m_setting.isEmpty(); }
    void showLanguageText();

    bool m_multiLanguage = false;

private:
    QString m_setting;
    QStringList m_versions;
    bool m_emptyWithoutVersions;
};

class TCVLabel : public TCVLabelBase {
    Q_OBJECT
public:
    explicit TCVLabel(QWidget* parent = nullptr);
    TCVLabel(const QString& caption, QWidget* parent = nullptr);
};

class TCVfcLabel : public TCVLabelBase {
    Q_OBJECT
public:
    explicit TCVfcLabel(QWidget* parent = nullptr);
    TCVfcLabel(const QString& caption, QWidget* parent = nullptr);
    void SetMultiLanguage(bool on) override;
};

} // namespace corvan::controls
