#pragma once
// TFormDlgDettCassa ("Dettaglio Cassa") and TFormDlgDettPrel ("Dettaglio Prelievo"): the share of a
// draw or deposit that goes to one spending box, from either end: the movement fixed and the box
// chosen, or the box fixed and the movement chosen (a draw or a deposit of the year). One dialog for
// both; the caller holds the lock of the movement or of the box. In "MODIFICA" only the amount changes.

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace corvan {
namespace controls {
class TCVCalcButton;
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}
}

namespace corvan::petty_cash {

class TDMEconomato;

class TFormDlgQuota : public QDialog {
    Q_OBJECT
public:
    enum class Fixed { Movement, Box };
    // 1 after a successful save, 2 on "Annulla".
    static int ShowForm(Fixed fixed, const QString& year, const QString& key, const QString& side, const QString& mode);

    using Driver = std::function<int(TFormDlgQuota&)>;
    static Driver SetDriver(Driver driver);

    bool Conferma();

    controls::TCVEdit* EdtCodCassa = nullptr;
    // the user's spending boxes (VWFRMECCASSES), keyed by IDCASSA
    controls::TCVDBLookupCombo* DBLkCassa = nullptr;
    controls::TCVDBLookupCombo* DBLkPrel = nullptr;
    // draws "S" or deposits "E"; its two items
    controls::TCVRadioGroup* RGTipo = nullptr;
    QRadioButton *RbPrelievo = nullptr, *RbVersamento = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    // The calculator writes every value it shows into the amount.
    controls::TCVCalcButton* Calc = nullptr;
    // The mode in its second panel.
    controls::TCVStatusBar* StatusBar = nullptr;
    ~TFormDlgQuota() override;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    TFormDlgQuota(Fixed fixed, TDMEconomato* dm, const QString& year, const QString& key, const QString& side, const QString& mode);
    void fillMovements();
    QString side() const;

    Fixed m_fixed;
    TDMEconomato* m_dm;
    QString m_year, m_key, m_mode;
    bool m_syncing = false;
};

struct TFormDlgDettCassa {
    // The movement `idPrelMand` fixed, the box chosen.
    static int ShowForm(const QString& year, const QString& idPrelMand, const QString& side, const QString& mode)
    {
        return TFormDlgQuota::ShowForm(TFormDlgQuota::Fixed::Movement, year, idPrelMand, side, mode);
    }
};

struct TFormDlgDettPrel {
    // The box `idCassa` fixed, the draw or deposit chosen.
    static int ShowForm(const QString& year, const QString& idCassa, const QString& side, const QString& mode)
    {
        return TFormDlgQuota::ShowForm(TFormDlgQuota::Fixed::Box, year, idCassa, side, mode);
    }
};

} // namespace corvan::petty_cash
