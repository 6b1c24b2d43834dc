#pragma once
// TFormDlgMand ("Ricerca Mandati") and TFormDlgRev ("Ricerca Reversali"): the order lines of a year
// still open to the petty-cash fund, payment-order lines to a cash agent for a draw, collection-order
// lines for a deposit; filtered by the order's number and party as they are typed. One dialog for
// both sides.

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QPushButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVwwDBGrid;
}
namespace creditors {
class TFramCredDeb;
}
}

namespace corvan::petty_cash {

// The line chosen, as the draws form holds it.
struct TOrderLine {
    QString id, line, number, date, amount, subject, party, partyName, act, available;
};

class TFormDlgOrdine : public QDialog {
    Q_OBJECT
public:
    // 1 with the line chosen in `chosen`, 2 otherwise. `revenue`: collection-order lines.
    static int ShowForm(bool revenue, const QString& year, TOrderLine& chosen);
    using Driver = std::function<int(TFormDlgOrdine&)>;
    static Driver SetDriver(Driver driver);
    ~TFormDlgOrdine() override;

    // The lines shown as the search fields stand.
    void Filtra();
    // "Applica": the current line chosen; false when there is none.
    bool Applica();
    void NuovaRicerca();
    // The look-up of the cash agents ("Economo", payment orders): true when one was chosen.
    bool LookUpEconomo();

    // EdtSoggetto: the party's id, the cash agent's of a payment order, the creditor picker's of a
    // collection order.
    controls::TCVEdit *EdtAnno = nullptr, *EdtNumero = nullptr, *EdtSoggetto = nullptr;
    // payment orders: the cash agents by name, and the link that opens their look-up
    QComboBox* CBEconomo = nullptr;
    QPushButton* LblEconomo = nullptr;
    // collection orders: the parties that are neither cash agents nor creditors alone
    creditors::TFramCredDeb* FramCredDeb1 = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QPushButton *BtnApplica = nullptr, *BtnNuovaRicerca = nullptr, *BtnAbbandona = nullptr;
    TCVOraQuery* Lines() const { return m_lines; }

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    TFormDlgOrdine(bool revenue, const QString& year);

    bool m_revenue;
    TCVOraQuery* m_lines = nullptr;
    TDataSource* m_source = nullptr;
    TOrderLine m_chosen;
};

struct TFormDlgMand {
    static int ShowForm(const QString& year, TOrderLine& chosen) { return TFormDlgOrdine::ShowForm(false, year, chosen); }
};
struct TFormDlgRev {
    static int ShowForm(const QString& year, TOrderLine& chosen) { return TFormDlgOrdine::ShowForm(true, year, chosen); }
};

} // namespace corvan::petty_cash
