#include "core/controls/CVMemo.h"

#include "values/TextHelpers.h"
#include "core/controls/CVColors.h"
#include "core/controls/DlgEdit.h"

#include <QEvent>
#include <QTimer>

namespace corvan::controls {

TCVMemo::TCVMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    SetControlColor(this, ColorNormal);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { applyMandatory(m_mandatory); });
}

QString TCVMemo::GetMLText() const
{
    const QString shown = toPlainText();
    if (!m_hasList)
        return shown;
    return m_ml.read(shown, MultiMode());
}

void TCVMemo::SetMLText(const QString& value)
{
    if (!m_hasList) {
        setPlainText(value);
        return;
    }
    setPlainText(m_ml.write(value, MultiMode(), m_setting));
}

QString TCVMemo::GetLanguageText() const
{
    return MultiMode() ? m_ml.languageText(m_setting) : toPlainText();
}

void TCVMemo::RefreshLanguageText()
{
    if (m_hasList && MultiMode() && !m_ml.versions().isEmpty())
        setPlainText(m_ml.languageText(m_setting));
}

void TCVMemo::SetMultiLanguage(bool on)
{
    m_multiLanguage = on;
    if (on) {
        m_hasList = true;
        if (!m_setting.isEmpty())
            setReadOnly(true);
    }
}

void TCVMemo::SetMultiLangSetting(const QString& setting)
{
    if (setting == m_setting)
        return;
    m_setting = setting;
    if (m_multiLanguage)
        RefreshLanguageText();
}

void TCVMemo::applyMandatory(bool v)
{
    Valid = true;
    if (isEnabled() && v) {
        const bool filled = !TrimBlanksAndControls(toPlainText()).isEmpty();
        Valid = filled;
        SetControlColor(this, filled ? ColorNormal : ColorMandatory);
    } else {
        SetControlColor(this, ColorNormal);
    }
}

void TCVMemo::SetMandatory(bool on)
{
    applyMandatory(on);
    m_mandatory = on;
}

void TCVMemo::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applyMandatory(isEnabled() && m_mandatory);
}

void TCVMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (isEnabled() && MultiMode() && !m_editorOpen)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus())
                EditLanguages();
        });
}

void TCVMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (isEnabled() && MultiMode())
        EditLanguages();
}

void TCVMemo::EditLanguages()
{
    if (m_editorOpen || TFormDlgLang::AnyOpen())
        return;
    m_editorOpen = true;
    TFormDlgMemo::ShowForm(this);
    m_editorOpen = false;
    RefreshLanguageText();
}

void TCVMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A multi-language memo's OnExit is run by its pop-up editor.
    if (!m_multiLanguage)
        emit OnExit();
}

} // namespace corvan::controls
