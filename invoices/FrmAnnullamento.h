#pragma once
// TFormAnnullamento: the date and the reason of the cancellation of a collection order (kind 1), a
// payment order (kind 4) or an invoice (kind 5). It writes nothing but the undo of an order's earlier
// cancellation: with 1 and a key the caller cancels with the values given back; with 1 and an empty
// key the cancellation was undone and the caller only reads the order again.

#include "core/forms/AttributeDialog.h"

class QGroupBox;
class QLabel;

namespace corvan::controls {
class TCVDBDateTime;
class TCVEdit;
class TCVMemo;
}

namespace corvan::invoices {

class TFormAnnullamento : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    enum Kind { KindReversale = 1, KindMandato = 4, KindFattura = 5 };

    explicit TFormAnnullamento(int kind, QWidget* parent = nullptr);

    // Kind; the movement's key, the date and the reason (all language versions) in and, with 1, out
    // (the key empty after an undo). Any other result gives back an empty date and reason and leaves
    // the key as it was.
    static int ShowForm(int kind, QString& id, QString& date, QString& reason);

    int Kind() const { return m_kind; }

    QGroupBox* GrpAnnullamento = nullptr;
    controls::TCVDBDateTime* EdtDataAnn = nullptr;
    controls::TCVMemo* MMotivAnn = nullptr;
    // the movement's key, not shown
    controls::TCVEdit* EdtIdMov = nullptr;
    // "Ripristino Rev." / "Ripristino Mand.": orders only
    QPushButton* BtnRipristino = nullptr;

    void BtnConfermaClick();
    void BtnRipristinoClick();

protected:
    void retranslateUi() override;

private:
    QString groupCaption() const;

    int m_kind;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_reasonLabel = nullptr;
};

} // namespace corvan::invoices
