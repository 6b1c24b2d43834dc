#pragma once
// TFormNewRev: the guided insertion ("Autocomposizione") of collection orders. Kind 0 picks an
// assessment of a year that still has something to collect (TS2: the year, the chapter tree, the
// number and date filters) and goes to the generation page; kind 1 makes a new assessment, its
// header (TS3, created when the page is left) and its debtor rows (TS4), and generates its orders.
// The generation page locks the assessment while it is shown; going back over a page undoes what
// leaving it made, and cancelling gives back everything the run took.

#include "movements/MovementFwd.h"
#include "movements/WizardParts.h"
#include "revenue/AssessmentHold.h"
#include "revenue/FrmNewAcc.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantHash>
#include <functional>

namespace corvan {
namespace expenditure {
class TFrameDettImp;
}
}

namespace corvan::revenue {

class TFrameGeneraRev;
class TFrameTestataAcc;
class TPanelCastellettoAcc;

class TFormNewRev : public movements::TMovementWizardOf<TFormNewRev, TAssessmentRun> {
    Q_OBJECT
public:
    enum Page { PageKind = 0, PageAssessment = 1, PageHeader = 2, PageDetails = 3, PageGeneration = 4 };
    enum Kind { KindExisting = 0, KindNewAssessment = 1 };

    explicit TFormNewRev(QWidget* parent = nullptr);
    ~TFormNewRev() override;

    // Creates the form, runs it modally and frees it. `IdRev`: out on 1, the collection order
    // confirmed. Returns 1 after "Fine", 2 after "Annulla".
    static int ShowForm(QString& IdRev, bool Cyclic);

    // The opening before the show, and the show handler.
    void Setup(bool cyclic);
    void FormShow() override;

    int Kind() const;
    bool PageValid(int page) const;
    // The condition of the chapter chosen in the tree of TS2 (empty for none).
    const QString& ChapterCondition() const { return m_chapterCondition; }

    void UpdateButtons() override;
    void PageChange() override;

    // --- TS2: the choice of an existing assessment
    void DBLKEserCloseUp();
    void DBTreePEGChange();
    // The number, the date and (unless "Visualizza tutti" is down) the chapter, over the year's list.
    void ApplyGridFilter();
    void CFAccertamentiRowChange();

    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS3 = nullptr, *TS4 = nullptr, *TS5 = nullptr;
    // TS1
    QLabel* LblTipoRev = nullptr;
    controls::TCVRadioGroup* RGTipoRev = nullptr;
    // TS2
    movements::TMovementChoicePage* PSceltaAcc = nullptr;
    controls::TCVwwDBGrid* DBGridAcc = nullptr;
    controls::TCVEdit* EdtIdAtto = nullptr; // the act of the row chosen, hidden
    // TS4: the column the budget panel moves onto beside the rows
    QWidget* P4 = nullptr;

    // The assessments of the run's kind, and the debtor rows of the one made.
    TCVOraQuery *CFAccertamenti = nullptr, *CfDettAcc = nullptr;
    TDataSource *DSAccertamenti = nullptr, *DSDettAcc = nullptr;

protected:
    void retranslateUi() override;
    void nextFrom(int page) override;
    void leaveBackwards(int page) override;
    void cancelOn(int page) override;
    // Only the generation page ends a run.
    bool finishAllowed() const override;
    bool finishRun() override;
    void nextRun() override;
    // Only the assessment of kind 1 is the run's own.
    bool madeHere() const override;
    void closeOwn() override;

private:
    void buildUi();
    QWidget* buildAssessmentPage();
    void setCaption();
    // "Avanti" on TS1: the list of the kind, and its page.
    void startKind();
    void enterHeader();
    bool createAssessment();

    bool m_syncing = false;
    QString m_chapterCondition;
    QVariantHash m_chapter; // the row of the chapter chosen in the tree
};

} // namespace corvan::revenue
