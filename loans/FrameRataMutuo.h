#pragma once
// TFrameRataMutuo: the instalment of the loan register's plan ("Rata"): the current row of the plan
// shown, a new one typed with the next number, changed or deleted under the loan's lock, its residual
// debt computed by the server from the capital quota. Of an imported loan the number stays the
// lender's and no instalment is deleted; a change is allowed after a warning.

#include "core/table/FormTable.h"
#include "loans/LoanLock.h"

#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;
class QToolButton;

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVEdit;
class TCVwwDBGrid;
}

namespace corvan::loans {

class TDMMutui;

class TFrameRataMutuo : public QWidget {
    Q_OBJECT
public:
    static inline const QString& ModeRicerca = table::ModeRicerca;
    static inline const QString& ModeInserimento = table::ModeInserimento;
    static inline const QString& ModeModifica = table::ModeModifica;

    TFrameRataMutuo(TDMMutui* dm, controls::TCVwwDBGrid* plan, QWidget* parent = nullptr);
    ~TFrameRataMutuo() override;

    // `registerLocked`: the register holds the loan's lock now; `imported`: the loan shown came from
    // the lender's file; `canModify` the right to change.
    void SetRegister(std::function<bool()> registerLocked, std::function<bool()> imported, bool canModify);
    void Close();

    bool Inserimento();
    bool Modifica();
    bool Conferma();
    bool Cancella();
    void Annulla();
    // "Calcola debito residuo".
    bool DebitoResiduo();
    // The current plan row into the edits.
    void CaricaRata();
    const QString& Mode() const { return m_mode; }

signals:
    void modeChanged(const QString& mode);
    // The commands' buttons were enabled anew.
    void enablingChanged();

public:
    controls::TCVEdit* EdtNRata = nullptr;
    controls::TCVDBDateTime* EdtDataScad = nullptr;
    controls::TCVCurrencyEdit *EdtQC = nullptr, *EdtQI = nullptr, *EdtDebito = nullptr;
    QPushButton *BtnDebRes = nullptr, *BtnIns = nullptr, *BtnUpd = nullptr, *BtnDel = nullptr, *BtnAnn = nullptr, *BtnConf = nullptr;
    QToolButton *BtnHtml = nullptr, *BtnExcel = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ImpostaModo(const QString& mode);
    void Abilita();
    void Pulisci();
    bool warnImported();
    QString position() const;
    void refresh();

    TDMMutui* m_dm;
    controls::TCVwwDBGrid* m_plan;
    TLoanLock m_lock;
    std::function<bool()> m_imported;
    bool m_canModify = false;
    QString m_mode = ModeRicerca;
};

} // namespace corvan::loans
