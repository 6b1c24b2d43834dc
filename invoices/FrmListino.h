#pragma once
// TFormListino: the price list of the articles that invoices draw on (code, description in every
// language, VAT rate, unit price). Every write is a stored function of pkIvaTabBase.

#include "invoices/VatTableForms.h"

#include "values/Amount.h"

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVEdit;
}

namespace corvan::invoices {

class TDMIva;

class TFormListino : public TVatTableForm {
    Q_OBJECT
public:
    explicit TFormListino(TDMIva* dm, QWidget* parent = nullptr);
    ~TFormListino() override;

    // Makes TDMIva and the form, shows it modally in "RICERCA" and frees both whatever happens.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // What showing does: the rates and the articles opened.
    void Open();

    // A unit price as the edit shows it: six decimals ("12,500000").
    static QString PriceText(Amount price);

    controls::TCVEdit* EdtCodArt = nullptr;
    controls::TCVEdit* EdtAliquota = nullptr;
    controls::TCVDBLookupCombo* EdtDescrAliquota = nullptr;
    controls::TCVEdit* EdtDesDettArt = nullptr;
    controls::TCVEdit* EdtImpUni = nullptr;

    bool Trova() override;
    void LoadRecord() override;
    void ClearEdits() override;

protected:
    QStringList InsArgs() const override;
    QStringList UpdArgs() const override;
    QStringList DelArgs() const override;
    void UpdateControls() override;
    QString CloseQuestion() const override;
    QList<QTableView*> StretchedGrids() const override;
    void CloseDataSets() override;
    void retranslateUi() override;

private:
    QStringList writeArgs() const;
    QString currentKey() const;

    TDMIva* m_dm;
};

} // namespace corvan::invoices
