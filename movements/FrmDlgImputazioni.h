#pragma once
// TFormDlgImputazioni: inserts or changes one detail row of a movement: an assessment (kind 0),
// collection order (1), commitment (2), liquidation (3) or payment order (4). Collection orders,
// liquidations and payment orders draw on a detail of their parent that still has an amount left:
// the dialog lists those, proposes the amount left and takes no more. It writes through the stored
// functions of the movement's side and takes no lock: the calling form holds the movement's.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan {
namespace creditors {
class TFramCredDeb;
}
}

namespace corvan::movements {

class TDMGestGenerale;

class TFormDlgImputazioni : public QDialog {
    Q_OBJECT
public:
    enum Kind { Accertamento = 0, Reversale = 1, Impegno = 2, Liquidazione = 3, Mandato = 4 };

    explicit TFormDlgImputazioni(QWidget* parent = nullptr);
    ~TFormDlgImputazioni() override;

    // 1 when a row was written (in "INSERIMENTO" NumDett then holds its number), 2 otherwise, also
    // when there was nothing to draw on and the dialog was not shown.
    static int ShowForm(const QString& IdMov, QString& NumDett, const QString& Mode, int Kind);
    // Tests run the shown dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgImputazioni&)>;
    static Driver SetDriver(Driver driver);

    int Kind() const { return m_kind; }
    const QString& Mode() const { return m_mode; }
    const QString& NumDett() const { return m_numDett; }

    // the handlers of the form
    bool BtnConfermaClick();
    void BtnAnnullaClick();
    void LAttoImpClick();
    // "Resp." and "C.d.C.": the look-ups of the manager and of the cost centre
    void Label7Click();
    void LCDCClick();
    void CBFlAutClick();
    void DBGridDettLiqManRowChanged();

    controls::TCVDBDateTime* EdtDataImp = nullptr;
    controls::TCVEdit* EdtIdAttoImp = nullptr;
    controls::TCVMemo* EdtAttoImp = nullptr;
    QLabel* LAttoImp = nullptr;
    controls::TCVMemo* EdtOggettoImp = nullptr;
    controls::TCVEdit *EdtLkCdr = nullptr, *EdtLkResp = nullptr, *EdtLkCdc = nullptr;
    controls::TCVDBLookupCombo *EdtCDRImp = nullptr, *EdtRespImp = nullptr, *EdtCDCImp = nullptr;
    QLabel *LCdr = nullptr, *Label7 = nullptr, *LCDC = nullptr, *LData = nullptr, *LOggetto = nullptr, *LImporto = nullptr;
    creditors::TFramCredDeb* FramCredDebDlgImp = nullptr;
    controls::TCVCurrencyEdit* EdtImportoImp = nullptr;
    // the calculator of the amount
    controls::TCVCalcButton* Calc = nullptr;
    QGroupBox* GBFLAut = nullptr;
    QCheckBox *CBFlAut = nullptr, *CBFLAutSc = nullptr;
    QLabel *LDisp = nullptr, *DBDisp = nullptr;
    QWidget* PDettagli = nullptr;
    QGroupBox* GBTestata = nullptr;
    QLabel *LTestEser = nullptr, *LTestNum = nullptr, *LTestData = nullptr, *LTestAtto = nullptr, *LTestCdr = nullptr,
           *LTestResp = nullptr, *LTestImporto = nullptr;
    QLabel* PTestata = nullptr;
    controls::TCVwwDBGrid* DBGridDettLiqMan = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void open(const QString& idMov, const QString& numDett, const QString& mode, int kind);
    void close();
    void caricaCampi();
    void impostaGriglia();
    bool prepara();
    void aggiornaChiamante();
    void setCentre(const QString& numCdr);
    void setManager(const QString& codResp);
    void setCostCentre(const QString& codCdc);
    void LookUpCode(controls::TCVEdit* edit, const char* column, TDataSource* source);
    bool managerValid();
    bool costCentreValid();
    QString codCdr();
    QString actText(const QString& idAtto);
    TCVOraDataSet* insertList() const;
    // The row the fields come from: the header, the chosen parent detail or the row being changed.
    TDataSet* sourceRow() const;
    bool drawsOnParent() const { return m_kind == Reversale || m_kind == Liquidazione || m_kind == Mandato; }
    bool inserting() const;

    TDMGestGenerale* m_dm;
    QString m_idMov, m_numDett, m_mode;
    QString m_detailName; // the subject of the detail row read; null while none was
    int m_kind = Accertamento;
    bool m_syncing = false;
};

} // namespace corvan::movements
