#pragma once
// TFormVociCalcolate: the formula of a calculated pact item, written over the other items of its
// annex (named by their codes) and the engine's functions, checked by the engine before it is given
// back: a name that is no other item of the annex, nor a function, is refused, and so is the item
// itself; an empty formula cannot be confirmed.

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace corvan::expr {
class TEPVars;
class TExParser;
class TExprFunctions;
class TFnCategoryCombo;
class TFnListBox;
class TVarListBox;
} // namespace corvan::expr

namespace corvan::final_accounts::pact {

class TFormVociCalcolate : public QDialog {
    Q_OBJECT
public:
    TFormVociCalcolate(qint64 annex, qint64 item, const QString& formula, QWidget* parent = nullptr);
    ~TFormVociCalcolate() override;

    // The modal result; `formula` gets the text on 1, the empty text otherwise.
    static int ShowForm(const QString& caption, const QString& user, const QString& rights, qint64 annex, qint64 item, QString& formula);

    QPlainTextEdit* Memo1 = nullptr;
    expr::TVarListBox* VarListBox1 = nullptr;
    expr::TFnCategoryCombo* FnCategoryCombo1 = nullptr;
    expr::TFnListBox* FnListBox1 = nullptr;
    QPushButton *Btnpiu = nullptr, *Btnmeno = nullptr, *BtnPer = nullptr, *BtnDiviso = nullptr, *BtnParentesi = nullptr;
    QPushButton *BtnVerifica = nullptr, *btnEsegui = nullptr, *BitBtn2 = nullptr;

    // The engine's check of the memo; false with no message for an empty one.
    bool CheckFormula();
    QString Formula() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    std::unique_ptr<expr::TEPVars> m_vars;
    std::unique_ptr<expr::TExParser> m_parser;
    std::unique_ptr<expr::TExprFunctions> m_functions;
    QLabel *m_lblFormula = nullptr, *m_lblOperatori = nullptr, *m_lblFunzioni = nullptr, *m_lblVoci = nullptr;
};

} // namespace corvan::final_accounts::pact
