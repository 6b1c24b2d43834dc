#pragma once
// TFormSitFinanz: the cash situation at the main window's working date: the year's initial cash
// balance, the payment and collection orders issued and what was paid and collected by that date,
// and the cash fund on either basis. The balance is changed in TFormDlgSaldo and the situation
// printed by TFormStampaSitFinanz.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
}
}

namespace corvan::treasury {

class TFormSitFinanz : public QDialog {
    Q_OBJECT
public:
    // The open procedure of the main window's button and menu item.
    static void ShowForm(const QString& user);

    TFormSitFinanz(const QString& user, const QDate& workDate, QWidget* parent = nullptr);
    ~TFormSitFinanz() override;

    // The server's totals at the working date and the year's balance.
    void MostraSituazione();
    // The two funds from the balance shown.
    void CalcolaFondi();
    // The balance's dialog; true when it was written (the situation then shows it).
    bool ModificaSaldo();
    // The print form on the amounts shown.
    void Stampa();

    QString Year() const { return m_year; }

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormSitFinanz&)>;
    static Driver SetDriver(Driver driver);

    QLabel* LblSaldo = nullptr;
    controls::TCVCurrencyEdit *EdtSaldo = nullptr, *EdtMandati = nullptr, *EdtPagati = nullptr, *EdtReversali = nullptr, *EdtRiscossi = nullptr,
                              *EdtFondoMandati = nullptr, *EdtFondoCassa = nullptr;
    QToolButton* BtnSaldo = nullptr;
    QPushButton *BtnStampa = nullptr, *BtnEsci = nullptr;
    TCVOraQuery* QSaldo = nullptr;
    TDataSource* DSSaldo = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void showBalance();

    QString m_user, m_year;
    QDate m_workDate;
};

} // namespace corvan::treasury
