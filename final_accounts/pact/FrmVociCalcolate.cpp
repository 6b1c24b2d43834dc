/*
 * Edits a formula in a modal dialog and has the expression engine check it before the caller gets
 * it. The constructor ties one parser to a variable table and a function catalogue, then fills the
 * table from the annex's items, so the pick list and the check work on the same names. The
 * operator buttons and both lists write into one memo. Confirming passes through CheckFormula, and
 * ShowForm then hands the memo's text back with the result 1.
 */
#include "final_accounts/pact/FrmVociCalcolate.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expressions/ExPars.h"
#include "expressions/Exprfns.h"
#include "expressions/Fnlists.h"
#include "expressions/Vars.h"
#include "final_accounts/pact/DMPattoStabilita.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace corvan::final_accounts::pact {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

TFormVociCalcolate::TFormVociCalcolate(qint64 annex, qint64 item, const QString& formula, QWidget* parent)
    : QDialog(parent), m_vars(std::make_unique<expr::TEPVars>()), m_parser(std::make_unique<expr::TExParser>()),
      m_functions(std::make_unique<expr::TExprFunctions>())
{
    setObjectName(L("FormVociCalcolate"));
    // The parser gets its variable table here, ahead of the lists, because the item list at the
    // end of the constructor is given the parser and not the table.
    m_parser->SetUserVars(m_vars.get());
    m_functions->SetExprParser(m_parser.get());
    auto* g = new QGridLayout(this);
    m_lblFormula = new QLabel(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(L("Memo1"));
    g->addWidget(m_lblFormula, 0, 0);
    g->addWidget(Memo1, 1, 0, 1, 3);
    m_lblOperatori = new QLabel(this);
    g->addWidget(m_lblOperatori, 2, 0);
    auto* ops = new QHBoxLayout;
    const struct {
        QPushButton** button;
        const char* name;
        const char* text;
        // Offset handed over with the text: 3 is the whole length of " + ", while 1 in "( )" is
        // the place just after the opening bracket.
        int offset;
    } operators[] = {{&Btnpiu, "Btnpiu", " + ", 3}, {&Btnmeno, "Btnmeno", " - ", 3}, {&BtnPer, "BtnPer", " * ", 3},
                     {&BtnDiviso, "BtnDiviso", " / ", 3}, {&BtnParentesi, "BtnParentesi", "( )", 1}};
    for (const auto& o : operators) {
        *o.button = new QPushButton(L(o.text).trimmed(), this);
        (*o.button)->setObjectName(L(o.name));
        ops->addWidget(*o.button);
        // The button shows the trimmed sign but inserts it with its blanks. Text and offset are
        // captured by value because the array ends with the constructor, long before a click.
        connect(*o.button, &QPushButton::clicked, this, [this, text = L(o.text), offset = o.offset] { expr::InsertTextAtCaret(Memo1, text, offset); });
    }
    g->addLayout(ops, 3, 0, 1, 3);
    m_lblFunzioni = new QLabel(this);
    FnCategoryCombo1 = new expr::TFnCategoryCombo(this);
    FnCategoryCombo1->setObjectName(L("FnCategoryCombo1"));
    FnListBox1 = new expr::TFnListBox(this);
    FnListBox1->setObjectName(L("FnListBox1"));
    FnListBox1->ExpressionControl = Memo1;
    m_lblVoci = new QLabel(this);
    VarListBox1 = new expr::TVarListBox(this);
    VarListBox1->setObjectName(L("VarListBox1"));
    g->addWidget(m_lblFunzioni, 4, 0);
    g->addWidget(m_lblVoci, 4, 2);
    g->addWidget(FnCategoryCombo1, 5, 0, 1, 2);
    g->addWidget(FnListBox1, 6, 0, 1, 2);
    g->addWidget(VarListBox1, 5, 2, 2, 1);
    auto* buttons = new QHBoxLayout;
    BtnVerifica = new QPushButton(this);
    BtnVerifica->setObjectName(L("BtnVerifica"));
    btnEsegui = new QPushButton(this);
    btnEsegui->setObjectName(L("btnEsegui"));
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(L("BitBtn2"));
    buttons->addWidget(BtnVerifica);
    buttons->addStretch();
    buttons->addWidget(btnEsegui);
    buttons->addWidget(BitBtn2);
    g->addLayout(buttons, 7, 0, 1, 3);

    FnCategoryCombo1->SetExprFunctions(m_functions.get());
    FnCategoryCombo1->SetFunctionsList(FnListBox1);
    FnCategoryCombo1->Fill();
    if (FnCategoryCombo1->count() > 1)
        FnCategoryCombo1->setCurrentIndex(1);
    Memo1->setPlainText(formula);
    // every other item of the annex is a variable, whatever its kind
    m_vars->ClearVariables();
    // With items 10, 11 and 12 in the annex and 11 being edited, the codes of 10 and 12 become
    // names and 11 stays unknown to the parser. An id of 0, used for an item not saved yet, leaves
    // nothing out.
    TDMPattoStabilita::ForEach(TDMPattoStabilita::For(this)->CFVociPatStab, {{L("IDALLEGATO"), annex}}, [&](TCVOraQuery& q) {
        if (q.fieldValue(L("IDVOCEPATSTAB")).toLongLong() != item)
            m_vars->AddVariable(m_vars.get(), q.fieldValue(L("INDVOCE")).toString().trimmed(), q.fieldValue(L("DESVOCE")).toString());
    });
    // The list is filled after the variables have been added, since it takes them through the
    // parser.
    VarListBox1->SetExprParser(m_parser.get());
    VarListBox1->ExpressionControl = Memo1;
    VarListBox1->Fill();

    connect(BtnVerifica, &QPushButton::clicked, this, [this] {
        if (CheckFormula())
            ShowMsgDlg(windowTitle(), tr("Formula Corretta"), IconInfo, BtnOk);
    });
    connect(btnEsegui, &QPushButton::clicked, this, [this] {
        if (CheckFormula())
            accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    retranslateUi();
}

// Defined here because the header only forward-declares the engine types, and the unique_ptr
// members need them complete to destroy them.
TFormVociCalcolate::~TFormVociCalcolate() = default;

int TFormVociCalcolate::ShowForm(const QString&, const QString&, const QString&, qint64 annex, qint64 item, QString& formula)
{
    try {
        TFormVociCalcolate form(annex, item, formula);
        const int result = form.exec() == QDialog::Accepted ? 1 : 0;
        // A cancelled dialog empties the caller's text, so a caller that wants to keep its formula
        // must pass a copy and look at the result first.
        formula = result == 1 ? form.Formula() : QString();
        return result;
    } catch (...) {
        return 0;
    }
}

QString TFormVociCalcolate::Formula() const { return Memo1->toPlainText(); }

bool TFormVociCalcolate::CheckFormula()
{
    // An empty memo is turned down silently, so neither Verifica nor Conferma reacts to it.
    if (Memo1->toPlainText().trimmed().isEmpty())
        return false;
    m_parser->Invalidate();
    // The memo may have changed since the last check, so its text is handed over anew at each
    // call, one list entry per line: "A +" and "B" on two lines give two entries.
    m_parser->AssignExpressionLazy(Memo1->toPlainText().split(QLatin1Char('\n')));
    if (m_parser->Validate(false))
        return true;
    ShowMsgDlg(windowTitle(), tr("La formula inserita non è corretta"), IconInfo, BtnOk);
    return false;
}

void TFormVociCalcolate::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormVociCalcolate::retranslateUi()
{
    setWindowTitle(tr("Impostazione formula"));
    m_lblFormula->setText(tr("Fomula"));
    m_lblOperatori->setText(tr(" Operatori "));
    m_lblFunzioni->setText(tr("Funzioni predefinite"));
    m_lblVoci->setText(tr("Voci"));
    BtnVerifica->setText(tr("Verifica formula"));
    btnEsegui->setText(tr("Conferma"));
    BitBtn2->setText(tr("Annulla"));
}

} // namespace corvan::final_accounts::pact
