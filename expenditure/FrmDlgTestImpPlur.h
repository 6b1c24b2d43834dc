#pragma once
// TFormDlgTestImpPlur: inserts the yearly rows of a multi-year commitment for a range of years, or
// changes them (the range, or every year of the plan). It writes through pkGestPlur; a change runs
// under the lock of the reference number that the calling form holds, an insertion takes none.

#include "movements/MovementFwd.h"

#include <QDialog>
#include <QString>
#include <functional>

namespace corvan::expenditure {

class TDMGestPlur;
class TPlurYearsBox;

class TFormDlgTestImpPlur : public QDialog {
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

    const QString& Mode() const { return m_mode; }
    const QString& IdImpPlur() const { return m_id; }

    // "Conferma": false (the dialog stays open) when the data are incomplete or the write failed.
    bool BtnConfermaClick();
    void BtnAnnullaClick();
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
    TPlurYearsBox* GBEsercizio = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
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

    TDMGestPlur* m_data;
    movements::TDMGestGenerale* m_dm;
    QString m_id, m_mode;
    bool m_syncing = false;
};

} // namespace corvan::expenditure
