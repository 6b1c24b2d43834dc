#pragma once
// TFormNewAcc: the guided insertion ("Autocomposizione") of an assessment. In mode 0 it leads through
// the kind of assessment, its header (created by a stored call when the header page is left) and its
// detail rows, one per debtor, with the budget panel beside header and details. It writes through
// stored calls only, locks the assessment it made while the details are edited, and deletes it again
// when the user goes back over the header or cancels. The kind "with collection order" goes on from
// the details to the generation page (TS4), which mode 1 shows alone for an existing assessment.
// The header is the revenue wizards' one (TFrameTestataAcc).

#include "movements/MovementFwd.h"
#include "movements/WizardParts.h"
#include "revenue/AssessmentHold.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

namespace corvan {
namespace expenditure {
class TFrameDettImp;
}
}

namespace corvan::revenue {

class TPanelCastellettoAcc;
class TFrameGeneraRev;
class TFrameTestataAcc;

class TFormNewAcc : public movements::TMovementWizardOf<TFormNewAcc> {
    Q_OBJECT
public:
    // Pages of WizardPages, in order.
    enum Page { PageKind = 0, PageHeader = 1, PageDetails = 2, PageGeneration = 3 };
    // Kinds of RGTipoAcc.
    enum Kind { KindAccertamento = 0, KindConReversale = 1, KindPrenotato = 2, KindResiduo = 3 };

    explicit TFormNewAcc(QWidget* parent = nullptr);
    ~TFormNewAcc() override;

    // Creates the form, runs it modally and frees it. `IdAcc`: in, the assessment of mode 1; out,
    // the assessment of the run. `IdRev`: out, the collection order confirmed in mode 1. Returns
    // 1 after "Fine", 2 after "Annulla".
    static int ShowForm(QString& IdAcc, QString& IdRev, int Mode, bool Cyclic);

    // The opening before the show (mode 0: the kind page).
    void Setup(int mode, bool cyclic);
    void FormShow() override;

    // --- state of the run
    int Mode() const { return m_mode; }
    bool ResidueYear() const { return m_residueYear; }
    int Kind() const;
    const QString& IdAcc() const { return m_hold.idAcc; }
    const QString& LockStamp() const { return m_hold.lockStamp; }
    bool Locked() const { return m_hold.locked; }
    const QString& DetailMode() const;
    // The page that ends the run of the kind.
    int LastPage() const;
    bool PageValid(int page) const;

    // --- navigation and buttons
    void UpdateButtons() override;
    void PageChange() override;
    void RGTipoAccChange();

    // --- controls (object names as the layout names them)
    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS3 = nullptr, *TS4 = nullptr;
    // TS1
    QLabel *Image1 = nullptr, *fcLabel10 = nullptr, *LblTipoAcc = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVRadioGroup* RGTipoAcc = nullptr;
    // TS2: the header, and the controls of it that the run reads by the names of the page
    TFrameTestataAcc* Testata = nullptr;
    QLabel* LblImpDest = nullptr;
    controls::TCVEdit *EdtEserAcc = nullptr, *EdtNumAcc = nullptr, *EdtIdAtto = nullptr, *EdtCodGestAcc = nullptr;
    controls::TCVDBDateTime* EdtDataAcc = nullptr;
    controls::TCVMemo *EdtAttoAcc = nullptr, *MOggettoAcc = nullptr;
    controls::TCVCurrencyEdit *EdtImpAcc = nullptr, *EdtImpDest = nullptr;
    budget::TFramCapArt* FramCapArt = nullptr;
    // the budget panel, on TS2 and on P3 of TS3
    TPanelCastellettoAcc* PCastelletto = nullptr;
    // TS3
    QWidget* P3 = nullptr;
    expenditure::TFrameDettImp* FrameDettAcc = nullptr;
    // TS4: the generation of collection orders
    TFrameGeneraRev* FrameGenera = nullptr;
    // The collection order the run confirmed.
    const QString& IdRev() const { return m_idRev; }

    // --- data sets of the form: the management codes of the chapter (the header's), the assessment made and its details
    TCVOraQuery *CFCodGestCap = nullptr, *CfAccertamenti = nullptr, *CFDettAcc = nullptr;
    TDataSource *DSAccertamenti = nullptr, *DSDettAcc = nullptr;

protected:
    void retranslateUi() override;
    void nextFrom(int page) override;
    void leaveBackwards(int page) override;
    void cancelOn(int page) override;
    bool finishRun() override;
    void nextRun() override;
    void closeRun(int result) override;

private:
    void buildUi();
    QWidget* buildKindPage();
    QWidget* buildHeaderPage();
    QWidget* buildDetailPage();
    void connectControls();
    void setCaption();
    void placePanel(bool onDetails);
    QString workingYear() const;
    bool insertHeader();
    bool deleteAssessment();
    void showAssessment();

    int m_mode = 0;
    bool m_residueYear = false;
    TAssessmentHold m_hold; // the assessment of the run and its lock
    QString m_idRev;
    bool m_kindGuard = false;
    bool m_listFiltered = false;
};

} // namespace corvan::revenue
