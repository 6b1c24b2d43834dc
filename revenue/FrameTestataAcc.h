#pragma once
// TFrameTestataAcc: the header of a new assessment as the revenue wizards take it: year, number (the
// assessment wizard's only: the collection-order wizard leaves it to the server), date, act, subject,
// the initial and the destined amount, the chapter and its management code. It proposes the number,
// keeps the chapter's figures in the budget panel beside it and creates the assessment
// (fnCfAccertamentiIns); holding and deleting it afterwards is the wizard's.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "expenditure/FrameDettImp.h"

#include <QGroupBox>
#include <QString>

class QLabel;

namespace corvan {
namespace budget {
class TFramCapArt;
}
}

namespace corvan::revenue {

class TPanelCastellettoAcc;
struct TAssessmentHold;

class TFrameTestataAcc : public QGroupBox {
    Q_OBJECT
public:
    enum class Host { AssessmentWizard, CollectionOrderWizard };

    explicit TFrameTestataAcc(Host host, QWidget* parent = nullptr);
    ~TFrameTestataAcc() override;

    void SetPanel(TPanelCastellettoAcc* panel) { m_panel = panel; }
    // Entering the header forwards: the year, the working date, the chapter frame for side "E" and
    // that year, the codes of its chapters, no act (the assessment wizard's "0", which the server
    // takes for none), no amounts, and the number proposed.
    // `proposed`: the chapter the header stands on once the act lets it ("" for none).
    void Initialize(const QString& year, const QString& proposed = QString());
    // fnCfAccertamentiMax: the number proposed for the year (and the warning on another date).
    bool ProposeNumber();
    // The header is complete: year, date, act and chapter set, the number where it is asked, and an
    // amount that is zero exactly when `zeroAmount`.
    bool Complete(bool zeroAmount = false) const;
    // fnCfAccertamentiIns: the new IDACC, empty when the server refused (the number is proposed again).
    QString Insert();
    // The chapter's figures into the panel again.
    void RefreshChapterFigures();
    const QString& IdCapitolo() const { return m_idCapitolo; }

    void LKAttoAccClick();
    void EdtIdAttoChange();
    void FramCapArtIdCapitoloChange();

    QLabel *LEser = nullptr, *LNum = nullptr, *LData = nullptr, *LKAttoAcc = nullptr, *LOggetto = nullptr, *LImp = nullptr,
           *LblImpDest = nullptr, *LCodGestAcc = nullptr;
    controls::TCVEdit *EdtEser = nullptr, *EdtNum = nullptr, *EdtIdAtto = nullptr, *EdtCodGestAcc = nullptr;
    controls::TCVDBDateTime* EdtData = nullptr;
    controls::TCVMemo *EdtAtto = nullptr, *MOggetto = nullptr;
    controls::TCVCurrencyEdit *EdtImp = nullptr, *EdtImpDest = nullptr;
    controls::TCVDBLookupCombo* EdtDesCodGestAcc = nullptr;
    budget::TFramCapArt* FramCapArt = nullptr;
    // The management codes the chapter allows.
    TCVOraQuery* CFCodGestCap = nullptr;
    TDataSource* DSCodGestCap = nullptr;

signals:
    // A value the page's completeness depends on changed.
    void changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    TCVStoredProc* proc() const;
    bool orders() const { return m_host == Host::CollectionOrderWizard; }

    Host m_host;
    TPanelCastellettoAcc* m_panel = nullptr;
    QString m_idCapitolo, m_proposedChapter;
    bool m_syncing = false;
};

// The page of a new assessment's debtor rows: on the left the column the budget panel moves onto
// (`columnName`), beside it the rows' editor of `host` over `panel`.
struct DebtorRowsPage {
    QWidget *page = nullptr, *column = nullptr;
    expenditure::TFrameDettImp* rows = nullptr;
};
DebtorRowsPage NewDebtorRowsPage(QWidget* pages, const char* name, const char* columnName, expenditure::TFrameDettImp::Host host,
                                 TPanelCastellettoAcc* panel);

// The assessment of the run read again: `head` on its IDACC, its debtor rows, the stamp it carries
// into the hold, and the editor on it and its chapter.
void ReadAssessment(TCVOraQuery* head, TCVOraQuery* rows, TAssessmentHold& hold, expenditure::TFrameDettImp* editor,
                    const QString& idCapitolo);

} // namespace corvan::revenue
