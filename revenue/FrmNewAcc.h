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
#include "revenue/FrameTestataAcc.h"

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

// What the revenue wizards that make an assessment share: its header, its debtor rows, the budget
// panel that moves between them, the generation of its collection orders and the hold on it, and
// the giving back of all of it when the run closes.
class TAssessmentRun : public movements::TMovementWizard {
public:
    using TMovementWizard::TMovementWizard;

    const QString& IdAcc() const { return m_hold.idAcc; }
    bool Locked() const { return m_hold.locked; }
    const QString& DetailMode() const;
    // The collection order the run confirmed.
    const QString& IdRev() const { return m_idRev; }

    // The header, the budget panel beside header and details, the debtor rows and the generation.
    TFrameTestataAcc* Testata = nullptr;
    TPanelCastellettoAcc* PCastelletto = nullptr;
    expenditure::TFrameDettImp* FrameDettAcc = nullptr;
    TFrameGeneraRev* FrameGenera = nullptr;

protected:
    // The pages of the run: the header with the budget panel beside it, the debtor rows with the
    // column the panel moves onto (`columnName`), the generation.
    QWidget* addHeaderPage(const char* name, TFrameTestataAcc::Host host);
    QWidget* addDetailPage(const char* name, const char* columnName, expenditure::TFrameDettImp::Host host);
    QWidget* addGenerationPage(const char* name);
    // The debtor rows of the wizard's assessment, following `head`.
    TCVOraQuery* addRowsQuery(const char* name, TDataSource* head, TDataSource** source);
    // A new run: nothing held, the rows empty.
    void startRun(bool cyclic);
    // The buttons follow the header, the rows and the generation.
    void connectRun();
    QString workingYear() const;
    // The panel beside the header page or on the rows' column (the destined amount is the rows').
    void placePanel(bool onDetails);
    // The destinations of use follow the chapter of the header until the run closes.
    void followHeaderDestinations();
    // The rows' page entered; going forward they start from the header's chapter.
    void enterDetails();
    // The header made an assessment of the run; holdHeader also locks it for its rows (one that
    // cannot be held is not left behind) and shows its figures.
    bool insertHeader();
    bool holdHeader();
    // The generation page entered on the assessment held; false when another session holds it.
    bool enterGeneration();
    // The run's own assessment deleted (madeHere says whether the one held is).
    bool deleteAssessment();
    virtual bool madeHere() const { return true; }
    virtual void showAssessment();
    // What the wizard gives back of its own when the run closes, before the lists.
    virtual void closeOwn() {}
    void closeRun(int result) override;

    QWidget *m_headerPage = nullptr, *m_detailColumn = nullptr;
    // The wizard's assessment and its debtor rows.
    TCVOraQuery *m_head = nullptr, *m_rows = nullptr;
    TAssessmentHold m_hold; // the assessment of the run and its lock
    QString m_idRev;

private:
    bool m_destinationsFollowHeader = false;
};

class TFormNewAcc : public movements::TMovementWizardOf<TFormNewAcc, TAssessmentRun> {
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
    const QString& LockStamp() const { return m_hold.lockStamp; }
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
    QLabel* LblTipoAcc = nullptr;
    controls::TCVRadioGroup* RGTipoAcc = nullptr;
    // TS2: the header's controls that the run reads, by the names of the page
    QLabel* LblImpDest = nullptr;
    controls::TCVEdit *EdtEserAcc = nullptr, *EdtNumAcc = nullptr, *EdtIdAtto = nullptr, *EdtCodGestAcc = nullptr;
    controls::TCVDBDateTime* EdtDataAcc = nullptr;
    controls::TCVMemo *EdtAttoAcc = nullptr, *MOggettoAcc = nullptr;
    controls::TCVCurrencyEdit *EdtImpAcc = nullptr, *EdtImpDest = nullptr;
    budget::TFramCapArt* FramCapArt = nullptr;
    // TS3: the column the budget panel moves onto beside the rows
    QWidget* P3 = nullptr;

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
    void showAssessment() override;
    void closeOwn() override;

private:
    void buildUi();
    // The header's controls under the names of the page.
    void nameHeaderControls();
    void connectControls();
    void setCaption();

    int m_mode = 0;
    bool m_residueYear = false;
    bool m_kindGuard = false;
    bool m_listFiltered = false;
};

} // namespace corvan::revenue
