#pragma once
// TFormDlgDettPrimaNota: enters the lines of a journal entry one after the other ("INSERIMENTO", until
// "Esci") or changes one line ("MODIFICA", with its split over the body's centres and, when the sibling
// cost-control product is linked, over its centres). TFormDlgDettMovPNot
// shows, read only, the financial movement an entry came from.

#include "core/forms/AttributeDialog.h"

class QLabel;
class QGroupBox;
class QTabWidget;

namespace corvan {
class TCVOraSession;
}

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVRadioGroup;
class TCVStatusBar;
}

namespace corvan::economic {

class TAccountChoice;
class TFramePNotaCdC;

class TFormDlgDettPrimaNota : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // 1 after a change ("MODIFICA") or "Esci" ("INSERIMENTO"), 2 after "Annulla".
    static int ShowForm(QString& entryId, const QString& lineId, const QString& mode);

    TFormDlgDettPrimaNota(const QString& entryId, const QString& lineId, const QString& mode, QWidget* parent = nullptr);
    bool Conferma();

    TAccountChoice* Conti = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    controls::TCVRadioGroup* RGSegno = nullptr;
    // the split over the body's centres and, with the sibling product linked, over its centres
    QTabWidget* PCCentri = nullptr;
    TFramePNotaCdC *FramePNotaCdC1 = nullptr, *FramePNotaCdC2 = nullptr;
    QPushButton* BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

signals:
    // A line was written (the management form recomputes its totals).
    void LineWritten();

protected:
    void retranslateUi() override;

private:
    void clearFields();
    QString m_entry, m_line, m_mode;
    QGroupBox* m_box = nullptr;
    QLabel* m_amountLabel = nullptr;
};

class TFormDlgDettMovPNot : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    static void ShowForm(const QString& phase, const QString& entryId);
    TFormDlgDettMovPNot(int phase, const QString& entryId, QWidget* parent = nullptr);

    QLabel *LblTipoMovimento = nullptr, *LblTitoloAltro = nullptr, *LblDatiNonPresenti = nullptr;
    QLabel *LblEsercizio = nullptr, *LblNumero = nullptr, *LblData = nullptr, *LblCapitolo = nullptr, *LblAtto = nullptr,
           *LblCreditore = nullptr, *LblTitCreditore = nullptr, *LblImporto = nullptr, *LblCdC = nullptr;
    QLabel *LblAltroTipo = nullptr, *LblAltroEsercizio = nullptr, *LblAltroData = nullptr, *LblAltroImporto = nullptr,
           *LblAltroImpFattura = nullptr;
    QGroupBox *GBMovimento = nullptr, *GBAltro = nullptr;
    // the petty-cash voucher an invoice came from
    QGroupBox* GBBuono = nullptr;
    QLabel *LblBecEsercizio = nullptr, *LblBecNumero = nullptr, *LblBecData = nullptr, *LblBecRendiconto = nullptr, *LblBecCassa = nullptr,
           *LblBecCausale = nullptr, *LblBecCreditore = nullptr, *LblBecImporto = nullptr;

protected:
    void retranslateUi() override;

private:
    void load();
    // The voucher line that paid (phase 9) or collected (phase 4) the invoice, with the movement it is
    // charged on; false when there is none.
    bool loadVoucher(TCVOraSession* session, qint64 invoice);
    QString lookup(TCVOraSession* session, const QString& sql, const QString& key, bool number = true) const;
    QList<QLabel*> m_otherCaptions, m_voucherCaptions, m_movementCaptions, m_detailLabels;
    int m_phase;
    QString m_entry;
};

} // namespace corvan::economic
