#pragma once
// TFormDlgSaldo: the initial cash balance of a year, written on the server when confirmed.

#include <QDialog>
#include <functional>

class QPushButton;

namespace corvan::controls {
class TCVCurrencyEdit;
}

namespace corvan::treasury {

class TFormDlgSaldo : public QDialog {
    Q_OBJECT
public:
    TFormDlgSaldo(const QString& year, const QString& amount, QWidget* parent = nullptr);

    // The dialog on the year and the amount shown; QDialog::Accepted once the balance was written.
    static int ShowForm(const QString& year, const QString& amount, QWidget* parent = nullptr);

    // Writes the balance; true (and the dialog closed with OK) when the server took it.
    bool Conferma();

    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormDlgSaldo&)>;
    static Driver SetDriver(Driver driver);

    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    QString m_year;
};

} // namespace corvan::treasury
