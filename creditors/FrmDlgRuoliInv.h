#pragma once
// TFormDlgRuoliInv ("Ruoli"): the roles of one subject (employee, petty-cash officer, the inventory's
// consignee, concessionaire and officer, beneficiary under DPR 118/2000 and the body's three own roles),
// written by "fnCFAnCredDebRuoliUpd".

#include <QDialog>

class QCheckBox;

namespace corvan {
class TDataSet;
}

namespace corvan::creditors {

class TFramFlagsCredDeb;

class TFormDlgRuoliInv : public QDialog {
    Q_OBJECT
public:
    // The data set stands on the subject and provides its role columns.
    explicit TFormDlgRuoliInv(TDataSet* subject, QWidget* parent = nullptr);

    // 1 saved, 2 cancelled.
    static int ShowForm(TDataSet* subject);

    // Sets every box from the data set's current row.
    void LoadFlags();
    // Saves; true (and the dialog closed with 1) when the server accepted.
    bool Conferma();
    void Annulla();

    QCheckBox *ChkDipendente = nullptr, *ChkEconomo = nullptr, *ChkConsegnatario = nullptr, *ChkConcessionario = nullptr,
              *ChkFunzionario = nullptr, *ChkBeneficiario = nullptr;
    TFramFlagsCredDeb* FramFlags = nullptr;

private:
    QString column(const QString& name) const;

    TDataSet* m_subject;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::creditors
