#pragma once
// TFormDlgPag: the payments of an invoice (its links CFFATFIN as VWFRMCIFATTDETTPAG lists them):
// the list, and the date and amount of a payment inserted, modified or deleted by hand. A payment
// that a movement made is shown but cannot be changed here (FLMODIFICAB other than "S").

#include "core/forms/AttributeDialog.h"

#include <QString>

class QGroupBox;
class QLabel;

namespace corvan {
class TDataSource;
}

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVMemo;
class TCVwwDBGrid;
}

namespace corvan::invoices {

class TFormDlgPag : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // The window's caption, two values kept for the callers and not used, the invoice key. Always
    // 1: what was written is written, and the caller reads the totals again.
    static int ShowForm(const QString& caption, const QString& unused1, const QString& unused2, const QString& idFatt);

    TFormDlgPag(const QString& idFatt, QWidget* parent = nullptr);
    ~TFormDlgPag() override;

    // "RICERCA", "INSERIMENTO" or "MODIFICA"
    const QString& Mode() const { return m_mode; }

    QGroupBox* GrpPagamenti = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    controls::TCVMemo* MDesMov = nullptr;
    controls::TCVDBDateTime* EdtData = nullptr;
    controls::TCVCurrencyEdit* EdtImpPag = nullptr;
    QPushButton *BtnInserisci = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnChiudi = nullptr;

    void BtnInserisciClick();
    void BtnModificaClick();
    void BtnCancellaClick();
    void BtnConfermaClick();
    void BtnAnnullaClick();

    void reject() override { done(1); }

protected:
    void retranslateUi() override;

private:
    void openPayments();
    void closePayments();
    void setMode(const QString& mode);
    bool hasRows() const;
    bool rowModifiable() const;
    // The current payment into the edits.
    void showRow();
    void emptyEdits();
    void refresh();
    // The ten movement keys, empty: a payment typed here stands on no movement.
    static QStringList noMovements();

    QString m_idFatt;
    QString m_mode;
    TDataSource* m_payments = nullptr;
    QLabel *m_lblDesMov = nullptr, *m_lblData = nullptr, *m_lblImpPag = nullptr;
    bool m_loading = false;
};

} // namespace corvan::invoices
