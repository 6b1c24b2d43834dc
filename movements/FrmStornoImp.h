#pragma once
// TFormStornoImp: the header variations of the caller's current commitment or assessment, the ones
// that act on the movement as a whole. Lists them with the total of increases less decreases, and
// inserts one, corrects the act, date and object of one, or deletes one. The caller holds the
// movement's lock (its own modify mode) and refreshes when the dialog returns.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan::movements {

class TFormStornoImp : public QDialog {
    Q_OBJECT
public:
    // The movement kinds of the dialog.
    enum Kind { Accertamento = 0, Impegno = 1 };

    explicit TFormStornoImp(QWidget* parent = nullptr);
    ~TFormStornoImp() override;

    // Runs the dialog on the movement that the caller's data module stands on.
    static void ShowForm(int Kind);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormStornoImp&)>;
    static Driver SetDriver(Driver driver);
    // The caller's current movement for a kind: by default the data source of the current commitment
    // or assessment of the open data module; a host without those modules may give its own.
    using MasterProvider = std::function<TDataSource*(int kind)>;
    static MasterProvider SetMasterProvider(MasterProvider provider);

    // Prepares the dialog for the kind on the movement of `master` and opens the list (showing does).
    void Open(int kind, TDataSource* master, bool withDestinations);
    const QString& Mode() const { return m_mode; }
    void SetMode(const QString& mode);
    QString Totale() const;

    // commands
    void btnInsClick();
    void BtnUpdClick();
    void BtnAnnullaClick();
    bool BtnConfermaClick();
    void BtnDelClick();
    void LKAttoClick();
    void BtnCaricaFiltroClick();

    TCVOraQuery* Variazioni = nullptr; // CFStorniImpTestata or CFVarAccTestata
    TDataSource* DSVariazioni = nullptr;
    controls::TCVwwDBGrid *DBGridS = nullptr, *DBGridE = nullptr, *DBGridEDest = nullptr;
    QLabel* LblTotale = nullptr;
    QGroupBox* GrpDati = nullptr;
    controls::TCVDBLookupCombo* EdtTipoVar = nullptr;
    controls::TCVCurrencyEdit *EdtImpStorno = nullptr, *EdtImpDest = nullptr;
    QLabel* LblImpDest = nullptr;
    controls::TCVEdit *EdtIdAtto = nullptr, *EdtEserDest = nullptr;
    controls::TCVMemo *MAtto = nullptr, *MOggetto = nullptr;
    QPushButton *LKAtto = nullptr, *BtnCaricaFiltro = nullptr;
    controls::TCVDBDateTime* EdtDataStorno = nullptr;
    QCheckBox *ChkAzzeraMov = nullptr, *ChkCopFPV = nullptr;
    QPushButton *btnIns = nullptr, *BtnUpd = nullptr, *BtnDel = nullptr, *BtnAnnulla = nullptr, *BtnConferma = nullptr,
                *btnExit = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void loadRow();
    void clearFields();
    void typeChanged();
    void zeroClicked();
    void actChanged();
    void paintMemos();
    void showTotal();
    bool check();
    QString typeFlag() const;
    QString typeId() const;
    QString idColumn() const;
    QString movementColumn() const;

    int m_kind = Impegno;
    bool m_destinations = false;
    QString m_mode;
    TDataSource* m_master = nullptr;
    bool m_open = false;
};

} // namespace corvan::movements
