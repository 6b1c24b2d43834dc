#pragma once
// TFormDlgFlagCopertura: the coverage flag of a payment order (side "S") or a collection order (side
// "E") and the provisionals it covers. The rows are written at once, each by its own call; only the
// flag waits for the caller, which stores it.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace corvan::movements {

class TFormDlgFlagCopertura : public QDialog {
    Q_OBJECT
public:
    // The rows of one side: those of the caller's data module (expenditure or revenue), linked to its
    // current order, and the call object of the body's session.
    struct Rows {
        TCVOraQuery* rows = nullptr;
        TCVOraQuery* total = nullptr;
        TDataSource* source = nullptr;
        TCVStoredProc* proc = nullptr;
    };
    static Rows RowsOf(const QString& side);

    TFormDlgFlagCopertura(const QString& idOrder, const QString& side, const QString& flag, QWidget* parent = nullptr);

    // 1 by "Applica" with the flag "S" when the box is ticked, else "N"; 2 by "Chiudi", leaving the
    // flag as it was unless un-ticking deleted the rows: then it comes back "N" as well, so that the
    // caller's flag agrees with the rows that are left.
    static int ShowForm(const QString& idOrder, const QString& side, QString& flag);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgFlagCopertura&)>;
    static Driver SetDriver(Driver driver);

    const QString& Mode() const { return m_mode; }
    bool RowsDeleted() const { return m_rowsDeleted; }

    // the buttons
    void Inserimento();
    void Modifica();
    bool Conferma();
    void Annulla();
    bool Cancella();
    // A click on the check box (the new state already shown).
    void CoperturaClicked();

    QCheckBox* ChkCopertura = nullptr;
    controls::TCVEdit* EdtNumProvvCopert = nullptr;
    controls::TCVDBDateTime* EdtData = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    controls::TCVwwDBGrid* DBGridDett = nullptr;
    QLabel* LblTotImporto = nullptr; // the footer of IMPORTO
    QPushButton *btnInsDett = nullptr, *BtnUpdDett = nullptr, *btnDelDett = nullptr, *BtnConfDett = nullptr,
                *BtnAnnDett = nullptr, *BtnApplica = nullptr, *BtnChiudi = nullptr;

    void reject() override; // the window has no close button: Esc counts only where "Chiudi" may be pressed

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void load();
    void setMode(const QString& mode);
    void updateControls();
    void computeFooter();
    void clearEdits();
    bool hasRows() const;
    QString package() const;
    QString entity() const;
    QString keyField() const;

    QString m_idOrder;
    QString m_side;
    QString m_mode;
    Rows m_rows;
    bool m_opened = false;
    bool m_rowsDeleted = false;
};

} // namespace corvan::movements
