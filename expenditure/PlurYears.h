#pragma once
// The group "Esercizio" of the multi-year dialogs: the first ("Da") and last ("A") year of the range a
// write acts on, or the tick for every year of the plan, which disables both years. Its captions are
// set again by the dialog's own retranslateUi().

#include "core/controls/ControlsFwd.h"

#include <QGroupBox>
#include <QString>

class QCheckBox;

namespace corvan::expenditure {

class TPlurYearsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TPlurYearsBox(QWidget* parent = nullptr);

    void SetYears(const QString& first, const QString& last);
    QString First() const;
    QString Last() const;
    bool AllYears() const;
    // "S" for every year of the plan, else "N".
    QString AllYearsFlag() const;
    // The header and detail dialogs: the last year with the first or the tick, or the tick alone.
    bool RangeGiven() const;
    // The years dialog: both years, or the tick.
    bool BothOrAll() const;

    controls::TCVEdit *EdtEserDa = nullptr, *EdtEserA = nullptr;
    QCheckBox* ChkSelPlur = nullptr;
};

} // namespace corvan::expenditure
