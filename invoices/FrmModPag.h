#pragma once
// TFormModPag: the payment methods that invoices carry, each with its default flag and its code of
// the electronic invoice. Every write is a stored function of pkIvaTabBase.

#include "invoices/VatTableForms.h"

class QLabel;

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
}

namespace corvan::invoices {

class TDMIva;

class TFormModPag : public TVatTableForm {
    Q_OBJECT
public:
    explicit TFormModPag(TDMIva* dm, QWidget* parent = nullptr);
    ~TFormModPag() override;

    // Makes TDMIva and the form, shows it modally and frees both whatever happens.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // What showing does: the methods and the electronic-invoice codes opened, mode "RICERCA".
    void Open();

    QLabel* STCodice = nullptr;
    controls::TCVRadioGroup* RGDefault = nullptr;
    controls::TCVEdit* EdtDescr = nullptr;
    controls::TCVEdit* EdtCodModPagXML = nullptr;
    controls::TCVDBLookupCombo* CMBDesModPagXML = nullptr;

    bool Trova() override;
    void LoadRecord() override;
    void ClearEdits() override;
    bool Cancella() override;

protected:
    bool OwnChecks() override;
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
    void updateNavigation();

    TDMIva* m_dm;
};

} // namespace corvan::invoices
