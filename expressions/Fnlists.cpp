/*
 * Connects the pick lists of the formula editor to the function catalogue and the parser. The
 * combo refills when the catalogue reports a change and then has its function list rebuild itself
 * from the selected category. List items carry only the function name, and the descriptor is
 * looked up again when labels are updated or a call is inserted. All links between the widgets are
 * QPointers, so they may be destroyed in any order.
 */
#include "expressions/Fnlists.h"
#include "expressions/ExPars.h"
#include "expressions/Exprfns.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace corvan::expr {

void InsertTextAtCaret(QWidget* edit, const QString& text, int offset)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        // The position is read first because setText moves the cursor to the end of the line.
        int pos = line->cursorPosition();
        line->setFocus();
        line->deselect();
        QString t = line->text();
        line->setText(t.left(pos) + text + t.mid(pos));
        line->setCursorPosition(pos + offset);
        return;
    }
    auto place = [&](auto* w) {
        QTextCursor c = w->textCursor();
        int pos = c.position();
        w->setFocus();
        // insertText would replace a selection, so the cursor is first reduced to a bare position.
        c.clearSelection();
        c.setPosition(pos);
        c.insertText(text);
        c.setPosition(pos + offset);
        w->setTextCursor(c);
    };
    if (auto* plain = qobject_cast<QPlainTextEdit*>(edit)) place(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(edit)) place(rich);
}

// ---------------------------------------------------------------------------------------------------------------

TFnCategoryCombo::TFnCategoryCombo(QWidget* parent) : QComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (m_list) m_list->RefreshItems();
    });
}

void TFnCategoryCombo::SetExprFunctions(TExprFunctions* functions)
{
    if (functions == m_functions) return;
    // Clearing while the old catalogue is still set changes the index to -1, which empties the
    // attached list before the switch.
    clear();
    disconnect(m_conn);
    m_functions = functions;
    if (functions) m_conn = connect(functions, &TExprFunctions::changed, this, [this] { Fill(); });
    Fill();
}

void TFnCategoryCombo::SetFunctionsList(TFnListBox* list)
{
    if (list == m_list) return;
    // The old list is detached first; without a combo it empties itself and no longer shows this
    // combo's category.
    if (m_list) m_list->AttachCombo(nullptr);
    m_list = list;
    if (list) list->AttachCombo(this);
}

void TFnCategoryCombo::Fill()
{
    // Signals are held back so that the many index changes during filling do not each rebuild the
    // list; one refresh follows at the end.
    blockSignals(true);
    clear();
    if (m_functions) {
        addItem(QStringLiteral("All functions"), -1);
        static const int Order[] = {fct_Arithm, fct_Aggregate, fct_Convert, fct_DBFunc, fct_Logical, fct_ExpLog, fct_Trigonom,
                                    fct_Date, fct_UserDef, fct_Custom, fct_File, fct_System, fct_String, fct_Variant};
        for (int c : Order) addItem(m_functions->Category(c).CategoryName(), c);
        setCurrentIndex(0);
    }
    blockSignals(false);
    if (m_list) m_list->RefreshItems();
}

int TFnCategoryCombo::SelectedCategory() const
{
    // -2 means that nothing is selected, which keeps it apart from -1 for all functions.
    // RefreshItems tests the index first, so -2 is never used as a category.
    return currentIndex() < 0 ? -2 : currentData().toInt();
}

// ---------------------------------------------------------------------------------------------------------------

TFnListBox::TFnListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::currentRowChanged, this, [this] { UpdateLabels(); });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { InsertSelected(); });
}

void TFnListBox::AttachCombo(TFnCategoryCombo* combo)
{
    m_combo = combo;
    RefreshItems();
}

void TFnListBox::RefreshItems()
{
    clear();
    if (m_combo && m_combo->ExprFunctions() && m_combo->currentIndex() >= 0) {
        TExprFunctions* f = m_combo->ExprFunctions();
        int cat = m_combo->SelectedCategory();
        const std::vector<TFuncDescr*>& list = cat == -1 ? f->AllFunctions() : f->Category(cat).FuncList;
        for (TFuncDescr* d : list) {
            auto* item = new QListWidgetItem(d->Caption(), this);
            // The caption includes the parameters, so the bare name is stored separately as the
            // key for Find.
            item->setData(Qt::UserRole, d->FuncName());
            item->setToolTip(d->FuncDescr);
        }
    }
    if (count() > 0) setCurrentRow(0);
    // Called explicitly so that the labels are blanked even when the list stays empty and no row
    // gets selected.
    UpdateLabels();
}

QString TFnListBox::FuncNameAt(int row) const
{
    QListWidgetItem* it = item(row);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

void TFnListBox::UpdateLabels()
{
    TFuncDescr* d = nullptr;
    if (m_combo && m_combo->ExprFunctions() && currentItem())
        d = m_combo->ExprFunctions()->Find(currentItem()->data(Qt::UserRole).toString());
    if (FuncNameLabel) FuncNameLabel->setText(d ? d->Caption() : QString());
    if (FuncDescrLabel) FuncDescrLabel->setText(d ? d->FuncDescr : QString());
}

void TFnListBox::InsertSelected()
{
    if (!ExpressionControl || !currentItem() || !m_combo || !m_combo->ExprFunctions()) return;
    TFuncDescr* d = m_combo->ExprFunctions()->Find(currentItem()->data(Qt::UserRole).toString());
    // The catalogue may have changed since the list was filled; a name it no longer knows inserts
    // nothing.
    if (!d) return;
    int offset = 0;
    QString text = d->CallTemplate(&offset);
    InsertTextAtCaret(ExpressionControl, text, offset);
}

// ---------------------------------------------------------------------------------------------------------------

TVarListBox::TVarListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { InsertSelected(); });
}

void TVarListBox::SetExprParser(TCustomParser* parser)
{
    if (parser == m_parser) return;
    clear();
    m_parser = parser;
    Fill();
}

void TVarListBox::Fill()
{
    // Takes a snapshot of the variable names, so Fill has to be called again to show variables
    // added later. A destroyed parser leaves the list empty.
    clear();
    auto* parser = qobject_cast<TCustomParser*>(m_parser.data());
    if (!parser) return;
    TVarsList& vars = parser->Variables();
    for (int i = 0; i < vars.Count(); ++i) addItem(vars.At(i)->VarName());
}

void TVarListBox::InsertSelected()
{
    if (!ExpressionControl || !currentItem()) return;
    QString name = currentItem()->text();
    // The offset is the full length of the name, which puts the caret right behind it.
    InsertTextAtCaret(ExpressionControl, name, int(name.size()));
}

} // namespace corvan::expr
