#pragma once
// TFormDlgImpPlur: inserts or changes the detail (imputazione) of one creditor in the yearly rows of
// a multi-year commitment, for a range of years or every year of the plan. The calling form holds
// the lock of the reference number; the writes are pkGestPlur's.

#include "expenditure/PlurDialogs.h"
#include "movements/MovementFwd.h"

#include <QString>
#include <functional>

namespace corvan::expenditure {

class TFormDlgImpPlur : public TPlurDialog {
    Q_OBJECT
public:
    explicit TFormDlgImpPlur(QWidget* parent = nullptr);
    ~TFormDlgImpPlur() override;

    // The detail of the current row of the details list in "MODIFICA"; a new one in "INSERIMENTO",
    // whose number NumDett receives on OK (1). On OK the rows and details are read again.
    static int ShowForm(const QString& NumRif, const QString& Year, const QString& Mode, QString& NumDett);
    using Driver = std::function<int(TFormDlgImpPlur&)>;
    static Driver SetDriver(Driver driver);

    bool BtnConfermaClick() override;
    void LCDCClick();

    QGroupBox* GBImputazione = nullptr;
    controls::TCVCurrencyEdit* EdtImportoImp = nullptr;
    controls::TCVCalcButton* Calc = nullptr;
    controls::TCVMemo* EdtOggettoImp = nullptr;
    QPushButton* LCDC = nullptr;
    controls::TCVEdit* EdtLkCdc = nullptr;
    controls::TCVDBLookupCombo* EdtCDCImp = nullptr;
    creditors::TFramCredDeb* FramCredDebDlgImp = nullptr;

protected:
    void retranslateUi() override;
    void done(int result) override;

private:
    void prepare(const QString& numRif, const QString& year, const QString& mode);
    // The yearly row the detail belongs to: the plan's row of the year, else the list's current one.
    TDataSet* yearlyRow() const;

    QString m_numRif, m_year, m_numDett;
    QString m_creditorName; // null until a detail was read
    bool m_closed = false;
};

} // namespace corvan::expenditure
