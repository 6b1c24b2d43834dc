#pragma once
// TFormDlgDettOrd: one purchase order of a commitment detail with its lines, in mode "INSERIMENTO"
// (the order is created on opening and removed again by "Annulla") or "MODIFICA" (the order is
// locked on opening; "Annulla" gives back the lines as they were and releases the lock). It works
// on the current row of TDMGestSpese.CMOrdini and writes through pkMagazzino.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"

#include <QList>
#include <QString>

class QGroupBox;
class QLabel;

namespace corvan::expenditure {

class TFormDlgDettOrd : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // 1 after a saved order, 2 otherwise (also when the order could not be created or locked: then
    // nothing is shown).
    static int ShowForm(const QString& idImp, const QString& numDettImp, const QString& mode);

    controls::TCVStatusBar* StatusBar = nullptr;
    QGroupBox *GrpDatiOrdine = nullptr, *GrpDettagliOrdine = nullptr;
    QLabel *LblNumOrd = nullptr, *LblEserOrd = nullptr, *LblDataOrd = nullptr, *LblDesOrd = nullptr, *LblImportoOrd = nullptr;
    controls::TCVEdit *EdtNumOrd = nullptr, *EdtEserOrd = nullptr;
    controls::TCVDBDateTime* EdtDataOrd = nullptr;
    controls::TCVMemo* EdtDesOrd = nullptr;
    controls::TCVCurrencyEdit* EdtImportoOrd = nullptr;
    QPushButton *btnInsDettOrd = nullptr, *btnDelDettOrd = nullptr;
    controls::TCVwwDBGrid* DBGridDettOrd = nullptr;

    QString Mode() const { return m_mode; }
    QString OrderId() const { return m_id; }

    void BtnConfermaClick();
    void BtnAnnullaClick();
    void btnInsDettOrdClick();
    void btnDelDettOrdClick();
    // The total edit from the order's lines.
    void RecomputeTotal();

    void reject() override { BtnAnnullaClick(); }

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgDettOrd(QWidget* parent = nullptr);
    // Creates or locks the order; false when the dialog is not to be shown.
    bool open(const QString& idImp, const QString& numDettImp, const QString& mode);
    // The order's data sets re-read and standing on the dialog's order.
    void showOrder();
    void loadOrder();
    // A line as it is written again when a cancelled change gives it back.
    struct Line {
        QString number, description, quantity, unit;
    };
    QList<Line> readLines();
    void restoreLines();

    // the order and its lines as stored, and the sum of its lines
    TCVOraQuery *CMOrdine = nullptr, *CMRigheOrdine = nullptr, *CMTotOrdine = nullptr;
    QString m_mode, m_id;
    QList<Line> m_linesAtOpening;
};

} // namespace corvan::expenditure
