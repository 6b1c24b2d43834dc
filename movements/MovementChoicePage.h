#pragma once
// TMovementChoicePage: the page of a movement wizard that picks an existing movement of a year (the
// commitment wizard's liquidation, the collection-order wizard's assessment). The year combo with
// "Visualizza tutti", a page control whose tree narrows the list, the number and date filters (and
// the amount with "Applica Ricerca" where the wizard has them), the list, and under it the read-only
// header of the row chosen; while the list is empty a panel in its place says that none is chosen.
// The page lays these out and shows the row; what the tree, the list and the filters do is the
// wizard's.

#include "movements/BoundCondition.h"
#include "movements/MovementFwd.h"

#include <QByteArray>
#include <QWidget>

class QVBoxLayout;

namespace corvan::movements {

class TMovementChoicePage : public QWidget {
    Q_OBJECT
public:
    // What differs between the wizards: object names and the optional parts.
    struct Names {
        const char* tabs;     // the page control of the tree (PGGestSpese, PGGestEntrate)
        const char* treePage; // its page (TSCDR, TSCapitoli)
        const char* tree;     // DBTreeCDR, DBTreePEG
        const char* number;   // the number filter (EdtNumFlt, EdtNumAccFlt)
        const char* grid;     // DBGrid, DBGridAcc
        const char* centre;   // the read-only look-ups of the row: DBLkCdR, LCdR
        const char* manager;  // DBLkResp, LResp
        const char* chapter;  // DBLkCap, LCap
        const char* movement; // names the header's values: "Liq" gives GBLiq, DBEserLiq, DBNumLiq ...
        bool amountSearch = false; // EdtImpLiq and "Applica Ricerca" (BtnRicerca)
        bool destined = false;     // the row's destined amount in the header
    };
    // The columns of the list that the header shows.
    struct Columns {
        const char *year, *number, *date, *amount, *destined;
    };

    TMovementChoicePage(const Names& names, TDataSource* years, QWidget* parent = nullptr);
    ~TMovementChoicePage() override;

    // Where the wizard adds its own controls under the tree.
    QVBoxLayout* TreePageLayout() const { return m_treeLayout; }
    // The number and the date typed, as a condition on the list's columns with both values bound
    // (FLTNUM, FLTDATA); an empty or partly typed date, or a number that is none, adds nothing.
    BoundCondition SearchCondition(const QString& numberColumn, const QString& dateColumn) const;
    // The header from the current row of `rows`; with no row it is emptied and PnlEmpty stands in
    // its place. True when there is a row.
    bool ShowRow(TDataSet* rows, const Columns& columns);
    // The captions that name the movement: the title of the group, the label of the year, the title
    // of the tree's page and the two lines of the empty panel.
    void SetMovementCaptions(const QString& title, const QString& year, const QString& treeTitle, const QString& emptyFirst,
                             const QString& emptySecond);

    QGroupBox *GBHead = nullptr, *GBRicerca = nullptr, *GBShown = nullptr;
    QLabel* LblEser = nullptr;
    controls::TCVDBLookupCombo* DBLKEser = nullptr;
    QToolButton* BtnViewAll = nullptr;
    QTabWidget* Tabs = nullptr;
    QWidget* TreePage = nullptr;
    controls::TCVDBTreeView* Tree = nullptr;
    controls::TCVEdit* EdtNumFlt = nullptr;
    controls::TCVDBDateTime* EdtDataFlt = nullptr;
    controls::TCVCurrencyEdit* EdtImpFlt = nullptr; // only with the amount search
    QPushButton* BtnRicerca = nullptr;              // only with the amount search
    controls::TCVwwDBGrid* Grid = nullptr;
    QStackedWidget* PShown = nullptr;
    QLabel* PnlEmpty = nullptr;
    QLabel *DBEser = nullptr, *DBNum = nullptr, *DBData = nullptr, *DBImp = nullptr, *DBImpDest = nullptr;
    controls::TCVMemo *DBAtto = nullptr, *DBOggetto = nullptr;
    controls::TCVDBLookupCombo *DBLkCdR = nullptr, *DBLkResp = nullptr, *DBLkCap = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    QByteArray name(const char* before) const;

    Names m_names;
    QVBoxLayout* m_treeLayout = nullptr;
    QString m_title, m_year, m_treeTitle, m_emptyFirst, m_emptySecond;
};

} // namespace corvan::movements
