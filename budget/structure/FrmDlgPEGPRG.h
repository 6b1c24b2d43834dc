#pragma once
// TFormDlgPEGPRG "Gestione P.E.G. per Programmi": one row of the session's copy of a chapter's split
// over programmes and projects.

#include "budget/structure/PegSplitDialog.h"

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
}

class QPushButton;

namespace corvan::budget {

class TFormDlgPEGPRG : public TPegSplitDialog {
    Q_OBJECT
public:
    TFormDlgPEGPRG(TDMPEG* peg, const PegSplitContext& ctx, QWidget* parent = nullptr);
    // 1 after a successful Conferma, 2 after Annulla; in "MODIFICA" on the current row of CfPEGPrg.
    static int ShowForm(TDMPEG* peg, const PegSplitContext& ctx, const QString& mode, const QString& chapterId,
                        const QString& stamp, QWidget* parent = nullptr);
    void Prepare(const QString& mode, const QString& chapterId, const QString& stamp);

    controls::TCVEdit *EdtCodPgm = nullptr, *EdtDesPgm = nullptr, *EdtIdPgm = nullptr, *EdtCodPgt = nullptr, *EdtDesPgt = nullptr,
                      *EdtIdPgt = nullptr;
    controls::TCVCurrencyEdit *EdtImpSta = nullptr, *EdtImpAssPlur = nullptr;
    controls::TCVRadioGroup* GrpConsSvil = nullptr;
    QPushButton *LPrg = nullptr, *LPgt = nullptr;

    // the look-ups behind the links: a programme of the chapter's year, a project of that programme
    bool LPrgClick();
    bool LPgtClick();

protected:
    bool Confirm() override;
    void done(int result) override;

private:
    void ProgrammeChanged();
    void ProjectChanged();
};

} // namespace corvan::budget
