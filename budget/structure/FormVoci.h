#pragma once
// TFormVoci: what the budget item forms share (revenue and expenditure, traditional and harmonised):
// linked pages of one classification, each with its grid over a data set of TDMTabBase restricted to
// the current row of the level above; one panel of edits that always shows the current row of every
// level; the grid colours; the side restriction put on the data sets while the form is open and taken
// away when it closes. The form holds TDMTabBase for its life.

#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"

#include <QList>

class QCheckBox;
class QGridLayout;
class QTabWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::budget {

class TDMTabBase;

class TFormVoci : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormVoci(QWidget* parent = nullptr);
    ~TFormVoci() override;

    TDMTabBase* DM() const { return m_dm; }
    QTabWidget* PTab = nullptr;
    // the lower status bar, where the wait frame of a print shows
    controls::TCVStatusBar* fcStatusBar = nullptr;

    struct Page {
        QWidget* tab = nullptr;
        TCVOraQuery* data = nullptr;
        TDataSource* source = nullptr;
        controls::TCVwwDBGrid* grid = nullptr;
        QString level;
        QString condition; // server-side, with parameters from the master
        TDataSource* master = nullptr;
        QStringList columns;
        // edits loaded from this page's current row: (control, column)
        QList<QPair<QWidget*, QString>> edits;
    };
    const QList<Page>& Pages() const { return m_pages; }
    int ActivePage() const;
    void SetActivePage(int index);
    const Page& Active() const { return m_pages.at(ActivePage()); }

    // Restricts the pages' data sets and opens them, parents first; Close takes the conditions away.
    void OpenPages();
    void ClosePages();

    void LoadRecord() override;
    void ClearEdits() override;
    // The look-up over the active page's rows (the grid hidden meanwhile), with the read or the sixth right.
    bool Trova() override;
    // The page's edits are emptied, then "INSERIMENTO" is asked: a button that the sixth right alone
    // enabled only empties them.
    void Inserimento() override;

protected:
    int AddPage(const char* name, const char* caption, const QString& level, TCVOraQuery* data, TDataSource* source,
                const char* gridName, const QStringList& columns, const QString& condition = QString(),
                TDataSource* master = nullptr);
    // A code and description edit on one row of the panel, loaded from the page's row.
    controls::TCVEdit* AddEdit(int page, const char* name, const char* caption, const QString& column, int row, int col,
                               int maxLength = 0);
    QGridLayout* EditGrid() const { return m_editGrid; }
    // The typed code is checked against the rows listed (the insert flag refuses one found) under the
    // title and parent code shown above: with "Visualizza Tutti" the list holds every parent's rows.
    void CheckAmongListed(controls::TCVEdit* code, controls::TCVEdit* title, controls::TCVEdit* parent, TDataSource* listed,
                          const QString& column);
    // The look-up entries for the active page: the fixed side (when set), the entries of every page and
    // those of the active page; the declared search fields when the form names none.
    virtual table::TPar SearchParams() const;
    void SetSearchSide(const QString& side) { m_searchSide = side; }
    // page -1: on every page.
    void AddSearch(int page, controls::TCVEdit* edit, const char* column, const char* direction);
    // The edit that takes the focus on Inserimento (default: none).
    virtual QWidget* InsertFocus() const { return nullptr; }
    // Called after the page changed and the edits were loaded.
    virtual void PageChanged() { }
    // The enabling of the item forms: key edits with the read right outside "MODIFICA" (insert flag in
    // "INSERIMENTO"), data edits outside "RICERCA", the buttons as the caller decides for the active page
    // (the sixth right enables them too), the other tabs hidden outside "RICERCA".
    struct ItemButtons {
        bool insert = false, modify = false, del = false, print = false;
    };
    void ApplyItemControls(const QList<controls::TCVEdit*>& keys, const QList<QWidget*>& data, const ItemButtons& pageAllows);
    // Takes the page's condition and master away (every row listed) or puts them back, re-opening it.
    void SetPageRestricted(int page, bool restricted);
    bool PageRestricted(int page) const;
    void done(int result) override;
    void retranslateUi() override;

private:
    TDMTabBase* m_dm = nullptr;
    QList<Page> m_pages;
    struct SearchEntry {
        int page;
        controls::TCVEdit* edit;
        QString column, direction;
    };
    QList<SearchEntry> m_search;
    QString m_searchSide;
    QList<const char*> m_captions;
    QGridLayout* m_editGrid = nullptr;
    bool m_open = false;
};

// The open procedure of an item form: created on the shared TDMTabBase (made when none exists, freed
// by the last holder), shown modally, freed at the end.
template <typename Form>
void ShowVociForm(const QString& caption, const QString& user, const QString& rights)
{
    Form form;
    form.Setup(caption, user, rights);
    form.OpenPages();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

} // namespace corvan::budget
