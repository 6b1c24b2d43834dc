#pragma once
// TFormDlgPEGCDC "Gestione P.E.G. per Centri di Costo": one row of the session's copy of a chapter's
// split over cost centres.

#include "budget/structure/PegSplitDialog.h"

namespace corvan::controls {
class TCVEdit;
}

class QPushButton;

namespace corvan::budget {

class TFormDlgPEGCDC : public TPegSplitDialog {
    Q_OBJECT
public:
    TFormDlgPEGCDC(TDMPEG* peg, const PegSplitContext& ctx, QWidget* parent = nullptr);
    // 1 after a successful Conferma, 2 after Annulla, 0 when the rights do not allow the mode (the
    // dialog is not shown); in "MODIFICA" on the current row of CfPEGCdc.
    static int ShowForm(TDMPEG* peg, const PegSplitContext& ctx, const QString& mode, const QString& chapterId,
                        const QString& stamp, QWidget* parent = nullptr);
    static bool ModeAllowed(const QString& mode, const QString& rights);
    void Prepare(const QString& mode, const QString& chapterId, const QString& stamp);

    controls::TCVEdit *EdtCodCDC = nullptr, *EdtDesCDC = nullptr;
    controls::TCVCurrencyEdit *EdtImpSta = nullptr, *EdtImpAssPrec = nullptr, *EdtImpAssPlur = nullptr;
    QPushButton* LCdc = nullptr;

    // the look-up behind the link: a cost centre
    bool LCdcClick();

protected:
    bool Confirm() override;
    void done(int result) override;

private:
    void CentreChanged();
};

} // namespace corvan::budget
