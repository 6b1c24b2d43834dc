#pragma once
// TFormStampaCredDeb: the list of creditors and debtors ("Anagrafica Creditori/Debitori") for a range
// of codes, by kind and legal form, ordered by name or by code, with every payment method of each
// subject (template "RptCredDeb.rtm").

#include "platform/report/ReportEngine.h"
#include "platform/report/Render.h"

#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}
}

namespace corvan::creditors {

class TDMServizi;

class TFormStampaCredDeb : public QDialog {
    Q_OBJECT
public:
    TFormStampaCredDeb(const QString& title, const QString& user, QWidget* parent = nullptr);
    ~TFormStampaCredDeb() override;

    // Shows the form modally; says "Dati non trovati" and shows nothing when the register is empty.
    static void ShowForm(const QString& title, const QString& user);
    // False when the register holds no subject (the form is then not shown).
    bool Ready() const { return m_ready; }

    // The range back to the lowest and highest code, "Tutti" and the first order.
    void Abbandona();
    void SetDefaults();
    // Opens the print data for the choices; false (after the message) when a mandatory edit is
    // missing or invalid.
    bool Prepare();
    // The laid-out list for the choices, after Prepare (an empty result says why it is empty).
    report::RunResult Report();
    // "Anteprima": true when the user printed or exported from the preview.
    bool Anteprima();
    // "Stampa": the printer dialog, then the list.
    report::PrintOutcome Stampa();
    // A click on "Da" or "A": the find-and-filter form over the register.
    void PickRange(bool from);

    TCVOraQuery* CFTestata = nullptr;
    controls::TCVEdit* EdtDa = nullptr;
    controls::TCVEdit* EdtA = nullptr;
    QLabel *LblDa = nullptr, *LblA = nullptr, *LblDesDa = nullptr, *LblDesA = nullptr;
    QComboBox* CmbOrdinamento = nullptr;
    controls::TCVRadioGroup* RgTipoSogg = nullptr;  // "", D, C, E
    controls::TCVRadioGroup* RgFormaSogg = nullptr; // "", F, G
    QPushButton *BtnAbbandona = nullptr, *BtnAnteprima = nullptr, *BtnStampa = nullptr, *BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;
    // The wait frame of the caller goes once the window is there.
    void showEvent(QShowEvent* event) override;

private:
    void applyOrder();
    void validateRange(controls::TCVEdit* edit, QLabel* description);
    bool runStep(const std::function<void(report::RunResult&)>& deliver);

    QString m_title;
    QString m_user;
    QString m_keptFilter;
    bool m_ready = false;
    bool m_restored = false;
    TDMServizi* m_dm = nullptr;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::creditors
