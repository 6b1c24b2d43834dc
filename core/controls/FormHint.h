#pragma once
// TFormHint: the small window that shows a help text at a screen position.

#include <QDialog>

namespace corvan::controls {

class TCVfcLabel;

class TFormHint : public QDialog {
    Q_OBJECT
public:
    explicit TFormHint(const QString& text, QWidget* parent = nullptr);
    TCVfcLabel* Label() const { return m_label; }

private:
    TCVfcLabel* m_label;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

// Shows the text modally at the position (left, top) of the screen; the "x" button closes it.
void ShowHintForm(const QString& text, int left, int top);

} // namespace corvan::controls
