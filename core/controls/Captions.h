#pragma once
// Captions kept by their source text. A form sets a caption with TrCaption(widget, QT_TR_NOOP("..."), tr):
// the text is shown in the language now loaded, and the source stays with the widget so that the
// form's retranslateUi() sets every caption again with RetranslateCaptions(this) when the language
// changes. Texts that are built at run time (status panels, column titles of a data set, tab titles
// of a page list) are set again by retranslateUi() itself.

#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QObject;
class QPushButton;
class QToolButton;
class QWidget;

namespace corvan {

// The tr() of the class whose code names the text: its context is the one lupdate gives the text.
using TrFunction = QString (*)(const char* source, const char* disambiguation, int n);

enum class CaptionRole {
    Text,        // text of a label, button or action; title of a group box or a menu
    ToolTip,     // the hint
    WindowTitle, // caption of a window
    Placeholder, // grey text of an empty edit
    StatusTip,
    TabTitle,    // title of the page in its tab widget or tool box (the target is the page)
};

// Sets the caption and remembers its source; returns the target.
QObject* SetTrCaption(QObject* target, const char* source, TrFunction tr, CaptionRole role = CaptionRole::Text);
template <class T>
T* TrCaption(T* target, const char* source, TrFunction tr, CaptionRole role = CaptionRole::Text)
{
    SetTrCaption(target, source, tr, role);
    return target;
}
// A caption of a class without tr(): the context is given as lupdate reads QT_TRANSLATE_NOOP.
QObject* SetTrCaptionIn(QObject* target, const char* context, const char* source, CaptionRole role = CaptionRole::Text);

template <class T>
T* TrCaptionIn(T* target, const char* source, const char* context, CaptionRole role = CaptionRole::Text)
{
    SetTrCaptionIn(target, context, source, role);
    return target;
}

// The caption beside an edit that opens its look-up when clicked: a flat button with the hand cursor,
// its caption kept like TrCaption's.
QPushButton* LookUpLink(QWidget* parent, const char* name, const char* caption, TrFunction tr);

// A label's text that reads as a link to click: `text` is the caption already translated; with
// `red` it is drawn red and underlined, as the links that open a choice of the movement wizards.
QString LinkCaption(const QString& text, bool red = false);

// A button of a form's tool row, added to `row`, with its caption and hint kept like TrCaption's.
QToolButton* ToolRowButton(QWidget* parent, QBoxLayout* row, const char* name, const char* caption, TrFunction tr,
                           const char* hint = nullptr);

// A push button of a form's commands: never the dialog's default button, its caption kept like
// TrCaption's; the first form adds it to `layout`.
QPushButton* CommandButton(QWidget* parent, QBoxLayout* layout, const char* name, const char* caption, TrFunction tr);
QPushButton* CommandButton(QWidget* parent, const char* name, const char* caption, TrFunction tr);

// The row of a small dialog's two buttons, right-aligned: BtnConferma and BtnAnnulla with the captions given.
QHBoxLayout* ConfirmCancelRow(QWidget* parent, const char* confirm, const char* cancel, TrFunction tr,
                              QPushButton** btnConferma, QPushButton** btnAnnulla);

// Sets again, in the language now loaded, every caption kept under the object (the object included).
void RetranslateCaptions(QObject* root);

} // namespace corvan
