#pragma once
// TFormGestBilCons: forms the account of a year after the last approved one, in the layout of
// D.P.R. 194/1996 (revenue, then expenditure) or of D.Lgs. 118/2011; the server replaces an earlier
// formation of the year, and the state frame shows the year and date it records.

#include "budget/structure/YearServiceForm.h"

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVRadioGroup;
class TCVStatusBar;
} // namespace corvan::controls

class QGroupBox;
class QLabel;

namespace corvan::budget {
class TFrQuadroConsuntivo;
}

namespace corvan::final_accounts {

class TDMConsuntivo;

class TFormGestBilCons : public budget::TFormYearService {
    Q_OBJECT
public:
    explicit TFormGestBilCons(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormGestBilCons() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The question, then the two parts of the chosen layout; true when both were formed.
    bool btnEseguiClick();
    // The year chooser's text.
    QString Year() const;

    controls::TCVDBLookupCombo* EdtEsercizio = nullptr;
    controls::TCVRadioGroup* RGDL = nullptr;
    QGroupBox* GBTipoDL = nullptr;
    budget::TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;
    controls::TCVStatusBar* fcStatusBarDown = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;

private:
    TDMConsuntivo* m_dm = nullptr;
    QList<QLabel*> m_texts;
};

} // namespace corvan::final_accounts
