#pragma once
// What the dialogs that split a chapter share: the mode in the status bar, Conferma / Annulla and, for
// programmes and cost centres, the chapter's figures with what is still available.

#include "budget/structure/PegSplitPages.h"
#include "values/Amount.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan {
class TDataSet;
class TField;
namespace controls {
class TCVCurrencyEdit;
class TCVStatusBar;
}
}

namespace corvan::budget {

// What is left to split: the adjusted allocation once the budget is approved or the plan confirmed,
// the proposal before; less what the session's copy already holds.
Amount SplitAvailability(Amount adjusted, Amount proposal, Amount copyTotal, bool approvedOrConfirmed);
// An amount column: declared ones hold an Amount, the others the integer cents the tables keep.
Amount AmountOf(const TField* field);

class TPegSplitDialog : public QDialog {
    Q_OBJECT
public:
    TPegSplitDialog(TDMPEG* peg, const PegSplitContext& ctx, QWidget* parent, bool figures = true);
    void retranslateUi();

    controls::TCVStatusBar* StatusBar = nullptr;
    controls::TCVCurrencyEdit *DBProp = nullptr, *DBSta = nullptr, *EdtTot = nullptr, *LDisp = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

    QString Mode() const { return m_mode; }

protected:
    // Fills the figures; `totalSql` sums the copy of this chapter and session (:ID, :CODSES).
    void ShowFigures(const QString& totalSql);
    void SetDialogMode(const QString& mode);
    Amount Available() const { return m_available; }
    virtual bool Confirm() = 0;
    void changeEvent(QEvent* event) override;

    QWidget* Body() const { return m_body; }
    QString ChapterValue(const char* field) const;

    TDMPEG* m_peg;
    PegSplitContext m_ctx;
    QString m_mode, m_chapter, m_stamp;

private:
    QWidget* m_body = nullptr;
    QGroupBox* m_info = nullptr;
    Amount m_available;
};

} // namespace corvan::budget
