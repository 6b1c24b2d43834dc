#pragma once
// The pieces of the inventory's own dialogs that are no asset card dialog: captions kept by their
// source text and set again on a change of language, and the row of buttons under the layout.

#include "core/controls/Captions.h"

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <utility>

class QHBoxLayout;
class QPushButton;

namespace corvan::inventory {

// A button of a row: where it goes, its object name and its caption (translated by the row's `tr`).
struct RowButton {
    QPushButton** button;
    const char* name;
    const char* caption;
};
// Where the buttons of a row stand: at its right, at its left, or packed over its width.
enum class RowAlign { Right, Left, Packed };
// A row of the buttons in the order given, made children of `parent`.
QHBoxLayout* ButtonRow(QWidget* parent, TrFunction tr, std::initializer_list<RowButton> buttons, RowAlign align = RowAlign::Right);

// The tests' hand on a form: a driver that runs in place of its modal loop (or beside its showing),
// set by the tests and put back with what SetDriver answered.
template <class Form, class Result = int>
class Driven {
public:
    using Driver = std::function<Result(Form&)>;
    static Driver SetDriver(Driver driver) { return std::exchange(slot(), std::move(driver)); }

protected:
    static const Driver& driver() { return slot(); }

private:
    static Driver& slot()
    {
        static Driver d;
        return d;
    }
};

// The act's description (DESESTESA) in the captions' language from the general acts' list; empty when
// the key is empty or the act is not listed.
QString ActDescription(const QString& key);

class TInventoryDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // The captions again in the current language.
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::inventory
