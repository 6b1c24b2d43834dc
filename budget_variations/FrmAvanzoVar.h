#pragma once
// TFormAvanzoVar: The surplus or deficit applied on one budget chapter row, split by type.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVRadioGroup;
class TCVwwDBGrid;
}

namespace corvan::budget {

class TFormAvanzoVar : public QDialog {
    Q_OBJECT
public:
    explicit TFormAvanzoVar(QWidget* parent = nullptr);
    ~TFormAvanzoVar() override;

    // The five amounts (types 1 to 5) go in and come back as last typed, whichever button closed it.
    static int ShowForm(QStringList& amounts, const QString& mode);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormAvanzoVar&)>;
    static Driver SetDriver(Driver driver);

    void Prepare(const QStringList& amounts, const QString& mode);
    QStringList Amounts() const;

    // "Avanzo" lets the four kinds of surplus be typed, "Disavanzo" the deficit.
    void RGAvDisavClick();
    // Leaving the box of type n (1 to 5): the grid on that type and the total again.
    void EdtApplicaExit(int type);
    // The footers of "Applicato" and "Disponibile": the sums over the year's types.
    void DSAvanzoApplDataChange();

    controls::TCVRadioGroup* RGAvDisav = nullptr;
    QList<controls::TCVCurrencyEdit*> EdtApplica; // types 1 to 5
    controls::TCVCurrencyEdit* EdtTotale = nullptr;
    controls::TCVwwDBGrid* DBGridAvanzo = nullptr;
    QLabel *LblTotAppli = nullptr, *LblTotDisp = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_summing = false;
};

} // namespace corvan::budget
