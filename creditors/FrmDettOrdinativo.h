#pragma once
// The read-only detail of one payment order (TFormDlgDettMan) or collection order (TFormDlgDettRev)
// for one party: its detail rows with the chapter they are charged to, whether the order went to the
// treasurer in a numbered list, and the invoices behind each row.

#include <QDialog>
#include <QString>

class QLabel;

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVwwDBGrid;
}
}

namespace corvan::creditors {

class TFormDlgDettOrdinativo : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Mandato, Reversale };

    TFormDlgDettOrdinativo(TCVOraSession* session, Kind kind, QWidget* parent = nullptr);
    ~TFormDlgDettOrdinativo() override;

    // Adds the order and the party to the details query and opens both queries; the party's name goes
    // into the caption.
    void Setup(const QString& orderId, const QString& partyId);

    Kind OrderKind() const { return m_kind; }
    TCVOraQuery* Details() const { return m_details; }
    TCVOraQuery* Invoices() const { return m_invoices; }

    QLabel* LblTitolo = nullptr;
    QLabel* LblModPag = nullptr;
    QLabel* LblStato = nullptr;
    QLabel* LblCapitolo = nullptr;
    QLabel* LblNote = nullptr;
    QLabel* LblConto = nullptr;
    QLabel* LblContoVal = nullptr;
    QLabel* LblABI = nullptr;
    QLabel* LblABIVal = nullptr;
    QLabel* LblCAB = nullptr;
    QLabel* LblCABVal = nullptr;
    QLabel* LblIBAN = nullptr;
    QWidget* PnlModPag = nullptr;
    QWidget* PnlConto = nullptr;
    controls::TCVwwDBGrid* GrdDettagli = nullptr;
    controls::TCVwwDBGrid* GrdFatture = nullptr;

protected:
    void done(int result) override;

private:
    void buildUi();
    void rowChanged();
    void showHeader();

    TCVOraSession* m_session;
    Kind m_kind;
    TCVOraQuery* m_details;
    TCVOraQuery* m_invoices;
    TDataSource* m_detailsSource;
    TDataSource* m_invoicesSource;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

class TFormDlgDettMan {
public:
    // The detail of payment order orderId for creditor partyId, shown modally; the modal result.
    static int ShowForm(TCVOraSession* session, const QString& orderId, const QString& partyId, QWidget* parent = nullptr);
};

class TFormDlgDettRev {
public:
    static int ShowForm(TCVOraSession* session, const QString& orderId, const QString& partyId, QWidget* parent = nullptr);
};

} // namespace corvan::creditors
