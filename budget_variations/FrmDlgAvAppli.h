#pragma once
// TFormDlgAvAppli: What is applied of the surplus or deficit on the current budget row, read only.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QGroupBox;
class QPushButton;

namespace corvan::controls {
class TCVCurrencyEdit;
}

namespace corvan::budget {

class TFormDlgAvAppli : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgAvAppli(QWidget* parent = nullptr);
    ~TFormDlgAvAppli() override;

    static int ShowForm();
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgAvAppli&)>;
    static Driver SetDriver(Driver driver);

    // Reads what each type applies on the current budget row of the variations form.
    void Prepare();

    QGroupBox* GrpAvanzo = nullptr;
    // types 1 to 5: "Vincolato" ... "Disavanzo"
    QList<controls::TCVCurrencyEdit*> EdtAppli;
    controls::TCVCurrencyEdit* EdtTotale = nullptr;
    QPushButton* BtnChiudi = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::budget
