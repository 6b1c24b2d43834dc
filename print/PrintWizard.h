#pragma once
// TPrintWizard: what the wizards that print orders and lists of orders share: the pages, the status
// bar and the row of buttons, the first page's choice between a first print and a reprint, the
// filters by user and group, and the tests' way to run a form without its modal loop.

#include <QDialog>
#include <QStringList>
#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace corvan {
class TCVOraQuery;
class TCVOraSession;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVRadioGroup;
class TCVStatusBar;
}
}

namespace corvan::print {

class TPrintWizard : public QDialog {
    Q_OBJECT
public:
    QWidget* CurrentPage() const;
    // "Ristampa" chosen on the first page.
    bool Reprint() const;
    // Opens the form's data and shows the first page; run once, by the first show or by a test.
    virtual void FormShow() = 0;
    virtual void BtnNextClick() = 0;
    virtual void BtnPriorClick() = 0;
    virtual void BtnAnnullaClick() = 0;

    QStackedWidget* WizardPages = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr;
    controls::TCVStatusBar* StatusInfo = nullptr;
    QLabel* Image = nullptr;
    controls::TCVRadioGroup* CVRGScelta = nullptr;
    controls::TCVDBLookupCombo *CBUtente = nullptr, *CbGruppo = nullptr;
    // the names of the users and groups of the filters, and never their passwords
    TCVOraQuery *CfUtentiPerFiltri = nullptr, *CfGruppiPerFiltri = nullptr;
    TDataSource *DsUtentiPerFiltri = nullptr, *DsGruppiPerFiltri = nullptr;

protected:
    TPrintWizard(const QString& name, TCVOraSession* session, QWidget* parent);

    // The pages in order, above the status bar (the user's panel and `secondPanel`) and the row of
    // buttons; `beforeStretch`, when given, stands left of the buttons that move through the pages.
    void buildFrame(const QList<QWidget*>& pages, const QString& secondPanel, QWidget* beforeStretch = nullptr);
    // The first page's picture, from the program's folder of images.
    QLabel* buildImage(QWidget* page, const QString& file);
    // The first page's choice: "Stampa" (N) or "Ristampa" (S).
    controls::TCVRadioGroup* buildChoice(QWidget* page);
    // The filters by user (row 0) and group (row 1), each with its "Nessun filtro" button, in a grid of
    // three columns the caller may go on filling.
    QGridLayout* buildFilters(QWidget* page);
    // Each list of the pages as wide as its widest row, as far as the screen has room.
    void fitLists();
    int listsLack() const;
    void openFilters();
    void closeFilters();
    // Runs the form modally, or through `driver` when a test set one.
    void runModal(const std::function<void()>& driver);

    virtual void retranslateUi() = 0;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    bool m_shown = false;
};

// The keys of the rows selected in a tree, each once; only numbers count.
QStringList SelectedKeys(const controls::TCVDBTreeView* tree, const QString& key);
// Selects again the rows whose key is among `keys` (after the tree was rebuilt).
void SelectKeys(controls::TCVDBTreeView* tree, const QString& key, const QStringList& keys);

// Puts a test's hook in place of `slot` and gives back the previous one.
template <class Hook>
Hook ReplaceHook(Hook& slot, Hook hook)
{
    Hook old = std::move(slot);
    slot = std::move(hook);
    return old;
}

} // namespace corvan::print
