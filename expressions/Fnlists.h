#pragma once
// Pick lists of a formula editor: the category combo, the function list that inserts a call template on
// double-click, the variable list, and the routine that inserts text at the caret of an edit.

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace corvan::expr {

class TExprFunctions;
class TCustomParser;
class TFnListBox;

// Inserts text at the caret of a QLineEdit, QPlainTextEdit or QTextEdit (a selection is kept, not
// replaced) and leaves the caret offset characters after the insertion point.
void InsertTextAtCaret(QWidget* edit, const QString& text, int offset);

class TFnCategoryCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TFnCategoryCombo(QWidget* parent = nullptr);
    TExprFunctions* ExprFunctions() const { return m_functions; }
    void SetExprFunctions(TExprFunctions* functions);
    TFnListBox* FunctionsList() const { return m_list; }
    void SetFunctionsList(TFnListBox* list);
    void Fill();
    // -1 for "All functions", else the category index of the selected entry.
    int SelectedCategory() const;

private:
    QPointer<TExprFunctions> m_functions;
    QPointer<TFnListBox> m_list;
    QMetaObject::Connection m_conn;
};

class TFnListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TFnListBox(QWidget* parent = nullptr);
    QPointer<QWidget> ExpressionControl;
    QPointer<QLabel> FuncNameLabel, FuncDescrLabel;
    void AttachCombo(TFnCategoryCombo* combo);
    void RefreshItems();
    void UpdateLabels();
    // What a double-click does.
    void InsertSelected();
    QString FuncNameAt(int row) const;

private:
    QPointer<TFnCategoryCombo> m_combo;
};

class TVarListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TVarListBox(QWidget* parent = nullptr);
    QPointer<QWidget> ExpressionControl;
    void SetExprParser(TCustomParser* parser);
    void Fill();
    void InsertSelected();

private:
    QPointer<QObject> m_parser;
};

} // namespace corvan::expr
