#pragma once
// TFormDlgOrdinativo ("CERTIFICAZIONE TESORERIA"): the date on which the treasury received a flow and
// put it in payment, asked by the register of electronic order flows before it certifies the flow.

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace corvan::controls {
class TCVDBDateTime;
}

namespace corvan::treasury {

class TFormDlgOrdinativo : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgOrdinativo(QWidget* parent = nullptr);

    // True, with the date as "dd/mm/yyyy" in `date`, when closed with "Conferma".
    static bool ShowForm(QString* date, QWidget* parent = nullptr);

    // "Conferma": without a date says it is needed and stays open.
    bool Conferma();

    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormDlgOrdinativo&)>;
    static Driver SetDriver(Driver driver);

    QLabel* LblNota = nullptr;
    controls::TCVDBDateTime* DtpCertificazione = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnEsci = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::treasury
