#pragma once
// The pop-up editors of the language versions of an edit (TFormDlgEdit) and of a memo (TFormDlgMemo):
// one row per language of the body, the current one first, and "Annulla" / "Applica".

#include <QDialog>
#include <QPixmap>
#include <functional>

class QFrame;
class QKeyEvent;
class QPushButton;

namespace corvan::controls {

class TCVEdit;
class TCVMemo;

// Whether a key pressed in a text box would change its text (typing, deleting, pasting, cutting,
// undoing); Return and Enter do so in a box of several lines.
bool KeyEditsText(const QKeyEvent* event, bool multiLine);
// Ignores an event that would change the version shown by a multi-language edit or memo (a drop, an
// input method's text, a middle click's paste); true when it did.
bool RefusedInMultiMode(bool multiMode, QEvent* event);

// A small flag for a language digit ("0" Italian, "1" German, "2" Ladin, "3" French).
QPixmap LanguageFlag(QChar digit, int height = 14);

class TFormDlgLang : public QDialog {
    Q_OBJECT
public:
    // How the editor is run: exec() on screen; tests install a runner that fills the rows and
    // presses a button without blocking. Returns the previous runner.
    using Runner = std::function<void(TFormDlgLang& editor)>;
    static Runner SetRunner(Runner runner);
    // Whether an editor is open: one at a time, whichever edit asks (a read-only window moves the
    // focus to its next edit when the first one's editor opens).
    static bool AnyOpen();

    // The row of language digit 0..3 ("PItaliano", "PTedesco", "PLadino", "PFrancese").
    QFrame* Row(int digit) const { return m_rows[digit]; }
    // The digits of the rows shown, in the order shown.
    QList<int> ShownDigits() const { return m_shown; }
    QWidget* RowEditor(int digit) const { return m_editors[digit]; }
    // The edit or memo whose versions are edited.
    QWidget* Host() const { return m_host; }
    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnApplica = nullptr;
    bool Applied() const { return m_applied; }

protected:
    TFormDlgLang(QWidget* host, const QString& setting, bool mandatory, int rowHeight);
    void setupRows(const std::function<QWidget*(int digit, bool mandatory)>& makeEditor);
    void place();
    // Shows the editor; a key typed into the host that opened it is typed at the end of the current
    // language's row first.
    void run(const QKeyEvent* typed = nullptr);
    virtual bool rowsValid() const = 0;
    virtual void writeBack() = 0;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    QWidget* m_host;
    QString m_setting;
    bool m_hostMandatory;
    int m_rowHeight;
    QFrame* m_rows[4] = {};
    QWidget* m_editors[4] = {};
    QList<int> m_shown;
    bool m_applied = false;

private:
    void apply();
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

class TFormDlgEdit : public TFormDlgLang {
    Q_OBJECT
public:
    explicit TFormDlgEdit(TCVEdit* host);
    TCVEdit* EdtMl(int digit) const;
    // Opens the editor on the edit and writes the versions back on "Applica".
    static void ShowForm(TCVEdit* host, const QKeyEvent* typed = nullptr);

protected:
    bool rowsValid() const override;
    void writeBack() override;

private:
    TCVEdit* m_edit;
};

class TFormDlgMemo : public TFormDlgLang {
    Q_OBJECT
public:
    explicit TFormDlgMemo(TCVMemo* host);
    TCVMemo* MemoML(int digit) const;
    static void ShowForm(TCVMemo* host, const QKeyEvent* typed = nullptr);

protected:
    bool rowsValid() const override;
    void writeBack() override;

private:
    TCVMemo* m_memo;
};

} // namespace corvan::controls
