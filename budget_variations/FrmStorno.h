#pragma once
// TFormStorno: The date at which a posted variation is reversed.

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;

namespace corvan::controls {
class TCVDBDateTime;
}

namespace corvan::budget {

class TFormStorno : public QDialog {
    Q_OBJECT
public:
    explicit TFormStorno(QWidget* parent = nullptr);
    ~TFormStorno() override;

    // 1 with the date chosen ("dd/mm/yyyy"), 2 when cancelled (the date empty).
    static int ShowForm(QString& date);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStorno&)>;
    static Driver SetDriver(Driver driver);

    // "Conferma": closes with 1 only with a date.
    void BtnConfermaClick();
    void BtnAnnullaClick();

    QLabel* LblStorno = nullptr;
    controls::TCVDBDateTime* EdtDataStorno = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

    // closing the window is "Annulla"
    void reject() override;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::budget
