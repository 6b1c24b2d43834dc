#pragma once
// TFormDlgDelDettImpPlur: asks the years a deletion of the multi-year plan acts on, a range or every
// year of the plan.

#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;

namespace corvan::expenditure {

class TPlurYearsBox;

class TFormDlgDelDettImpPlur : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgDelDettImpPlur(QWidget* parent = nullptr);
    ~TFormDlgDelDettImpPlur() override;

    // AllYears becomes "N"; on OK (1) "S" with the years as they came when every year is ticked, else
    // the two years typed.
    static int ShowForm(QString& AllYears, QString& FirstYear, QString& LastYear);
    using Driver = std::function<int(TFormDlgDelDettImpPlur&)>;
    static Driver SetDriver(Driver driver);

    // Closes with OK only when both years are given or every year is ticked.
    bool BtnConfermaClick();
    void BtnAnnullaClick();

    TPlurYearsBox* GBEsercizio = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};

} // namespace corvan::expenditure
