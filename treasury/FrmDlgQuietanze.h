#pragma once
// TFormDlgQuietanze ("Quietanza Agganciata"): the treasurer's receipt attached to a record of a
// payment-slip flow. It shows the receipt of the id it is given, lets the user pick another one of a
// year by number or through the look-up, or clear it, and hands the chosen id back. It writes nothing.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvan::controls {
class TCVEdit;
}
namespace corvan::revenue {
class TDMQuietanze;
}

namespace corvan::treasury {

class TFormDlgQuietanze : public QDialog {
    Q_OBJECT
public:
    // The year and the receipt id (in and out: the id field's content when the dialog closes, trimmed,
    // empty when none is chosen). 1 after "Conferma", 2 after "Annulla".
    static int ShowForm(int year, QString& idRilevRegol);

    TFormDlgQuietanze(revenue::TDMQuietanze* dm, int year, const QString& id, QWidget* parent = nullptr);
    ~TFormDlgQuietanze() override;

    // Leaving the number field (also the year and the id field): looks the number up in the year.
    void CercaNumero();
    // The label "Quietanza": the look-up over the receipts of the year.
    void ApriRicerca();

    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormDlgQuietanze&)>;
    static Driver SetDriver(Driver driver);

    QLabel* LblTitolo = nullptr;
    QPushButton* LblQuietanza = nullptr;
    controls::TCVEdit *EdtEser = nullptr, *EdtNumQuiet = nullptr, *EdtIdRilevRegol = nullptr;
    QLineEdit *EdtDenominazioneTes = nullptr, *EdtCodIstituto = nullptr, *EdtSubNum = nullptr, *EdtNumDoc = nullptr,
              *EdtCodCausale = nullptr, *EdtDtaValuta = nullptr, *EdtDtaImport = nullptr, *EdtDtaPagInc = nullptr,
              *EdtImporto = nullptr, *EdtDesPagInc = nullptr, *EdtCodSogg = nullptr, *EdtIdCredDeb = nullptr,
              *EdtDenominazione = nullptr, *EdtNote = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void openReceipts();
    void fillFromCurrent();
    void clearFields(bool withNumber);

    revenue::TDMQuietanze* m_dm;
    bool m_closed = false;
};

} // namespace corvan::treasury
