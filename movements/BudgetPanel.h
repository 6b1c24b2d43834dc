#pragma once
// TBudgetPanel: what the budget panels ("Castelletto") beside the wizards' movements share: a title over
// an outlook bar whose pages a host offers or withdraws, pages of captioned read-only rows built from
// tables, and what a detail editor reads of them (the movement's availability, its totals and the
// figures of a cost centre). Each side's panel says which calls fill its figures.

#include "values/Amount.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QFormLayout;
class QLabel;
class QToolBox;

namespace corvan::movements {

class TBudgetPanel : public QWidget {
    Q_OBJECT
public:
    // A row of a page: the value's object name and its caption (nullptr: the value stands alone). The
    // caption's label is named after the value with "Cap".
    struct Row {
        const char* name;
        const char* caption;
    };

    // `context`: the translation context of the captions of the rows and pages the panel is given.
    explicit TBudgetPanel(const char* context, QWidget* parent = nullptr);
    ~TBudgetPanel() override;

    // The calls go through this object (TDMGestGenerale's when none is set).
    void SetProc(TCVStoredProc* proc) { m_proc = proc; }

    // --- pages
    // Offers or withdraws a page of the bar (kept in its order).
    void SetPageVisible(QWidget* page, bool visible);
    bool IsPageVisible(QWidget* page) const;
    void OpenPage(QWidget* page);
    QWidget* OpenedPage() const;
    // Every page the panel has, offered or not, in its order.
    QList<QWidget*> Pages() const;

    // --- what a detail editor reads and asks
    // What is still free on the movement: a detail can be inserted only while it is not zero.
    virtual Amount MovementAvailable() const = 0;
    // The movement's totals read again (its initial amount kept as shown). Nothing without an id.
    virtual bool RefreshTotals(const QString& idMov) = 0;
    // The figures of a cost centre of the chapter, only with both; shows the cost-centre page.
    virtual bool RefreshCostCentre(const QString& idCapitolo, const QString& codCdc) = 0;
    // The cost-centre figures back to 0.
    virtual void ClearCostCentre() = 0;
    // The page of the cost-centre figures.
    virtual QWidget* CostCentrePage() const = 0;

    QLabel* LblTitle = nullptr; // "Castelletto"
    QToolBox* Castelletto = nullptr;

signals:
    // The movement's totals were read again (the host re-checks what depends on them).
    void totalsChanged();

protected:
    // A page of the bar, offered at first, in the order of the calls; its caption is translated
    // in the panel's context.
    QWidget* AddPage(const char* name, const char* caption);
    // Adds the rows of a table to a page: labels ("--------" at start) or amounts ("0,00").
    void AddLabels(QWidget* page, QFormLayout* form, const Row* rows, int count);
    void AddFigures(QWidget* page, QFormLayout* form, const Row* rows, int count);
    // The rows made so far, by object name.
    controls::TCVLabel* LabelOf(const char* name) const;
    controls::TCVCurrencyEdit* FigureOf(const char* name) const;
    static controls::TCVLabel* NewValueLabel(QWidget* parent, const char* name);

    // Wire amounts into figures, in order (an empty text counts 0, one that is no number leaves the
    // figure as it was).
    static void ShowFigures(const QList<controls::TCVCurrencyEdit*>& figures, const QStringList& wires);
    // The figures at 0, shown as "0,00" or, with `empty`, as nothing.
    static void ZeroFigures(const QList<controls::TCVCurrencyEdit*>& figures, bool empty);
    // package.function(chapter, cost centre, three outputs) into three figures, only with both
    // keys; false when not called or refused (the figures then stay as they were).
    bool FetchCostCentre(const QString& package, const QString& function, const QString& idCapitolo, const QString& codCdc,
                         const QList<controls::TCVCurrencyEdit*>& figures);

    TCVStoredProc* proc() const;
    // The captions of the pages and rows again in the language now loaded; subclasses add their own.
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    struct Page {
        QWidget* page;
        const char* source;
        bool offered;
    };
    void showOffered();
    void addRows(QWidget* page, QFormLayout* form, const Row* rows, int count, bool figures);

    const char* m_context;
    TCVStoredProc* m_proc = nullptr;
    QList<Page> m_pages;
};

// A panel that also shows a movement's chapter: its classification and its appropriations with what
// is charged on them. A host that shows the movement's own totals elsewhere keeps only these pages.
class TChapterPanel : public TBudgetPanel {
    Q_OBJECT
public:
    using TBudgetPanel::TBudgetPanel;

    // Everything the two chapter pages show, "Assestato di Cassa" included, read again; false when
    // refused or no chapter is given.
    virtual bool ShowChapter(const QString& idCapitolo) = 0;
    // Everything the two chapter pages show emptied.
    virtual void ClearChapter() = 0;
    // The chapter's heading ("cap/art - description") and year.
    virtual void SetChapterCaption(const QString& caption) = 0;
    virtual void SetYear(const QString& year) = 0;
    // "Dati di Bilancio" and "Totali sul Capitolo di P.E.G.".
    virtual QWidget* ClassificationPage() const = 0;
    virtual QWidget* ChapterTotalsPage() const = 0;

    // Only the two chapter pages offered.
    void OfferChapterPagesOnly();
};

} // namespace corvan::movements
