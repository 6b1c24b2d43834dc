#pragma once
// The rows of an asset card as the register's card page and the invoice's asset dialog lay them out:
// a caption with its control, or a code with its combo beside it, and the controls those rows hold.
// The captions stay the caller's texts, translated by the caller's tr.

#include "core/controls/Captions.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QStringList>
#include <initializer_list>
#include <utility>

class QFormLayout;
class QLabel;
class QSpinBox;
class QWidget;

namespace corvan::inventory {

// `widgets` side by side, each with its stretch, in one widget of `parent` without margins.
QWidget* SideBySide(QWidget* parent, std::initializer_list<std::pair<QWidget*, int>> widgets);

// An edit of at most `size` digits.
controls::TCVEdit* DigitsEdit(QWidget* parent, const char* name, int size);

class TCardFields {
public:
    TCardFields(QWidget* page, QFormLayout* form, TrFunction tr) : m_page(page), m_form(form), m_tr(tr) {}

    QLabel* row(const char* caption, QWidget* control, QWidget* beside = nullptr);

    controls::TCVEdit* hidden(const char* name);
    controls::TCVEdit* text(const char* name, int size);
    controls::TCVEdit* digits(const char* name, int size) { return DigitsEdit(m_page, name, size); }
    // a multi-language memo of the given height
    controls::TCVMemo* memo(const char* name, int height);
    controls::TCVDBDateTime* date(const char* name);
    controls::TCVCurrencyEdit* amount(const char* name, bool readOnly = false);
    QSpinBox* quantity(const char* name, int maximum);
    controls::TCVDBLookupCombo* combo(const char* name, TDataSource* source, const char* key, const QStringList& shown);

private:
    QWidget* m_page;
    QFormLayout* m_form;
    TrFunction m_tr;
};

} // namespace corvan::inventory
