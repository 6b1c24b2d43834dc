#pragma once
// TFormTotali "Quadratura Bilancio": the forecast of a year summed by the revenue and the expenditure
// classification side by side (the server's session views), and the balance figure that must come out
// at zero: revenue less expenditure allocations, plus the applied surplus (less the deficit), plus
// the chapters covered by the multi-year fund.

#include "values/Amount.h"

#include <QDialog>
#include <QString>

class QLabel;
class QAction;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBTreeView;
class TCVwwDBGrid;
}
}

namespace corvan::budget {

// The balance strip, from the sums of the title rows and the two figures of the year.
struct BudgetBalance {
    Amount revenueProposed, revenueAllocated, revenueCash;
    Amount spendingProposed, spendingAllocated, spendingCash;
    Amount surplus; // b) applied surplus, the deficit negative
    Amount covered; // c) the adjusted allocation of the chapters the fund covers

    Amount proposed() const { return Amount::fromCents(revenueProposed.cents() - spendingProposed.cents()); }
    Amount allocated() const { return Amount::fromCents(revenueAllocated.cents() - spendingAllocated.cents()); }
    Amount balance() const { return Amount::fromCents(allocated().cents() + surplus.cents() + covered.cents()); }
};

class TFormTotali : public QDialog {
    Q_OBJECT
public:
    explicit TFormTotali(const QString& year, QWidget* parent = nullptr);
    ~TFormTotali() override;

    static void ShowForm(const QString& year);

    // Reads the levels again in a layout ("N" D.P.R. 194/1996, "S" D.Lgs. 118/2011) and recomputes.
    void Load(const QString& layout);
    void Compute();
    const BudgetBalance& Balance() const { return m_balance; }
    QString Layout() const { return m_layout; }

    TCVOraQuery *CfTitoliE, *CfCategorieE, *CfRisorse, *CfTitoliS, *CfCategorieS, *CfServizi, *CfInterventi, *QAvanzo, *QCFondo;
    controls::TCVDBTreeView *DBTreeE = nullptr, *DBTreeS = nullptr;
    controls::TCVwwDBGrid *DBGridE = nullptr, *DBGridS = nullptr;
    QLabel *LblTotEPro = nullptr, *LblTotESta = nullptr, *LblTotECassa = nullptr, *LblTotSPro = nullptr, *LblTotSSta = nullptr,
           *LblTotSCassa = nullptr;
    QLabel *lbtotproe = nullptr, *lbtotpros = nullptr, *lbAvanzo = nullptr, *lbCopFondo = nullptr, *LbQuadratura = nullptr, *Label5 = nullptr;
    QToolButton* BtnLayout = nullptr;
    QAction *DL194 = nullptr, *DL118 = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    void Choose(QAction* item);
    bool OpenSide(bool revenue);

    QString m_year, m_layout = QStringLiteral("N");
    BudgetBalance m_balance;
    TDataSource *m_dsTitE, *m_dsCatE, *m_dsRis, *m_dsTitS, *m_dsCatS, *m_dsSer, *m_dsInt;
};

} // namespace corvan::budget
