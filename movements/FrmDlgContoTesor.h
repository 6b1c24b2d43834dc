#pragma once
// TFormDlgContoTesor: the treasury account of a payment order (side 'S') or a collection order ('E').

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

namespace corvan::movements {

class TDMTesoreria;

class TFormDlgContoTesor : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    TFormDlgContoTesor(const QString& account, QChar side, QWidget* parent = nullptr);
    ~TFormDlgContoTesor() override;

    // With 1: the chosen CODCONTO, empty when the user cleared it.
    static int ShowForm(QString& account, QChar side);

    // "DEFAULT": the side's default account, or nothing when no account is flagged.
    void Default();
    // "Cancella destinazione associata"
    void Clear();

    TDMTesoreria* DM = nullptr;
    controls::TCVEdit* EdtCod = nullptr;
    controls::TCVDBLookupCombo* DbLkDes = nullptr;
    QPushButton *BtnDefault = nullptr, *BtnCancellaDest = nullptr;

protected:
    void retranslateUi() override;

private:
    QChar m_side;
};

} // namespace corvan::movements
