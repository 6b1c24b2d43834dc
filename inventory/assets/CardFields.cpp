/*
 * Builds the controls of an asset card and places them in a form layout. The factory methods
 * create each control as a child of the page, and row then puts it beside its caption. A control
 * that is not passed to row belongs to the page but gets no place in the form.
 */
#include "inventory/assets/CardFields.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace corvan::inventory {

QWidget* SideBySide(QWidget* parent, std::initializer_list<std::pair<QWidget*, int>> widgets)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // Adding a widget to the layout makes it a child of the new row, whatever parent it was
    // created with. Stretches of 1 and 3 share the spare width as a quarter and three quarters.
    for (const auto& [w, stretch] : widgets)
        h->addWidget(w, stretch);
    return row;
}

controls::TCVEdit* DigitsEdit(QWidget* parent, const char* name, int size)
{
    auto* e = Named(new controls::TCVEdit(parent), name);
    e->setMaxLength(size);
    // A size of 5 gives the pattern \d{0,5}, which also accepts an empty field. The edit is the
    // validator's parent and deletes it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(size)), e));
    return e;
}

QLabel* TCardFields::row(const char* caption, QWidget* control, QWidget* beside)
{
    auto* label = TrCaption(new QLabel(m_page), caption, m_tr);
    // the mandatory check names the field by its label, also when a button stands beside it
    label->setBuddy(control);
    if (!beside) {
        m_form->addRow(label, control);
        return label;
    }
    // The layout starts without a parent and the form takes it over in addRow. Only the second
    // widget has a stretch, so it takes the spare width while a short code keeps its own.
    auto* h = new QHBoxLayout;
    h->addWidget(control);
    h->addWidget(beside, 1);
    m_form->addRow(label, h);
    return label;
}

controls::TCVEdit* TCardFields::hidden(const char* name)
{
    auto* e = Named(new controls::TCVEdit(m_page), name);
    e->hide();
    return e;
}

controls::TCVEdit* TCardFields::text(const char* name, int size)
{
    auto* e = Named(new controls::TCVEdit(m_page), name);
    e->setMaxLength(size);
    return e;
}

controls::TCVMemo* TCardFields::memo(const char* name, int height)
{
    auto* m = Named(new controls::TCVMemo(m_page), name);
    m->SetMultiLanguage(true);
    m->setMaximumHeight(height);
    return m;
}

controls::TCVDBDateTime* TCardFields::date(const char* name) { return Named(new controls::TCVDBDateTime(m_page), name); }

controls::TCVCurrencyEdit* TCardFields::amount(const char* name, bool readOnly)
{
    auto* a = Named(new controls::TCVCurrencyEdit(m_page), name);
    a->setReadOnly(readOnly);
    return a;
}

QSpinBox* TCardFields::quantity(const char* name, int maximum)
{
    auto* q = Named(new QSpinBox(m_page), name);
    // The quantity starts at 1, so zero cannot be entered; a maximum below 1 leaves 1 as the only
    // value.
    q->setRange(1, maximum);
    return q;
}

controls::TCVDBLookupCombo* TCardFields::combo(const char* name, TDataSource* source, const char* key, const QStringList& shown)
{
    return table::Combo(m_page, name, source, key, shown);
}

} // namespace corvan::inventory
