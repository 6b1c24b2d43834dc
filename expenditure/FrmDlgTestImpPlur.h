#pragma once
// TFormDlgTestImpPlur: inserts the yearly rows of a multi-year commitment for a range of years, or
// changes them (the range, or every year of the plan). It writes through pkGestPlur; a change runs
// under the lock of the reference number that the calling form holds, an insertion takes none.

#include "expenditure/PlurDialogs.h"
#include "movements/MovementFwd.h"

#include <QString>
#include <functional>

namespace corvan::expenditure {

class TFormDlgTestImpPlur : public TPlurDialog {
    Q_OBJECT
public:
    explicit TFormDlgTestImpPlur(QWidget* parent = nullptr);
    ~TFormDlgTestImpPlur() override;

    // "INSERIMENTO": both years preset to `year`; "MODIFICA": the row IDIMPPLUR = id. On OK (1) `id`
    // holds the row written (the first year's for an insertion) and the lists are read again.
    static int ShowForm(QString& id, const QString& year, const QString& mode);
    // Tests run the shown dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgTestImpPlur&)>;
    static Driver SetDriver(Driver driver);

    const QString& IdImpPlur() const { return m_id; }

    bool BtnConfermaClick() override;
    // The next free reference number into EdtNumRif.
    void BtnMaxNRifClick();
    void LAttoImpClick();
    void LKCapAccClick();

    QGroupBox* GBDati = nullptr;
    controls::TCVEdit *EdtNumRif = nullptr, *EdtIdAttoImp = nullptr, *EdtCodCDR = nullptr, *EdtCodRespImp = nullptr,
                      *EdtCapitolo = nullptr, *EdtArticolo = nullptr, *EdtCodGestImp = nullptr;
    QPushButton *BtnMaxNRif = nullptr, *LAttoImp = nullptr, *LKCapAcc = nullptr;
    controls::TCVMemo *EdtAttoImp = nullptr, *MOggettoImp = nullptr, *MNote = nullptr;
    controls::TCVDBLookupCombo *EdtCdrImp = nullptr, *EdtRespImp = nullptr, *EdtUeb = nullptr, *EdtCodVoce = nullptr,
                               *EdtDesCodGestImp = nullptr;
    controls::TCVDBDateTime* EdtDataCessaz = nullptr;
    controls::TCVCurrencyEdit* EdtImportoImp = nullptr;

protected:
    void retranslateUi() override;

private:
    void prepare(const QString& id, const QString& year, const QString& mode);
    void fill();
    void actChanged();
    void centreChanged();
    void uebChanged();
    void itemChanged();
    // The centre-and-responsible code of the responsible chosen within the centre ("" when none).
    QString codCdr();
    bool chapterValid();
    bool complete();

    QString m_id;
};

} // namespace corvan::expenditure
