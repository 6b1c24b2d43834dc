#pragma once
// TFormDlgAnnullaStampaMandato: removes the print date of one payment order, or of a numbered range
// of the year's orders, through pkGestSpeseMand.

#include "movements/AttributeDialog.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace corvan::controls {
class TCVEdit;
}

namespace corvan::expenditure {

class TFormDlgAnnullaStampaMandato : public movements::TAttributeDialog {
    Q_OBJECT
public:
    // 1 after a successful cancellation; `printDate` the order's print date as text.
    static int ShowForm(const QString& idMand, const QString& eser, const QString& printDate);

    QGroupBox *RgAnnulla = nullptr, *GrpMandati = nullptr;
    QRadioButton *RbSingolo = nullptr, *RbGruppo = nullptr;
    QLabel *LblDa = nullptr, *LblA = nullptr, *LblDesDa = nullptr, *LblDesA = nullptr;
    controls::TCVEdit *EdtDa = nullptr, *EdtA = nullptr;
    TCVOraQuery* CFElencoMandati = nullptr;
    TDataSource* DSElencoMandati = nullptr;

    // "S" a range, "N" the one order
    QString Group() const;
    void BtnConfermaClick();
    void LblDaClick();
    void LblAClick();

protected:
    void retranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TFormDlgAnnullaStampaMandato(QWidget* parent = nullptr);
    void open(const QString& idMand, const QString& eser, const QString& printDate);
    void showGroup();
    // The object of the year's order numbered as the edit says beside it; false when there is none.
    bool describe(controls::TCVEdit* edit, QLabel* label);
    void lookUp(controls::TCVEdit* edit, QLabel* label);
    bool confirmGroup();

    QString m_idMand, m_eser, m_printDate;
};

} // namespace corvan::expenditure
