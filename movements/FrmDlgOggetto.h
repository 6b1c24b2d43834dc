#pragma once
// TFormDlgOggetto: the object text of a movement (in all its language versions) and the act that
// authorises it, or, read-only, the object and act of a detail row.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

class QLabel;

namespace corvan::movements {

class TFormDlgOggetto : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    TFormDlgOggetto(const QString& idAtto, const QString& object, const QString& numCdr, bool readOnly, QWidget* parent = nullptr);
    ~TFormDlgOggetto() override;

    // With 1 (never in read-only mode): the object with its language versions and the act id.
    static int ShowForm(QString& idAtto, QString& object, const QString& numCdr, bool readOnly);

    // The label "Atto": the acts dialog over the acts of the centre (or of none).
    void ChooseAct();

    controls::TCVMemo *MOggetto = nullptr, *EdtAtto = nullptr;
    controls::TCVEdit* EdtIdAtto = nullptr;
    QPushButton *LblAtto = nullptr, *BtnChiudi = nullptr, *BtnWorkFlow = nullptr;
    QLabel* LbAttoRO = nullptr;

protected:
    void retranslateUi() override;

private:
    bool showAct(const QString& idAtto);

    bool m_readOnly;
    QString m_numCdr;
    QString m_callerFilter;
};

} // namespace corvan::movements
