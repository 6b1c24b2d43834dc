#pragma once
// TFormDlgCons: one custodian row of an asset of any kind: the party or the cost centre that holds it,
// the period, sub-custodian, the official, the quantity (movable assets) or the share (real estate),
// notes, and in "MODIFICA" the delivery reports linked to the row. Where the body restricts custodians,
// a user who is not an administrator is offered only the parties of their own list.

#include "inventory/assets/dialogs/CardDialog.h"

class QCheckBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace corvan::inventory::dialogs {

class TFormDlgCons : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgCons(const QString& key, const QString& mode, int kind, QWidget* parent = nullptr);
    ~TFormDlgCons() override;
    static int ShowForm(const QString& key, const QString& mode, int kind);

    // Whether the custodians offered are the user's own list.
    bool Restricted() const { return m_restricted; }
    // "&Aggiungi" and "&Elimina" of the reports panel; true when a link was made or removed.
    bool AggiungiVerbale();
    bool EliminaVerbale();

    controls::TCVDBDateTime *EdtDtaInizio = nullptr, *EdtDtaFine = nullptr;
    controls::TCVEdit *EdtCodCons = nullptr, *EdtCodCdC = nullptr, *EdtFunz = nullptr, *EdtIdVerb = nullptr;
    controls::TCVDBLookupCombo *EdtLkpCons = nullptr, *EdtLkpCdC = nullptr, *CBFunz = nullptr;
    QCheckBox* CBSubCons = nullptr;
    QSpinBox* EdtQta = nullptr;
    controls::TCVCurrencyEdit* EdtPercApp = nullptr;
    controls::TCVMemo* EdtNote = nullptr;
    QLabel* LbQtaPerc = nullptr;
    QPushButton *LblCons = nullptr, *BtnAggiungi = nullptr, *BtnElimina = nullptr;
    QWidget* PnlVerb = nullptr;
    controls::TCVwwDBGrid* TreeVerb = nullptr;

protected:
    bool check() override;
    bool save() override;
    bool release() override;

private:
    QString rowKey() const;
    void custodianChanged();
    void openPartyEditor();

    bool m_restricted = false;
    bool m_loading = false;
    QString m_previousFilter; // the shared parties' condition before the dialog
};

} // namespace corvan::inventory::dialogs
