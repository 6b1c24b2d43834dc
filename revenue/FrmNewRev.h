#pragma once
// TFormNewRev: the guided insertion ("Autocomposizione") of collection orders. Kind 0 picks an
// assessment of the working year that still has something to collect and goes to the generation
// page; kind 1 makes a new assessment with its debtor rows first, through the assessment wizard's
// header and detail pages, and generates its orders there. The generation page locks the assessment
// while it is shown; leaving it backwards or cancelling gives back everything it took.

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVRadioGroup;
class TCVwwDBGrid;
}
}

namespace corvan::revenue {

class TFrameGeneraRev;

class TFormNewRev : public QDialog {
    Q_OBJECT
public:
    enum Page { PageKind = 0, PageAssessment = 1, PageGeneration = 2 };
    enum Kind { KindExisting = 0, KindNewAssessment = 1 };

    explicit TFormNewRev(QWidget* parent = nullptr);
    ~TFormNewRev() override;

    // Creates the form, runs it modally and frees it. `IdRev`: out on 1, the collection order
    // confirmed. Returns 1 after "Fine", 2 after "Annulla".
    static int ShowForm(QString& IdRev, bool Cyclic);
    // Tests run the shown form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormNewRev&)>;
    static Driver SetDriver(Driver driver);

    void Setup(bool cyclic);
    int CurrentPage() const;
    bool PageValid(int page) const;
    const QString& IdAcc() const { return m_idAcc; }
    const QString& IdRev() const { return m_idRev; }
    bool Locked() const { return m_locked; }
    const QList<int>& History() const { return m_history; }

    void UpdateButtons();
    void PageChange();
    void BtnNextClick();
    void BtnPriorClick();
    void BtnAnnullaClick();
    void BtnFineClick();

    QStackedWidget* WizardPages = nullptr;
    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS5 = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr;
    QLabel *Image1 = nullptr, *LblTipoRev = nullptr, *LblAcc = nullptr;
    controls::TCVRadioGroup* RGTipoRev = nullptr;
    controls::TCVwwDBGrid* DBGridAcc = nullptr;
    TFrameGeneraRev* FrameGenera = nullptr;
    TCVOraQuery* CFAccertamenti = nullptr;
    TDataSource* DSAccertamenti = nullptr;

    void done(int result) override;

protected:
    void reject() override;
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    void retranslateUi();
    void setCaption();
    void goForward(int page);
    void openAssessments();
    bool releaseAssessment();
    QString workingYear() const;
    void closeRun();

    bool m_cyclic = false;
    bool m_back = false;
    bool m_closed = false;
    bool m_locked = false;
    QList<int> m_history;
    QString m_idAcc, m_idRev, m_lockStamp;
};

} // namespace corvan::revenue
