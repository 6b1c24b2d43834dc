#pragma once
// TFormNumRateMutui: asks how many instalments a year the plan of constant instalments repays, a
// whole number from 1 to 12.

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace corvan::loans {

class TFormNumRateMutui : public QDialog {
    Q_OBJECT
public:
    explicit TFormNumRateMutui(QWidget* parent = nullptr);

    // The dialog's result; on Ok `number` takes the text typed.
    static int ShowForm(QString& number, QWidget* parent = nullptr);
    // Tests answer the dialog: the driver runs instead of exec().
    static void SetDriver(std::function<int(TFormNumRateMutui&)> driver);

    bool Conferma();
    void Annulla();

    QLineEdit* EdtNumRate = nullptr;
    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnAnnulla = nullptr;

protected:
    void retranslateUi();
};

} // namespace corvan::loans
