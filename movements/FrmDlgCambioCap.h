#pragma once
// TFormDlgCambioCap: moves one commitment or one assessment to another chapter of the management
// plan. The user picks the chapter in the chapter frame; the dialog shows its budget position and
// proposes its management code; one stored call moves the movement with the movements linked to it.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QStackedWidget;
class QToolBox;
class QWidget;

namespace corvan::budget {
class TFramCapArt;
}

namespace corvan::movements {

class TFormDlgCambioCap : public QDialog {
    Q_OBJECT
public:
    // One side's overview of the chosen chapter.
    struct Overview {
        QToolBox* bar = nullptr;
        QWidget *bilancio = nullptr, *bilancio118 = nullptr, *totali = nullptr;
        controls::TCVLabel *ueb = nullptr, *tit = nullptr, *level2 = nullptr, *level3 = nullptr, *intervention = nullptr,
                           *item = nullptr, *heading = nullptr, *year = nullptr;
        QList<controls::TCVLabel*> harmonised;
        controls::TCVCurrencyEdit *stanziato = nullptr, *aumenti = nullptr, *diminuzioni = nullptr, *attuale = nullptr,
                                  *cassa = nullptr, *totale = nullptr, *disponibile = nullptr;
        // "Totali su destinazioni d'uso" (expenditure): destined on the chapter, on assessments, on
        // collection orders, on commitments, on payment orders
        QWidget* destinazioni = nullptr;
        QList<controls::TCVCurrencyEdit*> tied;
    };

    explicit TFormDlgCambioCap(QWidget* parent = nullptr);
    ~TFormDlgCambioCap() override;

    // The movement id (IDACC or IDIMP), the caller's mode, the caller's year and the side ("E" or
    // "S"); 1 when the chapter was changed.
    static int ShowForm(const QString& IdMov, const QString& Mode, const QString& Year, const QString& Side);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgCambioCap&)>;
    static Driver SetDriver(Driver driver);

    // Keeps the arguments and prepares the dialog for the side (what showing does).
    void Setup(const QString& IdMov, const QString& Mode, const QString& Year, const QString& Side);

    // handlers
    void FramCapArtIdCapitoloChange();
    void EdtCodGestImpChange();
    void EdtDesCodGestImpChange();
    void EdtDestChange();
    void EdtCapArtDestChange();
    void BtnDelClick();
    void BtnConfSpeseCalcClick();
    void BtnAnnSpeseCalcClick();

    budget::TFramCapArt* FramCapArt = nullptr;
    QWidget *PImpDest = nullptr, *PDest = nullptr;
    controls::TCVCurrencyEdit* EdtImpDest = nullptr;
    // the destination of use of the new chapter (expenditure) and the revenue chapter tied to it
    controls::TCVDBLookupCombo *EdtDest = nullptr, *EdtCapArtDest = nullptr;
    controls::TCVLabel* LDesCapArtDest = nullptr;
    QPushButton* BtnDel = nullptr;
    TCVOraQuery *VwFrmCfDestUso = nullptr, *VwFrmCfDestUsoDest = nullptr, *VwFrmCfDestUsoCap = nullptr;
    TDataSource *DSDestUsoDest = nullptr, *DSDestUsoCap = nullptr;
    controls::TCVEdit* EdtCodGestImp = nullptr;
    controls::TCVDBLookupCombo* EdtDesCodGestImp = nullptr;
    QStackedWidget* PCCastelletto = nullptr;
    Overview CastellettoE, CastellettoS;
    QPushButton *BtnConfSpeseCalc = nullptr, *BtnAnnSpeseCalc = nullptr;
    TCVOraQuery* CFCodGestCap = nullptr;
    TDataSource* DSCodGestCap = nullptr;

    const Overview& SideOverview() const { return m_side == QLatin1String("E") ? CastellettoE : CastellettoS; }

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    Overview buildOverview(const QString& suffix, bool revenue);
    void fillOverview();
    void emptyOverview(Overview& o);
    void destinationTotals();
    bool revenue() const { return m_side == QLatin1String("E"); }
    Overview& overview() { return revenue() ? CastellettoE : CastellettoS; }

    QString m_id, m_mode, m_year, m_side;
    bool m_open = false;
    bool m_syncing = false;
};

} // namespace corvan::movements
