#pragma once
// TFramStorico: the page "Situazione Contabile" of the register. Read-only history of one subject:
// commitments, liquidations, payment orders, purchase invoices and expense vouchers on the
// expenditure side; assessments, collection orders, sale invoices and revenue vouchers on the revenue
// side; each main grid with the movements linked to its current row, footers with the sums (annulled
// orders left out), a year range, the choice of the tabs shown and the export of any grid.

#include "core/table/DataSetHelpers.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVwwDBGrid;
}
}

namespace corvan::creditors {

class TFramStorico : public QWidget {
    Q_OBJECT
public:
    explicit TFramStorico(TCVOraSession* session, QWidget* parent = nullptr);
    ~TFramStorico() override;

    // Years from and to of the working year, registration years empty, the usual tabs chosen.
    void ResetCriteria(int workingYear);
    // Shows the history of the subject (kind "C", "D" or "E"); an empty code shows nothing.
    void Enter(const QString& code, const QString& kind, const QString& name);
    // Closes every data set (another page became active).
    void Leave();
    void ApplicaRicerca();
    void ApplicaSelezione();
    void ComputeFooters();
    // Exports the grid of a data set ("CFManCred" ...) into the temporary folder and opens the file;
    // the path, or empty when nothing was written ("Dati non trovati" for an empty grid).
    QString Export(const QString& dataSet, table::GridExportKind kind);
    // Exports the main grid of the tab shown.
    QString ExportCurrent(table::GridExportKind kind);
    // "dettagli" of payment orders / collection orders.
    void DettagliMandato();
    void DettagliReversale();

    const QString& Code() const { return m_code; }
    TCVOraQuery* DataSet(const QString& name) const;
    controls::TCVwwDBGrid* Grid(const QString& dataSet) const;
    // The footer with the sum of a field of a data set.
    QLabel* Footer(const QString& dataSet, const QString& field) const;
    // Whether a main grid is shown (else "Dati non presenti" is).
    bool GridShown(const QString& dataSet) const;
    // Whether a row (0-based) of a grid is an annulled order or invoice (drawn in white on light red).
    bool RowAnnulled(const QString& dataSet, int row) const;
    // Whether the tab of a main data set is shown.
    bool TabShown(const QString& dataSet) const;

    QLabel* LblCodice = nullptr;
    QLabel* LblDenominazione = nullptr;
    QLineEdit* EdtEserDa = nullptr;
    QLineEdit* EdtEserA = nullptr;
    QLineEdit* EdtEserRegDa = nullptr;
    QLineEdit* EdtEserRegA = nullptr;
    QPushButton* BtnApplicaRicerca = nullptr;
    QPushButton* BtnApplicaSelezione = nullptr;
    QPushButton* BtnEsporta = nullptr;
    QCheckBox* ChkAccertamenti = nullptr;
    QCheckBox* ChkReversali = nullptr;
    QCheckBox* ChkFattureE = nullptr;
    QCheckBox* ChkBuoniE = nullptr;
    QCheckBox* ChkImpegni = nullptr;
    QCheckBox* ChkLiquidazioni = nullptr;
    QCheckBox* ChkMandati = nullptr;
    QCheckBox* ChkFattureS = nullptr;
    QCheckBox* ChkBuoniS = nullptr;
    QTabWidget* PgcLati = nullptr;
    QTabWidget* PgcSpesa = nullptr;
    QTabWidget* PgcEntrata = nullptr;

private:
    struct GridInfo;
    void buildUi();
    void buildGrid(int index);
    void openGrid(int index);
    void updateFooter(int index);
    bool expenditure() const;
    bool revenue() const;
    int indexOf(const QString& dataSet) const;

    TCVOraSession* m_session;
    QList<GridInfo*> m_grids;
    QString m_code;
    QString m_kind;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::creditors
