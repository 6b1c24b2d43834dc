#pragma once
// TFormNewLiq: the guided composition of liquidations from an existing commitment. Step 1 the
// kind (liquidations alone, or with their payment orders), step 2 the commitment, step 3 its details
// and budget position, step 4 the generation page. The commitment is locked from step 2 on; the
// selection lives in staging rows of the session on the server; every write is a stored call.

#include "movements/MovementFwd.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

namespace corvan::expenditure {

class TFormGestSpesa;
class TFrameDettImp;
class TFrameGenera;
class TPanelCastelletto;

// Registers "TFormNewLiq.ShowForm" with the expenditure form.
void RegisterLiquidationWizard();

class TFormNewLiq : public QDialog {
    Q_OBJECT
public:
    explicit TFormNewLiq(QWidget* parent = nullptr);
    ~TFormNewLiq() override;

    // Shows the wizard modally; `idLiq` receives the liquidation of the last confirmation. With
    // `cyclic` every confirmation starts the next commitment and the wizard ends only with Cancel.
    // Returns 1 (Ok) or 2 (Cancel).
    static int ShowForm(QString& idLiq, bool cyclic);
    // Tests run the wizard through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormNewLiq&)>;
    static Driver SetDriver(Driver driver);

    // The work of the show handler (opens the lists, step 1).
    void FormShow();
    bool Cyclic = false;

    // --- navigation (the buttons call them; tests too)
    void BtnNextClick();
    void BtnPriorClick();
    void BtnFineClick();
    void BtnAnnullaClick();
    void BtnRicercaClick();
    void BtnViewAllClick();
    void UpdateButtons();
    // The window's close and Escape: as "Annulla" while it is enabled.
    void reject() override;

    // --- state
    QWidget* CurrentPage() const;
    int Step() const;
    QString KindCode() const; // "L" or "E"
    const QString& IdImp() const { return m_idImp; }
    const QString& LockStamp() const { return m_lockStamp; }
    const QString& ResultId() const { return m_resultId; }
    bool Locked() const { return m_locked; }
    int HistoryCount() const { return int(m_history.size()); }

    // --- controls
    QStackedWidget* WizardPages = nullptr;
    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS4 = nullptr, *TS3 = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr;
    // step 1
    QLabel *Image = nullptr, *LblTitle = nullptr, *LblIntro = nullptr;
    controls::TCVRadioGroup* RGTipoLiq = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    // step 2
    QLabel *LblEser = nullptr, *LblNumFlt = nullptr, *LblDataFlt = nullptr, *LblResp = nullptr, *LblCapArt = nullptr,
           *LDesCap = nullptr, *LblRicerca = nullptr;
    controls::TCVDBLookupCombo* DBLKEser = nullptr;
    controls::TCVwwDBGrid* DBGridImp = nullptr;
    controls::TCVEdit *EdtNumFlt = nullptr, *EdtCodResp = nullptr, *EdtCapitolo = nullptr, *EdtArticolo = nullptr;
    controls::TCVDBDateTime* EdtDataFlt = nullptr;
    controls::TCVDBLookupCombo* CBDesResp = nullptr;
    creditors::TFramCredDeb* FramCredDebNewLiq = nullptr;
    QPushButton* BtnRicerca = nullptr;
    QToolButton* BtnViewAll = nullptr;
    // step 3
    QLabel *LblNumImp = nullptr, *LNumImp = nullptr, *LblDtaImp = nullptr, *LDtaImp = nullptr, *LblImpIni = nullptr,
           *LImpIni = nullptr, *LblOggetto = nullptr, *LOggetto = nullptr;
    TPanelCastelletto* PCastelletto = nullptr;
    TFrameDettImp* DettImp = nullptr;
    // step 4
    TFrameGenera* Genera = nullptr;
    QLabel* LblInfo = nullptr;

    TCVOraQuery *CFEser = nullptr, *CFImpegni = nullptr;
    TDataSource *DSEser = nullptr, *DSImpegni = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QWidget* buildStep1();
    QWidget* buildStep2();
    QWidget* buildStep3();
    void showPage(QWidget* page, bool backwards);
    void enterPage(QWidget* page, bool backwards);
    void enterStep3(bool backwards);
    bool lockCommitment();
    void releaseCommitment();
    void keepCurrentCommitment();
    void showCommitmentHeader();
    void yearChosen();
    void restoreShared();
    // A run that failed on its way: closed as a cancel closes it, its staging rows and lock given back.
    void abandon();
    bool pageComplete() const;

    QList<QWidget*> m_history;
    bool m_back = false;
    QString m_idImp, m_lockStamp, m_resultId;
    bool m_locked = false;
    bool m_shown = false;
    bool m_restored = false;
    QString m_searchFilter; // the condition "Applica Ricerca" set
    TDataSource* m_oldDettMaster = nullptr;
    TDataSource* m_oldChapterMaster = nullptr;
};

} // namespace corvan::expenditure
