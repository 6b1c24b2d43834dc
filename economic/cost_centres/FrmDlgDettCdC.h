#pragma once
// TFormDlgDettCdC: the split of one financial movement over cost centres, opened by the movement
// forms: the frame of the body's own centres or that of the sibling product's, as the caller
// chooses, with "Chiudi" and, on the own centres' amounts, a drop-down calculator. Everything is
// stored by the frame's own calls; closing drops what was not confirmed.

#include "core/forms/AttributeDialog.h"

class QTabWidget;

namespace corvan::controls {
class TCVCalcButton;
class TCVCurrencyEdit;
}

namespace corvan::economic {

class TFrameDettCdCCORVAN;
class TFrameDettCdCZORAK;

class TFormDlgDettCdC : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // ownCentres: the body's own centres, else the sibling product's; kind 0 commitment detail,
    // 1 invoice, 2 assessment detail, 3 and 4 petty-cash voucher details, 5 a loan instalment's
    // payment order, 6 an instalment.
    static void ShowForm(bool ownCentres, const QString& movementId, const QString& detail, int kind);

    TFormDlgDettCdC(bool ownCentres, const QString& movementId, const QString& detail, int kind, QWidget* parent = nullptr);
    void FormShow();
    // The ellipsis of a cell of the own centres' grid: the frame's look-up, and on the amount the
    // calculator, whose every value goes into that line's amount.
    void EllipsClick(int row, int column);

    QTabWidget* PageControl1 = nullptr;
    QWidget *TSCorvan = nullptr, *TSZorak = nullptr;
    TFrameDettCdCCORVAN* FrameDettCdCCORVAN1 = nullptr;
    TFrameDettCdCZORAK* FrameDettCdCZORAK1 = nullptr;
    controls::TCVCalcButton* Calc = nullptr;
    int CalcLine() const { return m_calcLine; }

protected:
    void retranslateUi() override;

private:
    bool m_own;
    QString m_id, m_detail;
    int m_kind;
    int m_calcLine = 0;
    controls::TCVCurrencyEdit* m_calcEdit = nullptr;
};

} // namespace corvan::economic
