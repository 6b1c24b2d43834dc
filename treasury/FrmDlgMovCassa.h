#pragma once
// TFormDlgMovCassa: the single payments of a payment-order detail (TFormDlgPagamento, "Dettagli
// pagamenti") or the single collections of a collection-order detail (TFormDlgIncasso, "Dettagli
// incassi"): the order's figures, the grid of the movements with their total, and one movement
// inserted, changed under its lock or deleted. It works on the recording form's queries, standing on
// the detail it was opened for.

#include "treasury/CashFormKind.h"

#include "core/table/Permissions.h"

#include <QDialog>
#include <QVariant>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVMemo;
class TCVwwDBGrid;
}
}

namespace corvan::treasury {

class TFormGestMovCassa;

class TFormDlgMovCassa : public QDialog {
    Q_OBJECT
public:
    // `details` stands on the detail (`id`, `num`); `movements` holds its movements; `paid` is what
    // the grid showed recorded on it.
    TFormDlgMovCassa(const CashFormKind& kind, TCVOraQuery* details, TCVOraQuery* movements, const QVariant& id, const QVariant& num,
                     const QString& paid, const table::TRights& rights, QWidget* parent = nullptr);
    ~TFormDlgMovCassa() override;

    // TFormDlgPagamento.ShowForm / TFormDlgIncasso.ShowForm: the dialog on the detail, modally.
    static void ShowForm(const CashFormKind& kind, TCVOraQuery* details, TCVOraQuery* movements, const QVariant& id, const QVariant& num,
                         const QString& paid, const table::TRights& rights, QWidget* parent = nullptr);

    const QString& Mode() const { return m_mode; }
    void ImpostaModo(const QString& mode);
    // The order's figures and the current movement's date, amount and object.
    void CaricaCampi();
    void Inserimento();
    bool Modifica();
    bool Cancella();
    void Annulla();
    // The checks of the date and the amount; false after their message.
    bool ControllaDati();
    bool Conferma();

    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgMovCassa&)>;
    static Driver SetDriver(Driver driver);
    int Run();

    QLineEdit *EdtNumero = nullptr, *EdtData = nullptr, *EdtDistinta = nullptr, *EdtDataDistinta = nullptr, *EdtSoggetto = nullptr;
    controls::TCVCurrencyEdit *EdtImporto = nullptr, *EdtFatto = nullptr, *EdtDaFare = nullptr;
    controls::TCVwwDBGrid* DBGridMov = nullptr;
    QLabel* LblTotale = nullptr;
    controls::TCVDBDateTime* DtpData = nullptr;
    controls::TCVMemo* MemoOggetto = nullptr;
    QPushButton *BtnModifica = nullptr, *BtnInserimento = nullptr, *BtnCancella = nullptr, *BtnAnnulla = nullptr, *BtnConferma = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    QString text(const char* source) const;
    QString field(TCVOraQuery* q, const char* name) const;
    QStringList movementKeys() const;
    void showTotal();
    bool hasMovements() const;

    const CashFormKind& m_kind;
    TCVOraQuery* m_details;
    TCVOraQuery* m_movements;
    QVariant m_id, m_num;
    table::TRights m_rights;
    QString m_mode;
    bool m_loading = false;
};

} // namespace corvan::treasury
