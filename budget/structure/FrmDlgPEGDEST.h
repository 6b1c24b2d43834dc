#pragma once
// TFormDlgPEGDEST "Gestione Destinazioni Capitolo": one destination of a revenue chapter in the
// session's copy: the expenditure chapter it finances, the kind of destination and the amount.

#include "budget/structure/PegSplitDialog.h"

namespace corvan::controls {
class TCVDBLookupCombo;
}

namespace corvan::budget {

class TFramCapArt;

class TFormDlgPEGDEST : public TPegSplitDialog {
    Q_OBJECT
public:
    // `form` is the chapters form, whose mandatory edits must be in order too.
    TFormDlgPEGDEST(TDMPEG* peg, const PegSplitContext& ctx, QWidget* form);
    ~TFormDlgPEGDEST() override;
    // 1 after a successful Conferma, 2 after Annulla; "MODIFICA" on the revenue copy's row of the id.
    static int ShowForm(TDMPEG* peg, const PegSplitContext& ctx, const QString& mode, const QString& chapterId,
                        const QString& destinationId, const QString& linkedChapterId, QWidget* form);
    void Prepare(const QString& mode, const QString& chapterId, const QString& destinationId);

    TFramCapArt* FramCapArt = nullptr;
    controls::TCVDBLookupCombo* EdtDest = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;

protected:
    bool Confirm() override;

private:
    QWidget* m_form;
    QString m_destination;
};

} // namespace corvan::budget
