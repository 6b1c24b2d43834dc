/*
 * Moves the values of data controls in and out as text, so that a form can treat its controls
 * alike whatever their class. Both functions try casts in the same order, so a value read from a
 * widget goes back through the matching setter.
 */
#include "ControlValue.h"

#include "CVDBDateTime.h"
#include "CVDBLookupCombo.h"
#include "CVEdit.h"
#include "CVMemo.h"
#include "CVRadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace corvan::controls {

QString ControlValue(QWidget* w)
{
    // The first cast that fits decides, so a class must stand before any class it derives from. A
    // null widget fits none and reads as empty.
    if (auto* e = qobject_cast<TCVEdit*>(w))
        return e->GetText();
    if (auto* d = qobject_cast<TCVDBDateTime*>(w))
        return d->GetText();
    if (auto* c = qobject_cast<TCVDBLookupCombo*>(w))
        return c->LookupValue();
    if (auto* r = qobject_cast<TCVRadioGroup*>(w))
        return r->GetValue();
    // a language memo shows the session's version and gives back all of them joined
    if (auto* m = qobject_cast<TCVMemo*>(w))
        return m->GetMLText();
    // A box in the partly checked state also reads "S".
    if (auto* cb = qobject_cast<QCheckBox*>(w))
        return cb->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->text();
    if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
        return pt->toPlainText();
    if (auto* co = qobject_cast<QComboBox*>(w))
        return co->currentText();
    return {};
}

// Only exactly "S" checks a check box: "s", "1" or an empty text clear it.
bool SetControlValue(QWidget* w, const QString& value)
{
    if (auto* e = qobject_cast<TCVEdit*>(w))
        e->SetText(value);
    else if (auto* d = qobject_cast<TCVDBDateTime*>(w))
        d->SetText(value);
    else if (auto* c = qobject_cast<TCVDBLookupCombo*>(w))
        c->SetLookupValue(value);
    else if (auto* r = qobject_cast<TCVRadioGroup*>(w))
        r->SetValue(value);
    else if (auto* m = qobject_cast<TCVMemo*>(w))
        m->SetMLText(value);
    else if (auto* cb = qobject_cast<QCheckBox*>(w))
        cb->setChecked(value == QLatin1String("S"));
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(value);
    else if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setText(value);
    else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
        pt->setPlainText(value);
    else if (auto* co = qobject_cast<QComboBox*>(w))
        co->setCurrentText(value);
    else
        return false;
    // True says that the class was known, not that the value was taken: a combo box that is not
    // editable keeps its entry when no item has the text.
    return true;
}

} // namespace corvan::controls
