#pragma once
// TFormDlgNote: the free notes of a payment-order, liquidation or collection-order detail.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

namespace corvan::movements {

class TFormDlgNote : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    explicit TFormDlgNote(const QString& notes, QWidget* parent = nullptr);

    // With 1: the notes as typed.
    static int ShowForm(QString& notes);

    controls::TCVMemo* MNote = nullptr;

protected:
    void retranslateUi() override;
};

} // namespace corvan::movements
