#pragma once
// The information pages of the chapters form: the chapter's movements under its castelletto (with
// their totals, cancelled orders left out), what earlier years left on it, its classifications and
// works, the loan quotas it pays, the personnel forecast and the cost-centre objectives that read it
// from the sibling schemas named by the options. A double click opens the movement in its own form.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::budget {

class TDMPEG;

struct PegInfoContext {
    std::function<QString()> caption, user, rights;     // the form's, as they stand
    std::function<QString(const QString&)> option;     // an option of the body, null when missing
    controls::TCVCurrencyEdit* proposed = nullptr;     // EdtImpPro
    controls::TCVCurrencyEdit* appropriated = nullptr; // EdtImpSta
    controls::TCVStatusBar* statusBar = nullptr;
    std::function<void()> classificationsChanged;       // after the links dialog
};

// The bodies of option CODENTEDROMAL: each part between commas, trimmed, empty parts left out.
QStringList DromalBodies(const QString& option);
// A schema name that an option may name (an SQL identifier); empty otherwise.
QString SiblingSchema(const QString& option);

class TPegInfoPages : public QObject {
    Q_OBJECT
public:
    // Adds the movements under the castelletto of `infoPage` and builds the four other pages; the
    // form adds those to its page control.
    TPegInfoPages(TDMPEG* peg, PegInfoContext ctx, QWidget* infoPage, QTabWidget* pages);
    ~TPegInfoPages() override;

    QList<QWidget*> Pages() const;
    void retranslateUi();

    // A chapter shown (side "E" or "S"), or none (empty id).
    void LoadChapter(const QString& chapterId, const QString& side);
    void ShowResidual();
    void ComputeTotals();
    // The three "Allinea importo" buttons follow the amount edits.
    void EnableAlign(bool on);
    // Copies a page's total into the amount edit that is open.
    void Align(QTableView* grid, QLabel* total);
    // Opens the movement of the current row of a movement grid (nothing without rows).
    bool OpenMovement(controls::TCVwwDBGrid* grid);
    // The grid the export menu works on, by the page shown.
    controls::TCVwwDBGrid* ActiveExportGrid() const;

    // --- widgets (named as the controls of the form)
    QLabel* LblDoppioClick = nullptr;
    QTabWidget* PCInformazioni = nullptr;
    QWidget *TabImpAcc = nullptr, *TabRevMand = nullptr;
    controls::TCVwwDBGrid *DBGridImp = nullptr, *DBGridMan = nullptr, *DBGridAcc = nullptr, *DBGridRev = nullptr;
    QLabel *LblTotImpIni = nullptr, *LblTotImpRes = nullptr, *LblTotManIni = nullptr, *LblTotAccIni = nullptr, *LblTotAccRes = nullptr,
           *LblTotRevIni = nullptr;
    QWidget *TSClass = nullptr, *TbMutui = nullptr, *TbDromal = nullptr, *TbObiettiviZorak = nullptr;
    controls::TCVwwDBGrid *DBGridCollClass = nullptr, *DBGridMutuiCap = nullptr, *DBGridDromal = nullptr, *DBGridObbZorak = nullptr;
    QLabel *LblTotClass = nullptr, *LblTotMutui = nullptr, *LblTotDromal = nullptr, *LblTotZorak = nullptr;
    QPushButton *BtnModificaClass = nullptr, *BtnAllineaMutui = nullptr, *BtnDromal = nullptr, *BtnObbZorak = nullptr;
    TCVOraQuery *QMutuiCap = nullptr, *QPrevDromal = nullptr, *QObbZorak = nullptr;

private:
    void buildMovements(QWidget* infoPage);
    QWidget* buildListPage(const char* name, controls::TCVwwDBGrid** grid, const char* gridName, QLabel** total, const char* totalName,
                           QPushButton** button, const char* buttonName, const char* buttonCaption);
    void OpenDromalForecast();
    void OpenZorakObjectives();
    void OpenLoans();
    void OpenClassifications();
    bool Read(TCVOraQuery* q);
    void ShowReadError(const QString& message) const;
    void Labels();
    void showExportMenu(controls::TCVwwDBGrid* grid, const QPoint& at);

    TDMPEG* m_peg;
    PegInfoContext m_ctx;
    QWidget* m_infoPage;
    QTabWidget* m_pages;
    QString m_chapterId, m_side;
    TDataSource *m_dsMutui = nullptr, *m_dsDromal = nullptr, *m_dsZorak = nullptr;
};

} // namespace corvan::budget
