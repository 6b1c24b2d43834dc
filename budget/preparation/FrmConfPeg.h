#pragma once
// TFrmConfPeg "Conferma PEG": has the server carry the proposals of a coming year's plan into its
// initial appropriations, then shows the server's checks of the run as a tree.

#include "budget/structure/YearServiceForm.h"

class QIcon;
class QLabel;
class QStyle;
class QWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVStatusBar;
}
}

namespace corvan::budget {

class TFrmConfPeg : public TFormYearService {
    Q_OBJECT
public:
    explicit TFrmConfPeg(QWidget* parent = nullptr);
    ~TFrmConfPeg() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    // The node image of a check outcome: 0 for "P", 1 for "N", 2 for anything else.
    static int OutcomeImage(const QString& esito);
    // The pictures of the outcomes, in the order of OutcomeImage.
    static QList<QIcon> OutcomeIcons(const QStyle* style);
    // The operation check, the confirmation and the refreshed tree; false when refused.
    bool btnEseguiClick();

    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    controls::TCVDBTreeView* TreeControllo = nullptr;
    QWidget* PTitle = nullptr;
    QWidget* PLegend = nullptr;
    QLabel* LAttesa = nullptr;
    controls::TCVStatusBar* fcStatusBarDown = nullptr;
    TCVOraQuery* CFAnno = nullptr;
    TCVOraQuery* CfControlloConfPeg = nullptr;
    TCVOraQuery* CfControlloConfPegAux = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void retranslateUi() override;

private:
    void openQueries();
    void closeQueries();
    void setRunning(bool running);

    QLabel* m_intro = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_legendOk = nullptr;
    QLabel* m_legendWarn = nullptr;
    QLabel* m_legendAdvice = nullptr;
    QLabel* m_year = nullptr;
    TDataSource* m_dsAnno = nullptr;
    TDataSource* m_dsTop = nullptr;
    TDataSource* m_dsSub = nullptr;
};

} // namespace corvan::budget
