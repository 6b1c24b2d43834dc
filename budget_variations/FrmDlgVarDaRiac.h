#pragma once
// TFormDlgVarDaRiac: A budget variation built from the re-assessment of the residual items between two dates.

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;

namespace corvan::controls {
class TCVDBDateTime;
}

namespace corvan::budget {

class TFormDlgVarDaRiac : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgVarDaRiac(QWidget* parent = nullptr);
    ~TFormDlgVarDaRiac() override;

    // 1 when a variation was created, 2 otherwise.
    static int ShowForm(const QString& year);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgVarDaRiac&)>;
    static Driver SetDriver(Driver driver);

    // The year shown and the period proposed: from the first of January of the working date's year
    // to the working date.
    void Prepare(const QString& year);
    void BtnConfermaClick();
    void BtnAnnullaClick();

    QLabel* LblEsercizio = nullptr;
    controls::TCVDBDateTime *EdtDaData = nullptr, *EdtAData = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    QString m_year;
};

} // namespace corvan::budget
