#pragma once
// TFormAnnullamento: the date and the reason of the cancellation of a collection or payment order.
// It writes nothing: with 1 the caller cancels with the values given back.

#include "movements/AttributeDialog.h"

class QLabel;

namespace corvan::controls {
class TCVDBDateTime;
class TCVMemo;
}

namespace corvan::invoices {

class TFormAnnullamento : public movements::TAttributeDialog {
    Q_OBJECT
public:
    TFormAnnullamento(const QString& date, const QString& reason, QWidget* parent = nullptr);

    // kind 1 collection order, 4 payment order; the id, the date (ISO) and the reason in and, with 1,
    // out.
    static int ShowForm(int kind, QString& id, QString& date, QString& reason);

    controls::TCVDBDateTime* EdtDataAnn = nullptr;
    controls::TCVMemo* MMotivAnn = nullptr;

protected:
    void retranslateUi() override;

private:
    QLabel* m_dateLabel = nullptr;
    QLabel* m_reasonLabel = nullptr;
};

} // namespace corvan::invoices
