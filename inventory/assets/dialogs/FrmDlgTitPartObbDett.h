#pragma once
// TFormDlgTitPartObbDett: one detail row of a title, participation or bond (a quantity with its nominal
// unit amount over a period), and TFormDlgDebCredRate: one instalment of a debt or credit (due date,
// capital and interest shares, collected or paid). The register opens them under the lock of its record
// and, for a change, of the row; they read the current row of its data module.

#include "inventory/assets/dialogs/CardDialog.h"

class QCheckBox;
class QSpinBox;

namespace corvan::inventory::dialogs {

// A detail row of an intangible asset: its number within the asset, written and released by the
// functions of its entity with the asset's key first; the list of such rows read again after a write.
class TIntangibleDetailDialog : public TCardDialog {
    Q_OBJECT
protected:
    TIntangibleDetailDialog(const char* objectName, const char* entity, const QString& mode, const QString& key, QWidget* parent);
    bool writeDetail(const QStringList& values, TDataSet* rows);
    bool release() override;

    QString m_row; // the number of the row changed
private:
    const char* m_detailEntity;
};

// m_row: PROGRDETT of the row changed
class TFormDlgTitPartObbDett : public TIntangibleDetailDialog {
    Q_OBJECT
public:
    TFormDlgTitPartObbDett(const QString& mode, const QString& key, QWidget* parent = nullptr);
    // 1 (OK) after a save, 2 (Cancel) otherwise.
    static int ShowForm(const QString& mode, const QString& key);

    QSpinBox* EdtQuantita = nullptr;
    controls::TCVCurrencyEdit* EdtImpNomUnit = nullptr;
    controls::TCVDBDateTime *EdtDtaInizio = nullptr, *EdtDtaFine = nullptr;
    controls::TCVMemo* MNote = nullptr;

protected:
    bool check() override;
    bool save() override;
};

// m_row: NUMRATA of the instalment changed
class TFormDlgDebCredRate : public TIntangibleDetailDialog {
    Q_OBJECT
public:
    TFormDlgDebCredRate(const QString& mode, const QString& key, QWidget* parent = nullptr);
    static int ShowForm(const QString& mode, const QString& key);

    controls::TCVDBDateTime* EdtDtaScadRata = nullptr;
    controls::TCVCurrencyEdit *EdtImpQuotaCap = nullptr, *EdtImpQuotaInt = nullptr;
    QCheckBox* ChkFlRiscPag = nullptr;

protected:
    bool check() override;
    bool save() override;
};

// Gives the register of the intangible assets these two dialogs for its detail buttons.
void RegisterIntangibleDialogs();

} // namespace corvan::inventory::dialogs
