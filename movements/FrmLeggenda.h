#pragma once
// TFormLeggenda: the small window that explains the colours of the movement lists of the receipts
// regularisation and of the payroll posting.

#include <QColor>
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace corvan::movements {

class TFormLeggenda : public QDialog {
    Q_OBJECT
public:
    explicit TFormLeggenda(QWidget* parent = nullptr);

    // Shows the legend modally until the user closes it.
    static void ShowForm(QWidget* parent = nullptr);

    // The colours the lists paint their rows with, one place for the lists and the legend.
    static QColor ColorToPost() { return QColor(0, 0, 128); }        // navy
    static QColor ColorPosted() { return QColor(128, 128, 128); }    // grey, struck out
    static QColor ColorIncongruous() { return QColor(255, 94, 94); }
    static QColor ColorNegative() { return QColor(0, 128, 128); }    // teal
    static QColor ColorNotLinked() { return QColor(167, 54, 54); }

    // Tests look at the window through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormLeggenda&)>;
    static Driver SetDriver(Driver driver);

    QList<QLabel*> Samples, Titles, Explanations;
    QPushButton* BtnChiudi = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::movements
