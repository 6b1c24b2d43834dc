#pragma once
// TFormDlgVariazioni: inserts or changes one variation of a movement's detail row: an increase or
// decrease of an assessment detail (kind 0) or of a commitment detail (2), a reduction of a
// collection-order detail (1) or of a payment-order detail (4). It writes through the stored
// function of the kind and takes no lock: the calling form holds the movement's.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;

namespace corvan::movements {

class TDMGestGenerale;

class TFormDlgVariazioni : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgVariazioni(QWidget* parent = nullptr);
    ~TFormDlgVariazioni() override;

    // 1 when the variation was written; NumVar then holds its number (the new one after an
    // insertion). 2 otherwise.
    static int ShowForm(const QString& IdMov, const QString& NumDett, const QString& Mode, int Kind, QString& NumVar);
    using Driver = std::function<int(TFormDlgVariazioni&)>;
    static Driver SetDriver(Driver driver);

    int Kind() const { return m_kind; }
    const QString& NumVar() const { return m_numVar; }

    bool BtnConfermaClick();
    void BtnAnnullaClick();
    void LKAttoRevVarClick();
    void BtnCaricaAttoClick();
    void EdtIdAttoVarChange();

    controls::TCVEdit* EdtEserVar = nullptr;
    controls::TCVDBDateTime* EdtDataVar = nullptr;
    controls::TCVEdit* EdtIdAttoVar = nullptr;
    controls::TCVMemo* EdtAttoVar = nullptr;
    QLabel* LKAttoRevVar = nullptr;
    QPushButton* BtnCaricaAtto = nullptr;
    controls::TCVMemo* MOggettoVar = nullptr;
    controls::TCVEdit *EdtLkCdr = nullptr, *EdtLkResp = nullptr;
    controls::TCVDBLookupCombo *EdtCDRVar = nullptr, *EdtRespVar = nullptr, *EdtTipiVar = nullptr;
    QLabel *LEser = nullptr, *LData = nullptr, *LOggetto = nullptr, *LCdr = nullptr, *LResp = nullptr, *LTipo = nullptr, *LImporto = nullptr;
    controls::TCVCurrencyEdit* EdtVarStorno = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void open(const QString& idMov, const QString& numDett, const QString& mode, int kind, const QString& numVar);
    void caricaCampi();
    void aggiornaChiamante();
    void setCentre(const QString& numCdr);
    void setManager(const QString& codResp);
    void centreEnabling();
    QString codCdr();
    // The text of the competence increase and decrease for the amount typed.
    QPair<QString, QString> competence(const QString& amount);
    TDataSet* detailRow() const;
    TDataSet* variationRow() const;
    bool inserting() const;

    TDMGestGenerale* m_dm;
    QString m_idMov, m_numDett, m_mode, m_numVar;
    int m_kind = 0;
    bool m_syncing = false;
};

} // namespace corvan::movements
