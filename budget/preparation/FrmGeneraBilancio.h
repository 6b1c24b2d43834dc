#pragma once
// TFormGeneraBilancio: the wizard that has the server generate, for the year after the approved one,
// the budget (annual or multi-year) from the prepared plan, or the prints that go with it, in the
// old layout or in the harmonised one. Each generation asks the server's operation check first;
// the budget generation of the old layout then shows the server's checks as a tree.

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVRadioGroup;
class TCVStatusBar;
} // namespace controls
} // namespace corvan

namespace corvan::budget {

class TFrQuadroConsuntivo;

class TFormGeneraBilancio : public QDialog {
    Q_OBJECT
public:
    explicit TFormGeneraBilancio(QWidget* parent = nullptr);
    ~TFormGeneraBilancio() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // Keeps the three values of the menu and shows the caption.
    void Setup(const QString& caption, const QString& user, const QString& rights);

    // The navigation buttons.
    void BtnNextClick();
    void BtnPriorClick();
    // The generation buttons; false when the data are missing, a check refused or the call failed.
    bool btnGeneraBilancioClick();
    bool BtnGeneraStampaClick();
    bool btnBil118Click();
    bool BtnGen118FDelClick();
    bool BtnGenTrasfClick();

    QStackedWidget* PageControl = nullptr;
    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS3 = nullptr, *TS4 = nullptr, *TS5 = nullptr;
    QLabel* Image = nullptr;

    controls::TCVRadioGroup* RGDL = nullptr;
    controls::TCVRadioGroup* RGTipo = nullptr;
    controls::TCVRadioGroup* RGTipo118 = nullptr;
    TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;

    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    controls::TCVRadioGroup* RgAnno = nullptr;
    controls::TCVRadioGroup* RGRicalcolo = nullptr;
    QPushButton* btnGeneraBilancio = nullptr;
    controls::TCVDBTreeView* DBTContBilPrev = nullptr;

    controls::TCVDBLookupCombo* EdtAnnoStampa = nullptr;
    controls::TCVRadioGroup* RGTipoRicalcolo = nullptr;
    QPushButton* BtnGeneraStampa = nullptr;

    controls::TCVDBLookupCombo* EdtAnno118 = nullptr;
    controls::TCVRadioGroup* RgAnno118 = nullptr;
    controls::TCVRadioGroup* RGBil118 = nullptr;
    QPushButton* btnBil118 = nullptr;

    controls::TCVDBLookupCombo* CBAnnoFdel = nullptr;
    controls::TCVRadioGroup* RGAnnoFdel = nullptr;
    controls::TCVRadioGroup* RGTipoFDel = nullptr;
    QPushButton* BtnGen118FDel = nullptr;
    controls::TCVRadioGroup* RGContr = nullptr;
    controls::TCVRadioGroup* RGTipoContr = nullptr;
    QPushButton* BtnGenTrasf = nullptr;

    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnPrior = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* BtnFine = nullptr;
    controls::TCVStatusBar* fcStatusBar = nullptr;

    TCVOraQuery* CFAnno = nullptr;
    TCVOraQuery* CfContrBilPrev = nullptr;
    TCVOraQuery* CfContrBilPrev1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    struct Generation;
    void buildStart();
    void buildBudget194();
    void buildPrints194();
    void buildBudget118();
    void buildDelegated118();
    void retranslateUi();
    void RGDLChange();
    void RGTipoChange();
    void setButtons();
    void openYears();
    void closeChecks();
    bool generate(const Generation& g);

    QString m_user, m_rights;
    bool m_kindCaption = false; // the caption follows the kind chosen
    TDataSource* m_dsAnno = nullptr;
    TDataSource* m_dsTop = nullptr;
    TDataSource* m_dsSub = nullptr;
    QLabel* m_ts3Note = nullptr;
    QLabel* m_ts4Note = nullptr;
};

} // namespace corvan::budget
