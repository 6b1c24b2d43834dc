#pragma once
// TFormDlgData: asks for a due date; the caller writes it.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

class QGroupBox;

namespace corvan::expenditure {

class TFormDlgData : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // The date as "dd/mm/yyyy" text in and out; true on "Conferma" (the date may come back empty),
    // false on "Annulla", the date then untouched.
    static bool ShowForm(QString& date);

    QGroupBox* GroupBox1 = nullptr;
    controls::TCVDBDateTime* EdtDataScad = nullptr;

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgData(QWidget* parent = nullptr);
};

} // namespace corvan::expenditure
