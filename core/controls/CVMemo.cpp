/*
 * Edits a text that is either plain or one of several language versions held in m_ml. In multi
 * mode the box shows the current version, and typing, middle clicks, drops and input methods are
 * refused or lead to the pop-up editor through EditLanguages, which reloads the text afterwards.
 * Each text change also runs the mandatory check, which sets Valid and the colour.
 */
#include "core/controls/CVMemo.h"

#include "values/TextHelpers.h"
#include "core/controls/CVColors.h"
#include "core/controls/DlgEdit.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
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
    // Without versions the text stays as it is, so a refresh does not wipe it.
    if (m_hasList && MultiMode() && !m_ml.versions().isEmpty())
        setPlainText(m_ml.languageText(m_setting));
}

void TCVMemo::SetMultiLanguage(bool on)
{
    m_multiLanguage = on;
    // Stays set once the flag has been on, so values keep passing through m_ml after
    // multi-language is switched off.
    if (on)
        m_hasList = true;
}

void TCVMemo::SetMultiLangSetting(const QString& setting)
{
    if (setting == m_setting)
        return;
    m_setting = setting;
    if (m_multiLanguage)
        RefreshLanguageText();
}

// Works from its argument and not from m_mandatory, which lets SetMandatory call it before storing
// the flag. A text of blanks and control characters counts as empty; a disabled memo is valid
// whatever it holds.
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
    // The editor opens from the event loop, after the focus change is complete; the focus may have
    // moved on by then, hence the second test.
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

void TCVMemo::keyPressEvent(QKeyEvent* event)
{
    // a read-only memo refuses the key itself; moving and copying stay here
    if (!MultiMode() || isReadOnly() || !KeyEditsText(event, true)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The key is consumed here and handed to the editor, so the box does not insert it as well.
    event->accept();
    if (isEnabled())
        EditLanguages(event);
}

// a middle click pastes the selection of another window
void TCVMemo::mousePressEvent(QMouseEvent* event)
{
    if (RefusedInMultiMode(MultiMode() && event->button() == Qt::MiddleButton, event))
        return;
    QPlainTextEdit::mousePressEvent(event);
}

void TCVMemo::mouseReleaseEvent(QMouseEvent* event)
{
    // Refused like the press, so the base class sees neither half of a middle click.
    if (RefusedInMultiMode(MultiMode() && event->button() == Qt::MiddleButton, event))
        return;
    QPlainTextEdit::mouseReleaseEvent(event);
}

void TCVMemo::contextMenuEvent(QContextMenuEvent* event)
{
    if (!MultiMode() || isReadOnly()) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    // the menu of a read-only memo: copying and selecting, nothing that edits the version shown
    setReadOnly(true);
    QMenu* menu = createStandardContextMenu(event->pos());
    // The early return has let through writable memos only, so false restores the former state.
    setReadOnly(false);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TCVMemo::dragEnterEvent(QDragEnterEvent* event)
{
    if (!RefusedInMultiMode(MultiMode(), event))
        QPlainTextEdit::dragEnterEvent(event);
}

void TCVMemo::dropEvent(QDropEvent* event)
{
    if (!RefusedInMultiMode(MultiMode(), event))
        QPlainTextEdit::dropEvent(event);
}

void TCVMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (!RefusedInMultiMode(MultiMode(), event))
        QPlainTextEdit::inputMethodEvent(event);
}

void TCVMemo::EditLanguages(const QKeyEvent* typed)
{
    if (m_editorOpen || TFormDlgLang::AnyOpen())
        return;
    // Has to be set while ShowForm runs: a focus event arriving meanwhile would otherwise queue
    // another opening.
    m_editorOpen = true;
    TFormDlgMemo::ShowForm(this, typed);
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
