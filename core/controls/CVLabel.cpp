/*
 * Holds either a plain caption or several language versions split from one joined value, and shows
 * the version the language setting selects. SetCaption fills the versions, GetLanguageText picks
 * one of them and GetCaption joins them again. Outside multi mode a joined value shows its first
 * version.
 */
#include "core/controls/CVLabel.h"

#include "values/MultiLang.h"

namespace corvan::controls {

TCVLabelBase::TCVLabelBase(bool emptyWithoutVersions, QWidget* parent)
    : QLabel(parent)
    , m_emptyWithoutVersions(emptyWithoutVersions)
{
}

QString TCVLabelBase::GetCaption() const
{
    QString value;
    if (multiMode())
        value = m_versions.isEmpty() ? (m_emptyWithoutVersions ? QString() : text()) : JoinValues(m_versions);
    else
        value = text();
    if (toolTip().isEmpty())
        const_cast<TCVLabelBase*>(this)->setToolTip(text());
    return value;
}

void TCVLabelBase::SetCaption(const QString& value)
{
    if (IsJoinedValue(value)) {
        m_versions = SplitToValues(value);
        if (multiMode()) {
            showLanguageText();
        } else {
            setText(m_versions.first());
        }
    } else {
        setText(value);
    }
    if (toolTip().isEmpty())
        setToolTip(text());
}

QString TCVLabelBase::GetLanguageText() const
{
    if (!multiMode())
        return text();
    // The ninth character of the setting stands for the current language; a shorter setting gives
    // a null character and so slot 0.
    const QChar current = m_setting.size() >= 9 ? m_setting[8] : QChar();
    const int slot = current.isNull() ? 0 : SlotOfDigit(m_setting, current);
    return slot < m_versions.size() ? m_versions[slot] : text();
}

void TCVLabelBase::showLanguageText()
{
    setText(GetLanguageText());
}

void TCVLabelBase::SetMultiLanguage(bool on)
{
    // Switching off leaves the version on show, because GetLanguageText then returns the present
    // text.
    m_multiLanguage = on;
    if (!m_setting.trimmed().isEmpty())
        showLanguageText();
}

void TCVLabelBase::SetMultiLangSetting(const QString& setting)
{
    if (setting == m_setting)
        return;
    m_setting = setting;
    if (m_multiLanguage)
        showLanguageText();
}

TCVLabel::TCVLabel(QWidget* parent)
    : TCVLabelBase(false, parent)
{
}

TCVLabel::TCVLabel(const QString& caption, QWidget* parent)
    : TCVLabelBase(false, parent)
{
    SetCaption(caption);
}

TCVfcLabel::TCVfcLabel(QWidget* parent)
    : TCVLabelBase(true, parent)
{
}

TCVfcLabel::TCVfcLabel(const QString& caption, QWidget* parent)
    : TCVLabelBase(true, parent)
{
    SetCaption(caption);
}

void TCVfcLabel::SetMultiLanguage(bool on)
{
    // The base class sets the text again on each call; this one does so just when the flag
    // changes.
    if (on == m_multiLanguage)
        return;
    TCVLabelBase::SetMultiLanguage(on);
}

} // namespace corvan::controls
