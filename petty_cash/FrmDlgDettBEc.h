#pragma once
// TFormDlgDettBEc and TFormDlgDettBEcEntrata: the line of an expense or revenue voucher, inserted or
// changed while the voucher form holds the voucher's lock; one dialog for both sides. A line needs a
// reason of the side and an amount above zero; it is charged on a commitment (picker in mode "B") or
// an assessment (picker kind "B"), takes a cost centre (those of the chapter when the chapter has its
// own, else every centre) and an invoice of the voucher's party with something still available.

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace corvan {
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
}
}

namespace corvan::petty_cash {

class TDMEconomato;

class TFormDlgDettBEc : public QDialog {
    Q_OBJECT
public:
    enum class Side { Spesa, Entrata };
    // Mode "INSERIMENTO" or "MODIFICA", the voucher, the line (empty when inserting) and the voucher's
    // party; 1 when the line was saved.
    static int ShowForm(Side side, const QString& mode, const QString& voucher, const QString& line, const QString& party);

    using Driver = std::function<int(TFormDlgDettBEc&)>;
    static Driver SetDriver(Driver driver);

    Side side() const { return m_side; }
    // The line's commitment (expense) or assessment (revenue), as the picker or the line gave it.
    void SetMovement(const QString& id);
    QString Movement() const { return m_movement; }
    // The cost centres offered for the chapter: its own when it has any, else all.
    void OfferCentresOf(const QString& chapter);

    controls::TCVEdit *edtnumbuono = nullptr, *EdtData = nullptr, *EdtOggDettBEc = nullptr, *EdtCodCausale = nullptr, *EdtLkCdc = nullptr;
    controls::TCVCurrencyEdit *EdtImpTotBuono = nullptr, *EdtImpDettBEc = nullptr;
    controls::TCVDBLookupCombo *DBLkpDesCas = nullptr, *EdtCDCImpImp = nullptr;
    QPushButton *Label16 = nullptr, *LkCdC = nullptr, *LFattColl = nullptr, *BtnSvuota = nullptr, *BtnConferma = nullptr, *BtnAnnulla = nullptr,
                *BtnCentriZorak = nullptr;
    QLabel *LblNumMov = nullptr, *LblEserMov = nullptr, *LblDataMov = nullptr, *LblImpMov = nullptr, *LblAtto = nullptr, *LblCapArt = nullptr,
           *LblDesCap = nullptr, *EdtNumFattBec = nullptr, *EdtDataFattBec = nullptr, *EdtDataScadFattBec = nullptr;

    bool Conferma();

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    TFormDlgDettBEc(Side side, TDMEconomato* dm, const QString& mode, const QString& voucher, const QString& line, const QString& party);
    void loadLine();
    void chooseMovement();
    void chooseInvoice();
    void showZorakButton();
    QString caption() const;

    Side m_side;
    TDMEconomato* m_dm;
    QString m_mode, m_voucher, m_line, m_party, m_movement, m_invoice;
    bool m_syncing = false;
};

} // namespace corvan::petty_cash
