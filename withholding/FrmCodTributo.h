#pragma once
// TFormCodTributo: the tax payment codes under which withheld taxes are paid over, each with its
// description in every language and whether form 770S reports it. Every write is a stored function of
// pkIvaTabBase.

#include "invoices/VatTableForms.h"

class QCheckBox;

namespace corvan::controls {
class TCVEdit;
}

namespace corvan::invoices {
class TDMIva;
}

namespace corvan::withholding {

class TFormCodTributo : public invoices::TVatTableForm {
    Q_OBJECT
public:
    explicit TFormCodTributo(invoices::TDMIva* dm, QWidget* parent = nullptr);
    ~TFormCodTributo() override;

    // Makes TDMIva and the form, shows it modally in "RICERCA" and frees both whatever happens.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    controls::TCVEdit* EdtCodTributo = nullptr;
    controls::TCVEdit* EdtDescrTributo = nullptr;
    QCheckBox* CB770S = nullptr;

    void LoadRecord() override;
    void ClearEdits() override;

protected:
    TStoredCall InsCall() const override;
    TStoredCall UpdCall() const override;
    TStoredCall DelCall() const override;
    void AfterInsert(const QStringList& args) override;
    void UpdateControls() override;
    QString CloseQuestion() const override;
    QList<QTableView*> StretchedGrids() const override;
    void CloseDataSets() override;
    void retranslateUi() override;

private:
    template <class Fn> TStoredCall write(const QString& code) const;
    QString key() const;
    void setColumnTitles();

    invoices::TDMIva* m_dm;
};

} // namespace corvan::withholding
