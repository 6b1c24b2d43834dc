#pragma once
// Types into the pop-up editor of a two-language edit or memo as a clerk does: a double click on the
// field opens it, each language's text is typed over its row, "Applica" is pressed.

#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/DlgEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <map>

namespace corvan::controls::testing
{

struct LanguageRows {
    bool opened = false;
    // the digits of the rows shown, and those of them that took no typed text
    QList<int> shown;
    QList<int> refused;
};

inline QString RowText(QWidget* row)
{
    if (auto* line = qobject_cast<QLineEdit*>(row))
        return line->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(row))
        return lines->toPlainText();
    return {};
}

// The language digits of a field's setting, in slot order.
inline QList<int> LanguageDigits(const QString& setting)
{
    QList<int> digits;
    for (int slot = 0; slot < 4 && 2 * slot < setting.size(); ++slot)
        if (const QChar c = setting.at(2 * slot); c >= QLatin1Char('0') && c <= QLatin1Char('3'))
            digits << c.unicode() - u'0';
    return digits;
}

// `texts` by language digit; a row not named keeps its text. Without "Applica" the editor is left
// with Esc. An editor that another field opens meanwhile is left with Esc.
inline LanguageRows TypeInLanguages(QWidget* field, const std::map<int, QString>& texts, bool apply = true)
{
    LanguageRows rows;
    auto previous = TFormDlgLang::SetRunner([&](TFormDlgLang& editor) {
        if (editor.Host() != field) {
            editor.reject();
            return;
        }
        rows.opened = true;
        rows.shown = editor.ShownDigits();
        for (const auto& [digit, text] : texts) {
            QWidget* row = editor.RowEditor(digit);
            row->setFocus();
            QTest::keyClick(row, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(row, text);
            if (RowText(row) != text)
                rows.refused << digit;
        }
        if (apply)
            QTest::mouseClick(editor.BtnApplica, Qt::LeftButton);
        else
            QTest::keyClick(&editor, Qt::Key_Escape);
    });
    auto* memo = qobject_cast<TCVMemo*>(field);
    if (field->isVisible())
        QTest::mouseDClick(memo ? memo->viewport() : field, Qt::LeftButton);
    else if (memo)
        memo->EditLanguages();
    else if (auto* edit = qobject_cast<TCVEdit*>(field))
        edit->EditLanguages();
    TFormDlgLang::SetRunner(previous);
    return rows;
}

} // namespace corvan::controls::testing
